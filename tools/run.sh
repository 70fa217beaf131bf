#!/usr/bin/env bash
# The run command: builds the 32-bit program and starts it under Wine. Without a display of your
# own it runs on a virtual one; once its main window is up, a screenshot of the screen is saved
# and its path printed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash tools/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)" --target LiutingNamer

exe=$PWD/build/win32/app/LiutingNamer.exe
run_dir=${LTN_RUN_DIR:-$PWD/build/win32/run}
mkdir -p "$run_dir"
cp "$exe" "$run_dir/"
cd "$run_dir"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$OLDPWD/tools/wine-run" win32 ./LiutingNamer.exe
fi

# No display: run on the virtual one and show what it looks like.
export DISPLAY=:${LTN_DISPLAY:-91}
"$OLDPWD/tools/wine-run" win32 ./LiutingNamer.exe &
pid=$!
title=柳汀墨阙自动取名程序
for _ in $(seq 1 "${LTN_WINDOW_WAIT:-120}"); do
  xdotool search --name "$title" >/dev/null 2>&1 && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
sleep "${LTN_SCREENSHOT_AFTER:-1}"
shot=$run_dir/screenshot.png
import -window root "$shot" && echo "screenshot: $shot"
echo "The program runs on the virtual display $DISPLAY (pid $pid); close it there, or press Ctrl-C."
wait "$pid"
