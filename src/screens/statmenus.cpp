// The league statistics menus and the box-score pages. Each menu is the
// list view in slot 0: the handlers translate the pad into list moves and
// answer a few titles; the list views do the rest.
#include "screens/statmenus.h"

#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_menus.h"
#include "hud/hud.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "league/neighbours.h"
#include "league/teamdb.h"
#include "screens/boxscore.h"
#include "screens/screen_handlers.h"
#include "season/sim.h"

namespace {

constexpr i32 kSlot = 0;
constexpr i32 kTeams = 30;
constexpr i32 kStandingsPages = 4;  // page 0-3
constexpr i32 kMenuEffect = 5;
// The leaders' categories: G, AVG, AB, H, 2B, 3B, HR, RBI, R, BB, SO, SB,
// CS, OBP, SLG, OPS, SAC, TB, ARSP and the fifteen career columns for the
// hitters; G, W, L, SO, IP, ERA, R, SVO, SV, BB, K/BB, CG, SHO, H, 2B, 3B,
// HR, WHIP, BAA, BSP and the twelve career columns for the pitchers.
constexpr i32 kBattingCategories = 19 + 15;
constexpr i32 kPitchingCategories = 20 + 12;

struct StatMenuState {
  i32 league;   // the standings' and team statistics' league filter, 0-2
  i32 view;     // the team statistics: 0 hitting, 1 pitching
  i32 batting;  // the leaders: 1 hitters, 0 pitchers
  i32 cursorRow;
};
StatMenuState sMenus = {0, 0, 1, 0};

enum class Family { NONE, STANDINGS, LEADERS, TEAM_STATS, PLAYER_STATS, POST_STATS };

Family FamilyOf(u16 menu) {
  switch (menu) {
    case SYM_Team_Standings_Menu:
    case SYM_Franchise_TeamStandings_Menu:
    case SYM_Season_TeamStandings_Menu: return Family::STANDINGS;
    case SYM_Trny_League_Leaders_Menu:
    case SYM_Season_LeagueLeaders_Menu:
    case SYM_Franchise_LeagueLeaders_Menu:
    case SYM_Batting_Leaders_Menu:
    case SYM_Pitching_Leaders_Menu: return Family::LEADERS;
    case SYM_Team_Stats_Menu:
    case SYM_Trny_Team_Stats_Menu:
    case SYM_Franchise_TeamStats_Menu:
    case SYM_Season_TeamStats_Menu: return Family::TEAM_STATS;
    case SYM_Player_Stats_Menu:
    case SYM_Trny_Player_Stats_Menu:
    case SYM_Franchise_PlayerStats_Menu:
    case SYM_Season_PlayerStats_Menu: return Family::PLAYER_STATS;
    case SYM_Season_PostPlayerStats_Menu:
    case SYM_Franchise_PostPlayerStats_Menu: return Family::POST_STATS;
    default: return Family::NONE;
  }
}

i32 StepOf(u16 kind) { return kind == SYM_rightButton || kind == SYM_rightTrigger ? 1 : -1; }

// The team steps until it plays in the post-season. Thirty tries at most:
// with no playoff team at all the team stays where it was.
void StepToPlayoffTeam(i32 delta, bool includeCurrent) {
  const i32 start = ListView_GetTeam(kSlot);
  if (includeCurrent && Playoffs_IsTeamInPlayoffs(start)) return;
  for (i32 tries = 0; tries < kTeams; ++tries) {
    const i32 team = ListView_StepTeam(kSlot, delta);
    if (Playoffs_IsTeamInPlayoffs(team)) return;
  }
  ListView_SetTeam(kSlot, start);
}

// The highlight bar down by one row's pitch per cursor row.
void* MoveRowBar(const ScreenMessage& m) {
  auto* object = static_cast<FlashRtcObject*>(m.reply);
  if (!object) return nullptr;
  Flash_MoveObjectBy(object, 0.0f, static_cast<f32>(LIST_ROW_PITCH * sMenus.cursorRow));
  return object;
}

void* Standings(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen: sMenus.league = 0; return nullptr;
    case SYM_startOfScreen: {
      ListView_Open(kSlot, m.menu, 0);
      ListView_SetLeagueFilter(kSlot, sMenus.league);
      ListView_SetPage(kSlot, 0);
      if (Franchise_GetSeasonRecord()) {
        // A season opens on the user's own league and division.
        if (const u8* team = TeamDB_GetTeam(Franchise_GetUserTeam())) {
          sMenus.league = team[TR_LEAGUE] == 'N' ? 0 : 1;
          ListView_SetLeagueFilter(kSlot, sMenus.league);
          if (team[TR_DIVISION] == 'C') ListView_StepPage(kSlot, 1, 0, kStandingsPages - 1);
          if (team[TR_DIVISION] == 'E') ListView_StepPage(kSlot, 2, 0, kStandingsPages - 1);
        }
      }
      Shell_SetMenuSoundMask(40);
      return nullptr;
    }
    case SYM_rightButton:
    case SYM_leftButton:
      ListView_StepPage(kSlot, StepOf(m.kind), 0, kStandingsPages - 1);
      Shell_PlayMenuEffect(kMenuEffect);
      return nullptr;
    case SYM_rightTrigger:
    case SYM_leftTrigger:
      sMenus.league = 1 - sMenus.league;
      ListView_SetLeagueFilter(kSlot, sMenus.league);
      return nullptr;
    default: return nullptr;
  }
}

bool IsModeLeaders(u16 menu) {
  return menu == SYM_Trny_League_Leaders_Menu || menu == SYM_Season_LeagueLeaders_Menu ||
         menu == SYM_Franchise_LeagueLeaders_Menu;
}

void OpenLeaders(u16 menu, i32 league) {
  ListView_Open(kSlot, menu, 0);
  ListView_InitScrollBars(kSlot);
  ListView_SetLeagueFilter(kSlot, league);
}

void* Leaders(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      sMenus.batting = 1;
      OpenLeaders(m.menu, 0);
      return nullptr;
    case SYM_startOfScreen: Shell_SetMenuSoundMask(24); return nullptr;
    case SYM_whiteButton:
      if (!IsModeLeaders(m.menu)) return nullptr;
      sMenus.batting = !sMenus.batting;
      OpenLeaders(m.menu, ListView_GetLeagueFilter(kSlot));
      Shell_PlayMenuEffect(kMenuEffect);
      return nullptr;
    case SYM_rightTrigger:
    case SYM_leftTrigger: ListView_StepLeagueFilter(kSlot, StepOf(m.kind)); return nullptr;
    case SYM_rightButton:
    case SYM_leftButton:
      ListView_StepPageInRange(kSlot, StepOf(m.kind), Leaders_CategoryCount());
      Shell_PlayMenuEffect(kMenuEffect);
      return nullptr;
    case SYM_stringDataRequest:
      if (m.object != SYM_Title_Field) return nullptr;
      return Screen_ReplyText(sMenus.batting ? "- BATTING" : "- PITCHING");
    case SYM_endOfScreen:
      // The player under the cursor is the one a card page opened next shows.
      if (const u8* item = ListView_GetItem(kSlot, ListView_GetCursorRow(kSlot))) CareerCard_SetPlayer(item);
      return nullptr;
    default: return nullptr;
  }
}

void* TeamStats(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen: sMenus.cursorRow = 0; return nullptr;
    case SYM_startOfScreen:
      sMenus.cursorRow = 0;
      ListView_Open(kSlot, m.menu, 0);
      ListView_SetView(kSlot, sMenus.view);
      ListView_SortByVisibleColumn(kSlot, ListView_GetColumnCursor(kSlot));
      ListView_InitScrollBars(kSlot);
      Shell_SetMenuSoundMask(24);
      return nullptr;
    case SYM_whiteButton:
      sMenus.view = 1 - sMenus.view;
      ListView_SetView(kSlot, sMenus.view);
      ListView_ScrollColumns(kSlot, 0, 0);
      Shell_PlayMenuEffect(0);
      return nullptr;
    case SYM_rightTrigger:
    case SYM_leftTrigger:
      sMenus.league += StepOf(m.kind);
      if (sMenus.league > 2) sMenus.league = 0;
      if (sMenus.league < 0) sMenus.league = 2;
      ListView_SetLeagueFilter(kSlot, sMenus.league);
      return nullptr;
    case SYM_rightButton:
    case SYM_leftButton: ListView_MoveColumnCursor(kSlot, StepOf(m.kind), 1); return nullptr;
    case SYM_downButton:
    case SYM_upButton: sMenus.cursorRow = ListView_GetCursorRow(kSlot); return nullptr;
    case SYM_spriteInfoRequest: return m.object == SYM_StatLineBackrnd_Pix ? MoveRowBar(m) : nullptr;
    case SYM_stringDataRequest:
      if (m.object != SYM_Title_Field) return nullptr;
      return Screen_ReplyText(sMenus.view == 0 ? " - BATTING" : " - PITCHING");
    default: return nullptr;
  }
}

void* PlayerStats(const ScreenMessage& m, bool postSeason) {
  // The post-season lists and the tournament's show playoff teams only.
  const bool playoffTeamsOnly = postSeason || m.menu == SYM_Trny_Player_Stats_Menu;
  switch (m.kind) {
    case SYM_firstOfScreen:
      sMenus.cursorRow = 0;
      ListView_Open(kSlot, m.menu, 0);
      ListView_SetTeam(kSlot, Franchise_GetUserTeam());
      ListView_InitScrollBars(kSlot);
      if (postSeason) StepToPlayoffTeam(1, true);
      return nullptr;
    case SYM_startOfScreen: Shell_SetMenuSoundMask(24); return nullptr;
    case SYM_rightTrigger:
    case SYM_leftTrigger:
      if (playoffTeamsOnly)
        StepToPlayoffTeam(StepOf(m.kind), false);
      else
        ListView_StepTeam(kSlot, StepOf(m.kind));
      return nullptr;
    case SYM_whiteButton: ListView_NextColumnSet(kSlot, 1); return nullptr;
    case SYM_rightButton:
    case SYM_leftButton: ListView_MoveColumnCursor(kSlot, StepOf(m.kind), 1); return nullptr;
    case SYM_downButton:
    case SYM_upButton: sMenus.cursorRow = ListView_GetCursorRow(kSlot); return nullptr;
    case SYM_spriteInfoRequest: return m.object == SYM_StatLineBackrnd_Pix ? MoveRowBar(m) : nullptr;
    case SYM_stringDataRequest:
      if (m.object != SYM_Title_Field) return nullptr;
      return Screen_ReplyText(ListView_GetColumnSetIndex(kSlot) == 0 ? " - BATTING" : " - PITCHING");
    default: return nullptr;
  }
}

bool InFrontEnd() {
  const u8 mode = AppDir_GetMode(&gAppDirector);
  return mode == APPDIR_MODE_SHELLDMV || mode == APPDIR_MODE_SHELLDMV_ATTRACT;
}

}  // namespace

int Leaders_IsBatting() { return sMenus.batting; }
i32 Leaders_CategoryCount() { return sMenus.batting ? kBattingCategories : kPitchingCategories; }
void StatMenus_ResetState() { sMenus = StatMenuState{0, 0, 1, 0}; }

void* StatMenus_MenuHandler(const ScreenMessage& m) {
  switch (FamilyOf(m.menu)) {
    case Family::STANDINGS: return Standings(m);
    case Family::LEADERS: return Leaders(m);
    case Family::TEAM_STATS: return TeamStats(m);
    case Family::PLAYER_STATS: return PlayerStats(m, false);
    case Family::POST_STATS: return PlayerStats(m, true);
    case Family::NONE: break;
  }
  return nullptr;
}

void* BoxScore_MenuHandler(const ScreenMessage& m) {
  if (m.menu != SYM_BoxScore1_Menu && m.menu != SYM_BoxScore2_Menu) return nullptr;
  const bool over = GStats_IsGameOver() != 0;
  switch (m.kind) {
    case SYM_firstOfScreen:
      // A finished game's box score leads on, never back.
      if (over) Screen_ResetMenuStack();
      if (InFrontEnd())
        ListView_Open(kSlot, m.menu, 0);
      else
        ListView_OpenStatList(kSlot, m.menu, 0);
      ListView_SetPage(kSlot, over ? BOXSCORE_POST_GAME : BOXSCORE_VISITORS_BATTING);
      sMenus.cursorRow = 0;
      return nullptr;
    case SYM_startOfScreen: Shell_SetMenuSoundMask(m.menu == SYM_BoxScore1_Menu ? 8 : 4); return nullptr;
    case SYM_rightTrigger:
    case SYM_leftTrigger:
      ListView_StepPage(kSlot, StepOf(m.kind), over ? BOXSCORE_POST_GAME : BOXSCORE_VISITORS_BATTING,
                        BOXSCORE_HOME_PITCHING);
      sMenus.cursorRow = 0;
      return nullptr;
    case SYM_advanceButton:
      // A simulated game's box score waits while the watched simulation runs.
      if (!GStats_IsActive() && Sim_IsPlayByPlayActive()) return Screen_ReplyInt(-1);
      Screen_GotoMenu(nullptr, over ? Shell_AfterGameMenu(1) : SYM_HUD_Menu);
      return Screen_ReplyInt(0);
    case SYM_actionButton: return Screen_ReplyInt(-1);
    case SYM_BackButton: return over ? Screen_ReplyInt(-1) : nullptr;
    case SYM_endOfScreen:
      if (m.menu == SYM_BoxScore1_Menu && !over && Screen_GetLastButton(nullptr) == SYM_advanceButton)
        HUD_ClosePauseMenu();
      return nullptr;
    default: return nullptr;
  }
}
