// Stand-ins for the teams on the field, the players, the umpires, the
// collision pass, the bullpen, the wind and the counts, until they
// exist. Every call is logged. The field slots stay empty unless a test
// places a player; the half-inning change swaps the sides and posts its
// event so that a headless game moves through its first half-inning.
#include "anim/anim.h"
#include "base/event.h"
#include "base/standin_log.h"
#include "game/standin_records.h"

namespace {
// The stand-ins' state: set by the calls and by tests; never saved.
struct FieldStandIn {
  Player slots[GAME_FIELD_SLOTS];
  int filled[GAME_FIELD_SLOTS];
  int gameOver;
  i32 loadSteps;      // calls for which the team loader is still busy
  Player firstPlayer;  // the test figure of GameTeam 0
};
FieldStandIn s;

// The inning state's half-inning change, without the field slots.
void ChangeHalf() {
  gGame.half += 1;
  if (gGame.half < 2 && gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] != 3) {
    gGame.homeBatting = 1;
    BattingTeam = HomeTeam;
    FieldingTeam = VisitorTeam;
  } else {
    gGame.half = 0;
    gGame.homeBatting = 0;
    BattingTeam = VisitorTeam;
    FieldingTeam = HomeTeam;
    gGame.inning += 1;
  }
  gGame.outs = gGame.balls = gGame.strikes = 0;
}
}  // namespace

GameTeam* Team_Get(i32 index) { return &StandIn_GetTeams()[index & 1]; }
void Team_Init(GameTeam* team, const u8*, TeamControl* control) {
  StandIn_Log("Team_Init", team->side);
  team->control = control;
  team->initialised = 1;
}
i32 Team_NextSetupStep(GameTeam* team, i32 step) {
  StandIn_Log("Team_NextSetupStep", team->side, step);
  if (s.loadSteps <= 0) return 0;
  s.loadSteps -= 1;
  return step + 1;
}
void Team_Release(GameTeam* team) {
  StandIn_Log("Team_Release", team->side);
  team->initialised = 0;
}
void Team_UpdateControl() { StandIn_Log("Team_UpdateControl"); }
TeamControl* Team_GetControl(const GameTeam* team) { return team->control; }
i32 Team_GetControlCommand(const GameTeam* team) { return team->command; }
i32 Team_GetSelectedPitch(const GameTeam* team) { return team->selectedPitch; }
i32 Team_GetSelectedPitchKind(const GameTeam*) { return 0; }
Player* Team_GetPlayer(GameTeam* team, i32 index) {
  return team->side == 0 && index == 0 && s.firstPlayer.character ? &s.firstPlayer : nullptr;
}

Player* FieldSlot_GetPlayer(i32 slot) {
  if (slot < 0 || slot >= GAME_FIELD_SLOTS || !s.filled[slot]) return nullptr;
  return &s.slots[slot];
}
void FieldSlot_ClearAll() {}

void Player_Update(Player*) { StandIn_Log("Player_Update"); }
void Player_TakeBall(Player*) { StandIn_Log("Player_TakeBall"); }
CharBody* Player_GetCharacter(const Player* player) { return player ? player->character : nullptr; }
u8 Player_GetActionState(const Player* player) {
  return player && player->character ? player->character->actionState : 0;
}
i32 Player_GetFramesInState(const Player* player) {
  return player && player->character ? player->character->framesInState : 0;
}
void Player_UpdateBattingControl() { StandIn_Log("Player_UpdateBattingControl"); }
void Player_UpdateFieldingControl() { StandIn_Log("Player_UpdateFieldingControl"); }
void Player_UpdatePitchMeter() { StandIn_Log("Player_UpdatePitchMeter"); }
void Player_ContinueThrow() { StandIn_Log("Player_ContinueThrow"); }

void Ump_Create() { StandIn_Log("Ump_Create"); }
void Ump_UpdateAll() { StandIn_Log("Ump_UpdateAll"); }

void Coll_Update() { StandIn_Log("Coll_Update"); }
void Coll_BuildFenceZones(i32 ballpark) { StandIn_Log("Coll_BuildFenceZones", ballpark); }
void Bullpen_Init() { StandIn_Log("Bullpen_Init"); }
void Wind_Update(f32) { StandIn_Log("Wind_Update"); }

void Game_ChangeHalfInning() {
  StandIn_Log("Game_ChangeHalfInning");
  ChangeHalf();
  Event_Post(EVT_HALF_INNING, static_cast<u32>(gGame.half), static_cast<u32>(gGame.inning));
}
int Game_IsGameOver() { return s.gameOver; }
void Game_CallStrike(i32 postEvent) { StandIn_Log("Game_CallStrike", postEvent); }
void Game_CallBall() { StandIn_Log("Game_CallBall"); }
void Game_OnThirdOut() { StandIn_Log("Game_OnThirdOut"); }

void FieldSlot_StandInPlace(i32 slot, CharBody* character) {
  if (slot < 0 || slot >= GAME_FIELD_SLOTS) return;
  s.filled[slot] = character != nullptr;
  s.slots[slot] = Player{slot < 9 ? slot + 1 : 0, character};
}
void FieldSlot_StandInClearAll() {
  for (int slot = 0; slot < GAME_FIELD_SLOTS; ++slot) FieldSlot_StandInPlace(slot, nullptr);
}
void Game_StandInSetGameOver(int over) { s.gameOver = over; }
void Team_StandInSetCommand(GameTeam* team, i32 command, i32 selectedPitch) {
  team->command = command;
  team->selectedPitch = selectedPitch;
}
void Team_StandInSetLoadSteps(i32 calls) { s.loadSteps = calls; }
void Team_StandInSetFirstPlayer(CharBody* character) { s.firstPlayer = Player{1, character}; }
