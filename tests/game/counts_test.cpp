// Counts, outs, innings and the end of the game: strike and ball calls,
// the game-over rule, the half-inning change and the game's save chunk.
#include "camera/cutscene_player.h"
#include "hud/duel.h"
#include "hud/hud.h"
#include "support/ingame_chunks.h"
#include "team_fixture.h"

namespace {

// Puts the global game state into a chosen count, inning or score, makes one rule call and
// compares the state and the exact list of posted events. Because whole lists are compared, events
// have to be cleared between calls in the same test. The count and game-over tests need just a
// batter in his slot, while the half-inning and save tests use the full clubs of TeamTest. Game
// mode 3 (Ziv Azuz) recurs as the exception that posts events but keeps no count and has its own
// end of game.
class CountsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    batter_ = PlaceInSlot(FIELDSLOT_BATTER, CharTest_Create(2, 0, 0));
    StandIn_ClearLog();
  }
  static void SetRuns(i32 visitors, i32 home) {
    // The whole score goes into each team's first inning, with one inning in the block. The total
    // therefore does not depend on gGame.inning, which the cases set separately. Runs are stored
    // as a byte, so 255 is the most that fits.
    GStats_GetTeamBlock(0)->inning = 1;
    GStats_GetTeamBlock(1)->inning = 1;
    GStats_GetTeamBlock(0)->innings[0].c[IL_RUNS] = static_cast<u8>(visitors);
    GStats_GetTeamBlock(1)->innings[0].c[IL_RUNS] = static_cast<u8>(home);
  }
  Player* batter_ = nullptr;
};

TEST_F(CountsTest, ACalledStrikeRemapsThePitchCallAndPinsLocationAndZone) {
  struct Case {
    u8 before, after, location, zone;
  };
  // Every row of the called-strike table, and code 12 outside it (kept, as
  // are its location and zone codes).
  const Case cases[] = {
      {10, 11, 39, 10}, {15, 16, 48, 20}, {20, 16, 48, 20}, {21, 16, 48, 20}, {22, 17, 49, 22}, {19, 18, 50, 24},
      {23, 18, 50, 24}, {24, 18, 50, 24}, {14, 13, 41, 14}, {3, 8, 32, 4},    {4, 8, 32, 4},    {9, 8, 32, 4},
      {2, 7, 30, 2},    {0, 6, 20, 0},    {1, 6, 20, 0},    {5, 6, 20, 0},    {12, 12, 77, 99},
  };
  for (const Case& c : cases) {
    events().clear();
    gGame.strikes = 0;
    gGame.pitchCallCode = c.before;
    // Neither 77 nor 99 occurs in the table's own rows, so a row that fails to write its location
    // or zone shows up.
    gGame.locationCode = 77;
    gGame.zoneCode = 99;
    Game_CallStrike(1);
    EXPECT_EQ(gGame.strikes, 1) << int(c.before);
    EXPECT_EQ(gGame.pitchCallCode, c.after) << int(c.before);
    EXPECT_EQ(gGame.locationCode, c.location) << int(c.before);
    EXPECT_EQ(gGame.zoneCode, c.zone) << int(c.before);
    EXPECT_EQ(events(), (std::vector<Posted>{{EVT_STRIKE, c.after, 2}})) << int(c.before);
  }
  // Without the event flag (a foul strike) nothing is posted.
  events().clear();
  Game_CallStrike(0);
  EXPECT_TRUE(events().empty());
}

TEST_F(CountsTest, ASwingingStrikePostsItsCodeWithOneAndTheThirdStrikesOut) {
  // An offer makes this a swinging strike, which posts 1 where a called one posts 2. Code 21 would
  // become 16 on a called strike, so its staying 21 proves the remapping is skipped.
  batter_->batter->offered = 1;
  gGame.pitchCallCode = 21;
  gGame.locationCode = 5;
  // The strikes are not reset between passes: the count runs 1, 2, 3 and only the last pass
  // strikes the batter out.
  for (i32 strike = 1; strike <= 3; ++strike) {
    events().clear();
    Game_CallStrike(1);
    EXPECT_EQ(events(), (std::vector<Posted>{{EVT_STRIKE, 21, 1}}));
    EXPECT_EQ(gGame.strikes, strike);
    EXPECT_EQ(batter_->batter->struckOut, strike == 3 ? 1u : 0u) << strike;
  }
  EXPECT_EQ(gGame.locationCode, 5) << "a swing keeps the codes";
}

TEST_F(CountsTest, ABallMapsTheCalledFormBack) {
  // The inverse of the called-strike table, with one answer for each called form: 16 gives 20 even
  // if it began as 15 or 21. Code 21 is not a called form and stays.
  const u8 cases[][2] = {{11, 10}, {16, 20}, {17, 22}, {18, 24}, {13, 14}, {8, 4}, {7, 2}, {6, 0}, {21, 21}};
  for (const auto& c : cases) {
    events().clear();
    gGame.balls = 0;
    gGame.pitchCallCode = c[0];
    Game_CallBall();
    EXPECT_EQ(gGame.pitchCallCode, c[1]);
    EXPECT_EQ(gGame.balls, 1);
    EXPECT_EQ(events(), (std::vector<Posted>{{EVT_BALL, c[1], 0}}));
  }
}

TEST_F(CountsTest, AHitBatsmanAndBallFourAwardBasesAndClearTheCount) {
  struct Case {
    const char* what;
    i32 balls;
    int hitByPitch;
    i32 batterPosition;
    i32 award;  // the event the award is called with
    i32 hitBatsmen;
    i32 pitcherHit;
  };
  // Position 1 is the pitcher, so hitting him raises both tallies. A hit batsman gets first base
  // at whatever count, while the walk needs the fourth ball, here 3 + 1.
  const Case cases[] = {
      {"hit batsman", 1, 1, 7, EVT_HIT_BY_PITCH, 1, 0},
      {"hit pitcher", 0, 1, 1, EVT_HIT_BY_PITCH, 1, 1},
      {"ball four", 3, 0, 7, EVT_WALK, 0, 0},
  };
  for (const Case& c : cases) {
    // Running the set-up again gives each case a new batter and empty team tallies. Without it the
    // second case would find 2 hit batsmen instead of 1.
    SetUp();
    gBall.hitByPitch = static_cast<u32>(c.hitByPitch);
    batter_->lineupPosition = c.batterPosition;
    gGame.balls = c.balls;
    gGame.strikes = 2;
    gGame.pitchCallCode = 16;
    Game_CallBall();
    // The ball is posted first, then the award posts its event and gives
    // the batter first base.
    EXPECT_EQ(events(), (std::vector<Posted>{{EVT_BALL, 20, 0}, {static_cast<u8>(c.award), 0, 0}})) << c.what;
    EXPECT_EQ(batter_->runner->destinationBase, 1) << c.what;
    EXPECT_EQ(batter_->runner->awarded, 1) << c.what;
    EXPECT_EQ(BattingTeam->hitBatsmen, c.hitBatsmen) << c.what;
    EXPECT_EQ(BattingTeam->pitcherHit, c.pitcherHit) << c.what;
    EXPECT_EQ(gGame.balls, 0) << c.what;
    EXPECT_EQ(gGame.strikes, 0) << c.what;
  }
}

TEST_F(CountsTest, ZivAzuzCountsNothing) {
  settings->word[GAMESETTINGS_WORD_GAME_MODE] = 3;
  gGame.pitchCallCode = 21;
  Game_CallStrike(1);
  Game_CallBall();
  gBall.hitByPitch = static_cast<u32>(1);
  Game_CallBall();
  gGame.outs = 1;
  Game_AddOut();
  gGame.settleTimer = 3.0f;
  Game_AddOut();
  EXPECT_EQ(gGame.strikes, 0);
  EXPECT_EQ(gGame.balls, 0);
  EXPECT_EQ(gGame.outs, 1);
  EXPECT_EQ(gGame.settleTimer, 3.0f) << "the settle timer runs on";
  // The codes pass through unmapped here: 21 is posted as it is, where a normal called strike
  // would post 16. The third call posts only the hit-by-pitch event, without the ball event that
  // precedes it in other modes.
  EXPECT_EQ(events(), (std::vector<Posted>{{EVT_STRIKE, 21, 2}, {EVT_BALL, 21, 0}, {EVT_HIT_BY_PITCH, 0, 0}}));
  EXPECT_EQ(batter_->runner->destinationBase, 0) << "no award";
}

TEST_F(CountsTest, OutsCountExceptInGamesWithoutOuts) {
  // Mode 2 adds no out but still clears the settle timer, while mode 3 leaves both alone.
  const i32 modes[][2] = {{0, 1}, {2, 0}, {3, 0}};  // game mode, outs added
  for (const auto& m : modes) {
    settings->word[GAMESETTINGS_WORD_GAME_MODE] = m[0];
    gGame.outs = 0;
    gGame.settleTimer = 2.0f;
    Game_AddOut();
    EXPECT_EQ(gGame.outs, m[1]) << m[0];
    EXPECT_EQ(gGame.settleTimer, m[0] == 3 ? 2.0f : 0.0f) << m[0];
  }
}

TEST_F(CountsTest, GameOver) {
  struct Case {
    const char* what;
    i32 innings, inning, half, outs, visitors, home;
    int over;
  };
  // From the last scheduled inning on, the top half ends the game only at the third out with the
  // home side ahead. In the bottom half a home lead ends it at once, and a visitors' lead needs
  // three outs. A tie plays on, so the tenth inning follows the same rule as the ninth.
  const Case cases[] = {
      {"top of the ninth, home ahead, third out", 9, 9, 0, 3, 2, 3, 1},
      {"top of the ninth, home ahead, two outs", 9, 9, 0, 2, 2, 3, 0},
      {"top of the eighth, home ahead, third out", 9, 8, 0, 3, 2, 3, 0},
      {"bottom of the ninth, tie broken with nobody out", 9, 9, 1, 0, 3, 4, 1},
      {"bottom of the ninth, visitors ahead after three outs", 9, 9, 1, 3, 4, 3, 1},
      {"bottom of the ninth, visitors ahead, two outs", 9, 9, 1, 2, 4, 3, 0},
      {"tied after three outs: the tenth inning", 9, 9, 1, 3, 3, 3, 0},
      {"tenth inning, home walks off", 9, 10, 1, 1, 3, 4, 1},
      {"seven innings: bottom of the seventh, home ahead", 7, 7, 1, 0, 1, 2, 1},
      {"seven innings: the sixth", 7, 6, 1, 3, 5, 1, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    settings->word[GAMESETTINGS_WORD_INNINGS] = c.innings;
    gGame.inning = c.inning;
    gGame.half = c.half;
    gGame.outs = c.outs;
    SetRuns(c.visitors, c.home);
    EXPECT_EQ(Game_IsGameOver(), c.over) << c.what;
  }
  // Ziv Azuz answers with its own flag, whatever the score.
  SetUp();
  settings->word[GAMESETTINGS_WORD_GAME_MODE] = 3;
  gGame.inning = 9;
  gGame.half = 1;
  // A home lead of 5-0 in the bottom of the ninth would end a normal game, so the 0 shows that the
  // score is not consulted.
  SetRuns(0, 5);
  EXPECT_EQ(Game_IsGameOver(), 0);
  // The answer changes after a later write to these same bytes, so the game reads the buffer in
  // place. Being static, it stays valid after the test body returns.
  static DuelState duel;
  Duel_Init(duel.bytes);
  EXPECT_EQ(Game_IsGameOver(), 0);
  WriteLE32(duel.bytes + DUEL_OFF_GAME_OVER, 1);
  settings->word[GAMESETTINGS_WORD_INNINGS] = 9;
  // In the first of nine innings the normal rule could not end the game, which leaves the duel's
  // flag as the only reason for the 1.
  gGame.inning = 1;
  EXPECT_EQ(Game_IsGameOver(), 1);
}

TEST_F(CountsTest, ThirdOutMarksTheHalfOver) {
  Game_OnThirdOut();
  EXPECT_EQ(events(), (std::vector<Posted>{{EVT_HALF_INNING_OVER, 0, 0}}));
  EXPECT_EQ(Cutscene_GetPlayer()->play.inningOver, 1u) << "the cut-scenes learn the half is over";
}

using HalfInningTest = TeamTest;

TEST_F(HalfInningTest, ANewGameGoesToTheTopOfTheFirstWithTheHomeClubFieldingByPosition) {
  // A game not yet begun stands at the bottom of inning 0, so one ordinary change leads to the top
  // of the first. The leftover outs, balls and strikes must be wiped by that change.
  gGame.inning = 0;
  gGame.half = 1;
  gGame.outs = 2;
  gGame.balls = 3;
  gGame.strikes = 1;
  Game_ChangeHalfInning();
  EXPECT_EQ(gGame.inning, 1);
  EXPECT_EQ(gGame.half, 0);
  EXPECT_EQ(gGame.homeBatting, 0);
  EXPECT_EQ(BattingTeam, VisitorTeam);
  EXPECT_EQ(FieldingTeam, HomeTeam);
  EXPECT_EQ(gGame.outs + gGame.balls + gGame.strikes, 0);
  EXPECT_EQ(events(), (std::vector<Posted>{{EVT_HALF_INNING, 0, 1}}));
  for (i32 slot = 0; slot < 9; ++slot) {
    const Player* p = FieldSlot_GetPlayer(slot);
    ASSERT_NE(p, nullptr) << slot;
    EXPECT_EQ(p->team, HomeTeam) << slot;
    EXPECT_EQ(p->lineupPosition, slot + 1) << slot;
    EXPECT_EQ(p->fieldSlot, slot);
    EXPECT_EQ(p->fielder->position, slot);
  }
  // The change fills only the nine fielding slots. The slots after them, the batter's included,
  // must be empty until somebody is placed there.
  for (i32 slot = 9; slot < FIELDSLOT_COUNT; ++slot) EXPECT_EQ(FieldSlot_GetPlayer(slot), nullptr) << slot;
  EXPECT_EQ(VisitorTeam->battingNow, 1);
  EXPECT_EQ(HomeTeam->battingNow, 0);
  // The bottom half: the sides swap, event 3 (1, 1).
  events().clear();
  Game_ChangeHalfInning();
  EXPECT_EQ(gGame.homeBatting, 1);
  EXPECT_EQ(FieldSlot_GetPlayer(0)->team, VisitorTeam);
  EXPECT_EQ(events(), (std::vector<Posted>{{EVT_HALF_INNING, 1, 1}}));
  // In Ziv Azuz every change starts a new inning with the visitors batting.
  settings->word[GAMESETTINGS_WORD_GAME_MODE] = 3;
  // From a top half a normal change would go to the bottom of the same inning. Here it goes
  // straight to the top of inning 2.
  gGame.half = 0;
  Game_ChangeHalfInning();
  EXPECT_EQ(gGame.inning, 2);
  EXPECT_EQ(gGame.half, 0);
  EXPECT_EQ(BattingTeam, VisitorTeam);
}

TEST_F(HalfInningTest, TheDesignatedHitterIsOnHisSideInNoSlot) {
  settings->word[GAMESETTINGS_WORD_DH] = 1;
  Player* dh = PlayerOf(1, 9);
  // Position 10 comes after the nine fielding positions and so has no slot of its own. The stale
  // slot 3 must become -1, or he would seem to stand where another player fields.
  ASSERT_EQ(dh->lineupPosition, 10);
  dh->fieldSlot = 3;  // stale
  Game_ChangeHalfInning();
  EXPECT_EQ(dh->team, HomeTeam);
  EXPECT_EQ(dh->fieldSlot, -1);
  for (const Player* p : gFieldSlots.slot) EXPECT_NE(p, dh);
}

TEST_F(HalfInningTest, Chunk5RoundTrip) {
  // A null buffer asks for the size only.
  EXPECT_EQ(Game_Save(nullptr), 12u);
  gGame.inning = 4;
  gGame.half = 1;
  gGame.homeBatting = 1;
  u8 chunk[12];
  // The filler makes any byte the save leaves unwritten differ from the expected 12, which are
  // three little-endian 32-bit values: inning, half and home batting.
  std::memset(chunk, 0xAA, sizeof chunk);
  EXPECT_EQ(Game_Save(chunk), 12u);
  const u8 expected[12] = {4, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(chunk, expected, sizeof chunk), 0);
  // The set-up restores it one half back; the first change re-enters it.
  TestChunks_Put(5, chunk, sizeof chunk);
  Game_SetupStep(settings, options, 21);
  TestChunks_Put(5, nullptr, 0);
  // The set-up left the game at the top of the fourth, so this change enters the bottom of the
  // fourth, the half that was saved, and puts the home side at bat.
  Game_ChangeHalfInning();
  EXPECT_EQ(gGame.inning, 4);
  EXPECT_EQ(gGame.half, 1);
  EXPECT_EQ(gGame.homeBatting, 1);
  EXPECT_EQ(BattingTeam, HomeTeam);
}

}  // namespace
