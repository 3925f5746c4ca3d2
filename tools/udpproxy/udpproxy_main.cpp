// udpproxy: a lossy UDP relay for trying the lobby protocol on loopback.
//
//   udpproxy --route LISTEN:HOST:PORT [--route ...] [options]
//
// Each route listens on 127.0.0.1:LISTEN (0: any free port) and relays to
// HOST:PORT (a dotted-quad address); replies go back to the client. The
// faults apply to both directions, or to one with the prefix --up- (client
// to target) or --down- (target to client):
//   --loss PCT  --dup PCT  --reorder PCT  --reorder-depth K
//   --delay MS  --jitter MS  --silence START_MS:SPAN_MS (repeatable)
// Other options: --seed N (decisions; default 1), --ports-file FILE (the
// listening ports, one a line, written once bound), --duration S (stop
// after S seconds; default: until SIGINT or SIGTERM), --silence-on-signal
// PORT:SPAN_MS (at SIGUSR1, everything from and to the client at that port
// is dropped for SPAN_MS). It prints one line per route when it starts and
// a summary line per route and direction when it stops.
//
//   udpproxy --free-ports N
//
// prints N UDP ports of 127.0.0.1 that were free a moment ago, one a line
// (for a test that must name a port before the program that binds it
// starts).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "toolkit.h"
#include "udpproxy.h"

namespace {

std::atomic<bool> g_stop{false};
std::atomic<bool> g_silence{false};

void OnSignal(int) { g_stop.store(true); }
void OnSilence(int) { g_silence.store(true); }

// Binds n sockets to port 0 at once (so the ports differ), prints their
// ports and lets them go.
int FreePorts(int n) {
  std::vector<int> fds;
  for (int i = 0; i < n; ++i) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
      std::fprintf(stderr, "udpproxy: no free port\n");
      return 1;
    }
    std::printf("%u\n", ntohs(sa.sin_port));
    fds.push_back(fd);
  }
  for (int fd : fds) close(fd);
  return 0;
}

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr, "udpproxy: %s\nusage: udpproxy --route LISTEN:HOST:PORT [--route ...] [--seed N] "
                       "[--[up-|down-]loss PCT] [--[up-|down-]dup PCT] [--[up-|down-]reorder PCT] "
                       "[--[up-|down-]reorder-depth K] [--[up-|down-]delay MS] [--[up-|down-]jitter MS] "
                       "[--[up-|down-]silence START_MS:SPAN_MS] [--ports-file FILE] [--duration S]\n",
               why);
  std::exit(2);
}

bool ReadRoute(const std::string& text, UdpProxyRoute* route) {
  size_t a = text.find(':');
  size_t b = text.rfind(':');
  if (a == std::string::npos || a == b) return false;
  double listen, port;
  if (!Tool_ReadNumber(text.substr(0, a).c_str(), 0, 65535, &listen)) return false;
  if (!Tool_ReadNumber(text.substr(b + 1).c_str(), 1, 65535, &port)) return false;
  in_addr address;
  if (inet_aton(text.substr(a + 1, b - a - 1).c_str(), &address) == 0) return false;
  route->listen_port = static_cast<uint16_t>(listen);
  route->target_address = address.s_addr;
  route->target_port = static_cast<uint16_t>(port);
  return true;
}

// Applies one fault option (name without its direction prefix) to f.
bool ApplyFault(const std::string& name, const char* value, UdpProxyFaults* f) {
  double v;
  if (name == "silence") {
    unsigned start, span;
    if (std::sscanf(value, "%u:%u", &start, &span) != 2) return false;
    f->silences.push_back(UdpProxySilence{start, span});
    return true;
  }
  if (name == "loss" || name == "dup" || name == "reorder") {
    if (!Tool_ReadNumber(value, 0, 100, &v)) return false;
    (name == "loss" ? f->loss : name == "dup" ? f->duplicate : f->reorder) = v / 100.0;
    return true;
  }
  if (name == "reorder-depth" || name == "delay" || name == "jitter") {
    if (!Tool_ReadNumber(value, name == "reorder-depth" ? 1 : 0, 600000, &v)) return false;
    (name == "reorder-depth" ? f->reorder_depth : name == "delay" ? f->delay_ms : f->jitter_ms) = static_cast<int>(v);
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  UdpProxyConfig config;
  std::string portsFile;
  double duration = 0;
  unsigned silencePort = 0, silenceSpan = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0) Usage(("unexpected argument " + arg).c_str());
    if (i + 1 >= argc) Usage((arg + " needs a value").c_str());
    const char* value = argv[++i];
    std::string name = arg.substr(2);
    double v;
    if (name == "route") {
      UdpProxyRoute r;
      if (!ReadRoute(value, &r)) Usage("a route is LISTEN:HOST:PORT");
      config.routes.push_back(r);
    } else if (name == "seed") {
      if (!Tool_ReadNumber(value, 0, 1e18, &v)) Usage("bad seed");
      config.seed = static_cast<uint64_t>(v);
    } else if (name == "ports-file") {
      portsFile = value;
    } else if (name == "duration") {
      if (!Tool_ReadNumber(value, 0, 1e9, &duration)) Usage("bad duration");
    } else if (name == "free-ports") {
      if (!Tool_ReadNumber(value, 1, 64, &v)) Usage("bad --free-ports");
      return FreePorts(static_cast<int>(v));
    } else if (name == "silence-on-signal") {
      if (std::sscanf(value, "%u:%u", &silencePort, &silenceSpan) != 2 || silencePort == 0 || silencePort > 65535)
        Usage("a signalled silence is PORT:SPAN_MS");
    } else if (name.rfind("up-", 0) == 0) {
      if (!ApplyFault(name.substr(3), value, &config.up)) Usage(("bad option " + arg).c_str());
    } else if (name.rfind("down-", 0) == 0) {
      if (!ApplyFault(name.substr(5), value, &config.down)) Usage(("bad option " + arg).c_str());
    } else {
      if (!ApplyFault(name, value, &config.up) || !ApplyFault(name, value, &config.down))
        Usage(("bad option " + arg).c_str());
    }
  }
  if (config.routes.empty()) Usage("no route");

  std::string error;
  UdpProxy* proxy = UdpProxy_Start(config, &error);
  if (proxy == nullptr) {
    std::fprintf(stderr, "udpproxy: %s\n", error.c_str());
    return 1;
  }
  std::string ports;
  for (size_t r = 0; r < config.routes.size(); ++r) {
    char target[INET_ADDRSTRLEN];
    in_addr a{config.routes[r].target_address};
    inet_ntop(AF_INET, &a, target, sizeof target);
    const uint16_t port = UdpProxy_ListenPort(proxy, static_cast<int>(r));
    std::printf("udpproxy: route %zu listen %u -> %s:%u\n", r, port, target, config.routes[r].target_port);
    ports += std::to_string(port) + "\n";
  }
  std::fflush(stdout);
  // Signals are caught before the ports file says the proxy is ready.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (silencePort != 0) std::signal(SIGUSR1, OnSilence);
  if (!portsFile.empty()) {
    std::string temporary = portsFile + ".tmp";
    std::ofstream(temporary) << ports;
    std::rename(temporary.c_str(), portsFile.c_str());
  }

  const auto start = std::chrono::steady_clock::now();
  while (!g_stop.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (g_silence.exchange(false)) {
      UdpProxy_SilenceClient(proxy, static_cast<uint16_t>(silencePort), silenceSpan);
      std::printf("udpproxy: client %u silent for %u ms\n", silencePort, silenceSpan);
      std::fflush(stdout);
    }
    if (duration > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= duration)
      break;
  }
  std::string summary = UdpProxy_Summary(proxy);
  UdpProxy_Stop(proxy);
  std::fputs(summary.c_str(), stdout);
  return 0;
}
