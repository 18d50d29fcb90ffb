#!/usr/bin/env python3
"""Translations that include one another, in every build route: a NASM
project whose main.src does %include "util.asm", and a GNU as one whose
main.src does .include "util.s", each built with CMake (tagwrt_translate
with PREFIX_PER_SOURCE, from the installed package), with Make and with
Meson. Each source is translated in a run of its own, so only a prefix of
its own keeps main's labels from util's. Every program must assemble and
count down from 3, twice: also when a first build crashed half way
through a translation (make, ninja and all killed at once), leaving what
the translation had written, and the build is run again.

usage: run.py --tagwrt PATH --build-dir DIR

A missing assembler or build tool fails the test.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
WANT = b"3\n2\n1\n0\n" * 2
TOOLS = {"nasm": "nasm", "as": "binutils", "ld": "binutils", "cc": "gcc",
         "make": "make", "meson": "meson", "ninja": "ninja-build"}


def run(command, cwd, env=None):
    result = subprocess.run(command, cwd=cwd, capture_output=True, env=env)
    if result.returncode != 0:
        sys.exit("failed: %s\n%s%s" % (" ".join(command), result.stdout.decode(errors="replace"),
                                      result.stderr.decode(errors="replace")))
    return result.stdout


def with_cmake(project, prefix, tagwrt_dir):
    build = os.path.join(project, "build")
    run(["cmake", "-S", project, "-B", build, "-DCMAKE_PREFIX_PATH=" + prefix], project)
    run(["cmake", "--build", build], project)
    return os.path.join(build, "count")


def with_make(project, prefix, tagwrt_dir):
    run(["make", "TAGWRT=" + os.path.join(tagwrt_dir, "tagwrt")], project)
    return os.path.join(project, "count")


def with_meson(project, prefix, tagwrt_dir):
    env = dict(os.environ, PATH=tagwrt_dir + os.pathsep + os.environ["PATH"])
    run(["meson", "setup", "build"], project, env)
    run(["meson", "compile", "-C", "build"], project, env)
    return os.path.join(project, "build", "count")


ROUTES = {"cmake": with_cmake, "make": with_make, "meson": with_meson}

# A tagwrt that writes a piece of its destination (after the comma of its
# last argument), then ends the whole build at once, its own process group
# and the session's, as a power cut would: nothing gets to clean up.
CRASHER = """#!/bin/sh
for last; do :; done
printf 'partial\\n' > "${last#*,}"
kill -9 -"$TAGWRT_CRASH_SESSION" 0 $$
"""


def after_a_crash(build, project, prefix, tagwrt_dir):
    """The build once with a tagwrt that crashes it half way, then again
    with the real one: the program, which the crash's piece of a
    translation must not have become part of."""
    tools = [os.path.join(tagwrt_dir, "tagwrt"), os.path.join(prefix, "bin", "tagwrt")]
    kept = project + ".tools"
    os.mkdir(kept)
    for n, tool in enumerate(tools):
        shutil.copy2(tool, os.path.join(kept, str(n)))
        os.remove(tool)
        with open(tool, "w") as f:
            f.write(CRASHER)
        os.chmod(tool, 0o755)
    try:
        subprocess.run([sys.executable, "-c", CRASH_BUILD, project, prefix, tagwrt_dir,
                        build.__name__], cwd=project, start_new_session=True,
                       capture_output=True, timeout=120)
    finally:
        for n, tool in enumerate(tools):
            os.replace(os.path.join(kept, str(n)), tool)
        os.rmdir(kept)
    return build(project, prefix, tagwrt_dir)


# Runs one route's build in the session of its own that the crash ends.
CRASH_BUILD = """
import os, sys
sys.path.insert(0, %r)
import run
os.environ["TAGWRT_CRASH_SESSION"] = str(os.getpid())
run.ROUTES[sys.argv[4][len("with_"):]](*sys.argv[1:4])
""" % HERE


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tagwrt", required=True)
    parser.add_argument("--build-dir", required=True)
    options = parser.parse_args()
    build_dir = os.path.abspath(options.build_dir)
    for tool, package in TOOLS.items():
        if shutil.which(tool) is None:
            sys.exit("%s is missing (Debian package %s)" % (tool, package))
    failures = []
    with tempfile.TemporaryDirectory(prefix="tagwrt-includes-") as folder:
        # meson finds the tool on PATH, by its name.
        tagwrt_dir = os.path.join(folder, "bin")
        os.mkdir(tagwrt_dir)
        os.symlink(os.path.abspath(options.tagwrt), os.path.join(tagwrt_dir, "tagwrt"))
        prefix = os.path.join(folder, "prefix")
        run(["cmake", "--install", build_dir, "--prefix", prefix], folder)
        for assembler in ("nasm", "gas"):
            for route, build in ROUTES.items():
                for crash in (False, True):
                    project = os.path.join(folder, "%s_%s%s" % (
                        assembler, route, "_crashed" if crash else ""))
                    shutil.copytree(os.path.join(HERE, assembler), project)
                    made = (after_a_crash if crash else
                            lambda *a: a[0](*a[1:]))(build, project, prefix, tagwrt_dir)
                    got = run([made], project)
                    if got != WANT:
                        failures.append("%s with %s%s printed %r" % (
                            assembler, route, " after a crash" if crash else "", got))
        run(["cmake", "--build", build_dir, "--target", "uninstall"], folder)
    for failure in failures:
        print("FAIL " + failure)
    print("%d passed, %d failed" % (4 * len(ROUTES) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
