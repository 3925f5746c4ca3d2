// The user-record pages (the users' statistics, the user list, the high
// scores, the batting tendencies by pitch type and zone) and Ziv Azuz's
// player choice (each of up to four players picks a batter and a pitcher).
// User names come from the memory card and pass through the cleaning
// writers.
#include <cstdio>

#include "frontend/flash_symbol_ids.h"
#include "hud/duel.h"
#include "hud/duel_screens.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "play/pitcher.h"
#include "screens/profile.h"
#include "season/info_local.h"
#include "season/info_pages.h"

namespace {

constexpr i32 kPitchFilterRows = 18;  // "ALL" and the 17 pitch types
constexpr i32 kDuelPlayers = 4;

// Never null, so callers can read visibleRows without a test of their own.
const ListLayout* LayoutOf(const ListSlot* slot) { return slot && slot->layout ? slot->layout : &gDefaultListLayout; }

// The high-score categories by page: title and the user field ranked.
struct HighScoreCategory {
  const char* title;
  // The field id that goes into the third column of sHighScoreColumns.
  u16 field;
};
// The slot's page number is the index into this table, so the order of the entries is the order of
// the pages.
constexpr HighScoreCategory kHighScores[] = {
    {"Most Wins", 323},         {"Most Losses", 324}, {"Best Winning Percentage", 325},
    {"Batting Champions", 330}, {"Most Runs", 327},   {"Home Run Leaders", 326},
};
// RANK, Name and the category's field (written in before each use).
u16 sHighScoreColumns[] = {309, 321, 323, 0};

const HighScoreCategory* Category(const ListSlot* slot) {
  const i32 page = slot->page;
  // Null for a page outside the table, which callers must test before using the title or the
  // field.
  return page >= 0 && page < static_cast<i32>(sizeof kHighScores / sizeof kHighScores[0]) ? &kHighScores[page] : nullptr;
}

// The 17 tendency values (the overall one first) and the zone texts.
constexpr u16 kTendencyColumns[] = {349, 333, 334, 335, 336, 337, 338, 339, 340,
                                    341, 342, 343, 344, 345, 346, 347, 348, 0};
constexpr u16 kZoneColumns[] = {367, 368, 369, 370, 371, 0};

// The user record the tendency pages describe. A cursor below 0 counts as row 0, and null comes
// back when the slot has no list number.
const void* CursorUser(const ListSlot* slot) {
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0) return nullptr;
  ListView_CountRows(n);
  return ListView_GetItem(n, slot->cursorRow >= 0 ? slot->cursorRow : 0);
}

// ---- Ziv Azuz ----

template <size_t N>
i32 PlayerOf(const u16 (&fields)[N], u16 symbol) {
  // Returns the player number, 0 to 3, whose field the symbol is, or -1. Callers compare the
  // result with a player number already checked to be in range, so -1 matches nobody.
  for (size_t i = 0; i < N; ++i)
    if (fields[i] == symbol) return static_cast<i32>(i);
  return -1;
}
// In this table and the four after it the index is the player number. The A fields show the
// batter, the B fields the pitcher.
constexpr u16 kDuelLists[kDuelPlayers] = {SYM_StatsDisp1_Field, SYM_StatsDisp2_Field, SYM_StatsDisp3_Field,
                                          SYM_StatsDisp4_Field};
constexpr u16 kDuelNamesA[kDuelPlayers] = {SYM_PlayerName1A_Field, SYM_PlayerName2A_Field, SYM_PlayerName3A_Field,
                                           SYM_PlayerName4A_Field};
constexpr u16 kDuelNamesB[kDuelPlayers] = {SYM_PlayerName1B_Field, SYM_PlayerName2B_Field, SYM_PlayerName3B_Field,
                                           SYM_PlayerName4B_Field};
constexpr u16 kDuelStatsA[kDuelPlayers] = {SYM_PlayerStats1A_Field, SYM_PlayerStats2A_Field, SYM_PlayerStats3A_Field,
                                           SYM_PlayerStats4A_Field};
constexpr u16 kDuelStatsB[kDuelPlayers] = {SYM_PlayerStats1B_Field, SYM_PlayerStats2B_Field, SYM_PlayerStats3B_Field,
                                           SYM_PlayerStats4B_Field};
constexpr u16 kDuelColumns[] = {2, 33, 0};

// The choosing lists sit on dark columns: light rows, the cursor's in gold.
i32 DuelPickColour(const void*, i32, i32, const ListSlot* slot, i32 row, i32) {
  // Only the slot and the row matter here; the other parameters are there to fit the colour
  // callback's signature.
  return slot && row == slot->cursorRow ? 9 : 1;
}

bool Choosing(i32 mode) { return mode == DUEL_PICK_HITTER || mode == DUEL_PICK_PITCHER; }

// The player a side's fields show: the one under the cursor while that
// side is being chosen, else the chosen one.
const PlayerRecord* DuelSidePlayer(i32 p, bool pitcher) {
  // While a player picks his hitter, the batter fields follow his cursor and the pitcher fields
  // keep showing the pitcher already set, and the other way round. The list number equals the
  // player number, so p serves for both.
  const i32 mode = Duel_GetPlayerPickMode(p);
  if (mode == (pitcher ? DUEL_PICK_PITCHER : DUEL_PICK_HITTER))
    return reinterpret_cast<const PlayerRecord*>(ListView_GetItem(p, ListView_GetCursorRow(p)));
  return pitcher ? Duel_GetPitcher(p) : Duel_GetHitter(p);
}

void DuelList(char* out, i32 capacity, ListSlot* slot, i32 p) {
  // The columns are set and counted before the mode is looked at, so the slot has them even when
  // the list itself stays empty.
  slot->columns = kDuelColumns;
  ListView_CountColumns(slot);
  // A player who is not picking gets no list at all.
  if (!Choosing(Duel_GetPlayerPickMode(p))) return;
  // The list must be filled before its rows are counted, or the test below would see the earlier
  // contents.
  Duel_FillPlayerList(p);
  if (ListView_CountRows(p) == 0) {
    PosText t = PosText_Begin(out, capacity);
    PosText_PutCode(&t, 3, 1);
    PosText_PutText(&t, "No Players", 0);
    return;
  }
  InfoText_LayoutRows(out, capacity, slot, kDuelColumns, DuelPickColour);
}

}  // namespace

// Writes the visible part of the filter list, a name per line. Any other symbol just clears the
// output.
void Info_PitchFilterText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  out[0] = 0;
  if (symbol != SYM_PitchTypes_Field) return;
  for (i32 r = 0; r < LayoutOf(slot)->visibleRows; ++r) {
    // The entry number includes the scroll position: with firstRow 5 and 4 visible rows, entries 5
    // to 8 are written, which are pitch types 4 to 7.
    const i32 t = slot->firstRow + r;
    if (t >= kPitchFilterRows) break;
    if (t == 0) {
      InfoText_Append(out, capacity, "ALL\n");
    } else {
      char name[24];
      // Entry 0 is "ALL", so the types start one later and the last entry, 17, reads type 16. The
      // field's own size bounds the read of the name.
      PosText_CleanName(name, sizeof name, Pitcher_GetPitchType(t - 1)->name, sizeof(PitchType::name));
      InfoText_Append(out, capacity, "%s\n", name);
    }
  }
}

void Info_UserStatsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (symbol != SYM_StatsDisp_Field) return;
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0) return;
  ListView_CountRows(n);
  const i32 users = Profile_CountUsers();
  for (i32 r = 0; r < LayoutOf(slot)->visibleRows; ++r) {
    const u8* item = ListView_GetItem(n, r);
    // An empty row is skipped, not taken as the end of the list.
    if (!item) continue;
    // The current row is counted from the top of the list, while the item and the layout take the
    // row on the screen.
    ListView_SetCurrentRow(slot->firstRow + r);
    // The entry just past the last user stands for a new one: with 3 users and an unscrolled list,
    // rows 0 to 2 are users and row 3 gets this label.
    if (r == users) {
      PosText t = PosText_Begin(out, capacity);
      PosText_PutCode(&t, 3, 8);
      StatTable_LayoutTabbedLine(out, capacity, "[create new user]", LayoutOf(slot));
      StatTable_AppendNewline(out, capacity);
    } else {
      ListView_LayoutRow(out, capacity, r, slot->columns, slot, item, Info_ColourCursor);
    }
  }
}

void Info_UserListText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (symbol != SYM_StatsDisp_Field || !slot) return;
  // ListView_LayoutListBody takes no colour argument, so the callback must be stored in the slot
  // before the call.
  slot->colour = Info_ColourCursor;
  ListView_LayoutListBody(out, capacity, slot);
}

void Info_UserHighScoresText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  const HighScoreCategory* category = Category(slot);
  // Must come before the layout below, which reads the field from the shared array. For a page
  // outside the table the array keeps the field of the last valid one, and no title is written.
  if (category) sHighScoreColumns[2] = category->field;
  slot->columns = sHighScoreColumns;
  if (symbol == SYM_StatsDisp_Field) InfoText_LayoutRows(out, capacity, slot, sHighScoreColumns, Info_ColourCursor);
  if (symbol == SYM_StatName_Field && category) InfoText_Append(out, capacity, "%s", category->title);
}

void Info_BatTendenciesText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  // The filter writer clears its output first, but it is only called for its own field, so the
  // statistics text is never wiped.
  if (symbol == SYM_PitchTypes_Field) Info_PitchFilterText(out, capacity, slot, symbol);
  if (symbol == SYM_StatsDisp_Field)
    Info_LayoutFieldColumns(out, capacity, kTendencyColumns, slot, CursorUser(slot), nullptr, nullptr);
}

// Same filter list as Info_BatTendenciesText; the body differs in its field symbol and in using
// the zone columns.
void Info_BatTendenciesZoneText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  if (symbol == SYM_PitchTypes_Field) Info_PitchFilterText(out, capacity, slot, symbol);
  if (symbol == SYM_StatsTopA_Field)
    Info_LayoutFieldColumns(out, capacity, kZoneColumns, slot, CursorUser(slot), nullptr, nullptr);
}

// Each slot draws only the fields of the player whose number it carries: slot 2 answers to the
// third entry of each symbol table and ignores the rest.
void Info_DuelPlayersText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  const i32 p = InfoText_SlotNumber(slot);
  // This test comes first because p then serves as a player number and a list number without
  // further checks.
  if (p < 0 || p >= kDuelPlayers || !out || capacity <= 0) return;
  if (PlayerOf(kDuelLists, symbol) == p) {
    DuelList(out, capacity, slot, p);
    return;
  }
  const bool nameA = PlayerOf(kDuelNamesA, symbol) == p, nameB = PlayerOf(kDuelNamesB, symbol) == p;
  if (nameA || nameB) {
    // nameB doubles as the choice of side: true asks for the pitcher, false for the batter.
    // Nothing is written while that side has no player.
    if (const PlayerRecord* player = DuelSidePlayer(p, nameB)) {
      char name[64];
      PosText_CleanName(name, sizeof name, PR_GetText(player, PR_NAME), 24);
      InfoText_Append(out, capacity, "%s", name);
    }
    return;
  }
  if (PlayerOf(kDuelStatsA, symbol) == p) {
    if (const PlayerRecord* batter = DuelSidePlayer(p, false))
      InfoText_Append(out, capacity, "AVG: %s HR: %d",
                      StatTable_FormatAverage(batter, StatsDB_GetPlayerField(batter, static_cast<StatField>(200))).text,
                      StatsDB_GetPlayerField(batter, static_cast<StatField>(230)));
  } else if (PlayerOf(kDuelStatsB, symbol) == p) {
    if (const PlayerRecord* pitcher = DuelSidePlayer(p, true))
      InfoText_Append(out, capacity, "ERA: %4.2f SO: %d",
                      static_cast<double>(StatsDB_GetPlayerFieldFloat(pitcher, static_cast<StatField>(272))),
                      StatsDB_GetPlayerField(pitcher, static_cast<StatField>(262)));
  }
}
