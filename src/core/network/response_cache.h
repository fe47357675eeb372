#pragma once

#include <QNetworkDiskCache>
#include <QNetworkReply>

#include <chrono>
#include <functional>
#include <optional>

namespace orvo {

// The on-disk store of backend GET responses. Qt's HTTP layer decides
// freshness and revalidation from each response's cache directives; on top
// of that, entries can answer a failed request for up to 30 days after they
// were stored or last revalidated.
class ResponseCache : public QNetworkDiskCache {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kMaxStale{30 * 24 * 3600};

    explicit ResponseCache(const QString &directory, QObject *parent = nullptr);
    ~ResponseCache() override;

    // "http_cache" under the application-support directory; empty when that
    // directory is empty (no cache at all).
    static QString directoryUnder(const QString &appDir);

    // The stored body for a URL, when one was stored within the maximum
    // staleness; older entries are dropped.
    std::optional<QByteArray> storedBody(const QUrl &url);
    // Takes the cache headers of a later (failed) answer into the stored
    // entry, as a revalidation would.
    void refreshHeaders(const QUrl &url, const QList<QNetworkReply::RawHeaderPair> &headers);

    // Empties the store in this directory, including the caches of live
    // clients that use it; each of those emits cleared().
    static void clearDirectory(const QString &directory);

    // The clock that stamps entries (milliseconds since the epoch); tests
    // move it to age entries.
    void setClock(std::function<qint64()> nowMs) { nowMs_ = std::move(nowMs); }

    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override;

signals:
    // The store was emptied by clearDirectory: answers still on their way
    // belong to what was cleared and must not be stored.
    void cleared();

private:
    QNetworkCacheMetaData stamped(QNetworkCacheMetaData metaData) const;

    bool keepStamp_ = false;
    std::function<qint64()> nowMs_;
};

} // namespace orvo
