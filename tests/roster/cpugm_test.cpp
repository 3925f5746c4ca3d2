// The computer general managers between games: frustration and the move
// table, the call-up and free-agent swaps, rumours and trade demands for a
// user's club, and the computer clubs' contract extensions, over small
// clubs and a fixture season (team 0 the user's, club 5 a computer club).
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/rand.h"
#include "franchise/career.h"
#include "franchise/cpugm_franchise_standin.h"
#include "franchise/franchise_records.h"
#include "franchise/scout_estimate.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "league/news.h"
#include "roster/cpugm.h"
#include "roster/trade_local.h"
#include "roster/season_games_roster.h"
#include "roster_clubs.h"
#include "roster_support.h"
#include "support/season_fixture.h"

namespace {

constexpr i32 CLUB = 5;

// The after-game moves' trade attempt, counted: every attempt answers
// sTradeResult.
i32 sTradeResult = 0, sTradeAttempts = 0;
// Stands in for the real trade attempt: it moves no player, ignores the clubs and reports that no
// user is involved, so a test sees just the count and the chosen answer.
i32 CountedAttempt(i32, i32, i32* userInvolved, i32) {
  if (userInvolved) *userInvolved = 0;
  ++sTradeAttempts;
  return sTradeResult;
}
// Also zeroes the count, so call it right before the action whose attempts are to be counted. The
// function stays installed until TearDown passes null.
void SetTradeResult(i32 made) {
  sTradeResult = made;
  sTradeAttempts = 0;
  CpuGM_SetTradeAttempt(CountedAttempt);
}

class CpuGMTest : public RosterClubTest {
 protected:
  void SetUp() override {
    RosterClubTest::SetUp();
    SetTradeResult(0);
    CpuGM_StandInResetFranchise();
    career_.assign(GMCAREER_RECORD_SIZE, 0);
    // The trade demand opens this box.
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("gm.dlg.txt", "dialog Season_Custom_Dialog dialog_choice\n  F\n  Z \"OK\"\nend\n",
                                   &gmDialogBytes_, &error))
        << error;
    // Bytes and bound file are both members, so the compiled dialog outlasts this function and is
    // there when a test opens the box.
    ASSERT_EQ(DialogFile_Bind(&gmDialogs_, gmDialogBytes_.data(), static_cast<u32>(gmDialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&gmDialogs_, nullptr);
  }
  void TearDown() override {
    // The career is detached here, while career_ still exists; the base class tears down last.
    GMCareer_Detach();
    CpuGM_SetTradeAttempt(nullptr);
    CpuGM_StandInResetFranchise();
    RosterClubTest::TearDown();
  }
  // A fixture season of 162 games (team 0 the user's) attached; `edit`
  // changes the record first.
  template <class F>
  void Season(F edit) {
    // Detached first because season_ is overwritten in place. The edit comes after the default
    // user is set, so it can override that, and before Attach, so the attached season already has
    // the change.
    Season_Detach();
    season_ = SeasonFixture{};
    season_.Users({0});
    edit(season_);
    season_.Attach();
  }
  void Season() {
    Season([](SeasonFixture&) {});
  }
  // Franchise mode with the coaching option as given (payroll is then on).
  void Franchise(int coaching) {
    // Mode and option byte are both written before the career is attached. Neither is undone until
    // TearDown or a test detaches it, so loops over cases must reset them.
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
    career_[GMC_OPTIONS + FOPT_COACHING] = static_cast<u8>(coaching);
    GMCareer_Attach(career_.data());
  }
  // Games played are derived as wins plus losses, which keeps the three fields consistent: 20 and
  // 20 give the 40th game.
  static void Record(i32 team, i32 wins, i32 losses) {
    u8* t = TeamDB_GetTeam(team);
    WriteLE16(t + TR_WINS, static_cast<u16>(wins));
    WriteLE16(t + TR_LOSSES, static_cast<u16>(losses));
    WriteLE16(t + TR_GAMES, static_cast<u16>(wins + losses));
  }
  static void Cash(i32 team, f32 cash) { WriteLEF32(TeamDB_GetTeam(team) + TR_CASH, cash); }
  // Seeds the franchise generator so that its next draw % m lies in lo..hi.
  static void SeedNextDraw(i32 m, i32 lo, i32 hi) {
    // Candidate seeds are tried on a local generator, and gRandSecond is seeded afresh with the
    // one that fits, so the matching value is still to be drawn. Call this last before the code
    // under test: any draw in between would use the value up. With m 100 and the band 0..40, the
    // first seed whose first draw % 100 is at most 40 is taken.
    for (u32 seed = 1; seed < 100000; ++seed) {
      RandGen g;
      Rand_Seed(&g, seed);
      const i32 d = Rand_Int(&g) % m;
      if (d >= lo && d <= hi) {
        Rand_Seed(&gRandSecond, seed);
        return;
      }
    }
    FAIL() << "no seed draws " << lo << ".." << hi;
  }
  // The kinds of the news written since the ring was emptied, oldest first.
  static std::vector<i32> NewsKinds() {
    std::vector<i32> kinds;
    // Reads the slots from 0 up to the write index, which relies on the ring having been emptied
    // for this test.
    const u32 written = ReadLE32(Season_GetNewsBuffer() + NEWS_WRITE_INDEX);
    for (u32 i = 0; i < written; ++i) kinds.push_back(ReadLE16(News_GetSlot(i)->kind));
    return kinds;
  }
  static const NewsEntry* NewsOf(i32 kind) {
    const u32 written = ReadLE32(Season_GetNewsBuffer() + NEWS_WRITE_INDEX);
    // The oldest entry of the kind wins; null means that none was written, and the tests use that
    // as the sign that an event did not happen.
    for (u32 i = 0; i < written; ++i)
      if (ReadLE16(News_GetSlot(i)->kind) == kind) return News_GetSlot(i);
    return nullptr;
  }
  // The null answers here and in Id match no player of these tests, so a missing entry fails the
  // expectation instead of crashing.
  static i32 NewsId(const NewsEntry* e) { return e ? static_cast<i32>(ReadLE32(e->id)) : -999; }
  static i32 Id(const PlayerRecord* r) { return r ? PR_GetI16(r, PR_PLAYER_ID) : 0; }
  static bool IsMajor(const PlayerRecord* r) { return r && PR_GetI8(r, PR_MAJOR_ROSTER) >= 1; }
  // Club 5: 12 major pitchers (ids 1-5 starters, 6-12 relievers) and 13
  // position players (13-25), every one overall 60; reliever 6 and catcher
  // 13 (overall 40) are the least valuable of their kinds.
  void MoveClub() {
    Club(CLUB, 12, 5, 13);
    // Ids run one ahead of the record index: records[5] is reliever 6 and records[12] is catcher
    // 13.
    PR_SetI8(&t_.records[5], PR_OVERALL, 40);
    PR_SetI8(&t_.records[12], PR_OVERALL, 40);
  }

  SeasonFixture season_;
  std::vector<u8> career_;
  std::vector<u8> gmDialogBytes_;
  DialogFile gmDialogs_{};
};

TEST_F(CpuGMTest, WithoutASeasonOrAfterALossByOneNothingMoves) {
  MoveClub();
  LoadTable();
  Record(CLUB, 20, 20);
  CpuGM_SetFrustration(CLUB, 60);
  // A loss by nine would count in a season, so the unchanged 60 shows that the missing season
  // alone stops it.
  CpuGM_AfterGame(CLUB, -9);
  EXPECT_EQ(CpuGM_GetFrustration(CLUB), 60) << "no season";
  Season();
  Record(CLUB, 20, 20);
  // Moves are drawn at random, so one seed would prove little. Fifty seeds show that a loss by one
  // leads to none, even at a frustration of 60.
  for (u32 seed = 1; seed <= 50; ++seed) {
    Rand_Seed(&gRandSecond, seed);
    CpuGM_AfterGame(CLUB, -1);
  }
  EXPECT_EQ(CpuGM_GetFrustration(CLUB), 60);
  EXPECT_TRUE(NewsKinds().empty());
  EXPECT_EQ(sTradeAttempts, 0);
}

TEST_F(CpuGMTest, ClearLossesOfAClubNotWinningBuildFrustration) {
  struct Case {
    const char* what;
    i32 wins, losses, margin, before, after;
  };
  // Growth equals the margin of defeat: 0 + 7 = 7 and 10 + 2 = 12, while 125 + 9 = 134 is held at
  // 127, the top of a signed byte. Of 162 games the first tenth ends at 16.2 and the last begins
  // at 145.8, so games 16 and 147 fall outside the counting part. At 24-16 the club is at .600 and
  // counts as winning.
  const Case cases[] = {
      {".500 losing 9-2 in its 40th of 162", 20, 20, -7, 0, 7},
      {"a loss by two counts", 20, 20, -2, 10, 12},
      {"a win counts nothing", 20, 20, 5, 10, 10},
      {"in the first tenth (16 of 162)", 8, 8, -7, 0, 0},
      {"in the last tenth (147 of 162)", 74, 73, -7, 0, 0},
      {"a winning club (.600) grows none", 24, 16, -7, 0, 0},
      {"held at 127", 20, 20, -9, 125, 127},
  };
  for (const Case& c : cases) {
    // The message names the case in any failure below. Table, season and record are then rebuilt,
    // since AfterGame changes them.
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    MoveClub();
    LoadTable();
    Season();
    Record(CLUB, c.wins, c.losses);
    CpuGM_SetFrustration(CLUB, c.before);
    // The first draw is the move's (no cash): 30 makes none.
    SeedNextDraw(100, 0, 40);
    CpuGM_AfterGame(CLUB, c.margin);
    EXPECT_EQ(CpuGM_GetFrustration(CLUB), c.after);
    EXPECT_EQ(static_cast<i8>(TeamDB_GetTeam(CLUB)[207]), c.after) << "byte 207 of the team record";
  }
}

TEST_F(CpuGMTest, AtFiftyEveryClearLossDrawsAMoveFromTheTable) {
  struct Case {
    const char* what;
    i32 lo, hi;     // the move draw's band
    int franchise;  // coaching on in a franchise
    int candidate;  // a free manager to hire
    int trade;      // the trade attempt makes one
    int pastDeadline;
    i32 newsRow;  // -1: no news 11
    i32 after;    // frustration after (60 + 7 before the move)
  };
  // The loss by seven lifts 60 to 67 before the draw, and a move that succeeds takes its own cost
  // off: 80 for a manager, 75 for a trade, 35 for a call-up, 55 for a free agent. The result may
  // go below zero, as 67 - 80 = -13. A manager change or trade that comes to nothing still writes
  // its news but costs nothing.
  const Case cases[] = {
      {"99 without coaching: nothing", 99, 99, 0, 1, 0, 0, -1, 67},
      {"99 changes the manager", 99, 99, 1, 1, 0, 0, 0, 67 - 80},
      {"99 without a candidate costs nothing", 99, 99, 1, 0, 0, 0, 0, 67},
      {"79-98 a trade made", 79, 98, 0, 0, 1, 0, 1, 67 - 75},
      {"79-98 no trade made", 79, 98, 0, 0, 0, 0, 1, 67},
      {"79-98 after the deadline: no news, no cost", 79, 98, 0, 0, 1, 1, -1, 67},
      {"59-78 the call-up swap", 59, 78, 0, 0, 0, 0, 2, 67 - 35},
      {"41-58 the free-agent swap", 41, 58, 0, 0, 0, 0, 3, 67 - 55},
      {"40 or less no move", 0, 40, 0, 0, 0, 0, -1, 67},
  };
  u8 coach[COACH_RECORD_SIZE] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    MoveClub();
    // A better minor leaguer and a better free agent exist for both weak players, so the swap can
    // succeed whether a pitcher or a position player is drawn.
    Player(100, CLUB, 1, false, 'R', 70);
    Player(101, CLUB, 2, false, 'R', 70);
    Player(200, -1, 1, false, 'R', 80);  // free agents for the two least valuable:
    Player(201, -1, 2, false, 'R', 80);  // reliever 6 and catcher 13
    LoadTable();
    // An earlier case may have left franchise mode on; detaching and resetting the mode keeps the
    // cases independent of their order.
    GMCareer_Detach();
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 4;
    if (c.franchise) Franchise(1);
    Season([&](SeasonFixture& s) {
      s.Setting(14, 1);  // "Trade Deadline" on
      if (c.pastDeadline) s.Today(7, 2);
    });
    // The news buffer belongs to the season, so the ring is emptied after the season is attached.
    News_ResetRing();
    Record(CLUB, 20, 20);
    CpuGM_SetFrustration(CLUB, 60);
    SetTradeResult(c.trade);
    Staff_StandInSetManagerCandidate(c.candidate ? coach : nullptr);
    StandIn_ClearLog();
    // Nothing may draw between here and AfterGame, or another row of the move table would be
    // chosen.
    SeedNextDraw(100, c.lo, c.hi);
    CpuGM_AfterGame(CLUB, -7);
    EXPECT_EQ(CpuGM_GetFrustration(CLUB), c.after);
    const NewsEntry* move = NewsOf(11);
    ASSERT_EQ(move != nullptr, c.newsRow >= 0);
    if (move) {
      EXPECT_EQ(NewsKinds().front(), 11) << "the move's news comes first";
      // The value of the news entry carries the row of the move, 0 to 3, matching newsRow.
      EXPECT_EQ(static_cast<i32>(ReadLE32(move->value)), c.newsRow);
      EXPECT_EQ(move->team, CLUB) << "the club's first player names the club";
    }
    // News 11 also appears when no candidate exists; news 13 needs a manager who was really hired.
    EXPECT_EQ(NewsOf(13) != nullptr, c.newsRow == 0 && c.candidate);
    // The attempt is counted even when it makes no trade, but after the deadline it must not be
    // tried at all.
    EXPECT_EQ(sTradeAttempts, c.newsRow == 1 ? 1 : 0);
    if (c.newsRow == 2) {
      EXPECT_NE(NewsOf(7), nullptr);
      EXPECT_NE(NewsOf(8), nullptr);
      // Kind 7 names the player called up and kind 8 the one sent down, so their roster levels
      // after the swap must differ.
      EXPECT_TRUE(IsMajor(ById(NewsId(NewsOf(7)))));
      EXPECT_FALSE(IsMajor(ById(NewsId(NewsOf(8)))));
    }
    if (c.newsRow == 3) {
      // Which agent signs depends on whether a pitcher or a position player was drawn, so either
      // will do.
      EXPECT_TRUE(PR_GetI8(ById(200), PR_TEAM) == CLUB || PR_GetI8(ById(201), PR_TEAM) == CLUB);
    }
  }
}

TEST_F(CpuGMTest, TheCallUpSwapKeepsStartersAndReleasesACostlyPlayer) {
  struct Case {
    const char* what;
    char minorRole;
    i32 minorOverall;
    int costly;
    i32 made;
  };
  // The least valuable pitcher is starter 1 (overall 40).
  const Case cases[] = {
      {"a reliever never replaces a starter", 'R', 90, 0, 0},
      {"a better starter does", 'S', 70, 0, 1},
      {"not better: no swap", 'S', 40, 0, 0},
      {"a costly starter is released", 'S', 70, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    Club(CLUB, 12, 5, 13);
    PR_SetI8(&t_.records[0], PR_OVERALL, 40);
    Player(100, CLUB, 1, false, c.minorRole, c.minorOverall);
    LoadTable();
    Season();
    News_ResetRing();
    // Applied after LoadTable, because ById must reach the loaded record and not the table it was
    // built from.
    if (c.costly) MakeCostlyVeteran(ById(1), 30);
    SeedNextDraw(2, 1, 1);  // odd: a pitcher
    EXPECT_EQ(CpuGM_CallUpSwap(CLUB), c.made);
    EXPECT_EQ(IsMajor(ById(100)), c.made == 1);
    // A costly player leaves the club altogether and becomes a free agent, team -1; any other
    // stays with the club in the minors.
    EXPECT_EQ(PR_GetI8(ById(1), PR_TEAM), c.costly ? -1 : CLUB);
    // The release and the demotion exclude each other: news 6 for the first, news 8 for the
    // second.
    EXPECT_EQ(NewsOf(6) != nullptr, c.costly == 1) << "released";
    EXPECT_EQ(NewsOf(8) != nullptr, c.made && !c.costly) << "sent down";
  }
}

TEST_F(CpuGMTest, ASmallChanceSwapsForAFreeAgentTenBetterAndSeventyOrMore) {
  struct Case {
    i32 weakest, agent;
    bool signed_;
  };
  // Both limits must hold. 70 for 60 meets them exactly; 69 misses the floor of 70; 70 for 61 is
  // just 9 better; 69 for 50 is 19 better but still below 70.
  const Case cases[] = {{60, 70, true}, {60, 69, false}, {61, 70, false}, {50, 69, false}, {40, 85, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weakest << " for " << c.agent);
    t_ = PlayerTable{};
    Club(CLUB, 12, 5, 13);
    // Everyone gets the same rating, so whichever player is picked as the weakest, the gap to the
    // agent is the one in the table.
    for (PlayerRecord& r : t_.records) PR_SetI8(&r, PR_OVERALL, c.weakest);
    // A free agent of every kind: ids 200-202 pitchers, 203-210 positions 2-9.
    for (i32 k = 0; k < 11; ++k) Player(200 + k, -1, k < 3 ? 1 : k - 1, false, "RSC"[k < 3 ? k : 0], c.agent);
    LoadTable();
    Season();
    Record(CLUB, 20, 20);
    // With cash in hand the first draw decides the free-agent swap, so the seed below aims at that
    // draw and not at the frustration move.
    Cash(CLUB, 100.0f);
    SeedNextDraw(100, 0, 4);
    // A win by three adds no frustration, which leaves the small chance as the reason for a
    // signing.
    CpuGM_AfterGame(CLUB, 3);
    i32 signedAgents = 0;
    for (i32 id = 200; id <= 210; ++id) signedAgents += PR_GetI8(ById(id), PR_TEAM) == CLUB ? 1 : 0;
    EXPECT_EQ(signedAgents > 0, c.signed_) << signedAgents;  // the roster's fix may sign more
  }
}

TEST_F(CpuGMTest, OnlyALosingUsersClubHearsATradeDemand) {
  struct Case {
    const char* what;
    i32 wins, losses;
    int pastDeadline;
    bool possible;
  };
  // The records separate the two conditions: 9-11 is .450 over 20 games, while 4-5 is a losing
  // .444 but over just 9 games. The last case repeats the good record after the deadline.
  const Case cases[] = {
      {".600 never", 30, 20, 0, false},
      {".450 with 20 games may", 9, 11, 0, true},
      {".444 with 9 games never", 4, 5, 0, false},
      {".450 after the deadline never", 9, 11, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    Club(0, 12, 5, 13);
    // Index 20 is player 21, the unhappy one whom the demand must name.
    PR_SetI8(&t_.records[20], PR_TEAM_MOOD_B, -60);
    LoadTable();
    Season([&](SeasonFixture& s) {
      s.Setting(14, 1);
      if (c.pastDeadline) s.Today(7, 2);
    });
    Record(0, c.wins, c.losses);
    // A demand comes by chance, so 300 seeds are tried. The box is cleared before each call, so
    // that one opened under an earlier seed is not counted again.
    i32 demands = 0;
    for (u32 seed = 1; seed <= 300; ++seed) {
      Rand_Seed(&gRandSecond, seed);
      *Dialog_GetBox() = DialogBox{};
      CpuGM_TradeDemand(0);
      if (DMV_GetDialogCallback() == CpuGM_TradeDemandText) ++demands;
    }
    EXPECT_EQ(demands > 0, c.possible) << demands;
    if (c.possible) {
      EXPECT_EQ(Id(CpuGM_GetDemandingPlayer()), 21);
      char text[256];
      // Two openings of the text exist and one is drawn, so seeds are tried until each has been
      // seen.
      for (const char* start : {"First Last21 is fed up", "First Last21 wants you to trade him"}) {
        bool seen = false;
        for (u32 seed = 1; seed <= 20 && !seen; ++seed) {
          Rand_Seed(&gRandSecond, seed);
          // This call precedes the one that fills the buffer, and both follow the seeding, so the
          // wording drawn depends on the seed alone.
          CpuGM_TradeDemandText(0, 0, nullptr);
          CpuGM_TradeDemandText(4, 0, text);
          seen = std::strncmp(text, start, std::strlen(start)) == 0;
        }
        EXPECT_TRUE(seen) << start;
      }
    }
  }
  *Dialog_GetBox() = DialogBox{};
}

TEST_F(CpuGMTest, AtMostSixRumoursASeasonEachAboutAnUnhappyGoodPlayerElsewhere) {
  struct Case {
    const char* what;
    i32 unhappy;  // players of clubs 5 and 6 with attachment -30 and overall 75
    i32 rumours;
  };
  const Case cases[] = {{"three or more: six rumours", 4, 6}, {"two: none", 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    for (i32 k = 0; k < 6; ++k) {
      // Clubs 5 and 6 alternate. All six players are equally unhappy, so overall decides: the
      // first c.unhappy have 75 and the rest 69, which is too low to be worth a rumour.
      PlayerRecord& r = Player(30 + k, 5 + k % 2, 2 + k, true, 'R', k < c.unhappy ? 75 : 69);
      PR_SetI8(&r, PR_TEAM_MOOD_A, -30);
    }
    PR_SetI8(&Player(40, 0, 2, true, 'R', 90), PR_TEAM_MOOD_A, -90);  // the user's own
    PR_SetI8(&Player(41, 5, 2, true, 'R', 90), PR_TEAM_MOOD_A, -29);  // not unhappy enough
    LoadTable();
    Season();
    News_ResetRing();
    // Far more calls than six rumours need, so the result shows the season's cap and not a lack of
    // luck.
    for (u32 seed = 1; seed <= 2000; ++seed) {
      Rand_Seed(&gRandSecond, seed);
      CpuGM_TradingBlockNews(0);
    }
    // The season keeps its own count of rumours, which must agree with the entries actually
    // written.
    EXPECT_EQ(static_cast<i32>(ReadLE32(Season_GetRecord() + SEASON_TRADING_BLOCK_NEWS)), c.rumours);
    const std::vector<i32> kinds = NewsKinds();
    EXPECT_EQ(static_cast<i32>(kinds.size()), c.rumours);
    const u32 written = ReadLE32(Season_GetNewsBuffer() + NEWS_WRITE_INDEX);
    for (u32 i = 0; i < written; ++i) {
      EXPECT_EQ(ReadLE16(News_GetSlot(i)->kind), 17);
      const i32 id = NewsId(News_GetSlot(i));
      // The range leaves out the players of 69 as well as 40, the user's own, and 41, whose -29
      // falls one short.
      EXPECT_TRUE(id >= 30 && id < 30 + c.unhappy) << id;
    }
  }
}

// ---- Contract extensions ----

class CpuGMExtensionTest : public CpuGMTest {
 protected:
  // Club 5 in a franchise: `candidates` starters in the last contract year
  // (ids 1.., overall 60 + id, potential 0, nobody to compare with), others
  // with two years; cash 1000, spendable 100 of an expected 100.
  void Candidates(i32 candidates) {
    // Overall runs from 61 to 80 with the id, so the value order among the candidates is known: a
    // higher id is worth more.
    for (i32 k = 1; k <= 20; ++k) {
      PlayerRecord& r = Player(k, CLUB, 1, true, 'S', 60 + k);
      PR_SetI8(&r, PR_CONTRACT_YEARS, k <= candidates ? 1 : 2);
      PR_SetI8(&r, PR_TEAM_MOOD_B, -60);  // loyalty below -49: every offer is declined
    }
    LoadTable();
    Franchise(0);
    Season();
    // Area and Count go through the attached season, so it has to be this fixture's record.
    ASSERT_EQ(Season_GetRecord(), season_.Record());
    Cash(CLUB, 1000.0f);
    Payroll_StandInSetMoney(100, 100);
    // Built last, once the players, franchise, season and money it may depend on are in place.
    CpuGM_BuildExtensionList(CLUB);
  }
  // Each club has 120 bytes, ten entries of 12: the player at 0, the done flag at 4 and the offers
  // made at 8. Club 5 therefore starts 600 bytes in.
  static u8* Area() { return Season_GetRecord() + SEASON_EXTENSIONS + 120 * CLUB; }
  static u32 Count() { return ReadLE32(Season_GetRecord() + SEASON_EXTENSION_COUNTS + 4 * CLUB); }
  // Offers per player id after `calls` seeded calls.
  static std::map<i32, i32> Offer(i32 calls) {
    // Seeds 1 to `calls` make the run repeatable. Offers add up in the season record, so a second
    // run on the same season would include the first.
    for (i32 k = 1; k <= calls; ++k) {
      Rand_Seed(&gRandSecond, static_cast<u32>(k));
      CpuGM_OfferExtensions(CLUB);
    }
    // Each entry counts the offers made to its player.
    std::map<i32, i32> offers;
    // Players without an offer are left out, so an empty map means that no offer was made.
    for (i32 i = 0; i < 10; ++i)
      if (const u32 made = ReadLE32(Area() + 12 * i + 8); made > 0)
        offers[Id(CpuGM_GetExtensionPlayer(CLUB, i))] = static_cast<i32>(made);
    return offers;
  }
};

TEST_F(CpuGMExtensionTest, FourteenCandidatesKeepTheTenBestAndOnlyTheyAreOfferedFiveTimes) {
  Candidates(14);
  // The count covers all fourteen candidates, though the area has room for ten.
  EXPECT_EQ(Count(), 14u);
  for (i32 i = 0; i < 10; ++i) {
    // Ids 14 down to 5 fill entries 0 to 9; candidates 1 to 4 are the ones dropped.
    EXPECT_EQ(Id(CpuGM_GetExtensionPlayer(CLUB, i)), 14 - i) << "entry " << i << ": best value first";
    EXPECT_EQ(ReadLE32(Area() + 12 * i + 4), 0u);
    EXPECT_EQ(ReadLE32(Area() + 12 * i + 8), 0u);
  }
  // Four hundred calls are enough for all ten players to reach the limit of five, as the checks
  // below require.
  const std::map<i32, i32> offers = Offer(400);
  EXPECT_EQ(offers.size(), 10u);
  for (const auto& [id, n] : offers) {
    EXPECT_GE(id, 5) << "only the ten entries";
    EXPECT_EQ(n, 5) << "a player who refused five offers gets no sixth: " << id;
  }
}

TEST_F(CpuGMExtensionTest, MoneyDecidesWhetherOffersAreMade) {
  struct Case {
    const char* what;
    f32 cash;
    i32 spendable;
    bool offers;
  };
  // Expected income is 100, so the limit is 10: 9 stops and 10 exactly goes on. The negative
  // balance is tried with ample spendable money, so cash alone decides that case.
  const Case cases[] = {
      {"a negative balance offers nothing", -1000.0f, 100, false},
      {"spendable below a tenth of income stops before the first", 1000.0f, 9, false},
      {"a tenth exactly goes on", 1000.0f, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    Candidates(3);
    // Replaces the money that Candidates set; the list is already built, so just the offering is
    // affected.
    Cash(CLUB, c.cash);
    Payroll_StandInSetMoney(c.spendable, 100);
    EXPECT_EQ(!Offer(100).empty(), c.offers);
  }
}

TEST_F(CpuGMExtensionTest, AnAcceptedOfferIsDoneAndOutsideAFranchiseNothingHappens) {
  Candidates(3);
  // Loyal, content players worth their price take an offer sooner or later.
  for (i32 id = 1; id <= 3; ++id) {
    // Overwrites the loyalty of -60 from Candidates, which would make each player decline.
    PR_SetI8(ById(id), PR_TEAM_MOOD_B, 99);
    PR_SetI8(ById(id), PR_TEAM_MOOD_A, 99);
    PR_SetI16(ById(id), PR_WORTH, 20);
  }
  const std::map<i32, i32> offers = Offer(200);
  EXPECT_EQ(offers.size(), 3u);
  for (i32 i = 0; i < 3; ++i) {
    const PlayerRecord* p = CpuGM_GetExtensionPlayer(CLUB, i);
    ASSERT_NE(p, nullptr);
    // They were in their last contract year, so two or more shows that the new contract was
    // written to the player record.
    EXPECT_GE(PR_GetI8(p, PR_CONTRACT_YEARS), 2) << "extended: " << Id(p);
    EXPECT_EQ(ReadLE32(Area() + 12 * i + 4), 1u) << "done";
  }
  EXPECT_NE(NewsOf(NEWS_CONTRACT_EXTENSION), nullptr);

  t_ = PlayerTable{};
  Candidates(3);
  // The list has been built inside a franchise, so leaving it now shows that the offering checks
  // for itself.
  GMCareer_Detach();
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 4;
  EXPECT_TRUE(Offer(200).empty()) << "no payroll";
}

TEST_F(CpuGMExtensionTest, APitcherIsComparedWithTheRoleBelowAndAttachmentScales) {
  struct Case {
    const char* what;
    char role;
    i32 attachment;
    i32 value;
  };
  // The player 80; the club's best setup man 70 (another 65), best long man
  // 74, best middle man 90; the best minor-league pitcher 50.
  const Case cases[] = {
      {"a closer against the setup men", 'C', 0, 80 - (70 + 50) / 2},
      {"a starter against the long men", 'S', 0, 80 - (74 + 50) / 2},
      {"a setup man against the middle men", 'U', 0, 80 - (90 + 50) / 2},
      {"any other letter against the minors", 'R', 0, 80 - 50},
      {"attachment 40: x 1.1", 'C', 40, 22},
      {"attachment -20: x 0.95", 'C', -20, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    PlayerRecord& p = Player(1, CLUB, 1, true, c.role, 80);
    PR_SetI8(&p, PR_TEAM_MOOD_A, c.attachment);
    Player(2, CLUB, 1, true, 'U', 65);
    Player(3, CLUB, 1, true, 'U', 70);
    Player(4, CLUB, 1, true, 'L', 74);
    Player(5, CLUB, 1, true, 'M', 90);
    // The middle man is better than the player himself, so taking him for the closer or the
    // starter would show at once in the value.
    Player(6, CLUB, 1, false, 'S', 50);
    LoadTable();
    Season();
    EXPECT_EQ(CpuGM_ExtensionValue(ById(1), CLUB), c.value);
  }
  // Players 2 and 3 share the role; 3 wins with 70 against 65. A role that nobody has gives null.
  EXPECT_EQ(Id(CpuGM_BestPitcherWithRole(CLUB, 'U')), 3);
  EXPECT_EQ(CpuGM_BestPitcherWithRole(CLUB, 'X'), nullptr);
}

TEST_F(CpuGMExtensionTest, ASavedAreaReadBackResolvesToTheSamePlayers) {
  Candidates(12);
  // The whole season record is copied, as a save would do it, while the player table stays loaded.
  // The entries must find the same players again from the stored bytes alone.
  const std::vector<u8> saved(season_.bytes);
  std::vector<i32> ids;
  for (i32 i = 0; i < 10; ++i) ids.push_back(Id(CpuGM_GetExtensionPlayer(CLUB, i)));
  Season_Detach();
  SeasonFixture loaded;
  loaded.bytes = saved;
  loaded.Attach();
  EXPECT_EQ(std::memcmp(loaded.Record() + SEASON_EXTENSIONS, saved.data() + SEASON_EXTENSIONS, 3720), 0);
  for (i32 i = 0; i < 10; ++i) EXPECT_EQ(Id(CpuGM_GetExtensionPlayer(CLUB, i)), ids[static_cast<size_t>(i)]);
  // Entries that name nobody of the club read as none.
  u8* area = loaded.Record() + SEASON_EXTENSIONS + 120 * CLUB;
  // Three ways to name nobody: an id that no player has, the explicit none mark, and a real player
  // who has since moved to club 6.
  WriteLE32(area, 0x7FFFFFFFu);
  WriteLE32(area + 12, CPUGM_EXTENSION_NONE);
  PR_SetI8(CpuGM_GetExtensionPlayer(CLUB, 2), PR_TEAM, 6);
  for (i32 i = 0; i < 3; ++i) EXPECT_EQ(CpuGM_GetExtensionPlayer(CLUB, i), nullptr) << i;
  // Ten entries are numbered 0 to 9, so 10 is the first index past the end.
  EXPECT_EQ(CpuGM_GetExtensionPlayer(CLUB, 10), nullptr);
  season_.bytes = loaded.bytes;
  // `loaded` is a local object, so the season must be detached before it goes out of scope.
  Season_Detach();
}

}  // namespace

// ---- The minor-league report's projections ----

namespace {

class CpuGMReportTest : public RosterTest {};

TEST_F(CpuGMReportTest, GradesAndLabels) {
  struct GradeCase {
    i32 overall, grade;
  };
  // Both sides of each step are tested: 60, 75, 89 and 101 are the first overalls of grades 1 to
  // 4.
  const GradeCase grades[] = {{0, 0}, {59, 0}, {60, 1}, {74, 1}, {75, 2}, {88, 2}, {89, 3}, {100, 3}, {101, 4}, {127, 4}};
  for (const GradeCase& c : grades) EXPECT_EQ(CpuGM_GradeFromOverall(c.overall), c.grade) << c.overall;

  PlayerRecord reliever{}, starter{}, fielder{};
  PR_SetI8(&reliever, PR_POSITION, 1);
  PR_SetI8(&reliever, PR_STAFF_ROLE, 'R');
  PR_SetI8(&starter, PR_POSITION, 1);
  PR_SetI8(&starter, PR_STAFF_ROLE, 'S');
  PR_SetI8(&fielder, PR_POSITION, 6);
  struct LabelCase {
    i32 grade;
    const char *reliever, *starter, *fielder;
  };
  // Grades 0 and 3 read alike for everyone; 1 and 2 depend on whether the player is a reliever, a
  // starter or a fielder. Grade 4 has an empty label.
  const LabelCase labels[] = {
      {0, "Scrub", "Scrub", "Scrub"},   {1, "Mopup", "Spot Starter", "Backup"}, {2, "Setup", "Starter", "Starter"},
      {3, "Star", "Star", "Star"},      {4, "", "", ""},
  };
  for (const LabelCase& c : labels) {
    EXPECT_STREQ(CpuGM_MinorRoleLabel(c.grade, &reliever), c.reliever) << c.grade;
    EXPECT_STREQ(CpuGM_MinorRoleLabel(c.grade, &starter), c.starter) << c.grade;
    EXPECT_STREQ(CpuGM_MinorRoleLabel(c.grade, &fielder), c.fielder) << c.grade;
  }
}

TEST_F(CpuGMReportTest, YearsUntilTheBestGradeOverTheSampleLeague) {
  LoadTables(SampleLeague());
  // Prospects of three kinds: best already now as a starter or better,
  // first best in three years, never 60.
  const PlayerRecord *now = nullptr, *inThree = nullptr, *never = nullptr;
  const StatsView* v = StatsDB_GetLeagueView();
  // The sample league is searched for suitable players instead of building them, and the search
  // ends once all three are found.
  for (const StatsSlot* s = v->first; s <= v->last && !(now && inThree && never); ++s) {
    const PlayerRecord* r = StatsDB_GetSlotRecord(v, s);
    i32 g[5], best = 0, first = 0;
    for (i32 k = 0; k < 5; ++k) {
      g[k] = CpuGM_GradeFromOverall(Scout_ProjectOverallForTeam(PR_GetI8(r, PR_TEAM), r, k));
      // The strict comparison keeps the earliest year on a tie: grades 1, 1, 1, 2, 2 give first =
      // 3.
      if (g[k] > g[first]) first = k;
      best = std::max(best, g[k]);
    }
    // A player already at his best now, with grade 2 or more, must be reported as 0 years under
    // every seed.
    if (!now && first == 0 && best >= 2) now = r;
    if (!inThree && first == 3) inThree = r;
    if (!never && best == 0) never = r;
  }
  ASSERT_NE(now, nullptr);
  ASSERT_NE(inThree, nullptr);
  ASSERT_NE(never, nullptr);
  std::map<i32, i32> seen;
  for (u32 seed = 1; seed <= 60; ++seed) {
    Rand_Seed(&gRandSecond, seed);
    i32 grade = -1;
    EXPECT_EQ(CpuGM_ProjectRole(now, &grade), 0) << "Now";
    EXPECT_GE(grade, 2);
    // The true answer is three years, but the report varies it by up to one either way, so the
    // years are collected over the seeds and checked after the loop.
    ++seen[CpuGM_ProjectRole(inThree, &grade)];
    EXPECT_EQ(CpuGM_ProjectRole(never, &grade), 0);
    EXPECT_EQ(grade, 0);
    EXPECT_STREQ(CpuGM_MinorRoleLabel(grade, never), "Scrub");
  }
  for (const auto& [years, n] : seen) EXPECT_TRUE(years >= 2 && years <= 4) << years;
  // Sixty seeds must bring up all three answers; a report fixed at 3 would pass the range check
  // above but not this one.
  EXPECT_EQ(seen.size(), 3u) << "2, 3 and 4 all drawn";
}

}  // namespace

namespace {

TEST_F(CpuGMExtensionTest, APositionPlayerIsComparedWithTheRegularWhoWouldReplaceHim) {
  struct Case {
    const char* what;
    bool regular;  // another catcher (overall 70, potential 70) on the club
    i32 value;
  };
  // The player: a catcher of overall 80 and potential 90.
  const Case cases[] = {
      {"against the other catcher", true, (90 - 70) / 2 + (80 - 70)},
      {"nobody to replace him: against 0 and 0", false, 90 / 2 + 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    PR_SetI8(&Player(1, CLUB, 2, true, 'R', 80), PR_POTENTIAL, 90);
    if (c.regular) PR_SetI8(&Player(2, CLUB, 2, true, 'R', 70), PR_POTENTIAL, 70);
    LoadTable();
    Season();
    EXPECT_EQ(CpuGM_ExtensionValue(ById(1), CLUB), c.value);
    // Valuing him means asking who would play without him, so the check makes sure that the
    // question leaves his team unchanged.
    EXPECT_EQ(PR_GetI8(ById(1), PR_TEAM), CLUB) << "back on his club";
  }
}

}  // namespace
