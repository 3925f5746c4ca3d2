// The choice of the scenes between plays: after a play (by what the
// listener noted of it), after a walk or hit batsman, after a home run, for
// an injury and for the substitutions.
#include <functional>

#include "cutscene_fixture.h"
#include "game/ball.h"
#include "hud/hud.h"
#include "league/gstats.h"

namespace {

// The tests are tables of situations run through one chooser. The loops call SetUp() by hand
// before each row, because the framework calls it only once per test and a row may change outs,
// runners, teams or flags that the next row must not inherit.
class CutsceneChooseTest : public CutsceneTest {
 protected:
  void SetUp() override {
    // Runs first, since the lines below move players who must already stand in the field slots.
    CutsceneTest::SetUp();
    // Every fielder far from both dugouts; the visitor in the third spot
    // bats, right-handed, and has not swung.
    for (i32 slot = 0; slot <= 8; ++slot) Place(FieldSlot_GetPlayer(slot), 200.0f, 200.0f);
    AtBat(3, false);
  }
  // x and y are field coordinates, with the height fixed at 0. Small values such as (45, -30)
  // serve the tests as near the dugout, against the (200, 200) of SetUp.
  static void Place(Player* player, f32 x, f32 y) {
    const f32 at[3] = {x, y, 0.0f};
    Char_Teleport(player->character, at);
  }
  // Seeds the generator with the first seed whose next draw passes.
  static void SeedWhere(const std::function<bool()>& passes) {
    // Tries seeds 1 to 999 and leaves the generator just before the wanted draw. It helps only if
    // the predicate draws in the same way as the chooser and nothing else draws between this call
    // and the chooser.
    for (i32 seed = 1; seed < 1000; ++seed) {
      Game_SeedRandom(seed);
      const bool ok = passes();
      // The predicate has used up the draw, so the same seed is set again to let the chooser
      // receive that very number.
      Game_SeedRandom(seed);
      if (ok) return;
    }
    // FAIL() returns from this helper only. The calling test is marked failed but carries on, with
    // the last seed tried.
    FAIL() << "no seed";
  }
  // Puts a visitor, chosen by his place in the batting order, on a base: slot 10 is first, 11
  // second and 12 third. Place 3 is the batter's, so runners are taken from other places.
  static void Runner(i32 slot, i32 position, bool stealing) {
    Player* p = Visitor(position);
    FieldSlot_SetPlayer(slot, p);
    // State 19 marks a runner still in the picture. Later checks expect 19 for one who stays and 0
    // for one who has left.
    Char_SetState(p->character, 19);
    p->runner->stealFlags[1] = stealing ? 1 : 0;
  }
};

// A bad half-inning for the pitcher in the box score: three runs against a
// pitcher with an inning behind him, the half-inning's three outs made.
void BadHalfInning() {
  GameStats& g = gGameStats;
  // The box score counts outs apart from gGame.outs, which thirdOut sets, so both have to say
  // three.
  g.outs = 3;
  g.fieldingBlock = GStats_BlockOffset(&g.teamA);
  g.teamA.lines[0].b[GPL_INNINGS] = 1;
  g.teamA.currentPitcher = GStats_LineOffset(&g.teamA.lines[0]);
  g.teamB.innings[0].c[IL_RUNS] = 3;
  g.battingInning = GStats_InningLineOffset(&g.teamB.innings[0]);
}

// Each row sets up what the listener would have noted, runs the chooser, and compares the pending
// scene, the requested play state and the director's mode. Rows often differ from a neighbour in
// one fact, which shows that this fact decides the scene.
TEST_F(CutsceneChooseTest, AfterAPlay) {
  // Negative, so it cannot be mistaken for a scene number. The swipe leaves no scene pending and
  // shows only in the director's requested mode.
  enum { SWIPE = -2 };
  struct Case {
    const char* what;
    // May be empty, for a row that needs nothing beyond SetUp.
    std::function<void()> set;
    i32 scene;  // pending afterwards, SWIPE: the swipe to the Traxa view
    u8 request;
  };
  // An out on the play shows as the difference between the two counts: outs(0, 1) is one out made,
  // outs(2, 3) the third.
  auto outs = [](i32 before, i32 now) {
    Play_().outsAtSetup = static_cast<u32>(before);
    gGame.outs = now;
  };
  auto thirdOut = [outs] {
    outs(2, 3);
    Cutscene_SetInningOver();
  };
  // Bases run from 1 to 4, with 4 for home; fielders are slots counted from 0. So caught(2, 5) is
  // an out at second by the shortstop, and caught(4, 1) one at home by the catcher.
  auto caught = [](u32 base, u32 fielder) {
    Play_().catchBase = base;
    Play_().catchSlot = fielder;
  };
  // The flag is set apart from the slot because slot 0 is a real fielder, the pitcher, and cannot
  // stand for "nobody".
  auto firstTouch = [](u32 slot) {
    Play_().firstTouch = 1;
    Play_().firstTouchSlot = slot;
  };
  // Exactly 0.5 counts as not below. The swinging strike row uses the draw that gives a called
  // strike its swipe, so its scene 60 must come from the swing.
  auto drawBelowHalf = [](bool below) {
    SeedWhere([below] { return (Game_RandomFloat("t", 0) < 0.5f) == below; });
  };
  // The index runs from 1 to 5. A draw of 7 gives 1 + 2 = 3 and passes, while a draw of 5 gives 1
  // + 0 = 1 and does not; index 1 turns the out at first from scene 45 into 41.
  auto indexAtLeast2 = [](bool atLeast) {
    SeedWhere([atLeast] { return (1 + Game_RandomInt("t", 0) % 5 >= 2) == atLeast; });
  };
  // Many expected scenes are a fixed number plus the base: 44 for an ordinary out, 53 for safe, 69
  // for a pick-off, 72 for a runner who was stealing. So caught stealing third is 72 + 3 = 75.
  // Safe stops at third: base 4 would give 57, the scene of the home run trot, and must give 0
  // here.
  const Case cases[] = {
      {"quick play", [] { SetQuickPlay(reinterpret_cast<GameOptions*>(Pregame_GetSettings() + GAMEOPTIONS_PREGAME_OFFSET), 1, 0); gGame.outs = 2; }, 0, PLAYSTATE_RESET},
      {"quick play, third out", [] { SetQuickPlay(reinterpret_cast<GameOptions*>(Pregame_GetSettings() + GAMEOPTIONS_PREGAME_OFFSET), 1, 0); gGame.outs = 3; }, 0, PLAYSTATE_HALF_CHANGE},
      {"inning over on a strikeout", [=] { thirdOut(); gGame.strikes = 3; }, 61, PLAYSTATE_SCENE_ENDED},
      {"inning over, a bad half for the pitcher", [=] { thirdOut(); BadHalfInning(); }, 13, PLAYSTATE_SCENE_ENDED},
      {"inning over, the first toucher near his dugout", [=] { thirdOut(); firstTouch(2); Place(Home(3), 45.0f, -30.0f); }, 9, PLAYSTATE_SCENE_ENDED},
      {"inning over, the pitcher near it", [=] { thirdOut(); firstTouch(0); Place(Home(1), 30.0f, -20.0f); }, 13, PLAYSTATE_SCENE_ENDED},
      {"inning over, the first toucher far, the shortstop near", [=] { thirdOut(); firstTouch(7); Place(Home(6), 60.0f, -10.0f); Place(Home(9), 60.0f, -10.0f); }, 14, PLAYSTATE_SCENE_ENDED},
      {"inning over, nobody near", [=] { thirdOut(); firstTouch(4); }, 17, PLAYSTATE_SCENE_ENDED},
      {"called third strike, draw below 0.5", [=] { outs(0, 1); gGame.strikes = 3; drawBelowHalf(true); }, SWIPE, 0},
      {"called third strike, draw 0.5 or more", [=] { outs(0, 1); gGame.strikes = 3; drawBelowHalf(false); }, 60, 0},
      {"swinging third strike", [=] { outs(0, 1); gGame.strikes = 3; drawBelowHalf(true); AtBat(3, false)->batter->offered = 1; }, 60, 0},
      {"picked off at first", [=] { outs(0, 1); Play_().pickOff = 1; caught(1, 2); }, 70, 0},
      {"picked off at second (second baseman)", [=] { outs(0, 1); Play_().pickOff = 1; caught(2, 3); }, 71, 0},
      {"picked off at second (shortstop)", [=] { outs(0, 1); Play_().pickOff = 1; caught(2, 5); }, 71, 0},
      {"picked off at third", [=] { outs(1, 2); Play_().pickOff = 1; caught(3, 4); }, 72, 0},
      {"picked off, the pitcher covering first", [=] { outs(0, 1); Play_().pickOff = 1; caught(1, 0); firstTouch(0); }, 0, PLAYSTATE_RESET},
      {"caught stealing second", [=] { outs(0, 1); Runner(10, 5, true); caught(2, 5); }, 74, 0},
      {"thrown out at first on a steal", [=] { outs(0, 1); Runner(10, 5, true); caught(1, 2); }, 73, 0},
      {"caught stealing third", [=] { outs(0, 1); Runner(11, 5, true); caught(3, 4); }, 75, 0},
      {"caught stealing home", [=] { outs(0, 1); Runner(12, 5, true); caught(4, 1); }, 76, 0},
      {"out at first", [=] { outs(0, 1); Play_().outRecorded = 1; caught(1, 2); firstTouch(5); indexAtLeast2(true); }, 45, 0},
      {"out at first by the pitcher", [=] { outs(0, 1); Play_().outRecorded = 1; caught(1, 0); firstTouch(0); indexAtLeast2(true); }, 45, 0},
      {"out at second", [=] { outs(0, 1); Play_().outRecorded = 1; caught(2, 3); firstTouch(5); indexAtLeast2(true); }, 46, 0},
      {"out at third", [=] { outs(1, 2); Play_().outRecorded = 1; caught(3, 4); firstTouch(5); indexAtLeast2(true); }, 47, 0},
      {"out at first, draw 1: the ground ball's fielder", [=] { outs(0, 1); Play_().outRecorded = 1; caught(1, 2); firstTouch(5); indexAtLeast2(false); }, 41, 0},
      {"out at first caught in left", [=] { outs(0, 1); Play_().outRecorded = 1; caught(1, 6); firstTouch(6); indexAtLeast2(true); }, 42, 0},
      {"fly out to centre", [=] { outs(0, 1); firstTouch(7); }, 43, 0},
      {"safe at first", [] { Play_().ballInPlay = 1; Visitor(3)->runner->lastBase = 1; }, 54, 0},
      {"safe at second", [] { Play_().ballInPlay = 1; Visitor(3)->runner->lastBase = 2; }, 55, 0},
      {"safe at third", [] { Play_().ballInPlay = 1; Visitor(3)->runner->lastBase = 3; }, 56, 0},
      {"home run: home is no base", [] { Play_().ballInPlay = 1; Visitor(3)->runner->lastBase = 4; }, 0, PLAYSTATE_RESET},
      {"a pitch without a play", nullptr, 0, PLAYSTATE_RESET},
      {"after its replay, the third out", [] { Cutscene_SetReplayFinished(); gGame.outs = 3; }, 6, PLAYSTATE_HALF_CHANGE},
      {"after its replay", [] { Cutscene_SetReplayFinished(); gGame.outs = 1; }, 3, PLAYSTATE_PITCHER_SCENE},
      {"after its replay, the batter reacts", [] { Cutscene_SetReplayFinished(); Play_().batterReaction = 1; }, 0, PLAYSTATE_RESET},
      {"after its replay, the batter reacts on his way", [] { Cutscene_SetReplayFinished(); Play_().batterReaction = 1; Visitor(3)->runner->progress = 0.75f; }, 3, PLAYSTATE_PITCHER_SCENE},
  };
  for (const Case& c : cases) {
    SetUp();
    // Calling an empty std::function throws, so the row without a setup is skipped here.
    if (c.set) c.set();
    Cutscene_ChooseAfterPlay();
    if (c.scene == SWIPE) {
      EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_SWIPE) << c.what;
      EXPECT_EQ(Cutscene_GetPending(), 0) << c.what;
    } else {
      EXPECT_EQ(Cutscene_GetPending(), c.scene) << c.what;
      EXPECT_NE(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_SWIPE) << c.what;
    }
    EXPECT_EQ(gGame.requestedPlayState, c.request) << c.what;
    // Nothing to show: back to GAME for the next pitch.
    if (c.scene == 0 && c.request == PLAYSTATE_RESET && !Game_ShouldSkipPresentation()) {
      EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAME) << c.what;
    }
    // The chooser has to use up the pick-off mark, or the next play would be taken for a pick-off
    // too. The rows that set it to 1 prove the clearing.
    EXPECT_EQ(Play_().pickOff, 0u) << c.what;
  }
}

TEST_F(CutsceneChooseTest, AfterAWalk) {
  struct Case {
    const char* what;
    std::function<void()> set;
    i32 scene;
    u8 request;
  };
  const Case cases[] = {
      {"a walk", nullptr, 58, PLAYSTATE_AFTER_PLAY_SCENE},
      {"quick play", [] { SetQuickPlay(reinterpret_cast<GameOptions*>(Pregame_GetSettings() + GAMEOPTIONS_PREGAME_OFFSET), 1, 0); }, 0, 0},
      {"the walk that ends the game", [] {
         gGame.inning = 9;
         gGame.half = 1;
         // In the last of the ninth the home team bats, so the two sides must change places along
         // with the half.
         std::swap(BattingTeam, FieldingTeam);
         GStats_GetTeamBlock(1)->inning = 1;
         // Block 1 now leads 1 to 0 with its team at bat, so the game is over and no walk scene
         // may follow.
         GStats_GetTeamBlock(1)->innings[0].c[IL_RUNS] = 1;
       }, 0, 0},
      {"the visitors ahead in the ninth", [] {
         gGame.inning = 9;
         gGame.half = 1;
         std::swap(BattingTeam, FieldingTeam);
         // The same situation with the single run in block 0: the batting side still trails, the
         // game goes on and the usual scene 58 is due.
         GStats_GetTeamBlock(0)->inning = 1;
         GStats_GetTeamBlock(0)->innings[0].c[IL_RUNS] = 1;
       }, 58, PLAYSTATE_AFTER_PLAY_SCENE},
      {"an injury to show", [] {
         // A posted injury takes precedence over the walk: scene 52 instead of 58, and the next
         // batter is requested.
         HUD_PostInjuryNotice("Injured", "", Visitor(3), 0, 2);
       }, 52, PLAYSTATE_NEXT_BATTER},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.set) c.set();
    Cutscene_ChooseAfterWalk();
    EXPECT_EQ(Cutscene_GetPending(), c.scene) << c.what;
    EXPECT_EQ(gGame.requestedPlayState, c.request) << c.what;
  }
  // With the bases loaded the runner forced home leaves the picture once he
  // is home: after a walk at once; after a hit batsman (whose runners move
  // when his scene starts) the run is made first.
  for (bool hit : {false, true}) {
    SetUp();
    Runner(12, 6, false);
    Runner(11, 5, false);
    Runner(10, 4, false);
    Char_SetState(Visitor(3)->character, 11);  // the batter on his way to first
    // Everyone is sent one base on: the batter gets 1, and the runner on third gets 4, which is
    // home.
    for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot)
      FieldSlot_GetPlayer(slot)->runner->destinationBase = static_cast<u8>(slot - FIELDSLOT_BATTER + 1);
    if (hit) {
      gBall.hitByPitch = 1;
    } else {
      // For a walk the runners have moved before the choice, so the chooser already finds the man
      // from third at home and takes him out of the picture.
      BaseRunner_MoveRunnersToDestinations();
    }
    Cutscene_ChooseAfterWalk();
    EXPECT_EQ(Visitor(6)->character->actionState, hit ? 19 : 0) << hit;
    EXPECT_EQ(Visitor(5)->character->actionState, 19) << hit;
    if (!hit) continue;
    events().clear();
    // For a hit batsman it is preparing scene 58 that moves the runners. Only then is the run
    // made, and the scorer's state goes from 19 to 0.
    Cutscene_PrepareScene(58);
    EXPECT_EQ(Visitor(6)->runner->lastBase, 4) << "the run is made";
    EXPECT_EQ(Visitor(6)->character->actionState, 0);
    EXPECT_EQ(Visitor(3)->runner->lastBase, 1) << "the hit batsman on first";
    // gBall is a global, so the mark is taken back by hand to keep it from reaching other tests.
    gBall.hitByPitch = 0;
  }
}

// Both passes start with the replay finished. The ordinary home run gets its trot, scene 57, while
// the game-ending one falls through to the after-play choice, which answers with scene 3 as in its
// own "after its replay" row.
TEST_F(CutsceneChooseTest, AfterAHomeRunItsTrotUnlessItEndsTheGame) {
  for (bool walkOff : {false, true}) {
    SetUp();
    Runner(10, 5, false);
    Cutscene_SetReplayFinished();
    if (walkOff) {
      gGame.inning = 9;
      gGame.half = 1;
      std::swap(BattingTeam, FieldingTeam);
      GStats_GetTeamBlock(1)->inning = 1;
      // Two runs to none for the side batting last in the ninth, which ends the game.
      GStats_GetTeamBlock(1)->innings[0].c[IL_RUNS] = 2;
    }
    Cutscene_ChooseAfterHomeRun();
    // The game-ending home run goes to the after-play choice (here: the
    // next batter's introduction after the replay).
    EXPECT_EQ(Cutscene_GetPending(), walkOff ? 3 : 57) << walkOff;
    // The mark must be used up on both paths, or a later choice would again think it follows a
    // replay.
    EXPECT_EQ(Player_().replayFinished, 0u) << walkOff;
    EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), walkOff ? 0 : APPDIR_MODE_GAME) << walkOff;
    EXPECT_EQ(Visitor(5)->character->actionState, 0) << walkOff << ": the runners leave the picture";
  }
}

TEST_F(CutsceneChooseTest, TheInjuryScene) {
  struct Case {
    const char* what;
    i32 kind;
    bool hitBatter, left;
    i32 motion;  // 0: one drawn from 399, 400, 385, 386
    // Compared only for a hit batter; the zeros in the other rows are fillers.
    f32 x, y;    // where the batter is helped up (hit batter)
  };
  const Case cases[] = {
      {"kind 1", 1, false, false, 381, 0, 0},
      {"kind 4", 4, false, false, 384, 0, 0},
      {"another kind", 7, false, false, 0, 0, 0},
      {"a right-handed hit batter", 2, true, false, 382, -4.375f, 0.625f},
      {"a left-handed hit batter", 3, true, true, 383, 2.625f, -3.375f},
  };
  for (const Case& c : cases) {
    SetUp();
    Player* hurt = AtBat(3, c.left);
    HUD_PostInjuryNotice("Injured", "", hurt, 0, static_cast<u8>(c.kind));
    gBall.hitByPitch = c.hitBatter ? 1 : 0;
    static constexpr i32 kDrawnMotions[4] = {399, 400, 385, 386};
    // The expected motion is worked out before the chooser runs, since the chooser makes its own
    // draw. Rows with a fixed motion skip this.
    const i32 drawn = c.motion != 0 ? c.motion : kDrawnMotions[Drawn(0, 3, 5)];
    Cutscene_ChooseInjuryScene();
    EXPECT_EQ(Cutscene_GetPending(), 52) << c.what;
    EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_NEXT_BATTER) << c.what;
    EXPECT_EQ(Player_().injuredPlayer, hurt) << c.what;
    EXPECT_EQ(Player_().injuryMotion, drawn) << c.what;
    if (c.hitBatter) {
      EXPECT_FLOAT_EQ(hurt->character->position[0], c.x) << c.what;
      EXPECT_FLOAT_EQ(hurt->character->position[1], c.y) << c.what;
    }
    // Asked after the choice, because the script for scene 52 depends on who was hurt, and here
    // that is the man at bat.
    EXPECT_EQ(Cutscene_ChooseScript(52), 160) << c.what << ": the batter's injury";
  }
  gBall.hitByPitch = 0;
  // Nobody hurt: nothing.
  SetUp();
  // With no notice posted since SetUp, the chooser must leave both the scene and the play state
  // alone.
  Cutscene_ChooseInjuryScene();
  EXPECT_EQ(Cutscene_GetPending(), 0);
  EXPECT_EQ(gGame.requestedPlayState, 0);
}

// The request comes from one of two places: the recorded substitution in an ordinary game, the
// bits in gGame in the duel. The chooser must read the right one and clear both.
TEST_F(CutsceneChooseTest, TheSubstitutionScenes) {
  struct Case {
    const char* what;
    bool duel;
    u32 kind;  // recorded (or the game block's bits in the duel)
    bool injuredRunnerGone;
    i32 scene;
    u8 request;
  };
  const Case cases[] = {
      {"pinch runner", false, CUTSCENE_SUB_RUNNER, false, 50, PLAYSTATE_CATCHER_BALL},
      {"defensive substitution", false, CUTSCENE_SUB_FIELDER, false, 51, PLAYSTATE_CATCHER_BALL},
      {"new pitcher", false, CUTSCENE_SUB_PITCHER, false, 49, PLAYSTATE_CATCHER_BALL},
      {"pinch hitter", false, CUTSCENE_SUB_BATTER, false, 48, PLAYSTATE_CATCHER_BALL},
      {"nothing", false, 0, false, 0, 0},
      {"the duel's bits: the last request wins", true, CUTSCENE_SUB_RUNNER | CUTSCENE_SUB_BATTER, false, 48,
       PLAYSTATE_CATCHER_BALL},
      {"the injured runner has gone", false, CUTSCENE_SUB_RUNNER, true, 3, PLAYSTATE_PITCHER_SCENE},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.duel) {
      // Game mode 3 is the duel. Runner and batter bits are set together there, and the expected
      // 48 rather than 50 shows that the batter's wins.
      settings->word[GAMESETTINGS_WORD_GAME_MODE] = 3;
      gGame.presentationRequests = c.kind;
    } else {
      // A decoy: outside the duel these bits must not choose the scene. The "nothing" row would
      // otherwise get the pinch hitter's 48 instead of 0.
      gGame.presentationRequests = CUTSCENE_SUB_BATTER;
      Player_().substitution = CutsceneSubstitution{4, 0, c.kind, nullptr};
    }
    if (c.injuredRunnerGone) {
      Player_().injuredPlayer = Visitor(5);
      // A field slot of -1 means he is no longer on the field, so the pinch runner's scene 50
      // gives way to scene 3.
      Visitor(5)->fieldSlot = -1;
    }
    Cutscene_QueueSubstitutionScenes();
    EXPECT_EQ(Cutscene_GetPending(), c.scene) << c.what;
    EXPECT_EQ(gGame.requestedPlayState, c.request) << c.what;
    // The row with the departed runner is checked only for its scene and request, not for what is
    // cleared.
    if (!c.injuredRunnerGone) {
      EXPECT_EQ(gGame.presentationRequests, 0u) << c.what;
      EXPECT_EQ(Player_().substitution.kind, 0u) << c.what;
      EXPECT_EQ(Player_().injuredPlayer, nullptr) << c.what;
    }
  }
}

}  // namespace
