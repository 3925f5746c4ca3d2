// What a cut-scene sets up before its script is chosen (who holds the ball,
// the runners of a hit batsman, the injured player's motion, the field of
// the end of the game), and what follows the injury scene.
#include <initializer_list>

#include "anim/anim.h"
#include "anim/bench.h"
#include "anim/look.h"
#include "camera/camera.h"
#include "camera/cutscene_player.h"
#include "core/appdir.h"
#include "game/ball.h"
#include "game/ball_hold.h"
#include "game/control.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "play/play.h"
#include "play/roles.h"
#include "roster/lineup.h"

namespace {

constexpr i32 GAME_MODE_ZIV_AZUZ = 3;
constexpr i32 NO_BLEND = 0x1000;
constexpr u16 INJURY_MOTION_DEFAULT = 697;
constexpr i32 UMPIRES = 4;
// The end of the game: the looks the fielders are dressed in while their
// team takes the field (a runner's for the left fielder, none of a
// position's for the pitcher and the basemen).
constexpr i8 LOOK_SLOT_RUNNER = 10;
constexpr i8 LOOK_SLOT_PLAIN = 15;

bool IsDuel() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == GAME_MODE_ZIV_AZUZ; }

void TakeBall(i32 slot) {
  if (Player* player = FieldSlot_GetPlayer(slot)) Player_TakeBall(player, Ball_GetGameBall());
}

void Deactivate(Player* player) {
  if (player && player->character) Char_SetState(player->character, 0);
}

void RebuildLook(Player* player) {
  if (player && player->character) Look_ApplyPlayer(player->character->model, player);
}

// The injured player plays his injury motion where he is; the ball goes to
// the pitcher (the catcher when the pitcher is hurt).
void PrepareInjury() {
  CutscenePlayer& s = *Cutscene_GetPlayer();
  Player* injured = s.injuredPlayer ? s.injuredPlayer : HUD_GetInjuryNoticePlayer();
  if (!injured || !injured->character) return;
  const i32 motion = s.injuryMotion != 0 ? s.injuryMotion : INJURY_MOTION_DEFAULT;
  const i32 mirror = injured->fielder && injured->fielder->throwsLeft ? 1 : 0;
  Char_PlayMotion(injured->character, motion | NO_BLEND, mirror, 1.0f);
  s.injuryMotion = 0;
  if (Ball_GetHolder(Ball_GetGameBall()) == injured)
    TakeBall(injured == FieldSlot_GetPlayer(FIELDSLOT_PITCHER) ? FIELDSLOT_CATCHER : FIELDSLOT_PITCHER);
}

// The end of the game: the batter, the runners, the umpires and the batting
// side's coaches leave the field. A game won by the home team in its half
// puts the home team back on the field for the celebration.
void PrepareEndOfGame() {
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) Deactivate(FieldSlot_GetPlayer(slot));
  for (i32 n = 0; n < UMPIRES; ++n)
    if (CharBody* umpire = Ump_GetCharacter(n)) Char_SetState(umpire, 0);
  if (BattingTeam)
    for (Player* coach : BattingTeam->coaches) Deactivate(coach);
  if (gGame.outs >= 3 || IsDuel() || !HomeTeam || !VisitorTeam) return;
  BattingTeam = VisitorTeam;
  FieldingTeam = HomeTeam;
  FieldSlot_ClearAll();
  for (GameTeam* team : {HomeTeam, VisitorTeam}) {
    for (i32 n = 0; n < team->playerCount; ++n) {
      Player* player = team->players[n];
      if (!player) continue;
      player->fieldSlot = static_cast<i8>(FIELDSLOT_NONE);
      Deactivate(player);
    }
  }
  for (i32 n = 0; n < BattingTeam->playerCount; ++n) RebuildLook(BattingTeam->players[n]);
  for (i32 position = 1; position <= 9; ++position)
    if (Player* player = Team_GetPlayerAtPosition(FieldingTeam, position)) FieldSlot_SetPlayer(position - 1, player);
  struct Dressed {
    i32 slot;
    i8 look;
  };
  constexpr Dressed kDressed[] = {{FIELDSLOT_LEFT_FIELD, LOOK_SLOT_RUNNER},
                                  {FIELDSLOT_PITCHER, LOOK_SLOT_PLAIN},
                                  {FIELDSLOT_FIRST_BASE, LOOK_SLOT_PLAIN},
                                  {FIELDSLOT_SECOND_BASE, LOOK_SLOT_PLAIN},
                                  {FIELDSLOT_THIRD_BASE, LOOK_SLOT_PLAIN}};
  for (const Dressed& d : kDressed)
    if (Player* player = FieldSlot_GetPlayer(d.slot)) player->fieldSlot = d.look;
  for (i32 n = 0; n < FieldingTeam->playerCount; ++n) RebuildLook(FieldingTeam->players[n]);
  for (const Dressed& d : kDressed)
    if (Player* player = FieldSlot_GetPlayer(d.slot)) player->fieldSlot = static_cast<i8>(d.slot);
}

bool IsComputer(const GameTeam* team) {
  const TeamControl* control = team ? Team_GetControl(team) : nullptr;
  return control && TeamControl_GetControl(control) != 0;
}

}  // namespace

i32 Cutscene_PrepareScene(i32 scene) {
  CutscenePlayer& s = *Cutscene_GetPlayer();
  Bat_ClearInHand(&gGameBats[0]);
  Bat_ClearInHand(&gGameBats[1]);
  switch (scene) {
    case 60:
    case 66:
      TakeBall(FIELDSLOT_CATCHER);
      break;
    case 36: case 37: case 38: case 39: case 40: case 41: case 42: case 43: case 44:
      TakeBall(s.play.firstTouch ? FIELDSLOT_PITCHER : FIELDSLOT_CATCHER);
      break;
    case 58:
      if (Ball_IsHitByPitch()) {
        BaseRunner_PlaceRunnersOnBases();
        BaseRunner_MoveRunnersToDestinations();
        Cutscene_HideRunnerForcedHome();
        if (Game_IsGameOver()) {
          s.gameOver = 1;
          return Cutscene_PrepareScene(4);
        }
      }
      break;
    case 62:
      // The on-deck batter after an inning scene: the order had moved on.
      if (s.finishedScene == 6 || s.finishedScene == 67) {
        Batter_StepBackBattingOrder();
        Char_SetupFieldSlots(BattingTeam, FieldingTeam, nullptr);
      }
      break;
    case 52:
      PrepareInjury();
      break;
    case 4:
      PrepareEndOfGame();
      break;
    default:
      break;
  }
  return scene;
}

void Cutscene_FinishInjury() {
  CutscenePlayer& s = *Cutscene_GetPlayer();
  s.replayFinished = 0;
  s.injuryScene = 0;
  const i32 side = Lineup_GetPendingSubstitution();
  const GameTeam* team = side < 0 ? nullptr : side == 1 ? HomeTeam : VisitorTeam;
  const bool computer = IsComputer(team);
  if (side < 0 || computer) AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAME);
  if (gGame.outs < 3) {
    if (side < 0) {
      // Nobody to replace: the next pitch.
      Game_RequestPlayState(PLAYSTATE_RESET);
    } else if (computer) {
      if (BaseRunner_IsAnyRunnerStealing()) {
        Game_RequestPlayState(PLAYSTATE_RESET);
      } else {
        Cutscene_NextBatter();
      }
      s.substitution = CutsceneSubstitution{};
    }
  } else {
    Game_RequestPlayState(PLAYSTATE_HALF_CHANGE);
    Cutscene_StartInningScene();
  }
  if (Ball_IsHitByPitch()) {
    BaseRunner_PlaceRunnersOnBases();
    BaseRunner_MoveRunnersToDestinations();
  }
}
