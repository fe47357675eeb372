#!/usr/bin/env python3
"""First play after start: click to first audio, streamed from the stand-in.

The first play of a process loads libmpv, unless the engine was told to get
ready beforehand, as the program tells it once its first page is on screen.
Each measurement is a process of its own (playback_bench's
BM_FirstPlayAfterStart): the first play and the second, for each case, the
cases taken in turn so that they all see the same machine:

  not prepared     the click loads libmpv (how the first play was before);
  click at 0 ms    the click comes as the engine starts to prepare: it waits
                   for that preparation instead of starting another;
  click at 1000 ms the click comes a second after the first page frame.

Medians over the runs, with the spread:
    bench/first_play_bench.py --build build -n 7
"""

import argparse
import json
import os
import statistics
import subprocess

CASES = {"not prepared": -1, "click at 0 ms": 0, "click at 1000 ms": 1000}


def measure(program, click_after):
    """One process: (first play ms, second play ms)."""
    name = f"BM_FirstPlayAfterStart/click_after_ms:{click_after}"
    result = subprocess.run([program, f"--benchmark_filter=^{name}/", "--benchmark_format=json"],
                            check=True, capture_output=True, text=True, timeout=120)
    (run,) = json.loads(result.stdout)["benchmarks"]
    if run.get("error_occurred"):
        raise RuntimeError(f"{name}: {run.get('error_message')}")
    return run["first_ms"], run["second_ms"]


def spread(values):
    return (f"median {statistics.median(values):6.1f} ms"
            f"  (min {min(values):6.1f}, max {max(values):6.1f})")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the build directory")
    parser.add_argument("-n", "--runs", type=int, default=7, help="processes per case")
    args = parser.parse_args()
    program = os.path.join(args.build, "bench", "playback_bench")
    results = {case: [] for case in CASES}
    for run in range(args.runs):
        for case, click_after in CASES.items():
            results[case].append(measure(program, click_after))
        print(f"run {run + 1}/{args.runs}: " + ", ".join(
            f"{case} {results[case][-1][0]:.1f}/{results[case][-1][1]:.1f} ms" for case in CASES),
            flush=True)
    print()
    for case, values in results.items():
        print(f"{case:<17} first play {spread([v[0] for v in values])}"
              f" | second play {spread([v[1] for v in values])}")


if __name__ == "__main__":
    main()
