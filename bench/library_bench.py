#!/usr/bin/env python3
"""Library benchmark: the client with a listener's library of 10k tracks.

The stand-in and the local copy hold the same library: 10k tracks over 200
albums, 50 playlists (one of all 10k tracks, the others of 20) and 500
listens; seed_library writes the local copy, the stand-in gets it through
its API. The client signs in once on a fresh profile, with a secret service
(gnome-keyring on a private session bus) keeping the session, and then:

  start-up  N starts with that stored session: the time from process start
            to the first frame that shows a page (home), against the first
            frame of a bare Qt Quick window started the same way;
  memory    M starts: resident memory (its anonymous part, and the
            proportional set size, which counts a page shared with other
            processes as its share) on home,
            after a round through every page (home, search, album, library,
            a playlist, now playing with a track playing, lyrics, queue), on
            home once more, on the library, with the 10k playlist open from
            there and after leaving it for home again;
  scroll    S starts: the frame times the render loop reports while wheel
            flings run down and back up the 10k playlist and the search
            results: 95th percentile and worst.

Medians over the runs. Software renderer. Needs a 1280x800 display and a
PulseAudio null sink, as idle_cpu.py says:
    Xvfb :20 -screen 0 1280x800x24 &
    DISPLAY=:20 PULSE_SERVER=unix:/tmp/pulse.sock bench/library_bench.py --build build
--shots DIR keeps screenshots of the memory runs' pages.
"""

import argparse
import contextlib
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "soak"))
from idle_cpu import PASSWORD, USER, api, standin_session  # noqa: E402
from listener import HOME_TAB, LIBRARY_TAB, Listener  # noqa: E402
from startup_bench import TRACE, profile_env, resident_mib, run_once, start_traced  # noqa: E402

PAGE_TRACE = re.compile(rb"\[Startup\] first page frame swapped ([0-9.]+) ms after process start")
TRACKS, PLAYLISTS, SHORT_LENGTH, LISTENS, PER_ALBUM = 10_000, 50, 20, 500, 50
# The library's card of the 10k playlist: made first, it comes second, after
# "Liked Tracks".
LONG_PLAYLIST_CARD = (324, 167)


def track_body(origin, i):
    """The stand-in's record of library track i, as the local seed writes it."""
    album = i // PER_ALBUM
    return {"track_id": f"deezer_{i}", "title": f"Track {i}",
            "artist": f"Artist {album % 100}", "isrc": f"FR{i:010d}",
            "cover_url": f"{origin}/covers/album/{album}/250.png", "duration_ms": 180_000 + i}


def seed_standin(origin):
    """The library on the stand-in; gives the playlist ids, the 10k one first."""
    token = api(origin, "/api/auth/login", body={"username": USER, "password": PASSWORD})["token"]
    # Listens first: every write saves the stand-in's state, smaller now.
    for i in range(LISTENS):
        api(origin, "/api/history", token, track_body(origin, (i * 37) % TRACKS))
    ids = []
    # The 10k playlist first: the library lists them in creation order.
    for k in range(PLAYLISTS):
        playlist = api(origin, "/api/playlists", token,
                       {"name": f"Playlist {k}", "description": None, "is_public": False})
        length = TRACKS if k == 0 else SHORT_LENGTH
        api(origin, f"/api/playlists/{playlist['id']}/tracks/batch", token,
            [track_body(origin, (k * 97 + i) % TRACKS) for i in range(length)])
        ids.append(str(playlist["id"]))
    return ids


@contextlib.contextmanager
def secret_service(folder):
    """A private session bus with an unlocked gnome-keyring: its environment."""
    runtime = os.path.join(folder, "run")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ, HOME=folder, XDG_DATA_HOME=os.path.join(folder, "data"),
               XDG_RUNTIME_DIR=runtime)
    bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                          "--print-pid=1"], env=env, capture_output=True, text=True, check=True)
    address, bus_pid = bus.stdout.split()
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    keyring = subprocess.Popen(["gnome-keyring-daemon", "--unlock", "--components=secrets",
                                "--foreground"], env=env, stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        keyring.stdin.write(b"bench")
        keyring.stdin.close()
        time.sleep(1)  # until the keyring has taken its name on the bus
        yield {"DBUS_SESSION_BUS_ADDRESS": address}
    finally:
        keyring.kill()
        keyring.wait()
        os.kill(int(bus_pid), 15)


class Client:
    """The client on one profile, started at a location."""

    def __init__(self, args, profile, env_extra):
        self.args, self.profile, self.env_extra = args, profile, env_extra

    def keep_profile(self):
        """From now on every start begins from the profile as it is now."""
        shutil.copytree(self.profile, self.profile + ".kept", symlinks=True)

    def restore_profile(self):
        # A run leaves a queue, caches and the long playlist behind.
        shutil.rmtree(self.profile)
        shutil.copytree(self.profile + ".kept", self.profile, symlinks=True)

    def env(self):
        env = profile_env(self.profile, self.env_extra["ORVO_API_ORIGIN"])
        env.update(self.env_extra)
        return env

    @contextlib.contextmanager
    def started(self, location, trace=None, env=None, log=None):
        trace = trace or self.args.trace
        if os.path.exists(self.profile + ".kept"):
            self.restore_profile()
        process, shown, drain = start_traced([self.args.client, location],
                                             {**self.env(), **(env or {})}, self.args.timeout,
                                             trace, log)
        try:
            yield process, shown
        finally:
            process.kill()
            process.wait()
            drain.wait()


def sign_in_once(client, shots):
    with client.started("/login", TRACE) as (process, _):
        time.sleep(1)
        listener = Listener(client.env(), lambda: process.poll(), 1.0, shots)
        listener.sign_in(USER, PASSWORD)


def anonymous_mib(pid):
    """The part of the resident memory that no file backs (heaps, images)."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("RssAnon:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no RssAnon")


def proportional_mib(pid):
    """The resident memory with each page shared with other processes counted
    as its share (Pss): the libraries' pages that other programs map too
    weigh less."""
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Pss:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no Pss")


# "home again" is home after the round, just before the 10k playlist opens:
# what leaving the list gives back is measured against it, since the round's
# pages and the track still playing are not the list's.
MEMORY_READINGS = ["home", "after every page", "home again", "library", "10k playlist open",
                   "after leaving it"]


def memory_run(client, shots, settle):
    """Resident, anonymous and proportional MiB at each of MEMORY_READINGS."""
    with client.started("/home") as (process, _):
        def check():
            if process.poll() is not None:
                raise RuntimeError("the client ended")

        def reading():
            time.sleep(settle)
            return (resident_mib(process.pid), anonymous_mib(process.pid),
                    proportional_mib(process.pid))

        listener = Listener(client.env(), check, 1.0, shots)
        readings = [reading()]
        listener.play_round(1)
        listener.key("Escape", 0.3)
        listener.key("Escape", 0.3)
        readings.append(reading())
        listener.click(HOME_TAB)
        readings.append(reading())
        listener.click(LIBRARY_TAB)
        readings.append(reading())
        listener.click(LONG_PLAYLIST_CARD)
        readings.append(reading())
        listener.screenshot("long-playlist")
        listener.click(HOME_TAB)
        readings.append(reading())
        listener.screenshot("left-long-playlist")
        return readings


FRAME = re.compile(r"Frame rendered with 'software' renderloop in (\d+)ms")
LIST_MIDDLE = (640, 520)


def frame_times(log_path, start):
    """The frame times (ms) the render loop logged from offset `start` on."""
    with open(log_path) as log:
        log.seek(start)
        return [int(match.group(1)) for match in FRAME.finditer(log.read())]


def fling(listener, log_path, notches):
    """Wheel flings down and back up over the list under LIST_MIDDLE: the frame times."""
    with open(log_path) as log:
        start = log.seek(0, os.SEEK_END)
    for button in (5, 4):
        listener.xdotool("mousemove", *LIST_MIDDLE, "click", "--repeat", notches,
                         "--delay", 15, button)
        time.sleep(2.5)
    return frame_times(log_path, start)


def scroll_run(client, shots, work):
    """Frame times while flinging the 10k playlist and the search results."""
    log_path = os.path.join(work, "frames.log")
    with open(log_path, "w") as log, \
            client.started("/home", env={"QT_LOGGING_RULES": "qt.scenegraph.time.renderloop=true"},
                           log=log) as (process, _):
        def check():
            if process.poll() is not None:
                raise RuntimeError("the client ended")

        listener = Listener(client.env(), check, 1.0, shots)
        time.sleep(2)
        listener.click(LIBRARY_TAB)
        listener.click(LONG_PLAYLIST_CARD, 3)
        playlist = fling(listener, log_path, 60)
        listener.screenshot("scroll-playlist")
        listener.key("ctrl+f", 0.5)
        listener.type("e", 3)
        search = fling(listener, log_path, 30)
        listener.screenshot("scroll-search")
        return {"10k playlist": playlist, "search results": search}


def percentile(values, share):
    if not values:
        raise RuntimeError("no frames: the fling did not reach the list")
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the build directory")
    parser.add_argument("--client", help="the client (default: <build>/src/orvo)")
    parser.add_argument("--standin", help="the stand-in (default: <build>/standin/orvo-standin)")
    parser.add_argument("--only", choices=["startup", "memory", "scroll"], help="one part only")
    parser.add_argument("--first-frame", action="store_true",
                        help="wait for the first frame, not the first page frame (for builds "
                             "that do not trace pages; start-up figures are then skipped)")
    parser.add_argument("-n", "--runs", type=int, default=10, help="starts for the start-up")
    parser.add_argument("-m", "--memory-runs", type=int, default=3, help="runs for the memory")
    parser.add_argument("-s", "--scroll-runs", type=int, default=3, help="runs for scrolling")
    parser.add_argument("--settle", type=float, default=3.0,
                        help="seconds before each memory reading")
    parser.add_argument("--shots", help="a folder for screenshots (default: a temporary one)")
    parser.add_argument("--timeout", type=float, default=60.0)
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no display: run under Xvfb with DISPLAY set")
    args.client = args.client or os.path.join(args.build, "src", "orvo")
    args.standin = args.standin or os.path.join(args.build, "standin", "orvo-standin")
    args.trace = TRACE if args.first_frame else PAGE_TRACE
    bare = os.path.join(args.build, "bench", "bare_quick_window")
    seed = os.path.join(args.build, "bench", "seed_library")

    work = tempfile.mkdtemp(prefix="orvo-library-")
    shots = args.shots or os.path.join(work, "shots")
    try:
        with secret_service(os.path.join(work, "keyring")) as bus, \
                standin_session(args.standin) as (origin, env_base):
            playlist_ids = seed_standin(origin)
            profile = os.path.join(work, "profile")
            documents = os.path.join(profile, "Documents")
            os.makedirs(documents)
            subprocess.run([seed, os.path.join(documents, "Orvo_music.db"), *playlist_ids],
                           check=True)
            client = Client(args, profile, {**env_base, **bus})
            sign_in_once(client, shots)
            client.keep_profile()

            starts = {"bare Qt Quick window": [], "client, stored session": []}
            skip_starts = args.first_frame or args.only in ("memory", "scroll")
            for run in range(0 if skip_starts else args.runs):
                starts["bare Qt Quick window"].append(run_once(bare, 0.5, 0.5, args.timeout)[0])
                with client.started("/home") as (_, shown):
                    starts["client, stored session"].append(shown)
                    time.sleep(1)
                print(f"start {run + 1}/{args.runs}: " + ", ".join(
                    f"{name} {times[-1]:.1f} ms" for name, times in starts.items()), flush=True)
            if not skip_starts:
                for name, times in starts.items():
                    print(f"{name:<24} first page frame median {statistics.median(times):7.1f}"
                          f" ms  worst {max(times):7.1f} ms")
                ratio = (statistics.median(starts["client, stored session"])
                         / statistics.median(starts["bare Qt Quick window"]))
                print(f"ratio client / bare window (median): {ratio:.2f}", flush=True)

            readings = []
            for run in range(args.memory_runs if args.only in (None, "memory") else 0):
                readings.append(memory_run(client, shots, args.settle))
                print(f"memory {run + 1}/{args.memory_runs} (resident/anonymous/proportional MiB): "
                      + ", ".join(f"{name} {rss:.1f}/{anon:.1f}/{pss:.1f}"
                                  for name, (rss, anon, pss) in zip(MEMORY_READINGS, readings[-1])),
                      flush=True)
            for k, name in enumerate(MEMORY_READINGS if readings else []):
                print(f"{name:<20} resident median {statistics.median(r[k][0] for r in readings):6.1f}"
                      f" MiB, anonymous {statistics.median(r[k][1] for r in readings):6.1f} MiB,"
                      f" proportional {statistics.median(r[k][2] for r in readings):6.1f} MiB")
            if readings:
                before = MEMORY_READINGS.index("home again")
                after = MEMORY_READINGS.index("after leaving it")
                left = statistics.median(r[after][0] - r[before][0] for r in readings)
                print(f"the 10k playlist left behind {left:+.1f} MiB resident (median of"
                      " after leaving it - home again)")

            frames = {}
            for run in range(args.scroll_runs if args.only in (None, "scroll") else 0):
                for name, times in scroll_run(client, shots, work).items():
                    frames.setdefault(name, []).append(times)
                    print(f"scroll {run + 1}/{args.scroll_runs} {name}: {len(times)} frames, "
                          f"95th percentile {percentile(times, 0.95)} ms, worst {max(times)} ms",
                          flush=True)
            for name, runs in frames.items():
                print(f"{name:<20} frame time: 95th percentile median "
                      f"{statistics.median(percentile(t, 0.95) for t in runs)} ms, worst "
                      f"{max(max(t) for t in runs)} ms")
    finally:
        if not args.shots:
            shutil.rmtree(work, ignore_errors=True)
        else:
            print(f"screenshots in {shots}")


if __name__ == "__main__":
    main()
