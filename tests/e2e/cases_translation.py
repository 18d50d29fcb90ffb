"""Translation as a user sees it: bytes in, bytes out, line diagnostics."""
import os
import re

from case import one_source as one


def block_way_names():
    """The ways' names, as the table of translate/fast/block_way.h has them."""
    table = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                         "translate", "fast", "block_way.h")
    with open(table) as f:
        return re.findall(r'\{BlockWay::\w+, "(\w+)"', f.read())


UNDEFINED = "Reference to undefined label"

# Lines across many blocks, markers in each; the last far past a block.
BLOCKS_SOURCE = b"".join(b"^%d: mov ax, %d ; >1 <2\n\tjmp >%d\n" % (i % 10, i, (i + 1) % 10)
                         for i in range(200)) + b"x" * 100 + b"<9\n^0: ret\n"
BLOCKS_WANT = b"".join(b"?%02d: mov ax, %d ; >1 <2\n\tjmp ?%02d\n" % (i + 1, i, i + 2)
                       for i in range(200)) + b"x" * 100 + b"?200\n?201: ret\n"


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
] + [
    # Whatever the variable asks for, a way the processor can run does the
    # work: a way it lacks, or a name of none, gives the same bytes.
    one("TAGWRT_BLOCK_WAY=%s" % way, BLOCKS_SOURCE, BLOCKS_WANT, counter=202,
        env={"TAGWRT_BLOCK_WAY": way})
    for way in block_way_names() + ["", "fastest", "AVX2"]
]
