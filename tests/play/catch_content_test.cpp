// The sample disc's animation content through the character runtime: the
// set-up's motion measurement (played on a figure with Char_*) finds every
// catch entry's glove where its authored target lies and its catch on the
// authored frame; the seven turn motions turn by their classes; a second of
// each running cycle carries a figure by the cycle's speed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "anim/anim.h"
#include "anim/animdata.h"
#include "animbuild/animcontent.h"
#include "base/mem.h"
#include "core/appdir.h"
#include "core/ps2main.h"
#include "disc/skyfs.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "platform/sys.h"
#include "play/fielder.h"
#include "play/roles.h"
#include "render/databody.h"
#include "resource/resource.h"
#include "sample_disc_anim.h"

namespace {

constexpr f32 PI = 3.14159265358979f;

class CatchContentTest : public ::testing::Test {
 protected:
  static constexpr u32 HEAP_SIZE = 16u << 20;
  void SetUp() override {
    ASSERT_GE(disc_.Load(HEAP_SIZE), 0) << SampleDiscAnim::Path();
    ASSERT_EQ(Anim_IsSetUp(), 1);
    Anim_InitInGame(ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE);
    savedUpdating_ = gAppDirector.updating;
    gAppDirector.updating = 1;
    Char_ClearList();
    Char_Create(&body_, 1, &player_, nullptr, 1.0f);
    Char_SetState(&body_, 12);
    player_ = Player{};
    player_.character = &body_;
    team_ = Team_Get(0);
    savedTeam_ = *team_;
    team_->playerCount = 1;
    team_->players[0] = &player_;
    for (i32 t = 0; t < CATCH_TABLE_COUNT; ++t) {
      i32 n = 0;
      const CatchMotionEntry* e = Fielder_GetCatchTable(t, &n);
      saved_[t].assign(e, e + n);
    }
    std::string error;
    ASSERT_TRUE(AnimContent_Load(std::string(VARDLE_SOURCE_DIR) + "/data/anim", &content_, &error)) << error;
  }
  void TearDown() override {
    // The tables are left as the program starts with them.
    for (i32 t = 0; t < CATCH_TABLE_COUNT; ++t) {
      i32 n = 0;
      CatchMotionEntry* e = Fielder_GetCatchTable(t, &n);
      for (i32 i = 0; i < n; ++i) e[i] = saved_[t][static_cast<size_t>(i)];
    }
    *team_ = savedTeam_;
    Char_ClearList();
    gAppDirector.updating = savedUpdating_;
    disc_.Unload();
  }
  AnimMotionPlan Plan(i32 motion) const {
    AnimMotionPlan p;
    AnimContent_ParseDescription(content_.motions[static_cast<size_t>(motion)].description, &p, nullptr);
    return p;
  }

  SampleDiscAnim disc_;
  u32 savedUpdating_ = 0;
  CharBody body_{};
  Player player_{};
  GameTeam* team_ = nullptr;
  GameTeam savedTeam_{};
  AnimContent content_;
  std::vector<CatchMotionEntry> saved_[CATCH_TABLE_COUNT];
};

TEST_F(CatchContentTest, TheSetUpsMeasurementMeetsEveryCatchTargetAndFrame) {
  // Set-up step 29 fills the catch tables from the figure of the first
  // player of side 0.
  GameSettings settings{};
  EXPECT_EQ(Game_SetupStep(&settings, nullptr, 29), 30);
  int checked = 0;
  for (i32 t = 0; t < CATCH_TABLE_COUNT; ++t) {
    i32 n = 0;
    const CatchMotionEntry* e = Fielder_GetCatchTable(t, &n);
    for (i32 i = 0; i < n; ++i) {
      const AnimMotionPlan p = Plan(e[i].motion);
      ASSERT_GE(p.hand, 0) << "motion " << e[i].motion << " has a glove target";
      ASSERT_FALSE(p.events.empty()) << e[i].motion;
      ASSERT_EQ(p.events.front().first, 26) << e[i].motion;
      EXPECT_EQ(e[i].releaseFrame, p.events.front().second) << "motion " << e[i].motion;
      EXPECT_GE(e[i].releaseFrame, 10) << "motion " << e[i].motion << " can be matched";
      const f32 dx = e[i].bonePoint[0] - static_cast<f32>(p.target[0]);
      const f32 dy = e[i].bonePoint[1] - static_cast<f32>(p.target[1]);
      const f32 dz = e[i].bonePoint[2] - static_cast<f32>(p.target[2]);
      EXPECT_LT(std::sqrt(dx * dx + dy * dy + dz * dz), 0.25f)
          << "motion " << e[i].motion << " glove at " << e[i].bonePoint[0] << " " << e[i].bonePoint[1] << " "
          << e[i].bonePoint[2] << ", target " << p.target[0] << " " << p.target[1] << " " << p.target[2];
      ++checked;
    }
  }
  EXPECT_EQ(checked, 3 + 13 + 2 + 7 + 5 + 5 + 3 + 2 + 7 + 7 + 16 + 10 + 3 + 2 + 17 + 9 + 1 + 1 + 1);
  // The seven turns, measured from a facing toward first base.
  const f32 start = std::atan2(0.625f, 89.375f);
  for (int k = 0; k < GAME_TURN_MOTIONS; ++k) {
    const f32 want = Angle_WrapPi(45.0f * static_cast<f32>(k + 1) * PI / 180.0f);
    EXPECT_NEAR(Angle_WrapPi(gGameTurnFacings[k] - start - want), 0.0f, 1.0f * PI / 180.0f)
        << "turn " << kGameTurnMotions[k];
  }
}

TEST_F(CatchContentTest, ASecondOfEachRunningCycleCoversItsSpeed) {
  const i32 cycles[] = {1170, 748, 749, 839, 607, 608, 609, 610, 611, 612, 613, 614};
  for (i32 cycle : cycles) {
    const AnimMotionPlan p = Plan(cycle);
    ASSERT_TRUE(p.loop) << cycle;
    ASSERT_GT(p.duration, 0.0) << cycle;
    const f32 speed = static_cast<f32>(std::hypot(p.dx, p.dy) / p.duration);
    const f32 origin[3] = {0, 0, 0};
    CharModel_ResetAnimation(body_.model);
    Char_Teleport(&body_, origin);
    Char_SetFacing(&body_, 0.0f);
    Char_PlayMotion(&body_, cycle | static_cast<i32>(ANIM_MOTION_NO_BLEND), 0, 1.0f);
    Char_AdvanceAnimation(&body_, 1, 0.0f);  // the play's own step shows its first frame
    for (int step = 0; step < 60; ++step) {
      Char_ResetAll();
      Char_AdvanceAnimation(&body_, 1, 1.0f / 60.0f);
    }
    const f32 moved = std::hypot(body_.position[0], body_.position[1]);
    EXPECT_NEAR(moved, speed, 0.02f * speed) << "cycle " << cycle;
  }
}

// A fielder running into a catch motion turns from his start facing to the
// catch facing by the catch event, step by step with the glove offset's
// share, and no further. (Each step's share of the whole turn added up to
// several times the turn: in game 3296 the right fielder spun away from a
// ball at rest by the wall and never picked it up.)
TEST_F(CatchContentTest, TheCatchTurnEndsOnTheCatchFacing) {
  const i32 motion = 649;  // a ground catch, its catch event on frame 24
  ASSERT_EQ(Plan(motion).events.front(), (std::pair<int, int>{26, 24}));
  PlayerFielder fielder{};
  player_.fielder = &fielder;
  const f32 origin[3] = {300, 0, 0};
  for (const f32 turn : {-0.72f, 0.4f, 1.5f}) {
    CharModel_ResetAnimation(body_.model);
    Char_Teleport(&body_, origin);
    Char_SetFacing(&body_, 0.5f);
    fielder = PlayerFielder{};
    fielder.startFacing = 0.5f;
    fielder.catchFacing = Angle_WrapPi(0.5f + turn);
    Char_PlayMotion(&body_, motion | static_cast<i32>(ANIM_MOTION_NO_BLEND), 0, 1.0f);
    Char_AdvanceAnimation(&body_, 1, 0.0f);
    for (int step = 0; step < 40; ++step) {
      Char_ResetAll();
      Char_AdvanceAnimation(&body_, 1, 1.0f / 60.0f);
      body_.velocity[0] = 6.0f;  // still running in
      body_.velocity[1] = body_.velocity[2] = 0.0f;
      Fielder_UpdateCatchMotion(&player_);
    }
    EXPECT_NEAR(Angle_WrapPi(body_.facing - fielder.catchFacing), 0.0f, 0.01f) << "a turn of " << turn;
  }
  player_.fielder = nullptr;
}

}  // namespace
