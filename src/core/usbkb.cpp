#include "core/usbkb.h"

// Stand-in until the keyboard module exists: no keyboard.
UsbKeyboard* UsbKb_GetKeyboard() { return nullptr; }
void UsbKb_Init(UsbKeyboard*) {}
int UsbKb_Poll(UsbKeyboard*) { return 1; }
int UsbKb_EndFrame(UsbKeyboard*) { return 1; }
