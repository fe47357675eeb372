#!/usr/bin/python3
"""How the journeys find a node, on a small accessibility tree that changes
as they look, the way the client's does right after signing in."""

import os
import sys
import types
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journeys  # noqa: E402

SHOWING = "showing"


class Gone(Exception):
    """What the bus answers about an object that no longer exists."""


class Node:
    def __init__(self, role, name="", shown=True, placed=True, children=(), on_look=None):
        self.role, self._name, self.shown, self.placed = role, name, shown, placed
        self.children = list(children)
        self.gone = False
        # Called the first time the node's state is read: the window changes meanwhile.
        self.on_look = on_look

    def _alive(self):
        if self.gone:
            raise Gone(self._name)

    @property
    def name(self):
        self._alive()
        return self._name

    def getRoleName(self):
        self._alive()
        return self.role

    def getState(self):
        self._alive()
        if self.on_look:
            look, self.on_look = self.on_look, None
            look()
        return types.SimpleNamespace(contains=lambda state: state == SHOWING and self.shown)

    @property
    def childCount(self):
        self._alive()
        return len(self.children)

    def getChildAtIndex(self, index):
        self._alive()
        return self.children[index]

    def queryComponent(self):
        self._alive()
        if not self.placed:
            raise NotImplementedError
        return self


def mini_player():
    # Without a current track the bar is hidden: no place on the screen.
    return Node("push button", "Now playing: , ", shown=False, placed=False, children=[
        Node("push button", "Play", shown=False, placed=False)])


def client_of(app):
    client = journeys.Client.__new__(journeys.Client)
    client.atspi = types.SimpleNamespace(STATE_SHOWING=SHOWING)
    client.app = app
    return client


def album_window(play_shown=True, login_leaving=False):
    """The shell with the album page and the hidden mini player; with
    `login_leaving`, the sign-in page's nodes still come first and go while
    the window is being read."""
    album_play = Node("push button", "Play", shown=play_shown)
    album = Node("list", "Night Transit", children=[
        Node("heading", "Night Transit"), album_play,
        Node("list item", "Platform Nine, Lumen Drift, 0:20")])
    shell = Node("layered pane", children=[Node("layered pane", children=[album]),
                                           mini_player(), Node("push button", "Home")])
    root = Node("layered pane", children=[shell])
    if login_leaving:
        back = Node("push button", "Back", shown=False)
        title = Node("heading", "Login")

        def leave():
            for node in (back, title):
                node.gone = True
                root.children.remove(node)
        title.on_look = leave
        root.children[:0] = [back, title]
    app = Node("application", "Orvo", children=[Node("frame", "Orvo", children=[root])])
    return app, album_play


class FindTest(unittest.TestCase):
    def test_press_target_is_the_pages_play_never_the_hidden_mini_players(self):
        cases = {
            "the sign-in page goes while the window is read": dict(login_leaving=True),
            "the page's Play is scrolled out of view": dict(play_shown=False),
        }
        for case, window in cases.items():
            with self.subTest(case):
                app, album_play = album_window(**window)
                self.assertIs(client_of(app).find("push button", "Play", timeout=1), album_play)

    def test_a_hidden_control_alone_is_never_found(self):
        app = Node("application", "Orvo", children=[Node("frame", "Orvo", children=[
            Node("layered pane", children=[mini_player()])])])
        with self.assertRaises(journeys.JourneyFailed):
            client_of(app).find("push button", "Play", timeout=0.5)


if __name__ == "__main__":
    unittest.main()
