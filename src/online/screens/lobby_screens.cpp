// The lobby tables: lobbies by category, the leagues, the users of a lobby
// or league lobby with their lag meters, and the chat window's store.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/shell.h"
#include "online/onlinestats.h"
#include "online/screens/online_screens_local.h"
#include "online/session.h"
#include "screens/listview.h"

namespace {

// Builds the lobby, league and user tables and keeps the chat lines. The lobby table works from
// per-category lists that RebuildLobbyLists fills from the session. Their entries hold session
// indices, so RefreshLobbies has to run again whenever the session's lobbies change. Leagues are
// added one by one after Reset, whereas the user lists read the session afresh on every build.
// Chat lines live in a ring that AddLine writes and BuildText reads.
constexpr i32 kLobbyRows = 8;
constexpr i32 kPlayerRows = 10;
constexpr i32 kChatRows = 7;
constexpr const char* kCategoryNames[LOBBY_CATEGORIES] = {"Exhibition", "Rookie", "Pro", "All-Star", "Legend"};
// Same order as kCategoryNames, and the position is the category number. The letters must stay
// distinct, since the lookup stops at the first match.
constexpr char kCategoryLetters[LOBBY_CATEGORIES] = {'E', 'R', 'P', 'A', 'L'};

bool Ready() { return Online_GetState() == ONLINE_READY; }

// Lag meter frames by ping: below 100 ms the full meter (6), one bar less
// for each further 100 ms, 1 from 500 ms on. -1 (none measured) reads full.
i32 PingFrame(i32 ping) {
  if (ping < 100) return 6;
  if (ping < 200) return 5;
  if (ping < 300) return 4;
  if (ping < 400) return 3;
  if (ping < 500) return 2;
  return 1;
}

}  // namespace

int OnlineLobbySelect_GetCategory() {
  const i32 c = Online_GetLobbySelectScreen()->category;
  return c >= 0 && c < LOBBY_CATEGORIES ? c : 0;
}

// Only the first letter counts, in either case: "rookie 2" gives 1 and "Pro" gives 2. A null or
// empty name, or another first character, gives -1.
i32 OnlineScreens_CategoryOfName(const char* name) {
  if (!name) return -1;
  char c = name[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (i32 k = 0; k < LOBBY_CATEGORIES; ++k)
    if (kCategoryLetters[k] == c) return k;
  return -1;
}

// ---- Lobby select ----

void PS2OnlineLobbySelectScreen::RefreshCount() {
  row_count = category >= 0 && category < LOBBY_CATEGORIES ? sizes_[category] : 0;
}

void PS2OnlineLobbySelectScreen::Reset(u16 kind) {
  SetRows(0, 0, 0, 0, 128);
  OpenList(kind);
}

i32 PS2OnlineLobbySelectScreen::GetListSize(i32 c) const {
  return c >= 0 && c < LOBBY_CATEGORIES ? sizes_[c] : 0;
}
// Turns a place in a category's list into the session's lobby index, or -1 when there is no such
// entry.
i32 PS2OnlineLobbySelectScreen::GetListLobby(i32 c, i32 entry) const {
  return entry >= 0 && entry < GetListSize(c) ? lists_[c][entry].lobby : -1;
}

void PS2OnlineLobbySelectScreen::RebuildLobbyLists() {
  // Only the sizes are reset. Old entries stay in lists_ but lie beyond the size until they are
  // overwritten.
  for (i32& n : sizes_) n = 0;
  const int count = Online_GetLobbyCount();
  for (int i = 0; i < count; ++i) {
    const char* name = Online_GetLobbyName(i);
    const i32 c = OnlineScreens_CategoryOfName(name);
    // Lobbies without a known category, and those beyond a category's capacity, are left out of
    // the table.
    if (c < 0 || sizes_[c] >= ONLINE_LOBBY_ENTRIES) continue;
    Entry& e = lists_[c][sizes_[c]++];
    OnlineScreens_CleanText(e.name, sizeof e.name, name);
    // The session index is kept because filtering by category breaks the link between row and
    // lobby.
    e.lobby = i;
  }
}

// Returns 0 and leaves the old lists alone while the session is not ready.
i32 PS2OnlineLobbySelectScreen::RefreshLobbies() {
  if (!Ready()) return 0;
  RebuildLobbyLists();
  // Called for its side effect: it shows the notice and leaves the menu when the selected category
  // has nothing to select. The result is not needed.
  GetSelectedLobby();
  return 1;
}

// More than a getter: in the Legend and All-Star categories a selection outside the list opens a
// dialog and goes back to the previous page. The 0 returned without a selection is also the first
// lobby's index, so callers cannot tell the two apart.
i32 PS2OnlineLobbySelectScreen::GetSelectedLobby() {
  const i32 c = category >= 0 && category < LOBBY_CATEGORIES ? category : 0;
  if (selected_row >= 0 && selected_row < sizes_[c]) return lists_[c][selected_row].lobby;
  if (c == LOBBY_CATEGORY_LEGEND || c == LOBBY_CATEGORY_ALL_STAR) {
    DMV_ShowCustomTextDialog("There are no lobbies at this time.");
    Screen_GotoMenu(nullptr, SYM_PreviousPage);
  }
  return 0;
}

// Goes through GetSelectedLobby, so asking for the name can also open the dialog and change the
// menu.
const char* PS2OnlineLobbySelectScreen::GetSelectedLobbyName() { return Online_GetLobbyName(GetSelectedLobby()); }

const char* PS2OnlineLobbySelectScreen::GetCategoryName() const {
  return kCategoryNames[category >= 0 && category < LOBBY_CATEGORIES ? category : 0];
}

void PS2OnlineLobbySelectScreen::NextCategory() {
  // Wraps from the last category to the first. row_count still belongs to the old category until
  // the next BuildText refreshes it.
  category = category >= LOBBY_CATEGORIES - 1 ? 0 : category + 1;
  selected_row = 0;
  ListView_SetScrollRow(0, first_row);
  ListView_SetCursorRow(0, -first_row);
}

void PS2OnlineLobbySelectScreen::PrevCategory() {
  category = category <= 0 ? LOBBY_CATEGORIES - 1 : category - 1;
  selected_row = 0;
  ListView_SetScrollRow(0, first_row);
  ListView_SetCursorRow(0, -first_row);
}

// Moves the selection to a lobby given by session index, using the lists as last rebuilt. With
// lobbies "Rookie 1", "Pro 1" and "Rookie 2", index 2 selects category 1, row 1. A name without a
// category keeps the current one, and a lobby not found leaves row 0 selected.
const char* PS2OnlineLobbySelectScreen::SelectLobbyByIndex(i32 lobbyIndex) {
  const char* name = Online_GetLobbyName(lobbyIndex);
  const i32 c = OnlineScreens_CategoryOfName(name);
  if (c >= 0) category = c;
  selected_row = 0;
  for (i32 k = 0; k < sizes_[category]; ++k)
    if (lists_[category][k].lobby == lobbyIndex) {
      selected_row = k;
      break;
    }
  return name;
}

void PS2OnlineLobbySelectScreen::BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) {
  if (!OnlineScreens_CanBuild(out, capacity, layout) || !DMV_IsNoDialogOpen()) return;
  RefreshCount();
  SetWindow(kLobbyRows);
  if (field == ONLINE_FIELD_HEADER) {
    OnlineScreens_AppendLine(out, capacity, "Name\tPlayers\tGames", layout);
    return;
  }
  if (field != ONLINE_FIELD_ROWS) return;
  // Tested after the header, so an empty category still gets its column titles, and before Ready,
  // so the notice does not depend on the session's state.
  if (row_count < 1) {
    char line[96];
    std::snprintf(line, sizeof line, "There are no %s lobbies at this time.", GetCategoryName());
    OnlineScreens_AppendLine(out, capacity, line, layout);
    return;
  }
  if (!Ready()) return;
  for (i32 r = first_row; r <= last_row; ++r) {
    if (r < 0 || r >= sizes_[category]) break;
    const Entry& e = lists_[category][r];
    char line[160];
    // The name is the copy made at the last rebuild, while the player and game counts are read
    // from the session on each build.
    std::snprintf(line, sizeof line, "%s \t%d\t%d", e.name, Online_GetLobbyPlayers(e.lobby),
                  Online_GetLobbyGames(e.lobby));
    if (!OnlineScreens_AppendLine(out, capacity, line, layout)) return;
  }
}

// ---- League select ----

void PS2OnlineLeagueSelectScreen::Reset(u16 kind) {
  SetRows(0, 0, 0, 0, ONLINE_LEAGUES);
  OpenList(kind);
  for (i32 k = 0; k < ONLINE_LEAGUES; ++k) league_ids[k] = league_players[k] = league_games[k] = 0;
  leagues_ready = 1;
}

// Appends at row_count, so the order of calls sets the row order. BuildText takes the name of row
// k from league block k, so leagues must be added in the order of those blocks.
void PS2OnlineLeagueSelectScreen::AddLeague(i32 id, i32 players, i32 games) {
  if (row_count < 0 || row_count >= ONLINE_LEAGUES) return;  // the table holds four
  league_ids[row_count] = id;
  league_players[row_count] = players;
  league_games[row_count] = games;
  ++row_count;
  // Grows with the table so that the range covers every league added.
  last_row = row_count - 1;
}

i32 PS2OnlineLeagueSelectScreen::GetSelectedLeague() const {
  // The row is checked against the table size, not row_count. A row past the added leagues yields
  // the 0 that Reset stored there.
  if (row_count < 1 || selected_row < 0 || selected_row >= ONLINE_LEAGUES) return 0;
  return league_ids[selected_row];
}

void PS2OnlineLeagueSelectScreen::BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) {
  if (!OnlineScreens_CanBuild(out, capacity, layout) || row_count < 1) return;
  if (field == ONLINE_FIELD_HEADER) {
    OnlineScreens_AppendLine(out, capacity, "Name\tPlayers\tGames", layout);
    return;
  }
  if (field != ONLINE_FIELD_ROWS || !Ready()) return;
  for (i32 r = 0; r < row_count && r < ONLINE_LEAGUES; ++r) {
    char name[33], line[96];
    // The league's name is read from the start of its record block; the local buffer keeps at most
    // 32 characters of it.
    OnlineScreens_CleanText(name, sizeof name, reinterpret_cast<const char*>(OnlineStats_GetLeagueBlock(r)));
    std::snprintf(line, sizeof line, "%s \t%d\t%d", name, league_players[r], league_games[r]);
    if (!OnlineScreens_AppendLine(out, capacity, line, layout)) return;
  }
}

// ---- Player lists ----

void PS2OnlineLobbyScreenPlayerList::RefreshCount() {
  // While the session is not ready the last count stands, so a brief loss of readiness does not
  // look like users leaving.
  if (Ready()) row_count = Online_GetUserCount();
}

void PS2OnlineLobbyScreenPlayerList::Reset(u16 kind) {
  SetRows(0, 0, 0, 0, 100);
  column = 3;
  ListView_SetScrollRow(0, first_row);
  ListView_SetCursorRow(0, selected_row - first_row);
  ListView_SetColumnCursor(0, 3);
  ListView_Open(0, kind, 1);
}

void PS2OnlineLobbyScreenPlayerList::PrevColumn() {
  // The cursor runs over columns 3 to 7 and wraps at both ends: 4 goes to 3, and 3 goes to 7.
  column = column < 4 ? 7 : column - 1;
  ListView_SetColumnCursor(0, column);
}

void PS2OnlineLobbyScreenPlayerList::NextColumn() {
  column = column > 6 ? 3 : column + 1;
  ListView_SetColumnCursor(0, column);
}

// Meters show for the other users (rows from 1 on) that answered the lobby
// ping as this game does (their pong flag); none while a dialog is open.
i32 PS2OnlineLobbyScreenPlayerList::GetRowFrame(u16 base, i32 row) {
  if (base != SYM_Lag1_Meter || row < 1 || !DMV_IsNoDialogOpen()) return 0;
  if (!Online_GetUserPongFlag(row)) return 0;
  return PingFrame(Online_GetUserPing(row));
}

// When the user count has changed since the last build, the selection moves up one row, stopping
// at 0: row 3 becomes 2 whether one user left or several did. The old count must be taken before
// RefreshCount overwrites it. A second build with the same count moves nothing.
void PS2OnlineLobbyScreenPlayerList::RefreshAndFollow() {
  const i32 before = row_count;
  RefreshCount();
  if (row_count != before && selected_row > 0) --selected_row;
}

void PS2OnlineLobbyScreenPlayerList::BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) {
  if (!OnlineScreens_CanBuild(out, capacity, layout) || !DMV_IsNoDialogOpen()) return;
  RefreshAndFollow();
  SetWindow(kPlayerRows);
  if (field == ONLINE_FIELD_HEADER) {
    OnlineScreens_AppendLine(out, capacity, " \tName\t \tRank\tWins\tLosses\tQuits\t  ", layout);
    return;
  }
  if (field != ONLINE_FIELD_ROWS || !Ready()) return;
  for (i32 r = first_row; r <= last_row; ++r) {
    const LobbyUserRecord* user = Online_GetUserByIndex(r);
    // The session may have no record for a row of the window; the list ends there.
    if (!user) break;
    char name[sizeof user->name], line[160];
    OnlineScreens_CleanText(name, sizeof name, user->name);
    const u8* d = user->user_data;
    // The first four bytes of the user data fill the Rank, Wins, Losses and Quits columns in that
    // order, so each can show at most 255.
    std::snprintf(line, sizeof line, " \t%s\t \t%u\t%u\t%u\t%u\t  ", name, d[0], d[1], d[2], d[3]);
    if (!OnlineScreens_AppendLine(out, capacity, line, layout)) return;
  }
}

void PS2OnlineLeagueScreenPlayerList::BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) {
  // Unlike the lobby's player list, this one has no dialog test and keeps drawing while a dialog
  // is open.
  if (!OnlineScreens_CanBuild(out, capacity, layout)) return;
  RefreshAndFollow();
  SetWindow(kPlayerRows);
  if (field == ONLINE_FIELD_HEADER) {
    OnlineScreens_AppendLine(out, capacity, " \tName", layout);
    return;
  }
  if (field != ONLINE_FIELD_ROWS || !Ready()) return;
  for (i32 r = first_row; r <= last_row; ++r) {
    const LobbyUserRecord* user = Online_GetUserByIndex(r);
    if (!user) break;
    char name[sizeof user->name], line[96];
    OnlineScreens_CleanText(name, sizeof name, user->name);
    std::snprintf(line, sizeof line, " \t%s", name);
    if (!OnlineScreens_AppendLine(out, capacity, line, layout)) return;
  }
}

// Unpacks three bytes into the game settings, replacing values out of range. Bytes 0x05, 0x23,
// 0xC7 give team 5, option 3, difficulty 2, innings 7, flag7 and home_flag 1, flag5 and flag4 0.
// The caller must supply at least three bytes; null leaves the settings unchanged.
void PS2OnlineLeagueScreenPlayerList::SetGameSettings(const u8* bytes) {
  if (!bytes) return;
  const i8 b0 = static_cast<i8>(bytes[0]), b1 = static_cast<i8>(bytes[1]);
  const u8 b2 = bytes[2];
  // Read as signed, so bytes from 0x80 up are negative and become team 0, like those above 30.
  settings.team = b0 >= 0 && b0 <= 30 ? b0 : 0;
  settings.option = static_cast<i8>(bytes[1] & 0x0F);
  const i8 level = static_cast<i8>(b1 >> 4);
  // The upper half of the byte keeps its sign, so 8 to 15 arrive as negative numbers. They and 5
  // to 7 fall back to 1.
  settings.difficulty = level >= 0 && level <= 4 ? level : 1;
  // Zero innings means the full nine.
  settings.innings = static_cast<i8>((b2 & 0x0F) ? (b2 & 0x0F) : 9);
  settings.flag7 = static_cast<i8>((b2 >> 7) & 1);
  settings.home_flag = static_cast<i8>((b2 >> 6) & 1);
  settings.flag5 = static_cast<i8>((b2 >> 5) & 1);
  settings.flag4 = static_cast<i8>((b2 >> 4) & 1);
}

// ---- Chat window ----

void PS2OnlineLobbyScreenChatWindow::RefreshCount() { row_count = count_; }

const char* PS2OnlineLobbyScreenChatWindow::GetLine(i32 line) const {
  if (line < 0 || line >= count_) return "";
  return lines_[(head_ + line) % ONLINE_CHAT_LINES];
}

void PS2OnlineLobbyScreenChatWindow::AddLine(const char* text) {
  if (!text || !text[0]) return;
  if (count_ == ONLINE_CHAT_LINES) {  // the store is full: the oldest goes
    // Moving the head drops the oldest line without copying the others. The slot it frees is the
    // one the new line takes below.
    head_ = (head_ + 1) % ONLINE_CHAT_LINES;
    --count_;
  }
  char* slot = lines_[(head_ + count_) % ONLINE_CHAT_LINES];
  std::strncpy(slot, text, ONLINE_CHAT_LINE - 1);
  // strncpy writes no terminator when the text fills the slot, so longer lines are cut and closed
  // here.
  slot[ONLINE_CHAT_LINE - 1] = 0;
  ++count_;
}

// The text stays in lines_, but GetLine cannot reach it once count_ is 0.
void PS2OnlineLobbyScreenChatWindow::Clear() {
  head_ = 0;
  count_ = 0;
}

void PS2OnlineLobbyScreenChatWindow::Reset(u16 kind) {
  const i32 lines = count_;
  selected_row = lines > 0 ? lines - 1 : 0;
  last_row = selected_row;
  // Opens at the newest line with up to seven in view: 10 lines give rows 3 to 9, and 4 lines give
  // rows 0 to 3.
  first_row = last_row - (kChatRows - 1) > 0 ? last_row - (kChatRows - 1) : 0;
  row_count = lines;
  row_limit = ONLINE_CHAT_LINES;
  ListView_SetScrollRow(0, first_row);
  ListView_SetCursorRow(0, selected_row);
  ListView_Open(0, kind, 1);
}

void PS2OnlineLobbyScreenChatWindow::BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) {
  if (!OnlineScreens_CanBuild(out, capacity, layout)) return;
  RefreshCount();
  SetWindow(kChatRows);
  // The chat text has a field of its own, so a request for the ordinary rows adds nothing here.
  if (field != ONLINE_FIELD_CHAT) return;
  for (i32 r = first_row; r <= last_row; ++r) {
    char line[ONLINE_CHAT_LINE];
    OnlineScreens_CleanText(line, sizeof line, GetLine(r));
    if (!OnlineScreens_AppendLine(out, capacity, line, layout)) return;
  }
}
