#!/usr/bin/env bash
# The test command: installs what is missing, then configures, builds and tests every test preset
# of CMakePresets.json in turn (LTN_PRESETS="a b" picks some). The last line sums them all up as
# "N passed, N failed, N skipped"; the exit status is non-zero when anything failed.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash tools/setup.sh || exit 1
mkdir -p build

if [ -n "${LTN_PRESETS:-}" ]; then
  read -ra presets <<<"$LTN_PRESETS"
else
  mapfile -t presets < <(cmake --list-presets=test | sed -n 's/^ *"\([^"]*\)".*/\1/p')
fi
[ ${#presets[@]} -gt 0 ] || { echo "no test presets found"; exit 1; }

# A new Wine prefix takes minutes to make (more where 32-bit Wine is emulated): made here, once,
# rather than inside the first Windows test's time limit.
if [[ " ${presets[*]} " == *" win"* ]]; then
  echo "=== Wine prefix ==="
  tools/wine-run prepare || { echo "the Wine prefix cannot be made"; exit 1; }
fi

# Counts from CTest's JUnit report: "passed failed skipped".
count_results() {
  python3 - "$1" <<'PY'
import sys
import xml.etree.ElementTree as ET
passed = failed = skipped = 0
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    if case.find("failure") is not None or case.find("error") is not None:
        failed += 1
    elif case.find("skipped") is not None:
        skipped += 1
    else:
        passed += 1
print(passed, failed, skipped)
PY
}

failed=()
total_passed=0
total_failed=0
total_skipped=0
for preset in "${presets[@]}"; do
  echo "=== $preset ==="
  start=$SECONDS
  log=build/$preset.configure.log
  if ! cmake --preset "$preset" >"$log" 2>&1; then
    cat "$log"; failed+=("$preset (configure)"); total_failed=$((total_failed + 1)); continue
  fi
  rm -f "$log"
  if ! cmake --build --preset "$preset" -j "$(nproc)"; then
    failed+=("$preset (build)"); total_failed=$((total_failed + 1)); continue
  fi
  junit=$PWD/build/$preset.junit.xml
  rm -f "$junit"
  ctest --preset "$preset" --output-junit "$junit"
  status=$?
  counts=$([ -f "$junit" ] && count_results "$junit") || counts=""
  read -r passed failures skipped <<<"${counts:-0 0 0}"
  # CTest's exit status is the verdict; a failure it does not list as a test case (no tests
  # found, a test that could not start) still counts as one.
  if [ "$status" -ne 0 ]; then
    failed+=("$preset (tests)")
    [ "$failures" -gt 0 ] || failures=1
  fi
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failures))
  total_skipped=$((total_skipped + skipped))
  echo "$preset: $passed passed, $failures failed, $skipped skipped in $((SECONDS - start)) s"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
fi
echo "$total_passed passed, $total_failed failed, $total_skipped skipped"
[ ${#failed[@]} -eq 0 ] && [ "$total_failed" -eq 0 ]
