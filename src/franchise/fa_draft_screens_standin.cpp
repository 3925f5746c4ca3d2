// Stand-in of the free-agency screens, the amateur draft's summary and the
// off-season news pages until they exist: their messages are not answered.
// (The user's pick and the draft roster pages answer through the stand-ins
// of franchise_menus_standin.cpp.)
#include "franchise/career_menus_local.h"

void* FreeAgency_MenuHandler(const ScreenMessage&) { return nullptr; }
void* Draft_SummaryMenuHandler(const ScreenMessage&) { return nullptr; }
void* OffSeason_NewsMenuHandler(const ScreenMessage&) { return nullptr; }
