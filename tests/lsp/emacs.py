#!/usr/bin/env python3
"""Runs Emacs in --batch with the README's init.el for eglot (packages
emacs-nox, elpa-eglot) and for lsp-mode (elpa-lsp-mode), each on a file
of labels, the server given first on the PATH: the diagnostics, a
definition from the end of a line, and eglot's outline. Fails when Emacs
or either client is missing: CI installs them.

usage: emacs.py --server PATH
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
          "\tjnz\t<3\n"           # 4
          "^2:\tret\n"            # 5
          "^!\n"                  # 6
          "\tjmp\t<1\n")          # 7: label 1 is gone

DIAGNOSTICS = ["diagnostic 1 ?01 is never used",
               "diagnostic 7 Reference to undefined label"]
CLIENTS = {
    "emacs-eglot": ("eglot.el", [d.replace("diagnostic 1 ", "diagnostic 1 tagwrt: ")
                                  .replace("diagnostic 7 ", "diagnostic 7 tagwrt: ")
                                  for d in DIAGNOSTICS]
                    + ["definition 2 -> 5",
                       "outline Key lines 1-5: ^1 ?01, ^3 ?03, ^2 ?02",
                       "outline Function lines 1-5", "outline Function lines 6-7"]),
    "emacs-lsp-mode": ("lsp_mode.el", DIAGNOSTICS + ["definition 2 -> 5"]),
}


def readme_config(client):
    """The Lisp block after the README's "editor: CLIENT" marker."""
    text = open(README).read().split("<!-- editor: %s -->" % client, 1)[1]
    return text.split("```elisp\n", 1)[1].split("```", 1)[0]


def run_client(emacs, server, client):
    driver, want = CLIENTS[client]
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "prog.src")
        findings = os.path.join(folder, "findings")
        init = os.path.join(folder, "init.el")
        with open(source, "w") as f:
            f.write(SOURCE)
        with open(init, "w") as f:
            f.write(readme_config(client))
        env = dict(os.environ, PATH=os.path.dirname(server) + os.pathsep + os.environ["PATH"],
                   TAGWRT_SOURCE=source, TAGWRT_FINDINGS=findings, HOME=folder)
        try:
            done = subprocess.run([emacs, "--batch", "-l", init, "-l",
                                   os.path.join(HERE, driver)], env=env, cwd=folder,
                                  stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                  timeout=120)
        except subprocess.TimeoutExpired:
            return ["FAIL %s: Emacs did not finish in 120 s" % client]
        got = open(findings).read().splitlines() if os.path.exists(findings) else []
    if done.returncode != 0 or got != want:
        return ["FAIL %s: status %d\n  want %s\n  got  %s\n%s" % (
            client, done.returncode, want, got, done.stderr[-2000:])]
    print("%s:\n  %s" % (client, "\n  ".join(got)))
    return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    args = parser.parse_args()
    emacs = shutil.which("emacs")
    if emacs is None:
        print("FAIL: no emacs on the PATH (Debian: emacs-nox, elpa-eglot, elpa-lsp-mode)")
        return 1
    server = os.path.abspath(args.server)
    if os.path.basename(server) != "tagwrt-lsp":
        print("FAIL: the server must be named tagwrt-lsp: " + server)
        return 1
    failures = []
    for client in CLIENTS:
        failures += run_client(emacs, server, client)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
