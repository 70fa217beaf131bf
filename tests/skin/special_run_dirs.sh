#!/usr/bin/env bash
# Prepares (and removes) two run directories for the skin tests, each with the probe in it:
#   READONLY  a folder the program cannot write to. Root ignores permissions, so as root it is
#             made immutable as well.
#   FULL      a small file system of its own, filled up to a few kilobytes: too little room for
#             the skin library.
# Where the machine does not allow one of them, the test that needs it finds it unprepared and
# skips.
#   special_run_dirs.sh setup READONLY FULL PROBE | cleanup READONLY FULL
# CTest runs setup and cleanup as a fixture around the tests. An immutable folder or a mounted
# file system left behind would block the next build's clean-up, and CTest runs no cleanup when
# it is interrupted or killed: so setup also leaves a guard behind, outside CTest's process group
# and holding none of its pipes, that cleans up once the process that ran setup (CTest) is gone,
# however it ended. The folders' owner file names the setup that made them, so a guard left by
# an earlier run never removes the folders of a later one.
set -euo pipefail
action=$1
readonly_dir=$2
full_dir=$3
script=$(readlink -f "${BASH_SOURCE[0]}")
owner_file=$readonly_dir.owner

remove_readonly() {
  [ -d "$readonly_dir" ] || return 0
  chattr -i "$readonly_dir" 2>/dev/null || true
  chmod u+w "$readonly_dir"
  rm -rf "$readonly_dir"
}

remove_full() {
  [ -d "$full_dir" ] || return 0
  if mountpoint -q "$full_dir"; then umount "$full_dir"; fi
  rm -rf "$full_dir"
}

# Waits for process $1 to end, then cleans up what setup $2 made (run detached by setup).
guard() {
  local watched=$1 token=$2
  while kill -0 "$watched" 2>/dev/null; do sleep 1; done
  [ "$(cat "$owner_file" 2>/dev/null)" = "$token" ] || exit 0
  rm -f "$owner_file"
  remove_readonly || true
  # A program may still hold the file system; then it goes once the program does.
  remove_full 2>/dev/null || { umount -l "$full_dir" 2>/dev/null && rm -rf "$full_dir"; } || true
}

case "$action" in
  guard)
    guard "$4" "$5"
    ;;
  setup)
    probe=$4
    # First the guard, so that nothing made below can outlive an interruption.
    token="$PPID-$$-$(date +%s%N)"
    mkdir -p "$(dirname "$owner_file")"
    echo "$token" >"$owner_file"
    setsid bash "$script" guard "$readonly_dir" "$full_dir" "$PPID" "$token" \
      </dev/null >/dev/null 2>&1 &
    remove_readonly
    mkdir -p "$readonly_dir"
    cp "$probe" "$readonly_dir/probe.exe"
    chmod a-w "$readonly_dir"
    if [ "$(id -u)" = 0 ]; then
      chattr +i "$readonly_dir" 2>/dev/null || echo "cannot make $readonly_dir immutable"
    fi

    remove_full
    mkdir -p "$full_dir"
    if mount -t tmpfs -o size=8m tmpfs "$full_dir" 2>/dev/null; then
      cp "$probe" "$full_dir/probe.exe"
      dd if=/dev/zero of="$full_dir/filler" bs=4k 2>/dev/null || true
      truncate -s -32K "$full_dir/filler"
    else
      echo "cannot mount a small file system at $full_dir"
    fi
    ;;
  cleanup)
    rm -f "$owner_file"
    remove_readonly
    remove_full
    ;;
  *)
    echo "usage: $0 setup READONLY FULL PROBE | cleanup READONLY FULL" >&2
    exit 2
    ;;
esac
