// What the league database asks of the subsystems around it (front end,
// screens, season, roster, game, franchise, AI tables, sound). Each is
// implemented by its owner; until an owner exists a stand-in answers (see
// the stand-in files), behaving as "nothing loaded, nothing attached".
#pragma once

#include "franchise/franchise.h"
#include "frontend/pregame.h"
#include "league/playerrecord.h"

// Front end: the pregame settings record (frontend/pregame.h).

// Season: the current season record (43884 bytes) or null; the team of a
// side of the current set-up; the playoffs record and its state.
u8* Season_GetRecord();
i32 Season_GetSideTeam(i32 side);
// The lineup and rotation screens opened from the roster screens show side 0.
void Season_SetSideTeam(i32 side, i32 team);
u8* Playoffs_GetRecord();
int Playoffs_IsPlayoffMode();
i32 Playoffs_GetCurrentSeriesIndex();
int Playoffs_IsTeamInPlayoffs(i32 team);
void Info_SetHistoryEntryIndex(i32 index);

// General-manager career, scouting and coaches: franchise/franchise.h.

// Screens: the roster-edited flag is set (screens/rosteredit.h).
void RosterEdit_SetChanged();
i32 ListView_GetView(i32 slot);
const char* StatTable_ShortenFirstName(const char* name);  // screens/listview.h

// Roster and lineups.
i32 Lineup_GetPositionOfPlayer(i32 side, const PlayerRecord* record);
i32 Rating_GetOverall(const PlayerRecord* record);

// Game.
int Bullpen_IsWarmingUp(i32 playerId, i32 side);

// Tables loaded with the league: their loaders, and the number of records
// of the profile tables (0 while a table is not loaded).
void PitchingAI_LoadProfiles(int archive);
void BattingAI_LoadProfiles(int archive);
void PlayBase_LoadTable(int archive);
u32 PitchingAI_GetProfileCount();
u32 BattingAI_GetProfileCount();

// --- Asked by the history, team, game-team, news and special-team code ---
// Saves: 1 when the in-game save buffer holds a saved game in progress;
// then copies chunk `chunk` (0-6) into `destination` (null: only the test).
int SaveGame_ReadInGameChunk(i32 chunk, u8* destination);
// The size the in-game save buffer records for chunk `chunk` (what
// SaveGame_ReadInGameChunk copies), 0 when it holds no saved game in
// progress; a reader checks it against its own size before reading.
u32 SaveGame_GetInGameChunkSize(i32 chunk);
// Roster and ratings.
PlayerRecord* Roster_CopyPlayerRecord(PlayerRecord* destination, const PlayerRecord* source);
// 1 when the team's major-league roster obeys the roster rules.
int Roster_IsMajorRosterValid(i32 team);
i32 Rating_GetTeamRating(i32 fieldId, i32 team, i32 argument);
// Finances: a team's payroll in budget points and what it can still spend
// (team field 16, "Budget Remaining").
i32 Payroll_GetTeamPayroll(i32 team, i32 nextYear);
i32 Payroll_GetBudgetRemaining(const u8* team);

// --- Asked by the rating accessors, derived statistics, career lines and
// the box score ---
// Lineups: as batter, 1 for a left-handed batter or a switch hitter facing a
// right-handed pitcher; as thrower, 1 when he does not throw right-handed.
int Lineup_IsLeftHanded(i32 side, i32 asBatter, const PlayerRecord* record);
// The team index of a side's lineup.
i32 Lineup_GetTeam(i32 side);
// Season: games per team of the loaded season record (one must be loaded);
// a team's games played / games per team (0.0 without a season or for a
// team outside 0-29); the two halves of the lineup-variant selector.
i32 Season_GetGamesPerTeam();
f32 Season_GetTeamSeasonFraction(i32 team);
i32 Season_GetLineupVariantDH();
i32 Season_GetLineupVariantRHP();
// Quick simulation: a batter's estimated rate of a kind (1 walks, 2 batting
// average, 5 home runs per at-bat), at most 1.0.
f32 Sim_EstimateRate(const PlayerRecord* record, i32 kind);
// Career screen: the year selector and the career-card flag.
i32 Info_GetHistoryEntryIndex();
i32 Info_GetCareerCardFlag();
void Info_SetCareerCardFlag(i32 flag);
// Career statistics files: the cached rows of one player (at most 40).
void CareerCard_LoadBattingRows(const PlayerRecord* record);
void CareerCard_LoadPitchingRows(const PlayerRecord* record);
int CareerCard_HasBattingRows(const PlayerRecord* record);
int CareerCard_HasPitchingRows(const PlayerRecord* record);
i32 CareerCard_GetBattingRowCount();
i32 CareerCard_GetPitchingRowCount();
const u8* CareerCard_GetBattingRow(i32 row);
const u8* CareerCard_GetPitchingRow(i32 row);

// --- Asked by the news log ---
// Season: the "News Save Buffer" (40972 bytes) of the persistent image.
u8* Season_GetNewsBuffer();
