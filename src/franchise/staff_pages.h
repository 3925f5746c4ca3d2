// The coaching-staff focus pages: the user's manager, pitching coach,
// batting coach, minor-league manager and scout with their grades, their
// focus points and the effects those points give, and the presses that
// move the points. The franchise menu handler hands the seven pages'
// messages here.
#pragma once

#include "platform/types.h"

struct ScreenMessage;

// The seven menus: Franchise_MajorsManager_Menu,
// Franchise_MajorsManagerTrade_Menu, Franchise_MajorsManagerGeneric_Menu,
// Franchise_PitchingCoach_Menu, Franchise_BattingCoach_Menu,
// Franchise_MinorLeagueManager_Menu, Franchise_Scout_Menu.
// 1 when the menu is one of them.
int Staff_IsFocusPage(u16 menu);
// A message of one of the seven pages (its menu in message.menu) -> the
// reply, null when not handled. Messages of other menus are not handled.
void* Staff_FocusPageHandler(const ScreenMessage& message);
// The coach record of the page last started; null when that page's club
// has no coach of its letter (or no page started yet).
u8* GMCareer_GetPageCoach();
