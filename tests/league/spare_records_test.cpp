// The sample league's spare records: 25 records of team -2 after the
// players, which the created players start from and fill. The league's own
// players keep their bytes, and no list or query of the league sees them.
#include <algorithm>
#include <string>

#include "league_support.h"

namespace {

constexpr u32 kSpares = 25;

LeagueTables WithSpares(i32 count) {
  LeagueSources sources;
  LeagueTables tables;
  std::string error;
  EXPECT_TRUE(LeagueGen_ReadSources(VARDLE_SOURCE_DIR "/data/league", &sources, &error)) << error;
  const std::string key = "spare_records=25";
  const size_t at = sources.params.find(key);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) sources.params.replace(at, key.size(), "spare_records=" + std::to_string(count));
  EXPECT_TRUE(LeagueGen_Build(sources, &tables, &error)) << error;
  return tables;
}

const PlayerRecord* Record(const std::vector<u8>& table, u32 i) {
  return reinterpret_cast<const PlayerRecord*>(table.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
}

}  // namespace

class SpareRecords : public LeagueTest {};

TEST_F(SpareRecords, TheLeaguesPlayersKeepTheirBytes) {
  const LeagueTables with = WithSpares(static_cast<i32>(kSpares)), without = WithSpares(0);
  const u32 players = StatsFile_GetCount(without.players.data());
  ASSERT_EQ(StatsFile_GetCount(with.players.data()), players + kSpares);
  ASSERT_EQ(with.players.size(), without.players.size() + kSpares * PLAYER_RECORD_SIZE);
  // Past the count in the header, the tables are the same bytes.
  EXPECT_TRUE(std::equal(without.players.begin() + STATS_FILE_COUNT_OFFSET + 4, without.players.end(),
                         with.players.begin() + STATS_FILE_COUNT_OFFSET + 4));
  EXPECT_EQ(with.teams, without.teams);  // the clubs and their lineups
  EXPECT_EQ(with.specialTeams, without.specialTeams);
  EXPECT_EQ(with.careerBatting, without.careerBatting);
  EXPECT_EQ(with.careerPitching, without.careerPitching);
  EXPECT_EQ(LeagueGen_SpokenNames(with.players), LeagueGen_SpokenNames(without.players));
  // The spares: team -2, distinct ids, season and game fields clear.
  for (u32 i = players; i < players + kSpares; ++i) {
    const PlayerRecord* r = Record(with.players, i);
    EXPECT_EQ(PR_GetI8(r, PR_TEAM), -2) << i;
    EXPECT_EQ(PR_GetI16(r, PR_PLAYER_ID), LEAGUE_SPARE_FIRST_ID + static_cast<i32>(i - players)) << i;
    EXPECT_EQ(PR_GetI8(r, PR_GAME_SIDE), 0) << i;
    PlayerRecord cleared = *r;
    StatsDB_ClearSeasonFields(&cleared);
    EXPECT_EQ(std::memcmp(cleared.bytes, r->bytes, PLAYER_RECORD_SIZE), 0) << i;
  }
}

TEST_F(SpareRecords, NoListOfTheLeagueSeesThem) {
  const LeagueTables tables = WithSpares(static_cast<i32>(kSpares));
  LoadTables(tables);
  const u32 players = StatsFile_GetCount(tables.players.data()) - kSpares;
  // Every club's players, the free agents and term 9 (team -1 or more).
  i32 seen = 0;
  for (i32 team = -1; team < 30; ++team) {
    const StatQuery q[] = {{8, team}, {QUERY_END, 0}};
    for (StatsSlot* m = StatsDB_NextMatch(nullptr, q, 0); m; m = StatsDB_NextMatch(m, q, 0)) {
      EXPECT_NE(PR_GetI8(StatsDB_SlotRecord(m), PR_TEAM), -2);
      ++seen;
    }
  }
  EXPECT_EQ(seen, static_cast<i32>(players));
  const StatQuery everybody[] = {{9, 0}, {QUERY_END, 0}};
  EXPECT_EQ(StatsDB_CountMatches(nullptr, everybody, 0), static_cast<i32>(players));
  // The leaders' sorts put them nowhere near the top.
  StatsDB_SortByField(StatField::BATTING_AVERAGE);
  const StatsView* v = StatsDB_GetLeagueView();
  for (const StatsSlot* s = v->first; s < v->first + 100; ++s) EXPECT_NE(PR_GetI8(StatsDB_SlotRecord(s), PR_TEAM), -2);
}
