// The franchise's event log (franchise_log.h).
#include "franchise/franchise_log.h"

#include <cstdarg>
#include <cstdio>

#include "platform/testhooks.h"

namespace {
void (*sSink)(const char*) = nullptr;
}  // namespace

void Franchise_SetLogSink(void (*sink)(const char* line)) { sSink = sink; }

void Franchise_Log(const char* format, ...) {
  if (!sSink && !Host_TestGameLogPath()) return;
  // A message longer than 191 characters is cut, since the last byte holds the terminator. The
  // check above skips the formatting when nobody takes the line.
  char line[192];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (sSink) sSink(line);
  Host_TestGameLogLine(line);
}
