/*
 * Extends Qt's disk cache with a time stamp kept among each entry's raw headers, so the age of the
 * content survives a restart. Writes reach prepare, which renews the stamp unless refreshHeaders
 * has set keepStamp_ for its own rewrite. storedBody reads the stamp back and drops an entry that
 * is too old. Constructor and destructor keep a process-wide list of live caches, which
 * clearDirectory walks to empty those on a given directory.
 */
#include "core/network/response_cache.h"

#include "core/network/http_date.h"

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QPointer>

#include <memory>

namespace orvo {

namespace {

const QByteArray kStoredAt = QByteArrayLiteral("X-Orvo-Stored-At");
const QList<QByteArray> kCacheHeaders = {"cache-control", "expires", "date",   "etag",
                                         "last-modified", "age",     "pragma", "vary"};

QList<QPointer<ResponseCache>> &liveCaches()
{
    static QList<QPointer<ResponseCache>> caches;
    return caches;
}

// The first match wins, so code that replaces a header removes the old copies before appending. A
// header present with an empty value is still found, unlike a missing one.
std::optional<QByteArray> header(const QNetworkCacheMetaData::RawHeaderList &headers,
                                 const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// The expiry the merged headers give, as Qt computes it when storing:
// max-age from the Date (or now), else Expires.
QDateTime expiryOf(const QNetworkCacheMetaData::RawHeaderList &headers)
{
    if (const auto control = header(headers, "cache-control")) {
        for (const QByteArray &part : control->split(',')) {
            const QByteArray directive = part.trimmed().toLower();
            if (directive.startsWith("max-age=")) {
                const auto date = header(headers, "date");
                QDateTime base = date ? parseHttpDate(*date) : QDateTime();
                if (!base.isValid())
                    base = QDateTime::currentDateTimeUtc();
                // Skips the 8 characters of "max-age=": a Date of 12:00:00 with "max-age=600"
                // gives 12:10:00. A value that is not a number counts as 0, so the entry expires
                // at the base time.
                return base.addSecs(directive.mid(8).toLongLong());
            }
        }
    }
    if (const auto expires = header(headers, "expires"))
        return parseHttpDate(*expires);
    return {};
}

} // namespace

ResponseCache::ResponseCache(const QString &directory, QObject *parent)
    : QNetworkDiskCache(parent), nowMs_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    setCacheDirectory(directory);
    liveCaches().append(this);
}

ResponseCache::~ResponseCache()
{
    // The pointer to this cache is not null yet, as QObject's destructor runs later, hence the
    // explicit comparison.
    liveCaches().removeIf(
        [this](const QPointer<ResponseCache> &c) { return c.isNull() || c == this; });
}

QString ResponseCache::directoryUnder(const QString &appDir)
{
    if (appDir.isEmpty())
        return {};
    return QDir(appDir).filePath(QStringLiteral("http_cache"));
}

QNetworkCacheMetaData ResponseCache::stamped(QNetworkCacheMetaData metaData) const
{
    auto headers = metaData.rawHeaders();
    headers.removeIf(
        [](const auto &pair) { return pair.first.compare(kStoredAt, Qt::CaseInsensitive) == 0; });
    headers.append({kStoredAt, QByteArray::number(nowMs_())});
    metaData.setRawHeaders(headers);
    return metaData;
}

// Every write of an entry goes through here, updateMetaData's rewrite too:
// storing and revalidating stamp it, refreshHeaders does not.
QIODevice *ResponseCache::prepare(const QNetworkCacheMetaData &metaData)
{
    return QNetworkDiskCache::prepare(keepStamp_ ? metaData : stamped(metaData));
}

std::optional<QByteArray> ResponseCache::storedBody(const QUrl &url)
{
    const QNetworkCacheMetaData meta = metaData(url);
    if (!meta.isValid())
        return std::nullopt;
    if (const auto storedAt = header(meta.rawHeaders(), kStoredAt)) {
        // In milliseconds, the limit is 2,592,000,000; an entry of exactly that age is still
        // served. An unreadable stamp parses as 0, which dates the entry to 1970.
        const auto age = std::chrono::milliseconds(nowMs_() - storedAt->toLongLong());
        if (age > kMaxStale) {
            remove(url);
            return std::nullopt;
        }
    }
    // The caller owns the device that data() returns.
    std::unique_ptr<QIODevice> device(data(url));
    if (!device)
        return std::nullopt;
    return device->readAll();
}

void ResponseCache::refreshHeaders(const QUrl &url,
                                   const QList<QNetworkReply::RawHeaderPair> &headers)
{
    QNetworkCacheMetaData meta = metaData(url);
    if (!meta.isValid())
        return;
    auto merged = meta.rawHeaders();
    bool changed = false;
    for (const QByteArray &name : kCacheHeaders) {
        const auto fresh = header(headers, name);
        if (!fresh)
            continue;
        merged.removeIf(
            [&](const auto &pair) { return pair.first.compare(name, Qt::CaseInsensitive) == 0; });
        merged.append({name, *fresh});
        changed = true;
    }
    if (!changed)
        return;
    meta.setRawHeaders(merged);
    // Computed from the merged headers: a fresh "max-age=600" without a Date counts from the
    // stored Date.
    meta.setExpirationDate(expiryOf(merged));
    if (const auto modified = header(merged, "last-modified"))
        meta.setLastModified(parseHttpDate(*modified));
    // A failed answer refreshes the directives, not the age of the content.
    keepStamp_ = true;
    // Calls prepare before returning, so the flag covers just this rewrite and must be reset for
    // later stores to be stamped.
    updateMetaData(meta);
    keepStamp_ = false;
}

void ResponseCache::clearDirectory(const QString &directory)
{
    if (directory.isEmpty())
        return;
    const QString wanted = QDir(directory).absolutePath();
    bool cleared = false;
    // A copy: a client whose request is cut short may go away meanwhile.
    const QList<QPointer<ResponseCache>> caches = liveCaches();
    for (const auto &cache : caches) {
        // A slot on an earlier cache's cleared() may have deleted this one, which leaves the
        // pointer null. absolutePath drops a trailing slash, so both spellings match.
        if (cache && QDir(cache->cacheDirectory()).absolutePath() == wanted) {
            cache->clear();
            emit cache->cleared();
            cleared = true;
        }
    }
    // With no live cache there, a temporary one does the clearing. Existence is checked first
    // because setting a cache directory creates it.
    if (!cleared && QDir(wanted).exists()) {
        ResponseCache offline(wanted);
        offline.clear();
    }
}

} // namespace orvo
