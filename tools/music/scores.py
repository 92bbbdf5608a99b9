"""The game's music as scores: one row per piece. Melodies are written as
motifs in scale degrees (pentatonic modes) and eighth notes; compose.py
develops them into sections, adds the accompaniment, the drums and the gongs,
and writes MIDI. Edit a row here and run tools/music/render.py.

Motif text: "DEGREE:EIGHTHS ..." with "-" for a rest; bars are eight eighths
(4/4). Degrees count steps of the mode from the root (5 = the octave above,
-1 the step below the root)."""

MODES = {  # semitones of the Chinese pentatonic modes
    "gong": [0, 2, 4, 7, 9],
    "shang": [0, 2, 5, 7, 10],
    "jue": [0, 3, 5, 8, 10],
    "zhi": [0, 2, 5, 7, 9],
    "yu": [0, 3, 5, 7, 10],
}

# General MIDI programs (0-based) used by the scores.
KOTO, SHAMISEN, SHAKUHACHI, PAN_FLUTE, FLUTE = 107, 106, 77, 75, 73
TAIKO, TOM, TIMPANI, STRINGS, SLOW_STRINGS, TREMOLO = 116, 117, 47, 48, 49, 44
HARP, DULCIMER, FIDDLE, CELLO, CONTRABASS, PIZZICATO = 46, 15, 110, 42, 43, 45
SITAR, CHOIR, BELLS = 104, 52, 14


def piece(**kw):
    row = dict(
        bpm=80,               # beats a minute
        bars=16,              # bars of 4/4 in one loop
        root=57,              # MIDI key of the mode's root (57 = A3)
        mode="yu",
        motifs=[],            # two-bar motifs, see the module text
        form="AABA",          # one letter per four-bar section; a letter is a motif (A = first), repeats vary
        leads=[SHAKUHACHI],   # lead instrument of each section in turn
        lead_octave=1,        # octaves above the root
        progression=[0, 0, 3, 2],  # bass degree per bar, repeating
        accompaniment="arp",  # "arp" (plucked eighths), "drone" (held), "ostinato" (driving sixteenths)
        accomp=KOTO,
        bass=CELLO,
        pad=None,             # a held chord under everything, or None
        drums="calm",         # "none", "calm", "battle", "boss", "victory", "defeat"
        energy=0.7,           # velocity scale 0..1
        seed=1,
    )
    row.update(kw)
    return row


PIECES = {
    # Track 1 (town): yu mode on A, koto and shakuhachi.
    "t1_calm": piece(bpm=76, bars=20, root=57, mode="yu", form="AABAB",
                     motifs=["0:3 1:1 2:2 4:2 | 3:4 2:2 -:2", "4:2 5:2 4:1 3:1 2:2 | 1:3 2:1 0:4"],
                     leads=[SHAKUHACHI, KOTO, SHAKUHACHI, PAN_FLUTE, SHAKUHACHI], progression=[0, 0, 3, 2, 0, 4, 3, 0],
                     accompaniment="arp", accomp=KOTO, bass=CELLO, pad=SLOW_STRINGS, drums="calm", energy=0.55, seed=11),
    "t1_battle": piece(bpm=124, bars=32, root=57, mode="yu", form="AABACBAB",
                       motifs=["0:1 0:1 2:2 3:1 4:1 3:2 | 2:2 1:2 0:4", "5:2 4:1 3:1 4:2 2:2 | 3:1 2:1 1:2 2:4",
                               "7:2 6:2 5:2 4:2 | 5:1 4:1 3:2 4:4"],
                       leads=[FLUTE, SHAMISEN, FLUTE, FIDDLE, SHAKUHACHI, FLUTE, SHAMISEN, FLUTE],
                       progression=[0, 0, 3, 2, 0, 4, 2, 3], accompaniment="ostinato", accomp=KOTO, bass=CONTRABASS,
                       drums="battle", energy=0.85, seed=12),
    "t1_defeat": piece(bpm=58, bars=10, root=45, mode="yu", form="AB", lead_octave=1,
                       motifs=["2:4 1:2 0:2 | -1:6 -:2", "0:3 -1:1 -2:4 | 0:8"],
                       leads=[SHAKUHACHI, SHAKUHACHI], progression=[0, -2, 0, 3], accompaniment="drone",
                       accomp=KOTO, bass=CELLO, pad=STRINGS, drums="defeat", energy=0.5, seed=13),
    "t1_victory": piece(bpm=104, bars=16, root=60, mode="gong", form="AABA",
                        motifs=["0:1 1:1 2:2 4:2 5:2 | 4:2 2:2 4:4", "5:2 4:2 2:1 1:1 2:2 | 1:2 0:2 1:4"],
                        leads=[PAN_FLUTE, KOTO, PAN_FLUTE, FLUTE], progression=[0, 3, 4, 0], accompaniment="arp",
                        accomp=HARP, bass=PIZZICATO, drums="victory", energy=0.8, seed=14),
    # Track 2: shang mode on D, dulcimer and flute.
    "t2_calm": piece(bpm=72, bars=20, root=50, mode="shang", form="ABABA", lead_octave=2,
                     motifs=["2:2 3:2 4:3 3:1 | 2:4 1:4", "4:2 3:1 2:1 1:2 0:2 | 1:6 -:2"],
                     leads=[FLUTE, DULCIMER, SHAKUHACHI, DULCIMER, FLUTE], progression=[0, 3, 1, 0, 4, 3, 1, 0],
                     accompaniment="arp", accomp=DULCIMER, bass=CELLO, pad=SLOW_STRINGS, drums="calm", energy=0.55,
                     seed=21),
    "t2_battle": piece(bpm=128, bars=32, root=50, mode="shang", form="AABBACAB", lead_octave=2,
                       motifs=["0:2 2:1 3:1 4:2 3:2 | 2:1 3:1 2:1 1:1 0:4", "4:1 4:1 5:2 4:1 3:1 2:2 | 3:2 4:2 1:4",
                               "2:1 3:1 4:1 5:1 6:2 5:2 | 4:2 3:2 2:4"],
                       leads=[FLUTE, DULCIMER, FIDDLE, FLUTE, SHAMISEN, FLUTE, DULCIMER, FIDDLE],
                       progression=[0, 0, 3, 1, 0, 4, 3, 1], accompaniment="ostinato", accomp=SHAMISEN,
                       bass=CONTRABASS, drums="battle", energy=0.85, seed=22),
    "t2_defeat": piece(bpm=56, bars=10, root=38, mode="shang", form="AB", lead_octave=2,
                       motifs=["4:4 3:2 1:2 | 0:6 -:2", "1:3 0:1 -1:4 | 0:8"],
                       leads=[FLUTE, SHAKUHACHI], progression=[0, 3, 1, 0], accompaniment="drone", accomp=DULCIMER,
                       bass=CELLO, pad=STRINGS, drums="defeat", energy=0.5, seed=23),
    "t2_victory": piece(bpm=108, bars=16, root=62, mode="zhi", form="AABA",
                        motifs=["0:2 2:1 3:1 4:2 5:2 | 4:1 3:1 2:2 0:4", "5:1 6:1 7:2 5:2 4:2 | 3:2 2:2 0:4"],
                        leads=[FLUTE, DULCIMER, FLUTE, PAN_FLUTE], progression=[0, 3, 1, 0], accompaniment="arp",
                        accomp=DULCIMER, bass=PIZZICATO, drums="victory", energy=0.8, seed=24),
    # Track 3: jue mode on E, shamisen and fiddle: darker, the tower's.
    "t3_calm": piece(bpm=68, bars=20, root=52, mode="jue", form="AABAB",
                     motifs=["0:4 1:2 2:2 | 1:2 0:2 -1:4", "2:2 3:2 4:2 3:2 | 2:3 1:1 0:4"],
                     leads=[SHAKUHACHI, FIDDLE, SHAKUHACHI, KOTO, FIDDLE], progression=[0, -1, 0, 2, 0, 3, -1, 0],
                     accompaniment="drone", accomp=KOTO, bass=CELLO, pad=CHOIR, drums="calm", energy=0.5, seed=31),
    "t3_battle": piece(bpm=128, bars=32, root=52, mode="jue", form="ABABCABC",
                       motifs=["0:1 1:1 2:1 1:1 0:2 -1:2 | 0:1 2:1 3:2 2:4", "3:2 4:1 3:1 2:2 1:2 | 0:2 1:2 -1:4",
                               "5:2 4:2 3:1 4:1 5:2 | 6:2 5:2 4:4"],
                       leads=[FIDDLE, SHAMISEN, FLUTE, SHAMISEN, FIDDLE, FLUTE, SHAMISEN, FIDDLE],
                       progression=[0, 0, -1, 0, 2, 0, 3, -1], accompaniment="ostinato", accomp=SHAMISEN,
                       bass=CONTRABASS, drums="battle", energy=0.9, seed=32),
    "t3_defeat": piece(bpm=54, bars=10, root=40, mode="jue", form="AB", lead_octave=2,
                       motifs=["2:4 1:4 | 0:4 -1:4", "0:2 -1:2 -2:4 | -1:8"],
                       leads=[FIDDLE, SHAKUHACHI], progression=[0, -1, 0, -2], accompaniment="drone", accomp=KOTO,
                       bass=CELLO, pad=CHOIR, drums="defeat", energy=0.5, seed=33),
    "t3_victory": piece(bpm=100, bars=16, root=64, mode="gong", form="AABA",
                        motifs=["4:2 2:1 4:1 5:2 4:2 | 2:2 1:2 2:4", "0:1 1:1 2:1 4:1 5:2 7:2 | 6:2 4:2 5:4"],
                        leads=[FLUTE, KOTO, FLUTE, SHAMISEN], progression=[0, 3, 4, 0], accompaniment="arp",
                        accomp=KOTO, bass=PIZZICATO, drums="victory", energy=0.8, seed=34),
    # Track 4 (the bosses): yu mode on C, faster and heavier: taiko, timpani, tremolo strings.
    "t4_calm": piece(bpm=84, bars=20, root=48, mode="yu", form="AABAB", lead_octave=2,
                     motifs=["0:2 -:1 0:1 2:2 3:2 | 2:2 0:2 -1:4", "3:2 4:2 5:2 4:1 3:1 | 2:4 0:4"],
                     leads=[SHAKUHACHI, SHAMISEN, SHAKUHACHI, FIDDLE, SHAKUHACHI],
                     progression=[0, 0, -1, 0, 3, 2, -1, 0], accompaniment="drone", accomp=SHAMISEN, bass=CONTRABASS,
                     pad=TREMOLO, drums="calm", energy=0.6, seed=41),
    "t4_battle": piece(bpm=144, bars=36, root=48, mode="yu", form="AABACABCA", lead_octave=2,
                       motifs=["0:1 0:1 0:1 2:1 3:2 2:1 3:1 | 4:2 3:2 2:4", "5:2 4:1 3:1 2:2 3:2 | 0:1 -1:1 0:2 -1:4",
                               "7:2 5:1 7:1 8:2 7:2 | 5:2 4:2 3:4"],
                       leads=[SHAMISEN, FIDDLE, SHAMISEN, FLUTE, FIDDLE, SHAMISEN, FIDDLE, FLUTE, SHAMISEN],
                       progression=[0, 0, -1, 0, 0, 3, 2, -1], accompaniment="ostinato", accomp=SHAMISEN,
                       bass=CONTRABASS, pad=TREMOLO, drums="boss", energy=1.0, seed=42),
    "t4_defeat": piece(bpm=52, bars=10, root=36, mode="yu", form="AB", lead_octave=2,
                       motifs=["3:4 2:2 0:2 | -1:6 -:2", "0:4 -1:2 -2:2 | 0:8"],
                       leads=[SHAKUHACHI, FIDDLE], progression=[0, -1, -2, 0], accompaniment="drone", accomp=KOTO,
                       bass=CONTRABASS, pad=TREMOLO, drums="defeat", energy=0.55, seed=43),
    "t4_victory": piece(bpm=96, bars=16, root=60, mode="gong", form="AABA",
                        motifs=["0:2 2:2 4:2 5:2 | 7:4 5:2 4:2", "5:1 4:1 2:2 4:2 2:1 1:1 | 0:4 -:4"],
                        leads=[FLUTE, KOTO, PAN_FLUTE, FLUTE], progression=[0, 3, 4, 0], accompaniment="arp",
                        accomp=HARP, bass=CELLO, pad=STRINGS, drums="victory", energy=0.85, seed=44),
    # The title and the area map; the ending.
    "menu": piece(bpm=80, bars=24, root=55, mode="zhi", form="AABABA", lead_octave=1,
                  motifs=["2:2 3:1 4:1 5:2 4:2 | 3:2 2:2 1:4", "0:2 1:2 2:3 4:1 | 3:2 1:2 2:4"],
                  leads=[KOTO, SHAKUHACHI, KOTO, PAN_FLUTE, SHAKUHACHI, KOTO],
                  progression=[0, 3, 1, 0, 0, 4, 3, 0], accompaniment="arp", accomp=HARP, bass=CELLO, pad=SLOW_STRINGS,
                  drums="calm", energy=0.6, seed=51),
    "ending": piece(bpm=70, bars=28, root=53, mode="gong", form="AABABBA", lead_octave=1,
                    motifs=["0:2 1:2 2:4 | 4:2 5:2 4:4", "5:3 4:1 2:2 1:2 | 2:4 0:4"],
                    leads=[SHAKUHACHI, KOTO, FLUTE, KOTO, SHAKUHACHI, FLUTE, KOTO],
                    progression=[0, 3, 4, 1, 0, 3, 2, 0], accompaniment="arp", accomp=KOTO, bass=CELLO,
                    pad=SLOW_STRINGS, drums="calm", energy=0.6, seed=52),
}
