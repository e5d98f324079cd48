#!/bin/sh
# What one invoice of a subscription run costs on a database file: statements (traced by the benchmark
# itself) and fcntl calls (strace, between the benchmark's markers). Needs a Release build in build-rel.
set -e
n=${1:-200}
bench=${BENCH:-build-rel/bench/bench_run}
out=$(mktemp)
strace -f -e trace=fcntl,write -o "$out" "$bench" --count "$n" 2>/dev/null
awk -v n="$n" '/=== run begins/{on=1} /=== run ends/{on=0} on && /fcntl\(/{c++} END{printf "fcntl calls per invoice: %.1f\n", c/n}' "$out"
rm -f "$out"
