// The minor-league report of the user's club: for each minor-leaguer the
// best role his club's scout projects him to reach within four years and
// how many years that takes. The table lives in the game heap under one
// memory mark from the screen's first frame to its Back button.
#include <cstring>

#include "base/list.h"
#include "base/mem.h"
#include "base/rand.h"
#include "franchise/scout_estimate.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/statsdb.h"
#include "roster/cpugm.h"
#include "roster/roster_local.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"

namespace {

// The report table (108 bytes): 18 u32 references (league record index +
// 1, 0 ends the list), 18 grades, 18 signed years.
constexpr u32 TABLE_REFS = 0, TABLE_GRADES = 72, TABLE_YEARS = 90;
static_assert(TABLE_YEARS + CPUGM_MINOR_REPORT_ROWS == CPUGM_MINOR_REPORT_SIZE);

// Grade thresholds of a projected overall: grade g from kGradeFloor[g - 1].
constexpr i32 kGradeFloor[] = {60, 75, 89, 101};
constexpr i32 PROJECTED_YEARS = 4;

// Labels by grade: a pitcher not a starter, a starter, a position player.
constexpr const char* kRoleLabels[5][3] = {
    {"Scrub", "Scrub", "Scrub"},               // grade 0
    {"Mopup", "Spot Starter", "Backup"},       // grade 1
    {"Setup", "Starter", "Starter"},           // grade 2
    {"Star", "Star", "Star"},                  // grade 3
    {"", "", ""},                              // grade 4
};

// The open report: the table and the mark under it (null while closed);
// run-time only, never saved.
u8* sTable = nullptr;

void CloseReport() {
  if (!sTable) return;
  Mem_PopMark(0);
  sTable = nullptr;
}

struct Prospect {
  i32 index;  // league record index
  i32 grade;
  i32 years;
};

// Whether a is kept before b when more than 18 are projected: the better
// grade, then the fewer years; league order otherwise.
bool KeptBefore(const Prospect& a, const Prospect& b) {
  if (a.grade != b.grade) return a.grade > b.grade;
  return a.years < b.years;
}

void BuildReport() {
  CloseReport();
  Mem_PushMark();
  sTable = static_cast<u8*>(Mem_Alloc("Minor league report Data", CPUGM_MINOR_REPORT_SIZE, 0));
  std::memset(sTable, 0, CPUGM_MINOR_REPORT_SIZE);
  // The 18 best by grade and years, kept in order as they come.
  Prospect kept[CPUGM_MINOR_REPORT_ROWS];
  i32 n = 0;
  Roster_ForEachOfClub(Franchise_GetUserTeam(), [&](PlayerRecord* r) {
    if (!Roster_IsActiveMinor(r)) return;
    Prospect p{StatsDB_GetRecordIndex(r), 0, 0};
    p.years = CpuGM_ProjectRole(r, &p.grade);
    i32 at = n;
    while (at > 0 && KeptBefore(p, kept[at - 1])) --at;
    if (at >= CPUGM_MINOR_REPORT_ROWS) return;
    const i32 last = n < CPUGM_MINOR_REPORT_ROWS ? n : CPUGM_MINOR_REPORT_ROWS - 1;
    for (i32 k = last; k > at; --k) kept[k] = kept[k - 1];
    kept[at] = p;
    if (n < CPUGM_MINOR_REPORT_ROWS) ++n;
  });
  SortHeap* heap = SortHeap_Create(CPUGM_MINOR_REPORT_ROWS);
  for (i32 k = 0; k < n; ++k)
    SortHeap_Insert(heap, kept[k].years, static_cast<u32>(kept[k].index), static_cast<u32>(kept[k].grade));
  for (u32 row = 0; row < CPUGM_MINOR_REPORT_ROWS; ++row) {
    const SortHeapNode* node = SortHeap_PopMax(heap);
    if (!node) break;
    WriteLE32(sTable + TABLE_REFS + 4 * row, node->a + 1);
    sTable[TABLE_GRADES + row] = static_cast<u8>(node->b);
    sTable[TABLE_YEARS + row] = static_cast<u8>(static_cast<i8>(node->key));
  }
  SortHeap_Destroy(heap);
}

}  // namespace

i32 CpuGM_GradeFromOverall(i32 overall) {
  i32 grade = 0;
  for (const i32 floor : kGradeFloor)
    if (overall >= floor) ++grade;
  return grade;
}

const char* CpuGM_MinorRoleLabel(i32 grade, const PlayerRecord* player) {
  if (grade < 0 || grade > 4 || !player) return "";
  const i32 column = !PR_IsPitcher(player) ? 2 : Roster_IsStarter(player) ? 1 : 0;
  return kRoleLabels[grade][column];
}

i32 CpuGM_ProjectRole(const PlayerRecord* player, i32* grade) {
  const i32 club = PR_GetI8(player, PR_TEAM);
  i32 best = -1, first = 0;
  for (i32 k = 0; k <= PROJECTED_YEARS; ++k) {
    const i32 g = CpuGM_GradeFromOverall(Scout_ProjectOverallForTeam(club, player, k));
    if (g > best) best = g, first = k;
  }
  if (grade) *grade = best;
  if (first == 0) return 0;
  return first + Rand_Int(&gRandSecond) % 3 - 1;
}

i32 CpuGM_CountMinorReportEntries() {
  if (!sTable) return 0;
  i32 n = 0;
  while (n < CPUGM_MINOR_REPORT_ROWS && ReadLE32(sTable + TABLE_REFS + 4 * static_cast<u32>(n)) != 0) ++n;
  return n;
}

PlayerRecord* CpuGM_GetMinorReportEntry(i32 index, i32* grade, i32* years) {
  if (!sTable || index < 0 || index >= CpuGM_CountMinorReportEntries()) return nullptr;
  const u32 row = static_cast<u32>(index);
  const u32 ref = ReadLE32(sTable + TABLE_REFS + 4 * row);
  if (ref - 1 >= StatsDB_GetViewCount(StatsDB_GetCurrentView())) return nullptr;
  if (grade) *grade = sTable[TABLE_GRADES + row];
  if (years) *years = static_cast<i8>(sTable[TABLE_YEARS + row]);
  return StatsDB_GetRecordByIndex(static_cast<i32>(ref - 1));
}

int CpuGM_IsMinorReportOpen() { return sTable ? 1 : 0; }

void* CpuGM_MinorReportHandler(const ScreenMessage& m) {
  if (m.object != SYM_Franchise_MinorLeagueReport) return nullptr;
  switch (m.kind) {
    case SYM_firstOfScreen:
      // Back from the career card the screen starts again: the old table's
      // mark goes first, so visits never stack marks.
      BuildReport();
      ListView_Open(0, SYM_Franchise_MinorLeagueReport, 1);
      ListView_InitScrollBars(0);
      Shell_SetMenuSoundMask(11);
      return nullptr;
    case SYM_startOfScreen: Shell_SetMenuSoundMask(10); return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton: return Screen_ReplyInt(-1);
    case SYM_blackButton:
      if (const PlayerRecord* p = CpuGM_GetMinorReportEntry(ListView_GetListRow(0, ListView_GetCursorRow(0)), nullptr, nullptr))
        CareerCard_SetPlayer(p);
      Screen_GotoMenu(Screen_GetCurrent(), SYM_Player_Card_Scouting_Menu);
      return Screen_ReplyInt(-1);
    case SYM_BackButton: CloseReport(); return nullptr;
    default: return nullptr;
  }
}
