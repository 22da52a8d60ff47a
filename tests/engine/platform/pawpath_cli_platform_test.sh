#!/usr/bin/env bash
# The pawpath command draws the widget sample offscreen (picture, button, cubes where they belong) and accepts
# --touch; flags whose pieces are missing, or that exclude each other, are refused.
# shellcheck source=../../support/cli_test.sh
source "$(dirname "$0")/../../support/cli_test.sh"

offscreen_screenshot scenes/widget_sample.json
# Pixels (x, y from the top) of the picture, the button and the green cube.
PYTHONPATH="$(dirname "$0")" python3 - "$work/out.png" <<'PY' || fail "unexpected picture"
import sys
from png_pixels import load
size, px = load(sys.argv[1])
assert size == (540, 960), size
def near(a, b):
    return all(abs(p - q) <= 10 for p, q in zip(a, b))
checks = {"picture": ((270, 120), (255, 140, 26)), "button": ((165, 790), (51, 179, 242)),
          "green cube": ((270, 440), (26, 204, 26))}
for name, (at, want) in checks.items():
    assert near(px(*at), want), "%s at %s is %s" % (name, at, px(*at))
PY

# No display: the window request runs offscreen and says so in one line; no audio device: one line too.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=no-such-driver "$exe" --scene scenes/widget_sample.json --frames 2 \
  --data-dir "$work/data" >/dev/null 2>"$work/err" || fail "window fallback run: $(cat "$work/err")"
[[ "$(grep -c "running in offscreen mode" "$work/err")" == 1 ]] || fail "no one-line fallback: $(cat "$work/err")"
[[ "$(grep -c "sound is off" "$work/err")" == 1 ]] || fail "no one-line audio notice: $(cat "$work/err")"
[[ "$(wc -l <"$work/err")" == 2 ]] || fail "more than the two notices: $(cat "$work/err")"

"$exe" --headless --touch --scene scenes/widget_sample.json --frames 2 --data-dir "$work/data" >/dev/null 2>"$work/err" ||
  fail "--touch refused: $(cat "$work/err")"
"$exe" --headless --level 1 --scene scenes/widget_sample.json --frames 1 --data-dir "$work/data" >/dev/null 2>&1
[[ $? -eq 2 ]] || fail "--level with --scene not refused"
echo "ok"
