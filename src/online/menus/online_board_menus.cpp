// The leader board, news and download menus: the board of a lobby level
// from the statistics server, page by page with its sort column; the news
// text from the news server; the roster files of the roster server, listed
// beside the memory card's saves and downloaded one at a time. The fetches
// run in the progress boxes (online_waits.cpp); the download page shares
// the save screens' card steps.
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "online/http/download.h"
#include "online/menus/online_menu_groups.h"
#include "online/menus/online_menu_state.h"
#include "online/online_waits.h"
#include "online/onlinestats.h"
#include "online/screens/online_screens.h"
#include "online/flow.h"
#include "online/stats/statsclient.h"
#include "save/save_menus.h"
#include "screens/listview.h"

namespace {

constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

void* Refused() { return Screen_ReplyInt(REPLY_REFUSED); }
bool Answer(void** answer, void* value) {
  *answer = value;
  return true;
}
void OpenWait(DialogAnswerFn fn) { DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, fn); }

// The board never shows the exhibition level: a step that lands on it
// takes one step more.
void StepLevel(bool forward) {
  PS2OnlineLobbySelectScreen* levels = Online_GetLobbySelectScreen();
  if (forward) levels->NextCategory();
  else levels->PrevCategory();
  if (levels->category == LOBBY_CATEGORY_EXHIBITION) {
    if (forward) levels->NextCategory();
    else levels->PrevCategory();
  }
}

// The running statistics exchange is cancelled before every new fetch.
void* FetchLevel(bool forward) {
  StatsServer_Reset();
  StepLevel(forward);
  OpenWait(OnlineWait_LeaderBoard);
  return Refused();
}
void FetchPage(bool next) {
  StatsServer_Reset();
  LeaderBoardScreen* board = Online_GetLeaderBoardScreen();
  const i32 level = OnlineLobbySelect_GetCategory();
  if (next) board->NextPage(level);
  else board->PrevPage(level);
  OpenWait(OnlineWait_LeaderBoard);
}

// The selected entry's card.
void* ShowEntryCard() {
  LeaderBoardScreen* board = Online_GetLeaderBoardScreen();
  board->RefreshCount();
  if (board->row_count < 1) return Refused();
  const OnlineLeaderRow* row = OnlineStats_GetLeaderRow(board->selected_row);
  if (!row) return Refused();
  OnlineMenuState& m = *OnlineMenu_GetState();
  const size_t n = strnlen(row->name, sizeof row->name);
  const size_t kept = n < sizeof m.searched_name - 1 ? n : sizeof m.searched_name - 1;
  std::memcpy(m.searched_name, row->name, kept);
  m.searched_name[kept] = 0;
  Online_AskMenu(SYM_Online_UserCard_Menu);
  OpenWait(OnlineWait_CardRecords);
  return Refused();
}

}  // namespace

// ---- OnlineLeaders_Menu ----
bool OnlineGroup_Leaders(const ScreenMessage& m, void** answer) {
  constexpr u16 kMenu = SYM_OnlineLeaders_Menu;
  LeaderBoardScreen* board = Online_GetLeaderBoardScreen();
  switch (Key(m.kind, m.object)) {
    case Key(SYM_startOfScreen, kMenu):
      if (Online_GetLobbySelectScreen()->category == LOBBY_CATEGORY_EXHIBITION) StepLevel(true);
      // The board starts on its first page before the box asks for it.
      board->Reset(kMenu);
      OpenWait(OnlineWait_LeaderBoard);
      return Answer(answer, nullptr);
    case Key(SYM_leftTrigger, kMenu): return Answer(answer, FetchLevel(false));
    case Key(SYM_rightTrigger, kMenu): return Answer(answer, FetchLevel(true));
    case Key(SYM_whiteButton, kMenu):
      FetchPage(false);
      return Answer(answer, nullptr);
    case Key(SYM_blackButton, kMenu):
      FetchPage(true);
      return Answer(answer, nullptr);
    case Key(SYM_leftButton, kMenu):
      board->PrevColumn();
      return Answer(answer, Refused());
    case Key(SYM_rightButton, kMenu):
      board->NextColumn();
      return Answer(answer, Refused());
    case Key(SYM_upButton, kMenu):
      board->SelectUp(0);
      return Answer(answer, Refused());
    case Key(SYM_downButton, kMenu):
      board->SelectDown(0);
      return Answer(answer, Refused());
    case Key(SYM_rightThumb, kMenu): return Answer(answer, ShowEntryCard());
    case Key(SYM_BackButton, kMenu):
      StatsServer_Reset();
      OpenWait(OnlineWait_Loading);
      return Answer(answer, nullptr);
    case Key(SYM_stringDataRequest, SYM_Difficulty_Field):
      return Answer(answer, Screen_ReplyText(Online_GetLobbySelectScreen()->GetCategoryName()));
    case Key(SYM_stringDataRequest, SYM_InView_Field):
      // An empty text: no earlier answer shows through.
      return Answer(answer, Screen_ReplyText(""));
    default: return false;
  }
}

// ---- Online_News ----
bool OnlineGroup_News(const ScreenMessage& m, void** answer) {
  constexpr u16 kMenu = SYM_Online_News;
  switch (Key(m.kind, m.object)) {
    case Key(SYM_startOfScreen, kMenu):
      ListView_Open(0, kMenu, 0);
      OnlineMenu_GetState()->news_text[0] = 0;
      OpenWait(OnlineWait_News);
      return Answer(answer, nullptr);
    case Key(SYM_BackButton, kMenu):
      Download_Reset();
      return Answer(answer, nullptr);
    default: return false;
  }
}

// ---- Download_Menu ----
bool OnlineGroup_Download(const ScreenMessage& m, void** answer) {
  constexpr u16 kMenu = SYM_Download_Menu;
  DownloadedContentScreen* files = Online_GetDownloadedContentScreen();
  switch (Key(m.kind, m.object)) {
    case Key(SYM_firstOfScreen, kMenu):
      SaveGame_OnlineScreenFirstShown();
      return Answer(answer, nullptr);
    case Key(SYM_startOfScreen, kMenu):
      OpenWait(OnlineWait_FilesList);
      files->Reset(kMenu);
      SaveGame_OnlineScreenStart(m);
      return Answer(answer, nullptr);
    case Key(SYM_startOfFrame, kMenu):
      SaveGame_OnlineScreenFrame();
      return Answer(answer, nullptr);
    case Key(SYM_advanceButton, kMenu):
    case Key(SYM_actionButton, kMenu):
      // The save step answers by refusing the button, as the question does.
      SaveGame_OnlineSavePressed();
      files->RefreshCount();
      if (files->row_count > 0) DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, OnlineMsg_CardForDownload);
      return Answer(answer, Refused());
    case Key(SYM_upButton, kMenu):
      files->SelectUp(0);
      return Answer(answer, Refused());
    case Key(SYM_downButton, kMenu):
      files->SelectDown(0);
      return Answer(answer, Refused());
    case Key(SYM_BackButton, kMenu):
      OpenWait(OnlineWait_Loading);
      return Answer(answer, nullptr);
    case Key(SYM_endOfScreen, kMenu):
      Download_CloseListing();
      return Answer(answer, nullptr);
    default: return false;
  }
}
