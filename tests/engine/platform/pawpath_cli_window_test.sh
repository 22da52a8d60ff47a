#!/usr/bin/env bash
# Window mode on a desktop: under a virtual X server the game opens a real window (no fallback to offscreen) and
# draws the same widget sample as offscreen.
# shellcheck source=../../support/cli_test.sh
source "$(dirname "$0")/../../support/cli_test.sh"
command -v xvfb-run >/dev/null || fail "xvfb-run missing (scripts/setup.sh installs xvfb)"

unset SDL_VIDEODRIVER
xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" --scene scenes/widget_sample.json --frames 3 \
  --screenshot "$work/window.png" --data-dir "$work/data" >"$work/out" 2>"$work/err" \
  || fail "window run: exit $? $(grep -v '^ALSA' "$work/err")"
grep -q 'running in' "$work/err" && fail "fell back instead of opening a window: $(grep 'running in' "$work/err")"
"$exe" --offscreen --scene scenes/widget_sample.json --frames 3 --screenshot "$work/offscreen.png" \
  --data-dir "$work/data" >/dev/null 2>&1 || fail "offscreen run failed"
# Window frames run on the real clock, so the particle burst spreads by a different amount: the widgets (drawn
# over it) must match exactly, and the cubes wherever no spark has flown over them.
PYTHONPATH="$(dirname "$0")" python3 - "$work/window.png" "$work/offscreen.png" <<'PY' || fail "window and offscreen frames differ"
import sys
from png_pixels import load
(size_a, a), (size_b, b) = load(sys.argv[1]), load(sys.argv[2])
assert size_a == size_b == (540, 960), (size_a, size_b)
def spark(c):
    return c[0] > 200 and c[1] > 200 and c[2] < 130
for x, y in [(270, 120), (270, 790), (20, 20), (520, 20)]:
    assert a(x, y) == b(x, y), ((x, y), a(x, y), b(x, y))
for x, y in [(90, 420), (450, 420)]:
    assert a(x, y) == b(x, y) or spark(a(x, y)) or spark(b(x, y)), ((x, y), a(x, y), b(x, y))
PY
echo "window mode opened and drew the widget sample"
