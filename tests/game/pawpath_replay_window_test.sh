#!/usr/bin/env bash
# A level played in a real window (its frames on the real clock) replays identically headless; a damaged
# replay file is one clear error naming the file and the field.
# shellcheck source=../support/cli_test.sh
source "$(dirname "$0")/../support/cli_test.sh"
command -v xvfb-run >/dev/null || fail "xvfb-run missing (scripts/setup.sh installs xvfb)"

unset SDL_VIDEODRIVER
xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" --autoplay 1 --data-dir "$work/data" >"$work/out" 2>"$work/err" \
  || fail "window run: exit $? $(grep -v '^ALSA' "$work/err")"
grep -q 'running in' "$work/err" && fail "fell back instead of opening a window: $(grep 'running in' "$work/err")"
file=$(ls "$work"/data/replays/replay-*.json 2>/dev/null | head -1)
[ -n "$file" ] || fail "no replay recorded: $(ls -R "$work/data")"
grep -q '"frameTimes"' "$file" || fail "the window's frame times were not recorded"
"$exe" --headless --replay "$file" >"$work/replay" 2>"$work/err" || fail "headless replay: $(cat "$work/replay")"
grep -q "the level ended the same way" "$work/replay" || fail "$(cat "$work/replay")"

# Cut in half: exit 2 and one line naming the file.
head -c 300 "$file" >"$work/cut.json"
"$exe" --headless --replay "$work/cut.json" >"$work/out" 2>"$work/err"
[ $? -eq 2 ] || fail "a cut-off replay should exit 2"
grep -q "cut.json: expected one JSON object" "$work/err" || fail "unclear error: $(cat "$work/err")"
echo "a window recording replayed identically headless"
