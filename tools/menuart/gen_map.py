import os
# Writes the area map scene files (assets/Menu/ChooseMission): run from the
# top of the tree with python3 tools/menuart/gen_map.py.
R = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Menu", "ChooseMission")
AREAS = [  # key, Title, node, name, count, centre, colours (base, edge, accent)
  ("Town", "town", "荒村", 11, (-320,-180), ("#3c4a3a", "#8a9a78", "#c8d8b0")),
  ("Fire", "fire", "熔炎", 21, (320,-180), ("#5a2418", "#d8643a", "#ffc070")),
  ("Ice", "ice", "极川", 19, (320,180), ("#28465a", "#8cc8e8", "#e0f4ff")),
  ("Tower", "tower", "妖塔", 26, (-320,180), ("#3a2450", "#a070d0", "#f0d0ff")),
]
Z = 2
def w(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, "w").write(text)

def xml(comment, body, timeline=""):
    return f'<?xml version="1.0" encoding="UTF-8"?>\n<!-- {comment} -->\n<studio version="1">\n{body}{timeline}</studio>\n'

# ---- the map
holders = ""
for key, node, name, count, (cx, cy), col in AREAS:
    holders += f'''    <node name="{node}Area" pos="{cx},{cy}">
      <size name="{node}AreaClickRect" scale="11,6.2"/>
    </node>
'''
body = f'''  <node name="ChooseMission">
    <node name="areaBody">
      <node name="bg" z="-10"/>
{holders}    </node>
    <text name="title" pos="0,322" text="选择区域" font-size="40" text-color="#f0e2c0"/>
    <node name="returnBody">
      <node name="returnBtnRoot" pos="-570,310">
        <button name="returnBtn" size="110,60" title="返回" font-size="28" text-color="#e0d6c0">
          <normal><roundrect radius="12" fill="#1c2430e0" stroke="#c8b07a" stroke-width="3"/></normal>
          <pressed><roundrect radius="12" fill="#34445a" stroke="#ffffff" stroke-width="3"/></pressed>
        </button>
      </node>
    </node>
  </node>
'''
anims, pos_keys, scale_keys, title_keys = [], ['      <key frame="0" value="0,0" ease="hold"/>'], ['      <key frame="0" value="1" ease="hold"/>'], ['      <key frame="0" value="255" ease="hold"/>']
f = 10
for key, node, name, count, (cx, cy), col in AREAS:
    zx, zy = -cx*Z, -cy*Z
    anims.append(f'    <animation name="go{key}Area" start="{f}" end="{f+30}"/>')
    pos_keys += [f'      <key frame="{f}" value="0,0" ease="sine-in-out"/>', f'      <key frame="{f+30}" value="{zx},{zy}" ease="hold"/>']
    scale_keys += [f'      <key frame="{f}" value="1" ease="sine-in-out"/>', f'      <key frame="{f+30}" value="{Z}" ease="hold"/>']
    title_keys += [f'      <key frame="{f}" value="255"/>', f'      <key frame="{f+12}" value="0" ease="hold"/>']
    f += 40
    anims.append(f'    <animation name="return{key}Area" start="{f}" end="{f+30}"/>')
    pos_keys += [f'      <key frame="{f}" value="{zx},{zy}" ease="sine-in-out"/>', f'      <key frame="{f+30}" value="0,0" ease="hold"/>']
    scale_keys += [f'      <key frame="{f}" value="{Z}" ease="sine-in-out"/>', f'      <key frame="{f+30}" value="1" ease="hold"/>']
    title_keys += [f'      <key frame="{f+18}" value="0"/>', f'      <key frame="{f+30}" value="255" ease="hold"/>']
    f += 40
nl = "\n"
tl = f'''  <timeline duration="{f}">
{nl.join(anims)}
    <track target="areaBody" property="position">
{nl.join(pos_keys)}
    </track>
    <track target="areaBody" property="scale">
{nl.join(scale_keys)}
    </track>
    <track target="title" property="opacity">
{nl.join(title_keys)}
    </track>
  </timeline>
'''
w(f"{R}/ChooseMission.csb", xml("The area map at the window centre: four area holders (each gets its open look or its dark picture) on the background holder \"areaBody/bg\", and the return button. Frame 0 is the overview; \"go<Area>Area\" zooms areaBody x2 onto an area in 0.5 s, \"return<Area>Area\" back out.", body, tl))

# ---- background
body = '''  <node name="ChooseBG">
    <sprite name="bg" size="1280,720">
      <gradient from="#0a0e1c" to="#28304a"/>
      <polygon points="0,0 0,250 180,330 360,240 560,360 760,250 960,340 1140,230 1280,300 1280,0" fill="#141a28"/>
      <line from="640,0" to="640,720" width="3" color="#c8b07a30"/>
      <line from="0,360" to="1280,360" width="3" color="#c8b07a30"/>
      <sprite name="cloud" pos="400,560" size="300,60" opacity="90"><roundrect radius="30" fill="#8090b0"/></sprite>
      <node name="star" pos="640,600">
        <particle name="Particle_1">
          <emitter max="40" life="3" life-var="1" angle="90" angle-var="180" speed="6" pos-var="640,120"
                   start-size="5" start-size-var="3" end-size="2" start-color="1,1,0.9,0" end-color="1,1,0.9,0"
                   alpha-gradient="true" blend="additive"/>
        </particle>
      </node>
    </sprite>
  </node>
'''
tl = '''  <timeline duration="240">
    <animation name="stand" start="0" end="240"/>
    <track target="bg/cloud" property="position">
      <key frame="0" value="400,560" ease="sine-in-out"/>
      <key frame="120" value="520,570" ease="sine-in-out"/>
      <key frame="240" value="400,560"/>
    </track>
  </timeline>
'''
w(f"{R}/ChooseBG.csb", xml("The area map's night sky, centred on its origin; \"stand\" loops a drifting cloud.", body, tl))

def mission_positions(n):
    out = []
    for i in range(n):
        r, c = divmod(i, 7)
        x = -210 + 70*c if r % 2 == 0 else -175 + 70*(6-c)
        out.append((x, -100 + 64*r))
    return out

for key, node, name, count, (cx, cy), (base, edge, accent) in AREAS:
    d = f"{R}/AreaBtn/Area{key}"
    rain = ""
    if key in ("Town", "Ice"):
        rain = f'''      <node name="rain" pos="300,320">
        <particle name="Particle_1">
          <emitter max="60" life="1.2" angle="260" speed="160" pos-var="300,10" start-size="3" end-size="2"
                   start-color="0.8,0.9,1,0" end-color="0.8,0.9,1,0" alpha-gradient="true"/>
        </particle>
      </node>
'''
    missions = ""
    for i, (x, y) in enumerate(mission_positions(count), start=1):
        missions += f'''      <size name="mission_{i}" pos="{x},{y}" scale="1.5">
        <sprite name="look" pos="25,25" size="26,26">
          <circle fill="{base}" stroke="{accent}" stroke-width="2"/>
          <text name="num" pos="13,13" text="{i}" font-size="13" text-color="#ffffff"/>
          <sprite name="light" pos="13,13" size="34,34" visible="false"><circle stroke="#ffe080" stroke-width="3"/></sprite>
          <sprite name="dark" pos="13,13" size="26,26" visible="false">
            <circle fill="#202428f0"/><rect at="8,6" size="10,8" fill="#8a8a8a"/><circle center="13,15" radius="4" stroke="#8a8a8a" stroke-width="2"/>
          </sprite>
        </sprite>
      </size>
'''
    body = f'''  <node name="{key}Area">
    <sprite name="areaBG" size="600,340">
      <roundrect radius="40" fill="{base}e0" stroke="{edge}" stroke-width="4"/>
      <polygon points="40,40 160,120 260,70 380,150 480,90 560,150 560,40" fill="{edge}50"/>
      <sprite name="glow" pos="300,170" size="600,340" opacity="0"><roundrect radius="40" stroke="#ffe8a0" stroke-width="8"/></sprite>
      <text name="name" pos="300,300" text="{name}" font-size="36" text-color="{accent}"/>
{rain}    </sprite>
    <node name="missionContainer">
      <node name="lineRoot"/>
{missions}    </node>
  </node>
'''
    w(f"{d}/{key}Area.csb", xml(f"The open {node} area: its picture \"areaBG\" (run by Area{key}Btn.csb) and its {count} level buttons mission_1..mission_{count} in \"missionContainer\", snaking up from the bottom left; their number is the area's level count.", body))
    tl = '''  <timeline duration="200">
    <animation name="stop" start="0" end="10"/>
    <animation name="click" start="11" end="18"/>
    <animation name="stand" start="19" end="79"/>
    <animation name="breathe" start="80" end="200"/>
    <track target="glow" property="opacity">
      <key frame="0" value="0" ease="hold"/>
      <key frame="11" value="60"/>
      <key frame="18" value="140" ease="hold"/>
      <key frame="19" value="200" ease="hold"/>
      <key frame="80" value="40" ease="sine-in-out"/>
      <key frame="140" value="230" ease="sine-in-out"/>
      <key frame="200" value="40"/>
    </track>
    <track target="." property="scale">
      <key frame="0" value="1" ease="hold"/>
      <key frame="11" value="1" ease="quad-out"/>
      <key frame="18" value="0.96" ease="hold"/>
      <key frame="19" value="1" ease="hold"/>
      <key frame="80" value="1" ease="sine-in-out"/>
      <key frame="140" value="1.03" ease="sine-in-out"/>
      <key frame="200" value="1"/>
    </track>
  </timeline>
'''
    w(f"{d}/Area{key}Btn.csb", xml(f"Timeline of the open {node} area's picture (run on \"areaBG\"): \"stop\" idle, \"click\" pressed, \"stand\" zoomed in, \"breathe\" the newest open area pulsing.", "", tl))
    if key != "Town":
        body = f'''  <node name="{key}AreaDark">
    <sprite name="areaBG" size="600,340">
      <roundrect radius="40" fill="#1a1c22e8" stroke="#44484f" stroke-width="4"/>
      <text name="name" pos="300,300" text="{name}" font-size="36" text-color="#5a5e66"/>
      <rect at="270,120" size="60,50" fill="#5a5e66"/>
      <circle center="300,180" radius="22" stroke="#5a5e66" stroke-width="7"/>
    </sprite>
  </node>
'''
        w(f"{d}/Area{key}Dark.csb", xml(f"The {node} area while it is locked: dark, with a padlock.", body))
    md = f"{R}/MissionBtn/{key}Mission"
    for i in range(1, count+1):
        tl = '''  <timeline duration="150">
    <animation name="disAppear" start="0" end="8"/>
    <animation name="appear" start="9" end="21"/>
    <animation name="stand" start="22" end="82"/>
    <animation name="lightStand" start="83" end="143"/>
    <animation name="darkStand" start="144" end="150"/>
    <track target="look" property="opacity">
      <key frame="0" value="255"/>
      <key frame="8" value="0" ease="hold"/>
      <key frame="9" value="0"/>
      <key frame="15" value="255"/>
    </track>
    <track target="look" property="scale">
      <key frame="0" value="1"/>
      <key frame="8" value="0.3" ease="hold"/>
      <key frame="9" value="0.3" ease="back-out"/>
      <key frame="21" value="1" ease="hold"/>
      <key frame="83" value="1" ease="sine-in-out"/>
      <key frame="113" value="1.15" ease="sine-in-out"/>
      <key frame="143" value="1" ease="hold"/>
    </track>
    <track target="look/light" property="visible">
      <key frame="0" value="false"/>
      <key frame="83" value="true"/>
      <key frame="144" value="false"/>
    </track>
    <track target="look/dark" property="visible">
      <key frame="0" value="false"/>
      <key frame="144" value="true"/>
    </track>
  </timeline>
'''
        w(f"{md}/{key}Normal_{i}.csb", xml(f"Level button {i} of the {node} area (run on \"mission_{i}\").", "", tl))
