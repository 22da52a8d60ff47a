#!/usr/bin/env bash
# Runs the pawpath command in null mode: the sample scene loads and runs; a broken scene fails with one line
# naming the file and the place; flags of pieces this build lacks are refused.
# shellcheck source=../support/cli_test.sh
source "$(dirname "$0")/../support/cli_test.sh"

out="$("$exe" --headless --scene scenes/sample.json --frames 5 --data-dir "$work/data" 2>"$work/err")" || fail "sample scene: exit $?"
grep -q "loaded scene 'Sample'" <<<"$out" || fail "sample scene: no load line: $out"
grep -q "ran 5 frames" <<<"$out" || fail "sample scene: no frame line: $out"

printf '{"objects": [{"id": 1, "components": [{"type": "NoSuchType"}]}]}' >"$work/bad.json"
"$exe" --headless --scene "$work/bad.json" --frames 5 --data-dir "$work/data" >"$work/out" 2>"$work/err"
code=$?
[[ $code -ne 0 ]] || fail "broken scene: exit 0"
[[ $(wc -l <"$work/err") -eq 1 ]] || fail "broken scene: expected one error line, got: $(cat "$work/err")"
grep -q "bad.json: at /objects/0/components/0/type: expected a registered component type" "$work/err" ||
  fail "broken scene: unexpected message: $(cat "$work/err")"

"$exe" --headless --scene scenes/sample.json --screenshot "$work/x.png" >/dev/null 2>"$work/err" && fail "--screenshot accepted"
grep -q "renderer" "$work/err" || fail "--screenshot: unclear refusal: $(cat "$work/err")"
# The scripted pointer is a development tool.
"$exe" --headless --hold 10 10 --scene scenes/sample.json --frames 1 --data-dir "$work/data" >/dev/null 2>"$work/err" && fail "--hold accepted without --dev"
grep -q -- "--dev" "$work/err" || fail "--hold: unclear refusal: $(cat "$work/err")"
"$exe" --headless --dev --hold 270 480 --scene scenes/PeelTest.json --frames 600 --data-dir "$work/data" >/dev/null 2>"$work/err" || fail "peel scene: exit $?: $(cat "$work/err")"
echo "ok"
