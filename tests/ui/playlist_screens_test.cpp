#include "ui/ui_harness.h"

#include "features/playlists/providers/playlist_providers.h"

using namespace orvo;
using namespace orvo::testing;

namespace {

Playlist playlist(const QString &id, const QString &name, int trackCount)
{
    Playlist p;
    p.id = id;
    p.name = name;
    p.trackCount = trackCount;
    return p;
}

UiOptions onLibrary(QList<Playlist> playlists, QStringList languages = {"en-US"})
{
    UiOptions options;
    options.initialLocation = "/library";
    options.signedIn = true;
    options.systemLanguages = std::move(languages);
    options.overrides.push_back(graph::overrideWith(
        allPlaylistsProvider, [playlists](graph::Ref &) -> QCoro::Task<QList<Playlist>> {
            co_return playlists;
        }));
    return options;
}

TEST(PlaylistLibraryScreen, TheLikedPlaylistIsNamedInTheListenersLanguage)
{
    const QList<Playlist> playlists{playlist("1", likedPlaylistName, 12),
                                    playlist("2", "Road trip", 1), playlist("3", "New", 0)};
    const struct {
        const char *language;
        const char *liked;
        QStringList counts;
    } cases[] = {
        {"en-US", "Liked Tracks", {"12 tracks", "1 track", "No tracks"}},
        {"fr-FR", "Titres likés", {"12 pistes", "1 piste", "Aucune piste"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        UiHarness ui(onLibrary(playlists, {QString::fromLatin1(c.language)}));
        ASSERT_TRUE(ui.waitForText(QString::fromUtf8(c.liked)));
        EXPECT_TRUE(ui.showsText("Road trip"));
        for (const QString &count : c.counts)
            EXPECT_TRUE(ui.showsText(count)) << count.toStdString();
    }
}

TEST(PlaylistLibraryScreen, NoPlaylistsOffersToCreateOne)
{
    UiHarness ui(onLibrary({}));
    ASSERT_NE(ui.waitFor("libraryCreateButton"), nullptr);
    EXPECT_TRUE(ui.showsText("No results found"));
}

} // namespace
