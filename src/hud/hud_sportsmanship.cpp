// The sportsmanship rules of online games: counts of unsporting play for
// both players, the warning at a limit and the forfeit option past it, the
// pitch clocks and the pause clock of the local user.
#include <cstdio>

#include "base/event.h"
#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "game/control.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/hud_panels.h"
#include "hud/hud_pause.h"
#include "hud/hud_sportsmanship.h"
#include "online/online_dialogs.h"
#include "online/online.h"
#include "online/online_pause.h"

namespace {

// Keeps one record of clocks and offence counts for the two users of an online match and turns
// them into warnings or a forfeit option. Events and expired pitch clocks first set
// offenderIsLocal; Count then raises that user's counters, compares them with the offence's limits
// and calls Warn or Penalise, which read the same flag. Sportsmanship_Step runs the clocks during
// the game and its pauses, and Sportsmanship_PauseScreenStep runs the notice and the pause clock
// on the pause screens.
constexpr f32 PAUSE_TIME = 300.0f;  // s
constexpr f32 PITCH_TIME = 9.0f;    // s
constexpr f32 DELIVERY_EXTENSION = 5.0f;

// Values go by position: local pause, selection, delivery, remote pause. HUD_ResetForfeitCounters
// repeats the list, so a reordered field must be changed in both places.
SportsmanshipRecord sRecord = {PAUSE_TIME, PITCH_TIME, PITCH_TIME, PAUSE_TIME, {}, {}, 0, 0, 0};

// The substitution screen's too-long notice: shown (not yet timed),
// running, and the seconds it has left on screen. Never saved.
constexpr f32 NOTICE_TIME = 4.0f;  // s
struct Notice {
  u8 shown;
  u8 running;
  f32 timeLeft;
};
Notice sNotice = {};

// One counted level of an offence: its counter, limit and warning kind.
struct Level {
  i32 counter;
  i32 limit;
  i32 kind;
};
struct Offence {
  Level levels[3];
  // Unused levels are zero-filled and would name counter 0, the pickoffs at bat, so loops must
  // stop at this count.
  i32 count;
};
// Indexed by SportOffence, so the rows must keep that order. Levels run from the shortest span to
// the longest, and the first one at or over its limit decides the outcome.
const Offence kOffences[SPORT_OFFENCE_COUNT] = {
    {{{SPORT_PICKOFFS_AT_BAT, 5, 0}, {SPORT_PICKOFFS_INNING, 10, 1}, {SPORT_PICKOFFS_GAME, 25, 2}}, 3},
    {{{SPORT_HIT_BATTERS_INNING, 3, 3}, {SPORT_HIT_BATTERS_GAME, 10, 4}}, 2},
    {{{SPORT_WALKS_INNING, 5, 5}, {SPORT_WALKS_GAME, 20, 6}}, 2},
    {{{SPORT_SELECTION_TIMEOUTS, 10, 7}}, 1},
    {{{SPORT_DELIVERY_TIMEOUTS, 10, 8}}, 1},
    {{{SPORT_DISCONNECTS, 3, 9}}, 1},
};

// Indexed by the kind of a level. Each text takes exactly two names, the offender first and the
// other player second.
const char* const kWarnings[10] = {
    "%s, if you pick off a player once more at bat, %s will have the option of forcing you to forfeit.",
    "%s, if you pick off a player once more this inning, %s will have the option of forcing you to forfeit.",
    "%s, if you pick off a player once more this game, %s will have the option of forcing you to forfeit.",
    "%s, if you bean one more batter this inning, %s will have the option of forcing you to forfeit.",
    "%s, if you bean one more batter this game, %s will have the option of forcing you to forfeit.",
    "%s, if you walk one more player this inning, %s will have the option of forcing you to forfeit.",
    "%s, if you walk one more player this game, %s will have the option of forcing you to forfeit.",
    "%s, if you fail to select a pitch once more, %s will have the option of forcing you to forfeit.",
    "%s, if you fail to deliver a pitch once more, %s will have the option of forcing you to forfeit.",
    "%s, if you disconnect your controller once more, %s will have the option of forcing you to forfeit.",
};
constexpr i32 DISCONNECT_KIND = 9;
constexpr u8 EVENT_PICKOFF_THROW = 49;

// Valid only while a count is being handled, because Count clears the flag when it is done.
i32 OffenderSide() { return sRecord.offenderIsLocal ? Online_GetLocalSide() : Online_GetRemoteSide(); }
i32 OtherSide() { return sRecord.offenderIsLocal ? Online_GetRemoteSide() : Online_GetLocalSide(); }

// The user names go in as arguments of the fixed texts, never as a format.
void FormatWarning(i32 kind) {
  const char* user = Online_GetUserName() ? Online_GetUserName() : "";
  const char* opponent = Online_GetOpponentName();
  const char* offender = sRecord.offenderIsLocal ? user : opponent;
  const char* other = sRecord.offenderIsLocal ? opponent : user;
  std::snprintf(Online_GetMessageBuffer(), ONLINE_MESSAGE_BYTES, kWarnings[kind], offender, other);
}

void Warn(i32 kind) {
  gHudPause.localSide = sRecord.offenderIsLocal;
  if (kind != DISCONNECT_KIND) {
    gHudPause.warningPending = 1;
    // The mode is read before the pause menu opens, so a change made by opening it cannot be what
    // is saved.
    HUD_SetSavedMode(AppDir_GetMode(&gAppDirector));
    HUD_OpenPauseMenu(OffenderSide(), 0);
    FormatWarning(kind);
    return;
  }
  gHudPause.disconnectWarningPending = 1;
  // The message is in the shared buffer before the dialog that shows it is opened.
  FormatWarning(kind);
  HUD_SetPauseController(OffenderSide());
  DMV_CloseDialog();
  OnlineDlg_SetControllerMessage(1);
  DMV_ShowDialog(SYM_Network_OK, SYM_dialog_choice, OnlineDlg_HudMessage);
}

void Penalise(i32 kind) {
  if (kind != DISCONNECT_KIND) {
    HUD_SetSavedMode(AppDir_GetMode(&gAppDirector));
    gHudPause.penaltyPending = 1;
    // A warning opens the menu for the offender, but here it opens for the other player, who
    // receives the option.
    HUD_OpenPauseMenu(OtherSide(), 0);
    gHudPause.localSide = sRecord.offenderIsLocal;
    return;
  }
  HUD_SetPauseController(OtherSide());
  DMV_ShowDialog(SYM_Network_YesOrNoDialog, SYM_dialog_choice, OnlineDlg_ForceQuit);
}

void Count(i32 offence) {
  const Offence& o = kOffences[offence];
  i32* counters = sRecord.offenderIsLocal ? sRecord.local : sRecord.remote;
  // All levels are raised before any is compared, because the second loop stops at its first hit
  // and a wider span would otherwise miss the offence.
  for (i32 i = 0; i < o.count; ++i) counters[o.levels[i].counter] += 1;
  for (i32 i = 0; i < o.count; ++i) {
    const i32 value = counters[o.levels[i].counter];
    // Reaching the limit warns and passing it penalises: the fifth pickoff at one bat warns with
    // kind 0, the sixth penalises. A tenth in the inning that is only the second at this bat
    // passes the first level and warns with kind 1.
    if (value == o.levels[i].limit) {
      Warn(o.levels[i].kind);
      break;
    }
    if (value > o.levels[i].limit) {
      Penalise(o.levels[i].kind);
      break;
    }
  }
  sRecord.offenderIsLocal = 0;
}

void CountByFielding(i32 offence) {
  // The fielding team is the offender for these events; without one the count goes to the remote
  // counters.
  sRecord.offenderIsLocal = FieldingTeam && Team_IsLocalUserSide(FieldingTeam) ? 1 : 0;
  Count(offence);
}

void RestartPitchClocks() {
  sRecord.selectionTime = PITCH_TIME;
  sRecord.deliveryTime = PITCH_TIME;
  sRecord.extensionUsed = 0;
}

void PauseClock(f32 dt) {
  const i32 local = Online_GetLocalSide();
  if (HUD_GetPauseSide() == local) {
    sRecord.localPauseTime -= dt;
    // The clock keeps falling after it passes zero, so without the handled flag the letter and the
    // dialog would be repeated on each step.
    if (sRecord.localPauseTime < 0.0f && !sRecord.outOfPauseTimeHandled) {
      sRecord.outOfPauseTimeHandled = 1;
      HUD_SetPauseController(Online_GetRemoteSide());
      OnlineDlg_SendPenaltyLetter(2);
      DMV_ShowDialog(SYM_Network_YesOrNoDialog, SYM_dialog_choice, OnlineDlg_ForceForfeit);
    }
  } else {
    // The opponent's console runs the same check for its own user.
    sRecord.remotePauseTime -= dt;
  }
}

}  // namespace

const SportsmanshipRecord& Sportsmanship_GetRecord() { return sRecord; }
f32 Sportsmanship_GetPauseTime(int local) { return local ? sRecord.localPauseTime : sRecord.remotePauseTime; }

void HUD_ResetForfeitCounters() {
  // Restores the full pause time of both users as well as the counts, and drops a running notice.
  sRecord = SportsmanshipRecord{PAUSE_TIME, PITCH_TIME, PITCH_TIME, PAUSE_TIME, {}, {}, 0, 0, 0};
  sNotice = Notice{};
}

void Sportsmanship_OnEvent(const EventMessage* m) {
  if (!m) return;
  switch (m->code) {
    case EVENT_PICKOFF_THROW: CountByFielding(SPORT_OFFENCE_PICKOFF); break;
    case EVT_HIT_BY_PITCH: CountByFielding(SPORT_OFFENCE_HIT_BATTER); break;
    case EVT_WALK: CountByFielding(SPORT_OFFENCE_WALK); break;
    case EVT_NEW_BATTER:
      // Clears only the at-bat count, for both users; the inning counts last until the half inning
      // changes, and the game counts until the whole record is reset.
      sRecord.local[SPORT_PICKOFFS_AT_BAT] = sRecord.remote[SPORT_PICKOFFS_AT_BAT] = 0;
      RestartPitchClocks();
      break;
    case EVT_HALF_INNING:
      for (i32* counters : {sRecord.local, sRecord.remote})
        counters[SPORT_PICKOFFS_INNING] = counters[SPORT_HIT_BATTERS_INNING] = counters[SPORT_WALKS_INNING] = 0;
      break;
    case EVT_PITCH_RELEASED: RestartPitchClocks(); break;
    default: break;
  }
}

void Sportsmanship_Step(f32 dt) {
  if (Online_IsConnectionLost()) return;
  // Stepped before the mode test below, so pause time also runs outside the game mode.
  if (gGame.paused && !Online_IsPauseClockHeld()) PauseClock(dt);
  if (AppDir_GetMode(&gAppDirector) != APPDIR_MODE_GAME || !FieldingTeam) return;
  const u8 state = gGame.playState;
  if (state == PLAYSTATE_BATTER_READY || state == PLAYSTATE_PITCH_SETUP) {
    sRecord.selectionTime -= dt;
    if (sRecord.selectionTime < 0.0f) {
      // The pitch is commanded on the fielding team's behalf before the offence is counted.
      FieldingTeam->command = FLDCMD_PITCH;
      FieldingTeam->commandTarget = 0;
      sRecord.offenderIsLocal = Team_IsLocalUserSide(FieldingTeam) ? 1 : 0;
      Count(SPORT_OFFENCE_SELECTION);
      // Without a fresh clock the next step would count another timeout at once.
      sRecord.selectionTime = PITCH_TIME;
    }
  } else if (state == PLAYSTATE_PITCHER_SET) {
    sRecord.deliveryTime -= dt;
    if (sRecord.deliveryTime < 0.0f) {
      const f32 centre[2] = {0.0f, 0.0f};
      // Zone coordinates (0, 0) replace the current aim point before the meter is started.
      Team_ZoneToWorld(centre, FieldingTeam->pitchAimPoint, 0.0f, 0.0f, 1.0f);
      FieldingTeam->command = FLDCMD_METER_START;
      FieldingTeam->commandArgument2 = 0;
      sRecord.offenderIsLocal = Team_IsLocalUserSide(FieldingTeam) ? 1 : 0;
      Count(SPORT_OFFENCE_DELIVERY);
      sRecord.deliveryTime = PITCH_TIME;
      sRecord.extensionUsed = 0;
    }
  }
}

void Sportsmanship_NoteTooLongNotice() { sNotice.shown = 1; }

void Sportsmanship_PauseScreenStep(f32 dt) {
  if (Online_IsConnectionLost()) return;
  if (sNotice.shown) {
    sNotice.shown = 0;
    sNotice.running = 1;
    sNotice.timeLeft = NOTICE_TIME;
  }
  if (sNotice.running) {
    sNotice.timeLeft -= dt;
    if (sNotice.timeLeft < 0.0f) {
      sNotice.running = 0;
      DMV_CloseDialog();
    }
    // Pause time does not run while the notice is up, nor on the step that closes it.
    return;
  }
  // An open dialog counts against pause time only when a controller has been removed; the rules
  // menu counts by itself.
  if (Screen_GetCurrentMenu() == SYM_Exhibition_Rules_Menu || (DMV_IsDialogOpen() && gHud.controllerRemoved))
    PauseClock(dt);
}

void Sportsmanship_ExtendDeliveryTime() {
  // One extension until the clocks restart: 2.0 s left becomes 7.0 s, and a second call changes
  // nothing.
  if (sRecord.extensionUsed) return;
  sRecord.extensionUsed = 1;
  sRecord.deliveryTime += DELIVERY_EXTENSION;
}

void Sportsmanship_CountDisconnect() {
  // Any removed port other than the local side's number is counted against the remote user.
  sRecord.offenderIsLocal = gHud.removedPort == Online_GetLocalSide() ? 1 : 0;
  Count(SPORT_OFFENCE_DISCONNECT);
}

void HUD_CountDisconnect() { Sportsmanship_CountDisconnect(); }
