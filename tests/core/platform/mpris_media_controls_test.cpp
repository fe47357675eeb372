/*
 * Pins down two conversions of the MPRIS controls: repeat modes to and from loop status words, and
 * track ids to D-Bus object paths. They are static functions, so no bus is needed.
 */
#include "core/platform/mpris_media_controls.h"

#include <QDBusObjectPath>

#include <gtest/gtest.h>

using namespace orvo;

namespace {

TEST(MprisMediaControls, LoopStatusAndRepeatModeMapBothWays)
{
    const struct {
        RepeatMode mode;
        const char *status;
    } cases[] = {
        {RepeatMode::off, "None"},
        {RepeatMode::all, "Playlist"},
        {RepeatMode::one, "Track"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MprisMediaControls::loopStatus(c.mode), QLatin1String(c.status));
        EXPECT_EQ(MprisMediaControls::repeatModeFromLoopStatus(QLatin1String(c.status)), c.mode);
    }
    // Only MPRIS's own words: anything else changes nothing.
    for (const char *unknown : {"none", "All", "", "Playlist "})
        EXPECT_EQ(MprisMediaControls::repeatModeFromLoopStatus(QLatin1String(unknown)),
                  std::nullopt)
            << unknown;
}

TEST(MprisMediaControls, TrackIdsBecomeValidDistinctObjectPaths)
{
    // Path elements may hold only ASCII letters, digits and underscores, so spaces, slashes,
    // hyphens and accents have to be escaped. The first two ids would end up the same if the
    // underscore were written as a bare 5f.
    const QStringList ids = {QStringLiteral("deezer_302127"), QStringLiteral("deezer5f302127"),
                             QStringLiteral("a b/é-ü"), QStringLiteral("12345"),
                             QStringLiteral("_")};
    QStringList paths;
    for (const QString &id : ids) {
        const QString path = MprisMediaControls::trackObjectPath(id);
        // An invalid path is refused (left empty) by QtDBus.
        EXPECT_EQ(QDBusObjectPath(path).path(), path) << qPrintable(id);
        // MPRIS reserves paths under /org/mpris, so no real track may have one.
        EXPECT_FALSE(path.startsWith(QLatin1String("/org/mpris"))) << qPrintable(id);
        EXPECT_FALSE(paths.contains(path)) << qPrintable(id);
        paths.append(path);
    }
    // The underscore is the escape sign and must be escaped itself: its code is 5f in hexadecimal,
    // so it becomes _5f.
    EXPECT_EQ(MprisMediaControls::trackObjectPath(QStringLiteral("deezer_302127")),
              QStringLiteral("/app/orvo/track/deezer_5f302127"));
    // An empty id means no track, for which MPRIS has this fixed path.
    EXPECT_EQ(MprisMediaControls::trackObjectPath(QString()),
              QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
}

} // namespace
