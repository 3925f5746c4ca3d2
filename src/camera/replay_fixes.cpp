// The ball path fixes a replay makes on entry. The recorded pitch meets the
// bat only roughly (the ball and the swing are sampled in different
// places of the step), so the contact fix re-times the pitch to arrive at
// the swing frame, shifts it onto the bat and lets the batted ball blend
// back into its recorded flight by the end of the play. The catch fix
// brings each caught fly into the glove a frame early instead of letting it
// jump in. Both rewrite only the playback copy of the ball's position.
#include <cmath>

#include "camera/replay.h"
#include "camera/replay_playback.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/roles.h"

namespace {

constexpr u8 kSwingAction = 7;  // the batter's character action state while swinging
constexpr f32 kContactOffset = 0.15f;  // ft on x and y from the bat's line to the ball
constexpr f32 kGroundHeight = 0.25f;   // ft: a ball extrapolated below this was on the ground
constexpr i32 kMinCatchBlend = 5;      // frames

f32 Clamp01(f32 v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

const ReplayPlaySample& Play(i32 frame) { return Replay_GetFrameByNumber(frame)->play; }

bool InFlight(u8 state) {
  return state == PLAYSTATE_BALL_IN_FLIGHT || state == PLAYSTATE_LANDED_FAIR || state == PLAYSTATE_THROW;
}
bool PlayEnds(u8 state) {
  return state == PLAYSTATE_LANDED_FAIR || state == PLAYSTATE_BALL_HELD || state == PLAYSTATE_HOME_RUN ||
         state == PLAYSTATE_FOUL;
}

// How far along the bat from its bone 1 the ball meets it, by the kind of
// the play's break.
f32 Reach(u8 batBreakKind) {
  switch (batBreakKind) {
    case 2:
      return 0.8f;
    case 3:
      return 1.3f;
    case 4:
      return 2.8f;
    default:
      return 2.6f;
  }
}

// Where the recorded batter's bat met the ball at the swing frame `key`,
// minus where the recorded ball was at contact; zero without the bat's pose.
Vec3 ContactShift(const ReplayBuffer& b, i32 key, const Vec3& ballAtContact) {
  const Player* batter = b.slotTracks[FIELDSLOT_BATTER].player;
  const PlayerBatter* part = batter ? batter->batter : nullptr;
  const CharBody* body = batter ? batter->character : nullptr;
  if (!part || !body || key < 0 || key >= BATTER_SWING_TRAIL || !(part->swingTrailMask & (1u << key))) return Vec3{};
  const BatterSwingSample& sample = part->swingTrail[key];
  const f32 scale = body->scale > 0.0f ? body->scale : 1.0f;
  const f32 reach = Reach(b.batBreakKind) / scale;
  const Vec3 point{sample.point[0], sample.point[1], sample.point[2]};
  const Vec3 axis{sample.axis[0], sample.axis[1], sample.axis[2]};
  const Vec3 x = Vec3_Add(Vec3_Add(point, Vec3_Scale(axis, reach)), Vec3{kContactOffset, kContactOffset, 0.0f});
  return Vec3_Sub(x, ballAtContact);
}

}  // namespace

Vec3 Replay_GetBallPosition(i32 frame) { return Replay_DecodePosition(Replay_GetFrameByNumber(frame)->ball.position); }

void Replay_SetBallPosition(i32 frame, const Vec3& position) {
  Replay_EncodePosition(Replay_GetFrameByNumber(frame)->ball.position, position);
}

Vec3 Replay_GetRecordedBallPosition(f32 frame) {
  const f32 m = std::floor(frame);
  const f32 f = frame - m;
  const i32 n = static_cast<i32>(m);
  const Vec3 a = Replay_DecodePosition(Replay_GetFrameByNumber(n)->ball.recordedPosition);
  if (f <= 0.0f) return a;
  return Vec3_Lerp(a, Replay_DecodePosition(Replay_GetFrameByNumber(n + 1)->ball.recordedPosition), f);
}

void Replay_FixContactPath(i32 key) {
  ReplayPlayback& r = gReplayPlayback;
  const ReplayBuffer* b = Replay_GetBuffer();
  if (!b) return;
  i32 release = -1, contact = -1, swing = -1, end = -1;
  bool inFlightSeen = false;
  r.swingFrame = -1;
  for (i32 k = r.firstFrame; k <= r.lastFrame; ++k) {
    const ReplayPlaySample& p = Play(k);
    if (release < 0 && p.playState == PLAYSTATE_RELEASED && p.framesInPlayState < 2) release = k;
    if (!inFlightSeen && p.playState == PLAYSTATE_BALL_IN_FLIGHT) {
      inFlightSeen = true;
      contact = k - 1;
      r.swingFrame = contact;
      // Contact without the swing action (a bunt, a check): the swing is
      // the contact.
      if (p.batterAction != kSwingAction) swing = contact;
    }
    if (swing < 0 && p.batterAction == kSwingAction && p.batterFramesInAction == key) swing = k;
    if (end < 0 && PlayEnds(p.playState)) end = k - 1;
  }
  if (release < 0 || contact < 0 || swing < 0 || end < 0 || swing >= end) return;
  r.swingFrame = swing;
  const Vec3 shift = ContactShift(*b, key, Replay_DecodePosition(Replay_GetFrameByNumber(contact)->ball.recordedPosition));
  // The pitch, re-timed to arrive at the swing frame.
  for (i32 k = release; k <= swing; ++k) {
    const f32 u = swing > release ? Clamp01(static_cast<f32>(k - release) / static_cast<f32>(swing - release)) : 1.0f;
    const Vec3 at = Replay_GetRecordedBallPosition(static_cast<f32>(release) + u * static_cast<f32>(contact - release));
    Replay_SetBallPosition(k, Vec3_Add(at, Vec3_Scale(shift, u)));
  }
  // The batted ball, from the bat back into its recorded flight.
  for (i32 k = swing; k <= end; ++k) {
    const f32 u = Clamp01(1.0f - static_cast<f32>(k - swing) / static_cast<f32>(end - swing));
    const Vec3 at = Replay_GetRecordedBallPosition(static_cast<f32>(end) - u * static_cast<f32>(end - contact));
    Replay_SetBallPosition(k, Vec3_Add(at, Vec3_Scale(shift, u)));
  }
}

void Replay_BlendBallPathIntoCatch(i32 start, i32 caught) {
  const Vec3 d = Vec3_Sub(Replay_GetBallPosition(caught), Replay_GetBallPosition(caught - 1));
  for (i32 k = start; k < caught; ++k) {
    const f32 u = Clamp01(static_cast<f32>(k - start) / static_cast<f32>(caught - start));
    Replay_SetBallPosition(k, Vec3_Add(Replay_GetBallPosition(k), Vec3_Scale(d, u)));
  }
}

void Replay_FixCatchPaths() {
  const ReplayPlayback& r = gReplayPlayback;
  if (!Replay_GetBuffer()) return;
  i32 caught = -1, ground = -1, thrown = -1;
  for (i32 k = r.firstFrame; k <= r.lastFrame; ++k) {
    const ReplayPlaySample& p = Play(k);
    // The frame before the ring's first is not part of this recording.
    const bool before = k > r.firstFrame;
    if (p.playState == PLAYSTATE_THROW && p.framesInPlayState < 2 && thrown < 0) {
      thrown = k - 1;
      caught = ground = -1;
    }
    if (before && InFlight(p.playState)) {
      const f32 z0 = Replay_DecodePosition(Replay_GetFrameByNumber(k - 1)->ball.recordedPosition).z;
      const f32 z1 = Replay_DecodePosition(Replay_GetFrameByNumber(k)->ball.recordedPosition).z;
      if (2.0f * z0 - z1 < kGroundHeight) ground = k - 1;
    }
    if (before && p.playState == PLAYSTATE_BALL_HELD && InFlight(Play(k - 1).playState)) caught = k - 1;
    if (caught >= 0) {
      const i32 start = ground >= 0 ? ground : (thrown >= 0 ? thrown : r.swingFrame);
      if (start >= 0 && caught - start >= kMinCatchBlend && caught < r.lastFrame)
        Replay_BlendBallPathIntoCatch(start, caught);
      caught = ground = thrown = -1;
    }
  }
}
