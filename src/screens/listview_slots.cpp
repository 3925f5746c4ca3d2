// The eight list slots: opening a list of a kind, the kind adjustments,
// the slots' fields and the state stack that screens push around their
// sub-screens.
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/shell.h"
#include "franchise/franchise_lists.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "screens/ingame_pages.h"
#include "screens/listview_local.h"
#include "screens/profile.h"
#include "sound/sfx.h"

// Turns a menu kind into a ready list slot and keeps the slot fields that the row and screen code
// read. Opening runs in a fixed order: Begin sets defaults, Apply lays the kind's table row over
// them, Adjust or the in-game rules make exceptions, and Finish derives the cursor, column count
// and scroll bars from the result. Slot 0 has to be opened before the others, because opening it
// zeroes the whole array. Push and pop copy that array as one block, and a pop sorts again because
// the slots do not hold the rows themselves.
ListSlot gListSlots[LIST_SLOTS];

namespace {

// Pointers are copied as they are, so what they point at, such as a cycle's current index, is not
// part of a saved state.
ListSlot sStack[LIST_STATE_DEPTH][LIST_SLOTS];
// Both the number of saved states and the index where the next push writes.
i32 sDepth = 0;
i32 sPopPending = 0;

// The base query every list starts from: team 0's major leaguers.
constexpr StatQuery kBaseQuery[] = {{static_cast<u16>(StatField::TEAM), 0}, {199, 0}, {QUERY_END, 0}};

// These adapters give the four databases one signature with an untyped record. The casts hold only
// while the record comes from the database named by the slot's source, which is why the
// Use...Accessors methods set source and getters together.
int PlayerIsInteger(i32 field) { return StatsDB_IsFieldNotFloat(static_cast<StatField>(field)); }
// A null record reads as 0, or as empty text in the text getters, because ListView_GetRowItem
// returns null for heading rows and for rows past the end.
f32 PlayerFloat(const void* r, i32 field) {
  return r ? StatsDB_GetPlayerFieldFloat(static_cast<const PlayerRecord*>(r), static_cast<StatField>(field)) : 0.0f;
}
i32 PlayerInt(const void* r, i32 field) {
  return r ? StatsDB_GetPlayerField(static_cast<const PlayerRecord*>(r), static_cast<StatField>(field)) : 0;
}
const char* PlayerText(const void* r, i32 field) {
  return r ? StatsDB_GetPlayerFieldText(static_cast<const PlayerRecord*>(r), static_cast<StatField>(field)) : "";
}
int CoachIsInteger(i32 field) { return Staff_IsIntegerField(field); }
f32 CoachFloat(const void* r, i32 field) { return r ? Staff_GetFieldFloat(static_cast<const u8*>(r), field) : 0.0f; }
i32 CoachInt(const void* r, i32 field) { return r ? Staff_GetField(static_cast<const u8*>(r), field) : 0; }
int UserIsInteger(i32 field) { return UserRec_IsIntegerField(field); }
f32 UserFloat(const void* r, i32 field) { return r ? UserRec_GetFloatField(r, field) : 0.0f; }
i32 UserInt(const void* r, i32 field) { return r ? UserRec_GetIntField(r, field) : 0; }
// Coach and user slots take this so that getText can be called on them too and gives an empty
// string.
const char* NoText(const void*, i32) { return ""; }
int TeamIsInteger(i32 field) { return TeamDB_IsFieldNotFloat(field); }
f32 TeamFloat(const void* r, i32 field) { return r ? TeamDB_GetFieldFloat(static_cast<const u8*>(r), field) : 0.0f; }
i32 TeamInt(const void* r, i32 field) { return r ? TeamDB_GetField(static_cast<const u8*>(r), field) : 0; }
const char* TeamText(const void* r, i32 field) { return r ? TeamDB_GetFieldText(static_cast<const u8*>(r), field) : ""; }


// The adjustments of the kinds that open differently from their table row.
void Adjust(ListSlot* s) {
  // Apply has already stored the kind and the table's settings, so whatever is assigned from here
  // on overrides the table row.
  const u16 k = s->kind;
  // Setting a cycle also decides the columns: Finish replaces the table's columns with the first
  // list of the cycle.
  if (ListView_IsKind(k, {SYM_PlayerFinder_Menu, SYM_Season_PostPlayerStats_Menu, SYM_Franchise_PostPlayerStats_Menu,
                          SYM_Trny_Player_Stats_Menu}))
    s->cycle = &gPlayerStatsCycle;
  if (ListView_IsKind(k, {SYM_Season_TeamStandings_Menu, SYM_Franchise_TeamStandings_Menu, SYM_Team_Standings_Menu})) {
    // The sort takes no slot: it orders the team database itself, not just this list.
    TeamDB_SortByField(TF_STANDINGS_KEY);
    s->noCursor = 1;
    s->noColumnBar = 1;
    s->argument = 0;
    ListView_UseTeamAccessors(s);
  }
  if (ListView_IsKind(k, {SYM_Franchise_PowerAlley_Menu, SYM_Season_TeamStats_Menu, SYM_Franchise_TeamStats_Menu,
                          SYM_Trny_Team_Stats_Menu, SYM_Team_Stats_Menu, SYM_Rosters_ReleaseTeam_Menu,
                          SYM_Rosters_Summary_Menu}))
    ListView_UseTeamAccessors(s);
  if (ListView_IsKind(k, {SYM_Franchise_CustomBudgets_Menu})) {
    ListView_UseTeamAccessors(s);
    s->argument = 1;
  }
  // The budgets and the power rankings list every club: the base query's
  // player terms would keep only the first.
  if (ListView_IsKind(k, {SYM_Franchise_CustomBudgets_Menu, SYM_Franchise_PowerAlley_Menu}))
    ListView_CopyQuery(s, nullptr);
  if (ListView_IsKind(k, {SYM_Franchise_Simulation_Menu})) {
    ListView_UseTeamAccessors(s);
    s->argument = 0;
  }
  if (ListView_IsKind(k, {SYM_Rosters_ReleaseTeam_Menu, SYM_Franchise_MinorLeagueReport, SYM_Franchise_Day_Menu,
                          SYM_Season_Day_Menu}))
    s->noColumnBar = 1;
  if (ListView_IsKind(k, {SYM_SignIn_Menu, SYM_Rosters_Details_Menu, SYM_Duel_PlayerSel_Menu, SYM_Online_Challenge_Menu}))
    s->noCursor = 1;
  if (ListView_IsKind(k, {SYM_Franchise_Manager_Summary_Menu, SYM_Franchise_TradeInfo_Menu,
                          SYM_Franchise_TeamSummary_Menu, SYM_Season_Scouting_Menu, SYM_Trny_Scouting_Menu,
                          SYM_Franchise_Scouting_Menu, SYM_Season_Schedule_Menu, SYM_Franchise_Schedule_Menu})) {
    s->noCursor = 1;
    s->noColumnBar = 1;
  }
  if (ListView_IsKind(k, {SYM_Franchise_AllStar_Menu, SYM_Season_AllStar_Menu})) StatsDB_SortByField(static_cast<StatField>(37));
  if (ListView_IsKind(k, {SYM_Franchise_MinorLeagueManager_Menu})) StatsDB_SortByField(static_cast<StatField>(34));
  // Changes or adds one term and keeps the rest of the query that Apply left, unlike
  // ListView_CopyQuery, which replaces it whole.
  if (ListView_IsKind(k, {SYM_Franchise_Contracts_Menu})) ListView_SetTerm(s, 16, 10);
  // The caller's argument is discarded here: slot 0 gets 1 and the other slots get 0.
  if (ListView_IsKind(k, {SYM_Season_News_Menu, SYM_Franchise_News_Menu})) s->argument = s->slotNumber == 0 ? 1 : 0;
  // Until a sort column is chosen, sortColumn is -1 and the leaders are ranked by the field at
  // index 3 of these columns.
  if (ListView_IsKind(k, {SYM_Trny_League_Leaders_Menu, SYM_Season_LeagueLeaders_Menu, SYM_Franchise_LeagueLeaders_Menu})) {
    s->columns = gLeadersColumns;
    s->noColumnBar = 1;
  }
  if (ListView_IsKind(k, {SYM_Season_Major_Roster, SYM_Franchise_Major_Roster, SYM_Season_Minor_Roster,
                          SYM_Franchise_Minor_Roster})) {
    // Slot 0 lists the minor leaguers, the others the major leaguers.
    const StatQuery q[] = {{static_cast<u16>(StatField::TEAM), s->team}, {199, s->slotNumber == 0 ? 1 : 0}, {QUERY_END, 0}};
    ListView_CopyQuery(s, q);
  }
  ListView_AdjustBySlot(s);
  // Kind 0 matches no table row, so Begin's highlight symbols would still be in place. The test
  // stands last so that no earlier rule can bring the cursor or the bars back.
  if (k == 0) {
    s->rowHighlight = 0;
    s->columnHighlight = 0;
    s->noCursor = 1;
    s->noColumnBar = 1;
  }
}

// What opening and opening an in-game list share before and after the
// kind's own adjustments.
ListSlot* Begin(i32 slot, i32 argument) {
  // The refusal comes before the menu sounds are blocked, so callers can simply return on null.
  // Once past this point they must reach Finish, which unblocks the sounds.
  if (!ListView_ValidSlot(slot)) {
    Sys_Print("ListView_Open: a slot outside 0-7 refused\n");
    return nullptr;
  }
  Sfx_BlockMenuSounds();
  // Opening slot 0 starts a new screen and wipes all eight slots. The sort columns then need -1,
  // since the 0 left by the memset is a valid column and ListView_PopState would take it for a
  // sorted list.
  if (slot == 0) {
    std::memset(static_cast<void*>(gListSlots), 0, sizeof gListSlots);
    for (ListSlot& s : gListSlots) s.sortColumn = -1;
  }
  // For a slot other than 0, fields not assigned below, such as userWords and date, keep what the
  // slot held before.
  ListSlot* s = &gListSlots[slot];
  s->slotNumber = static_cast<i8>(slot);
  s->layout = &gDefaultListLayout;
  s->sortColumn = -1;
  ListView_UsePlayerAccessors(s);
  s->sideWord = -1;
  s->firstRow = 0;
  s->rowHighlight = SYM_StatLineBackrnd_Pix;
  s->columnHighlight = SYM_ColumnBack_Pix;
  s->vBar = SYM_scrollV1_floop;
  s->hBar = SYM_scrollH1_floop;
  s->noCursor = 0;
  s->noColumnBar = 0;
  s->argument = argument;
  s->cycle = nullptr;
  s->text = nullptr;
  s->columns = nullptr;
  Shell_SetMenuSoundMask(24);
  ListView_CopyQuery(s, kBaseQuery);
  return s;
}

// A null table field leaves Begin's default standing. The kind comes from the caller and not from
// the entry, so a kind without a table row is still recorded although the entry found has kind 0.
void Apply(ListSlot* s, const ListKindEntry* e, u16 kind) {
  if (e->text) s->text = e->text;
  if (e->columns) s->columns = e->columns;
  if (e->layout) s->layout = e->layout;
  if (e->query) ListView_CopyQuery(s, e->query);
  s->kind = kind;
}

// Runs last because the adjustments may still change the cycle, the layout and the columns. The
// cycle object is shared and keeps its index between openings, so it is set back to 0, which
// Qualifies reads as batting for lists other than the leaders.
void Finish(ListSlot* s, i32 slot) {
  if (s->cycle) {
    s->cycle->index = 0;
    s->columns = s->cycle->lists[0];
  }
  ListView_SetTeam(slot, 0);
  // A negative firstSelectable becomes column 0.
  s->columnCursor = static_cast<i8>(s->layout->firstSelectable > 0 ? s->layout->firstSelectable : 0);
  ListView_ClearMarks(slot);
  Sfx_UnblockMenuSounds();
  ListView_CountColumns(s);
  ListView_InitScrollBars(slot);
}

}  // namespace

bool ListView_ValidSlot(i32 slot) { return slot >= 0 && slot < LIST_SLOTS; }
ListSlot* ListView_GetSlot(i32 slot) { return ListView_ValidSlot(slot) ? &gListSlots[slot] : nullptr; }

bool ListView_IsKind(u16 kind, std::initializer_list<u16> kinds) {
  for (u16 k : kinds)
    if (k == kind) return true;
  return false;
}

// The table must end with an entry of kind 0. The result is never null, so Apply can read it
// unchecked, and the first of two equal kinds wins.
const ListKindEntry* ListView_FindKind(const ListKindEntry* table, u16 kind) {
  const ListKindEntry* e = table;
  for (; e->kind; ++e)
    if (e->kind == kind) return e;
  return e;  // the terminating entry: nothing
}

// Copies at most LIST_QUERY_TERMS - 1 terms and fills the rest with QUERY_END, so a stored query
// is always terminated; further terms are dropped. The base query fills entries 0 and 1 and leaves
// QUERY_END from entry 2 on. A null query leaves no terms at all.
void ListView_CopyQuery(ListSlot* s, const StatQuery* q) {
  i32 n = 0;
  for (; q && q[n].code != QUERY_END && n < LIST_QUERY_TERMS - 1; ++n) s->query[n] = q[n];
  for (; n < LIST_QUERY_TERMS; ++n) s->query[n] = StatQuery{QUERY_END, 0};
}

// The source also tells ListView_GetRowItem and FullCount which database to walk when the kind has
// no rule of its own there.
void ListView_UsePlayerAccessors(ListSlot* s) {
  s->source = LIST_PLAYERS;
  s->isInteger = PlayerIsInteger;
  s->getFloat = PlayerFloat;
  s->getInt = PlayerInt;
  s->getText = PlayerText;
  s->colour = nullptr;
}

// The standard colour rule reads a player's injury; other records take
// the cursor colours alone.
void ListView_UseTeamAccessors(ListSlot* s) {
  s->source = LIST_TEAMS;
  s->isInteger = TeamIsInteger;
  s->getFloat = TeamFloat;
  s->getInt = TeamInt;
  s->getText = TeamText;
  s->colour = ListView_PlainColour;
}

void ListView_UseCoachAccessors(ListSlot* s) {
  s->source = LIST_COACHES;
  s->isInteger = CoachIsInteger;
  s->getFloat = CoachFloat;
  s->getInt = CoachInt;
  s->getText = NoText;
  s->colour = ListView_PlainColour;
}

void ListView_UseUserAccessors(ListSlot* s) {
  s->source = LIST_USERS;
  s->isInteger = UserIsInteger;
  s->getFloat = UserFloat;
  s->getInt = UserInt;
  s->getText = NoText;
  s->colour = ListView_PlainColour;
}

// The pointer leads into the slot's own query, so writing through it changes the list. Of several
// terms with the same code only the first is found.
StatQuery* ListView_FindTerm(ListSlot* s, u16 code) {
  for (StatQuery& q : s->query) {
    if (q.code == QUERY_END) return nullptr;
    if (q.code == code) return &q;
  }
  return nullptr;
}

// An existing term is changed in place; otherwise the new one takes the first QUERY_END entry and
// the terminator moves up by one. On the base query, code 16 goes into entry 2 and QUERY_END into
// entry 3. The loop stops one short of the end to leave room for the terminator, so a full query
// stays unchanged.
void ListView_SetTerm(ListSlot* s, u16 code, i32 value) {
  if (StatQuery* q = ListView_FindTerm(s, code)) {
    q->value = value;
    return;
  }
  for (i32 i = 0; i < LIST_QUERY_TERMS - 1; ++i) {
    if (s->query[i].code != QUERY_END) continue;
    s->query[i] = StatQuery{code, value};
    s->query[i + 1] = StatQuery{QUERY_END, 0};
    return;
  }
}

// Player card kinds are passed on before Begin, since their rows are looked up in gInGameListKinds
// and Adjust does not apply to them.
void ListView_Open(i32 slot, u16 kind, i32 argument) {
  if (ListView_IsPlayerCardKind(kind)) {
    ListView_OpenStatList(slot, kind, argument);
    return;
  }
  ListSlot* s = Begin(slot, argument);
  if (!s) return;
  Apply(s, ListView_FindKind(gListKinds, kind), kind);
  Adjust(s);
  Finish(s, slot);
}

void ListView_OpenStatList(i32 slot, u16 kind, i32 argument) {
  ListSlot* s = Begin(slot, argument);
  if (!s) return;
  Apply(s, ListView_FindKind(gInGameListKinds, kind), kind);
  if (ListView_IsKind(kind, {SYM_BullPen_Menu, SYM_BullPen2_Menu, SYM_BullPen3_Menu, SYM_DoubleSwitch2_Menu})) {
    // The sort by position runs second and so decides the final order.
    StatsDB_SortByField(StatField::PLAYER_ID);
    StatsDB_SortByField(StatField::POSITION);
  }
  if (ListView_IsKind(kind, {SYM_Lineups_Menu, SYM_QuickKey_Menu})) {
    s->noCursor = 1;
    s->noColumnBar = 1;
  }
  if (kind == SYM_OffensiveSub1_Menu) s->colour = StatTable_BatterColour;
  if (kind == SYM_OffensiveSub2_Menu) s->colour = StatTable_RunnerColour;
  // The bench stands under the lineup list that slot 0 opened before it.
  if (kind == SYM_Bench_Menu && s != &gListSlots[0] && gListSlots[0].kind == SYM_OffensiveSub2_Menu)
    s->layout = &gRunnersBenchLayout;
  if (ListView_IsPlayerCardKind(kind)) {
    s->text = StatTable_PlayerCardText;
    ListView_AdjustPlayerCard(s, kind);
  }
  Finish(s, slot);
}

// A push on a full stack leaves the depth as it is, so the next pop brings back the last state
// that was really saved.
void ListView_PushState() {
  if (sDepth >= LIST_STATE_DEPTH) {
    Sys_Print("ListView_PushState: the state stack is full (four states); not saved\n");
    return;
  }
  std::memcpy(static_cast<void*>(sStack[sDepth]), gListSlots, sizeof gListSlots);
  ++sDepth;
}

// Does nothing on an empty stack. The copy restores which column a list was sorted by but not the
// order of the records, hence the sorting afterwards.
void ListView_PopState() {
  if (sDepth <= 0) return;
  --sDepth;
  std::memcpy(static_cast<void*>(gListSlots), sStack[sDepth], sizeof gListSlots);
  // The trade screen re-sorts only its focused list and skips the loop over the slots below.
  if (gListSlots[0].kind == SYM_Season_TradeRoster_Menu) {
    const i32 focused = ListView_GetFocusedSlot();
    const i32 column = gListSlots[focused].sortColumn;
    if (column >= 0) {
      ListView_SortByColumn(focused, column);
      ListView_SortByColumn(focused, column);
    }
    return;
  }
  // Handles the slots up to and including the first sorted one. If slot 2 is the first with a sort
  // column, slots 0 and 1 get their scroll bars set up, slot 2 is sorted, and slots 3 to 7 are
  // left as copied.
  for (i32 i = 0; i < LIST_SLOTS; ++i) {
    ListSlot& s = gListSlots[i];
    if (s.sortColumn < 0) {
      ListView_InitScrollBars(i);
      continue;
    }
    const i32 column = s.sortColumn;
    ListView_SortByColumn(i, column);  // the second sort restores the saved direction
    ListView_SortByColumn(i, column);
    break;
  }
}

// Forgets the saved states only; the open slots and a pending pop request stay.
void ListView_ResetStateStack() { sDepth = 0; }
void ListView_RequestPopState() { sPopPending = 1; }
i32 ListView_GetStateDepth() { return sDepth; }
// Reading clears the request, so several requests made before one call count as one. The caller
// does the actual pop.
i32 ListView_TakePopRequest() {
  const i32 pending = sPopPending;
  sPopPending = 0;
  return pending;
}

// Expands to a return check followed by the declaration of s, so it must stand as a statement of
// its own, directly in the function body and once per scope. Void methods pass an empty fallback.
#define SLOT_OR(slot, fallback) \
  if (!ListView_ValidSlot(slot)) return fallback; \
  ListSlot& s = gListSlots[slot]

u16 ListView_GetKind(i32 slot) { SLOT_OR(slot, 0); return s.kind; }
i32 ListView_GetTeam(i32 slot) { SLOT_OR(slot, 0); return s.team; }
i32 ListView_GetView(i32 slot) { SLOT_OR(slot, 0); return s.view; }
i32 ListView_GetPage(i32 slot) { SLOT_OR(slot, 0); return s.page; }
i32 ListView_GetLeagueFilter(i32 slot) { SLOT_OR(slot, 0); return s.leagueFilter; }
i32 ListView_GetColumnScroll(i32 slot) { SLOT_OR(slot, 0); return s.columnScroll; }
i32 ListView_GetColumnCursor(i32 slot) { SLOT_OR(slot, 0); return s.columnCursor; }
void ListView_SetColumnCursor(i32 slot, i32 value) { SLOT_OR(slot, ); s.columnCursor = static_cast<i8>(value); }
i32 ListView_GetCursorRow(i32 slot) { SLOT_OR(slot, 0); return s.cursorRow; }
void ListView_SetCursorRow(i32 slot, i32 value) { SLOT_OR(slot, ); s.cursorRow = static_cast<i16>(value); }
// The row is narrowed to 16 bits, which fits the limit of 32767 that ListView_CountRows puts on
// the row count.
void ListView_SetTopRow(i32 slot, i32 row) { SLOT_OR(slot, ); s.firstRow = static_cast<i16>(row); }
void ListView_SetScrollRow(i32 slot, i32 row) { SLOT_OR(slot, ); s.firstRow = static_cast<i16>(row); }
i32 ListView_GetListRow(i32 slot, i32 visibleRow) { SLOT_OR(slot, 0); return s.firstRow + visibleRow; }
i32 ListView_GetVisibleRows(i32 slot) { SLOT_OR(slot, 0); return s.layout ? s.layout->visibleRows : 0; }
StatQuery* ListView_GetQuery(i32 slot) { SLOT_OR(slot, nullptr); return s.query; }
// Column lists end with a 0, so each entry up to index is checked before the read. With fields 5,
// 9, 0 and index 3, the loop stops at entry 2 and returns 0 without reading past the end.
i32 ListView_GetColumnField(i32 slot, i32 index) {
  SLOT_OR(slot, 0);
  if (!s.columns || index < 0) return 0;
  for (i32 i = 0; i <= index; ++i)
    if (!s.columns[i]) return 0;
  return s.columns[index];
}
// Word 0 of slot 0 also selects the page whose row count FullCount gives for the records menus.
i32 ListView_GetUserWord(i32 slot, i32 index) { SLOT_OR(slot, 0); return index >= 0 && index < 4 ? s.userWords[index] : 0; }
void ListView_SetUserWord(i32 slot, i32 index, i32 value) {
  SLOT_OR(slot, );
  if (index >= 0 && index < 4) s.userWords[index] = value;
}
void ListView_SetContextWord(i32 slot, u32 value) { SLOT_OR(slot, ); s.contextWord = value; }
const void* ListView_GetContextRecord(i32 slot) { SLOT_OR(slot, nullptr); return s.contextRecord; }
// Only the pointer is kept, so the record must outlive its use by the slot. Call this after
// opening the list: the test needs the slot's kind, and opening clears the cycle. The column set
// is reset because the columns still belong to the previous cycle.
void ListView_SetContextRecord(i32 slot, const void* record) {
  SLOT_OR(slot, );
  s.contextRecord = record;
  if (!record || !ListView_IsKind(s.kind, {SYM_Franchise_Resign_Offer, SYM_Franchise_Offer_Setup})) return;
  // A pitcher's offer shows the pitcher columns (primary position 1).
  s.cycle = static_cast<const u8*>(record)[0] == 1 ? &gPitcherOfferCycle : &gHitterOfferCycle;
  ListView_ResetColumnSet(&s);
}
// A null date keeps the old one. The source must hold as many bytes as the slot's date field,
// which the day lists use to find their games.
void ListView_SetDate(i32 slot, const u8* date) { SLOT_OR(slot, ); if (date) std::memcpy(s.date, date, sizeof s.date); }
void ListView_SetColumnHighlightSymbol(i32 slot, u16 symbol) { SLOT_OR(slot, ); s.columnHighlight = symbol; }
void ListView_SetRowHighlightSymbol(i32 slot, u16 symbol) { SLOT_OR(slot, ); s.rowHighlight = symbol; }
// Looks at slot 0 alone, whichever slot has the focus.
i32 ListView_IsLineupCardList() {
  return ListView_IsKind(gListSlots[0].kind, {SYM_Season_Sub3_Menu, SYM_Season_Sub4_Menu, SYM_Season_Sub5_Menu,
                                              SYM_Franchise_Sub3_Menu, SYM_Franchise_Sub4_Menu,
                                              SYM_Franchise_Sub5_Menu});
}

const u8* ListView_Slot0Team() { return TeamDB_GetTeam(gListSlots[0].team); }
