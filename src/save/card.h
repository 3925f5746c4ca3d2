// The memory card's checks that the front end's main menu runs at start-up
// and polls afterwards.
#pragma once

// Starts the scan of the memory cards; its end is reported to the shell
// (Shell_SetCardScanDone, frontend/shell_menus.h).
void Card_Scan();
// The start-up check of the cards (once, after the scan).
void Card_StartupCheck();
// A look at the cards while a menu shows.
void Card_Poll();
