// What only the quick simulation's own files, its tests and its fuzz target
// use.
#pragma once

#include "platform/types.h"

struct SimData;

// Checks a simulation table (SimTableId) as read: exactly its header's
// count of rows, and at least the rows its indexes reach. -> null when it
// fits, else why not.
const char* Sim_CheckTable(u32 table, const u8* data, u32 size);
// Points the table's rows into a checked table (the block stays in use).
void Sim_InstallTable(u32 table, const u8* data);
// Forgets every table (tests, fuzzing).
void Sim_ForgetTables();
// Sets the SimData reference (tests, fuzzing, the simulated game).
void Sim_SetData(SimData* data);
// The log's entry at an index (0 the oldest), null past the capacity.
const struct SimLogEntry* SimLog_GetEntry(i32 index);
// The odds report a missing player once per side and position until this.
void Sim_ResetMissingReports();
// Direct events go to this sink instead of the box score (null: the box
// score); tests read the feed through it.
struct EventMessage;
using SimEventSink = void (*)(const EventMessage* message);
void Sim_SetEventSink(SimEventSink sink);
