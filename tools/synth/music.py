"""Music loops (four tracks, each calm / battle / defeat / victory, plus the
menu and the ending) and ambience beds. Every loop is LOOP seconds long and
repeats without a seam; tracks differ in key, scale and instrument, moods in
tempo, register and rhythm, so each "Switch" value sounds clearly its own."""
from dsp import (RATE, bandpass, env, frames, gain, highpass, level, lowpass, make_loop, mix, mul, noise, osc,
                 place, pluck)
from sounds import crackle, ring, rumble, thump, tinkle

LOOP = 4.0

# Root (Hz), scale (semitones) and lead instrument of each track.
TRACKS = {
    1: (220.0, [0, 3, 5, 7, 10], "pluck"),       # town: minor pentatonic, plucked strings
    2: (146.83, [0, 2, 3, 5, 7, 9, 10], "flute"),  # dorian, a breathy square
    3: (164.81, [0, 1, 3, 5, 7, 8, 10], "bell"),   # phrygian, bells
    4: (130.81, [0, 2, 3, 5, 7, 8, 11], "brass"),  # boss: harmonic minor, brass
}

MOODS = {  # beats per loop, octave shift, lead pattern (scale degrees; None rests), drums
    "calm": (6, 0, [0, 2, 4, 2, 3, 1], False),
    "battle": (10, 1, [0, 4, 2, 5, 0, 4, 3, 6, 2, 1], True),
    "defeat": (4, -1, [4, 3, 1, 0], False),
    "victory": (8, 1, [0, 2, 4, 7, 4, 7, 9, 7], True),
}


def degree(root, scale, d):
    octave, step = divmod(d, len(scale))
    return root * 2 ** (octave + scale[step] / 12)


def note(rng, kind, freq, seconds):
    n = frames(seconds)
    if kind == "pluck":
        return mul(pluck(freq, seconds, rng, 0.995), env(n, 0.001, seconds / 2))
    if kind == "flute":
        body = mix(gain(osc([freq] * n, "square", vibrato=0.006), 0.5), gain(noise(seconds, rng), 0.05))
        return mul(lowpass(body, freq * 3), env(n, 0.04, seconds, hold=seconds * 0.5, release=0.05))
    if kind == "bell":
        return ring(rng, freq, seconds, (1.0, 2.0, 3.0, 4.2), seconds / 1.5)
    return mul(lowpass(osc([freq] * n, "saw", vibrato=0.004), freq * 4), env(n, 0.03, seconds, hold=seconds * 0.6))


def pad(root, seconds, minor=True):
    n = frames(seconds)
    third = 3 if minor else 4
    chord = [root, root * 2 ** (third / 12), root * 1.5, root * 2]
    body = mix(*[gain(osc([f] * n, "saw", vibrato=0.003, vib_rate=0.3 + k * 0.1), 0.25) for k, f in enumerate(chord)])
    return lowpass(body, root * 3)


def drums(rng, beats, seconds, loop):
    beat = frames(seconds / beats)
    for b in range(beats):
        place(loop, gain(thump(60, 0.2, 0.5), 0.9), b * beat, True)
        if b % 2 == 1:
            snare = mul(bandpass(noise(0.15, rng), 1800, 0.8), env(frames(0.15), 0.001, 0.04))
            place(loop, gain(snare, 0.7), b * beat, True)
        hat = mul(highpass(noise(0.04, rng), 6000), env(frames(0.04), 0.0005, 0.01))
        place(loop, gain(hat, 0.3), b * beat + beat // 2, True)


def music_loop(rng, track, mood):
    root, scale, lead = TRACKS[track]
    beats, shift, pattern, with_drums = MOODS[mood]
    minor = mood != "victory"
    beat_s = LOOP / beats
    out = gain(pad(root / 2 * 2 ** min(shift, 0), LOOP, minor), 0.5 if mood != "battle" else 0.3)
    scale_here = scale if minor else [0, 2, 4, 5, 7, 9, 11]
    for b, d in enumerate(pattern):
        f = degree(root * 2 ** shift, scale_here, d)
        place(out, gain(note(rng, lead, f, beat_s * (1.6 if mood == "defeat" else 0.9)), 0.8), int(b * beat_s * RATE), True)
    if mood == "battle":
        for b in range(beats * 2):  # a driving bass in eighths
            place(out, gain(note(rng, "brass", root / 2, beat_s / 2), 0.4), int(b * beat_s / 2 * RATE), True)
    if with_drums:
        drums(rng, beats, LOOP, out)
    return level(out, 0.12, 0.7)


def menu_loop(rng):
    out = gain(pad(110.0, LOOP), 0.3)
    for k, d in enumerate([0, 2, 4, 3, 1, 4, 2, 0]):
        place(out, gain(ring(rng, degree(440.0, [0, 2, 4, 7, 9], d), 1.2, (1.0, 2.0, 3.0)), 0.5), int(k * LOOP / 8 * RATE), True)
    return level(out, 0.12, 0.7)


def ending_loop(rng):
    n = frames(LOOP)
    out = gain(lowpass(mix(osc([65.4] * n, "saw"), osc([98.0] * n, "saw")), 200), 0.5)
    for k, f in enumerate([523.3, 659.3, 784.0, 1046.5]):
        place(out, gain(ring(rng, f, 2.0, (1.0, 2.0, 3.0, 4.2)), 0.6), int(k * LOOP / 4 * RATE), True)
    return level(out, 0.12, 0.7)


def bed(rng, kind):
    """Ambience beds, LOOP seconds, seamless."""
    s = LOOP + 0.5  # made longer and folded into a loop
    n = frames(s)
    wind = lowpass(bandpass(noise(s, rng), [400 + 250 * v for v in osc([0.3] * n)], 1.5), 2000)
    if kind == "title":
        out = mix(gain(wind, 0.8), gain(ring(rng, 196.0, s, (1.0, 2.7, 5.1), 1.5), 0.3))
    elif kind == "map":
        out = mix(gain(wind, 0.6), *[place([0.0] * n, gain(osc([f] * frames(0.12), vibrato=0.05, vib_rate=30), 0.15), rng.randrange(n - 3000)) for f in (2800, 3300, 3000)])
    elif kind == "town":  # night: crickets and wind
        chirp = mul(osc([4200.0] * n), [1.0 if (i // 300) % 2 == 0 and (i // 6000) % 3 != 2 else 0.0 for i in range(n)])
        out = mix(gain(wind, 0.5), gain(lowpass(chirp, 5000), 0.12))
    elif kind == "fire":
        out = mix(gain(rumble(rng, s, 90), 0.7), gain(crackle(rng, s, 25, 0.1), 0.6))
    elif kind == "ice":
        whistle = bandpass(noise(s, rng), [1800 + 600 * v for v in osc([0.25] * n)], 12)
        out = mix(gain(whistle, 1.5), gain(tinkle(rng, s, 6), 0.25))
    elif kind == "tower1":
        out = mix(gain(lowpass(osc([55.0] * n, "saw", vibrato=0.01, vib_rate=0.2), 300), 0.4), gain(wind, 0.3))
    elif kind == "tower2":
        chant = lowpass(bandpass(osc([98.0] * n, "saw", vibrato=0.01), 700, 4), 1500)
        out = mix(gain(lowpass(osc([49.0] * n, "saw"), 250), 0.4), gain(chant, 0.8), gain(wind, 0.2))
    elif kind == "tower3":  # storm: heavy rain and low wind
        rain = highpass(noise(s, rng), 2500)
        out = mix(gain(rain, 0.35), gain(wind, 0.6), gain(rumble(rng, s, 70), 0.5))
    elif kind == "after":
        water = bandpass(noise(s, rng), [900 + 500 * v for v in osc([3.0] * n)], 6)
        out = mix(gain(water, 0.7), gain(ring(rng, 523.3, s, (1.0, 2.0), 1.0), 0.15))
    else:  # rain
        out = mix(gain(highpass(noise(s, rng), 3500), 0.3), gain(lowpass(noise(s, rng), 300), 0.5))
    return level(make_loop(out, 0.5), 0.08, 0.5)


BEDS = ["title", "map", "town", "fire", "ice", "tower1", "tower2", "tower3", "after", "rain"]

