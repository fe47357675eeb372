#pragma once

#include <QString>
#include <QStringList>

#include <mpv/client.h>

#include <memory>

namespace orvo {

// The libmpv client functions the audio engine calls, resolved at run time.
// libmpv pulls in a few hundred shared libraries; linking it would load them
// all before the window could show, whether or not anything is ever played.
struct MpvLibrary {
    decltype(&mpv_create) create = nullptr;
    decltype(&mpv_initialize) initialize = nullptr;
    decltype(&mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&mpv_set_option_string) setOptionString = nullptr;
    decltype(&mpv_request_log_messages) requestLogMessages = nullptr;
    decltype(&mpv_observe_property) observeProperty = nullptr;
    decltype(&mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    decltype(&mpv_wait_event) waitEvent = nullptr;
    decltype(&mpv_error_string) errorString = nullptr;
    decltype(&mpv_command_async) commandAsync = nullptr;
    decltype(&mpv_set_property_async) setPropertyAsync = nullptr;

    // The file names libmpv has on this platform, in the order they are tried.
    static QStringList defaultFileNames();

    // Loads the first of fileNames that loads and resolves every function.
    // Blocks for as long as the dynamic loader works: call it off the UI
    // thread. Throws AudioEngineError naming what failed. The library stays
    // loaded for the rest of the process.
    static std::shared_ptr<const MpvLibrary> load(const QStringList &fileNames);
    // load() of the default file names.
    static std::shared_ptr<const MpvLibrary> loadDefault();
};

} // namespace orvo
