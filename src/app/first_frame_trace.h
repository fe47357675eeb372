#pragma once

#include <QByteArray>
#include <QQuickWindow>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#if defined(Q_OS_LINUX)
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#endif

// Opt-in start-up trace, header-only so that the start-up benchmark's bare
// window measures itself exactly as the program does. With ORVO_TRACE_STARTUP
// set, one line is written to stderr when a window's first frame has been
// swapped: the time since the process started. The program adds one for
// its first frame that shows a page (the window is bare until the sign-in
// state is known). A launcher may give its steady-clock time
// (CLOCK_MONOTONIC, nanoseconds) just before it started the process in
// ORVO_TRACE_LAUNCHED_NS, which is exact; otherwise the process start time
// the system keeps is used (Linux, 10 ms steps).
namespace orvo::firstframetrace {

inline constexpr char variable[] = "ORVO_TRACE_STARTUP";
inline constexpr char launchedVariable[] = "ORVO_TRACE_LAUNCHED_NS";

// Nanoseconds since the process started; empty when it cannot be told.
inline std::optional<double> sinceProcessStart()
{
    const auto now = std::chrono::duration<double, std::nano>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
    bool numeric = false;
    const qint64 launched = qgetenv(launchedVariable).toLongLong(&numeric);
    if (numeric && launched > 0)
        return now - static_cast<double>(launched);
#if defined(Q_OS_LINUX)
    // Field 22 of /proc/self/stat, after the parenthesised command name,
    // counts clock ticks since boot.
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    for (int i = 0; i < 20 && fields >> field; ++i) {
    }
    if (!fields)
        return std::nullopt;
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double startedNs = std::stod(field) * 1e9 / static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(boot.tv_sec) * 1e9 + static_cast<double>(boot.tv_nsec) - startedNs;
#else
    return std::nullopt;
#endif
}

// Writes "[Startup] <what> swapped ..." once, after the first swap of window
// that follows the call of the returned function (made on the window's
// thread); nothing unless the variable is set.
inline std::function<void()> traceNextFrame(QQuickWindow *window, const char *what)
{
    if (!window || !qEnvironmentVariableIsSet(variable))
        return [] {};
    auto armed = std::make_shared<std::atomic<bool>>(false);
    auto connection = std::make_shared<QMetaObject::Connection>();
    // Direct: the swap may happen on the render thread, and the time is
    // taken there.
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [connection, armed, what] {
            if (!*connection || !armed->load())
                return;
            QObject::disconnect(*connection);
            *connection = {};
            if (const auto elapsed = sinceProcessStart())
                std::fprintf(stderr, "[Startup] %s swapped %.1f ms after process start\n", what,
                             *elapsed / 1e6);
            else
                std::fprintf(stderr, "[Startup] %s swapped\n", what);
            std::fflush(stderr);
        },
        Qt::DirectConnection);
    return [armed] { armed->store(true); };
}

// The line for the window's very first frame.
inline void traceFirstFrame(QQuickWindow *window)
{
    traceNextFrame(window, "first frame")();
}

} // namespace orvo::firstframetrace
