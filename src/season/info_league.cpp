// The league pages: team statistics, the division and wild-card
// standings, the league leaders, the All-Star vote, the power ranking and
// the franchise simulation page (news, last games, the division).
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "screens/news_text.h"
#include "season/calendar.h"
#include "season/info_local.h"
#include "season/info_pages.h"
#include "season/schedule.h"
#include "season/season.h"
#include "season/season_record.h"

namespace {

// Builds the text of the league pages from the list slots. Each Info_ provider finds the number of
// its slot, then uses the symbol to decide between a heading and the body. List bodies refresh the
// row count before fetching items and lay them out one by one through a colour callback.
// LayoutStandings serves both the standings and the simulation page and changes the slot's team
// and cursor as it goes, so its callers depend on that order. The InfoText_ helpers in the middle
// are the shared naming and appending tools, also used by the history pages.
constexpr i32 kDivisionCode = 383;
constexpr i32 kWildCardRows = 6;
constexpr i32 kNewsItems = 8;
constexpr i32 kNewsWidth = 285;  // pixels of a news line
constexpr i32 kRecentGames = 7;
// Column lists are read up to a zero id, so the closing 0 has to stay last.
constexpr u16 kStandingsColumns[] = {12, 290, 291, 292, 305, 304, 303, 298, 302, 0};
constexpr u16 kAllStarColumns[] = {308, 8, 3, 37, 0};

const char* LeagueName(i32 league) {
  // The trailing blank lets a division name be appended directly, giving "American League East".
  static constexpr const char* kNames[3] = {"National League ", "American League ", "Major Leagues "};
  return league >= 0 && league < 3 ? kNames[league] : "";
}
const char* DivisionName(i32 page) {
  // Pages 0-2 are real divisions. Page 3 is the wild card, which LayoutStandings handles on a
  // separate path.
  static constexpr const char* kNames[4] = {"West", "Central", "East", "Wildcard"};
  return page >= 0 && page < 4 ? kNames[page] : "";
}
const char* PositionGroup(i32 page) {
  static constexpr const char* kGroups[8] = {"  ",          "Pitchers",    "Catchers",   "1st Basemen",
                                             "2nd Basemen", "3rd Basemen", "Shortstops", "Outfielders"};
  return page >= 0 && page < 8 ? kGroups[page] : "";
}

void Put(char* out, i32 capacity, const char* text) {
  PosText t = PosText_Begin(out, capacity);
  PosText_PutText(&t, text, 1);
}

// The index is a signed byte, so the cast keeps a negative one negative when it is compared or
// stored in a slot.
i32 TeamIndex(const u8* team) { return static_cast<i8>(team[TR_INDEX]); }
i32 Wins(const u8* team) { return static_cast<i16>(ReadLE16(team + TR_WINS)); }
i32 Losses(const u8* team) { return static_cast<i16>(ReadLE16(team + TR_LOSSES)); }

// ---- Standings ----

// One division's teams from the first row while the list has an item, or
// the league's wild-card contenders (the division leaders left out, six at
// most). `highlight` >= 0: the row of that team gets the slot's cursor
// (the simulation page). -> the rows listed; the slot's team becomes the
// first listed team.
i32 LayoutStandings(char* out, i32 capacity, ListSlot* slot, const u16* columns, ListColourFn colour, i32 highlight,
                    bool sortDivision) {
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0) return 0;
  const i32 league = slot->leagueFilter;
  const i32 page = slot->page;
  // Four pages per league are packed into one number: league 1, page 2 gives 6. Page 3 is never
  // put into the query.
  const i32 selection = league * 4 + page;
  i32 rows = 0;
  auto row = [&](const u8* team) {
    // The cursor is rewritten before every row, so the colour callback sees either the row's own
    // number or -1. If the highlighted team is third, cursorRow is 2 for that row and -1 for the
    // others; afterwards it holds the last row's result.
    if (highlight >= 0) slot->cursorRow = static_cast<i16>(TeamIndex(team) == highlight ? rows : -1);
    if (rows == 0) slot->team = static_cast<i8>(TeamIndex(team));
    ListView_SetCurrentRow(rows);
    ListView_LayoutRow(out, capacity, rows, columns, slot, team, colour);
    ++rows;
  };
  if (page != 3) {
    if (sortDivision) TeamDB_SortByField(TF_STANDINGS_KEY);
    // The division must be in the query before the rows are counted, or the count and the items
    // would still belong to the division shown before.
    if (StatQuery* q = ListView_GetQuery(n)) StatsDB_SetQueryValue(q, kDivisionCode, selection);
    ListView_CountRows(n);
    for (i32 r = 0; r < ListView_GetRowCount(n); ++r) {
      const u8* team = ListView_GetRowItem(n, r - slot->firstRow, nullptr);
      if (!team) break;
      row(team);
    }
    return rows;
  }
  // Wild card: the division leaders first, by the strictly best percentage
  // in the team order.
  const StatQuery leagueQuery[] = {{QUERY_LEAGUE, league}, {QUERY_END, 0}};
  const u8* leaders[3] = {nullptr, nullptr, nullptr};
  static constexpr char kDivisions[3] = {'W', 'C', 'E'};
  for (i32 d = 0; d < 3; ++d) {
    // Starting below zero lets a team with a percentage of 0 still lead its division. Since the
    // test is strict, the earlier team keeps the lead on equal percentages.
    f32 best = -1.0f;
    for (u32* s = TeamDB_NextMatch(nullptr, leagueQuery, 0); s; s = TeamDB_NextMatch(s, leagueQuery, 0)) {
      const u8* team = TeamDB_SlotTeam(s);
      if (team[TR_DIVISION] != kDivisions[d]) continue;
      const f32 pct = TeamDB_GetWinPct(team);
      if (pct > best) {
        best = pct;
        // The leaders are kept as team pointers, not slot pointers, because the sort below comes
        // before they are used. Comparing them afterwards relies on the teams staying at the same
        // addresses.
        leaders[d] = team;
      }
    }
  }
  // Sorting waits until the leaders are chosen, so ties among them are settled by the team order
  // found on entry, not by the standings key.
  TeamDB_SortByField(TF_STANDINGS_KEY);
  for (u32* s = TeamDB_NextMatch(nullptr, leagueQuery, 0); s && rows < kWildCardRows;
       s = TeamDB_NextMatch(s, leagueQuery, 0)) {
    const u8* team = TeamDB_SlotTeam(s);
    // A division without a team leaves its leader null, which matches no team here. Skipped teams
    // don't count towards the six rows.
    if (team == leaders[0] || team == leaders[1] || team == leaders[2]) continue;
    row(team);
  }
  return rows;
}

// ---- The simulation page ----

const void* NewsSubject(const NewsEntry* e) {
  // The id alone doesn't say whom it means. The kind decides whether it is looked up among the
  // coaches or the players, and a negative id means the item has no subject.
  const i32 id = static_cast<i32>(ReadLE32(e->id));
  if (id < 0) return nullptr;
  const i32 kind = ReadLE16(e->kind);
  if (kind == NEWS_MANAGER_FIRED || kind == NEWS_MANAGER_HIRED || kind == NEWS_COACH_RETIRES)
    return Staff_FindCoachById(id);
  return StatsDB_FindPlayerById(id);
}

void NewsText(char* out, i32 capacity, i32 team) {
  for (i32 n = 0; n < kNewsItems; ++n) {
    const NewsEntry* e = Season_FindNewsEntry(n, team, 1);
    if (!e) break;
    char item[512];
    item[0] = 0;
    StatTable_FormatNewsItem(item, sizeof item, e, NewsSubject(e));
    PosText t = PosText_Begin(out, capacity);
    // Items alternate between two colours, 4 for the first, third and so on and 3 for those
    // between, so neighbouring items stay apart once they are wrapped.
    PosText_PutCode(&t, 3, n % 2 == 0 ? 4 : 3);
    StatTable_WrapText(out, capacity, item, kNewsWidth);
  }
  // The box holds eight lines.
  i32 feeds = 0;
  // Eight items can wrap to more than eight lines, so the finished text is scanned and cut right
  // after its eighth line feed.
  for (i32 i = 0; out[i]; ++i) {
    if (out[i] == 1 || out[i] == 3) {  // a code's value byte may be a line feed's
      // A code with nothing after it ends the scan. Stepping over its value byte would otherwise
      // carry the index past the terminator.
      if (!out[i + 1]) break;
      ++i;
      continue;
    }
    if (out[i] == '\n' && ++feeds == kNewsItems) {
      out[i + 1] = 0;
      break;
    }
  }
}

void NewsDateText(char* out, i32 capacity, i32 team) {
  const NewsEntry* e = Season_FindNewsEntry(0, team, 0);
  if (!e) return;
  // Month and day come from the team's news entry, the year from the franchise.
  InfoText_Append(out, capacity, "%s %d, %d", InfoText_MonthAbbrev(e->month), e->day, Franchise_GetYear());
}

void GameInfoText(char* out, i32 capacity, const ListSlot* slot, i32 team) {
  // Sliding window with the latest match at index 0. The order shown depends on the schedule
  // search returning games from oldest to newest.
  const u8* recent[kRecentGames] = {};
  i32 count = 0;
  u8 from[SEASON_DATE_SIZE];
  // The window opens in the same year as the slot's date and closes at that date, so games of
  // other years stay out.
  Calendar_SetDate(from, 0, 2, 1, slot->date[DATE_YEAR], 0);
  for (const u8* e = Schedule_FindGameInWindow(from, slot->date, nullptr, 1, 0); e;
       e = Schedule_FindGameInWindow(from, slot->date, e, 1, 0)) {
    if (!ScheduleEntry_IsPlayed(e)) continue;
    if (e[SCHEDULE_VISITOR_TEAM] != team && e[SCHEDULE_HOME_TEAM] != team) continue;
    // Newest first; the oldest drops out of the window.
    for (i32 k = (count < kRecentGames ? count : kRecentGames - 1); k > 0; --k) recent[k] = recent[k - 1];
    recent[0] = e;
    if (count < kRecentGames) ++count;
  }
  for (i32 k = 0; k < count; ++k) {
    const u8* e = recent[k];
    const bool away = e[SCHEDULE_VISITOR_TEAM] == team;
    // The score is turned to the team's own view: a visitor who wins 5 to 3 and a home side that
    // wins by the same score both read "5-3 W".
    const i32 own = away ? e[SCHEDULE_VISITOR_RUNS] : e[SCHEDULE_HOME_RUNS];
    const i32 other = away ? e[SCHEDULE_HOME_RUNS] : e[SCHEDULE_VISITOR_RUNS];
    const bool won = own > other;
    char abbrev[8];
    InfoText_TeamAbbrev(abbrev, sizeof abbrev, away ? e[SCHEDULE_HOME_TEAM] : e[SCHEDULE_VISITOR_TEAM]);
    PosText t = PosText_Begin(out, capacity);
    // A win is written in colour 8, other results in the plain colour 4. The code goes in before
    // the text it colours.
    PosText_PutCode(&t, 3, won ? 8 : 4);
    InfoText_Append(out, capacity, "%s %d: %c%s %d-%d %c\n", InfoText_MonthAbbrev(static_cast<i8>(e[DATE_MONTH])),
                    static_cast<i8>(e[DATE_DAY]), away ? '@' : ' ', abbrev, own, other, won ? 'W' : 'L');
  }
}

}  // namespace

// ---- Shared texts ----

const char* InfoText_TeamName(char* buffer, i32 capacity, i32 team) {
  // Numbers outside 0-42 are not looked up. They share the "FRE" text with teams the database
  // doesn't return.
  const u8* t = team >= 0 && team < 43 ? TeamDB_GetTeam(team) : nullptr;
  if (!t) {
    std::snprintf(buffer, static_cast<size_t>(capacity), "FRE");
    return buffer;
  }
  // The length is the distance to the next field of the team record, so a name that fills its
  // field can't run on. The result is the caller's own buffer, so two names used together need two
  // buffers.
  PosText_CleanName(buffer, capacity, reinterpret_cast<const char*>(t + TR_NAME), TR_NEXT_ROTATION - TR_NAME);
  return buffer;
}

const char* InfoText_TeamAbbrev(char* buffer, i32 capacity, i32 team) {
  const u8* t = team >= 0 && team < 43 ? TeamDB_GetTeam(team) : nullptr;
  if (!t) {
    std::snprintf(buffer, static_cast<size_t>(capacity), "FRE");
    return buffer;
  }
  // Four bytes are the most that is read, so a caller's buffer of 8 is ample.
  PosText_CleanName(buffer, capacity, reinterpret_cast<const char*>(t + TR_ABBREVIATION), 4);
  return buffer;
}

const char* InfoText_MonthAbbrev(i32 month) {
  // Months count from 0, so 3 is "Apr.". "May " carries a blank to be as long as the others.
  static constexpr const char* kMonths[12] = {"Jan.", "Feb.", "Mar.", "Apr.", "May ", "Jun.",
                                              "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
  return month >= 0 && month < 12 ? kMonths[month] : "?";
}

const char* InfoText_MonthName(i32 month) {
  const char* name = ListView_GetMonthName(month);
  return name ? name : "?";
}

const char* InfoText_WeekdayName(i32 weekday) {
  static constexpr const char* kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  return weekday >= 0 && weekday < 7 ? kDays[weekday] : "?";
}

void InfoText_Append(char* out, i32 capacity, const char* format, ...) {
  char line[512];
  // The text is formatted into a local line first and cut at 511 characters. It is then added
  // after what the buffer already holds, and copying stops as soon as a character is refused for
  // lack of room.
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  PosText t = PosText_Begin(out, capacity);
  for (const char* c = line; *c; ++c)
    if (!PosText_PutChar(&t, *c)) break;
}

i32 InfoText_SlotNumber(const ListSlot* slot) {
  // Slots are matched by address, so a copy of a slot gives -1. The providers take that as a sign
  // to write nothing.
  for (i32 i = 0; i < LIST_SLOTS; ++i)
    if (ListView_GetSlot(i) == slot) return i;
  return -1;
}

// ---- Providers ----

void Info_TeamStatsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0) return;
  if (symbol == SYM_TeamName_Field) {
    Put(out, capacity, LeagueName(slot->leagueFilter));
    return;
  }
  if (symbol != SYM_StatsDisp_Field) return;
  // Without a layout there is no window height, so the body stays empty.
  const i32 visible = slot->layout ? slot->layout->visibleRows : 0;
  ListView_CountRows(n);
  for (i32 r = 0; r < visible; ++r) {
    const u8* item = ListView_GetItem(n, r);
    if (!item) continue;
    // The current row is the absolute position in the list, while LayoutRow gets the position
    // within the window. With firstRow 10, the first line is row 10 for one and 0 for the other.
    ListView_SetCurrentRow(slot->firstRow + r);
    ListView_LayoutRow(out, capacity, r, slot->columns, slot, item, Info_ColourCursor);
  }
}

void Info_StandingsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (InfoText_SlotNumber(slot) < 0) return;
  if (symbol == SYM_StatName_Field) {
    Put(out, capacity, DivisionName(slot->page));
  } else if (symbol == SYM_TeamName_Field) {
    Put(out, capacity, LeagueName(slot->leagueFilter));
    Put(out, capacity, DivisionName(slot->page));
  } else if (symbol == SYM_StatsDisp_Field) {
    const i32 rows = LayoutStandings(out, capacity, slot, kStandingsColumns, Info_ColourCursor, -1, false);
    // A shorter division may leave the cursor below its last team: at row 5 with five teams listed
    // it moves to 4. This happens after the layout because the row count isn't known earlier.
    if (slot->page != 3 && rows > 0 && slot->cursorRow >= rows) slot->cursorRow = static_cast<i16>(rows - 1);
  }
}

void Info_LeagueLeadersText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0) return;
  if (symbol == SYM_TeamName_Field) {
    Put(out, capacity, LeagueName(slot->leagueFilter));
    return;
  }
  if (symbol != SYM_StatsDisp_Field) return;
  const i32 visible = slot->layout ? slot->layout->visibleRows : 0;
  ListView_CountRows(n);
  for (i32 r = 0; r < visible; ++r) {
    const u8* item = ListView_GetItem(n, r);
    // Ends at the first missing item, whereas the team and All-Star lists pass over a gap and go
    // on.
    if (!item) break;
    ListView_SetCurrentRow(slot->firstRow + r);
    ListView_LayoutRow(out, capacity, r, slot->columns, slot, item, Info_ColourUserTeamPlayer);
  }
}

void Info_AllStarVoteText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0) return;
  if (symbol == SYM_StatName_Field) {
    Put(out, capacity, PositionGroup(slot->page));
    return;
  }
  if (symbol == SYM_TeamName_Field) {
    Put(out, capacity, LeagueName(slot->leagueFilter));
    return;
  }
  if (symbol != SYM_StatsDisp_Field) return;
  const i32 visible = slot->layout ? slot->layout->visibleRows : 0;
  ListView_CountRows(n);
  for (i32 r = 0; r < visible; ++r) {
    const u8* item = ListView_GetItem(n, r);
    if (!item) continue;
    ListView_SetCurrentRow(slot->firstRow + r);
    // The vote has its own fixed columns and ignores the slot's column list.
    ListView_LayoutRow(out, capacity, r, kAllStarColumns, slot, item, ListView_StandardColour);
  }
}

void Info_PowerRankingText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0) return;
  const ListLayout* layout = slot->layout ? slot->layout : &gDefaultListLayout;
  if (symbol == SYM_StatsTitle_Field) {
    StatTable_LayoutTabbedText(out, capacity, "Rank\tTeam\tRecord", layout);
    return;
  }
  if (symbol != SYM_StatsDisp_Field) return;
  ListView_CountRows(n);
  for (i32 r = 0; r < layout->visibleRows; ++r) {
    const u8* team = ListView_GetItem(n, r);
    if (!team) continue;
    char name[24], line[96];
    // The rank follows the scroll position and counts from 1: with firstRow 10 the top line is 11.
    std::snprintf(line, sizeof line, "%d\t%s\t%d-%d", slot->firstRow + r + 1,
                  InfoText_TeamName(name, sizeof name, TeamIndex(team)), Wins(team), Losses(team));
    StatTable_AppendNewline(out, capacity);
    // The layout call is given the end of the text and the room that remains. Both lengths are
    // measured after the line feed is added, so the row starts behind it.
    StatTable_LayoutTabbedText(out + std::strlen(out), capacity - static_cast<i32>(std::strlen(out)), line, layout);
  }
}

void Info_SimulationDayText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (InfoText_SlotNumber(slot) < 0) return;
  // Clears what an earlier pass left in the slot, so no cursor shows unless LayoutStandings sets
  // one for the team's row.
  slot->columnCursor = -1;
  slot->cursorRow = -1;
  // Taken before any layout, because LayoutStandings puts the first listed team into the slot.
  const i32 team = slot->team;
  if (symbol == SYM_News_Field) {
    NewsText(out, capacity, team);
  } else if (symbol == SYM_NewsDate_Field) {
    NewsDateText(out, capacity, team);
  } else if (symbol == SYM_GameInfo_Field) {
    GameInfoText(out, capacity, slot, team);
  } else if (symbol == SYM_StatsDisp_Field || symbol == SYM_StatsDisp2_Field) {
    // The page's columns (the standings' first seven, then AVG and ERA);
    // the simulation screen's second list writes its body field.
    const u16* columns = slot->columns ? slot->columns : kStandingsColumns;
    LayoutStandings(out, capacity, slot, columns, Info_ColourCursorRowOfSlot, team, true);
    // Puts the user's choice back. Otherwise the next field, such as the news, would be written
    // for the division's first team.
    slot->team = static_cast<i8>(team);
  } else if (symbol == SYM_StatName_Field) {
    InfoText_Append(out, capacity, "%s %s", LeagueName(slot->leagueFilter), DivisionName(slot->page));
  }
}
