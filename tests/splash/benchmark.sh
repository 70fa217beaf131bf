#!/usr/bin/env bash
# The splash benchmark: time from process start to 主窗口 on the screen, under Wine (win64).
#   tests/splash/benchmark.sh [RUNS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j2 --target splash_benchmark LiutingNamer >/dev/null
exec tools/wine-run win64 build/win64/tests/splash/splash_benchmark.exe "${1:-5}"
