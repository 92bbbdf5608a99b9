#!/usr/bin/env bash
# Renders a screenshot of every level of every area whose maps are in assets/
# (or of the areas named), 150 frames (2.5 s) into the level:
#
#   tools/level_shots.sh [OUT_DIR] [AREA ...]     # default docs/levels/shots/, every area
#
# writes OUT_DIR/town01.png … town11.png, ice01.png … ice19.png and so on with
# the headless host, each from a fresh data folder (no saved progress or shown
# help). An area's levels are its maps, assets/TiledMaps/<Area>Map/missonNN.tmx
# (town -> TownMap); the last is the boss level, which opens with the boss's
# line, which waits for taps: there two taps go through it and the picture is
# taken at frame 300, once the level has faded in. Environment:
#   VELMORA=PATH     the executable (default build/bin/velmora)
#   SHOT_SIZE=WxH    picture size (default 960x540, which keeps the committed
#                    pictures small; 1280x720 is the full design size)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/levels/shots}"
shift || true
bin="${VELMORA:-$root/build/bin/velmora}"
size="${SHOT_SIZE:-960x540}"
maps="${VELMORA_ASSETS:-$root/assets}/TiledMaps"
if [[ ! -x "$bin" ]]; then
  echo "level_shots: no executable at $bin (build it, or set VELMORA)" >&2
  exit 1
fi
areas=("$@")
if [[ ${#areas[@]} == 0 ]]; then
  for a in town fire ice tower; do
    compgen -G "$maps/${a^}Map/misson*.tmx" >/dev/null && areas+=("$a")
  done
fi
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
printf '%s\n' "100 began 1 640 360" "101 ended 1 640 360" "140 began 1 640 360" "141 ended 1 640 360" >"$tmp/taps.txt"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for a in "${areas[@]}"; do
  count="$(find "$maps/${a^}Map" -maxdepth 1 -name 'misson*.tmx' 2>/dev/null | wc -l)"
  if [[ $count == 0 ]]; then
    echo "level_shots: no maps for area '$a' under $maps" >&2
    exit 1
  fi
  for n in $(seq 1 "$count"); do
    shot="$out/$(printf '%s%02d.png' "$a" "$n")"
    run=(--frames 150)
    [[ $n == "$count" ]] && run=(--frames 300 --touches "$tmp/taps.txt")
    rm -rf "$tmp/data" && mkdir "$tmp/data"
    if ! log="$("$bin" --headless --area "$a" --level "$n" "${run[@]}" --frame-size "$size" --data-dir "$tmp/data" \
      --screenshot "$shot" 2>&1)"; then
      echo "$log" >&2
      echo "level_shots: $a level $n failed" >&2
      exit 1
    fi
    echo "$shot"
  done
  du -ch "$out/$a"[0-9]*.png | tail -n 1
done
