// A lobby client driven by a script, for tests and for developers of online
// play: the lobby library's one session (id 1), logged in and used as the
// online session manager uses it (the same builders, handler slots and
// replies, pongs answered "B" "C"), one request at a time. Each script line
// is a command; each event the session reports is printed as one line,
// "lobbyclient NAME: MS EVENT", MS the client clock since the start. The
// commands and events are listed at the top of lobbyclient_main.cpp and in
// the README's developer section.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct LobbyClientConfig {
  std::string name = "client";  // the label of its lines
  std::string local_address = "127.0.0.1";
  std::string server_address = "127.0.0.1";
  uint16_t server_port = 9090;  // the lobby server's (option "SERVER_PORT")
  uint16_t local_port = 0;      // option "LOCAL_PORT"; 0 any free port
  uint32_t max_retries = 24;    // option "MAX_RETRIES", as online play passes it
  uint32_t timeout_ms = 15000;  // a command's wait unless its line says "within MS"
  std::function<void(const std::string& line)> out;  // empty: stdout
  // The command `clock RATE`: the client's clock runs RATE times as fast
  // from then on (empty: the command is refused).
  std::function<void(double rate)> clock_rate;
  // Each text (but pings and pongs), chat line and data message that arrives
  // is also the event "bytes KIND NAME HEX" (KIND text, chat, reliable or
  // plain; HEX every byte of it as it came, terminators included), for a
  // test to check exactly.
  bool bytes = false;
  // Each plain data message from the game room is also handed here.
  std::function<void(const uint8_t* data, uint32_t length)> plain_data;
  // The command `link`: runs this with a pump of the session (polls until
  // nothing moves); it sends plain data itself. False fails the command
  // (empty: the command is refused).
  std::function<bool(const std::function<void()>& pump)> link;
};

// Runs the script's lines; 0 when every command did what it asked and every
// expect was met, else 1 (2 for a line it cannot read).
int LobbyClient_Run(const LobbyClientConfig& config, const std::vector<std::string>& script);
