// Fuzz target of the career record: the input (padded or cut to 52,116
// bytes) is attached as a record loaded from a save, then every accessor and
// every history value of every code and line is read. Nothing is read
// outside the record (the sanitizers watch), and the Hall of Fame answers
// only entries below a count in range.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "franchise/career.h"
#include "franchise/franchise_records.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A heap block of exactly the record's size, so a read past it is seen.
  std::vector<u8> record(GMCAREER_RECORD_SIZE, 0);
  std::memcpy(record.data(), data, size < record.size() ? size : record.size());
  GMCareer_Attach(record.data());
  const i32 count = GMCareer_GetHallOfFameCount();
  Check(count >= 0 && count <= 100);
  for (i32 i = -1; i <= 101; ++i) Check((GMCareer_GetHallOfFameEntry(i) != nullptr) == (i >= 0 && i < count));
  for (i32 row = -1; row <= 18; ++row)
    for (i32 col = -1; col <= 6; ++col) GMCareer_GetAwardTeam(row, col);
  // Unsigned, so the values of any record add up without overflow.
  u32 sum = static_cast<u32>(GMCareer_GetGamesPerSeason()) + static_cast<u32>(GMCareer_GetMainMenu()) +
            static_cast<u32>(GMCareer_IsActive());
  for (i32 code = -2; code <= 19; ++code)
    for (i32 line = -2; line <= 20; ++line) sum += static_cast<u32>(GMCareer_GetHistoryValue(code, line));
  Check(GMCareer_GetUserOwner() == nullptr ||
        (GMCareer_GetUserOwner() >= record.data() + GMC_OWNERS && GMCareer_GetUserOwner() < record.data() + GMC_GM_FIRST_NAME));
  GMCareer_AddManagerRating(7);
  GMCareer_UpdateRatingStats();
  GMCareerRecord host;
  GMCareer_Unpack(record.data(), &host);
  std::vector<u8> back(GMCAREER_RECORD_SIZE, 0);
  GMCareer_Pack(host, back.data());
  Check(std::memcmp(back.data() + GMC_HISTORY, record.data() + GMC_HISTORY, GMCAREER_RECORD_SIZE - GMC_HISTORY) == 0);
  (void)sum;
  GMCareer_Detach();
  return 0;
}
