#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the debug build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer. First it builds the release programs the play command runs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh

jobs=$(nproc)
echo "== release: the programs the play command runs"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target pawpath pawpath-levels

for preset in debug asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done
