// The calendar pages (the schedule's game of the day, a day's games with
// their start times in the park's time zone) and the playoff series page.
// Schedule entries, the series and the team texts come from a loaded
// season: a month, weekday, day, time or team outside its table prints as
// "?" (team texts as "FRE") and indexes nothing.
#include <cstdio>

#include "frontend/flash_symbol_ids.h"
#include "league/franchise_state.h"
#include "league/teamdb.h"
#include "season/day_state.h"
#include "season/info_local.h"
#include "season/info_pages.h"
#include "season/playoffs.h"
#include "season/playoffs_local.h"
#include "season/schedule.h"
#include "season/season.h"
#include "season/season_record.h"
#include "season/series.h"

namespace {

// The field lists here end with 0; this one holds the single column that shows the line built by
// DayLine.
constexpr u16 kRowTextColumns[] = {313, 0};
// The longest line DayLine can build is 89 characters (two names of 23, two clock texts of 15, a
// zone label and the words between), so 128 bytes hold it without cutting.
constexpr i32 kLineBytes = 128;

// A time is hour * 100 + minutes on a 24-hour clock, so 1930 is half past seven in the evening.
// Only the ends of the range are tested.
bool ValidTime(i32 time) { return time >= 0 && time <= 2359; }
// The cast keeps the sign: a stored 0xFFFF reads as -1, which ValidTime refuses.
i32 StartTime(const u8* entry) { return static_cast<i16>(ReadLE16(entry + DATE_TIME)); }

// A team outside 0-42, or one without a record, counts as 'E', so its times are neither shifted
// nor given a zone label.
char ZoneOf(i32 team) {
  const u8* t = team >= 0 && team < 43 ? TeamDB_GetTeam(team) : nullptr;
  return t ? static_cast<char>(t[TR_TIME_ZONE]) : 'E';
}

// One game of a day: unplayed with its times, played with the winner first.
void DayLine(char* line, i32 capacity, const u8* e) {
  char visitor[24], home[24], eastern[16], local[16];
  const i32 v = e[SCHEDULE_VISITOR_TEAM], h = e[SCHEDULE_HOME_TEAM];
  InfoText_TeamName(visitor, sizeof visitor, v);
  InfoText_TeamName(home, sizeof home, h);
  const size_t room = static_cast<size_t>(capacity);
  if (ScheduleEntry_IsPlayed(e)) {
    const i32 vr = e[SCHEDULE_VISITOR_RUNS], hr = e[SCHEDULE_HOME_RUNS];
    // Equal runs take the else branch, so a 5-5 entry prints the home team first.
    if (vr > hr)
      std::snprintf(line, room, "%s %d, %s %d", visitor, vr, home, hr);
    else
      std::snprintf(line, room, "%s %d, %s %d", home, hr, visitor, vr);
    return;
  }
  const i32 time = StartTime(e);
  const char zone = ZoneOf(h);
  // Both branches below print the local time, so it is made before the zone is tested.
  Info_FormatLocalTime(local, sizeof local, time, h);
  // For 'E' the local time equals the stored one, so a single time without a label is enough.
  if (zone == 'E') {
    std::snprintf(line, room, "%s%s at %s%s, %s", visitor, "", home, "", local);
    return;
  }
  Info_FormatClockTime(eastern, sizeof eastern, time);
  const char* label = zone == 'C' ? "CST" : zone == 'M' ? "MST" : "PST";
  // A game stored as 1905 with a home team in zone 'C' ends in "7:05 (6:05 CST)": the stored time
  // first, then the home park's.
  std::snprintf(line, room, "%s%s at %s%s, %s (%s %s)", visitor, "", home, "", eastern, local, label);
}

// Appends a line for each game that fits the slot's visible rows: a result, a fixture that is sure
// to be played, or "If necessary". Without a shown series or a playoffs record it adds nothing.
void SeriesText(char* out, i32 capacity, const ListSlot* slot) {
  const auto* series = reinterpret_cast<const PlayoffSeries*>(Playoffs_GetShownSeries());
  if (!series || !Playoffs_GetRecord()) return;
  const i32* w = series->word;
  i32 length = w[PLAYOFF_SERIES_WORD_LENGTH], played = w[PLAYOFF_SERIES_WORD_PLAYED];
  // The counts come from a loaded record. Clamping the length to the games a series has room for,
  // and played to that length, keeps every index into the runs inside the series' words.
  length = length < 0 ? 0 : length > PLAYOFF_SERIES_GAMES ? PLAYOFF_SERIES_GAMES : length;
  played = played < 0 ? 0 : played > length ? length : played;
  const i32 seed0 = w[PLAYOFF_SERIES_WORD_SEED], seed1 = w[PLAYOFF_SERIES_WORD_SEED + 1];
  // A seed outside the table becomes team -1, which the name writers can print, and never reaches
  // Playoffs_SeedTeam.
  const i32 team0 = seed0 >= 0 && seed0 < PLAYOFFS_MAX_SEEDS ? Playoffs_SeedTeam(seed0) : -1;
  const i32 team1 = seed1 >= 0 && seed1 < PLAYOFFS_MAX_SEEDS ? Playoffs_SeedTeam(seed1) : -1;
  // The runs lie as all games of side 0 followed by all games of side 1, hence the step of
  // PLAYOFF_SERIES_GAMES per side.
  auto runs = [&](i32 side, i32 game) { return w[PLAYOFF_SERIES_WORD_RUNS + side * PLAYOFF_SERIES_GAMES + game]; };
  i32 wins[2] = {0, 0};
  for (i32 g = 0; g < played; ++g) {
    // A game with equal runs counts as a win for neither side.
    if (runs(0, g) > runs(1, g)) ++wins[0];
    if (runs(1, g) > runs(0, g)) ++wins[1];
  }
  // A majority of the games wins the series: 7 gives 4, 5 gives 3.
  const i32 needed = (length + 1) / 2;
  // The fewest games the series can end with: those played plus the wins the leader still needs.
  // At 3-1 in a best of seven that is 4 + 4 - 3 = 5, so game 5 is certain and games 6 and 7 are
  // not.
  const i32 certain = played + needed - (wins[0] > wins[1] ? wins[0] : wins[1]);
  const i32 visible = slot->layout ? slot->layout->visibleRows : 0;
  char name0[24], name1[24], site[8];
  InfoText_TeamName(name0, sizeof name0, team0);
  InfoText_TeamName(name1, sizeof name1, team1);
  for (i32 i = 0; i < visible && i < length; ++i) {
    InfoText_TeamAbbrev(site, sizeof site, Playoffs_GetGameSide(series, i, 1) == seed0 ? team0 : team1);
    const i32 r0 = runs(0, i), r1 = runs(1, i);
    // Unequal runs are what marks a game as having a result here, whatever the played count says;
    // the winner is printed first.
    if (r0 != r1) {
      if (r0 > r1)
        InfoText_Append(out, capacity, "Game %d @ %s: %s %d, %s %d\n", i + 1, site, name0, r0, name1, r1);
      else
        InfoText_Append(out, capacity, "Game %d @ %s: %s %d, %s %d\n", i + 1, site, name1, r1, name0, r0);
    } else if (i >= certain) {
      // Once the series has a winner the remaining games will not be played, so the list ends
      // instead of calling them "If necessary".
      if (w[PLAYOFF_SERIES_WORD_WINNER] >= 0) return;
      InfoText_Append(out, capacity, "Game %d @ %s: If necessary\n", i + 1, site);
    } else {
      InfoText_Append(out, capacity, "Game %d @ %s\n", i + 1, site);
    }
  }
}

}  // namespace

// Writes a 12-hour time without am or pm, or "?" for a time out of range, and returns out so that
// the call can be used as a value.
char* Info_FormatClockTime(char* out, i32 capacity, i32 time) {
  if (!out || capacity <= 0) return out;
  if (!ValidTime(time)) {
    std::snprintf(out, static_cast<size_t>(capacity), "?");
    return out;
  }
  // The limit is 1201, not 1300, so that 1230 becomes 30 and then hour 0, which prints as "12:30"
  // like the half hour after midnight. 1200 itself stays as it is and prints "12:00".
  if (time >= 1201) time -= 1200;
  i32 hour = time / 100;
  const i32 minutes = time - hour * 100;
  if (hour == 0) hour = 12;
  std::snprintf(out, static_cast<size_t>(capacity), "%d:%02d", hour, minutes);
  return out;
}

char* Info_FormatLocalTime(char* out, i32 capacity, i32 time, i32 homeTeam) {
  // Invalid times must leave before the shift, which could carry them into the range: 2400 less
  // 100 would print as "11:00".
  if (!ValidTime(time)) return Info_FormatClockTime(out, capacity, time);
  const char zone = ZoneOf(homeTeam);
  // Whole hours are hundreds in this format, so the subtraction leaves the minutes alone.
  i32 local = time - (zone == 'P' ? 300 : zone == 'M' ? 200 : zone == 'C' ? 100 : 0);
  // A negative result wraps to the evening before: 130 in zone 'P' gives -170, then 2230, printed
  // "10:30".
  if (local < 0) local += 2400;
  return Info_FormatClockTime(out, capacity, local);
}

void Info_ScheduleText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  if (symbol == SYM_Month_Field) {
    InfoText_Append(out, capacity, "%s", InfoText_MonthName(static_cast<i8>(slot->date[DATE_MONTH])));
    return;
  }
  if (symbol != SYM_Matchup_Field) return;
  // The game is looked up by the shared gSeasonDay, its calendar date and first side's team; the
  // slot's own date only supplies the month name.
  const u8* e = Schedule_FindNextGameOnDate(gSeasonDay.calendarDate, nullptr, gSeasonDay.sideTeam[0]);
  if (!e) {
    InfoText_Append(out, capacity, " ");
    return;
  }
  char visitor[24], home[24], local[16];
  InfoText_TeamName(visitor, sizeof visitor, e[SCHEDULE_VISITOR_TEAM]);
  InfoText_TeamName(home, sizeof home, e[SCHEDULE_HOME_TEAM]);
  if (ScheduleEntry_IsPlayed(e)) {
    // Here the visitor comes first whoever won, unlike the lines of DayLine.
    InfoText_Append(out, capacity, "%s %d, %s %d", visitor, e[SCHEDULE_VISITOR_RUNS], home, e[SCHEDULE_HOME_RUNS]);
  } else {
    Info_FormatLocalTime(local, sizeof local, StartTime(e), e[SCHEDULE_HOME_TEAM]);
    InfoText_Append(out, capacity, "%s at %s,\n%s", visitor, home, local);
  }
}

void Info_DayGamesText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0) return;
  if (symbol == SYM_StatName_Field) {
    const i32 day = static_cast<i8>(slot->date[DATE_DAY]);
    // A day outside 1-31 prints as "?" while the month and the year still appear.
    if (day >= 1 && day <= 31)
      InfoText_Append(out, capacity, "%s %d, %d", InfoText_MonthName(static_cast<i8>(slot->date[DATE_MONTH])), day,
                      Franchise_GetYear());
    else
      InfoText_Append(out, capacity, "%s ?, %d", InfoText_MonthName(static_cast<i8>(slot->date[DATE_MONTH])),
                      Franchise_GetYear());
    return;
  }
  if (symbol == SYM_TeamName_Field) {
    InfoText_Append(out, capacity, "%s", InfoText_WeekdayName(static_cast<i8>(slot->date[DATE_WEEKDAY])));
    return;
  }
  if (symbol != SYM_StatsDisp_Field) return;
  // The row-text column shows the line of the row being laid out.
  static char line[kLineBytes];
  static const char* const kLines[1] = {line};
  static const i32 kSizes[1] = {0};
  ListView_SetSaveTextTable(kLines, kSizes, 1);
  // Cleared so that the test after the loop can tell whether any row wrote something.
  if (capacity > 0) out[0] = 0;
  ListView_CountRows(n);
  const i32 visible = slot->layout ? slot->layout->visibleRows : 0;
  for (i32 r = 0; r < visible; ++r) {
    const u8* e = ListView_GetItem(n, r);
    if (!e) continue;
    DayLine(line, sizeof line, e);
    // The text table has one entry, so the current row is 0 for every game, while
    // ListView_LayoutRow still gets the real row r.
    ListView_SetCurrentRow(0);
    ListView_LayoutRow(out, capacity, r, kRowTextColumns, slot, e, Info_ColourUserGame);
  }
  // The message needs both signs of an empty day, no first item and no text written.
  if (!ListView_GetItem(n, 0) && capacity > 0 && !out[0]) InfoText_Append(out, capacity, "No Games Scheduled Today.");
}

void Info_SeriesScheduleText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (InfoText_SlotNumber(slot) < 0 || symbol != SYM_StatsDisp_Field) return;
  SeriesText(out, capacity, slot);
}
