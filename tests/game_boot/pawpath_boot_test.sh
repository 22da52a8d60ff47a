#!/usr/bin/env bash
# The pawpath command boots the game in null mode: boot scene, loading screen, the level reached; --frames,
# SIGTERM and SIGINT all end the run through the quit path, which writes the game save.
set -u
exe="$1"
source_dir="$2"
work="$(mktemp -d)"
pid=""
trap '[[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The game's content with the test levels in place of the shipped ones.
cp -r "$source_dir/content" "$work/content"
rm -rf "$work/content/levels"
cp -r "$source_dir/tests/data/levels" "$work/content/levels"
export PAWPATH_CONTENT_DIR="$work/content"

save_holds() {  # data folder, JSON text the game save must hold
  grep -qsF "$2" "$1"/KeltoGames/game_save/game_save_*.data
}

out="$("$exe" --headless --data-dir "$work/d1" --frames 120 2>"$work/err")" || fail "boot: exit $?: $(cat "$work/err")"
grep -q "loaded scene 'Boot'" <<<"$out" || fail "boot: did not start in the boot scene: $out"
grep -q "ran 120 frames, .* scene 'Level1'" <<<"$out" || fail "boot: did not end in level 1: $out"
save_holds "$work/d1" '"last_unlocked_level"' || fail "boot: no game save written"

out="$("$exe" --headless --data-dir "$work/d2" --level 3 --frames 120 2>"$work/err")" || fail "--level: exit $?"
grep -q "scene 'Level3'" <<<"$out" || fail "--level 3: did not end in level 3: $out"

"$exe" --headless --scene scenes/sample.json --level 2 --frames 1 >/dev/null 2>"$work/err" && fail "--level with --scene accepted"

# The stored level opens on the next run.
printf '{"applicationVersionAtLastSave":"0.1.0","currentFileIdx":1,"keys":["last_unlocked_level"],"jsonValues":["{\\"data\\":2}"]}' \
  >"$work/d1/KeltoGames/game_save/game_save_1.data"
out="$("$exe" --headless --data-dir "$work/d1" --frames 120 2>"$work/err")" || fail "second run: exit $?"
grep -q "scene 'Level2'" <<<"$out" || fail "second run: did not open the stored level 2: $out"

# Signals: the run has no frame limit; the signal ends it normally.
for sig in TERM INT; do
  data="$work/sig_$sig"
  "$exe" --headless --data-dir "$data" >"$work/out_$sig" 2>"$work/err_$sig" &
  pid=$!
  for _ in $(seq 1 300); do  # until the level has opened (its controller logs the entity count), at most 30 s
    grep -q "Number Of Entities" "$work/err_$sig" && break
    sleep 0.1
  done
  sleep 0.2
  kill -"$sig" "$pid"
  wait "$pid"
  code=$?
  pid=""
  [[ $code -eq 0 ]] || fail "SIG$sig: exit $code: $(cat "$work/err_$sig")"
  grep -q "^ran [0-9]* frames, .* scene 'Level1'" "$work/out_$sig" || fail "SIG$sig: no normal end in level 1: $(cat "$work/out_$sig")"
  save_holds "$data" '"last_unlocked_level"' || fail "SIG$sig: no game save written"
done
echo "ok"
