#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

namespace orvo {

// The network access of QML (images above all): each manager the engine
// asks for keeps its answers in a disk cache under `cacheDir`, so artwork
// seen once loads from disk afterwards.
class ImageCacheFactory : public QQmlNetworkAccessManagerFactory {
public:
    static constexpr qint64 maximumCacheSize = 200 * 1024 * 1024;

    explicit ImageCacheFactory(QString cacheDir) : cacheDir_(std::move(cacheDir)) {}

    QNetworkAccessManager *create(QObject *parent) override;

private:
    QString cacheDir_;
};

} // namespace orvo
