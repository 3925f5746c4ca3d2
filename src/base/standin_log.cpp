/*
 * Appends calls to a fixed array and finds them again by index or name; one counter is the write
 * position, the total and, clamped to the capacity, the read limit.
 */
#include "base/standin_log.h"

#include <cstring>

namespace {
StandInCall sCalls[STANDIN_LOG_CAPACITY];
int sCount = 0;
}  // namespace

void StandIn_Log(const char* name, i32 a0, i32 a1, i32 a2) {
  if (sCount < STANDIN_LOG_CAPACITY) sCalls[sCount] = StandInCall{name, {a0, a1, a2}};
  // Stops at the largest int so the count cannot overflow.
  if (sCount < 0x7FFFFFFF) ++sCount;
}

int StandIn_GetCallCount() { return sCount; }

const StandInCall* StandIn_GetCall(int index) {
  int kept = sCount < STANDIN_LOG_CAPACITY ? sCount : STANDIN_LOG_CAPACITY;
  return index >= 0 && index < kept ? &sCalls[index] : nullptr;
}

int StandIn_FindCall(const char* name, int from) {
  for (int i = from < 0 ? 0 : from; const StandInCall* call = StandIn_GetCall(i); ++i)
    if (std::strcmp(call->name, name) == 0) return i;
  return -1;
}

void StandIn_ClearLog() { sCount = 0; }
