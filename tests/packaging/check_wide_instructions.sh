#!/usr/bin/env bash
# Checks that instructions beyond the plainest x86-64 (VEX and EVEX
# encodings, POPCNT, BMI) stand only in the functions of the block ways that
# need them (their names hold a way's name from translate/fast/block_way.h
# other than words: the SSE2 way uses POPCNT): code that every processor
# runs must not pick them up from a target region. tzcnt is left out: GCC
# writes it for bsf, which every x86-64 runs.
#
#   tests/packaging/check_wide_instructions.sh BINARY
set -euo pipefail
binary=$1
ways=$(grep -oE '\{BlockWay::[A-Z0-9_]+, "[a-z0-9]+"' \
  "$(dirname "$0")/../../translate/fast/block_way.h" | sed 's/.*"\(.*\)"/\1/' |
  grep -vx words | paste -sd'|')
found=$(objdump -d --no-show-raw-insn -C "$binary" | awk -v ways="$ways" '
  /^[0-9a-f]+ <.*>:$/ {
    name = $0; sub(/^[0-9a-f]+ </, "", name); sub(/>:$/, "", name)
    own = name ~ /tagwrt::/ && name !~ ways; next
  }
  own && $2 ~ /^(v[a-z0-9]+|popcnt|lzcnt|andn|bextr|blsi|blsmsk|blsr|bzhi|pdep|pext|rorx|sarx|shlx|shrx|k[a-z]+[bwdq])$/ {
    print name ": " $2
  }' | sort -u)
if [ -n "$found" ]; then
  echo "$binary: wide instructions outside the block ways:" >&2
  echo "$found" | cut -c1-300 >&2
  exit 1
fi
echo "$binary: wide instructions only in the block ways"
