#pragma once

#include "core/graph/state_notifier.h"
#include "core/platform/installer_verifier.h"
#include "features/updates/domain/update_state.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace orvo {

// What the update check needs from the program and the platform.
struct UpdateEnvironment {
    // The backend's base URL, read when it is needed.
    std::function<QString()> baseUrl;
    QString runningVersion;
    QString temporaryDirectory;
    // Null where installers are never opened: the file is only saved.
    std::shared_ptr<InstallerVerifier> verifier;
    // Opens a file with its default application; the platform's message on
    // failure, nothing on success.
    std::function<std::optional<QString>(const QString &path)> openFile;

    // This program's version, the system's temporary folder, the platform's
    // signature check and file opener.
    static UpdateEnvironment forPlatform(std::function<QString()> baseUrl);
};

// Looks for a newer release of the program and downloads its installer,
// which is opened only once its signature has been checked. Neither
// operation throws: failures land in the state's error.
class UpdateNotifier : public graph::StateNotifier<UpdateState> {
public:
    explicit UpdateNotifier(UpdateEnvironment environment);
    ~UpdateNotifier() override;

    QCoro::Task<> checkForUpdates();
    QCoro::Task<> downloadAndInstallUpdate();

    // Development addresses of the installer are served by the backend itself.
    static QString downloadUrlFor(const QString &windowsUrl, const QString &baseUrl);
    static QString installerExtension(const QString &downloadUrl);
    // The installer's file directly inside `directory`, or nothing when the
    // version cannot make one there.
    static std::optional<QString> installerPath(const QString &directory, const QString &version,
                                                const QString &downloadUrl);

private:
    QCoro::Task<> download(QUrl url, QString path);
    void change(const UpdateState::Changes &changes) { setState(state().copyWith(changes)); }

    UpdateEnvironment environment_;
    std::unique_ptr<QNetworkAccessManager> http_;
    // Expires with the notifier: work resumed after an await checks it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orvo
