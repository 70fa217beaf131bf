#!/usr/bin/env bash
# The built Windows files say in their PE headers that they need Windows 7 (subsystem and OS
# version 6.1), and none of them imports a display-scaling function that Windows 7 lacks: those
# are looked up at run time, so that the program still starts there.
#   check_pe_headers.sh OBJDUMP FILE...
set -euo pipefail

objdump=${1:?usage: check_pe_headers.sh OBJDUMP FILE...}
shift
newer_than_7="SetProcessDpiAwarenessContext SetThreadDpiAwarenessContext GetDpiForWindow
  GetDpiForSystem GetDpiForMonitor SetProcessDpiAwareness AdjustWindowRectExForDpi
  SystemParametersInfoForDpi GetSystemMetricsForDpi EnableNonClientDpiScaling"

failures=0
for file in "$@"; do
  before=$failures
  headers=$("$objdump" -p "$file")
  for field in MajorSubsystemVersion:6 MinorSubsystemVersion:1 MajorOSystemVersion:6 \
               MinorOSystemVersion:1; do
    name=${field%%:*}
    want=${field#*:}
    got=$(awk -v name="$name" '$1 == name { print $2 }' <<<"$headers")
    if [ "$got" != "$want" ]; then
      echo "FAIL: $(basename "$file"): $name is ${got:-missing}, expected $want"
      failures=$((failures + 1))
    fi
  done
  for function in $newer_than_7; do
    if grep -qE "^[[:space:]]+[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+$function\$" <<<"$headers"; then
      echo "FAIL: $(basename "$file") imports $function, which Windows 7 does not have"
      failures=$((failures + 1))
    fi
  done
  [ "$failures" -ne "$before" ] || echo "$(basename "$file"): Windows 7 (6.1) as its minimum"
done
[ "$failures" -eq 0 ]
