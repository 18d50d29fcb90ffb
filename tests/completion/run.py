#!/usr/bin/env python3
"""The bash completion of tagwrt as a user meets it: keys typed into a real
interactive bash on a pseudo-terminal, in a folder of known files, and the
command line read back as the shell runs it.

usage: run.py --build-dir DIR

Twice: in a plain bash that sources the script, and in a bash with the
bash-completion package (Debian: bash-completion), which must find the
script where `cmake --install` puts it and load it on first use. In both,
tagwrt is a shell function that prints each argument it gets as <arg>:
what completion wrote on the line shows there exactly, quoting and
spaces included. A row that lists candidates (Tab twice) checks the
screen instead.
"""
import argparse
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import time

FILES = ["prog.src", "prog.asm", "lib.SRC", "notes.txt", "build.job", "my prog.src"]
FOLDERS = ["dir"]
BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"

# keys typed after "tagwrt ", then Enter; the arguments the line then has
LINES = [
    ("s\t5", ["s=5"]),                   # "s=", no space, no backslash
    ("P\t=L", ["P=L"]),                  # either case
    ("prog.\t", ["prog.src"]),           # not the generated prog.asm
    ("my\t", ["my prog.src"]),           # a blank in a name: one candidate
    ("no\t", ["notes.txt"]),             # no source: every file
    ("@b\t", ["@build.job"]),            # the "@" as typed
    ("@b\tx", ["@build.job", "x"]),      # a file: a space after it
    ("@my\t", ["@my prog.src"]),
    ("@d\t", ["@dir/"]),                 # a folder: no space after it
    ("prog.src,no\t", ["prog.src,notes.txt"]),
    ("my\\ prog.src,\t", ["my prog.src,"]),    # the source as typed
    ("my\\ prog.src,no\t", ["my prog.src,notes.txt"]),
    ("'my prog.src',no\t", ["my prog.src,notes.txt"]),
    ("prog.src,d\tx", ["prog.src,dir/x"]),     # into the folder, no space
    ("prog.src,my\t", ["prog.src,my prog.src"]),
    ("+\t", ["+x"]),
]
# the same for the language server, after "tagwrt-lsp "
LSP_LINES = [
    ("--v\t", ["--version"]),
    ("--s\t", ["--stdio"]),
]
# keys typed after "tagwrt "; names that must be listed, and must not be
LISTS = [
    ("s=\t\t", [], FILES + ["s=", "p="]),   # the value is the user's
    ("p=\t\t", [], FILES + ["s=", "p="]),
    ("\t\t", ["prog.src", "lib.SRC", "s=", "p=", "+x", "-x", "dir/"], ["prog.asm", "notes.txt"]),
    # The source itself is never a destination.
    ("prog.src,\t\t", ["prog.src,prog.asm", "prog.src,notes.txt"], ["prog.src,prog.src"]),
]


class Shell:
    def __init__(self, folder, home, setup):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            env = {"PATH": os.environ["PATH"], "HOME": home, "TERM": "dumb",
                   "PS1": "$ ", "INPUTRC": "/dev/null", "HISTFILE": "/dev/null",
                   "LC_ALL": "C"}
            os.execve(shutil.which("bash"), ["bash", "--norc", "--noprofile", "-i"], env)
        self.through(setup + "\n")

    def read(self, seconds):
        out = b""
        end = time.time() + seconds
        while time.time() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if ready:
                try:
                    out += os.read(self.fd, 65536)
                except OSError:
                    break
        return out.decode(errors="replace")

    def type(self, keys):
        os.write(self.fd, keys.encode())

    def through(self, keys):
        """What the screen shows while keys are typed and acted on: the
        shell is then asked to print a mark, which it does only once it has
        done with them (readline completes before it takes the next key)."""
        self.type(keys + "printf '\\055-mark--\\n'\n")
        out = ""
        end = time.time() + 30
        while "--mark--" not in out and time.time() < end:
            out += self.read(0.1)
        return out.split("--mark--")[0]

    def close(self):
        self.type("\x15exit\n")
        self.read(0.3)
        os.waitpid(self.pid, 0)


def arguments_of(screen):
    return [line[1:-1] for line in screen.replace("\r", "").split("\n")
            if line.startswith("<") and line.endswith(">")]


def check(shell, how):
    failures = []
    # First, so that bash-completion must find the script by this name.
    for keys, want in LSP_LINES:
        got = arguments_of(shell.through("\x15tagwrt-lsp " + keys + "\n"))
        if got != want:
            failures.append("%s: tagwrt-lsp %r gave %s, wanted %s" % (how, keys, got, want))
    for keys, want in LINES:
        got = arguments_of(shell.through("\x15tagwrt " + keys + "\n"))
        if got != want:
            failures.append("%s: tagwrt %r gave %s, wanted %s" % (how, keys, got, want))
    for keys, listed, unlisted in LISTS:
        screen = shell.through("\x15tagwrt " + keys + "\x15")
        # What was typed is echoed; the candidates come after it, blanks
        # in their names quoted.
        after = screen.split("tagwrt " + keys.rstrip("\t"), 1)[-1]
        missing = [n for n in listed if n.replace(" ", "\\ ") not in after]
        extra = [n for n in unlisted if n.replace(" ", "\\ ") in after]
        if missing or extra:
            failures.append("%s: tagwrt %r listed %r; missing %s, not wanted %s"
                            % (how, keys, after, missing, extra))
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    options = parser.parse_args()
    if not os.path.exists(BASH_COMPLETION):
        sys.exit(BASH_COMPLETION + " is missing (Debian package bash-completion)")
    failures = []
    with tempfile.TemporaryDirectory(prefix="tagwrt-completion-") as top:
        folder, home, prefix = (os.path.join(top, n) for n in ("files", "home", "prefix"))
        for path in (folder, home):
            os.mkdir(path)
        for name in FILES:
            open(os.path.join(folder, name), "w").close()
        for name in FOLDERS:
            os.mkdir(os.path.join(folder, name))
        subprocess.run(["cmake", "--install", options.build_dir, "--prefix", prefix],
                       check=True, capture_output=True)
        installed = os.path.join(prefix, "share", "bash-completion", "completions", "tagwrt")
        function = ('tagwrt() { printf "<%s>\\n" "$@"; }; '
                    'tagwrt-lsp() { printf "<%s>\\n" "$@"; }')
        setups = {
            "plain bash": "source %s; %s" % (installed, function),
            "bash-completion": "export XDG_DATA_DIRS=%s/share:/usr/share; source %s; %s"
                               % (prefix, BASH_COMPLETION, function),
        }
        for how, setup in setups.items():
            if how == "plain bash" and not os.path.exists(installed):
                failures.append("not installed where bash-completion looks: " + installed)
                continue
            shell = Shell(folder, home, setup)
            failures += check(shell, how)
            shell.close()
    for failure in failures:
        print("FAIL " + failure)
    print("%d rows in two shells, %d failed" % (2 * (len(LINES) + len(LSP_LINES) + len(LISTS)), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
