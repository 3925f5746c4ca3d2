// Posing the scene from the ring at a fractional playback position: each
// actor between its two recorded samples (with the motion it was blending
// out of, found by walking back through the ring), the ball, the two bats
// with the broken piece, and the particle bursts re-emitted with their age.
#include <cmath>
#include <cstring>

#include "anim/anim.h"
#include "anim/motion.h"
#include "camera/replay.h"
#include "camera/replay_playback.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "render/drawskin.h"
#include "render/scene.h"

namespace {

constexpr u32 kBrokenFlag = 0x10;
constexpr u32 kBreakBoneMask = 0x0F;
constexpr i32 kMotionEndsAfter = 3;  // frames in a row of one motion end the walk back
constexpr f32 kStepsPerSecond = 60.0f;

f32 Clamp01(f32 v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

const ReplayFrame& RingFrame(const ReplayBuffer& b, i32 frame) { return b.frames[Replay_ClampFrameToRing(frame)]; }

u16 MotionOf(const ReplayActorSample& s) { return static_cast<u16>(s.anim & REPLAY_ANIM_MOTION_MASK); }
f32 TimeOf(const ReplayActorSample& s) {
  return Clamp01(static_cast<f32>((s.anim >> REPLAY_ANIM_TIME_SHIFT) & 0xFFF) / 4095.0f);
}
f32 BlendOf(const ReplayActorSample& s) { return Clamp01(static_cast<f32>(s.anim >> REPLAY_ANIM_BLEND_SHIFT) / 255.0f); }
bool Mirrored(const ReplayActorSample& s) { return (s.facingAndFlags & REPLAY_MIRRORED) != 0; }
bool Shown(const ReplayActorSample& s) { return (s.facingAndFlags & REPLAY_SHOWN) != 0; }
// The draw-skin's play flags of a recorded motion: mirrored, else the
// header's own.
u32 PlayFlags(const ReplayActorSample& s) { return Mirrored(s) ? ANIM_PLAY_MIRRORED : ANIM_PLAY_HEADER_FLAGS; }

i32 PlaybackFrame() { return static_cast<i32>(std::floor(gReplayPlayback.position)); }

// The recorded rotation and position of a bat or the piece between two
// frames, as a world matrix.
Mat4 BatMatrix(const i8 rotationA[4], const i16 positionA[3], const i8 rotationB[4], const i16 positionB[3], f32 t) {
  Quat q;
  Quat_Slerp(&q, Replay_DecodeQuat(rotationA), Replay_DecodeQuat(rotationB), t);
  Mat4 m;
  Mat4_FromQuatTranslation(&m, q, Vec3_Lerp(Replay_DecodePosition(positionA), Replay_DecodePosition(positionB), t));
  return m;
}

// The time of the motion being blended out at the playback position: its
// time at frame k played on since then; looped motions wrap.
f32 PreviousMotionTime(u16 motion, const ReplayActorSample& atK, i32 n, i32 k, f32 t) {
  f32 time = TimeOf(atK);
  const AnimHeader* h = Anim_GetHeader(Anim_GetBodyBank(), motion, 0);
  if (h && h->duration > 0.0f) time += (static_cast<f32>(n - k) + t) / kStepsPerSecond / h->duration;
  if (h && (h->flags & ANIM_PLAY_LOOP)) time -= std::floor(time);
  return Clamp01(time);
}

}  // namespace

// ---- Actors ----

i32 Replay_FindPreviousMotion(i32 index, i32 n, u16 current, u16* motion) {
  const ReplayBuffer* b = Replay_GetBuffer();
  if (!b || index < 0 || index >= REPLAY_ACTORS) return -1;
  const i32 first = gReplayPlayback.firstFrame;
  if (n > gReplayPlayback.lastFrame) n = gReplayPlayback.lastFrame;
  // Frames first .. n are all in the ring: walked by slot, back from n's.
  auto motionAt = [&](i32 frame) {
    i32 slot = frame % REPLAY_RING_FRAMES;
    if (slot < 0) slot += REPLAY_RING_FRAMES;
    return MotionOf(b->frames[slot].actors[index]);
  };
  // A walk through frames that all play the current motion ends at the
  // ring's first frame, and no walk visits more than one ring of frames.
  i32 visits = 0;
  i32 k = n;
  while (k >= first && visits < REPLAY_MOTION_SEARCH_LIMIT && motionAt(k) == current) {
    --k;
    ++visits;
  }
  if (k < first || visits >= REPLAY_MOTION_SEARCH_LIMIT) return -1;
  ++visits;
  u16 previous = motionAt(k);
  i32 run = 0;
  for (i32 j = k - 1; j >= first && visits < REPLAY_MOTION_SEARCH_LIMIT; --j, ++visits) {
    const u16 m = motionAt(j);
    if (m == previous) {
      if (++run == kMotionEndsAfter) break;
    } else {
      previous = m;
      run = 0;
      k = j;
    }
  }
  if (previous == current) return -1;
  *motion = previous;
  return k;
}

void Replay_PlayActorSample(const ReplayActorSample& sA, const ReplayActorSample& sB, CharBody* body, i32 index,
                            f32 t) {
  const i32 n = PlaybackFrame();
  const u16 mA = MotionOf(sA), mB = MotionOf(sB);
  f32 tA = TimeOf(sA);
  const f32 tB = TimeOf(sB);
  f32 wA = BlendOf(sA);
  const f32 wB = BlendOf(sB);
  f32 time = tB;
  if (mA == mB) {
    if (tA > tB) tA -= 1.0f;  // the looped motion wrapped between the frames
    time = tA + t * (tB - tA);
    if (time < 0.0f) time += 1.0f;
  }
  if (mA != mB) wA = 0.0f;
  if (wA > wB) wA -= 1.0f;
  f32 blend = wA + t * (wB - wA);
  if (blend < 0.0f) blend += 1.0f;

  u16 previous = 0;
  const i32 k = blend < 1.0f ? Replay_FindPreviousMotion(index, n, mB, &previous) : -1;
  if (k < 0) {
    Char_PlayMotion(body, mB | static_cast<i32>(ANIM_MOTION_NO_BLEND), Mirrored(sB) ? 1 : 0, 1.0f);
    Char_SetAnimTime(body, time);
  } else {
    const ReplayBuffer* b = Replay_GetBuffer();
    const ReplayActorSample& atK = RingFrame(*b, k).actors[index];
    DrawSkin_RestoreAnimState(&body->modelData.drawSkin, previous, PlayFlags(atK), mB, PlayFlags(sB),
                              PreviousMotionTime(previous, atK, n, k, t), Clamp01(time), blend,
                              Motion_GetBlendTime(mB));
  }

  const Vec3 p = Vec3_Lerp(Replay_DecodePosition(sA.position), Replay_DecodePosition(sB.position), t);
  const f32 xyz[3] = {p.x, p.y, p.z};
  Char_SetPosition(body, xyz);
  const f32 fA = Replay_DecodeAngle(sA.facingAndFlags & REPLAY_FACING_MASK);
  const f32 fB = Replay_DecodeAngle(sB.facingAndFlags & REPLAY_FACING_MASK);
  Char_SetFacing(body, Angle_Lerp(fA, fB, t));
  if (gReplayPlayback.recordedCamera) {
    body->active = Shown(sA) && Shown(sB) ? 1 : 0;
  } else {
    body->active = 1;
    body->opacity = 255;
  }
  Char_AdvanceAnimation(body, 0, 0.0f);
}

void Replay_PlayActors(const ReplayFrame& a, const ReplayFrame& b, f32 t) {
  static constexpr u8 kZivAzuzActors[] = {0, 1, 9, 10, 11, 12, 13};
  auto play = [&](u8 index) {
    if (CharBody* body = Replay_GetActorBody(index))
      Replay_PlayActorSample(a.actors[index], b.actors[index], body, index, t);
  };
  if (Replay_IsZivAzuz()) {
    for (u8 index : kZivAzuzActors) play(index);
  } else {
    for (u8 index = 0; index < REPLAY_ACTORS; ++index) play(index);
  }
}

// ---- The ball ----

void Replay_PlayBall(const ReplayFrame& a, const ReplayFrame& b, f32 t) {
  const ReplayBall& ballA = a.ball;
  const ReplayBall& ballB = b.ball;
  Vec3 at = Vec3_Lerp(Replay_DecodePosition(ballA.position), Replay_DecodePosition(ballB.position), t);
  Player* holder = ballB.state == BALL_STATE_HELD ? FieldSlot_GetPlayer(ballB.holderSlot) : nullptr;
  if (ballB.state == BALL_STATE_HELD) {
    // In the hand nearer the recorded point (the bare hand only when
    // strictly nearer).
    const Vec3 p = Replay_DecodePosition(ballB.position);
    at = p;
    if (CharBody* c = Player_GetCharacter(holder)) {
      const int saved = DrawSkin_GetUpdateOnQuery();
      DrawSkin_SetUpdateOnQuery(1);
      f32 bare[3], glove[3];
      Char_GetBonePosition(c, CHAR_BONE_BARE_HAND, bare);
      Char_GetBonePosition(c, CHAR_BONE_GLOVE_HAND, glove);
      DrawSkin_SetUpdateOnQuery(saved);
      const Vec3 vb{bare[0], bare[1], bare[2]}, vg{glove[0], glove[1], glove[2]};
      at = Vec3_Distance(vb, p) < Vec3_Distance(vg, p) ? vb : vg;
    }
  }
  Ball_SetPosition(&gBall, at);
  for (int i = 0; i < 3; ++i) {
    const f32 sa = Replay_DecodeSpin(ballA.spin[i]);
    const f32 sb = Replay_DecodeSpin(ballB.spin[i]);
    gBall.displayAngles[i] = Angle_Lerp(sa, sb, t);
  }
  gBall.state = ballA.state;
  gBall.holder = holder;
}

// ---- The bats ----

void Replay_PlayBats(const ReplayFrame& a, const ReplayFrame& b, f32 t) {
  const ReplayBuffer* buffer = Replay_GetBuffer();
  if (!buffer) return;
  const ReplayPlayback& r = gReplayPlayback;
  const i32 n = PlaybackFrame();
  i32 broken = (buffer->batFlags & kBrokenFlag) ? 1 : 0;
  const i32 node = static_cast<i32>(buffer->batFlags & kBreakBoneMask);
  if (r.swingFrame > 0 && n < r.swingFrame) broken = 0;
  BatObject* first = &gGameBats[0];
  BatObject* second = &gGameBats[1];
  const ReplayTrack& batter = buffer->slotTracks[FIELDSLOT_BATTER];
  const ReplayTrack& onDeck = buffer->characterTracks[0];
  if (batter.player) Bat_SetHolderLook(first, const_cast<PlayerLook*>(&batter.look));
  if (onDeck.player) Bat_SetHolderLook(second, const_cast<PlayerLook*>(&onDeck.look));

  const ReplayBats& A = a.bats;
  const ReplayBats& B = b.bats;
  const i32 inHand = Replay_IsBatInHand(&A);
  const Mat4 bat = BatMatrix(A.bat1Rotation, A.bat1Position, B.bat1Rotation, B.bat1Position, t);
  const i32 firstBroken = buffer->firstBrokenFrame;
  if (broken && n >= firstBroken) {
    const Mat4 piece = BatMatrix(A.pieceRotation, A.piecePosition, B.pieceRotation, B.piecePosition, t);
    Bat_UpdateForReplay(first, &bat, &piece, broken, node, inHand);
  } else if (broken && r.swingFrame >= 0 && firstBroken > r.swingFrame) {
    // Between the swing and the break: the piece moves from where the bat
    // held it at the swing to where it was first recorded.
    const ReplayBats& S = RingFrame(*buffer, r.swingFrame).bats;
    const Mat4 atSwing = BatMatrix(S.bat1Rotation, S.bat1Position, S.bat1Rotation, S.bat1Position, 0.0f);
    Bat_UpdateForReplay(first, &atSwing, nullptr, 0, node, Replay_IsBatInHand(&S));
    Mat4 from;
    Mat4_Identity(&from);
    if (first->drawSkin) DrawSkin_GetBoneMatrix(first->drawSkin, node, &from);
    Quat qFrom;
    Quat_FromMat4(&qFrom, from);
    Vec3 pFrom;
    Mat4_GetTranslation(&pFrom, from);
    const ReplayBats& P = RingFrame(*buffer, firstBroken).bats;
    const f32 u = (r.position - static_cast<f32>(r.swingFrame)) / static_cast<f32>(firstBroken - r.swingFrame);
    Quat q;
    Quat_Slerp(&q, qFrom, Replay_DecodeQuat(P.pieceRotation), u);
    Mat4 piece;
    Mat4_FromQuatTranslation(&piece, q, Vec3_Lerp(pFrom, Replay_DecodePosition(P.piecePosition), u));
    Bat_UpdateForReplay(first, &bat, &piece, broken, node, inHand);
  } else {
    Bat_UpdateForReplay(first, &bat, nullptr, 0, node, inHand);
  }
  const Mat4 other = BatMatrix(A.bat2Rotation, A.bat2Position, B.bat2Rotation, B.bat2Position, t);
  Bat_UpdateForReplay(second, &other, nullptr, 0, 0, 0);
}

// ---- Particle bursts ----

void Replay_PlayParticleBursts(f32 t) {
  const ReplayBuffer* b = Replay_GetBuffer();
  Particles_StopAll();
  if (!b) return;
  const i32 n = PlaybackFrame();
  for (i32 k = gReplayPlayback.firstFrame; k <= n; ++k) {
    const ReplayBurst& burst = RingFrame(*b, k).burst;
    if (burst.kind < 0) continue;
    const Vec3 p = Replay_DecodePosition(burst.position);
    const f32 xyz[3] = {p.x, p.y, p.z};
    Particles_EmitAt(burst.kind, xyz, (static_cast<f32>(n - k) + t) / kStepsPerSecond);
  }
}
