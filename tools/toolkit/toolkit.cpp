/*
 * Checks command-line text before passing its value on, and opens a listening IPv4 TCP socket
 * whose descriptor then belongs to the caller.
 */
#include "toolkit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

bool Tool_ReadNumber(const char* text, double low, double high, double* out) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // With no number at all, as in an empty string, end stays at text; "12x" leaves it on the x.
  // Both are refused.
  if (end == text || *end != 0 || v < low || v > high) return false;
  *out = v;
  return true;
}

bool Tool_ReadAddress(const char* text, uint32_t* out) {
  in_addr a;
  if (inet_aton(text, &a) == 0) return false;
  *out = a.s_addr;
  return true;
}

int Tool_ListenTcp(uint32_t bindAddress, uint16_t port, int backlog, uint16_t* boundPort, std::string* error) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = "cannot make a socket";
    return -1;
  }
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = bindAddress;
  address.sin_port = htons(port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, backlog) != 0) {
    *error = "cannot listen on port " + std::to_string(port);
    ::close(fd);
    return -1;
  }
  // With port 0 the system picks the port during bind, so the real one has to be read back.
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  if (boundPort) *boundPort = ntohs(address.sin_port);
  return fd;
}
