// The ball against a player's body: the part table, the point-to-segment
// distance, the distance test, the ray tests and the sweep, on a figure
// whose bone cache the test fills by hand (or posed standing).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "char_support.h"
#include "game/ball.h"
#include "game/body_hit.h"

namespace {

// A figure at the origin with every bone slot at a far point but those the
// test places; no pose: the cache alone answers.
struct HandBody {
  CharBody body{};
  explicit HandBody(const Vec3& far) {
    for (i32 slot = 0; slot < CHAR_BONE_SLOTS; ++slot) Set(slot, far);
  }
  void Set(i32 slot, const Vec3& p) { CharTest_SetBone(&body, slot, p.x, p.y, p.z); }
};

void ExpectVec(const Vec3& got, const Vec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

Ball Moving(const Vec3& position, const Vec3& velocity) {
  Ball ball{};
  ball.position = position;
  ball.velocity = velocity;
  return ball;
}

TEST(BodyHit, PartTableInvariants) {
  int spheres = 0, capsules = 0;
  for (int i = 0; i < BODY_PART_COUNT; ++i) {
    const BodyPart& p = gBodyParts[i];
    EXPECT_TRUE(p.kind == BODY_PART_SPHERE || p.kind == BODY_PART_CAPSULE) << "row " << i;
    EXPECT_GT(p.radius, 0.0f) << "row " << i;
    EXPECT_LT(p.boneA, CHAR_BONE_SLOTS) << "row " << i;
    if (p.kind == BODY_PART_CAPSULE) {
      EXPECT_LT(p.boneB, CHAR_BONE_SLOTS) << "row " << i;
      EXPECT_NE(p.boneA, p.boneB) << "row " << i << ": a capsule joins two slots";
    }
    spheres += p.kind == BODY_PART_SPHERE;
    capsules += p.kind == BODY_PART_CAPSULE;
  }
  EXPECT_EQ(spheres, 8);
  EXPECT_EQ(capsules, 18);
  EXPECT_EQ(gBodyParts[BODY_PART_COUNT].kind, BODY_PART_END);
}

TEST(BodyHit, PointSegmentDistance) {
  struct Case {
    const char* what;
    Vec3 p, a, b;
    f32 distance;
  };
  const Case cases[] = {
      {"before a", {-3.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 5.0f},
      {"at a's end plane", {0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 2.0f},
      {"past b", {13.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 5.0f},
      {"beside the middle", {4.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 3.0f},
      {"beside a slanted middle", {0.0f, 2.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f}, std::sqrt(0.5f)},
      {"no length: to a", {3.0f, 4.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, 5.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Body_PointSegmentDistance(c.p, c.a, c.b), c.distance, 1e-6f) << c.what;
}

TEST(BodyHit, DistanceToTheNearestPartSurface) {
  HandBody h(Vec3{500.0f, 0.0f, 0.0f});
  h.Set(CHAR_BONE_HEAD, Vec3{0.0f, 0.0f, 0.0f});  // only the head's sphere (0.55) uses it
  h.Set(CHAR_BONE_LEFT_FOOT, Vec3{3.0f, 0.0f, 0.0f});  // the left foot's capsule (0.25), away from +x
  struct Case {
    const char* what;
    Vec3 point;
    f32 distance;
  };
  const Case cases[] = {
      {"on the head's surface", {0.55f, 0.0f, 0.0f}, 0.0f},
      {"inside the head", {0.2f, 0.0f, 0.0f}, -0.35f},
      {"nearer the head", {1.5f, 0.0f, 0.0f}, 0.95f},
      {"nearer the foot", {2.2f, 0.0f, 0.0f}, 0.55f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Body_DistanceToBall(c.point, &h.body), c.distance, 1e-6f) << c.what;
  EXPECT_EQ(Body_DistanceToBall(Vec3{0.55f, 0.0f, 0.0f}, &h.body), 0.0f) << "exactly on the surface";

  CharBody unposed{};  // no pose and nothing cached
  EXPECT_EQ(Body_DistanceToBall(Vec3{0.0f, 0.0f, 3.0f}, &unposed), BODY_NO_PARTS);
}

TEST(BodyHit, RaySphere) {
  struct Case {
    const char* what;
    Vec3 start, end, centre;
    f32 radius;
    int hit;
    f32 distance;
    Vec3 point, normal;
  };
  const Vec3 o{0.0f, 0.0f, 0.0f};
  const Case cases[] = {
      {"through the centre", {-5, 0, 0}, {5, 0, 0}, o, 1.0f, 1, 4.0f, {-1, 0, 0}, {-1, 0, 0}},
      {"off the centre", {-5, 0, 0}, {5, 0, 0}, {0, 0.6f, 0}, 1.0f, 1, 4.2f, {-0.8f, 0, 0}, {-0.8f, -0.6f, 0}},
      {"tangent", {-5, 0, 0}, {5, 0, 0}, {0, 0.5f, 0}, 0.5f, 1, 5.0f, {0, 0, 0}, {0, -1, 0}},
      {"passing by", {-5, 0, 0}, {5, 0, 0}, {0, 1.5f, 0}, 1.0f, 0, 0, {}, {}},
      {"starting inside, moving out", {0, 0, 0}, {5, 0, 0}, o, 1.0f, 0, 0, {}, {}},
      {"beyond the end of the sweep", {-5, 0, 0}, {-2, 0, 0}, o, 1.0f, 0, 0, {}, {}},
      {"a sweep of no length", {-1, 0, 0}, {-1, 0, 0}, o, 1.0f, 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    f32 t = -1.0f;
    Vec3 p{}, n{};
    ASSERT_EQ(Body_RaySphere(c.start, c.end, c.centre, &t, &p, &n, c.radius), c.hit) << c.what;
    if (!c.hit) continue;
    EXPECT_NEAR(t, c.distance, 1e-5f) << c.what;
    ExpectVec(p, c.point, c.what);
    ExpectVec(n, c.normal, c.what);
  }
}

TEST(BodyHit, RayCapsule) {
  // Axis up the z axis from 0 to 4 ft, radius 0.5, unless the case moves it.
  struct Case {
    const char* what;
    Vec3 start, end, a, b;
    int hit;
    f32 distance;
    Vec3 point, normal;
  };
  const Vec3 a{0, 0, 0}, b{0, 0, 4};
  const Case cases[] = {
      {"the side, square on", {-5, 0, 2}, {5, 0, 2}, a, b, 1, 4.5f, {-0.5f, 0, 2}, {-1, 0, 0}},
      {"the side, off the axis", {-5, 0.3f, 2}, {5, 0.3f, 2}, a, b, 1, 4.6f, {-0.4f, 0.3f, 2}, {-0.8f, 0.6f, 0}},
      {"past a: a's sphere", {-5, 0, -0.3f}, {5, 0, -0.3f}, a, b, 1, 4.6f, {-0.4f, 0, -0.3f}, {-0.8f, 0, -0.6f}},
      {"past b: b's sphere", {-5, 0, 4.3f}, {5, 0, 4.3f}, a, b, 1, 4.6f, {-0.4f, 0, 4.3f}, {-0.8f, 0, 0.6f}},
      {"along the axis: a's sphere", {0, 0, -5}, {0, 0, 2}, a, b, 1, 4.5f, {0, 0, -0.5f}, {0, 0, -1}},
      {"the side before b's sphere", {-5, 0, 3.9f}, {5, 0, 3.9f}, a, b, 1, 4.5f, {-0.5f, 0, 3.9f}, {-1, 0, 0}},
      {"both ends on one point", {-5, 0, 0}, {5, 0, 0}, a, a, 1, 4.5f, {-0.5f, 0, 0}, {-1, 0, 0}},
      {"missing the side", {-5, 0.6f, 2}, {5, 0.6f, 2}, a, b, 0, 0, {}, {}},
      {"short of the side", {-5, 0, 2}, {-1, 0, 2}, a, b, 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    f32 t = -1.0f;
    Vec3 p{}, n{};
    ASSERT_EQ(Body_RayCapsule(c.start, c.end, c.a, c.b, &t, &p, &n, 0.5f), c.hit) << c.what;
    if (!c.hit) continue;
    EXPECT_NEAR(t, c.distance, 1e-5f) << c.what;
    ExpectVec(p, c.point, c.what);
    ExpectVec(n, c.normal, c.what);
  }
  // The side alone: no answer along the axis or for an axis of no length,
  // where its formulas would divide by zero.
  f32 t;
  Vec3 p, n;
  EXPECT_EQ(Body_RayCylinder(Vec3{0, 0, -5}, Vec3{0, 0, 2}, a, b, &t, &p, &n, 0.5f), 0);
  EXPECT_EQ(Body_RayCylinder(Vec3{-5, 0, 0}, Vec3{5, 0, 0}, a, a, &t, &p, &n, 0.5f), 0);
  EXPECT_EQ(Body_RayCylinder(Vec3{-5, 0, 2}, Vec3{-5, 0, 2}, a, b, &t, &p, &n, 0.5f), 0);
}

class BodySweepTest : public ::testing::Test {
 protected:
  void SetUp() override { CharTest_ResetAll(); }
  void TearDown() override { CharTest_ResetAll(); }
  // A figure standing posed at the origin; its bone cache is empty.
  static CharBody* Standing() {
    CharBody* body = CharTest_Create(1, 0, 0);
    CharTest_Stand(body);
    return body;
  }
  static int CachedSlots(const CharBody* body) {
    int n = 0;
    for (u8 valid : body->boneCacheValid) n += valid;
    return n;
  }
};

TEST_F(BodySweepTest, ABallBeyondTwelveFeetReadsNoBone) {
  struct Case {
    f32 away;  // ft from the feet at the end of the sweep
    int read;  // bones read
  };
  for (const Case& c : {Case{12.1f, 0}, Case{11.9f, CHAR_BONE_SLOTS}}) {
    CharBody* body = Standing();
    const Ball ball = Moving(Vec3{c.away, 0.0f, 0.0f}, Vec3{30.0f, 0.0f, 0.0f});
    Vec3 p, n;
    EXPECT_EQ(Body_SweepBall(&ball, body, &p, &n), 0) << c.away;
    EXPECT_EQ(CachedSlots(body), c.read) << c.away;
  }
}

TEST_F(BodySweepTest, ABallThatDoesNotMoveHitsNothing) {
  CharBody* body = Standing();
  f32 hip[3];
  Char_GetBonePosition(body, 6, hip);
  const Ball ball = Moving(Vec3{hip[0], hip[1], hip[2]}, Vec3{0.0f, 0.0f, 0.0f});
  Vec3 p{}, n{};
  EXPECT_EQ(Body_SweepBall(&ball, body, &p, &n), 0) << "inside the hip, but without a direction";
  CharBody unposed{};
  const Ball moving = Moving(Vec3{0.0f, 0.0f, 3.0f}, Vec3{0.0f, -100.0f, 0.0f});
  EXPECT_EQ(Body_SweepBall(&moving, &unposed, &p, &n), 0) << "no pose, no parts";
}

TEST_F(BodySweepTest, APitchAtTheHipMeetsTheHipsPart) {
  CharBody* body = Standing();
  f32 hip[3];
  Char_GetBonePosition(body, 6, hip);  // the left hip: (0, 0.35, 3.1)
  // 130 ft/s along -y at the hip's height, ending 0.2 ft short of the bone.
  const Ball ball = Moving(Vec3{hip[0], hip[1] + 0.2f, hip[2]}, Vec3{0.0f, -130.0f, 0.0f});
  Vec3 p{}, n{};
  ASSERT_EQ(Body_SweepBall(&ball, body, &p, &n), 1);
  const f32 reach = gBodyParts[2].radius + BODY_BALL_RADIUS;  // row 2: the left hip's sphere
  ExpectVec(p, Vec3{hip[0], hip[1] + reach, hip[2]}, "met on the hip's sphere");
  ExpectVec(n, Vec3{0.0f, 1.0f, 0.0f}, "back along the ball's path");
}

TEST_F(BodySweepTest, OfTwoPartsCrossedTheFirstAlongTheSweepWins) {
  HandBody h(Vec3{0.0f, 200.0f, 0.0f});
  h.Set(CHAR_BONE_HEAD, Vec3{0.0f, 0.0f, 0.0f});  // sphere 0.55
  h.Set(CHAR_BONE_ROOT, Vec3{3.0f, 0.0f, 0.0f});  // sphere 0.6
  struct Case {
    const char* what;
    f32 from, to;  // x at the start and end of the sweep
    f32 x;         // x of the hit
    f32 nx;        // the normal's x
  };
  const Case cases[] = {
      {"from +x: the pelvis first", 10.0f, -2.0f, 3.0f + 0.6f + BODY_BALL_RADIUS, 1.0f},
      {"from -x: the head first", -7.0f, 5.0f, -0.55f - BODY_BALL_RADIUS, -1.0f},
  };
  for (const Case& c : cases) {
    const Ball ball = Moving(Vec3{c.to, 0.0f, 0.0f}, Vec3{(c.to - c.from) * 30.0f, 0.0f, 0.0f});
    Vec3 p{}, n{};
    ASSERT_EQ(Body_SweepBall(&ball, &h.body, &p, &n), 1) << c.what;
    EXPECT_NEAR(p.x, c.x, 1e-5f) << c.what;
    ExpectVec(n, Vec3{c.nx, 0.0f, 0.0f}, c.what);
  }
}

}  // namespace
