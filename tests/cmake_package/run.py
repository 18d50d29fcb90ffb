#!/usr/bin/env python3
"""Installs the built tree into a fresh prefix and builds a small NASM
program from a marker source through find_package(tagwrt) and
tagwrt_translate, with the Makefile and the Ninja generator.

usage: run.py --build-dir DIR

For each generator: the program must print what its source says; a change
of the source must translate it again; an error planted in the source must
fail the build with the diagnostic shown and leave no translation behind.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# Counts down from a digit. NASM's own local label .loop is used after a
# tagwrt label, which the prefix ..@ keeps out of NASM's local-label scope.
SOURCE = b"""\
	global	_start
	section	.text
_start:	mov	bl, '%d'
.loop:	call	print_digit
	cmp	bl, '0'
	je	>1
^2:	dec	bl
	jmp	.loop
^1:	mov	eax, 60
	xor	edi, edi
	syscall
print_digit:
	mov	[digit], bl
	mov	eax, 1
	mov	edi, 1
	lea	rsi, [rel digit]
	mov	edx, 2
	syscall
	ret
	section	.data
digit:	db	0, 10
"""


def run(command, cwd=None, fail=False):
    result = subprocess.run(command, cwd=cwd, capture_output=True)
    if (result.returncode != 0) != fail:
        sys.exit("%s: %s, status %d\n%s%s" % (
            "did not fail" if fail else "failed", " ".join(command), result.returncode,
            result.stdout.decode(errors="replace"), result.stderr.decode(errors="replace")))
    return result


def write_source(project, top):
    with open(os.path.join(project, "src", "count.src"), "wb") as f:
        f.write(SOURCE % top)


def check_program(build, top):
    got = run([os.path.join(build, "count")]).stdout
    want = b"".join(b"%d\n" % n for n in range(top, -1, -1))
    if got != want:
        sys.exit("the program printed %r, wanted %r" % (got, want))


def build_with(generator, prefix, folder):
    project = os.path.join(folder, generator.replace(" ", "_"))
    shutil.copytree(os.path.join(HERE, "project"), project)
    os.mkdir(os.path.join(project, "src"))
    build = os.path.join(project, "build")
    write_source(project, 5)
    run(["cmake", "-G", generator, "-S", project, "-B", build,
         "-DCMAKE_PREFIX_PATH=" + prefix])
    run(["cmake", "--build", build])
    check_program(build, 5)
    write_source(project, 3)
    run(["cmake", "--build", build])
    check_program(build, 3)
    with open(os.path.join(project, "src", "count.src"), "ab") as f:
        f.write(b"\tjmp\t<7\n")
    result = run(["cmake", "--build", build], fail=True)
    output = result.stdout + result.stderr
    if b"count.src(22): Reference to undefined label" not in output:
        sys.exit("the diagnostic is not shown:\n" + output.decode(errors="replace"))
    if os.path.exists(os.path.join(build, "src", "count.asm")):
        sys.exit("a failed translation was left behind")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    options = parser.parse_args()
    for tool in ("nasm", "ld", "ninja"):
        if shutil.which(tool) is None:
            sys.exit("%s is missing (Debian packages nasm, binutils, ninja-build)" % tool)
    with tempfile.TemporaryDirectory(prefix="tagwrt-cmake-") as folder:
        prefix = os.path.join(folder, "prefix")
        run(["cmake", "--install", options.build_dir, "--prefix", prefix])
        for generator in ("Unix Makefiles", "Ninja"):
            build_with(generator, prefix, folder)
    print("ok: find_package(tagwrt) with Makefiles and Ninja")


if __name__ == "__main__":
    main()
