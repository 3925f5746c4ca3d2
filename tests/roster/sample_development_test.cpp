// The sample league's players carry development profiles as the program's
// new players get them, and their potential is the projection's; the disc's
// players are not marked as generated.
#include <gtest/gtest.h>

#include <cstring>

#include "../league/league_support.h"
#include "roster/progress.h"

namespace sample_development_test {

TEST(SampleDevelopment, EveryPlayerHasAProfileAndItsPotential) {
  const LeagueTables tables = ::SampleLeague();
  const u32 count = StatsFile_GetCount(tables.players.data());
  ASSERT_GT(count, 1000u);
  i32 categories[13] = {};
  for (u32 i = 0; i < count; ++i) {
    PlayerRecord r;
    std::memcpy(r.bytes, tables.players.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE, PLAYER_RECORD_SIZE);
    if (PR_GetI8(&r, PR_TEAM) == -2) continue;  // the spare records: the editor's template
    SCOPED_TRACE(testing::Message() << "player " << PR_GetI16(&r, PR_PLAYER_ID));
    const i32 category = PR_GetI8(&r, PR_DEVELOPMENT_GRADE);
    ASSERT_GE(category, 1);
    ASSERT_LE(category, 12);
    ++categories[category];
    const i32 peak = PR_GetI8(&r, PR_GROWTH_STOP_AGE), decline = PR_GetI8(&r, PR_DECLINE_AGE);
    ASSERT_GE(peak, 28);
    ASSERT_LE(peak, 33);
    ASSERT_GE(decline, 30);
    ASSERT_LE(decline, 36);
    ASSERT_GE(decline, peak);
    ASSERT_EQ(PR_GetI8(&r, PR_GENERATED), 0);
    PlayerRecord projected = r;
    Progress_ComputePotential(&projected);
    ASSERT_EQ(PR_GetI8(&r, PR_POTENTIAL), PR_GetI8(&projected, PR_POTENTIAL));
  }
  for (i32 c = 1; c <= 12; ++c) EXPECT_GT(categories[c], 0) << "category " << c;
}

}  // namespace sample_development_test
