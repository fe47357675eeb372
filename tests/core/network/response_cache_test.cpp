/*
 * Fills a ResponseCache on a temporary directory through the prepare, write and insert steps of
 * Qt's cache interface, then asks for the stored body. The age tests replace the clock with a
 * lambda over a local variable, so an entry grows older by adding to that variable. The others
 * cover the directory's path and clearing it under a live cache.
 */
#include "core/network/response_cache.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using orvo::ResponseCache;

namespace {

const QUrl kUrl("http://backend/api/history?limit=5");

// ASSERT_NE returns from this helper only: after a failed prepare() the calling test goes on with
// nothing stored.
void store(ResponseCache &cache, const QUrl &url, const QByteArray &body)
{
    QNetworkCacheMetaData meta;
    meta.setUrl(url);
    meta.setSaveToDisk(true);
    QIODevice *device = cache.prepare(meta);
    ASSERT_NE(device, nullptr);
    device->write(body);
    cache.insert(device);
}

} // namespace

TEST(ResponseCache, ServesEntriesUpToThirtyDaysOld)
{
    QTemporaryDir dir;
    ResponseCache cache(ResponseCache::directoryUnder(dir.path()));
    qint64 now = 1'700'000'000'000;
    // Captured by reference, so later additions to now reach the cache without setting the clock
    // again.
    cache.setClock([&] { return now; });
    store(cache, kUrl, "[1]");

    const qint64 day = 24 * 3600 * 1000LL;
    now += 29 * day;
    EXPECT_EQ(cache.storedBody(kUrl), QByteArray("[1]"));
    // 29 + 2 = 31 days since the entry was stored, past the thirty.
    now += 2 * day;
    EXPECT_FALSE(cache.storedBody(kUrl).has_value());
    EXPECT_FALSE(cache.metaData(kUrl).isValid()); // dropped, not kept for ever
}

// A revalidation (Qt updates the stored headers) makes the content new again;
// the headers of a failed answer change its directives, not its age.
TEST(ResponseCache, OnlyARevalidationRenewsTheAgeOfAnEntry)
{
    const qint64 day = 24 * 3600 * 1000LL;
    const struct {
        const char *name;
        std::function<void(ResponseCache &)> onDay29;
        bool servedOnDay31;
    } cases[] = {
        {"revalidated", [](ResponseCache &c) { c.updateMetaData(c.metaData(kUrl)); }, true},
        {"failed answer's headers",
         [](ResponseCache &c) { c.refreshHeaders(kUrl, {{"Cache-Control", "max-age=600"}}); },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ResponseCache cache(ResponseCache::directoryUnder(dir.path()));
        qint64 now = 1'700'000'000'000;
        cache.setClock([&] { return now; });
        store(cache, kUrl, "[1]");
        now += 29 * day;
        c.onDay29(cache);
        // 31 days after storing but 2 after the day-29 step, so the body is served only if that
        // step renewed the age.
        now += 2 * day;
        EXPECT_EQ(cache.storedBody(kUrl).has_value(), c.servedOnDay31);
    }
}

TEST(ResponseCache, DirectoryUnderTheApplicationDirectory)
{
    EXPECT_EQ(ResponseCache::directoryUnder(""), "");
    EXPECT_EQ(ResponseCache::directoryUnder("/data/orvo"), "/data/orvo/http_cache");
}

TEST(ResponseCache, ClearingTheDirectoryEmptiesLiveCachesToo)
{
    QTemporaryDir dir;
    const QString path = ResponseCache::directoryUnder(dir.path());
    ResponseCache live(path);
    store(live, kUrl, "[1]");
    ASSERT_TRUE(live.storedBody(kUrl).has_value()); // also primes its in-memory copy

    ResponseCache::clearDirectory(path);
    EXPECT_FALSE(live.storedBody(kUrl).has_value());
    // A new cache on the same path has no in-memory copy to answer from, so this looks at the
    // directory itself.
    EXPECT_FALSE(ResponseCache(path).storedBody(kUrl).has_value());
}
