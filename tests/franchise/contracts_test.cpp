// The user's negotiations (entry checks, the offer, acceptance, patience),
// releases and the computer's extension offers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/rand.h"
#include "franchise/contract.h"
#include "franchise/contracts.h"
#include "franchise/freeagent.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/movie_format.h"
#include "league/news.h"
#include "money_fixture.h"
#include "season/contract.h"
#include "season/season_record.h"

namespace {

// The user's club in these tests. The filler players go to club 20 and the computer's extension
// uses club 3, so neither touches this payroll.
constexpr i32 kDealUser = 5;

// Sets up a franchise with the user on club 5, on top of the money fixture. Tests fill a
// PlayerTable, load it, and from then on reach players through ById. The usual sequence is open a
// negotiation, start an offer for a player, step it, then send the answer.
class ContractsTest : public MoneyTest {
 protected:
  void SetUp() override {
    MoneyTest::SetUp();
    WriteLE32(Season_GetRecord() + SEASON_USER_SLOTS + USER_SLOT_TEAM, kDealUser);
    // A fixed seed keeps the random parts, such as the loyalty lost on a rejection, the same from
    // run to run.
    Rand_SeedFresh(11);
  }
  void TearDown() override {
    // Several tests end with a negotiation still open, so it is closed here while the base fixture
    // is still set up. Other tests have closed theirs or never opened one, so closing must also
    // work with none open.
    Contract_CloseNegotiation();
    MoneyTest::TearDown();
  }
  // One of the user's players in his last year (or a free agent with team
  // -1): age 27, worth 40, salary 30.
  static PlayerRecord& Own(PlayerTable& t, i32 id, const char* name, i32 team = kDealUser) {
    // The last two arguments are the salary of 30 and the single contract year. Callers change the
    // returned record before Load to vary a case.
    PlayerRecord& r = Paid(t, id, team, 30, 1);
    PR_SetI16(&r, PR_WORTH, 40);
    PR_SetI8(&r, PR_OVERALL, 75);
    PR_SetI8(&r, PR_AGE, 27);
    PR_SetText(&r, PR_NAME, 24, name);
    return r;
  }
  static PlayerRecord* ById(i32 id) { return StatsDB_FindPlayerById(id); }
  // Dialog callbacks take a message number first: 0 opens the dialog, 3 delivers the answer (1
  // yes, 0 no) and 4 asks for the text. The buffer starts zeroed, so a callback that writes
  // nothing yields an empty string.
  static std::string Text(int (*fn)(int, int, char*)) {
    char text[DIALOG_CUSTOM_TEXT] = {};
    fn(4, 0, text);
    return text;
  }
  static std::string Quote() {
    char text[DIALOG_CUSTOM_TEXT] = {};
    Contract_WriteQuote(text, sizeof text);
    return text;
  }
};

TEST_F(ContractsTest, TheEntryChecksComeInOrderEachWithItsText) {
  struct Case {
    const char* what;
    int resign;
    std::function<void(PlayerTable&)> setup;  // player 1 is the one entered
    std::function<void()> after;              // after loading
    ContractEntry entry;
    const char* text;
  };
  auto own = [](PlayerTable& t) { Own(t, 1, "Al Ace"); };
  auto agent = [](PlayerTable& t) { Own(t, 1, "Al Ace", -1); };
  const Case cases[] = {
      {"0 BP", 1, [](PlayerTable& t) { PR_SetI16(&Own(t, 1, "Al Ace"), PR_SALARY, 0); }, [] {},
       CONTRACT_ENTRY_REFUSED, "Players making 0 BP are automatically re-signed."},
      {"50 players", 0,
       [&](PlayerTable& t) {
         agent(t);
         // The free agent is not on the club, but player 99 is, so the roster stands at 51 and
         // meets the limit of 50.
         for (i32 k = 0; k < 50; ++k) Paid(t, 100 + k, kDealUser, 1);
       },
       [] {}, CONTRACT_ENTRY_REFUSED,
       "With 50 players on your minor league and major league roster, you can not sign any free agents."},
      {"18 minor leaguers", 0,
       [&](PlayerTable& t) {
         agent(t);
         // Eighteen minor leaguers plus player 99 make 19, well under 50, so the total roster
         // check passes and the minor league check is the one that answers.
         for (i32 k = 0; k < 18; ++k) PR_SetI8(&Paid(t, 100 + k, kDealUser, 1), PR_MAJOR_ROSTER, 0);
       },
       [] {}, CONTRACT_ENTRY_REFUSED, "Your minor league roster is too full to sign another free agent."},
      {"no finances", 0, agent, [this] { Plain(); }, CONTRACT_ENTRY_SIGNED, "You have signed Al Ace"},
      {"no patience left", 1, [](PlayerTable& t) { PR_SetI32(&Own(t, 1, "Al Ace"), PR_NEXT_SALARY, -11); }, [] {},
       CONTRACT_ENTRY_REFUSED, "Al Ace doesn't want to talk to you anymore!"},
      {"-10 patience still talks", 1, [](PlayerTable& t) { PR_SetI32(&Own(t, 1, "Al Ace"), PR_NEXT_SALARY, -10); },
       [] {}, CONTRACT_ENTRY_OFFER, ""},
      {"negative cash re-signing", 1, own, [] { SetMoney(kDealUser, 500, -1.0f); }, CONTRACT_ENTRY_REFUSED,
       "You can not re-sign players when you have a negative balance in the bank."},
      {"over budget signing", 0, agent, [] { SetMoney(kDealUser, 0, 0.0f); }, CONTRACT_ENTRY_REFUSED,
       "You are over budget.  You must get your budget under control before trying to sign any more free agents "
       "or re-sign your own players."},
      {"two years left", 1, [](PlayerTable& t) { PR_SetI8(&Own(t, 1, "Al Ace"), PR_CONTRACT_YEARS, 2); }, [] {},
       CONTRACT_ENTRY_REFUSED, "You cannot re-sign players with more than one year remaining on their contracts."},
      {"a free agent in sign mode", 0, agent, [] {}, CONTRACT_ENTRY_OFFER, ""},
  };
  // Each case gets its own table and negotiation, so no state carries over. The two patience cases
  // mark the edge: a PR_NEXT_SALARY of -10 still gets an offer screen, -11 is refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerTable t;
    Paid(t, 99, kDealUser, 1);  // a club with a payroll
    c.setup(t);
    while (t.records.size() < 60) Paid(t, 500 + static_cast<i32>(t.records.size()), 20, 1);  // one table size
    // The padding above brings each table to 60 records; the largest case has 52 before it. The
    // padding sits on club 20, so the user's roster counts stay as the case set them.
    Load(t);
    SetMoney(kDealUser, 500, 0.0f);
    // Runs after the default money is set, so a case that wants negative cash or no budget
    // overrides the 500 rather than being overwritten by it.
    c.after();
    Contract_OpenNegotiation(c.resign);
    char text[DIALOG_CUSTOM_TEXT] = {};
    EXPECT_EQ(Contract_CheckEntry(ById(1), text), c.entry);
    EXPECT_EQ(std::string(text), c.text);
    Contract_CloseNegotiation();
    // The case without finances calls Plain, so the franchise mode is put back for the cases that
    // follow it.
    pregame_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  }
  char text[DIALOG_CUSTOM_TEXT] = {};
  // No player selected is its own result, distinct from a refusal.
  EXPECT_EQ(Contract_CheckEntry(nullptr, text), CONTRACT_ENTRY_NONE);
}

TEST_F(ContractsTest, TheOfferStartsAtTheAskingPriceAndThePlayerSpeaksHisMind) {
  // Name bytes: "B" hashes to 0, "C" to 1, "A" to 2.
  struct Case {
    const char* name;
    i32 stance;
    int resign;
    const char* quote;  // null: the asking quote
  };
  const Case cases[] = {
      {"B", 1, 1, "\"I want to test the free agent market.\""},
      {"C", 1, 1, "\"I'm not interested in an extension.\""},
      {"A", 1, 1, "\"I don't want to re-sign.\""},
      {"B", 2, 1, "\"Don't bother.\""},
      {"C", 2, 1, "\"Go away.\""},
      {"A", 2, 1, "\"You're wasting your time.\""},
      {"A", 0, 1, nullptr},
      {"A", 2, 0, nullptr},
  };
  // The picks for these one-letter names agree with the character code modulo 3: B is 66 and gives
  // 0, C is 67 and gives 1, A is 65 and gives 2. The last case shows that stance 2 is ignored when
  // signing a free agent.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " stance " + std::to_string(c.stance));
    PlayerTable t;
    PlayerRecord& r = Own(t, 1, c.name);
    PR_SetI8(&r, PR_RESIGN_ATTITUDE, c.stance);
    // A loyalty of 40 makes the re-signing demand differ from the plain one, by a factor of 1 - 40
    // * 0.0025 = 0.9, so a negotiation that left loyalty out would be noticed.
    PR_SetI8(&r, PR_TEAM_MOOD_B, 40);
    Load(t);
    PlayerRecord* p = ById(1);
    Contract_OpenNegotiation(c.resign);
    // Stores the demand, the desired years and the opening offer in the negotiation, which must
    // already be open because its mode decides whether loyalty counts.
    Contract_StartOffer(p);
    const i32 demand = Contract_GetDemand(p);
    EXPECT_EQ(Contract_GetNegotiationDemand(), demand) << "with loyalty when re-signing";
    // Uses the same single-precision product and truncation as the offer: a demand of 36 at a
    // factor of 1.05 asks for 37, not 38.
    const i32 asking = static_cast<i32>(static_cast<f32>(demand) * Contract_GetAskingFactor(p));
    EXPECT_EQ(Contract_GetOfferBP(), asking);
    EXPECT_EQ(Contract_GetOfferYears(), Contract_GetDesiredYears(p));
    if (c.quote)
      EXPECT_EQ(Quote(), c.quote);
    else
      EXPECT_EQ(Quote(), "\"I want a " + std::to_string(Contract_GetDesiredYears(p)) + " year contract at " +
                             std::to_string(asking) + " BP\"");
    Contract_CloseNegotiation();
  }
}

TEST_F(ContractsTest, TheOfferStepsWithinItsLimits) {
  PlayerTable t;
  Own(t, 1, "Al Ace");
  Load(t);
  Contract_OpenNegotiation(1);
  Contract_StartOffer(ById(1));
  // A step returns 0 once the value is at its limit, which is what ends these loops. Row 0 moves
  // the budget points between 1 and 200, the other rows the years between 1 and 7.
  while (Contract_StepOffer(0, -1)) {
  }
  EXPECT_EQ(Contract_GetOfferBP(), 1);
  while (Contract_StepOffer(0, 1)) {
  }
  EXPECT_EQ(Contract_GetOfferBP(), 200);
  while (Contract_StepOffer(1, 1)) {
  }
  EXPECT_EQ(Contract_GetOfferYears(), 7);
  while (Contract_StepOffer(2, -1)) {
  }
  EXPECT_EQ(Contract_GetOfferYears(), 1) << "every row below the first sets the years";
  char text[DIALOG_CUSTOM_TEXT] = {};
  // The loops above leave the offer at 200 points and 1 year. The wording keeps "Years" even for a
  // single one.
  Contract_WriteOfferQuestion(text, sizeof text);
  EXPECT_EQ(std::string(text), "Offer Al Ace 200 Budget Points for 1 Years?");
}

// Sets the offer on the record.
void Offer(i32 bp, i32 years) {
  // Walks up or down through the same steps the user has, so the limits still hold: asking for 250
  // points stops at 200 instead of looping forever. An offer has to be started first.
  while (Contract_GetOfferBP() < bp && Contract_StepOffer(0, 1)) {
  }
  while (Contract_GetOfferBP() > bp && Contract_StepOffer(0, -1)) {
  }
  while (Contract_GetOfferYears() < years && Contract_StepOffer(1, 1)) {
  }
  while (Contract_GetOfferYears() > years && Contract_StepOffer(1, -1)) {
  }
}

TEST_F(ContractsTest, StanceTwoAcceptsNothingStanceOneTwiceTheDemandUnlessDisloyal) {
  PlayerTable t;
  PR_SetI8(&Own(t, 1, "Al Ace"), PR_RESIGN_ATTITUDE, 2);
  PR_SetI8(&Own(t, 2, "Bo Bat"), PR_RESIGN_ATTITUDE, 1);
  Load(t);
  Contract_OpenNegotiation(1);
  Contract_StartOffer(ById(1));
  // Tries every length at the highest possible price, so the refusal comes from the stance and not
  // from the terms.
  for (i32 years = 1; years <= 7; ++years) {
    Offer(200, years);
    EXPECT_EQ(Contract_IsOfferAccepted(), 0) << years;
  }
  // Starting an offer for another player replaces the demand and desired years within the same
  // open negotiation.
  Contract_StartOffer(ById(2));
  const i32 d = Contract_GetNegotiationDemand(), y = Contract_GetNegotiationDesiredYears();
  // Offering exactly the desired years avoids the length discount, so the value equals the points
  // and the edge is exact. With a worth of 40 the demand is about 40, so twice that stays below
  // the cap of 200.
  Offer(2 * d - 1, y);
  EXPECT_EQ(Contract_IsOfferAccepted(), 0);
  Offer(2 * d, y);
  EXPECT_EQ(Contract_IsOfferAccepted(), 1);
  PR_SetI8(ById(2), PR_TEAM_MOOD_B, -50);
  // Has to run again after the loyalty changes, as the demand was stored at the previous start. At
  // -50 it grows by a factor of 1.25, and 200 points still cover twice that.
  Contract_StartOffer(ById(2));  // the demand rises with the disloyalty
  Offer(200, Contract_GetNegotiationDesiredYears());
  ASSERT_EQ(Contract_IsOfferAccepted(), 1);
  // The terms pass the acceptance test, yet the answer step turns them down for his disloyalty.
  // His contract and next salary must stay untouched.
  Contract_ResignOfferAnswer(3, 1, nullptr);
  EXPECT_EQ(PR_GetI8(ById(2), PR_CONTRACT_YEARS), 1) << "he refuses anyway";
  EXPECT_EQ(PR_GetI32(ById(2), PR_NEXT_SALARY), 0);
}

TEST_F(ContractsTest, TwoShortOffersAndHeStormsOutAndWillNotTalkAgain) {
  PlayerTable t;
  Own(t, 1, "Al Ace", -1);
  Load(t);
  SetMoney(kDealUser, 500, 0.0f);
  PlayerRecord* p = ById(1);
  Contract_OpenNegotiation(0);
  char text[DIALOG_CUSTOM_TEXT] = {};
  const char* expected[] = {"Al Ace rejects your offer!", "Al Ace storms out of the negotiating room!"};
  i32 before = 0;
  // Each round costs 6 to 8 patience. After the first he stands at -6 to -8 and still talks; after
  // the second at -12 to -16, past the -10 limit, so the text changes and the next entry is
  // refused.
  for (const char* want : expected) {
    ASSERT_EQ(Contract_CheckEntry(p, text), CONTRACT_ENTRY_OFFER);
    Contract_StartOffer(p);
    // Six points short at the desired length, so the shortfall is not enlarged by a years
    // discount.
    Offer(Contract_GetNegotiationDemand() - 6, Contract_GetNegotiationDesiredYears());
    Contract_ResignOfferAnswer(3, 1, nullptr);
    EXPECT_EQ(PR_GetI8(p, PR_TEAM), -1);
    // Opening the dialog is what charges the patience, so it comes before both the reading of the
    // field and the request for the text, which depends on the new total.
    Contract_RejectionText(0, 0, nullptr);  // the rejection opens
    const i32 now = PR_GetI32(p, PR_NEXT_SALARY);
    EXPECT_GE(before - now, 6);
    EXPECT_LE(before - now, 8);
    before = now;
    EXPECT_EQ(Text(Contract_RejectionText), want);
  }
  EXPECT_EQ(Contract_CheckEntry(p, text), CONTRACT_ENTRY_REFUSED);
  EXPECT_EQ(std::string(text), "Al Ace doesn't want to talk to you anymore!");
}

TEST_F(ContractsTest, RejectionsByStanceAndNameWhenReSigning) {
  const struct {
    const char* name;
    i32 stance;
    const char* text;
  } cases[] = {
      {"B", 1, "B's agent tells you, \"My client wants to test the free agent market.  It's going to take a lot to "
               "convince him otherwise.\""},
      {"C", 1, "C appears determined to test the free agent market.  Maybe a lucrative contract offer would change "
               "his mind?"},
      {"A", 1, "A tells you, \"Show me the budget points!  SHOW ME THE BUDGET POINTS!!!!\""},
      {"B", 2, "B has given up on your team and refuses to re-sign."},
      {"C", 2, "C's agent tells you, \"My client wants regular playing time on a winning team with a good GM.  "
               "Therefore, he will not be playing for you next year.\""},
      {"A", 2, "A has had enough of your team.  You won't be able to re-sign him."},
      {"A", 0, "A rejects your offer!"},
  };
  // Stances 1 and 2 have three texts each, chosen by the same name hash as the opening quotes.
  // Stance 0 uses the plain rejection whatever the name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    PlayerTable t;
    PR_SetI8(&Own(t, 1, c.name), PR_RESIGN_ATTITUDE, c.stance);
    Load(t);
    PlayerRecord* p = ById(1);
    Contract_OpenNegotiation(1);
    Contract_StartOffer(p);
    Offer(Contract_GetNegotiationDemand(), Contract_GetNegotiationDesiredYears());  // short of nothing
    const i32 loyalty = PR_GetI8(p, PR_TEAM_MOOD_B);
    // The loyalty is lost when the dialog opens, even though this offer matches the demand. The
    // old value is therefore read first.
    Contract_RejectionText(0, 0, nullptr);
    EXPECT_LE(PR_GetI8(p, PR_TEAM_MOOD_B), loyalty - 1) << "loyalty falls 1-10";
    EXPECT_GE(PR_GetI8(p, PR_TEAM_MOOD_B), loyalty - 10);
    EXPECT_EQ(Text(Contract_RejectionText), c.text);
    Contract_CloseNegotiation();
  }
}

TEST_F(ContractsTest, ReSigningAddsTheYearsWithTheNewSalaryFromNextYear) {
  PlayerTable t;
  Own(t, 1, "Al Ace");
  Load(t);
  // Empties the news so that slot 0 can only hold the entry made by this extension.
  News_ResetRing();
  PlayerRecord* p = ById(1);
  Contract_OpenNegotiation(1);
  Contract_StartOffer(p);
  Offer(Contract_GetNegotiationDemand() + 1, 3);
  const i32 bp = Contract_GetOfferBP();
  // Three years may not be what he wants, and the discount could push an offer just above the
  // demand below it. The highest price then gets the offer accepted.
  if (!Contract_IsOfferAccepted()) Offer(200, 3);
  ASSERT_EQ(Contract_IsOfferAccepted(), 1);
  Contract_ResignOfferAnswer(3, 1, nullptr);
  // The three offered years are added to the one still running: 1 + 3 = 4.
  EXPECT_EQ(PR_GetI8(p, PR_CONTRACT_YEARS), 4);
  EXPECT_EQ(PR_GetI16(p, PR_SALARY), 30) << "this year's salary stays";
  // The agreed price waits in PR_NEXT_SALARY. The same field holds lost patience as a negative
  // number, so its sign tells the two uses apart.
  EXPECT_EQ(PR_GetI32(p, PR_NEXT_SALARY), Contract_GetOfferBP());
  (void)bp;
  const NewsEntry* e = News_GetSlot(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(ReadLE16(e->kind), NEWS_CONTRACT_EXTENSION);
  EXPECT_EQ(Text(Contract_AcceptedText), "Al Ace accepts your offer!");
}

TEST_F(ContractsTest, SigningAFreeAgentInSeasonPutsHimInTheMinors) {
  PlayerTable t;
  Own(t, 1, "Al Ace", -1);
  Load(t);
  SetMoney(kDealUser, 500, 0.0f);
  PlayerRecord* p = ById(1);
  // Gives him some lost patience from earlier talks, so the final check can show that signing
  // clears it.
  PR_SetI32(p, PR_NEXT_SALARY, -4);
  Contract_OpenNegotiation(0);
  Contract_StartOffer(p);
  Offer(200, Contract_GetNegotiationDesiredYears());
  ASSERT_EQ(Contract_IsOfferAccepted(), 1);
  Contract_ResignOfferAnswer(3, 1, nullptr);
  EXPECT_EQ(PR_GetI8(p, PR_TEAM), kDealUser);
  EXPECT_EQ(PR_GetI8(p, PR_MAJOR_ROSTER), 0);
  // Unlike an extension, a signing takes effect at once: the price goes straight into the current
  // salary, and the contract has just the offered years, with none added.
  EXPECT_EQ(PR_GetI16(p, PR_SALARY), 200);
  EXPECT_EQ(PR_GetI8(p, PR_CONTRACT_YEARS), Contract_GetNegotiationDesiredYears());
  EXPECT_EQ(PR_GetI32(p, PR_NEXT_SALARY), 0) << "patience forgotten";
}

TEST_F(ContractsTest, ReleasesAskWithTheCostOrRefuseWithoutMoney) {
  PlayerTable t;
  Own(t, 1, "Al Ace");
  PR_SetI8(&Own(t, 2, "Bo Bat"), PR_CONTRACT_YEARS, 3);
  Load(t);
  SetMoney(kDealUser, 500, 0.0f);
  char text[DIALOG_CUSTOM_TEXT] = {};
  i32 cost = -1;
  // The check also notes which player is meant, as the answer callback is given no player. It must
  // therefore come before each answer.
  ASSERT_EQ(Contract_CheckRelease(ById(2), text, &cost), 1);
  EXPECT_EQ(cost, static_cast<i32>(Contract_ReleaseCost(ById(2))));
  EXPECT_GE(cost, 1);
  EXPECT_EQ(std::string(text), "You are about to release Bo Bat to free agency!  Let him go at a cost of " +
                                   std::to_string(cost) + " BP's?");
  SetMoney(kDealUser, 0, 0.0f);
  EXPECT_EQ(Contract_CheckRelease(ById(2), text, &cost), 0);
  EXPECT_EQ(std::string(text), "You do not have enough budget points to release this player.");
  SetMoney(kDealUser, 500, 0.0f);
  // Asked again because the check before it was refused for lack of money; only an accepted check
  // should lead to an answer.
  ASSERT_EQ(Contract_CheckRelease(ById(2), text, &cost), 1);
  Contract_ReleaseAnswer(3, 1, nullptr);
  EXPECT_EQ(PR_GetI8(ById(2), PR_TEAM), -1);
  // Without finances a release is free, and the question leaves out the cost instead of naming 0.
  Plain();
  ASSERT_EQ(Contract_CheckRelease(ById(1), text, &cost), 1);
  EXPECT_EQ(cost, 0);
  EXPECT_EQ(std::string(text), "You are about to release Al Ace to free agency!  Let him go?");
  Contract_ReleaseAnswer(3, 0, nullptr);
  EXPECT_EQ(PR_GetI8(ById(1), PR_TEAM), kDealUser) << "no keeps him";
}

TEST_F(ContractsTest, TheComputersExtensionByLoyaltyRoomAndValue) {
  PlayerTable t;
  Own(t, 1, "Al Ace", 3);
  Load(t);
  SetMoney(3, 900, 500.0f);
  PlayerRecord* p = ById(1);
  // Loyal and content: accepted sooner or later, for the drawn years + 2
  // plus this one.
  bool extended = false;
  // Acceptance depends on draws, so up to 40 seeds are tried. Loyalty, mood and years are reset
  // each time, because a declined offer lowers loyalty and would make the later tries harder.
  for (u32 seed = 1; seed <= 40 && !extended; ++seed) {
    PR_SetI8(p, PR_TEAM_MOOD_B, 99);
    PR_SetI8(p, PR_TEAM_MOOD_A, 50);
    PR_SetI8(p, PR_CONTRACT_YEARS, 1);
    Rand_SeedFresh(seed);
    Contract_CpuExtend(3, p);
    // A positive next salary marks an agreed extension.
    extended = PR_GetI32(p, PR_NEXT_SALARY) > 0;
  }
  ASSERT_TRUE(extended);
  // The smallest draw gives 1 + 2 + 1 = 4 years and the largest 3 + 2 + 1 = 6.
  EXPECT_GE(PR_GetI8(p, PR_CONTRACT_YEARS), 4) << "1-3 drawn + 2 + the current year";
  EXPECT_LE(PR_GetI8(p, PR_CONTRACT_YEARS), 6);
  EXPECT_GE(PR_GetI32(p, PR_NEXT_SALARY), 34);
  // A disloyal player declines and grows less loyal.
  PR_SetI32(p, PR_NEXT_SALARY, 0);
  // The accepted extension left a longer contract and a next salary behind. Both are put back so
  // that he is again in his last year with nothing agreed.
  PR_SetI8(p, PR_CONTRACT_YEARS, 1);
  PR_SetI8(p, PR_TEAM_MOOD_B, -50);
  Contract_CpuExtend(3, p);
  EXPECT_EQ(PR_GetI8(p, PR_CONTRACT_YEARS), 1);
  EXPECT_LE(PR_GetI8(p, PR_TEAM_MOOD_B), -51);
  // No room next year: no offer at all.
  SetMoney(3, 0, -500.0f);
  // Back to full loyalty, so the missing money is the only thing that can prevent an extension. An
  // unchanged loyalty then proves that no offer was made, since a declined one would have lowered
  // it.
  PR_SetI8(p, PR_TEAM_MOOD_B, 99);
  for (u32 seed = 1; seed <= 10; ++seed) {
    Rand_SeedFresh(seed);
    Contract_CpuExtend(3, p);
  }
  EXPECT_EQ(PR_GetI8(p, PR_CONTRACT_YEARS), 1);
  EXPECT_EQ(PR_GetI8(p, PR_TEAM_MOOD_B), 99) << "nothing was offered, nothing declined";
}

TEST_F(ContractsTest, TheOfferScreenAnswersItsQuoteOfferAndPanelLabel) {
  PlayerTable t;
  PR_SetI8(&Own(t, 1, "B"), PR_RESIGN_ATTITUDE, 2);
  Load(t);
  Contract_OpenNegotiation(1);
  Contract_StartOffer(ById(1));
  auto ask = [](u16 kind, u16 object) {
    const ScreenMessage m{kind, object, SYM_Franchise_Resign_Offer, 0, 1.0f / 60.0f, 0, nullptr};
    void* reply = Contract_PagesHandler(m);
    return reply ? std::string(static_cast<const char*>(reply) + MOVIE_REPLY_TEXT_OFFSET) : std::string("<none>");
  };
  EXPECT_EQ(ask(SYM_stringDataRequest, SYM_StatsBotmA_Field), "\"Don't bother.\"");
  // One field carries both numbers, the points on the first line and the years on the second.
  EXPECT_EQ(ask(SYM_stringDataRequest, SYM_StatsBotmB_Field),
            std::to_string(Contract_GetOfferBP()) + "\n" + std::to_string(Contract_GetOfferYears()));
  EXPECT_EQ(ask(SYM_stringDataRequest, SYM_StatsLabel_Field), "Player Ratings");
  EXPECT_EQ(ask(SYM_stringDataRequest, SYM_TeamName_Field), "<none>") << "not the offer's";
  // Kind and object match a request answered above; only the menu differs, so the menu alone must
  // cause the null.
  const ScreenMessage other{SYM_stringDataRequest, SYM_StatsBotmA_Field, SYM_Season_Main_Menu, 0, 0.0f, 0, nullptr};
  EXPECT_EQ(Contract_PagesHandler(other), nullptr) << "another menu is not answered";
}

}  // namespace
