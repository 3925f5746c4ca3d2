// A record of the calls that reached the stand-ins of subsystems that are
// not built yet, so tests can check in which order the engine calls them.
// Keeps the first STANDIN_LOG_CAPACITY calls since the last clear; later
// calls are only counted. Cleared by tests; never saved.
#pragma once

#include "platform/types.h"

inline constexpr int STANDIN_LOG_CAPACITY = 256;

struct StandInCall {
  const char* name;  // the operation's name (a literal)
  i32 args[3];       // its integer arguments, 0 where it has fewer
};

void StandIn_Log(const char* name, i32 a0 = 0, i32 a1 = 0, i32 a2 = 0);
// Calls made since the last clear (also those beyond the capacity).
int StandIn_GetCallCount();
// The index-th kept call, null out of range.
const StandInCall* StandIn_GetCall(int index);
// The first kept call of that name at or after from, -1 when none.
int StandIn_FindCall(const char* name, int from = 0);
void StandIn_ClearLog();
