/*
 * Turns raw keyboard and game controller state into the pad state the console side expects, along
 * with rumble strengths and keyboard codes. Key presses go through a latch, which LiveMap_TakeHeld
 * combines with the keys now down and then empties; the resulting array feeds LiveMap_Keyboard.
 * LiveMap_Controller builds the same kind of state from axes and a button mask, and LiveMap_Merge
 * joins the two into one port. The functions keep no state of their own, so the caller owns the
 * latch and must take the held keys once per reading.
 */
#include "platform/livemap.h"

namespace {

struct KeyButton {
  u16 usage;
  u16 button;
};
constexpr KeyButton kKeyButtons[] = {
    {USB_KEY_UP, INPUT_BUTTON_UP},       {USB_KEY_DOWN, INPUT_BUTTON_DOWN},
    {USB_KEY_LEFT, INPUT_BUTTON_LEFT},   {USB_KEY_RIGHT, INPUT_BUTTON_RIGHT},
    {USB_KEY_I, INPUT_BUTTON_TRIANGLE},  {USB_KEY_J, INPUT_BUTTON_SQUARE},
    {USB_KEY_K, INPUT_BUTTON_CROSS},     {USB_KEY_L, INPUT_BUTTON_CIRCLE},
    {USB_KEY_Q, INPUT_BUTTON_L1},        {USB_KEY_E, INPUT_BUTTON_R1},
    {USB_KEY_1, INPUT_BUTTON_L2},        {USB_KEY_3, INPUT_BUTTON_R2},
    {USB_KEY_Z, INPUT_BUTTON_L3},        {USB_KEY_C, INPUT_BUTTON_R3},
    {USB_KEY_ENTER, INPUT_BUTTON_START}, {USB_KEY_RIGHT_SHIFT, INPUT_BUTTON_SELECT},
};

// One stick axis from its two keys: the low end (0) while only the first
// is held, the high end (255) while only the second is.
u8 KeyAxis(const u8* held, u16 lowKey, u16 highKey) {
  const bool low = held[lowKey] != 0;
  const bool high = held[highKey] != 0;
  // Opposite keys held together cancel out, just as if neither were held.
  if (low == high) return INPUT_STICK_CENTRE;
  return low ? 0 : 255;
}

struct PadButton {
  u8 index;
  u16 button;
};
constexpr PadButton kPadButtons[] = {
    {LIVE_PAD_A, INPUT_BUTTON_CROSS},
    {LIVE_PAD_B, INPUT_BUTTON_CIRCLE},
    {LIVE_PAD_X, INPUT_BUTTON_SQUARE},
    {LIVE_PAD_Y, INPUT_BUTTON_TRIANGLE},
    {LIVE_PAD_BACK, INPUT_BUTTON_SELECT},
    {LIVE_PAD_START, INPUT_BUTTON_START},
    {LIVE_PAD_LEFT_STICK, INPUT_BUTTON_L3},
    {LIVE_PAD_RIGHT_STICK, INPUT_BUTTON_R3},
    {LIVE_PAD_LEFT_SHOULDER, INPUT_BUTTON_L1},
    {LIVE_PAD_RIGHT_SHOULDER, INPUT_BUTTON_R1},
    {LIVE_PAD_DPAD_UP, INPUT_BUTTON_UP},
    {LIVE_PAD_DPAD_DOWN, INPUT_BUTTON_DOWN},
    {LIVE_PAD_DPAD_LEFT, INPUT_BUTTON_LEFT},
    {LIVE_PAD_DPAD_RIGHT, INPUT_BUTTON_RIGHT},
};

}  // namespace

void LiveMap_LatchPress(LiveKeyLatch* latch, u16 usage) {
  if (usage < LIVE_KEY_COUNT) latch->pressed[usage] = 1;
}

void LiveMap_TakeHeld(LiveKeyLatch* latch, const u8* down, int count, u8* held) {
  for (int k = 0; k < LIVE_KEY_COUNT; ++k) {
    // The test against count comes first, so down is not read past its end when it is shorter than
    // the tracked range.
    held[k] = static_cast<u8>((k < count && down[k]) || latch->pressed[k]);
    latch->pressed[k] = 0;
  }
}

InputPortState LiveMap_Keyboard(const u8* held) {
  InputPortState s{};
  s.kind = INPUT_PAD_ANALOG;
  for (const KeyButton& k : kKeyButtons)
    if (held[k.usage]) s.buttons = static_cast<u16>(s.buttons | k.button);
  s.stick[INPUT_STICK_LX] = KeyAxis(held, USB_KEY_A, USB_KEY_D);
  s.stick[INPUT_STICK_LY] = KeyAxis(held, USB_KEY_W, USB_KEY_S);
  s.stick[INPUT_STICK_RX] = KeyAxis(held, USB_KEY_KP_4, USB_KEY_KP_6);
  s.stick[INPUT_STICK_RY] = KeyAxis(held, USB_KEY_KP_8, USB_KEY_KP_2);
  return s;
}

u8 LiveMap_StickByte(i32 axis) {
  // The bounds are exclusive: 7848 is still centred, while 7849 gives (7849 + 32768) >> 8 = 158,
  // so the byte jumps from the centre instead of creeping away from it.
  if (axis > -LIVE_STICK_DEAD_ZONE && axis < LIVE_STICK_DEAD_ZONE) return INPUT_STICK_CENTRE;
  if (axis < -32768) axis = -32768;
  if (axis > 32767) axis = 32767;
  return static_cast<u8>((axis + 32768) >> 8);
}

InputPortState LiveMap_Controller(const i16* axes, u32 heldButtons) {
  InputPortState s{};
  s.kind = INPUT_PAD_ANALOG;
  for (const PadButton& b : kPadButtons)
    if (heldButtons & (1u << b.index)) s.buttons = static_cast<u16>(s.buttons | b.button);
  // Triggers arrive as axes, not as bits in the button mask, so they are handled apart from the
  // table.
  if (axes[LIVE_AXIS_TRIGGER_LEFT] >= LIVE_TRIGGER_THRESHOLD) s.buttons |= INPUT_BUTTON_L2;
  if (axes[LIVE_AXIS_TRIGGER_RIGHT] >= LIVE_TRIGGER_THRESHOLD) s.buttons |= INPUT_BUTTON_R2;
  s.stick[INPUT_STICK_LX] = LiveMap_StickByte(axes[LIVE_AXIS_LEFT_X]);
  s.stick[INPUT_STICK_LY] = LiveMap_StickByte(axes[LIVE_AXIS_LEFT_Y]);
  s.stick[INPUT_STICK_RX] = LiveMap_StickByte(axes[LIVE_AXIS_RIGHT_X]);
  s.stick[INPUT_STICK_RY] = LiveMap_StickByte(axes[LIVE_AXIS_RIGHT_Y]);
  return s;
}

InputPortState LiveMap_Merge(const InputPortState& keyboard, const InputPortState& controller) {
  InputPortState s = keyboard;
  s.kind = INPUT_PAD_ANALOG;
  s.buttons = static_cast<u16>(keyboard.buttons | controller.buttons);
  // The choice is made per axis: a keyboard axis off centre wins outright, and the controller can
  // still drive the other three.
  for (int i = 0; i < 4; ++i)
    s.stick[i] = keyboard.stick[i] != INPUT_STICK_CENTRE ? keyboard.stick[i] : controller.stick[i];
  return s;
}

LiveRumble LiveMap_Rumble(int small, int large) {
  // Clamping first keeps the product within 16 bits. Multiplying by 257 spreads 0-255 evenly over
  // 0-65535: 128 becomes 32896 and 255 becomes 65535.
  if (large < 0) large = 0;
  if (large > 255) large = 255;
  return LiveRumble{static_cast<u16>(large * 257), static_cast<u16>(small ? 0xFFFF : 0)};
}

u16 LiveMap_ControlKeyCode(u16 usage) {
  switch (usage) {
    case USB_KEY_ENTER:
    case USB_KEY_KP_ENTER:
      return 10;
    case USB_KEY_BACKSPACE:
      return 8;
    case USB_KEY_TAB:
      return 9;
    default:
      return 0;
  }
}

u16 LiveMap_TextKeyCode(u32 codepoint) {
  return codepoint >= 32 && codepoint <= 126 ? static_cast<u16>(codepoint) : 0;
}
