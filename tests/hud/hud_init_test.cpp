/*
 * Checks what the HUD's initialisation leaves behind and what it answers to its caller. Most tests
 * dirty the shared record, kind, mode or teams, call Hud_Init with 0 as its first argument, and
 * read the globals or accessors back. With 1 or 2 the same function serves as a wait, and its
 * result tells whether to go on waiting. The last test sets a film loop's state by hand and runs
 * the loop hook on it.
 */
#include "frontend/movie.h"
#include "resource/resource.h"
#include "hud/hud_shell.h"
#include "hud_fixture.h"

namespace {

using HudInitTest = HudTest;

TEST_F(HudInitTest, TheListenerTakesTheTwentyTwoCodesExceptInTheDuel) {
  const u8 expected[HUD_EVENT_CODE_COUNT] = {3,  4,  5,  23, 38, 37, 24, 26, 31, 39, 32,
                                             29, 48, 27, 44, 35, 18, 19, 54, 55, 53, 49};
  // The 0 behind the last code is part of the contract: it ends the list for a reader that has no
  // count.
  const u8* codes = HUD_GetEventCodes();
  for (int i = 0; i < HUD_EVENT_CODE_COUNT; ++i) EXPECT_EQ(codes[i], expected[i]) << "code " << i;
  EXPECT_EQ(codes[HUD_EVENT_CODE_COUNT], 0);
  // The listener is already registered before this test's own first call, so the next count shows
  // that a repeated call adds no second entry. The duel then has to take it off again, from 1 to
  // 0.
  EXPECT_EQ(Event_GetListenerCount(), 1);
  ASSERT_EQ(Hud_Init(0, nullptr), 1);
  EXPECT_EQ(Event_GetListenerCount(), 1) << "a second game start lists it once";
  SetKind(HUD_KIND_DUEL);
  ASSERT_EQ(Hud_Init(0, nullptr), 1);
  EXPECT_EQ(Event_GetListenerCount(), 0) << "not in Ziv Azuz";
}

TEST_F(HudInitTest, StopsEveryDisplayAndClearsTheRecord) {
  // Start the displays first, so that the zeros below prove a reset and not just an untouched
  // table.
  for (i32 i = 0; i < HUD_DISPLAY_COUNT; ++i) HUD_ShowDisplay(i);
  gHud.trophyPending = 1;
  gHud.tipShown[5] = 1;
  ASSERT_EQ(Hud_Init(0, nullptr), 1);
  for (i32 i = 0; i < HUD_DISPLAY_COUNT; ++i) {
    const HudDisplayTimer* d = HUD_GetDisplay(i);
    EXPECT_EQ(d->timeLeft, 0.0f) << i;
    EXPECT_EQ(d->started, 0u) << i;
    EXPECT_EQ(d->visible, 0u) << i;
  }
  EXPECT_EQ(gHud.trophyPending, 0);
  EXPECT_EQ(gHud.tipShown[5], 0);
  // The side words rest at -1, so zeroing the whole record would not be enough.
  EXPECT_EQ(gHud.sideWord[0], -1);
  EXPECT_EQ(gHud.sideWord[1], -1);
  EXPECT_EQ(gHudWords.onlineEnd, 0);
}

TEST_F(HudInitTest, WaitsForTheOverlaysScreenWhileItsMovieIsThere) {
  ASSERT_EQ(Screen_GetCurrent(), nullptr);
  ResourceMovieSlot* slot = Resource_GetMovieSlot(Main_GetResources(), RESOURCE_MOVIE_INGAME);
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(slot->data, nullptr);
  EXPECT_EQ(Hud_Init(1, nullptr), 0) << "no movie: nothing to wait for";
  u8 movie[4] = {};
  slot->data = movie;  // never read: no load is requested here
  EXPECT_EQ(Hud_Init(1, nullptr), 1);
  EXPECT_EQ(Hud_Init(2, nullptr), 1);
  // A current screen ends the wait even though the movie's data is still set.
  Screen_SetCurrent(Screen_GetRecord());
  EXPECT_EQ(Hud_Init(2, nullptr), 0);
  Screen_SetCurrent(nullptr);
  // The slot outlives this test but the array is on the stack, so the pointer has to go before the
  // test returns.
  slot->data = nullptr;
}

TEST_F(HudInitTest, TeamAbbreviationsAndTheScoreboard) {
  struct Case {
    i32 visitor, home;
    const char* visitorText;
    const char* homeText;
  };
  const Case cases[] = {
      {3, 29, "T03", "T29"},  // three letters of four
      {35, 43, "", ""},       // outside the table; outside 0-42
      {-1, 0, "", "T00"},
  };
  for (const Case& c : cases) {
    Lineup_SetTeams(c.visitor, c.home);
    ASSERT_EQ(Hud_Init(0, nullptr), 1);
    EXPECT_STREQ(gHudText.visitorAbbrev, c.visitorText) << c.visitor;
    EXPECT_STREQ(gHudText.homeAbbrev, c.homeText) << c.home;
    // The team numbers are kept as given even when they have no abbreviation: 43 leaves an empty
    // text but homeTeam is 43.
    EXPECT_EQ(gHudText.visitorTeam, c.visitor);
    EXPECT_EQ(gHudText.homeTeam, c.home);
  }
  EXPECT_STREQ(gHudText.visitorRunsText, "0");
  EXPECT_STREQ(gHudText.countLine, "0 - 0   0 OUT");
  EXPECT_STREQ(gHudText.inning, "");
}

TEST_F(HudInitTest, TheDemoGetsItsTime) {
  SetMode(HUD_MODE_DEMO);
  ASSERT_EQ(Hud_Init(0, nullptr), 1);
  EXPECT_EQ(gHud.demoTimeLeft, 1200.0f);
  // Leaving the demo mode must also clear the time set by the call before, from 1200 back to 0.
  SetMode(2);
  ASSERT_EQ(Hud_Init(0, nullptr), 1);
  EXPECT_EQ(gHud.demoTimeLeft, 0.0f);
}

TEST_F(HudInitTest, AccessorsReadAndWriteTheRecord) {
  gHud.saveAndQuit = 1;
  // Argument 0 just reads the flag; argument 1 returns the old value and clears it, so the third
  // read gives 0.
  EXPECT_EQ(HUD_TakeSaveAndQuitFlag(0), 1);
  EXPECT_EQ(HUD_TakeSaveAndQuitFlag(1), 1);
  EXPECT_EQ(HUD_TakeSaveAndQuitFlag(0), 0);
  HUD_SetReturnedFromGame(1);
  EXPECT_EQ(HUD_GetReturnedFromGame(), 1);
  HUD_SetPageResumePending(1);
  ASSERT_EQ(Hud_Init(0, nullptr), 1);
  EXPECT_EQ(HUD_IsPageResumePending(), 0) << "cleared by the initialisation";
  EXPECT_EQ(HUD_GetReturnedFromGame(), 0);
}

TEST_F(HudInitTest, TheScoreboardHookReturnsFromTheInPlayFace) {
  struct Case {
    i32 kind, state, request, expected;
  };
  const Case cases[] = {
      {0, 23, 23, 21},  // resting on the in-play face
      {0, 23, 22, 22},  // another move is pending
      {0, 22, 22, 22},
      {HUD_KIND_DUEL, 23, 23, 23},
  };
  for (const Case& c : cases) {
    SetKind(c.kind);
    // This is the live table the hook works on. Both fields are set anew for each case because the
    // hook may rewrite the request, as in the first case, where 23 becomes 21.
    FilmLoopState& loop = HUD_LoopTable()[10];
    loop.state = static_cast<i8>(c.state);
    loop.request = static_cast<i8>(c.request);
    HUD_FilmLoopHook(0, nullptr);
    EXPECT_EQ(loop.request, c.expected) << c.kind << " " << c.state << " " << c.request;
  }
}

}  // namespace
