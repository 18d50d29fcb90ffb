#!/usr/bin/env python3
"""Makes the k-th stat, fstat, open or read of a run fail, for every k, on
command lines that the write guard refuses, and checks that the guard
never fails open: every file the run names keeps its bytes, and the
status is 1.

usage: guard_faults.py --tagwrt PATH

strace injects the fault (`-e inject=CALLS:error=ERRNO:when=K`) into each
such call that the tool makes, whatever file it is about: the
look-ahead's stat of a named source or jobfile, its open and reads of a
jobfile, the fstat of an opened source, jobfile or destination, and the
run's own opens and reads. Only calls on the files of the case's folder
are traced (strace -P), so the program loader's are left alone.
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

HAND = b"^1: nop\n\tjmp <1\n"
ERRNOS = ("EIO", "ENOMEM", "EACCES", "EMFILE")
TIMEOUT = 30
# Each kind of call is failed on its own: strace counts the calls of each
# system call apart.
KINDS = {"stat": "%stat,%lstat,%fstat", "open": "open,openat", "read": "read"}
CALLS = ",".join(KINDS.values())
STATS = ("stat", "lstat", "fstat", "newfstatat", "statx", "fstatat64")


def kind_of(call):
    if call in STATS:
        return "stat"
    return "open" if call in ("open", "openat") else "read"


def symlink(name, target):
    return lambda folder: os.symlink(target, os.path.join(folder, name))


def make_directory(name):
    return lambda folder: os.mkdir(os.path.join(folder, name))


def fifo_with(name, data, then=None):
    """A setup that makes the FIFO name, a writer that gives it data once,
    to the first reader that opens it, and then the setup then."""
    def setup(folder):
        path = os.path.join(folder, name)
        os.mkfifo(path)

        def write():
            try:
                with open(path, "wb") as fifo:
                    fifo.write(data)
            except OSError:
                pass  # the reader gave up
        threading.Thread(target=write, daemon=True).start()
        if then:
            then(folder)
    return setup


# More than one read of a pipe, the source's name in the last one.
LONG_PIPE = b"s=1 " * 1500 + b"b.src,b.asm\n"


# name, arguments, files, setup
CASES = [
    ("a source into itself", ["s1.src,s1.src"], {"s1.src": HAND}, None),
    ("a source into a link to it", ["s1.src,link.src"], {"s1.src": HAND},
     symlink("link.src", "s1.src")),
    ("a source into another path to it", ["s1.src,sub/../s1.src"], {"s1.src": HAND},
     make_directory("sub")),
    ("a link to a later source", ["a.src,out.asm", "b.src"],
     {"a.src": HAND, "b.src": HAND}, symlink("out.asm", "b.src")),
    ("a jobfile named later", ["a.src,b.job", "@b.job"],
     {"a.src": HAND, "b.src": HAND, "b.job": b"b.src\n"}, None),
    ("a link to a jobfile named later", ["a.src,out", "@b.job"],
     {"a.src": HAND, "b.src": HAND, "b.job": b"b.src\n"}, symlink("out", "b.job")),
    ("a link to a source a jobfile names", ["a.src,l0", "@j.job"],
     {"a.src": HAND, "b.src": HAND, "j.job": b"b.src,b.asm\n"}, symlink("l0", "b.src")),
    ("a link to a source a long pipe names", ["a.src,l0", "@jobs"],
     {"a.src": HAND, "b.src": HAND}, fifo_with("jobs", LONG_PIPE, symlink("l0", "b.src"))),
]


def run(tagwrt, case, kind=None, k=0, errno="EIO"):
    """The run in a fresh folder: its stderr, the number of calls of each
    kind it made, and the problems with what it left."""
    name, args, files, setup = case
    with tempfile.TemporaryDirectory(prefix="tagwrt-guard-") as folder:
        for file, content in files.items():
            with open(os.path.join(folder, file), "wb") as f:
                f.write(content)
        if setup:
            setup(folder)
        trace = os.path.join(tempfile.gettempdir(), "tagwrt-guard-trace-%d" % os.getpid())
        command = ["strace", "-f", "-qq", "-o", trace, "-e", "trace=" + CALLS]
        for entry in os.listdir(folder):
            command += ["-P", os.path.join(folder, entry), "-P", entry]
        if k:
            command += ["-e", "inject=%s:error=%s:when=%d" % (KINDS[kind], errno, k)]
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")  # LSan stops under ptrace
        try:
            result = subprocess.run(command + ["--", tagwrt] + args, cwd=folder,
                                    stdin=subprocess.DEVNULL, capture_output=True,
                                    env=env, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            return b"", 0, ["timed out after %d s" % TIMEOUT]
        calls = collections.Counter()
        with open(trace) as f:
            for line in f:
                made = re.match(r"(?:\d+ +)?(\w+)\(", line)
                if made:
                    calls[kind_of(made.group(1))] += 1
        os.remove(trace)
        # strace tells, before the tool starts, how it resolved each path.
        stderr = re.sub(rb"strace: Requested path .* resolved into .*\n", b"", result.stderr)
        problems = []
        for file, content in files.items():
            with open(os.path.join(folder, file), "rb") as f:
                if f.read() != content:
                    problems.append("%s changed" % file)
        if result.returncode != 1:
            problems.append("status %d, wanted 1" % result.returncode)
        if b"Sanitizer" in stderr or b"runtime error:" in stderr:
            problems.append("sanitizer report")
        return stderr, calls, problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tagwrt", required=True)
    options = parser.parse_args()
    if shutil.which("strace") is None:
        print("strace is missing (Debian package strace): the test cannot run")
        return 1
    tagwrt = os.path.abspath(options.tagwrt)
    passed = failed = injected = 0
    for case in CASES:
        _, calls, problems = run(tagwrt, case)
        if not calls:
            problems.append("no call to fail")
        for kind in KINDS:
            for k in range(1, calls[kind] + 1):
                for errno in ERRNOS:
                    stderr, _, found = run(tagwrt, case, kind, k, errno)
                    injected += 1
                    problems += ["%s #%d %s: %s (stderr %r)" % (kind, k, errno, p, stderr[-200:])
                                 for p in found]
        if problems:
            failed += 1
            print("FAIL %s\n  %s" % (case[0], "\n  ".join(problems[:10])))
        else:
            passed += 1
    print("faults injected: %d" % injected)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
