#!/usr/bin/env python3
"""Writes the eleven one-shot effect files under assets/Effects/.

Python 3 standard library only:
    python3 tools/swordart/effects.py [ASSET_ROOT]
Each effect is a node tree of placeholder shapes with one timeline; it plays
once from frame 0 and its last frame ends it (the game removes the node).
Effects are authored pointing along +x: the game turns them (degrees,
clockwise) to the direction of the hit. Spark directions come from a fixed
seed, so the files do not change between runs.
"""
import math
import os
import random
import sys


class Effect:
    def __init__(self, name, duration, note):
        self.name, self.duration, self.note = name, duration, note
        self.nodes, self.tracks = [], []

    def sprite(self, name, size, shapes, pos=(0, 0), scale=None, opacity=None, rot=None, visible=None):
        attrs = [f'name="{name}"', f'pos="{pos[0]:g},{pos[1]:g}"', f'size="{size[0]:g},{size[1]:g}"']
        if rot is not None:
            attrs.append(f'rot="{rot:g}"')
        if scale is not None:
            attrs.append(f'scale="{scale}"')
        if opacity is not None:
            attrs.append(f'opacity="{opacity}"')
        if visible is not None:
            attrs.append(f'visible="{visible}"')
        self.nodes.append((attrs, shapes))

    def track(self, target, prop, keys):
        self.tracks.append((target, prop, keys))

    def xml(self):
        out = ['<?xml version="1.0" encoding="UTF-8"?>', f"<!-- {self.note} -->", '<studio version="1">',
               f'  <node name="{self.name}">', '    <node name="body">']
        for attrs, shapes in self.nodes:
            out.append(f'      <sprite {" ".join(attrs)}>')
            out += [f"        {s}" for s in shapes]
            out.append("      </sprite>")
        out += ["    </node>", "  </node>", f'  <timeline duration="{self.duration}">']
        for target, prop, keys in self.tracks:
            out.append(f'    <track target="body/{target}" property="{prop}">')
            for k in keys:
                frame, value = k[0], k[1]
                ease = f' ease="{k[2]}"' if len(k) > 2 else ""
                out.append(f'      <key frame="{frame}" value="{value}"{ease}/>')
            out.append("    </track>")
        out += ["  </timeline>", "</studio>", ""]
        return "\n".join(out)

    # ------------------------------------------------------------ building blocks

    def flash(self, name, colour, size, start, peak, end, grow=(0.3, 1.2), core=None):
        shapes = [f'<circle fill="{colour}"/>']
        if core:
            shapes.append(f'<circle center="{size / 2:g},{size / 2:g}" radius="{size * 0.22:g}" fill="{core}"/>')
        self.sprite(name, (size, size), shapes, scale=f"{grow[0]:g}", opacity=0)
        self.track(name, "scale", [(start, f"{grow[0]:g}", "quad-out"), (end, f"{grow[1]:g}")])
        self.track(name, "opacity", [(start, 0, "quad-out"), (peak, 255, "quad-in"), (end, 0)])

    def ring(self, name, colour, size, width, start, end, grow=(0.2, 1.5)):
        self.sprite(name, (size, size), [f'<circle stroke="{colour}" stroke-width="{width:g}"/>'],
                    scale=f"{grow[0]:g}", opacity=0)
        self.track(name, "scale", [(start, f"{grow[0]:g}", "cubic-out"), (end, f"{grow[1]:g}")])
        self.track(name, "opacity", [(start - 1 if start > 0 else 0, 0), (start, 255, "quad-in"), (end, 0)])

    def slash(self, name, colour, length, width, rot, start, end, pos=(0, 0)):
        pts = f"0,{width / 2:g} {length / 2:g},0 {length:g},{width / 2:g} {length / 2:g},{width:g}"
        self.sprite(name, (length, width), [f'<polygon points="{pts}" fill="{colour}"/>'], pos=pos, rot=rot,
                    scale="0.1,1", opacity=0)
        self.track(name, "scale", [(start, "0.1,1", "quad-out"), (start + (end - start) // 2, "1,1", "quad-in"),
                                   (end, "1.2,0.2")])
        self.track(name, "opacity", [(start, 0), (start + 1, 255, "quad-in"), (end, 0)])

    def sparks(self, prefix, colour, count, centre, spread, dist, length, start, end, seed, width=4):
        rnd = random.Random(seed)
        for i in range(count):
            slot = 2.0 * spread / count
            ang = centre - spread + slot * (i + 0.5) + rnd.uniform(-slot / 3, slot / 3)
            d = dist * rnd.uniform(0.6, 1.0)
            e = end - rnd.randint(0, max(0, (end - start) // 3))
            rad = math.radians(ang)
            x, y = d * math.cos(rad), d * math.sin(rad)
            name = f"{prefix}{i}"
            pts = f"0,{width / 2:g} {length * 0.7:g},0 {length:g},{width / 2:g} {length * 0.7:g},{width:g}"
            self.sprite(name, (length, width), [f'<polygon points="{pts}" fill="{colour}"/>'], rot=-ang,
                        opacity=0)
            self.track(name, "position", [(start, "0,0", "quad-out"), (e, f"{x:.1f},{y:.1f}")])
            self.track(name, "scale", [(start, "1", "quad-in"), (e, "0.2,0.5")])
            self.track(name, "opacity", [(start, 0), (start + 1, 255, "quad-in"), (e, 0)])

    def puffs(self, prefix, colour, count, radius, dist, rise, start, end, seed):
        rnd = random.Random(seed)
        for i in range(count):
            ang = 360.0 * i / count + rnd.uniform(-20, 20)
            rad = math.radians(ang)
            x, y = dist * math.cos(rad), dist * math.sin(rad) + rise
            r = radius * rnd.uniform(0.7, 1.2)
            name = f"{prefix}{i}"
            self.sprite(name, (2 * r, 2 * r), [f'<circle fill="{colour}"/>'], scale="0.3", opacity=0)
            self.track(name, "position", [(start, "0,0", "quad-out"), (end, f"{x:.1f},{y:.1f}")])
            self.track(name, "scale", [(start, "0.3", "quad-out"), (end, "1.3")])
            self.track(name, "opacity", [(start, 0), (start + 3, 220, "quad-in"), (end, 0)])


def enemy_appear():
    e = Effect("EnemyAppear", 40, "An enemy comes in: a violet swirl of smoke with a rising ring.")
    e.puffs("smoke", "#6a4ca0b0", 8, 26, 44, 10, 0, 40, 11)
    e.ring("ring", "#c8a8ff", 140, 5, 2, 34, (0.2, 1.4))
    e.flash("flash", "#e6d8ff90", 110, 0, 6, 26, (0.3, 1.1), core="#ffffffd0")
    return e


def enemy_die():
    e = Effect("EnemyDie", 45, "An enemy dies: a white flash, dark smoke and embers thrown up.")
    e.flash("flash", "#ffe6c0a0", 140, 0, 4, 22, (0.3, 1.4), core="#ffffffe0")
    e.puffs("smoke", "#30283cc0", 9, 30, 52, 24, 2, 45, 12)
    e.sparks("ember", "#ffb060", 10, 90, 80, 110, 14, 0, 38, 13, width=5)
    return e


def hit_enemy1():
    e = Effect("HitEnemy1", 24, "A light sword strikes an enemy: a crossed star slash with cyan sparks.")
    e.flash("flash", "#9ef0ff90", 90, 0, 3, 18, (0.3, 1.0), core="#ffffffe0")
    e.slash("slashA", "#ffffff", 120, 10, -35, 0, 16)
    e.slash("slashB", "#c8f8ff", 90, 8, 55, 2, 18)
    e.sparks("spark", "#bff6ff", 7, 0, 180, 70, 16, 0, 24, 21)
    return e


def hit_enemy2():
    e = Effect("HitEnemy2", 30, "A heavy blow on an enemy: an orange impact, a shock ring and heavy sparks.")
    e.flash("flash", "#ffb45aa0", 140, 0, 3, 22, (0.3, 1.2), core="#fff4d0f0")
    e.ring("ring", "#ffe0a0", 160, 7, 1, 26, (0.2, 1.5))
    e.slash("slash", "#fff0c8", 170, 16, -20, 0, 18)
    e.sparks("spark", "#ffcf7a", 9, 0, 180, 100, 22, 0, 30, 22, width=6)
    return e


def swords_hit1():
    e = Effect("SwordsHit1", 20, "A light sword meets a wall: a flash at the tip and sparks thrown back.")
    e.flash("flash", "#c8f8ffa0", 60, 0, 2, 14, (0.3, 1.1), core="#ffffffff")
    e.sparks("spark", "#e8fbff", 8, 180, 60, 56, 14, 0, 20, 31, width=3)
    return e


def swords_hit2():
    e = Effect("SwordsHit2", 28, "A heavy sword meets a wall: a hard flash, a spray of sparks and dust.")
    e.flash("flash", "#ffe0b0b0", 100, 0, 2, 18, (0.3, 1.2), core="#ffffffff")
    e.sparks("spark", "#ffd890", 11, 180, 70, 90, 20, 0, 26, 32, width=5)
    e.puffs("dust", "#8a7c6a90", 5, 18, 30, 6, 2, 28, 33)
    return e


def hit_hero_melee():
    e = Effect("HitHreoMelee", 24, "The hero takes a blow: red claw slashes and a red flash.")
    e.flash("flash", "#ff505090", 100, 0, 3, 18, (0.3, 1.1), core="#ffd0d0c0")
    for i, y in enumerate((-14, 0, 14)):
        e.slash(f"claw{i}", "#ff3030", 110, 8, -30, i, 16 + i, pos=(0, y))
    e.sparks("drop", "#ff6a6a", 6, 90, 90, 50, 10, 0, 24, 41)
    return e


def hit_hero_range(ice):
    if ice:
        e = Effect("HitHeroRangeIce", 24, "An ice shot strikes the hero: a blue burst and flying ice shards.")
        e.flash("flash", "#70b8ffa0", 100, 0, 3, 18, (0.3, 1.2), core="#e8f6ffe0")
        e.sparks("shard", "#cfeaff", 9, 0, 180, 70, 18, 0, 24, 52, width=6)
    else:
        e = Effect("HitHeroRange", 24, "A shot strikes the hero: an orange burst with sparks.")
        e.flash("flash", "#ff9040a0", 100, 0, 3, 18, (0.3, 1.2), core="#fff0c8e0")
        e.sparks("spark", "#ffc070", 9, 0, 180, 70, 14, 0, 24, 51)
    e.ring("ring", "#ffffff", 120, 4, 1, 20, (0.2, 1.3))
    return e


def enemy_hit(ice):
    if ice:
        e = Effect("EnemyHitIce", 22, "An ice projectile breaks: cyan shards and frost.")
        e.flash("flash", "#8ad0ffa0", 80, 0, 2, 16, (0.3, 1.1), core="#ffffffd0")
        e.sparks("shard", "#d8f2ff", 8, 180, 100, 60, 16, 0, 22, 62, width=6)
        e.puffs("frost", "#a8d8ff70", 5, 14, 26, 0, 2, 22, 63)
    else:
        e = Effect("EnemyHit", 22, "A projectile breaks: a flash and sparks scattered back along its flight.")
        e.flash("flash", "#ffd6a0a0", 80, 0, 2, 16, (0.3, 1.1), core="#ffffffd0")
        e.sparks("spark", "#ffe2b0", 8, 180, 100, 60, 14, 0, 22, 61)
        e.puffs("smoke", "#7a6a6080", 4, 14, 24, 4, 2, 22, 64)
    return e


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    files = {
        "EnemyAppear/EnemyAppear.csb": enemy_appear(),
        "EnemyDie/EnemyDie.csb": enemy_die(),
        "HitEnemy1/HitEnemy1.csb": hit_enemy1(),
        "HitEnemy2/HitEnemy2.csb": hit_enemy2(),
        "SwordsHit1/SwordsHit1.csb": swords_hit1(),
        "SwordsHit2/SwordsHit2.csb": swords_hit2(),
        "HitHeroMelee/HitHreoMelee.csb": hit_hero_melee(),
        "HitHeroRange/HitHeroRange.csb": hit_hero_range(False),
        "HitHeroRange/HitHeroRangeIce.csb": hit_hero_range(True),
        "EnemyHit/EnemyHit.csb": enemy_hit(False),
        "EnemyHit/EnemyHitIce.csb": enemy_hit(True),
    }
    for rel, effect in files.items():
        path = os.path.join(root, "Effects", rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(effect.xml())


if __name__ == "__main__":
    main()
