#!/usr/bin/env bash
# Screenshots of the splash window on a virtual display of its own with a coloured desktop, so
# that the parts its shape cuts away show the desktop through. Takes the built win64 program.
#   tests/splash/screenshots.sh [OUT_DIR]      (default docs/screenshots)
# Environment: SPLASH_DISPLAY (default 97), LTN_WINEPREFIX (default a prefix of its own, since
# one Wine server serves one prefix and keeps the screen size of the display it started on),
# LTN_DPI (display scaling, default 96: 100 %; the files of another scale are named with it,
# splash-start-200.png).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root=$PWD
out=${1:-$root/docs/screenshots}
exe=$root/build/win64/app/LiutingNamer.exe
[ -f "$exe" ] || { echo "build the win64 preset first" >&2; exit 1; }
mkdir -p "$out"
dpi=${LTN_DPI:-96}
suffix=""
[ "$dpi" -eq 96 ] || suffix=-$((dpi * 100 / 96))
sc() { echo $((($1 * dpi + 48) / 96)); }  # a place on the form at this scale

export DISPLAY=:${SPLASH_DISPLAY:-97}
export LTN_WINEPREFIX=${LTN_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/liuting-namer/wine-screenshots}
if ! xdpyinfo >/dev/null 2>&1; then
  setsid Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
  for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
run_dir=$(mktemp -d)
trap 'rm -rf "$run_dir"' EXIT
cp "$exe" "$run_dir/"
# A first run brings the prefix up, so that the timed run below starts quickly.
"$root/tools/wine-run" win64 cmd /c exit >/dev/null 2>&1 || true

shot() {  # name: the screen around its centre, where the splash window opens
  import -window root "$run_dir/full.png"
  local w h
  read -r w h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
  local cw ch
  cw=$(sc 369) ch=$(sc 169)
  convert "$run_dir/full.png" -crop "${cw}x${ch}+$(((w - cw) / 2))+$(((h - ch) / 2))" +repage \
    "$out/$1$suffix.png"
  echo "$out/$1$suffix.png"
}

xsetroot -solid '#2f6f8f'
cd "$run_dir"
"$root/tools/wine-run" win64 ./LiutingNamer.exe &
pid=$!
# The splash window shows for about 1.5 s after it opens; catch it early and mid-way.
for _ in $(seq 1 200); do
  xwininfo -root -tree 2>/dev/null | grep -q "liutingnamer.exe.*$(sc 289)x$(sc 89)" && break
  sleep 0.02
done
sleep "${SPLASH_FIRST_SHOT_AFTER:-0.35}"
shot splash-start
sleep "${SPLASH_SECOND_SHOT_AFTER:-0.5}"
shot splash-progress
# The zoomed strip: the caption over the bar.
convert "$out/splash-progress$suffix.png" -crop "$(sc 211)x$(sc 31)+$(sc 75)+$(sc 108)" +repage \
  -scale 400% "$out/splash-caption$suffix.png"
echo "$out/splash-caption$suffix.png"
sleep 2
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
