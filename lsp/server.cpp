/*
 * Turns each JSON-RPC message body from the client into the messages it sends back through send_.
 * handle checks the envelope, then builds a Dispatch over the Server that routes requests, each of
 * which yields a Reply sent as a result or an error, and notifications, which get no answer. Open
 * documents live in documents_, keyed by uri. didOpen, didChange and didChangeConfiguration update
 * that state and then call checkDocument, which hands a snapshot of the text, the disabled rules
 * and the encoding to check_ as a CheckJob. Client positions are in the negotiated encoding's
 * units, and the handlers convert them to and from byte offsets with units and byteAt.
 */
#include "lsp/server.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "lint/checker.h"
#include "lsp/colors.h"
#include "lsp/completion.h"
#include "lsp/json.h"
#include "lsp/line_info.h"
#include "lsp/quick_fixes.h"

namespace vplsp {

// The protocol's error codes.
enum ErrorCode {
  // The first four are JSON-RPC's own codes; -32002 is the language server protocol's code for a
  // request before initialize.
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kServerNotInitialized = -32002,
};

// A request's outcome: a result, or an error code and its message.
struct Reply {
  // A default Reply has code 0 and a null result, so Reply{} is answered with "result": null, as
  // shutdown's is.
  Reply() = default;
  explicit Reply(Json r) : result(std::move(r)) {}
  Json result;   // null for a result of null
  int code = 0;  // an error code, or 0 for a result
  std::string message;
};

namespace {

// The code must be nonzero, because handle tells errors from results only by code != 0; result
// stays null and is not sent.
Reply fail(int code, std::string message) {
  Reply r;
  r.code = code;
  r.message = std::move(message);
  return r;
}

Json position(int64_t line, int64_t character) {
  return Json{{"line", line}, {"character", character}};
}

// A range within one line. Callers pass values already in client units, converting byte offsets
// first with units.
Json range(int64_t line, int64_t from, int64_t to) {
  return Json{{"start", position(line, from)}, {"end", position(line, to)}};
}

// False when the key is absent, when line or character is not read as an integer by intMember, or
// when either is negative. The values are client units, not bytes.
bool readPosition(const Json& object, const char* key, Position* out) {
  const Json* p = member(object, key);
  return p != nullptr && intMember(*p, "line", &out->line) &&
         intMember(*p, "character", &out->character) && out->line >= 0 &&
         out->character >= 0;
}

// Both ends must read; nothing requires start to come before end.
bool readRange(const Json& object, Position* from, Position* to) {
  const Json* r = member(object, "range");
  return r != nullptr && readPosition(*r, "start", from) &&
         readPosition(*r, "end", to);
}

// The uri of `params.textDocument`.
bool documentUri(const Json& params, std::string* uri) {
  // False when textDocument is missing or its uri is not a string, as with the test's uri of 1.
  const Json* doc = member(params, "textDocument");
  return doc != nullptr && stringMember(*doc, "uri", uri);
}

// The rule names under `vorplex.disable` (or `disable`) in `settings`.
bool disabledRules(const Json& settings, std::set<std::string>* out) {
  // The "vorplex" section is used when present, and then a top-level "disable" is not looked at.
  // With no array found it returns false and leaves out as it was, so callers keep the current
  // set. Entries that are not strings are skipped, and an empty array turns every rule back on.
  const Json* section = member(settings, "vorplex");
  const Json* list = member(section ? *section : settings, "disable");
  if (list == nullptr || !list->is_array()) return false;
  out->clear();
  for (const Json& rule : *list)
    if (rule.is_string()) out->insert(rule.get<std::string>());
  return true;
}

}  // namespace

// The handlers, with the server's state at hand.
class Dispatch {
 public:
  // Built anew for each message in handle. It keeps a reference to the server and reaches its
  // private state as a friend.
  explicit Dispatch(Server* s) : s_(*s) {}

  Reply request(const std::string& method, const Json& params);
  void notification(const std::string& method, const Json& params);

 private:
  Reply initialize(const Json& params);
  Reply hover(const Json& params);
  Reply completion(const Json& params);
  Reply documentColor(const Json& params);
  Reply colorPresentation(const Json& params);
  Reply codeAction(const Json& params);
  void didOpen(const Json& params);
  void didChange(const Json& params);
  void didClose(const Json& params);
  void didChangeConfiguration(const Json& params);

  // The open document of `params.textDocument.uri`, or null.
  Server::Document* find(const Json& params, std::string* uri);
  // Converts a byte offset in line `line` to a position in the client's units under the negotiated
  // encoding.
  int64_t units(const Server::Document& doc, int64_t line, size_t bytes) const {
    return unitsBefore(doc.text.line(line), bytes, s_.encoding_);
  }

  Server& s_;
};

Reply Dispatch::request(const std::string& method, const Json& params) {
  // initialize is routed before the initialized check so it can be the first request. The
  // shut-down check comes next, so after shutdown every other request, a second shutdown included,
  // gets an error.
  if (method == "initialize") return initialize(params);
  if (!s_.initialized_)
    return fail(kServerNotInitialized, "the server is not initialized");
  if (s_.shutDown_) return fail(kInvalidRequest, "the server is shut down");
  if (method == "shutdown") {
    // Only the flag changes here; handle returns false once exit arrives, and exitStatus then
    // returns 0.
    s_.shutDown_ = true;
    return Reply{};
  }
  if (method == "textDocument/hover") return hover(params);
  if (method == "textDocument/completion") return completion(params);
  if (method == "textDocument/documentColor") return documentColor(params);
  if (method == "textDocument/colorPresentation")
    return colorPresentation(params);
  if (method == "textDocument/codeAction") return codeAction(params);
  return fail(kMethodNotFound, "no method " + method);
}

void Dispatch::notification(const std::string& method, const Json& params) {
  // This also drops the "initialized" notification itself, which needs nothing. exit never reaches
  // this method, because handle answers it first.
  if (!s_.initialized_ || s_.shutDown_)
    return;  // dropped, as the protocol says
  if (method == "textDocument/didOpen") return didOpen(params);
  if (method == "textDocument/didChange") return didChange(params);
  if (method == "textDocument/didClose") return didClose(params);
  if (method == "workspace/didChangeConfiguration")
    return didChangeConfiguration(params);
  // initialized, didSave, $/cancelRequest, $/setTrace and the rest: nothing
  // to do.
}

Reply Dispatch::initialize(const Json& params) {
  // A second initialize fails and changes nothing, including the encoding and the disabled rules.
  if (s_.initialized_) return fail(kInvalidRequest, "initialize came twice");
  if (!params.is_object()) return fail(kInvalidParams, "no parameters");
  std::vector<std::string> offered;
  // The encodings are gathered only along capabilities.general.positionEncodings when that is an
  // array, and non-string entries are skipped. The test's offer of 7 therefore yields an empty
  // list, which settles on utf-16.
  if (const Json* general = member(params, "capabilities"))
    if (const Json* g = member(*general, "general"))
      if (const Json* list = member(*g, "positionEncodings"))
        if (list->is_array())
          for (const Json& e : *list)
            if (e.is_string()) offered.push_back(e.get<std::string>());
  s_.encoding_ = negotiateEncoding(offered);
  std::set<std::string> disabled;
  // The disabled set is replaced only when the options hold a disable list; otherwise it stays the
  // empty set made in Server.
  if (const Json* options = member(params, "initializationOptions"))
    if (disabledRules(*options, &disabled))
      s_.disabled_ = std::make_shared<std::set<std::string>>(disabled);
  // "change": 2 advertises incremental sync, which didChange's ranged edits handle. The space
  // trigger character asks the client for completion after a space.
  s_.initialized_ = true;
  Json capabilities{
      {"positionEncoding", encodingName(s_.encoding_)},
      {"textDocumentSync",
       {{"openClose", true}, {"change", 2}, {"save", false}}},
      {"hoverProvider", true},
      {"completionProvider", {{"triggerCharacters", {" "}}}},
      {"colorProvider", true},
      {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
  };
  return Reply(Json{
      {"capabilities", std::move(capabilities)},
      {"serverInfo", {{"name", "vorplex-lsp"}, {"version", s_.version_}}}});
}

Server::Document* Dispatch::find(const Json& params, std::string* uri) {
  // uri is filled even when no open document matches, and the returned pointer into documents_ is
  // valid only until that entry is erased.
  if (!documentUri(params, uri)) return nullptr;
  const auto it = s_.documents_.find(*uri);
  return it == s_.documents_.end() ? nullptr : &it->second;
}

Reply Dispatch::hover(const Json& params) {
  std::string uri;
  Position at{};
  // Only a missing uri or position is an error. An unknown or svg document, or a line with nothing
  // to describe, gets a null result.
  if (!documentUri(params, &uri) || !readPosition(params, "position", &at))
    return fail(kInvalidParams, "hover needs textDocument and position");
  Server::Document* doc = find(params, &uri);
  if (doc == nullptr || doc->svg) return Reply{};
  // describeLine counts lines from 1, while protocol lines count from 0.
  const std::string text = describeLine(doc->text.text(), at.line + 1);
  if (text.empty()) return Reply{};
  // The hover range spans the whole line, with its end converted from the line's byte length.
  const int64_t end = units(*doc, at.line, doc->text.line(at.line).size());
  return Reply(Json{{"contents", {{"kind", "markdown"}, {"value", text}}},
                    {"range", range(at.line, 0, end)}});
}

Reply Dispatch::completion(const Json& params) {
  std::string uri;
  Position at{};
  if (!documentUri(params, &uri) || !readPosition(params, "position", &at))
    return fail(kInvalidParams, "completion needs textDocument and position");
  Server::Document* doc = find(params, &uri);
  Json items = Json::array();
  if (doc == nullptr || doc->svg) return Reply(items);
  const std::string_view line = doc->text.line(at.line);
  // The client's character is turned into a byte column. Each item then replaces the bytes from
  // c.from up to the cursor, both converted back to client units; in the test, "VPF" at character
  // 3 gives edits over 0..3.
  const size_t column = byteAt(line, at.character, s_.encoding_);
  for (const Completion& c :
       complete(doc->text.line(0), line, at.line, column)) {
    items.push_back(
        Json{{"label", c.label},
             {"kind", 14},  // Keyword
             {"detail", c.detail},
             {"textEdit",
              {{"range", range(at.line, units(*doc, at.line, c.from),
                               units(*doc, at.line, column))},
               {"newText", c.label}}}});
  }
  return Reply(items);
}

Reply Dispatch::documentColor(const Json& params) {
  std::string uri;
  if (!documentUri(params, &uri))
    return fail(kInvalidParams, "documentColor needs textDocument");
  Server::Document* doc = find(params, &uri);
  Json colors = Json::array();
  if (doc == nullptr || doc->svg) return Reply(colors);
  // Clamps a 0..255 component to the 0..1 scale the protocol wants: 255 gives 1.0, 0 gives 0.0,
  // and 128 gives about 0.502.
  const auto unit = [](int64_t v) {
    return v <= 0 ? 0.0 : v >= 255 ? 1.0 : static_cast<double>(v) / 255;
  };
  for (const ColorPlace& c : findColors(doc->text.text())) {
    colors.push_back(Json{{"range", range(c.line, units(*doc, c.line, c.from),
                                          units(*doc, c.line, c.to))},
                          {"color",
                           {{"red", unit(c.color.R)},
                            {"green", unit(c.color.G)},
                            {"blue", unit(c.color.B)},
                            {"alpha", 1}}}});
  }
  return Reply(colors);
}

// No document is looked up. The range is echoed as the client sent it, already in its own units,
// so nothing is converted; alpha is read by nothing.
Reply Dispatch::colorPresentation(const Json& params) {
  const Json* color = member(params, "color");
  Position from{}, to{};
  const auto component = [&](const char* key, double* out) {
    const Json* c = color ? member(*color, key) : nullptr;
    if (c == nullptr || !c->is_number()) return false;
    *out = c->get<double>();
    return true;
  };
  double r, g, b;
  // r, g and b are read only after all three were found, because || stops at the first failure.
  if (!component("red", &r) || !component("green", &g) ||
      !component("blue", &b) || !readRange(params, &from, &to))
    return fail(kInvalidParams, "colorPresentation needs color and range");
  // In the test, (0, 0.5, 1) gives the label "0,128,255".
  const std::string label = colorText(r, g, b);
  return Reply(
      Json::array({Json{{"label", label},
                        {"textEdit",
                         {{"range",
                           {{"start", position(from.line, from.character)},
                            {"end", position(to.line, to.character)}}},
                          {"newText", label}}}}}));
}

Reply Dispatch::codeAction(const Json& params) {
  std::string uri;
  Position from{}, to{};
  if (!documentUri(params, &uri) || !readRange(params, &from, &to))
    return fail(kInvalidParams, "codeAction needs textDocument and range");
  Server::Document* doc = find(params, &uri);
  Json actions = Json::array();
  if (doc == nullptr || doc->svg) return Reply(actions);
  // The client's diagnostics the actions answer, by line and rule.
  std::vector<const Json*> given;
  if (const Json* context = member(params, "context"))
    if (const Json* list = member(*context, "diagnostics"))
      if (list->is_array())
        for (const Json& d : *list) given.push_back(&d);
  const int64_t last =
      std::min({to.line, from.line + 1000, doc->text.lineCount() - 1});
  for (int64_t line = std::max<int64_t>(from.line, 1); line <= last; ++line) {
    const std::string_view text = doc->text.line(line);
    for (const QuickFix& fix : quickFixes(doc->text.line(0), text)) {
      Json answered = Json::array();
      for (const Json* d : given) {
        std::string code;
        Position start{}, end{};
        // A diagnostic is attached when its code is the fix's rule and it starts on this line;
        // columns are not compared. Two fixes of one rule on one line, as in "1.5,2.5,3,4", both
        // list it.
        if (stringMember(*d, "code", &code) && code == fix.rule &&
            readRange(*d, &start, &end) && start.line == line)
          answered.push_back(*d);
      }
      // fix.from and fix.to are bytes of the line, converted to client units.
      Json edit{{"range", range(line, units(*doc, line, fix.from),
                                units(*doc, line, fix.to))},
                {"newText", fix.text}};
      Json action{{"title", fix.title},
                  {"kind", "quickfix"},
                  {"isPreferred", fix.preferred},
                  {"edit", {{"changes", {{uri, Json::array({edit})}}}}}};
      // The diagnostics field is added only when at least one matched.
      if (!answered.empty()) action["diagnostics"] = std::move(answered);
      actions.push_back(std::move(action));
    }
  }
  return Reply(actions);
}

void Dispatch::didOpen(const Json& params) {
  const Json* item = member(params, "textDocument");
  std::string uri, text, language;
  int64_t version = 0;
  // Without a string uri and text the notification is ignored. version defaults to 0 and
  // languageId to empty, and reopening a uri overwrites its entry.
  if (item == nullptr || !stringMember(*item, "uri", &uri) ||
      !stringMember(*item, "text", &text))
    return;
  intMember(*item, "version", &version);
  stringMember(*item, "languageId", &language);
  Server::Document& doc = s_.documents_[uri];
  doc.text.replaceAll(std::move(text));
  doc.version = version;
  // Either the language id or the uri's name marks svg; in the test, a languageId of "xml" with a
  // ".svg" uri is checked as svg.
  doc.svg = language == "svg" || vplint::isSvgName(uri);
  // A check follows right away, so the client gets diagnostics for the opened text.
  s_.checkDocument(uri, doc);
}

void Dispatch::didChange(const Json& params) {
  std::string uri;
  Server::Document* doc = find(params, &uri);
  const Json* changes = member(params, "contentChanges");
  if (doc == nullptr || changes == nullptr || !changes->is_array()) return;
  // Changes apply in order, each to the text the previous one left. One without text is skipped,
  // one without a range replaces the whole text, and one whose range does not read is skipped.
  for (const Json& change : *changes) {
    std::string text;
    if (!stringMember(change, "text", &text)) continue;
    Position from{}, to{};
    if (member(change, "range") == nullptr) {
      doc->text.replaceAll(std::move(text));
    } else if (readRange(change, &from, &to)) {
      doc->text.edit(from, to, text, s_.encoding_);
    }
  }
  // find returns a document only when textDocument exists, so the member here is not null.
  intMember(*member(params, "textDocument"), "version", &doc->version);
  // There is one check per notification, however many changes it carried.
  s_.checkDocument(uri, *doc);
}

void Dispatch::didClose(const Json& params) {
  std::string uri;
  if (find(params, &uri) == nullptr) return;
  s_.documents_.erase(uri);
  // A closed job carries no text. In the tests, publishDiagnostics turns it into an empty list for
  // the uri.
  CheckJob job;
  job.uri = uri;
  job.closed = true;
  s_.check_(std::move(job));
}

void Dispatch::didChangeConfiguration(const Json& params) {
  const Json* settings = member(params, "settings");
  std::set<std::string> disabled;
  // Settings without a disable list change nothing, and an unchanged set triggers no rechecks.
  if (settings == nullptr || !disabledRules(*settings, &disabled)) return;
  if (disabled == *s_.disabled_) return;
  // A new set is made rather than the old one changed, so jobs already handed to check_ keep the
  // set they were given. Every open document is then checked again.
  s_.disabled_ = std::make_shared<std::set<std::string>>(std::move(disabled));
  for (const auto& [uri, doc] : s_.documents_) s_.checkDocument(uri, doc);
}

Server::Server(std::function<void(std::string)> send,
               std::function<void(CheckJob)> check, std::string version)
    : send_(std::move(send)),
      check_(std::move(check)),
      version_(std::move(version)) {}

void Server::checkDocument(const std::string& uri, const Document& doc) {
  CheckJob job;
  job.uri = uri;
  job.version = doc.version;
  job.svg = doc.svg;
  // The text is copied into a shared const string, so later edits do not reach a job that has
  // already been handed over.
  job.text = std::make_shared<const std::string>(doc.text.text());
  job.disabled = disabled_;
  job.encoding = encoding_;
  check_(std::move(job));
}

namespace {

// id is null when the message's own id could not be used.
std::string errorText(const Json& id, int code, const std::string& message) {
  return dumpJson(Json{{"jsonrpc", "2.0"},
                       {"id", id},
                       {"error", {{"code", code}, {"message", message}}}});
}

}  // namespace

void Server::badHeader(const std::string& why) {
  // Answered with the parse-error code and a null id, as no message was read.
  send_(errorText(nullptr, kParseError, "unreadable message header: " + why));
}

bool Server::handle(std::string_view body) {
  // The checks run in order: JSON, envelope, method, params, and then dispatch. Each failure
  // answers at most once and returns true, so only exit returns false.
  const Json message = parseJson(body);
  if (message.is_discarded()) {
    send_(errorText(nullptr, kParseError, "the message is no JSON"));
    return true;
  }
  const Json* id = member(message, "id");
  // An id is a number or a string; anything else cannot be answered by it.
  const bool goodId =
      id != nullptr && (id->is_number_integer() || id->is_string());
  const Json replyId = goodId ? *id : Json(nullptr);
  std::string jsonrpc, method;
  if (!message.is_object() || !stringMember(message, "jsonrpc", &jsonrpc) ||
      jsonrpc != "2.0" || (id != nullptr && !goodId && !id->is_null())) {
    send_(errorText(replyId, kInvalidRequest, "not a JSON-RPC 2.0 message"));
    return true;
  }
  if (!stringMember(message, "method", &method)) {
    // A response: the server asks the client nothing, so none is awaited.
    if (member(message, "result") || member(message, "error")) return true;
    send_(errorText(replyId, kInvalidRequest, "a message without a method"));
    return true;
  }
  // Some clients send "params": null where they mean none.
  const Json* params = member(message, "params");
  if (params != nullptr && params->is_null()) params = nullptr;
  // Handlers given no params get this empty object, so member lookups on it simply find nothing.
  const Json noParams = Json::object();
  if (params != nullptr && !params->is_object() && !params->is_array()) {
    // Bad params are answered only for a request with a usable id; a notification is dropped.
    if (goodId)
      send_(errorText(replyId, kInvalidParams,
                      "params must be "
                      "an object"));
    return true;
  }
  Dispatch dispatch(this);
  if (id == nullptr) {
    // exit ends the loop whether or not the server was initialized or shut down; exitStatus then
    // gives 1 unless shutdown came first.
    if (method == "exit") return false;
    dispatch.notification(method, params ? *params : noParams);
    return true;
  }
  const Reply reply = dispatch.request(method, params ? *params : noParams);
  if (reply.code != 0) {
    send_(errorText(replyId, reply.code, reply.message));
  } else {
    send_(dumpJson(
        Json{{"jsonrpc", "2.0"}, {"id", replyId}, {"result", reply.result}}));
  }
  return true;
}

}  // namespace vplsp
