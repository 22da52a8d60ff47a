#!/usr/bin/env bash
# Builds the scene-loader fuzz target with clang's libFuzzer (+ ASan, UBSan) into BUILD_DIR/fuzz and runs it
# for a bounded number of inputs from the seed corpus: a smoke run, not a campaign.
#   fuzz/run_smoke.sh BUILD_DIR [RUNS]
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$1/fuzz"
runs="${2:-3000}"
mkdir -p "$out/obj"
cxx="${CLANGXX:-clang++}"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
       -DGLM_ENABLE_EXPERIMENTAL "-DPAWPATH_DEFAULT_CONTENT_DIR=\"$src/content\"" "-DPAWPATH_VERSION=\"fuzz\""
       -I"$src/src" -w)

newest_header=$(find "$src/src/engine" -maxdepth 1 -name '*.h' -printf '%T@\n' | sort -n | tail -1)
objs=()
pids=()
for f in "$src"/src/engine/*.cpp "$src/fuzz/scene_loader_fuzzer.cpp"; do
  o="$out/obj/$(basename "$f" .cpp).o"
  objs+=("$o")
  if [[ ! -f "$o" || "$f" -nt "$o" ]] || (( $(printf '%.0f' "$newest_header") > $(stat -c %Y "$o") )); then
    "$cxx" "${flags[@]}" -c "$f" -o "$o" &
    pids+=($!)
    if (( ${#pids[@]} >= 4 )); then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
  fi
done
for p in "${pids[@]}"; do wait "$p"; done
exe="$out/scene_loader_fuzzer"
"$cxx" -fsanitize=fuzzer,address,undefined "${objs[@]}" -lfmt -o "$exe"

corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
cp "$src"/fuzz/corpus/* "$src"/content/scenes/*.json "$src"/content/templates/*.json "$corpus"/ 2>/dev/null || true
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" "$exe" -runs="$runs" -max_len=2048 -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 "$corpus"
