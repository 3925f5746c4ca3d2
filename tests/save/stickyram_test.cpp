// The persistent image's layout: every block at its own place and size.
#include <gtest/gtest.h>

#include <cstring>

#include "save/stickyram.h"

namespace {

// Pins the layout of one fixed memory image that is shared out among the save blocks. Blocks lie
// end to end, so a block's offset is the sum of the sizes before it, and changing one size moves
// all that follow. The tests check the table of blocks, the accessors by name and the clearing by
// StickyRam_Init(), which each test calls first.
TEST(StickyRam, EveryBlockHasItsPlaceAndSize) {
  // tag, size, offset; the team, player and coach tables at the most their
  // files may hold (43 teams, 1575 players and the history, 253 coaches).
  const struct { StickyRamBlock block; const char* tag; u32 size, offset; } cases[] = {
      {StickyRamBlock::VALIDATION_HEADER, "Validation Header", 0, 0},
      {StickyRamBlock::CHECK_SUM, "Check Sum", 4, 0},
      {StickyRamBlock::PREGAME_SETTINGS, "Pregame Settings Ram", 500, 4},
      {StickyRamBlock::NEWS, "News Save Buffer", 40972, 504},
      {StickyRamBlock::GAME_MODE, "Game Mode Ram", 52116, 41476},
      {StickyRamBlock::TEAM_TABLE, "statsload", 12 + 43 * 324, 93592},
      {StickyRamBlock::STATS_DB, "StatsDB", 12 + 1575 * 332 + 120000, 107536},
      {StickyRamBlock::COACH_TABLE, "UserRec", 12 + 253 * 64, 750448},
      {StickyRamBlock::TICKER, "ZORV Ticker Buffer", 3348, 766652},
      {StickyRamBlock::IN_GAME_SAVE, "Ingame Save Buffer", 24564, 770000},
  };
  // A block added to the enum without a row here stops the build.
  static_assert(sizeof cases / sizeof cases[0] == STICKYRAM_BLOCK_COUNT);
  StickyRam_Init();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_STREQ(StickyRam_Spec(c.block).tag, c.tag);
    EXPECT_EQ(StickyRam_GetBlockSize(c.block), c.size);
    EXPECT_EQ(StickyRam_GetBlock(c.block), StickyRam_GetImage() + c.offset);
  }
  // The last block ends here: 770000 + 24564. The limit below is 794624, which leaves 60 bytes.
  EXPECT_EQ(StickyRam_GetUsedSize(), 794564u);
  EXPECT_LE(StickyRam_GetUsedSize(), 0xC2000u);
}

TEST(StickyRam, NamedAccessorsGiveTheirBlocks) {
  StickyRam_Init();
  // accessor -> its block
  const struct { u8* (*get)(); StickyRamBlock block; } cases[] = {
      {StickyRam_GetCheckSum, StickyRamBlock::CHECK_SUM},
      {StickyRam_GetPregameSettings, StickyRamBlock::PREGAME_SETTINGS},
      {StickyRam_GetNewsBuffer, StickyRamBlock::NEWS},
      {StickyRam_GetGameModeRam, StickyRamBlock::GAME_MODE},
      {StickyRam_GetTeamTable, StickyRamBlock::TEAM_TABLE},
      {StickyRam_GetStatsDB, StickyRamBlock::STATS_DB},
      {StickyRam_GetCoachTable, StickyRamBlock::COACH_TABLE},
      {StickyRam_GetTickerBuffer, StickyRamBlock::TICKER},
      {StickyRam_GetInGameSaveBuffer, StickyRamBlock::IN_GAME_SAVE},
  };
  for (const auto& c : cases) EXPECT_EQ(c.get(), StickyRam_GetBlock(c.block)) << static_cast<u32>(c.block);
  // COUNT is one past the last block and gives no address and size 0.
  EXPECT_EQ(StickyRam_GetBlock(StickyRamBlock::COUNT), nullptr);
  EXPECT_EQ(StickyRam_GetBlockSize(StickyRamBlock::COUNT), 0u);
}

TEST(StickyRam, InitClearsTheWholeImage) {
  StickyRam_Init();
  // Filled with a nonzero pattern first, since an image that was zero already would prove nothing
  // about the second call.
  std::memset(StickyRam_GetImage(), 0xA5, STICKYRAM_IMAGE_SIZE);
  StickyRam_Init();
  const u8* image = StickyRam_GetImage();
  u32 nonZero = 0;
  // Counting gives one failure with a total instead of one for each byte.
  for (u32 i = 0; i < STICKYRAM_IMAGE_SIZE; ++i) nonZero += image[i] != 0;
  EXPECT_EQ(nonZero, 0u);
}

}  // namespace
