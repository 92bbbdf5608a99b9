#!/usr/bin/env bash
# Screenshots of the screens that place nodes by the screen's shape, at the
# frame sizes of common screens (16:9, wide phones, 4:3 tablets):
#
#   tools/screen_shots.sh [OUT_DIR]       # default docs/screens/
#
# writes OUT_DIR/battle-WxH.png (town level 3), map-WxH.png (the area map),
# pause-WxH.png (the pause menu over town 3) and gameover-WxH.png (town 3,
# one launch away from the jars, then left alone until they win), each from a
# fresh data folder. Environment:
#   VELMORA=PATH        the executable (default build/bin/velmora)
#   SHOT_SIZES="W1xH1 …" the frame sizes (default 1280x720 1920x1080 2340x1080 1024x768)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/screens}"
bin="${VELMORA:-$root/build/bin/velmora}"
sizes="${SHOT_SIZES:-1280x720 1920x1080 2340x1080 1024x768}"
if [[ ! -x "$bin" ]]; then
  echo "screen_shots: no executable at $bin (build it, or set VELMORA)" >&2
  exit 1
fi
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# The pause button: (1220, 654) lies inside it in both the 16:9 and the wide layout.
printf '%s\n' "300 began 1 1220 654" "302 ended 1 1220 654" >"$tmp/pause.txt"
printf '%s\n' "200 began 1 300 250" "203 moved 1 250 425" "209 moved 1 200 600" "212 ended 1 200 600" >"$tmp/away.txt"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
shot() {  # NAME SIZE ARGS...
  local name="$1" size="$2"
  shift 2
  rm -rf "$tmp/data" && mkdir "$tmp/data"
  if ! log="$("$bin" --headless --seed 1 --frame-size "$size" --data-dir "$tmp/data" "$@" \
    --screenshot "$out/$name-$size.png" 2>&1)"; then
    echo "$log" >&2
    echo "screen_shots: $name at $size failed" >&2
    exit 1
  fi
  echo "$out/$name-$size.png"
}
for size in $sizes; do
  shot battle "$size" --area town --level 3 --frames 300
  shot map "$size" --screen map --frames 120
  shot pause "$size" --area town --level 3 --frames 360 --touches "$tmp/pause.txt"
  shot gameover "$size" --area town --level 3 --frames 5400 --touches "$tmp/away.txt"
done
du -ch "$out"/*.png | tail -n 1
