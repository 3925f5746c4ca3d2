// The replay recorder: while a play runs, the game step stores one frame
// per update step into a ring of 1500 frames (the last 25 s), and when
// recording starts it saves who stood in each field slot and bench entry
// and what they looked like, so that a replay can put the same people back
// after the scene has changed. Everything lives in one buffer that the
// resource manager allocates with the game set and Replay_Clear zeroes at
// every game set-up; nothing is allocated per recording or per frame.
//
// Packing (every conversion from float truncates toward zero):
// - positions: three i16 of (feet - 100) x 64, the ball path's packing
//   (-412 to about 612 ft in 1/64 ft; beyond it they saturate, a value that
//   is not a number gives -32768);
// - angles: 4096 steps a turn (651.8986 a radian), or 256 for the ball's
//   spin; turns are brought into [0, 2 pi) first and a full turn after
//   rounding is stored as 0;
// - rotations: unit quaternions (x, y, z, w), each component x 127 in an i8.
//
// The frames are little-endian records of fixed layout (the field table
// below); the header and tracks hold host pointers and live in memory only.
#pragma once

#include <bit>
#include <cstddef>

#include "anim/character.h"
#include "base/math.h"
#include "camera/camera.h"
#include "platform/types.h"

struct GameTeam;
struct Player;

inline constexpr i32 REPLAY_RING_FRAMES = 1500;  // 25 s of update steps
inline constexpr i32 REPLAY_ACTORS = 20;
inline constexpr i32 REPLAY_SLOT_TRACKS = 13;       // one per field slot
inline constexpr i32 REPLAY_CHARACTER_TRACKS = 17;  // one per bench entry
inline constexpr u32 REPLAY_BUFFER_SIZE = 570272;
inline constexpr u8 REPLAY_NO_BAT_BREAK = 255;
// The first bat's rotation field when the bat was in a hand (no position
// is written then).
inline constexpr u32 REPLAY_BAT_IN_HAND = 0xDEADBEEFu;

// Conversions.
inline constexpr f32 REPLAY_STEPS_PER_RADIAN = 651.8986f;      // 4096 steps a turn
inline constexpr f32 REPLAY_SPIN_STEPS_PER_RADIAN = 40.74366f;  // 256 steps a turn
inline constexpr f32 REPLAY_RADIANS_PER_STEP = MATH_TWO_PI / 4096.0f;
inline constexpr f32 REPLAY_RADIANS_PER_SPIN_STEP = MATH_TWO_PI / 256.0f;
inline constexpr f32 REPLAY_QUAT_SCALE = 127.0f;
inline constexpr f32 REPLAY_DISTANCE_SCALE = 64.0f;  // camera distance: 1/64 ft

// facingAndFlags of an actor sample.
inline constexpr u16 REPLAY_FACING_MASK = 0x0FFF;
inline constexpr u16 REPLAY_SHOWN = 0x1000;     // the figure was shown
inline constexpr u16 REPLAY_MIRRORED = 0x8000;  // its motion played mirrored
// anim of an actor sample: motion id, time x 4095, blend byte.
inline constexpr u32 REPLAY_ANIM_MOTION_MASK = 0xFFF;
inline constexpr u32 REPLAY_ANIM_TIME_SHIFT = 12;
inline constexpr u32 REPLAY_ANIM_BLEND_SHIFT = 24;

// ---- One frame (332 bytes) ----
// An actor's pose; an actor with no figure is 12 zero bytes.
struct ReplayActorSample {
  i16 position[3];
  u16 facingAndFlags;  // bits 0-11 facing, REPLAY_SHOWN, REPLAY_MIRRORED; bits 13-14 zero
  u32 anim;            // bits 0-11 motion, 12-23 time x 4095, 24-31 blend (255: not blending)
};
static_assert(sizeof(ReplayActorSample) == 12 && offsetof(ReplayActorSample, anim) == 8);

struct ReplayBall {
  u8 state;                // BALL_STATE_*
  i8 holderSlot;           // field slot of the holder or last thrower, -1 (255) none
  i8 holderStatus;         // the holder's action state (playback does not read it)
  u8 align0;
  i16 position[3];         // what playback uses (its path fixes rewrite it)
  i16 recordedPosition[3]; // as recorded
  u8 spin[3];              // the three display angles, 256 steps a turn
  u8 pad;
};

// Rotations are 4-aligned within the frame: the first may hold the 32-bit
// marker REPLAY_BAT_IN_HAND.
struct ReplayBats {
  i16 bat1Position[3];
  u8 align0[2];
  i8 bat1Rotation[4];
  i16 bat2Position[3];
  u8 align1[2];
  i8 bat2Rotation[4];
  i16 piecePosition[3];
  u8 align2[2];
  i8 pieceRotation[4];
};

struct ReplayCameraSample {
  i16 target[3];
  u16 yaw;        // 0..4095
  i16 pitch;      // signed steps
  u16 distance;   // ft x 64
  u16 viewAngle;  // 0..4095
};

struct ReplayBurst {
  i16 position[3];
  i16 kind;       // the particle emitter, -1 none
  i16 parameter;  // its particle count
};

struct ReplayPlaySample {
  u8 playState;
  u8 align0;
  u16 framesInPlayState;
  u8 batterAction;  // the batter's action state, 0 without a batter
  u8 align1;
  u16 batterFramesInAction;
};

struct ReplayFrame {
  i32 frameNumber;
  ReplayActorSample actors[REPLAY_ACTORS];
  ReplayBall ball;
  ReplayBats bats;
  ReplayCameraSample camera;
  ReplayBurst burst;
  ReplayPlaySample play;
};

// The frame's fields: name, byte offset and size. Everything not listed is
// one of the nine bytes of alignment (the align* members).
struct ReplayField {
  const char* name;
  u32 offset;
  u32 size;
};
inline constexpr ReplayField REPLAY_FRAME_LAYOUT[] = {
    {"frameNumber", 0, 4},                  // 0
    {"actors", 4, 240},                     // 1
    {"ball.state", 244, 1},                 // 2
    {"ball.holderSlot", 245, 1},            // 3
    {"ball.holderStatus", 246, 1},          // 4
    {"ball.position", 248, 6},              // 5
    {"ball.recordedPosition", 254, 6},      // 6
    {"ball.spin", 260, 3},                  // 7
    {"ball.pad", 263, 1},                   // 8
    {"bats.bat1Position", 264, 6},          // 9
    {"bats.bat1Rotation", 272, 4},          // 10
    {"bats.bat2Position", 276, 6},          // 11
    {"bats.bat2Rotation", 284, 4},          // 12
    {"bats.piecePosition", 288, 6},         // 13
    {"bats.pieceRotation", 296, 4},         // 14
    {"camera.target", 300, 6},              // 15
    {"camera.yaw", 306, 2},                 // 16
    {"camera.pitch", 308, 2},               // 17
    {"camera.distance", 310, 2},            // 18
    {"camera.viewAngle", 312, 2},           // 19
    {"burst.position", 314, 6},             // 20
    {"burst.kind", 320, 2},                 // 21
    {"burst.parameter", 322, 2},            // 22
    {"play.playState", 324, 1},             // 23
    {"play.framesInPlayState", 326, 2},     // 24
    {"play.batterAction", 328, 1},          // 25
    {"play.batterFramesInAction", 330, 2},  // 26
};
inline constexpr u32 REPLAY_FRAME_SIZE = 332;
inline constexpr u32 REPLAY_FRAME_ALIGNMENT_BYTES = 9;

constexpr bool ReplayField_Is(u32 index, std::size_t offset, std::size_t size) {
  return REPLAY_FRAME_LAYOUT[index].offset == offset && REPLAY_FRAME_LAYOUT[index].size == size;
}
// The table tiles the frame in order, leaving exactly the alignment bytes.
constexpr bool ReplayFrameLayoutTiles() {
  u32 end = 0, used = 0;
  for (const ReplayField& f : REPLAY_FRAME_LAYOUT) {
    if (f.offset < end) return false;
    end = f.offset + f.size;
    used += f.size;
  }
  return end == REPLAY_FRAME_SIZE && used + REPLAY_FRAME_ALIGNMENT_BYTES == REPLAY_FRAME_SIZE;
}
static_assert(std::endian::native == std::endian::little, "frames are little-endian records");
static_assert(sizeof(ReplayFrame) == REPLAY_FRAME_SIZE && alignof(ReplayFrame) == 4);
static_assert(ReplayFrameLayoutTiles());
static_assert(ReplayField_Is(0, offsetof(ReplayFrame, frameNumber), sizeof(ReplayFrame::frameNumber)));
static_assert(ReplayField_Is(1, offsetof(ReplayFrame, actors), sizeof(ReplayFrame::actors)));
static_assert(ReplayField_Is(2, offsetof(ReplayFrame, ball.state), sizeof(ReplayBall::state)));
static_assert(ReplayField_Is(3, offsetof(ReplayFrame, ball.holderSlot), sizeof(ReplayBall::holderSlot)));
static_assert(ReplayField_Is(4, offsetof(ReplayFrame, ball.holderStatus), sizeof(ReplayBall::holderStatus)));
static_assert(ReplayField_Is(5, offsetof(ReplayFrame, ball.position), sizeof(ReplayBall::position)));
static_assert(ReplayField_Is(6, offsetof(ReplayFrame, ball.recordedPosition), sizeof(ReplayBall::recordedPosition)));
static_assert(ReplayField_Is(7, offsetof(ReplayFrame, ball.spin), sizeof(ReplayBall::spin)));
static_assert(ReplayField_Is(8, offsetof(ReplayFrame, ball.pad), sizeof(ReplayBall::pad)));
static_assert(ReplayField_Is(9, offsetof(ReplayFrame, bats.bat1Position), sizeof(ReplayBats::bat1Position)));
static_assert(ReplayField_Is(10, offsetof(ReplayFrame, bats.bat1Rotation), sizeof(ReplayBats::bat1Rotation)));
static_assert(ReplayField_Is(11, offsetof(ReplayFrame, bats.bat2Position), sizeof(ReplayBats::bat2Position)));
static_assert(ReplayField_Is(12, offsetof(ReplayFrame, bats.bat2Rotation), sizeof(ReplayBats::bat2Rotation)));
static_assert(ReplayField_Is(13, offsetof(ReplayFrame, bats.piecePosition), sizeof(ReplayBats::piecePosition)));
static_assert(ReplayField_Is(14, offsetof(ReplayFrame, bats.pieceRotation), sizeof(ReplayBats::pieceRotation)));
static_assert(ReplayField_Is(15, offsetof(ReplayFrame, camera.target), sizeof(ReplayCameraSample::target)));
static_assert(ReplayField_Is(16, offsetof(ReplayFrame, camera.yaw), sizeof(ReplayCameraSample::yaw)));
static_assert(ReplayField_Is(17, offsetof(ReplayFrame, camera.pitch), sizeof(ReplayCameraSample::pitch)));
static_assert(ReplayField_Is(18, offsetof(ReplayFrame, camera.distance), sizeof(ReplayCameraSample::distance)));
static_assert(ReplayField_Is(19, offsetof(ReplayFrame, camera.viewAngle), sizeof(ReplayCameraSample::viewAngle)));
static_assert(ReplayField_Is(20, offsetof(ReplayFrame, burst.position), sizeof(ReplayBurst::position)));
static_assert(ReplayField_Is(21, offsetof(ReplayFrame, burst.kind), sizeof(ReplayBurst::kind)));
static_assert(ReplayField_Is(22, offsetof(ReplayFrame, burst.parameter), sizeof(ReplayBurst::parameter)));
static_assert(ReplayField_Is(23, offsetof(ReplayFrame, play.playState), sizeof(ReplayPlaySample::playState)));
static_assert(ReplayField_Is(24, offsetof(ReplayFrame, play.framesInPlayState),
                             sizeof(ReplayPlaySample::framesInPlayState)));
static_assert(ReplayField_Is(25, offsetof(ReplayFrame, play.batterAction), sizeof(ReplayPlaySample::batterAction)));
static_assert(ReplayField_Is(26, offsetof(ReplayFrame, play.batterFramesInAction),
                             sizeof(ReplayPlaySample::batterFramesInAction)));

// ---- The buffer ----
// Who stood in a field slot or bench entry when recording started, and
// how his figure looked and moved then.
struct ReplayTrack {
  Player* player;    // null: empty, the rest is not written
  i32 actionState;   // Player_GetActionState
  u16 motionId;
  f32 animTime;      // Char_GetAnimTime
  i32 playFlags;     // the mirrored byte, sign-extended (non-zero: mirrored)
  f32 position[3];   // ft
  f32 facing;        // radians
  PlayerLook look;   // the whole appearance record
};

// The one replay buffer: zeroed by Replay_Clear at every game set-up,
// never saved. Frame number n lives in frames[n mod 1500].
struct ReplayBuffer {
  i32 frameCount;        // frames since recording started; the next frame's number
  i32 recording;         // 1 while recording
  u8 batFlags;           // bits 0-3 the broken piece's bat bone, bit 4 the bat has broken
  i32 firstBrokenFrame;  // the first frame with a broken piece + 1; -1 until then
  GameTeam* battingTeam;   // the sides when recording started
  GameTeam* fieldingTeam;
  Player* firstCharacter;  // bench entry 0 (the on-deck batter) when recording started
  ReplayTrack slotTracks[REPLAY_SLOT_TRACKS];
  ReplayTrack characterTracks[REPLAY_CHARACTER_TRACKS];
  u8 batBreakKind;       // Replay_SetBatBreakKind; 255 while the bat is whole
  ReplayFrame frames[REPLAY_RING_FRAMES];
};
// The frames start where the console's 32-byte header and 30 tracks of
// 2408 bytes would end, or before.
static_assert(offsetof(ReplayBuffer, frames) <= 72272);
static_assert(REPLAY_RING_FRAMES * sizeof(ReplayFrame) == 498000);
static_assert(sizeof(ReplayBuffer) <= REPLAY_BUFFER_SIZE);

// The replay modes' playback record. The recorder keeps its available
// flag; the replay modes fill the rest when they start. Never saved.
struct ReplayPlayback {
  i32 firstFrame;       // the smallest and largest frame numbers in the ring
  i32 lastFrame;
  f32 position;         // fractional frame number
  u8 autoPlay;
  u8 recordedCamera;
  i32 swingFrame;       // -1 none
  u8 available;         // a finished recording can be replayed
  ReplayTrack savedSlotTracks[REPLAY_SLOT_TRACKS];
  ReplayTrack savedCharacterTracks[REPLAY_CHARACTER_TRACKS];
};
extern ReplayPlayback gReplayPlayback;

// ---- Operations (with those of camera/camera.h the game calls) ----
// The buffer taken by the last Replay_Clear while the resource manager
// still holds it; null without one (then nothing records).
ReplayBuffer* Replay_GetBuffer();
i32 Replay_GetFrameCount();
// 0 while recording, else the available flag.
i32 Replay_IsAvailable();
void Replay_SetAvailable();
// The slot for the next frame: frames[frameCount mod 1500].
ReplayFrame* Replay_GetCurrentFrameSlot();
// Smallest / largest frame number over ring slots 0 .. min(frameCount,
// 1500) - 1 (slot 0 alone for 0 or 1 frames).
i32 Replay_GetFirstFrame();
i32 Replay_GetLastFrame();
// The ring slot of a frame number, held to the playback record's first and
// last frames.
i32 Replay_ClampFrameToRing(i32 frame);
// The figure of an actor 0-19 (null when there is none): 0-8 the fielders,
// 9-12 the batter and runners when active, 13 bench entry 0 when active,
// 14-15 the batting side's coaches, 16-19 the umpires.
CharBody* Replay_GetActorBody(u8 index);
// Saves the player's slot into a track.
void Replay_SaveTrack(ReplayTrack* track, Player* player);
// The frames are numbered but not written (VARDLE_TEST_RECORDER=count).
void Replay_SetTestCountOnly(int on);

// The frame's sections, as Replay_RecordFrame writes them.
void Replay_RecordPlay(ReplayFrame* frame);
void Replay_RecordActors(ReplayFrame* frame);
void Replay_EncodeActorSample(ReplayActorSample* sample, const CharBody* body);
void Replay_RecordBall(ReplayFrame* frame);
// Also keeps the buffer's batFlags and firstBrokenFrame.
void Replay_RecordBats(ReplayBuffer* buffer, ReplayFrame* frame);
void Replay_RecordParticleBurst(ReplayFrame* frame);
void Replay_RecordGameCamera(ReplayFrame* frame);

// ---- Packing ----
void Replay_EncodePosition(i16 out[3], const Vec3& point);
Vec3 Replay_DecodePosition(const i16 packed[3]);
// Normalised first when its squared length is off 1 by more than 1e-7.
void Replay_EncodeQuat(i8 out[4], const Quat& q);
Quat Replay_DecodeQuat(const i8 packed[4]);
// An angle in steps (4096 or 256 a turn) brought into [0, 2 pi) first.
u16 Replay_EncodeTurn(f32 radians);
u8 Replay_EncodeSpin(f32 radians);
// Steps back to radians (signed steps for the pitch).
inline f32 Replay_DecodeAngle(i32 steps) { return static_cast<f32>(steps) * REPLAY_RADIANS_PER_STEP; }
inline f32 Replay_DecodeSpin(u8 steps) { return static_cast<f32>(steps) * REPLAY_RADIANS_PER_SPIN_STEP; }
// 1 when the first bat's rotation field holds REPLAY_BAT_IN_HAND.
int Replay_IsBatInHand(const ReplayBats* bats);

// An actor sample read back: time and blend as fractions 0..1.
struct ReplayActorPose {
  Vec3 position;
  f32 facing;  // [0, 2 pi)
  u16 motionId;
  f32 animTime;
  f32 blend;
  u8 shown;
  u8 mirrored;
};
ReplayActorPose Replay_DecodeActorSample(const ReplayActorSample& sample);
