"""Translation as a user sees it: bytes in, bytes out, line diagnostics."""
from case import one_source as one

UNDEFINED = "Reference to undefined label"


CASES = [
    one("markers, escapes, comments and a scope line",
        b"^1:\tmov al,'\\;'\t; >1 stays\r\n"
        b"\tjnz <1\n\tjmp >2\n\\^3 ^2:\n^!^1 \\^2 a\\;b\n\tret",
        b"?01:\tmov al,';'\t; >1 stays\r\n"
        b"\tjnz ?01\n\tjmp ?02\n^3 ?02:\n^1 \\^2 a;b\n\tret", counter=3),
    one("open promises at the end leave a complete destination",
        b"jmp >5\njmp >2\n", b"jmp ?01\njmp ?02\n",
        [(2, UNDEFINED), (1, UNDEFINED)], counter=3),
    one("errors stop the destination mid-line, scanning goes on",
        b"a\n" * 5 + b"x" * 600 + b"\n\x80\nmov ax,<3\n^1\n",
        b"a\n" * 5, [(6, "Line too long"), (7, "Invalid character"), (8, UNDEFINED)],
        counter=2),
    one("a diagnostic far past line 65535", b"\n" * 69999 + b"<1\n", b"\n" * 69999,
        [(70000, UNDEFINED)]),
    one("a kept promise frees its digit for the next forward reference",
        b"\tjmp >1\n^1:\tnop\n\tjmp >1\n^1:\tret\n",
        b"\tjmp ?01\n?01:\tnop\n\tjmp ?02\n?02:\tret\n", counter=3),
    one("a forward reference after a kept promise needs a definition of its own",
        b"\tjmp >1\n^1:\tnop\n\tjmp >1\n", b"\tjmp ?01\n?01:\tnop\n\tjmp ?02\n",
        [(3, UNDEFINED)], counter=3),
]
