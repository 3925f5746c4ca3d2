// The game set-up: its step machine, the inning state, the sides, the
// controllers' control words, the mode-assignee table and the release.
#include <cmath>
#include <vector>

#include "camera/replay_view.h"
#include "camera/cutscene_player.h"
#include "core/skeleton.h"
#include "game/ball_launch.h"
#include "game/control.h"
#include "game_fixture.h"
#include "league/neighbours.h"
#include "support/ingame_chunks.h"
#include "play/batting_ai.h"
#include "play/playbase_live.h"
#include "play/roles.h"
#include "render/databody.h"
#include "render/frame.h"
#include "render/render.h"
#include "render/shadows.h"
#include "screens/situation.h"

namespace {

class SetupTest : public GameTest {
 protected:
  void TearDown() override {
    TestChunks_Put(5, nullptr, 0);
    GameTest::TearDown();
  }
  // Runs the set-up from step 0 to the end; -> the steps returned.
  std::vector<i32> RunSetup() {
    std::vector<i32> steps;
    i32 step = 0;
    testing::internal::CaptureStdout();
    do {
      step = Game_SetupStep(settings, options, step);
      steps.push_back(step);
    } while (step != 0 && steps.size() < 200);
    testing::internal::GetCapturedStdout();
    return steps;
  }
};

TEST_F(SetupTest, StepsRunTo29AndAnswer0AfterIt) {
  gBall.state = BALL_STATE_IN_FLIGHT;
  gBall.timeScale = 0.5f;
  for (FenceSector& sector : gFenceSectors) sector = FenceSector{};
  Event_Init();  // only the set-up's own listeners
  EXPECT_EQ(RunSetup(), (std::vector<i32>{1, 2, 3, 4, 5, 6, 9, 10, 10, 10, 12, 13, 15, 16, 16, 16, 17, 18, 19, 20, 21, 24, 24, 24, 25, 29, 30, 0}));
  // A side without league players loads in three more calls (steps 10 and
  // 16).
  // Step 21 registered the cut-scenes' listener: it notes a ball put in play.
  Event_Post(EVT_BALL_CALL, 0, 0);
  EXPECT_EQ(Cutscene_GetPlayer()->play.ballInPlay, 1u);
  // Step 2 made both bats on the world draw-skins 21 and 22, whole and in hand.
  EXPECT_EQ(gGameBats[0].drawSkin, DataBody_GetDrawSkin(DRAWSKIN_SLOT_BAT0));
  EXPECT_EQ(gGameBats[1].drawSkin, DataBody_GetDrawSkin(DRAWSKIN_SLOT_BAT1));
  EXPECT_EQ(gGameBats[0].inHand, 1);
  EXPECT_EQ(gGameBats[0].holderChar, nullptr);
  // Step 3 made the four umpires (kind 3, their own numbers), each dressed
  // by his number (part 1, then 8 for the plate umpire, 7 for the others),
  // and each side its two base coaches (players of kind 2 without a league
  // record).
  ASSERT_EQ(gUmpires.count, UMP_COUNT);
  for (i32 n = 0; n < UMP_COUNT; ++n) {
    const CharBody* u = Ump_GetCharacter(n);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->kind, PLAYER_KIND_UMPIRE);
    EXPECT_EQ(Ump_GetNumber(u), n);
    EXPECT_TRUE(Game_MatchCharacterOwner(u, PLAYER_KIND_UMPIRE, n));
    const PlayerLook& look = u->model->look;
    EXPECT_EQ(std::vector<u8>(look.enabledList, look.enabledList + look.enabledCount),
              (std::vector<u8>{0, 1, static_cast<u8>(n == 0 ? 8 : 7)}))
        << "umpire " << n;
  }
  for (i32 side = 0; side < 2; ++side)
    for (const Player* coach : Team_Get(side)->coaches) {
      ASSERT_NE(coach, nullptr);
      EXPECT_EQ(coach->record, nullptr);
      EXPECT_EQ(coach->character->kind, PLAYER_KIND_COACH);
    }
  // Step 21 builds the ballpark's fence sectors (no ballpark database
  // here: the standard park's).
  EXPECT_EQ(gFenceSectors[3].fenceDistance, 400.0f);
  // Step 21 resets the game ball.
  EXPECT_EQ(gBall.state, BALL_STATE_DEAD);
  EXPECT_EQ(gBall.timeScale, 1.0f);
  EXPECT_EQ(DataBody_GetAnimatorSet()->count, 48);
  // Step 4 starts an empty pitch trail with the standard strike zone.
  EXPECT_EQ(Traxa_GetTrail()->count, 0);
  EXPECT_FLOAT_EQ(Traxa_GetTrail()->zoneTop, 3.917f);
  EXPECT_FLOAT_EQ(Traxa_GetTrail()->zoneBottom, 1.833f);
  // Step 25 installs the sun as the one shadow light.
  ASSERT_EQ(ShadowSys_Get()->lightCount, 1);
  const ShadowLight& sun = ShadowSys_Get()->lights[0];
  EXPECT_EQ(sun.kind, SHADOW_LIGHT_DIRECTIONAL);
  EXPECT_EQ(sun.intensity, 128);
  EXPECT_EQ(sun.minimum, 0);
  EXPECT_FLOAT_EQ(sun.vector[1], -0.9396930f);
  EXPECT_EQ(gGame.requestedPlayState, PLAYSTATE_HALF_START) << "step 21 asks for state 1";
}

TEST_F(SetupTest, UnusedAndFinishedStepsAnswer0) {
  const i32 steps[] = {7, 8, 11, 14, 23, 27, 28, 30, 31, 1000};
  for (i32 step : steps) {
    StandIn_ClearLog();
    EXPECT_EQ(Game_SetupStep(settings, options, step), 0) << "step " << step;
    EXPECT_EQ(StandIn_GetCallCount(), 0) << "step " << step << " does nothing";
  }
}

TEST_F(SetupTest, StepZeroClearsTheGameBlock) {
  gGame.stepCounter = 77;
  gGame.clock = 3.0f;
  gGame.paused = 1;
  gGame.outs = 2;
  gGame.timeScale = 0.25f;
  gGame.playState = PLAYSTATE_THROW;
  gPlayState.ballFielder = 4;
  // The render camera holder takes the main camera (whatever it held).
  static int notACamera = 0;
  Render_SetCameraHolder(0, reinterpret_cast<KitCamera*>(&notACamera));
  // The last game's replay.
  Replay_StartRecording();
  Replay_RecordFrame();
  Replay_StopRecording();
  ASSERT_EQ(Replay_IsAvailable(), 1);
  EXPECT_EQ(Game_SetupStep(settings, options, 0), 1);
  EXPECT_EQ(Render_GetHolderCamera(Render_GetCameraHolder(0)), Main_GetCamera());
  EXPECT_EQ(gGame.stepCounter, 0);
  EXPECT_EQ(gGame.clock, 0.0f);
  EXPECT_EQ(gGame.paused, 0);
  EXPECT_EQ(gGame.outs, 0);
  EXPECT_EQ(gGame.playState, 0);
  EXPECT_EQ(gGame.timeScale, 1.0f);
  EXPECT_EQ(gGame.targetTimeScale, 1.0f);
  EXPECT_EQ(gGame.rampFactor, 1.0f);
  EXPECT_EQ(gGame.settings, settings);
  EXPECT_EQ(gGame.options, options);
  EXPECT_EQ(gPlayState.ballFielder, -1);
  EXPECT_NEAR(gGame.view.halfFieldOfView, 0.7853982f / 2.0f, 1e-6f);
  // The replay buffer is cleared: no frames, nothing to replay.
  EXPECT_EQ(Replay_GetFrameCount(), 0);
  EXPECT_EQ(Replay_GetBuffer()->frames[0].frameNumber, 0);
  EXPECT_EQ(Replay_IsAvailable(), 0);
  EXPECT_EQ(gGame.matrixStack.created, 1u);
  EXPECT_EQ(gGame.matrixStack.view, &gGame.view);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(gGame.matrixStack.matrix) % 16, 0u);
  // The batting AI starts the game with empty memories.
  EXPECT_EQ(BattingAI_GetState()->memory[0].total, 0);
  EXPECT_EQ(BattingAI_GetState()->memory[1].lastClass, 4);
}

TEST_F(SetupTest, NoModeHolderAfterStepZero) {
  // A fielder holding every mode.
  static PlayerFielder parts[PLAYBASE_MODE_COUNT];
  static Player holders[PLAYBASE_MODE_COUNT];
  for (i32 mode = 0; mode < PLAYBASE_MODE_COUNT; ++mode) {
    holders[mode] = Player{};
    parts[mode] = PlayerFielder{};
    holders[mode].fielder = &parts[mode];
    PlayBase_ForceMode(&holders[mode], mode);
    ASSERT_EQ(PlayBase_GetModeHolder(mode), &holders[mode]);
  }
  Game_SetupStep(settings, options, 0);
  for (i32 mode = 0; mode < PLAYBASE_MODE_COUNT; ++mode) EXPECT_EQ(PlayBase_GetModeHolder(mode), nullptr) << mode;
  EXPECT_EQ(PlayBase_GetModeHolder(-1), nullptr);
  EXPECT_EQ(PlayBase_GetModeHolder(25), nullptr);
}

TEST_F(SetupTest, TeamLoadersHoldTheirStepsUntilDone) {
  struct Case {
    i32 step;
    i32 players;  // the side's players: the loop visits each
    i32 after;    // the step once the loader is done
  };
  const Case cases[] = {{9, 0, 12}, {9, 3, 12}, {15, 0, 17}, {15, 2, 17}};
  for (const Case& c : cases) {
    SetUp();
    // Builds the side (no league here: no players) and starts its loop.
    i32 step = Game_SetupStep(settings, options, c.step);
    Team_Get(c.step == 9 ? 0 : 1)->playerCount = c.players;  // the loop only counts them
    int calls = 1;
    while (step != c.after && calls < 20) {
      EXPECT_EQ(step, c.step + 1) << "the loader's step stays";
      step = Game_SetupStep(settings, options, step);
      ++calls;
    }
    EXPECT_EQ(step, c.after);
    // 0 -> 3, then 4 and back to 3 for each player, then 5, 6 and done.
    EXPECT_EQ(calls, 4 + 2 * c.players) << "from step " << c.step;
    Team_Get(c.step == 9 ? 0 : 1)->playerCount = 0;
  }
}

TEST_F(SetupTest, HomeIndexChoosesTheHomeTeam) {
  for (i32 home : {0, 1}) {
    settings->word[GAMESETTINGS_WORD_HOME_INDEX] = home;
    EXPECT_EQ(Game_SetupStep(settings, options, 4), 5);
    EXPECT_EQ(HomeTeam, Team_Get(home)) << home;
    EXPECT_EQ(VisitorTeam, Team_Get(1 - home)) << home;
  }
}

TEST_F(SetupTest, InningStateOfANewASavedAndASituationGame) {
  struct Case {
    const char* what;
    bool saved;
    u32 savedInning, savedHalf;
    u8 savedFlag;
    bool situation;
    i32 situationInning, situationHalf;
    i32 inning, half;
    i8 homeBatting;
    i32 inningAfterChange, halfAfterChange;
  };
  const Case cases[] = {
      {"new game", false, 0, 0, 0, false, 0, 0, 0, 1, 0, 1, 0},
      {"saved in the top of the fifth", true, 5, 0, 0, false, 0, 0, 4, 1, 0, 5, 0},
      {"saved in the bottom of the fifth", true, 5, 1, 1, false, 0, 0, 5, 0, 1, 5, 1},
      {"situation in the bottom of the seventh", false, 0, 0, 0, true, 7, 1, 7, 0, 1, 7, 1},
      {"situation in the top of the third", false, 0, 0, 0, true, 3, 0, 2, 1, 0, 3, 0},
      {"a save wins over a situation", true, 5, 0, 0, true, 7, 1, 4, 1, 0, 5, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    u8 chunk[12] = {};
    WriteLE32(chunk, c.savedInning);
    WriteLE32(chunk + 4, c.savedHalf);
    chunk[8] = c.savedFlag;
    TestChunks_Put(5, c.saved ? chunk : nullptr, sizeof chunk);
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_SITUATION, c.situation ? 1u : 0u);
    WriteLE32(Settings_GetSituation() + 4 * SITUATION_WORD_INNING, static_cast<u32>(c.situationInning));
    WriteLE32(Settings_GetSituation() + 4 * SITUATION_WORD_HALF, static_cast<u32>(c.situationHalf));
    settings->word[GAMESETTINGS_WORD_HOME_INDEX] = 1;
    Game_SetupStep(settings, options, 4);
    EXPECT_EQ(Game_SetupStep(settings, options, 21), 24) << c.what;
    EXPECT_EQ(gGame.inning, c.inning) << c.what;
    EXPECT_EQ(gGame.half, c.half) << c.what;
    EXPECT_EQ(gGame.homeBatting, c.homeBatting) << c.what;
    EXPECT_EQ(BattingTeam, c.homeBatting ? HomeTeam : VisitorTeam) << c.what;
    EXPECT_EQ(FieldingTeam, c.homeBatting ? VisitorTeam : HomeTeam) << c.what;
    Game_ChangeHalfInning();
    EXPECT_EQ(gGame.inning, c.inningAfterChange) << c.what << " after the first change";
    EXPECT_EQ(gGame.half, c.halfAfterChange) << c.what << " after the first change";
    TestChunks_Put(5, nullptr, 0);
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_SITUATION, 0);
  }
}

TEST_F(SetupTest, ApplyPadControlWords) {
  struct Case {
    const char* what;
    u8 control0, control1;
    i32 pad0, pad1;
    u32 word3[6];  // slots 0-5 afterwards (slots 4 and 5 start at 0)
  };
  const Case cases[] = {
      {"two humans on 0 and 1", 0, 0, 0, 1, {0, 0, 1, 1, 0, 0}},
      {"human on 2, computer on 3", 0, 1, 2, 3, {1, 1, 0, 1, 0, 0}},
      {"both computer on 4 and 5", 1, 1, 4, 5, {1, 1, 1, 1, 1, 1}},
      {"human on 1, computer without a controller", 0, 1, 1, 4, {1, 0, 1, 1, 1, 0}},
      {"indexes out of range are ignored", 0, 0, -1, 9, {1, 1, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    for (int slot = 0; slot < PAD_SLOT_COUNT; ++slot) std::memset(Pad_GetSlot(slot), 0, sizeof(PadSlot));
    GameOptions_GetTeam(options, 0)->bytes[TEAMCONTROL_CONTROL] = c.control0;
    GameOptions_GetTeam(options, 1)->bytes[TEAMCONTROL_CONTROL] = c.control1;
    SetControllers(options, c.pad0, c.pad1);
    Game_ApplyPadControl(options);
    for (int slot = 0; slot < PAD_SLOT_COUNT; ++slot) {
      EXPECT_EQ(Pad_GetSlot(slot)->shared[2], c.word3[slot]) << c.what << ", slot " << slot << " word 3";
      u32 word4 = slot < 4 ? c.word3[slot] : 0;
      EXPECT_EQ(Pad_GetSlot(slot)->shared[3], word4) << c.what << ", slot " << slot << " word 4";
    }
  }
}

TEST_F(SetupTest, OptionsAreTheStoredPregameBytes) {
  // The options view reads the pregame record at byte 148 + offset.
  struct Case {
    u32 offset;
    i32 value;
  };
  const Case cases[] = {{GAMEOPTIONS_QUICK_PLAY, 1}, {GAMEOPTIONS_FIRST_PERSON, 1}, {GAMEOPTIONS_TICKER, 2},
                        {GAMEOPTIONS_SPEED_BOOSTS, 1}};
  for (const Case& c : cases) {
    WriteLE32(Pregame_GetSettings() + 148 + c.offset, static_cast<u32>(c.value));
    EXPECT_EQ(GameOptions_GetWord(options, c.offset), c.value) << c.offset;
  }
  Pregame_GetSettings()[148 + 84] = 1;
  WriteLE32(Pregame_GetSettings() + 148 + 84 + 4, 5);
  EXPECT_EQ(TeamControl_GetControl(GameOptions_GetTeam(options, 1)), 1);
  EXPECT_EQ(TeamControl_GetController(GameOptions_GetTeam(options, 1)), 5);
  // The team blocks of the settings: team id and uniform bytes.
  u8* bytes = reinterpret_cast<u8*>(settings->word);
  bytes[52] = 0xFE;  // -2
  bytes[53] = 3;
  bytes[64] = 17;
  bytes[65] = 1;
  EXPECT_EQ(GameSettings_GetTeamId(settings, 0), -2);
  EXPECT_EQ(GameSettings_GetUniform(settings, 0), 3);
  EXPECT_EQ(GameSettings_GetTeamId(settings, 1), 17);
  EXPECT_EQ(GameSettings_GetUniform(settings, 1), 1);
}

TEST_F(SetupTest, TurnMotionsAreMeasuredOnTheFirstPlayerOfTeamZero) {
  // Outside a game's animation phase the figure plays nothing: each turn
  // ends facing where it started, toward first base.
  CharBody* figure = CharTest_Create(1, 0, 0);
  figure->scale = 1.05f;
  Player first{};
  first.character = figure;
  Team_Get(0)->players[0] = &first;
  Team_Get(0)->playerCount = 1;
  for (int i = 0; i < GAME_TURN_MOTIONS; ++i) gGameTurnFacings[i] = -9.0f;
  EXPECT_EQ(Game_SetupStep(settings, options, 29), 30);
  const f32 toFirst = std::atan2(0.625f, 89.375f);  // first base (ft)
  for (int i = 0; i < GAME_TURN_MOTIONS; ++i) EXPECT_FLOAT_EQ(gGameTurnFacings[i], toFirst) << i;
  EXPECT_EQ(figure->scale, 1.05f) << "the scale is restored";
  EXPECT_EQ(DrawSkin_GetUpdateOnQuery(), 0);
  EXPECT_EQ(figure->model->currentMotion, kGameTurnMotions[GAME_TURN_MOTIONS - 1]);
  Team_Get(0)->playerCount = 0;
}

TEST_F(SetupTest, ReleaseClearsThePausedAndActiveFlags) {
  gGame.paused = 1;
  Game_SetActive(1);
  Game_Release();
  EXPECT_EQ(gGame.paused, 0);
  EXPECT_EQ(Game_IsActive(), 0);
  EXPECT_EQ(Calls(), std::vector<std::string>{});
  EXPECT_EQ(Char_GetCount(), 0);
  EXPECT_EQ(DataBody_GetAnimatorSet()->count, 0);
}

}  // namespace
