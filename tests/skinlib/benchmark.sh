#!/usr/bin/env bash
# What the skin costs the program, under Wine (win64): clicks on 单姓_男 and idle CPU at 主窗口,
# with our SkinH_EL.dll and with a do-nothing one, both programs side by side in one run.
#   tests/skinlib/benchmark.sh [CLICKS] [IDLE_SECONDS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j2 --target skin_cost_benchmark LiutingNamer >/dev/null
exec tools/wine-run win64 build/win64/tests/skinlib/skin_cost_benchmark.exe "${1:-2000}" "${2:-15}"
