#!/usr/bin/env python3
"""Renders the scores (scores.py) to the game's music: MIDI through FluidSynth
with the General MIDI sound font, cut to one seamless loop, levelled, and
encoded as Ogg Vorbis into assets/sound/music/.

    python3 tools/music/render.py [NAME ...]     (default: every piece)

Needs fluidsynth, fluid-soundfont-gm and vorbis-tools (tools/setup.sh
--sound-tools); the game itself only reads the .ogg files. Each piece is
rendered twice in a row and the second pass kept: it starts with the tail
of the notes that ring over from the end, so its end joins its start
without a click. The one-pass MIDI is kept in tools/music/midi/."""
import array
import math
import os
import subprocess
import sys
import tempfile
import wave
from concurrent.futures import ProcessPoolExecutor

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(HERE))

from compose import compose  # noqa: E402
from scores import PIECES  # noqa: E402

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 48000
TARGET_RMS = 0.12   # every piece at one loudness; the bank sets the music's level
PEAK = 0.9
QUALITY = "-1"      # oggenc quality: about 48 kbit/s stereo


def render(name):
    row = PIECES[name]
    song, beats = compose(row, repeats=1)
    song.write(os.path.join(HERE, "midi", name + ".mid"), beats)
    song, beats = compose(row, repeats=2)
    seconds = beats * 60 / row["bpm"]
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "x.mid")
        raw = os.path.join(tmp, "x.wav")
        song.write(mid, 2 * beats + 8 * row["bpm"] / 60)  # and 8 s for the last notes to ring out
        subprocess.run(["fluidsynth", "-ni", "-q", "-r", str(RATE), "-g", "0.5", "-F", raw, SOUND_FONT, mid],
                       check=True, stdout=subprocess.DEVNULL)
        with wave.open(raw) as w:
            assert w.getframerate() == RATE and w.getnchannels() == 2 and w.getsampwidth() == 2
            pcm = array.array("h", w.readframes(w.getnframes()))
        start = round(seconds * RATE)
        loop = pcm[2 * start:2 * (2 * start)]
        rms = math.sqrt(sum(v * v for v in loop[::7]) / max(1, len(loop[::7]))) / 32768
        peak = max(abs(v) for v in loop) / 32768
        g = min(TARGET_RMS / max(rms, 1e-6), PEAK / max(peak, 1e-6))
        out = array.array("h", (max(-32767, min(32767, int(v * g))) for v in loop))
        cut = os.path.join(tmp, "loop.wav")
        with wave.open(cut, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(out.tobytes())
        ogg = os.path.join(ROOT, "assets", "sound", "music", name + ".ogg")
        subprocess.run(["oggenc", "-Q", "-q", QUALITY, "-o", ogg, cut], check=True)
    return name, len(out) // 2 / RATE, os.path.getsize(ogg)


def main():
    names = sys.argv[1:] or list(PIECES)
    os.makedirs(os.path.join(HERE, "midi"), exist_ok=True)
    with ProcessPoolExecutor(max_workers=6) as pool:
        for name, seconds, size in pool.map(render, names):
            print(f"{name}: {seconds:.2f} s, loops at {seconds:.2f} s to 0, {size / 1024:.0f} KB")


if __name__ == "__main__":
    main()
