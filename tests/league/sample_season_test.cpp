// The sample league's season is one set of games: what one club did the
// others suffered, players add up to their clubs, records follow runs, and
// the veterans' past seasons add up to their archived sums.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "league/ratings.h"
#include "league_support.h"
#include "screens/careerfile.h"
#include "screens/screen_handlers.h"

namespace {

i32 TeamWord(const u8* t, u32 at) { return static_cast<i16>(ReadLE16(t + at)); }
i32 TeamOuts(const u8* t) { return TeamWord(t, TR_INNINGS) * 3 + t[TR_EXTRA_OUTS]; }

// A player counter by width: 1 a signed byte, 2 a signed word.
i32 PlayerValue(const PlayerRecord* r, u32 at, u32 width) {
  return width == 1 ? PR_GetI8(r, at) : PR_GetI16(r, at);
}

}  // namespace

class SampleSeason : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    tables_ = ::SampleLeague();
    LoadTables(tables_);
  }
  static std::vector<const u8*> Teams() {
    std::vector<const u8*> teams;
    for (i32 i = 0; i < 30; ++i) teams.push_back(TeamDB_GetTeam(i));
    return teams;
  }
  LeagueTables tables_;
};

// What one side gains the other gives up, summed over the league.
TEST_F(SampleSeason, LeagueWideTotalsBalance) {
  struct Pair {
    const char* what;
    u32 gained, given;
  };
  static const Pair PAIRS[] = {
      // what                 gained            given
      {"wins and losses",     TR_WINS,          TR_LOSSES},
      {"runs",                TR_RUNS,          TR_RUNS_ALLOWED},
      {"hits",                TR_HITS,          TR_HITS_ALLOWED},
      {"home runs",           TR_HOME_RUNS,     TR_HOME_RUNS_ALLOWED},
      {"walks",               TR_WALKS,         TR_WALKS_ALLOWED},
      {"strikeouts",          TR_STRIKEOUTS,    TR_STRIKEOUTS_PITCHED},
      {"at-bats",             TR_AT_BATS,       TR_AB_AGAINST},
      {"doubles",             TR_DOUBLES,       TR_DOUBLES_ALLOWED},
      {"triples",             TR_TRIPLES,       TR_TRIPLES_ALLOWED},
  };
  const std::vector<const u8*> teams = Teams();
  for (const Pair& p : PAIRS) {
    i32 gained = 0, given = 0;
    for (const u8* t : teams) gained += TeamWord(t, p.gained), given += TeamWord(t, p.given);
    EXPECT_EQ(gained, given) << p.what;
    EXPECT_GT(gained, 0) << p.what;
  }
  const i32 games = TeamWord(teams[0], TR_GAMES);
  EXPECT_GT(games, 0);
  for (const u8* t : teams) {
    const i32 index = t[TR_INDEX];
    EXPECT_EQ(TeamWord(t, TR_GAMES), games) << "team " << index;
    EXPECT_EQ(TeamWord(t, TR_WINS) + TeamWord(t, TR_LOSSES), games) << "team " << index;
    const i32 home = TeamWord(t, TR_HOME_WINS) + TeamWord(t, TR_HOME_LOSSES);
    EXPECT_GE(home, games / 2 - 1) << "team " << index;
    EXPECT_LE(home, games / 2 + 2) << "team " << index;
    EXPECT_EQ(TeamWord(t, TR_PUTOUTS), TeamOuts(t)) << "every out is some fielder's putout, team " << index;
    EXPECT_LE(TeamWord(t, TR_EARNED_RUNS), TeamWord(t, TR_RUNS_ALLOWED)) << "team " << index;
    EXPECT_LE(TeamWord(t, TR_SAVES), TeamWord(t, TR_SAVE_OPPORTUNITIES)) << "team " << index;
    // Nine innings a game give or take the skipped and extra half-innings.
    EXPECT_GT(TeamOuts(t), games * 24) << "team " << index;
    EXPECT_LT(TeamOuts(t), games * 30) << "team " << index;
  }
}

TEST_F(SampleSeason, WinsFollowRunDifference) {
  const std::vector<const u8*> teams = Teams();
  std::vector<std::pair<i32, i32>> byDiff;  // {run difference, wins}
  for (const u8* t : teams)
    byDiff.emplace_back(TeamWord(t, TR_RUNS) - TeamWord(t, TR_RUNS_ALLOWED), TeamWord(t, TR_WINS));
  std::sort(byDiff.begin(), byDiff.end());
  EXPECT_GT(byDiff.back().second, byDiff.front().second) << "best vs worst run difference";
  // The five best run differences won more than the five worst, and the
  // two go together across the league.
  i32 top = 0, bottom = 0;
  for (size_t i = 0; i < 5; ++i) bottom += byDiff[i].second, top += byDiff[byDiff.size() - 1 - i].second;
  EXPECT_GT(top, bottom + 5 * 10);
  double mx = 0, my = 0;
  for (const auto& [d, w] : byDiff) mx += d, my += w;
  mx /= static_cast<double>(byDiff.size());
  my /= static_cast<double>(byDiff.size());
  double sxy = 0, sxx = 0, syy = 0;
  for (const auto& [d, w] : byDiff) sxy += (d - mx) * (w - my), sxx += (d - mx) * (d - mx), syy += (w - my) * (w - my);
  ASSERT_GT(sxx * syy, 0.0);
  EXPECT_GT(sxy / std::sqrt(sxx * syy), 0.8) << "correlation of wins and run difference";
}

// Every team counter is the sum of its players' counters.
TEST_F(SampleSeason, PlayersAddUpToTheirTeams) {
  struct Sum {
    u32 player, width, team;
  };
  static const Sum SUMS[] = {
      // player counter            width  team counter
      {PR_AT_BATS,                 2,     TR_AT_BATS},
      {PR_RUNS,                    2,     TR_RUNS},
      {PR_HITS,                    2,     TR_HITS},
      {PR_DOUBLES,                 2,     TR_DOUBLES},
      {PR_TRIPLES,                 1,     TR_TRIPLES},
      {PR_HOME_RUNS,               2,     TR_HOME_RUNS},
      {PR_RBI,                     2,     TR_RBI},
      {PR_WALKS,                   2,     TR_WALKS},
      {PR_STRIKEOUTS,              2,     TR_STRIKEOUTS},
      {PR_STOLEN_BASES,            2,     TR_STOLEN_BASES},
      {PR_CAUGHT_STEALING,         1,     TR_CAUGHT_STEALING},
      {PR_HIT_BY_PITCH,            1,     TR_HIT_BY_PITCH},
      {PR_SACRIFICES,              1,     TR_SACRIFICES},
      {PR_AB_RISP,                 2,     TR_AB_RISP},
      {PR_HITS_RISP,               1,     TR_HITS_RISP},
      {PR_AB_VS_L,                 2,     TR_AB_VS_L},
      {PR_HITS_VS_L,               1,     TR_HITS_VS_L},
      {PR_PUTOUTS,                 2,     TR_PUTOUTS},
      {PR_ASSISTS,                 2,     TR_ASSISTS},
      {PR_ERRORS,                  1,     TR_ERRORS},
      {PR_WINS,                    1,     TR_WINS},
      {PR_LOSSES,                  1,     TR_LOSSES},
      {PR_HITS_ALLOWED,            2,     TR_HITS_ALLOWED},
      {PR_HOME_RUNS_ALLOWED,       1,     TR_HOME_RUNS_ALLOWED},
      {PR_WALKS_ALLOWED,           2,     TR_WALKS_ALLOWED},
      {PR_STRIKEOUTS_PITCHED,      2,     TR_STRIKEOUTS_PITCHED},
      {PR_RUNS_ALLOWED,            2,     TR_RUNS_ALLOWED},
      {PR_EARNED_RUNS,             2,     TR_EARNED_RUNS},
      {PR_AB_AGAINST,              2,     TR_AB_AGAINST},
      {PR_SAVES,                   1,     TR_SAVES},
      {PR_COMPLETE_GAMES,          1,     TR_COMPLETE_GAMES},
      {PR_GAMES_STARTED,           1,     TR_GAMES},  // one starter a game
  };
  std::map<i32, std::vector<i32>> sums;  // team -> one sum per row
  std::map<i32, i32> outs;
  const StatsView* v = StatsDB_GetLeagueView();
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    const PlayerRecord* r = StatsDB_SlotRecord(s);
    const i32 team = PR_GetI8(r, PR_TEAM);
    std::vector<i32>& row = sums[team];
    row.resize(std::size(SUMS), 0);
    for (size_t i = 0; i < std::size(SUMS); ++i) row[i] += PlayerValue(r, SUMS[i].player, SUMS[i].width);
    outs[team] += PR_GetI16(r, PR_INNINGS) * 3 + PR_GetI8(r, PR_EXTRA_OUTS);
    // A line that adds up on its own.
    EXPECT_LE(PR_GetI16(r, PR_HOME_RUNS) + PR_GetI16(r, PR_DOUBLES) + PR_GetI8(r, PR_TRIPLES), PR_GetI16(r, PR_HITS));
    EXPECT_LE(PR_GetI8(r, PR_HITS_RISP), PR_GetI16(r, PR_AB_RISP));
    EXPECT_LE(PR_GetI8(r, PR_SAVES), PR_GetI8(r, PR_SAVE_OPPORTUNITIES));
    EXPECT_LE(PR_GetI8(r, PR_EXTRA_OUTS), 2);
    if (PR_IsPitcher(r)) {
      EXPECT_EQ(PR_GetI16(r, PR_AT_BATS), 0) << "the designated hitter bats for every pitcher";
    }
  }
  for (i32 team = 0; team < 30; ++team) {
    const u8* t = TeamDB_GetTeam(team);
    ASSERT_TRUE(sums.count(team));
    for (size_t i = 0; i < std::size(SUMS); ++i)
      EXPECT_EQ(sums[team][i], TeamWord(t, SUMS[i].team)) << "team " << team << ", team offset " << SUMS[i].team;
    EXPECT_EQ(outs[team], TeamOuts(t)) << "team " << team;
  }
  ASSERT_TRUE(sums.count(-1));
  for (i32 value : sums[-1]) EXPECT_EQ(value, 0) << "free agents played for nobody";
}

// The league's history reads like a real league's, as the played games
// must (the season check's ranges, tests/season_run.cmake): the sample
// season per team and game, and the veterans' archived seasons per 34
// at-bats (a team's game).
TEST_F(SampleSeason, AveragesAreARealLeagues) {
  struct Range {
    const char* what;
    double low, high;
  };
  static const Range RANGES[] = {
      // what            low    high
      {"runs",           3.5,   5.5},
      {"hits",           7.0,   10.0},
      {"doubles",        1.0,   2.6},
      {"home runs",      0.6,   1.6},
      {"strikeouts",     6.0,   10.5},
      {"walks",          2.2,   4.2},
      {"errors",         0.0,   1.0},
      {"average",        0.225, 0.275},
      {"slugging",       0.350, 0.460},
  };
  constexpr size_t RANGE_COUNT = std::size(RANGES);
  auto check = [&](const char* which, const double (&v)[RANGE_COUNT]) {
    for (size_t i = 0; i < RANGE_COUNT; ++i) {
      EXPECT_GE(v[i], RANGES[i].low) << which << " " << RANGES[i].what;
      EXPECT_LE(v[i], RANGES[i].high) << which << " " << RANGES[i].what;
    }
  };
  double sum[7] = {}, ab = 0, doubles = 0, triples = 0, hr = 0, hits = 0;
  static const u32 SEASON[7] = {TR_RUNS, TR_HITS, TR_DOUBLES, TR_HOME_RUNS, TR_STRIKEOUTS, TR_WALKS, TR_ERRORS};
  const std::vector<const u8*> teams = Teams();
  for (const u8* t : teams) {
    for (size_t i = 0; i < 7; ++i) sum[i] += TeamWord(t, SEASON[i]);
    ab += TeamWord(t, TR_AT_BATS);
    triples += TeamWord(t, TR_TRIPLES);
  }
  ASSERT_GT(ab, 0.0);
  const double teamGames = static_cast<double>(teams.size()) * TeamWord(teams[0], TR_GAMES);
  hits = sum[1], doubles = sum[2], hr = sum[3];
  const double season[RANGE_COUNT] = {sum[0] / teamGames, sum[1] / teamGames, sum[2] / teamGames,
                                      sum[3] / teamGames, sum[4] / teamGames, sum[5] / teamGames,
                                      sum[6] / teamGames, hits / ab, (hits + doubles + 2 * triples + 3 * hr) / ab};
  check("sample season", season);

  // The archived seasons of the hitters; runs per at-bat stand for runs per
  // game, and fielding errors are not archived (taken as none).
  double a[8] = {};  // at-bats, hits, doubles, triples, home runs, strikeouts, walks, runs
  static const u32 ARCHIVED[8] = {PR_ARCH_AB_OR_WINS, PR_ARCH_HITS,       PR_ARCH_2B_OR_LOSSES, PR_ARCH_3B_OR_SAVES,
                                  PR_ARCH_HR_OR_CG,   PR_ARCH_STRIKEOUTS, PR_ARCH_WALKS,        PR_ARCH_RUNS_OR_ER};
  const StatsView* v = StatsDB_GetLeagueView();
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    const PlayerRecord* r = StatsDB_SlotRecord(s);
    if (PR_IsPitcher(r)) continue;
    for (size_t i = 0; i < 8; ++i) a[i] += PR_GetI16(r, ARCHIVED[i]);
  }
  ASSERT_GT(a[0], 0.0);
  const double per = 34.0 / a[0];
  const double archived[RANGE_COUNT] = {a[7] * per, a[1] * per, a[2] * per, a[4] * per, a[5] * per, a[6] * per,
                                        0.0, a[1] / a[0], (a[1] + a[2] + 2 * a[3] + 3 * a[4]) / a[0]};
  check("archived seasons", archived);
}

// The game reads a batter's contact and power against the league's lowest
// and highest; the regulars sit near the middle of that range in power and
// a little above it in contact, where whole games give a real league's
// averages (with power near 0.64 nearly every swing was a power swing and
// teams hit two home runs a game; contact sits high as the game's runners
// bring fewer of their hits home, leaguegen_local.h).
TEST_F(SampleSeason, RegularsSitMidRangeInContactAndPower) {
  StatsDB_ComputeRatingRanges();
  double regulars = 0, contact = 0, power = 0;
  const StatsView* v = StatsDB_GetLeagueView();
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    const PlayerRecord* r = StatsDB_SlotRecord(s);
    if (PR_IsPitcher(r) || PR_GetI8(r, PR_ORDER_DH_VS_R) <= 0) continue;
    regulars += 1;
    contact += StatsDB_GetNormalizedRating(r, 0, 1, 0, 0);
    power += StatsDB_GetNormalizedRating(r, 1, 1, 0, 0);
  }
  ASSERT_EQ(regulars, 270.0) << "nine regulars a club";
  EXPECT_NEAR(contact / regulars, 0.62, 0.05);
  EXPECT_NEAR(power / regulars, 0.5, 0.05);
}

TEST_F(SampleSeason, SignaturePitchesVaryByKind) {
  std::map<char, std::set<i32>> byRole;  // staff role -> signature pitch indexes
  std::map<i32, i32> count;
  i32 pitchers = 0;
  const StatsView* v = StatsDB_GetLeagueView();
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    const PlayerRecord* r = StatsDB_SlotRecord(s);
    const i32 sig = StatsDB_GetSignaturePitchIndex(r);
    if (!PR_IsPitcher(r)) {
      EXPECT_EQ(sig, 9) << "a position player has no signature pitch";
      continue;
    }
    ASSERT_LT(sig, 9) << PR_GetText(r, PR_NAME);
    // The signature is one he throws (pitch types 0-8 have the codes, in
    // the order of the index), and he throws a fastball.
    bool throwsIt = false, fastball = false;
    for (i32 slot = 0; slot < 5; ++slot) {
      throwsIt = throwsIt || StatsDB_GetPitchTypeInSlot(r, slot) == sig;
      fastball = fastball || (StatsDB_GetPitchTypeInSlot(r, slot) == 0 && PR_GetI8(r, PLAYER_PITCH_SLOTS[slot][4]) > 0);
    }
    EXPECT_TRUE(throwsIt) << PR_GetText(r, PR_NAME);
    EXPECT_TRUE(fastball) << PR_GetText(r, PR_NAME);
    if (PR_GetI8(r, PR_MAJOR_ROSTER) <= 0) continue;
    ++pitchers;
    ++count[sig];
    byRole[PR_GetChar(r, PR_STAFF_ROLE)].insert(sig);
  }
  EXPECT_GE(count.size(), 7u);
  for (const auto& [sig, n] : count) EXPECT_LT(n * 3, pitchers) << "signature " << sig << " on a third of the staffs";
  for (char role : {'S', 'U', 'C'}) EXPECT_GE(byRole[role].size(), 3u) << role;
  EXPECT_NE(byRole['S'], byRole['C']);
}

// The disc's player table has no chains (the season-history area starts
// empty); the veterans' past seasons are in the career files, which read
// back through the player card's loader and add up to the archived sums.
TEST_F(SampleSeason, CareerFilesAddUpToArchivedSums) {
  const std::vector<u8>& bat = tables_.careerBatting;
  const std::vector<u8>& pitch = tables_.careerPitching;
  CareerFile_SetMemoryFiles(bat.data(), static_cast<u32>(bat.size()), pitch.data(), static_cast<u32>(pitch.size()));
  const i32 count = static_cast<i32>(StatsFile_GetCount(tables_.players.data()));
  for (i32 i = 0; i < count; ++i) EXPECT_EQ(PR_GetI16(StatsDB_GetRecordByIndex(i), PR_HISTORY_HEAD), 0);
  // About 2,000 hitting and 1,700 pitching rows, sorted by id, then year.
  for (const auto& [file, rowSize, low] : {std::tuple{&bat, 28u, 1500u}, std::tuple{&pitch, 24u, 1200u}}) {
    const u32 rows = StatsFile_GetCount(file->data());
    ASSERT_EQ(file->size(), STATS_FILE_HEADER_SIZE + rows * rowSize);
    EXPECT_GT(rows, low);
    for (u32 k = 1; k < rows; ++k) {
      const u8* a = file->data() + STATS_FILE_HEADER_SIZE + (k - 1) * rowSize;
      const u8* b = a + rowSize;
      const auto key = [](const u8* r) { return std::pair{static_cast<i16>(ReadLE16(r)), static_cast<i16>(ReadLE16(r + 2))}; };
      ASSERT_LT(key(a), key(b)) << "row " << k;
    }
  }

  struct Item {
    i32 batting, pitching;  // card item numbers
    u32 sum;                // archived sum they add to
  };
  static const Item ITEMS[] = {
      // batting           pitching               archived sum
      {0 /* games */,      0 /* games */,         PR_ARCH_GAMES},
      {2 /* at-bats */,    1 /* wins */,          PR_ARCH_AB_OR_WINS},
      {3 /* hits */,       7 /* hits allowed */,  PR_ARCH_HITS},
      {4 /* doubles */,    2 /* losses */,        PR_ARCH_2B_OR_LOSSES},
      {5 /* triples */,    4 /* saves */,         PR_ARCH_3B_OR_SAVES},
      {6 /* home runs */,  11 /* complete */,     PR_ARCH_HR_OR_CG},
      {7 /* rbi */,        12 /* shutouts */,     PR_ARCH_RBI_OR_SHO},
      {8 /* runs */,       8 /* earned runs */,   PR_ARCH_RUNS_OR_ER},
      {9 /* walks */,      10 /* walks */,        PR_ARCH_WALKS},
      {10 /* strikeouts */, 9 /* strikeouts */,   PR_ARCH_STRIKEOUTS},
      {11 /* steals */,    6 /* innings */,       PR_ARCH_SB_OR_INNINGS},
  };
  i32 veterans = 0, pitchers = 0, longest = 0;
  std::set<i32> teamsSeen;
  for (i32 i = 0; i < count; ++i) {
    PlayerRecord* r = StatsDB_GetRecordByIndex(i);
    const bool pitcher = PR_IsPitcher(r);
    const i32 seasons = PR_GetI8(r, PR_ARCHIVED_SEASONS);
    CareerCard_SetPlayer(r);
    if (pitcher) CareerCard_LoadPitchingRows(r);
    else CareerCard_LoadBattingRows(r);
    const i32 lines = pitcher ? CareerCard_GetPitchingRowCount() : CareerCard_GetBattingRowCount();
    EXPECT_EQ(lines, seasons) << "player " << i;
    if (lines == 0) {
      for (const Item& it : ITEMS) EXPECT_EQ(PR_GetI16(r, it.sum), 0) << "sums without seasons, player " << i;
      continue;
    }
    ++veterans;
    pitchers += pitcher ? 1 : 0;
    longest = std::max(longest, lines);
    for (const Item& it : ITEMS) {
      i32 total = 0;
      for (i32 n = 0; n < lines; ++n)
        total += pitcher ? CareerCard_GetPitchingItem(it.pitching, n) : CareerCard_GetBattingItem(it.batting, n);
      EXPECT_EQ(total, PR_GetI16(r, it.sum)) << "player " << i << ", sum at " << it.sum;
    }
    // Consecutive years, the newest the year before the statistics year.
    for (i32 n = 0; n < lines; ++n) {
      const i32 year = pitcher ? CareerCard_GetPitchingItem(13, n) : CareerCard_GetBattingItem(16, n);
      EXPECT_EQ(year, 2003 - lines + n) << "player " << i;
    }
    const u8* newest = pitcher ? CareerCard_GetPitchingRow(lines - 1) : CareerCard_GetBattingRow(lines - 1);
    teamsSeen.insert(static_cast<i8>(newest[4]));
  }
  CareerFile_SetMemoryFiles(nullptr, 0, nullptr, 0);
  CareerCard_SetPlayer(nullptr);
  EXPECT_GT(veterans, 300);
  EXPECT_GT(pitchers, 100);
  EXPECT_GE(longest, 10);
  EXPECT_EQ(teamsSeen.size(), 30u);
}

TEST_F(SampleSeason, BallparksAreThoseOnTheDisc) {
  std::set<i32> parks;
  for (const u8* t : Teams()) {
    const i32 park = static_cast<i8>(t[TR_BALLPARK]);
    EXPECT_GE(park, 0);
    EXPECT_LE(park, 2);
    parks.insert(park);
  }
  EXPECT_EQ(parks.size(), 3u);
}

TEST_F(SampleSeason, CareerFilesAreDeterministic) {
  const LeagueTables again = ::SampleLeague();
  EXPECT_EQ(again.careerBatting, tables_.careerBatting);
  EXPECT_EQ(again.careerPitching, tables_.careerPitching);
}
