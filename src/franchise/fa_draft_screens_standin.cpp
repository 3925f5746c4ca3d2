// Stand-in of the amateur draft's summary and the off-season news pages
// until they exist: their messages are not answered. (The free-agency
// screens, the user's pick and the draft roster pages answer through the
// stand-ins of franchise_menus_standin.cpp.)
#include "franchise/career_menus_local.h"

void* Draft_SummaryMenuHandler(const ScreenMessage&) { return nullptr; }
void* OffSeason_NewsMenuHandler(const ScreenMessage&) { return nullptr; }
