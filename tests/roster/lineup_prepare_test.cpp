// Preparing a game's lineups: the resumed save, the starters of the day,
// positions and batting orders from the variants, the computer's rework.
#include <cstring>
#include <stdexcept>

#include "roster_support.h"

// Drives Lineup_PrepareForGame through whole games and reads the result back from the lineup slots
// and the club records. A test loads four clubs with Build, then sets what its case needs on the
// loaded data (next rotation slot, season, game mode), and last calls Prepare, which starts the
// game and prepares both sides. Starters are picked first, then positions and batting orders come
// from the stored variants, then the computer may rework them; a step that fails leaves the later
// ones undone. The pregame record and the season are registered globally, so TearDown removes
// both.
class LineupPrepareTest : public RosterTest {
 protected:
  void SetUp() override {
    RosterTest::SetUp();
    // The registered pointer aims into this vector, and tests set the game mode by writing to
    // pregame_ afterwards, so it must not be resized once registered.
    pregame_.assign(PREGAME_SIZE, 0);
    Pregame_SetRecord(pregame_.data());
  }
  void TearDown() override {
    Pregame_SetRecord(nullptr);
    Season_Detach();
    RosterTest::TearDown();
  }
  // Clubs 3 (right-handed starters) and 4 (left-handed), and the two
  // special teams 30 and 31; `edit` may change the table before loading.
  template <class Edit>
  void Build(Edit edit) {
    // Ids count up from the club's first id: starter n is first + n - 1 and the fielder at
    // position p is first + 10 + p. Club 3's fifth starter is therefore 104 and its left fielder
    // 117.
    PlayerTable t;
    visitor_ = AddClub(t, 3, 100, 'R');
    home_ = AddClub(t, 4, 200, 'L');
    AddClub(t, 30, 300);
    AddClub(t, 31, 400);
    edit(t);
    LoadClubs(t);
  }
  void Build() {
    Build([](PlayerTable&) {});
  }
  static PlayerRecord& Record(PlayerTable& t, i32 id) {
    for (PlayerRecord& r : t.records)
      if (PR_GetI16(&r, PR_PLAYER_ID) == id) return r;
    // A wrong id fails the test here; otherwise the table would stay unedited and the case would
    // prove nothing.
    throw std::runtime_error("no such player");
  }
  void Prepare(i32 visitor, i32 home, int dh) {
    StartGame(visitor, home);
    Lineup_PrepareForGame(visitor, home, dh);
  }
  // A season with the options "Depth Chart Subs" and "Lineup Management"
  // and one user team (-1: a club of neither side), its menus showing the
  // two sides.
  void AttachSeason(int depthChart, int lineupManagement, i32 userTeam, i32 side0, i32 side1) {
    // Starting from a fresh fixture keeps the settings and users of an earlier case in a loop from
    // leaking into this one.
    season_ = SeasonFixture();
    season_.Setting(7, static_cast<u8>(depthChart)).Setting(10, static_cast<u8>(lineupManagement));
    season_.Users({userTeam < 0 ? 29 : userTeam});
    season_.Attach();
    Season_SetSideTeam(0, side0);
    Season_SetSideTeam(1, side1);
  }
  std::vector<u8> pregame_;
  SeasonFixture season_;
  ClubIds visitor_{}, home_{};
};

TEST_F(LineupPrepareTest, AResumedSaveRestoresBothLineupsAndRunsNoneOfTheLaterSteps) {
  Build();
  AttachSeason(1, 1, -1, 3, 4);
  // Franchise mode with depth chart substitutions on is a setup in which the rework does call the
  // rest-day planner, so finding no call below shows that the step was skipped.
  pregame_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  Prepare(3, 4, 1);
  // Changes made after the preparation give the save a state that a second preparation could not
  // produce by itself.
  Lineup_SetPlayerAtPosition(1, 7, GameCopy(home_.Starter(3), 1));
  Lineup_LogSubstitution(1, GameCopy(home_.Fielder(7), 1), GameCopy(home_.Starter(3), 1));
  const LineupState saved = *Lineup_GetState();
  u8 chunk[LINEUP_STATE_SIZE];
  Lineup_Save(chunk);
  TestChunks_Put(2, chunk, sizeof chunk);
  // The fifth starter is due but his slot is emptied, the situation that cuts the rotation to four
  // in the next test. A size still at five shows that no pick ran.
  TeamDB_GetTeam(3)[TR_NEXT_ROTATION] = 5;
  GameCopy(visitor_.Starter(5), 0)->bytes[PR_ROTATION_SLOT] = 0;
  StandIn_ClearLog();
  Lineup_PrepareForGame(5, 6, 0);
  EXPECT_EQ(std::memcmp(Lineup_GetState(), &saved, sizeof saved), 0);
  EXPECT_EQ(Lineup_GetTeam(0), 3) << "the saved teams, not the arguments";
  EXPECT_EQ(TeamDB_GetTeam(3)[TR_ROTATION_SIZE], 5) << "no starter was picked";
  EXPECT_EQ(StandIn_FindCall("Lineup_PlanRestDays"), -1);
  EXPECT_EQ(Lineup_GetLastReplacedPlayer(), GameCopy(home_.Fielder(7), 1));
}

// With slot 5 due and nobody in it, the rotation shrinks to four and slot 1 starts again. With
// slot 3 empty the size stays five, and a spare pitcher is turned into a starter holding slot 3.
TEST_F(LineupPrepareTest, TheStarterOfTheDayComesFromTheRotation) {
  struct Case {
    const char* what;
    i32 nextSlot;
    bool removeStarter;  // the starter of slot `nextSlot` becomes a reliever
    i32 expectedStarter;  // 0: a spare reliever (ids first + 5 ... first + 8)
    i32 expectedSize, expectedNext;
  };
  const Case cases[] = {
      {"a missing fifth starter shrinks the rotation", 5, true, 1, 4, 1},
      {"the fifth starter is there", 5, false, 5, 5, 5},
      {"a missing third starter: a spare pitcher starts", 3, true, 0, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build([&](PlayerTable& t) {
      if (!c.removeStarter) return;
      PlayerRecord& r = Record(t, 100 + c.nextSlot - 1);
      PR_SetI8(&r, PR_ROTATION_SLOT, 0);
      // Role 'C' also keeps the removed starter from being taken as the spare himself, so the
      // spare must come from ids 105 to 108.
      PR_SetI8(&r, PR_STAFF_ROLE, 'C');
    });
    TeamDB_GetTeam(3)[TR_NEXT_ROTATION] = static_cast<u8>(c.nextSlot);
    Prepare(3, 4, 0);
    if (c.expectedStarter) {
      EXPECT_EQ(IdAt(0, 1), visitor_.Starter(c.expectedStarter));
    } else {
      EXPECT_GE(IdAt(0, 1), 105) << "one of the relievers";
      EXPECT_LE(IdAt(0, 1), 108);
    }
    EXPECT_EQ(TeamDB_GetTeam(3)[TR_ROTATION_SIZE], c.expectedSize);
    EXPECT_EQ(TeamDB_GetTeam(3)[TR_NEXT_ROTATION], c.expectedNext);
    const PlayerRecord* p = Lineup_GetPlayerFromPosition(0, 1);
    EXPECT_EQ(PR_GetChar(p, PR_STAFF_ROLE), 'S');
    EXPECT_EQ(PR_GetI8(p, PR_ROTATION_SLOT), c.expectedNext);
  }
}

// All nine pitchers lose their rotation slot, and roles 'S' and 'C' do not qualify as a spare, so
// the pick finds nobody. The home starter is still chosen, but no fielders are placed on either
// side.
TEST_F(LineupPrepareTest, NoDueStarterAndNoSparePitcherGivesNone) {
  Build([&](PlayerTable& t) {
    for (i32 id = 100; id < 109; ++id) {
      PR_SetI8(&Record(t, id), PR_ROTATION_SLOT, 0);
      PR_SetI8(&Record(t, id), PR_STAFF_ROLE, id < 105 ? 'S' : 'C');
    }
  });
  StartGame(3, 4);
  Lineup_SetTeams(3, 4);
  EXPECT_EQ(Lineup_PickStartingPitcher(0), nullptr);
  Lineup_PrepareForGame(3, 4, 0);
  EXPECT_EQ(IdAt(1, 1), home_.Starter(1)) << "both starters are picked";
  EXPECT_EQ(IdAt(1, 2), -1) << "then the preparation stops";
}

// Each fielder bats one place before his position number, so the catcher (2) leads off and the
// right fielder (9) bats eighth. Ninth is the pitcher without a designated hitter, or position 10
// with one.
TEST_F(LineupPrepareTest, PositionsAndBattingOrdersComeFromTheVariant) {
  struct Case {
    int dh;
    u32 pitcherOrder;
    i32 lastPosition;
  };
  const Case cases[] = {{0, 9, 9}, {1, 0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dh);
    Build();
    Prepare(3, 4, c.dh);
    for (i32 side = 0; side < 2; ++side) {
      const ClubIds& club = side ? home_ : visitor_;
      EXPECT_EQ(IdAt(side, 1), club.Starter(1));
      EXPECT_EQ(OrderAt(side, 1), c.pitcherOrder);
      for (i32 p = 2; p <= 9; ++p) {
        EXPECT_EQ(IdAt(side, p), club.Fielder(p));
        EXPECT_EQ(OrderAt(side, p), static_cast<u32>(p - 1));
      }
      EXPECT_EQ(IdAt(side, 10), c.dh ? club.Hitter() : -1);
      EXPECT_EQ(OrderAt(side, 10), c.dh ? 9u : 0u);
      // Indexes count from zero, so 0 to 8 cover batting orders 1 to 9; a result of 0 would mean
      // that nobody bats there.
      for (i32 index = 0; index < 9; ++index) EXPECT_NE(Lineup_GetPositionAtBattingOrder(side, index), 0);
    }
    EXPECT_EQ(Lineup_IsDesignatedHitterUsed(), c.dh);
  }
}

TEST_F(LineupPrepareTest, TheOpposingStartersHandChoosesTheVariant) {
  // Club 3's left fielder and right fielder change places against
  // right-handers only; club 3 faces club 4's left-hander, club 4 faces
  // club 3's right-hander.
  Build([&](PlayerTable& t) {
    // Each swap is stored in the variant that the side's own starter's hand would select, so a
    // lookup by the wrong starter would show up as a changed left fielder.
    SetVariant(Record(t, 117), 0, 1, 9, 8);
    SetVariant(Record(t, 119), 0, 1, 7, 6);
    SetVariant(Record(t, 217), 0, 0, 9, 8);
    SetVariant(Record(t, 219), 0, 0, 7, 6);
  });
  Prepare(3, 4, 0);
  EXPECT_EQ(IdAt(0, 7), visitor_.Fielder(7));
  EXPECT_EQ(IdAt(1, 7), home_.Fielder(7));
  // Against a right-hander the other variant counts.
  Build([&](PlayerTable& t) {
    // Player 200 is the home starter of the day. Once he throws right, club 3 reads its variant 1,
    // where 119 plays left field and bats sixth.
    PR_SetI8(&Record(t, 200), PR_THROWS, 'R');
    SetVariant(Record(t, 117), 0, 1, 9, 8);
    SetVariant(Record(t, 119), 0, 1, 7, 6);
  });
  Prepare(3, 4, 0);
  EXPECT_EQ(IdAt(0, 7), visitor_.Fielder(9));
  EXPECT_EQ(OrderAt(0, 7), 6u);
}

// Without a shortstop the visitors' batting order cannot be completed. The pitcher, who would have
// batted ninth, keeps order 0 and the home side is not reached.
TEST_F(LineupPrepareTest, AnEmptyPositionStopsThePreparation) {
  Build([&](PlayerTable& t) { SetVariant(Record(t, 116), 0, 0, 0, 0); });  // no shortstop against left-handers
  Prepare(3, 4, 0);
  EXPECT_EQ(IdAt(0, 6), -1);
  EXPECT_EQ(Lineup_FillBattingOrder(0, 0, 0), 0);
  EXPECT_EQ(OrderAt(0, 1), 0u) << "the visitors' pitcher got no order";
  EXPECT_EQ(OrderAt(1, 2), 0u) << "the home side was not reached";
}

// The planner runs twice when the rework takes place. A user team without lineup management still
// gets those planner calls but keeps its own batting order, so calls and order are checked
// separately.
TEST_F(LineupPrepareTest, TheComputerReworkSkipsTheSpecialTeams) {
  struct Case {
    const char* what;
    i32 visitor, home;
    bool season;
    int depthChart;
    u8 mode;
    i32 userTeam;
    int plannerCalls;
    bool visitorsReordered;
  };
  const Case cases[] = {
      {"a franchise game", 3, 4, true, 1, GAME_MODE_FRANCHISE, -1, 2, true},
      {"a season game", 3, 4, true, 1, 4, -1, 2, true},
      {"a user team without lineup management", 3, 4, true, 1, 4, 3, 2, false},
      {"the National League All-Stars visit", 30, 31, true, 1, GAME_MODE_FRANCHISE, -1, 0, false},
      {"the American League All-Stars visit", 31, 30, true, 1, GAME_MODE_FRANCHISE, -1, 0, false},
      {"an exhibition", 3, 4, true, 1, 1, -1, 0, false},
      {"no season", 3, 4, false, 1, GAME_MODE_FRANCHISE, -1, 0, false},
      {"depth chart substitutions off", 3, 4, true, 0, GAME_MODE_FRANCHISE, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    if (c.season)
      AttachSeason(c.depthChart, 0, c.userTeam, c.visitor, c.home);
    else
      Season_Detach();
    Lineup_StandInSetRestDays(1, nullptr);
    pregame_[PREGAME_OFFSET_GAME_MODE] = c.mode;
    // The log is cleared per case, so the count below holds only the planner calls of this
    // preparation.
    StandIn_ClearLog();
    Prepare(c.visitor, c.home, 0);
    int calls = 0;
    for (int i = StandIn_FindCall("Lineup_PlanRestDays"); i >= 0; i = StandIn_FindCall("Lineup_PlanRestDays", i + 1))
      ++calls;
    EXPECT_EQ(calls, c.plannerCalls);
    EXPECT_EQ(OrderAt(0, 2), c.visitorsReordered ? 3u : 1u) << "the catcher bats third after the rework";
  }
}

// The best remaining hitter takes the next order from the sequence 3, 4, 5, 1, 2, 6, 7, 8. When
// all are alike, positions 2 to 9 receive it in turn. A strong right fielder takes 3 first, so the
// catcher moves to 4 and the second baseman to 1.
TEST_F(LineupPrepareTest, ComputerBattingOrderTiesGoToTheLowerPosition) {
  struct Case {
    const char* what;
    i32 strongPosition;  // 0: all alike
    u32 expected[10];    // orders of positions 2-9 (index = position)
  };
  const Case cases[] = {
      {"all alike", 0, {0, 0, 3, 4, 5, 1, 2, 6, 7, 8}},
      {"a strong right fielder", 9, {0, 0, 4, 5, 1, 2, 6, 7, 8, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build([&](PlayerTable& t) {
      if (!c.strongPosition) return;
      PlayerRecord& r = Record(t, 110 + c.strongPosition);
      PR_SetI8(&r, PR_CONTACT_VS_R, 90);
      PR_SetI8(&r, PR_POWER_VS_R, 90);
    });
    // No season is attached, so the preparation leaves the variant's orders alone and the
    // reordering comes from the direct call below.
    Prepare(3, 4, 0);
    Lineup_AiBattingOrder(0, 1, 0);
    for (i32 p = 2; p <= 9; ++p) EXPECT_EQ(OrderAt(0, p), c.expected[p]) << "position " << p;
    EXPECT_EQ(OrderAt(0, 1), 9u) << "the pitcher keeps the ninth slot";
  }
}
