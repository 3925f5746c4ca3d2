// Stand-in until the lobby select screen keeps its category: the category
// of the joined lobby by its name's first letter ("R" Rookie 1, "P" Pro 2,
// "A" All-Star 3, "L" Legend 4, else Exhibition 0), or the word a test set.
#include "online/menus/online_menu_state.h"
#include "online/online_matchflags.h"
#include "online/session.h"

namespace {
int sCategory = -1;
}  // namespace

int OnlineLobbySelect_GetCategory() {
  if (sCategory >= 0) return sCategory;
  const char* name = Online_GetLobbyName(OnlineMenu_GetState()->selected_lobby_index);
  switch (name ? name[0] : 0) {
    case 'R': return 1;
    case 'P': return 2;
    case 'A': return 3;
    case 'L': return 4;
    default: return 0;
  }
}
void OnlineLobbySelect_StandInSetCategory(int category) { sCategory = category; }
