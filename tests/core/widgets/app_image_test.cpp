/*
 * Tests how a picture is sized, fetched and shown. The first two tests call the sizing functions
 * directly with tables of boxes. The AppImageView tests build an AppImage from QML text against a
 * local HTTP server, count the requests QML sends, and read the result through properties and
 * named child items. The last test has its own engine, an ImageCacheFactory and a server that
 * holds its answers back. Loading is asynchronous, so checks on a loaded or failed picture first
 * wait for loadState.
 */
#include "core/async/run_task.h"
#include "core/widgets/app_image_sizing.h"
#include "core/widgets/image_cache_factory.h"
#include "support/png_image.h"
#include "support/scripted_http_server.h"

#include <QHttpServer>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

using orvo::AppImageSizing;

namespace {

// An unbounded side, as opposed to none, a side not given. The icon size tells them apart: beside
// a height of 100, a width of none gives 40 but inf gives 48.
constexpr double inf = std::numeric_limits<double>::infinity();
const std::optional<double> none;

// A finite width decides, then a finite height, then the default of 800. The chosen side is
// tripled and cut to a whole number: 33.5 gives 100.5 and so 100.
TEST(AppImageSizing, MemCacheWidth)
{
    const struct {
        std::optional<double> width, height;
        int expected;
    } cases[] = {
        {140, none, 420}, {140, 60, 420},  {none, none, 800}, {none, 50, 150},
        {inf, 50, 150},   {inf, inf, 800}, {10.7, none, 32},  {none, 33.5, 100},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppImageSizing::_calculateMemCacheWidth(c.width, c.height), c.expected)
            << c.width.value_or(-1) << " x " << c.height.value_or(-1);
}

// The icon is 0.4 of the width, or of the height when no width is given, kept between 16 and 48:
// 20 would give 8 and is raised to 16, 250 would give 100 and is lowered to 48. With neither side
// it is 19.2, which is 0.4 of 48. An infinite width is not skipped as it is for the decode width;
// it ends at the upper limit.
TEST(AppImageSizing, PlaceholderIconSize)
{
    const struct {
        std::optional<double> width, height;
        double expected;
    } cases[] = {
        {20, none, 16},     {250, none, 48}, {100, none, 40}, {none, 100, 40},
        {none, none, 19.2}, {inf, 100, 48},  {none, inf, 48}, {60, 500, 24},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(AppImageSizing::_placeholderIconSize(c.width, c.height), c.expected)
            << c.width.value_or(-1) << " x " << c.height.value_or(-1);
}

// Counts every request QML makes.
class CountingFactory : public QQmlNetworkAccessManagerFactory {
public:
    class Manager : public QNetworkAccessManager {
    public:
        // Keeps a reference to the factory's counter, so the factory must outlive the managers it
        // makes.
        Manager(std::atomic<int> &count, QObject *parent)
            : QNetworkAccessManager(parent), count_(count)
        {
        }

    protected:
        QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                     QIODevice *data) override
        {
            // Counted before being passed on, so a request that fails later counts too.
            ++count_;
            return QNetworkAccessManager::createRequest(op, request, data);
        }

    private:
        std::atomic<int> &count_;
    };

    // QML may call this from more than one thread; the managers all add to the same counter.
    QNetworkAccessManager *create(QObject *parent) override
    {
        return new Manager(requests, parent);
    }

    // Atomic because QML can load images on another thread while the test reads the count.
    std::atomic<int> requests{0};
};

class AppImageView : public ::testing::Test {
protected:
    AppImageView()
    {
        server.route("/cover.png", [] {
            return QHttpServerResponse("image/png", orvo::testing::pngImage(4, 4));
        });
        server.route("/wide.png", [] {
            return QHttpServerResponse("image/png", orvo::testing::pngImage(1200, 600));
        });
        // With no port given the system picks a free one, which the tests put into their
        // addresses.
        port = server.listen(QHostAddress::LocalHost);
        engine.addImportPath("qrc:/qt/qml");
        // The engine does not own the factory, and needs it before it makes its first request.
        engine.setNetworkAccessManagerFactory(&factory);
    }

    QQuickItem *create(const QByteArray &properties)
    {
        QQmlComponent component(&engine);
        component.setData("import Orvo\nAppImage { " + properties + " }",
                          QUrl("qrc:/test/AppImage.qml"));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        EXPECT_NE(item, nullptr) << component.errorString().toStdString();
        // The component is local to this call, but the item must live on: as a child of the engine
        // it is deleted with it.
        item->setParent(&engine);
        return item;
    }

    // Declared before the engine and so destroyed after it, since the engine's managers refer to
    // its counter.
    CountingFactory factory;
    QQmlEngine engine;
    QHttpServer server;
    quint16 port = 0;
};

TEST_F(AppImageView, EmptyAddressShowsThePlaceholderWithoutARequest)
{
    QQuickItem *image = create("imageUrl: \"\"; imageWidth: 100; imageHeight: 100");
    // Nothing signals a request that is not made, so this leaves time for a wrong one to show up
    // in the count.
    QTest::qWait(50);
    EXPECT_EQ(image->property("loadState").toString(), "placeholder");
    EXPECT_EQ(image->property("placeholderIconSize").toDouble(), 40);
    EXPECT_EQ(factory.requests, 0);
}

// Decoded at three times the box's width in the picture's own proportions,
// never above the picture's own size (a wide header would otherwise hold
// it blown up in memory), then cropped to cover the box.
TEST_F(AppImageView, DecodesAtItsDecodeWidthButNeverAboveItsOwnSize)
{
    // The 1200 x 600 picture is decoded at 420 x 210 (3 x 140 wide). To cover 140 x 140 it is
    // scaled to 280 x 140 and centred, so x is (140 - 280) / 2 = -70. The 4 x 4 picture stays 4 x
    // 4 despite a decode width of 3840, is stretched to 1280 x 1280, and y is (300 - 1280) / 2 =
    // -490.
    const struct {
        const char *path;
        int boxWidth, boxHeight, memCacheWidth;
        qreal decodedWidth, decodedHeight, shownWidth, shownHeight, x, y;
    } cases[] = {
        {"/wide.png", 140, 140, 420, 420, 210, 280, 140, -70, 0},
        {"/cover.png", 1280, 300, 3840, 4, 4, 1280, 1280, 0, -490},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // The counter runs on through both cases, so each one compares against its own start.
        const int requestsBefore = factory.requests;
        const QByteArray url =
            QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(c.path).toUtf8();
        QQuickItem *image =
            create(QStringLiteral("imageUrl: \"%1\"; imageWidth: %2; imageHeight: %3; "
                                  "width: %2; height: %3")
                       .arg(QString::fromUtf8(url))
                       .arg(c.boxWidth)
                       .arg(c.boxHeight)
                       .toUtf8());
        EXPECT_EQ(image->property("memCacheWidth").toInt(), c.memCacheWidth);
        ASSERT_TRUE(
            orvo::waitUntil([&] { return image->property("loadState").toString() == "ready"; }));
        EXPECT_EQ(factory.requests, requestsBefore + 1);
        auto *picture = image->findChild<QQuickItem *>("appImageImage");
        EXPECT_EQ(picture->implicitWidth(), c.decodedWidth);
        EXPECT_EQ(picture->implicitHeight(), c.decodedHeight);
        EXPECT_EQ(picture->width(), c.shownWidth);
        EXPECT_EQ(picture->height(), c.shownHeight);
        EXPECT_EQ(picture->x(), c.x);
        EXPECT_EQ(picture->y(), c.y);
    }
}

TEST_F(AppImageView, FailedLoadFallsBackToThePlaceholder)
{
    const QByteArray url = QStringLiteral("http://127.0.0.1:%1/missing.png").arg(port).toUtf8();
    QQuickItem *image = create("imageUrl: \"" + url + "\"");
    EXPECT_EQ(image->property("memCacheWidth").toInt(), 800);
    // Waiting for the request first shows that a load was tried; otherwise a placeholder that was
    // there from the start would pass. The server has no route for this path and answers with an
    // error.
    EXPECT_TRUE(orvo::waitUntil([&] { return factory.requests > 0; }));
    EXPECT_TRUE(
        orvo::waitUntil([&] { return image->property("loadState").toString() == "placeholder"; }));
}

// The circle flag gives the largest circle centred in the box, whatever its
// proportions; otherwise the corner radius given.
TEST_F(AppImageView, ShapeOfTheBox)
{
    // In a 120 x 60 box the circle takes the shorter side: 60 x 60 with radius 30, at x = (120 -
    // 60) / 2 = 30 and y = 0.
    const struct {
        const char *properties;
        qreal shapeWidth, shapeHeight, radius;
    } cases[] = {
        {"width: 120; height: 60; circle: true", 60, 60, 30},
        {"width: 60; height: 90; circle: true", 60, 60, 30},
        {"width: 120; height: 60; radius: 12", 120, 60, 12},
        {"width: 80; height: 80", 80, 80, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.properties);
        QQuickItem *image = create(c.properties);
        auto *shape = image->findChild<QQuickItem *>("appImageShape");
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->width(), c.shapeWidth);
        EXPECT_EQ(shape->height(), c.shapeHeight);
        EXPECT_EQ(shape->x(), (image->width() - c.shapeWidth) / 2);
        EXPECT_EQ(shape->y(), (image->height() - c.shapeHeight) / 2);
        EXPECT_EQ(image->property("shapeRadius").toReal(), c.radius);
        auto *placeholder = image->findChild<QQuickItem *>("appImagePlaceholder");
        EXPECT_EQ(placeholder->property("radius").toReal(), c.radius);
        // A cropped image never paints outside its shape.
        auto *frame = image->findChild<QQuickItem *>("appImageFrame");
        EXPECT_TRUE(frame->clip());
        EXPECT_EQ(frame->width(), c.shapeWidth);
    }
}

// A page's covers, more than the connections to one host, from a server
// that answers one request at a time: none is sent behind another still
// unanswered, and every cover arrives.
TEST(AppImageNetwork, ManyCoversFromOneHostAreNotPipelined)
{
    const QByteArray picture = orvo::testing::pngImage(4, 4);
    orvo::testing::ScriptedHttpServer server;
    constexpr int covers = 12;
    for (int i = 0; i < covers; ++i)
        server.route("GET", QStringLiteral("/covers/%1.png").arg(i),
                     orvo::testing::ScriptedResponse::text(200, picture, "image/png").heldBack());
    // Directory, factory and engine are declared in this order so that the engine goes first and
    // the directory last.
    const QTemporaryDir cacheDir;
    orvo::ImageCacheFactory factory(cacheDir.path());
    QQmlEngine engine;
    engine.addImportPath("qrc:/qt/qml");
    engine.setNetworkAccessManagerFactory(&factory);
    QList<QQuickItem *> images;
    for (int i = 0; i < covers; ++i) {
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import Orvo\nAppImage { imageUrl: \"%1/covers/%2.png\"; "
                                         "imageWidth: 140 }")
                              .arg(server.baseUrl())
                              .arg(i)
                              .toUtf8(),
                          QUrl("qrc:/test/AppImage.qml"));
        auto *image = qobject_cast<QQuickItem *>(component.create());
        ASSERT_NE(image, nullptr) << component.errorString().toStdString();
        image->setParent(&engine);
        images.append(image);
    }
    const auto allReady = [&] {
        return std::all_of(images.cbegin(), images.cend(), [](const QQuickItem *image) {
            return image->property("loadState").toString() == "ready";
        });
    };
    // Answered one at a time, the other connections busy: a client that
    // pipelines sends more than one waiting request on the connection that
    // has just answered.
    EXPECT_TRUE(orvo::waitUntil([&] {
        // The condition also drives the test: each poll lets at most one held answer go, and
        // without that no cover would ever become ready.
        if (server.heldCount() > 0)
            server.releaseHeld(1);
        return allReady();
    }));
    EXPECT_FALSE(server.sawPipelinedRequest());
    // One request per cover: a repeated request would raise the count.
    EXPECT_EQ(server.requests().size(), covers);
}

} // namespace
