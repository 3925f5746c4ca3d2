// The pause menu's list pages and the player card's texts: each page's
// edit texts are built here from the slot's list, the game's lines and the
// season figures, laid out by pixel; the due-up panels, the inning text,
// the statistics note of the pitcher plate and the in-game slot setters.
#include "screens/ingame_pages.h"

#include <cstring>

#include "base/str_format.h"
#include "franchise/scout.h"
#include "frontend/flash_symbol_ids.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "league/career.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "league/neighbours.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/lineup.h"
#include "screens/careerfile.h"
#include "screens/leader_stats.h"
#include "screens/listview_local.h"
#include "screens/stattable.h"

namespace {

constexpr u8 L = LIST_ALIGN_LEFT, C = LIST_ALIGN_CENTRE;
// Name text in a record is read up to this many bytes, so buffers that receive it are declared one
// byte larger for the terminator.
constexpr i32 NAME_BYTES = 24;
constexpr i32 TEAM_NAME_BYTES = 16;
constexpr i32 BATTING_SPOTS = 9;
constexpr i32 DUE_UP_BATTERS = 3;
constexpr i32 DUE_UP_NAME_WIDTH = 150;  // pixels between the name and AB columns
constexpr i32 LINEUP_NAME_WIDTH = 100;
constexpr i32 SCOUTING_WIDTH = 345;
constexpr i32 CAREER_LINES = CAREER_MAX_ROWS + 64;  // file rows, history, the extra lines

// Fills the leading members of a ListLayout so that each table below shows just its counts, pixel
// positions and alignments. The column count must match the number of entries in both brace lists.
#define LAYOUT(cols, frozen, first, rows) cols, frozen, first, rows, 0
const ListLayout kQuickPitcherLayout = {LAYOUT(5, 5, 0, 1), {20, 62, 97, 129, 173}, {C, C, C, C, C}};
const ListLayout kQuickBatterLayout = {LAYOUT(5, 5, 0, 1), {17, 75, 112, 152, 195}, {C, C, C, C, C}};
const ListLayout kDueUpLayout = {LAYOUT(8, 8, 0, 3), {0, 20, 175, 217, 257, 300, 357, 403}, {L, L, C, C, C, C, C, C}};
const ListLayout kDueUpRowsLayout = {LAYOUT(3, 3, 0, 3), {20, 50, 80}, {L, L, L}};
// Ten columns to match the ten tab-separated titles in StatTable_LineupText; adding a title means
// adding a position and an alignment here.
const ListLayout kLineupTitleLayout = {LAYOUT(10, 10, 0, 10),
                                       {0, 40, 60, 162, 200, 238, 276, 314, 352, 390},
                                       {L, C, L, C, C, C, C, C, C, C}};
#undef LAYOUT

// Column field ids ending in 0. The five ids here and in the batter list pair one to one with the
// five positions of their quick layouts.
constexpr u16 kQuickPitcherColumns[] = {272, 290, 291, 263, 262, 0};
constexpr u16 kQuickBatterColumns[] = {200, 217, 230, 232, 236, 0};
constexpr u16 kBullpenRowColumns[] = {196, 6, 2, 261, 0};

constexpr char kHighlightPrefix[] = {3, 8, 0};
constexpr char kOtherPrefix[] = {3, 4, 0};

// Reached through StatTable_GetValueWord and StatTable_SetValueWord at the end of the file;
// nothing else here reads or changes it.
i32 sValueWord = 0;

// ---- Small helpers ----

void Append(char* out, i32 capacity, const char* text) {
  // Text goes on after what out already holds, which is how several calls build up one page, so
  // out must be a terminated string on entry.
  PosText t = PosText_Begin(out, capacity);
  PosText_PutText(&t, text, 0);
}

// Returned by value, so a caller can pass PlayerName(p).text straight into a call: the temporary
// lives until that full expression ends. Keeping the pointer beyond it would leave it dangling.
struct Name {
  char text[NAME_BYTES + 1];
};
Name PlayerName(const PlayerRecord* player) {
  Name n{};
  // A null player leaves the zeroed buffer, which reads as an empty name.
  if (player) PosText_CleanName(n.text, sizeof n.text, PR_GetText(player, PR_NAME), NAME_BYTES);
  return n;
}

char Letter(const PlayerRecord* player, u32 at) {
  const char c = PR_GetChar(player, at);
  // Control codes become a space. A 0 byte printed with %c would otherwise end the line early and
  // lose the columns after it.
  return c >= 32 ? c : ' ';
}

const PlayerRecord* AsPlayer(const void* record) { return static_cast<const PlayerRecord*>(record); }

// The player's side in the game (his record's game side).
i32 SideOf(const PlayerRecord* player) {
  // Any value but 1 counts as side 0, so the result can index a two-sided table without a further
  // check.
  return StatsDB_GetPlayerField(player, StatField::GAME_SIDE) == 1 ? 1 : 0;
}

const GamePlayerLine* GameLine(const PlayerRecord* player) {
  return player ? GStats_FindPlayerLine(SideOf(player), player) : nullptr;
}

// A player without a line in this game reads as 0 in every figure, which lets the row builders
// format him without testing for null.
i32 LineByte(const GamePlayerLine* line, u32 at) { return line ? line->b[at] : 0; }

// Each visible row of the slot that has an item, laid out with a colour
// rule (null: no colour codes).
void LayoutRows(char* out, i32 capacity, ListSlot* slot, ListColourFn colour, bool setRow) {
  // The slot's number is its offset in gListSlots, so slot must point into that array and not at a
  // copy.
  const i32 number = static_cast<i32>(slot - gListSlots);
  // The rows are counted before rowCount is read in the loop. An empty list or a slot without a
  // layout gives 0 visible rows and nothing is written.
  const i32 visible = ListView_CountRows(number) > 0 && slot->layout ? slot->layout->visibleRows : 0;
  // The copy drops the slot's own colour rule for callers that pass null, without changing the
  // shared slot. It is taken after the count so that it carries the slot's state as of then.
  ListSlot plain = *slot;
  plain.colour = nullptr;
  for (i32 r = 0; r < visible; ++r) {
    // Stops at the end of the list when it is shorter than the window: with firstRow 4, rowCount 6
    // and 5 visible rows, only r = 0 and 1 are laid out.
    if (r + slot->firstRow >= slot->rowCount) break;
    const u8* item = ListView_GetRowItem(number, r, nullptr);
    // The current row is list-wide while r is window-relative: firstRow 4 and r 1 set row 5. It
    // must be set before the layout call for the row it describes.
    if (setRow) ListView_SetCurrentRow(slot->firstRow + r);
    if (!item) continue;
    ListView_LayoutRow(out, capacity, r, slot->columns, colour ? slot : &plain, item, colour);
  }
}

ListColourFn StandardColourOf(const ListSlot* slot) {
  return slot->colour ? slot->colour : ListView_StandardColour;
}

// A slot's rows in another slot's list (the bullpen pages count theirs
// from slots 0 and 1).
ListSlot* OtherSlot(i32 number) { return ListView_GetSlot(number); }

// ---- Due-up ----

const PlayerRecord* DueUpBatter(i32 side, i32 spot, i32 k) {
  // An out-of-range spot starts from the leadoff place, and the order wraps after the ninth: spot
  // 7 with k = 2 gives (7 + 2) % 9 = 0.
  if (spot < 0 || spot >= BATTING_SPOTS) spot = 0;
  return Lineup_GetPlayerAtBattingOrder(side, (spot + k) % BATTING_SPOTS);
}

// ---- Career lines of the card ----

struct CareerLine {
  i32 selector;  // the year selector: a card row, a history entry, -1 season, -2 totals, -3 average
  i32 cardRow;   // 1: a row of the career files
};

// Fills lines in display order: average, card rows, then history or season, then totals. With
// three card rows and no season running, the selectors are -3, 0, 1, 2, -2 and the result is 5.
// The array must hold CAREER_LINES entries.
i32 BuildCareerLines(const PlayerRecord* player, CareerLine* lines) {
  i32 n = 0;
  lines[n++] = CareerLine{-3, 0};
  const i32 rows = PR_IsPitcher(player) ? CareerCard_GetPitchingRowCount() : CareerCard_GetBattingRowCount();
  // Stopping three short of the end keeps room for the lines that follow; the history loop below
  // stops two short, for the season line and the totals. Raise these margins with any further
  // fixed line.
  for (i32 i = 0; i < rows && n < CAREER_LINES - 3; ++i) lines[n++] = CareerLine{i, 1};
  // During a playoff series the season line stands alone and the history entries are left out.
  if (Playoffs_IsPlayoffMode() && Playoffs_GetCurrentSeriesIndex() >= 0) {
    lines[n++] = CareerLine{-1, 0};
  } else if (Season_GetRecord()) {
    const i32 entries = StatsDB_CountHistoryEntries(player);
    for (i32 i = 0; i < entries && n < CAREER_LINES - 2; ++i) {
      const i32 index = StatsDB_GetNthHistoryIndex(player, i);
      // Indexes of 0 and below are skipped, so fewer lines than entries may result.
      if (index > 0) lines[n++] = CareerLine{index, 0};
    }
    if (Franchise_GetSeasonRecord() && Franchise_HasReachedDateMark()) lines[n++] = CareerLine{-1, 0};
  }
  // Totals appear only when something besides the average line is listed; a player with no rows
  // gets the average line alone.
  if (n >= 2) lines[n++] = CareerLine{-2, 0};
  return n;
}

// Every row is laid out from the same player record; what differs is the history selector and the
// card flag, which are shared state set before each row. That is why the order inside the loop
// matters.
void CareerPage(char* out, i32 capacity, ListSlot* slot, const PlayerRecord* player) {
  CareerLine lines[CAREER_LINES];
  const i32 n = BuildCareerLines(player, lines);
  slot->rowCount = static_cast<i16>(n);
  const i32 visible = slot->layout ? slot->layout->visibleRows : 0;
  // Both values are put back after the loop, since StatTable_GetHistoryIndex and other readers
  // would otherwise see the last visible row's selector.
  const i32 keptSelector = Info_GetHistoryEntryIndex();
  const i32 keptFlag = Info_GetCareerCardFlag();
  for (i32 r = 0; r < visible; ++r) {
    const i32 at = slot->firstRow + r;
    // Also guards against a negative firstRow, which would index before the array.
    if (at < 0 || at >= n) break;
    Info_SetHistoryEntryIndex(lines[at].selector);
    Info_SetCareerCardFlag(lines[at].cardRow);
    ListView_SetCurrentRow(at);
    ListView_LayoutRow(out, capacity, r, slot->columns, slot, player, nullptr);
  }
  Info_SetHistoryEntryIndex(keptSelector);
  Info_SetCareerCardFlag(keptFlag);
}

// The condition line of the card's bottom block.
void Condition(char* out, i32 capacity, const PlayerRecord* player) {
  // Writes out from its start instead of appending, so the caller hands it a buffer of its own.
  // Injury is shown only in franchise play and from 1 day up; otherwise energy decides, 51 being
  // \"Fine\" and 50 \"Tired\".
  const i32 days = StatsDB_GetPlayerField(player, StatField::INJURY_DAYS);
  if (Franchise_IsActive() && days >= 1) {
    Str_Format(out, static_cast<size_t>(capacity), days == 1 ? "Injured\n(%d Day)" : "Injured\n(%d Days)", days);
    return;
  }
  Str_Format(out, static_cast<size_t>(capacity), "%s", PR_GetI8(player, PR_ENERGY) >= 51 ? "Fine" : "Tired");
}

bool CardStatsKind(u16 kind) { return kind == SYM_Player_Card_BatStats_Menu || kind == SYM_Player_Card_PitchStats_Menu; }

bool IsCardPageField(u16 symbol) {
  return symbol == SYM_StatsDisp_Field || symbol == SYM_StatsADisp_Field || symbol == SYM_StatsBDisp_Field ||
         symbol == SYM_StatsCDisp_Field;
}

// The player card's position-familiarity lists: the fielding ratings and
// the familiarities, ordered by the player's values when a card opens.
u16 sCardFielding[16];

// The five ratings keep their fixed order in front; only the familiarities are sorted by the
// player's values. Each call overwrites the one shared list.
void OrderCardFielding(const PlayerRecord* player) {
  constexpr u16 kRatings[] = {167, 168, 170, 169, 171};
  i32 familiar[10] = {};
  i32 n = 0;
  // Only a pitcher gets 158. With it the ids number 9, and the terminator fills the last of the 10
  // places.
  if (PR_IsPitcher(player)) familiar[n++] = 158;
  for (i32 id = 159; id <= 166; ++id) familiar[n++] = id;
  familiar[n] = 0;
  StatsDB_SortFieldIdsByValue(player, familiar);
  i32 k = 0;
  for (u16 id : kRatings) sCardFielding[k++] = id;
  for (i32 i = 0; familiar[i]; ++i) sCardFielding[k++] = static_cast<u16>(familiar[i]);
  sCardFielding[k] = 0;
}

}  // namespace

const char* StatTable_ColourPrefix(int highlighted) { return highlighted ? kHighlightPrefix : kOtherPrefix; }

// ---- Colours ----

i32 StatTable_StatColour(const void*, i32, i32, const ListSlot* slot, i32 row, i32 column) {
  // The cursor's row and its column are both highlighted, forming a cross. Without a slot there is
  // no cursor and the plain colour is returned.
  if (slot && (row == slot->cursorRow || column == slot->columnCursor)) return 8;
  return 4;
}

// Picks out the man whose turn it is in his own side's batting order: he gets 4, or 8 with the
// cursor on his row, and everyone else gets 2. With no team there is no batter to match, so the
// answer is 2.
i32 StatTable_BatterColour(const void* record, i32, i32, const ListSlot* slot, i32 row, i32) {
  const PlayerRecord* player = AsPlayer(record);
  if (!player) return 2;
  const i32 side = SideOf(player);
  const GameTeam* team = Team_Get(side);
  const PlayerRecord* batter = team ? Lineup_GetPlayerAtBattingOrder(side, Team_GetBattingOrderIndex(team)) : nullptr;
  if (player != batter) return 2;
  return slot && row == slot->cursorRow ? 8 : 4;
}

i32 StatTable_RunnerColour(const void*, i32, i32, const ListSlot*, i32, i32) { return 4; }

// ---- Quick keys ----

void StatTable_QuickKeyText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  const ListSlot* first = ListView_GetSlot(0);
  switch (symbol) {
    case SYM_StatsTopB_Field: {
      // The side comes from slot 0's view and not from the slot being drawn, so this panel follows
      // the first list; without a slot 0 it falls back to side 0.
      const PlayerRecord* pitcher = Lineup_GetPlayerFromPosition(first ? first->view : 0, 1);
      // The layout is set on the slot before the row is laid out, because the layout call is given
      // the slot and not the layout. It stays set afterwards.
      slot->layout = &kQuickPitcherLayout;
      if (pitcher) ListView_LayoutRow(out, capacity, -1, kQuickPitcherColumns, slot, pitcher, StatTable_RunnerColour);
      return;
    }
    case SYM_StatsBTitle_Field:
      slot->layout = &kQuickPitcherLayout;
      ListView_LayoutHeader(out, capacity, kQuickPitcherColumns, slot, 0, 4);
      return;
    case SYM_StatsTopA_Field:
      slot->layout = &kQuickBatterLayout;
      if (slot->contextRecord)
        ListView_LayoutRow(out, capacity, -1, kQuickBatterColumns, slot, slot->contextRecord, StatTable_RunnerColour);
      return;
    case SYM_StatsATitle_Field:
      slot->layout = &kQuickBatterLayout;
      ListView_LayoutHeader(out, capacity, kQuickBatterColumns, slot, 0, 4);
      return;
    default: return;
  }
}

// ---- Pitcher status ----

void StatTable_PitcherStatusText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  // Both sides need a pitcher and a game line even though one call prints one side, so a gap on
  // either side leaves both panels blank.
  const PlayerRecord* pitchers[2] = {Lineup_GetPlayerFromPosition(0, 1), Lineup_GetPlayerFromPosition(1, 1)};
  if (!pitchers[0] || !pitchers[1]) return;
  const GamePlayerLine* lines[2] = {GStats_FindPlayerLine(0, pitchers[0]), GStats_FindPlayerLine(1, pitchers[1])};
  if (!lines[0] || !lines[1]) return;
  i32 side;
  switch (symbol) {
    case SYM_StatsBotmB_Field:
    case SYM_StatsTopB_Field: side = 1; break;
    case SYM_StatsBotmA_Field:
    case SYM_StatsTopA_Field: side = 0; break;
    default: return;
  }
  const PlayerRecord* p = pitchers[side];
  const GamePlayerLine* line = lines[side];
  if (symbol == SYM_StatsBotmB_Field || symbol == SYM_StatsBotmA_Field) {
    char text[64];
    // The empty line between strikes and balls is part of the panel's fixed spacing.
    Str_Format(text, sizeof text, "%d\n%d\n\n%d", GStats_GetLineI16(line, GPL_PITCHES),
               GStats_GetLineI16(line, GPL_STRIKES), GStats_GetLineI16(line, GPL_BALLS));
    Append(out, capacity, text);
    return;
  }
  // Four lines, each laid out on its own: season, then game.
  char lineText[4][64];
  // The tab with nothing after it leaves the game column empty, as this line has a season figure
  // only.
  Str_Format(lineText[0], sizeof lineText[0], "%1.2f\t", static_cast<double>(StatsDB_GetPlayerFieldFloat(p, StatField::ERA)));
  // Innings are printed with the extra outs after the point, not as a decimal fraction: 45 innings
  // and 2 outs read 45.2.
  Str_Format(lineText[1], sizeof lineText[1], "%d.%d\t%d.%d", PR_GetI16(p, PR_INNINGS), PR_GetI8(p, PR_EXTRA_OUTS),
             line->b[GPL_INNINGS], line->b[GPL_OUTS]);
  Str_Format(lineText[2], sizeof lineText[2], "%d\t%d", PR_GetI16(p, PR_STRIKEOUTS_PITCHED), line->b[GPL_STRIKEOUTS_PITCHED]);
  Str_Format(lineText[3], sizeof lineText[3], "%d\t%d", PR_GetI16(p, PR_WALKS_ALLOWED), line->b[GPL_WALKS_ALLOWED]);
  for (const auto& l : lineText) {
    StatTable_LayoutTabbedLine(out, capacity, l, slot->layout);
    StatTable_AppendNewline(out, capacity);
  }
}

// ---- Double switch, bullpen, substitutions ----

void StatTable_DoubleSwitchText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  // The bench rows do not touch the current row; the lineup rows set it as they go, so its rule
  // and fields can tell which row is being laid out.
  if (symbol == SYM_BenchDisp_Field) LayoutRows(out, capacity, slot, ListView_StandardColour, false);
  if (symbol == SYM_LineupDisp_Field) LayoutRows(out, capacity, slot, StatTable_StatColour, true);
}

void StatTable_BullpenText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  if (symbol == SYM_WarmupDisp_Field) {
    // The warm-up and bullpen fields show the rows of slots 1 and 0, whichever slot the request
    // came with. Passing no colour rule leaves the warm-up rows without colour codes.
    if (ListSlot* warm = OtherSlot(1)) LayoutRows(out, capacity, warm, nullptr, false);
  } else if (symbol == SYM_BullPenDisp_Field) {
    if (ListSlot* pen = OtherSlot(0)) {
      // LayoutRows reads the columns from the slot, so they are swapped for the call and restored
      // at once; the slot is shared and its own column list must survive.
      const u16* kept = pen->columns;
      pen->columns = kBullpenRowColumns;
      LayoutRows(out, capacity, pen, ListView_StandardColour, false);
      pen->columns = kept;
    }
  } else if (symbol == SYM_PitcherDisp_Field) {
    // A single pitcher outside the list, hence row -1.
    if (slot->contextRecord)
      ListView_LayoutRow(out, capacity, -1, kBullpenRowColumns, slot, slot->contextRecord, ListView_StandardColour);
  }
}

void StatTable_LineupText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  if (symbol == SYM_StatsTitle_Field) {
    StatTable_LayoutTabbedLine(out, capacity, "P\tB\tNAME\tAB\tH\tBB\tSO\tBA\tHR\tSB", &kLineupTitleLayout);
    return;
  }
  if (symbol != SYM_StatsDisp_Field) return;
  const i32 number = static_cast<i32>(slot - gListSlots);
  const i32 visible = ListView_CountRows(number) > 0 && slot->layout ? slot->layout->visibleRows : 0;
  // A row without a player is skipped before the current row is set, so the current row stays at
  // the last player laid out.
  for (i32 r = 0; r < visible && r + slot->firstRow < slot->rowCount; ++r) {
    const PlayerRecord* player = reinterpret_cast<const PlayerRecord*>(ListView_GetRowItem(number, r, nullptr));
    if (!player) continue;
    ListView_SetCurrentRow(slot->firstRow + r);
    const GamePlayerLine* line = GameLine(player);
    char text[256];
    // At-bats, hits, walks and strikeouts come from this game's line; average, home runs and
    // steals come from the player's record. The ten values must stay in the order of the title
    // line above.
    Str_Format(text, sizeof text, "%s\t%c\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d", StatTable_GetLineupPositionAbbrev(player),
               Letter(player, PR_BATS), StatTable_FitText(PlayerName(player).text, LINEUP_NAME_WIDTH),
               LineByte(line, GPL_AT_BATS), LineByte(line, GPL_HITS), LineByte(line, GPL_WALKS),
               LineByte(line, GPL_STRIKEOUTS), StatsDB_GetPlayerField(player, StatField::BATTING_AVERAGE),
               PR_GetI16(player, PR_HOME_RUNS), PR_GetI16(player, PR_STOLEN_BASES));
    StatTable_LayoutTabbedText(out, capacity, text, slot->layout);
  }
}

void StatTable_SubstitutionText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  switch (symbol) {
    case SYM_BenchDisp_Field: LayoutRows(out, capacity, slot, StandardColourOf(slot), false); return;
    case SYM_LineupDisp_Field: {
      const i32 number = static_cast<i32>(slot - gListSlots);
      // Called for its effect on the slot, not its result: the loop must run even with no rows,
      // because empty batting spots still get a line.
      ListView_CountRows(number);
      const i32 visible = slot->layout ? slot->layout->visibleRows : 0;
      for (i32 r = 0; r < visible; ++r) {
        // A nonzero userWords[2] shifts the current row by 10, so the third row of an unscrolled
        // list is reported as 12 instead of 2.
        ListView_SetCurrentRow(slot->firstRow + r + (slot->userWords[2] ? 10 : 0));
        // Rows past the end of the list are never asked for; they become null and take the
        // placeholder path below.
        const u8* item = r + slot->firstRow < slot->rowCount ? ListView_GetRowItem(number, r, nullptr) : nullptr;
        if (item) {
          ListView_LayoutRow(out, capacity, r, slot->columns, slot, item, StandardColourOf(slot));
        } else if (r < BATTING_SPOTS) {
          // An empty spot keeps its number and shows dashes: r = 3 prints 4 and seven dashes. Rows
          // from the tenth on are left out.
          Append(out, capacity, StatTable_ColourPrefix(r == slot->cursorRow));
          char text[64];
          Str_Format(text, sizeof text, "%d\t-\t-\t-\t-\t-\t-\t-", r + 1);
          StatTable_LayoutTabbedText(out, capacity, text, slot->layout);
        }
      }
      return;
    }
    case SYM_StatName_Field:
      // A slot without a cycle is treated as being on its first page, \"- Stats\".
      Append(out, capacity, slot->cycle && slot->cycle->index != 0 ? "- Ratings" : "- Stats");
      return;
    case SYM_TeamName_Field: {
      const i32 team = Lineup_GetTeam(slot->view);
      // Starts empty so that a team without a record prints a blank name. Teams 30 and 31 take
      // fixed All-Star names whatever the database holds.
      char name[TEAM_NAME_BYTES + 1] = "";
      if (const u8* record = TeamDB_GetTeam(team))
        PosText_CleanName(name, sizeof name, reinterpret_cast<const char*>(record + TR_NAME), TEAM_NAME_BYTES);
      const char* shown = team == 31 ? "American League All-Stars" : team == 30 ? "National League All-Stars" : name;
      char text[96];
      Str_Format(text, sizeof text, "%s Team: %s", slot->view ? "Home" : "Visiting", shown);
      Append(out, capacity, text);
      return;
    }
    default: return;
  }
}

// ---- The player card ----

void StatTable_PlayerCardText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  const PlayerRecord* player = AsPlayer(slot->contextRecord);
  if (!player) return;
  char text[512];
  switch (symbol) {
    case SYM_PitchRating_Field:
    case SYM_BatRating_Field:
    case SYM_FieldRating_Field: {
      // Several slots may serve the card's page; only slot 0 answers for the rating label.
      if (slot->slotNumber != 0) return;
      // Cursor plus scroll gives the column's place in the full list: cursor 2 with scroll 3 is
      // column 5. A column without a field or a definition leaves the label blank.
      const i32 field = ListView_GetColumnField(0, slot->columnCursor + slot->columnScroll);
      if (field && ListView_FindColumnDef(field)) Append(out, capacity, ListView_GetColumnLongLabel(field));
      return;
    }
    case SYM_PlayerPos_Field: Append(out, capacity, StatTable_GetPositionAbbrev(PR_GetI8(player, PR_POSITION))); return;
    case SYM_PlayerNum_Field:
      Str_Format(text, sizeof text, "%c%c", Letter(player, PR_UNIFORM), Letter(player, PR_UNIFORM + 1));
      Append(out, capacity, text);
      return;
    case SYM_PlayerName_Field: Append(out, capacity, PlayerName(player).text); return;
    case SYM_StatsTopA_Field: {
      i32 feet = 0, inches = PR_GetU8(player, PR_HEIGHT);
      // The height goes in through inches and both variables are rewritten in place, so the split
      // has to come before the formatting.
      StatTable_SplitFeetInches(&feet, &inches);
      Str_Format(text, sizeof text, "%s\t%c\t%c\t%d\t%d'%d\"\t%d", StatTable_GetPositionOrRoleAbbrev(player),
                 Letter(player, PR_BATS), Letter(player, PR_THROWS), PR_GetI8(player, PR_AGE), feet, inches,
                 PR_GetI16(player, PR_PHYSICAL_MEASURE));
      StatTable_LayoutTabbedLine(out, capacity, text, slot->layout);
      return;
    }
    case SYM_StatsBotmA_Field: {
      char condition[64];
      // Built in its own buffer because Condition overwrites its target. An injured player's text
      // contains a newline, so the block then takes six lines instead of five.
      Condition(condition, sizeof condition, player);
      const char* potential = Franchise_IsActive() ? StatTable_PotentialGradeOfPlayer(player) : "n/a";
      Str_Format(text, sizeof text, "%d\n%s\n%s\n%s\n%s", StatsDB_GetPlayerField(player, StatField::SCOUTED_OVERALL),
                 potential, StatTable_GradeLowIsBetter(player, StatsDB_GetPlayerField(player, static_cast<StatField>(216))),
                 StatTable_GradeScore(player, PR_GetI8(player, PR_CONFIDENCE)), condition);
      Append(out, capacity, text);
      return;
    }
    default: break;
  }
  // The fields handled above are the same on every card page; the remaining ones depend on the
  // slot's kind.
  if (!IsCardPageField(symbol)) return;
  const u16 kind = slot->kind;
  if (kind == SYM_Player_Card_Scouting_Menu) {
    if (slot->slotNumber != 0) return;
    static char report[2048];
    // The report is copied first because, for a pitcher, the pitch list is built into the same
    // buffer, and the wrapping has to see both together. The static buffer is shared, so each call
    // replaces the last report.
    Str_Format(report, sizeof report, "%s", Scout_BuildReport(player));
    if (PR_IsPitcher(player)) Scout_BuildPitchList(player, report);
    StatTable_WrapText(out, capacity, report, SCOUTING_WIDTH);
  } else if (CardStatsKind(kind)) {
    if (slot->columns) CareerPage(out, capacity, slot, player);
  } else if (slot->columns) {
    // The other card pages show one player as a single row, with no list behind it.
    ListView_LayoutRow(out, capacity, 0, slot->columns, slot, player, nullptr);
  }
}

void StatTable_CareerGraphText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot || symbol != SYM_PlayerName_Field) return;
  const PlayerRecord* player = AsPlayer(slot->contextRecord);
  if (!player) return;
  // Works on a copy, so the record's spelling is untouched. Only a to z are raised; other bytes
  // pass through unchanged.
  Name n = PlayerName(player);
  for (char* c = n.text; *c; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  Append(out, capacity, n.text);
}

// ---- Panels ----

void StatTable_FormatInningNumber(char* out, i32 capacity, i32 inning) {
  if (!out || capacity <= 0) return;
  if (inning < 0) inning = 0;
  // The teens all take \"th\", found by the tens digit within the last two: 11 and 112 both give 1
  // and read 11th and 112th, while 21 gives 2 and takes the suffix for 1.
  const i32 tens = inning % 100 / 10;
  const char* suffix = tens == 1 ? "th" : StatTable_OrdinalSuffix(inning % 10);
  Str_Format(out, static_cast<size_t>(capacity), "%d%s", inning, suffix);
}

void StatTable_FormatInning(char* out, i32 capacity) { StatTable_FormatInningNumber(out, capacity, gGame.inning); }

void StatTable_DueUpText(char* out, i32 capacity, i32 spot, i32 side) {
  if (!out || capacity <= 0) return;
  Append(out, capacity, kHighlightPrefix);
  // The first title is a blank that stands over the batting-hand letter.
  StatTable_LayoutTabbedText(out, capacity, " \tNAME\tAB\tR\tH\tRBI\tHR\tSO", &kDueUpLayout);
  Append(out, capacity, kOtherPrefix);
  for (i32 k = 0; k < DUE_UP_BATTERS; ++k) {
    const PlayerRecord* batter = DueUpBatter(side, spot, k);
    // A missing batter is passed over without a placeholder, so the panel may have fewer than
    // three rows.
    if (!batter) continue;
    const GamePlayerLine* line = GStats_FindPlayerLine(side, batter);
    char text[192];
    Str_Format(text, sizeof text, "%c\t%s\t%d\t%d\t%d\t%d\t%d\t%d", Letter(batter, PR_BATS),
               StatTable_FitText(StatTable_ShortPlayerName(batter), DUE_UP_NAME_WIDTH), LineByte(line, GPL_AT_BATS),
               LineByte(line, GPL_RUNS), LineByte(line, GPL_HITS), LineByte(line, GPL_RBI),
               LineByte(line, GPL_HOME_RUNS), LineByte(line, GPL_STRIKEOUTS));
    StatTable_LayoutTabbedText(out, capacity, text, &kDueUpLayout);
  }
}

void StatTable_DueUpRows(char* out, i32 capacity, i32 spot, i32 side) {
  if (!out || capacity <= 0) return;
  // Starts the text afresh, unlike StatTable_DueUpText, which adds to what the buffer holds.
  out[0] = 0;
  // DueUpBatter corrects only its own copy of the spot; it is corrected here too because the
  // printed number is worked out from it. Spot 8 prints 9, 1 and 2.
  if (spot < 0 || spot >= BATTING_SPOTS) spot = 0;
  for (i32 k = 0; k < DUE_UP_BATTERS; ++k) {
    const PlayerRecord* batter = DueUpBatter(side, spot, k);
    if (!batter) continue;
    char text[96];
    Str_Format(text, sizeof text, "%d\t%c\t%s", (spot + k) % BATTING_SPOTS + 1, Letter(batter, PR_BATS),
               StatTable_ShortPlayerName(batter));
    StatTable_LayoutTabbedText(out, capacity, text, &kDueUpRowsLayout);
  }
}

// ---- The statistics note ----

namespace {

// He has a value above 0 and none of his team's players has more.
bool LeadsTeam(const PlayerRecord* player, StatField id) {
  // Ties count as leading, since only a strictly greater value disqualifies: with 12, 12 and 9 on
  // a team, both players with 12 lead. A value of 0 never does, even if the whole team has 0.
  const i32 mine = StatsDB_GetPlayerField(player, id);
  if (mine <= 0) return false;
  // The player's team is the only condition, and QUERY_END closes the list of terms.
  const StatQuery team[] = {{static_cast<u16>(StatField::TEAM), PR_GetI8(player, PR_TEAM)}, {QUERY_END, 0}};
  for (StatsSlot* m = StatsDB_NextMatch(nullptr, team, 0); m; m = StatsDB_NextMatch(m, team, 0))
    if (StatsDB_GetPlayerField(StatsDB_SlotRecord(m), id) > mine) return false;
  return true;
}

}  // namespace

void StatTable_AppendLeaderStats(const PlayerRecord* player, const i32* fields, const i32* marks, char* out,
                                 i32 capacity) {
  if (!out || capacity <= 0) return;
  PosText t = PosText_Begin(out, capacity);
  // fields ends with 0, and marks runs parallel to it by index, so it needs an entry for each
  // field. A null player or an empty list still yields the closing newline, which keeps the line
  // count steady.
  if (player && fields && fields[0]) {
    PosText_PutText(&t, "- ", 0);
    for (i32 i = 0; fields[i]; ++i) {
      const i32 field = fields[i];
      if (i > 0) PosText_PutText(&t, "  ", 0);
      ListView_AppendFieldText(out, capacity, player, field);
      // The field text was written through out itself, so the old cursor no longer points at the
      // end; it must be taken again or the label would overwrite the value.
      t = PosText_Begin(out, capacity);
      PosText_PutChar(&t, ' ');
      PosText_PutText(&t, ListView_GetColumnShortLabel(field), 0);
      const StatField id = static_cast<StatField>(field);
      // The mark is tested first so that the walk over the team's players is made only for fields
      // that ask for it.
      if (marks && marks[i] && LeadsTeam(player, id)) PosText_PutChar(&t, '*');
    }
  }
  PosText_PutChar(&t, '\n');
}

// ---- In-game setters ----

i32 ListView_SetViewInGame(i32 slot, i32 view) {
  ListSlot* s = ListView_GetSlot(slot);
  if (!s) return 0;
  s->view = static_cast<i8>(view);
  // A list may filter by side under any of these codes, so whichever terms it has get the new
  // view; codes it lacks are passed over. The recount comes last because it has to see the changed
  // terms.
  for (u16 code : {static_cast<u16>(QUERY_NOT_YET_USED), static_cast<u16>(QUERY_USED),
                   static_cast<u16>(QUERY_IN_LINEUP), static_cast<u16>(QUERY_NOT_IN_LINEUP),
                   static_cast<u16>(StatField::GAME_SIDE)})
    if (StatQuery* t = ListView_FindTerm(s, code)) t->value = view;
  return ListView_CountRows(slot);
}

void ListView_SetPageInGame(i32 slot, i32 page) {
  ListSlot* s = ListView_GetSlot(slot);
  if (!s) return;
  s->page = page;
  if (ListView_IsKind(s->kind, {SYM_BoxScore1_Menu, SYM_BoxScore2_Menu})) {
    // The box-score pages start again from the top with no rows before the scroll call; other
    // kinds keep their position.
    s->rowCount = 0;
    s->firstRow = 0;
  }
  ListView_Scroll(slot, 0, 1);
}

void ListView_SetContextRecordInGame(i32 slot, const void* record) {
  ListSlot* s = ListView_GetSlot(slot);
  if (!s) return;
  // The card's familiarity order depends on the player, so it is worked out again for each new
  // one. Clearing the record with null leaves the last order in place.
  if (record && ListView_IsPlayerCardKind(s->kind)) {
    OrderCardFielding(AsPlayer(record));
    for (ListSlot& other : gListSlots)
      if (other.columns == gCardFieldingColumns) other.columns = sCardFielding;
  }
  // Only the pointer is stored, so the record must stay valid for as long as the slot refers to
  // it.
  s->contextRecord = record;
}

void ListView_SetContextRecordPlain(i32 slot, const void* record) {
  // Leaves the column lists alone even on a player card, unlike ListView_SetContextRecordInGame.
  if (ListSlot* s = ListView_GetSlot(slot)) s->contextRecord = record;
}

// ---- State words ----

i32 StatTable_GetValueWord() { return sValueWord; }
void StatTable_SetValueWord(i32 value) { sValueWord = value; }
// Reads the shared selector that CareerPage changes for each row, so during a row's layout it
// names that row's line.
i32 StatTable_GetHistoryIndex() { return Info_GetHistoryEntryIndex(); }
