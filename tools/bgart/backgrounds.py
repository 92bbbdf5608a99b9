#!/usr/bin/env python3
"""Writes the battle backgrounds of the fire, ice and tower areas as studio scene
files under assets/BG/ (the town's, BG/Town/Bg1/Town.csb, is written by hand).

    python3 tools/bgart/backgrounds.py [ASSET_ROOT]

Every root sits at the window centre, so coordinates run from (-640, -360) to
(640, 360). What the battle reads of them: the "action" loop (and "bossAction"
at an area's last level), the optional child "near" (moved in front of the map,
the hero and the enemies), the named particle systems it fades in, and, outside
the tower, the bottom strip (0, 0)-(1280, 128) of the screen, which is copied
over the sword lights under the map: each background keeps a ground band there.
Night scenes, darker and less saturated than the characters, so that the hero
and the enemies stand out. Deterministic: fixed seeds.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from studio import (El, Timeline, circle, gradient, line, node, particle, polygon, rect, ridge,  # noqa: E402
                    save, shape_sprite, spikes, sprite)

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
LOOP = 239          # "action": frames 0-239 (4 s)
BOSS = (240, 479)   # "bossAction"


def swing(start, end, a, b, ease="sine-in-out"):
    """Keys a -> b -> a over [start, end]: a seamless loop."""
    mid = (start + end) // 2
    return [(start, a, ease), (mid, b, ease), (end, a, None)]


def hold(start, end, v):
    return [(start, v, None), (end, v, None)]


def sky(top, bottom):
    return sprite("sky", size=(1280, 720), z=-30).add(gradient(top, bottom))


def ground_band(name, top, bottom, z=-5):
    """The bottom 128 px of the screen (the strip the battle copies)."""
    return sprite(name, pos=(0, -296), size=(1280, 128), z=z).add(gradient(top, bottom))


def glow(name, pos, size, color, z, opacity=None):
    """A soft band of light: the colour at the bottom edge fading out upwards."""
    return sprite(name, pos=pos, size=size, z=z, opacity=opacity).add(gradient(color + "00", color + "ff"))


def embers(name, pos, max_, color, speed=40, life=6, var=(640, 20), angle=90, size=5, alpha=1):
    return particle(name, pos, max=max_, life=life, life_var=life / 3, angle=angle, angle_var=12, speed=speed,
                    speed_var=speed / 3, pos_var="%d,%d" % var, start_size=size, start_size_var=size / 2,
                    end_size=1, start_color=color + ",%s" % alpha, end_color=color + ",0", blend="additive")


# --------------------------------------------------------------- fire
def fire_common(seed, deep):
    """Cave walls, a ceiling hung with stalactites, distant lava and its glow."""
    far = "#1f1016" if not deep else "#26100f"
    mid = "#140a0e" if not deep else "#190908"
    kids = [
        sky("#060308", "#241009" if not deep else "#3a1208"),
        glow("lavaGlow", (0, -150), (1280, 420), "#ff5a1e", -28, opacity=90 if not deep else 130),
        shape_sprite("farWall", [polygon(ridge(seed, -640, 640, -40, 120, 60, -360), far)], z=-26),
        shape_sprite("lavaRiver", [polygon([(-640, -175), (-300, -160), (80, -182), (400, -165), (640, -178),
                                            (640, -200), (300, -192), (-100, -205), (-640, -196)], "#d2501e"),
                                   line((-640, -178), (640, -176), 2, "#ffb45a")], z=-25),
        shape_sprite("midRocks", [polygon(ridge(seed + 1, -640, 640, -190, 60, 45, -360), mid)], z=-24),
        shape_sprite("ceiling", [polygon(ridge(seed + 2, -640, 640, 300, 40, 50, 360), "#0a0508")] +
                     [polygon(p, "#0a0508") for p in spikes(seed + 3, -640, 640, 305, 110, 34, 28)], z=-22),
    ]
    falls = []
    for i, x in enumerate((-420, 260) if not deep else (-520, -60, 380)):
        falls.append(sprite("lavaFall%d" % i, pos=(x, 70), size=(90, 480), z=-27, opacity=150).add(
            gradient("#ff5a1e00", "#ff5a1e60", at=(0, 0), size=(90, 480)),
            polygon([(38, 0), (52, 0), (50, 160), (55, 320), (50, 480), (40, 480), (35, 320), (40, 160)], "#e8782e"),
            polygon([(43, 0), (47, 0), (46, 240), (47, 480), (44, 480), (43, 240)], "#ffd27a")))
    return kids + falls


def fire_bg1():
    root = node("FireBg").add(*fire_common(11, False))
    root.add(node("body", z=-20).add(embers("embers", (0, -260), 60, "1,0.55,0.2", speed=35)))
    root.add(ground_band("ground", "#1a0c0c", "#0e0708"))
    root.add(node("near", z=10).add(
        node("smoke").add(particle("smokePlist", (0, -300), opacity=40, max=30, life=9, life_var=3, angle=0,
                                    angle_var=10, speed=16, speed_var=6, pos_var="700,40", start_size=180,
                                    start_size_var=60, end_size=240, start_color="0.35,0.18,0.15,0.10",
                                    end_color="0.3,0.15,0.12,0.05"))))
    tl = Timeline()
    tl.animation("action", 0, LOOP)
    tl.track("lavaGlow", "opacity", swing(0, LOOP, 70, 115))
    tl.track("lavaRiver", "color", swing(0, LOOP, "#ffffff", "#ffc8a0"))
    tl.track("lavaFall0", "opacity", swing(0, LOOP, 150, 210))
    tl.track("lavaFall1", "opacity", swing(0, LOOP, 200, 130))
    return root, tl


def fire_bg2():
    root = node("FireBg2").add(*fire_common(23, True))
    for i, (x, h) in enumerate(((-560, 260), (-250, 180), (430, 300))):
        root.add(shape_sprite("pillar%d" % i, [polygon([(x - 30, -360), (x - 22, -360 + h), (x + 22, -360 + h + 14),
                                                         (x + 30, -360)], "#0d0607")], z=-21))
    root.add(node("rain2", z=-19).add(
        embers("fall1", (0, 380), 70, "1,0.5,0.15", speed=70, life=8, var=(680, 0), angle=265, size=5),
        embers("fall2", (0, 380), 50, "0.55,0.45,0.42", speed=50, life=10, var=(680, 0), angle=272, size=4)))
    root.add(ground_band("ground", "#220d0a", "#120708"))
    root.add(node("near", z=10).add(
        node("heat").add(particle("heatPlist", (0, -320), opacity=34, max=24, life=8, life_var=2, angle=90,
                                   angle_var=20, speed=20, pos_var="700,30", start_size=200, end_size=260,
                                   start_color="0.6,0.2,0.08,0.1", end_color="0.4,0.1,0.05,0.03"))))
    tl = Timeline()
    tl.animation("action", 0, LOOP)
    tl.animation("bossAction", *BOSS)
    tl.track("lavaGlow", "opacity", swing(0, LOOP, 110, 150) + swing(BOSS[0], BOSS[1], 150, 230))
    tl.track("sky", "color", hold(0, LOOP, "#ffffff") + swing(BOSS[0], BOSS[1], "#ffb0a0", "#ff6a50"))
    tl.track("lavaRiver", "color", swing(0, LOOP, "#ffffff", "#ffc8a0") + swing(BOSS[0], BOSS[1], "#ffe0c0", "#ffffff"))
    for i in range(3):
        tl.track("lavaFall%d" % i, "opacity", swing(0, LOOP, 150 + 30 * i, 210 - 20 * i) +
                 swing(BOSS[0], BOSS[1], 200, 255))
    return root, tl


# --------------------------------------------------------------- ice
def pines(seed, x0, x1, base, count, height, fill):
    """A row of pine silhouettes (stacked triangles) standing on y = base."""
    import random
    rng = random.Random(seed)
    shapes = []
    for _ in range(count):
        x = rng.uniform(x0, x1)
        h = height * rng.uniform(0.6, 1.2)
        w = h * 0.36
        for k in range(3):
            y = base + h * k / 3.2
            ww = w * (1 - k * 0.25)
            shapes.append(polygon([(x - ww, y), (x + ww, y), (x, y + h * 0.45)], fill))
    return shapes


def aurora(name, y, color, z, opacity):
    pts = [(-640, y)] + [(x, y + 40 * __import__("math").sin(x * 0.006 + y)) for x in range(-560, 641, 80)]
    top = [(x, py + 70) for (x, py) in reversed(pts)]
    return shape_sprite(name, [polygon(pts + top, color)], z=z, opacity=opacity)


def ice_common(seed):
    return [
        sprite("moonGlow", pos=(380, 230), size=(200, 200), z=-28, opacity=40).add(circle("#7890c0")),
        sprite("moon", pos=(380, 230), size=(84, 84), z=-27).add(circle("#e6eefa"),
                                                                circle("#cdd8ea", center=(30, 50), radius=9)),
        shape_sprite("farPeaks", [polygon(ridge(seed, -640, 640, 40, 260, 90, -360, jag=1.2), "#2a3a60")], z=-25),
        shape_sprite("snowPeaks", [polygon(ridge(seed, -640, 640, 30, 260, 90, -360, jag=1.2), "#5a70a0")],
                     z=-26),
        shape_sprite("glacier", [polygon(ridge(seed + 1, -640, 640, -120, 70, 40, -360, jag=1.5), "#1c2a48"),
                                 polygon(ridge(seed + 2, -640, 640, -150, 30, 30, -360), "#26406a")], z=-24),
        shape_sprite("pines", pines(seed + 3, -640, 640, -200, 22, 90, "#0e1626"), z=-23),
    ]


def ice_bg1():
    root = node("IceBg1").add(sky("#0a1430", "#1e3656"), aurora("aurora", 150, "#46c8a0", -29, 36))
    root.add(*ice_common(31))
    root.add(node("body", z=-22).add(
        node("star").add(particle("stars", (0, 230), max=50, life=4, life_var=2, speed=0, pos_var="640,130",
                                  start_size=3, start_size_var=2, end_size=2, start_color="0.9,0.95,1,1",
                                  end_color="0.8,0.9,1,0", blend="additive"))))
    root.add(ground_band("ground", "#1e2c46", "#101828"))
    root.add(node("near", z=10).add(
        node("snow").add(particle("snowPlist", (0, 380), opacity=170, max=120, life=7, life_var=2, angle=265,
                                  angle_var=10, speed=70, speed_var=20, pos_var="700,0", start_size=5,
                                  start_size_var=2, end_size=4, start_color="0.9,0.95,1,0.8",
                                  end_color="0.85,0.9,1,0.4"))))
    tl = Timeline()
    tl.animation("action", 0, LOOP)
    tl.track("aurora", "opacity", swing(0, LOOP, 28, 56))
    tl.track("aurora", "position", swing(0, LOOP, "0,0", "30,6"))
    tl.track("moonGlow", "opacity", swing(0, LOOP, 30, 55))
    return root, tl


def ice_bg2():
    root = node("Ice").add(sky("#060c22", "#14284a"), aurora("aurora", 180, "#58a0e0", -29, 60),
                           aurora("aurora2", 110, "#8a60d0", -29, 30))
    root.add(node("body", z=-28).add(
        node("star").add(particle("Particle_3", (0, 220), max=80, life=4, life_var=2, speed=0, pos_var="640,140",
                                  start_size=4, start_size_var=3, end_size=2, start_color="0.9,0.95,1,1",
                                  end_color="0.75,0.85,1,1", blend="additive"))))
    root.add(*ice_common(47))
    root.add(shape_sprite("spires", [polygon(p, "#243a62") for p in spikes(53, -640, 640, -230, 200, 60, 12,
                                                                             down=False)], z=-22))
    root.add(shape_sprite("spiresLit", [polygon(p, "#34507e") for p in spikes(53, -640, 640, -230, 200, 22, 12,
                                                                                down=False)], z=-21))
    root.add(ground_band("ground", "#1a2844", "#0c1426"))
    root.add(node("near", z=10).add(
        node("snow").add(particle("snowPlist", (0, 380), opacity=150, max=90, life=6, life_var=2, angle=250,
                                  angle_var=8, speed=110, speed_var=30, pos_var="700,0", start_size=5,
                                  start_size_var=2, end_size=3, start_color="0.9,0.95,1,0.8",
                                  end_color="0.85,0.9,1,0.3"))))
    tl = Timeline()
    tl.animation("action", 0, LOOP)
    tl.animation("bossAction", *BOSS)
    tl.track("aurora", "opacity", swing(0, LOOP, 50, 90) + swing(BOSS[0], BOSS[1], 90, 160))
    tl.track("aurora2", "opacity", swing(0, LOOP, 20, 50) + swing(BOSS[0], BOSS[1], 80, 150))
    tl.track("aurora", "color", hold(0, LOOP, "#ffffff") + swing(BOSS[0], BOSS[1], "#c0a0ff", "#ff90b0"))
    tl.track("sky", "color", hold(0, LOOP, "#ffffff") + swing(BOSS[0], BOSS[1], "#c8b8ff", "#a090e0"))
    return root, tl


# --------------------------------------------------------------- tower
def rain(name, pos, max_, opacity, speed=560, angle=258):
    return particle(name, pos, opacity=opacity, max=max_, life=1.4, life_var=0.3, angle=angle, angle_var=3,
                    speed=speed, speed_var=60, pos_var="700,0", start_size=3, end_size=2,
                    start_color="0.7,0.75,0.95,0.6", end_color="0.65,0.7,0.9,0.3")


def hanging_lantern(name, x, top, length):
    """A paper lantern on a cord from the ceiling; its node swings about the cord's top."""
    lamp = node(name, pos=(x, top), z=-12)
    lamp.add(shape_sprite("cord", [line((0, 0), (0, -length), 2, "#0c080c")]),
             sprite("halo", pos=(0, -length - 20), size=(140, 140), opacity=40).add(circle("#ffb060")),
             sprite("paper", pos=(0, -length - 20), size=(34, 44)).add(
                 El("roundrect", radius=14, fill="#d04030"),
                 El("roundrect", at=(6, 6), size=(22, 32), radius=10, fill="#f0a050")))
    return lamp


def tower_hall(seed, wall, panel, column):
    """A tower floor seen from inside: back wall panels, columns, a beam overhead."""
    kids = [sky(wall, "#0a0608")]
    shapes = []
    for i, x in enumerate(range(-600, 640, 160)):
        shapes.append(rect(panel, at=(x, -300), size=(140, 560)))
    kids.append(shape_sprite("panels", shapes, z=-26))
    for i, x in enumerate((-480, -160, 160, 480)):
        kids.append(sprite("column%d" % i, pos=(x, 0), size=(56, 720), z=-20).add(
            gradient("#3a0c12", column), rect("#00000060", at=(36, 0), size=(20, 720)),
            rect("#b08040", at=(0, 600), size=(56, 8)), rect("#b08040", at=(0, 120), size=(56, 8))))
    kids.append(sprite("beam", pos=(0, 320), size=(1280, 60), z=-18).add(
        gradient("#3a0c10", "#7a1c1c"), rect("#c89048", at=(0, 0), size=(1280, 5))))
    return kids


def tower_bg1():
    root = node("TowerBg1").add(*tower_hall(61, "#1a0e14", "#24141a", "#7a1c22"))
    for i, x in enumerate((-320, 0, 320)):
        root.add(sprite("window%d" % i, pos=(x, 60), size=(150, 200), z=-24).add(
            gradient("#6070a0", "#283050"),
            *[rect("#1a0e14", at=(k, 0), size=(6, 200)) for k in range(0, 151, 36)],
            *[rect("#1a0e14", at=(0, k), size=(150, 6)) for k in range(0, 201, 40)]))
    root.add(node("rain", z=-23).add(rain("Particle_2", (0, 380), 90, 90)))
    for i, x in enumerate((-400, 80, 400)):
        root.add(hanging_lantern("lantern%d" % i, x, 290, 60 + 30 * i))
    root.add(node("near", z=10).add(node("dust").add(particle(
        "dustPlist", (0, 0), opacity=120, max=40, life=8, life_var=3, angle=270, angle_var=40, speed=8,
        pos_var="640,360", start_size=3, end_size=2, start_color="1,0.85,0.6,0.5", end_color="1,0.8,0.5,0",
        blend="additive"))))
    tl = Timeline()
    tl.animation("action", 0, LOOP)
    for i in range(3):
        tl.track("lantern%d" % i, "rotation", swing(0, LOOP, -3 + i, 3 - i))
        tl.track("lantern%d/halo" % i, "opacity", swing(0, LOOP, 30 + 8 * i, 56))
    return root, tl


def tower_bg2():
    root = node("TowerBg2").add(*tower_hall(71, "#120e18", "#1c1824", "#5c1620"))
    root.add(sprite("moonWindow", pos=(0, 90), size=(260, 260), z=-24).add(
        circle("#0a0810"), circle("#8090b8", radius=118), circle("#c8d0e8", center=(150, 150), radius=40),
        *[rect("#120e18", at=(k, 0), size=(6, 260)) for k in range(40, 240, 44)]))
    chains = []
    for i, x in enumerate((-560, -250, 250, 560)):
        ch = node("chain%d" % i, pos=(x, 360), z=-16)
        ch.add(shape_sprite("links", [El("roundrect", at=(-5, -k - 16), size=(10, 16), radius=4, fill="#50505e")
                                      for k in range(0, 240, 18)]),
               sprite("talisman", pos=(0, -262), size=(30, 70)).add(
                   rect("#d8b860"), rect("#a02020", at=(12, 8), size=(6, 54))))
        chains.append(ch)
    root.add(*chains)
    root.add(node("near", z=10).add(node("mist").add(particle(
        "mistPlist", (0, -300), opacity=30, max=24, life=9, life_var=3, angle=0, angle_var=10, speed=14,
        pos_var="700,40", start_size=180, end_size=240, start_color="0.45,0.4,0.6,0.08",
        end_color="0.4,0.35,0.55,0.04"))))
    tl = Timeline()
    tl.animation("action", 0, LOOP)
    for i in range(4):
        tl.track("chain%d" % i, "rotation", swing(0, LOOP, -2 + i % 2 * 3, 2 - i % 2 * 3))
    tl.track("moonWindow", "color", swing(0, LOOP, "#ffffff", "#d0c8ff"))
    return root, tl


def tower_top():
    """The open top floor under a thunderstorm (works alone, and as "frontBG" of TowerLight)."""
    root = node("Tower").add(
        sky("#0c0c1a", "#20182c"),
        shape_sprite("clouds", [polygon(ridge(81, -640, 640, 200, 80, 70, 360, jag=1.4), "#181628"),
                                polygon(ridge(82, -640, 640, 120, 60, 60, 360, jag=1.2), "#121020")], z=-25),
        shape_sprite("peaks", [polygon(ridge(83, -640, 640, -120, 140, 80, -360, jag=1.3), "#0e0c16")], z=-24),
        shape_sprite("eaves", [polygon([(-640, 250), (-420, 210), (-380, 232), (-420, 226), (-640, 270)], "#0a0810"),
                               polygon([(640, 250), (420, 210), (380, 232), (420, 226), (640, 270)], "#0a0810"),
                               rect("#0a0810", at=(-640, 230), size=(60, 130)),
                               rect("#0a0810", at=(580, 230), size=(60, 130))], z=-20),
        node("rain", z=-19).add(rain("Particle_4", (0, 380), 180, 150, speed=680, angle=255)))
    root.add(node("near", z=10).add(node("spray").add(rain("sprayPlist", (0, 380), 60, 70, speed=760, angle=250))))
    tl = Timeline()
    tl.animation("action", 0, LOOP)
    tl.animation("bossAction", *BOSS)
    tl.track("clouds", "position", swing(0, LOOP, "0,0", "40,0") + swing(BOSS[0], BOSS[1], "0,0", "60,-6"))
    tl.track("sky", "color", hold(0, LOOP, "#ffffff") + swing(BOSS[0], BOSS[1], "#ffa0a0", "#ff6070"))
    return root, tl


def tower_light():
    """Tower 25-26: the storm sky with the lightning in front of the tower top."""
    root = node("TowerLight").add(
        El("ref", name="frontBG", file="BG/Tower/bg3/Tower.csb"),
        node("lightingBG", z=5).add(
            sprite("flash", size=(1280, 720), opacity=0).add(rect("#c8d4ff")),
            shape_sprite("bolt", [polygon([(120, 360), (150, 360), (90, 170), (140, 176), (40, -40), (80, 150),
                                           (30, 144)], "#eef2ff")], opacity=0)))
    return root, None


def lightning():
    """Timeline of "lightingBG": two flashes and a bolt, once per strike."""
    tl = Timeline()
    tl.animation("lighting", 0, 50)
    tl.track("flash", "opacity", [(0, 0, None), (2, 150, None), (6, 20, None), (10, 110, None), (30, 0, None),
                                  (50, 0, None)])
    tl.track("bolt", "opacity", [(0, 0, None), (2, 255, None), (8, 255, None), (14, 0, None), (50, 0, None)])
    return None, tl


# --------------------------------------------------------------- table
# One row per file: path under the asset root, what it shows, the scene.
BACKGROUNDS = [
    ("BG/Fire/Bg1/FireBg.csb", "The fire battle background (levels 1-10): a lava cave at night.", fire_bg1),
    ("BG/Fire/Bg2/FireBg2.csb", "The fire battle background (levels 11-21): the heart of the volcano, embers "
     "falling; bossAction burns redder.", fire_bg2),
    ("BG/Ice/Bg1/IceBg1.csb", "The ice battle background (levels 1-12): a glacier under the moon and the aurora.",
     ice_bg1),
    ("BG/Ice/Bg2/Ice.csb", "The ice battle background (levels 13-19): ice spires under the stars; bossAction "
     "turns the aurora violet.", ice_bg2),
    ("BG/Tower/bg1/TowerBg1.csb", "The tower battle background (levels 1-12): a lacquered hall with lanterns, "
     "rain at the windows.", tower_bg1),
    ("BG/Tower/bg2/TowerBg2.csb", "The tower battle background (levels 13-24): an upper floor, chains and "
     "talismans under a moon window.", tower_bg2),
    ("BG/Tower/bg3/Tower.csb", "The tower top (levels 25-26) in a thunderstorm; bossAction reddens the sky.",
     tower_top),
    ("BG/Tower/bg3/TowerLight.csb", "Tower levels 25-26: the tower top (frontBG) with the lightning in front of "
     "it (lightingBG).", tower_light),
    ("BG/Tower/bg3/LightingBG.csb", "Timeline of lightingBG in TowerLight.csb: one lightning strike.", lightning),
]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_ROOT
    for path, comment, build in BACKGROUNDS:
        scene, tl = build()
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        save(full, comment + " Root at the window centre; coordinates are relative to it.", scene, tl)
        print("wrote", full)


if __name__ == "__main__":
    main()
