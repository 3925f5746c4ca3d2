// The live input maps: pure functions from what the player holds on the
// machine's keyboard and game controllers to the console's pad state and
// keyboard codes, and from the pad's motors to controller rumble. The
// window feeds them from its events (platform/window.h); nothing here
// touches a device, so the maps are tested directly.
//
// Keyboard keys are named by their USB usage codes (the numbers the
// console's keyboard library and the window's scancodes both use).
#pragma once

#include "platform/inputscript.h"
#include "platform/types.h"

// USB usage codes of the keys the maps use.
enum : u16 {
  USB_KEY_A = 0x04,
  USB_KEY_C = 0x06,
  USB_KEY_D = 0x07,
  USB_KEY_E = 0x08,
  USB_KEY_I = 0x0C,
  USB_KEY_J = 0x0D,
  USB_KEY_K = 0x0E,
  USB_KEY_L = 0x0F,
  USB_KEY_Q = 0x14,
  USB_KEY_S = 0x16,
  USB_KEY_W = 0x1A,
  USB_KEY_Z = 0x1D,
  USB_KEY_1 = 0x1E,
  USB_KEY_3 = 0x20,
  USB_KEY_ENTER = 0x28,
  USB_KEY_BACKSPACE = 0x2A,
  USB_KEY_TAB = 0x2B,
  USB_KEY_RIGHT = 0x4F,
  USB_KEY_LEFT = 0x50,
  USB_KEY_DOWN = 0x51,
  USB_KEY_UP = 0x52,
  USB_KEY_KP_ENTER = 0x58,
  USB_KEY_KP_2 = 0x5A,
  USB_KEY_KP_4 = 0x5C,
  USB_KEY_KP_6 = 0x5E,
  USB_KEY_KP_8 = 0x60,
  USB_KEY_RIGHT_SHIFT = 0xE5,
};
// Usage codes below this are tracked (the held-key array's size).
inline constexpr int LIVE_KEY_COUNT = 256;

// Port 0's pad from the keys held (held[usage] != 0 while held; the
// array has LIVE_KEY_COUNT entries). An analog pad; a stick goes to its
// end while one of its keys is held and stays centred while both or
// neither are. The map (also in the README):
//   arrow keys        directional buttons
//   W A S D           left stick up, left, down, right
//   keypad 8 4 2 6    right stick up, left, down, right
//   I J K L           triangle, square, cross, circle
//   Q E               L1, R1
//   1 3               L2, R2
//   Z C               L3, R3
//   Enter             START
//   Right Shift       SELECT
InputPortState LiveMap_Keyboard(const u8* held);

// Keys pressed since the last reading of the held keys. A key pressed and
// released between two frames is down in neither frame's keyboard state;
// the latch keeps it held for the next reading, so a quick tap is never
// lost.
struct LiveKeyLatch {
  u8 pressed[LIVE_KEY_COUNT];
};
// A key-down of the usage code (codes outside the array are ignored).
void LiveMap_LatchPress(LiveKeyLatch* latch, u16 usage);
// held[usage] = down[usage] (count entries, the rest up) or pressed since
// the last reading; the latch is then emptied. held has LIVE_KEY_COUNT
// entries.
void LiveMap_TakeHeld(LiveKeyLatch* latch, const u8* down, int count, u8* held);

// The game controller's buttons, numbered as the window's controller
// layer numbers them (bit n of the held mask is button n).
enum : u8 {
  LIVE_PAD_A = 0,  // bottom face button
  LIVE_PAD_B = 1,  // right
  LIVE_PAD_X = 2,  // left
  LIVE_PAD_Y = 3,  // top
  LIVE_PAD_BACK = 4,
  LIVE_PAD_GUIDE = 5,
  LIVE_PAD_START = 6,
  LIVE_PAD_LEFT_STICK = 7,
  LIVE_PAD_RIGHT_STICK = 8,
  LIVE_PAD_LEFT_SHOULDER = 9,
  LIVE_PAD_RIGHT_SHOULDER = 10,
  LIVE_PAD_DPAD_UP = 11,
  LIVE_PAD_DPAD_DOWN = 12,
  LIVE_PAD_DPAD_LEFT = 13,
  LIVE_PAD_DPAD_RIGHT = 14,
  LIVE_PAD_BUTTON_COUNT = 15
};
// Its axes: sticks -32768..32767 (x grows right, y grows down), triggers
// 0..32767.
enum : u8 {
  LIVE_AXIS_LEFT_X = 0,
  LIVE_AXIS_LEFT_Y = 1,
  LIVE_AXIS_RIGHT_X = 2,
  LIVE_AXIS_RIGHT_Y = 3,
  LIVE_AXIS_TRIGGER_LEFT = 4,
  LIVE_AXIS_TRIGGER_RIGHT = 5,
  LIVE_AXIS_COUNT = 6
};
// A stick axis nearer the centre than this reads as centred (a resting
// stick never reads exactly 0).
inline constexpr i32 LIVE_STICK_DEAD_ZONE = 7849;
// A trigger pressed past this holds L2 / R2.
inline constexpr i32 LIVE_TRIGGER_THRESHOLD = 16384;

// A stick axis as the pad's stick byte (128 centred; -32768 -> 0,
// 32767 -> 255).
u8 LiveMap_StickByte(i32 axis);
// A game controller as an analog pad: face buttons A B X Y to cross,
// circle, square, triangle; shoulders to L1 / R1, triggers to L2 / R2,
// stick presses to L3 / R3, back to SELECT, start to START, the d-pad to
// the directional buttons; the guide button is not used.
InputPortState LiveMap_Controller(const i16* axes, u32 heldButtons);
// Port 0 with both the keyboard and the first controller: the buttons of
// either; each stick axis from the keyboard when it moves it, else from
// the controller.
InputPortState LiveMap_Merge(const InputPortState& keyboard, const InputPortState& controller);

// The rumble for a pad's motors (small on/off, large 0-255): the large
// motor drives the low-frequency rumble (0-65535), the small one the high
// (full or none).
struct LiveRumble {
  u16 low;
  u16 high;
};
LiveRumble LiveMap_Rumble(int small, int large);

// The keyboard library's code for a key pressed that types no text: Enter
// (either) 10, Backspace 8, Tab 9; 0 for any other key (its characters, if
// any, arrive as text).
u16 LiveMap_ControlKeyCode(u16 usage);
// The keyboard library's code for a typed character: its ASCII code for
// the printable characters 32-126, else 0 (not deliverable).
u16 LiveMap_TextKeyCode(u32 codepoint);
