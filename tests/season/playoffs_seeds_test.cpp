// The committed seeds of the fuzz target "playoffs_record" are records the
// playoffs' own builder writes (VARDLE_WRITE_SEEDS=1 rewrites them), without
// their trailing zeros (the target fills them in): brackets of 2, 4 and 8
// teams empty, in mid-series and finished, and a season's postseason. Each
// seed passes the loaded-record check.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "../../tools/discbuild/discbuild.h"
#include "playoffs_support.h"

namespace {

using PlayoffsSeeds = PlayoffsPlayTest;

std::vector<u8> Trimmed(const u8* record) {
  std::vector<u8> out(record, record + PLAYOFFS_SIZE);
  while (!out.empty() && out.back() == 0) out.pop_back();
  return out;
}

TEST_F(PlayoffsSeeds, CommittedFuzzSeedsAreTheBuildersRecords) {
  std::vector<std::pair<std::string, std::vector<u8>>> seeds;
  {
    PlayoffsFixture p({kNational, kAmerican});
    seeds.emplace_back("two_empty", Trimmed(p.Record()));
  }
  {
    // A 4-team bracket in its first round, with a game's lines.
    PlayoffsFixture p({kNational, kAmerican, 5, 6});
    p.Current(1).Games(1, {{3, 2}, {1, 4}});
    Box(kNational, 3, kAmerican, 2);
    Pitcher(0, 101, true, 90);
    Line(0, 111)->b[GPL_AT_BATS] = 4;
    Playoffs_AddGameLines(0, GStats_GetTeamBlock(0));
    p.Series(1)->word[PLAYOFF_SERIES_WORD_WIN_PITCHER] = 101;
    seeds.emplace_back("four_mid_series", Trimmed(p.Record()));
  }
  {
    // An 8-team 1-1-1 bracket played to its champion.
    PlayoffsFixture p({0, 1, 2, 3, 4, 5, 6, 7}, 0);
    for (i32 k = 6; k >= 0; --k) {
      Playoffs_ResolveSeries(p.Record(), 0);
      p.Current(k).Games(k, {{k % 2, 1 - k % 2}});
    }
    Playoffs_ResolveSeries(p.Record(), 0);
    EXPECT_NE(Playoffs_GetChampionSide(), -1);
    WriteLE32(p.Record() + PLAYOFFS_MVP_LINE, 1);
    seeds.emplace_back("eight_finished", Trimmed(p.Record()));
  }
  {
    SeasonFixture season;
    season.Attach();
    PlayoffSeed entries[PLAYOFFS_MAX_SEEDS];
    for (i32 s = 0; s < PLAYOFFS_MAX_SEEDS; ++s) entries[s] = {3 * s + 1, s == 2 ? 0 : -1, (s * 5) % 8};
    Playoffs_CreateFromSeason(season.Record() + SEASON_PLAYOFFS, entries);
    seeds.emplace_back("season_postseason", Trimmed(season.Record() + SEASON_PLAYOFFS));
    Season_Detach();
    Playoffs_Detach();
  }

  const std::string dir = std::string(VARDLE_SOURCE_DIR) + "/fuzz/corpus/playoffs_record/";
  const bool write = std::getenv("VARDLE_WRITE_SEEDS") != nullptr;
  for (const auto& [name, bytes] : seeds) {
    std::vector<u8> record(PLAYOFFS_SIZE, 0);
    std::copy(bytes.begin(), bytes.end(), record.begin());
    EXPECT_EQ(Playoffs_CheckRecord(record.data()), nullptr) << name << ": " << Playoffs_CheckRecord(record.data());
    if (write) {
      ASSERT_TRUE(DiscBuild_WriteHostFile(dir + name, bytes));
    }
    std::FILE* f = std::fopen((dir + name).c_str(), "rb");
    ASSERT_NE(f, nullptr) << name;
    std::vector<u8> stored(bytes.size() + 1);
    stored.resize(std::fread(stored.data(), 1, stored.size(), f));
    std::fclose(f);
    EXPECT_EQ(stored, bytes) << name;
  }
}

}  // namespace
