/*
 * Fills caller-owned bone records from constant tables, one row per node, along with the map from
 * node to bone. The hierarchy id picks the table, and an id without a case of its own gets the
 * lone root bone.
 */
#include "anim/animskeleton.h"

#include <cstring>

#include "anim/animtables.h"

namespace {

void FromRow(const AnimSkeletonBone& row, u32 node, AnimBone* bone) {
  std::memset(static_cast<void*>(bone), 0, sizeof(AnimBone));
  bone->nodeId = node;
  bone->flags = row.flags;
  bone->restTranslation = Vec3{row.restTranslation[0], row.restTranslation[1], row.restTranslation[2]};
  bone->restRotation = Quat{row.restRotation[0], row.restRotation[1], row.restRotation[2], row.restRotation[3]};
}

}  // namespace

// The caller keeps count within the rows of the chosen table and within both output arrays; a
// count of zero writes nothing.
void AnimSkeleton_GetRecords(i32 which, AnimBone* bones, u8* nodeToBone, i32 count) {
  for (i32 i = 0; i < count; ++i) {
    u32 node = static_cast<u32>(i);
    switch (which) {
      case ANIM_HIER_BODY:
      case ANIM_HIER_BODY_COPY:
        FromRow(ANIM_BODY_SKELETON[i], node, &bones[i]);
        nodeToBone[i] = static_cast<u8>(i);
        break;
      case ANIM_HIER_REDUCED:
        FromRow(ANIM_REDUCED_SKELETON[i], node, &bones[i]);
        // Reduced nodes take their bone from a table, while the other skeletons map node i to bone
        // i.
        nodeToBone[i] = ANIM_REDUCED_BONE_MAP[i];
        break;
      case ANIM_HIER_BAT:
        FromRow(ANIM_BAT_SKELETON[i], node, &bones[i]);
        nodeToBone[i] = static_cast<u8>(i);
        break;
      default: {  // the one-bone hierarchy
        AnimSkeletonBone root = {-1, ANIM_BONE_TRANSFORM, {0, 0, 0}, {0, 0, 0, 1}};
        FromRow(root, node, &bones[i]);
        nodeToBone[i] = static_cast<u8>(i);
        break;
      }
    }
  }
}

const u16* Anim_GetPreloadIds(i32* count) {
  *count = ANIM_PRELOAD_COUNT;
  return ANIM_PRELOAD_MOTIONS;
}
