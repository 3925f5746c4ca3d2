#include "input/usbkb.h"

#include <cstring>

#include "base/staticinit.h"
#include "platform/inputscript.h"
#include "platform/sys.h"
#include "platform/sysheap.h"

namespace {

// The keyboard object: zeroed by its static initialiser, set up by
// UsbKb_Init at start-up, lives for the whole run; never saved.
UsbKeyboard sKeyboard;
// The per-keyboard bytes, taken once from the system heap and handed to
// the object on every UsbKb_Init.
u8* sKeyboardBytes = nullptr;
int sKeyboardByteCount = 0;

StaticInitRegistrar sUsbKbInit(30, "usbkb", [] { UsbKb_Construct(&sKeyboard); });

// A library call or its result failed. Nothing is shown; the caller goes
// on as its own rule says.
void UsbKb_Failed(const char* /*call*/) {}

// Makes a request and waits for its result. -> true when both succeeded.
bool Complete(int request, const char* name, i32* syncResult) {
  if (request > 0) {
    UsbKb_Failed(name);
    return false;
  }
  int result = 0;
  if (KbIo_Sync(&result) > 0 || result > 0) {
    *syncResult = result;
    UsbKb_Failed("KbIo_Sync");
    return false;
  }
  *syncResult = result;
  return true;
}

}  // namespace

UsbKeyboard* UsbKb_GetKeyboard() { return &sKeyboard; }

UsbKeyboard* UsbKb_Construct(UsbKeyboard* keyboard) {
  std::memset(&keyboard->record, 0, sizeof keyboard->record);
  std::memset(keyboard, 0, sizeof *keyboard);
  return keyboard;
}

void UsbKb_Init(UsbKeyboard* keyboard) {
  Input_Start(Host_GetOptions());
  int max = 0;
  KbIo_Init(&max);
  keyboard->maxKeyboards = max;
  if (!sKeyboardBytes || sKeyboardByteCount < max) {
    sKeyboardBytes = static_cast<u8*>(SysHeap_Alloc(static_cast<u32>(max)));
    sKeyboardByteCount = sKeyboardBytes ? max : 0;
  }
  if (sKeyboardBytes) std::memset(sKeyboardBytes, 0, static_cast<size_t>(sKeyboardByteCount));
  keyboard->keyboardBytes = sKeyboardBytes;
  keyboard->ready = 1;
}

int UsbKb_UpdateDeviceInfo(UsbKeyboard* keyboard) {
  Complete(KbIo_GetInfo(&keyboard->info), "KbIo_GetInfo", &keyboard->syncResult);
  if (keyboard->info.nowConnect > keyboard->openCount) return 1;
  if (keyboard->info.nowConnect < keyboard->openCount) return -1;
  return 0;
}

void UsbKb_AddKeyboard(UsbKeyboard* keyboard) {
  // Only one keyboard is ever served; a failed open still counts, so the
  // count keeps following the keyboards plugged in.
  if (keyboard->openCount != 0) return;
  UsbKb_OpenRecord(&keyboard->record, 0);
  ++keyboard->openCount;
}

void UsbKb_RemoveKeyboard(UsbKeyboard* keyboard, int index) {
  if (index != 0) return;
  keyboard->record.open = 0;
  --keyboard->openCount;
}

int UsbKb_OpenRecord(UsbKeyboardRecord* r, int keyboardNumber) {
  r->port = keyboardNumber;
  if (!Complete(KbIo_SetLEDStatus(r->port, 1), "KbIo_SetLEDStatus", &r->syncResult)) return 0;
  if (!Complete(KbIo_SetLEDMode(r->port, 1), "KbIo_SetLEDMode", &r->syncResult)) return 0;
  KbIo_ClearBuffer(r->port);
  KbIo_SetRepeat(r->port, 30, 2);  // in polls: first repeat after 30, then every 2
  KbIo_SetCodeType(r->port, 1);    // characters as ASCII
  KbIo_SetArrangement(r->port, 0);
  KbIo_SetReadMode(r->port, 0);
  r->open = 1;
  return 1;
}

int UsbKb_ReadRecord(UsbKeyboardRecord* r) {
  if (!Complete(KbIo_Read(r->port, &r->data), "KbIo_Read", &r->syncResult)) return 0;
  u32 code = r->data.keycode[0];
  if (r->data.len <= 0 || code == 0) {
    r->characterAvailable = 0;
    r->keyCodeAvailable = 0;
    return 1;
  }
  // Only the first key of a read is taken.
  if (code & USBKB_KEY_SPECIAL) {
    r->keyCode = code;
    r->keyCodeAvailable = 1;
    r->keyCodeMark = 1;
    r->characterAvailable = 0;
  } else if ((code & 0xFF) != 10) {
    r->character = static_cast<u8>(code);
    r->characterAvailable = 1;
    r->characterMark = 1;
    r->keyCodeAvailable = 0;
  } else {
    // Enter: a character for text entry and a key code for the screens.
    r->character = 10;
    r->characterAvailable = 1;
    r->characterMark = 1;
    r->keyCode = USBKB_KEY_ENTER;
    r->keyCodeAvailable = 1;
    r->keyCodeMark = 1;
  }
  return 1;
}

int UsbKb_Poll(UsbKeyboard* keyboard) {
  if (!keyboard->ready) return 1;
  int change = UsbKb_UpdateDeviceInfo(keyboard);
  if (change > 0) {
    UsbKb_AddKeyboard(keyboard);
  } else if (change < 0) {
    UsbKb_RemoveKeyboard(keyboard, 0);
  } else if (keyboard->openCount > 0 && !keyboard->record.open && keyboard->info.nowConnect > 0) {
    // A keyboard whose set-up failed is set up again, or it would stay
    // unusable until pulled out.
    UsbKb_OpenRecord(&keyboard->record, 0);
  }
  for (int i = 0; i < keyboard->openCount && i < 1; ++i) UsbKb_ReadRecord(&keyboard->record);
  return 1;
}

int UsbKb_ReadKey(UsbKeyboard* keyboard, u8* character) {
  if (!keyboard->ready || keyboard->openCount == 0 || !keyboard->record.open) return 0;
  if (!keyboard->record.characterAvailable) return 0;
  *character = keyboard->record.character;
  return 1;
}

int UsbKb_ReadKeyCode(UsbKeyboard* keyboard, u32* keyCode) {
  if (!keyboard->ready || keyboard->openCount == 0 || !keyboard->record.open) return 0;
  if (!keyboard->record.keyCodeAvailable) return 0;
  *keyCode = keyboard->record.keyCode;
  return 1;
}

int UsbKb_EndFrame(UsbKeyboard* keyboard) {
  if (!keyboard->ready) return 1;
  if (keyboard->openCount > 0 && keyboard->record.open) {
    keyboard->record.characterMark = 0;
    keyboard->record.keyCodeMark = 0;
  }
  return 1;
}
