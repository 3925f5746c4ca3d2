// Control of the batting side: the computer's decisions or a person's
// requested steals, the idle timer, the base coaches, the batter's aim and
// the runner commands (send, stop, send back) of the side's control command.
#include <cmath>
#include <initializer_list>

#include "anim/anim.h"
#include "anim/bench.h"
#include "camera/camera.h"
#include "frontend/pregame.h"
#include "game/control.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "input/pad.h"
#include "league/neighbours.h"
#include "play/baserunner.h"
#include "play/playbase_neighbours.h"
#include "play/play.h"
#include "play/roles.h"

namespace {

// Team_UpdateIdleTimer adds this once a call, so idleTimer counts seconds only while the update
// runs 60 times a second.
constexpr f32 kStep = 1.0f / 60.0f;
// A runner in this state still passes Active, since his action state is not 0, so
// Player_SendRunnerTo has to exclude him separately.
constexpr u8 kActionStateLeaving = 31;
constexpr i32 kSaveChunkTeams = 4;

bool FirstStep() { return gGame.framesInState == 0; }

Player* Slot(i32 slot) { return FieldSlot_GetPlayer(slot); }

// A runner of slots 9-12 whose character is on the field.
bool Active(const Player* p) { return p && p->runner && p->character && p->character->actionState != 0; }

// The base a runner last stood on before he set off: 0 for the batter.
i32 StartBase(const Player* p) { return p->fieldSlot >= FIELDSLOT_BATTER ? p->fieldSlot - FIELDSLOT_BATTER : 0; }

// A saved count word: outside its range it reads 0 (the chunk is outside
// input and its writer leaves the count stale after the third out).
i32 SavedCount(const u8* chunk, u32 offset, i32 high) {
  // With high = 2 a saved 3 reads 0, and so does 0xFFFFFFFF, which becomes -1 after the cast.
  const i32 v = static_cast<i32>(ReadLE32(chunk + offset));
  return v >= 0 && v <= high ? v : 0;
}

// The order matters: runners are restored first, then refiled, and only then is the batter slot
// tested, so a new batter is set up only when it is still empty.
void ResetForBatter(GameTeam* team) {
  Team_SetRunnerLeadMode(0);
  u8 chunk[TEAM_SAVE_SIZE];
  const u8* pregame = Pregame_GetSettings();
  const bool situation = pregame && ReadLE32(pregame + PREGAME_OFFSET_SITUATION) != 0;
  // The chunk is read only when restored is set, and its contents may be used only when resuming
  // is true. A failed read leaves restored set, so the next reset tries again.
  const bool resuming = team->restored != 0 && SaveGame_ReadInGameChunk(kSaveChunkTeams, chunk);
  // The situation takes precedence for the runners; the counts further down depend on resuming
  // alone.
  if (situation) {
    Team_RestoreSituationRunners(team);
  } else if (resuming) {
    Team_RestoreRunners(team);
  }
  BaseRunner_RefileRunners();
  if (!Slot(FIELDSLOT_BATTER)) {
    Team_SetupBatter(team);
    gGame.presentationRequests &= ~GAME_PRESENT_BATTER;
  }
  // Clearing restored makes this happen once; otherwise each later batter would start with the
  // saved outs, balls and strikes.
  if (resuming) {
    team->restored = 0;
    gGame.outs = SavedCount(chunk, TEAM_SAVE_OUTS, 2);
    gGame.balls = SavedCount(chunk, TEAM_SAVE_BALLS, 3);
    gGame.strikes = SavedCount(chunk, TEAM_SAVE_STRIKES, 2);
  }
  Bat_Reset(&gGameBats[0]);
  if (Char_GetBackgroundSlot(0)) Bat_Reset(&gGameBats[1]);
  Bat_ClearInHand(&gGameBats[1]);
}

}  // namespace

// The computer's decisions or the requested steals run before the switch, so runner orders given
// there are already in place when the play state's own work is done.
void Player_UpdateBattingControl() {
  GameTeam* team = BattingTeam;
  if (!team) return;
  if (Team_IsComputer(team)) {
    AI_UpdateComputerSide();
  } else {
    BaseRunner_StartRequestedSteals(0);
  }
  Team_UpdateIdleTimer(team);
  BaseCoach_Update(team);
  const u8 ps = gGame.playState;
  switch (ps) {
    case PLAYSTATE_PITCHER_SCENE:
    case PLAYSTATE_RESET:
      // The scene and the reset share one reset: when the reset state follows the scene,
      // previousPlayState is the scene and the work is not repeated.
      if (gGame.previousPlayState != PLAYSTATE_PITCHER_SCENE && FirstStep()) ResetForBatter(team);
      break;
    case PLAYSTATE_PITCH_SETUP:
      if (FirstStep()) {
        Team_SetRunnerLeadMode(0);
        BaseRunner_RefileRunners();
        BaseRunner_ClearStealRequests();
      }
      Team_UpdateBatterAim();
      break;
    case PLAYSTATE_PITCHER_SET:
      if (FirstStep())
        if (Player* b = Slot(FIELDSLOT_BATTER); b && b->batter) b->batter->aimCursor[0] = b->batter->aimCursor[1] = 0.0f;
      [[fallthrough]];
    case PLAYSTATE_DELIVERY:
    case PLAYSTATE_RELEASED: {
      Team_UpdateBatterAim();
      Player* b = Slot(FIELDSLOT_BATTER);
      // Only a person's side has its aim point updated here; a computer side's is left alone.
      if (b && b->batter && !Team_IsComputer(team)) Team_UpdateBatterAimTarget(b->batter->aimPoint);
      Player_ApplyRunnerCommands();
      break;
    }
    case PLAYSTATE_PICKOFF:
    case PLAYSTATE_BALL_IN_FLIGHT:
    case PLAYSTATE_LANDED_FAIR:
    case PLAYSTATE_HOME_RUN:
    case PLAYSTATE_BALL_HELD:
    case PLAYSTATE_THROW:
    case PLAYSTATE_BALL_LOOSE:
      Player_ApplyRunnerCommands();
      break;
    case PLAYSTATE_FOUL:
      // Runners on first, second and third get 1, 2 and 3, their own bases. The batter's
      // difference would be 0, so he gets 4 instead.
      for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot)
        if (Player* p = Slot(slot); Active(p))
          p->runner->secondTarget = static_cast<u8>(slot == FIELDSLOT_BATTER ? 4 : slot - FIELDSLOT_BATTER);
      break;
    case PLAYSTATE_GROUND_RULE_DOUBLE:
      // Only progress is kept up here; the side's send, stop and return commands are not applied
      // in this state.
      for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot)
        if (Player* p = Slot(slot); p && p->runner) BaseRunner_UpdateProgress(p);
      break;
    default:
      break;
  }
}

// Without a pad the timer just keeps growing. With one, a left-stick deflection above 0.05 on
// either axis or a pressed button sets it back to 0.
void Team_UpdateIdleTimer(GameTeam* team) {
  if (!team) return;
  team->idleTimer += kStep;
  const PadInput* pad = Team_GetPad(team);
  if (!pad) return;
  bool touched = std::fabs(pad->analog[PAD_ANALOG_LX]) > 0.05f || std::fabs(pad->analog[PAD_ANALOG_LY]) > 0.05f;
  for (i32 b = PAD_BUTTON_UP; b <= PAD_BUTTON_SPARE15 && !touched; ++b) touched = pad->pressed[b] != 0;
  if (touched) team->idleTimer = 0.0f;
}

// Progress is updated for the runners before the command is looked at, because Player_SendRunnerTo
// picks its runner by progress.
void Player_ApplyRunnerCommands() {
  GameTeam* team = BattingTeam;
  if (!team) return;
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot)
    if (Player* p = Slot(slot); p && p->runner) BaseRunner_UpdateProgress(p);
  const i32 b = team->commandArgument;
  const u8 ps = gGame.playState;
  // The command is not cleared here, so one that is still set at the next call is applied again.
  switch (team->command) {
    case BATCMD_SEND: {
      Player_SendRunners(b);
      // Before the ball is hit, a send may aim a runner at an occupied base, so runners ahead with
      // no order (orderedBase 0) are moved too. With first and second occupied and third empty,
      // ordering the runner on first to 2 also orders the one on second to 3.
      if (ps == PLAYSTATE_PITCHER_SET || ps == PLAYSTATE_DELIVERY || ps == PLAYSTATE_RELEASED) {
        Player* first = Slot(FIELDSLOT_RUNNER_FIRST);
        Player* second = Slot(FIELDSLOT_RUNNER_SECOND);
        Player* third = Slot(FIELDSLOT_RUNNER_THIRD);
        if (Active(first) && first->runner->orderedBase >= 2 && Active(second)) {
          if (second->runner->orderedBase == 0 && !Active(third)) BaseRunner_OrderBackToBase(second, 3);
          if (Active(third) && third->runner->orderedBase == 0) BaseRunner_OrderBackToBase(third, 4);
        }
        if (Active(second) && second->runner->orderedBase >= 3 && Active(third) && third->runner->orderedBase == 0)
          BaseRunner_OrderBackToBase(third, 4);
      }
      // This runs for every send command, even when no runner qualified for it.
      Replay_StartRecording();
      break;
    }
    case BATCMD_STOP:
      Player_StopRunners(b);
      break;
    case BATCMD_RETURN:
      Player_ReturnRunners(b);
      break;
    default:
      break;
  }
}

// Base 0 means all runners, 2 to 4 a single target base; other values do nothing.
void Player_SendRunners(i32 base) {
  if (base == 0) {
    for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot)
      if (Player* p = Slot(slot); p && p->runner)
        for (i32& w : p->runner->decision) w = 0;
    // A reach of 1.33 limits each target to runners about one base away: for base 4 progress must
    // be from 2.67 to below 4, so a runner at 3.0 qualifies and one at 2.0 does not.
    Player_SendRunnerTo(4, 1.33f);
    Player_SendRunnerTo(3, 1.33f);
    Player_SendRunnerTo(2, 1.33f);
  } else if (base >= 2 && base <= 4) {
    // The large reach puts the lower limit below zero, so distance no longer matters and the
    // foremost runner short of the base is taken.
    Player_SendRunnerTo(base, 99.9f);
  }
}

// Orders at most one runner per call. The first pass looks for one already on his way to the base;
// if found, his decisions are cleared and nobody else is sent, which keeps two runners from being
// sent to the same base.
void Player_SendRunnerTo(i32 base, f32 reach) {
  const f32 target = static_cast<f32>(base);
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
    Player* p = Slot(slot);
    if (!Active(p)) continue;
    PlayerBaserunner* r = p->runner;
    if (r->runningTo == base && r->lastBase < base) {
      for (i32& w : r->decision) w = 0;
      return;
    }
  }
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
    Player* p = Slot(slot);
    if (!Active(p) || p->character->actionState == kActionStateLeaving) continue;
    PlayerBaserunner* r = p->runner;
    const bool before = r->runningTo < base;
    // A runner at or past the base fails the upper limit, and one already heading there or further
    // fails the runningTo test, so a send never shortens a run.
    if (before && r->progress >= target - reach && r->progress < target) {
      BaseRunner_OrderBackToBase(p, base);
      Team_SetRunnerGo(p);
      return;
    }
  }
}

// Base 0 holds every active runner; another base holds only those ordered to it, so a runner
// without an order is passed over.
void Player_StopRunners(i32 base) {
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
    Player* p = Slot(slot);
    if (!Active(p)) continue;
    if (base != 0 && p->runner->orderedBase != base) continue;
    Team_SetRunnerGo(p);
    BaseRunner_Hold(p, 0);
  }
}

void Player_ReturnRunners(i32 base) {
  if (base == 0) {
    Player_ReturnRunnerTo(1);
    Player_ReturnRunnerTo(2);
    Player_ReturnRunnerTo(3);
  } else if (base != 4) {
    Player_ReturnRunnerTo(base);
  }
}

// Scans from the batter up, the reverse of the send, and turns back at most one runner, the
// rearmost who qualifies.
void Player_ReturnRunnerTo(i32 base) {
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    Player* p = Slot(slot);
    if (!Active(p) || p->runner->out) continue;
    PlayerBaserunner* r = p->runner;
    // Someone who has already reached this base and is ordered to it is on his way back, so the
    // request is already met.
    if (r->orderedBase == base && r->lastBase >= base) return;
    if (r->lastBase == base) {
      // A batter still running to first is not turned back to it; the scan goes on to the runners
      // ahead.
      if (slot == FIELDSLOT_BATTER && base == 1 && r->runningTo == 1) continue;
      Team_SetRunnerGo(p);
      BaseRunner_OrderBackToBase(p, base);
      return;
    }
    // While the ball is in flight a runner may also be sent back to the base he started from,
    // whatever base he last touched, unless he is standing on it.
    if (gGame.playState == PLAYSTATE_BALL_IN_FLIGHT && StartBase(p) == base && r->baseOn != base) {
      Team_SetRunnerGo(p);
      BaseRunner_OrderBackToBase(p, base);
      return;
    }
  }
}

void Player_SetStealCover() {
  if (BaseRunner_IsPlaySettled()) return;
  const Player* first = Slot(FIELDSLOT_RUNNER_FIRST);
  const Player* second = Slot(FIELDSLOT_RUNNER_SECOND);
  if (Active(first)) {
    Player* ss = Slot(FIELDSLOT_SHORTSTOP);
    // With no shortstop or no fielder record the mode is -1, which matches neither test, so the
    // second baseman is given the alignment instead.
    const i32 ssMode = ss && ss->fielder ? ss->fielder->mode : -1;
    if (ssMode == 10 || ssMode == 6) {
      if (ss) Fielder_SetAlignment(ss, 6);
    } else if (Player* b2 = Slot(FIELDSLOT_SECOND_BASE); b2 && b2->fielder) {
      Fielder_SetAlignment(b2, 6);
    }
  }
  // Tested apart from the runner on first, so with both bases occupied two fielders can be
  // realigned in one call.
  if (Active(second))
    if (Player* b3 = Slot(FIELDSLOT_THIRD_BASE); b3 && b3->fielder) Fielder_SetAlignment(b3, 7);
}
