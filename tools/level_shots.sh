#!/usr/bin/env bash
# Renders a screenshot of every town level, 150 frames (2.5 s) into the level:
#
#   tools/level_shots.sh [OUT_DIR]        # default docs/levels/shots/
#
# writes OUT_DIR/town01.png … town11.png with the headless host, each from a
# fresh data folder (no saved progress or shown help). The boss level opens
# with the boss's line, which waits for taps: there two taps go through it and
# the picture is taken at frame 300, once the level has faded in. Environment:
#   VELMORA=PATH     the executable (default build/bin/velmora)
#   SHOT_SIZE=WxH    picture size (default 960x540, which keeps the committed
#                    pictures small; 1280x720 is the full design size)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/levels/shots}"
bin="${VELMORA:-$root/build/bin/velmora}"
size="${SHOT_SIZE:-960x540}"
if [[ ! -x "$bin" ]]; then
  echo "level_shots: no executable at $bin (build it, or set VELMORA)" >&2
  exit 1
fi
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
printf '%s\n' "100 began 1 640 360" "101 ended 1 640 360" "140 began 1 640 360" "141 ended 1 640 360" >"$tmp/taps.txt"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for n in $(seq 1 11); do
  shot="$out/$(printf 'town%02d.png' "$n")"
  run=(--frames 150)
  [[ $n == 11 ]] && run=(--frames 300 --touches "$tmp/taps.txt")
  rm -rf "$tmp/data" && mkdir "$tmp/data"
  if ! log="$("$bin" --headless --area town --level "$n" "${run[@]}" --frame-size "$size" --data-dir "$tmp/data" \
    --screenshot "$shot" 2>&1)"; then
    echo "$log" >&2
    echo "level_shots: town level $n failed" >&2
    exit 1
  fi
  echo "$shot"
done
du -ch "$out"/town*.png | tail -n 1
