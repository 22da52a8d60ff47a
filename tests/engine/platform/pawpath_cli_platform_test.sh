#!/usr/bin/env bash
# The pawpath command draws the widget sample offscreen (picture, button, cubes where they belong) and accepts
# --touch; flags whose pieces are missing, or that exclude each other, are refused.
set -u
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$exe" --offscreen --scene scenes/widget_sample.json --frames 3 --screenshot "$work/out.png" --data-dir "$work/data" \
  >"$work/out" 2>"$work/err" || fail "offscreen run: exit $? $(cat "$work/err")"
# Pixels (x, y from the top) of the picture, the button and the green cube.
python3 - "$work/out.png" <<'PY' || fail "unexpected picture"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat = 8, b""
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR":
        w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
    if kind == b"IDAT":
        idat += body
    pos += 12 + n
assert (w, h) == (540, 960), (w, h)
bpp = {2: 3, 6: 4}[ctype]
raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        p = a + b - c
        pred = [0, a, b, (a + b) // 2, a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else (b if abs(p - b) <= abs(p - c) else c)][f]
        line[i] = (line[i] + pred) & 255
    rows.append(line)
    prev = line
def px(x, y):
    return tuple(rows[y][x * bpp:x * bpp + 3])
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
