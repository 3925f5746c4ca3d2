// Fixtures of the routing's tests: a game in progress with two small
// teams, the commentary's and the organ's stand-in calls read back, and
// the effects the routing played read from the library's command log.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "anim/bat.h"
#include "anim/character.h"
#include "base/rand.h"
#include "camera/camera.h"
#include "hud/hud.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/roles.h"
#include "sound/audio3d.h"
#include "sound/audio_listener.h"
#include "sound/audio_route.h"
#include "sound/sfx.h"
#include "sound_fixture.h"

namespace soundtest {

class RouteTest : public SoundSystemTest {
 public:
  void SetUp() override {
    savedSettings_ = gGame.settings;
    savedBatting_ = BattingTeam;
    savedFielding_ = FieldingTeam;
    Reset();
  }
  void TearDown() override {
    std::memset(&gFieldSlots, 0, sizeof gFieldSlots);
    Audio_ResetListenerCount(Audio_GetListenerList());
    BattingTeam = savedBatting_;
    FieldingTeam = savedFielding_;
    gGame.settings = savedSettings_;
    SoundSystemTest::TearDown();
  }
  // A fresh sound system (players made, no bank) and a game in its first
  // inning with two empty sides; no commentary answers set.
  void Reset() {
    SoundSystemTest::SetUp();
    SetLevel(PREGAME_LEVEL_EFFECTS, 0.5f);
    StartPlayers();
    settings_ = GameSettings{};
    settings_.word[GAMESETTINGS_WORD_INNINGS] = 9;
    gGame.settings = &settings_;
    gGame.inning = 1;
    gGame.half = 0;
    gGame.outs = gGame.balls = gGame.strikes = 0;
    gGame.playState = 0;
    gGame.stepCounter = 0;
    gGame.clock = 0.0f;
    std::memset(&gFieldSlots, 0, sizeof gFieldSlots);
    std::memset(gBallEvents, 0, sizeof gBallEvents);
    gBall = Ball{};
    gGameBats[0].broken = 0;
    batting_ = GameTeam{};
    fielding_ = GameTeam{};
    BattingTeam = &batting_;
    FieldingTeam = &fielding_;
    used_ = 0;
    Audio_ResetListenerCount(Audio_GetListenerList());
    Lib_RandSetState(0);
    Clear();
  }

  // A player of a side at a lineup position, on a field slot (-1 none).
  Player* Put(GameTeam* team, i32 position, i32 slot = -1) {
    const i32 n = used_++;
    Player& p = players_[n];
    p = Player{};
    bodies_[n] = CharBody{};
    bodies_[n].actionState = 1;
    runners_[n] = PlayerBaserunner{};
    batters_[n] = PlayerBatter{};
    p.team = team;
    p.character = &bodies_[n];
    p.runner = &runners_[n];
    p.batter = &batters_[n];
    p.lineupPosition = position;
    p.fieldSlot = static_cast<i8>(slot);
    team->players[team->playerCount++] = &p;
    if (slot >= 0) gFieldSlots.slot[slot] = &p;
    return &p;
  }

  // A runner of the batting side on first (position 7), second (8) or
  // third (9): his field slot is 10, 11 or 12.
  Player* Runner(i32 base) { return Put(&batting_, 6 + base, FIELDSLOT_RUNNER_FIRST + base - 1); }

  void Clear() {
    StandIn_ClearLog();
    logFrom_ = LogCount();
  }
  static void Route(u8 code, u32 a = 0, u32 b = 0) {
    const EventMessage m = {code, a, b};
    Audio_RouteEvent(&m);
  }
  static void RouteDuel(u8 code, u32 a = 0, u32 b = 0) {
    const EventMessage m = {code, a, b};
    Audio_RouteDuelEvent(&m);
  }
  // The stand-in calls since the last clear, as "Name" or "Name a b c"
  // with the arguments that are not all zero.
  static std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (int i = 0; i < StandIn_GetCallCount(); ++i) {
      const StandInCall* c = StandIn_GetCall(i);
      char text[128];
      if (c->args[0] || c->args[1] || c->args[2]) {
        std::snprintf(text, sizeof text, "%s %d %d %d", c->name, static_cast<int>(c->args[0]),
                      static_cast<int>(c->args[1]), static_cast<int>(c->args[2]));
      } else {
        std::snprintf(text, sizeof text, "%s", c->name);
      }
      out.emplace_back(text);
    }
    return out;
  }
  // Effects played on group B since the last clear, "id" or "id@side"
  // with the channel volume the library received right after (the crowd's
  // loops left out).
  std::vector<std::string> Effects() const {
    std::vector<std::string> out;
    const std::vector<std::string> log = Log(logFrom_);
    for (size_t i = 0; i < log.size(); ++i) {
      int id = 0, channel = 0;
      if (std::sscanf(log[i].c_str(), "0 %d %d", &id, &channel) != 2 || log[i][0] != '0') continue;
      if (IsCrowdSample(id)) continue;
      char text[32];
      int ch = -1, side = 0;
      if (i + 1 < log.size() && std::sscanf(log[i + 1].c_str(), "2 %d %d", &ch, &side) == 2 &&
          log[i + 1][0] == '2' && ch == channel) {
        std::snprintf(text, sizeof text, "%d@%d", id, side);
      } else {
        std::snprintf(text, sizeof text, "%d", id);
      }
      out.emplace_back(text);
    }
    return out;
  }
  // The crowd's reaction loops started since the last clear.
  int CrowdLoops() const {
    int n = 0;
    for (const std::string& e : Log(logFrom_)) {
      int id = -1;
      if (e.rfind("0 ", 0) == 0 && std::sscanf(e.c_str(), "0 %d", &id) == 1 && IsCrowdSample(id)) ++n;
    }
    return n;
  }
  static bool IsCrowdSample(int id) { return id == 34 || id == 35 || id == 36 || (id >= 41 && id <= 44); }
  // What the library receives for an effect volume.
  static std::string At(i32 id, f32 volume) {
    f32 level = volume * 1.4f;
    if (level < 0.0f) level = 0.0f;
    if (level > 1.0f) level = 1.0f;
    level *= Sfx_GetMasterVolume();
    char text[32];
    std::snprintf(text, sizeof text, "%d@%d", static_cast<int>(id), static_cast<int>(4096.0f * level));
    return text;
  }
  static f32 Fx() { return 0.5f; }

  // A state of the C library's generator whose next draw is below `limit`
  // (below = true) or at or above it.
  static u64 StateDrawing(i32 limit, bool below) {
    for (u64 s = 1;; ++s) {
      const u64 next = s * 6364136223846793005ull + 1ull;
      const i32 r = static_cast<i32>((next >> 32) & 0x7FFFFFFF);
      if ((r < limit) == below) return s;
    }
  }

  GameSettings settings_{};
  GameSettings* savedSettings_ = nullptr;
  GameTeam* savedBatting_ = nullptr;
  GameTeam* savedFielding_ = nullptr;
  GameTeam batting_{}, fielding_{};
  Player players_[12];
  CharBody bodies_[12];
  PlayerBaserunner runners_[12];
  PlayerBatter batters_[12];
  int used_ = 0;
  int logFrom_ = 0;
};

}  // namespace soundtest
