#!/usr/bin/env bash
# Builds the scene-loader and preferences fuzz targets with clang's libFuzzer (+ ASan, UBSan) into BUILD_DIR/fuzz
# and runs each for a bounded number of inputs from its seed corpus: a smoke run, not a campaign.
#   fuzz/run_smoke.sh BUILD_DIR [RUNS]
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$1/fuzz"
runs="${2:-3000}"
mkdir -p "$out/obj"
cxx="${CLANGXX:-clang++}"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
       -fno-omit-frame-pointer
       -DGLM_ENABLE_EXPERIMENTAL "-DPAWPATH_DEFAULT_CONTENT_DIR=\"$src/content\"" "-DPAWPATH_VERSION=\"fuzz\""
       "-DPAWPATH_FUZZ_CONTENT_DIR=\"$src/fuzz/content\""
       -I"$src/src" -w)

# Objects built with other flags are stale even when newer than their sources.
stamp="$out/obj/flags"
if [[ ! -f "$stamp" || "$(cat "$stamp")" != "${flags[*]}" ]]; then
  rm -f "$out"/obj/*.o
  printf '%s' "${flags[*]}" >"$stamp"
fi
# The engine's sources go in as one unit: parsed once, it compiles in a third of the time of its files apart.
unity="$out/obj/engine_all.cpp"
{ for f in "$src"/src/engine/*.cpp; do printf '#include "%s"\n' "$f"; done; } >"$unity.new"
cmp -s "$unity.new" "$unity" && rm "$unity.new" || mv "$unity.new" "$unity"
newest_source=$(find "$src/src/engine" -maxdepth 1 \( -name '*.h' -o -name '*.cpp' \) -printf '%T@\n' | sort -n | tail -1)
objs=()
pids=()
compile() {  # source object [newest input it depends on]
  if [[ ! -f "$2" || "$1" -nt "$2" ]] || (( $(printf '%.0f' "${3:-0}") > $(stat -c %Y "$2") )); then
    "$cxx" "${flags[@]}" -c "$1" -o "$2" &
    pids+=($!)
  fi
}
objs+=("$out/obj/engine_all.o")
compile "$unity" "${objs[-1]}" "$newest_source"
targets=(scene_loader_fuzzer preferences_fuzzer)
for t in "${targets[@]}"; do compile "$src/fuzz/$t.cpp" "$out/obj/$t.o" "$newest_source"; done
for p in "${pids[@]}"; do wait "$p"; done
for t in "${targets[@]}"; do
  "$cxx" -fsanitize=fuzzer,address,undefined "${objs[@]}" "$out/obj/$t.o" -lfmt -o "$out/$t"
done

corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
mkdir "$corpus/scene" "$corpus/preferences"
cp "$src"/fuzz/corpus/* "$src"/content/scenes/*.json "$src"/content/templates/*.json "$corpus/scene"/ 2>/dev/null || true
cp "$src"/fuzz/preferences/corpus/* "$corpus/preferences"/
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
"$out/scene_loader_fuzzer" -runs="$runs" -max_len=2048 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict="$src/fuzz/scene.dict" "$corpus/scene"
# Every preferences write is flushed to disk; in memory the flushes cost nothing.
prefs_tmp="${TMPDIR:-/tmp}"
[[ -d /dev/shm && -w /dev/shm ]] && prefs_tmp=/dev/shm
TMPDIR="$prefs_tmp" "$out/preferences_fuzzer" -runs="$runs" -max_len=1024 -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 -dict="$src/fuzz/preferences/preferences.dict" "$corpus/preferences"
