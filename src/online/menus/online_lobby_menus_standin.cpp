// Stand-ins of the lobby, league, challenge, leader-board, news and download
// menus' groups until they exist: no test matches, so every message of those
// menus goes on to the common end.
#include "online/menus/online_menu_groups.h"

bool OnlineGroup_LobbySel(const ScreenMessage&, void**) { return false; }
bool OnlineGroup_Lobby(const ScreenMessage&, void**) { return false; }
bool OnlineGroup_LobbyBottom(const ScreenMessage&, void**) { return false; }
bool OnlineGroup_LobbyKeyboard(const ScreenMessage&, void**) { return false; }
bool OnlineGroup_LeagueList(const ScreenMessage&, void**) { return false; }
bool OnlineGroup_LeagueLobby(const ScreenMessage&, void**) { return false; }
bool OnlineGroup_LeagueLobbyBottom(const ScreenMessage&, void**) { return false; }
bool OnlineGroup_UserCard(const ScreenMessage&, void**) { return false; }
bool OnlineGroup_Challenge(const ScreenMessage&, void**) { return false; }
bool OnlineGroup_Leaders(const ScreenMessage&, void**) { return false; }
bool OnlineGroup_News(const ScreenMessage&, void**) { return false; }
bool OnlineGroup_Download(const ScreenMessage&, void**) { return false; }
