#!/usr/bin/env bash
# Lets the bot play every level of an area, one run per level, each from a
# fresh data folder, and prints the bot's verdict line for each:
#
#   tools/bot_all.sh [AREA] [SEED]        # default: town, seed 1
#
#   won town 1 rounds 1 frames 317
#   ...
#   lost town 11 rounds 40 frames 60000 (timeout)
#
# Exits 0 when every level was won, 1 otherwise. Environment:
#   VELMORA=PATH     the executable (default build/bin/velmora)
#   BOT_FRAMES=N     frames per level (default: the bot's own cap, 60000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
area="${1:-town}"
seed="${2:-1}"
bin="${VELMORA:-$root/build/bin/velmora}"
if [[ ! -x "$bin" ]]; then
  echo "bot_all: no executable at $bin (build it, or set VELMORA)" >&2
  exit 1
fi
frames=()
[[ -n "${BOT_FRAMES:-}" ]] && frames=(--frames "$BOT_FRAMES")
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
for n in $(seq 1 11); do
  rm -rf "$tmp/data" && mkdir "$tmp/data"
  # The verdict is the only line on stdout; the game's log goes to stderr.
  if ! line="$("$bin" --headless --bot --area "$area" --level "$n" --seed "$seed" "${frames[@]}" \
    --data-dir "$tmp/data" 2>/dev/null | tail -n 1)" || [[ $line != won* ]]; then
    status=1
  fi
  echo "${line:-lost $area $n (no verdict)}"
done
exit "$status"
