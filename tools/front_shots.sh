#!/usr/bin/env bash
# Renders the pictures of the front screens into docs/screens/ (or OUT_DIR):
#
#   tools/front_shots.sh [OUT_DIR]
#
# logo, login, agreement panel, title (both forms), the area map with one to
# four areas open, both ending scenes, at 1280x720; the login and the title
# also at 2340x1080 (stretched, the wide-screen correction) and 1024x768
# (letter-boxed). Each from a fresh data folder. VELMORA=PATH names the
# executable (default build/bin/velmora).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/screens}"
bin="${VELMORA:-$root/build/bin/velmora}"
[[ -x "$bin" ]] || { echo "front_shots: no executable at $bin" >&2; exit 1; }
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A data folder with stored values: KEY=TYPE:VALUE ... (integer or bool)
store() {
  local dir="$1"; shift
  mkdir -p "$dir"
  python3 - "$dir/store.sqlite" "$@" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")
for kv in sys.argv[2:]:
    k, tv = kv.split("=", 1); t, v = tv.split(":", 1)
    db.execute("INSERT OR REPLACE INTO entries VALUES (?, ?, ?)", (k, t, int(v)))
db.commit()
PY
}
shot() {  # NAME DATA_KEYS... -- ARGS...
  local name="$1"; shift
  local keys=()
  while [[ "$1" != "--" ]]; do keys+=("$1"); shift; done; shift
  rm -rf "$tmp/d"; store "$tmp/d" ${keys[@]+"${keys[@]}"}
  "$bin" --headless --seed 3 --data-dir "$tmp/d" "$@" >/dev/null
  echo "front_shots: $name"
}
seen=(firstLogin=bool:1 useHelpGuide=integer:0)
shot logo -- --frames 40 --screenshot "$out/logo.png"
for size in 1280x720 2340x1080 1024x768; do
  suffix=$([[ $size == 1280x720 ]] && echo "" || echo "-$size")
  shot "login$suffix" -- --screen login --frames 60 --frame-size "$size" --screenshot "$out/login$suffix.png"
  shot "title$suffix" -- --screen title --frames 60 --frame-size "$size" --screenshot "$out/title$suffix.png"
done
printf '30 began 1 950 230\n32 ended 1 950 230\n' >"$tmp/guest.txt"
shot agreement "${seen[@]}" -- --screen login --frames 70 --touches "$tmp/guest.txt" --screenshot "$out/agreement.png"
shot title-after-ending gameHaveEnd=bool:1 -- --screen title --frames 60 --screenshot "$out/title-after-ending.png"
for n in 1 2 3 4; do
  shot "map-$n" numOfPassBigLevel=integer:$n numOfPassSmallLevel=integer:5 -- --screen map --frames 40 \
    --screenshot "$out/map-$n-areas.png"
done
shot ending -- --screen ending --frames 1300 --screenshot "$out/ending-1.png@150" --screenshot "$out/ending-2.png@1170"
