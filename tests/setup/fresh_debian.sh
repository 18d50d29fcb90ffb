#!/usr/bin/env bash
# The README's two set-up commands, verbatim, in a fresh minimal Debian 12
# root, as someone runs them in a checkout copied there (a container's
# build context, a copied folder): the root has only what debootstrap's
# minbase brings, git not even, so any package the commands need and do
# not install shows here.
#
#   tests/setup/fresh_debian.sh [SUITE]    (default: bookworm)
#
# Needs mmdebstrap and the Debian archive; runs as root (chroot, mount).
set -euo pipefail
cd "$(dirname "$0")/../.."
suite=${1:-bookworm}
source tests/setup/readme_command.sh
build_command=$(readme_command build)
suite_command=$(readme_command suite)
[ -n "$build_command" ] && [ -n "$suite_command" ] || {
  echo "README.md: no set-up command after a setup marker" >&2; exit 1; }

root=$(mktemp -d "${TMPDIR:-/tmp}/tagwrt-fresh-debian.XXXXXX")
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" || true; done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
mmdebstrap --quiet --variant=minbase --include=ca-certificates "$suite" "$root"
for place in proc dev dev/pts; do
  case $place in
  proc) mount -t proc proc "$root/proc" ;;
  *) mount --bind "/$place" "$root/$place" ;;
  esac
  mounted+=("$root/$place")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The committed sources with their history, nothing of this tree's builds,
# cloned from outside the root: inside it there is no git to clone with.
git clone -q --no-local . "$root/home/tagwrt"
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
    bash -c "cd /home/tagwrt && $1"
}
translated=$(in_root "$build_command")
grep -q '^?01:' <<<"$translated" || {
  echo "the README's first command did not translate the example" >&2; exit 1; }
in_root "$suite_command"
echo "README set-up: both commands pass on a fresh $suite root"
