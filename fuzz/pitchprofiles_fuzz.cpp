// Fuzz target of the pitch-profile reader: the input is the image of
// "PITCHPROFILES.stats". An image the check accepts is loaded; every index
// from below 0 to past the count reads a whole record inside the image (a
// refused image: the built-in profile), and every signed byte of the first
// records is read through the accessor (no read outside the image).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "play/pitching_ai.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  // A copy of its own: the reader keeps the image.
  const std::vector<u8> image(data, data + size);
  const u32 n = static_cast<u32>(size);
  PitchingAI_ForgetProfiles();
  const bool accepted = PitchingAI_CheckProfiles(image.data(), n) == nullptr;
  PitchingAI_LoadProfilesFromMemory(image.data(), n);
  const u32 count = PitchingAI_GetProfileCount();
  if (accepted != (count > 0)) std::abort();
  if (accepted && count > (n - 12) / PITCHPROFILE_SIZE) std::abort();
  const i32 last = static_cast<i32>(count < 300 ? count : 300) + 2;
  for (i32 index = -2; index <= last; ++index) {
    const PitchProfile* p = PitchingAI_GetProfile(index);
    const u8* at = p->bytes;
    const bool inImage = accepted && at >= image.data() && at + PITCHPROFILE_SIZE <= image.data() + image.size();
    if (accepted ? !inImage : p != PitchingAI_GetBuiltInProfile()) std::abort();
    if ((index < 0 || index >= static_cast<i32>(count)) && accepted && at != image.data() + 12) std::abort();
    if (index > 8) continue;  // the bytes of the first profiles only
    i32 sum = 0;
    for (u32 b = 0; b <= PITCHPROFILE_SIZE; ++b) sum += PitchProfile_Get(p, b);
    if (sum < -128 * static_cast<i32>(PITCHPROFILE_SIZE) || sum > 127 * static_cast<i32>(PITCHPROFILE_SIZE)) std::abort();
  }
  PitchingAI_ForgetProfiles();
  return 0;
}
