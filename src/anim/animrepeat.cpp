// Evaluations that repeat the last one of the same sequencer, recognised
// and skipped.
//
// A figure standing still, or holding the last key of a motion, is
// evaluated again every step with nothing changed: two in five
// evaluations of a whole game repeat the one before them bit for bit. An
// evaluation (the sampling of the shown controller's pose and the bone
// walk) is a pure function of what it reads; it is skipped when everything
// it reads is what the last evaluation of the sequencer left, and what it
// writes is still what that evaluation wrote. Both are compared, not
// assumed: code outside the sequencer may have written any of it since.
//
// Only a figure whose time stood still since its last evaluation is
// remembered whole (a moving figure never repeats, and copying its state
// every step would cost more than it saves). Host memory, outside the
// game's pools (the console budget they model is unchanged): one record
// per sequencer address, made on first use. Never saved.
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "anim/animctrl_local.h"

namespace {

struct Repeat {
  // What the last evaluation read and where (always kept).
  const AnimSeq* seq = nullptr;
  const AnimCtrl* ctrl = nullptr;
  const AnimHeader* header = nullptr;
  u32 timeBits = 0;
  // The rest only while `whole`.
  bool whole = false;
  bool skipping = false;  // its sampling passed over marked nodes
  const AnimHierarchy* walk = nullptr;
  const u8* slotMap = nullptr;
  const AnimPoseNode* nodes = nullptr;
  const Mat4* matrices = nullptr;
  const AnimCacheRecord* translations = nullptr;
  const AnimCacheRecord* rotations = nullptr;
  const Vec3* scales = nullptr;
  bool modelScaled = false;
  Vec3 modelScale{};
  Mat4 root{};
  std::vector<u32> flags;                 // per walked bone
  std::vector<AnimCacheRecord> translationState;
  std::vector<AnimCacheRecord> rotationState;
  std::vector<AnimPoseNode> pose;         // as the evaluation left it
  // The slots the walk reads and writes (its bones' slots), as runs of
  // consecutive slots [first, end): their scales and their matrices as the
  // evaluation left them, run after run. Other slots the walk never touches.
  std::vector<std::pair<u32, u32>> runs;
  const AnimHierarchy* runsWalk = nullptr;  // what the runs were found for
  const u8* runsMap = nullptr;
  size_t runsNodes = 0;
  std::vector<Vec3> scaleTable;
  std::vector<Mat4> made;
  // The matrix stack as the walk left it.
  bool stacked = false;
  Mat4 current{};
  i32 depth = 0;
  std::ptrdiff_t output = 0;
  std::vector<i8> parents;
};

// Direct-mapped by address: a colliding sequencer takes the slot over
// (only the saving is lost).
constexpr u32 SLOTS = 256;
std::unique_ptr<Repeat> sRepeats[SLOTS];
u32 sSkipped = 0;  // evaluations skipped since the program started

Repeat* Slot(const AnimSeq* seq) {
  const auto a = reinterpret_cast<std::uintptr_t>(seq);
  std::unique_ptr<Repeat>& r = sRepeats[((a >> 5) ^ (a >> 13)) & (SLOTS - 1)];
  if (!r) r = std::make_unique<Repeat>();
  return r.get();
}

u32 Bits(f32 v) {
  u32 b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

template <typename T>
bool Same(const std::vector<T>& kept, const T* live) {
  return std::memcmp(kept.data(), live, kept.size() * sizeof(T)) == 0;
}
template <typename T>
void Keep(std::vector<T>* kept, const T* live, size_t count) {
  kept->assign(live, live + count);
}

// Records that the last sampling left where sampling them again at the
// same time leaves them: every one kept its key interval (`changed` 0, the
// search flag clear). One that searched may move once more (two keys at
// one time).
bool Settled(const AnimCacheRecord* r, i32 n, const u8* skip = nullptr, u32 skipCount = 0) {
  u32 moved = 0;
  for (i32 i = 0; i < n; ++i) {
    // A record the sampling passed over is as the sampling before left it.
    const u32 node = r[i].channel ? r[i].channel->boneId : skipCount;
    if (skip && node < skipCount && skip[node]) continue;
    moved |= r[i].changed | r[i].searchFromStart;
  }
  return moved == 0;
}

// Entries of the stack's parent list a walk writes: as deep as it pushes
// (within the list).
i32 ParentsWritten(const AnimHierarchy* walk, i32 capacity) {
  i32 depth = 0, deepest = 0;
  for (i32 i = 0; i < walk->boneCount; ++i) {
    const u32 f = walk->bones[i].flags;
    if ((f & ANIM_BONE_PUSH) && ++depth > deepest) deepest = depth;
    if ((f & ANIM_BONE_POP) && depth > 0) --depth;
  }
  return deepest < capacity ? deepest : capacity;
}

}  // namespace

bool AnimRepeat_Eligible(const AnimSeq* seq) {
  const AnimCtrl* a = seq->ctrlA;
  return a->header && seq->shownPose == a->pose && !seq->blendPending && !seq->ctrlB->poseDirty;
}

bool AnimRepeat_Matches(const AnimSeq* seq, const AnimHierarchy* walk, const u8* slotMap, const Mat4& root,
                        const Vec3* scales, const Vec3* modelScale, bool skipping) {
  const Repeat* r = Slot(seq);
  const AnimCtrl* a = seq->ctrlA;
  const AnimPose* pose = a->pose;
  if (!r->whole || r->skipping != skipping || r->seq != seq || r->ctrl != a || r->header != a->header || r->timeBits != Bits(a->time) ||
      r->walk != walk || r->slotMap != slotMap || r->nodes != pose->nodes ||
      r->pose.size() != static_cast<size_t>(pose->nodeCount) || r->matrices != seq->matrices ||
      r->translations != a->translationRecords ||
      r->translationState.size() != static_cast<size_t>(a->translationCount) || r->rotations != a->rotationRecords ||
      r->rotationState.size() != static_cast<size_t>(a->rotationCount) || r->scales != scales ||
      r->modelScaled != (modelScale != nullptr))
    return false;
  if (modelScale && std::memcmp(&r->modelScale, modelScale, sizeof(Vec3)) != 0) return false;
  if (std::memcmp(&r->root, &root, sizeof(Mat4)) != 0) return false;
  // The remembered walk ran no callback.
  for (i32 i = 0; i < walk->boneCount; ++i) {
    const AnimBone& b = walk->bones[i];
    if (b.flags != r->flags[static_cast<size_t>(i)] || ((b.flags & ANIM_BONE_CALLBACK) && b.callback)) return false;
  }
  if (!Same(r->pose, pose->nodes) || !Same(r->rotationState, a->rotationRecords) ||
      !Same(r->translationState, a->translationRecords))
    return false;
  size_t at = 0;
  for (const auto& [first, end] : r->runs) {
    const size_t n = end - first;
    if (scales && std::memcmp(&r->scaleTable[at], &scales[first], n * sizeof(Vec3)) != 0) return false;
    if (std::memcmp(&r->made[at], &seq->matrices[first], n * sizeof(Mat4)) != 0) return false;
    at += n;
  }
  // A repeat: the stack is left as the walk leaves it.
  ++sSkipped;
  if (r->stacked) {
    AnimMatrixStack* stack = walk->matrixStack;
    stack->depth = r->depth;
    stack->outputBase = seq->matrices;
    stack->output = seq->matrices + r->output;
    stack->current = r->current;
    if (!r->parents.empty()) std::memcpy(stack->parents, r->parents.data(), r->parents.size());
  }
  return true;
}

void AnimRepeat_Made(const AnimSeq* seq, bool repeatable, bool sampled, const AnimHierarchy* walk, const u8* slotMap,
                     const Mat4& root, const Vec3* scales, const Vec3* modelScale, const u8* skip, u32 skipCount) {
  Repeat* r = Slot(seq);
  const AnimCtrl* a = seq->ctrlA;
  // Remembered whole on the second evaluation at one time, when it sampled
  // the pose (so that the pose holds what its records give).
  const bool still = r->seq == seq && r->ctrl == a && r->header == a->header && r->timeBits == Bits(a->time);
  r->seq = seq;
  r->ctrl = a;
  r->header = a->header;
  r->timeBits = Bits(a->time);
  r->whole = repeatable && sampled && still && Settled(a->rotationRecords, a->rotationCount, skip, skipCount) &&
             Settled(a->translationRecords, a->translationCount);
  r->skipping = skip != nullptr;
  if (!r->whole) return;
  const AnimPose* pose = a->pose;
  const size_t n = static_cast<size_t>(pose->nodeCount);
  r->walk = walk;
  r->slotMap = slotMap;
  r->nodes = pose->nodes;
  r->matrices = seq->matrices;
  r->translations = a->translationRecords;
  r->rotations = a->rotationRecords;
  r->scales = scales;
  r->modelScaled = modelScale != nullptr;
  r->modelScale = modelScale ? *modelScale : Vec3{};
  r->root = root;
  r->flags.resize(walk->boneCount);
  for (i32 i = 0; i < walk->boneCount; ++i) r->flags[static_cast<size_t>(i)] = walk->bones[i].flags;
  Keep(&r->pose, pose->nodes, n);
  Keep(&r->translationState, a->translationRecords, static_cast<size_t>(a->translationCount));
  Keep(&r->rotationState, a->rotationRecords, static_cast<size_t>(a->rotationCount));
  if (r->runsWalk != walk || r->runsMap != slotMap || r->runsNodes != n) {
    r->runsWalk = walk;
    r->runsMap = slotMap;
    r->runsNodes = n;
    r->runs.clear();
    std::vector<bool> walked(n, false);
    for (i32 i = 0; i < walk->boneCount; ++i) walked[slotMap ? slotMap[i] : static_cast<size_t>(i)] = true;
    for (size_t slot = 0; slot < n;) {
      if (!walked[slot]) {
        ++slot;
        continue;
      }
      const size_t first = slot;
      while (slot < n && walked[slot]) ++slot;
      r->runs.emplace_back(static_cast<u32>(first), static_cast<u32>(slot));
    }
  }
  r->scaleTable.clear();
  r->made.clear();
  for (const auto& [first, end] : r->runs) {
    if (scales) r->scaleTable.insert(r->scaleTable.end(), scales + first, scales + end);
    r->made.insert(r->made.end(), seq->matrices + first, seq->matrices + end);
  }
  const AnimMatrixStack* stack = walk->matrixStack;
  r->stacked = stack != nullptr;
  if (stack) {
    r->current = stack->current;
    r->depth = stack->depth;
    r->output = stack->output - seq->matrices;
    Keep(&r->parents, stack->parents, stack->parents ? static_cast<size_t>(ParentsWritten(walk, ANIM_MATRIX_STACK_DEPTH)) : 0);
  }
}

void AnimRepeat_Forget(const AnimSeq* seq) {
  Repeat* r = Slot(seq);
  if (r->seq == seq) *r = Repeat{};
}

u32 AnimRepeat_Skipped() { return sSkipped; }
