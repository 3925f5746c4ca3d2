// The USB keyboard library: what the game expects of the console's
// keyboard library. Keyboards and their keys come from the input choke
// point (Input_ReadKeyboard), fetched at most once per update step; keys
// go to keyboard 0 and wait in its buffer until read.
//
// Requests (every call but KbIo_Init and KbIo_Sync) answer 0 when accepted
// or an error above 0; KbIo_Sync then gives the request's result (0 done,
// above 0 failed). Key codes: characters as their ASCII code (Enter 10,
// Backspace 8, Tab 9); keys without a character as 0x8000 + USB usage code.
#pragma once

#include "platform/types.h"

inline constexpr int KBIO_OK = 0;
inline constexpr int KBIO_ERROR = 1;            // the request failed
inline constexpr int KBIO_NOT_CONNECTED = 2;    // no such keyboard plugged in
inline constexpr int KBIO_MAX_KEYBOARDS = 8;
inline constexpr int KBIO_MAX_KEYS = 62;        // keys one read returns

// The device information: keyboards the library can serve, plugged in now,
// and one status byte per keyboard number (1 = plugged in).
struct KbIoInfo {
  i32 maxConnect;
  i32 nowConnect;
  u8 status[128];
};
static_assert(sizeof(KbIoInfo) == 136);

// One read: the keys that arrived since the last read, oldest first.
struct KbIoData {
  u32 led;
  u32 modifiers;
  u32 reserved;
  i32 len;                    // keys in keycode
  u16 keycode[KBIO_MAX_KEYS];
};
static_assert(sizeof(KbIoData) == 140);
static_assert(offsetof(KbIoData, len) == 12 && offsetof(KbIoData, keycode) == 16);

// Starts the library afresh (every keyboard unplugged until the next
// fetch). -> 0; the number of keyboards it can serve in *maxKeyboards.
int KbIo_Init(int* maxKeyboards);
int KbIo_GetInfo(KbIoInfo* info);
// Waits for the last request. -> 0, its result in *result.
int KbIo_Sync(int* result);
int KbIo_SetLEDStatus(int keyboard, int status);
int KbIo_SetLEDMode(int keyboard, int mode);
int KbIo_ClearBuffer(int keyboard);
int KbIo_SetRepeat(int keyboard, int startPolls, int intervalPolls);
int KbIo_SetCodeType(int keyboard, int type);
int KbIo_SetArrangement(int keyboard, int arrangement);
int KbIo_SetReadMode(int keyboard, int mode);
// Takes every key waiting for the keyboard (at most KBIO_MAX_KEYS).
int KbIo_Read(int keyboard, KbIoData* data);

// Makes the next count requests answer KBIO_ERROR (tests of the callers'
// failure paths).
void KbIo_InjectFailures(int count);
