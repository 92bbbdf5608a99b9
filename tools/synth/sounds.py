"""The kinds of placeholder sound: hits, whooshes, voices, impacts by
surface, magic, fire, ice, mechanisms and interface blips. Each takes a
random generator so the same name always gives the same sound."""
import math

from dsp import (RATE, bandpass, concat, env, fade_edges, frames, gain, glide, highpass, lowpass, mix, mul,
                 noise, osc, place, pluck, silence, swell, tone)

# Formant pairs of a few vowels (Hz).
VOWELS = {"a": (800, 1200), "e": (500, 1900), "i": (320, 2300), "o": (500, 850), "u": (350, 700)}


def thump(freq, seconds, drop=0.5):
    n = frames(seconds)
    return mul(osc(glide(freq, freq * drop, n)), env(n, 0.002, seconds / 4))


def hit(rng, body=120.0, bright=2500.0, seconds=0.35, q=1.5):
    """A blow: a noise crack through a band and a falling thump."""
    n = frames(seconds)
    crack = mul(bandpass(noise(seconds, rng), bright, q), env(n, 0.001, seconds / 8))
    return mix(gain(crack, 1.6), gain(thump(body, seconds), 0.9))


def whoosh(rng, seconds=0.4, f0=400.0, f1=2500.0, q=2.0, peak=0.5):
    n = frames(seconds)
    swept = bandpass(noise(seconds, rng), glide(f0, f1, n), q)
    return mul(swept, swell(n, peak))


def voice(rng, f0, f1, seconds, vowel="a", rough=0.0, vibrato=0.012):
    """A pitched tone shaped by two formants, standing in for a cry or a shout."""
    n = frames(seconds)
    pitch = glide(f0, f1, n, 0.8)
    if rough:
        pitch = [f * (1 + rough * rng.uniform(-1, 1)) for f in pitch]
    src = osc(pitch, "saw", vibrato=vibrato)
    fa, fb = VOWELS[vowel]
    shaped = mix(bandpass(src, fa, 5), gain(bandpass(src, fb, 6), 0.6), gain(src, 0.08))
    return mul(shaped, env(n, 0.03, seconds * 0.6, hold=seconds * 0.3, release=0.05))


def explode(rng, seconds=1.0, cutoff=900.0):
    n = frames(seconds)
    body = mul(lowpass(noise(seconds, rng), cutoff), env(n, 0.003, seconds / 3))
    return mix(gain(body, 2.5), gain(thump(70, seconds, 0.4), 1.2), gain(hit(rng, 90, 3000, 0.2), 0.5))


def ring(rng, base, seconds, partials=(1.0, 2.76, 5.4, 8.93), decay=None):
    """Inharmonic partials: metal, energy, bells."""
    n = frames(seconds)
    out = [0.0] * n
    for k, r in enumerate(partials):
        d = (decay or seconds / 2.5) / (1 + 0.6 * k)
        part = mul(tone(base * r * (1 + rng.uniform(-0.004, 0.004)), seconds), env(n, 0.001, d))
        out = mix(out, gain(part, 1 / (1 + k)))
    return out


def blips(notes, note_seconds=0.09, shape="sine", gap=0.0):
    out = []
    for f in notes:
        n = frames(note_seconds)
        v = mix(osc([f] * n, shape), gain(osc([2 * f] * n), 0.25))
        out = concat(out, mul(v, env(n, 0.003, note_seconds / 2.5)), silence(gap))
    return out


def crackle(rng, seconds, density=60.0, bed=0.25):
    """Fire: a bed of hiss with random pops."""
    n = frames(seconds)
    out = gain(lowpass(highpass(noise(seconds, rng), 800), 4000), bed)
    for _ in range(int(density * seconds)):
        at = rng.randrange(n)
        pop = mul(bandpass(noise(0.01, rng), rng.uniform(1500, 6000), 3), env(frames(0.01), 0.0005, 0.003))
        place(out, gain(pop, rng.uniform(0.5, 1.5)), at)
    return out


def rumble(rng, seconds, cutoff=120.0, sub=45.0):
    n = frames(seconds)
    body = lowpass(lowpass(noise(seconds, rng), cutoff), cutoff)
    wobble = osc([sub] * n, vibrato=0.2, vib_rate=0.7)
    return mix(gain(body, 6.0), gain(wobble, 0.3))


def creak(rng, seconds, rate0=30.0, rate1=60.0, centre=900.0):
    """A train of clicks through a resonance: wood under strain, a bow drawn, a door."""
    n = frames(seconds)
    out = [0.0] * n
    t = 0.0
    rates = glide(rate0, rate1, n)
    while t < n:
        i = int(t)
        out[i] += rng.uniform(0.6, 1.0)
        t += RATE / rates[i] * rng.uniform(0.8, 1.2)
    return mul(bandpass(out, centre, 8), swell(n, 0.4))


def tinkle(rng, seconds, count=12, low=2500.0, high=6000.0):
    """Ice: many short high pings."""
    n = frames(seconds)
    out = [0.0] * n
    for _ in range(count):
        ping = ring(rng, rng.uniform(low, high), 0.12, (1.0, 2.3), 0.03)
        place(out, gain(ping, rng.uniform(0.3, 1.0)), rng.randrange(max(1, n - frames(0.12))))
    return out


def shatter(rng, seconds):
    return mix(gain(hit(rng, 200, 5000, seconds * 0.4, 0.8), 0.8), tinkle(rng, seconds, 20))


def twang(rng, freq, seconds):
    return mul(pluck(freq, seconds, rng, 0.994), env(frames(seconds), 0.001, seconds / 2))


def charge(rng, seconds, f0, f1, buzz=0.0):
    """A rising hum with shimmer: a spell or a skill winding up."""
    n = frames(seconds)
    hum = osc(glide(f0, f1, n), "saw" if buzz else "triangle", vibrato=0.01, vib_rate=9)
    hum = lowpass(hum, 2500)
    air = whoosh(rng, seconds, f0 * 4, f1 * 6, 3, 0.9)
    return mul(mix(gain(hum, 0.6 + buzz), air), swell(n, 0.85))


def heartbeat(rng):
    beat = lowpass(thump(55, 0.25, 0.7), 300)
    out = silence(1.2)
    place(out, beat, 0)
    place(out, gain(beat, 0.7), frames(0.28))
    return out


def page(rng, seconds=0.35, thud=False):
    out = whoosh(rng, seconds, 1500, 5000, 1.2, 0.3)
    if thud:
        out = mix(out, gain(thump(110, 0.2), 0.5))
    return out


def textured_hit(rng, texture, weight):
    """The sword's impact on one surface; `weight` > 1 is the heavy blade."""
    low = 1 / weight
    if texture == "flesh":
        return mix(gain(thump(100 * low, 0.3), 1.2), gain(lowpass(hit(rng, 90 * low, 900, 0.3), 1500), 1.0))
    if texture == "default":
        return hit(rng, 150 * low, 2200 * low, 0.3)
    if texture == "hard":
        return mix(hit(rng, 180 * low, 4200, 0.4, 3), gain(ring(rng, 900 * low, 0.3, (1.0, 2.4, 4.1)), 0.4))
    return mix(gain(ring(rng, 1400 * low, 0.6), 0.8), gain(hit(rng, 300, 6000, 0.15, 2), 0.5))  # energy


def finish(x):
    return fade_edges(x)
