#include <cstring>

#include "anim/animdata.h"
#include "anim/animskeleton.h"
#include "base/str_format.h"

// Stand-in for the animation content of the sample disc (the generated
// skeleton, motion-name and preload tables) until it exists: skeletons are
// plain chains of transforming bones with an identity rest pose, motion N is
// named "motionN", and the preload set is motions 1-78.

void AnimSkeleton_GetRecords(i32 which, AnimBone* bones, u8* nodeToBone, i32 count) {
  for (i32 i = 0; i < count; ++i) {
    std::memset(static_cast<void*>(&bones[i]), 0, sizeof(AnimBone));
    bones[i].nodeId = static_cast<u32>(i);
    bones[i].flags = ANIM_BONE_TRANSFORM;
    bones[i].restRotation = Quat{0.0f, 0.0f, 0.0f, 1.0f};
    i32 bone = i;
    if (which == ANIM_HIER_REDUCED) bone = i <= 20 ? i : i <= 27 ? i + 15 : i + 30;  // 0-20, 36-42, 58-60
    nodeToBone[i] = static_cast<u8>(bone);
  }
}

const char* Motion_GetName(i32 motionId) {
  static char name[32];
  Str_Format(name, sizeof(name), "motion%d", motionId & 0xEFFF);
  return name;
}

const u16* Anim_GetPreloadIds(i32* count) {
  static u16 ids[78];
  for (u32 i = 0; i < 78; ++i) ids[i] = static_cast<u16>(i + 1);
  *count = 78;
  return ids;
}
