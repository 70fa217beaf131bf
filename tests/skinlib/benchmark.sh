#!/usr/bin/env bash
# What the skin costs the program as players get it, under Wine: the 64-bit release build's
# clicks on 单姓_男 (with their repaint) and idle CPU at 主窗口, with our library and with a
# do-nothing one, both programs side by side in one run.
#   tests/skinlib/benchmark.sh [CLICKS] [IDLE_SECONDS]
#   LTN_DPI=192 tests/skinlib/benchmark.sh      the same at 200 % display scaling
#   LTN_SAME_LIBRARY=1 ...                   our library on both sides: the noise of the run
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j2 --target skin_cost_benchmark >/dev/null
cmake --preset win64-release >/dev/null
cmake --build --preset win64-release -j2 --target LiutingNamer >/dev/null
program="Z:$(pwd -P)/build/win64-release/app/LiutingNamer.exe"
exec tools/wine-run win64 build/win64/tests/skinlib/skin_cost_benchmark.exe "${1:-2000}" \
  "${2:-15}" "${program//\//\\}"
