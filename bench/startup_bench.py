#!/usr/bin/env python3
"""Start-up benchmark: time to the first frame and the footprint after it.

Starts the client N times on a fresh profile (and, interleaved with it, a bare
Qt Quick window with a 10k-row list, started the same way) with the software
renderer, and reports for each the median and worst time from process start
to the first frame swapped, the resident memory a few seconds later and the
CPU used while idle after that, then the ratio of the median times.

Both programs print the first-frame line themselves (ORVO_TRACE_LAUNCHED_NS
holds the launch time on the steady clock, so the figure covers the dynamic
loader too). Needs a display: run it under Xvfb, for example
    Xvfb :20 & DISPLAY=:20 bench/startup_bench.py --build build
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TRACE = re.compile(rb"\[Startup\] first frame swapped ([0-9.]+) ms after process start")


def cpu_time_ns(pid):
    """The CPU time all of the process's threads have used, dead ones too, in ns.

    Read from the process's CPU-time clock, exact to the nanosecond:
    /proc/PID/stat counts in clock ticks of 10 ms, too coarse for an idle
    window (one tick in 10 s already reads as 0.1 % of a core).
    """
    # The clock id Linux gives a process's scheduler CPU clock:
    # MAKE_PROCESS_CPUCLOCK(pid, CPUCLOCK_SCHED), a 32-bit clockid_t.
    clock = ((~pid << 3) | 2) & 0xFFFFFFFF
    return time.clock_gettime_ns(clock - (1 << 32) if clock >= 1 << 31 else clock)


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no VmRSS")


def idle_cpu_percent(pid, seconds):
    """The share of one core the process used over the next `seconds`."""
    used = cpu_time_ns(pid)
    time.sleep(seconds)
    return (cpu_time_ns(pid) - used) / 1e9 / seconds * 100


def profile_env(profile, api_origin):
    """The environment of a start on the fresh profile `profile`, software renderer."""
    env = dict(os.environ)
    env.update({
        "HOME": profile,
        "XDG_CONFIG_HOME": os.path.join(profile, "config"),
        "XDG_DATA_HOME": os.path.join(profile, "data"),
        "XDG_CACHE_HOME": os.path.join(profile, "cache"),
        "QT_QUICK_BACKEND": "software",
        "ORVO_API_ORIGIN": api_origin,
        "ORVO_TRACE_STARTUP": "1",
        "ORVO_TRACE_LAUNCHED_NS": str(time.monotonic_ns()),
    })
    return env


def start_traced(command, env, timeout, trace=TRACE, log=None):
    """Starts the program and waits for its first frame: (process, first frame ms, drain).

    `trace` matches the line to wait for (by default the first frame's).

    The drain reads the program's later diagnostics, so that they never fill
    the pipe and stall it, into the file `log` if given; wait for it after
    the program ended.
    """
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    try:
        deadline = time.monotonic() + timeout
        while True:
            line = process.stderr.readline()
            if not line:
                raise RuntimeError(f"{command[0]} ended before its first frame")
            if match := trace.search(line):
                first_frame = float(match.group(1))
                break
            if time.monotonic() > deadline:
                raise RuntimeError(f"{command[0]} showed no frame in {timeout} s")
    except BaseException:
        process.kill()
        process.wait()
        raise
    drain = subprocess.Popen(["cat"], stdin=process.stderr, stdout=log or subprocess.DEVNULL)
    return process, first_frame, drain


def run_once(program, settle, idle, timeout):
    """One start on a fresh profile: (first frame ms, resident MiB, idle CPU %)."""
    profile = tempfile.mkdtemp(prefix="orvo-startup-")
    # No backend reachable: nothing answers on the discard port.
    env = profile_env(profile, "http://127.0.0.1:9")
    try:
        process, first_frame, drain = start_traced([program], env, timeout)
        try:
            time.sleep(settle)
            resident = resident_mib(process.pid)
            return first_frame, resident, idle_cpu_percent(process.pid, idle)
        finally:
            process.kill()
            process.wait()
            drain.wait()
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def summary(name, results):
    frames = [r[0] for r in results]
    return (f"{name:<20} first frame median {statistics.median(frames):7.1f} ms"
            f"  worst {max(frames):7.1f} ms"
            f"  | resident {statistics.median([r[1] for r in results]):6.1f} MiB"
            f"  | idle CPU {statistics.median([r[2] for r in results]):4.1f} %")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the build directory")
    parser.add_argument("--client", help="the client (default: <build>/src/orvo)")
    parser.add_argument("--bare", help="the bare window (default: <build>/bench/bare_quick_window)")
    parser.add_argument("-n", "--runs", type=int, default=10, help="starts of each program")
    parser.add_argument("--settle", type=float, default=3.0,
                        help="seconds after the first frame before memory is read")
    parser.add_argument("--idle", type=float, default=2.0,
                        help="seconds over which idle CPU is measured, after that")
    parser.add_argument("--timeout", type=float, default=30.0)
    args = parser.parse_args()
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        sys.exit("no display: run under Xvfb with DISPLAY set")
    programs = {
        "bare Qt Quick window": args.bare or os.path.join(args.build, "bench", "bare_quick_window"),
        "client": args.client or os.path.join(args.build, "src", "orvo"),
    }
    results = {name: [] for name in programs}
    for run in range(args.runs):
        # Interleaved, so that both see the same machine.
        for name, program in programs.items():
            results[name].append(run_once(program, args.settle, args.idle, args.timeout))
        print(f"run {run + 1}/{args.runs}: " + ", ".join(
            f"{name} {results[name][-1][0]:.1f} ms" for name in programs), flush=True)
    print()
    for name in programs:
        print(summary(name, results[name]))
    bare = statistics.median(r[0] for r in results["bare Qt Quick window"])
    client = statistics.median(r[0] for r in results["client"])
    print(f"ratio client / bare window (median first frame): {client / bare:.2f}")


if __name__ == "__main__":
    main()
