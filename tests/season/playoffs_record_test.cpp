// The playoff record: formats and the bracket they build, seeding,
// resolving, the queries, the stored layout with its round trip and the
// refusals of a loaded record.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "franchise/career.h"
#include "frontend/flash_symbol_ids.h"
#include "playoffs_fixture.h"
#include "season/playoffs_local.h"
#include "season_support.h"

namespace {

// The stored layout.
static_assert(PLAYOFFS_SEEDS == 12 && PLAYOFFS_SERIES == 108 && PLAYOFFS_SERIES_SIZE == 144);
static_assert(PLAYOFFS_CURRENT == 1116 && PLAYOFFS_STARTED == 1120 && PLAYOFFS_CURSOR == 1124);
static_assert(PLAYOFFS_AFTER_TROPHY == 1128 && PLAYOFFS_MVP_LINE == 1132 && PLAYOFFS_STATS == 1136);
static_assert(SERIES_STATS_SIZE == 1372 && SERIES_STATS_SORT == 1272 && SERIES_STAT_LINE_SIZE == 50);
static_assert(PLAYOFFS_SIZE == 12112 && SEASON_PLAYOFFS == 24844);

class PlayoffsRecordTest : public SeasonTest {};

i32 Word(const PlayoffSeries* s, int w) { return s->word[w]; }

// Series used, feeders, depths and lengths, for the default rows and one
// other row of each team count.
TEST_F(PlayoffsRecordTest, TheFormatsBuildTheBracketInHeapOrder) {
  struct Case {
    i32 teams, row;
    std::vector<i32> lengths;  // of series 0 .. teams-2
  };
  const Case cases[] = {
      {2, 3, {7}},                    // best of 7, the default
      {2, 0, {1}},                    // best of 1
      {4, 5, {7, 5, 5}},              // 5-7, the default
      {4, 1, {3, 1, 1}},              // 1-3
      {8, 9, {7, 7, 7, 5, 5, 5, 5}},  // 5-7-7, the default
      {8, 2, {5, 3, 3, 1, 1, 1, 1}},  // 1-3-5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.teams) + " teams, row " + std::to_string(c.row));
    const i32 table = c.teams == 2 ? 0 : c.teams == 4 ? 1 : 2;
    PlayoffsFixture p;  // rebuilt below from the case's template
    PlayoffTemplate templ{c.teams, 1, Playoffs_FormatReference(table, c.row), {}};
    for (i32 s = 0; s < 8; ++s) templ.seeds[s] = {s, -1, s + 1};
    Playoffs_Build(p.Record(), templ);
    Playoffs_SeedFirstRound();
    EXPECT_EQ(Playoffs_GetTeamCount(), c.teams);
    EXPECT_EQ(Playoffs_GetCurrentSeriesIndex(), -1);
    const i32 rounds = c.teams == 2 ? 1 : c.teams == 4 ? 2 : 3;
    for (i32 k = 0; k < 7; ++k) {
      const PlayoffSeries* s = p.Series(k);
      if (k > c.teams - 2) {
        for (int w = 0; w < 5; ++w) EXPECT_EQ(Word(s, w), -1) << "unused series " << k << " word " << w;
        continue;
      }
      const i32 depth = k == 0 ? 0 : k < 3 ? 1 : 2;
      const bool fed = depth < rounds - 1;
      EXPECT_EQ(Word(s, PLAYOFF_SERIES_WORD_DEPTH), depth) << k;
      EXPECT_EQ(Word(s, PLAYOFF_SERIES_WORD_LENGTH), c.lengths[static_cast<size_t>(k)]) << k;
      EXPECT_EQ(Word(s, PLAYOFF_SERIES_WORD_FEEDER), fed ? 2 * k + 1 : -1) << k;
      EXPECT_EQ(Word(s, PLAYOFF_SERIES_WORD_FEEDER + 1), fed ? 2 * k + 2 : -1) << k;
      EXPECT_EQ(Word(s, PLAYOFF_SERIES_WORD_WINNER), -1) << k;
      // First-round series know their seeds; later ones wait for feeders.
      EXPECT_EQ(Word(s, PLAYOFF_SERIES_WORD_SEED) >= 0, !fed) << k;
    }
    EXPECT_EQ(Playoffs_CheckRecord(p.Record()), nullptr);
  }
  // The rules rows and the constant row.
  EXPECT_EQ(Playoffs_GetFormatRowCount(0), 4);
  EXPECT_EQ(Playoffs_GetFormatRowCount(1), 7);
  EXPECT_EQ(Playoffs_GetFormatRowCount(2), 11);
  const PlayoffFormat* constant = Playoffs_GetFormat(Playoffs_ConstantFormat());
  ASSERT_NE(constant, nullptr);
  EXPECT_EQ(constant->rounds, 3);
  EXPECT_EQ(constant->length[0] * 100 + constant->length[1] * 10 + constant->length[2], 577);
  EXPECT_EQ(Playoffs_GetFormat(0), nullptr);
  EXPECT_EQ(Playoffs_GetFormat(Playoffs_FormatReference(0, 3) + 1), nullptr) << "past the 2-team rows";
}

// The better place is side 1, even as the later seed; equal places put the
// earlier seed on side 1; with 8 teams entries 0-7 meet in series 3-6.
TEST_F(PlayoffsRecordTest, SeedingPutsTheBetterPlaceOnSide1) {
  struct Case {
    const char* what;
    i32 placeA, placeB;
    i32 side0, side1;
  } cases[] = {
      {"the first seed better", 1, 2, 1, 0},
      {"the later seed better", 3, 1, 0, 1},
      {"equal places: the first", 2, 2, 1, 0},
  };
  for (const Case& c : cases) {
    PlayoffsFixture p({4, 20});
    p.Place(0, c.placeA).Place(1, c.placeB);
    PlayoffTemplate t{2, 1, Playoffs_FormatReference(0, 3), {{4, -1, c.placeA}, {20, -1, c.placeB}}};
    Playoffs_Build(p.Record(), t);
    Playoffs_SeedFirstRound();
    EXPECT_EQ(p.Series(0)->word[PLAYOFF_SERIES_WORD_SEED], c.side0) << c.what;
    EXPECT_EQ(p.Series(0)->word[PLAYOFF_SERIES_WORD_SEED + 1], c.side1) << c.what;
  }
  PlayoffsFixture eight;
  for (i32 k = 3; k <= 6; ++k) {
    const i32 a = eight.Series(k)->word[PLAYOFF_SERIES_WORD_SEED], b = eight.Series(k)->word[PLAYOFF_SERIES_WORD_SEED + 1];
    EXPECT_EQ(std::min(a, b), 2 * (k - 3)) << k;
    EXPECT_EQ(std::max(a, b), 2 * (k - 3) + 1) << k;
  }
}

// A best of 7 at 4-0, a best of 1 after one game, equal runs for side 1,
// and winners moving up to the next round; the champion side only once the
// final is decided.
TEST_F(PlayoffsRecordTest, ResolvingDecidesSeriesAndFillsTheBracket) {
  PlayoffsFixture p({0, 1, 2, 3}, 6);  // 7-7
  EXPECT_EQ(Playoffs_ResolveSeries(p.Record(), 0), -1);
  p.Games(1, {{5, 1}, {5, 1}, {5, 1}});
  EXPECT_EQ(Playoffs_ResolveSeries(p.Record(), 0), -1) << "3-0 is open";
  EXPECT_EQ(p.Series(1)->word[PLAYOFF_SERIES_WORD_WINNER], -1);
  p.Games(1, {{5, 1}, {5, 1}, {5, 1}, {5, 1}});
  Playoffs_ResolveSeries(p.Record(), 0);
  EXPECT_EQ(p.Series(1)->word[PLAYOFF_SERIES_WORD_WINNER], 0);
  EXPECT_EQ(p.Series(0)->word[PLAYOFF_SERIES_WORD_SEED], p.Series(1)->word[PLAYOFF_SERIES_WORD_SEED]);
  EXPECT_EQ(p.Series(0)->word[PLAYOFF_SERIES_WORD_SEED + 1], -1) << "the other semi-final is open";
  // Equal runs go to side 1: four level games win series 2 for side 1.
  p.Games(2, {{2, 2}, {0, 0}, {3, 3}, {1, 1}});
  EXPECT_EQ(Playoffs_CountSeriesWins(p.Series(2), 1), 4);
  EXPECT_EQ(Playoffs_CountSeriesWins(p.Series(2), 0), 0);
  Playoffs_ResolveSeries(p.Record(), 0);
  EXPECT_EQ(p.Series(2)->word[PLAYOFF_SERIES_WORD_WINNER], 1);
  EXPECT_EQ(p.Series(0)->word[PLAYOFF_SERIES_WORD_SEED + 1], p.Series(2)->word[PLAYOFF_SERIES_WORD_SEED + 1]);
  EXPECT_EQ(Playoffs_GetChampionSide(), -1);
  p.Games(0, {{1, 0}, {1, 0}, {1, 0}});
  Playoffs_ResolveSeries(p.Record(), 0);
  EXPECT_EQ(Playoffs_GetChampionSide(), -1);
  p.Games(0, {{1, 0}, {1, 0}, {1, 0}, {1, 0}});
  EXPECT_EQ(Playoffs_ResolveSeries(p.Record(), 0), p.Series(0)->word[PLAYOFF_SERIES_WORD_SEED]);
  EXPECT_EQ(Playoffs_GetChampionSide(), 0);

  PlayoffsFixture one({5, 6}, 0);  // best of 1
  one.Games(0, {{0, 3}});
  EXPECT_EQ(Playoffs_ResolveSeries(one.Record(), 0), one.Series(0)->word[PLAYOFF_SERIES_WORD_SEED + 1]);
  Playoffs_Detach();
  EXPECT_EQ(Playoffs_GetChampionSide(), -1) << "no record";
}

// Games in a row, from the last one back, that the side has not lost.
TEST_F(PlayoffsRecordTest, TheStreakCountsBackToTheLastLoss) {
  PlayoffsFixture p({0, 1});
  p.Games(0, {{5, 1}, {1, 2}, {3, 3}, {4, 2}});
  EXPECT_EQ(Playoffs_GetSeriesStreak(p.Series(0), 0), 2) << "won, level";
  EXPECT_EQ(Playoffs_GetSeriesStreak(p.Series(0), 1), 0) << "lost the last";
  p.Games(0, {{5, 1}, {1, 2}, {3, 3}});
  EXPECT_EQ(Playoffs_GetSeriesStreak(p.Series(0), 1), 2) << "level, won";
  p.Games(0, {});
  EXPECT_EQ(Playoffs_GetSeriesStreak(p.Series(0), 0), 0);
  EXPECT_EQ(Playoffs_GetSeriesStreak(nullptr, 0), -1);
}

// Series won count only decided series, and nothing while a season's
// regular season runs.
TEST_F(PlayoffsRecordTest, SeriesWonCountsDecidedSeriesAfterTheRegularSeason) {
  PlayoffsFixture p({10, 11, 12, 13});
  p.Games(1, {{5, 1}, {5, 1}, {5, 1}});  // best of 5: seed of side 0 wins
  p.Games(2, {{5, 1}, {5, 1}});          // open
  Playoffs_ResolveSeries(p.Record(), 0);
  const i32 winner = Playoffs_GetSeriesTeam(p.Series(1), 0);
  EXPECT_EQ(Playoffs_CountSeriesWon(winner), 1);
  EXPECT_EQ(Playoffs_CountSeriesWon(Playoffs_GetSeriesTeam(p.Series(2), 0)), 0) << "open";
  EXPECT_EQ(Playoffs_CountSeriesWon(Playoffs_GetSeriesTeam(p.Series(1), 1)), 0);
  {
    SeasonFixture season;  // today the opening day
    season.Attach();
    ASSERT_EQ(Playoffs_Attach(p.Record()), 1);
    EXPECT_EQ(Playoffs_CountSeriesWon(winner), 0) << "the regular season runs";
    Season_Detach();
  }
  EXPECT_EQ(Playoffs_CountSeriesWon(winner), 1);
  Playoffs_Detach();
  EXPECT_EQ(Playoffs_CountSeriesWon(winner), 0);
}

// Kinds by the leagues of the two teams and the round (teams 0-15 'N',
// 16-29 'A'); the final is 7, no current series 0.
TEST_F(PlayoffsRecordTest, SeriesKindsByLeaguesAndRound) {
  struct Case {
    i32 teamA, teamB, series, kind;
  } cases[] = {
      {1, 2, 3, 1}, {20, 21, 3, 2}, {1, 20, 3, 3},  // division round
      {1, 2, 1, 4}, {20, 21, 1, 5}, {20, 1, 1, 6},  // league championship
      {1, 20, 0, 7},                                // the final
  };
  for (const Case& c : cases) {
    PlayoffsFixture p({c.teamA, c.teamB, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(Playoffs_GetSeriesKind(), 0) << "no current series";
    PlayoffSeries s = *p.Series(c.series);
    s.word[PLAYOFF_SERIES_WORD_SEED] = 0;
    s.word[PLAYOFF_SERIES_WORD_SEED + 1] = 1;
    p.Install(c.series, s);
    EXPECT_EQ(Playoffs_GetSeriesKind(), c.kind) << c.teamA << "-" << c.teamB << " in series " << c.series;
  }
}

TEST_F(PlayoffsRecordTest, MainAndLadderMenus) {
  EXPECT_EQ(Playoffs_GetModeMainMenu(), SYM_Trny_Play_Menu);
  {
    SeasonFixture season;
    season.Attach();
    EXPECT_EQ(Playoffs_GetModeMainMenu(), SYM_Season_MainPost_Menu);
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
    EXPECT_EQ(Playoffs_GetModeMainMenu(), SYM_Franchise_MainPost_Menu);
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 0;
    Season_Detach();
  }
  const struct {
    std::initializer_list<i32> teams;
    i32 menu;
  } cases[] = {{{0, 1}, SYM_Trny_Ladder1_Menu}, {{0, 1, 2, 3}, SYM_Trny_Ladder2_Menu},
               {{0, 1, 2, 3, 4, 5, 6, 7}, SYM_Trny_Ladder3_Menu}};
  for (const auto& c : cases) {
    PlayoffsFixture p(c.teams);
    EXPECT_EQ(Playoffs_GetLadderMenu(), c.menu);
  }
}

// A record after some games copied byte for byte attaches and answers every
// query alike; also inside a season record.
TEST_F(PlayoffsRecordTest, ARecordRoundTripsThroughItsBytes) {
  PlayoffsFixture p({3, 18, 7, 22, 1, 16, 9, 27});
  p.User(2, 0).Current(3).Games(3, {{4, 2}, {1, 6}}).Games(4, {{3, 0}, {3, 0}, {3, 0}});
  Playoffs_ResolveSeries(p.Record(), 0);
  p.Series(3)->word[PLAYOFF_SERIES_WORD_WIN_PITCHER] = 12;
  WriteLE32(p.Record() + PLAYOFFS_MVP_LINE, 1 + 25 * 2 + 3);
  WriteLE32(p.Record() + PLAYOFFS_CURSOR, 2);
  const auto answers = [] {
    std::vector<i32> a = {Playoffs_GetTeamCount(), Playoffs_GetChampionSide(), Playoffs_GetCurrentSeriesIndex(),
                          Playoffs_GetSeriesKind()};
    for (i32 k = 0; k < 7; ++k)
      for (i32 side = 0; side < 2; ++side) {
        const PlayoffSeries* s = Playoffs_GetSeries(k);
        a.push_back(Playoffs_GetSeriesTeam(s, side));
        a.push_back(Playoffs_GetSeriesUser(s, side));
        a.push_back(Playoffs_CountSeriesWins(s, side));
        a.push_back(Playoffs_GetSeriesStreak(s, side));
      }
    for (i32 t = 0; t < 30; ++t) {
      a.push_back(Playoffs_CountSeriesWon(t));
      a.push_back(Playoffs_IsTeamInPlayoffs(t));
      a.push_back(Playoffs_IsUserSeedTeam(t));
    }
    return a;
  };
  const std::vector<i32> before = answers();
  std::vector<u8> copy(p.Record(), p.Record() + PLAYOFFS_SIZE);
  ASSERT_EQ(Playoffs_Attach(copy.data()), 1);
  EXPECT_EQ(answers(), before);
  u32 element = 0;
  const PlayoffsField* differs = Playoffs_FirstDifference(copy.data(), p.Record(), &element);
  EXPECT_EQ(differs, nullptr) << (differs ? differs->name : "") << " element " << element;
  // Inside a season record, at byte 24844.
  SeasonFixture season;
  std::copy(copy.begin(), copy.end(), season.Record() + SEASON_PLAYOFFS);
  ASSERT_EQ(Playoffs_Attach(season.Record() + SEASON_PLAYOFFS), 1);
  EXPECT_EQ(answers(), before);
  // The field table: every byte belongs to exactly one field element.
  std::vector<int> owners(PLAYOFFS_SIZE, 0);
  for (i32 f = 0; f < kPlayoffsFieldCount; ++f)
    for (u32 e = 0; e < kPlayoffsFields[f].count; ++e)
      for (u32 b = 0; b < kPlayoffsFields[f].size; ++b) ++owners[kPlayoffsFields[f].offset + e * kPlayoffsFields[f].stride + b];
  for (u32 b = 0; b < PLAYOFFS_SIZE; ++b) ASSERT_EQ(owners[b], 1) << "byte " << b;
  Playoffs_Detach();
}

// A loaded record that breaks a field is refused whole, naming the field.
TEST_F(PlayoffsRecordTest, ALoadedRecordThatBreaksAFieldIsRefused) {
  struct Case {
    const char* field;  // the reason names it
    u32 offset;
    i32 value;
  } cases[] = {
      {"team count", PLAYOFFS_TEAM_COUNT, 6},
      {"format reference", PLAYOFFS_FORMAT, 1 + 16 * 1 + 5},  // a 4-team row in an 8-team record
      {"format reference", PLAYOFFS_FORMAT, 1 + 16 * 2 + 11},
      {"seed team", PLAYOFFS_SEEDS, 30},
      {"seed team used twice", PLAYOFFS_SEEDS + 12, 0},
      {"feeders", PLAYOFFS_SERIES + 12, 2},
      {"length", PLAYOFFS_SERIES + 3 * 144 + 132, 7},
      {"games played", PLAYOFFS_SERIES + 3 * 144 + 136, 6},
      {"games played", PLAYOFFS_SERIES + 3 * 144 + 136, -1},
      {"winner", PLAYOFFS_SERIES, 2},
      {"seed", PLAYOFFS_SERIES + 4, 8},
      {"seed", PLAYOFFS_SERIES + 8, -2},
      {"depth", PLAYOFFS_SERIES + 140, 1},
      {"current series", PLAYOFFS_CURRENT, 7},
      {"current series", PLAYOFFS_CURRENT, -2},
      {"roster cursor", PLAYOFFS_CURSOR, 8},
      {"sort list", PLAYOFFS_STATS + 5 * 1372 + 1272 + 4, 0},
      {"sort list", PLAYOFFS_STATS + 1272, 25},
      {"series MVP line", PLAYOFFS_MVP_LINE, 201},
  };
  for (const Case& c : cases) {
    PlayoffsFixture p;
    std::vector<u8> bytes(p.Record(), p.Record() + PLAYOFFS_SIZE);
    WriteLE32(bytes.data() + c.offset, static_cast<u32>(c.value));
    const char* why = Playoffs_CheckRecord(bytes.data());
    ASSERT_NE(why, nullptr) << c.field << " = " << c.value;
    EXPECT_NE(std::string(why).find(c.field), std::string::npos) << why;
    Playoffs_Detach();
    EXPECT_EQ(Playoffs_Attach(bytes.data()), 0) << c.field;
    EXPECT_EQ(Playoffs_GetRecord(), nullptr) << "nothing attached";
  }
  // An unused series of a 2-team record must stay empty.
  PlayoffsFixture two({0, 1});
  two.Series(4)->word[PLAYOFF_SERIES_WORD_FEEDER] = 0;
  EXPECT_NE(Playoffs_CheckRecord(two.Record()), nullptr);
  // The MVP reference may name the last line of the last seed.
  PlayoffsFixture last;
  WriteLE32(last.Record() + PLAYOFFS_MVP_LINE, 200);
  EXPECT_EQ(Playoffs_CheckRecord(last.Record()), nullptr);
}

// A season's postseason: 8 teams, the season's format row, started.
TEST_F(PlayoffsRecordTest, ASeasonCreatesItsPostseasonFromItsFormatRow) {
  SeasonFixture season;
  season.Record()[SEASON_SETTINGS + 3] = 3;  // 3-3-3
  season.Attach();
  PlayoffSeed seeds[8];
  for (i32 s = 0; s < 8; ++s) seeds[s] = {s * 3, s == 4 ? 0 : -1, 8 - s};
  Playoffs_CreateFromSeason(season.Record() + SEASON_PLAYOFFS, seeds);
  EXPECT_EQ(Playoffs_GetRecord(), season.Record() + SEASON_PLAYOFFS);
  EXPECT_EQ(ReadLE32(Playoffs_GetRecord() + PLAYOFFS_FORMAT), Playoffs_FormatReference(2, 3));
  EXPECT_EQ(ReadLE32(Playoffs_GetRecord() + PLAYOFFS_STARTED), 1u);
  EXPECT_EQ(Playoffs_GetSeries(0)->word[PLAYOFF_SERIES_WORD_LENGTH], 3);
  EXPECT_EQ(Playoffs_IsUserSeedTeam(12), 1);
  EXPECT_EQ(Playoffs_IsUserSeedTeam(9), 0);
  // The later seed of each pair has the better place here.
  EXPECT_EQ(Playoffs_GetSeries(3)->word[PLAYOFF_SERIES_WORD_SEED + 1], 1);
  Season_Detach();
  // Without a season record the format is the constant 5-7-7.
  Playoffs_CreateFromSeason(season.Record() + SEASON_PLAYOFFS, seeds);
  EXPECT_EQ(ReadLE32(Playoffs_GetRecord() + PLAYOFFS_FORMAT), Playoffs_ConstantFormat());
  Playoffs_Detach();
}

}  // namespace
