/*
 * Sends track notices from a FreedesktopNotifier over a private session bus to a fake notification
 * server, with covers coming from a scripted HTTP server. The notices arrive through the event
 * loop, so the tests spin it until the fake has recorded the expected number of calls, and then
 * compare what was recorded.
 */
#include "core/platform/freedesktop_notifier.h"
#include "support/png_image.h"
#include "support/private_session_bus.h"
#include "support/scripted_http_server.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvo;
using namespace orvo::testing;

namespace {

// The desktop's notification server, as far as the notices go.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The arguments of one Notify call that the tests compare; program name, icon, actions and
    // timeout are dropped.
    struct Shown {
        uint replacesId;
        QString summary;
        QString body;
        QVariantMap hints;
    };
    QList<Shown> shown;

public slots:
    // QtDBus matches a call to a slot by its parameter types, so the unnamed parameters must stay.
    uint Notify(const QString &, uint replacesId, const QString &, const QString &summary,
                const QString &body, const QStringList &, const QVariantMap &hints, int)
    {
        shown.append({replacesId, summary, body, hints});
        // Counted after the append: the first notice gets 41 + 1 = 42, which the next one has to
        // send back as replacesId.
        return 41 + uint(shown.size());
    }
};

class FreedesktopNotifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip leaves SetUp and the test body does not run, so notifier stays null without
        // being used.
        if (!bus.available())
            GTEST_SKIP() << "no dbus-daemon to run a private bus";
        QDBusConnection desktop = bus.connect(QStringLiteral("notifications"));
        // The object is registered before the name, so whoever finds the service on the bus also
        // finds its object.
        ASSERT_TRUE(desktop.registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                           &server, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.Notifications")));
        notifier = std::make_unique<FreedesktopNotifier>(bus.connect(QStringLiteral("player")));
    }

    QUrl cover(const QString &name) const
    {
        return QUrl(web.baseUrl() + QStringLiteral("/") + name);
    }

    // Members are destroyed in reverse order: the notifier goes first, while the servers and the
    // bus still exist.
    PrivateSessionBus bus;
    ScriptedHttpServer web;
    FakeNotificationServer server;
    std::unique_ptr<FreedesktopNotifier> notifier;
};

TEST_F(FreedesktopNotifierTest, NamesTheTrackWithItsCoverAndReplacesTheLastNotice)
{
    web.route("GET", "/big.png", ScriptedResponse::text(200, pngImage(300, 200), "image/png"));
    notifier->showTrackNotice({QStringLiteral("Title & co"), QStringLiteral("Artist <b>"),
                               cover(QStringLiteral("big.png"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 1; }, 5000));
    const auto &first = server.shown.first();
    EXPECT_EQ(first.summary, QStringLiteral("Title & co"));
    // The body may carry markup: the artist's name is shown as it is.
    EXPECT_EQ(first.body, QStringLiteral("Artist &lt;b&gt;"));
    EXPECT_EQ(first.replacesId, 0u);
    // The hint is a D-Bus structure that arrives undecoded; its fields must be read in exactly the
    // order they were written.
    const QDBusArgument image =
        first.hints.value(QStringLiteral("image-data")).value<QDBusArgument>();
    int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
    bool alpha = false;
    QByteArray data;
    image.beginStructure();
    image >> width >> height >> stride >> alpha >> bits >> channels >> data;
    image.endStructure();
    // 300x200 scaled to a width of 128 keeps its proportions: 200 * 128 / 300 = 85.3, so 85 rows.
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 85);
    EXPECT_EQ(channels, 4);
    EXPECT_EQ(data.size(), stride * height);

    // A cover that cannot be had: the notice still names the track.
    web.route("GET", "/gone.png", ScriptedResponse::text(404, "no"));
    notifier->showTrackNotice(
        {QStringLiteral("Second"), QStringLiteral("B"), cover(QStringLiteral("gone.png"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 2; }, 5000));
    EXPECT_EQ(server.shown.last().summary, QStringLiteral("Second"));
    EXPECT_EQ(server.shown.last().replacesId, 42u);
    EXPECT_FALSE(server.shown.last().hints.contains(QStringLiteral("image-data")));
}

TEST_F(FreedesktopNotifierTest, ANewerTrackWinsOverACoverStillOnItsWay)
{
    web.route("GET", "/slow.png",
              ScriptedResponse::text(200, pngImage(64, 64), "image/png").heldBack());
    notifier->showTrackNotice(
        {QStringLiteral("Older"), QStringLiteral("A"), cover(QStringLiteral("slow.png"))});
    // Once the request is held, the older notice is known to be waiting for its cover when the
    // newer one is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return web.heldCount() == 1; }, 5000));
    notifier->showTrackNotice({QStringLiteral("Newer"), QStringLiteral("B"), QUrl()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 1; }, 5000));

    web.releaseHeld();
    // A notice that must not come gives no condition to wait for, so a late one gets 300 ms to
    // show up as a second entry.
    QTest::qWait(300);
    ASSERT_EQ(server.shown.size(), 1);
    EXPECT_EQ(server.shown.first().summary, QStringLiteral("Newer"));
}

} // namespace

#include "freedesktop_notifier_test.moc"
