// Headless stand-in for the characters and bats until the character system
// exists. A character is a point body: the step's Char_*All calls keep its
// time in state, previous position and velocity; every motion lasts 1 s and
// carries no events unless a test gives it one; bone slots sit at fixed
// offsets from the position, turned by the facing and scaled by the body;
// the ball meets a vertical capsule. Single-character calls are logged.
#include <cmath>
#include <cstring>

#include "anim/anim.h"
#include "base/standin_log.h"

namespace {
constexpr int POOL_SIZE = 32;
constexpr int LIST_SIZE = 160;  // 2 x 25 players, 4 coaches, umpires and the test pool
constexpr int MOTION_FACINGS = 8;
constexpr int EVENT_TIMES = 16;
// Tolerance of Char_IsAnimDone. A motion counts as finished while up to one step of it is left,
// from animTime of about 0.983 s on, so a state machine can start the next motion without a step
// past the end.
constexpr f32 STEP = 1.0f / 60.0f;
constexpr f32 MOTION_SECONDS = 1.0f;
// The collision capsule: radius and height at scale 1, ft.
constexpr f32 CAPSULE_RADIUS = 0.9f;
constexpr f32 CAPSULE_HEIGHT = 6.0f;
constexpr f32 TEST_RANGE = 12.0f;
// Bone slots at scale 1 in the body's own frame: x ahead along the facing,
// y to the body's left, z up (ft). Both hands at chest height.
constexpr f32 kBoneOffsets[4][3] = {
    {1.0f, 0.7f, 4.5f},   // glove hand
    {1.0f, -0.7f, 4.5f},  // bare hand
    {0.0f, 0.5f, 0.0f},   // left foot
    {0.0f, -0.5f, 0.0f},  // right foot
};

}  // namespace

// The stand-in's model part: only which character it belongs to.
struct CharModel {
  const CharBody* body;
};

namespace {

// Keyed by figure and kind together; time is on the figure's animTime clock, in seconds from the
// start of the motion.
struct EventTime {
  const CharBody* body;
  i32 kind;
  f32 time;
};
// The stand-in's characters, its list and the test's motion facings and
// event times: set by calls and tests; never saved.
struct CharacterStandIn {
  CharBody pool[POOL_SIZE];
  int used;
  // Borrowed pointers, to pool figures or to a caller's own. Slot i pairs with models[i], so
  // entries must not be moved without re-pointing body->model.
  CharBody* list[LIST_SIZE];
  CharModel models[LIST_SIZE];
  int count;
  i32 motion[MOTION_FACINGS];
  f32 facing[MOTION_FACINGS];
  int motions;
  EventTime events[EVENT_TIMES];
  int eventCount;
  CharBody* context;  // the character whose animation is being advanced
};
CharacterStandIn s;

// Lists a figure once. One already listed gets its old slot back, since a duplicate entry would be
// advanced twice in each step. With the list full the figure stays unlisted and its model pointer
// is left as it was.
void Enter(CharBody* body) {
  for (int i = 0; i < s.count; ++i) {
    if (s.list[i] != body) continue;
    body->model = &s.models[i];
    return;
  }
  if (s.count >= LIST_SIZE) return;
  s.models[s.count].body = body;
  body->model = &s.models[s.count];
  s.list[s.count++] = body;
}

void StartMotion(CharBody* body) { body->animTime = 0.0f; }

// The context is set only while the clock moves and is null again on return, which is what
// Char_GetAnimContext reports.
void Advance(CharBody* body, f32 dt) {
  s.context = body;
  body->animTime += dt;
  s.context = nullptr;
}
}  // namespace

CharBody* Char_GetAnimContext() { return s.context; }

void Char_Init(CharBody* body, i32 kind, void* owner, const PlayerRecord* record, f32 scale) {
  *body = CharBody{};
  body->kind = static_cast<u8>(kind);
  body->owner = owner;
  body->record = record;
  body->active = 1;
  body->visible = 1;
  body->scale = scale;
  // Must follow the wipe of the record above, which also clears the model pointer that Enter sets.
  Enter(body);
}

void Char_ClearBoneCaches() { StandIn_Log("Char_ClearBoneCaches"); }
void Char_BeginStepAll() { StandIn_Log("Char_BeginStepAll"); }
void Char_StorePreviousPositions() {
  StandIn_Log("Char_StorePreviousPositions");
  // Has to run before anything moves the figures in the step: Char_UpdateVelocitiesAll measures
  // the motion from these copies.
  for (int i = 0; i < s.count; ++i) std::memcpy(s.list[i]->previousPosition, s.list[i]->position, sizeof(f32) * 3);
}
void Char_AnimateAll(f32 dt) {
  StandIn_Log("Char_AnimateAll");
  for (int i = 0; i < s.count; ++i) {
    CharBody* body = s.list[i];
    if (!body->active) continue;
    Advance(body, dt);
    body->timeInState += dt;
    // Derived from the time, not counted, and cut to a whole number: 0.51 s gives 30.6, stored as
    // 30.
    body->framesInState = static_cast<i32>(60.0f * body->timeInState);
  }
}
// Moves the motion clocks only; timeInState and framesInState stay. Calling it in the same step as
// Char_AnimateAll advances a motion twice.
void Char_AdvanceAnimationsAll(f32 dt) {
  StandIn_Log("Char_AdvanceAnimationsAll");
  for (int i = 0; i < s.count; ++i)
    if (s.list[i]->active && s.list[i]->actionState != 0) Advance(s.list[i], dt);
}
void Char_UpdateVelocitiesAll() {
  StandIn_Log("Char_UpdateVelocitiesAll");
  for (int i = 0; i < s.count; ++i) {
    CharBody* body = s.list[i];
    // Feet moved in one step times 60 steps per second: 0.5 ft becomes 30 ft/s. After
    // Char_Teleport both positions agree, so the jump adds no speed.
    for (int k = 0; k < 3; ++k) body->velocity[k] = (body->position[k] - body->previousPosition[k]) * 60.0f;
  }
}
void Char_UpdateAll() { StandIn_Log("Char_UpdateAll"); }
void Char_ReleaseAll() {
  StandIn_Log("Char_ReleaseAll");
  // Figures are switched off but their memory stays. The pool's used count is kept too, so
  // released pool figures are not handed out again before Char_StandInResetAll.
  for (int i = 0; i < s.count; ++i) s.list[i]->active = 0;
  s.count = 0;
}

void Char_SetState(CharBody* body, i32 state) {
  StandIn_Log("Char_SetState", state);
  // Entering the current state again keeps the older previous state, yet the clocks below still
  // restart.
  if (body->actionState != state) body->previousActionState = body->actionState;
  body->actionState = static_cast<u8>(state);
  body->timeInState = 0.0f;
  body->framesInState = 0;
  if (state == 0) body->visible = 0;
}
void Char_SetStateAt(CharBody* body, i32 state, i32 action, f32 x, f32 y, f32 z, f32 facing) {
  Char_SetState(body, state);
  body->position[0] = x;
  body->position[1] = y;
  body->position[2] = z;
  body->facing = facing;
  Char_PlayAction(body, action, 0, 1.0f);
}
i32 Char_PlayAction(CharBody* body, i32 action, i32, f32) {
  StandIn_Log("Char_PlayAction", action);
  s.context = body;
  // Keeps the low 12 bits, so 0x1005 is stored as 0x005. No motion is looked up: motionId stays
  // what it was and is returned.
  body->actionId = static_cast<u16>(action & 0xFFF);
  StartMotion(body);
  s.context = nullptr;
  return body->motionId;
}
i32 Char_PlayMotion(CharBody* body, i32 motion, i32, f32) {
  StandIn_Log("Char_PlayMotion", motion);
  s.context = body;
  body->motionId = static_cast<u16>(motion);
  StartMotion(body);
  s.context = nullptr;
  return body->actionId;
}
int Char_IsAnimDone(const CharBody* body) { return body->animTime + STEP >= MOTION_SECONDS; }
// With seconds at 0.25 this turns true once animTime reaches 0.75.
int Char_IsAnimDoneWithin(const CharBody* body, f32 seconds) { return body->animTime + seconds >= MOTION_SECONDS; }
f32 Char_GetAnimTime(const CharBody* body) { return body->animTime / MOTION_SECONDS; }
void Char_StartLookAt(CharBody*, const f32*, f32) { StandIn_Log("Char_StartLookAt"); }
void Char_StopLookAt(CharBody*, f32) { StandIn_Log("Char_StopLookAt"); }
void Bat_AttachToHands(BatObject* bat, CharBody*, i32 mirror) { StandIn_Log("Bat_AttachToHands", bat->drawSkin, mirror); }
void Bat_PlaceAt(BatObject* bat, const CharBody*) { StandIn_Log("Bat_PlaceAt", bat->drawSkin); }
f32 Char_GetTimeToAnimEvent(const CharBody* body, i32 kind, f32) {
  // Events already passed are skipped, one due right now gives 0. With an event at 0.4 s and
  // animTime at 0.25 the result is 0.15; -1 means none lies ahead.
  for (int i = 0; i < s.eventCount; ++i)
    if (s.events[i].body == body && s.events[i].kind == kind && s.events[i].time >= body->animTime)
      return s.events[i].time - body->animTime;
  return -1.0f;
}
void Char_Teleport(CharBody* body, const f32 point[3]) {
  std::memcpy(body->position, point, sizeof body->position);
  std::memcpy(body->previousPosition, point, sizeof body->previousPosition);
}
void Char_SetPosition(CharBody* body, const f32 point[3]) { std::memcpy(body->position, point, sizeof body->position); }
void Char_SetFacing(CharBody* body, f32 angle) { body->facing = angle; }
// After the advance, a facing registered for the current motion replaces the figure's own; without
// one the facing is kept. The calls that step the whole list do not apply it.
void Char_AdvanceAnimation(CharBody* body, int, f32 dt) {
  Advance(body, dt);
  for (int i = 0; i < s.motions; ++i)
    if (s.motion[i] == body->motionId) body->facing = s.facing[i];
}
void CharModel_ResetAnimation(CharBody*) {}

void Char_GetBonePosition(CharBody* body, i32 bone, f32 out[3]) {
  // Slots without an offset in the table, such as the root and the head, answer with the figure's
  // position.
  if (bone < 0 || bone > CHAR_BONE_RIGHT_FOOT) {
    std::memcpy(out, body->position, 3 * sizeof(f32));
    return;
  }
  const f32* o = kBoneOffsets[bone];
  const f32 c = std::cos(body->facing);
  const f32 sn = std::sin(body->facing);
  // Turns the offset about z, then scales it. At the origin with scale 1, the glove hand is at (1,
  // 0.7, 4.5) for facing 0 and at (-0.7, 1, 4.5) for a quarter turn.
  out[0] = body->position[0] + body->scale * (o[0] * c - o[1] * sn);
  out[1] = body->position[1] + body->scale * (o[0] * sn + o[1] * c);
  out[2] = body->position[2] + body->scale * o[2];
}

int Body_TestBall(const f32 ballPosition[3], const f32 ballVelocity[3], const CharBody* body, f32 point[3],
                  f32 normal[3]) {
  const f32* p = body->position;
  const f32 dx = ballPosition[0] - p[0], dy = ballPosition[1] - p[1], dz = ballPosition[2] - p[2];
  // Early out on the ball's end position alone, measured from the figure's position; squared
  // distances save the root.
  if (dx * dx + dy * dy + dz * dz > TEST_RANGE * TEST_RANGE) return 0;
  // The sweep from a = position - velocity / 30 to b = position, sampled
  // finely: the first sample inside the capsule is the contact.
  constexpr int SAMPLES = 32;
  const f32 top = CAPSULE_HEIGHT * body->scale;
  for (int i = 0; i <= SAMPLES; ++i) {
    const f32 t = static_cast<f32>(i) / SAMPLES;
    f32 q[3];
    // t runs from 0 at the start of the sweep to 1 at the ball's position. At 120 ft/s the sweep
    // is 4 ft long and samples lie 0.125 ft apart, far less than the capsule's radius.
    for (int k = 0; k < 3; ++k) q[k] = ballPosition[k] - ballVelocity[k] / 30.0f * (1.0f - t);
    // Nearest point on the upright axis: the sample's height clamped between the base and the top.
    // Clamping rounds the ends, so contact reaches one radius below the base and above the top.
    // The height follows the body's scale, the radius does not.
    f32 axis[3] = {p[0], p[1], q[2] < p[2] ? p[2] : (q[2] > p[2] + top ? p[2] + top : q[2])};
    f32 d[3] = {q[0] - axis[0], q[1] - axis[1], q[2] - axis[2]};
    const f32 len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (len > CAPSULE_RADIUS) continue;
    // A sample exactly on the axis has no direction and would divide by zero, so +x serves as the
    // normal.
    if (len > 0.0f) {
      for (int k = 0; k < 3; ++k) normal[k] = d[k] / len;
    } else {
      normal[0] = 1.0f;
      normal[1] = normal[2] = 0.0f;
    }
    // The contact is moved out to the surface: a sample 0.5 ft from the axis is reported at 0.9
    // ft. Both outputs are written only when 1 is returned.
    for (int k = 0; k < 3; ++k) point[k] = axis[k] + normal[k] * CAPSULE_RADIUS;
    return 1;
  }
  return 0;
}

void Bat_Init(BatObject* bat, i32 drawSkin) {
  StandIn_Log("Bat_Init", drawSkin);
  *bat = BatObject{};
  bat->drawSkin = drawSkin;
}
void Bat_Update(BatObject* bat, f32) { StandIn_Log("Bat_Update", bat->drawSkin); }
void Bat_SetHolderLook(BatObject* bat, const CharBody* holder) {
  StandIn_Log("Bat_SetHolderLook", bat->drawSkin);
  bat->holder = holder;
}
void Bat_Reset(BatObject* bat) {
  StandIn_Log("Bat_Reset", bat->drawSkin);
  bat->broken = 0;
  bat->inHand = 1;
  bat->visible = 1;
}
void Bat_ClearInHand(BatObject* bat) {
  StandIn_Log("Bat_ClearInHand", bat->drawSkin);
  bat->inHand = 0;
}

void Look_LoadTeamUniforms(i32 team0, i32 uniform0, i32 team1, i32) {
  StandIn_Log("Look_LoadTeamUniforms", team0, uniform0, team1);
}
void Look_LockPlayerTextures() { StandIn_Log("Look_LockPlayerTextures"); }

CharBody* Char_StandInCreate(u8 actionState, u16 actionId, i32 framesInState) {
  if (s.used >= POOL_SIZE) return nullptr;
  CharBody* body = &s.pool[s.used++];
  Char_Init(body, 1, nullptr, nullptr, 1.0f);
  // Set directly after Char_Init, which zeroes them; Char_SetState would restart the clocks. The
  // frame count and time are kept in agreement: 30 frames give 0.5 s.
  body->actionState = actionState;
  body->actionId = actionId;
  body->framesInState = framesInState;
  body->timeInState = static_cast<f32>(framesInState) / 60.0f;
  return body;
}
// Blanks the pool itself, so pointers from Char_StandInCreate then refer to empty records that
// later calls hand out again.
void Char_StandInResetAll() { s = CharacterStandIn{}; }
void Char_StandInSetMotionFacing(i32 motion, f32 facing) {
  for (int i = 0; i < s.motions; ++i) {
    if (s.motion[i] == motion) {
      s.facing[i] = facing;
      return;
    }
  }
  // A full table drops a new motion silently; one already entered can still be changed above.
  if (s.motions >= MOTION_FACINGS) return;
  s.motion[s.motions] = motion;
  s.facing[s.motions++] = facing;
}
void Char_StandInSetEventTime(CharBody* body, i32 kind, f32 time) {
  for (int i = 0; i < s.eventCount; ++i) {
    if (s.events[i].body == body && s.events[i].kind == kind) {
      s.events[i].time = time;
      return;
    }
  }
  // Likewise, a new pair of figure and kind is dropped once the table is full.
  if (s.eventCount < EVENT_TIMES) s.events[s.eventCount++] = EventTime{body, kind, time};
}
i32 Char_StandInGetCount() { return s.count; }
CharBody* Char_StandInGet(i32 index) { return index >= 0 && index < s.count ? s.list[index] : nullptr; }
