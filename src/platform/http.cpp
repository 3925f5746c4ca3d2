// The HTTP client over the host's sockets: one worker thread per transfer,
// clients behind handles in one table. The table's lock is the host layer's
// own; the game sees only handles, results and the completion callback.
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/http.h"

namespace {

constexpr u32 kConnectMs = 10000;
constexpr u32 kIdleMs = 30000;
constexpr int kSliceMs = 10;  // how often a waiting worker looks at its abort flag
constexpr u32 kDefaultCap = 64 * 1024;

std::atomic<bool> gFailCreate{false};
// Zero here and in gIdleMs selects the normal limit; Limit() makes that choice when a transfer
// reads it.
std::atomic<u32> gConnectMs{0};
std::atomic<u32> gIdleMs{0};
std::atomic<int> gAlive{0};

// Owned jointly by the table and by the running worker, so erasing the table entry does not free a
// client in mid-transfer. The settings need no lock: the setters refuse an open client, and the
// worker starts only after the open.
struct Client {
  int handle = 0;
  // Settings: written by the caller before Http_Request, read by the worker.
  HttpUrl url{};
  bool hasUrl = false;
  int method = HTTP_METHOD_GET;
  std::string name;
  std::vector<u8> requestBody;
  std::vector<std::pair<std::string, std::string>> headers;
  HttpDoneFn done = nullptr;
  void* arg = nullptr;
  bool async = false;
  u32 cap = kDefaultCap;
  int capMode = HTTP_CAP_FAIL;
  // Set by Http_Open and not cleared again, so the settings stay frozen for the rest of the
  // client's life.
  bool open = false;
  bool requested = false;
  // The transfer: written by the worker; `finished` (release) last.
  std::atomic<i32> contentLength{-1};
  std::atomic<u32> received{0};
  int status = 0;
  std::vector<u8> body;
  std::atomic<bool> finished{false};
  // Control.
  std::atomic<bool> abort{false};
  std::atomic<bool> launched{false};   // the worker waits for it: `worker` is set
  std::atomic<bool> selfDestroy{false};
  std::thread worker;

  // Counts objects, not table entries: a client already erased from the table still counts while
  // its worker holds it.
  Client() { gAlive.fetch_add(1); }
  ~Client() {
    // Destroying a std::thread that is still joinable would end the program.
    if (worker.joinable()) worker.detach();
    gAlive.fetch_sub(1);
  }
};

// The table of clients; never freed (workers may outlive static destruction).
std::mutex& TableLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}
std::map<int, std::shared_ptr<Client>>& Table() {
  static auto* table = new std::map<int, std::shared_ptr<Client>>;
  return *table;
}
int gNextHandle = 1;

// The client whose worker is the current thread, null on other threads. Http_DestroyClient uses it
// to recognise a call from the client's own callback, where a join would make the thread wait for
// itself.
thread_local Client* tWorkerClient = nullptr;

// Returns a share in the client, so it stays alive for the caller after the lock is released, even
// if another thread destroys the handle meanwhile.
std::shared_ptr<Client> Find(int handle) {
  std::lock_guard<std::mutex> hold(TableLock());
  auto it = Table().find(handle);
  return it == Table().end() ? nullptr : it->second;
}

// A client that may still be set up.
std::shared_ptr<Client> FindSettable(int handle) {
  std::shared_ptr<Client> c = Find(handle);
  return c && !c->open ? c : nullptr;
}

// Refuses control bytes, including tab, CR and LF; a line break inside a header value would end
// that header early. Bytes from 0x80 up pass.
bool Printable(const std::string& s) {
  for (char ch : s)
    if (static_cast<u8>(ch) < 0x20 || static_cast<u8>(ch) == 0x7F) return false;
  return true;
}

u32 Limit(const std::atomic<u32>& set, u32 normal) {
  const u32 v = set.load();
  return v ? v : normal;
}

using Clock = std::chrono::steady_clock;
u32 ElapsedMs(Clock::time_point since) {
  return static_cast<u32>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Waits for the socket in slices, looking at the abort flag -> 1 ready,
// 0 the limit passed or aborted, -1 failed.
int WaitFor(Client* c, int fd, short events, Clock::time_point since, u32 limitMs) {
  // The limit runs from `since`, not from this call, so a caller that keeps passing the same time
  // point shares one limit over several waits. Each poll lasts at most one slice, which bounds how
  // late an abort is noticed.
  for (;;) {
    if (c->abort.load()) return 0;
    if (ElapsedMs(since) >= limitMs) return 0;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, kSliceMs);
    if (n < 0 && errno != EINTR) return -1;
    // A hang-up or socket error counts as ready, so that the caller's next send, recv or
    // getsockopt finds out what happened.
    if (n > 0) return (p.revents & (events | POLLHUP | POLLERR)) ? 1 : 0;
  }
}

// Returns a non-blocking connected descriptor that the caller must close, or -1 with nothing left
// open. Only the first address found is tried.
int Connect(Client* c) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  char port[8];
  std::snprintf(port, sizeof port, "%u", c->url.port);
  if (::getaddrinfo(c->url.host, port, &hints, &found) != 0 || !found) return -1;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    ::freeaddrinfo(found);
    return -1;
  }
  const int r = ::connect(fd, found->ai_addr, found->ai_addrlen);
  ::freeaddrinfo(found);
  if (r != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  // Zero means the connect finished at once; otherwise the socket turns writable when the attempt
  // ends, and SO_ERROR says whether it succeeded.
  if (r != 0) {
    if (WaitFor(c, fd, POLLOUT, Clock::now(), Limit(gConnectMs, kConnectMs)) != 1) {
      ::close(fd);
      return -1;
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
      ::close(fd);
      return -1;
    }
  }
  return fd;
}

std::string RequestHead(const Client* c) {
  std::string head = c->method == HTTP_METHOD_POST ? "POST " : "GET ";
  head += c->url.path;
  head += " HTTP/1.1\r\nHost: ";
  head += c->url.host;
  if (c->url.port != 80) head += ":" + std::to_string(c->url.port);
  head += "\r\n";
  if (!c->name.empty()) head += "User-Agent: " + c->name + "\r\n";
  head += "Connection: close\r\n";
  for (const auto& [name, value] : c->headers) head += name + ": " + value + "\r\n";
  // A POST states its length even when the body is empty, as "Content-Length: 0"; a GET does so
  // only when it has a body.
  if (c->method == HTTP_METHOD_POST || !c->requestBody.empty())
    head += "Content-Length: " + std::to_string(c->requestBody.size()) + "\r\n";
  head += "\r\n";
  return head;
}

// The transfer -> 0 a whole answer, 1 not.
int Transfer(Client* c) {
  const int fd = Connect(c);
  if (fd < 0) return 1;
  std::vector<u8> out;
  const std::string head = RequestHead(c);
  out.insert(out.end(), head.begin(), head.end());
  out.insert(out.end(), c->requestBody.begin(), c->requestBody.end());
  const u32 idleMs = Limit(gIdleMs, kIdleMs);
  // Restarted whenever bytes move in either direction, so the idle limit measures silence, not the
  // length of the whole transfer.
  Clock::time_point progress = Clock::now();
  size_t sent = 0;
  // send may take only part of the data, so `sent` marks where the next call resumes. Would-block
  // and interrupted calls go round again without renewing `progress`.
  while (sent < out.size()) {
    if (WaitFor(c, fd, POLLOUT, progress, idleMs) != 1) {
      ::close(fd);
      return 1;
    }
    const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      ::close(fd);
      return 1;
    }
    if (n > 0) {
      sent += static_cast<size_t>(n);
      progress = Clock::now();
    }
  }
  HttpAnswerReader* reader = HttpAnswer_New(c->cap, c->capMode);
  int result = HTTP_ANSWER_MORE;
  u8 buffer[16384];
  while (result == HTTP_ANSWER_MORE) {
    if (WaitFor(c, fd, POLLIN, progress, idleMs) != 1) {
      result = HTTP_ANSWER_FAILED;
      break;
    }
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      result = HTTP_ANSWER_FAILED;
    } else if (n == 0) {
      // The end of the stream may complete a body that has no stated length, so the reader decides
      // between done and failed.
      result = HttpAnswer_Close(reader);
    } else {
      progress = Clock::now();
      result = HttpAnswer_Feed(reader, buffer, static_cast<u32>(n));
    }
    const i64 announced = HttpAnswer_ContentLength(reader);
    // Published after each read for the main thread to poll. A length that does not fit an i32 is
    // shown as -1, and the received count below stops at 0xFFFFFFFF instead of wrapping.
    c->contentLength.store(announced >= 0 && announced <= 0x7FFFFFFF ? static_cast<i32>(announced) : -1);
    const u64 got = HttpAnswer_Received(reader);
    c->received.store(got > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(got));
  }
  ::close(fd);
  // An abort that arrives together with the last bytes still turns a whole answer into a failure.
  if (c->abort.load()) result = HTTP_ANSWER_FAILED;
  c->status = HttpAnswer_Status(reader);
  u32 length = 0;
  const u8* body = HttpAnswer_Body(reader, &length);
  if (body) c->body.assign(body, body + length);
  HttpAnswer_Free(reader);
  return result == HTTP_ANSWER_DONE ? 0 : 1;
}

// The by-value pointer keeps the client alive until this function returns, even when the callback
// destroys it.
void Work(std::shared_ptr<Client> c) {
  while (!c->launched.load()) std::this_thread::yield();
  tWorkerClient = c.get();
  const int error = Transfer(c.get());
  // A failed transfer keeps no answer.
  if (error) {
    c->status = 0;
    c->body.clear();
  }
  // The release store comes after status and body are final and before the callback, so the
  // callback can already read the answer through the getters.
  c->finished.store(true, std::memory_order_release);
  // A client destroyed from another thread gets no callback (that thread
  // waits for this one to end).
  bool alive;
  {
    std::lock_guard<std::mutex> hold(TableLock());
    auto it = Table().find(c->handle);
    alive = it != Table().end() && it->second == c;
  }
  // Called without the table lock, because the callback may use the client functions, which take
  // that lock themselves.
  if (alive && c->done) c->done(c->handle, error, c->arg);
  tWorkerClient = nullptr;
  // Nobody joins this thread after a destroy from the callback, so it detaches itself before the
  // last share in the client goes away.
  if (c->selfDestroy.load()) c->worker.detach();
}

}  // namespace

HttpUrl* Http_ParseUrl(const char* text) {
  if (!text || std::strncmp(text, "http://", 7) != 0) return nullptr;
  const char* host = text + 7;
  size_t hostLength = std::strcspn(host, ":/");
  if (hostLength == 0 || hostLength >= sizeof(HttpUrl::host)) return nullptr;
  const char* p = host + hostLength;
  u32 port = 80;
  if (*p == ':') {
    ++p;
    port = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
      // Five digits at most keep the sum within a u32: 99999 still fits and is then refused by the
      // range check.
      if (digits >= 5) return nullptr;
      port = port * 10 + static_cast<u32>(*p - '0');
    }
    if (digits == 0 || port < 1 || port > 65535) return nullptr;
  }
  if (*p != '/') return nullptr;
  const size_t pathLength = std::strlen(p);
  if (pathLength >= sizeof(HttpUrl::path)) return nullptr;
  for (const char* q = host; *q; ++q)
    if (static_cast<u8>(*q) <= 0x20 || static_cast<u8>(*q) >= 0x7F) return nullptr;  // no blank or control byte
  // The zeroed record supplies the terminator after the host, which is copied without one.
  HttpUrl* url = new HttpUrl{};
  std::memcpy(url->host, host, hostLength);
  url->port = static_cast<u16>(port);
  std::memcpy(url->path, p, pathLength + 1);
  return url;
}

void Http_FreeUrl(HttpUrl* url) { delete url; }

int Http_CreateClient() {
  if (gFailCreate.load()) return -1;
  std::lock_guard<std::mutex> hold(TableLock());
  const int handle = gNextHandle++;
  if (gNextHandle <= 0) gNextHandle = 1;
  auto c = std::make_shared<Client>();
  c->handle = handle;
  Table()[handle] = c;
  return handle;
}

// An unknown or already destroyed handle is ignored. Erasing the entry comes first: later calls no
// longer find the client, and the worker's own table check then skips the callback.
void Http_DestroyClient(int client) {
  std::shared_ptr<Client> c;
  {
    std::lock_guard<std::mutex> hold(TableLock());
    auto it = Table().find(client);
    if (it == Table().end()) return;
    c = it->second;
    Table().erase(it);
  }
  c->abort.store(true);
  if (tWorkerClient == c.get()) {
    c->selfDestroy.store(true);  // the worker detaches itself once the callback returns
    return;
  }
  // Joined after the table lock is released, since the worker takes that lock before it ends and
  // would otherwise never get there.
  if (c->worker.joinable()) c->worker.join();
}

int Http_SetUrl(int client, const HttpUrl* url) {
  std::shared_ptr<Client> c = FindSettable(client);
  if (!c || !url) return -1;
  c->url = *url;
  c->hasUrl = true;
  return 0;
}

int Http_SetMethod(int client, int method) {
  std::shared_ptr<Client> c = FindSettable(client);
  if (!c || (method != HTTP_METHOD_GET && method != HTTP_METHOD_POST)) return -1;
  c->method = method;
  return 0;
}

int Http_SetClientName(int client, const char* name) {
  std::shared_ptr<Client> c = FindSettable(client);
  if (!c || !name || !Printable(name)) return -1;
  c->name = name;
  return 0;
}

// Null data is accepted with length 0, which clears a body set earlier.
int Http_SetBody(int client, const void* data, u32 length) {
  std::shared_ptr<Client> c = FindSettable(client);
  if (!c || (!data && length)) return -1;
  const u8* p = static_cast<const u8*>(data);
  c->requestBody.assign(p, p + length);
  return 0;
}

int Http_SetCallback(int client, HttpDoneFn done, void* arg) {
  std::shared_ptr<Client> c = FindSettable(client);
  if (!c || !done) return -1;
  c->done = done;
  c->arg = arg;
  return 0;
}

int Http_SetAsync(int client, int on) {
  std::shared_ptr<Client> c = FindSettable(client);
  if (!c || !on) return -1;
  c->async = true;
  return 0;
}

int Http_SetHeaders(int client, const HttpHeader* headers, int count) {
  std::shared_ptr<Client> c = FindSettable(client);
  if (!c || count < 0 || (count && !headers)) return -1;
  // Built aside and moved in at the end, so one bad entry leaves the earlier headers as they were.
  // A successful call replaces the whole list, and a count of 0 empties it.
  std::vector<std::pair<std::string, std::string>> list;
  for (int i = 0; i < count; ++i) {
    if (!headers[i].name || !headers[i].value || !*headers[i].name || !Printable(headers[i].name) ||
        !Printable(headers[i].value) || std::strchr(headers[i].name, ':'))
      return -1;
    list.emplace_back(headers[i].name, headers[i].value);
  }
  c->headers = std::move(list);
  return 0;
}

int Http_SetBodyCap(int client, u32 cap, int mode) {
  std::shared_ptr<Client> c = FindSettable(client);
  if (!c || (mode != HTTP_CAP_FAIL && mode != HTTP_CAP_DROP)) return -1;
  c->cap = cap;
  c->capMode = mode;
  return 0;
}

int Http_Open(int client) {
  std::shared_ptr<Client> c = FindSettable(client);
  if (!c || !c->hasUrl || !c->async || !c->done) return -1;
  c->open = true;
  return 0;
}

// Works once per client: `requested` is not reset, so another transfer needs a new client.
int Http_Request(int client) {
  std::shared_ptr<Client> c = Find(client);
  if (!c || !c->open || c->requested) return -1;
  c->requested = true;
  c->worker = std::thread(Work, c);
  // Lets the worker go on only now that `worker` is assigned; it may have to detach through that
  // field.
  c->launched.store(true);
  return 0;
}

// Only raises the flag; the worker notices it in WaitFor or after its loop and then runs the
// completion itself.
void Http_Abort(int client) {
  if (std::shared_ptr<Client> c = Find(client)) c->abort.store(true);
}

i32 Http_GetContentLength(int client) {
  std::shared_ptr<Client> c = Find(client);
  return c ? c->contentLength.load() : -1;
}

u32 Http_GetReceived(int client) {
  std::shared_ptr<Client> c = Find(client);
  return c ? c->received.load() : 0;
}

// Gives 0 until `finished` is seen; the acquire pairs with the worker's release, so the plain
// status field is read only after its last write.
int Http_GetStatus(int client) {
  std::shared_ptr<Client> c = Find(client);
  return c && c->finished.load(std::memory_order_acquire) ? c->status : 0;
}

const u8* Http_GetBody(int client, u32* length) {
  *length = 0;
  std::shared_ptr<Client> c = Find(client);
  if (!c || !c->finished.load(std::memory_order_acquire) || c->body.empty()) return nullptr;
  *length = static_cast<u32>(c->body.size());
  // Points into the client's own storage, which the worker no longer changes once `finished` is
  // set.
  return c->body.data();
}

void Http_TestFailCreate(bool fail) { gFailCreate.store(fail); }
void Http_TestSetLimits(u32 connectMs, u32 idleMs) {
  gConnectMs.store(connectMs);
  gIdleMs.store(idleMs);
}
int Http_TestClientCount() { return gAlive.load(); }
