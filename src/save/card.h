// The memory card's checks that the front end's main menu runs at start-up
// and polls afterwards.
#pragma once

#include "platform/types.h"

// The start-up check of the cards (once, after the scan).
void Card_StartupCheck();
// A look at the cards while a menu shows.
void Card_Poll();

// After a game of a user's: offers the autosave (its answer; 0 none made)
// and switches it off until it is offered again.
int SaveGame_OfferAutosave();
// Whether an offered autosave is pending, and whether the offer was
// answered (which also ends the pending state).
int SaveGame_IsAutosaveOn();
int SaveGame_AutosaveOffered();
// Turns the autosave on or off (a screen that must not autosave turns it off).
void SaveGame_SetAutosaveOn(int flag);
// The flag of changes not yet saved (set by the mode screens).
void SaveGame_SetUnsavedChanges(int flag);
int SaveGame_HasUnsavedChanges();
// Leaving a screen of changes: with unsaved changes asks whether to save,
// else goes to the menu.
void SaveGame_ConfirmBackOut(i32 menu);
