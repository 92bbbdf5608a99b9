#!/usr/bin/env bash
# Screenshots of the mechanisms and pick-ups at work, on the maps of
# tests/play/maps/ (tools/mapgen/mechanisms.py), with the touch scripts of
# tests/play/mechanisms_play_test.cpp:
#
#   tools/mech_shots.sh [OUT_DIR]        # default docs/mechanisms/shots/
#
# Each map is copied beside its area's tile set in a scratch folder and
# played with --map. Environment: VELMORA=PATH (default build/bin/velmora),
# SHOT_SIZE=WxH (default 960x540).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/mechanisms/shots}"
bin="${VELMORA:-$root/build/bin/velmora}"
size="${SHOT_SIZE:-960x540}"
[[ -x "$bin" ]] || { echo "mech_shots: no executable at $bin" >&2; exit 1; }
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# shoot AREA LEVEL FOLDER TILES MAP FRAMES "SCRIPT" NAME@FRAME...
shoot() {
  local area=$1 level=$2 folder=$3 tiles=$4 map=$5 frames=$6 script=$7
  shift 7
  cp "$root/assets/TiledMaps/$folder/$tiles".{tsx,png} "$root/tests/play/maps/$folder/$map" "$tmp/"
  printf '%b' "$script" >"$tmp/touches.txt"
  rm -rf "$tmp/data" && mkdir "$tmp/data"
  local shots=()
  for s in "$@"; do shots+=(--screenshot "$out/${s%@*}.png@${s#*@}"); done
  "$bin" --headless --map "$tmp/$map" --area "$area" --level "$level" --seed 3 --frames "$frames" \
    --touches "$tmp/touches.txt" --data-dir "$tmp/data" --frame-size "$size" "${shots[@]}" >/dev/null 2>&1
  for s in "$@"; do echo "$out/${s%@*}.png"; done
}

shoot tower 7 TowerMap tower_tiles elevator.tmx 1000 \
  "150 began 1 300 300\n153 moved 1 400 400\n156 ended 1 416 560\n700 began 1 300 500\n703 moved 1 400 540\n706 ended 1 704 653\n" \
  elevator_bottom@140 elevator_middle@640 elevator_top@1000
shoot ice 12 IceMap ice_tiles traps.tmx 1440 \
  "150 began 1 300 198\n153 moved 1 350 198\n156 ended 1 400 198\n700 began 1 300 190\n703 moved 1 350 185\n706 ended 1 784 150\n1180 began 1 300 220\n1183 moved 1 400 230\n1186 ended 1 912 272\n" \
  trap_armed@200 trap_knocked@252 trap_falling@272 trap_hits@284 trap_landed@300 burst_fire_on_enemy@886 fire_chain@1420 fire_chain_end@1436
shoot ice 12 IceMap ice_tiles props.tmx 1000 \
  "270 began 1 300 198\n273 moved 1 350 198\n276 ended 1 400 198\n800 began 1 300 250\n803 moved 1 400 280\n806 ended 1 640 318\n" \
  pickup_grass@330 pickup_rune@880 sword_lights@930 sword_lights_hit@960
