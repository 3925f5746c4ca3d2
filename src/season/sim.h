// The quick simulation's part in a game in progress.
#pragma once

#include "platform/types.h"

struct GameSettings;

struct PlayerRecord;
struct SimData;
struct SimLineupSlot;

// ---- The simulation's data (SimData and the four tables) ----
// One read per call: -> the next step, 0 when finished (start with 0). A
// load with SimData present finishes at once. A table missing or refused
// halts naming its file.
i32 Sim_LoadDataStep(i32 step);
// Step of the in-game initialisation table (and the title's loading):
// runs the whole load in one call -> 0.
i32 Sim_LoadInGameData(i32 state, GameSettings* settings);
// Forgets SimData (nothing freed): its heap region is being given back.
void Sim_ClearDataPointer();
// SimData, null when not loaded.
SimData* Sim_GetData();
// A row of a loaded table (SimTableId): null before loading. Row indexes
// are the caller's to keep within the table (the rating tables have 101).
const void* Sim_GetTableRow(u32 table, i32 row);
// The rows a loaded table holds.
i32 Sim_GetTableRowCount(u32 table);
// The next batting index of the side at bat in the game cast (0 without
// SimData), and of a side (0/1).
i32 Sim_GetCurrentBattingIndex();
i32 Sim_GetBattingIndexOfSide(i32 side);
// 1 in the game cast's bottom half (inning and half words both non-zero).
i32 Sim_IsHomeBatting();
i32 Sim_IsVisitorBatting();
f32 Sim_Clamp(f32 value, f32 low, f32 high);

// ---- Plate-appearance odds ----
// The side's position-1 player becomes its current pitcher.
void Sim_SetupPitcher(i32 side);
// A new batter at the batting index: player, walk and hit-by-pitch chances.
PlayerRecord* Sim_SetupBatter(SimLineupSlot* slot, i32 side, i32 battingIndex);
// Refills a slot after a lineup change.
void Sim_SetupBatterSlot(SimLineupSlot* slot, i32 side, i32 battingIndex);
// Draws the fielder of the ball in play and fills the hit-type and
// strikeout chances of the slot's batter against the fielding pitcher.
void Sim_ComputeBattedBallOdds(SimLineupSlot* slot, i32 side);
// Pitcher-independent estimate of a rate (kinds 0-5) for the projections.
f32 Sim_EstimateRate(const PlayerRecord* player, i32 kind);

// ---- Runners, pitches and the box-score feed ----
// Moves a player (or nobody) to base 1-4 (4 scores), pushing the runner
// ahead first (all of them, or only forced ones).
void Sim_MoveRunner(i32 side, PlayerRecord* player, i32 base, i32 forcedOnly);
// Moves the occupant of base 0-3 (0 the batter) one base on.
void Sim_AdvanceRunner(i32 side, i32 base, i32 forcedOnly);
// Tires the fielding pitcher by n pitches and reports them with their
// strikes (a walk's are n - 4).
void Sim_ThrowPitches(i32 side, i32 pitches, i32 walk);
// The box score's direct events (handed to its handler, not the bus).
void Sim_SendEvent(u8 code, u32 a, u32 b);
// Kind of the next strikeout for the box score: 1 swinging, 0 looking,
// 2 check swing.
void Sim_SetStrikeoutKind(i32 kind);

// ---- The play-by-play log ----
// Clears the play-by-play flag (the game cast ended, a played game left).
void Sim_StopPlayByPlay();
// Sets the flag: a game cast that logs its plays starts.
void Sim_StartPlayByPlay();
// Empties the log and adds the first inning header.
void SimLog_Reset();
// Adds an entry (player and fielder may be null).
void SimLog_Add(i32 kind, PlayerRecord* player, PlayerRecord* fielder, i32 fielderPosition);
// A runner who scored on the newest entry's play.
void SimLog_AddRunner(const PlayerRecord* player);
// The newest three lines into out (capacity bytes, always terminated).
void SimLog_FormatRecent(char* out, i32 capacity);
// The display position (entries up to the newest shown) and the count.
i32 SimLog_GetDisplayPosition();
void SimLog_SetDisplayPosition(i32 position);
i32 SimLog_GetCount();
// The rest of a game simulated from the inning, half and outs given (the
// quit-and-simulate choice of the pause).
void Sim_FinishGame(i32 kind, i32 visitor, i32 home, i32 inning, i32 half, i32 outs);

// 1 while a watched quick simulation with play-by-play text runs.
int Sim_IsPlayByPlayActive();

// ---- The playoffs, as the box score sees them ----
// 1 in playoff mode, or in a season whose regular season is over.
int Playoffs_IsActive();
// The series record shown on the bracket (144 bytes; i32 words: 1 the seed
// row of the club listed first, 5-11 and 12-18 the two listed scores of
// games 1-7, 33 the series length, 34 games played, 35 the round depth),
// null without a playoffs record.
u8* Playoffs_GetShownSeries();

// ---- The plate appearance ----
// One call: brings up the next batter when *newBatter is 1, lets the
// runners try to steal, else decides the batter's outcome. Ends with the
// game over (*gameOver 1), a steal or a watched substitution (same batter
// stays up, *newBatter 0), or the plate appearance done (*newBatter 1).
// *outs may pass 3 only by caught stealing.
void Sim_PlayPlateAppearance(i32 side, i32 inning, i32* outs, i32* newBatter, i32* gameOver);

// ---- Whole games ----
// Prepares the box score and the bus: the innings raised to 9 (not when
// resuming; left changed), every listener removed, with `clear` SimData
// zeroed, the teams set up and the box score started; then the
// "Simulation" listener after "Game Stats".
void Sim_Begin(i32 visitor, i32 home, i32 clear, i32 resuming);
// Lineups prepared (unless kept or resuming), team words set, both
// pitchers set up.
void Sim_SetupTeams(i32 visitor, i32 home, i32 keepLineups, i32 resuming);
// One half from its start: bases cleared, event 3, plate appearances to 3
// outs or the game's end, event 16.
void Sim_PlayHalfInning(i32 side, i32 inning);
// Plays a game between the two teams into the box score (the in-game team
// database built for them first) -> the box score's answer to the game's
// end. The bus is empty afterwards.
i32 Sim_PlayGame(i32 away, i32 home);
// The "Simulation" listener: -> 1 for a lineup change (5), else 0.
struct EventMessage;
int Sim_OnEvent(const EventMessage* message);
