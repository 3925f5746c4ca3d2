// The schedule builder: the six schedules of "STATS\SCHEDULE.dir" (s10.sch
// ... s162.sch) from data/league/schedules.txt and the club table, and the
// checker every built schedule passes before it is written (the loader's
// tests and the fuzz seeds use both). Deterministic: the same sources give
// the same bytes. docs/formats/schedule.md describes the file, the source
// and the checker's rules.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// A schedule file: {u32 games per team, u32 count, u32 2004, u32 0}, then
// count 10-byte entries {SeasonDate (weekday, month 0-11, day, year byte,
// i16 hhmm Eastern), i8 visiting runs, i8 home runs, u8 visitor, u8 home}.
inline constexpr u32 SCHEDULE_FILE_HEADER_SIZE = 16;
inline constexpr u32 SCHEDULE_FILE_ENTRY_SIZE = 10;
inline constexpr i32 SCHEDULE_FILE_MAX_GAMES = 2431;
inline constexpr i32 SCHEDULE_LENGTHS[6] = {10, 20, 40, 80, 120, 162};

// A club as the schedules see it (clubs.txt): league and division letters
// and the time zone of its park.
struct ScheduleClub {
  char league, division, zone;
};

enum class ScheduleRoundKind { DIVISION, LEAGUE, INTER };
struct ScheduleRounds {
  ScheduleRoundKind kind;
  i32 count, games;
};
enum class ScheduleMeet { NONE, DIVISION, LEAGUE };
struct ScheduleSection {
  i32 games = 0;
  i32 openingMonth = 0, openingDay = 0;  // month 0-11
  i32 lastMonth = 0, lastDay = 0;
  i32 allStarMonth = 0, allStarDay = 0, allStarTime = 0;
  ScheduleMeet meet = ScheduleMeet::NONE;
  std::vector<ScheduleRounds> rounds;
};
struct ScheduleSource {
  u64 seed = 0;
  i32 year = 0;
  std::vector<i32> times[7];  // local first pitches by weekday, Sunday first
  u32 offDays = 0;            // bit n: weekday n takes off days first
  std::vector<ScheduleSection> sections;
};

bool ScheduleGen_ReadSource(const std::string& text, ScheduleSource* out, std::string* error);
// The 30 clubs of clubs.txt ("index|league|division|name|abbr|short|zone|park").
bool ScheduleGen_ReadClubs(const std::string& text, std::vector<ScheduleClub>* out, std::string* error);
// The weekday (0 Sunday) of a date of the year 2000 + year byte.
i32 ScheduleGen_Weekday(i32 year, i32 month, i32 day);
// Builds the schedule of a section and checks it; false with the reason
// when the section cannot be built or the result fails the checker.
bool ScheduleGen_Build(const ScheduleSource& source, const ScheduleSection& section,
                       const std::vector<ScheduleClub>& clubs, std::vector<u8>* file, std::string* error);
// The checker: false with the first rule the file breaks.
bool ScheduleGen_Check(const std::vector<u8>& file, const ScheduleSource& source, const ScheduleSection& section,
                       const std::vector<ScheduleClub>& clubs, std::string* error);
// The six files "s10.sch" ... "s162.sch", in the order of SCHEDULE_LENGTHS.
struct ScheduleFile {
  std::string name;
  std::vector<u8> bytes;
};
bool ScheduleGen_BuildAll(const std::string& sourceText, const std::string& clubsText, std::vector<ScheduleFile>* out,
                          std::string* error);
