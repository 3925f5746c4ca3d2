// The pages reached from the pause menus inside the overlay: the instant
// replay, the substitution choices, the presentation and tuning options,
// the lineups, the bullpen status, the confidence meters and the online
// user options.
#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_pause.h"
#include "game/bullpen.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "hud/hud_draw.h"
#include "hud/hud_local.h"
#include "hud/hud_pause.h"
#include "league/playerrecord.h"
#include "play/baserunner.h"
#include "roster/lineup.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "sound/sfx.h"

namespace {

constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }
constexpr u32 REPLAY_SOUND_MASK = 0x3f;
constexpr u32 LINEUP_SOUND_MASK = 0x10;
constexpr u32 BULLPEN_SOUND_MASK = 0x1a;
constexpr u32 PRESENTATION_SOUND_MASK = 0x13;
constexpr i32 REPLAY_HELP_DISPLAY = 8;
constexpr i32 BATTING_ORDERS = 9;
constexpr i32 METER_FRAME_OFFSET = 101;
constexpr i32 POSITION_PITCHER = 1;
constexpr i32 MARKER_BATTER = 3;  // images 0-2 are the runners on first to third
constexpr f32 LINEUP_ROW_HEIGHT = 22.0f;

// The pages' words; the help flag is set each time the replay page starts.
// Never saved.
struct PageWords {
  u8 replayHelp = 1;
  i8 pageSide = 0;
  i8 markerRow = 0;  // the lineup row the base marker stands at in this walk
  u16 lastButton = 0;
} sPage;

void* Consume() { return Screen_ReplyInt(-1); }

// Back or advance leaves a page; advance goes back to the overlay's menu.
void* LeavePage(const ScreenMessage& m) {
  sPage.lastButton = m.kind;
  if (m.kind == SYM_advanceButton) Screen_GotoMenu(nullptr, SYM_HUD_Menu);
  return nullptr;
}

// A page left by advance closes the pause at its end, if it is still open.
void* EndPage() {
  if (sPage.lastButton == SYM_advanceButton && HUD_IsGamePaused()) HUD_ClosePauseMenu();
  sPage.lastButton = 0;
  return nullptr;
}

// Back, advance, action and the end of screen as the lineups page has them.
void* AnswerListPageButtons(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_BackButton:
    case SYM_advanceButton:
      Screen_SetLastButton(nullptr, m.kind);
      return LeavePage(m);
    case SYM_endOfScreen: return EndPage();
    case SYM_actionButton: return Consume();
    default: return nullptr;
  }
}

void* AnswerReplay(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen:
      sPage.replayHelp = 1;
      Sfx_BlockMenuSounds();
      Shell_SetMenuSoundMask(REPLAY_SOUND_MASK);
      return nullptr;
    case SYM_firstOfScreen:
      Shell_SetMenuSoundMask(REPLAY_SOUND_MASK);
      Shell_StartInstantReplay();
      return nullptr;
    case SYM_advanceButton:
      Sfx_UnblockMenuSounds();
      Shell_ResumePauseWithCamera();
      HUD_SetSavedMode(APPDIR_MODE_GAME);
      HUD_SetSavedMenu(SYM_HUD_Menu);
      HUD_ClosePauseMenu();
      return Consume();
    case SYM_actionButton:
    case SYM_BackButton: return Consume();
    case SYM_HelpButton:
      sPage.replayHelp = sPage.replayHelp ? 0 : 1;
      return Consume();
    case SYM_YButton:
      if (HUD_GetDisplay(REPLAY_HELP_DISPLAY)->timeLeft > 0.0f)
        HUD_StopDisplay(REPLAY_HELP_DISPLAY);
      else
        HUD_StartDisplay(REPLAY_HELP_DISPLAY);
      return nullptr;
    case SYM_filmLoopInfoRequest:
      if (m.object == SYM_ReplayControls && sPage.replayHelp && m.reply) {
        Flash_ClipGotoFrame(static_cast<FlashObjectRef*>(m.reply), 1);
        return m.reply;
      }
      return nullptr;
    default: return nullptr;
  }
}

void* AnswerSubstitutions(const ScreenMessage& m) {
  if (m.kind != SYM_advanceButton && m.kind != SYM_actionButton) return nullptr;
  switch (m.argument) {
    case SYM_Pause_PinchHitBtn:
    case SYM_Pause_PinchRunBtn:
    case SYM_Pause_BullpenBtn:
    case SYM_Pause_DefChangesBtn: {
      const i32 side = HUD_GetPauseSide();
      const GameSettings* settings = Shell_GetGameSettings();
      SubScreen_Open(side, settings ? settings->word[GAMESETTINGS_WORD_MENU] : 0, 0, 0);
      if (m.argument != SYM_Pause_BullpenBtn) return nullptr;
      if (ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_ACTIVE_BULLPEN) == 0) {
        Screen_GotoMenu(nullptr, SYM_BullPen3_Menu);
        return Consume();
      }
      if (Bullpen_HasWarmingPitcher(side)) Screen_GotoMenu(nullptr, SYM_BullPen2_Menu);
      return nullptr;
    }
    case SYM_Pause_ResumeBtn: HUD_ClosePauseMenu(); return Consume();
    default: return nullptr;
  }
}

PlayerRecord* BatterAt(i32 side, i32 order) { return Lineup_GetPlayerAtBattingOrder(side, order); }

void* AnswerConfidence(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen:
      sPage.pageSide = static_cast<i8>(HUD_GetBattingSide());
      return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger: sPage.pageSide = sPage.pageSide ? 0 : 1; return nullptr;
    case SYM_filmLoopInfoRequest: {
      const i32 meter = HUD_ConfidenceMeterIndex(m.object);
      if (meter < 0 || !m.reply) return nullptr;
      const PlayerRecord* player = nullptr;
      if (meter < BATTING_ORDERS)
        player = BatterAt(sPage.pageSide, meter);
      else if (Lineup_IsDesignatedHitterUsed())
        player = Lineup_GetPlayerFromPosition(sPage.pageSide, POSITION_PITCHER);
      if (!player) return nullptr;
      Flash_ClipGotoFrame(static_cast<FlashObjectRef*>(m.reply), PR_GetI8(player, PR_CONFIDENCE) + METER_FRAME_OFFSET);
      return m.reply;
    }
    default: return AnswerListPageButtons(m);
  }
}

// The base marker of the page side's player at a batting order: the
// batter's image when he is the side's current batter, 0-2 when he is the
// runner on first, second or third, -1 for none.
i32 LineupMarker(i32 order) {
  const PlayerRecord* player = BatterAt(sPage.pageSide, order);
  if (!player) return -1;
  const GameTeam* team = sPage.pageSide ? HomeTeam : VisitorTeam;
  if (team && Team_GetBattingOrderIndex(team) == order) return MARKER_BATTER;
  int (*const onBase[3])() = {BaseRunner_IsRunnerOnFirst, BaseRunner_IsRunnerOnSecond, BaseRunner_IsRunnerOnThird};
  for (i32 base = 0; base < 3; ++base) {
    const Player* runner = FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST + base);
    if (onBase[base]() && runner && runner->record == player) return base;
  }
  return -1;
}

// The lineup's base markers, one row at a time: the walk asks again for
// the next row while `again` is set, and the object moves down a row for
// every batting order it passes. An object the walk asks for the first
// time stands at the first row.
void* MarkLineupRows(FlashRtcObject* object) {
  if (!object) return nullptr;
  i32 row = object->again ? sPage.markerRow + 1 : 0;
  if (!object->again) sPage.markerRow = 0;
  i32 image = -1;
  for (; row < BATTING_ORDERS; ++row)
    if ((image = LineupMarker(row)) >= 0) break;
  object->again = 0;
  object->image = image;
  if (image < 0) return object;  // no more markers: the walk stops
  Flash_MoveObjectBy(object, 0.0f, LINEUP_ROW_HEIGHT * static_cast<f32>(row - sPage.markerRow));
  sPage.markerRow = static_cast<i8>(row);
  object->again = row + 1 < BATTING_ORDERS ? 1 : 0;
  return object;
}

void* AnswerLineups(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_spriteInfoRequest:
      if (m.object != SYM_BaseRunner) return nullptr;
      return MarkLineupRows(static_cast<FlashRtcObject*>(m.reply));
    case SYM_startOfScreen:
      ListView_OpenStatList(0, m.menu, 1);
      sPage.pageSide = static_cast<i8>(HUD_GetBattingSide());
      ListView_SetTeam(0, Lineup_GetTeam(sPage.pageSide));
      Shell_SetMenuSoundMask(LINEUP_SOUND_MASK);
      return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      sPage.pageSide = sPage.pageSide ? 0 : 1;
      ListView_SetTeam(0, Lineup_GetTeam(sPage.pageSide));
      return Screen_ReplyInt(Lineup_GetTeam(sPage.pageSide));
    default: return AnswerListPageButtons(m);
  }
}

void* AnswerBullpenStatus(const ScreenMessage& m) {
  switch (Key(m.kind, m.object)) {
    case Key(SYM_intDataRequest, SYM_TeamA_Bar1): return Screen_ReplyInt(HUD_BullpenBar(0, 0));
    case Key(SYM_intDataRequest, SYM_TeamA_Bar2): return Screen_ReplyInt(HUD_BullpenBar(0, 1));
    case Key(SYM_intDataRequest, SYM_TeamB_Bar1): return Screen_ReplyInt(HUD_BullpenBar(1, 0));
    case Key(SYM_intDataRequest, SYM_TeamB_Bar2): return Screen_ReplyInt(HUD_BullpenBar(1, 1));
    default: break;
  }
  if (m.kind == SYM_startOfScreen) {
    for (i32 slot = 0; slot < 3; ++slot) ListView_OpenStatList(slot, m.menu, 1);
    Shell_SetMenuSoundMask(BULLPEN_SOUND_MASK);
    return nullptr;
  }
  return AnswerListPageButtons(m);
}

void* AnswerPresentation(const ScreenMessage& m) {
  if (m.kind == SYM_stringDataRequest && m.object == SYM_TeamName_Field) return Screen_ReplyText("");
  switch (m.kind) {
    case SYM_startOfScreen:
      sPage.pageSide = static_cast<i8>(HUD_GetPauseSide());
      Shell_SettingsToOptions();
      Shell_SetMenuSoundMask(PRESENTATION_SOUND_MASK);
      return nullptr;
    case SYM_actionButton: return Consume();
    case SYM_BackButton:
    case SYM_advanceButton:
      Shell_OptionsToSettings();
      return LeavePage(m);
    case SYM_endOfScreen: return EndPage();
    default: return nullptr;
  }
}

}  // namespace

i32 HUD_ConfidenceMeterIndex(u16 object) {
  constexpr u16 kMeters[10] = {SYM_ConfidenceMeter_1, SYM_ConfidenceMeter_2, SYM_ConfidenceMeter_3,
                               SYM_ConfidenceMeter_4, SYM_ConfidenceMeter_5, SYM_ConfidenceMeter_6,
                               SYM_ConfidenceMeter_7, SYM_ConfidenceMeter_8, SYM_ConfidenceMeter_9,
                               SYM_ConfidenceMeter_10};
  for (i32 i = 0; i < 10; ++i)
    if (kMeters[i] == object) return i;
  return -1;
}

i32 HUD_BullpenBar(i32 side, i32 slot) {
  const i32 pitcher = Bullpen_GetWarmingPitcher(side, slot);
  if (pitcher <= 0) return 0;
  return Bullpen_GetWarmupPercent(pitcher, side) + (Bullpen_IsReadyToEnter(pitcher, side) ? 1 : 0);
}

void* HUD_AnswerPausePage(const ScreenMessage& m) {
  switch (m.menu) {
    case SYM_Replay_Menu: return AnswerReplay(m);
    case SYM_Substitutions_Menu:
    case SYM_Substitutions2_Menu:
    case SYM_Substitutions3_Menu: return AnswerSubstitutions(m);
    case SYM_Presentation_Menu: return AnswerPresentation(m);
    case SYM_Lineups_Menu: return AnswerLineups(m);
    case SYM_PitcherStatus_Menu: return AnswerBullpenStatus(m);
    case SYM_ConfidenceMeter_Menu: return AnswerConfidence(m);
    default: return nullptr;
  }
}
