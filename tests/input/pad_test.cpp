#include "input/pad.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/usbkb.h"
#include "platform/inputscript.h"
#include "platform/padio.h"

namespace {

// A match link the test controls: whether a match is on, whether the
// step's exchanged input is ready, and the remote player's slot.
struct FakeLink {
  int active = 0;
  int inputReady = 1;
  int remoteSide = 1;
} sFakeLink;
const PadLink kFakeLink = {[] { return sFakeLink.active; }, [] { return sFakeLink.inputReady; },
                           [] { return sFakeLink.remoteSide; }};
void SetMatchLink(int active, int inputReady, int remoteSide) {
  sFakeLink = {active, inputReady, remoteSide};
  Pad_SetLink(&kFakeLink);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class PadTest : public ::testing::Test {
 protected:
  void Start(const std::string& script, const char* recordPath = nullptr) {
    SetMatchLink(0, 1, 1);
    ASSERT_EQ(Input_StartScript(script.data(), script.size(), recordPath), 1);
    for (int s = 0; s < PAD_SLOT_COUNT; ++s) {
      std::memset(Pad_GetSlot(s), 0, sizeof(PadSlot));
      std::memset(Pad_GetPollRecord(s), 0, sizeof(PadSlot));
    }
    Pad_ResetAll();
    step_ = 0;
  }
  // One update step as the frame loop runs it. -> the snapshot's answer.
  int Step() {
    Input_BeginStep(step_++);
    Pad_Poll();
    return Pad_Snapshot();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  void TearDown() override {
    Input_Stop();
    SetMatchLink(0, 1, 1);
  }
  const PadInput& Latched(int slot) { return Pad_GetSlot(slot)->latched; }
  u32 step_ = 0;
};

// The set-up of each kind of controller, one poll per update step: the
// set-up step and the mode after each poll, the poll that first finds it
// connected, and whether its buttons are read.
TEST_F(PadTest, SetUpPathsOfEachControllerKind) {
  struct Case {
    const char* kind;
    std::vector<int> steps;
    std::vector<int> modes;
    int connectedAt;  // 1-based poll
    bool buttonsRead;
  };
  const Case cases[] = {
      {"digital", {40, 99}, {1, 1}, 1, false},
      {"analog", {70, 71, 72, 99}, {0, 0, 0, 2}, 4, true},
      {"pressure", {70, 71, 72, 76, 77, 99}, {0, 0, 0, 0, 0, 3}, 6, true},
      {"analog-off", {40, 42, 0, 70, 71, 72, 99}, {1, 1, 2, 2, 2, 2, 2}, 1, true},
      {"pressure-off", {40, 42, 0, 70, 71, 72, 76, 77, 99}, {1, 1, 2, 2, 2, 2, 2, 2, 3}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Start(std::string("vardle-input 1\n0 pad 0 ") + c.kind + " cross\n");
    int connectedAt = 0;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      Step();
      const PadPortRecord* port = Pad_GetPortRecord(0);
      EXPECT_EQ(port->step, c.steps[i]) << "poll " << i + 1;
      EXPECT_EQ(port->mode, c.modes[i]) << "poll " << i + 1;
      if (!connectedAt && Pad_IsConnected(0)) connectedAt = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(connectedAt, c.connectedAt);
    Steps(2);  // set up and stable
    EXPECT_EQ(Pad_GetPortRecord(0)->step, 99);
    EXPECT_EQ(Latched(0).held[PAD_BUTTON_CROSS], c.buttonsRead ? 1u : 0u);
    EXPECT_FALSE(Pad_IsConnected(1));
  }
}

// Sticks after the poll's two dead zones and the snapshot's clamp.
TEST_F(PadTest, StickDeadZones) {
  struct Case {
    int lx, ly, rx, ry;  // report bytes, 128 centred
    f32 x, y, rxOut, ryOut;
  };
  const Case cases[] = {
      {168, 128, 128, 128, 0.18325f, 0.0f, 0.0f, 0.0f},        // +40: zone shrunk to 0.161
      {159, 159, 159, 159, 0.0f, 0.0f, 0.0f, 0.0f},            // +31/+31: inside the raw zone
      {0, 128, 128, 0, -1.0f, 0.0f, 0.0f, -1.0f},              // -128/127 clamped to -1
      {255, 128, 128, 128, 1.0f, 0.0f, 0.0f, 0.0f},            // full right
      {178, 178, 128, 128, 0.32393f, 0.32393f, 0.0f, 0.0f},    // diagonal
      {168, 28, 128, 95, 0.29682f, -0.78177f, 0.0f, -0.03003f},// the larger axis shrinks the zone
      {128, 128, 96, 128, 0.0f, 0.0f, 0.0f, 0.0f},             // -32 is exactly the zone
  };
  for (const Case& c : cases) {
    char script[160];
    std::snprintf(script, sizeof script, "vardle-input 1\n0 pad 0 analog lx=%d ly=%d rx=%d ry=%d\n", c.lx, c.ly,
                  c.rx, c.ry);
    SCOPED_TRACE(script);
    Start(script);
    Steps(5);
    const f32* a = Latched(0).analog;
    EXPECT_NEAR(a[PAD_ANALOG_LX], c.x, 2e-5f);
    EXPECT_NEAR(a[PAD_ANALOG_LY], c.y, 2e-5f);
    EXPECT_NEAR(a[PAD_ANALOG_RX], c.rxOut, 2e-5f);
    EXPECT_NEAR(a[PAD_ANALOG_RY], c.ryOut, 2e-5f);
  }
}

TEST(PadDeadZone, InsideTheZoneBothAxesGoToZero) {
  f32 x = 0.25f, y = -0.2f;
  Pad_ApplyDeadZone(&x, &y, 0.2519685f);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
}

TEST_F(PadTest, PressedAndReleasedEdgesAndTheLatch) {
  Start(
      "vardle-input 1\n"
      "0 pad 0 analog\n"
      "5 pad 0 analog cross\n"
      "7 pad 0 analog\n"
      "9 pad 0 analog cross l1\n");
  Steps(5);  // steps 0-4: set up, nothing pressed
  // step -> cross held, pressed, released; any held, any pressed
  const struct {
    u32 held, pressed, released;
    int anyHeld, anyPressed;
  } rows[] = {
      {1, 1, 0, 1, 1},  // 5: goes down
      {1, 0, 0, 1, 0},  // 6: still down
      {0, 0, 1, 0, 0},  // 7: let go
      {0, 0, 0, 0, 0},  // 8
      {1, 1, 0, 1, 1},  // 9
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("step " + std::to_string(step_));
    Step();
    const PadInput& l = Latched(0);
    EXPECT_EQ(l.held[PAD_BUTTON_CROSS], rows[i].held);
    EXPECT_EQ(l.pressed[PAD_BUTTON_CROSS], rows[i].pressed);
    EXPECT_EQ(l.released[PAD_BUTTON_CROSS], rows[i].released);
    EXPECT_EQ(Pad_AnyButtonHeld(0), rows[i].anyHeld);
    EXPECT_EQ(Pad_AnyButtonPressed(0), rows[i].anyPressed);
  }
  EXPECT_EQ(Latched(0).held[PAD_BUTTON_L1], 1u);
  // The next step's poll does not reach the latched half before its snapshot.
  Input_BeginStep(step_++);
  Pad_Poll();
  EXPECT_EQ(Latched(0).pressed[PAD_BUTTON_CROSS], 1u);
  Pad_Snapshot();
  EXPECT_EQ(Latched(0).pressed[PAD_BUTTON_CROSS], 0u);
  EXPECT_EQ(Latched(0).held[PAD_BUTTON_CROSS], 1u);
}

TEST_F(PadTest, EveryButtonMapsToItsNumber) {
  const struct {
    const char* name;
    int button;
  } buttons[] = {
      {"start", PAD_BUTTON_START},   {"select", PAD_BUTTON_SELECT},     {"l2", PAD_BUTTON_L2},
      {"r2", PAD_BUTTON_R2},         {"up", PAD_BUTTON_UP},             {"down", PAD_BUTTON_DOWN},
      {"left", PAD_BUTTON_LEFT},     {"right", PAD_BUTTON_RIGHT},       {"triangle", PAD_BUTTON_TRIANGLE},
      {"cross", PAD_BUTTON_CROSS},   {"square", PAD_BUTTON_SQUARE},     {"circle", PAD_BUTTON_CIRCLE},
      {"l1", PAD_BUTTON_L1},         {"r1", PAD_BUTTON_R1},             {"l3", PAD_BUTTON_L3},
      {"r3", PAD_BUTTON_R3},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    Start(std::string("vardle-input 1\n0 pad 1 pressure ") + b.name + "\n");
    Steps(7);
    for (int n = 0; n < PAD_BUTTON_COUNT; ++n) EXPECT_EQ(Latched(1).held[n], n == b.button ? 1u : 0u) << n;
  }
}

TEST_F(PadTest, RumbleCountsDownInPolls) {
  Start("vardle-input 1\n0 pad 0 analog\n0 pad 1 digital\n");
  Steps(5);
  int small = 0, large = 0;
  EXPECT_EQ(Pad_SetActuators(0, 30, 0.5f, 1.0f), 1);
  PadIo_GetMotors(0, &small, &large);
  EXPECT_EQ(small, 1);
  EXPECT_EQ(large, 255);
  for (int poll = 1; poll <= 30; ++poll) {
    Step();
    PadIo_GetMotors(0, &small, &large);
    bool on = poll < 30;
    EXPECT_EQ(small, on ? 1 : 0) << "poll " << poll;
    EXPECT_EQ(large, on ? 255 : 0) << "poll " << poll;
  }
  EXPECT_EQ(Pad_GetPollRecord(0)->shared[PAD_WORD_COUNTDOWN - 1], 0u);

  // A digital controller has no motors to drive; the countdown still runs.
  Pad_SetActuators(1, 3, 1.0f, 1.0f);
  PadIo_GetMotors(1, &small, &large);
  EXPECT_EQ(small + large, 0);
  EXPECT_EQ(Pad_GetPollRecord(1)->shared[PAD_WORD_COUNTDOWN - 1], 3u);

  // A small strength that rounds to 0 leaves the small motor off.
  Pad_SetActuators(0, 5, 0.003f, 0.5f);
  PadIo_GetMotors(0, &small, &large);
  EXPECT_EQ(small, 0);
  EXPECT_EQ(large, 127);
}

TEST_F(PadTest, OnlineRumbleSparesTheRemotePlayer) {
  Start("vardle-input 1\n0 pad 0 analog\n0 pad 1 analog\n");
  Steps(5);
  SetMatchLink(1, 1, 1);  // the remote player is on side 1
  int small = 0, large = 0;
  EXPECT_EQ(Pad_Rumble(1, 10, 1.0f, 1.0f), 1);
  PadIo_GetMotors(1, &small, &large);
  EXPECT_EQ(large, 0);
  EXPECT_EQ(Pad_GetPollRecord(1)->shared[PAD_WORD_COUNTDOWN - 1], 0u);
  Pad_Rumble(0, 10, 1.0f, 1.0f);
  PadIo_GetMotors(0, &small, &large);
  EXPECT_EQ(large, 255);
}

TEST_F(PadTest, UnpluggingOnePortLeavesTheOtherAlone) {
  Start(
      "vardle-input 1\n"
      "0 pad 0 analog cross\n"
      "0 pad 1 analog circle lx=255\n"
      "8 pad 1 none\n"
      "10 pad 1 analog\n");
  Steps(8);  // steps 0-7
  ASSERT_TRUE(Pad_IsConnected(1));
  ASSERT_EQ(Latched(1).held[PAD_BUTTON_CIRCLE], 1u);
  Step();  // 8: port 1 pulled out
  EXPECT_FALSE(Pad_IsConnected(1));
  EXPECT_EQ(Latched(1).held[PAD_BUTTON_CIRCLE], 0u);
  EXPECT_EQ(Latched(1).released[PAD_BUTTON_CIRCLE], 1u);
  EXPECT_EQ(Latched(1).analog[PAD_ANALOG_LX], 0.0f);
  EXPECT_TRUE(Pad_IsConnected(0));
  EXPECT_EQ(Latched(0).held[PAD_BUTTON_CROSS], 1u);
  EXPECT_EQ(Latched(0).pressed[PAD_BUTTON_CROSS], 0u);
  EXPECT_EQ(Latched(0).released[PAD_BUTTON_CROSS], 0u);
  Step();  // 9
  Step();  // 10: plugged in again, the set-up starts over
  EXPECT_EQ(Pad_GetPortRecord(1)->step, 70);
  EXPECT_FALSE(Pad_IsConnected(1));
  Steps(3);
  EXPECT_TRUE(Pad_IsConnected(1));
}

TEST_F(PadTest, SwappingAControllerInOneStepRunsTheSetUpAgain) {
  Start("vardle-input 1\n0 pad 0 analog\n6 pad 0 digital start\n");
  Steps(6);
  ASSERT_EQ(Pad_GetPortRecord(0)->mode, PAD_MODE_ANALOG);
  Step();  // 6: the analog controller is seen leaving
  EXPECT_FALSE(Pad_IsConnected(0));
  Steps(2);
  EXPECT_TRUE(Pad_IsConnected(0));
  EXPECT_EQ(Pad_GetPortRecord(0)->mode, PAD_MODE_DIGITAL);
}

TEST_F(PadTest, OnlineSnapshotNotReadyLatchesNothing) {
  Start("vardle-input 1\n0 pad 0 analog cross\n");
  Steps(5);
  ASSERT_EQ(Latched(0).held[PAD_BUTTON_CROSS], 1u);
  PadInput before = Latched(0);

  SetMatchLink(1, 0, 1);
  // What the link may have written into the record so far.
  PadSlot* slot = Pad_GetSlot(0);
  slot->current.analog[PAD_ANALOG_LX] = 2.0f;
  slot->current.held[PAD_BUTTON_CIRCLE] = 1;
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(slot->current.analog[PAD_ANALOG_LX], 2.0f);  // not clamped
  EXPECT_EQ(slot->current.pressed[PAD_BUTTON_CIRCLE], 0u);  // no edges
  EXPECT_EQ(std::memcmp(&before, &slot->latched, sizeof before), 0);  // not latched

  SetMatchLink(1, 1, 1);  // ready: the link's records are used, not the ports'
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(Latched(0).analog[PAD_ANALOG_LX], 1.0f);
  EXPECT_EQ(Latched(0).held[PAD_BUTTON_CIRCLE], 1u);
  EXPECT_EQ(Latched(0).pressed[PAD_BUTTON_CROSS], 0u);
}

TEST_F(PadTest, FindConnected) {
  Start("vardle-input 1\n0 pad 1 digital\n");
  Step();
  ASSERT_FALSE(Pad_IsConnected(0));
  ASSERT_TRUE(Pad_IsConnected(1));
  // first, fallback -> answer
  const int rows[][3] = {{0, 9, 1}, {1, 9, 1}, {2, 9, 9}, {3, -1, -1}, {4, 7, 7}, {-2, 5, 1}};
  for (const auto& r : rows) EXPECT_EQ(Pad_FindConnected(r[0], r[1]), r[2]) << r[0];
  EXPECT_EQ(Pad_IsConnected(6), 0);
  EXPECT_EQ(Pad_GetPollFlag(), 0);
}

// Per-step picture of everything gameplay reads: the six slot records and
// the keyboard's two queries.
std::string RunAndDump(int steps) {
  std::string dump;
  UsbKeyboard* kb = UsbKb_GetKeyboard();
  UsbKb_Construct(kb);
  UsbKb_Init(kb);
  for (int i = 0; i < steps; ++i) {
    Input_BeginStep(static_cast<u32>(i));
    Pad_Poll();
    UsbKb_Poll(kb);
    int ready = Pad_Snapshot();
    dump.append(reinterpret_cast<const char*>(&ready), sizeof ready);
    for (int s = 0; s < PAD_SLOT_COUNT; ++s)
      dump.append(reinterpret_cast<const char*>(Pad_GetSlot(s)), sizeof(PadSlot));
    u8 c = 0;
    u32 code = 0;
    int hasChar = UsbKb_ReadKey(kb, &c), hasCode = UsbKb_ReadKeyCode(kb, &code);
    dump += std::to_string(hasChar) + ":" + std::to_string(c) + ":" + std::to_string(hasCode) + ":" +
            std::to_string(code) + ";";
    UsbKb_EndFrame(kb);
  }
  return dump;
}

TEST_F(PadTest, ReplayingARecordingRecordsTheSameBytes) {
  const std::string first = testing::TempDir() + "pad_replay_first.txt";
  const std::string second = testing::TempDir() + "pad_replay_second.txt";
  const std::string script =
      "vardle-input 1\n"
      "0 pad 0 pressure-off\n"
      "2 pad 1 analog lx=200 ly=10\n"
      "3 keyboards 1\n"
      "6 pad 0 pressure-off cross up rx=0\n"
      "7 key h\n"
      "9 key enter\n"
      "11 pad 1 analog circle triangle\n"
      "12 key left\n"
      "14 pad 0 pressure-off\n"
      "15 pad 1 none\n"
      "17 keyboards 0\n"
      "18 pad 1 digital start\n"
      "20 pad 0 analog-off select l3 r3 lx=0 ly=255 rx=255 ry=0\n"
      "24 pad 0 none\n"
      "26 pad 0 pressure square\n";
  const int kSteps = 40;

  Start(script, first.c_str());
  std::string run1 = RunAndDump(kSteps);
  Input_Stop();

  std::string recording = ReadFile(first);
  Start(recording, second.c_str());
  std::string run2 = RunAndDump(kSteps);
  Input_Stop();

  EXPECT_EQ(ReadFile(second), recording);
  EXPECT_TRUE(run1 == run2) << "the replay read different input";
  // The recording is what was read, not a copy of the script: the digital
  // port's buttons and the keyboard came through as they were read.
  EXPECT_NE(recording.find("18 pad 1 digital start\n"), std::string::npos) << recording;
  EXPECT_NE(recording.find("9 key enter\n"), std::string::npos) << recording;
  EXPECT_NE(run1.find("1:10:1:32808;"), std::string::npos);  // Enter came both ways
  std::remove(first.c_str());
  std::remove(second.c_str());
}

}  // namespace
