// The season's games between the day loop and the standings: the computer
// playing one schedule entry, the selected game set up for the user, the
// booking of every finished game (date, rest, results, clinch marks, the
// end of the regular season), the periodic awards and the season's awards
// and records. Entries are the season record's 10-byte ScheduleEntry
// (season/season_record.h); dates are SeasonDates.
#pragma once

#include "platform/types.h"

struct PlayerRecord;

// ---- Computer games and the selected game ----
// Plays one entry without the user: the All-Star game draws its runs and
// books its winner only; any other game is simulated, committed and booked.
void DayLoop_PlayCpuGame(u8* entry);
// Plays the first unplayed game of the window (from..to, inclusive) unless
// it is the stop entry or, while the loop stops at user games, a game of a
// user team other than the side-0 team (then the stop reason is set).
void DayLoop_PlayNextInWindow(const u8* from, const u8* to, const u8* stop);
// Fills the front end's set-up for the entry: teams, ballpark, day or
// night, game-situation code, controllers and user profiles. -> 1 when a
// user team plays in it.
i32 Season_SetUpSelectedGame(u8* entry);
// The entry's start time (Eastern, hhmm) in the home team's time zone.
i32 Schedule_GetLocalStartTime(const u8* entry);
// The profile of the team's user slot; -1 for a computer team or without a
// season.
i32 Season_GetUserProfileOfTeam(i32 team);
// Unplayed entries of the window (from the start of from's day to `to`,
// inclusive); the count stops at the first entry past `last` (null: none).
i32 Schedule_CountUnplayedInWindow(const u8* from, const u8* to, const u8* last);

// ---- Booking a finished game ----
// Books the game just finished (the box score) for the entry, the calendar
// moved to `date`; played is 1 when the user played it.
void Season_ProcessGameResult(u8* entry, const u8* date, int played);
// Sets up the selected game and puts the day loop to rest.
void Season_StartSelectedGame();
// The answer of "The regular season is over." (a dialog box callback).
int Season_PrePostCallback(int event, int value, char* text);

// ---- The calendar, rest and periodic awards ----
void Season_AdvanceDate(const u8* date);
void Season_AfterGameSide(i32 side, const u8* date, int played);
// Days since the team's last game (at least 1); the date becomes its last.
i32 Season_TakeRestDays(const u8* date, u8* team);
void Awards_PlayerOfTheWeek();
void Awards_BatterOfTheMonth();
void Awards_PitcherOfTheMonth();
// Hitter and pitcher award scores from a player's season totals.
i32 Awards_HitterScore(const PlayerRecord* player);
i32 Awards_PitcherScore(const PlayerRecord* player);

// ---- Standings ----
// Team lists: team records, ended by null; at most 6 teams.
inline constexpr i32 TEAM_LIST_CAPACITY = 6;
void Standings_UpdateClinchMark(i32 team);
// Ends the regular season: records, finances, awards, history, rest, the
// eight seeds and the postseason.
void Season_EndRegularSeason();
void Standings_BreakTie(u8** list);
i32 Standings_HeadToHead(i32 teamA, i32 teamB);
i32 TeamList_Count(u8* const* list);

// ---- Season awards and records ----
void Season_AwardSeasonHonours();
void Season_RecordSeasonRateRecords();
// Empties the records book (holders "-", values 0; the two ERA records
// 9999).
void Records_ResetSeasonBook();
