// vorplex-lsp: the checker, hover, completion, colours and fixes for
// drawings and SVG documents, served to an editor over standard input and
// output. Standard output carries protocol messages and nothing else.
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/options.h"
#include "lsp/check_queue.h"
#include "lsp/message_stream.h"
#include "lsp/server.h"
#include "lsp/standard_streams.h"

namespace {

constexpr char kUsage[] = "Usage: vorplex-lsp --stdio\n";

// How long a change waits for the next keystroke before it is checked.
constexpr std::chrono::milliseconds kCheckDelay(50);

}  // namespace

int main(int argc, char** argv) {
  vp::initConsole();
  bool stdio = false;
  bool version = false;
  vp::Options options;
  options.addFlag("stdio", "Serve over standard input and output", &stdio);
  options.addFlag("version", "Print the version and exit", &version);
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0),
                                           argv + argc);
  const std::string_view program = argc > 0 ? argv[0] : "vorplex-lsp";
  const vp::Options::Result parsed = options.parse(args);
  switch (parsed.outcome) {
    case vp::Options::Outcome::kHelp:
      vp::printOut(std::string(kUsage) +
                   "A language server for drawings (.vorplex) and SVG "
                   "documents, for editors.\n" +
                   options.summary(program));
      vp::flushOut();
      return 0;
    case vp::Options::Outcome::kError:
      vp::printErr(parsed.error + "\n" + kUsage);
      return 2;
    case vp::Options::Outcome::kOk:
      break;
  }
  if (version) {
    vp::printOut("vorplex-lsp " VP_VERSION "\n");
    vp::flushOut();
    return 0;
  }
  if (!stdio || parsed.rest != args.size()) {
    vp::printErr(kUsage);
    return 2;
  }

  // Replies come from this thread, findings from the checker's: one
  // message at a time goes out whole.
  std::mutex outMutex;
  bool clientGone = false;
  const auto send = [&](std::string body) {
    const std::string message = vplsp::frameMessage(body);
    std::lock_guard<std::mutex> lock(outMutex);
    std::string err;
    if (!clientGone && !vplsp::writeOutput(message, &err)) clientGone = true;
  };
  vplsp::CheckQueue queue(send, kCheckDelay);
  vplsp::Server server(
      send, [&](vplsp::CheckJob job) { queue.post(std::move(job)); },
      VP_VERSION);

  vplsp::MessageReader reader;
  std::vector<char> buffer(1 << 16);
  std::string body, err;
  for (;;) {
    const long long n = vplsp::readInput(buffer.data(), buffer.size(), &err);
    if (n < 0) {
      vp::printErr("vorplex-lsp: " + err + "\n");
      return 1;
    }
    if (n == 0) return 1;  // the client went away without "exit"
    reader.feed(std::string_view(buffer.data(), static_cast<size_t>(n)));
    for (;;) {
      const vplsp::MessageReader::Result r = reader.next(&body);
      if (r == vplsp::MessageReader::Result::kNeedMore) break;
      if (r == vplsp::MessageReader::Result::kBadHeader) {
        server.badHeader(body);
        continue;
      }
      if (!server.handle(body)) return server.exitStatus();
    }
  }
}
