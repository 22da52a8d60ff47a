#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds the release programs the play command runs,
# and builds and runs every test under AddressSanitizer and UndefinedBehaviorSanitizer. The debug preset stays for developers: the
# sanitizer build runs the same tests and catches more, so building both would only double the cost.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh

echo "== format"
./scripts/check_format.sh

jobs=$(nproc)
echo "== release: the programs the play command runs"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target pawpath pawpath-levels

echo "== asan: configure and build"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
echo "== asan: tests"
ctest --preset asan -j "$jobs"
