// The season's and franchise's menu dispatcher: the background logo and the
// calendar's alternative path are answered for any menu, then each menu
// goes to its own part; the award, summary, game cast, career card, free
// agency and draft screens are handed whole to their handlers.
#include <cstdio>

#include "franchise/contracts.h"
#include "franchise/franchise_menus.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/shell_chain.h"
#include "league/franchise_state.h"
#include "league/teamdb.h"
#include "roster/team_rating.h"
#include "screens/screen_handlers.h"
#include "season/day_state.h"
#include "season/gamecast.h"
#include "season/season.h"
#include "season/season_menus.h"
#include "season/season_menus_local.h"
#include "season/season_summary_screens.h"

namespace {

constexpr i32 kDraftLogo = 34;

// On these three menus the logo follows the option list's cursor, so the test must come before the
// franchise one, which would answer with the user's current team instead.
bool PickMenu(u16 menu) {
  return menu == SYM_Season_PickTeams_Menu || menu == SYM_Franchise_PickTeam_Menu || menu == SYM_Franchise_FindJob_Menu;
}

void* BackgroundLogo(const ScreenMessage& m) {
  if (PickMenu(m.menu)) return Screen_ReplyInt(SeasonMenus_PickSlotTeam());
  if (Franchise_IsActive()) return Screen_ReplyInt(Franchise_GetUserTeam());
  // Reached only outside a franchise, since an active one has already answered with the user's
  // team; the draft menu then shows a fixed logo whichever team is on side 0.
  if (m.menu == SYM_Season_Draft_Menu) return Screen_ReplyInt(kDraftLogo);
  // A negative side-0 team gives null, and the dispatcher then goes on to offer the message to the
  // other parts.
  const i32 side0 = Season_GetSideTeam(0);
  return side0 >= 0 ? Screen_ReplyInt(side0) : nullptr;
}

// The screens handed whole to the handlers of other areas.
void* HandOff(const ScreenMessage& m) {
  switch (m.menu) {
    case SYM_Season_FreeAgent_Menu: return Contract_PagesHandler(m);
    case SYM_Season_Draft_Menu: return Draft_MenuHandler(m);
    case SYM_Season_UserDraft_Menu: return Draft_UserMenuHandler(m);
    case SYM_Season_Draft_Roster_Menu: return Draft_RosterMenuHandler(m);
    case SYM_Franchise_CareerStatsGraph_Menu: return CareerGraph_MenuHandler(m);
    case SYM_Franchise_SlowSim_Menu:
    case SYM_Franchise_Quorril1_Menu:
    case SYM_Franchise_Quorril2_Menu:
    case SYM_Franchise_Quorril3_Menu: return Sim_GameCastHandler(m);
    case SYM_Season_IndividualAwards_Menu:
    case SYM_Franchise_AwardContenders_Menu:
    case SYM_Season_AwardContenders_Menu:
    case SYM_Season_TeamSummary_Menu: return Info_SummaryScreensHandler(m);
    default: return nullptr;
  }
}

// Must list the same menus as HandOff. A menu listed only here would get null for every message
// that reaches HandOff, and one listed only there would never be sent to it.
bool HandedWhole(u16 menu) {
  switch (menu) {
    case SYM_Season_FreeAgent_Menu:
    case SYM_Season_Draft_Menu:
    case SYM_Season_UserDraft_Menu:
    case SYM_Season_Draft_Roster_Menu:
    case SYM_Franchise_CareerStatsGraph_Menu:
    case SYM_Franchise_SlowSim_Menu:
    case SYM_Franchise_Quorril1_Menu:
    case SYM_Franchise_Quorril2_Menu:
    case SYM_Franchise_Quorril3_Menu:
    case SYM_Season_IndividualAwards_Menu:
    case SYM_Franchise_AwardContenders_Menu:
    case SYM_Season_AwardContenders_Menu:
    case SYM_Season_TeamSummary_Menu: return true;
    default: return false;
  }
}

}  // namespace

// ---- Shared steps ----

void* SeasonMenus_Consume() { return Screen_ReplyInt(-1); }

i32 SeasonMenus_StepUserTeam(i32 step) { return Season_CycleUserTeam(step); }

void* SeasonMenus_TeamNameReply() {
  // The text is static so that it outlives the call; each call overwrites the last one. Two names
  // cut at 16 characters, a space and the terminator need at most 34 of the 40 bytes.
  static char text[40];
  const u8* t = TeamDB_GetTeam(Season_GetSideTeam(0));
  if (!t) return Screen_ReplyText("");
  std::snprintf(text, sizeof text, "%.16s %.16s", reinterpret_cast<const char*>(t + TR_CITY),
                reinterpret_cast<const char*>(t + TR_NAME));
  return Screen_ReplyText(text);
}

void SeasonMenus_StoreHitPitchRatings(i32 team) {
  // A team outside 0-29 is turned away before the lookup, so nothing is written for it.
  u8* t = team >= 0 && team < 30 ? TeamDB_GetTeam(team) : nullptr;
  if (!t) return;
  // Each rating is stored in one byte, so only its low eight bits are kept.
  t[TR_HITTING_RATING] = static_cast<u8>(Rating_GetTeamRating(20, team, 0));
  t[TR_PITCHING_RATING] = static_cast<u8>(Rating_GetTeamRating(21, team, 0));
}

// ---- The chain's entry ----

void* Franchise_MenuHandler(const ScreenMessage& message) {
  if (message.kind == SYM_intDataRequest && message.object == SYM_BG_Logo && Season_GetRecord())
    if (void* reply = BackgroundLogo(message)) return reply;
  // The flag is cleared as it is answered, so the alternative path is taken once per setting; the
  // next enquiry goes on to the menu's own part.
  if (message.kind == SYM_takeAltPathEnquiry && gSeasonDay.scheduleShown) {
    gSeasonDay.scheduleShown = 0;
    return Screen_ReplyInt(1);
  }
  // The handler's reply is returned even when null, so no later part sees a message of these
  // menus.
  if (HandedWhole(message.menu)) return HandOff(message);
  // From here the first part with a non-null reply ends the search, so the order decides who
  // answers when two parts could.
  if (void* reply = SeasonMenus_SetupHandler(message)) return reply;
  if (void* reply = SeasonMenus_InfoHandler(message)) return reply;
  if (void* reply = SeasonMenus_CalendarHandler(message)) return reply;
  if (void* reply = SeasonRosterMenus_Handler(message)) return reply;
  // The franchise's game cast and summary screens, then the career graph,
  // answer their own menus.
  if (void* reply = Sim_GameCastHandler(message)) return reply;
  if (void* reply = Info_SummaryScreensHandler(message)) return reply;
  return CareerGraph_MenuHandler(message);
}
