// The persistent image: one 0xC2000-byte block that every save writes whole.
// It is cut into blocks once, back to back in start-up order, and the blocks
// are never freed; a load puts the whole image back over the same memory,
// so every block keeps its offset.
//
// The layout below is final: each block has its place and size whether or
// not its owner fills it yet, so that a save made today loads in every
// later build. Blocks whose content comes from a data file are carved at
// the most that file may hold.
#pragma once

#include "platform/types.h"

inline constexpr u32 STICKYRAM_IMAGE_SIZE = 0xC2000;  // 794,624 bytes

// The blocks, in carve order (the order fixes every offset).
enum class StickyRamBlock : u32 {
  VALIDATION_HEADER,  // "Validation Header": a mark, 0 bytes
  CHECK_SUM,          // "Check Sum": the u32 checksum word
  PREGAME_SETTINGS,   // "Pregame Settings Ram": the saved settings record
  NEWS,               // "News Save Buffer": the franchise news ring
  GAME_MODE,          // "Game Mode Ram": the current game mode's record
  TEAM_TABLE,         // "statsload": the team table image
  STATS_DB,           // "StatsDB": the player table image and its history
  COACH_TABLE,        // "UserRec": the coach table image
  TICKER,             // "ZORV Ticker Buffer": the news ticker's entries
  IN_GAME_SAVE,       // "Ingame Save Buffer": the in-game save chunks
  COUNT,
};
inline constexpr u32 STICKYRAM_BLOCK_COUNT = static_cast<u32>(StickyRamBlock::COUNT);

// Sizes of the blocks in bytes.
inline constexpr u32 STICKYRAM_PREGAME_SIZE = 500;
inline constexpr u32 STICKYRAM_NEWS_SIZE = 40972;
// The game-mode records that share one block: playoffs, season, general
// manager's career, Ziv Azuz.
inline constexpr u32 STICKYRAM_GAME_MODE_RECORD_SIZES[] = {12112, 43884, 52116, 1008};
inline constexpr u32 STICKYRAM_GAME_MODE_SIZE = [] {
  u32 largest = 0;
  for (u32 s : STICKYRAM_GAME_MODE_RECORD_SIZES) largest = s > largest ? s : largest;
  return largest;
}();
// Table images: a 12-byte header and the records. The team table holds
// up to 43 teams of 324 bytes (the 30 clubs, the All-Star sides, the
// legends and the special teams); the player table at most 1575 players of
// 332 bytes, followed by the 6000 20-byte entries of the season history.
inline constexpr u32 STICKYRAM_TABLE_HEADER_SIZE = 12;
inline constexpr u32 STICKYRAM_TEAM_TABLE_SIZE = STICKYRAM_TABLE_HEADER_SIZE + 43 * 324;
inline constexpr u32 STICKYRAM_PLAYER_IMAGE_SIZE = STICKYRAM_TABLE_HEADER_SIZE + 1575 * 332;
inline constexpr u32 STICKYRAM_HISTORY_SIZE = 6000 * 20;
inline constexpr u32 STICKYRAM_STATS_DB_SIZE = STICKYRAM_PLAYER_IMAGE_SIZE + STICKYRAM_HISTORY_SIZE;
inline constexpr u32 STICKYRAM_TICKER_SIZE = 3348;
// The seven in-game save chunks back to back: the validity mark, the box
// score, the lineups, the game team table, the teams, the game state and
// the bullpen.
inline constexpr u32 STICKYRAM_IN_GAME_CHUNK_SIZES[] = {4, 7324, 268, 16812, 32, 12, 112};
inline constexpr u32 STICKYRAM_IN_GAME_SAVE_SIZE = [] {
  u32 sum = 0;
  for (u32 s : STICKYRAM_IN_GAME_CHUNK_SIZES) sum += s;
  return sum;
}();
// The coach table (64-byte records) takes as many coaches as the room left
// before the ticker and the in-game buffer allows.
inline constexpr u32 STICKYRAM_COACH_RECORD_SIZE = 64;
inline constexpr u32 STICKYRAM_COACH_CAPACITY =
    (STICKYRAM_IMAGE_SIZE - (4 + STICKYRAM_PREGAME_SIZE + STICKYRAM_NEWS_SIZE + STICKYRAM_GAME_MODE_SIZE +
                             STICKYRAM_TEAM_TABLE_SIZE + STICKYRAM_STATS_DB_SIZE + STICKYRAM_TICKER_SIZE +
                             STICKYRAM_IN_GAME_SAVE_SIZE) -
     STICKYRAM_TABLE_HEADER_SIZE) /
    STICKYRAM_COACH_RECORD_SIZE;
inline constexpr u32 STICKYRAM_COACH_TABLE_SIZE =
    STICKYRAM_TABLE_HEADER_SIZE + STICKYRAM_COACH_CAPACITY * STICKYRAM_COACH_RECORD_SIZE;

struct StickyRamBlockSpec {
  const char* tag;
  u32 size;
  u32 offset;
};
struct StickyRamLayout {
  StickyRamBlockSpec block[STICKYRAM_BLOCK_COUNT];
};

// The layout: tag, size and offset of every block, each block following the
// one before.
inline constexpr StickyRamLayout STICKYRAM_LAYOUT = [] {
  StickyRamLayout t = {{
      {"Validation Header", 0, 0},
      {"Check Sum", 4, 0},
      {"Pregame Settings Ram", STICKYRAM_PREGAME_SIZE, 0},
      {"News Save Buffer", STICKYRAM_NEWS_SIZE, 0},
      {"Game Mode Ram", STICKYRAM_GAME_MODE_SIZE, 0},
      {"statsload", STICKYRAM_TEAM_TABLE_SIZE, 0},
      {"StatsDB", STICKYRAM_STATS_DB_SIZE, 0},
      {"UserRec", STICKYRAM_COACH_TABLE_SIZE, 0},
      {"ZORV Ticker Buffer", STICKYRAM_TICKER_SIZE, 0},
      {"Ingame Save Buffer", STICKYRAM_IN_GAME_SAVE_SIZE, 0},
  }};
  u32 at = 0;
  for (StickyRamBlockSpec& r : t.block) {
    r.offset = at;
    at += r.size;
  }
  return t;
}();

constexpr const StickyRamBlockSpec& StickyRam_Spec(StickyRamBlock b) {
  return STICKYRAM_LAYOUT.block[static_cast<u32>(b)];
}
// The first byte after the last block; the rest of the image stays zero.
inline constexpr u32 STICKYRAM_CARVED_SIZE =
    StickyRam_Spec(StickyRamBlock::IN_GAME_SAVE).offset + StickyRam_Spec(StickyRamBlock::IN_GAME_SAVE).size;

static_assert(StickyRam_Spec(StickyRamBlock::PREGAME_SETTINGS).offset == 4);
static_assert(StickyRam_Spec(StickyRamBlock::NEWS).offset == 504);
static_assert(StickyRam_Spec(StickyRamBlock::GAME_MODE).offset == 41476);
static_assert(StickyRam_Spec(StickyRamBlock::GAME_MODE).size == 52116);
static_assert(StickyRam_Spec(StickyRamBlock::TEAM_TABLE).offset == 93592);
static_assert(STICKYRAM_IN_GAME_SAVE_SIZE == 24564);
static_assert(STICKYRAM_COACH_CAPACITY >= 150, "room for five staff posts at each of the 30 clubs");
static_assert(STICKYRAM_CARVED_SIZE <= STICKYRAM_IMAGE_SIZE);

// Clears the image and carves every block of the layout in order. Called
// once by the title loader before any owner takes its block; tests call it
// again to start over.
void StickyRam_Init();
// A block's first byte and size (its place in the image never changes).
u8* StickyRam_GetBlock(StickyRamBlock block);
u32 StickyRam_GetBlockSize(StickyRamBlock block);
// The blocks by name.
u8* StickyRam_GetCheckSum();
u8* StickyRam_GetPregameSettings();
u8* StickyRam_GetNewsBuffer();
u8* StickyRam_GetGameModeRam();
u8* StickyRam_GetTeamTable();
u8* StickyRam_GetStatsDB();
u8* StickyRam_GetCoachTable();
u8* StickyRam_GetTickerBuffer();
u8* StickyRam_GetInGameSaveBuffer();
// The image's first byte and the bytes carved so far.
u8* StickyRam_GetImage();
u32 StickyRam_GetUsedSize();
