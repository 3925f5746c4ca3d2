// lobbyclient: a lobby client driven by a script (one session a process).
//
//   lobbyclient --server HOST:PORT --script FILE [--name LABEL] [--local-address A]
//               [--local-port P] [--max-retries N] [--timeout MS] [--clock-rate R]
//
// --server: the lobby server (or a proxy in front of it). --local-port: the
// session's port (option "LOCAL_PORT"; default 0, any free port).
// --max-retries: option "MAX_RETRIES" (default 24, as online play).
// --timeout: how long a command waits (default 15000 ms; a line ending in
// "within MS" says its own). --clock-rate: test fault: the client's clock
// runs R times as fast (its time-outs with it).
//
// Script: one command a line ('#' a comment; "quotes" keep spaces):
//   login NAME PASSWORD [TRIES]  the login with 256 bytes of user data (the name);
//                                TRIES attempts when it times out
//   list [MAX]                   the lobby list ("STAT", at most MAX, default 64)
//   create NAME | join NAME | leave        a lobby (join asks by name until it exists)
//   users | search NAME | post TEXT        the lobby's users, a user, the user data
//   chat TEXT [COUNT]            lobby chat; with COUNT the lines "TEXT 1" .. "TEXT COUNT"
//   text USER TEXT | ping USER [MS]        a text to one user; "A", answered "BC"
//   room create NAME | room join NAME | room leave
//   send N reliable|plain        N numbered data messages to the game room
//   expect [once] WORDS...       an event starting with these words (once: and no second)
//   expect chats USER COUNT      COUNT numbered chat lines from USER, once each, in order
//   expect data reliable N       N numbered reliable messages, once each, in order
//   expect data plain N          the peer's run of N plain messages: never out of order
//   expect failure CODE          the session fails with LobbyLastError CODE
//   wait MS | sleep MS           keep polling | stay silent
//   clock RATE                   test fault: the clock runs RATE times as fast from now on
//   until FILE                   keep polling until FILE exists (a signal from a test)
//   stats | bye
//   link                         the match link (tools/onlinepeer --link only)
// Events: login ok ID | login refused REASON | list complete N | lobby created
// NAME ID | lobby joined NAME ID | lobby left ID | user joined NAME ID | user
// left NAME ID | users N NAME=DATA... | user data NAME DATA | posted TEXT |
// search NAME found ID in lobby NAME | search NAME not found | chat from NAME
// TEXT | chat sent N | text from NAME TEXT | text sent NAME | pong from NAME
// TEXT after MS ms | room added NAME ID | room removed ID | room created NAME
// ID | room joined NAME ID | room member joined NAME ID | room member left
// NAME ID | room left ID | sent N KIND | data ... | refused WHAT ERROR |
// failure CODE poll RESULT | stats ... | bye. It exits with 0 only when every command
// did what it asked and every expect was met.
#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "lobby/lobby.h"
#include "lobbyclient.h"
#include "toolkit.h"

namespace {

double g_rate = 1;
uint32_t g_base;
std::chrono::steady_clock::time_point g_start;
uint32_t ScaledClock() {
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
  return g_base + static_cast<uint32_t>(static_cast<uint64_t>(ms * g_rate));
}

// The clock runs `rate` times as fast from now on, going on from where it is.
void SetClockRate(double rate) {
  g_base = Clock_NowMs();
  g_start = std::chrono::steady_clock::now();
  g_rate = rate;
  Clock_SetSource(ScaledClock);
}

[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr,
               "lobbyclient: %s\nusage: lobbyclient --server HOST:PORT --script FILE [--name LABEL] "
               "[--local-address A] [--local-port P] [--max-retries N] [--timeout MS] [--clock-rate R]\n",
               why.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  LobbyClientConfig config;
  std::string scriptFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0) Usage("unexpected argument " + arg);
    if (i + 1 >= argc) Usage(arg + " needs a value");
    const char* value = argv[++i];
    double v;
    if (arg == "--server") {
      const std::string t = value;
      const size_t colon = t.rfind(':');
      in_addr a;
      if (colon == std::string::npos || inet_aton(t.substr(0, colon).c_str(), &a) == 0 ||
          !Tool_ReadNumber(t.substr(colon + 1).c_str(), 1, 65535, &v))
        Usage("a server is HOST:PORT");
      config.server_address = t.substr(0, colon);
      config.server_port = static_cast<uint16_t>(v);
    } else if (arg == "--script") {
      scriptFile = value;
    } else if (arg == "--name") {
      config.name = value;
    } else if (arg == "--local-address") {
      config.local_address = value;
    } else if (arg == "--local-port") {
      if (!Tool_ReadNumber(value, 0, 65535, &v)) Usage("bad port");
      config.local_port = static_cast<uint16_t>(v);
    } else if (arg == "--max-retries") {
      if (!Tool_ReadNumber(value, 0, 1000, &v)) Usage("bad --max-retries");
      config.max_retries = static_cast<uint32_t>(v);
    } else if (arg == "--timeout") {
      if (!Tool_ReadNumber(value, 1, 1e9, &v)) Usage("bad --timeout");
      config.timeout_ms = static_cast<uint32_t>(v);
    } else if (arg == "--clock-rate") {
      if (!Tool_ReadNumber(value, 0.01, 1000, &g_rate)) Usage("bad --clock-rate");
    } else {
      Usage("unknown option " + arg);
    }
  }
  if (scriptFile.empty()) Usage("no script");
  std::ifstream in(scriptFile);
  if (!in) Usage("cannot read " + scriptFile);
  std::vector<std::string> script;
  for (std::string line; std::getline(in, line);) script.push_back(line);
  if (g_rate != 1) SetClockRate(g_rate);
  config.clock_rate = SetClockRate;
  return LobbyClient_Run(config, script);
}
