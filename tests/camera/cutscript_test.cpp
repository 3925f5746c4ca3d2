// The cut-scene actor scripts: the interpreter's answers, the bytes it
// skips and the bytes that end it, the actors it captures and the motions
// it plays on them, the throw, the cut-scene camera's cut, spring and zoom,
// and the program's 317 scripts run to their ends over the sample disc.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "anim/bench.h"
#include "camera/camera.h"
#include "camera/cutscene.h"
#include "camera/cutscript_code.h"
#include "camera/cutscript_local.h"
#include "game/control.h"
#include "game/gameblock.h"
#include "play/whole_play_fixture.h"

namespace {

constexpr f32 kRad = 0.017453292f;

// A short as its two little-endian bytes.
void Short(std::vector<u8>* code, int v) {
  code->push_back(static_cast<u8>(v & 0xFF));
  code->push_back(static_cast<u8>((v >> 8) & 0xFF));
}

// The scene the scripts play over: players in the field slots, four
// umpires, the batting side's two coaches, the spare pitcher and spare
// player and the on-deck batter; the steps run the cut-scene part of the
// game step (the script, the figures, the ball, the camera).
template <class Base>
class CutSceneFixture : public Base {
 protected:
  using Base::kStep;
  void SetUp() override {
    Base::SetUp();
    if (!umpiresKept_) {
      savedUmpires_ = gUmpires;
      umpiresKept_ = true;
    }
    gUmpires = UmpireBlock{};
    Char_InitBenches();
  }
  void TearDown() override {
    for (GameTeam* team : {Team_Get(0), Team_Get(1)}) {
      team->coaches[0] = team->coaches[1] = nullptr;
      team->sparePitcher = team->sparePlayer = nullptr;
    }
    Char_InitBenches();
    gUmpires = savedUmpires_;
    Base::TearDown();
    CutScript_Start(-1);  // no script, and none of this test's figures kept as actors
  }

  // A figure of the pool of the kind, owned by the owner, at a point.
  CharBody* Figure(u8 kind, void* owner, f32 x, f32 y) {
    CharBody* body = CharTest_Create(12, 0, 0);
    EXPECT_NE(body, nullptr) << "the figure pool is used up";
    if (!body) return nullptr;
    body->kind = kind;
    body->owner = owner;
    Char_PlaceAt(body, x, y, 0.0f, 0.0f);
    return body;
  }
  // Everyone of the 22 actors present (the runners and the on-deck batter
  // only when asked).
  void Cast(bool runners, bool onDeck) {
    this->FieldersAtUsualSpots();
    this->Runner(FIELDSLOT_BATTER, -4.4f, 0.6f);
    if (runners) {
      this->Runner(FIELDSLOT_RUNNER_FIRST, 95.0f, 5.0f);
      this->Runner(FIELDSLOT_RUNNER_SECOND, 88.0f, 95.0f);
      this->Runner(FIELDSLOT_RUNNER_THIRD, 5.0f, 95.0f);
    }
    gUmpires.count = 4;
    static constexpr f32 kUmps[4][2] = {{-5.5f, -5.5f}, {98.0f, -14.0f}, {112.0f, 104.0f}, {-14.0f, 98.0f}};
    for (i32 n = 0; n < 4; ++n) {
      gUmpires.umpires[n].number = static_cast<u8>(n);
      gUmpires.umpires[n].character = Figure(PLAYER_KIND_UMPIRE, &gUmpires.umpires[n], kUmps[n][0], kUmps[n][1]);
    }
    for (i32 n = 0; n < 2; ++n) {
      extras_[n] = Player{};
      extras_[n].team = BattingTeam;
      extras_[n].character = Figure(PLAYER_KIND_COACH, &extras_[n], n ? -18.0f : 75.0f, n ? 75.0f : -20.0f);
      BattingTeam->coaches[n] = &extras_[n];
    }
    FieldingTeam->sparePitcher = Extra(2, FieldingTeam, 50.0f, -40.0f);
    BattingTeam->sparePlayer = Extra(3, BattingTeam, 20.0f, -40.0f);
    if (onDeck) {
      Player* p = Extra(4, BattingTeam, 0.0f, 0.0f);
      static constexpr BenchSpot kOnDeck = {0.0f, 0.0f, 698, 1};
      Char_PlaceOnBench(0, p, Char_GetBenchLine(1), &kOnDeck);
    }
  }
  Player* Extra(i32 n, GameTeam* team, f32 x, f32 y) {
    extras_[n] = Player{};
    extraBatters_[n] = PlayerBatter{};
    extraFielders_[n] = PlayerFielder{};
    extras_[n].team = team;
    extras_[n].batter = &extraBatters_[n];
    extras_[n].fielder = &extraFielders_[n];
    extras_[n].fieldSlot = -1;
    extras_[n].character = Figure(PLAYER_KIND_PLAYER, &extras_[n], x, y);
    return &extras_[n];
  }

  // One update of the cut-scene step: CutScript_Run, then the figures, the
  // ball and the camera as the game step runs them.
  i32 Update() {
    i32 r = 0;
    this->InStep([&] {
      Char_ClearBoneCaches();
      Char_ResetAll();
      Char_SavePreviousPositions();
      r = CutScript_Run();
      Char_StepAll(kStep);
      Ball_Update(&gBall, kStep);
      Char_UpdateVelocities();
      Char_UpdateAll();
      Cutscene_GetCamera(&spot_, &target_, &angle_);
    });
    return r;
  }

  static inline UmpireBlock savedUmpires_{};
  static inline bool umpiresKept_ = false;
  Player extras_[5] = {};
  PlayerBatter extraBatters_[5] = {};
  PlayerFielder extraFielders_[5] = {};
  i32 spot_ = -1;
  Vec3 target_{};
  f32 angle_ = 0.0f;
};

// Headless figures: motions play nothing and last 1 s.
using CutScriptTest = CutSceneFixture<PlayFieldTest>;
// The sample disc's motions on the figures.
using CutScriptDiscTest = CutSceneFixture<WholePlayTest>;

// The answers of byte strings, update by update, over a field without
// actors, and where the counter stays.
TEST_F(CutScriptTest, AnswersOfByteStrings) {
  struct Case {
    const char* what;
    std::vector<u8> code;
    std::vector<i32> answers;
    u32 counter;
  };
  const Case cases[] = {
      {"the end answers 2 for ever", {13}, {2, 2, 2}, 0},
      {"a wait of 0 does not end the update", {14, 0, 0, 13}, {2}, 3},
      {"a wait of 3: its update and three more", {14, 3, 0, 13}, {1, 1, 1, 1, 2, 2}, 3},
      {"a negative wait is none", {14, 0xFF, 0xFF, 13}, {2}, 3},
      {"opcode 0 and 16-127 are skipped, one byte each", {0, 16, 100, 127, 13}, {2}, 4},
      {"a byte of 128 ends reading", {14, 0, 0, 128, 13}, {3, 3}, 3},
      {"a byte of 255 too", {255, 13}, {3}, 0},
      {"reading past the last byte ends it", {14, 0, 0}, {3, 3}, 3},
      {"an instruction cut short ends it", {9, 0}, {3}, 0},
      {"nothing at all", {}, {3}, 0},
      {"a wait on an absent actor counts as done", {15, 9, 13}, {2}, 2},
      {"a wait on actor 22 or more counts as done", {15, 22, 15, 255, 13}, {2}, 4},
      {"a throw without a ball holder is left out", {2, 0, 0, 0, 0, 0, 0, 50, 13}, {2}, 8},
      {"give, play, lists and places on absent actors are skipped",
       {1, 9, 9, 10, 100, 0, 10, 11, 3, 11, 12, 0, 0, 0, 0, 0, 0, 12, 21, 0, 0, 0, 0, 0, 0, 1, 0, 13},
       {2},
       27},
  };
  const u8 unread = CUTOP_END;  // a script of no bytes at all still has a place
  for (const Case& c : cases) {
    CutScript_StartCode(c.code.empty() ? &unread : c.code.data(), static_cast<u32>(c.code.size()));
    for (size_t i = 0; i < c.answers.size(); ++i) EXPECT_EQ(Update(), c.answers[i]) << c.what << ", update " << i + 1;
    EXPECT_EQ(CutScript_GetCounter(), c.counter) << c.what;
  }
  EXPECT_EQ(CountDraws("Cutscenes", 391), 0) << "no list was drawn from for an absent actor";
  CutScript_Start(-1);
  EXPECT_EQ(Update(), CUTSCRIPT_NONE);
  CutScript_Start(CUTSCRIPT_COUNT);
  EXPECT_EQ(Update(), CUTSCRIPT_NONE);
}

// Camera opcodes with a spot of 10 or more, or on an absent actor, leave
// the start's camera alone; good ones set it.
TEST_F(CutScriptTest, CameraOpcodesSkipBadSpotsAndAbsentActors) {
  Cast(false, false);
  std::vector<u8> bad = {3, 12, 0, 0, 1, 0, 0, 4, 10, 0, 0, 2, 0, 0};  // runner on first absent
  for (int op : {3, 4}) {  // spot 10 on a present actor
    bad.push_back(static_cast<u8>(op));
    bad.push_back(0);
    Short(&bad, 0);
    bad.push_back(10);
    Short(&bad, 1000);
  }
  bad.insert(bad.end(), {5, 0, 0, 0, 0, 0, 0, 11});
  Short(&bad, 1000);
  bad.insert(bad.end(), {6, 40, 0, 0, 10, 0});
  bad.push_back(13);
  CutScript_StartCode(bad.data(), static_cast<u32>(bad.size()));
  EXPECT_EQ(Update(), CUTSCRIPT_END);
  EXPECT_EQ(spot_, 0);
  EXPECT_EQ(target_.x, 0.0f);
  EXPECT_EQ(target_.y, 0.0f);
  EXPECT_EQ(target_.z, 4.0f);
  EXPECT_FLOAT_EQ(angle_, 25.0f * kRad);
  EXPECT_EQ(GameCam_GetMode(), GAMECAM_CUTSCENE);

  // The pitcher raised by 5 ft from spot 3 at 12.5 degrees; a fixed point
  // at the catcher; a point (100, -50, 2) from spot 9.
  const CharBody* pitcher = CutScript_GetActor(CUTACTOR_PITCHER);
  ASSERT_NE(pitcher, nullptr);
  struct Case {
    std::vector<u8> code;
    i32 spot;
    Vec3 target;
    f32 degrees;
  };
  const Case cases[] = {
      {{3, 0, 250, 0, 3, 226, 4, 13}, 3, Vec3{42.78f, 42.78f, 5.0f}, 12.5f},
      {{4, 1, 100, 0, 6, 208, 7, 13}, 6, Vec3{-3.0f, -3.0f, 2.0f}, 20.0f},
      {{5, 136, 19, 12, 254, 100, 0, 9, 160, 15, 13}, 9, Vec3{100.0f, -10.0f, 2.0f}, 40.0f},
  };
  for (const Case& c : cases) {
    CutScript_StartCode(c.code.data(), static_cast<u32>(c.code.size()));
    EXPECT_EQ(Update(), CUTSCRIPT_END);
    EXPECT_EQ(spot_, c.spot);
    EXPECT_NEAR(target_.x, c.target.x, 1e-4f) << c.spot;
    EXPECT_NEAR(target_.y, c.target.y, 1e-4f) << c.spot;
    EXPECT_NEAR(target_.z, c.target.z, 1e-4f) << c.spot;
    EXPECT_FLOAT_EQ(angle_, c.degrees * kRad) << c.spot;
  }
}

// The 22 actors as a script's start captures them.
TEST_F(CutScriptTest, TheStartCapturesTheTwentyTwoActors) {
  Cast(true, true);
  CutScript_StartCode(nullptr, 0);
  for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot)
    EXPECT_EQ(CutScript_GetActor(slot), FieldSlot_GetPlayer(slot)->character) << slot;
  for (i32 n = 0; n < 4; ++n) EXPECT_EQ(CutScript_GetActor(CUTACTOR_PLATE_UMPIRE + n), Ump_GetCharacter(n)) << n;
  EXPECT_EQ(CutScript_GetActor(CUTACTOR_FIRST_COACH), BattingTeam->coaches[0]->character);
  EXPECT_EQ(CutScript_GetActor(CUTACTOR_THIRD_COACH), BattingTeam->coaches[1]->character);
  EXPECT_EQ(CutScript_GetActor(CUTACTOR_SPARE_PITCHER), FieldingTeam->sparePitcher->character);
  EXPECT_EQ(CutScript_GetActor(CUTACTOR_ON_DECK), Char_GetBackgroundSlot(0));
  EXPECT_NE(CutScript_GetActor(CUTACTOR_ON_DECK), nullptr);
  EXPECT_EQ(CutScript_GetActor(CUTACTOR_SPARE_PLAYER), BattingTeam->sparePlayer->character);
  EXPECT_EQ(CutScript_GetActor(-1), nullptr);
  EXPECT_EQ(CutScript_GetActor(CUTSCRIPT_ACTORS), nullptr);
}

// Placing: the script state, shown, on the ground, no velocity, the
// facing; then the motions without blending, mirrored by who plays them.
TEST_F(CutScriptTest, PlacesAndMotionsOnActors) {
  Cast(true, true);
  CharBody* catcher = FieldSlot_GetPlayer(FIELDSLOT_CATCHER)->character;
  catcher->active = 0;
  catcher->velocity[0] = 3.0f;
  std::vector<u8> code = {11, 1};
  Short(&code, 500);    // 10 ft
  Short(&code, -1000);  // -20 ft
  Short(&code, 9000);   // 90 degrees
  code.push_back(13);
  CutScript_StartCode(code.data(), static_cast<u32>(code.size()));
  InStep([] { EXPECT_EQ(CutScript_Run(), CUTSCRIPT_END); });
  EXPECT_EQ(catcher->actionState, CHAR_STATE_SCRIPT);
  EXPECT_EQ(catcher->active, 1);
  EXPECT_FLOAT_EQ(catcher->position[0], 10.0f);
  EXPECT_FLOAT_EQ(catcher->position[1], -20.0f);
  EXPECT_EQ(catcher->position[2], 0.0f);
  EXPECT_EQ(catcher->velocity[0], 0.0f);
  EXPECT_FLOAT_EQ(catcher->facing, 90.0f * kRad);

  // actor, his mirror flags, the flag his motion plays with
  fielders_[FIELDSLOT_PITCHER].throwsLeft = 1;
  fielders_[FIELDSLOT_CATCHER].throwsLeft = 1;
  fielders_[FIELDSLOT_FIRST_BASE].throwsLeft = 0;
  batters_[FIELDSLOT_BATTER].batsLeftNow = 1;
  extraBatters_[4].batsLeftNow = 1;
  fielders_[FIELDSLOT_RUNNER_FIRST].throwsLeft = 1;
  struct Case {
    u8 actor;
    u8 mirrored;
  };
  const Case cases[] = {
      {CUTACTOR_PITCHER, 1},  {CUTACTOR_CATCHER, 0},  {2, 0},
      {CUTACTOR_BATTER, 1},   {CUTACTOR_ON_DECK, 1},  {CUTACTOR_RUNNER_FIRST, 0},
  };
  for (const Case& c : cases) {
    CharBody* body = CutScript_GetActor(c.actor);
    ASSERT_NE(body, nullptr) << int(c.actor);
    const std::vector<u8> play = {9, c.actor, 0x8B, 0x01, 13};  // motion 395
    CutScript_StartCode(play.data(), static_cast<u32>(play.size()));
    InStep([] { EXPECT_EQ(CutScript_Run(), CUTSCRIPT_END); });
    EXPECT_EQ(body->motionId, 395) << int(c.actor);
    EXPECT_EQ(body->mirrored, c.mirrored) << int(c.actor);
    EXPECT_EQ(body->actionState, CHAR_STATE_SCRIPT) << int(c.actor);
    EXPECT_EQ(body->modelData.currentBlend, 0.0f) << "played without blending";
  }
  EXPECT_EQ(gGameBats[0].holderChar, CutScript_GetActor(CUTACTOR_BATTER));
  EXPECT_EQ(gGameBats[1].holderChar, CutScript_GetActor(CUTACTOR_ON_DECK));

  // A motion outside the table is skipped; a list draws one of its own.
  CharBody* pitcher = CutScript_GetActor(CUTACTOR_PITCHER);
  const std::vector<u8> skipped = {9, 0, 0x5F, 0x06, 9, 0, 0xFF, 0xFF, 10, 0, 28, 13};  // 1631, -1, list 28
  CutScript_StartCode(skipped.data(), static_cast<u32>(skipped.size()));
  InStep([] { EXPECT_EQ(CutScript_Run(), CUTSCRIPT_END); });
  EXPECT_EQ(pitcher->motionId, 395);
  EXPECT_EQ(CountDraws("Cutscenes", 391), 0);
  const std::vector<u8> list = {10, 0, 5, 13};
  CutScript_StartCode(list.data(), static_cast<u32>(list.size()));
  InStep([] { EXPECT_EQ(CutScript_Run(), CUTSCRIPT_END); });
  EXPECT_EQ(CountDraws("Cutscenes", 391), 1);
  const CutScriptMotionList& five = CUTSCRIPT_LISTS[5];
  bool inList = false;
  for (i32 i = 0; i < five.count; ++i) inList |= CUTSCRIPT_LIST_MOTIONS[five.first + i] == pitcher->motionId;
  EXPECT_TRUE(inList) << pitcher->motionId;

  // The ball to the second baseman; the umpire cannot take it.
  const std::vector<u8> give = {1, 3, 1, 13, 13};
  CutScript_StartCode(give.data(), static_cast<u32>(give.size()));
  InStep([] { EXPECT_EQ(CutScript_Run(), CUTSCRIPT_END); });
  EXPECT_EQ(gBall.holder, FieldSlot_GetPlayer(3));
}

// Waiting on an actor's animation re-reads the opcode until it is done
// (a headless motion lasts 1 s).
TEST_F(CutScriptTest, WaitForAnAnimationEndsWithIt) {
  Cast(false, false);
  const std::vector<u8> code = {9, 5, 0x8B, 0x01, 15, 5, 13};
  CutScript_StartCode(code.data(), static_cast<u32>(code.size()));
  int updates = 1;
  while (Update() == CUTSCRIPT_CONTINUE && updates < 200) {
    EXPECT_EQ(CutScript_GetCounter(), 4u);
    ++updates;
  }
  EXPECT_GE(updates, 58);
  EXPECT_LE(updates, 61);
  // An actor the game switches off during the wait is no longer animated:
  // the wait ends with the next update.
  CutScript_StartCode(code.data(), static_cast<u32>(code.size()));
  EXPECT_EQ(Update(), CUTSCRIPT_CONTINUE);
  EXPECT_EQ(Update(), CUTSCRIPT_CONTINUE);
  Char_SetState(CutScript_GetActor(5), CHAR_STATE_INACTIVE);
  EXPECT_EQ(Update(), CUTSCRIPT_END);
}

// Picking from a list: one logged draw; nothing for a list out of range.
TEST_F(CutScriptTest, PickMotionDrawsFromTheList) {
  for (i32 list = 0; list < CUTSCRIPT_LIST_COUNT; ++list) {
    i32 motion = -1;
    InStep([&] { motion = Cutscene_PickMotion(list); });
    const CutScriptMotionList& l = CUTSCRIPT_LISTS[list];
    bool found = false;
    for (i32 i = 0; i < l.count; ++i) found |= CUTSCRIPT_LIST_MOTIONS[l.first + i] == motion;
    EXPECT_TRUE(found) << "list " << list << " gave " << motion;
    if (list > 0) {
      EXPECT_EQ(l.first, CUTSCRIPT_LISTS[list - 1].first + CUTSCRIPT_LISTS[list - 1].count) << list;
    }
  }
  EXPECT_EQ(CountDraws("Cutscenes", 391), CUTSCRIPT_LIST_COUNT);
  InStep([] { EXPECT_EQ(Cutscene_PickMotion(28), 0); });
  EXPECT_EQ(CountDraws("Cutscenes", 391), CUTSCRIPT_LIST_COUNT);
}

// After a cut the target sits on its goal; without one it follows through
// the spring: velocity += 0.01 (goal - target), target += velocity,
// velocity x 0.8.
TEST_F(CutScriptTest, CameraCutsThenFollowsThroughTheSpring) {
  const Vec3 p{10.0f, 20.0f, 4.0f};
  Cutscene_CameraSet(7, -1, p, 0.5f);
  EXPECT_EQ(GameCam_GetMode(), GAMECAM_CUTSCENE);
  Update();
  EXPECT_EQ(spot_, 7);
  EXPECT_EQ(target_.x, p.x);
  EXPECT_EQ(target_.y, p.y);
  EXPECT_EQ(target_.z, p.z);
  Update();
  EXPECT_EQ(target_.x, p.x) << "the spring rests on its goal";
  const Vec3 q{110.0f, -30.0f, 6.0f};
  Cutscene_CameraMoveTarget(-1, q, 0);
  f32 t = p.x, v = 0.0f;
  for (int i = 0; i < 3; ++i) {
    v += 0.01f * (q.x - t);
    t += v;
    v *= 0.8f;
    Update();
    EXPECT_FLOAT_EQ(target_.x, t) << i;
  }
  EXPECT_GT(target_.x, p.x);
  EXPECT_LT(target_.x, q.x);

  // Following an actor: his place raised by the height times his body
  // scale, led by 0.3 s of his velocity.
  Cast(false, false);
  CharBody* second = FieldSlot_GetPlayer(3)->character;
  second->scale = 1.05f;
  CutScript_StartCode(nullptr, 0);
  Cutscene_CameraSet(3, 3, Vec3{0.0f, 0.0f, 5.0f}, 0.3f);
  second->velocity[0] = 10.0f;
  i32 spot = 0;
  Vec3 target{};
  f32 angle = 0.0f;
  Cutscene_GetCamera(&spot, &target, &angle);
  EXPECT_FLOAT_EQ(target.x, second->position[0] + 3.0f);
  EXPECT_FLOAT_EQ(target.y, second->position[1]);
  EXPECT_FLOAT_EQ(target.z, second->position[2] + 5.25f);
}

// A zoom over 100 updates shows the old angle on its first update, exactly
// half-way on the 51st and the goal from the 101st; a move eases the same
// way from where the target was.
TEST_F(CutScriptTest, ZoomAndMoveEaseOverTheirUpdates) {
  const f32 before = 30.0f * kRad, goal = 10.0f * kRad;
  Cutscene_CameraSet(0, -1, Vec3{0.0f, 0.0f, 4.0f}, before);
  Cutscene_CameraZoom(100, goal);
  std::vector<f32> angles;
  for (int i = 0; i < 102; ++i) {
    Update();
    angles.push_back(angle_);
  }
  EXPECT_EQ(angles[0], before);
  EXPECT_FLOAT_EQ(angles[50], (before + goal) / 2.0f);
  EXPECT_LT(angles[49], before);
  EXPECT_NE(angles[99], goal);
  EXPECT_EQ(angles[100], goal);
  EXPECT_EQ(angles[101], goal);
  for (size_t i = 1; i < angles.size(); ++i) EXPECT_LE(angles[i], angles[i - 1]) << i;

  // A move of 10 updates: the goal eases from the old target to the new
  // point, the spring follows it.
  const Vec3 from{0.0f, 0.0f, 4.0f}, to{100.0f, 0.0f, 4.0f};
  Cutscene_CameraSet(0, -1, from, before);
  Update();
  Cutscene_CameraMoveTarget(-1, to, 10);
  f32 t = from.x, v = 0.0f;
  for (int i = 0; i < 12; ++i) {
    const f32 g = i < 10 ? from.x + (to.x - from.x) * Curve_EaseInOut(static_cast<f32>(i) / 10.0f, 1.5f) : to.x;
    v += 0.01f * (g - t);
    t += v;
    v *= 0.8f;
    Update();
    EXPECT_FLOAT_EQ(target_.x, t) << i;
  }
}

// The throw waits for the holder's release and reads its operands then,
// once: changed while it waits, the new target is the one thrown at.
TEST_F(CutScriptDiscTest, ThrowReadsItsOperandsAtTheRelease) {
  Cast(false, false);
  std::vector<u8> code = {1, 0, 9, 0};
  Short(&code, 469);  // a throw, released at frame 24
  code.push_back(2);
  Short(&code, 4500);  // (90, 0, 4): first base
  Short(&code, 0);
  Short(&code, 200);
  code.push_back(80);
  code.push_back(13);
  CutScript_StartCode(code.data(), static_cast<u32>(code.size()));
  EXPECT_EQ(Update(), CUTSCRIPT_CONTINUE);
  EXPECT_EQ(CutScript_GetCounter(), 6u);
  EXPECT_EQ(gBall.holder, FieldSlot_GetPlayer(FIELDSLOT_PITCHER));
  // Now at third base instead.
  code[7] = 0;
  code[8] = 0;
  code[9] = 0x94;
  code[10] = 0x11;  // 4500
  int updates = 1;
  i32 r = CUTSCRIPT_CONTINUE;
  while (r == CUTSCRIPT_CONTINUE && updates < 120) {
    r = Update();
    ++updates;
    if (r == CUTSCRIPT_CONTINUE) {
      EXPECT_EQ(gBall.state, BALL_STATE_HELD) << updates;
    }
  }
  EXPECT_EQ(r, CUTSCRIPT_END);
  EXPECT_GE(updates, 22);
  EXPECT_LE(updates, 25);
  EXPECT_EQ(gBall.state, BALL_STATE_IN_FLIGHT);
  const f32 heading = std::atan2(gBall.velocity.y, gBall.velocity.x);
  const f32 toThird = std::atan2(90.0f - gBall.position.y, 0.0f - gBall.position.x);
  EXPECT_NEAR(heading, toThird, 0.05f);
}

// Every script of the program runs to its end within 1,800 updates over
// the sample disc's ballpark and motions: with all 22 actors (in 3 to 8 s,
// but for the two short holds), and with the runners and the on-deck batter
// absent.
TEST_F(CutScriptDiscTest, EveryScriptRunsToItsEnd) {
  UsePark("riverside");
  for (int pass = 0; pass < 2; ++pass) {
    const bool all = pass == 0;
    CharTest_ResetAll();
    FieldSlot_ClearAll();
    Char_InitBenches();
    Cast(all, all);
    for (i16 script = 0; script < CUTSCRIPT_COUNT; ++script) {
      gBall = Ball{};
      Ball_Reset(&gBall);
      CutScript_Start(script);
      int updates = 0;
      i32 r = CUTSCRIPT_CONTINUE;
      while (r == CUTSCRIPT_CONTINUE && updates < 1800) {
        r = Update();
        ++updates;
      }
      EXPECT_EQ(r, CUTSCRIPT_END) << "script " << script << " " << CUTSCRIPT_TABLE[script].name
                                  << (all ? " (all actors)" : " (no runners, no on-deck batter)") << " after "
                                  << updates << " updates";
      if (all && script != 13 && script != 30) {
        EXPECT_GE(updates, 180) << "script " << script << " " << CUTSCRIPT_TABLE[script].name;
        EXPECT_LE(updates, 480) << "script " << script << " " << CUTSCRIPT_TABLE[script].name;
      }
    }
  }
}

// The table: every entry flagged, named and ending in opcode 13.
TEST(CutScriptTable, EveryEntryIsNamedAndEnds) {
  for (i32 i = 0; i < CUTSCRIPT_COUNT; ++i) {
    const CutScriptEntry& e = CUTSCRIPT_TABLE[i];
    EXPECT_EQ(e.flag, 1) << i;
    EXPECT_NE(e.name[0], '\0') << i;
    EXPECT_EQ(e.name[CUTSCRIPT_NAME_SIZE - 1], '\0') << i;
    u32 size = 0;
    const u8* code = CutScript_GetCode(i, &size);
    ASSERT_NE(code, nullptr) << i;
    ASSERT_GT(size, 0u) << i;
    EXPECT_EQ(code[size - 1], CUTOP_END) << i;
  }
  EXPECT_STREQ(CUTSCRIPT_TABLE[0].name, "GAME_INTRO_LEFT_01");
  EXPECT_STREQ(CUTSCRIPT_TABLE[13].name, "work_buffer");
  EXPECT_STREQ(CUTSCRIPT_TABLE[316].name, "GEN_LF_POP_FLY_OUT_RD_01");
  u32 size = 0;
  EXPECT_EQ(CutScript_GetCode(-1, &size), nullptr);
  EXPECT_EQ(CutScript_GetCode(CUTSCRIPT_COUNT, &size), nullptr);
}

}  // namespace
