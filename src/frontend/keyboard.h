// The on-screen keyboard: a grid of key buttons on TypeWriter_Menu (or the
// online lobby's keyboard menu) edits a caller's text buffer, with a USB
// keyboard as a second input. One keyboard at a time.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

inline constexpr i32 KEYBOARD_KEYS = 60;  // 4 rows of 15
inline constexpr i32 KEYBOARD_SAVED = 256;
inline constexpr i32 KEYBOARD_MAX_SIZE = KEYBOARD_SAVED;

// Key indexes of the special keys.
enum : i32 {
  KEY_BACKSPACE = 14,
  KEY_CAPS_LOCK = 30,
  KEY_DONE = 42,
  KEY_SHIFT = 44,
  KEY_CANCEL = 58,
  KEY_CLEAR = 59,
};

// Character filters.
enum : i32 {
  KEYBOARD_FILTER_ANY = 0,
  KEYBOARD_FILTER_DIGITS = 1,
  KEYBOARD_FILTER_LETTERS = 2,
  KEYBOARD_FILTER_LETTERS_DIGITS = 3,
};

inline constexpr i32 KEYBOARD_TITLE_USERNAME = 6;
inline constexpr i32 KEYBOARD_TITLE_PASSWORD = 7;

// (text, its first non-space character) -> non-zero accepts the text and
// closes the keyboard.
using KeyboardValidator = i32 (*)(char* text, i32 firstCharacter);

struct KeyboardState {
  char* text;   // the caller's buffer; null: no keyboard open
  i32 maxSize;  // characters + terminator
  char saved[KEYBOARD_SAVED];
  i32 insertion;  // the character before the insertion point; -1 at the start
  i32 filter;
  i32 capsLock;
  i32 shift;
  i32 shiftHeld;
  i32 replaceOnType;
  i32 title;
  i32 highlighted;
  i32 lobby;
  KeyboardValidator validator;
  u32 generation;  // counts opens and finishes
};
const KeyboardState* Keyboard_GetState();

// Opens the keyboard on a buffer (ignored while one is open, except in an
// online game). A maximum size above 256 is taken as 256.
void Keyboard_Open(char* text, i32 maxSize, i32 filter, KeyboardValidator validator, i32 replaceOnType, i32 title);
void Keyboard_OpenLobby(char* text, i32 maxSize, i32 filter, KeyboardValidator validator, i32 replaceOnType,
                        i32 title);
// The invalid-name message over the keyboard (A and S close it too).
void Keyboard_ShowInvalidName();
// Detaches the buffer and goes back a page -> the text's length.
i32 Keyboard_Finish();
// The insertion point goes behind the last character.
void Keyboard_CursorToEnd();
// One press of a grid key (0-59).
void Keyboard_PressKey(i32 key);
// One character or special code as the USB keyboard's are handled.
void Keyboard_TypeCode(i32 code);
// A USB key code (0x8000 + usage) -> the special code, 0 for keys without one.
i32 Keyboard_MapUsbKey(u32 keyCode);
// The title's text (0-8).
const char* Keyboard_GetTitle(i32 title);
// The front-end chain's entry; null while no keyboard is open.
void* Keyboard_MenuHandler(const ScreenMessage& message);
// Forgets the keyboard without going back (a screen's shut-down; tests).
void Keyboard_Reset();
