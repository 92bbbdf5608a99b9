#!/usr/bin/env bash
# Renders each area's tile set and battle backgrounds in the real game, with the
# hero and enemies standing on a sample map:
#
#   tools/area_shots.sh [OUT_DIR]        # default docs/levels/shots/
#
# The sample maps (tools/mapgen/mapgen.py --samples, committed in
# tests/mapcheck/data/samples/) are copied into a scratch copy of assets/ as the
# levels below, one per background, so that the battle loads the background of
# that level; each picture is taken 150 frames (2.5 s) in, from a fresh data
# folder. Writes OUT_DIR/<area>-<level>.png. Environment:
#   VELMORA=PATH     the executable (default build/bin/velmora)
#   SHOT_SIZE=WxH    picture size (default 960x540)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/levels/shots}"
bin="${VELMORA:-$root/build/bin/velmora}"
size="${SHOT_SIZE:-960x540}"
samples="$root/tests/mapcheck/data/samples"
if [[ ! -x "$bin" ]]; then
  echo "area_shots: no executable at $bin (build it, or set VELMORA)" >&2
  exit 1
fi
# area, map folder, sample level, levels to show it as (one per background)
shots=(
  "fire FireMap 2 2 12"
  "ice IceMap 2 2 13"
  "tower TowerMap 2 2 13 25"
)
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp -r "$root/assets" "$tmp/assets"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VELMORA_ASSETS="$tmp/assets"
for row in "${shots[@]}"; do
  read -r area folder sample levels <<<"$row"
  for n in $levels; do
    cp "$samples/$folder/$(printf 'misson%02d.tmx' "$sample")" \
      "$tmp/assets/TiledMaps/$folder/$(printf 'misson%02d.tmx' "$n")"
    shot="$out/$area-sample$(printf '%02d' "$n").png"
    rm -rf "$tmp/data" && mkdir "$tmp/data"
    if ! log="$("$bin" --headless --area "$area" --level "$n" --frames 150 --frame-size "$size" \
      --data-dir "$tmp/data" --screenshot "$shot" 2>&1)"; then
      echo "$log" >&2
      echo "area_shots: $area level $n failed" >&2
      exit 1
    fi
    [[ -n "$log" ]] && echo "$log" | grep -iE "error|warn|missing" | head -5 >&2 || true
    echo "$shot"
  done
done
