// The loading screens' handler: the exit page's way back to the front end,
// the tip drawn from the franchise generator, the loading film loop's frame
// by game and the matchup flags the last initialisation step waits on.
#include <gtest/gtest.h>

#include <set>

#include "base/rand.h"
#include "core/appdir.h"
#include "core/ps2main.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"

namespace {

class ShellLoading : public testing::Test {
 protected:
  void SetUp() override {
    AppDir_Construct(&gAppDirector, gAppModes);
    SetMode(PREGAME_GAME_MODE_NONE);
    Shell_SetMatchupShowing(0);
  }
  void TearDown() override { SetMode(PREGAME_GAME_MODE_NONE); }
  static void SetMode(u8 mode) { Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = mode; }
  static void* Send(u16 kind, u16 menu, u16 object = 0) {
    ScreenMessage m{kind, object, menu, 0, 1.0f / 60.0f, 0, nullptr};
    return Shell_MatchupScreenHandler(m);
  }
  static i32 Reply(void* answer) { return answer ? **static_cast<i32**>(answer) : -99; }
};

TEST_F(ShellLoading, TheExitPagesFirstScreenLeavesTheGameForTheFrontEnd) {
  Send(SYM_startOfScreen, SYM_ExitLoading_Menu);
  EXPECT_NE(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAMETOSHELL) << "only its first screen";
  Send(SYM_firstOfScreen, SYM_ExitLoading_Menu);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAMETOSHELL);
}

TEST_F(ShellLoading, TheTipFollowsTheFranchiseGeneratorWithoutMovingIt) {
  std::set<i32> seen;
  for (u32 seed = 1; seed <= 200; ++seed) {
    Rand_Seed(&gRandSecond, seed);
    RandGen copy = gRandSecond;
    RandGen peek = gRandSecond;
    const i32 expected = static_cast<i32>(11 * Rand_Float(&peek));
    Send(SYM_startOfScreen, SYM_Loading_Menu);
    ASSERT_EQ(Rand_Next(&gRandSecond), Rand_Next(&copy)) << "the generator is left as it was";
    const i32 tip = Shell_GetLoadingTipIndex();
    ASSERT_EQ(tip, expected < 11 ? expected : 10) << seed;
    ASSERT_GE(tip, 0);
    ASSERT_LE(tip, 10);
    EXPECT_EQ(Reply(Send(SYM_intDataRequest, SYM_Loading_Menu, SYM_Loading_Tips)), tip);
    seen.insert(tip);
  }
  EXPECT_EQ(seen.size(), 11u) << "every tip comes up";
}

TEST_F(ShellLoading, TheLoadingLoopShowsTheDemoTheMatchupOrTheWordAlone) {
  const struct {
    u8 mode;
    int setShow;  // a game has finished initialising
    i32 frame;
  } cases[] = {
      {PREGAME_GAME_MODE_ATTRACT, 1, 3}, {PREGAME_GAME_MODE_ATTRACT, 0, 3}, {PREGAME_GAME_MODE_EXHIBITION, 1, 2},
      {PREGAME_GAME_MODE_EXHIBITION, 0, 1}, {GAME_MODE_ONLINE, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.setShow);
    SetMode(c.mode);
    Send(SYM_startOfScreen, SYM_Loading_Exhibition_Menu);  // clears the show flag
    if (c.setShow) Shell_SetShowMatchup();
    EXPECT_EQ(Shell_LoadingFloopFrame(), c.frame);
    for (u16 menu : {SYM_Loading_Exhibition_Menu, SYM_Loading_Season_Menu, SYM_Loading_Playoffs_Menu,
                     SYM_Loading_Duel_Menu})
      EXPECT_EQ(Reply(Send(SYM_intDataRequest, menu, SYM_Loading_Floop)), c.frame - 1) << menu;
  }
  EXPECT_EQ(Send(SYM_intDataRequest, SYM_Loading_Menu, SYM_Loading_Floop), nullptr) << "not on the tips page";
}

TEST_F(ShellLoading, TheMatchupPageShowsUntilItsEndAndTheGameWaitsMeanwhile) {
  SetMode(PREGAME_GAME_MODE_EXHIBITION);
  Shell_SetShowMatchup();
  ASSERT_EQ(Shell_GetShowMatchup(), 1);
  Send(SYM_startOfScreen, SYM_Loading_Exhibition_Menu);
  EXPECT_EQ(Shell_IsMatchupShowing(), 1);
  EXPECT_EQ(Shell_GetShowMatchup(), 0);
  void* title = Send(SYM_stringDataRequest, SYM_Loading_Exhibition_Menu, SYM_Matchup_Field);
  ASSERT_NE(title, nullptr);
  Send(SYM_endOfScreen, SYM_Loading_Exhibition_Menu);
  EXPECT_EQ(Shell_IsMatchupShowing(), 0);
}

}  // namespace
