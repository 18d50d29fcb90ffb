#!/usr/bin/env python3
"""How long an editor waits for tagwrt-lsp: the time from a didChange of a
1 MiB realistic source (the whole text, as the server takes it) to the
publishDiagnostics that answers it, beside the time the tool takes to
translate that source to /dev/null; and the server's peak memory with
that document open, beside the document's size.

usage: bench/lsp_change.py [--build DIR] [--runs N] [--size KIB] [--work DIR]

The server is one process for all the changes, as in an editor; each
change alters one line, so that every translation is of new text. The
tool is spawned directly, once a run. Medians, with the least and the
most in brackets. Linux only (peak memory from /proc).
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build", "release"))
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--size", type=int, default=1024, help="KiB of the source")
    parser.add_argument("--work", default="/tmp/tagwrt-bench")
    options = parser.parse_args()
    os.makedirs(options.work, exist_ok=True)
    source = os.path.join(options.work, "lsp-%d.src" % options.size)
    subprocess.run([sys.executable, os.path.join(HERE, "make_source.py"), "marked",
                    str(options.size << 10), source], check=True)
    text = open(source).read()
    tagwrt = os.path.join(options.build, "tagwrt")
    server = subprocess.Popen([os.path.join(options.build, "tagwrt-lsp")],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    uri = "file://" + source
    server.stdin.write(frame({"jsonrpc": "2.0", "id": 0, "method": "initialize",
                              "params": {"capabilities": {}}}))
    server.stdin.write(frame({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {
        "textDocument": {"uri": uri, "languageId": "tagwrt", "version": 1, "text": text}}}))
    server.stdin.flush()
    wait_for(server.stdout, "textDocument/publishDiagnostics")
    changes = []
    for n in range(options.runs):
        changed = "\tnop\t; change %d\n" % n + text
        message = frame({"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {
            "textDocument": {"uri": uri, "version": n + 2},
            "contentChanges": [{"text": changed}]}})
        start = time.perf_counter()
        server.stdin.write(message)
        server.stdin.flush()
        published = wait_for(server.stdout, "textDocument/publishDiagnostics")
        changes.append(time.perf_counter() - start)
        if published["params"]["diagnostics"]:
            sys.exit("the source has errors: %s" % published["params"]["diagnostics"][:3])
    with open("/proc/%d/status" % server.pid) as f:
        peak = next(line.split()[1] for line in f if line.startswith("VmHWM:"))
    server.stdin.write(frame({"jsonrpc": "2.0", "id": 1, "method": "shutdown"})
                       + frame({"jsonrpc": "2.0", "method": "exit"}))
    server.stdin.close()
    server.wait()
    translations = []
    for _ in range(options.runs):
        start = time.perf_counter()
        subprocess.run([tagwrt, source + ",/dev/null"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        translations.append(time.perf_counter() - start)
    print("%d KiB source, %d runs each" % (options.size, options.runs))
    print("didChange to publishDiagnostics:  " + spread(changes))
    print("tagwrt translating it, whole run: " + spread(translations))
    print("server's peak memory, document open: %s KiB (the source: %d KiB)"
          % (peak, len(text.encode()) >> 10))


if __name__ == "__main__":
    main()
