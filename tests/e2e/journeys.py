#!/usr/bin/python3
"""The listener's journeys, driven through the accessibility tree.

Starts the stand-in backend on a free port and the real client under a
private X server (Xvfb), a private session bus with the AT-SPI registry and a
PulseAudio null sink (which plays in real time), then finds elements by role
and name as a screen reader does, presses them, types and reads them back.
A failed journey leaves a screenshot and the client's log beside its name in
the output folder.

    tests/e2e/journeys.py --build BUILD_DIR [--out DIR] [journey ...]
"""

import argparse
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.parse
import urllib.request

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={dir}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""
# No activatable services on that bus: a keyring would prompt for a password.

ALBUM = "qobuz_30201"  # "Night Transit" by Lumen Drift in the demo catalogue
FIRST_TRACK = "Platform Nine"
SECOND_TRACK = "Sodium Skyline"
ARTIST = "Lumen Drift"


class JourneyFailed(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(what, probe, timeout=20.0, interval=0.2):
    end = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > end:
            raise JourneyFailed("timed out waiting for " + what)
        time.sleep(interval)


class Session:
    """Xvfb, a session bus with the AT-SPI registry, PulseAudio and the stand-in."""

    def __init__(self, build, work):
        self.build = build
        self.work = work
        self.processes = []
        self.clients = []
        self.env = dict(os.environ)
        for key in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "PULSE_SERVER"):
            self.env.pop(key, None)
        runtime = os.path.join(work, "run")
        os.makedirs(runtime, mode=0o700)
        self.env.update(HOME=work, XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=os.path.join(work, "config"),
                        XDG_DATA_HOME=os.path.join(work, "data"),
                        XDG_CACHE_HOME=os.path.join(work, "cache"))

    def spawn(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, **kwargs)
        self.processes.append(process)
        return process

    def start(self):
        xvfb = self.spawn(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.env["DISPLAY"] = ":" + xvfb.stdout.readline().decode().strip()

        bus_dir = os.path.join(self.work, "bus")
        os.makedirs(bus_dir)
        config = os.path.join(self.work, "bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(dir=bus_dir))
        bus = self.spawn(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The registry answers before anything asks it for applications: a
        # first question that finds it starting leaves the list empty for good.
        a11y_bus = wait_for("the accessibility bus", lambda: self._ask(
            ["--session", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"]))
        address = re.search(r'string "([^"]+)"', a11y_bus).group(1)
        wait_for("the accessibility registry", lambda: self._ask(
            ["--bus=" + address, "--dest=org.a11y.atspi.Registry",
             "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible.GetChildren"]))

        pulse = os.path.join(self.work, "pulse.sock")
        self.spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
                    "--load=module-null-sink sink_name=null",
                    "--load=module-native-protocol-unix socket=" + pulse],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("PulseAudio", lambda: os.path.exists(pulse))
        self.env["PULSE_SERVER"] = "unix:" + pulse

        port = self.port = free_port()
        self.start_standin(port)
        origin = "http://127.0.0.1:%d" % port
        self.origin = origin
        # The client opens web pages with xdg-open: ours is the browser stand-in.
        bin_dir = os.path.join(self.work, "bin")
        os.makedirs(bin_dir)
        self.browser = os.path.join(bin_dir, "xdg-open")
        with open(self.browser, "w") as f:
            f.write(BROWSER)
        os.chmod(self.browser, 0o755)
        standin = open(self.standin_log).read()
        self.env.update(PATH=bin_dir + os.pathsep + self.env["PATH"],
                        ORVO_SPOTIFY_CLIENT_ID=re.search(r"spotify client id: (\S+)", standin).group(1),
                        ORVO_SPOTIFY_CLIENT_SECRET=re.search(r"spotify client secret: (\S+)",
                                                             standin).group(1))
        self.env.update(ORVO_API_ORIGIN=origin, ORVO_WEB_ORIGIN=origin,
                        ORVO_LRCLIB_ORIGIN=origin + "/lrclib",
                        ORVO_SPOTIFY_ACCOUNTS_ORIGIN=origin + "/spotify-accounts",
                        ORVO_SPOTIFY_API_ORIGIN=origin + "/spotify-api",
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QUICK_BACKEND="software")
        # pyatspi finds the accessibility bus through these, once, at import.
        os.environ.update({k: self.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})

    def _ask(self, args):
        """A D-Bus method's reply, or None when it failed."""
        reply = subprocess.run(["dbus-send", "--print-reply"] + args, env=self.env,
                               capture_output=True, text=True)
        return reply.stdout if reply.returncode == 0 else None

    def start_standin(self, port):
        """The stand-in on `port`, with the state it kept when it last stopped."""
        self.standin_log = os.path.join(self.work, "standin.log")
        self.standin = self.spawn([os.path.join(self.build, "standin", "orvo-standin"),
                                   "--port", str(port),
                                   "--data", os.path.join(self.work, "standin.json")],
                                  stdout=open(self.standin_log, "w"), stderr=subprocess.STDOUT)
        account = wait_for("the stand-in", lambda: re.search(
            r"demo account: (\S+) / (\S+)", open(self.standin_log).read()))
        self.username, self.password = account.group(1), account.group(2)

    def stop_standin(self):
        # Killed: a clean stop waits seconds for the client's idle keep-alive
        # connections, and every change was saved when it was made.
        self.standin.kill()
        self.standin.wait(timeout=10)

    def api(self, method, path, body=None, token=None):
        """What the stand-in holds, asked as the demo account."""
        request = urllib.request.Request(self.origin + path, method=method,
                                         data=json.dumps(body).encode() if body else None)
        request.add_header("Content-Type", "application/json")
        if token:
            request.add_header("Authorization", "Bearer " + token)
        with urllib.request.urlopen(request, timeout=5) as reply:
            return json.loads(reply.read() or b"null")

    def listens(self):
        token = self.api("POST", "/api/auth/login",
                         {"username": self.username, "password": self.password})["token"]
        return [entry.get("title") for entry in self.api("GET", "/api/history", token=token)]

    def token(self):
        return self.api("POST", "/api/auth/login",
                        {"username": self.username, "password": self.password})["token"]

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Client:
    """The running client as an assistive technology sees it."""

    def __init__(self, session, location=None):
        import pyatspi
        self.atspi = pyatspi
        self.session = session
        self.log = os.path.join(session.work, "client-%d.log" % len(session.processes))
        args = [os.path.join(session.build, "src", "orvo")] + ([location] if location else [])
        self.process = session.spawn(args, stdout=open(self.log, "w"), stderr=subprocess.STDOUT)
        session.clients.append(self)
        self.app = wait_for("the client on the accessibility bus", self._find_app, timeout=30)
        # No window manager gives it the keyboard: take it as a listener's click would.
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                 str(self.process.pid)], env=session.env, check=True,
                                capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=session.env, check=True)

    def _find_app(self):
        desktop = self.atspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)

    def nodes(self, showing_only=True, within=None):
        """Every node shown on the screen (or inside `within`), in tree order;
        with showing_only False, also those scrolled out of view or on pages
        underneath."""
        found = []

        def walk(node, depth):
            try:
                if node is None:
                    return
                if (showing_only and depth > 1 and
                        not node.getState().contains(self.atspi.STATE_SHOWING)):
                    return
                count = node.childCount
            except Exception:
                # Gone while we looked: a page that was leaving.
                return
            found.append(node)
            # The children are read before any is walked into: the nodes of a
            # leaving page may go meanwhile, and the siblings they leave (the
            # page that replaces it) must not go unseen with them.
            children = []
            for i in range(count):
                try:
                    children.append(node.getChildAtIndex(i))
                except Exception:
                    continue
            for child in children:
                walk(child, depth + 1)

        walk(within or self.app, 0 if within is None else 2)
        return found

    def find(self, role, name, timeout=20.0, first=False, within=None):
        """The last shown node with that role whose name is `name` (or starts
        with it, for a name ending in "*"); with `first`, the first one (a
        page's control rather than the mini player's of the same name); with
        `within`, one inside that node (a sheet's entry, not the same entry of
        a sheet kept hidden elsewhere). When none is shown, the last (or
        first) one that has a place on the screen all the same."""
        def matches(node):
            try:
                if node.getRoleName() != role:
                    return False
                if name.endswith("*"):
                    return node.name.startswith(name[:-1])
                return node.name == name
            except Exception:
                return False

        def placed(node):
            # A hidden control has no place on the screen (no component): no
            # listener can reach it.
            try:
                node.queryComponent()
                return True
            except Exception:
                return False

        # What is on the screen first; else what a screen reader reaches by
        # moving through the page (a button scrolled out of view), never a
        # hidden control: while nothing is current, the last "Play" in the
        # tree is the hidden mini player's, which plays nothing.
        def probe():
            order = (lambda nodes: nodes) if first else reversed
            return (next((n for n in order(self.nodes(within=within)) if matches(n)), None) or
                    next((n for n in order(self.nodes(False, within))
                          if matches(n) and placed(n)), None))

        return wait_for("%s %r" % (role, name), probe, timeout=timeout)

    def has_state(self, node, state):
        return node.getState().contains(getattr(self.atspi, "STATE_" + state.upper()))

    def focus(self, role, name):
        node = self.find(role, name)
        node.queryComponent().grabFocus()
        wait_for("focus on %s %r" % (role, name), lambda: self.has_state(node, "focused"), timeout=5)
        return node

    def press(self, role, name, first=False, within=None):
        """Presses through the press action, as a screen reader's activation does."""
        action = self.find(role, name, first=first, within=within).queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            raise JourneyFailed("%s %r offers no press action (%s)" % (role, name, names))
        action.doAction(names.index("Press"))

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "30"] + list(keys), env=self.session.env,
                       check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "30", text], env=self.session.env, check=True)


def sign_in_with_the_keyboard(client, session, account=None):
    name, secret = account or (session.username, session.password)
    # The first field has the focus when the page opens.
    username = client.find("text", "Username")
    wait_for("the focus in Username", lambda: client.has_state(username, "focused"), timeout=5)
    client.type(name)
    client.keys("Tab")
    password = client.find("password text", "")
    wait_for("the focus in the password field", lambda: client.has_state(password, "focused"),
             timeout=5)
    if password.description != "Password":
        raise JourneyFailed("the password field reads %r" % password.description)
    client.type(secret)
    client.keys("Return")


def journey_sign_in(session):
    client = Client(session)
    client.find("heading", "Welcome Back")
    sign_in_with_the_keyboard(client, session)
    home = client.find("push button", "Home")
    wait_for("Home selected", lambda: client.has_state(home, "selected"))
    client.find("heading", "Good *")


def journey_play_an_album(session):
    client = Client(session, "/album/" + ALBUM)
    sign_in_with_the_keyboard(client, session)
    # Signing in carries on to the album that was asked for.
    client.find("heading", "Night Transit")
    tracks = client.find("list", "Night Transit")
    if tracks.description != "6 tracks":
        raise JourneyFailed("the track list reads %r" % tracks.description)
    client.find("list item", "%s, %s, 0:20" % (FIRST_TRACK, ARTIST))
    client.press("push button", "Play")
    client.find("push button", "Now playing: %s, %s" % (FIRST_TRACK, ARTIST))
    client.find("push button", "Pause")
    client.press("push button", "Next track")
    client.find("push button", "Now playing: %s, %s" % (SECOND_TRACK, ARTIST))
    client.focus("push button", "Now playing: *")
    client.keys("Return")
    seek = client.find("slider", "Position in track")
    start = seek.queryValue().currentValue
    # The null sink plays in real time: the position moves as on a listener's machine.
    wait_for("the position to move", lambda: seek.queryValue().currentValue >= start + 1500,
             timeout=10)
    # The stand-in heard the listen.
    wait_for("the listens in the history",
             lambda: session.listens()[:2] == [SECOND_TRACK, FIRST_TRACK])


def journey_switch_account(session):
    client = Client(session, "/album/" + ALBUM)
    sign_in_with_the_keyboard(client, session)
    client.find("heading", "Night Transit")
    # The album's Play, not the mini player's, which a queue kept from an
    # earlier journey may show.
    client.press("push button", "Play", first=True)
    client.find("push button", "Now playing: %s, %s" % (FIRST_TRACK, ARTIST))
    client.press("push button", "Home")
    client.press("push button", "Settings")
    client.press("push button", "Sign Out")
    client.find("heading", "Welcome Back")
    if any(n.name.startswith("Now playing: ") for n in client.nodes()):
        raise JourneyFailed("the mini player outlived the account")

    other = ("second-listener", "another-secret")
    session.api("POST", "/api/auth/register", {"username": other[0], "password": other[1]})
    sign_in_with_the_keyboard(client, session, other)
    # Signed in: the shell with its navigation.
    client.find("push button", "Library")
    # Nothing of the first account: no current track, so no mini player.
    time.sleep(1)
    if any(n.name.startswith("Now playing: ") for n in client.nodes()):
        raise JourneyFailed("the first account's track is still current")


ALBUM_TRACKS = [FIRST_TRACK, SECOND_TRACK, "Last Train Home", "Interlude (Tunnel Lights)",
                "Overpass", "Terminal Bloom"]


def now_playing(client):
    return client.find("push button", "Now playing: *").name[len("Now playing: "):]


def open_now_playing(client):
    client.focus("push button", "Now playing: *")
    client.keys("Return")
    client.find("heading", "Now Playing")


def play_first_track_from_search(client):
    client.press("push button", "Search")
    client.type("Night Transit")
    client.press("list item", "%s, %s, 0:20" % (FIRST_TRACK, ARTIST))


def search_and_open_album(client):
    client.press("push button", "Search")
    client.type("Night Transit")
    client.press("list item", "Night Transit, " + ARTIST)
    client.find("heading", "Night Transit")


def current_items(client):
    """How many times the client has logged a new current queue item."""
    with open(client.log, errors="replace") as log:
        return sum("current media item: " in line and not line.endswith("null\n") for line in log)


def journey_search_and_shuffle(session):
    client = Client(session)
    sign_in_with_the_keyboard(client, session)
    search_and_open_album(client)
    # The album's own buttons come before the mini player's of the same name.
    client.press("push button", "Play", first=True)
    client.find("push button", "Now playing: %s, %s" % (FIRST_TRACK, ARTIST))
    wait_for("the listen", lambda: session.listens()[:1] == [FIRST_TRACK])
    before = len(session.listens())
    client.press("push button", "Shuffle", first=True)
    wait_for("shuffle on", lambda: client.has_state(client.find("push button", "Shuffle"), "checked"))
    # The shuffled queue is in place once its first track is played again.
    wait_for("the shuffled queue", lambda: len(session.listens()) == before + 1)
    played = [now_playing(client)]
    for _ in ALBUM_TRACKS[1:]:
        client.press("push button", "Next track")
        wait_for("the next track", lambda: now_playing(client) != played[-1], timeout=10)
        played.append(now_playing(client))
    # Every track of the album once.
    if sorted(played) != sorted("%s, %s" % (t, ARTIST) for t in ALBUM_TRACKS):
        raise JourneyFailed("shuffled play went %r" % played)
    wait_for("a listen for each", lambda: sorted(session.listens()[:6]) == sorted(ALBUM_TRACKS))
    # On into the related tracks, which may begin with the same track again:
    # the client's log tells each new current item, its name may not change.
    items = current_items(client)
    client.press("push button", "Next track")
    wait_for("the next track", lambda: current_items(client) > items, timeout=10)
    client.keys("space")
    wait_for("the pause", lambda: not any(n.name == "Pause" for n in client.nodes()), timeout=5)


def liked_playlist(session):
    """The titles in the account's liked playlist, on the stand-in."""
    token = session.token()
    liked = next(p for p in session.api("GET", "/api/playlists", token=token)
                 if p["name"] == "Titres likés")
    return [t["title"] for t in session.api("GET", "/api/playlists/%s/tracks" % liked["id"],
                                            token=token)]


def journey_like(session):
    client = Client(session)
    sign_in_with_the_keyboard(client, session)
    play_first_track_from_search(client)
    open_now_playing(client)
    client.press("push button", "Like")
    client.find("alert", "Added to Titres likés")
    wait_for("Like checked", lambda: client.has_state(client.find("push button", "Like"), "checked"))
    wait_for("the like on the stand-in", lambda: liked_playlist(session) == [FIRST_TRACK])
    client.press("push button", "Close now playing")
    client.press("push button", "Library")
    client.press("push button", "Liked Tracks*")
    row = "%s, %s, 0:20" % (FIRST_TRACK, ARTIST)
    client.find("list item", row)
    wait_for("one liked track", lambda: client.find("list", "Liked Tracks").description == "1 track")

    # Unliked from now playing while the liked page is underneath: it follows.
    open_now_playing(client)
    client.press("push button", "Like")
    client.find("alert", "Removed from Titres likés")
    wait_for("the unlike on the stand-in", lambda: liked_playlist(session) == [])
    client.press("push button", "Close now playing")
    wait_for("no liked track", lambda: client.find("list", "Liked Tracks").description == "No tracks")
    if any(n.name == row for n in client.nodes()):
        raise JourneyFailed("the unliked track is still listed")

def lrc_lines(session, title):
    """The timed lines the stand-in serves for a title: [(seconds, text)]."""
    query = urllib.parse.urlencode({"track_name": title, "artist_name": ARTIST})
    with urllib.request.urlopen(session.origin + "/lrclib/api/search?" + query, timeout=5) as reply:
        synced = json.loads(reply.read())[0]["syncedLyrics"]
    lines = []
    for minutes, seconds, text in re.findall(r"^\[(\d+):(\d+\.\d+)\] ?(.*)$", synced, re.M):
        lines.append((int(minutes) * 60 + float(seconds), text))
    return lines


def journey_lyrics(session):
    lines = lrc_lines(session, FIRST_TRACK)
    texts = [text for _, text in lines]
    client = Client(session)
    sign_in_with_the_keyboard(client, session)
    play_first_track_from_search(client)
    open_now_playing(client)
    lyrics = client.find("push button", "Lyrics")
    if not client.has_state(lyrics, "checked"):
        client.press("push button", "Lyrics")
    wait_for("Lyrics on", lambda: client.has_state(lyrics, "checked"))
    client.find("list item", texts[0])
    seek = client.find("slider", "Position in track")

    def sung():
        """A sung line not seen yet, with the position it was read at (s)."""
        position = seek.queryValue().currentValue / 1000
        for node in client.nodes():
            if (node.getRoleName() == "list item" and node.name in texts and
                    node.name not in seen and client.has_state(node, "selected")):
                return node.name, position
        return None

    # Each sung line is the one of the audio's position, and it moves on.
    seen = []
    while len(seen) < 3:
        name, position = wait_for("a sung line after %r" % seen, sung, timeout=6)
        index = texts.index(name)
        start, end = lines[index][0], lines[index + 1][0]
        # The line and the slider are read a moment apart.
        if not start - 0.5 <= position <= end + 0.5:
            raise JourneyFailed("%r sung at %.1f s (it runs %.1f-%.1f s)" % (name, position, start, end))
        if seen and texts.index(seen[-1]) > index:
            raise JourneyFailed("the sung line went back from %r to %r" % (seen[-1], name))
        seen.append(name)

def journey_download_and_play_offline(session):
    client = Client(session)
    sign_in_with_the_keyboard(client, session)
    search_and_open_album(client)
    client.press("push button", "Download for offline listening", first=True)
    # The done mark: the button now offers the removal.
    wait_for("the done mark", lambda: any(n.name == "Remove from device" and
                                          n.getRoleName() == "push button"
                                          for n in client.nodes()), timeout=30)
    rows = [n.name for n in client.nodes() if n.getRoleName() == "list item" and
            n.name.startswith(tuple(ALBUM_TRACKS))]
    if not rows or not all(name.endswith(", downloaded") for name in rows):
        raise JourneyFailed("the rows read %r" % rows)
    files = [os.path.join(folder, name)
             for folder, _, names in os.walk(session.env["XDG_DATA_HOME"])
             if os.path.basename(folder) == "cache_data" for name in names]
    if len(files) != len(ALBUM_TRACKS) or not all(os.path.getsize(f) > 0 for f in files):
        raise JourneyFailed("the downloaded files are %r" % files)

    session.stop_standin()
    try:
        client.press("push button", "Play", first=True)
        client.find("push button", "Now playing: %s, %s" % (FIRST_TRACK, ARTIST))
        open_now_playing(client)
        seek = client.find("slider", "Position in track")
        wait_for("the offline track to play",
                 lambda: seek.queryValue().currentValue >= 1500, timeout=10)
    finally:
        session.start_standin(session.port)

def playlists_on_standin(session):
    """{name: [titles]} of the demo account's playlists, on the stand-in."""
    token = session.token()
    return {p["name"]: [t["title"] for t in session.api(
                "GET", "/api/playlists/%s/tracks" % p["id"], token=token)]
            for p in session.api("GET", "/api/playlists", token=token)}


BROWSER = """#!/usr/bin/python3
# The browser the client opens for the Spotify sign-in: it follows the
# authorisation's redirect back to the client's loopback listener.
import sys, urllib.request
with open(sys.argv[0] + ".log", "a") as log:
    with urllib.request.urlopen(sys.argv[1], timeout=10) as reply:
        log.write("%d %s\\n" % (reply.status, reply.geturl()))
"""


def journey_imports(session):
    client = Client(session)
    sign_in_with_the_keyboard(client, session)
    client.press("push button", "Library")
    client.press("push button", "Create Playlist")
    client.find("heading", "Create Playlist")
    client.focus("text", "Playlist URL")
    client.type("https://www.deezer.com/playlist/908622001")
    client.press("push button", "Import")
    # The imported playlist opens, its tracks in the stand-in's order.
    page = client.find("list", "Orvo Discoveries")
    wait_for("the imported tracks", lambda: page.description == "11 tracks")
    deezer = session.api("GET", "/api/deezer/api/playlist/908622001",
                         token=session.token())["tracks"]["data"]
    wait_for("the import on the stand-in", lambda: playlists_on_standin(session).get(
        "Orvo Discoveries") == [t["title"] for t in deezer])
    first = "%s, %s, " % (deezer[0]["title"], deezer[0]["artist"]["name"])
    client.find("list item", first + "*")

    client.press("push button", "Back")
    client.press("push button", "Create Playlist")
    client.press("push button", "Connect with Spotify")
    # Connected: the account's Spotify playlists are offered for import.
    client.press("push button", "Import Road Trip Mix")
    client.find("list", "Road Trip Mix")
    if not os.path.exists(session.browser + ".log"):
        raise JourneyFailed("the client did not open the browser")
    wait_for("the Spotify import on the stand-in",
             lambda: playlists_on_standin(session).get("Road Trip Mix"))

def page_rows(client, titles):
    """The titles of the page's rows among `titles`, top to bottom as shown.
    The tree keeps a list's rows in the order they were made, which a move
    does not change, so the rows are ordered by where they are drawn."""
    rows = []
    for node in client.nodes():
        try:
            if node.getRoleName() == "list item":
                top = node.queryComponent().getExtents(client.atspi.DESKTOP_COORDS).y
                rows += [(top, t) for t in titles if node.name.startswith(t + ", ")]
        except Exception:
            pass  # a row that was being replaced
    return [title for _, title in sorted(rows)]


def journey_playlist(session):
    name = "Night drive"
    added = [SECOND_TRACK, FIRST_TRACK, "Overpass"]
    client = Client(session)
    sign_in_with_the_keyboard(client, session)
    client.press("push button", "Library")
    client.press("push button", "Create Playlist")
    client.find("heading", "Create Playlist")
    client.type(name)
    client.press("push button", "Save")
    client.find("list", name)

    client.press("push button", "Search")
    client.type("Night Transit")

    def no_sheet():
        return not any(n.getRoleName() == "dialog" for n in client.nodes())

    for title in added[:-1]:
        client.press("push button", "More options for " + title)
        options = client.find("dialog", "More options for " + title)
        client.press("list item", "Add to Playlist", within=options)
        sheet = client.find("dialog", "Add to Playlist")
        client.press("list item", name + ", *", within=sheet)
        client.find("alert", "Added to " + name)
        wait_for("the sheet to close", no_sheet, timeout=5)
    # The last one with the keyboard alone: the focus goes from the options
    # into the playlist sheet that replaces them, then back to the button.
    button = client.focus("push button", "More options for " + added[-1])
    client.keys("Return")
    options = client.find("dialog", "More options for " + added[-1])
    entry = client.find("list item", "Add to Playlist", within=options)
    # A listener reads the options first: the sheet has risen by then, so it
    # goes with its closing transition when the next sheet takes its place.
    time.sleep(1.0)
    client.keys("Tab")
    wait_for("the focus on Add to Playlist", lambda: client.has_state(entry, "focused"), timeout=5)
    client.keys("Return")
    sheet = client.find("dialog", "Add to Playlist")
    row = client.find("list item", name + ", *", within=sheet)
    wait_for("the options to close", lambda: not any(
        n.getRoleName() == "dialog" and n.name.startswith("More options")
        for n in client.nodes()), timeout=5)
    for _ in range(4):
        if client.has_state(row, "focused"):
            break
        client.keys("Tab")
        time.sleep(0.2)
    wait_for("the focus on the playlist's row", lambda: client.has_state(row, "focused"), timeout=5)
    client.keys("Return")
    client.find("alert", "Added to " + name)
    wait_for("the sheet to close", no_sheet, timeout=5)
    wait_for("the focus back on the options button",
             lambda: client.has_state(button, "focused"), timeout=5)

    client.press("push button", "Library")
    client.press("push button", name + "*")
    wait_for("the added tracks in order", lambda: page_rows(client, added) == added)
    # The first row moved down twice in quick succession ends last.
    client.focus("list item", SECOND_TRACK + ", *")
    client.keys("alt+Down", "alt+Down")
    moved = [FIRST_TRACK, "Overpass", SECOND_TRACK]
    try:
        wait_for("the moved row last", lambda: page_rows(client, added) == moved, timeout=5)
    except JourneyFailed:
        raise JourneyFailed("after Alt+Down twice the rows read %r" % page_rows(client, added))
    # Delete asks first.
    client.focus("list item", "Overpass, *")
    client.keys("Delete")
    client.press("push button", "Remove")
    kept = [FIRST_TRACK, SECOND_TRACK]
    try:
        wait_for("the row removed", lambda: page_rows(client, added) == kept, timeout=5)
    except JourneyFailed:
        raise JourneyFailed("after removing a row the rows read %r" % page_rows(client, added))
    wait_for("the stand-in in the page's order",
             lambda: playlists_on_standin(session).get(name) == kept, timeout=5)


JOURNEYS = {
    "sign-in": journey_sign_in,
    "play-an-album": journey_play_an_album,
    "switch-account": journey_switch_account,
    "search-and-shuffle": journey_search_and_shuffle,
    "like": journey_like,
    "lyrics": journey_lyrics,
    "playlist": journey_playlist,
    "imports": journey_imports,
    "download-and-play-offline": journey_download_and_play_offline,
}

# Journeys that stop at a fault of the client not mended yet: run by name only.
OPEN_FAULTS = set()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", default=None)
    parser.add_argument("journeys", nargs="*",
                        default=[name for name in JOURNEYS if name not in OPEN_FAULTS])
    args = parser.parse_args()
    out = args.out or os.path.join(args.build, "e2e")
    os.makedirs(out, exist_ok=True)

    # One X server, bus and stand-in for all: each journey starts its own
    # client, which starts signed out (no keychain on the private bus).
    work = tempfile.mkdtemp(prefix="orvo-e2e-")
    session = Session(os.path.abspath(args.build), work)
    failed = []
    try:
        session.start()
        for name in args.journeys:
            started = time.monotonic()
            try:
                JOURNEYS[name](session)
                print("journey %s: passed in %.1f s" % (name, time.monotonic() - started))
            except Exception:
                failed.append(name)
                shot = os.path.join(out, name + ".png")
                session.screenshot(shot)
                # The client's own lines tell what it did meanwhile.
                for i, client in enumerate(session.clients):
                    shutil.copy(client.log, os.path.join(out, "%s-client-%d.log" % (name, i)))
                print("journey %s: FAILED after %.1f s (screenshot %s, client log beside it)" %
                      (name, time.monotonic() - started, shot))
                traceback.print_exc()
            finally:
                for client in session.clients:
                    client.close()
                session.clients.clear()
    finally:
        session.stop()
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
