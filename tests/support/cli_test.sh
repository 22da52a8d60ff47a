# shellcheck shell=bash
# Sourced by the pawpath command tests: $exe is the command (the script's first argument), $work a scratch
# folder removed on exit; fail prints its reason and ends the test.
set -u
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# offscreen_screenshot SCENE: three frames of SCENE drawn offscreen and the last written to $work/out.png.
offscreen_screenshot() {
  "$exe" --offscreen --scene "$1" --frames 3 --screenshot "$work/out.png" --data-dir "$work/data" \
    >"$work/out" 2>"$work/err" || fail "offscreen run: exit $? $(cat "$work/err")"
}
