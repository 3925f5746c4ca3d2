// The front end's dispatcher and its chain of game handlers, the menu
// sounds under their mask, the value stepper, the scrolling background
// strips and the player card and picture of the list screens.
#include "frontend/shell_chain.h"

#include <algorithm>

#include "anim/look.h"
#include "franchise/career_menus.h"
#include "frontend/dmv_host.h"
#include "frontend/keyboard.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_entries.h"
#include "online/flow.h"
#include "online/menus/online_menu_state.h"
#include "online/online_menus.h"
#include "save/save_menus.h"
#include "screens/screen_handlers.h"
#include "season/season.h"
#include "season/season_menus.h"
#include "sound/sfx.h"

namespace {

// A set bit mutes its sound, so 0 lets them all play. PlayUnlessMasked is where the mask is
// applied.
u32 sMenuSoundMask = 0;
i32 sStripOffset = 0;
void (*sEffectObserver)(i32) = nullptr;

constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

// Order matters: the first handler with a non-null reply ends the walk. An answer from
// DMV_DialogHandler therefore also keeps Shell_PlayMenuSounds from running. The null entry stops
// the walk, and SHELL_CHAIN_ENTRIES must grow with the table or it will not compile.
constexpr FrontEndHandlerChain kChain[SHELL_CHAIN_ENTRIES + 1] = {
    {DMV_DialogHandler, "DMV_DialogHandler"},
    {Shell_PlayMenuSounds, "Shell_PlayMenuSounds"},
    {Info_ListHostHandler, "Info_ListHostHandler"},
    {Shell_OpenPlayerCard, "Shell_OpenPlayerCard"},
    {Shell_DrawCardPicture, "Shell_DrawCardPicture"},
    {OptList_MenuHandler, "OptList_MenuHandler"},
    {Shell_MainMenuHandler, "Shell_MainMenuHandler"},
    {BoxScore_MenuHandler, "BoxScore_MenuHandler"},
    {Duel_FrontEndHandler, "Duel_FrontEndHandler"},
    {Keyboard_MenuHandler, "Keyboard_MenuHandler"},
    {SetupScreens_MenuHandler, "SetupScreens_MenuHandler"},
    {GMCareer_MenuHandler, "GMCareer_MenuHandler"},
    {Franchise_MenuHandler, "Franchise_MenuHandler"},
    {Playoffs_MenuHandler, "Playoffs_MenuHandler"},
    {Playoffs_TrophyScreenHandler, "Playoffs_TrophyScreenHandler"},
    {RosterEdit_MenuHandler, "RosterEdit_MenuHandler"},
    {SubScreen_MessageHandler, "SubScreen_MessageHandler"},
    {Profile_ScreenHandler, "Profile_ScreenHandler"},
    {EditPlayer_MenuHandler, "EditPlayer_MenuHandler"},
    {SaveGame_MenuHandler, "SaveGame_MenuHandler"},
    {Shell_ScrollBackgroundStrips, "Shell_ScrollBackgroundStrips"},
    {nullptr, nullptr},
};

// The list grids' text fields: [first, end) and the list slot.
struct GridFields {
  u16 first, end;
  i32 slot;
};
constexpr GridFields kGrids[] = {
    {SYM_StatsATitle_Field, SYM_lastPage0Field, 0},
    {SYM_StatsBTitle_Field, SYM_lastPage1Field, 1},
    {SYM_StatsCTitle_Field, SYM_lastPage2Field, 2},
    {SYM_PlayerName4A_Field, SYM_lastPage3Field, 3},
};
constexpr i32 kCellBytes = 2044;

u8 GameMode() {
  const u8* pregame = Pregame_GetSettings();
  // Without a pregame record the mode reads as 0.
  return pregame ? pregame[PREGAME_OFFSET_GAME_MODE] : 0;
}

void PlayUnlessMasked(u32 bit, i32 id) {
  if (!(sMenuSoundMask & bit)) Shell_PlayMenuEffect(id);
}

template <typename Accept>
i32 StepWhile(i32 value, i32 button, i32 low, i32 high, i32 wrap, Accept accept) {
  // Left, up and the left trigger step down; every other button steps up.
  const i32 step = button == SYM_leftButton || button == SYM_upButton || button == SYM_leftTrigger ? -1 : 1;
  i32 v = value;
  // Every value of the range is tried at most once.
  for (i64 tries = static_cast<i64>(high) - low + 2; tries > 0; --tries) {
    v += step;
    if (v > high || v < low) {
      // Without wrap, running off either end gives back the start value, even if refused values
      // were passed on the way. With wrap, 3 stepped up in 0-3 becomes 4 and then 0; if 0 is
      // refused, 1 is tried next.
      if (!wrap) return value;
      v = v > high ? low : high;
    }
    // Coming back round to the start ends the search without asking accept, so a start value that
    // would itself be refused is kept when nothing else fits.
    if (v == value || accept(v)) return v;
  }
  return value;
}

i32 Finish(i32 start, i32 result) {
  // The step sound is tied to a real change, so a button press that leaves the value where it was
  // stays silent.
  if (result != start) PlayUnlessMasked(1, 0);
  return result;
}

}  // namespace

const FrontEndHandlerChain* Shell_GetFrontEndChain() { return kChain; }

// Handlers after the one that replies never see the message. A handler that only has a side effect
// must return null to let the message go on.
void* Shell_WalkChain(const FrontEndHandlerChain* chain, const ScreenMessage& m) {
  for (const FrontEndHandlerChain* e = chain; e && e->handler; ++e)
    if (void* reply = e->handler(m)) return reply;
  return nullptr;
}

void* Shell_MenuEventDispatcher(const ScreenMessage& m) {
  // The mode is read once, so a handler that changes it while this message is passed along does
  // not alter which steps below apply.
  const u8 mode = GameMode();
  // At each frame's start outside online games control returns to any pad (100), except on the two
  // pregame menus, where the pad already in control keeps it.
  if (m.kind == SYM_startOfFrame && mode != GAME_MODE_ONLINE) {
    const u16 menu = Screen_GetCurrentMenu();
    if (menu != SYM_PreGameSub_Menu && menu != SYM_PreGameSub2_Menu) Screen_SetControllingPad(nullptr, 100);
  }
  // The online flow waits for the start of each screen it asks for; the
  // challenges read the menu of the last message.
  if (mode == GAME_MODE_ONLINE) {
    if (m.kind == SYM_startOfScreen) Online_SetMenuEntered(1);
    OnlineMenu_GetState()->last_message_menu = m.menu;
  }
  // The host handler goes first, then the chain, then the online menus. The grid cells and scroll
  // loops below are defaults for requests that none of these answered.
  if (void* reply = DMV_HostHandler(m)) return reply;
  if (void* reply = Shell_WalkChain(kChain, m)) return reply;
  if (mode == GAME_MODE_ONLINE)
    if (void* reply = OnlineMenuEvent(m)) return reply;
  if (m.kind == SYM_stringDataRequest) {
    for (const GridFields& g : kGrids) {
      if (m.object < g.first || m.object >= g.end) continue;
      char cell[kCellBytes] = {};
      ListView_FormatCell(cell, kCellBytes, g.slot, m.object);
      cell[kCellBytes - 1] = 0;
      // Screen_ReplyText copies the text into the shared reply buffer, so the local cell may go
      // out of scope; text beyond that buffer's limit is cut.
      return Screen_ReplyText(cell);
    }
  }
  if (m.kind == SYM_filmLoopInfoRequest && (m.object == SYM_scrollV1_floop || m.object == SYM_scrollV2_floop))
    return m.reply;
  return nullptr;
}

void Shell_SetMenuSoundMask(u32 mask) { sMenuSoundMask = mask; }
u32 Shell_GetMenuSoundMask() { return sMenuSoundMask; }

// The mask is not looked at here, so direct callers are heard even when the menu sounds are muted.
// The observer is told before the sound starts, whatever voice Sfx_Play returns.
void Shell_PlayMenuEffect(i32 id) {
  if (sEffectObserver) sEffectObserver(id);
  const i32 voice = Sfx_Play(id, 0, nullptr, 2);
  Sfx_SetVolume(voice, 0, 1.0f);
}

void Shell_SetMenuEffectObserver(void (*observer)(i32)) { sEffectObserver = observer; }

// Each path returns null, so the sound is a side effect and the button still reaches the later
// handlers. Triggers and menu moves share effect 5 but have separate mask bits, 2 and 16.
void* Shell_PlayMenuSounds(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_menuUp: PlayUnlessMasked(16, 5); break;
    case SYM_leftTrigger:
    case SYM_rightTrigger: PlayUnlessMasked(2, 5); break;
    case SYM_BackButton: PlayUnlessMasked(4, 9); break;
    case SYM_advanceButton: PlayUnlessMasked(8, 6); break;
    default: break;
  }
  return nullptr;
}

// A validator refuses a value by returning a negative number; with no validator every value in the
// range is accepted.
i32 Shell_StepValue(i32 value, i32 button, i32 low, i32 high, i32 wrap, ShellValueValidator validator) {
  return Finish(value, StepWhile(value, button, low, high, wrap,
                                 [validator](i32 v) { return !validator || validator(v) >= 0; }));
}

i32 Shell_StepUniformVariant(i32 team, i32 value, i32 button, i32 low, i32 high, i32 wrap,
                             ShellValueValidator validator) {
  return Finish(value, StepWhile(value, button, low, high, wrap, [team, validator](i32 v) {
                  // The validator runs first, so a value it refuses is not looked up as a variant;
                  // -1 from the lookup means the team lacks that one.
                  return (!validator || validator(v) >= 0) && Look_GetUniformVariant(team, v) != -1;
                }));
}

void* Shell_ScrollBackgroundStrips(const ScreenMessage& m) {
  if (m.kind != SYM_filmLoopInfoRequest || !m.reply) return nullptr;
  i32 x;
  switch (m.object) {
    case SYM_ZORV_BG1:
      // Only the first strip's request advances the shared offset. The other two are placed from
      // it at fixed distances, so they stand still unless SYM_ZORV_BG1 is being asked for.
      sStripOffset -= 2;
      // The offset runs down by 2 to -896; the next step gives -898, which wraps to 958, and the
      // strips come in again from the right.
      if (sStripOffset < -896) sStripOffset += 1856;
      x = sStripOffset;
      break;
    case SYM_ZORV_BG2: x = sStripOffset + 302; break;
    case SYM_ZORV_BG3: x = sStripOffset + 602; break;
    default: return nullptr;
  }
  auto* object = static_cast<FlashObjectRef*>(m.reply);
  f32 oldX, y;
  Flash_GetLoopPosition(object, &oldX, &y);
  Flash_SetLoopPosition(object, static_cast<f32>(x), y);
  // The position is written even when the answer is null. A strip at -302 or further left gets
  // null: the first from offset -302 down, the second from -604 down.
  return x > -302 ? object : nullptr;
}

i32 Shell_GetStripOffset() { return sStripOffset; }
void Shell_SetStripOffset(i32 offset) { sStripOffset = offset; }

namespace {

// The list menus whose black button opens the player card, with the slot
// their card player comes from (-1: the focused slot).
struct CardMenu {
  u16 menu;
  // -1 stands for whichever slot has the focus when the button is pressed.
  i8 slot;
};
constexpr u16 kSlot0Menus[] = {329,  345,  347,  349,  352,  354,  421,  435,  447,  448,  474,  477,  478,  480, 483,
                               490,  491,  492,  495,  496,  497,  498,  499,  500,  510,  512,  513,  684,  685, 686,
                               687,  688,  691,  725,  726,  728,  740,  741,  742,  746,  747,  770,  771,  772, 1032,
                               1033, 1401, 1773, 1774, 1775, 1785, 1820, 1821, 1874};
constexpr CardMenu kOtherMenus[] = {
    {SYM_Season_Sub5_Menu, 2},   {SYM_Franchise_Sub5_Menu, 2}, {SYM_Bench_Menu, 1},
    {SYM_Season_Sub2_Menu, 1},   {SYM_Franchise_Sub2_Menu, 1}, {SYM_Trny_Sub2_Menu, 1},
    {SYM_DoubleSwitch2_Menu, 1}, {SYM_Season_TradeRoster_Menu, -1},
};
constexpr u16 kSubstitutionMenus[] = {SYM_Season_Sub5_Menu, SYM_Franchise_Sub5_Menu, SYM_Season_Sub2_Menu,
                                      SYM_Trny_Sub2_Menu,   SYM_Franchise_Sub2_Menu, SYM_Season_Sub1_Menu,
                                      SYM_Trny_Sub1_Menu,   SYM_Franchise_Sub1_Menu};

// The card's slot of a menu: 0-3, -1 the focused slot, -2 not a list menu.
i32 CardSlot(u16 menu) {
  // This table is searched first, so a menu listed in both would take its slot from here and not
  // slot 0.
  for (const CardMenu& c : kOtherMenus)
    if (c.menu == menu) return c.slot;
  for (u16 id : kSlot0Menus)
    if (id == menu) return 0;
  return -2;
}

// The move by 0, 0 is made for its return value, which serves as the index of the item to fetch.
const u8* ItemUnderCursor(i32 slot) { return ListView_GetItem(slot, ListView_MoveCursor(slot, 0, 0)); }

}  // namespace

void* Shell_OpenPlayerCard(const ScreenMessage& m) {
  if (m.kind != SYM_blackButton) return nullptr;
  const u16 menu = Screen_GetCurrentMenu();
  i32 slot = CardSlot(menu);
  // Null leaves the black button to the later handlers on menus that have no card.
  if (slot == -2) return nullptr;
  if (slot == -1) slot = ListView_GetFocusedSlot();
  const u8* item = ItemUnderCursor(slot);
  if (!item) return nullptr;
  // On the substitution menus an item whose first byte is 1 opens no card, and the button passes
  // on down the chain.
  for (u16 sub : kSubstitutionMenus)
    if (sub == menu && item[0] == 1) return nullptr;
  // The player is stored before the menu switch because the card pages get theirs from
  // CareerCard_GetPlayer, as Shell_DrawCardPicture does.
  CareerCard_SetPlayer(item);
  Season_SetCareerCardFlag(1);
  Screen_GotoMenu(nullptr, SYM_Player_Card_Scouting_Menu);
  // The reply is a non-null address even though the integer is -1, so the chain stops here and the
  // press is used up.
  return Screen_ReplyInt(-1);
}

void* Shell_DrawCardPicture(const ScreenMessage& m) {
  if (Key(m.kind, m.object) != Key(SYM_spriteInfoRequest, SYM_PlayerPicture1_Rect)) return nullptr;
  const u16 menu = Screen_GetCurrentMenu();
  const void* player = nullptr;
  if (menu == SYM_Season_InjuredReserve_Menu || menu == SYM_Franchise_InjuredReserve_Menu) {
    player = ItemUnderCursor(0);
  } else if (menu >= SYM_Player_Card_Scouting_Menu && menu <= SYM_Player_Card_Scouting_Menu + 6) {
    player = CareerCard_GetPlayer();
  } else {
    return nullptr;
  }
  Shell_DrawPlayerPortrait(static_cast<FlashRtcObject*>(m.reply), player);
  // The portrait is drawn into the object from m.reply, yet the answer is null, so later handlers
  // still receive the same request.
  return nullptr;
}
