// Ziv Azuz's state: the rules, the turns, the standings, the computer's
// picks, the assembled teams, each turn's controllers, the game start and
// the saved block's checks.
#include <cstdint>
#include <utility>

#include "duel_fixture.h"
#include "frontend/pregame.h"
#include "save/stickyram.h"

namespace {

using Pairs = std::vector<std::pair<i32, i32>>;

// Reads the table back through Duel_GetTurn as (pitcher, hitter) pairs, so a whole schedule can be
// compared at once. With no turns the result is empty, and a missing or extra turn fails the
// comparison just as a wrong pair does.
Pairs Turns() {
  Pairs out;
  for (i32 t = 0; t < Duel_GetTurnCount(); ++t) {
    i32 p = 0, h = 0;
    Duel_GetTurn(t, &p, &h, nullptr, nullptr);
    out.emplace_back(p, h);
  }
  return out;
}

TEST_F(DuelTest, TheRulesFillTheStateAndEveryPlayerGetsAComputerPick) {
  LoadDefaultLeague();
  Init(3, 2, 4);
  EXPECT_EQ(Duel_GetPlayerCount(), 3);
  EXPECT_EQ(Duel_GetRoundCount(), 2);
  EXPECT_EQ(Duel_GetOutsPerAtBat(), 4);
  EXPECT_EQ(Duel_GetBatterQualityMin(), 80);  // the default "80 and above"
  EXPECT_EQ(Duel_GetScreenVariant(), 1);
  for (i32 p = 0; p < 3; ++p) {
    ASSERT_NE(Duel_GetHitter(p), nullptr);
    EXPECT_FALSE(PR_IsPitcher(Duel_GetHitter(p)));
    EXPECT_GE(PR_GetI8(Duel_GetHitter(p), PR_OVERALL), 80);
    ASSERT_NE(Duel_GetPitcher(p), nullptr);
    EXPECT_TRUE(PR_IsPitcher(Duel_GetPitcher(p)));
    EXPECT_EQ(Duel_GetTeamFilter(p), DUEL_ALL_TEAMS);
  }
  EXPECT_EQ(Duel_GetHitter(3), nullptr);  // beyond the count
  // Player 0 holds the focus and player 2 waits. Index 3 lies past the three players and reads 0
  // instead of a mode left in the block.
  EXPECT_EQ(Duel_GetPlayerPickMode(0), DUEL_PICK_FOCUS);
  EXPECT_EQ(Duel_GetPlayerPickMode(2), DUEL_PICK_IDLE);
  EXPECT_EQ(Duel_GetPlayerPickMode(3), 0);
  EXPECT_EQ(Duel_GetUser(0), 0);
  EXPECT_EQ(Duel_GetUser(1), DUEL_USER_COMPUTER);
  EXPECT_FLOAT_EQ(Duel_GetStreakFactor(), 0.5f);
}

TEST_F(DuelTest, TheTableOfTurnsMeetsEveryHitterInPlayerOrderEachRound) {
  LoadDefaultLeague();
  InitTurns(2, 1);
  // Player 0 pitches to player 1, then they change places. Nobody meets himself, so n players give
  // n * (n - 1) turns a round.
  EXPECT_EQ(Turns(), (Pairs{{0, 1}, {1, 0}}));
  InitTurns(3, 1);
  EXPECT_EQ(Turns(), (Pairs{{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}}));
  InitTurns(4, 3);
  // Four players make 4 * 3 = 12 turns a round, and three rounds make 36. Index 12 is therefore
  // the first turn of round 2.
  EXPECT_EQ(Duel_GetTurnCount(), 36);
  EXPECT_EQ(Turns()[12], (std::pair<i32, i32>{0, 1}));  // round 2 repeats round 1
}

TEST_F(DuelTest, RoundsAndTheInningEquivalentFollowTheCurrentTurn) {
  LoadDefaultLeague();
  InitTurns(3, 3);
  struct Case {
    i32 turn, round, inning, roundStart, last, allPlayed;
  };
  // Three players give 6 turns a round and 18 in all. Turn 5 still closes round 1, turn 6 opens
  // round 2, and turn 17 is the last. Turn 18 is one past the table: 18 / 6 + 1 reports round 4 of
  // 3. The inning falls by one with each round, from 5 down to 2.
  for (const Case& k : {Case{0, 1, 5, 1, 0, 0}, Case{5, 1, 5, 0, 0, 0}, Case{6, 2, 4, 1, 0, 0},
                        Case{17, 3, 3, 0, 1, 0}, Case{18, 4, 2, 1, 1, 1}}) {
    // The turn is written straight into the block. The getters work from this number at each call,
    // so no turn has to be played first.
    SetU32(DUEL_OFF_CURRENT_TURN, k.turn);
    EXPECT_EQ(Duel_GetRound(), k.round) << k.turn;
    EXPECT_EQ(Duel_GetInningEquivalent(), k.inning) << k.turn;
    EXPECT_EQ(Duel_IsRoundStart(), k.roundStart) << k.turn;
    EXPECT_EQ(Duel_IsLastTurn(), k.last) << k.turn;
    EXPECT_EQ(Duel_AllTurnsPlayed(), k.allPlayed) << k.turn;
  }
  // Once every turn is played the players are the last turn's.
  EXPECT_EQ(Duel_GetPitchingPlayer(), 2);
  EXPECT_EQ(Duel_GetHittingPlayer(), 1);
}

TEST_F(DuelTest, LeaderAndPlacesBreakFullTiesOppositeWays) {
  LoadDefaultLeague();
  Init(2);
  // At 0-0 with equal longest hits the leader is the lower index, while first place goes to the
  // higher one. Code that needs the two to agree can't rely on it in a full tie.
  EXPECT_EQ(Duel_GetLeader(), 0);
  EXPECT_EQ(Duel_GetPlayerAtPlace(1), 1);
  EXPECT_EQ(Duel_GetPlayerAtPlace(2), 0);
  EXPECT_EQ(Duel_GetPlayerAtPlace(3), 0);  // no such place
  // The longest hit decides between equal scores only.
  SetU32(DUEL_OFF_LONGEST_HIT, 420);
  EXPECT_EQ(Duel_GetLeader(), 0);
  EXPECT_EQ(Duel_GetPlayerAtPlace(1), 0);
  // Scores are 32-bit values, one per player, so an offset of 4 reaches player 1. His single point
  // outweighs the 420 of player 0.
  SetU32(DUEL_OFF_SCORE + 4, 1);
  EXPECT_EQ(Duel_GetLeader(), 1);
  EXPECT_EQ(Duel_GetLeadingScore(), 1);
  EXPECT_EQ(Duel_GetLeadMargin(), 1);
}

TEST_F(DuelTest, TheLeadingScoreAndMarginAreWholeScoresEvenWhenNegativeOrExtreme) {
  LoadDefaultLeague();
  Init(2);
  struct Case {
    i32 a, b;
    i32 longest;
    i32 leading, margin;
  };
  // The first margin is -10 - (-12) = 2. In the second case the true difference is 4294967295,
  // which does not fit an i32, so the margin has to stop at 2147483647 instead of wrapping to -1.
  const Case cases[] = {
      {-10, -12, 999, -10, 2},                           // the longest hit does not round the score
      {INT32_MAX, INT32_MIN, 0, INT32_MAX, INT32_MAX},  // a restored state's extremes saturate
  };
  for (const Case& c : cases) {
    SetU32(DUEL_OFF_SCORE + 0, c.a);
    SetU32(DUEL_OFF_SCORE + 4, c.b);
    SetU32(DUEL_OFF_LONGEST_HIT + 0, c.longest);
    EXPECT_EQ(Duel_GetLeader(), 0) << c.a;
    EXPECT_EQ(Duel_GetLeadingScore(), c.leading) << c.a;
    EXPECT_EQ(Duel_GetLeadMargin(), c.margin) << c.a;
  }
}

TEST_F(DuelTest, ANegativeScoreRanksBelowEveryHigherOne) {
  LoadDefaultLeague();
  Init(3);
  // Scores must be compared as signed numbers: read as unsigned, -35 would be the largest of the
  // three. The order is 20, 0, -35, and the margin of 20 is the gap to second place, not the 55 to
  // the last.
  SetU32(DUEL_OFF_SCORE + 0, -35);
  SetU32(DUEL_OFF_LONGEST_HIT + 0, 999);
  SetU32(DUEL_OFF_SCORE + 4, 0);
  SetU32(DUEL_OFF_SCORE + 8, 20);
  SetU32(DUEL_OFF_LONGEST_HIT + 8, 150);
  EXPECT_EQ(Duel_GetLeader(), 2);
  EXPECT_EQ(Duel_GetLeadingScore(), 20);
  EXPECT_EQ(Duel_GetLeadMargin(), 20);
  EXPECT_EQ(Duel_GetPlayerAtPlace(1), 2);
  EXPECT_EQ(Duel_GetPlayerAtPlace(2), 1);
  EXPECT_EQ(Duel_GetPlayerAtPlace(3), 0);
}

TEST_F(DuelTest, NextHittersFaceTheSamePitcherUnlessAnyIsAsked) {
  LoadDefaultLeague();
  InitTurns(3);  // (0,1) (0,2) (1,0) (1,2) (2,0) (2,1)
  // 9 is no player's index, so a call that forgets to write the output shows up.
  i32 player = 9;
  // Turn 0 is (0,1) and turn 1 is (0,2). The pitcher stays, so hitter 2 is next even with the flag
  // at 0.
  EXPECT_EQ(Duel_GetNextHitter(&player, 0), Duel_GetHitter(2));
  EXPECT_EQ(player, 2);
  EXPECT_EQ(Duel_GetSecondNextHitter(&player), nullptr);  // turn 2 has another pitcher
  EXPECT_EQ(player, DUEL_NO_PLAYER);
  SetU32(DUEL_OFF_CURRENT_TURN, 1);
  // Turn 2 is (1,0), which changes the pitcher. Flag 0 then gives no hitter, while flag 1 accepts
  // the change and gives hitter 0.
  EXPECT_EQ(Duel_GetNextHitter(&player, 0), nullptr);
  EXPECT_EQ(Duel_GetNextHitter(&player, 1), Duel_GetHitter(0));
  EXPECT_EQ(player, 0);
  SetU32(DUEL_OFF_CURRENT_TURN, 5);  // the last turn: the previous one's hitter
  // Nothing follows turn 5, (2,1), so the answer comes from turn 4, (2,0).
  EXPECT_EQ(Duel_GetNextHitter(&player, 1), Duel_GetHitter(0));
  EXPECT_EQ(player, 0);
  InitTurns(4);  // pitcher 0 meets 1, 2, 3
  // InitTurns puts the current turn back to 0. Two turns on is (0,3), still with pitcher 0, so
  // this time there is a second next hitter.
  EXPECT_EQ(Duel_GetSecondNextHitter(&player), Duel_GetHitter(3));
  EXPECT_EQ(player, 3);
}

TEST_F(DuelTest, PoolsRespectTheQualityFloorAndAnEmptyPoolLowersIt) {
  LoadLeague({45, 55, 65, 75, 85}, {52, 62, 71});
  struct Case {
    i32 level, floor, lowest;
  };
  // The floor is the rating a level asks for, and lowest is the worst hitter that may come out.
  // Level 1 asks for 50, which rules out 45 and leaves 55 as the worst. At level 5 the reported
  // floor stays 90 although the pick itself goes down to the hitter rated 85.
  for (const Case& k : {Case{0, 0, 45}, Case{1, 50, 55}, Case{3, 70, 75}, Case{4, 80, 85},
                        Case{5, 90, 85}}) {  // nobody at 90: the floor drops to 80
    DuelRules rules;
    rules.batterQuality = k.level;
    rules.pitcherQuality = k.level;
    // The rules go in before Duel_Init, which fills the state from them, so each case starts with
    // its own level.
    Duel_SetRules(rules);
    Duel_Init(block_.bytes);
    EXPECT_EQ(Duel_GetBatterQualityMin(), k.floor);
    // One good pick would not show that a rating below the floor can't come up, so the pick is
    // repeated.
    for (i32 n = 0; n < 20; ++n) {
      const PlayerRecord* h = Duel_PickComputerHitter();
      ASSERT_NE(h, nullptr);
      EXPECT_GE(PR_GetI8(h, PR_OVERALL), k.lowest) << k.level;
      // The pitchers reach 71 at most, so at levels 4 and 5 a result here already depends on their
      // floor giving way.
      ASSERT_NE(Duel_PickComputerPitcher(), nullptr) << k.level;
    }
  }
  // Level 5 for pitchers rated at most 71: the floor falls to 70.
  EXPECT_EQ(PR_GetI8(Duel_PickComputerPitcher(), PR_OVERALL), 71);
}

TEST_F(DuelTest, TheTeamsAreAssembledFromThePlayersAndTheLeague) {
  LoadDefaultLeague();
  Init(2);
  // The ids are taken before Duel_BuildTeams, because that call makes the state point at game
  // copies. The id is what links a copy to the player chosen earlier.
  const i32 hitter0 = IdOf(Duel_GetHitter(0)), hitter1 = IdOf(Duel_GetHitter(1));
  const i32 pitcher0 = IdOf(Duel_GetPitcher(0)), pitcher1 = IdOf(Duel_GetPitcher(1));
  Duel_BuildTeams();
  EXPECT_EQ(Lineup_GetTeam(0), DUEL_BATTING_TEAM);
  EXPECT_EQ(Lineup_GetTeam(1), DUEL_FIELDING_TEAM);
  // Batting side: hitters, pitchers, then non-pitcher fillers to slot 10.
  EXPECT_EQ(IdOf(Lineup_GetPlayerFromPosition(0, 1)), hitter0);
  EXPECT_EQ(IdOf(Lineup_GetPlayerFromPosition(0, 2)), hitter1);
  EXPECT_EQ(IdOf(Lineup_GetPlayerFromPosition(0, 3)), pitcher0);
  EXPECT_EQ(IdOf(Lineup_GetPlayerFromPosition(0, 4)), pitcher1);
  for (i32 pos = 5; pos <= 10; ++pos) {
    const PlayerRecord* r = Lineup_GetPlayerFromPosition(0, pos);
    ASSERT_NE(r, nullptr) << pos;
    EXPECT_FALSE(PR_IsPitcher(r)) << pos;
    // A filler must not be one of the chosen hitters, or the same man would hold two slots.
    EXPECT_NE(IdOf(r), hitter0);
    EXPECT_NE(IdOf(r), hitter1);
    EXPECT_EQ(PR_GetI8(r, PR_TEAM), DUEL_BATTING_TEAM);
    EXPECT_EQ(PR_GetI8(r, PR_MAJOR_ROSTER), 1);
  }
  // Fielding side: pitchers with the fixed catcher; the first turn's pitcher.
  EXPECT_EQ(IdOf(Lineup_GetPlayerFromPosition(1, 2)), DUEL_TEST_CATCHER_ID);
  EXPECT_EQ(IdOf(Lineup_GetPlayerFromPosition(1, 1)), pitcher0);
  for (i32 pos = 3; pos <= 10; ++pos) {
    const PlayerRecord* r = Lineup_GetPlayerFromPosition(1, pos);
    ASSERT_NE(r, nullptr) << pos;
    EXPECT_TRUE(PR_IsPitcher(r)) << pos;
    // Pitcher 1 has a turn to come, so he may not be used up as a fielder during pitcher 0's turn.
    EXPECT_NE(IdOf(r), pitcher1);
    EXPECT_EQ(PR_GetI8(r, PR_TEAM), DUEL_FIELDING_TEAM);
  }
  // The state now names the game copies; the league records are untouched.
  EXPECT_NE(StatsDB_GetGTDBOrigin(Duel_GetHitter(0)), nullptr);
  EXPECT_EQ(Duel_GetHitter(0), Lineup_GetPlayerFromPosition(0, 1));
  // Pitcher 1 holds no position yet, but his game copy already belongs to the fielding team.
  EXPECT_EQ(PR_GetI8(Duel_GetPitcher(1), PR_TEAM), DUEL_FIELDING_TEAM);
  // The team change stays in the copy. The origin record keeps the team worked out from its id: id
  // 135, for example, would give (135 - 100) % 30 = 5.
  EXPECT_EQ(PR_GetI8(StatsDB_GetGTDBOrigin(Duel_GetHitter(0)), PR_TEAM), (hitter0 - 100) % 30);
  // The first turn: player 1's hitter bats first.
  EXPECT_EQ(IdOf(Lineup_GetPlayerAtBattingOrder(0, 0)), hitter1);
  // The second turn is (1,0) with another pitcher, so the order ends after one batter.
  EXPECT_EQ(Lineup_GetPlayerAtBattingOrder(0, 1), nullptr);
}

TEST_F(DuelTest, WithoutTheFixedCatcherEverySlotTakesAPitcher) {
  std::vector<i32> ratings;
  for (i32 r = 40; r <= 95; r += 5) ratings.push_back(r);
  // False leaves the fixed catcher out of the league. The ratings 40 to 95 in steps of 5 give
  // twelve hitters and twelve pitchers to fill the teams from.
  LoadLeague(ratings, ratings, false);
  Init(2);
  Duel_BuildTeams();
  ASSERT_NE(Lineup_GetPlayerFromPosition(1, 2), nullptr);
  EXPECT_TRUE(PR_IsPitcher(Lineup_GetPlayerFromPosition(1, 2)));
}

TEST_F(DuelTest, ATurnsBattingOrderRunsWhileThePitcherStays) {
  LoadDefaultLeague();
  Init(4);
  Duel_BuildTeams();
  // Pitcher 0 faces 1, 2, 3 in that order.
  for (i32 k = 0; k < 3; ++k) EXPECT_EQ(Lineup_GetPlayerAtBattingOrder(0, k), Duel_GetHitter(k + 1)) << k;
  // The fourth turn is (1,0), where pitcher 1 takes over, so the order stops at three.
  EXPECT_EQ(Lineup_GetPlayerAtBattingOrder(0, 3), nullptr);
}

TEST_F(DuelTest, TheTurnsControllersAreThePlayersPadsOrNone) {
  LoadDefaultLeague();
  Init(2);
  // Player 0 bats on pad 2 and pitches on pad 3. Two different pads show which role the assignment
  // took.
  Duel_SetControllers(0, 2, 3);
  Duel_BuildTeams();  // player 0 (human) pitches to player 1 (computer)
  const GameSettings* s = Shell_GetGameSettings();
  // The computer side gets 4 plus its side number as its pad, with control 1. A human side gets
  // the player's own pad, with control 0.
  EXPECT_EQ(s->word[GAMESETTINGS_WORD_TEAM0_PAD], 4);
  EXPECT_EQ(s->word[GAMESETTINGS_WORD_TEAM0_CONTROL], 1);
  EXPECT_EQ(s->word[GAMESETTINGS_WORD_TEAM1_PAD], 3);
  EXPECT_EQ(s->word[GAMESETTINGS_WORD_TEAM1_CONTROL], 0);
  // The pregame block holds the home controller a second time, and it must agree with the pad of
  // team 1.
  EXPECT_EQ(static_cast<i32>(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_HOME_CONTROLLER)), 3);
  // The second turn: player 0 bats on his hitting pad, the computer pitches.
  SetU32(DUEL_OFF_CURRENT_TURN, 1);
  // Writing the current turn does not move the pads. The controllers are assigned again by this
  // call once the turn has changed.
  Duel_AssignTurnControllers();
  EXPECT_EQ(s->word[GAMESETTINGS_WORD_TEAM0_PAD], 2);
  EXPECT_EQ(s->word[GAMESETTINGS_WORD_TEAM0_CONTROL], 0);
  EXPECT_EQ(s->word[GAMESETTINGS_WORD_TEAM1_PAD], 5);
  EXPECT_EQ(s->word[GAMESETTINGS_WORD_TEAM1_CONTROL], 1);
}

TEST_F(DuelTest, StartingTheGameWritesItsSettingsAndRequestsIt) {
  LoadDefaultLeague();
  Init(2, 3);
  Duel_StartGame();
  const GameSettings* s = Shell_GetGameSettings();
  EXPECT_EQ(s->word[GAMESETTINGS_WORD_GAME_MODE], 3);
  EXPECT_EQ(s->word[GAMESETTINGS_WORD_INNINGS], 3);
  EXPECT_EQ(s->word[GAMESETTINGS_WORD_MONTH], 6);
  EXPECT_EQ(s->word[GAMESETTINGS_WORD_BALLPARK], 4);
  // Both sides carry the same team id, so the uniform, 1 against 0, is what tells them apart.
  EXPECT_EQ(GameSettings_GetTeamId(s, 0), 43);
  EXPECT_EQ(GameSettings_GetTeamId(s, 1), 43);
  EXPECT_EQ(GameSettings_GetUniform(s, 0), 1);
  EXPECT_EQ(GameSettings_GetUniform(s, 1), 0);
  // The same choices are also kept in the pregame block as little-endian 32-bit values, and the
  // two places have to match.
  const u8* pregame = Pregame_GetSettings();
  EXPECT_EQ(ReadLE32(pregame + PREGAME_OFFSET_AWAY_TEAM), 43u);
  EXPECT_EQ(ReadLE32(pregame + PREGAME_OFFSET_HOME_TEAM), 43u);
  EXPECT_EQ(ReadLE32(pregame + PREGAME_OFFSET_AWAY_UNIFORM), 1u);
  EXPECT_EQ(ReadLE32(pregame + PREGAME_OFFSET_HOME_UNIFORM), 0u);
  EXPECT_EQ(ReadLE32(pregame + PREGAME_OFFSET_BALLPARK), 4u);
}

TEST_F(DuelTest, TheBlockFitsTheGameModeRecordAndForgettingDropsIt) {
  // The state is saved as the record of game mode 3, so a change in its size must be made in both
  // places.
  EXPECT_EQ(STICKYRAM_GAME_MODE_RECORD_SIZES[3], DUEL_STATE_SIZE);
  LoadDefaultLeague();
  Init(2);
  EXPECT_EQ(Duel_GetStateSize(), 1008);
  EXPECT_EQ(Duel_GetState(), nullptr);
  EXPECT_EQ(Duel_GetPlayerCount(), 0);
  EXPECT_EQ(Duel_IsGameOver(), 0);
}

TEST_F(DuelTest, ASavedBlockIsAdoptedWithItsPlayersAndEveryFaultIsRefused) {
  LoadDefaultLeague();
  InitTurns(3, 2, 3);
  SetU32(DUEL_OFF_CURRENT_TURN, 7);
  SetU32(DUEL_OFF_SCORE + 4, -25);
  const DuelState saved = block_;
  const i32 hitter2 = IdOf(Duel_GetHitter(2));
  // Detaches the block first, so the values read below must come from the adopted copy.
  Duel_Init(nullptr);
  DuelState copy = saved;
  // Adoption uses the caller's bytes in place: the handle written into this copy further down is
  // seen by the next Duel_GetHitter. The block must therefore outlive its use as the state.
  ASSERT_EQ(Duel_AdoptSavedState(copy.bytes), 1);
  EXPECT_EQ(Duel_GetCurrentTurn(), 7);
  EXPECT_EQ(Duel_GetRound(), 2);
  EXPECT_EQ(Duel_GetScore(1), -25);
  EXPECT_EQ(IdOf(Duel_GetHitter(2)), hitter2);
  // A handle past the tables reads as no player.
  WriteLE32(copy.bytes + DUEL_OFF_HITTER + 8, 0x7FFFFFF0u);
  EXPECT_EQ(Duel_GetHitter(2), nullptr);

  struct Fault {
    const char* what;
    u32 at;
    i32 value;
  };
  // The accepted ranges are 2 to 4 players, 1 to 3 rounds and 1 to 5 outs. Three players over two
  // rounds need 3 * 2 * 2 = 12 turns, so 11 is refused, and 13 lies beyond even the finished value
  // of 12. A turn takes 16 bytes, with the pitcher at 0 and the hitter at 4; entry 2 is (1,0), so
  // hitter 1 would make him face himself.
  const Fault faults[] = {
      {"one player", DUEL_OFF_PLAYER_COUNT, 1},        {"five players", DUEL_OFF_PLAYER_COUNT, 5},
      {"no rounds", DUEL_OFF_ROUNDS, 0},               {"four rounds", DUEL_OFF_ROUNDS, 4},
      {"no outs", DUEL_OFF_OUTS_PER_BAT, 0},           {"six outs", DUEL_OFF_OUTS_PER_BAT, 6},
      {"turns of another count", DUEL_OFF_TURN_COUNT, 11},
      {"a turn past the table", DUEL_OFF_CURRENT_TURN, 13},
      {"a negative turn", DUEL_OFF_CURRENT_TURN, -1},
      {"a pitcher beyond the count", DUEL_OFF_TURNS + 16 * 4, 3},
      {"a negative hitter", DUEL_OFF_TURNS + 16 * 5 + 4, -1},
      {"a player facing himself", DUEL_OFF_TURNS + 16 * 2 + 4, 1},
  };
  for (const Fault& f : faults) {
    // Each fault starts from the good block, so a refusal can come from that one value alone.
    DuelState bad = saved;
    WriteLE32(bad.bytes + f.at, static_cast<u32>(f.value));
    EXPECT_EQ(Duel_IsStateValid(bad.bytes), 0) << f.what;
    EXPECT_EQ(Duel_AdoptSavedState(bad.bytes), 0) << f.what;
    // The copy adopted above was still the state when the first fault came, so a refusal also lets
    // go of the earlier block.
    EXPECT_EQ(Duel_GetState(), nullptr) << f.what;
    EXPECT_EQ(Duel_GetHitter(0), nullptr) << f.what;
  }
  // A block set up but not started (no turns yet) is valid.
  DuelState fresh = saved;
  // The turn is cleared together with the count, because the saved turn 7 would lie past an empty
  // table.
  WriteLE32(fresh.bytes + DUEL_OFF_TURN_COUNT, 0);
  WriteLE32(fresh.bytes + DUEL_OFF_CURRENT_TURN, 0);
  EXPECT_EQ(Duel_IsStateValid(fresh.bytes), 1);
}

}  // namespace
