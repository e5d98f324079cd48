#!/usr/bin/env bash
# Builds the module and the demo host (not the tests and benchmarks), and runs the demo on the sample
# company's database, demo/sample.db, which keeps the state the demo leaves.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target abonament-demo
exec build/demo/abonament-demo --fresh demo/sample.db demo/scripts/demo.txt "$@"
