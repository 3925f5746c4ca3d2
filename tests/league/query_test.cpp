// Query terms and the walker over the current view.
#include "league/gtdb.h"
#include "league_support.h"

class StatsQuery : public LeagueTest {
 protected:
  // Ids of the players matching the query, in view order.
  static std::vector<i32> Matches(std::vector<StatQuery> terms) {
    terms.push_back({QUERY_END, 0});
    std::vector<i32> ids;
    for (StatsSlot* s = StatsDB_NextMatch(nullptr, terms.data(), 0); s; s = StatsDB_NextMatch(s, terms.data(), 0))
      ids.push_back(PR_GetI16(StatsDB_SlotRecord(s), PR_PLAYER_ID));
    return ids;
  }
  void SetUp() override {
    LeagueTest::SetUp();
    PlayerTable t;
    t.Add(1, 8, 0);                                     // center fielder, majors, league N
    t.Add(2, 7, 20);                                    // left fielder, majors, league A
    PR_SetI8(&t.Add(3, 2, 5), PR_MAJOR_ROSTER, 0);      // catcher in the minors
    PlayerRecord& dlMajor = t.Add(4, 5, 0);             // third baseman, majors
    PR_SetI8(&dlMajor, PR_INJURY_DAYS, 20);
    PlayerRecord& dlMinor = t.Add(5, 1, 0);             // pitcher, minors
    PR_SetI8(&dlMinor, PR_MAJOR_ROSTER, 0);
    PR_SetI8(&t.Add(6, 9, -1), PR_MAJOR_ROSTER, 0);     // free agent
    Load(t);
    // Disabled-list days are game fields the load clears; set them now.
    PR_SetI8(ById(4), PR_DL_DAYS, 15);
    PR_SetI8(ById(5), PR_DL_DAYS, 3);
  }
};

TEST_F(StatsQuery, TermCodes) {
  struct Case {
    const char* what;
    std::vector<StatQuery> terms;
    std::vector<i32> ids;
  };
  const Case cases[] = {
      {"196 center field", {{196, 8}}, {1}},
      {"196 7 is not center field", {{196, 7}}, {2}},
      {"198 7 is any outfielder", {{198, 7}}, {1, 2, 6}},
      {"198 2 is the catcher only", {{198, 2}}, {3}},
      {"199 0 majors, not disabled", {{199, 0}}, {1, 2}},
      {"199 1 minors, not disabled", {{199, 1}}, {3, 6}},
      {"199 2 disabled, majors or minors", {{199, 2}}, {4, 5}},
      {"199 7 holds", {{199, 7}}, {1, 2, 3, 4, 5, 6}},
      {"213 0 not injured, disabled or not", {{213, 0}}, {1, 2, 3, 5, 6}},
      {"213 1 injured or disabled", {{213, 1}}, {4, 5}},
      {"382 0 league N", {{382, 0}}, {1, 3, 4, 5}},
      {"382 1 other league, free agent excluded", {{382, 1}}, {2}},
      {"382 2 any league", {{382, 2}}, {1, 2, 3, 4, 5}},
      {"9 league players and free agents", {{9, 0}}, {1, 2, 3, 4, 5, 6}},
      {"8 and 196 together", {{8, 0}, {196, 5}}, {4}},
      {"unknown code holds", {{999, 5}}, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) EXPECT_EQ(Matches(c.terms), c.ids) << c.what;
}

// 391/392 decide the whole query: the terms after them are not tested.
TEST_F(StatsQuery, BullpenTermsDecideTheQuery) {
  // Player 5 warms up in the bullpen of side 0 (the side the first list
  // view shows), with "Active Bullpen" on.
  u8 pregame[PREGAME_SIZE] = {};
  WriteLE32(pregame + PREGAME_OFFSET_ACTIVE_BULLPEN, 1);
  Pregame_SetRecord(pregame);
  ASSERT_EQ(Bullpen_StartWarmup(0, 5), 1);
  EXPECT_EQ(Matches({{10, 0}, {392, 0}, {8, 20}}), (std::vector<i32>{1, 2, 3, 4, 6}));
  EXPECT_EQ(Matches({{10, 0}, {391, 0}, {8, 20}}), (std::vector<i32>{5}));
  EXPECT_EQ(Matches({{8, 20}, {391, 0}}), (std::vector<i32>{}));  // the earlier term still fails
  Pregame_SetRecord(nullptr);
}

TEST_F(StatsQuery, WalkerSkipsAndCounts) {
  const StatQuery all[] = {{QUERY_END, 0}};
  StatsSlot* third = StatsDB_NextMatch(nullptr, all, 2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(PR_GetI16(StatsDB_SlotRecord(third), PR_PLAYER_ID), 3);
  EXPECT_EQ(StatsDB_NextMatch(StatsDB_GetCurrentView()->last, all, 0), nullptr);
  EXPECT_EQ(StatsDB_CountMatches(nullptr, all, 0), 6);
  EXPECT_EQ(StatsDB_CountMatches(third, all, 1), 2);
  EXPECT_EQ(StatsDB_CountMatches(nullptr, all, 10), 0);
  // An empty view yields nothing at once.
  StatsDB_SetCurrentView(StatsDB_GetGameView());
  EXPECT_EQ(StatsDB_NextMatch(nullptr, all, 0), nullptr);
  StatsDB_SetCurrentView(StatsDB_GetLeagueView());
}

TEST_F(StatsQuery, FindAndEditQueries) {
  EXPECT_EQ(PR_GetI8(StatsDB_FindPlayerById(4), PR_POSITION), 5);
  EXPECT_EQ(StatsDB_FindPlayerById(99), nullptr);
  EXPECT_EQ(StatsDB_FindGamePlayerById(4, 0), ById(4));
  EXPECT_EQ(StatsDB_FindGamePlayerById(4, 1), nullptr);
  StatQuery q[] = {{8, 0}, {196, 1}, {8, 3}, {QUERY_END, 0}};
  StatQuery copy[4];
  StatsDB_CopyQuery(copy, q);
  EXPECT_EQ(copy[3].code, QUERY_END);
  StatsDB_SetQueryValue(copy, 8, 20);
  EXPECT_EQ(copy[0].value, 20);
  EXPECT_EQ(copy[2].value, 3);
  EXPECT_EQ(StatsDB_FindQueryTerm(copy, 196), &copy[1]);
  EXPECT_EQ(StatsDB_FindQueryTerm(copy, 10), nullptr);
  StatsDB_SetQueryValue(nullptr, 8, 1);  // no effect, no fault
}

// Finding by id goes through an index of the league table that every load,
// restore and sort leaves right; the game view is searched as it stands.
TEST_F(StatsQuery, FindByIdFollowsTheTableThroughLoadsRestoresAndSorts) {
  const StatsView* league = StatsDB_GetLeagueView();
  auto at = [league](u32 index) { return StatsDB_ViewRecord(league, index); };
  // Sorting reorders the slots, not the records.
  StatsDB_SortByField(StatField(196));
  for (u32 i = 0; i < 6; ++i) EXPECT_EQ(StatsDB_FindPlayerById(static_cast<i32>(i + 1)), at(i)) << i;
  // id -> table index (-1 none)
  const struct { i32 id, index; } missing[] = {{0, -1}, {7, -1}, {-1, -1}, {70000, -1}, {-70000, -1}};
  for (const auto& c : missing) EXPECT_EQ(StatsDB_FindPlayerById(c.id), nullptr) << c.id;

  // A restored table with other ids, one negative and two equal.
  PlayerTable incoming;
  for (i32 id : {20, -3, 21, 21, 22, 23}) incoming.Add(id, 8, 0);
  const std::vector<u8> image = incoming.Bytes();
  ASSERT_EQ(StatsDB_RestoreImage(image.data(), static_cast<u32>(image.size())), 1);
  const struct { i32 id, index; } cases[] = {{20, 0}, {-3, 1}, {21, 2}, {23, 5}, {1, -1}, {4, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(StatsDB_FindPlayerById(c.id), c.index < 0 ? nullptr : at(static_cast<u32>(c.index))) << c.id;
  EXPECT_EQ(StatsDB_FindLeaguePlayerById(22), at(4));

  // An id changed in place: the stale entry is noticed; a rebuild finds
  // the new one.
  PR_SetI16(at(0), PR_PLAYER_ID, 30);
  EXPECT_EQ(StatsDB_FindPlayerById(20), nullptr);
  EXPECT_EQ(StatsDB_FindPlayerById(30), at(0));

  // With the game view current, its copies are found, the league table's
  // through the league lookup.
  StatsDB_ClearGTDB();
  PlayerRecord* copy = StatsDB_AddToGTDB(1, at(5));
  ASSERT_NE(copy, nullptr);
  StatsDB_BuildGTDB(-1, -1);
  EXPECT_EQ(StatsDB_GetCurrentView(), StatsDB_GetGameView());
  EXPECT_EQ(StatsDB_FindPlayerById(23), copy);
  EXPECT_EQ(StatsDB_FindPlayerById(22), nullptr);
  EXPECT_EQ(StatsDB_FindLeaguePlayerById(23), at(5));
  StatsDB_SetCurrentView(StatsDB_GetLeagueView());
}
