// One replay frame: the packing of positions, angles and rotations, the
// actor list, and the sections Replay_RecordFrame writes (the play, the
// actors, the ball, the bats, the particle burst, the game camera). They
// only read the game: the same game plays whether it is recorded or not.
#include <cmath>
#include <cstring>

#include "anim/anim.h"
#include "camera/camera.h"
#include "camera/replay.h"
#include "game/ball.h"
#include "game/control.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "render/scene.h"

namespace {

constexpr i32 kGameModeZivAzuz = 3;  // the settings' game mode word
constexpr i32 kBatRootBone = 1;      // the bone a replay places when the bat is out of the hand
// Both share the buffer's batFlags byte: the low four bits hold the break kind, the next bit says
// the bat is broken. Kind 3 on a broken bat gives 0x13.
constexpr u32 kBrokenFlag = 0x10;
constexpr u32 kBreakBoneMask = 0x0F;

bool ZivAzuz() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == kGameModeZivAzuz; }

// Truncated toward zero and held to [low, high]; a value that is not a
// number gives nan.
i32 Saturate(f32 v, i32 low, i32 high, i32 nan) {
  // Only a NaN differs from itself. It has to leave here, because both range tests below are false
  // for it and the cast would be undefined.
  if (v != v) return nan;
  // The limits are tested while the value is still a float, since converting an out-of-range float
  // to an integer is undefined.
  if (v <= static_cast<f32>(low)) return low;
  if (v >= static_cast<f32>(high)) return high;
  return static_cast<i32>(v);
}

// Steps of a turn for an angle brought into [0, 2 pi); a full turn after
// rounding is 0.
i32 TurnSteps(f32 radians, f32 perRadian, i32 stepsPerTurn) {
  const f32 v = Angle_Wrap2Pi(radians) * perRadian;
  // Written as a negation so that a NaN, which fails every comparison, also ends as step 0.
  if (!(v >= 0.0f)) return 0;
  const i32 steps = v < static_cast<f32>(stepsPerTurn) ? static_cast<i32>(v) : stepsPerTurn;
  return steps >= stepsPerTurn ? 0 : steps;
}

void EncodePosition(i16 out[3], const f32 p[3]) { Replay_EncodePosition(out, Vec3{p[0], p[1], p[2]}); }

// The world matrix of a bat bone as the last build left it (the step has
// already updated the bats); the draw-skin's place without matrices.
void BatBoneMatrix(const BatObject* bat, i32 bone, Mat4* out) {
  const DrawSkin* skin = bat->drawSkin;
  const AnimSeq* seq = skin ? skin->sequencer : nullptr;
  // The unsigned cast turns a negative bone into a huge number, so one comparison rejects both
  // ends of the range.
  if (seq && seq->matrices && static_cast<u32>(bone) < seq->boneCount) {
    *out = seq->matrices[bone];
  } else {
    Mat4_Translation(out, skin ? skin->position : Vec3{0.0f, 0.0f, 0.0f});
  }
}

// Splits the matrix into its translation and a quaternion; a scale in it is not stored.
void EncodeMatrix(i16 position[3], i8 rotation[4], const Mat4& m) {
  Vec3 at;
  Mat4_GetTranslation(&at, m);
  Replay_EncodePosition(position, at);
  Quat q;
  Quat_FromMat4(&q, m);
  Replay_EncodeQuat(rotation, q);
}

}  // namespace

// ---- Packing ----

void Replay_EncodePosition(i16 out[3], const Vec3& point) {
  // Positions use the ball's own sample packing, so they have its range and precision.
  // Replay_DecodePosition must stay the exact counterpart.
  const BallSample s = Ball_PackSample(point);
  out[0] = s.x;
  out[1] = s.y;
  out[2] = s.z;
}

Vec3 Replay_DecodePosition(const i16 packed[3]) { return Ball_UnpackSample(BallSample{packed[0], packed[1], packed[2]}); }

void Replay_EncodeQuat(i8 out[4], const Quat& q) {
  f32 c[4] = {q.x, q.y, q.z, q.w};
  const f32 n2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3];
  // A quaternion already of unit length is left alone, and one of zero length skips the division
  // and packs as four zeros.
  if (std::fabs(n2 - 1.0f) > 1e-7f && n2 > 0.0f) {
    const f32 len = std::sqrt(n2);
    for (f32& v : c) v /= len;
  }
  for (int i = 0; i < 4; ++i) out[i] = static_cast<i8>(Saturate(c[i] * REPLAY_QUAT_SCALE, -127, 127, 0));
}

// The result is not normalised again, so the truncation done in packing leaves its length slightly
// off one.
Quat Replay_DecodeQuat(const i8 packed[4]) {
  constexpr f32 k = 1.0f / REPLAY_QUAT_SCALE;
  return Quat{packed[0] * k, packed[1] * k, packed[2] * k, packed[3] * k};
}

// The result is 0 to 4095, twelve bits, which leaves the top four bits of the word free for the
// flags Replay_EncodeActorSample adds. A quarter turn is about 1024.
u16 Replay_EncodeTurn(f32 radians) { return static_cast<u16>(TurnSteps(radians, REPLAY_STEPS_PER_RADIAN, 4096)); }
u8 Replay_EncodeSpin(f32 radians) { return static_cast<u8>(TurnSteps(radians, REPLAY_SPIN_STEPS_PER_RADIAN, 256)); }

// The four rotation bytes double as a marker written by Replay_RecordBats. Test it before using
// the first bat's pose: with the marker set, the rotation is no quaternion and the position was
// not written for that frame. The memcpy reads the bytes as one word without alignment or aliasing
// trouble.
int Replay_IsBatInHand(const ReplayBats* bats) {
  u32 word;
  std::memcpy(&word, bats->bat1Rotation, sizeof word);
  return word == REPLAY_BAT_IN_HAND ? 1 : 0;
}

ReplayActorPose Replay_DecodeActorSample(const ReplayActorSample& s) {
  ReplayActorPose pose{};
  pose.position = Replay_DecodePosition(s.position);
  pose.facing = Replay_DecodeAngle(s.facingAndFlags & REPLAY_FACING_MASK);
  pose.motionId = static_cast<u16>(s.anim & REPLAY_ANIM_MOTION_MASK);
  // Twelve bits of time, as a fraction of 4095: 0.5 is packed as 2047 and comes back as about
  // 0.4999.
  pose.animTime = static_cast<f32>((s.anim >> REPLAY_ANIM_TIME_SHIFT) & 0xFFF) / 4095.0f;
  pose.blend = static_cast<f32>(s.anim >> REPLAY_ANIM_BLEND_SHIFT) / 255.0f;
  pose.shown = (s.facingAndFlags & REPLAY_SHOWN) ? 1 : 0;
  pose.mirrored = (s.facingAndFlags & REPLAY_MIRRORED) ? 1 : 0;
  return pose;
}

// ---- The actor list ----

CharBody* Replay_GetActorBody(u8 index) {
  // The index is also the place in the frame's actors array, so these ranges fix the recorded
  // layout: 0-8 and 9-12 are field slots, 13 the first bench player, 14-15 the batting team's
  // coaches, and from 16 the umpires. Slots 9-13 count only while their player's action state is
  // not 0.
  if (index <= 8) return Player_GetCharacter(FieldSlot_GetPlayer(index));
  if (index <= 12) {
    const Player* p = FieldSlot_GetPlayer(index);
    return Player_GetActionState(p) != 0 ? Player_GetCharacter(p) : nullptr;
  }
  if (index == 13) {
    const Player* p = Char_GetBenchPlayer(0);
    return Player_GetActionState(p) != 0 ? Player_GetCharacter(p) : nullptr;
  }
  if (index <= 15) {
    const GameTeam* team = BattingTeam;
    return team ? Player_GetCharacter(team->coaches[index - 14]) : nullptr;
  }
  if (index < REPLAY_ACTORS) return Ump_GetCharacter(index - 16);
  return nullptr;
}

// ---- The sections ----

void Replay_RecordPlay(ReplayFrame* frame) {
  ReplayPlaySample& play = frame->play;
  play.playState = gGame.playState;
  play.framesInPlayState = static_cast<u16>(gGame.framesInState);
  const CharBody* batter = Player_GetCharacter(FieldSlot_GetPlayer(FIELDSLOT_BATTER));
  play.batterAction = batter ? batter->actionState : 0;
  // Replay_FixContactPath compares this count with its key to find the swing frame.
  play.batterFramesInAction = batter ? static_cast<u16>(batter->framesInState) : 0;
}

void Replay_EncodeActorSample(ReplayActorSample* sample, const CharBody* body) {
  EncodePosition(sample->position, body->position);
  u32 flags = static_cast<u32>(Replay_EncodeTurn(body->facing));
  if (body->active && !body->cameraHidden) flags |= REPLAY_SHOWN;
  if (body->mirrored) flags |= REPLAY_MIRRORED;
  sample->facingAndFlags = static_cast<u16>(flags);
  const u32 time = static_cast<u32>(Saturate(Char_GetAnimTime(body) * 4095.0f, 0, 4095, 0));
  // Full weight unless a blend is set up; 255 decodes to exactly 1.
  u32 blend = 255;
  const AnimSeq* seq = body->modelData.drawSkin.sequencer;
  if (seq && seq->blendDuration > 0.0f) blend = static_cast<u32>(Saturate(seq->blendWeight * 255.0f, 0, 255, 0));
  // The motion id is masked so that a wide one cannot spill into the time bits above it.
  sample->anim = (body->motionId & REPLAY_ANIM_MOTION_MASK) | (time << REPLAY_ANIM_TIME_SHIFT) |
                 (blend << REPLAY_ANIM_BLEND_SHIFT);
}

void Replay_RecordActors(ReplayFrame* frame) {
  // Samples of actors outside this list are not touched here and keep what the frame held before.
  static constexpr u8 kZivAzuzActors[] = {0, 1, 9, 10, 11, 12, 13};
  auto record = [frame](u8 index) {
    ReplayActorSample& sample = frame->actors[index];
    if (const CharBody* body = Replay_GetActorBody(index)) {
      Replay_EncodeActorSample(&sample, body);
    } else {
      // Frames are reused as the ring wraps, so an absent actor's sample is reset or an older one
      // would show through.
      sample = ReplayActorSample{};
    }
  };
  if (ZivAzuz()) {
    for (u8 index : kZivAzuzActors) record(index);
  } else {
    for (u8 index = 0; index < REPLAY_ACTORS; ++index) record(index);
  }
}

void Replay_RecordBall(ReplayFrame* frame) {
  ReplayBall& ball = frame->ball;
  ball.state = gBall.state;
  const Player* holder = gBall.holder;
  ball.holderSlot = holder ? holder->fieldSlot : static_cast<i8>(FIELDSLOT_NONE);
  ball.holderStatus = static_cast<i8>(Player_GetActionState(holder));
  Replay_EncodePosition(ball.position, gBall.position);
  // The second copy stays as recorded. The path fixes rewrite only the first, and Replay_EnterMode
  // restores it from this one before fixing again.
  std::memcpy(ball.recordedPosition, ball.position, sizeof ball.position);
  for (int i = 0; i < 3; ++i) ball.spin[i] = Replay_EncodeSpin(gBall.displayAngles[i]);
}

void Replay_RecordBats(ReplayBuffer* buffer, ReplayFrame* frame) {
  ReplayBats& bats = frame->bats;
  const BatObject& first = gGameBats[0];
  Mat4 m;
  if (first.inHand) {
    std::memcpy(bats.bat1Rotation, &REPLAY_BAT_IN_HAND, sizeof bats.bat1Rotation);
  } else {
    BatBoneMatrix(&first, kBatRootBone, &m);
    EncodeMatrix(bats.bat1Position, bats.bat1Rotation, m);
  }
  BatBoneMatrix(&gGameBats[1], kBatRootBone, &m);
  EncodeMatrix(bats.bat2Position, bats.bat2Rotation, m);
  // The piece's pose is written only while the piece is active; in other frames these fields are
  // left as they were.
  if (first.broken && Bat_IsBrokenPieceActive()) {
    Bat_GetBrokenPieceMatrix(first.breakKind, &m);
    EncodeMatrix(bats.piecePosition, bats.pieceRotation, m);
    // Set once, while still negative, so later frames do not move it.
    if (buffer->firstBrokenFrame < 0) buffer->firstBrokenFrame = buffer->frameCount;
  }
  // Kept per buffer rather than per frame: each recorded frame overwrites it, and the latest state
  // stands.
  buffer->batFlags = static_cast<u8>((static_cast<u32>(first.breakKind) & kBreakBoneMask) |
                                     (first.broken ? kBrokenFlag : 0u));
}

void Replay_RecordParticleBurst(ReplayFrame* frame) {
  ReplayBurst& burst = frame->burst;
  const ParticleBurst* last = Particles_GetLastBurst();
  // Kind -1 marks a frame without a burst.
  if (!last || last->emitter < 0) {
    burst = ReplayBurst{};
    burst.kind = -1;
    return;
  }
  Replay_EncodePosition(burst.position, Vec3{last->x, last->y, 0.0f});  // bursts lie on the ground
  // Going through a float loses nothing here, because integers up to 2^24 are exact in one and the
  // limits lie far below that.
  burst.kind = static_cast<i16>(Saturate(static_cast<f32>(last->emitter), -1, 32767, -1));
  burst.parameter = static_cast<i16>(Saturate(static_cast<f32>(last->count), -32768, 32767, 0));
}

void Replay_RecordGameCamera(ReplayFrame* frame) {
  ReplayCameraSample& cam = frame->camera;
  f32 target[3];
  GameCam_GetTarget(target);
  EncodePosition(cam.target, target);
  cam.yaw = Replay_EncodeTurn(GameCam_GetYaw());
  // Unlike the yaw, the pitch is kept signed, from -2048 to 2048 for half a turn either way; a
  // quarter turn down is about -1024.
  cam.pitch = static_cast<i16>(Saturate(Angle_WrapPi(GameCam_GetPitch()) * REPLAY_STEPS_PER_RADIAN, -2048, 2048, 0));
  // A negative distance or a NaN is stored as 0. DecodeCamera divides by the same scale.
  cam.distance = static_cast<u16>(Saturate(GameCam_GetDistance() * REPLAY_DISTANCE_SCALE, 0, 65535, 0));
  cam.viewAngle = Replay_EncodeTurn(GameCam_GetViewAngle());
}
