// The settings file and the memory card's checks that the front end's main
// menu runs at start-up and while it shows; the autosave the shell and the
// settings screens offer; and the unsaved-changes flag of the save flows.
#pragma once

#include "platform/types.h"

// --- The settings file ("OOptions") ----------------------------------------------
// Its data file is S bytes (SaveGame_SettingsFileSize): the check word, the
// backup settings record with its game-mode byte 0, the user block (U
// bytes), the 25 created players, the high-score table and zero padding.
enum SettingsFilePart : int {
  SETTINGSFILE_CHECK_WORD,
  SETTINGSFILE_SETTINGS,
  SETTINGSFILE_USERS,
  SETTINGSFILE_CREATED,
  SETTINGSFILE_HIGHSCORES,
  SETTINGSFILE_PADDING,
};
inline constexpr u32 SETTINGSFILE_USERS_OFFSET = 504;
// A part's offset for this build's U.
u32 SaveGame_SettingsOffset(SettingsFilePart part);
// Lays the file out (size bytes, S) from the backup settings, the user
// block, the created players and the table; the check word is left 0.
void SaveGame_FillSettingsFile(u8* file, u32 size);
// Applies a whole file: only when it is exactly S bytes, its check word
// matches and every part passes its owner's check; then the backup record,
// the user block, the created players and the table are replaced -> 1.
// Otherwise nothing changes -> 0.
int SaveGame_ApplySettingsFile(const u8* file, u32 size);

// --- The autosave ---------------------------------------------------------------------
// Asks whether to autosave when the card has room for the settings file
// (-> 1), else -> 0 with nothing asked.
int SaveGame_OfferAutosave();
// The autosave's pending flag (the question is out) and its finished flag
// (the autosave or the choice not to ran to its end; reading it set also
// ends the pending state).
int SaveGame_IsAutosaveOn();
int SaveGame_AutosaveOffered();
void SaveGame_SetAutosaveOn(int flag);
// Checks the card again and starts the autosave, or asks what the card's
// state needs (room, a card, a format).
void SaveGame_StartAutosave();
// The autosave's and the autoload's progress boxes (dialog callbacks).
int SaveGame_AutosaveStep(int event, int value, char* text);
int SaveGame_AutoloadStep(int event, int value, char* text);

// --- The autoload and the defaults ------------------------------------------------------
int SaveGame_HasSettingsFile();
// The autoload when the file is on the card, else the defaults.
void SaveGame_LoadSettingsOrDefaults();
// The default settings, created players and table; the front-end music
// starts when asked.
void SaveGame_UseDefaultSettings(int startMusic);
// 1 when the live record's audio block differs from the backup's.
int SaveGame_AudioSettingsDiffer();
// Set once the shell's start-up screens have run: the defaults then no
// longer start the front-end music.
void SaveGame_SetSettingsReady(int flag);
int SaveGame_IsSettingsReady();

// --- The main menu's card checks ------------------------------------------------------
// Once at start-up, after the count of saves.
void SaveGame_StartupCardCheck();
// Every frame while no dialog is open: looks at the card after 15 calls,
// then every 30; a card found after one was missing is examined once.
void SaveGame_PeriodicCardCheck();
int SaveGame_IsPeriodicCheckArmed();
int SaveGame_IsFormatRequested();
// Back to the start-up state (tests).
void SaveGame_ResetSettingsFileState();

// --- Unsaved changes ------------------------------------------------------------------
// The flag of changes not yet saved: set by the mode screens and the pause
// (SaveGame_MarkDirty, save/savegame.h), cleared by the shell, the roster
// menus, the online menus and a completed save or load.
void SaveGame_ClearDirty();
int SaveGame_IsDirty();
// Leaving a settings or roster screen: with unsaved changes remembers the
// menu and asks Check_Save_Menu (Check_SaveRoster_Menu from the rosters'
// main menu): 1 goes to the main menu, 2 to the menu. Without, goes back a
// page (or to the main menu) with the back sound.
void SaveGame_ConfirmBackOut(i32 menu);
