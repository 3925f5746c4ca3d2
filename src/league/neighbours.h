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
u8* Playoffs_GetRecord();
int Playoffs_IsPlayoffMode();
i32 Playoffs_GetCurrentSeriesIndex();
int Playoffs_IsTeamInPlayoffs(i32 team);
void Info_SetHistoryEntryIndex(i32 index);

// General-manager career, scouting and coaches: franchise/franchise.h.

// Screens.
void RosterEdit_SetChanged();
i32 ListView_GetView(i32 slot);
const char* StatTable_ShortenFirstName(const char* name);
void UserRecords_Load(int archive);

// Roster and lineups.
i32 Lineup_GetPositionOfPlayer(i32 side, const PlayerRecord* record);
i32 Rating_GetOverall(const PlayerRecord* record);

// Game.
int Bullpen_IsWarmingUp(i32 playerId, i32 side);

// Tables loaded with the league: their loaders, and the number of records
// of the profile tables (0 while a table is not loaded).
void StadiumDB_Load(int archive);
void PitchingAI_LoadProfiles(int archive);
void BattingAI_LoadProfiles(int archive);
void PlayBase_LoadTable(int archive);
u32 PitchingAI_GetProfileCount();
u32 BattingAI_GetProfileCount();
