// Coach reports, advice and trade ideas on a franchise of the sample
// league: repeatable answers, the roster texts, the trading deadline, the
// promotion and potential answers, the advice lists, and the manager's four
// trade ideas.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/mem.h"
#include "base/rand.h"
#include "desk_fixture.h"
#include "franchise/coach_reports.h"
#include "franchise_world.h"
#include "roster/lineup_checks.h"
#include "roster/roster_check.h"
#include "roster/team_rating.h"
#include "roster/trade.h"
#include "screens/listview.h"
#include "season/calendar.h"
#include "season/season_record.h"

namespace {

// Drives the coach-report and trade-idea handlers with the messages a running menu would send,
// then compares the texts, replies and queued pages that come back. Each test first bends the
// franchise into one situation by writing straight to player, team or season records, and only
// then asks. The report code takes its page and topic from a separate earlier call, so a question
// is two calls in a fixed order. The trade-idea tests go further: they enter the menu, pump the
// dialog callback by hand until the search ends, and watch the memory pool's mark depth to see
// that the block taken on entry is given back.
constexpr const char* kFixRotation =
    "Why don't you fix up your pitching rotation so I can get a good look at what we have and help you decide what "
    "to do.";
constexpr const char* kPastDeadline = "It's past the trading deadline.  Let's make some moves after the season.";
constexpr const char* kNoMoves = "I can't see any good moves right now.";

// The tests treat team 0 as the user's club: its roster and rotation are the ones checked, and its
// record and cash the ones changed.
class CoachReports : public FranchiseWorld {
 protected:
  // The world has to exist before the screen opens on it. The chosen report topic lives outside
  // the fixture, so it is set back to page 0, topic 0 here.
  void SetUp() override {
    Create({}, 3, 0);
    desk_.Open();
    Staff_SetReportTopic(0, 0);
  }
  // Takes things down in the reverse order of SetUp, so the screen closes while the franchise is
  // still there.
  void TearDown() override {
    desk_.Close();
    FranchiseWorld::TearDown();
  }
  // Staff_ReportText is given no page or topic; it answers for the pair stored by the call before
  // it. The answer is returned as a string, so two reports can be held and compared.
  static std::string Report(i32 page, i32 topic) {
    Staff_SetReportTopic(page, topic);
    char text[512];
    Staff_ReportText(text, sizeof text);
    return text;
  }
  // Two things make the deadline count: the season option must be on and today's date must be past
  // the trade deadline. The settings come back as a const pointer, hence the cast. The ASSERT
  // leaves only this helper when it fails, not the test that called it.
  static void PastDeadline() {
    u8* season = Season_GetRecord();
    const_cast<SeasonSettings*>(Season_Settings(season))->tradeDeadline = 1;
    Calendar_SetDate(season + SEASON_TODAY, 0, 7, 2, CALENDAR_TRADE_DEADLINE[DATE_YEAR], 1200);
    ASSERT_EQ(Season_IsPastTradeDeadline(), 1);
  }
  // Each player of the user's club that the test matches.
  template <class F>
  static void ForUser(F f) {
    // Only team value 0 matches, so other clubs' players and records with a negative team value
    // are passed over.
    for (i32 i = 0; i < Players(); ++i)
      if (PlayerRecord* p = Player(i); PR_GetI8(p, PR_TEAM) == 0) f(p);
  }
  // Builds the set of finished texts an answer may come from. Each entry serves as a printf
  // format; one without %s ignores the extra arguments and stays as written, so plain and
  // role-naming lines can share a list.
  static std::set<std::string> Formatted(std::initializer_list<const char*> list, const char* a, const char* b = "") {
    std::set<std::string> out;
    for (const char* t : list) {
      char text[512];
      std::snprintf(text, sizeof text, t, a, b);
      out.insert(text);
    }
    return out;
  }
  // The depth of the pool's mark stack. Taken before and after, it shows whether a screen gave
  // back the block it took.
  static i32 Marks() { return Mem_GetCurrentPool()->markDepth; }
  // The reply's meaning depends on the message kind, so callers unwrap it with TextOf or IntOf.
  static void* Ideas(u16 kind, void* reply = nullptr, u16 object = 0) {
    return Staff_TradeOptionsMenuHandler(
        DeskScreen::Message(kind, SYM_Franchise_TradeOptions_Menu, object, reply));
  }
  DeskScreen desk_;
};

TEST_F(CoachReports, TheSameQuestionTwiceGivesTheSameAnswer) {
  // These three must hold first: with an invalid rotation every topic answers with the rotation
  // text, which names no hitter, and the name check below would fail for the wrong reason.
  ASSERT_EQ(Roster_IsMajorRosterValid(0), 1);
  ASSERT_EQ(Lineup_IsValid(0), 1);
  ASSERT_EQ(Roster_IsRotationValid(0), 1);
  const std::string first = Report(1, 0);
  EXPECT_FALSE(first.empty());
  Rand_Int(&gRandSecond);  // other draws in between change nothing
  EXPECT_EQ(Report(1, 0), first);
  // The name is one of the club's hitters.
  bool named = false;
  ForUser([&](PlayerRecord* p) {
    char name[32];
    PosText_CleanName(name, sizeof name, PR_GetText(p, PR_NAME), 24);
    // Which hitter gets named depends on the sample data, so any match will do. Pitchers are left
    // out, so a report naming only a pitcher does not count.
    if (!PR_IsPitcher(p) && first.find(name) != std::string::npos) named = true;
  });
  EXPECT_TRUE(named) << first;
  EXPECT_EQ(Report(2, 1), Report(2, 1)) << "the pitching coach's progress too";
}

TEST_F(CoachReports, AnInvalidRotationGivesTheRotationTextOnEveryTopic) {
  // Slot 0 for every player on the club leaves no starters, which is enough to make the rotation
  // invalid.
  ForUser([](PlayerRecord* p) { PR_SetI8(p, PR_ROTATION_SLOT, 0); });
  ASSERT_EQ(Roster_IsRotationValid(0), 0);
  // The number of topics on each page, 3 + 2 + 2 + 1, so eight questions are asked in all.
  const i32 topics[4] = {3, 2, 2, 1};
  for (i32 page = 0; page < 4; ++page)
    for (i32 topic = 0; topic < topics[page]; ++topic) EXPECT_EQ(Report(page, topic), kFixRotation) << page << topic;
}

TEST_F(CoachReports, PastTheDeadlineTheTradesTopicOnlyTalks) {
  PastDeadline();
  EXPECT_EQ(Report(0, 0), kPastDeadline);
  Staff_SetReportTopic(0, 0);
  FlashObjectRef ref{};
  // A null reply means the film loop is not shown; when it is shown, the handler returns the
  // reference passed in.
  EXPECT_EQ(Staff_ReportsMenuHandler(DeskScreen::Message(SYM_filmLoopInfoRequest, SYM_Franchise_CoachReports_Menu,
                                                         SYM_ViewTrade_Floop, &ref)),
            nullptr);
  // The press still counts as handled (-1), though it leads nowhere.
  EXPECT_EQ(DeskScreen::IntOf(
                Staff_ReportsMenuHandler(DeskScreen::Message(SYM_advanceButton, SYM_Franchise_CoachReports_Menu))),
            -1);
  EXPECT_EQ(desk_.Queued(), 0) << "the advance button does nothing";
}

TEST_F(CoachReports, NoBetterReplacementMeansNoMoves) {
  // Minor leaguers of no worth: none is better than whoever goes down.
  record_[GMC_OPTIONS + FOPT_SCOUTING] = 0;
  ForUser([](PlayerRecord* p) {
    if (PR_GetI8(p, PR_MAJOR_ROSTER) == 0) PR_SetI8(p, PR_OVERALL, 0);
  });
  EXPECT_EQ(Report(0, 1), kNoMoves);
}

TEST_F(CoachReports, ThePotentialBands) {
  record_[GMC_OPTIONS + FOPT_SCOUTING] = 0;  // the potentials as they are
  i32 minors = 0;
  ForUser([&](PlayerRecord* p) {
    if (PR_GetI8(p, PR_MAJOR_ROSTER) == 0) ++minors;
  });
  // The answers are about minor leaguers, so a club without them could not show the bands.
  ASSERT_GT(minors, 0);
  // potential -> the answers it may give
  const struct { i32 potential; std::set<std::string> (*answers)(); } cases[] = {
      {64, [] { return std::set<std::string>{"low"}; }},
      {65, [] { return std::set<std::string>{"I have no news on players' potentials for you right now."}; }},
      {80, [] { return std::set<std::string>{"I have no news on players' potentials for you right now."}; }},
      {81, [] { return std::set<std::string>{"high"}; }},
  };
  // The four values sit on both sides of each edge: 64 is low, 65 and 80 are the two ends of the
  // middle band, 81 is high.
  for (const auto& c : cases) {
    // Every player on the club gets the same potential, so the band is the same whichever player
    // the report picks.
    ForUser([&](PlayerRecord* p) { PR_SetI8(p, PR_POTENTIAL, c.potential); });
    const std::string text = Report(3, 0);
    const std::set<std::string> answers = c.answers();
    // "low" and "high" are tags, not answers: those texts are recognised by a fragment of their
    // wording. The middle band has one fixed sentence, so 65 and 80 fall to the last branch and
    // must match it whole.
    if (answers.count("low")) {
      EXPECT_TRUE(text.find("Minors indefinitely") != std::string::npos ||
                  text.find("isn't worth it") != std::string::npos ||
                  text.find("career minor leaguer") != std::string::npos ||
                  text.find("is not very good") != std::string::npos)
          << text;
    } else if (answers.count("high")) {
      EXPECT_TRUE(text.find("great talent") != std::string::npos ||
                  text.find("top prospects") != std::string::npos ||
                  text.find("playing in the majors") != std::string::npos ||
                  text.find("great outlook") != std::string::npos)
          << text;
    } else {
      EXPECT_TRUE(answers.count(text)) << c.potential << ": " << text;
    }
  }
}

TEST_F(CoachReports, TheAdviceListsByDeadlineBudgetAndRecord) {
  u8* team = TeamDB_GetTeam(0);
  // Read once for all the lists, since the later steps change only wins, losses, cash and the
  // date, not the players.
  const char* role = Rating_GetPlayerRoleName(0);
  const auto deadline = Formatted({"We need better players next year.", "We need to work on improving the roster this winter.",
                                   "We should try to sign a star %s before next season.",
                                   "We should sign a good %s this offseason."},
                                  role);
  const auto good = Formatted({"We've got a good team, but a quality batboy might put us over the top.",
                               "If our third-base coach stays effective, we've got a good shot at the pennant.",
                               "Our team is good enough.", "We have everyone we need.",
                               "This team is rock-solid.  We don't need to make any moves."},
                              role);
  const auto contendingLow = Formatted(
      {"My psychic amigo tells me that true love and the playoffs are in my future.  Too bad they both require a big "
       "budget.",
       "I wish we could afford to beef up the lineup for the pennant race.",
       "It would be nice to have a solid %s to help us down the stretch this year, but we probably can't afford it.",
       "If we had more room in our budget, a %s would make a nice addition to the team.",
       "We could improve the team's chances at the division title by dumping salary and getting cheap help."},
      role);
  const auto weakRich = Formatted(
      {"Let's stick with our current roster and see how they do.",
       "Maybe if we gave away bobble-head dolls every day, we could get some fans to show up.",
       "We might have a chance if we can pick up a big name %s, but it's probably a long shot.",
       "We could use a big name %s, but whether that would put us in contention remains to be seen.",
       "We're probably not going to be contenders this year, but with our remaining budget points we could get a %s "
       "to help us win a few more games."},
      role);
  // Writes the record and cash straight into the team's bytes, little-endian, so a case needs no
  // games played. 80-20 is a .800 club, 60-40 is .600 and 40-60 is .400.
  auto set = [&](i32 wins, i32 losses, f32 cash) {
    WriteLE16(team + TR_WINS, static_cast<u16>(wins));
    WriteLE16(team + TR_LOSSES, static_cast<u16>(losses));
    WriteLEF32(team + TR_CASH, cash);
  };
  // wins, losses, cash -> the list
  set(80, 20, 5000.0f);
  // The second Report runs only if the check fails; since a repeated question gets the same
  // answer, the message shows the text that was refused.
  EXPECT_TRUE(good.count(Report(0, 2))) << Report(0, 2);
  set(60, 40, -5000.0f);
  EXPECT_TRUE(contendingLow.count(Report(0, 2))) << Report(0, 2);
  set(40, 60, 5000.0f);
  EXPECT_TRUE(weakRich.count(Report(0, 2))) << Report(0, 2);
  // Comes last because the date outranks the record: the 80-20 club with 5000 in cash, answered
  // from the good list above, now gets the deadline list.
  PastDeadline();
  set(80, 20, 5000.0f);
  EXPECT_TRUE(deadline.count(Report(0, 2))) << Report(0, 2);
}

TEST_F(CoachReports, TheManagersFourTradeIdeas) {
  const i32 marks = Marks();
  Ideas(SYM_firstOfScreen);
  // Entering the menu pushes one mark; the checks at the end expect it popped exactly once.
  EXPECT_EQ(Marks(), marks + 1);
  Ideas(SYM_startOfScreen);
  EXPECT_EQ(DeskScreen::DialogText(), "Negotiating trades...");
  DialogAnswerFn step = DMV_GetDialogCallback();
  step(0, 0, nullptr);
  // Message 2 does one frame of the search. The loop ends early if another dialog takes over, and
  // the limit of 10 keeps a stuck search from hanging the run.
  for (i32 frame = 0; frame < 10 && DMV_GetDialogCallback() == step; ++frame) step(2, 0, nullptr);
  ASSERT_EQ(Staff_TradeIdeasComplete(), 1) << DeskScreen::DialogText();
  // Four ideas, each of another club's players for the user's.
  std::string teams = DeskScreen::TextOf(Ideas(SYM_stringDataRequest, nullptr, SYM_StatsBotmA_Field));
  // Each idea's line ends in a newline, so four newlines mean four ideas.
  EXPECT_EQ(std::count(teams.begin(), teams.end(), '\n'), 4) << teams;
  for (i32 idea = 0; idea < 4; ++idea) {
    // Side 0 is what the user would get and side 1 what he would give; index 0 is the first player
    // on each side.
    const PlayerRecord* other = Staff_GetTradeOptionPlayer(0, 0);
    const PlayerRecord* mine = Staff_GetTradeOptionPlayer(1, 0);
    ASSERT_NE(other, nullptr) << idea;
    ASSERT_NE(mine, nullptr) << idea;
    EXPECT_NE(PR_GetI8(other, PR_TEAM), 0);
    EXPECT_EQ(PR_GetI8(mine, PR_TEAM), 0);
    Ideas(SYM_downButton);
  }
  // The last idea opened in the trade screen.
  PlayerRecord* other = Staff_GetTradeOptionPlayer(0, 0);
  // Offers are looked up by club, so the partner is noted while the player still belongs to it;
  // his team is overwritten further down.
  const i32 partner = PR_GetI8(other, PR_TEAM);
  // The button only opens a question. The trade is staged, and the next page queued, by the answer
  // sent to the dialog's callback below.
  EXPECT_EQ(DeskScreen::IntOf(Ideas(SYM_advanceButton)), -1);
  EXPECT_EQ(Dialog_GetBox()->dialog, SYM_TradeOptions_Dialog);
  DMV_GetDialogCallback()(3, 0, nullptr);
  EXPECT_EQ(Trade_GetOfferedPlayer(partner, 0), other) << "staged for the trade screen";
  EXPECT_NE(desk_.Queued(), 0);
  // Back from the trade screen with the trade carried out: the previous page.
  PR_SetI8(other, PR_TEAM, 0);
  // Without this, the page queued by the confirmed trade could be mistaken for the one the next
  // message asks for.
  desk_.ClearQueue();
  Ideas(SYM_startOfScreen);
  EXPECT_EQ(desk_.Queued(), SYM_PreviousPage);
  EXPECT_EQ(Marks(), marks) << "the block released once";
  EXPECT_EQ(Staff_TradeIdeasComplete(), 0);
  // The mark is already popped by now, so leaving the menu must not pop a second one belonging to
  // someone else.
  Ideas(SYM_BackButton);
  EXPECT_EQ(Marks(), marks);
}

TEST_F(CoachReports, NoTradeFoundSaysSoAndGoesBack) {
  // Nobody plays for another club: no trade to find.
  for (i32 i = 0; i < Players(); ++i)
    if (PR_GetI8(Player(i), PR_TEAM) != 0) PR_SetI8(Player(i), PR_TEAM, -1);
  const i32 marks = Marks();
  Ideas(SYM_firstOfScreen);
  Ideas(SYM_startOfScreen);
  DialogAnswerFn step = DMV_GetDialogCallback();
  step(0, 0, nullptr);
  // A single frame is enough here: with no other club to deal with, the search gives up and shows
  // its apology.
  step(2, 0, nullptr);
  EXPECT_EQ(DeskScreen::DialogText(), "Sorry, I couldn't find any trades worth making.");
  // Closing the apology does both jobs, queuing the way back and releasing the mark pushed on
  // entry.
  DMV_GetDialogCallback()(3, 0, nullptr);
  EXPECT_EQ(desk_.Queued(), SYM_PreviousPage);
  EXPECT_EQ(Marks(), marks);
  EXPECT_EQ(Staff_TradeIdeasComplete(), 0);
}

}  // namespace
