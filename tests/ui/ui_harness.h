/*
 * Assembles the program from replaced providers, loads its QML and gives tests the means to find
 * items, wait for them and click them. UiOptions is read in the UiHarness constructor, which fills
 * the preferences file, the secure store and the connectivity fake before the graph and then the
 * pages are created. The fakes stay reachable as public members, so a test can inspect or change
 * them while the UI runs. Lookups walk the live item tree afresh each time, and the waiting
 * methods repeat such a lookup until it succeeds or the wait gives up.
 */
#pragma once

// A running program for UI tests: Main.qml on an offscreen window over a
// test graph whose preferences live in a temporary file, whose backend is a
// local fake that knows one account, and whose connectivity is a fake.

#include "app/orvo_ui.h"
#include "core/async/async_event.h"
#include "core/async/run_task.h"
#include "core/async/value_stream.h"
#include "core/graph/graph.h"
#include "core/graph/provider_scope.h"
#include "core/network/network_status_notifier.h"
#include "core/platform/secure_store.h"
#include "core/providers/app_providers.h"
#include "core/router/app_router_provider.h"
#include "core/utils/snack_bar_helper.h"
#include "features/auth/auth_providers.h"
#include "features/player/data/orvo_audio_handler.h"
#include "l10n/app_localizations_provider.h"
#include "support/fake_audio_engine.h"
#include "support/pending_tasks.h"
#include "support/recording_taskbar_buttons.h"

#include <QHash>
#include <QHttpServer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace orvo::testing {

// Holds the values in plain memory, open to the test for seeding and checking. Only reads can be
// held back; writes and removals take effect even while holdReads is set.
class MemorySecureStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // A loop, not a single check: a reader that wakes looks at the flag again and goes back to
        // waiting if reads have been held anew.
        while (holdReads)
            co_await readsReleased;
        if (values.contains(key))
            co_return values.value(key);
        // A missing key gives nullopt, which callers can tell apart from a stored empty string.
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        values.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        values.remove(key);
        co_return;
    }

    void releaseReads()
    {
        // The flag must be cleared before the event fires, or a reader woken by it would find
        // reads still held and wait again.
        holdReads = false;
        readsReleased.fire();
    }

    QHash<QString, QString> values;
    // Reads wait until released, as a slow keychain does.
    bool holdReads = false;
    AsyncEvent readsReleased;
};

// The two sign-in endpoints on 127.0.0.1: "demo" / "secret" signs in; every
// registration succeeds except for the name "taken".
class FakeAuthBackend {
public:
    FakeAuthBackend()
    {
        server_.route(
            "/api/auth/login", QHttpServerRequest::Method::Post,
            [this](const QHttpServerRequest &request) {
                // Counted before the credentials are checked, so refused attempts are included.
                ++logins;
                // A body that isn't a JSON object becomes an empty object, matches no credentials
                // and is answered with Unauthorized.
                const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
                if (body.value("username") == "demo" && body.value("password") == "secret")
                    return QHttpServerResponse(QJsonObject{{"token", "token-demo"}});
                return QHttpServerResponse(QHttpServerResponder::StatusCode::Unauthorized);
            });
        server_.route("/api/auth/register", QHttpServerRequest::Method::Post,
                      [this](const QHttpServerRequest &request) {
                          // Refused names count here too.
                          ++registrations;
                          const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
                          if (body.value("username") == "taken")
                              return QHttpServerResponse(
                                  QHttpServerResponder::StatusCode::Conflict);
                          return QHttpServerResponse(QJsonObject{{"id", 1}},
                                                     QHttpServerResponder::StatusCode::Created);
                      });
        // With no port given the system picks a free one, so test programs running side by side
        // don't collide. url() depends on the number kept here.
        port_ = server_.listen(QHostAddress::LocalHost);
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

    int logins = 0;
    int registrations = 0;

private:
    QHttpServer server_;
    quint16 port_ = 0;
};

// Has two separate sources: initial answers a direct check, changes reaches the subscribers.
// Setting initial notifies nobody, so a test that simulates a change must go through changes.
class FakeNetworkStatusMonitor : public NetworkStatusMonitor {
public:
    QCoro::Task<ConnectionKinds> checkConnectivity() override { co_return initial; }
    Subscription onConnectivityChanged(Listener listener) override
    {
        return changes.subscribe(std::move(listener));
    }

    ConnectionKinds initial{ConnectionKind::wifi};
    ValueStream<ConnectionKinds> changes;
};

// The defaults describe a signed-out program that opens at /home in US English on wifi. The
// harness takes its own copy, so later edits to the caller's options have no effect.
struct UiOptions {
    QString initialLocation = QStringLiteral("/home");
    QStringList systemLanguages{QStringLiteral("en-US")};
    // Preferences present before start.
    QVariantMap preferences;
    // A token already stored: the program starts signed in.
    bool signedIn = false;
    // What the first connectivity check answers.
    ConnectionKinds connectivity{ConnectionKind::wifi};
    // The secure store answers only once store->releaseReads() is called.
    bool holdSecureStoreReads = false;
    // Further providers replaced for the test.
    std::vector<graph::Override> overrides;
};

class UiHarness {
public:
    explicit UiHarness(UiOptions options = {})
        : store(std::make_shared<MemorySecureStore>()),
          monitor(std::make_shared<FakeNetworkStatusMonitor>())
    {
        settingsPath = dir.filePath(QStringLiteral("preferences.ini"));
        {
            // The inner block destroys this object, which writes the values to the file before the
            // program's own QSettings opens it.
            QSettings seed(settingsPath, QSettings::IniFormat);
            for (auto it = options.preferences.begin(); it != options.preferences.end(); ++it)
                seed.setValue(it.key(), it.value());
        }
        monitor->initial = options.connectivity;
        store->holdReads = options.holdSecureStoreReads;
        // The same token the fake login endpoint hands out for the demo account.
        if (options.signedIn)
            store->values.insert(QStringLiteral("jwt_token"), QStringLiteral("token-demo"));
        auto preferences = std::make_shared<QSettings>(settingsPath, QSettings::IniFormat);
        const QString backendUrl = backend.url();
        std::vector<graph::Override> overrides{
            graph::overrideWithValue(sharedPreferencesProvider, preferences),
            graph::overrideWithValue(appDirProvider, dir.path()),
            graph::overrideWithValue(systemLanguagesProvider, options.systemLanguages),
            graph::overrideWithValue(initialLocationProvider, options.initialLocation),
            // The shell's player views watch playback.
            graph::overrideWithValue(
                audioHandlerProvider,
                std::make_shared<OrvoAudioHandler>(std::make_unique<FakeAudioEngine>(),
                                                   std::make_shared<RecordingTaskbarButtons>())),
            graph::overrideWithValue<std::shared_ptr<NetworkStatusMonitor>>(
                networkStatusMonitorProvider, monitor),
            graph::overrideWithValue(authRepositoryProvider,
                                     std::make_shared<AuthRepository>(backendUrl, store)),
            graph::overrideWith(authStateProvider,
                                [](graph::Ref &ref) {
                                    // Takes the repository from the graph rather than capturing
                                    // one, so the notifier works with whichever repository is
                                    // provided there.
                                    return std::make_shared<AuthNotifier>(
                                        ref.watch(authRepositoryProvider));
                                }),
        };
        overrides.insert(overrides.end(), options.overrides.begin(), options.overrides.end());
        scope = std::make_unique<graph::ProviderScope>(std::move(overrides));
        prepareOrvoUi(engine);
        // Connected before load() so that warnings raised while the pages are being created also
        // fail the test.
        QObject::connect(&engine, &QQmlEngine::warnings, [](const QList<QQmlError> &warnings) {
            for (const QQmlError &warning : warnings)
                ADD_FAILURE() << warning.toString().toStdString();
        });
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Orvo/app/Main.qml")));
        if (!engine.rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        // Also reached when the root object isn't a window, since the cast then gives null. The
        // methods below use window without checking it.
        if (!window)
            throw std::runtime_error("Main.qml did not load");
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        // Lets the stored token take effect before the test's first step. The result is not
        // checked, so a sign-in that never comes shows up in the test's own expectations.
        if (options.signedIn)
            waitUntil([this] { return container().read(authStateProvider); });
    }

    // The body runs before any member is destroyed, so pending tasks finish while the engine,
    // graph and stores still exist.
    ~UiHarness() { finishPendingTasks(); }

    graph::ProviderContainer &container() { return scope->container(); }
    QString location() { return container().read(appRouterProvider)->location(); }

    // Every item of the window, popups included.
    void forEachItem(const std::function<void(QQuickItem *)> &visit)
    {
        // A std::function because the lambda has to call itself. Parents are visited before their
        // children. The visitor must not delete items, as the walk still holds plain pointers to
        // them.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            visit(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        QQuickItem *root = window->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        walk(root);
    }

    // The visible item with that object name, or null: the last one in tree
    // order, which is on the page on top while another one is leaving.
    QQuickItem *find(const QString &objectName)
    {
        QQuickItem *found = nullptr;
        forEachItem([&](QQuickItem *item) {
            // isVisible() takes hidden parents into account, but opacity() is the item's own, so
            // an item inside a fully transparent parent is still found.
            if (item->objectName() == objectName && item->isVisible() && item->opacity() > 0)
                found = item;
        });
        return found;
    }

    // The list a page's pull-to-refresh watches (its spinner is hidden
    // until the pull starts).
    QQuickItem *pullableList()
    {
        // Stays null when no indicator exists or its parent has no list; with several indicators
        // the last one visited decides.
        QQuickItem *list = nullptr;
        forEachItem([&](QQuickItem *item) {
            if (item->objectName() == QLatin1String("refreshIndicator") && item->parentItem())
                list = item->parentItem()->property("list").value<QQuickItem *>();
        });
        return list;
    }

    // Whether a visible text item shows exactly `text`.
    bool showsText(const QString &text)
    {
        bool shown = false;
        forEachItem([&](QQuickItem *item) {
            // The type is matched by class name, which also accepts types derived from it. The
            // text must match whole, including case.
            if (!shown && item->isVisible() && item->inherits("QQuickText") &&
                item->property("text").toString() == text)
                shown = true;
        });
        return shown;
    }

    bool waitForText(const QString &text)
    {
        return waitUntil([&] { return showsText(text); });
    }
    bool waitForLocation(const QString &expected)
    {
        return waitUntil([&] { return location() == expected; });
    }
    QQuickItem *waitFor(const QString &objectName)
    {
        QQuickItem *item = nullptr;
        // The assignment keeps the latest result, so the caller gets null if the item never
        // appeared and has to allow for that.
        waitUntil([&] { return (item = find(objectName)) != nullptr; });
        return item;
    }

    // Waits for page transitions to end: navigators ignore input meanwhile.
    bool settle()
    {
        // True at once when no stack view is in transition, including when there is none at all.
        return waitUntil([&] {
            bool busy = false;
            forEachItem([&](QQuickItem *item) {
                busy =
                    busy || (item->inherits("QQuickStackView") && item->property("busy").toBool());
            });
            return !busy;
        });
    }

    // Scrolls the pages that hold the item until it is in view.
    static void scrollIntoView(QQuickItem *item)
    {
        // Goes on past the first scrolling parent, so that nested ones are each moved in turn.
        for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
            if (!parent->inherits("QQuickFlickable"))
                continue;
            auto *content = parent->property("contentItem").value<QQuickItem *>();
            // Measured within the content, so the current scroll position doesn't affect it.
            const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
            const qreal room = parent->height() - item->height();
            const qreal most =
                std::max(0.0, parent->property("contentHeight").toReal() - parent->height());
            // Centres the item as far as the content allows. With a view of 600, content of 1000
            // and an item 40 high at 700, room is 560 and the target 420, which is cut to the
            // maximum of 400.
            parent->setProperty("contentY", std::clamp(top - room / 2, 0.0, most));
        }
    }

    void click(QQuickItem *item)
    {
        settle();
        ASSERT_NE(item, nullptr);
        scrollIntoView(item);
        // Taken after scrolling, because the item's place in the window has just changed.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }
    void click(const QString &objectName)
    {
        settle();
        // The item overload settles once more, which covers a transition that began while the item
        // was being waited for.
        click(waitFor(objectName));
    }
    void setText(const QString &objectName, const QString &text)
    {
        settle();
        QQuickItem *field = waitFor(objectName);
        ASSERT_NE(field, nullptr) << objectName.toStdString();
        // Sets the property directly instead of typing, so key handlers and the textEdited signal
        // don't run.
        field->setProperty("text", text);
    }

    // A new object on the program's file. Within one process Qt shares the contents between such
    // objects, so values the program has set show up before they are written to disk.
    QSettings storedPreferences() { return QSettings(settingsPath, QSettings::IniFormat); }

    // Declared first and so destroyed last: the directory is deleted only after everything that
    // uses the file in it has gone.
    QTemporaryDir dir;
    QString settingsPath;
    FakeAuthBackend backend;
    std::shared_ptr<MemorySecureStore> store;
    std::shared_ptr<FakeNetworkStatusMonitor> monitor;
    std::unique_ptr<graph::ProviderScope> scope;
    // Declared after the scope: the pages go before the graph they watch.
    QQmlApplicationEngine engine;
    // Not owned: it points to the engine's root object and is valid only as long as the engine.
    QQuickWindow *window = nullptr;
};

} // namespace orvo::testing
