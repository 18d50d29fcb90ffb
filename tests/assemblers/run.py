#!/usr/bin/env python3
"""Translates the examples and assembles them with real assemblers.

usage: run.py gas|nasm|make|make_errors|meson --tagwrt PATH --examples DIR

gas:  examples/squares.src with p=.L through GNU as and ld; the program
      must print the squares, and its machine code must be the same, byte
      for byte, as that of tests/assemblers/squares_numeric.s, the program
      written with GNU as's own numeric local labels.
nasm: examples/countdown.src through NASM and ld; the program must count.
make: the examples' Makefile builds both programs.
make_errors: with an error planted in a source, make fails with the
      diagnostic shown, both for a program and for the numbered target,
      and the failed translation is not left behind; with a line that only
      the assembler refuses, make fails and the translation it names stays.
meson: the examples' meson.build builds both programs, with the tool found
      on PATH; an error planted in a source fails the build with the
      diagnostic shown.
A missing assembler or build tool fails its check.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SQUARES = b"".join(b"%d\n" % (n * n) for n in range(1, 10))
COUNTDOWN = b"".join(b"%d\n" % n for n in range(9, -1, -1))


def run(*command, cwd, fail=False):
    result = subprocess.run(command, cwd=cwd, capture_output=True)
    if (result.returncode != 0) != fail:
        sys.exit("%s: %s\n%s%s" % ("did not fail" if fail else "failed", " ".join(command),
                                   result.stdout.decode(), result.stderr.decode()))
    return result.stdout + result.stderr if fail else result.stdout


def code_of(obj, folder):
    binary = obj + ".text"
    run("objcopy", "-O", "binary", "--only-section=.text", obj, binary, cwd=folder)
    with open(os.path.join(folder, binary), "rb") as f:
        return f.read()


def check_output(program, want, folder):
    got = run("./" + program, cwd=folder)
    if got != want:
        sys.exit("%s printed %r, wanted %r" % (program, got, want))


def need_nasm():
    if not shutil.which("nasm"):
        sys.exit("NASM is missing (Debian package nasm): install it, or configure "
                 "with -DTAGWRT_ASSEMBLER_TESTS=OFF for a reduced suite")


def gas(tagwrt, examples, folder):
    run(tagwrt, "p=.L", os.path.join(examples, "squares.src") + ",squares.s", cwd=folder)
    run("as", "-o", "squares.o", "squares.s", cwd=folder)
    run("as", "-o", "numeric.o", os.path.join(HERE, "squares_numeric.s"), cwd=folder)
    if code_of("squares.o", folder) != code_of("numeric.o", folder):
        sys.exit("the translated program assembles to other code than the one "
                 "with numeric local labels")
    run("ld", "-o", "squares", "squares.o", cwd=folder)
    check_output("squares", SQUARES, folder)


def nasm(tagwrt, examples, folder):
    need_nasm()
    run(tagwrt, "p=..@", os.path.join(examples, "countdown.src") + ",countdown.asm",
        cwd=folder)
    run("nasm", "-f", "elf64", "-o", "countdown.o", "countdown.asm", cwd=folder)
    run("ld", "-o", "countdown", "countdown.o", cwd=folder)
    check_output("countdown", COUNTDOWN, folder)


def make(tagwrt, examples, folder):
    need_nasm()
    copy = os.path.join(folder, "examples")
    shutil.copytree(examples, copy)
    run("make", "TAGWRT=" + tagwrt, "all", "numbered", cwd=copy)
    check_output("countdown", COUNTDOWN, copy)
    check_output("squares", SQUARES, copy)


def make_errors(tagwrt, examples, folder):
    need_nasm()
    copy = os.path.join(folder, "examples")
    shutil.copytree(examples, copy)
    with open(os.path.join(copy, "countdown.src"), "ab") as f:
        f.write(b"\tjmp\t<7\n")
    diagnostic = b"countdown.src(32): Reference to undefined label"
    for target, partial in (("countdown", "countdown.asm"), ("numbered", None)):
        output = run("make", "TAGWRT=" + tagwrt, target, cwd=copy, fail=True)
        if diagnostic not in output:
            sys.exit("make %s hid the diagnostic:\n%s" % (target, output.decode()))
        if partial and os.path.exists(os.path.join(copy, partial)):
            sys.exit("make %s left the failed %s behind" % (target, partial))
    shutil.copy(os.path.join(examples, "countdown.src"), copy)
    with open(os.path.join(copy, "countdown.src"), "ab") as f:
        f.write(b"\tbogus\teax\n")
    output = run("make", "TAGWRT=" + tagwrt, "countdown", cwd=copy, fail=True)
    if b"countdown.asm:32:" not in output:
        sys.exit("NASM did not name the line of the translation:\n" + output.decode())
    if not os.path.exists(os.path.join(copy, "countdown.asm")):
        sys.exit("make deleted the translation that NASM's message names")


def meson(tagwrt, examples, folder):
    need_nasm()
    if not shutil.which("meson"):
        sys.exit("Meson is missing (Debian package meson)")
    copy = os.path.join(folder, "examples")
    shutil.copytree(examples, copy)
    build = os.path.join(folder, "build")
    path = os.path.dirname(tagwrt) + os.pathsep + os.environ.get("PATH", "")
    meson_run = lambda *args, fail=False: run(
        "env", "PATH=" + path, "meson", *args, cwd=folder, fail=fail)
    meson_run("setup", build, copy)
    meson_run("compile", "-C", build)
    check_output("countdown", COUNTDOWN, build)
    check_output("squares", SQUARES, build)
    with open(os.path.join(copy, "squares.src"), "ab") as f:
        f.write(b"\tjmp\t<7\n")
    output = meson_run("compile", "-C", build, fail=True)
    if b"squares.src(45): Reference to undefined label" not in output:
        sys.exit("meson compile hid the diagnostic:\n%s" % output.decode())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("check", choices=["gas", "nasm", "make", "make_errors", "meson"])
    parser.add_argument("--tagwrt", required=True)
    parser.add_argument("--examples", required=True)
    options = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="tagwrt-asm-") as folder:
        globals()[options.check](os.path.abspath(options.tagwrt),
                                 os.path.abspath(options.examples), folder)
    print("ok: " + options.check)


if __name__ == "__main__":
    main()
