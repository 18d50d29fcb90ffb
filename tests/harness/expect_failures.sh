#!/usr/bin/env bash
# Runs the faults planted for a test preset (the tests named planted_*,
# which the presets leave out) the way the preset runs its own tests, and
# succeeds only when every one of them fails: a stage whose harness, wrapper
# or sanitizer cannot fail stops CI here.
#
#   tests/harness/expect_failures.sh PRESET
set -uo pipefail
cd "$(dirname "$0")/../.."
preset=$1
output=$(ctest --preset "$preset" -R '^planted_' -E '^$' 2>&1)
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+$' <<<"$output")
if [[ $summary =~ ^0%\ tests\ passed,\ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+)$ ]] &&
   [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] && [ "${BASH_REMATCH[1]}" -gt 0 ]; then
  echo "$preset: all ${BASH_REMATCH[1]} planted faults fail, as they must"
  exit 0
fi
echo "$output"
echo "$preset: a planted fault passed, or none ran: this stage's tests cannot fail" >&2
exit 1
