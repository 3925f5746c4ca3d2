// Injuries: the injury table ("INJURIES.stats"), the rolls of played and
// simulated games, the daily countdown with the disabled list, and the
// questions put to the user about his hurt players.
#pragma once

#include <cstddef>

#include "league/playerrecord.h"
#include "platform/types.h"

struct Player;
struct EventMessage;

// ---- The injury table: the 12-byte stats header, then 88-byte rows ----
inline constexpr u32 INJURY_RECORD_SIZE = 88;
inline constexpr u32 INJURY_NAME_BYTES = 28;        // zero-terminated text at byte 0
inline constexpr u32 INJURY_OFFSET_MAX_DAYS = 28;   // i16, used as at most 100
inline constexpr u32 INJURY_OFFSET_MIN_DAYS = 30;   // i8
inline constexpr u32 INJURY_OFFSET_HITTER_W1 = 31;  // i8 simulation weight, position player, first roll
inline constexpr u32 INJURY_OFFSET_HITTER_W2 = 32;  // i8 position player, second roll
inline constexpr u32 INJURY_OFFSET_PITCHER_W2 = 33; // i8 pitcher, second roll
inline constexpr u32 INJURY_OFFSET_PITCHER_W1 = 34; // i8 pitcher, first roll
inline constexpr u32 INJURY_OFFSET_NOT_PLAYED = 35; // u8 non-zero: never in a played game
inline constexpr u32 INJURY_OFFSET_ODDS = 36;       // 12 x i32 one-in-N, situations 0 1 3 2 4 5 6 7 8 9 11 10
inline constexpr u32 INJURY_OFFSET_BODY_PART = 84;  // 'A' 'H' 'F' 'L'
inline constexpr i32 INJURY_SITUATIONS = 12;
inline constexpr i32 INJURY_MAX_DAYS_USED = 100;
static_assert(INJURY_OFFSET_ODDS + 4 * INJURY_SITUATIONS == INJURY_OFFSET_BODY_PART);
static_assert(INJURY_OFFSET_BODY_PART + 4 == INJURY_RECORD_SIZE);

// The table's column of each situation 0-11 (situations 2 and 3, 10 and 11
// are stored the other way round).
inline constexpr i32 INJURY_ODDS_COLUMN[INJURY_SITUATIONS] = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 11, 10};

// The loaded table: the rows follow the stats header in the block read.
struct InjuryTable {
  const u8* rows;  // null: no table
  i32 count;
  i32 totalHitter1, totalHitter2, totalPitcher1, totalPitcher2;  // sums of bytes 31, 32, 34, 33
};

// Checks a whole "INJURIES.stats" image: null when it is usable, else why
// not (a count of rows that does not fit the size, or no row).
const char* Injury_CheckTable(const u8* image, size_t size);
// Installs a checked image (kept by reference) and sums its weights; an
// image the check refuses leaves no table, with one host log line
// ("injuries: table refused: ...").
void Injury_InstallTable(const u8* image, size_t size);
// Forgets the table (its block goes with the simulation data).
void Injury_ForgetTable();
const InjuryTable& Injury_GetTable();
// Row `index` of the table; null outside it or with no table.
const u8* Injury_GetRow(i32 index);
// One step of loading "INJURIES.stats" from the open statistics archive:
// step 0 reads it whole into a block "injury" of the game heap and
// installs it; -> 0. Other steps are returned unchanged.
i32 Injury_LoadTableStep(int archive, i32 step);
// The injury row of the player's current injury (byte 206); null when
// there is none or no table is loaded.
const u8* Injury_GetRecordOfPlayer(const PlayerRecord* player);
// The number of rows of the table (0 without one).
i32 Injury_GetTableCount();
// The row's name, read within its 28 bytes.
void Injury_GetRowName(const u8* row, char out[INJURY_NAME_BYTES + 1]);
// The notice's body-part code of a row: 'A' 1, 'H' 2, 'F' 3, 'L' 4, else 0.
i32 Injury_GetBodyPartCode(const u8* row);
// Injury days of a row from one draw u in [0, 1]: trunc(min + (min(max,
// 100) - min) x u), at least 1 and at most 100.
i32 Injury_DaysFromDraw(const u8* row, f32 u);

// ---- Options ----
// The injuries option in force: the game set-up's in exhibitions, Ziv Azuz
// and mode 7; the season's "Injuries" in every other mode.
i32 Injury_IsEnabled();
// Sets the season's "Injuries" option.
void Injury_SetSeasonOption(i32 value);

// ---- Played games ----
// Registers the listener "InjuryInit" (game set-up): the game's injury
// count, last injured player and pending substitution start afresh.
void Injury_RegisterListener();
void Injury_OnEvent(const EventMessage* message);
void Injury_GameRoll(Player* player, i32 situation);
f32 Injury_RowChance(const PlayerRecord* player, const u8* row, i32 situation);
void Injury_ApplyGame(Player* player, i32 row);
// The on-field player of the latest injury in a played game.
Player* Injury_GetLastGameInjured();
// Injuries so far in this game.
i32 Injury_GetGameCount();
// 1 when 3 or more players of the team are hurt or on the disabled list.
int Injury_TeamHasThreeHurt(i32 team);

// ---- Simulated games ----
// The injury roll of a simulated batter before he comes up (divisor 5, or
// more for a steadier player in a franchise). Franchise generator only.
void Injury_SimRoll(PlayerRecord* batter, i32 side, f32 divisor);
void Injury_ApplySim(PlayerRecord* player, i32 row, i32 side);

// ---- Between games ----
// Of the team's hurt position players on the major roster and off the
// disabled list, the one with the most injury days (first of equals). When
// there is none the view is sorted by the roster byte and the roster checked
// and fixed (no ask): null.
PlayerRecord* Injury_FindLongestHurtHitter(i32 team);

// ---- The questions ----
// 1 when the player has injury days left, after telling the user "%s is
// injured and may not be put in the game."; 0 when he may play.
i32 Injury_CheckPlayerUsable(const PlayerRecord* player);
void Injury_SetPromptPlayer(PlayerRecord* player);
PlayerRecord* Injury_GetPromptPlayer();
// 1 when the open question came from a game the user played.
int Injury_GetPromptFromPlayedGame();
// The dialogs' answer callbacks (event 4 fills the text, event 3 answers).
int Injury_ManageCallback(int event, int value, char* text);
int Injury_StillHurtCallback(int event, int value, char* text);
int Injury_SelfManageCallback(int event, int value, char* text);
int Injury_OffDlHitterCallback(int event, int value, char* text);
int Injury_OffDlPitcherCallback(int event, int value, char* text);
int Injury_HealedHitterCallback(int event, int value, char* text);
int Injury_HealedPitcherCallback(int event, int value, char* text);
int Injury_NotUsableTextCallback(int event, int value, char* text);
