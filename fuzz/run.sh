#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and runs each for a bounded time on a
# copy of the seed corpus in fuzz/corpus/, all at once: the five targets
# under AddressSanitizer and UndefinedBehaviorSanitizer (preset fuzz), and
# the translate target once more under ThreadSanitizer (preset
# fuzz-threads). Both builds hand on to the writer thread after 256 bytes, so
# that small inputs with a file destination reach it. Exits non-zero when
# any run finds an input that breaks it; the input is kept and named.
#
#   fuzz/run.sh [SECONDS]   (default 60 each)
#
# The translate target takes the way blocks are looked at from its input,
# among those the processor can run, or the one TAGWRT_BLOCK_WAY names.
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
for preset in fuzz fuzz-threads; do
  cmake --preset "$preset" >/dev/null
done
cmake --build build/fuzz >/dev/null
cmake --build build/fuzz-threads --target translate_fuzzer >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/tagwrt-fuzz.XXXXXX")
# name, binary, seed corpus
runs=(
  "translate build/fuzz/fuzz/translate_fuzzer translate"
  "labels build/fuzz/fuzz/labels_fuzzer labels"
  "command_line build/fuzz/fuzz/command_line_fuzzer command_line"
  "run build/fuzz/fuzz/run_fuzzer run"
  "lsp build/fuzz/fuzz/lsp_fuzzer lsp"
  "translate_threads build/fuzz-threads/fuzz/translate_fuzzer translate"
)
pids=()
for run in "${runs[@]}"; do
  read -r name binary seeds <<<"$run"
  mkdir -p "$work/$name"
  "$binary" -max_total_time="$seconds" -max_len=70000 \
    -print_final_stats=1 -artifact_prefix="$work/$name-" \
    "$work/$name" "fuzz/corpus/$seeds" >"$work/$name.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!runs[@]}"; do
  read -r name _ <<<"${runs[$i]}"
  if wait "${pids[$i]}"; then result="no finding"; else result="FOUND A FAULT"; status=1; fi
  count=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
  echo "fuzz $name: ${count:-?} runs in ${seconds} s, $result"
  if [ "$result" != "no finding" ]; then
    grep -E 'ERROR|WARNING: ThreadSanitizer|invariant|SUMMARY|Test unit written' \
      "$work/$name.log" || tail -20 "$work/$name.log"
  fi
done
[ "$status" -eq 0 ] && rm -rf "$work" || echo "logs and inputs kept in $work"
exit "$status"
