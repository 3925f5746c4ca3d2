// The front end's 500-byte game set-up record (`PregameSettings`): every
// choice made before a game. Its saved copy is the first block of the
// persistent image ("Pregame Settings Ram") and the settings file's first
// part, so its layout is a file format: little-endian fields at fixed byte offsets, read and
// written only through the offsets below. From byte 148 on it is the
// in-game `GameOptions` view (two 84-byte `TeamControl` halves, then the
// shared options and the gameplay sliders; field offsets in
// game/gameblock.h).
#pragma once

#include "platform/types.h"

inline constexpr u32 PREGAME_SIZE = 500;

struct PregameSettings {
  u8 bytes[PREGAME_SIZE];
};
static_assert(sizeof(PregameSettings) == PREGAME_SIZE);

// ---- Field offsets (width in the comment; i32/u32/f32 are 4 bytes) ----
inline constexpr u32 PREGAME_OFFSET_RESERVED = 0;       // u8, written only by whole-record copies
inline constexpr u32 PREGAME_OFFSET_GAME_MODE = 1;      // u8, the game modes below
inline constexpr u32 PREGAME_OFFSET_AWAY_TEAM = 4;      // i32 team 0-42
inline constexpr u32 PREGAME_OFFSET_HOME_TEAM = 8;      // i32 team 0-42
inline constexpr u32 PREGAME_OFFSET_AWAY_UNIFORM = 12;  // i32 uniform variant
inline constexpr u32 PREGAME_OFFSET_HOME_UNIFORM = 16;  // i32
inline constexpr u32 PREGAME_OFFSET_AWAY_USER = 20;     // i32 profile id, -1 after the controller was lost
inline constexpr u32 PREGAME_OFFSET_HOME_USER = 24;     // i32
inline constexpr u32 PREGAME_OFFSET_BALLPARK = 28;      // i32 ballpark row
inline constexpr u32 PREGAME_OFFSET_HOME_BALLPARK = 32; // i32 the home team's ballpark row
inline constexpr u32 PREGAME_OFFSET_CONDITIONS = 36;    // i32 0 day, 1 night
inline constexpr u32 PREGAME_OFFSET_WIND = 40;          // i32 "Wind" option, 0 off
inline constexpr u32 PREGAME_OFFSET_MONTH = 44;         // i32 the game's month (0 January), GameSettings word 5
inline constexpr u32 PREGAME_OFFSET_INNINGS = 48;       // i32 innings per game, 1-9
inline constexpr u32 PREGAME_OFFSET_DH = 52;            // i32 0 by the home team's league, 1 always, 2 never
inline constexpr u32 PREGAME_OFFSET_SWING_FEEDBACK = 56;// i32
inline constexpr u32 PREGAME_OFFSET_ACTIVE_BULLPEN = 60;// i32 "Active Bullpen" option, 0 off
inline constexpr u32 PREGAME_OFFSET_EJECTIONS = 64;     // i32 "In-game Ejections", 0 off
inline constexpr u32 PREGAME_OFFSET_MENU_WORD = 68;     // i32 GameSettings word 9
inline constexpr u32 PREGAME_OFFSET_WORD_72 = 72;       // i32 kept for the game code
inline constexpr u32 PREGAME_OFFSET_SIDE_PAD = 76;      // i32 per side: away at 76 (0-3, 4 none), home at 80 (0-3, 5 none)
inline constexpr u32 PREGAME_OFFSET_AWAY_CONTROLLER = 76;
inline constexpr u32 PREGAME_OFFSET_HOME_CONTROLLER = 80;
inline constexpr u32 PREGAME_OFFSET_MODE_BLOCK = 84;    // u32 offset of the game-mode block in the persistent image
inline constexpr u32 PREGAME_OFFSET_MODE_BLOCK_SIZE = 88;// u32 its size in bytes
inline constexpr u32 PREGAME_OFFSET_GAME_SITUATION = 92;// i32 game-situation code of a season game (presentation)
inline constexpr u32 PREGAME_OFFSET_SITUATION = 124;    // i32 situation-game flag
inline constexpr u32 PREGAME_OFFSET_INJURIES = 128;     // i32
inline constexpr u32 PREGAME_OFFSET_WORD_132 = 132;     // i32 kept for the game code
inline constexpr u32 PREGAME_OFFSET_CONFIDENCE = 136;   // i32 "Confidence" option, 0 off
inline constexpr u32 PREGAME_OFFSET_CUSTOM_SLIDER = 140;// i32
inline constexpr u32 PREGAME_OFFSET_REPORT_RESULT = 144;// i32 online game flag: non-zero reports an online result
inline constexpr u32 PREGAME_OFFSET_OPTIONS = 148;      // GameOptions: TeamControl 0, then 1
inline constexpr u32 PREGAME_TEAMCONTROL_SIZE = 84;     // u8 control at 0, i32 controller index at 4
inline constexpr u32 PREGAME_OFFSET_SYSTEM_OPTION_1 = 316; // u8, kept with the audio block
inline constexpr u32 PREGAME_OFFSET_SYSTEM_OPTION_2 = 320; // u32, kept with the audio block
inline constexpr u32 PREGAME_OFFSET_MUSIC = 324;        // i32 background music 1-6
inline constexpr u32 PREGAME_OFFSET_LEVELS = 328;       // 6 x f32, 0.0-1.0 in tenths, PREGAME_LEVEL_* order
inline constexpr u32 PREGAME_OFFSET_QUICK_PLAY = 352;   // i32
inline constexpr u32 PREGAME_OFFSET_SCREEN_BYTE = 356;  // u8 read by the settings and team-select screens
inline constexpr u32 PREGAME_OFFSET_SLIDERS = 358;      // 40 x u16, 0-100
inline constexpr u32 PREGAME_OFFSET_FIRST_PERSON = 440; // i32
inline constexpr u32 PREGAME_OFFSET_THIRD_FIELDING = 444;// i32
inline constexpr u32 PREGAME_OFFSET_THIRD_BATTING = 448;// i32
inline constexpr u32 PREGAME_OFFSET_TICKER = 452;       // i32 0 off, 1 on when idle, 2 always
inline constexpr u32 PREGAME_OFFSET_AI_TUNING = 456;    // i32
inline constexpr u32 PREGAME_OFFSET_TUNING_SAME_BATTER = 460; // i32
inline constexpr u32 PREGAME_OFFSET_TUNING_BOUNDS = 464;// 6 x i32: yaw, pitch, speed lower/upper
inline constexpr u32 PREGAME_OFFSET_TUNING_OUTS = 488;  // i32 0-3
inline constexpr u32 PREGAME_OFFSET_TUNING_ON_BASE = 492; // u8 0-7
inline constexpr u32 PREGAME_OFFSET_INFIELD_ALIGN = 493;// u8 0-7
inline constexpr u32 PREGAME_OFFSET_OUTFIELD_ALIGN = 494;// u8 0-4
inline constexpr u32 PREGAME_OFFSET_SPEED_BOOSTS = 496; // i32

inline constexpr u32 PREGAME_SLIDER_COUNT = 40;
inline constexpr u32 PREGAME_SLIDER_BLOCK_SIZE = 2 * PREGAME_SLIDER_COUNT;  // 80 bytes
inline constexpr u32 PREGAME_LEVEL_COUNT = 6;
// The six audio levels in record order.
inline constexpr u32 PREGAME_LEVEL_PA = 0, PREGAME_LEVEL_ANNOUNCER = 1, PREGAME_LEVEL_MUSIC = 2,
                     PREGAME_LEVEL_CROWD = 3, PREGAME_LEVEL_UMPIRE = 4, PREGAME_LEVEL_EFFECTS = 5;
// The audio block the "keep audio" resets leave alone: bytes 316-351.
inline constexpr u32 PREGAME_AUDIO_BLOCK = PREGAME_OFFSET_SYSTEM_OPTION_1;
inline constexpr u32 PREGAME_AUDIO_BLOCK_END = PREGAME_OFFSET_QUICK_PLAY;

static_assert(PREGAME_OFFSET_OPTIONS + 2 * PREGAME_TEAMCONTROL_SIZE == PREGAME_OFFSET_SYSTEM_OPTION_1);
static_assert(PREGAME_OFFSET_LEVELS + 4 * PREGAME_LEVEL_COUNT == PREGAME_OFFSET_QUICK_PLAY);
static_assert(PREGAME_OFFSET_SLIDERS + PREGAME_SLIDER_BLOCK_SIZE + 2 == PREGAME_OFFSET_FIRST_PERSON);
static_assert(PREGAME_OFFSET_TUNING_BOUNDS + 6 * 4 == PREGAME_OFFSET_TUNING_OUTS);
static_assert(PREGAME_OFFSET_SPEED_BOOSTS + 4 == PREGAME_SIZE);

// Game modes (byte 1): 0 none, 2 exhibition, 3 playoffs, 4 season,
// 5 franchise, 6 online, 7 career, 8 Ziv Azuz, 9 attract demo.
inline constexpr u8 PREGAME_GAME_MODE_NONE = 0;
inline constexpr u8 PREGAME_GAME_MODE_EXHIBITION = 2;
inline constexpr u8 GAME_MODE_PLAYOFFS = 3;
inline constexpr u8 GAME_MODE_FRANCHISE = 5;
inline constexpr u8 GAME_MODE_ONLINE = 6;
inline constexpr u8 PREGAME_GAME_MODE_LAST = 9;
inline constexpr u8 PREGAME_GAME_MODE_ATTRACT = 9;

// Teams: 0-29 the league's clubs, 30 and 31 assembled from the league's
// players, 32 the legends team, 33-42 the special-teams table.
inline constexpr i32 PREGAME_TEAM_COUNT = 43;
inline constexpr i32 PREGAME_FIRST_ASSEMBLED_TEAM = 30;
inline constexpr i32 PREGAME_LAST_ASSEMBLED_TEAM = 31;
inline constexpr i32 PREGAME_FIRST_SPECIAL_TEAM = 33;
inline constexpr i32 PREGAME_LAST_SPECIAL_TEAM = 42;
// Controllers 0-3 are pads 1-4; 4 (away) and 5 (home) mean none.
inline constexpr i32 PREGAME_NO_AWAY_CONTROLLER = 4;
inline constexpr i32 PREGAME_NO_HOME_CONTROLLER = 5;

// The live record: the front end's own working record, which starts as the
// defaults (the persistent image's settings block is only the saved copy).
u8* Pregame_GetSettings();
// Points the record at caller-owned memory (null: the working record
// again). Used by tests.
void Pregame_SetRecord(u8* record);

// ---- Resets and copies (all keep bytes 84-91, the game-mode block) ----
// The record := the defaults; a game mode other than 0 survives.
void Shell_ResetGameSettings();
// The record := the attract-demo defaults.
void Shell_ResetToAttractDefaults();
// The record := the backup.
void Shell_RestoreGameSettings();
// The backup := the record, except the backup's own 80-byte slider block.
void Shell_BackupGameSettings();
// As the reset and the restore, but bytes 316-351 (system options, music,
// the six levels) keep their values.
void Shell_ResetKeepAudio();
void Shell_RestoreKeepAudio();
// The in-memory backup record (never saved) and the static default record.
u8* Shell_GetBackupSettings();
const u8* Shell_GetDefaultSettings();
// The static attract-demo default record.
const u8* Shell_GetAttractDefaultSettings();
// The answer of the "reset options" dialog: on the answer event (3) with
// choice 1 the record is reset and the front-end music restarts with track
// set (background music + 2). -> 0.
int Shell_ResetDefaultsAnswer(int event, int value, char* text);

// ---- Option tables of the settings screens ----
// Copy between the record and the settings options (sides: 0 away only,
// 1 home only, 2 both).
void Shell_ReadOptionTables(i32 sides);
void Shell_WriteOptionTables(i32 sides);
// Background music, vibration, quick play, sports ticker and the six
// levels (as round(10 x level)) into their options, and back.
void Shell_SettingsToOptions();
void Shell_OptionsToSettings();
// The six levels := 0.
void Shell_ClearAudioLevels();
// Sliders 0-2 and 9-39 of a GameOptions view's slider block to and from
// the 34 slider options.
struct GameOptions;
void Shell_SlidersToOptions(const GameOptions* block);
void Shell_OptionsToSliders(GameOptions* block);

// ---- Controllers and sides ----
// A side whose controller (0-3) is not connected loses it (away 4, home 5)
// and its user (-1).
void Shell_DropDisconnectedPads();
// Settles which controller plays which side (a resumed saved game hands
// the sides to the controller that claimed the screen), marks the second
// team entry of GameSettings as home and copies each side's controller and
// computer flag into its TeamControl and its GameSettings entry.
void Shell_AssignPadsToSides();
// 0 visitors or 1 home: the side of the GameSettings team entry holding the
// controller; 0 when neither does.
i32 Shell_GetSideOfPad(i32 controller);

// ---- Game-mode preparation ----
// Mode 9: the attract defaults and a random demo matchup; mode 0: a random
// matchup. Draws come from the franchise generator.
void Shell_PrepareGameMode(i32 mode);
// Away and home from 0-42, day or night, the home team's ballpark, away
// uniform 1 and home uniform 0.
void Shell_RandomMatchup();
// The scheduled first pitch in Eastern time as hhmm.
i32 Shell_GetStartTimeEST();

// ---- The commit ----
struct GameSettings;
// The in-game settings record, built by the commit. Cleared at program
// start; never saved.
GameSettings* Shell_GetGameSettings();
// Checks the record's fields (it may come from a memory card), then builds
// GameSettings from it and prepares the two teams and their lineups.
void Shell_CommitGameSetup(i32 skipTicker);
