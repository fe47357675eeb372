#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace orvo::bench {

// Runs the registered benchmarks inside an `App`: coroutine continuations,
// the engine's events and networking need its event loop.
template <typename App>
int runBenchmarks(int argc, char **argv)
{
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Screen benchmarks draw offscreen with the software renderer, as on a
// listener's machine without a GPU.
inline int runScreenBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return runBenchmarks<QGuiApplication>(argc, argv);
}

} // namespace orvo::bench
