// Left-right mirroring of decoded motions, once per decode: the channels
// of a mirrored record are rewritten in place right after its decode, so
// they are never seen unmirrored. The event channels are not touched.
#include "anim/animctrl_local.h"
#include "anim/animdata.h"
#include "anim/animseq.h"
#include "base/math.h"

// Fixed data: bone id -> mirror bone id.
const u32 gAnimBodyMirror[ANIM_BODY_MIRROR_COUNT] = {
    0,  1,                                                                  // root, pelvis
    7,  8,  9,  10, 11, 2,  3,  4,  5,  6,                                  // 2-6 <-> 7-11
    12, 13, 14,                                                             // self-mirrored
    37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58,  // 15-36 -> 37-58
    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,  // 37-58 -> 15-36
    59, 60, 61, 62,                                                         // self-mirrored
    64, 63,                                                                 // 63 <-> 64
};
// Each bat bone is its own mirror, so mirroring a bat motion changes key values but no bone ids.
const u32 gAnimBatMirror[ANIM_BAT_MIRROR_COUNT] = {0, 1, 2, 3, 4};

namespace {

u32 SkeletonBones(const AnimCtrl* ctrl) {
  return ctrl->pose->hierarchy ? ctrl->pose->hierarchy->boneCount : static_cast<u32>(ctrl->pose->nodeCount);
}
u32 TableCount(u32 batFlag) { return batFlag ? ANIM_BAT_MIRROR_COUNT : ANIM_BODY_MIRROR_COUNT; }
Vec3 RestTranslation(const AnimCtrl* ctrl, u32 bone) {
  return ctrl->pose->hierarchy ? ctrl->pose->hierarchy->bones[bone].restTranslation : Vec3{0.0f, 0.0f, 0.0f};
}
// The list holds an offset from the decoded block, so its channels can be reached only once the
// header is decoded.
AnimChannel* Channels(AnimHeader* h, AnimChannelList* list) {
  return reinterpret_cast<AnimChannel*>(h->decoded + list->entries);
}

}  // namespace

void Anim_MirrorTranslationChannel(AnimCtrl* ctrl, AnimChannel* channel, AnimHeader* header, u32 batFlag) {
  const u32 bone = channel->boneId;
  // A bone outside the skeleton or the table keeps both its keys and its id; the test also keeps
  // the two lookups below in range.
  if (bone >= SkeletonBones(ctrl) || bone >= TableCount(batFlag)) return;
  const u32 mirror = ctrl->boneMap[bone];
  // Rest position of the bone the channel names now; the id is rewritten only after the loop.
  const Vec3 b = RestTranslation(ctrl, bone);
  Vec3* keys = reinterpret_cast<Vec3*>(header->decoded + channel->values);
  for (i32 k = 0; k < channel->keyCount; ++k) {
    Vec3& v = keys[k];
    if (mirror != bone) {
      // Reflects x about the rest position: with a rest x of 0.10, a key at 0.15 becomes 0.05.
      v.x = 2.0f * b.x - v.x;
    } else if (bone == 0) {
      // The root is reflected about zero, not about its rest position, and in y where the limbs
      // use x.
      v.y = -v.y;
    } else if (bone == 1) {
      v.y = batFlag ? -v.y : 2.0f * b.y - v.y;
    } else {
      v.x = 2.0f * b.x - v.x;
    }
  }
  // The new id is what carries the motion to the other side: keys of bone 2 now drive bone 7. A
  // second pass would send them back, hence one pass per decode.
  channel->boneId = mirror;
}

void Anim_MirrorRotationChannel(AnimCtrl* ctrl, AnimChannel* channel, AnimHeader* header) {
  const u32 bone = channel->boneId;
  // There is no bat flag here: the bat is recognised by the table in boneMap, so the caller must
  // have set that first.
  const u32 tableCount = ctrl->boneMap == gAnimBatMirror ? ANIM_BAT_MIRROR_COUNT : ANIM_BODY_MIRROR_COUNT;
  if (bone >= SkeletonBones(ctrl) || bone >= tableCount) return;
  const u32 mirror = ctrl->boneMap[bone];
  Quat* keys = reinterpret_cast<Quat*>(header->decoded + channel->values);
  if (mirror != bone) {
    // Negating y and z mirrors a rotation across the plane x = 0, the counterpart of the x
    // reflection in the translations.
    for (i32 k = 0; k < channel->keyCount; ++k) keys[k].y = -keys[k].y, keys[k].z = -keys[k].z;
  } else if (bone == 1) {
    // Swaps x with y and z with w: (0.1, 0.2, 0.3, 0.9) becomes (0.2, 0.1, 0.9, 0.3). The new
    // value is built whole before it is stored, so no component is read after being overwritten.
    for (i32 k = 0; k < channel->keyCount; ++k) keys[k] = Quat{keys[k].y, keys[k].x, keys[k].w, keys[k].z};
  } else if (bone == 61) {
    // unchanged
  } else if (bone == 0) {
    // Runs upwards because each key is aligned to the one before it, which must already be
    // mirrored.
    for (i32 k = 0; k < channel->keyCount; ++k) {
      keys[k].x = -keys[k].x;
      keys[k].z = -keys[k].z;
      // Later root keys keep only their turn about z, on the side of the key before.
      if (k > 0) Quat_AlignZRotation(&keys[k], keys[k - 1]);
    }
  } else {
    for (i32 k = 0; k < channel->keyCount; ++k) keys[k].y = -keys[k].y, keys[k].z = -keys[k].z;
  }
  channel->boneId = mirror;
}

void Anim_MirrorTranslationList(AnimCtrl* ctrl, AnimHeader* header, AnimChannelList* list, u32 batFlag) {
  if (!list) return;
  AnimChannel* c = Channels(header, list);
  for (i32 i = 0; i < list->count; ++i) Anim_MirrorTranslationChannel(ctrl, &c[i], header, batFlag);
}

void Anim_MirrorRotationList(AnimCtrl* ctrl, AnimHeader* header, AnimChannelList* list) {
  if (!list) return;
  AnimChannel* c = Channels(header, list);
  for (i32 i = 0; i < list->count; ++i) Anim_MirrorRotationChannel(ctrl, &c[i], header);
}

void AnimCtrl_PrepareMirrored(AnimCtrl* ctrl, AnimHeader* header, u32 batFlag) {
  if ((header->flags & ANIM_STATE_MASK) == ANIM_STATE_COMPRESSED) {
    Anim_AcquireDecoded(header);
    // Checked again because the acquire leaves a header without a stored motion as it was, with no
    // channels to rewrite.
    if ((header->flags & ANIM_STATE_MASK) == ANIM_STATE_DECODED) {
      // The channel functions take their table from boneMap, so the mirror table is lent to the
      // controller for these four calls and its own map put back after.
      const u32* saved = ctrl->boneMap;
      ctrl->boneMap = batFlag ? gAnimBatMirror : gAnimBodyMirror;
      Anim_MirrorTranslationList(ctrl, header, header->staticTranslationList, batFlag);
      Anim_MirrorRotationList(ctrl, header, header->staticRotationList);
      Anim_MirrorTranslationList(ctrl, header, header->translationList, batFlag);
      Anim_MirrorRotationList(ctrl, header, header->rotationList);
      ctrl->boneMap = saved;
    }
  } else {
    // Already decoded, hence already mirrored: one more user only.
    Anim_AcquireDecoded(header);
  }
  const u32* table = batFlag ? gAnimBatMirror : gAnimBodyMirror;
  const u32 bones = SkeletonBones(ctrl);
  AnimPoseNode* nodes = ctrl->pose->nodes;
  // Done on every call, also for a motion decoded earlier, since the nodes belong to this
  // controller's pose and not to the header. Node 2 gets the rest translation of bone 7 with x
  // negated; nodes 0 and 1 are left alone.
  for (u32 i = 2; i < bones && i < static_cast<u32>(ctrl->pose->nodeCount) && i < TableCount(batFlag); ++i) {
    const u32 mirror = table[i];
    // A smaller skeleton may lack the counterpart: with 31 bones, bone 15 mirrors to 37, so node
    // 15 keeps its translation.
    if (mirror >= bones) continue;
    Vec3 t = RestTranslation(ctrl, mirror);
    if (batFlag)
      t.z = -t.z;
    else
      t.x = -t.x;
    nodes[i].translation = t;
  }
}

void AnimCtrl_SetBatRestPose(AnimCtrl* ctrl, i32 mirrored) {
  const AnimHierarchy* h = ctrl->pose->hierarchy;
  if (!h) return;
  AnimPoseNode* nodes = ctrl->pose->nodes;
  for (i32 i = 2; i < ctrl->pose->nodeCount && i < h->boneCount; ++i) {
    Quat q = h->bones[i].restRotation;
    // An all-zero quaternion is no rotation; it is read as the identity.
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f) q.w = 1.0f;
    nodes[i].rotation = q;
    nodes[i].translation = h->bones[i].restTranslation;
    if (mirrored) nodes[i].translation.z = -nodes[i].translation.z;
  }
}
