#pragma once

#include <QByteArray>
#include <QQuickWindow>
#include <QtGlobal>

#include <chrono>
#include <cstdio>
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
// swapped: the time since the process started. A launcher may give its
// steady-clock time (CLOCK_MONOTONIC, nanoseconds) just before it started the
// process in ORVO_TRACE_LAUNCHED_NS, which is exact; otherwise the process
// start time the system keeps is used (Linux, 10 ms steps).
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

// Writes the line once, after the first swap of window; nothing unless the
// variable is set.
inline void traceFirstFrame(QQuickWindow *window)
{
    if (!window || !qEnvironmentVariableIsSet(variable))
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    // Direct: the swap may happen on the render thread, and the time is
    // taken there.
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [connection] {
            if (!*connection)
                return;
            QObject::disconnect(*connection);
            *connection = {};
            if (const auto elapsed = sinceProcessStart())
                std::fprintf(stderr, "[Startup] first frame swapped %.1f ms after process start\n",
                             *elapsed / 1e6);
            else
                std::fprintf(stderr, "[Startup] first frame swapped\n");
            std::fflush(stderr);
        },
        Qt::DirectConnection);
}

} // namespace orvo::firstframetrace
