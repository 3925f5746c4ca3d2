// Stand-ins of the shell's screen handlers until the shell exists: none of
// them answers a message.
#include "frontend/shell.h"

void* DMV_DialogHandler(const ScreenMessage&) { return nullptr; }
void* OptList_MenuHandler(const ScreenMessage&) { return nullptr; }
void* Shell_ScrollBackgroundStrips(const ScreenMessage&) { return nullptr; }
void* Shell_PlayMenuSounds(const ScreenMessage&) { return nullptr; }
void* Shell_MatchupScreenHandler(const ScreenMessage&) { return nullptr; }
void* Shell_OpenPlayerCard(const ScreenMessage&) { return nullptr; }
void* Shell_ControllerMenuHandler(const ScreenMessage&) { return nullptr; }
