// The names of the shell's tiled team pictures.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/shell_pictures.h"
#include "base/mem.h"
#include "league/statsfile.h"
#include "league/teamdb.h"

namespace {

TEST(ShellPictures, AQuarterIsNamedByKindTeamVariantAndPart) {
  // The team table stays loaded after the test: it lives as long.
  static std::vector<u8> teams;
  teams.assign(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  const auto record = [](i32 team) { return teams.data() + STATS_FILE_HEADER_SIZE + team * TEAM_RECORD_SIZE; };
  // A short name that fills its five bytes has no terminator in the record.
  std::memcpy(record(4) + TR_SHORT_TEXT, "bos", 3);
  std::memcpy(record(7) + TR_SHORT_TEXT, "abcde", 5);
  record(7)[TR_LEAGUE] = 'N';
  // The table's first load keeps a sort list for the rest of the run.
  static std::vector<u8> heap(4096);
  static MemPool pool{};
  if (!pool.name) Mem_InitPool(&pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  MemPool* saved = Mem_GetCurrentPool();
  Mem_SetCurrentPool(&pool);
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  Mem_SetCurrentPool(saved);
  const struct {
    int headline;
    i32 team;
    char letter;
    i32 part;
    const char* name;
  } cases[] = {
      {1, 4, 'A', 1, "HL_bosA1"},
      {0, 4, 'B', 4, "TL_bosB4"},
      {0, 7, 'C', 2, "TL_abcdeC2"},
      {1, 32, 'A', 3, "HL_hofA3"},  // the legends
      {0, 31, 'A', 1, "TL_A1"},     // no such club
  };
  for (const auto& c : cases) {
    char name[32];
    Shell_FormatQuadTextureName(name, sizeof name, c.headline, c.team, c.letter, c.part);
    EXPECT_STREQ(name, c.name) << c.team;
  }
}

}  // namespace
