"""What text mode does to the bytes. On Linux it converts nothing: CR and
Ctrl-Z are ordinary bytes. On Windows reading turns CR LF into a newline,
even where the pair is split between two reads of the 32768-byte buffer,
passes a lone CR, and stops at Ctrl-Z; writing turns each newline into
CR LF (the runner converts the expected bytes for that)."""
from case import CANT_OPEN_SOURCE, LINUX, WINDOWS, Case, one_source

UNDEFINED = "Reference to undefined label"
# 6553 lines of five bytes: the CR of the next line end is byte 32767.
BEFORE_BOUNDARY = b"nop\r\n" * 6553 + b"^1"


def one(name, source, destination, platforms, lines=(), counter=1):
    return one_source(name, source, destination, lines, counter, platforms)


CASES = [
    one("CR LF lines keep their line ends", b"^1:\r\n\tjmp <1\r\n",
        b"?01:\r\n\tjmp ?01\r\n", ("linux", "windows"), counter=2),
    one("a CR LF split across two reads is one newline",
        BEFORE_BOUNDARY + b"\r\n\tjmp <1\r\n",
        b"nop\n" * 6553 + b"?01\n\tjmp ?01\n", WINDOWS, counter=2),
    one("a lone CR in code and comment passes", b"a\rb ^1 ; c\rd <2\r\n",
        b"a\rb ?01 ; c\rd <2\n", WINDOWS, counter=2),

    one("Ctrl-Z ends the source; a promise before it is reported",
        b"\tjmp >1\n^2:\n\x1a^1:\n\tjmp <2\n", b"\tjmp ?01\n?02:\n", WINDOWS,
        [(1, UNDEFINED)], counter=3),
    one("Ctrl-Z is an ordinary byte",
        b"\tjmp >1\n^2:\n\x1a^1:\n\tjmp <2\n", b"\tjmp ?01\n?02:\n\x1a?01:\n\tjmp ?02\n",
        LINUX, counter=3),
    one("bytes pass unchanged: CR, Ctrl-Z, NUL, high bytes in comments",
        b"a\rb\x1a\x00^1 ; \xff\xfe\n", b"a\rb\x1a\x00?01 ; \xff\xfe\n", LINUX, counter=2),

    # The CR of a CR LF line end counts only where text mode keeps it.
    one("510 characters and CR LF fit", b"a" * 510 + b"\r\n", b"a" * 510 + b"\r\n",
        WINDOWS),
    one("511 characters and CR LF are too long", b"a" * 511 + b"\r\nok\r\n", b"",
        WINDOWS, [(1, "Line too long")]),
    one("510 characters, CR and LF are too long", b"a" * 510 + b"\r\nok\r\n", b"",
        LINUX, [(1, "Line too long")]),
    one("509 characters, CR and LF fit", b"a" * 509 + b"\r\n", b"a" * 509 + b"\r\n",
        LINUX),

    Case("Ctrl-Z ends a jobfile", ["@jobs", "b.src"],
         files={"jobs": b"a.src\x1ab.src c.src", "a.src": b"^1\n", "b.src": b"^1\n"},
         results=[("a.src", "a.asm"), ("b.src", "b.asm")], next_value=3,
         want_files={"a.asm": b"?01\n", "b.asm": b"?02\n"},
         platforms=WINDOWS),
    Case("Ctrl-Z is part of a jobfile word", ["@jobs"],
         files={"jobs": b"a.src\x1ab.src"},
         results=[("a.src\x1ab.src", "a.asm", CANT_OPEN_SOURCE)],
         status=1, platforms=LINUX),
]
