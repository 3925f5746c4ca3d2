// The ball against a player's body: a fixed model of 26 parts (spheres and
// capsules) placed on the figure's 22 bone slots (Char_GetBonePosition:
// world space, feet, cached per step, mirrored for left-handers). Two
// tests: the distance from a point to the nearest part's surface (tags,
// a ball reaching a runner) and a sweep of the ball's last 1/30 s of
// flight against every part (a pitch that hits the batter, a ball that
// caroms off a fielder), which gives the contact point and the surface
// normal for the bounce. Units are feet.
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct Ball;
struct CharBody;

// ---- the body model ----
inline constexpr u8 BODY_PART_END = 0;      // ends the table
inline constexpr u8 BODY_PART_SPHERE = 1;   // centred on bone slot A
inline constexpr u8 BODY_PART_CAPSULE = 3;  // the segment from bone slot A to bone slot B, rounded
struct BodyPart {
  u8 kind;     // BODY_PART_*
  f32 radius;  // ft
  u8 boneA;    // bone slot 0-21
  u8 boneB;    // bone slot 0-21 (capsules only)
};
static_assert(sizeof(BodyPart) == 12);
inline constexpr int BODY_PART_COUNT = 26;
// 26 parts and the end row.
extern const BodyPart gBodyParts[BODY_PART_COUNT + 1];

inline constexpr f32 BODY_BALL_RADIUS = 0.12102417f;  // ft: added to every part's radius by the sweep
inline constexpr f32 BODY_TEST_RANGE = 12.0f;         // ft from the figure's feet; beyond it no part is tested
inline constexpr f32 BODY_NO_PARTS = 999.9f;          // the distance of a figure without parts
inline constexpr f32 BODY_SWEEP_SECONDS = 1.0f / 30.0f;
inline constexpr f32 BODY_NO_HIT = 99.9f;             // the sweep's nearest hit before any part is tried

// ---- the tests ----
// The smallest distance from the point to a part's surface (distance to the
// sphere's centre or the capsule's segment, less the part's radius; the
// ball's own radius is not added). Negative inside a part; 999.9 for a
// figure with no pose yet (its bones cannot be read).
f32 Body_DistanceToBall(const Vec3& point, CharBody* body);
// The distance from p to the segment a-b (to a for a segment of no length).
f32 Body_PointSegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b);
// The ball's movement over the last 1/30 s (position - velocity / 30 to
// position) against every part widened by the ball's radius -> 1 with the
// hit nearest the start of the sweep: its point and unit normal. 0 when
// nothing is met, the ball does not move, the figure has no pose, or the
// ball is more than 12 ft from the figure's feet (then no bone is read).
int Body_SweepBall(const Ball* ball, CharBody* body, Vec3* point, Vec3* normal);

// The ray tests of the sweep. Each -> 1 on a hit with the distance along
// the sweep from start, the point and the unit normal there; 0 when the
// ray does not enter the shape between start and end (a ray that starts
// inside does not enter) or has no length.
int Body_RaySphere(const Vec3& start, const Vec3& end, const Vec3& centre, f32* distance, Vec3* point,
                   Vec3* normal, f32 radius);
// The capsule's side only (the cylinder around a-b, between its end
// planes). No hit for an axis of no length or a ray parallel to the axis.
int Body_RayCylinder(const Vec3& start, const Vec3& end, const Vec3& a, const Vec3& b, f32* distance, Vec3* point,
                     Vec3* normal, f32 radius);
// The side first, then the sphere around a, then the sphere around b: the
// first of them that is hit gives the result, even when a later one would
// be nearer.
int Body_RayCapsule(const Vec3& start, const Vec3& end, const Vec3& a, const Vec3& b, f32* distance, Vec3* point,
                    Vec3* normal, f32 radius);
