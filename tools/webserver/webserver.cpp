// The web server's loop: accept, read a request (at most 8 KiB), answer it
// whole into the connection's output, send as the socket takes it (or
// slowly, under the slow fault), close. Every connection has a 10-second
// deadline from its accept.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "toolkit.h"
#include "webserver.h"

namespace {

using Clock = std::chrono::steady_clock;

// TryRequest passes the path exactly as it stood on the request line, and Serve compares it whole,
// so a query string or a trailing slash does not match.
constexpr const char* kRegisterPath = "/nq_auth/servlets/login";
// Together these allow about 160 bytes a second, so a slow answer gets at most about 1600 bytes
// out, its head included, before the 10-second deadline cuts it off.
constexpr size_t kSlowBytes = 16;
constexpr int kSlowEveryMs = 100;

// One client from accept to close. It first gathers `in`; once Answer has filled `out` and set
// `answered`, it only sends. Nothing here closes `fd`: WebServer_Run does that when Step returns
// false, and WebServer_Stop does it for those left over.
struct Connection {
  int fd = -1;
  std::string peer;
  std::string what = "request";  // the log's words for the request
  Clock::time_point deadline;
  std::string in;
  std::string out;
  size_t sent = 0;
  // Set by Answer and not cleared again, so a connection gets one answer, and Step reads no more
  // input once it is set.
  bool answered = false;
  // The default is the largest size_t, so the std::min in Step picks the whole of `out` unless
  // Answer lowers this.
  size_t sendLimit = std::string::npos;  // truncate: what is sent of `out`
  Clock::time_point nextSlow;
};

// `ok` tells a file that cannot be opened from an empty one, since both return an empty string.
std::string ReadFile(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  *ok = static_cast<bool>(in);
  if (!in) return std::string();
  std::ostringstream s;
  // An empty file sets the fail bit on `s` here, which does no harm: str() still gives the empty
  // text.
  s << in.rdbuf();
  return s.str();
}

// The default covers the other codes that WEBFAULT_STATUS can put into an answer.
const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 413: return "Content Too Large";
    case 500: return "Internal Server Error";
    default: return "Answer";
  }
}

// A path fit for the log: printable, at most 100 characters.
std::string LogPath(const std::string& path) {
  std::string s;
  // A blank, a control character or a byte over 0x7E becomes '?', so a request cannot break or
  // forge a log line.
  for (char c : path.substr(0, 100)) s.push_back(c >= 0x21 && c <= 0x7E ? c : '?');
  return path.size() > 100 ? s + "..." : s;
}

}  // namespace

// The whole state of one server. WebServer_Run polls and calls Step for each connection; Step
// reads and calls TryRequest, which hands a complete request to Serve, and Answer leaves the reply
// for Step to send. Only `stop` is atomic and nothing is locked, so a single thread at a time may
// run the loop.
struct WebServer {
  WebServerConfig config;
  int listener = -1;
  uint16_t port = 0;
  std::vector<std::unique_ptr<Connection>> connections;
  // The roster index: (file, title) in listing order.
  std::vector<std::pair<std::string, std::string>> index;
  std::string accountsPath;
  std::atomic<bool> stop{false};
  std::thread background;

  // With WebServer_RunInBackground the callback runs on the background thread, so it must cope
  // with being called from there.
  void Log(const std::string& line) {
    if (config.log) {
      config.log(line);
    } else {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    }
  }

  // The configured date lets a test fix the day for the age rule. Otherwise the local date counts,
  // with tm_year counted from 1900 and tm_mon from 0.
  void Today(int* y, int* m, int* d) const {
    if (config.today_year) {
      *y = config.today_year, *m = config.today_month, *d = config.today_day;
      return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    *y = t.tm_year + 1900, *m = t.tm_mon + 1, *d = t.tm_mday;
  }

  // The answer, framed by the fault in force.
  void Answer(Connection* c, int status, const std::string& body, const char* type) {
    // The status changes before the log line is built, so the log shows what the client gets. The
    // request has already taken effect by then: a registration answered with a faked status is
    // still stored.
    if (config.fault == WEBFAULT_STATUS) status = config.fault_status;
    c->answered = true;
    Log("webserver: " + c->peer + " " + c->what + " -> " + std::to_string(status) + " " + std::to_string(body.size()) +
        " bytes" + (config.fault == WEBFAULT_CLOSE ? " (closed unanswered)" : ""));
    // With nothing to send, Step finds its limit at 0 and returns false in the same call, which
    // closes the connection.
    if (config.fault == WEBFAULT_CLOSE) {
      c->out.clear();
      c->sendLimit = 0;
      return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\nContent-Type: " + type +
                       "\r\nConnection: close\r\n";
    std::string framed = body;
    if (config.fault == WEBFAULT_CHUNKED) {
      head += "Transfer-Encoding: chunked\r\n";
      framed.clear();
      char size[16];
      // A body of 2500 bytes goes out as chunks of 3e8, 3e8 and 1f4 (1000, 1000 and 500 bytes) and
      // then the zero chunk. An empty body is the zero chunk alone, as a chunk of size 0 inside
      // the loop would end the body early.
      for (size_t at = 0; at < body.size(); at += 1000) {
        const size_t n = std::min<size_t>(1000, body.size() - at);
        std::snprintf(size, sizeof size, "%zx\r\n", n);
        framed += size + body.substr(at, n) + "\r\n";
      }
      framed += "0\r\n\r\n";
    } else if (config.fault != WEBFAULT_NO_LENGTH) {
      head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    head += "\r\n";
    c->out = head + framed;
    // The head goes out whole with the full Content-Length. For a body of 11 bytes 5 are sent, so
    // the client sees the close 6 bytes short.
    if (config.fault == WEBFAULT_TRUNCATE) c->sendLimit = head.size() + body.size() / 2;
  }

  // Decodes and checks the form, then reads the accounts file afresh, looks for the name and
  // writes all lines back. The loop serves one request at a time, so no other registration on this
  // server comes between the look and the write.
  void Register(Connection* c, const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    if (!WebServer_DecodeForm(body, &fields)) return Answer(c, 400, "The form is not well encoded.", "text/plain");
    int y, m, d;
    Today(&y, &m, &d);
    WebAccount account;
    const std::string broken = WebServer_CheckForm(fields, y, m, d, &account);
    if (!broken.empty()) return Answer(c, 400, broken, "text/plain");
    bool ok;
    // Before the first registration there is no file; the text is then empty, no name is taken,
    // and the write below creates it.
    const std::string text = ReadFile(accountsPath, &ok);
    WebAccountsFile file;
    WebServer_ReadAccounts(text, &file);
    for (const std::string& name : file.names) {
      // Names are equal when their lengths match and their letters match in any case, the same
      // comparison WebServer_ReadAccounts uses for duplicates.
      bool same = name.size() == account.name.size();
      for (size_t i = 0; same && i < name.size(); ++i)
        same = std::tolower(static_cast<unsigned char>(name[i])) ==
               std::tolower(static_cast<unsigned char>(account.name[i]));
      if (same) return Answer(c, 409, "Account already exists.", "text/plain");
    }
    account.created = static_cast<int64_t>(std::time(nullptr));
    // The leading '#' makes WebServer_ReadAccounts pass over this heading. It goes only into an
    // empty file, so later registrations do not repeat it.
    if (file.lines.empty()) file.lines.push_back("# accounts: name, password, first and last name, e-mail, zip, birth date, created");
    file.lines.push_back(WebServer_AccountLine(account));
    // Success is reported only after the new file has been written and renamed into place.
    if (!WebServer_WriteAccounts(accountsPath, file.lines))
      return Answer(c, 500, "The account could not be stored.", "text/plain");
    Answer(c, 200, "<SUCCESS>", "text/plain");
  }

  // Routes by exact method and path, and each branch ends in one Answer. The roster lookup comes
  // last, so a roster named "latestnews" or "rosterlisting" would be hidden by the fixed paths.
  void Serve(Connection* c, const std::string& method, const std::string& path, const std::string& body) {
    c->what = method + " " + LogPath(path);
    if (method == "POST" && path == kRegisterPath) return Register(c, body);
    if (method == "GET" && path == "/latestnews") {
      bool ok;
      const std::string news = ReadFile(config.data_dir + "/news.txt", &ok);
      return ok ? Answer(c, 200, news, "text/plain") : Answer(c, 404, "No news.", "text/plain");
    }
    if (method == "GET" && path == "/rosterlisting") {
      std::string listing;
      // The index holds (file, title), but the listing puts the title first: an entry "a.ros"
      // titled "Team A" gives the line "Team A" and then "a.ros".
      for (const auto& [file, title] : index) listing += title + "\r\n" + file + "\r\n";
      return Answer(c, 200, listing, "text/plain");
    }
    if (method == "GET" && path.size() > 1 && path[0] == '/') {
      const std::string name = path.substr(1);
      // Only names in the index are opened, and WebServer_Start lets in none with a slash or a
      // leading dot, so the path joined below stays within data_dir. A listed file that cannot be
      // read ends in the 404.
      for (const auto& entry : index) {
        if (entry.first != name) continue;
        bool ok;
        const std::string data = ReadFile(config.data_dir + "/" + name, &ok);
        if (ok) return Answer(c, 200, data, "application/octet-stream");
      }
    }
    Answer(c, 404, "Not found.", "text/plain");
  }

  // Looks at what came: a whole request is answered; one over the cap is
  // refused.
  void TryRequest(Connection* c) {
    // Runs after every read and searches the whole input again, so it does not matter how the
    // request was split into packets. Returning without an answer means waiting for more.
    const size_t end = c->in.find("\r\n\r\n");
    if (end == std::string::npos) {
      if (c->in.size() > WEBSERVER_REQUEST_MAX) {
        c->what = "request over " + std::to_string(WEBSERVER_REQUEST_MAX) + " bytes";
        Answer(c, 413, "The request is too large.", "text/plain");
      }
      return;
    }
    const std::string head = c->in.substr(0, end);
    // `head` leaves out the blank line and the line end before it, so a request without headers
    // has no "\r\n" here and the request line is all of it.
    const size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t sp1 = requestLine.find(' ');
    const size_t sp2 = sp1 == std::string::npos ? sp1 : requestLine.find(' ', sp1 + 1);
    // In "GET /latestnews HTTP/1.1" the blanks are at 3 and 15, and the version is compared from
    // 16. With one blank or none sp2 is npos, and the test stops before using it as a position.
    if (sp2 == std::string::npos || requestLine.compare(sp2 + 1, 7, "HTTP/1.") != 0) {
      c->what = "bad request line";
      return Answer(c, 400, "Bad request.", "text/plain");
    }
    // Set before the headers are read, so that a refusal below is logged with its method and path.
    c->what = requestLine.substr(0, sp1) + " " + LogPath(requestLine.substr(sp1 + 1, sp2 - sp1 - 1));
    long long length = 0;
    size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
      size_t next = head.find("\r\n", at);
      // The last header has no line end within `head`. `at` then moves past the end of `head`,
      // which ends the loop.
      if (next == std::string::npos) next = head.size();
      const std::string line = head.substr(at, next - at);
      at = next + 2;
      const size_t colon = line.find(':');
      if (colon == std::string::npos) return Answer(c, 400, "Bad header.", "text/plain");
      std::string name = line.substr(0, colon);
      // Header names match in any letter case.
      for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      std::string value = line.substr(colon + 1);
      while (!value.empty() && value[0] == ' ') value.erase(0, 1);
      if (name == "transfer-encoding") return Answer(c, 400, "Chunked requests are not served.", "text/plain");
      if (name == "content-length") {
        char* after = nullptr;
        length = std::strtoll(value.c_str(), &after, 10);
        // Twelve characters at most keep the length far from overflow in the sum below. strtoll
        // must also have stopped at the end of the text, so "12x" is refused.
        if (value.empty() || *after != 0 || length < 0 || value.size() > 12) return Answer(c, 400, "Bad length.", "text/plain");
      }
    }
    // The announced length decides, before the body has arrived: a body starting at byte 204 with
    // a length of 8000 makes 8204 and is refused at once. Exactly 8192 passes.
    if (end + 4 + static_cast<unsigned long long>(length) > WEBSERVER_REQUEST_MAX) {
      c->what += " (over " + std::to_string(WEBSERVER_REQUEST_MAX) + " bytes)";
      return Answer(c, 413, "The request is too large.", "text/plain");
    }
    // Bytes beyond the announced length are left in `in` and ignored.
    if (c->in.size() < end + 4 + static_cast<size_t>(length)) return;  // the body is still coming
    Serve(c, requestLine.substr(0, sp1), requestLine.substr(sp1 + 1, sp2 - sp1 - 1),
          c->in.substr(end + 4, static_cast<size_t>(length)));
  }

  // Takes every waiting connection until accept4 fails. This needs a non-blocking listener, or the
  // last call would hold up the whole loop.
  void Accept() {
    for (;;) {
      sockaddr_in from{};
      socklen_t size = sizeof from;
      const int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&from), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;
      // Over the cap the client is closed without an answer, which keeps the queue moving.
      if (connections.size() >= WEBSERVER_MAX_CONNECTIONS) {
        ::close(fd);
        continue;
      }
      auto c = std::make_unique<Connection>();
      c->fd = fd;
      char address[INET_ADDRSTRLEN] = "?";
      ::inet_ntop(AF_INET, &from.sin_addr, address, sizeof address);
      c->peer = std::string(address) + ":" + std::to_string(ntohs(from.sin_port));
      // Set once and not extended by traffic, so a client that trickles its request or reads
      // slowly is cut off as well.
      c->deadline = Clock::now() + std::chrono::milliseconds(WEBSERVER_DEADLINE_MS);
      c->nextSlow = Clock::now();
      connections.push_back(std::move(c));
    }
  }

  // -> false when the connection is done with.
  bool Step(Connection* c, short revents) {
    // Comes first, so it ends connections that are idle, half read or half sent alike. It is
    // noticed only when a round of the loop runs.
    if (Clock::now() >= c->deadline) return false;
    if (!c->answered && (revents & (POLLIN | POLLHUP | POLLERR))) {
      char buffer[4096];
      // One read of at most 4096 bytes a round; what remains makes the next poll return at once.
      const ssize_t n = ::recv(c->fd, buffer, sizeof buffer, 0);
      // A peer that closes its sending side before its request is complete gets no answer.
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return false;
      if (n > 0) {
        c->in.append(buffer, static_cast<size_t>(n));
        TryRequest(c);
      }
    }
    // TryRequest may just have answered, in which case sending starts in this same round.
    if (!c->answered) return true;
    const size_t limit = std::min(c->out.size(), c->sendLimit);
    while (c->sent < limit) {
      size_t n = limit - c->sent;
      if (config.fault == WEBFAULT_SLOW) {
        if (Clock::now() < c->nextSlow) return true;
        n = std::min(n, kSlowBytes);
        c->nextSlow = Clock::now() + std::chrono::milliseconds(kSlowEveryMs);
      }
      const ssize_t w = ::send(c->fd, c->out.data() + c->sent, n, MSG_NOSIGNAL);
      // A full socket buffer keeps the connection for a later round; another error gives it up.
      if (w < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
      c->sent += static_cast<size_t>(w);
      if (config.fault == WEBFAULT_SLOW) return true;
    }
    return false;  // all sent: the close ends the answer
  }
};

WebServer* WebServer_Start(const WebServerConfig& config, std::string* error) {
  auto server = std::make_unique<WebServer>();
  server->config = config;
  server->accountsPath = config.accounts_file.empty() ? config.data_dir + "/accounts.txt" : config.accounts_file;
  bool ok;
  const std::string index = ReadFile(config.data_dir + "/rosters.txt", &ok);
  std::istringstream lines(index);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines and '#' comments are skipped but still counted, so `number` in the message is
    // the line an editor shows.
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    // Without a tab the whole line is the file name and the title stays empty, which is refused
    // below.
    const std::string file = line.substr(0, tab);
    const std::string title = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    bool printable = !title.empty();
    for (char c : title) printable = printable && c >= 0x20 && c <= 0x7E;
    if (!WebServer_IsRosterName(file) || !printable) {
      *error = "rosters.txt line " + std::to_string(number) + ": a file name (letters, digits, '.', '_', '-') and a title";
      return nullptr;
    }
    server->index.emplace_back(file, title);
  }
  // The socket comes last, so a bad index returns with nothing to close.
  server->listener = Tool_ListenTcp(config.bind_address, config.port, 64, &server->port, error);
  if (server->listener < 0) return nullptr;
  return server.release();
}

// The background thread must be joined before the sockets are closed and the server freed, as it
// uses both until its current round ends. Answers still being sent are cut off.
void WebServer_Stop(WebServer* server) {
  if (!server) return;
  server->stop.store(true);
  if (server->background.joinable()) server->background.join();
  for (auto& c : server->connections) ::close(c->fd);
  ::close(server->listener);
  delete server;
}

uint16_t WebServer_Port(const WebServer* server) { return server->port; }

void WebServer_Run(WebServer* server, int wait_ms) {
  std::vector<pollfd> fds;
  // The listener takes slot 0, so connection i is at fds[i + 1]. The order of `connections` must
  // not change between here and the Step calls.
  fds.push_back({server->listener, POLLIN, 0});
  bool slowWaiting = false;
  const Clock::time_point now = Clock::now();
  for (auto& c : server->connections) {
    short events = c->answered ? POLLOUT : POLLIN;
    if (c->answered && server->config.fault == WEBFAULT_SLOW) {
      slowWaiting = true;
      // A socket with room would otherwise make poll return at once, and the loop would spin until
      // the next 16 bytes are due.
      if (now < c->nextSlow) events = 0;  // not due: the short wait below comes back for it
    }
    fds.push_back({c->fd, events, 0});
  }
  ::poll(fds.data(), fds.size(), slowWaiting ? std::min(wait_ms, 10) : wait_ms);
  const size_t before = server->connections.size();
  std::vector<std::unique_ptr<Connection>> kept;
  for (size_t i = 0; i < before; ++i) {
    Connection* c = server->connections[i].get();
    if (server->Step(c, fds[i + 1].revents)) {
      kept.push_back(std::move(server->connections[i]));
    } else {
      // What the peer still sends is read away first: a close over unread
      // bytes would reset the connection before the answer is read.
      ::shutdown(c->fd, SHUT_WR);
      char drain[4096];
      // At most 16 reads, 64 KiB in all, so a peer that keeps sending cannot hold the loop here.
      for (int k = 0; k < 16 && ::recv(c->fd, drain, sizeof drain, 0) > 0; ++k) {
      }
      ::close(c->fd);
    }
  }
  server->connections = std::move(kept);
  // Accepting comes after the Step calls because new connections have no slot in `fds`; they are
  // first polled in the next round.
  if (fds[0].revents & POLLIN) server->Accept();
}

// From here until WebServer_Stop the caller must not call WebServer_Run itself, since both would
// change `connections`.
void WebServer_RunInBackground(WebServer* server) {
  server->background = std::thread([server] {
    while (!server->stop.load()) WebServer_Run(server, 5);
  });
}
