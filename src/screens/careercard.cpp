// The player card: six pages of one player (scouting report, hitting and
// pitching statistics, defence, hitting and pitching ratings) shown through
// list slots 0-2, the career lines on the two statistics pages, and the
// career screen's year selector and card flag.
#include <cstdio>
#include <cstring>

#include "base/mem.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "league/neighbours.h"
#include "league/teamdb.h"
#include "screens/careerfile.h"
#include "screens/careergraph.h"
#include "screens/screen_handlers.h"

namespace {

// Packs a message's kind into the high 16 bits and its object into the low 16, so that one switch
// can match both; constexpr lets the results serve as case labels.
constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

// The card's state: the player, the once-per-visit load, the list-state
// push paired with the pop on leaving, the page moves not to stack up.
struct CardState {
  // Borrowed, not owned, and may be null; the pages then count as a batter's.
  const PlayerRecord* player;
  i32 loadPending;
  // 1 makes the next page opened push the list state. It starts at 1 for the first visit and is
  // set again by Back.
  i32 restore;
  // Page changes whose menu stack entry is still to be popped.
  i32 pageMoves;
  // What the last column move returned; 0 again whenever a page opens.
  i32 columnWord;
  i32 marked;  // a statistics page pushed the memory mark it pops
  i32 yearSelector;
  i32 cardFlag;
};
// Filled by position, as in CareerCard_ResetState: a new or moved field must be changed in both
// places.
CardState sCard = {nullptr, 0, 1, 0, 0, 0, -1, 0};

// Each value indexes kPageMenus, so the two must keep the same order; pitching ratings come before
// hitting ratings.
enum CardPage : i32 { PAGE_SCOUTING, PAGE_BAT_STATS, PAGE_PITCH_STATS, PAGE_DEFENSE, PAGE_PITCH_RATINGS, PAGE_BAT_RATINGS, PAGE_COUNT };
constexpr u16 kPageMenus[PAGE_COUNT] = {SYM_Player_Card_Scouting_Menu,     SYM_Player_Card_BatStats_Menu,
                                        SYM_Player_Card_PitchStats_Menu,   SYM_Player_Card_Defense_Menu,
                                        SYM_Player_Card_PitchRatings_Menu, SYM_Player_Card_BatRatings_Menu};

i32 PageOf(u16 menu) {
  for (i32 i = 0; i < PAGE_COUNT; ++i)
    if (kPageMenus[i] == menu) return i;
  return -1;
}

bool Pitcher() { return sCard.player && PR_IsPitcher(sCard.player); }

// The next page for a trigger or the white button, -1 none.
i32 NextPage(i32 page, u16 button) {
  // The triggers walk a ring fitted to the player: scouting, his own statistics, his own ratings,
  // then scouting again.
  const i32 stats = Pitcher() ? PAGE_PITCH_STATS : PAGE_BAT_STATS;
  const i32 ratings = Pitcher() ? PAGE_PITCH_RATINGS : PAGE_BAT_RATINGS;
  const bool right = button == SYM_rightTrigger, left = button == SYM_leftTrigger;
  switch (page) {
    case PAGE_SCOUTING: return right ? stats : left ? ratings : -1;
    // The white button has a ring of its own: a pitcher goes from pitching statistics to hitting
    // statistics to defence and back, a batter just between hitting statistics and defence.
    case PAGE_BAT_STATS: return right ? ratings : left ? PAGE_SCOUTING : PAGE_DEFENSE;
    case PAGE_PITCH_STATS: return right ? PAGE_PITCH_RATINGS : left ? PAGE_SCOUTING : PAGE_BAT_STATS;
    case PAGE_DEFENSE: return right ? ratings : left ? PAGE_SCOUTING : stats;
    case PAGE_PITCH_RATINGS: return right ? PAGE_SCOUTING : left ? PAGE_PITCH_STATS : -1;
    case PAGE_BAT_RATINGS: return right ? PAGE_SCOUTING : left ? stats : -1;
    default: return -1;
  }
}

void FirstOfScreen(u16 menu) {
  // Runs once a visit: moving between pages leaves restore at 0, so a single push stands against
  // the single pop requested by Back.
  if (sCard.restore) {
    ListView_PushState();
    sCard.loadPending = 1;
    sCard.restore = 0;
  }
  for (i32 slot = 0; slot < 3; ++slot) {
    ListView_OpenStatList(slot, menu, 0);
    ListView_SetContextRecord(slot, sCard.player);
  }
  Shell_SetMenuSoundMask(16);
  sCard.columnWord = 0;
  Shell_PlayMenuEffect(6);
  // Takes off one stack entry for a page reached from another page, so that paging round the card
  // does not deepen the menu stack.
  if (sCard.pageMoves > 0) {
    Screen_PopMenuStack(nullptr);
    --sCard.pageMoves;
  }
  Shell_SetMenuSoundMask(34);
}

// Hitting columns 63-77 and pitching columns 80-92 -> graph items.
constexpr i8 kBattingItems[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15};
// Indexed by column less 80 and not in order: column 83 gives item 5, and columns 87 and 88 both
// give item 6.
constexpr i8 kPitchingItems[] = {0, 1, 2, 5, 4, 11, 12, 6, 6, 7, 8, 10, 9};

void* OpenGraph(i32 page) {
  const bool pitcher = Pitcher();
  // True for a pitcher's hitting page or a batter's pitching page: the button is answered, but no
  // graph opens.
  if ((page == PAGE_BAT_STATS) == pitcher) return Screen_ReplyInt(-1);
  // The cursor counts from the first column shown, so the scroll is added: cursor 2 with scroll 3
  // is column 5.
  const i32 field = ListView_GetColumnField(0, ListView_GetColumnCursor(0) + ListView_GetColumnScroll(0));
  // Stays for a column outside the ranges below, which also keep the index inside the two tables.
  i32 item = 1;
  if (!pitcher && field >= 63 && field <= 77) item = kBattingItems[field - 63];
  if (pitcher && field >= 80 && field <= 92) item = kPitchingItems[field - 80];
  CareerGraph_SetItem(item);
  Screen_GotoMenu(nullptr, SYM_Franchise_CareerStatsGraph_Menu);
  return Screen_ReplyInt(-1);
}

// -> false on the scouting report, which has no columns to move.
bool MoveColumns(i32 page, i32 delta) {
  if (page == PAGE_PITCH_RATINGS) {
    // All three slots move together, with the last argument set for slot 1 alone; columnWord keeps
    // the result of slot 2, the last one moved.
    for (i32 slot = 0; slot < 3; ++slot) sCard.columnWord = ListView_MoveColumnCursor(slot, delta, slot == 1);
  } else if (page == PAGE_BAT_RATINGS) {
    for (i32 slot = 0; slot < 2; ++slot) sCard.columnWord = ListView_MoveColumnCursor(slot, delta, slot == 0);
  } else if (page != PAGE_SCOUTING) {
    sCard.columnWord = ListView_MoveColumnCursor(0, delta, 1);
  } else {
    return false;
  }
  return true;
}

// The text may lie in a static buffer that the next call overwrites. A team outside -1 to 42, or
// one without a record, gives a single space.
const char* TeamName(i32 team) {
  static char name[17];
  if (team == -1) return "Free Agent";
  const u8* t = team >= 0 && team <= 42 ? TeamDB_GetTeam(team) : nullptr;
  if (!t) return " ";
  std::memcpy(name, t + TR_NAME, 16);
  // The 16-byte field may be full with no terminator, hence the seventeenth byte.
  name[16] = 0;
  return name;
}

void* CellText(i32 slot, u16 field) {
  char text[128];
  ListView_FormatCell(text, sizeof text, slot, field);
  return Screen_ReplyText(text);
}

}  // namespace

// Returns 0 when the button leads nowhere from this page or the menu is not one of the card's.
u16 CareerCard_NextPage(u16 menu, u16 button) {
  const i32 next = NextPage(PageOf(menu), button);
  return next < 0 ? 0 : kPageMenus[next];
}

void CareerCard_SetPlayer(const void* player) { sCard.player = static_cast<const PlayerRecord*>(player); }
const void* CareerCard_GetPlayer() { return sCard.player; }
i32 CareerCard_GetColumnWord() { return sCard.columnWord; }
// Makes the next page push the list state again; the year selector and the card flag outlive the
// reset.
void CareerCard_ResetState() {
  const i32 selector = sCard.yearSelector, flag = sCard.cardFlag;
  sCard = CardState{nullptr, 0, 1, 0, 0, 0, selector, flag};
}
void CareerCard_LoadPendingRows() {
  if (!sCard.player) return;
  // A generated player's rows are cleared on every call, whether or not a load is pending.
  if (PR_GetI8(sCard.player, PR_GENERATED) != 0) {
    CareerCard_ClearRows();
  } else if (sCard.loadPending) {
    // The player's kind decides which rows load, not the page: a pitcher's hitting page still
    // loads pitching rows.
    if (Pitcher()) CareerCard_LoadPitchingRows(sCard.player);
    else CareerCard_LoadBattingRows(sCard.player);
  }
  sCard.loadPending = 0;
}

i32 Info_GetHistoryEntryIndex() { return sCard.yearSelector; }
void Info_SetHistoryEntryIndex(i32 index) { sCard.yearSelector = index; }
i32 Info_GetCareerCardFlag() { return sCard.cardFlag; }
void Info_SetCareerCardFlag(i32 flag) { sCard.cardFlag = flag; }

void* CareerCard_PageHandler(const ScreenMessage& m) {
  const i32 page = PageOf(m.menu);
  if (page < 0) return nullptr;
  const bool statsPage = page == PAGE_BAT_STATS || page == PAGE_PITCH_STATS;
  switch (m.kind) {
    case SYM_firstOfScreen:
      FirstOfScreen(m.menu);
      return nullptr;
    case SYM_startOfScreen:
      if (!statsPage) return nullptr;
      // The flag keeps a repeated start from pushing a second mark, since the end of the screen
      // pops just one.
      if (!sCard.marked) {
        Mem_PushMark();
        sCard.marked = 1;
      }
      CareerCard_LoadPendingRows();
      return nullptr;
    case SYM_endOfScreen:
      if (statsPage && sCard.marked) {
        Mem_PopMark(0);
        sCard.marked = 0;
      }
      return nullptr;
    case SYM_BackButton:
      ListView_RequestPopState();
      sCard.restore = 1;
      return Screen_ReplyInt(0);
    case SYM_rightTrigger:
    case SYM_leftTrigger:
    case SYM_whiteButton: {
      const u16 next = CareerCard_NextPage(m.menu, m.kind);
      if (!next) return nullptr;
      Screen_GotoMenu(nullptr, next);
      // Counted here and settled when the new page gets its firstOfScreen message.
      ++sCard.pageMoves;
      return Screen_ReplyInt(-1);
    }
    case SYM_rightButton:
    case SYM_leftButton:
      return MoveColumns(page, m.kind == SYM_rightButton ? 1 : -1) ? Screen_ReplyInt(-1) : nullptr;
    case SYM_advanceButton:
    case SYM_actionButton:
    case SYM_rightThumb:
      return statsPage ? OpenGraph(page) : nullptr;
    default: break;
  }
  switch (Key(m.kind, m.object)) {
    case Key(SYM_stringDataRequest, SYM_PitchRating_Field): return CellText(0, m.object);
    // The hitting ratings page has no pitching list, so its hitting and fielding ratings sit in
    // slots 0 and 1 instead of 1 and 2.
    case Key(SYM_stringDataRequest, SYM_BatRating_Field): return CellText(page == PAGE_BAT_RATINGS ? 0 : 1, m.object);
    case Key(SYM_stringDataRequest, SYM_FieldRating_Field):
      return CellText(page == PAGE_BAT_RATINGS ? 1 : 2, m.object);
    case Key(SYM_intDataRequest, SYM_Team_Logo):
      // Shifted by one so that a free agent (-1) gives 0, the same as no player, and team 0 gives
      // 1.
      return Screen_ReplyInt(sCard.player ? PR_GetI8(sCard.player, PR_TEAM) + 1 : 0);
    case Key(SYM_stringDataRequest, SYM_TeamName_Field):
      // With no player, -2 gets the blank name rather than "Free Agent", which belongs to -1.
      return Screen_ReplyText(TeamName(sCard.player ? PR_GetI8(sCard.player, PR_TEAM) : -2));
    default: return nullptr;
  }
}
