// lobbyserver: our lobby server and game server on two UDP ports.
//
//   lobbyserver --accounts FILE [--lobby NAME ...] [--lobby-port P] [--game-port Q]
//               [--bind ADDRESS] [--game-address HOST:PORT] [--key-text TEXT] [--no-challenge]
//               [--seed N] [--ports-file FILE] [--stats-every S] [--duration S] [--clock-rate R]
//
// --accounts: the accounts file (docs/formats/accounts.md), mode 0600, read
// again whenever it changes. --lobby: a configured lobby (repeatable; none:
// one lobby per category). Ports default to 9090 and 9091; 0 takes any free
// port. --bind: the address the sockets take (default 127.0.0.1; 0.0.0.0
// for every interface). --game-address: what the grant names as the game
// server (default: the bind address and the game port), so a proxy can
// stand in front. --key-text: the login's Blowfish key, nine printable
// characters (the client library's default). --no-challenge: grant logins
// without a challenge. --seed: nonces, answers and tokens from a seed (for
// tests; default: the system's random source). --ports-file: the two
// ports, one a line, written once bound. --stats-every: a line of figures
// every S seconds. --duration: stop after S seconds (default: at SIGINT or
// SIGTERM). --clock-rate: test fault: the server's clock runs R times as
// fast (its 30-second silence limit with it).
//
// It prints "lobbyserver: lobby port P game port Q", then one line per
// request. The server is for tests and self-hosting on a trusted network:
// it keeps every password in the clear.
#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "lobby/lobby.h"
#include "lobbyserver.h"
#include "toolkit.h"

namespace {

std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop.store(true); }

// The sped-up clock of --clock-rate: a count from the real one.
double g_rate = 1;
uint32_t g_base;
std::chrono::steady_clock::time_point g_start;
uint32_t ScaledClock() {
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
  return g_base + static_cast<uint32_t>(static_cast<uint64_t>(ms * g_rate));
}

[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr,
               "lobbyserver: %s\nusage: lobbyserver --accounts FILE [--lobby NAME ...] [--lobby-port P] "
               "[--game-port Q] [--bind ADDRESS] [--game-address HOST:PORT] [--key-text TEXT] [--no-challenge] "
               "[--seed N] [--ports-file FILE] [--stats-every S] [--duration S] [--clock-rate R]\n",
               why.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  LobbyServerConfig config;
  std::string portsFile;
  double statsEvery = 0, duration = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-challenge") {
      config.challenge = false;
      continue;
    }
    if (arg.rfind("--", 0) != 0) Usage("unexpected argument " + arg);
    if (i + 1 >= argc) Usage(arg + " needs a value");
    const char* value = argv[++i];
    double v;
    if (arg == "--accounts") {
      config.accounts_file = value;
    } else if (arg == "--lobby") {
      config.lobbies.push_back(value);
    } else if (arg == "--lobby-port" || arg == "--game-port") {
      if (!Tool_ReadNumber(value, 0, 65535, &v)) Usage("bad port " + std::string(value));
      (arg == "--lobby-port" ? config.lobby_port : config.game_port) = static_cast<uint16_t>(v);
    } else if (arg == "--bind") {
      if (!Tool_ReadAddress(value, &config.bind_address)) Usage("bad address " + std::string(value));
    } else if (arg == "--game-address") {
      const std::string t = value;
      const size_t colon = t.rfind(':');
      if (colon == std::string::npos || !Tool_ReadAddress(t.substr(0, colon).c_str(), &config.game_address) ||
          !Tool_ReadNumber(t.substr(colon + 1).c_str(), 1, 65535, &v))
        Usage("a game address is HOST:PORT");
      config.game_address_port = static_cast<uint16_t>(v);
    } else if (arg == "--key-text") {
      config.key_text = value;
    } else if (arg == "--seed") {
      if (!Tool_ReadNumber(value, 1, 1e18, &v)) Usage("bad seed");
      config.seed = static_cast<uint64_t>(v);
    } else if (arg == "--ports-file") {
      portsFile = value;
    } else if (arg == "--stats-every") {
      if (!Tool_ReadNumber(value, 0.1, 1e6, &statsEvery)) Usage("bad --stats-every");
    } else if (arg == "--duration") {
      if (!Tool_ReadNumber(value, 0, 1e9, &duration)) Usage("bad --duration");
    } else if (arg == "--clock-rate") {
      if (!Tool_ReadNumber(value, 0.01, 1000, &g_rate)) Usage("bad --clock-rate");
    } else {
      Usage("unknown option " + arg);
    }
  }
  if (config.accounts_file.empty()) Usage("no accounts file");
  if (g_rate != 1) {
    g_base = Clock_NowMs();
    g_start = std::chrono::steady_clock::now();
    Clock_SetSource(ScaledClock);
  }

  std::string error;
  LobbyServer* server = LobbyServer_Start(config, &error);
  if (server == nullptr) {
    std::fprintf(stderr, "lobbyserver: %s\n", error.c_str());
    return 1;
  }
  const uint16_t lobbyPort = LobbyServer_Port(server, LOBBYSERVER_LOBBY);
  const uint16_t gamePort = LobbyServer_Port(server, LOBBYSERVER_GAME);
  std::printf("lobbyserver: lobby port %u game port %u\n", lobbyPort, gamePort);
  std::fflush(stdout);
  if (!portsFile.empty()) {
    const std::string temporary = portsFile + ".tmp";
    std::ofstream(temporary) << lobbyPort << "\n" << gamePort << "\n";
    std::rename(temporary.c_str(), portsFile.c_str());
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  const auto start = std::chrono::steady_clock::now();
  auto lastStats = start;
  while (!g_stop.load()) {
    LobbyServer_Run(server, 2);
    const auto now = std::chrono::steady_clock::now();
    if (statsEvery > 0 && std::chrono::duration<double>(now - lastStats).count() >= statsEvery) {
      std::printf("lobbyserver: stats: %s\n", LobbyServer_Summary(server).c_str());
      std::fflush(stdout);
      lastStats = now;
    }
    if (duration > 0 && std::chrono::duration<double>(now - start).count() >= duration) break;
  }
  std::printf("lobbyserver: stopped: %s\n", LobbyServer_Summary(server).c_str());
  std::fflush(stdout);
  LobbyServer_Stop(server);
  return 0;
}
