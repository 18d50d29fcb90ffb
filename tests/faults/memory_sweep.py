#!/usr/bin/env python3
"""Runs the tool under address-space limits from just below the least in
which it starts, up in small steps, and checks that memory running out
always ends the run in the tool's own words.

usage: memory_sweep.py --tagwrt PATH [--steps N] [--step KIB]

Scenarios: a single file, a jobfile of 2 000 files, a prefix of 4 MB
(from a jobfile: one argument may not be that long), and standard input.
And a writer thread that cannot be had: from the least limit in which a
large file is translated on one processor, where no writer starts, up to
past the writer's memory and its thread's stack, the same file on two
processors must still be translated whole, written at once.
Below some limit the program loader itself fails (status 127): the sweep
starts at the first limit at which the banner comes out. From there on,
every run must end with status 0 or 1, never by a signal, and a run that
does not reach its end-of-run report must end with one of the tool's own
fatal texts ("Out of memory!  Aborting..." and the like).
"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile

KIB = 1 << 10
MIB = 1 << 20
BANNER = b"\nTagwright, vers "
REPORT = b"\nNext substitution value: "
OWN_ENDS = (b"\nOut of memory!  Aborting...\n",
            b"\nNo room for new prefix!  Aborting...\n",
            b"\nNo room for jobfile buffer\n")
SOURCE = b"^1:\tjmp\t<1\n\tjmp\t>2\n^2:\tret\n"


def scenarios(folder):
    """name: (arguments, standard input)."""
    with open(os.path.join(folder, "one.src"), "wb") as f:
        f.write(SOURCE * 50)
    names = []
    for n in range(2000):
        names.append("f%04d.src" % n)
        with open(os.path.join(folder, names[-1]), "wb") as f:
            f.write(SOURCE)
    with open(os.path.join(folder, "files.job"), "w") as f:
        f.write("\n".join(name + ",/dev/null" for name in names) + "\n")
    with open(os.path.join(folder, "prefix.job"), "w") as f:
        f.write("p=" + "L" * (4 * MIB) + " one.src,/dev/null\n")
    return {
        "single file": (["one.src"], b""),
        "jobfile of 2000 files": (["@files.job"], b""),
        "4 MB prefix": (["@prefix.job"], b""),
        "standard input": ([".,/dev/null"], SOURCE * 50),
    }


def run(tagwrt, arguments, stdin, limit, folder):
    def apply():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    return subprocess.run([tagwrt] + arguments, cwd=folder, input=stdin,
                          capture_output=True, preexec_fn=apply, timeout=60)


def starts(tagwrt, folder, limit):
    return BANNER in run(tagwrt, ["one.src,/dev/null"], b"", limit, folder).stderr


def least_start(tagwrt, folder):
    """The least limit, to 16 KiB, at which the banner comes out."""
    low, high = 256 * KIB, 256 * MIB
    if not starts(tagwrt, folder, high):
        sys.exit("the tool does not start even in %d MiB" % (high // MIB))
    while high - low > 16 * KIB:
        middle = (low + high) // 2
        if starts(tagwrt, folder, middle):
            high = middle
        else:
            low = middle
    return high


def problem(result):
    """What is wrong with a run that printed its banner, or None."""
    if result.returncode < 0:
        return "ended by signal %d" % -result.returncode
    if result.returncode not in (0, 1):
        return "status %d" % result.returncode
    if REPORT not in result.stderr and not result.stderr.endswith(OWN_ENDS):
        return "ended without its report or a message of its own"
    return None


def writer_not_had(tagwrt, folder):
    """Problems of the runs on two processors in which no writer thread can
    be had: each must translate the file whole, as on one."""
    available = sorted(os.sched_getaffinity(0))
    if len(available) < 2:
        return ["a writer that cannot be had: the test needs two processors"]
    with open(os.path.join(folder, "large.src"), "wb") as f:
        f.write((SOURCE + b"\tmov\teax, ebx\t; plain\n" * 20) * 2000)
    subprocess.run([tagwrt, "large.src,whole.asm"], cwd=folder, capture_output=True,
                   check=True)

    def translated(limit, processors):
        def apply():
            os.sched_setaffinity(0, processors)
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        out = os.path.join(folder, "large.asm")
        if os.path.exists(out):
            os.remove(out)
        result = subprocess.run([tagwrt, "large.src"], cwd=folder, capture_output=True,
                                preexec_fn=apply, timeout=60)
        with open(os.path.join(folder, "whole.asm"), "rb") as f:
            complete = os.path.exists(out) and open(out, "rb").read() == f.read()
        return result.returncode == 0 and complete, result

    low, high = 256 * KIB, 256 * MIB
    if not translated(high, available[:1])[0]:
        return ["a writer that cannot be had: no translation in %d MiB" % (high // MIB)]
    while high - low > 16 * KIB:
        middle = (low + high) // 2
        if translated(middle, available[:1])[0]:
            high = middle
        else:
            low = middle
    problems = []
    for step in range(100):
        limit = high + step * 128 * KIB
        done, result = translated(limit, available[:2])
        if not done:
            problems.append("two processors, limit %d KiB (one processor needs %d): "
                            "status %d\n%s" % (limit // KIB, high // KIB, result.returncode,
                                               result.stderr[-200:].decode(errors="replace")))
    print("a writer that cannot be had: from %.2f MiB, %d problems" % (high / MIB, len(problems)))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tagwrt", required=True)
    parser.add_argument("--steps", type=int, default=200)
    parser.add_argument("--step", type=int, default=32, help="KiB from one limit to the next")
    options = parser.parse_args()
    tagwrt = os.path.abspath(options.tagwrt)
    failures = []
    with tempfile.TemporaryDirectory(prefix="tagwrt-memory-") as folder:
        first = least_start(tagwrt, folder) - 64 * KIB
        limits = [first + options.step * KIB * i for i in range(options.steps)]
        print("limits %.2f to %.2f MiB in steps of %d KiB"
              % (limits[0] / MIB, limits[-1] / MIB, options.step))
        for name, (arguments, stdin) in scenarios(folder).items():
            ends = {"report": 0, "own message": 0, "no start": 0}
            for limit in limits:
                result = run(tagwrt, arguments, stdin, limit, folder)
                if BANNER not in result.stderr:
                    ends["no start"] += 1
                    continue
                wrong = problem(result)
                if wrong:
                    failures.append("%s, limit %d KiB: %s\n%s" % (
                        name, limit // KIB, wrong, result.stderr[-300:].decode(errors="replace")))
                elif REPORT in result.stderr:
                    ends["report"] += 1
                else:
                    ends["own message"] += 1
            print("%s: %s" % (name, ", ".join("%s %d" % e for e in ends.items())))
        failures += writer_not_had(tagwrt, folder)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
