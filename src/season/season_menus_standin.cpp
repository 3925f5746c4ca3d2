// Stand-ins of the season's chain entries until its screens exist: the
// franchise pages pass their messages to the career graph, and the
// tournament lineup screens (which the roster editor opens) open their
// lists, cycle, go back and hand their buttons to the season lineup screens;
// the prompt answers nothing; the information pages' flag is logged.
#include "base/standin_log.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/optlist.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "league/neighbours.h"
#include "league/teamdb.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "screens/subscreen_pregame.h"
#include "season/day_state.h"
#include "season/gamecast.h"
#include "season/season_summary_screens.h"
#include "season/season_menus.h"

namespace {

// The lineup screens' reopen flag: set until they are first shown and by
// their Back button, so the next start builds the lists afresh. Never saved.
bool sLineupReopen = true;

constexpr i32 kLineupSoundMask = 24;
constexpr i32 kCycleSound = 5;
constexpr i32 kBenchSortColumn = 3;
constexpr i32 kSelectorNoDhVsRight = 1;
constexpr i32 kSelectorDhVsRight = 3;

void* Consume() { return Screen_ReplyInt(-1); }

// The lineup variant the Sub1 screen starts on: no designated hitter
// against a right-hander outside a season and in the league without one,
// else the designated hitter's.
i32 StartingSelector(i32 team) {
  if (!Season_GetRecord()) return kSelectorNoDhVsRight;
  const u8* t = TeamDB_GetTeam(team);
  return t && t[TR_LEAGUE] == 'N' ? kSelectorNoDhVsRight : kSelectorDhVsRight;
}

void StartLineupScreen(u16 menu) {
  if (sLineupReopen) {
    const i32 team = Season_GetSideTeam(0);
    ListView_Open(0, SYM_Trny_Sub1_Menu, 0);
    ListView_SetTeam(0, team);
    ListView_Open(1, SYM_Trny_Sub2_Menu, 0);
    ListView_SetTeam(1, team);
    ListView_SortByVisibleColumn(1, kBenchSortColumn);
    i32 selector = 0;
    if (menu == SYM_Trny_Sub1_Menu) selector = StartingSelector(team);
    gSeasonDay.lineupVariantSelector = static_cast<u32>(selector);
    ListView_SetUserWord(0, 0, selector);
    ListView_SetUserWord(0, 2, -1);
  }
  Shell_SetMenuSoundMask(kLineupSoundMask);
  // Cycling between the two screens keeps one entry on the menu stack, so
  // Back leaves for the page that opened them.
  if (!sLineupReopen) Screen_PopMenuStack(Screen_GetCurrent());
  sLineupReopen = false;
  ListView_InitScrollBars(menu == SYM_Trny_Sub1_Menu ? 0 : 1);
}

// The tournament lineup screens, Sub1 (batting order) and Sub2 (bench).
void* LineupScreen(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen:
      StartLineupScreen(m.menu);
      SubScreen_SeasonLineupHandler(m);
      return nullptr;
    case SYM_XButton:
      Screen_GotoMenu(nullptr, m.menu == SYM_Trny_Sub1_Menu ? SYM_Trny_Sub2_Menu : SYM_Trny_Sub1_Menu);
      Shell_PlayMenuEffect(kCycleSound);
      return Consume();
    case SYM_BackButton:
      sLineupReopen = true;
      Screen_GotoMenu(nullptr, SYM_PreviousPage);
      return Consume();
    default: return SubScreen_SeasonLineupHandler(m);
  }
}

}  // namespace

// The tournament lineup screens, the game cast, the summary and award
// screens, then the franchise pages' career graph.
void* Franchise_MenuHandler(const ScreenMessage& message) {
  if (message.menu == SYM_Trny_Sub1_Menu || message.menu == SYM_Trny_Sub2_Menu) return LineupScreen(message);
  if (void* reply = Sim_GameCastHandler(message)) return reply;
  if (void* reply = Info_SummaryScreensHandler(message)) return reply;
  return CareerGraph_MenuHandler(message);
}
void Season_StandInReopenLineupScreens() { sLineupReopen = true; }
void* Playoffs_PromptHandler(const ScreenMessage&) { return nullptr; }
void InfoPages_KeepMenuOnce(i32 flag) { StandIn_Log("InfoPages_KeepMenuOnce", flag); }
