// Material ID chunks of any length on models read with the material ID
// plugin registered; whatever is accepted must write back.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_clump.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/meshblob.h"

namespace {
bool Registered() {
  Sys_SetTraceEnabled(false);
  Kit_EngineInit(0);
  return RegisterMaterialIdPlugin() >= 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = Registered();
  if (!registered) return 0;
  Fuzz_ReadClump(data, size, [](KitClump* c) {
    for (int i = 0; i < Kit_ClumpCountAtomics(c); ++i) {
      KitGeometry* g = Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(c, i));
      for (int m = 0; g && m < Kit_GeometryGetNumMaterials(g); ++m)
        if (const MatPluginData* d = MatId_Get(Kit_GeometryGetMaterial(g, m))) (void)strnlen(d->name, 16);
    }
  });
  return 0;
}
