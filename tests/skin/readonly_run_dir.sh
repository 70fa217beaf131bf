#!/usr/bin/env bash
# Prepares (and removes) a run directory that the program cannot write to, with the probe in it.
# Root ignores permissions, so as root the folder is made immutable as well; where that is not
# allowed the test that needs the folder finds it writable and skips.
#   readonly_run_dir.sh setup DIR PROBE | cleanup DIR
set -euo pipefail
action=$1
dir=$2

unlock() {
  [ -d "$dir" ] || return 0
  chattr -i "$dir" 2>/dev/null || true
  chmod u+w "$dir"
}

case "$action" in
  setup)
    unlock
    rm -rf "$dir"
    mkdir -p "$dir"
    cp "$3" "$dir/probe.exe"
    chmod a-w "$dir"
    if [ "$(id -u)" = 0 ]; then
      chattr +i "$dir" 2>/dev/null || echo "cannot make $dir immutable; its test will skip"
    fi
    ;;
  cleanup)
    unlock
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 setup DIR PROBE | cleanup DIR" >&2
    exit 2
    ;;
esac
