// Which actor script a cut-scene plays: by the scene and the situation (who
// stands where, which way he bats, which side his dugout is on, who made
// the out and who caught the ball), with a draw where a scene has several.
#include "camera/cutscene.h"
#include "camera/cutscene_player.h"
#include "frontend/pregame.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "league/playerrecord.h"
#include "play/batting_ai.h"
#include "play/roles.h"
#include "render/stadium.h"

namespace {

constexpr i32 GAME_MODE_ZIV_AZUZ = 3;
constexpr i32 NO_SCRIPT = -1;
constexpr i32 BALLPARKS_WITH_A_SCRIPT = 30;
constexpr i32 SCRIPT_HOME_RUN_GENERIC = 113;

// Scenes 9-17 and 18-26, by scene: the fielder jogging off (1B, 2B, 3B, C,
// P, SS, LF, CF, RF).
constexpr i16 kEndOfInning[9] = {94, 93, 96, 92, 91, 95, 97, 99, 98};
// Scenes 27-35: the fielder's close-up.
constexpr i16 kCloseUp[9] = {106, 107, 109, 105, 102, 108, 112, 111, 110};
// Scenes 36-44: the pop fly caught, batting side's dugout left / right, and
// the generic players' variants.
constexpr i16 kPopFlyLeft[9] = {188, 189, 191, 187, 186, 190, 194, 193, 192};
constexpr i16 kPopFlyRight[9] = {197, 198, 200, 196, 195, 199, 203, 202, 201};
constexpr i16 kPopFlyGenericLeft[9] = {301, 302, 304, 300, 299, 303, 307, 306, 305};
constexpr i16 kPopFlyGenericRight[9] = {310, 311, 313, 309, 308, 312, 316, 315, 314};
// The field slot of the fielder of scenes 9-17, 27-35 and 36-44, in the
// scenes' order.
constexpr i32 kSceneFielderSlot[9] = {2, 3, 4, 1, 0, 5, 6, 7, 8};
// Scene 51, by the new fielder's slot 1-8.
constexpr i16 kDefensiveSubstitution[9] = {-1, 105, 106, 107, 109, 108, 112, 111, 110};
// Scene 57: each sample ballpark's own home-run script, by ballpark index.
constexpr i16 kHomeRun[BALLPARKS_WITH_A_SCRIPT] = {119, 122, 120, 135, 132, 142, 125, 128, 127, 133,
                                                   123, 140, 134, 130, 137, 141, 116, 129, 136, 118,
                                                   144, 143, 121, 126, 115, 131, 124, 117, 139, 138};

bool IsDuel() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == GAME_MODE_ZIV_AZUZ; }

Player* Batter() { return FieldSlot_GetPlayer(FIELDSLOT_BATTER); }
bool BatsLeft(const Player* player) { return player && player->batter && player->batter->batsLeftNow; }
bool PitcherSideLeft() { return Cutscene_IsDugoutOnThirdSide(FieldingTeam) != 0; }
bool BattingSideLeft() { return Cutscene_IsDugoutOnThirdSide(BattingTeam) != 0; }
i32 Pick(bool left, i32 leftScript, i32 rightScript) { return left ? leftScript : rightScript; }

// Scene 4 in the duel: the winner's celebration, with his hitter and (or)
// pitcher put in their slots.
i32 DuelCelebration() {
  const i32 leader = Duel_GetLeader();
  Player* pitcher = FieldingTeam ? Team_FindPlayerByRoster(FieldingTeam, Duel_GetLeaderPitcher()) : nullptr;
  Player* hitter = BattingTeam ? Team_FindPlayerByRoster(BattingTeam, Duel_GetLeaderHitter()) : nullptr;
  const bool pitching = leader == Duel_GetPitchingPlayer();
  const bool hitting = !pitching && leader == Duel_GetHittingPlayer();
  if (!hitting && pitcher) FieldSlot_SetPlayer(FIELDSLOT_PITCHER, pitcher);
  if (!pitching && hitter) FieldSlot_SetPlayer(FIELDSLOT_BATTER, hitter);
  return pitching ? 285 : hitting ? 284 : 286;
}

// Scene 4 in other games, by the outs and the game's occasion (0 an
// ordinary game, 1-6 the play-offs, 7 and above the season's schedule).
i32 EndOfGame() {
  const i32 occasion = static_cast<i32>(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_MENU_WORD));
  const bool left = PitcherSideLeft();
  if (gGame.outs < 3) return occasion >= 1 && occasion <= 6 ? Pick(left, 183, 182) : Pick(left, 185, 184);
  if (occasion == 0) return Pick(left, 177, 176);
  if (occasion == 2 || occasion == 4) return 178;
  if (occasion == 6) return 179;
  return Cutscene_RandomIndex(180, 181);
}

i32 BatterIntro() {
  const Player* batter = Batter();
  const bool left = BatsLeft(batter);
  if (IsDuel()) return left ? Cutscene_RandomIndex(269, 275) : Cutscene_RandomIndex(262, 268);
  const bool generic = Cutscene_IsGenericLook(batter) != 0;
  if (left) return generic ? Cutscene_RandomIndex(290, 292) : Cutscene_RandomIndex(22, 29);
  return generic ? Cutscene_RandomIndex(287, 289) : Cutscene_RandomIndex(14, 21);
}

i32 PopFly(i32 index) {
  const bool left = BattingSideLeft();
  const bool generic = Cutscene_IsGenericLook(Batter()) || Cutscene_IsGenericLook(FieldSlot_GetPlayer(kSceneFielderSlot[index]));
  if (generic) return left ? kPopFlyGenericLeft[index] : kPopFlyGenericRight[index];
  return left ? kPopFlyLeft[index] : kPopFlyRight[index];
}

// Scenes 45-47: the out at a base, by the fielder who caught the ball and
// the player put out (left: the put-out player's side).
i32 OutAtBase(i32 scene) {
  const CutscenePlayRecord& play = Cutscene_GetPlayer()->play;
  const u32 fielder = play.catchSlot;
  const u32 out = play.outSlot;
  const bool left = BattingSideLeft();
  if (scene == 45) {
    if (fielder == FIELDSLOT_PITCHER) {
      if (out == FIELDSLOT_RUNNER_FIRST) return Pick(left, 230, 204);
      if (out == FIELDSLOT_BATTER) return Pick(left, 64, 61);
    } else if (fielder == FIELDSLOT_FIRST_BASE) {
      if (out == FIELDSLOT_RUNNER_FIRST) return Pick(left, 232, 206);
      if (out == FIELDSLOT_BATTER) return left ? Cutscene_RandomIndex(73, 76) : Cutscene_RandomIndex(67, 70);
    }
  } else if (scene == 46) {
    if (fielder == FIELDSLOT_SHORTSTOP) {
      if (out == FIELDSLOT_RUNNER_SECOND) return Pick(left, 245, 219);
      if (out == FIELDSLOT_RUNNER_FIRST) return Pick(left, 236, 210);
      if (out == FIELDSLOT_BATTER) return Pick(left, 65, 62);
    } else if (fielder == FIELDSLOT_SECOND_BASE) {
      if (out == FIELDSLOT_RUNNER_SECOND) return Pick(left, 244, 218);
      if (out == FIELDSLOT_RUNNER_FIRST) return Pick(left, 235, 209);
      if (out == FIELDSLOT_BATTER) return Pick(left, 77, 71);
    }
  } else if (fielder == FIELDSLOT_THIRD_BASE) {
    if (out == FIELDSLOT_RUNNER_THIRD) return Pick(left, 253, 227);
    if (out == FIELDSLOT_RUNNER_SECOND) return Pick(left, 248, 222);
    if (out == FIELDSLOT_RUNNER_FIRST) return Pick(left, 239, 213);
    if (out == FIELDSLOT_BATTER) return Pick(left, 78, 72);
  } else if (fielder == FIELDSLOT_PITCHER) {
    if (out == FIELDSLOT_RUNNER_THIRD) return Pick(left, 251, 225);
    if (out == FIELDSLOT_RUNNER_SECOND) return Pick(left, 246, 220);
    if (out == FIELDSLOT_RUNNER_FIRST) return Pick(left, 237, 211);
    if (out == FIELDSLOT_BATTER) return Pick(left, 66, 63);
  }
  return NO_SCRIPT;
}

// Scenes 70-76: a runner picked off or thrown out by the catcher, by the
// runner's slot (left: the runner's side). Rows {slot, left, right}; slot -1
// takes any runner.
struct RunnerOutRow {
  i32 slot;
  i16 left, right;
};
i32 RunnerOut(i32 scene) {
  static constexpr RunnerOutRow kRows[7][3] = {
      {{-1, 230, 204}, {0, 0, 0}, {0, 0, 0}},
      {{11, 242, 216}, {10, 233, 207}, {0, 0, 0}},
      {{12, 251, 225}, {11, 246, 220}, {10, 237, 211}},
      {{-1, 231, 205}, {0, 0, 0}, {0, 0, 0}},
      {{11, 243, 217}, {10, 234, 208}, {0, 0, 0}},
      {{12, 252, 226}, {11, 247, 221}, {10, 238, 212}},
      {{12, 255, 229}, {11, 250, 224}, {10, 241, 215}},
  };
  const i32 slot = static_cast<i32>(Cutscene_GetPlayer()->play.outSlot);
  const bool left = BattingSideLeft();
  for (const RunnerOutRow& row : kRows[scene - 70])
    if (row.left != 0 && (row.slot == -1 || row.slot == slot)) return Pick(left, row.left, row.right);
  return NO_SCRIPT;
}

// The player of the recorded lineup change.
const Player* SubstitutePlayer() {
  const CutsceneSubstitution& sub = Cutscene_GetPlayer()->substitution;
  GameTeam* team = sub.side == 1 ? HomeTeam : VisitorTeam;
  return team ? Team_GetPlayerAtPosition(team, static_cast<i32>(sub.position)) : nullptr;
}

i32 PinchRunner() {
  const Player* runner = SubstitutePlayer();
  const i32 slot = runner ? runner->fieldSlot : -1;
  if (slot < FIELDSLOT_RUNNER_FIRST || slot > FIELDSLOT_RUNNER_THIRD) return 102;
  const i32 first = 79 + 4 * (slot - FIELDSLOT_RUNNER_FIRST) + (Cutscene_IsDugoutOnThirdSide(runner->team) ? 2 : 0);
  return Cutscene_RandomIndex(first, first + 1);
}

i32 DefensiveSubstitution() {
  const Player* fielder = SubstitutePlayer();
  const i32 slot = fielder ? fielder->fieldSlot : -1;
  return slot >= FIELDSLOT_CATCHER && slot <= FIELDSLOT_RIGHT_FIELD ? kDefensiveSubstitution[slot] : 102;
}

i32 Walk() {
  CutscenePlayer& s = *Cutscene_GetPlayer();
  const bool left = BatsLeft(Batter());
  s.chargedMound = 0;
  if (!Ball_IsHitByPitch()) return left ? Cutscene_RandomIndex(47, 48) : Cutscene_RandomIndex(49, 50);
  s.chargedMound = BattingAI_ShouldChargeMound() ? 1 : 0;
  if (!s.chargedMound) return Cutscene_RandomIndex(57, 58);
  return left ? 59 : 60;
}

}  // namespace

i32 Cutscene_RandomIndex(i32 a, i32 b) {
  const i32 n = a + Game_RandomInt("Cutscenes", 604) % (b - a + 1);
  return n < a ? a : n > b ? b : n;
}

int Cutscene_IsDugoutOnThirdSide(const GameTeam* team) {
  if (!team) return 0;
  const f32* steps =
      Stadium_GetMarkerPosition(team->side == 1 ? STADIUM_MARKER_DUGOUTSTEPS_HOME : STADIUM_MARKER_DUGOUTSTEPS_AWAY);
  return steps[0] < steps[1] ? 1 : 0;
}

int Cutscene_IsGenericLook(const Player* player) {
  return player && player->record && PR_GetChar(player->record, PR_SELECTABLE_HEAD) == 'Y' ? 1 : 0;
}

i32 Cutscene_ChooseScript(i32 scene) {
  CutscenePlayer& s = *Cutscene_GetPlayer();
  if (scene >= 9 && scene <= 26) return kEndOfInning[(scene - 9) % 9];
  if (scene >= 27 && scene <= 35) return kCloseUp[scene - 27];
  if (scene >= 36 && scene <= 44) return PopFly(scene - 36);
  if (scene >= 45 && scene <= 47) return OutAtBase(scene);
  if (scene >= 70 && scene <= 76) return RunnerOut(scene);
  switch (scene) {
    case 1:
      if (IsDuel()) return 256;
      return PitcherSideLeft() ? Cutscene_RandomIndex(0, 2) : Cutscene_RandomIndex(3, 5);
    case 2:
    case 49:
      gGame.presentationRequests &= ~CUTSCENE_SUB_PITCHER;
      return IsDuel() ? Cutscene_RandomIndex(257, 261) : Cutscene_RandomIndex(51, 56);
    case 3:
    case 48:
      gGame.presentationRequests &= ~CUTSCENE_SUB_BATTER;
      return BatterIntro();
    case 4:
      return IsDuel() ? DuelCelebration() : EndOfGame();
    case 6:
      return Cutscene_RandomIndex(6, 11);
    case 50:
      return PinchRunner();
    case 51:
      return DefensiveSubstitution();
    case 52: {
      const i32 slot = s.injuredPlayer ? s.injuredPlayer->fieldSlot : -1;
      return slot >= 0 && slot < FIELDSLOT_COUNT ? 151 + slot : NO_SCRIPT;
    }
    case 53:
      return 12;
    case 54:
    case 55:
    case 56: {
      const i32 base = scene - 54;
      if (Cutscene_IsGenericLook(Batter())) return Cutscene_RandomIndex(293 + 2 * base, 294 + 2 * base);
      static constexpr i32 kSafe[3][2] = {{32, 38}, {39, 42}, {43, 46}};
      return Cutscene_RandomIndex(kSafe[base][0], kSafe[base][1]);
    }
    case 57: {
      const i32 park = gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_BALLPARK] : -1;
      return park >= 0 && park < BALLPARKS_WITH_A_SCRIPT ? kHomeRun[park] : SCRIPT_HOME_RUN_GENERIC;
    }
    case 58:
      return Walk();
    case 60:
      return Cutscene_RandomIndex(100, 101);
    case 61:
      return 91;
    case 62:
      return PitcherSideLeft() ? Cutscene_RandomIndex(145, 147) : Cutscene_RandomIndex(148, 150);
    case 63:
      return 172;
    case 64:
      return Pick(BattingSideLeft(), 165, 164);
    case 65:
      return Pick(PitcherSideLeft(), 171, 170);
    case 66:
      return 102;
    case 67:
      return 175;
    case 68: {
      // The duel's hitter did well when the pitcher did not win the turn.
      const bool well = !Duel_LastTurnPitcherWon();
      if (BatsLeft(Batter())) return well ? 277 : Cutscene_RandomIndex(280, 281);
      return well ? 276 : Cutscene_RandomIndex(278, 279);
    }
    case 69:
      return Duel_LastTurnPitcherWon() ? 282 : 283;
    default:  // 0, 5, 7, 8, 59 and ids from 77 on: no scene
      return NO_SCRIPT;
  }
}
