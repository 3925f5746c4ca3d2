// Stand-in of the game set-up screens' chain entry until the option
// vocabulary exists: the team select answers its own menu; the exhibition's
// rules (the team select's X) have one option list row that sets the
// innings; the rules' advance writes it back, commits the record and starts
// the game. The player card's pages are answered by their own handler;
// nothing else is.
#include <cstring>

#include "base/standin_log.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_start.h"
#include "screens/careergraph.h"
#include "screens/screen_handlers.h"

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
  if (m.menu == SYM_TeamSelect1_Menu) return TeamSelect_MenuHandler(m);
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
