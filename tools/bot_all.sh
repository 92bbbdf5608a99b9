#!/usr/bin/env bash
# Lets the bot play every level of an area (or of every area whose maps are in
# assets/), one run per level, each from a fresh data folder, and prints the
# bot's verdict line for each:
#
#   tools/bot_all.sh [AREA|all] [SEED]     # default: all, seed 1
#
#   won town 1 rounds 1 frames 317
#   ...
#   lost town 11 rounds 40 frames 60000 (timeout)
#
# An area's levels are its maps, assets/TiledMaps/<Area>Map/missonNN.tmx (town ->
# TownMap). Exits 0 when every level was won, 1 otherwise. Environment:
#   VELMORA=PATH     the executable (default build/bin/velmora)
#   BOT_FRAMES=N     frames per level (default: the bot's own cap, 60000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
area="${1:-all}"
seed="${2:-1}"
bin="${VELMORA:-$root/build/bin/velmora}"
maps="${VELMORA_ASSETS:-$root/assets}/TiledMaps"
if [[ ! -x "$bin" ]]; then
  echo "bot_all: no executable at $bin (build it, or set VELMORA)" >&2
  exit 1
fi
# The areas with maps, in the game's order, and the level count of one.
areas=()
for a in town fire ice tower; do
  compgen -G "$maps/${a^}Map/misson*.tmx" >/dev/null && areas+=("$a")
done
if [[ $area != all ]]; then
  if ! compgen -G "$maps/${area^}Map/misson*.tmx" >/dev/null; then
    echo "bot_all: no maps for area '$area' under $maps" >&2
    exit 1
  fi
  areas=("$area")
fi
levels() { find "$maps/${1^}Map" -maxdepth 1 -name 'misson*.tmx' | wc -l; }
frames=()
[[ -n "${BOT_FRAMES:-}" ]] && frames=(--frames "$BOT_FRAMES")
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
for a in "${areas[@]}"; do
  for n in $(seq 1 "$(levels "$a")"); do
    rm -rf "$tmp/data" && mkdir "$tmp/data"
    # The verdict is the only line on stdout; the game's log goes to stderr.
    if ! line="$("$bin" --headless --bot --area "$a" --level "$n" --seed "$seed" "${frames[@]}" \
      --data-dir "$tmp/data" 2>/dev/null | tail -n 1)" || [[ $line != won* ]]; then
      status=1
    fi
    echo "${line:-lost $a $n (no verdict)}"
  done
done
exit "$status"
