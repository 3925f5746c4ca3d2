// The USB keyboard.
#pragma once

#include "platform/types.h"

struct UsbKeyboard;

// Null means no keyboard is present, so callers must allow for it.
UsbKeyboard* UsbKb_GetKeyboard();
void UsbKb_Init(UsbKeyboard* keyboard);
int UsbKb_Poll(UsbKeyboard* keyboard);
int UsbKb_EndFrame(UsbKeyboard* keyboard);
