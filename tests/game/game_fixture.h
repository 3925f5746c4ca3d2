// A game in progress for the game's tests: the records reset, the stand-ins
// quiet, a set-up run to its step 0, events recorded into the stand-in log
// as "event" calls so their order against the stand-ins is visible.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "anim/anim.h"
#include "base/event.h"
#include "base/standin_log.h"
#include "camera/camera.h"
#include "core/appdir.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "hud/hud.h"
#include "input/pad.h"
#include "play/play.h"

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
    static const u8 kAll[] = {1, 3, 11, 12, 15, 16, 18, 19, 23, 62, 84, 85, 0};
    Event_RegisterListener(&listener(), "GameTest", Record, kAll);
    std::memset(Pregame_GetSettings(), 0, PREGAME_SIZE);
    settings = Shell_GetGameSettings();
    *settings = GameSettings{};
    settings->word[GAMESETTINGS_WORD_INNINGS] = 9;
    options = reinterpret_cast<GameOptions*>(Pregame_GetSettings() + GAMEOPTIONS_PREGAME_OFFSET);
    for (int slot = 0; slot < PAD_SLOT_COUNT; ++slot) std::memset(Pad_GetSlot(slot), 0, sizeof(PadSlot));
    Char_StandInResetAll();
    FieldSlot_StandInClearAll();
    BaseRunner_StandInResetAll();
    Batter_StandInSet(0, 0);
    Cutscene_StandInReset();
    ActionReplay_StandInSet(0, 0, 0);
    HUD_StandInSetInjuryNotice(0);
    HUD_StandInSetOnlinePhase(0);
    Game_StandInSetGameOver(0);
    ResetBall();
    Team_StandInSetLoadSteps(0);
    Team_StandInSetFirstPlayer(nullptr);
    for (int t = 0; t < 2; ++t) Team_StandInSetCommand(Team_Get(t), 0, -1);
    AppDir_Construct(&gAppDirector, gAppModes);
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
  void TearDown() override { Event_Init(); }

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
  static EventListener& listener() {
    static EventListener l;
    return l;
  }
  static void Record(const EventMessage* m) {
    events().push_back(Posted{m->code, m->a, m->b});
    StandIn_Log("event", m->code, static_cast<i32>(m->a), static_cast<i32>(m->b));
  }
};
