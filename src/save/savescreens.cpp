// The save and load screens: one handler for the eight save and load
// menus (the card's space, the selected save's name, date, time and kind
// icon, the list of saves, card insertions and removals, and the buttons
// that start the save, load and delete flows), and the save list itself.
#include <cstdio>
#include <cstring>

#include "franchise/career.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_pictures.h"
#include "hud/hud.h"
#include "hud/hud_pause.h"
#include "league/franchise_state.h"
#include "save/card.h"
#include "save/memcard.h"
#include "save/save_menus.h"
#include "save/saveflow.h"
#include "save/saveflow_local.h"
#include "screens/listview.h"
#include "season/season.h"
#include "sound/sound.h"

namespace {

constexpr i32 kListSlot = 0;
constexpr i32 kListMenuSoundMask = 2;
constexpr i32 kBigKB = 50000;
constexpr i32 kNameWidth = 170;
constexpr i32 kBackgroundLogo = 34;
constexpr i32 kIconNone = 9;  // the ball and logo
constexpr i32 kMenuBackLevels = -4;
// Characters 3 and 4: the layout code that sets colour 4.
constexpr const char* kColour4 = "\x03\x04";

// The save kind a menu stands for; SAVEKIND_DAMAGED for none of ours.
i32 MenuKind(u16 menu) {
  switch (menu) {
    case SYM_InGame_Save_Menu:
      if (GMCareer_IsActive()) return SAVEKIND_GENMAN;
      if (Franchise_IsActive()) return SAVEKIND_FRANCHISE;
      if (Season_GetRecord()) return SAVEKIND_SEASON;
      if (Playoffs_GetRecord()) return SAVEKIND_PLAYOFFS;
      return SAVEKIND_EXHIBITION;
    case SYM_Trny_Save_Menu: return SAVEKIND_PLAYOFFS;
    case SYM_GM_Save_Menu: return SAVEKIND_GENMAN;
    case SYM_Franchise_Save_Menu: return SAVEKIND_FRANCHISE;
    case SYM_Season_Save_Menu: return SAVEKIND_SEASON;
    case SYM_Rosters_Save_Menu: return SAVEKIND_ROSTER;
    case SYM_Rosters_Load_Menu: return SAVEKIND_ROSTER_LOAD;
    case SYM_Load_Menu: return SAVEKIND_LOAD;
    default: return SAVEKIND_DAMAGED;
  }
}
bool IsLoadMenu(u16 menu) { return menu == SYM_Load_Menu || menu == SYM_Rosters_Load_Menu; }
bool IsOurMenu(u16 menu) { return MenuKind(menu) != SAVEKIND_DAMAGED; }

bool Usable() {
  u32 state = 0;
  return MemCard_GetCardState(0, &state) && state == MEMCARD_STATE_NORMAL;
}

// The list row under the cursor (beyond the list: the new-save row).
i32 CursorRow() {
  const ListSlot* s = ListView_GetSlot(kListSlot);
  return s ? s->firstRow + s->cursorRow : -1;
}
const MemCardListEntry* Select() {
  SaveGame_SelectRow(CursorRow());
  return SaveGame_GetSelected();
}
bool IsDamaged(const MemCardListEntry* e) { return e && SaveGame_KindOfName(e->name) == SAVEKIND_DAMAGED; }

// The open dialog is one the card's checks leave alone.
bool FlowDialogOpen() {
  const DialogAnswerFn fn = DMV_GetDialogCallback();
  return DMV_IsDialogOpen() && (fn == SaveGame_SaveStep || fn == SaveGame_LoadStep || SaveGame_IsFlowAlertUp());
}

void* Consume() { return Screen_ReplyInt(-1); }

int MoreThan25Text(int event, int, char* text) {
  if (event == SF_EV_TEXT && text) std::snprintf(text, SAVEFLOW_TEXT_BYTES, "%s", SaveGame_CardText(CARDTEXT_MORE_THAN_25));
  return 0;
}

int RosterLostAnswer(int event, int value, char* text) {
  if (event == SF_EV_TEXT && text) std::snprintf(text, SAVEFLOW_TEXT_BYTES, "%s", SaveGame_CardText(CARDTEXT_ROSTER_LOST));
  if (event == SF_EV_CLOSE && value == 1) Screen_GotoMenu(nullptr, SYM_PS2_Online_Menu);
  return 0;
}

const char* KBText(u32 kb, char* out, size_t size) {
  if (kb >= static_cast<u32>(kBigKB)) std::snprintf(out, size, "50000+");
  else std::snprintf(out, size, "%u", static_cast<unsigned>(kb));
  return out;
}

void* StringField(u16 menu, u16 object) {
  static char text[SAVEFLOW_TEXT_BYTES];
  text[0] = '\0';
  const MemCardListEntry* selected = SaveGame_GetListEntry(CursorRow());
  switch (object) {
    case SYM_StatName_Field: SaveFlow_Label(text); break;
    case SYM_StatsBotmA_Field:
      if (MemCard_IsCardPresent(0) && Usable()) {
        u32 freeKB = 0, usedKB = 0;
        MemCard_GetFree(0, &freeKB);
        MemCard_GetUsed(0, &usedKB);
        char a[16], b[16], c[16];
        std::snprintf(text, sizeof text, "%s\n%s\n%s", KBText(freeKB, a, sizeof a), KBText(usedKB, b, sizeof b),
                      KBText(freeKB + usedKB, c, sizeof c));
      } else {
        std::snprintf(text, sizeof text, "-\n-\n-");
      }
      break;
    case SYM_BlocksAvailable_Field: std::snprintf(text, sizeof text, "Available KB"); break;
    case SYM_Memory_Field: std::snprintf(text, sizeof text, "Free %s\n%s Used\n%s Total", "Kb", "Kb", "Kb"); break;
    case SYM_Date_Field:
      if (selected) {
        char date[64];
        MemCard_FormatDate(selected->modified, date, sizeof date);
        std::snprintf(text, sizeof text, "%sDate: %s", kColour4, date);
      }
      break;
    case SYM_Size_Field:
      if (selected) {
        char when[96];
        MemCard_FormatDateTime(selected->modified, when, sizeof when);
        // The time line of the date and time.
        const char* line = std::strchr(when, '\n');
        std::snprintf(text, sizeof text, "%sTime: %s", kColour4, line ? line + 1 : when);
      }
      break;
    case SYM_StatsTopA_Field:
      if (selected) std::snprintf(text, sizeof text, "%s\n", StatTable_FitText(selected->name[0] ? selected->name + 1 : "", kNameWidth));
      break;
    default: return nullptr;
  }
  (void)menu;
  return Screen_ReplyText(text);
}

void FirstShown(bool online) {
  SaveGame_ResetScreenState();
  MemCard_Poll(1);
  if (!MemCard_IsCardPresent(0)) SaveGame_ShowNoCardAlert();
  if (online) {
    if (SaveGame_GetBackTarget() != SYM_MainSel_Menu) SaveGame_SetBackTarget(SYM_PreviousPage);
    return;
  }
  if (SaveGame_GetBackTarget() != SYM_MainSel_Menu) SaveGame_SetBackTarget(SYM_PreviousPage);
  if (Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] == GAME_MODE_ONLINE) SaveGame_SetBackTarget(SYM_PS2_Online_Menu);
}

// The pause menu's save page takes input from any controller (the one that
// paused may be the one that was pulled), and the pause does not stop for a
// removed controller meanwhile.
void InGameFirstShown() {
  Screen_SetControllingPad(nullptr, SCREEN_ANY_PAD);
  HUD_SetControllerCheckSuppressed(1);
}

// Leaving the pause menu's save page hands the screen back to the pause
// menu's controller, unless a save is on its way or any controller owns it.
void InGameEnd() {
  const i32 controller = HUD_GetPauseController();
  if (SaveGame_IsSavingInProgress() || controller >= PAUSE_ANY_CONTROLLER) return;
  Screen_SetControllingPad(nullptr, 0);
  Screen_SetControllingPad(nullptr, HUD_ScreenPadOf(controller));
  HUD_SetControllerCheckSuppressed(0);
}

void ScreenStart(u16 menu) {
  if (menu == SYM_InGame_Save_Menu) {
    SaveGame_SetSavingInProgress(0);
    ListView_OpenStatList(kListSlot, menu, 0);
  } else {
    ListView_Open(kListSlot, menu, 0);
  }
  SaveGame_SetFlowKind(MenuKind(menu));
  if (!DMV_IsDialogOpen()) SaveGame_RebuildSaveList(MenuKind(menu));
  Shell_SetMenuSoundMask(kListMenuSoundMask);
  SaveGame_StartPendingSave();
}

void Frame() {
  MemCard_Poll(0);
  if (SaveGame_IsAlertUp() || SaveGame_IsFlowAlertUp()) return;
  if (MemCard_IsUnformatted(0)) {
    const DialogAnswerFn fn = DMV_GetDialogCallback();
    if (fn != SaveGame_FormatQuestionAnswer && fn != SaveGame_FormatStep) SaveGame_AskFormat(CARDFORMAT_FROM_SCREEN);
    return;
  }
  if (MemCard_IsCardPresent(0) || FlowDialogOpen()) return;
  DMV_AbortDialog();
  MemCard_Poll(1);
  if (MemCard_IsCardPresent(0)) SaveGame_RebuildSaveList(SaveGame_GetFlowKind());
  else SaveGame_ShowNoCardAlert();
}

void* SavePressed(u16 menu, bool refuseDamaged) {
  if (menu == SYM_Franchise_Save_Menu || menu == SYM_GM_Save_Menu || menu == SYM_Season_Save_Menu) {
    // The menu to come back to when the save is loaded.
    if (u8* record = Season_GetRecord()) {
      const u16 back = static_cast<u16>(Screen_GetMenuStackEntry(kMenuBackLevels));
      record[0] = static_cast<u8>(back & 0xFF);
      record[1] = static_cast<u8>(back >> 8);
    }
  }
  SaveGame_SetFlowKind(MenuKind(menu));
  if (!MemCard_IsCardPresent(0) || !Usable()) return Consume();
  const MemCardListEntry* selected = Select();
  if (selected) {
    if (refuseDamaged && IsDamaged(selected)) SaveGame_ShowDamaged();
    else SaveGame_AskOverwrite();
  } else {
    SaveGame_AskNewSave();
  }
  return Consume();
}

// --- The shell's start-up screens ----------------------------------------------------------

// Set at power-on; Blank_Menu clears it when it goes on to the title, so the
// page is passed once. Never saved.
bool sGoToTitle = true;

// The splash (Loading_Menu) and the empty page after it (Blank_Menu): the
// settings are first put in force here. The splash keeps the six audio
// levels at 0; its own timer goes on to Blank_Menu, which takes the
// defaults again and then opens the title.
void* StartupScreen(u16 menu, const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      if (menu == SYM_Loading_Menu) {
        SaveGame_UseDefaultSettings(SaveGame_IsSettingsReady());
        u8* levels = Pregame_GetSettings() + PREGAME_OFFSET_LEVELS;
        const f32 silent = 0.0f;
        for (u32 k = 0; k < PREGAME_LEVEL_COUNT; ++k) std::memcpy(levels + 4 * k, &silent, sizeof silent);
      } else {
        // The front-end music is not started here yet: the menu runs that
        // listen for the menu effects over silence would hear it first.
        SaveGame_SetSettingsReady(1);
        SaveGame_UseDefaultSettings(0);
      }
      return nullptr;
    case SYM_startOfFrame:
      if (menu == SYM_Blank_Menu && sGoToTitle && DMV_IsNoDialogOpen()) {
        sGoToTitle = false;
        Screen_GotoMenu(nullptr, SYM_Title_Scrn);
      }
      return nullptr;
    case SYM_spriteInfoRequest:
      if (m.object == SYM_Title_floop && m.reply) Shell_DrawTitlePicture(static_cast<FlashRtcObject*>(m.reply), 1);
      return nullptr;
    default: return nullptr;
  }
}

}  // namespace

void SaveGame_ResetStartupScreens() { sGoToTitle = true; }

void* SaveGame_MenuHandler(const ScreenMessage& m) {
  const u16 menu = m.menu ? m.menu : Screen_GetCurrentMenu();
  // Only the front end's chain asks this handler about Loading_Menu: the
  // game's loading page of that name is answered in its own set.
  if (menu == SYM_Loading_Menu || menu == SYM_Blank_Menu) return StartupScreen(menu, m);
  if (!IsOurMenu(menu)) return nullptr;
  switch (m.kind) {
    case SYM_firstOfScreen:
      if (menu == SYM_InGame_Save_Menu) InGameFirstShown();
      FirstShown(false);
      return nullptr;
    case SYM_endOfScreen:
      if (menu == SYM_InGame_Save_Menu) InGameEnd();
      return nullptr;
    case SYM_startOfScreen: ScreenStart(menu); return nullptr;
    case SYM_startOfFrame: Frame(); return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      // MEMORY CARD slot 1 is the only slot: the slot stays.
      SaveGame_RebuildSaveList(SaveGame_GetFlowKind());
      return Consume();
    case SYM_XButton: {
      const MemCardListEntry* selected = Select();
      if (!selected) return Consume();
      if (IsDamaged(selected)) SaveGame_ShowDamaged();
      else SaveGame_AskDelete();
      return Consume();
    }
    case SYM_advanceButton:
    case SYM_actionButton: {
      if (!IsLoadMenu(menu)) return SavePressed(menu, true);
      const MemCardListEntry* selected = Select();
      if (!selected) return Consume();
      if (IsDamaged(selected)) {
        SaveGame_ShowDamaged();
        return Consume();
      }
      SaveGame_SetFlowKind(menu == SYM_Load_Menu ? SaveGame_KindOfName(selected->name) : SAVEKIND_ROSTER_LOAD);
      SaveGame_AskLoad();
      return Consume();
    }
    case SYM_BackButton:
      if (menu != SYM_Rosters_Save_Menu || Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] != GAME_MODE_ONLINE)
        return nullptr;
      DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, RosterLostAnswer);
      return Consume();
    case SYM_stringDataRequest: return StringField(menu, m.object);
    case SYM_spriteInfoRequest: {
      if (m.object != SYM_SaveImage_Rect || !m.reply) return nullptr;
      i32 kind = SaveGame_GetFlowKind();
      if (IsLoadMenu(menu)) {
        const MemCardListEntry* selected = SaveGame_GetListEntry(CursorRow());
        kind = selected ? SaveGame_KindOfName(selected->name) : kIconNone;
      } else {
        kind = MenuKind(menu);
      }
      Shell_DrawSaveIcon(kind, static_cast<FlashRtcObject*>(m.reply));
      return m.reply;
    }
    case SYM_intDataRequest:
      if (m.object == SYM_StatLineBackrnd_Pix) return Screen_ReplyInt(ListView_GetCursorRow(kListSlot));
      if (m.object == SYM_BG_Logo) return Screen_ReplyInt(kBackgroundLogo);
      return nullptr;
    default: return nullptr;
  }
}

// --- The online menus' steps ---------------------------------------------------------------

void SaveGame_OnlineScreenFirstShown() { FirstShown(true); }
void SaveGame_OnlineScreenStart(const ScreenMessage& m) { ScreenStart(m.menu ? m.menu : Screen_GetCurrentMenu()); }
void SaveGame_OnlineScreenFrame() { Frame(); }
void SaveGame_OnlineSavePressed() { SavePressed(Screen_GetCurrentMenu(), false); }

// --- The save list ----------------------------------------------------------------------------

void SaveGame_RebuildSaveList(i32 kind) {
  SaveFlowState& f = SaveFlow();
  if (!FlowDialogOpen() && !(MemCard_IsCardPresent(0) && Usable())) {
    SaveGame_ShowUnusableCardAlert();
    return;
  }
  f.savesCounted = 0;
  f.dirsWalked = 0;
  f.listCount = 0;
  f.listShown = false;
  std::memset(f.list, 0, sizeof f.list);
  MemCardListEntry e;
  const int handle = MemCard_ListFirst(f.slot, &e);
  bool listed = handle > 0;
  for (int more = listed; more && f.savesCounted < CARD_COUNT_LIMIT; more = MemCard_ListNext(handle, &e)) {
    Audio_Update(1.0f / 60.0f);
    ++f.dirsWalked;
    if (!SaveGame_IsOwnSave(e.name)) continue;
    ++f.savesCounted;
    if (f.savesCounted < CARD_COUNT_LIMIT && f.listCount < CARD_SAVE_SLOTS && SaveGame_ListFilter(e.name, kind))
      f.list[f.listCount++] = e;
  }
  if (listed) MemCard_ListEnd(handle);
  if (f.savesCounted >= CARD_COUNT_LIMIT && !f.moreWarned) {
    f.moreWarned = true;
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, MoreThan25Text);
  }
  f.listShown = listed && f.savesCounted > 0;
  if (!f.listShown) f.listCount = 0;
  // The cursor and the scroll position kept within the new rows.
  const i32 rows = SaveGame_GetListCount();
  ListSlot* s = ListView_GetSlot(kListSlot);
  if (s && s->firstRow + s->cursorRow > rows) {
    ListView_SetTopRow(kListSlot, 0);
    ListView_SetCursorRow(kListSlot, 0);
  }
}

const MemCardListEntry* SaveGame_GetListEntry(i32 row) {
  const SaveFlowState& f = SaveFlow();
  if (!f.listShown || row < 0 || row >= f.listCount) return nullptr;
  return &f.list[row];
}

i32 SaveGame_GetListCount() {
  const SaveFlowState& f = SaveFlow();
  return f.listShown ? f.listCount : 0;
}
