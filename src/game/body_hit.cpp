// The ball against a player's body: the 26-part model on the figure's
// bone slots, the distance test and the swept test of the ball's flight.
#include "game/body_hit.h"

#include <cmath>

#include "anim/anim.h"
#include "game/ball.h"

// Bone slots: 0 glove hand, 1 throwing hand, 2-3 feet, 4 pelvis, 5 head,
// 6-7 hips, 8-9 knees, 10-11 shoulders, 12-13 elbows, 14-15 wrists, 16-17
// collarbones, 18-19 ankles, 20-21 grips (left of each pair first; a
// mirrored figure's slots swap sides in Char_GetBonePosition).
const BodyPart gBodyParts[BODY_PART_COUNT + 1] = {
    // kind             radius  A   B
    {BODY_PART_SPHERE, 0.35f, 18, 0},    //  0 left ankle
    {BODY_PART_SPHERE, 0.35f, 19, 0},    //  1 right ankle
    {BODY_PART_SPHERE, 0.45f, 6, 0},     //  2 left hip
    {BODY_PART_SPHERE, 0.45f, 7, 0},     //  3 right hip
    {BODY_PART_SPHERE, 0.6f, 4, 0},      //  4 pelvis
    {BODY_PART_SPHERE, 0.3f, 0, 0},      //  5 glove hand
    {BODY_PART_SPHERE, 0.3f, 1, 0},      //  6 throwing hand
    {BODY_PART_SPHERE, 0.55f, 5, 0},     //  7 head
    {BODY_PART_CAPSULE, 0.25f, 2, 18},   //  8 left foot
    {BODY_PART_CAPSULE, 0.25f, 3, 19},   //  9 right foot
    {BODY_PART_CAPSULE, 0.3f, 18, 8},    // 10 left shin
    {BODY_PART_CAPSULE, 0.3f, 19, 9},    // 11 right shin
    {BODY_PART_CAPSULE, 0.4f, 8, 6},     // 12 left thigh
    {BODY_PART_CAPSULE, 0.4f, 9, 7},     // 13 right thigh
    {BODY_PART_CAPSULE, 0.3f, 12, 10},   // 14 left upper arm
    {BODY_PART_CAPSULE, 0.3f, 13, 11},   // 15 right upper arm
    {BODY_PART_CAPSULE, 0.25f, 14, 12},  // 16 left forearm
    {BODY_PART_CAPSULE, 0.25f, 15, 13},  // 17 right forearm
    {BODY_PART_CAPSULE, 0.2f, 20, 14},   // 18 left wrist
    {BODY_PART_CAPSULE, 0.2f, 21, 15},   // 19 right wrist
    {BODY_PART_CAPSULE, 0.25f, 20, 0},   // 20 left hand
    {BODY_PART_CAPSULE, 0.25f, 21, 1},   // 21 right hand
    {BODY_PART_CAPSULE, 0.55f, 4, 16},   // 22 trunk, left
    {BODY_PART_CAPSULE, 0.55f, 4, 17},   // 23 trunk, right
    {BODY_PART_CAPSULE, 0.35f, 6, 10},   // 24 left flank
    {BODY_PART_CAPSULE, 0.35f, 7, 11},   // 25 right flank
    {BODY_PART_END, 0.0f, 0, 0},
};

namespace {

constexpr f32 SIDE_ROUNDING = 1.0001f;  // the side test's allowance over the radius

f32 Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The figure's 22 bone slots -> false when they cannot be read: no pose
// has been built and the step's cache does not hold them.
bool ReadBones(CharBody* body, Vec3 bones[CHAR_BONE_SLOTS]) {
  const AnimSeq* seq = body->modelData.drawSkin.sequencer;
  if (!seq || !seq->matrices)
    for (i32 slot = 0; slot < CHAR_BONE_SLOTS; ++slot)
      if (!body->boneCacheValid[slot]) return false;
  for (i32 slot = 0; slot < CHAR_BONE_SLOTS; ++slot) {
    f32 p[3];
    Char_GetBonePosition(body, slot, p);
    bones[slot] = Vec3{p[0], p[1], p[2]};
  }
  return true;
}

// A sweep: its start, unit direction and length.
struct Sweep {
  Vec3 start, d;
  f32 length;
};

// false for a sweep of no length (it has no direction).
bool MakeSweep(const Vec3& start, const Vec3& end, Sweep* sweep) {
  sweep->start = start;
  sweep->d = Vec3_Sub(end, start);
  sweep->length = Vec3_Length(sweep->d);
  if (!(sweep->length > MATH_MIN_NORMAL)) return false;
  Vec3_Normalize(&sweep->d);
  return true;
}

int RaySphere(const Sweep& s, const Vec3& centre, f32* distance, Vec3* point, Vec3* normal, f32 radius) {
  const Vec3 w = Vec3_Sub(centre, s.start);
  const f32 m = Dot(w, s.d);
  const f32 q = radius * radius - (Dot(w, w) - m * m);
  if (q < 0.0f) return 0;
  const f32 t = m - std::sqrt(q);
  if (t < 0.0f || t > s.length) return 0;
  *distance = t;
  *point = Vec3_Add(s.start, Vec3_Scale(s.d, t));
  *normal = Vec3_Sub(*point, centre);
  Vec3_Normalize(normal);
  return 1;
}

int RayCylinder(const Sweep& s, const Vec3& a, const Vec3& b, f32* distance, Vec3* point, Vec3* normal,
                f32 radius) {
  const Vec3& d = s.d;
  Vec3 u = Vec3_Sub(b, a);
  if (!(Vec3_Length(u) > MATH_MIN_NORMAL)) return 0;  // no axis: the end spheres answer
  Vec3_Normalize(&u);
  Vec3 n = Cross(d, u);
  const f32 crossLength = Vec3_Length(n);
  if (!(crossLength > MATH_MIN_NORMAL)) return 0;  // along the axis: the end spheres answer
  Vec3_Normalize(&n);
  const Vec3 w = Vec3_Sub(s.start, a);
  const f32 h = std::fabs(Dot(w, n));  // between the ray's line and the axis line
  if (h > radius) return 0;
  Vec3 m = Cross(n, u);
  Vec3_Normalize(&m);
  const f32 dm = Dot(d, m);
  if (dm == 0.0f) return 0;
  // t0: along d from start to the point of the ray's line nearest the axis.
  const f32 t0 = -Dot(Cross(w, u), n) / crossLength;
  const f32 t = t0 - std::fabs(std::sqrt(radius * radius - h * h) / dm);
  if (t < 0.0f || t > s.length) return 0;
  const Vec3 p = Vec3_Add(s.start, Vec3_Scale(d, t));
  const Vec3 pa = Vec3_Sub(p, a);
  const f32 along = Dot(pa, u);
  if (along < 0.0f || Dot(Vec3_Sub(p, b), u) > 0.0f) return 0;
  // The entry point lies on the cylinder by construction: the check allows
  // for the rounding of its coordinates, which would otherwise turn away
  // nearly half of the side hits.
  if (Vec3_Distance(p, Vec3_Add(a, Vec3_Scale(u, along))) > radius * SIDE_ROUNDING) return 0;
  *distance = t;
  *point = p;
  *normal = Vec3_Sub(pa, Vec3_Scale(u, along));
  Vec3_Normalize(normal);
  return 1;
}

int RayCapsule(const Sweep& s, const Vec3& a, const Vec3& b, f32* distance, Vec3* point, Vec3* normal,
               f32 radius) {
  if (RayCylinder(s, a, b, distance, point, normal, radius)) return 1;
  if (RaySphere(s, a, distance, point, normal, radius)) return 1;
  return RaySphere(s, b, distance, point, normal, radius);
}

// Whether the sweep passes far enough from the capsule a-b that none of its
// three tests can hit: every hit lies within the radius (and the side
// test's allowance) of the segment, so within |b - a| / 2 + that of its
// middle. Only a saving: the margin keeps rounding on the safe side.
bool SweepMissesCapsule(const Sweep& s, const Vec3& a, const Vec3& b, f32 radius) {
  const Vec3 centre = Vec3_Scale(Vec3_Add(a, b), 0.5f);
  const f32 reach = 0.5f * Vec3_Distance(a, b) + radius * SIDE_ROUNDING + 0.001f;
  const Vec3 w = Vec3_Sub(centre, s.start);
  f32 m = Dot(w, s.d);
  m = m < 0.0f ? 0.0f : (m > s.length ? s.length : m);
  const Vec3 off = Vec3_Sub(w, Vec3_Scale(s.d, m));
  return Dot(off, off) > reach * reach;
}

}  // namespace

f32 Body_PointSegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 d = Vec3_Sub(b, a);
  const f32 t = Dot(Vec3_Sub(p, a), d);
  if (t <= 0.0f) return Vec3_Distance(p, a);
  const f32 dd = Dot(d, d);
  if (t >= dd) return Vec3_Distance(p, b);
  return Vec3_Distance(p, Vec3_Add(a, Vec3_Scale(d, t / dd)));
}

f32 Body_DistanceToBall(const Vec3& point, CharBody* body) {
  Vec3 bones[CHAR_BONE_SLOTS];
  if (!ReadBones(body, bones)) return BODY_NO_PARTS;
  f32 best = BODY_NO_PARTS;
  for (const BodyPart* part = gBodyParts; part->kind != BODY_PART_END; ++part) {
    const f32 d = part->kind == BODY_PART_SPHERE
                      ? Vec3_Distance(point, bones[part->boneA])
                      : Body_PointSegmentDistance(point, bones[part->boneA], bones[part->boneB]);
    const f32 surface = d - part->radius;
    if (surface < best) best = surface;
  }
  return best;
}

int Body_RaySphere(const Vec3& start, const Vec3& end, const Vec3& centre, f32* distance, Vec3* point,
                   Vec3* normal, f32 radius) {
  Sweep s;
  return MakeSweep(start, end, &s) ? RaySphere(s, centre, distance, point, normal, radius) : 0;
}

int Body_RayCylinder(const Vec3& start, const Vec3& end, const Vec3& a, const Vec3& b, f32* distance, Vec3* point,
                     Vec3* normal, f32 radius) {
  Sweep s;
  return MakeSweep(start, end, &s) ? RayCylinder(s, a, b, distance, point, normal, radius) : 0;
}

int Body_RayCapsule(const Vec3& start, const Vec3& end, const Vec3& a, const Vec3& b, f32* distance, Vec3* point,
                    Vec3* normal, f32 radius) {
  Sweep s;
  return MakeSweep(start, end, &s) ? RayCapsule(s, a, b, distance, point, normal, radius) : 0;
}

int Body_SweepBall(const Ball* ball, CharBody* body, Vec3* point, Vec3* normal) {
  const Vec3 end = ball->position;
  const Vec3 feet{body->position[0], body->position[1], body->position[2]};
  if (Vec3_Distance(end, feet) > BODY_TEST_RANGE) return 0;
  Sweep s;
  if (!MakeSweep(Vec3_Sub(end, Vec3_Scale(ball->velocity, BODY_SWEEP_SECONDS)), end, &s)) return 0;
  Vec3 bones[CHAR_BONE_SLOTS];
  if (!ReadBones(body, bones)) return 0;
  f32 best = BODY_NO_HIT;
  int hit = 0;
  for (const BodyPart* part = gBodyParts; part->kind != BODY_PART_END; ++part) {
    const f32 r = part->radius + BODY_BALL_RADIUS;
    const Vec3& a = bones[part->boneA];
    f32 t;
    Vec3 p, n;
    int met;
    if (part->kind == BODY_PART_SPHERE) {
      met = RaySphere(s, a, &t, &p, &n, r);
    } else {
      const Vec3& b = bones[part->boneB];
      met = !SweepMissesCapsule(s, a, b, r) && RayCapsule(s, a, b, &t, &p, &n, r);
    }
    if (!met || !(t < best)) continue;
    best = t;
    *point = p;
    *normal = n;
    hit = 1;
  }
  return hit;
}
