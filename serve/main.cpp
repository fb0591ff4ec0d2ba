// vorplex-serve: the playground page on a local address, showing one
// drawing and drawing it again in the browser each time the file changes
// on disk (server-sent events to the page). It serves that file and the
// page's own two files, nothing else.
#include <chrono>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/input_file.h"
#include "common/options.h"
#include "serve/file_watch.h"
#include "serve/http_request.h"
#include "serve/platform.h"
#include "serve/routes.h"

namespace {

constexpr char kUsage[] =
    "Usage: vorplex-serve [--port N] [--host ADDRESS] [--open] FILE\n";

// A socket whose request head is still arriving; bytes pile up in `in` across turns until
// parseRequest decides.
struct Connection {
  int socket;
  std::string in;  // the request head as far as it has come
};

// `name` as a header value: bytes outside printable ASCII, and "%",
// percent-encoded.
std::string headerSafe(const std::string& name) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : name) {
    // Keeps bytes 0x21 to 0x7E other than '%', so "my plan.vorplex" becomes "my%20plan.vorplex"
    // and no byte can end the header line.
    if (c > 0x20 && c < 0x7F && c != '%') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Answers each request from the one drawing file or the page folder. Only the two paths are kept,
// so every drawing request reads the file again.
class Preview {
 public:
  Preview(std::string file, std::string pageFolder)
      : file_(std::move(file)), page_(std::move(pageFolder)) {}

  // Answers one request on `socket`; true when the connection stays open
  // as an event stream.
  bool answer(int socket, const vpserve::Request& request) {
    const bool head = request.method == "HEAD";
    // Any other method gets 405 with an Allow header, and `head` is false there, so the body is
    // sent.
    if (request.method != "GET" && !head) {
      send(socket, vpserve::response(405, "text/plain", "Allow: GET, HEAD\r\n",
                                     "only GET and HEAD\n", head));
      return false;
    }
    switch (vpserve::routeOf(request.target)) {
      case vpserve::Route::kPage:
        return pageFile(socket, "index.html", "text/html; charset=utf-8", head);
      case vpserve::Route::kModule:
        return pageFile(socket, "vorplex.mjs", "text/javascript", head);
      case vpserve::Route::kDrawing: {
        vp::FileBytes bytes;
        std::string err;
        // A drawing that cannot be read becomes a 404 with readWholeFile's error text as the body.
        if (!vp::readWholeFile(file_, &bytes, &err)) {
          send(socket,
               vpserve::response(404, "text/plain", "", err + "\n", head));
          return false;
        }
        send(socket, vpserve::response(200, "text/x-vorplex",
                                       "X-Drawing-Name: " +
                                           headerSafe(baseName(file_)) + "\r\n",
                                       bytes.view(), head));
        return false;
      }
      case vpserve::Route::kEvents:
        // HEAD gets the stream's headers and is closed. GET gets a reply with no Content-Length or
        // Connection: close, and true only if those bytes were written, so the caller keeps the
        // socket as a stream.
        if (head) {
          send(socket,
               vpserve::response(200, "text/event-stream", "", "", true));
          return false;
        }
        // The stream stays open; a client that loses it comes back after
        // `retry` milliseconds.
        return vpserve::writeAll(
            socket,
            "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n"
            "Cache-Control: no-store\r\n\r\nretry: 300\n\n");
      case vpserve::Route::kNotFound:
        break;
    }
    notFound(socket, head);
    return false;
  }

 private:
  bool pageFile(int socket, const std::string& name, std::string_view type,
                bool head) {
    const std::string path = page_ + "/" + name;
    vp::FileBytes bytes;
    std::string err;
    if (!vpserve::insideFolder(page_, path) ||
        !vp::readWholeFile(path, &bytes, &err)) {
      notFound(socket, head);
      return false;
    }
    // Only index.html goes through livePage; the module is sent byte for byte.
    const std::string body = name == "index.html"
                                 ? vpserve::livePage(bytes.view())
                                 : std::string(bytes.view());
    send(socket, vpserve::response(200, type, "", body, head));
    return false;
  }
  void notFound(int socket, bool head) {
    send(socket, vpserve::response(404, "text/plain", "", "not found\n", head));
  }
  static void send(int socket, const std::string& bytes) {
    vpserve::writeAll(socket, bytes);
  }

  std::string file_;
  std::string page_;
};

// The built page: installed beside the program, else the build tree's.
std::string defaultPageFolder() {
  const std::string installed =
      vpserve::programFolder() + "/../share/doc/vorplex/playground";
  // The installed folder counts only if insideFolder accepts its index.html; otherwise the
  // build-time VP_PLAYGROUND_DIR is used.
  if (vpserve::insideFolder(installed, installed + "/index.html"))
    return installed;
  return VP_PLAYGROUND_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  vp::initConsole();
  std::string port = "0", host = "127.0.0.1", page;
  bool open = false, poll = false;
  vp::Options options;
  options.addText("port", "The port to listen on (0: a free one)", &port);
  options.addText("host", "The address to listen on", &host);
  options.addFlag("open", "Open the page in the browser (xdg-open)", &open);
  options.addText("page", "The folder of the built playground page", &page);
  options.addFlag("poll",
                  "Look at the file every 50 ms instead of waiting "
                  "for file-system events",
                  &poll);
  // Skips argv[0] when there is one. With argc 0 the list is empty, and the program name falls
  // back to a fixed string.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0),
                                           argv + argc);
  const std::string_view program = argc > 0 ? argv[0] : "vorplex-serve";
  const vp::Options::Result parsed = options.parse(args);
  switch (parsed.outcome) {
    case vp::Options::Outcome::kHelp:
      vp::printOut(std::string(kUsage) +
                   "Shows FILE in the playground page on a local address and "
                   "draws it again on each save.\n" +
                   options.summary(program));
      vp::flushOut();
      return 0;
    case vp::Options::Outcome::kError:
      vp::printErr(parsed.error + "\n" + kUsage);
      return 2;
    case vp::Options::Outcome::kOk:
      break;
  }
  int portNumber = -1;
  // Only one to five decimal digits reach stoi, so it cannot overflow, and the range check then
  // turns "65536", "-1" or "8o" into the usage message.
  if (!port.empty() && port.size() <= 5 &&
      port.find_first_not_of("0123456789") == std::string::npos)
    portNumber = std::stoi(port);
  // Exactly one positional argument must follow the options, at index parsed.rest.
  if (parsed.rest + 1 != args.size() || portNumber < 0 || portNumber > 65535) {
    vp::printErr(kUsage);
    return 2;
  }
  const std::string file(args[parsed.rest]);
  if (page.empty()) page = defaultPageFolder();
  // The page folder is checked before any socket is opened, so a missing build exits with 1 and
  // never listens.
  if (!vpserve::insideFolder(page, page + "/index.html")) {
    vp::printErr("vorplex-serve: no playground page in " + page +
                 " (make web builds it)\n");
    return 1;
  }

  int listener = -1, bound = 0;
  std::string err;
  if (!vpserve::listenOn(host, portNumber, &listener, &bound, &err)) {
    vp::printErr("vorplex-serve: " + err + "\n");
    return 1;
  }
  vpserve::FileWatch watch;
  watch.open(file, poll);
  const std::string url =
      "http://" +
      (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" +
      std::to_string(bound) + "/";
  vp::printOut("vorplex-serve: showing " + file + " at " + url + "\n");
  vp::flushOut();
  if (open && !vpserve::startInBackground("xdg-open", url))
    vp::printErr("vorplex-serve: cannot start xdg-open\n");

  Preview preview(file, page);
  std::vector<Connection> waiting;  // requests still coming in
  std::vector<int> streams;         // event streams
  long long version = 0;
  auto lastBeat = std::chrono::steady_clock::now();
  std::vector<int> sockets;
  std::vector<bool> ready;
  // Each turn rebuilds the socket list in a fixed order (listener, waiting connections, then
  // streams), and the indices into `ready` below rely on that order.
  for (;;) {
    sockets.assign(1, listener);
    for (const Connection& c : waiting) sockets.push_back(c.socket);
    for (const int s : streams) sockets.push_back(s);
    // When polling, the watch descriptor is -1 and the 50 ms timeout alone paces the looks at the
    // file.
    vpserve::waitReadable(sockets, watch.fd(), watch.waitMs(), &ready);

    std::vector<int> dropped;
    // changed() runs on every turn, whatever ended the wait. A change goes to every stream, and a
    // failed write marks that stream for closing.
    if (watch.changed()) {
      const std::string event =
          "event: change\ndata: " + std::to_string(++version) + "\n\n";
      for (const int s : streams)
        if (!vpserve::writeAll(s, event)) dropped.push_back(s);
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - lastBeat > std::chrono::seconds(15)) {
      lastBeat = now;  // a comment keeps proxies and browsers from timing out
      for (const int s : streams)
        if (!vpserve::writeAll(s, ": still here\n\n")) dropped.push_back(s);
    }
    // An event stream that turns readable has been closed by its client.
    for (size_t i = 0; i < streams.size(); ++i)
      if (ready[1 + waiting.size() + i]) dropped.push_back(streams[i]);

    // Waiting connections are rebuilt into `still`: those not ready, or with a head still
    // incomplete, carry over, and all others are answered or closed this turn.
    std::vector<Connection> still;
    for (size_t i = 0; i < waiting.size(); ++i) {
      Connection& c = waiting[i];
      if (!ready[1 + i]) {
        still.push_back(std::move(c));
        continue;
      }
      char buffer[4096];
      const long long n = vpserve::readSome(c.socket, buffer, sizeof buffer);
      if (n <= 0) {
        vpserve::closeSocket(c.socket);
        continue;
      }
      c.in.append(buffer, static_cast<size_t>(n));
      vpserve::Request request;
      // The whole buffer is parsed again on each arrival, so a head split across reads is found
      // once its blank line arrives.
      switch (vpserve::parseRequest(c.in, &request)) {
        case vpserve::Parse::kIncomplete:
          still.push_back(std::move(c));
          continue;
        case vpserve::Parse::kBad:
          vpserve::writeAll(
              c.socket,
              vpserve::response(400, "text/plain", "", "bad request\n", false));
          vpserve::closeSocket(c.socket);
          continue;
        case vpserve::Parse::kOk:
          // A stream moves to `streams` and leaves `waiting`, since it is never added to `still`.
          if (preview.answer(c.socket, request)) {
            streams.push_back(c.socket);
          } else {
            vpserve::closeSocket(c.socket);
          }
          continue;
      }
    }
    waiting = std::move(still);
    // Streams close only here, after all the turn's writes. A socket listed twice in `dropped` is
    // closed once, because the second search no longer finds it.
    for (const int s : dropped) {
      for (size_t i = 0; i < streams.size(); ++i)
        if (streams[i] == s) {
          vpserve::closeSocket(s);
          streams.erase(streams.begin() + static_cast<long>(i));
          break;
        }
    }
    // New connections are accepted last, until acceptConnection returns a negative value, and join
    // the next turn's socket list.
    if (ready[0])
      for (int s; (s = vpserve::acceptConnection(listener)) >= 0;)
        waiting.push_back(Connection{s, {}});
  }
}
