#!/usr/bin/env bash
# Runs the built program through the faults a player's machine can throw at it, and prints what
# it did and what it saw: one line per trial, then a summary. Exits non-zero on any bad outcome.
#
#   tests/faults/inject.sh [--quick | --full] --win64 EXE [--failing EXE] [--win32 EXE]
#
#   --win64 EXE    the 64-bit program (build/win64/app/LiutingNamer.exe)
#   --failing EXE  its build whose allocations fail after LTN_ALLOCATIONS_BEFORE_FAILURE
#                  successes (build/win64/tests/faults/LiutingNamer_failing_allocations.exe)
#   --win32 EXE    the 32-bit program; only the full mode runs it (each 32-bit process takes a
#                  minute or two to start where Wine runs it through an emulator)
#   --quick        a few trials of each fault, 64-bit only (the default; under a minute)
#   --full         more trials, and both programs in one folder in both orders
#
# The trials:
#   kill     the process killed (kill -9) at a moment of the library's deployment: after a
#            delay, or as soon as its temporary file or the library shows. The next start must
#            reach 主窗口, the library must never be partial, and the temporary file a killed
#            run left must be gone after that start.
#   foreign  a library of another program (the other architecture's) already in the folder
#            under the 32-bit name: the 64-bit program starts and leaves it as it is.
#   arch     both programs in one folder, in both orders (full mode): each writes its own
#            library, and each still starts after the other.
#   twice    two copies started at once in an empty folder: both reach 主窗口, one whole
#            library, nothing left over.
#   memory   allocations refused from the Nth on: the fatal box 错误, then exit code -1.
#
# Runs under tools/wine-run (LTN_WINEPREFIX, LTN_DISPLAY as there). Windows are found by title
# and process id with xdotool on Wine's X display.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_run=$here/../../tools/wine-run
mode=quick
win64='' failing='' win32=''
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) mode=quick ;;
    --full) mode=full ;;
    --win64) win64=$(readlink -f "$2"); shift ;;
    --failing) failing=$(readlink -f "$2"); shift ;;
    --win32) win32=$(readlink -f "$2"); shift ;;
    *) echo "inject.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
if [ -z "$win64" ] || [ ! -f "$win64" ]; then
  echo "inject.sh: --win64 EXE is required" >&2
  exit 2
fi
command -v xdotool >/dev/null || { echo "inject.sh: xdotool is missing" >&2; exit 2; }

readonly main_title=柳汀墨阙自动取名程序
readonly fatal_title=错误
readonly library64=SkinH_EL64.dll library32=SkinH_EL.dll
start_timeout=30
[ "$mode" = full ] && start_timeout=240  # a 32-bit start through an emulator

"$wine_run" prepare || { echo "inject.sh: Wine is not ready" >&2; exit 2; }
# The display wine-run made, unless one works already.
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  export DISPLAY=:${LTN_DISPLAY:-91}
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ltn-faults.XXXXXX")
started=()  # every process this script started, ended at the latest when it ends
finish() {
  local pid
  for pid in "${started[@]}"; do kill -9 "$pid" 2>/dev/null; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap finish EXIT

passed=0 failed=0
report() {  # report ok|FAIL TRIAL TEXT
  if [ "$1" = ok ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  printf '%-4s %-8s %s\n' "$1" "$2" "$3"
}

now() { date +%s.%N; }
since() { awk -v start="$1" -v end="$(now)" 'BEGIN { printf "%.1f", end - start }'; }

# new_folder NAME: a new empty folder under the work folder; prints its path.
new_folder() {
  mktemp -d "$work/$1.XXXXXX"
}

# start ARCH EXE FOLDER [NAME]: starts EXE copied into FOLDER as NAME (EXE's own name by
# default; a copy already there is started as it is); sets $pid.
start() {
  local arch=$1 exe=$2 folder=$3 name=${4:-$(basename "$2")}
  [ -f "$folder/$name" ] || cp "$exe" "$folder/$name"
  (cd "$folder" && exec "$wine_run" "$arch" "$name" >/dev/null 2>&1) &
  pid=$!
  started+=("$pid")
}

# find_window PID TITLE: the X window of that process with exactly that title, if any.
find_window() {
  xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n1
}

# wait_window PID TITLE SECONDS: waits for the window; fails if it does not show in time or
# the process ends first.
wait_window() {
  local deadline=$(($(date +%s) + $3)) window
  while [ "$(date +%s)" -lt "$deadline" ]; do
    window=$(find_window "$1" "$2")
    [ -n "$window" ] && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# stop PID: kills it and reaps it.
stop() {
  kill -9 "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  return 0
}

# start_to_main ARCH EXE FOLDER [NAME]: starts the program as start does, waits for 主窗口 and
# stops it again; sets $shown to what was seen, and fails if 主窗口 did not show in time.
start_to_main() {
  local t0 status=0
  t0=$(now)
  start "$@"
  if wait_window "$pid" "$main_title" "$start_timeout"; then
    shown="主窗口 after $(since "$t0") s"
  else
    shown="no 主窗口 within $start_timeout s"
    status=1
  fi
  stop "$pid"
  return $status
}

# The whole library as the program writes it, taken from a clean start.
reference=$work/reference
mkdir -p "$reference"

# library_state FOLDER NAME: none, whole, or partial (N of M bytes, or different bytes).
library_state() {
  local file=$1/$2 want=$reference/$2
  if [ ! -e "$file" ]; then
    echo none
  elif cmp -s "$file" "$want"; then
    echo whole
  else
    echo "partial ($(stat -c %s "$file") of $(stat -c %s "$want") bytes)"
  fi
}

temporaries() { (cd "$1" && compgen -G '~*.tmp' | wc -l); }

# clean_start ARCH EXE NAME: a first start in an empty folder; keeps its library as the reference.
clean_start() {
  local arch=$1 exe=$2 name=$3 folder t0
  folder=$(new_folder "clean-$arch")
  t0=$(now)
  start "$arch" "$exe" "$folder"
  if wait_window "$pid" "$main_title" "$start_timeout" && [ -f "$folder/$name" ]; then
    cp "$folder/$name" "$reference/$name"
    report ok clean "$arch: 主窗口 after $(since "$t0") s, wrote $name ($(stat -c %s "$folder/$name") bytes)"
  else
    report FAIL clean "$arch: no 主窗口 or no $name within $start_timeout s"
    stop "$pid"
    return 1
  fi
  stop "$pid"
}

# kill_trial MOMENT: MOMENT is a delay in seconds, or "temporary" / "library" for the first
# sight of that file (polled as fast as the shell can).
kill_trial() {
  local moment=$1 folder t0 seen after temps next_lib next_temps
  folder=$(new_folder kill)
  t0=$(now)
  start win64 "$win64" "$folder"
  case "$moment" in
    temporary | library)
      # The temporary file lives for the moments of one write: a poll may miss it, and then the
      # kill follows the library's arrival instead.
      local deadline=$(($(date +%s) + start_timeout)) glob='~*.tmp'
      [ "$moment" = library ] && glob=$library64
      seen="missed, killed after the library"
      while [ "$(date +%s)" -lt "$deadline" ] && kill -0 "$pid" 2>/dev/null; do
        if compgen -G "$folder/$glob" >/dev/null; then seen=seen; break; fi
        [ -e "$folder/$library64" ] && break
      done
      ;;
    *) sleep "$moment" ;;
  esac
  stop "$pid"
  after=$(library_state "$folder" "$library64")
  temps=$(temporaries "$folder")
  local what
  what="killed at $(since "$t0") s"
  [ "$moment" = temporary ] || [ "$moment" = library ] && what="killed on sight of the $moment ($seen)"
  what+=": library $after, $temps temporary"
  local bad=
  [ "${after%% *}" = partial ] && bad=1
  start_to_main win64 "$win64" "$folder" || bad=1
  what+="; next start: $shown"
  next_lib=$(library_state "$folder" "$library64")
  next_temps=$(temporaries "$folder")
  what+=", library $next_lib, $next_temps temporary"
  [ "$next_lib" = whole ] && [ "$next_temps" = 0 ] || bad=1
  if [ -n "$bad" ]; then
    report FAIL kill "$what; left: $(ls -A "$folder" | tr '\n' ' ')"
  else
    report ok kill "$what"
  fi
}

# foreign_trial: another program's library under the 32-bit name, hidden as the 32-bit program
# leaves it; the 64-bit program must start and leave it untouched.
foreign_trial() {
  local folder t0 before
  folder=$(new_folder foreign)
  if [ -f "$reference/$library32" ]; then
    cp "$reference/$library32" "$folder/$library32"
  else
    head -c 65536 /dev/urandom >"$folder/$library32"  # a library this program cannot load
  fi
  before=$(sha1sum <"$folder/$library32")
  t0=$(now)
  start win64 "$win64" "$folder"
  if wait_window "$pid" "$main_title" "$start_timeout" &&
    [ "$(library_state "$folder" "$library64")" = whole ] &&
    [ "$(sha1sum <"$folder/$library32")" = "$before" ]; then
    report ok foreign "$library32 of another program present: 主窗口 after $(since "$t0") s, own $library64 whole, $library32 untouched"
  else
    report FAIL foreign "$library32 of another program present: no 主窗口, or $library64 not whole, or $library32 changed"
  fi
  stop "$pid"
}

# arch_trial FIRST SECOND: both programs in one folder, FIRST started first; then each again.
arch_trial() {
  local folder arch exe name what="" bad=
  folder=$(new_folder arch-$1-$2)
  for arch in "$1" "$2" "$1"; do
    # Both zips hold LiutingNamer.exe: a player who puts both in one folder renames one.
    exe=$win64 name=LiutingNamer64.exe
    [ "$arch" = win32 ] && exe=$win32 name=LiutingNamer.exe
    start_to_main "$arch" "$exe" "$folder" "$name" || bad=1
    what+="$arch $shown; "
  done
  local l64 l32
  l64=$(library_state "$folder" "$library64")
  l32=$(library_state "$folder" "$library32")
  what+="$library64 $l64, $library32 $l32"
  [ "$l64" = whole ] && [ "$l32" = whole ] || bad=1
  if [ -n "$bad" ]; then report FAIL arch "$what"; else report ok arch "$what"; fi
}

# twice_trial: two copies started at once in an empty folder.
twice_trial() {
  local folder first second what bad='' t0
  folder=$(new_folder twice)
  cp "$win64" "$folder/LiutingNamer.exe"
  t0=$(now)
  start win64 "$folder/LiutingNamer.exe" "$folder"
  first=$pid
  start win64 "$folder/LiutingNamer.exe" "$folder"
  second=$pid
  if wait_window "$first" "$main_title" "$start_timeout" &&
    wait_window "$second" "$main_title" "$start_timeout"; then
    what="both up after $(since "$t0") s"
  else
    what="not both up within $start_timeout s"
    bad=1
  fi
  stop "$first"
  stop "$second"
  local lib temps
  lib=$(library_state "$folder" "$library64")
  temps=$(temporaries "$folder")
  what+=", library $lib, $temps temporary, $(ls -A "$folder" | wc -l) entries"
  [ "$lib" = whole ] && [ "$temps" = 0 ] || bad=1
  if [ -n "$bad" ]; then report FAIL twice "$what"; else report ok twice "$what"; fi
}

# memory_trial N: allocations refused after N successes. The box is answered with Enter.
memory_trial() {
  local successes=$1 folder t0 window code what
  folder=$(new_folder memory)
  cp "$failing" "$folder/LiutingNamer.exe"
  t0=$(now)
  LTN_ALLOCATIONS_BEFORE_FAILURE=$successes start win64 "$folder/LiutingNamer.exe" "$folder"
  if wait_window "$pid" "$fatal_title" 60; then
    what="box 错误 after $(since "$t0") s"
    # Enter on the focused box, as a player answers it; again while it stays (a key sent just
    # as the box appears may find it not yet ready).
    local deadline=$(($(date +%s) + 20))
    while kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do
      window=$(find_window "$pid" "$fatal_title")
      [ -n "$window" ] && xdotool windowfocus --sync "$window" key Return 2>/dev/null
      sleep 1
    done
    if kill -0 "$pid" 2>/dev/null; then
      what+=", still running after the box was answered"
      stop "$pid"
      report FAIL memory "N=$successes: $what"
      return
    fi
    wait "$pid"
    code=$?
    what+=", exit code $code"
    if [ "$code" = 255 ]; then report ok memory "N=$successes: $what"; else report FAIL memory "N=$successes: $what"; fi
  else
    if kill -0 "$pid" 2>/dev/null; then
      stop "$pid"
      report FAIL memory "N=$successes: no box within 60 s"
    else
      wait "$pid"
      code=$?
      report FAIL memory "N=$successes: ended with exit code $code and no box"
    fi
  fi
}

echo "fault injection ($mode) on $win64${win32:+ and $win32}"
clean_start win64 "$win64" "$library64" || exit 1
if [ "$mode" = full ] && [ -n "$win32" ]; then
  clean_start win32 "$win32" "$library32" || exit 1
fi

if [ "$mode" = quick ]; then
  kill_moments=(temporary temporary library 1.0)
  twice_runs=1
  memory_counts=(0 40)
else
  kill_moments=(temporary library temporary library 0 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0
    1.2 1.5 2.0)
  twice_runs=10
  memory_counts=(0 1 3 10 25 40 55)
fi
for moment in "${kill_moments[@]}"; do kill_trial "$moment"; done
foreign_trial
if [ "$mode" = full ] && [ -n "$win32" ]; then
  arch_trial win64 win32
  arch_trial win32 win64
fi
for _ in $(seq 1 "$twice_runs"); do twice_trial; done
if [ -n "$failing" ]; then
  for successes in "${memory_counts[@]}"; do memory_trial "$successes"; done
fi

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
