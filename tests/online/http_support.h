// What the HTTP tests share: a data folder of their own for our web server
// (removed after), the server run in the background on a free loopback
// port with the game's host options pointed at it, a one-answer server for
// answers ours never gives, and a bounded wait for a completion.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys.h"
#include "webserver.h"

// Waits until `done` holds, at most 20 s (a bound, not a measure) -> whether
// it held.
template <typename Pred>
bool HttpTest_WaitFor(Pred done) {
  for (int i = 0; i < 20000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

inline void HttpTest_WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string HttpTest_ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A data folder under /tmp with news, an index and its files.
class HttpDataDir {
 public:
  HttpDataDir() {
    char pattern[] = "/tmp/vardle_webserver_XXXXXX";
    const char* made = mkdtemp(pattern);
    folder_ = made ? made : "";
  }
  ~HttpDataDir() { std::system(("rm -rf '" + folder_ + "'").c_str()); }
  const std::string& Folder() const { return folder_; }
  void Write(const std::string& name, const std::string& bytes) const { HttpTest_WriteFile(folder_ + "/" + name, bytes); }

 private:
  std::string folder_;
};

// Our web server on a free loopback port in the background, the game's
// online options pointed at it while it runs.
class HttpServerRun {
 public:
  explicit HttpServerRun(WebServerConfig config) {
    config.port = 0;
    config.today_year = 2026, config.today_month = 12, config.today_day = 18;
    config.log = [this](const std::string& line) {
      std::lock_guard<std::mutex> hold(lock_);
      log_ += line + "\n";
    };
    std::string error;
    server_ = WebServer_Start(config, &error);
    EXPECT_NE(server_, nullptr) << error;
    if (!server_) return;
    WebServer_RunInBackground(server_);
    saved_ = Host_GetOptions();
    HostOptions options = saved_;
    options.onlineServer = "127.0.0.1";
    options.onlineHttpPort = WebServer_Port(server_);
    Host_SetOptions(options);
  }
  ~HttpServerRun() {
    if (!server_) return;
    WebServer_Stop(server_);
    Host_SetOptions(saved_);
  }
  uint16_t Port() const { return server_ ? WebServer_Port(server_) : 0; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(Port()) + path; }
  std::string Log() {
    std::lock_guard<std::mutex> hold(lock_);
    return log_;
  }

 private:
  WebServer* server_ = nullptr;
  HostOptions saved_;
  std::mutex lock_;
  std::string log_;
};

// Answers the first request with the given bytes, then closes; what the
// request was is kept.
class CannedServer {
 public:
  explicit CannedServer(std::string answer) : answer_(std::move(answer)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 4);
    socklen_t size = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      char buffer[4096];
      std::string in;
      for (;;) {
        const size_t end = in.find("\r\n\r\n");
        if (end != std::string::npos) {
          const size_t cl = in.find("Content-Length: ");
          const size_t length = cl == std::string::npos ? 0 : std::stoul(in.substr(cl + 16));
          if (in.size() >= end + 4 + length) break;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        in.append(buffer, static_cast<size_t>(n));
      }
      request_ = in;
      ::send(fd, answer_.data(), answer_.size(), MSG_NOSIGNAL);
      ::shutdown(fd, SHUT_WR);
      ::close(fd);
    });
    saved_ = Host_GetOptions();
    HostOptions options = saved_;
    options.onlineServer = "127.0.0.1";
    options.onlineHttpPort = port_;
    Host_SetOptions(options);
  }
  ~CannedServer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    if (thread_.joinable()) thread_.join();
    Host_SetOptions(saved_);
  }
  uint16_t Port() const { return port_; }
  // The request as received (read once the answer went out).
  std::string Request() {
    if (thread_.joinable()) thread_.join();
    return request_;
  }

 private:
  std::string answer_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::string request_;
  HostOptions saved_;
};

// A loopback port nothing listens on.
inline uint16_t HttpTest_ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t size = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
  ::close(fd);
  return ntohs(a.sin_port);
}
