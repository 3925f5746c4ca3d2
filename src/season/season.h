// The season: the current season record's life cycle (the size query at
// start-up, attaching a loaded record after checking it, detaching), the
// small questions the rest of the game asks of it, and the franchise news
// ring with its filter. The record's layout is season/season_record.h.
#pragma once

#include "platform/types.h"

struct NewsEntry;
struct PlayerRecord;

// ---- Life cycle ----
// Clears the season reference and the fictional-league flag, takes the
// persistent image's "News Save Buffer" as the news ring and answers the
// record's size (43884). The title calls it once at start-up.
u32 Season_InitRecordSlot();
// Clears the current playoffs reference; answers a PlayoffsRecord's size
// (12112).
u32 Playoffs_InitRecordSlot();
// The current season record, null when none is loaded.
u8* Season_GetRecord();
// The current playoff record, null when none is attached.
u8* Playoffs_GetRecord();
void Playoffs_Detach();
void Season_Detach();
// Null when the record (and the news ring's header) may be attached, else
// the reason it is refused, naming the field. The saves check a loaded
// image with it before accepting it.
const char* Season_CheckLoadedRecord(const u8* record);
// Installs a loaded season record: checked first (a refused record
// attaches nothing, its reason goes to the host's diagnostics and the menu
// goes to the main menu); then the day state is set afresh, the user team
// shown is picked, deleted profiles are dropped from the user slots, the
// postseason is attached when today is at or past the last regular-season
// day at 2359, and the record's menu to resume is entered (0: none).
void Season_AttachLoaded(u8* record);

// ---- Queries (no season: the values given) ----
// 1 when the team has neither won nor lost.
int Season_HasTeamNotPlayed(i32 team);
// The user slot 0..N-1 that runs the team; -1 for a computer team or
// without a season.
i32 Season_GetUserSlotOfTeam(i32 team);
// The season menus' side teams (side 0 is the user team shown; -1 none).
i32 Season_GetSideTeam(i32 side);
void Season_SetSideTeam(i32 side, i32 team);
// Step 0: the side-0 team when set; otherwise moves the side-0 team by the
// step (wrapping over 0-29) to the next user-run team and answers it; -1
// without a season or when no slot names a team within 30 steps.
i32 Season_CycleUserTeam(i32 step);
// Games per team (0 without a season).
i32 Season_GetGamesPerTeam();
// Games played / games per team; 0.0 outside 0-29 or without a season.
f32 Season_GetTeamSeasonFraction(i32 team);
// Options "Trade Deadline" (and today past July 31 at 2359), "Hitter
// Fatigue", "Depth Chart Subs", "Lineup Management", "All Fictional
// Players" (byte 13): 0 without a season.
int Season_IsPastTradeDeadline();
int Season_IsHitterFatigueOn();
int Season_IsDepthChartSubsOn();
int Season_IsLineupManagementOn();
i32 Season_GetSettingsByte13();
// The "Fantasy Draft" choice copied when the season was created.
i32 Season_GetFantasyDraftMode();
i32 Season_GetNewSeasonFlag();
// 1 when the team's wins + losses is 0 (and for a team outside 0-29).
int Season_TeamHasNoGames(i32 team);
void Season_SetNewSeasonFlag(i32 value);
void Season_SetFictionalLeagueFlag(i32 value);
// 1 when a season is loaded and the National League champion has home
// field in the final series.
int Season_NLHasHomeField();
// Sets the home-field league flag (1 National League) and keeps it in the
// record's home-field mark, so a saved season keeps it.
void Season_SetHomeFieldLeague(u8* record, i32 nationalLeague);
// Asks the day loop to stop for an injury of a user team's player.
void Season_RequestInjuryStop(i32 team);
// The attitude value (-99..99) plus, in franchise mode with coaching on
// before the season's end, his manager's bonus; 0 off the major-league
// roster or without a team.
i32 Player_GetEffectiveAttitude(const PlayerRecord* player);
// Active major leaguers of the 30 clubs / 30.
i32 Season_AverageActivePlayersPerTeam();
// Stores every club's Hitting and Pitching team ratings in its team record.
void Season_RefreshTeamHitPitchRatings();
// Plain words the franchise menus keep for their lists and career card.
i32 Season_GetMenuListWord();
void Season_SetMenuListWord(i32 value);
void Season_SetCareerCardFlag(i32 value);
i32 Season_GetCareerCardFlag();

// ---- The news ring (2048 entries behind a 12-byte header) ----
// Write and oldest indexes 0; every entry kind 0xFFFE with no player.
void News_ResetRing();
// The news filter 0-10 (the header's byte 0).
i32 Season_GetNewsFilter();
void Season_SetNewsFilter(i32 value);
// The n-th (from 0) newest entry that passes the team test (team, or 43
// for every team; with the league-wide flag the league's headline kinds
// pass too) and the news filter; null when none.
const NewsEntry* Season_FindNewsEntry(i32 n, i32 team, i32 leagueWide);
// 1 when the entry passes the team test and the current filter.
i32 News_MatchesFilter(const NewsEntry* entry, i32 team, i32 leagueWide);
// The ring (null before Season_InitRecordSlot).
u8* Season_GetNewsBuffer();
// Installs a loaded playoff record (the memory card's load in playoff mode).
void Playoffs_AttachLoaded(u8* record);
