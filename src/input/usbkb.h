// The USB keyboard: one global keyboard object notices a keyboard being
// plugged in or pulled out, sets it up, and reads at most one key per
// update step into a character slot and a key-code slot for the
// text-entry screens.
//
// Characters come as their ASCII code; keys without a character as key
// codes 0x8000 + their USB usage code (cursor right 0x804F, left 0x8050,
// down 0x8051, up 0x8052, escape 0x8029, ...). Enter comes both ways: as
// character 10 and as key code 0x8028.
#pragma once

#include "platform/kbio.h"
#include "platform/types.h"

inline constexpr u32 USBKB_KEY_SPECIAL = 0x8000;
inline constexpr u32 USBKB_KEY_ENTER = 0x8028;

struct UsbKeyboardRecord {
  KbIoData data;    // the last read
  i32 syncResult;   // of the last request
  i32 port;         // the library's keyboard number (always 0)
  i32 open;
  u8 character;
  u8 characterAvailable;
  u8 characterMark;  // set by a read, cleared at the end of the frame
  u8 pad0;
  u32 keyCode;
  u8 keyCodeAvailable;
  u8 keyCodeMark;    // set by a read, cleared at the end of the frame
  u8 pad1[2];
};
static_assert(sizeof(UsbKeyboardRecord) == 164);

struct UsbKeyboard {
  i32 maxKeyboards;  // reported when the library starts
  i32 syncResult;    // of the last device-information request
  KbIoInfo info;     // nowConnect: keyboards plugged in now
  i32 ready;         // 1 after UsbKb_Init
  i32 openCount;     // records counted as open: 0 or 1
  UsbKeyboardRecord record;
  u8* keyboardBytes; // one byte per keyboard, from the system heap
};

// The global keyboard object.
UsbKeyboard* UsbKb_GetKeyboard();
// Zeroes the object. -> keyboard.
UsbKeyboard* UsbKb_Construct(UsbKeyboard* keyboard);
// Chooses the input backends from the host options, starts the keyboard
// library and sets the ready flag. Once at start-up.
void UsbKb_Init(UsbKeyboard* keyboard);
// Notices keyboards plugged in or pulled out and reads the open one. Once
// per update step; nothing before UsbKb_Init. -> 1.
int UsbKb_Poll(UsbKeyboard* keyboard);
// 1 and the character when the last poll read one; 0 otherwise or when no
// keyboard is open.
int UsbKb_ReadKey(UsbKeyboard* keyboard, u8* character);
// 1 and the key code when the last poll read one; 0 otherwise or when no
// keyboard is open.
int UsbKb_ReadKeyCode(UsbKeyboard* keyboard, u32* keyCode);
// After each frame's render: clears the marks of the open record. -> 1.
int UsbKb_EndFrame(UsbKeyboard* keyboard);

// The steps of the poll.
// -> +1 more keyboards plugged in than records open, -1 fewer, 0 same.
int UsbKb_UpdateDeviceInfo(UsbKeyboard* keyboard);
void UsbKb_AddKeyboard(UsbKeyboard* keyboard);
void UsbKb_RemoveKeyboard(UsbKeyboard* keyboard, int index);
// Sets the keyboard up (lights, buffer, repeat, code type). -> 1 / 0.
int UsbKb_OpenRecord(UsbKeyboardRecord* record, int keyboardNumber);
// Reads the keyboard's next keys into the slots. -> 1 / 0 (slots kept).
int UsbKb_ReadRecord(UsbKeyboardRecord* record);
