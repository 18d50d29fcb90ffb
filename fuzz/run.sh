#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and runs each for a bounded time on a
# copy of the seed corpus in fuzz/corpus/, all at once. Exits non-zero when
# any target finds an input that breaks it; the input is kept and named.
#
#   fuzz/run.sh [SECONDS]   (default 60 each)
#
# The translate target takes the way blocks are looked at from its input,
# among those the processor can run.
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
build=build/fuzz
targets=(translate labels command_line)
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/tagwrt-fuzz.XXXXXX")
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  "$build"/fuzz/"$target"_fuzzer -max_total_time="$seconds" -max_len=70000 \
    -print_final_stats=1 -artifact_prefix="$work/$target-" \
    "$work/$target" "fuzz/corpus/$target" >"$work/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then result="no finding"; else result="FOUND A FAULT"; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
  echo "fuzz $target: ${runs:-?} runs in ${seconds} s, $result"
  if [ "$result" != "no finding" ]; then
    grep -E 'ERROR|invariant|SUMMARY|Test unit written' "$work/$target.log" || tail -20 "$work/$target.log"
  fi
done
[ "$status" -eq 0 ] && rm -rf "$work" || echo "logs and inputs kept in $work"
exit "$status"
