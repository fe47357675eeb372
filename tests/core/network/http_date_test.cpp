/*
 * Checks that HTTP dates are read as UTC whatever the machine's time zone, both by the parser
 * itself and through a cache entry whose headers are refreshed. Both tests repeat their work for a
 * list of zones, with a guard that switches TZ for one pass and restores it at the end. Results
 * are compared as milliseconds since the epoch, so the zone a QDateTime carries plays no part.
 */
#include "core/network/http_date.h"
#include "core/network/response_cache.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

using orvo::parseHttpDate;
using orvo::ResponseCache;

namespace {

// Runs the machine in another time zone for the life of the guard.
class TimeZoneGuard {
public:
    // The old value is saved in the initialiser list, before the body overwrites it.
    explicit TimeZoneGuard(const char *zone)
        : previous_(qgetenv("TZ")), hadOne_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library reread TZ; without it, local time conversions could go on using the
        // previous zone.
        tzset();
    }
    ~TimeZoneGuard()
    {
        // An unset TZ means the system's own zone, which an empty value does not, so a variable
        // that was absent is removed again.
        if (hadOne_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray previous_;
    bool hadOne_;
};

// One zone lies behind UTC and one ahead, so a date wrongly taken as local time shifts in either
// direction. In Toronto, 08:49:37 in November would become 13:49:37 UTC.
const char *const kZones[] = {"UTC", "America/Toronto", "Europe/Paris"};

QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

} // namespace

TEST(HttpDate, ParsedAsUtcInEveryTimeZone)
{
    // The first three rows are one instant in the three date forms HTTP allows. An invalid
    // QDateTime marks input that must be refused, such as 31 February.
    const struct {
        const char *value;
        QDateTime expected;
    } cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", utc("1994-11-06T08:49:37Z")},
        {"Sunday, 06-Nov-94 08:49:37 GMT", utc("1994-11-06T08:49:37Z")},
        {"Sun Nov  6 08:49:37 1994", utc("1994-11-06T08:49:37Z")},
        // Summer time in both zones.
        {"  Wed, 15 Jul 2026 23:30:00 GMT ", utc("2026-07-15T23:30:00Z")},
        {"Thu, 01 Jan 2004 00:00:00 GMT", utc("2004-01-01T00:00:00Z")},
        {"Wed, 31 Feb 2026 10:00:00 GMT", QDateTime()},
        {"yesterday", QDateTime()},
        {"", QDateTime()},
    };
    for (const char *zone : kZones) {
        const TimeZoneGuard guard(zone);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(zone) + ": " + c.value);
            const QDateTime parsed = parseHttpDate(c.value);
            EXPECT_EQ(parsed.isValid(), c.expected.isValid());
            if (c.expected.isValid()) {
                EXPECT_EQ(parsed.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch());
            }
        }
    }
}

// A failed answer's headers refresh a stored entry: its expiry and its
// Last-Modified (what If-Modified-Since is built from) are the header's
// instants, not hours off by the machine's zone.
TEST(HttpDate, RefreshedCacheEntriesKeepTheHeaderInstants)
{
    const QUrl url("http://backend/api/history");
    for (const char *zone : kZones) {
        SCOPED_TRACE(zone);
        const TimeZoneGuard guard(zone);
        // A new directory for each zone keeps an entry of the previous pass from satisfying the
        // checks.
        QTemporaryDir dir;
        ResponseCache cache(ResponseCache::directoryUnder(dir.path()));
        QNetworkCacheMetaData meta;
        meta.setUrl(url);
        meta.setSaveToDisk(true);
        QIODevice *device = cache.prepare(meta);
        ASSERT_NE(device, nullptr);
        device->write("[1]");
        cache.insert(device);

        // The expiry is Date plus max-age: 12:00:00 and 60 seconds give 12:01:00.
        cache.refreshHeaders(url, {{"Date", "Wed, 15 Jul 2026 12:00:00 GMT"},
                                   {"Cache-Control", "max-age=60"},
                                   {"Last-Modified", "Tue, 14 Jul 2026 08:00:00 GMT"}});
        EXPECT_EQ(cache.metaData(url).expirationDate().toMSecsSinceEpoch(),
                  utc("2026-07-15T12:01:00Z").toMSecsSinceEpoch());
        EXPECT_EQ(cache.metaData(url).lastModified().toMSecsSinceEpoch(),
                  utc("2026-07-14T08:00:00Z").toMSecsSinceEpoch());

        // This Cache-Control has no max-age, so the expiry comes from Expires.
        cache.refreshHeaders(
            url, {{"Cache-Control", "no-transform"}, {"Expires", "Thu, 16 Jul 2026 00:00:00 GMT"}});
        EXPECT_EQ(cache.metaData(url).expirationDate().toMSecsSinceEpoch(),
                  utc("2026-07-16T00:00:00Z").toMSecsSinceEpoch());
    }
}
