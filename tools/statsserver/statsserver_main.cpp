// statsserver: our statistics server for online play's records and leader
// boards.
//
//   statsserver [--bind ADDRESS] [--port N] [--data DIR] [--seed FILE]
//               [--accounts FILE] [--rate N] [--plain-replies]
//               [--fault refuse|text|bad-checksum|split-header|close-early|oversize-count|slow]
//               [--duration S]
//
// --bind: the address the socket takes (default 127.0.0.1). --port: the
// port (default 19999; 0 takes any free port). --data: the folder of the
// data file stats.dat (default: the current folder). --seed: records to
// start from when there is no data file yet (the data file's format).
// --accounts: the accounts file whose names may store (default
// DATA/accounts.txt; re-read when it changes). --rate: requests a minute
// from one address (default 120). --plain-replies: replies not enciphered.
// --fault: a test fault of every reply. --duration: stop after S seconds
// (default: at SIGINT or SIGTERM).
//
// It prints "statsserver: port P", then one line per request (name, kind,
// result). The server is for tests and self-hosting on a trusted network:
// the protocol carries no proof of who sends a record.
#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "statsserver.h"
#include "toolkit.h"

namespace {

std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop.store(true); }

[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr,
               "statsserver: %s\nusage: statsserver [--bind ADDRESS] [--port N] [--data DIR] [--seed FILE] "
               "[--accounts FILE] [--rate N] [--plain-replies] [--fault refuse|text|bad-checksum|split-header|"
               "close-early|oversize-count|slow] [--duration S]\n",
               why.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  StatsServerConfig config;
  config.data_dir = ".";
  double duration = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--plain-replies") {
      config.plain_replies = true;
      continue;
    }
    if (arg.rfind("--", 0) != 0) Usage("unexpected argument " + arg);
    if (i + 1 >= argc) Usage(arg + " needs a value");
    const char* value = argv[++i];
    double v;
    if (arg == "--bind") {
      in_addr a;
      if (inet_aton(value, &a) == 0) Usage("bad address " + std::string(value));
      config.bind_address = a.s_addr;
    } else if (arg == "--port") {
      if (!Tool_ReadNumber(value, 0, 65535, &v)) Usage("bad port " + std::string(value));
      config.port = static_cast<uint16_t>(v);
    } else if (arg == "--data") {
      config.data_dir = value;
    } else if (arg == "--seed") {
      config.seed_file = value;
    } else if (arg == "--accounts") {
      config.accounts_file = value;
    } else if (arg == "--rate") {
      if (!Tool_ReadNumber(value, 1, 1e6, &v)) Usage("bad --rate");
      config.rate = static_cast<int>(v);
    } else if (arg == "--fault") {
      const int fault = StatsServer_FaultByName(value);
      if (fault < 0) Usage("unknown fault " + std::string(value));
      config.fault = static_cast<StatsServerFault>(fault);
    } else if (arg == "--duration") {
      if (!Tool_ReadNumber(value, 0, 1e9, &duration)) Usage("bad --duration");
    } else {
      Usage("unknown option " + arg);
    }
  }
  std::string error;
  StatsServer* server = StatsServer_Start(config, &error);
  if (!server) {
    std::fprintf(stderr, "statsserver: %s\n", error.c_str());
    return 1;
  }
  std::printf("statsserver: port %u\n", StatsServer_Port(server));
  std::fflush(stdout);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  const auto start = std::chrono::steady_clock::now();
  while (!g_stop.load()) {
    StatsServer_Run(server, 50);
    if (duration > 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= duration)
      break;
  }
  std::printf("statsserver: stopped\n");
  StatsServer_Stop(server);
  return 0;
}
