#!/usr/bin/env bash
# Puts the game into the desktop's menu: a desktop entry (Categories=Game)
# that starts the built executable, and the game's icon, both for the
# current user (~/.local/share). Run after building:
#   ./tools/install-desktop.sh            # uses build/bin/velmora
#   VELMORA=/path/to/velmora ./tools/install-desktop.sh
# ./tools/install-desktop.sh --remove takes both away again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
data="${XDG_DATA_HOME:-$HOME/.local/share}"
apps="$data/applications"
icons="$data/icons/hicolor/scalable/apps"
if [[ "${1:-}" == "--remove" ]]; then
  rm -f "$apps/velmora.desktop" "$icons/velmora.svg"
  echo "install-desktop: removed"
  exit 0
fi
bin="$(realpath "${VELMORA:-$root/build/bin/velmora}")"
[[ -x "$bin" ]] || { echo "install-desktop: no executable at $bin (build it first)" >&2; exit 1; }
mkdir -p "$apps" "$icons"
sed "s|@VELMORA_EXEC@|$bin|" "$root/tools/desktop/velmora.desktop.in" >"$apps/velmora.desktop"
cp "$root/tools/desktop/velmora.svg" "$icons/velmora.svg"
command -v update-desktop-database >/dev/null && update-desktop-database "$apps" >/dev/null 2>&1 || true
echo "install-desktop: $apps/velmora.desktop -> $bin"
