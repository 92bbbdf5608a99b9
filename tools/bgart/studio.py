"""Writes studio scene files (docs/studio-format.md) from Python: nodes, shapes,
particles and one timeline. Deterministic: numbers are rounded, attributes keep
the order they are given in.
"""
import math
import random
from xml.sax.saxutils import quoteattr


def num(v):
    v = round(float(v), 2)
    return str(int(v)) if v.is_integer() else ("%.2f" % v).rstrip("0")


def pair(p):
    return "%s,%s" % (num(p[0]), num(p[1]))


def points(pts):
    return " ".join(pair(p) for p in pts)


def value(v):
    if isinstance(v, str):
        return v
    if isinstance(v, (tuple, list)):
        return pair(v)
    return num(v)


class El:
    def __init__(self, tag, **attrs):
        self.tag = tag
        self.attrs = [(k.replace("_", "-"), v) for k, v in attrs.items() if v is not None]
        self.kids = []

    def add(self, *kids):
        self.kids.extend(k for k in kids if k is not None)
        return self

    def write(self, out, depth):
        pad = "  " * depth
        a = "".join(" %s=%s" % (k, quoteattr(value(v))) for k, v in self.attrs)
        if not self.kids:
            out.append("%s<%s%s/>" % (pad, self.tag, a))
            return
        out.append("%s<%s%s>" % (pad, self.tag, a))
        for k in self.kids:
            k.write(out, depth + 1)
        out.append("%s</%s>" % (pad, self.tag))


def node(name, pos=None, z=None, **kw):
    return El("node", name=name, pos=pair(pos) if pos else None, z=z, **kw)


def sprite(name, pos=(0, 0), size=(1, 1), z=None, opacity=None, **kw):
    return El("sprite", name=name, pos=pair(pos), size=pair(size), z=z, opacity=opacity, **kw)


def gradient(top, bottom, at=None, size=None):
    """Vertical gradient from `bottom` (lower edge) to `top`."""
    return El("gradient", at=pair(at) if at else None, size=pair(size) if size else None, **{"from": bottom},
              to=top, direction="vertical")


def polygon(pts, fill):
    return El("polygon", points=points(pts), fill=fill)


def rect(fill, at=None, size=None):
    return El("rect", at=pair(at) if at else None, size=pair(size) if size else None, fill=fill)


def circle(fill, center=None, radius=None):
    return El("circle", center=pair(center) if center else None, radius=radius, fill=fill)


def line(a, b, width, color):
    return El("line", **{"from": pair(a)}, to=pair(b), width=width, color=color)


def shape_sprite(name, shapes, z=None, opacity=None, pos=(0, 0)):
    """A 1x1 sprite whose shapes are drawn in the root's coordinates (centre origin)."""
    return sprite(name, pos=pos, size=(1, 1), z=z, opacity=opacity).add(*shapes)


def particle(name, pos, opacity=None, **emitter):
    return El("particle", name=name, pos=pair(pos), opacity=opacity).add(El("emitter", **emitter))


def ridge(seed, x0, x1, base, amp, step, floor, jag=0.5):
    """A silhouette polygon: a ragged line from x0 to x1 around y = base, closed
    down (floor < base) or up (floor > base) to y = floor."""
    rng = random.Random(seed)
    pts = [(x0, floor)]
    x = x0
    y = base
    while x < x1:
        y = base + amp * (0.5 * math.sin(x * 0.011 + seed) + jag * (rng.random() - 0.5))
        pts.append((x, y))
        x += step * (0.6 + 0.8 * rng.random())
    pts.append((x1, y))
    pts.append((x1, floor))
    return pts


def spikes(seed, x0, x1, base, length, width, count, down=True):
    """Stalactites (down) or stalagmites / ice spikes (up) along y = base."""
    rng = random.Random(seed)
    out = []
    for _ in range(count):
        cx = rng.uniform(x0, x1)
        w = width * rng.uniform(0.5, 1.3)
        h = length * rng.uniform(0.35, 1.2) * (-1 if down else 1)
        out.append([(cx - w / 2, base), (cx + w / 2, base), (cx + w * 0.08, base + h), (cx - w * 0.08, base + h)])
    return out


class Timeline:
    def __init__(self):
        self.anims = []
        self.tracks = []

    def animation(self, name, start, end):
        self.anims.append((name, start, end))

    def track(self, target, prop, keys):
        """keys: [(frame, value, ease or None)]"""
        self.tracks.append((target, prop, keys))

    def loop(self, target, prop, start, end, a, b, ease="sine-in-out"):
        """a -> b -> a over [start, end], eased: a seamless loop."""
        mid = (start + end) // 2
        return [(start, a, ease), (mid, b, ease), (end, a, None)]

    def el(self):
        dur = max(e for (_, _, e) in self.anims)
        t = El("timeline", duration=dur)
        for (n, s, e) in self.anims:
            t.add(El("animation", name=n, start=s, end=e))
        for (target, prop, keys) in self.tracks:
            tr = El("track", target=target, property=prop)
            for (f, v, ease) in keys:
                tr.add(El("key", frame=f, value=v, ease=ease))
            t.add(tr)
        return t


def save(path, comment, root, timeline=None):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<!-- %s -->" % comment, '<studio version="1">']
    if root is not None:
        root.write(out, 1)
    if timeline is not None:
        timeline.el().write(out, 1)
    out.append("</studio>")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")
