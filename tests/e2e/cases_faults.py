"""Faults and hostile input: memory running out, the source named again as
its destination, binary junk, huge lines, more lines and labels than 16
bits hold. Limits on the address space stand in for a machine without
memory; they are measured against the tool first."""
import os
import random
import subprocess
import tempfile

from case import (ANY_CONTENT, CANT_OPEN_OUTPUT, LINUX, WRITE_ERROR, Case, diagnostics,
                  errors)

MIB = 1 << 20
SRC = b"^1: jmp <1\n"


def run_limited(command, files, limit):
    def apply():
        import resource
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    with tempfile.TemporaryDirectory(prefix="tagwrt-limit-") as folder:
        for name, content in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content)
        return subprocess.run(command, cwd=folder, capture_output=True, preexec_fn=apply)


def smallest_limit(command, files):
    """The least address space, to 64 KiB, in which the command gets to its
    end-of-run report (the files it names need not exist)."""
    low, high = 1 * MIB, 1024 * MIB
    while high - low > 64 * 1024:
        middle = (low + high) // 2
        if b"Next substitution value" in run_limited(command, files, middle).stderr:
            high = middle
        else:
            low = middle
    return high


def memory_cases(command):
    # A word that fills the word buffer exactly: it grows 63, 126, 252, ...
    word_length = 63 << 17
    prefix_job = {"jobs": b"p=" + b"L" * (word_length - 2)}
    name_job = {"jobs": b"x" * word_length}  # the same word, not an option
    huge_job = {"jobs": b"w" * (64 * MIB)}
    if command is None:  # not measured: these cases are skipped
        prefix_limit = words_limit = 1
    else:
        prefix_limit = smallest_limit(command + ["@jobs"], name_job)
        words_limit = smallest_limit(command + ["@jobs"], {"jobs": b"x"}) + 4 * MIB
    return [
        Case("no memory for the copy of a prefix", ["@jobs"], files=prefix_job,
             results=[], ends=b"\nNo room for new prefix!  Aborting...\n", status=1,
             address_space_limit=prefix_limit),
        Case("no memory for a long jobfile word", ["@jobs"], files=huge_job,
             results=[], ends=b"\nOut of memory!  Aborting...\n", status=1,
             address_space_limit=words_limit),
        Case("a 100 MiB line in 64 MiB of address space", ["long.src"],
             setup=lambda folder: write_long_line(folder, 100 * MIB),
             stdout=diagnostics("long.src", (1, "Line too long")),
             results=[("long.src", "long.asm", errors(1))],
             status=1, want_files={"long.asm": b""}, address_space_limit=64 * MIB),
    ]


def write_long_line(folder, size):
    with open(os.path.join(folder, "long.src"), "wb") as f:
        f.write(b"a" * size)


def junk(seed, size):
    generator = random.Random(seed)
    return bytes(generator.randrange(256) for _ in range(size))


def too_many_labels():
    lines = b"^1\n" * 65536
    written = b"".join(b"?%02d\n" % n for n in range(1, 65536))
    return Case("more than 65535 labels in one run", ["many.src"],
                                                      files={"many.src": lines},
                stdout=diagnostics("many.src", (65536, "Too many labels")),
                results=[("many.src", "many.asm", errors(1))], next_value=0,
                status=1, want_files={"many.asm": written})


def same_file_cases():
    rows = []
    for length in (96, 99):  # names whose derived name is the name itself
        name = "y" * (length - 4) + ".asm"
        rows.append(Case("derived name of %d characters is the source" % length, [name],
                         files={name: SRC},
                         results=[(name, name, CANT_OPEN_OUTPUT)],
                         status=1))
    return rows


def cases(command):
    far = b"nop\n" * 69998 + b"\tjmp >1\nnop\n"
    return memory_cases(command) + same_file_cases() + [
        Case("junk %d" % seed, ["junk.src"], files={"junk.src": junk(seed, 65536)},
             stdout=None, stderr=None, status=1, want_files={"junk.asm": ANY_CONTENT})
        for seed in range(3)
    ] + [
        Case("NUL bytes pass in code and comments", ["zeros.src"],
             files={"zeros.src": b"\x00^1\x00;\x00<1\x00\n\x00"},
             results=[("zeros.src", "zeros.asm")], next_value=2,
             want_files={"zeros.asm": b"\x00?01\x00;\x00<1\x00\n\x00"}),
        Case("a promise on line 69999 reported after 70000 lines", ["far.src"],
             files={"far.src": far},
             stdout=diagnostics("far.src", (69999, "Reference to undefined label")),
             results=[("far.src", "far.asm", errors(1))], next_value=2,
             status=1, want_files={"far.asm": far.replace(b">1", b"?01")}),
        too_many_labels(),
    ] + full_file_cases() + closed_pipe_cases()


def full_file_cases():
    """A destination file that can take no more (a file size limit): a
    large output is handed on while the translation goes on, a small one
    written at the end; either way the write error ends the run, and what
    fitted is in the file."""
    def case(name, lines, limit):
        source = b"^1:\n" + b"\tjmp <1 ; again\n" * lines
        translation = b"?01:\n" + b"\tjmp ?01 ; again\n" * lines
        return Case(name, ["t.src"], files={"t.src": source},
                    results=[("t.src", "t.asm", b"")], ends=WRITE_ERROR,
                    want_files={"t.asm": translation[:limit]},
                    file_size_limit=limit, platforms=LINUX)
    return [
        case("a full destination file, found while translating", 200000, MIB),
        case("a full destination file, found at its end", 100, 1000),
        case("SIGXFSZ at a file size limit of 64 KiB does not end the run", 5000, 65536),
    ]


def closed_pipe_cases():
    """Standard output a pipe whose reader has gone (SIGPIPE): diagnostics
    are written unchecked, so the run goes on; a destination there is a
    failed write."""
    bad = b"jmp <1\n" * 100000
    return [
        Case("SIGPIPE: diagnostics to a pipe nobody reads, the run goes on",
             ["bad.src", "good.src"], files={"bad.src": bad, "good.src": b"^1 jmp <1\n"},
             stdout_closed=True,
             results=[("bad.src", "bad.asm", errors(100000)), ("good.src", "good.asm")],
             next_value=2,
             want_files={"bad.asm": b"jmp ", "good.asm": b"?01 jmp ?01\n"}),
        Case("SIGPIPE: a destination on a pipe nobody reads is a write error",
             ["good.src,."], files={"good.src": b"^1 jmp <1\n"}, stdout_closed=True,
             results=[("good.src", ".", b"")], ends=WRITE_ERROR),
    ]
