#include "core/gameinit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "render/lights.h"
#include "platform/kit/kit_objects.h"
#include "anim/animdata.h"
#include "hud/duel.h"
#include "hud/hud.h"
#include "base/event.h"
#include "base/mem.h"
#include "base/rand.h"
#include "base/standin_log.h"
#include "core/appdir.h"
#include "core/ps2main.h"
#include "frontend/shell.h"
#include "game/gameblock.h"
#include "input/pad.h"
#include "league/gstats.h"
#include "online/challenge.h"
#include "online/session.h"
#include "online/online.h"
#include "online/stats/statsclient.h"
#include "online/online_start.h"
#include "link_peer.h"
#include "platform/clock.h"
#include "save/savegame.h"
#include "save/stickyram.h"
#include "platform/inputscript.h"
#include "render/render.h"
#include "season/sim.h"
#include "season/sim_local.h"
#include "season/sim_records.h"
#include "sound/crowd.h"
#include "sound/sound.h"

namespace {

constexpr int LOADING_STEP = GAMEINIT_STEP_COUNT - 1;

class GameInitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game set's loader takes its queue from the game heap, and every
    // in-game phase its "Animation" pool (never given back here).
    static std::vector<u8> arena(24u << 20);
    static MemPool pool;
    if (Mem_GetCurrentPool() != &pool) {
      Mem_InitPool(&pool, "GameInitTest", arena.data(), static_cast<u32>(arena.size()), 128, 0);
      Mem_SetCurrentPool(&pool);
    }
    Event_Init();
    std::memset(Pregame_GetSettings(), 0, PREGAME_SIZE);
    std::memset(Shell_GetGameSettings(), 0, sizeof(GameSettings));
    for (int slot = 0; slot < PAD_SLOT_COUNT; ++slot) std::memset(Pad_GetSlot(slot), 0, sizeof(PadSlot));
    Link_Stop();
    Shell_SetMatchupShowing(0);
    AppDir_Construct(&gAppDirector, gAppModes);
    if (liveObjects_ < 0) liveObjects_ = Kit_CountLiveObjects();  // tests run SetUp again per case
    GameInit_Enter(APPDIR_MODE_GAMEINIT);
    // No disc here: the simulation's data counts as loaded, so its step
    // ends in its first call.
    static SimData simData;
    Sim_SetData(&simData);
    StandIn_ClearLog();
  }
  void TearDown() override {
    // The particle set-up step makes the two built-in emitters, which the
    // game's release leaves, as it leaves the set-up lights of a table
    // stopped before its finish step; the release gives back the rest a
    // test made (the game set, the in-game memory): the kit holds no more
    // objects than before the test.
    Particles_Release();
    GameInit_FreeGame();
    Light_DestroySetUpLights(&gLightRig);
    EXPECT_EQ(Kit_CountLiveObjects(), liveObjects_);
    Link_Stop();
    Event_Init();
  }
  static void Update() { GameInit_Update(0, APPDIR_MODE_GAMEINIT, APPDIR_STEP_SECONDS); }
  static i32 RunStep(int index, i32 state) {
    const GameInitStep& step = GameInit_GetStepTable()[index];
    return step.fn(state, Shell_GetGameSettings());
  }
  // The logged calls' names, from the first kept call on.
  static std::vector<std::string> Calls() {
    std::vector<std::string> names;
    for (int i = 0; const StandInCall* call = StandIn_GetCall(i); ++i) names.push_back(call->name);
    return names;
  }
  int liveObjects_ = -1;  // kit objects alive before the test
  static void SetPadIndexes(i32 side0, i32 side1) {
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_SIDE_PAD, static_cast<u32>(side0));
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_SIDE_PAD + 4, static_cast<u32>(side1));
  }
};

TEST_F(GameInitTest, TheTableRunsItsTwelveStepsInOrderOnePerUpdate) {
  const char* const names[GAMEINIT_STEP_COUNT] = {
    "_GameInit_Start", "DataBody_RwLoad", "Ren_Load", "DataBody_InitWorldDrawSkins",
    "DataBody_InitHUDDrawSkins", "_GameInit", "Wind_Init", "Hud_Init", "Sim_LoadInGameData",
    "SaveGame_InGameInit", "_GameInit_Finish", "LoadingScreen_InitAndWaitForUserToPressAdvance"};
  const GameInitStep* table = GameInit_GetStepTable();
  for (int i = 0; i < GAMEINIT_STEP_COUNT; ++i) EXPECT_STREQ(table[i].name, names[i]) << "record " << i;
  EXPECT_EQ(table[GAMEINIT_STEP_COUNT].name, nullptr);
  EXPECT_EQ(table[GAMEINIT_STEP_COUNT].fn, nullptr);

  // With every stand-in done at once: the update in which each record
  // starts, and that no record starts before the previous one ended.
  int startedAt[GAMEINIT_STEP_COUNT] = {};
  int updates = 0;
  int lastIndex = -1;
  while (GameInit_GetStepIndex() < GAMEINIT_STEP_COUNT && updates < 200) {
    int index = GameInit_GetStepIndex();
    if (index != lastIndex) {
      ASSERT_EQ(index, lastIndex + 1) << "records run in order";
      startedAt[index] = updates;
      lastIndex = index;
    }
    Update();
    ++updates;
  }
  ASSERT_EQ(GameInit_GetStepIndex(), GAMEINIT_STEP_COUNT);
  // 14 updates, two more for the game set (which has no disc here: its
  // ballpark takes two calls, the rest one more).
  EXPECT_EQ(startedAt[1], 16) << "_GameInit_Start";
  // Each stand-in step takes one update; the model data's load takes its
  // states 0-4, the ballpark's load its state 0 and the five steps of its
  // inner machine, the world draw skins states 0 and 1; "_GameInit" takes
  // the game set-up's 27 steps (each side's loading loop three, with no
  // league players here; the particles three) and the call that finds it
  // complete; "Hud_Init" its call 0 and the call that finds no overlay
  // movie to wait for.
  const int updatesOf[GAMEINIT_STEP_COUNT] = {0, 5, 6, 2, 1, 28, 1, 2, 1, 1};
  for (int i = 2; i <= 10; ++i)
    EXPECT_EQ(startedAt[i], startedAt[i - 1] + updatesOf[i - 1]) << names[i - 1];
  EXPECT_EQ(startedAt[11], startedAt[10] + 4) << "_GameInit_Finish runs states 0, 2, 3, 5";
  // The end record runs nothing more.
  StandIn_ClearLog();
  Update();
  EXPECT_EQ(StandIn_GetCallCount(), 0);
  // The last step asked for the opening cut-scene.
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_CUTSCENE2);
}

TEST_F(GameInitTest, StartTakesAtLeastFourteenUpdates) {
  // The game audio's set-up answers at once, so the start step takes its
  // fourteen updates and the game set's three calls.
  int updates = 0;
  while (GameInit_GetStepIndex() == 0 && updates < 100) {
    Update();
    ++updates;
  }
  EXPECT_EQ(updates, 16);
  EXPECT_EQ(Audio_GetState(), AUDIO_STATE_LOADING);
  // The bus was emptied before "Game Event" registered; the memory sizes.
  ASSERT_NE(Anim_GetInGamePool(), nullptr);
  EXPECT_GE(Mem_PoolGetFreeSize(Anim_GetInGamePool()), 1521664u - 16u);
  EXPECT_EQ(Anim_GetDynamicBuffer()->size, 281600u);
  // The box score is real now: it registered the "Game Stats" listener.
  EXPECT_EQ(gGameStats.active, 1);
}

TEST_F(GameInitTest, BoxScoreCountsTowardTheSeasonOnlyInSeasonModesAndNotForAllStars) {
  struct Case {
    u8 mode;
    i32 awayTeam;
    i32 counts;
  };
  const Case cases[] = {{3, 0, 1}, {4, 12, 1}, {5, 29, 1}, {5, 30, 0}, {4, 31, 0}, {3, 32, 1},
                        {0, 0, 0}, {6, 0, 0}, {8, 0, 0}, {9, 0, 0}};
  for (const Case& c : cases) {
    SetUp();
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = c.mode;
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_AWAY_TEAM, static_cast<u32>(c.awayTeam));
    Shell_GetGameSettings()->word[GAMESETTINGS_WORD_INNINGS] = 7;
    EXPECT_EQ(RunStep(0, 7), 8);
    EXPECT_EQ(gGameStats.countToSeason, c.counts) << "mode " << int(c.mode) << " away " << c.awayTeam;
    EXPECT_EQ(gGameStats.active, 1);
    EXPECT_EQ(gGameStats.scheduledInnings, 7);
    // The listener "Ziv Azuz" takes the pitch's speed exactly in mode 8.
    static DuelState duel;
    Duel_Init(duel.bytes);
    Event_Post(EVT_PITCH_RELEASED, 0, 77);
    EXPECT_EQ(Duel_GetLastPitchSpeed() == 77, c.mode == 8) << "mode " << int(c.mode);
    Duel_Init(nullptr);
  }
}

TEST_F(GameInitTest, GameStepCopiesTheSidesControlIntoThePregameRecord) {
  GameSettings* settings = Shell_GetGameSettings();
  settings->word[GAMESETTINGS_WORD_TEAM0_CONTROL] = 1;
  settings->word[GAMESETTINGS_WORD_TEAM0_PAD] = 3;
  settings->word[GAMESETTINGS_WORD_TEAM1_CONTROL] = 0;
  settings->word[GAMESETTINGS_WORD_TEAM1_PAD] = 5;
  Pregame_GetSettings()[PREGAME_OFFSET_OPTIONS + PREGAME_TEAMCONTROL_SIZE] = 9;
  testing::internal::CaptureStdout();
  i32 state = RunStep(5, 0);
  EXPECT_EQ(state, 1) << "the set-up goes on";
  EXPECT_EQ(gGame.settings, settings) << "the set-up's step 0 ran with the settings";
  EXPECT_EQ(reinterpret_cast<u8*>(gGame.options), Pregame_GetSettings() + PREGAME_OFFSET_OPTIONS);
  for (int i = 0; i < 40 && state != 0; ++i) state = RunStep(5, state);
  EXPECT_EQ(state, 0);
  std::string out = testing::internal::GetCapturedStdout();
  const u8* options = Pregame_GetSettings() + PREGAME_OFFSET_OPTIONS;
  EXPECT_EQ(options[0], 1);
  EXPECT_EQ(ReadLE32(options + 4), 3u);
  EXPECT_EQ(options[PREGAME_TEAMCONTROL_SIZE], 0);
  EXPECT_EQ(ReadLE32(options + PREGAME_TEAMCONTROL_SIZE + 4), 5u);
  EXPECT_NE(out.find("GameInit(688): System heap free"), std::string::npos) << out;
}

TEST_F(GameInitTest, EnterRestartsTheTableOnlyForKnownGameModes) {
  struct Case {
    i32 mode;
    bool restarts;
  };
  const Case cases[] = {{0, true}, {2, true}, {3, true}, {4, true}, {5, true}, {1, false}, {6, false}};
  for (const Case& c : cases) {
    SetUp();
    // Run the whole table, as a previous game would have.
    for (int i = 0; i < 100 && GameInit_GetStepIndex() < GAMEINIT_STEP_COUNT; ++i) Update();
    ASSERT_EQ(GameInit_GetStepIndex(), GAMEINIT_STEP_COUNT);
    Shell_GetGameSettings()->word[GAMESETTINGS_WORD_GAME_MODE] = c.mode;
    StandIn_ClearLog();
    Screen_Shutdown();
    GameCam_GetCamera()->farClip = 0.0f;
    GameInit_Enter(APPDIR_MODE_GAMEINIT);
    EXPECT_EQ(GameInit_GetStepIndex(), c.restarts ? 0 : GAMEINIT_STEP_COUNT) << "mode " << c.mode;
    EXPECT_EQ(gLightRig.setUpAmbient != nullptr, c.restarts) << "mode " << c.mode << ": set-up lights";
    // The game camera is built with its clip planes (ft).
    EXPECT_EQ(GameCam_GetCamera()->nearClip, 1.0f);
    EXPECT_EQ(GameCam_GetCamera()->farClip, 4000.0f);
    EXPECT_EQ(GameCam_GetMode(), GAMECAM_NONE);
    ASSERT_NE(Screen_GetPendingLoad(), nullptr) << "mode " << c.mode;
    EXPECT_STREQ(Screen_GetPendingLoad(), "INGAME") << "the in-game screen set";
    EXPECT_EQ(Game_IsActive(), 1);
  }
}

// The loading screen's wait (states 0 and 1): 1 while it lasts, 2 when over.
TEST_F(GameInitTest, LoadingWaitRules) {
  struct Case {
    const char* what;
    i32 pad0, pad1;     // the sides' controller indexes
    u32 connected;      // bit per slot 0-3
    u32 computer;       // bit per slot 0-3: PadSlot word 3 set
    int pressedSlot;    // -1 none
    int button;
    i32 expected;
  };
  const Case cases[] = {
    {"both human pads missing", 0, 1, 0x0, 0x0, -1, 0, 2},
    {"the second side's pad missing", 0, 1, 0x1, 0x0, -1, 0, 2},
    {"both pads there, nothing pressed", 0, 1, 0x3, 0x0, -1, 0, 1},
    {"a computer side's pad may be missing", 0, 1, 0x1, 0x2, -1, 0, 1},
    {"no controller index below 4", 4, 5, 0x0, 0x0, -1, 0, 1},
    {"button 0 on slot 0", 0, 1, 0x3, 0x0, 0, 0, 2},
    {"button 9 on slot 4", 0, 1, 0x3, 0x0, 4, 9, 2},
    {"button 0 on slot 5", 0, 1, 0x3, 0x0, 5, 0, 1},
    {"button 1 on slot 2", 0, 1, 0x3, 0x0, 2, 1, 1},
    {"button 8 on slot 0", 0, 1, 0x3, 0x0, 0, 8, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    SetPadIndexes(c.pad0, c.pad1);
    for (int slot = 0; slot < 4; ++slot) {
      Pad_GetSlot(slot)->flags = (c.connected >> slot) & 1 ? PAD_FLAG_CONNECTED : 0;
      Pad_GetSlot(slot)->shared[2] = (c.computer >> slot) & 1;  // word 3
    }
    if (c.pressedSlot >= 0) Pad_GetSlot(c.pressedSlot)->current.pressed[c.button] = 1;
    EXPECT_EQ(RunStep(LOADING_STEP, 0), c.expected) << c.what;
    EXPECT_EQ(RunStep(LOADING_STEP, 1), c.expected) << c.what << " (state 1)";
  }
}

TEST_F(GameInitTest, AdvanceFlagEndsTheLoadingWait) {
  SetPadIndexes(0, 1);
  Pad_GetSlot(0)->flags = PAD_FLAG_CONNECTED;
  Pad_GetSlot(1)->flags = PAD_FLAG_CONNECTED;
  EXPECT_EQ(RunStep(LOADING_STEP, 1), 1);
  GameInit_SetAdvanceFlag();
  EXPECT_EQ(RunStep(LOADING_STEP, 1), 2);
  // The GAMEINIT enter clears it again.
  GameInit_Enter(APPDIR_MODE_GAMEINIT);
  EXPECT_EQ(RunStep(LOADING_STEP, 1), 1);
}

TEST_F(GameInitTest, LoadingScreenEndStartsTheGameOffline) {
  Crowd_TestReset();
  GameInit_SetAdvanceFlag();
  i32 state = 0;
  std::vector<i32> states;
  for (int i = 0; i < 10 && (i == 0 || state != 0); ++i) states.push_back(state = RunStep(LOADING_STEP, state));
  EXPECT_EQ(states, (std::vector<i32>{2, 3, 5, 0}));
  EXPECT_EQ(Calls(), (std::vector<std::string>{}));
  EXPECT_EQ(Crowd_GetState()->started, 1) << "the crowd starts with the game's sound";
  EXPECT_EQ(Cutscene_GetPending(), 1) << "the opening cut-scene";
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_CUTSCENE2);
}

TEST_F(GameInitTest, LoadingScreenWaitsWhileTheFrontEndIsLoading) {
  Shell_SetMatchupShowing(1);
  EXPECT_EQ(RunStep(LOADING_STEP, 4), 4);
  EXPECT_EQ(RunStep(LOADING_STEP, 4), 4);
  Shell_SetMatchupShowing(0);
  EXPECT_EQ(RunStep(LOADING_STEP, 4), 5);
}

TEST_F(GameInitTest, OfflineSeedIsTheClocksMillisecondsOfTheDay) {
  bool wasVirtual = Clock_IsVirtual();
  Clock_SetVirtual(true);
  std::vector<u32> seeds;
  for (int game = 0; game < 2; ++game) {
    u32 clock[7];
    Main_GetClock(clock);
    EXPECT_EQ(RunStep(LOADING_STEP, 6), 0);
    EXPECT_EQ(gRandGame.seed, clock[6]);
    seeds.push_back(gRandGame.seed);
    Clock_AdvanceVirtual(61 * 1000000ull);  // the next game a minute later
  }
  Clock_SetVirtual(wasVirtual);
  EXPECT_NE(seeds[0], seeds[1]);
}

// A played input file's seed line replaces the clock's seed off line, from
// its frame on; online games keep the link's seed.
TEST_F(GameInitTest, InputFileSeedLineReplacesTheClocksSeed) {
  struct Case {
    const char* script;
    u32 step;
    u8 mode;
    bool scripted;  // the seed is 4242
  };
  const Case cases[] = {
      {"vardle-input 1\n10 seed 4242\n", 10, 0, true},
      {"vardle-input 1\n10 seed 4242\n", 9, 0, false},
      {"vardle-input 1\n0 pad 0 analog\n", 10, 0, false},
      {"vardle-input 1\n10 seed 4242\n", 10, 6, false},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_EQ(Input_StartScript(c.script, std::strlen(c.script), nullptr), 1);
    Input_BeginStep(c.step);
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = c.mode;
    if (c.mode == 6) {
      // Both consoles' raised flags arrive with the eleventh step.
      LinkPeer_StartGame(1, 999);
      LinkPeer_RunGame(11, true);
    }
    u32 clock[7];
    Main_GetClock(clock);
    EXPECT_EQ(RunStep(LOADING_STEP, 6), 0);
    u32 expected = c.scripted ? 4242u : c.mode == 6 ? 999u : clock[6];
    EXPECT_EQ(gRandGame.seed, expected) << c.script << " at step " << c.step << " mode " << int(c.mode);
    Input_Stop();
  }
}

TEST_F(GameInitTest, OnlineSeedWaitsForBothSidesAndUsesTheLinksSeed) {
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 6;
  LinkPeer_StartGame(0, 12345);
  Link_SetSyncFlag(0);
  EXPECT_EQ(RunStep(LOADING_STEP, 5), 6);
  EXPECT_EQ(Link_GetGame()->mark_sync, 1) << "state 5 raises the local sync flag";
  Game_SeedRandom(1);
  LinkPeer_RunGame(11, false);
  EXPECT_EQ(Link_GetLocalSyncFlag(), 1) << "the raised flag came through the delay";
  EXPECT_EQ(RunStep(LOADING_STEP, 6), 6);
  EXPECT_EQ(gRandGame.seed, 1u) << "not seeded while the peer's flag is down";
  LinkPeer_RunGame(1, true);
  EXPECT_EQ(Link_BothSynced(), 1);
  EXPECT_EQ(RunStep(LOADING_STEP, 6), 0);
  EXPECT_EQ(gRandGame.seed, 12345u);
}

TEST_F(GameInitTest, PreGameInitAsksForGameInitOnceTheLinkIsQuiet) {
  // Off line: at the first update step.
  PreGameInit_Update(0, APPDIR_MODE_PRE_GAMEINIT, APPDIR_STEP_SECONDS);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAMEINIT);
  EXPECT_EQ(Link_GetGame()->mark_sync, 1) << "an inactive link is left alone";

  // On line: both flags came through raised; the pre-game lowers the local
  // one and waits until the applied records of both consoles carry it low.
  AppDir_Construct(&gAppDirector, gAppModes);
  LinkPeer_StartGame();
  LinkPeer_RunGame(11, true);
  ASSERT_EQ(Link_BothSynced(), 1);
  PreGameInit_Update(0, APPDIR_MODE_PRE_GAMEINIT, APPDIR_STEP_SECONDS);
  EXPECT_EQ(Link_GetGame()->mark_sync, 0);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), 0) << "both applied records still carry the flag";
  LinkPeer_RunGame(1, false);
  PreGameInit_Update(0, APPDIR_MODE_PRE_GAMEINIT, APPDIR_STEP_SECONDS);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), 0) << "the local records made before still carry it";
  LinkPeer_RunGame(9, false);
  PreGameInit_Update(0, APPDIR_MODE_PRE_GAMEINIT, APPDIR_STEP_SECONDS);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), 0) << "one local record of the delay is left";
  LinkPeer_RunGame(1, false);
  PreGameInit_Update(0, APPDIR_MODE_PRE_GAMEINIT, APPDIR_STEP_SECONDS);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAMEINIT);
}

TEST_F(GameInitTest, LeavingAGame) {
  struct Case {
    u8 mode;
    u32 reportWord;
    i32 result;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
    {0, 1, 6, {}},
    {6, 0, 0, {}},
    {6, 1, 1, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = c.mode;
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_REPORT_RESULT, c.reportWord);
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_SITUATION, 1);
    if (c.mode == 6) LinkPeer_StartGame();
    Online_GetChallenge()->voice_chat_running = 1;  // an online match talks
    HUD_SetReturnedFromGame(0);
    Sim_StartPlayByPlay();
    StatsServer_BeginRecords();
    EXPECT_EQ(GameInit_RequestGameToShell(), c.result) << "mode " << int(c.mode);
    EXPECT_EQ(Sim_IsPlayByPlayActive(), 0) << "the play-by-play stops";
    EXPECT_EQ(Calls(), c.calls) << "mode " << int(c.mode);
    // A reported result hands the match to the statistics server: its
    // client is reset for the upload wait.
    EXPECT_EQ(StatsServer_GetClient()->records == nullptr, c.reportWord == 1 && c.mode == 6)
        << "mode " << int(c.mode);
    StatsServer_Reset();
    EXPECT_EQ(Online_GetChallenge()->voice_chat_running, c.mode == 6 ? 0 : 1) << "an online match ends its talk";
    EXPECT_EQ(HUD_GetReturnedFromGame(), 1);
    EXPECT_EQ(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_SITUATION), 0u);
    EXPECT_EQ(Link_IsActive(), 0);
    EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAMETOSHELL);
    // An online game closes the session.
    EXPECT_EQ(Online_GetState(), c.mode == 6 ? ONLINE_CLOSING : ONLINE_IDLE) << "mode " << int(c.mode);
    Online_Reset();
  }
}

TEST_F(GameInitTest, GameToShellReleasesTheGameThenGoesToTheTitle) {
  SimData data{};
  Sim_SetData(&data);
  // A game saved from the pause and then left: the in-game save buffer is
  // emptied, so a save from the shell carries no game to resume.
  SaveGame_InitInGameBuffer();
  SaveGame_SaveMark(StickyRam_GetInGameSaveBuffer());
  ASSERT_EQ(SaveGame_ReadInGameChunk(SAVEGAME_CHUNK_MARK, nullptr), 1);
  GameToShell_Enter(APPDIR_MODE_GAMETOSHELL);
  EXPECT_EQ(SaveGame_ReadInGameChunk(SAVEGAME_CHUNK_MARK, nullptr), 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Resource_UnloadGameSet"}));
  EXPECT_EQ(Sim_GetData(), nullptr) << "the simulation's data is forgotten with the heap";
  EXPECT_EQ(Screen_GetCurrent(), nullptr);
  EXPECT_EQ(Anim_GetInGamePool(), nullptr);
  GameToShell_Update(0, APPDIR_MODE_GAMETOSHELL, APPDIR_STEP_SECONDS);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_TITLE);
  StandIn_ClearLog();
  Screen_Shutdown();
  GameToShell_Exit(APPDIR_MODE_GAMETOSHELL);
  EXPECT_EQ(StandIn_GetCallCount(), 0);
  ASSERT_NE(Screen_GetPendingLoad(), nullptr);
  EXPECT_STREQ(Screen_GetPendingLoad(), "INGAME");
}

TEST_F(GameInitTest, SpecialModeIsEverythingButOnlineAndZivAzuz) {
  for (int mode = 0; mode < 12; ++mode) {
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = static_cast<u8>(mode);
    EXPECT_EQ(GameInit_IsSpecialMode(), mode == 6 || mode == 7 || mode == 8 ? 0 : 1) << "mode " << mode;
  }
}

TEST_F(GameInitTest, FinishStepCreatesTheSceneLightsLast) {
  Light_CreateSetUpLights(&gLightRig);
  Shell_GetGameSettings()->word[GAMESETTINGS_WORD_CONDITIONS] = 1;
  std::vector<i32> states;
  i32 state = 0;
  for (int i = 0; i < 10 && (i == 0 || state != 0); ++i) states.push_back(state = RunStep(10, state));
  EXPECT_EQ(states, (std::vector<i32>{2, 3, 5, 0}));
  EXPECT_EQ(Shell_GetShowMatchup(), 1) << "the loading page shows the matchup offline";
  EXPECT_EQ(gLightRig.setUpAmbient, nullptr) << "the set-up lights are gone";
  EXPECT_EQ(gLightRig.setUpDirectional[0], nullptr);
  EXPECT_NE(gLightRig.ambient, nullptr) << "the night game's lights are made";
  EXPECT_NE(gLightRig.directional[2], nullptr);
  Light_DestroySceneLights(&gLightRig);
}

}  // namespace
