// The overlay's host handler: the movie's questions about the game in
// progress are answered here, the HUD's film-loop clips are moved, and the
// runtime's own requests go to the movie host layer.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/gameinit.h"

#include "frontend/dmv_host.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/movie_format.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/wind.h"
#include "frontend/pregame.h"
#include "league/neighbours.h"
#include "league/playerrecord.h"
#include "roster/lineup.h"
#include "hud/duel.h"
#include "hud/hud.h"
#include "hud/hud_draw.h"
#include "hud/hud_local.h"
#include "hud/hud_panels.h"
#include "screens/screen_handlers.h"

namespace {

constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

constexpr u16 HUD_LOOP_LAST_CLIP = HUD_LOOP_FIRST_CLIP + HUD_LOOP_COUNT - 1;
constexpr i32 WIND_FRAMES = 72;
constexpr std::size_t NAME_BYTES = 24;  // the record's name field

bool IsHudMenu(u16 menu) {
  return menu == SYM_HUD_MenuR || menu == SYM_HUD_MenuL || menu == SYM_HUD_PitchCam || menu == SYM_HUD_DuelR ||
         menu == SYM_HUD_DuelL;
}

void* ReplyNumber(i32 value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  return Screen_ReplyText(text);
}

// The HUD field table of the HUD menus; null when the field is not one.
void* AnswerHudField(const ScreenMessage& m) {
  switch (Key(m.kind, m.object)) {
    case Key(SYM_stringDataRequest, SYM_TeamAName_Field): return Screen_ReplyText(gHudText.visitorAbbrev);
    case Key(SYM_stringDataRequest, SYM_VisitorScore_Field): return Screen_ReplyText(gHudText.visitorRunsText);
    case Key(SYM_stringDataRequest, SYM_TeamBName_Field): return Screen_ReplyText(gHudText.homeAbbrev);
    case Key(SYM_stringDataRequest, SYM_HomeScore_Field): return Screen_ReplyText(gHudText.homeRunsText);
    case Key(SYM_intDataRequest, SYM_HUD_Inning_Arrow): return Screen_ReplyInt(gGame.homeBatting ? 1 : 0);
    case Key(SYM_stringDataRequest, SYM_Inning_Field): return Screen_ReplyText(gHudText.inning);
    case Key(SYM_stringDataRequest, SYM_GameLine_Field): return Screen_ReplyText(gHudText.countLine);
    case Key(SYM_stringDataRequest, SYM_StatsWindSpeed_Field):
      return ReplyNumber(static_cast<i32>(Wind_GetSpeed()));
    case Key(SYM_intDataRequest, SYM_HUD_WindSpeed_Pointer): return Screen_ReplyInt(HUD_WindPointerFrame(Wind_GetDirection()));
    case Key(SYM_stringDataRequest, SYM_PitchNames_Field): return Screen_ReplyText(gHudText.pitchNames);
    case Key(SYM_stringDataRequest, SYM_PitcherName_Field): return Screen_ReplyText(gHudText.pitcherName);
    case Key(SYM_stringDataRequest, SYM_PitcherNumber_Field): return Screen_ReplyText(gHudText.pitcherNumber);
    default: return nullptr;
  }
}

// The scoreboard lies under every menu, so it stays up under the pause's
// menus and pages; while the game stands still its fields answer there as
// they did when play stopped (the score, the inning, the count and the
// faces' wind and last-pitch strips).
void* AnswerPausedScoreboard(const ScreenMessage& m) {
  if (!HUD_IsGamePaused()) return nullptr;
  switch (m.object) {
    case SYM_TeamAName_Field:
    case SYM_VisitorScore_Field:
    case SYM_TeamBName_Field:
    case SYM_HomeScore_Field:
    case SYM_HUD_Inning_Arrow:
    case SYM_Inning_Field:
    case SYM_GameLine_Field:
    case SYM_StatsWindSpeed_Field:
    case SYM_HUD_WindSpeed_Pointer: return AnswerHudField(m);
    case SYM_MPH_Field:
    case SYM_PitchType_Field: {
      const HudAnswer field = HUD_AnswerGameField(m);
      return field.handled ? field.reply : nullptr;
    }
    default: return nullptr;
  }
}

// The fielders' names of the position page: the fielding side's player
// at each position, first name cut to an initial; empty when nobody plays it.
void* AnswerPositionName(const ScreenMessage& m) {
  if (m.kind != SYM_stringDataRequest || m.object < SYM_Pitcher_Field || m.object > SYM_Right_Field) return nullptr;
  const PlayerRecord* player = Lineup_GetPlayerFromPosition(gHud.fieldingSide, m.object - SYM_Pitcher_Field + 1);
  if (!player) return Screen_ReplyText("");
  char name[NAME_BYTES + 1] = {};
  std::memcpy(name, PR_GetText(player, PR_NAME), NAME_BYTES);  // not always ended in the record
  return Screen_ReplyText(StatTable_ShortenFirstName(name));
}

// The attract demo's page: its time runs out at the frame starts, then the
// demo is left for the front end; its first frame resets the HUD's loops.
void RunDemoMenu(const ScreenMessage& m) {
  if (m.kind == SYM_startOfFrame) {
    gHud.demoTimeLeft -= m.frameTime;
    if (gHud.demoTimeLeft <= 0.0f) {
      Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = HUD_MODE_DEMO;
      GameInit_RequestGameToShell();
    }
  } else if (m.kind == SYM_firstOfScreen) {
    FilmLoop_ResetAll(1);
  }
}

// The statistics pages' cells: each id range is one list slot's.
struct CellRange {
  u16 first, last;
  i32 slot;
};
constexpr CellRange kCellRanges[] = {{973, 1104, 0}, {1107, 1128, 1}, {1131, 1143, 2}, {1146, 1152, 3}};

// The cell is formatted straight into the reply buffer's text, within the
// room the buffer has from its text offset.
void* AnswerListCell(const ScreenMessage& m) {
  if (m.kind != SYM_stringDataRequest) return nullptr;
  for (const CellRange& r : kCellRanges) {
    if (m.object < r.first || m.object > r.last) continue;
    char* text = reinterpret_cast<char*>(Screen_GetReplyBuffer(nullptr)) + MOVIE_REPLY_TEXT_OFFSET;
    ListView_FormatCell(text, static_cast<i32>(MOVIE_REPLY_BUFFER_SIZE - MOVIE_REPLY_TEXT_OFFSET), r.slot, m.object);
    return Screen_ReplyText(text);
  }
  return nullptr;
}

// The team ranks and the leaders answer first while their panel is up: a
// loop that does not freeze at rest keeps its settle countdown once it has
// moved, so the plates' loops never read idle again after their first
// showing, and the pitcher plate would answer the column titles the
// leaders share with it.
void* AskUpPanels(const ScreenMessage& m) {
  if (FilmLoop_GetState(22) != 0)
    if (void* answer = HUD_AnswerTeamRanks(m)) return answer;
  if (FilmLoop_GetState(23) != 0)
    if (void* answer = HUD_AnswerLeaders(m)) return answer;
  return nullptr;
}

// The information panels of the banner menu, asked while their loops are
// not idle; the first answer wins.
void* AskPanels(const ScreenMessage& m) {
  if (!FilmLoop_IsIdle(1))
    if (void* answer = HUD_AnswerIntroBanner(m)) return answer;
  if (!FilmLoop_IsIdle(6))
    if (void* answer = HUD_AnswerLineScore(m)) return answer;
  if (!FilmLoop_IsIdle(4) || !FilmLoop_IsIdle(5)) {
    gHud.playerPlate = 1;
    if (void* answer = HUD_AnswerPlayerCard(m)) return answer;
  }
  if (!FilmLoop_IsIdle(2) || !FilmLoop_IsIdle(3))
    if (void* answer = HUD_AnswerPitcherPlate(m)) return answer;
  if (!FilmLoop_IsIdle(29))
    if (void* answer = HUD_AnswerFinalLine(m)) return answer;
  if (!FilmLoop_IsIdle(11))
    if (void* answer = HUD_AnswerDialogue(m)) return answer;
  if (!FilmLoop_IsIdle(13))
    if (void* answer = HUD_AnswerPlayerOfTheGame(m)) return answer;
  return nullptr;
}

u16 LoadingMenuForMode(u8 mode) {
  switch (mode) {
    case 2:
    case 6:
    case 9: return SYM_Loading_Exhibition_Menu;
    case 3: return SYM_Loading_Playoffs_Menu;
    case 4:
    case 5: return SYM_Loading_Season_Menu;
    case 8: return SYM_Loading_Duel_Menu;
    default: return SYM_Loading_Menu;
  }
}

}  // namespace

i32 HUD_WindPointerFrame(f32 degrees) {
  // The direction is not kept within a turn: whole degrees are brought
  // into -180..179 first, so the frame stays within the clip.
  i32 whole = static_cast<i32>(degrees);
  whole = ((whole + 180) % 360 + 360) % 360 - 180;
  return (whole + 180) * WIND_FRAMES / 360;
}

u16 HUD_StartupLoadingMenu() { return LoadingMenuForMode(HUD_GameMode()); }

void* HUD_HostHandler(const ScreenMessage& m) {
  if (m.kind == SYM_startOfFrame) HUD_TickDisplays(m.frameTime);
  if (m.object >= HUD_LOOP_FIRST_CLIP && m.object <= HUD_LOOP_LAST_CLIP) {
    if (m.object == HUD_LOOP_FIRST_CLIP) {
      if (void* answer = DMV_DialogHandler(m)) return answer;
    } else if (m.kind == SYM_filmLoopInfoRequest) {
      return FilmLoop_Update(m.object - HUD_LOOP_FIRST_CLIP, static_cast<FlashObjectRef*>(m.reply));
    }
  }
  if (m.menu == SYM_Position_Menu) {
    if (void* answer = AnswerPositionName(m)) return answer;
  } else if (m.menu == SYM_Demo_Menu) {
    RunDemoMenu(m);
  } else if (m.menu == SYM_HUD_Menu) {
    HUD_RunMainMenuFrame(m);
  } else if (IsHudMenu(m.menu)) {
    if (void* answer = AnswerHudField(m)) return answer;
    const HudAnswer field = HUD_AnswerGameField(m);
    if (field.handled) return field.reply;
    if (m.menu != SYM_HUD_DuelR && m.menu != SYM_HUD_DuelL) {
      if (m.kind == SYM_startOfFrame) {
        HUD_RunFrameLogic(m);
        return Screen_ReplyInt(0);
      }
      if (m.kind == SYM_startOfScreen) {
        Screen_ResetMenuStack();
        FilmLoop_ResetAll(0);
      }
    }
  }
  const HudAnswer common = HUD_AnswerCommonField(m);
  if (common.handled) return common.reply;
  if (void* answer = DMV_HostHandler(m)) return answer;
  if (void* answer = DMV_DialogHandler(m)) return answer;
  if (Key(m.kind, m.object) == Key(SYM_markerDataRequest, SYM_startupMarker) && !gHud.returnedFromGame)
    return Screen_ReplyInt(HUD_StartupLoadingMenu());
  if (m.menu == SYM_HUD_BannerL) {
    if (m.kind == SYM_firstOfScreen) {
      FilmLoop_ResetAll(0);
      return Screen_ReplyInt(0);
    }
    if (void* answer = AskUpPanels(m)) return answer;
    if (void* answer = AskPanels(m)) return answer;
  }
  if (!FilmLoop_IsIdle(22))
    if (void* answer = HUD_AnswerTeamRanks(m)) return answer;
  if (!FilmLoop_IsIdle(23))
    if (void* answer = HUD_AnswerLeaders(m)) return answer;
  if (m.menu == SYM_QuickKey_Menu) {
    const HudAnswer keys = HUD_AnswerQuickKeys(m);
    if (keys.handled) return keys.reply;
  }
  const HudAnswer ticker = HUD_AnswerTickerField(m);
  if (ticker.handled) return ticker.reply;
  if (void* answer = Duel_InGameHandler(m)) return answer;
  if (HUD_PauseChainAsked())
    if (void* answer = HUD_WalkPauseChain(m)) return answer;
  if (void* answer = AnswerPausedScoreboard(m)) return answer;
  return AnswerListCell(m);
}
