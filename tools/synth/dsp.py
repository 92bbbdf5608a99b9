"""Small signal toolkit for the placeholder sounds: oscillators, noise,
envelopes, filters and WAV output. Signals are plain lists of floats at RATE."""
import math
import random
import struct
import wave

RATE = 22050
TAU = 2 * math.pi


def frames(seconds):
    return max(1, int(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def noise(seconds, rng):
    return [rng.uniform(-1, 1) for _ in range(frames(seconds))]


def glide(f0, f1, n, curve=1.0):
    """Frequency per frame moving from f0 to f1 (exponentially)."""
    if n <= 1:
        return [f0]
    return [f0 * (f1 / f0) ** ((i / (n - 1)) ** curve) for i in range(n)]


def osc(freqs, shape="sine", vibrato=0.0, vib_rate=5.5, phase=0.0):
    """One oscillator following a list of frequencies."""
    out = []
    p = phase
    for i, f in enumerate(freqs):
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * vib_rate * i / RATE)
        p += f / RATE
        p -= math.floor(p)
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "saw":
            v = 2 * p - 1
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        else:  # triangle
            v = 4 * abs(p - 0.5) - 1
        out.append(v)
    return out


def tone(freq, seconds, shape="sine", **kw):
    return osc([freq] * frames(seconds), shape, **kw)


def env(n, attack=0.005, decay=0.3, hold=0.0, release=0.01):
    """Attack, optional hold, exponential decay (time constant `decay`), short release at the end."""
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + h:
            v = 1.0
        else:
            v = math.exp(-(i - a - h) / (decay * RATE)) if decay > 0 else 1.0
        if i > n - r:
            v *= (n - i) / r
        out.append(v)
    return out


def swell(n, peak=0.5):
    """Rises to 1 at `peak` (fraction of the length) and falls back to 0."""
    k = max(1, int(n * peak))
    return [(i / k) if i < k else max(0.0, (n - i) / max(1, n - k)) for i in range(n)]


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def gain(a, g):
    return [x * g for x in a]


def mix(*signals):
    n = max(len(s) for s in signals)
    out = [0.0] * n
    for s in signals:
        for i, v in enumerate(s):
            out[i] += v
    return out


def place(dst, src, at, wrap=False):
    """Adds src into dst starting at frame `at`; with wrap, what runs past the end comes round to the start."""
    n = len(dst)
    for i, v in enumerate(src):
        j = at + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v
    return dst


def concat(*signals):
    out = []
    for s in signals:
        out.extend(s)
    return out


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be a number or a list per frame."""
    out = []
    y = 0.0
    fixed = not isinstance(cutoff, list)
    a = 1 - math.exp(-TAU * cutoff / RATE) if fixed else 0
    for i, v in enumerate(x):
        if not fixed:
            a = 1 - math.exp(-TAU * cutoff[i] / RATE)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    lo = lowpass(x, cutoff)
    return [v - l for v, l in zip(x, lo)]


def bandpass(x, centre, q=4.0):
    """Biquad band-pass (constant peak gain); centre may be a list per frame."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    fixed = not isinstance(centre, list)

    def coeffs(f):
        f = min(max(f, 20.0), RATE * 0.45)
        w = TAU * f / RATE
        alpha = math.sin(w) / (2 * q)
        a0 = 1 + alpha
        return alpha / a0, -alpha / a0, -2 * math.cos(w) / a0, (1 - alpha) / a0

    b0, b2, a1, a2 = coeffs(centre if fixed else centre[0])
    for i, v in enumerate(x):
        if not fixed and i % 32 == 0:
            b0, b2, a1, a2 = coeffs(centre[i])
        y = b0 * v + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        y2, y1 = y1, y
        out.append(y)
    return out


def pluck(freq, seconds, rng, damping=0.996):
    """Karplus-Strong string."""
    period = max(2, int(RATE / freq))
    buf = [rng.uniform(-1, 1) for _ in range(period)]
    out = []
    for i in range(frames(seconds)):
        j = i % period
        v = buf[j]
        buf[j] = damping * 0.5 * (v + buf[(j + 1) % period])
        out.append(v)
    return out


def normalize(x, peak):
    m = max((abs(v) for v in x), default=0.0)
    return x if m == 0 else [v * peak / m for v in x]


def level(x, rms, peak):
    """Scales to a loudness (RMS), never past `peak`, so loops of one kind sit at one level."""
    r = math.sqrt(sum(v * v for v in x) / max(1, len(x)))
    m = max((abs(v) for v in x), default=0.0)
    return x if r == 0 else [v * min(rms / r, peak / m) for v in x]


def fade_edges(x, seconds=0.004):
    k = min(len(x) // 2, frames(seconds))
    x = list(x)
    for i in range(k):
        x[i] *= i / k
        x[-1 - i] *= i / k
    return x


def make_loop(x, crossfade):
    """Folds the tail onto the head so the sound repeats without a seam."""
    k = min(frames(crossfade), len(x) // 2)
    body = list(x[: len(x) - k])
    tail = x[len(x) - k:]
    for i in range(k):
        t = i / k
        body[i] = body[i] * t + tail[i] * (1 - t)
    return body


def write_wav(path, x, right=None):
    """Mono, or stereo when `right` is given (as long as x)."""
    with wave.open(path, "wb") as w:
        w.setnchannels(1 if right is None else 2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames_ = x if right is None else [v for pair in zip(x, right) for v in pair]
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in frames_))


def rng_for(name):
    """A generator seeded by a name, so every sound comes out the same on every run."""
    return random.Random(sum((i + 1) * ord(c) for i, c in enumerate(name)))
