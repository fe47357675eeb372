#!/usr/bin/env python3
"""Sound measurements through the program's own audio path.

Each case writes small tone fixtures, plays them as a queue through the audio
handler and libmpv (sound_render) with libmpv's "pcm" output, which renders
the queue into a WAV file, and examines that file.

    bench/sound_bench.py --build build gap

gap: two 1 s tones queued one after the other; the silence between the last
     sample of the first and the first sample of the second, in ms. The "pcm"
     output is not timed: it shows what libmpv joins, not the time a listener
     waits while the next item opens.
gap-realtime: the same two tones played in real time into a PulseAudio null
     sink (a private server started here) and recorded from its monitor: the
     silence a listener hears.
loudness: two 12 s pink-ish noise fixtures 10 dB apart, each rendered with
     normalisation off and per track; their integrated loudness (ffmpeg's
     ebur128) and the difference between them; the momentary loudness of the
     quiet one normalised over its first seconds (a gain that ramps in shows
     as rising values); the peak of the loud one with the preamp at +12 dB
     (clipping prevention).
eq: a 1 kHz tone at -24 dBFS rendered flat and with the 1 kHz band at +12 dB;
     the level change, and for flat the largest difference from the source;
     then the peak of a -3 dBFS tone raised by 12 dB (clipping prevention).
eq-live: a 2 s tone played in real time (as gap-realtime) while the equaliser
     changes 0.7 s in: the longest silence heard.
--sound: the gap cases with normalisation per track and the Vocal curve on,
     with 9 s tones.
"""

import argparse
import contextlib
import math
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import time
import wave

RATE = 48000


def write_tone(path, seconds, frequency=1000.0, amplitude=0.5):
    """A stereo 16-bit tone."""
    return write_samples(path, [amplitude * math.sin(2 * math.pi * frequency * i / RATE)
                                for i in range(int(RATE * seconds))])


def write_noise(path, seconds, level_db):
    """Stereo 16-bit noise with a falling spectrum (a running sum of white
    noise, leaky), scaled to an RMS level in dBFS."""
    generator = random.Random(7)
    values, state = [], 0.0
    for _ in range(int(RATE * seconds)):
        state = 0.98 * state + generator.uniform(-1, 1)
        values.append(state)
    rms = math.sqrt(sum(v * v for v in values) / len(values))
    scale = 10 ** (level_db / 20) / rms
    return write_samples(path, [v * scale for v in values])


def write_samples(path, values):
    frames = bytearray()
    for v in values:
        value = max(-32768, min(32767, int(round(32767 * v))))
        frames += struct.pack("<hh", value, value)
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))
    return path


def read_left(path):
    """The first channel as floats in -1..1, and the sample rate. libmpv
    writes the extensible WAV header, which the wave module does not read."""
    with open(path, "rb") as source:
        data = source.read()
    position, fmt, samples = 12, None, b""
    while position + 8 <= len(data):
        name, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        body = data[position + 8:position + 8 + size]
        if name == b"fmt ":
            fmt = body
        elif name == b"data":
            samples = body
        position += 8 + size + (size & 1)
    tag, channels, rate = struct.unpack("<HHI", fmt[:8])
    bits = struct.unpack("<H", fmt[14:16])[0]
    if tag == 0xFFFE:  # extensible: the real format leads the sub-format GUID
        tag = struct.unpack("<H", fmt[24:26])[0]
    if tag == 3 and bits == 32:
        values, scale = struct.unpack(f"<{len(samples) // 4}f", samples), 1.0
    elif tag == 1 and bits == 16:
        values, scale = struct.unpack(f"<{len(samples) // 2}h", samples), 32768.0
    elif tag == 1 and bits == 32:
        values, scale = struct.unpack(f"<{len(samples) // 4}i", samples), 2147483648.0
    else:
        raise SystemExit(f"unexpected WAV format {tag}, {bits} bits")
    return [v / scale for v in values[::channels]], rate


@contextlib.contextmanager
def null_sink(workdir):
    """A private PulseAudio server playing into a null sink, in real time."""
    runtime = os.path.join(workdir, "pulse")
    os.makedirs(runtime)
    socket = os.path.join(runtime, "native")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, PULSE_SERVER=f"unix:{socket}")
    server = subprocess.Popen(
        ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
         "--load=module-null-sink sink_name=orvo_bench rate=48000",
         f"--load=module-native-protocol-unix socket={socket}"],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            if subprocess.run(["pactl", "info"], env=env, capture_output=True).returncode == 0:
                break
            time.sleep(0.1)
        else:
            raise SystemExit("PulseAudio did not start")
        yield env
    finally:
        server.terminate()
        server.wait()


SOUND_ON = ["--normalise", "track", "--eq", "-3,-2,-1,0,2,4,4,2,0,-1"]
SOUND = []


def render_realtime(build, workdir, files, options=()):
    """Plays files as one queue into a null sink and records what it played."""
    recording = os.path.join(workdir, "recording.wav")
    with null_sink(workdir) as env:
        recorder = subprocess.Popen(
            ["parecord", "-d", "orvo_bench.monitor", "--rate=48000", "--channels=2",
             "--format=s16le", "--file-format=wav", recording], env=env)
        time.sleep(0.5)
        subprocess.run([os.path.join(build, "bench", "sound_render"), "--ao", "pulse",
                        *SOUND, *options, *files],
                       cwd=workdir, env=env, check=True)
        time.sleep(0.5)
        recorder.terminate()
        recorder.wait()
    return recording


def render(build, workdir, files, options=(), name="audiodump.wav"):
    """Plays files as one queue into workdir/audiodump.wav; returns its path,
    renamed to name."""
    program = os.path.join(build, "bench", "sound_render")
    dump = os.path.join(workdir, "audiodump.wav")
    if os.path.exists(dump):
        os.remove(dump)
    subprocess.run([program, *SOUND, *options, *files], cwd=workdir, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    target = os.path.join(workdir, name)
    os.replace(dump, target)
    return target


def ebur128(path, *arguments, options=""):
    """What ffmpeg's EBU R128 meter writes about the file."""
    return subprocess.run(["ffmpeg", "-nostats", "-hide_banner", *arguments, "-i", path,
                           "-af", "ebur128" + options, "-f", "null", "-"],
                          capture_output=True, text=True, check=True).stderr


def integrated_loudness(path):
    """The integrated loudness, in LUFS."""
    return float(re.findall(r"I:\s+(-?[\d.]+|-inf) LUFS", ebur128(path))[-1])


def momentary_loudness(path, seconds, step=0.5):
    """(time, LUFS) of the 400 ms momentary loudness every `step` seconds up to `seconds`."""
    log = ebur128(path, "-v", "verbose", options="=framelog=verbose")
    values = {}
    for time_text, value in re.findall(r"t:\s*([\d.]+)\s.*?M:\s*(-?[\d.]+)", log):
        moment = round(float(time_text), 1)
        if moment <= seconds and math.isclose(moment / step, round(moment / step)):
            values[moment] = float(value)
    return sorted(values.items())


def sample_peak_db(path):
    """The largest sample, in dBFS."""
    log = ebur128(path, options="=peak=sample")
    return float(re.findall(r"Peak:\s+(-?[\d.]+|-inf) dBFS", log)[-1])


def rms_db(samples, rate, skip=0.3):
    """The RMS level in dBFS, leaving out the first and last `skip` seconds."""
    middle = samples[int(skip * rate):len(samples) - int(skip * rate)]
    rms = math.sqrt(sum(v * v for v in middle) / len(middle))
    return 20 * math.log10(rms)


def longest_gap_ms(samples, rate, threshold=0.05):
    """The longest run without a sample above threshold between the first and
    the last sample above it (a continuous tone has none longer than a
    fraction of its period)."""
    loud = [i for i, v in enumerate(samples) if abs(v) > threshold]
    if len(loud) < 2:
        raise SystemExit("the rendering holds no tone")
    longest = max(b - a for a, b in zip(loud, loud[1:])) - 1
    return 1000.0 * longest / rate


def gap_tones(workdir):
    """The two tones to join and the length of each: with the sound settings
    on, longer than the normaliser reads ahead, so that it levels them rather
    than letting them pass as they are."""
    seconds = 9.0 if SOUND else 1.0
    return [write_tone(os.path.join(workdir, name), seconds)
            for name in ("first.wav", "second.wav")], seconds


def case_gap(build, workdir):
    tones, seconds = gap_tones(workdir)
    samples, rate = read_left(render(build, workdir, tones))
    rendered = len(samples) / rate
    print(f"gap: {longest_gap_ms(samples, rate):.2f} ms of silence between the two tones "
          f"(rendered {rendered:.3f} s for {2 * seconds:.3f} s of tones)")


def case_gap_realtime(build, workdir):
    samples, rate = read_left(render_realtime(build, workdir, gap_tones(workdir)[0]))
    print(f"gap-realtime: {longest_gap_ms(samples, rate):.2f} ms of silence between the two "
          "tones as played")


def case_loudness(build, workdir):
    # Longer than the normaliser reads ahead: a shorter track passes untouched.
    loud = write_noise(os.path.join(workdir, "loud.wav"), 12.0, -20.0)
    quiet = write_noise(os.path.join(workdir, "quiet.wav"), 12.0, -30.0)
    for mode in ("off", "track"):
        levels = [integrated_loudness(render(build, workdir, [source], ["--normalise", mode],
                                             f"{mode}-{i}.wav"))
                  for i, source in enumerate((loud, quiet))]
        print(f"loudness {mode}: {levels[0]:.1f} and {levels[1]:.1f} LUFS, "
              f"{abs(levels[0] - levels[1]):.1f} LU apart")
    start = momentary_loudness(os.path.join(workdir, "track-1.wav"), 4.0)
    print("loudness start: the quiet one normalised, momentary "
          + ", ".join(f"{value:.1f}" for _, value in start)
          + f" LUFS at {start[0][0]:g} to {start[-1][0]:g} s, every 0.5 s")
    raised = render(build, workdir, [loud], ["--normalise", "track", "--preamp", "12"],
                    "raised.wav")
    print(f"loudness clipping: the loud one normalised with the preamp at +12 dB peaks at "
          f"{sample_peak_db(raised):+.2f} dBFS ({integrated_loudness(raised):.1f} LUFS)")


def case_eq(build, workdir):
    tone = write_tone(os.path.join(workdir, "tone.wav"), 2.0, 1000.0, 10 ** (-24 / 20))
    source, rate = read_left(tone)
    flat, _ = read_left(render(build, workdir, [tone], [], "flat.wav"))
    boost = ",".join("12" if i == 5 else "0" for i in range(10))
    boosted, _ = read_left(render(build, workdir, [tone], ["--eq", boost], "boost.wav"))
    difference = max(abs(a - b) for a, b in zip(source, flat))
    print(f"eq flat: {rms_db(flat, rate) - rms_db(source, rate):+.3f} dB, largest sample "
          f"difference {difference:.2e} ({len(flat)} of {len(source)} samples)")
    print(f"eq 1 kHz +12 dB: {rms_db(boosted, rate) - rms_db(source, rate):+.2f} dB")
    loud = write_tone(os.path.join(workdir, "loud.wav"), 2.0, 1000.0, 10 ** (-3 / 20))
    raised, _ = read_left(render(build, workdir, [loud], ["--eq", boost], "raised.wav"))
    peak = max(abs(v) for v in raised[int(0.3 * rate):])
    print(f"eq clipping: a -3 dBFS tone raised by 12 dB peaks at {20 * math.log10(peak):+.2f} dBFS")


def case_eq_live(build, workdir):
    tone = write_tone(os.path.join(workdir, "tone.wav"), 2.0, 1000.0, 0.1)
    boost = ",".join("6" if i == 5 else "0" for i in range(10))
    samples, rate = read_left(render_realtime(build, workdir, [tone], ["--then-eq", boost]))
    print(f"eq-live: {longest_gap_ms(samples, rate, 0.01):.2f} ms of silence while the "
          "equaliser changed")


CASES = {"gap": case_gap, "gap-realtime": case_gap_realtime, "loudness": case_loudness,
         "eq": case_eq, "eq-live": case_eq_live}


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--sound", action="store_true")
    parser.add_argument("cases", nargs="*", default=list(CASES))
    args = parser.parse_args()
    if args.sound:
        SOUND.extend(SOUND_ON)
    build = os.path.abspath(args.build)
    for name in args.cases:
        with tempfile.TemporaryDirectory(prefix="orvo-sound-") as workdir:
            CASES[name](build, workdir)


if __name__ == "__main__":
    sys.exit(main())
