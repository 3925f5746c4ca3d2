/*
 * Builds, combines, applies and inverts matrices, converts rotations between matrix, quaternion
 * and angle form, and adds angle wrapping, vector helpers and an easing curve. The functions share
 * no state: each works from its arguments and writes through a pointer or returns a value. Matrix
 * builders fill whole rows or columns through the two setters or write words directly. Quaternion
 * results from matrices and interpolation pass through one common normalising step, and heading
 * differences go through the same wrap as other angles.
 */
#include "base/math.h"

#include <cmath>
#include <cstring>

// Every sum below is written out left to right in float; the build forbids
// contraction, so each product is rounded before it is added and the
// results repeat exactly from run to run.

void Mat4_Identity(Mat4* m) {
  std::memset(m->m, 0, sizeof m->m);
  m->m[0] = m->m[5] = m->m[10] = m->m[15] = 1.0f;
}

void Mat4_Translation(Mat4* m, const Vec3& position) {
  Mat4_Identity(m);
  m->m[12] = position.x;
  m->m[13] = position.y;
  m->m[14] = position.z;
}

void Mat4_Scale(Mat4* m, f32 sx, f32 sy, f32 sz) {
  std::memset(m->m, 0, sizeof m->m);
  m->m[0] = sx;
  m->m[5] = sy;
  m->m[10] = sz;
  m->m[15] = 1.0f;
}

// The fourth row is scaled too, so this acts like a scale applied after m: a translation of (2, 3,
// 4) scaled by 2 becomes (4, 6, 8).
void Mat4_ScaleColumns(Mat4* m, f32 sx, f32 sy, f32 sz) {
  for (int r = 0; r < 4; ++r) {
    m->m[4 * r + 0] *= sx;
    m->m[4 * r + 1] *= sy;
    m->m[4 * r + 2] *= sz;
  }
  m->m[15] = 1.0f;
}

void Mat4_RotationZ(Mat4* m, f32 a) {
  const f32 c = std::cos(a), s = std::sin(a);
  std::memset(m->m, 0, sizeof m->m);
  m->m[0] = c;
  m->m[1] = s;
  m->m[4] = -s;
  m->m[5] = c;
  m->m[10] = 1.0f;
  m->m[15] = 1.0f;
}

namespace {
// The cosine and sine of an angle. Figures stand upright, so two of their
// three angles are mostly 0, where the answer is exact and needs no call:
// cos(+-0) = 1 and sin(+-0) = +-0 (the sign kept), as the library gives.
inline void CosSin(f32 a, f32* c, f32* s) {
  if (a == 0.0f) {
    *c = 1.0f;
    *s = a;
  } else {
    *c = std::cos(a);
    *s = std::sin(a);
  }
}
}  // namespace

// The rows are the product of the x, y and z rotations in that order, so a row vector is turned
// about x first and z last. With ax and ay zero they reduce to those of Mat4_RotationZ.
void Mat4_FromEulerTranslation(Mat4* m, const Vec3& position, f32 ax, f32 ay, f32 az) {
  f32 cx, sx, cy, sy, cz, sz;
  CosSin(ax, &cx, &sx);
  CosSin(ay, &cy, &sy);
  CosSin(az, &cz, &sz);
  Mat4_SetRow(m, 0, cz * cy, sz * cy, -sy, 0.0f);
  Mat4_SetRow(m, 1, -sz * cx + sx * cz * sy, cz * cx + sx * sz * sy, cy * sx, 0.0f);
  Mat4_SetRow(m, 2, sz * sx + cx * cz * sy, -cz * sx + cx * sz * sy, cy * cx, 0.0f);
  Mat4_SetRow(m, 3, position.x, position.y, position.z, 1.0f);
}

// Only a unit q gives a pure rotation, and the length is not checked here. For a quarter turn
// about z, z and w are about 0.7071, so zz and wz are 1 and row 0 becomes (0, 1, 0).
void Mat4_FromQuatTranslation(Mat4* m, const Quat& q, const Vec3& position) {
  const f32 x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
  const f32 xx = q.x * x2, xy = q.x * y2, xz = q.x * z2;
  const f32 yy = q.y * y2, yz = q.y * z2, zz = q.z * z2;
  const f32 wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Mat4_SetRow(m, 0, 1.0f - (yy + zz), xy + wz, xz - wy, 0.0f);
  Mat4_SetRow(m, 1, xy - wz, 1.0f - (xx + zz), yz + wx, 0.0f);
  Mat4_SetRow(m, 2, xz + wy, yz - wx, 1.0f - (xx + yy), 0.0f);
  Mat4_SetRow(m, 3, position.x, position.y, position.z, 1.0f);
}

static Vec3 Cross(const Vec3& a, const Vec3& b) {
  return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A point along direction ends up on the positive z axis. If direction is parallel to up, the
// cross product is zero and Vec3_Normalize supplies (1, 0, 0) for n. Since direction is not
// normalised, its length scales the resulting z.
void Mat4_LookRotation(Mat4* m, const Vec3& direction, const Vec3& up) {
  Mat4_Identity(m);
  Vec3 n = Cross(direction, up);
  Vec3_Normalize(&n);
  Vec3 v = Cross(n, direction);
  Vec3_Normalize(&v);
  Mat4_SetColumn(m, 0, -n.x, -n.y, -n.z, 0.0f);
  Mat4_SetColumn(m, 1, v.x, v.y, v.z, 0.0f);
  Mat4_SetColumn(m, 2, direction.x, direction.y, direction.z, 0.0f);
}

void Mat4_SetRow(Mat4* m, int row, f32 a, f32 b, f32 c, f32 d) {
  f32* r = &m->m[4 * row];
  r[0] = a;
  r[1] = b;
  r[2] = c;
  r[3] = d;
}

void Mat4_SetColumn(Mat4* m, int column, f32 a, f32 b, f32 c, f32 d) {
  m->m[column] = a;
  m->m[4 + column] = b;
  m->m[8 + column] = c;
  m->m[12 + column] = d;
}

void Mat4_GetTranslation(Vec3* out, const Mat4& m) { *out = Vec3{m.m[12], m.m[13], m.m[14]}; }

void Mat4_Multiply(Mat4* out, const Mat4& a, const Mat4& b) {
  // Row i of out is row i of b applied to a's rows: one four-wide
  // multiply-accumulate chain per output row.
  for (int i = 0; i < 4; ++i) {
    const f32* bi = &b.m[4 * i];
    for (int c = 0; c < 4; ++c) {
      // Written straight into out while later elements still read a and b, which is why out must
      // be a separate matrix.
      out->m[4 * i + c] = bi[0] * a.m[c] + bi[1] * a.m[4 + c] + bi[2] * a.m[8 + c] + bi[3] * a.m[12 + c];
    }
  }
}

void Mat4_TransformVec4(Vec4* out, const Mat4& m, const Vec4& v) {
  // The results gather in a local array so that out may be the same vector as v.
  f32 r[4];
  for (int i = 0; i < 4; ++i) r[i] = v.x * m.m[i] + v.y * m.m[4 + i] + v.z * m.m[8 + i] + v.w * m.m[12 + i];
  *out = Vec4{r[0], r[1], r[2], r[3]};
}

void Mat4_TransformVec4ByRows(Vec4* out, const Mat4& m, const Vec4& v) {
  f32 r[4];
  for (int i = 0; i < 4; ++i) {
    const f32* row = &m.m[4 * i];
    r[i] = row[0] * v.x + row[1] * v.y + row[2] * v.z + row[3] * v.w;
  }
  *out = Vec4{r[0], r[1], r[2], r[3]};
}

void Mat4_TransformPoint(Vec3* out, const Mat4& m, const Vec3& p) {
  Vec4 r;
  // The w of 1 brings in the translation row. The resulting w is dropped without a divide, so this
  // suits matrices whose fourth column is (0, 0, 0, 1).
  Mat4_TransformVec4(&r, m, Vec4{p.x, p.y, p.z, 1.0f});
  *out = Vec3{r.x, r.y, r.z};
}

void Mat4_Invert(Mat4* out, const Mat4& in) {
  Mat4 a = in;  // reduced to the identity while out becomes the inverse
  Mat4_Identity(out);
  f32* m = a.m;
  f32* o = out->m;
  for (int c = 0; c < 4; ++c) {
    // Taking the largest remaining entry of the column as pivot keeps rounding error down and
    // finds a non-zero pivot if one exists.
    int pivot = c;
    for (int r = c + 1; r < 4; ++r) {
      if (std::fabs(m[4 * r + c]) > std::fabs(m[4 * pivot + c])) pivot = r;
    }
    // Both matrices get the same row swap; every step done to a must be repeated on out for out to
    // become the inverse.
    if (pivot != c) {
      for (int k = 0; k < 4; ++k) {
        f32 t = m[4 * c + k];
        m[4 * c + k] = m[4 * pivot + k];
        m[4 * pivot + k] = t;
        t = o[4 * c + k];
        o[4 * c + k] = o[4 * pivot + k];
        o[4 * pivot + k] = t;
      }
    }
    // Copied out first, because the division loop overwrites this very element when k reaches c.
    const f32 p = m[4 * c + c];
    if (p == 0.0f) return;  // singular: left partly reduced, by design
    for (int k = 0; k < 4; ++k) {
      m[4 * c + k] /= p;
      o[4 * c + k] /= p;
    }
    // Rows above the pivot are cleared as well as those below, so no back-substitution is needed
    // afterwards.
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const f32 f = m[4 * r + c];
      for (int k = 0; k < 4; ++k) {
        m[4 * r + k] -= f * m[4 * c + k];
        o[4 * r + k] -= f * o[4 * c + k];
      }
    }
  }
}

void Mat3_Rotation2D(Mat3* m, f32 a) {
  const f32 c = std::cos(a), s = std::sin(a);
  m->m[0] = c;
  m->m[1] = s;
  m->m[2] = 0.0f;
  m->m[3] = -s;
  m->m[4] = c;
  m->m[5] = 0.0f;
  m->m[6] = 0.0f;
  m->m[7] = 0.0f;
  m->m[8] = 1.0f;
}

static f32 QuatLengthSquared(const Quat& q) { return q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w; }

// Divides q by its length unless it is already within 1e-7 of unit length.
static void QuatNormalizeLoose(Quat* q) {
  const f32 n2 = QuatLengthSquared(*q);
  // Floats near 1 are so coarse that only 1 itself and the value just below it pass. Testing the
  // squared length also saves the square root in that case.
  if (std::fabs(1.0f - n2) <= 1e-7f) return;
  const f32 len = std::sqrt(n2);
  q->x /= len;
  q->y /= len;
  q->z /= len;
  q->w /= len;
}

void Quat_FromMat4(Quat* out, const Mat4& mat) {
  const f32* m = mat.m;
  const f32 trace = m[0] + m[5] + m[10];
  f32 q[4];
  if (trace > 0.0f) {
    // Word 15 stands in for the constant 1 of the formula, so the matrix must have 1 there.
    f32 s = std::sqrt(trace + m[15]);
    q[3] = s * 0.5f;
    s = 0.5f / s;
    q[0] = s * (m[6] - m[9]);
    q[1] = s * (m[8] - m[2]);
    q[2] = s * (m[1] - m[4]);
  } else {
    // With no positive trace, w may be close to zero, so the largest diagonal element picks the
    // component to solve first and divide by. A half turn about z has diagonal (-1, -1, 1): i is
    // 2, the root is 2, and the result is (0, 0, 1, 0).
    int i = 0;
    if (m[5] > m[0]) i = 1;
    if (m[10] > m[5 * i]) i = 2;
    const int j = (i + 1) % 3, k = (j + 1) % 3;
    f32 s = std::sqrt(1.0f + m[5 * i] - (m[5 * j] + m[5 * k]));
    q[i] = s * 0.5f;
    if (s > 0.0f) s = 0.5f / s;
    q[3] = s * (m[4 * j + k] - m[4 * k + j]);
    q[j] = s * (m[4 * i + j] + m[4 * j + i]);
    q[k] = s * (m[4 * i + k] + m[4 * k + i]);
  }
  *out = Quat{q[0], q[1], q[2], q[3]};
  QuatNormalizeLoose(out);
}

f32 Quat_Slerp(Quat* out, const Quat& q0, const Quat& q1, f32 t) {
  if (q0.x == q1.x && q0.y == q1.y && q0.z == q1.z) {
    *out = q1;
    return 1.0f;
  }
  f32 d = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
  Quat e = q1;
  // q and -q are the same rotation, so flipping one end makes the blend take the shorter arc.
  if (d < 0.0f) {
    e = Quat{-q1.x, -q1.y, -q1.z, -q1.w};
    d = -d;
  }
  Quat r;
  // Near-parallel inputs would divide by a sine close to zero. This branch also catches a dot
  // product rounded slightly above 1, which acos cannot take.
  if (1.0f - d <= 0.001f) {
    r = Quat{q0.x + t * (e.x - q0.x), q0.y + t * (e.y - q0.y), q0.z + t * (e.z - q0.z), q0.w + t * (e.w - q0.w)};
  } else {
    const f32 angle = std::acos(d);
    const f32 sa = std::sin(angle);
    // The weights are sin((1 - t) angle) and sin(t angle) over sin(angle): at t = 0 they are 1 and
    // 0, at t = 1 they are 0 and 1.
    const f32 k0 = std::sin((1.0f - t) * angle) / sa;
    const f32 k1 = std::sin(t * angle) / sa;
    r = Quat{q0.x * k0 + e.x * k1, q0.y * k0 + e.y * k1, q0.z * k0 + e.z * k1, q0.w * k0 + e.w * k1};
  }
  QuatNormalizeLoose(&r);
  *out = r;
  return d;
}

void Quat_Add(Quat* q, const Quat& r) {
  q->x += r.x;
  q->y += r.y;
  q->z += r.z;
  q->w += r.w;
}

void Quat_Scale(Quat* out, const Quat& q, f32 s) { *out = Quat{q.x * s, q.y * s, q.z * s, q.w * s}; }

void Quat_FromZAngle(Quat* q, f32 a) {
  const f32 h = a * 0.5f;
  *q = Quat{0.0f, 0.0f, std::sin(h), std::cos(h)};
}

f32 Quat_GetZAngle(const Quat& q) {
  f32 z = q.z, w = q.w;
  // Rounding can push z just past 1, where asin gives NaN. Clearing w with it keeps the sign test
  // below from flipping the half turn.
  if (z > 1.0f) {
    z = 1.0f;
    w = 0.0f;
  } else if (z < -1.0f) {
    z = -1.0f;
    w = 0.0f;
  }
  const f32 a = 2.0f * std::asin(z);
  // An angle of 270 degrees has z = 0.7071 and w = -0.7071: asin gives 90, and the negative w
  // turns it into -90, the same heading.
  return w < 0.0f ? -a : a;
}

void Quat_AlignZRotation(Quat* q, const Quat& ref) {
  q->x = 0.0f;
  q->y = 0.0f;
  if (std::fabs(q->z) < 1e-6f) {
    q->z = 0.0f;
    q->w = q->w < 0.0f ? -1.0f : 1.0f;
  } else if (std::fabs(q->w) < 1e-6f) {
    q->z = q->z < 0.0f ? -1.0f : 1.0f;
    q->w = 0.0f;
  }
  const f32 zz = q->z * ref.z;
  // Flips q to its equal rotation -q when the z signs differ, unless that would make the w signs
  // differ. If z differs but w already agrees, q stays as it is.
  if (zz < 0.0f && -q->w * ref.w >= 0.0f) {
    q->z = -q->z;
    // The tests zz >= 0 and -z * ref.z >= 0 hold together only when the product is zero, so w
    // decides the sign only when z cannot.
    q->w = -q->w;
  } else if (zz >= 0.0f && q->w * ref.w < 0.0f && -q->z * ref.z >= 0.0f) {
    q->z = -q->z;
    q->w = -q->w;
  }
}

f32 Angle_WrapPi(f32 a) {
  if (a >= -MATH_PI && a <= MATH_PI) return a;
  // fmod keeps the sign of a and stays within one turn, so a single correction is enough: 4
  // becomes about -2.283.
  f32 r = static_cast<f32>(std::fmod(static_cast<f64>(a), MATH_TWO_PI_D));
  if (r > MATH_PI) {
    r -= MATH_TWO_PI;
  } else if (r < -MATH_PI) {
    r += MATH_TWO_PI;
  }
  return r;
}

f32 Angle_Wrap2Pi(f32 a) {
  f32 r = a;
  if (std::fabs(a) > MATH_TWO_PI) r = static_cast<f32>(std::fmod(static_cast<f64>(a), MATH_TWO_PI_D));
  // Brings -1 to about 5.283. A tiny negative value can round up to exactly 2 pi, so the upper end
  // is a possible result.
  if (r < 0.0f) r += MATH_TWO_PI;
  return r;
}

f32 Vec2_HeadingDelta(const Vec2& from, const Vec2& to, f32 heading) {
  // Positive when heading lies counterclockwise of the direction to the target. Coincident points
  // give atan2(0, 0) = 0, leaving just the wrapped heading.
  return Angle_WrapPi(heading - std::atan2(to.y - from.y, to.x - from.x));
}

f32 Vec2_Length(const Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

f32 Vec2_Distance(const Vec2& a, const Vec2& b) { return Vec2_Length(Vec2{a.x - b.x, a.y - b.y}); }

void Vec2_Normalize(Vec2* v) {
  const f32 len = Vec2_Length(*v);
  if (len == 0.0f) return;
  v->x /= len;
  v->y /= len;
}

void Vec2_Rotate(Vec2* v, const Vec2* centre, f32 a) {
  const f32 cx = centre ? centre->x : 0.0f, cy = centre ? centre->y : 0.0f;
  // Both offsets are taken before v is written, since the new y still needs the old x.
  const f32 x = v->x - cx, y = v->y - cy;
  const f32 c = std::cos(a), s = std::sin(a);
  v->x = (c * x - s * y) + cx;
  v->y = (s * x + c * y) + cy;
}

f32 Vec3_Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

f32 Vec3_Distance(const Vec3& a, const Vec3& b) { return Vec3_Length(Vec3{a.x - b.x, a.y - b.y, a.z - b.z}); }

void Vec3_Normalize(Vec3* v) {
  const f32 len = Vec3_Length(*v);
  // Written as a negated test so that a NaN length also takes the fallback. Smaller lengths are
  // excluded because 1 / len could overflow to infinity.
  if (!(len > MATH_MIN_NORMAL)) {
    *v = Vec3{1.0f, 0.0f, 0.0f};
    return;
  }
  const f32 inv = 1.0f / len;
  v->x *= inv;
  v->y *= inv;
  v->z *= inv;
}

f32 Curve_EaseInOut(f32 x, f32 p) {
  if (x < 0.0f) x = 0.0f;
  if (x > 1.0f) x = 1.0f;
  if (p < 1.0f) p = 1.0f;
  // This factor makes both halves meet at 0.5. With p = 2 it is 2, so x = 0.25 gives 0.125 and x =
  // 0.75 gives 0.875; p = 1 gives a straight line.
  const f32 k = std::pow(2.0f, p - 1.0f);
  if (x <= 0.5f) return k * std::pow(x, p);
  return 1.0f - k * std::pow(1.0f - x, p);
}
