// Stand-in of the game set-up screens' chain entry until team select and
// the option vocabulary exist: the advance on team select leads to the
// exhibition's rules, where one option list row sets the innings; the
// rules' advance writes it back, commits the record and starts the game.
// The player card's pages are answered by their own handler; nothing else
// is.
#include <cstring>

#include "base/standin_log.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_start.h"
#include "screens/careergraph.h"
#include "screens/screen_handlers.h"
#include "screens/statmenus.h"

namespace {

const OptionValueTable kInningsValues = {"Innings", 9, nullptr};
OptionDef sInnings = {&kInningsValues, 0, 0, 1, -1, -1, -1, 0, nullptr, 0};
OptionRow sRulesRows[] = {{&sInnings, 0, 0, 0, {}}, {}};

i32 ReadWord(const u8* record, u32 offset) {
  i32 v = 0;
  std::memcpy(&v, record + offset, sizeof v);
  return v;
}

void WriteWord(u8* record, u32 offset, i32 v) { std::memcpy(record + offset, &v, sizeof v); }

void OpenRules() {
  const u8* record = Pregame_GetSettings();
  sRulesRows[0].stored = record ? ReadWord(record, PREGAME_OFFSET_INNINGS) : 9;
  sInnings.current = -1;
  OptList_ApplyRowValues(sRulesRows);
  OptList_Open(sRulesRows, nullptr);
}

}  // namespace

void* SetupScreens_MenuHandler(const ScreenMessage& m) {
  if (void* reply = CareerCard_PageHandler(m)) return reply;
  if (void* reply = StatMenus_MenuHandler(m)) return reply;
  if (m.menu == SYM_TeamSelect1_Menu && m.kind == SYM_advanceButton) {
    StandIn_Log("SetupScreens_MenuHandler: team select leads to the rules");
    Screen_GotoMenu(nullptr, SYM_Exhibition_Rules_Menu);
    return Screen_ReplyInt(-1);
  }
  if (m.menu != SYM_Exhibition_Rules_Menu) return nullptr;
  if (m.kind == SYM_startOfScreen) {
    OpenRules();
    return nullptr;
  }
  if (m.kind != SYM_advanceButton) return nullptr;
  StandIn_Log("SetupScreens_MenuHandler: the rules start the game");
  if (u8* record = Pregame_GetSettings(); record && sInnings.current >= 1)
    WriteWord(record, PREGAME_OFFSET_INNINGS, sInnings.current);
  Shell_CommitGameSetup(0);
  Shell_RequestGameStart(0);
  return Screen_ReplyInt(-1);
}

// Until team select exists nobody rests: the main menu follows.
i32 Exhibition_AfterGame() {
  StandIn_Log("Exhibition_AfterGame");
  return SYM_MainSel_Menu;
}
