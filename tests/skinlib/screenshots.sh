#!/usr/bin/env bash
# Screenshots of the skin gallery under Wine on the virtual display: one picture per skin given.
#   tests/skinlib/screenshots.sh BUILD_DIR OUT_DIR [SKIN[:AERO]...]    (default: 9 6 23 0)
# Each picture is docs-ready: OUT_DIR/skin-NN.png (skin 0 is the system look).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: screenshots.sh BUILD_DIR OUT_DIR [SKIN[:AERO]...]}
out=${2:?usage: screenshots.sh BUILD_DIR OUT_DIR [SKIN[:AERO]...]}
shift 2
skins=("$@")
[ ${#skins[@]} -gt 0 ] || skins=(9 6 23 0)
gallery="$build/tests/skinlib/skin_gallery.exe"
export DISPLAY=:${LTN_DISPLAY:-91}
mkdir -p "$out"
for spec in "${skins[@]}"; do
  skin=${spec%%:*}
  aero=1
  [[ $spec == *:* ]] && aero=${spec##*:}
  "$root/tools/wine-run" win64 "$gallery" "$skin" "$aero" 6 &
  pid=$!
  sleep 4
  name=$(printf 'skin-%02d' "$skin")
  [ "$aero" = 1 ] || name="$name-flat"
  import -display "$DISPLAY" -window root -crop 700x520+20+20 +repage "$out/$name.png"
  wait "$pid" || true
  echo "$out/$name.png"
done
