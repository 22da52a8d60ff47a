#!/usr/bin/env bash
# The example file in docs/save-format.md lists the game save's keys in the order a new game writes them.
set -u
exe="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

export PAWPATH_CONTENT_DIR="$source_dir/content"
"$exe" --headless --data-dir "$work/d" --frames 60 >/dev/null 2>"$work/err" || fail "exit $?: $(cat "$work/err")"
written="$(cat "$work"/d/KeltoGames/game_save/game_save_*.data 2>/dev/null | grep -o '"keys":\[[^]]*\]')"
documented="$(grep -o '"keys":\[[^]]*\]' "$source_dir/docs/save-format.md")"
[[ -n "$written" ]] || fail "no game save written"
[[ "$written" == "$documented" ]] || fail "the game writes $written; docs/save-format.md shows $documented"
echo "ok: $written"
