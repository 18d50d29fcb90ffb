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
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
README = os.path.join(HERE, "..", "..", "README.md")

SOURCE = ("^1:\tmov\tcx, 10\n"   # 1
          "\tjmp\t>2\n"           # 2: to line 5
          "^3:\tdec\tcx\n"        # 3
          "\tjnz\t<3\n"           # 4: to line 3
          "^2:\tret\n"            # 5
          "^!\n"                  # 6
          "\tjmp\t<1\n")          # 7: label 1 is gone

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


def readme_config():
    """The Lua block after the README's "editor: neovim" marker."""
    text = open(README).read().split("<!-- editor: neovim -->", 1)[1]
    return text.split("```lua\n", 1)[1].split("```", 1)[0]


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
        init = os.path.join(folder, "init.lua")
        with open(source, "w") as f:
            f.write(SOURCE)
        with open(init, "w") as f:
            f.write(readme_config())
        server = os.path.abspath(args.server)
        if os.path.basename(server) != "tagwrt-lsp":
            print("FAIL: the server must be named tagwrt-lsp: " + server)
            return 1
        path = os.path.dirname(server) + os.pathsep + os.environ["PATH"]
        env = dict(os.environ, PATH=path,
                   TAGWRT_SOURCE=source, TAGWRT_FINDINGS=findings,
                   HOME=folder, XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder,
                   XDG_STATE_HOME=folder, XDG_CACHE_HOME=folder)
        script = os.path.join(HERE, "neovim.lua")
        try:
            done = subprocess.run(
                [nvim, "--headless", "-u", init, "-i", "NONE", "-n",
                 "-c", "luafile " + script],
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
