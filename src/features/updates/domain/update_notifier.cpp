/*
 * Asks the backend for the latest release, holds a newer one in the state, and on request
 * downloads its installer, has it checked and opens it. Both public coroutines report by changing
 * the state, whose busy flags also keep each of them from running twice at once. The download
 * throws on failure and its caller turns that into an error message for the user. Since the
 * notifier may be destroyed during any await, the coroutines hold a shared flag and test it before
 * touching members again.
 */
#include "features/updates/domain/update_notifier.h"

#include "core/utils/log_categories.h"
#include "features/updates/domain/release_version.h"

#include "core/network/api_url.h"
#include "core/utils/app_config.h"

#include <QCoro/QCoroNetworkReply>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSaveFile>
#include <QScopedPointer>
#include <QStandardPaths>

#include <stdexcept>

namespace orvo {

namespace {

const QString kCheckFailed = QStringLiteral("Impossible de vérifier les mises à jour.");
const QString kNoInstaller = QStringLiteral("Aucune mise à jour disponible pour cette plateforme.");
const QString kDownloadFailed = QStringLiteral("Échec du téléchargement.");
const QString kOpenFailed = QStringLiteral("Erreur lors de l'ouverture du fichier : ");
const QString kUnverified =
    QStringLiteral("Le fichier téléchargé n'a pas pu être vérifié : il a été supprimé.");

// Stores the text as UTF-8, which is why the catch blocks decode what() with fromUtf8.
std::runtime_error failure(const QString &text)
{
    return std::runtime_error(text.toStdString());
}

} // namespace

// The base URL is kept as a function and asked again for each check and download, so a server
// address changed while running takes effect.
UpdateEnvironment UpdateEnvironment::forPlatform(std::function<QString()> baseUrl)
{
    UpdateEnvironment environment;
    environment.baseUrl = std::move(baseUrl);
    environment.runningVersion = QStringLiteral(ORVO_VERSION);
    environment.temporaryDirectory = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // The full subject of the publisher's code-signing certificate, a
    // deployment value.
    environment.verifier = InstallerVerifier::createForPlatform(
        AppConfig::value(QStringLiteral("UPDATE_PUBLISHER"), QStringLiteral("CN=Orvo, O=Orvo")));
    // No value means the file was opened; otherwise the text says why not and is appended to the
    // open-failure message.
    environment.openFile = [](const QString &path) -> std::optional<QString> {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            return std::nullopt;
        return QStringLiteral("aucune application n'a pu ouvrir ") + QDir::toNativeSeparators(path);
    };
    return environment;
}

UpdateNotifier::UpdateNotifier(UpdateEnvironment environment)
    : graph::StateNotifier<UpdateState>(UpdateState{}), environment_(std::move(environment)),
      http_(std::make_unique<QNetworkAccessManager>())
{
}

// The flag drops before the aborts, because a coroutine or progress handler woken by an abort must
// already find it false and leave the members alone.
UpdateNotifier::~UpdateNotifier()
{
    *alive_ = false;
    // A download still running ends here, and its unfinished file with it.
    for (QNetworkReply *reply : http_->findChildren<QNetworkReply *>())
        reply->abort();
}

// A URL naming a placeholder or local host is moved to the configured base; other URLs pass
// unchanged. With port 8000 and path /dl/a.exe on localhost, a base ending in /v1/ loses its slash
// and the result ends in /v1/dl/a.exe. Only the path is carried over, not the port.
QString UpdateNotifier::downloadUrlFor(const QString &windowsUrl, const QString &baseUrl)
{
    for (const QString &host :
         {QStringLiteral("SERVER_IP"), QStringLiteral("localhost"), QStringLiteral("10.0.2.2")}) {
        const QString prefix = QStringLiteral("http://") + host;
        if (!windowsUrl.startsWith(prefix))
            continue;
        const QString rest = windowsUrl.mid(prefix.size());
        // The host name must end here, at a port, a path or the end of the text. Otherwise a host
        // such as localhost2 would match by its first letters.
        if (!rest.isEmpty() && rest[0] != QLatin1Char(':') && rest[0] != QLatin1Char('/'))
            continue;
        QString base = baseUrl;
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        return base + QUrl(windowsUrl).path(QUrl::FullyEncoded);
    }
    return windowsUrl;
}

// Only the end of the URL counts, in any letter case. A URL ending in something else gets the
// neutral ".tmp".
QString UpdateNotifier::installerExtension(const QString &downloadUrl)
{
    const QString lower = downloadUrl.toLower();
    for (const QString &extension : {QStringLiteral(".apk"), QStringLiteral(".tar.gz"),
                                     QStringLiteral(".exe"), QStringLiteral(".zip")}) {
        if (lower.endsWith(extension))
            return extension;
    }
    return QStringLiteral(".tmp");
}

// Version 1.2.3 with an .exe URL gives orvo_update_1.2.3.exe in the directory. No value means that
// the version has a character that is not allowed, or that the cleaned path does not lie directly
// in the directory.
std::optional<QString> UpdateNotifier::installerPath(const QString &directory,
                                                     const QString &version,
                                                     const QString &downloadUrl)
{
    if (!isSafeVersion(version))
        return std::nullopt;
    const QDir dir(directory);
    const QString root = QDir::cleanPath(dir.absolutePath());
    const QString path = QDir::cleanPath(dir.absoluteFilePath(
        QStringLiteral("orvo_update_") + version + installerExtension(downloadUrl)));
    if (QFileInfo(path).absolutePath() != root)
        return std::nullopt;
    return path;
}

QCoro::Task<> UpdateNotifier::checkForUpdates()
{
    if (state().isChecking)
        co_return;
    // The copy lives in the coroutine's frame and so outlasts the notifier, which makes it
    // readable when the notifier itself is gone.
    const auto alive = alive_;
    change({.isChecking = true, .clearError = true});
    try {
        QNetworkRequest request(
            apiUrl(environment_.baseUrl(), QStringLiteral("/api/releases/latest")));
        request.setTransferTimeout(QNetworkRequest::DefaultTransferTimeoutConstant);
        // Released with deleteLater, since the coroutine may resume from one of the reply's own
        // signals, where deleting it at once is not allowed.
        QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(http_->get(request));
        co_await reply.get();
        if (!*alive)
            co_return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Without an HTTP answer the attribute is unset and reads as 0, so the network error is
        // reported instead of a status.
        if (status == 0)
            throw failure(reply->errorString());
        if (status < 200 || status >= 300)
            throw failure(QStringLiteral("the release query was answered %1").arg(status));
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
        if (!document.isObject())
            throw failure(QStringLiteral("the release answer is not a JSON object"));
        const ReleaseInfo release = ReleaseInfo::fromJson(document.object());
        // The version later becomes part of a file name. A release that fails here is only logged,
        // and the user sees no error.
        if (!isSafeVersion(release.version)) {
            qCWarning(updatesLog).noquote()
                << "[UpdateService] Ignoring a release with the version" << release.version;
            change({.isChecking = false});
        } else if (!state().availableUpdate &&
                   isVersionGreater(release.version, environment_.runningVersion)) {
            // Reached only while no update is held, so a later check does not replace the release
            // already offered.
            change({.isChecking = false, .availableUpdate = release});
        } else {
            change({.isChecking = false});
        }
    } catch (const std::exception &error) {
        if (!*alive)
            co_return;
        qCWarning(updatesLog).noquote()
            << "[UpdateService] Failed to check for updates: " + QString::fromUtf8(error.what());
        change({.isChecking = false, .error = kCheckFailed});
    }
}

QCoro::Task<> UpdateNotifier::downloadAndInstallUpdate()
{
    if (!state().availableUpdate || state().isDownloading)
        co_return;
    // Copied, because the state can change during the awaits below.
    const ReleaseInfo release = *state().availableUpdate;
    if (!release.windowsUrl) {
        change({.error = kNoInstaller});
        co_return;
    }
    const auto alive = alive_;
    const QString url = downloadUrlFor(*release.windowsUrl, environment_.baseUrl());
    change({.isDownloading = true,
            .downloadProgress = 0.0,
            .clearError = true,
            .clearSavedFile = true});
    QString path;
    try {
        const auto target = installerPath(environment_.temporaryDirectory, release.version, url);
        // Thrown inside the try so that an unusable name ends like a failed transfer, with the
        // busy flag cleared and the error shown.
        if (!target)
            throw failure(QStringLiteral("the version cannot name a file: ") + release.version);
        path = *target;
        co_await download(QUrl(url), path);
    } catch (const std::exception &error) {
        if (!*alive)
            co_return;
        qCWarning(updatesLog).noquote()
            << "[UpdateService] Download failed: " + QString::fromUtf8(error.what());
        change({.isDownloading = false, .error = kDownloadFailed});
        co_return;
    }
    if (!*alive)
        co_return;
    // Busy until the file is opened or refused: another attempt now would
    // write over the file being checked, and open what was not checked.
    change({.downloadProgress = 1.0});

    if (!environment_.verifier) {
        // This platform does not run the installer: say where it is.
        change({.isDownloading = false, .savedFile = QDir::toNativeSeparators(path)});
        co_return;
    }
    InstallerVerdict verdict;
    try {
        verdict = co_await environment_.verifier->verify(path);
    } catch (const std::exception &error) {
        qCWarning(updatesLog).noquote()
            << "[UpdateService] Signature check failed: " + QString::fromUtf8(error.what());
    }
    if (!*alive)
        co_return;
    if (!verdict.trusted) {
        // A refused installer does not stay on disk. The verifier's reason is shown if it gave
        // one, else the general text.
        QFile::remove(path);
        change({.isDownloading = false,
                .error = verdict.reason.isEmpty() ? kUnverified : verdict.reason});
        co_return;
    }
    // With a verifier present, the file is opened only after a trusted verdict, and the busy flag
    // falls only afterwards.
    const auto openFailure = environment_.openFile(path);
    change({.isDownloading = false,
            .error = openFailure ? std::optional(kOpenFailed + *openFailure) : std::nullopt});
}

QCoro::Task<> UpdateNotifier::download(QUrl url, QString path)
{
    // Written beside the target and renamed at the end: a failed transfer
    // leaves nothing behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(file.errorString());
    QNetworkRequest request(url);
    // This limits the time without any bytes moving, not the whole transfer, so a slow but steady
    // download can finish.
    request.setTransferTimeout(QNetworkRequest::DefaultTransferTimeoutConstant);
    QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(http_->get(request));
    QNetworkReply *transfer = reply.get();
    const auto alive = alive_;
    bool writeFailed = false;
    // Chunks go to disk as they arrive, so the installer is not held in memory. The handler refers
    // to locals of this coroutine and must not outlive them.
    QObject::connect(transfer, &QNetworkReply::readyRead, transfer,
                     [&file, &writeFailed, transfer] {
                         const QByteArray chunk = transfer->readAll();
                         if (file.write(chunk) != chunk.size()) {
                             writeFailed = true;
                             transfer->abort();
                         }
                     });
    // 50 of 200 bytes gives 0.25. The flag is tested because this handler uses the notifier
    // itself.
    QObject::connect(transfer, &QNetworkReply::downloadProgress, transfer,
                     [this, alive](qint64 received, qint64 total) {
                         // An unknown total (-1) says nothing about progress.
                         if (*alive && total > 0)
                             change({.downloadProgress = std::min(1.0, double(received) / total)});
                     });
    co_await transfer;
    // Cuts the handlers off before the locals they refer to go away, and leaves the remaining
    // bytes to the final read.
    transfer->disconnect();
    // Tested before the network error: a failed write aborts the transfer, which would otherwise
    // be reported as a cancelled download and hide the disk error.
    if (writeFailed)
        throw failure(file.errorString());
    const int status = transfer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (transfer->error() != QNetworkReply::NoError)
        throw failure(transfer->errorString());
    if (status < 200 || status >= 300)
        throw failure(QStringLiteral("the download was answered %1").arg(status));
    // Picks up bytes that no readyRead handler consumed. They must be written before the commit,
    // which puts the finished file in place.
    const QByteArray rest = transfer->readAll();
    if (file.write(rest) != rest.size() || !file.commit())
        throw failure(file.errorString());
}

} // namespace orvo
