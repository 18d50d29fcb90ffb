#!/usr/bin/env python3
"""Translates the examples and assembles them with real assemblers.

usage: run.py gas|nasm|make --tagwrt PATH --examples DIR

gas:  examples/squares.src with p=.L through GNU as and ld; the program
      must print the squares, and its machine code must be the same, byte
      for byte, as that of tests/assemblers/squares_numeric.s, the program
      written with GNU as's own numeric local labels.
nasm: examples/countdown.src through NASM and ld; the program must count.
make: the examples' Makefile builds both programs.
A missing NASM skips its checks (exit status 77), except under CI.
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


def run(*command, cwd):
    result = subprocess.run(command, cwd=cwd, capture_output=True)
    if result.returncode != 0:
        sys.exit("failed: %s\n%s%s" % (" ".join(command), result.stdout.decode(),
                                       result.stderr.decode()))
    return result.stdout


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
    if shutil.which("nasm"):
        return
    if os.environ.get("CI"):
        sys.exit("NASM is missing, and CI must run these checks")
    print("skipped: NASM is not installed (Debian package nasm)")
    sys.exit(77)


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
    run(tagwrt, os.path.join(examples, "countdown.src") + ",countdown.asm", cwd=folder)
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("check", choices=["gas", "nasm", "make"])
    parser.add_argument("--tagwrt", required=True)
    parser.add_argument("--examples", required=True)
    options = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="tagwrt-asm-") as folder:
        globals()[options.check](os.path.abspath(options.tagwrt),
                                 os.path.abspath(options.examples), folder)
    print("ok: " + options.check)


if __name__ == "__main__":
    main()
