// webserver: our registration, news and roster server over HTTP.
//
//   webserver [--bind ADDRESS] [--port N] [--data DIR] [--accounts FILE]
//             [--fault status=N|truncate|no-length|chunked|slow|close] [--duration S]
//
// --bind: the address the socket takes (default 127.0.0.1). --port: the
// port (default 8080; 0 takes any free port). --data: the folder of
// news.txt, rosters.txt and the roster files (default: build/online, where
// the build puts them). --accounts: the accounts file (default
// DATA/accounts.txt), written with mode 0600. --fault: a test fault of every
// answer. --duration: stop after S seconds (default: at SIGINT or SIGTERM).
//
// It prints "webserver: port P", then one line per request; never a body.
// The server is for tests and self-hosting on a trusted network: it keeps
// every password in the clear.
#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "toolkit.h"
#include "webserver.h"

namespace {

std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop.store(true); }

[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr,
               "webserver: %s\nusage: webserver [--bind ADDRESS] [--port N] [--data DIR] [--accounts FILE] "
               "[--fault status=N|truncate|no-length|chunked|slow|close] [--duration S]\n",
               why.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  WebServerConfig config;
#ifdef WEBSERVER_DEFAULT_DATA
  config.data_dir = WEBSERVER_DEFAULT_DATA;
#endif
  double duration = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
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
    } else if (arg == "--accounts") {
      config.accounts_file = value;
    } else if (arg == "--fault") {
      const std::string f = value;
      if (f.rfind("status=", 0) == 0 && Tool_ReadNumber(f.c_str() + 7, 100, 599, &v)) {
        config.fault = WEBFAULT_STATUS;
        config.fault_status = static_cast<int>(v);
      } else if (f == "truncate") {
        config.fault = WEBFAULT_TRUNCATE;
      } else if (f == "no-length") {
        config.fault = WEBFAULT_NO_LENGTH;
      } else if (f == "chunked") {
        config.fault = WEBFAULT_CHUNKED;
      } else if (f == "slow") {
        config.fault = WEBFAULT_SLOW;
      } else if (f == "close") {
        config.fault = WEBFAULT_CLOSE;
      } else {
        Usage("unknown fault " + f);
      }
    } else if (arg == "--duration") {
      if (!Tool_ReadNumber(value, 0, 1e9, &duration)) Usage("bad --duration");
    } else {
      Usage("unknown option " + arg);
    }
  }
  if (config.data_dir.empty()) Usage("no data folder");
  std::string error;
  WebServer* server = WebServer_Start(config, &error);
  if (!server) {
    std::fprintf(stderr, "webserver: %s\n", error.c_str());
    return 1;
  }
  std::printf("webserver: port %u\n", WebServer_Port(server));
  std::fflush(stdout);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  const auto start = std::chrono::steady_clock::now();
  while (!g_stop.load()) {
    WebServer_Run(server, 50);
    if (duration > 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= duration)
      break;
  }
  std::printf("webserver: stopped\n");
  WebServer_Stop(server);
  return 0;
}
