#!/usr/bin/env python3
"""Runs Neovim headless (package neovim) with the README's init.lua, whose
built-in LSP client starts tagwrt-lsp from the PATH (the server given
first there), on a file of labels: forward and backward references, a
"^!" and an error; its code lenses and outline too. Fails when Neovim is
missing: CI installs it.

usage: neovim.py --server PATH
"""
import argparse
import os
import shutil
import subprocess
import sys

from editors import HERE, readme_config, run_editor, server_problem

# What Neovim finds in editors.SOURCE.
WANT = ["diagnostic 7:5 Reference to undefined label",
        "diagnostic 1:0 ?01 is never used",
        "definition 2:5 -> 5:0",
        "definition 4:6 -> 3:0",
        "references of 3:0 3:0 4:5",
        "lens 1 ?01 \u00b7 never used",
        "lens 3 ?03 \u00b7 used on 4",
        "lens 5 ?02 \u00b7 used on 2",
        "symbol lines 1-5: ^1 ?01, ^3 ?03, ^2 ?02",
        "symbol lines 6-7: "]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    args = parser.parse_args()
    nvim = shutil.which("nvim")
    if nvim is None:
        print("FAIL: no nvim on the PATH (Debian: neovim)")
        return 1
    server = os.path.abspath(args.server)
    problem = server_problem(server)
    if problem:
        print(problem)
        return 1
    script = os.path.join(HERE, "neovim.lua")
    try:
        status, got, stderr = run_editor(
            lambda init: [nvim, "--headless", "-u", init, "-i", "NONE", "-n",
                          "-c", "luafile " + script],
            "init.lua", readme_config("neovim", "lua"), server)
    except subprocess.TimeoutExpired:
        print("FAIL: Neovim did not finish in 120 s")
        return 1
    if status != 0 or got != WANT:
        print("FAIL: status %d\n  want %s\n  got  %s\n%s" % (status, WANT, got, stderr))
        return 1
    print("\n".join(got))
    return 0


if __name__ == "__main__":
    sys.exit(main())
