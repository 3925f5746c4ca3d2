// The head look-at controller: a procedural bone controller run inside the
// sequencer's matrix walk for the head bone of one character.
#include "anim/lookat.h"

#include <cmath>
#include <cstring>

namespace {

// The controller whose character's matrices are being built: set by the
// draw-skin update callback right before the walk, read by the bone
// callback during it (a bone record has no room for a host pointer).
// Cleared when that controller is released. Never saved.
LookAtController* sBuilding = nullptr;

f32 DistanceSq(const f32 a[3], const f32 b[3]) {
  const f32 dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return dx * dx + dy * dy + dz * dz;
}

// A zero vector is left as it is, so a target lying exactly on the bone causes no division by
// zero.
void Normalise(Vec3* v) {
  const f32 l = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
  if (l > 0.0f) *v = Vec3{v->x / l, v->y / l, v->z / l};
}

Vec3 Cross(const Vec3& a, const Vec3& b) {
  return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Refers to the live pose node, not a copy. LookAt_ApplyBone writes the controller's rotation into
// the same node, so the animation's own rotation has to be read before Apply in a step.
const AnimPoseNode& Animated(const LookAtController* c) { return c->hierarchy->currentNodes[c->bone]; }

// The limit is a squared distance, so 7 means about 2.65 ft: a move of 2 ft (4) passes, one of 3
// ft (9) does not. LookAt_ComputeGoal refreshes lastTarget, so a target may still travel far in
// small moves.
bool TargetJumped(const LookAtController* c) {
  return DistanceSq(c->target, c->lastTarget) > LOOKAT_MAX_TARGET_MOVE_SQ;
}

void Apply(LookAtController* c, const Quat& rotation) {
  LookAt_ApplyBone(c->hierarchy, c->bone, rotation, Animated(c).translation);
}

// The blend-out's end: the bone's animation back, the rotation references
// gone.
void FinishBlendOut(LookAtController* c) {
  c->timeLeft = 0.0f;
  c->fraction = 1.0f;
  c->state = LOOKAT_STATE_DONE;
  const Quat animated = Animated(c).rotation;
  Apply(c, animated);
  c->current = animated;
  c->currentRef = nullptr;
  // Cleared last, because Animated and Apply both reach the bone through it. Unmark then finds the
  // hierarchy through the sequencer.
  c->hierarchy = nullptr;
}

// Leaves the bone's matrix alone; the head first turns in BlendIn on a later walk. timeLeft
// becomes an exact copy of duration, by which BlendIn knows its first step.
void Begin(LookAtController* c) {
  c->current = c->from = Animated(c).rotation;
  LookAt_ComputeGoal(c);
  c->fraction = 0.0f;
  c->timeLeft = c->duration;
  c->state = LOOKAT_STATE_BLEND_IN;
}

void BlendIn(LookAtController* c) {
  if (c->timeLeft != c->duration) {
    if (TargetJumped(c)) {
      LookAt_Stop(c, 1.0f);
      return;
    }
  } else {
    c->current = Animated(c).rotation;
  }
  c->timeLeft -= LOOKAT_STEP;
  c->from = c->current;
  LookAt_ComputeGoal(c);
  if (c->timeLeft <= LOOKAT_STEP) {
    c->timeLeft = 0.0f;
    c->fraction = 1.0f;
    c->current = c->goal;
    c->state = LOOKAT_STATE_HOLD;
  } else {
    // Covers 1/n of the remaining turn, n being the steps left, so the head turns evenly toward a
    // still target. In a 0.1 s blend timeLeft falls to 5/60 and the fraction is 1/5, then 1/4, 1/3
    // and 1/2, until about one step is left and the goal is taken whole.
    c->fraction = LOOKAT_STEP / c->timeLeft;
    Quat_Slerp(&c->current, c->from, c->goal, c->fraction);
  }
  Apply(c, c->current);
}

// The goal is computed anew each step, because the target and the parent bone can both move. A
// jump of the target starts a one-second blend-out instead.
void Hold(LookAtController* c) {
  c->timeLeft = 0.0f;
  c->fraction = 1.0f;
  if (TargetJumped(c)) {
    LookAt_Stop(c, 1.0f);
    return;
  }
  LookAt_ComputeGoal(c);
  Apply(c, c->goal);
  c->current = c->goal;
}

// Chases the animation, which goes on moving, so the goal is read from the pose each step. The
// blend ends when its time is up, or sooner once the rotations nearly agree.
void BlendOut(LookAtController* c) {
  c->timeLeft -= LOOKAT_STEP;
  if (c->timeLeft <= LOOKAT_STEP || !c->currentRef) {
    FinishBlendOut(c);
  } else {
    c->fraction = LOOKAT_STEP / c->timeLeft;
    c->goal = Animated(c).rotation;
    c->from = c->current;
    const f32 cosine = Quat_Slerp(&c->current, c->from, c->goal, c->fraction);
    Apply(c, c->current);
    if (1.0f - cosine <= LOOKAT_END_TOLERANCE) FinishBlendOut(c);
  }
  // Has to stay the last use of the controller, since the release resets the whole record.
  if (c->state == LOOKAT_STATE_DONE) LookAt_Release(c->drawSkin);
}

// The bone callback: runs right after the head's matrix is made.
void Dispatch(AnimBone*, i32) {
  LookAtController* c = sBuilding;
  if (!c || !c->hierarchy || !c->hierarchy->currentNodes || !c->hierarchy->currentMatrices) return;
  switch (c->state) {
    case LOOKAT_STATE_START: Begin(c); break;
    case LOOKAT_STATE_BLEND_IN: BlendIn(c); break;
    case LOOKAT_STATE_HOLD: Hold(c); break;
    case LOOKAT_STATE_BLEND_OUT: BlendOut(c); break;
    default: break;  // done: nothing
  }
}

void ReleaseThunk(void* data) {
  auto* c = static_cast<LookAtController*>(data);
  if (c->releaseFn) c->releaseFn(c);
}

// Takes the dispatcher off the bone of the (shared) hierarchy.
void Unmark(LookAtController* c) {
  AnimHierarchy* h = c->sequencer ? c->sequencer->hierarchy : c->hierarchy;
  if (h && c->bone >= 0 && c->bone < h->boneCount && h->bones[c->bone].callback == Dispatch) {
    h->bones[c->bone].flags &= ~ANIM_BONE_CALLBACK;
    h->bones[c->bone].callback = nullptr;
  }
}

}  // namespace

void Char_StartLookAt(CharBody* body, const f32* target, f32 blendSeconds) {
  LookAtController* c = &body->lookAt;
  if (c->owner) return;  // one at a time: the first target stays
  c->owner = body;
  body->held = 1;
  body->model->drawSkin.dirty = 1;
  // Paired with the decrement in Char_OnLookAtReleased; the owner test above limits a character to
  // one such reference.
  ++body->matrixRefs;
  c->releaseFn = Char_OnLookAtReleased;
  LookAt_Start(c, &body->model->drawSkin, LOOKAT_HEAD_BONE, target, blendSeconds);
}

void Char_StopLookAt(CharBody* body, f32 blendOutSeconds) {
  if (body->lookAt.owner) LookAt_Stop(&body->lookAt, blendOutSeconds);
}

void Char_OnLookAtReleased(LookAtController* c) {
  CharBody* body = c->owner;
  if (!body) return;
  body->held = 0;
  if (body->matrixRefs > 0) --body->matrixRefs;
  c->owner = nullptr;
}

void LookAt_Start(LookAtController* c, DrawSkin* drawSkin, i32 bone, const f32* target, f32 blendSeconds) {
  c->drawSkin = drawSkin;
  AnimHierarchy* hierarchy = drawSkin->sequencer ? drawSkin->sequencer->hierarchy : nullptr;
  c->target = target;
  // Only this copy is taken. The target pointer itself is kept and read for every goal, so the
  // caller's three floats must stay valid until the release.
  std::memcpy(c->lastTarget, target, sizeof c->lastTarget);
  LookAt_Attach(drawSkin, c, hierarchy, bone, target, blendSeconds);
}

void LookAt_Attach(DrawSkin* drawSkin, LookAtController* c, AnimHierarchy* hierarchy, i32 bone, const f32* target,
                   f32 blendSeconds) {
  c->boneCallback = Dispatch;
  c->hierarchy = hierarchy;
  c->bone = bone;
  c->target = target;
  c->sequencer = drawSkin->sequencer;
  c->active = 1;
  c->state = LOOKAT_STATE_START;
  c->duration = blendSeconds;
  c->fraction = 0.0f;
  c->goalRef = &c->goal;
  c->currentRef = &c->current;
  c->fromRef = &c->from;
  DrawSkin_SetCallback(drawSkin, LookAt_OnDrawSkinUpdate, c, ReleaseThunk);
}

void LookAt_Stop(LookAtController* c, f32 blendOutSeconds) {
  if (blendOutSeconds == 0.0f) {
    LookAt_Release(c->drawSkin);
    return;
  }
  if (c->state == LOOKAT_STATE_BLEND_OUT) return;
  c->state = LOOKAT_STATE_BLEND_OUT;
  c->duration = c->timeLeft = blendOutSeconds;
}

void LookAt_Release(DrawSkin* drawSkin) {
  if (!drawSkin) return;
  auto* c = static_cast<LookAtController*>(DrawSkin_GetCallbackData(drawSkin));
  if (!c) return;
  // The order matters: Unmark needs the sequencer and bone, and clearing the callback runs
  // ReleaseThunk, which needs releaseFn and the owner. The record may be reset only after both.
  Unmark(c);
  if (sBuilding == c) sBuilding = nullptr;
  DrawSkin_ClearCallback(drawSkin);
  drawSkin->updateCallback = nullptr;
  drawSkin->release = nullptr;
  *c = LookAtController{};
}

void LookAt_OnDrawSkinUpdate(DrawSkin* drawSkin) {
  auto* c = static_cast<LookAtController*>(DrawSkin_GetCallbackData(drawSkin));
  if (!c || !c->hierarchy) return;
  // Fetched again at each update, so the bone is marked in the hierarchy the sequencer uses now,
  // not the one seen at the attach.
  c->sequencer = drawSkin->sequencer;
  if (!c->sequencer || !c->sequencer->hierarchy) return;
  c->hierarchy = c->sequencer->hierarchy;
  if (c->bone < 0 || c->bone >= c->hierarchy->boneCount) return;
  AnimBone& b = c->hierarchy->bones[c->bone];
  b.callback = c->boneCallback;
  b.flags |= ANIM_BONE_CALLBACK;
  sBuilding = c;
}

// Takes the target into the bone's frame before any local rotation, then builds axes around the
// direction d, with y as up. For d = (0, 0, 1) the rows are the identity; for d = (1, 0, 0) they
// are (0, 0, -1), (0, 1, 0) and (1, 0, 0). The parent is taken to be the matrix just before the
// bone's, so bone must be at least 1.
void LookAt_ComputeGoal(LookAtController* c) {
  std::memcpy(c->lastTarget, c->target, sizeof c->lastTarget);
  const AnimHierarchy* h = c->hierarchy;
  Mat4 t;
  Mat4_Translation(&t, h->currentNodes[c->bone].translation);
  Mat4 frame;
  Mat4_Multiply(&frame, h->currentMatrices[c->bone - 1], t);  // the translation, then the parent
  Mat4 inverse;
  Mat4_Invert(&inverse, frame);
  Vec3 d;
  Mat4_TransformPoint(&d, inverse, Vec3{c->target[0], c->target[1], c->target[2]});
  Normalise(&d);
  Vec3 r0 = Cross(Vec3{0.0f, 1.0f, 0.0f}, d);
  Normalise(&r0);
  Vec3 r1 = Cross(d, r0);
  Normalise(&r1);
  Mat4 aim;
  Mat4_Identity(&aim);
  Mat4_SetRow(&aim, 0, r0.x, r0.y, r0.z, 0.0f);
  Mat4_SetRow(&aim, 1, r1.x, r1.y, r1.z, 0.0f);
  Mat4_SetRow(&aim, 2, d.x, d.y, d.z, 0.0f);
  Quat_FromMat4(&c->goal, aim);
}

void LookAt_ApplyBone(AnimHierarchy* h, i32 bone, const Quat& rotation, const Vec3& translation) {
  Mat4 local;
  Mat4_FromQuatTranslation(&local, rotation, translation);
  Mat4 world;
  Mat4_Multiply(&world, h->currentMatrices[bone - 1], local);  // local, then the parent
  h->currentMatrices[bone] = world;
  h->currentNodes[bone].rotation = rotation;
  h->currentNodes[bone].translation = translation;
  // A child bone walked after this one starts from the new matrix.
  if (h->matrixStack && h->matrixStack->output == &h->currentMatrices[bone]) h->matrixStack->current = world;
}
