#!/usr/bin/env python3
"""Sources that make the tool wait, as someone typing at a terminal or a
program writing into a pipe does. Each line's translation must appear
before the next line is written, not only at the end of the input:
  - standard input and output on a pseudo-terminal; after Ctrl-D a second
    "." finds standard input at its end and does not wait for more;
  - standard input a pipe, and a named FIFO as the source, with the
    translation on a terminal;
  - a terminal as a jobfile: its words up to the end of input.

usage: terminal.py --tagwrt PATH [--wrap "COMMAND ..."]
"""
import argparse
import os
import pty
import select
import shlex
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from case import console  # noqa: E402

TIMEOUT = 20
LINES = [(b"^1:\tnop\n", b"?01:\tnop\n"),
         (b"\tjmp <1\t; back\n", b"\tjmp ?01\t; back\n"),
         (b"\tjmp >2\n", b"\tjmp ?02\n"),
         (b"^2:\tret\n", b"?02:\tret\n")]


def read_until(reader, want, seen):
    """Reads until want has appeared after what was seen; the rest."""
    deadline = time.monotonic() + TIMEOUT
    while want not in seen:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([reader], [], [], left)[0]:
            sys.exit("no %r before the next line; the output so far is %r" % (want, seen))
        seen += os.read(reader, 4096)
    return seen[seen.index(want) + len(want):]


def type_lines(writer, reader, newline):
    """Writes each line, and waits for its translation before the next."""
    seen = b""
    for typed, shown in LINES:
        os.write(writer, typed)
        seen = read_until(reader, shown.replace(b"\n", newline), seen)


def finish(tool, want_stderr, what):
    try:
        _, stderr = tool.communicate(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        tool.kill()
        sys.exit("%s: the tool still waits after the end of its input" % what)
    if tool.returncode != 0 or stderr != want_stderr:
        sys.exit("%s: status %d, stderr %r" % (what, tool.returncode, stderr))


def on_a_terminal(command, folder):
    master, slave = pty.openpty()
    attributes = termios.tcgetattr(slave)
    attributes[3] &= ~termios.ECHO  # only what the tool writes comes back
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    tool = subprocess.Popen(command + [".", ".,again.asm"], cwd=folder, stdin=slave,
                            stdout=slave, stderr=subprocess.PIPE)
    os.close(slave)
    try:
        type_lines(master, master, b"\r\n")  # the terminal writes CR LF
        os.write(master, b"\x04")  # end of input, at the start of a line
        finish(tool, console([(".", "."), (".", "again.asm")], next_value=3), "terminal")
    finally:
        if tool.poll() is None:
            tool.kill()
        os.close(master)
    with open(os.path.join(folder, "again.asm"), "rb") as f:
        if f.read() != b"":
            sys.exit("terminal: the second . read more than the end")


def jobfile_on_a_terminal(command, folder):
    """The jobfile is read whole before the run acts on it: everything
    typed up to Ctrl-D."""
    with open(os.path.join(folder, "typed.src"), "wb") as f:
        f.write(LINES[0][0])
    master, slave = pty.openpty()
    tool = subprocess.Popen(command + ["@/dev/stdin"], cwd=folder, stdin=slave,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    os.close(slave)
    try:
        os.write(master, b"s=5\n")
        os.write(master, b"typed.src,typed.asm\n\x04")
        finish(tool, console([("typed.src", "typed.asm")], next_value=6), "terminal jobfile")
    finally:
        if tool.poll() is None:
            tool.kill()
        os.close(master)
    with open(os.path.join(folder, "typed.asm"), "rb") as f:
        if f.read() != b"?05:\tnop\n":
            sys.exit("terminal jobfile: typed.asm is not the translation")


def through_pipes(command, folder, fifo):
    """Standard input a pipe, or a named FIFO as the source when fifo; the
    translation on a terminal."""
    master, slave = pty.openpty()
    if fifo:
        path = os.path.join(folder, "lines.fifo")
        os.mkfifo(path)
        tool = subprocess.Popen(command + ["lines.fifo,."], cwd=folder, stdout=slave,
                                stderr=subprocess.PIPE)
        writer = os.open(path, os.O_WRONLY)  # waits until the tool opens it
        name = "lines.fifo"
    else:
        tool = subprocess.Popen(command + ["."], cwd=folder, stdin=subprocess.PIPE,
                                stdout=slave, stderr=subprocess.PIPE)
        writer = os.dup(tool.stdin.fileno())
        tool.stdin.close()
        tool.stdin = None
        name = "."
    os.close(slave)
    try:
        type_lines(writer, master, b"\r\n")
        os.close(writer)
        finish(tool, console([(name, ".")], next_value=3), name)
    finally:
        if tool.poll() is None:
            tool.kill()
        os.close(master)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tagwrt", required=True)
    parser.add_argument("--wrap", default="")
    options = parser.parse_args()
    command = shlex.split(options.wrap) + [os.path.abspath(options.tagwrt)]
    with tempfile.TemporaryDirectory(prefix="tagwrt-terminal-") as folder:
        on_a_terminal(command, folder)
        through_pipes(command, folder, fifo=False)
        through_pipes(command, folder, fifo=True)
        jobfile_on_a_terminal(command, folder)
    print("ok: each line translated as it was written, on a terminal, a pipe and a FIFO;"
          " a terminal as a jobfile")


if __name__ == "__main__":
    main()
