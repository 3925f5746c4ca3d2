// The names of the shell's icon textures, shared with the texture builder
// that draws them for the disc's resident dictionary.
#pragma once

#include "platform/types.h"

inline constexpr i32 SHELL_ICON_COUNT = 43;
inline constexpr i32 SHELL_ICON_CLUBS = 30;  // entries 0-29: the clubs' nicknames
// Entries 30-42 of the team icon table: the two leagues, the legends, the
// six divisions and four special teams.
inline constexpr const char* kShellIconNames[SHELL_ICON_COUNT - SHELL_ICON_CLUBS] = {
    "National", "American", "Legends", "ALWest",   "ALEast",   "ALCentral", "NLWest",
    "NLEast",   "NLCentral", "Select1", "Select2", "Select3", "Select4"};
// A team icon's texture is its name followed by this.
inline constexpr const char* kShellIconSuffix = "_S";
inline constexpr i32 SHELL_SAVE_ICON_COUNT = 10;
inline constexpr const char* kShellSaveIconNames[SHELL_SAVE_ICON_COUNT] = {
    "Save_Exhibition", "Save_Roster",  "Save_Franchise", "Save_GenMan",     "Save_Season",
    "Save_Playoffs",   "Save_Options", "Save_PlayerPool", "Save_UserRecords", "Save_BallAndLogo"};
// The controller picture's tiles "PS2_Controller_01" ... "_06": three
// across, two down, over a 300 x 200 drawing.
inline constexpr const char* kShellControllerTiles = "PS2_Controller";
inline constexpr i32 SHELL_CONTROLLER_TILES = 6;
