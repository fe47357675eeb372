"""The simulated listener: what the soak does in the client, through xdotool.

Places are window coordinates of the 1280x800 layout (mouse) and the global
shortcuts (keyboard). A round is what a listener does while one track plays:

  home       open the home tab; every other round start a track from its first row
  search     Ctrl+F, type a query, "Play Next" on the second result,
             "View Album" on the first
  album      scroll through the album page (round 2: download the album)
  playlist   library tab, open "Liked Tracks"
  playing    open the now playing screen, switch the lyrics, like or unlike
             (Ctrl+L), open the queue and remove a track, close both
  skip       every third round, Ctrl+Right

Each round saves a screenshot of the album page and of the queue, so that a
run can be checked by eye.
"""

import os
import subprocess
import time

# The navigation bar and the mini player.
HOME_TAB, LIBRARY_TAB = (213, 760), (1065, 760)
MINI_PLAYER = (300, 690)
# The home screen's first row of cards, from the left.
FIRST_ROW = [(86 + 156 * i, 210) for i in range(8)]
# Search results ("All"): the option buttons of the first two tracks, and the
# entries of the track options sheet.
FIRST_RESULT_OPTIONS, SECOND_RESULT_OPTIONS = (1247, 183), (1247, 247)
PLAY_NEXT, VIEW_ALBUM = (101, 588), (110, 756)
ALBUM_DOWNLOAD = (1240, 450)
LIKED_TRACKS_CARD = (113, 166)
# The now playing screen and its queue sheet (the fifth row's remove button).
LYRICS_BUTTON, QUEUE_BUTTON = (512, 742), (767, 742)
QUEUE_FIFTH_REMOVE = (1253, 444)
LOGIN_USERNAME = (640, 362)

QUERIES = ["night", "velvet", "moss", "paper", "glass", "cartes", "noon", "kestrel"]
DOWNLOAD_ROUND = 2


class Listener:
    def __init__(self, env, check, pace, shots):
        # check() raises when the client or a service it needs has ended.
        self.env, self.check, self.pace, self.shots = env, check, pace, shots
        os.makedirs(shots, exist_ok=True)

    def xdotool(self, *args):
        self.check()
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True)

    def pause(self, factor=1.0):
        time.sleep(self.pace * factor)

    def click(self, place, settle=1.0):
        self.xdotool("mousemove", *place, "click", "1")
        self.pause(settle)

    def key(self, keys, settle=1.0):
        self.xdotool("key", keys)
        self.pause(settle)

    def type(self, text, settle=1.0):
        self.xdotool("type", "--delay", "40", text)
        self.pause(settle)

    def scroll(self, place, button, times):
        self.xdotool("mousemove", *place, "click", "--repeat", times, "--delay", "80", button)
        self.pause()

    def screenshot(self, name):
        subprocess.run(["import", "-window", "root", os.path.join(self.shots, name + ".png")],
                       env=self.env, check=True)

    def sign_in(self, user, password):
        # Without a window manager the window takes keys once clicked.
        self.click(LOGIN_USERNAME, 0.5)
        self.type(user, 0.2)
        self.key("Tab", 0.2)
        self.type(password, 0.2)
        self.key("Return", 3)
        self.screenshot("r00-home")

    def play_round(self, n):
        # Whatever a previous round left open (a sheet, now playing) closes.
        self.key("Escape", 0.3)
        self.key("Escape", 0.3)

        self.click(HOME_TAB)
        if n % 2 == 1:
            self.click(FIRST_ROW[(n // 2) % len(FIRST_ROW)])

        self.key("ctrl+f", 0.5)
        self.key("ctrl+a", 0.2)
        self.type(QUERIES[n % len(QUERIES)], 1.5)
        self.click(SECOND_RESULT_OPTIONS, 0.7)
        self.click(PLAY_NEXT)
        self.click(FIRST_RESULT_OPTIONS, 0.7)
        self.click(VIEW_ALBUM, 1.5)

        self.scroll((640, 500), 5, 6)
        self.scroll((640, 500), 4, 6)
        if n == DOWNLOAD_ROUND:
            self.click(ALBUM_DOWNLOAD, 2)
        self.screenshot(f"r{n:02d}-album")

        self.click(LIBRARY_TAB)
        self.click(LIKED_TRACKS_CARD, 1.5)

        self.click(MINI_PLAYER, 1.5)
        self.click(LYRICS_BUTTON)
        self.key("ctrl+l")
        self.click(QUEUE_BUTTON)
        self.click(QUEUE_FIFTH_REMOVE)
        self.screenshot(f"r{n:02d}-queue")
        self.key("Escape", 0.5)
        self.key("Escape")

        if n % 3 == 0:
            self.key("ctrl+Right")
