#!/usr/bin/env bash
# Checks that the tool's own code was built hardened, in its unstripped
# binary: functions of the tool (namespace tagwrt) that check a stack
# canary, and its calls to the C library's checked functions (__*_chk).
# The C library brings both for itself, so only the tool's functions count.
#
#   tests/packaging/check_hardening.sh BINARY
set -euo pipefail
binary=$1
counts=$(objdump -d --no-show-raw-insn -C "$binary" | awk '
  /^[0-9a-f]+ <.*>:$/ {
    name = $0; sub(/^[0-9a-f]+ </, "", name); sub(/>:$/, "", name)
    own = name ~ /^tagwrt::/; next
  }
  own && /call.*<__stack_chk_fail/ { canary[name] = 1; next }
  own && /call.*<__[a-z0-9_]+_chk[@>]/ { checked++ }
  END { n = 0; for (f in canary) n++; print n, checked + 0 }')
read -r canaries checked <<<"$counts"
echo "$binary: $canaries of the tool's functions check a canary, $checked calls to checked functions"
# Today about 20 and a few; a build without the flags has none of either.
if [ "$canaries" -lt 10 ] || [ "$checked" -lt 1 ]; then
  echo "$binary: not built with -fstack-protector-strong and _FORTIFY_SOURCE" >&2
  exit 1
fi
