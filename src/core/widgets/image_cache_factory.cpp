/*
 * Gives each network manager its own disk cache object, parented to the manager so both are
 * destroyed together, over the shared directory.
 */
#include "core/widgets/image_cache_factory.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>

namespace orvo {

QNetworkAccessManager *ImageCacheFactory::create(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    auto *cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(cacheDir_);
    cache->setMaximumCacheSize(maximumCacheSize);
    manager->setCache(cache);
    return manager;
}

} // namespace orvo
