#!/usr/bin/env bash
# Screenshots of the skin gallery under Wine on the virtual display: one picture per skin given.
#   tests/skinlib/screenshots.sh BUILD_DIR OUT_DIR [SKIN[:AERO]...]    (default: 9 6 23 0)
# Each picture is docs-ready: OUT_DIR/skin-NN.png (skin 0 is the system look).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=../../tools/wine-loaders.sh
source "$root/tools/wine-loaders.sh"
build=${1:?usage: screenshots.sh BUILD_DIR OUT_DIR [SKIN[:AERO]...]}
out=${2:?usage: screenshots.sh BUILD_DIR OUT_DIR [SKIN[:AERO]...]}
shift 2
skins=("$@")
[ ${#skins[@]} -gt 0 ] || skins=(9 6 23 0)
gallery="$build/tests/skinlib/skin_gallery.exe"
# A Wine prefix of our own too: the shared one may be busy with tests on another display.
export LTN_WINEPREFIX=${LTN_SHOT_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/liuting-namer/shots-wine}
# A display of our own, so that no other program's window shows in the pictures: the first free
# number from 173 on.
display_number=${LTN_SHOT_DISPLAY:-173}
while [ -e "/tmp/.X$display_number-lock" ] || [ -e "/tmp/.X11-unix/X$display_number" ]; do
  display_number=$((display_number + 1))
done
export DISPLAY=:$display_number
Xvfb ":$display_number" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
xvfb_pid=$!
# Wine's server leaves with the last program; then the display can go.
wineserver=$(ltn_wine server)
trap 'WINEPREFIX=$LTN_WINEPREFIX "$wineserver" -w; kill "$xvfb_pid"' EXIT
for _ in $(seq 1 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
mkdir -p "$out"
for item in "${skins[@]}"; do
  skin=${item%%:*}
  aero=1
  [[ $item == *:* ]] && aero=${item##*:}
  "$root/tools/wine-run" win64 "$gallery" "$skin" "$aero" 6 &
  pid=$!
  sleep 4
  name=$(printf 'skin-%02d' "$skin")
  [ "$aero" = 1 ] || name="$name-flat"
  # Wine paints the desktop black: a quiet grey behind the windows reads better.
  import -display "$DISPLAY" -window root -crop 700x530+20+20 +repage "$out/$name.png"
  convert "$out/$name.png" -fill '#5F6B68' -draw 'color 0,0 floodfill' "$out/$name.png"
  wait "$pid" || true
  echo "$out/$name.png"
done
