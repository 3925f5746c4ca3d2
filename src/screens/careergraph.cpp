// The career statistics graph: one statistic of the card player's last 15
// seasons as bars, oldest on the left, the file rows first and then his
// in-game season history; the triggers step through the statistics.
#include "screens/careergraph.h"

#include <algorithm>
#include <cstdio>

#include "base/mem.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/shell_chain.h"
#include "league/statsdb.h"
#include "screens/careerfile.h"
#include "screens/screen_handlers.h"

namespace {

constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }
constexpr i32 SHOWN_SEASONS = 15;

struct GraphState {
  i32 item;
  i32 scale;
  i32 seasons;
  i32 shown;
  i32 firstShown;
  i32 marked;  // firstOfScreen pushed the memory mark endOfScreen pops
};
GraphState sGraph = {0, 5, 0, 0, 0, 0};

constexpr u16 kBars[SHOWN_SEASONS] = {SYM_GraphBar1,  SYM_GraphBar2,  SYM_GraphBar3,  SYM_GraphBar4,  SYM_GraphBar5,
                                      SYM_GraphBar6,  SYM_GraphBar7,  SYM_GraphBar8,  SYM_GraphBar9,  SYM_GraphBar10,
                                      SYM_GraphBar11, SYM_GraphBar12, SYM_GraphBar13, SYM_GraphBar14, SYM_GraphBar15};

// The long labels' fields of the titles, by item (0: the fixed title).
constexpr u16 kBattingTitles[CAREER_BATTING_ITEMS - 1] = {210, 200, 217, 220, 223, 224, 230, 232,
                                                          233, 234, 235, 236, 231, 206, 207, 208};
constexpr u16 kPitchingTitles[CAREER_PITCHING_ITEMS - 1] = {210, 290, 291, 292, 267, 272, 274,
                                                            281, 0,   262, 263, 279, 280};

const PlayerRecord* Player() { return static_cast<const PlayerRecord*>(CareerCard_GetPlayer()); }
bool IsPitcher() { return Player() && PR_IsPitcher(Player()); }
i32 ItemCount(bool pitcher) { return pitcher ? CAREER_PITCHING_ITEMS - 1 : CAREER_BATTING_ITEMS - 1; }

i32 Value(i32 item, i32 n, bool pitcher) {
  return pitcher ? CareerCard_GetPitchingItem(item, n) : CareerCard_GetBattingItem(item, n);
}

void ComputeScale() {
  const bool pitcher = IsPitcher();
  i32 scale = 0;
  for (i32 n = sGraph.seasons - 1; n >= sGraph.firstShown; --n) scale = std::max(scale, Value(sGraph.item, n, pitcher));
  sGraph.scale = std::max(scale, 5);
}

void Open() {
  ListView_PushState();
  if (!sGraph.marked) {
    Mem_PushMark();
    sGraph.marked = 1;
  }
  CareerCard_LoadPendingRows();
  const PlayerRecord* p = Player();
  const bool pitcher = IsPitcher();
  const i32 rows = pitcher ? CareerCard_GetPitchingRowCount() : CareerCard_GetBattingRowCount();
  sGraph.seasons = (p ? StatsDB_CountHistoryEntries(p) : 0) + rows;
  sGraph.shown = std::min(sGraph.seasons, SHOWN_SEASONS);
  sGraph.firstShown = std::max(0, sGraph.seasons - SHOWN_SEASONS);
  ComputeScale();
  ListView_OpenStatList(0, SYM_Franchise_CareerStatsGraph_Menu, 0);
  ListView_SetContextRecord(0, p);
}

// An axis label of a value in the item's own unit.
void* Label(i32 value) {
  char text[24];
  const bool pitcher = IsPitcher();
  const i32 item = sGraph.item;
  if (pitcher && item == 5) {
    std::snprintf(text, sizeof text, "%d.%02d", value / 100, value % 100);
  } else if (pitcher && item == 3) {
    std::snprintf(text, sizeof text, "%d%c", value, '%');
  } else if (!pitcher && (item == 1 || item >= 13)) {
    if (value < 1000) std::snprintf(text, sizeof text, ".%03d", value);
    else std::snprintf(text, sizeof text, "%d.%03d", value / 1000, value % 1000);
  } else {
    std::snprintf(text, sizeof text, "%d", value);
  }
  return Screen_ReplyText(text);
}

void* Title() {
  const bool pitcher = IsPitcher();
  const i32 item = sGraph.item;
  if (pitcher && item == 8) return Screen_ReplyText("Career Earned Runs");
  const i32 count = ItemCount(pitcher);
  const u16 field = item >= 0 && item < count ? (pitcher ? kPitchingTitles : kBattingTitles)[item] : 0;
  const char* label = field ? ListView_GetColumnLongLabel(field) : nullptr;
  char text[64];
  std::snprintf(text, sizeof text, "Career %s", label ? label : "");
  return Screen_ReplyText(text);
}

void* Year(i32 k) {
  if (k >= sGraph.shown) return Screen_ReplyText("  ");
  const i32 n = sGraph.firstShown + k;
  const i32 year = IsPitcher() ? CareerCard_GetPitchingItem(13, n) : CareerCard_GetBattingItem(16, n);
  const i32 lastTwo = ((year % 100) + 100) % 100;
  char text[8];
  std::snprintf(text, sizeof text, "%d%d", lastTwo / 10, lastTwo % 10);
  return Screen_ReplyText(text);
}

void* Bar(const ScreenMessage& m, i32 k) {
  auto* object = static_cast<FlashObjectRef*>(m.reply);
  if (!object) return nullptr;
  const i32 frame = k < sGraph.shown ? CareerGraph_GetBarHeight(sGraph.item, sGraph.firstShown + k, IsPitcher()) : 2;
  Flash_ClipGotoFrame(object, frame);
  return object;
}

}  // namespace

void CareerGraph_SetItem(i32 item) { sGraph.item = item; }
i32 CareerGraph_GetItem() { return sGraph.item; }
i32 CareerGraph_GetSeasons() { return sGraph.seasons; }
i32 CareerGraph_GetScale() { return sGraph.scale; }
i32 CareerGraph_GetFirstShown() { return sGraph.firstShown; }

i32 CareerGraph_GetBarHeight(i32 item, i32 n, i32 pitcher) {
  if (sGraph.scale == 0) return 2;
  const i64 height = static_cast<i64>(Value(item, n, pitcher != 0)) * 100 / sGraph.scale;
  return static_cast<i32>(std::clamp<i64>(height, 2, 100));
}

void* CareerGraph_MenuHandler(const ScreenMessage& m) {
  if (m.menu != SYM_Franchise_CareerStatsGraph_Menu) return nullptr;
  switch (m.kind) {
    case SYM_firstOfScreen:
      Open();
      return nullptr;
    case SYM_endOfScreen:
      if (sGraph.marked) {
        Mem_PopMark(0);
        sGraph.marked = 0;
      }
      return nullptr;
    case SYM_BackButton:
      ListView_RequestPopState();
      return Screen_ReplyInt(0);
    case SYM_rightTrigger:
    case SYM_leftTrigger: {
      const i32 count = ItemCount(IsPitcher());
      const i32 step = m.kind == SYM_rightTrigger ? 1 : -1;
      sGraph.item = ((sGraph.item + step) % count + count) % count;
      ComputeScale();
      Shell_PlayMenuEffect(0);
      return Screen_ReplyInt(-1);
    }
    default: break;
  }
  if (m.kind == SYM_filmLoopInfoRequest) {
    for (i32 k = 0; k < SHOWN_SEASONS; ++k)
      if (kBars[k] == m.object) return Bar(m, k);
    return nullptr;
  }
  if (m.kind != SYM_stringDataRequest) return nullptr;
  if (m.object >= SYM_Year1_Field && m.object < SYM_Year1_Field + SHOWN_SEASONS) return Year(m.object - SYM_Year1_Field);
  switch (Key(m.kind, m.object)) {
    case Key(SYM_stringDataRequest, SYM_Low_Field): return Label(0);
    case Key(SYM_stringDataRequest, SYM_High_Field): return Label(sGraph.scale);
    case Key(SYM_stringDataRequest, SYM_Mid4_Field): return Label(sGraph.scale * 4 / 5);
    case Key(SYM_stringDataRequest, SYM_Mid3_Field): return Label(sGraph.scale * 3 / 5);
    case Key(SYM_stringDataRequest, SYM_Mid2_Field): return Label(sGraph.scale * 2 / 5);
    case Key(SYM_stringDataRequest, SYM_Mid1_Field): return Label(sGraph.scale / 5);
    case Key(SYM_stringDataRequest, SYM_StatName_Field): return Title();
    default: return nullptr;
  }
}
