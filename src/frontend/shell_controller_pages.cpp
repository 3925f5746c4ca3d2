// The controller-layout pages: six pages in the front end and the same six
// in a game, each a list of rows one of which is highlighted over the
// picture of the controller.
#include "core/appdir.h"
#include "frontend/menus.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_entries.h"
#include "hud/hud.h"

namespace {

struct ControllerPage {
  u32 rows;
  u32 menu;
};
constexpr u32 kPagesPerGroup = 6;
constexpr ControllerPage kPages[2 * kPagesPerGroup] = {
    {10, SYM_ControllerPitching_Menu},        {7, SYM_ControllerBatting_Menu},
    {8, SYM_ControllerStealing_Menu},         {12, SYM_ControllerBaseRunning_Menu},
    {4, SYM_ControllerFielding_Menu},         {8, SYM_ControllerFieldingWithBall_Menu},
    {10, SYM_InGame_ControllerPitching_Menu}, {7, SYM_InGame_ControllerBatting_Menu},
    {8, SYM_InGame_ControllerStealing_Menu},  {12, SYM_InGame_ControllerBaseRunning_Menu},
    {4, SYM_InGame_ControllerFielding_Menu},  {8, SYM_InGame_ControllerFieldingWithBall_Menu},
};

i32 sRow = 0;
i32 sRowCount = 1;

constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

i32 PageOf(u16 menu) {
  for (u32 i = 0; i < 2 * kPagesPerGroup; ++i)
    if (kPages[i].menu == menu) return static_cast<i32>(i);
  return -1;
}

}  // namespace

i32 Shell_IsControllerPage(u16 menu) { return PageOf(menu) >= 0 ? 1 : 0; }
i32 Shell_GetControllerRow() { return sRow; }
i32 Shell_GetControllerRowCount() { return sRowCount; }

void* Shell_ControllerMenuHandler(const ScreenMessage& m) {
  const u16 menu = m.kind == SYM_startOfScreen || m.kind == SYM_endOfScreen ? m.menu : Screen_GetCurrentMenu();
  const i32 page = PageOf(menu);
  if (page < 0) return nullptr;
  const bool inGame = page >= static_cast<i32>(kPagesPerGroup);
  switch (m.kind) {
    case SYM_startOfScreen:
      sRow = 0;
      sRowCount = static_cast<i32>(kPages[page].rows);
      Shell_SetMenuSoundMask(8);
      return nullptr;
    case SYM_upButton:
    case SYM_downButton:
      sRow = (sRow + (m.kind == SYM_upButton ? -1 : 1) + sRowCount) % sRowCount;
      Shell_PlayMenuEffect(5);
      return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger: {
      const i32 group = inGame ? static_cast<i32>(kPagesPerGroup) : 0;
      const i32 step = m.kind == SYM_leftTrigger ? static_cast<i32>(kPagesPerGroup) - 1 : 1;
      const i32 next = group + (page - group + step) % static_cast<i32>(kPagesPerGroup);
      Screen_GotoMenu(nullptr, static_cast<i32>(kPages[next].menu));
      return Screen_ReplyInt(-1);
    }
    case SYM_advanceButton:
      if (inGame) Screen_GotoMenu(nullptr, SYM_HUD_Menu);
      return Screen_ReplyInt(-1);
    case SYM_actionButton: return Screen_ReplyInt(-1);
    case SYM_endOfScreen: {
      const i32 last = Screen_GetLastButton(nullptr);
      if (last == SYM_advanceButton && AppDir_GetMode(&gAppDirector) == APPDIR_MODE_PAUSE) {
        HUD_ClosePauseMenu();
      } else if (last == 0) {
        // A trigger's move to the next page leaves this page's two entries
        // (its frame and focused button) on the stack: both go, so that
        // Back on the next page returns to the page before this one.
        Screen_PopMenuStack(Screen_GetCurrent());
      }
      return nullptr;
    }
    default: break;
  }
  switch (Key(m.kind, m.object)) {
    case Key(SYM_intDataRequest, SYM_StatLineBackrnd_Pix): return Screen_ReplyInt(sRow);
    case Key(SYM_spriteInfoRequest, SYM_PS2_Controller):
      Shell_DrawControllerPicture(static_cast<FlashRtcObject*>(m.reply));
      return nullptr;
    default: return nullptr;
  }
}
