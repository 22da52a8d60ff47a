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
# Malformed values: one short line each, saying what was expected and what came.
while IFS='|' read -r args expected; do
  # shellcheck disable=SC2086
  eval "set -- $args"
  "$exe" --headless "$@" >"$work/out" 2>"$work/err"
  code=$?
  [[ $code -eq 2 ]] || fail "$args: exit $code, expected 2"
  [[ "$(cat "$work/err")" == "pawpath: $expected" ]] || fail "$args: got '$(cat "$work/err")', expected '$expected'"
done <<'CASES'
--level 0|--level must be a whole number of 1 or more, got 0
--level -3|--level must be a whole number of 1 or more, got -3
--level abc|--level must be a whole number of 1 or more, got abc
--level 2.5|--level must be a whole number of 1 or more, got 2.5
--level 2147483648|--level must be a whole number of at most 2147483647, got 2147483648
--frames -1|--frames must be a whole number of 0 or more, got -1
--frames 9223372036854775808|--frames must be a whole number of at most 9223372036854775807, got 9223372036854775808
--frames 99999999999999999999|--frames must be a whole number of at most 9223372036854775807, got 99999999999999999999
--frames -99999999999999999999|--frames must be a whole number of 0 or more, got -99999999999999999999
--autoplay abc|--autoplay must be a whole number of 0 or more, got abc
--autoplay -1|--autoplay must be a whole number of 0 or more, got -1
--data-dir ''|--data-dir needs a folder, got an empty value
--screenshot ''|--screenshot needs a file name, got an empty value
CASES

# The ends of the ranges are taken.
"$exe" --headless --scene scenes/sample.json --frames 0 --data-dir "$work/data" >/dev/null 2>"$work/err" ||
  fail "--frames 0: exit $?: $(cat "$work/err")"
"$exe" --headless --level 2147483647 --frames 1 --data-dir "$work/data" >/dev/null 2>"$work/err" ||
  fail "--level 2147483647: exit $?: $(cat "$work/err")"
echo "ok"
