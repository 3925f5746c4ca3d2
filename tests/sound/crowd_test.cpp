// The crowd reaction: how a request grades into a loop and its volume, the
// excitement bias and its boost, the handlers' intensities, the delayed
// reactions and the cheer extender.
#include <cstring>
#include <functional>

#include "anim/character.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "play/batter.h"
#include "play/roles.h"
#include "sound/audio_listener.h"
#include "sound/ballpark.h"
#include "sound/crowd_local.h"
#include "sound/sfx.h"
#include "sound_fixture.h"

namespace {

using soundtest::SoundSystemTest;

// Drives the crowd code with hand-built game state and checks the loop, volume, boost, bias and
// cheers that result. The fixture points the game's globals at its own members, which SetRuns and
// Put fill in, and a listener on event 72 appends to this function-local list, which its
// captureless callback can reach. A test then calls a crowd entry point, runs Update for whatever
// waits on time, and reads the state through S(). Table cases are separated by Crowd_TestReset,
// because the playing loop and its boost carry over from one request to the next.
std::vector<std::pair<u32, u32>>& Cheers() {
  static std::vector<std::pair<u32, u32>> heard;
  return heard;
}

class CrowdTest : public SoundSystemTest {
 protected:
  void SetUp() override {
    SoundSystemTest::SetUp();
    StartPlayers();
    SetLevel(PREGAME_LEVEL_CROWD, 1.0f);
    settings_ = GameSettings{};
    settings_.word[GAMESETTINGS_WORD_INNINGS] = 9;
    savedSettings_ = gGame.settings;
    gGame.settings = &settings_;
    gGame.inning = 1;
    gGame.half = 0;
    gGame.outs = gGame.balls = gGame.strikes = 0;
    gGame.playState = 0;
    gGame.stepCounter = 0;
    std::memset(&gFieldSlots, 0, sizeof gFieldSlots);
    std::memset(gBallEvents, 0, sizeof gBallEvents);
    std::memset(&gGameStats, 0, sizeof gGameStats);
    gGameStats.teamA.inning = gGameStats.teamB.inning = 1;
    savedBatting_ = BattingTeam;
    BattingTeam = nullptr;
    Audio_ResetListenerCount(Audio_GetListenerList());
    // Static, like the code list below, because the events arrive while the test body runs, after
    // SetUp has returned.
    static EventListener listener;
    static const u8 codes[] = {72, 0};
    Cheers().clear();
    Event_RegisterListener(&listener, "CrowdTest", [](const EventMessage* m) { Cheers().emplace_back(m->a, m->b); },
                           codes);
  }
  // The field slots, BattingTeam and gGame.settings can all point into this fixture's members, so
  // they are cleared or put back before the fixture is destroyed.
  void TearDown() override {
    std::memset(&gFieldSlots, 0, sizeof gFieldSlots);
    std::memset(gBallEvents, 0, sizeof gBallEvents);
    std::memset(&gGameStats, 0, sizeof gGameStats);
    Audio_ResetListenerCount(Audio_GetListenerList());
    BattingTeam = savedBatting_;
    gGame.settings = savedSettings_;
    SoundSystemTest::TearDown();
  }
  // Writes both totals into the first inning's line and checks that the crowd sees home minus
  // visitors: 0 and 10 give -10. The counts are stored as u8, so they must stay within 0 to 255.
  static void SetRuns(i32 home, i32 visitors) {
    GStats_GetTeamBlock(1)->innings[0].c[IL_RUNS] = static_cast<u8>(home);
    GStats_GetTeamBlock(0)->innings[0].c[IL_RUNS] = static_cast<u8>(visitors);
    ASSERT_EQ(Crowd_RunDifference(), home - visitors);
  }
  // A player of the batting team at a lineup position on a field slot.
 public:
  // Takes the next free index and links the player, body and runner entries that share it. The
  // arrays hold six, so a test can place at most six players before setting team_.playerCount back
  // to 0. It is public because the table lambdas call it through a CrowdTest reference, which C++
  // does not allow for a protected member from inside a derived test class.
  Player* Put(i32 slot, i32 position) {
    const i32 n = team_.playerCount++;
    Player& p = players_[n];
    p = Player{};
    bodies_[n] = CharBody{};
    bodies_[n].actionState = 1;
    bodies_[n].active = 1;
    runners_[n] = PlayerBaserunner{};
    p.character = &bodies_[n];
    p.runner = &runners_[n];
    p.lineupPosition = position;
    p.fieldSlot = static_cast<i8>(slot);
    team_.players[n] = &p;
    gFieldSlots.slot[slot] = &p;
    BattingTeam = &team_;
    return &p;
  }
 protected:
  // One step is a sixtieth of a second by default, so Update(15) is 0.25 s and Update(30) half a
  // second.
  static void Update(int steps = 1, f32 dt = AUDIO_STEP_SECONDS) {
    for (int i = 0; i < steps; ++i) Crowd_Update(dt);
  }
  static const CrowdState& S() { return *Crowd_GetState(); }

  GameSettings settings_{};
  GameSettings* savedSettings_ = nullptr;
  GameTeam* savedBatting_ = nullptr;
  GameTeam team_{};
  Player players_[6];
  CharBody bodies_[6];
  PlayerBaserunner runners_[6];
};

TEST_F(CrowdTest, ARequestGradesIntoALoopAndItsVolume) {
  struct Case {
    i32 id;
    f32 x;
    i32 sample;
    f32 volume;
    i32 cheer;  // the main cheer's kind afterwards
  };
  const Case cases[] = {
      {34, 0.61f, 43, 0.2f + 0.8f * 0.61f / 0.6f, 3},   // 1.0133: the voice clamps it
      {34, 0.62f, 42, 0.6f + 0.4f * 0.01f / 0.23f, 2},
      {35, 0.9f, 34, 0.81f, 1},
      {34, 2.0f, 34, 0.9f, 1},                           // x is held to 1.0
      {36, 0.29f, 44, 0.0f, 4},
      {36, 0.5f, 44, 0.4f + 0.857f * 0.2f, 4},
      {41, 0.3f, 41, 0.3f, -1},                          // kind 5 goes to its own record
      {20, 0.7f, 20, 0.7f, -1},
  };
  for (const Case& c : cases) {
    // Without the reset, a case that grades into the sample already playing would keep the old
    // volume. The third and fourth cases both end on sample 34, at 0.81 and 0.9.
    Crowd_TestReset();
    Cheers().clear();
    Crowd_PlayLoop(c.id, c.x);
    EXPECT_EQ(S().sample, c.sample) << c.id << " " << c.x;
    EXPECT_GE(S().voice, 0);
    // In the second row 0.62 lies 0.01 above the 0.61 boundary, so the volume is 0.6 + 0.4 x 0.01
    // / 0.23, about 0.617. Sample 34 takes 0.9 times x, which makes 0.81 from 0.9.
    EXPECT_NEAR(S().volume, c.volume, 1e-5f) << c.id << " " << c.x;
    EXPECT_EQ(S().main.kind, c.cheer) << c.id << " " << c.x;
    // The boost starts from zero after the reset, so this is what a single request adds: 0.4 for
    // the loudest loop, 0.1 for the others.
    EXPECT_FLOAT_EQ(S().boost, c.sample == 34 ? 0.4f : 0.1f);
  }
  EXPECT_EQ(S().kind5.kind, -1) << "sample 20 starts no cheer";
}

TEST_F(CrowdTest, ThePlayingSampleAskedAgainChangesOnlyTheBoostWhichIsCappedAndDecays) {
  Crowd_PlayLoop(34, 0.9f);
  const i32 voice = S().voice;
  const int commands = LogCount();
  ASSERT_EQ(Cheers().size(), 1u);
  EXPECT_EQ(Cheers()[0], (std::pair<u32, u32>{1, 0})) << "event 72 carries the main cheer's kind";
  // Grades into sample 34 again. Started afresh it would play at 0.9 x 0.95 = 0.855, so the
  // unchanged 0.81 below shows that the request did not restart or retune the voice.
  Crowd_PlayLoop(34, 0.95f);
  EXPECT_EQ(S().voice, voice);
  EXPECT_FLOAT_EQ(S().volume, 0.81f);
  EXPECT_EQ(LogCount(), commands) << "nothing reaches the library";
  EXPECT_EQ(Cheers().size(), 1u);
  EXPECT_FLOAT_EQ(S().boost, 0.5f) << "0.8 held to 0.5";
  Update();
  EXPECT_FLOAT_EQ(S().boost, 0.5f - 0.0007f);
  EXPECT_NEAR(S().bias, 0.5f, 1e-6f) << "inning 1, level score: the boost alone (before its decay)";
  // From a zero boost, a step must not let the decay of 0.0007 push it below zero.
  Crowd_TestReset();
  Update();
  EXPECT_EQ(S().boost, 0.0f);
}

TEST_F(CrowdTest, TheBiasComesFromTheScoreTheInningAndTheHomeRunners) {
  struct Case {
    i32 home, visitors, inning, half, runners;
    f32 bias;
  };
  const Case cases[] = {
      {0, 10, 9, 0, 0, -0.40f},   // d = -10, ninth
      {0, 14, 9, 0, 0, -0.40f},   // held to -10
      {3, 3, 12, 0, 0, 0.35f},    // d = 0, 12th: column 9
      {25, 0, 1, 0, 0, -0.20f},   // held to 20
      {1, 0, 5, 1, 2, 0.023f + 0.20f},  // home bats with two on
      {1, 0, 5, 0, 2, 0.023f},          // the visitors' runners count nothing
  };
  for (const Case& c : cases) {
    std::memset(&gGameStats, 0, sizeof gGameStats);
    // Clearing the box score also zeroes both teams' inning, so it is set back to 1 before the
    // runs are written.
    gGameStats.teamA.inning = gGameStats.teamB.inning = 1;
    SetRuns(c.home, c.visitors);
    gGame.inning = c.inning;
    gGame.half = c.half;
    // The count includes the batter, so two runners are stored as 3. With the home side batting
    // they add 0.20 to the 0.023 that the one-run lead gives in the fifth.
    gGameStats.playersOnBase = c.runners + 1;  // the batter at home counts too
    // Leaves no boost behind, so the bias after one step comes from the score, the inning and the
    // runners alone.
    Crowd_TestReset();
    Update();
    EXPECT_NEAR(S().bias, c.bias, 1e-5f) << c.home << "-" << c.visitors << " inning " << c.inning;
  }
}

// Each row stages a situation, calls one handler and checks two separate outputs: the loop with
// its volume, and the kind-5 cheer record. A row with -1 expects that output to stay unused, and
// the number beside it is then not compared.
TEST_F(CrowdTest, HandlersGradeTheirReactions) {
  struct Case {
    const char* what;
    std::function<void(CrowdTest&)> act;
    i32 sample;       // the loop, -1 none
    f32 volume;
    i32 kind5Kind;    // the kind-5 record's kind
    f32 kind5Intensity;
  };
  const Case cases[] = {
      {"a strikeout looking on the first pitch in the bottom",
       [](CrowdTest& t) {
         gGame.half = 1;
         gGame.strikes = 3;
         Player* b = t.Put(FIELDSLOT_BATTER, 3);
         static PlayerBatter part;
         part = PlayerBatter{};
         part.pitches.count = 1;
         part.pitches.entries[0].kind = PITCH_KIND_CALLED_STRIKE;
         b->batter = &part;
         Crowd_OnStrike(2);
       },
       -1, 0.0f, 5, 0.4f},
      {"a called strike in the top: loop 35 graded",
       [](CrowdTest&) {
         gGame.strikes = 2;
         gGame.outs = 1;
         Crowd_OnStrike(2);
       },
       43, 0.2f + 0.8f * 0.2f / 0.6f, -1, 0.0f},
      {"strike argument 0: nothing", [](CrowdTest&) { Crowd_OnStrike(0); }, -1, 0.0f, -1, 0.0f},
      {"a walk in the top with a runner on third",
       [](CrowdTest& t) {
         gGame.balls = 4;
         t.Put(FIELDSLOT_RUNNER_THIRD, 5);
         Crowd_OnBall();
       },
       -1, 0.0f, 5, 0.4f},
      {"a hit batter in the bottom", [](CrowdTest&) { gGame.half = 1; Crowd_OnHitByPitch(); }, -1, 0.0f, 5, 1.0f},
      {"runs scored by the visitors", [](CrowdTest&) { Crowd_OnRunsScored(); }, 44,
       0.4f + 0.857f * (0.45f - 0.3f), -1, 0.0f},
      {"the out of the lead runner gets 0.1 more",
       [](CrowdTest& t) {
         gGame.outs = 1;
         t.Put(FIELDSLOT_RUNNER_SECOND, 4);
         t.Put(FIELDSLOT_RUNNER_THIRD, 6);
         // Position 6 stands on third, ahead of position 4 on second, so this is the lead runner.
         // The intensity 0.55 becomes a volume of 0.2 + 0.8 x 0.55 / 0.6, about 0.933.
         Crowd_OnOut(6, 1);  // v = 5 x 0.05 + 0.1 + 0.1 + 0.1 = 0.55
       },
       43, 0.2f + 0.8f * 0.55f / 0.6f, -1, 0.0f},
      {"the out of a trailing runner",
       [](CrowdTest& t) {
         gGame.outs = 1;
         t.Put(FIELDSLOT_RUNNER_SECOND, 4);
         t.Put(FIELDSLOT_RUNNER_THIRD, 6);
         // The same bases and outs, but the runner from second is out: without the extra 0.1 the
         // intensity is 0.45 and the volume 0.8.
         Crowd_OnOut(4, 1);
       },
       43, 0.2f + 0.8f * 0.45f / 0.6f, -1, 0.0f},
      {"a strikeout out is left to the strike", [](CrowdTest&) { Crowd_OnOut(3, 3); }, -1, 0.0f, -1, 0.0f},
  };
  for (const Case& c : cases) {
    Crowd_TestReset();
    // Lets Put start again at index 0. The slots are cleared with it, or runners placed by an
    // earlier row would still count in the next.
    team_.playerCount = 0;
    std::memset(&gFieldSlots, 0, sizeof gFieldSlots);
    gGame.half = 0;
    gGame.outs = gGame.balls = gGame.strikes = 0;
    c.act(*this);
    EXPECT_EQ(S().sample, c.sample) << c.what;
    if (c.sample >= 0) {
      EXPECT_NEAR(S().volume, c.volume, 1e-5f) << c.what;
    }
    EXPECT_EQ(S().kind5.kind, c.kind5Kind) << c.what;
    if (c.kind5Kind >= 0) {
      EXPECT_NEAR(S().kind5.intensity, c.kind5Intensity, 1e-6f) << c.what;
    }
  }
}

TEST_F(CrowdTest, TheContactReactionWaitsForThePredictionEveryTwelfthOfASecond) {
  Crowd_OnContact(0, 0);
  EXPECT_EQ(S().situation, CROWD_SITUATION_BALL_HIT);
  EXPECT_EQ(S().flyWatch, 1);
  // Fifteen steps stop just short of the 0.26 s delay; the sixteenth reaches about 0.267 s and
  // fires the timer.
  Update(15);  // 0.25 s
  EXPECT_EQ(S().timerArmed, 1);
  Update(1);   // past 0.26 s: nothing predicted yet
  EXPECT_EQ(S().timerArmed, 1);
  // With no prediction noted, the timer is set again to a twelfth of a second instead of giving
  // up, and no cheer has started.
  EXPECT_NEAR(S().timer, 1.0f / 12.0f, 1e-6f);
  EXPECT_EQ(S().main.kind, -1);
  // Five steps use up the twelfth of a second (5/60), so once the prediction is noted a single
  // further step is enough for the reaction.
  Update(5);
  EXPECT_EQ(S().timerArmed, 1) << "still waiting";
  Crowd_NoteBattedBall();
  Update(1);
  EXPECT_EQ(S().timerArmed, 0);
  EXPECT_EQ(S().main.kind, 7) << "bases empty: cheer kind 7";
  EXPECT_NEAR(S().main.intensity, 0.3f, 1e-6f);
}

TEST_F(CrowdTest, TheFieldingRaceDecidesWhoseLoopPlays) {
  struct Case {
    i32 willMake[3], takenOff[3];
    i32 sample;
    f32 volume;
  };
  // Top of the inning, no runners on: t = 0, u = 0.5, w = 0.3.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 43, 0.2f + 0.8f * 0.5f / 0.6f},  // nobody makes it: 34 with t + u
      {{1, 0, 0}, {0, 0, 0}, 43, 0.2f + 0.8f * 0.5f / 0.6f},  // one makes it without having taken off
      {{1, 1, 0}, {1, 1, 0}, 44, 0.4f},                       // all who make it took off: 36 with w
  };
  for (const Case& c : cases) {
    Crowd_TestReset();
    // The writable state is used here to place the race directly at its end, with chosen flags for
    // three fielders, instead of playing a batted ball through.
    CrowdState& s = Crowd_State();
    for (int i = 0; i < 3; ++i) {
      s.willMake[i] = c.willMake[i];
      s.takenOff[i] = c.takenOff[i];
    }
    s.situation = CROWD_SITUATION_FIELDED;
    // Shorter than one step of about 0.0167 s, so the single Update below expires it and the race
    // is judged at once.
    s.timer = 0.01f;
    s.timerArmed = 1;
    Update();
    EXPECT_EQ(S().sample, c.sample) << c.willMake[0] << c.takenOff[1];
    EXPECT_NEAR(S().volume, c.volume, 1e-5f);
  }
  // A plain out with the ball kept short starts the race: 0.5 s, flags
  // cleared; a far ball reacts at once.
  Crowd_TestReset();
  // Set beforehand so that the check further down can show that starting a race clears the flags.
  Crowd_State().takenOff[0] = 1;
  Crowd_CheckFieldingRace();
  EXPECT_EQ(S().situation, CROWD_SITUATION_FIELDED);
  EXPECT_FLOAT_EQ(S().timer, 0.5f);
  EXPECT_EQ(S().takenOff[0], 0);
  EXPECT_EQ(S().sample, -1);
  // About 283 units from the origin on the ground, which counts as far: the loop starts inside the
  // call itself, with no Update in between.
  gBallEvents[BALL_EVENT_BELOW_6FT].point = Vec3{200.0f, 200.0f, 0.0f};
  Crowd_CheckFieldingRace();
  EXPECT_EQ(S().sample, 42) << "0.7 grades into the middle loop";
}

TEST_F(CrowdTest, TheExtenderLeavesOnItsEndCodeOrWhenTheCheerChangesKind) {
  AudioListenerList* list = Audio_GetListenerList();
  Crowd_PlayLoop(34, 0.9f);  // main cheer kind 1
  Crowd_ExtendCutsceneCheer(63);
  EXPECT_EQ(list->count, 0u) << "only scenes 64 and 65";
  Crowd_ExtendCutsceneCheer(64);
  ASSERT_EQ(list->count, 1u);
  const EventMessage other = {EVT_REPLAY_END, 0, 0}, end = {EVT_CUTSCENE_SKIPPED, 0, 0};
  Audio_DispatchToListeners(list, &other, AudioEventResult{});
  EXPECT_EQ(list->count, 1u) << "58 ends the home-run extender, not the scene's";
  Audio_DispatchToListeners(list, &end, AudioEventResult{});
  EXPECT_EQ(list->count, 0u);

  Crowd_ExtendCutsceneCheer(65);
  ASSERT_EQ(list->count, 1u);
  // Replaces main cheer kind 1 with kind 2. The extender leaves at the next dispatch, even though
  // that event is not its own end code.
  Crowd_StartCheer(2, 1.0f);
  Audio_DispatchToListeners(list, &other, AudioEventResult{});
  EXPECT_EQ(list->count, 0u) << "the cheer changed kind";

  // This extender has the opposite end code: the skipped cutscene leaves it listed and the end of
  // the replay removes it.
  Crowd_OnBallCall(2);  // a home run arms the other extender
  ASSERT_EQ(list->count, 1u);
  Audio_DispatchToListeners(list, &end, AudioEventResult{});
  EXPECT_EQ(list->count, 1u);
  Audio_DispatchToListeners(list, &other, AudioEventResult{});
  EXPECT_EQ(list->count, 0u);
}

TEST_F(CrowdTest, StartPlaysTheIdleBedAndThreeSilentBedsOnce) {
  const int before = LogCount();
  Crowd_Start();
  EXPECT_EQ(S().started, 1);
  for (const CrowdBed& bed : S().beds) {
    EXPECT_EQ(bed.active, 1);
    EXPECT_GE(Sfx_GetVoiceChannel(bed.voice), SFX_GROUP_A_FIRST);
    EXPECT_LT(Sfx_GetVoiceChannel(bed.voice), SFX_GROUP_A_END);
  }
  // One bit per bed: beds 0 and 2 belong to the main cheer and bed 1 to the kind-5 record, so no
  // bed is shared.
  EXPECT_EQ(S().main.beds, 0b101u);
  EXPECT_EQ(S().kind5.beds, 0b010u);
  const int after = LogCount();
  Crowd_Start();
  // An unchanged command count shows that the second start sent nothing to the sound library.
  EXPECT_EQ(LogCount(), after) << "once per game";
  EXPECT_GT(after, before);
  // Half a second of updates would reveal a bed that fades in without a cheer asking for it.
  Update(30);
  for (const CrowdBed& bed : S().beds) EXPECT_EQ(bed.level, 0.0f) << "the beds stay silent";
  Crowd_Stop();
  EXPECT_EQ(S().started, 0);
  EXPECT_EQ(S().main.beds, 0u);
}

}  // namespace
