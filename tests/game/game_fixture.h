// A game in progress for the game's tests: the records reset, the stand-ins
// quiet, a replay buffer of the test's own in the resource manager, a
// set-up run to its step 0, events recorded into the stand-in log as
// "event" calls so their order against the stand-ins is visible.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "anim/anim.h"
#include "char_support.h"
#include "base/event.h"
#include "base/standin_log.h"
#include "camera/camera.h"
#include "camera/highlight.h"
#include "camera/replay.h"
#include "core/appdir.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "base/mem.h"
#include "game/ball.h"
#include "game/ball_hold.h"
#include "game/control.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/gstats.h"
#include "hud/duel.h"
#include "hud/hud.h"
#include "input/pad.h"
#include "play/play.h"
#include "play/roles.h"
#include "resource/resource.h"

class GameTest : public ::testing::Test {
 protected:
  struct Posted {
    u8 code;
    u32 a, b;
    bool operator==(const Posted&) const = default;
  };

  void SetUp() override {
    Event_Init();
    events().clear();
    static const u8 kAll[] = {1, 3, 11, 12, 15, 16, 18, 19, 23, 24, 26, 31, 32, 37, 39, 62, 65, 68, 84, 85, 0};
    Event_RegisterListener(&listener(), "GameTest", Record, kAll);
    std::memset(Pregame_GetSettings(), 0, PREGAME_SIZE);
    settings = Shell_GetGameSettings();
    *settings = GameSettings{};
    settings->word[GAMESETTINGS_WORD_INNINGS] = 9;
    options = reinterpret_cast<GameOptions*>(Pregame_GetSettings() + GAMEOPTIONS_PREGAME_OFFSET);
    for (int slot = 0; slot < PAD_SLOT_COUNT; ++slot) std::memset(Pad_GetSlot(slot), 0, sizeof(PadSlot));
    Mem_InitPool(&pool(), "GameTest", heap(), HEAP_SIZE, 128, 0);
    Mem_SetCurrentPool(&pool());
    CharTest_ResetAll();
    gUmpires = UmpireBlock{};
    FieldSlot_ClearAll();
    for (int i = 0; i < FIELDSLOT_COUNT; ++i) figures()[i] = Figure{};
    ResetBall();
    gGameStats = GameStats{};
    Cutscene_Init();
    ActionReplay_DropPending();
    ActionReplay_GetScriptState()->playing = 0;
    HUD_PostInjuryNotice("", "", nullptr, 0, 0);  // no notice
    HUD_SetOnlinePhase(0);
    Duel_Init(nullptr);
    AppDir_Construct(&gAppDirector, gAppModes);
    Main_GetResources()->replayBuffer = replayBuffer();  // set-up step 0 takes and clears it
    Game_SetupStep(settings, options, 0);
    HomeTeam = Team_Get(1);
    VisitorTeam = Team_Get(0);
    BattingTeam = VisitorTeam;
    FieldingTeam = HomeTeam;
    Team_Init(Team_Get(0), nullptr, GameOptions_GetTeam(options, 0));
    Team_Init(Team_Get(1), nullptr, GameOptions_GetTeam(options, 1));
    StandIn_ClearLog();
    events().clear();
  }
  void TearDown() override {
    Event_Init();
    Mem_SetCurrentPool(nullptr);
    Main_GetResources()->replayBuffer = nullptr;
  }

  // A player of the test's own with a character and role parts, put into a
  // field slot (null character: the slot is emptied). Fielders (0-8) belong
  // to the fielding side with position slot + 1; the others bat.
  static Player* PlaceInSlot(i32 slot, CharBody* character) {
    if (!character) {
      FieldSlot_SetPlayer(slot, nullptr);
      return nullptr;
    }
    Figure& f = figures()[slot];
    f = Figure{};
    f.player.team = slot < 9 ? FieldingTeam : BattingTeam;
    f.player.character = character;
    f.player.lineupPosition = slot < 9 ? slot + 1 : 0;
    f.player.batter = &f.batter;
    f.player.runner = &f.runner;
    f.player.fielder = &f.fielder;
    character->owner = &f.player;
    FieldSlot_SetPlayer(slot, &f.player);
    return &f.player;
  }
  // The home club leads 1-0 in the bottom of the scheduled last inning: the
  // game is over at any moment.
  void SetGameOver() {
    gGame.inning = settings->word[GAMESETTINGS_WORD_INNINGS];
    gGame.half = 1;
    GStats_GetTeamBlock(1)->inning = 1;
    GStats_GetTeamBlock(1)->innings[0].c[IL_RUNS] = 1;
  }

  // The logged calls' names from the first kept call on.
  static std::vector<std::string> Calls() {
    std::vector<std::string> names;
    for (int i = 0; const StandInCall* call = StandIn_GetCall(i); ++i) names.push_back(call->name);
    return names;
  }
  // Only the names in the set, in order.
  static std::vector<std::string> CallsAmong(const std::vector<std::string>& wanted) {
    std::vector<std::string> names;
    for (const std::string& name : Calls())
      for (const std::string& w : wanted)
        if (name == w) names.push_back(name);
    return names;
  }
  static int Count(const char* name) {
    int n = 0;
    for (const std::string& c : Calls()) n += c == name;
    return n;
  }
  static std::vector<Posted>& events() {
    static std::vector<Posted> e;
    return e;
  }
  static std::vector<u8> Codes() {
    std::vector<u8> codes;
    for (const Posted& p : events()) codes.push_back(p.code);
    return codes;
  }
  // The game ball, its path and events as a program starts.
  static void ResetBall() {
    gBall = Ball{};
    gBallPath = BallPath{};
    for (BallEvent& e : gBallEvents) e = BallEvent{};
  }
  static int CountCode(u8 code) {
    int n = 0;
    for (const Posted& p : events()) n += p.code == code;
    return n;
  }
  // Puts the game straight into a state, as if it had been applied earlier.
  static void EnterState(u8 state, u8 previous = 0) {
    gGame.playState = state;
    gGame.previousPlayState = previous;
    gGame.requestedPlayState = 0;
    gGame.timeInState = 0.0f;
    gGame.framesInState = 0;
  }
  // Runs Game_UpdatePlay for n steps of 1/60 s.
  static void Play(int steps) {
    for (int i = 0; i < steps; ++i) Game_UpdatePlay(APPDIR_STEP_SECONDS);
  }
  static void SetQuickPlay(GameOptions* o, int quick, int firstPerson) {
    GameOptions_SetWord(o, GAMEOPTIONS_QUICK_PLAY, quick);
    GameOptions_SetWord(o, GAMEOPTIONS_FIRST_PERSON, firstPerson);
  }
  static void SetControllers(GameOptions* o, i32 team0, i32 team1) {
    WriteLE32(GameOptions_GetTeam(o, 0)->bytes + TEAMCONTROL_CONTROLLER, static_cast<u32>(team0));
    WriteLE32(GameOptions_GetTeam(o, 1)->bytes + TEAMCONTROL_CONTROLLER, static_cast<u32>(team1));
  }

  GameSettings* settings = nullptr;
  GameOptions* options = nullptr;

 private:
  struct Figure {
    Player player;
    PlayerBatter batter;
    PlayerBaserunner runner;
    PlayerFielder fielder;
  };
  static Figure* figures() {
    static Figure f[FIELDSLOT_COUNT];
    return f;
  }
  static constexpr u32 HEAP_SIZE = 1u << 20;
  static u8* heap() {
    alignas(128) static u8 h[HEAP_SIZE];
    return h;
  }
  static void* replayBuffer() {
    alignas(16) static u8 b[REPLAY_BUFFER_SIZE];
    return b;
  }
  static MemPool& pool() {
    static MemPool p;
    return p;
  }
  static EventListener& listener() {
    static EventListener l;
    return l;
  }
  static void Record(const EventMessage* m) {
    events().push_back(Posted{m->code, m->a, m->b});
    StandIn_Log("event", m->code, static_cast<i32>(m->a), static_cast<i32>(m->b));
  }
};
