/*
 * Drives the update dialog through a UI harness whose base URL points at a local scripted server.
 * The routes come first, then the harness, then the dialog built in the harness's engine, since
 * each step uses the one before. The check reads the release from the server, and the click starts
 * a download that gets no answer.
 */
#include "support/release_answers.h"
#include "support/scripted_http_server.h"
#include "ui/ui_harness.h"

#include <QJsonObject>
#include <QQmlComponent>

using namespace orvo;
using namespace orvo::testing;

TEST(UpdateDialogScreenTest, OffersTheUpdateThenShowsTheDownload)
{
    ScriptedHttpServer server;
    serveLatestRelease(server);
    // The download never ends: the dialog stays in its downloading state.
    server.route("GET", "/s.exe", ScriptedResponse::never());

    UiOptions options;
    options.signedIn = true;
    options.preferences = {{"settings_api_base_url", server.baseUrl()}};
    UiHarness ui(options);
    QQmlComponent component(&ui.engine);
    component.setData("import Orvo\nUpdateDialog {}", QUrl());
    std::unique_ptr<QObject> dialog(component.create());
    ASSERT_NE(dialog, nullptr) << component.errorString().toStdString();
    // Building from a component in C++ sets no visual parent, so the dialog is placed in the
    // window that Escape is sent to later.
    dialog->setProperty("parent", QVariant::fromValue<QObject *>(ui.window->contentItem()));

    QMetaObject::invokeMethod(dialog.get(), "showIfNeeded");
    QMetaObject::invokeMethod(dialog.get(), "checkForUpdates");
    ASSERT_TRUE(ui.waitForText("Mise à jour disponible"));
    EXPECT_TRUE(ui.showsText("Version 9.0.0 est prête à être installée."));
    EXPECT_TRUE(ui.showsText("Nouveautés :"));
    EXPECT_TRUE(ui.showsText("- Smoother playback"));
    EXPECT_NE(ui.find("laterButton"), nullptr);

    ui.click("updateButton");
    // No byte of the installer arrives, so the percentage stays at its start value.
    EXPECT_TRUE(ui.waitForText("0%"));
    EXPECT_NE(ui.find("progressBar"), nullptr);
    EXPECT_EQ(ui.find("updateButton"), nullptr);
    EXPECT_EQ(ui.find("laterButton"), nullptr);
    // While downloading, Escape does not close it.
    QTest::keyClick(ui.window, Qt::Key_Escape);
    EXPECT_TRUE(dialog->property("visible").toBool());
}
