// The trade offer table, the moves of two lists between clubs, trade
// values and the computer's answer to a trade.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <tuple>
#include <vector>

#include "base/rand.h"
#include "franchise/franchise_lists.h"
#include "frontend/pregame.h"
#include "roster/rating_local.h"
#include "roster_support.h"
#include "roster/team_rating.h"
#include "roster/trade.h"
#include "season/day_state.h"
#include "season_fixture.h"

namespace {

// Finds a player by id in the loaded league. The tests below share one route: fill a PlayerTable
// with records, hand it to Load, then fetch the records again here and pass those pointers to the
// trade functions. What a move or an evaluation did is read back from the same records, from the
// offer table or from the shared reply.
PlayerRecord* LivePlayer(i32 id) { return StatsDB_FindLeaguePlayerById(id); }

// A minor leaguer: no part of any team rating, so trading him has no team
// effect.
PlayerRecord& Prospect(PlayerTable& t, i32 id, i32 team, i32 age, i32 overall, i32 attachment = 0) {
  // The returned record can still be adjusted, as the payroll cases do with the salary, but that
  // has to happen before Load.
  PlayerRecord& r = t.Add(id, 4, team);
  PR_SetI8(&r, PR_MAJOR_ROSTER, 0);
  PR_SetI8(&r, PR_AGE, age);
  PR_SetI8(&r, PR_OVERALL, overall);
  PR_SetI8(&r, PR_TEAM_MOOD_A, attachment);
  return r;
}

// The offer table and its keep-once flag are global and would carry over from one test to the
// next, so both are reset before and after each test.
class TradeTest : public RosterTest {
 protected:
  void SetUp() override {
    RosterTest::SetUp();
    // The flag has to go first: while it is set, the next Trade_ClearOffers uses it up and leaves
    // the rows standing.
    Trade_SetKeepOnce(0);
    Trade_ClearOffers();
  }
  void TearDown() override {
    Trade_SetKeepOnce(0);
    Trade_ClearOffers();
    // The record points into pregame_, which dies with the fixture, so it is taken away first. It
    // also means that a test which never calls SetFranchise runs with exhibition values.
    Pregame_SetRecord(nullptr);
    RosterTest::TearDown();
  }
  // Call this again after any change to pregame_ that could move its buffer, since only the raw
  // pointer is handed over. Everything but the game mode is zero.
  void SetFranchise() {
    pregame_.assign(500, 0);
    pregame_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
    Pregame_SetRecord(pregame_.data());
  }
  // A copy of the whole stats block, not a view, so that it can be compared with the live block
  // after a trade has been tried.
  std::vector<u8> Block() const { return {StatsDB_GetBlock(), StatsDB_GetBlock() + StatsDB_GetBlockSize()}; }
  std::vector<u8> pregame_;
};

// ---- The offer table ----

TEST_F(TradeTest, RowOperations) {
  PlayerTable t;
  for (i32 id = 1; id <= 6; ++id) t.Add(id, 2, 3);
  Load(t);
  // Indexed by player id, with entry 0 left null, so a 0 in an expected row stands for an empty
  // slot.
  PlayerRecord* p[7] = {};
  for (i32 id = 1; id <= 6; ++id) p[id] = LivePlayer(id);
  enum Op { ADD, REMOVE, CLEAR, KEEP_ONCE };
  // operation, player, club 3's row after it
  const struct {
    Op op;
    i32 player;
    i32 row[4];
  } steps[] = {
      {ADD, 1, {1, 0, 0, 0}},    {ADD, 2, {1, 2, 0, 0}},    {ADD, 3, {1, 2, 3, 0}},
      {REMOVE, 5, {1, 2, 3, 0}},  // not in the row
      {REMOVE, 1, {2, 3, 0, 0}},  // the first of three
      {ADD, 4, {2, 3, 4, 0}},    {ADD, 5, {2, 3, 4, 5}},    {ADD, 6, {2, 3, 4, 5}},  // a fifth
      {KEEP_ONCE, 0, {2, 3, 4, 5}}, {CLEAR, 0, {2, 3, 4, 5}},  // the kept clear
      {CLEAR, 0, {0, 0, 0, 0}},
  };
  // The steps build on one another: each row is the state left by all steps before it, so
  // inserting or reordering a step changes the expectations that follow.
  for (const auto& s : steps) {
    switch (s.op) {
      case ADD: Trade_AddOffered(3, p[s.player]); break;
      case REMOVE: Trade_RemoveOffered(3, p[s.player]); break;
      case CLEAR: Trade_ClearOffers(); break;
      case KEEP_ONCE: Trade_SetKeepOnce(1); break;
    }
    i32 count = 0;
    for (i32 slot = 0; slot < 4; ++slot) {
      EXPECT_EQ(Trade_GetOfferedPlayer(3, slot), s.row[slot] ? p[s.row[slot]] : nullptr)
          << "step " << (&s - steps) << " slot " << slot;
      // Counting the nonzero entries is enough because a removal closes the gap: 1 2 3 without 1
      // becomes 2 3, never an empty slot followed by a player.
      count += s.row[slot] ? 1 : 0;
    }
    EXPECT_EQ(Trade_CountOffered(3), count);
  }
  // The first clear consumed the flag, which is why the second one emptied the row.
  EXPECT_EQ(Trade_IsKeepOnce(), 0);
  // Clubs outside 0-29 read as empty rows and take nothing.
  for (const i32 club : {-1, 30, 31}) {
    Trade_AddOffered(club, p[1]);
    EXPECT_EQ(Trade_GetOfferedPlayer(club, 0), nullptr);
    EXPECT_EQ(Trade_CountOffered(club), 0);
    EXPECT_EQ(Trade_GetBestOfferedOverall(club), -1);
  }
}

TEST_F(TradeTest, BestOverallAndLoweredAttitude) {
  PlayerTable t;
  // The attitude drops by 3 and stops at -99: 10 becomes 7, 2 becomes -1, and -98 becomes -99
  // instead of -101.
  for (const auto& [id, overall, attitude] : {std::tuple{1, 70, 10}, {2, 85, -98}, {3, 60, 2}}) {
    PlayerRecord& r = t.Add(id, 2, 3);
    PR_SetI8(&r, PR_OVERALL, overall);
    PR_SetI8(&r, PR_TEAM_MOOD_B, attitude);
  }
  Load(t);
  for (i32 id = 1; id <= 3; ++id) Trade_AddOffered(3, LivePlayer(id));
  EXPECT_EQ(Trade_GetBestOfferedOverall(3), 85);
  EXPECT_EQ(Trade_GetBestOfferedOverall(4), -1);
  Trade_LowerOfferedAttitude(3);
  EXPECT_EQ(PR_GetI8(LivePlayer(1), PR_TEAM_MOOD_B), 7);
  EXPECT_EQ(PR_GetI8(LivePlayer(2), PR_TEAM_MOOD_B), -99);
  EXPECT_EQ(PR_GetI8(LivePlayer(3), PR_TEAM_MOOD_B), -1);
}

// ---- Moves ----

TEST_F(TradeTest, RealTransferDrawsAndResets) {
  PlayerTable t;
  const ClubIds a = AddClub(t, 3, 100);
  const ClubIds b = AddClub(t, 4, 200);
  for (PlayerRecord& r : t.records) {
    // Spreads the overalls over 30 to 79 by id, because the attachment drawn after a move depends
    // on the overall.
    PR_SetI8(&r, PR_OVERALL, 30 + PR_GetI16(&r, PR_PLAYER_ID) % 50);
    // 7 is neither of the values a move writes, 0 or 255, so both a reset and an untouched record
    // can be recognised.
    PR_SetI8(&r, PR_YEARS_WITH_CLUB, 7);
  }
  Load(t);
  SeasonFixture season;
  season.Attach();
  for (const bool openingDay : {true, false}) {
    if (!openingDay) season.Today(3, 6);
    PlayerRecord* la[2] = {LivePlayer(a.Fielder(2)), LivePlayer(a.Starter(1))};
    PlayerRecord* lb[1] = {LivePlayer(b.Fielder(5))};
    Rand_Seed(&gRandSecond, 4242);
    // Copied after seeding and before the move, so the test can replay the same draws without
    // disturbing the generator the move uses. An extra, missing or reordered draw in the move
    // shows up as a mismatch from that player on.
    RandGen expected = gRandSecond;
    Trade_MovePlayers(3, 2, la, 4, 1, lb, 1);
    for (PlayerRecord* r : {la[0], la[1], lb[0]}) {  // list a first, attitude then attachment
      SCOPED_TRACE(testing::Message() << "player " << PR_GetI16(r, PR_PLAYER_ID) << " opening day " << openingDay);
      const i32 attitude = Rand_Int(&expected) % 21;
      // A third of the overall plus 0 to 10: an overall of 60 gives 20 to 30. The attitude above
      // is drawn first, from 0 to 20.
      const i32 attachment = PR_GetI8(r, PR_OVERALL) / 3 + Rand_Int(&expected) % 11;
      EXPECT_EQ(PR_GetI8(r, PR_TEAM_MOOD_B), attitude);
      EXPECT_EQ(PR_GetI8(r, PR_TEAM_MOOD_A), attachment);
      EXPECT_EQ(PR_GetU8(r, PR_YEARS_WITH_CLUB), openingDay ? 0 : 255);
      // The two bits of m run through the four lineup variants; a moved player must have lost his
      // place in each of them, with -1 for no backup.
      for (i32 m = 0; m < 4; ++m) {
        EXPECT_EQ(LineupVariant_GetPosition(r, m & 1, m >> 1), 0);
        EXPECT_EQ(LineupVariant_GetOrder(r, m & 1, m >> 1), 0);
        EXPECT_EQ(LineupVariant_GetShare(r, m & 1, m >> 1), 0);
        EXPECT_EQ(LineupVariant_GetBackup(r, m & 1, m >> 1), -1);
      }
    }
    EXPECT_EQ(PR_GetI8(la[0], PR_TEAM), 4);
    EXPECT_EQ(PR_GetI8(la[1], PR_TEAM), 4);
    EXPECT_EQ(PR_GetI8(lb[0], PR_TEAM), 3);
    EXPECT_EQ(PR_GetI8(LivePlayer(a.Fielder(3)), PR_YEARS_WITH_CLUB), 7) << "who stays keeps his years";
    // The lists now sit at the opposite clubs, so the clubs are swapped and not the lists. The
    // final 0 makes it a trial move, without new draws.
    Trade_MovePlayers(4, 2, la, 3, 1, lb, 0);  // home again for the second pass
  }
}

TEST_F(TradeTest, TrialTransferAndItsInverseChangeNoByte) {
  PlayerTable t;
  const ClubIds a = AddClub(t, 3, 100);
  const ClubIds b = AddClub(t, 4, 200);
  for (PlayerRecord& r : t.records) {
    // Nonzero moods, so that a trial move which redrew or cleared them would show in the byte
    // comparison.
    PR_SetI8(&r, PR_TEAM_MOOD_A, 12);
    PR_SetI8(&r, PR_TEAM_MOOD_B, -7);
  }
  Load(t);
  const std::vector<u8> before = Block();
  PlayerRecord* la[2] = {LivePlayer(a.Fielder(2)), LivePlayer(a.Starter(1))};
  PlayerRecord* lb[2] = {LivePlayer(b.Fielder(5)), LivePlayer(b.Hitter())};
  Trade_MovePlayers(3, 2, la, 4, 2, lb, 0);
  EXPECT_EQ(PR_GetI8(la[0], PR_TEAM), 4);
  EXPECT_EQ(PR_GetI8(lb[1], PR_TEAM), 3);
  // The club as the evaluation sees it after the trial is the club the
  // walk finds.
  RatingClub walked, now, exchanged;
  // Gathered while the trial is in force; after the inverse move this roster can no longer be read
  // from the league.
  RatingClub_Gather(&walked, 3);
  // The inverse keeps the clubs and swaps the lists, as each list now belongs to the other club.
  Trade_MovePlayers(3, 2, lb, 4, 2, la, 0);
  EXPECT_EQ(0, std::memcmp(before.data(), StatsDB_GetBlock(), before.size()));
  RatingClub_Gather(&now, 3);
  // Starts from the restored club, takes out la and puts in lb. The players are compared index by
  // index, so the exchange must also reproduce the order in which the walk finds them.
  RatingClub_Exchange(&exchanged, &now, la, 2, lb, 2);
  ASSERT_EQ(exchanged.count, walked.count);
  for (i32 i = 0; i < walked.count; ++i) EXPECT_EQ(exchanged.players[i], walked.players[i]) << i;
}

// ---- Values ----

TEST_F(TradeTest, PlayerValues) {
  PlayerTable t;
  // age, overall, bytes 96 and 97, potential -> value (exhibition), value (franchise)
  const struct {
    i32 age, overall, prone0, prone1, potential, exhibition, franchise;
  } cases[] = {
      {27, 80, 0, 0, 90, 89, 101},     // y 0.14: trunc(84 x 1.06); + trunc(0.14 x 90) in franchise
      {35, 99, 0, 0, 99, 120, 120},    // y 0: trunc((118 + 16) x 0.9)
      {30, 96, 0, 0, 50, 114, 115},    // trunc(1.18 x 96) + 1 at 96; + 0.02 x 50
      {30, 50, 25, 25, 0, 57, 57},     // 59 - 2 - 0
      {18, 60, 0, 0, 80, 52, 101},     // y 0.5: trunc(42 x 1.24); (42 + 40) x 1.24
  };
  i32 id = 1;
  for (const auto& c : cases) {
    // Ids follow the table, so case k is player k + 1.
    PlayerRecord& r = t.Add(id++, 5, 2);
    PR_SetI8(&r, PR_AGE, c.age);
    PR_SetI8(&r, PR_OVERALL, c.overall);
    PR_SetI8(&r, PR_INJURY_PRONE_0, c.prone0);
    PR_SetI8(&r, PR_INJURY_PRONE_1, c.prone1);
    PR_SetI8(&r, PR_POTENTIAL, c.potential);
  }
  Load(t);
  EXPECT_EQ(Trade_GetValueBaseline(), 50);
  for (i32 k = 0; k < static_cast<i32>(std::size(cases)); ++k)
    EXPECT_EQ(Trade_GetPlayerValue(LivePlayer(k + 1), 2), cases[k].exhibition) << "case " << k;
  SetFranchise();
  EXPECT_EQ(Trade_GetValueBaseline(), 65);
  for (i32 k = 0; k < static_cast<i32>(std::size(cases)); ++k)
    EXPECT_EQ(Trade_GetPlayerValue(LivePlayer(k + 1), 2), cases[k].franchise) << "case " << k;
  // Lists: 2 x (value - 65) over the players above the baseline.
  PlayerRecord* list[3] = {LivePlayer(1), LivePlayer(4), LivePlayer(2)};
  // Player 4 is worth 57, under the baseline of 65, and adds nothing instead of -16. The other two
  // give 72 + 110 = 182.
  EXPECT_EQ(Trade_GetListValue(3, list, 2), 2 * (101 - 65) + 2 * (120 - 65));
  EXPECT_EQ(Trade_GetBestOfList(3, list), LivePlayer(2));
  // Here the list holds player 4 alone: being under the baseline does not keep him from being the
  // best.
  EXPECT_EQ(Trade_GetBestOfList(1, list + 1), LivePlayer(4));
}

// ---- The answer ----

struct OfferCase {
  // One player for one. Club 3 gives up the "out" player and decides; the "in" player comes from
  // club 2.
  const char* what;
  i32 inOverall, outOverall, outAttachment;
  // The code alone does not tell the answer: TRADE_REPLY_BAD_OFFER is expected with accepted as
  // well as refused offers, and TRADE_REPLY_NOT_COMMITTED comes with an acceptance.
  i32 accepted, code;
  bool subjectIsOut;  // else none
  i32 points;
};

// The weights are 2 x (value - 50) a side. For 60 against 70 that is 2 x (70 - 50) = 40 against 2
// x (82 - 50) = 64, the -24 of the last case. Attachment then decides between the same two
// players: at 0 the offer is refused as close, at -50 it is accepted.
TEST_F(TradeTest, AnswersWithoutPayroll) {
  // Prospects of 30: values trunc(1.18 x overall) (40: 47, 60: 70, 70: 82, 99: 116 + 16).
  const OfferCase cases[] = {
      {"equal value, no team effect: +3", 70, 70, 0, 1, TRADE_REPLY_BAD_OFFER, false, 0},
      {"attachment 60: untouchable", 70, 70, 60, 0, TRADE_REPLY_FRANCHISE_PLAYER, true, 0},
      {"attachment 60 outbid: 100 - 13 - 60", 99, 70, 60, 1, TRADE_REPLY_BAD_OFFER, false, 0},
      {"-32 a player", 40, 70, 0, 0, TRADE_REPLY_BAD_OFFER, true, 0},
      {"close: 100 points", 60, 70, 0, 0, TRADE_REPLY_CLOSE, false, 100},
      {"not committed: -24 + 3 + 60", 60, 70, -50, 1, TRADE_REPLY_NOT_COMMITTED, true, 0},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerTable t;
    Prospect(t, 1, 2, 30, c.inOverall);
    Prospect(t, 2, 3, 30, c.outOverall, c.outAttachment);
    // Salaries that payroll would refuse: payroll is off.
    PR_SetI16(&t.records[0], PR_SALARY, 90);
    Load(t);
    PlayerRecord* in[1] = {LivePlayer(1)};
    PlayerRecord* out[1] = {LivePlayer(2)};
    const std::vector<u8> before = Block();
    EXPECT_EQ(Trade_EvaluateOffer(1, 1, in, out), c.accepted);
    // Evaluating must leave the league as it was, whether the answer is yes or no.
    EXPECT_EQ(0, std::memcmp(before.data(), StatsDB_GetBlock(), before.size()));
    const TradeReply* reply = Trade_GetReply();
    EXPECT_EQ(reply->code, c.code);
    EXPECT_EQ(Lineup_ResolveRef(reply->subject), c.subjectIsOut ? out[0] : nullptr);
    EXPECT_EQ(reply->pointsAsked, c.points);
  }
}

TEST_F(TradeTest, AnEmptyListIsRefusedUnweighed) {
  PlayerTable t;
  Prospect(t, 1, 2, 30, 70);
  Load(t);
  PlayerRecord* list[1] = {LivePlayer(1)};
  // A leftover code from an earlier answer: the early refusal has to overwrite it too.
  Trade_GetReply()->code = TRADE_REPLY_CLOSE;
  EXPECT_EQ(Trade_EvaluateOffer(0, 1, list, list), 0);
  EXPECT_EQ(Trade_GetReply()->code, TRADE_REPLY_BAD_OFFER);
  EXPECT_EQ(Trade_EvaluateOffer(1, 0, list, list), 0);
  EXPECT_EQ(Trade_GetReply()->subject, 0u);
}

// Club 3 would take on 5 + 20 = 25 in salary for 10. In value the sides are kept level: 70 stands
// against 70, and the 40 overall player is below the baseline, so the payroll decides.
TEST_F(TradeTest, AnswersWithPayroll) {
  SetFranchise();
  // The deciding club's payroll of 10 is over a budget of 0 with no margin,
  // within it with 50.
  // user club, deciding club's wins and losses -> code
  const struct {
    i32 user, wins, losses, accepted, code;
  } cases[] = {
      {2, 5, 5, 1, TRADE_REPLY_BAD_OFFER},  // the user offers to a .500 club: margin 50
      {2, 4, 5, 0, TRADE_REPLY_SALARY},     // a losing club takes no salary
      {7, 5, 5, 0, TRADE_REPLY_SALARY},     // nor from another club
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "user " << c.user << " " << c.wins << "-" << c.losses);
    PlayerTable t;
    PR_SetI16(&Prospect(t, 1, 2, 30, 70), PR_SALARY, 5);
    PR_SetI16(&Prospect(t, 2, 2, 30, 40), PR_SALARY, 20);
    PR_SetI16(&Prospect(t, 3, 3, 30, 70), PR_SALARY, 10);
    Load(t);
    WriteLE16(TeamDB_GetTeam(3) + TR_WINS, static_cast<u16>(c.wins));
    WriteLE16(TeamDB_GetTeam(3) + TR_LOSSES, static_cast<u16>(c.losses));
    // The user's club. 2 is the club making the offer; 7 has no part in the trade, so the offer
    // counts as one between computer clubs.
    gSeasonDay.sideTeam[0] = c.user;
    PlayerRecord* in[2] = {LivePlayer(1), LivePlayer(2)};
    PlayerRecord* out[1] = {LivePlayer(3)};
    EXPECT_EQ(Trade_EvaluateOffer(2, 1, in, out), c.accepted);
    EXPECT_EQ(Trade_GetReply()->code, c.code);
    EXPECT_EQ(Lineup_ResolveRef(Trade_GetReply()->subject), c.accepted ? nullptr : in[1]) << "the highest paid";
  }
}

// Franchise weights are 2 x (value - 65), so the outgoing 70 counts 2 x (82 - 65) = 34. The
// overpaid player's worth of 52 is below the baseline and counts 0, not -26, which gives the
// difference of -34. In the second case 2 x (76 - 65) = 22 leaves it at -12.
TEST_F(TradeTest, OverpaidAndTheCounterOffer) {
  SetFranchise();
  // Prospects of 31 in franchise mode: 70 is worth 82, 65 is worth 76.
  const struct {
    i32 inOverall, inSalary, code;
    i32 points;
  } cases[] = {
      {70, 100, TRADE_REPLY_OVERPAID, 0},  // 100 overpaid: worth 52, diff -34, score -31
      {65, 0, TRADE_REPLY_CLOSE, 9},       // diff 22 - 34 = -12, score -9: 30 x 0 + 9
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inOverall);
    PlayerTable t;
    PR_SetI16(&Prospect(t, 1, 2, 31, c.inOverall), PR_SALARY, c.inSalary);
    Prospect(t, 2, 3, 31, 70);
    Load(t);
    PlayerRecord* in[1] = {LivePlayer(1)};
    PlayerRecord* out[1] = {LivePlayer(2)};
    EXPECT_EQ(Trade_EvaluateOffer(1, 1, in, out), 0);
    const TradeReply* reply = Trade_GetReply();
    EXPECT_EQ(reply->code, c.code);
    EXPECT_EQ(reply->pointsAsked, c.points);
    // The two codes name different players: an overpaid reply is about the incoming one, while a
    // close reply has the outgoing player as subject and the incoming one as other. In the
    // exhibition case above, a close reply names no subject.
    EXPECT_EQ(Lineup_ResolveRef(reply->subject), c.code == TRADE_REPLY_OVERPAID ? in[0] : out[0]);
    EXPECT_EQ(Lineup_ResolveRef(reply->other), c.code == TRADE_REPLY_CLOSE ? in[0] : nullptr);
  }
}

TEST_F(TradeTest, ReplyLines) {
  // code -> lines
  const i32 counts[TRADE_REPLY_CODES] = {7, 3, 0, 3, 0, 4, 1, 1};
  for (i32 code = 0; code < TRADE_REPLY_CODES; ++code) {
    const TradeReplyLines* lines = Trade_GetReplyLines(code);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->count, counts[code]) << code;
    // The ten entries are filled from the front, and those past count are null.
    for (i32 i = 0; i < 10; ++i) EXPECT_EQ(lines->lines[i] != nullptr, i < lines->count) << code << " " << i;
  }
  // The first code past the end gives null, unlike a valid code without lines.
  EXPECT_EQ(Trade_GetReplyLines(8), nullptr);
  EXPECT_STREQ(Trade_GetReplyLines(5)->lines[0], "%s is one of our franchise players.  We're not going to trade him.");
}

}  // namespace
