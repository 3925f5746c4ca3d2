// What the statistics tests share: our statistics server on a free loopback
// port in the background with the game's online options pointed at it, a
// one-exchange server for replies ours never gives, and driving the client
// until its request ends.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "http_support.h"
#include "online/net/tcppool.h"
#include "online/onlinestats.h"
#include "online/stats/statsclient.h"
#include "platform/sys.h"
#include "statsserver.h"

// Runs the client until its request has ended (at most 20 s: a bound, not a
// measure) -> StatsServer_Update's last answer.
inline int StatsTest_Drive() {
  for (int i = 0; i < 20000; ++i) {
    TcpPool_Service();
    if (StatsServer_GetClient()->state == STATS_IDLE) return StatsServer_Update();
    StatsServer_Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return StatsServer_Update();
}

inline void StatsTest_PointAt(uint16_t port) {
  HostOptions options = Host_GetOptions();
  options.onlineServer = "127.0.0.1";
  options.onlineStatsPort = port;
  Host_SetOptions(options);
}

// Our statistics server in the background on a free port, with an accounts
// file naming `accounts`.
class StatsServerRun {
 public:
  StatsServerRun(StatsServerConfig config, const std::vector<std::string>& accounts) {
    config.port = 0;
    if (config.data_dir.empty()) config.data_dir = data_.Folder();
    std::string lines;
    for (const std::string& a : accounts) lines += a + "\tpassword\n";
    data_.Write("accounts.txt", lines);
    config.log = [this](const std::string& line) {
      std::lock_guard<std::mutex> hold(lock_);
      log_ += line + "\n";
    };
    std::string error;
    server_ = StatsServer_Start(config, &error);
    EXPECT_NE(server_, nullptr) << error;
    if (!server_) return;
    StatsServer_RunInBackground(server_);
    saved_ = Host_GetOptions();
    StatsTest_PointAt(StatsServer_Port(server_));
  }
  ~StatsServerRun() {
    if (!server_) return;
    StatsServer_Stop(server_);
    Host_SetOptions(saved_);
  }
  StatsServer* Server() { return server_; }
  const HttpDataDir& Data() const { return data_; }
  std::string Log() {
    std::lock_guard<std::mutex> hold(lock_);
    return log_;
  }

 private:
  HttpDataDir data_;
  StatsServer* server_ = nullptr;
  HostOptions saved_;
  std::mutex lock_;
  std::string log_;
};

// One exchange on a free loopback port: sends `greeting`, reads the request
// (its 28-byte header and body, kept in `request`), sends `reply` in the
// pieces given (0: the rest), then closes.
class StatsOneExchange {
 public:
  StatsOneExchange(std::string reply, std::vector<size_t> pieces = {}) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    for (int i = 0; i < 16; ++i) greeting_[i] = static_cast<uint8_t>(0xA0 + i);
    thread_ = std::thread([this, reply, pieces] {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      ::send(c, greeting_, sizeof greeting_, MSG_NOSIGNAL);
      std::string in;
      char buffer[4096];
      for (;;) {
        if (in.size() >= 28) {
          uint32_t w0;
          std::memcpy(&w0, in.data(), 4);
          if (in.size() >= 28 + ((w0 >> 8) & 0xFFFFF)) break;
        }
        const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        in.append(buffer, static_cast<size_t>(n));
      }
      {
        std::lock_guard<std::mutex> hold(lock_);
        request_ = in;
      }
      size_t at = 0;
      for (size_t piece : pieces) {
        ::send(c, reply.data() + at, piece, MSG_NOSIGNAL);
        at += piece;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
      }
      ::send(c, reply.data() + at, reply.size() - at, MSG_NOSIGNAL);
      ::shutdown(c, SHUT_WR);
      while (::recv(c, buffer, sizeof buffer, 0) > 0) {
      }
      ::close(c);
    });
    saved_ = Host_GetOptions();
    StatsTest_PointAt(port_);
  }
  ~StatsOneExchange() {
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
    Host_SetOptions(saved_);
  }
  const uint8_t* Greeting() const { return greeting_; }
  std::string Request() {
    std::lock_guard<std::mutex> hold(lock_);
    return request_;
  }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
  uint8_t greeting_[16];
  std::thread thread_;
  std::mutex lock_;
  std::string request_;
  HostOptions saved_;
};

// A plain reply message around `body`.
inline std::string StatsTest_PlainReply(uint32_t kind, const std::string& body, int checksumDelta = 0) {
  std::string out(8, '\0');
  const uint32_t w0 = kind | static_cast<uint32_t>(body.size()) << 8;
  const uint32_t sum =
      StatsServer_Checksum(reinterpret_cast<const u8*>(body.data()), static_cast<int>(body.size())) + checksumDelta;
  std::memcpy(out.data(), &w0, 4);
  std::memcpy(out.data() + 4, &sum, 4);
  return out + body;
}

inline void StatsTest_Put32(std::string* out, uint32_t v) { out->append(reinterpret_cast<const char*>(&v), 4); }

// One leader of a board page: the name (up to 16 bytes, no zero needed) and
// statistics words 10-12; the other words are 0.
struct StatsTestLeader {
  std::string name;
  uint32_t wins, losses, forfeits;
};

// A board page as our statistics server sends it (plain): `total` entries
// on the board and the rows' 27 values in the accounting's item order.
inline std::string StatsTest_BoardPage(const std::vector<StatsTestLeader>& rows, uint32_t total) {
  std::string body;
  StatsTest_Put32(&body, total);
  StatsTest_Put32(&body, static_cast<uint32_t>(rows.size()));
  for (const StatsTestLeader& r : rows) {
    std::string name = r.name.substr(0, STATS_NAME_BYTES);
    name.resize(STATS_NAME_BYTES, '\0');
    body += name;
  }
  StatsTest_Put32(&body, ONLINE_STATS_WORDS);
  for (const StatsTestLeader& r : rows)
    for (int w = 0; w < ONLINE_STATS_WORDS; ++w) {
      StatsTest_Put32(&body, static_cast<uint32_t>(OnlineStats_ItemId(w)));
      StatsTest_Put32(&body, STATS_ITEM_INT);
      StatsTest_Put32(&body, w == OSTAT_WINS ? r.wins : w == OSTAT_LOSSES ? r.losses : w == OSTAT_FORFEITS ? r.forfeits : 0);
    }
  return StatsTest_PlainReply(STATS_KIND_BOARD_PAGE, body);
}

// The page arriving for the board query under way (one is begun when the
// client has none) -> the client's status.
inline int StatsTest_AnswerBoard(const std::vector<StatsTestLeader>& rows, uint32_t total) {
  if (!StatsServer_GetClient()->board) {
    StatsServer_Reset();
    StatsServer_BeginBoard();
  }
  const std::string page = StatsTest_BoardPage(rows, total);
  const u8 greeting[STATS_GREETING_BYTES] = {};
  return StatsServer_TestReply(reinterpret_cast<const u8*>(page.data()), static_cast<int>(page.size()), greeting);
}

// The leader board with a page taken: the accounting has read its rows, and
// the client holds the page's counts (what the leader board screen reads).
inline void StatsTest_GiveBoard(const std::vector<StatsTestLeader>& rows, uint32_t total) {
  StatsServer_Reset();
  StatsTest_AnswerBoard(rows, total);
  OnlineStats_ReadLeaderboard();
  StatsTest_AnswerBoard(rows, total);
}
