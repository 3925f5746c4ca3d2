// Carrying out trades, the user's proposals with the boxes that answer
// them, and the computer's attempts and deadline deals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/rand.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/franchise_log.h"
#include "franchise/owner.h"
#include "franchise/owner_goals.h"
#include "league/news.h"
#include "roster/cpugm_trade.h"
#include "roster/team_rating.h"
#include "roster/trade.h"
#include "roster/trade_local.h"
#include "roster_clubs.h"
#include "save/stickyram.h"
#include "season/day_loop.h"
#include "season_fixture.h"

namespace {

const char* const kDialogs =
    "dialog TradeVerify_Dialog dialog_choice\n  F\n  Z \"No\"\n  Z \"Yes\"\nend\n"
    "dialog TradeVerify2_Dialog dialog_choice\n  F\n  Z \"No\"\n  Z \"Yes\"\nend\n"
    "dialog Season_TradeReject_Dialog dialog_choice\n  F\n  Z \"OK\"\nend\n"
    "dialog TradeOffered_Dialog dialog_choice\n  F\n  Z \"Look It Over\"\n  Z \"Accept\"\n  Z \"Reject\"\nend\n"
    "dialog Default_Menu dialog_choice\n  F\n  Z \"No\"\n  Z \"Yes\"\nend\n";

PlayerRecord* P(i32 id) { return StatsDB_FindLeaguePlayerById(id); }
i32 TeamOf(i32 id) { return PR_GetI8(P(id), PR_TEAM); }

class TradeDealTest : public RosterClubTest {
 protected:
  void SetUp() override {
    RosterClubTest::SetUp();
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("trade.dlg.txt", kDialogs, &tradeDialogBytes_, &error)) << error;
    ASSERT_EQ(DialogFile_Bind(&tradeDialogs_, tradeDialogBytes_.data(), static_cast<u32>(tradeDialogBytes_.size()), 509),
              nullptr);
    Dialog_InstallFiles(&tradeDialogs_, nullptr);
    Trade_SetKeepOnce(0);
    Trade_ClearOffers();
    Franchise_SetLogSink(LogLine);
    sOwnerEvents.clear();
  }
  void TearDown() override {
    Franchise_SetLogSink(nullptr);
    GMCareer_Detach();
    Trade_SetKeepOnce(0);
    Trade_ClearOffers();
    RosterClubTest::TearDown();
  }
  void Franchise() {
    pregame_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  }
  // A career running for the user's club `team`, with the season's record
  // inside it.
  // The record lies in the persistent image, where the owner's goals are.
  void Career(i32 team, SeasonFixture& season) {
    u8* career = StickyRam_GetGameModeRam();
    std::memset(career, 0, GMCAREER_RECORD_SIZE);
    std::memcpy(career, season.Record(), SEASON_RECORD_SIZE);
    WriteLE32(career + GMC_USER_TEAM, static_cast<u32>(team));
    WriteLE16(career + GMC_YEAR, 2004);
    GMCareer_Attach(career);
    ASSERT_EQ(GMCareer_IsActive(), 1);
  }
  // The owner's spending limit: a spending-limit goal of the club's owner
  // in the career's first goal slot.
  static void SetLimit(i32 team, i32 limit) {
    u8* goal = OwnerGoal_GetSlot(0);
    std::memset(goal, 0, OWNER_GOAL_SIZE);
    goal[OG_KIND] = GOAL_SPENDING;
    WriteLE32(goal + OG_ACTIVE, 1);
    WriteLE32(goal + OG_LIMIT, static_cast<u32>(limit));
    WriteLE32(goal + OG_OWNER, OwnerGoal_OwnerRef(Owner_GetRecord(team)));
  }
  static DialogAnswerFn OpenBox() { return Dialog_GetBox()->record ? Dialog_GetBox()->callback : nullptr; }
  static u16 OpenDialog() { return Dialog_GetBox()->record ? Dialog_GetBox()->dialog : 0; }
  static std::string Text(DialogAnswerFn fn) {
    char text[TRADE_DIALOG_TEXT_SIZE + 16];
    std::memset(text, 'x', sizeof text);
    fn(4, 0, text);
    EXPECT_LT(strnlen(text, sizeof text), TRADE_DIALOG_TEXT_SIZE);
    return text;
  }
  // The kind-5 entries of the news ring, oldest first: (player id, value).
  static std::vector<std::pair<i32, i32>> TradeNews() {
    std::vector<std::pair<i32, i32>> out;
    for (i32 n = 0;; ++n) {
      const NewsEntry* e = Season_FindNewsEntry(n, 43, 0);
      if (!e) break;
      if (ReadLE16(e->kind) == TRADE_NEWS_TRADED)
        out.insert(out.begin(), {static_cast<i32>(ReadLE32(e->id)), static_cast<i32>(ReadLE32(e->value))});
    }
    return out;
  }
  // The owner's events since the last clear, from the franchise's log.
  static inline std::vector<i32> sOwnerEvents;
  static void LogLine(const char* line) {
    int code = 0;
    if (std::sscanf(line, "franchise owner event=%d", &code) == 1) sOwnerEvents.push_back(code);
  }
  static std::vector<i32> OwnerEvents() { return sOwnerEvents; }
  std::vector<u8> tradeDialogBytes_;
  DialogFile tradeDialogs_{};
};

// ---- Execution ----

// Club 3 gives two pitchers for one position player of club 4; each club
// is brought back to 12 pitchers and 13 position players by the net change
// of its active roster, in which a player on the disabled list does not
// count.
TEST_F(TradeDealTest, ComputerTradeAdjustsBothRostersByTheNetChange) {
  struct Case {
    bool secondOnDisabledList;
    i32 aPitchers, aHitters, bPitchers, bHitters;
  } cases[] = {
      {false, 12, 13, 12, 13},
      {true, 11, 13, 12, 13},  // A lost one active pitcher; B gained one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondOnDisabledList ? "one on the disabled list" : "both active");
    t_ = PlayerTable{};
    Club(3, 12, 5, 13, 100);
    Minors(3, 4, 4, 150);
    Club(4, 12, 5, 13, 200);
    Minors(4, 4, 4, 250);
    LoadTable();
    SeasonFixture season;
    season.Attach();
    News_ResetRing();
    if (c.secondOnDisabledList) PR_SetI8(P(111), PR_DL_DAYS, 15);
    PlayerRecord* la[] = {P(110), P(111)};
    PlayerRecord* lb[] = {P(212)};
    Trade_ExecuteCpuTrade(2, 1, la, lb);
    EXPECT_EQ(TeamOf(110), 4);
    EXPECT_EQ(TeamOf(111), 4);
    EXPECT_EQ(TeamOf(212), 3);
    EXPECT_EQ(ActiveMajors(3, true), c.aPitchers);
    EXPECT_EQ(ActiveMajors(3, false), c.aHitters);
    EXPECT_EQ(ActiveMajors(4, true), c.bPitchers);
    EXPECT_EQ(ActiveMajors(4, false), c.bHitters);
    const std::vector<std::pair<i32, i32>> news = {{110, 3}, {111, 3}, {212, 4}};
    EXPECT_EQ(TradeNews(), news);
    EXPECT_EQ(TeamDB_GetTeam(3)[TR_TRADED_AWAY], 2);
    EXPECT_EQ(TeamDB_GetTeam(3)[TR_TRADED_IN], 1);
    EXPECT_EQ(TeamDB_GetTeam(4)[TR_TRADED_AWAY], 1);
    EXPECT_EQ(TeamDB_GetTeam(4)[TR_TRADED_IN], 2);
    Season_Detach();
  }
}

// On the trade screen with a career: a star given away for 8 or more less
// raises event 29, one got for 8 or more less event 30; the ratings before
// and after raise 31 or 32. The table ends empty, the keep-once flag clear.
TEST_F(TradeDealTest, ScreenTradeJudgedByTheOwner) {
  struct Case {
    i32 userGives, otherGives;
    i32 starEvent;  // -1 none
  } cases[] = {
      {92, 84, TRADE_OWNER_GAVE_STAR},
      {92, 85, -1},
      {84, 92, TRADE_OWNER_GOT_STAR},
      {70, 70, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.userGives << " for " << c.otherGives);
    t_ = PlayerTable{};
    Club(0, 12, 5, 13, 100);
    Minors(0, 3, 3, 150);
    Club(4, 12, 5, 13, 200);
    Minors(4, 3, 3, 250);
    LoadTable();
    PR_SetI8(P(115), PR_OVERALL, c.userGives);
    PR_SetI8(P(215), PR_OVERALL, c.otherGives);
    SeasonFixture season;
    Career(0, season);
    BuildLineupsAndRotation(0);
    BuildLineupsAndRotation(4);
    ASSERT_EQ(PR_GetI16(P(115), PR_PLAYER_ID), 115);
    ASSERT_EQ(Rating_GetOverall(P(215)), c.otherGives);
    Season_SetSideTeam(0, 0);
    Season_SetSideTeam(1, 4);
    Trade_AddOffered(0, P(115));
    Trade_AddOffered(4, P(215));
    Trade_SetKeepOnce(1);
    const i32 before = Rating_GetTeamRating(RATING_TEAM_HITTING, 0, 0) + Rating_GetTeamRating(RATING_TEAM_PITCHING, 0, 0);
    sOwnerEvents.clear();
    Trade_ExecuteScreenTrade(0);
    const i32 after = Rating_GetTeamRating(RATING_TEAM_HITTING, 0, 0) + Rating_GetTeamRating(RATING_TEAM_PITCHING, 0, 0);
    std::vector<i32> expected;
    if (c.starEvent >= 0) expected.push_back(c.starEvent);
    if (after != before) expected.push_back(after > before ? TRADE_OWNER_IMPROVED : TRADE_OWNER_WEAKENED);
    EXPECT_EQ(OwnerEvents(), expected);
    EXPECT_EQ(TeamOf(115), 4);
    EXPECT_EQ(TeamOf(215), 0);
    EXPECT_EQ(Trade_CountOffered(0), 0);
    EXPECT_EQ(Trade_CountOffered(4), 0);
    EXPECT_EQ(Trade_IsKeepOnce(), 0);
    GMCareer_Detach();
    Season_Detach();
  }
}

// Staging loads the table for the screen (the keep-once flag set) with the
// offering club on side 1; with asking it opens the offer box.
TEST_F(TradeDealTest, StagingAnOffer) {
  Club(3, 12, 5, 13, 100);
  Club(4, 12, 5, 13, 200);
  LoadTable();
  for (const int ask : {1, 0}) {
    SCOPED_TRACE(ask);
    *Dialog_GetBox() = DialogBox{};
    Trade_AddOffered(7, P(101));  // an earlier staging's leftover
    Trade_SetKeepOnce(1);
    PlayerRecord* la[] = {P(110), P(111)};
    PlayerRecord* lb[] = {P(212)};
    Trade_StageOffer(2, 1, la, lb, ask);
    EXPECT_EQ(Season_GetSideTeam(1), 3);
    EXPECT_EQ(Season_GetSideTeam(0), 4);
    EXPECT_EQ(Trade_GetOfferedPlayer(3, 0), P(110));
    EXPECT_EQ(Trade_GetOfferedPlayer(3, 1), P(111));
    EXPECT_EQ(Trade_CountOffered(4), 1);
    EXPECT_EQ(Trade_CountOffered(7), 0);
    EXPECT_EQ(Trade_IsKeepOnce(), 1);
    EXPECT_EQ(OpenBox(), ask ? TradeDialog_CpuOffer : nullptr);
    if (ask) {
      EXPECT_EQ(OpenDialog(), SYM_TradeOffered_Dialog);
    }
    Trade_ClearOffers();  // the screen's own clearing keeps the trade
    EXPECT_EQ(Trade_CountOffered(3), 2);
    Trade_ClearOffers();
  }
}

// ---- Proposals and replies ----

// Two for three with 51 players warns and trades nothing; one for one
// never warns.
TEST_F(TradeDealTest, TooManyPlayersWarning) {
  Club(0, 12, 5, 13, 100);
  Minors(0, 13, 13, 150);  // 51 players
  Club(4, 12, 5, 13, 200);
  LoadTable();
  struct Case {
    i32 gives, gets;
    bool warned;
  } cases[] = {{2, 3, true}, {1, 1, false}, {3, 3, false}};
  for (const Case& c : cases) {
    *Dialog_GetBox() = DialogBox{};
    Trade_ClearOffers();
    for (i32 i = 0; i < c.gives; ++i) Trade_AddOffered(0, P(150 + i));
    for (i32 i = 0; i < c.gets; ++i) Trade_AddOffered(4, P(212 + i));
    Trade_ProposeFromScreen(0, 4);
    EXPECT_EQ(OpenBox() == TradeDialog_TooManyPlayers, c.warned) << c.gives << " for " << c.gets;
    EXPECT_EQ(TeamOf(150), 0);
    EXPECT_EQ(TeamOf(212), 4);
  }
}

// A refused proposal costs each offered player 3 attitude, also when the
// counter-offer follows; a close deal asking at most 50 points in franchise
// mode brings the counter-offer, otherwise the refusal with a close line.
// (The points asked are odd: list values count twice.)
TEST_F(TradeDealTest, RefusalAndCounterOffer) {
  struct Case {
    bool franchise;
    i32 secondOverall;  // of B's second player
    DialogAnswerFn box;
    i32 pointsAsked;
  } cases[] = {
      {true, 71, TradeDialog_CounterOffer, 49},
      {true, 72, TradeDialog_Rejected, 51},
      {false, 71, TradeDialog_Rejected, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.franchise << " " << c.secondOverall);
    t_ = PlayerTable{};
    // Thirty-year-old minor-leaguers: no team effect, no youth, no pay.
    for (const auto& [id, team, overall] : {std::tuple{1, 0, 60}, {2, 0, 60}, {3, 4, 71}, {4, 4, c.secondOverall}}) {
      PlayerRecord& r = Player(id, team, 4, false, 'R', overall);
      PR_SetI8(&r, PR_AGE, 30);
      PR_SetI8(&r, PR_TEAM_MOOD_B, 10);
    }
    LoadTable();
    pregame_[PREGAME_OFFSET_GAME_MODE] = c.franchise ? GAME_MODE_FRANCHISE : 0;
    *Dialog_GetBox() = DialogBox{};
    Trade_ClearOffers();
    Trade_AddOffered(0, P(1));
    Trade_AddOffered(0, P(2));
    Trade_AddOffered(4, P(3));
    Trade_AddOffered(4, P(4));
    Trade_ProposeFromScreen(0, 4);
    EXPECT_EQ(Trade_GetReply()->code, TRADE_REPLY_CLOSE);
    EXPECT_EQ(Trade_GetReply()->pointsAsked, c.pointsAsked);
    EXPECT_EQ(OpenBox(), c.box);
    for (const i32 id : {1, 2}) EXPECT_EQ(PR_GetI8(P(id), PR_TEAM_MOOD_B), 7) << id;
    for (const i32 id : {3, 4}) EXPECT_EQ(PR_GetI8(P(id), PR_TEAM_MOOD_B), 10) << id;
    if (c.box == TradeDialog_Rejected) {
      TradeDialog_Rejected(0, 0, nullptr);
      const std::string text = Text(TradeDialog_Rejected);
      EXPECT_TRUE(text == "Give us a little more." || text == "You're close." || text == "Almost.") << text;
    }
  }
}

// Each box's text and answers.
TEST_F(TradeDealTest, BoxTextsAndAnswers) {
  Club(0, 12, 5, 13, 100);
  Minors(0, 3, 3, 150);
  Club(4, 12, 5, 13, 200);
  Minors(4, 3, 3, 250);
  for (PlayerRecord& r : t_.records) PR_SetI8(&r, PR_TEAM_MOOD_B, 10);
  LoadTable();
  std::memcpy(TeamDB_GetTeam(0) + TR_NAME, "Petrels", 8);
  std::memcpy(TeamDB_GetTeam(4) + TR_NAME, "Anchormen Of The", 16);  // no terminator in its 16 bytes
  BuildLineupsAndRotation(0);
  BuildLineupsAndRotation(4);
  auto stage = [&] {
    Season_SetSideTeam(0, 0);
    Season_SetSideTeam(1, 4);
    Trade_SetKeepOnce(0);
    Trade_ClearOffers();
    Trade_AddOffered(0, P(150));
    Trade_AddOffered(0, P(151));
    Trade_AddOffered(4, P(250));
  };
  stage();
  EXPECT_EQ(Text(TradeDialog_HumanOffer), "Petrels offer First Last150, First Last151 for First Last250.\nDo you accept?");
  EXPECT_EQ(Text(TradeDialog_CpuOffer),
            "Anchormen Of The offer First Last250 for First Last150, First Last151.  You can make a decision now or "
            "go to the trade screen to look the trade over (and modify it if you wish).");
  EXPECT_EQ(Text(TradeDialog_TooManyPlayers),
            "You have acquired too many players.  Would you like the CPU to automatically rebuild your team?");
  // The computer's offer: 1 accepts, 2 rejects (attitude), 0 looks it over
  // and stops the simulation.
  gSeasonDay.simContinue = 0;
  TradeDialog_CpuOffer(3, 2, nullptr);
  EXPECT_EQ(PR_GetI8(P(250), PR_TEAM_MOOD_B), 7);
  EXPECT_EQ(TeamOf(250), 4);
  EXPECT_EQ(gSeasonDay.simContinue, 1u) << "the simulation goes on";
  gSeasonDay.loopState = DAYLOOP_SIM_TO_DATE;
  TradeDialog_CpuOffer(3, 0, nullptr);
  EXPECT_EQ(gSeasonDay.simContinue, 0u);
  EXPECT_EQ(gSeasonKeptState, static_cast<u32>(DAYLOOP_SIM_TO_DATE)) << "the day loop paused where it was";
  EXPECT_EQ(TeamOf(250), 4);
  TradeDialog_CpuOffer(3, 1, nullptr);
  EXPECT_EQ(TeamOf(250), 0);
  EXPECT_EQ(TeamOf(150), 4);
  EXPECT_EQ(Trade_CountOffered(0), 0);

  // The counter-offer's text; yes pays the points from the other club to
  // the subject's and trades.
  stage();
  TradeReply* reply = Trade_GetReply();
  reply->pointsAsked = 37;
  reply->subject = Lineup_RefOf(P(151));  // now of club 4
  reply->other = Lineup_RefOf(P(150));
  EXPECT_EQ(Text(TradeDialog_CounterOffer),
            "You're getting a better deal in this trade, but if you offer us 37 BP's, we'll accept.  Continue with "
            "trade and give up 37 BP's?");

  // The acceptance with a not-committed player names him in quotes.
  reply->code = TRADE_REPLY_NOT_COMMITTED;
  reply->subject = Lineup_RefOf(P(151));
  TradeDialog_Accepted(0, 0, nullptr);
  EXPECT_EQ(Text(TradeDialog_Accepted),
            "The CPU accepts your trade: \"You may be getting the better end of this deal, but we are not committed "
            "to First Last151.  You have a deal!\"  Confirm trade?");
  reply->code = TRADE_REPLY_BAD_OFFER;
  EXPECT_EQ(Text(TradeDialog_Accepted), " The CPU accepts your trade!  Confirm trade?");
  u8* career = StickyRam_GetGameModeRam();
  std::memset(career, 0, GMCAREER_RECORD_SIZE);
  GMCareer_SetRecord(career);
  SetLimit(0, 1234);
  EXPECT_EQ(Text(TradeDialog_OwnerHesitates),
            "The CPU accepts your trade, but your owner hesitates to authorize this trade.  Making this trade would "
            "increase the team payroll beyond the spending limit of 1234 BP.  Confirm trade?");
  GMCareer_SetRecord(nullptr);
  // The refusal's line is drawn when it opens; a line without a name
  // ignores it, one with a name and no subject takes " ".
  reply->code = TRADE_REPLY_FRANCHISE_PLAYER;
  reply->subject = 0;
  for (u32 seed = 1; seed <= 8; ++seed) {
    Rand_Seed(&gRandSecond, seed);
    RandGen expected = gRandSecond;
    TradeDialog_Rejected(0, 0, nullptr);
    const u32 line = static_cast<u32>(Rand_Int(&expected) % 4);
    EXPECT_EQ(reply->line, line);
    const std::string want[] = {"  is one of our franchise players.  We're not going to trade him.",
                                "Our team is built around  .  We don't want to trade him.",
                                "Without  , we wouldn't be the same team.  We can't trade him.",
                                "It doesn't matter who you offer us.  We're not going to trade  !"};
    EXPECT_EQ(Text(TradeDialog_Rejected), want[line]);
  }
}

// The four acceptance boxes by the user's club's money after the trade.
TEST_F(TradeDealTest, AcceptanceByTheMoney) {
  Club(0, 12, 5, 13, 100);
  Club(4, 12, 5, 13, 200);
  LoadTable();
  PR_SetI16(P(115), PR_SALARY, 10);  // given
  PR_SetI16(P(215), PR_SALARY, 40);  // got
  Franchise();
  struct Case {
    bool career;
    f32 cash;  // balance = cash - 10
    DialogAnswerFn box;
  } cases[] = {
      {true, 110.0f, TradeDialog_OwnerHesitates},
      {true, 30.0f, TradeDialog_OwnerHesitatesDebt},
      {false, 30.0f, TradeDialog_AcceptedDebt},
      {false, 110.0f, TradeDialog_Accepted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.career << " " << c.cash);
    SeasonFixture season;
    if (c.career) {
      Career(0, season);
      SetLimit(0, 15);
    } else {
      season.Attach();
      Season_SetSideTeam(0, 0);
    }
    WriteLEF32(TeamDB_GetTeam(0) + TR_CASH, c.cash);
    WriteLE16(TeamDB_GetTeam(0) + TR_BUDGET, 0);
    ASSERT_EQ(Payroll_GetTeamPayroll(0, 0), 10);
    Trade_ClearOffers();
    Trade_AddOffered(0, P(115));
    Trade_AddOffered(4, P(215));
    Trade_GetProtestState()->clubA = 0;
    Trade_GetProtestState()->clubB = 4;
    *Dialog_GetBox() = DialogBox{};
    Trade_ConfirmAccepted();
    EXPECT_EQ(OpenBox(), c.box);
    GMCareer_Detach();
    Season_Detach();
  }
}

// The protest: a speaker who came during the season never reproaches his
// years; two clubs of one city never give a complaint about the city.
TEST_F(TradeDealTest, PlayerProtest) {
  Club(0, 12, 5, 13, 100);
  Minors(0, 3, 3, 150);
  Club(4, 12, 5, 13, 200);
  LoadTable();
  std::memcpy(TeamDB_GetTeam(0) + TR_CITY, "Harbor City", 12);
  PR_SetI8(P(150), PR_TEAM_MOOD_B, 30);
  PR_SetI8(P(150), PR_YEARS_WITH_CLUB, -1);
  Trade_AddOffered(0, P(150));
  Trade_AddOffered(4, P(212));
  Trade_ProposeFromScreen(0, 4);
  ASSERT_EQ(OpenBox(), TradeDialog_PlayerObjects);
  for (const bool sameCity : {false, true}) {
    std::memcpy(TeamDB_GetTeam(4) + TR_CITY, sameCity ? "Harbor City" : "Long Bay\0\0\0", 12);
    bool seen[4] = {};
    for (u32 seed = 1; seed <= 40; ++seed) {
      Rand_Seed(&gRandSecond, seed);
      TradeDialog_PlayerObjects(0, 0, nullptr);
      const std::string text = Text(TradeDialog_PlayerObjects);
      const i32 v = Trade_GetProtestState()->variant;
      seen[v] = true;
      EXPECT_NE(v, 3);
      EXPECT_TRUE(!sameCity || v != 1);
      EXPECT_EQ(text.rfind("First Last150 doesn't want to be traded: \"", 0), 0u) << text;
      if (v == 0) {
        EXPECT_EQ(text, "First Last150 doesn't want to be traded: \"I love the people of Harbor City.  My family is "
                        "happy here.  Please don't trade me.\"  Continue with trade?");
      }
    }
    EXPECT_TRUE(seen[0] && seen[2]);
    EXPECT_EQ(seen[1], !sameCity);
  }
  // One with a year and one with three years: variant 3 is kept.
  for (const i32 years : {1, 3}) {
    PR_SetI8(P(150), PR_YEARS_WITH_CLUB, years);
    for (u32 seed = 1; seed <= 40; ++seed) {
      Rand_Seed(&gRandSecond, seed);
      TradeDialog_PlayerObjects(0, 0, nullptr);
      if (Trade_GetProtestState()->variant != 3) continue;
      EXPECT_EQ(Text(TradeDialog_PlayerObjects),
                "First Last150 doesn't want to be traded: \"I gave you " +
                    (years == 1 ? std::string("1 year") : std::to_string(years) + " years") +
                    " of my life.  And you treat me like this?  I'm disgusted!\"  Continue with trade?");
      break;
    }
  }
}

// Every club has one to three protest lines, each fitting the box's text
// with the longest name a player can have.
TEST_F(TradeDealTest, ProtestLinesFitTheBox) {
  const std::string name(24, 'W');  // a name fills its 24 bytes at most
  for (i32 club = 0; club < 30; ++club) {
    const TradeProtestLines* lines = Trade_GetProtestLines(club);
    ASSERT_NE(lines, nullptr);
    EXPECT_GE(lines->count, 1) << club;
    EXPECT_LE(lines->count, 3) << club;
    for (i32 i = 0; i < lines->count; ++i) {
      const std::string text = name + " doesn't want to be traded: \"" + lines->lines[i] +
                               "  I'm not the only one that feels this way.\"  Continue with trade?";
      EXPECT_LT(text.size(), TRADE_DIALOG_TEXT_SIZE) << club << ": " << lines->lines[i];
      EXPECT_EQ(std::strchr(lines->lines[i], '%'), nullptr) << club;
    }
  }
  EXPECT_EQ(Trade_GetProtestLines(30), nullptr);
}

// ---- The computer's attempts ----

TEST_F(TradeDealTest, AttemptsGiveUpWithoutTradingOrPastTheDeadline) {
  Club(3, 12, 5, 13, 100);
  Club(4, 12, 5, 13, 200);
  LoadTable();
  struct Case {
    u8 trading;
    i32 month, day;
  } cases[] = {{0, 5, 1}, {1, 7, 2}};  // off; past July 31
  for (const Case& c : cases) {
    SeasonFixture season;
    season.Setting(5, c.trading).Today(c.month, c.day);
    season.Attach();
    EXPECT_EQ(CpuGM_IsTradingOn(), c.trading);
    Rand_Seed(&gRandSecond, 99);
    const RandGen before = gRandSecond;
    i32 involved = 7;
    for (i32 kind = 0; kind < 4; ++kind) EXPECT_EQ(CpuGM_TryTrade(3, kind, &involved, 1), 0);
    EXPECT_EQ(involved, 0);
    EXPECT_EQ(gRandSecond.index, before.index);  // gave up before any search
    EXPECT_EQ(OpenBox(), nullptr);
    Season_Detach();
  }
  SeasonFixture season;
  season.Attach();
  CpuGM_SetTradingOn(0);
  EXPECT_EQ(CpuGM_IsTradingOn(), 0);
  EXPECT_EQ(Season_GetRecord()[SEASON_SETTINGS + 5], 0);
}

// An offer to a user: never when the best offered is more than 12 below
// the best asked; a failed offer to a computer club costs each offered
// player 3 attitude.
TEST_F(TradeDealTest, OffersToTheUserAndRefusedOffers) {
  Club(0, 12, 5, 13, 100);
  Club(3, 12, 5, 13, 200);
  Club(4, 12, 5, 13, 300);
  for (PlayerRecord& r : t_.records) PR_SetI8(&r, PR_AGE, 30);  // values of trunc(1.2 x overall)
  LoadTable();
  SeasonFixture season;  // team 0 user-run, "CPU Trade Proposals" on
  season.Attach();
  struct Case {
    i32 asked, offered;
    bool shown;
  } cases[] = {{90, 77, false}, {90, 78, true}};
  for (const Case& c : cases) {
    *Dialog_GetBox() = DialogBox{};
    Trade_SetKeepOnce(0);
    Trade_ClearOffers();
    PR_SetI8(P(115), PR_OVERALL, c.asked);
    PR_SetI8(P(215), PR_OVERALL, c.offered);
    PR_SetI8(P(115), PR_TEAM_MOOD_A, -99);  // nothing holds the user's club to him
    PlayerRecord* wanted[4] = {P(115)};
    PlayerRecord* offered[4] = {P(215)};
    i32 involved = 0;
    EXPECT_EQ(CpuGM_TryProposal(3, 1, 1, wanted, offered, &involved, 1), 0);
    EXPECT_EQ(involved, 1);
    // Shown only when the club would accept it itself.
    const bool accepts = Trade_EvaluateOffer(1, 1, wanted, offered) != 0;
    EXPECT_EQ(OpenBox() == TradeDialog_CpuOffer, c.shown && accepts) << c.offered;
    if (c.shown) {
      EXPECT_TRUE(accepts) << "the fixture should make an offer the club itself takes";
    }
  }
  // The same player twice gives up.
  PlayerRecord* twice[4] = {P(215), P(215)};
  PlayerRecord* wanted[4] = {P(312)};
  EXPECT_EQ(CpuGM_TryProposal(3, 1, 2, wanted, twice, nullptr, 1), 0);
  // A computer club that refuses: a star asked for a bench player.
  PR_SetI8(P(312), PR_OVERALL, 95);
  for (const i32 id : {213, 214}) {
    PR_SetI8(P(id), PR_OVERALL, 30);
    PR_SetI8(P(id), PR_TEAM_MOOD_B, -98);
  }
  PlayerRecord* cheap[4] = {P(213), P(214)};
  EXPECT_EQ(CpuGM_TryProposal(3, 1, 2, wanted, cheap, nullptr, 1), 0);
  EXPECT_EQ(TeamOf(312), 4);
  for (const i32 id : {213, 214}) EXPECT_EQ(PR_GetI8(P(id), PR_TEAM_MOOD_B), -99) << id;
}

// The deadline: a losing club tries money, youth, money; a winning one its
// needs three times; an attempt that reached a user ends the club's turn.
TEST_F(TradeDealTest, DeadlineAttempts) {
  static std::vector<i32> kinds;
  static i32 userAt;
  const auto attempt = [](i32, i32 kind, i32* involved, i32 force) -> i32 {
    EXPECT_EQ(force, 1);
    kinds.push_back(kind);
    *involved = static_cast<i32>(kinds.size()) == userAt;
    return *involved ? 0 : 1;
  };
  struct Case {
    i32 wins, losses, userAttempt;
    std::vector<i32> kinds;
  } cases[] = {
      {50, 50, 0, {1, 2, 1}}, {60, 40, 0, {0, 0, 0}}, {50, 50, 1, {1}}, {60, 40, 2, {0, 0}},
  };
  Club(3, 12, 5, 13, 100);
  LoadTable();
  for (const Case& c : cases) {
    WriteLE16(TeamDB_GetTeam(3) + TR_WINS, static_cast<u16>(c.wins));
    WriteLE16(TeamDB_GetTeam(3) + TR_LOSSES, static_cast<u16>(c.losses));
    kinds.clear();
    userAt = c.userAttempt;
    CpuGM_RunDeadlineAttempts(3, attempt);
    EXPECT_EQ(kinds, c.kinds) << c.wins << " " << c.userAttempt;
  }
  // The drawn club: a user-run one ends the task.
  SeasonFixture season;
  season.Attach();
  for (u32 seed = 1; seed <= 20; ++seed) {
    Rand_Seed(&gRandSecond, seed);
    RandGen copy = gRandSecond;
    const i32 drawn = Rand_Int(&copy) % 30;
    if (drawn != 0) continue;
    EXPECT_EQ(CpuGM_DeadlineDealsForRandomTeam(), -1);
  }
}

}  // namespace
