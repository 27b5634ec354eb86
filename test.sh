#!/usr/bin/env bash
# Installs what is missing, builds everything without optimisation and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O0 -g0" >/dev/null
cmake --build build/test -j "$JOBS"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/test --output-on-failure -j "$JOBS"
