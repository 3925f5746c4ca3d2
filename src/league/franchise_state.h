// The questions every part of the game asks about the running season or
// franchise, answered from the pregame game mode, the season record and
// the general-manager career record. No state of their own beyond one date.
#pragma once

#include "platform/types.h"

// Offsets in the season record and the size of a date.
inline constexpr u32 SEASON_LAST_REGULAR_DAY = 18;
inline constexpr u32 SEASON_THIRD_DATE = 24;
inline constexpr u32 SEASON_TODAY = 36;
inline constexpr u32 SEASON_SELECTED_GAME = 44;   // u32 offset of the ScheduleEntry in the record, 0 none
inline constexpr u32 SEASON_FIRST_GAME_SCORES = 538;  // two i8 scores
inline constexpr u32 SEASON_DATE_SIZE = 6;  // {i8 weekday, i8 month 0-11, i8 day 1-31, u8 seq, i16 hhmm}
inline constexpr u32 SCHEDULE_HOME_TEAM = 9;
inline constexpr u32 SCHEDULE_ENTRY_SIZE = 10;
inline constexpr u32 SEASON_RECORD_SIZE = 43884;
inline constexpr i32 FRANCHISE_FIRST_YEAR = 2004;

int Franchise_IsActive();             // game mode 5
u8* Franchise_GetSeasonRecord();      // null: no season or franchise running
u8* Franchise_GetCareerRecord();      // null: no career attached
i32 Franchise_GetUserTeam();
i32 Franchise_GetYear();              // career year in franchise mode, else 2004
int Franchise_IsFirstSeason();
// 1 without a season record or once today is not before the regular
// season's last day.
int Franchise_HasReachedDateMark();
int Franchise_IsSeasonInProgress();
const u8* Franchise_GetCurrentDate();
const u8* Franchise_GetThirdSeasonDate();
// The selected game's date with its time moved to the home team's zone;
// today when no game is selected; null without a season record.
const u8* Franchise_GetSelectedGameDate();
// month x 2^24 + day x 2^16 + time.
i32 Franchise_DateKey(const u8* date);
