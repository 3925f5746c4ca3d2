// Stand-in of the career's end pages (game over, the general managers' Hall
// of Fame and high scores) until they exist: not answered.
#include "franchise/career_menus_local.h"

void* GMOffice_GameOverPage(const ScreenMessage&) { return nullptr; }
void* GMOffice_HallOfFamePage(const ScreenMessage&) { return nullptr; }
void* GMOffice_HighScorePage(const ScreenMessage&) { return nullptr; }
