#!/usr/bin/env bash
# The pawpath command renders the sample scene offscreen and writes a 540 x 960 PNG; a screenshot that cannot be
# written fails the run.
set -u
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$exe" --offscreen --scene scenes/render_sample.json --frames 3 --screenshot "$work/out.png" --data-dir "$work/data" \
  >"$work/out" 2>"$work/err" || fail "offscreen run: exit $? $(cat "$work/err")"
[[ -s "$work/out.png" ]] || fail "no screenshot written"
size="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$work/out.png")" ||
  fail "not a PNG"
[[ "$size" == "540x960" ]] || fail "screenshot is $size"

"$exe" --offscreen --scene scenes/render_sample.json --frames 1 --screenshot "$work/missing/dir/x.png" \
  --data-dir "$work/data" >/dev/null 2>"$work/err" && fail "unwritable screenshot reported success"
grep -q "missing/dir/x.png" "$work/err" || fail "unclear screenshot error: $(cat "$work/err")"
echo "ok"
