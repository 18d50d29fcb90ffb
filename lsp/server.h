// The server's state and what it does with each message of the client.
// Everything it has to say goes to output, framed, in order; the caller
// writes it out.
#ifndef TAGWRT_LSP_SERVER_H_
#define TAGWRT_LSP_SERVER_H_

#include <map>
#include <string>
#include <string_view>

#include "lsp/document.h"
#include "lsp/frames.h"
#include "lsp/json.h"
#include "lsp/protocol.h"
#include "lsp/text_positions.h"

namespace tagwrt {

enum class Phase { STARTING, SERVING, SHUT_DOWN };

struct Server {
  Phase phase = Phase::STARTING;
  Encoding encoding = Encoding::UTF16;
  bool exit_asked = false;
  std::map<std::string, Document, std::less<>> documents;  // by URI
  std::string output;  // framed messages for the client
  FrameReader reader;  // what the client sent, not yet handled
  // The text a change replaced, its memory kept for the next long text a
  // message brings.
  std::string spare;
};

// Takes bytes as the client sent them and handles every whole message
// they complete, up to an exit.
void handle_bytes(Server& server, std::string_view bytes);

// Handles the JSON body of one message.
void handle_message(Server& server, std::string_view body);

// The status the process ends with once exit_asked: 0 after a shutdown.
int exit_status(const Server& server);

// What the handlers say on their own: a notification, and a problem with
// one of the client's (a window/logMessage).
void notify(Server& server, std::string_view method, Json params);
void log_problem(Server& server, const std::string& text);

// A request's handler, run: its reply, or INTERNAL_ERROR where it failed
// by an exception, after which the server goes on.
struct Method;  // methods.h
Reply run_request(Server& server, const Method& method, const Json* params);

}  // namespace tagwrt

#endif  // TAGWRT_LSP_SERVER_H_
