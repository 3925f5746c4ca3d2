// The leader board: a page of 25 rows of the statistics server's last board
// reply as the result accounting read it, shown 12 at a time, with its
// column cursor and paging.
#include <cstdio>
#include <cstring>

#include "frontend/frontend.h"
#include "online/onlinestats.h"
#include "online/screens/online_screens_local.h"
#include "screens/listview.h"

namespace {
// Shows one page of the leader board from the rows that the result accounting holds, and asks for
// another page when the user moves. Reset starts at page 1 without sending a request, so that
// page's rows must come from a fetch made elsewhere. A page change requests the new ranks and
// rewinds the window and cursors, while BuildText draws whatever rows were last read and derives
// their ranks from page.
constexpr i32 kBoardRows = 12;
constexpr i32 kFirstColumn = 2;
constexpr i32 kLastColumn = 5;
}  // namespace

void LeaderBoardScreen::RefreshCount() {
  // Compared as unsigned, so the clamp also catches a negative count and row_count stays between 0
  // and the page size.
  const u32 rows = static_cast<u32>(OnlineStats_GetLeaderRows());
  row_count = rows > static_cast<u32>(ONLINE_BOARD_PAGE) ? ONLINE_BOARD_PAGE : static_cast<i32>(rows);
}

void LeaderBoardScreen::RefreshTotal() {
  const u32 total = OnlineStats_GetLeaderTotal();
  // A total above the signed range would turn negative and stop NextPage from ever advancing, so
  // it is capped.
  total_entries = total > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<i32>(total);
}

i32 LeaderBoardScreen::Update() {
  RefreshCount();
  return 0;
}

void LeaderBoardScreen::Reset(u16 kind) {
  SetRows(0, kBoardRows - 1, 0, 0, ONLINE_BOARD_PAGE);
  column = kFirstColumn;
  page = 1;
  RefreshTotal();
  OpenList(kind);
}

void LeaderBoardScreen::PrevColumn() {
  // Wraps from column 2 to column 5; NextColumn wraps the other way.
  column = column <= kFirstColumn ? kLastColumn : column - 1;
  ListView_SetColumnCursor(0, column);
}

void LeaderBoardScreen::NextColumn() {
  column = column >= kLastColumn ? kFirstColumn : column + 1;
  ListView_SetColumnCursor(0, column);
}

void LeaderBoardScreen::PrevPage(i32 board) {
  if (page <= 1) return;
  --page;
  AfterPageChange(board);
}

void LeaderBoardScreen::NextPage(i32 board) {
  // Rounds up: with 25 rows to a page, 50 entries make 2 pages and 51 make 3. Testing the
  // remainder avoids adding to a total that may already be the largest i32. With no entries pages
  // is 0 and the page stays.
  const i32 pages = total_entries / ONLINE_BOARD_PAGE + (total_entries % ONLINE_BOARD_PAGE ? 1 : 0);
  if (page >= pages) return;
  ++page;
  AfterPageChange(board);
}

void LeaderBoardScreen::AfterPageChange(i32 board) {
  // Ranks count from 1, so page 3 asks for rank 51 onward. page must already hold its new value
  // here.
  OnlineStats_RequestLeaderboard(static_cast<u32>(board), nullptr, static_cast<u32>((page - 1) * ONLINE_BOARD_PAGE + 1));
  first_row = selected_row = 0;
  last_row = kBoardRows - 1;
  ListView_SetScrollRow(0, 0);
  ListView_SetCursorRow(0, 0);
  column = kFirstColumn;
  ListView_SetColumnCursor(0, column);
  // The request has only just gone out, so this total still comes from the last page read.
  RefreshTotal();
}

void LeaderBoardScreen::BuildText(char* out, i32 capacity, const ListLayout* layout, u16 field) {
  if (!OnlineScreens_CanBuild(out, capacity, layout) || !DMV_IsNoDialogOpen()) return;
  RefreshCount();
  SetWindow(kBoardRows);
  if (field == ONLINE_FIELD_HEADER) {
    OnlineScreens_AppendLine(out, capacity, "RANK\tUSERNAME\tWINS\tLOSSES\tQUITS\t ", layout);
    return;
  }
  if (field != ONLINE_FIELD_ROWS) return;
  for (i32 r = first_row; r <= last_row; ++r) {
    // The row's name field is 16 bytes and need not end in a zero.
    char raw[17] = {}, name[16], line[128];
    // raw is one byte longer than the field and zeroed, so a full 16-byte name still ends in a
    // zero. A missing row leaves it empty.
    if (const OnlineLeaderRow* row = OnlineStats_GetLeaderRow(r)) std::memcpy(raw, row->name, sizeof row->name);
    OnlineScreens_CleanText(name, sizeof name, raw);
    // The rank comes from the position, not from the reply: row 0 of page 2 is 26.
    std::snprintf(line, sizeof line, "%d\t%s\t%d\t%d\t%d\t ", (page - 1) * ONLINE_BOARD_PAGE + 1 + r, name,
                  static_cast<i32>(OnlineStats_GetLeaderWins(r)), static_cast<i32>(OnlineStats_GetLeaderLosses(r)),
                  static_cast<i32>(OnlineStats_GetLeaderForfeits(r)));
    if (!OnlineScreens_AppendLine(out, capacity, line, layout)) return;
  }
}
