#include "features/downloads/data/file_download.h"

#include "core/network/transport_error.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkReply>
#include <QSaveFile>
#include <QScopeGuard>
#include <QScopedPointer>

namespace orvo {

namespace {
// Caps what Qt holds in memory when the disk is slower than the network.
constexpr qint64 kReadBufferBytes = 512 * 1024;
} // namespace

QCoro::Task<> downloadToFile(QNetworkAccessManager &http, QNetworkRequest request, QString path,
                             std::function<void(qint64, qint64)> onProgress)
{
    QSaveFile file(path);
    // Renamed by commit() only; without it the temporary file is removed.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw DownloadError(file.errorString().toStdString());

    QScopedPointer<QNetworkReply, QScopedPointerDeleteLater> reply(http.get(request));
    reply->setReadBufferSize(kReadBufferBytes);
    QString writeError;
    qint64 written = 0;
    const auto drain = [&] {
        if (!writeError.isEmpty())
            return;
        const QByteArray piece = reply->readAll();
        if (file.write(piece) != piece.size()) {
            writeError = file.errorString();
            reply->abort();
            return;
        }
        written += piece.size();
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drain);
    // Qt reports the received size as the total at the end even when the
    // server sent no length; such a total is not passed on.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&onProgress, &reply](qint64 received, qint64 total) {
                         if (!onProgress)
                             return;
                         const bool known =
                             reply->header(QNetworkRequest::ContentLengthHeader).isValid();
                         onProgress(received, known ? total : -1);
                     });
    // The handlers capture this frame: they must not outlive it.
    const auto unhook = qScopeGuard([&reply] { reply->disconnect(); });

    co_await reply.get();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() >= 300))
        throw DownloadError(TransportError::resolve(TransportErrorKind::badResponse, status.toInt())
                                .text.toStdString());
    if (!writeError.isEmpty())
        throw DownloadError(writeError.toStdString());
    if (reply->error() != QNetworkReply::NoError)
        throw DownloadError(reply->errorString().toStdString());
    drain();
    if (!writeError.isEmpty())
        throw DownloadError(writeError.toStdString());
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() != written)
        throw DownloadError(QStringLiteral("Incomplete download: %1 of %2 bytes")
                                .arg(written)
                                .arg(length.toLongLong())
                                .toStdString());
    if (!file.commit())
        throw DownloadError(file.errorString().toStdString());
}

} // namespace orvo
