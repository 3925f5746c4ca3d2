// Stand-in for the bullpen kinds' text callback until the in-game list
// pages exist: the relievers' rows laid out with their list's columns, the
// warming pitchers' names one a line (the cursor's row lit) and the name
// of the pitcher on the mound; other symbols get an empty text.
#include "frontend/flash_symbol_ids.h"
#include "screens/listview.h"

void StatTable_BullpenText(char* out, i32 capacity, ListSlot* slot, u16 symbol);

void StatTable_BullpenText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  if (!slot) return;
  PosText t = PosText_Begin(out, capacity);
  char name[32];
  if (symbol == SYM_PitcherDisp_Field) {
    const auto* pitcher = static_cast<const PlayerRecord*>(slot->contextRecord);
    if (!pitcher) return;
    PosText_CleanName(name, sizeof name, PR_GetText(pitcher, PR_NAME), 24);
    PosText_PutText(&t, name, 1);
  } else if (symbol == SYM_BullPenDisp_Field) {
    ListView_LayoutListBody(out, capacity, slot);
  } else if (symbol == SYM_WarmupDisp_Field) {
    const i32 number = slot->slotNumber;
    ListView_CountRows(number);
    for (i32 row = 0; row < ListView_GetVisibleRows(number); ++row) {
      const auto* player = reinterpret_cast<const PlayerRecord*>(ListView_GetItem(number, row));
      if (!player) break;
      PosText_CleanName(name, sizeof name, PR_GetText(player, PR_NAME), 24);
      PosText_PutCode(&t, 3, row == slot->cursorRow ? 8 : 4);
      PosText_PutText(&t, name, 1);
      PosText_PutChar(&t, '\n');
    }
  }
}
