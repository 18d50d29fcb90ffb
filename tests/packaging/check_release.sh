#!/usr/bin/env bash
# Checks every file of a release (packaging/release) as a user would use
# it: SHA256SUMS over all of them; the static Linux tools in an empty root
# and under qemu; the Debian packages with lintian, installed, used from
# PATH on the examples and removed; the RPMs' metadata and files; the
# tool's own code hardened, and wide instructions only in the block ways,
# so that the plainest x86-64 (qemu64) gives the same bytes; the Windows
# zip unpacked and run under wine; the source tarball built and tested
# with the README's two commands; and the release made once more from
# another clone, to the same SHA256SUMS. Runs as root (chroot, dpkg -i).
#
#   tests/packaging/check_release.sh DIST
set -euo pipefail
cd "$(dirname "$0")/../.."
dist=$(realpath "$1")
repo=$PWD
linux=build/release-linux-x86_64  # the unstripped build the release made
source tests/setup/readme_command.sh
build_command=$(readme_command build)
suite_command=$(readme_command suite)
TAGWRT_VERSION=$(sed -n 's/^project(tagwrt VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
export TAGWRT_VERSION

# SHA256SUMS names every other file of the release, and they match it.
diff <(cd "$dist" && ls | grep -vx SHA256SUMS) <(sed 's/^[0-9a-f]*  //' "$dist"/SHA256SUMS | sort)
(cd "$dist" && sha256sum --quiet -c SHA256SUMS)

# The static Linux tools: each runs in an empty root (nothing but itself
# and a source), the aarch64 one under qemu with no sysroot; no package
# asks for a C library.
for arch in x86_64 aarch64; do
  unpacked=$(mktemp -d)
  tar -xzf "$dist"/tagwrt-*-linux-$arch.tar.gz -C "$unpacked"
  top=$(echo "$unpacked"/tagwrt-*-linux-$arch)
  for file in bin/tagwrt share/man/man1/tagwrt.1.gz share/bash-completion/completions/tagwrt \
    bin/tagwrt-lsp share/man/man1/tagwrt-lsp.1.gz share/bash-completion/completions/tagwrt-lsp \
    lib/cmake/tagwrt/tagwrtConfig.cmake LICENSE README.md share/doc/tagwrt/README.md; do
    [ -s "$top/$file" ] || { echo "linux-$arch tarball lacks $file" >&2; exit 1; }
  done
  file "$top/bin/tagwrt" | grep -q 'static'
  file "$top/bin/tagwrt-lsp" | grep -q 'static'
  root=$(mktemp -d)
  cp "$top/bin/tagwrt" "$top/bin/tagwrt-lsp" examples/countdown.src "$root"
  if [ "$arch" = x86_64 ]; then
    chroot "$root" /tagwrt /countdown.src,/countdown.asm
    python3 tests/lsp/protocol.py --server "$root/tagwrt-lsp" -k "a document of many"
  else
    env -u QEMU_LD_PREFIX qemu-aarch64 "$root/tagwrt" "$root/countdown.src,$root/countdown.asm"
    python3 tests/lsp/protocol.py --server "$root/tagwrt-lsp" \
      --wrap "env -u QEMU_LD_PREFIX qemu-aarch64" -k "a document of many"
  fi
  grep -q '^?01:' "$root/countdown.asm"
  rm -rf "$root" "$unpacked"
done
for deb in "$dist"/tagwrt_*_amd64.deb "$dist"/tagwrt_*_arm64.deb; do
  ! dpkg-deb -f "$deb" Depends | grep -q . || { echo "$deb asks for a library" >&2; exit 1; }
  lintian --fail-on error,warning "$deb"
done
[ "$(dpkg-deb -f "$dist"/tagwrt_*_arm64.deb Architecture)" = arm64 ]
for rpm in "$dist"/tagwrt-*.x86_64.rpm "$dist"/tagwrt-*.aarch64.rpm; do
  ! rpm -qp --requires "$rpm" | grep -E 'libc|GLIBC' || { echo "$rpm asks for a C library" >&2; exit 1; }
  changelog=$(rpm -qp --changelog "$rpm")
  grep -q "^\* .* - $(sed -n 's/^tagwrt (\(.*\)).*/\1/p;q' packaging/changelog)-1$" <<<"${changelog%%$'\n'*}"
done
[ "$(rpm -qp --qf '%{ARCH}' "$dist"/tagwrt-*.aarch64.rpm)" = aarch64 ]
echo "static tools: run in an empty root and under qemu; packages ask for no C library"

# The plainest x86-64 has none of the instructions of the wider ways: they
# stand in the ways' functions alone, and the tool gives the same bytes
# under qemu's qemu64 processor, which has none of them.
tests/packaging/check_wide_instructions.sh "$linux/tagwrt"
for table in translation files; do
  python3 tests/e2e/run.py "tests/e2e/cases_$table.py" --tagwrt "$linux/tagwrt" \
    --wrap "qemu-x86_64 -cpu qemu64"
done

# The Debian package, on a machine without tagwrt.
dpkg -r tagwrt >/dev/null 2>&1 || true
deb=$(echo "$dist"/tagwrt_*_amd64.deb)
dpkg -i "$deb"
[ "$(command -v tagwrt)" = /usr/bin/tagwrt ]
cmp packaging/tagwrt.bash-completion /usr/share/bash-completion/completions/tagwrt
# Debian 12's C runtime start files carry no control-flow protection marks,
# so no program linked here can have them. hardening-check reads dynamic
# symbols, which the static tool has none of: it checks RELRO and
# BIND_NOW, and the unstripped build shows the stack protector and the
# checked functions of the tool's own code.
hardening-check --nocfprotection --nostackprotector --nofortify /usr/bin/tagwrt
hardening-check --nocfprotection --nostackprotector --nofortify /usr/bin/tagwrt-lsp
tests/packaging/check_hardening.sh "$linux/tagwrt"
[ -f /usr/share/doc/tagwrt/README.md ]
MANWIDTH=80 man tagwrt | grep 'numbered local labels' >/dev/null
MANWIDTH=80 man tagwrt-lsp | grep 'Language Server Protocol' >/dev/null
python3 tests/lsp/neovim.py --server /usr/bin/tagwrt-lsp
examples=$(mktemp -d)
cp -r examples/. "$examples"
make -C "$examples" all numbered
[ "$("$examples/squares" | tail -n 1)" = 81 ]
[ "$("$examples/countdown" | tail -n 1)" = 0 ]
rm -rf "$examples"
dpkg -r tagwrt
[ ! -e /usr/bin/tagwrt ] && [ ! -e /usr/share/man/man1/tagwrt.1.gz ] &&
  [ ! -e /usr/bin/tagwrt-lsp ] && [ ! -e /usr/share/man/man1/tagwrt-lsp.1.gz ] &&
  [ ! -e /usr/share/bash-completion/completions/tagwrt ] && [ ! -e /usr/share/doc/tagwrt ]
echo "Debian package: installed, used from PATH and removed"

# The RPM package: its metadata and the files it holds.
rpm=$(echo "$dist"/tagwrt-*.x86_64.rpm)
rpm -qip "$rpm" | grep -q '^License *: MIT$'
rpm -qip "$rpm" | grep -q '^Summary *: numbered local labels for any assembler$'
held=$(rpm -qlp "$rpm")
for file in /usr/bin/tagwrt /usr/share/man/man1/tagwrt.1.gz \
  /usr/bin/tagwrt-lsp /usr/share/man/man1/tagwrt-lsp.1.gz \
  /usr/share/bash-completion/completions/tagwrt-lsp \
  /usr/share/doc/tagwrt/copyright /usr/lib/cmake/tagwrt/tagwrtConfig.cmake \
  /usr/lib/cmake/tagwrt/tagwrtTranslate.cmake \
  /usr/share/bash-completion/completions/tagwrt /usr/share/doc/tagwrt/README.md; do
  grep -qx "$file" <<<"$held" || { echo "$rpm lacks $file" >&2; exit 1; }
done
echo "RPM package: metadata and files as they should be"

# The Windows zip, unpacked into a fresh folder: tagwrt.exe run from there
# under wine on the example.
unpacked=$(mktemp -d)
unzip -q "$dist"/tagwrt-*-windows-x86_64.zip -d "$unpacked"
cp examples/countdown.src "$unpacked"
(cd "$unpacked"/tagwrt-*-windows-x86_64 && [ -s LICENSE.txt ] && [ -s README.txt ] &&
  grep -q 'numbered local labels' tagwrt.txt &&
  grep -q 'Language Server Protocol' tagwrt-lsp.txt &&
  /usr/lib/wine/wine64 tagwrt.exe ../countdown.src,../countdown.asm &&
  python3 "$repo/tests/lsp/protocol.py" --server tagwrt-lsp.exe \
    --wrap /usr/lib/wine/wine64 -k "a document of many")
grep -q $'^?01:' "$unpacked/countdown.asm"
rm -rf "$unpacked"
echo "Windows zip: tagwrt.exe and tagwrt-lsp.exe run from the unpacked folder"

# The source tarball, unpacked into a fresh folder, built and tested with
# the README's two set-up commands.
source_tarball=$(ls "$dist"/tagwrt-*.tar.gz | grep -v -- -linux-)
sources=$(mktemp -d)
tar -xzf "$source_tarball" -C "$sources"
translated=$(cd "$sources"/tagwrt-* && bash -c "$build_command")
grep -q '^?01:' <<<"$translated"
(cd "$sources"/tagwrt-* && bash -c "$suite_command")
rm -rf "$sources"
echo "source tarball: builds and passes its suite"

# The release made once more, from a second clone in another folder and
# minutes later: the same files, byte for byte.
again=$(mktemp -d)
git clone -q . "$again/tagwrt"
(cd "$again/tagwrt" && packaging/release "$again/dist" >/dev/null)
cmp "$dist"/SHA256SUMS "$again/dist/SHA256SUMS"
rm -rf "$again"
echo "release: made twice, the same SHA256SUMS"
