// The online menus' tables: one screen object per table (terms of use,
// network configurations, sign-in rows, account form, lobbies, leagues,
// lobby users, chat, leader board, downloadable files). An object knows
// which rows exist, which are visible and which is selected, and writes its
// rows as positioned text through the list view's tabbed layout. It also
// answers the movie's per-row clips (the lag meters).
//
// The eleven objects are built once by this module's static initialiser and
// live for the whole run; they are reached through the accessors below.
// Nothing here is saved.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"
#include "screens/listview.h"

// The fields a screen answers; every other field gets nothing.
inline constexpr u16 ONLINE_FIELD_ROWS = 992;    // StatsDisp_Field
inline constexpr u16 ONLINE_FIELD_HEADER = 990;  // StatsTitle_Field
inline constexpr u16 ONLINE_FIELD_CHAT = 987;    // StatsTopA_Field

// The terms of use: a fixed table built from data/online/terms.txt.
inline constexpr i32 ONLINE_TERMS_LINES = 110;
inline constexpr i32 ONLINE_TERMS_WIDTH = 62;  // characters of the longest line
extern const char* const gOnlineTerms[ONLINE_TERMS_LINES];

// The base of the screen objects. The virtual slots keep this order.
class NetworkScreen {
 public:
  virtual ~NetworkScreen() = default;
  // 0: appends the field's laid-out text to out (at its terminator), never
  // writing past capacity bytes; a row that does not fit whole ends the text.
  virtual void BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) = 0;
  // 1: restarts the table for the menu `kind` (list slot 0).
  virtual void Reset(u16 kind) = 0;
  // 2: not called by the game; 0.
  virtual i32 Update() = 0;
  // 3: the clip of one row object (lag meter, voice icon) set to its frame,
  // or null: the message is a sprite or film-loop request about the object,
  // base the symbol of the first row's object.
  virtual void* GetRowObjectFrame(const ScreenMessage* message, u16 base);
  // 4, 5: the column cursor left and right (tables with columns).
  virtual void PrevColumn() {}
  virtual void NextColumn() {}
  // 6: row_count from the data source.
  virtual void RefreshCount() = 0;
  // 7: a row object's frame, 0 for none.
  virtual i32 GetRowFrame(u16 base, i32 row) = 0;

  // The selection one row down or up, the window following; no wrap.
  void SelectDown(i32 message);
  void SelectUp(i32 message);

  i32 first_row = 0;
  i32 last_row = 0;
  i32 selected_row = 0;
  i32 row_count = 0;
  i32 row_limit = 0;

 protected:
  // The start values of a Reset.
  void SetRows(i32 first, i32 last, i32 selected, i32 count, i32 limit);
  // last_row from first_row and the visible rows, not past the rows.
  void SetWindow(i32 visibleRows);
  // Scroll and cursor rows of list slot 0, then the list opened.
  void OpenList(u16 kind);
};

class PS2EulaScreen : public NetworkScreen {
 public:
  void BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) override;
  void Reset(u16 kind) override;
  i32 Update() override { return 0; }
  void RefreshCount() override;
  i32 GetRowFrame(u16, i32) override { return 0; }
};

class PS2OnlineConfigScreen : public NetworkScreen {
 public:
  void BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) override;
  void Reset(u16 kind) override;
  i32 Update() override { return 0; }
  void RefreshCount() override;
  i32 GetRowFrame(u16, i32) override { return 0; }
};

class PS2OnlineSignInScreen : public NetworkScreen {
 public:
  void BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) override;
  void Reset(u16 kind) override;
  i32 Update() override { return 0; }
  void RefreshCount() override {}
  i32 GetRowFrame(u16, i32) override { return 0; }
};

class PS2OnlineAccountCreationScreen : public NetworkScreen {
 public:
  void BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) override;
  void Reset(u16 kind) override;
  i32 Update() override { return 0; }
  void RefreshCount() override {}
  i32 GetRowFrame(u16, i32) override { return 0; }
};

// Lobby categories by the first letter of a lobby's name.
enum OnlineLobbyCategory : i32 {
  LOBBY_CATEGORY_EXHIBITION = 0,  // E
  LOBBY_CATEGORY_ROOKIE = 1,      // R
  LOBBY_CATEGORY_PRO = 2,         // P
  LOBBY_CATEGORY_ALL_STAR = 3,    // A
  LOBBY_CATEGORY_LEGEND = 4,      // L
  LOBBY_CATEGORIES = 5,
};
// The category of a lobby name, -1 for none.
i32 OnlineScreens_CategoryOfName(const char* name);
// The lobby slots the session manager keeps.
inline constexpr i32 ONLINE_LOBBY_ENTRIES = 64;
inline constexpr i32 ONLINE_LOBBY_ENTRY_NAME = 64;

class PS2OnlineLobbySelectScreen : public NetworkScreen {
 public:
  void BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) override;
  void Reset(u16 kind) override;
  i32 Update() override { return 0; }
  void RefreshCount() override;
  i32 GetRowFrame(u16, i32) override { return 0; }

  void RebuildLobbyLists();
  i32 RefreshLobbies();
  i32 GetSelectedLobby();
  const char* GetSelectedLobbyName();
  const char* GetCategoryName() const;
  void NextCategory();
  void PrevCategory();
  const char* SelectLobbyByIndex(i32 lobbyIndex);
  // Entries of a category's list (tests and the menus' messages).
  i32 GetListSize(i32 category) const;
  i32 GetListLobby(i32 category, i32 entry) const;

  // The category shown (0-4): also the level of a match arranged here.
  i32 category = 0;

 private:
  struct Entry {
    char name[ONLINE_LOBBY_ENTRY_NAME];
    i32 lobby;
  };
  Entry lists_[LOBBY_CATEGORIES][ONLINE_LOBBY_ENTRIES] = {};
  i32 sizes_[LOBBY_CATEGORIES] = {};
};

inline constexpr i32 ONLINE_LEAGUES = 4;

class PS2OnlineLeagueSelectScreen : public NetworkScreen {
 public:
  void BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) override;
  void Reset(u16 kind) override;
  i32 Update() override { return 0; }
  void RefreshCount() override {}
  i32 GetRowFrame(u16, i32) override { return 0; }

  void AddLeague(i32 id, i32 players, i32 games);
  i32 GetSelectedLeague() const;

  i32 league_ids[ONLINE_LEAGUES] = {};
  i32 league_players[ONLINE_LEAGUES] = {};
  i32 league_games[ONLINE_LEAGUES] = {};
  i32 leagues_ready = 0;
};

class PS2OnlineLobbyScreenPlayerList : public NetworkScreen {
 public:
  void BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) override;
  void Reset(u16 kind) override;
  i32 Update() override { return 0; }
  void PrevColumn() override;
  void NextColumn() override;
  void RefreshCount() override;
  i32 GetRowFrame(u16 base, i32 row) override;
  // 8
  virtual i32 GetRowCount() { return row_count; }

  i32 column = 3;

 protected:
  // The row count refreshed; a changed count moves the selection up one.
  void RefreshAndFollow();
};

// A league's match settings, decoded from its 3-byte record.
struct LeagueGameSettings {
  i8 team;        // 0-30
  i8 option;      // 0-15
  i8 difficulty;  // 0-4
  i8 innings;     // 1-15
  i8 flag7;
  i8 home_flag;
  i8 flag5;
  i8 flag4;
};
static_assert(sizeof(LeagueGameSettings) == 8);

class PS2OnlineLeagueScreenPlayerList : public PS2OnlineLobbyScreenPlayerList {
 public:
  void BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) override;
  // Null changes nothing.
  void SetGameSettings(const u8* bytes);

  LeagueGameSettings settings = {0, 0, 0, 9, 0, 0, 0, 0};  // none decoded yet: 9 innings
};

// The chat store: a line keeps at most 63 characters (the "[name] " prefix
// of a 15-character name and a 20-character line fit); the oldest line goes
// once the store passes its 3,000 lines.
inline constexpr i32 ONLINE_CHAT_LINE = 64;
inline constexpr i32 ONLINE_CHAT_LINES = 3000;

class PS2OnlineLobbyScreenChatWindow : public NetworkScreen {
 public:
  void BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) override;
  void Reset(u16 kind) override;
  i32 Update() override { return 0; }
  void RefreshCount() override;
  i32 GetRowFrame(u16, i32) override { return 0; }
  // 8, 9
  virtual void AddLine(const char* text);
  virtual void Clear();

  i32 GetLineCount() const { return count_; }
  const char* GetLine(i32 line) const;  // oldest first; "" outside

 private:
  char lines_[ONLINE_CHAT_LINES][ONLINE_CHAT_LINE] = {};
  i32 head_ = 0;  // the oldest line's slot
  i32 count_ = 0;
};

inline constexpr i32 ONLINE_BOARD_PAGE = 25;

class LeaderBoardScreen : public NetworkScreen {
 public:
  void BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) override;
  void Reset(u16 kind) override;
  i32 Update() override;
  void PrevColumn() override;
  void NextColumn() override;
  void RefreshCount() override;
  i32 GetRowFrame(u16, i32) override { return 0; }
  // 8, 9, 10
  virtual void PrevPage(i32 board);
  virtual void NextPage(i32 board);
  virtual void RefreshTotal();

  i32 column = 2;
  i32 page = 1;
  i32 total_entries = 0;

 private:
  void AfterPageChange(i32 board);
};

inline constexpr i32 ONLINE_DOWNLOAD_ENTRIES = 256;

class DownloadedContentScreen : public NetworkScreen {
 public:
  void BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) override;
  void Reset(u16 kind) override;
  i32 Update() override { return 0; }
  void RefreshCount() override;
  i32 GetRowFrame(u16, i32) override { return 0; }
  // Index outside the table: nothing.
  void SetEntrySize(i32 index, u32 bytes);

  i32 sizes_kb[ONLINE_DOWNLOAD_ENTRIES] = {};
};

// ---- The objects ----
PS2EulaScreen* Online_GetEulaScreen();
PS2OnlineConfigScreen* Online_GetConfigScreen();
PS2OnlineSignInScreen* Online_GetSignInScreen();
PS2OnlineLobbySelectScreen* Online_GetLobbySelectScreen();
PS2OnlineLeagueSelectScreen* Online_GetLeagueSelectScreen();
PS2OnlineLobbyScreenPlayerList* Online_GetLobbyScreenPlayerList();
PS2OnlineLeagueScreenPlayerList* Online_GetLeagueScreenPlayerList();
PS2OnlineLobbyScreenChatWindow* Online_GetChatWindow();
PS2OnlineAccountCreationScreen* Online_GetAccountCreationScreen();
LeaderBoardScreen* Online_GetLeaderBoardScreen();
DownloadedContentScreen* Online_GetDownloadedContentScreen();

// The lobby select screen's category (0 exhibition, 1-4 the ranked levels):
// the level of the match arranged there.
int OnlineLobbySelect_GetCategory();

// ---- The signed-in user (the online menus' sign-in buffers, 16 bytes) ----
// The text, or null when it is empty.
const char* Online_NonEmpty(const char* text);
char* Online_GetSignInName();
char* Online_GetSignInPassword();

// ---- The account form's checked getters: a text, or null when empty ----
char* AccountForm_GetUserName();
// The name with its trailing spaces removed in place; the field even when
// it is empty.
char* AccountForm_GetUserNameTrimmed();
char* AccountForm_GetPassword();
char* AccountForm_GetPasswordAgain();
char* AccountForm_GetFirstName();
char* AccountForm_GetLastName();
const char* AccountForm_GetBirthMonthName();
i32 AccountForm_GetBirthDay();
i32 AccountForm_GetBirthYear();
char* AccountForm_GetEmail();
char* AccountForm_GetZipCode();
// At least 7 characters, a dot and three characters at the end, and an "@"
// with something before it and at least five characters after it.
bool AccountForm_IsValidEmail(const char* text);
// "st", "nd", "rd" or "th" for a day of the month.
const char* AccountForm_DaySuffix(i32 day);
