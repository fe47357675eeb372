#include "core/widgets/image_cache_factory.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>

namespace orvo {

namespace {

// Qt Quick asks to pipeline its image requests. A server that does not
// answer pipelined requests (the stand-in's HTTP library is one) leaves the
// second of two on a connection unanswered until it closes the connection,
// 5 s later, when Qt sends it again: a cover that late, its shimmer running
// all along. Six connections to a host load a page's covers as fast.
class ImageNetworkAccessManager : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override
    {
        QNetworkRequest unpipelined(request);
        unpipelined.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, false);
        return QNetworkAccessManager::createRequest(operation, unpipelined, outgoingData);
    }
};

} // namespace

QNetworkAccessManager *ImageCacheFactory::create(QObject *parent)
{
    auto *manager = new ImageNetworkAccessManager(parent);
    auto *cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(cacheDir_);
    cache->setMaximumCacheSize(maximumCacheSize);
    manager->setCache(cache);
    return manager;
}

} // namespace orvo
