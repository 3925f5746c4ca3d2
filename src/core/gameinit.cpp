#include "core/gameinit.h"

#include <cstring>

#include "anim/anim.h"
#include "base/event.h"
#include "camera/camera.h"
#include "commentary/commentary.h"
#include "core/appdir.h"
#include "core/gameevent.h"
#include "core/ps2main.h"
#include "core/testhooks.h"
#include "disc/skyfs.h"
#include "frontend/dmv_host.h"
#include "frontend/shell.h"
#include "game/game.h"
#include "hud/hud.h"
#include "input/pad.h"
#include "league/gstats.h"
#include "online/online.h"
#include "online/online_start.h"
#include "online/session.h"
#include "platform/inputscript.h"
#include "platform/kit/kit.h"
#include "render/render.h"
#include "resource/resource.h"
#include "save/savegame.h"
#include "season/sim.h"
#include "sound/sound.h"

namespace {

// Pregame game modes this module tells apart.
constexpr u8 PREGAME_MODE_ONLINE = 6;
constexpr u8 PREGAME_MODE_ZIV_AZUZ = 8;
// Away team indexes of the All-Star sides, whose games never count.
constexpr i32 TEAM_ALLSTAR_FIRST = 30;
constexpr i32 TEAM_ALLSTAR_SECOND = 31;

// In-game animation memory, bytes.
constexpr u32 ANIM_INGAME_HEAP = 1521664;
constexpr u32 ANIM_INGAME_BUFFER = 281600;
// "_GameInit_Start" waits this many update steps after the audio is ready.
constexpr i32 START_SETTLE_STEPS = 6;
// The menu the current screen goes to when the loading screen ends.
constexpr i32 MENU_INGAME_START = 1385;
// Controller slots whose buttons end the loading screen, and the words of
// a PadSlot this module reads: the control flag (0 a human plays it) and
// "pressed in this step" of buttons 0 and 9.
constexpr int LOADING_PAD_SLOTS = 5;
constexpr int PADSLOT_WORD_CONTROL = 3;
constexpr int PADSLOT_WORD_PRESSED_START = 43;
constexpr int PADSLOT_WORD_PRESSED_CROSS = 52;

i32 GameInit_StartStep(i32 state, GameSettings* settings);
i32 GameInit_GameStep(i32 state, GameSettings* settings);
i32 GameInit_FinishStep(i32 state, GameSettings* settings);
i32 LoadingScreen_InitAndWaitForUserToPressAdvance(i32 state, GameSettings* settings);

const ScreenSet kInGameScreens = {"INGAME", HUD_HostHandler, 2, 0};

const GameInitStep kSteps[GAMEINIT_STEP_COUNT + 1] = {
  {"_GameInit_Start",                                 GameInit_StartStep},
  {"DataBody_RwLoad",                                 DataBody_RwLoad},
  {"Ren_Load",                                        Ren_Load},
  {"DataBody_InitWorldDrawSkins",                     DataBody_InitWorldDrawSkins},
  {"DataBody_InitHUDDrawSkins",                       DataBody_InitHUDDrawSkins},
  {"_GameInit",                                       GameInit_GameStep},
  {"Wind_Init",                                       Wind_Init},
  {"Hud_Init",                                        Hud_Init},
  {"Sim_LoadInGameData",                              Sim_LoadInGameData},
  {"SaveGame_InGameInit",                             SaveGame_InGameInit},
  {"_GameInit_Finish",                                GameInit_FinishStep},
  {"LoadingScreen_InitAndWaitForUserToPressAdvance",  LoadingScreen_InitAndWaitForUserToPressAdvance},
  {nullptr,                                           nullptr},  // end
};
static_assert(sizeof(kSteps) / sizeof(kSteps[0]) == GAMEINIT_STEP_COUNT + 1);

// The module's state: the table position survives between games (the
// GAMEINIT enter restarts it); the rest is set by the steps that use it.
// Never saved.
struct GameInitState {
  int stepIndex = GAMEINIT_STEP_COUNT;  // the end record until a game starts
  i32 stepState = 0;
  GameSettings* settings = nullptr;
  i32 loadingScreen = 0;  // the loading movie runs and draws
  i32 advance = 0;        // the loading screen's wait is over
  i32 counter = 0;        // wait counter of the start and loading steps
  i32 setupStep = 0;      // the game set-up's own step, kept for it
  i32 finishFlag = 0;     // cleared by "_GameInit_Finish"
  i32 preState = 0;       // PRE_GAMEINIT: 0 or 1
};
GameInitState s;

u8 PregameMode() { return Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE]; }
i32 PregameWord(u32 offset) { return static_cast<i32>(ReadLE32(Pregame_GetSettings() + offset)); }

// Word n of a controller slot record, read as stored.
u32 PadWord(const PadSlot* slot, int word) {
  u32 value;
  std::memcpy(&value, reinterpret_cast<const u8*>(slot) + 4 * word, sizeof value);
  return value;
}

// The loading screen's wait: 1 while it lasts, 2 once it is over.
i32 LoadingWait() {
  if (s.advance) {
    s.counter = 0;
    return 2;
  }
  for (int side = 0; side < 2; ++side) {
    i32 index = PregameWord(PREGAME_OFFSET_SIDE_PAD + 4 * side);
    if (index < 0 || index >= 4) continue;
    // A side whose human controller is missing does not hold the game.
    if (PadWord(Pad_GetSlot(index), PADSLOT_WORD_CONTROL) == 0 && !Pad_IsConnected(index)) {
      s.advance = 1;
      s.counter = 0;
      return 2;
    }
  }
  for (int slot = 0; slot < LOADING_PAD_SLOTS; ++slot) {
    const PadSlot* pad = Pad_GetSlot(slot);
    if (PadWord(pad, PADSLOT_WORD_PRESSED_START) || PadWord(pad, PADSLOT_WORD_PRESSED_CROSS)) {
      s.advance = 1;
      s.counter = 0;
      return 2;
    }
  }
  return 1;
}

// ---- The table's own steps ----

i32 GameInit_StartStep(i32 state, GameSettings* settings) {
  switch (state) {
    case 0:
      Particles_ClearRegistry();
      s.counter = START_SETTLE_STEPS;
      return 1;
    case 1:
      return Audio_InitGameAudio() ? 2 : 1;
    case 2:
      s.counter -= 1;
      return s.counter <= 0 ? 3 : 2;
    case 3:
      if (Resource_LoadGameSet(Main_GetResources(), settings) != 1) return 3;
      AnimTex_Init();
      return 4;
    case 4:
      Resource_SetCurrentTexDict(Main_GetResources(), 1);
      return 5;
    case 5:
      return 6;
    case 6:
      Anim_InitInGame(ANIM_INGAME_HEAP, ANIM_INGAME_BUFFER);
      Event_Init();
      TestHooks_OnEventBusReset();
      TestHooks_LogSetup("start", settings);
      GameEvent_Init();
      return 7;
    case 7: {
      u8 mode = PregameMode();
      i32 away = PregameWord(PREGAME_OFFSET_AWAY_TEAM);
      i32 counts = mode >= 3 && mode <= 5 && away != TEAM_ALLSTAR_FIRST && away != TEAM_ALLSTAR_SECOND;
      GStats_Init(counts, 1, settings->word[GAMESETTINGS_WORD_INNINGS]);
      if (mode == PREGAME_MODE_ZIV_AZUZ) Duel_RegisterListener();
      Audio_RegisterDirector();
      DataBody_CreateDrawSkinList();
      return 8;
    }
    default:  // 8
      Shell_PauseCameraSetup();
      return 0;
  }
}

i32 GameInit_GameStep(i32 state, GameSettings* settings) {
  u8* pregame = Pregame_GetSettings();
  if (state == 0) {
    // The sides' control and controller index go into the pregame record's
    // TeamControl halves before the set-up's first step reads them.
    u8* team0 = pregame + PREGAME_OFFSET_OPTIONS;
    u8* team1 = team0 + PREGAME_TEAMCONTROL_SIZE;
    team0[0] = static_cast<u8>(settings->word[GAMESETTINGS_WORD_TEAM0_CONTROL]);
    WriteLE32(team0 + 4, static_cast<u32>(settings->word[GAMESETTINGS_WORD_TEAM0_PAD]));
    team1[0] = static_cast<u8>(settings->word[GAMESETTINGS_WORD_TEAM1_CONTROL]);
    WriteLE32(team1 + 4, static_cast<u32>(settings->word[GAMESETTINGS_WORD_TEAM1_PAD]));
    s.setupStep = 0;
  }
  auto* options = reinterpret_cast<GameOptions*>(pregame + PREGAME_OFFSET_OPTIONS);
  s.setupStep = Game_SetupStep(settings, options, s.setupStep);
  if (s.setupStep != 0) return 1;
  Kit_ResourceArenaFlush();
  Main_HeapReport("GameInit", 688);
  return 0;
}

i32 GameInit_FinishStep(i32 state, GameSettings* settings) {
  switch (state) {
    case 0:
      s.finishFlag = 0;
      return 2;
    case 2:
      return 3;
    case 3:
      return 5;
    case 5:
      Light_DestroySetUpLights(&gLightRig);
      Light_CreateSceneLights(&gLightRig, settings);
      Shell_SetShowMatchup();
      return 0;
    default:  // 1 and 4 are never entered
      return 0;
  }
}

i32 LoadingScreen_InitAndWaitForUserToPressAdvance(i32 state, GameSettings*) {
  switch (state) {
    case 0:
    case 1:
      return LoadingWait();
    case 2: {
      i32 before = s.counter;
      s.counter -= 1;
      return before > 0 ? 2 : 3;
    }
    case 3:
      Audio_EnterGame();
      Comment_Reset(0);
      Screen_GotoMenu(nullptr, MENU_INGAME_START);
      Shell_SetMatchupShowing(0);
      return Shell_IsMatchupShowing() ? 4 : 5;
    case 4:
      return Shell_IsMatchupShowing() ? 4 : 5;
    case 5:
      if (Link_IsActive()) Link_SetSyncFlag(1);
      [[fallthrough]];
    default: {  // 6
      i32 seed;
      if (PregameMode() == PREGAME_MODE_ONLINE) {
        if (!Link_BothSynced()) return 6;
        seed = Link_GetSeed();
      } else {
        u32 clock[7];
        Main_GetClock(clock);
        seed = static_cast<i32>(clock[6]);  // milliseconds of the day
        // A played input file's seed line replays its game (host layer).
        u32 scripted;
        if (Input_GetScriptSeed(&scripted)) seed = static_cast<i32>(scripted);
        if (TestHooks_GetGameSeed(&scripted)) seed = static_cast<i32>(scripted);
      }
      Game_SeedRandom(seed);
      HUD_BeginGame();
      return 0;
    }
  }
}

}  // namespace

const GameInitStep* GameInit_GetStepTable() { return kSteps; }
int GameInit_GetStepIndex() { return s.stepIndex; }
i32 GameInit_GetStepState() { return s.stepState; }

// ---- PRE_GAMEINIT ----

int PreGameInit_Update(u32, u8, f32) {
  if (s.preState == 0) {
    if (Link_IsActive()) Link_SetSyncFlag(0);
    s.preState = 1;
  }
  // Both consoles must have seen each other's flag cleared.
  if (Link_IsActive() && (Link_GetRemoteSyncFlag() || Link_GetLocalSyncFlag())) return 1;
  s.preState = 0;
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAMEINIT);
  return 1;
}

// ---- GAMEINIT ----

void GameInit_Enter(u8) {
  Title_PrepareGameResources();
  Anim_GameInitStep();
  s.settings = Shell_GetGameSettings();
  i32 mode = s.settings->word[GAMESETTINGS_WORD_GAME_MODE];
  if (mode == 0 || (mode >= 2 && mode <= 5)) {
    s.stepIndex = 0;
    s.stepState = 0;
    Light_CreateSetUpLights(&gLightRig);
    s.loadingScreen = 1;
  }
  GameCam_Init(1.0f, 4000.0f);
  DMV_LoadScreenSet(&kInGameScreens);
  s.advance = 0;
  Game_SetActive(1);
}

int GameInit_Update(u32, u8, f32 dt) {
  const GameInitStep& step = kSteps[s.stepIndex];
  if (step.fn) {
    // Sound and streaming go on while a step loads.
    Audio_Update(dt);
    SkyFS_ServiceQueue();
    s.stepState = step.fn(s.stepState, s.settings);
    if (s.stepState == 0) ++s.stepIndex;
  }
  if (s.loadingScreen) Screen_Update(dt);
  return 1;
}

void GameInit_Render(u32 step, u32 frame, u8 mode, f32 dt) {
  if (s.loadingScreen) Shell_Render(step, frame, mode, dt);
}

void GameInit_Exit(u8) { Anim_GameInitStep(); }

void GameInit_SetAdvanceFlag() { s.advance = 1; }
i32 GameInit_GetAdvanceFlag() { return s.advance; }
void GameInit_ClearAdvanceFlag() { s.advance = 0; }
void GameInit_ClearSubPhase() { s.finishFlag = 0; }

i32 GameInit_IsSpecialMode() {
  u8 mode = PregameMode();
  return mode != 6 && mode != 7 && mode != 8;
}

// ---- Leaving a game ----

i32 GameInit_RequestGameToShell() {
  HUD_SetReturnedFromGame(1);
  Sim_StopPlayByPlay();
  u8* pregame = Pregame_GetSettings();
  WriteLE32(pregame + PREGAME_OFFSET_SITUATION, 0);
  i32 result = 6;
  if (PregameMode() == PREGAME_MODE_ONLINE) {
    Online_EndVoiceChat();
    Link_Stop();
    if (Online_GetEndSessionFlag()) Online_Close();
    result = 0;
    if (PregameWord(PREGAME_OFFSET_REPORT_RESULT) != 0) {
      StatsServer_FinishMatch();
      result = 1;
    }
  }
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAMETOSHELL);
  return result;
}

void GameInit_FreeGameObjects() {
  Game_Release();
  Ren_Unload();
  DataBody_Release();
  Anim_ShutdownInGame();
  Audio_LeaveGame();
  Sim_ClearDataPointer();
  SaveGame_ClearInGameBuffer();
  Screen_Release(nullptr);
}

void GameInit_FreeGame() {
  GameInit_FreeGameObjects();
  Resource_UnloadGameSet(Main_GetResources());
  Anim_GameInitStep();
}

void GameToShell_Enter(u8) {
  Anim_GameInitStep();
  GameInit_FreeGame();
}

int GameToShell_Update(u32, u8, f32) {
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_TITLE);
  return 1;
}

void GameToShell_Exit(u8) { DMV_LoadScreenSet(&kInGameScreens); }
