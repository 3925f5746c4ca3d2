// The online menus' handler answers each menu through one group of tests.
// A group looks at a screen message of its menu (or of a menu that falls
// through to it) and says whether one of its tests matched; when it did, the
// group's answer stands (it may still be "not handled", null). Unmatched
// messages go on to the next group of the menu's chain and in the end to the
// common end, which refuses the invitation clip on every online menu.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

// The refused answer: the movie's own action for the event is cancelled.
// Sent through the runtime's integer reply cell (Screen_ReplyInt).
inline constexpr i32 REPLY_REFUSED = -1;

// true when a test of the group matched; *answer then holds the reply
// (null for "not handled"). *answer is left alone otherwise.
using OnlineMenuGroup = bool (*)(const ScreenMessage& message, void** answer);

// The lobby, league and challenge menus.
bool OnlineGroup_LobbySel(const ScreenMessage& message, void** answer);           // Online_LobbySel_Menu
bool OnlineGroup_Lobby(const ScreenMessage& message, void** answer);              // Online_Lobby_Menu
bool OnlineGroup_LobbyBottom(const ScreenMessage& message, void** answer);        // Online_LobbyBottom_Menu
bool OnlineGroup_LobbyKeyboard(const ScreenMessage& message, void** answer);      // Online_LobbyKeyboard_Menu
bool OnlineGroup_LeagueList(const ScreenMessage& message, void** answer);         // Online_LeagueList_Menu
bool OnlineGroup_LeagueLobby(const ScreenMessage& message, void** answer);        // Online_LeagueLobby_Menu
bool OnlineGroup_LeagueLobbyBottom(const ScreenMessage& message, void** answer);  // Online_LeagueLobbyBottom_Menu
bool OnlineGroup_UserCard(const ScreenMessage& message, void** answer);           // Online_UserCard_Menu
bool OnlineGroup_Challenge(const ScreenMessage& message, void** answer);          // Online_Challenge_Menu

// The leader board, news and download menus.
bool OnlineGroup_Leaders(const ScreenMessage& message, void** answer);   // OnlineLeaders_Menu
bool OnlineGroup_News(const ScreenMessage& message, void** answer);      // Online_News
bool OnlineGroup_Download(const ScreenMessage& message, void** answer);  // Download_Menu

// The chains (the handler's dispatch calls the groups in this order):
//   Online_LobbyBottom_Menu:       LobbyBottom, LeagueLobby
//   Online_LeagueLobbyBottom_Menu: LeagueLobbyBottom, LobbyKeyboard, Challenge, Leaders
//   Online_LobbyKeyboard_Menu:     LobbyKeyboard, Challenge, Leaders
//   Online_Challenge_Menu:         Challenge, Leaders
//   Download_Menu:                 Download, then the empty-league menu's group
// Every other menu has its one group.
