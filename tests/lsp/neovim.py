#!/usr/bin/env python3
"""Runs Neovim headless (package neovim) with its built-in LSP client on
tagwrt-lsp and a file of labels: forward and backward references, a "^!"
and an error. Fails when Neovim is missing: CI installs it.

usage: neovim.py --server PATH
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = ("^1:\tmov\tcx, 10\n"   # 1
          "\tjmp\t>2\n"           # 2: to line 5
          "^3:\tdec\tcx\n"        # 3
          "\tjnz\t<3\n"           # 4: to line 3
          "^2:\tret\n"            # 5
          "^!\n"                  # 6
          "\tjmp\t<1\n")          # 7: label 1 is gone

WANT = ["diagnostic 7:5 Reference to undefined label",
        "definition 2:5 -> 5:0",
        "definition 4:6 -> 3:0",
        "references of 3:0 3:0 4:5"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    args = parser.parse_args()
    nvim = shutil.which("nvim")
    if nvim is None:
        print("FAIL: no nvim on the PATH (Debian: neovim)")
        return 1
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "prog.src")
        findings = os.path.join(folder, "findings")
        with open(source, "w") as f:
            f.write(SOURCE)
        env = dict(os.environ, TAGWRT_LSP=os.path.abspath(args.server),
                   TAGWRT_SOURCE=source, TAGWRT_FINDINGS=findings,
                   HOME=folder, XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder,
                   XDG_STATE_HOME=folder, XDG_CACHE_HOME=folder)
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                              "neovim.lua")
        try:
            done = subprocess.run(
                [nvim, "--headless", "--clean", "-n", "-c", "luafile " + script],
                env=env, stdin=subprocess.DEVNULL, capture_output=True,
                text=True, timeout=120)
        except subprocess.TimeoutExpired:
            print("FAIL: Neovim did not finish in 120 s")
            return 1
        got = open(findings).read().splitlines() if os.path.exists(findings) else []
    if done.returncode != 0 or got != WANT:
        print("FAIL: status %d\n  want %s\n  got  %s\n%s" % (
            done.returncode, WANT, got, done.stderr))
        return 1
    print("\n".join(got))
    return 0


if __name__ == "__main__":
    sys.exit(main())
