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

// ---- The simulated game's shared words ----
// Set by a lineup change the "Simulation" listener hears; the plate
// appearance clears it before a new batter is announced.
void Sim_ClearSubstitutionMark();
int Sim_GetSubstitutionMark();

// The kinds of decided plays the host's game log names.
enum SimPlayKind : i32 {
  SIM_PLAY_HIT_BATSMAN,
  SIM_PLAY_WALK,
  SIM_PLAY_HOME_RUN,
  SIM_PLAY_TRIPLE,
  SIM_PLAY_DOUBLE,
  SIM_PLAY_SINGLE,
  SIM_PLAY_STRIKEOUT,
  SIM_PLAY_ERROR,
  SIM_PLAY_AIR_OUT,
  SIM_PLAY_SACRIFICE_FLY,
  SIM_PLAY_GROUND_OUT,
  SIM_PLAY_FIELDERS_CHOICE,
  SIM_PLAY_DOUBLE_PLAY,
  SIM_PLAY_STEAL,
  SIM_PLAY_CAUGHT_STEALING,
  SIM_PLAY_KIND_COUNT,
};
// One line per decided play ("sim play side=S kind=K outs=O bases=M
// runs=A-H"; M the bits 1-3 of the occupied bases after the play). Goes to
// the sink set here (null: back to the host's game log, written only when
// VARDLE_TEST_GAME_LOG is set); settled when a game begins. Draws nothing.
using SimPlaySink = void (*)(const char* line);
void Sim_SetPlaySink(SimPlaySink sink);
void Sim_ReportPlay(i32 side, SimPlayKind kind, i32 outs);
