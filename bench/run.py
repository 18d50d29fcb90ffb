#!/usr/bin/env python3
"""Benchmarks of tagwrt against the floor that cat sets on the same files.

usage: bench/run.py [--tagwrt PATH] [--runs N] [--size MIB] [--work DIR]
                    [--windows DIR] [--against COMMIT]

Generates the sources (bench/make_source.py), then times, alternating the
two commands of each pair so that drift of the machine hits both alike:
  1. translation to /dev/null against cat to /dev/null (the CPU cost),
  2. translation to a file against cat to a file (what a user sees), and
     against dd, which copies through user space as a filter must (also
     with both held to one processor, where the writer thread must not
     wait by looking), and dd against cat (how close a copy that does
     nothing comes),
  3. both again on marker-free text, and the realistic source to /dev/null
     once for each way of looking at blocks that the processor can run
     (TAGWRT_BLOCK_WAY), so that a loss on one way shows on any machine,
  3000 files of 20 KiB in one run against cat of them, both to /dev/null,
  and start-up on a tiny file against cp of it, for the tool (static on
  Linux) and for a build of the same sources that loads the C library
  (TAGWRT_STATIC off, built in the work folder), and the two side by side;
  4. where the Windows build is there (the windows preset, DIR, default
     build/windows) and wine with it: tagwrt.exe on a 64 MiB source with
     CR LF line ends against text_copy.exe, a copy through the same C
     runtime's text mode, both under wine;
  5. with --against COMMIT: the realistic source, to /dev/null and to a
     file, against the release build of that commit of this repository
     (unpacked with git archive and built in the work folder, once), both
     held to each way the processor runs, then each with its own way.
Before each timed run, what earlier runs wrote is synced to disk, untimed.
Then peak memory (maximum resident set size, from GNU time, median of five
runs) on a 1 MiB and the big source. Needs python3 and GNU time (Debian
package time).
Prints medians and the ratio of medians, next to the targets.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(command):
    """Wall seconds of one run of a shell command."""
    start = time.perf_counter()
    if subprocess.run(["/bin/sh", "-c", command], stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL).returncode != 0:
        sys.exit("failed: " + command)
    return time.perf_counter() - start


def peak_memory(arguments, runs=5):
    """Maximum resident set size in KiB, as GNU time reports it; the median
    of a few runs. With two threads the kernel's count moves by 100 to 300
    KiB from run to run, whatever the size of the source."""
    sizes = []
    for _ in range(runs):
        result = subprocess.run(["/usr/bin/time", "-f", "%M"] + arguments,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
        sizes.append(int(result.stderr.decode().strip().splitlines()[-1]))
    return statistics.median(sizes)


def settle():
    """Writes out what earlier runs left dirty, untimed: otherwise a run may
    wait for the disk on behalf of the one before, whichever tool that was."""
    os.sync()


def pair(a, b, runs):
    timed(a), timed(b)  # warm-up: files in the page cache
    times_a, times_b = [], []
    for _ in range(runs):
        settle()
        times_a.append(timed(a))
        settle()
        times_b.append(timed(b))
    return statistics.median(times_a), statistics.median(times_b)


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
    t, c = pair("%s %s %s,%s" % (wine, tagwrt, source, out),
                "%s %s %s %s.copy" % (wine, copy, source, out), options.runs)
    for path in (out, out + ".copy"):
        os.remove(path)
    return ("Windows, wine, vs text_copy", t, c, "1.5x")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tagwrt", default=os.path.join(HERE, "..", "build", "release", "tagwrt"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--size", type=int, default=256, help="MiB of the big sources")
    parser.add_argument("--work", default="/tmp/tagwrt-bench")
    parser.add_argument("--windows", default=os.path.join(HERE, "..", "build", "windows"),
                        help="where the windows preset built tagwrt.exe and text_copy.exe")
    parser.add_argument("--against", metavar="COMMIT",
                        help="also time the release build of this commit")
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
    for source in (big, plain, small):
        check_no_errors(tagwrt, source)
    out = os.path.join(options.work, "out.asm")
    copy = os.path.join(options.work, "out.copy")

    rows = []
    for label, source in (("realistic", big), ("marker-free", plain)):
        t, c = pair("%s %s,/dev/null" % (tagwrt, source), "cat %s > /dev/null" % source,
                    options.runs)
        rows.append(("%s, to /dev/null" % label, t, c, "2.5x" if source == big else ""))
        t, c = pair("%s %s,%s" % (tagwrt, source, out), "cat %s > %s" % (source, copy),
                    options.runs)
        rows.append(("%s, to a file" % label, t, c, ""))
        if source == big:
            # cat copies file to file inside the kernel (copy_file_range);
            # dd copies through user space, as any filter must.
            t, c = pair("%s %s,%s" % (tagwrt, source, out),
                        "dd if=%s of=%s bs=64K status=none" % (source, copy), options.runs)
            rows.append(("%s, to a file, vs dd" % label, t, c, "1.1x"))
            # On one processor the two threads take turns: neither may
            # wait for the other by looking, as that holds the processor.
            one = "taskset -c %d " % min(os.sched_getaffinity(0))
            t, c = pair("%s%s %s,%s" % (one, tagwrt, source, out),
                        "%sdd if=%s of=%s bs=64K status=none" % (one, source, copy),
                        options.runs)
            rows.append(("%s, to a file, one cpu, vs dd" % label, t, c, ""))
            # How far any filter is from cat here: a copy that does nothing.
            d, c = pair("dd if=%s of=%s bs=64K status=none" % (source, out),
                        "cat %s > %s" % (source, copy), options.runs)
            rows.append(("dd, to a file, vs cat", d, c, ""))
    ways = block_ways(tagwrt)
    for way in ways:
        t, c = pair("TAGWRT_BLOCK_WAY=%s %s %s,/dev/null" % (way, tagwrt, big),
                    "cat %s > /dev/null" % big, options.runs)
        rows.append(("realistic, %s way, /dev/null" % way, t, c, ""))
    # Many small files in one process each: what a build with a jobfile does.
    # Named from their folder: the command must stay below the length of
    # one argument (128 KiB on Linux).
    names = [os.path.basename(n) for n in small_files(options.work)]
    folder = "cd %s && " % os.path.join(options.work, "small")
    t, c = pair(folder + "%s %s" % (tagwrt, " ".join(n + ",/dev/null" for n in names)),
                folder + "cat %s > /dev/null" % " ".join(names), options.runs)
    rows.append(("%d small files, /dev/null" % len(names), t, c, "1.0x"))
    tiny_copy = os.path.join(options.work, "tiny.copy")
    t, c = pair("%s %s,%s" % (tagwrt, tiny, out), "cp %s %s" % (tiny, tiny_copy),
                options.runs * 5)
    rows.append(("start-up, tiny file, vs cp", t, c, "1.1x"))
    # The same sources with the C library loaded at start, as a build
    # with TAGWRT_STATIC off links them.
    dynamic = build_dynamic(options.work)
    d, c = pair("%s %s,%s" % (dynamic, tiny, out), "cp %s %s" % (tiny, tiny_copy),
                options.runs * 5)
    rows.append(("start-up, C library loaded, vs cp", d, c, ""))
    t, d = pair("%s %s,%s" % (tagwrt, tiny, out), "%s %s,%s" % (dynamic, tiny, out),
                options.runs * 5)
    rows.append(("start-up, static vs C library loaded", t, d, ""))
    os.remove(tiny_copy)
    windows = windows_row(options, options.work)
    if windows:
        rows.append(windows)
    if options.against:
        sha, earlier = build_commit(options.against, options.work)
        check_no_errors(earlier, big)
        # Both builds held to each way in turn, then each with its own.
        for way in ways + [""]:
            held = "TAGWRT_BLOCK_WAY=%s " % way if way else ""
            name = "vs %s, %s" % (sha[:7], way + " way" if way else "own way")
            t, c = pair("%s%s %s,/dev/null" % (held, tagwrt, big),
                        "%s%s %s,/dev/null" % (held, earlier, big), options.runs)
            rows.append(("%s, /dev/null" % name, t, c, "1.02x"))
            t, c = pair("%s%s %s,%s" % (held, tagwrt, big, out),
                        "%s%s %s,%s" % (held, earlier, big, copy), options.runs)
            rows.append(("%s, to a file" % name, t, c, ""))
    for path in (out, copy):
        os.remove(path)

    print("%d MiB sources, median of %d runs, alternating; the floor is cat, dd, cp"
          " or the earlier build" % (options.size, options.runs))
    print(("%-34s %10s %10s %8s %8s" % ("", "tagwrt s", "floor s", "ratio", "target")).rstrip())
    for name, t, c, target in rows:
        print(("%-34s %10.3f %10.3f %7.2fx %8s" % (name, t, c, t / c, target)).rstrip())
    # To a file as well: there the output is written by a second thread.
    for where, destination in (("/dev/null", "/dev/null"), ("a file", out)):
        memory = [(name, peak_memory([tagwrt, path + "," + destination]))
                  for name, path in (("1 MiB", small), ("%d MiB" % options.size, big))]
        print(("peak memory, to %s: " % where) + ", ".join("%s %d KiB" % m for m in memory)
              + "  (target: below 4096 KiB, within 256 KiB of each other)")
    os.remove(out)


if __name__ == "__main__":
    main()
