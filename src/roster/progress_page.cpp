// The player progress page of the franchise screens: the user's club in
// list slot 0 with its "Progress" column; the franchise screens' dispatcher
// passes the page's messages here.
#include "frontend/flash_symbol_ids.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "roster/progress.h"
#include "screens/listview.h"

void* ProgressPage_HandleMessage(const ScreenMessage& m) {
  if (m.object != SYM_Franchise_Player_Progress_Menu) return nullptr;
  switch (m.kind) {
    case SYM_firstOfScreen:
      // Opened again on every visit, so a franchise that changed clubs shows
      // the new one.
      Screen_ResetMenuStack();
      ListView_Open(0, SYM_Franchise_Player_Progress_Menu, 1);
      ListView_SetTeam(0, Franchise_GetUserTeam());
      ListView_InitScrollBars(0);
      ListView_SetColumnHighlightSymbol(0, SYM_ColumnBack_Pix);
      ListView_SetColumnCursor(0, 0);
      return nullptr;
    case SYM_rightButton: ListView_MoveColumnCursor(0, 1, 1); return nullptr;
    case SYM_leftButton: ListView_MoveColumnCursor(0, -1, 1); return nullptr;
    case SYM_advanceButton: Screen_GotoMenu(Screen_GetCurrent(), SYM_Franchise_Draft_Summary_Menu); return nullptr;
    case SYM_BackButton: return Screen_ReplyInt(-1);
    default: return nullptr;
  }
}
