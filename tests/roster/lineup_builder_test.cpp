// Stored variants, backups and start shares, and the lineup builder.
#include <algorithm>

#include "roster_support.h"

class LineupBuilderTest : public RosterTest {
 protected:
  // A team of players added one by one; the league view is current.
  PlayerRecord& Add(i32 id, i32 primary, i32 team = 5) {
    PlayerRecord& r = t_.Add(id, primary, team);
    PR_SetI8(&r, PR_THROWS, 'R');
    PR_SetI8(&r, PR_BATS, 'R');
    for (i32 m = 0; m < 4; ++m) SetVariant(r, m & 1, m >> 1, 0, 0, 0, -1);
    return r;
  }
  void Finish() { LoadClubs(t_); }
  PlayerTable t_;
};

TEST_F(LineupBuilderTest, StoringALineupMovesAPlayerFromFirstBaseToLeftField) {
  // Variant (no DH, against left-handers): A at first base with a backup,
  // B in left field with a backup, C on the bench with an old backup, D the
  // catcher with a backup.
  SetVariant(Add(51, 3), 0, 0, 3, 2, 90, 77);
  SetVariant(Add(52, 7), 0, 0, 7, 6, 80, 88);
  SetVariant(Add(53, 3), 0, 0, 0, 0, 70, 55);
  SetVariant(Add(54, 2), 0, 0, 2, 1, 60, 44);
  Finish();
  Lineup_SetTeams(5, 6);
  LineupSlot* slots = Lineup_GetState()->sides[0].slots;
  slots[7] = {Lineup_RefOf(ById(51)), 6};
  slots[3] = {Lineup_RefOf(ById(53)), 2};
  slots[2] = {Lineup_RefOf(ById(54)), 1};
  RosterAI_StoreLineup(0, 0, 0);
  struct Row {
    i32 id, position, order, share, backup;
  };
  const Row rows[] = {
      {51, 7, 6, 100, -1},  // moved: his first-base backup is gone
      {52, 0, 0, 0, -1},    // replaced in left field
      {53, 3, 2, 70, 55},   // now at first base: keeps his own backup
      {54, 2, 1, 60, 44},   // stayed: keeps his backup
  };
  for (const Row& r : rows) {
    const PlayerRecord* p = ById(r.id);
    EXPECT_EQ(LineupVariant_GetPosition(p, 0, 0), r.position) << r.id;
    EXPECT_EQ(LineupVariant_GetOrder(p, 0, 0), r.order) << r.id;
    EXPECT_EQ(LineupVariant_GetShare(p, 0, 0), r.share) << r.id;
    EXPECT_EQ(LineupVariant_GetBackup(p, 0, 0), r.backup) << r.id;
  }
  EXPECT_EQ(LineupVariant_GetPosition(ById(51), 1, 1), 0) << "other variants untouched";
}

TEST_F(LineupBuilderTest, BackupsAndStartSharesByLoad) {
  struct Case {
    const char* what;
    std::vector<i32> byte96;  // one starter each, at positions 2, 3, 4 ...
    bool bench;
    std::vector<i32> shares, backups;
  };
  const Case cases[] = {
      // Byte 96 = 0: share 98 and load 2, so two starters needing 49 and
      // 48 still fit (2 + 50 + 50 > 100 after them) and the last is refused.
      {"load past 100 refused", {0, 49, 48, 0}, true, {98, 50, 50, 100}, {60, 60, 60, -1}},
      {"no bench keeps every starter whole", {0, 10, 30}, false, {100, 100, 100}, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    for (size_t i = 0; i < c.byte96.size(); ++i) {
      PlayerRecord& r = Add(50 + static_cast<i32>(i), 2 + static_cast<i32>(i));
      SetVariant(r, 1, 1, 2 + static_cast<i32>(i), 1 + static_cast<i32>(i), 70, 99);  // a stale backup
      PR_SetI8(&r, PR_INJURY_PRONE_0, c.byte96[i]);
    }
    if (c.bench) {
      PlayerRecord& b = Add(60, 8);
      PR_SetI8(&b, PR_OVERALL, 50);
      for (u32 k = 0; k < 8; ++k) PR_SetI8(&b, PR_PROFICIENCY + k, 80);
    }
    Finish();
    RosterAI_BuildLineup(5, 1, 1);
    for (size_t i = 0; i < c.byte96.size(); ++i) {
      const PlayerRecord* r = ById(50 + static_cast<i32>(i));
      EXPECT_EQ(LineupVariant_GetShare(r, 1, 1), c.shares[i]) << i;
      EXPECT_EQ(LineupVariant_GetBackup(r, 1, 1), c.backups[i]) << i;
    }
    if (c.bench) {
      EXPECT_EQ(LineupVariant_GetShare(ById(60), 1, 1), 0);
    }
  }
}

TEST_F(LineupBuilderTest, UseBackupPutsOnlyAnAvailableTeammateIn) {
  struct Case {
    const char* what;
    i32 backupId, backupTeam;
    bool backupInLineup;
    i32 expectedAtShortstop;
  };
  const Case cases[] = {
      {"a teammate on the bench", 61, 5, false, 61},
      {"the backup was traded", 61, 6, false, 51},
      {"the backup already plays", 61, 5, true, 51},
      {"no backup", -1, 5, false, 51},
      {"an unknown id", 99, 5, false, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    SetVariant(Add(51, 6), 0, 1, 6, 5, 80, c.backupId);
    Add(61, 4, c.backupTeam);
    Finish();
    Lineup_Clear();
    Lineup_SetTeams(5, 6);
    LineupSlot* slots = Lineup_GetState()->sides[0].slots;
    slots[6] = {Lineup_RefOf(ById(51)), 5};
    if (c.backupInLineup) slots[4] = {Lineup_RefOf(ById(61)), 3};
    RosterAI_UseBackup(ById(51), 1, 0, 0);
    EXPECT_EQ(IdAt(0, 6), c.expectedAtShortstop);
    EXPECT_EQ(OrderAt(0, 6), 5u) << "the batting order stays";
  }
}

TEST_F(LineupBuilderTest, PositionFitAndScores) {
  PlayerRecord& catcher = Add(70, 2);
  PR_SetI8(&catcher, PR_PROFICIENCY + 2, 100);  // second base
  PR_SetI8(&catcher, PR_PROFICIENCY + 4, 64);   // shortstop
  struct Case {
    i32 position, fit;
  };
  const Case cases[] = {{2, 100}, {4, 99}, {6, 64}, {10, 100}, {1, 0}, {3, 0}, {11, 0}};
  for (const Case& c : cases) EXPECT_EQ(RosterAI_PositionFit(&catcher, c.position), c.fit) << c.position;
  EXPECT_FLOAT_EQ(RosterAI_ScorePositionPlain(&catcher, 2), static_cast<f32>(PR_GetI8(&catcher, PR_OVERALL)) + 0.007f);

  // An All-Star outfielder scores alike at the three outfield spots; other
  // clubs weigh his proficiency there.
  PlayerRecord& outfielder = Add(71, 8);
  PR_SetI8(&outfielder, PR_OVERALL, 80);
  PR_SetI16(&outfielder, PR_ALLSTAR_VOTES, 1200);
  PR_SetI8(&outfielder, PR_PROFICIENCY + 5, 40);
  PR_SetI8(&outfielder, PR_PROFICIENCY + 7, 90);
  PR_SetI8(&outfielder, PR_PROFICIENCY + 2, 90);
  const f32 allStar = RosterAI_ScorePosition(&outfielder, 8, 1, 1);
  for (i32 p : {7, 9}) EXPECT_EQ(RosterAI_ScorePosition(&outfielder, p, 1, 1), allStar) << p;
  EXPECT_LT(RosterAI_ScorePosition(&outfielder, 4, 1, 1), allStar / 60.0f) << "off his primary: (fit / 200)^6";
  EXPECT_NE(RosterAI_ScorePosition(&outfielder, 7, 1, 0), RosterAI_ScorePosition(&outfielder, 9, 1, 0));
  EXPECT_FLOAT_EQ(RosterAI_ScorePosition(&outfielder, 8, 1, 0), 0.75f * 80.0f + 0.0071f) << "at his primary";
}

TEST_F(LineupBuilderTest, PairwisePassesStopAtTen) {
  // fits[i][k]: player i at position k + 2. The first matrix needs twelve
  // passes to settle; the second is settled at once.
  static const i32 SLOW[8][8] = {
      {67, 22, 92, 19, 70, 19, 44, 63}, {67, 65, 88, 87, 97, 40, 5, 25}, {39, 5, 15, 77, 68, 69, 38, 36},
      {57, 64, 83, 44, 97, 99, 77, 29}, {70, 84, 34, 78, 49, 64, 61, 1},  {16, 44, 8, 26, 8, 6, 66, 83},
      {0, 45, 35, 96, 37, 85, 46, 54},  {50, 22, 77, 87, 5, 71, 89, 34}};
  i32 settled[8][8] = {};
  for (i32 i = 0; i < 8; ++i) settled[i][i] = 99;
  struct Case {
    const i32 (*fits)[8];
    i32 passes;
    i32 positions[8];
  };
  const Case cases[] = {
      {SLOW, 10, {2, 6, 7, 4, 3, 9, 5, 8}},  // ten passes leave 2 and 4 unswapped
      {settled, 1, {2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    std::vector<PlayerRecord> records(8);
    PlayerRecord* players[8];
    i32 positions[8];
    for (i32 i = 0; i < 8; ++i) {
      PR_SetI8(&records[i], PR_POSITION, 1);
      for (u32 k = 0; k < 8; ++k) PR_SetI8(&records[i], PR_PROFICIENCY + k, c.fits[i][k]);
      players[i] = &records[i];
      positions[i] = i + 2;
    }
    EXPECT_EQ(RosterAI_ImprovePositions(players, positions, 8), c.passes);
    for (i32 i = 0; i < 8; ++i) EXPECT_EQ(positions[i], c.positions[i]) << i;
  }
}

TEST_F(LineupBuilderTest, TheDesignatedHitterTieGoesToTheHigherId) {
  struct Case {
    i32 firstId, secondId;  // in table order
  };
  const Case cases[] = {{80, 81}, {91, 90}};
  for (const Case& c : cases) {
    t_ = PlayerTable{};
    for (i32 p = 2; p <= 9; ++p) PR_SetI8(&Add(10 + p, p), PR_OVERALL, 80);
    for (i32 id : {c.firstId, c.secondId}) PR_SetI8(&Add(id, 7), PR_OVERALL, 50);
    Finish();
    LineupSlot slots[LINEUP_SLOTS] = {};
    RosterAI_BuildSideLineup(slots, 0, 5, 1, 1, 1);
    EXPECT_EQ(PR_GetI16(Lineup_ResolveRef(slots[10].player), PR_PLAYER_ID), std::max(c.firstId, c.secondId));
    for (i32 p = 2; p <= 9; ++p) EXPECT_EQ(PR_GetI16(Lineup_ResolveRef(slots[p].player), PR_PLAYER_ID), 10 + p);
  }
}

TEST_F(LineupBuilderTest, BattingOrdersOneToEightWithoutADesignatedHitter) {
  struct Case {
    int dh;
    i32 candidates;
    std::vector<u32> orders;  // batting orders handed out, sorted
    i32 filled;               // positions 2-10 filled
  };
  const Case cases[] = {
      {0, 12, {1, 2, 3, 4, 5, 6, 7, 8}, 8},
      {1, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},
      {1, 5, {1, 2, 3, 4, 5}, 5},  // too few players: positions stay empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.candidates);
    t_ = PlayerTable{};
    for (i32 k = 0; k < c.candidates; ++k) {
      PlayerRecord& r = Add(20 + k, 2 + k % 8);
      PR_SetI8(&r, PR_OVERALL, 40 + k);
      PR_SetI8(&r, PR_BAT_RATING_2, 30 + 3 * k);
    }
    Add(19, 1);  // a pitcher is never a candidate
    Finish();
    LineupSlot slots[LINEUP_SLOTS] = {};
    RosterAI_BuildSideLineup(slots, 0, 5, c.dh, 0, 1);
    std::vector<u32> orders;
    i32 filled = 0;
    for (i32 p = 2; p <= 10; ++p) {
      if (!slots[p].player) continue;
      ++filled;
      orders.push_back(slots[p].battingOrder);
      EXPECT_NE(PR_GetI16(Lineup_ResolveRef(slots[p].player), PR_PLAYER_ID), 19);
    }
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(orders, c.orders);
    EXPECT_EQ(filled, c.filled);
    EXPECT_EQ(slots[1].player, 0u) << "the pitcher is left to the game";
  }
}
