"""Jobfiles: "@name" hands out the words of a file in its place."""
import os
import threading

from case import CANT_OPEN_SOURCE, LINUX, Case, make_directory

SRC = b"^1: jmp <1\n"


def asm(number, prefix=b"?"):
    return b"%s%02d: jmp %s%02d\n" % (prefix, number, prefix, number)


def fatal(name, args, files, message, done=(), want_files=None):
    return Case(name, args, files=files, results=list(done), ends=message,
                want_files=want_files or {})


def fifo_with(name, data):
    """A setup that makes the FIFO name, and a writer that gives it data once,
    to the first reader that opens it."""
    def setup(folder):
        path = os.path.join(folder, name)
        os.mkfifo(path)

        def write():
            with open(path, "wb") as fifo:
                fifo.write(data)
        threading.Thread(target=write, daemon=True).start()
    return setup


# A jobfile that is no regular file can be read once only: the look-ahead
# for named sources must leave it to the run.
ONCE_ONLY = [
    Case("a pipe as jobfile", ["@/dev/stdin"], stdin=b"a.src\n", files={"a.src": SRC},
         results=[("a.src", "a.asm")], next_value=2, want_files={"a.asm": asm(1)},
         platforms=LINUX),
    Case("process substitution as jobfile", ["@/dev/fd/63"], pipes={63: b"a.src\n"},
         files={"a.src": SRC}, results=[("a.src", "a.asm")], next_value=2,
         want_files={"a.asm": asm(1)}, platforms=LINUX),
    Case("a FIFO as jobfile", ["@jobs"], setup=fifo_with("jobs", b"a.src\n"),
         files={"a.src": SRC}, results=[("a.src", "a.asm")], next_value=2,
         want_files={"a.asm": asm(1)}, timeout=10, platforms=LINUX),
    # Every jobfile is closed again by the look-ahead: 100 of them need no
    # more descriptors than one.
    Case("a hundred jobfiles with 64 descriptors", ["@j%d" % i for i in range(100)],
         files={"j%d" % i: b"s=%d" % (i + 1) for i in range(100)},
         results=[], next_value=100, open_files_limit=64),
]

CASES = ONCE_ONLY + [
    Case("jobfile words stand in its place", ["@jobs", "c.src"],
         files={"jobs": b"p=L a.src\nb.src\n", "a.src": SRC, "b.src": SRC, "c.src": SRC},
         results=[("a.src", "a.asm"), ("b.src", "b.asm"), ("c.src", "c.asm")], next_value=4,
         want_files={"a.asm": asm(1, b"L"), "b.asm": asm(2, b"L"), "c.asm": asm(3, b"L")}),
    Case("an empty jobfile alone gives the banner and the report", ["@empty"],
         files={"empty": b""}, results=[]),
    Case("white space only, then the command line goes on", ["@blank", "a.src"],
         files={"blank": b" \t\r\n\v\f \n", "a.src": SRC},
         results=[("a.src", "a.asm")], next_value=2,
         want_files={"a.asm": asm(1)}),
    Case("two jobfiles are read in turn", ["@one", "@two"],
         files={"one": b"a.src", "two": b"\tb.src,out\r\n", "a.src": SRC, "b.src": SRC},
         results=[("a.src", "a.asm"), ("b.src", "out")], next_value=3,
         want_files={"a.asm": asm(1), "out": asm(2)}),
    Case("long words are handed out whole", ["@jobs"],
         files={"jobs": b"p=" + b"P" * 100000 + b" " + b"n" * 100,
                "n" * 100: SRC},
         results=[("n" * 100, "n" * 95 + ".asm")], next_value=2,
         want_files={"n" * 95 + ".asm": asm(1, b"P" * 100000)}),
    Case("a high byte ends a word and is dropped", ["@jobs"],
         files={"jobs": b"a.src\xc3b.src \xa9c", "a.src": SRC, "b.src": SRC},
         results=[("a.src", "a.asm"), ("b.src", "b.asm"),
                  ("\xa9c", "\xa9c.asm", CANT_OPEN_SOURCE)], next_value=3,
         status=1, want_files={"a.asm": asm(1), "b.asm": asm(2)}),
    Case("@ inside an argument is ordinary", ["p=@", "a.src", "user@example.com"],
         files={"a.src": SRC},
         results=[("a.src", "a.asm"),
                  ("user@example.com", "user@example.asm", CANT_OPEN_SOURCE)],
         next_value=2, want_files={"a.asm": asm(1, b"@")}),

    fatal("a nested jobfile as the first word", ["@jobs"],
          {"jobs": b"@more a.src", "more": b"a.src", "a.src": SRC},
          b"\nAttempt to nest jobfiles: @more\n"),
    fatal("a nested jobfile after words that were acted on", ["@jobs", "b.src"],
          {"jobs": b"a.src\n@more", "a.src": SRC, "b.src": SRC},
          b"\nAttempt to nest jobfiles: @more\n", done=[("a.src", "a.asm")],
          want_files={"a.asm": asm(1)}),
    # The run ends at the nested jobfile: what stands after it names no
    # source, and the file of that name is a destination like any other.
    fatal("the words after a nested jobfile name nothing", ["a.src", "@jobs"],
          {"jobs": b"@more a.asm", "more": b"", "a.src": SRC, "a.asm": b"old\n"},
          b"\nAttempt to nest jobfiles: @more\n", done=[("a.src", "a.asm")],
          want_files={"a.asm": asm(1)}),
    # A fatal stop writes out what standard output holds.
    Case("an invalid option after a file with errors", ["bad.src", "s=zz"],
         files={"bad.src": b"\tjmp <1\n"},
         stdout=b"\nbad.src(1): Reference to undefined label\n",
         results=[("bad.src", "bad.asm", b"1 error \n")],
         ends=b"Invalid command-line argument: s=zz\n", want_files={"bad.asm": b"\tjmp "}),
    fatal("an invalid option in a jobfile", ["@jobs"], {"jobs": b"a.src s=x", "a.src": SRC},
          b"Invalid command-line argument: s=x\n", done=[("a.src", "a.asm")],
          want_files={"a.asm": asm(1)}),
    fatal("@ alone names the empty file", ["@"], {}, b"\nCan't open jobfile: @\n"),
    fatal("a missing jobfile", ["a.src", "@nojobs"], {"a.src": SRC},
          b"\nCan't open jobfile: @nojobs\n", done=[("a.src", "a.asm")],
          want_files={"a.asm": asm(1)}),
    Case("a directory is no jobfile", ["@d"], setup=make_directory("d"), status=1,
         results=[], ends=b"\nCan't open jobfile: @d\n"),
    Case("a jobfile that cannot be read", ["@/proc/self/mem"], status=1,
         results=[], ends=b"\nError reading jobfile: @/proc/self/mem\n", platforms=LINUX),
]
