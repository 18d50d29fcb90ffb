#!/usr/bin/env python3
"""Holds the block ways a build finds, takes and tests to what the
processor is known to have, from outside the code under test: the
kernel's list of processor flags, or, for an emulated processor, the list
its build states. What each way needs comes from the table of ways
itself, through the probe, in the kernel's names of the flags.

usage: check.py --probe PATH [--unit-tests PATH] [--wrap "COMMAND ..."]
                [--expected "words neon"]

- The ways the probe finds runnable are exactly those whose flags the
  processor has, in the order of the table.
- TAGWRT_BLOCK_WAY set to each of them makes it the way in use; unset,
  or naming no way the processor runs, the best is.
- Every suite of the unit tests that runs once a way runs for each of
  them, and for no other.
"""
import argparse
import os
import re
import shlex
import subprocess
import sys


def processor_flags():
    with open("/proc/cpuinfo") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key.strip() in ("flags", "Features"):
                return set(value.split())
    return set()


def probe(command, asked=None):
    env = dict(os.environ)
    env.pop("TAGWRT_BLOCK_WAY", None)
    if asked is not None:
        env["TAGWRT_BLOCK_WAY"] = asked
    out = subprocess.run(command, capture_output=True, text=True, env=env,
                         check=True).stdout
    needs = {name: flags.split() for name, flags in
             re.findall(r"^way (\w+) needs(.*)$", out, re.M)}
    runnable = re.search(r"^runnable:(.*)$", out, re.M).group(1).split()
    in_use = re.search(r"^in use: (\w+)$", out, re.M).group(1)
    return needs, runnable, in_use


def tested_ways(command):
    """The ways each per-way suite of the unit tests runs for."""
    listing = subprocess.run(command + ["--gtest_list_tests"], capture_output=True,
                             text=True, check=True).stdout
    suites = {}
    suite = None
    for line in listing.splitlines():
        if not line.startswith(" "):
            suite = line.strip()
            continue
        name = line.split("#")[0].strip()
        if suite.startswith("Ways/") and "/" in name:
            suites.setdefault((suite, name.split("/")[0]), []).append(name.split("/")[1])
    return suites


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--unit-tests")
    parser.add_argument("--wrap", default="")
    parser.add_argument("--expected", default="",
                        help="the ways of an emulated processor, as its build states them")
    options = parser.parse_args()
    wrap = shlex.split(options.wrap)
    needs, runnable, in_use = probe(wrap + [os.path.abspath(options.probe)])
    ways = list(needs)
    problems = [] if ways else ["the probe names no way"]
    problems += [way + ": needs a feature of no known flag" for way in ways if "?" in needs[way]]
    if options.expected:
        expected = options.expected.split()
    else:
        flags = processor_flags()
        expected = [way for way in ways if set(needs[way]) <= flags]
    if runnable != expected:
        problems.append("runnable %s, but the processor has %s" % (runnable, expected))
    best = expected[-1]
    if in_use != best:
        problems.append("%s in use without TAGWRT_BLOCK_WAY, not the best, %s" % (in_use, best))
    for asked, want in [(way, way) for way in expected] + [("none", best), ("", best)] + \
            [(way, best) for way in ways if way not in expected]:
        _, _, got = probe(wrap + [os.path.abspath(options.probe)], asked)
        if got != want:
            problems.append("TAGWRT_BLOCK_WAY=%s: %s in use, not %s" % (asked, got, want))
    if options.unit_tests:
        suites = tested_ways(wrap + [os.path.abspath(options.unit_tests)])
        if not suites:
            problems.append("no unit test runs once a way")
        for (suite, test), tested in sorted(suites.items()):
            if tested != expected:
                problems.append("%s.%s runs for %s, not %s" % (suite, test, tested, expected))
    for problem in problems:
        print("FAIL " + problem)
    print("ways of this processor: %s; %d problems" % (" ".join(expected), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
