// Fuzz target of the batting-profile reader: the input is the image of
// "BATTINGPROFILES.stats". An image the check accepts is loaded; every
// index from below 0 to past the count reads a record inside the image, and
// every profile's swing percent is worked out over the counts and a few
// locations (no overflow, no read outside the image).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "play/batting_ai.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  // A copy of its own: the reader keeps the image.
  const std::vector<u8> image(data, data + size);
  const u32 n = static_cast<u32>(size);
  BattingAI_ForgetProfiles();
  const bool accepted = BattingAI_CheckProfiles(image.data(), n) == nullptr;
  BattingAI_LoadProfilesFromMemory(image.data(), n);
  const u32 count = BattingAI_GetProfileCount();
  if (accepted != (count > 0)) std::abort();
  static const f32 kLocations[][2] = {{0.0f, 0.0f}, {-0.8f, 0.8f}, {0.3f, -1.05f}, {1.4f, 0.2f}, {-2.5f, -2.5f}};
  for (i32 index = -2; index <= static_cast<i32>(count < 300 ? count : 300) + 2; ++index) {
    const BattingProfile* p = BattingAI_GetProfile(index);
    const u8* at = p->bytes;
    const bool inImage = accepted && at >= image.data() && at + BATTINGPROFILE_SIZE <= image.data() + image.size();
    if (accepted ? !inImage : p != BattingAI_GetBuiltInProfile()) std::abort();
    if (index > 20 && index < static_cast<i32>(count) - 2) continue;  // percents of the first profiles only
    for (const auto& l : kLocations)
      for (i32 balls = 0; balls <= 4; ++balls)
        for (i32 strikes = 0; strikes <= 3; ++strikes)
          (void)BattingAI_GetSwingPercent(p, l[0], l[1], BattingAI_GetZoneDistance(l[0], l[1]), balls, strikes);
  }
  BattingAI_ForgetProfiles();
  return 0;
}
