// A lossy UDP proxy for tests and developers: it relays datagrams between
// listening ports and their targets and, in each direction, drops,
// duplicates, reorders, delays and silences them. For each client address
// it keeps an upstream socket of its own, so the target sees clients apart.
// Its decisions come from one seed and the order of arrival; the delays
// follow the monotonic clock. It runs on a thread of its own, inside a test
// program or as the tool `udpproxy` (udpproxy_main.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Everything dropped from `start_ms` after the proxy's start for `span_ms`.
struct UdpProxySilence {
  uint32_t start_ms;
  uint32_t span_ms;
};

// One direction's faults; shares are 0-1.
struct UdpProxyFaults {
  double loss = 0;
  double duplicate = 0;     // sent twice
  double reorder = 0;       // held back and sent after the next `reorder_depth` of its client
  int reorder_depth = 1;
  int delay_ms = 0;         // every datagram
  int jitter_ms = 0;        // plus 0..jitter_ms, evenly, never ahead of the client's earlier ones
  std::vector<UdpProxySilence> silences;
};

struct UdpProxyRoute {
  uint16_t listen_port = 0;     // 0: any free port
  uint32_t target_address = 0;  // network order
  uint16_t target_port = 0;
};

struct UdpProxyConfig {
  std::vector<UdpProxyRoute> routes;
  UdpProxyFaults up;    // client to target
  UdpProxyFaults down;  // target to client
  uint64_t seed = 1;
};

enum UdpProxyDirection { UDPPROXY_UP = 0, UDPPROXY_DOWN = 1 };

struct UdpProxyCounts {
  uint64_t received = 0;
  uint64_t sent = 0;
  uint64_t dropped = 0;
  uint64_t duplicated = 0;
  uint64_t reordered = 0;
  uint64_t silenced = 0;
};

struct UdpProxy;

// Binds every route's listening socket and starts the relay; null with
// `error` set when a socket cannot be made or bound.
UdpProxy* UdpProxy_Start(const UdpProxyConfig& config, std::string* error);
// Stops the relay and frees the proxy (datagrams still delayed are lost).
void UdpProxy_Stop(UdpProxy* proxy);
uint16_t UdpProxy_ListenPort(const UdpProxy* proxy, int route);
UdpProxyCounts UdpProxy_Counts(const UdpProxy* proxy, int route, UdpProxyDirection direction);
// The upstream port that carries a client's datagrams (the client's port on
// loopback), or 0 before its first datagram.
uint16_t UdpProxy_UpstreamPort(const UdpProxy* proxy, int route, uint16_t client_port);
int UdpProxy_ClientCount(const UdpProxy* proxy, int route);
// Everything dropped in the given directions (a mask of 1 << direction) from
// now on for span_ms.
void UdpProxy_SilenceNow(UdpProxy* proxy, unsigned directions, uint32_t span_ms);
// Everything from and to the client at client_port (on any route) dropped
// from now on for span_ms.
void UdpProxy_SilenceClient(UdpProxy* proxy, uint16_t client_port, uint32_t span_ms);
// One line per route and direction.
std::string UdpProxy_Summary(const UdpProxy* proxy);
