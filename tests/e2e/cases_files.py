"""File specifications, destination names, the standard streams, console
texts and exit status."""
import os

from case import (CANT_OPEN_OUTPUT, CANT_OPEN_SOURCE, LINUX, WINDOWS, WRITE_ERROR, Case,
                  diagnostics, errors, make_directory)

def usage(plus_minus):
    return (b"Usage: tagwrt [options] [@jobfile] srcfile[,destfile]...\n"
            b"\n"
            b"Options:\n"
            b"    s=first_translate_value\n"
            b"    p=prefix\n"
            b"   " + plus_minus + b"x substitute in hexadecimal\n"
            b"\n")

SRC = b"^1: nop\n\tjmp <1\n"
ASM = b"?01: nop\n\tjmp ?01\n"
LONG = "x" * 92 + ".asm"  # its derived name is itself


def one_file(name, source_name, destination_name, args=None):
    return Case(name, args or [source_name], files={source_name: SRC},
                results=[(source_name, destination_name)], next_value=2,
                want_files={destination_name: ASM})


def refused_output(name, args, destination_name, **extra):
    """The destination is the source itself: nothing is opened or emptied."""
    return Case(name, args, files={"a.src": SRC},
                results=[(args[0].split(",")[0], destination_name, CANT_OPEN_OUTPUT)],
                **extra)


def read_only(name):
    """A setup that leaves the file name in the case's folder read-only."""
    return lambda folder: os.chmod(os.path.join(folder, name), 0o444)


def hard_link(folder):
    os.link(os.path.join(folder, "a.src"), os.path.join(folder, "b.src"))


def symbolic_link(folder):
    os.symlink("a.src", os.path.join(folder, "b.src"))


def large(first, blocks, plain_lines, prefix=b"?"):
    """A large source and its translation, numbered from first: blocks of
    two labels each, with plain_lines of marker-free text after each."""
    plain = b"\tmov eax, [ebx+4]\t; nothing to change here, not even <1\n" * plain_lines
    source = (b"^1:\tdec ecx\n\tjnz <1\t; back\n\tjmp >2\n^2:\tret\n" + plain) * blocks
    translation = b"".join(
        b"%s%02d:\tdec ecx\n\tjnz %s%02d\t; back\n\tjmp %s%02d\n%s%02d:\tret\n"
        % (prefix, n, prefix, n, prefix, n + 1, prefix, n + 1) + plain
        for n in range(first, first + 2 * blocks, 2))
    return source, translation


def large_file_cases():
    """Destinations that are regular files get their text from a second
    thread once it passes the output buffer: several MiB, with and without
    markers, more than one large file in one run, and labels longer than
    the buffer itself. Repeated, since a race shows only now and then."""
    one, one_asm = large(1, 30000, 3)                 # about 7 MiB
    two, two_asm = large(1, 20000, 2)
    free = b"\tnop\t; plain text, no marker at all\n" * 120000
    long_prefix = b"L" * 300000                       # more than the buffer
    three, three_asm = large(1, 10, 4, long_prefix)
    rows = []
    for attempt in range(1, 4):
        rows.append(Case("large files in one run, attempt %d" % attempt,
                         ["one.src", "free.src", "s=1", "two.src"],
                         files={"one.src": one, "free.src": free, "two.src": two},
                         results=[("one.src", "one.asm"), ("free.src", "free.asm"),
                                  ("two.src", "two.asm")], next_value=40001,
                         want_files={"one.asm": one_asm, "free.asm": free,
                                     "two.asm": two_asm}))
        rows.append(Case("labels longer than the output buffer, attempt %d" % attempt,
                         ["@jobs"],
                         files={"jobs": b"p=" + long_prefix + b" three.src",
                                "three.src": three},
                         results=[("three.src", "three.asm")], next_value=21,
                         want_files={"three.asm": three_asm}))
    return rows


def refused_then_closed(count):
    """Each refused destination closes its source: with few descriptors, a
    file after many refusals still opens. The limit is a POSIX one."""
    args = ["a.src,a.src"] * count + ["b.src"]
    return Case("a source whose destination is refused is closed: %d refusals with 64"
                " descriptors" % count, args, files={"a.src": SRC, "b.src": SRC},
                open_files_limit=64,
                results=[("a.src", "a.src", CANT_OPEN_OUTPUT)] * count + [("b.src", "b.asm")],
                next_value=2, want_files={"b.asm": b"?01: nop\n\tjmp ?01\n"},
                platforms=LINUX)


def many_files(count):
    names = ["f%03d.src" % n for n in range(count)]
    return Case("every file is closed after it: %d files with 64 descriptors" % count,
                names, files={name: b"^1: jmp <1\n" for name in names},
                open_files_limit=64,
                results=[(name, name[:-4] + ".asm") for name in names],
                next_value=count + 1,
                want_files={name[:-4] + ".asm": b"?%02d: jmp ?%02d\n" % (n + 1, n + 1)
                            for n, name in enumerate(names)},
                platforms=LINUX)


CASES = [
    # The plus-minus sign in UTF-8, and on Windows in the consoles' OEM
    # code page (437 or 850), where it is one byte.
    Case("no argument shows the usage", [], results=[], ends=usage(b"\xc2\xb1"),
         status=0, platforms=LINUX),
    Case("no argument shows the usage, OEM code page", [], results=[],
         ends=usage(b"\xf1"), status=0, platforms=WINDOWS),

    one_file("derived name .src to .asm", "a.src", "a.asm"),
    one_file("derived name of .asm is .src", "prog.asm", "prog.src"),
    one_file("derived name keeps the case of the stem", "PROG.ASM", "PROG.src"),
    one_file("derived name without extension", "prog", "prog.asm"),
    one_file("derived name from the first dot on", "a.b.c", "a.asm"),
    one_file("a dot in a directory name is the first dot", "lib.old/prog.src", "lib.asm"),
    one_file("derived name keeps 95 characters", "n" * 100, "n" * 95 + ".asm"),
    one_file("explicit destination", "a.src", "out.asm", ["a.src,out.asm"]),
    one_file("destination after the first comma", "a.src", "out,x", ["a.src,out,x"]),
    one_file("destination may end in a comma", "a.src", "out,", ["a.src,out,"]),

    Case("destination . is standard output", ["prog.src,."], files={"prog.src": SRC},
         stdout=ASM, results=[("prog.src", ".")], next_value=2),
    Case("source . is standard input and output", ["."], stdin=SRC, stdout=ASM,
         results=[(".", ".")], next_value=2),
    Case(".,. is the same as .", [".,."], stdin=SRC, stdout=ASM,
         results=[(".", ".")], next_value=2),
    Case("standard input to a file, diagnostics name .", [".,out.asm"],
         stdin=b"nop\n\tjmp <4\n",
         stdout=diagnostics(".", (2, "Reference to undefined label")),
         results=[(".", "out.asm", errors(1))],
         status=1, want_files={"out.asm": b"nop\n\tjmp "}),
    Case("standard input read twice is at its end the second time", [".", "."],
         stdin=b"^1\n", stdout=b"?01\n",
         results=[(".", ".")] * 2, next_value=2),
    Case("only .. and ./x are names", ["..", "./x"],
         results=[("..", ".asm", CANT_OPEN_SOURCE), ("./x", ".asm", CANT_OPEN_SOURCE)]),

    Case("comma at the end is invalid", ["prog.src,"],
         results=[], ends=b"Invalid command-line argument: prog.src,\n", status=1),
    Case("lone comma is invalid, after a translated file", ["a.src", ","],
         files={"a.src": SRC}, want_files={"a.asm": ASM},
         results=[("a.src", "a.asm")], ends=b"Invalid command-line argument: ,\n",
         status=1),

    Case("missing source is skipped", ["nofile.src", "a.src"], files={"a.src": SRC},
         results=[("nofile.src", "nofile.asm", CANT_OPEN_SOURCE), ("a.src", "a.asm")],
         next_value=2,
         want_files={"a.asm": ASM}),
    Case("a directory is no source", ["d", "d,x"], setup=make_directory("d"),
         results=[("d", "d.asm", CANT_OPEN_SOURCE), ("d", "x", CANT_OPEN_SOURCE)]),
    Case("standard input that is a directory is no source", [".,x", "."],
         setup=make_directory("d"), stdin_from="d",
         results=[(".", "x", CANT_OPEN_SOURCE), (".", ".", CANT_OPEN_SOURCE)],
         status=1, platforms=LINUX),
    Case("destination in a missing directory is skipped", ["a.src,no/a.asm", "a.src"],
         files={"a.src": SRC}, want_files={"a.asm": ASM},
         results=[("a.src", "no/a.asm", CANT_OPEN_OUTPUT), ("a.src", "a.asm")],
         next_value=2),
    Case("a directory is no destination", ["a.src,d"], files={"a.src": SRC},
         setup=make_directory("d"),
         results=[("a.src", "d", CANT_OPEN_OUTPUT)],
         status=1),
    Case("a failing read is an error of the file", ["/proc/self/mem,out"],
         stdout=diagnostics("/proc/self/mem", (1, "Read error")),
         results=[("/proc/self/mem", "out", errors(1))],
         status=1, want_files={"out": b""}, platforms=LINUX),

    # The source is never emptied, by whatever route it is named again.
    refused_output("same file by name", ["a.src,a.src"], "a.src"),
    refused_output("same file by another path", ["a.src,./a.src"], "./a.src"),
    refused_output("same file by a hard link", ["a.src,b.src"], "b.src", setup=hard_link),
    refused_output("same file by a symbolic link", ["a.src,b.src"], "b.src",
                   setup=symbolic_link),
    refused_output("same file as redirected standard input", [".,a.src"], "a.src",
                   stdin_from="a.src"),
    refused_then_closed(100),
    refused_output("same file as standard output", ["a.src,."], ".",
                   stdout_to="a.src", stdout_append=True),
    Case("derived name that is the source itself", [LONG], files={LONG: SRC},
         results=[(LONG, LONG, CANT_OPEN_OUTPUT)],
         status=1),

    # Nor is any other file the run has read, a source or a jobfile, even
    # when the slip is somebody else's: the file is skipped, the run goes on
    # and ends with status 1.
    Case("a space for the comma leaves the source alone", ["p.src", "p.asm", "b.src"],
         files={"p.src": SRC, "b.src": SRC},
         results=[("p.src", "p.asm"), ("p.asm", "p.src", CANT_OPEN_OUTPUT),
                  ("b.src", "b.asm")], next_value=3,
         want_files={"p.asm": ASM, "b.asm": b"?02: nop\n\tjmp ?02\n"}),
    Case("an earlier source is no destination", ["a.src", "b.src,a.src"],
         files={"a.src": SRC, "b.src": SRC},
         results=[("a.src", "a.asm"), ("b.src", "a.src", CANT_OPEN_OUTPUT)], next_value=2,
         want_files={"a.asm": ASM}),
    Case("the jobfile being read is no destination", ["@jobs"],
         files={"jobs": b"a.src,jobs a.src", "a.src": SRC},
         results=[("a.src", "jobs", CANT_OPEN_OUTPUT), ("a.src", "a.asm")], next_value=2,
         want_files={"a.asm": ASM}),
    Case("a jobfile read earlier is no destination", ["@jobs", "a.src,jobs"],
         files={"jobs": b"", "a.src": SRC},
         results=[("a.src", "jobs", CANT_OPEN_OUTPUT)],
         status=1),
    Case("a generated file, once read, is no destination again",
         ["a.src,x.asm", "x.asm,y.asm", "a.src,x.asm"], files={"a.src": SRC},
         results=[("a.src", "x.asm"), ("x.asm", "y.asm"),
                  ("a.src", "x.asm", CANT_OPEN_OUTPUT)], next_value=2,
         want_files={"x.asm": ASM, "y.asm": ASM}),
    Case("standard output onto an earlier source", ["a.src,b.asm", "b.src,."],
         files={"a.src": SRC, "b.src": SRC}, stdout_to="a.src", stdout_append=True,
         results=[("a.src", "b.asm"), ("b.src", ".", CANT_OPEN_OUTPUT)], next_value=2,
         want_files={"b.asm": ASM}),
    Case("the same source may be read twice", ["a.src", "a.src,b.asm"],
         files={"a.src": SRC},
         results=[("a.src", "a.asm"), ("a.src", "b.asm")], next_value=3,
         want_files={"a.asm": ASM, "b.asm": b"?02: nop\n\tjmp ?02\n"}),
    Case("a read-only destination is skipped", ["a.src", "b.src"],
         files={"a.src": SRC, "a.asm": b"stale\n", "b.src": SRC}, setup=read_only("a.asm"),
         unprivileged=True,
         results=[("a.src", "a.asm", CANT_OPEN_OUTPUT), ("b.src", "b.asm")], next_value=2,
         want_files={"b.asm": ASM}, platforms=LINUX),

    Case("write error on a file is fatal, earlier files stay",
         ["a.src", "a.src,/dev/full", "b.src"], files={"a.src": SRC, "b.src": SRC},
         results=[("a.src", "a.asm"), ("a.src", "/dev/full", b"")], ends=WRITE_ERROR,
         want_files={"a.asm": ASM}, platforms=LINUX),
    Case("open promises after a failed write are not reported", ["t.src,/dev/full"],
         files={"t.src": b"\tjmp >1\n"},
         results=[("t.src", "/dev/full", b"")], ends=WRITE_ERROR, platforms=LINUX),
    Case("standard input and output on /dev/null", ["."], stdout_to="/dev/null",
         results=[(".", ".")], platforms=LINUX),
    Case("/dev/null named as source and destination", ["/dev/null,/dev/null"],
         results=[("/dev/null", "/dev/null")],
         platforms=LINUX),
    Case("write error on standard output is fatal", ["a.src,."], files={"a.src": SRC},
         stdout_to="/dev/full", results=[("a.src", ".", b"")], ends=WRITE_ERROR,
         platforms=LINUX),

    Case("errors are counted per file; status 1 stays", ["bad.src", "good.src"],
         files={"bad.src": b"jmp <1\n^1:\n\tjmp <2\n", "good.src": b"^2\n"},
         stdout=diagnostics("bad.src", (1, "Reference to undefined label"),
                            (3, "Reference to undefined label")),
         results=[("bad.src", "bad.asm", errors(2)), ("good.src", "good.asm")],
         next_value=3,
         want_files={"bad.asm": b"jmp ", "good.asm": b"?02\n"}),
    Case("each file with errors gets its own separating newline", ["a.src", "b.src"],
         files={"a.src": b"<1\n", "b.src": b"x\n>2\n"},
         stdout=diagnostics("a.src", (1, "Reference to undefined label"))
         + diagnostics("b.src", (2, "Reference to undefined label")),
         results=[("a.src", "a.asm", errors(1)), ("b.src", "b.asm", errors(1))],
         next_value=2,
         want_files={"a.asm": b"", "b.asm": b"x\n?01\n"}),
    Case("diagnostics follow the translation on standard output", ["a.src,."],
         files={"a.src": b"^1\nmov ax,<3\nnop\n"},
         stdout=b"?01\nmov ax," + diagnostics("a.src", (2, "Reference to undefined label")),
         results=[("a.src", ".", errors(1))], next_value=2),
    Case("count line passes 16 bits", ["a.src"], files={"a.src": b"<1\n" * 65536},
         stdout=diagnostics("a.src", *[(n, "Reference to undefined label")
                                       for n in range(1, 65537)]),
         results=[("a.src", "a.asm", b"65536 errors\n")],
         status=1, want_files={"a.asm": b""}),
    Case("empty source gives an empty destination", ["e.src"], files={"e.src": b""},
         results=[("e.src", "e.asm")],
         want_files={"e.asm": b""}),
    Case("the counter carries on into the next file", ["a.src", "b.src,."],
         files={"a.src": b"^1 >2\n^2\n", "b.src": b"^1\n"},
         stdout=b"?03\n", results=[("a.src", "a.asm"), ("b.src", ".")], next_value=4,
         want_files={"a.asm": b"?01 ?02\n?02\n"}),
] + large_file_cases() + [many_files(100)]
