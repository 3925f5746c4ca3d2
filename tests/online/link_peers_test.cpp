// Two processes of tools/onlinepeer log in to our lobby server through the
// lossy proxy (20 % loss, duplication, reordering, 5-30 ms), meet in
// one game room and run the match link over it: neither link stops and both
// print the same digest of the records they applied, with their counters.
#include <gtest/gtest.h>

#ifdef ONLINEPEER_PROGRAM
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "lobbyserver.h"
#include "udpproxy.h"

extern char** environ;

namespace {

constexpr uint32_t kLinkPeersLoopback = 0x0100007Fu;  // network order

// A loopback UDP port that was free a moment ago (the proxy's game port
// must be named to the server before the proxy binds it).
uint16_t LinkPeers_FreePort() {
  const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = kLinkPeersLoopback;
  socklen_t n = sizeof(a);
  uint16_t port = 0;
  if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  if (s >= 0) ::close(s);
  return port;
}

// One onlinepeer process; its output goes to a file of its own.
class LinkPeerProcess {
 public:
  explicit LinkPeerProcess(std::vector<std::string> args) {
    char pattern[] = "/tmp/vardle_linkpeer_XXXXXX";
    const int fd = mkstemp(pattern);
    out_ = pattern;
    args.insert(args.begin(), ONLINEPEER_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fd);
  }
  ~LinkPeerProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    std::remove(out_.c_str());
  }
  bool Exited() {
    if (!exited_ && pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return exited_ || pid_ <= 0;
  }
  int ExitCode() const { return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
  std::string Output() const {
    std::ifstream in(out_);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The line "link digest ...", or "".
  std::string LinkLine() const {
    std::ifstream in(out_);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("link digest ", 0) == 0) return line;
    return "";
  }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool exited_ = false;
  std::string out_;
};

TEST(LinkPeers, TwoProcessesThroughTheLossyProxyApplyTheSameRecords) {
  const uint16_t proxyGame = LinkPeers_FreePort();
  ASSERT_NE(proxyGame, 0);
  LobbyServerConfig config;
  config.lobby_port = 0;
  config.game_port = 0;
  config.game_address = kLinkPeersLoopback;
  config.game_address_port = proxyGame;
  config.accounts = {{"alice", "secret"}, {"bob", "hunter2"}};
  config.lobbies = {"Lobby"};
  config.seed = 11;
  config.log = [](const std::string&) {};
  std::string error;
  LobbyServer* server = LobbyServer_Start(config, &error);
  ASSERT_NE(server, nullptr) << error;
  UdpProxyConfig proxyConfig;
  proxyConfig.routes.push_back(UdpProxyRoute{0, kLinkPeersLoopback, LobbyServer_Port(server, LOBBYSERVER_LOBBY)});
  proxyConfig.routes.push_back(UdpProxyRoute{proxyGame, kLinkPeersLoopback, LobbyServer_Port(server, LOBBYSERVER_GAME)});
  UdpProxyFaults faults;
  faults.loss = 0.20;
  faults.duplicate = 0.05;
  faults.reorder = 0.10;
  faults.reorder_depth = 2;
  faults.delay_ms = 5;
  faults.jitter_ms = 25;
  // The faults on the way to the server: each message between the peers
  // passes them once (both ways, they would count twice).
  proxyConfig.up = faults;
  proxyConfig.seed = 3;
  UdpProxy* proxy = UdpProxy_Start(proxyConfig, &error);
  ASSERT_NE(proxy, nullptr) << error;
  const std::string at = "127.0.0.1:" + std::to_string(UdpProxy_ListenPort(proxy, 0));
  // The game's own rate. The lobby session sends one datagram in 17 ms at
  // most, so at faster rates the link mostly waits for its carrier (and the
  // 300 steps of a lost peer pass sooner); the run is kept short.
  const char* stepsText = "700";  // one round of the round-trip statistics
  const char* rateText = "60";
  const std::vector<std::string> link = {"--link", stepsText, "--seed", "42", "--rate", rateText};
  std::vector<std::string> a = {"--server", at, "--name", "alice", "--master", "1"};
  a.insert(a.end(), link.begin(), link.end());
  a.insert(a.end(), {"login alice secret 4", "join Lobby", "room create Match", "expect room member joined"});
  std::vector<std::string> b = {"--server", at, "--name", "bob", "--master", "0"};
  b.insert(b.end(), link.begin(), link.end());
  b.insert(b.end(), {"login bob hunter2 4", "join Lobby", "room join Match"});
  {
    LinkPeerProcess alice(a);
    LinkPeerProcess bob(b);
    const auto start = std::chrono::steady_clock::now();
    while (!(alice.Exited() && bob.Exited()) && std::chrono::steady_clock::now() - start < std::chrono::seconds(600))
      LobbyServer_Run(server, 1);
    ASSERT_TRUE(alice.Exited() && bob.Exited()) << alice.Output() << bob.Output();
    const std::string lineA = alice.LinkLine(), lineB = bob.LinkLine();
    std::printf("peers: master %s\npeers: other  %s\n", lineA.c_str(), lineB.c_str());
    EXPECT_EQ(alice.ExitCode(), 0) << alice.Output();
    EXPECT_EQ(bob.ExitCode(), 0) << bob.Output();
    ASSERT_FALSE(lineA.empty()) << alice.Output();
    ASSERT_FALSE(lineB.empty()) << bob.Output();
    // "link digest HEX applied N stopped S ...": the first six words agree.
    auto head = [](const std::string& line) {
      size_t at = 0;
      for (int w = 0; w < 6 && at != std::string::npos; ++w) at = line.find(' ', at + 1);
      return line.substr(0, at);
    };
    EXPECT_EQ(head(lineA), head(lineB));
    EXPECT_NE(lineA.find(std::string("applied ") + stepsText + " stopped 0"), std::string::npos) << lineA;
  }
  UdpProxy_Stop(proxy);
  LobbyServer_Stop(server);
}

}  // namespace
#endif
