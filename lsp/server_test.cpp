/*
 * Drives a Server with whole JSON-RPC bodies through Session, whose check callback turns each
 * CheckJob into a publishDiagnostics message at once, so diagnostics arrive with the other output
 * of the same send. The tests cover envelope errors, the order of requests, encoding negotiation,
 * incremental edits counted in UTF-16 units, settings and close, the feature requests, and the
 * detection of svg documents.
 */
#include "lsp/server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/json.h"

namespace vplsp {
namespace {

// A server whose checks run at once, with everything it sends kept.
class Session {
 public:
  // Both callbacks append to sent, and the check runs publishDiagnostics synchronously. sent is
  // declared before server_, so it exists before the server can call back.
  Session()
      : server_(
            [this](std::string m) { sent.push_back(std::move(m)); },
            [this](CheckJob job) { sent.push_back(publishDiagnostics(job)); },
            "9.9") {}

  // Sends `body`; returns what came back, one message a line.
  std::string send(const std::string& body) {
    // Clearing first makes the returned text only this message's output, and running keeps
    // handle's result for the exit tests.
    sent.clear();
    running = server_.handle(body);
    std::string out;
    for (const std::string& m : sent) out += m + "\n";
    return out;
  }
  std::string request(int id, const std::string& method, const Json& params) {
    return send(dumpJson(Json{{"jsonrpc", "2.0"},
                              {"id", id},
                              {"method", method},
                              {"params", params}}));
  }
  std::string notify(const std::string& method, const Json& params) {
    return send(dumpJson(
        Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}));
  }
  // Initialized, with `encodings` offered, and the drawing `text` open.
  void open(const std::string& text, Json encodings = Json::array()) {
    // Each call clears sent, so afterwards sent holds only didOpen's output, the single
    // diagnostics message the change test counts.
    request(
        1, "initialize",
        {{"capabilities", {{"general", {{"positionEncodings", encodings}}}}}});
    notify("initialized", Json::object());
    notify("textDocument/didOpen", {{"textDocument",
                                     {{"uri", kUri},
                                      {"languageId", "vorplex"},
                                      {"version", 1},
                                      {"text", text}}}});
  }
  // The result of request `id` in `reply`.
  static Json result(const std::string& reply) {
    // Only the first line is parsed, which is the reply itself when a request also produced
    // diagnostics.
    return parseJson(reply.substr(0, reply.find('\n')))["result"];
  }

  static constexpr const char* kUri = "file:///d/plan.vorplex";
  std::vector<std::string> sent;
  bool running = true;

 private:
  Server server_;
};

// A fresh Session for each case keeps one case from affecting the next. "[1]" is JSON but not an
// object, a didOpen before initialize is dropped silently, and a response gets no answer; none of
// them stops the server.
TEST(Server, AnswersWhatItCannotUseWithTheProtocolsErrors) {
  const struct {
    const char* body;
    const char* reply;
  } cases[] = {
      {"{", R"({"error":{"code":-32700,"message":"the message is no JSON"},)"
            R"("id":null,"jsonrpc":"2.0"})"},
      {"[1]", R"({"error":{"code":-32600,"message":"not a JSON-RPC 2.0 )"
              R"(message"},"id":null,"jsonrpc":"2.0"})"},
      {R"({"jsonrpc":"1.0","id":4,"method":"initialize"})",
       R"({"error":{"code":-32600,"message":"not a JSON-RPC 2.0 message"},)"
       R"("id":4,"jsonrpc":"2.0"})"},
      {R"({"jsonrpc":"2.0","id":{"a":1},"method":"initialize"})",
       R"({"error":{"code":-32600,"message":"not a JSON-RPC 2.0 message"},)"
       R"("id":null,"jsonrpc":"2.0"})"},
      {R"({"jsonrpc":"2.0","id":"x"})",
       R"({"error":{"code":-32600,"message":"a message without a method"},)"
       R"("id":"x","jsonrpc":"2.0"})"},
      {R"({"jsonrpc":"2.0","id":5,"method":"textDocument/hover","params":{}})",
       R"({"error":{"code":-32002,"message":"the server is not )"
       R"(initialized"},"id":5,"jsonrpc":"2.0"})"},
      {R"({"jsonrpc":"2.0","id":6,"method":"initialize","params":7})",
       R"({"error":{"code":-32602,"message":"params must be an object"},)"
       R"("id":6,"jsonrpc":"2.0"})"},
      {R"({"jsonrpc":"2.0","method":"textDocument/didOpen"})", ""},
      {R"({"jsonrpc":"2.0","id":1,"result":null})", ""},  // a response
  };
  for (const auto& c : cases) {
    Session s;
    EXPECT_EQ(std::string(c.reply) + (*c.reply ? "\n" : ""), s.send(c.body))
        << c.body;
    EXPECT_TRUE(s.running) << c.body;
  }
}

// Steps through one session: a second initialize, an unknown method, a hover whose uri is a
// number, an ignored $/cancelRequest, shutdown with a null result, a request after shutdown, and
// exit, which alone makes handle return false.
TEST(Server, RefusesRequestsOutOfTurn) {
  Session s;
  s.open("VPFILE VERSION 2\n");
  EXPECT_EQ(R"({"error":{"code":-32600,"message":"initialize came twice"},)"
            R"("id":2,"jsonrpc":"2.0"})"
            "\n",
            s.request(2, "initialize", Json::object()));
  EXPECT_EQ(R"({"error":{"code":-32601,"message":"no method )"
            R"(textDocument/rename"},"id":3,"jsonrpc":"2.0"})"
            "\n",
            s.request(3, "textDocument/rename", Json::object()));
  EXPECT_EQ(
      R"({"error":{"code":-32602,"message":"hover needs textDocument )"
      R"(and position"},"id":4,"jsonrpc":"2.0"})"
      "\n",
      s.request(4, "textDocument/hover", {{"textDocument", {{"uri", 1}}}}));
  EXPECT_EQ("", s.notify("$/cancelRequest", {{"id", 3}}));
  EXPECT_EQ(R"({"id":5,"jsonrpc":"2.0","result":null})"
            "\n",
            s.request(5, "shutdown", nullptr));
  EXPECT_EQ(R"({"error":{"code":-32600,"message":"the server is shut )"
            R"(down"},"id":6,"jsonrpc":"2.0"})"
            "\n",
            s.request(6, "textDocument/hover", Json::object()));
  EXPECT_EQ("", s.notify("exit", nullptr));
  EXPECT_FALSE(s.running);
}

// An offer of 7 is not an array and falls back to utf-16, and utf-8 wins when it is offered before
// utf-16.
TEST(Server, NegotiatesThePositionEncoding) {
  const struct {
    Json offered;
    const char* chosen;
  } cases[] = {
      {Json::array(), "utf-16"},
      {Json::array({"utf-8", "utf-16"}), "utf-8"},
      {Json::array({"utf-32"}), "utf-32"},
      {Json(7), "utf-16"},
  };
  for (const auto& c : cases) {
    Session s;
    const Json r = Session::result(s.request(
        1, "initialize",
        {{"capabilities", {{"general", {{"positionEncodings", c.offered}}}}}}));
    EXPECT_EQ(c.chosen, r["capabilities"]["positionEncoding"]) << c.offered;
  }
}

// didChange's parameters for one edit of line `line` in version `version`.
Json change(int version, int line, int from, int to, const std::string& text) {
  // Both ends lie on the same line, in the client's units.
  const Json range{{"start", {{"line", line}, {"character", from}}},
                   {"end", {{"line", line}, {"character", to}}}};
  return Json{{"textDocument", {{"uri", Session::kUri}, {"version", version}}},
              {"contentChanges",
               Json::array({Json{{"range", range}, {"text", text}}})}};
}

TEST(Server, ChecksOnOpenAndOnEachIncrementalChange) {
  Session s;
  s.open("VPFILE VERSION 2\n10,20,30,40\n", Json::array({"utf-16"}));
  ASSERT_EQ(1u, s.sent.size());
  EXPECT_EQ(0u, parseJson(s.sent[0])["params"]["diagnostics"].size());
  // "20" becomes "2", U+1F600, "0": two UTF-16 units.
  std::string out = s.notify("textDocument/didChange",
                             change(2, 1, 4, 4, "\xF0\x9F\x98\x80"));
  Json d = parseJson(out)["params"];
  EXPECT_EQ(2, d["version"]);
  ASSERT_EQ(1u, d["diagnostics"].size()) << out;
  EXPECT_EQ(3, d["diagnostics"][0]["range"]["start"]["character"]);
  EXPECT_EQ(7, d["diagnostics"][0]["range"]["end"]["character"]);
  // A change behind the emoji counts it as two units.
  out = s.notify("textDocument/didChange", change(3, 1, 4, 6, ""));
  d = parseJson(out)["params"];
  EXPECT_EQ(0u, d["diagnostics"].size()) << out;
  // The rules turned off are left out from then on.
  s.notify("textDocument/didChange",
           {{"textDocument", {{"uri", Session::kUri}, {"version", 4}}},
            {"contentChanges",
             Json::array({Json{{"text", "VPFILE VERSION 2\n1,x,3,4\n"}}})}});
  // The configuration change rechecks the open document, and with read-as-zero disabled the
  // replaced text yields no diagnostics.
  out =
      s.notify("workspace/didChangeConfiguration",
               {{"settings", {{"vorplex", {{"disable", {"read-as-zero"}}}}}}});
  EXPECT_EQ(0u, parseJson(out)["params"]["diagnostics"].size()) << out;
  out = s.notify("textDocument/didClose",
                 {{"textDocument", {{"uri", Session::kUri}}}});
  // Closing publishes an empty list for the uri, with no version.
  EXPECT_EQ(R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics",)"
            R"("params":{"diagnostics":[],"uri":"file:///d/plan.vorplex"}})"
            "\n",
            out);
}

TEST(Server, HoversCompletesColoursAndFixes) {
  Session s;
  s.open("VPFILE VERSION 2\nVPSQAURE 1,2,3\n10,20,30,40..255,0,0\nVPF");
  const Json doc{{"uri", Session::kUri}};
  Json r = Session::result(s.request(
      2, "textDocument/hover",
      {{"textDocument", doc}, {"position", {{"line", 2}, {"character", 3}}}}));
  EXPECT_EQ("markdown", r["contents"]["kind"]);
  EXPECT_EQ(0, r["range"]["start"]["character"]);
  EXPECT_EQ(20, r["range"]["end"]["character"]);
  EXPECT_EQ(0u, r["contents"]["value"].get<std::string>().find(
                    "**Segment** from (10, 460) to (30, 440), rgb(255,0,0)"))
      << r;

  r = Session::result(s.request(
      3, "textDocument/completion",
      {{"textDocument", doc}, {"position", {{"line", 3}, {"character", 3}}}}));
  ASSERT_EQ(11u, r.size()) << r;
  EXPECT_EQ(R"j({"detail":"VPRESDEFINEX width: the canvas width (default )j"
            R"j(640)","kind":14,"label":"VPRESDEFINEX","textEdit":{"newText":)j"
            R"j("VPRESDEFINEX","range":{"end":{"character":3,"line":3},)j"
            R"j("start":{"character":0,"line":3}}}})j",
            dumpJson(r[0]));

  r = Session::result(
      s.request(4, "textDocument/documentColor", {{"textDocument", doc}}));
  EXPECT_EQ(R"([{"color":{"alpha":1,"blue":0.0,"green":0.0,"red":1.0},)"
            R"("range":{"end":{"character":20,"line":2},"start":)"
            R"({"character":13,"line":2}}}])",
            dumpJson(r));
  // Green 0.5 is presented as 128.
  r = Session::result(s.request(
      5, "textDocument/colorPresentation",
      {{"textDocument", doc},
       {"color", {{"red", 0}, {"green", 0.5}, {"blue", 1}, {"alpha", 1}}},
       {"range",
        {{"start", {{"line", 2}, {"character", 13}}},
         {"end", {{"line", 2}, {"character", 20}}}}}}));
  EXPECT_EQ("0,128,255", r[0]["label"]);
  EXPECT_EQ("0,128,255", r[0]["textEdit"]["newText"]);

  const Json finding{{"range",
                      {{"start", {{"line", 1}, {"character", 0}}},
                       {"end", {{"line", 1}, {"character", 8}}}}},
                     {"code", "unknown-keyword"},
                     {"message", "m"}};
  r = Session::result(s.request(6, "textDocument/codeAction",
                                {{"textDocument", doc},
                                 {"range",
                                  {{"start", {{"line", 1}, {"character", 0}}},
                                   {"end", {{"line", 1}, {"character", 0}}}}},
                                 {"context", {{"diagnostics", {finding}}}}}));
  ASSERT_EQ(1u, r.size()) << r;
  EXPECT_EQ("Change to `VPSQUARE`", r[0]["title"]);
  EXPECT_EQ("quickfix", r[0]["kind"]);
  EXPECT_EQ(finding, r[0]["diagnostics"][0]);
  EXPECT_EQ(R"({"changes":{"file:///d/plan.vorplex":[{"newText":"VPSQUARE",)"
            R"("range":{"end":{"character":8,"line":1},"start":{"character":0,)"
            R"("line":1}}}]}})",
            dumpJson(r[0]["edit"]));
}

TEST(Server, ChecksSvgDocumentsAsSvg) {
  Session s;
  s.request(1, "initialize", Json::object());
  const std::string out =
      s.notify("textDocument/didOpen",
               {{"textDocument",
                 {{"uri", "file:///d/a.svg"},
                  {"languageId", "xml"},
                  {"version", 1},
                  {"text", "<svg width=\"10px\" height=\"10\"></svg>"}}}});
  const Json d = parseJson(out)["params"]["diagnostics"];
  ASSERT_FALSE(d.empty()) << out;
  EXPECT_EQ(0, d[0]["range"]["start"]["line"]);
}

}  // namespace
}  // namespace vplsp
