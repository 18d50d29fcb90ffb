#!/usr/bin/env python3
"""Writes a generated assembler source of a given size.

usage: make_source.py marked|plain SIZE_BYTES OUTPUT

marked: assembler-like lines with local labels: definitions, backward and
forward references, escaped markers, escaped semicolons, comments, and a
scope line every few hundred lines. Every scope answers its own forward
references, so the translation has no errors. One run hands out at most
65535 label numbers; once the scopes written so far would pass that, the
rest of the file uses the same scopes with their markers escaped, so the
scanner still meets them but the counter stops growing.

plain: assembler lines and comments with no marker at all.
"""
import random
import sys

LABEL_BUDGET = 65000
MNEMONICS = ["mov", "add", "sub", "cmp", "xor", "and", "or", "test", "lea", "shl"]
REGISTERS = ["eax", "ebx", "ecx", "edx", "esi", "edi", "r8", "r9", "rax", "rbx"]
COMMENTS = ["", "", "", "\t; next element", "\t; keep the carry", "\t; loop count",
            "\t; restore the frame", "\t; see the table above: <1 >2 ^3"]


def instruction(rng):
    op = rng.choice(MNEMONICS)
    return "\t%s\t%s, %s%s\n" % (op, rng.choice(REGISTERS),
                                rng.choice(REGISTERS + ["[rbp-8]", "0x10", "'\\;'"]),
                                rng.choice(COMMENTS))


def scope(rng):
    """One scope: a few loops and skips over digits 0 to 9, ended by ^!.
    Returns the text and the number of fresh labels it takes."""
    lines, fresh = [], 0
    for _ in range(rng.randint(20, 40)):
        d = rng.randint(0, 9)
        kind = rng.random()
        if kind < 0.5:  # a loop: define, body, jump back
            lines.append("^%d:%s" % (d, instruction(rng)))
            lines += [instruction(rng) for _ in range(rng.randint(1, 6))]
            lines.append("\tjnz\t<%d\t\t; again\n" % d)
        else:  # a skip: jump forward, body, define
            lines.append("\tjz\t>%d\n" % d)
            lines += [instruction(rng) for _ in range(rng.randint(1, 6))]
            lines.append("^%d:%s" % (d, instruction(rng)))
        fresh += 1
        if rng.random() < 0.1:
            lines.append("\tdb\t'\\^%d', 0\t; a literal marker\n" % d)
    lines.append("^!\n")
    return "".join(lines), fresh


def escape_markers(text):
    out = []
    for line in text.splitlines(True):
        if line.startswith("^!"):
            out.append(line)
            continue
        code, sep, comment = line.partition(";")
        for m in "^<>":
            for d in "0123456789":
                code = code.replace("\\" + m + d, "\x00").replace(m + d, "\\" + m + d)
                code = code.replace("\x00", "\\" + m + d)
        out.append(code + sep + comment)
    return "".join(out)


def plain_block(rng):
    return "".join(instruction(rng).replace("<1 >2 ^3", "the entry") for _ in range(400))


def main():
    kind, size, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    rng = random.Random(1)
    if kind == "marked":
        pool = [scope(rng) for _ in range(64)]
        pool = [(text, fresh, escape_markers(text)) for text, fresh in pool]
    else:
        pool = [(plain_block(rng), 0, None) for _ in range(64)]
    written, labels = 0, 0
    with open(path, "w", newline="") as f:
        while written < size:
            text, fresh, escaped = pool[rng.randrange(len(pool))]
            if labels + fresh > LABEL_BUDGET:
                text = escaped
            else:
                labels += fresh
            f.write(text)
            written += len(text)


if __name__ == "__main__":
    main()
