// The teams on the field: batters, substitutions and swaps on the field,
// the situation chunk and the restore of runners, the random motions.
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "platform/sys.h"
#include "league/neighbours.h"
#include "support/ingame_chunks.h"
#include "play/batting_ai.h"
#include "play/pitching_ai.h"
#include "roster/lineup.h"
#include "team_fixture.h"
#include "screens/situation.h"

namespace {

class TeamsTest : public TeamTest {
 protected:
  void SetUp() override {
    TeamTest::SetUp();
    Game_ChangeHalfInning();  // top of the first: visitors bat, home fields
    events().clear();
    StandIn_ClearLog();
  }
  void TearDown() override {
    TestChunks_Put(4, nullptr, 0);
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_SITUATION, 0);
    std::memset(Settings_GetSituation(), 0, SITUATION_RECORD_SIZE);
    TeamTest::TearDown();
  }
};

TEST_F(TeamsTest, TheLocalUsersSideIsTheSideOfTheLocalPlayersController) {
  // Controller 1 plays entry 0, the home side (1); controller 0 entry 1,
  // the visitors (0).
  GameSettings* settings = Shell_GetGameSettings();
  const GameSettings saved = *settings;
  settings->word[GAMESETTINGS_WORD_HOME_INDEX] = 0;
  settings->word[GAMESETTINGS_WORD_TEAM0_PAD] = 1;
  settings->word[GAMESETTINGS_WORD_TEAM1_PAD] = 0;
  static FlashScreen screen;
  struct Case {
    const char* what;
    u8 gameMode;
    i32 claimingPad;  // of the screen up (0 none)
    i32 localSide;
  };
  const Case cases[] = {
      {"online: the local console's player is controller 0", 6, 2, 0},
      {"offline: controller 1 claimed the screen", 0, 2, 1},
      {"offline: controller 0 claimed the screen", 0, 1, 0},
      {"offline: no claim yet, controller 0", 0, 0, 0},
  };
  const u8 mode = Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE];
  for (const Case& c : cases) {
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = c.gameMode;
    screen = FlashScreen{};
    screen.claimingPad = c.claimingPad;
    Screen_SetCurrent(&screen);
    EXPECT_EQ(Team_IsLocalUserSide(c.localSide == 1 ? HomeTeam : VisitorTeam), 1) << c.what;
    EXPECT_EQ(Team_IsLocalUserSide(c.localSide == 1 ? VisitorTeam : HomeTeam), 0) << c.what;
  }
  EXPECT_EQ(Team_IsLocalUserSide(nullptr), 0);
  Screen_SetCurrent(nullptr);
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = mode;
  *settings = saved;
}

TEST_F(TeamsTest, NextBatterWrapsAfterTheNinth) {
  const std::pair<i32, i32> cases[] = {{0, 2}, {3, 5}, {7, 9}, {8, 1}};  // index, next batter's position
  for (const auto& [index, position] : cases) {
    VisitorTeam->battingOrderIndex = index;
    const Player* next = Team_GetNextBatter(VisitorTeam);
    ASSERT_NE(next, nullptr) << index;
    EXPECT_EQ(next->lineupPosition, position) << index;
    EXPECT_EQ(next->team, VisitorTeam);
  }
}

TEST_F(TeamsTest, ANewBatterStepsInAndAMissingOneLeavesTheBoxEmpty) {
  VisitorTeam->battingOrderIndex = 2;
  HomeTeam->pitching.beanBall = 1;
  PitchingAI_EditState()->pickoffThrows = 3;
  for (i32 n = 0; n < VisitorTeam->playerCount; ++n)
    if (PlayerBaserunner* r = VisitorTeam->players[n]->runner) r->lastBase = r->destinationBase = 2;
  Team_SetupBatter(VisitorTeam);
  EXPECT_EQ(PitchingAI_GetState()->pickoffThrows, 0) << "throw-overs are counted per batter";
  ASSERT_NE(FieldSlot_GetPlayer(FIELDSLOT_BATTER), nullptr);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_BATTER)->lineupPosition, 3);
  EXPECT_EQ(HomeTeam->pitching.beanBall, 0) << "the fielding side's pitch flags are cleared";
  // The batter's set-up resets his runner part (with its destination).
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_BATTER)->runner->lastBase, 0);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_BATTER)->runner->destinationBase, 0);
  EXPECT_EQ(gGameBats[1].inHand, 0) << "the on-deck bat is out of the hands";
  // The batting AI keeps the new batter's lineup entry and his side's memory.
  EXPECT_EQ(BattingAI_GetState()->memorySide, 0);
  EXPECT_EQ(BattingAI_GetState()->lineupPlayer, Lineup_RefOf(Lineup_GetPlayerAtBattingOrder(0, 2)));
  // Nobody at batting-order index 4: no batter, a trace line names side and index.
  FieldSlot_SetPlayer(FIELDSLOT_BATTER, nullptr);
  Lineup_GetState()->sides[0].slots[5].battingOrder = 0;
  VisitorTeam->battingOrderIndex = 4;
  StandIn_ClearLog();
  Sys_SetTraceEnabled(true);
  testing::internal::CaptureStderr();
  Team_SetupBatter(VisitorTeam);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_BATTER), nullptr);
  for (i32 n = 0; n < VisitorTeam->playerCount; ++n) {
    const PlayerBaserunner* r = VisitorTeam->players[n]->runner;
    if (r && VisitorTeam->players[n]->lineupPosition != 3) {
      EXPECT_EQ(r->lastBase, 2) << "nobody else reset";
    }
  }
  EXPECT_NE(trace.find("Failed to get batter #4 (side 0)"), std::string::npos) << trace;
}

TEST_F(TeamsTest, ASubstituteTakesTheOldPlayersPlaceAndTheBall) {
  Player* old = FieldSlot_GetPlayer(FIELDSLOT_SECOND_BASE);
  Player* bench = PlayerOf(1, 10);
  old->character->actionState = 4;
  old->character->position[0] = 120.0f;
  old->character->facing = 1.25f;
  Ball* ball = Ball_GetGameBall();
  Player_TakeBall(old, ball);
  ListAt(1, 4, bench->record);
  Team_ApplySubstitution(HomeTeam, 4);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_SECOND_BASE), bench);
  EXPECT_EQ(bench->fieldSlot, FIELDSLOT_SECOND_BASE);
  EXPECT_EQ(bench->lineupPosition, 4);
  EXPECT_EQ(bench->fielder->position, FIELDSLOT_SECOND_BASE);
  EXPECT_EQ(bench->character->actionState, 4);
  EXPECT_EQ(bench->character->position[0], 120.0f);
  EXPECT_EQ(bench->character->facing, 1.25f);
  EXPECT_EQ(bench->ball, ball);
  EXPECT_EQ(Ball_GetHolder(ball), bench) << "the ball moves to the substitute";
  EXPECT_EQ(old->fieldSlot, -1);
  EXPECT_EQ(old->lineupPosition, 0);
  EXPECT_EQ(old->character->actionState, 0);
  EXPECT_EQ(gGame.presentationRequests & GAME_PRESENT_DEFENSIVE_SUB, GAME_PRESENT_DEFENSIVE_SUB);
  // The substitution bits are all: the scene comes from the cut-scenes'
  // own choice, not from the substitution.
  EXPECT_EQ(Cutscene_GetPending(), 0);
}

TEST_F(TeamsTest, SubstitutionFlagsByTheNewPlayersRole) {
  struct Case {
    const char* what;
    i32 side, position, slot;
    u8 lastBase;  // the old player's runner part
    u32 flags;
  };
  const Case cases[] = {
      {"a new pitcher on the mound", 1, 1, FIELDSLOT_PITCHER, 0, GAME_PRESENT_PITCHING_CHANGE},
      {"a pinch hitter", 0, 6, FIELDSLOT_BATTER, 0, GAME_PRESENT_BATTER},
      {"a batter-runner already on first", 0, 6, FIELDSLOT_BATTER, 1, GAME_PRESENT_PINCH_RUNNER},
      {"a pinch runner on second", 0, 6, FIELDSLOT_RUNNER_SECOND, 2, GAME_PRESENT_PINCH_RUNNER},
      {"a defensive change in left", 1, 7, FIELDSLOT_LEFT_FIELD, 0, GAME_PRESENT_DEFENSIVE_SUB},
  };
  for (const Case& c : cases) {
    SetUp();
    Player* old = Team_GetPlayerAtPosition(Team_Get(c.side), c.position);
    ASSERT_NE(old, nullptr) << c.what;
    if (c.slot >= FIELDSLOT_BATTER) FieldSlot_SetPlayer(c.slot, old);
    old->runner->lastBase = c.lastBase;
    Player* bench = PlayerOf(c.side, 11);
    ListAt(c.side, c.position, bench->record);
    gGame.presentationRequests = 0;
    Team_ApplySubstitution(Team_Get(c.side), c.position);
    EXPECT_EQ(gGame.presentationRequests, c.flags) << c.what;
    EXPECT_EQ(FieldSlot_GetPlayer(c.slot), bench) << c.what;
    if (c.position == 1) {
      EXPECT_EQ(HomeTeam->removedPitcher, old);
      EXPECT_EQ(HomeTeam->pitching.selectedSlot, -1);
    }
    if (c.lastBase != 0) {
      EXPECT_EQ(bench->runner->lastBase, c.lastBase) << c.what << ": the runner part is handed over";
    }
  }
}

// A pitching change made after a walk or a hit batsman but before the
// runners are re-filed (the computer's change after a charge of the mound,
// at the end of its scene) leaves the batter-runner on his base; a batter
// still at the plate is set up again to face the new pitcher.
TEST_F(TeamsTest, APitchingChangeLeavesTheBatterRunnerOnHisBase) {
  struct Case {
    const char* what;
    u8 lastBase, destination;
    bool setUpAgain;
  };
  const Case cases[] = {{"at the plate", 0, 0, true}, {"awarded first", 0, 1, false}, {"on first", 1, 1, false}};
  for (const Case& c : cases) {
    SetUp();
    VisitorTeam->battingOrderIndex = 2;
    Team_SetupBatter(VisitorTeam);
    Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
    ASSERT_NE(batter, nullptr);
    batter->batter->offered = 1;
    batter->runner->lastBase = c.lastBase;
    batter->runner->baseOn = c.lastBase;
    batter->runner->destinationBase = c.destination;
    ListAt(1, 1, PlayerOf(1, 11)->record);
    Team_ApplySubstitution(HomeTeam, 1);
    EXPECT_EQ(batter->batter->offered, c.setUpAgain ? 0u : 1u) << c.what;
    EXPECT_EQ(batter->runner->lastBase, c.lastBase) << c.what;
    EXPECT_EQ(batter->runner->destinationBase, c.setUpAgain ? 0 : c.destination) << c.what;
  }
}

// A pinch hitter in the middle of an inning: his introduction plays before
// the next pitch and the half-inning goes on (the substitution itself makes
// no scene pending: the end-of-inning scene it once asked for started a
// half-inning change).
TEST_F(TeamsTest, APinchHitterMidInningIsIntroducedAndTheHalfInningGoesOn) {
  VisitorTeam->battingOrderIndex = 2;
  Team_SetupBatter(VisitorTeam);
  gGame.outs = 1;
  const i32 inning = gGame.inning;
  const i32 half = gGame.half;
  gGame.presentationRequests = 0;
  ListAt(0, 3, PlayerOf(0, 11)->record);
  // The "Game Event" listener makes the change, then the cut-scenes' hears it.
  Team_ApplySubstitution(VisitorTeam, 3);
  Event_Post(EVT_LINEUP_SET, 0, 3);
  EXPECT_EQ(Cutscene_GetPending(), 0);
  // The next pitch's preparation queues his introduction.
  EnterState(PLAYSTATE_RESET, PLAYSTATE_PITCH_RESULT);
  Play(1);
  EXPECT_EQ(Cutscene_GetPending(), 48);
  EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_CATCHER_BALL);
  EXPECT_EQ(gGame.presentationRequests, 0u);
  // It plays (here a button skips the rest of it) and the game goes back
  // to the pitch.
  gAppDirector.current = APPDIR_MODE_CUTSCENE2;
  Cutscene_StartPending();
  Cutscene_Update();
  EXPECT_EQ(Cutscene_GetCurrentNumber(), 48);
  Cutscene_SetSkipFlag();
  Cutscene_Update();
  EXPECT_EQ(Cutscene_GetLastEnded(), 48);
  EXPECT_EQ(Cutscene_GetPending(), 0);
  EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_RESET);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAME);
  EXPECT_EQ(gGame.inning, inning);
  EXPECT_EQ(gGame.half, half);
  EXPECT_EQ(gGame.outs, 1);
  EXPECT_EQ(CountCode(EVT_HALF_INNING), 0);
}

// A substitution sets the batter at the plate up again, but his turn goes
// on: only his first set-up announces a new batter (the box score ends a
// turn at each EVT_NEW_BATTER; a repeated one booked a plate appearance and
// a hit for a batter who had not seen a pitch yet).
TEST_F(TeamsTest, ASubstitutionKeepsTheTurnOfTheBatterAtThePlate) {
  static std::vector<u32> newBatters;  // positions announced
  static EventListener listener;
  static const u8 kNewBatter[] = {EVT_NEW_BATTER, 0};
  newBatters.clear();
  Event_RegisterListener(&listener, "NewBatters", [](const EventMessage* m) { newBatters.push_back(m->b); }, kNewBatter);
  VisitorTeam->battingOrderIndex = 2;
  Team_SetupBatter(VisitorTeam);
  ASSERT_EQ(newBatters, std::vector<u32>{3});
  // A new pitcher before the first pitch, then a pinch hitter for him.
  ListAt(1, 1, PlayerOf(1, 11)->record);
  Team_ApplySubstitution(HomeTeam, 1);
  ListAt(0, 3, PlayerOf(0, 11)->record);
  Team_ApplySubstitution(VisitorTeam, 3);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_BATTER), PlayerOf(0, 11)) << "the pinch hitter is set up at the plate";
  EXPECT_EQ(newBatters, std::vector<u32>{3}) << "no new batter announced";
  Team_SetupBatter(VisitorTeam);
  EXPECT_EQ(newBatters, (std::vector<u32>{3, 3})) << "the next set-up announces again";
  Event_RegisterListener(&listener, nullptr, nullptr, nullptr);
}

TEST_F(TeamsTest, SwapKindsSixAndSeven) {
  gGame.inning = 1;
  Player* second = Team_GetPlayerAtPosition(HomeTeam, 4);
  Player* left = Team_GetPlayerAtPosition(HomeTeam, 7);
  second->character->position[0] = 100.0f;
  left->character->position[0] = 200.0f;
  left->fielder->mode = 3;
  Team_ApplySwap(6, HomeTeam, 4);
  EXPECT_EQ(second->lineupPosition, 4) << "kind 6 only remembers";
  Team_ApplySwap(7, HomeTeam, 7);
  EXPECT_EQ(second->lineupPosition, 7);
  EXPECT_EQ(left->lineupPosition, 4);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_LEFT_FIELD), second);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_SECOND_BASE), left);
  EXPECT_EQ(second->character->position[0], 200.0f);
  EXPECT_EQ(left->character->position[0], 100.0f);
  EXPECT_EQ(second->fielder->mode, 3);
  EXPECT_EQ(second->character->motionId, 699);
  // Before the first pitch only the positions change.
  gGame.inning = 0;
  Team_ApplySwap(6, HomeTeam, 4);
  Team_ApplySwap(7, HomeTeam, 7);
  EXPECT_EQ(second->lineupPosition, 4);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_LEFT_FIELD), second) << "slots stay";
}

TEST_F(TeamsTest, Chunk4RoundTrip) {
  EXPECT_EQ(Team_Save(nullptr), 32u);
  struct Case {
    i32 outs;
    bool runners;
  };
  for (const Case& c : {Case{1, true}, Case{3, false}}) {
    SetUp();
    Team_Get(0)->battingOrderIndex = 6;
    Team_Get(1)->battingOrderIndex = 2;
    FieldSlot_SetPlayer(FIELDSLOT_RUNNER_FIRST, PlayerOf(0, 2));
    FieldSlot_SetPlayer(FIELDSLOT_RUNNER_THIRD, PlayerOf(0, 5));
    gGame.outs = c.outs;
    gGame.balls = 2;
    gGame.strikes = 1;
    u8 chunk[32];
    std::memset(chunk, 0xAA, sizeof chunk);
    ASSERT_EQ(Team_Save(chunk), 32u);
    const i32 first = c.runners ? 102 : -1, third = c.runners ? 105 : -1;
    const i32 words[8] = {6, 2, first, -1, third, c.outs, c.runners ? 2 : 0, c.runners ? 1 : 0};
    for (i32 w = 0; w < 8; ++w) EXPECT_EQ(static_cast<i32>(ReadLE32(chunk + 4 * w)), words[w]) << "word " << w;
    // Back: the batting orders through the side set-up, the runners by id.
    TestChunks_Put(4, chunk, sizeof chunk);
    Team_Init(Team_Get(0), nullptr, nullptr);
    EXPECT_EQ(Team_Get(0)->battingOrderIndex, 6);
    EXPECT_EQ(Team_Get(0)->restored, 1);
    TeamTest::SetUp();  // the clubs again
    FieldSlot_ClearAll();
    Team_RestoreRunners(VisitorTeam);
    EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST), c.runners ? PlayerOf(0, 2) : nullptr);
    EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_SECOND), nullptr);
    EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_THIRD), c.runners ? PlayerOf(0, 5) : nullptr);
    if (c.runners) {
      EXPECT_EQ(PlayerOf(0, 5)->runner->baseOn, 3);
      EXPECT_EQ(PlayerOf(0, 5)->runner->runningState, 2);
      EXPECT_EQ(PlayerOf(0, 5)->character->actionState, 19);
      EXPECT_FLOAT_EQ(PlayerOf(0, 5)->character->position[1], 89.375f);
    }
    TestChunks_Put(4, nullptr, 0);
  }
}

TEST_F(TeamsTest, SituationRunnersCountBackFromTheNextBatterWrappingTo8) {
  u8* situation = Settings_GetSituation();
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_SITUATION, 1);
  WriteLE32(situation + 4 * SITUATION_WORD_OUTS, 2);
  WriteLE32(situation + 4 * SITUATION_WORD_AWAY_ORDER, 0);  // the visitors' next batter: index 0
  WriteLE32(situation + 4 * SITUATION_WORD_RUNNER_FIRST, 1);
  WriteLE32(situation + 4 * SITUATION_WORD_RUNNER_SECOND, 1);
  WriteLE32(situation + 4 * SITUATION_WORD_RUNNER_THIRD, 0);
  Team_RestoreSituationRunners(VisitorTeam);
  // Index 0 - 1 wraps to 8 (position 9) for first, then 7 (position 8) for second.
  ASSERT_NE(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST), nullptr);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST)->lineupPosition, 9);
  ASSERT_NE(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_SECOND), nullptr);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_SECOND)->lineupPosition, 8);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_THIRD), nullptr);
  EXPECT_EQ(gGame.outs, 2);
  EXPECT_EQ(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_SITUATION), 0u) << "the situation is used up";
  // The carried words are no runners: bases loaded after the fourth batter
  // put the third on first, the second on second and the first on third.
  TeamsTest::SetUp();
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_SITUATION, 1);
  WriteLE32(situation + 4 * SITUATION_WORD_CARRIED0, Lineup_RefOf(Record(0, 6)));
  WriteLE32(situation + 4 * SITUATION_WORD_AWAY_ORDER, 3);
  WriteLE32(situation + 4 * SITUATION_WORD_RUNNER_THIRD, 1);
  Team_RestoreSituationRunners(VisitorTeam);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST)->lineupPosition, 3);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_SECOND)->lineupPosition, 2);
  EXPECT_EQ(FieldSlot_GetPlayer(FIELDSLOT_RUNNER_THIRD)->lineupPosition, 1);
}

TEST_F(TeamsTest, FindByRosterGivesTheLastMatch) {
  PlayerOf(0, 11)->record = Record(0, 4);
  EXPECT_EQ(Team_FindPlayerByRoster(VisitorTeam, Record(0, 4)), PlayerOf(0, 11));
  EXPECT_EQ(Team_FindPlayerByRoster(VisitorTeam, Record(0, 2)), PlayerOf(0, 2));
  EXPECT_EQ(Team_FindPlayerByRoster(VisitorTeam, Record(1, 2)), nullptr);
  EXPECT_EQ(Player_GetRecord(PlayerOf(0, 2)), Record(0, 2));
  EXPECT_EQ(Player_GetCharModel(PlayerOf(0, 2)), PlayerOf(0, 2)->character->model);
}

TEST_F(TeamsTest, RandomMotionsDrawThroughTheLoggedGenerator) {
  Game_SeedRandom(7);
  gGame.stepInProgress = 1;
  gGame.drawCount = 0;
  for (int i = 0; i < 6; ++i) {
    const i32 motion = Team_PickRandomMotion();
    EXPECT_EQ(Team_IsRandomMotion(motion), 1) << motion;
  }
  gGame.stepInProgress = 0;
  ASSERT_EQ(gGame.drawCount, 6);
  EXPECT_STREQ(gGame.drawFile[0], "Team");
  EXPECT_EQ(gGame.drawLine[0], 5538);
  EXPECT_EQ(Team_IsRandomMotion(381), 0);
}

TEST_F(TeamsTest, VisitFlagAndTheBoxScoreReads) {
  EXPECT_EQ(Team_CanVisit(HomeTeam), 1);
  Team_FlagVisitWarmBullpen(HomeTeam);
  EXPECT_EQ(Team_CanVisit(HomeTeam), 0);
  Game_ChangeHalfInning();
  Game_ChangeHalfInning();  // the home side fields again: visits allowed
  EXPECT_EQ(Team_CanVisit(HomeTeam), 1);
  EXPECT_EQ(FieldSlot_GetLineupPosition(FIELDSLOT_CATCHER), 2);
  EXPECT_EQ(FieldSlot_GetLineupPosition(FIELDSLOT_BATTER), 0);
  EXPECT_EQ(FieldSlot_GetPreviousActionState(FIELDSLOT_BATTER), -1);
  gGame.outs = 2;
  EXPECT_EQ(Game_GetOuts(), 2);
  gGame.zoneCode = 0xFF;
  EXPECT_EQ(Game_GetPitchZoneCode(), -1);
  EXPECT_EQ(Player_GetRosterAtSlot(FIELDSLOT_CATCHER), FieldSlot_GetPlayer(FIELDSLOT_CATCHER)->record);
  EXPECT_EQ(Player_GetRosterAtSlot(FIELDSLOT_RUNNER_FIRST), nullptr);
  // A runner on base counts while his character is on the field and not
  // leaving it.
  EXPECT_EQ(Player_HasRunnerOnBase(), 0);
  Player* runner = PlayerOf(0, 1);
  FieldSlot_SetPlayer(FIELDSLOT_RUNNER_SECOND, runner);
  Char_SetState(runner->character, 19);
  EXPECT_EQ(Player_HasRunnerOnBase(), 1);
  Char_SetState(runner->character, 31);
  EXPECT_EQ(Player_HasRunnerOnBase(), 0);
  // Outside an animation call no character is being animated.
  CharBody* context = runner->character;
  EXPECT_EQ(Game_GetAnimContext(&context), 0);
  EXPECT_EQ(context, nullptr);
}

}  // namespace
