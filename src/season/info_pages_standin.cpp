// Stand-ins of the season's list pages until they exist: each serves the
// list body alone, the common loop over the visible rows with the kind's
// columns (heading rows write their heading), so every list shows its
// header (the generic text) and its rows; the rotation's colour rule gives
// the cursor colours alone. Info_NoText is the real one.
#include "frontend/flash_symbol_ids.h"
#include "screens/listview.h"
#include "season/info_pages.h"

namespace {
void Body(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (symbol == SYM_StatsDisp_Field || symbol == SYM_StatDisp_Field) ListView_LayoutListBody(out, capacity, slot);
}
}  // namespace

#define INFO_PAGE_DEFINE(name) \
  void name(char* out, i32 capacity, ListSlot* slot, u16 symbol) { Body(out, capacity, slot, symbol); }
#define INFO_PAGE_LIST(name) INFO_PAGE_DEFINE(name)
INFO_PAGE_PROVIDERS(INFO_PAGE_LIST)
#undef INFO_PAGE_LIST
#undef INFO_PAGE_DEFINE

void Info_NoText(char*, i32, ListSlot*, u16) {}

// Until the rotation page exists its rows take the cursor colours alone.
i32 Info_ColourRotation(const void* record, i32 field, i32 value, const ListSlot* slot, i32 row, i32 column) {
  return ListView_PlainColour(record, field, value, slot, row, column);
}
