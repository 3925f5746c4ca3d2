// onlinepeer: a second user of our lobby server beside the game's session
// manager (the lobby library has one session a process, so it is a process
// of its own).
//
//   onlinepeer --server HOST:PORT [--name LABEL] STEP...
//
// Each STEP is one command of the scripted lobby client (see the top of
// tools/lobbyclient/lobbyclient_main.cpp), e.g. "login bob hunter2",
// "join Lobby", "room create Room", "expect bytes text alice 4869"; steps
// run in order. Besides the client's events, every text, chat line and data
// message that arrives is printed as "bytes KIND NAME HEX" with all its
// bytes. It exits with 0 only when every step did what it asked.
#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lobbyclient.h"

namespace {

[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr, "onlinepeer: %s\nusage: onlinepeer --server HOST:PORT [--name LABEL] STEP...\n", why.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  LobbyClientConfig config;
  config.name = "peer";
  config.bytes = true;
  std::vector<std::string> steps;
  bool server = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--server" || arg == "--name") {
      if (i + 1 >= argc) Usage(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--name") {
        config.name = value;
        continue;
      }
      const size_t colon = value.rfind(':');
      in_addr a;
      char* end = nullptr;
      const long port = colon == std::string::npos ? 0 : std::strtol(value.c_str() + colon + 1, &end, 10);
      if (colon == std::string::npos || inet_aton(value.substr(0, colon).c_str(), &a) == 0 || *end != 0 ||
          port < 1 || port > 65535)
        Usage("a server is HOST:PORT");
      config.server_address = value.substr(0, colon);
      config.server_port = static_cast<uint16_t>(port);
      server = true;
    } else if (arg.rfind("--", 0) == 0) {
      Usage("unknown option " + arg);
    } else {
      steps.push_back(arg);
    }
  }
  if (!server) Usage("no server");
  if (steps.empty()) Usage("no steps");
  return LobbyClient_Run(config, steps);
}
