/*
 * Turns the current track into lyrics, and the playback position into the index of the line being
 * sung. A track change passes through distinctTrackProvider to lyricsProvider, which asks the
 * LRCLIB service for that artist and title. activeLyricLineIndexProvider combines the result with
 * positionProvider, so a new position recomputes the index without another lookup.
 */
#include "features/lyrics/lyrics_providers.h"

#include "core/utils/app_config.h"
#include "features/lyrics/domain/active_lyric_line.h"
#include "features/player/player_providers.h"

namespace orvo {

namespace {

// The current track, published only when it differs from the previous one:
// the current item is announced again on queue changes, and each
// announcement would otherwise fetch the same lyrics again.
class DistinctTrackNotifier : public graph::StateNotifier<std::optional<Track>> {
public:
    using StateNotifier::StateNotifier;

    void follow(const std::optional<Track> &track)
    {
        if (track != state())
            setState(track);
    }
};

const graph::StateNotifierProvider<DistinctTrackNotifier> distinctTrackProvider(
    [](graph::Ref &ref) {
        auto notifier = std::make_shared<DistinctTrackNotifier>(ref.read(currentTrackProvider));
        // The listener holds the notifier weakly, so the subscription does not keep it alive and a
        // late announcement is ignored.
        ref.listen(currentTrackProvider, [weak = std::weak_ptr<DistinctTrackNotifier>(notifier)](
                                             const std::optional<Track> &track) {
            if (const auto alive = weak.lock())
                alive->follow(track);
        });
        return notifier;
    },
    {.name = "distinctTrackProvider"});

} // namespace

const graph::Provider<std::shared_ptr<LrcLibService>> lrcLibServiceProvider(
    [](graph::Ref &) {
        return std::make_shared<LrcLibService>(AppConfig::lrclibOrigin(), AppConfig::webOrigin(),
                                               LrcLibService::Timeouts{});
    },
    {.name = "lrcLibServiceProvider"});

const graph::FutureProvider<LyricsModel> lyricsProvider(
    [](graph::Ref ref) -> QCoro::Task<LyricsModel> {
        // Copied into the coroutine, so the artist and title stay valid while the lookup is
        // suspended.
        const std::optional<Track> track = ref.watch(distinctTrackProvider);
        if (!track)
            co_return LyricsModel::notFound();
        const auto service = ref.read(lrcLibServiceProvider);
        co_return co_await service->getLyrics(track->artistName, track->title);
    },
    {.name = "lyricsProvider"});

const graph::Provider<int> activeLyricLineIndexProvider(
    [](graph::Ref &ref) {
        const graph::AsyncValue<LyricsModel> lyrics = ref.watch(lyricsProvider);
        const graph::AsyncValue<std::chrono::microseconds> position = ref.watch(positionProvider);
        // Loading, failed, missing and plain lyrics all give -1, since only synced lyrics carry
        // line times.
        if (!lyrics.hasValue() || lyrics.value()->status != LyricsStatus::synced)
            return -1;
        // Without a position yet, the start of the track is assumed; otherwise the cast truncates,
        // so 1,999,999 µs becomes 1999 ms.
        const auto now =
            position.value()
                ? std::chrono::duration_cast<std::chrono::milliseconds>(*position.value())
                : std::chrono::milliseconds(0);
        return activeLyricLineIndex(lyrics.value()->syncedLyrics, now);
    },
    {.name = "activeLyricLineIndexProvider"});

} // namespace orvo
