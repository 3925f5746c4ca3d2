// The committed seeds of the fuzz target "seasonrecord" are records the
// fixture builder writes (VARDLE_WRITE_SEEDS=1 rewrites them): a news
// ring's 12-byte header, then the season record without its trailing zeros
// (the target fills them in). Each seed passes the loaded-record check.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../../tools/discbuild/discbuild.h"
#include "season_support.h"

namespace {

class SeasonSeeds : public SeasonTest {};

std::vector<u8> Seed(SeasonFixture& season, u8 filter, u32 write, u32 oldest) {
  std::vector<u8> out(NEWS_HEADER_SIZE + SEASON_RECORD_SIZE, 0);
  out[0] = filter;
  WriteLE32(out.data() + NEWS_WRITE_INDEX, write);
  WriteLE32(out.data() + NEWS_OLDEST_INDEX, oldest);
  std::memcpy(out.data() + NEWS_HEADER_SIZE, season.Record(), SEASON_RECORD_SIZE);
  while (out.size() > NEWS_HEADER_SIZE && out.back() == 0) out.pop_back();
  return out;
}

TEST_F(SeasonSeeds, CommittedFuzzSeedsAreTheFixturesRecords) {
  std::vector<std::pair<std::string, std::vector<u8>>> seeds;
  {
    SeasonFixture season;
    seeds.emplace_back("new_season", Seed(season, 0, 0, 0));
  }
  {
    // Six weeks of games, three a day among six clubs with series of three,
    // the first four weeks played; three user teams, a selected and a
    // simulated game.
    SeasonFixture season;
    season.Users({2, 9, 4}).Today(4, 3).Setting(14, 0);
    u8 day[6];
    SeasonFixture_Date(day, 3, 5, 0);
    for (i32 d = 0; d < 42; ++d) {
      const i32 series = d / 3;
      for (i32 g = 0; g < 3; ++g) {
        const i32 a = (2 * g + series) % 6, b = (2 * g + 1 + series % 5) % 6;
        const bool played = d < 28;
        season.Game(day[DATE_MONTH], day[DATE_DAY], g == 0 ? 1305 : 1905, a, b == a ? (a + 1) % 6 : b,
                    played ? 1 + (d + g) % 5 : 0, played ? (d * g) % 7 : 0);
      }
      Calendar_AddTime(day, day, 2400, nullptr, nullptr);
    }
    season.Select(season.Entry(90)).Simulating(season.Entry(86));
    for (i32 t = 0; t < 30; ++t) {
      WriteLE32(season.Record() + SEASON_WEAKNESS + 4 * t, static_cast<u32>(t % 5 - 1));
      WriteLE32(season.Record() + SEASON_LAST_GAME_DAY + 4 * t, 120);
    }
    seeds.emplace_back("mid_season", Seed(season, 4, 300, 0));
  }
  {
    // The regular season's last moment, the All-Star game played.
    SeasonFixture season;
    season.Game(6, 13, 2005, 30, 31, 5, 3);
    season.Game(9, 3, 1305, 1, 2, 2, 1);
    season.Today(9, 3, 2359);
    season.bytes[SEASON_HOME_FIELD_MARK] = 3;
    seeds.emplace_back("last_day", Seed(season, 8, 12, 0));
  }
  {
    SeasonFixture season;
    season.Game(3, 5, 1905, 1, 2);
    seeds.emplace_back("full_news_ring", Seed(season, 0, 17, 18));
  }

  const std::string dir = std::string(VARDLE_SOURCE_DIR) + "/fuzz/corpus/seasonrecord/";
  const bool write = std::getenv("VARDLE_WRITE_SEEDS") != nullptr;
  for (const auto& [name, bytes] : seeds) {
    // The seed passes the check: the target reaches every question.
    std::vector<u8> record(SEASON_RECORD_SIZE, 0);
    std::copy(bytes.begin() + NEWS_HEADER_SIZE, bytes.end(), record.begin());
    std::copy(bytes.begin(), bytes.begin() + NEWS_HEADER_SIZE, Season_GetNewsBuffer());
    EXPECT_EQ(Season_CheckLoadedRecord(record.data()), nullptr) << name << ": " << Season_CheckLoadedRecord(record.data());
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
