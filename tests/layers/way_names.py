#!/usr/bin/env python3
"""Checks that the places a new block way must be named in name every way
of the table in translate/fast/block_way.h, so that none goes stale
without a sound: its file and its line in CMakeLists.txt, the manual
page's ENVIRONMENT, HACKING.md's list of TAGWRT_BLOCK_WAY values, and,
for every vector record (vectors_*.h), the list in masks_vectors.h.

usage: way_names.py SOURCE_DIR
"""
import os
import re
import sys


def read(top, path):
    with open(os.path.join(top, path)) as f:
        return f.read()


def main():
    top = sys.argv[1]
    names = re.findall(r'\{BlockWay::\w+, "(\w+)"', read(top, "translate/fast/block_way.h"))
    problems = [] if names else ["no way found in the table"]
    cmake = read(top, "CMakeLists.txt")
    manual = read(top, "doc/tagwrt.1.in")
    environment = manual[manual.index(".SH ENVIRONMENT"):manual.index(".SH EXAMPLES")]
    hacking = read(top, "HACKING.md")
    listed = re.search(r"`TAGWRT_BLOCK_WAY`\s*\(([^)]*)\)", hacking)
    for name in names:
        source = "translate/fast/way_%s.cc" % name
        if not os.path.exists(os.path.join(top, source)):
            problems.append("%s: no %s" % (name, source))
        if source not in cmake:
            problems.append("%s: %s is not built (CMakeLists.txt)" % (name, source))
        if not re.search(r"^\.BR? %s\b" % name, environment, re.M):
            problems.append("%s: not in the manual page's ENVIRONMENT" % name)
        if not listed or "`%s`" % name not in listed.group(1):
            problems.append("%s: not in HACKING.md's TAGWRT_BLOCK_WAY list" % name)
    masks = read(top, "translate/fast/masks_vectors.h")
    for record in sorted(os.listdir(os.path.join(top, "translate/fast"))):
        if record.startswith("vectors_") and record not in masks:
            problems.append("%s: not named in masks_vectors.h" % record)
    for problem in problems:
        print(problem)
    print("%d ways, %d problems" % (len(names), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
