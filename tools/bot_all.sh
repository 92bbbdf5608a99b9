#!/usr/bin/env bash
# Lets the bot play every level of an area, one run per level, each from a
# fresh data folder, and prints the bot's verdict line for each:
#
#   tools/bot_all.sh [AREA|all] [SEED]    # default: every area with levels, seed 1
#
#   won town 1 rounds 1 frames 499 health 200
#   ...
#   lost town 11 rounds 40 frames 60000 health 0 (timeout)
#
# The areas and their level counts come from the game's area table (mapcheck
# --areas: the areas whose maps are made). Exits 0 when every level was won,
# 1 otherwise. Environment:
#   VELMORA=PATH     the executable (default build/bin/velmora; mapcheck beside it)
#   BOT_FRAMES=N     frames per level (default: the bot's own cap, 60000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
want="${1:-all}"
seed="${2:-1}"
bin="${VELMORA:-$root/build/bin/velmora}"
mapcheck="$(dirname "$bin")/mapcheck"
for exe in "$bin" "$mapcheck"; do
  if [[ ! -x "$exe" ]]; then
    echo "bot_all: no executable at $exe (build it, or set VELMORA)" >&2
    exit 1
  fi
done
areas="$("$mapcheck" --areas)"
if [[ $want != all ]]; then
  areas="$(grep "^$want " <<<"$areas" || true)"
  [[ -n $areas ]] || { echo "bot_all: no levels made for area '$want'" >&2; exit 1; }
fi
frames=()
[[ -n "${BOT_FRAMES:-}" ]] && frames=(--frames "$BOT_FRAMES")
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
while read -r area count; do
  for n in $(seq 1 "$count"); do
    rm -rf "$tmp/data" && mkdir "$tmp/data"
    # The verdict is the only line on stdout; the game's log goes to stderr.
    if ! line="$("$bin" --headless --bot --area "$area" --level "$n" --seed "$seed" "${frames[@]}" \
      --data-dir "$tmp/data" 2>/dev/null | tail -n 1)" || [[ $line != won* ]]; then
      status=1
    fi
    echo "${line:-lost $area $n (no verdict)}"
  done
done <<<"$areas"
exit "$status"
