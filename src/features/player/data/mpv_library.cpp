/*
 * Opens libmpv at run time and fills a table of function pointers from it. The platform's file
 * names are tried in order, and the first library that supplies every function wins. A candidate
 * that falls short only adds to a list of failures, which becomes the exception's text when none
 * succeeds.
 */
#include "features/player/data/mpv_library.h"

#include "features/player/data/audio_engine.h"

#include <QLibrary>

namespace orvo {

QStringList MpvLibrary::defaultFileNames()
{
    // The client API's major version 2, the one the headers describe.
#if defined(Q_OS_WIN)
    return {QStringLiteral("libmpv-2.dll"), QStringLiteral("mpv-2.dll")};
#elif defined(Q_OS_DARWIN)
    return {QStringLiteral("libmpv.2.dylib")};
#else
    return {QStringLiteral("libmpv.so.2")};
#endif
}

std::shared_ptr<const MpvLibrary> MpvLibrary::loadDefault()
{
    return load(defaultFileNames());
}

std::shared_ptr<const MpvLibrary> MpvLibrary::load(const QStringList &fileNames)
{
    QStringList failures;
    for (const QString &fileName : fileNames) {
        // Dropping the QLibrary does not unload the library.
        QLibrary library(fileName);
        if (!library.load()) {
            failures << library.errorString();
            continue;
        }
        // A fresh table for each candidate, so pointers from an incomplete library never mix with
        // those of the next.
        auto functions = std::make_shared<MpvLibrary>();
        bool complete = true;
        // The cast takes its type from the field passed in; nothing checks that the name matches
        // that field, so keep each pair below in step.
        const auto resolve = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                library.resolve(name));
            // A missing function does not end the lookups: a library lacking two gets both named
            // in the error.
            if (!function) {
                failures << QStringLiteral("%1 has no %2").arg(fileName, QString::fromUtf8(name));
                complete = false;
            }
        };
        resolve(functions->create, "mpv_create");
        resolve(functions->initialize, "mpv_initialize");
        resolve(functions->terminateDestroy, "mpv_terminate_destroy");
        resolve(functions->setOptionString, "mpv_set_option_string");
        resolve(functions->requestLogMessages, "mpv_request_log_messages");
        resolve(functions->observeProperty, "mpv_observe_property");
        resolve(functions->setWakeupCallback, "mpv_set_wakeup_callback");
        resolve(functions->waitEvent, "mpv_wait_event");
        resolve(functions->errorString, "mpv_error_string");
        resolve(functions->commandAsync, "mpv_command_async");
        resolve(functions->setPropertyAsync, "mpv_set_property_async");
        if (complete)
            return functions;
    }
    // Also reached when fileNames is empty; the message then ends after the colon.
    throw AudioEngineError(
        ("libmpv could not be loaded: " + failures.join(QStringLiteral("; "))).toStdString());
}

} // namespace orvo
