// The in-game audio routing: the chain each event runs on both routes, in
// order, with the effects it plays; the bat and glove sounds and their
// volumes; the announcer's every-third-event line.
#include <functional>

#include "commentary/base_lines.h"
#include "commentary/comment_state.h"
#include "league/gstats.h"
#include "route_fixture.h"
#include "sound/organpa_local.h"

namespace {

using soundtest::RouteTest;

using Prepare = std::function<void(RouteTest*)>;

class AudioRouteTest : public RouteTest {
 protected:
  struct Case {
    const char* what;
    u8 code;
    u32 a, b;
    Prepare prepare;
    std::vector<std::string> calls;
    std::vector<std::string> effects;
    int crowd;  // crowd loops started, -1 not checked
  };
  void Check(const Case& k, bool duel) {
    Reset();
    if (k.prepare) k.prepare(this);
    // Clearing after the preparation matters: several cases route events of their own first, and
    // the sounds of those must not count. The game and routing state they leave stays in force.
    Clear();
    if (duel) {
      RouteDuel(k.code, k.a, k.b);
    } else {
      Route(k.code, k.a, k.b);
    }
    EXPECT_EQ(Calls(), k.calls) << k.what;
    EXPECT_EQ(Effects(), k.effects) << k.what;
    if (k.crowd >= 0) {
      EXPECT_EQ(CrowdLoops(), k.crowd) << k.what;
    }
  }
};

TEST_F(AudioRouteTest, EveryOtherGameRunsEachEventsChainInOrder) {
  // This is 0.55 x 0.5 + 0.05 = 0.325 at the fixture's effects level of 0.5. At then makes it
  // 0.325 x 1.4 = 0.455 before the master volume.
  const f32 call = 0.55f * Fx() + 0.05f;
  const Case cases[] = {
      {"pitch set-up", 11, 0, 0, nullptr, {}, {}, -1},
      {"pitch released", 23, 3, 91, nullptr, {}, {}, 0},
      {"first strike", 24, 0, 1, [](RouteTest*) { gGame.strikes = 1; },
       {}, {}, 1},
      {"strike after the pitch hit the batter", 24, 0, 2,
       [](RouteTest*) {
         // Event 33 leaves the pitch result at 1, and the strike then starts no crowd loop, where
         // the first-strike case starts one.
         Route(33);
         gGame.strikes = 2;
       },
       {}, {}, 0},
      {"strike during a steal", 24, 0, 1, [](RouteTest*) {
         gGame.strikes = 2;
         Audio_GetRoutingState()->callState = AUDIO_CALL_STEAL;
       },
       {}, {}, -1},
      {"third strike during a steal", 24, 0, 2, [](RouteTest*) {
         gGame.strikes = 3;
         Audio_GetRoutingState()->callState = AUDIO_CALL_STEAL;
       },
       {}, {}, -1},
      {"ball two", 26, 0, 0, [](RouteTest*) { gGame.balls = 2; },
       {}, {}, -1},
      {"ball after a brush-back", 26, 0, 0, [](RouteTest*) { Route(40); }, {}, {}, 0},
      {"foul call on the ground", 29, 1, 0, nullptr, {}, {At(20, call)}, -1},
      {"home-run call", 29, 2, 1, nullptr, {}, {At(18, call)}, -1},
      {"fair ball, landing kind 3", 29, 0, 3, nullptr, {}, {At(19, call)}, -1},
      {"fair ball, landing kind 4", 29, 0, 4, nullptr, {}, {}, -1},
      {"pitch hit the batter", 33, 0, 0, nullptr, {}, {At(10, 0.6f * Fx() + 0.05f)}, -1},
      {"new batter", 4, 0, 0, nullptr, {}, {}, -1},
      {"batter at the plate", 10, 0, 0, [](RouteTest* t) { t->Put(&t->batting_, 4, FIELDSLOT_BATTER); },
       {}, {}, -1},
      {"batter booked", 20, 0, 0, [](RouteTest* t) { t->Put(&t->batting_, 4, FIELDSLOT_BATTER); },
       {}, {}, -1},
      {"steal start", 34, 7, 5, [](RouteTest* t) {
         // Runner(1) has lineup position 7, which the event names. Play state 11 is what makes
         // this a steal; the next case sends the same event without it.
         t->Runner(1);
         gGame.playState = 11;
       },
       {}, {}, -1},
      {"take-off out of a steal's play states", 34, 7, 5, [](RouteTest* t) { t->Runner(1); }, {}, {}, -1},
      {"steal: the runner from first reaches second", 36, 7, 2,
       [](RouteTest* t) {
         t->Runner(1);
         gGame.playState = 11;
         Route(34, 7, 0);
         Route(35, 7, 2);
       },
       {}, {}, -1},
      {"a run scores while the ball is in play", 36, 9, 4,
       [](RouteTest* t) {
         t->Runner(3);
         gGame.playState = 17;
         Route(35, 9, 4);
       },
       {}, {}, -1},
      {"a runner beats the throw home", 36, 9, 4,
       [](RouteTest* t) {
         t->Runner(3);
         gGame.playState = 22;
         Route(35, 9, 4);
         // Base 4 is home, the base the runner reaches, so a throw there is still pending when he
         // arrives.
         Audio_GetRoutingState()->pendingThrowBase = 4;
       },
       {}, {}, -1},
      {"a runner after the half-inning changed", 36, 9, 4,
       [](RouteTest* t) {
         t->Runner(3);
         gGame.playState = 17;
         Route(35, 9, 4);
         // Event 36 now names position 9 of a batting side with no players, though event 35 was
         // sent for the old side.
         BattingTeam = &t->fielding_;
       },
       {}, {}, -1},
      {"a runner twice in the lineup", 36, 9, 4,
       [](RouteTest* t) {
         t->Runner(3);
         // Runner(3) already holds position 9. This second entry has no field slot, so the side
         // has two players answering to the number.
         t->Put(&t->batting_, 9);
         gGame.playState = 17;
         Route(35, 9, 4);
       },
       {}, {}, -1},
      {"forced out with no throw", 39, 7, 1, [](RouteTest* t) { t->Runner(1); },
       {}, {}, -1},
      {"forced out after a throw", 39, 7, 1,
       [](RouteTest* t) {
         t->Runner(1);
         Audio_GetRoutingState()->pendingThrowBase = 2;
       },
       {}, {}, -1},
      {"struck out", 39, 4, 3,
       [](RouteTest* t) { t->Put(&t->batting_, 4, FIELDSLOT_BATTER)->batter->struckOut = 1; },
       {}, {}, -1},
      {"second out, tagged", 39, 7, 2,
       [](RouteTest* t) {
         // The count already includes this out. The second out starts one crowd loop and the
         // third, in the next case, two.
         t->Runner(1);
         gGame.outs = 2;
       },
       {}, {}, 1},
      {"third out, tagged, the game goes on", 39, 7, 2,
       [](RouteTest* t) {
         t->Runner(1);
         gGame.outs = 3;
       },
       {}, {}, 2},
      {"throw to a base", 38, 2, 6, nullptr, {}, {}, -1},
      {"catch by the shortstop", 9, 6, 1, [](RouteTest* t) { t->Put(&t->fielding_, 6, 7); },
       {}, {}, -1},
      {"infield fly", 65, 6, 4, nullptr, {}, {}, -1},
      {"fly caught, not an infield fly", 65, 6, 1, nullptr, {}, {}, -1},
      {"runner does not slide home", 41, 0, 0, nullptr, {}, {}, -1},
      {"pitcher set", 44, 0, 0, nullptr, {}, {}, -1},
      {"first play of the game", 15, 0, 0, nullptr, {}, {}, -1},
      {"replay ends: the speech is reset, no line", 58, 1, 0, nullptr, {}, {}, -1},
      {"game over (its summary: tests/commentary)", 19, 0, 0, nullptr, {}, {}, -1},
      {"lineup change", 5, 1, 6, nullptr, {}, {}, -1},
      {"inning booked, top", 17, 0, 0, nullptr, {}, {}, -1},
      {"inning booked, bottom", 17, 1, 0, nullptr, {}, {}, -1},
      {"half-inning change", 3, 0, 0, nullptr, {}, {}, -1},
      {"ball at the wall", 83, 0, 0, nullptr, {}, {}, -1},
      {"ground-rule double", 48, 0, 0, nullptr, {}, {}, -1},
      {"play over without a line", 18, 0, 0, nullptr, {}, {}, -1},
      {"batter offers: no entry", 22, 0, 0, nullptr, {}, {}, 0},
      {"scene end: only the listeners", 53, 0, 0, nullptr, {}, {}, 0},
      {"clip played: only the listeners", 71, 5, 1, nullptr, {}, {}, 0},
  };
  for (const Case& k : cases) Check(k, false);
}

// The commentary's own notes the routing reaches: the lineup change waits,
// the injury and scene-58 marks, the pitch set-up's topic and notes.
TEST_F(AudioRouteTest, TheRoutingReachesTheCommentarysNotes) {
  // The commentary's notes are globals that outlive a test, so they are forgotten at the start and
  // again at the end.
  Comment_ForgetState();
  Route(5, 1, 6);
  EXPECT_EQ(gLineupChangeRequest.pending, 1u);
  EXPECT_EQ(gLineupChangeRequest.position, 6);
  EXPECT_EQ(gLineupChangeRequest.homeFlag, 1);
  // Event 54 carries the script in a and the scene in b: scene 58 after script 60 sets one mark,
  // scene 52 the other.
  Route(54, 60, 58);
  EXPECT_EQ(gLineupChangeRequest.scene58Mark, 1u);
  Route(54, 0, 52);
  EXPECT_EQ(gLineupChangeRequest.injuryMark, 1u);
  // Set by hand first, so that the zero after event 11 proves a reset. Event 44 then sets it
  // again.
  gCommentPitchNotes.pitcherSetNote = 1;
  Route(11);
  EXPECT_EQ(gCommentPitchNotes.pitcherSetNote, 0) << "the notes are reset";
  EXPECT_NE(gTalkTopic, 0) << "a topic was drawn";
  Route(44);
  EXPECT_EQ(gCommentPitchNotes.pitcherSetNote, 1);
  Comment_ForgetState();
}

// The runners' events reach the commentary's base-running notes: a steal
// call, the throw record, the recorded plays, the run count and the
// double-play call state the contact and the new batter clear.
TEST_F(AudioRouteTest, TheRoutingReachesTheBaseRunningNotes) {
  Comment_ForgetState();
  Player* runner = Runner(1);
  gGame.playState = 11;
  Route(34, 7, 2);
  EXPECT_EQ(gCommentPitchNotes.stealCallState, 2);
  EXPECT_EQ(gCommentPitchNotes.stealTargetBase, 2);
  // The throw note names the thrower, so somebody must hold the ball first: the catcher, position
  // 2. The event gives base 2 and the word 6.
  gBall.holder = Put(&fielding_, 2, FIELDSLOT_CATCHER);
  Route(38, 2, 6);
  EXPECT_EQ(gCommentPitchNotes.throws.count, 1);
  EXPECT_EQ(gCommentPitchNotes.throws.throwerPositions[0], 2);
  EXPECT_EQ(gCommentPitchNotes.throws.words[0], 6u);
  EXPECT_EQ(gCommentPitchNotes.throws.lastBase, 2u);
  Route(39, 7, 2);
  ASSERT_EQ(gCommentPitchNotes.recordedPlays.count, 1);
  EXPECT_EQ(gCommentPitchNotes.recordedPlays.entries[0].kind, 2u);
  EXPECT_EQ(gCommentPitchNotes.recordedPlays.entries[0].player, runner);
  // The call state is set by hand to a non-zero value before each of the two events that should
  // clear it, here the new batter and below the contact.
  gCommentCallState = 1;
  Route(4);
  EXPECT_EQ(gCommentCallState, 0) << "a new batter clears the double-play call";
  Route(11);
  EXPECT_EQ(gCommentPitchNotes.recordedPlays.count, 0) << "the pitch set-up empties the list";
  Runner(3);
  gGame.playState = 22;
  Route(35, 9, 4);
  Route(36, 9, 4);
  EXPECT_EQ(gCommentPitchNotes.runScoredNote, 1) << "the run is counted";
  gCommentCallState = 2;
  Route(27, 1, 40);
  EXPECT_EQ(gCommentCallState, 0) << "a contact clears it";
  Comment_ForgetState();
}

// A ball fielded reaches the fielding notes: caught in the air, the play
// is recorded and the holder noted; on the ground in play state 18 the
// infield stop is the one that may speak, and records nothing.
TEST_F(AudioRouteTest, TheRoutingReachesTheFieldingNotes) {
  Comment_ForgetState();
  Put(&batting_, 4, FIELDSLOT_BATTER);
  Player* shortstop = Put(&fielding_, 6, FIELDSLOT_SHORTSTOP);
  gBall.holder = shortstop;
  gGame.playState = 18;
  // The shortstop still has his default catch kind, so this counts as fielded on the ground: he is
  // noted as first fielder, but no play is recorded.
  Route(37, 6, 0);
  EXPECT_EQ(gCommentPitchNotes.firstFielder, shortstop);
  EXPECT_EQ(gCommentPitchNotes.recordedPlays.count, 0) << "fielded on the ground";
  shortstop->catchKind = CATCH_IN_AIR;
  Route(37, 6, 0);
  ASSERT_EQ(gCommentPitchNotes.recordedPlays.count, 1) << "caught in the air";
  EXPECT_EQ(gCommentPitchNotes.recordedPlays.entries[0].kind, 0u);
  EXPECT_EQ(gCommentPitchNotes.ballHolderNote, shortstop);
  Comment_ForgetState();
}

TEST_F(AudioRouteTest, CutSceneStartsAndReplayStartsPickTheirLinesByNumber) {
  const Case cases[] = {
      {"mound visit", 54, 0, 63, nullptr, {}, {}, -1},
      {"batter on base", 54, 0, 55, nullptr, {}, {}, -1},
      {"batter on base after the play-over line", 54, 0, 55,
       [](RouteTest*) { Audio_GetRoutingState()->playOverLine = 1; }, {}, {}, -1},
      {"recorded plays", 54, 0, 59, nullptr, {}, {}, -1},
      {"play result 30 with no ball in play noted: no line", 54, 0, 30, nullptr, {}, {}, -1},
      {"scene 67 (the inning scene's lines: tests/commentary)", 54, 0, 67, nullptr, {}, {}, -1},
      {"injury", 54, 0, 52, nullptr, {}, {}, -1},
      {"scene 58 after script 60", 54, 60, 58, nullptr, {}, {}, -1},
      {"scene 58 after script 61", 54, 61, 58, nullptr, {}, {}, -1},
      {"batter's scene", 54, 0, 3, nullptr, {}, {}, -1},
      {"replay 13", 57, 13, 0, nullptr, {}, {}, -1},
      {"replay 9", 57, 9, 4, nullptr, {}, {}, -1},
      {"replay 15", 57, 15, 0, nullptr, {}, {}, -1},
      // A home run always has a direction line, so the replay speaks and
      // the recorded-plays line is not asked.
      {"replay 12", 57, 12, 0, nullptr, {}, {}, -1},
      {"replay 21", 57, 21, 0, nullptr, {}, {}, -1},
      {"replay 5: no line", 57, 5, 0, nullptr, {}, {}, -1},
  };
  for (const Case& k : cases) Check(k, false);
}

TEST_F(AudioRouteTest, ThePlayOverLinePostsEventSixtySevenAndMarksTheBatterSceneSpoken) {
  // The list and the listener are static because the callback captures nothing and the
  // registration can outlast this function. Clearing the list covers a repeated run in the same
  // process.
  static std::vector<u32> heard;
  heard.clear();
  static EventListener listener;
  static const u8 codes[] = {67, 0};
  Event_RegisterListener(&listener, "RouteTest", [](const EventMessage* m) { heard.push_back(m->code); }, codes);
  // A two-run double leaving a runner alone on third with one out.
  const GameStats savedStats = gGameStats;
  gGameStats.hitBases = 2;
  gGameStats.runsOnPlay = 2;
  // All bases are emptied first, then one runner is placed on third. A slot's index is not its
  // base, as slot 0 holds base 3.
  for (GStatsBaseSlot& s : gGameStats.bases) s = GStatsBaseSlot{GSTATS_BASE_EMPTY, {}, 0, 0};
  gGameStats.bases[0].base = 3;
  gGame.outs = 1;
  Comment_ForgetState();
  Route(18);
  // The statistics are global, so they are put back as soon as the event has been routed, before
  // any check.
  gGameStats = savedStats;
  Comment_ForgetState();
  EXPECT_EQ(heard, (std::vector<u32>{67}));
  EXPECT_EQ(Audio_GetRoutingState()->playOverLine, 1u);
  Route(11);
  EXPECT_EQ(Audio_GetRoutingState()->playOverLine, 0u) << "a pitch set-up clears it";
}

// One running sequence with no reset between the steps: later checks rest on what earlier events
// left, so an event inserted in the middle can change the expectations after it.
TEST_F(AudioRouteTest, EventsResetTheRoutingStateTheyName) {
  AudioRoutingState& s = *Audio_GetRoutingState();
  Runner(1);
  gGame.playState = 11;
  Route(34, 7, 5);
  EXPECT_EQ(s.callState, AUDIO_CALL_STEAL);
  EXPECT_EQ(s.stealMark, 3);
  EXPECT_EQ(s.stealWord, 5u);
  Route(82, 6);
  Route(81, 2);
  Route(29, 1, 9);
  EXPECT_EQ(s.ballCallMark, 7u);
  EXPECT_EQ(s.event82, 6);
  Route(33);
  EXPECT_EQ(s.pitchResult, 1u);
  // A new pitch clears the earlier pitch's result and marks. The empty value is -1 for event82 but
  // 0 for event81. The event's own two values are kept as pitchA and pitchB.
  Route(23, 4, 88);
  EXPECT_EQ(s.pitchResult, 0u);
  EXPECT_EQ(s.event82, -1);
  EXPECT_EQ(s.event81, 0);
  EXPECT_EQ(s.pitchA, 4u);
  EXPECT_EQ(s.pitchB, 88u);
  Route(27, 0, 6);
  EXPECT_EQ(s.callState, -1);
  EXPECT_EQ(s.contactB, 6u);
  // Event 1 with 12 counts a pickoff each time, so two give 2. With 2 it puts the unpaused steps
  // at -999999999.
  Route(1, 12);
  Route(1, 12);
  EXPECT_EQ(s.pickoffCount, 2);
  EXPECT_EQ(Audio_GetUnpausedSteps(), 0);
  Route(1, 2);
  EXPECT_EQ(Audio_GetUnpausedSteps(), -999999999);
  s.runnerCall = 1;
  s.pendingThrowBase = 3;
  Route(4);
  EXPECT_EQ(s.pickoffCount, 0);
  EXPECT_EQ(s.stealMark, -1);
  EXPECT_EQ(s.stealWord, 0u);
  EXPECT_EQ(s.callState, -1);
  EXPECT_EQ(s.runnerCall, 0u);
  EXPECT_EQ(s.pendingThrowBase, 0);
}

TEST_F(AudioRouteTest, ZivAzuzHasItsOwnChain) {
  // The duel's commentary speaks from its own lines (tests/commentary/
  // duel_lines_test.cpp); here the chain's effects and the crowd.
  const Case cases[] = {
      {"opening cue", 55, 0, 1, nullptr, {}, {}, -1},
      {"turn over (49)", 55, 0, 49, nullptr, {}, {}, -1},
      {"turn start (48)", 55, 0, 48, nullptr, {}, {}, -1},
      {"round summary", 55, 0, 6, nullptr, {}, {}, -1},
      {"final", 55, 0, 4, nullptr, {}, {}, -1},
      {"foul", 29, 1, 0, nullptr, {}, {}, -1},
      {"home run", 29, 2, 0, nullptr, {}, {}, -1},
      {"short hit", 29, 0, 0, [](RouteTest*) { gBall.position = Vec3{99.5f, 0.0f, 0.0f}; }, {}, {}, -1},
      {"long hit", 29, 0, 0, [](RouteTest*) { gBall.position = Vec3{60.0f, 80.0f, 3.0f}; }, {}, {}, -1},
      {"fielded in play state 17", 37, 3, 0, [](RouteTest*) { gGame.playState = 17; }, {},
       {At(33, 0.05f + (0.8f - 0.4f) * Fx())}, -1},
      {"hit by pitch", 32, 0, 0, nullptr, {}, {}, -1},
      {"ball", 26, 0, 0, nullptr, {}, {}, -1},
      {"ball on a pitch-out", 26, 0, 0, [](RouteTest* t) { t->fielding_.pitchOut = 1; }, {}, {}, 0},
      {"strike", 24, 0, 1, nullptr, {}, {}, -1},
      {"pitch released: nothing", 23, 0, 0, nullptr, {}, {}, 0},
  };
  for (const Case& k : cases) Check(k, true);
  gBall.position = Vec3{};
}

TEST_F(AudioRouteTest, BatSoundsFollowTheContactKindAndEventSixtyThreeTheBatState) {
  // At the effects level of 0.5, full is 0.55 and soft is 0.85 x 0.5 + 0.05 = 0.475.
  const f32 full = Fx() + 0.05f, soft = 0.85f * Fx() + 0.05f;
  struct BatCase {
    u32 kind;
    bool low;  // the call's draw below one fifth of 2^31
    i32 answer;
    // Effects adds @ and a volume only when the next log entry sets the volume of the same
    // channel. The plain ids of kind 12 are two plays without such an entry directly after each.
    std::vector<std::string> effects;
    u32 state;
  };
  const BatCase cases[] = {
      {0, true, 1, {At(25, full)}, 0},          {3, true, 1, {At(47, soft)}, 1},
      {4, true, 1, {At(47, soft)}, 2},          {5, true, 1, {At(45, soft)}, 3},
      {6, true, 1, {At(45, soft)}, 4},          {11, true, 1, {At(45, full)}, 5},
      {11, false, 1, {At(45, full)}, 9},        {12, true, 1, {"47", "45"}, 10},
      {7, true, 0, {}, 77},                     {1, true, 0, {}, 77},
  };
  // One fifth of 2^31 is 429,496,729.6. Each state is chosen by its next draw, so kind 11 leaves
  // bat state 5 below the limit and 9 at or above it, with the same sound.
  const u64 low = StateDrawing(429496729, true), high = StateDrawing(429496729, false);
  for (const BatCase& c : cases) {
    // 77 stands for untouched: the kinds that make no sound answer 0 and must leave it there.
    Audio_GetRoutingState()->batState = 77;
    Lib_RandSetState(c.low ? low : high);
    Clear();
    const EventMessage m = {27, c.kind, 0};
    EXPECT_EQ(Audio_PlayBatSound(&m, 0), c.answer) << c.kind;
    EXPECT_EQ(Effects(), c.effects) << c.kind;
    EXPECT_EQ(Audio_GetRoutingState()->batState, c.state) << c.kind;
    // This holds for the silent kinds too, so an early return placed before the draw would fail
    // here.
    EXPECT_NE(Lib_RandGetState(), c.low ? low : high) << "one draw a call";
  }
  struct SecondCase {
    u32 state;
    std::vector<std::string> effects;
  };
  // Event 63 takes its sound from the state the first sound left. Kind 4 leaves 2, which gives 47
  // at the soft volume again; kind 12 leaves 10, which gives a single 47 at full volume. State 11
  // is silent.
  const SecondCase seconds[] = {
      {0, {At(25, full)}}, {2, {At(47, soft)}}, {3, {At(45, soft)}}, {9, {At(45, full)}}, {10, {At(47, full)}}, {11, {}},
  };
  for (const SecondCase& c : seconds) {
    Audio_GetRoutingState()->batState = c.state;
    Clear();
    Route(63);
    EXPECT_EQ(Effects(), c.effects) << c.state;
  }
  gGameBats[0].broken = 1;
  Clear();
  // Kind 7 was silent above with a whole bat, so the sound can only come from the broken one.
  const EventMessage m = {27, 7, 0};
  EXPECT_EQ(Audio_PlayBatSound(&m, 0), 1) << "a broken bat, whatever the kind";
  EXPECT_EQ(Effects(), (std::vector<std::string>{At(26, full)}));
}

TEST_F(AudioRouteTest, CatchSoundsFollowTheFielderTheBallSpeedAndTheDistance) {
  static std::vector<std::pair<u32, u32>> recorded;
  static EventListener listener;
  static const u8 codes[] = {60, 0};
  struct Case {
    i32 position;
    f32 speed, distance;
    bool low;  // the draw below 2^30 - 1
    i32 effect;
    f32 v;
  };
  // For the catcher, position 2, the draw picks 29 or 30 at speed 90 and 27 or 28 at speed 80, and
  // the volume is 0.8 even 300 away. For position 6 the distance sets the volume: 0.8 at 29, 0.75
  // at 30 and 199, 0.6 at 200. At speed 4 both positions play 33 at 0.4.
  const Case cases[] = {
      {2, 90.0f, 60.0f, true, 29, 0.8f},  {2, 90.0f, 60.0f, false, 30, 0.8f}, {2, 80.0f, 300.0f, true, 27, 0.8f},
      {2, 80.0f, 300.0f, false, 28, 0.8f}, {6, 40.0f, 29.0f, true, 12, 0.8f}, {6, 40.0f, 30.0f, true, 12, 0.75f},
      {6, 20.0f, 199.0f, true, 31, 0.75f}, {6, 20.0f, 200.0f, false, 32, 0.6f}, {6, 4.0f, 10.0f, true, 33, 0.8f - 0.4f},
      {2, 4.0f, 10.0f, true, 33, 0.8f - 0.4f},
  };
  const u64 low = StateDrawing((1 << 30) - 1, true), high = StateDrawing((1 << 30) - 1, false);
  for (const Case& c : cases) {
    Reset();
    Event_RegisterListener(&listener, "RouteTest", [](const EventMessage* m) { recorded.emplace_back(m->a, m->b); },
                           codes);
    recorded.clear();
    Player* p = Put(&fielding_, c.position, c.position - 1);
    f32 eye[3];
    GameCam_GetEye(eye);
    // The fielder is moved away from the camera's eye along one axis only, so his distance from it
    // is the case's own number.
    p->character->position[0] = eye[0] + c.distance;
    p->character->position[1] = eye[1];
    p->character->position[2] = eye[2];
    gBall.speed = c.speed;
    Lib_RandSetState(c.low ? low : high);
    Clear();
    Route(37, static_cast<u32>(c.position), 0);
    EXPECT_EQ(Effects(), (std::vector<std::string>{At(c.effect, 0.05f + c.v * Fx())}))
        << c.position << " " << c.speed << " " << c.distance;
    ASSERT_EQ(recorded.size(), 1u);
    // Event 60 notes the effect and the volume in whole hundredths, 0.75 as 75, before the effects
    // level and the added 0.05 are applied.
    EXPECT_EQ(recorded[0], (std::pair<u32, u32>(c.effect, static_cast<u32>(static_cast<i32>(100.0f * c.v)))));
  }
  // The action replay plays a recorded catch back at its own volume.
  Reset();
  // The 35 hundredths come back as 0.35 and play at 0.05 + 0.35 x 0.5 = 0.225, with no fielder or
  // ball speed set up.
  const EventMessage replayed = {60, 29, 35};
  EXPECT_EQ(Audio_PlayCatchSound(&replayed, 1), 1);
  EXPECT_EQ(Effects(), (std::vector<std::string>{At(29, 0.05f + 0.35f * Fx())}));
}

// The umpire's calls come from the organ's choosers: each call moves its
// own turn on.
TEST_F(AudioRouteTest, TheUmpireAnswersEachCallEvent) {
  struct Case {
    const char* what;
    u8 code;
    u32 a, b;
    Prepare prepare;
    const i32* turn;
  };
  OrganPAState& organ = OrganPA_State();
  const Case cases[] = {
      {"first strike", 24, 0, 1, [](RouteTest*) { gGame.strikes = 1; }, &organ.strikeTurn[0]},
      {"strike during a steal", 24, 0, 1,
       [](RouteTest*) {
         gGame.strikes = 2;
         Audio_GetRoutingState()->callState = AUDIO_CALL_STEAL;
       },
       &organ.strikeTurn[1]},
      {"ball two", 26, 0, 0, [](RouteTest*) { gGame.balls = 2; }, &organ.ballTurn[0]},
      {"foul on the ground", 29, 1, 0, nullptr, &organ.foulTurn},
      {"second out, tagged", 39, 7, 2,
       [](RouteTest* t) {
         t->Runner(1);
         gGame.outs = 2;
       },
       &organ.outTurn},
  };
  for (const Case& k : cases) {
    Reset();
    if (k.prepare) k.prepare(this);
    // Read after Reset and the preparation, so only the event itself can account for a change. The
    // check asks for movement, not for a certain value.
    const i32 before = *k.turn;
    Route(k.code, k.a, k.b);
    EXPECT_NE(*k.turn, before) << k.what;
  }
}

TEST_F(AudioRouteTest, EveryThirdEventTwentyOneTheAnnouncerSpeaksHalfTheTime) {
  // 2^30 is half of the 31-bit draw range: a draw below it lets the announcer speak, one at or
  // above it does not.
  const u64 low = StateDrawing(1 << 30, true), high = StateDrawing(1 << 30, false);
  Lib_RandSetState(high);
  Route(21);
  Route(21);
  EXPECT_EQ(Lib_RandGetState(), high) << "no draw before the third";
  Route(21);
  EXPECT_NE(Lib_RandGetState(), high);
  EXPECT_EQ(OrganPA_State().announcerTurn, -1) << "the draw said no";
  // A refused draw leaves the count at 3, while a spoken line, further down, returns it to 0.
  EXPECT_EQ(Audio_GetRoutingState()->event21Count, 3);
  Route(21);
  Route(21);
  Lib_RandSetState(low);
  Route(21);
  EXPECT_GE(OrganPA_State().announcerTurn, 0) << "the announcer's line played";
  EXPECT_EQ(Audio_GetRoutingState()->event21Count, 0);
  Route(21);
  // One event 21 has been counted since the line played, so the 0 that follows is the throw's
  // work.
  Route(38, 2, 0);
  EXPECT_EQ(Audio_GetRoutingState()->event21Count, 0) << "a throw restarts the count";
}

}  // namespace
