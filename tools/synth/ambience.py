"""Ambience beds (one per ambience "Switch" value): BED seconds, stereo (each
side made from its own seed, so the noise is wide and the calls come from
both sides), and seamless. The music is not made here: it is scored and
rendered by tools/music/."""
import math

from dsp import (RATE, TAU, bandpass, env, frames, gain, highpass, level, lowpass, make_loop, mix, mul, noise, osc,
                 place)
from sounds import crackle, ring, rumble, tinkle

LOOP = 4.0  # the burning loop (48)
BED = 24.0  # ambience beds: long enough not to be heard repeating


def chirps(rng, seconds, density, low=3000, high=4400):
    """Crickets: short soft trills at scattered times and pitches, never one steady tone."""
    n = frames(seconds)
    out = [0.0] * n
    t = rng.uniform(0, 0.5)
    while t < seconds - 0.5:
        f = rng.uniform(low, high)
        length = rng.uniform(0.08, 0.3)
        m = frames(length)
        rate = rng.uniform(25, 45)  # the trill
        trill = [0.5 - 0.5 * math.cos(TAU * rate * i / RATE) for i in range(m)]
        burst = mul(mul(osc([f] * m), trill), env(m, 0.01, length / 2, hold=length / 3, release=0.02))
        place(out, gain(burst, rng.uniform(0.3, 1.0)), frames(t), True)
        t += rng.expovariate(density)
    return out


def bed(rng, kind):
    """One side of an ambience bed, BED seconds, seamless; the two sides come from different seeds."""
    s = BED + 0.5  # made longer and folded into a loop
    n = frames(s)
    wind = lowpass(bandpass(noise(s, rng), [400 + 250 * v for v in osc([0.3] * n)], 1.5), 2000)
    if kind == "title":
        out = mix(gain(wind, 0.8), gain(ring(rng, 196.0, s, (1.0, 2.7, 5.1), 1.5), 0.3))
    elif kind == "map":
        out = mix(gain(wind, 0.6), gain(lowpass(chirps(rng, s, 0.8, 2600, 3400), 4000), 0.05))
    elif kind == "town":  # night: wind and scattered, soft crickets
        out = mix(gain(wind, 0.6), gain(lowpass(chirps(rng, s, 2.5), 4500), 0.05))
    elif kind == "fire":
        out = mix(gain(rumble(rng, s, 90), 0.7), gain(crackle(rng, s, 25, 0.1), 0.6))
    elif kind == "ice":
        whistle = bandpass(noise(s, rng), [1800 + 600 * v for v in osc([0.25] * n)], 12)
        out = mix(gain(whistle, 1.2), gain(lowpass(tinkle(rng, s, 6), 5000), 0.12))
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

