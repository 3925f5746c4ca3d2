// What the online menus keep between their screens: the sign-in name and
// password, the lobby, search, chat and challenge choices, the news text and
// the one-shot notices. One instance, set to its power-on values at start-up
// and never saved. The connection flow and the menus share it.
#pragma once

#include "platform/types.h"

inline constexpr int ONLINE_MENU_NAME_BYTES = 16;
inline constexpr int ONLINE_MENU_LINE_BYTES = 64;
inline constexpr int ONLINE_MENU_CHAT_BYTES = 21;
inline constexpr int ONLINE_MENU_NEWS_BYTES = 528;

struct OnlineMenuState {
  // Sign-in.
  char signin_name[ONLINE_MENU_NAME_BYTES];
  char signin_password[ONLINE_MENU_NAME_BYTES];
  char signin_line_name[ONLINE_MENU_LINE_BYTES];      // the two lines of the sign-in screen
  char signin_line_password[ONLINE_MENU_LINE_BYTES];
  u8 account_just_created;
  u8 sign_in_choice_pending;  // account creation abandoned: ask the sign-in method again
  u8 esrb_notice_pending;     // power-on 1
  // The card watch of the configuration menu.
  u8 card_present;
  i32 card_poll_countdown;    // power-on 60
  u8 config_prompt_shown;
  u8 user_options_first;      // power-on 1
  u8 drop_notice_shown;
  // Search, lobby and chat.
  char searched_name[ONLINE_MENU_NAME_BYTES];
  u8 search_pending_lobby;
  u8 search_pending_select;
  i32 selected_user_id;
  char selected_user_name[ONLINE_MENU_LINE_BYTES];
  i32 selected_lobby_index;
  char chat_text[ONLINE_MENU_CHAT_BYTES];
  u8 chat_pending;
  u8 chat_from_league;
  // The rank of the user whose card was fetched last.
  i32 card_rank;
  // The other side of the current challenge.
  char challenger_name[ONLINE_MENU_LINE_BYTES];
  // The current menu of the last screen message the online game mode saw.
  u16 last_message_menu;
  // The news, wrapped.
  char news_text[ONLINE_MENU_NEWS_BYTES];
};

OnlineMenuState* OnlineMenu_GetState();
// Every field back to its power-on value.
void OnlineMenu_ResetState();
