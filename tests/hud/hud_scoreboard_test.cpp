// Banners, their fade, the groups of loops and the count line.
#include "hud_fixture.h"

namespace {

using HudScoreboardTest = HudTest;

// A banner index sets the text, the requests of loops 14 and 16 and the 3.0 s of display 1 in a
// single call.
TEST_F(HudScoreboardTest, ABannerRaisesItsLoopsAndItsDisplay) {
  HUD_ShowBanner(1);
  EXPECT_STREQ(gHud.banner, "STRIKE");
  EXPECT_EQ(FilmLoop_GetRequest(14), 31);
  EXPECT_EQ(FilmLoop_GetRequest(16), 33);
  EXPECT_FLOAT_EQ(HUD_GetDisplay(1)->timeLeft, 3.0f);
  // A bad index leaves the earlier text in gHud.banner standing, while the text lookup answers a
  // bad index with an empty string.
  HUD_ShowBanner(17);  // no such banner
  EXPECT_STREQ(gHud.banner, "STRIKE");
  EXPECT_STREQ(HUD_GetBannerText(13), "GRAND SLAM!");
  EXPECT_STREQ(HUD_GetBannerText(-1), "");
}

TEST_F(HudScoreboardTest, TheFadeTakesDownOnlyAnEndedBanner) {
  struct Case {
    f32 left;
    f32 after;
    i32 loop14;  // request after the fade
  };
  // The fade cuts the time to 0.4 s but never lengthens it: 2.5 becomes 0.4, while 0.3 is already
  // shorter and stays. Only a banner at 0.0 loses its loop request and its started flag.
  const Case cases[] = {
      {0.0f, 0.0f, 0},    // ended: down
      {2.5f, 0.4f, 31},   // cut to its fade-out
      {0.3f, 0.3f, 31},   // already fading: kept
  };
  for (const Case& c : cases) {
    // Showing the banner again sets loop 14 back to 31, so the first row's take-down can't leak
    // into the next rows.
    HUD_ShowBanner(0);
    HUD_GetDisplay(1)->timeLeft = c.left;
    HUD_FadeBanner();
    EXPECT_FLOAT_EQ(HUD_GetDisplay(1)->timeLeft, c.after) << c.left;
    EXPECT_EQ(FilmLoop_GetRequest(14), c.loop14) << c.left;
    EXPECT_EQ(HUD_GetDisplay(1)->started, c.left == 0.0f ? 0u : 1u) << c.left;
  }
}

TEST_F(HudScoreboardTest, LoopGroupKindsInBothGames) {
  // Loops 10 and 24-27 requested after each kind, from all of them at 9.
  struct Case {
    i32 kind, duel;
    i32 requests[5];
  };
  // A 9 means the kind left that loop alone, and a 0 means it took the loop down. Kind 1 in a
  // duel, for example, leaves loop 10, requests 44 on loop 24 and clears 25 to 27.
  const Case cases[] = {
      {0, 0, {0, 0, 0, 0, 0}},   {0, 1, {0, 0, 0, 0, 0}},
      {1, 0, {21, 9, 9, 9, 9}},  {1, 1, {9, 44, 0, 0, 0}},
      {2, 0, {22, 9, 9, 9, 9}},  {2, 1, {9, 44, 9, 9, 9}},
      {3, 0, {23, 9, 9, 9, 9}},  {3, 1, {9, 45, 9, 9, 9}},
      {4, 0, {9, 9, 9, 9, 9}},   {5, 1, {9, 9, 9, 9, 9}},
      {6, 0, {9, 9, 46, 9, 48}}, {7, 1, {9, 9, 9, 47, 48}},
      {8, 0, {9, 9, 9, 9, 48}},
  };
  const i32 loops[5] = {10, 24, 25, 26, 27};
  for (const Case& c : cases) {
    SetKind(c.duel ? HUD_KIND_DUEL : 0);
    for (i32 l : loops) FilmLoop_RequestState(l, 9);
    HUD_SetLoopGroup10(c.kind);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(FilmLoop_GetRequest(loops[i]), c.requests[i]) << "kind " << c.kind << " duel " << c.duel << " loop " << loops[i];
  }
}

TEST_F(HudScoreboardTest, MeterAndHotZoneLoops) {
  HUD_SetLoops7And18(1);
  EXPECT_EQ(FilmLoop_GetRequest(7), 17);
  EXPECT_EQ(FilmLoop_GetRequest(18), 53);
  HUD_SetLoops7And18(0);
  EXPECT_EQ(FilmLoop_GetRequest(7), 0);
  EXPECT_EQ(FilmLoop_GetRequest(18), 0);
  HUD_ShowLoop8(1);
  EXPECT_EQ(FilmLoop_GetRequest(8), 18);
  HUD_ShowLoop8(0);
  EXPECT_EQ(FilmLoop_GetRequest(8), 0);
}

TEST_F(HudScoreboardTest, CountLines) {
  struct Case {
    i32 balls, strikes, outs;
    const char* line;
  };
  const Case cases[] = {
      {1, 2, 1, "1 - 2   1 OUT"},
      {3, 3, 2, "0 - 0   2 OUT"},  // three strikes show an empty count
      {0, 0, 0, "0 - 0   0 OUT"},
  };
  for (const Case& c : cases) {
    gGame.balls = c.balls;
    gGame.strikes = c.strikes;
    gGame.outs = c.outs;
    HUD_RefreshCountLine();
    EXPECT_STREQ(gHudText.countLine, c.line);
  }
}

}  // namespace
