// The young players' pages: the minor-league report (the computer general
// manager's projections of the club's prospects), the training results and
// performance pages with the cursor player's card, and the progress list.
#include <cstdio>

#include "frontend/flash_symbol_ids.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "roster/cpugm.h"
#include "season/info_local.h"
#include "season/info_pages.h"

namespace {

// Falls back to the default layout for a null slot or one without a layout, so the pages can read
// visibleRows from the result directly.
const ListLayout* LayoutOf(const ListSlot* slot) { return slot && slot->layout ? slot->layout : &gDefaultListLayout; }

// The card under the cursor of slot 0: position, hands, age, height and weight.
constexpr ListLayout kCardLayout = {6, -1, -1, 1, 0, {15, 75, 143, 195, 260, 330}, {0, 0, 0, 0, 0, 0}};

// Reads at most 24 bytes of the stored name and drops what the writer does not accept, so a name
// cannot add colour or position codes to a line.
void Name(char* out, i32 capacity, const PlayerRecord* player) {
  PosText_CleanName(out, capacity, PR_GetText(player, PR_NAME), 24);
}

// The row comes from slot 0's cursor whichever slot is asked for, so a second list follows the
// first one's cursor. No cursor row gives null, which callers must test.
const PlayerRecord* CursorPlayer(i32 slot) {
  const i32 row = ListView_GetCursorRow(0);
  return row < 0 ? nullptr : reinterpret_cast<const PlayerRecord*>(ListView_GetItem(slot, row));
}

i32 Field(const PlayerRecord* player, i32 id) { return StatsDB_GetPlayerField(player, static_cast<StatField>(id)); }

// The tabs match the six stops of kCardLayout, one for each value, with feet and inches sharing
// the fifth.
void Card(char* out, i32 capacity, const PlayerRecord* player) {
  // Field 185 is the full height in inches. The split rewrites both variables in place, so 74
  // becomes 6 and 2 and prints as 6'2".
  i32 feet = 0, inches = Field(player, 185);
  StatTable_SplitFeetInches(&feet, &inches);
  const char throws = static_cast<char>(Field(player, 6)), bats = static_cast<char>(Field(player, 5));
  char line[128];
  // Hand letters below 32 become a space: a zero byte printed by %c would end the line early, and
  // other low values would act as control codes.
  std::snprintf(line, sizeof line, "%s\t%c\t%c\t%d\t%d'%d\"\t%d", StatTable_GetPositionOrRoleAbbrev(player),
                throws >= 32 ? throws : ' ', bats >= 32 ? bats : ' ', Field(player, 184), feet, inches,
                Field(player, 186));
  StatTable_LayoutTabbedLine(out, capacity, line, &kCardLayout);
}

// The training results and performance pages' shared fields.
void DevelopmentPage(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0) return;
  if (symbol == SYM_StatsTopA_Field) {
    // The card describes slot 0's player, while the name field below takes the player at the same
    // row of this page's own slot.
    if (const PlayerRecord* player = CursorPlayer(0)) Card(out, capacity, player);
  } else if (symbol == SYM_PlayerName_Field) {
    if (const PlayerRecord* player = CursorPlayer(n)) {
      char name[64];
      Name(name, sizeof name, player);
      InfoText_Append(out, capacity, "%s", name);
    }
  } else if (symbol == SYM_StatsDisp_Field) {
    // Null columns keep the slot's own list, and the null colour rule holds for this layout alone.
    InfoText_LayoutRows(out, capacity, slot, nullptr, nullptr);
  }
}

}  // namespace

// Overwrites out instead of adding to it, so the caller lays the finished line out afterwards. The
// capacity must be positive, as it is cast to an unsigned size.
void InfoText_MinorReportLine(char* out, i32 capacity, const PlayerRecord* player, i32 grade, i32 years) {
  char name[64];
  Name(name, sizeof name, player);
  const char* position = StatTable_GetPositionOrRoleAbbrev(player);
  const char* role = CpuGM_MinorRoleLabel(grade, player);
  // This test has to come first. Grade 0 with 0 years reads "Never", any other grade with 0 years
  // reads "Now", and a nonzero number of years is printed whatever the grade.
  if (grade == 0 && years == 0)
    std::snprintf(out, static_cast<size_t>(capacity), "%s\t%s\t%s\tNever", name, position, role);
  else if (years != 0)
    std::snprintf(out, static_cast<size_t>(capacity), "%s\t%s\t%s\t%d", name, position, role, years);
  else
    std::snprintf(out, static_cast<size_t>(capacity), "%s\t%s\t%s\tNow", name, position, role);
}

void Info_MinorReportText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  if (symbol == SYM_StatsTitle_Field) {
    StatTable_LayoutTabbedLine(out, capacity, "Name\tPos\tRole\tETA(years)", LayoutOf(slot));
  } else if (symbol == SYM_StatName_Field) {
    InfoText_Append(out, capacity, "Projections");
  } else if (symbol == SYM_StatsDisp_Field) {
    for (i32 r = 0; r < LayoutOf(slot)->visibleRows; ++r) {
      // Set to zero for each row, so that no value is carried over from the row before.
      i32 grade = 0, years = 0;
      const PlayerRecord* player = CpuGM_GetMinorReportEntry(slot->firstRow + r, &grade, &years);
      // A missing entry is skipped without writing a newline, so the entries after it move up.
      if (!player) continue;
      char line[160];
      InfoText_MinorReportLine(line, sizeof line, player, grade, years);
      StatTable_LayoutTabbedLine(out, capacity, line, LayoutOf(slot));
      StatTable_AppendNewline(out, capacity);
    }
  }
}

void Info_TrainingResultsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  DevelopmentPage(out, capacity, slot, symbol);
}

void Info_PerformanceText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  // The title is the one field this page has of its own; the rest goes to the fields shared with
  // the training results.
  if (slot && symbol == SYM_StatsTitle_Field) {
    StatTable_LayoutTabbedLine(out, capacity, "NAME\tPOS\tEXPECTED\tACTUAL", LayoutOf(slot));
    return;
  }
  DevelopmentPage(out, capacity, slot, symbol);
}

void Info_PlayerProgressText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  if (symbol == SYM_StatsDisp_Field) {
    // The standard rule is left in the slot after the body is laid out.
    slot->colour = ListView_StandardColour;
    ListView_LayoutListBody(out, capacity, slot);
  } else if (symbol == SYM_TeamName_Field) {
    char name[32];
    InfoText_Append(out, capacity, "%s", InfoText_TeamName(name, sizeof name, Franchise_GetUserTeam()));
  }
}
