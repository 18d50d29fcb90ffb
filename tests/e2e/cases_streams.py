"""The standard streams as a parent may leave them: closed, so that the
next file the tool opens would take their place, or made non-blocking
and read slowly, so that a write finds no room."""
from case import CANT_OPEN_OUTPUT, CANT_OPEN_SOURCE, LINUX, Case, errors

UNDEFINED = b"Reference to undefined label"
# A source on standard input whose every line after the second is an error.
ERRORS = 3000
WITH_ERRORS = b"^1: nop\n jmp <1\n" + b" jmp <7\n" * ERRORS
DIAGNOSTICS = b"\n" + b"".join(b".(%d): %s\n" % (n, UNDEFINED) for n in range(3, 3 + ERRORS))
BEFORE_THE_ERROR = b"?01: nop\n jmp ?01\n jmp "

CASES = [
    Case("standard output closed: the destination does not take its place",
         [".,cl.asm"], stdin=WITH_ERRORS, closed=(1,), stdout=None,
         results=[(".", "cl.asm", errors(ERRORS))], next_value=2,
         want_files={"cl.asm": BEFORE_THE_ERROR}, platforms=LINUX),
    Case("standard output closed: a translation to it is refused",
         ["a.src,.", "b.src"], files={"a.src": b"^1 <1\n", "b.src": b"^1 <1\n"},
         closed=(1,), stdout=None,
         results=[("a.src", ".", CANT_OPEN_OUTPUT), ("b.src", "b.asm")], next_value=2,
         want_files={"b.asm": b"?01 ?01\n"}, platforms=LINUX),
    Case("standard input closed: its source cannot be opened",
         [".,x.asm", "a.src"], files={"a.src": b"^1 <1\n"}, closed=(0,),
         results=[(".", "x.asm", CANT_OPEN_SOURCE), ("a.src", "a.asm")], next_value=2,
         want_files={"a.asm": b"?01 ?01\n"}, platforms=LINUX),
    Case("standard error closed: no file takes what it is told",
         ["a.src", "@jobs"], files={"a.src": b"^1 <1\n", "jobs": b"b.src\n",
                                    "b.src": b"\tjmp <3\n"},
         closed=(2,), stderr=None, stdout=None, status=1,
         want_files={"a.asm": b"?01 ?01\n", "b.asm": b"\tjmp "}, platforms=LINUX),
    Case("a non-blocking standard output, read slowly, gets every diagnostic",
         [".,out.asm"], stdin=WITH_ERRORS, stdout_slow_nonblocking=True,
         stdout=DIAGNOSTICS, results=[(".", "out.asm", errors(ERRORS))], next_value=2,
         want_files={"out.asm": BEFORE_THE_ERROR}, platforms=LINUX),
    Case("a non-blocking standard output, read slowly, as destination too",
         [".,."], stdin=WITH_ERRORS, stdout_slow_nonblocking=True,
         stdout=BEFORE_THE_ERROR + DIAGNOSTICS, results=[(".", ".", errors(ERRORS))],
         next_value=2, platforms=LINUX),
]
