#!/usr/bin/env python3
"""Installs the built tree into a fresh prefix and builds two small
programs from marker sources through find_package(tagwrt) and
tagwrt_translate, with the Makefile and the Ninja generator: one for NASM
(custom commands, the default .asm), one for GNU as through LANGUAGES ASM
(SUFFIX .s, assembled and linked by the C compiler).

usage: run.py --build-dir DIR

For each project and generator: the program must print what its source
says; a change of the source must translate it again; an error planted in
the source must fail the build with the diagnostic shown and leave no
translation behind.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")

# Counts down from a digit. NASM's own local label .loop is used after a
# tagwrt label, which the prefix ..@ keeps out of NASM's local-label scope.
SOURCE = b"""\
	global	_start
	section	.text
_start:	mov	bl, '%d'
.loop:	call	print_digit
	cmp	bl, '0'
	je	>1
^2:	dec	bl
	jmp	.loop
^1:	mov	eax, 60
	xor	edi, edi
	syscall
print_digit:
	mov	[digit], bl
	mov	eax, 1
	mov	edi, 1
	lea	rsi, [rel digit]
	mov	edx, 2
	syscall
	ret
	section	.data
digit:	db	0, 10
"""


def run(command, cwd=None, fail=False):
    result = subprocess.run(command, cwd=cwd, capture_output=True)
    if (result.returncode != 0) != fail:
        sys.exit("%s: %s, status %d\n%s%s" % (
            "did not fail" if fail else "failed", " ".join(command), result.returncode,
            result.stdout.decode(errors="replace"), result.stderr.decode(errors="replace")))
    return result


def count_source(top):
    return SOURCE % top, b"".join(b"%d\n" % n for n in range(top, -1, -1))


def squares_source(top):
    """examples/squares.src, printing the squares of 1 to top."""
    with open(os.path.join(EXAMPLES, "squares.src"), "rb") as f:
        source = f.read()
    return (source.replace(b"cmp\t$9, %r12", b"cmp\t$%d, %%r12" % top),
            b"".join(b"%d\n" % (n * n) for n in range(1, top + 1)))


# name, program, source, its translation in the build folder
PROJECTS = [
    ("nasm_project", "count", "count.src", count_source, "count.asm"),
    ("gas_project", "squares", "squares.src", squares_source, "squares.s"),
]


def write_source(project, name, make, top):
    source, output = make(top)
    with open(os.path.join(project, "src", name), "wb") as f:
        f.write(source)
    return output


def check_program(build, program, want):
    got = run([os.path.join(build, program)]).stdout
    if got != want:
        sys.exit("%s printed %r, wanted %r" % (program, got, want))


# Translations named from their sources, with the default suffix (.asm)
# or the one given: a second dot in a name stays, so that count.src and
# count.v2.src never share one translation.
NAMES = {
    "nasm_project": [("count.src", "count.asm"), ("count.v2.src", "count.v2.asm")],
    "gas_project": [("squares.src", "squares.s")],
}


def check_names(project_name, project, build):
    for source, output in NAMES[project_name]:
        path = os.path.join(build, "src", output)
        if not os.path.exists(path):
            sys.exit("%s: no translation named %s (found: %s)" % (
                source, output, sorted(os.listdir(os.path.join(build, "src")))))
        with open(os.path.join(project, "src", source), "rb") as f:
            lines = f.read().count(b"\n")
        with open(path, "rb") as f:
            if f.read().count(b"\n") != lines:
                sys.exit("%s is not the translation of %s" % (output, source))


def check_subfolder(project_name, build):
    """A translation made in a folder of the project lies at its place in
    that folder of the build, numbered from FIRST."""
    if project_name != "nasm_project":
        return
    path = os.path.join(build, "lib", "part.asm")
    if not os.path.exists(path):
        sys.exit("lib/part.src: no translation at lib/part.asm (found: %s)" % sorted(
            os.path.relpath(os.path.join(top, name), build)
            for top, _, names in os.walk(os.path.join(build, "lib")) for name in names
            if name.endswith(".asm")))
    with open(path, "rb") as f:
        got = f.read()
    if got != b"..@40:\tjmp\t..@40\n":
        sys.exit("lib/part.asm is not numbered from FIRST 40: %r" % got)


def build_with(generator, prefix, folder, project_name, program, name, make, output):
    project = os.path.join(folder, project_name + "_" + generator.replace(" ", "_"))
    shutil.copytree(os.path.join(HERE, project_name), project)
    os.mkdir(os.path.join(project, "src"))
    if project_name == "nasm_project":  # more lines than count.src
        with open(os.path.join(project, "src", "count.v2.src"), "wb") as f:
            f.write(make(5)[0] + b"; the second version\n")
    build = os.path.join(project, "build")
    want = write_source(project, name, make, 5)
    run(["cmake", "-G", generator, "-S", project, "-B", build,
         "-DCMAKE_PREFIX_PATH=" + prefix])
    run(["cmake", "--build", build])
    check_program(build, program, want)
    check_names(project_name, project, build)
    check_subfolder(project_name, build)
    want = write_source(project, name, make, 3)
    run(["cmake", "--build", build])
    check_program(build, program, want)
    with open(os.path.join(project, "src", name), "ab") as f:
        f.write(b"\tjmp\t<7\n")
    result = run(["cmake", "--build", build], fail=True)
    lines = make(3)[0].count(b"\n") + 1
    diagnostic = b"%s(%d): Reference to undefined label" % (name.encode(), lines)
    if diagnostic not in result.stdout + result.stderr:
        sys.exit("the diagnostic is not shown:\n" +
                 (result.stdout + result.stderr).decode(errors="replace"))
    if os.path.exists(os.path.join(build, "src", output)):
        sys.exit("a failed translation was left behind")


def check_pages_name(top, prefix, how):
    """Each manual page under top names the README where it is, under
    the prefix that top stands for."""
    readme = os.path.join(prefix, "share/doc/tagwrt/README.md").encode()
    for page in ("tagwrt.1.gz", "tagwrt-lsp.1.gz"):
        manual = subprocess.run(["gzip", "-dc", os.path.join(top, "share/man/man1", page)],
                                capture_output=True, check=True).stdout
        if b"\n.IR " + readme + b" ," not in manual:
            sys.exit("%s: %s does not name %s" % (how, page, readme.decode()))


def check_installed_documentation(prefix):
    """The README where the manual page says it is, and the completion where
    bash-completion loads a command's script on first use: by its name."""
    for path in ("share/doc/tagwrt/README.md", "share/bash-completion/completions/tagwrt"):
        if not os.path.isfile(os.path.join(prefix, path)):
            sys.exit("not installed: " + path)
    check_pages_name(prefix, prefix, "installed")


def check_packaged_documentation(package):
    """A package installs under /usr, whatever the build's prefix: its
    pages name the README there."""
    with tempfile.TemporaryDirectory(prefix="tagwrt-package-") as unpacked:
        archive = [name for name in os.listdir(package) if name.endswith(".tar.gz")]
        run(["tar", "-xzf", os.path.join(package, archive[0]), "-C", unpacked])
        top, = [os.path.join(unpacked, name) for name in os.listdir(unpacked)]
        check_pages_name(os.path.join(top, "usr"), "/usr", "packaged")


def uninstall(build_dir):
    run(["cmake", "--build", build_dir, "--target", "uninstall"])


def check_uninstall_keeps_what_was_there(build_dir, prefix):
    """A folder that was there before the install, and one that holds a
    file of the user's, stay; every file installed goes."""
    os.makedirs(os.path.join(prefix, "bin"))
    run(["cmake", "--install", build_dir, "--prefix", prefix])
    mine = [os.path.join(prefix, "lib", "cmake", "tagwrt", "mine.cmake"),
            os.path.join(prefix, "share", "doc", "tagwrt", "notes.txt")]
    for path in mine:
        with open(path, "w") as f:
            f.write("the user's own\n")
    uninstall(build_dir)
    left = sorted(os.path.relpath(os.path.join(top, name), prefix)
                  for top, folders, files in os.walk(prefix) for name in files + folders)
    want = sorted(["bin", "lib", "lib/cmake", "lib/cmake/tagwrt", "share", "share/doc",
                   "share/doc/tagwrt"] + [os.path.relpath(path, prefix) for path in mine])
    if left != want:
        sys.exit("after an uninstall beside the user's files: %s, wanted %s" % (left, want))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    options = parser.parse_args()
    for tool in ("nasm", "ld", "as", "cc", "ninja"):
        if shutil.which(tool) is None:
            sys.exit("%s is missing (Debian packages nasm, binutils, gcc, ninja-build)"
                     % tool)
    with tempfile.TemporaryDirectory(prefix="tagwrt-cmake-") as folder:
        prefix = os.path.join(folder, "prefix")
        run(["cmake", "--install", options.build_dir, "--prefix", prefix])
        for generator in ("Unix Makefiles", "Ninja"):
            for project in PROJECTS:
                build_with(generator, prefix, folder, *project)
        check_installed_documentation(prefix)
        # A package made in between installs into a staging folder of its
        # own: the uninstall must still take out this install, and only it.
        run(["cpack", "-G", "TGZ", "-B", os.path.join(folder, "package")],
            cwd=options.build_dir)
        check_packaged_documentation(os.path.join(folder, "package"))
        uninstall(options.build_dir)
        if os.path.exists(prefix):
            sys.exit("left behind by the uninstall: %s" % ", ".join(
                sorted(os.path.relpath(os.path.join(top, name), prefix) or "."
                       for top, folders, files in os.walk(prefix)
                       for name in files + folders) or ["the prefix"]))
        check_uninstall_keeps_what_was_there(options.build_dir, prefix)
    print("ok: find_package(tagwrt) for NASM and GNU as, with Makefiles and Ninja;"
          " installed and removed")


if __name__ == "__main__":
    main()
