#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target pawpath
exec build/release/bin/pawpath "$@"
