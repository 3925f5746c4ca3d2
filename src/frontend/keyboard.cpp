// The on-screen keyboard: opening on a caller's buffer, the key grid with
// caps lock and shift, the character filters, "done" with its validator and
// the invalid-name dialog, the USB keyboard, and the menu's handler.
#include "frontend/keyboard.h"

#include <cstring>

#include "core/appdir.h"
#include "frontend/dialog.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_scene.h"
#include "input/pad.h"
#include "input/usbkb.h"
#include "platform/sys.h"

namespace {

// The grid's characters by key index (0: no character).
constexpr char kKeys[] =
    "\0"
    "1234567890-=\\\0"             // 0-14
    "\0\0qwertyuiop[]\0"           // 15-29
    "\0asdfghjkl;'\0\0\0"          // 30-44
    "zxcvbnm,./ \0@\0";            // 45-59
// Sixty entries only because the literal's own terminator is counted: the last row spells 14
// characters (45-58) and the terminator becomes entry 59. The leading "\0" is a literal of its
// own, since "\01" would be read as one octal escape.
static_assert(sizeof kKeys == KEYBOARD_KEYS);

// The shifted character of a key; 0 for keys without a shifted form.
char Shifted(i32 key) {
  // Entry key - 1 belongs to the key: key 2 ('2') gives "@", key 11 ('-') gives "_".
  if (key >= 1 && key <= 13) return "!@#$%^&*()_+|"[key - 1];
  switch (key) {
    case 27: return '{';
    case 28: return '}';
    case 40: return ':';
    case 41: return '"';
    // Keys 52, 53 and 57 return the character they already have. The non-zero result still
    // matters: it sends them through GridFilterTakesShiftable, so filters 5 and 6 refuse them.
    case 52: return ',';
    case 53: return '.';
    case 54: return '?';
    case 57: return '@';  // shift leaves '@' as it is
    default: return 0;
  }
}

// Indexed by the title number given to Keyboard_Open. Entry 0 is also what Open uses for a number
// out of range.
constexpr const char* kTitles[] = {"",         "First Name", "Last Name", "Search For", "Save Game Name",
                                   "Save Name", "Username",   "Password",  "Email"};
constexpr i32 kTitleCount = sizeof kTitles / sizeof kTitles[0];

constexpr u16 kFirstKeySymbol = SYM_key01_esc;  // 1683
// The key symbols must be consecutive: a key's index is its symbol minus the first one, here and
// in StartOfFrame.
static_assert(SYM_key60_clear == kFirstKeySymbol + KEYBOARD_KEYS - 1);
constexpr u16 kBackspaceClip = kFirstKeySymbol + KEY_BACKSPACE;
constexpr u16 kCapsClip = kFirstKeySymbol + KEY_CAPS_LOCK;
constexpr u16 kDoneButton = kFirstKeySymbol + KEY_DONE;
constexpr u16 kShiftClip = kFirstKeySymbol + KEY_SHIFT;

constexpr const char* kInvalidName = "That name is invalid. Please choose a new one.";

// Pad buttons: shift while held, and the backspace clip's pressed look.
constexpr i32 kShiftButton = PAD_BUTTON_R1;
constexpr i32 kBackspaceButtons[] = {PAD_BUTTON_SQUARE, PAD_BUTTON_L1};

// The one keyboard. A null text means closed, and Length, Insert and Backspace read text without a
// test, so their callers make sure it is set. The buffer stays the caller's and is edited in
// place.
KeyboardState sKb = {};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// Caps lock and shift cancel each other: with both on, 'a' stays 'a'. Caps lock alone also shifts
// the digit and sign keys, so '1' gives '!'.
bool OneShifted() { return (sKb.capsLock != 0) != (sKb.shift != 0); }
i32 Length() { return static_cast<i32>(strnlen(sKb.text, static_cast<size_t>(sKb.maxSize))); }

u8 GameMode() {
  const u8* pregame = Pregame_GetSettings();
  return pregame ? pregame[PREGAME_OFFSET_GAME_MODE] : 0;
}

// The first character other than a space, 0 when there is none.
char FirstNonSpace() {
  for (const char* p = sKb.text; *p; ++p)
    if (*p != ' ') return *p;
  return 0;
}

// Puts c behind the insertion character. With "ac" and insertion 0, insertion becomes 1, two bytes
// ("c" and the terminator) move up and the text is "abc". A proposal marked replace-on-type is
// emptied before the length test, so even one that fills the buffer can be typed over.
void Insert(char c) {
  if (sKb.replaceOnType) {
    sKb.replaceOnType = 0;
    sKb.text[0] = 0;
    sKb.insertion = -1;
  }
  if (!c) return;
  const i32 length = Length();
  // One byte of maxSize is kept for the terminator; a character too many is dropped.
  if (length >= sKb.maxSize - 1) return;
  ++sKb.insertion;
  std::memmove(sKb.text + sKb.insertion + 1, sKb.text + sKb.insertion,
               static_cast<size_t>(length - sKb.insertion + 1));
  sKb.text[sKb.insertion] = c;
}

// Every backspace ends replace-on-type: a proposal once edited is kept.
void Backspace() {
  sKb.replaceOnType = 0;
  if (sKb.insertion < 0) return;
  const i32 length = Length();
  // Moves the tail and its terminator down over the deleted character: "abc" with insertion 1
  // moves two bytes and leaves "ac" with insertion 0.
  std::memmove(sKb.text + sKb.insertion, sKb.text + sKb.insertion + 1,
               static_cast<size_t>(length - sKb.insertion));
  --sKb.insertion;
}

void LogDone() {
  // A password is logged by its length alone.
  if (sKb.title == KEYBOARD_TITLE_PASSWORD) {
    Screen_Log("keyboard done length=%d", Length());
  } else {
    Screen_Log("keyboard done \"%s\"", sKb.text);
  }
}

// Cancelling empties the caller's buffer, so Keyboard_Finish returns 0. Escape on the USB keyboard
// (code 27) instead puts the saved text back.
void Back() {
  sKb.text[0] = 0;
  Keyboard_Finish();
}

// Accepts the text if it holds something other than spaces and the validator, if there is one,
// agrees. A refusal leaves the keyboard open. A blank text counts as cancelling in the lobby and
// brings up the invalid-name dialog elsewhere.
void Done() {
  if (FirstNonSpace()) {
    // Taken before the validator runs: opening, finishing and resetting each raise the count, so a
    // difference afterwards means sKb no longer describes this edit.
    const u32 generation = sKb.generation;
    const i32 first = static_cast<u8>(FirstNonSpace());
    const i32 accepted = sKb.validator ? sKb.validator(sKb.text, first) : sKb.text[0] != 0;
    // A validator that finished or reopened the keyboard itself is obeyed.
    if (!accepted || sKb.generation != generation || !sKb.text) return;
    Shell_PlayMenuEffect(6);
    Keyboard_Finish();
    return;
  }
  if (sKb.lobby) {
    Back();
    return;
  }
  Keyboard_ShowInvalidName();
}

// Judges the character after shifting, for keys that have a shifted form. None of them gives a
// letter, so filter 2 takes nothing here. Filters 5 and 6 get their digits here and their letters
// and space through GridFilterTakesOther.
bool GridFilterTakesShiftable(char c) {
  switch (sKb.filter) {
    case 1:
    case 5:
    case 6: return IsDigit(c);
    case 2: return IsLetter(c) || c == ' ';
    case 3: return IsLetter(c) || IsDigit(c) || c == ' ';
    default: return true;
  }
}

bool GridFilterTakesOther(char c) {
  switch (sKb.filter) {
    case 1: return false;
    case 2: return IsLetter(c) || c == ' ';
    case 3: return IsLetter(c) || IsDigit(c) || c == ' ';
    default: return true;
  }
}

// Filters 5 and 6 take no space here, although the grid's space key passes them.
bool UsbFilterTakes(char c) {
  switch (sKb.filter) {
    case 1: return IsDigit(c);
    case 5:
    case 6: return IsLetter(c) || IsDigit(c);
    default: return true;
  }
}

void Open(char* text, i32 maxSize, i32 filter, KeyboardValidator validator, i32 replaceOnType, i32 title,
          bool lobby) {
  if (!text || maxSize < 1) return;
  // In an online game a new keyboard replaces the open one; the earlier buffer keeps what was
  // typed so far.
  if (sKb.text && GameMode() != GAME_MODE_ONLINE) return;
  if (maxSize > KEYBOARD_MAX_SIZE) {
    Sys_Warnf("keyboard: a text of %d bytes is edited as %d", maxSize, KEYBOARD_MAX_SIZE);
    maxSize = KEYBOARD_MAX_SIZE;
  }
  // Carried across the clearing of the state, so that Done can tell a reopened keyboard from the
  // one it began with.
  const u32 generation = sKb.generation + 1;
  sKb = KeyboardState{};
  sKb.generation = generation;
  sKb.text = text;
  sKb.maxSize = maxSize;
  // The text as the caller gave it, cut to the size edited.
  text[strnlen(text, static_cast<size_t>(maxSize - 1))] = 0;
  // Fits: maxSize is at most 256 by now, and the text was just cut to maxSize - 1 characters.
  std::memcpy(sKb.saved, text, std::strlen(text) + 1);
  // Start of the text for now; the menu's startOfScreen message moves it to the end.
  sKb.insertion = -1;
  sKb.filter = filter;
  sKb.validator = validator;
  sKb.replaceOnType = replaceOnType;
  sKb.title = title >= 0 && title < kTitleCount ? title : 0;
  sKb.highlighted = KEY_DONE;
  sKb.lobby = lobby;
  Screen_Log("keyboard open%s%s", sKb.title ? " " : "", kTitles[sKb.title]);
  Screen_GotoMenu(nullptr, lobby ? SYM_Online_LobbyKeyboard_Menu : SYM_TypeWriter_Menu);
}

bool AnyPadHolds(i32 button) {
  for (i32 pad = 0; pad < static_cast<i32>(SCREEN_PADS); ++pad)
    if (Pad_GetSlot(pad)->current.held[button]) return true;
  return false;
}

// Only a clip of that name is moved: a button's frame command would move
// the clip that holds it.
void ShowClipFrame(u16 clip, i32 frame) {
  FlashObjectRef ref{};
  if (Flash_FindObjectById(&ref, clip) && (ref.place->child->flags & SPRITE_CLIP)) Flash_ClipGotoFrame(&ref, frame);
}

void ReadUsbKeyboard() {
  UsbKeyboard* usb = UsbKb_GetKeyboard();
  u8 character = 0;
  if (UsbKb_ReadKey(usb, &character)) Keyboard_TypeCode(character);
  u32 keyCode = 0;
  // The character just typed may have finished the keyboard (code 10 does), so the text is tested
  // again.
  if (sKb.text && UsbKb_ReadKeyCode(usb, &keyCode))
    if (const i32 code = Keyboard_MapUsbKey(keyCode)) Keyboard_TypeCode(code);
}

// The USB keyboard is read on the keyboard's own page only. A keyboard
// that is also the controller (K is cross, Enter is START) types the key
// that opened the keyboard in the same step; read on the page it was
// opened from, that character would land in the text before the page shows
// (Enter would even finish it at once).
bool OnKeyboardPage(u16 menu) { return menu == SYM_TypeWriter_Menu || menu == SYM_Online_LobbyKeyboard_Menu; }

void StartOfFrame(u16 menu) {
  if (OnKeyboardPage(menu)) ReadUsbKeyboard();
  // Comes after the USB keys, as one of them may have closed the keyboard.
  if (!sKb.text) return;
  const u16 focused = Screen_GetFocusedButtonName(nullptr);
  // A focus outside the grid leaves the last highlighted key in place, and that is the key
  // SYM_AButton presses.
  if (focused >= kFirstKeySymbol && focused < kFirstKeySymbol + KEYBOARD_KEYS) sKb.highlighted = focused - kFirstKeySymbol;
  const bool held = AnyPadHolds(kShiftButton);
  // Only a change of the button sets shift. Writing it every frame would undo the grid's own shift
  // key, and would set shift again after Keyboard_PressKey has used it up: holding the button
  // shifts one key press.
  if (held != (sKb.shiftHeld != 0)) {
    sKb.shiftHeld = held;
    sKb.shift = held;
    Shell_PlayMenuEffect(5);
  }
  // Frame 4 shows the key as on, frame 1 as off. The highlighted key's clip is left alone, so its
  // highlighted look is not overwritten.
  if (sKb.highlighted != KEY_SHIFT) ShowClipFrame(kShiftClip, sKb.shift ? 4 : 1);
  if (sKb.highlighted != KEY_CAPS_LOCK) ShowClipFrame(kCapsClip, sKb.capsLock ? 4 : 1);
  bool pressing = false;
  for (i32 b : kBackspaceButtons) pressing = pressing || AnyPadHolds(b);
  ShowClipFrame(kBackspaceClip, pressing ? 4 : sKb.highlighted == KEY_BACKSPACE ? 2 : 1);
}

}  // namespace

const KeyboardState* Keyboard_GetState() { return &sKb; }

void Keyboard_Open(char* text, i32 maxSize, i32 filter, KeyboardValidator validator, i32 replaceOnType, i32 title) {
  Open(text, maxSize, filter, validator, replaceOnType, title, false);
}

void Keyboard_OpenLobby(char* text, i32 maxSize, i32 filter, KeyboardValidator validator, i32 replaceOnType,
                        i32 title) {
  Open(text, maxSize, filter, validator, replaceOnType, title, true);
}

void Keyboard_ShowInvalidName() {
  DMV_ShowCustomTextDialog(kInvalidName);
  DMV_PushDialogKey(SYM_AButton);
  DMV_PushDialogKey(SYM_SButton);
}

i32 Keyboard_Finish() {
  if (!sKb.text) return 0;
  const i32 length = Length();
  // The length and the log both read the text, so they come before it is detached. From then on
  // Keyboard_MenuHandler answers null.
  LogDone();
  sKb.text = nullptr;
  ++sKb.generation;
  Screen_GotoMenu(nullptr, SYM_PreviousPage);
  return length;
}

void Keyboard_CursorToEnd() {
  // An empty text gives -1, which is the start.
  if (sKb.text) sKb.insertion = Length() - 1;
}

void Keyboard_Reset() {
  // The count goes on rising through a reset, so a validator that resets the keyboard is noticed
  // by Done.
  const u32 generation = sKb.generation + 1;
  sKb = KeyboardState{};
  sKb.generation = generation;
}

const char* Keyboard_GetTitle(i32 title) { return title >= 0 && title < kTitleCount ? kTitles[title] : ""; }

// Keys with a shifted form insert that or their plain character; the others are special keys,
// letters, the space or blanks. The filter sees the final character: under filter 1, key 1 gives
// '1' but is refused when shifted to '!'.
void Keyboard_PressKey(i32 key) {
  if (!sKb.text || key < 0 || key >= KEYBOARD_KEYS) return;
  if (const char shifted = Shifted(key)) {
    char c = kKeys[key];
    if (OneShifted()) {
      c = shifted;
      sKb.shift = 0;
    }
    if (GridFilterTakesShiftable(c)) Insert(c);
  } else {
    switch (key) {
      case KEY_CAPS_LOCK: sKb.capsLock = !sKb.capsLock; break;
      case KEY_BACKSPACE: Backspace(); break;
      case KEY_CLEAR:
        sKb.text[0] = 0;
        sKb.insertion = -1;
        sKb.replaceOnType = 0;
        break;
      case KEY_CANCEL: Back(); break;
      case KEY_SHIFT: sKb.shift = !sKb.shift; break;
      case KEY_DONE: Done(); break;
      default: {
        char c = kKeys[key];
        if (OneShifted()) c = Upper(c);
        // Blank keys hold 0 and insert nothing. A space is dropped while the insertion point is at
        // the start.
        if (c && !(c == ' ' && sKb.insertion < 0) && GridFilterTakesOther(c)) Insert(c);
        break;
      }
    }
  }
  // Shift lasts for one press of any other key: shift, 'a', 'a' gives "Aa". Caps lock stays until
  // pressed again.
  if (key != KEY_SHIFT) sKb.shift = 0;
  Shell_PlayMenuEffect(0);
}

void Keyboard_TypeCode(i32 code) {
  if (!sKb.text) return;
  switch (code) {
    case 154: sKb.capsLock = !sKb.capsLock; return;
    case 8: Backspace(); return;
    case 27: {
      // The saved copy goes back whole, as it was cut to maxSize - 1 characters on opening.
      const size_t n = strnlen(sKb.saved, static_cast<size_t>(sKb.maxSize - 1));
      std::memcpy(sKb.text, sKb.saved, n);
      sKb.text[n] = 0;
      Keyboard_Finish();
      return;
    }
    case 10:
      // Enter on an empty or blank text is ignored and the keyboard stays open.
      if (FirstNonSpace()) Keyboard_Finish();
      return;
    case 29:
      // Moves right only if a character follows; at the end this reads the terminator and stays.
      if (sKb.text[sKb.insertion + 1]) ++sKb.insertion;
      return;
    case 28:
      if (sKb.insertion >= 0) --sKb.insertion;
      return;
    default: break;
  }
  if (code < 32 || code > 126) return;
  const char c = static_cast<char>(code);
  // The range test above has already dropped 0, which strchr would find as the string's
  // terminator.
  if (std::strchr("';[]`~", c)) return;
  if (UsbFilterTakes(c)) Insert(c);
}

// Of the codes returned, Keyboard_TypeCode acts on 154 (caps lock), 27 (escape), 29 (right) and 28
// (left); the others fall outside 32-126 and are dropped there. Key code 0x804F has usage 0x4F and
// gives 29.
i32 Keyboard_MapUsbKey(u32 keyCode) {
  if (keyCode < USBKB_KEY_SPECIAL || keyCode > USBKB_KEY_SPECIAL + 0xFF) return 0;
  const u32 usage = keyCode - USBKB_KEY_SPECIAL;
  // F1 to F12 become 241 to 252: usage 0x45 is 11 above 0x3A and gives 252.
  if (usage >= 0x3A && usage <= 0x45) return static_cast<i32>(241 + usage - 0x3A);
  switch (usage) {
    case 0x39: return 154;
    case 0x4E: return 152;
    case 0x4B: return 151;
    case 0x4D: return 150;
    case 0x4A: return 149;
    case 0x4C: return 127;
    case 0x49: return 147;
    case 0x29: return 27;
    case 0x4F: return 29;
    case 0x50: return 28;
    case 0x51: return 31;
    case 0x52: return 30;
    default: return 0;  // enter (0x28) comes as character 10
  }
}

void* Keyboard_MenuHandler(const ScreenMessage& m) {
  if (!sKb.text) return nullptr;
  switch (m.kind) {
    case SYM_startOfScreen:
      Keyboard_CursorToEnd();
      sKb.highlighted = KEY_DONE;
      // The runtime lets go of the focus after this message: the done key
      // takes it at the next input step.
      Screen_SetPendingFocus(nullptr, kDoneButton);
      Shell_SetMenuSoundMask(2);
      if (AppDir_GetMode(&gAppDirector) == APPDIR_MODE_SHELLDMV) Shell_SetBackgroundSceneOn(1);
      return nullptr;
    case SYM_startOfFrame: StartOfFrame(m.menu); return nullptr;
    case SYM_stringDataRequest:
      if (m.object == SYM_Description_Field) return Screen_ReplyText(kTitles[sKb.title]);
      if (m.object == SYM_Kybrd_textareaB) {
        if (sKb.title != KEYBOARD_TITLE_PASSWORD) return Screen_ReplyText(sKb.text);
        // Large enough: maxSize is at most 256, so a terminated text has at most 255 characters to
        // star out.
        char stars[KEYBOARD_SAVED];
        const i32 n = Length();
        std::memset(stars, '*', static_cast<size_t>(n));
        stars[n] = 0;
        return Screen_ReplyText(stars);
      }
      return nullptr;
    case SYM_intDataRequest:
      if (m.object == SYM_TypeWriter_Menu || m.object == SYM_Online_LobbyKeyboard_Menu)
        return Screen_ReplyInt(sKb.highlighted);
      return nullptr;
    case SYM_menuUp:
      sKb.highlighted = m.argument;
      return Screen_ReplyInt(1);
    case SYM_BackButton: Back(); return Screen_ReplyInt(-1);
    case SYM_XButton:
    case SYM_leftTrigger:
      // At the start of the text nothing happens, and a replace-on-type proposal stays marked; the
      // grid's backspace key clears that mark even there.
      if (sKb.insertion >= 0) Backspace();
      return Screen_ReplyInt(-1);
    case SYM_SButton:
    case SYM_advanceButton:
      Shell_PlayMenuEffect(6);
      Done();
      return Screen_ReplyInt(-1);
    case SYM_AButton: Keyboard_PressKey(sKb.highlighted); return Screen_ReplyInt(-1);
    case SYM_rightTrigger: return Screen_ReplyInt(-1);
    default: return nullptr;
  }
}
