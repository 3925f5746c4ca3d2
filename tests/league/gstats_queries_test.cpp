// The box score's missing lines, the notable turn at bat, the dominating
// home starter and the pressure of the game.
#include <cstring>
#include <vector>

#include "event_script.h"
#include "field_slots_support.h"
#include "playoffs_fixture.h"
#include "game/game.h"
#include "league/records.h"
#include "season/playoffs.h"
#include "season/sim.h"
#include "screens/situation.h"

namespace {

// Runs tables of cases against the box score of a started game. A case starts a game, overwrites
// the bytes that a query reads, such as player lines, inning lines and pitcher offsets, and
// compares the answer. The start comes first because it sets up the box score that the case then
// changes. Part of the input lies outside the box score, in the pregame, situation and playoff
// series records. Side 0 is the visitors and side 1 the home club.
constexpr i32 VISITOR_TEAM = 3, HOME_TEAM = 4;
constexpr i32 HOME_TEAM_RIVAL = 2;  // (4, 2) is one of the season's rival pairs; (3, 4) is not

class GStatsQueriesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ClearSituation();
    WriteLE32(pregame_.data() + PREGAME_OFFSET_AWAY_TEAM, VISITOR_TEAM);
    WriteLE32(pregame_.data() + PREGAME_OFFSET_HOME_TEAM, HOME_TEAM);
  }
  void TearDown() override {
    ClearSituation();
    PlayoffsFixture::PlayoffMode(false);
    Playoffs_Detach();
    GameFixture::TearDown();
  }
  // The set-up's visiting club: a rival of the home club or not.
  void SetRivals(bool rivals) {
    // The box score's blocks keep their clubs; only the pregame record changes. That is enough,
    // because the pressure query's answer follows the clubs named here.
    WriteLE32(pregame_.data() + PREGAME_OFFSET_AWAY_TEAM, static_cast<u32>(rivals ? HOME_TEAM_RIVAL : VISITOR_TEAM));
  }
  static void ClearSituation() { std::memset(Settings_GetSituation(), 0, SITUATION_RECORD_SIZE); }
  static void SetSituation(u32 word, i32 value) { WriteLE32(Settings_GetSituation() + word * 4, static_cast<u32>(value)); }
  // The score: every run in inning 1, both blocks at `inning`.
  static void SetScore(i32 inning, i32 visitors, i32 home) {
    gGameStats.inning = inning;
    for (i32 side = 0; side < 2; ++side) {
      GameStatsTeam* b = GStats_GetTeamBlock(side);
      // Team totals add up the innings as far as the block's current one. A 0 here would leave out
      // the runs written to inning 1, so the block stays at 1 or more while gGameStats.inning
      // keeps the value given.
      b->inning = inning < 1 ? 1 : inning;
      b->innings[0].c[IL_RUNS] = static_cast<u8>(side == 1 ? home : visitors);
    }
  }
  static void SetBattingSide(i32 side) {
    gGameStats.battingBlock = GStats_BlockOffset(GStats_GetTeamBlock(side));
    gGameStats.fieldingBlock = GStats_BlockOffset(GStats_GetTeamBlock(side == 1 ? 0 : 1));
  }
  static u32 Off(const GamePlayerLine* l) { return GStats_LineOffset(l); }
};

// Sides without lines get positions 1-10 from the lineup; a side with its
// lines keeps them.
TEST_F(GStatsQueriesTest, EnsurePlayerLinesFillsOnlyEmptySides) {
  // which sides start without lines
  const struct { bool empty0, empty1; } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const auto& c : cases) {
    StartGame(1, 1, /*dh=*/true);
    GStats_GetTeamBlock(1)->lines[0].b[GPL_HITS] = 7;  // a mark on a kept line
    for (i32 side : {0, 1})
      if (side == 0 ? c.empty0 : c.empty1) {
        GameStatsTeam* b = GStats_GetTeamBlock(side);
        std::memset(b->lines, 0, sizeof b->lines);
        b->lineCount = 0;
      }
    GStats_EnsurePlayerLines();
    for (i32 side : {0, 1}) {
      const GameStatsTeam* b = GStats_GetTeamBlock(side);
      ASSERT_EQ(b->lineCount, 10) << c.empty0 << c.empty1 << " side " << side;
      for (i32 i = 0; i < 10; ++i) {
        EXPECT_EQ(b->lines[i].b[GPL_POSITION], i + 1) << side;
        EXPECT_EQ(GStats_GetLinePlayer(&b->lines[i]), Copy(side, i + 1)) << side;
      }
      EXPECT_EQ(GStats_GetLineI16(&b->lines[0], GPL_PITCHES), 0) << "no situation: pitchers untouched";
    }
    // A side built anew has lost the mark and reads 0; a side that kept its lines still shows the
    // 7.
    EXPECT_EQ(GStats_GetTeamBlock(1)->lines[0].b[GPL_HITS], c.empty1 ? 0 : 7);
  }
}

// In a situation game that does not continue, both pitchers' lines look as
// if the innings before had been played, and they become their sides'
// starters, current pitchers and pitchers of record.
TEST_F(GStatsQueriesTest, EnsurePlayerLinesSetsUpSituationPitchers) {
  struct Pitcher { i32 innings, outs, runs, pitches; };
  struct Case {
    i32 flag, active, inning, half, outs, homeScore, visitorScore;
    Pitcher home, visitor;  // all zero: untouched
  };
  // A pitcher is charged with the other side's score. In the bottom of the 7th the home pitcher
  // has finished his half, so he has 7 full innings and 7 x 8 + 1 + 2 x 5 = 67 pitches. The
  // visitors' pitcher is still at work with 6 innings, 1 out and 7 x 8 + 1 = 57.
  const Case cases[] = {
      // top of the 5th, 2 out, home 3 - visitors 4: pitches 5 x 8 + 1 + runs x 5
      {1, 0, 5, 0, 2, 3, 4, {4, 2, 4, 61}, {4, 0, 3, 56}},
      // bottom of the 7th, 1 out, home 0 - visitors 2
      {1, 0, 7, 1, 1, 0, 2, {7, 0, 2, 67}, {6, 1, 0, 57}},
      // top of the 1st: nothing pitched yet
      {1, 0, 1, 0, 0, 0, 0, {0, 0, 0, 9}, {0, 0, 0, 9}},
      // a continuing situation and a game that is no situation: untouched
      {1, 1, 5, 0, 2, 3, 4, {}, {}},
      {0, 0, 5, 0, 2, 3, 4, {}, {}},
  };
  for (const Case& c : cases) {
    ClearSituation();
    // The situation flag is off while the game starts, so each case begins with an ordinary box
    // score and the flag first matters in GStats_EnsurePlayerLines.
    WriteLE32(pregame_.data() + PREGAME_OFFSET_SITUATION, 0);
    StartGame();
    for (i32 side : {0, 1}) {
      GameStatsTeam* b = GStats_GetTeamBlock(side);
      b->lineCount = 0;
      b->starter = b->currentPitcher = b->pitcherOfRecord = 0;
    }
    WriteLE32(pregame_.data() + PREGAME_OFFSET_SITUATION, static_cast<u32>(c.flag));
    SetSituation(SITUATION_WORD_INNING, c.inning);
    SetSituation(SITUATION_WORD_HALF, c.half);
    SetSituation(SITUATION_WORD_OUTS, c.outs);
    SetSituation(SITUATION_WORD_HOME_SCORE, c.homeScore);
    SetSituation(SITUATION_WORD_AWAY_SCORE, c.visitorScore);
    SetSituation(SITUATION_WORD_JOIN, c.active);
    GStats_EnsurePlayerLines();
    const bool set = c.flag && !c.active;
    for (i32 side : {0, 1}) {
      const Pitcher& want = side == 1 ? c.home : c.visitor;
      const GamePlayerLine* p = Line(side, 1);
      const GameStatsTeam* b = GStats_GetTeamBlock(side);
      ASSERT_NE(p, nullptr);
      const std::string at = "inning " + std::to_string(c.inning) + " half " + std::to_string(c.half) + " side " +
                             std::to_string(side);
      EXPECT_EQ(p->b[GPL_INNINGS], want.innings) << at;
      EXPECT_EQ(p->b[GPL_OUTS], want.outs) << at;
      EXPECT_EQ(p->b[GPL_RUNS_ALLOWED], want.runs) << at;
      EXPECT_EQ(p->b[GPL_EARNED_RUNS], want.runs) << at;
      EXPECT_EQ(GStats_GetLineI16(p, GPL_PITCHES), want.pitches) << at;
      const u32 expected = set ? Off(p) : 0;
      EXPECT_EQ(b->starter, expected) << at;
      EXPECT_EQ(b->currentPitcher, expected) << at;
      EXPECT_EQ(b->pitcherOfRecord, expected) << at;
    }
  }
  WriteLE32(pregame_.data() + PREGAME_OFFSET_SITUATION, 0);
}

// The home batter in the batter's slot (position 4, player 204).
TEST_F(GStatsQueriesTest, NotableAtBat) {
  struct Case {
    const char* name;
    int expected;
    bool zivAzuz = false;
    i32 battingSide = 1, slotPosition = 4;
    i32 season = 0;  // 0 none, 1 before the regular season's last day, 2 on it
    // Marks: 0 keeps what the box score took from the book (the season's,
    // reset to the built-in holders, or the built-in single-game book).
    i32 archivedHr = 0, seasonHr = 0, watchA = 0, watchC = 0;
    i32 gameHr = 0, halfHr = 0, watchE7 = 0, watchE8 = 0;
    i32 runs = 0, hits = 0, walks = 0, hbp = 0;
    i32 inning = 1, visitors = 0, home = 0, runsOnPlay = 0;
  };
  const Case cases[] = {
      {.name = "nothing notable", .expected = 0},
      {.name = "three home runs", .expected = 1, .gameHr = 3},
      {.name = "Ziv Azuz", .expected = 0, .zivAzuz = true, .gameHr = 3},
      {.name = "visitors batting", .expected = 0, .battingSide = 0, .gameHr = 3},
      {.name = "batter's slot empty", .expected = 0, .slotPosition = 0, .gameHr = 3},
      {.name = "career 400", .expected = 1, .season = 1, .archivedHr = 390, .seasonHr = 10},
      {.name = "career 350", .expected = 0, .season = 1, .archivedHr = 340, .seasonHr = 10},
      {.name = "career 200", .expected = 0, .season = 1, .archivedHr = 190, .seasonHr = 10},
      {.name = "career 400 past the date mark", .expected = 0, .season = 2, .archivedHr = 400},
      {.name = "ties the season record", .expected = 1, .season = 1, .seasonHr = 60, .watchA = 60},
      {.name = "ties the career record", .expected = 1, .season = 1, .archivedHr = 700, .seasonHr = 55, .watchC = 755},
      {.name = "two home runs, close", .expected = 1, .gameHr = 2, .visitors = 5, .home = 4},
      {.name = "two home runs, far behind", .expected = 0, .gameHr = 2, .visitors = 6, .home = 4},
      {.name = "two home runs, far ahead", .expected = 0, .gameHr = 2, .visitors = 1, .home = 6},
      {.name = "ties the single-game record", .expected = 1, .gameHr = 2, .watchE7 = 2, .visitors = 1, .home = 6},
      {.name = "ties the half-inning record", .expected = 1, .gameHr = 2, .halfHr = 2, .watchE8 = 2, .visitors = 1,
       .home = 6},
      {.name = "a season's book: nothing notable", .expected = 0, .season = 1},
      {.name = "no season: the built-in half-inning mark of 2", .expected = 1, .gameHr = 2, .halfHr = 2,
       .visitors = 1, .home = 6},
      {.name = "no season: one home run in the half", .expected = 0, .gameHr = 1, .halfHr = 1},
      {.name = "7th, on base 3 times, scored twice", .expected = 1, .runs = 2, .hits = 1, .walks = 1, .hbp = 1,
       .inning = 7, .visitors = 3, .home = 0},
      {.name = "7th, too far behind", .expected = 0, .runs = 2, .hits = 2, .walks = 1, .inning = 7, .visitors = 4},
      {.name = "6th", .expected = 0, .runs = 2, .hits = 3, .inning = 6},
      {.name = "8th, the play tied it", .expected = 1, .inning = 8, .visitors = 3, .home = 3, .runsOnPlay = 1},
      {.name = "8th, the play put them ahead", .expected = 1, .inning = 8, .visitors = 3, .home = 4, .runsOnPlay = 1},
      {.name = "8th, ahead before the play", .expected = 0, .inning = 8, .visitors = 3, .home = 5, .runsOnPlay = 1},
      {.name = "7th, the play put them ahead", .expected = 0, .inning = 7, .visitors = 3, .home = 4, .runsOnPlay = 1},
  };
  for (const Case& c : cases) {
    // The season and its record book have to be in place before StartGame, when the box score
    // takes its marks from the book. A season left over from an earlier case would supply the
    // wrong marks, hence the detach.
    if (c.season) {
      AttachSeason(162, c.season == 1);
      Records_ResetToDefaults();
    } else
      Season_Detach();
    pregame_[PREGAME_OFFSET_GAME_MODE] = 0;
    StartGame();
    pregame_[PREGAME_OFFSET_GAME_MODE] = c.zivAzuz ? 8 : 0;
    SetBattingSide(c.battingSide);
    FieldSlots_Set(9, c.slotPosition, 0);
    // Career home runs are the archived ones plus this season's: 390 + 10 = 400 is notable, 340 +
    // 10 = 350 is not, and 700 + 55 = 755 ties a career mark of 755. On the season's last day a
    // career total of 400 no longer counts.
    PR_SetI16(Copy(204), PR_ARCH_HR_OR_CG, c.archivedHr);
    PR_SetI16(Copy(204), PR_HOME_RUNS, c.seasonHr);
    // The home run marks are watchA[3] for a season, watchC[3] for a career, watchE[7] for a game
    // and watchE[8] for a half-inning. Writing a 0 would wipe the mark taken from the book.
    if (c.watchA) gGameStats.watchA[3].value = c.watchA;
    if (c.watchC) gGameStats.watchC[3].value = c.watchC;
    if (c.watchE7) gGameStats.watchE[7].value = c.watchE7;
    if (c.watchE8) gGameStats.watchE[8].value = c.watchE8;
    GamePlayerLine* b = Line(1, 4);
    // Three home runs are enough at 0-0. Two need a close score or a tied mark: one run behind
    // (4-5) passes, while two behind (4-6) and five ahead (6-1) do not.
    b->b[GPL_HOME_RUNS] = static_cast<u8>(c.gameHr);
    b->b[GPL_HALF_HOME_RUNS] = static_cast<u8>(c.halfHr);
    b->b[GPL_RUNS] = static_cast<u8>(c.runs);
    // Hits, walks and hit by pitch add up to the times on base. With 1 + 1 + 1 = 3 and two runs
    // scored the 7th inning is notable at three runs behind, but not at four, and the 6th is too
    // early.
    b->b[GPL_HITS] = static_cast<u8>(c.hits);
    b->b[GPL_WALKS] = static_cast<u8>(c.walks);
    b->b[GPL_HIT_BY_PITCH] = static_cast<u8>(c.hbp);
    SetScore(c.inning, c.visitors, c.home);
    // The play's runs are taken off the home score to find the score before it. At 4-3 with one
    // run on the play it was 3-3, so the play brought the lead; at 5-3 it was 4-3 and the lead was
    // already there.
    gGameStats.runsOnPlay = static_cast<i8>(c.runsOnPlay);
    EXPECT_EQ(GStats_IsNotableAtBat(), c.expected) << c.name;
  }
  pregame_[PREGAME_OFFSET_GAME_MODE] = 0;
}

TEST_F(GStatsQueriesTest, StarterDominating) {
  struct Case {
    const char* name;
    int expected;
    bool zivAzuz = false;
    i32 fieldingSide = 1;
    bool starterIn = true;
    i32 innings = 7, earned = 0, walks = 0, hits = 0, strikeouts = 0;
    i32 visitors = 0, home = 0;
  };
  // Once there are earned runs, walks plus hits matter: 1 + 4 = 5 passes, while 2 + 4 = 6 fails
  // with 14 strikeouts and passes with 15. Without earned runs 3 + 5 = 8 still passes. Six innings
  // are too few, and a tied score is good enough.
  const Case cases[] = {
      {.name = "seven clean innings", .expected = 1},
      {.name = "Ziv Azuz", .expected = 0, .zivAzuz = true},
      {.name = "visitors fielding", .expected = 0, .fieldingSide = 0},
      {.name = "not the starter", .expected = 0, .starterIn = false},
      {.name = "six innings", .expected = 0, .innings = 6},
      {.name = "earned runs and 6 on base", .expected = 0, .earned = 1, .walks = 2, .hits = 4, .strikeouts = 14},
      {.name = "earned runs, 6 on base, 15 strikeouts", .expected = 1, .earned = 1, .walks = 2, .hits = 4,
       .strikeouts = 15},
      {.name = "earned runs and 5 on base", .expected = 1, .earned = 2, .walks = 1, .hits = 4, .home = 2},
      {.name = "no earned runs, 8 on base", .expected = 1, .walks = 3, .hits = 5},
      {.name = "his side behind", .expected = 0, .visitors = 2, .home = 1},
  };
  for (const Case& c : cases) {
    pregame_[PREGAME_OFFSET_GAME_MODE] = 0;
    StartGame();
    pregame_[PREGAME_OFFSET_GAME_MODE] = c.zivAzuz ? 8 : 0;
    SetBattingSide(c.fieldingSide == 1 ? 0 : 1);
    GamePlayerLine* p = Line(1, 1);
    GStats_GetTeamBlock(1)->starter = Off(c.starterIn ? p : Line(1, 2));
    // The visitors get a starter too, so the row with them in the field fails because of the side
    // and not for want of a starter.
    GStats_GetTeamBlock(0)->starter = Off(Line(0, 1));
    p->b[GPL_INNINGS] = static_cast<u8>(c.innings);
    p->b[GPL_EARNED_RUNS] = static_cast<u8>(c.earned);
    p->b[GPL_WALKS_ALLOWED] = static_cast<u8>(c.walks);
    p->b[GPL_HITS_ALLOWED] = static_cast<u8>(c.hits);
    p->b[GPL_STRIKEOUTS_PITCHED] = static_cast<u8>(c.strikeouts);
    SetScore(7, c.visitors, c.home);
    EXPECT_EQ(GStats_IsStarterDominating(), c.expected) << c.name;
  }
  pregame_[PREGAME_OFFSET_GAME_MODE] = 0;
}

// A late, close game gives 1 and a rival opponent adds 1, so both together give 2. Closeness is
// judged by the other side's figures, and one low figure is enough: 2 hits with 3 runs or 5 hits
// with no runs count, 5 hits with 2 runs do not.
TEST_F(GStatsQueriesTest, GamePressureOutsideThePlayoffs) {
  // side, inning, scheduled innings, the other side's hits and runs, rivals
  const struct { i32 side, inning, scheduled, otherHits, otherRuns; bool rivals; i32 expected; } cases[] = {
      {1, 8, 9, 0, 0, false, 0}, {1, 9, 9, 2, 3, false, 1}, {1, 9, 9, 5, 0, false, 1},
      {1, 9, 9, 5, 2, false, 0}, {0, 10, 9, 1, 1, false, 1}, {0, 9, 9, 5, 2, true, 1},
      {1, 9, 9, 2, 3, true, 2},  {1, 1, 9, 0, 0, true, 1},   {1, 4, 3, 0, 0, false, 0},
      {1, 5, 3, 0, 0, false, 1},
  };
  for (const auto& c : cases) {
    // An inning is late from the last scheduled one on, but not before the 5th. With nine
    // scheduled the 8th gives 0 and the 9th 1; with three scheduled the 4th still gives 0 and the
    // 5th 1.
    StartGame(1, 1, false, c.scheduled);
    // SetScore writes both sides' runs, so it has to run before the other side's runs are filled
    // in below.
    SetScore(c.inning, 0, 0);
    InningLine& other = GStats_GetTeamBlock(c.side == 1 ? 0 : 1)->innings[0];
    other.c[IL_HITS] = static_cast<u8>(c.otherHits);
    other.c[IL_RUNS] = static_cast<u8>(c.otherRuns);
    // The side's own hits and runs do not count.
    GStats_GetTeamBlock(c.side)->innings[0].c[IL_HITS] = 9;
    SetRivals(c.rivals);
    EXPECT_EQ(GStats_GetGamePressure(c.side), c.expected)
        << "side " << c.side << " inning " << c.inning << "/" << c.scheduled << " rivals " << c.rivals;
    SetRivals(false);
  }
}

// In a playoff series the side's club is counted as winning this game: a
// game that can decide the series weighs most.
TEST_F(GStatsQueriesTest, GamePressureInThePlayoffs) {
  // Seeds: the home club (4) at row 2, the visitors (3) at row 5; the
  // bracket screen shows series 0, whose words each case writes.
  PlayoffsFixture playoffs({10, 11, HOME_TEAM, 12, 13, VISITOR_TEAM, 14, 15});
  PlayoffsFixture::PlayoffMode(true);
  u8* series = reinterpret_cast<u8*>(playoffs.Series(0));
  // Words used here: 1 is the seed row of the club listed first, 5-11 are that club's scores by
  // game, 12-18 the second club's, 33 is the series length, 34 the games played and 35 the stage.
  auto word = [&](u32 w, i32 v) { WriteLE32(series + w * 4, static_cast<u32>(v)); };

  struct Case {
    const char* name;
    i32 side, row, length, stage;
    std::vector<std::pair<i32, i32>> games;  // first and second listed scores
    bool late;                               // p = 1 from the score
    i32 expected;
  };
  // The final (stage 0) starts at 2 and a division series (stage 2) at 1; a late, close game
  // raises neither. One more is added if this win would take the series. Three wins plus this one
  // make the four of a best of 7, giving 3 in the final, and in a best of 1 the first win does it,
  // giving 2. After two ties in a best of 3 this would be the first of two wins needed, so the
  // answer stays 2.
  const Case cases[] = {
      {"1-1 in the final", 1, 2, 7, 0, {{3, 1}, {0, 2}}, false, 2},
      {"1-1 in a division series", 1, 2, 7, 2, {{3, 1}, {0, 2}}, false, 1},
      {"1-1, late and close", 1, 2, 7, 2, {{3, 1}, {0, 2}}, true, 1},
      {"1-1 in the final, late", 1, 2, 7, 0, {{3, 1}, {0, 2}}, true, 2},
      {"listed first, can win the final", 1, 2, 7, 0, {{3, 1}, {4, 2}, {5, 0}, {1, 2}}, false, 3},
      {"listed first, can win a division series", 1, 2, 7, 2, {{3, 1}, {4, 2}, {5, 0}}, false, 2},
      {"listed second, the other club leads 3-0", 0, 2, 7, 0, {{3, 1}, {4, 2}, {5, 0}}, false, 2},
      {"listed second, can win", 0, 2, 7, 0, {{1, 3}, {2, 4}, {0, 5}}, false, 3},
      {"best of 3, 0-0", 0, 5, 3, 0, {}, false, 2},
      {"best of 1: every game decides", 0, 5, 1, 2, {}, false, 2},
      {"row not known: counted for the second club", 1, -1, 7, 0, {{3, 1}, {4, 2}, {5, 0}}, false, 2},
      {"ties are nobody's", 1, 2, 3, 0, {{2, 2}, {3, 3}}, false, 2},
  };
  for (const Case& c : cases) {
    StartGame();
    SetScore(c.late ? 9 : 3, 0, 0);
    std::fill(series, series + PLAYOFFS_SERIES_SIZE, 0);
    // A row of -1 matches no club. Side 1 then counts as the second club, with 0 + 1 wins instead
    // of 3 + 1, so that case expects 2 and not 3.
    word(1, c.row);
    for (size_t g = 0; g < c.games.size(); ++g) {
      word(5 + static_cast<u32>(g), c.games[g].first);
      word(12 + static_cast<u32>(g), c.games[g].second);
    }
    word(33, c.length);
    word(34, static_cast<i32>(c.games.size()));
    word(35, c.stage);
    EXPECT_EQ(GStats_GetGamePressure(c.side), c.expected) << c.name;
  }

  // In the playoffs with no series shown: at least 1.
  Playoffs_SetShownSeriesIndex(PLAYOFFS_MAX_SERIES);
  SetScore(3, 0, 0);
  EXPECT_EQ(GStats_GetGamePressure(1), 1);
  SetRivals(true);
  // Late and close gives 1, which does not add to the playoffs' minimum of 1. Rivalry still adds
  // its own: 1 + 1 = 2.
  SetScore(9, 0, 0);
  EXPECT_EQ(GStats_GetGamePressure(1), 2);
  SetRivals(false);

  // A games-played word past the seven games a series holds reads seven.
  Playoffs_SetShownSeriesIndex(0);
  std::fill(series, series + PLAYOFFS_SERIES_SIZE, 0);
  word(1, 2);
  // Games 4-7 are 0-0 and count for nobody, so the first club has three wins and this one would be
  // the fourth, giving 3. Reading all 40 games would run on into the second club's scores and the
  // words after them.
  for (u32 g = 0; g < 7; ++g) word(5 + g, g < 3 ? 1 : 0);  // the first club won games 1-3
  word(33, 7);
  word(34, 40);
  SetScore(3, 0, 0);
  EXPECT_EQ(GStats_GetGamePressure(1), 3);
}

}  // namespace
