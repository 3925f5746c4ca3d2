// Fuzz target of the owner's message file: the input is the "gmmsg.msg"
// entry, read through the message reader and formatter for every event
// and every mood band of each owner personality and focus. A message shown
// is shorter than 256 characters and ends inside its buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/rand.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/owner_goals.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly the input's bytes on the heap, so a read past them is seen.
  std::vector<u8> file(data, data + size);
  std::vector<u8> record(GMCAREER_RECORD_SIZE, 0);
  WriteLE32(record.data() + GMC_USER_TEAM, 3);
  GMCareer_Attach(record.data());
  GMMessage_SetMemoryFile(file.empty() ? nullptr : file.data(), static_cast<u32>(file.size()));
  Rand_Seed(&gRandSecond, 1);
  const f32 moods[] = {-100.0f, -41.0f, -40.0f, -11.0f, -10.0f, 0.0f, 10.0f, 11.0f, 40.0f, 41.0f, 100.0f};
  for (u8 personality = 0; personality < 5; ++personality) {
    u8* owner = record.data() + GMC_OWNERS + 3 * OWNER_RECORD_SIZE;
    owner[OWNER_PERSONALITY] = personality;
    owner[OWNER_FOCUS] = static_cast<u8>(personality % 4);
    for (const f32 mood : moods) {
      WriteLEF32(record.data() + GMC_OWNER_MOOD, mood);
      for (i32 code = -1; code <= 33; ++code) {
        GMMessage_Show(code, nullptr);
        Check(std::strlen(GMMessage_GetText()) < 256);
      }
    }
  }
  for (size_t at = 0; at + GMMESSAGE_RECORD_SIZE <= file.size(); at += GMMESSAGE_RECORD_SIZE)
    (void)GMMessage_Matches(file.data() + at, 21, 30, 0, 0);
  GMMessage_SetMemoryFile(nullptr, 0);
  GMCareer_Detach();
  return 0;
}
