// What the online fuzz targets check after each message: the lobby tables
// built from what the session manager and the chat store now hold, at a
// room the input chooses, never pass that room and always end within it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "online/screens/online_screens.h"
#include "online/session.h"
#include "screens/listview_local.h"

inline void FuzzOnline_BuildTables(uint8_t choice) {
  const i32 saved = Online_GetState();
  Online_TestSetState(ONLINE_READY);
  PS2OnlineLobbySelectScreen* lobbies = Online_GetLobbySelectScreen();
  lobbies->RebuildLobbyLists();
  lobbies->category = choice % LOBBY_CATEGORIES;
  struct Table {
    NetworkScreen* screen;
    const ListLayout* layout;
    u16 field;
  };
  const Table tables[] = {{lobbies, &gOnlineLobbiesLayout, ONLINE_FIELD_ROWS},
                          {Online_GetLobbyScreenPlayerList(), &gOnlinePlayersLayout, ONLINE_FIELD_ROWS},
                          {Online_GetLeagueScreenPlayerList(), &gOnlinePlayersLayout, ONLINE_FIELD_ROWS},
                          {Online_GetChatWindow(), &gOnlineChatLayout, ONLINE_FIELD_CHAT}};
  const i32 room = 1 + (choice >> 3) * 80;  // 1 .. 2481, the list view's 2,032 among them
  static char out[2600];
  for (const Table& t : tables) {
    t.screen->first_row = (choice & 7) * 4;
    std::memset(out, '#', sizeof out);
    out[0] = 0;
    t.screen->BuildText(out, room, t.layout, t.field);
    for (size_t k = static_cast<size_t>(room); k < sizeof out; ++k)
      if (out[k] != '#') std::abort();
    if (!std::memchr(out, 0, static_cast<size_t>(room))) std::abort();
  }
  Online_TestSetState(saved);
}
