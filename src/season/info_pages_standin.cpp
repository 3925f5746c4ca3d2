// Stand-ins of the season's list pages until they exist: each serves the
// list body alone, the common loop over the visible rows with the kind's
// columns (heading rows write their heading), so every list shows its
// header (the generic text) and its rows; a team list without columns
// shows the teams' names.
#include "frontend/flash_symbol_ids.h"
#include "screens/listview.h"
#include "season/info_pages.h"

namespace {
// The pre-game lineup page's movie writes the visitors' card into
// StatsTopA_Field (slot 0) and the home side's into StatsBotmA_Field (slot
// 1), the only body fields in their slots' ranges.
bool PregameCardBody(const ListSlot* slot, u16 symbol) {
  return slot && (slot->kind == SYM_PreGameSub_Menu || slot->kind == SYM_PreGameSub2_Menu) &&
         (symbol == SYM_StatsTopA_Field || symbol == SYM_StatsBotmA_Field);
}

// A team list whose kind names no columns (the roster screens' team
// lists) shows each team's name.
constexpr u16 kTeamNameColumns[] = {11, 0};
void Body(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (symbol != SYM_StatsDisp_Field && symbol != SYM_StatDisp_Field && !PregameCardBody(slot, symbol)) return;
  if (slot && !slot->columns && slot->source == LIST_TEAMS) slot->columns = kTeamNameColumns;
  ListView_LayoutListBody(out, capacity, slot);
}
}  // namespace

#define INFO_PAGE_DEFINE(name) \
  void name(char* out, i32 capacity, ListSlot* slot, u16 symbol) { Body(out, capacity, slot, symbol); }
#define INFO_PAGE_LIST(name) INFO_PAGE_DEFINE(name)
INFO_OTHER_PAGES(INFO_PAGE_LIST)
#undef INFO_PAGE_LIST
#undef INFO_PAGE_DEFINE
