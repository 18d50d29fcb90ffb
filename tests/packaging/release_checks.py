#!/usr/bin/env python3
"""What packaging/release says before it builds anything: a clean clone is
accepted, and so is one with files git does not track (a build folder);
a clone with a changed file, the unpacked source tarball (no git
history), and that tarball unpacked inside another repository's checkout
are refused in the tool's own words with status 1.

usage: release_checks.py SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile


def release_check(folder):
    return subprocess.run(["packaging/release", "--check"], cwd=folder,
                          capture_output=True, text=True)


def main():
    source = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory(prefix="tagwrt-release-") as top:
        clone = os.path.join(top, "clone")
        subprocess.run(["git", "clone", "-q", source, clone], check=True)
        result = release_check(clone)
        if result.returncode != 0:
            failures.append("a clean clone refused: " + result.stderr)
        with open(os.path.join(clone, "notes.txt"), "w") as f:
            f.write("not tracked\n")
        result = release_check(clone)
        if result.returncode != 0:
            failures.append("a clone with an untracked file refused: " + result.stderr)
        with open(os.path.join(clone, "README.md"), "a") as f:
            f.write("changed\n")
        result = release_check(clone)
        if result.returncode != 1 or "commit the changes first" not in result.stderr:
            failures.append("a changed clone: status %d, %r" % (result.returncode, result.stderr))
        unpacked = os.path.join(top, "unpacked")
        os.mkdir(unpacked)
        subprocess.run("git -C %s archive HEAD | tar -x -C %s" % (clone, unpacked),
                       shell=True, check=True)
        result = release_check(unpacked)
        if result.returncode != 1 or not result.stderr.startswith("packaging/release: ") \
                or "no git checkout" not in result.stderr:
            failures.append("outside git: status %d, %r" % (result.returncode, result.stderr))
        # Inside a checkout of something else, the sources are still no
        # checkout of their own.
        other = os.path.join(top, "other")
        subprocess.run(["git", "init", "-q", other], check=True)
        inside = os.path.join(other, "vendor", "tagwrt")
        shutil.copytree(unpacked, inside)
        result = release_check(inside)
        if result.returncode != 1 or "no git checkout" not in result.stderr:
            failures.append("inside another checkout: status %d, %r" % (
                result.returncode, result.stderr))
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
