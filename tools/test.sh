#!/usr/bin/env bash
# The test command: installs what is missing, builds the three presets and runs all their tests.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash tools/setup.sh || exit 1
mkdir -p build

failed=()
total_passed=0
total_failed=0
for preset in native win64 win32; do
  echo "=== $preset ==="
  if ! cmake --preset "$preset" >"build/$preset.configure.log" 2>&1; then
    cat "build/$preset.configure.log"; failed+=("$preset (configure)"); continue
  fi
  rm -f "build/$preset.configure.log"
  if ! cmake --build --preset "$preset" -j "$(nproc)"; then
    failed+=("$preset (build)"); continue
  fi
  ctest --preset "$preset" 2>&1 | tee "build/$preset.ctest.log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || failed+=("$preset (tests)")
  # "100% tests passed, 0 tests failed out of 16"
  summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "build/$preset.ctest.log" | tail -n 1)
  if [[ $summary =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    total_failed=$((total_failed + BASH_REMATCH[1]))
    total_passed=$((total_passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
fi
echo "$total_passed passed, $total_failed failed"
[ ${#failed[@]} -eq 0 ]
