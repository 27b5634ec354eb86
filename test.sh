#!/usr/bin/env bash
# Installs what is missing, builds everything without optimisation or debug information and runs every
# test with CTest, then the store tests once more under the sanitizers; prints the times at the end.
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
# The store layer's tests once more under AddressSanitizer and UndefinedBehaviorSanitizer: statement
# lifetimes, the page cache and the text functions are where a use after free would hide. So do the
# network engine's clocks, whose arithmetic takes values any computer on the share can write.
# They read the shipped files the plain build made, so this build compiles only what those tests link.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" -DTORVEL_SANITIZE=ON \
  -DTORVEL_SHIPPED_FROM="$PWD/build/test/shipped" >/dev/null
cmake --build build/asan -j "$JOBS" --target tests_store tests_network_engine
ctest --test-dir build/asan --output-on-failure -j "$JOBS" \
  -R '^(tst_store|tst_shipped_databases|tst_upgrade|tst_groupapparatus|tst_pagedmodel|tst_rellotgesxarxa)$' || status=$?
sanitized=$(date +%s)
echo "build: $((built - start)) s, tests: $((done - built)) s, sanitized tests: $((sanitized - done)) s"
exit $status
