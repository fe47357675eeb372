#!/usr/bin/env python3
"""Idle CPU benchmark: what each page and sheet costs while nothing happens.

Starts the stand-in backend, then, for every case below, starts the client on
a fresh profile (software renderer) at the case's location, signs in as the
demo account with the keyboard and mouse (xdotool), does the case's steps
(play a track, open the now playing screen, a sheet...), lets it settle and
reports the share of one core the client used over the measuring time, read
from /proc/PID/stat, and its resident memory. Cases with "playing" in their
name measure with a track playing; every other case should be at 0.0 %.

Needs a display and, for the playing cases, an audio output that plays in
real time (a PulseAudio null sink):
    Xvfb :20 -screen 0 1280x800x24 &
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --load=module-null-sink \\
        --load="module-native-protocol-unix socket=/tmp/pulse.sock" &
    DISPLAY=:20 PULSE_SERVER=unix:/tmp/pulse.sock bench/idle_cpu.py --build build
The pointer positions assume the client's default 1280 x 800 window at the
screen's top left corner; --shots DIR keeps a screenshot of every case to
check that the page measured was the page meant.
"""

import argparse
import contextlib
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup_bench import idle_cpu_percent, profile_env, resident_mib, start_traced  # noqa: E402

USER, PASSWORD = "demo", "orvo-demo"
PLAY_BUTTON = (428, 532)    # the track page's PLAY
MINI_PLAYER = (300, 690)    # opens the now playing screen
QUEUE_BUTTON = (767, 743)   # on the now playing screen
LYRICS_BUTTON = (512, 743)  # on the now playing screen
OPTIONS_BUTTON = (1247, 32)  # the now playing screen's menu
ADD_TO_PLAYLIST = (121, 644)  # in the track options sheet
SECOND_PLAYLIST = (324, 167)  # the library's second card: the playlist made here


def cases(ids):
    """(name, location, steps): a step is ("click", x, y), ("type", text), ("key", name) or
    ("wait", seconds)."""
    play = [("click", *PLAY_BUTTON), ("wait", 2)]
    now_playing = play + [("click", *MINI_PLAYER), ("wait", 1.5)]
    return [
        ("home", "/home", []),
        ("search (results)", "/search",
         [("key", "ctrl+f"), ("type", "Lumen"), ("key", "Return"), ("wait", 2)]),
        ("library", "/library", []),
        ("album", f"/album/{ids['album']}", []),
        ("artist", f"/artist/{ids['artist']}", []),
        ("track", f"/track/{ids['track']}", []),
        # Playlist pages take the local copy's id: opened from the library.
        ("playlist", "/library", [("click", *SECOND_PLAYLIST), ("wait", 1.5)]),
        ("settings", "/settings", []),
        ("create playlist", "/create-playlist", []),
        ("track, playing", f"/track/{ids['track']}", play),
        ("now playing, playing", f"/track/{ids['track']}", now_playing),
        ("queue sheet, playing", f"/track/{ids['track']}",
         now_playing + [("click", *QUEUE_BUTTON), ("wait", 1)]),
        ("track options sheet, playing", f"/track/{ids['track']}",
         now_playing + [("click", *OPTIONS_BUTTON), ("wait", 1)]),
        ("add to playlist sheet, playing", f"/track/{ids['track']}",
         now_playing + [("click", *OPTIONS_BUTTON), ("wait", 1),
                        ("click", *ADD_TO_PLAYLIST), ("wait", 1)]),
        ("lyrics, playing", f"/track/{ids['track']}",
         now_playing + [("click", *LYRICS_BUTTON), ("wait", 1)]),
    ]


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def api(origin, path, token=None, body=None):
    request = urllib.request.Request(origin + path, method="POST" if body is not None else "GET",
                                     data=None if body is None else json.dumps(body).encode())
    request.add_header("Content-Type", "application/json")
    if token:
        request.add_header("Authorization", f"Bearer {token}")
    with urllib.request.urlopen(request, timeout=10) as response:
        return json.load(response)


def demo_ids(origin):
    """A track, album and artist of the demo catalogue; makes a playlist of three tracks."""
    token = api(origin, "/api/auth/login", body={"username": USER, "password": PASSWORD})["token"]
    found = api(origin, "/api/search?q=Lumen&limit=5", token)
    playlist = api(origin, "/api/playlists", token,
                   {"name": "Idle bench", "description": None, "is_public": False})
    for track in found["tracks"][:3]:
        api(origin, f"/api/playlists/{playlist['id']}/tracks", token,
            {"track_id": track["id"], "title": track["title"], "artist": track["artist_name"],
             "isrc": track["isrc"], "cover_url": track["cover_url"],
             "duration_ms": track["duration_ms"]})
    return {"track": found["tracks"][0]["id"], "album": found["albums"][0]["id"],
            "artist": found["artists"][0]["id"]}


@contextlib.contextmanager
def standin_session(standin):
    """Runs the stand-in on a free port with its state in a temporary file:
    gives its origin and the client's environment pointing at it."""
    state = tempfile.mkdtemp(prefix="orvo-standin-")
    port = free_port()
    process = subprocess.Popen([standin, "--port", str(port),
                                "--data", os.path.join(state, "state.json")],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    drain = None
    try:
        origins = {}
        for line in process.stdout:
            if match := re.match(r"(lrclib|spotify accounts|spotify api) origin: (\S+)", line):
                origins[match.group(1)] = match.group(2)
            if len(origins) == 3:
                break
        drain = subprocess.Popen(["cat"], stdin=process.stdout, stdout=subprocess.DEVNULL)
        origin = f"http://127.0.0.1:{port}"
        yield origin, {
            "ORVO_API_ORIGIN": origin, "ORVO_WEB_ORIGIN": origin,
            "ORVO_LRCLIB_ORIGIN": origins["lrclib"],
            "ORVO_SPOTIFY_ACCOUNTS_ORIGIN": origins["spotify accounts"],
            "ORVO_SPOTIFY_API_ORIGIN": origins["spotify api"],
        }
    finally:
        process.kill()
        process.wait()
        if drain:
            drain.wait()
        shutil.rmtree(state, ignore_errors=True)


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def run_step(step):
    kind, *args = step
    if kind == "click":
        xdotool("mousemove", args[0], args[1], "click", 1)
    elif kind == "type":
        xdotool("type", "--delay", 20, args[0])
    elif kind == "key":
        xdotool("key", args[0])
    elif kind == "wait":
        time.sleep(args[0])
    else:
        raise ValueError(kind)


def sign_in():
    """The sign-in page the location redirected to: username, password, Enter."""
    for step in [("click", 640, 362), ("type", USER), ("key", "Tab"), ("type", PASSWORD),
                 ("key", "Return"), ("wait", 2)]:
        run_step(step)


def measure(args, env_base, name, location, steps):
    profile = tempfile.mkdtemp(prefix="orvo-idle-")
    env = profile_env(profile, env_base["ORVO_API_ORIGIN"])
    env.update(env_base)
    try:
        process, _, drain = start_traced([args.client, location], env, args.timeout)
        try:
            time.sleep(1)  # the login page's first layout
            if location != "/login":
                sign_in()
            for step in steps:
                run_step(step)
            time.sleep(args.settle)
            if args.shots:
                slug = re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-")
                subprocess.run(["import", "-window", "root",
                                os.path.join(args.shots, f"{slug}.png")], check=True)
            resident = resident_mib(process.pid)
            return idle_cpu_percent(process.pid, args.idle), resident
        finally:
            process.kill()
            process.wait()
            drain.wait()
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the build directory")
    parser.add_argument("--client", help="the client (default: <build>/src/orvo)")
    parser.add_argument("--standin", help="the stand-in (default: <build>/standin/orvo-standin)")
    parser.add_argument("--settle", type=float, default=2.0,
                        help="seconds after the last step before measuring")
    parser.add_argument("--idle", type=float, default=10.0, help="seconds measured")
    parser.add_argument("--only", help="a regular expression: measure the matching cases only")
    parser.add_argument("--shots", help="a folder for a screenshot of every case")
    parser.add_argument("--timeout", type=float, default=30.0)
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no display: run under Xvfb with DISPLAY set")
    args.client = args.client or os.path.join(args.build, "src", "orvo")
    args.standin = args.standin or os.path.join(args.build, "standin", "orvo-standin")
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)

    with standin_session(args.standin) as (origin, env_base):
        ids = demo_ids(origin)
        print(f"{'case':<30} {'idle CPU':>9} {'resident':>10}")
        for name, location, steps in [("login", "/login", [])] + cases(ids):
            if args.only and not re.search(args.only, name):
                continue
            cpu, resident = measure(args, env_base, name, location, steps)
            print(f"{name:<30} {cpu:7.1f} % {resident:6.1f} MiB", flush=True)


if __name__ == "__main__":
    main()
