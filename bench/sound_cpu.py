#!/usr/bin/env python3
"""CPU while playing, with the sound settings off and on.

Runs idle_cpu.py's "track, playing" case (a track playing, the mini player
shown, software renderer) twice: on a fresh profile (normalisation off, flat
equaliser), then on one whose preferences turn normalisation per track and the
Vocal curve on (gapless playback is always on). Needs what idle_cpu.py needs:
    DISPLAY=:20 PULSE_SERVER=unix:/tmp/pulse.sock bench/sound_cpu.py --build build
Other arguments go to idle_cpu.py (--idle, --settle, --shots ...).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import idle_cpu  # noqa: E402

SOUND_ON = {"settings_loudness_normalisation": "track", "settings_equaliser_preset": "vocal"}

plain_profile_env = idle_cpu.profile_env


def profile_env_with(preferences):
    def profile_env(profile, api_origin):
        env = plain_profile_env(profile, api_origin)
        folder = os.path.join(env["XDG_CONFIG_HOME"], "Orvo")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Orvo.conf"), "w") as store:
            store.write("[General]\n")
            store.writelines(f"{key}={value}\n" for key, value in preferences.items())
        return env
    return profile_env


def main():
    arguments = sys.argv[1:] + ["--only", "^track, playing$"]
    for label, preferences in (("sound settings off", {}), ("sound settings on", SOUND_ON)):
        print(label, flush=True)
        idle_cpu.profile_env = profile_env_with(preferences)
        sys.argv = [sys.argv[0], *arguments]
        idle_cpu.main()


if __name__ == "__main__":
    main()
