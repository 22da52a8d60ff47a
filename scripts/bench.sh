#!/usr/bin/env bash
# Builds the release benchmarks and runs them; each prints its figures beside its baseline.
# Pass a benchmark filter regex as the first argument to run a subset.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
filter="${1:-.}"
for exe in build/release/bench/*/bench_*; do
  [[ -x "$exe" ]] || continue
  echo "== $exe"
  "$exe" --benchmark_filter="$filter"
done
