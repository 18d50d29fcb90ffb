"""The options s=, p=, +x and -x among the file specifications."""
from case import CANT_OPEN_SOURCE, LINUX, Case, diagnostics, errors

SRC = b"^1: jmp >2\n^2: jmp <1\n"


def labels(first, second, prefix=b"?"):
    return b"%s%s: jmp %s%s\n%s%s: jmp %s%s\n" % (prefix, first, prefix, second,
                                                  prefix, second, prefix, first)


def run(name, args, files, wanted, next_value, hex_report=False, status=None, stdout=b"",
        platforms=("linux", "windows")):
    results = [(f, f.replace(".src", ".asm")) for f in args if f.endswith(".src")]
    return Case(name, args, files=files, results=results, next_value=next_value,
                hex_report=hex_report, status=status, stdout=stdout, want_files=wanted,
                platforms=platforms)


def invalid(argument):
    return Case("invalid option " + argument, [argument],
                results=[], ends=b"Invalid command-line argument: %s\n" % argument.encode())


CASES = [
    run("hexadecimal for the first file only", ["+x", "a.src", "-x", "b.src"],
        {"a.src": SRC, "b.src": SRC},
        {"a.asm": labels(b"0001", b"0002"), "b.asm": labels(b"03", b"04")}, 5),
    run("+X and a hexadecimal report", ["+X", "a.src"], {"a.src": SRC},
        {"a.asm": labels(b"0001", b"0002")}, 3, hex_report=True),
    run("s= before each file numbers both alike", ["s=5", "a.src", "s=5", "b.src"],
        {"a.src": SRC, "b.src": SRC},
        {"a.asm": labels(b"05", b"06"), "b.asm": labels(b"05", b"06")}, 7),
    run("S=0x1f in hexadecimal", ["S=0x1f", "+x", "a.src"], {"a.src": SRC},
        {"a.asm": labels(b"001F", b"0020")}, 0x21, hex_report=True),
    run("p=L", ["p=L", "a.src"], {"a.src": SRC}, {"a.asm": labels(b"01", b"02", b"L")},
        3),
    run("P=loc_ keeps its case", ["P=loc_", "a.src"], {"a.src": SRC},
        {"a.asm": labels(b"01", b"02", b"loc_")}, 3),
    run("a comma belongs to the prefix", ["p=a,b", "a.src"], {"a.src": SRC},
        {"a.asm": labels(b"01", b"02", b"a,b")}, 3),
    # A Windows command line holds at most 32767 characters.
    run("a long prefix", ["p=" + "L" * 100000, "a.src"], {"a.src": SRC},
        {"a.asm": labels(b"01", b"02", b"L" * 100000)}, 3, platforms=LINUX),
    run("s=4294967295 is 65535", ["s=4294967295", "a.src"], {"a.src": b"^1\n"},
        {"a.asm": b"?65535\n"}, 0),
    Case("options alone give the banner and the report", ["s=7", "p=x", "-x"],
         results=[], next_value=7),
    Case("the hexadecimal report has upper-case letters", ["+x", "s=26"],
         results=[], next_value=26, hex_report=True),
    Case("x and +xx are file specifications", ["x", "+xx"],
         results=[("x", "x.asm", CANT_OPEN_SOURCE), ("+xx", "+xx.asm", CANT_OPEN_SOURCE)]),
    Case("an invalid option ends the run, earlier files stay", ["a.src", "s=0", "b.src"],
         files={"a.src": SRC, "b.src": SRC}, want_files={"a.asm": labels(b"01", b"02")},
         results=[("a.src", "a.asm")], ends=b"Invalid command-line argument: s=0\n",
         status=1),
    Case("the counter wraps to 0 and refuses fresh labels until s=",
         ["s=65535", "a.src", "b.src", "s=1", "c.src"],
         files={"a.src": b"^1 ^2\n", "b.src": b"nop\n>1\n", "c.src": b"^1\n"},
         stdout=diagnostics("a.src", (1, "Too many labels"))
         + diagnostics("b.src", (2, "Too many labels")),
         results=[("a.src", "a.asm", errors(1)), ("b.src", "b.asm", errors(1)),
                  ("c.src", "c.asm")], next_value=2,
         want_files={"a.asm": b"?65535 ", "b.asm": b"nop\n", "c.asm": b"?01\n"}),
] + [invalid(a) for a in ["s=0", "s=", "s=0x", "s=-1", "s=+5", "s=12ab", "s=65536",
                          "s=078", "s=4294967296", "s=5,out.asm", "p=", "P="]]
