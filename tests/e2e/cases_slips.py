"""Slips of the command line that must not cost a file: a stray word whose
derived destination is a source the same command line names, a second
source translated into a file the run has just written, a destination
that reaches a later source through a link or another path, and a
destination that is a jobfile of the run. Each such file specification is
refused with "Can't open output", the run goes on and ends with status 1.
And what must stay allowed."""
import os

from case import (CANT_OPEN_OUTPUT, CANT_OPEN_SOURCE, LINUX, WINDOWS, Case,
                  make_directory)
from cases_jobfiles import fifo_with

HAND = b"^1: nop\n\tjmp <1\n"       # a hand-written source
OLD = b"?07: nop\n\tjmp ?07\n"      # an earlier translation of it


def asm(number):
    return b"?%02d: nop\n\tjmp ?%02d\n" % (number, number)


def missing(*names):
    """Words that name no file: each a skipped source."""
    return [(name, name + ".asm", CANT_OPEN_SOURCE) for name in names]


def refused(source, destination):
    return (source, destination, CANT_OPEN_OUTPUT)


def symlink(name, target):
    """A setup that makes name a symbolic link to target."""
    return lambda folder: os.symlink(target, os.path.join(folder, name))


def hard_link(name, target):
    return lambda folder: os.link(os.path.join(folder, target), os.path.join(folder, name))


# A glob of prog.* as a jobfile: both words name each other's file.
GLOB_WORDS = b"prog.src prog.asm\n"
GLOB_FILES = {"prog.src": HAND, "prog.asm": OLD}
GLOB_REFUSED = [refused("prog.src", "prog.asm"), refused("prog.asm", "prog.src")]

# A later source reached through another name, whatever leads there.
THROUGH_ANOTHER_NAME = [
    Case("a symbolic link to a later source", ["a.src,out.asm", "b.src"],
         files={"a.src": HAND, "b.src": HAND}, setup=symlink("out.asm", "b.src"),
         results=[refused("a.src", "out.asm"), ("b.src", "b.asm")], next_value=2,
         want_files={"b.asm": asm(1)}, platforms=LINUX),
    Case("a hard link to a later source", ["a.src,out.asm", "b.src"],
         files={"a.src": HAND, "b.src": HAND}, setup=hard_link("out.asm", "b.src"),
         results=[refused("a.src", "out.asm"), ("b.src", "b.asm")], next_value=2,
         want_files={"b.asm": asm(1)}, platforms=LINUX),
    Case("another path to a later source", ["a.src,d/../b.src", "b.src"],
         files={"a.src": HAND, "b.src": HAND}, setup=make_directory("d"),
         results=[refused("a.src", "d/../b.src"), ("b.src", "b.asm")], next_value=2,
         want_files={"b.asm": asm(1)}),
    Case("a link to a source a jobfile names", ["a.src,out.asm", "@jobs"],
         files={"a.src": HAND, "b.src": HAND, "jobs": b"b.src\n"},
         setup=symlink("out.asm", "b.src"),
         results=[refused("a.src", "out.asm"), ("b.src", "b.asm")], next_value=2,
         want_files={"b.asm": asm(1)}, platforms=LINUX),
    Case("a pipe as jobfile names both files", ["@/dev/stdin"], stdin=GLOB_WORDS,
         files=GLOB_FILES, results=GLOB_REFUSED, platforms=LINUX),
    Case("process substitution as jobfile names both files", ["@/dev/fd/63"],
         pipes={63: GLOB_WORDS}, files=GLOB_FILES, results=GLOB_REFUSED, platforms=LINUX),
    Case("a FIFO as jobfile names both files", ["@jobs"], files=GLOB_FILES,
         setup=fifo_with("jobs", GLOB_WORDS), results=GLOB_REFUSED, timeout=10,
         platforms=LINUX),
    Case("a link to a source that a later pipe names", ["c.src,out.asm", "@/dev/stdin"],
         stdin=b"b.src", files={"b.src": HAND, "c.src": HAND},
         setup=symlink("out.asm", "b.src"),
         results=[refused("c.src", "out.asm"), ("b.src", "b.asm")], next_value=2,
         want_files={"b.asm": asm(1)}, platforms=LINUX),
]

def unreadable(name):
    """A setup that leaves name there, but for nobody to read."""
    return lambda folder: os.chmod(os.path.join(folder, name), 0)


# What the look-ahead cannot see may be anything: a jobfile it cannot read,
# one that is only made by the run, and standard input. Every destination
# that holds bytes and that the run did not write is refused then.
UNSEEN = [
    Case("a jobfile nobody may read hides a source behind a link",
         ["a.src,l0", "@j.job"],
         files={"a.src": HAND, "b.src": HAND, "j.job": b"b.src,b.asm\n"},
         setup=lambda folder: (symlink("l0", "b.src")(folder), unreadable("j.job")(folder),
                               os.chmod(os.path.join(folder, "b.src"), 0o666)),
         unprivileged=True, results=[refused("a.src", "l0")],
         ends=b"\nCan't open jobfile: @j.job\n", platforms=LINUX),
    Case("a jobfile made by an earlier file of the run",
         ["gen.src,j.job", "a.asm", "@j.job"],
         files={"gen.src": b"a.src,x.out\n", "a.src": HAND, "a.asm": OLD},
         results=[("gen.src", "j.job"), refused("a.asm", "a.src"), ("a.src", "x.out")],
         next_value=2, want_files={"j.job": b"a.src,x.out\n", "x.out": asm(1)}),
    Case("standard input is a source the run names",
         ["a.src,e.asm", ".,out.asm"], files={"a.src": HAND, "e.asm": HAND},
         stdin_from="e.asm",
         results=[refused("a.src", "e.asm"), (".", "out.asm")], next_value=2,
         want_files={"out.asm": asm(1)}),
]

# A jobfile is never written, whatever route leads to it.
JOBFILES_KEPT = [
    Case("a jobfile named later", ["a.src,b.job", "@b.job"],
         files={"a.src": HAND, "b.src": HAND, "b.job": b"b.src\n"},
         results=[refused("a.src", "b.job"), ("b.src", "b.asm")], next_value=2,
         want_files={"b.asm": asm(1)}),
    Case("a jobfile named later, by its derived name", ["b.src", "@b.asm"],
         files={"b.src": HAND, "b.asm": b"c.src\n", "c.src": HAND},
         results=[refused("b.src", "b.asm"), ("c.src", "c.asm")], next_value=2,
         want_files={"c.asm": asm(1)}),
    Case("a jobfile through a link", ["a.src,out", "@jobs"],
         files={"a.src": HAND, "b.src": HAND, "jobs": b"b.src\n"},
         setup=symlink("out", "jobs"),
         results=[refused("a.src", "out"), ("b.src", "b.asm")], next_value=2,
         want_files={"b.asm": asm(1)}, platforms=LINUX),
    Case("a jobfile as standard output", ["a.src,.", "@jobs"],
         files={"a.src": HAND, "b.src": HAND, "jobs": b"b.src\n"},
         stdout_to="jobs", stdout_append=True,
         results=[refused("a.src", "."), ("b.src", "b.asm")], next_value=2,
         want_files={"b.asm": asm(1)}),
    Case("a jobfile named after a nested one", ["@jobs"],
         files={"jobs": b"a.src,more.job @more.job", "a.src": HAND, "more.job": b"a.src"},
         results=[refused("a.src", "more.job")],
         ends=b"\nAttempt to nest jobfiles: @more.job\n"),
]


CASES = THROUGH_ANOTHER_NAME + UNSEEN + JOBFILES_KEPT + [
    # The slips: the hand-written source survives each, and the status says
    # that not everything was done.
    Case("a comment in a jobfile names the old translation", ["@build.job"],
         files={"build.job": b"# note: kernel.asm is made from this\nkernel.src\n",
                "kernel.src": HAND, "kernel.asm": OLD},
         results=[*missing("#", "note:"), refused("kernel.asm", "kernel.src"),
                  *missing("is", "made", "from", "this"),
                  refused("kernel.src", "kernel.asm")]),
    Case("a compiler habit: -o before the output", ["-o", "prog.asm", "prog.src"],
         files={"prog.src": HAND, "prog.asm": OLD},
         results=[*missing("-o"), refused("prog.asm", "prog.src"),
                  refused("prog.src", "prog.asm")]),
    Case("every file of a folder, as a glob sorts them", ["prog.asm", "prog.src"],
         files={"prog.src": HAND, "prog.asm": OLD},
         results=[refused("prog.asm", "prog.src"), refused("prog.src", "prog.asm")]),
    Case("a space for the comma before an older generated file", ["prog.src", "prog.s"],
         files={"prog.src": HAND, "prog.s": OLD},
         results=[("prog.src", "prog.asm"), refused("prog.s", "prog.asm")], next_value=2,
         want_files={"prog.asm": asm(1)}),
    Case("two sources into one explicit destination", ["a.src,out.asm", "b.src,out.asm"],
         files={"a.src": HAND, "b.src": HAND},
         results=[("a.src", "out.asm"), refused("b.src", "out.asm")], next_value=2,
         want_files={"out.asm": asm(1)}),
    Case("one destination reached by two paths",
         ["a.src,d/out.asm", "b.src,./d/../d/out.asm"],
         files={"a.src": HAND, "b.src": HAND}, setup=make_directory("d"),
         results=[("a.src", "d/out.asm"), refused("b.src", "./d/../d/out.asm")],
         next_value=2,
         want_files={"d/out.asm": asm(1)}),
    Case("standard output onto a file written by name", ["a.src,out.asm", "b.src,."],
         files={"a.src": HAND, "b.src": HAND}, stdout_to="out.asm",
         results=[("a.src", "out.asm"), refused("b.src", ".")], next_value=2,
         want_files={"out.asm": asm(1)}),
    Case("a file written through standard output, then by name",
                                                                  ["a.src,.",
                                                                   "b.src,out.asm"],
         files={"a.src": HAND, "b.src": HAND}, stdout_to="out.asm",
         results=[("a.src", "."), refused("b.src", "out.asm")], next_value=2,
         want_files={"out.asm": asm(1)}),
    Case("two sources through standard output, then the first by name",
         ["a.src,.", "b.src,.", "a.src,out.txt"],
         files={"a.src": HAND, "b.src": HAND}, stdout_to="out.txt",
         results=[("a.src", "."), ("b.src", "."), refused("a.src", "out.txt")],
         next_value=3, want_files={"out.txt": asm(1) + asm(2)}),
    # The same source to standard output keeps the file's "written by name".
    Case("a file written by name, its source again through standard output, then another",
         ["a.src,o", "a.src,.", "b.src,."],
         files={"a.src": HAND, "b.src": HAND, "o": b""}, stdout_to="o", stdout_append=True,
         results=[("a.src", "o"), ("a.src", "."), refused("b.src", ".")], next_value=3,
         want_files={"o": asm(1) + asm(2)}),
    # The jobfile is read while the run goes on: it is not written, whatever
    # made it.
    Case("a jobfile made by the run, then read, names itself as destination",
         ["a.src,j.txt", "@j.txt"], files={"a.src": b"a.src,j.txt\n"},
         results=[("a.src", "j.txt"), refused("a.src", "j.txt")],
         want_files={"j.txt": b"a.src,j.txt\n"}),
    Case("a derived destination, then standard output onto it", ["a.src", "b.src,."],
         files={"a.src": HAND, "b.src": HAND}, stdout_to="a.asm",
         results=[("a.src", "a.asm"), refused("b.src", ".")], next_value=2,
         want_files={"a.asm": asm(1)}),

    # What stays allowed.
    Case("a later source that does not exist yet", ["a.src", "a.asm,b.asm"],
         files={"a.src": HAND},
         results=[("a.src", "a.asm"), ("a.asm", "b.asm")], next_value=2,
         want_files={"a.asm": asm(1), "b.asm": asm(1)}),
    Case("a link to a file the run neither reads nor names", ["a.src,out.asm"],
         files={"a.src": HAND, "kept.txt": OLD}, setup=symlink("out.asm", "kept.txt"),
         results=[("a.src", "out.asm")], next_value=2,
         want_files={"kept.txt": asm(1)}, platforms=LINUX),
    Case("a later source written by the name it is read by", ["a.src,b.src", "b.src"],
         files={"a.src": b"\\^1: nop\n", "b.src": OLD},
         results=[("a.src", "b.src"), ("b.src", "b.asm")], next_value=2,
         want_files={"b.src": b"^1: nop\n", "b.asm": b"?01: nop\n"}),
    Case("two stages through an explicit destination", ["a.src,mid.txt", "mid.txt,b.asm"],
         files={"a.src": HAND, "mid.txt": OLD},
         results=[("a.src", "mid.txt"), ("mid.txt", "b.asm")], next_value=2,
         want_files={"mid.txt": asm(1), "b.asm": asm(1)}),
    Case("the same source twice into its file", ["a.src", "a.src"], files={"a.src": HAND},
         results=[("a.src", "a.asm")] * 2, next_value=3,
         want_files={"a.asm": asm(2)}),
    # The second "." finds standard input at its end: an empty translation.
    Case("standard input twice into its file", [".,f", ".,f"], stdin=HAND,
         results=[(".", "f"), (".", "f")], next_value=2, want_files={"f": b""}),
    Case("two translations to standard output in a file", ["a.src,.", "b.src,."],
         files={"a.src": HAND, "b.src": HAND}, stdout_to="out.txt",
         results=[("a.src", "."), ("b.src", ".")], next_value=3,
         want_files={"out.txt": asm(1) + asm(2)}),
    Case("/dev/null takes every file", ["a.src,/dev/null", "b.src,/dev/null", "c.src,."],
         files={"a.src": HAND, "b.src": HAND, "c.src": HAND}, stdout_to="/dev/null",
         results=[("a.src", "/dev/null"), ("b.src", "/dev/null"), ("c.src", ".")],
         next_value=4, platforms=LINUX),
    Case("NUL takes every file", ["a.src,NUL", "b.src,NUL"],
         files={"a.src": HAND, "b.src": HAND},
         results=[("a.src", "NUL"), ("b.src", "NUL")], next_value=3,
         platforms=WINDOWS),
]
