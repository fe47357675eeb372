#!/usr/bin/env python3
"""First play after start: click to first audio, streamed from the stand-in.

The first play of a process loads libmpv. Each measurement is a process of
its own (playback_bench's BM_FirstPlayAfterStart), which gives the first
play and the second. Medians over the runs, with the spread:
    bench/first_play_bench.py --build build -n 7
"""

import argparse
import json
import os
import statistics
import subprocess


def measure(program):
    """One process: (first play ms, second play ms)."""
    result = subprocess.run([program, "--benchmark_filter=^BM_FirstPlayAfterStart",
                             "--benchmark_format=json"],
                            check=True, capture_output=True, text=True, timeout=120)
    (run,) = json.loads(result.stdout)["benchmarks"]
    if run.get("error_occurred"):
        raise RuntimeError(f"BM_FirstPlayAfterStart: {run.get('error_message')}")
    return run["first_ms"], run["second_ms"]


def spread(values):
    return (f"median {statistics.median(values):6.1f} ms"
            f"  (min {min(values):6.1f}, max {max(values):6.1f})")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the build directory")
    parser.add_argument("-n", "--runs", type=int, default=7, help="processes")
    args = parser.parse_args()
    program = os.path.join(args.build, "bench", "playback_bench")
    results = []
    for run in range(args.runs):
        results.append(measure(program))
        print(f"run {run + 1}/{args.runs}: first {results[-1][0]:.1f} ms,"
              f" second {results[-1][1]:.1f} ms", flush=True)
    print()
    print(f"first play  {spread([v[0] for v in results])}")
    print(f"second play {spread([v[1] for v in results])}")


if __name__ == "__main__":
    main()
