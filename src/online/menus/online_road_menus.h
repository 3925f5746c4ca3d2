// The online menus' handler as its tests and neighbours see it: the groups
// of the menus from the online entry to the online main menu, the chain of
// groups a menu is answered by, the account form's checks and the online
// options' row table.
#pragma once

#include "frontend/optlist.h"
#include "online/menus/online_menu_groups.h"

bool OnlineGroup_OnlineEntry(const ScreenMessage& message, void** answer);      // Online_Menu
bool OnlineGroup_Terms(const ScreenMessage& message, void** answer);            // Online_EULA_Menu
bool OnlineGroup_Config(const ScreenMessage& message, void** answer);           // Online_Config_Menu
bool OnlineGroup_SignIn(const ScreenMessage& message, void** answer);           // Online_SignIn_Menu
bool OnlineGroup_AccountCreation(const ScreenMessage& message, void** answer);  // Online_Acc_Create
bool OnlineGroup_OnlineMain(const ScreenMessage& message, void** answer);       // PS2_Online_Menu
bool OnlineGroup_UserOptions(const ScreenMessage& message, void** answer);      // OnlineUserOptions_Menu
bool OnlineGroup_LeaguesBlank(const ScreenMessage& message, void** answer);     // Leagues_BLank

// The groups that answer a menu, in the order they are tried (at most four;
// a null ends the list); null for a menu that is not an online one.
const OnlineMenuGroup* OnlineMenu_GetChain(u16 menu);

// The account form's checks in order (the user name is trimmed of its
// trailing blanks first): the first failing check's message, null when the
// form may be sent.
const char* OnlineAccount_FirstFailure();
// Whether a user born on the birth date (month 1-12) is at least 13 on the
// given day.
bool OnlineAccount_IsOldEnough(i32 year, i32 month, i32 day, i32 birthYear, i32 birthMonth, i32 birthDay);

// The online options' rows (the club option; ended by a null row).
OptionRow* OnlineOptions_GetRows();
