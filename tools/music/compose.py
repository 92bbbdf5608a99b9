"""Turns a score row (scores.py) into MIDI: the melody developed from its
motifs section by section, the accompaniment on the bass progression, the
held pad, and the drums and gongs of its style. The output is the same on
every run (the only randomness is seeded by the row)."""
import random

from midi import Song
from scores import MODES, TAIKO, TIMPANI

LEAD, ACCOMP, BASS, PAD, TAIKO_CH, TIMPANI_CH, KIT = 0, 1, 2, 3, 4, 5, 9
CHINESE_CYMBAL, CRASH, KICK, LOW_TOM, MID_TOM, HIGH_TOM, WOOD_HI, WOOD_LO = 52, 49, 36, 41, 45, 48, 76, 77


def parse(motif):
    notes = []
    for word in motif.replace("|", " ").split():
        d, n = word.split(":")
        notes.append((None if d == "-" else int(d), int(n)))
    assert sum(n for _, n in notes) == 16, f"a motif is two bars (16 eighths): {motif}"
    return notes


def key_of(row, degree, octave):
    scale = MODES[row["mode"]]
    o, step = divmod(degree, len(scale))
    return row["root"] + 12 * (octave + o) + scale[step]


def vary(notes, k, rng):
    """The k-th answer to a motif: stepped down, ornamented or mirrored, always closing on the root."""
    out = list(notes)
    if k % 3 == 0:
        out = [(None if d is None else d - 1, n) for d, n in out]
    elif k % 3 == 1:
        split = []
        for d, n in out:
            if d is not None and n >= 4 and rng.random() < 0.7:
                split += [(d, n - 2), (d + rng.choice((-1, 1)), 2)]
            else:
                split.append((d, n))
        out = split
    else:
        centre = 2
        out = [(None if d is None else 2 * centre - d, n) for d, n in out]
    # Close on the root (or its octave when the phrase sits high).
    for i in range(len(out) - 1, -1, -1):
        if out[i][0] is not None:
            d = out[i][0]
            out[i] = (5 if d >= 4 else 0, out[i][1])
            break
    return out


def ornament(notes, k, rng):
    """A repeat of a motif: the same shape with a passing note or two."""
    if k == 0:
        return notes
    out = []
    for d, n in notes:
        if d is not None and n == 2 and rng.random() < 0.3:
            out += [(d, 1), (d + rng.choice((-1, 1)), 1)]
        else:
            out.append((d, n))
    return out


def melody(song, row, rng):
    motifs = [parse(m) for m in row["motifs"]]
    seen = {}
    beat = 0.0
    for s, letter in enumerate(row["form"]):
        motif = motifs[(ord(letter) - ord("A")) % len(motifs)]
        k = seen.get(letter, 0)
        seen[letter] = k + 1
        lead = row["leads"][s % len(row["leads"])]
        song.program_at(LEAD, beat, lead)
        phrase = ornament(motif, k, rng) + vary(motif, k + s, rng)
        lift = 5 if (k == 2 and letter == "A") else 0  # the third time round sits an octave up
        for d, n in phrase:
            length = n / 2
            if d is not None:
                accent = 12 if (beat % 4) == 0 else 0
                vel = row["energy"] * 100 + accent + rng.randint(-6, 6)
                song.note(LEAD, beat, length * 0.95, key_of(row, d + lift, row["lead_octave"]), vel)
            beat += length


def accompaniment(song, row, rng, bars):
    prog = row["progression"]
    style = row["accompaniment"]
    e = row["energy"]
    for bar in range(bars):
        b = prog[bar % len(prog)]
        t = bar * 4
        if style == "arp":
            for i, step in enumerate([0, 2, 3, 5, 3, 2, 5, 3]):
                song.note(ACCOMP, t + i / 2, 1.0, key_of(row, b + step, 0), e * 62 + (10 if i == 0 else 0) + rng.randint(-5, 5))
        elif style == "drone":
            song.note(ACCOMP, t, 2.0, key_of(row, b + 5, 0), e * 70)
            song.note(ACCOMP, t + 2.5, 1.5, key_of(row, b + 3, 0), e * 55)
        else:  # ostinato in sixteenths
            for i, step in enumerate([0, 0, 5, 0, 3, 0, 5, 2] * 2):
                song.note(ACCOMP, t + i / 4, 0.24, key_of(row, b + step, 0),
                          e * (78 if i % 4 == 0 else 58) + rng.randint(-4, 4))
        # The bass: the progression's degree an octave down.
        low = key_of(row, b, -1)
        if style == "ostinato":
            for i in range(8):
                song.note(BASS, t + i / 2, 0.45, low, e * (95 if i % 2 == 0 else 70))
        else:
            song.note(BASS, t, 2.0, low, e * 80)
            song.note(BASS, t + 2, 2.0, key_of(row, b + 3, -1), e * 70)
        if row["pad"] is not None:
            for step in (0, 3, 5):
                song.note(PAD, t, 4.0, key_of(row, b + step, 0), e * 48)


def gong(song, t, vel):
    song.note(KIT, t, 4, CHINESE_CYMBAL, vel)
    song.note(TIMPANI_CH, t, 3, 38, vel * 0.9)


def drums(song, row, rng, bars):
    style = row["drums"]
    e = row["energy"]
    section = 4
    for bar in range(bars):
        t = bar * 4
        first = bar % section == 0
        last = bar % section == section - 1
        if style == "calm":
            if bar % 2 == 0:
                song.note(TAIKO_CH, t, 1, 41, e * 70)
            song.note(KIT, t + 2.5, 0.5, WOOD_LO, e * 40)
            if first:
                song.note(KIT, t, 4, CHINESE_CYMBAL, e * 45)
        elif style in ("battle", "boss"):
            heavy = style == "boss"
            for beat, vel in ((0, 110), (0.75, 70), (1.5, 85), (2, 105), (3, 95), (3.5, 70)):
                song.note(TAIKO_CH, t + beat, 0.5, 38 if heavy else 41, e * vel)
            song.note(KIT, t, 0.5, KICK, e * 100)
            song.note(KIT, t + 2, 0.5, KICK, e * 95)
            if heavy:
                for i in range(8):
                    song.note(TAIKO_CH, t + i / 2 + 0.25, 0.25, 45, e * 55)
                song.note(TIMPANI_CH, t, 1, key_of(row, 0, -1), e * 100)
                song.note(TIMPANI_CH, t + 2, 1, key_of(row, 3, -2), e * 90)
            for i in range(8):
                song.note(KIT, t + i / 2, 0.25, WOOD_HI if i % 2 else WOOD_LO,
                          e * (45 if i % 2 else 30))
            if last:
                for i, tom in enumerate([HIGH_TOM, HIGH_TOM, MID_TOM, MID_TOM, LOW_TOM, LOW_TOM, LOW_TOM, LOW_TOM]):
                    song.note(KIT, t + 3 + i / 8, 0.12, tom, e * (70 + 5 * i))
            if first:
                gong(song, t, e * (120 if heavy else 100))
            elif heavy and bar % 2 == 0:
                song.note(KIT, t, 2, CHINESE_CYMBAL, e * 80)
        elif style == "victory":
            song.note(TAIKO_CH, t, 0.5, 43, e * 100)
            song.note(TAIKO_CH, t + 2, 0.5, 43, e * 90)
            song.note(TAIKO_CH, t + 3.5, 0.5, 45, e * 70)
            for i in range(4):
                song.note(KIT, t + i + 0.5, 0.25, WOOD_HI, e * 50)
            if first:
                song.note(KIT, t, 3, CRASH, e * 90)
                gong(song, t, e * 80)
        elif style == "defeat":
            if first:
                gong(song, t, e * 90)
                for i in range(16):  # a low roll swelling into the bar
                    song.note(TIMPANI_CH, t + i / 4, 0.25, key_of(row, 0, 0) - 12, e * (30 + 3 * i))
            elif bar % 2 == 0:
                song.note(TAIKO_CH, t, 2, 36, e * 65)


def compose(row, repeats=2):
    """The piece played `repeats` times in a row (the render keeps one pass from the middle)."""
    song = Song(row["bpm"])
    bars = row["bars"]
    song.program(ACCOMP, row["accomp"], 92, 40, 50)
    song.program(BASS, row["bass"], 96, 64, 30)
    if row["pad"] is not None:
        song.program(PAD, row["pad"], 62, 90, 70)
    song.program(TAIKO_CH, TAIKO, 105, 58, 40)
    song.program(TIMPANI_CH, TIMPANI, 95, 70, 50)
    song.program(KIT, 0, 90, 64, 45)
    song.program(LEAD, row["leads"][0], 110, 72, 60)
    rng = random.Random(row["seed"])
    one = Song(row["bpm"])  # one pass, written once and copied
    melody(one, row, rng)
    accompaniment(one, row, rng, bars)
    drums(one, row, rng, bars)
    for r in range(repeats):
        offset = r * bars * 4 * 480
        song.events += [(tick + offset, order, data) for tick, order, data in one.events]
    return song, bars * 4
