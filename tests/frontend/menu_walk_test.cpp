// The menus through the real controller path: an input script played by the
// scripted backend, each step running the controllers' snapshot, the menu
// input step and the screen's frame over menus.movie.txt. The screen log is
// pinned by menu_walk.log.txt beside the fixture (VARDLE_UPDATE_GOLDEN=1
// rewrites it), and the same walk recorded and played back logs the same.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "menu_host.h"
#include "platform/inputscript.h"

namespace {

constexpr u32 kSteps = 260;

class MenuWalk : public MenuTest {
 protected:
  void TearDown() override {
    Input_Stop();
    MenuTest::TearDown();
  }
  // Plays the script from the start -> the screen log.
  std::string Walk(const std::string& script, const char* recordPath) {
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
};

TEST_F(MenuWalk, TheWalkLogsAsItsGoldenAndReplaysTheSame) {
  const std::string script = Read(MovieTest_SourceDir() + "menu_walk.input.txt");
  ASSERT_FALSE(script.empty());
  const std::string recordPath = std::string(VARDLE_BINARY_DIR) + "/tests/menu_walk.record.txt";
  const std::string log = Walk(script, recordPath.c_str());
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
  const std::string recorded = Read(recordPath);
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(Walk(recorded, nullptr), log) << "the recording replays the same walk";
  std::remove(recordPath.c_str());
}

}  // namespace
