#!/usr/bin/env bash
# Takes the README's screenshots under Wine on the virtual display: each page of the main window
# after a click on one of its name buttons, and the help window. Clicks and keys come from
# xdotool, as a player's would.
#   tests/app/screenshots.sh [win64|win32]   (after building that preset)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
arch=${1:-win64}
out=$PWD/docs/screenshots
mkdir -p "$out"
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

# Client area origin inside the frame Wine draws: sizeable frame and caption bar.
cx=$((X + 4)); cy=$((Y + 23))
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.4; }
shoot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1"; }

click $((cx + 140)) $((cy + 108)); shoot main-single.png                  # 单姓: 女
click $((cx + 82)) $((cy + 10)); click $((cx + 68)) $((cy + 108))         # 复姓: 男
shoot main-compound.png
# The mouse resting on the name box: its tooltip with the reading and the traditional form,
# which reaches beyond the window.
xdotool mousemove $((cx + 90)) $((cy + 60)); sleep 0.3
xdotool mousemove $((cx + 92)) $((cy + 61)); sleep 2
import -window root -crop "$((WIDTH + 140))x$((HEIGHT + 40))+${X}+${Y}" +repage "$out/main-tooltip.png"
click $((cx + 137)) $((cy + 10)); click $((cx + 136)) $((cy + 52))        # 指定姓氏
xdotool type --delay 300 "葛"; sleep 1; click $((cx + 60)) $((cy + 124))
shoot main-typed.png
click $((cx + 192)) $((cy + 10)); click $((cx + 56)) $((cy + 116))        # 武侠名: 单姓 男
shoot main-wuxia.png

click $((cx + 104)) $((cy + 183))                                         # 帮助与版权声明
help=$(xdotool search --all --pid "$pid" --name '^帮助与版权声明$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$help")"
sleep 0.5
shoot help.png
xdotool key Escape; sleep 0.5
xdotool key --window "$window" Escape || true
wait $pid || true
echo "screenshots in $out"
