// Character bodies: creation and the list, action states, motions, place,
// bone queries with their per-step cache, the per-step passes (reset,
// advance, detail level, matrix rebuilds, draw decisions) and the model
// part's binding and drawing.
#include "anim/character.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "anim/anim.h"
#include "anim/animdata.h"
#include "anim/animtables.h"
#include "anim/bench.h"
#include "anim/look.h"
#include "anim/motion.h"
#include "camera/camera.h"
#include "core/appdir.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "league/playerrecord.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/databody.h"
#include "render/drawcalls.h"
#include "render/lights.h"
#include "render/meshblob.h"
#include "render/render.h"
#include "resource/rendercam.h"
#include "resource/resource.h"

// Keeps the list of figures and takes them through a step: Char_ResetAll clears the last frame's
// marks, Char_StepAll advances animation and state timers, and Char_UpdateAll picks detail levels,
// rebuilds matrices and decides who is drawn. Position and facing are held in both the body and
// its draw-skin; the setters write both, and root motion is copied back after an advance.
// CharModel_Draw then draws from the matrices built last. Event listeners learn whose animation is
// running from a shared context pointer.
const u8 gCharBoneSlotBones[CHAR_BONE_SLOTS][2] = {
    {36, 58}, {58, 36}, {6, 11},  {11, 6},  {1, 1},   {60, 60}, {2, 7},   {7, 2},   {3, 8},   {8, 3},   {16, 38},
    {38, 16}, {17, 39}, {39, 17}, {18, 40}, {40, 18}, {15, 37}, {37, 15}, {4, 9},   {9, 4},   {20, 42}, {42, 20},
};

namespace {

constexpr f32 STEP_SECONDS = 0.016666668f;
constexpr u32 ROOT_LATCHED = ANIMSEQ_ROOT_MOTION << ANIMSEQ_COPIED_SHIFT;  // bit 20
constexpr u32 LAST_UPDATE = 0xFFFFu;
constexpr f32 CULL_RADIUS = 4.0f;    // ft, centred 4 ft above the feet
// Compared with distance times view angle, so zooming in raises the detail of a far figure just as
// coming closer does.
constexpr f32 NEAR_RANGE = 55.0f;    // ft x view angle (radians)
constexpr f32 MIDDLE_RANGE = 120.0f;
constexpr i32 ACCESSORY_MODEL = 25;  // resource model slot of the shared accessory
constexpr i32 MODEL_HEAD_MIDDLE = 3;
constexpr i32 MODEL_HEAD_FAR = 4;
constexpr i32 MODEL_RIGHT_HAND = 6;
constexpr i32 MODEL_LEFT_HAND = 7;
constexpr u8 PLAY_STATE_RESET = 8;
// Actions after which the ball sits in the throwing hand.
constexpr u16 kThrowingHandActions[] = {266, 257, 254, 133, 215, 183, 143, 191, 202};

// The character list and the published figure: set up per game, never saved.
struct CharacterList {
  // The list only points at the bodies; clearing it does not free them.
  CharBody* list[CHAR_LIST_CAPACITY];
  i32 count;
  CharBody* context;
};
CharacterList s;

// Publishes the figure around a sequencer call for event listeners.
struct Publish {
  // The previous figure is put back at the end rather than null, so a listener that plays another
  // figure's motion can nest inside the outer call.
  CharBody* saved;
  explicit Publish(const CharBody* body) : saved(s.context) { s.context = const_cast<CharBody*>(body); }
  ~Publish() { s.context = saved; }
};

// The sequencer is embedded in the model and so has an address even when it was never initialised;
// the draw-skin's pointer tells whether it may be used.
bool HasSequencer(const CharModel* model) { return model->drawSkin.sequencer != nullptr; }

DrawSkin* Skin(const CharBody* body) { return &const_cast<CharBody*>(body)->modelData.drawSkin; }

bool IsBench(u8 state) { return state == CHAR_STATE_BENCH || state == CHAR_STATE_BENCH_IDLE; }

KitCamera* RenderCamera() {
  RenderCameraHolder* holder = Render_GetCameraHolder(0);
  return holder ? holder->camera : nullptr;
}

}  // namespace

// ---- creation and lists ----

void Char_AddToList(CharBody* body) {
  // Adding a figure twice changes nothing, so it is not stepped twice.
  for (i32 i = 0; i < s.count; ++i)
    if (s.list[i] == body) return;
  // A refused figure still exists, but the passes over the list do not reach it.
  if (s.count >= CHAR_LIST_CAPACITY) {
    Sys_Trace("Char_AddToList: the character list is full (%d); figure refused", CHAR_LIST_CAPACITY);
    return;
  }
  s.list[s.count++] = body;
}

void Char_Create(CharBody* body, i32 kind, void* owner, const PlayerRecord* rosterEntry, f32 scale) {
  *body = CharBody{};
  body->kind = static_cast<u8>(kind);
  body->owner = owner;
  body->record = rosterEntry;
  body->scale = scale;
  body->active = 0;
  body->opacity = 255;
  body->hand = 0;
  // The pointer leads into the body itself, so a body must not be copied by value: the copy's
  // model would still be the original's.
  body->model = &body->modelData;
  CharModel_Init(body->model, kind, 0, rosterEntry, scale);
  Char_SetState(body, CHAR_STATE_INACTIVE);
  Char_AddToList(body);
  body->matrixRefs = 0;
  body->modelData.updatedThisFrame = 0;
}

void Char_Release(CharBody* body) {
  if (body) CharModel_Release(body->model);
}

// Gives back the sequencers and animator slots before the list is dropped; Char_ClearList drops
// the list alone.
void Char_ReleaseAll() {
  for (i32 i = 0; i < s.count; ++i) Char_Release(s.list[i]);
  s.count = 0;
  s.context = nullptr;
}

void Char_ClearList() {
  s.count = 0;
  s.context = nullptr;
}

i32 Char_GetCount() { return s.count; }
CharBody* Char_Get(i32 index) { return index >= 0 && index < s.count ? s.list[index] : nullptr; }

// ---- state, motion and time ----

void Char_SetState(CharBody* body, i32 state) {
  // Asking for the current state does nothing: the state timers run on and the previous state is
  // kept.
  if (body->actionState == state) return;
  // Char_UpdateAll does not rebuild matrices for an idle bench figure by itself, so one last build
  // is requested here to fix the pose it will be drawn in.
  if (state == CHAR_STATE_BENCH_IDLE) body->poseRequest = 1;
  const u8 old = body->actionState;
  body->previousActionState = old;
  body->actionState = static_cast<u8>(state);
  body->framesInState = 0;
  body->timeInState = 0.0f;
  CharModel* model = body->model;
  if (state == CHAR_STATE_INACTIVE) {
    body->active = 0;
    if (model && HasSequencer(model)) {
      // Drops pose work still pending, so that it does not carry over into the figure's next use.
      model->sequencer.controllers[0].poseDirty = 0;
      model->sequencer.controllers[1].poseDirty = 0;
      model->sequencer.blendPending = 0;
    }
    body->drawThisFrame = 0;
    body->visible = 0;
    // An inactive figure gives its animator slot back to the shared set for others to take.
    if (model && model->animatorSlot) {
      DataBody_ReleaseAnimator(DataBody_GetAnimatorSet(), model->animatorSlot);
      model->animatorSlot = nullptr;
    }
  } else {
    body->active = 1;
    body->opacity = 255;
    // A slot is asked for only on leaving the inactive state. If none is granted the pointer stays
    // null, and DrawFigure leaves the head out.
    if (old == CHAR_STATE_INACTIVE && model && !model->animatorSlot)
      model->animatorSlot = DataBody_AcquireAnimator(DataBody_GetAnimatorSet());
  }
}

i32 Char_SetStateAt(CharBody* body, i32 state, i32 action, f32 x, f32 y, f32 z, f32 facing) {
  Char_SetState(body, state);
  const f32 p[3] = {x, y, z};
  Char_Teleport(body, p);
  Char_SetFacing(body, facing);
  return Char_PlayAction(body, action, 0, 1.0f);
}

void Char_PlaceAt(CharBody* body, f32 x, f32 y, f32 z, f32 facing) {
  const f32 p[3] = {x, y, z};
  Char_Teleport(body, p);
  Char_SetFacing(body, facing);
}

// Plays a motion for the action and records which one was chosen; Char_PlayMotion goes the other
// way and records the action group its motion belongs to.
i32 Char_PlayAction(CharBody* body, i32 actionId, i32 mirrored, f32 speed) {
  i32 motion;
  {
    Publish publish(body);
    motion = Motion_PlayAction(actionId, body->model, mirrored, speed);
  }
  body->animTime = 0.0f;
  // The no-blend flag travels inside the id and is stripped before storing, so that comparisons
  // such as the one in Char_GetBallHandSlot see the plain number.
  body->actionId = static_cast<u16>(actionId & ~static_cast<i32>(ANIM_MOTION_NO_BLEND));
  body->motionId = static_cast<u16>(motion);
  body->mirrored = mirrored ? 1 : 0;
  return motion;
}

i32 Char_PlayMotion(CharBody* body, i32 motionId, i32 mirrored, f32 speed) {
  i32 group;
  {
    Publish publish(body);
    group = Motion_PlayMotion(motionId, body->model, mirrored, speed);
  }
  body->animTime = 0.0f;
  body->actionId = static_cast<u16>(group);
  body->motionId = static_cast<u16>(motionId & ~static_cast<i32>(ANIM_MOTION_NO_BLEND));
  body->mirrored = mirrored ? 1 : 0;
  return group;
}

int Char_IsAnimDoneWithin(const CharBody* body, f32 dt) {
  const AnimSeq& seq = body->modelData.sequencer;
  // Without a sequencer every motion lasts 1 s.
  if (!HasSequencer(&body->modelData) || !seq.current) return body->animTime + dt >= 1.0f ? 1 : 0;
  return AnimSeq_IsDone(&seq, dt);
}
// Looks one step ahead, so a motion counts as done in the step before its time runs out.
int Char_IsAnimDone(const CharBody* body) { return Char_IsAnimDoneWithin(body, STEP_SECONDS); }

f32 Char_GetAnimTime(const CharBody* body) {
  const AnimSeq& seq = body->modelData.sequencer;
  return HasSequencer(&body->modelData) && seq.current ? seq.current->time : body->animTime;
}

// For a motion from 0.2 to 1.2 s, time 0.7 gives 0.5; played in reverse, time 0.4 gives 0.8.
// Without a sequencer the raw time serves as the fraction, since such motions last one second.
f32 Char_GetAnimFraction(const CharBody* body) {
  const AnimSeq& seq = body->modelData.sequencer;
  f32 fraction = body->animTime;
  if (HasSequencer(&body->modelData) && seq.current) {
    const AnimCtrl* c = seq.current;
    const f32 span = c->end - c->start;
    // A motion of no length counts as finished, which also avoids dividing by zero.
    if (span == 0.0f) return 1.0f;
    fraction = (c->playFlags & ANIM_PLAY_REVERSE) ? (c->end - c->time) / span : (c->time - c->start) / span;
  }
  return fraction < 0.0f ? 0.0f : fraction > 1.0f ? 1.0f : fraction;
}

void Char_SetAnimTime(CharBody* body, f32 t) {
  AnimSeq& seq = body->modelData.sequencer;
  if (!HasSequencer(body->model) || !seq.current) {
    body->animTime = t;
    return;
  }
  seq.current->time = t;
  // The time has jumped instead of running on, so the controller is marked fresh and its caches
  // are reset with it.
  seq.current->fresh = 1;
  AnimCtrl_ResetCaches(seq.current);
}

f32 Char_GetTimeToAnimEvent(const CharBody* body, i32 eventKind, f32 dt) {
  // A negative time means there is no sequencer to ask.
  if (!HasSequencer(&body->modelData)) return -1.0f;
  Publish publish(body);
  return DrawSkin_GetTimeToEvent(Skin(body), eventKind, dt);
}

void Char_ReleaseAnimation(CharBody* body) {
  if (!body) return;
  DrawSkin_ReleaseSequencer(&body->modelData.drawSkin);
}

CharBody* Char_GetAnimContext() { return s.context; }

// ---- place and motion ----

void Char_SetPosition(CharBody* body, const f32 xyz[3]) {
  // The body and its draw-skin each hold the position. Writing only the body would be undone by
  // the next advance that copies the root back.
  std::memcpy(body->position, xyz, sizeof body->position);
  DrawSkin_SetPositionXYZ(&body->modelData.drawSkin, xyz[0], xyz[1], xyz[2]);
}

void Char_Teleport(CharBody* body, const f32 xyz[3]) {
  Char_SetPosition(body, xyz);
  // Both steps hide the jump: with the old previous position, a 10 ft move would be measured by
  // Char_UpdateVelocities as 600 ft/s.
  std::memset(body->velocity, 0, sizeof body->velocity);
  std::memcpy(body->previousPosition, body->position, sizeof body->previousPosition);
}

void Char_SetFacing(CharBody* body, f32 angle) {
  body->facing = angle;
  DrawSkin_SetRotation(&body->modelData.drawSkin, 0.0f, 0.0f, angle);
}

void Char_SetVelocity(CharBody* body, const f32 xyz[3]) { std::memcpy(body->velocity, xyz, sizeof body->velocity); }

void Char_SavePreviousPositions() {
  for (i32 i = 0; i < s.count; ++i)
    std::memcpy(s.list[i]->previousPosition, s.list[i]->position, sizeof s.list[i]->position);
}

void Char_UpdateVelocities() {
  for (i32 i = 0; i < s.count; ++i) {
    CharBody* b = s.list[i];
    // Assumes 60 steps a second: 0.5 ft moved since Char_SavePreviousPositions gives 30 ft/s.
    for (int k = 0; k < 3; ++k) b->velocity[k] = (b->position[k] - b->previousPosition[k]) * 60.0f;
  }
}

void Char_AdjustOpacity(CharBody* body, i32 delta) {
  // Worked out in a signed 32-bit value so the clamp can see the overflow: 250 + 20 gives 255,
  // where a byte would wrap to 14.
  i32 v = static_cast<i32>(body->opacity) + delta;
  body->opacity = static_cast<u8>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// ---- bones ----

void Char_GetBonePosition(CharBody* body, i32 slot, f32 out[3]) {
  if (slot < 0 || slot >= CHAR_BONE_SLOTS) Sys_Halt("Char_GetBonePosition: bone slot outside 0-21");
  {
    // A query that brings the pose up to date (the update-on-query switch
    // on, the figure moved on since its matrices were built) makes the
    // slots cached from the older pose stale: every slot read in this step
    // must come from one pose, or a body test mixes the hands and feet of
    // the last step with the trunk of this one.
    Publish publish(body);
    if (DrawSkin_RefreshForQuery(&body->modelData.drawSkin))
      std::memset(body->boneCacheValid, 0, sizeof body->boneCacheValid);
  }
  // The first query of a slot fills the cache and later ones reuse it, until Char_ClearBoneCaches
  // or a refreshed pose makes it invalid.
  if (!body->boneCacheValid[slot]) {
    // The second column holds the bone for mirrored motions: slot 20 reads bone 20 normally and
    // bone 42 when mirrored, so callers can ask for the same slot either way.
    const i32 bone = gCharBoneSlotBones[slot][body->mirrored ? 1 : 0];
    Vec3 p;
    {
      Publish publish(body);
      DrawSkin_GetBonePosition(&body->modelData.drawSkin, bone, &p);
    }
    body->boneCache[slot][0] = p.x;
    body->boneCache[slot][1] = p.y;
    body->boneCache[slot][2] = p.z;
    body->boneCacheValid[slot] = 1;
  }
  std::memcpy(out, body->boneCache[slot], 3 * sizeof(f32));
}

i32 Char_GetBallHandSlot(CharBody* body) {
  // The answer is latched: after one throwing action the ball stays in the bare hand, even when
  // the next action is not in the list, until the flag is cleared. The query therefore changes the
  // body.
  if (body->hand) return CHAR_BONE_BARE_HAND;
  for (u16 a : kThrowingHandActions) {
    if (body->actionId != a) continue;
    body->hand = 1;
    return CHAR_BONE_BARE_HAND;
  }
  return CHAR_BONE_GLOVE_HAND;
}

void Char_GetBallHandPosition(CharBody* body, f32 out[3]) {
  const int saved = DrawSkin_GetUpdateOnQuery();
  // The pose is brought up to date for this one query, so that the ball does not trail the hand,
  // and the caller's setting is restored afterwards.
  DrawSkin_SetUpdateOnQuery(1);
  Char_GetBonePosition(body, Char_GetBallHandSlot(body), out);
  DrawSkin_SetUpdateOnQuery(saved);
}

void Char_ClearBoneCaches() {
  for (i32 i = 0; i < s.count; ++i) std::memset(s.list[i]->boneCacheValid, 0, sizeof s.list[i]->boneCacheValid);
}

// ---- per step ----

void Char_AdvanceAnimation(CharBody* body, i32 copyRoot, f32 dt) {
  Publish publish(body);
  DrawSkin* skin = &body->modelData.drawSkin;
  AnimSeq* seq = skin->sequencer;
  if (!seq) {
    body->animTime += dt;
    return;
  }
  // A skin that was already advanced with its root latched is not advanced a second time; its root
  // is still copied below.
  if (!(DrawSkin_IsAdvanced(skin) && (seq->flags & ROOT_LATCHED))) {
    // With any of the low 16 flag bits set, the skin is still advanced, but by no time.
    if (seq->flags & LAST_UPDATE) dt = 0.0f;
    skin->dirty = 1;
    DrawSkin_Advance(skin, dt);
  }
  // Root motion moves the draw-skin, so the body takes its place and facing from there. Without
  // the copy the body stays where it was.
  if (copyRoot) {
    body->position[0] = skin->position.x;
    body->position[1] = skin->position.y;
    body->position[2] = skin->position.z;
    body->facing = skin->rotation.z;
  }
}

void Char_AdvanceAll(f32 dt) {
  for (i32 i = 0; i < s.count; ++i) {
    CharBody* b = s.list[i];
    // Idle bench figures are left out and so hold their last pose.
    if (b->actionState != CHAR_STATE_INACTIVE && b->actionState != CHAR_STATE_BENCH_IDLE)
      Char_AdvanceAnimation(b, 1, dt);
  }
}

void Char_Step(CharBody* body) {
  // Bench figures play their motion once and then freeze to save work; the on-deck batter in slot
  // 0 is exempt and keeps moving.
  if (body->actionState == CHAR_STATE_BENCH && body != Char_GetBackgroundSlot(0) && Char_IsAnimDone(body)) {
    Char_SetState(body, CHAR_STATE_BENCH_IDLE);
    const GameOptions* options = gGame.options;
    const i32 firstPerson = options ? GameOptions_GetWord(options, GAMEOPTIONS_FIRST_PERSON) : 0;
    const TeamControl* control = FieldingTeam ? Team_GetControl(FieldingTeam) : nullptr;
    const i32 fieldingControl = control ? control->bytes[TEAMCONTROL_CONTROL] : 0;
    // The frozen figure is switched off only when the first-person option is on and the fielding
    // side's control byte is 0. A missing fielding team counts as 0.
    body->active = firstPerson != 0 && fieldingControl == 0 ? 0 : 1;
  }
  if (body->actionState == CHAR_STATE_SCRIPT && Game_GetPlayState() == PLAY_STATE_RESET)
    Char_SetState(body, CHAR_STATE_INACTIVE);
  body->framesInState += 1;
  // Derived from the frame count instead of summed, so rounding does not build up: 90 frames give
  // 1.5 s. The step length passed to Char_StepAll affects only the animation.
  body->timeInState = static_cast<f32>(body->framesInState) * STEP_SECONDS;
}

void Char_StepAll(f32 dt) {
  Char_AdvanceAll(dt);
  for (i32 i = 0; i < s.count; ++i) Char_Step(s.list[i]);
}

namespace {

// What the detail levels of one pass over the list share: the render
// camera's culling planes, the game camera's eye and view angle, the mode.
struct DetailView {
  // False when there is no render camera; every active figure then counts as visible.
  bool culling;
  ResourceSphereCuller culler;
  f32 eye[3];
  f32 viewAngle;
  bool benchView;
  const CharBody* onDeck;
};

// Gathered once per pass so that the camera and mode are not asked again for each figure.
DetailView CurrentDetailView() {
  DetailView v{};
  KitCamera* camera = RenderCamera();
  v.culling = camera != nullptr;
  if (camera) Resource_GetSphereCuller(camera, &v.culler);
  GameCam_GetEye(v.eye);
  v.viewAngle = GameCam_GetViewAngle();
  const u8 mode = AppDir_GetMode(&gAppDirector);
  v.benchView = mode == APPDIR_MODE_CUTSCENE2 || mode == APPDIR_MODE_INSTANTREPLAY2;
  v.onDeck = Char_GetBackgroundSlot(0);
  return v;
}

void UpdateDetailLevel(CharBody* body, const DetailView& v) {
  CharModel* model = body->model;
  const i8 old = model->detailLevel;
  i8 level;
  if (body->actionState == CHAR_STATE_INACTIVE) {
    body->visible = 0;
    level = CHAR_LEVEL_INACTIVE;
  } else {
    // Raising the centre by the radius makes the sphere reach from the feet to 8 ft above them.
    const f32 centre[3] = {body->position[0], body->position[1], body->position[2] + CULL_RADIUS};
    body->visible = v.culling ? !Resource_SphereCulled(v.culler, centre, CULL_RADIUS) : 1;
    // Bench figures stay at the far level even close to the camera, except for the on-deck batter
    // and in the two modes that set benchView.
    if (IsBench(body->actionState) && body != v.onDeck && !v.benchView) {
      level = CHAR_LEVEL_FAR;
    } else if (body->kind == 3 || !body->visible || !body->active) {
      level = CHAR_LEVEL_FAR;
    } else {
      const f32 dx = body->position[0] - v.eye[0], dy = body->position[1] - v.eye[1], dz = body->position[2] - v.eye[2];
      // At 100 ft, a view angle of 0.5 gives 50 and the near level, while an angle of 1.0 gives
      // 100 and the middle level.
      const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz) * v.viewAngle;
      level = d < NEAR_RANGE ? CHAR_LEVEL_NEAR : (d < MIDDLE_RANGE ? CHAR_LEVEL_MIDDLE : CHAR_LEVEL_FAR);
      // A frozen figure that comes near switches to the full skeleton, but its matrices were built
      // at a lower level, so one rebuild is requested.
      if (body->actionState == CHAR_STATE_BENCH_IDLE && level == CHAR_LEVEL_NEAR && old != CHAR_LEVEL_NEAR)
        body->poseRequest = 1;
    }
  }
  model->detailLevel = level;
  model->highDetail = level == CHAR_LEVEL_NEAR ? 1 : 0;
  // The skeletons' records stay where they are for the program's life.
  static AnimHierarchy* const full = Anim_GetHierarchy(ANIM_HIER_BODY);
  static AnimHierarchy* const reduced = Anim_GetHierarchy(ANIM_HIER_REDUCED);
  // Only the near level animates the full skeleton. This must be settled before the matrices are
  // built, as they follow the hierarchy set here.
  if (HasSequencer(model)) AnimSeq_SetHierarchy(&model->sequencer, level == CHAR_LEVEL_NEAR ? full : reduced);
}

}  // namespace

void Char_UpdateDetailLevel(CharBody* body) { UpdateDetailLevel(body, CurrentDetailView()); }

void Char_MarkDrawn(CharBody* body) {
  {
    Publish publish(body);
    DrawSkin_UpdateMatrices(&body->modelData.drawSkin, 1);
  }
  body->modelData.updatedThisFrame = 1;
  // The request is used up by one build; otherwise a frozen bench figure would be rebuilt every
  // frame.
  body->poseRequest = 0;
}

void Char_UpdateAll() {
  const DetailView view = CurrentDetailView();
  // Levels are set for the whole list before any matrices are built, because each build uses the
  // skeleton chosen here.
  for (i32 i = 0; i < s.count; ++i) UpdateDetailLevel(s.list[i], view);
  for (i32 i = 0; i < s.count; ++i) {
    CharBody* b = s.list[i];
    if (b->actionState == CHAR_STATE_INACTIVE) continue;
    // A figure out of view is still rebuilt while something holds a matrix reference on it, as a
    // bat does on its holder, or when a pose was requested.
    if ((b->active && b->visible && b->actionState != CHAR_STATE_BENCH_IDLE) || b->matrixRefs > 0 || b->poseRequest)
      Char_MarkDrawn(b);
  }
  for (i32 i = 0; i < s.count; ++i) {
    CharBody* b = s.list[i];
    // An idle bench figure is drawn from matrices kept from an earlier frame, so it does not need
    // a build in this one.
    b->drawThisFrame = b->active && b->visible && !b->cameraHidden &&
                       (b->modelData.updatedThisFrame || b->actionState == CHAR_STATE_BENCH_IDLE);
  }
}

void Char_LocateBallparkMarkers() { Stadium_InitWorld(); }

void Char_ResetAll() {
  for (i32 i = 0; i < s.count; ++i) {
    CharBody* b = s.list[i];
    b->drawThisFrame = 0;
    b->firstPerson = 0;
    b->visible = 0;
    if (b->actionState == CHAR_STATE_BENCH_IDLE) b->held = 0;
    b->poseRequest = 0;
    b->modelData.updatedThisFrame = 0;
    // This also puts the full skeleton back, whatever level the last pass had chosen, until the
    // next pass picks again.
    CharModel_ResetAnimation(b->model);
  }
}

// ---- the model ----

void CharModel_Init(CharModel* model, i32 kind, i32 modelType, const PlayerRecord* rosterEntry, f32 scale) {
  model->headApplied = 0;
  model->kindCopy = static_cast<u32>(kind);
  model->modelType = static_cast<u8>(modelType);
  model->detailLevel = CHAR_LEVEL_INACTIVE;
  model->scale = scale;
  // The sequencer's memory comes from the in-game animation pool: outside
  // a game's animation phase the model has none and plays nothing.
  AnimHierarchy* body = Anim_GetHierarchy(ANIM_HIER_BODY);
  AnimSeq* seq = nullptr;
  // Both the pool and a skeleton with bones are needed. Otherwise the draw-skin gets a null
  // sequencer, which HasSequencer reports from then on.
  if (Anim_GetInGamePool() && body && body->boneCount > 0) {
    AnimSeq_Init(&model->sequencer, body);
    seq = &model->sequencer;
  }
  DrawSkin_Init(&model->drawSkin, seq, Anim_GetBodyBank(), 1.0f, scale);
  if (modelType == 3 || modelType == 4) {
    DataBody_AttachUmpireBody(&model->drawSkin);
  } else {
    DataBody_AttachPlayerBody(&model->drawSkin);
    // A model without a roster entry gets the letter 'M', which selects scale table 0.
    CharModel_SetBodyType(model, rosterEntry ? PR_GetChar(rosterEntry, PR_BODY_TYPE) : 'M');
  }
  model->head = HeadModelHandle{};
  Look_Construct(&model->look);
  model->rosterEntry = rosterEntry;
  model->lookId = -1;
  // Needs the head handle and the look set up above, because the generic head is loaded into them.
  CharModel_BindPlayer(model, rosterEntry);
  model->animatorSlot = nullptr;
  // The shared accessory model reflects the environment fully and follows
  // the body's hierarchy.
  if (KitClump* accessory = Resource_GetModel(Main_GetResources(), ACCESSORY_MODEL)) {
    if (KitMaterial* last = Model_GetLastMaterial(accessory)) Kit_MaterialSetEnvMapCoefficient(last, 1.0f);
    KitHierarchy* h = Model_FindHierarchy(DataBody_GetModelClump(0));
    const int n = Kit_ClumpCountAtomics(accessory);
    for (int i = 0; i < n; ++i) Model_BindAtomicHierarchy(Kit_ClumpGetAtomic(accessory, i), h);
  }
}

void CharModel_Release(CharModel* model) {
  if (!model) return;
  DrawSkin_ReleaseSequencer(&model->drawSkin);
  if (model->animatorSlot) {
    DataBody_ReleaseAnimator(DataBody_GetAnimatorSet(), model->animatorSlot);
    // Clearing the pointer keeps a second release, or a later change to the inactive state, from
    // giving the same slot back twice.
    model->animatorSlot = nullptr;
  }
  DataBody_DetachModel(&model->drawSkin);
}

void CharModel_ReleaseSequencer(CharModel* model) {
  if (model) DrawSkin_ReleaseSequencer(&model->drawSkin);
}

void CharModel_SetBodyType(CharModel* model, char letter) {
  i32 type = 0;
  switch (letter) {
    case 'B': type = 1; break;
    case 'H': type = 2; break;
    case 'S': type = 3; break;
    // Any other letter, 'M' included, uses table 0.
    default: type = 0; break;
  }
  model->drawSkin.boneScaleTable = DrawSkin_GetBodyScaleTable(type);
}

void CharModel_ResetAnimation(CharModel* model) {
  if (!model) return;
  DrawSkin_ResetAnimation(&model->drawSkin);
  static AnimHierarchy* const body = Anim_GetHierarchy(ANIM_HIER_BODY);
  if (HasSequencer(model)) AnimSeq_SetHierarchy(&model->sequencer, body);
}

void CharModel_PlayMotion(CharModel* model, i32 motionId, u32 flags, f32 blendSeconds, f32 speed) {
  if (!model) return;  // a figure without a model plays nothing
  const i32 id = motionId & ~static_cast<i32>(ANIM_MOTION_NO_BLEND);
  // The request is recorded before the sequencer is checked, so a model without one still reports
  // what it was asked to play.
  model->currentMotion = static_cast<u16>(id);
  model->currentFlags = flags;
  model->currentBlend = blendSeconds;
  model->currentSpeed = speed;
  if (!HasSequencer(model)) return;
  // The mirrored bit is tested only when the flags are not the special value that leaves the
  // choice to the motion's header; a bit inside that value does not mean mirrored.
  const i32 mirrored = flags != ANIM_PLAY_HEADER_FLAGS && (flags & ANIM_PLAY_MIRRORED) ? 1 : 0;
  AnimHeader* header = Anim_GetHeader(model->drawSkin.bank, id, mirrored);
  AnimSeq_Play(&model->sequencer, id, header, flags, blendSeconds, speed);
}

void CharModel_SetPlayer(CharModel* model, const PlayerRecord* rosterEntry, int force) {
  if (!model) return;
  // The same player with a head already applied needs no work, unless he has a selectable head and
  // its index differs from the one last applied.
  if (rosterEntry == model->rosterEntry && !force && model->headApplied) {
    const bool customHead = rosterEntry && PR_GetChar(rosterEntry, PR_SELECTABLE_HEAD) == 'Y' &&
                            PR_GetI16(rosterEntry, PR_HEAD_INDEX) != model->lookId;
    if (!customHead) return;
  }
  if (!rosterEntry) {
    CharModel_BindPlayer(model, rosterEntry);
    return;
  }
  model->rosterEntry = rosterEntry;
  model->lookId = static_cast<i16>(PR_GetI16(rosterEntry, PR_HEAD_INDEX));
  ResourceManager* res = Main_GetResources();
  const char* head = Resource_GetHeadName(res, rosterEntry);
  // The head is loaded on demand and its name asked for again afterwards. If it is still not
  // there, the generic head is used, so the figure does not keep another player's face.
  if (!head || !Resource_IsModelLoaded(res, head)) {
    Resource_EnsurePlayerHead(res, rosterEntry);
    head = Resource_GetHeadName(res, rosterEntry);
    if (!head || !Resource_IsModelLoaded(res, head)) {
      CharModel_BindPlayer(model, rosterEntry);
      return;
    }
  }
  model->headApplied = 1;
  HeadModel_SetPlayer(&model->head, rosterEntry, &model->look);
}

void CharModel_BindPlayer(CharModel* model, const PlayerRecord* rosterEntry) {
  model->rosterEntry = rosterEntry;
  // An index of -1 stands for no roster entry.
  model->lookId = static_cast<i16>(rosterEntry ? PR_GetI16(rosterEntry, PR_HEAD_INDEX) : -1);
  ResourceManager* res = Main_GetResources();
  const char* generic = Resource_GetGenericHeadBaseName(res, rosterEntry);
  // Without the generic head loaded the figure stays without a head.
  if (generic && Resource_IsModelLoaded(res, generic)) CharModel_LoadHead(model, generic, 1);
}

void CharModel_LoadHead(CharModel* model, const char* headName, int force) {
  HeadModel_Load(&model->head, headName, &model->look, force);
  model->headApplied = 1;
}

namespace {
void DrawWithMatrices(KitClump* clump, const CharModel* model, const i32* map) {
  // A missing clump draws nothing, and a model without a sequencer passes null matrices.
  if (clump) Render_SkinnedClump(clump, HasSequencer(model) ? model->sequencer.matrices : nullptr, map);
}
}  // namespace

namespace {
void DrawFigure(CharModel* model, i32 bodyModelId, i32 shadowPass);
}  // namespace

// The figure's models are drawn through an accessory pool of their own,
// emptied first: the push buffer keeps one accessory (the visible meshes
// and their cells) per mesh table for the pool's life, so a pool kept from
// the previous figure would show that figure's parts on this one's body.
// The pool is taken away afterwards, so the models drawn outside figures
// (bat, ball, markers) are drawn whole as before.
void CharModel_Draw(CharModel* model, i32 bodyModelId, i32 shadowPass) {
  // One static buffer serves all figures, so two figures must not be drawn at the same time or
  // inside one another.
  alignas(16) static u8 sFigurePool[CHAR_ACCESSORY_POOL_BYTES];
  PushBuf_SetAccessoryPool(sFigurePool, sizeof sFigurePool, 1);
  DrawFigure(model, bodyModelId, shadowPass);
  PushBuf_SetAccessoryPool(nullptr, 0, 0);
}

namespace {
void DrawFigure(CharModel* model, i32 bodyModelId, i32 shadowPass) {
  // The option's value is a plain number carried in a pointer: 0 for high detail, 1 otherwise.
  PushBuf_SetOption(1, reinterpret_cast<void*>(static_cast<std::uintptr_t>(model->highDetail ? 0 : 1)));
  Look_ApplyTextures(&model->look);
  const DataBodyModel* entry = DataBody_GetModelEntry(bodyModelId);
  const i32* map = entry ? entry->matrixIndexMap : nullptr;
  DrawWithMatrices(entry ? entry->clump : nullptr, model, map);
  DrawWithMatrices(Resource_GetModel(Main_GetResources(), ACCESSORY_MODEL), model, map);
  // Figures of kind 3 consist of the body and accessory alone.
  if (model->kindCopy == 3) return;
  // The shadow-caster pass leaves out the head and the hands.
  if (model->drawSkin.ownerFlag && shadowPass) return;
  KitClump* head = nullptr;
  // Nearer than the middle level the player's own head is drawn; from there on, a shared simpler
  // model takes its place.
  if (model->detailLevel < CHAR_LEVEL_MIDDLE)
    head = HeadModel_GetClump(&model->head);
  else
    head = DataBody_GetModelClump(model->detailLevel >= CHAR_LEVEL_FAR ? MODEL_HEAD_FAR : MODEL_HEAD_MIDDLE);
  if (head && model->animatorSlot) {
    Light_SelectLightSet(&gLightRig, LIGHTSET_HEADS);
    const int n = Kit_ClumpCountAtomics(head);
    // The shared heads serve many figures, so the atomics are bound to this figure's hierarchy at
    // each draw; without that they would keep the binding of the figure drawn before.
    for (int i = 0; i < n; ++i) Model_BindAtomicHierarchy(Kit_ClumpGetAtomic(head, i), model->animatorSlot->hierarchy);
    DrawWithMatrices(head, model, map);
    // Back to the players' lights, so that the hands and the next figure are not lit with the
    // heads' set.
    Light_SelectLightSet(&gLightRig, LIGHTSET_PLAYERS);
  }
  // Separate hands are drawn only where the full skeleton is animated. They read the same matrices
  // as the body, but through index maps of their own.
  if (model->detailLevel == CHAR_LEVEL_NEAR) {
    DrawWithMatrices(DataBody_GetModelClump(MODEL_LEFT_HAND), model, DataBody_GetMatrixIndexMap(MODEL_LEFT_HAND));
    DrawWithMatrices(DataBody_GetModelClump(MODEL_RIGHT_HAND), model, DataBody_GetMatrixIndexMap(MODEL_RIGHT_HAND));
  }
}
}  // namespace
