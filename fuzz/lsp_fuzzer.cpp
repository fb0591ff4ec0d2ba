// The language server fed what a broken or hostile client could send: a
// drawing opened, then requests and edits at places drawn from the input
// (far past the ends of lines and of the text, inside characters), then
// the rest of the input as a raw message stream. Checked for every input:
// each message out is JSON-RPC 2.0; each request gets exactly one reply,
// a result or an error; every range published runs forward from a place
// at or after the start of the document.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/json.h"
#include "lsp/message_stream.h"
#include "lsp/server.h"

namespace {

using vplsp::Json;

void check(bool ok, const char* what, const std::string& message) {
  if (ok) return;
  std::fprintf(stderr, "property broken: %s\n%s\n", what, message.c_str());
  std::abort();
}

// A place ahead of `b` is not before it: line, then character.
bool inOrder(const Json& a, const Json& b) {
  const int64_t al = a["line"].get<int64_t>(), bl = b["line"].get<int64_t>();
  return al < bl || (al == bl && a["character"].get<int64_t>() <=
                                     b["character"].get<int64_t>());
}

void checkMessage(const std::string& text, int64_t* replies) {
  const Json m = vplsp::parseJson(text);
  check(m.is_object(), "a message is a JSON object", text);
  check(m.value("jsonrpc", "") == "2.0", "jsonrpc is 2.0", text);
  if (m.contains("id")) {
    check(m.contains("result") != m.contains("error"),
          "a reply has a result or an error", text);
    ++*replies;
    return;
  }
  check(m.value("method", "") == "textDocument/publishDiagnostics",
        "the one notification is publishDiagnostics", text);
  for (const Json& d : m["params"]["diagnostics"]) {
    const Json& start = d["range"]["start"];
    const Json& end = d["range"]["end"];
    check(start["line"].get<int64_t>() >= 0 &&
              start["character"].get<int64_t>() >= 0,
          "a range starts at a place", text);
    check(inOrder(start, end), "a range runs forward", text);
  }
}

uint32_t take(std::string_view* in, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes && !in->empty(); ++i) {
    v = v << 8 | static_cast<unsigned char>(in->front());
    in->remove_prefix(1);
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\0');
  const std::string drawing(input.substr(0, cut));
  std::string_view rest = cut == std::string_view::npos ? std::string_view()
                                                        : input.substr(cut + 1);

  std::vector<std::string> sent;
  vplsp::Server server([&](std::string m) { sent.push_back(std::move(m)); },
                       [&](vplsp::CheckJob job) {
                         sent.push_back(vplsp::publishDiagnostics(job));
                       },
                       "fuzz");
  int64_t requests = 0;
  const char* uri = "file:///f.vorplex";
  const auto send = [&](const Json& m) {
    if (m.contains("id")) ++requests;
    server.handle(vplsp::dumpJson(m));
  };
  const auto request = [&](const char* method, Json params) {
    send(Json{{"jsonrpc", "2.0"},
              {"id", requests + 1},
              {"method", method},
              {"params", std::move(params)}});
  };
  const char* encodings[] = {"utf-8", "utf-16", "utf-32"};
  const size_t encoding =
      rest.empty() ? 1 : static_cast<unsigned char>(rest[0]) % 3;
  request("initialize",
          {{"capabilities",
            {{"general", {{"positionEncodings", {encodings[encoding]}}}}}}});
  send(Json{{"jsonrpc", "2.0"},
            {"method", "textDocument/didOpen"},
            {"params",
             {{"textDocument",
               {{"uri", uri},
                {"languageId", "vorplex"},
                {"version", 1},
                {"text", drawing}}}}}});

  // Requests and edits, 8 bytes each: what, line, character, a length.
  int version = 1;
  for (int n = 0; n < 16 && rest.size() >= 8; ++n) {
    const uint32_t what = take(&rest, 1);
    const Json at{{"line", take(&rest, 2) % 64},
                  {"character", take(&rest, 2) % 300}};
    const uint32_t length = take(&rest, 3) % 16;
    const Json doc{{"uri", uri}};
    const Json range{{"start", at},
                     {"end",
                      {{"line", at["line"].get<int>() + length % 3},
                       {"character", length * 7}}}};
    switch (what % 5) {
      case 0:
        request("textDocument/hover",
                {{"textDocument", doc}, {"position", at}});
        break;
      case 1:
        request("textDocument/completion",
                {{"textDocument", doc}, {"position", at}});
        break;
      case 2:
        request("textDocument/codeAction",
                {{"textDocument", doc},
                 {"range", range},
                 {"context", {{"diagnostics", Json::array()}}}});
        break;
      case 3:
        request("textDocument/documentColor", {{"textDocument", doc}});
        break;
      case 4: {
        // An edit whose text is the next bytes of the input.
        const std::string text(rest.substr(0, length));
        rest.remove_prefix(text.size());
        send(Json{{"jsonrpc", "2.0"},
                  {"method", "textDocument/didChange"},
                  {"params",
                   {{"textDocument", {{"uri", uri}, {"version", ++version}}},
                    {"contentChanges",
                     Json::array({Json{{"range", range}, {"text", text}}})}}}});
        break;
      }
    }
  }
  int64_t replies = 0;
  for (const std::string& m : sent) checkMessage(m, &replies);
  check(replies == requests, "each request has one reply",
        std::to_string(replies) + " replies to " + std::to_string(requests));

  // What is left: a raw stream, framed or not.
  sent.clear();
  vplsp::MessageReader reader;
  reader.feed(rest);
  std::string body;
  for (;;) {
    const vplsp::MessageReader::Result r = reader.next(&body);
    if (r == vplsp::MessageReader::Result::kNeedMore) break;
    if (r == vplsp::MessageReader::Result::kBadHeader) {
      server.badHeader(body);
    } else if (!server.handle(body)) {
      break;
    }
  }
  replies = 0;
  for (const std::string& m : sent) checkMessage(m, &replies);
  return 0;
}
