// Within the season's menus: the dispatcher's parts and the small steps
// they share.
#pragma once

#include "frontend/movie.h"
#include "frontend/flash_symbol_ids.h"
#include "platform/types.h"

// The set-up, team pick, main, management, league, statistics and
// post-season menus and the play menu's schedule button
// (season_setup_menus.cpp) -> the reply, null when not answered.
void* SeasonMenus_SetupHandler(const ScreenMessage& message);
// The news, injured-reserve, rosters and scouting menus
// (season_info_menus.cpp).
void* SeasonMenus_InfoHandler(const ScreenMessage& message);
// The calendar, day, simulation and All-Star ballot screens
// (season_calendar_menus.cpp).
void* SeasonMenus_CalendarHandler(const ScreenMessage& message);
// The rotation, roster, trade and lineup screens
// (season_roster_menus.cpp).
void* SeasonRosterMenus_Handler(const ScreenMessage& message);
// The team pick screens' option-list cursor slot (its team answers BG_Logo).
i32 SeasonMenus_PickSlotTeam();

// The consumed reply (-1).
void* SeasonMenus_Consume();
// Steps the side-0 user team (Season_CycleUserTeam) -> the new side-0 team.
i32 SeasonMenus_StepUserTeam(i32 step);
// "%s %s": the side-0 team's city and name.
void* SeasonMenus_TeamNameReply();
// The club's hitting and pitching team ratings into its team record.
void SeasonMenus_StoreHitPitchRatings(i32 team);
// The trigger and press events.
inline bool SeasonMenus_IsTrigger(u16 kind) { return kind == SYM_leftTrigger || kind == SYM_rightTrigger; }
inline i32 SeasonMenus_TriggerStep(u16 kind) { return kind == SYM_leftTrigger ? -1 : 1; }
inline bool SeasonMenus_IsPress(u16 kind) { return kind == SYM_advanceButton || kind == SYM_actionButton; }
