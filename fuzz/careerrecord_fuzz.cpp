// Fuzz target of the career record: the input (padded or cut to 52,116
// bytes) is attached as a record loaded from a save, then every accessor and
// every history value of every code and line is read. Nothing is read
// outside the record (the sanitizers watch), and the Hall of Fame answers
// only entries below a count in range; the longest stint and a new job
// run on any job ring. Then the same bytes, placed in the
// persistent image where a career lies, go through the owner's goals: every
// slot's text, tests, outcome and outcome lines, the prompts' checks and
// the owner's events (the references of a goal resolve only onto records of
// their blocks).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/gmjob.h"
#include "franchise/owner_goals.h"
#include "franchise/spending_limit.h"
#include "save/stickyram.h"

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
  // The job ring: the longest stint over any ring, then a new job, which
  // keeps at most 20 entries.
  const char* stint = GMCareer_GetLongestStintTeam();
  Check(stint != nullptr && std::strlen(stint) <= 16);
  GMCareer_AddJob(size > 0 ? data[0] % 31 : 0);
  const i32 jobs = static_cast<i32>(ReadLE32(record.data() + GMC_JOB_COUNT));
  Check(jobs >= 1 && jobs <= 20);
  GMCareer_Detach();

  static const bool imageReady = (StickyRam_Init(), true);
  (void)imageReady;
  u8* image = StickyRam_GetGameModeRam();
  std::memcpy(image, record.data(), GMCAREER_RECORD_SIZE);
  std::memcpy(image, data, size < GMCAREER_RECORD_SIZE ? size : GMCAREER_RECORD_SIZE);
  GMCareer_Attach(image);
  for (i32 slot = 0; slot <= 5; ++slot) {
    u8* goal = OwnerGoal_GetSlot(slot);
    char text[256];
    OwnerGoal_Describe(goal, text, sizeof text);
    Check(std::memchr(text, 0, sizeof text) != nullptr);
    if (!OwnerGoal_IsActive(goal)) continue;
    Check(OwnerGoal_GetKindName(goal)[0] != 0);
    sum += static_cast<u32>(OwnerGoal_IsCompleted(goal)) + static_cast<u32>(OwnerGoal_IsFailed(goal)) +
           static_cast<u32>(OwnerGoal_FiresForFailure(goal));
    OwnerGoal_ApplyRewards(goal);
    OwnerGoal_ApplyPenalties(goal);
    for (i32 line = -1; line <= 6; ++line) {
      OwnerGoal_DescribeReward(goal, line, text, sizeof text);
      Check(std::memchr(text, 0, sizeof text) != nullptr);
      OwnerGoal_DescribePenalty(goal, line, text, sizeof text);
      Check(std::memchr(text, 0, sizeof text) != nullptr);
    }
    Check(OwnerGoal_CountRewards(goal) <= 6 && OwnerGoal_CountPenalties(goal) <= 4);
  }
  sum += static_cast<u32>(OwnerGoal_CheckCompleted(1)) + static_cast<u32>(OwnerGoal_CheckFailed(1)) +
         static_cast<u32>(OwnerGoal_CheckSpendingWarning()) + static_cast<u32>(GMCareer_GetSpendingLimit());
  Check(OwnerGoal_CountActive() <= 5);
  for (i32 code = -1; code <= 33; ++code) GMCareer_OnOwnerEvent(code, OwnerGoal_GetSlot(code % 6));
  const f32 mood = GMCareer_GetOwnerMood();
  Check(!GMCareer_IsActive() || !(mood == mood) || (mood >= -100.0f && mood <= 100.0f));
  for (i32 slot = 0; slot <= 5; ++slot) OwnerGoal_Close(OwnerGoal_GetSlot(slot), slot & 1);
  GMCareer_Detach();
  return 0;
}
