// List views and positioned text: the texts of every table the front end
// and the pause pages show (players, teams, coaches, users, saves), laid
// out by pixel for the movie's edit texts, and the small formatters those
// tables print with.
//
// Positioned text: byte 1 and a signed byte move the pen, byte 3 and a
// colour byte set the colour, byte 10 starts a line, 0 ends. Every writer
// here takes the room of its output and stops on a character boundary
// (never inside a two-byte code), always leaving the text terminated.
#pragma once

#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "platform/types.h"

inline constexpr i32 LIST_TEXT_BYTES = 2044;  // the room of a list's text
inline constexpr i32 LIST_MAX_COLUMNS = 14;   // columns of a layout
inline constexpr i32 LIST_ROW_PITCH = 18;     // pixels between list rows
inline constexpr i32 LIST_BAR_WIDTH = 40;     // the column bar at scale 1

// The geometry of a list: columns, rows and marking.
struct ListLayout {
  i16 visibleColumns;
  i16 frozenColumns;    // leading columns that never scroll; -1 none
  i16 firstSelectable;  // the column cursor stays at or right of it; -1 none
  i16 visibleRows;
  i16 markLimit;        // 0: marking off
  i16 x[LIST_MAX_COLUMNS];
  u8 align[LIST_MAX_COLUMNS];  // 0 centred on x, 1 right-aligned at x, other left
};
inline constexpr u8 LIST_ALIGN_CENTRE = 0;
inline constexpr u8 LIST_ALIGN_RIGHT = 1;
inline constexpr u8 LIST_ALIGN_LEFT = 255;

// A positioned-text writer over a caller's buffer.
struct PosText {
  char* out;
  i32 capacity;  // bytes, terminator included
  i32 length;
};
// Starts writing at the buffer's current end (its first terminator).
PosText PosText_Begin(char* out, i32 capacity);
// One character, a two-byte code or a terminated text (bytes below 32 of
// the text dropped when `outside` is set); each -> 1 when it fitted whole.
int PosText_PutChar(PosText* t, char c);
int PosText_PutCode(PosText* t, u8 code, u8 value);
int PosText_PutText(PosText* t, const char* text, int outside);
// Pen moves of at most 127 (or -128) pixels each.
void PosText_Move(PosText* t, i32 pixels);

// The advance of a character in the current font; the width of a text up
// to its end or a line feed, codes (bytes below 15) taking no width.
i32 PosText_Advance(u8 c);
i32 PosText_Measure(const char* text);
// Copies at most size bytes of a fixed-size record text, ended at its
// terminator, dropping bytes below 32 (outside text never carries codes).
void PosText_CleanName(char* out, i32 capacity, const char* text, i32 size);

// --- Layout of tab-separated text (cells by tab, lines by line feed) ---
// Appends a line feed -> 1 when it fitted.
int StatTable_AppendNewline(char* out, i32 capacity);
// Appends text at column x from the pen at currentX -> the new pen x.
i32 StatTable_AppendAlignedText(char* out, i32 capacity, const char* text, i32 columnX, i32 currentX,
                                i32 alignment, i32 colour);
// A line's cells into the layout's columns (no line feed at the end).
void StatTable_LayoutTabbedLine(char* out, i32 capacity, const char* text, const ListLayout* layout);
// All lines; the result ends with a line feed -> the length written.
i32 StatTable_LayoutTabbedText(char* out, i32 capacity, const char* text, const ListLayout* layout);
// Wraps text to lines of width pixels -> lines written + 1.
i32 StatTable_WrapText(char* out, i32 capacity, const char* text, i32 width);
i32 StatTable_FindLineBreak(const char* text, i32 width);
i32 StatTable_CountFittingBytes(const char* text, i32 width);
// The text, or its longest beginning that fits with "..." after it.
const char* StatTable_FitText(const char* text, i32 width);

// --- Names ---
const char* StatTable_ShortenFirstName(const char* name);
const char* StatTable_ShortPlayerName(const PlayerRecord* player);
const char* StatTable_FormatJerseyName(const PlayerRecord* player);
void ListView_FormatNameLastFirst(const PlayerRecord* player, char* out, i32 capacity);
i32 StatTable_StripTrailingComma(char* text);
void StatTable_SplitFeetInches(i32* feet, i32* inches);

// --- Grades and small formatters ---
// An average of thousandths, by value (two in one format print their own).
struct AverageText {
  char text[16];
};
AverageText StatTable_FormatAverage(const void* record, i32 value);
const char* StatTable_RatingGrade(i32 rating);
const char* StatTable_GradePotential(const PlayerRecord* player, i32 value);
const char* StatTable_GradeLowIsBetter(const void* record, i32 value);
const char* StatTable_GradeScore(const void* record, i32 value);
const char* StatTable_PotentialGradeOfPlayer(const PlayerRecord* player);
const char* StatTable_OrdinalSuffix(i32 n);
const char* StatTable_GetPositionAbbrev(i32 position);
const char* StatTable_GetLineupPositionAbbrev(const PlayerRecord* player);
const char* StatTable_GetLineupVariantPosition(const PlayerRecord* player);
const char* StatTable_GetPositionOrRoleAbbrev(const PlayerRecord* player);

// --- Small lookups kept with the lists ---
const char* ListView_GetMonthName(i32 month);
const char* ListView_GetDifficultyName(i32 level);
void ListView_GetTeamColour(u8* out, i32 team);
inline constexpr i32 TEAM_COLOUR_TEAMS = 30;
extern const u8 gTeamColours[TEAM_COLOUR_TEAMS][3];

// --- Columns ---
struct ListSlot;
// A column's cell formatter: a text (for "%s" columns) written into the
// caller's buffer or a literal, or a number (for "%d" columns).
using ColumnTextFn = const char* (*)(const void* record, i32 value, char* buffer, i32 capacity);
using ColumnNumberFn = i32 (*)(const void* record, i32 value);
struct ColumnDef {
  u16 field;
  const char* shortLabel;  // null: no header label
  const char* longLabel;
  const char* format;      // one conversion: d, c, s or f (or none)
  ColumnTextFn text;
  ColumnNumberFn number;
};
// The two tables, each ended by field 0: the main one and the front end's,
// searched first in the front end's shell modes.
extern const ColumnDef gMainColumns[];
extern const ColumnDef gFrontEndColumns[];
const ColumnDef* ListView_FindColumnDef(i32 field);
const char* ListView_GetColumnShortLabel(i32 field);
const char* ListView_GetColumnLongLabel(i32 field);
// The conversion of a column's format: 'd', 'c', 's', 'f' or 0 for none.
char ListView_FormatConversion(const char* format);
// The list row a text callback is laying out (row, rank and order columns).
void ListView_SetCurrentRow(i32 row);
i32 ListView_GetCurrentRow();
// Per-row words the save lists' file and user columns read.
void ListView_SetSaveTextTable(const char* const* texts, const i32* sizes, i32 count);

// Colour callbacks: (record, field, value, slot, visible row or -1, column).
using ListColourFn = i32 (*)(const void* record, i32 field, i32 value, const ListSlot* slot, i32 row, i32 column);
i32 ListView_StandardColour(const void* record, i32 field, i32 value, const ListSlot* slot, i32 row, i32 column);
i32 ListView_PlainColour(const void* record, i32 field, i32 value, const ListSlot* slot, i32 row, i32 column);

// One row or the header of a slot's visible columns, appended to out.
void ListView_LayoutRow(char* out, i32 capacity, i32 row, const u16* columns, const ListSlot* slot,
                        const void* record, ListColourFn colour);
inline constexpr i32 LIST_HEADER_ONE_PER_LINE = 1, LIST_HEADER_LONG = 2;
void ListView_LayoutHeader(char* out, i32 capacity, const u16* columns, const ListSlot* slot, i32 flags, i32 colour);
// The common list body: each visible row that has an item laid out with
// the slot's columns and colour rule (heading rows write their heading).
void ListView_LayoutListBody(char* out, i32 capacity, ListSlot* slot);
// The text a list's edit text shows: the slot's callback, else the generic
// text (header, highlighted column's label, team name, number, position).
void ListView_GenericFieldText(char* out, i32 capacity, i32 slot, u16 symbol);
// One formatted player field appended to out.
void ListView_AppendFieldText(char* out, i32 capacity, const PlayerRecord* player, i32 field);

// --- List slots ---
inline constexpr i32 LIST_SLOTS = 8;
inline constexpr i32 LIST_MARKS = 8;
inline constexpr i32 LIST_QUERY_TERMS = 6;  // five terms and the end
inline constexpr i32 LIST_STATE_DEPTH = 4;

// Column lists a list steps through (statistics or ratings, batting or
// pitching); count -1 is one fixed list.
struct ColumnSetCycle {
  i32 index;
  i32 count;
  const u16* lists[4];
};

// What a list's rows are read through.
using ListFieldKindFn = int (*)(i32 field);  // 1 integer, 0 float
using ListFloatFn = f32 (*)(const void* record, i32 field);
using ListIntFn = i32 (*)(const void* record, i32 field);
using ListFieldTextFn = const char* (*)(const void* record, i32 field);
// A list's text callback: the text of one of its edit texts.
using ListTextFn = void (*)(char* out, i32 capacity, ListSlot* slot, u16 symbol);

enum ListSource : u8 { LIST_PLAYERS = 0, LIST_TEAMS = 1, LIST_COACHES = 2, LIST_USERS = 3 };

struct ListSlot {
  i8 slotNumber;
  i8 leagueFilter;   // 0 teams 0-15, 1 teams 16-29, 2 both
  i8 columnCursor;   // among the visible columns
  i8 columnScroll;   // scrollable columns scrolled out to the left
  i8 markCount;
  i8 sortColumn;     // index into the column list; -1 unsorted
  i8 sortDirection;  // 1 greatest first, 0 the reverse
  i32 userWords[4];
  i16 marks[LIST_MARKS];  // list rows, -1 empty
  i16 cursorRow;          // from the first visible row
  i16 firstRow;
  i16 rowCount;
  i16 columnCount;
  u16 kind;               // the menu symbol that shows the list
  i32 page;
  i8 team;
  i8 view;
  u8 date[6];
  const void* contextRecord;
  u32 contextWord;
  i32 sideWord;
  const ListLayout* layout;
  StatQuery query[LIST_QUERY_TERMS];
  const u16* columns;  // field ids ended by 0
  ListTextFn text;
  ListSource source;
  ListFieldKindFn isInteger;
  ListFloatFn getFloat;
  ListIntFn getInt;
  ListFieldTextFn getText;
  ListColourFn colour;
  ColumnSetCycle* cycle;
  u16 vBar, hBar;
  u16 columnHighlight, rowHighlight;
  u16 leftArrow, rightArrow;
  i32 noCursor;
  i32 noColumnBar;
  i32 argument;
};

extern const ListLayout gDefaultListLayout;
ListSlot* ListView_GetSlot(i32 slot);  // null outside 0-7

void ListView_Open(i32 slot, u16 kind, i32 argument);
void ListView_OpenStatList(i32 slot, u16 kind, i32 argument);
// The state stack: four copies of all eight slots.
void ListView_PushState();
void ListView_PopState();
void ListView_ResetStateStack();
void ListView_RequestPopState();
i32 ListView_GetStateDepth();

u16 ListView_GetKind(i32 slot);
i32 ListView_GetTeam(i32 slot);
i32 ListView_GetView(i32 slot);
i32 ListView_GetPage(i32 slot);
i32 ListView_GetLeagueFilter(i32 slot);
i32 ListView_GetColumnScroll(i32 slot);
i32 ListView_GetColumnCursor(i32 slot);
void ListView_SetColumnCursor(i32 slot, i32 value);
i32 ListView_GetCursorRow(i32 slot);
void ListView_SetCursorRow(i32 slot, i32 value);
void ListView_SetTopRow(i32 slot, i32 row);
void ListView_SetScrollRow(i32 slot, i32 row);
i32 ListView_GetListRow(i32 slot, i32 visibleRow);
i32 ListView_GetVisibleRows(i32 slot);
StatQuery* ListView_GetQuery(i32 slot);
i32 ListView_GetColumnField(i32 slot, i32 index);
i32 ListView_GetUserWord(i32 slot, i32 index);
void ListView_SetUserWord(i32 slot, i32 index, i32 value);
void ListView_SetContextWord(i32 slot, u32 value);
const void* ListView_GetContextRecord(i32 slot);
void ListView_SetContextRecord(i32 slot, const void* record);
void ListView_SetDate(i32 slot, const u8* date);
void ListView_SetColumnHighlightSymbol(i32 slot, u16 symbol);
void ListView_SetRowHighlightSymbol(i32 slot, u16 symbol);
i32 ListView_IsLineupCardList();

// --- Rows ---
i32 ListView_CountRows(i32 slot);  // filled visible rows; stores the full count
i32 ListView_GetRowCount(i32 slot);
const u8* ListView_GetRowItem(i32 slot, i32 visibleRow, const char** heading);
const u8* ListView_GetItem(i32 slot, i32 visibleRow);
// The n-th player (0 first) of the awards page's category; the last one
// when fewer match, null when none does.
const u8* ListView_GetAwardContender(i32 n);

// --- Cursor, columns, marks, sorting, paging ---
i32 ListView_Scroll(i32 slot, i32 delta, i32 sound);
i32 ListView_MoveCursor(i32 slot, i32 delta, i32 sound);
i32 ListView_ScrollColumns(i32 slot, i32 delta, i32 sound);
i32 ListView_MoveColumnCursor(i32 slot, i32 delta, i32 sound);
void ListView_NextColumnSet(i32 slot, i32 sound);
i32 ListView_GetColumnSetIndex(i32 slot);
void ListView_CountColumns(ListSlot* slot);
void ListView_InitScrollBars(i32 slot);
i32 ListView_ToggleMark(i32 slot);
i32 ListView_ToggleTradeMark(i32 slot);
void ListView_RefreshTradeMarks();
i32 ListView_GetMarks(i32 slot, const i16** marks);
// The items of the first (mark count) marks -> their number (at most 8).
i32 ListView_GetMarkedItems(i32 slot, const u8** items);
i32 ListView_IsRowMarked(i32 slot, i32 visibleRow);
void ListView_ClearMarks(i32 slot);
i32 ListView_SortByColumn(i32 slot, i32 index);
i32 ListView_SortByVisibleColumn(i32 slot, i32 visibleColumn);
i32 ListView_SetPage(i32 slot, i32 page);
i32 ListView_StepPage(i32 slot, i32 delta, i32 low, i32 high);
i32 ListView_StepPageInRange(i32 slot, i32 delta, i32 count);
i32 ListView_SetTeam(i32 slot, i32 team);
i32 ListView_StepTeam(i32 slot, i32 delta);
i32 ListView_SetView(i32 slot, i32 view);
void ListView_SetLeagueFilter(i32 slot, i32 filter);
i32 ListView_StepLeagueFilter(i32 slot, i32 delta);
i32 ListView_GetFocusedSlot();
i32 ListView_ResetFocus();
void ListView_SwitchFocus();
// The focused trade list scrolled, sorted again and its marks refreshed.
void ListView_ResortFocused();
// A team's eleven strengths (positions 2-9, starters, bullpen, closer):
// side -1 -> their weighted sum; side 0 or 1 -> stored in that side's row, 0.
i32 ListView_RateTeamForTrade(i32 side, i32 team);
i32 ListView_GetTradeRating(i32 side, i32 part);
// The slot's cycle back at its first column list.
void ListView_ResetColumnSet(ListSlot* slot);
i32 ListView_GetTeamColumnValue(i32 slot, i32 column);

// --- The month calendar's cells (listview_calendar.cpp) ---
// Six weeks of seven days from Sunday for the month of list 0's date; the
// calendar date highlighted, days outside the month or the season dimmed.
inline constexpr i32 CALENDAR_CELLS = 42, CALENDAR_WEEKS = 6;
inline constexpr i32 CALENDAR_CELL_PLAIN = 0, CALENDAR_CELL_CHOSEN = 1, CALENDAR_CELL_DIMMED = 2;
struct CalendarCell {
  char text[32];  // the day number; "@" on the road; "W 5-3" / "L 2-4" once played; "All-Star"
  i32 image;      // CALENDAR_CELL_*
  i32 logo;       // the opponent's icon frame: team + 1, 0 none
};
CalendarCell ListView_GetCalendarCell(i32 cell);
// A week of day boxes (the place's depth 1-6 names the week; the boxes'
// texts into out, tab-separated, in size bytes) or one logo (depths 1-42
// name the cell) of the grid, drawn -> the reply (null when the request is
// not the calendar's).
struct FlashRtcObject;
void* ListView_DrawCalendarDay(char* out, FlashRtcObject* object, i32 size, u16 symbol);
void* ListView_DrawCalendarLogo(char* out, FlashRtcObject* object, i32 size, u16 symbol);

// The visible columns a slot's row shows: entries of its column list, n.
i32 ListView_VisibleEntries(const ListSlot* slot, const u16* columns, i32* entries, i32 room);
