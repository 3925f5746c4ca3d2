// The franchise's budget pages (the team budget with its income, expenses
// and reserves and the shares of the payroll spent on groups of players;
// the budget summary and item titles; the custom budgets) and the major-
// and minor-league roster pages on which players move between the rosters.
#include <cstdio>

#include "franchise/franchise_lists.h"
#include "franchise/payroll.h"
#include "frontend/flash_symbol_ids.h"
#include "league/franchise_state.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "season/info_local.h"
#include "season/info_pages.h"

namespace {

// Writes the text fields of the budget and roster pages, each function answering one symbol per
// call for the list slot it is given. The team budget page sets the payroll and balance beside the
// shares that SpendingSums gathers by walking the players and then the coaches. The roster page
// draws its rows from list 0 and shows the players marked in lists 0 and 1. Helpers here change
// shared list state: SpendingSums writes the team into the slot's query, and MarkedPlayers borrows
// slot 0's layout and puts it back.
constexpr i32 kGroups = 10;
// These groups come first in both tables; after them index 7 is the top player, 8 the top five and
// 9 the coaches, which SpendingSums fills by number.
constexpr i32 kTermGroups = 7;  // the groups summed by a one-term query
constexpr i32 kTopFive = 5;
constexpr i32 kBudgetPoints = 15, kReserves = 17;  // team fields
constexpr i32 kCoachTeam = 374, kCoachCost = 378;  // coach fields
constexpr i32 kHighlight = 8;

// The order is that of the sums: a group's index here must match its index in SpendingSums.
constexpr const char* kGroupNames[kGroups] = {
    "Pitchers",       "Starting Pitchers",          "Relievers",
    "Field Players",  "Starters",                   "Players over the age of 30",
    "Players over the age of 25", "Top Player",      "Top 5 Players",
    "Coaches",
};
// The one-term queries of the first seven groups.
constexpr StatQuery kGroupTerms[kTermGroups] = {
    {193, 0}, {193, 1}, {193, 2}, {387, 1020}, {191, 0}, {184, 30}, {184, 25},
};

constexpr const char* kSummaryTitles[] = {"Projected Income", "Projected Expenses", "Actual Income",
                                          "Actual Expenses",  "Payroll",            "Bank"};
constexpr const char* kItemTitles[] = {"Team",     "5 Best Players", "5 Highest Paid Players",
                                       "Pitchers", "Starting Pitchers", "Bullpen",
                                       "Infield",  "Outfield",        "Age"};

// Outside text (names, column texts) loses its control bytes; the page's
// own texts keep their line feeds.
void Put(char* out, i32 capacity, const char* text) {
  PosText t = PosText_Begin(out, capacity);
  PosText_PutText(&t, text, 1);
}
void PutOwn(char* out, i32 capacity, const char* text) {
  PosText t = PosText_Begin(out, capacity);
  PosText_PutText(&t, text, 0);
}

i32 Salary(const PlayerRecord* p) { return StatsDB_GetPlayerField(p, StatField::SALARY); }

// Slots without a layout fall back to the default one, so callers can read columns and rows
// without a check.
const ListLayout& LayoutOf(const ListSlot* slot) {
  return slot && slot->layout ? *slot->layout : gDefaultListLayout;
}

// A label, the pen moved on to the layout's second column (less the
// label's width), then the value (the page's own text). A layout of one
// column has no second column to reach: a blank parts label and value.
void LabelAndValue(char* out, i32 capacity, const ListSlot* slot, const char* label, const char* value) {
  Put(out, capacity, label);
  const ListLayout& l = LayoutOf(slot);
  if (l.visibleColumns >= 2) {
    PosText t = PosText_Begin(out, capacity);
    // The move is relative to the pen, which stands at the label's end. With the second column at
    // 200 and a label 80 wide it moves 120, so values line up whatever the label's length.
    PosText_Move(&t, l.x[1] - PosText_Measure(label));
  } else {
    PutOwn(out, capacity, " ");
  }
  PutOwn(out, capacity, value);
}

// The ten spending sums of the team (its major-leaguers off the disabled
// list by the page's base query).
void SpendingSums(const ListSlot* slot, i32 team, i32* sums) {
  // Zeroed before the early return, so a slot without a query leaves the caller with zeros and not
  // with uninitialised sums.
  for (i32 g = 0; g < kGroups; ++g) sums[g] = 0;
  const i32 n = InfoText_SlotNumber(slot);
  StatQuery* base = n >= 0 ? ListView_GetQuery(n) : nullptr;
  if (!base) return;
  // This changes the slot's own query, not a copy, so the team stays set after the call.
  StatsDB_SetQueryValue(base, StatField_Id(StatField::TEAM), team);
  i32 top[kTopFive] = {};
  i32 counted = 0;
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, base, 0); s; s = StatsDB_NextMatch(s, base, 0)) {
    const PlayerRecord* p = StatsDB_SlotRecord(s);
    const i32 salary = Salary(p);
    // Each term is tested by itself, so one salary can count in several groups and the shares need
    // not add up to 100%.
    for (i32 g = 0; g < kTermGroups; ++g) {
      const StatQuery one[] = {kGroupTerms[g], {QUERY_END, 0}};
      if (StatsDB_MatchQuery(p, one)) sums[g] += salary;
    }
    // The five best paid, highest first.
    i32 at = counted < kTopFive ? counted++ : kTopFive;
    // Insertion from the low end: smaller salaries move down until the new one fits. With 9, 5, 3
    // held, a 6 moves 3 and 5 down and gives 9, 6, 5, 3.
    while (at > 0 && top[at - 1] < salary) {
      // With five held, at starts one past the array; the check lets the lowest salary drop out
      // and keeps the write inside.
      if (at < kTopFive) top[at] = top[at - 1];
      --at;
    }
    // A salary no higher than the lowest of a full five never moves at and is not stored.
    if (at < kTopFive) top[at] = salary;
  }
  sums[7] = counted > 0 ? top[0] : 0;
  // Fewer than five players simply add up what there is.
  for (i32 i = 0; i < counted; ++i) sums[8] += top[i];
  Staff_SortByField(kCoachTeam);
  const StatQuery coaches[] = {{kCoachTeam, team}, {QUERY_END, 0}};
  for (u8* c = Staff_NextMatch(nullptr, coaches, 0); c; c = Staff_NextMatch(c, coaches, 0))
    sums[9] += Staff_GetField(c, kCoachCost);
}

// The field text is appended, so the uninitialised buffer must first be made an empty string.
void TeamFieldText(char* out, i32 capacity, const u8* team, i32 field) {
  out[0] = 0;
  Info_AppendTeamFieldText(out, capacity, team, field);
}

// The marked players of one roster list, each as one row of position and
// name in a two-column layout borrowed by slot 0.
void MarkedPlayers(char* out, i32 capacity, i32 list) {
  ListSlot* owner = ListView_GetSlot(list);
  ListSlot* first = ListView_GetSlot(0);
  if (!owner || !first) return;
  // Slot 0 points at this layout while the rows are laid out.
  static const ListLayout kMarkedLayout = {2, -1, -1, 4, 0, {0, 40}, {LIST_ALIGN_LEFT, LIST_ALIGN_LEFT}};
  static constexpr u16 kMarkedColumns[] = {196, 2, 0};
  const i16* marks = nullptr;
  const i32 count = ListView_GetMarks(list, &marks);  // before slot 0's layout is borrowed
  const ListLayout* keptLayout = first->layout;
  const i8 keptScroll = first->columnScroll;
  first->layout = &kMarkedLayout;
  // With no scroll the two columns are laid out from the first one; a scroll left over from the
  // page's own columns would not fit this short list.
  first->columnScroll = 0;
  for (i32 i = 0; i < count; ++i) {
    // A mark goes in beside the list's own query, so it is a place among that query's matches and
    // not a player id. One that finds no player is skipped.
    StatsSlot* s = StatsDB_NextMatch(nullptr, owner->query, marks[i]);
    if (!s) continue;
    ListView_LayoutRow(out, capacity, -1, kMarkedColumns, first, StatsDB_SlotRecord(s), ListView_StandardColour);
  }
  // Slot 0 belongs to the page, so layout and scroll must go back. A return added between the
  // borrowing and here would leave the page with the two-column layout.
  first->layout = keptLayout;
  first->columnScroll = keptScroll;
}

}  // namespace

void Info_TeamBudgetText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  const u8* team = TeamDB_GetTeam(slot->team);
  if (!team) return;
  // value is refilled for every line, so each LabelAndValue must run before the next text is
  // formatted.
  char label[64], value[64];
  if (symbol == SYM_StatsBotmA_Field) {
    std::snprintf(label, sizeof label, "%d Income", Franchise_GetYear());
    TeamFieldText(value, sizeof value, team, kBudgetPoints);
    LabelAndValue(out, capacity, slot, label, value);
    // The income text has no line feed added to it, unlike the payroll and balance values, which
    // carry their own.
    StatTable_AppendNewline(out, capacity);
    std::snprintf(value, sizeof value, "%d\n", Payroll_GetTeamPayroll(slot->team, 0));
    LabelAndValue(out, capacity, slot, "Player Expenses", value);
    TeamFieldText(value, sizeof value, team, kReserves);
    LabelAndValue(out, capacity, slot, "Reserves (Max 100)", value);
    PutOwn(out, capacity, "\n\n\n");
    PutOwn(out, capacity, "Income - Expenses + Pts =\n");
    std::snprintf(value, sizeof value, "%d\n", Payroll_GetBudgetBalance(team, 0));
    LabelAndValue(out, capacity, slot, "Budget Remaining", value);
    return;
  }
  if (symbol != SYM_StatsDisp_Field) return;
  i32 sums[kGroups];
  SpendingSums(slot, slot->team, sums);
  // With no payroll every share reads 0%.
  const i32 payroll = Payroll_GetTeamPayroll(slot->team, 0);
  for (i32 g = 0; g < kGroups; ++g) {
    // Integer division drops the fraction: 37 of a payroll of 120 is 3700 / 120, shown as 30%. The
    // coaches' costs are divided by the same payroll.
    const i32 share = payroll != 0 ? 100 * sums[g] / payroll : 0;
    std::snprintf(value, sizeof value, "%d%%\n", share);
    LabelAndValue(out, capacity, slot, kGroupNames[g], value);
  }
}

void Info_BudgetSummaryText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  char text[64];
  switch (symbol) {
    case SYM_Bar1Amount_Field:
    case SYM_Bar2Amount_Field:
    case SYM_Bar3Amount_Field:
    case SYM_Bar4Amount_Field:
      // All four symbols print the first user word of the slot they come with, so the amount
      // depends on the slot and not on the bar's symbol.
      std::snprintf(text, sizeof text, "%d", slot->userWords[0]);
      Put(out, capacity, text);
      return;
    case SYM_StatsBotmA_Field: {
      const u8* team = TeamDB_GetTeam(slot->team);
      if (!team) return;
      Info_AppendTeamFieldText(out, capacity, team, kBudgetPoints);
      // The leading line feed ends the points line appended just before; payroll and reserves
      // follow on lines of their own.
      std::snprintf(text, sizeof text, "\n%d\n%d", Payroll_GetTeamPayroll(slot->team, 0),
                    TeamDB_GetField(team, kReserves));
      PutOwn(out, capacity, text);
      return;
    }
    case SYM_StatsTitle_Field: {
      const i32 row = slot->cursorRow;
      // The cursor is checked against the table's own size, so a title added to the table needs no
      // change here.
      if (row >= 0 && row < static_cast<i32>(sizeof kSummaryTitles / sizeof kSummaryTitles[0]))
        Put(out, capacity, kSummaryTitles[row]);
      return;
    }
    case SYM_StatsDisp_Field:
      for (const char* title : kSummaryTitles) InfoText_Append(out, capacity, "%s\n", title);
      return;
    default: return;
  }
}

void Info_BudgetItemsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  if (symbol == SYM_StatsTitle_Field) {
    const i32 row = slot->cursorRow;
    if (row >= 0 && row < static_cast<i32>(sizeof kItemTitles / sizeof kItemTitles[0]))
      Put(out, capacity, kItemTitles[row]);
  } else if (symbol == SYM_StatsDisp_Field) {
    for (const char* title : kItemTitles) InfoText_Append(out, capacity, "%s\n", title);
  }
}

void Info_CustomBudgetsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  if (symbol == SYM_StatsTitle_Field) {
    const ListLayout& l = LayoutOf(slot);
    const i32 pen = StatTable_AppendAlignedText(out, capacity, "Team", l.x[0], 0, LIST_ALIGN_LEFT, kHighlight);
    // The pen position returned for the first heading is passed on, so the second is placed from
    // where the first ended.
    StatTable_AppendAlignedText(out, capacity, "Size", l.x[1], pen, LIST_ALIGN_CENTRE, kHighlight);
  } else if (symbol == SYM_StatsDisp_Field) {
    // Set before the body is laid out, so that these rows already take their colour from the
    // cursor's function.
    slot->colour = Info_ColourCursor;
    ListView_LayoutListBody(out, capacity, slot);
  }
}

void Info_RosterBudgetText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  const ListSlot* first = ListView_GetSlot(0);
  if (!first) return;
  switch (symbol) {
    case SYM_StatName_Field:
      // Bit 4 of the page word tells the major-league roster from the minor-league one.
      InfoText_Append(out, capacity, "%s\n", slot->page & 4 ? "Major League Roster" : "Minor League Roster");
      return;
    case SYM_StatsDisp_Field: {
      ListView_CountRows(0);
      const i32 rows = LayoutOf(slot).visibleRows;
      for (i32 r = 0; r < rows; ++r) {
        // The players come from list 0 while columns and layout come from the slot being drawn, so
        // another slot can show further columns of the same players.
        const u8* item = ListView_GetItem(0, r);
        if (!item) break;
        // The current row is the place in the whole list, the row laid out its place on the
        // screen: with firstRow 10, r 2 is list row 12.
        ListView_SetCurrentRow(first->firstRow + r);
        ListView_LayoutRow(out, capacity, r, slot->columns, slot, item, ListView_StandardColour);
      }
      return;
    }
    case SYM_StatType_Field: {
      // The cursor counts from the first visible column, so the scroll is added: cursor 2 with
      // scroll 5 is column 7.
      const i32 index = slot->columnCursor + slot->columnScroll;
      const i32 n = InfoText_SlotNumber(slot);
      const i32 field = index >= 0 && n >= 0 ? ListView_GetColumnField(n, index) : 0;
      if (field > 0) Put(out, capacity, ListView_GetColumnLongLabel(field));
      return;
    }
    case SYM_PlayersDumping_Field:
    case SYM_PlayersGetting_Field: {
      const i32 major = first->page & 4 ? 1 : 0;
      // The two lists swap roles with slot 0's roster. While it shows the major league, players
      // leaving come from list 0 and players arriving from list 1; on the minor-league roster it
      // is the other way round.
      MarkedPlayers(out, capacity, symbol == SYM_PlayersDumping_Field ? 1 - major : major);
      return;
    }
    default: return;
  }
}
