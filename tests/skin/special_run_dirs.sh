#!/usr/bin/env bash
# Prepares (and removes) two run directories for the skin tests, each with the probe in it:
#   READONLY  a folder the program cannot write to. Root ignores permissions, so as root it is
#             made immutable as well.
#   FULL      a small file system of its own, filled up to a few kilobytes: too little room for
#             the skin library.
# Where the machine does not allow one of them, the test that needs it finds it unprepared and
# skips.
#   special_run_dirs.sh setup READONLY FULL PROBE | cleanup READONLY FULL
set -euo pipefail
action=$1
readonly_dir=$2
full_dir=$3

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

case "$action" in
  setup)
    probe=$4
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
    remove_readonly
    remove_full
    ;;
  *)
    echo "usage: $0 setup READONLY FULL PROBE | cleanup READONLY FULL" >&2
    exit 2
    ;;
esac
