// What the host tools share: the command line's number and address
// readers, and the listening TCP socket of our servers.
#pragma once

#include <cstdint>
#include <string>

// A number in [low, high] written whole (nothing after it); false leaves
// out alone.
bool Tool_ReadNumber(const char* text, double low, double high, double* out);
// A dotted IPv4 address, in network order; false leaves out alone.
bool Tool_ReadAddress(const char* text, uint32_t* out);
// A non-blocking, close-on-exec TCP socket listening on the address and
// port (0: a free port, written to boundPort); -1 with error set when the
// port cannot be had.
int Tool_ListenTcp(uint32_t bindAddress, uint16_t port, int backlog, uint16_t* boundPort, std::string* error);
