// Created players: the table of players the user makes himself, the
// defaults of a new player, the values derived when an edit is committed,
// the list screen of created players and the screens that add one to the
// league as a free agent; and the editor state every player-editor page
// and the preview share.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

struct ScreenMessage;

// ---- The created-player table ----
// 25 league-layout player records. An entry whose team byte is -2 is an
// empty slot; a created player in use has the team -1. The table travels
// in the memory card's settings file as these 8,300 bytes, so whatever is
// restored passes EditPlayer_ValidateCreatedPlayers before anything reads
// it.
inline constexpr i32 CREATED_PLAYER_COUNT = 25;
// The list offers an empty entry only while fewer than 24 are in use.
inline constexpr i32 CREATED_PLAYER_LIST_MAX = 24;
inline constexpr u32 CREATED_PLAYERS_SIZE = 8300;
inline constexpr i32 CREATED_TEAM_EMPTY = -2;   // an empty slot (and a spare league record)
inline constexpr i32 CREATED_TEAM_IN_USE = -1;  // a created player (and a free agent)
// New league players get the first id from here up that no league player has.
inline constexpr i32 CREATED_PLAYER_FIRST_ID = 7200;

struct CreatedPlayerTable {
  PlayerRecord entries[CREATED_PLAYER_COUNT];
};
static_assert(sizeof(CreatedPlayerTable) == CREATED_PLAYERS_SIZE);
static_assert(CREATED_PLAYERS_SIZE == CREATED_PLAYER_COUNT * PLAYER_RECORD_SIZE);

// The messages of the add-to-league screens and the list.
inline constexpr char CREATED_LIMIT_TEXT[] = "You have reached the limit of created players in this mode (%d)";
inline constexpr char CREATED_FREE_AGENT_TEXT[] = "%s is now a free agent in the league!";
inline constexpr char CREATED_ADD_QUESTION_TEXT[] = "Would you like to add this player to the league?";
inline constexpr char CREATED_EMPTY_SLOT_TEXT[] = "No player found in this slot!";
inline constexpr char CREATED_DELETE_QUESTION_TEXT[] = "Do you want to delete this player?";

// ---- The editor state ----
// Shared by the list screen, the editor pages and the preview. Cleared at
// start-up; the working copy lives from the list screen to power-off and
// is never saved.
inline constexpr i32 EDITPLAYER_NAME_SIZE = 22;  // each name buffer, terminator included
// The keyboard's limit for one name: min(14, 22 - the other name's length),
// terminator included.
inline constexpr i32 EDITPLAYER_NAME_KEYBOARD_MAX = 14;

enum EditPlayerKeyboardMode : i32 {
  EDITPLAYER_KEYBOARD_NONE = 0,
  EDITPLAYER_KEYBOARD_FIRST = 1,    // the keyboard edits the first name
  EDITPLAYER_KEYBOARD_LAST = 2,     // the keyboard edits the last name
  EDITPLAYER_KEYBOARD_PENDING = 3,  // nothing pending
};

struct EditPlayerState {
  PlayerRecord* source;  // the league or table record being edited; null before the first selection
  PlayerRecord work;     // the working copy every page edits
  char firstName[EDITPLAYER_NAME_SIZE];
  char lastName[EDITPLAYER_NAME_SIZE];
  char keyboard[EDITPLAYER_NAME_SIZE];  // the on-screen keyboard's buffer
  i32 keyboardMode;                     // EditPlayerKeyboardMode
  i32 replaceFirst;                     // the first-name keyboard replaces on its first key
  i32 replaceLast;                      // the last-name keyboard replaces on its first key
  i32 changed;                          // an edit was committed since the list opened
  i32 release;                          // release the preview and its models when the screen ends
  i32 pageDepth;                        // editor pages open above the list
  i32 heapMark;                         // the list screen's heap mark; -1 none
};
EditPlayerState* EditPlayer_GetState();
// Clears the editor state (start-up; tests).
void EditPlayer_ResetState();

// ---- The table ----
CreatedPlayerTable* EditPlayer_GetCreatedPlayers();
// Entry n for n below 25, else null.
PlayerRecord* EditPlayer_GetCreatedPlayer(i32 n);
// The settings' reset: every entry becomes a copy of the first league
// record whose team is -2 (season fields cleared) reset as a new player.
// Without a spare record the entries are reset from zeroed records.
void EditPlayer_InitCreatedPlayers();
// The new-player defaults; the other bytes stay. Draws the stamina from the
// franchise generator.
void EditPlayer_ResetNewPlayer(PlayerRecord* record);
// Moves every later entry one place up and resets entry 24 as a new player.
// An entry outside 0-24 does nothing.
void EditPlayer_DeleteCreatedPlayer(i32 entry);
// The entries in use (team -1).
i32 EditPlayer_CountCreatedPlayers();
// The list's rows: the entries in use, and one empty entry while fewer than
// 24 are in use.
i32 EditPlayer_GetCreatedListRowCount();
// The r-th entry in use (0 first), null past the last: the list's row items.
PlayerRecord* EditPlayer_GetCreatedInUse(i32 r);
// The one check of a table that comes from outside (a restored settings
// file): a team other than -1 or -2 empties the entry (-2); names end within
// their field and lose bytes below 32; pitch kinds are 0-16 or 255 and a
// second fastball slot is dropped; position 1-9, hands 'L'/'R'/'S' (throws
// 'L'/'R'), build 'S'/'B'/'H'/'M'; ratings are held to the editor's ranges.
// -> the number of entries that were changed.
i32 EditPlayer_ValidateCreatedPlayers(CreatedPlayerTable* table);

// ---- Editing ----
// Makes the record the source record and copies it into the working copy;
// the name buffers are split from its name. Null clears the source.
void EditPlayer_SelectRecord(PlayerRecord* record);
// The first id from 7200 up that no league player has, stored at byte 198.
void EditPlayer_AssignNewId(PlayerRecord* record);
// The commit step on the working copy (or any record): shares, overall,
// position code, potential, worth, lineup marks, pitch shares and role.
// Byte 105 is brought up to date first, so committing twice changes nothing.
void EditPlayer_ComputeDerived(PlayerRecord* record);
// The extra draws of a newly created player (franchise generator).
void EditPlayer_RandomizeNewPlayer(PlayerRecord* record);
// The fielding proficiencies drawn again; 100 at his own position for a
// position player.
void EditPlayer_RandomizeProficiency(PlayerRecord* record);
// The glove letter after a position change: first base 'M', catcher 'K',
// leaving catcher or first base 'A'; otherwise unchanged.
void EditPlayer_ApplyGloveForPosition(PlayerRecord* record, i32 oldPosition, i32 newPosition);
// The pitch shares of a pitcher (the commit's step 8).
void EditPlayer_ComputePitchShares(PlayerRecord* record);

// ---- Adding to the league ----
// Copies the created player into the first league record whose team is -2,
// gives it a new id and makes it a free agent, then shows the outcome in
// Season_Custom_Dialog. -> the league record, or null (limit reached).
PlayerRecord* EditPlayer_AddToLeague(const PlayerRecord* created);

// ---- The preview (its own file) ----
// Starts the preview of the working copy unless started (the models loaded
// first unless the flag is 0 and the source has a selectable head).
void EditPlayer_StartPreview(i32 reload);
// Stops it when started; with the flag the model table is released too.
void EditPlayer_StopPreview(i32 release);
// The "Loading..." dialog's answer function; the preview starts when it closes.
int EditPlayer_LoadingDialog(int event, int value, char* text);

// ---- Screens ----
// The list screen Rosters_CreatePlayer_Menu; 0 for other menus. Called by
// the editor's chain entry.
void* EditPlayer_CreatePlayerMenuHandler(const ScreenMessage& message);
// The add-to-league screens Rosters_PlayerImport_Menu, Season_PlayerImport_Menu
// and Franchise_PlayerImport_Menu; 0 for other menus.
void* EditPlayer_ImportMenuHandler(const ScreenMessage& message);
