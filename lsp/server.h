// The language server's side of the conversation: each message from the
// client in, the replies and notifications out, through `send`. It holds
// the open documents and the settings; checking is handed to `check`
// (the CheckQueue's thread in the program, the caller's in tests).
// Malformed and unknown messages get the protocol's error responses and
// change nothing.
#ifndef VORPLEX_LSP_SERVER_H_
#define VORPLEX_LSP_SERVER_H_

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "lsp/diagnostics.h"
#include "lsp/positions.h"
#include "lsp/text_document.h"

namespace vplsp {

class Server {
 public:
  // `send` gets the JSON text of each message for the client; `check`
  // each document version to check and publish.
  Server(std::function<void(std::string)> send,
         std::function<void(CheckJob)> check, std::string version);

  // One message body from the client. False once the exit notification
  // has come: the program then ends with exitStatus().
  bool handle(std::string_view body);
  // A header block that named no usable length: answered as a message
  // that is no JSON.
  void badHeader(const std::string& why);
  // 0 after shutdown and exit, else 1 (the protocol's rule).
  int exitStatus() const { return shutDown_ ? 0 : 1; }

 private:
  struct Document {
    TextDocument text;
    int64_t version = 0;
    bool svg = false;
  };

  void checkDocument(const std::string& uri, const Document& doc);

  std::function<void(std::string)> send_;
  std::function<void(CheckJob)> check_;
  std::string version_;
  bool initialized_ = false;
  bool shutDown_ = false;
  Encoding encoding_ = Encoding::kUtf16;
  std::shared_ptr<const std::set<std::string>> disabled_ =
      std::make_shared<std::set<std::string>>();
  std::map<std::string, Document> documents_;

  friend class Dispatch;
};

}  // namespace vplsp

#endif  // VORPLEX_LSP_SERVER_H_
