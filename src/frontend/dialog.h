// Dialog boxes, help screens and tickers: the dialog and ticker files, the
// one box and its layout, as the front end's own files share them. The
// operations the rest of the game calls are in frontend/frontend.h.
#pragma once

#include "frontend/frontend.h"
#include "frontend/movie.h"
#include "platform/types.h"

// ---- Dialog files ("helpscreen.dlg", "tickers.dlg"; docs/formats/dialogsrc.md) ----

inline constexpr u32 DIALOG_FILE_HEADER = 12;     // unread word, record count, name list offset
inline constexpr u32 DIALOG_NAME_ENTRIES = 510;   // "Dialog Symb Table"
inline constexpr u32 TICKER_NAME_ENTRIES = 400;   // "Dialog Ticker Text Symb Table"
inline constexpr u8 DIALOG_CMD_ITEM = 1;
inline constexpr u8 DIALOG_CMD_FONT = 2;
inline constexpr u8 DIALOG_CMD_JUSTIFY = 3;
inline constexpr u8 DIALOG_CMD_TEXT = 4;
inline constexpr u8 DIALOG_CMD_END = 127;

// A loaded file: its bytes (never written) and its name table (entry k the
// symbol id of name k, entry 0 empty).
struct DialogFile {
  const u8* data;
  u32 size;
  u32 recordCount;
  u32 nameCount;
  u16 names[DIALOG_NAME_ENTRIES];
};

// The checking pass: every offset, name and command stream the box and the
// ticker follow. maxNames 509 for dialogs, 399 for tickers. -> null when
// whole, else the fault (a static text).
const char* DialogFile_Check(const u8* data, u32 size, u32 maxNames);
// Checks and binds a file (names looked up in the shared symbol table).
// -> null, or the fault; the file is then left unbound (empty).
const char* DialogFile_Bind(DialogFile* file, const u8* data, u32 size, u32 maxNames);
// Record k's bytes (its two name indices, then the command stream).
const u8* DialogFile_Record(const DialogFile* file, u32 k);
// The name index (1-based) of a symbol, 0 when the table lacks it.
u32 DialogFile_NameIndex(const DialogFile* file, u16 symbol);
u16 DialogFile_NameSymbol(const DialogFile* file, u32 index);

// The files the box and the ticker use (tests and the fuzz target install
// their own; null uninstalls). The box reads `dialogs`, the ticker `tickers`.
void Dialog_InstallFiles(const DialogFile* dialogs, const DialogFile* tickers);
const DialogFile* Dialog_GetFile();
const DialogFile* Dialog_GetTickerFile();

// ---- The box ----

enum : u8 {
  DIALOG_OPENING = 0,
  DIALOG_MEASURED = 1,
  DIALOG_SHOWN = 2,
  DIALOG_CLOSE_REQUESTED = 3,
  DIALOG_CLOSING = 4,
};
inline constexpr i32 DIALOG_ANY_PAD = -128;
inline constexpr u32 DIALOG_CUSTOM_TEXT = 256;
inline constexpr i32 DIALOG_LINE_PITCH = 25;

struct DialogBox {
  const u8* record;  // null: no box
  DialogAnswerFn callback;
  u16 style;         // symbol id
  u16 dialog;        // symbol id
  u8 state;
  i32 owner;
  u16 acceptKey, previousKey;
  u16 pendingKey;
  i32 selected;
  i32 framesShown;
  i32 closeCountdown;
  i32 page, pageTimer, blinkTimer, blink;
  i32 helpAvailable;
  char customText[DIALOG_CUSTOM_TEXT];
};
DialogBox* Dialog_GetBox();

// ---- Layout ----

inline constexpr u32 DIALOG_LINE_RECORDS = 15;

struct DialogLine {
  i32 hasIcon;
  i32 x, y;
  i16 icon;
  u32 textStart;  // where its text starts in the output
  i32 lineCount;  // the line count when it was taken
};

struct DialogLayout {
  // Kept for the open box, cleared when a box opens.
  i32 boxX, boxY;
  i32 leftmostChoiceX;
  i32 choiceCount, pageCount;
  i32 tallestPage;
  i32 linesOfPage;
  i32 mostLines;
  // Cleared by every pass.
  i32 kind;
  u16 font, justify;
  i32 choiceCounter, pageCounter;
  i32 icon;
  i32 skip;
  i32 lineCount;
  i32 itemLineStart;
  const char* previousText;
  i32 widestChoice;
  u32 lineRecords;
  DialogLine lines[DIALOG_LINE_RECORDS];
  // The output (the shared reply buffer) and its length.
  char* out;
  u32 outLength;
  i32 warned;  // the line limit's warning, once per box
};
DialogLayout* Dialog_GetLayout();

// Kind and icon image of an item letter.
i32 Dialog_ItemKind(u8 letter);
i32 Dialog_ItemIcon(u8 letter);
// Clears what a box keeps of its layout (box opening).
void Dialog_ClearLayout();
// One layout pass of the open box's record for its current page into the
// reply buffer (text from byte 0, terminated).
void Dialog_LayoutPass();
// Draws the box at the object (spriteInfoRequest for Dialog_Background_Pix).
void Dialog_Draw(FlashRtcObject* object);

// ---- The ticker ----

// startOfScreen: the ticker of the menu starts (none: it stops).
void Ticker_Start(u16 menu);
// The ticker's part of the handler: spriteInfoRequest for its background.
void* Ticker_Handler(const ScreenMessage& message);
// The frame clock the ticker counts in (one tick per startOfFrame).
void Ticker_Tick();
// Tests: the cursors (title, item), mode (0 item, 1 title), last advance
// time and whether a ticker runs.
struct TickerView {
  i32 running;
  u32 titleCursor, itemCursor;
  i32 titleMode;
  u32 lastAdvance, now;
};
TickerView Ticker_GetView();
void Ticker_Reset();
