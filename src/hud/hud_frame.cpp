// The overlay's frame logic: the menu chosen by the batter's side, the
// bullpen and announcement panels raised between pitches, the defensive
// alignment buttons and the quick-key button, and the marker sprites'
// answers kept while their loops rest shown.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "game/bullpen.h"
#include "game/control.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "hud/duel.h"
#include "hud/hud_draw.h"
#include "hud/hud_local.h"
#include "hud/hud_panels.h"
#include "input/pad.h"
#include "league/neighbours.h"
#include "league/playerrecord.h"
#include "play/baserunner.h"
#include "play/fielder_position.h"
#include "roster/lineup.h"

// Works out, at the start of each overlay frame, which batting menu should be up, which panels to
// raise and what the pads' buttons do. HUD_RunFrameLogic drives the batting menus, and
// HUD_RunMainMenuFrame does the smaller job for the plain HUD menu; both reach HUD_ChooseMainMenu.
// Results go into gHud, where the movie's field answers find them. The bullpen names are kept in
// this array because gHud.bullpenTexts points into it after the function that wrote them has
// returned.
char gHudBullpenNames[2][HUD_NAME_TEXT_BYTES];

namespace {

constexpr u8 PITCHER_CAMERA = 6;  // the batting camera "Pitcher"
constexpr std::size_t NAME_BYTES = 24;

// Both ends count, so callers depend on the numeric order of the play states.
bool PlayStateIn(u8 low, u8 high) { return gGame.playState >= low && gGame.playState <= high; }

// The bullpen's news: the ready pitchers' names, first names cut to an
// initial. -> 1 when the ready pitchers changed.
int TakeBullpenNews() {
  PlayerRecord* ready[BULLPEN_WARMING_SLOTS] = {};
  // With no news the earlier names and ids stay as they were.
  if (!Bullpen_GetReadyPitchers(gHud.fieldingSide, ready)) return 0;
  for (i32 i = 0; i < 2; ++i) {
    gHudBullpenNames[i][0] = 0;
    gHud.bullpenPlayers[i] = 0;
    if (i < BULLPEN_WARMING_SLOTS && ready[i]) {
      gHud.bullpenPlayers[i] = PR_GetI16(ready[i], PR_PLAYER_ID);
      char name[NAME_BYTES + 1] = {};
      // The record's name may fill all 24 bytes without a terminator; the extra zeroed byte ends
      // it.
      std::memcpy(name, PR_GetText(ready[i], PR_NAME), NAME_BYTES);
      HUD_SetText(gHudBullpenNames[i], StatTable_ShortenFirstName(name));
    }
    gHud.bullpenTexts[i] = gHudBullpenNames[i];
  }
  return 1;
}

const PadInput* PadOf(const GameTeam* team) { return team ? Team_GetPad(team) : nullptr; }
bool Pressed(const PadInput* pad, i32 button) { return pad && pad->pressed[button]; }

i32 ControllerOf(const GameTeam* team) {
  return team && team->control ? TeamControl_GetController(team->control) : -1;
}

// The defensive alignment's four buttons, only before the delivery. The
// first press shows the panel; later presses, while it shows, step.
void RunAlignmentButtons(const PadInput* pad) {
  if (!PlayStateIn(PLAYSTATE_BATTER_READY, PLAYSTATE_PICKOFF)) return;
  // Read before the display is raised below, so the press that opens the panel leaves the
  // alignment unchanged.
  const bool shown = HUD_IsDisplayVisible(7) != 0;
  bool pressed = false;
  if (Pressed(pad, PAD_BUTTON_RIGHT) || Pressed(pad, PAD_BUTTON_LEFT)) {
    pressed = true;
    gHud.infieldSelected = 1;
    if (shown) {
      // A step back is count minus one, which keeps the remainder positive: from 0, Left gives (0
      // + 7) % 8 = 7.
      const i32 step = Pressed(pad, PAD_BUTTON_RIGHT) ? 1 : HUD_INFIELD_ALIGNMENTS - 1;
      // A value outside the table counts as 0 before stepping.
      const i32 now = gPlayState.alignment < HUD_INFIELD_ALIGNMENTS ? gPlayState.alignment : 0;
      gPlayState.alignment = static_cast<u8>((now + step) % HUD_INFIELD_ALIGNMENTS);
    }
  } else if (Pressed(pad, PAD_BUTTON_UP) || Pressed(pad, PAD_BUTTON_DOWN)) {
    pressed = true;
    gHud.infieldSelected = 0;
    if (shown) {
      const i32 step = Pressed(pad, PAD_BUTTON_UP) ? 1 : HUD_OUTFIELD_ALIGNMENTS - 1;
      const i32 now = gPlayState.secondAlignment < HUD_OUTFIELD_ALIGNMENTS ? gPlayState.secondAlignment : 0;
      gPlayState.secondAlignment = static_cast<u8>((now + step) % HUD_OUTFIELD_ALIGNMENTS);
    }
  }
  if (!pressed) return;
  HUD_ShowDisplay(7);
  FilmLoop_RequestState(9, 19);
  FilmLoop_Restart(9);
  // Runs on the opening press too, when no alignment has changed.
  Fielder_PlaceAtDefaultPositions();
  // Display 13 is the bullpen panel, which gives way to the alignment panel.
  HUD_StopDisplay(13);
  FilmLoop_RequestState(12, 0);
}

bool AnyButton(const PadInput* pad) {
  if (!pad) return false;
  for (u32 b : pad->pressed)
    if (b) return true;
  return false;
}

}  // namespace

void HUD_GotoMenu(u16 menu) { Screen_GotoMenu(nullptr, menu); }

void HUD_ShowActionReplay() {
  HUD_StopTicker();
  HUD_ClearFilmLoops(1);
  HUD_GotoMenu(SYM_Action_Replay);
}

void HUD_ReturnToHudMenu() { HUD_GotoMenu(SYM_HUD_Menu); }

void HUD_ForgetBullpenPlayer(i32 playerId) {
  // 0 marks an empty slot, so it must not match one.
  if (playerId == 0) return;
  for (i32 i = 0; i < 2; ++i) {
    if (gHud.bullpenPlayers[i] != playerId) continue;
    gHud.bullpenPlayers[i] = 0;
    gHudBullpenNames[i][0] = 0;
    gHud.bullpenTexts[i] = nullptr;
  }
}

i32 HUD_ChooseMainMenu(const ScreenMessage& m) {
  // An active cut-scene cue holds the current menu.
  if (HUD_IsGamePaused() || gHud.activeCue) return 0;
  u16 menu = SYM_HUD_Menu;
  const GameTeam* batting = BattingTeam;
  const bool pitcherCamera =
      batting && batting->control && batting->control->bytes[TEAMCONTROL_BATTING_CAMERA] == PITCHER_CAMERA;
  // The pitcher camera outranks the batter's side; with neither that camera nor a batter, the
  // plain HUD menu is chosen.
  if (pitcherCamera)
    menu = SYM_HUD_PitchCam;
  else if (gHud.batter)
    menu = Lineup_IsLeftHanded(gHud.battingSide, 1, gHud.batter) ? SYM_HUD_MenuL : SYM_HUD_MenuR;
  // Without this test the same menu would be requested again on every frame.
  if (menu == m.object) return 0;
  HUD_GotoMenu(menu);
  return 1;
}

void HUD_ResetSpriteAnswers() {
  // The order must follow HudMarkerGroup, since the index also picks the entry in gHud.markers.
  constexpr i32 kLoops[3] = {8, 10, 9};  // pitch dots, runner dots, fielder dots
  for (i32 g = 0; g < 3; ++g) {
    const i32 state = FilmLoop_GetState(kLoops[g]);
    // An answer survives only while the loop is in a nonzero state and asks for that same state;
    // state 19 with request 0 clears it.
    if (state == 0 || FilmLoop_GetRequest(kLoops[g]) != state) gHud.markers[g].answered = 0;
  }
}

void HUD_RunFrameLogic(const ScreenMessage& m) {
  // The early return also leaves the marker answers untouched during a pause.
  if (HUD_IsGamePaused()) {
    for (i32 d : {2, 3, 4, 5}) HUD_StopDisplay(d);
    return;
  }
  HUD_ChooseMainMenu(m);
  if (PlayStateIn(PLAYSTATE_PITCH_SETUP, PLAYSTATE_PITCHER_SET) && !BaseRunner_IsAnyRunnerStealing()) {
    if (TakeBullpenNews()) {
      gHud.bullpenLoop = 0;
      HUD_ShowDisplay(13);
    } else if (gHud.announcementPending) {
      gHud.announcementPending = 0;
      gHud.milestoneLoop = 0;
      HUD_ShowDisplay(11);
    }
  }
  // Cleared each frame; the banner's panel questions set it again while loop 4 or 5 is not idle.
  gHud.playerPlate = 0;
  const PadInput* fielding = PadOf(FieldingTeam);
  const PadInput* batting = PadOf(BattingTeam);
  if (FilmLoop_GetState(19) == 36 && ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_TICKER) < 2 &&
      (AnyButton(fielding) || AnyButton(batting)))
    HUD_StopTicker();
  RunAlignmentButtons(fielding);
  if (PlayStateIn(PLAYSTATE_BATTER_READY, PLAYSTATE_PITCH_SETUP)) {
    // If both sides press R2 in one frame, the fielding side gets the page.
    if (Pressed(fielding, PAD_BUTTON_R2))
      HUD_OpenQuickKeys(ControllerOf(FieldingTeam));
    else if (Pressed(batting, PAD_BUTTON_R2))
      HUD_OpenQuickKeys(ControllerOf(BattingTeam));
  }
  HUD_ResetSpriteAnswers();
}

void HUD_RunMainMenuFrame(const ScreenMessage& m) {
  if (m.kind == SYM_startOfFrame) {
    const u8 mode = HUD_GameMode();
    if (mode == HUD_MODE_DUEL)
      Duel_ChooseHudMenu(m);
    else if (mode == HUD_MODE_DEMO)
      HUD_GotoMenu(SYM_Demo_Menu);
    else
      HUD_ChooseMainMenu(m);
  } else if (m.kind == SYM_firstOfScreen) {
    Screen_ResetMenuStack();
    HUD_ClearMarkerFlags();
  }
}
