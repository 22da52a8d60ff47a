#!/usr/bin/env bash
# The pawpath command renders the sample scene offscreen and writes a 540 x 960 PNG; a screenshot that cannot be
# written fails the run.
# shellcheck source=../../support/cli_test.sh
source "$(dirname "$0")/../../support/cli_test.sh"

offscreen_screenshot scenes/render_sample.json
[[ -s "$work/out.png" ]] || fail "no screenshot written"
size="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$work/out.png")" ||
  fail "not a PNG"
[[ "$size" == "540x960" ]] || fail "screenshot is $size"

"$exe" --offscreen --scene scenes/render_sample.json --frames 1 --screenshot "$work/missing/dir/x.png" \
  --data-dir "$work/data" >/dev/null 2>"$work/err" && fail "unwritable screenshot reported success"
grep -q "missing/dir/x.png" "$work/err" || fail "unclear screenshot error: $(cat "$work/err")"
echo "ok"
