// The listener "HUD" through the real bus: banners, count and texts, the
// swing words, the displays' fades and the cut-scene cues.
#include <string>

#include "base/event.h"
#include "frontend/flash_symbol_ids.h"
#include "hud_fixture.h"

namespace {

using HudEventsTest = HudTest;

// A std::string must not be built from a null pointer, so a banner that is not set reads as empty
// text and can be compared like the others.
std::string Banner() { return gHud.banner ? gHud.banner : ""; }

TEST_F(HudEventsTest, TheBannersOfThePlay) {
  struct Case {
    u8 code;
    u32 a, b;
    const char* banner;
  };
  // The event's second value picks the wording of an out: 3 is a strikeout, 4 the infield fly, 1 a
  // plain out. For EVT_BALL_CALL it is the first value that counts: 2 gives the home run here, and
  // 1 the foul in the next test.
  const Case cases[] = {
      {EVT_STRIKE, 0, 0, "STRIKE"},        {EVT_BALL, 0, 0, "BALL"},
      {EVT_WALK, 0, 0, "WALK"},            {EVT_HIT_BY_PITCH, 0, 0, "HIT BY PITCH"},
      {EVT_PLAYER_OUT, 0, 3, "STRIKEOUT"}, {EVT_PLAYER_OUT, 0, 4, "INFIELD FLY RULE"},
      {EVT_PLAYER_OUT, 0, 1, "OUT"},       {EVT_GROUND_RULE_DOUBLE, 0, 0, "GROUND-RULE DOUBLE"},
      {EVT_BALL_CALL, 2, 0, "HOME RUN!"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a banner left by the case before cannot pass for this one's.
    gHud.banner = nullptr;
    Event_Post(c.code, c.a, c.b);
    EXPECT_EQ(Banner(), c.banner) << int(c.code);
    EXPECT_EQ(FilmLoop_GetRequest(14), 31) << int(c.code);
    EXPECT_GT(HUD_GetDisplay(1)->timeLeft, 0.0f);
  }
}

TEST_F(HudEventsTest, NoFoulAfterAnOutUntilTheNextBatter) {
  Event_Post(EVT_PLAYER_OUT, 0, 1);
  // The out has just set its own banner. With that removed, empty text after the ball call shows
  // that the foul wrote nothing.
  gHud.banner = nullptr;
  Event_Post(EVT_BALL_CALL, 1, 0);
  EXPECT_EQ(Banner(), "");
  Event_Post(EVT_NEW_BATTER, 0, 1);
  Event_Post(EVT_BALL_CALL, 1, 0);
  EXPECT_EQ(Banner(), "FOUL");
}

// The first two values are the legs of a right triangle and the third is added to its long side.
// 412.7 and 31.9 give 412 + 31 = 443; truncating only the sum, 444.6, would give 444, and rounding
// each part 445.
TEST_F(HudEventsTest, TheHomeRunDistanceTruncatesEachPart) {
  HUD_WriteHomeRunDistance(412.7f, 0.0f, 31.9f);
  EXPECT_STREQ(gHud.swingText, "443 feet");
  HUD_WriteHomeRunDistance(300.0f, 400.0f, 0.5f);
  EXPECT_STREQ(gHud.swingText, "500 feet");
}

TEST_F(HudEventsTest, TheCountLineFollowsEveryEventAndThePitchItsSpeed) {
  gGame.balls = 1;
  gGame.strikes = 2;
  gGame.outs = 1;
  Event_Post(EVT_PLAY_OVER, 0, 0);
  EXPECT_STREQ(gHudText.countLine, "1 - 2   1 OUT");
  // A third strike makes the whole count read 0 - 0, though balls was set to 1 above. The outs are
  // still shown as they stand.
  gGame.strikes = 3;
  gGame.outs = 2;
  Event_Post(49, 0, 0);  // a pick-off throw: the count line only
  EXPECT_STREQ(gHudText.countLine, "0 - 0   2 OUT");
  Event_Post(EVT_PITCH_RELEASED, 4, 93);
  // The leading space belongs to the text: a two-digit speed is expected with it.
  EXPECT_STREQ(gHudText.speed, " 93 MPH");
  EXPECT_EQ(gHud.pitchTypeShown, 4);
}

TEST_F(HudEventsTest, GameOverOfflineChangesOnlyTheCount) {
  const HudState before = gHud;
  // The new ball count gives the event something to change. The count line lives in gHudText, so
  // it can move while the byte comparison of gHud still has to match.
  gGame.balls = 3;
  Event_Post(EVT_GAME_OVER, 0, 0);
  EXPECT_EQ(HUD_GetOnlinePhase(), 0);
  EXPECT_EQ(std::memcmp(&before, &gHud, sizeof before), 0);
  EXPECT_STREQ(gHudText.countLine, "3 - 0   0 OUT");
}

TEST_F(HudEventsTest, TheHalfInningSetsTheSidesAndTheInning) {
  // The fixture leaves homeBatting at 0, so batting side 1 has to come from the event's first
  // value. The second value, 3, becomes the inning text.
  Event_Post(EVT_HALF_INNING, 1, 3);
  EXPECT_EQ(HUD_GetBattingSide(), 1);
  EXPECT_EQ(HUD_GetFieldingSide(), 0);
  EXPECT_STREQ(gHudText.inning, "3rd");
  EXPECT_STREQ(gHudText.pitchNames, "QuickKey") << "no pitcher at the position";
  EXPECT_STREQ(gHudText.pitcherName, "");
}

TEST_F(HudEventsTest, TheBannerHidesTheLaterDisplaysButNotTheFirst) {
  HUD_StartDisplay(0);
  HUD_StartDisplay(5);
  // This tick comes before the banner, so display 5 loses 0.1 s of its 7 s. The 0.5 s tick after
  // the banner must take nothing more, which leaves 6.9.
  HUD_TickDisplays(0.1f);
  HUD_ShowBanner(1);
  HUD_TickDisplays(0.5f);
  EXPECT_EQ(HUD_IsDisplayVisible(0), 1);
  EXPECT_EQ(HUD_IsDisplayVisible(1), 1);
  EXPECT_EQ(HUD_IsDisplayVisible(5), 0);
  EXPECT_FLOAT_EQ(HUD_GetDisplay(5)->timeLeft, 6.9f) << "frozen while hidden";
}

TEST_F(HudEventsTest, FadesOfTheDisplays) {
  HudDisplayTimer* d = HUD_GetDisplay(2);
  d->timeLeft = 0.3f;
  d->timeShown = 0.1f;
  EXPECT_EQ(HUD_GetDisplayFadeOutAlpha(2), 191);
  EXPECT_EQ(HUD_GetDisplayFadeInAlpha(2), 63);
  HUD_StopDisplay(2);
}

TEST_F(HudEventsTest, CutsceneCuesAndEnds) {
  struct Case {
    u32 id;
    i32 loop, state;   // the loop raised by the cue (-1 none)
    i32 display;       // the display started (-1 none)
  };
  // Different cues may share one result, as 2 and 49 do, or 3 and 48. Cue 54 raises no loop and
  // starts no display, yet it still has to become the active cue and be cleared at its end.
  const Case cases[] = {
      {1, 1, 11, 5}, {2, 2, 12, 3}, {49, 2, 12, 3}, {6, 6, 16, -1}, {65, 29, 50, 17},
      {52, 11, 28, 12}, {4, 13, 30, -1}, {3, -1, -1, 2}, {48, -1, -1, 2}, {54, -1, -1, -1},
  };
  for (const Case& c : cases) {
    // Stops what the previous cue started, so that the check on the started flag below speaks for
    // this cue alone.
    for (i32 i = 0; i < HUD_DISPLAY_COUNT; ++i) HUD_StopDisplay(i);
    Event_Post(EVT_CUTSCENE_CUE, 0, c.id);
    EXPECT_EQ(gHud.activeCue, c.id);
    if (c.loop >= 0) {
      EXPECT_EQ(FilmLoop_GetRequest(c.loop), c.state) << c.id;
    }
    if (c.display >= 0) {
      EXPECT_EQ(HUD_GetDisplay(c.display)->started, 1u) << c.id;
    }
    Event_Post(EVT_CUTSCENE_END, 0, c.id);
    EXPECT_EQ(gHud.activeCue, 0) << c.id;
    // Loop 13 is exempt from the return to 0, so the end of cue 4 is checked through activeCue
    // only.
    if (c.loop >= 0 && c.loop != 13) {
      EXPECT_EQ(FilmLoop_GetRequest(c.loop), 0) << c.id;
    }
  }
}

TEST_F(HudEventsTest, TheMainMenuWaitsWhilePausedOrACueRuns) {
  ScreenMessage m{};
  m.kind = SYM_startOfFrame;
  m.object = SYM_HUD_MenuR;
  // This first call shows that the message is one that leads to a choice. The zeros below then
  // come from the single condition changed before each of them.
  EXPECT_EQ(HUD_ChooseMainMenu(m), 1) << "no batter: HUD_Menu";
  m.object = SYM_HUD_Menu;
  EXPECT_EQ(HUD_ChooseMainMenu(m), 0) << "already there";
  m.object = SYM_HUD_MenuR;
  gGame.paused = 1;
  EXPECT_EQ(HUD_ChooseMainMenu(m), 0);
  gGame.paused = 0;
  gHud.activeCue = 3;
  EXPECT_EQ(HUD_ChooseMainMenu(m), 0);
}

TEST_F(HudEventsTest, TheListenerTakesTheCodesInOrderAndNotInTheDuel) {
  const u8* codes = HUD_GetEventCodes();
  // The closing 0 is compared too, so a code added at the end of the listener's list fails the
  // test just as a changed order does.
  const u8 expected[] = {3, 4, 5, 23, 38, 37, 24, 26, 31, 39, 32, 29, 48, 27, 44, 35, 18, 19, 54, 55, 53, 49, 0};
  for (u32 i = 0; i < sizeof expected; ++i) EXPECT_EQ(codes[i], expected[i]) << i;
  // The kind has to be set before Hud_Init is run again, since it is that second start which must
  // leave the listener without effect in the duel.
  SetKind(HUD_KIND_DUEL);
  ASSERT_EQ(Hud_Init(0, nullptr), 1);
  Event_Post(EVT_STRIKE, 0, 0);
  EXPECT_EQ(gHud.banner, nullptr);
}

}  // namespace

namespace {

TEST_F(HudEventsTest, PitchNamesWithoutAPitcherHoldOnlyTheLastLine) {
  HUD_RefreshPitchNames();
  EXPECT_STREQ(gHudText.pitchNames, "QuickKey");
  SetKind(HUD_KIND_DUEL);
  // No new Hud_Init is needed here: the refresh itself looks at the kind and picks the last line
  // by it.
  HUD_RefreshPitchNames();
  EXPECT_STREQ(gHudText.pitchNames, "Taunt");
}

}  // namespace
