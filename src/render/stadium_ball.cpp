// The ball and the fielders against the ballpark: the bounce of a flight
// step (the game ball's and the path predictor's copies), the wall ray
// along the ball's flight and the push that keeps fielders out of walls.
#include <cmath>

#include "anim/anim.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/roles.h"
#include "render/render.h"
#include "render/stadium.h"

namespace {

constexpr Vec3 kMound{42.78f, 42.78f, 1.33f};
constexpr f32 kMoundClearance = 30.0f;  // ft: bounces this near the mound are never blocked
constexpr f32 kBounceCapZ = 22.0f;      // ft/s: the most a bounce throws a thrown ball up
constexpr f32 kBattedGroundFriction = 0.35f;
constexpr f32 kStopSpeed = 0.5f;        // ft/s
constexpr f32 kWallClearance = 2.5f;    // ft a fielder keeps from a wall
constexpr f32 kWallProbeRadius = 2.51f; // ft
constexpr f32 kPi = 3.14159265358979f;

// Probes since the last reset (diagnostics; tests count them).
i32 sProbes = 0;

bool IsGround(u8 s) { return s == STADIUM_SURFACE_DIRT || s == STADIUM_SURFACE_GRASS; }
bool IsObject(u8 s) { return s >= STADIUM_SURFACE_AUDIO_FIRST && s <= STADIUM_SURFACE_AUDIO_LAST; }
f32 Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

i32 Stadium_GetBounceProbeCount() { return sProbes; }
void Stadium_ResetBounceProbeCount() { sProbes = 0; }

i32 Stadium_BounceBall(Ball* ball, u8* surface, i32 battedPhase) {
  *surface = 0;
  sProbes += 1;
  // The game ball bounces only in logic steps; the predictor's copies probe
  // in slow-motion steps too (a prediction continued in a reduced step
  // would otherwise commit samples through the ground).
  if (ball == &gBall && !gGame.fullStep) return 0;
  const f32 r = STADIUM_BALL_RADIUS;
  const f32 s = ball->timeScale;
  const Vec3 p = ball->position;
  const Vec3 v = ball->velocity;
  const f32 start[3] = {p.x - v.x * s / 60.0f, p.y - v.y * s / 60.0f, p.z - v.z * s / 60.0f};
  const f32 end[3] = {p.x, p.y, p.z - r};
  StadiumQuery q;
  Stadium_InitCollisionQuery(&q, 0, 1, 0, 0);
  Stadium_QueryLine(start, end, &q);
  if (!(q.best <= 1.0f)) return 0;
  const u8 hitSurface = q.surface;
  Vec3 n{q.normal[0], q.normal[1], q.normal[2]};
  bool reseat = false;
  if (n.z >= 0.999f) {
    n = Vec3{0.0f, 0.0f, 1.0f};
  } else if (battedPhase == 0 && IsGround(hitSurface)) {
    n = Vec3{0.0f, 0.0f, 1.0f};
    reseat = true;
  }
  if (hitSurface == STADIUM_SURFACE_HOME_RUN || (hitSurface == STADIUM_SURFACE_THROW_THROUGH && battedPhase == 0) ||
      IsObject(hitSurface)) {
    *surface = hitSurface;  // passes through
    return 1;
  }
  // Rebound: restitution softened for hard impacts, friction on the slide.
  const StadiumSurfaceInfo* info = Stadium_GetSurfaceInfo(hitSurface);
  const f32 d = Dot(n, v);
  f32 k = -0.015f * (10.0f + d);
  k = k < 0.0f ? 0.0f : k > 1.0f ? 1.0f : k;
  const f32 e = info->restitution / (1.0f + k);
  const Vec3 rebound{v.x - (1.0f + e) * d * n.x, v.y - (1.0f + e) * d * n.y, v.z - (1.0f + e) * d * n.z};
  const Vec3 slide{v.x - d * n.x, v.y - d * n.y, v.z - d * n.z};
  f32 f = info->friction;
  if (battedPhase == 1 && IsGround(hitSurface) && n.z < 0.999f) f = kBattedGroundFriction;
  Vec3 w{rebound.x - f * slide.x, rebound.y - f * slide.y, rebound.z - f * slide.z};
  if (battedPhase == 0 && w.z > kBounceCapZ) w.z = kBounceCapZ;
  if (ball->speed < kStopSpeed) w = Vec3{0.0f, 0.0f, 0.0f};
  Ball_SetVelocity(ball, w, 0);
  // Placement: resting on the surface at the contact, then the rest of the
  // step along the new velocity unless that path is blocked.
  const f32 t = q.best;
  const Vec3 hit{start[0] + t * (end[0] - start[0]), start[1] + t * (end[1] - start[1]),
                 start[2] + t * (end[2] - start[2])};
  const f32 a[3] = {hit.x + r * n.x, hit.y + r * n.y, hit.z + r};
  const f32 rest = (1.0f - t) * s / 60.0f;
  const f32 b[3] = {a[0] + w.x * rest, a[1] + w.y * rest, a[2] + w.z * rest};
  int blocked = Stadium_IsPathBlocked(a, b);
  const Vec3 fromMound{p.x - kMound.x, p.y - kMound.y, p.z - kMound.z};
  if (battedPhase == 0 && std::sqrt(Dot(fromMound, fromMound)) < kMoundClearance) blocked = 0;
  const f32* to = blocked ? a : b;
  Ball_SetPosition(ball, Vec3{to[0], to[1], to[2]});
  if (reseat) {
    const f32 xy[2] = {to[0], to[1]};
    const f32 h = Stadium_GetGroundHeight(xy, nullptr);
    const f32 oldZ = ball->position.z;
    if (h + r > oldZ) {
      ball->position.z = h + r;
      Vec3 lifted = ball->velocity;
      lifted.z += 60.0f * (h + r - oldZ);
      Ball_SetVelocity(ball, lifted, 0);
    }
  }
  ball->spin = 0.0f;
  *surface = hitSurface;
  return 1;
}

void Stadium_CastWallRayBehindBall(StadiumWallHit* out) {
  const f32 h = std::atan2(gBall.velocity.y, gBall.velocity.x);
  const f32 xy[2] = {gBall.position.x, gBall.position.y};
  const f32 origin[3] = {gBall.position.x - 10.0f * std::cos(h), gBall.position.y - 10.0f * std::sin(h),
                         Stadium_GetGroundHeight(xy, nullptr) + 2.0f};
  Stadium_CastWallRay(origin, out, h);
}

void Stadium_PushPlayerOffWalls(Player* player) {
  if (!player || !player->character || !player->fielder) return;
  PlayerFielder* fielder = player->fielder;
  CharBody* body = player->character;
  fielder->wallContact = 0.0f;
  const f32 c[3] = {body->position[0], body->position[1], body->position[2] + 3.0f};
  StadiumQuery q;
  Stadium_InitCollisionQuery(&q, 0, 1, 1, 1);
  Stadium_QuerySphere(c, &q, kWallProbeRadius);
  if (!(q.best <= 1.0f)) return;
  Vec3 sum{0.0f, 0.0f, 0.0f};
  i32 pushes = 0;
  for (i32 i = 0; i < 16; ++i) {
    const f32 h = static_cast<f32>(i) * (kPi / 8.0f);
    StadiumWallHit hit{};
    Stadium_CastWallRay(c, &hit, h);
    if (hit.distance < kWallClearance) {
      // Back away from the wall along the ray; every ray starts from the
      // first centre, the moves add up on the character.
      const f32 back = -(kWallClearance - hit.distance + 0.01f);
      const f32 to[3] = {body->position[0] + std::cos(h) * back, body->position[1] + std::sin(h) * back,
                         body->position[2]};
      Char_SetPosition(body, to);
      sum.x += hit.normal[0];
      sum.y += hit.normal[1];
      sum.z += hit.normal[2];
      pushes += 1;
    }
  }
  if (pushes == 0) return;
  Vec3 n = sum;
  Vec3_Normalize(&n);
  Vec3 u{body->velocity[0], body->velocity[1], body->velocity[2]};
  Vec3_Normalize(&u);
  const f32 contact = -Dot(u, n);
  if (contact > fielder->wallContact) {
    fielder->wallContact = contact;
    fielder->wallNormal[0] = n.x;
    fielder->wallNormal[1] = n.y;
    fielder->wallNormal[2] = n.z;
  }
}
