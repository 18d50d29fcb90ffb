#!/usr/bin/env python3
"""Runs the built tagwrt over a table of cases and compares, byte for byte,
standard output, standard error, the exit status and the files of the
case's folder afterwards.

usage: run.py CASES.py --tagwrt PATH [--wrap "COMMAND ..."] [-k PATTERN]
              [--platform linux|windows] [--sanitized] [--one-cpu]

A cases module defines CASES, a list of Case rows (see case.py), or a
function cases(command) that makes them.

The expected bytes are written once, as on Linux. For Windows the runner
turns them into what Windows text mode writes: every newline the tool
writes (one that no carriage return comes right before) becomes CR LF.
"""
import argparse
import difflib
import importlib.util
import os
import re
import resource
import shlex
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from case import ANY_CONTENT  # noqa: E402


def load_cases(path, command):
    """A table's CASES, or what its cases(command) makes: cases that must
    first measure the tool (memory limits) get the command that runs it."""
    spec = importlib.util.spec_from_file_location("cases", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.cases(command) if hasattr(module, "cases") else module.CASES


def write_files(folder, files):
    for name, content in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)


def read_tree(folder):
    tree = {}
    for root, dirs, names in os.walk(folder):
        for name in names + [d for d in dirs if os.path.islink(os.path.join(root, d))]:
            path = os.path.join(root, name)
            rel = os.path.relpath(path, folder)
            if os.path.islink(path) or not os.path.isfile(path):
                tree[rel] = "<link or special>"
            else:
                with open(path, "rb") as f:
                    tree[rel] = f.read()
    return tree


def show(data, limit=4000):
    if isinstance(data, str):
        return data
    text = data.decode("latin-1")
    if len(text) > limit:
        text = text[:limit] + "... (%d bytes in all)" % len(data)
    return text


def describe_difference(what, want, got):
    if len(want) > 100000 or len(got) > 100000:
        where = next((i for i, (a, b) in enumerate(zip(want, got)) if a != b),
                     min(len(want), len(got)))
        return "%s differs: %d bytes wanted, %d got, first difference at %d\n" % (
            what, len(want), len(got), where)
    lines = difflib.unified_diff(
        [repr(l)[1:] + "\n" for l in want.splitlines(True)],
        [repr(l)[1:] + "\n" for l in got.splitlines(True)],
        "wanted " + what, "got " + what)
    return "".join(lines) or "%s differs\n" % what


def as_written_on(platform, data):
    """The expected bytes of what the tool writes, for the platform."""
    if platform != "windows" or not isinstance(data, bytes):
        return data
    return re.sub(b"(?<!\r)\n", b"\r\n", data)


class SlowReader:
    """Reads a pipe a little at a time, with pauses, so that its writer
    finds it full now and then."""

    def __init__(self, descriptor):
        self.descriptor = descriptor
        self.data = []
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        while True:
            piece = os.read(self.descriptor, 512)
            if not piece:
                break
            self.data.append(piece)
            time.sleep(0.0005)
        os.close(self.descriptor)

    def finish(self):
        self.thread.join(60)
        return b"".join(self.data)


NOBODY = 65534


def drops_root(case):
    """True when the case must not run as root: permissions bind root only
    where it gives up its rights."""
    return case.unprivileged and os.geteuid() == 0


def limit_resources(case):
    def apply():
        for descriptor in case.closed:
            os.close(descriptor)
        if drops_root(case):
            os.setgid(NOBODY)
            os.setgroups([])
            os.setuid(NOBODY)
        if case.address_space_limit:
            resource.setrlimit(resource.RLIMIT_AS,
                               (case.address_space_limit, case.address_space_limit))
        if case.open_files_limit:
            resource.setrlimit(resource.RLIMIT_NOFILE,
                               (case.open_files_limit, case.open_files_limit))
        if case.file_size_limit:
            # The tool itself must keep SIGXFSZ from ending it.
            resource.setrlimit(resource.RLIMIT_FSIZE,
                               (case.file_size_limit, case.file_size_limit))
    return apply


def run_case(case, command, platform):
    if drops_root(case):
        # The build may lie in a folder only its owner can enter: nobody
        # runs a copy of the tool from a folder anyone can.
        with tempfile.TemporaryDirectory(prefix="tagwrt-e2e-tool-") as tools:
            os.chmod(tools, 0o755)
            copy = os.path.join(tools, os.path.basename(command[-1]))
            shutil.copy2(command[-1], copy)
            return run_case_in_folder(case, command[:-1] + [copy], platform)
    return run_case_in_folder(case, command, platform)


def run_case_in_folder(case, command, platform):
    problems = []
    with tempfile.TemporaryDirectory(prefix="tagwrt-e2e-") as folder:
        write_files(folder, case.files)
        if case.setup:
            case.setup(folder)
        if drops_root(case):
            os.chmod(folder, 0o777)
        before = read_tree(folder)
        stdout_file = None
        streams = {"input": case.stdin} if case.stdin is not None else {
            "stdin": subprocess.DEVNULL}
        stdin_descriptor = None
        if case.stdin_from:
            # A descriptor, not a Python file: a directory may be one too.
            stdin_descriptor = os.open(os.path.join(folder, case.stdin_from), os.O_RDONLY)
            streams = {"stdin": stdin_descriptor}
        pipes = {}
        for number, data in case.pipes.items():
            # Small enough for the pipe to hold it all: written before the start.
            reader, writer = os.pipe()
            os.write(writer, data)
            os.close(writer)
            pipes[number] = os.dup2(reader, number)
            os.close(reader)
        stdout = subprocess.PIPE
        slow_reader = None
        if case.stdout_slow_nonblocking:
            reader, writer = os.pipe()
            os.set_blocking(writer, False)
            stdout_file = os.fdopen(writer, "wb")
            stdout = stdout_file
            slow_reader = SlowReader(reader)
        elif case.stdout_closed:
            # A pipe whose reader has gone: every write to it fails.
            reader, writer = os.pipe()
            os.close(reader)
            stdout_file = os.fdopen(writer, "wb")
            stdout = stdout_file
        elif case.stdout_to:
            stdout_file = open(os.path.join(folder, case.stdout_to),
                               "ab" if case.stdout_append else "wb")
            stdout = stdout_file
        try:
            result = subprocess.run(
                command + case.args, cwd=folder, stdout=stdout,
                stderr=subprocess.PIPE, **streams, env={**os.environ, **case.env},
                pass_fds=list(pipes), preexec_fn=limit_resources(case),
                timeout=case.timeout)
        except subprocess.TimeoutExpired:
            return ["timed out after %d s\n" % case.timeout]
        finally:
            if slow_reader:
                stdout_file.close()
                stdout_file = None
                result_stdout = slow_reader.finish()
            if stdin_descriptor is not None:
                os.close(stdin_descriptor)
            for reader in pipes.values():
                os.close(reader)
            if stdout_file:
                stdout_file.close()
        want_stdout = as_written_on(platform, case.stdout)
        want_stderr = as_written_on(platform, case.stderr)
        got_stdout = result_stdout if slow_reader else result.stdout
        if want_stdout is not None and (stdout is subprocess.PIPE or slow_reader) and \
                got_stdout != want_stdout:
            problems.append(describe_difference("stdout", want_stdout, got_stdout))
        if want_stderr is not None and result.stderr != want_stderr:
            problems.append(describe_difference("stderr", want_stderr, result.stderr))
        if result.returncode != case.status:
            problems.append("exit status %d, wanted %d\n" % (result.returncode, case.status))
        want_tree = dict(before)
        for name, content in case.want_files.items():
            if content is None:
                want_tree.pop(name, None)
            else:
                want_tree[name] = as_written_on(platform, content)
        got_tree = read_tree(folder)
        for name in sorted(set(want_tree) | set(got_tree)):
            if name not in got_tree:
                problems.append("file %s missing\n" % name)
            elif name not in want_tree:
                problems.append("unexpected file %s: %s\n" % (name, show(got_tree[name], 200)))
            elif want_tree[name] is ANY_CONTENT:
                continue
            elif want_tree[name] != got_tree[name]:
                problems.append(describe_difference("file " + name, want_tree[name], got_tree[name]))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cases")
    parser.add_argument("--tagwrt", required=True)
    parser.add_argument("--wrap", default="", help="command that runs the binary")
    parser.add_argument("-k", default="", help="run only cases whose name holds this")
    parser.add_argument("--platform", default="linux", choices=["linux", "windows"])
    parser.add_argument("--sanitized", action="store_true",
                        help="the tool is built with sanitizers: no memory limits")
    parser.add_argument("--one-cpu", action="store_true",
                        help="hold the tool to one processor, as on a machine with one")
    options = parser.parse_args()
    if options.one_cpu:
        # The tool inherits it, and then starts no writer thread: the
        # translation writes every file at once.
        os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})
    command = shlex.split(options.wrap) + [os.path.abspath(options.tagwrt)]
    # Sanitizers and emulators reserve far more address space than the tool.
    limits_work = not options.sanitized and not options.wrap
    passed = failed = skipped = 0
    for case in load_cases(options.cases, command if limits_work else None):
        if options.k not in case.name:
            continue
        # A wrapper (Valgrind, an emulator) would meet the closed
        # descriptors first, not the tool.
        if (case.address_space_limit and not limits_work) or \
                (case.closed and options.wrap) or \
                options.platform not in case.platforms:
            skipped += 1
            continue
        problems = run_case(case, command, options.platform)
        if problems:
            failed += 1
            print("FAIL %s\n  args: %s\n%s" % (case.name, case.args, "".join(problems)))
        else:
            passed += 1
    print("%d passed, %d failed, %d skipped" % (passed, failed, skipped))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
