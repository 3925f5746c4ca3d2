// Stand-in of coach hiring's pages until they exist: not answered.
#include "franchise/career_menus_local.h"

void* CoachFA_MenuHandler(const ScreenMessage&) { return nullptr; }
