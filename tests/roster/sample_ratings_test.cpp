// The sample league's players carry the bytes the rating formulas read on
// their scale: archetypes of their positions, bytes 96 and 97, the derived
// 105, 107, 220 and 221, empty pitch slots, and every overall as its
// formula computes it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../league/league_support.h"
#include "roster/playergen.h"
#include "roster/playergen_data.h"
#include "roster/rating.h"
#include "roster/team_rating.h"

namespace {

TEST(SampleRatings, EveryRecordCarriesTheFormulasBytes) {
  const LeagueTables tables = ::SampleLeague();
  const u32 count = StatsFile_GetCount(tables.players.data());
  ASSERT_GT(count, 1000u);
  for (u32 i = 0; i < count; ++i) {
    PlayerRecord r;
    std::memcpy(r.bytes, tables.players.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE, PLAYER_RECORD_SIZE);
    SCOPED_TRACE(testing::Message() << "player " << PR_GetI16(&r, PR_PLAYER_ID));
    PlayerRecord recomputed = r;
    ASSERT_EQ(PR_GetI8(&r, PR_OVERALL), Rating_RecomputeOverall(&recomputed));
    for (const auto& slot : PLAYER_PITCH_SLOTS) {
      const i32 type = PR_GetI8(&r, slot[0]);
      ASSERT_TRUE(type == -1 || (type >= 0 && type < PLAYERGEN_PITCH_TYPES && PR_GetI8(&r, slot[4]) > 0)) << type;
    }
    if (PR_GetI8(&r, PR_TEAM) == -2) continue;  // the spare records: the editor's template
    const i32 position = PR_GetI8(&r, PR_POSITION);
    const ArchetypeThresholds& t = PLAYERGEN_THRESHOLDS[position];
    ASSERT_GE(PR_GetI8(&r, PR_ARCHETYPE), t.first);
    ASSERT_LT(PR_GetI8(&r, PR_ARCHETYPE), t.first + t.count);
    for (u16 at : {PR_INJURY_PRONE_0, PR_INJURY_PRONE_1}) {
      ASSERT_GE(PR_GetI8(&r, at), 0);
      ASSERT_LE(PR_GetI8(&r, at), 25);
    }
    // The editor's rule gives the same bytes back.
    PlayerRecord edited = r;
    Rating_DeriveEditedFields(&edited);
    ASSERT_EQ(PR_GetI8(&r, PR_BAT_RATING_5), PR_GetI8(&edited, PR_BAT_RATING_5));
    ASSERT_EQ(PR_GetI8(&r, PR_COACHED_ATTR_A), PR_GetI8(&edited, PR_COACHED_ATTR_A));
    ASSERT_EQ(PR_GetI8(&r, PR_WALK_FACTOR), PR_GetI8(&edited, PR_WALK_FACTOR));
    ASSERT_EQ(PR_GetI8(&r, PR_STRIKEOUT_FACTOR), PR_GetI8(&edited, PR_STRIKEOUT_FACTOR));
    ASSERT_EQ(PR_GetI8(&r, PR_RATING_306), 900 / PR_GetI8(&r, PR_COACHED_ATTR_A));
    ASSERT_EQ(PR_GetI8(&r, PR_COACHED_ATTR_A) + PR_GetI8(&r, PR_COACHED_ATTR_B) + PR_GetI8(&r, PR_COACHED_ATTR_C), 100);
  }
}

// The eight team ratings of the sample league's 30 clubs; the stored
// hitting and pitching bytes are ratings 20 and 21 of the stored lineups.
class SampleTeamRatingsTest : public LeagueTest {};

TEST_F(SampleTeamRatingsTest, StoredBytesAreRatingsTwentyAndTwentyOne) {
  const LeagueTables tables = ::SampleLeague();
  TeamDB_LoadFromMemory(tables.teams.data(), static_cast<u32>(tables.teams.size()));
  std::vector<u8> players = tables.players;
  StatsDB_LoadLeagueFromMemory(players.data(), static_cast<u32>(players.size()));
  static constexpr i32 kIds[] = {19, 20, 21, 25, 26, 27, 28, 29};
  for (i32 team = 0; team < 30; ++team) {
    std::string line = "club " + std::to_string(team) + ":";
    for (const i32 id : kIds) {
      const i32 rating = Rating_GetTeamRating(id, team, 0);
      EXPECT_GE(rating, 0);
      EXPECT_LE(rating, 100);
      line += " " + std::to_string(rating);
    }
    std::printf("%s (with the built lineup: %d)\n", line.c_str(), Rating_GetTeamRating(19, team, 1));
    const u8* t = TeamDB_GetTeam(team);
    EXPECT_EQ(static_cast<i8>(t[TR_HITTING_RATING]), Rating_GetTeamRating(20, team, 0)) << "club " << team;
    EXPECT_EQ(static_cast<i8>(t[TR_PITCHING_RATING]), Rating_GetTeamRating(21, team, 0)) << "club " << team;
    EXPECT_GT(Rating_GetTeamRating(20, team, 0) + Rating_GetTeamRating(21, team, 0), 0) << "club " << team;
  }
}

}  // namespace
