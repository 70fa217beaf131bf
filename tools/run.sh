#!/usr/bin/env bash
# The run command: builds the program and starts it under Wine. Without a display of your own it
# runs on a virtual one; once its main window is up, a screenshot of the screen is saved and its
# path printed.
#
# The program as shipped is 32-bit. Where this machine runs 32-bit programs only through an
# emulator (each 32-bit Windows process then takes a minute or two to start), the 64-bit build of
# the same program runs instead, and the script says so.
#   bash tools/run.sh [--arch win32|win64]        (or LTN_ARCH=win32|win64) forces either.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
started=$SECONDS

arch=${LTN_ARCH:-}
while [ $# -gt 0 ]; do
  case "$1" in
    --arch) arch=${2:?--arch win32|win64}; shift 2 ;;
    --arch=*) arch=${1#--arch=}; shift ;;
    *) echo "usage: run.sh [--arch win32|win64]" >&2; exit 2 ;;
  esac
done
case "$arch" in
  "" | win32 | win64) ;;
  *) echo "run: unknown architecture $arch (win32 or win64)" >&2; exit 2 ;;
esac

bash tools/setup.sh >/dev/null

# Whether the kernel itself runs 32-bit x86 programs. A registered binfmt_misc entry for qemu
# would take any ordinary 32-bit program over, so the probe is a tiny 32-bit program that such
# entries do not match: its ELF identification has a non-zero padding byte, which qemu's entry
# requires to be zero and the kernel ignores. It exits with 42 through the 32-bit system call.
runs_32bit_natively() {
  local probe
  probe=$(mktemp "${TMPDIR:-/tmp}/ltn-ia32-probe.XXXXXX")
  # ELF header (52 bytes), one loadable segment (32 bytes) at 0x08048000, then the code:
  # mov eax, 1 (exit); mov ebx, 42; int 0x80.
  printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000L' >"$probe"
  printf '\002\000\003\000\001\000\000\000\124\200\004\010\064\000\000\000' >>"$probe"
  printf '\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000\000\000\000\000' >>"$probe"
  printf '\001\000\000\000\000\000\000\000\000\200\004\010\000\200\004\010' >>"$probe"
  printf '\140\000\000\000\140\000\000\000\005\000\000\000\000\020\000\000' >>"$probe"
  printf '\270\001\000\000\000\273\052\000\000\000\315\200' >>"$probe"
  chmod +x "$probe"
  local status=0
  "$probe" 2>/dev/null || status=$?
  rm -f "$probe"
  [ "$status" -eq 42 ]
}

if [ -z "$arch" ]; then
  if runs_32bit_natively; then
    arch=win32
  else
    arch=win64
    echo "run: this machine runs 32-bit programs only through an emulator, so the 64-bit build" \
      "runs (LTN_ARCH=win32 forces the 32-bit one)"
  fi
fi

cmake --preset "$arch" >/dev/null
cmake --build --preset "$arch" -j "$(nproc)" --target LiutingNamer

exe=$PWD/build/$arch/app/LiutingNamer.exe
run_dir=${LTN_RUN_DIR:-$PWD/build/$arch/run}
mkdir -p "$run_dir"
cp "$exe" "$run_dir/"
cd "$run_dir"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$OLDPWD/tools/wine-run" "$arch" ./LiutingNamer.exe
fi

# No display: run on the virtual one and show what it looks like.
export DISPLAY=:${LTN_DISPLAY:-91}
"$OLDPWD/tools/wine-run" "$arch" ./LiutingNamer.exe &
pid=$!
title=柳汀墨阙自动取名程序
for _ in $(seq 1 "${LTN_WINDOW_WAIT:-600}"); do
  if xdotool search --name "$title" >/dev/null 2>&1; then
    echo "run: main window after $((SECONDS - started)) s ($arch)"
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
sleep "${LTN_SCREENSHOT_AFTER:-1}"
shot=$run_dir/screenshot.png
import -window root "$shot" && echo "screenshot: $shot"
echo "The program runs on the virtual display $DISPLAY (pid $pid); close it there, or press Ctrl-C."
wait "$pid"
