#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DABON_SANITIZE=ON -DABON_BENCH=OFF >/dev/null
cmake --build build-test -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-test --output-on-failure -j"$(nproc)"
