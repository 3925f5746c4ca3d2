// The committed seeds of the fuzz target "duel_state" are blocks the state's
// own set-up writes (VARDLE_WRITE_SEEDS=1 rewrites them).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "../../tools/discbuild/discbuild.h"
#include "duel_fixture.h"

namespace {

TEST_F(DuelTest, CommittedFuzzSeedsAreTheStatesOwnBlocks) {
  LoadDefaultLeague();
  std::vector<std::pair<std::string, std::vector<u8>>> seeds;
  // Copies the bytes at once, because the later set-ups write over the same block.
  const auto keep = [&](const char* name) {
    seeds.emplace_back(name, std::vector<u8>(block_.bytes, block_.bytes + DUEL_STATE_SIZE));
  };
  Init(2);
  keep("set_up_two_players");
  InitTurns(4, 3, 2);
  SetU32(DUEL_OFF_CURRENT_TURN, 17);
  SetU32(DUEL_OFF_SCORE + 8, -40);
  SetU32(DUEL_OFF_LONGEST_HIT + 4, 412);
  keep("four_players_mid_game");
  InitTurns(3, 1, 1);
  // Three players and one round make 3 x 2 = 6 turns, so 6 is one past the last index.
  SetU32(DUEL_OFF_CURRENT_TURN, 6);
  SetU32(DUEL_OFF_GAME_OVER, 1);
  keep("three_players_over");
  // Taken from the block above with just the count changed: 7 is not a multiple of the six turns
  // in a round, so this is the one seed that must be found invalid.
  SetU32(DUEL_OFF_TURN_COUNT, 7);
  keep("three_players_wrong_turn_count");

  const std::string dir = std::string(VARDLE_SOURCE_DIR) + "/fuzz/corpus/duel_state/";
  const bool write = std::getenv("VARDLE_WRITE_SEEDS") != nullptr;
  for (const auto& [name, bytes] : seeds) {
    if (write) {
      ASSERT_TRUE(DiscBuild_WriteHostFile(dir + name, bytes));
    }
    std::FILE* f = std::fopen((dir + name).c_str(), "rb");
    ASSERT_NE(f, nullptr) << name;
    // One byte more than expected, so that a stored file that is too long fails the comparison
    // instead of being cut to match.
    std::vector<u8> stored(bytes.size() + 1);
    stored.resize(std::fread(stored.data(), 1, stored.size(), f));
    std::fclose(f);
    EXPECT_EQ(stored, bytes) << name;
    EXPECT_EQ(Duel_IsStateValid(bytes.data()), name != "three_players_wrong_turn_count") << name;
  }
}

}  // namespace
