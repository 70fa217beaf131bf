#!/usr/bin/env bash
# The start-up benchmark under Wine (win64): from process start to the splash window and to
# 主窗口 on the screen, the time the splash shows, 主窗口 usable, memory, the end after closing.
#   tests/splash/benchmark.sh [RUNS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j2 --target startup_benchmark LiutingNamer >/dev/null
exec tools/wine-run win64 build/win64/tests/app/startup_benchmark.exe "${1:-5}"
