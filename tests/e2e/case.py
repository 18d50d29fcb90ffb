"""One end-to-end case, and the console texts most cases expect."""
import os
import sys
from dataclasses import dataclass, field
from typing import Callable, Dict, List, Optional, Tuple


ANY_CONTENT = object()  # a wanted file whose content is not compared


@dataclass
class Case:
    name: str
    args: List[str]
    files: Dict[str, bytes] = field(default_factory=dict)  # the folder before
    stdin: Optional[bytes] = None          # None: /dev/null
    stdout: Optional[bytes] = b""          # None: not compared
    stderr: Optional[bytes] = b""          # None: not compared
    # None: 1 when a file has a result other than "No errors" or the run
    # ends at once, else 0
    status: Optional[int] = None
    # None: absent; ANY_CONTENT: present
    want_files: Dict[str, object] = field(default_factory=dict)
    setup: Optional[Callable[[str], None]] = None  # called with the folder
    stdin_from: Optional[str] = None       # a file of the folder as stdin
    # Descriptors the tool inherits, each the reading end of a pipe that
    # holds these bytes, as bash's <(...) hands them on as /dev/fd/N.
    pipes: Dict[int, bytes] = field(default_factory=dict)
    env: Dict[str, str] = field(default_factory=dict)  # added to the tool's
    stdout_to: Optional[str] = None        # stdout into a file (or a device)
    stdout_append: bool = False
    stdout_closed: bool = False            # stdout a pipe nobody reads
    # stdout a pipe made non-blocking, read slowly: a write may find it full
    stdout_slow_nonblocking: bool = False
    closed: Tuple[int, ...] = ()           # descriptors the tool starts without
    address_space_limit: int = 0
    file_size_limit: int = 0               # bytes a file may grow to
    open_files_limit: int = 0              # descriptors the tool may have
    unprivileged: bool = False             # as root, run as nobody instead
    timeout: int = 60
    # Where the case holds. On Windows text mode reads CR LF as a newline,
    # stops at Ctrl-Z and writes each newline as CR LF; cases that show the
    # difference hold on one platform only.
    platforms: Tuple[str, ...] = ("linux", "windows")
    # Standard error as fields, when results is given: the banner, for each
    # (source, destination) or (source, destination, result) its progress
    # line and result ("No errors" unless given), then the message that
    # ends the run at once, or else the report of next_value.
    results: Optional[List[tuple]] = None
    next_value: int = 1
    hex_report: bool = False
    ends: bytes = b""

    def __post_init__(self):
        if self.results is not None:
            self.stderr = console(self.results, self.next_value, self.hex_report, self.ends)
        if self.status is None:
            failed = self.ends or any(len(r) > 2 and r[2] != NO_ERRORS
                                      for r in self.results or ())
            self.status = 1 if failed else 0


def expected_version():
    """The version the tool must report, as CMake knows it: ctest passes it
    in TAGWRT_VERSION."""
    version = os.environ.get("TAGWRT_VERSION")
    if not version:
        sys.exit("TAGWRT_VERSION is not set: run the test through ctest, or set it"
                 " to the version of project() in CMakeLists.txt")
    return version.encode()


BANNER = b"\nTagwright, vers " + expected_version() + b"\n\n"
NO_ERRORS = b"No errors\n"
CANT_OPEN_SOURCE = b"Can't open source\n"
CANT_OPEN_OUTPUT = b"Can't open output\n"
WRITE_ERROR = b"Output file write error!  Aborting...\n"


LINUX = ("linux",)
WINDOWS = ("windows",)


def progress(source, destination):
    return b"    %s -> %s    " % (source.encode("latin-1"), destination.encode("latin-1"))


def errors(count):
    return b"%d error%s\n" % (count, b" " if count == 1 else b"s")


def report(value):
    return b"\nNext substitution value: %d\n" % value


def report_hex(value):
    return b"\nNext substitution value: 0x%04X\n" % value


def translated(source, destination, result=NO_ERRORS):
    return progress(source, destination) + result


def console(results, next_value=1, hex_report=False, ends=b""):
    """Standard error of a run: see Case.results."""
    lines = b"".join(translated(*result) for result in results)
    end = ends or (report_hex if hex_report else report)(next_value)
    return BANNER + lines + end


def diagnostics(name, *lines):
    """The separating newline, then one "name(line): message" per pair."""
    return b"\n" + b"".join(b"%s(%d): %s\n" % (name.encode("latin-1"), n, m.encode())
                            for n, m in lines)


def one_source(name, source, destination, lines=(), counter=1,
               platforms=("linux", "windows"), env=None):
    """t.src translated to t.asm: the destination, the (line, message) pairs
    of its diagnostics, and the counter at the end."""
    result = errors(len(lines)) if lines else NO_ERRORS
    return Case(name, ["t.src"], files={"t.src": source},
                stdout=diagnostics("t.src", *lines) if lines else b"",
                results=[("t.src", "t.asm", result)], next_value=counter,
                want_files={"t.asm": destination},
                platforms=platforms, env=env or {})


def make_directory(name):
    """A setup that makes the directory name in the case's folder."""
    return lambda folder: os.mkdir(os.path.join(folder, name))
