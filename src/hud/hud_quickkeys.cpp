// The quick-key page: the pause owner's shortcuts to the lineups, the
// pitcher's status, the last pitch, a mound visit, the replay and the
// confidence page; one action per showing of the page.
#include <cstdio>
#include <cstring>

#include "camera/camera.h"
#include "camera/replay.h"
#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/movie_format.h"
#include "frontend/pregame.h"
#include "frontend/shell_entries.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/hud_pause.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "online/online.h"
#include "roster/lineup.h"
#include "screens/screen_handlers.h"
#include "screens/ingame_pages.h"
#include "screens/stattable.h"

namespace {

// Packs a message's kind and object into one case label: kind 2 with object 973 gives 2 * 65536 +
// 973 = 132045. The cast comes before the shift so the arithmetic is unsigned.
constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

constexpr i32 NAME_WIDTH = 240;  // pixels
constexpr std::size_t NAME_BYTES = 24;
constexpr i32 MOUND_VISIT_SCENE = 63;

// The page's state, kept between its messages; never saved.
struct QuickKeys {
  // Set once the page has acted; further buttons are then refused until the next start of screen.
  u8 latch = 0;
  i32 a = 0, b = 0, c = 0;
  i32 frame = 0;
  // Tells the end-of-screen answer whether the page was left by a button that should close the
  // pause.
  u16 lastButton = 0;
} sKeys;

// Text fields filled from list view 0, which StartPage sets up.
constexpr u16 kListCells[] = {973, 987, 988, 1107};

// Marks a message as handled even when the reply is null, which is distinct from kNotMine.
HudAnswer Answered(void* reply) { return HudAnswer{true, reply}; }
constexpr HudAnswer kNotMine{false, nullptr};

void* Refuse() { return Screen_ReplyInt(-1); }

void* ReplyName(const PlayerRecord* player) {
  if (!player) return Screen_ReplyText("");
  // Zero-filled with one spare byte, so a full-width name stays terminated.
  char name[NAME_BYTES + 1] = {};
  std::memcpy(name, PR_GetText(player, PR_NAME), NAME_BYTES);
  return Screen_ReplyText(StatTable_FitText(name, NAME_WIDTH));
}

void* ReplyNumber(const PlayerRecord* player) {
  if (!player) return Screen_ReplyText("");
  char number[3] = {PR_GetChar(player, PR_UNIFORM), PR_GetChar(player, PR_UNIFORM + 1), 0};
  return Screen_ReplyText(number);
}

// Sets up the list and works out once which shortcuts this showing offers. The flags and the frame
// stay fixed until the page starts again, so the picture and the buttons agree.
void StartPage(const ScreenMessage& m) {
  ListView_OpenStatList(0, m.menu, 1);
  ListView_SetViewInGame(0, gHud.fieldingSide);
  ListView_SetContextRecordInGame(0, gHud.batter);
  sKeys.a = gHud.pauseSide == 1 ? 1 : 0;
  // A mound visit needs a fielding team that may still visit, and the pausing side must be the one
  // in the field. The null test comes first because Team_CanVisit takes the pointer.
  sKeys.b = FieldingTeam && Team_CanVisit(FieldingTeam) && gHud.pauseSide == gHud.fieldingSide ? 1 : 0;
  sKeys.c = ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_CONFIDENCE) != 0 ? 1 : 0;
  sKeys.frame = HUD_QuickKeyFrame(sKeys.a, sKeys.b, sKeys.c);
  sKeys.latch = 0;
  sKeys.lastButton = 0;
}

// A button of the page: acts while the latch is clear, then latches.
void* Button(u16 button) {
  // The latch is set below even when the chosen shortcut was unavailable, so pressing X without a
  // replay also uses up the page's one action.
  if (sKeys.latch) return Refuse();
  switch (button) {
    case SYM_leftTrigger: HUD_GotoMenu(SYM_Lineups_Menu); break;
    case SYM_rightTrigger: HUD_GotoMenu(SYM_PitcherStatus_Menu); break;
    case SYM_AButton:
      // This button is not among those that close the pause at the end of the screen, so the pause
      // stays open for the last-pitch mode.
      sKeys.lastButton = button;
      AppDir_RequestMode(&gAppDirector, APPDIR_MODE_LASTPITCH);
      break;
    case SYM_blackButton:
      // This flag also guarantees that FieldingTeam was non-null when the page started.
      if (!sKeys.b) break;
      GStats_SnapshotConfidence();
      Team_FlagVisitWarmBullpen(FieldingTeam);
      Cutscene_SetPending(MOUND_VISIT_SCENE);
      Game_RequestPlayState(PLAYSTATE_CATCHER_BALL);
      // Recorded before the menu change so that the end-of-screen answer finds it and closes the
      // pause, letting the visit go ahead.
      sKeys.lastButton = button;
      HUD_GotoMenu(SYM_HUD_Menu);
      break;
    case SYM_XButton:
      if (!Replay_IsAvailable()) break;
      gHud.replayAsked = 1;
      HUD_GotoMenu(SYM_Replay_Menu);
      break;
    case SYM_YButton:
    case SYM_HelpButton:
      if (sKeys.c) HUD_GotoMenu(SYM_ConfidenceMeter_Menu);
      break;
    default: break;  // actionButton: nothing
  }
  sKeys.latch = 1;
  return Refuse();
}

}  // namespace

// Any nonzero argument counts as set. With a and c set and b clear, the index is 4 | 1 = 5 and the
// frame is 2; with b alone, index 2 gives frame 7.
i32 HUD_QuickKeyFrame(i32 a, i32 b, i32 c) {
  // Indexed by A << 2 | B << 1 | C.
  constexpr i32 kFrames[8] = {0, 5, 7, 6, 1, 2, 3, 4};
  return kFrames[(a ? 4 : 0) | (b ? 2 : 0) | (c ? 1 : 0)];
}

// Changes nothing if the pause frame is refused. Online, the pause side is taken from the local
// player's side; other modes keep the side already in gHud.
void HUD_OpenQuickKeys(i32 controller) {
  if (!HUD_EnterPauseFrame(SYM_QuickKey_Menu)) return;
  HUD_SetPauseController(controller);
  gHud.replayAsked = 0;
  if (HUD_GameMode() == HUD_MODE_ONLINE) gHud.pauseSide = static_cast<i8>(Online_GetLocalSide());
}

// Handles page events and buttons first, then data requests by kind and object, and finally the
// list cells. Start, end, advance and back report kNotMine although they do work here.
HudAnswer HUD_AnswerQuickKeys(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen: StartPage(m); return kNotMine;
    case SYM_endOfScreen:
      if (sKeys.lastButton == SYM_blackButton || sKeys.lastButton == SYM_actionButton ||
          sKeys.lastButton == SYM_advanceButton || sKeys.lastButton == SYM_BackButton)
        HUD_ClosePauseMenu();
      return kNotMine;
    case SYM_leftTrigger:
    case SYM_rightTrigger:
    case SYM_AButton:
    case SYM_blackButton:
    case SYM_XButton:
    case SYM_YButton:
    case SYM_HelpButton:
    case SYM_actionButton: return Answered(Button(m.kind));
    case SYM_advanceButton:
    case SYM_BackButton:
      // Leaving also counts as the page's one action, so a second press cannot change the menu
      // again or overwrite the recorded button.
      if (!sKeys.latch) {
        sKeys.lastButton = m.kind;
        HUD_GotoMenu(SYM_HUD_Menu);
        sKeys.latch = 1;
      }
      return kNotMine;
    default: break;
  }
  const PlayerRecord* pitcher = Lineup_GetPlayerFromPosition(gHud.fieldingSide, 1);
  const i32 battingTeam = gHud.battingSide ? gHudText.homeTeam : gHudText.visitorTeam;
  switch (Key(m.kind, m.object)) {
    case Key(SYM_intDataRequest, SYM_QKButtons_Floop): return Answered(Screen_ReplyInt(sKeys.frame));
    case Key(SYM_stringDataRequest, SYM_HUDDueUpNamePAUSE_Field): {
      // Formats straight into the reply buffer past its leading bytes, so the capacity passed on
      // is the buffer size less that offset.
      char* text = reinterpret_cast<char*>(Screen_GetReplyBuffer(nullptr)) + MOVIE_REPLY_TEXT_OFFSET;
      text[0] = 0;
      // Keeps the index into battingOrder at 0 or 1.
      const i32 side = gHud.battingSide & 1;
      StatTable_DueUpText(text, static_cast<i32>(MOVIE_REPLY_BUFFER_SIZE - MOVIE_REPLY_TEXT_OFFSET),
                          gHud.battingOrder[side], side);
      return Answered(Screen_ReplyText(text));
    }
    case Key(SYM_intDataRequest, SYM_BatterTeamLogo): return Answered(Screen_ReplyInt(battingTeam));
    case Key(SYM_spriteInfoRequest, SYM_BatterTeamLogo):
      if (m.reply) Shell_DrawTeamIcon(battingTeam, static_cast<FlashRtcObject*>(m.reply));
      return Answered(nullptr);
    case Key(SYM_stringDataRequest, SYM_PitcherName_Field): return Answered(ReplyName(pitcher));
    case Key(SYM_stringDataRequest, SYM_PitcherNumber_Field): return Answered(ReplyNumber(pitcher));
    case Key(SYM_stringDataRequest, SYM_BatterName_Field): return Answered(ReplyName(gHud.batter));
    case Key(SYM_stringDataRequest, SYM_BatterNumber_Field): return Answered(ReplyNumber(gHud.batter));
    default: break;
  }
  if (m.kind == SYM_stringDataRequest) {
    for (u16 id : kListCells) {
      if (m.object != id) continue;
      char* text = reinterpret_cast<char*>(Screen_GetReplyBuffer(nullptr)) + MOVIE_REPLY_TEXT_OFFSET;
      ListView_FormatCell(text, static_cast<i32>(MOVIE_REPLY_BUFFER_SIZE - MOVIE_REPLY_TEXT_OFFSET), 0, id);
      return Answered(Screen_ReplyText(text));
    }
  }
  return kNotMine;
}
