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

from editors import HERE, readme_config, run_editor, server_problem

# What each client finds in editors.SOURCE.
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


def run_client(emacs, server, client):
    driver, want = CLIENTS[client]
    try:
        status, got, stderr = run_editor(
            lambda init: [emacs, "--batch", "-l", init, "-l", os.path.join(HERE, "findings.el"),
                          "-l", os.path.join(HERE, driver)],
            "init.el", readme_config(client, "elisp"), server)
    except subprocess.TimeoutExpired:
        return ["FAIL %s: Emacs did not finish in 120 s" % client]
    if status != 0 or got != want:
        return ["FAIL %s: status %d\n  want %s\n  got  %s\n%s" % (
            client, status, want, got, stderr[-2000:])]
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
    problem = server_problem(server)
    if problem:
        print(problem)
        return 1
    failures = []
    for client in CLIENTS:
        failures += run_client(emacs, server, client)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
