// Draw skins: placement, root motion, matrix builds, bone queries and the
// two drawing paths.
#include "render/drawskin.h"

#include <cstring>
#include <initializer_list>

#include "anim/animdata.h"
#include "base/mem.h"
#include "core/appdir.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "render/databody.h"
#include "render/drawcalls.h"
#include "render/gamerender.h"
#include "render/pushbuf.h"

namespace {

u32 sUpdateOnQuery = 0;   // bone queries bring a stale instance up to date

// DrawSkin_IsAdvanced reads any set bit here as "already advanced since the last move", and
// DrawSkin_MarkMoved clears the whole range to allow the next advance.
constexpr u32 SINCE_UPDATE = ANIMSEQ_SINCE_UPDATE_MASK;  // bits 16-23: "advanced"
constexpr u32 LAST_UPDATE = 0xFFFFu;                     // bits 0-15: flags of the last update
// This bit lies inside SINCE_UPDATE, so a move clears it together with the advanced state.
constexpr u32 ROOT_LATCHED = ANIMSEQ_ROOT_MOTION << ANIMSEQ_COPIED_SHIFT;  // bit 20
// One sixtieth of a second, the step a bone query gives a sequencer whose last update left no
// flags.
constexpr f32 STEP_SECONDS = 0.016666668f;
constexpr f32 DEGREES = 57.29578f;

// DrawSkin_Advance and DrawSkin_UpdateMatrices both return early when this is false, so outside
// the update phase poses and matrices stay as they were.
bool Updating() { return AppDir_IsUpdating(&gAppDirector) != 0; }

// Body-scale tables 1-3: (bone, x, z) of the entries in force (y = 1).
struct ScaleRow {
  // Used as an index without a check, so it must stay below DRAWSKIN_BODY_SCALE_BONES.
  u8 bone;
  f32 x, z;
};
constexpr ScaleRow kTable1[] = {{1, 1.1f, 1.1f},    {2, 1.15f, 1.15f},  {3, 1.2f, 1.2f},    {7, 1.15f, 1.15f},
                                {8, 1.2f, 1.2f},    {12, 1.1f, 1.2f},   {13, 1.1f, 1.17f},  {16, 1.25f, 1.15f},
                                {17, 1.25f, 1.2f},  {38, 1.25f, 1.15f}, {39, 1.25f, 1.15f}};
constexpr ScaleRow kTable2[] = {{1, 1.1f, 1.0f},  {2, 1.1f, 1.1f},  {3, 1.15f, 1.15f}, {7, 1.1f, 1.1f},
                                {8, 1.15f, 1.15f}, {12, 1.1f, 1.1f}, {13, 1.1f, 1.0f},  {16, 1.2f, 1.1f},
                                {17, 1.2f, 1.1f},  {38, 1.2f, 1.1f}, {39, 1.2f, 1.1f}};
constexpr ScaleRow kTable3[] = {{1, 0.9f, 0.9f},   {2, 0.9f, 1.0f},   {3, 0.9f, 0.9f},  {7, 0.9f, 0.95f},
                                {8, 0.9f, 0.9f},   {12, 0.85f, 0.75f}, {13, 0.85f, 1.0f}, {14, 0.9f, 0.8f},
                                {15, 0.9f, 0.8f},  {16, 0.9f, 0.9f},  {17, 0.9f, 0.9f}, {18, 0.9f, 0.9f},
                                {19, 1.0f, 0.9f},  {37, 0.9f, 0.8f},  {38, 0.9f, 0.9f}, {39, 0.9f, 0.9f},
                                {40, 0.9f, 0.9f},  {41, 1.0f, 0.9f}};

// The rows are spread into full tables indexed by bone, one for each body type. A bone that has no
// row keeps (0, 0, 0), not (1, 1, 1).
struct BodyScaleTables {
  Vec3 t[4][DRAWSKIN_BODY_SCALE_BONES];
  BodyScaleTables() {
    std::memset(t, 0, sizeof t);
    auto fill = [](Vec3* table, const ScaleRow* rows, size_t n) {
      for (size_t i = 0; i < n; ++i) table[rows[i].bone] = Vec3{rows[i].x, 1.0f, rows[i].z};
    };
    fill(t[0], kTable1, sizeof kTable1 / sizeof kTable1[0]);
    fill(t[1], kTable2, sizeof kTable2 / sizeof kTable2[0]);
    fill(t[2], kTable3, sizeof kTable3 / sizeof kTable3[0]);
    // Table 4: no body type asks for it; every entry in force, 0.7 to 2.0.
    for (int b = 0; b < DRAWSKIN_BODY_SCALE_BONES; ++b) {
      // The step runs from 0 to 130, so x rises from 0.7 while z falls from 2.0. Bone 20 gives 20
      // % 14 = 6, step 60, hence x 1.3 and z 1.4.
      const i32 step = 10 * (b % 14);  // hundredths
      t[3][b] = Vec3{static_cast<f32>(70 + step) / 100.0f, 1.0f, static_cast<f32>(200 - step) / 100.0f};
    }
  }
};
const BodyScaleTables kBodyScales;

}  // namespace

i32 DrawSkin_Create(DrawSkin* skin, AnimHierarchy* hierarchy, MotionBank* bank) {
  AnimSeq* seq = static_cast<AnimSeq*>(Mem_Alloc("Unmanaged DrawSkin Animation Sequencer", sizeof(AnimSeq), 0));
  AnimSeq_Init(seq, hierarchy);
  DrawSkin_Init(skin, seq, bank, 1.0f, 1.0f);
  return 0;
}

// The clump, matrixIndexMap and hierarchy fields are not touched here; the owner sets them
// separately. A null skin is ignored, with the same result 0.
i32 DrawSkin_Init(DrawSkin* skin, AnimSeq* sequencer, MotionBank* bank, f32 scale, f32 bodyScale) {
  if (!skin) return 0;
  skin->bank = bank;
  // Must be set before the placement calls below: they reach DrawSkin_MarkMoved, which follows
  // this pointer.
  skin->sequencer = sequencer;
  skin->dirty = 1;
  skin->rootScale = Vec3{scale, scale, scale};
  skin->bodyScale = Vec3{bodyScale, bodyScale, bodyScale};
  DrawSkin_SetPositionXYZ(skin, 0.0f, 0.0f, 0.0f);
  DrawSkin_SetRotation(skin, 0.0f, 0.0f, 0.0f);
  skin->ownerFlag = 0;
  skin->boneScaleTable = nullptr;
  skin->updateCallback = nullptr;
  skin->release = nullptr;
  skin->userData = nullptr;
  return 0;
}

void DrawSkin_SetPosition(DrawSkin* skin, const Vec3& position) {
  skin->position = position;
  DrawSkin_MarkMoved(skin, 0);
}
void DrawSkin_SetPositionXYZ(DrawSkin* skin, f32 x, f32 y, f32 z) { DrawSkin_SetPosition(skin, Vec3{x, y, z}); }
void DrawSkin_SetRotation(DrawSkin* skin, f32 x, f32 y, f32 z) {
  if (!skin) return;
  skin->rotation = Vec3{x, y, z};
  DrawSkin_MarkMoved(skin, 0);
}
void DrawSkin_SetRotationVec(DrawSkin* skin, const Vec3& r) { DrawSkin_SetRotation(skin, r.x, r.y, r.z); }

// Reads the advanced state first, then clears it so that DrawSkin_Advance can run again. After an
// advance timeAdvance takes keep; the setters pass 0, so the pose is evaluated again without more
// time passing. Otherwise it becomes 1 and the next advance uses its full dt. Of two moves in a
// row, the second finds the bits clear and so sets 1.
i32 DrawSkin_MarkMoved(DrawSkin* skin, u32 keep) {
  const i32 advanced = DrawSkin_IsAdvanced(skin);
  skin->timeAdvance = advanced ? keep : 1;
  if (skin->sequencer) skin->sequencer->flags &= ~SINCE_UPDATE;
  return advanced;
}

i32 DrawSkin_IsAdvanced(const DrawSkin* skin) {
  return skin->sequencer && (skin->sequencer->flags & SINCE_UPDATE) != 0 ? 1 : 0;
}

// Does nothing for a rigid skin, outside the update phase or while the advanced bits are set.
// Otherwise it steps the sequencer and carries the motion of the animation's root over to the
// placement.
void DrawSkin_Advance(DrawSkin* skin, f32 dt) {
  AnimSeq* seq = skin->sequencer;
  if (!skin->bank || !seq || !Updating() || DrawSkin_IsAdvanced(skin)) return;
  if (skin->timeAdvance == 0) dt = 0.0f;
  AnimSeq_Update(seq, 1, dt);
  const AnimRootMotion* root = seq->shownRoot;
  if (!root) return;
  if (dt > 0.0f) {
    // Removing the root's previous yaw gives the heading of the animation's own frame in the
    // field. The position delta is turned by it, then the current yaw is added: rotation 1.5 with
    // yaws 0.2 and 0.3 gives a = 1.3 and a new rotation of 1.6. The x and y rotations become zero.
    const f32 a = skin->rotation.z - root->previousYaw;
    Mat4 m;
    Mat4_RotationZ(&m, a);
    Vec3 d;
    Mat4_TransformPoint(&d, m, root->positionDelta);
    skin->rotation = Vec3{0.0f, 0.0f, a + root->currentYaw};
    skin->position = Vec3{skin->position.x + d.x, skin->position.y + d.y, skin->position.z + d.z};
  } else if (skin->timeAdvance == 0) {
    // Evaluating again at the same time moves nothing, but a change of root yaw is still applied.
    // A dt of 0 with timeAdvance set leaves the placement alone.
    skin->rotation = Vec3{0.0f, 0.0f, skin->rotation.z - root->previousYaw + root->currentYaw};
  }
}

// Builds the bone matrices from the placement, so it must follow the moves and the advance of the
// frame. dirty is set even when the early return builds nothing.
void DrawSkin_UpdateMatrices(DrawSkin* skin, i32 advance) {
  skin->dirty = 1;
  AnimSeq* seq = skin->sequencer;
  if (!Updating() || !seq) return;
  // An instance not yet advanced gets a zero-time update, so the pose is evaluated without moving
  // time on.
  if (advance && !DrawSkin_IsAdvanced(skin)) DrawSkin_Advance(skin, 0.0f);
  Mat4 root;
  Mat4_FromEulerTranslation(&root, skin->position, skin->rotation.x, skin->rotation.y, skin->rotation.z);
  Mat4_ScaleColumns(&root, skin->rootScale.x, skin->rootScale.y, skin->rootScale.z);
  // The callback runs before the evaluation, the last moment at which it can affect this build. It
  // runs after the root matrix is made, so a placement it changes does not reach that matrix.
  if (skin->updateCallback) skin->updateCallback(skin);
  AnimSeq_Evaluate(seq, root, skin->boneScaleTable, &skin->bodyScale);
  // Cleared after the evaluation, so controllers the callback set do not carry into the next
  // build.
  if (skin->updateCallback) AnimHierarchy_ClearBoneControllers(seq->hierarchy);
}

// One switch for all instances; while it is off, bone queries read whatever matrices were last
// built.
void DrawSkin_SetUpdateOnQuery(int flag) { sUpdateOnQuery = static_cast<u32>(flag); }
int DrawSkin_GetUpdateOnQuery() { return static_cast<int>(sUpdateOnQuery); }

namespace {
// The query's bring-up-to-date: only while the update-on-query switch is on.
void Refresh(DrawSkin* skin) {
  AnimSeq* seq = skin->sequencer;
  if (!sUpdateOnQuery || !seq) return;
  if (!DrawSkin_IsAdvanced(skin) || !(seq->flags & ROOT_LATCHED)) {
    skin->dirty = 1;
    // Time moves only if the last update left no flags; otherwise the pose is evaluated with dt 0.
    // When only ROOT_LATCHED was missing, the call returns at once because the skin already counts
    // as advanced.
    DrawSkin_Advance(skin, (seq->flags & LAST_UPDATE) ? 0.0f : STEP_SECONDS);
  }
  // Comes after the advance, so the matrices are made from the pose just reached.
  if (!(seq->flags & ANIMSEQ_MATRICES_MADE)) {
    skin->dirty = 1;
    DrawSkin_UpdateMatrices(skin, 1);
  }
}
}  // namespace

// Compares the matrices-made bit before and after. It gives 0 when they were already built, and
// also when the build was refused outside the update phase.
int DrawSkin_RefreshForQuery(DrawSkin* skin) {
  const AnimSeq* seq = skin->sequencer;
  if (!sUpdateOnQuery || !seq) return 0;
  const u32 before = seq->flags & ANIMSEQ_MATRICES_MADE;
  Refresh(skin);
  return !before && (seq->flags & ANIMSEQ_MATRICES_MADE) ? 1 : 0;
}

// Without matrices the skin's own position stands in for every bone.
void DrawSkin_GetBonePosition(DrawSkin* skin, i32 bone, Vec3* out) {
  Refresh(skin);
  if (!skin->sequencer || !skin->sequencer->matrices) {
    *out = skin->position;
    return;
  }
  AnimSeq_GetBonePosition(skin->sequencer, bone, out);
}

void DrawSkin_GetBoneMatrix(DrawSkin* skin, i32 bone, Mat4* out) {
  Refresh(skin);
  const AnimSeq* seq = skin->sequencer;
  // A missing sequencer, missing matrices or a bone out of range gives a plain translation to the
  // skin's position, without rotation or scale.
  if (!seq || !seq->matrices || bone < 0 || static_cast<u32>(bone) >= seq->boneCount) {
    Mat4_Translation(out, skin->position);
    return;
  }
  *out = seq->matrices[bone];
}

// Works whatever the update-on-query switch says, and may itself advance the skin and so move it
// by root motion. Returns -1 when no animation is current.
f32 DrawSkin_GetTimeToEvent(DrawSkin* skin, i32 eventKind, f32 dt) {
  AnimSeq* seq = skin->sequencer;
  if (!seq || !seq->current) return -1.0f;
  if (!DrawSkin_IsAdvanced(skin)) {
    skin->dirty = 1;
    DrawSkin_Advance(skin, (seq->flags & LAST_UPDATE) == 0 ? dt : 0.0f);
  }
  return AnimCtrl_TimeToEventChange(seq->current, eventKind);
}

// Motion A and motion B each get their header by their own mirrored flag, so one may be mirrored
// and the other not.
void DrawSkin_RestoreAnimState(DrawSkin* skin, i32 motionA, u32 flagsA, i32 motionB, u32 flagsB, f32 timeA,
                               f32 timeB, f32 weight, f32 blendDuration) {
  if (!skin->sequencer) return;
  AnimHeader* a = Anim_GetHeader(skin->bank, motionA, (flagsA & ANIM_PLAY_MIRRORED) ? 1 : 0);
  AnimHeader* b = Anim_GetHeader(skin->bank, motionB, (flagsB & ANIM_PLAY_MIRRORED) ? 1 : 0);
  AnimSeq_RestoreState(skin->sequencer, motionA, a, flagsA, motionB, b, flagsB, timeA, timeB, weight, blendDuration);
}

// Clears the run state but keeps placement and motions. With every sequencer flag gone the skin
// counts as neither advanced nor built.
void DrawSkin_ResetAnimation(DrawSkin* skin) {
  if (!skin) return;
  skin->dirty = 0;
  skin->timeAdvance = 1;
  AnimSeq* seq = skin->sequencer;
  if (!seq) return;
  seq->flags = 0;
  for (AnimCtrl* c : {seq->ctrlA, seq->ctrlB}) {
    if (!c) continue;
    // Saved before updateFlags is cleared, or the flags of the last update would be lost.
    c->previousUpdateFlags = c->updateFlags;
    c->updateFlags = 0;
    c->poseDirty = 0;
  }
  seq->blendPending = 0;
}

// Resets the sequencer but keeps its memory and the pointer to it.
void DrawSkin_ReleaseSequencer(DrawSkin* skin) {
  if (!skin || !skin->sequencer || !skin->sequencer->hierarchy) return;
  AnimSeq_Reset(skin->sequencer);
}

// Overwrites the former data without releasing it; DrawSkin_ClearCallback is what calls the
// release.
void DrawSkin_SetCallback(DrawSkin* skin, DrawSkinCallback callback, void* userData, DrawSkinRelease release) {
  skin->updateCallback = callback;
  skin->userData = userData;
  skin->release = release;
}

void DrawSkin_ClearCallback(DrawSkin* skin) {
  // A second clear finds no user data: the owner's release is not called
  // again (release operations expect their data).
  if (skin->release && skin->userData) skin->release(skin->userData);
  skin->updateCallback = nullptr;
  skin->userData = nullptr;
}

void* DrawSkin_GetCallbackData(const DrawSkin* skin) { return skin->userData; }

// skin->hierarchy must already be set, as it is bound to each atomic here. A null clump only
// detaches the model.
void DrawSkin_SetClump(DrawSkin* skin, KitClump* clump) {
  skin->clump = clump;
  if (!clump) return;
  const int n = Kit_ClumpCountAtomics(clump);
  for (int i = 0; i < n; ++i) Model_BindAtomicHierarchy(Kit_ClumpGetAtomic(clump, i), skin->hierarchy);
}

void DrawSkin_Render(DrawSkin* skin) {
  bool opened = false;
  // Inside the frame renderer's batch the draw joins it.
  if (!gRenderBatchOpen) {
    gRenderBatchOpen = 1;
    PushBuf_BeginBatch();
    opened = true;
  }
  if (skin->bank)
    DrawSkin_RenderSkinned(skin, skin->clump);
  else
    DrawSkin_RenderRigid(skin);
  // Only the call that opened the batch closes it, so a batch opened by the frame renderer stays
  // open for its other draws.
  if (opened) {
    gRenderBatchOpen = 0;
    PushBuf_EndBatch();
  }
}

void DrawSkin_RenderSkinned(DrawSkin* skin, KitClump* clump) {
  const Mat4* matrices = skin->sequencer ? skin->sequencer->matrices : nullptr;
  // Without a clump nothing is drawn: the matrices are only set for atomics the caller draws next.
  if (!clump) {
    RpSkinSetHierarchyMatrices(matrices, skin->matrixIndexMap);
    return;
  }
  // The sequencer's bones are in game space: carried into the kit's.
  Render_SkinnedClump(clump, matrices, skin->matrixIndexMap);
}

// Returns 2 without a clump, 3 without a frame and 5 once drawn. Each step is combined after the
// ones before it, so their order is the order in which they act on the model.
i32 DrawSkin_RenderRigid(DrawSkin* skin) {
  if (!skin->clump) return 2;
  KitFrame* frame = Kit_ClumpGetFrame(skin->clump);
  if (!frame) return 3;
  Kit_FrameSetIdentity(frame);
  const Vec3& s = skin->rootScale;
  // y and z of the scale are swapped because it acts before the 90 degree turn that brings the
  // model's y up to the game's z. At scale 1 a height of 30.48 cm becomes 1 ft.
  Kit_FrameScale(frame, KitV3{s.x * DRAWSKIN_CM_TO_FT, s.z * DRAWSKIN_CM_TO_FT, s.y * DRAWSKIN_CM_TO_FT},
                 KIT_COMBINE_AFTER);
  const KitV3 xAxis{1.0f, 0.0f, 0.0f}, yAxis{0.0f, 1.0f, 0.0f}, zAxis{0.0f, 0.0f, 1.0f};
  Kit_FrameRotate(frame, xAxis, 90.0f, KIT_COMBINE_AFTER);
  Kit_FrameRotate(frame, xAxis, skin->rotation.x * DEGREES, KIT_COMBINE_AFTER);
  Kit_FrameRotate(frame, zAxis, skin->rotation.z * DEGREES, KIT_COMBINE_AFTER);
  Kit_FrameRotate(frame, yAxis, skin->rotation.y * DEGREES, KIT_COMBINE_AFTER);
  // Follows the rotations, so the position itself is not turned.
  Kit_FrameTranslate(frame, KitV3{skin->position.x, skin->position.y, skin->position.z}, KIT_COMBINE_AFTER);
  // The placement is in game space (feet, z up); the scene is drawn in the
  // kit's (centimetres, y up): (x, y, z) -> (30.48 x, 30.48 z, -30.48 y).
  const KitMatrix gameToKit = {{DRAWSKIN_FT_TO_KIT, 0.0f, 0.0f},
                               {0.0f, 0.0f, -DRAWSKIN_FT_TO_KIT},
                               {0.0f, DRAWSKIN_FT_TO_KIT, 0.0f},
                               {0.0f, 0.0f, 0.0f}};
  Kit_FrameTransform(frame, &gameToKit, KIT_COMBINE_AFTER);
  Kit_ClumpRender(skin->clump);
  return 5;
}

// Setting the position clears the advanced state, and the advance that follows passes no time. The
// result is 5 even when the rigid path drew nothing.
i32 DrawSkin_PlaceAndRender(DrawSkin* skin, const Vec3& position, f32 sx, f32 sy, f32 sz) {
  if (!skin) return 0;
  skin->rootScale = Vec3{sx, sy, sz};
  DrawSkin_SetPosition(skin, position);
  DrawSkin_Advance(skin, 0.0f);
  DrawSkin_Render(skin);
  return 5;
}

// Draws only the first atomic of a shared-list model and opens no batch. Unlike the rigid path it
// applies no rotation and no change to the kit's axes, so the position is used as given. An atomic
// without a frame is still drawn, unplaced.
void DrawSkin_DrawSlotModel(i32 slot, const Vec3& position, f32 scale) {
  DrawSkinList* list = DataBody_GetDrawSkinList();
  if (!list->skins || slot < 0 || slot >= list->count) return;
  KitClump* clump = list->skins[slot].clump;
  if (!clump || Kit_ClumpCountAtomics(clump) == 0) return;
  KitAtomic* atomic = Kit_ClumpGetAtomic(clump, 0);
  KitFrame* frame = Kit_AtomicGetFrame(atomic);
  if (frame) {
    Kit_FrameSetIdentity(frame);
    const f32 k = DRAWSKIN_CM_TO_FT * scale;
    Kit_FrameScale(frame, KitV3{k, k, k}, KIT_COMBINE_AFTER);
    Kit_FrameTranslate(frame, KitV3{position.x, position.y, position.z}, KIT_COMBINE_AFTER);
  }
  PushBuf_DrawAtomic(atomic);
}

// The result has 65 entries and fits DrawSkin::boneScaleTable; a type outside 1 to 4 gives null,
// the value for no table.
const Vec3* DrawSkin_GetBodyScaleTable(i32 bodyType) {
  return bodyType >= 1 && bodyType <= 4 ? kBodyScales.t[bodyType - 1] : nullptr;
}

// The entries are not initialised here. A failed allocation leaves count 0, so slot checks refuse
// every index.
DrawSkin* DrawSkinList_Create(DrawSkinList* list, i32 count) {
  list->skins = static_cast<DrawSkin*>(Mem_Alloc("DrawSkinList DrawSkins", static_cast<u32>(count) * sizeof(DrawSkin), 0));
  list->count = list->skins ? count : 0;
  return list->skins;
}
