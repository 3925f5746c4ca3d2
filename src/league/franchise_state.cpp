/*
 * Answers questions about the running franchise and season from three sources: the pregame
 * settings, the career record and the season record. Franchise_IsActive decides whether the career
 * record is consulted, and outside franchise mode the team and year fall back to defaults. Dates
 * are compared through a single integer key. Pointers returned for dates lead into the live season
 * record, except for a selected game's date, which sits in a shared buffer.
 */
#include "league/franchise_state.h"

#include <cstring>

#include "league/neighbours.h"
#include "league/teamdb.h"
#include "season/season_record.h"

int Franchise_IsActive() {
  const u8* pregame = Pregame_GetSettings();
  return pregame && pregame[PREGAME_OFFSET_GAME_MODE] == GAME_MODE_FRANCHISE;
}

u8* Franchise_GetSeasonRecord() { return Season_GetRecord(); }
u8* Franchise_GetCareerRecord() { return GMCareer_GetRecord(); }

// Outside franchise mode, or with no career record attached, the team of side 0 stands in for the
// user's.
i32 Franchise_GetUserTeam() {
  const u8* career = GMCareer_GetRecord();
  if (Franchise_IsActive() && career) return static_cast<i32>(ReadLE32(career + GMC_USER_TEAM));
  return Season_GetSideTeam(0);
}

// In franchise mode the career record must be attached; a mode byte of 5
// without one answers the first year rather than reading nothing.
i32 Franchise_GetYear() {
  const u8* career = GMCareer_GetRecord();
  if (Franchise_IsActive() && career) return static_cast<i16>(ReadLE16(career + GMC_YEAR));
  return FRANCHISE_FIRST_YEAR;
}

int Franchise_IsFirstSeason() {
  // Any other mode counts as a first season.
  if (!Franchise_IsActive()) return 1;
  return Franchise_GetYear() == FRANCHISE_FIRST_YEAR;
}

// Byte 1 weighs most, then byte 2, then the 16-bit time at offset 4; bytes 0 and 3 are ignored.
// Values 4, 10 and 1905 give 67108864 + 655360 + 1905 = 67766129.
i32 Franchise_DateKey(const u8* date) {
  return (static_cast<i32>(static_cast<i8>(date[1])) << 24) + (static_cast<i32>(static_cast<i8>(date[2])) << 16) +
         static_cast<i16>(ReadLE16(date + 4));
}

int Franchise_HasReachedDateMark() {
  const u8* season = Season_GetRecord();
  // No season counts as reached, so Franchise_IsSeasonInProgress answers 0.
  if (!season) return 1;
  return Franchise_DateKey(season + SEASON_TODAY) >= Franchise_DateKey(season + SEASON_LAST_REGULAR_DAY);
}

int Franchise_IsSeasonInProgress() {
  const u8* season = Season_GetRecord();
  if (!season || Franchise_HasReachedDateMark()) return 0;
  // In the first year, being before the last regular day is not enough: one of the first game's
  // two score bytes must be nonzero.
  if (Franchise_GetYear() == FRANCHISE_FIRST_YEAR)
    return season[SEASON_FIRST_GAME_SCORES] != 0 || season[SEASON_FIRST_GAME_SCORES + 1] != 0;
  return 1;
}

const u8* Franchise_GetCurrentDate() {
  const u8* season = Season_GetRecord();
  return season ? season + SEASON_TODAY : nullptr;
}

const u8* Franchise_GetThirdSeasonDate() {
  const u8* season = Season_GetRecord();
  return season ? season + SEASON_THIRD_DATE : nullptr;
}

const u8* Franchise_GetSelectedGameDate() {
  // The selected game's date, refilled by every call.
  static u8 sDate[SEASON_DATE_SIZE];
  const u8* season = Season_GetRecord();
  if (!season) return nullptr;
  // A reference that names no entry in use is taken as none.
  const u8* game = Season_GetReferencedEntry(season, ReadLE32(season + SEASON_SELECTED_GAME));
  if (!game) return season + SEASON_TODAY;
  // Working on a copy keeps the zone shift below out of the schedule itself.
  std::memcpy(sDate, game, SEASON_DATE_SIZE);
  i32 time = static_cast<i16>(ReadLE16(game + 4));
  const u8* home = TeamDB_GetTeam(game[SCHEDULE_HOME_TEAM]);
  // An unknown home team is treated as 'E' and gets no shift; for 'P', 1905 becomes 1605.
  const char zone = home ? static_cast<char>(home[TR_TIME_ZONE]) : 'E';
  if (zone == 'P') time -= 300;
  else if (zone == 'M') time -= 200;
  else if (zone == 'C') time -= 100;
  WriteLE16(sDate + 4, static_cast<u16>(time));
  return sDate;
}
