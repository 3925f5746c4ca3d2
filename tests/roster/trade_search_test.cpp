// The search with which a club builds a trade proposal.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/list.h"
#include "base/mem.h"
#include "base/rand.h"
#include "league/ratings.h"
#include "roster/cpugm_trade.h"
#include "roster/roster_check.h"
#include "roster/team_rating.h"
#include "roster/trade.h"
#include "roster/trade_local.h"
#include "roster_support.h"
#include "season_fixture.h"

namespace {

PlayerRecord* Rec(i32 id) { return StatsDB_FindLeaguePlayerById(id); }
i32 IdOf(const PlayerRecord* r) { return r ? PR_GetI16(r, PR_PLAYER_ID) : 0; }
i32 ClubOf(const PlayerRecord* r) { return PR_GetI8(r, PR_TEAM); }

class TradeSearchTest : public RosterTest {
 protected:
  void TearDown() override {
    Pregame_SetRecord(nullptr);
    Season_Detach();
    RosterTest::TearDown();
  }
  void Franchise(bool on) {
    pregame_.assign(PREGAME_SIZE, 0);
    pregame_[PREGAME_OFFSET_GAME_MODE] = on ? GAME_MODE_FRANCHISE : 0;
    Pregame_SetRecord(pregame_.data());
  }
  // Thirty-year-olds: value trunc(1.2 x overall) with nothing else.
  static PlayerRecord& Adult(PlayerTable& t, i32 id, i32 position, i32 team, i32 overall, bool major = true) {
    PlayerRecord& r = t.Add(id, position, team);
    PR_SetI8(&r, PR_AGE, 30);
    PR_SetI8(&r, PR_OVERALL, overall);
    PR_SetI8(&r, PR_MAJOR_ROSTER, major ? 1 : 0);
    PR_SetI8(&r, PR_STAFF_ROLE, position == 1 ? 'R' : 0);
    return r;
  }
  std::vector<u8> pregame_;
};

// The target: with 4 candidates the best; with 9 one of the best three,
// each of them for some draw. Throw-ins are active minor-leaguers of the
// target's club; with too few the target goes alone.
TEST_F(TradeSearchTest, PickingTheTarget) {
  PlayerTable t;
  for (i32 id = 1; id <= 9; ++id) Adult(t, id, 2 + id % 8, 4, 70);
  Adult(t, 20, 3, 4, 50, false);  // the club's one minor-leaguer
  Adult(t, 21, 3, 4, 50, false);
  Load(t);
  PR_SetI8(Rec(21), PR_DL_DAYS, 10);  // not active
  const i32 baseline = Trade_GetValueBaseline();
  for (const i32 n : {4, 9}) {
    bool seen[10] = {};
    for (u32 seed = 1; seed <= 60; ++seed) {
      const int mark = Mem_PushMark();
      SortHeap* heap = SortHeap_Create(50);
      for (i32 k = 1; k <= n; ++k) SortHeap_Insert(heap, k, Lineup_RefOf(Rec(k)), static_cast<u32>(80 + k));
      Rand_Seed(&gRandSecond, seed);
      PlayerRecord* wanted[4];
      i32 key = 0, count = 0;
      const i32 asked = Trade_PickTarget(3, heap, wanted, &key, &count);
      Mem_PopMark(mark);
      ASSERT_GE(key, n - 2);
      if (n == 4) {
        ASSERT_EQ(key, 4);
      }
      seen[key] = true;
      ASSERT_EQ(IdOf(wanted[0]), key);
      ASSERT_TRUE(count == 1 || count == 2) << count;
      i32 expected = 2 * (80 + key - baseline);
      if (count == 2) {
        ASSERT_EQ(IdOf(wanted[1]), 20);
        expected += std::max(0, 2 * (Trade_GetPlayerValue(Rec(20), 3) - baseline));
      }
      for (i32 i = count; i < 4; ++i) ASSERT_EQ(wanted[i], nullptr);
      if (count == 2) {
        ASSERT_EQ(asked, expected);
      }
    }
    if (n == 9) {
      EXPECT_TRUE(seen[7] && seen[8] && seen[9]);
    }
  }
}

// No proposal without four targets, nor for a target worth less than the
// baseline.
TEST_F(TradeSearchTest, NoProposal) {
  struct Case {
    i32 theirOverall;
    const char* why;
  } cases[] = {
      {55, "nobody better than the club's own"},
      {61, "the best is worth 2 x (73 - 50) = 46, below 50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PlayerTable t;
    for (i32 k = 0; k < 25; ++k) Adult(t, 100 + k, k < 12 ? 1 : 2 + k % 8, 3, 60);
    for (i32 k = 0; k < 25; ++k) Adult(t, 200 + k, k < 12 ? 1 : 2 + k % 8, 4, c.theirOverall);
    Load(t);
    Rand_Seed(&gRandSecond, 5);
    PlayerRecord* wanted[4];
    PlayerRecord* offered[4];
    i32 nw = -1, no = -1;
    const u32 free = Mem_GetFreeSize();
    EXPECT_EQ(Trade_BuildProposal(3, TRADE_KIND_NEED, &nw, &no, wanted, offered), 0);
    EXPECT_EQ(nw, 0);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(Mem_GetFreeSize(), free);  // the search's mark is popped
  }
}

// Kinds 1 and 2 offer every player of the club, more than the target heap
// holds.
TEST_F(TradeSearchTest, EveryPlayerOfALargeClubIsOffered) {
  PlayerTable t;
  for (i32 k = 0; k < 60; ++k) Adult(t, 100 + k, k % 2 ? 1 : 2 + k % 8, 3, 40 + k % 30, k < 30);
  Load(t);
  Franchise(true);
  EXPECT_GE(Trade_OfferHeapCapacity(3), 60);
  EXPECT_EQ(Trade_OfferHeapCapacity(5), 50);
  for (const i32 kind : {TRADE_KIND_MONEY, TRADE_KIND_YOUTH}) {
    const int mark = Mem_PushMark();
    SortHeap* heap = SortHeap_Create(Trade_OfferHeapCapacity(3));
    Trade_GatherOwnOffers(3, kind, nullptr, heap);
    EXPECT_EQ(SortHeap_GetCount(heap), 60) << kind;
    Mem_PopMark(mark);
  }
}

TEST_F(TradeSearchTest, QueriesAndLists) {
  PlayerTable t;
  Adult(t, 1, 1, 3, 60).bytes[PR_STAFF_ROLE] = 'S';
  Adult(t, 2, 1, 4, 60).bytes[PR_STAFF_ROLE] = 'C';
  Adult(t, 3, 1, 5, 60).bytes[PR_STAFF_ROLE] = 'M';
  Adult(t, 4, 2, 6, 60);
  Adult(t, 5, 10, 7, 60);
  Load(t);
  // code, ids matched league-wide
  const struct {
    i32 code;
    std::vector<i32> ids;
  } cases[] = {{1, {1}}, {-1, {2}}, {0, {3}}, {2, {4}}, {10, {5}}, {9, {}}};
  for (const auto& c : cases) {
    std::vector<i32> ids;
    const StatQuery* q = Trade_QueryForCode(c.code);
    for (StatsSlot* s = StatsDB_NextMatch(nullptr, q, 0); s; s = StatsDB_NextMatch(s, q, 0))
      ids.push_back(IdOf(StatsDB_SlotRecord(s)));
    EXPECT_EQ(ids, c.ids) << c.code;
  }
  EXPECT_EQ(Trade_QueryForCode(11), nullptr);
  PlayerRecord* list[4] = {Rec(1), Rec(4), nullptr, Rec(5)};
  EXPECT_EQ(Trade_ListHasPosition(list, 2), 1);
  EXPECT_EQ(Trade_ListHasPosition(list, 10), 0);  // past the first empty entry
}

// On the sample league, for every club and kind: the wanted players are of
// one other club, the offered ones the club's own; the offer never holds
// two players of one position other than pitchers, never one strong in the
// area it trades to mend, and keeps the club at 98 % of its rating. Seeded
// proposals of each kind are pinned.
TEST_F(TradeSearchTest, SampleLeagueProposals) {
  LoadTables(::SampleLeague());
  SeasonFixture season;
  season.Attach();
  std::string pinned;
  i32 built = 0, severalPitchers = 0;
  for (const i32 kind : {0, 1, 2, 3}) {
    Franchise(kind == 1 || kind == 2);
    for (i32 club = 0; club < 30; club += 3) {
      const i32 area = kind == 3 ? club % TRADE_AREA_COUNT : -1;
      Rand_Seed(&gRandSecond, static_cast<u32>(1000 + club));
      PlayerRecord* wanted[4];
      PlayerRecord* offered[4];
      i32 nw = 0, no = 0;
      const u32 free = Mem_GetFreeSize();
      const i32 ok = Trade_BuildProposalInArea(club, kind, area, &nw, &no, wanted, offered);
      ASSERT_EQ(Mem_GetFreeSize(), free);
      if (club < 9) {
        pinned += "kind " + std::to_string(kind) + " club " + std::to_string(club) + ":";
        if (ok) {
          for (i32 i = 0; i < nw; ++i) pinned += " " + std::to_string(IdOf(wanted[i]));
          pinned += " for";
          for (i32 i = 0; i < no; ++i) pinned += " " + std::to_string(IdOf(offered[i]));
        } else {
          pinned += " none";
        }
        pinned += "\n";
      }
      if (!ok) continue;
      ++built;
      SCOPED_TRACE(testing::Message() << "kind " << kind << " club " << club);
      ASSERT_GE(nw, 1);
      ASSERT_LE(nw, 3);
      ASSERT_GE(no, 1);
      const i32 partner = ClubOf(wanted[0]);
      ASSERT_NE(partner, club);
      for (i32 i = 0; i < nw; ++i) ASSERT_EQ(ClubOf(wanted[i]), partner);
      i32 pitchers = 0;
      for (i32 i = 0; i < no; ++i) {
        ASSERT_EQ(ClubOf(offered[i]), club);
        const i32 position = PR_GetI8(offered[i], PR_POSITION);
        pitchers += position == 1;
        for (i32 j = 0; j < i && position != 1; ++j) {
          ASSERT_NE(PR_GetI8(offered[j], PR_POSITION), position) << i << " " << j;
        }
      }
      severalPitchers += pitchers >= 2;
      // The offered beyond kind 3's own player at the target's position.
      const i32 first = kind == 3 && PR_GetI8(offered[0], PR_POSITION) == PR_GetI8(wanted[0], PR_POSITION) ? 1 : 0;
      if (kind == 3) {
        const i32 level = Trade_GetTeamAreaRating(club, area, 0);
        for (i32 i = first; i < no; ++i) {
          const PlayerRecord* r = offered[i];
          bool strong = false;
          if (area <= 1) {
            const i32 k = area == 0 ? 1 : 0;
            strong = 0.75f * static_cast<f32>(StatsDB_GetAdjustedRating(r, k, 1, 0, 0)) +
                         0.25f * static_cast<f32>(StatsDB_GetAdjustedRating(r, k, 0, 0, 0)) >=
                     static_cast<f32>(level + 5);
          } else if (area == 2) {
            strong = StatsDB_GetAdjustedRating(r, 2, 1, 0, 0) >= level + 5;
          } else {
            strong = Rating_PlayerFielding(r) >= level + 5;
          }
          EXPECT_FALSE(strong) << IdOf(r);
        }
      }
      if (no > first) {
        const f64 floor = 0.98 * Rating_GetTeamRating(RATING_TEAM_OVERALL, club, 1);
        PlayerRecord* before[4] = {};
        for (i32 i = 0; i + 1 < no; ++i) before[i] = offered[i];
        StatsDB_SetPlayerTeam(wanted[0], club, 0);
        const i32 without = Rating_TeamOverallWithout(club, before, offered[no - 1]);
        StatsDB_SetPlayerTeam(wanted[0], partner, 0);
        EXPECT_GE(static_cast<f64>(without), floor);
      }
    }
  }
  std::printf("%s%d proposals, %d with two pitchers or more\n", pinned.c_str(), built, severalPitchers);
  EXPECT_GT(built, 10);
  EXPECT_GT(severalPitchers, 0);
  EXPECT_EQ(pinned,
            "kind 0 club 0: 622 628 for 1 10 9\n"
            "kind 0 club 3: 816 834 828 for 121 139\n"
            "kind 0 club 6: 336 360 357 for 260 279 258 273\n"
            "kind 1 club 0: none\n"
            "kind 1 club 3: none\n"
            "kind 1 club 6: 799 786 for 246 249\n"
            "kind 2 club 0: 54 67 66 for 20 30\n"
            "kind 2 club 3: 500 for 154\n"
            "kind 2 club 6: 1132 1158 for 246 241 269\n"
            "kind 3 club 0: 816 for 16 1\n"
            "kind 3 club 3: 1093 for 133 138 158\n"
            "kind 3 club 6: 619 640 for 259 245 250\n");
}

// Computer clubs trading through a season's worth of attempts on the
// sample league: after every trade both clubs are legal and every player
// belongs to one club; the same seed gives the same trades.
TEST_F(TradeSearchTest, ComputerTradesKeepClubsLegalAndRepeat) {
  const LeagueTables tables = ::SampleLeague();
  std::string runs[2];
  for (std::string& log : runs) {
    LoadTables(tables);
    SeasonFixture season;  // club 0 user-run, "CPU Trading" on
    season.Attach();
    Rand_Seed(&gRandSecond, 77);
    i32 made = 0;
    for (i32 attempt = 0; attempt < 240; ++attempt) {
      const i32 club = 1 + attempt % 29;
      i32 involved = 0;
      if (!CpuGM_TryTrade(club, attempt % 4, &involved, 0)) continue;
      ++made;
      log += std::to_string(club) + ":";
      std::vector<i32> count(30, 0);
      const StatsView* v = StatsDB_GetLeagueView();
      for (StatsSlot* s = v->first; s <= v->last; ++s) {
        const PlayerRecord* r = StatsDB_GetSlotRecord(v, s);
        const i32 team = ClubOf(r);
        if (team >= 0 && team < 30) ++count[team];
      }
      for (i32 t = 0; t < 30; ++t) {
        log += " " + std::to_string(count[t]);
        if (t != 0) {
          EXPECT_EQ(Roster_IsMajorRosterValid(t), 1) << "club " << t << " after attempt " << attempt;
        }
      }
      log += "\n";
    }
    std::printf("%d trades\n", made);
    EXPECT_GT(made, 0);
    Season_Detach();
  }
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
