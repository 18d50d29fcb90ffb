#!/usr/bin/env python3
"""Runs tagwrt-lsp over a table of exchanges: the bytes a client sends,
and every message the server must answer with, in order, compared as
JSON; then the exit status. Each exchange is a server of its own.

usage: protocol.py --server PATH [--wrap "COMMAND ..."] [-k PATTERN]
"""
import argparse
import json
import os
import shlex
import subprocess
import sys

URI = "file:///work/t.src"


def frame(message):
    body = message if isinstance(message, bytes) else json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def request(id, method, params=None):
    message = {"jsonrpc": "2.0", "id": id, "method": method}
    if params is not None:
        message["params"] = params
    return message


def notification(method, params=None):
    message = {"jsonrpc": "2.0", "method": method}
    if params is not None:
        message["params"] = params
    return message


def initialize(encodings=None):
    capabilities = {}
    if encodings is not None:
        capabilities = {"general": {"positionEncodings": encodings}}
    return request(0, "initialize", {"processId": None, "rootUri": None,
                                     "capabilities": capabilities})


def initialized(encoding="utf-16"):
    return {"id": 0, "jsonrpc": "2.0", "result": {
        "capabilities": {
            "positionEncoding": encoding,
            "textDocumentSync": {"openClose": True, "change": 2},
            "definitionProvider": True, "referencesProvider": True,
            "documentHighlightProvider": True, "hoverProvider": True,
            "inlayHintProvider": True, "codeLensProvider": {"resolveProvider": False},
            "documentSymbolProvider": True, "foldingRangeProvider": True},
        "serverInfo": {"name": "tagwrt-lsp", "version": VERSION}}}


def result(id, value):
    return {"jsonrpc": "2.0", "id": id, "result": value}


def error(id, code):
    """An error reply; its message is the server's own, checked to be there."""
    return {"jsonrpc": "2.0", "id": id, "error": {"code": code}}


def open_text(text, version=1):
    return notification("textDocument/didOpen", {"textDocument": {
        "uri": URI, "languageId": "tagwrt", "version": version, "text": text}})


def change_text(text, version):
    return notification("textDocument/didChange", {
        "textDocument": {"uri": URI, "version": version},
        "contentChanges": [{"text": text}]})


def at(method, id, line, character, **more):
    params = {"textDocument": {"uri": URI},
              "position": {"line": line, "character": character}}
    params.update(more)
    return request(id, method, params)


def span(line, first, last):
    return {"start": {"line": line, "character": first},
            "end": {"line": line, "character": last}}


def diagnostic(line, first, last, message, related=None):
    """An error; related: where its label was looked for in vain, as
    (line, first, last, message)."""
    one = {"range": span(line, first, last), "severity": 1,
           "source": "tagwrt", "message": message}
    if related:
        where, first, last, said = related
        one["relatedInformation"] = [{"location": {"uri": URI, "range": span(where, first, last)},
                                      "message": said}]
    return one


def published(diagnostics, version=1):
    return notification("textDocument/publishDiagnostics", {
        "uri": URI, "version": version, "diagnostics": diagnostics})


def location(line, first):
    return {"uri": URI, "range": span(line, first, first + 2)}


VERSION = None
SHUTDOWN = [request(99, "shutdown"), notification("exit")]
DOWN = [result(99, None)]

# Forward and backward references, a scope closed by ^!, an undefined
# reference, one never kept, and an escaped marker.
PROGRAM = ("^1:\tnop\n"              # 0
           "\tjmp >1\n"              # 1
           "\tjmp <1 ; <1 in a comment\n"  # 2
           "^1:\tret \\^1\n"         # 3
           "\tjmp <2\n"              # 4
           "^!\n"                    # 5
           "\tjz >3\n")              # 6
PROGRAM_DIAGNOSTICS = [diagnostic(4, 5, 7, "Reference to undefined label"),
                       diagnostic(6, 4, 6, "Reference to undefined label",
                                  (7, 0, 0, "the file ends here, and no ^3 came"))]

# Text beyond ASCII: in a comment, an invalid character of four bytes
# (two UTF-16 units), a line too long whose end follows such text, and a
# marker on a line after them.
WIDE = ("^1:\tnop ; \u00e7a \U0001F600\n"         # 0
        "\tdb '\U0001F600\u00e9', 0\n"            # 1
        + "x" * 600 + " ; \u00e9\U0001F600\n"   # 2
        "\tjmp <1 ; \u00fc\n")                   # 3


def wide_diagnostics(units):
    wide = 2 if units == "utf-16" else 4
    return [diagnostic(1, 5, 5 + wide, "Invalid character"),
            diagnostic(2, 0, 603 + (1 if units == "utf-16" else 2) + wide,
                       "Line too long")]


# A comment of wide characters before the place an edit makes a definition.
WIDE_EDITED = "\tnop ; \u00e9\U0001F600 x\n\tjmp <5\n"


def whole_document():
    return {"textDocument": {"uri": URI}}


def edit(version, *changes):
    """A didChange of edits: each (start line, character, end line,
    character, text), or a whole text."""
    return notification("textDocument/didChange", {
        "textDocument": {"uri": URI, "version": version},
        "contentChanges": [{"text": c} if isinstance(c, str) else
                           {"range": {"start": {"line": c[0], "character": c[1]},
                                      "end": {"line": c[2], "character": c[3]}},
                            "text": c[4]} for c in changes]})


def hint(line, character, label):
    return {"position": {"line": line, "character": character}, "label": label,
            "paddingLeft": True}


def lens(line, first, title):
    return {"range": span(line, first, first + 2), "command": {"title": title, "command": ""}}


def symbol(name, kind, whole, selection, children=None):
    one = {"name": name, "kind": kind, "range": whole, "selectionRange": selection}
    if children is not None:
        one["children"] = children
    return one


def unused(line, first, label):
    return {"range": span(line, first, first + 2), "severity": 4, "source": "tagwrt",
            "message": label + " is never used", "tags": [1]}


def many_errors(count):
    """A document of count undefined references, and what is published of
    it: the first DIAGNOSTIC_LIMIT, then how many more there are."""
    shown = [diagnostic(n, 5, 7, "Reference to undefined label") for n in range(2000)]
    shown.append({"range": span(1999, 5, 7), "severity": 3, "source": "tagwrt",
                  "message": "%d more diagnostics are not shown" % (count - 2000)})
    return "\tjmp <1\n" * count, shown


def new_features():
    everything = {"start": {"line": 0, "character": 0}, "end": {"line": 9, "character": 0}}
    text, shown = many_errors(2500)
    return [
        ("inlay hints: the line each reference goes to, up or down",
         [initialize(), open_text(PROGRAM),
          request(1, "textDocument/inlayHint", {**whole_document(), "range": everything})]
         + SHUTDOWN,
         [initialized(), published(PROGRAM_DIAGNOSTICS),
          result(1, [hint(1, 7, "\u21934"), hint(2, 7, "\u21911")])] + DOWN, 0),
        ("code lenses: each definition's label and the lines that use it",
         [initialize(), open_text(PROGRAM),
          request(1, "textDocument/codeLens", whole_document())] + SHUTDOWN,
         [initialized(), published(PROGRAM_DIAGNOSTICS),
          result(1, [lens(0, 0, "?01 \u00b7 used on 3"), lens(3, 0, "?02 \u00b7 used on 2")])]
         + DOWN, 0),
        ("the outline: a scope each, named by its first label or its lines",
         [initialize(), open_text("start:\n^1:\tnop\n\tjmp <1\n^!\n^2:\tret\n"),
          request(1, "textDocument/documentSymbol", whole_document()),
          request(2, "textDocument/foldingRange", whole_document())] + SHUTDOWN,
         [initialized(), published([unused(4, 0, "?02")]),
          result(1, [symbol("start", 12, span(0, 0, 0) | {"end": {"line": 2, "character": 7}},
                            span(0, 0, 0), [symbol("^1 ?01", 20, span(1, 0, 2), span(1, 0, 2))]),
                     symbol("lines 4-5", 12, span(3, 0, 0) | {"end": {"line": 4, "character": 7}},
                            span(3, 0, 0), [symbol("^2 ?02", 20, span(4, 0, 2), span(4, 0, 2))])]),
          result(2, [{"startLine": 0, "endLine": 2, "kind": "region"},
                     {"startLine": 3, "endLine": 4, "kind": "region"}])] + DOWN, 0),
        ("a label not found, with the scope close it owes to",
         [initialize(), open_text("\tjmp >1\n^!\n^2 <2\n^!\n\tjmp <2\n")] + SHUTDOWN,
         [initialized(), published([
             diagnostic(0, 5, 7, "Reference to undefined label",
                        (1, 0, 2, "the scope closes here, before any ^1")),
             diagnostic(4, 5, 7, "Reference to undefined label",
                        (3, 0, 2, "the scope closed here: no ^2 above it is seen"))])]
         + DOWN, 0),
        ("a lone CR ends a line, as the client counts lines",
         [initialize(), open_text("^1:\tnop\r\tjmp\t<1\r\tjmp\t<2\r"),
          at("textDocument/definition", 1, 1, 5)] + SHUTDOWN,
         [initialized(), published([diagnostic(2, 5, 7, "Reference to undefined label")]),
          result(1, location(0, 0))] + DOWN, 0),
        ("a cursor right after a marker is on it",
         [initialize(), open_text("^1: nop\n^2: nop\n\tdb <1 <2\n"),
          at("textDocument/definition", 1, 2, 6), at("textDocument/definition", 2, 2, 9),
          at("textDocument/definition", 3, 2, 7)] + SHUTDOWN,
         [initialized(), published([]), result(1, location(0, 0)), result(2, location(1, 0)),
          result(3, location(1, 0))] + DOWN, 0),
        ("edits of a range after wide characters, one after the other, UTF-16",
         [initialize(), open_text(WIDE_EDITED),
          edit(2, (0, 11, 0, 12, "x\n^5:"), (2, 7, 2, 7, " ; ok"))] + SHUTDOWN,
         [initialized(), published([diagnostic(1, 5, 7, "Reference to undefined label")]),
          published([], 2)] + DOWN, 0),
        ("edits of a range in UTF-8, a whole text, and an edit of that",
         [initialize(["utf-8"]), open_text(WIDE_EDITED), edit(2, (0, 14, 0, 15, "x\n^5:")),
          edit(3, "\tjmp <3\n"), edit(4, (0, 0, 0, 0, "^3 <3\n"))] + SHUTDOWN,
         [initialized("utf-8"), published([diagnostic(1, 5, 7, "Reference to undefined label")]),
          published([], 2), published([diagnostic(0, 5, 7, "Reference to undefined label")], 3),
          published([], 4)] + DOWN, 0),
        ("at most 2000 diagnostics, the last saying how many more",
         [initialize(), open_text(text)] + SHUTDOWN,
         [initialized(), published(shown)] + DOWN, 0),
    ]


def exchanges():
    return new_features() + [
        ("initialize answers the capabilities, in UTF-16 by default",
         [initialize(), notification("initialized", {})] + SHUTDOWN,
         [initialized()] + DOWN, 0),
        ("UTF-8 where the client offers it",
         [initialize(["utf-16", "utf-8"])] + SHUTDOWN,
         [initialized("utf-8")] + DOWN, 0),
        ("diagnostics on open, on each change, and none after close",
         [initialize(), open_text(PROGRAM), change_text("^1 <1\n", 2),
          change_text("\tjmp <5\n", 3),
          notification("textDocument/didClose", {"textDocument": {"uri": URI}})]
         + SHUTDOWN,
         [initialized(), published(PROGRAM_DIAGNOSTICS), published([], 2),
          published([diagnostic(0, 5, 7, "Reference to undefined label")], 3),
          notification("textDocument/publishDiagnostics",
                       {"uri": URI, "diagnostics": []})] + DOWN, 0),
        ("definition: forward, backward, itself; none for an error or text",
         [initialize(), open_text(PROGRAM),
          at("textDocument/definition", 1, 1, 5),   # >1 on its '>'
          at("textDocument/definition", 2, 1, 6),   # >1 on its digit
          at("textDocument/definition", 3, 2, 5),   # <1
          at("textDocument/definition", 4, 3, 0),   # ^1 itself
          at("textDocument/definition", 5, 4, 5),   # <2, undefined
          at("textDocument/definition", 6, 6, 4),   # >3, never kept
          at("textDocument/definition", 7, 2, 10),  # <1 in a comment
          at("textDocument/definition", 8, 3, 9)]   # \^1, escaped
         + SHUTDOWN,
         [initialized(), published(PROGRAM_DIAGNOSTICS),
          result(1, location(3, 0)), result(2, location(3, 0)),
          result(3, location(0, 0)), result(4, location(3, 0)),
          result(5, None), result(6, None), result(7, None), result(8, None)]
         + DOWN, 0),
        ("references and highlights: the markers of one label",
         [initialize(), open_text(PROGRAM),
          at("textDocument/references", 1, 1, 5,
             context={"includeDeclaration": True}),
          at("textDocument/references", 2, 0, 1,
             context={"includeDeclaration": False}),
          at("textDocument/documentHighlight", 3, 3, 1),
          at("textDocument/references", 4, 4, 5,
             context={"includeDeclaration": True})] + SHUTDOWN,
         [initialized(), published(PROGRAM_DIAGNOSTICS),
          result(1, [location(1, 5), location(3, 0)]),
          result(2, [location(2, 5)]),
          result(3, [{"range": span(1, 5, 7), "kind": 2},
                     {"range": span(3, 0, 2), "kind": 3}]),
          result(4, None)] + DOWN, 0),
        ("references without a context leave the definition out",
         [initialize(), open_text(PROGRAM), at("textDocument/references", 1, 1, 5)]
         + SHUTDOWN,
         [initialized(), published(PROGRAM_DIAGNOSTICS), result(1, [location(1, 5)])]
         + DOWN, 0),
        ("a request id may be a string",
         [initialize(), open_text(PROGRAM),
          at("textDocument/definition", "d1", 2, 5)] + SHUTDOWN,
         [initialized(), published(PROGRAM_DIAGNOSTICS), result("d1", location(0, 0))]
         + DOWN, 0),
        ("of several whole texts in one change, the last counts",
         [initialize(), open_text(PROGRAM),
          notification("textDocument/didChange", {
              "textDocument": {"uri": URI, "version": 2},
              "contentChanges": [{"text": "\tjmp <5\n"}, {"text": "\n\tjmp <6\n"}]})]
         + SHUTDOWN,
         [initialized(), published(PROGRAM_DIAGNOSTICS),
          published([diagnostic(1, 5, 7, "Reference to undefined label")], 2)]
         + DOWN, 0),
        ("hover: the label's name and the line of its definition",
         [initialize(), open_text(PROGRAM),
          at("textDocument/hover", 1, 2, 6),
          at("textDocument/hover", 2, 6, 4),
          at("textDocument/hover", 3, 0, 3)] + SHUTDOWN,
         [initialized(), published(PROGRAM_DIAGNOSTICS),
          result(1, {"contents": {"kind": "plaintext",
                                  "value": "?01, defined on line 1"},
                     "range": span(2, 5, 7)}),
          result(2, {"contents": {"kind": "plaintext", "value":
                                  "?03, never defined: Reference to undefined label"},
                     "range": span(6, 4, 6)}),
          result(3, None)] + DOWN, 0),
        ("UTF-16: columns after text beyond ASCII",
         [initialize(), open_text(WIDE), at("textDocument/definition", 1, 3, 5)]
         + SHUTDOWN,
         [initialized(), published(wide_diagnostics("utf-16")),
          result(1, location(0, 0))] + DOWN, 0),
        ("UTF-8: the same in bytes",
         [initialize(["utf-8"]), open_text(WIDE),
          at("textDocument/definition", 1, 3, 6)] + SHUTDOWN,
         [initialized("utf-8"), published(wide_diagnostics("utf-8")),
          result(1, location(0, 0))] + DOWN, 0),
        ("a document of many megabytes",
         [initialize(), open_text("^1: nop ; " + "x" * 100 + "\n\tjmp <1\n" * 60000
                                  + "\tjmp <2\n"),
          at("textDocument/definition", 1, 120000, 5)] + SHUTDOWN,
         [initialized(),
          published([diagnostic(120000, 5, 7, "Reference to undefined label")]),
          result(1, None)] + DOWN, 0),
        ("requests before initialize are refused, notifications dropped",
         [at("textDocument/hover", 1, 0, 0), open_text(PROGRAM), request(2, "shutdown"),
          initialize()] + SHUTDOWN,
         [error(1, -32002), error(2, -32002), initialized()] + DOWN, 0),
        ("after shutdown only exit is taken",
         [initialize(), request(99, "shutdown"), at("textDocument/hover", 1, 0, 0),
          open_text(PROGRAM), notification("exit")],
         [initialized(), result(99, None), error(1, -32600)], 0),
        ("exit without shutdown ends with 1; initialize twice is refused",
         [initialize(), initialize(), notification("exit")],
         [initialized(), error(0, -32600)], 1),
        ("a client gone without exit ends with 1", [initialize()],
         [initialized()], 1),
        ("unknown methods: refused as requests, ignored as notifications",
         [initialize(), request(1, "textDocument/rename", {}),
          request(2, "$/unknown"), notification("$/cancelRequest", {"id": 1}),
          notification("workspace/didChangeConfiguration", {})] + SHUTDOWN,
         [initialized(), error(1, -32601), error(2, -32601)] + DOWN, 0),
        ("malformed JSON, binary bytes and no request: each its error",
         [initialize(), b"{\"jsonrpc\": \"2.0\", \"id\": 1,", b"\x00\xff\xfe\x80 bytes",
          b"{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"x\",\"params\":\"\xff\"}",
          b"[1, 2]", b"{\"id\": 3, \"method\": \"shutdown\"}",
          b"{\"jsonrpc\":\"2.0\",\"id\":{\"a\":1},\"method\":\"shutdown\"}",
          b"{\"jsonrpc\":\"2.0\",\"id\":4}"] + SHUTDOWN,
         [initialized(), error(None, -32700), error(None, -32700),
          error(None, -32700), error(None, -32600), error(3, -32600),
          error(None, -32600), error(4, -32600)] + DOWN, 0),
        ("wrong params: an error for a request, a log for a notification",
         [initialize(), request(1, "textDocument/definition", {"textDocument": {}}),
          request(2, "textDocument/hover", {"textDocument": {"uri": URI},
                                             "position": {"line": -1, "character": 0}}),
          notification("textDocument/didOpen", {"textDocument": {"uri": 5}}),
          notification("textDocument/didChange", {"textDocument": {"uri": URI}})]
         + SHUTDOWN,
         [initialized(), error(1, -32602), error(2, -32602),
          "window/logMessage", "window/logMessage"] + DOWN, 0),
    ]

# Headers wrong in each way; the server answers and finds the next message
# (a length too long to take swallows what follows, as it says).
RAW = [
    ("a Content-Length that is no number",
     b"Content-Length: twelve\r\n\r\n", [error(None, -32700)], True),
    ("no Content-Length at all",
     b"Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n{}",
     [error(None, -32700)], True),
    ("a Content-Length shorter than the body",
     b"Content-Length: 5\r\n\r\n" + json.dumps(request(7, "shutdown")).encode(),
     [error(None, -32700)], True),
    ("X-Content-Length is no length",
     b"X-Content-Length: 2\r\n\r\n", [error(None, -32700)], True),
    ("a Content-Length above what the server takes",
     b"Content-Length: 999999999999\r\n\r\n{}", [error(None, -32600)], False),
    ("a body one byte over what the server takes is dropped, and no more",
     b"Content-Length: 268435457\r\n\r\n" + b" " * 268435457,
     [error(None, -32600)], True),
]


def run(server, sent):
    """The server's messages and its exit status for the bytes sent."""
    done = subprocess.run(server, input=sent, stdout=subprocess.PIPE,
                          timeout=120)
    messages, rest = [], done.stdout
    while rest:
        head, _, rest = rest.partition(b"\r\n\r\n")
        length = int(head.split(b":")[1])
        messages.append(json.loads(rest[:length]))
        rest = rest[length:]
    return messages, done.returncode


def matches(want, got):
    if isinstance(want, str):  # a notification of that method
        return got.get("method") == want
    if "error" in want:
        return (got.get("id") == want["id"] and "result" not in got and
                got.get("error", {}).get("code") == want["error"]["code"] and
                isinstance(got["error"].get("message"), str))
    return want == got


def check(server, name, sent, want, status):
    messages, code = run(server, sent)
    problems = []
    if len(messages) != len(want) or not all(map(matches, want, messages)):
        problems.append("messages:\n  want %s\n  got  %s" % (
            json.dumps(want), json.dumps(messages)))
    if code != status:
        problems.append("status %d, want %d" % (code, status))
    if problems:
        print("FAIL %s\n  %s" % (name, "\n  ".join(problems)))
    return not problems


def check_gone_reader(server):
    """A client that stops reading: the server says so and ends with 1,
    where a signal would have ended it silently."""
    process = subprocess.Popen(server, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    process.stdout.close()
    try:
        process.stdin.write(frame(initialize()))
        process.stdin.close()
    except BrokenPipeError:
        pass
    status = process.wait(timeout=60)
    said = process.stderr.read().decode(errors="replace")
    if status != 1 or "tagwrt-lsp: the client stopped reading" not in said:
        print("FAIL a client that stops reading: status %d, said %r" % (status, said))
        return False
    return True


def main():
    global VERSION
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--wrap", default="")
    parser.add_argument("-k", default="")
    args = parser.parse_args()
    server = shlex.split(args.wrap) + [args.server]
    VERSION = os.environ.get("TAGWRT_VERSION") or subprocess.run(
        server + ["--version"], stdout=subprocess.PIPE,
        check=True, text=True).stdout.split()[1]
    failed = total = 0
    for name, messages, want, status in exchanges():
        if args.k in name:
            total += 1
            sent = b"".join(frame(m) for m in messages)
            failed += not check(server, name, sent, want, status)
    for name, raw, answers, served in RAW:
        if args.k in name:
            total += 1
            sent = (frame(initialize()) + raw + frame(request(1, "shutdown"))
                    + frame(notification("exit")))
            if served:
                answers = answers + [result(1, None)]
            failed += not check(server, name, sent, [initialized()] + answers,
                                0 if served else 1)
    # Natively only: an emulator has pipes of its own.
    if not args.wrap and not args.k:
        total += 1
        failed += not check_gone_reader(server)
    print("%d of %d exchanges as they should be" % (total - failed, total))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
