#!/usr/bin/env python3
"""tagwrt . on a terminal: standard input and output on a pseudo-terminal,
as someone typing at it. Each line's translation must appear before the
next line is typed, not only at the end of the input.

usage: terminal.py --tagwrt PATH [--wrap "COMMAND ..."]
"""
import argparse
import os
import pty
import select
import shlex
import subprocess
import sys
import termios
import time

TIMEOUT = 20
LINES = [(b"^1:\tnop\n", b"?01:\tnop\r\n"),
         (b"\tjmp <1\t; back\n", b"\tjmp ?01\t; back\r\n"),
         (b"\tjmp >2\n", b"\tjmp ?02\r\n"),
         (b"^2:\tret\n", b"?02:\tret\r\n")]


def read_until(master, want, seen):
    """Reads the terminal until want has appeared after what was seen."""
    deadline = time.monotonic() + TIMEOUT
    while want not in seen:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([master], [], [], left)[0]:
            sys.exit("no %r on the terminal; it shows %r" % (want, seen))
        seen += os.read(master, 4096)
    return seen[seen.index(want) + len(want):]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tagwrt", required=True)
    parser.add_argument("--wrap", default="")
    options = parser.parse_args()
    master, slave = pty.openpty()
    attributes = termios.tcgetattr(slave)
    attributes[3] &= ~termios.ECHO  # only what the tool writes comes back
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    command = shlex.split(options.wrap) + [options.tagwrt, "."]
    tool = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=subprocess.PIPE)
    os.close(slave)
    seen = b""
    try:
        for typed, shown in LINES:
            os.write(master, typed)
            seen = read_until(master, shown, seen)
        os.write(master, b"\x04")  # end of input, at the start of a line
        _, stderr = tool.communicate(timeout=TIMEOUT)
    finally:
        if tool.poll() is None:
            tool.kill()
    want = b"\nTagwright, vers 1.15\n\n    . -> .    No errors\n\nNext substitution value: 3\n"
    if tool.returncode != 0 or stderr != want:
        sys.exit("status %d, stderr %r" % (tool.returncode, stderr))
    print("ok: each line translated as it was typed")


if __name__ == "__main__":
    main()
