/*
 * Checks the update dialog's view model without any QML, with an update notifier whose server,
 * running version and download folder belong to the test. The view model and the test reach the
 * same notifier through the container, so a check or download run on the notifier shows up in the
 * view model's texts and signals. runTask waits for each step before the expectations are read.
 */
#include "core/async/run_task.h"
#include "core/graph/graph.h"
#include "features/updates/presentation/update_dialog_view_model.h"
#include "features/updates/updates_providers.h"
#include "support/scripted_http_server.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo;
using orvo::testing::ScriptedHttpServer;
using orvo::testing::ScriptedResponse;

class UpdateDialogTest : public ::testing::Test {
protected:
    UpdateDialogTest()
    {
        server_.route(
            "GET", "/api/releases/latest",
            ScriptedResponse::json(
                200,
                QJsonObject{{"version", "3.1.0"},
                            {"release_notes", "- Faster"},
                            {"urls", QJsonObject{{"windows", server_.baseUrl() + "/s.exe"}}}}));
        // A one-byte installer is enough for the download to complete and the percentage to reach
        // 100%.
        server_.route("GET", "/s.exe",
                      ScriptedResponse::text(200, "x", "application/octet-stream"));
    }

    // The closure uses server_ and temp_, which are declared below and so constructed after the
    // container. It must not run before a test body first reads the provider.
    graph::ProviderContainer container_{{graph::overrideWith(updateProvider, [this](graph::Ref &) {
        UpdateEnvironment environment;
        environment.baseUrl = [this] { return server_.baseUrl(); };
        environment.runningVersion = "3.0.0";
        environment.temporaryDirectory = temp_.path();
        return std::make_shared<UpdateNotifier>(environment);
    })}};
    ScriptedHttpServer server_;
    QTemporaryDir temp_;
};

TEST_F(UpdateDialogTest, OpensOnceWhenAnUpdateAppears)
{
    UpdateDialogViewModel viewModel(container_);
    QSignalSpy opened(&viewModel, &UpdateDialogViewModel::openRequested);
    viewModel.showIfNeeded();
    EXPECT_EQ(opened.count(), 0);
    EXPECT_FALSE(viewModel.hasUpdate());

    // The server offers 3.1.0 while 3.0.0 is running, so this check finds an update.
    runTask(container_.readNotifier(updateProvider)->checkForUpdates());
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(viewModel.versionText(), "Version 3.1.0 est prête à être installée.");
    EXPECT_EQ(viewModel.releaseNotes(), "- Faster");

    // Later changes of the same update open nothing more.
    runTask(container_.readNotifier(updateProvider)->checkForUpdates());
    runTask(container_.readNotifier(updateProvider)->downloadAndInstallUpdate());
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(viewModel.percentText(), "100%");
    EXPECT_TRUE(viewModel.savedText().endsWith("orvo_update_3.1.0.exe"));

    // A screen that asks later, with the update already there, gets it at once.
    UpdateDialogViewModel later(container_);
    // A spy counts only signals emitted after it is attached, so it has to exist before
    // showIfNeeded.
    QSignalSpy laterOpened(&later, &UpdateDialogViewModel::openRequested);
    later.showIfNeeded();
    EXPECT_EQ(laterOpened.count(), 1);
}
