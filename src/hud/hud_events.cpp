// The listener "HUD": the count, score and pitch texts, the play banners,
// the swing feedback and the home-run distance follow the game's events;
// the cut-scenes' cues put plates and panels up and their ends take them
// down.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/event.h"
#include "camera/camera.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "game/ball.h"
#include "game/control.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "hud/hud_draw.h"
#include "hud/hud_local.h"
#include "hud/hud_panels.h"
#include "league/gstats.h"
#include "online/online.h"
#include "play/ai_team_neighbours.h"
#include "play/baserunner.h"
#include "play/roles.h"
#include "resource/resource.h"
#include "roster/lineup.h"
#include "screens/stattable.h"
#include "screens/subscreen_ai.h"

namespace {

// Turns game events into HUD state. HUD_OnGameEvent refreshes the count line for every event it
// gets, then switches on the code to write texts, show banners or pass cut-scene cues and ends to
// their own handlers. A cue requests film loops and starts timed displays; its end requests state
// 0 for those loops and chooses the menu to go back to. Half-inning events set the batting and
// fielding sides in gHud, which the batter, lineup and cue handling read afterwards, so they have
// to come first.
constexpr u8 EVT_SCOREBOARD_UP = 44;
constexpr u32 CALL_FOUL = 1;
constexpr u32 CALL_HOME_RUN = 2;
constexpr u32 OUT_KIND_STRIKEOUT = 3;
constexpr u32 OUT_KIND_INFIELD_FLY = 4;
constexpr u32 BASE_HOME = 4;
constexpr i32 CONFIDENCE_DRAW_CHANCE = 50;  // percent
constexpr i32 INJURY_SUBSTITUTION = 2;

// A text of its words, each appended when it fits.
template <std::size_t N>
void Append(char (&text)[N], const char* word) {
  // The text must already be terminated. The terminator lies inside the array, so N - used is at
  // least 1, and snprintf cuts a word that is too long and still terminates the result.
  const std::size_t used = std::strlen(text);
  std::snprintf(text + used, N - used, "%s", word);
}

void RefreshPitcherTexts() {
  HUD_RefreshPitchNames();
  HUD_RefreshPitcherPlate();
}

// The swing's feedback after a strike: its timing, its side and its
// height, at most one word of each pair; nothing without a word.
void WriteSwingFeedback() {
  const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  const PlayerBatter* part = batter ? batter->batter : nullptr;
  // Each early return leaves gHud.swingText untouched, so the strike handler clears it before
  // calling here.
  if (!part || !part->offered) return;
  if (!ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_SWING_FEEDBACK)) return;
  if (!BattingTeam || Team_IsComputer(BattingTeam)) return;
  const u32* f = part->contactFlags;
  // The buffer has the size of gHud.swingText, so the finished text fits its destination. "Swung"
  // alone is never shown; it needs at least one word after it.
  char text[sizeof gHud.swingText] = "Swung";
  bool any = false;
  // The first flag of a pair wins if both are set. With the early and under flags set, the text
  // grows to "Swung Early Under Ball".
  auto word = [&](int first, int second, const char* a, const char* b) {
    if (f[first]) {
      Append(text, a);
      any = true;
    } else if (f[second]) {
      Append(text, b);
      any = true;
    }
  };
  word(BATTER_FLAG_EARLY, BATTER_FLAG_LATE, " Early", " Late");
  word(BATTER_FLAG_INSIDE, BATTER_FLAG_OUTSIDE, " Inside", " Outside");
  word(BATTER_FLAG_UNDER, BATTER_FLAG_OVER, " Under Ball", " Over Ball");
  HUD_SetText(gHud.swingText, any ? text : "");
}

void WriteHomeRunDistance() {
  HUD_WriteHomeRunDistance(gBall.position.x, gBall.position.y, gBall.position.z);
}

}  // namespace

// Adds the ground distance from the origin to the height, each cut to whole feet first. For x 300,
// y 200 and height 10.9, 360.55 becomes 360 and 10.9 becomes 10, giving "370 feet". The result
// replaces any swing feedback, since both use gHud.swingText.
void HUD_WriteHomeRunDistance(f32 x, f32 y, f32 height) {
  const f32 across = std::sqrt(x * x + y * y);
  const i32 feet = static_cast<i32>(across) + static_cast<i32>(height);
  char text[sizeof gHud.swingText];
  std::snprintf(text, sizeof text, "%d feet", static_cast<int>(feet));
  HUD_SetText(gHud.swingText, text);
}

namespace {

// The online result: the runs of the team side the local controller plays
// against those of the remote controller's side.
void AccountOnlineResult() {
  // The online side is a controller, not a team, so it is mapped to the team side before the runs
  // are read. Only a strictly greater local total counts as a win; equal runs take the other
  // branch.
  const i32 local = GStats_GetTeamRuns(Shell_GetSideOfPad(Online_GetLocalSide()));
  const i32 remote = GStats_GetTeamRuns(Shell_GetSideOfPad(Online_GetRemoteSide()));
  if (local > remote)
    Online_SetLocalWon(1);
  else
    Online_SetLocalLost(1);
  HUD_SetOnlinePhase(1);
}

bool HasPicture(const PlayerRecord* player) {
  return Resource_GetPlayerAssetName(Main_GetResources(), player) != nullptr;
}

// Loop 5 is the plate for a player with a picture and loop 4 the one without. The end of a cue
// requests state 0 for both, so it need not know which was used.
void ShowPlate(const PlayerRecord* player) {
  if (HasPicture(player))
    FilmLoop_RequestState(5, 15);
  else
    FilmLoop_RequestState(4, 14);
}

void ShowConfidencePanel(const PlayerRecord* player, i32 side) {
  gHud.confidenceLine = GStats_FindPlayerLine(side, player);
  // Marks the panel visible at once; HUD_StartDisplay would only set its clock and leave
  // visibility to the next HUD_TickDisplays.
  HUD_ShowDisplay(14);
  FilmLoop_RequestState(17, 34);
  FilmLoop_Restart(17);
  // HUD_ConfidenceMeter animates from this step count, so a value left from an earlier panel would
  // start the meters partway or already finished.
  gHud.stepsSincePanel = 0;
  gHud.statPanelShown = 1;
}

// Looks only at side 0; a player without a line there is reported as side 1, even if he has no
// line on either.
i32 SideOf(const PlayerRecord* player) {
  return GStats_FindPlayerLine(0, player) ? 0 : 1;
}

// The field slot a cut-scene id is about, -1 for none.
i32 SlotOfCutscene(u32 id) {
  struct Group {
    i32 slot;
    u8 ids[8];
  };
  static constexpr Group kGroups[] = {
      {0, {13, 22, 31, 40, 60, 61, 63, 66}}, {1, {12, 21, 30, 39}}, {2, {9, 18, 27, 36}},
      {3, {10, 19, 28, 37}},                 {4, {11, 20, 29, 38}}, {5, {14, 23, 32, 41}},
      {6, {15, 24, 33, 42}},                 {7, {16, 25, 34, 43}}, {8, {17, 26, 35, 44}},
      {9, {45, 46, 47, 58}},
  };
  // Shorter lists are filled up with zeros, which are skipped; otherwise id 0 would match the
  // filler of slot 1. Id 22 gives slot 0 and id 58 gives slot 9.
  for (const Group& g : kGroups)
    for (u8 v : g.ids)
      if (v && v == id) return g.slot;
  return -1;
}

// The batter's subject plate of cues 54-57: a confidence panel now and
// then instead, when his confidence has moved.
void CueBatterSubject(u32 id) {
  const PlayerRecord* subject = gHud.batter;
  gHud.cueSubject = subject;
  if (!subject) return;
  gHud.cueFact = HUD_ChooseHitFact(subject, static_cast<i32>(id));
  const i32 fact = gHud.cueFact;
  // The random number is drawn last, so it is used up only when the fact is not notable and the
  // confidence change is. Remainders 0 to 49 show the panel, and the plate's display is then not
  // started.
  if (!HUD_IsNotableHitFact(fact) && GStats_IsConfidenceChangeNotable(subject, 9, 0) &&
      Game_RandomInt("HUD", HUD_DRAW_CUE_CONFIDENCE) % 100 < CONFIDENCE_DRAW_CHANCE) {
    ShowConfidencePanel(subject, gHud.battingSide);
    return;
  }
  // Without a fact only the display's clock starts and no loop is requested. Fact 2 uses the plate
  // without a picture even when the player has one.
  if (fact == -1) {
    HUD_StartDisplay(2);
  } else {
    if (HasPicture(subject) && fact != 2)
      FilmLoop_RequestState(5, 15);
    else
      FilmLoop_RequestState(4, 14);
    HUD_StartDisplay(2);
  }
}

void ServeInjuryNotice() {
  Player* injured = HUD_GetInjuryNoticePlayer();
  // Control value 0 opens the substitution screen for the injured player and asks for the pause
  // menu to close. Any other value, or a team without a control block, goes to the automatic
  // replacement below.
  if (injured && injured->team && injured->team->control &&
      TeamControl_GetControl(injured->team->control) == 0) {
    gHud.closePauseRequest = 1;
    SubScreen_OpenFromPlay(injured, nullptr, INJURY_SUBSTITUTION, injured->team->side);
  } else if (injured && injured->team && injured->record) {
    // A computer-run side: the computer picks the replacement, and the pair
    // is logged for the injury's settling after the game.
    const i32 batting = BattingTeam ? BattingTeam->side : 0;
    if (PlayerRecord* in = SubScreen_AiReplaceUnfitPlayer(batting, injured))
      Lineup_LogSubstitution(injured->team->side, injured->record, in);
  }
  // The notice is cleared on every path, also when there was no injured player or no replacement
  // was found.
  gHud.injuryPlayer = nullptr;
  gHud.injuryShown = 1;
  HUD_StopDisplay(12);
  FilmLoop_RequestState(11, 0);
}

// Menu 0 means keep the current one; the cue and end handlers use it for cases that must not
// switch.
void SwitchMenu(u16 menu) {
  if (menu) HUD_GotoMenu(menu);
}

}  // namespace

void HUD_SetCurrentBatter(i32 side, i32 position) {
  gHud.batter = Lineup_GetPlayerFromPosition(side, position);
  gHud.batterFact = gHud.batter ? HUD_ChooseBatterFact(gHud.batter) : -1;
  // The guard keeps the two-entry order table in bounds. EVT_LINEUP_SET later compares against
  // this stored order to see whether the man at bat was replaced.
  if (side == 0 || side == 1) gHud.battingOrder[side] = Lineup_GetBattingOrderOfPosition(side, position);
}

void HUD_ClearFilmLoops(i32 includeTicker) {
  for (i32 loop = 0; loop < HUD_LOOP_COUNT; ++loop) {
    // Loops 19 to 21 belong to the ticker and keep running through a cut-scene, whose start calls
    // this with 0.
    if (!includeTicker && loop >= 19 && loop <= 21) continue;
    FilmLoop_RequestState(loop, 0);
  }
  FilmLoopState* loops = HUD_LoopTable();
  // These two are zeroed directly after their request, so no state, pending request or countdown
  // survives from before.
  for (i32 loop : {10, 18}) {
    loops[loop].state = 0;
    loops[loop].request = 0;
    loops[loop].countdown = 0;
  }
}

void HUD_OnCutsceneCue(const EventMessage* message) {
  const u32 id = message->b;
  u16 menu = SYM_HUD_BannerL;
  switch (id) {
    case 4:
      gHud.playerOfTheGame = HUD_GetPlayerOfTheGame();
      FilmLoop_RequestState(13, 30);
      break;
    case 53: menu = SYM_Position_Menu; break;
    case 52:
      FilmLoop_RequestState(11, 28);
      HUD_ShowDisplay(12);
      break;
    case 50:
    case 51:
      if (gHud.substitutionIn) ShowPlate(gHud.substitutionIn);
      break;
    case 62: break;  // the play names no featured player yet
    case 54:
    case 55:
    case 56:
    case 57: CueBatterSubject(id); break;
    case 48:
    case 3:
      gHud.cueSubject = gHud.batter;
      if (gHud.batter) ShowPlate(gHud.batter);
      HUD_StartDisplay(2);
      break;
    case 65:
      FilmLoop_RequestState(29, 50);
      HUD_StartDisplay(17);
      break;
    case 49:
    case 2:
      // Position 1 is the pitcher, here the one of the side now in the field. The words are chosen
      // before the loop that shows them is requested.
      HUD_ChoosePitchWords(Lineup_GetPlayerFromPosition(gHud.fieldingSide, 1));
      FilmLoop_RequestState(2, 12);
      HUD_StartDisplay(3);
      break;
    case 6:
      if (HUD_GameKind() != HUD_KIND_DUEL) FilmLoop_RequestState(6, 16);
      break;
    case 1:
      if (HUD_GameKind() != HUD_KIND_DUEL) {
        HUD_StartDisplay(5);
        FilmLoop_RequestState(1, 11);
      }
      break;
    default: {
      // The remaining ids may name a field slot. A panel appears only if that slot has a player
      // with a record and his confidence change is notable; an unknown id gives -1 and shows
      // nothing.
      const i32 slot = SlotOfCutscene(id);
      const Player* player = slot >= 0 ? FieldSlot_GetPlayer(slot) : nullptr;
      const PlayerRecord* record = player ? Player_GetRecord(player) : nullptr;
      if (record && GStats_IsConfidenceChangeNotable(record, slot, id == 63 ? 1 : 0))
        ShowConfidencePanel(record, SideOf(record));
      break;
    }
  }
  // Comes after the switch so that the demo's menu overrides whatever the cue chose.
  if (HUD_GameMode() == HUD_MODE_DEMO) menu = SYM_Demo_Menu;
  SwitchMenu(menu);
  gHud.activeCue = static_cast<u8>(id);
}

void HUD_OnCutsceneEnd(const EventMessage* message) {
  const u32 id = message->b;
  // Done for every id, because the confidence panel can be raised by the batter cues as well as by
  // the field-slot cues.
  FilmLoop_RequestState(17, 0);
  u16 menu = SYM_HUD_Menu;
  switch (id) {
    case 52:
      ServeInjuryNotice();
      menu = 0;
      break;
    case 3:
    case 48:
    case 50:
    case 51:
    case 54:
    case 55:
    case 56:
    case 57:
    case 62:
      FilmLoop_RequestState(4, 0);
      FilmLoop_RequestState(5, 0);
      break;
    case 65: FilmLoop_RequestState(29, 0); break;
    case 49:
    case 2:
      FilmLoop_RequestState(2, 0);
      FilmLoop_RequestState(3, 0);
      RefreshPitcherTexts();
      // Cue 2 stays on the current menu, while cue 49 shares the same clean-up but returns to the
      // in-game menu.
      if (id == 2) menu = 0;
      break;
    case 6: FilmLoop_RequestState(6, 0); break;
    case 1:
      FilmLoop_RequestState(1, 0);
      if (!Game_ShouldSkipPresentation()) menu = 0;
      break;
    default: break;
  }
  if (HUD_GameMode() == HUD_MODE_DEMO) menu = SYM_Demo_Menu;
  if (menu == SYM_HUD_Menu && HUD_IsGamePaused()) HUD_ClosePauseMenu();
  // The id test is needed besides the zero menu: in demo mode the line above the pause check has
  // set a menu again, and cue 52 must still not switch.
  if (menu && id != 52) SwitchMenu(menu);
  gHud.activeCue = 0;
  HUD_FadeBanner();
  // Stopping zeroes the time left, which also drops the fade alpha of the milestone text to its
  // lowest value.
  HUD_StopDisplay(11);
}

void HUD_OnGameEvent(const EventMessage* message) {
  HUD_RefreshCountLine();
  if (HUD_GameMode() == HUD_MODE_ONLINE) Sportsmanship_OnEvent(message);
  const u32 a = message->a, b = message->b;
  switch (message->code) {
    case EVT_HALF_INNING:
      // A nonzero value puts side 1 at bat and side 0 in the field; the two are kept opposite.
      gHud.battingSide = static_cast<i8>(a ? 1 : 0);
      gHud.fieldingSide = static_cast<i8>(a ? 0 : 1);
      {
        char inning[16];
        StatTable_FormatInningNumber(inning, sizeof inning, static_cast<i32>(b));
        HUD_SetText(gHudText.inning, inning);
      }
      // There is no batter until EVT_NEW_BATTER arrives; until then the hot zones answer -1.
      gHud.batter = nullptr;
      gHud.batterFact = -1;
      gHud.bullpenTexts[0] = gHud.bullpenTexts[1] = nullptr;
      gHud.bullpenPlayers[0] = gHud.bullpenPlayers[1] = 0;
      RefreshPitcherTexts();
      HUD_RefreshRunsText();
      break;
    case EVT_NEW_BATTER:
      HUD_RefreshRunsText();
      HUD_SetCurrentBatter(static_cast<i32>(a), static_cast<i32>(b));
      HUD_StopDisplay(6);
      gHud.outCalled = 0;
      break;
    case EVT_LINEUP_SET: {
      const i32 side = static_cast<i32>(a), position = static_cast<i32>(b);
      // A change matters to the batter's data only if it is on the batting side and in the
      // batting-order place now up, as with a pinch hitter. The mask keeps the index to 0 or 1.
      if (side == gHud.battingSide && gHud.battingOrder[side & 1] == Lineup_GetBattingOrderOfPosition(side, position))
        HUD_SetCurrentBatter(side, position);
      if (position == 1) Replay_ClearAvailable();
      RefreshPitcherTexts();
      break;
    }
    case EVT_PITCH_RELEASED: {
      char text[16];
      // The speed is padded to three places, so 95 is written as " 95 MPH" and 101 as "101 MPH".
      std::snprintf(text, sizeof text, "%3d MPH", static_cast<int>(b));
      HUD_SetText(gHudText.speed, text);
      gHud.pitchTypeShown = static_cast<i32>(a);
      // A new pitch drops the swing feedback or home-run distance left by the one before.
      gHud.swingText[0] = 0;
      gHud.playerPlate = 0;
      gHud.statPanelShown = 0;
      break;
    }
    case EVT_STRIKE:
      HUD_ShowBanner(1);
      HUD_SetLoopGroup10(2);
      gHud.swingText[0] = 0;
      WriteSwingFeedback();
      break;
    case EVT_BALL:
      HUD_SetLoopGroup10(2);
      HUD_ShowBanner(0);
      break;
    case EVT_BAT_CONTACT: HUD_SetLoopGroup10(3); break;
    case EVT_BALL_CALL:
      // An out already called since this batter came up keeps its banner; a foul call after it
      // does not replace it.
      if (a == CALL_FOUL && !gHud.outCalled) HUD_ShowBanner(2);
      if (a == CALL_HOME_RUN) {
        HUD_ShowBanner(BaseRunner_CountRunners() == 3 ? 13 : 12);
        WriteHomeRunDistance();
      }
      HUD_RefreshRunsText();
      break;
    case EVT_WALK: HUD_ShowBanner(4); break;
    case EVT_HIT_BY_PITCH: HUD_ShowBanner(5); break;
    case EVT_RUNNER_BASE:
      if (b == BASE_HOME) HUD_RefreshRunsText();
      break;
    case EVT_BALL_FIELDED: HUD_RefreshRunsText(); break;
    case EVT_THROW_TO_BASE: HUD_FadeBanner(); break;
    case EVT_PLAYER_OUT:
      // Kind 4 gives banner 15, kind 3 gives 10 and the other kinds give 6.
      HUD_ShowBanner(b == OUT_KIND_INFIELD_FLY ? 15 : b == OUT_KIND_STRIKEOUT ? 10 : 6);
      gHud.outCalled = 1;
      break;
    case EVT_SCOREBOARD_UP: HUD_SetLoopGroup10(1); break;
    case EVT_GROUND_RULE_DOUBLE: HUD_ShowBanner(14); break;
    case EVT_CUTSCENE_END: HUD_OnCutsceneEnd(message); break;
    case EVT_CUTSCENE_START: HUD_ClearFilmLoops(0); break;
    case EVT_CUTSCENE_CUE: HUD_OnCutsceneCue(message); break;
    case EVT_GAME_OVER:
      if (HUD_GameMode() == HUD_MODE_ONLINE) AccountOnlineResult();
      break;
    default: break;  // 18 play over, 49 pick-off throw: the count line only
  }
}
