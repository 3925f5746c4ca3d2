// The coaching staff's pages (the user's staff and the coaches for hire, the
// signing pages, the signing log, the coach report and the candidates by
// post), the contract offer pages for players and coaches, the owner's
// goals, and the one-record row writer the offer and tendency pages share.
// Coach and player names come from the disc and the memory card: they pass
// through the cleaning writers; a coach or goal the owner's accessor does
// not give writes no line.
#include <cstdio>
#include <cstring>

#include "franchise/coach_hiring.h"
#include "franchise/coach_reports.h"
#include "franchise/franchise_lists.h"
#include "franchise/franchise_records.h"
#include "franchise/freeagent.h"
#include "franchise/owner_goals.h"
#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "league/career.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "season/info_local.h"
#include "season/info_pages.h"

namespace {

// Size of one cell's buffer, terminator included, so a label and value together keep at most 127
// bytes, colour codes counted.
constexpr i32 kCellBytes = 128;
constexpr i32 kReportBytes = 2048;
constexpr i32 kReportWidth = 345;  // pixels of a coach report line
constexpr i32 kOwnerGoals = 5;
// Sizes both the vacancy prompts and the list of posts, and bounds the role numbers 0 to 4 given
// to Staff_GetTeamCoach.
constexpr i32 kUserTeamRoles = 5;

// A null slot or a slot with no layout of its own gets the default layout, so the result can be
// dereferenced without a check. The slot itself may still be null, and callers that read its other
// members must test it.
const ListLayout* LayoutOf(const ListSlot* slot) { return slot && slot->layout ? slot->layout : &gDefaultListLayout; }

// The name is a fixed-size field inside the raw coach record, so the field's size goes along as
// the limit on what is read from it.
void CoachName(char* out, i32 capacity, const u8* coach) {
  PosText_CleanName(out, capacity, reinterpret_cast<const char*>(coach + COACH_NAME), COACH_NAME_SIZE);
}
// The role is stored as a letter in one byte of the record; the role and heading texts below are
// chosen by that letter.
char Letter(const u8* coach) { return static_cast<char>(coach[COACH_ROLE]); }
const char* BattingGrade(const u8* coach) { return StatTable_RatingGrade(coach[COACH_BATTING]); }
const char* PitchingGrade(const u8* coach) { return StatTable_RatingGrade(coach[COACH_PITCHING]); }

// Appends one row: tabs in the text move to the next stop of the slot's layout, and the newline
// goes on afterwards so that the next call starts a new row.
void Line(char* out, i32 capacity, const char* text, const ListSlot* slot) {
  StatTable_LayoutTabbedLine(out, capacity, text, LayoutOf(slot));
  StatTable_AppendNewline(out, capacity);
}

// A symbol that is neither budget field writes nothing, so a page can call this before looking at
// its own fields. Each format must take exactly one integer.
void Budget(char* out, i32 capacity, u16 symbol, i32 offered, const char* offeredFormat, const char* remainingFormat) {
  if (symbol == SYM_statOfferedBU_field) InfoText_Append(out, capacity, offeredFormat, offered);
  if (symbol == SYM_statRemainingBU_field) InfoText_Append(out, capacity, remainingFormat, FreeAgent_GetUserSpendable(nullptr));
}

// The coach hiring's own figures: this round's offers and the user's
// budget in the hiring record.
void CoachBudget(char* out, i32 capacity, u16 symbol, const char* offeredFormat, const char* remainingFormat) {
  if (symbol == SYM_statOfferedBU_field) InfoText_Append(out, capacity, offeredFormat, CoachFA_GetPendingOfferTotal());
  if (symbol == SYM_statRemainingBU_field) InfoText_Append(out, capacity, remainingFormat, CoachFA_GetUserBudget());
}

// The list body of a slot with its colour rule.
void Body(char* out, i32 capacity, ListSlot* slot, ListColourFn colour) {
  // The rule is stored in the slot and stays there after the call, unlike InfoText_LayoutRows,
  // which puts the earlier one back.
  slot->colour = colour;
  ListView_LayoutListBody(out, capacity, slot);
}

// The context record is untyped. The page decides whether it holds a player or a coach, and
// nothing here checks it, so a page must use the accessor that matches what its slot was given.
const PlayerRecord* SubjectPlayer(const ListSlot* slot) { return static_cast<const PlayerRecord*>(slot->contextRecord); }
const u8* SubjectCoach(const ListSlot* slot) { return static_cast<const u8*>(slot->contextRecord); }

}  // namespace

// Lays out the visible window of a list row by row with a colour rule that lasts for this call.
// Null columns mean the slot's own list. The colour may be null too, as the development pages pass
// it.
void InfoText_LayoutRows(char* out, i32 capacity, ListSlot* slot, const u16* columns, ListColourFn colour) {
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0 || !out || capacity <= 0) return;
  // Called for its effect before any row is fetched; the result is not used.
  ListView_CountRows(n);
  // The rule in the slot is replaced while the rows are laid out and restored after the loop.
  // Nothing returns in between; an exit added inside the loop would leave the temporary rule
  // behind.
  const ListColourFn saved = slot->colour;
  slot->colour = colour;
  for (i32 r = 0; r < LayoutOf(slot)->visibleRows; ++r) {
    const u8* item = ListView_GetItem(n, r);
    // An empty row is passed over and does not end the list, so later rows of the window are still
    // tried.
    if (!item) continue;
    // The current row counts from the top of the list while the layout call takes the row within
    // the window: with firstRow 10 and r 3 these are 13 and 3.
    ListView_SetCurrentRow(slot->firstRow + r);
    ListView_LayoutRow(out, capacity, r, columns ? columns : slot->columns, slot, item, colour);
  }
  slot->colour = saved;
}

// Plural headings for a list of coaches. 'F' stands for the user's current staff and not for a
// post; 'S' and unknown letters alike fall to the scouts.
const char* Info_CoachListHeading(char letter) {
  switch (letter) {
    case 'F': return "Current Coaches";
    case 'H': return "Managers";
    case 'B': return "Batting Coaches";
    case 'P': return "Pitching Coaches";
    case 'M': return "Minor League Managers";
    default: return "Scouts";
  }
}

// The singular form for one coach. There is no case for 'F' here, so it would read as a scout like
// other unlisted letters.
const char* Info_CoachRoleText(char letter) {
  switch (letter) {
    case 'H': return "Manager";
    case 'B': return "Batting Coach";
    case 'P': return "Pitching Coach";
    case 'M': return "Minors Manager";
    default: return "Scout";
  }
}

// Writes one record as a run of "label: value" cells, starting a new line after the layout's
// number of visible columns. The column list ends at a zero id, and a null list writes nothing. A
// null colour rule gives colour 4.
void Info_LayoutFieldColumns(char* out, i32 capacity, const u16* columns, const ListSlot* slot, const void* record,
                             InfoColourRule label, InfoColourRule value) {
  if (!out || capacity <= 0 || !slot) return;
  const ListLayout* layout = LayoutOf(slot);
  PosText t = PosText_Begin(out, capacity);
  const i32 visible = layout->visibleColumns > 0 ? layout->visibleColumns : 1;
  // column is the place within the line and pen the pixel reached so far. last keeps the value of
  // the latest integer column; the colour rules run before the current value is read, so they
  // receive an earlier column's number. Text and float columns leave it unchanged.
  i32 column = 0, pen = 0, last = 0;
  for (const u16* id = columns; id && *id; ++id) {
    // An id with no definition writes no cell but still uses up its place in the line, because
    // column advances outside this block.
    if (const ColumnDef* def = ListView_FindColumnDef(*id)) {
      char cell[kCellBytes] = "";
      i32 used = 0;
      // Copies until the cell holds 127 bytes and drops the rest, always leaving room for the
      // terminator.
      auto add = [&](const char* text) {
        for (const char* c = text; *c && used < kCellBytes - 1; ++c) cell[used++] = *c;
        cell[used] = 0;
      };
      auto code = [&](i32 colour) {
        // A colour code needs two bytes and the terminator. With 125 bytes used it just fits in
        // 125 to 127; with 126 it is left out whole, so a lone 3 is not left without its colour.
        if (used + 2 >= kCellBytes) return;
        cell[used++] = 3;
        // A colour outside 1 to 255 becomes 4. A zero byte here would end the cell's string early.
        cell[used++] = static_cast<char>(colour > 0 && colour < 256 ? colour : 4);
        cell[used] = 0;
      };
      if (def->shortLabel && def->shortLabel[0]) {
        code(label ? label(record, *id, last, slot, 0, column) : 4);
        add(def->shortLabel);
        add(": ");
      }
      code(value ? value(record, *id, last, slot, 0, column) : 4);
      char text[kCellBytes] = "";
      // The conversion letter decides which type of argument goes to snprintf, since a double
      // given to %d or an integer to %s is undefined behaviour. A result of 0 has the format
      // copied as plain text through "%s".
      const char conversion = ListView_FormatConversion(def->format);
      if (conversion == 's' && !def->text) {
        // A text column: the slot's text accessor.
        const char* v = slot->getText ? slot->getText(record, *id) : "";
        std::snprintf(text, sizeof text, def->format, v ? v : "");
      } else if (slot->isInteger && slot->isInteger(*id)) {
        i32 v = slot->getInt ? slot->getInt(record, *id) : 0;
        // The column's own adjustment comes before last is set, so the colour rules of later
        // columns see the adjusted number.
        if (def->number) v = def->number(record, v);
        last = v;
        if (conversion == 's') {
          // Scratch space for the column's text function, whose returned pointer is what gets
          // printed; a null result prints as empty text.
          char buffer[kCellBytes] = "";
          const char* s = def->text ? def->text(record, v, buffer, kCellBytes) : "";
          std::snprintf(text, sizeof text, def->format, s ? s : "");
        } else if (conversion == 'd' || conversion == 'c') {
          std::snprintf(text, sizeof text, def->format, static_cast<int>(v));
        } else if (conversion == 'f') {
          std::snprintf(text, sizeof text, def->format, static_cast<double>(v));
        } else if (conversion == 0) {
          std::snprintf(text, sizeof text, "%s", def->format ? def->format : "");
        }
      } else {
        // Columns that are neither plain text nor integer are read as floats. For %d and %c the
        // value is converted to an int, which drops the fraction.
        const f32 v = slot->getFloat ? slot->getFloat(record, *id) : 0.0f;
        if (conversion == 'f') std::snprintf(text, sizeof text, def->format, static_cast<double>(v));
        else if (conversion == 'd' || conversion == 'c') std::snprintf(text, sizeof text, def->format, static_cast<int>(v));
        else if (conversion == 0) std::snprintf(text, sizeof text, "%s", def->format ? def->format : "");
      }
      // The value is outside text as far as the writer is concerned (a
      // user's or player's name): its control bytes are dropped.
      char clean[kCellBytes];
      PosText_CleanName(clean, kCellBytes, text, kCellBytes);
      add(clean);
      // Measured once label and value are joined, so alignment applies to the cell as a whole.
      const i32 width = PosText_Measure(cell);
      // Places past the last layout entry share that entry's stop and alignment, which keeps the
      // index inside the arrays.
      const i32 p = column < LIST_MAX_COLUMNS ? column : LIST_MAX_COLUMNS - 1;
      i32 x = layout->x[p];
      // For right and centred cells the stop is the right edge or the middle. With a stop at 200
      // and a width of 61, a right-aligned cell starts at 139 and a centred one at 169, as the
      // half is rounded up.
      if (layout->align[p] == LIST_ALIGN_RIGHT) x -= width;
      else if (layout->align[p] == LIST_ALIGN_CENTRE) x -= (width + 1) / 2;
      i32 step = x - pen;
      // The move is stored as one signed byte, so it is held to -128 to 127. From pen 0 to a stop
      // at 200 the cell starts at 127.
      if (step > 127) step = 127;
      if (step < -128) step = -128;
      PosText_PutCode(&t, 1, static_cast<u8>(static_cast<i8>(step)));
      // The pen advances by the clamped step and not to x, so it stays at the true position and
      // the next cell's move is worked out from there.
      pen += step;
      // The cell's own colour codes are ours; its text was cleaned above.
      PosText_PutText(&t, cell, 0);
      pen += width;
    }
    // The new line begins at the left edge, so the pen goes back to 0 with the column. A last line
    // that is not full gets no newline.
    if (++column >= visible) {
      PosText_PutChar(&t, '\n');
      column = 0;
      pen = 0;
    }
  }
}

// Empties the buffer before writing, which the other pages here leave to their callers. The hiring
// letter sets both the heading and whether vacancies are listed below the coaches.
void Info_HireCoachesText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  const char hiring = FreeAgent_GetHiringCoachType();
  if (symbol == SYM_statOfferedBU_field || symbol == SYM_statRemainingBU_field) {
    CoachBudget(out, capacity, symbol, " %d", " %d");
  } else if (symbol == SYM_PositionName_Field) {
    InfoText_Append(out, capacity, "%s", Info_CoachListHeading(hiring));
  } else if (symbol == SYM_StatsDisp_Field) {
    const i32 n = InfoText_SlotNumber(slot);
    if (n < 0) return;
    const i32 user = Franchise_GetUserTeam();
    ListView_CountRows(n);
    const i32 rows = LayoutOf(slot)->visibleRows;
    for (i32 r = 0; r < rows; ++r) {
      const u8* coach = ListView_GetItem(n, r);
      if (!coach) continue;
      char name[32], line[160];
      CoachName(name, sizeof name, coach);
      // The team byte is read as signed, so 255 counts as -1 and cannot match a real team number.
      // The user's own coaches show their post in brackets; the others have the name and grades
      // alone.
      if (static_cast<i8>(coach[COACH_TEAM]) == user) {
        const char letter = Letter(coach);
        std::snprintf(line, sizeof line, "%s (%s)\t%s\t%s", name,
                      letter == 'H' || letter == 'B' || letter == 'P' || letter == 'M' ? Info_CoachRoleText(letter)
                                                                                        : "Scout",
                      BattingGrade(coach), PitchingGrade(coach));
      } else {
        std::snprintf(line, sizeof line, "%s\t%s\t%s", name, BattingGrade(coach), PitchingGrade(coach));
      }
      Line(out, capacity, line, slot);
    }
    // Vacancy prompts belong to the current staff list alone; a list for a single post ends here.
    if (hiring != 'F') return;
    // The order must follow the role numbers of Staff_GetTeamCoach, because the same index picks
    // the post and its prompt.
    static constexpr const char* kVacant[kUserTeamRoles] = {"Hire a manager", "Hire a batting coach",
                                                            "Hire a pitching coach", "Hire a minor league manager",
                                                            "Hire a scout"};
    // These lines come after the coaches and are not counted against the visible rows: a full
    // staff adds none, an empty one adds five.
    for (i32 role = 0; role < kUserTeamRoles; ++role)
      if (!Staff_GetTeamCoach(user, role)) Line(out, capacity, kVacant[role], slot);
  }
}

// Takes both figures from the free-agent side, where Info_HireCoachesText and Info_CoachOfferText
// use the coach hiring's own.
void Info_CoachSigningText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  Budget(out, capacity, symbol, FreeAgent_GetPendingOfferTotal(), " %d", " %d");
  if (symbol == SYM_StatsDisp_Field) Body(out, capacity, slot, Info_ColourCursor);
  if (symbol == SYM_PositionName_Field) {
    char letter = 'S';
    // The post comes from the slot's own filter: condition 373 carries the role letter. If it
    // appears twice the last one counts, and without it the heading is that of the scouts.
    for (const StatQuery& q : slot->query) {
      if (q.code == QUERY_END) break;
      if (q.code == 373) letter = static_cast<char>(q.value);
    }
    // For the user's own staff the heading is left blank.
    if (letter == 'F') return;
    InfoText_Append(out, capacity, "%s", Info_CoachListHeading(letter));
  }
}

void Info_CoachesScoutsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  if (symbol == SYM_StatsDisp_Field) Body(out, capacity, slot, Info_ColourCursor);
  // On this page slot->page is a role number; one with no role info writes no title.
  if (symbol == SYM_TeamName_Field)
    if (const StaffRoleInfo* role = Staff_GetRoleInfo(slot->page)) InfoText_Append(out, capacity, "%s", role->name);
}

void Info_CoachSigningsLogText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  // The five titles line up with the five fields of the rows below, since both use the slot's
  // layout. A column added to one must be added to the other.
  if (symbol == SYM_StatsTitle_Field) Line(out, capacity, "Name\tCoach Type\tTeam\tCost\tYears", slot);
  if (symbol != SYM_StatsDisp_Field) return;
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0) return;
  ListView_CountRows(n);
  for (i32 r = 0; r < LayoutOf(slot)->visibleRows; ++r) {
    const u8* coach = ListView_GetItem(n, r);
    if (!coach) continue;
    char name[32], team[24], line[160];
    CoachName(name, sizeof name, coach);
    const i32 club = static_cast<i8>(coach[COACH_TEAM]);
    // Numbers outside 0 to 42 go in as -1, the same as a coach whose byte already reads as no
    // team.
    InfoText_TeamAbbrev(team, sizeof team, club >= 0 && club <= 42 ? club : -1);
    std::snprintf(line, sizeof line, "%s\t%s\t%s\t%d\t%d", name, Info_CoachRoleText(Letter(coach)), team,
                  coach[COACH_SALARY], coach[COACH_CONTRACT_YEARS]);
    Line(out, capacity, line, slot);
  }
}

void Info_CoachOfferText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  // Comes before the subject test, so the budget figures are written even when no coach is set.
  CoachBudget(out, capacity, symbol, "  %d", "  %d");
  const u8* coach = SubjectCoach(slot);
  if (!coach) return;
  if (symbol == SYM_StatsTitle_Field)
    InfoText_Append(out, capacity, "Batting: %s\nPitching: %s", BattingGrade(coach), PitchingGrade(coach));
  if (symbol == SYM_PlayerName_Field) {
    char name[32];
    CoachName(name, sizeof name, coach);
    const char letter = Letter(coach);
    // On the offer page a letter other than S, H, B and P is the minors.
    const char* role = letter == 'S' || letter == 'H' || letter == 'B' || letter == 'P' ? Info_CoachRoleText(letter)
                                                                                        : "Minors Manager";
    InfoText_Append(out, capacity, "%s - %s", name, role);
  }
}

// As on the coach's offer page, the budget fields do not depend on the subject; the remaining
// fields need a player and write nothing without one.
void Info_ContractOfferText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!slot) return;
  if (symbol == SYM_statOfferedBU_field) InfoText_Append(out, capacity, " %d", FreeAgent_GetPendingOfferTotal());
  if (symbol == SYM_statRemainingBU_field)
    InfoText_Append(out, capacity, "  %d", FreeAgent_GetUserSpendable(nullptr));
  const PlayerRecord* player = SubjectPlayer(slot);
  if (!player) return;
  if (symbol == SYM_StatsTopA_Field) {
    // With no label rule the labels take colour 4, and the values are coloured by
    // Info_ColourEight.
    Info_LayoutFieldColumns(out, capacity, slot->columns, slot, player, nullptr, Info_ColourEight);
  } else if (symbol == SYM_PlayerName_Field) {
    char name[64];
    PosText_CleanName(name, sizeof name, PR_GetText(player, PR_NAME), 24);
    InfoText_Append(out, capacity, "%s", name);
  } else if (symbol == SYM_StatsTitle_Field) {
    i32 average = StatsDB_GetPlayerField(player, static_cast<StatField>(200));
    // An average below 1 counts as none yet and is replaced by the career field, except in 2004. A
    // zero in 2005 shows field 122; in 2004 it stays zero.
    if (average < 1 && Franchise_GetYear() != 2004) average = StatsDB_GetCareerField(player, 122);  // last season
    // Two left-aligned stops of this field's own, the position at 0 and the average at 60,
    // whatever layout the slot has.
    static constexpr ListLayout kTitle = {2, -1, -1, 1, 0, {0, 60}, {LIST_ALIGN_LEFT, LIST_ALIGN_LEFT}};
    char line[64];
    std::snprintf(line, sizeof line, "%s\t%s",
                  StatTable_GetPositionAbbrev(StatsDB_GetPlayerField(player, static_cast<StatField>(196))),
                  StatTable_FormatAverage(player, average).text);
    StatTable_LayoutTabbedLine(out, capacity, line, &kTitle);
  }
}

void Info_CoachReportText(char* out, i32 capacity, ListSlot*, u16 symbol) {
  if (symbol != SYM_StatsTopB_Field || !out || capacity <= 0) return;
  char report[kReportBytes] = "";
  Staff_ReportText(report, sizeof report);
  char clean[kReportBytes];
  // Cleaned before wrapping, so the widths are measured on the text that is printed.
  PosText_CleanName(clean, sizeof clean, report, sizeof report);
  PosText t = PosText_Begin(out, capacity);
  const char* p = clean;
  while (*p) {
    // Every line takes at least a character, so the walk always ends.
    i32 take = StatTable_FindLineBreak(p, kReportWidth);
    if (take <= 0) take = 1;
    // A full buffer ends the report at once and keeps what has been written.
    for (i32 i = 0; i < take; ++i)
      if (!PosText_PutChar(&t, p[i])) return;
    if (!PosText_PutChar(&t, '\n')) return;
    p += take;
    // Skips the space at the break so that the next line does not start with it. Just one is
    // dropped; a second would remain.
    if (*p == ' ') ++p;
  }
}

void Info_CoachCandidatesText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (symbol != SYM_StatsDisp_Field || !slot) return;
  static constexpr char kPosts[kUserTeamRoles] = {'H', 'B', 'P', 'M', 'S'};
  const i32 user = Franchise_GetUserTeam();
  // Goes through the posts in a fixed order and takes the first coach that matches both the user's
  // team (374) and the role letter (373). The search starts afresh from null for each post.
  for (const char post : kPosts) {
    const StatQuery q[] = {{374, user}, {373, static_cast<u8>(post)}, {QUERY_END, 0}};
    const u8* coach = Staff_NextMatch(nullptr, q, 0);
    if (!coach) {
      InfoText_Append(out, capacity, "\n\n");
      continue;
    }
    char name[32], line[160];
    CoachName(name, sizeof name, coach);
    std::snprintf(line, sizeof line, "%s\t%d\t%d\t%s\t%s", name, coach[COACH_SALARY], coach[COACH_CONTRACT_YEARS],
                  BattingGrade(coach), PitchingGrade(coach));
    // The newline goes before the line here, so a filled post starts on a new line and leaves its
    // own line open.
    StatTable_AppendNewline(out, capacity);
    StatTable_LayoutTabbedLine(out, capacity, line, LayoutOf(slot));
  }
}

void Info_OwnerGoalsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  // The field is SYM_StatDisp_Field, a different symbol from the SYM_StatsDisp_Field that the
  // other list bodies answer to.
  if (symbol != SYM_StatDisp_Field || !slot) return;
  for (i32 r = 0; r < LayoutOf(slot)->visibleRows; ++r) {
    const i32 index = slot->firstRow + r;
    // The index counts from the top of the list: with firstRow 3 the loop writes goals 3 and 4 and
    // stops at 5.
    if (index >= kOwnerGoals) break;
    const u8* goal = OwnerGoal_GetNthActive(index, nullptr);
    // Goals are numbered among the active ones, so the first one missing ends the list instead of
    // leaving a gap.
    if (!goal) break;
    ListView_SetCurrentRow(index);
    InfoText_Append(out, capacity, "%s\n", OwnerGoal_GetKindName(goal));
  }
}
