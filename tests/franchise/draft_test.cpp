// The player draft on a franchise of the sample league: the rounds' orders,
// the computer's pick with its caps, needs and ties, the minor-league
// rounds, the user's limits, the menus after a pick and the end.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/mem.h"
#include "base/rand.h"
#include "franchise/draft.h"
#include "franchise/franchise_log.h"
#include "franchise_world.h"
#include "frontend/flash_symbol_ids.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "roster/trade.h"
#include "season/season_record.h"

namespace {

// Exercises the draft at three levels: the order of clubs in a round, a single pick by the
// computer or the user, and the whole minor-league draft run frame by frame through its dialog
// steps. The tests share the draft's one global data block, which must be begun before it is read
// and is often moved straight to a given round and pick to reach a rule quickly. Player records
// carry the outcome, as a player's team value says whether he is in the pool or on a club. A draft
// also takes a mark on the memory pool, and the fixture checks that it is given back.
class DraftTest : public FranchiseWorld {
 protected:
  // The depth is noted after the world is built, so only marks left by a draft can make the check
  // at the end fail.
  void SetUp() override {
    Create({}, 3, 0);
    marks_ = Mem_GetCurrentPool()->markDepth;
  }
  // Releases whatever draft a test left open. Some tests have already released theirs, so a second
  // release must do nothing.
  void TearDown() override {
    Draft_Release();
    EXPECT_EQ(Mem_GetCurrentPool()->markDepth, marks_) << "every draft's mark popped";
    FranchiseWorld::TearDown();
  }
  // A draft of the kind without its start's side effects on the league (the
  // kind-1 release of every player), for the order and pick rules.
  static DraftData* Begin(i32 kind) {
    // The draft starts as kind 0 and the kind is overwritten afterwards, so the data says kind 1
    // without that kind's start having run.
    Draft_Begin(0);
    Draft_GetData()->kind = kind;
    return Draft_GetData();
  }
  // A writable view into the season record itself, so a change made through it is seen by the
  // draft code at once.
  static SeasonSettings* Settings() { return reinterpret_cast<SeasonSettings*>(Season_GetRecord() + SEASON_SETTINGS); }
  static void SetOrderOption(u8 option) { Settings()->fantasyDraft = option; }
  // Thirty different values with a smallest of 0 and a largest of 29 can only be the numbers 0 to
  // 29, each once. The set is sorted, so its two ends are those extremes.
  static bool IsPermutation(const i32* order) {
    std::set<i32> seen(order, order + 30);
    return seen.size() == 30 && *seen.begin() == 0 && *seen.rbegin() == 29;
  }
  static void SetWins(const i32 wins[30]) {
    for (i32 t = 0; t < 30; ++t)
      WriteLE32(GMCareer_GetRecord() + GMC_SEASON_WINS + 4u * static_cast<u32>(t), static_cast<u32>(wins[t]));
  }
  int marks_ = 0;
};

TEST_F(DraftTest, ARandomRoundIsAPermutationForEveryDrawAndStep) {
  // The first draw at 0, mid-range, just below 1 and exactly 1.0; every
  // step 1-30.
  for (f32 u1 : {0.0f, 0.4f, 0.99999f, 1.0f})
    for (i32 k = 1; k <= 30; ++k) {
      i32 order[30];
      // The second draw picks the step: k = 1 gives 0.0 and k = 30 gives 1.0, so both ends of its
      // range are covered too.
      Draft_DrawRandomOrder(u1, static_cast<f32>(k - 1) / 29.0f, order);
      ASSERT_TRUE(IsPermutation(order)) << "u1 " << u1 << " step " << k;
      // Clubs end at 29, so a draw of exactly 1.0 must not run one past the last.
      if (u1 == 1.0f) {
        EXPECT_EQ(order[0], 29) << "a draw of 1.0 starts at the last club";
      }
    }
}

TEST_F(DraftTest, TheOrderOptionsRepeatReverseOrRedrawEachRound) {
  // option -> round 2 against round 1
  enum Shape { kSame, kReversed, kRedrawn };
  const struct {
    u8 option;
    // Option 7 stands for a value with no rule of its own; like 0 and 1 it is expected to redraw.
    Shape shape;
  } cases[] = {{1, kRedrawn}, {2, kSame}, {3, kReversed}, {0, kRedrawn}, {7, kRedrawn}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.option});
    SetOrderOption(c.option);
    DraftData* d = Begin(1);
    // Thirty calls go through round 1 and the 31st opens round 2, which is when the second order
    // can be compared.
    for (i32 i = 0; i < 31; ++i) ASSERT_EQ(Draft_AdvancePick(), 1);
    ASSERT_EQ(d->round, 2);
    ASSERT_TRUE(IsPermutation(d->order[0]));
    ASSERT_TRUE(IsPermutation(d->order[1]));
    std::vector<i32> r1(d->order[0], d->order[0] + 30), r2(d->order[1], d->order[1] + 30);
    if (c.shape == kSame) {
      EXPECT_EQ(r2, r1);
    }
    // A redrawn round is held only to being a permutation, since a random order may by chance
    // equal the one before.
    if (c.shape == kReversed) {
      EXPECT_EQ(r2.front(), r1.back()) << "the 30th pick of round 1 picks first in round 2";
      std::reverse(r1.begin(), r1.end());
      EXPECT_EQ(r2, r1);
    }
    EXPECT_EQ(d->onClock, r2[0]);
    EXPECT_EQ(Season_GetSideTeam(0), r2[0]) << "side 0 follows the club on the clock";
    // The next case begins a draft of its own, so this one's mark has to be popped first.
    Draft_Release();
  }
}

TEST_F(DraftTest, TheAmateurOrderGoesByLastSeasonsWinsFewestFirstTiesByIndex) {
  i32 wins[30];
  // Gives 80, 82, 84, 81, 83 and then repeats, so each total is shared by six clubs before club 12
  // is singled out with 50.
  for (i32 t = 0; t < 30; ++t) wins[t] = 80 + (t * 7) % 5;  // many ties
  wins[12] = 50;
  SetWins(wins);
  DraftData* d = Begin(0);
  // Five rounds of thirty picks, so all five orders are filled in by the end.
  for (i32 i = 0; i < 5 * 30; ++i) ASSERT_EQ(Draft_AdvancePick(), 1);
  std::vector<i32> expected(30);
  for (i32 t = 0; t < 30; ++t) expected[t] = t;
  // A stable sort keeps clubs with equal wins in index order, which is the tie rule under test: 12
  // comes first, then 0, 5, 10 and so on.
  std::stable_sort(expected.begin(), expected.end(), [&](i32 a, i32 b) { return wins[a] < wins[b]; });
  for (i32 round = 0; round < 5; ++round)
    EXPECT_EQ(std::vector<i32>(d->order[round], d->order[round] + 30), expected) << "round " << round + 1;
  EXPECT_EQ(expected[0], 12);
}

TEST_F(DraftTest, TheComputersCapKeepsItsReserveInRoundTwenty) {
  // An initial draft with team finances, round 20: cap = budget - 6.
  Draft_Begin(1);
  DraftData* d = Draft_GetData();
  ASSERT_EQ(d->kind, 1);
  d->round = 20;
  const i32 team = 4;
  // The best catcher of the pool (the most needed filter) costs 45.
  PlayerRecord* best = nullptr;
  // ties counts the other catchers worth as much as the best so far. It is raised before the best
  // is replaced and cleared when a better one turns up: values 7, 7, 9 take it to 0, 1 and back to
  // 0.
  i32 bestValue = -1, ties = 0;
  for (i32 i = 0; i < Players(); ++i) {
    PlayerRecord* p = Player(i);
    if (PR_GetI8(p, PR_TEAM) != -1 || !Draft_PlayerInFilter(p, 0)) continue;
    const i32 v = Trade_GetPlayerValue(p, team);
    ties += v == bestValue;
    if (v > bestValue) best = p, bestValue = v, ties = 0;
  }
  ASSERT_NE(best, nullptr);
  // Equal candidates are settled by chance, so a tie here would make the result below vary from
  // run to run.
  ASSERT_EQ(ties, 0) << "a single best catcher";
  PR_SetI16(best, PR_SALARY, 45);
  // budget -> whether the best catcher is taken
  const struct {
    // At 50 the cap is 44 and the catcher at 45 is out of reach; at 51 the cap is 45 and he just
    // fits.
    i32 budget;
    bool taken;
  } cases[] = {{50, false}, {51, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.budget);
    // The case before may have signed him, so he goes back to the pool, and the club is emptied to
    // make catchers its most needed filter again.
    StatsDB_SetPlayerTeam(best, -1, 0);
    for (i32 i = 0; i < Players(); ++i)
      if (PR_GetI8(Player(i), PR_TEAM) == team) StatsDB_SetPlayerTeam(Player(i), -1, 0);
    d->budget[team] = c.budget;
    // Round 20 is stored at index 19. Its picks are wiped so that the first one read back is the
    // pick made in this case.
    std::fill(&d->picks[19][0], &d->picks[19][0] + 30, 0);
    Draft_CpuPick(team);
    PlayerRecord* picked = Draft_GetPick(0, 20);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked == best, c.taken);
    EXPECT_LE(PR_GetI16(picked, PR_SALARY), c.budget - 6);
    EXPECT_TRUE(Draft_PlayerInFilter(picked, 0)) << "the most needed filter: catchers";
    EXPECT_EQ(PR_GetI8(picked, PR_TEAM), team);
    EXPECT_EQ(PR_GetI8(picked, PR_MAJOR_ROSTER), 1);
    EXPECT_EQ(d->budget[team], c.budget - PR_GetI16(picked, PR_SALARY));
  }
}

TEST_F(DraftTest, OfTwoEqualCandidatesTheLaterIsTakenAboutHalfTheTime) {
  // Only two prospects, the second a copy of the first.
  for (i32 i = 0; i < Players(); ++i)
    if (PR_GetI8(Player(i), PR_TEAM) == -3) PR_SetI8(Player(i), PR_TEAM, -1);
  PlayerRecord* a = nullptr;
  PlayerRecord* b = nullptr;
  for (i32 i = 0; i < Players() && !b; ++i) {
    // Both players come from clubs and share a position, and the first two found are used.
    PlayerRecord* p = Player(i);
    if (PR_GetI8(p, PR_TEAM) < 0 || PR_GetI8(p, PR_TEAM) >= 30 || PR_GetI8(p, PR_POSITION) != 6) continue;
    if (!a) a = p;
    else b = p;
  }
  ASSERT_TRUE(a && b);
  const i32 idB = PR_GetI16(b, PR_PLAYER_ID);
  std::memcpy(b->bytes, a->bytes, PLAYER_RECORD_SIZE);
  // The copy takes over the first player's id as well, so the second gets his own back and the two
  // can still be told apart.
  PR_SetI16(b, PR_PLAYER_ID, idB);
  DraftData* d = Begin(0);
  Draft_AdvancePick();
  i32 later = 0;
  constexpr i32 kTries = 200;
  for (i32 i = 0; i < kTries; ++i) {
    // A pick moves the player onto a club, so both are returned to the prospects' value, -3,
    // before each try.
    PR_SetI8(a, PR_TEAM, -3);
    PR_SetI8(b, PR_TEAM, -3);
    std::fill(&d->picks[0][0], &d->picks[0][0] + 30, 0);
    Draft_CpuPick(7);
    PlayerRecord* picked = Draft_GetPick(0, 1);
    ASSERT_TRUE(picked == a || picked == b);
    later += picked == b;
  }
  // An even chance gives about 100 of 200, with a spread of about 7. The limits of 60 and 140 lie
  // more than five spreads away, so a fair choice practically never fails.
  EXPECT_GT(later, kTries * 3 / 10);
  EXPECT_LT(later, kTries * 7 / 10);
}

TEST_F(DraftTest, FromRoundTwentySixFreeAgentsCostNothingAndGoToTheMinors) {
  DraftData* d = Begin(1);
  d->round = 25;
  d->pick = 29;
  // Sets up the last pick of round 25, including the club that makes it, so that a single advance
  // crosses into the minor-league rounds.
  d->order[24][29] = 3;
  ASSERT_EQ(Draft_IsMinorLeagueMode(), 0);
  ASSERT_EQ(Draft_AdvancePick(), 1);
  EXPECT_EQ(d->round, 26);
  EXPECT_EQ(Draft_IsMinorLeagueMode(), 1);
  i32 free = 0;
  for (i32 i = 0; i < Players(); ++i)
    if (PR_GetI8(Player(i), PR_TEAM) == -1) {
      ++free;
      // Crossing into round 26 is what sets the pool's salaries to 0; nothing in this test does
      // so.
      ASSERT_EQ(PR_GetI16(Player(i), PR_SALARY), 0) << i;
    }
  ASSERT_GT(free, 0);
  Draft_CpuPick(d->onClock);
  PlayerRecord* picked = Draft_GetPick(0, 26);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(PR_GetI8(picked, PR_MAJOR_ROSTER), 0);
  EXPECT_EQ(PR_GetI8(picked, PR_TEAM), d->onClock);
  // Beyond round 35 no pick is due.
  d->round = 35;
  d->pick = 29;
  EXPECT_EQ(Draft_AdvancePick(), 0);
}

TEST_F(DraftTest, TheNeedsFollowTheRosterAndTheMode) {
  const i32 team = 9;
  for (i32 i = 0; i < Players(); ++i)
    if (PR_GetI8(Player(i), PR_TEAM) == team) StatsDB_SetPlayerTeam(Player(i), -1, 0);
  // Asked before any draft has begun, so the answer comes from the roster alone.
  EXPECT_EQ(Draft_FindMostNeededFilter(team), 0) << "an empty club needs a catcher first";
  DraftData* d = Begin(1);
  EXPECT_EQ(Draft_GetFilterNeed(team, 0), 3);
  EXPECT_EQ(Draft_GetFilterNeed(team, 8), 5);
  d->round = 26;
  // The same empty club now needs 2 catchers instead of 3, purely because the round has moved from
  // the major-league part of the draft to the minor-league part.
  EXPECT_EQ(Draft_GetFilterNeed(team, 0), 2) << "minor-league rounds: two a filter";
}

TEST_F(DraftTest, AfterAPickTheMenuFollowsTheModeAndTheClock) {
  // first season, round before, the club on the clock is the user's, auto-draft, current menu
  //   -> answer, complete, menu asked
  constexpr u8 kSeasonMode = 4;
  u8* pregame = Pregame_GetSettings();
  const u8 franchise = pregame[PREGAME_OFFSET_GAME_MODE];
  // The answer is 1 when the current menu must be left, either for another one or because the
  // draft is over. So the summary stays at 0 while computer clubs or auto-draft pick, and the
  // season's user menu stays at 0 when the user is up again.
  const struct {
    bool franchiseMode, firstSeason;
    i32 round;
    bool user, autoDraft;
    i32 current;
    i32 answer, complete;
  } cases[] = {
      // later franchise seasons: five rounds
      {true, false, 1, false, false, SYM_Franchise_Draft_Summary_Menu, 0, 0},
      {true, false, 1, true, false, SYM_Franchise_Draft_Summary_Menu, 1, 0},
      {true, false, 1, true, true, SYM_Franchise_Draft_Summary_Menu, 0, 0},
      {true, false, 5, false, false, SYM_Franchise_Draft_Summary_Menu, 1, 1},
      {true, false, 1, false, false, SYM_Franchise_RookieDraft_Menu, 1, 0},
      // the first season: 35
      {true, true, 5, false, false, SYM_Franchise_Draft_Summary_Menu, 0, 0},
      {true, true, 35, false, false, SYM_Franchise_Draft_Summary_Menu, 1, 1},
      // a season's draft: 25
      {false, false, 25, false, false, SYM_Season_Draft_Menu, 1, 1},
      {false, false, 3, true, false, SYM_Season_Draft_Menu, 1, 0},
      {false, false, 3, true, false, SYM_Season_UserDraft_Menu, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.franchiseMode << c.firstSeason << " round " << c.round << " user " << c.user
                                    << " auto " << c.autoDraft << " menu " << c.current);
    pregame[PREGAME_OFFSET_GAME_MODE] = c.franchiseMode ? franchise : kSeasonMode;
    WriteLE16(GMCareer_GetRecord() + GMC_YEAR, static_cast<u16>(c.firstSeason ? 2004 : 2006));
    DraftData* d = Begin(0);
    d->round = c.round;
    // Pick 29 is the last of the round, so the call under test has to move into the next round or
    // end the draft.
    d->pick = 29;
    d->autoDraft = c.autoDraft;
    // The next round's order (by wins): the user's club first, or last.
    const i32 user = Season_GetRecord() ? static_cast<i32>(ReadLE32(Season_GetRecord() + SEASON_USER_SLOTS)) : 0;
    i32 wins[30];
    // The order goes by fewest wins: with 10 against everyone else's 50 the user's club picks
    // first, with 100 it picks last.
    for (i32 t = 0; t < 30; ++t) wins[t] = t == user ? (c.user ? 10 : 100) : 50;
    SetWins(wins);
    EXPECT_EQ(Draft_AfterPick(c.current), c.answer);
    EXPECT_EQ(d->complete, c.complete);
    if (c.complete) {
      // Ending is noticed only on stepping past the last round, so the counter must not be left
      // one too high.
      EXPECT_EQ(d->round, c.round) << "set back to the last round";
    }
    Draft_Release();
  }
  // The game mode sits in settings shared beyond this draft, so the franchise value is put back.
  pregame[PREGAME_OFFSET_GAME_MODE] = franchise;
}

TEST_F(DraftTest, TheUsersLimitsAreCheckedWithTheirTexts) {
  Draft_Begin(1);
  DraftData* d = Draft_GetData();
  d->round = 20;
  const i32 user = Franchise_GetUserTeam();
  d->onClock = user;
  // All the cases work from 10 points. In round 20 five rounds are still to come up to the 25th,
  // so 5 are held back and 5 may be spent: 6 is refused and 5 passes.
  d->budget[user] = 10;
  PlayerRecord* p = nullptr;
  // A hitter is needed, since the last check in this test is the limit on hitters.
  for (i32 i = 0; i < Players() && !p; ++i)
    if (!PR_IsPitcher(Player(i))) p = Player(i);
  ASSERT_NE(p, nullptr);
  char text[256] = "";
  // salary, round -> refused, text
  const struct {
    i32 salary, round;
    int refused;
    const char* text;
  } cases[] = {
      {6, 20, 1,
       "Drafting this player will make you go over budget by the 25th round. (You need to save at least 1 BP for each "
       "future round).  You can spend up to 5 BP this round."},
      {5, 20, 0, ""},
      {11, 26, 0, ""},
      {12, 26, 1, "Drafting this player will make you go over budget and unable to complete your team."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.salary);
    // Cleared for each case, so an accepted player is also shown to leave the text untouched.
    text[0] = 0;
    d->round = c.round;
    PR_SetI16(p, PR_SALARY, c.salary);
    EXPECT_EQ(Draft_CheckUserLimits(p, text), c.refused);
    EXPECT_STREQ(text, c.text);
  }
  // Eleven user clubs and fewer than 200 hitters left in the pool.
  u8* season = Season_GetRecord();
  Settings()->numberOfPlayers = 11;
  // Gives user slots 0 to 10 the clubs of the same numbers, so there really are eleven user clubs.
  for (u32 s = 0; s < 11; ++s) WriteLE32(season + SEASON_USER_SLOTS + USER_SLOT_SIZE * s + USER_SLOT_TEAM, s);
  // A salary of 0 rules out the budget as the reason for the refusal.
  PR_SetI16(p, PR_SALARY, 0);
  i32 hitters = 0;
  for (i32 i = 0; i < Players(); ++i) {
    PlayerRecord* q = Player(i);
    if (PR_GetI8(q, PR_TEAM) != -1 || PR_IsPitcher(q)) continue;
    // The first 199 hitters stay in the pool and the 200th and later ones are moved to club 5,
    // leaving one fewer than the limit.
    if (++hitters >= 200) PR_SetI8(q, PR_TEAM, 5);
  }
  ASSERT_GE(hitters, 200) << "the sample's pool is large enough to cut";
  EXPECT_EQ(Draft_CheckUserLimits(p, text), 1);
  EXPECT_STREQ(text, "You can not draft any more hitters.");
}

}  // namespace

namespace {

TEST_F(DraftTest, TheMinorLeagueDraftMakesTenRoundsOfThirtyToTheMinors) {
  std::vector<std::string> lines;
  // The log sink is a lambda without captures, so it reaches the local list through this static
  // pointer.
  static std::vector<std::string>* sink = nullptr;
  sink = &lines;
  Franchise_SetLogSink([](const char* line) { sink->push_back(line); });
  // A season's fantasy draft (no team finances) has ended; every player is
  // a free agent: the box's pool.
  u8* pregame = Pregame_GetSettings();
  const u8 mode = pregame[PREGAME_OFFSET_GAME_MODE];
  pregame[PREGAME_OFFSET_GAME_MODE] = 4;
  for (i32 i = 0; i < Players(); ++i)
    if (PR_GetI8(Player(i), PR_TEAM) >= -3 && PR_GetI8(Player(i), PR_TEAM) < 30) StatsDB_SetPlayerTeam(Player(i), -1, 0);
  char text[256] = "";
  Draft_MinorsStep(4, 0, text);
  EXPECT_STREQ(text, "Drafting the minor league players!");
  // The steps are numbered: 4 writes the box's text, 0 sets the draft up, 1 lets it start and 2
  // does one frame's work.
  Draft_MinorsStep(0, 0, nullptr);
  ASSERT_NE(Draft_GetData(), nullptr);
  // A round counter already at its end value keeps frames from picking anything; step 1 sets it to
  // 0 and so opens the draft.
  EXPECT_EQ(Draft_GetData()->minorRound, DRAFT_MINOR_ROUNDS) << "no picks before the box is shown";
  Draft_MinorsStep(1, 0, nullptr);
  EXPECT_EQ(Draft_GetData()->minorRound, 0);
  i32 frames = 0;
  // Ten rounds of thirty picks take 300 frames. The limit of 1000 only stops a draft that never
  // finishes.
  while (Draft_GetData() && Draft_GetData()->minorRound < DRAFT_MINOR_ROUNDS && frames < 1000) {
    Draft_MinorsStep(2, 0, nullptr);
    ++frames;
  }
  EXPECT_EQ(frames, 300) << "one pick a frame";
  // The end asks for the clubs' preparation, one club a frame.
  ASSERT_NE(Draft_GetData(), nullptr);
  Draft_PrepareSeasonStep(4, 0, text);
  EXPECT_STREQ(text, "Preparing for the 2004 season!");
  Draft_PrepareSeasonStep(0, 0, nullptr);
  i32 prepared = 0;
  // The draft's data disappears when the last club is ready, and that is what ends the loop.
  while (Draft_GetData() && prepared < 100) {
    Draft_PrepareSeasonStep(2, 0, nullptr);
    ++prepared;
  }
  EXPECT_EQ(prepared, 30);
  EXPECT_EQ(Draft_GetData(), nullptr) << "released with the box";
  // Taken off before the list goes out of scope, as the sink would otherwise write through a
  // pointer to a dead vector.
  Franchise_SetLogSink(nullptr);
  pregame[PREGAME_OFFSET_GAME_MODE] = mode;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "franchise draft begin kind=1 rounds=10");
  std::set<i32> players;
  // Rounds are logged from 1, so the array has eleven places and index 0 stays unused.
  i32 perClub[30] = {}, perRound[11] = {};
  for (const std::string& l : lines) {
    i32 round = 0, pick = 0, team = 0, player = 0;
    // Only a pick line yields all four numbers; the begin and end lines match fewer and are
    // skipped.
    if (std::sscanf(l.c_str(), "franchise draft pick round=%d pick=%d team=%d player=%d", &round, &pick, &team,
                    &player) != 4)
      continue;
    // Checked with ASSERT before the counts below, because round and team are used as array
    // indexes.
    ASSERT_TRUE(round >= 1 && round <= 10 && team >= 0 && team < 30) << l;
    // insert reports false for an id already in the set, so this fails if a player is drafted
    // twice.
    EXPECT_TRUE(players.insert(player).second) << l;
    ++perClub[team];
    ++perRound[round];
  }
  EXPECT_EQ(players.size(), 300u);
  for (i32 t = 0; t < 30; ++t) EXPECT_EQ(perClub[t], 10) << t;
  for (i32 r = 1; r <= 10; ++r) EXPECT_EQ(perRound[r], 30) << r;
  EXPECT_EQ(lines.back(), "franchise draft end");
}

}  // namespace
