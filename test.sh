#!/usr/bin/env bash
# Installs what is missing, builds everything without optimisation or debug information and runs every
# test with CTest; prints the build and test times at the end.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
JOBS=$(nproc 2>/dev/null || echo 2)
start=$(date +%s)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" >/dev/null
cmake --build build/test -j "$JOBS"
built=$(date +%s)
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir build/test --output-on-failure -j "$JOBS" || status=$?
done=$(date +%s)
echo "build: $((built - start)) s, tests: $((done - built)) s"
exit $status
