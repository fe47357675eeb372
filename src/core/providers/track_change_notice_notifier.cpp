/*
 * Loads the track notice switch from the preferences, off when nothing is stored, and saves
 * changes to it.
 */
#include "core/providers/track_change_notice_notifier.h"

#include "core/providers/app_providers.h"
#include "core/providers/preference_writes.h"

namespace orvo {

TrackChangeNoticeNotifier::TrackChangeNoticeNotifier(graph::Ref ref)
    : StateNotifier(false), ref_(std::move(ref))
{
    setState(ref_.read(sharedPreferencesProvider)->value(kKey, false).toBool());
}

QCoro::Task<> TrackChangeNoticeNotifier::setEnabled(bool enabled)
{
    writePreference(*ref_.read(sharedPreferencesProvider), kKey, enabled);
    // Follows the write, so an exception there leaves watchers with the old value.
    setState(enabled);
    co_return;
}

} // namespace orvo
