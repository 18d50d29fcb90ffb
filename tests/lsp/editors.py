"""What the editor tests share: the file of labels they open, the README's
set-up of each editor, and a run of an editor in a folder of its own, with
the server given first on the PATH, that writes what it found to a file.
"""
import os
import subprocess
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


def readme_config(editor, language):
    """The block of language after the README's "editor: EDITOR" marker."""
    text = open(README).read().split("<!-- editor: %s -->" % editor, 1)[1]
    return text.split("```%s\n" % language, 1)[1].split("```", 1)[0]


def server_problem(server):
    """Why the server cannot be the one an editor starts by name, or None."""
    if os.path.basename(server) != "tagwrt-lsp":
        return "FAIL: the server must be named tagwrt-lsp: " + server
    return None


def run_editor(command_of, init_name, config, server, timeout=120):
    """Runs command_of(init file) in a fresh folder, its HOME and its XDG
    folders, beside the source (TAGWRT_SOURCE) and the file of findings
    (TAGWRT_FINDINGS): the editor's status, the lines of its findings and
    its standard error. A run past the timeout raises
    subprocess.TimeoutExpired."""
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "prog.src")
        findings = os.path.join(folder, "findings")
        init = os.path.join(folder, init_name)
        with open(source, "w") as f:
            f.write(SOURCE)
        with open(init, "w") as f:
            f.write(config)
        path = os.path.dirname(server) + os.pathsep + os.environ["PATH"]
        env = dict(os.environ, PATH=path, TAGWRT_SOURCE=source,
                   TAGWRT_FINDINGS=findings, HOME=folder,
                   XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder,
                   XDG_STATE_HOME=folder, XDG_CACHE_HOME=folder)
        done = subprocess.run(command_of(init), env=env, cwd=folder,
                              stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=timeout)
        got = open(findings).read().splitlines() if os.path.exists(findings) else []
    return done.returncode, got, done.stderr
