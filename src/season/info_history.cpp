// The history pages: the team pickers' panels (a club's previous season and
// its ratings), the general manager's season profile, the Hall of Fame and
// the records book. Record-book holders (from the memory card) and team
// texts (from the disc) are read within their fields and cleaned of codes.
#include <cstdio>
#include <cstring>

#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/franchise_menus.h"
#include "frontend/flash_symbol_ids.h"
#include "league/franchise_state.h"
#include "league/records.h"
#include "league/teamdb.h"
#include "screens/listview.h"
#include "season/info_local.h"
#include "season/info_pages.h"

namespace {

// Builds the text of the history pages by appending laid-out lines to a caller's buffer. The Info_
// functions at the end check that the slot is registered, look at the symbol to see which field is
// being filled, and hand the work to the row formatters above them. A row is first written as
// tab-separated text, then PutLine spreads it over the columns of a ListLayout, so the number of
// tabs in a format must match its layout. Scrolling comes from the slot's firstRow, while the
// shown season and record category are asked for afresh on each call.
constexpr i32 kLineBytes = 160;
// Eight specially formatted rows (0-7) plus the ten entries of kCounts in ProfileRow. A new row
// needs this number and that table changed together.
constexpr i32 kProfileRows = 18;
constexpr i32 kHallOfFameRows = 13;
constexpr i32 kHallOfFameMost = 100;
constexpr i32 kRecordRows = 13;
constexpr i32 kUnratedYear = 2004;  // the first season's manager rating waits for its last day
// Sentinel the profile value carries when there is no ERA. ProfileRow tests it before dividing by
// 100, or it would print as 9.99.
constexpr i32 kNoEra = 999;

constexpr u8 L = LIST_ALIGN_LEFT, C = LIST_ALIGN_CENTRE;
// The first brace list holds the columns' x positions and the second their alignments, so the two
// must stay equally long and in the same order as the tabs of the text.
constexpr ListLayout kProfileLayout = {2, -1, -1, 13, 0, {0, 350}, {L, L}};
constexpr ListLayout kHallOfFameLayout = {4, -1, -1, 13, 0, {0, 175, 275, 425}, {L, C, C, C}};
constexpr ListLayout kSeasonRecordLayout = {4, -1, -1, 13, 0, {0, 200, 265, 435}, {L, L, L, L}};
constexpr ListLayout kCareerRecordLayout = {3, -1, -1, 13, 0, {0, 200, 300}, {L, L, L}};
constexpr ListLayout kGameRecordLayout = {4, -1, -1, 13, 0, {0, 225, 320, 460}, {L, L, L, C}};

// Indexed directly by record row, for both season and career books. The order therefore has to
// follow the entries of the record book, and kBattingRates depends on it too.
constexpr const char* kBattingLabels[15] = {
    "At-Bats", "Doubles",     "Triples",      "Home Runs",    "Hits",          "Batting Avg",
    "On-Base Percentage",     "Slugging Percentage",          "OPS",           "Walks",
    "RBI",     "Runs",        "Stolen Bases", "Strikeouts",   "Hitting Streak"};
constexpr const char* kPitchingLabels[10] = {"Innings Pitched", "Strikeouts", "Walks",    "ERA",      "Saves",
                                             "Wins",            "Losses",     "Complete Games", "Shutouts",
                                             "Winning Streak"};
// First of the four rate rows, Batting Avg to OPS. RecordValue tests for 5 up to 8, so moving a
// label in kBattingLabels means moving this as well.
constexpr i32 kBattingRates = 5;  // rows 5-8 are thousandths
constexpr i32 kEraRow = 3;

// Ties a category's title, column header, layout and row count together, so the three text fields
// of the records page can't disagree about which category they show.
struct RecordCategory {
  const char* title;
  const char* header;
  const ListLayout* layout;
  i32 rows;
};
// Indexed by the category number that RecordRow also branches on: 0 and 1 are season books, 2 and
// 3 career books, 4 single games. The career rows stop one short of the label tables (14 of 15, 9
// of 10), which leaves out the two streak rows.
constexpr RecordCategory kCategories[5] = {
    {"Single Season Batting Records (since 1900)", "Category\tRecord\tName\tYear", &kSeasonRecordLayout, 15},
    {"Single Season Pitching Records (since 1900)", "Category\tRecord\tName\tYear", &kSeasonRecordLayout, 10},
    {"Career Batting Records (since 1900)", "Category\tRecord\tName", &kCareerRecordLayout, 14},
    {"Career Pitching Records (since 1900)", "Category\tRecord\tName", &kCareerRecordLayout, 9},
    {"Single Game Records", "Category\tDate\tName\tRecord", &kGameRecordLayout, 18},
};

// A line in the plain colour (4), laid out in the layout's columns.
void PutLine(char* out, i32 capacity, const char* tabbed, const ListLayout* layout) {
  PosText t = PosText_Begin(out, capacity);
  // The colour code has to go in ahead of the line's text, since it applies to what follows it.
  PosText_PutCode(&t, 3, 4);
  StatTable_LayoutTabbedLine(out, capacity, tabbed, layout);
  StatTable_AppendNewline(out, capacity);
}

// ---- The team panels ----

// The previous season's text "W-L (League Division)" split into record
// and division; without " (" and ")" the whole text is the record.
void SplitPreviousSeason(const u8* team, char* record, i32 recordBytes, char* division, i32 divisionBytes) {
  // A local copy, because the split below writes terminators into the text and the team's record
  // must stay as it is.
  char text[TEAM_PREVIOUS_SEASON_SIZE + 1];
  PosText_CleanName(text, sizeof text, reinterpret_cast<const char*>(team + TR_PREVIOUS_SEASON),
                    TEAM_PREVIOUS_SEASON_SIZE);
  division[0] = 0;
  // With "88-74 (AL East)", open lands on the space before the bracket and close on the last
  // character. Cutting at close makes open + 2 read "AL East", and cutting at open leaves "88-74"
  // as the record.
  char* open = std::strstr(text, " (");
  char* close = open ? std::strchr(open + 2, ')') : nullptr;
  if (!open || !close) {
    std::snprintf(record, static_cast<size_t>(recordBytes), "%s", text);
    return;
  }
  *close = 0;
  std::snprintf(division, static_cast<size_t>(divisionBytes), "%s", open + 2);
  *open = 0;
  std::snprintf(record, static_cast<size_t>(recordBytes), "%s", text);
}

void TeamHistory(char* out, i32 capacity, const u8* team) {
  // Both buffers are as large as the whole source field plus its terminator, so neither half of
  // the split can be cut short.
  char record[TEAM_PREVIOUS_SEASON_SIZE + 1], division[TEAM_PREVIOUS_SEASON_SIZE + 1];
  SplitPreviousSeason(team, record, sizeof record, division, sizeof division);
  // The count is a signed byte in the team record. Zero is worded as "None" instead of a number.
  const i32 titles = static_cast<i8>(team[TR_CHAMPIONSHIPS]);
  if (titles != 0)
    InfoText_Append(out, capacity, "2002 Record: %s\nDivision: %s\nChampionships: %d", record, division, titles);
  else
    InfoText_Append(out, capacity, "2002 Record: %s\nDivision: %s\nChampionships: None", record, division);
}

// Lets callers read x and align without a null check when a slot has no layout of its own.
const ListLayout* LayoutOf(const ListSlot* slot) { return slot->layout ? slot->layout : &gDefaultListLayout; }

void TeamFieldLines(char* out, i32 capacity, const ListSlot* slot, const u8* team) {
  const ListLayout* layout = LayoutOf(slot);
  // The column list ends with a zero id. A slot without a list yields no lines.
  for (const u16* id = slot->columns; id && *id; ++id) {
    char text[64] = "";
    Info_AppendTeamFieldText(text, sizeof text, team, *id);
    StatTable_AppendAlignedText(out, capacity, text, layout->x[0], 0, layout->align[0], 1);
    StatTable_AppendNewline(out, capacity);
  }
}

// ---- The profile ----

void ProfileRow(char* line, i32 capacity, i32 row, i32 season) {
  // A negative season asks for the whole career. The same row then holds a count instead of a
  // single season's flag or code, which is why rows 3 and 4 are worded in two ways.
  const i32 v = GMCareer_GetProfileValue(row, season);
  const bool career = season < 0;
  const size_t room = static_cast<size_t>(capacity);
  switch (row) {
    case 0: std::snprintf(line, room, "Wins:\t%d", v); return;
    case 1: std::snprintf(line, room, "Losses:\t%d", v); return;
    case 2:
      // The value is in thousandths, so 543 reads ".543". A perfect 1000 needs its own text
      // because the format supplies no leading digit.
      if (v < 1000) std::snprintf(line, room, "Winning Percentage:\t.%d", v);
      else std::snprintf(line, room, "Winning Percentage:\t1.000");
      return;
    case 3:
      if (career) std::snprintf(line, room, "Made Playoffs:\t%d", v);
      else std::snprintf(line, room, "Made Playoffs:\t%s", v ? "Yes" : "No");
      return;
    case 4:
      if (career) std::snprintf(line, room, "World Series:\t%d", v);
      else std::snprintf(line, room, "World Series:\t%s", v == 3 ? "Lost" : v == 4 ? "Won" : "No");
      return;
    case 5:
      if (v < 1000) std::snprintf(line, room, "Team Average:\t%s", StatTable_FormatAverage(nullptr, v).text);
      else std::snprintf(line, room, "Team Average:\t1.000");
      return;
    case 6:
      if (v == kNoEra) std::snprintf(line, room, "Team ERA:\tN/A");
      else std::snprintf(line, room, "Team ERA:\t%4.2f", static_cast<double>(static_cast<f32>(v) / 100.0f));
      return;
    case 7:
      // In the first season the rating stays N/A until the franchise reports its date mark as
      // reached. From the next year on the number is shown at once.
      if (Franchise_GetYear() == kUnratedYear && !Franchise_HasReachedDateMark())
        std::snprintf(line, room, "Manager Rating:\tN/A");
      else std::snprintf(line, room, "Manager Rating:\t%d", v);
      return;
    default: break;
  }
  // Entry 0 belongs to row 8. These strings are used as formats with a single integer argument, so
  // each must keep exactly one %d.
  static constexpr const char* kCounts[10] = {
      "Overall Team Rating:\t%d",
      "Income:\t%d",
      "Expenses:\t%d",
      "Profit:\t%d",
      "Number of Players Traded Away:\t%d",
      "Number of Players Traded Received:\t%d",
      "Number of Free Agents Signed:\t%d",
      "Number of Extensions Signed:\t%d",
      "Number of Players Not Re-signed:\t%d",
      "Number of Players Released:\t%d",
  };
  if (row >= 8 && row < kProfileRows) std::snprintf(line, room, kCounts[row - 8], v);
  else line[0] = 0;
}

// ---- The records book ----

// A rate of thousandths: "1.000" from 1000 on, ".367" below.
void Rate(char* out, size_t room, i32 value) {
  // The remainder is padded to three digits, so 1045 gives "1.045" and 45 gives ".045". Negative
  // values are shown as ".000".
  if (value >= 1000) std::snprintf(out, room, "%d.%03d", value / 1000, value % 1000);
  else std::snprintf(out, room, ".%03d", value < 0 ? 0 : value);
}
// Hundredths split with integer arithmetic: 305 gives 3 and 05, hence "3.05".
void Era(char* out, size_t room, i32 value) { std::snprintf(out, room, "%d.%02d", value / 100, value % 100); }

// The value as its row shows it.
void RecordValue(char* out, size_t room, i32 category, i32 row, i32 value) {
  // Categories 0 and 2 are the batting books. Single-game rows don't come through here; RecordRow
  // prints their value as a plain integer.
  const bool batting = category == 0 || category == 2;
  if (batting && row >= kBattingRates && row < kBattingRates + 4) Rate(out, room, value);
  else if (!batting && row == kEraRow) Era(out, room, value);
  else std::snprintf(out, room, "%d", value);
}

// Reads at most the 24 bytes given here, so a name that fills its field without a terminator
// doesn't run into the bytes after it.
void Holder(char* out, i32 capacity, const char* holder) { PosText_CleanName(out, capacity, holder, 24); }

void RecordRow(char* line, i32 capacity, i32 category, i32 row) {
  const size_t room = static_cast<size_t>(capacity);
  // An empty line is the signal for "no such entry". Info_RecordsText skips such a line, so every
  // early return must leave either this or a complete row.
  line[0] = 0;
  char holder[32], value[24];
  if (category <= 1) {
    const RecordBookSeasonEntry* e = category == 0 ? Records_GetCategoryAEntry(static_cast<u32>(row))
                                                   : Records_GetCategoryBEntry(static_cast<u32>(row));
    if (!e) return;
    const char* label = category == 0 ? kBattingLabels[row] : kPitchingLabels[row];
    const i32 year = static_cast<i32>(ReadLE32(e->year));
    // A season entry without a year has no holder yet. The label is kept and three dashes fill the
    // remaining three columns.
    if (year <= 0) {
      std::snprintf(line, room, "%s\t-\t-\t-", label);
      return;
    }
    Holder(holder, sizeof holder, e->holder);
    RecordValue(value, sizeof value, category, row, static_cast<i32>(ReadLE32(e->value)));
    std::snprintf(line, room, "%s\t%s\t%s\t%d", label, value, holder, year);
  } else if (category <= 3) {
    const RecordBookCareerEntry* e = category == 2 ? Records_GetCategoryCEntry(static_cast<u32>(row))
                                                   : Records_GetCategoryDEntry(static_cast<u32>(row));
    if (!e) return;
    const char* label = category == 2 ? kBattingLabels[row] : kPitchingLabels[row];
    // Career entries have no year to test, so an unset one is recognised by a holder that begins
    // with a dash. Two dashes suit the three-column layout.
    if (e->holder[0] == '-') {
      std::snprintf(line, room, "%s\t-\t-", label);
      return;
    }
    Holder(holder, sizeof holder, e->holder);
    RecordValue(value, sizeof value, category, row, static_cast<i32>(ReadLE32(e->value)));
    std::snprintf(line, room, "%s\t%s\t%s", label, value, holder);
  } else {
    const RecordBookGameEntry* e = Records_GetSingleGameEntry(static_cast<u32>(row));
    if (!e) return;
    char label[40];
    // Single-game rows take their label from the entry itself, not from the label tables, so it is
    // cleaned like a holder's name.
    PosText_CleanName(label, sizeof label, e->title, sizeof e->title);
    if (e->holder[0] == '-') {
      std::snprintf(line, room, "%s\t-\t-\t-", label);
      return;
    }
    Holder(holder, sizeof holder, e->holder);
    // The month is kept 0-11; the page shows it as people write it.
    std::snprintf(line, room, "%s\t%d/%d/%d\t%s\t%d", label, e->month + 1, e->day, static_cast<i16>(ReadLE16(e->year)),
                  holder, static_cast<i16>(ReadLE16(e->value)));
  }
}

i32 RecordCategoryOf() {
  const i32 c = ListView_GetUserWord(0, 0);
  // The user word is used as an index into kCategories, so anything outside 0-4 falls back to the
  // first category.
  return c >= 0 && c < 5 ? c : 0;
}

}  // namespace

void Info_TeamHistoryText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (InfoText_SlotNumber(slot) < 0 || capacity <= 0) return;
  // A negative team number means that no team is chosen. It is caught before the lookup, and the
  // buffer is then left as it was.
  const u8* team = slot->team >= 0 ? TeamDB_GetTeam(slot->team) : nullptr;
  if (!team) return;
  if (symbol == SYM_CurrentTeamStats_Field) TeamHistory(out, capacity, team);
  else if (symbol == SYM_StatsBotmA_Field || symbol == SYM_StatsTopA_Field) TeamFieldLines(out, capacity, slot, team);
}

void Info_TeamFieldsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (InfoText_SlotNumber(slot) < 0 || capacity <= 0 || symbol != SYM_StatsBotmB_Field) return;
  out[0] = 0;
  const u8* team = slot->team >= 0 ? TeamDB_GetTeam(slot->team) : nullptr;
  if (!team) return;
  const ListLayout* layout = LayoutOf(slot);
  for (const u16* id = slot->columns; id && *id; ++id) {
    const char* label = ListView_GetColumnShortLabel(*id);
    // The returned x is passed on to the value's call, which carries on along the same line from
    // where the label ended. A missing label is written as empty text so the value still lands in
    // column 1.
    const i32 x = StatTable_AppendAlignedText(out, capacity, label ? label : "", layout->x[0], 0, layout->align[0], 1);
    char text[64] = "";
    Info_AppendTeamFieldText(text, sizeof text, team, *id);
    StatTable_AppendAlignedText(out, capacity, text, layout->x[1], x, layout->align[1], 1);
    StatTable_AppendNewline(out, capacity);
  }
}

void Info_CareerProfileText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (InfoText_SlotNumber(slot) < 0 || capacity <= 0 || symbol != SYM_StatsDisp_Field) return;
  out[0] = 0;
  const i32 season = GMCareer_GetShownSeason();
  for (i32 r = 0; r < kProfileLayout.visibleRows; ++r) {
    const i32 row = slot->firstRow + r;
    // The last window may reach past the table: with firstRow 10, the ninth line would be row 18
    // and the loop ends.
    if (row >= kProfileRows) break;
    ListView_SetCurrentRow(row);
    char line[kLineBytes];
    ProfileRow(line, sizeof line, row, season);
    PutLine(out, capacity, line, &kProfileLayout);
  }
}

void Info_HallOfFameText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (InfoText_SlotNumber(slot) < 0 || capacity <= 0) return;
  if (symbol == SYM_StatsTitle_Field) {
    PutLine(out, capacity, "Name\tPosition\tYear\tPercent of Ballots", &kHallOfFameLayout);
    return;
  }
  if (symbol != SYM_StatsDisp_Field) return;
  out[0] = 0;
  i32 written = 0;
  for (i32 r = 0; r < kHallOfFameRows; ++r) {
    const i32 index = slot->firstRow + r;
    // Keeps a scrolled window within the hundred entries. Entries are taken to be contiguous, so
    // the first missing one ends the list too.
    if (index >= kHallOfFameMost) break;
    const u8* e = GMCareer_GetHallOfFameEntry(index);
    if (!e) break;
    char name[32], line[kLineBytes];
    PosText_CleanName(name, sizeof name, reinterpret_cast<const char*>(e + HOF_NAME), 24);
    const i32 position = static_cast<i32>(ReadLE32(e + HOF_POSITION));
    // The position indexes an abbreviation table, so values outside 1-10 get two blanks instead of
    // a lookup.
    const char* abbrev = position >= 1 && position <= 10 ? StatTable_GetPositionAbbrev(position) : "  ";
    std::snprintf(line, sizeof line, "%s\t%s\t%d\t%d%c", name, abbrev, static_cast<i32>(ReadLE32(e + HOF_YEAR)),
                  static_cast<i32>(ReadLE32(e + HOF_VOTE)), '%');
    PutLine(out, capacity, line, &kHallOfFameLayout);
    ++written;
  }
  // A blank line, then the notice.
  if (!written) {
    StatTable_AppendNewline(out, capacity);
    PutLine(out, capacity, "There are no players in the Hall of Fame.", &kHallOfFameLayout);
  }
}

void Info_RecordsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (InfoText_SlotNumber(slot) < 0 || capacity <= 0) return;
  const RecordCategory& c = kCategories[RecordCategoryOf()];
  if (symbol == SYM_StatName_Field) {
    InfoText_Append(out, capacity, "%s", c.title);
  } else if (symbol == SYM_StatsTitle_Field) {
    PutLine(out, capacity, c.header, c.layout);
  } else if (symbol == SYM_StatsDisp_Field) {
    out[0] = 0;
    for (i32 r = 0; r < kRecordRows; ++r) {
      const i32 row = slot->firstRow + r;
      if (row < 0 || row >= c.rows) break;
      char line[kLineBytes];
      // The row number has already been checked against the category's row count, which is what
      // keeps RecordRow's label lookups within their tables.
      RecordRow(line, sizeof line, RecordCategoryOf(), row);
      if (line[0]) PutLine(out, capacity, line, c.layout);
    }
  }
}
