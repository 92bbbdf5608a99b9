#!/usr/bin/env bash
# Renders a screenshot of every level of every area whose maps are made, 150
# frames (2.5 s) into the level:
#
#   tools/level_shots.sh [OUT_DIR] [AREA]   # default docs/levels/shots/, every area
#
# writes OUT_DIR/town01.png … town11.png, fire01.png … fire21.png and so on
# with the headless host, each from a fresh data folder (no saved progress or
# shown help). The areas and their level counts come from the game's area
# table (mapcheck --areas). A boss level opens with the boss's line, which
# waits for taps: there two taps go through it and the picture is taken at
# frame 300, once the level has faded in. Environment:
#   VELMORA=PATH     the executable (default build/bin/velmora; mapcheck beside it)
#   SHOT_SIZE=WxH    picture size (default 960x540, which keeps the committed
#                    pictures small; 1280x720 is the full design size)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/levels/shots}"
want="${2:-all}"
bin="${VELMORA:-$root/build/bin/velmora}"
mapcheck="$(dirname "$bin")/mapcheck"
size="${SHOT_SIZE:-960x540}"
for exe in "$bin" "$mapcheck"; do
  if [[ ! -x "$exe" ]]; then
    echo "level_shots: no executable at $exe (build it, or set VELMORA)" >&2
    exit 1
  fi
done
areas="$("$mapcheck" --areas)"
[[ $want == all ]] || areas="$(grep "^$want " <<<"$areas" || true)"
[[ -n $areas ]] || { echo "level_shots: no levels made for area '$want'" >&2; exit 1; }
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
printf '%s\n' "100 began 1 640 360" "101 ended 1 640 360" "140 began 1 640 360" "141 ended 1 640 360" >"$tmp/taps.txt"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
while read -r area count; do
  for n in $(seq 1 "$count"); do
    shot="$out/$(printf '%s%02d.png' "$area" "$n")"
    run=(--frames 150)
    [[ $n == "$count" ]] && run=(--frames 300 --touches "$tmp/taps.txt")
    rm -rf "$tmp/data" && mkdir "$tmp/data"
    if ! log="$("$bin" --headless --area "$area" --level "$n" "${run[@]}" --frame-size "$size" \
      --data-dir "$tmp/data" --screenshot "$shot" 2>&1)"; then
      echo "$log" >&2
      echo "level_shots: $area level $n failed" >&2
      exit 1
    fi
    echo "$shot"
  done
  du -ch "$out/$area"*.png | tail -n 1
done <<<"$areas"
