// The play tests' world: a pregame record and game options of their own, no
// sides on the field until a test attaches them, the field slots empty and
// the stand-ins at rest.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "anim/anim.h"
#include "base/standin_log.h"
#include "frontend/pregame.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "halt_catcher.h"
#include "play/pitcher.h"
#include "play/pitchingstate.h"
#include "play/playbase_standin.h"
#include "play/roles.h"

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(pregame_, 0, sizeof pregame_);
    Pregame_SetRecord(pregame_);
    options_ = reinterpret_cast<GameOptions*>(pregame_ + GAMEOPTIONS_PREGAME_OFFSET);
    savedOptions_ = gGame.options;
    savedSettings_ = gGame.settings;
    gGame.options = options_;
    settings_ = GameSettings{};
    settings_.word[GAMESETTINGS_WORD_INNINGS] = 9;
    gGame.settings = &settings_;
    gGame.inning = 1;
    gGame.half = 0;
    gGame.outs = 0;
    gGame.homeBatting = 0;
    gPlayState = PlayState{};
    HomeTeam = VisitorTeam = BattingTeam = FieldingTeam = nullptr;
    for (int side = 0; side < 2; ++side) {
      std::memset(&control_[side], 0, sizeof control_[side]);
      *Team_GetPitchingState(Team_Get(side)) = PitchingState{};
    }
    FieldSlot_ClearAll();
    PlayBase_StandInReset();
    StandIn_ClearLog();
  }
  void TearDown() override {
    FieldSlot_ClearAll();
    HomeTeam = VisitorTeam = BattingTeam = FieldingTeam = nullptr;
    gGame.options = savedOptions_;
    gGame.settings = savedSettings_;
    Pregame_SetRecord(nullptr);
  }

  // The visitors bat, the home side fields; each side with its own
  // TeamControl half.
  void AttachSides() {
    VisitorTeam = BattingTeam = Team_Get(0);
    HomeTeam = FieldingTeam = Team_Get(1);
    for (int side = 0; side < 2; ++side) Team_Get(side)->control = &control_[side];
  }
  void SetDifficulty(GameTeam* team, i32 level) {
    WriteLE32(control_[team == Team_Get(0) ? 0 : 1].bytes + TEAMCONTROL_DIFFICULTY, static_cast<u32>(level));
  }
  void SetComputer(GameTeam* team, bool computer) {
    control_[team == Team_Get(0) ? 0 : 1].bytes[TEAMCONTROL_CONTROL] = computer ? 1 : 0;
  }
  void SetCustomSliders(bool on) { WriteLE32(pregame_ + PREGAME_OFFSET_CUSTOM_SLIDERS, on ? 1u : 0u); }
  void SetSlider(i32 row, i16 value) {
    WriteLE16(options_->bytes + GAMEOPTIONS_SLIDERS + 2 * static_cast<u32>(row), static_cast<u16>(value));
  }
  // A player with a character and his role parts in a field slot (absent:
  // the slot is emptied). A batter has the zone of a batter of scale 1 and
  // bats right-handed.
  Player* Place(i32 slot, bool present = true) {
    if (!present) {
      FieldSlot_SetPlayer(slot, nullptr);
      return nullptr;
    }
    bodies_[slot] = CharBody{};
    batters_[slot] = PlayerBatter{};
    batters_[slot].zoneTop = BATTER_ZONE_TOP;
    batters_[slot].zoneBottom = BATTER_ZONE_BOTTOM;
    runners_[slot] = PlayerBaserunner{};
    fielders_[slot] = PlayerFielder{};
    players_[slot] = Player{};
    players_[slot].character = &bodies_[slot];
    players_[slot].batter = &batters_[slot];
    players_[slot].runner = &runners_[slot];
    players_[slot].fielder = &fielders_[slot];
    FieldSlot_SetPlayer(slot, &players_[slot]);
    return &players_[slot];
  }
  PlayerBatter* Batter() { return &batters_[FIELDSLOT_BATTER]; }

  u8 pregame_[PREGAME_SIZE];
  GameOptions* options_ = nullptr;
  GameOptions* savedOptions_ = nullptr;
  GameSettings settings_{};
  GameSettings* savedSettings_ = nullptr;
  TeamControl control_[2];
  CharBody bodies_[FIELDSLOT_COUNT] = {};
  Player players_[FIELDSLOT_COUNT] = {};
  PlayerBatter batters_[FIELDSLOT_COUNT] = {};
  PlayerBaserunner runners_[FIELDSLOT_COUNT] = {};
  PlayerFielder fielders_[FIELDSLOT_COUNT] = {};
};
