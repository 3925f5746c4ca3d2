// The commentary's per-update work: lineup changes spoken once the game
// runs again, the steal-start events of running runners and the deep-fly
// lines.
#include <cmath>

#include "base/event.h"
#include "base/rand.h"
#include "commentary/commentary.h"
#include "commentary/lineup_lines.h"
#include "commentary/selectors.h"
#include "core/appdir.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "hud/hud_draw.h"
#include "roster/lineup.h"
#include "selector_fixture.h"
#include "sound/audio_route.h"

namespace {

// The listener is a plain function with no object to write to, so its results land in these
// globals. They outlive a test, so the test that uses them clears both first.
i32 sSteals = 0;
std::vector<u32> sStealWords;
void CountSteal(const EventMessage* m) {
  ++sSteals;
  // Packs the two event arguments into one number so that a single comparison checks both: a = 7
  // and b = 2 give 72.
  sStealWords.push_back(m->a * 10 + m->b);
}

using Strings = std::vector<std::string>;

// Points the global team pointers at the fixture's own teams, so that a request for side 0 means
// batting_ and one for side 1 means fielding_. Tests write straight into global game and lineup
// state, hence the saved copies.
class LineupLines : public commenttest::SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    savedHome_ = HomeTeam;
    savedVisitor_ = VisitorTeam;
    // Kept for the tests that switch the director to game mode; they write it back themselves as
    // their last step.
    savedMode_ = AppDir_GetMode(&gAppDirector);
    // The visitors bat, the home side fields.
    batting_.side = 0;
    fielding_.side = 1;
    VisitorTeam = &batting_;
    HomeTeam = &fielding_;
    // A copy by value, because Substitute overwrites entries inside the global lineup state
    // itself.
    savedLineups_ = *Lineup_GetState();
  }
  void TearDown() override {
    *Lineup_GetState() = savedLineups_;
    // The fixture's teams die with the test, so the globals must stop pointing at them.
    HomeTeam = savedHome_;
    VisitorTeam = savedVisitor_;
    gGame.paused = 0;
    SelectorTest::TearDown();
  }
  // A new pitcher of the home side at position 1, on the mound.
  Player* NewPitcher() {
    // Put fills the field slot and the next line adds the same player to the team's list, so each
    // call grows playerCount by one. Call it once per test.
    Player* p = Put(&fielding_, 1, FIELDSLOT_PITCHER);
    fielding_.players[fielding_.playerCount++] = p;
    return p;
  }
  // The visitors' lineup: `in` at a position, `out` the player just taken
  // out.
  static void Substitute(i32 position, const PlayerRecord* in, const PlayerRecord* out) {
    // The lineup holds references made by Lineup_RefOf, not record pointers. The player taken out
    // goes into one field shared by both sides, so a later substitution replaces the earlier one.
    LineupState* state = Lineup_GetState();
    state->sides[0].slots[position].player = Lineup_RefOf(in);
    state->lastReplaced = Lineup_RefOf(out);
  }
  // The lines of the visitors' change at a position, over many draws: each
  // outcome seen, and nothing else.
  void ExpectOutcomes(i32 position, const std::vector<Strings>& outcomes) {
    // Seeds 1 to 60 are fixed, so a run repeats exactly. A whole line list has to equal one of the
    // outcomes, order included; an unexpected list fails at its seed, and an outcome no seed
    // produced fails at the end. Give each outcome at least one line, since the failure message
    // calls back() on it. A rare new outcome may need more seeds to turn up.
    std::vector<bool> seen(outcomes.size(), false);
    for (u64 state = 1; state <= 60; ++state) {
      Quiet();
      Lib_RandSetState(state);
      // The request is made anew for every draw because speaking a change uses it up.
      Comment_RequestLineupChangeLine(static_cast<u32>(position), 0);
      Comment_SayLineupChange();
      const Strings lines = Lines();
      bool known = false;
      for (size_t i = 0; i < outcomes.size(); ++i)
        if (lines == outcomes[i]) seen[i] = known = true;
      EXPECT_TRUE(known) << "state " << state << ": " << (lines.empty() ? "" : lines.back());
    }
    for (size_t i = 0; i < outcomes.size(); ++i) EXPECT_TRUE(seen[i]) << outcomes[i].back();
  }
  LineupState savedLineups_{};
  GameTeam* savedHome_ = nullptr;
  GameTeam* savedVisitor_ = nullptr;
  u8 savedMode_ = 0;
};

TEST_F(LineupLines, ASecondPitchingChangeInTheSixthSpeaksItsInningLine) {
  NewPitcher();
  // Marks the home starter as already gone, which makes this change the second one. The general
  // line L1859 comes first and the inning picks what follows: the sixth gives L6085, the eighth
  // L6086.
  gStarterExitMarks[1] = 1;
  const struct { i32 inning; const char* line; } cases[] = {{1, "L6083"}, {3, "L6084"}, {6, "L6085"}, {8, "L6086"}};
  for (const auto& c : cases) {
    Quiet();
    gGame.inning = c.inning;
    Comment_RequestLineupChangeLine(1, 1);
    Comment_SayLineupChange();
    EXPECT_EQ(Lines(), (Strings{"L1859", c.line})) << c.inning;
    EXPECT_EQ(gLineupChangeRequest.pending, 0u);
  }
}

TEST_F(LineupLines, TheInjuryAndSceneMarksChooseTheirOwnLines) {
  NewPitcher();
  Comment_RequestLineupChangeLine(1, 1);
  // The scene is noted after the request and before the speaking. It changes just the second line,
  // to L8391, while L1859 stays.
  Comment_NoteCutscene58();
  Comment_SayLineupChange();
  EXPECT_EQ(Lines(), (Strings{"L1859", "L8391"}));
  Quiet();
  // The injury mark is set before the request here and replaces both lines, so L1859 is gone as
  // well.
  gLineupChangeRequest.injuryMark = 1;
  Comment_RequestLineupChangeLine(1, 1);
  Comment_SayLineupChange();
  EXPECT_EQ(Lines(), (Strings{"L8403", "L8408"}));
}

// Two kinds of request are dropped without being spoken, which keeps a bad one from staying
// pending. Game over is different: the request is valid, stays pending and nothing is said.
TEST_F(LineupLines, RequestsThatCannotBeSpokenAreClearedAndGameOverKeepsThem) {
  Comment_RequestLineupChangeLine(11, 1);
  Comment_SayLineupChange();
  EXPECT_EQ(gLineupChangeRequest.pending, 0u) << "a position outside 1-10";
  Comment_RequestLineupChangeLine(5, 1);
  Comment_SayLineupChange();
  EXPECT_EQ(gLineupChangeRequest.pending, 0u) << "nobody there";
  NewPitcher();
  gGame.requestedPlayState = PLAYSTATE_GAME_OVER;
  Comment_RequestLineupChangeLine(1, 1);
  Comment_SayLineupChange();
  EXPECT_EQ(gLineupChangeRequest.pending, 1u);
  EXPECT_TRUE(Said().empty());
  gGame.requestedPlayState = 0;
}

TEST_F(LineupLines, ARequestDuringThePauseIsSpokenRightAfterIt) {
  NewPitcher();
  gStarterExitMarks[1] = 1;
  gGame.inning = 6;
  gAppDirector.current = APPDIR_MODE_GAME;
  // While the game is paused an update must neither speak the request nor lose it. The same
  // request is then spoken by the first update after the pause, with no second call to
  // Comment_RequestLineupChangeLine.
  gGame.paused = 1;
  Comment_RequestLineupChangeLine(1, 1);
  UpdateCommentary();
  EXPECT_TRUE(Said().empty());
  EXPECT_EQ(gLineupChangeRequest.pending, 1u);
  gGame.paused = 0;
  // Audio is paused by hand so that the check below can see the update resume it.
  Audio_PauseAll();
  UpdateCommentary();
  EXPECT_EQ(Lines(), (Strings{"L1859", "L6085"}));
  EXPECT_FALSE(Audio_IsPaused()) << "resumed after speaking";
  gAppDirector.current = savedMode_;
}

TEST_F(LineupLines, ADefensiveSubstitutionNamesTheFieldingTeam) {
  // Only the field slot is filled and the team has no team block yet, so there is no name to say
  // and L1863 stands alone.
  Put(&fielding_, 6, 5);
  Comment_RequestLineupChangeLine(6, 1);
  Comment_SayLineupChange();
  EXPECT_EQ(Said(), (Strings{"L1863"})) << "no team record: the line alone";
  u8 teamBlock[4] = {5, 0, 0, 0};
  fielding_.teamBlock = teamBlock;
  Quiet();
  Comment_RequestLineupChangeLine(6, 1);
  Comment_SayLineupChange();
  const Strings said = Said();
  // Stops the test here if the count is wrong, since the next checks index both entries. They
  // accept the name clip and L1863 in either order.
  ASSERT_EQ(said.size(), 2u);
  EXPECT_TRUE(said[0] == "L1863" || said[1] == "L1863");
  EXPECT_TRUE(said[0][0] == 'C' || said[1][0] == 'C') << "the team's name clip";
  EXPECT_EQ(gLineupChangeRequest.pending, 0u);
}

TEST_F(LineupLines, APinchHitterForThePitcherByInningAndScore) {
  League({31, 32});
  // Position 1 on the outgoing record makes him a pitcher, which selects this group of lines
  // instead of the one for a fielder.
  PR_SetI8(Record(32), PR_POSITION, 1);
  Player* batter = Put(&batting_, 9, FIELDSLOT_BATTER);
  batter->record = Record(31);
  Substitute(9, Record(31), Record(32));
  gGame.inning = 5;
  ExpectOutcomes(9, {{"L1851", "L6058"}, {"L1851", "L6092"}});
  gGame.inning = 8;
  // homeRuns is the home side's run total, not home runs. The visitors bat with no runs, so 3
  // means they trail by three (L6093), 1 by one (L6094) and 0 is a tie (L6095). The last step
  // below gives them a 1-0 lead for L6096. L6058 remains a possible draw throughout.
  const struct { u8 homeRuns; const char* line; } byLead[] = {{3, "L6093"}, {1, "L6094"}, {0, "L6095"}};
  for (const auto& c : byLead) {
    Runs(1, 2, c.homeRuns);
    ExpectOutcomes(9, {{"L1851", "L6058"}, {"L1851", c.line}});
  }
  Runs(1, 2, 0);
  Runs(0, 2, 1);
  ExpectOutcomes(9, {{"L1851", "L6058"}, {"L1851", "L6096"}});
}

TEST_F(LineupLines, APinchHitterForAFielderByRunnersLeadAndHisBat) {
  League({41, 42});
  Player* batter = Put(&batting_, 4, FIELDSLOT_BATTER);
  batter->record = Record(41);
  PR_SetI8(Record(41), PR_BATS, 'R');
  Substitute(4, Record(41), Record(42));
  // Bit n - 1 stands for base n: 1 is a runner on first, 5 is first and third, 7 is bases loaded.
  const struct { u32 bases; const char* line; } byRunners[] = {
      {0, "L6100"}, {1, "L6097"}, {5, "L6098"}, {7, "L6099"}};
  for (const auto& c : byRunners) {
    Bases(c.bases);
    ExpectOutcomes(4, {{"L1851", c.line}});
  }
  Bases(0);
  // Five runs ahead with the bases empty turns L6100 into L6101. The lead stays for the next
  // check, where the power mark adds L6059 as a second possible draw.
  Runs(0, 1, 5);
  ExpectOutcomes(4, {{"L1851", "L6101"}});
  PR_SetI8(Record(41), PR_HOME_RUNS_ALLOWED, 15);  // his power mark
  ExpectOutcomes(4, {{"L1851", "L6101"}, {"L1851", "L6059"}});
}

TEST_F(LineupLines, APinchRunnerFasterOrNotAndAfterAnInjuryHisNameOnly) {
  League({51, 52, 53});
  // The batter has a third record, so the incoming player is found on first base and not at the
  // plate. That makes the change a pinch runner's.
  Player* batter = Put(&batting_, 3, FIELDSLOT_BATTER);
  batter->record = Record(53);
  Player* runner = Runner(1);
  runner->record = Record(51);
  Substitute(7, Record(51), Record(52));
  // Ratings of 80 in and 40 out allow L6065; raising the outgoing one to 80 makes them equal and
  // allows L6103. Either way L1855 alone may also be drawn.
  PR_SetI8(Record(51), PR_BAT_RATING_2, 80);
  PR_SetI8(Record(52), PR_BAT_RATING_2, 40);
  ExpectOutcomes(7, {{"L1855"}, {"L1855", "L6065"}});
  PR_SetI8(Record(52), PR_BAT_RATING_2, 80);
  ExpectOutcomes(7, {{"L1855"}, {"L1855", "L6103"}});
  // Ratings are still equal here, so without the injury some of these draws could add L6103.
  for (u64 state = 1; state <= 20; ++state) {
    Quiet();
    Lib_RandSetState(state);
    gLineupChangeRequest.injuryMark = 1;
    Comment_RequestLineupChangeLine(7, 0);
    Comment_SayLineupChange();
    EXPECT_EQ(Lines(), (Strings{"L1855"})) << state;
  }
}

TEST_F(LineupLines, OneStealEventPerTargetWithinAPlayAndAgainOnALaterPitch) {
  gAppDirector.current = APPDIR_MODE_GAME;
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  Bases(1);
  Player* runner = Runner(1);
  runner->runner->lastBase = 1;
  runner->runner->runningTo = 2;
  EventListener listener = {};
  // The code list ends in 0.
  const u8 codes[] = {EVT_STEAL_START, 0};
  Event_RegisterListener(&listener, "steals", CountSteal, codes);
  sSteals = 0;
  sStealWords.clear();
  // The same runner is updated three times: 1.4 is too early, 1.5 posts the event, and 1.7 must
  // not post it again.
  const struct { f32 progress; i32 events; } steps[] = {{1.4f, 0}, {1.5f, 1}, {1.7f, 1}};
  for (const auto& s : steps) {
    runner->runner->progress = s.progress;
    UpdateCommentary();
    EXPECT_EQ(sSteals, s.events) << s.progress;
  }
  EXPECT_EQ(sStealWords, (std::vector<u32>{72})) << "his position 7, bound for second";
  // The runner has not moved since 1.7, so the second event can come only from the new pitch
  // clearing what was already posted.
  Comment_OnPitchStart();
  UpdateCommentary();
  EXPECT_EQ(sSteals, 2) << "a later pitch posts again";
  // The listener is a local variable, so it is registered again without codes before it goes out
  // of scope.
  Event_RegisterListener(&listener, "steals", CountSteal, nullptr);
  gAppDirector.current = savedMode_;
}

TEST_F(LineupLines, DeepFlyLinesByDistanceAndZone) {
  // The zones named in the table depend on these fences, so they are built before any case runs.
  Coll_BuildFenceZones(-1);  // the standard fences
  Audio_GetRoutingState()->contactB = 12;
  struct Case {
    f32 distance, degrees;  // from home plate; from the first-base line
    i32 contactKind;
    const char* line;
  };
  const Case cases[] = {
      {165.0f, 5.0f, 3, "L3394"},  // zone 37
      {165.0f, 85.0f, 4, "L3388"}, // zone 30
      {165.0f, 45.0f, 3, ""},      // zone 34 needs more than 170 ft
      {175.0f, 45.0f, 3, "L3391"},
      {175.0f, 70.0f, 4, "L3388"}, // zone 31
      {175.0f, 20.0f, 4, "L3394"}, // zone 36
      {155.0f, 5.0f, 3, ""},
      {175.0f, 45.0f, 5, ""},      // a grounder is no fly ball
      {175.0f, 45.0f, 6, ""},      // nor a liner
      {175.0f, 45.0f, 0, ""},      // nor a bunt
  };
  for (const Case& c : cases) {
    Quiet();
    // A fresh state for each case; a line said in one case would otherwise silence the next.
    gDeepFly = DeepFlyState{0, c.contactKind, 0};
    // Distance and position are separate fields and must describe the same spot. At 165 ft and 45
    // degrees both coordinates are about 116.7.
    gBall.distanceFromHome = c.distance;
    const f32 h = c.degrees * 0.017453292f;
    gBall.position = Vec3{c.distance * std::cos(h), c.distance * std::sin(h), 30.0f};
    Comment_CheckDeepFlyLine();
    const bool spoke = c.line[0] != '\0';
    EXPECT_EQ(Lines(), spoke ? Strings{c.line} : Strings{}) << c.distance << " ft at " << c.degrees;
    EXPECT_EQ(gDeepFly.said, spoke ? 1 : 0);
    EXPECT_EQ(gDeepFly.flag, spoke ? 1 : 0);
  }
  // Once said, not again for the same batted ball; nor beyond zone 29 at
  // contact.
  Quiet();
  gDeepFly.said = 1;
  Comment_CheckDeepFlyLine();
  gDeepFly.said = 0;
  Audio_GetRoutingState()->contactB = 30;
  Comment_CheckDeepFlyLine();
  EXPECT_TRUE(Lines().empty());
}

}  // namespace

namespace {

// The function takes its whole situation as arguments, so no fixture is needed. Here -1 means no
// extra line. Neighbouring rows show what decides: in the seventh, six hits with two runs give
// 6077 and with three runs 6076; in the ninth, a closer's line moves from 6089 to 6088 when the
// lead drops from one to none.
TEST(StarterExit, TheFirstRemovalsLineByInningOutingAndNewPitcher) {
  struct Case {
    i32 inning, lead, hits, runs, innings;
    char role;
    i32 halfPlateAppearances, line;
  };
  const Case cases[] = {
      {5, 0, 3, 2, 4, 'M', 3, -1},    // neither a starter nor a closer comes in: the name only
      {7, 1, 0, 0, 6, 'M', 3, 6082},  // no hits, no runs
      {9, 1, 2, 1, 8, 'C', 3, 6089},  // a closer, ahead by one
      {9, 0, 2, 1, 8, 'C', 3, 6088},  // tied
      {9, -4, 2, 6, 8, 'C', 3, 6091}, // behind by four
      {8, 2, 4, 2, 7, 'C', 3, 6087},
      {11, 0, 4, 2, 9, 'C', 3, 6090},
      {1, 0, 2, 2, 0, 'C', 1, 6069},  // the first inning barely begun, whatever came before
      {1, 0, 2, 2, 0, 'S', 2, -1},
      {2, 0, 4, 2, 1, 'M', 3, 6066},  // hit hard
      {3, 0, 2, 0, 2, 'M', 3, 6068},  // sharp
      {3, 0, 3, 1, 2, 'M', 3, 6067},
      {6, 0, 5, 3, 5, 'S', 3, 6071},
      {4, 0, 5, 3, 3, 'C', 3, 6070},
      {8, 0, 8, 5, 7, 'M', 3, 6075},
      {7, 0, 6, 2, 6, 'M', 3, 6077},
      {7, 0, 6, 3, 6, 'M', 3, 6076},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Comment_StarterExitLine(c.inning, c.lead, c.hits, c.runs, c.innings, c.role, c.halfPlateAppearances),
              c.line)
        << "inning " << c.inning << " lead " << c.lead << " role " << c.role;
}

}  // namespace
