#!/usr/bin/env bash
# Takes the README's screenshots under Wine on the virtual display: each page of the main window
# after a click on one of its name buttons, and the help window. Clicks and keys come from
# xdotool, as a player's would. With a DPI other than 96 (120 is 125 %, 144 150 %, 192 200 %) the
# display is scaled so (tools/wine-dpi.sh), the clicks land where the scaled controls are, and the
# files are named with the scale (main-single-150.png).
#   tests/app/screenshots.sh [win64|win32] [DPI]   (after building that preset)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
arch=${1:-win64}
dpi=${2:-96}
out=$PWD/docs/screenshots
mkdir -p "$out"
suffix=""
[ "$dpi" -eq 96 ] || suffix=-$((dpi * 100 / 96))
# The tabs' centres in the client area. Their widths are the tab control's own: Wine keeps its
# minimum tab width of 54 pixels at every scale, so they do not scale with the form.
case $dpi in
  96) tabs=(29 83 138 193) ;;
  120) tabs=(29 83 144 205) ;;
  144) tabs=(29 83 150 221) ;;
  192) tabs=(30 86 164 253) ;;
  *) echo "screenshots: DPI 96, 120, 144 or 192" >&2; exit 2 ;;
esac
export LTN_DPI=$dpi
run_dir=$(mktemp -d)
cp "build/$arch/app/LiutingNamer.exe" "$run_dir/"
# A display and a Wine prefix of its own, so that no other program's windows (tests running
# meanwhile) come between.
export LTN_DISPLAY=${LTN_SHOTS_DISPLAY:-93}
export DISPLAY=:$LTN_DISPLAY
export LTN_WINEPREFIX=${LTN_SHOTS_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/liuting-namer/wine-shots}
(cd "$run_dir" && exec "$OLDPWD/tools/wine-run" "$arch" ./LiutingNamer.exe) &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$run_dir"' EXIT

title=柳汀墨阙自动取名程序
for _ in $(seq 1 240); do
  # Its own window: other programs on the display may show the same title.
  window=$(xdotool search --all --pid "$pid" --name "^$title\$" 2>/dev/null | head -1) &&
    [ -n "$window" ] && break
  sleep 0.5
done
[ -n "${window:-}" ] || { echo "no main window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
sleep 1

# Client area origin inside the frame Wine draws (sizeable frame and caption bar), and places on
# the form at 100 %, both scaled to the display.
s() { echo $(($1 * dpi / 96)); }
cx=$((X + $(s 4))); cy=$((Y + $(s 23)))
click() { xdotool mousemove $((cx + $(s "$1"))) $((cy + $(s "$2"))) click 1; sleep 0.4; }
click_tab() { xdotool mousemove $((cx + tabs[$1 - 1])) $((cy + $(s 10))) click 1; sleep 0.4; }
shoot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1$suffix.png"; }

click 140 108; shoot main-single                                          # 单姓: 女
click_tab 2; click 68 108                                                 # 复姓: 男
shoot main-compound
# The mouse resting on the name box: its tooltip with the reading and the traditional form,
# which reaches beyond the window.
xdotool mousemove $((cx + $(s 90))) $((cy + $(s 60))); sleep 0.3
xdotool mousemove $((cx + $(s 92))) $((cy + $(s 61))); sleep 2
import -window root -crop "$((WIDTH + $(s 140)))x$((HEIGHT + $(s 40)))+${X}+${Y}" +repage "$out/main-tooltip$suffix.png"
click_tab 3; click 136 52                                                # 指定姓氏
xdotool type --delay 300 "葛"; sleep 1; click 60 124
shoot main-typed
click_tab 4; click 56 116                                                # 武侠名: 单姓 男
shoot main-wuxia

click 104 183                                                             # 帮助与版权声明
help=$(xdotool search --all --pid "$pid" --name '^帮助与版权声明$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$help")"
sleep 0.5
shoot help
xdotool key Escape; sleep 0.5
xdotool key --window "$window" Escape || true
wait $pid || true
echo "screenshots in $out"
