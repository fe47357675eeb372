#pragma once

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QString>

#include <functional>
#include <stdexcept>

namespace orvo {

// A transfer that did not produce a complete file.
class DownloadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Streams the answer to `request` into `path` piece by piece, so memory does
// not grow with the file. The bytes go to a temporary name beside `path`,
// renamed only once the answer is complete: a failed or abandoned transfer
// leaves no file. onProgress gets (received, total); total is -1 when the
// server sent no length. Throws DownloadError on an error status, a broken
// connection, a short answer or a failed write.
QCoro::Task<> downloadToFile(QNetworkAccessManager &http, QNetworkRequest request, QString path,
                             std::function<void(qint64, qint64)> onProgress);

} // namespace orvo
