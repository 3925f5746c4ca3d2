// The screen objects' shared operations, the row writer and the objects
// themselves with their accessors.
#include <cstring>
#include <new>

#include "base/staticinit.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "online/screens/online_screens_local.h"
#include "screens/listview.h"

namespace {

// Room for one laid-out row: a row holds at most 8 cells of at most 127
// characters each, with a pen move and colour code per cell.
constexpr i32 kRowRoom = 1280;

// Gives capacity itself when no terminator lies within it, which the caller takes as a full
// buffer.
i32 TextLength(const char* out, i32 capacity) {
  i32 n = 0;
  while (n < capacity && out[n]) ++n;
  return n;
}

}  // namespace

// The line is laid out in a buffer of its own first, so out stays untouched until the whole row is
// known to fit. A null line is laid out as an empty one.
bool OnlineScreens_AppendLine(char* out, i32 capacity, const char* line, const ListLayout* layout) {
  if (!OnlineScreens_CanBuild(out, capacity, layout)) return false;
  char row[kRowRoom];
  row[0] = 0;
  const i32 n = StatTable_LayoutTabbedText(row, kRowRoom, line ? line : "", layout);
  const i32 used = TextLength(out, capacity);
  // A row that reaches the end of kRowRoom counts as cut and is refused. The + 1 is the
  // terminator: with capacity 100 and used 90, n = 9 just fits and n = 10 does not.
  if (used >= capacity || n <= 0 || n >= kRowRoom - 1 || used + n + 1 > capacity) return false;
  std::memcpy(out + used, row, static_cast<size_t>(n) + 1);
  return true;
}

// Dropped bytes still count against cap: with cap 5, the text a, tab, b, c, d has four bytes read
// and gives "abc". The bytes are compared as u8 so that those from 128 up are kept; as signed
// chars they would be negative and fall under 32.
void OnlineScreens_CleanText(char* out, size_t cap, const char* text) {
  if (!out || cap == 0) return;
  size_t n = 0;
  const u8* p = reinterpret_cast<const u8*>(text ? text : "");
  for (size_t i = 0; i + 1 < cap && p[i]; ++i)
    if (p[i] >= 32) out[n++] = static_cast<char>(p[i]);
  out[n] = 0;
}

// ---- The base ----

void NetworkScreen::SetRows(i32 first, i32 last, i32 selected, i32 count, i32 limit) {
  first_row = first;
  last_row = last;
  selected_row = selected;
  row_count = count;
  row_limit = limit;
}

// With first_row 0, ten visible rows and four rows in all, last_row is first 9 and then cut to 3;
// with no rows it becomes -1.
void NetworkScreen::SetWindow(i32 visibleRows) {
  last_row = first_row + (visibleRows - 1);
  if (row_count - 1 < last_row) last_row = row_count - 1;
}

void NetworkScreen::OpenList(u16 kind) {
  ListView_SetScrollRow(0, first_row);
  // The list's cursor counts from the top of the window: row 12 selected in a window that starts
  // at 5 is cursor row 7.
  ListView_SetCursorRow(0, selected_row - first_row);
  ListView_Open(0, kind, 1);
}

void NetworkScreen::SelectDown(i32 /*message*/) {
  RefreshCount();
  if (row_count > 0 && selected_row != row_count - 1) {
    ++selected_row;
    // Both ends move by one together, so the window keeps its height while it follows the
    // selection.
    if (selected_row > last_row) {
      ++first_row;
      ++last_row;
    }
  }
  ListView_SetScrollRow(0, first_row);
  ListView_SetCursorRow(0, selected_row - first_row);
}

void NetworkScreen::SelectUp(i32 /*message*/) {
  RefreshCount();
  if (selected_row > 0) {
    --selected_row;
    if (selected_row < first_row) {
      --first_row;
      --last_row;
    }
  }
  ListView_SetScrollRow(0, first_row);
  ListView_SetCursorRow(0, selected_row - first_row);
}

// The symbols of the row objects run on from base, so the distance from base is the place in the
// window: base 200, object 203 and first_row 5 give row 8. The count is refreshed first because
// the row is checked against it.
void* NetworkScreen::GetRowObjectFrame(const ScreenMessage* message, u16 base) {
  RefreshCount();
  if (!message || !message->reply) return nullptr;
  const i32 offset = static_cast<i32>(message->object) - static_cast<i32>(base);
  if (offset < 0) return nullptr;
  const i32 row = first_row + offset;
  if (row >= row_count) return nullptr;
  const i32 frame = GetRowFrame(base, row);
  if (frame < 1) return nullptr;
  Flash_ClipGotoFrame(static_cast<const FlashObjectRef*>(message->reply), frame);
  return message->reply;
}

// ---- The objects: built by the static initialiser, destroyed after an
// orderly shut-down; never saved. ----

namespace {

// The object is built in the holder's own bytes, so it keeps one address through a rebuild, though
// its fields start anew. Destroy nulls the pointer, which makes a second call harmless.
template <class T>
struct Holder {
  alignas(T) unsigned char bytes[sizeof(T)];
  T* object = nullptr;
  void Build() {
    Destroy();
    object = new (bytes) T();
  }
  void Destroy() {
    if (object) object->~T();
    object = nullptr;
  }
};

Holder<PS2EulaScreen> sEula;
Holder<PS2OnlineConfigScreen> sConfig;
Holder<PS2OnlineSignInScreen> sSignIn;
Holder<PS2OnlineLobbySelectScreen> sLobbySelect;
Holder<PS2OnlineLeagueSelectScreen> sLeagueSelect;
Holder<PS2OnlineLobbyScreenPlayerList> sLobbyPlayers;
Holder<PS2OnlineLeagueScreenPlayerList> sLeaguePlayers;
Holder<PS2OnlineLobbyScreenChatWindow> sChat;
Holder<PS2OnlineAccountCreationScreen> sAccount;
Holder<LeaderBoardScreen> sLeaders;
Holder<DownloadedContentScreen> sDownloads;

// The start values of the table of screens (first, last, selected, count,
// limit); Reset sets them again for each visit.
template <class T>
void Start(Holder<T>& h, i32 first, i32 last, i32 selected, i32 count, i32 limit) {
  h.Build();
  NetworkScreen* s = h.object;
  s->first_row = first;
  s->last_row = last;
  s->selected_row = selected;
  s->row_count = count;
  s->row_limit = limit;
}

void BuildScreens() {
  Start(sEula, 0, 9, 0, ONLINE_TERMS_LINES, ONLINE_TERMS_LINES);
  Start(sConfig, 0, 0, 0, 0, 8);
  Start(sSignIn, 0, 1, 0, 2, 2);
  Start(sAccount, 0, 9, 0, 10, 10);
  Start(sLobbySelect, 0, 0, 0, 0, 128);
  Start(sLeagueSelect, 0, 0, 0, 0, ONLINE_LEAGUES);
  Start(sLobbyPlayers, 0, 0, 0, 0, 100);
  Start(sLeaguePlayers, 0, 0, 0, 0, 100);
  Start(sChat, 0, 0, 0, 0, ONLINE_CHAT_LINES);
  Start(sLeaders, 0, 11, 0, 0, ONLINE_BOARD_PAGE);
  Start(sDownloads, 0, 11, 0, 0, 100);
}

// The reverse of the order in BuildScreens; a new screen belongs in both lists.
void DestroyScreens() {
  sDownloads.Destroy();
  sLeaders.Destroy();
  sChat.Destroy();
  sLeaguePlayers.Destroy();
  sLobbyPlayers.Destroy();
  sLeagueSelect.Destroy();
  sLobbySelect.Destroy();
  sAccount.Destroy();
  sSignIn.Destroy();
  sConfig.Destroy();
  sEula.Destroy();
}

StaticInitRegistrar sOnlineScreensInit(60, "online screens", BuildScreens, DestroyScreens);

// An accessor asked before the initialisers ran (a tool that skips them)
// still gets its object.
template <class T>
T* Get(Holder<T>& h) {
  // One empty holder builds the whole set, so a screen already there would go back to its start
  // values too.
  if (!h.object) BuildScreens();
  return h.object;
}

}  // namespace

PS2EulaScreen* Online_GetEulaScreen() { return Get(sEula); }
PS2OnlineConfigScreen* Online_GetConfigScreen() { return Get(sConfig); }
PS2OnlineSignInScreen* Online_GetSignInScreen() { return Get(sSignIn); }
PS2OnlineLobbySelectScreen* Online_GetLobbySelectScreen() { return Get(sLobbySelect); }
PS2OnlineLeagueSelectScreen* Online_GetLeagueSelectScreen() { return Get(sLeagueSelect); }
PS2OnlineLobbyScreenPlayerList* Online_GetLobbyScreenPlayerList() { return Get(sLobbyPlayers); }
PS2OnlineLeagueScreenPlayerList* Online_GetLeagueScreenPlayerList() { return Get(sLeaguePlayers); }
PS2OnlineLobbyScreenChatWindow* Online_GetChatWindow() { return Get(sChat); }
PS2OnlineAccountCreationScreen* Online_GetAccountCreationScreen() { return Get(sAccount); }
LeaderBoardScreen* Online_GetLeaderBoardScreen() { return Get(sLeaders); }
DownloadedContentScreen* Online_GetDownloadedContentScreen() { return Get(sDownloads); }
