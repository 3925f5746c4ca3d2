// The set-up screens' widgets: the option list (one option a line, a title,
// its value and a pill clip), the scroll bars whose thumb follows a total, a
// page and a position, and the scrolling text box with its fading edges.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

// ---- The option list (optlist.cpp) -----------------------------------------

// An option's values: a numeric range of `rangeCount` values from the
// definition's first value, or (rangeCount 0) a list of names ended by null.
// A value named "NULL" is never chosen.
struct OptionValueTable {
  const char* title;
  i32 rangeCount;
  const char* const* names;
};

struct OptionDef;
// Stores a new value in place of the widget: (definition, value).
using OptionChangeFn = void (*)(OptionDef* definition, i32 value);

// Option definitions are static data of the screens that own them.
struct OptionDef {
  const OptionValueTable* values;
  i8 kind;        // -1, 0-4: the pills' frames; kinds 3 and 4 hide the value text
  u8 unused0;
  i16 first;      // the first value; negative hides the row
  i16 excluded1;  // values a range steps over; -1 none
  i16 excluded2;
  i16 current;    // negative: not set yet
  i16 unused1;
  OptionChangeFn onChange;  // null: the widget stores the value itself
  u32 unused2;
};

// One row of a row table; the table ends with a row whose definition is null.
struct OptionRow {
  OptionDef* definition;
  i32 stored;
  u32 unused0;
  u8 locked;  // 1: the row cannot be changed and shows in colour 3
  u8 unused1[3];
};

struct OptListLayout {
  u8 visibleLines;
  u8 uniqueValues;      // 1: no two visible rows hold the same value
  u8 unused0;
  u8 highlightByValue;  // 1: every row whose value is not 0 is highlighted
  u8 unused1[2];
  i16 titleX;
  i16 valueX;
  u8 titleLeft;  // 1 left-aligned at x, 0 centred on it
  u8 valueLeft;
};

// The widget's state (tests read it).
struct OptListState {
  OptionRow* rows;  // null: closed
  const OptListLayout* layout;
  i32 cursorLine;
  i32 scroll;
  i32 rowCount;
  u32 hiddenValues;  // bit n: row n shows no value text
  u16 scrollBar;
};
const OptListState* OptList_GetState();
const OptListLayout* OptList_DefaultLayout();

void OptList_Open(OptionRow* rows, const OptListLayout* layout);
void OptList_OpenMasked(OptionRow* rows, const OptListLayout* layout, u32 hiddenValues);
void OptList_Close();
OptionRow* OptList_GetRowTable();
// Rows whose first value is not negative; -1 when closed.
i32 OptList_CountVisibleRows();
// The row shown on a visible line (0-based, below the scroll); -1 past the end.
i32 OptList_RowOfLine(i32 line);
i32 OptList_GetCursorRow();
// Moves the cursor (scrolling at the edges) -> the cursor row.
i32 OptList_MoveCursor(i32 delta);
// -> 1 when the scroll offset changed.
i32 OptList_Scroll(i32 delta);
// Steps the cursor row's value -> its current value (-1 without a row).
i32 OptList_StepValue(i32 delta);
// Word n of the row's definition as the screens' data numbers them (1: kind
// and first value, 2: the excluded values, 3: the current value); the value
// table and callback words are not written.
void OptList_SetOptionWord(OptionRow* rows, i32 row, i32 word, i32 value);
// Each row's stored value becomes its option's current value where it is one
// of the option's values.
void OptList_ApplyRowValues(OptionRow* rows);
// The visible lines' text, and one row's (both positioned text, cut to the
// capacity and always terminated) -> the length written.
i32 OptList_FormatVisibleRows(char* out, i32 capacity);
i32 OptList_FormatRow(char* out, i32 capacity, i32 row);
// The frame a pill of a line shows (Pills_n, Toggle_Pill_n, Cycle_Pill_n,
// Slider_Pill_n for line n - 1); 0 when the pill is not drawn.
i32 OptList_PillFrame(u16 pill);
// The front-end and pause chains' entry; null while closed.
void* OptList_MenuHandler(const ScreenMessage& message);

// ---- Scroll bars (scrollbar.cpp) ---------------------------------------------

struct ScrollBarState {
  i32 active;
  i32 total;
  i32 page;
  i32 vertical;
  i32 position;
};
// The slot of scrollV1_floop, scrollV2_floop, scrollH1_floop,
// scrollH2_floop, scrollThumb_floop or GraphBar1 (null for other symbols).
ScrollBarState* Shell_GetScrollBar(u16 symbol);
// -> the slot (null for other symbols): active, position 0.
ScrollBarState* Shell_InitScrollBar(u16 symbol, i32 total, i32 page, i32 vertical);
void Shell_SetScrollBarPos(u16 symbol, i32 position);
// Deactivates every bar (a screen's set-up; tests).
void Shell_ResetScrollBars();
// Places a thumb for a bar: scaled by page / total along the bar and moved
// to its position. -> 0 when the bar is inactive or has nothing to scroll
// (the thumb is not drawn), else 1.
i32 Shell_PlaceScrollThumb(FlashRtcObject* thumb, const ScrollBarState* bar);
// The list sub-chain's entry: the thumbs of the list view that owns the
// message's menu.
void* Shell_ScrollBarHandler(const ScreenMessage& message);

// ---- The scrolling text box (textbox.cpp) ------------------------------------

inline constexpr u32 TEXTBOX_BUFFER = 1500;
inline constexpr f32 TEXTBOX_DEFAULT_SPEED = 45.0f;
inline constexpr f32 TEXTBOX_END_WAIT = 3.0f;
inline constexpr u32 TEXTBOX_PREFIX = 10;

struct TextBoxState {
  i32 top, bottom;
  i32 fadeInEnd, fadeOutStart;
  i32 lineStep;  // line height + extra
  f32 speed;
  f32 position;
  f32 endWait;
  char text[TEXTBOX_BUFFER];
};
const TextBoxState* TextBox_GetState();

// Sets the box up from the current font (its line height and extra).
void TextBox_Init(i32 top, i32 bottom, f32 speed);
void TextBox_ResetSpeed();
// A speed of the box's own (the team summary's up and down buttons).
void TextBox_SetSpeed(f32 speed);
f32 TextBox_GetSpeed();
// Each line gets a 10-byte prefix of alpha and move codes; lines that do not
// fit the buffer are left out.
void TextBox_SetText(const char* text);
void TextBox_Scroll(f32 dt);
// -> the text to draw from its first visible line, an empty text while the
// box waits after its last line, null when done (the box empties).
const char* TextBox_Draw(f32 dt);
// Copies at most count bytes (a code below 8 with its argument counts two
// and is never split), then a zero byte: out holds count + 1 bytes.
void TextBox_CopyCodes(char* out, const char* text, i32 count);
