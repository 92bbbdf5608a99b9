#!/usr/bin/env bash
# Installs what is needed, builds the game and starts it in a window at its
# logo (or, with no display, runs a short headless demo that writes a
# screenshot and keeps its save in a temporary folder, never the player's).
# Extra arguments go to the game, e.g. ./tools/play.sh --area town --level 2
# With VELMORA_BIN set, that executable is started as it is (no set-up, no build).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${VELMORA_BIN:-}" ]; then
  exec "$VELMORA_BIN" "$@"
fi
./tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target velmora
exec ./build/bin/velmora "$@"
