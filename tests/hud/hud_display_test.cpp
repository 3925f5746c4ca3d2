// The timed displays: the exclusive banner, the clocks and the fades.
#include "hud_fixture.h"

namespace {

using HudDisplayTest = HudTest;

TEST_F(HudDisplayTest, TheBannerHidesAndFreezesTheLaterDisplaysOnly) {
  HUD_StartDisplay(0);
  HUD_StartDisplay(1);
  HUD_StartDisplay(2);
  HUD_StartDisplay(18);
  HUD_TickDisplays(0.5f);
  EXPECT_EQ(HUD_IsDisplayVisible(0), 1);
  EXPECT_EQ(HUD_IsDisplayVisible(1), 1);
  EXPECT_EQ(HUD_IsDisplayVisible(2), 0);
  EXPECT_EQ(HUD_IsDisplayVisible(18), 0);
  EXPECT_FLOAT_EQ(HUD_GetDisplay(0)->timeLeft, 3.5f);
  EXPECT_FLOAT_EQ(HUD_GetDisplay(2)->timeLeft, 4.0f) << "its clock stands still";
  HUD_StopDisplay(1);
  HUD_TickDisplays(0.5f);
  EXPECT_EQ(HUD_IsDisplayVisible(2), 1);
  EXPECT_FLOAT_EQ(HUD_GetDisplay(2)->timeLeft, 3.5f);
}

TEST_F(HudDisplayTest, TheLastTickKeepsTheEntryShownForItsFrame) {
  HUD_StartDisplay(9);  // 0.5 s
  HUD_TickDisplays(0.25f);
  EXPECT_EQ(HUD_IsDisplayVisible(9), 1);
  HUD_TickDisplays(0.25f);
  // Exact equality is sound here because 0.5 and 0.25 have exact binary forms, so no rounding is
  // left over.
  EXPECT_EQ(HUD_GetDisplay(9)->timeLeft, 0.0f);
  EXPECT_EQ(HUD_IsDisplayVisible(9), 1);
  HUD_TickDisplays(0.25f);
  EXPECT_EQ(HUD_IsDisplayVisible(9), 0);
}

TEST_F(HudDisplayTest, FadesFollowTheClocks) {
  struct Case {
    f32 left, shown;
    i32 out, in;
  };
  // The figures fit a 0.4 s ramp, truncated: 0.3 / 0.4 * 255 = 191.25 gives 191, and 0.1 / 0.4 *
  // 255 = 63.75 gives 63. Longer times clamp to 255.
  const Case cases[] = {
      {0.3f, 0.1f, 191, 63},
      {0.4f, 0.4f, 255, 255},
      {2.0f, 0.0f, 255, 0},
      {0.0f, 1.0f, 0, 255},
  };
  for (const Case& c : cases) {
    HUD_GetDisplay(3)->timeLeft = c.left;
    HUD_GetDisplay(3)->timeShown = c.shown;
    EXPECT_EQ(HUD_GetDisplayFadeOutAlpha(3), c.out) << c.left;
    EXPECT_EQ(HUD_GetDisplayFadeInAlpha(3), c.in) << c.shown;
  }
  EXPECT_EQ(HUD_GetDisplayFadeOutAlpha(19), 0) << "outside the table";
}

}  // namespace
