#!/usr/bin/env python3
"""How long an editor waits for tagwrt-lsp: the time from a didChange to
the publishDiagnostics that answers it, for the whole text sent again and
for a one-line edit, beside the time the tool takes to translate the same
text to /dev/null; and the server's peak memory with the document open,
beside the document's size. Rows for realistic sources of 1, 8 and 64
MiB and for a dense one (markers everywhere, past the labels a run has).

usage: bench/lsp_change.py [--build DIR] [--runs N] [--sizes 1,8,64]
                           [--work DIR]

The server is one process a row, as in an editor; each change alters one
line, so that every translation is of new text. The tool is spawned
directly, once a run. Medians, with the least and the most in brackets.
Linux only (peak memory from /proc).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def frame(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def read_message(stream):
    length = None
    while True:
        line = stream.readline()
        if line in (b"\r\n", b""):
            break
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":")[1])
    return json.loads(stream.read(length))


def wait_for(stream, method):
    while True:
        message = read_message(stream)
        if message.get("method") == method:
            return message


def spread(times):
    return "%.1f ms [%.1f, %.1f]" % (1000 * statistics.median(times), 1000 * min(times),
                                     1000 * max(times))


def make_source(kind, size, work):
    path = os.path.join(work, "lsp-%s-%d.src" % (kind, size))
    if kind == "dense":
        with open(path, "w") as f:
            line = "^1:\tjmp\t<1 >2\n^2:\n"
            f.write(line * (size // len(line)))
    else:
        subprocess.run([sys.executable, os.path.join(HERE, "make_source.py"), "marked",
                        str(size), path], check=True)
    return path


class Server:
    def __init__(self, build, uri, text):
        self.process = subprocess.Popen([os.path.join(build, "tagwrt-lsp")],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.uri = uri
        self.version = 1
        self.send({"jsonrpc": "2.0", "id": 0, "method": "initialize",
                   "params": {"capabilities": {}}})
        self.send({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {
            "textDocument": {"uri": uri, "languageId": "tagwrt", "version": 1, "text": text}}})
        wait_for(self.process.stdout, "textDocument/publishDiagnostics")

    def send(self, message):
        self.process.stdin.write(frame(message))
        self.process.stdin.flush()

    def change(self, changes):
        """The time from the change to its diagnostics."""
        self.version += 1
        message = frame({"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {
            "textDocument": {"uri": self.uri, "version": self.version},
            "contentChanges": changes}})
        start = time.perf_counter()
        self.process.stdin.write(message)
        self.process.stdin.flush()
        wait_for(self.process.stdout, "textDocument/publishDiagnostics")
        return time.perf_counter() - start

    def peak_kib(self):
        with open("/proc/%d/status" % self.process.pid) as f:
            return int(next(line.split()[1] for line in f if line.startswith("VmHWM:")))

    def close(self):
        self.send({"jsonrpc": "2.0", "id": 1, "method": "shutdown"})
        self.send({"jsonrpc": "2.0", "method": "exit"})
        self.process.stdin.close()
        self.process.wait()


def row(options, kind, size):
    source = make_source(kind, size, options.work)
    text = open(source).read()
    server = Server(options.build, "file://" + source, text)
    whole, edits = [], []
    for n in range(options.runs):
        whole.append(server.change([{"text": "\tnop\t; change %d\n" % n + text}]))
    for n in range(options.runs):
        edits.append(server.change([{
            "range": {"start": {"line": 0, "character": 0}, "end": {"line": 1, "character": 0}},
            "text": "\tnop\t; edit %d\n" % n}]))
    peak = server.peak_kib()
    server.close()
    tagwrt = os.path.join(options.build, "tagwrt")
    tool = []
    for _ in range(options.runs):
        start = time.perf_counter()
        subprocess.run([tagwrt, source + ",/dev/null"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        tool.append(time.perf_counter() - start)
    tool_time = statistics.median(tool)
    print("%s, %d MiB:" % (kind, size >> 20))
    print("  whole text changed:  %s, %.2f times the tool" % (
        spread(whole), statistics.median(whole) / tool_time))
    print("  one line edited:     %s, %.2f times the tool" % (
        spread(edits), statistics.median(edits) / tool_time))
    print("  the tool's own run:  %s" % spread(tool))
    print("  server's peak memory: %d KiB, %.1f times the text" % (
        peak, peak / (len(text.encode()) / 1024)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build", "release"))
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--sizes", default="1,8,64", help="MiB of the realistic sources")
    parser.add_argument("--work", default="/tmp/tagwrt-bench")
    options = parser.parse_args()
    os.makedirs(options.work, exist_ok=True)
    for size in options.sizes.split(","):
        row(options, "realistic", int(size) << 20)
    row(options, "dense", 64 << 20)


if __name__ == "__main__":
    main()
