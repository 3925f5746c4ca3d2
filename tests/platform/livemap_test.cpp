// The live input maps (keyboard and game controllers to the pad, motors to
// rumble, keys to the keyboard library's codes) and the live backend behind
// the input choke point.
#include "platform/livemap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace {

// The value the tables expect for a stick axis at rest, and for one whose two opposite keys are
// both held.
constexpr u8 C = INPUT_STICK_CENTRE;

// Builds a full key state with one byte per USB usage code, zero meaning up. Codes must be below
// LIVE_KEY_COUNT, as the index is not checked here.
InputPortState Keys(std::initializer_list<u16> held) {
  u8 state[LIVE_KEY_COUNT] = {};
  for (u16 k : held) state[k] = 1;
  return LiveMap_Keyboard(state);
}

TEST(LiveMap, KeyboardGivesPortZeroItsButtonsAndSticks) {
  struct Case {
    // The lists stay valid because initializing the array with braces extends the life of their
    // backing storage. Rows copied into a container that outlives the table would be left with
    // dangling lists.
    std::initializer_list<u16> held;
    u16 buttons;
    u8 lx, ly, rx, ry;
  };
  // Each axis is worked out by itself, so a diagonal is not scaled down: D with S gives 255 on
  // both. Buttons are compared as a whole mask, so a key that set an extra bit would fail its row.
  const Case cases[] = {
      {{}, 0, C, C, C, C},
      {{USB_KEY_UP}, INPUT_BUTTON_UP, C, C, C, C},
      {{USB_KEY_DOWN, USB_KEY_LEFT}, INPUT_BUTTON_DOWN | INPUT_BUTTON_LEFT, C, C, C, C},
      {{USB_KEY_RIGHT}, INPUT_BUTTON_RIGHT, C, C, C, C},
      {{USB_KEY_I}, INPUT_BUTTON_TRIANGLE, C, C, C, C},
      {{USB_KEY_J}, INPUT_BUTTON_SQUARE, C, C, C, C},
      {{USB_KEY_K}, INPUT_BUTTON_CROSS, C, C, C, C},
      {{USB_KEY_L}, INPUT_BUTTON_CIRCLE, C, C, C, C},
      {{USB_KEY_Q, USB_KEY_E}, INPUT_BUTTON_L1 | INPUT_BUTTON_R1, C, C, C, C},
      {{USB_KEY_1, USB_KEY_3}, INPUT_BUTTON_L2 | INPUT_BUTTON_R2, C, C, C, C},
      {{USB_KEY_Z, USB_KEY_C}, INPUT_BUTTON_L3 | INPUT_BUTTON_R3, C, C, C, C},
      {{USB_KEY_ENTER}, INPUT_BUTTON_START, C, C, C, C},
      {{USB_KEY_RIGHT_SHIFT}, INPUT_BUTTON_SELECT, C, C, C, C},
      // Left stick: W up (y 0), S down (255), A left (x 0), D right (255).
      {{USB_KEY_W}, 0, C, 0, C, C},
      {{USB_KEY_S}, 0, C, 255, C, C},
      {{USB_KEY_A}, 0, 0, C, C, C},
      {{USB_KEY_D, USB_KEY_S}, 0, 255, 255, C, C},
      {{USB_KEY_W, USB_KEY_S}, 0, C, C, C, C},  // opposite keys cancel
      // Right stick on the keypad.
      {{USB_KEY_KP_8}, 0, C, C, C, 0},
      {{USB_KEY_KP_2, USB_KEY_KP_4}, 0, C, C, 0, 255},
      {{USB_KEY_KP_6}, 0, C, C, 255, C},
      {{USB_KEY_KP_4, USB_KEY_KP_6}, 0, C, C, C, C},
      // Keys outside the map do nothing.
      {{USB_KEY_TAB, USB_KEY_BACKSPACE, 0x2C /* space */}, 0, C, C, C, C},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(row++);
    InputPortState s = Keys(c.held);
    EXPECT_EQ(s.kind, INPUT_PAD_ANALOG);
    EXPECT_EQ(s.buttons, c.buttons);
    EXPECT_EQ(s.stick[INPUT_STICK_LX], c.lx);
    EXPECT_EQ(s.stick[INPUT_STICK_LY], c.ly);
    EXPECT_EQ(s.stick[INPUT_STICK_RX], c.rx);
    EXPECT_EQ(s.stick[INPUT_STICK_RY], c.ry);
  }
}

// A key pressed and released between two frames' readings is held for the
// next reading only; a key down stays held; codes outside the array are
// ignored.
TEST(LiveMap, QuickTapIsHeldForOneReading) {
  LiveKeyLatch latch{};
  u8 down[LIVE_KEY_COUNT] = {};
  u8 held[LIVE_KEY_COUNT];
  // The down array stays zero for this key, which stands for a press whose release came before the
  // reading.
  LiveMap_LatchPress(&latch, USB_KEY_K);
  LiveMap_LatchPress(&latch, LIVE_KEY_COUNT + 4);
  // Combines the keys now down with the latched presses and clears the latch, so the same call
  // below finds the key up. The held array starts uninitialized and relies on this call to fill
  // it.
  LiveMap_TakeHeld(&latch, down, LIVE_KEY_COUNT, held);
  EXPECT_EQ(held[USB_KEY_K], 1);
  EXPECT_EQ(LiveMap_Keyboard(held).buttons, INPUT_BUTTON_CROSS);
  LiveMap_TakeHeld(&latch, down, LIVE_KEY_COUNT, held);
  EXPECT_EQ(held[USB_KEY_K], 0);
  // Held down across readings, and a state shorter than the array.
  down[USB_KEY_ENTER] = 1;
  for (int reading = 0; reading < 2; ++reading) {
    // The length of USB_KEY_ENTER + 1 makes Enter the last key in the state. Keys past the end
    // must come out as up, since the mask has to equal START exactly. The second pass shows that a
    // key still down is not used up like a latched tap.
    LiveMap_TakeHeld(&latch, down, USB_KEY_ENTER + 1, held);
    EXPECT_EQ(LiveMap_Keyboard(held).buttons, INPUT_BUTTON_START) << reading;
  }
}

TEST(LiveMap, StickAxisToByte) {
  // The dead zone includes 7848. Outside it the rows match (axis + 32768) / 256 rounded down: 7849
  // gives 40617 / 256 = 158 and -7849 gives 24919 / 256 = 97. The range is not stretched to close
  // the gap, so the byte jumps from 128 to 158 at the edge.
  const struct {
    i32 axis;
    u8 byte;
  } cases[] = {
      {0, 128},     {7848, 128},  {-7848, 128},  // inside the dead zone
      {7849, 158},  {-7849, 97},  {-32768, 0},   {32767, 255}, {16384, 192}, {-16384, 64},
  };
  for (const auto& c : cases) EXPECT_EQ(LiveMap_StickByte(c.axis), c.byte) << c.axis;
}

TEST(LiveMap, ControllerButtonsTriggersAndSticks) {
  struct Case {
    // One bit per LIVE_PAD_ index, unlike the keyboard state, which has a byte per key.
    u32 held;
    i16 axes[LIVE_AXIS_COUNT];
    u16 buttons;
    u8 lx, ly, rx, ry;
  };
  // The guide button maps to no pad button. The first trigger row tests both sides of the
  // threshold at once: 16383 on the left leaves L2 up, while 16384 on the right presses R2.
  const Case cases[] = {
      {0, {0, 0, 0, 0, 0, 0}, 0, C, C, C, C},
      {1u << LIVE_PAD_A, {}, INPUT_BUTTON_CROSS, C, C, C, C},
      {1u << LIVE_PAD_B, {}, INPUT_BUTTON_CIRCLE, C, C, C, C},
      {1u << LIVE_PAD_X, {}, INPUT_BUTTON_SQUARE, C, C, C, C},
      {1u << LIVE_PAD_Y, {}, INPUT_BUTTON_TRIANGLE, C, C, C, C},
      {1u << LIVE_PAD_BACK, {}, INPUT_BUTTON_SELECT, C, C, C, C},
      {1u << LIVE_PAD_GUIDE, {}, 0, C, C, C, C},
      {1u << LIVE_PAD_START, {}, INPUT_BUTTON_START, C, C, C, C},
      {1u << LIVE_PAD_LEFT_STICK | 1u << LIVE_PAD_RIGHT_STICK, {}, INPUT_BUTTON_L3 | INPUT_BUTTON_R3, C, C, C, C},
      {1u << LIVE_PAD_LEFT_SHOULDER | 1u << LIVE_PAD_RIGHT_SHOULDER, {}, INPUT_BUTTON_L1 | INPUT_BUTTON_R1, C, C, C, C},
      {1u << LIVE_PAD_DPAD_UP | 1u << LIVE_PAD_DPAD_RIGHT, {}, INPUT_BUTTON_UP | INPUT_BUTTON_RIGHT, C, C, C, C},
      {1u << LIVE_PAD_DPAD_DOWN | 1u << LIVE_PAD_DPAD_LEFT, {}, INPUT_BUTTON_DOWN | INPUT_BUTTON_LEFT, C, C, C, C},
      // Triggers hold L2 / R2 from half way.
      {0, {0, 0, 0, 0, 16383, 16384}, INPUT_BUTTON_R2, C, C, C, C},
      {0, {0, 0, 0, 0, 32767, 0}, INPUT_BUTTON_L2, C, C, C, C},
      // Sticks: left x, left y, right x, right y.
      {0, {-32768, 32767, 16384, -16384, 0, 0}, 0, 0, 255, 192, 64},
      {0, {1000, -1000, 0, 0, 0, 0}, 0, C, C, C, C},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(row++);
    InputPortState s = LiveMap_Controller(c.axes, c.held);
    EXPECT_EQ(s.kind, INPUT_PAD_ANALOG);
    EXPECT_EQ(s.buttons, c.buttons);
    EXPECT_EQ(s.stick[INPUT_STICK_LX], c.lx);
    EXPECT_EQ(s.stick[INPUT_STICK_LY], c.ly);
    EXPECT_EQ(s.stick[INPUT_STICK_RX], c.rx);
    EXPECT_EQ(s.stick[INPUT_STICK_RY], c.ry);
  }
}

TEST(LiveMap, PortZeroMergesKeyboardAndController) {
  InputPortState kb = Keys({USB_KEY_K, USB_KEY_D});  // cross, left stick right
  const i16 axes[LIVE_AXIS_COUNT] = {-32768, -32768, 32767, 0, 0, 0};
  InputPortState pad = LiveMap_Controller(axes, 1u << LIVE_PAD_START);
  // Buttons are joined, but each stick axis has one source: the keyboard if it moved that axis,
  // otherwise the controller. Here both push left x, 255 against 0, and the keyboard's 255 stands,
  // while left y rests on the keyboard and takes the controller's 0.
  InputPortState m = LiveMap_Merge(kb, pad);
  EXPECT_EQ(m.kind, INPUT_PAD_ANALOG);
  EXPECT_EQ(m.buttons, INPUT_BUTTON_CROSS | INPUT_BUTTON_START);
  EXPECT_EQ(m.stick[INPUT_STICK_LX], 255);  // the keyboard moves it
  EXPECT_EQ(m.stick[INPUT_STICK_LY], 0);    // the controller's
  EXPECT_EQ(m.stick[INPUT_STICK_RX], 255);
  EXPECT_EQ(m.stick[INPUT_STICK_RY], C);
}

TEST(LiveMap, MotorsToRumble) {
  // The small motor is on or off and drives the high field at full strength. The large one drives
  // the low field, clamped to 0..255 and multiplied by 257, so 255 becomes exactly 0xFFFF, 128
  // becomes 32896, and 300 counts as 255.
  const struct {
    int small, large;
    u16 low, high;
  } cases[] = {
      {0, 0, 0, 0}, {1, 0, 0, 0xFFFF}, {0, 255, 0xFFFF, 0}, {0, 128, 128 * 257, 0}, {1, 1, 257, 0xFFFF},
      {0, 300, 0xFFFF, 0}, {0, -5, 0, 0},
  };
  for (const auto& c : cases) {
    LiveRumble r = LiveMap_Rumble(c.small, c.large);
    EXPECT_EQ(r.low, c.low) << c.small << "," << c.large;
    EXPECT_EQ(r.high, c.high) << c.small << "," << c.large;
  }
}

TEST(LiveMap, KeysForTheKeyboardLibrary) {
  // Zero means that the key has no code on this path. Letters give zero here because they arrive
  // as text; a code from both paths could enter one press twice.
  const struct {
    u16 usage;
    u16 code;
  } control[] = {{USB_KEY_ENTER, 10}, {USB_KEY_KP_ENTER, 10}, {USB_KEY_BACKSPACE, 8}, {USB_KEY_TAB, 9},
                 {USB_KEY_A, 0},      {USB_KEY_UP, 0},        {0x29 /* escape */, 0}};
  for (const auto& c : control) EXPECT_EQ(LiveMap_ControlKeyCode(c.usage), c.code) << c.usage;
  // Only printable ASCII, 32 to 126, passes through. A newline gives zero because Enter already
  // yields 10 as a control key.
  const struct {
    u32 codepoint;
    u16 code;
  } text[] = {{'a', 'a'}, {'Z', 'Z'}, {' ', ' '}, {'~', '~'}, {'\n', 0}, {127, 0}, {0xE9, 0}, {31, 0}};
  for (const auto& c : text) EXPECT_EQ(LiveMap_TextKeyCode(c.codepoint), c.code) << c.codepoint;
}

// --- The live backend behind the choke point ----------------------------------

class LiveInput : public ::testing::Test {
 protected:
  // Runs even when an ASSERT leaves a test early, so a running backend does not carry over into
  // the next test.
  void TearDown() override { Input_Stop(); }
};

// Binary mode keeps line ends as written for the exact comparison. A file that cannot be opened
// reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(LiveInput, FeedsThePortsAndTheKeyboardAndIsRecorded) {
  const std::string path = testing::TempDir() + "live_input_record.txt";
  // The path turns on recording; the waiting-room test passes null and runs without it.
  ASSERT_EQ(Input_StartDefault(path.c_str()), 1);
  InputPortState cross = Keys({USB_KEY_K});
  EXPECT_EQ(Input_SetLivePort(0, cross), 1);
  const i16 axes[LIVE_AXIS_COUNT] = {};
  EXPECT_EQ(Input_SetLivePort(1, LiveMap_Controller(axes, 1u << LIVE_PAD_B)), 1);
  EXPECT_EQ(Input_SetLiveKeyboards(1), 1);
  EXPECT_EQ(Input_PushLiveKey('h'), 1);
  EXPECT_EQ(Input_PushLiveKey(10), 1);
  EXPECT_EQ(Input_SetLivePort(2, cross), 0);  // no such port

  InputPortState p;
  // The second argument is the step, which becomes the first number on the recorded line.
  Input_ReadPort(0, 5, &p);
  EXPECT_EQ(p.buttons, INPUT_BUTTON_CROSS);
  Input_ReadPort(1, 5, &p);
  EXPECT_EQ(p.kind, INPUT_PAD_ANALOG);
  EXPECT_EQ(p.buttons, INPUT_BUTTON_CIRCLE);
  InputKeyboardRead k;
  Input_ReadKeyboard(5, &k);
  EXPECT_EQ(k.keyboards, 1);
  ASSERT_EQ(k.keyCount, 2);
  EXPECT_EQ(k.keys[0], 'h');
  EXPECT_EQ(k.keys[1], 10);
  Input_ReadKeyboard(6, &k);
  EXPECT_EQ(k.keyCount, 0) << "each key is delivered once";
  // Stopped before the file is read, so the record is finished by then. TearDown stops it a second
  // time, which has to be harmless.
  Input_Stop();
  // Lines follow the order of the reads, not of the calls that set the input. The keyboard read at
  // step 6 brought no new keys and no change in keyboards, so it left no line.
  EXPECT_EQ(ReadFile(path),
            "vardle-input 1\n5 pad 0 analog cross\n5 pad 1 analog circle\n5 keyboards 1\n5 key h enter\n");
  std::remove(path.c_str());
}

TEST_F(LiveInput, AnInputFileWins) {
  const std::string text = "vardle-input 1\n0 pad 0 digital square\n";
  ASSERT_EQ(Input_StartScript(text.data(), text.size(), nullptr), 1);
  // While a script supplies the input, each live call returns 0 and changes nothing, as the reads
  // below confirm.
  EXPECT_EQ(Input_SetLivePort(0, Keys({USB_KEY_K})), 0);
  EXPECT_EQ(Input_SetLiveKeyboards(1), 0);
  EXPECT_EQ(Input_PushLiveKey('x'), 0);
  InputPortState p;
  // The script sets the pad at step 0 and this reads step 1, so a state holds until a later line
  // changes it.
  Input_ReadPort(0, 1, &p);
  EXPECT_EQ(p.kind, INPUT_PAD_DIGITAL);
  EXPECT_EQ(p.buttons, INPUT_BUTTON_SQUARE);
  InputKeyboardRead k;
  Input_ReadKeyboard(1, &k);
  EXPECT_EQ(k.keyboards, 0);
  EXPECT_EQ(k.keyCount, 0);
}

TEST_F(LiveInput, KeysBeyondTheWaitingRoomAreDropped) {
  ASSERT_EQ(Input_StartDefault(nullptr), 1);
  Input_SetLiveKeyboards(1);
  for (int i = 0; i < INPUT_MAX_PENDING_KEYS; ++i) ASSERT_EQ(Input_PushLiveKey('a'), 1);
  // The newest key is the one dropped; the loop below finds only the earlier ones.
  EXPECT_EQ(Input_PushLiveKey('b'), 0);
  int delivered = 0;
  InputKeyboardRead k;
  // One read may deliver only part of the queue, so the keys are counted over several steps. If
  // INPUT_MAX_PENDING_KEYS grows, 20 steps must still be enough to empty it.
  for (u32 step = 0; step < 20; ++step) {
    Input_ReadKeyboard(step, &k);
    for (int i = 0; i < k.keyCount; ++i) EXPECT_EQ(k.keys[i], 'a');
    delivered += k.keyCount;
  }
  EXPECT_EQ(delivered, INPUT_MAX_PENDING_KEYS);
}

}  // namespace
