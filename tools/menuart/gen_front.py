import os
# Writes the front screens' scene files: the logo, the login screen and its
# agreement panel (assets/Menu/Logo), the title in its two forms
# (assets/Menu/LoginScene) and the two ending scenes (assets/BG/EndAni).
# Run from the top of the tree: python3 tools/menuart/gen_front.py
A = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
BRUSH = "ukai.ttc"  # a Kai (brush) face; the default font stands in without it
NAME = "剑渡长夜"


def w(path, comment, body, timeline=""):
    full = os.path.join(A, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(f'<?xml version="1.0" encoding="UTF-8"?>\n<!-- {comment} -->\n<studio version="1">\n{body}{timeline}</studio>\n')


def track(target, prop, keys):
    ks = "\n".join(f'      <key frame="{f}" value="{v}"{(" ease=" + chr(34) + e + chr(34)) if e else ""}/>' for f, v, *rest in keys for e in [rest[0] if rest else ""])
    return f'    <track target="{target}" property="{prop}">\n{ks}\n    </track>\n'


def timeline(duration, anims, tracks, events=()):
    a = "".join(f'    <animation name="{n}" start="{s}" end="{e}"/>\n' for n, s, e in anims)
    ev = "".join(f'    <event frame="{f}" name="{n}"/>\n' for f, n in events)
    return f'  <timeline duration="{duration}">\n{a}{ev}{"".join(tracks)}  </timeline>\n'


def button(name, pos, size, title, fill, edge, font=26, extra=""):
    sw, sh = size
    return f'''<button name="{name}" pos="{pos}" size="{sw},{sh}" title="{title}" font-size="{font}" text-color="#f4ead2"{extra}>
          <normal><roundrect radius="{sh//2}" fill="{fill}" stroke="{edge}" stroke-width="3"/></normal>
          <pressed><roundrect radius="{sh//2}" fill="{edge}" stroke="#ffffff" stroke-width="3"/></pressed>
        </button>'''


def brush_title(x, y, size, color="#f3dfa6", ink="#05060ac0", vertical=True, name="gameName"):
    """The game's name in brush lettering: each character a Kai glyph over an
    ink shadow, tilted a little like a hand-written column, with a red seal."""
    out = f'<node name="{name}" pos="{x},{y}">\n'
    out += f'''        <sprite name="wash" pos="0,{-1.5*size if vertical else 0}" size="{size*1.5 if vertical else size*4.6},{size*4.6 if vertical else size*1.5}" opacity="150">
          <polygon points="{'10,0 %d,30 %d,%d 0,%d' % (size*1.4, size*1.5, size*4.5, size*4.2) if vertical else '0,10 %d,0 %d,%d 30,%d' % (size*4.5, size*4.6, size*1.4, size*1.5)}" fill="#0a0c14"/>
        </sprite>\n'''
    tilt = [-4, 3, -2, 5]
    for i, ch in enumerate(NAME):
        cx, cy = (0, -i * size * 1.08) if vertical else (i * size * 1.08 - 1.6 * size, 0)
        s = size * (1.12 if i == 0 else 1.0)
        out += f'        <text name="shadow{i}" pos="{cx+5},{cy-6}" rot="{tilt[i]}" text="{ch}" font-size="{int(s)}" font="{BRUSH}" text-color="{ink}"/>\n'
        out += f'        <text name="char{i}" pos="{cx},{cy}" rot="{tilt[i]}" text="{ch}" font-size="{int(s)}" font="{BRUSH}" text-color="{color}"/>\n'
    sx, sy = (size * 0.75, -size * 3.9) if vertical else (size * 2.9, -size * 0.5)
    out += f'''        <sprite name="seal" pos="{sx},{sy}" size="46,46" rot="-6">
          <roundrect radius="6" fill="#b02a20" stroke="#e05040" stroke-width="2"/>
          <text name="mark" pos="23,23" text="夜" font-size="30" font="{BRUSH}" text-color="#f8e8d8"/>
        </sprite>
      </node>'''
    return out


def figure(name, pos, robe, trim, scale=1.0, hair="#141018", sword=True, skirt=False, z=0):
    """A standing figure seen from the side-front, feet at its origin."""
    body = f'''<node name="{name}" pos="{pos}" scale="{scale}" z="{z}">
        <sprite name="shadowFoot" pos="0,2" size="90,14" opacity="120"><circle fill="#000000"/></sprite>
        <node name="body">
          <sprite name="robe" pos="0,70" size="{96 if skirt else 70},140">
            <polygon points="{'0,0 96,0 68,120 28,120' if skirt else '6,0 64,0 58,124 12,124'}" fill="{robe}" stroke="{trim}" stroke-width="2"/>
            <line from="{48 if skirt else 35},10" to="{48 if skirt else 35},118" width="2" color="{trim}"/>
          </sprite>
          <sprite name="sash" pos="0,118" size="64,10"><rect fill="{trim}"/></sprite>
          <node name="cape" pos="-22,132">
            <sprite name="cloth" pos="-14,-40" size="40,92" anchor="0.5,1"><polygon points="24,92 40,88 10,0 0,6" fill="{robe}" stroke="#00000060" stroke-width="2"/></sprite>
          </node>
          <sprite name="head" pos="0,160" size="40,44"><circle fill="#e8d2b8" stroke="#3a2a20" stroke-width="2"/></sprite>
          <sprite name="hair" pos="-4,172" size="48,34"><polygon points="0,10 14,34 40,34 48,14 30,0 8,2" fill="{hair}"/></sprite>
          <sprite name="tail" pos="-26,{150 if skirt else 168}" size="16,{70 if skirt else 30}"><polygon points="16,{70 if skirt else 30} 10,0 0,6 8,{70 if skirt else 30}" fill="{hair}"/></sprite>
'''
    if sword:
        body += f'''          <sprite name="sword" pos="18,120" size="10,130" rot="-28">
            <polygon points="3,0 7,0 7,104 10,104 10,110 7,110 7,130 3,130 3,110 0,110 0,104 3,104" fill="#d8e4f0" stroke="#506070" stroke-width="1"/>
          </sprite>
'''
    body += '        </node>\n      </node>'
    return body


def stars(name, n, w_, h_, seed=7, size=3):
    out = f'<node name="{name}">\n'
    x = seed
    for i in range(n):
        x = (x * 1103515245 + 12345) % 2147483648
        px = (x % w_) - w_ // 2
        x = (x * 1103515245 + 12345) % 2147483648
        py = (x % h_)
        s = size + (i % 3)
        out += f'          <sprite name="s{i}" pos="{px},{py}" size="{s},{s}" opacity="{140 + (i*37) % 115}"><circle fill="#fff8e0"/></sprite>\n'
    return out + '        </node>'


def tower(name, pos, scale=1.0, lit=True, broken=False):
    """The demon tower: seven storeys of curved roofs narrowing upwards."""
    parts = ""
    y = 0
    for k in range(7 if not broken else 4):
        wdt = 230 - k * 26
        hgt = 70 - k * 4
        parts += f'          <sprite name="floor{k}" pos="0,{y + hgt/2}" size="{wdt-40},{hgt}"><rect fill="#141020" stroke="#2c2440" stroke-width="2"/></sprite>\n'
        if lit:
            for j in range(-1, 2):
                parts += f'          <sprite name="win{k}_{j+1}" pos="{j*(wdt-80)/3},{y + hgt/2}" size="12,18" opacity="220"><rect fill="#ff9a40"/></sprite>\n'
        y += hgt
        if not (broken and k == 3):
            parts += f'          <sprite name="roof{k}" pos="0,{y+6}" size="{wdt+30},24"><polygon points="0,0 {wdt+30},0 {wdt+10},14 {(wdt+30)/2},24 20,14" fill="#0c0a14" stroke="#3a3052" stroke-width="2"/></sprite>\n'
        else:
            parts += f'          <sprite name="break" pos="0,{y+10}" size="{wdt},40"><polygon points="0,0 {wdt},0 {wdt*0.8},30 {wdt*0.6},8 {wdt*0.4},40 {wdt*0.2},12" fill="#141020"/></sprite>\n'
    if not broken:
        parts += f'          <sprite name="spire" pos="0,{y+60}" size="16,110"><polygon points="8,110 16,0 0,0" fill="#0c0a14"/></sprite>\n'
        parts += f'          <sprite name="eye" pos="0,{y-20}" size="40,40" opacity="200"><circle fill="#c040ff60"/></sprite>\n'
    return f'<node name="{name}" pos="{pos}" scale="{scale}">\n{parts}        </node>'


# ---------------------------------------------------------------- logo
w("Menu/Logo/LogoScene.csb", "The studio logo: \"logoAni\" at the screen centre runs LogoSceneAni.csb.", f'''  <node name="LogoScene">
    <sprite name="bg" pos="640,360" size="1280,720"><rect fill="#06070c"/></sprite>
    <node name="logoAni" pos="640,360">
      <node name="mark" opacity="0">
        <sprite name="ring" size="180,180"><circle stroke="#c8b07a" stroke-width="5"/></sprite>
        <sprite name="blade" size="20,200" rot="35">
          <polygon points="10,200 20,40 14,0 6,0 0,40" fill="#dfe8f2" stroke="#7d8ea0" stroke-width="2"/>
        </sprite>
        <sprite name="moon" pos="40,40" size="54,54"><circle fill="#f0d890"/></sprite>
      </node>
      <text name="studio" pos="0,-150" text="雾 岭 工 作 室" font-size="40" font="{BRUSH}" text-color="#e8dcc0" opacity="0"/>
      <text name="studioEn" pos="0,-200" text="MISTRIDGE GAMES" font-size="22" text-color="#8c8470" opacity="0"/>
    </node>
  </node>
''')
w("Menu/Logo/LogoSceneAni.csb", "The logo's one animation \"logoAni\" (2.5 s), run on \"logoAni\" of LogoScene.csb.", "",
  timeline(150, [("logoAni", 0, 150)], [
      track("mark", "opacity", [(0, 0, "sine-out"), (30, 255, "hold"), (120, 255, "sine-in"), (150, 0)]),
      track("mark", "scale", [(0, "0.8", "back-out"), (30, "1", "hold"), (150, "1.05")]),
      track("mark/blade", "rotation", [(0, 10, "quad-out"), (40, 35)]),
      track("studio", "opacity", [(20, 0), (50, 255, "hold"), (120, 255), (150, 0)]),
      track("studioEn", "opacity", [(30, 0), (60, 255, "hold"), (120, 255), (150, 0)]),
  ]))

# ---------------------------------------------------------------- login
rain = '''<node name="rain" pos="0,400">
          <particle name="Particle_2">
            <emitter max="160" life="1.4" life-var="0.3" angle="255" angle-var="4" speed="520" speed-var="80" pos-var="760,10"
                     start-size="3" end-size="2" start-color="0.75,0.85,1,0" end-color="0.75,0.85,1,0" alpha-gradient="true"/>
          </particle>
        </node>'''
w("Menu/Logo/OrvaneLoginScene.csb",
  "The login screen: \"LoginAni\" at the centre holds the title, the login buttons (\"body/BtnAnd\"), the agreement line with the licence text (\"body/banhaoText\") and \"loginOK\" (shown when leaving).",
  f'''  <node name="OrvaneLoginScene">
    <sprite name="sky" pos="640,360" size="1280,720"><gradient from="#0b1020" to="#22304c"/></sprite>
    <node name="LoginAni" pos="640,360">
      {tower("tower", "360,-330", 0.9)}
      <sprite name="hills" pos="0,-300" size="1600,160"><polygon points="0,0 0,90 260,140 520,80 800,120 1120,60 1380,110 1600,70 1600,0" fill="#080a12"/></sprite>
      {brush_title(-490, 262, 76)}
      <node name="body">
        {rain}
        <sprite name="plate" pos="0,-130" size="960,130" opacity="170"><roundrect radius="24" fill="#080a12"/></sprite>
        <node name="BtnAnd" pos="0,-130">
          {button("LarkLogin", "-310,0", (260, 72), "云雀账号登录", "#24405a", "#6fa8d0")}
          {button("TernLogin", "0,0", (260, 72), "燕鸥账号登录", "#2a4a3c", "#7cc09a")}
          {button("GuestLogin", "310,0", (260, 72), "游客登录", "#5a3a1c", "#e0a860", 30)}
        </node>
        <node name="BtnIOS" pos="0,-130"/>
        <node name="banhaoText" pos="0,-250">
          <checkbox name="CheckBox_1" pos="-200,14" size="34,34">
            <background><roundrect radius="6" fill="#10141c" stroke="#c8b07a" stroke-width="3"/></background>
            <cross><polygon points="6,18 13,9 28,26 25,29 13,16 9,21" fill="#f0d890"/></cross>
          </checkbox>
          <text name="agreeText" pos="-95,14" text="我已阅读并同意" font-size="24" text-color="#d8d0c0"/>
          {button("agreeMentBtn", "60,14", (150, 40), "《用户协议》", "#00000000", "#c8b07a60", 24)}
          <text name="licence1" pos="0,-30" text="本作品为单机游戏 · 著作权人：雾岭工作室" font-size="18" text-color="#8c887c"/>
          <text name="licence2" pos="0,-56" text="出版物号与审批文号以发行版本为准（开发版本）" font-size="18" text-color="#8c887c"/>
        </node>
      </node>
      <node name="loginOK" pos="0,-130">
        <text name="text" text="登录成功，正在进入……" font-size="34" font="{BRUSH}" text-color="#f0e2b0"/>
      </node>
    </node>
  </node>
''')
w("Menu/Logo/OrvaneLoginSceneAni.csb", "The login screen's \"appear\" (0.8 s), run on \"LoginAni\".", "",
  timeline(60, [("appear", 0, 50)], [
      track("body", "opacity", [(0, 0, "sine-out"), (40, 255)]),
      track("body", "position", [(0, "0,-40", "quad-out"), (40, "0,0")]),
      track("gameName", "opacity", [(0, 0), (50, 255)]),
  ]))
w("Menu/Logo/AgreementPanel.csb", "The user agreement over the login screen, placed at the centre; the veil swallows touches, \"ok\" agrees, \"cancel\" closes.", f'''  <node name="AgreementPanel">
    <panel name="veil" pos="-640,-360" size="1280,720" fill="#000000b0" touch="true"/>
    <sprite name="frame" size="820,520"><roundrect radius="20" fill="#161a24f4" stroke="#c8b07a" stroke-width="3"/></sprite>
    <text name="title" pos="0,210" text="用户协议" font-size="40" font="{BRUSH}" text-color="#f0e2c0"/>
    <text name="p1" pos="0,140" text="一、本游戏为单机游戏，游戏进度只保存在本设备上。" font-size="22" text-color="#d8d0c0"/>
    <text name="p2" pos="0,100" text="二、卸载游戏或清除数据会使进度丢失，且无法找回。" font-size="22" text-color="#d8d0c0"/>
    <text name="p3" pos="0,60" text="三、账号登录由设备上的账号服务提供，本游戏不保存账号密码。" font-size="22" text-color="#d8d0c0"/>
    <text name="p4" pos="0,20" text="四、游客登录不需要任何账号信息。" font-size="22" text-color="#d8d0c0"/>
    <text name="p5" pos="0,-20" text="五、请合理安排游戏时间，注意休息。" font-size="22" text-color="#d8d0c0"/>
    <text name="p6" pos="0,-80" text="点击“同意”即表示您已阅读并接受以上条款。" font-size="20" text-color="#a09a88"/>
    <node name="btns" pos="0,-180">
      {button("cancel", "-150,0", (200, 64), "取消", "#2a3040", "#8090a8")}
      {button("ok", "150,0", (200, 64), "同意", "#5a3a1c", "#e0a860")}
    </node>
  </node>
''')

# ---------------------------------------------------------------- title, normal
bolts = ""
for i, pts in enumerate(["60,400 20,260 70,250 0,0 110,280 50,290 100,400",
                         "40,400 80,230 30,220 90,0 0,250 60,255 10,400",
                         "50,400 0,300 60,280 30,120 90,100 40,0 120,130 70,150 110,300 70,310 100,400"]):
    x = [-160, 140, 420][i]
    bolts += f'''        <sprite name="bolt{i+1}" pos="{x},160" size="120,400" opacity="0">
          <polygon points="{pts}" fill="#eef4ff" stroke="#9cc0ff" stroke-width="4"/>
        </sprite>\n'''
w("Menu/LoginScene/SceneBG/LoginScene.csb",
  "The title screen at the centre: the night sky (\"skyBG\"), the sky's flash (\"lightingSky\"), the tower with the game's name (\"sceneBG\"), the lightning bolts (\"lighting\"), the hero on the cliff (\"hero\") and the menu button.",
  f'''  <node name="LoginScene">
    <node name="skyBG">
      <sprite name="sky" size="1280,720"><gradient from="#090c18" to="#1e2846"/></sprite>
      <sprite name="moon" pos="300,230" size="90,90" opacity="230"><circle fill="#e8e0c4"/></sprite>
      <sprite name="cloud1" pos="-200,220" size="420,70" opacity="120"><roundrect radius="35" fill="#3a4462"/></sprite>
      <sprite name="cloud2" pos="330,150" size="360,60" opacity="100"><roundrect radius="30" fill="#3a4462"/></sprite>
      {stars("stars", 40, 1280, 360, 11)}
    </node>
    <node name="lightingSky">
      <sprite name="flash" size="1280,720" opacity="0"><gradient from="#4060a000" to="#c0d4ff"/></sprite>
    </node>
    <node name="sceneBG">
      <sprite name="farHills" pos="0,-190" size="1280,200"><polygon points="0,0 0,110 160,150 330,90 520,160 700,100 900,170 1080,90 1280,140 1280,0" fill="#121628"/></sprite>
      {tower("tower", "250,-260", 1.25)}
      <sprite name="mist" pos="0,-250" size="1400,120" opacity="80"><roundrect radius="60" fill="#2a3450"/></sprite>
      <sprite name="cliff" pos="-250,-300" size="780,170"><polygon points="0,0 0,130 160,150 420,170 640,120 780,0" fill="#07080e"/></sprite>
      {brush_title(-470, 240, 104)}
      <text name="tap" pos="0,-320" text="点击屏幕开始" font-size="28" text-color="#e8dcc0"/>
    </node>
    <node name="lighting">
{bolts}    </node>
    {figure("hero", "-40,-170", "#2c3e5c", "#c8b07a", 1.1)}
    {button("pauseBtn", "586,294", (84, 84), "菜单", "#14181ec8", "#f0dcaa", 24)}
  </node>
''')
w("Menu/LoginScene/SceneBG/LoginSceneBG.csb", "\"stand\": the mist drifts and the start hint breathes (run on \"sceneBG\").", "",
  timeline(240, [("stand", 0, 240)], [
      track("mist", "position", [(0, "0,-250", "sine-in-out"), (120, "60,-244", "sine-in-out"), (240, "0,-250")]),
      track("tap", "opacity", [(0, 255, "sine-in-out"), (60, 90, "sine-in-out"), (120, 255, "sine-in-out"), (180, 90, "sine-in-out"), (240, 255)]),
      track("tower/eye", "opacity", [(0, 120, "sine-in-out"), (120, 240, "sine-in-out"), (240, 120)]),
  ]))


def flash_tracks(prefix, node):
    # three flashes, each its own animation of 24 frames
    out, anims = [], []
    for i in range(3):
        s = 10 + i * 40
        anims.append((f"lighting{i+1}", s, s + 24))
    return anims


anims = flash_tracks("", "")
bolt_tracks = []
for i in range(3):
    keys = [(0, 0, "hold")]
    for j in range(3):
        s = 10 + j * 40
        v = 255 if i == j else 0
        keys += [(s, 0), (s + 2, v), (s + 5, v // 4), (s + 8, v), (s + 24, 0, "hold")]
    bolt_tracks.append(track(f"bolt{i+1}", "opacity", keys))
w("Menu/LoginScene/SceneBG/Lighting.csb", "The three lightning flashes \"lighting1\"..\"lighting3\" (0.4 s each), run on \"lighting\".", "",
  timeline(140, anims, bolt_tracks))
sky_keys = [(0, 0, "hold")]
for j in range(3):
    s = 10 + j * 40
    sky_keys += [(s, 0), (s + 2, 200), (s + 5, 60), (s + 8, 160), (s + 24, 0, "hold")]
w("Menu/LoginScene/SceneBG/LightingSky.csb", "The sky's flash for each lightning \"lighting1\"..\"lighting3\", run on \"lightingSky\".", "",
  timeline(140, anims, [track("flash", "opacity", sky_keys)]))
w("Menu/LoginScene/SceneBG/SkyBG.csb", "\"stand\": clouds drift and the stars twinkle (run on \"skyBG\").", "",
  timeline(600, [("stand", 0, 600)], [
      track("cloud1", "position", [(0, "-200,220", "sine-in-out"), (300, "-120,226", "sine-in-out"), (600, "-200,220")]),
      track("cloud2", "position", [(0, "330,150", "sine-in-out"), (300, "260,146", "sine-in-out"), (600, "330,150")]),
      track("stars", "opacity", [(0, 255, "sine-in-out"), (150, 170, "sine-in-out"), (300, 255, "sine-in-out"), (450, 190, "sine-in-out"), (600, 255)]),
  ]))
w("Menu/LoginScene/Hero/LoginHero.csb", "The hero's \"stand\": breathing, and the cape in the wind (run on \"hero\").", "",
  timeline(120, [("stand", 0, 120)], [
      track("body", "scale", [(0, "1,1", "sine-in-out"), (60, "1,1.02", "sine-in-out"), (120, "1,1")]),
      track("body/cape", "rotation", [(0, -8, "sine-in-out"), (40, 6, "sine-in-out"), (80, -2, "sine-in-out"), (120, -8)]),
  ]))

# ---------------------------------------------------------------- title after the ending
w("Menu/LoginScene/LastSceneBG/LastLoginScene.csb",
  "The title once the game has been finished: dawn over the fallen tower (\"sceneBG\"), the grass in front (\"near\"), the girl in the hero's place, the menu button.",
  f'''  <node name="LastLoginScene">
    <node name="sceneBG">
      <sprite name="sky" size="1280,720"><gradient from="#f0b070" to="#5a70a8"/></sprite>
      <sprite name="sun" pos="240,-40" size="220,220" opacity="230"><circle fill="#ffe0a0"/></sprite>
      <sprite name="cloud1" pos="-260,200" size="420,70" opacity="160"><roundrect radius="35" fill="#f8d8c0"/></sprite>
      <sprite name="cloud2" pos="300,240" size="360,60" opacity="140"><roundrect radius="30" fill="#f8d8c0"/></sprite>
      <sprite name="farHills" pos="0,-190" size="1280,200"><polygon points="0,0 0,110 160,150 330,90 520,160 700,100 900,170 1080,90 1280,140 1280,0" fill="#4a4a6a"/></sprite>
      {tower("ruin", "250,-260", 1.25, lit=False, broken=True)}
      <sprite name="cliff" pos="-250,-300" size="780,170"><polygon points="0,0 0,130 160,150 420,170 640,120 780,0" fill="#2a2a3c"/></sprite>
      {brush_title(-470, 240, 104, color="#fff4dc", ink="#40304080")}
      <text name="tap" pos="0,-320" text="点击屏幕开始" font-size="28" text-color="#fff4dc"/>
    </node>
    <node name="near">
      <sprite name="grass" pos="0,-340" size="1280,80"><polygon points="0,0 0,40 40,70 80,36 140,80 200,40 260,74 330,36 400,66 480,30 560,72 640,38 720,70 800,34 880,76 960,40 1040,66 1120,30 1200,70 1280,40 1280,0" fill="#1c2030"/></sprite>
    </node>
    {figure("girl", "-300,-170", "#c04858", "#f0d8b0", 1.05, hair="#2a1820", sword=False, skirt=True)}
    {button("pauseBtn", "586,294", (84, 84), "菜单", "#30242ac8", "#fff0d0", 24)}
  </node>
''')
w("Menu/LoginScene/LastSceneBG/LastLoginSceneBG.csb", "\"stand\": slow clouds and the hint breathing (run on \"sceneBG\").", "",
  timeline(480, [("stand", 0, 480)], [
      track("cloud1", "position", [(0, "-260,200", "sine-in-out"), (240, "-180,206", "sine-in-out"), (480, "-260,200")]),
      track("cloud2", "position", [(0, "300,240", "sine-in-out"), (240, "240,236", "sine-in-out"), (480, "300,240")]),
      track("tap", "opacity", [(0, 255, "sine-in-out"), (120, 100, "sine-in-out"), (240, 255, "sine-in-out"), (360, 100, "sine-in-out"), (480, 255)]),
  ]))
w("Menu/LoginScene/LastSceneBG/LastSceneNear.csb", "The front grass's timeline; it is attached to \"near\" and never played.", "",
  timeline(120, [], [track("grass", "position", [(0, "0,-340", "sine-in-out"), (60, "4,-340", "sine-in-out"), (120, "0,-340")])]))
w("Menu/LoginScene/Girl/LoginGirl.csb", "The girl's \"stand\": breathing, hair and sash in the wind (run on \"girl\").", "",
  timeline(150, [("stand", 0, 150)], [
      track("body", "scale", [(0, "1,1", "sine-in-out"), (75, "1,1.015", "sine-in-out"), (150, "1,1")]),
      track("body/cape", "rotation", [(0, -6, "sine-in-out"), (50, 8, "sine-in-out"), (100, 0, "sine-in-out"), (150, -6)]),
      track("body/tail", "rotation", [(0, 0, "sine-in-out"), (75, -10, "sine-in-out"), (150, 0)]),
  ]))

# ---------------------------------------------------------------- ending
def caption(name, y, text, size=40):
    return f'<text name="{name}" pos="0,{y}" text="{text}" font-size="{size}" font="{BRUSH}" text-color="#f4ead2" opacity="0"/>'


w("BG/EndAni/EndAni1.csb",
  "The ending, first scene (9 s): the tower breaks in the storm, the hero comes down the cliff to the girl. Events: \"playMusic\" at the start, \"stoneSound\" when the tower falls, \"next\" at the end.",
  f'''  <node name="EndAni1">
    <node name="bgRoot">
      <sprite name="sky" size="1280,720"><gradient from="#0a0c16" to="#2a2440"/></sprite>
      {stars("stars", 24, 1280, 360, 5)}
      <node name="shake">
        {tower("tower", "260,-250", 1.25)}
        <sprite name="farHills" pos="0,-220" size="1280,160"><polygon points="0,0 0,90 200,130 420,70 640,120 900,60 1100,110 1280,70 1280,0" fill="#0c0e18"/></sprite>
        <sprite name="dust" pos="260,-180" size="420,260" opacity="0"><circle fill="#6a607090"/></sprite>
        <sprite name="ground" pos="0,-320" size="1280,100"><rect fill="#06070c"/></sprite>
      </node>
      <node name="rain" pos="0,400">
        <particle name="Particle_4">
          <emitter max="140" life="1.4" life-var="0.3" angle="255" angle-var="4" speed="520" speed-var="80" pos-var="760,10"
                   start-size="3" end-size="2" start-color="0.75,0.85,1,0" end-color="0.75,0.85,1,0" alpha-gradient="true"/>
        </particle>
      </node>
    </node>
    {figure("boy", "-700,-270", "#2c3e5c", "#c8b07a", 1.0)}
    {figure("girl", "-160,-270", "#c04858", "#f0d8b0", 0.95, hair="#2a1820", sword=False, skirt=True)}
    <sprite name="veil" size="1280,720" opacity="0"><rect fill="#000000"/></sprite>
    {caption("line1", 250, "最后一道剑光落下，妖塔在雷雨中崩塌。")}
    {caption("line2", 250, "长夜将尽，她仍在山下等他归来。")}
  </node>
''',
  timeline(540, [("action", 0, 540)], [
      track("line1", "opacity", [(20, 0), (60, 255, "hold"), (200, 255), (240, 0)]),
      track("bgRoot/shake", "position", [(230, "0,0"), (236, "-12,6"), (242, "10,-8"), (248, "-8,4"), (254, "12,8"), (260, "-6,-6"), (266, "8,4"), (272, "-4,2"), (290, "0,0")]),
      track("bgRoot/shake/tower", "rotation", [(240, 0, "quad-in"), (330, 14)]),
      track("bgRoot/shake/tower", "position", [(240, "260,-250", "quad-in"), (330, "330,-520")]),
      track("bgRoot/shake/tower", "opacity", [(300, 255), (340, 0)]),
      track("bgRoot/shake/dust", "opacity", [(250, 0), (300, 220, "sine-in-out"), (420, 0)]),
      track("boy", "position", [(300, "-700,-270", "sine-in-out"), (440, "-260,-270")]),
      track("line2", "opacity", [(340, 0), (380, 255, "hold"), (480, 255), (510, 0)]),
      track("veil", "opacity", [(0, 0)]),
  ], events=[(10, "playMusic"), (236, "stoneSound"), (520, "next")]))
w("BG/EndAni/EndAni2/EndAni2.csb",
  "The ending, second scene (8 s): dawn over the ruins, the two walk away together; \"stopMusic\" near the end, then the title.",
  f'''  <node name="EndAni2">
    <node name="bgEnd">
      <sprite name="sky" size="1280,720"><gradient from="#f4b878" to="#5a70a8"/></sprite>
      <sprite name="sun" pos="240,-120" size="260,260" opacity="230"><circle fill="#ffe4a8"/></sprite>
      <sprite name="farHills" pos="0,-190" size="1280,200"><polygon points="0,0 0,110 160,150 330,90 520,160 700,100 900,170 1080,90 1280,140 1280,0" fill="#4a4a6a"/></sprite>
      {tower("ruin", "250,-260", 1.25, lit=False, broken=True)}
      <sprite name="road" pos="0,-320" size="1280,100"><rect fill="#2a2a3c"/></sprite>
    </node>
    <node name="pair" pos="-200,0">
      {figure("boy", "-40,-270", "#2c3e5c", "#c8b07a", 1.0)}
      {figure("girl", "40,-270", "#c04858", "#f0d8b0", 0.95, hair="#2a1820", sword=False, skirt=True)}
    </node>
    {caption("line1", 250, "天光破晓，剑归鞘中。")}
    {caption("end", 40, "— 终 —", 64)}
  </node>
''',
  timeline(480, [("action", 0, 480)], [
      track("bgEnd/sun", "position", [(0, "240,-120", "sine-out"), (400, "240,40")]),
      track("pair", "position", [(60, "-200,0", "linear"), (420, "420,0")]),
      track("pair", "scale", [(60, "1", "linear"), (420, "0.7")]),
      track("line1", "opacity", [(30, 0), (80, 255, "hold"), (260, 255), (300, 0)]),
      track("end", "opacity", [(320, 0), (370, 255)]),
  ], events=[(430, "stopMusic")]))
print("front screens written")
