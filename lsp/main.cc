// tagwrt-lsp: the language server, over standard input and output.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "io/memory_use.h"
#include "io/stream_io.h"
#include "io/write_signals.h"
#include "lsp/server.h"
#include "translate/fatal.h"

namespace {

constexpr std::string_view USAGE =
    "usage: tagwrt-lsp [--stdio]\n"
    "The language server of tagwrt: an editor starts it and speaks the\n"
    "Language Server Protocol with it over standard input and output.\n"
    "See tagwrt-lsp(1).\n";

// Writes what the server has to say; a client that is gone ends the run.
void write_output(tagwrt::Server& server) {
  if (server.output.empty()) return;
  if (!tagwrt::write_all(stdout, server.output.data(), server.output.size()) ||
      std::fflush(stdout) != 0) {
    tagwrt::fatal("tagwrt-lsp: the client stopped reading\n");
  }
  server.output.clear();
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--version") {
      std::fputs("tagwrt-lsp " TAGWRT_VERSION "\n", stdout);
      return 0;
    }
    if (word == "--help") {
      std::fwrite(USAGE.data(), 1, USAGE.size(), stdout);
      return 0;
    }
    // Clients of many editors say how they speak; this is the one way.
    if (word != "--stdio") {
      tagwrt::fatal("tagwrt-lsp: unknown argument ", word,
                    std::string("\n").append(USAGE));
    }
  }
  tagwrt::end_run_when_memory_runs_out();
  // Texts of many megabytes come and go with each change.
  tagwrt::give_large_blocks_back();
  tagwrt::ignore_write_signals();
  tagwrt::use_binary_mode(stdin);
  tagwrt::use_binary_mode(stdout);
  tagwrt::widen_pipe(stdin);
  tagwrt::Server server;
  // As much as a widened pipe holds; static, not on the stack.
  static std::array<char, 1 << 20> bytes;
  for (;;) {
    const long count = tagwrt::read_some(stdin, bytes.data(), bytes.size());
    // The client went away without exit: an end the protocol calls abnormal.
    if (count <= 0) return 1;
    tagwrt::handle_bytes(server,
                         {bytes.data(), static_cast<std::size_t>(count)});
    write_output(server);
    if (server.exit_asked) return tagwrt::exit_status(server);
  }
}
