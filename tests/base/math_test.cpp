#include "base/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr f32 EPS = 1e-5f;

Mat4 MakeMat(std::initializer_list<f32> v) {
  Mat4 m{};
  int i = 0;
  for (f32 f : v) m.m[i++] = f;
  return m;
}

void ExpectMatNear(const Mat4& got, const Mat4& want, f32 eps = EPS) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i], want.m[i], eps) << "word " << i;
}

Mat4 Identity() {
  Mat4 m;
  Mat4_Identity(&m);
  return m;
}

// A general matrix with a translation row, used by several tests.
const Mat4 kGeneral = MakeMat({2, 1, 0, 0, -1, 3, 0.5f, 0, 0, 0.25f, 4, 0, 10, -20, 30, 1});

TEST(Mat4, MultiplyByIdentityOnEitherSide) {
  Mat4 out;
  Mat4_Multiply(&out, kGeneral, Identity());
  ExpectMatNear(out, kGeneral, 0);
  Mat4_Multiply(&out, Identity(), kGeneral);
  ExpectMatNear(out, kGeneral, 0);
}

TEST(Mat4, MultiplyAppliesBFirstThenA) {
  // a scales by 2, b moves by (1, 2, 3): (p, 1) x out = 2 (p + t).
  Mat4 a, b, out;
  Mat4_Scale(&a, 2, 2, 2);
  Mat4_Translation(&b, Vec3{1, 2, 3});
  Mat4_Multiply(&out, a, b);
  Vec3 p;
  Mat4_TransformPoint(&p, out, Vec3{1, 1, 1});
  EXPECT_FLOAT_EQ(p.x, 4);
  EXPECT_FLOAT_EQ(p.y, 6);
  EXPECT_FLOAT_EQ(p.z, 8);
  // Two translations add.
  Mat4 t2;
  Mat4_Translation(&t2, Vec3{10, 20, 30});
  Mat4_Multiply(&out, t2, b);
  EXPECT_FLOAT_EQ(out.m[12], 11);
  EXPECT_FLOAT_EQ(out.m[13], 22);
  EXPECT_FLOAT_EQ(out.m[14], 33);
  // Rotation then translation: the point turns about the origin first.
  Mat4 r;
  Mat4_RotationZ(&r, MATH_PI / 2);
  Mat4_Multiply(&out, t2, r);
  Mat4_TransformPoint(&p, out, Vec3{1, 0, 0});
  EXPECT_NEAR(p.x, 10, EPS);
  EXPECT_NEAR(p.y, 21, EPS);
}

TEST(Mat4, RowWordFormulaOfMultiply) {
  // Row i of out = sum over k of b[i][k] times row k of a.
  Mat4 b = MakeMat({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  Mat4 out;
  Mat4_Multiply(&out, kGeneral, b);
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 4; ++c) {
      f32 want = 0;
      for (int k = 0; k < 4; ++k) want += b.m[4 * i + k] * kGeneral.m[4 * k + c];
      EXPECT_FLOAT_EQ(out.m[4 * i + c], want);
    }
}

TEST(Mat4, TransformsOfRowVectors) {
  Vec4 out;
  Mat4_TransformVec4(&out, kGeneral, Vec4{1, 2, 3, 1});
  // x: 1*2 + 2*-1 + 3*0 + 10; y: 1 + 6 + 0.75 - 20; z: 0 + 1 + 12 + 30.
  EXPECT_FLOAT_EQ(out.x, 10);
  EXPECT_FLOAT_EQ(out.y, -12.25f);
  EXPECT_FLOAT_EQ(out.z, 43);
  EXPECT_FLOAT_EQ(out.w, 1);
  Mat4_TransformVec4ByRows(&out, kGeneral, Vec4{1, 2, 3, 1});
  EXPECT_FLOAT_EQ(out.x, 4);         // row 0 . v
  EXPECT_FLOAT_EQ(out.y, 6.5f);      // -1 + 6 + 1.5
  EXPECT_FLOAT_EQ(out.z, 12.5f);     // 0.5 + 12
  EXPECT_FLOAT_EQ(out.w, 61);        // 10 - 40 + 90 + 1
  Vec3 p{1, 2, 3};
  Mat4_TransformPoint(&p, kGeneral, p);  // in place
  EXPECT_FLOAT_EQ(p.x, 10);
  EXPECT_FLOAT_EQ(p.z, 43);
}

// The Euler matrix skips the library's cosine and sine at a zero angle: it
// must give the bits of the formula with both calls, signed zeros too.
TEST(Mat4, EulerMatrixMatchesTheFormulaBitForBit) {
  const f32 negZero = -0.0f, tiny = 1e-40f;  // a subnormal angle is not zero
  const struct {
    f32 ax, ay, az;
  } cases[] = {
      {0.0f, 0.0f, 0.0f},       {negZero, negZero, negZero}, {0.0f, 0.0f, 1.25f},   {negZero, 0.0f, -2.5f},
      {0.3f, negZero, 0.0f},    {0.3f, -1.1f, 2.0f},         {tiny, -tiny, 3.14159265f}, {0.0f, 1.5707964f, negZero},
  };
  const Vec3 at{5.0f, -6.0f, 7.0f};
  for (const auto& c : cases) {
    const f32 cx = std::cos(c.ax), sx = std::sin(c.ax);
    const f32 cy = std::cos(c.ay), sy = std::sin(c.ay);
    const f32 cz = std::cos(c.az), sz = std::sin(c.az);
    const Mat4 want = MakeMat({cz * cy, sz * cy, -sy, 0.0f,                                         //
                               -sz * cx + sx * cz * sy, cz * cx + sx * sz * sy, cy * sx, 0.0f,       //
                               sz * sx + cx * cz * sy, -cz * sx + cx * sz * sy, cy * cx, 0.0f,       //
                               at.x, at.y, at.z, 1.0f});
    Mat4 got;
    Mat4_FromEulerTranslation(&got, at, c.ax, c.ay, c.az);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(std::signbit(got.m[i]), std::signbit(want.m[i])) << c.ax << " " << c.ay << " " << c.az << " word " << i;
    EXPECT_EQ(std::memcmp(got.m, want.m, sizeof got.m), 0) << c.ax << " " << c.ay << " " << c.az;
  }
}

TEST(Mat4, InverseTimesMatrixIsIdentity) {
  Mat4 rot;
  Mat4_FromEulerTranslation(&rot, Vec3{5, -6, 7}, 0.3f, -1.1f, 2.0f);
  Mat4 needsPivot = MakeMat({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1});
  for (const Mat4& m : {kGeneral, rot, needsPivot}) {
    Mat4 inv, out;
    Mat4_Invert(&inv, m);
    Mat4_Multiply(&out, m, inv);
    ExpectMatNear(out, Identity(), 1e-5f);
    Mat4_Multiply(&out, inv, m);
    ExpectMatNear(out, Identity(), 1e-5f);
  }
  Mat4 same = kGeneral, inv;
  Mat4_Invert(&inv, kGeneral);
  Mat4_Invert(&same, same);  // out may be in
  ExpectMatNear(same, inv, 0);
}

TEST(Mat4, SingularInverseStopsAtTheZeroPivot) {
  // Column 1 is all zero: column 0 is reduced, then the elimination stops.
  const Mat4 m = MakeMat({2, 0, 0, 0, 4, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  Mat4 out;
  Mat4_Invert(&out, m);
  // Pivot row 1 (|4| > |2|) swapped up, divided by 4, subtracted from row 1.
  const Mat4 want = MakeMat({0, 0.25f, 0, 0, 1, -0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  ExpectMatNear(out, want, 0);
}

TEST(Mat4, Builders) {
  Mat4 m;
  Mat4_RotationZ(&m, 0.5f);
  EXPECT_FLOAT_EQ(m.m[0], std::cos(0.5f));
  EXPECT_FLOAT_EQ(m.m[1], std::sin(0.5f));
  EXPECT_FLOAT_EQ(m.m[4], -std::sin(0.5f));
  EXPECT_EQ(m.m[15], 1.0f);
  EXPECT_EQ(m.m[12], 0.0f);

  Mat4 s = kGeneral;
  Mat4_ScaleColumns(&s, 2, 3, 4);
  EXPECT_FLOAT_EQ(s.m[12], 20);
  EXPECT_FLOAT_EQ(s.m[13], -60);
  EXPECT_FLOAT_EQ(s.m[14], 120);
  EXPECT_FLOAT_EQ(s.m[5], 9);
  EXPECT_EQ(s.m[15], 1.0f);

  Mat4_SetColumn(&m, 3, 1, 2, 3, 4);
  EXPECT_EQ(m.m[3], 1);
  EXPECT_EQ(m.m[15], 4);
  Vec3 t;
  Mat4_GetTranslation(&t, kGeneral);
  EXPECT_EQ(t.x, 10);
  EXPECT_EQ(t.y, -20);
  EXPECT_EQ(t.z, 30);

  // Euler with only z equals the z rotation; the position lands in row 3.
  Mat4 e;
  Mat4_FromEulerTranslation(&e, Vec3{1, 2, 3}, 0, 0, 0.5f);
  Mat4_RotationZ(&m, 0.5f);
  m.m[12] = 1;
  m.m[13] = 2;
  m.m[14] = 3;
  ExpectMatNear(e, m, 1e-7f);
}

TEST(Mat4, LookRotationColumns) {
  Mat4 m;
  Mat4_LookRotation(&m, Vec3{0, 2, 0}, Vec3{0, 0, 1});
  // n = normalize(d x up) = (1, 0, 0); v = normalize(n x d) = (0, 0, 1).
  const Mat4 want = MakeMat({-1, 0, 0, 0, 0, 0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 1});
  ExpectMatNear(m, want, 0);
}

TEST(Mat3, Rotation2D) {
  Mat3 m;
  Mat3_Rotation2D(&m, MATH_PI / 2);
  auto apply = [&](f32 x, f32 y) { return Vec2{m.m[0] * x + m.m[3] * y + m.m[6], m.m[1] * x + m.m[4] * y + m.m[7]}; };
  Vec2 a = apply(1, 0), b = apply(0, 1);
  EXPECT_NEAR(a.x, 0, 1e-6f);
  EXPECT_NEAR(a.y, 1, 1e-6f);
  EXPECT_NEAR(b.x, -1, 1e-6f);
  EXPECT_NEAR(b.y, 0, 1e-6f);
  Mat3_Rotation2D(&m, 0);
  const f32 identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(m.m[i], identity[i]) << i;
}

TEST(Quat, MatrixRoundTrip) {
  // Every branch of the matrix-to-quaternion pick: positive trace, and
  // each of x, y, z the largest diagonal element.
  const Quat rows[] = {
      {0.1f, 0.2f, 0.3f, 0.927362f},
      {0.9f, 0.1f, 0.2f, 0.3741657f},
      {0.1f, 0.9f, 0.2f, 0.3741657f},
      {0.2f, 0.1f, 0.9f, 0.3741657f},
      {0, 0, 1, 0},
  };
  for (const Quat& q : rows) {
    Mat4 m;
    Mat4_FromQuatTranslation(&m, q, Vec3{1, 2, 3});
    EXPECT_EQ(m.m[12], 1);
    Quat r;
    Quat_FromMat4(&r, m);
    const f32 sign = (r.x * q.x + r.y * q.y + r.z * q.z + r.w * q.w) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(r.x, sign * q.x, 1e-5f);
    EXPECT_NEAR(r.y, sign * q.y, 1e-5f);
    EXPECT_NEAR(r.z, sign * q.z, 1e-5f);
    EXPECT_NEAR(r.w, sign * q.w, 1e-5f);
  }
  Quat r;
  Quat_FromMat4(&r, Identity());
  EXPECT_EQ(r.w, 1);
  EXPECT_EQ(r.x, 0);
}

TEST(Quat, FromMatrixRowsAgreeWithRowVectorRotation) {
  // A z rotation by a turns (1, 0, 0) to (cos a, sin a, 0) as a row vector.
  Quat q;
  Quat_FromZAngle(&q, 0.7f);
  Mat4 m;
  Mat4_FromQuatTranslation(&m, q, Vec3{0, 0, 0});
  Mat4 r;
  Mat4_RotationZ(&r, 0.7f);
  ExpectMatNear(m, r, 1e-6f);
}

TEST(Quat, SlerpEnds) {
  Quat a, b, out;
  Quat_FromZAngle(&a, 0.2f);
  Quat_FromZAngle(&b, 1.4f);
  Quat_Slerp(&out, a, b, 0);
  EXPECT_NEAR(out.z, a.z, 1e-6f);
  EXPECT_NEAR(out.w, a.w, 1e-6f);
  const f32 d = Quat_Slerp(&out, a, b, 1);
  EXPECT_NEAR(out.z, b.z, 1e-6f);
  EXPECT_NEAR(out.w, b.w, 1e-6f);
  EXPECT_NEAR(d, std::cos(0.6f), 1e-6f);
  Quat_Slerp(&out, a, b, 0.5f);
  EXPECT_NEAR(Quat_GetZAngle(out), 0.8f, 1e-5f);

  // t = 0 gives q0 normalised.
  const Quat big{0, 0, 2 * a.z, 2 * a.w};
  Quat_Slerp(&out, big, b, 0);
  EXPECT_NEAR(out.z, a.z, 1e-6f);
  EXPECT_NEAR(out.w, a.w, 1e-6f);
}

TEST(Quat, SlerpTakesTheShortArc) {
  Quat a, b, out;
  Quat_FromZAngle(&a, 0.1f);
  Quat_FromZAngle(&b, 0.3f);
  const Quat negB{-b.x, -b.y, -b.z, -b.w};
  const f32 d = Quat_Slerp(&out, a, negB, 1);
  EXPECT_GT(d, 0);  // the dot product used is the flipped one
  EXPECT_NEAR(out.z, b.z, 1e-6f);
  EXPECT_NEAR(out.w, b.w, 1e-6f);
  // Equal x, y and z: q1 itself, unnormalised, and 1.
  EXPECT_EQ(Quat_Slerp(&out, Quat{0, 0, 0.5f, 3}, Quat{0, 0, 0.5f, -9}, 0.5f), 1.0f);
  EXPECT_EQ(out.w, -9);
  // Nearly parallel: the linear branch, still normalised.
  Quat e;
  Quat_FromZAngle(&e, 0.1001f);
  Quat_Slerp(&out, a, e, 0.5f);
  EXPECT_NEAR(out.z * out.z + out.w * out.w, 1, 1e-6f);
}

TEST(Quat, AddScaleAndZAngle) {
  Quat q{1, 2, 3, 4};
  Quat_Add(&q, Quat{1, 1, 1, 1});
  EXPECT_EQ(q.w, 5);
  Quat_Scale(&q, q, 2);
  EXPECT_EQ(q.x, 4);
  EXPECT_EQ(q.w, 10);
  struct Row {
    Quat q;
    f32 want;
  } const rows[] = {
      {{0, 0, 0.5f, 0.8660254f}, 2 * std::asin(0.5f)},
      {{0, 0, 0.5f, -0.8660254f}, -2 * std::asin(0.5f)},
      {{0, 0, 1.5f, -1}, MATH_PI},   // clamped: w counts as 0, no negation
      {{0, 0, -1.5f, 1}, -MATH_PI},
  };
  for (const Row& r : rows) EXPECT_NEAR(Quat_GetZAngle(r.q), r.want, 1e-6f);
}

TEST(Quat, AlignZRotation) {
  struct Row {
    Quat q, ref, want;
  } const rows[] = {
      // x and y cleared; near-zero z snaps w to +-1.
      {{0.3f, 0.4f, 1e-7f, -0.9f}, {0, 0, 0, -1}, {0, 0, 0, -1}},
      {{0, 0, 1e-7f, 0.2f}, {0, 0, 0, 1}, {0, 0, 0, 1}},
      // Near-zero w snaps z to +-1.
      {{0, 0, -0.5f, 1e-7f}, {0, 0, -1, 0}, {0, 0, -1, 0}},
      // Opposite z side with w agreeing after the flip: flipped.
      {{0, 0, 0.6f, -0.8f}, {0, 0, -0.6f, 0.8f}, {0, 0, -0.6f, 0.8f}},
      // Same z side but w opposite and -z ref.z >= 0 only when z ref.z = 0.
      {{0, 0, 0.6f, 0.8f}, {0, 0, 0, -1}, {0, 0, -0.6f, -0.8f}},
      // Already on the reference's side: kept.
      {{0, 0, 0.6f, 0.8f}, {0, 0, 0.5f, 0.5f}, {0, 0, 0.6f, 0.8f}},
  };
  for (const Row& r : rows) {
    Quat q = r.q;
    Quat_AlignZRotation(&q, r.ref);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    EXPECT_FLOAT_EQ(q.z, r.want.z) << r.q.z << " " << r.q.w;
    EXPECT_FLOAT_EQ(q.w, r.want.w) << r.q.z << " " << r.q.w;
  }
}

TEST(Angle, Wraps) {
  struct Row {
    f32 a, wrapPi, wrap2Pi;
  } const rows[] = {
      {0.5f, 0.5f, 0.5f},
      {-0.5f, -0.5f, MATH_TWO_PI - 0.5f},
      {MATH_TWO_PI, 0, MATH_TWO_PI},  // exactly 2 pi stays 2 pi
      {-MATH_TWO_PI, 0, 0},
      {4.0f, 4.0f - MATH_TWO_PI, 4.0f},
      {-4.0f, MATH_TWO_PI - 4.0f, MATH_TWO_PI - 4.0f},
      {7.0f, 7.0f - MATH_TWO_PI, 7.0f - MATH_TWO_PI},
      {-20.0f, -20.0f + 3 * MATH_TWO_PI, -20.0f + 4 * MATH_TWO_PI},
  };
  for (const Row& r : rows) {
    EXPECT_NEAR(Angle_WrapPi(r.a), r.wrapPi, 2e-6f) << r.a;
    EXPECT_NEAR(Angle_Wrap2Pi(r.a), r.wrap2Pi, 2e-6f) << r.a;
  }
  EXPECT_EQ(Angle_WrapPi(MATH_PI), MATH_PI);  // inside: unchanged
  EXPECT_EQ(Angle_WrapPi(-MATH_PI), -MATH_PI);
  EXPECT_NEAR(std::fabs(Angle_WrapPi(3 * MATH_PI)), MATH_PI, 1e-6f);
  EXPECT_EQ(Angle_Wrap2Pi(MATH_TWO_PI), MATH_TWO_PI);
}

TEST(Vec, LengthsAndNormalisationThresholds) {
  Vec3 v{3, 4, 12};
  EXPECT_FLOAT_EQ(Vec3_Length(v), 13);
  EXPECT_FLOAT_EQ(Vec2_Length(v), 5);  // the field plane ignores z
  EXPECT_FLOAT_EQ(Vec3_Distance(Vec3{1, 1, 1}, Vec3{4, 5, 13}), 13);
  EXPECT_FLOAT_EQ(Vec2_Distance(Vec2{1, 1}, Vec2{4, 5}), 5);

  struct Row {
    Vec3 in, want;
  } const rows[] = {
      {{0, 0, 0}, {1, 0, 0}},
      {{0, 0, 1e-39f}, {1, 0, 0}},        // length below the smallest normal float
      {{0, 0, -2}, {0, 0, -1}},
      {{3, 0, 4}, {0.6f, 0, 0.8f}},
  };
  for (const Row& r : rows) {
    Vec3 n = r.in;
    Vec3_Normalize(&n);
    EXPECT_FLOAT_EQ(n.x, r.want.x);
    EXPECT_FLOAT_EQ(n.y, r.want.y);
    EXPECT_FLOAT_EQ(n.z, r.want.z);
  }
  Vec2 z{0, 0};
  Vec2_Normalize(&z);
  EXPECT_EQ(z.x, 0);
  EXPECT_EQ(z.y, 0);
  Vec3 w{3, 4, 9};
  Vec2_Normalize(&w);
  EXPECT_FLOAT_EQ(w.x, 0.6f);
  EXPECT_FLOAT_EQ(w.y, 0.8f);
  EXPECT_EQ(w.z, 9);
}

TEST(Vec, RotateAndHeading) {
  Vec2 v{2, 1};
  const Vec2 centre{1, 1};
  Vec2_Rotate(&v, &centre, MATH_PI / 2);
  EXPECT_NEAR(v.x, 1, 1e-6f);
  EXPECT_NEAR(v.y, 2, 1e-6f);
  Vec2_Rotate(&v, nullptr, MATH_PI);
  EXPECT_NEAR(v.x, -1, 1e-6f);
  EXPECT_NEAR(v.y, -2, 1e-6f);
  // Facing +x (heading 0), a target straight up (+y) is -pi/2 away.
  EXPECT_NEAR(Vec2_HeadingDelta(Vec2{0, 0}, Vec2{0, 5}, 0), -MATH_PI / 2, 1e-6f);
  // Wrapped: heading 3 to a target at -3 rad is a small turn.
  EXPECT_NEAR(Vec2_HeadingDelta(Vec2{0, 0}, Vec2{std::cos(-3.0f), std::sin(-3.0f)}, 3), 6 - MATH_TWO_PI, 1e-5f);
}

TEST(Curve, EaseInOut) {
  struct Row {
    f32 x, p, want;
  } const rows[] = {
      {0.5f, 2, 0.5f}, {0.25f, 2, 0.125f}, {1.5f, 2, 1}, {-1, 2, 0}, {0.75f, 2, 0.875f},
      {0.25f, 0.5f, 0.25f},  // p raised to 1: a straight line
      {0.25f, 3, 0.0625f},
  };
  for (const Row& r : rows) EXPECT_FLOAT_EQ(Curve_EaseInOut(r.x, r.p), r.want) << r.x << " " << r.p;
}

}  // namespace
