// Stand-in of the save and load screens until they exist: not answered.
#include "save/save_menus.h"

void* SaveGame_MenuHandler(const ScreenMessage&) { return nullptr; }
