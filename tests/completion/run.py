#!/usr/bin/env python3
"""Drives the bash completion of tagwrt: bash loads the script as it is
installed, tagwrt must then be completed by it, and each row types a word
in a folder of known files and compares the candidates offered.

usage: run.py SCRIPT
"""
import os
import subprocess
import sys
import tempfile

FILES = ["prog.src", "prog.asm", "lib.SRC", "notes.txt", "build.job"]
FOLDERS = ["sub"]

# the word being completed, the word before it, the candidates
ROWS = [
    ("prog.", "tagwrt", ["prog.src"]),          # not the generated prog.asm
    ("", "tagwrt", ["+x", "-x", "lib.SRC", "p=", "prog.src", "s=", "sub/"]),
    ("p", "tagwrt", ["p=", "prog.src"]),
    ("no", "tagwrt", ["notes.txt"]),            # no source: every file
    ("@b", "tagwrt", ["@build.job"]),
    ("@", "tagwrt", ["@build.job", "@lib.SRC", "@notes.txt", "@prog.asm",
                     "@prog.src", "@sub/"]),
    ("prog.src,prog.", "tagwrt", ["prog.src,prog.asm", "prog.src,prog.src"]),
    ("", "=", []),                               # the value of s= or p=
]

# Calls the function that "complete" names for tagwrt, as readline would.
DRIVER = r"""
source "$1"
shift
spec=$(complete -p tagwrt) || exit 3
function=${spec#*-F }; function=${function%% *}
while (($#)); do
  COMPREPLY=()
  COMP_WORDS=(tagwrt "$1"); COMP_CWORD=1
  "$function" tagwrt "$1" "$2"
  printf '%s\n' "${COMPREPLY[@]}" | sort
  printf '%s\n' ---
  shift 2
done
"""


def main():
    script = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="tagwrt-completion-") as folder:
        for name in FILES:
            open(os.path.join(folder, name), "w").close()
        for name in FOLDERS:
            os.mkdir(os.path.join(folder, name))
        words = [w for cur, previous, _ in ROWS for w in (cur, previous)]
        result = subprocess.run(["bash", "--norc", "--noprofile", "-c", DRIVER, "bash",
                                 script] + words, cwd=folder, capture_output=True, text=True)
    if result.returncode != 0:
        print("bash failed (%d): %s" % (result.returncode, result.stderr))
        return 1
    answers = result.stdout.split("---\n")[:-1]
    failed = 0
    for (cur, previous, want), got in zip(ROWS, answers):
        # Folders come back without their slash: readline adds it
        # (-o filenames), and so does the row.
        got = sorted(w + "/" if w.rstrip("/").lstrip("@") in FOLDERS else w
                     for w in got.split("\n") if w)
        if got != sorted(want):
            failed += 1
            print("FAIL %r after %r: got %s, wanted %s" % (cur, previous, got, want))
    passed = len(ROWS) - failed
    if len(answers) != len(ROWS):
        print("bash answered %d rows of %d: %s" % (len(answers), len(ROWS), result.stderr))
        return 1
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
