// The in-game model data: model table, shared draw skins, animators and
// the body bank's motion look-ups.
#include "render/databody.h"

#include <algorithm>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "anim/animctrl_local.h"
#include "anim/animdata.h"
#include "base/mem.h"
#include "platform/kit/kit_objects.h"
#include "render/databody_events.h"
#include "render/meshblob.h"
#include "resource/resource.h"

namespace {

// Matrix-index maps: for bone i of the skin, the sequencer's bone matrix it
// takes (negative entries name no sequencer bone).
constexpr i32 kBodyMap[32] = {-1, -2, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                              15, 16, 17, 18, 19, 20, 36, 37, 38, 39, 40, 41, 42, 58, 59, 60};
// Entry i names the matrix for skin bone i: bone 0 takes 41 and bone 17 takes 58. The left-hand
// map runs 22 lower throughout (19 to 36), and both end in two zero entries.
constexpr i32 kRightHandMap[20] = {41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 0, 0};
constexpr i32 kLeftHandMap[20] = {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 0, 0};
constexpr i32 kBatMap[8] = {-1, -2, 1, 2, 3, 4, -7, 0};

// Ids 5, 10, 18, 21 and 22 are not listed, so DataBody_InitModelEntries leaves those table entries
// untouched.
constexpr i32 kGameModelIds[] = {0, 1, 3, 2, 4, 7, 6, 9, 11, 8, 12, 13, 14, 15, 16, 20, 24, 23, 17, 19};
// Used both to fill and to clear the preview entries, so the two passes cover the same ids.
constexpr i32 kPreviewModelIds[] = {0, 1, 3, 2, 4, 7, 6, 9, 11};

// HUD and field models: (slot, model id), bound in this order.
struct SlotModel {
  i32 slot;
  i32 model;
};
// Keep the slots in step with kHudUnbind: a slot bound here but missing there would keep its frame
// until the next list is created.
constexpr SlotModel kHudModels[] = {{3, 16}, {6, 24}, {5, 20}, {7, 23}, {0, 14},
                                    {8, 13}, {9, 12}, {18, 19}, {4, 17}};
constexpr i32 kHudUnbind[] = {3, 5, 6, 7, 4, 18, 9, 8, 0};
// The models of kHudModels except 20 and 23, which keep their lit flag.
constexpr i32 kUnlitModels[] = {16, 24, 14, 13, 12, 19, 17};
constexpr i32 kWorldRigidSlots[] = {12, 8, 9, 10, 11};
// Slots 0-7, 18 and 19. Slots 8 and 9 also carry HUD models but get their draw skins in the world
// step, through kWorldRigidSlots.
constexpr i32 kHudSlots[] = {0, 4, 18, 19, 1, 2, 3, 5, 7, 6};

// The module's state: set up per game, never saved.
struct DataBodyState {
  DataBodyModel models[DATABODY_MODEL_COUNT];
  DrawSkinList list;
  DataBodyAnimatorSet animators;
  KitAnimation* bodyAnimation;
  KitAnimation* batAnimation;
};
// Static storage starts out zeroed, so before set-up every model entry has a null clump.
DataBodyState s;
// The animators' kit frames, kept on the host side too: the set's entries
// live in the game heap, which may be given back (its heap mark popped)
// before the set is destroyed; the frames are then destroyed at the next
// creation.
// (Held through a pointer that is never freed, so the frames stay
// reachable until they are destroyed.)
std::vector<KitFrame*>& sAnimatorFrames = *new std::vector<KitFrame*>;

// The same for the frames of the shared list's bound slots: destroyed by
// the unbinding, or at the next list's creation when the game's memory went
// first.
std::vector<KitFrame*>& sSlotFrames = *new std::vector<KitFrame*>;

// Works from the host-side list alone and never reads the animator entries, whose heap memory may
// already be gone.
void DestroyAnimatorFrames() {
  for (KitFrame* f : sAnimatorFrames) Kit_FrameDestroy(f);
  sAnimatorFrames.clear();
}

ResourceManager* Res() { return Main_GetResources(); }

// Hierarchies read with a model file belong to the model's clump and go
// with it, and the resource manager may release the clumps (the game's
// unload at quit) before the frames that carry them are undone. Every
// hierarchy found in a model is noted here (addresses only, never read
// through), so undoing a frame detaches such a hierarchy only while a clump
// the manager still holds carries it; other hierarchies (the animation
// module's own) are always detached.
std::vector<const KitHierarchy*>& sModelHierarchies = *new std::vector<const KitHierarchy*>;

bool MayDetach(const KitHierarchy* h) {
  if (std::find(sModelHierarchies.begin(), sModelHierarchies.end(), h) == sModelHierarchies.end()) return true;
  const ResourceManager* r = Res();
  // Without a resource manager no clump can vouch for a model's hierarchy, so it counts as
  // released.
  if (!r) return false;
  for (KitClump* clump : r->models)
    if (clump && Kit_ClumpFindHierarchy(clump) == h) return true;
  return false;
}

// DataBody_GetDrawSkin gives null when the list is not there; this wrapper and Unbind turn that
// case into a no-op.
void Bind(DrawSkin* skin, i32 model, KitAnimation* animation) {
  if (skin) DataBody_BindSlot(skin, model, animation);
}
void Unbind(DrawSkin* skin) {
  if (skin) DataBody_UnbindSlot(skin);
}

}  // namespace

DrawSkinList* DataBody_GetDrawSkinList() { return &s.list; }
// The result points into the list's own storage, so it must not be kept across DataBody_Release or
// the creation of a new list.
DrawSkin* DataBody_GetDrawSkin(i32 slot) {
  return s.list.skins && slot >= 0 && slot < s.list.count ? &s.list.skins[slot] : nullptr;
}

void DataBody_CreateDrawSkinList() {
  // Frames left from an earlier list go first, by way of the host-side copy, because the entries
  // that pointed at them may no longer exist.
  for (KitFrame* f : sSlotFrames) Kit_FrameDestroy(f);
  sSlotFrames.clear();
  DrawSkinList_Create(&s.list, DATABODY_DRAWSKIN_COUNT);
  // Fresh entries carry no binding and no sequencer until the steps below.
  if (s.list.skins) std::memset(s.list.skins, 0, sizeof(DrawSkin) * static_cast<u32>(s.list.count));
}

// One step per call, the return value being the state to pass next: 0, 1, 2, 3, 4, then 0 for
// done. The order matters: binding in states 1 to 3 reads clumps from the table that state 0
// fills.
i32 DataBody_RwLoad(i32 state, GameSettings*) {
  switch (state) {
    case 0:
      DataBody_InitModelEntries();
      return 1;
    case 1:
      // The model entries' set-up has already bound these hierarchies; this adds the body
      // animation, if DataBody_LoadBodyAnimation has run by then.
      for (i32 id : {0, 1, 2, 7, 6, 8}) DataBody_BindModelAnimation(DataBody_GetModelClump(id));
      return 2;
    case 2:
      if (DrawSkin* bat = DataBody_GetDrawSkin(DRAWSKIN_SLOT_BAT0)) DataBody_BindBat(bat);
      if (DrawSkin* bat = DataBody_GetDrawSkin(DRAWSKIN_SLOT_BAT1)) DataBody_BindBat(bat);
      return 3;
    case 3:
      if (DrawSkin* ball = DataBody_GetDrawSkin(DRAWSKIN_SLOT_BALL)) DataBody_BindBall(ball);
      DataBody_BindHUDModels();
      return 4;
    case 4:
      return 0;
    default:
      return state;
  }
}

i32 DataBody_InitWorldDrawSkins(i32 state, GameSettings*) {
  // All the work is done in state 0; the call after it, with state 1, only reports the end.
  if (state != 0) return 0;
  for (i32 slot : kWorldRigidSlots)
    if (DrawSkin* skin = DataBody_GetDrawSkin(slot)) DrawSkin_Create(skin, Anim_GetHierarchy(ANIM_HIER_SINGLE), nullptr);
  // Unlike the rigid slots above, the bats get a hierarchy of their own and a motion bank to play
  // from.
  for (i32 slot : {DRAWSKIN_SLOT_BAT0, DRAWSKIN_SLOT_BAT1})
    if (DrawSkin* skin = DataBody_GetDrawSkin(slot)) DrawSkin_Create(skin, Anim_GetHierarchy(ANIM_HIER_BAT), Anim_GetBatBank());
  return 1;
}

i32 DataBody_InitHUDDrawSkins(i32, GameSettings*) {
  for (i32 slot : kHudSlots)
    if (DrawSkin* skin = DataBody_GetDrawSkin(slot)) DrawSkin_Create(skin, Anim_GetHierarchy(ANIM_HIER_SINGLE), nullptr);
  return 0;
}

// ---- model entries ----

DataBodyModel* DataBody_GetModelEntry(i32 id) {
  return id >= 0 && id < DATABODY_MODEL_COUNT ? &s.models[id] : nullptr;
}
KitClump* DataBody_GetModelClump(i32 id) {
  const DataBodyModel* e = DataBody_GetModelEntry(id);
  return e ? e->clump : nullptr;
}

const i32* DataBody_GetMatrixIndexMap(i32 id) {
  switch (id) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 8:
      return kBodyMap;
    case 6:
      return kRightHandMap;
    case 7:
      return kLeftHandMap;
    case 9:
      return kBatMap;
    default:
      return nullptr;
  }
}
i32 DataBody_GetMatrixIndexMapSize(i32 id) {
  // The size is found by comparing table addresses, so a new map needs its own line here or it
  // reports 0 entries.
  const i32* map = DataBody_GetMatrixIndexMap(id);
  if (map == kBodyMap) return 32;
  if (map == kRightHandMap || map == kLeftHandMap) return 20;
  if (map == kBatMap) return 8;
  return 0;
}

void DataBody_InitModelEntry(DataBodyModel* entry, i32 id) {
  // The map is set first because it decides whether an animation is looked up: model 9 has a map
  // and gets one, model 11 has none and gets null.
  entry->matrixIndexMap = DataBody_GetMatrixIndexMap(id);
  entry->clump = Resource_GetModel(Res(), id);
  entry->hierarchyAnimation = entry->matrixIndexMap ? Resource_GetModelAnimation(Res(), id) : nullptr;
  DataBody_BindModelHierarchy(entry->clump);
}
// Only drops the pointers; the clump is not released. The map pointer may stay, since it refers to
// a constant table.
void DataBody_ClearModelEntry(DataBodyModel* entry) {
  entry->clump = nullptr;
  entry->hierarchyAnimation = nullptr;
}
i32 DataBody_InitModelEntries() {
  for (i32 id : kGameModelIds) DataBody_InitModelEntry(&s.models[id], id);
  return 0;
}
i32 DataBody_InitPreviewModelEntries() {
  for (i32 id : kPreviewModelIds) DataBody_InitModelEntry(&s.models[id], id);
  return 0;
}
i32 DataBody_ClearPreviewModelEntries() {
  for (i32 id : kPreviewModelIds) DataBody_ClearModelEntry(&s.models[id]);
  return 1;
}

// ---- hierarchies ----

void DataBody_BindModelHierarchy(KitClump* clump) {
  KitHierarchy* h = Model_FindHierarchy(clump);
  // A model without a hierarchy is left as it is.
  if (!h) return;
  // The flag is added to those already set, so the hierarchy's other flags survive.
  Kit_HierarchySetFlags(h, Kit_HierarchyGetFlags(h) | KIT_HIERARCHY_LOCAL_SPACE);
  const int n = Kit_ClumpCountAtomics(clump);
  for (int i = 0; i < n; ++i) Model_BindAtomicHierarchy(Kit_ClumpGetAtomic(clump, i), h);
}

void DataBody_BindModelAnimation(KitClump* clump) {
  DataBody_BindModelHierarchy(clump);
  KitHierarchy* h = Model_FindHierarchy(clump);
  if (h && s.bodyAnimation) Kit_HierarchySetCurrentAnim(h, s.bodyAnimation);
}

// The standard key frames come first and the animation is then set over them; with a null
// animation only the standard key frames are set.
void DataBody_PrepareHierarchy(KitHierarchy* hierarchy, KitAnimation* animation) {
  Kit_HierarchySetFlags(hierarchy, Kit_HierarchyGetFlags(hierarchy) | KIT_HIERARCHY_LOCAL_SPACE);
  Kit_HierarchySetStandardKeyFrames(hierarchy);
  if (animation) Kit_HierarchySetCurrentAnim(hierarchy, animation);
}

void DataBody_ResetHierarchyFrame(KitHierarchy* hierarchy, KitFrame* frame, KitAnimation* animation) {
  // Done before the hierarchy test, so the frame is reset even for a model that has no hierarchy.
  Kit_FrameSetIdentity(frame);
  if (!hierarchy) return;
  DataBody_PrepareHierarchy(hierarchy, animation);
  Kit_HierarchyAttach(hierarchy, frame);
}

// A frame is created in every case; *outHierarchy stays null when there is no hierarchy to attach
// to it.
void DataBody_CreateHierarchyFrame(KitFrame** frame, KitHierarchy** outHierarchy, KitHierarchy* hierarchy,
                                   KitAnimation* animation) {
  *outHierarchy = nullptr;
  KitFrame* f = Kit_FrameCreate();
  if (hierarchy) {
    *outHierarchy = hierarchy;
    DataBody_ResetHierarchyFrame(hierarchy, f, animation);
    Kit_HierarchyAttach(hierarchy, f);
  }
  *frame = f;
}

void DataBody_DestroyHierarchyFrame(KitFrame** frame, KitHierarchy** hierarchy) {
  if (*hierarchy) {
    // Detaching comes before the frame is destroyed, so a live hierarchy is not left attached to a
    // dead frame. A hierarchy whose clump is gone is just forgotten, without being read.
    if (MayDetach(*hierarchy)) Kit_HierarchyAttach(*hierarchy, nullptr);
    *hierarchy = nullptr;
  }
  // Both pointers are nulled once handled, so a second call does nothing.
  if (*frame) {
    Kit_FrameDestroy(*frame);
    *frame = nullptr;
  }
}

// ---- binding models to draw skins ----

void DataBody_BindSlot(DrawSkin* skin, i32 modelId, KitAnimation* animation) {
  DataBody_BindSlotClump(skin, DataBody_GetModelClump(modelId), animation);
}
// Overwrites the slot's frame and hierarchy without undoing them, so unbind a slot before binding
// it again. The new frame is also noted in sSlotFrames.
void DataBody_BindSlotClump(DrawSkin* skin, KitClump* clump, KitAnimation* animation) {
  skin->clump = clump;
  skin->hierarchyAnimation = animation;
  DataBody_CreateHierarchyFrame(&skin->hierarchyFrame, &skin->hierarchy, Model_FindHierarchy(clump), animation);
  sSlotFrames.push_back(skin->hierarchyFrame);
}
void DataBody_UnbindSlot(DrawSkin* skin) {
  // The frame leaves the host-side list before it is destroyed; otherwise the next
  // DataBody_CreateDrawSkinList would destroy it a second time.
  for (size_t i = 0; i < sSlotFrames.size(); ++i) {
    if (sSlotFrames[i] != skin->hierarchyFrame) continue;
    sSlotFrames.erase(sSlotFrames.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  DataBody_DestroyHierarchyFrame(&skin->hierarchyFrame, &skin->hierarchy);
}

// Lighter than DataBody_BindSlot: the skin gets the clump and animation but no frame or hierarchy,
// so DataBody_DetachModel has nothing to destroy. Returns null when the model has no clump in the
// table.
KitClump* DataBody_AttachModel(DrawSkin* skin, i32 modelId, KitAnimation* animation) {
  skin->clump = DataBody_GetModelClump(modelId);
  skin->hierarchyAnimation = animation;
  skin->hierarchyFrame = nullptr;
  skin->hierarchy = nullptr;
  return skin->clump;
}
void DataBody_DetachModel(DrawSkin* skin) {
  if (!skin) return;
  skin->clump = nullptr;
  skin->hierarchyAnimation = nullptr;
  skin->hierarchyFrame = nullptr;
  skin->hierarchy = nullptr;
}
// The animation pointer is copied at this moment, so DataBody_LoadBodyAnimation must come first; a
// later load does not reach skins already attached.
void DataBody_AttachPlayerBody(DrawSkin* skin) { DataBody_AttachModel(skin, 0, s.bodyAnimation); }
void DataBody_AttachUmpireBody(DrawSkin* skin) { DataBody_AttachModel(skin, 8, s.bodyAnimation); }
void DataBody_DetachPlayerBody(DrawSkin* skin) { DataBody_DetachModel(skin); }
void DataBody_DetachUmpireBody(DrawSkin* skin) { DataBody_DetachModel(skin); }
void DataBody_BindBall(DrawSkin* skin) { DataBody_BindSlot(skin, 11, nullptr); }
void DataBody_UnbindBall(DrawSkin* skin) { DataBody_UnbindSlot(skin); }
void DataBody_BindBat(DrawSkin* skin) { DataBody_BindSlot(skin, 9, s.batAnimation); }
void DataBody_UnbindBat(DrawSkin* skin) { DataBody_UnbindSlot(skin); }

void DataBody_BindHUDModels() {
  for (const SlotModel& m : kHudModels) Bind(DataBody_GetDrawSkin(m.slot), m.model, nullptr);
  // The lit flag is cleared on the geometry itself, so it affects everything that draws that
  // geometry, not just these slots.
  for (i32 id : kUnlitModels) {
    KitClump* clump = DataBody_GetModelClump(id);
    if (!clump) continue;
    const int n = Kit_ClumpCountAtomics(clump);
    for (int i = 0; i < n; ++i) Model_ClearGeometryLit(Kit_ClumpGetAtomic(clump, i));
  }
}
void DataBody_UnbindHUDModels() {
  for (i32 slot : kHudUnbind) Unbind(DataBody_GetDrawSkin(slot));
}
void DataBody_Release() {
  // Unbinding reads the list's entries, so this must run while their memory still exists. With the
  // HUD slots it covers the twelve slots DataBody_RwLoad binds: two bats, the ball and nine
  // others.
  for (i32 slot : {DRAWSKIN_SLOT_BAT0, DRAWSKIN_SLOT_BALL, DRAWSKIN_SLOT_BAT1}) Unbind(DataBody_GetDrawSkin(slot));
  DataBody_UnbindHUDModels();
  // The list's memory goes with the game's heap mark.
  s.list = DrawSkinList{};
}

// ---- animators ----

void DataBody_CreateAnimators(i32 count) {
  DestroyAnimatorFrames();
  // Emptied before the count is tested, so a count of 0 or less leaves a set from which
  // DataBody_AcquireAnimator returns null.
  s.animators.count = 0;
  s.animators.entries = nullptr;
  if (count <= 0) return;
  s.animators.entries =
      static_cast<DataBodyAnimator*>(Mem_Alloc("Animator", static_cast<u32>(count) * sizeof(DataBodyAnimator), 0));
  s.animators.count = count;
  // Each animator gets its own frame, but all share the one hierarchy of model 0, so that model's
  // entry must be filled before this runs.
  KitHierarchy* h = Model_FindHierarchy(DataBody_GetModelClump(0));
  KitAnimation* animation = s.models[0].hierarchyAnimation;
  for (i32 i = 0; i < count; ++i) {
    DataBodyAnimator& a = s.animators.entries[i];
    a.inUse = 0;
    DataBody_CreateHierarchyFrame(&a.frame, &a.hierarchy, h, animation);
    sAnimatorFrames.push_back(a.frame);
  }
}
void DataBody_DestroyAnimators() {
  for (i32 i = 0; i < s.animators.count; ++i) {
    DataBodyAnimator& a = s.animators.entries[i];
    // Reads the entries, so the game heap must still hold them. Hierarchies are detached here,
    // before DestroyAnimatorFrames destroys the frames they may be attached to.
    if (a.hierarchy && MayDetach(a.hierarchy)) Kit_HierarchyAttach(a.hierarchy, nullptr);
    a.hierarchy = nullptr;
    a.frame = nullptr;
    a.inUse = 0;
  }
  DestroyAnimatorFrames();
  s.animators.count = 0;
}
DataBodyAnimatorSet* DataBody_GetAnimatorSet() { return &s.animators; }
// Hands out the first free entry. With all entries taken, for example all 48 of a game's set, the
// result is null and the caller must cope with it.
DataBodyAnimator* DataBody_AcquireAnimator(DataBodyAnimatorSet* set) {
  for (i32 i = 0; i < set->count; ++i) {
    if (set->entries[i].inUse) continue;
    set->entries[i].inUse = 1;
    return &set->entries[i];
  }
  return nullptr;
}
// Only clears the mark: the frame and hierarchy stay in place for the next borrower. Null or an
// already free entry is ignored.
void DataBody_ReleaseAnimator(DataBodyAnimatorSet*, DataBodyAnimator* entry) {
  if (entry && entry->inUse) entry->inUse = 0;
}

// ---- animations ----

void DataBody_LoadBodyAnimation() { s.bodyAnimation = Resource_GetAnimation(Res(), 0); }
// Must run before state 2 of DataBody_RwLoad, since DataBody_BindBat passes on whatever pointer is
// stored at that time.
void DataBody_LoadBatAnimation() { s.batAnimation = Resource_GetAnimation(Res(), 1); }
KitAnimation* DataBody_GetBodyAnimation() { return s.bodyAnimation; }
KitAnimation* DataBody_GetBatAnimation() { return s.batAnimation; }

// ---- motion look-ups ----

f32 DataBody_GetMotionEventTime(i32 motion, i32 eventKind) {
  MotionBank* bank = Anim_GetBodyBank();
  // Only the low 16 bits name the motion: 0x20015 looks up id 0x15, that is 21. The masked id
  // cannot be negative, so only the upper bound is tested.
  const i32 id = motion & 0xFFFF;
  if (!bank->headers || id >= bank->count || eventKind < 0 || eventKind >= DATABODY_EVENT_KIND_COUNT) return -1.0f;
  // An on-demand motion can be brought in only during a game.
  if (!Anim_GetHeader(bank, id, 0) && !Anim_GetDynamicBuffer()) return -1.0f;
  // Paired with Anim_ReleaseResident below; no return may be added between them. The header is
  // fetched again afterwards, as it may have been absent until now.
  Anim_MakeResident(id);
  AnimHeader* h = Anim_GetHeader(bank, id, 0);
  f32 seconds = -1.0f;
  if (h && h->canim) {
    Anim_AcquireDecoded(h);
    const f32 t = AnimHeader_GetEventOnTime(h, gDataBodyEventChannelIds[eventKind]);
    // The event time is a fraction of the motion: 0.25 in a motion of 2 s gives 0.5 s. A negative
    // time leaves the result at -1.
    if (t >= 0.0f) seconds = t * h->duration;
    Anim_ReleaseDecoded(h);
  }
  Anim_ReleaseResident(id);
  return seconds;
}

f32 DataBody_GetMotionDuration(i32 motion) {
  MotionBank* bank = Anim_GetBodyBank();
  const i32 id = motion & 0xFFFF;
  // No animation data set up (tests of other layers): a motion lasts 1 s,
  // as figures without a sequencer play it.
  if (!bank->headers) return 1.0f;
  if (id >= bank->count) return 0.0f;
  // Nothing is brought in here, unlike in the event look-up, so a motion whose header is not there
  // gives 0, the same as an id outside the bank.
  const AnimHeader* h = Anim_GetHeader(bank, id, 0);
  return h ? h->duration : 0.0f;
}

// ---- model operations ----

KitHierarchy* Model_FindHierarchy(KitClump* clump) {
  KitHierarchy* h = Kit_ClumpFindHierarchy(clump);
  // Each address is noted once, which is what lets MayDetach tell model hierarchies from others.
  // Look hierarchies up through this function: one fetched directly from the kit would be taken
  // for a free-standing one and always detached.
  if (h && std::find(sModelHierarchies.begin(), sModelHierarchies.end(), h) == sModelHierarchies.end())
    sModelHierarchies.push_back(h);
  return h;
}
KitAtomic* Model_BindAtomicHierarchy(KitAtomic* atomic, KitHierarchy* hierarchy) {
  if (atomic) {
    // The hierarchy is set in two places, the kit's atomic and the skin data, and both must name
    // the same one.
    Kit_AtomicSetSkinHierarchy(atomic, hierarchy);
    Skin_AtomicSetHierarchy(atomic, hierarchy);
  }
  return atomic;
}
KitAtomic* Model_BindSkinnedAtomicHierarchy(KitAtomic* atomic, KitHierarchy* hierarchy) {
  KitGeometry* g = atomic ? Kit_AtomicGetGeometry(atomic) : nullptr;
  const SkinRecord* skin = g ? Skin_GeometryGetSkin(g) : nullptr;
  // The atomic is returned whether or not it was bound, so the result does not tell if it has skin
  // data.
  if (skin && skin->boneCount > 0) Model_BindAtomicHierarchy(atomic, hierarchy);
  return atomic;
}
void Model_SetAtomicFlags(KitAtomic* atomic, u8 flags) { Kit_AtomicSetFlags(atomic, flags); }
void Model_ClearGeometryLit(KitAtomic* atomic) {
  KitGeometry* g = Kit_AtomicGetGeometry(atomic);
  if (g) Kit_GeometrySetFlags(g, Kit_GeometryGetFlags(g) & ~KIT_GEOMETRY_LIT);
}
KitAtomic* Model_GetLastAtomic(KitClump* clump) {
  const int n = clump ? Kit_ClumpCountAtomics(clump) : 0;
  return n > 0 ? Kit_ClumpGetAtomic(clump, n - 1) : nullptr;
}
// A null clump, no atomics, no geometry or no materials each bring the count to 0 and so give
// null.
KitMaterial* Model_GetLastMaterial(KitClump* clump) {
  KitAtomic* a = Model_GetLastAtomic(clump);
  KitGeometry* g = a ? Kit_AtomicGetGeometry(a) : nullptr;
  const int n = g ? Kit_GeometryGetNumMaterials(g) : 0;
  return n > 0 ? Kit_GeometryGetMaterial(g, n - 1) : nullptr;
}
