// The replay camera scripts: the interpreter that runs a script up to its
// next key (the stretch of the recording to show, and the camera's set-up
// and moves meanwhile) and the replay camera computed from its state every
// action-replay step. The words are constant data, possibly damaged: an
// opcode outside the set, or the end of the words, ends the script; marks
// outside 0-17 read 0; durations and key windows stay within 2^30 steps.
#include <cmath>

#include "anim/character.h"
#include "camera/camera.h"
#include "camera/replay_camera.h"
#include "camera/replaycam_code.h"
#include "game/ball.h"

namespace {

constexpr i64 kStepLimit = i64{1} << 30;
constexpr f32 kDeg = 0.017453292f;

// The replay camera: made by ActionReplay_Init, written every step.
Camera sCamera;

i32 ClampSteps(i64 n) { return static_cast<i32>(n > kStepLimit ? kStepLimit : (n < -kStepLimit ? -kStepLimit : n)); }

// Whole steps of a frame span at a speed (toward zero), held within the
// step limit.
i32 TruncSteps(f32 v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<f32>(kStepLimit)) return static_cast<i32>(kStepLimit);
  if (v <= -static_cast<f32>(kStepLimit)) return static_cast<i32>(-kStepLimit);
  return static_cast<i32>(v);
}

// A speed of 0 counts as one frame a step where a duration divides by it.
f32 DivisorSpeed(f32 speed) { return speed == 0.0f ? 1.0f : speed; }

i32 Mark(const ReplayScriptState& st, u32 word) {
  const i8 m = static_cast<i8>(word & 0xFF);
  return m >= 0 && m < REPLAY_MARKS ? st.marks[m] : 0;
}
// A mark plus an offset, as a frame number.
f32 MarkFrame(const ReplayScriptState& st, u32 mark, u32 offset) {
  return static_cast<f32>(static_cast<i64>(Mark(st, mark)) + static_cast<i32>(offset));
}

void Set3(f32* out, const u32* w) {
  for (int i = 0; i < 3; ++i) out[i] = ReplayCam_Fixed(w[i]);
}
void Copy3(f32* out, const f32* in) {
  for (int i = 0; i < 3; ++i) out[i] = in[i];
}
void Lerp3(f32* out, const f32* from, const f32* to, f32 u) {
  for (int i = 0; i < 3; ++i) out[i] = from[i] + u * (to[i] - from[i]);
}
Vec3 V(const f32* p) { return Vec3{p[0], p[1], p[2]}; }

// The point of an orbit (azimuth, elevation, distance) about a centre.
Vec3 OrbitPoint(const Vec3& c, const f32* orbit) {
  const f32 a = orbit[0], e = orbit[1], d = orbit[2];
  const f32 ce = std::cos(e);
  return Vec3{c.x + d * ce * std::cos(a), c.y + d * ce * std::sin(a), c.z + d * std::sin(e)};
}

// An eye move between an orbit and a point: the orbit side becomes a point
// about its own target, and both ends are points from then on.
void EyesToPoints(ReplayScriptState* st) {
  if (st->eyeFromAbsolute == st->eyeToAbsolute) return;
  if (st->eyeFromAbsolute) {
    const Vec3 p = OrbitPoint(V(st->targetTo), st->eyeTo);
    st->eyeTo[0] = p.x, st->eyeTo[1] = p.y, st->eyeTo[2] = p.z;
  } else {
    const Vec3 p = OrbitPoint(V(st->targetFrom), st->eyeFrom);
    st->eyeFrom[0] = p.x, st->eyeFrom[1] = p.y, st->eyeFrom[2] = p.z;
  }
  st->eyeFromAbsolute = st->eyeToAbsolute = 1;
}

void CancelMove(ReplayScriptState* st) {
  st->elapsed = st->duration = st->remaining = 0;
  st->markTimed = 0;
}

// A new move starts: the from values go to where the old move has brought
// them (the ratio is not limited to 1), then the move's clock restarts.
void Settle(ReplayScriptState* st, bool view) {
  if (st->duration != 0) {
    const f32 r = static_cast<f32>(st->elapsed) / static_cast<f32>(st->duration);
    Lerp3(st->targetFrom, st->targetFrom, st->targetTo, r);
    // An eye between an orbit and a point is settled as points.
    EyesToPoints(st);
    Lerp3(st->eyeFrom, st->eyeFrom, st->eyeTo, r);
    if (view) st->viewFrom = st->viewFrom + r * (st->viewTo - st->viewFrom);
  }
  st->elapsed = 0;
}

void StartTimedMove(ReplayScriptState* st, u32 n) {
  st->duration = st->remaining = ClampSteps(static_cast<i32>(n));
}

// A move that lasts until the playback position reaches a mark.
void StartMarkMove(ReplayScriptState* st, u32 mark, u32 offset) {
  st->markTimed = 1;
  st->goal = MarkFrame(*st, mark, offset);
  st->duration = st->remaining = TruncSteps((st->goal - st->keyStartPos) / DivisorSpeed(st->keySpeed));
  st->elapsed = 0;
}

void SetEye(ReplayScriptState* st, const u32* w, i32 absolute) {
  Set3(st->eyeFrom, w);
  Copy3(st->eyeTo, st->eyeFrom);
  st->eyeFromAbsolute = st->eyeToAbsolute = absolute;
  st->viewFrom = st->viewTo = ReplayCam_Fixed(w[3]);
  CancelMove(st);
}

void MoveEye(ReplayScriptState* st, const u32* w, i32 absolute) {
  st->markTimed = 0;
  st->eyeToAbsolute = absolute;
  Settle(st, true);
  Set3(st->eyeTo, w + 1);
  st->viewTo = ReplayCam_Fixed(w[4]);
  StartTimedMove(st, w[0]);
}

void MoveEyeToMark(ReplayScriptState* st, const u32* w, i32 absolute) {
  st->eyeToAbsolute = absolute;
  Settle(st, true);
  StartMarkMove(st, w[0], w[1]);
  Set3(st->eyeTo, w + 2);
  st->viewTo = ReplayCam_Fixed(w[5]);
}

void MoveTarget(ReplayScriptState* st, u32 n, const u32* xyz) {
  st->markTimed = 0;
  Settle(st, false);
  Set3(st->targetTo, xyz);
  StartTimedMove(st, n);
}

// The two keys: the next window of the playback, in steps and in frames.
void Key(ReplayScriptState* st, u32 n, u32 speed) {
  st->keyStartPos = st->keyEndPos;
  st->keyEndFrame = ClampSteps(static_cast<i64>(st->keyStartFrame) + static_cast<i32>(n));
  st->keySpeed = ReplayCam_Fixed(speed);
  st->keyEndPos = st->keyStartPos + st->keySpeed * static_cast<f32>(static_cast<i32>(n));
}
void KeyToMark(ReplayScriptState* st, u32 mark, u32 offset, u32 speed) {
  st->keyStartPos = st->keyEndPos;
  st->keyEndPos = MarkFrame(*st, mark, offset);
  st->keySpeed = ReplayCam_Fixed(speed);
  const i32 steps = TruncSteps((st->keyEndPos - st->keyStartPos) / DivisorSpeed(st->keySpeed));
  st->keyEndFrame = ClampSteps(static_cast<i64>(st->keyStartFrame) + steps);
}

// Performs one instruction (its operands in w); true for a key.
bool Perform(ReplayScriptState* st, u32 op, const u32* w) {
  switch (op) {
    case REPLAYCAM_ANCHOR: {
      Vec3 a{};
      ActionReplay_GetCapturedPosition(&a, static_cast<i8>(w[0] & 0xFF));
      st->anchorOffset[0] = a.x, st->anchorOffset[1] = a.y, st->anchorOffset[2] = a.z;
      return false;
    }
    case REPLAYCAM_TARGET:
      st->cameraMode = 0;
      Set3(st->targetFrom, w);
      Copy3(st->targetTo, st->targetFrom);
      CancelMove(st);
      return false;
    case REPLAYCAM_BALL_MODE:
      st->cameraMode = static_cast<i8>(w[0] & 0xFF);
      Set3(st->ballFrom, w + 1);
      Copy3(st->ballTo, st->ballFrom);
      st->markTimed = 0;
      return false;
    case REPLAYCAM_EYE: SetEye(st, w, 1); return false;
    case REPLAYCAM_ORBIT: SetEye(st, w, 0); return false;
    case REPLAYCAM_MODE_TARGET:
      st->cameraMode = static_cast<i8>(w[0] & 0xFF);
      Set3(st->targetFrom, w + 1);
      Copy3(st->targetTo, st->targetFrom);
      st->eyeFromAbsolute = st->eyeToAbsolute = 1;
      CancelMove(st);
      return false;
    case REPLAYCAM_MOVE_TARGET: MoveTarget(st, w[0], w + 1); return false;
    case REPLAYCAM_MOVE_TARGET_EX: MoveTarget(st, w[0], w + 2); return false;
    case REPLAYCAM_SKIP5: st->markTimed = 0; return false;
    case REPLAYCAM_MOVE_EYE: MoveEye(st, w, 1); return false;
    case REPLAYCAM_MOVE_ORBIT: MoveEye(st, w, 0); return false;
    case REPLAYCAM_MOVE_TARGET_TO_MARK:
      Settle(st, false);
      StartMarkMove(st, w[0], w[1]);
      Set3(st->targetTo, w + 2);
      return false;
    case REPLAYCAM_MOVE_EYE_TO_MARK: MoveEyeToMark(st, w, 1); return false;
    case REPLAYCAM_MOVE_ORBIT_TO_MARK: MoveEyeToMark(st, w, 0); return false;
    case REPLAYCAM_SEEK: st->keyStartPos = st->keyEndPos = MarkFrame(*st, w[0], w[1]); return false;
    case REPLAYCAM_KEY: Key(st, w[0], w[1]); break;
    case REPLAYCAM_KEY_TO_MARK: KeyToMark(st, w[0], w[1], w[2]); break;
    default:  // the tag, the skips and the no-op
      return false;
  }
  if (st->markTimed == 1) {
    st->duration = st->remaining = TruncSteps((st->goal - st->keyStartPos) / DivisorSpeed(st->keySpeed));
    st->elapsed = 0;
  }
  return true;
}

}  // namespace

const u32* ReplayCam_GetScript(i32 id, i32* wordCount) {
  const bool ok = id >= 0 && id < REPLAYCAM_SCRIPT_COUNT;
  if (wordCount) *wordCount = ok ? REPLAYCAM_OFFSETS[id + 1] - REPLAYCAM_OFFSETS[id] : 0;
  return ok ? REPLAYCAM_WORDS + REPLAYCAM_OFFSETS[id] : nullptr;
}

i32 ActionReplay_RunCameraScript(ReplayScriptState* st) {
  st->keyStartFrame = st->currentFrame;
  const u32* end = st->scriptEnd;
  // At the end: the END word, the end of the words, or no script at all.
  const auto atEnd = [&] { return !st->ip || st->ip >= end || *st->ip == REPLAYCAM_END; };
  if (atEnd()) return 0;
  for (;;) {
    const u32 op = *st->ip;
    const int count = ReplayCam_OperandCount(op);
    // A word that is no opcode, or an instruction cut short, ends it.
    if (count < 0 || end - st->ip <= count) return 0;
    const bool key = Perform(st, op, st->ip + 1);
    st->ip += 1 + count;
    if (atEnd()) return 0;
    if (key) return 1;
  }
}

i32 ActionReplay_RunScript() { return ActionReplay_RunCameraScript(ActionReplay_GetScriptState()); }

void ActionReplay_InitCamera() {
  Camera_Init(&sCamera, Vec3{-18.0f, -18.0f, 6.0f}, Vec3{0.0f, 0.0f, 0.0f}, 0.0f, 50.0f * kDeg, 3.0f, 4000.0f);
}

const Camera* ActionReplay_GetCamera() { return &sCamera; }

void ActionReplay_ComputeCamera(Vec3* eye, Vec3* target, f32* viewAngle) {
  ReplayScriptState* st = ActionReplay_GetScriptState();
  // The interval: the move while it runs, else the key window.
  i64 start = st->keyStartFrame, end = st->keyEndFrame, now = st->currentFrame;
  if (st->remaining >= 1) start = 0, end = st->duration, now = st->elapsed;
  f32 t[3], e[3], ball[3], view = 0.0f;
  i32 absolute = 0;
  if (end == start) {
    Copy3(t, st->targetFrom), Copy3(e, st->eyeFrom), Copy3(ball, st->ballFrom);
    absolute = st->eyeFromAbsolute, view = st->viewFrom;
  } else if (now >= end) {
    Copy3(t, st->targetTo), Copy3(e, st->eyeTo), Copy3(ball, st->ballTo);
    absolute = st->eyeToAbsolute, view = st->viewTo;
  } else {
    const f32 u = static_cast<f32>(now - start) / static_cast<f32>(end - start);
    Lerp3(t, st->targetFrom, st->targetTo, u);
    Lerp3(ball, st->ballFrom, st->ballTo, u);
    view = st->viewFrom + u * (st->viewTo - st->viewFrom);
    EyesToPoints(st);
    Lerp3(e, st->eyeFrom, st->eyeTo, u);
    absolute = st->eyeFromAbsolute;
  }
  Vec3 eyeAt = absolute ? V(e) : OrbitPoint(V(t), e);
  Vec3 targetAt = V(t);
  if (st->cameraMode == 2 && st->followed) {
    const Vec3 p = Vec3_Add(V(st->followed->position), V(st->targetFrom));
    eyeAt = Vec3_Add(eyeAt, p);
    targetAt = p;
  } else {
    eyeAt = Vec3_Add(eyeAt, V(st->anchorOffset));
    targetAt = Vec3_Add(targetAt, V(st->anchorOffset));
  }
  if (st->cameraMode == 1) targetAt = OrbitPoint(gBall.position, ball);
  sCamera.eye = eyeAt;
  sCamera.target = targetAt;
  sCamera.dirty = 1;
  *eye = eyeAt;
  *target = targetAt;
  *viewAngle = view;
}
