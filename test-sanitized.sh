#!/usr/bin/env bash
# Builds every target with AddressSanitizer and UndefinedBehaviorSanitizer in build/asan-all and runs
# every test there through CTest: a use after free, an overflow or undefined behaviour fails its test.
# Prints the build and test times at its end.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
JOBS=$(nproc 2>/dev/null || echo 2)
start=$(date +%s)
cmake -S . -B build/asan-all -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" -DTORVEL_SANITIZE=ON >/dev/null
cmake --build build/asan-all -j "$JOBS"
built=$(date +%s)
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir build/asan-all --output-on-failure -j "$JOBS" || status=$?
done=$(date +%s)
echo "sanitized build: $((built - start)) s, sanitized tests: $((done - built)) s"
exit $status
