#!/usr/bin/env bash
# Builds the module and the demo host, and runs the demo on the sample company's database.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)"
if [ -x build/demo/abonament-demo ]; then
  exec build/demo/abonament-demo --fresh demo/sample.db demo/scripts/demo.txt "$@"
fi
echo "built: build/libabonament.so (the demo host is not there yet)"
