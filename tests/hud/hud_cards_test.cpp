// The player plates: the batter's and the hitter's facts with their draws,
// the plate's texts and its answers to the overlay movie.
#include <functional>
#include <string>

#include "../league/league_support.h"
#include "frontend/flash_symbol_ids.h"
#include "hud/hud_panels.h"
#include "hud_fixture.h"
#include "league/career.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "screens/careerfile.h"
#include "season/sim.h"
#include "season_fixture.h"

namespace {

// Both ids stay below 100, where the ids of the other hitters begin, so a lookup by id can't find
// the wrong man.
constexpr i32 BATTER_ID = 1;
constexpr i32 PITCHER_ID = 2;
constexpr i32 BATTER_TEAM = 3;  // National League

// Builds a small league in memory and puts the batter into a chosen situation. The loaders are
// handed pointers, so the bytes are kept in members that last as long as the test. LoadLeague
// comes first: the game line needs batter_, and the season helper writes into the loaded team
// table.
class HudCardsTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    StickyRam_Init();
    StatsDB_ForgetForTests();
    StatsDB_ResetState();
    SeasonFixture_Reset();
    // Null files mean no career history. The card rows are cleared as well, since rows read for an
    // earlier case would otherwise still answer.
    CareerFile_SetMemoryFiles(nullptr, 0, nullptr, 0);
    CareerCard_ClearRows();
    gGameStats = GameStats{};
    // Marks each base as empty outright, because the zero fill above does not say that nobody
    // stands there.
    for (GStatsBaseSlot& s : gGameStats.bases) s.base = GSTATS_BASE_EMPTY;
  }
  void TearDown() override {
    Season_Detach();
    // The pregame settings outlive the test, so a playoff row must hand the mode back before the
    // next one runs.
    if (Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] == GAME_MODE_PLAYOFFS) SetMode(PREGAME_GAME_MODE_EXHIBITION);
    CareerFile_SetMemoryFiles(nullptr, 0, nullptr, 0);
    CareerCard_ClearRows();
    gGameStats = GameStats{};
    StatsDB_ForgetForTests();  // the league lived in this test's vector
    HudTest::TearDown();
  }

  // The batter (team 3, game side 0) with 600 at-bats and 180 hits, a pitcher
  // on the other side, and `others` hitters of his league whose values are
  // all better than his, so his four ranks are others + 1.
  void LoadLeague(i32 others, const std::function<void(PlayerRecord&)>& edit = {}) {
    PlayerTable t;
    PlayerRecord& b = t.Add(BATTER_ID, 7, BATTER_TEAM);
    PR_SetI16(&b, PR_AT_BATS, 600);
    PR_SetI16(&b, PR_HITS, 180);
    PR_SetI16(&b, PR_HOME_RUNS, 4);
    PR_SetI16(&b, PR_RBI, 20);
    PR_SetI8(&b, PR_GAME_SIDE, 0);
    b.bytes[PR_UNIFORM] = '2';
    b.bytes[PR_UNIFORM + 1] = '7';
    // The edit runs after the default figures, so it can override them, and b is not used again
    // once the next record has been added.
    if (edit) edit(b);
    PlayerRecord& p = t.Add(PITCHER_ID, 1, 7);
    PR_SetI8(&p, PR_GAME_SIDE, 1);
    p.bytes[PR_THROWS] = 'R';
    for (i32 i = 0; i < others; ++i) {
      // Each of these hits 240 of 600, .400 against the batter's .300, with 10 home runs to his 4
      // and 40 runs batted in to his 20. The 60 walks also keep them ahead of him on base.
      PlayerRecord& o = t.Add(100 + i, 8, 1 + i % 10);
      PR_SetI16(&o, PR_AT_BATS, 600);
      PR_SetI16(&o, PR_HITS, 240);
      PR_SetI16(&o, PR_HOME_RUNS, 10);
      PR_SetI16(&o, PR_RBI, 40);
      PR_SetI16(&o, PR_WALKS, 60);
    }
    teams_ = MakeTeamTable(10);
    // The name is written into the raw table before it is loaded. A team's record starts after the
    // file header at its index times the record size.
    u8* home = teams_.data() + STATS_FILE_HEADER_SIZE + BATTER_TEAM * TEAM_RECORD_SIZE;
    std::memcpy(home + TR_NAME, "Harbor Hawks", 12);
    TeamDB_LoadFromMemory(teams_.data(), static_cast<u32>(teams_.size()));
    // The table built here ends with this function, so its bytes move to a member before they are
    // loaded.
    players_ = t.Bytes();
    StatsDB_LoadLeagueFromMemory(players_.data(), static_cast<u32>(players_.size()));
    // Looks the records up again after loading, because b and p refer to the table under
    // construction and not to the league.
    batter_ = StatsDB_FindPlayerById(BATTER_ID);
    pitcher_ = StatsDB_FindPlayerById(PITCHER_ID);
    // Position 1 of the fielding side is the pitcher the batter faces, and his throwing hand
    // decides which platoon split is shown.
    Lineup_SetPlayerAtPosition(1, 1, pitcher_);
    gHud.battingSide = 0;
    gHud.fieldingSide = 1;
  }
  // The batter's line of this game (side 0) with its counts.
  GamePlayerLine* GiveLine(i32 atBats, i32 hits = 0) {
    GameStatsTeam* block = GStats_GetTeamBlock(0);
    GamePlayerLine* line = &block->lines[0];
    WriteLE32(line->b + GPL_PLAYER, GStats_PlayerRef(batter_));
    line->b[GPL_AT_BATS] = static_cast<u8>(atBats);
    line->b[GPL_HITS] = static_cast<u8>(hits);
    // Sets the count to one line, so GiveLine has to come before Runners, which raises it to two.
    // In the other order the runners' line would drop out of the count.
    block->lineCount = 1;
    return line;
  }
  void Runners(std::initializer_list<i32> bases) {
    GamePlayerLine* line = &GStats_GetTeamBlock(0)->lines[1];
    GStats_GetTeamBlock(0)->lineCount = 2;
    i32 k = 0;
    for (i32 base : bases) {
      gGameStats.bases[k].base = static_cast<u8>(base);
      gGameStats.bases[k].line = GStats_LineOffset(line);
      ++k;
    }
  }
  // Last season's card row (the only row with a season running, else the
  // one before this season's).
  void LastSeason(i32 atBats, i32 hits = 0, i32 homeRuns = 0, i32 rbi = 0) {
    // The figures go into the first row in both cases. Without a season the 2003 row stands for
    // the current year and 2002 is last season; with a season running, 2002 is the only row.
    // EarlySeason must therefore be called before LastSeason, or the wrong number of rows is
    // written.
    const i32 count = Franchise_GetSeasonRecord() ? 1 : 2;
    std::vector<u8> rows(static_cast<size_t>(count) * 28, 0);
    for (i32 k = 0; k < count; ++k) {
      WriteLE16(rows.data() + k * 28, static_cast<u16>(BATTER_ID));
      WriteLE16(rows.data() + k * 28 + 2, static_cast<u16>(2002 + k));
    }
    // The offsets are those of a 28-byte card row. Home runs take a single byte, so they can't
    // exceed 255, while the other counts have 16 bits.
    WriteLE16(rows.data() + 8, static_cast<u16>(atBats));
    WriteLE16(rows.data() + 12, static_cast<u16>(hits));
    rows[16] = static_cast<u8>(homeRuns);
    WriteLE16(rows.data() + 18, static_cast<u16>(rbi));
    careerFile_ = LeagueGen_WriteCareerFile(rows, 28);
    CareerFile_SetMemoryFiles(careerFile_.data(), static_cast<u32>(careerFile_.size()), nullptr, 0);
    // Drops rows read earlier, so the next question is answered from the new file.
    CareerCard_ClearRows();
  }
  // A season before its date mark, the batter's team `games` games in.
  void EarlySeason(i32 games) {
    // Starts from a new fixture, sets the date and then attaches it. TearDown detaches it again.
    season_ = SeasonFixture();
    season_.Today(4, 1);  // May 1
    season_.Attach();
    // The number of games is read from the team's record, so it is written into the table that
    // LoadLeague has loaded.
    WriteLE16(TeamDB_GetTeam(BATTER_TEAM) + TR_GAMES, static_cast<u16>(games));
  }
  // A seed whose first draws (mod 100) pass the tests in order, so a row
  // can ask for a draw below or above its threshold.
  static void SeedFor(std::initializer_list<std::function<bool(i32)>> tests) {
    // Tries seeds until one gives draws that pass the tests in order. This keeps the rows free of
    // fixed seeds, which would break with any change to the generator. SeedFor stands last in a
    // setup, since a later draw would shift the sequence.
    for (i32 seed = 1; seed < 100000; ++seed) {
      Game_SeedRandom(seed);
      bool ok = true;
      // Once a test has failed, no more draws are taken for that seed. That does no harm, because
      // each seed starts the generator afresh.
      for (const auto& test : tests) ok = ok && test(Game_RandomInt("HUD", 0) % 100);
      if (ok) {
        // The search used up the matching draws, so the seed is set once more to let the code
        // under test receive them. The log is emptied because the search was recorded in it too.
        Game_SeedRandom(seed);
        gGame.drawCount = 0;
        return;
      }
    }
    FAIL() << "no seed";
  }
  static std::function<bool(i32)> Below(i32 v) {
    return [v](i32 d) { return d < v; };
  }
  static std::function<bool(i32)> AtLeast(i32 v) {
    return [v](i32 d) { return d >= v; };
  }
  std::string Answer(u16 object, u16 kind = SYM_stringDataRequest) {
    ScreenMessage m{kind, object, 0, 0, 0.0f, 0, nullptr};
    void* reply = HUD_AnswerPlayerCard(m);
    if (!reply) return "<none>";
    return static_cast<const char*>(reply) + MOVIE_REPLY_TEXT_OFFSET;
  }

  std::vector<u8> teams_, players_, careerFile_;
  SeasonFixture season_;
  PlayerRecord* batter_ = nullptr;
  PlayerRecord* pitcher_ = nullptr;
};

struct BatterRow {
  const char* name;
  std::function<void(HudCardsTest&, PlayerRecord&)> setUp;
  i32 fact;
  std::vector<i32> draws;
};

// The setups call the fixture's helpers through a friend-free wrapper.
class BatterFactRows : public HudCardsTest {
 public:
  // Runs one row: load the league, set up the situation, choose, then compare both the fact and
  // the draws made. The draws matter as much as the fact, since an extra or missing one would
  // shift the random numbers that follow.
  void Run(const char* name, i32 others, const std::function<void(PlayerRecord&)>& edit,
           const std::function<void()>& situation, i32 fact, std::vector<i32> draws) {
    SCOPED_TRACE(name);
    LoadLeague(others, edit);
    situation();
    // Taken after the setup, so only draws made by the choice itself are compared.
    const i32 before = gGame.drawCount;
    EXPECT_EQ(HUD_ChooseBatterFact(batter_), fact);
    EXPECT_EQ(std::vector<i32>(gGame.drawLine + before, gGame.drawLine + gGame.drawCount), draws);
    // Gives the next row clean globals. The framework's own SetUp before the first row and
    // TearDown after the last keep the calls in pairs.
    TearDown();
    SetUp();
  }
};

TEST_F(BatterFactRows, EachFactComesFromItsSituationWithItsDraws) {
  auto none = [](PlayerRecord&) {};
  auto loaded = [](PlayerRecord& b) { PR_SetI8(&b, PR_AB_BASES_LOADED, 3); };
  auto risp = [](PlayerRecord& b) { PR_SetI16(&b, PR_AB_RISP, 3); };
  auto platoon = [](PlayerRecord& b) { PR_SetI16(&b, PR_AB_VS_L, 3); };
  // The bases-loaded draw comes first. Below 50 it settles the fact, and nothing further is drawn.
  Run("bases loaded", 0, loaded, [&] { GiveLine(1); Runners({1, 2, 3}); SeedFor({Below(50)}); }, 0,
      {HUD_DRAW_FACT_BASES_LOADED});
  // Loaded bases also put runners in scoring position. Without at-bats in the first split the
  // choice moves on to the second, and no draw is spent on the first.
  Run("bases loaded, too few at-bats there: no draw, scoring position", 0, risp,
      [&] { GiveLine(1); Runners({1, 2, 3}); SeedFor({Below(30)}); }, 1, {HUD_DRAW_FACT_RISP});
  // The platoon draw is low enough to win, yet the batter has no at-bats against left-handers. The
  // draw is thus spent before the split is looked at. The last draw, 30 or more, leaves today's
  // plain fact 11.
  Run("scoring position missed, platoon missed, today", 0, risp,
      [&] { GiveLine(2); Runners({2}); LastSeason(100); SeedFor({AtLeast(30), Below(15), AtLeast(30)}); }, 11,
      {HUD_DRAW_FACT_RISP, HUD_DRAW_FACT_PLATOON, HUD_DRAW_FACT_TODAY});
  Run("platoon split", 0, platoon, [&] { GiveLine(1); SeedFor({Below(15)}); }, 2, {HUD_DRAW_FACT_PLATOON});
  // With a game line and enough of a last season, one draw has three bands: below 15 gives 15,
  // from 15 to 29 gives 16, and 30 or more gives 11.
  Run("today, low draw, last season 15", 0, none,
      [&] { GiveLine(1); LastSeason(100); SeedFor({AtLeast(15), Below(15)}); }, 15,
      {HUD_DRAW_FACT_PLATOON, HUD_DRAW_FACT_TODAY});
  Run("today, middle draw, last season: 16", 0, none,
      [&] { GiveLine(1); LastSeason(100); SeedFor({AtLeast(15), [](i32 d) { return d >= 15 && d < 30; }}); }, 16,
      {HUD_DRAW_FACT_PLATOON, HUD_DRAW_FACT_TODAY});
  // The draw is the one that gave 16 above, but there is no last season to compare with. It still
  // counts as spent, and the fact becomes 11.
  Run("today, middle draw, no last season: 11", 0, none,
      [&] { GiveLine(1); SeedFor({AtLeast(15), [](i32 d) { return d >= 15 && d < 30; }}); }, 11,
      {HUD_DRAW_FACT_PLATOON, HUD_DRAW_FACT_TODAY});
  // Outside a step nothing may be drawn, so even the platoon draw is left out and the choice goes
  // straight to 11.
  Run("today outside a step: 11 without draws", 0, none,
      [&] { GiveLine(1); gGame.stepInProgress = 0; }, 11, {});
  // Ten at-bats last season are too few, while the eleven in the next row are enough and turn 11
  // into 10. Early in the season the draw for today is not made.
  Run("early season, batted, short last season", 0, none,
      [&] { EarlySeason(3); GiveLine(1); LastSeason(10); SeedFor({AtLeast(15)}); }, 11, {HUD_DRAW_FACT_PLATOON});
  Run("early season, batted", 0, none, [&] { EarlySeason(3); LastSeason(11); GiveLine(1); SeedFor({AtLeast(15)}); },
      10, {HUD_DRAW_FACT_PLATOON});
  Run("early season, first at-bat, short last season", 0, none, [&] { EarlySeason(5); LastSeason(10); }, 5, {});
  // Before his first at-bat today one draw splits the early facts: 50 or more gives 4, below 50
  // gives 3.
  Run("early season, high draw", 0, none,
      [&] { EarlySeason(5); LastSeason(300); SeedFor({AtLeast(50)}); }, 4, {HUD_DRAW_FACT_EARLY_SEASON});
  Run("early season, low draw", 0, none, [&] { EarlySeason(5); LastSeason(300); SeedFor({Below(50)}); }, 3,
      {HUD_DRAW_FACT_EARLY_SEASON});
  // Five games still count as early and six do not. Six better hitters put his ranks at 7, so the
  // choice ends at 5 and last season's 300 at-bats play no part.
  Run("six games in: not early", 6, none, [&] { EarlySeason(6); LastSeason(300); }, 5, {});
  Run("playoffs, no last season", 0, none, [&] { SetMode(GAME_MODE_PLAYOFFS); }, 5, {});
  // With no at-bats this season there is nothing to weigh against last season, so fact 4 is taken
  // without a draw.
  Run("playoffs, no season at-bats", 0, [](PlayerRecord& b) { PR_SetI16(&b, PR_AT_BATS, 0); },
      [&] { SetMode(GAME_MODE_PLAYOFFS); LastSeason(200); }, 4, {});
  Run("playoffs, low draw", 0, none,
      [&] { SetMode(GAME_MODE_PLAYOFFS); LastSeason(200); SeedFor({Below(50)}); }, 12,
      {HUD_DRAW_FACT_PLAYOFFS});
  // With no other hitters in the league his ranks would be first, but the streak is looked at
  // before them.
  Run("hitting streak 14", 0, [](PlayerRecord& b) { PR_SetI8(&b, PR_STREAK, 14); }, [] {}, 14, {});
  // Five better hitters make each rank 5 + 1 = 6, the first value that is too low to mention.
  Run("all ranks 6 or worse", 5, none, [] {}, 5, {});
  // Three better hitters leave him fourth until one figure is raised. 300 hits give .500, which
  // also puts him first on base, ahead of 300 of 660 or about .455. Average wins that tie.
  Run("best rank: average", 3, [](PlayerRecord& b) { PR_SetI16(&b, PR_HITS, 300); }, [] {}, 6, {});
  Run("best rank: home runs", 3, [](PlayerRecord& b) { PR_SetI16(&b, PR_HOME_RUNS, 30); }, [] {}, 7, {});
  Run("best rank: runs batted in", 3, [](PlayerRecord& b) { PR_SetI16(&b, PR_RBI, 90); }, [] {}, 8, {});
  // The walks lift him to 380 of 800 on base, .475 against about .455, while his average stays at
  // .300 and in fourth place.
  Run("best rank: on-base", 3, [](PlayerRecord& b) { PR_SetI16(&b, PR_WALKS, 200); }, [] {}, 9, {});
}

class HitFactRows : public HudCardsTest {
 public:
  // Works like the batter's rows, with the cue added. In these rows 54 is a hit, 55 a double, 56 a
  // triple and 57 a home run.
  void Run(const char* name, i32 cue, const std::function<void(PlayerRecord&)>& edit,
           const std::function<void()>& situation, i32 fact, std::vector<i32> draws) {
    SCOPED_TRACE(name);
    LoadLeague(8, edit);
    situation();
    const i32 before = gGame.drawCount;
    EXPECT_EQ(HUD_ChooseHitFact(batter_, cue), fact);
    EXPECT_EQ(std::vector<i32>(gGame.drawLine + before, gGame.drawLine + gGame.drawCount), draws);
    TearDown();
    SetUp();
  }
};

TEST_F(HitFactRows, EachFactComesFromItsSituationWithItsDraws) {
  auto none = [](PlayerRecord&) {};
  auto triple = [](PlayerRecord& b) { PR_SetI8(&b, PR_TRIPLES, 1); };
  // The pending announcement wins whatever the draw says, but the draw is still made. The random
  // sequence then moves on by the same step in either case.
  Run("announcement pending", 54, none, [] { gHud.announcementPending = 1; }, 0, {HUD_DRAW_HIT_FACT});
  Run("streak 9 and the first hit today", 54, [](PlayerRecord& b) { PR_SetI8(&b, PR_STREAK, 9); },
      [&] { GiveLine(2, 1); }, 1, {HUD_DRAW_HIT_FACT});
  // A triple count of 1 with no earlier ones on record makes it the first of his career. In the
  // next row four archived triples reduce the claim to the first of the season.
  Run("first triple of his career", 56, triple, [&] { EarlySeason(20); }, 11, {HUD_DRAW_HIT_FACT});
  Run("first triple of the season", 56, [](PlayerRecord& b) {
        PR_SetI8(&b, PR_TRIPLES, 1);
        PR_SetI16(&b, PR_ARCH_3B_OR_SAVES, 4);
      },
      [&] { EarlySeason(20); }, 10, {HUD_DRAW_HIT_FACT});
  // No season is attached here, so the first-of-the-season facts don't apply. A single triple is
  // also too few for a season total, which leaves no fact at all.
  Run("one triple after the date mark: below 2", 56, triple, [] {}, -1, {HUD_DRAW_HIT_FACT});
  // The first draw is cut into thirds: below 33, from 33 to 65, and 66 or more. Three doubles are
  // enough for a season total to be worth showing.
  Run("doubles, low draw: 7", 55, [](PlayerRecord& b) { PR_SetI16(&b, PR_DOUBLES, 3); }, [] { SeedFor({Below(33)}); },
      7, {HUD_DRAW_HIT_FACT});
  Run("doubles, high draw: 9", 55, [](PlayerRecord& b) { PR_SetI16(&b, PR_DOUBLES, 3); },
      [] { SeedFor({AtLeast(66)}); }, 9, {HUD_DRAW_HIT_FACT});
  Run("home runs, middle draw: 12", 57, none, [] { SeedFor({[](i32 d) { return d >= 33 && d < 66; }}); }, 12,
      {HUD_DRAW_HIT_FACT});
  // Two hits today bring a second draw. At 50 or more today's fact is passed over and the first
  // draw decides, here with its middle third.
  Run("hits, middle draw: 8; two hits today but a high draw", 54, none,
      [&] { GiveLine(3, 2); SeedFor({[](i32 d) { return d >= 33 && d < 66; }, AtLeast(50)}); }, 8,
      {HUD_DRAW_HIT_FACT, HUD_DRAW_HIT_FACT_TODAY});
  // The first draw may be anything, hence Below(100), because a second draw below 50 overrides it.
  Run("two hits today, low draw: 6", 54, none, [&] { GiveLine(3, 2); SeedFor({Below(100), Below(50)}); }, 6,
      {HUD_DRAW_HIT_FACT, HUD_DRAW_HIT_FACT_TODAY});
}

TEST_F(HudCardsTest, RankTextsAndIntroFrames) {
  char text[32];
  HUD_FormatRankText(text, sizeof text, 4, "NL");
  EXPECT_STREQ(text, "4th in NL");
  HUD_FormatRankText(text, sizeof text, 2, "AL");
  EXPECT_STREQ(text, "2nd in AL");
  // Rank 0 means no rank. It is answered with a single blank, not with an empty text.
  HUD_FormatRankText(text, sizeof text, 0, "NL");
  EXPECT_STREQ(text, " ");
  // Indexed by the batter's fact. Facts 5 to 9 have frames 0 to 4 of their own, while the other
  // facts share frames. A new fact needs an entry here, as numbers outside 0 to 16 give -1.
  const i32 frames[17] = {6, 6, 6, 7, 5, 0, 1, 2, 3, 4, 6, 6, 7, 0, 6, 7, 7};
  for (i32 f = 0; f < 17; ++f) EXPECT_EQ(HUD_GetBatterIntroFrame(f), frames[f]) << f;
  EXPECT_EQ(HUD_GetBatterIntroFrame(17), -1);
  EXPECT_EQ(HUD_GetBatterIntroFrame(-1), -1);
}

TEST_F(HudCardsTest, PlatoonSplitAgainstARightHanderLeavesOutTheLeftSplit) {
  LoadLeague(0, [](PlayerRecord& b) {
    b.bytes[PR_BATS] = 'S';
    PR_SetI16(&b, PR_AB_VS_L, 40);
    PR_SetI8(&b, PR_HITS_VS_L, 10);
  });
  char text[256];
  HUD_FormatBatterFact(text, sizeof text, batter_, 2);
  // Only the split against left-handers is stored, so the right-handed one is the rest: 600 - 40 =
  // 560 at-bats and 180 - 10 = 170 hits. 170 / 560 is .3035..., which is cut to .303 and not
  // rounded up.
  EXPECT_STREQ(text, "Avg against RHP: .303 (170-560)\nSeason: .300  4 HR  20 RBI");
  // The hand is read when the text is formatted, so changing it on the pitcher in the lineup is
  // enough to switch to the stored split.
  pitcher_->bytes[PR_THROWS] = 'L';
  HUD_FormatBatterFact(text, sizeof text, batter_, 2);
  EXPECT_STREQ(text, "Avg against LHP: .250 (10-40)\nSeason: .300  4 HR  20 RBI");
}

TEST_F(HudCardsTest, GameLinesKeepFourItems) {
  LoadLeague(0);
  GamePlayerLine* line = GiveLine(3, 1);
  line->b[GPL_HOME_RUNS] = 1;
  line->b[GPL_WALKS] = 2;
  char text[128];
  HUD_FormatGameLine(text, sizeof text, batter_, 0);
  // Hits and at-bats lead the line. A count of one is shown by its name alone, a higher one with
  // its number, and a zero is left out.
  EXPECT_STREQ(text, "1-3, HR, 2 BB");
  line->b[GPL_TRIPLES] = 1;
  line->b[GPL_DOUBLES] = 1;
  line->b[GPL_RBI] = 3;
  // Five items now follow the "1-3", which is not counted among the four. The runs batted in come
  // last in the order and are dropped.
  HUD_FormatGameLine(text, sizeof text, batter_, 0);
  EXPECT_STREQ(text, "1-3, HR, 3B, 2B, 2 BB") << "only the first four items";
}

TEST_F(HudCardsTest, HitFactTexts) {
  LoadLeague(0, [](PlayerRecord& b) {
    PR_SetI8(&b, PR_TRIPLES, 1);
    PR_SetI8(&b, PR_POSITION, 1);
  });
  char text[256];
  HUD_FormatHitFact(text, sizeof text, batter_, 10, 56);
  EXPECT_STREQ(text, "First triple of the season");
  // The batter has four home runs on record, yet the text is written as asked. The formatter goes
  // by the fact and the cue; whether the fact holds was settled when it was chosen.
  HUD_FormatHitFact(text, sizeof text, batter_, 11, 57);
  EXPECT_STREQ(text, "First major league home run!");
  HUD_FormatHitFact(text, sizeof text, batter_, 9, 54);
  EXPECT_STREQ(text, "180 Hits for the Season") << "a pitcher gets the season-only form";
  std::snprintf(gHud.announcement, sizeof gHud.announcement, "New record");
  gHud.announcementPending = 1;
  // Writing the announcement also clears its pending mark, so it is used once and later hits get
  // their own facts again.
  HUD_FormatHitFact(text, sizeof text, batter_, 0, 54);
  EXPECT_STREQ(text, "New record");
  EXPECT_EQ(gHud.announcementPending, 0);
}

TEST_F(HudCardsTest, PlateAnswersItsSubjectOnlyUnderItsCues) {
  LoadLeague(3);
  gHud.batter = batter_;
  gHud.batterFact = 4;
  gHud.activeCue = 0;
  EXPECT_EQ(Answer(SYM_BatterName_Field), "<none>") << "no cue: the movie keeps its own text";
  // Having some cue is not enough: 62 doesn't belong to this plate, so the field stays unanswered
  // as with no cue.
  gHud.activeCue = 62;
  EXPECT_EQ(Answer(SYM_BatterName_Field), "<none>");
  gHud.activeCue = 3;
  EXPECT_EQ(Answer(SYM_BatterName_Field), "First Last1");
  EXPECT_EQ(Answer(SYM_BatterNumber_Field), "27");
  EXPECT_EQ(Answer(SYM_BatterAVG_Field), ".300");
  EXPECT_EQ(Answer(SYM_BatterHR_Field), " 4");
  EXPECT_EQ(Answer(SYM_BatterRBI_Field), " 20");
  // Three better hitters make him fourth.
  EXPECT_EQ(Answer(SYM_PlayerRank_Field), "4th in NL");
  // Fact 4 has no title, and the field is answered with an empty text. That is different from no
  // answer, where the movie keeps what it shows.
  EXPECT_EQ(Answer(SYM_IntroTitle_Field), "");
  gHud.batterFact = 16;
  EXPECT_EQ(Answer(SYM_IntroTitle_Field), "Season Vs. Career");
  // A hit's team fact: the team's name, no number, a blank position.
  gHud.activeCue = 54;
  // Under a hit's cue the plate takes its player and fact from cueSubject and cueFact. batterFact
  // still holds 16 here and must not show through.
  gHud.cueSubject = batter_;
  gHud.cueFact = 2;
  EXPECT_EQ(Answer(SYM_BatterName_Field), "Harbor Hawks");
  EXPECT_EQ(Answer(SYM_BatterNumber_Field), "");
  EXPECT_EQ(Answer(SYM_Position_Field), " ");
  EXPECT_EQ(Answer(SYM_HUD_Menu), "<none>") << "not a plate field";
}

}  // namespace

namespace {

// A pitcher's pitch in slot s: kind, attributes 1, 3 and 4.
void SetPitch(PlayerRecord& p, i32 slot, i32 kind, i32 a1, i32 a3, i32 a4) {
  // The table gives the record field for each slot and attribute, with the kind in column 0.
  // Attribute 2 is left as it was.
  PR_SetI8(&p, PLAYER_PITCH_SLOTS[slot][0], kind);
  PR_SetI8(&p, PLAYER_PITCH_SLOTS[slot][1], a1);
  PR_SetI8(&p, PLAYER_PITCH_SLOTS[slot][3], a3);
  PR_SetI8(&p, PLAYER_PITCH_SLOTS[slot][4], a4);
}

// For a word drawn from several: the test accepts each of the candidates but nothing else, so it
// doesn't depend on the seed.
bool OneOf(const std::string& word, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (word == w) return true;
  return false;
}

TEST_F(HudCardsTest, PitchWordsAreDrawnOncePerRowAndBandWhenThePlateGoesUp) {
  LoadLeague(0);
  // Works on copies, so each pitcher can have his own pitches while the league's record stays as
  // loaded.
  PlayerRecord a = *pitcher_, b = *pitcher_, c = *pitcher_;
  // Fills the slots with equal sliders first; slot 0 then becomes the fastball. That leaves one
  // clear best pitch and a slider as second whichever slot it comes from.
  for (i32 s = 0; s < 5; ++s) SetPitch(a, s, 1, 50, 60, 0);  // every slot a slider (51-69)
  SetPitch(a, 0, 0, 80, 70, 95);                             // the fastball best (94-96)
  b = a;
  c = a;
  SetPitch(c, 0, 0, 80, 70, 91);  // a fastball of the 90-93 band

  // The words are drawn here, one for each of the two rows. The formatter below only reads them,
  // so this call has to come first.
  HUD_ChoosePitchWords(&a);
  EXPECT_EQ(Draws(), (std::vector<i32>{HUD_DRAW_PITCH_WORD_BEST, HUD_DRAW_PITCH_WORD_SECOND}));
  char notes[256];
  HUD_FormatPitcherNotes(&a, notes, sizeof notes);
  const std::string text = notes;
  const std::size_t split = text.find('\n');
  ASSERT_NE(split, std::string::npos);
  const std::string first = text.substr(0, split), second = text.substr(split + 1);
  ASSERT_EQ(first.rfind("- ", 0), 0u);
  // Cuts off the leading "- " and the trailing " Fastball" to leave the drawn word. "- Smoking
  // Fastball" has 18 characters, and 18 - 2 - 9 leaves the 7 of "Smoking".
  EXPECT_TRUE(OneOf(first.substr(2, first.size() - 2 - std::strlen(" Fastball")),
                    {"Mid 90's", "Smoking", "Powerful", "Riding", "Blazing"}))
      << first;
  EXPECT_NE(first.find(" Fastball"), std::string::npos);
  EXPECT_NE(second.find(" Slider\n"), std::string::npos) << second;
  HUD_FormatPitcherNotes(&a, notes, sizeof notes);
  EXPECT_EQ(text, notes) << "answering draws nothing and changes nothing";

  // Empties the log, so what it holds afterwards comes from the next call alone.
  gGame.drawCount = 0;
  // b is another record with the same pitches. Words belong to a pitch row and its speed band, not
  // to a player, so nothing is drawn again.
  HUD_ChoosePitchWords(&b);
  EXPECT_TRUE(Draws().empty()) << "the same rows and bands keep their words";
  HUD_FormatPitcherNotes(&b, notes, sizeof notes);
  EXPECT_EQ(text, notes);
  // The fastball at 91 leaves the 94 to 96 band and needs a new word. The sliders are unchanged
  // and keep theirs, so there is a single draw.
  HUD_ChoosePitchWords(&c);
  EXPECT_EQ(Draws(), (std::vector<i32>{HUD_DRAW_PITCH_WORD_BEST})) << "a new band of the fastball's row";

  HUD_ResetPitchWords();
  // Without chosen words the formatter returns an empty text. It must not draw to fill the gap,
  // since it also runs just to answer the movie.
  HUD_FormatPitcherNotes(&a, notes, sizeof notes);
  EXPECT_STREQ(notes, "") << "no word before the plate went up";
}

TEST_F(HudCardsTest, PitcherPlateLabels) {
  LoadLeague(0);
  PlayerRecord p = *pitcher_;
  PR_SetI16(&p, PR_INNINGS, 42);
  PR_SetI8(&p, PR_EXTRA_OUTS, 2);
  PR_SetI8(&p, PR_WINS, 5);
  PR_SetI8(&p, PR_LOSSES, 3);
  PR_SetI8(&p, PR_SAVES, 7);
  PR_SetI8(&p, PR_GAMES_PITCHED, 12);
  char title[32], value[32];
  // One size is passed for both buffers, so title and value have to be equally long.
  HUD_FormatPitcherStat(title, value, sizeof title, &p, SYM_StatTitle4_Field);
  EXPECT_STREQ(title, "Innings");
  // The digit after the point counts outs, not tenths: 42.2 is 42 innings and two outs.
  EXPECT_STREQ(value, "42.2");
  PR_SetI16(&p, PR_EARNED_RUNS, 16);
  HUD_FormatPitcherStat(title, value, sizeof title, &p, SYM_StatTitle3_Field);
  EXPECT_STREQ(title, "ERA");
  // The exact value is 144 / 42.667 = 3.375, so this figure is rounded, unlike the averages, which
  // are cut.
  EXPECT_STREQ(value, "3.38") << "nine times 16 earned runs over 42 2/3 innings";
  PR_SetI8(&p, PR_EXTRA_OUTS, 0);
  // Asks with the symbol of the value and not of the title; either one fills the pair. Without
  // extra outs the point is left out as well.
  HUD_FormatPitcherStat(title, value, sizeof title, &p, SYM_StatsValue4_Field);
  EXPECT_STREQ(value, "42");
  HUD_FormatPitcherStat(title, value, sizeof title, &p, SYM_StatTitle2_Field);
  EXPECT_STREQ(title, "W-L");
  EXPECT_STREQ(value, "5-3");
  // The staff role alone turns the second column from wins and losses into saves.
  p.bytes[PR_STAFF_ROLE] = 'C';
  HUD_FormatPitcherStat(title, value, sizeof title, &p, SYM_StatTitle2_Field);
  EXPECT_STREQ(title, "Saves");
  EXPECT_STREQ(value, "7");
  HUD_FormatPitcherStat(title, value, sizeof title, &p, SYM_StatTitle1_Field);
  EXPECT_STREQ(title, "Games") << "no starter pitching";
  EXPECT_STREQ(value, "12");
  HUD_FormatPitcherStat(title, value, sizeof title, &p, SYM_StatsValue1A_Field);
  EXPECT_STREQ(title, "");
  EXPECT_STREQ(value, "");
}

}  // namespace

namespace {

// A game line of a side for a game-view player.
GamePlayerLine* LineOf(i32 side, i32 index, const PlayerRecord* player) {
  GameStatsTeam* block = GStats_GetTeamBlock(side);
  GamePlayerLine* line = &block->lines[index];
  WriteLE32(line->b + GPL_PLAYER, GStats_PlayerRef(player));
  // Raises the count when needed but does not lower it, so lines may be added in any order without
  // hiding one that is already there.
  if (block->lineCount <= index) block->lineCount = index + 1;
  return line;
}

TEST_F(HudCardsTest, PlayerOfTheGameComesFromTheWinnersAndTheHomeSideOnATie) {
  LoadLeague(0);
  // Starts with no game copies, so the two added below are the only candidates.
  StatsDB_ClearGTDB();
  PlayerRecord* visitor = StatsDB_AddToGTDB(0, batter_);
  PlayerRecord* home = StatsDB_AddToGTDB(1, pitcher_);
  ASSERT_TRUE(visitor && home);
  // 2 for 4 with a double and 2 runs batted in: 3 total bases + 5 - 1, with
  // a run and a walk 9.
  GamePlayerLine* v = LineOf(0, 0, visitor);
  v->b[GPL_AT_BATS] = 4;
  v->b[GPL_HITS] = 2;
  v->b[GPL_DOUBLES] = 1;
  v->b[GPL_RBI] = 2;
  v->b[GPL_RUNS] = 1;
  v->b[GPL_WALKS] = 1;
  // This is higher than the pitcher's 8 below, so the choice made on a tie can't be explained by
  // the scores.
  EXPECT_EQ(HUD_ScorePlayerOfTheGame(visitor, v), 9);
  // A pitcher: (6 - 2) / 2 + (7 - 1) = 8; (1 - 4) / 2 truncates to -1.
  GamePlayerLine* h = LineOf(1, 0, home);
  h->b[GPL_STRIKEOUTS_PITCHED] = 6;
  h->b[GPL_WALKS_ALLOWED] = 2;
  h->b[GPL_INNINGS] = 7;
  h->b[GPL_EARNED_RUNS] = 1;
  EXPECT_EQ(HUD_ScorePlayerOfTheGame(home, h), 8);

  // Neither side has a run yet. The visitor scores 9 and the home pitcher 8, but only the side
  // that wins the tie is searched.
  EXPECT_EQ(HUD_RankPlayerOfTheGame(), home) << "a tie goes to the home side";
  GameStatsTeam* visitors = GStats_GetTeamBlock(0);
  // The runs come from the inning lines, and the inning count must cover the first of them. At 2-0
  // the visitors win and the search moves to their side.
  visitors->inning = 1;
  visitors->innings[0].c[IL_RUNS] = 2;
  EXPECT_EQ(HUD_RankPlayerOfTheGame(), visitor);
  // The first call stores its choice. Taking the runs away brings the tie back, where a new
  // ranking would name the home player, but the stored visitor stays.
  EXPECT_EQ(HUD_GetPlayerOfTheGame(), visitor);
  visitors->innings[0].c[IL_RUNS] = 0;
  EXPECT_EQ(HUD_GetPlayerOfTheGame(), visitor) << "chosen once per game";

  gHud.playerOfTheGame = visitor;
  ScreenMessage m{SYM_stringDataRequest, SYM_HUDStatsBottom_Field, 0, 0, 0.0f, 0, nullptr};
  void* reply = HUD_AnswerPlayerOfTheGame(m);
  ASSERT_TRUE(reply);
  // Uses the same order as the other game lines: doubles, walks, then runs batted in. The run he
  // scored counts towards his score but is not printed.
  EXPECT_STREQ(static_cast<const char*>(reply) + MOVIE_REPLY_TEXT_OFFSET, "2-4, 2B, BB, 2 RBI");
  // Removes the game copies before the league they were made from is dropped in TearDown.
  StatsDB_ClearGTDB();
}

}  // namespace
