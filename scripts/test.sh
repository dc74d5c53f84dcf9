#!/usr/bin/env bash
# Installs what is missing, builds everything (the tests and benchmarks too), and runs every test
# headless. JOBS=N limits both the parallel build jobs and the tests run at once (default: the number
# of processors).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
"$here/scripts/setup.sh" "$build"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "${JOBS:-$(nproc)}"
