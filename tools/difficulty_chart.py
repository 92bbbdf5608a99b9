#!/usr/bin/env python3
"""Draws the whole game's difficulty from the bot's runs: one column per level of
every area in play order, three strips sharing it:

    rounds to win     the median launches of the won runs (a bar, 0..max)
    seeds won         of the runs given (a bar; red below 9 in 10, grey: no run)
    health left       the mean health of the hero at the won runs (of 200)

    tools/bot_all.sh all 1 > runs/1.txt ... tools/bot_all.sh all 10 > runs/10.txt
    python3 tools/difficulty_chart.py runs/*.txt -o docs/levels/difficulty.png

The inputs are the bot's verdict lines ("won tower 3 rounds 2 frames 985 health
150"); other lines are skipped. The areas and their level counts come from the
game's area table (`mapcheck --areas`, or --areas "town 11,fire 21"). A level
whose rounds stand far above its neighbours' is marked with a red tick above
the first strip: a spike. Standard library only.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "mapgen"))
from pngwrite import Canvas  # noqa: E402

VERDICT = re.compile(r"^(won|lost) (\w+) (\d+) rounds (\d+) frames (\d+)(?: health (\d+))?")
MAX_HEALTH = 200
ALL_AREAS = [("town", 11), ("fire", 21), ("ice", 19), ("tower", 26)]

# 3 x 5 pixel glyphs (rows top to bottom, "#" lit).
GLYPHS = {
    "0": "###,#.#,#.#,#.#,###", "1": ".#.,##.,.#.,.#.,###", "2": "###,..#,###,#..,###",
    "3": "###,..#,.##,..#,###", "4": "#.#,#.#,###,..#,..#", "5": "###,#..,###,..#,###",
    "6": "###,#..,###,#.#,###", "7": "###,..#,..#,.#.,.#.", "8": "###,#.#,###,#.#,###",
    "9": "###,#.#,###,..#,###", "A": ".#.,#.#,###,#.#,#.#", "C": "###,#..,#..,#..,###",
    "D": "##.,#.#,#.#,#.#,##.", "E": "###,#..,##.,#..,###", "F": "###,#..,##.,#..,#..",
    "H": "#.#,#.#,###,#.#,#.#", "I": "###,.#.,.#.,.#.,###", "L": "#..,#..,#..,#..,###",
    "N": "#.#,###,###,###,#.#", "O": "###,#.#,#.#,#.#,###", "R": "##.,#.#,##.,#.#,#.#",
    "S": "###,#..,###,..#,###", "T": "###,.#.,.#.,.#.,.#.", "U": "#.#,#.#,#.#,#.#,###",
    "W": "#.#,#.#,###,###,#.#", "/": "..#,..#,.#.,#..,#..", " ": "...,...,...,...,...",
    "-": "...,...,###,...,...", "B": "##.,#.#,##.,#.#,##.", "G": "###,#..,#.#,#.#,###",
    "K": "#.#,#.#,##.,#.#,#.#", "M": "#.#,###,###,#.#,#.#", "P": "###,#.#,###,#..,#..",
    "V": "#.#,#.#,#.#,#.#,.#.", "Y": "#.#,#.#,.#.,.#.,.#.",
}

BG = (24, 24, 30)
GRID = (60, 60, 72)
TEXT = (220, 220, 228)
AREA_TINT = {"town": (70, 110, 70), "fire": (130, 70, 40), "ice": (60, 100, 140), "tower": (110, 60, 110)}
BAR = {"rounds": (230, 190, 90), "seeds": (110, 200, 120), "health": (120, 170, 230)}
BAD = (230, 70, 60)
NONE = (90, 90, 96)


def text(c, x, y, s, rgb=TEXT, scale=2):
    for ch in s.upper():
        rows = GLYPHS.get(ch, GLYPHS[" "]).split(",")
        for j, row in enumerate(rows):
            for i, v in enumerate(row):
                if v == "#":
                    c.rect(x + i * scale, y + j * scale, x + (i + 1) * scale, y + (j + 1) * scale, rgb)
        x += 4 * scale


def read_runs(paths):
    """{(area, level): [(won, rounds, health)]}"""
    runs = {}
    for p in paths:
        with open(p, encoding="utf-8") as f:
            for line in f:
                m = VERDICT.match(line.strip())
                if m:
                    won, area, level, rounds, _, health = m.groups()
                    runs.setdefault((area, int(level)), []).append(
                        (won == "won", int(rounds), int(health) if health else None))
    return runs


def areas_from(arg, mapcheck):
    if arg:
        return [(a.split()[0], int(a.split()[1])) for a in arg.split(",")]
    try:
        out = subprocess.run([mapcheck, "--areas"], capture_output=True, text=True, check=True).stdout
        made = dict((a, int(n)) for a, n in (l.split() for l in out.splitlines() if l.strip()))
    except (OSError, subprocess.CalledProcessError):
        made = {}
    # Every area of the game keeps its place; one without maps shows empty columns.
    return [(a, made.get(a, n)) for a, n in ALL_AREAS]


def summary(entries):
    wins = [e for e in entries if e[0]]
    rounds = statistics.median([e[1] for e in wins]) if wins else None
    healths = [e[2] for e in wins if e[2] is not None]
    return {"runs": len(entries), "won": len(wins), "rounds": rounds,
            "health": statistics.mean(healths) if healths else None}


def spikes(values):
    """Indexes whose value is at least twice the median of the four neighbours and 3 above it."""
    out = set()
    for i, v in enumerate(values):
        if v is None:
            continue
        near = [values[j] for j in range(max(0, i - 2), min(len(values), i + 3)) if j != i and values[j] is not None]
        if near and v >= 2 * statistics.median(near) and v >= statistics.median(near) + 3:
            out.add(i)
    return out


def draw(areas, runs, path):
    levels = [(a, n) for a, count in areas for n in range(1, count + 1)]
    col = 14
    left, top, strip, gap = 110, 50, 120, 34
    width = left + col * len(levels) + 20
    height = top + 3 * (strip + gap) + 36
    c = Canvas(width, height)
    c.rect(0, 0, width, height, BG)
    text(c, left, 14, "DIFFICULTY - BOT RUNS OVER EVERY LEVEL", scale=3)
    stats = [summary(runs.get(l, [])) for l in levels]
    max_rounds = max([s["rounds"] for s in stats if s["rounds"] is not None] + [1])
    strips = [("ROUNDS", "rounds", max_rounds), ("SEEDS WON", "seeds", None), ("HEALTH", "health", MAX_HEALTH)]
    for k, (label, key, top_value) in enumerate(strips):
        y0 = top + k * (strip + gap)
        y1 = y0 + strip
        text(c, 8, y0 + 4, label)
        # the area bands behind the bars, with their names under the last strip
        x = left
        for a, count in areas:
            c.rect(x, y0, x + col * count, y1, AREA_TINT.get(a, GRID), 0.35)
            if k == 2:
                text(c, x + 2, y1 + 6, a)
            x += col * count
        for frac in (0.5, 1.0):
            c.rect(left, y1 - int(strip * frac), width - 20, y1 - int(strip * frac) + 1, GRID)
        for i, s in enumerate(stats):
            bx = left + i * col + 2
            if s["runs"] == 0:
                c.rect(bx, y1 - 3, bx + col - 4, y1, NONE)
                continue
            if key == "seeds":
                v, scale, rgb = s["won"], s["runs"], BAR["seeds"] if s["won"] * 10 >= 9 * s["runs"] else BAD
            else:
                v, scale, rgb = s[key], top_value, BAR[key]
            if v is None:
                c.rect(bx, y1 - 3, bx + col - 4, y1, BAD)
                continue
            h = max(2, int(strip * min(v, scale) / scale))
            c.rect(bx, y1 - h, bx + col - 4, y1, rgb)
        scale_text = {"rounds": str(int(max_rounds)), "seeds": "ALL", "health": str(MAX_HEALTH)}[key]
        text(c, 8, y0 + 20, scale_text, GRID)
    for i in spikes([s["rounds"] for s in stats]):
        bx = left + i * col + 2
        c.rect(bx, top - 8, bx + col - 4, top - 3, BAD)
    # the level numbers every fifth level and at each boss
    x = left
    for a, count in areas:
        for n in range(1, count + 1):
            if n == count or (n % 5 == 0 and count - n >= 2):
                text(c, x + (n - 1) * col, height - 24, str(n), TEXT, scale=2)
        x += col * count
    c.save(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("runs", nargs="+", help="files of bot verdict lines (one run of each level per seed)")
    ap.add_argument("-o", "--out", default="docs/levels/difficulty.png")
    ap.add_argument("--areas", help='"town 11,fire 21": the areas and level counts (default: mapcheck --areas)')
    ap.add_argument("--mapcheck", default=os.path.join("build", "bin", "mapcheck"))
    args = ap.parse_args()
    areas = areas_from(args.areas, args.mapcheck)
    draw(areas, read_runs(args.runs), args.out)
    print("wrote", args.out)


if __name__ == "__main__":
    main()
