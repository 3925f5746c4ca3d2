// The amateur draft's and free agency's pages: the pools by position filter
// with the column lists chosen for the running draft or contracts menu, the
// results by round, the club's roster with its position counts while it
// drafts, and the free-agent signings logs.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "franchise/franchise_lists.h"
#include "franchise/freeagent.h"
#include "frontend/flash_symbol_ids.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "season/info_local.h"
#include "season/info_pages.h"
#include "season/season.h"

namespace {

// The pool lists. They are writable: each choice turns their position
// column 196 into the natural-role column 197, in place (the swap is
// idempotent, so choosing them again changes nothing more).
#define HITTER_RATINGS 39, 48, 42, 45, 59, 60, 55, 54, 57, 41, 40, 43, 44, 46, 47, 49, 50
// The macros are bare runs of column ids, so the same ratings or statistics can follow different
// leading columns. They are undefined again once the arrays are built.
#define HITTER_STATS 210, 200, 217, 220, 223, 224, 230, 232, 233, 234, 235, 236, 237, 207, 206, 208, 238, 231, 204
#define PITCHER_RATINGS 183, 172, 182, 181, 178, 175, 173, 174, 176, 177, 179, 180
#define PITCHER_STATS \
  265, 290, 291, 267, 272, 274, 281, 262, 263, 279, 280, 277, 264, 271, 268, 282, 283, 284, 278
// The closing 0 ends the list for the code that walks it and must stay last. These contract lists
// lead with columns 14 and 16, which the rookie and plain lists leave out.
u16 sContractHitterRatings[] = {196, 2, 33, 34, 184, 14, 16, HITTER_RATINGS, 0};
u16 sContractHitterStats[] = {196, 2, 33, 34, 184, 14, 16, HITTER_STATS, 0};
u16 sContractPitcherRatings[] = {196, 2, 33, 34, 184, 14, 16, PITCHER_RATINGS, 0};
u16 sContractPitcherStats[] = {196, 2, 33, 34, 184, 14, 16, PITCHER_STATS, 0};
u16 sRookieHitterRatings[] = {196, 2, 33, 34, 184, HITTER_RATINGS, 0};
u16 sRookieHitterStats[] = {196, 2, 33, 34, 184, HITTER_STATS, 0};
u16 sRookiePitcherRatings[] = {196, 2, 33, 34, 184, PITCHER_RATINGS, 0};
u16 sRookiePitcherStats[] = {196, 2, 33, 34, 184, PITCHER_STATS, 0};
u16 sPlainHitterRatings[] = {196, 2, 184, 33, HITTER_RATINGS, 0};
u16 sPlainHitterStats[] = {196, 2, 184, 33, HITTER_STATS, 0};
u16 sPlainPitcherRatings[] = {196, 2, 184, 33, PITCHER_RATINGS, 0};
u16 sPlainPitcherStats[] = {196, 2, 184, 33, PITCHER_STATS, 0};
// The free-agent draft's last-season lines in place of the statistics.
u16 sLastSeasonPitchers[] = {196, 2, 184, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 0};
u16 sLastSeasonHitters[] = {196, 2, 184, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 0};
#undef HITTER_RATINGS
#undef HITTER_STATS
#undef PITCHER_RATINGS
#undef PITCHER_STATS

// Starts on the plain lists so that the pointers are valid before a first choice. Until then their
// position column is still 196.
PoolColumnLists sLists = {{sPlainHitterRatings, sPlainHitterStats},
                          {sPlainPitcherRatings, sPlainPitcherStats},
                          sPlainHitterRatings,
                          sPlainPitcherRatings};

const ListLayout* LayoutOf(const ListSlot* slot) { return slot && slot->layout ? slot->layout : &gDefaultListLayout; }

// The slot's page number picks the position filter. A missing filter or label gives an empty
// string, so the result can go straight to "%s".
const char* PluralLabel(const ListSlot* slot) {
  const DraftPositionFilter* filter = Draft_GetPositionFilter(slot->page);
  return filter && filter->pluralLabel ? filter->pluralLabel : "";
}

// A filter is for pitchers if it tests one of the fields 193 to 195 or looks for the value 1, the
// one position number missing from the 2 to 9 counted below. No filter counts as hitters.
bool PitcherFilter(const DraftPositionFilter* filter) {
  return filter && ((filter->field >= 193 && filter->field <= 195) || filter->value == 1);
}

// Counts the players who meet both conditions, the club and the given field value. The query must
// close with QUERY_END.
i32 CountTeam(i32 team, u16 field, i32 value) {
  const StatQuery q[] = {{static_cast<u16>(StatField::TEAM), team}, {field, value}, {QUERY_END, 0}};
  return StatsDB_CountMatches(nullptr, q, 0);
}

// The position count fields of the draft roster: closers, relievers and
// starters by role (193), then the primary positions 2-9 (196).
struct CountField {
  u16 symbol, field;
  i32 value;
};
constexpr CountField kCountFields[] = {
    {SYM_statCL_field, 193, 3}, {SYM_statRP_field, 193, 2}, {SYM_statSP_field, 193, 1},
    {SYM_statC_field, 196, 2},  {SYM_stat1B_field, 196, 3}, {SYM_stat2B_field, 196, 4},
    {SYM_stat3B_field, 196, 5}, {SYM_statSS_field, 196, 6}, {SYM_statLF_field, 196, 7},
    {SYM_statCF_field, 196, 8}, {SYM_statRF_field, 196, 9},
};

// Starters give 5 below five and 6 from five up. Relievers give 5 up to three, 8 at four and 6
// beyond. Closers and fielding positions take the last rule: 5 for none, 8 for one, 6 for two or
// more.
i32 CountColour(const CountField& f, i32 count) {
  if (f.field == 193 && f.value == 1) return count < 5 ? 5 : 6;
  if (f.field == 193 && f.value == 2) return count < 4 ? 5 : count == 4 ? 8 : 6;
  return count == 0 ? 5 : count == 1 ? 8 : 6;
}

// Adds a colour code after the text already in the buffer, so it can be placed between two
// InfoText_Append calls and colours what follows.
void PutCode(char* out, i32 capacity, u8 colour) {
  PosText t = PosText_Begin(out, capacity);
  PosText_PutCode(&t, 3, colour);
}

void Budget(char* out, i32 capacity, u16 symbol) {
  if (symbol == SYM_statOfferedBU_field) InfoText_Append(out, capacity, " %d", FreeAgent_GetPendingOfferTotal());
  if (symbol == SYM_statRemainingBU_field) InfoText_Append(out, capacity, " %d", FreeAgent_GetUserSpendable(nullptr));
}

}  // namespace

// Writes into the array it is given, so the change shows in every slot that points at that list. A
// null list is allowed.
void Info_UseNaturalRoleColumn(u16* columns) {
  for (u16* c = columns; c && *c; ++c)
    if (*c == 196) *c = 197;
}

// The tests run in order: with finances active, the contracts menu or a nonzero draft kind takes
// the contract lists, even if the menu is the rookie draft. Without finances it is the plain lists
// whatever the menu.
void Info_SelectPoolColumnLists(u16 kind) {
  const bool finances = Payroll_IsActive() != 0;
  if (finances && (kind == SYM_Franchise_Contracts_Menu || Draft_GetKind() != 0)) {
    sLists.hitters[0] = sContractHitterRatings;
    sLists.hitters[1] = sContractHitterStats;
    sLists.pitchers[0] = sContractPitcherRatings;
    sLists.pitchers[1] = sContractPitcherStats;
    sLists.rosterHitters = sContractHitterRatings;
    sLists.rosterPitchers = sContractPitcherRatings;
  } else if (finances && kind == SYM_Franchise_RookieDraft_Menu) {
    // This branch sets the pool lists alone; the two roster lists stay as the previous choice left
    // them.
    sLists.hitters[0] = sRookieHitterRatings;
    sLists.hitters[1] = sRookieHitterStats;
    sLists.pitchers[0] = sRookiePitcherRatings;
    sLists.pitchers[1] = sRookiePitcherStats;
  } else {
    sLists.hitters[0] = sPlainHitterRatings;
    sLists.hitters[1] = sPlainHitterStats;
    sLists.pitchers[0] = sPlainPitcherRatings;
    sLists.pitchers[1] = sPlainPitcherStats;
    sLists.rosterHitters = sPlainHitterRatings;
    sLists.rosterPitchers = sPlainPitcherRatings;
  }
  // The same array can appear twice here, as the pool ratings and as the roster list; the second
  // pass finds no 196 left.
  for (u16* list : {sLists.hitters[0], sLists.hitters[1], sLists.pitchers[0], sLists.pitchers[1],
                    sLists.rosterHitters, sLists.rosterPitchers})
    Info_UseNaturalRoleColumn(list);
}

// Points at the one shared set, so what a caller sees through it changes with the next selection.
const PoolColumnLists* Info_GetPoolColumnLists() { return &sLists; }

// Fits the slot to its position filter and view. The order matters: the lists are chosen first,
// then the columns are counted, then the scroll is checked against that count, and the cursor
// comes last.
void Info_ApplyPositionFilterColumns(ListSlot* slot) {
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0) return;
  Info_SelectPoolColumnLists(slot->kind);
  // View 0 shows the ratings and a nonzero view the statistics; this is also the index into the
  // pairs of lists.
  const i32 view = slot->view ? 1 : 0;
  const bool pitchers = PitcherFilter(Draft_GetPositionFilter(slot->page));
  u16* columns = pitchers ? sLists.pitchers[view] : sLists.hitters[view];
  if (slot->kind == SYM_Franchise_Free_Agent_Draft_Menu && view == 1) {
    columns = pitchers ? sLastSeasonPitchers : sLastSeasonHitters;
    // The last-season lists are not part of sLists, so the selection above has not changed their
    // position column and it is done here.
    Info_UseNaturalRoleColumn(columns);
  }
  slot->columns = columns;
  ListView_CountColumns(slot);
  const i32 visible = LayoutOf(slot)->visibleColumns;
  // Keeps the window inside the new list. With 20 columns, 8 visible and a scroll of 15, the
  // scroll becomes 12; a list shorter than the window goes back to 0.
  if (slot->columnScroll + visible > slot->columnCount) {
    const i32 scroll = slot->columnCount - visible;
    slot->columnScroll = static_cast<i8>(scroll > 0 ? scroll : 0);
  }
  ListView_MoveCursor(n, 0, 1);
}

void Info_FreeAgentPoolText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  Budget(out, capacity, symbol);
  if (symbol == SYM_StatName_Field || symbol == SYM_TeamName_Field) {
    i32 entries[LIST_MAX_COLUMNS];
    // Maps places on the screen to places in the column list, because the cursor counts visible
    // columns. The cursor is checked against count before it is used as an index.
    const i32 count = ListView_VisibleEntries(slot, slot->columns, entries, LIST_MAX_COLUMNS);
    if (slot->columnCursor >= 0 && slot->columnCursor < count)
      InfoText_Append(out, capacity, "%s", ListView_GetColumnLongLabel(slot->columns[entries[slot->columnCursor]]));
  } else if (symbol == SYM_StatsDisp_Field) {
    slot->colour = Info_ColourCursor;
    ListView_LayoutListBody(out, capacity, slot);
  } else if (symbol == SYM_PositionName_Field) {
    InfoText_Append(out, capacity, "%s", PluralLabel(slot));
  }
}

void Info_DraftPoolText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  if (symbol == SYM_StatsDisp_Field) {
    slot->colour = ListView_StandardColour;
    ListView_LayoutListBody(out, capacity, slot);
  } else if (symbol == SYM_TeamName_Field || symbol == SYM_PositionName_Field) {
    InfoText_Append(out, capacity, "%s", PluralLabel(slot));
  }
}

void Info_DraftResultsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  if (symbol == SYM_StatsDisp_Field) InfoText_LayoutRows(out, capacity, slot, nullptr, Info_ColourUserTeamPlayer);
  // On this page slot->page is the round number and is printed as it stands.
  if (symbol == SYM_TeamName_Field) InfoText_Append(out, capacity, "Draft Round #%d", slot->page);
}

void Info_DraftRosterText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  const i32 team = slot->team;
  if (symbol == SYM_StatsTopB_Field) {
    const StatQuery q[] = {{static_cast<u16>(StatField::TEAM), team}, {QUERY_END, 0}};
    InfoText_Append(out, capacity, "Total Players: ");
    // Colour 8 marks the figure and colour 4 returns to the label colour for the next line.
    PutCode(out, capacity, 8);
    InfoText_Append(out, capacity, "%d\n", StatsDB_CountMatches(nullptr, q, 0));
    PutCode(out, capacity, 4);
    InfoText_Append(out, capacity, "Budget Remaining: ");
    PutCode(out, capacity, 8);
    // A negative team has no record to look up, and the budget then reads "n/a", as it does when
    // finances are off.
    const u8* record = team >= 0 ? TeamDB_GetTeam(team) : nullptr;
    if (Payroll_IsActive() && record) Info_AppendTeamFieldText(out, capacity, record, 16);
    else InfoText_Append(out, capacity, "n/a");
  } else if (symbol == SYM_StatsTopA_Field) {
    InfoText_Append(out, capacity, "Bullpen");
  } else if (symbol == SYM_StatsDisp_Field) {
    slot->colour = ListView_StandardColour;
    ListView_LayoutListBody(out, capacity, slot);
  } else if (symbol == SYM_PlayerName_Field) {
    // A nonzero view is the pitchers' half of the roster, otherwise the fielders'.
    InfoText_Append(out, capacity, "%s", slot->view ? "Pitchers" : "Fielders");
  } else {
    // Symbols not handled above are looked up in the count table; one that is not there writes
    // nothing.
    for (const CountField& f : kCountFields) {
      if (f.symbol != symbol) continue;
      const i32 count = CountTeam(team, f.field, f.value);
      // The colour code goes before the figure but depends on it, so the count is taken first.
      PutCode(out, capacity, static_cast<u8>(CountColour(f, count)));
      InfoText_Append(out, capacity, " %d", count);
    }
  }
}

// Marks the signings of user-controlled teams by lending them the cursor: the rows go through the
// standard colour rule with cursorRow changed for each one.
void Info_SigningsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  if (symbol == SYM_TeamName_Field) InfoText_Append(out, capacity, "Draft Round #%d", slot->page);
  if (symbol != SYM_StatsDisp_Field) return;
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0) return;
  ListView_CountRows(n);
  // Kept because the loop overwrites it; the value goes back after the last row, and nothing
  // returns from inside the loop.
  const i16 cursor = slot->cursorRow;
  for (i32 r = 0; r < LayoutOf(slot)->visibleRows; ++r) {
    const u8* item = ListView_GetItem(n, r);
    if (!item) continue;
    const i32 team = StatsDB_GetPlayerField(reinterpret_cast<const PlayerRecord*>(item), StatField::TEAM);
    // A team that has a user slot sets the cursor to this row of the window; for other teams -1
    // leaves the row without it.
    slot->cursorRow = static_cast<i16>(Season_GetUserSlotOfTeam(team) >= 0 ? r : -1);
    ListView_SetCurrentRow(slot->firstRow + r);
    ListView_LayoutRow(out, capacity, r, slot->columns, slot, item, ListView_StandardColour);
  }
  slot->cursorRow = cursor;
}

void Info_SigningsSummaryText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  if (symbol == SYM_StatsDisp_Field) InfoText_LayoutRows(out, capacity, slot, nullptr, Info_ColourUserTeamPlayer);
  // The round title of the signings log has no counterpart here, so the field gets a single space.
  if (symbol == SYM_TeamName_Field) InfoText_Append(out, capacity, " ");
}
