#!/usr/bin/env bash
# Makes lumora:// links open the game: writes a desktop entry for this build
# into the user's applications folder and names it the handler of the
# x-scheme-handler/lumora type. Run it by hand once; the play script leaves
# the desktop's settings alone. A running game takes a new link over from the
# copy the desktop starts for it.
set -euo pipefail
cd "$(dirname "$0")/.."
exe="$(pwd)/build/app/lumora"
[ -x "$exe" ] || { echo "Build the game first (scripts/play.sh)." >&2; exit 1; }
apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$apps"
cat > "$apps/lumora.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Lumora
Comment=Fairies, dresses and games
Exec="$exe" --deep-link %u
Terminal=false
NoDisplay=true
MimeType=x-scheme-handler/lumora;
Categories=Game;
ENTRY
if command -v xdg-mime >/dev/null; then
  xdg-mime default lumora.desktop x-scheme-handler/lumora
fi
command -v update-desktop-database >/dev/null && update-desktop-database "$apps" || true
echo "lumora:// links now open $exe"
