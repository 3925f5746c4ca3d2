// Bat-ball contact: early and late swings, the contact size and its
// shrinking, the launch table, the exit speed, bunts, the launch vectors,
// the miss record, the hit-batter pitch, the draws and the announcements.
#include <algorithm>

#include "coll_fixture.h"
#include "core/gameevent.h"
#include "game/ball_launch.h"

namespace {

// A ball point at the middle of the zone, 0.4 ft in front of the plate's
// middle along the pitch line.
Vec3 ZoneMiddlePoint() { return {0.4f, 0.4f, 0.5f * (BATTER_ZONE_TOP + BATTER_ZONE_BOTTOM)}; }

}  // namespace

// Drives bat-ball contact with hand-placed bat and ball points and checks the launch, the batter's
// flags and the posted events. Some tests go through CollBat_Update, which needs a pitch step that
// crosses the bat's plane, set with SetBat and then CrossAt. Others call CollBat_ResolveContact
// with a ready offset, or a single helper such as the table lookup or the exit speed. The outcome
// lands in the global gBall and gGame and in the batter's record, so looping tests rebuild the
// characters for each case. A launch is recognised by a positive exit speed, which is why Fly has
// to come before the contact under test.
class CollBatTest : public CollTest {
 protected:
  void SetUp() override {
    CollTest::SetUp();
    EnterState(PLAYSTATE_RELEASED);
    gGame.stepInProgress = 1;  // draws are made inside a step
    Game_SeedRandom(1234);
    FieldingTeam->pitching.beanBall = 0;
    // The computer bats: batting level 1.
    Team_GetControl(BattingTeam)->bytes[TEAMCONTROL_CONTROL] = 1;
  }
  void TearDown() override {
    gGame.stepInProgress = 0;
    CollTest::TearDown();
  }
  // A pitch whose last step crossed the bat's plane at the bat point: from
  // 0.3 ft in front of it (along the pitch line) to 0.1 ft behind it.
  static void CrossAt(const Vec3& bat, f32 up = 0.0f) {
    // The pitch line runs at 45 degrees across x and y, so a distance along it is multiplied by
    // 0.7071 on each axis: 0.3 ft in front becomes about 0.212 ft in both x and y, and 0.1 ft
    // behind about 0.071 ft.
    const f32 k = 0.7071f;
    Fly({bat.x - 0.1f * k, bat.y - 0.1f * k, bat.z + up}, {-100.0f, -100.0f, 0.0f});
    // Set after Fly, so the start of the step stands whatever Fly stores there. Both ends carry
    // the same height, which keeps the step level.
    gBall.previousPosition = {bat.x + 0.3f * k, bat.y + 0.3f * k, bat.z + up};
  }
  static void SetBat(Player* b, const Vec3& p) {
    b->batter->aimPoint[0] = p.x;
    b->batter->aimPoint[1] = p.y;
    b->batter->aimPoint[2] = p.z;
  }
  // The batted launch records its exit speed (0 since Fly).
  static bool Launched() { return gBall.exitSpeed > 0.0f; }
  // A draw is identified by the source name and line number stored with it. The log runs up to
  // drawCount, so a test that checks draws case by case has to zero that count first.
  static bool DrawLogged(i32 line) {
    for (i32 i = 0; i < gGame.drawCount; ++i)
      if (gGame.drawLine[i] == line && std::string(gGame.drawFile[i]) == "CollBat.cpp") return true;
    return false;
  }
};

TEST_F(CollBatTest, SwingTablesByLevelAndKind) {
  // The arguments are level, swing kind and frame, and the result is in radians, hence the degrees
  // scaled by kDeg.
  EXPECT_NEAR(CollBat_GetTableAngle(0, 2, 0), -30.06f * kDeg, 1e-4f);
  EXPECT_NEAR(CollBat_GetTableAngle(0, 2, 4), 0.0f, 1e-6f);
  EXPECT_NEAR(CollBat_GetTableAngle(1, 2, 8), 39.0f * kDeg, 1e-4f);
  EXPECT_NEAR(CollBat_GetTableAngle(2, 2, 8), 39.0f * kDeg, 1e-4f) << "level 2 reads level 1's table";
  EXPECT_NEAR(CollBat_GetTableAngle(7, 3, 8), 22.5f * kDeg, 1e-4f) << "any other level too";
  EXPECT_NEAR(CollBat_GetTableAngle(3, 3, 0), -30.0f * kDeg, 1e-4f);
  EXPECT_NEAR(CollBat_GetTableAngle(3, 3, 99), 120.0f * kDeg, 1e-3f) << "frames held to 15";
  EXPECT_NEAR(CollBat_GetTableAngle(3, 2, -4), -30.06f * kDeg, 1e-4f) << "and to 0";
}

TEST_F(CollBatTest, EarlyAndLateSwingsMakeNoContactAndNoMissRecord) {
  struct Case {
    const char* what;
    i32 frame;
    bool early, late;
  };
  // Frames 15 and 2 lie at the two ends of the swing and frame 9 between them. The bat and the
  // crossing are the same in all three cases, so only the angle can decide whether the ball is
  // launched.
  const Case cases[] = {{"at 120 degrees", 15, true, false},
                        {"at -30.06 degrees", 2, false, true},
                        {"in the middle of the swing", 9, false, false}};
  for (const Case& c : cases) {
    CharTest_ResetAll();
    StandIn_ClearLog();
    Player* b = Batter(7, 82, c.frame);
    const Vec3 bat = ZoneMiddlePoint();
    SetBat(b, bat);
    CrossAt(bat);
    CollBat_Update();
    EXPECT_EQ(b->batter->contactFlags[BATTER_FLAG_EARLY], c.early ? 1u : 0u) << c.what;
    EXPECT_EQ(b->batter->contactFlags[BATTER_FLAG_LATE], c.late ? 1u : 0u) << c.what;
    EXPECT_EQ(b->batter->contactFlags[BATTER_FLAG_MISSED], 0u) << c.what;
    EXPECT_EQ(Launched(), !c.early && !c.late) << c.what;
    // The contact record is written either way.
    EXPECT_EQ(b->batter->contactRecordSize, 1.0f) << c.what;
    EXPECT_NEAR(b->batter->contactBatPoint[2], bat.z, 1e-6f) << c.what;
  }
}

TEST_F(CollBatTest, NoCrossingNoContact) {
  Player* b = Batter(7, 82, 9);
  const Vec3 bat = ZoneMiddlePoint();
  SetBat(b, bat);
  // The step runs from 2.0 ft to 1.0 ft beyond the bat on both axes and so ends before reaching
  // its plane. The record size staying 0 shows that without a crossing not even the contact record
  // is written.
  Fly({bat.x + 1.0f, bat.y + 1.0f, bat.z}, {-100.0f, -100.0f, 0.0f});
  gBall.previousPosition = {bat.x + 2.0f, bat.y + 2.0f, bat.z};
  CollBat_Update();
  EXPECT_FALSE(Launched());
  EXPECT_EQ(b->batter->contactRecordSize, 0.0f);
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;  // only while the pitch is on its way
  // The same crossing launches the ball in the released state, so here the play state alone holds
  // the contact back.
  CrossAt(bat);
  CollBat_Update();
  EXPECT_FALSE(Launched());
}

TEST_F(CollBatTest, ContactSizeDecidesHitOrMiss) {
  struct Case {
    const char* what;
    Vec3 ball;   // where the game ball is (its zone distance)
    f32 across;  // rel.x at the crossing, ft
    bool hit;
  };
  const f32 m = ZoneMiddlePoint().z;
  const f32 half = 0.5f * (BATTER_ZONE_TOP - BATTER_ZONE_BOTTOM);
  // The offset is divided by the contact size and a result of exactly 1 still hits. With the size
  // at 0.6, 0.5 ft gives 0.83 and hits while 0.7 ft gives 1.17 and misses. With the size at its
  // floor of 0.25, 0.24 ft gives 0.96 and 0.26 ft gives 1.04.
  const Case cases[] = {
      {"exactly 1.0 size unit", {0.4f, 0.4f, m}, 1.0f, true},
      {"just above", {0.4f, 0.4f, m}, 1.0001f, false},
      // 1.8 zone units from the middle at level 1: size x 0.6.
      {"1.8 units out, 0.5 ft", {0.4f, 0.4f, m + 1.8f * half}, 0.5f, true},
      {"1.8 units out, 0.7 ft", {0.4f, 0.4f, m + 1.8f * half}, 0.7f, false},
      // Far out: never below a quarter.
      {"4 units out, 0.24 ft", {0.4f, 0.4f, m + 4.0f * half}, 0.24f, true},
      {"4 units out, 0.26 ft", {0.4f, 0.4f, m + 4.0f * half}, 0.26f, false},
  };
  for (const Case& c : cases) {
    CharTest_ResetAll();
    StandIn_ClearLog();
    Player* b = Batter(7, 82, 9);
    // Fly places the game ball, whose distance from the middle of the zone shrinks the contact
    // size, and also brings the exit speed back to 0 for Launched.
    Fly(c.ball, {-100.0f, -100.0f, 0.0f});
    CollBat_ResolveContact(c.ball, {c.across, 0.0f, 0.0f}, 140.0f, 45.0f * kDeg);
    EXPECT_EQ(Launched(), c.hit) << c.what;
    EXPECT_EQ(b->batter->contactFlags[BATTER_FLAG_MISSED], c.hit ? 0u : 1u) << c.what;
    EXPECT_EQ(b->batter->contact, c.hit ? 1u : 0u) << c.what;
  }
}

TEST_F(CollBatTest, LaunchTableLookups) {
  struct Case {
    u8 swingKind;
    f32 z;
    f32 elevationDeg, quality;
  };
  // Values between table rows are interpolated: for kind 2, going from z 0 to 0.05 adds 2.5
  // degrees and takes 0.025 off the quality. Kind 3 elevations can pass 90 degrees, which means a
  // ball going backward.
  const Case cases[] = {
      {2, 0.0f, 15.0f, 0.85f},   {2, 0.05f, 17.5f, 0.825f}, {2, -1.0f, -85.0f, 0.9f},
      {3, 0.95f, 142.5f, 0.0f},  {3, 1.0f, 150.0f, 0.0f},   {3, 0.0f, 35.0f, 0.95f},
      {0, 0.95f, 80.0f, 0.6f},   // a sacrifice bunt is held to 0.85 first
  };
  for (const Case& c : cases) {
    CharTest_ResetAll();
    Player* b = Batter(7, 82, 9);
    b->batter->swingKind = c.swingKind;
    f32 e = 0, q = 0;
    CollBat_LookupLaunch(&e, &q, c.z);
    EXPECT_NEAR(e, c.elevationDeg * kDeg, 1e-4f) << int{c.swingKind} << " z " << c.z;
    EXPECT_NEAR(q, c.quality, 1e-5f) << int{c.swingKind} << " z " << c.z;
  }
}

TEST_F(CollBatTest, OffTheTopOfTheBatGoesBackOverTheBatter) {
  Player* b = Batter(7, 82, 9);
  b->batter->swingKind = 3;
  // With quality 0 the exit speed comes from the pitch alone: 0.9 x 90 = 81, and the 140 passed
  // below has no part in it. The elevation found for z' 0.95 is 142.5 degrees, past the vertical,
  // so the launch uses 180 - 142.5 = 37.5.
  gGame.pitchSpeed = 90.0f;
  const Vec3 p = ZoneMiddlePoint();
  Fly(p, {-100.0f, -100.0f, 0.0f});
  // z' = 0.95: rel.z = 0.95 x 1.6 for a swing.
  CollBat_ResolveContact(p, {0.0f, 0.0f, 0.95f * 1.6f}, 140.0f, 30.0f * kDeg);
  ASSERT_TRUE(Launched());
  EXPECT_NEAR(gBall.launchElevation, 37.5f * kDeg, 1e-4f);
  EXPECT_NEAR(gBall.launchHeading, -120.0f * kDeg, 1e-4f) << "-(90 + 30) degrees";
  EXPECT_NEAR(gBall.exitSpeed, 0.9f * 90.0f, 1e-3f) << "quality 0: the pitch's mph as ft/s";
}

TEST_F(CollBatTest, BuntsGoTowardTheNearerLine) {
  struct Case {
    f32 x, u;
    f32 headingDeg;
  };
  const f32 w = 0.7083333f / 0.7071f;  // ft along x - y per zone unit of u
  // Heading 0 is the first-base line and 90 the third-base line. An x' of 0.2 sends the bunt to 65
  // degrees and -0.2 to 25, while a u of 0.5 takes 5 degrees off. An x' of 0 gives 53.75, not the
  // middle of the field.
  const Case cases[] = {{0.2f, 0.0f, 65.0f}, {0.2f, 0.5f, 60.0f}, {-0.2f, 0.0f, 25.0f}, {0.0f, 0.0f, 53.75f}};
  for (const Case& c : cases) {
    CharTest_ResetAll();
    StandIn_ClearLog();
    Player* b = Batter(8, 40, 0);
    b->batter->swingKind = 1;
    // Half the shift is added to x and half taken from y, so x + y stays 0.8 and the ball moves
    // only across the pitch line. For u 0.5 the difference x - y is about 0.5 ft.
    const Vec3 p{0.4f + 0.5f * c.u * w, 0.4f - 0.5f * c.u * w, ZoneMiddlePoint().z};
    Fly(p, {-100.0f, -100.0f, 0.0f});
    CollBat_ResolveContact(p, {c.x * 1.0f, 0.0f, 0.0f}, 45.0f, 0.0f);
    ASSERT_TRUE(Launched());
    EXPECT_NEAR(gBall.launchHeading, c.headingDeg * kDeg, 1e-3f) << "x' " << c.x << " u " << c.u;
  }
  EXPECT_FALSE(DrawLogged(1531)) << "no broken-bat draw on a bunt";
}

TEST_F(CollBatTest, ExitSpeed) {
  Player* b = Batter(7, 82, 9);
  Fly(ZoneMiddlePoint(), {-100.0f, -100.0f, 0.0f});
  // The second argument is the contact offset in size units. Dead centre costs nothing and gives
  // 0.95 x 0.85 x 140 = 113.05, while a full unit across, as in the edge case below, keeps three
  // quarters of that, about 84.8.
  const f32 none[2] = {0.0f, 0.0f};
  // Heading 45 degrees and u = 1: every factor 1.
  EXPECT_NEAR(CollBat_ExitSpeed(b, none, 140.0f, 45.0f * kDeg, 1.0f, 0.85f), 0.95f * 0.85f * 140.0f, 1e-3f);
  // Pulled hard, aimed well: held to 1.1 x quality.
  EXPECT_NEAR(CollBat_ExitSpeed(b, none, 140.0f, 80.0f * kDeg, -1.0f, 0.85f), 1.1f * 0.85f * 140.0f, 1e-3f);
  const f32 edge[2] = {1.0f, 0.0f};
  EXPECT_NEAR(CollBat_ExitSpeed(b, edge, 140.0f, 45.0f * kDeg, 1.0f, 0.85f), 0.75f * 0.95f * 0.85f * 140.0f, 1e-3f);
  b->batter->batsLeftNow = 1;  // a left-handed hitter pulls toward first base
  // Ten degrees is the right-hander's 80 mirrored about 45, and u changes sign with it, so the
  // same 1.1 cap is reached: 1.1 x 0.85 x 140 = 130.9.
  EXPECT_NEAR(CollBat_ExitSpeed(b, none, 140.0f, 10.0f * kDeg, 1.0f, 0.85f), 1.1f * 0.85f * 140.0f, 1e-3f);
  // The factor is 1.05 when u matches what the heading asks for and drops to 1 when they are a
  // whole unit apart. At 45 degrees the match is u = 0. At 120 degrees heading and u are both held
  // to -1, so they match again.
  EXPECT_NEAR(CollBat_AimFactor(1.0f, 45.0f * kDeg), 1.0f, 1e-6f);
  EXPECT_NEAR(CollBat_AimFactor(0.0f, 45.0f * kDeg), 1.05f, 1e-6f);
  EXPECT_NEAR(CollBat_AimFactor(-3.0f, 120.0f * kDeg), 1.05f, 1e-6f) << "both held to -1";
}

TEST_F(CollBatTest, LaunchVectorsSpinByHeading) {
  struct Case {
    f32 headingDeg;
    f32 axisZ;
    f32 spin;  // x speed
  };
  // Spin is a share of the speed that falls evenly from 0.2 at 0 degrees to none at 45, and again
  // from 0.2 at 90 to none at 135. At 22.5 degrees it is 0.1 x 100 = 10. Headings outside these
  // spans, such as -50 and 140, get none, and the axis points down on the first-base side and up
  // on the other.
  const Case cases[] = {{0.0f, -1.0f, 0.2f},  {45.0f, -1.0f, 0.0f},  {22.5f, -1.0f, 0.1f}, {90.0f, 1.0f, 0.2f},
                        {112.5f, 1.0f, 0.1f}, {135.0f, 1.0f, 0.0f}, {140.0f, 1.0f, 0.0f}, {-50.0f, -1.0f, 0.0f}};
  for (const Case& c : cases) {
    Vec3 d, axis;
    // Starts at an impossible value, so the cases that expect 0 fail if the call leaves the spin
    // unwritten.
    f32 spin = -1.0f;
    CollBat_MakeLaunchVectors(c.headingDeg * kDeg, 20.0f * kDeg, 100.0f, &d, &axis, &spin);
    EXPECT_EQ(axis.z, c.axisZ) << c.headingDeg;
    EXPECT_NEAR(spin, c.spin * 100.0f, 1e-3f) << c.headingDeg;
    EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 1.0f, 1e-5f);
    EXPECT_NEAR(d.z, std::sin(20.0f * kDeg), 1e-6f);
  }
}

TEST_F(CollBatTest, MissRecordByHand) {
  struct Case {
    int left;
    f32 x, z;
    std::vector<int> flags;
  };
  // A positive x is outside for a right-handed hitter and inside for a left-handed one, and an x
  // of 0 sets neither flag. A z of -1.6 sets the far-under flag along with the plain one.
  const Case cases[] = {
      {0, 1.2f, 0.0f, {BATTER_FLAG_MISSED, BATTER_FLAG_OUTSIDE}},
      {1, 1.2f, 0.0f, {BATTER_FLAG_MISSED, BATTER_FLAG_INSIDE}},
      {0, -1.0f, 0.0f, {BATTER_FLAG_MISSED, BATTER_FLAG_INSIDE}},
      {0, 0.0f, -1.6f, {BATTER_FLAG_MISSED, BATTER_FLAG_FAR_UNDER, BATTER_FLAG_UNDER}},
      {1, 0.0f, 1.2f, {BATTER_FLAG_MISSED, BATTER_FLAG_OVER}},
  };
  for (const Case& c : cases) {
    CharTest_ResetAll();
    Player* b = Batter(7, 82, 9);
    b->batter->batsLeftNow = static_cast<u32>(c.left);
    b->batter->contactFlags[BATTER_FLAG_OVER] = 1;  // cleared by the record
    const f32 offsets[2] = {c.x, c.z};
    CollBat_RecordMiss(offsets);
    std::vector<int> set;
    for (int i = 0; i < 9; ++i)
      if (b->batter->contactFlags[i]) set.push_back(i);
    std::sort(set.begin(), set.end());
    std::vector<int> want = c.flags;
    // The expected flags are listed in reading order, so they are sorted to compare as a set. An
    // extra flag among the nine then fails the case just as a missing one does.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(set, want) << "left " << c.left << " x " << c.x << " z " << c.z;
  }
}

TEST_F(CollBatTest, APitchSetToHitTheBatterCannotBeHit) {
  Player* b = Batter(7, 82, 9);
  FieldingTeam->pitching.beanBall = 1;
  const Vec3 p = ZoneMiddlePoint();
  Fly(p, {-100.0f, -100.0f, 0.0f});
  // A zero offset is the best contact there is and would otherwise launch the ball. The pitch also
  // leaves no miss behind, so neither outcome is recorded.
  CollBat_ResolveContact(p, {0.0f, 0.0f, 0.0f}, 140.0f, 45.0f * kDeg);
  EXPECT_FALSE(Launched());
  EXPECT_EQ(b->batter->contact, 0u);
  EXPECT_EQ(b->batter->contactFlags[BATTER_FLAG_MISSED], 0u);
}

TEST_F(CollBatTest, AHitIsAnnouncedAndHandsTheBallToTheBatter) {
  Player* b = Batter(7, 82, 9);
  // A runner on first has to make room once the batter must run there, so the hit should force him
  // to second.
  Player* runner = PlaceInSlot(FIELDSLOT_RUNNER_FIRST, CharTest_Create(19, 22, 0));
  runner->runner->stealFlags[0] = runner->runner->stealFlags[1] = 1;
  gGame.stepCounter = 77;
  BattingTeam->battingOrderIndex = 3;
  const i32 order = 3;
  const Vec3 p = ZoneMiddlePoint();
  Fly(p, {-100.0f, -100.0f, 0.0f});
  // Dividing by the 1.6 ft swing unit gives z' = 0.3, which is where the 30 degree launch
  // elevation checked at the end comes from.
  CollBat_ResolveContact(p, {0.0f, 0.0f, 0.3f * 1.6f}, 140.0f, 45.0f * kDeg);
  ASSERT_TRUE(Launched());
  EXPECT_EQ(Posted(EVT_BAT_HIT), 1);
  EXPECT_EQ(*Find(EVT_BAT_HIT), (Event{EVT_BAT_HIT, FIELDSLOT_BATTER, 0}));
  EXPECT_EQ(Posted(EVT_BAT_CONTACT), 0) << "through the delayed events";
  // The contact event needs two services: the first must leave it waiting and the second posts it.
  GameEvent_ServiceDelayed();
  EXPECT_EQ(Posted(EVT_BAT_CONTACT), 0);
  GameEvent_ServiceDelayed();
  EXPECT_EQ(Posted(EVT_BAT_CONTACT), 1) << "in the service of the next step";
  EXPECT_EQ(gBall.holder, b);
  EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_BALL_IN_FLIGHT);
  EXPECT_EQ(b->batter->contact, 1u);
  EXPECT_EQ(b->batter->contactStep, 77);
  // The forces are set and the steal is over.
  EXPECT_EQ(b->runner->forcedBase, 1);
  EXPECT_EQ(runner->runner->forcedBase, 2);
  EXPECT_EQ(runner->runner->stealFlags[0], 0);
  EXPECT_EQ(runner->runner->stealFlags[1], 0);
  EXPECT_EQ(BattingTeam->battingOrderIndex, order + 1) << "the batting order advances";
  // The announcement carries the game block's hit type and landing zone.
  EXPECT_EQ(*Find(EVT_BAT_CONTACT), (Event{EVT_BAT_CONTACT, gGame.contact[GAME_CONTACT_HIT_TYPE],
                                           gGame.contact[GAME_CONTACT_ZONE]}));
  EXPECT_NEAR(gBall.launchElevation, 30.0f * kDeg, 1e-4f);
  EXPECT_TRUE(DrawLogged(1531)) << "the broken-bat draw on every swing contact";
}

TEST_F(CollBatTest, BuntPowerByAction) {
  struct Case {
    u16 action;
    int computerFields;
    bool draw577;
    bool tested;
  };
  // Action 57 never reaches the contact test, so its ball is not launched although the crossing is
  // the same. Action 43 has the computer in the field, which lowers the bunt's power from 45 to
  // 35.
  const Case cases[] = {{56, 0, true, true}, {40, 0, false, true}, {43, 1, false, true}, {57, 0, false, false}};
  for (const Case& c : cases) {
    CharTest_ResetAll();
    StandIn_ClearLog();
    gGame.drawCount = 0;
    Player* b = Batter(8, c.action, 0);
    b->batter->swingKind = 1;
    Team_GetControl(FieldingTeam)->bytes[TEAMCONTROL_CONTROL] = static_cast<u8>(c.computerFields);
    const Vec3 bat = ZoneMiddlePoint();
    SetBat(b, bat);
    CrossAt(bat);
    CollBat_Update();
    EXPECT_EQ(DrawLogged(577), c.draw577) << c.action;
    EXPECT_EQ(Launched(), c.tested) << c.action;
    if (c.tested && c.action != 56) {
      // Expected are 45 x 0.95 x 0.85 = 36.3 and, against the computer, 28.3. The tolerance leaves
      // room for the aim and heading factors, whose cap of 1.1 would bring 36.3 up to 42.1. Action
      // 56, the case with draw 577, is checked for its launch only.
      EXPECT_NEAR(gBall.exitSpeed, (c.computerFields ? 35.0f : 45.0f) * 0.95f * 0.85f, 6.0f) << c.action;
    }
  }
}
