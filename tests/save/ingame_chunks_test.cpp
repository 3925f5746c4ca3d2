// The in-game save chunks: their places in the image's buffer, the mark,
// reading, clearing, and what a load does with them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/event.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "save/savegame.h"
#include "save/stickyram.h"

namespace {

class InGameChunks : public ::testing::Test {
 protected:
  void SetUp() override {
    StickyRam_Init();
    std::memset(StickyRam_GetInGameSaveBuffer(), 0xA5, StickyRam_GetBlockSize(StickyRamBlock::IN_GAME_SAVE));
    SaveGame_InitInGameBuffer();
  }
  void TearDown() override { SaveGame_ClearInGameBuffer(); }
  static u8* Chunk(i32 n) {
    u8* at = StickyRam_GetInGameSaveBuffer();
    for (i32 i = 0; i < n; ++i) at += STICKYRAM_IN_GAME_CHUNK_SIZES[i];
    return at;
  }
};

TEST_F(InGameChunks, StartUpLeavesTheBufferClearedAndInvalid) {
  u32 size = 0;
  EXPECT_EQ(SaveGame_GetInGameBuffer(&size), StickyRam_GetInGameSaveBuffer());
  EXPECT_EQ(size, 24564u);
  const u8* b = StickyRam_GetInGameSaveBuffer();
  for (u32 i = 0; i < size; ++i) ASSERT_EQ(b[i], 0) << i;
  for (i32 c = 0; c < 7; ++c) {
    EXPECT_EQ(SaveGame_ReadInGameChunk(c, nullptr), 0) << c;
    EXPECT_EQ(SaveGame_GetInGameChunkSize(c), 0u) << c;
  }
}

TEST_F(InGameChunks, APauseSaveMakesItValidAndReadsCopyTheRecordedSize) {
  gGame.inning = 7;
  gGame.half = 1;
  SaveGame_WriteInGameChunks();
  EXPECT_EQ(Chunk(0)[0], 0xEF);
  EXPECT_EQ(std::memcmp(Chunk(0), "\xEF\xBE\xAF\xDE", 4), 0) << "the mark, little endian";
  // chunk -> the size the buffer records (the writers' own)
  for (i32 c = 0; c < 7; ++c) EXPECT_EQ(SaveGame_GetInGameChunkSize(c), STICKYRAM_IN_GAME_CHUNK_SIZES[c]) << c;
  EXPECT_EQ(SaveGame_GetInGameChunkSize(7), 0u);
  EXPECT_EQ(SaveGame_GetInGameChunkSize(-1), 0u);
  // The game state's chunk is what its writer writes.
  u8 game[12];
  ASSERT_EQ(Game_Save(game), 12u);
  EXPECT_EQ(std::memcmp(Chunk(5), game, 12), 0);
  // A read with no destination reports validity only; a read copies the
  // recorded size and not a byte more.
  EXPECT_EQ(SaveGame_ReadInGameChunk(5, nullptr), 1);
  std::vector<u8> out(12 + 4, 0x77);
  EXPECT_EQ(SaveGame_ReadInGameChunk(5, out.data()), 1);
  EXPECT_EQ(std::memcmp(out.data(), game, 12), 0);
  for (size_t i = 12; i < out.size(); ++i) EXPECT_EQ(out[i], 0x77) << i;
  EXPECT_EQ(SaveGame_ReadInGameChunk(9, out.data()), 0);
  // A game left for the shell: cleared, invalid.
  SaveGame_ClearInGameBuffer();
  EXPECT_EQ(SaveGame_ReadInGameChunk(0, nullptr), 0);
  EXPECT_EQ(SaveGame_ReadInGameChunk(5, out.data()), 0);
  gGame = GameBlock{};
}

TEST_F(InGameChunks, AMarkOtherThanTheWordIsNoSavedGame) {
  SaveGame_WriteInGameChunks();
  Chunk(0)[3] = 0xDF;
  EXPECT_EQ(SaveGame_ReadInGameChunk(1, nullptr), 0);
}

TEST_F(InGameChunks, ALoadWithNothingToResumeClearsTheMark) {
  // roster save, mark -> resumed
  const struct { int roster; bool marked; } cases[] = {{1, true}, {0, false}, {1, false}};
  for (const auto& c : cases) {
    SaveGame_ClearInGameBuffer();
    if (c.marked) SaveGame_WriteInGameChunks();
    EXPECT_EQ(SaveGame_ResumeLoadedGame(c.roster), 0) << c.roster << c.marked;
    EXPECT_EQ(SaveGame_ReadInGameChunk(0, nullptr), 0) << c.roster << c.marked;
    EXPECT_EQ(std::memcmp(Chunk(0), "\0\0\0\0", 4), 0);
  }
}

}  // namespace

namespace {

TEST(InGameSaveStep, RegistersTheSaveGameListenerOnceAndIsDone) {
  Event_Init();
  EXPECT_EQ(SaveGame_InGameInit(0, nullptr), 0);
  EXPECT_EQ(SaveGame_InGameInit(0, nullptr), 0) << "a second game lists it once";
  EXPECT_EQ(Event_GetListenerCount(), 1);
  Event_Post(3, 0, 0);  // the half-inning: taken, nothing done
  Event_Init();
}

}  // namespace
