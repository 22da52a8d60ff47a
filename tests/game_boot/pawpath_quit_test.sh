#!/usr/bin/env bash
# Every way a pawpath run ends goes through the quit path that writes the game save: the end of the bot's
# levels, a signal during the bot's run, and a save that cannot be written fails the run with one line.
set -u
exe="$1"
work="$(mktemp -d)"
pid=""
trap '[[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

save_holds() {  # data folder, JSON text the game save must hold
  grep -qsF "$2" "$1"/KeltoGames/game_save/game_save_*.data
}

# The bot's three levels are saved at its end, and the next boot opens level 4.
"$exe" --headless --autoplay 3 --data-dir "$work/bot" >"$work/out" 2>"$work/err" ||
  fail "autoplay 3: exit $?: $(tail -3 "$work/err")"
grep -q "autoplay: 3 of 3 levels complete" "$work/out" || fail "autoplay 3: $(cat "$work/out")"
save_holds "$work/bot" '{\"data\":4}' || fail "autoplay 3: no save of level 4"
out="$("$exe" --headless --data-dir "$work/bot" --frames 120 2>"$work/err")" || fail "boot after the bot: exit $?"
grep -q "ran 120 frames, .* scene 'Level4'" <<<"$out" || fail "boot after the bot: not in level 4: $out"

# A signal while the bot plays ends the run normally: the summary, a save, exit 0.
for sig in TERM INT; do
  data="$work/sig_$sig"
  "$exe" --headless --autoplay --data-dir "$data" >"$work/out_$sig" 2>"$work/err_$sig" &
  pid=$!
  for _ in $(seq 1 300); do  # until the first level is done (at most 30 s)
    grep -q "^level   1 " "$work/out_$sig" && break
    sleep 0.1
  done
  grep -q "^level   1 " "$work/out_$sig" || fail "SIG$sig: the bot did not finish level 1"
  kill -"$sig" "$pid"
  wait "$pid"
  code=$?
  pid=""
  [[ $code -eq 0 ]] || fail "SIG$sig: exit $code: $(tail -3 "$work/err_$sig")"
  grep -q "^autoplay: .* stopped at level" "$work/out_$sig" || fail "SIG$sig: no summary: $(cat "$work/out_$sig")"
  grep -q "STUCK" "$work/out_$sig" && fail "SIG$sig: the interrupted level counted as stuck"
  save_holds "$data" '"last_unlocked_level"' || fail "SIG$sig: no game save written"
  save_holds "$data" '{\"data\":1}' && fail "SIG$sig: the save lost the completed level"
done

# A save that cannot be written at quit (every ring file blocked by a folder) fails the run with one line
# naming the folder, in every mode.
blocked="$work/blocked"
mkdir -p "$blocked"/KeltoGames/game_save/game_save_{0,1,2}.data
for mode in "--frames 60" "--autoplay 1"; do  # the level (and with it the save) opens at frame 30
  # shellcheck disable=SC2086
  "$exe" --headless $mode --data-dir "$blocked" >"$work/out" 2>"$work/err"
  code=$?
  [[ $code -ne 0 ]] || fail "blocked ring, $mode: exit 0"
  lines="$(grep -c '^pawpath: ' "$work/err")"
  [[ $lines -eq 1 ]] || fail "blocked ring, $mode: expected one pawpath line, got: $(cat "$work/err")"
  grep -q "^pawpath: progress not saved under $blocked/KeltoGames: " "$work/err" ||
    fail "blocked ring, $mode: the line does not name the folder: $(grep '^pawpath: ' "$work/err")"
done
echo "ok"
