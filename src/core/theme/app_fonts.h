#pragma once

#include <QString>

namespace orvo {

// The typeface of the interface. Inter is embedded at build time when the
// build machine has it; without it the system sans-serif is used.
class AppFonts {
public:
    // Starts registering the embedded Inter files on a worker thread (the
    // font database is thread-safe): reading them takes a few milliseconds
    // of the start-up, which the steps before the interface can hide.
    static void startLoading();
    // Registers the embedded Inter files (once), or waits for startLoading()
    // to have, and makes the family the application's default font. Returns
    // the family in use.
    static QString load();
    // The family in use; load() must have run for it to be Inter.
    static QString family();
};

} // namespace orvo
