// Skin chunks in every form (standard, old, split data, the old atomic
// form, the native pre-instanced form): models read with the game's
// plugins registered; whatever is accepted must write back.
#include <cstddef>
#include <cstdint>

#include "fuzz_clump.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/meshblob.h"

namespace {
bool Registered() {
  Sys_SetTraceEnabled(false);
  Kit_EngineInit(0);
  return Skin_RegisterPlugin() == 1 && RegisterMaterialIdPlugin() >= 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = Registered();
  if (!registered) return 0;
  Fuzz_ReadClump(data, size, [](KitClump* c) {
    for (int i = 0; i < Kit_ClumpCountAtomics(c); ++i) {
      const SkinRecord* r = Skin_GeometryGetSkin(Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(c, i)));
      if (r && r->usedBoneCount) (void)Skin_GetUsedBones(r)[r->usedBoneCount - 1];
    }
  });
  return 0;
}
