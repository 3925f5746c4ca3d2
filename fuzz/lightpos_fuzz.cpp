// The ballpark's light-position text: any bytes must leave three counts of
// 0-128 and touch nothing outside the text and the lists.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "resource/resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ResourceManager* r = new ResourceManager{};
  // An exact-size copy, so reading past the text is caught.
  std::vector<char> text(data, data + size);
  Resource_ParseLightPositions(r, text.data(), static_cast<u32>(text.size()));
  for (int l = 0; l < RESOURCE_LIGHT_LISTS; ++l)
    if (r->lightCounts[l] < 0 || r->lightCounts[l] > RESOURCE_LIGHTS_PER_LIST) std::abort();
  return 0;
}
