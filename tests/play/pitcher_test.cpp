// The pitcher: stretch or wind-up, the pick-off waits and motions, the
// pitch-out and bean-ball targets, the release speed, fatigue and the state
// trace of one scripted pitch.
#include <cmath>
#include <vector>

#include "base/event.h"
#include "base/rand.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "play/ai.h"
#include "play/pitcher.h"
#include "play/pitcher_standin.h"
#include "play/tuning.h"
#include "play_fixture.h"

namespace {

// One update step at 60 steps a second. Step adds this same amount to the animation, to
// timeInState and to the clock, so a motion of 1 s spans about 60 steps and the step limits in the
// tests can be read against that.
constexpr f32 kStep = 1.0f / 60.0f;

// Fixture with one pitcher and one batter on attached sides. st_ points into FieldingTeam, so a
// test sets up the pitching state directly and then calls the Pitcher functions, which work on
// that same state. Posted events are gathered in events_, and Step drives the pitcher without a
// sequencer, so each test moves the play state itself.
class PitcherTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // The sides must be attached before anything below, because the difficulty calls, the team
    // assignments and st_ all go through FieldingTeam or BattingTeam.
    AttachSides();
    Team_Get(0)->side = 0;
    Team_Get(1)->side = 1;
    SetDifficulty(FieldingTeam, 4);
    SetDifficulty(BattingTeam, 4);
    gGame.stepInProgress = 1;
    gGame.drawCount = 0;
    gGame.playState = PLAYSTATE_RESET;
    gGame.framesInState = 0;
    gGame.timeInState = 0.0f;
    gGame.clock = 0.0f;
    gGame.outs = gGame.balls = gGame.strikes = 0;
    Ball_Reset(&gBall);
    Rand_Seed(&gRandGame, 77);
    record_ = PlayerRecord{};
    SetThrows('R');
    pitcher_ = Place(FIELDSLOT_PITCHER);
    pitcher_->team = FieldingTeam;
    pitcher_->record = &record_;
    Place(FIELDSLOT_BATTER)->team = BattingTeam;
    st_ = &FieldingTeam->pitching;
    *st_ = PitchingState{};
    // The reset above leaves zeros, and zero is a real value in both places: slot 0 is a valid
    // selection and type 0 is the fastball. -1 therefore has to be written to mean no selection
    // and an empty slot. Only slot 0 then receives a pitch.
    st_->selectedSlot = -1;
    for (PitchSlot& s : st_->slots) s.type = -1;
    st_->slots[0] = PitchSlot{0, {}, 90.0f, 0.5f, 0.5f, 1.0f};
    st_->windupMotion = 1507;
    st_->stretchSetMotion = 1427;
    st_->stretchDeliveryMotion = 1351;
    st_->energy = 1.0f;
    st_->energyScale = 1.0f;
    st_->energyDrop = 0.01f;
    gPlayState.throwTargetBase = 0;
    PlayBase_ResetLivePlay();
    // events_ is static and outlives each fixture object, so events of an earlier test would still
    // be here and spoil the checks on its size.
    events_.clear();
    Event_RegisterListener(&listener_, "PitcherTest", &PitcherTest::OnEvent, kCodes);
  }
  void TearDown() override {
    // listener_ is a member of the fixture, which is destroyed after each test, so its name,
    // callback and codes are taken back before it goes.
    Event_RegisterListener(&listener_, nullptr, nullptr, nullptr);
    gGame.stepInProgress = 0;
    PlayTest::TearDown();
  }
  static void OnEvent(const EventMessage* m) { events_.push_back({m->code, m->a}); }

  void SetThrows(char hand) { record_.bytes[PR_THROWS] = static_cast<u8>(hand); }
  // Zeroes both counters together with the state, so whatever is timed from the start of a play
  // state begins at 0 on the next Step.
  void SetPlayState(u8 state) {
    gGame.playState = state;
    gGame.framesInState = 0;
    gGame.timeInState = 0.0f;
  }
  CharBody* Body() { return pitcher_->character; }
  // One update step of the pitcher: his update, then the figure's and the
  // play state's clocks (no sequencer: every motion lasts 1 s).
  void Step() {
    // The pitcher is updated before any clock moves, so on the first step after SetPlayState he
    // sees framesInState 0. Advancing the clocks first would shift each measured wait by one step.
    Pitcher_Update(pitcher_);
    Char_Step(Body());
    Char_AdvanceAnimation(Body(), 0, kStep);
    gGame.framesInState += 1;
    gGame.timeInState += kStep;
    gGame.clock += kStep;
  }
  // Steps until the pitcher's action state changes (at most limit steps);
  // -> the steps taken.
  i32 StepUntilStateChanges(i32 limit) {
    // The starting state is taken before the first step, and the returned count includes the step
    // that made the change. A pitcher who acts at once gives 1, and one who waits 24 steps gives
    // 25. When the limit passes without a change the result is -1.
    const u8 from = Body()->actionState;
    for (i32 i = 1; i <= limit; ++i) {
      Step();
      if (Body()->actionState != from) return i;
    }
    return -1;
  }
  // A fielder in a field slot at a point, with his positioning mode.
  Player* Fielder(i32 slot, u8 mode, f32 x, f32 y) {
    Player* p = Place(slot);
    p->team = FieldingTeam;
    p->fielder->mode = mode;
    p->fielder->speedFactor = 1.0f;
    p->character->position[0] = x;
    p->character->position[1] = y;
    return p;
  }
  // The runner slots follow the batter's, so base 1 is FIELDSLOT_RUNNER_FIRST. Action state 2 is
  // what makes him count as on base: the stretch test places a runner without it and expects him
  // to be ignored.
  void PutRunner(i32 base) { Place(FIELDSLOT_BATTER + base)->character->actionState = 2; }

  // No count is passed with the codes, so the closing 0 marks the end of the list.
  static constexpr u8 kCodes[] = {EVT_PITCH_DELIVERY, EVT_PICKOFF_THROW, 0};
  struct Posted {
    u8 code;
    u32 a;
  };
  static inline std::vector<Posted> events_;
  EventListener listener_{};
  PlayerRecord record_{};
  Player* pitcher_ = nullptr;
  PitchingState* st_ = nullptr;
};

TEST_F(PitcherTest, StretchWithARunnerWithoutAWindUpOrInZivAzuz) {
  struct Case {
    const char* what;
    i16 windup;
    i32 runnerBase;  // 0 none
    i32 gameMode;
    int stretch;
  };
  const Case kCases[] = {
      {"wind-up, bases empty", 1507, 0, 0, 0}, {"no wind-up", 0, 0, 0, 1},
      {"runner on first", 1507, 1, 0, 1},      {"runner on second", 1507, 2, 0, 1},
      {"runner on third", 1507, 3, 0, 1},      {"Ziv Azuz", 1507, 0, 3, 1},
  };
  for (const Case& c : kCases) {
    // Each row starts with empty bases. Without this the runner on third would still stand there
    // in the Ziv Azuz row and give the stretch by himself, hiding whether game mode 3 does.
    for (i32 base = 1; base <= 3; ++base) Place(FIELDSLOT_BATTER + base, false);
    if (c.runnerBase) PutRunner(c.runnerBase);
    st_->windupMotion = c.windup;
    settings_.word[GAMESETTINGS_WORD_GAME_MODE] = c.gameMode;
    EXPECT_EQ(Pitcher_IsFromStretch(), c.stretch) << c.what;
  }
  // A runner whose character is off the field does not count.
  for (i32 base = 1; base <= 3; ++base) Place(FIELDSLOT_BATTER + base, false);
  Place(FIELDSLOT_RUNNER_FIRST);
  // The last row left the game mode at 3, which alone means the stretch, so it goes back to 0
  // before the inactive runner is tested.
  settings_.word[GAMESETTINGS_WORD_GAME_MODE] = 0;
  st_->windupMotion = 1507;
  EXPECT_EQ(Pitcher_IsFromStretch(), 0);
}

TEST_F(PitcherTest, PickoffWaitsForThirdAndForACoverManAtMost120Steps) {
  struct Case {
    const char* what;
    i32 base;
    i32 coverSlot;  // -1 none
    u8 coverMode;
    f32 coverX, coverY;
    i32 waits;  // steps before the throw
  };
  // Modes 5, 6 and 7 cover first, second and third, and mode 9 covers none of them. A throw to
  // third waits 24 steps in any case, and a distant cover man adds at most 120, so the two
  // together give 144. Step updates no fielder but the pitcher, so the distant man never arrives
  // and the wait runs to its limit.
  const Case kCases[] = {
      {"first, nobody covering", 1, -1, 0, 0, 0, 0},
      {"third, nobody covering", 3, -1, 0, 0, 0, 24},
      {"first, cover man at the bag", 1, FIELDSLOT_FIRST_BASE, 5, 88.0f, 2.0f, 0},
      {"first, cover man 100 ft away", 1, FIELDSLOT_FIRST_BASE, 5, 0.0f, 100.0f, 120},
      {"third, cover man 100 ft away", 3, FIELDSLOT_THIRD_BASE, 7, 100.0f, 0.0f, 24 + 120},
      {"second, shortstop 100 ft away", 2, FIELDSLOT_SHORTSTOP, 6, 0.0f, 0.0f, 120},
      {"first, first baseman not covering", 1, FIELDSLOT_FIRST_BASE, 9, 0.0f, 100.0f, 0},
  };
  for (const Case& c : kCases) {
    for (i32 slot = FIELDSLOT_FIRST_BASE; slot <= FIELDSLOT_SHORTSTOP; ++slot) Place(slot, false);
    if (c.coverSlot >= 0) Fielder(c.coverSlot, c.coverMode, c.coverX, c.coverY);
    gPlayState.throwTargetBase = static_cast<u8>(c.base);
    Char_SetState(Body(), PITCHER_STATE_PICKOFF);
    // The task is zeroed so that the 7 checked below can only come from this row's throw and not
    // from the one before.
    if (pitcher_->fielder) pitcher_->fielder->task = 0;
    events_.clear();
    StandIn_ClearLog();
    const i32 steps = StepUntilStateChanges(400);
    // The step that throws is counted in steps but is not a wait, hence the 1 taken off. A pitcher
    // who never throws gives -2, which matches no row.
    EXPECT_EQ(steps - 1, c.waits) << c.what;
    EXPECT_EQ(Body()->actionState, PITCHER_STATE_THROWING) << c.what;
    ASSERT_EQ(events_.size(), 1u) << c.what;
    EXPECT_EQ(events_[0].code, EVT_PICKOFF_THROW) << c.what;
    EXPECT_EQ(events_[0].a, static_cast<u32>(c.base)) << c.what;
    ASSERT_NE(pitcher_->fielder, nullptr) << c.what;
    EXPECT_EQ(pitcher_->fielder->task, 7) << c.what << ": the throw task";
  }
}

TEST_F(PitcherTest, ALeftHandersPickoffMirrorsTheOtherSidesMotion) {
  struct Case {
    char hand;
    i32 base;
    u16 motion;
    u8 mirrored;
  };
  // A right-hander's motion is 1217 + base. A left-hander uses the motion for base 4 - base and
  // flips it: to first he plays 1220, the right-hander's motion to third, with mirrored set.
  // Second base is its own opposite, so 1219 serves both hands.
  const Case kCases[] = {
      {'R', 1, 1218, 0}, {'R', 2, 1219, 0}, {'R', 3, 1220, 0},
      {'L', 1, 1220, 1}, {'L', 2, 1219, 1}, {'L', 3, 1218, 1},
  };
  for (const Case& c : kCases) {
    SetThrows(c.hand);
    gPlayState.throwTargetBase = static_cast<u8>(c.base);
    Char_SetState(Body(), PITCHER_STATE_PICKOFF);
    ASSERT_GT(StepUntilStateChanges(100), 0);
    EXPECT_EQ(Body()->motionId, c.motion) << c.hand << " to " << c.base;
    EXPECT_EQ(Body()->mirrored, c.mirrored) << c.hand << " to " << c.base;
  }
}

TEST_F(PitcherTest, APitchOutNeitherTiresNorErrs) {
  // Fatigue has to be on here. With it off, Pitcher_DrainEnergy leaves the energy alone for any
  // pitch, and the last check of the loop would prove nothing about pitch-outs.
  control_[1].bytes[TEAMCONTROL_FATIGUE] = 1;
  struct Case {
    u32 batsLeft;
    f32 x, y;
  };
  // x and y are opposite, so x + y is 0 and the target lies at depth 0, well to one side of the
  // plate. The side is the one away from the batter: +x for a right-hander, whose bean ball in the
  // next test goes to -x.
  const Case kCases[] = {{0, 1.75f, -1.75f}, {1, -1.75f, 1.75f}};
  for (const Case& c : kCases) {
    Batter()->batsLeftNow = c.batsLeft;
    st_->pitchOut = 1;
    st_->beanBall = 0;
    // A large error and full effort are set on purpose, so that a location error applied by
    // mistake would move the target visibly.
    st_->locationError = 1.25f;
    st_->effort = 1.0f;
    st_->aimPoint = Vec3{1.0f, 1.0f, 2.5f};
    gGame.drawCount = 0;
    Vec3 target{};
    Pitcher_ApplyLocationError(&target, st_);
    EXPECT_FLOAT_EQ(target.x, c.x);
    EXPECT_FLOAT_EQ(target.y, c.y);
    EXPECT_FLOAT_EQ(target.z, BATTER_ZONE_TOP) << "the top of the batter's zone";
    EXPECT_FLOAT_EQ(st_->aimPoint.x, c.x) << "stored as the aim point";
    EXPECT_EQ(gGame.drawCount, 0) << "no location error is drawn";
    EXPECT_EQ(st_->beanBall, 0u);
    st_->energy = 0.5f;
    Pitcher_DrainEnergy(1.0f);
    EXPECT_FLOAT_EQ(st_->energy, 0.5f) << "a pitch-out does not tire";
  }
}

TEST_F(PitcherTest, AnAimAtTheBatterBecomesTheBeanBall) {
  struct Case {
    const char* what;
    u32 batsLeft;
    f32 u, v;
    bool bean;
  };
  // Zone of scale 1: middle 2.875 ft, half height 1.042 ft.
  const Case kCases[] = {
      {"u -2.0", 0, -2.001f, 0.0f, true},        {"u -2.5, high", 0, -2.5f, 2.5f, true},
      {"u -3, very high", 0, -3.0f, 4.0f, true}, {"u -2.2, very low", 0, -2.2f, -3.0f, true},
      {"u -1.9", 0, -1.9f, 0.0f, false},       {"left-handed, u 2.0", 1, 2.001f, 0.5f, true},
      {"left-handed, u -2.0", 1, -2.0f, 0.5f, false},
  };
  for (const Case& c : kCases) {
    Batter()->batsLeftNow = c.batsLeft;
    st_->pitchOut = 0;
    st_->beanBall = 0;
    st_->locationError = 0.0f;  // no error: the target is the aim
    Pitcher_ZoneToWorld(&st_->aimPoint, c.u, c.v, 1.0f);
    Vec3 target{};
    Pitcher_ApplyLocationError(&target, st_);
    EXPECT_EQ(st_->beanBall != 0, c.bean) << c.what;
    if (!c.bean) {
      EXPECT_NEAR(target.x, st_->aimPoint.x, 1e-5f) << c.what;
      continue;
    }
    const f32 side = c.batsLeft ? -1.0f : 1.0f;
    EXPECT_FLOAT_EQ(target.x, -2.1f * side) << c.what;
    EXPECT_FLOAT_EQ(target.y, 2.1f * side) << c.what;
    // The height is stretched by 1.5 about 3 ft and then held between 0.25 and 5.75 ft. With v 0
    // the aim is at 2.875 and gives 2.8125. With v 2.5 it is near 5.48 and would give 6.72, so it
    // is cut to 5.75. With v -3 it is near -0.25 and is raised to 0.25.
    const f32 z = std::fmin(5.75f, std::fmax(0.25f, 3.0f + 1.5f * (st_->aimPoint.z - 3.0f)));
    EXPECT_NEAR(target.z, z, 1e-5f) << c.what;
    EXPECT_GE(target.z, 0.25f) << c.what;
    EXPECT_LE(target.z, 5.75f) << c.what;
  }
}

TEST_F(PitcherTest, ReleaseSpeedFollowsVelocityEnergyAndEffort) {
  SetComputer(FieldingTeam, true);  // energy scale 1
  f32 minMph = 0.0f, maxMph = 0.0f;
  Pitcher_GetPitchSpeedRange(0, &minMph, &maxMph);
  struct Case {
    const char* what;
    i8 type;
    f32 mph, effort, energy;
  };
  const Case kCases[] = {
      {"fastball, half effort", 0, 90.0f, 0.5f, 1.0f},  {"fastball, full effort", 0, 90.0f, 1.0f, 1.0f},
      {"fastball, tired", 0, 90.0f, 1.0f, 0.25f},       {"fastball over its top", 0, maxMph + 10.0f, 1.0f, 1.0f},
      {"curveball, no effort term", 2, 78.0f, 1.0f, 1.0f},
  };
  for (const Case& c : kCases) {
    st_->slots[0] = PitchSlot{c.type, {}, c.mph, 0.5f, 0.5f, 1.0f};
    st_->selectedSlot = 0;
    st_->effort = c.effort;
    st_->energy = c.energy;
    st_->pitchOut = 0;
    st_->aimPoint = Vec3{1.0f, 1.0f, 2.8f};
    st_->locationError = 0.3f;
    // Cleared in each row, because all rows use the same aim and the values kept from the previous
    // pitch would otherwise satisfy the checks below.
    FieldingTeam->pitchAimPoint[0] = FieldingTeam->pitchAimPoint[1] = FieldingTeam->pitchAimPoint[2] = 0.0f;
    // Pitcher_ReleasePitch takes the ball from him, so he needs it back before each row.
    pitcher_->ball = &gBall;
    Ball_Reset(&gBall);
    Ball_SetPosition(&gBall, Vec3{41.0f, 41.0f, 6.0f});
    // The draw is read from a copy, which leaves the real generator where it was. The prediction
    // holds only while the speed draw is the first game draw of Pitcher_ReleasePitch; a draw
    // placed before it would change r.
    RandGen peek = gRandGame;
    const f32 r = Rand_Float(&peek);
    const f32 e = std::sqrt(c.energy);
    f32 lo = 0.0f, hi = 0.0f;
    Pitcher_GetPitchSpeedRange(c.type, &lo, &hi);
    // 90 mph is 132 ft/s. At full energy and half effort the effort term is 0, so the speed is 132
    // plus a draw within 2.2 either way. At energy 0.25 e is 0.5: the base falls to 125.4, and
    // full effort again adds 0. The range is applied before the final 0.5, so the fastest release
    // is 0.5 ft/s above the type's top speed.
    f32 speed = 1.4666667f * c.mph * (0.9f + 0.1f * e);
    if (c.type == 0) speed += -4.4f + 8.8f * c.effort * e;
    speed += -2.2f + 4.4f * r;
    speed = std::fmin(1.4666667f * hi, std::fmax(1.4666667f * lo, speed)) + 0.5f;
    Pitcher_ReleasePitch();
    EXPECT_NEAR(gBall.speed, speed, 0.01f) << c.what;
    EXPECT_LE(gBall.speed, 1.4666667f * hi + 0.5f + 0.01f) << c.what;
    EXPECT_EQ(pitcher_->ball, nullptr) << c.what;
    EXPECT_EQ(gBall.state, BALL_STATE_IN_FLIGHT) << c.what;
    // The fielding side keeps where the pitch was aimed (the passed-ball
    // check reads it), not where the location error sent it.
    EXPECT_EQ(FieldingTeam->pitchAimPoint[0], 1.0f) << c.what;
    EXPECT_EQ(FieldingTeam->pitchAimPoint[1], 1.0f) << c.what;
    EXPECT_EQ(FieldingTeam->pitchAimPoint[2], 2.8f) << c.what;
  }
  // The counter runs on through the loop, one for each row of the table, so a new row needs a new
  // number here.
  EXPECT_EQ(st_->pitchesThrown, 5u);
}

TEST_F(PitcherTest, EnergyNeverFallsBelowZeroAndGoesBackToTheRecord) {
  control_[1].bytes[TEAMCONTROL_FATIGUE] = 1;
  struct Case {
    f32 energy, drop, effort, expected;
  };
  // The loss is drop x (1 + 0.25 x effort). A drop of 0.1 at full effort takes 0.125 and leaves
  // 0.375. A drop of 0.5 would take 0.625 from 0.01, so the energy stops at 0.
  const Case kCases[] = {{0.5f, 0.1f, 0.0f, 0.4f}, {0.5f, 0.1f, 1.0f, 0.375f}, {0.01f, 0.5f, 1.0f, 0.0f}};
  for (const Case& c : kCases) {
    st_->pitchOut = 0;
    st_->energy = c.energy;
    st_->energyDrop = c.drop;
    Pitcher_DrainEnergy(c.effort);
    EXPECT_NEAR(st_->energy, c.expected, 1e-6f);
    EXPECT_NEAR(StatsDB_GetEnergy(&record_), c.expected, 0.01f);
  }
  control_[1].bytes[TEAMCONTROL_FATIGUE] = 0;
  st_->energy = 0.5f;
  Pitcher_DrainEnergy(1.0f);
  EXPECT_FLOAT_EQ(st_->energy, 0.5f) << "fatigue off";
}

TEST_F(PitcherTest, OnTheRubberTheMarksClearUntilThePitchIsChosen) {
  struct Case {
    i32 selected;
    u32 kept;
  };
  const Case kCases[] = {{-1, 0}, {0, 1}};
  for (const Case& c : kCases) {
    SetPlayState(PLAYSTATE_PITCH_SETUP);
    // Going through TO_RUBBER first means that ON_RUBBER is entered from another state in both
    // rows.
    Char_SetState(Body(), PITCHER_STATE_TO_RUBBER);
    Char_SetState(Body(), PITCHER_STATE_ON_RUBBER);
    st_->selectedSlot = c.selected;
    st_->beanBall = 1;
    st_->pitchOut = 1;
    st_->locationError = 0.0f;
    Step();
    EXPECT_EQ(st_->beanBall, c.kept) << "selected " << c.selected;
    EXPECT_EQ(st_->pitchOut, c.kept) << "selected " << c.selected;
    EXPECT_GT(st_->locationError, 0.0f) << "worked out on the rubber";
    EXPECT_FLOAT_EQ(Body()->position[0], PITCHER_RUBBER_X);
    EXPECT_FLOAT_EQ(Body()->facing, PITCHER_FACING_HOME);
  }
}

TEST_F(PitcherTest, ScriptedPitchWalksTheStatesInOrder) {
  std::vector<u8> trace{Body()->actionState};
  // Records a state only when it differs from the last one after a whole step, so the trace lists
  // changes, not durations. The limit sets how long the play state lasts, not when the pitcher
  // must react.
  auto follow = [&](u8 playState, i32 limit) {
    SetPlayState(playState);
    for (i32 i = 0; i < limit; ++i) {
      Step();
      if (trace.back() != Body()->actionState) trace.push_back(Body()->actionState);
    }
  };
  Char_SetState(Body(), PITCHER_STATE_TO_RUBBER);
  trace = {PITCHER_STATE_TO_RUBBER};
  pitcher_->ball = &gBall;
  follow(PLAYSTATE_RESET, 5);                // onto the rubber
  follow(PLAYSTATE_BATTER_READY, 400);       // the sign, then back
  follow(PLAYSTATE_PITCH_SETUP, 5);          // onto the rubber again
  st_->selectedSlot = 0;
  follow(PLAYSTATE_PITCHER_SET, 5);          // set
  follow(PLAYSTATE_DELIVERY, 5);             // the wind-up delivery starts
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].code, EVT_PITCH_DELIVERY);
  st_->selectedSlot = -1;                    // the pitch result clears the selection
  follow(PLAYSTATE_RELEASED, 100);           // the delivery ends with the pitch on its way
  // By play state: 34 and 1 in the reset, 25 and 34 around the sign, 1 in the pitch setup, 2 when
  // set, 4 for the delivery and 6 after it.
  EXPECT_EQ(trace, (std::vector<u8>{34, 1, 25, 34, 1, 2, 4, 6}));
  EXPECT_EQ(FieldingTeam->deliveryTime, st_->deliveryStart);
}

TEST_F(PitcherTest, APitcherWaitingForTheNextPitchFieldsABallPutInPlay) {
  // His delivery may end before the pitch reaches the plate: he is then
  // after the pitch (6) or back to the rubber (34, 35) when the ball is hit
  // or gets loose, and must field like anyone else or a ball left to him
  // is never played.
  struct Case {
    u8 from;
    u8 playState;
    i32 outs;
    i32 selected;
    u8 expected;
  };
  const Case kCases[] = {
      // from                     play state                 outs  pitch  -> state
      {PITCHER_STATE_AFTER_PITCH, PLAYSTATE_BALL_IN_FLIGHT, 0, 0, PITCHER_STATE_FIELDING},
      {PITCHER_STATE_TO_RUBBER, PLAYSTATE_LANDED_FAIR, 1, -1, PITCHER_STATE_FIELDING},
      {PITCHER_STATE_TO_RUBBER, PLAYSTATE_BALL_HELD, 2, -1, PITCHER_STATE_FIELDING},
      {PITCHER_STATE_TO_RUBBER, PLAYSTATE_THROW, 0, -1, PITCHER_STATE_FIELDING},
      {35, PLAYSTATE_BALL_LOOSE, 0, -1, PITCHER_STATE_FIELDING},
      // the pitch still on its way: back to the rubber for the next one
      {PITCHER_STATE_AFTER_PITCH, PLAYSTATE_RELEASED, 0, 0, PITCHER_STATE_TO_RUBBER},
      {PITCHER_STATE_TO_RUBBER, PLAYSTATE_PITCH_SETUP, 0, -1, PITCHER_STATE_ON_RUBBER},
      // three outs: he leaves, the play is over
      {PITCHER_STATE_AFTER_PITCH, PLAYSTATE_BALL_HELD, 3, -1, PITCHER_STATE_LEAVING},
  };
  for (const Case& c : kCases) {
    SetPlayState(c.playState);
    gGame.outs = c.outs;
    st_->selectedSlot = c.selected;
    Char_SetState(Body(), c.from);
    Char_PlayAction(Body(), 256, 0, 1.0f);
    // One step only: he has to leave his waiting state on the first update after the play state
    // changes, even though the motion just started still has nearly a second to run.
    Step();
    EXPECT_EQ(Body()->actionState, c.expected)
        << "from " << int(c.from) << " in play state " << int(c.playState) << " with " << c.outs << " outs";
  }
}

}  // namespace
