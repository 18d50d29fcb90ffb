#include "lsp/server.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "lsp/methods.h"

namespace tagwrt {
namespace {

Reply fails(Server&, const Json*) { throw std::runtime_error("out of sorts"); }
Reply answers(Server&, const Json*) { return answered(7); }

// A handler that fails by an exception is answered with INTERNAL_ERROR,
// naming the method, and the server goes on.
TEST(Server, AnswersAFailedHandlerWithInternalError) {
  Server server;
  const Method failing{"tagwrt/fails", fails, nullptr, "", ""};
  const Method working{"tagwrt/works", answers, nullptr, "", ""};
  const Reply failed = run_request(server, failing, nullptr);
  EXPECT_EQ(INTERNAL_ERROR, failed.error);
  EXPECT_EQ("tagwrt/fails failed: out of sorts", failed.message);
  EXPECT_EQ(Json(7), run_request(server, working, nullptr).result);
}

// Every request and notification of the table is one of either, and the
// capabilities name what the rows offer.
TEST(Server, TakesTheCapabilitiesFromTheTable) {
  const Json offered = capabilities(Encoding::UTF8);
  EXPECT_EQ("utf-8", offered["positionEncoding"]);
  EXPECT_EQ(2, offered["textDocumentSync"]["change"]);
  for (const char* name :
       {"initialize", "textDocument/inlayHint", "textDocument/didChange"}) {
    const Method* method = find_method(name);
    ASSERT_NE(nullptr, method) << name;
    EXPECT_NE(method->request == nullptr, method->notification == nullptr);
  }
  EXPECT_EQ(nullptr, find_method("textDocument/rename"));
}

}  // namespace
}  // namespace tagwrt
