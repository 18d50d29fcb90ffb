#!/usr/bin/env python3
"""Checks that the tool's folders include each other in one direction only:
driver/ and lsp/ -> translate/ -> translate/fast/ and io/; io/ and
translate/fast/ include nothing of the tool's above them, nothing
includes lsp/ but lsp/ itself, and no file includes itself back
round a loop.

usage: check.py SOURCE_DIR
"""
import os
import re
import sys

# What each folder may include of the tool's own folders.
ALLOWED = {
    "driver": {"driver", "translate", "io"},
    "lsp": {"lsp", "translate", "io"},
    "translate": {"translate", "translate/fast", "io"},
    "translate/fast": {"translate/fast"},
    "io": {"io"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    return os.path.dirname(path)


def main():
    top = sys.argv[1]
    graph = {}
    problems = []
    for room in ALLOWED:
        for name in sorted(os.listdir(os.path.join(top, room))):
            if not name.endswith((".h", ".cc")) or name.endswith("_test.cc"):
                continue
            path = room + "/" + name
            with open(os.path.join(top, path)) as f:
                included = INCLUDE.findall(f.read())
            graph[path] = included
            for target in included:
                if folder_of(target) not in ALLOWED[room]:
                    problems.append("%s includes %s" % (path, target))

    # A loop: a header that reaches itself again through what it includes.
    def visit(path, trail):
        for target in graph.get(path, ()):
            if target in trail:
                problems.append("loop: " + " -> ".join(trail[trail.index(target):] + [target]))
            elif target.endswith(".h"):
                visit(target, trail + [target])

    for path in graph:
        visit(path, [path])
    for problem in sorted(set(problems)):
        print(problem)
    print("%d files, %d arrows against the layers" % (len(graph), len(set(problems))))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
