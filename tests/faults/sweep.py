#!/usr/bin/env python3
"""Makes the k-th system call of one kind on one file fail, for every k,
and checks that the tool answers each fault in its own words and status.

usage: sweep.py --tagwrt PATH [-k SCENARIO]

strace injects the fault (`-e inject=KIND:error=ERRNO:when=K`, restricted
with -P to the one file), so it hits the C library's own stdio paths and
the writer thread alike: a failed fopen is an openat, fflush and fclose
are a write and a close, getc and fread are a read. strace counts the
calls of each thread on its own; what was injected is read back from its
log, and a run in which nothing was injected must equal the clean run.

For each scenario the clean run is taken first, then for each file it
touches, each kind of call on that file, each k up to the number of such
calls in the clean run and each errno, one run with the fault. What must
come out:
- a failed write or close of a destination: "Output file write error!
  Aborting...", status 1, every earlier file complete, the faulty one a
  prefix of its translation, no later one written;
- a failed read of a source: the diagnostic "name(line): Read error" for
  the line the failed read was to go on with (the bytes the reads before
  it gave end in that line), the file counted with 1 error, status 1, its
  destination a prefix of the translation, every other file as in the
  clean run;
- a failed open of a source or a destination, or a destination that
  cannot be emptied: its progress-line text, the file skipped, status 1,
  every other file as in the clean run;
- a failed open or read of a jobfile: its fatal message, status 1, every
  file before it complete; but each regular jobfile is read twice, first
  by the look-ahead for the files the command line names, which stays
  silent: a fault in its half of the calls changes nothing;
- a failed write of standard error or a failed close of what was only
  read: nothing but that text is lost.
Each run must end within a time bound and without a sanitizer report.
The scenarios number every file from its own s=, so a skipped file does
not change the labels of the next.
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from typing import Dict, List, Optional

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from case import WRITE_ERROR  # noqa: E402

ERRNOS = ("ENOSPC", "EIO", "EPIPE", "EFBIG")
TIMEOUT = 30
REPORT = re.compile(rb"\nNext substitution value: \d+\n")
PROGRESS = re.compile(rb"    (.*?) -> (.*?)    (No errors\n)")
STRACE_NOTE = re.compile(rb"\A(strace: Requested path .* resolved into .*\n)*")


def source(lines, first=b""):
    """A source without errors: definitions, references both ways, escapes
    and comments."""
    piece = b"^1:\tdec ecx\n\tjnz <1\t; back\n\tjmp >2\n\tdb '\\;'\n^2:\tret\n"
    return first + piece * lines


@dataclass
class Scenario:
    name: str
    args: List[str]
    files: Dict[str, bytes]
    stdin: Optional[str] = None   # a file of the folder as standard input
    jobfiles: List[str] = field(default_factory=list)


SMALL = source(20)
# About 1.7 MiB: the writer thread hands on several runs.
LARGE = source(5000) + b"\tmov eax, [ebx+4]\t; no marker here\n" * 45000
# Comments that go on over several reads, and code lines between them.
LONG_COMMENTS = (source(3) + b"\tnop\t; " + b"c" * 300000 + b"\n" + source(3)
                 + b"; " + b"d" * 200000 + b"\n" + source(3))

SCENARIOS = [
    Scenario("a small file", ["a.src"], {"a.src": SMALL}),
    Scenario("a large file", ["big.src"], {"big.src": LARGE}),
    Scenario("long comment lines", ["long.src"], {"long.src": LONG_COMMENTS}),
    Scenario("standard output", ["a.src,."], {"a.src": SMALL}),
    Scenario("an older translation replaced", ["a.src", "s=100", "b.src,b.out"],
             {"a.src": SMALL, "a.asm": b"old\n" * 1000, "b.src": SMALL, "b.out": b"x"}),
    Scenario("standard input and output", ["."], {"in.src": SMALL}, stdin="in.src"),
    Scenario("several files and a jobfile", ["@jobs", "s=300", "c.src"],
             {"jobs": b"a.src s=100\nbig.src,big.out s=200 b.src\n",
              "a.src": SMALL, "big.src": LARGE, "b.src": SMALL, "c.src": SMALL},
             jobfiles=["jobs"]),
]


@dataclass
class Run:
    status: int
    stdout: bytes
    stderr: bytes
    files: Dict[str, bytes]
    injected: List[str]  # the log lines of the calls that were made to fail
    traced: List[str]    # every log line


def read_folder(folder):
    files = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and name not in ("stdout", "stderr", "trace"):
            with open(path, "rb") as f:
                files[name] = f.read()
    return files


def run(tagwrt, scenario, paths=(), kind=None, k=0, errno="EIO"):
    """One run in a fresh folder, traced by strace when paths are given
    (absolute and as the tool names them), with the fault when k > 0."""
    with tempfile.TemporaryDirectory(prefix="tagwrt-sweep-") as folder:
        for name, content in scenario.files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content)
        command = [tagwrt] + scenario.args
        trace = os.path.join(folder, "trace")
        if paths:
            strace = ["strace", "-f", "-qq", "-y", "-o", trace, "-e", "trace=" + kind]
            for path in paths:
                strace += ["-P", os.path.join(folder, path), "-P", path]
            if k:
                strace += ["-e", "inject=%s:error=%s:when=%d" % (kind, errno, k)]
            command = strace + ["--"] + command
        stdin = open(os.path.join(folder, scenario.stdin), "rb") if scenario.stdin \
            else subprocess.DEVNULL
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")  # LSan stops under ptrace
        with open(os.path.join(folder, "stdout"), "wb") as out, \
                open(os.path.join(folder, "stderr"), "wb") as err:
            try:
                status = subprocess.run(command, cwd=folder, stdin=stdin, stdout=out,
                                        stderr=err, env=env, timeout=TIMEOUT).returncode
            except subprocess.TimeoutExpired:
                status = "timed out after %d s" % TIMEOUT
            finally:
                if stdin is not subprocess.DEVNULL:
                    stdin.close()
        with open(os.path.join(folder, "stdout"), "rb") as f:
            stdout = f.read()
        with open(os.path.join(folder, "stderr"), "rb") as f:
            # strace tells, before the tool starts, how it resolved each path.
            stderr = STRACE_NOTE.sub(b"", f.read())
        lines = []
        if paths:
            with open(trace, "r", errors="replace") as f:
                lines = f.read().splitlines()
        files = read_folder(folder)
    return Run(status, stdout, stderr, files,
               [l for l in lines if "(INJECTED)" in l], lines), len(lines)


@dataclass
class FileSpec:
    source: str       # as in the progress line: "." for standard input
    destination: str  # as in the progress line: "." for standard output
    begins: int       # where its progress line starts in the clean stderr
    ends: int         # where its result ends


def file_specs(clean):
    return [FileSpec(m.group(1).decode("latin-1"), m.group(2).decode("latin-1"),
                     m.start(), m.end())
            for m in PROGRESS.finditer(clean.stderr)]


@dataclass
class Target:
    role: str         # source, destination, jobfile, stderr
    path: str         # the file in the folder the calls are made on
    spec: int = -1    # the file specification it belongs to
    kinds: tuple = ()


def targets(scenario, specs):
    found = [Target("jobfile", name, kinds=("openat", "read", "close"))
             for name in scenario.jobfiles]
    for i, spec in enumerate(specs):
        if spec.source == ".":
            found.append(Target("source", scenario.stdin, i, ("read",)))
        else:
            found.append(Target("source", spec.source, i, ("openat", "read", "close")))
        if spec.destination == ".":
            found.append(Target("destination", "stdout", i, ("write",)))
        else:
            # Only a file that holds something is emptied.
            emptied = ("ftruncate",) if scenario.files.get(spec.destination) else ()
            found.append(Target("destination", spec.destination, i,
                                ("openat",) + emptied + ("write", "close")))
    found.append(Target("stderr", "stderr", kinds=("write",)))
    return found


def destination_content(run_, spec):
    return run_.stdout if spec.destination == "." else run_.files.get(spec.destination)


def check_files(clean, got, specs, same, prefix=(), absent=(), before=None):
    """Destinations of the specs in same as in the clean run, those in
    prefix a beginning of it, those in absent not there, or as they were
    before the run."""
    problems = []
    for i in same:
        if destination_content(got, specs[i]) != destination_content(clean, specs[i]):
            problems.append("%s differs from the clean run" % specs[i].destination)
    for i in prefix:
        content = destination_content(got, specs[i])
        if content is None or not destination_content(clean, specs[i]).startswith(content):
            problems.append("%s is not a prefix of its translation" % specs[i].destination)
    for i in absent:
        name = specs[i].destination
        if name != "." and got.files.get(name) != (before or {}).get(name):
            problems.append("%s was written" % name)
    return problems


def expect_same(clean, got, specs, compare_stderr=True):
    problems = check_files(clean, got, specs, range(len(specs)))
    if got.status != clean.status:
        problems.append("status %s, wanted %s" % (got.status, clean.status))
    if compare_stderr and got.stderr != clean.stderr:
        problems.append("stderr differs")
    return problems


def expect_fatal(clean, got, specs, message, done, with_progress, before):
    """A fatal message after the first done files; with_progress: after the
    progress line of file done too."""
    want = clean.stderr[:specs[done].begins if done < len(specs) else
                        REPORT.search(clean.stderr).start()]
    if with_progress:
        want += PROGRESS.match(clean.stderr, specs[done].begins).group(0)[:-len(b"No errors\n")]
    problems = [] if got.stderr == want + message else ["stderr %r" % got.stderr[-300:]]
    if got.status != 1:
        problems.append("status %s, wanted 1" % got.status)
    later = range(done + (1 if with_progress else 0), len(specs))
    problems += check_files(clean, got, specs, range(done),
                            prefix=[done] if with_progress else (), absent=later,
                            before=before)
    return problems


def jobfile_fatal(clean, got, specs, message, before):
    """A jobfile fault may come before any of its words or at its end: the
    files done are the ones whose results stand before the message."""
    done = sum(1 for s in specs if s.ends <= len(got.stderr) - len(message)
               and got.stderr[s.begins:s.ends] == clean.stderr[s.begins:s.ends])
    return expect_fatal(clean, got, specs, message, done, False, before)


def expect_skipped(clean, got, specs, i, text, before):
    spec = specs[i]
    head = PROGRESS.match(clean.stderr, spec.begins).group(0)[:-len(b"No errors\n")]
    want = clean.stderr[:spec.begins] + head + text + clean.stderr[spec.ends:]
    problems = []
    if REPORT.sub(b"", got.stderr) != REPORT.sub(b"", want) or not REPORT.search(got.stderr):
        problems.append("stderr %r" % got.stderr[-300:])
    if got.status != 1:
        problems.append("status %s, wanted 1" % got.status)
    others = [j for j in range(len(specs)) if j != i]
    return problems + check_files(clean, got, specs, others, absent=[i], before=before)


READ_RESULT = re.compile(r"\bread\(.*\) = (\d+)$")


def line_of_failed_read(got, content):
    """The line that the bytes read before the failed read end in, as the
    trace of the reads tells: the one the reading was in."""
    done = 0
    for line in got.traced:
        if "(INJECTED)" in line:
            break
        match = READ_RESULT.search(line)
        if match:
            done += int(match.group(1))
    return 1 + content[:done].count(b"\n")


def expect_read_error(clean, got, specs, i, content):
    """The reading stops at the error, so the forward references still open
    there are reported after it, as at the end of any file."""
    spec = specs[i]
    name = re.escape(spec.source.encode())
    diagnostic = re.compile(rb"\n%s\((\d+)\): Read error\n"
                            rb"((?:%s\(\d+\): Reference to undefined label\n)*)\Z"
                            % (name, name))
    match = diagnostic.search(got.stdout)
    problems = []
    if not match:
        problems.append("stdout %r" % got.stdout[-300:])
    count = 1 + (match.group(2).count(b"\n") if match else 0)
    line = line_of_failed_read(got, content)
    if match and int(match.group(1)) != line:
        problems.append("read error reported at line %s, wanted %d" % (
            match.group(1).decode(), line))
    head = PROGRESS.match(clean.stderr, spec.begins).group(0)[:-len(b"No errors\n")]
    result = b"%d error%s\n" % (count, b" " if count == 1 else b"s")
    want = clean.stderr[:spec.begins] + head + result + clean.stderr[spec.ends:]
    if REPORT.sub(b"", got.stderr) != REPORT.sub(b"", want):
        problems.append("stderr %r" % got.stderr[-300:])
    if got.status != 1:
        problems.append("status %s, wanted 1" % got.status)
    translation = got.stdout[:match.start()] if match else b""
    if spec.destination == "." and not clean.stdout.startswith(translation):
        problems.append("standard output is not a prefix of the translation")
    elif spec.destination != "." and translation:
        problems.append("standard output holds more than the diagnostic")
    others = [j for j in range(len(specs)) if j != i]
    if spec.destination == ".":
        return problems + check_files(clean, got, specs, others)
    return problems + check_files(clean, got, specs, others, prefix=[i])


def judge(clean, got, specs, target, kind, looking_ahead, files):
    if isinstance(got.status, str):
        return [got.status]
    if b"Sanitizer" in got.stderr or b"runtime error:" in got.stderr:
        return ["sanitizer report: %r" % got.stderr[-500:]]
    if not got.injected or looking_ahead:
        return expect_same(clean, got, specs)
    role = target.role
    if role == "stderr" or (kind == "close" and role in ("source", "jobfile")):
        return expect_same(clean, got, specs, compare_stderr=role != "stderr")
    if role == "destination" and kind in ("write", "close"):
        return expect_fatal(clean, got, specs, WRITE_ERROR, target.spec, True, files)
    if role == "destination":
        return expect_skipped(clean, got, specs, target.spec, b"Can't open output\n", files)
    if role == "source" and kind == "openat":
        return expect_skipped(clean, got, specs, target.spec, b"Can't open source\n", files)
    if role == "source":
        return expect_read_error(clean, got, specs, target.spec, files[target.path])
    argument = ("\n%s jobfile: @%s\n" % (
        "Can't open" if kind == "openat" else "Error reading", target.path)).encode()
    return jobfile_fatal(clean, got, specs, argument, files)


def sweep(tagwrt, scenario, injected):
    clean, _ = run(tagwrt, scenario)
    if clean.status != 0:
        return ["the clean run failed: %r" % clean.stderr]
    specs = file_specs(clean)
    problems = []
    for target in targets(scenario, specs):
        for kind in target.kinds:
            traced, calls = run(tagwrt, scenario, [target.path], kind)
            if expect_same(clean, traced, specs):
                problems.append("%s: traced run differs" % target.path)
                continue
            if calls == 0:
                problems.append("%s: no %s call to fail" % (target.path, kind))
            # The first half of a jobfile's calls are the look-ahead's.
            look_ahead = calls // 2 if target.role == "jobfile" else 0
            for k in range(1, calls + 1):
                for errno in ERRNOS:
                    got, _ = run(tagwrt, scenario, [target.path], kind, k, errno)
                    if got.injected:
                        injected[kind] += 1
                    for problem in judge(clean, got, specs, target, kind,
                                         k <= look_ahead, scenario.files):
                        problems.append("%s %s #%d of %s %s: %s" % (
                            target.role, target.path, k, kind, errno, problem))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tagwrt", required=True)
    parser.add_argument("-k", default="", help="run only scenarios whose name holds this")
    options = parser.parse_args()
    if shutil.which("strace") is None:
        print("strace is missing (Debian package strace): the sweep cannot run")
        return 1
    tagwrt = os.path.abspath(options.tagwrt)
    injected = collections.Counter()
    passed = failed = 0
    for scenario in SCENARIOS:
        if options.k not in scenario.name:
            continue
        problems = sweep(tagwrt, scenario, injected)
        if problems:
            failed += 1
            print("FAIL %s\n  %s" % (scenario.name, "\n  ".join(problems[:20])))
        else:
            passed += 1
    print("faults injected: " + ", ".join("%s %d" % kv for kv in sorted(injected.items())))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
