#!/usr/bin/env python3
"""Makes the placeholder sounds and the ten bank files under assets/sound/.

    python3 tools/synth/synth.py [--out assets/sound]

Event paths come from the game's event table (audio/SoundEventTable.cpp), so
every event the game can name exists in a bank. The output is the same on
every run (all randomness is seeded by the sound's name)."""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # keep the tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from dsp import concat, gain, mix, normalize, rng_for, write_wav  # noqa: E402
import ambience  # noqa: E402
from sounds import (blips, charge, creak, crackle, explode, finish, heartbeat, hit, page, ring, rumble,  # noqa: E402
                    shatter, textured_hit, thump, tinkle, twang, voice, whoosh)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Sound of every one-shot event, by its name within its folder.
ONE_SHOTS = {
    "jiutan_explode": lambda r: mix(explode(r, 0.9), gain(shatter(r, 0.6), 0.5)),
    "mujiangjun_skill": lambda r: charge(r, 1.2, 110, 330),
    "mujiangjun_skill2": lambda r: mix(ring(r, 620, 1.0), gain(whoosh(r, 0.8, 300, 3000), 0.6)),
    "mujiangjun_hit": lambda r: hit(r, 130, 2000, 0.3),
    "mujiangjun_die_long_voice": lambda r: voice(r, 110, 60, 1.6, "o", 0.02),
    "zhongjianqi_attack_voice": lambda r: voice(r, 150, 190, 0.35, "a"),
    "zhongjianqi_attack1": lambda r: mix(whoosh(r, 0.6, 200, 1200, 1.5), gain(ring(r, 330, 0.6), 0.3)),
    "qingjianqi_attack_voice": lambda r: voice(r, 170, 210, 0.3, "e"),
    "qingjianqi_attack1": lambda r: whoosh(r, 0.35, 900, 5000, 2.5, 0.3),
    "qingjianqi_attack2": lambda r: concat(*[whoosh(r, 0.16, 1200, 6000, 3, 0.3) for _ in range(5)]),
    "zhongjian_attack_voice": lambda r: voice(r, 140, 170, 0.35, "a"),
    "zhongjian_attack1": lambda r: whoosh(r, 0.55, 150, 900, 1.2, 0.5),
    "hit_Hero": lambda r: mix(textured_hit(r, "flesh", 1.0), gain(voice(r, 190, 150, 0.2, "a"), 0.4)),
    "qingjian_attack_voice": lambda r: voice(r, 180, 220, 0.28, "i"),
    "qingjian_attack1": lambda r: whoosh(r, 0.3, 700, 4000, 2.0, 0.4),
    "qingjian_attack2": lambda r: mix(gain(ring(r, 1800, 0.4, (1.0, 1.5, 2.0)), 0.5), whoosh(r, 0.3, 2000, 6000, 3)),
    "zhongjiandazhao_attack_voice": lambda r: voice(r, 120, 180, 0.6, "a", 0.01),
    "zhongjiandazhao_attack1": lambda r: concat(*[whoosh(r, 0.2, 200, 1500, 1.5) for _ in range(6)]),
    "qingjiandazhao_attack1": lambda r: mix(ring(r, 880, 0.9), whoosh(r, 0.9, 400, 6000, 2.0, 0.8)),
    "zhongjianqi_hit_broken": lambda r: shatter(r, 0.7),
    "Thunder": lambda r: normalize(mix(hit(r, 60, 4000, 0.3, 0.7), rumble(r, 2.5, 90, 35)), 0.3),
    "time": lambda r: ring(r, 196, 1.4, (1.0, 2.0, 2.76, 5.4)),
    "jiutan_voice": lambda r: voice(r, 90, 70, 0.5, "u", 0.05),
    "jiutan_attack": lambda r: mix(whoosh(r, 0.3, 300, 1500), hit(r, 110, 1500, 0.35)),
    "wutou_voice": lambda r: voice(r, 100, 80, 0.45, "o", 0.04),
    "wutou_skill": lambda r: whoosh(r, 0.5, 250, 2000, 1.5),
    "wutou_die_short_voice": lambda r: voice(r, 100, 50, 0.6, "o", 0.03),
    "jiguanMen": lambda r: concat(creak(r, 0.6, 25, 45, 600), thump(90, 0.3)),
    "fire": lambda r: mix(whoosh(r, 1.0, 200, 1500, 1.0, 0.2), crackle(r, 1.0, 80, 0.3)),
    "Monster_die_Medium": lambda r: mix(thump(80, 0.6), gain(voice(r, 120, 60, 0.6, "o"), 0.5)),
    "Monster_die_small": lambda r: mix(thump(140, 0.3), gain(voice(r, 400, 250, 0.3, "i"), 0.4)),
    "Monster_die": lambda r: mix(whoosh(r, 0.8, 3000, 300, 2.0, 0.2), gain(voice(r, 160, 70, 0.7, "u"), 0.5)),
    "hurt_voice": lambda r: voice(r, 200, 150, 0.3, "a"),
    "die_voice": lambda r: voice(r, 180, 90, 1.0, "a"),
    "zhongjianqi_hit": lambda r: textured_hit(r, "energy", 1.3),
    "shirenhua_spell": lambda r: mix(charge(r, 1.5, 220, 660), *[gain(twang(r, f, 1.5), 0.3) for f in (330, 440)]),
    "shirenhua_skill": lambda r: concat(*[twang(r, f, 0.16) for f in (660, 587, 523, 440, 392)]),
    "shirenhua_hurt_v": lambda r: voice(r, 330, 260, 0.4, "a"),
    "shirenhua_die_v": lambda r: voice(r, 330, 150, 1.4, "a"),
    "Boss_die_Shirenhua": lambda r: mix(explode(r, 1.8), gain(twang(r, 220, 1.8), 0.4)),
    "rongyanzhishou_skill": lambda r: mix(charge(r, 1.2, 60, 180, 0.5), gain(rumble(r, 1.2), 0.5)),
    "rongyanzhishou_attack": lambda r: explode(r, 0.8, 600),
    "rongyanzhishou_hurt_v": lambda r: voice(r, 80, 65, 0.5, "o", 0.05),
    "rongyanzhishou_die_v": lambda r: voice(r, 80, 40, 1.6, "o", 0.05),
    "Boss_die_Rongyan": lambda r: mix(explode(r, 2.0), crackle(r, 2.0, 50)),
    "bingchuan_skill1": lambda r: mix(charge(r, 1.2, 400, 1600), tinkle(r, 1.2, 10)),
    "bingchuan_skill2": lambda r: mix(whoosh(r, 0.6, 2000, 7000, 3), gain(tinkle(r, 0.6, 8), 0.6)),
    "bingchuan_hurt_v": lambda r: voice(r, 95, 80, 0.5, "u", 0.03),
    "bingchuan_die_v": lambda r: voice(r, 95, 45, 1.5, "u", 0.03),
    "Boss_die_Bingchuan": lambda r: mix(explode(r, 1.8, 1500), shatter(r, 1.8)),
    "zhenyaota_skill1": lambda r: charge(r, 1.5, 200, 1200, 0.8),
    "zhenyaota_skill2": lambda r: concat(whoosh(r, 0.3, 150, 800), explode(r, 0.5, 700)),
    "zhenyaota_skill2_hit": lambda r: explode(r, 0.6, 700),
    "zhenyaota_skill3": lambda r: mix(ring(r, 740, 0.6), whoosh(r, 0.6, 500, 4000)),
    "zhenyaota_hurt_v": lambda r: voice(r, 70, 60, 0.5, "a", 0.03),
    "zhenyaota_die_v": lambda r: voice(r, 70, 35, 1.8, "a", 0.03),
    "Boss_die_Zhenyaota": lambda r: mix(explode(r, 2.2, 500), gain(rumble(r, 2.2), 0.6)),
    "Boss_Skill_Zhaohuan": lambda r: mix(whoosh(r, 1.0, 200, 3000, 2, 0.9), gain(ring(r, 523, 1.0, (1.0, 1.5, 2.0)), 0.5)),
    "hit_Stone": lambda r: textured_hit(r, "hard", 1.4),
    "hit_dunpai": lambda r: mix(hit(r, 200, 3500, 0.3, 3), gain(ring(r, 700, 0.4), 0.5)),
    "dunpai_hurt_v": lambda r: voice(r, 120, 100, 0.35, "o"),
    "dunpai_attack": lambda r: concat(whoosh(r, 0.25, 300, 1500), hit(r, 180, 3000, 0.3, 3)),
    "dunpai_attack_v": lambda r: voice(r, 120, 150, 0.3, "a"),
    "dunpai_die_v": lambda r: voice(r, 120, 60, 1.0, "o"),
    "dunpai_broken": lambda r: mix(ring(r, 520, 0.6), hit(r, 150, 4000, 0.4, 1)),
    "bingnv_attack": lambda r: mix(whoosh(r, 0.5, 1500, 6000, 3), gain(tinkle(r, 0.5, 5), 0.5)),
    "bingnv_die_v": lambda r: voice(r, 350, 200, 1.0, "i"),
    "bingnv_move": lambda r: whoosh(r, 0.5, 5000, 800, 1.5, 0.3),
    "xianglu_attack": lambda r: mix(hit(r, 160, 2800, 0.35, 3), gain(ring(r, 480, 0.4, (1.0, 2.2, 3.9)), 0.6)),
    "Monster_die_Xianglu": lambda r: concat(*[ring(r, f, 0.3, (1.0, 2.2, 3.9)) for f in (480, 400, 330)]),
    "xialuowu_ice_hit": lambda r: shatter(r, 0.7),
    "xialuowu_rongyan": lambda r: mix(explode(r, 0.8, 500), crackle(r, 0.8, 40)),
    "xialuowu_zhenyaota2": lambda r: hit(r, 70, 1200, 0.7, 1),
    "xialuowu_zhenyaota1": lambda r: concat(creak(r, 0.3, 40, 80, 1200), whoosh(r, 0.4, 2000, 400)),
    "Shimen": lambda r: mix(rumble(r, 1.2, 200), gain(hit(r, 90, 3000, 0.3, 2), 0.6)),
    "Futi": lambda r: mix(creak(r, 1.5, 40, 40, 500), gain(rumble(r, 1.5, 150), 0.6)),
    "bagua": lambda r: concat(*[ring(r, f, 0.3, (1.0, 2.0, 3.0)) for f in (523, 659, 784)]),
    "jiguanmen_door_open": lambda r: mix(rumble(r, 1.3, 250), gain(creak(r, 1.3, 20, 30, 400), 0.6)),
    "jiguanmen_lock": lambda r: concat(hit(r, 400, 5000, 0.08, 5), hit(r, 250, 3000, 0.2, 4)),
    "bingfumo_broken": lambda r: shatter(r, 0.6),
    "bingfumo_hit": lambda r: mix(ring(r, 2200, 0.6, (1.0, 1.6, 2.3)), gain(whoosh(r, 0.6, 4000, 8000, 2), 0.5)),
    "huofumo_burn": lambda r: mix(whoosh(r, 0.7, 150, 1200, 1.0, 0.3), crackle(r, 0.7, 60)),
    "huofumo_hit": lambda r: mix(hit(r, 100, 1800, 0.3), crackle(r, 0.5, 120)),
    "gongjian_draw": lambda r: creak(r, 0.7, 15, 70, 1400),
    "gongjian_shot": lambda r: mix(twang(r, 180, 0.4), whoosh(r, 0.3, 1000, 4000)),
    "hit_arrow": lambda r: hit(r, 220, 1500, 0.3, 2),
    "Monster_die_Gongjian": lambda r: concat(*[hit(r, f, 2000, 0.15, 4) for f in (300, 220, 260, 180)]),
    "zhixuecao": lambda r: mix(concat(*[ring(r, f, 0.2, (1.0, 2.0)) for f in (659, 784, 988, 1319)]), gain(whoosh(r, 0.8, 3000, 8000), 0.3)),
    "Open": lambda r: blips([660, 990]),
    "Close": lambda r: blips([990, 660]),
    "Music_open": lambda r: blips([523, 659, 784]),
    "Music_close": lambda r: blips([784, 659, 523]),
    "Book_close": lambda r: page(r, 0.35, True),
    "Book_open": lambda r: page(r, 0.4),
    "Jianqibuzu": lambda r: blips([150, 150], 0.12, "square", 0.05),
    "Lajing": lambda r: whoosh(r, 0.6, 300, 4000, 2, 0.8),
    "Tuijing": lambda r: whoosh(r, 0.6, 4000, 300, 2, 0.2),
    "Sword_Cancel": lambda r: blips([700, 500], 0.08, "triangle"),
    "Death_blood": heartbeat,
    "Change": lambda r: ring(r, 1568, 0.4, (1.0, 2.76)),
    "Door_open": lambda r: concat(creak(r, 0.7, 20, 35, 700), thump(80, 0.3)),
    "Back": lambda r: blips([587, 440], 0.07),
    "Choice": lambda r: blips([1200], 0.06),
    "hit_Hammer": lambda r: mix(hit(r, 60, 900, 0.6, 1), gain(thump(45, 0.6), 0.8)),
    "Ending_Earthquake": lambda r: mix(rumble(r, 3.5, 100, 30), gain(hit(r, 50, 800, 0.5, 1), 0.5)),
}

TEXTURES = [("flesh", 0.0, 0.05), ("default", 0.05, 0.105), ("hard", 0.105, 0.15), ("energy", 0.15, 2.0)]
TEXTURE_EVENTS = {"hit_Sword": 1.0, "hit_BigSword": 1.6}  # event name: blade weight

MUSIC_MOODS = [("calm", -0.5, 0.5), ("battle", 0.5, 1.5), ("defeat", 1.5, 2.0), ("victory", 2.0, 2.5)]
TRACK_BASE = {1: 0.5, 2: 3.5, 3: 6.5, 4: 9.5}
# Looping events other than the background pair reuse the loops of the pair.
LOOP_REUSE = {
    "event:/Ambience/menu": "ambience/title", "event:/Ambience/village": "ambience/town",
    "event:/Ambience/lava": "ambience/fire", "event:/Ambience/glacier": "ambience/ice",
    "event:/Ambience/demonTower": "ambience/tower1", "event:/Ambience/fail": "ambience/map",
    "event:/Ambience/fight": "ambience/tower2", "event:/Music/music_menu": "music/menu",
    "event:/Music/village": "music/t1_calm", "event:/Music/lava": "music/t2_calm",
    "event:/Music/glacier": "music/t3_calm", "event:/Music/demonTower": "music/t4_calm",
    "event:/Music/fail": "music/t1_defeat", "event:/Music/fight": "music/t1_battle",
    "event:/Monster/Fire_burn": "fx/Monster/Fire_burn",
}
# The mix: the music (levelled to 0.12 RMS by tools/music/render.py) over the
# ambience beds (0.08 RMS) turned down to this, so the music stands about
# 12 dB above them; the one-shots peak at 0.8 on top and the master limiter
# catches what adds up past its ceiling.
AMBIENCE_VOLUME = 0.35
BANK_ORDER = ["Music", "Ambience", "PublicActions", "SystemUI", "Hero", "Boss", "Monster", "Object"]
MUSIC_BUS_FOLDERS = {"Music", "Ambience"}
AMBIENCE_ONE_SHOTS = {"event:/Ambience/Thunder", "event:/Ambience/Ending_Earthquake"}  # these go on FX
# The menus' button sounds: on their own bus, which the pause menu does not
# pause with the effects, so that they are heard while the menu is open.
MENU_SOUNDS = {"Open", "Close", "Music_open", "Music_close", "Book_close", "Book_open", "Change", "Door_open",
               "Back", "Choice"}


def event_table():
    text = open(os.path.join(ROOT, "audio", "SoundEventTable.cpp"), encoding="utf-8").read()
    paths = re.findall(r'"(event:/[^"]+)",\s*// (\d+)', text)
    assert [int(n) for _, n in paths] == list(range(1, 125)), "event table must hold events 1-124 in order"
    return [p for p, _ in paths]


class Out:
    """Writes each sound as Ogg Vorbis (oggenc, from vorbis-tools), in parallel."""

    def __init__(self, root):
        self.root = root
        self.pool = ThreadPoolExecutor(max_workers=8)
        self.jobs = []
        self.tmp = tempfile.TemporaryDirectory()

    def wav(self, rel, samples, right=None, quality="2"):
        path = os.path.join(self.root, rel + ".ogg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = os.path.join(self.tmp.name, rel.replace("/", "_") + ".wav")
        write_wav(raw, samples, right)
        self.jobs.append(self.pool.submit(subprocess.run, ["oggenc", "-Q", "-q", quality, "-o", path, raw], check=True))
        return "sound/" + rel + ".ogg"

    def finish(self):
        for j in self.jobs:
            j.result()
        self.pool.shutdown()
        self.tmp.cleanup()


def q(s):
    return '"' + s + '"'


def event_block(path, bus, sounds, fadeout=0.05, params=(), onchange=None, volume=1.0):
    lines = [f"event {q(path)}", f"  bus {q(bus)}", f"  volume {volume:g}", f"  fadeout {fadeout:g}"]
    if onchange:
        lines.append(f"  onchange {onchange}")
    lines += [f"  parameter {q(name)} {lo:g} {hi:g} {d:g}" for name, lo, hi, d in params]
    lines += ["  " + s for s in sounds]
    return "\n".join(lines + ["end"])


def make_music():
    """The rendered music (tools/music/render.py writes assets/sound/music/*.ogg)."""
    layers = []
    for track, base in TRACK_BASE.items():
        for mood, lo, hi in MUSIC_MOODS:
            layers.append(f"sound {q(f'sound/music/t{track}_{mood}.ogg')} loop when Switch {max(0.0, base + lo):g} {base + hi:g}")
    layers.append(f"sound {q('sound/music/menu.ogg')} loop when Switch 12 13")
    layers.append(f"sound {q('sound/music/ending.ogg')} loop when Switch 13 15")
    return layers


def make_ambience(out):
    layers = []
    for n, kind in enumerate(ambience.BEDS):
        left, right = ambience.bed(rng_for(kind), kind), ambience.bed(rng_for(kind + "/right"), kind)
        f = out.wav(f"ambience/{kind}", left, right, quality="0")
        layers.append(f"sound {q(f)} loop when Switch {n} {n + 1}")
    return layers


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "sound"))
    args = ap.parse_args()
    out = Out(args.out)
    banks = {b: [] for b in BANK_ORDER}

    music_layers = make_music()
    ambience_layers = make_ambience(out)
    out.wav("fx/Monster/Fire_burn", crackle(rng_for("Fire_burn"), ambience.LOOP, 40, 0.3))

    for path in event_table():
        folder, name = path[len("event:/"):].split("/", 1)
        bus = "Bus:/Music" if folder in MUSIC_BUS_FOLDERS and path not in AMBIENCE_ONE_SHOTS else "Bus:/FX"
        if folder == "SystemUI" and name in MENU_SOUNDS:
            bus = "Bus:/UI"
        if path == "event:/Music/music":
            block = event_block(path, bus, music_layers, 1.5, [("Switch", 0, 14, 0)], "crossfade 1")
        elif path == "event:/Ambience/Ambiance":
            block = event_block(path, bus, ambience_layers, 1.5, [("Switch", 0, 10, 0)], "crossfade 1.5",
                                AMBIENCE_VOLUME)
        elif path in LOOP_REUSE:
            block = event_block(path, bus, [f"sound {q('sound/' + LOOP_REUSE[path] + '.ogg')} loop"], 1.0)
        elif name in TEXTURE_EVENTS:
            sounds = []
            for texture, lo, hi in TEXTURES:
                rel = f"fx/{folder}/{name}_{texture}"
                f = out.wav(rel, finish(normalize(textured_hit(rng_for(rel), texture, TEXTURE_EVENTS[name]), 0.8)))
                sounds.append(f"sound {q(f)} when texture {lo:g} {hi:g}")
            block = event_block(path, bus, sounds, 0.05, [("texture", 0, 1, 0.1)], "hold")
        else:
            peak = 0.3 if name == "Thunder" else 0.8
            f = out.wav(f"fx/{folder}/{name}", finish(normalize(ONE_SHOTS[name](rng_for(name)), peak)))
            block = event_block(path, bus, [f"sound {q(f)}"], 0.05)
        banks[folder].append(block)

    bank_dir = os.path.join(args.out, "bank")
    os.makedirs(bank_dir, exist_ok=True)
    header = "velmora-bank 1\n# Made by tools/synth/synth.py; edit the tool, not this file.\n"

    def write_bank(name, body):
        with open(os.path.join(bank_dir, name + ".bank"), "w", encoding="utf-8") as f:
            f.write(header + body + "\n")

    write_bank("Master Bank", 'bus "bus:/"\nbus "Bus:/Music" parent "bus:/"\nbus "Bus:/FX" parent "bus:/"\n'
               'bus "Bus:/UI" parent "bus:/"')
    write_bank("Master Bank.strings", "# Event paths live in the banks that hold the events.")
    for b in BANK_ORDER:
        write_bank(b, "\n\n".join(banks[b]))
    out.finish()
    size = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(args.out) for f in fs)
    print(f"synth: {sum(len(v) for v in banks.values())} events, {size / 1e6:.1f} MB in {args.out}")


if __name__ == "__main__":
    main()
