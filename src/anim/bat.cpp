// The bats: attachment to the holder, the bat motions, the matrix build
// with the hand and broken-piece bone hooks, the break, the draw and the
// replay rebuild.
#include "anim/bat.h"

#include <cmath>
#include <cstring>

#include "anim/animdata.h"
#include "anim/animseq.h"
#include "anim/character.h"
#include "anim/look.h"
#include "anim/lookat.h"
#include "anim/motion.h"
#include "base/event.h"
#include "camera/camera.h"
#include "core/appdir.h"
#include "game/onfield.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "render/databody.h"
#include "render/drawskin.h"
#include "render/lights.h"
#include "render/pushbuf.h"
#include "render/render.h"
#include "resource/rendercam.h"

namespace {

constexpr f32 CM_PER_FT = 30.48f;
constexpr f32 CULL_RADIUS = 3.0f;          // ft, around each bone
constexpr f32 FAR_AHEAD = 6000000.0f;      // kit units ahead of the camera
// Spreads the moved bones in height: bone 4 ends 4 * 0.3 = 1.2 ft above where bone 0 would go.
constexpr f32 FAR_BONE_RISE = 0.3f;        // ft per bone index
constexpr u32 PLAY_MIRRORED = ANIM_PLAY_MIRRORED;
constexpr u32 PLAY_PLAIN = ANIM_PLAY_HEADER_FLAGS;
constexpr i32 MAX_BATS = 4;                // the two game bats and the editor's preview

// Local pose of bat bone 1 relative to the hand, per side. Renormalised in
// place before use.
struct Grip {
  Quat rotation;
  Vec3 translation;
};
// Index 0 is the plain side, index 1 the mirrored one. Not const, because GripFor writes the
// normalised rotation back.
Grip sGrip[2] = {
    {{0.864424f, 0.0150237f, 0.0716584f, 0.497404f}, {0.0947899f, 0.243036f, 0.202296f}},
    {{0.444885f, 0.415942f, 0.745482f, 0.270788f}, {-0.0680408f, 0.259179f, 0.193626f}},
};

// Bat motion -> broken motion and the kind (the bone) that breaks.
struct BreakRow {
  u16 batMotion;
  u16 brokenMotion;
  i8 kind;
};
// A row applies when both the motion and the contact kind match: motion 203 with kind 3 switches
// to motion 204 and breaks at bone 3.
constexpr BreakRow kBreaks[] = {{201, 202, 2}, {203, 204, 3}, {205, 206, 4}, {207, 208, 2}, {209, 210, 3},
                                {211, 212, 4}, {213, 214, 2}, {215, 216, 3}, {217, 218, 4}};

// What the bone hooks read during a matrix build (a bone record has no
// room for a host pointer).
struct HookRecord {
  AnimHierarchy* hierarchy;
  DrawSkin* batSkin;
  DrawSkin* holderSkin;
  Mat4 recordedRoot;
  Mat4 recordedPiece;
  // The plan of the build in progress.
  bool hand;
  u32 mirrored;
  bool rootCopy;   // bone 1 takes recordedRoot (replays)
  i32 pieceBone;   // -1: none
  // Points at the live broken-bat matrix or at recordedPiece, so the target must stay put until
  // the build ends.
  const Mat4* pieceSource;
};

// One hook plan and one broken-bat animation serve all the bats, so matrix builds must run one
// after another, and a new break replaces the animation of the one before.
struct BatShared {
  AnimSeq brokenSeq{};
  bool brokenSeqReady = false;
  Mat4 brokenRoot{};
  i32 brokenPieceActive = 0;
  // Tells UpdateHook which bat is being built, since the callback receives just the draw-skin.
  BatObject* currentBat = nullptr;
  HookRecord hook{};
  EventListener listener{};
  BatObject* bats[MAX_BATS] = {};
};
BatShared s;

bool Updating() { return AppDir_IsUpdating(&gAppDirector) != 0; }

// The corrected rotation is stored in the table, so the returned reference and later calls see the
// same value. The table rotations must not be zero, as the length is a divisor.
const Grip& GripFor(u32 mirrored) {
  Grip& g = sGrip[mirrored ? 1 : 0];
  Quat& q = g.rotation;
  const f32 len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (std::fabs(len2 - 1.0f) > 1e-7f) {
    const f32 k = 1.0f / std::sqrt(len2);
    q = Quat{q.x * k, q.y * k, q.z * k, q.w * k};
  }
  return g;
}

// Makes m the world matrix of bone b and the start of the walk's children.
void SetBoneWorld(AnimHierarchy* h, i32 b, const Mat4& m) {
  h->currentMatrices[b] = m;
  // The stack needs the new matrix too when it is working on this bone; otherwise the children
  // would still be placed from the matrix the walk had made.
  if (h->matrixStack && h->matrixStack->output == &h->currentMatrices[b]) h->matrixStack->current = m;
}

bool HookReady(const AnimHierarchy* h, i32 bone) {
  return h && h->currentMatrices && h->currentNodes && bone >= 0 && bone < h->boneCount;
}

// Bone 0: the holder's hand matrix; the grip becomes bone 1's local pose.
void HandHook(AnimBone*, i32) {
  HookRecord& r = s.hook;
  AnimHierarchy* h = r.hierarchy;
  const AnimSeq* holder = r.holderSkin ? r.holderSkin->sequencer : nullptr;
  // Asks for bone 1 although bone 0 is being set, because the grip is written into node 1 further
  // down.
  if (!HookReady(h, 1) || !holder || !holder->matrices) return;
  const i32 hand = r.mirrored ? BAT_HAND_BONE_MIRRORED : BAT_HAND_BONE;
  // A holder skeleton without that hand bone leaves the bat at the matrix the walk gave it.
  if (static_cast<u32>(hand) >= holder->boneCount) return;
  SetBoneWorld(h, 0, holder->matrices[hand]);
  const Grip& g = GripFor(r.mirrored);
  h->currentNodes[1].rotation = g.rotation;
  h->currentNodes[1].translation = g.translation;
}

// Bone 1 after the hand hook: its matrix from the grip written into its
// node (the walk made it from the sampled pose).
void GripHook(AnimBone*, i32) {
  AnimHierarchy* h = s.hook.hierarchy;
  if (!HookReady(h, 1)) return;
  LookAt_ApplyBone(h, 1, h->currentNodes[1].rotation, h->currentNodes[1].translation);
}

// Bone 1 during a replay with the bat out of the hand: the recorded root.
void RootHook(AnimBone*, i32) {
  AnimHierarchy* h = s.hook.hierarchy;
  if (HookReady(h, 1)) SetBoneWorld(h, 1, s.hook.recordedRoot);
}

// The broken bone: the broken-bat animation's (or the recorded) matrix.
void PieceHook(AnimBone*, i32) {
  HookRecord& r = s.hook;
  AnimHierarchy* h = r.hierarchy;
  if (!HookReady(h, r.pieceBone) || !r.pieceSource) return;
  SetBoneWorld(h, r.pieceBone, *r.pieceSource);
}

void Mark(AnimHierarchy* h, i32 bone, AnimBoneCallback fn) {
  if (!h || bone < 0 || bone >= h->boneCount) return;
  h->bones[bone].callback = fn;
  h->bones[bone].flags |= ANIM_BONE_CALLBACK;
}

// The draw-skin's update callback: hands the plan to the bones.
void InstallHooks(DrawSkin* skin) {
  // Expects the plan to be complete in the hook record. Bone 1 takes the grip or the recorded
  // root, never both, and the hand wins. A bone holds a single callback, so the piece, marked
  // last, would replace a hook on bone 0 or 1; the kinds in kBreaks run from 2 to 4 and stay clear
  // of that.
  AnimHierarchy* h = skin->sequencer ? skin->sequencer->hierarchy : nullptr;
  HookRecord& r = s.hook;
  r.hierarchy = h;
  r.batSkin = skin;
  if (!h) return;
  if (r.hand) {
    Mark(h, 0, HandHook);
    Mark(h, 1, GripHook);
  } else if (r.rootCopy) {
    Mark(h, 1, RootHook);
  }
  if (r.pieceBone >= 0) Mark(h, r.pieceBone, PieceHook);
}

// Bat_Update's hook: the plan from the bat being updated.
void UpdateHook(DrawSkin* skin) {
  HookRecord& r = s.hook;
  const BatObject* bat = s.currentBat;
  // The plan is shared, so it is emptied before the early return; a bat that needs no hooks must
  // not inherit those of the bat built before it.
  r.hand = false;
  r.rootCopy = false;
  r.pieceBone = -1;
  r.pieceSource = nullptr;
  if (!bat || (!bat->inHand && !bat->broken)) return;
  r.holderSkin = bat->holderDrawSkin;
  r.mirrored = bat->mirrored;
  r.hand = bat->inHand && bat->holderDrawSkin && bat->holderDrawSkin->sequencer;
  // The piece is read straight from the broken sequence without a copy, which is why Bat_Update
  // evaluates that sequence before it starts this build.
  if (bat->broken && s.brokenSeq.matrices && bat->breakKind >= 0 && bat->breakKind < ANIM_BAT_BONES) {
    r.pieceBone = bat->breakKind;
    r.pieceSource = &s.brokenSeq.matrices[bat->breakKind];
  }
  InstallHooks(skin);
}

// Borrows the skin's callback slot for a single build: the callback, its data and its release
// function are saved together and put back together, so whoever installed them finds them
// unchanged.
void RebuildWithHooks(DrawSkin* skin, DrawSkinCallback hook) {
  DrawSkinCallback savedCallback = skin->updateCallback;
  void* savedData = skin->userData;
  DrawSkinRelease savedRelease = skin->release;
  DrawSkin_SetCallback(skin, hook, nullptr, nullptr);
  DrawSkin_UpdateMatrices(skin, 1);
  DrawSkin_SetCallback(skin, savedCallback, savedData, savedRelease);
}

void OnEvent(const EventMessage* message) {
  if (message->code != BAT_EVENT_RELEASE) return;
  CharBody* character = nullptr;
  Game_GetAnimContext(&character);
  if (!character || !character->model) return;
  // Holders are matched by the address of their draw-skin, so bats held by other characters stay
  // in the hand.
  for (BatObject* bat : s.bats)
    if (bat && bat->holderDrawSkin == &character->model->drawSkin) bat->inHand = 0;
}

// Registering a bat twice has no effect. When all MAX_BATS slots are taken the bat is left out,
// and OnEvent will not reach it.
void Register(BatObject* bat) {
  for (BatObject* b : s.bats)
    if (b == bat) return;
  for (BatObject*& b : s.bats)
    if (!b) {
      b = bat;
      return;
    }
}

KitCamera* RenderCamera() {
  RenderCameraHolder* holder = Render_GetCameraHolder(0);
  return holder ? holder->camera : nullptr;
}

// The bones outside the view go far ahead of the camera, so that the
// skinned draw makes nothing of them.
void MoveCulledBones(AnimSeq* seq, u32 bones) {
  KitCamera* camera = RenderCamera();
  if (!camera) return;
  KitFrame* frame = Kit_CameraGetFrame(camera);
  if (!frame) return;
  const KitMatrix* ltm = Kit_FrameGetLTM(frame);
  // The camera's position and view direction are in kit axes and centimetres, while bone matrices
  // use feet with z up.
  const KitV3 far{ltm->pos.x + FAR_AHEAD * ltm->at.x, ltm->pos.y + FAR_AHEAD * ltm->at.y,
                  ltm->pos.z + FAR_AHEAD * ltm->at.z};
  for (u32 i = 0; i < bones; ++i) {
    Mat4& m = seq->matrices[i];
    const f32 centre[3] = {m.m[12], m.m[13], m.m[14]};
    if (!Resource_SphereCulledByCamera(centre, camera, CULL_RADIUS)) continue;
    // Kit (x, y, z) becomes (x, -z, y) / 30.48. A kit point (3048, 304.8, -6096) gives (100, 200,
    // 10) ft, and bone 2 then rises by 0.6 to a height of 10.6. The rotation part of the matrix is
    // left alone.
    m.m[12] = far.x / CM_PER_FT;
    m.m[13] = -far.z / CM_PER_FT;
    m.m[14] = far.y / CM_PER_FT + FAR_BONE_RISE * static_cast<f32>(i);
  }
}

// The bat's frame at its draw-skin's position (kit centimetres, y up);
// the skin owns its draw.
void PlaceHierarchyFrame(DrawSkin* skin) {
  if (skin->hierarchyFrame) {
    Kit_FrameSetIdentity(skin->hierarchyFrame);
    const Vec3& p = skin->position;
    // The opposite conversion to the one in MoveCulledBones: a position of (1, 2, 3) ft becomes
    // (30.48, 91.44, -60.96) cm.
    Kit_FrameTranslate(skin->hierarchyFrame, KitV3{CM_PER_FT * p.x, CM_PER_FT * p.z, -CM_PER_FT * p.y},
                       KIT_COMBINE_REPLACE);
  }
  skin->ownerFlag = 1;
}

// Returns 0 without a sequencer or matrices, so callers may use both once the count is above zero.
// The cap keeps the loops over bonePositions to BAT_MAX_BONES entries.
u32 BoneCount(const DrawSkin* skin) {
  const AnimSeq* seq = skin->sequencer;
  if (!seq || !seq->matrices) return 0;
  return seq->boneCount < static_cast<u32>(BAT_MAX_BONES) ? seq->boneCount : static_cast<u32>(BAT_MAX_BONES);
}

// Compares addresses and never reads through body, so it can be asked about a character that has
// already been released.
bool Listed(const CharBody* body) {
  for (i32 i = 0; i < Char_GetCount(); ++i)
    if (Char_Get(i) == body) return true;
  return false;
}

}  // namespace

// Empties the bat list, so bats have to be given their draw-skins after this call to receive the
// release event. Without the bat hierarchy or the pool, the broken sequence stays zeroed, and its
// null matrices switch off the broken piece.
void Bat_Init() {
  if (AnimHierarchy* h = Anim_GetHierarchy(ANIM_HIER_BAT); h && Anim_GetInGamePool()) {
    AnimSeq_Init(&s.brokenSeq, h);
    s.brokenSeqReady = true;
  } else {
    s.brokenSeq = AnimSeq{};
    s.brokenSeqReady = false;
  }
  Mat4_Identity(&s.brokenRoot);
  s.brokenPieceActive = 0;
  s.currentBat = nullptr;
  s.hook = HookRecord{};
  s.hook.pieceBone = -1;
  for (BatObject*& b : s.bats) b = nullptr;
  static const u8 codes[] = {BAT_EVENT_RELEASE, 0};
  Event_RegisterListener(&s.listener, "Bat", OnEvent, codes);
}

void Bat_Create(BatObject* bat, DrawSkin* drawSkin) {
  // Cleared here because Bat_SetDrawSkin does not touch it, and Bat_AttachToCharacter would take a
  // leftover value for a previous holder.
  bat->holderChar = nullptr;
  Bat_SetDrawSkin(bat, drawSkin);
}

void Bat_SetDrawSkin(BatObject* bat, DrawSkin* drawSkin) {
  bat->drawSkin = drawSkin;
  if (drawSkin) {
    // The set-up's model pass may have bound it already: one hierarchy frame.
    KitClump* clump = DataBody_GetModelClump(BAT_MODEL_ID);
    // Binds again when there is no hierarchy frame or the clump is not the bat model's. An
    // existing frame is unbound first, so that a second one is not added on top.
    if (!drawSkin->hierarchyFrame || drawSkin->clump != clump) {
      if (drawSkin->hierarchyFrame) DataBody_UnbindSlot(drawSkin);
      DataBody_BindBat(drawSkin);
    }
    drawSkin->matrixIndexMap = DataBody_GetMatrixIndexMap(BAT_MODEL_ID);
  }
  bat->batMotion = 0;
  bat->breakKind = 0;
  bat->mirrored = 0;
  std::memset(bat->bonePositions, 0, sizeof bat->bonePositions);
  Bat_Reset(bat);
  bat->holderLook = nullptr;
  bat->holderDrawSkin = nullptr;
  Register(bat);
}

// Makes the bat whole, held and visible but keeps its motion and holder. The piece flag is shared,
// so resetting one bat clears it for all of them.
void Bat_Reset(BatObject* bat) {
  bat->broken = 0;
  bat->inHand = 1;
  s.brokenPieceActive = 0;
  bat->visible = 1;
}

// Moves the held mark and one matrix reference from the old holder to the new. Going from A to B
// takes A from 1 to 0 and B from 0 to 1; attaching to A again adds no second reference but does
// restart the bat motion. A null character just detaches.
void Bat_AttachToCharacter(BatObject* bat, CharBody* character, i32 mirrored) {
  if (bat->holderChar && bat->holderChar != character) {
    // A holder released since (its figure gone from the list) is not touched.
    CharBody* old = bat->holderChar;
    if (Listed(old)) {
      old->held = 0;
      if (old->matrixRefs > 0) --old->matrixRefs;
    }
    bat->holderChar = nullptr;
  }
  if (character && character != bat->holderChar) {
    bat->holderChar = character;
    character->held = 1;
    if (character->model) character->model->drawSkin.dirty = 1;
    ++character->matrixRefs;
  }
  if (character && character->model) Bat_AttachToModel(bat, character->model, mirrored);
}

void Bat_AttachToModel(BatObject* bat, CharModel* model, i32 mirrored) {
  Bat_PlayForMotion(bat, model->currentMotion, mirrored, &model->drawSkin);
}

void Bat_PlayForMotion(BatObject* bat, i32 motionId, i32 mirrored, DrawSkin* holderDrawSkin) {
  DrawSkin* skin = bat->drawSkin;
  if (!skin) return;
  bat->batMotion = static_cast<u16>(Motion_GetBatMotion(motionId));
  bat->holderDrawSkin = holderDrawSkin;
  // Motion 0 means the holder's motion has no bat motion: the new holder skin is kept, but the
  // sequencer, side and placement stay as they were.
  if (bat->batMotion == 0) return;
  bat->mirrored = mirrored ? 1u : 0u;
  const AnimSeq* holder = holderDrawSkin ? holderDrawSkin->sequencer : nullptr;
  // Blend time and speed are copied from the holder so that bat and body stay in step, which
  // requires the holder's own motion to be started first. Without a holder the bat cuts in at
  // speed 1.
  const f32 blend = holder ? holder->blendDuration : 0.0f;
  const f32 speed = holder && holder->current ? holder->current->speed : 1.0f;
  if (skin->sequencer) {
    AnimHeader* header = Anim_GetHeader(skin->bank, bat->batMotion, mirrored ? 1 : 0);
    AnimSeq_Play(skin->sequencer, bat->batMotion, header, mirrored ? PLAY_MIRRORED : PLAY_PLAIN, blend, speed);
  }
  Bat_PlaceAt(bat, holderDrawSkin);
}

void Bat_PlaceAt(BatObject* bat, DrawSkin* drawSkin) {
  if (!bat->drawSkin || !drawSkin) return;
  DrawSkin_SetPosition(bat->drawSkin, drawSkin->position);
  // Just the turn about the vertical axis is taken over; the other two angles are set to zero.
  DrawSkin_SetRotation(bat->drawSkin, 0.0f, 0.0f, drawSkin->rotation.z);
  bat->drawSkin->bodyScale = drawSkin->bodyScale;
}

void Bat_Update(BatObject* bat, f32 dt) {
  DrawSkin* skin = bat->drawSkin;
  if (!skin) return;
  DrawSkin_ResetAnimation(skin);
  if (skin->sequencer) skin->sequencer->controllers[0].updateFlags |= ANIMCTRL_UPDATE_KEEP_ADVANCING;
  skin->dirty = 1;
  // Without a bat motion nothing is advanced or rebuilt, and the skin keeps its dirty mark.
  if (bat->batMotion == 0) return;
  DrawSkin_Advance(skin, dt);
  // Evaluated ahead of the rebuild because PieceHook copies from these matrices. The root is the
  // one stored at contact, so the piece no longer follows the holder. Outside the update handler
  // evaluation does nothing, hence the check before the piece is marked active.
  if (bat->broken && s.brokenSeqReady && Updating()) {
    AnimSeq_Update(&s.brokenSeq, 0, dt);
    AnimSeq_Evaluate(&s.brokenSeq, s.brokenRoot, nullptr, nullptr);
    s.brokenPieceActive = 1;
  }
  s.currentBat = bat;
  RebuildWithHooks(skin, UpdateHook);
}

void Bat_UpdateForReplay(BatObject* bat, const Mat4* rootMatrix, const Mat4* pieceMatrix, i32 hasPiece,
                         i32 pieceBone, i32 inHand) {
  DrawSkin* skin = bat->drawSkin;
  if (!skin) return;
  // Fills the plan itself instead of going through UpdateHook, and advances no time. Both recorded
  // matrices are copied into the hook record, so the caller's pointers need to last for this call
  // alone.
  HookRecord& r = s.hook;
  r.holderSkin = bat->holderDrawSkin;
  r.mirrored = bat->mirrored;
  DrawSkin_ResetAnimation(skin);
  skin->dirty = 1;
  r.hand = inHand != 0 && bat->holderDrawSkin && bat->holderDrawSkin->sequencer;
  // The recorded root matters just when the bat is out of the hand; a held bat gets its place from
  // the holder's matrices.
  r.rootCopy = !inHand && rootMatrix;
  if (r.rootCopy) r.recordedRoot = *rootMatrix;
  r.pieceBone = -1;
  r.pieceSource = nullptr;
  if (hasPiece && pieceMatrix && pieceBone >= 0 && pieceBone < ANIM_BAT_BONES) {
    r.recordedPiece = *pieceMatrix;
    r.pieceBone = pieceBone;
    r.pieceSource = &r.recordedPiece;
  }
  RebuildWithHooks(skin, InstallHooks);
  // Emptied so that the replay's plan does not outlive its build.
  r.hand = r.rootCopy = false;
  r.pieceBone = -1;
  r.pieceSource = nullptr;
}

void Bat_DrawSwingTrail(BatObject* bat) {
  DrawSkin* skin = bat->drawSkin;
  if (!skin || !bat->holderLook || !bat->visible) return;
  const u8 mode = gAppDirector.current;
  const u8 previous = AppDir_GetPreviousMode(&gAppDirector);
  // Leaves before the positions are recorded, so bonePositions keeps what the last recorded draw
  // stored; the mode checks further down leave after recording.
  if (mode == APPDIR_MODE_PAUSE && previous == APPDIR_MODE_LASTPITCH) return;
  const u32 bones = BoneCount(skin);
  // Has to come before MoveCulledBones, which overwrites the translations of culled bones.
  // Bat_SetBonePositions can later write these true positions back.
  for (u32 i = 0; i < bones; ++i) Mat4_GetTranslation(&bat->bonePositions[i], skin->sequencer->matrices[i]);
  if (mode == APPDIR_MODE_LASTPITCH || mode == APPDIR_MODE_TRAXA) return;
  if (mode == APPDIR_MODE_SWIPE && previous == APPDIR_MODE_TRAXA) return;
  if (mode == APPDIR_MODE_CUTSCENE2 && Cutscene_GetCurrentNumber() == 58 && bat->batMotion == 0) return;
  Look_ApplyTextures(bat->holderLook);
  PlaceHierarchyFrame(skin);
  if (bones) MoveCulledBones(skin->sequencer, bones);
  const CharModel* holder = bat->holderChar ? bat->holderChar->model : nullptr;
  if (holder && holder->detailLevel != CHAR_LEVEL_NEAR)
    PushBuf_SetOption(PUSHBUF_OPTION_NO_GS_DECOMPRESSION, reinterpret_cast<void*>(static_cast<std::uintptr_t>(1)));
  KitFrame* modelFrame = skin->clump ? Kit_ClumpGetFrame(skin->clump) : nullptr;
  // The clump's frame hangs under the hierarchy frame for this draw alone; the same condition
  // guards the removal, so the two calls stay paired.
  if (modelFrame && skin->hierarchyFrame) Kit_FrameAddChild(skin->hierarchyFrame, modelFrame);
  Light_SelectLightSet(&gLightRig, LIGHTSET_OBJECTS);
  DrawSkin_Render(skin);
  // Leaves the players' set selected, whichever set was active on entry.
  Light_SelectLightSet(&gLightRig, LIGHTSET_PLAYERS);
  if (modelFrame && skin->hierarchyFrame) Kit_FrameRemoveChild(modelFrame);
}

// The simpler draw: bones are neither recorded nor culled, and the current light set is used as it
// is.
void Bat_DrawHeld(BatObject* bat) {
  DrawSkin* skin = bat->drawSkin;
  if (!skin || !skin->sequencer || !bat->holderLook || !bat->visible || bat->batMotion == 0) return;
  Look_ApplyTextures(bat->holderLook);
  PlaceHierarchyFrame(skin);
  KitFrame* modelFrame = skin->clump ? Kit_ClumpGetFrame(skin->clump) : nullptr;
  if (modelFrame && skin->hierarchyFrame) Kit_FrameAddChild(skin->hierarchyFrame, modelFrame);
  DrawSkin_Render(skin);
  if (modelFrame && skin->hierarchyFrame) Kit_FrameRemoveChild(modelFrame);
}

// Writes back the positions recorded by Bat_DrawSwingTrail; the bones keep the rotations of the
// current matrices.
void Bat_SetBonePositions(BatObject* bat) {
  DrawSkin* skin = bat->drawSkin;
  if (!skin) return;
  const u32 bones = BoneCount(skin);
  for (u32 i = 0; i < bones; ++i) {
    Mat4& m = skin->sequencer->matrices[i];
    m.m[12] = bat->bonePositions[i].x;
    m.m[13] = bat->bonePositions[i].y;
    m.m[14] = bat->bonePositions[i].z;
  }
}

// Acts on the first matching contact only. The broken motion takes over at the moment the bat
// motion has reached: 0.4 s into motion 201, a contact of kind 2 starts 202 at 0.4 s, at the same
// speed and without a blend.
void Bat_OnContact(BatObject* bat, i32 contactKind) {
  if (bat->broken) return;
  const BreakRow* row = nullptr;
  for (const BreakRow& r : kBreaks)
    if (r.batMotion == bat->batMotion) row = &r;
  if (!row || row->kind != contactKind) return;
  DrawSkin* skin = bat->drawSkin;
  const AnimCtrl* batCtrl = skin && skin->sequencer ? skin->sequencer->current : nullptr;
  if (s.brokenSeqReady && skin) {
    AnimHeader* header = Anim_GetHeader(skin->bank, row->brokenMotion, bat->mirrored ? 1 : 0);
    AnimSeq_Play(&s.brokenSeq, row->brokenMotion, header, bat->mirrored ? PLAY_MIRRORED : PLAY_PLAIN, 0.0f,
                 batCtrl ? batCtrl->speed : 1.0f);
    if (AnimCtrl* broken = s.brokenSeq.current) {
      AnimCtrl_SetStartTime(broken, batCtrl ? AnimCtrl_GetElapsed(batCtrl) : 0.0f);
      // The start time has just been moved, so key positions remembered for the old time are
      // dropped.
      AnimCtrl_ResetCaches(broken);
    }
  }
  // Freezes the bat's placement at contact as the root for every later evaluation of the broken
  // sequence.
  if (skin)
    Mat4_FromEulerTranslation(&s.brokenRoot, skin->position, skin->rotation.x, skin->rotation.y, skin->rotation.z);
  bat->broken = 1;
  Event_Post(BAT_EVENT_BROKEN, 0, 0);
  bat->breakKind = row->kind;
}

i32 Bat_IsBroken(const BatObject* bat) { return bat->broken; }
i8 Bat_GetBreakKind(const BatObject* bat) { return bat->breakKind; }
void Bat_ClearInHand(BatObject* bat) { bat->inHand = 0; }
void Bat_SetHolderLook(BatObject* bat, PlayerLook* look) { bat->holderLook = look; }
i32 Bat_IsBrokenPieceActive() { return s.brokenPieceActive; }

void Bat_GetGripPose(i32 mirrored, Quat* rotation, Vec3* translation) {
  const Grip& g = GripFor(mirrored ? 1u : 0u);
  *rotation = g.rotation;
  *translation = g.translation;
}

// Always writes out: a bone out of range, or a sequence without matrices, gives the identity.
void Bat_GetBrokenPieceMatrix(i32 bone, Mat4* out) {
  if (!s.brokenSeq.matrices || bone < 0 || bone >= ANIM_BAT_BONES || static_cast<u32>(bone) >= s.brokenSeq.boneCount) {
    Mat4_Identity(out);
    return;
  }
  *out = s.brokenSeq.matrices[bone];
}
