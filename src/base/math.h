// The game's own small math library: 4x4 matrices, the movie runtime's 3x3
// 2-D transforms, quaternions, 2-D and 3-D vectors and angle wrapping.
//
// Conventions every caller relies on:
// - Matrices are row-major and used with row vectors: a point p becomes
//   p x M. Element m[r][c] is word 4r + c; the translation is the fourth row
//   (words 12, 13, 14) and word 15 is 1.
// - Mat4_Multiply(out, a, b) gives out = b x a: b applies first, then a.
// - A 2-D transform (Mat3) has the same conventions: (x, y, 1) x M, so
//   x' = m0 x + m3 y + m6 and y' = m1 x + m4 y + m7.
// - Quaternions are (x, y, z, w) with w the scalar part.
// - Angles are radians; headings on the field come from atan2(dy, dx).
// - Gameplay measures on the field plane: the Vec2 operations also take the
//   x and y of a Vec3 or Vec4 and leave the other components alone.
#pragma once

#include "platform/types.h"

inline constexpr f32 MATH_PI = 3.1415927f;
inline constexpr f32 MATH_TWO_PI = 6.2831855f;
// 2 pi as the wrap functions hand it to fmod: the float 2 pi widened.
inline constexpr f64 MATH_TWO_PI_D = 6.2831854820251465;
// The smallest normal float: Vec3_Normalize treats lengths at or below it
// as zero.
inline constexpr f32 MATH_MIN_NORMAL = 1.17549435e-38f;

struct Vec2 {
  f32 x, y;
};
struct Vec3 {
  f32 x, y, z;
};
struct Vec4 {
  f32 x, y, z, w;
};
struct Quat {
  f32 x, y, z, w;
};
// 16-byte aligned, as the vector unit wanted them.
struct alignas(16) Mat4 {
  f32 m[16];
};
struct Mat3 {
  f32 m[9];
};
static_assert(sizeof(Vec3) == 12 && sizeof(Vec4) == 16 && sizeof(Quat) == 16);
static_assert(sizeof(Mat4) == 64 && sizeof(Mat3) == 36);

// ---- 4x4 matrices ----
void Mat4_Identity(Mat4* m);
// Identity with the fourth row (position, 1).
void Mat4_Translation(Mat4* m, const Vec3& position);
// Diagonal (sx, sy, sz, 1), zeros elsewhere.
void Mat4_Scale(Mat4* m, f32 sx, f32 sy, f32 sz);
// In place: every row's words 0, 1, 2 times sx, sy, sz; word 15 set to 1.
void Mat4_ScaleColumns(Mat4* m, f32 sx, f32 sy, f32 sz);
// Rotation by a about z: m0 = cos, m1 = sin, m4 = -sin, m5 = cos.
void Mat4_RotationZ(Mat4* m, f32 a);
// Rotation from the three angles (x, y, z order of the rows below) and the
// translation row; see math.cpp for the exact rows.
void Mat4_FromEulerTranslation(Mat4* m, const Vec3& position, f32 ax, f32 ay, f32 az);
// Rotation of a unit quaternion plus the translation row.
void Mat4_FromQuatTranslation(Mat4* m, const Quat& q, const Vec3& position);
// Identity, then columns 0-2 of rows 0-2 = (-n, v, d) with
// n = normalize(d x up) and v = normalize(n x d); d is used as given.
void Mat4_LookRotation(Mat4* m, const Vec3& direction, const Vec3& up);
void Mat4_SetRow(Mat4* m, int row, f32 a, f32 b, f32 c, f32 d);
void Mat4_SetColumn(Mat4* m, int column, f32 a, f32 b, f32 c, f32 d);
// out = (m12, m13, m14).
void Mat4_GetTranslation(Vec3* out, const Mat4& m);
// out = b x a (b first, then a). out must not be a or b.
void Mat4_Multiply(Mat4* out, const Mat4& a, const Mat4& b);
// out = v x m (the row-vector transform of all four components).
void Mat4_TransformVec4(Vec4* out, const Mat4& m, const Vec4& v);
// out[i] = dot(row i of m, v): the transform by m's transpose.
void Mat4_TransformVec4ByRows(Vec4* out, const Mat4& m, const Vec4& v);
// out = (p, 1) x m, x y z kept. out may be p.
void Mat4_TransformPoint(Vec3* out, const Mat4& m, const Vec3& p);
// Gauss-Jordan with partial pivoting. A singular matrix stops the
// elimination at the first zero pivot, leaving out partly reduced; nothing
// is reported. out may be in.
void Mat4_Invert(Mat4* out, const Mat4& in);

// ---- 2-D transforms of the movie runtime ----
// Turns by a radians about the origin; all nine words written.
void Mat3_Rotation2D(Mat3* m, f32 a);

// ---- quaternions ----
// The rotation of a matrix's upper 3x3; normalised unless already within
// 1e-7 of unit length.
void Quat_FromMat4(Quat* out, const Mat4& m);
// Spherical interpolation on the short arc (q1 negated when the dot product
// is negative), linear when nearly parallel; out normalised. Returns the
// dot product used (1 when q0 and q1 share x, y and z: out = q1).
f32 Quat_Slerp(Quat* out, const Quat& q0, const Quat& q1, f32 t);
// q += r, all four components.
void Quat_Add(Quat* q, const Quat& r);
// out = q s. out may be q.
void Quat_Scale(Quat* out, const Quat& q, f32 s);
// The rotation by a about z: (0, 0, sin a/2, cos a/2).
void Quat_FromZAngle(Quat* q, f32 a);
// The angle about z of a z-rotation: 2 asin z (z clamped to [-1, 1]),
// negated when w < 0.
f32 Quat_GetZAngle(const Quat& q);
// Turns q into a clean z-rotation on the same side as the reference
// (x = y = 0; near-zero z or w snapped); not renormalised.
void Quat_AlignZRotation(Quat* q, const Quat& reference);

// ---- angles ----
// Into [-pi, pi]; angles already inside come back unchanged.
f32 Angle_WrapPi(f32 a);
// Into [0, 2 pi]; exactly 2 pi stays 2 pi.
f32 Angle_Wrap2Pi(f32 a);
// From a toward b the short way round: a + t Angle_WrapPi(b - a).
inline f32 Angle_Lerp(f32 a, f32 b, f32 t) { return a + t * Angle_WrapPi(b - a); }

// ---- vectors ----
// Angle_WrapPi(heading - atan2(to.y - from.y, to.x - from.x)).
f32 Vec2_HeadingDelta(const Vec2& from, const Vec2& to, f32 heading);
f32 Vec2_Length(const Vec2& v);
f32 Vec2_Distance(const Vec2& a, const Vec2& b);
// x, y divided by their length; (0, 0) stays (0, 0).
void Vec2_Normalize(Vec2* v);
// Rotates v by a about the centre (the origin when centre is null).
void Vec2_Rotate(Vec2* v, const Vec2* centre, f32 a);
inline Vec3 Vec3_Add(const Vec3& a, const Vec3& b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 Vec3_Sub(const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 Vec3_Scale(const Vec3& a, f32 s) { return Vec3{a.x * s, a.y * s, a.z * s}; }
// a + (b - a) f.
inline Vec3 Vec3_Lerp(const Vec3& a, const Vec3& b, f32 f) {
  return Vec3{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}
f32 Vec3_Length(const Vec3& v);
f32 Vec3_Distance(const Vec3& a, const Vec3& b);
// v times 1/length; a length not above MATH_MIN_NORMAL gives (1, 0, 0).
void Vec3_Normalize(Vec3* v);

// The field-plane operations on the x and y of a 3-D or 4-D vector.
inline Vec2 Vec2_Of(const Vec3& v) { return Vec2{v.x, v.y}; }
inline Vec2 Vec2_Of(const Vec4& v) { return Vec2{v.x, v.y}; }
inline f32 Vec2_Length(const Vec3& v) { return Vec2_Length(Vec2_Of(v)); }
inline f32 Vec2_Distance(const Vec3& a, const Vec3& b) { return Vec2_Distance(Vec2_Of(a), Vec2_Of(b)); }
inline f32 Vec2_HeadingDelta(const Vec3& from, const Vec3& to, f32 heading) {
  return Vec2_HeadingDelta(Vec2_Of(from), Vec2_Of(to), heading);
}
inline void Vec2_Normalize(Vec3* v) {
  Vec2 t = Vec2_Of(*v);
  Vec2_Normalize(&t);
  v->x = t.x;
  v->y = t.y;
}
inline void Vec2_Rotate(Vec3* v, const Vec3* centre, f32 a) {
  Vec2 t = Vec2_Of(*v);
  Vec2 c = centre ? Vec2_Of(*centre) : Vec2{0.0f, 0.0f};
  Vec2_Rotate(&t, &c, a);
  v->x = t.x;
  v->y = t.y;
}

// ---- curves ----
// x clamped to [0, 1], p raised to at least 1: 2^(p-1) x^p up to 0.5, then
// the mirror image 1 - 2^(p-1) (1 - x)^p.
f32 Curve_EaseInOut(f32 x, f32 p);
