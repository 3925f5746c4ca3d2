// The menus through the real controller path: an input script played by the
// scripted backend, each step running the controllers' snapshot, the menu
// input step and the screen's frame over menus.movie.txt. The screen log is
// pinned by menu_walk.log.txt beside the fixture (VARDLE_UPDATE_GOLDEN=1
// rewrites it), the pictures of B, C and A again by their hashes (the PNG of
// one that differs is written to the build's test folder), and the same walk
// recorded and played back logs and draws the same.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "menu_host.h"
#include "movie_pictures.h"
#include "platform/inputscript.h"

namespace {

constexpr u32 kSteps = 260;
// The steps drawn: B held with its third cell focused, C held, and A again.
constexpr u32 kShots[3] = {95, 130, 210};
constexpr u64 kShotHashes[3] = {0x9bf9314712547525ull, 0xc4c30573e5acef25ull, 0xab7650b323cdf325ull};

class MenuWalk : public MenuTest {
 protected:
  void TearDown() override {
    Input_Stop();
    MenuTest::TearDown();
  }
  // Plays the script from the start -> the screen log, and the hashes of
  // the pictures drawn after the shots' steps.
  std::string Walk(const std::string& script, const char* recordPath, std::vector<u64>* shots) {
    screenLog.clear();
    EXPECT_EQ(Input_StartScript(script.data(), script.size(), recordPath), 1);
    ClearPads();
    for (int s = 0; s < PAD_SLOT_COUNT; ++s) *Pad_GetPollRecord(s) = PadSlot{};
    Pad_ResetAll();
    host.Request("menus");
    for (u32 step = 0; step < kSteps; ++step) {
      Input_BeginStep(step);
      Pad_Poll();
      Pad_Snapshot();
      Screen_ProcessMenuInput(nullptr);
      host.Step();
      for (size_t i = 0; i < 3; ++i) {
        if (step != kShots[i]) continue;
        EXPECT_TRUE(camera.Draw());
        shots->push_back(camera.Hash());
        if (shots->back() != kShotHashes[i]) camera.Hash("menu_walk_step_" + std::to_string(step));
      }
    }
    Input_Stop();
    std::string log;
    for (const std::string& line : screenLog) log += line + "\n";
    return log;
  }
  static std::string Read(const std::string& path) {
    const std::vector<u8> bytes = MovieTest_ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
  }
  MovieTestCamera camera;
};

TEST_F(MenuWalk, TheWalkLogsAsItsGoldenAndReplaysTheSame) {
  const std::string script = Read(MovieTest_SourceDir() + "menu_walk.input.txt");
  ASSERT_FALSE(script.empty());
  const std::string recordPath = std::string(VARDLE_BINARY_DIR) + "/tests/menu_walk.record.txt";
  std::vector<u64> shots;
  const std::string log = Walk(script, recordPath.c_str(), &shots);
  // It went there and back.
  for (const char* line : {"goto Menu_B", "goto Menu_C", "focus B_Cell_2_0", "goto PreviousPage", "popMovie"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  const std::string goldenPath = MovieTest_SourceDir() + "menu_walk.log.txt";
  if (const char* update = std::getenv("VARDLE_UPDATE_GOLDEN"); update && std::string(update) == "1")
    std::ofstream(goldenPath, std::ios::binary) << log;
  if (Read(goldenPath) != log) {
    const std::string actualPath = std::string(VARDLE_BINARY_DIR) + "/tests/menu_walk.log.actual.txt";
    std::ofstream(actualPath, std::ios::binary) << log;
    ADD_FAILURE() << "the screen log differs from " << goldenPath << "; the actual log is in " << actualPath
                  << " (VARDLE_UPDATE_GOLDEN=1 rewrites the golden)";
  }
  ASSERT_EQ(shots.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(shots[i], kShotHashes[i]) << std::hex << "step " << std::dec << kShots[i] << ": the picture is menu_walk_step_"
                                        << kShots[i] << ".png in the build's test folder";
  EXPECT_NE(shots[0], shots[1]);
  EXPECT_NE(shots[1], shots[2]);
  const std::string recorded = Read(recordPath);
  ASSERT_FALSE(recorded.empty());
  std::vector<u64> replayed;
  EXPECT_EQ(Walk(recorded, nullptr, &replayed), log) << "the recording replays the same walk";
  EXPECT_EQ(replayed, shots) << "and draws the same pictures";
  std::remove(recordPath.c_str());
}

}  // namespace
