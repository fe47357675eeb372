/*
 * Creates playlists from the form, from a pasted link or from a Spotify playlist, and connects the
 * Spotify account. Each public entry point checks its input and the busy flag, then starts a
 * coroutine that sets the flag before its first await, so a second request is turned away. The
 * imports fetch their tracks first, then create the playlist, fill it and open it. After an await
 * the coroutines use the graph and their own copies, and touch the view model only while the page
 * is still shown.
 */
#include "features/playlists/presentation/playlist_create_view_model.h"

#include "core/network/deezer_client_provider.h"
#include "core/network/qobuz_client_provider.h"
#include "core/network/transport_error.h"
#include "core/router/app_router_provider.h"
#include "core/router/locations.h"
#include "core/router/shown_page.h"
#include "core/utils/log_categories.h"
#include "core/utils/snack_bar_helper.h"
#include "features/playlists/playlists_providers.h"
#include "features/spotify/spotify_providers.h"
#include "l10n/app_localizations_provider.h"

#include <QDebug>

namespace orvo {

namespace {

const QString kImportingText =
    QStringLiteral("Importing playlist... (this will take a few seconds)");

// The text form of a failure: a transport error names itself, anything
// else raised with a plain message reads "Exception: " and the message.
QString errorText(const std::exception &error)
{
    if (dynamic_cast<const TransportError *>(&error))
        return QString::fromUtf8(error.what());
    return QStringLiteral("Exception: ") + QString::fromUtf8(error.what());
}

QString fetchedText(int kept, int listed)
{
    // For example "42 of 45 tracks fetched". Both values are numbers, so the second arg() cannot
    // hit a placeholder brought in by the first.
    return QStringLiteral("%1 of %2 tracks fetched").arg(kept).arg(listed);
}

} // namespace

PlaylistCreateViewModel::PlaylistCreateViewModel(QObject *parent) : GraphViewModel(parent)
{
    watchSpotify();
}

PlaylistCreateViewModel::PlaylistCreateViewModel(graph::ProviderContainer &container,
                                                 QObject *parent)
    : GraphViewModel(container, parent)
{
    watchSpotify();
}

PlaylistCreateViewModel::~PlaylistCreateViewModel()
{
    // Set only while a connection attempt is under way; otherwise there is nothing to cancel.
    if (connecting_)
        connecting_->cancelConnect();
}

void PlaylistCreateViewModel::watchSpotify()
{
    watch(spotifyConnectedProvider, [this](const graph::AsyncValue<bool> &connected) {
        const PageState state = pageStateOf(connected);
        // The value is read only in the ready state; loading and failure both count as not
        // connected, and spotifyState tells them apart.
        const bool yes = state.status == PageState::Ready && *connected.value();
        if (state == spotifyState_ && yes == spotifyConnected_)
            return;
        spotifyState_ = state;
        spotifyConnected_ = yes;
        emit spotifyChanged();
    });
    watch(spotifyPlaylistsProvider,
          [this](const graph::AsyncValue<QList<SpotifyPlaylistSummary>> &playlists) {
              playlistsState_ = pageStateOf(playlists);
              // The error is held as an exception pointer, so it has to be rethrown to get at its
              // message. The text replaces the one pageStateOf chose, so that failures read the
              // same across this page.
              if (playlists.hasError()) {
                  try {
                      std::rethrow_exception(playlists.error());
                  } catch (const std::exception &error) {
                      playlistsState_.errorText = errorText(error);
                  }
              }
              spotifyPlaylists_.clear();
              if (playlistsState_.status == PageState::Ready)
                  for (const SpotifyPlaylistSummary &summary : *playlists.value())
                      spotifyPlaylists_.append(
                          QVariantMap{{"id", summary.id},
                                      {"name", summary.name},
                                      {"image", summary.image.value_or(QString())}});
              // Sent last, when state and rows agree, because QML reads both on this one signal.
              emit spotifyChanged();
          });
}

void PlaylistCreateViewModel::setBusy(bool busy, const QString &progress)
{
    // A call that changes only the text still signals, which is how an import moves from the
    // general message to its track count. Leaving out the text clears it.
    if (busy == busy_ && progress == progressText_)
        return;
    busy_ = busy;
    progressText_ = progress;
    emit busyChanged();
}

void PlaylistCreateViewModel::openCreated(graph::ProviderContainer &graph, const ShownPage &page,
                                          const Playlist &playlist)
{
    // The list learns of the new playlist even when the page was left.
    graph.invalidate(allPlaylistsProvider);
    // This method is static and gets the graph passed in because the view model may no longer
    // exist here.
    if (!page.stillShown())
        return;
    // A shell page pushed from this whole-window page takes its place.
    graph.read(appRouterProvider)->push(locations::playlist(playlist.id));
}

void PlaylistCreateViewModel::showFailure(const QString &failure)
{
    // Uses the view model itself, so callers have to check stillShown() first.
    const auto texts = container().read(appLocalizationsProvider);
    SnackBarHelper::showSnackBar(texts->text(AppLocalizations::Key::somethingWentWrong) +
                                 QStringLiteral(": ") + failure);
    setBusy(false);
}

void PlaylistCreateViewModel::save(const QString &name, const QString &description, bool isPublic)
{
    if (busy_)
        return;
    const QString error =
        name.trimmed().isEmpty() ? QStringLiteral("Please enter a name") : QString();
    // The message is worked out anew on each attempt: a name of blanks sets it, the next valid
    // name clears it, and a repeat of the same outcome sends no signal.
    if (error != nameError_) {
        nameError_ = error;
        emit nameErrorChanged();
    }
    if (!error.isEmpty())
        return;
    _savePlaylist(name, description, isPublic);
}

QCoro::Task<> PlaylistCreateViewModel::_savePlaylist(QString name, QString description,
                                                     bool isPublic)
{
    setBusy(true, kImportingText);
    // The page may be gone after any await: the graph is reached through
    // this reference, never through the view model.
    graph::ProviderContainer &graph = container();
    // Made before the first await, while the page is certain to exist; later code asks it instead
    // of touching the view model.
    const ShownPage page(this, graph);
    // A description of blanks is sent as none at all, not as an empty text.
    const QString trimmed = description.trimmed();
    QString failure;
    try {
        const Playlist created =
            co_await graph.read(playlistRepositoryProvider)
                ->createPlaylist(name.trimmed(),
                                 trimmed.isEmpty() ? std::nullopt : std::optional(trimmed),
                                 isPublic);
        openCreated(graph, page, created);
        // The busy flag stays set on success, so the form accepts no second save while the new
        // page takes over.
        co_return;
    } catch (const std::exception &error) {
        failure = errorText(error);
    }
    if (page.stillShown())
        showFailure(failure);
}

void PlaylistCreateViewModel::importFromUrl(const QString &link)
{
    const QString trimmed = link.trimmed();
    // An empty link is ignored without a message.
    if (busy_ || trimmed.isEmpty())
        return;
    _importFromUrl(trimmed);
}

QCoro::Task<> PlaylistCreateViewModel::_importFromUrl(QString link)
{
    setBusy(true, kImportingText);
    graph::ProviderContainer &graph = container();
    const ShownPage page(this, graph);
    try {
        PlaylistLinkImporter importer(graph.read(deezerClientProvider),
                                      graph.read(qobuzClientProvider),
                                      &PlaylistLinkImporter::resolveOverHttp);
        const auto repository = graph.read(playlistRepositoryProvider);
        // The whole fetch comes before the creation, so a link that cannot be read leaves no empty
        // playlist behind.
        const FetchedPlaylist fetched = co_await importer.fetch(link);
        if (page.stillShown())
            setBusy(true, fetchedText(int(fetched.tracks.size()), fetched.listed));
        // Imported playlists start without a description and not public.
        const Playlist created =
            co_await repository->createPlaylist(fetched.name, std::nullopt, false);
        // The tracks need the id the backend just gave. They are added before the page opens, so
        // it finds them in place.
        co_await repository->addTracksToPlaylist(created.id, fetched.tracks);
        openCreated(graph, page, created);
    } catch (const std::exception &error) {
        // Logged even when the page is gone and the message below is not shown.
        qCInfo(importsLog).noquote() << QStringLiteral("[PlaylistImport] Link import failed: ") +
                                            QString::fromUtf8(error.what());
        if (page.stillShown())
            SnackBarHelper::showSnackBar(QStringLiteral("Error: ") + errorText(error));
    }
    // Success and failure both arrive here. The page is checked again because openCreated may just
    // have replaced it.
    if (page.stillShown())
        setBusy(false);
}

void PlaylistCreateViewModel::connectSpotify()
{
    if (busy_)
        return;
    _connectSpotify();
}

QCoro::Task<> PlaylistCreateViewModel::_connectSpotify()
{
    setBusy(true, kImportingText);
    graph::ProviderContainer &graph = container();
    const ShownPage page(this, graph);
    const auto service = graph.read(spotifyServiceProvider);
    // Lets the destructor cancel the attempt if the page is left during the await; the local
    // pointer keeps the service alive for this coroutine.
    connecting_ = service;
    try {
        co_await service->connect();
        // Makes the connection state be asked for again, which reaches this page through the watch
        // set up in watchSpotify. It happens even if the page was left.
        graph.invalidate(spotifyConnectedProvider);
    } catch (const std::exception &error) {
        if (page.stillShown())
            SnackBarHelper::showSnackBar(QStringLiteral("Spotify Connection Failed: ") +
                                         errorText(error));
    }
    // Past this point members are written, so a page that is gone has to end here.
    if (!page.stillShown())
        co_return;
    connecting_.reset();
    setBusy(false);
}

void PlaylistCreateViewModel::importSpotifyPlaylist(const QString &playlistId)
{
    // Goes through the same check as a pasted address, so the prefix has to contain the domain and
    // path that importSpotify looks for.
    importSpotify(playlist_links::spotifyPlaylistPrefix + playlistId);
}

void PlaylistCreateViewModel::importSpotify(const QString &address)
{
    if (busy_)
        return;
    const QString trimmed = address.trimmed();
    // The text may hold more around the domain and path, such as a scheme in front or a query
    // behind the id.
    if (trimmed.isEmpty() ||
        !trimmed.contains(playlist_links::spotifyWebDomain + QStringLiteral("/playlist/"))) {
        SnackBarHelper::showSnackBar(QStringLiteral("Please enter a valid Spotify playlist URL"));
        return;
    }
    runSpotifyImport(trimmed);
}

QCoro::Task<> PlaylistCreateViewModel::runSpotifyImport(QString address)
{
    setBusy(true, kImportingText);
    graph::ProviderContainer &graph = container();
    const ShownPage page(this, graph);
    QString failure;
    try {
        const auto repository = graph.read(playlistRepositoryProvider);
        const SpotifyPlaylistData data =
            co_await graph.read(spotifyServiceProvider)->getPlaylistData(address);
        // The service reports what it left out, and adding that back gives the length of the
        // source list: 40 tracks kept, 3 without ISRC and 2 duplicates make "40 of 45 tracks
        // fetched".
        const int listed =
            int(data.tracks.size()) + data.skippedWithoutIsrc + data.duplicatesDropped;
        if (page.stillShown())
            setBusy(true, fetchedText(int(data.tracks.size()), listed));
        const Playlist created =
            co_await repository->createPlaylist(data.name, std::nullopt, false);
        co_await repository->addTracksToPlaylist(created.id, data.tracks);
        // Shown before openCreated, after which this page may no longer count as shown. Dropped
        // duplicates get no message of their own; they appear only in the count above.
        if (data.skippedWithoutIsrc > 0 && page.stillShown())
            SnackBarHelper::showSnackBar(
                QStringLiteral("Entries without ISRC skipped: %1").arg(data.skippedWithoutIsrc));
        openCreated(graph, page, created);
        co_return;
    } catch (const std::exception &error) {
        failure = errorText(error);
    }
    if (page.stillShown())
        showFailure(failure);
}

void PlaylistCreateViewModel::refreshSpotifyPlaylists()
{
    // Ignored during any running operation, so the list is not reloaded under an import.
    if (!busy_)
        container().invalidate(spotifyPlaylistsProvider);
}

} // namespace orvo
