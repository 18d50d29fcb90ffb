#!/usr/bin/env python3
"""Benchmarks of tagwrt against the floor that cat, dd or cp set on the
same files, and against earlier builds.

usage: bench/run.py [--tagwrt PATH] [--runs N] [--size MIB] [--work DIR]
                    [--windows DIR] [--against COMMIT]...

Every figure is a pair of commands, each spawned directly (no shell), run
in turn A B A B ... after one warm-up each, with what earlier runs wrote
synced to disk before each run, untimed. A row gives each command's
median wall time and the ratio A/B taken pair by pair: its median, with
the least and the most in brackets, so that the machine's drift hits both
alike and shows as the spread. The rows:
  1. the realistic source to /dev/null and to a file against cat, to a
     file against dd (which copies through user space as a filter must),
     also with both held to one processor, and dd against cat; to a file
     beside other work, against dd in the same case: on two free
     processors, on two of which another program keeps one busy, two runs
     at once on two processors (make -j2), and as many runs at once as
     there are processors (make -j);
  2. the other kinds of source against cat to /dev/null: marker-free text,
     dense labels, CR LF line ends, lines with a 64 KiB comment, and one
     64 MiB line (too long to translate), and the realistic source once
     for each way of looking at blocks that the processor runs
     (TAGWRT_BLOCK_WAY);
  3. 3000 files of 20 KiB in one run against cat of them, a jobfile of
     20 000 small files (s=1 fNNNNN.src,/dev/null each) against cat of
     them, and start-up on a tiny file against cp of it, for the tool
     (static on Linux) and for a build of the same sources that loads the
     C library (TAGWRT_STATIC off, built in the work folder), and the two
     side by side;
  4. where the Windows build is there (the windows preset, DIR, default
     build/windows) and wine with it: tagwrt.exe on a 64 MiB source with
     CR LF line ends against text_copy.exe, both under wine;
  5. with --against COMMIT (any number of them): every kind of source, to
     /dev/null, the realistic one to a file too, and the jobfile of small
     files, against the release build of that commit of this repository
     (unpacked with git archive and built in the work folder, once), each
     build with its own way, the realistic source with both builds held
     to each way the processor runs, and the runs beside other work.
Each row gives the user and system seconds of each command beside its
wall time. Then peak memory (maximum resident set size, from GNU time,
median of five runs) on a 1 MiB and the big source, and over 100 000
files in one run, to /dev/null and to files, with what each file adds
over a run of one. Needs python3 and GNU time (Debian package time).
"""
import argparse
import contextlib
import os
import resource
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


class Command:
    """A command spawned directly: its arguments, where its standard output
    goes (a file, or /dev/null), what it adds to the environment, its
    folder, whether it is held to one processor or to a set of them, the
    exit status it must end with, and how many copies of it run at once,
    as make -j runs them (a file destination then gets a name each)."""

    def __init__(self, argv, out=os.devnull, env=None, cwd=None, one_cpu=False, status=0,
                 cpus=None, copies=1):
        self.argv, self.out, self.env, self.cwd, self.one_cpu = argv, out, env, cwd, one_cpu
        self.status, self.cpus, self.copies = status, cpus, copies

    def spawn_options(self):
        options = {"cwd": self.cwd, "stderr": subprocess.DEVNULL,
                   "env": dict(os.environ, **self.env) if self.env else None}
        cpus = {min(os.sched_getaffinity(0))} if self.one_cpu else self.cpus
        if cpus:
            options["preexec_fn"] = lambda: os.sched_setaffinity(0, cpus)
        return options

    def argv_of(self, copy):
        """The arguments of one copy: its own destination where it has one."""
        if self.copies == 1:
            return self.argv
        return [word.replace("out.asm", "out.asm%d" % copy)
                .replace("out.copy", "out.copy%d" % copy) for word in self.argv]


def timed(command):
    """Wall seconds of one run of the command, all its copies at once, and
    the user and system seconds of its processes."""
    with open(command.out, "wb") as out:
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        running = [subprocess.Popen(command.argv_of(copy), stdout=out,
                                    **command.spawn_options())
                   for copy in range(command.copies)]
        statuses = [process.wait() for process in running]
        seconds = time.perf_counter() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if any(status != command.status for status in statuses):
        sys.exit("status %s: %s" % (statuses, " ".join(command.argv)))
    return seconds, after.ru_utime - before.ru_utime, after.ru_stime - before.ru_stime


class Busy:
    """A loop that keeps one processor busy while it stands, as a
    neighbour of a build does."""

    def __init__(self, cpu):
        self.cpu = cpu

    def __enter__(self):
        self.loop = subprocess.Popen(["sh", "-c", "while :; do :; done"],
                                     preexec_fn=lambda: os.sched_setaffinity(0, {self.cpu}))
        return self

    def __exit__(self, *failure):
        self.loop.kill()
        self.loop.wait()


def peak_memory(arguments, runs=5, cwd=None):
    """Maximum resident set size in KiB, as GNU time reports it; the median
    of a few runs. With two threads the kernel's count moves by 100 to 300
    KiB from run to run, whatever the size of the source."""
    sizes = []
    for _ in range(runs):
        result = subprocess.run(["/usr/bin/time", "-f", "%M"] + arguments, cwd=cwd,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        sizes.append(int(result.stderr.decode().strip().splitlines()[-1]))
    return statistics.median(sizes)


def settle():
    """Writes out what earlier runs left dirty, untimed: otherwise a run may
    wait for the disk on behalf of the one before, whichever tool that was."""
    os.sync()


def pair(a, b, runs):
    """The median wall seconds of a and of b, the ratios a/b of the pairs
    (least, median, most), and the median user and system seconds of a and
    of b: on a shared disk the wall time of a run to a file moves more than
    the processor time does."""
    timed(a), timed(b)  # warm-up: files in the page cache
    runs_a, runs_b = [], []
    for _ in range(runs):
        settle()
        runs_a.append(timed(a))
        settle()
        runs_b.append(timed(b))
    ratios = [x[0] / y[0] for x, y in zip(runs_a, runs_b)]

    def medians(times):
        return tuple(statistics.median(t[i] for t in times) for i in range(3))
    (wall_a, user_a, system_a), (wall_b, user_b, system_b) = medians(runs_a), medians(runs_b)
    return (wall_a, wall_b, (min(ratios), statistics.median(ratios), max(ratios)),
            (user_a, system_a), (user_b, system_b))


def block_ways(tagwrt):
    """The ways of looking at blocks that this processor runs, as the tool
    names them, plainest first: the build's own fast_way prints them from
    the tool's table, built here beside the tool where it is missing."""
    build = os.path.dirname(tagwrt)
    fast_way = os.path.join(build, "fast_way")
    if not os.path.exists(fast_way):
        subprocess.run(["cmake", "--build", build, "--target", "fast_way"],
                       stdout=subprocess.DEVNULL, check=True)
    return subprocess.run([fast_way, "--ways"], capture_output=True, text=True,
                          check=True).stdout.split()


def build_commit(commit, work):
    """The release build of commit, made once in the work folder; its path."""
    sha = subprocess.run(["git", "-C", HERE, "rev-parse", "--short=12", commit + "^{commit}"],
                         capture_output=True, text=True, check=True).stdout.strip()
    tree = os.path.join(work, "against-" + sha)
    tool = os.path.join(tree, "build", "release", "tagwrt")
    if not os.path.exists(tool):
        os.makedirs(tree, exist_ok=True)
        subprocess.run("git -C %s archive %s | tar -x -C %s" % (os.path.join(HERE, ".."), sha, tree),
                       shell=True, check=True)
        for step in (["cmake", "--preset", "release"], ["cmake", "--build", "--preset", "release"]):
            subprocess.run(step, cwd=tree, stdout=subprocess.DEVNULL, check=True)
    return sha, tool


def build_dynamic(work):
    """The release build of these sources with the C library loaded at
    start (TAGWRT_STATIC off), made in the work folder; its path."""
    build = os.path.join(work, "dynamic-build")
    subprocess.run(["cmake", "-S", os.path.join(HERE, ".."), "-B", build,
                    "-DCMAKE_BUILD_TYPE=Release", "-DTAGWRT_TESTS=OFF", "-DTAGWRT_STATIC=OFF"],
                   stdout=subprocess.DEVNULL, check=True)
    subprocess.run(["cmake", "--build", build, "--target", "tagwrt"],
                   stdout=subprocess.DEVNULL, check=True)
    return os.path.join(build, "tagwrt")


def check_no_errors(tagwrt, source):
    result = subprocess.run([tagwrt, source + ",/dev/null"], capture_output=True)
    if b"No errors" not in result.stderr:
        sys.exit("the translation of %s did not end with No errors" % source)
    return result.stderr.decode().strip().splitlines()[-1]


def generate(kind, size, path):
    if not os.path.exists(path) or os.path.getsize(path) < size:
        subprocess.run([sys.executable, os.path.join(HERE, "make_source.py"), kind,
                        str(size), path], check=True)


def small_files(work, count=3000, size=20 << 10):
    """count sources of about size bytes each, cut from a realistic source
    before scope lines, so that no promise is cut off; their paths."""
    folder = os.path.join(work, "small")
    names = [os.path.join("small", "f%04d.src" % n) for n in range(count)]
    if all(os.path.exists(os.path.join(work, n)) for n in names):
        return [os.path.join(work, n) for n in names]
    os.makedirs(folder, exist_ok=True)
    whole = os.path.join(work, "small.whole")
    generate("marked", count * size * 2, whole)
    with open(whole, "rb") as f:
        text = f.read()
    start = 0
    for name in names:
        end = text.find(b"\n^!", start + size - 2048) + 1 or len(text)
        with open(os.path.join(work, name), "wb") as g:
            g.write(text[start:end])
        start = end
    os.remove(whole)
    return [os.path.join(work, n) for n in names]


def other_kinds(work, size):
    """The other kinds of source, made once in the work folder: name, path."""
    kinds = []
    dense = os.path.join(work, "dense.src")
    if not os.path.exists(dense):
        # Markers on every line: a definition and back references on each
        # while the 65 535 numbers last, then back references alone.
        defining, referring = b"^1:\tjmp <1 <1 <1\n", b"\tjmp <1 <1 <1 <1\n"
        lines = (size >> 4) // len(referring)
        with open(dense, "wb") as f:
            f.write(defining * min(lines, 60000) + referring * max(lines - 60000, 0))
    kinds.append(("dense labels", dense))
    crlf = os.path.join(work, "crlf-lines.src")
    if not os.path.exists(crlf):
        generate("marked", size >> 4, crlf + ".lf")
        with open(crlf + ".lf", "rb") as f, open(crlf, "wb") as g:
            g.write(f.read().replace(b"\n", b"\r\n"))
        os.remove(crlf + ".lf")
    kinds.append(("CR LF lines", crlf))
    comments = os.path.join(work, "comments.src")
    if not os.path.exists(comments):
        with open(comments, "wb") as f:
            f.write((b"\tmov ax, 1\t; " + b"c" * 65536 + b"\n") * 1024)
    kinds.append(("64 KiB comments", comments))
    long_line = os.path.join(work, "long-line.src")
    if not os.path.exists(long_line):
        with open(long_line, "wb") as f:
            f.write(b"x" * (64 << 20) + b"\n")
    kinds.append(("one 64 MiB line", long_line))
    return kinds


def many_files(work, count, jobfile, words):
    """count one-line sources in a folder of their own, and a jobfile there
    that names each with words (a format of the index n): the folder."""
    folder = os.path.join(work, "many-%d" % count)
    last = os.path.join(folder, "f%06d.src" % (count - 1))
    if not os.path.exists(last):
        os.makedirs(folder, exist_ok=True)
        for n in range(count):
            with open(os.path.join(folder, "f%06d.src" % n), "w") as f:
                f.write("^1:\tjmp\t<1\n")
    if not os.path.exists(os.path.join(folder, jobfile)):
        with open(os.path.join(folder, jobfile), "w") as f:
            f.write("".join(words % {"n": n} for n in range(count)))
    return folder


def windows_row(options, work):
    """The Windows build against a text-mode copy of the same toolchain, or
    None where either or wine is missing."""
    wine = next((w for w in ("/usr/lib/wine/wine64", "/usr/bin/wine64", "/usr/bin/wine")
                 if os.path.exists(w)), None)
    tagwrt = os.path.join(options.windows, "tagwrt.exe")
    copy = os.path.join(options.windows, "text_copy.exe")
    if wine is None or not os.path.exists(tagwrt) or not os.path.exists(copy):
        return None
    source = os.path.join(work, "crlf.src")
    if not os.path.exists(source):
        generate("marked", 64 << 20, source + ".lf")
        with open(source + ".lf", "rb") as f, open(source, "wb") as g:
            g.write(f.read().replace(b"\n", b"\r\n"))
        os.remove(source + ".lf")
    os.environ.setdefault("WINEDEBUG", "-all")
    # One wineserver for all runs keeps wine's start-up out of the figures.
    subprocess.run([os.path.join(os.path.dirname(wine), "wineserver"), "-p"],
                   stderr=subprocess.DEVNULL)
    out = os.path.join(work, "crlf.asm")
    row = pair(Command([wine, tagwrt, "%s,%s" % (source, out)]),
               Command([wine, copy, source, out + ".copy"]), options.runs)
    for path in (out, out + ".copy"):
        os.remove(path)
    return ("Windows, wine, vs text_copy",) + row + ("1.5x",)


def hand_off_cases(tagwrt, source, out):
    """The cases of work beside a run to a file: name, the command's
    options, the processor kept busy (or None), and the target against
    dd."""
    cpus = sorted(os.sched_getaffinity(0))
    pair_of_cpus = set(cpus[-2:])
    return [("2 free cpus", {"cpus": pair_of_cpus}, None, "1.05x"),
            ("2 cpus, one busy", {"cpus": pair_of_cpus}, cpus[-1], "1.3x"),
            ("make -j2 on 2 cpus", {"cpus": pair_of_cpus, "copies": 2}, None, ""),
            ("make -j%d, every cpu busy" % len(cpus), {"copies": len(cpus)}, None, "")]


def beside_work(tagwrt, big, out, copy, runs, earlier=None):
    """The rows of runs to a file beside other work, against dd in the same
    case, or against the earlier build where one is given."""
    rows = []
    for name, options, busy, target in hand_off_cases(tagwrt, big, out):
        a = to(tagwrt, big, out, **options)
        b = (to(earlier[1], big, copy, **options) if earlier else
             Command(["dd", "if=" + big, "of=" + copy, "bs=64K", "status=none"], **options))
        label = ("vs %s, %s" % (earlier[0][:7], name)) if earlier else "to a file, %s, vs dd" % name
        target = ("1.0x" if busy is not None else "") if earlier else target
        with Busy(busy) if busy is not None else contextlib.nullcontext():
            rows.append((label,) + pair(a, b, runs) + (target,))
    for path in os.listdir(os.path.dirname(out)):
        if path.startswith(("out.asm", "out.copy")):
            os.remove(os.path.join(os.path.dirname(out), path))
    return rows


def failing(kind):
    """The exit status the kind of source ends with: a line too long to
    translate is an error."""
    return 1 if kind == "one 64 MiB line" else 0


def to(tagwrt, source, destination=os.devnull, **options):
    return Command([tagwrt, "%s,%s" % (source, destination)], **options)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tagwrt", default=os.path.join(HERE, "..", "build", "release", "tagwrt"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--size", type=int, default=256, help="MiB of the big sources")
    parser.add_argument("--work", default="/tmp/tagwrt-bench")
    parser.add_argument("--windows", default=os.path.join(HERE, "..", "build", "windows"),
                        help="where the windows preset built tagwrt.exe and text_copy.exe")
    parser.add_argument("--against", metavar="COMMIT", action="append", default=[],
                        help="also time the release build of this commit (may be repeated)")
    options = parser.parse_args()
    tagwrt = os.path.abspath(options.tagwrt)
    os.makedirs(options.work, exist_ok=True)
    big, plain, small, tiny = (os.path.join(options.work, n)
                               for n in ("big.src", "plain.src", "small.src", "tiny.src"))
    generate("marked", options.size << 20, big)
    generate("plain", options.size << 20, plain)
    generate("marked", 1 << 20, small)
    with open(tiny, "w") as f:
        f.write("^1:\tjmp\t<1\n")
    kinds = [("realistic", big), ("marker-free", plain)] + other_kinds(options.work,
                                                                      options.size << 20)
    for name, source in kinds:
        if not failing(name):
            check_no_errors(tagwrt, source)
    out = os.path.join(options.work, "out.asm")
    copy = os.path.join(options.work, "out.copy")
    runs = options.runs

    rows = []
    rows.append(("realistic, to /dev/null",) + pair(to(tagwrt, big), Command(["cat", big]), runs)
                + ("2.2x",))
    rows.append(("realistic, to a file",)
                + pair(to(tagwrt, big, out), Command(["cat", big], out=copy), runs) + ("",))
    # cat copies file to file inside the kernel (copy_file_range); dd
    # copies through user space, as any filter must.
    dd = ["dd", "if=" + big, "of=" + copy, "bs=64K", "status=none"]
    rows.append(("realistic, to a file, vs dd",)
                + pair(to(tagwrt, big, out), Command(dd), runs) + ("1.0x",))
    rows.append(("realistic, to a file, one cpu, vs dd",)
                + pair(to(tagwrt, big, out, one_cpu=True), Command(dd, one_cpu=True), runs)
                + ("1.2x",))
    # Builds run beside other work: two processors, one of them kept busy
    # by another program; two translations at once on two free ones, as
    # make -j2 runs them; as many as there are processors, all busy.
    rows += beside_work(tagwrt, big, out, copy, runs)
    # How far any filter is from cat here: a copy that does nothing.
    rows.append(("dd, to a file, vs cat",)
                + pair(Command(["dd", "if=" + big, "of=" + out, "bs=64K", "status=none"]),
                       Command(["cat", big], out=copy), runs) + ("",))
    for name, source in kinds[1:]:
        rows.append(("%s, to /dev/null" % name,)
                    + pair(to(tagwrt, source, status=failing(name)), Command(["cat", source]),
                           runs) + ("",))
    ways = block_ways(tagwrt)
    for way in ways:
        rows.append(("realistic, %s way, /dev/null" % way,)
                    + pair(to(tagwrt, big, env={"TAGWRT_BLOCK_WAY": way}),
                           Command(["cat", big]), runs) + ("",))
    # Many small files in one process each: what a build with a jobfile does.
    names = [os.path.basename(n) for n in small_files(options.work)]
    folder = os.path.join(options.work, "small")
    rows.append(("%d small files, /dev/null" % len(names),)
                + pair(Command([tagwrt] + [n + ",/dev/null" for n in names], cwd=folder),
                       Command(["cat"] + names, cwd=folder), runs) + ("1.0x",))
    jobfile = "null.job"
    jobs_folder = many_files(options.work, 20000, jobfile, "s=1 f%(n)06d.src,/dev/null\n")
    job = Command([tagwrt, "@" + jobfile], cwd=jobs_folder)
    rows.append(("jobfile of 20000 files, /dev/null",)
                + pair(job, Command(["cat"] + ["f%06d.src" % n for n in range(20000)],
                                    cwd=jobs_folder), runs) + ("",))
    tiny_copy = os.path.join(options.work, "tiny.copy")
    startup = to(tagwrt, tiny, out)
    cp = Command(["cp", tiny, tiny_copy])
    rows.append(("start-up, tiny file, vs cp",) + pair(startup, cp, runs * 5) + ("1.1x",))
    # The same sources with the C library loaded at start, as a build
    # with TAGWRT_STATIC off links them.
    dynamic = to(build_dynamic(options.work), tiny, out)
    rows.append(("start-up, C library loaded, vs cp",) + pair(dynamic, cp, runs * 5) + ("",))
    rows.append(("start-up, static vs C library loaded",)
                + pair(startup, dynamic, runs * 5) + ("",))
    os.remove(tiny_copy)
    windows = windows_row(options, options.work)
    if windows:
        rows.append(windows)
    for commit in options.against:
        sha, earlier = build_commit(commit, options.work)
        check_no_errors(earlier, big)
        for name, source in kinds:
            rows.append(("vs %s, %s, /dev/null" % (sha[:7], name),)
                        + pair(to(tagwrt, source, status=failing(name)),
                               to(earlier, source, status=failing(name)), runs) + ("1.0x",))
        for way in ways:  # both builds held to the same way
            held = {"TAGWRT_BLOCK_WAY": way}
            rows.append(("vs %s, realistic, %s way" % (sha[:7], way),)
                        + pair(to(tagwrt, big, env=held), to(earlier, big, env=held), runs)
                        + ("1.0x",))
        rows.append(("vs %s, realistic, to a file" % sha[:7],)
                    + pair(to(tagwrt, big, out), to(earlier, big, copy), runs) + ("1.0x",))
        rows += beside_work(tagwrt, big, out, copy, runs, (sha, earlier))
        rows.append(("vs %s, jobfile of 20000 files" % sha[:7],)
                    + pair(job, Command([earlier, "@" + jobfile], cwd=jobs_folder), runs)
                    + ("1.0x",))
    for path in (out, copy):
        if os.path.exists(path):
            os.remove(path)

    print("%d MiB sources; each row: medians of %d runs of each, in turn, and the"
          " ratio of the pairs, median [least, most]; the floor is cat, dd, cp or the"
          " earlier build" % (options.size, runs))
    print("  (user + system seconds of each, medians)")
    print(("%-46s %9s %9s %22s %13s %13s %7s"
           % ("", "tagwrt s", "floor s", "ratio", "tagwrt u+s", "floor u+s", "target")).rstrip())
    for name, t, c, (least, median, most), (ua, sa), (ub, sb), target in rows:
        print(("%-46s %9.3f %9.3f %6.2fx [%5.2f, %5.2f] %6.3f+%-6.3f %6.3f+%-6.3f %7s"
               % (name, t, c, median, least, most, ua, sa, ub, sb, target)).rstrip())
    # To a file as well: there the output is written by a second thread.
    for where, destination in (("/dev/null", "/dev/null"), ("a file", out)):
        memory = [(name, peak_memory([tagwrt, path + "," + destination]))
                  for name, path in (("1 MiB", small), ("%d MiB" % options.size, big))]
        print(("peak memory, to %s: " % where) + ", ".join("%s %d KiB" % m for m in memory)
              + "  (target: below 4096 KiB, within 256 KiB of each other)")
    many = []
    for where, jobfile, words in (("/dev/null", "null.job", "s=1 f%(n)06d.src,/dev/null\n"),
                                  ("files", "files.job", "s=1 f%(n)06d.src,o%(n)06d.asm\n")):
        folder = many_files(options.work, 100000, jobfile, words)
        many.append((where, peak_memory([tagwrt, "@" + jobfile], cwd=folder)))
    print("peak memory, 100000 files in one run: "
          + ", ".join("to %s %d KiB" % m for m in many) + "  (target: below 6144 KiB)")
    # What each file adds: the run to files over a run of one file.
    one = peak_memory([tagwrt, "%s,%s" % (tiny, out)])
    print("peak memory, to files: %.0f bytes a file over the %d KiB of one file"
          "  (target: at most 32)" % ((many[1][1] - one) * 1024 / 100000, one))
    os.remove(out)


if __name__ == "__main__":
    main()
