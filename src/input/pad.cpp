#include "input/pad.h"

#include <cstring>

#include "platform/inputscript.h"
#include "platform/padio.h"
#include "platform/sys.h"

namespace {

// The controller records: zero at start-up, the poll records cleared by
// Pad_ResetAll and on each connection change, the slot records rewritten
// by every snapshot. Live for the whole run; never saved.
PadSlot sSlots[PAD_SLOT_COUNT];
PadSlot sPollRecords[PAD_SLOT_COUNT];
PadPortRecord sPorts[PAD_PORT_COUNT];
bool sInitialised = false;
int sPollFlag = 0;

// The raw dead zone, in report units from the stick's centre.
constexpr int PAD_RAW_DEAD_ZONE = 32;
// The same 32 units as a fraction of a full stick (the f32 of 32/127).
constexpr f32 PAD_DEAD_ZONE = 0.2519685f;

// The button word's bit for each button number; 0: never set by the poll.
constexpr u16 kButtonBits[PAD_BUTTON_COUNT] = {
    0x0800,  // PAD_BUTTON_START
    0x0100,  // PAD_BUTTON_SELECT
    0x0001,  // PAD_BUTTON_L2
    0x0002,  // PAD_BUTTON_R2
    0x1000,  // PAD_BUTTON_UP
    0x4000,  // PAD_BUTTON_DOWN
    0x8000,  // PAD_BUTTON_LEFT
    0x2000,  // PAD_BUTTON_RIGHT
    0x0010,  // PAD_BUTTON_TRIANGLE
    0x0040,  // PAD_BUTTON_CROSS
    0x0080,  // PAD_BUTTON_SQUARE
    0x0020,  // PAD_BUTTON_CIRCLE
    0x0004,  // PAD_BUTTON_L1
    0x0000,  // PAD_BUTTON_SPARE13
    0x0008,  // PAD_BUTTON_R1
    0x0000,  // PAD_BUTTON_SPARE15
    0x0200,  // PAD_BUTTON_L3
    0x0400,  // PAD_BUTTON_R3
};
static_assert(sizeof(kButtonBits) / sizeof(kButtonBits[0]) == PAD_BUTTON_COUNT);

i32 Countdown(const PadSlot* r) { return static_cast<i32>(r->shared[PAD_WORD_COUNTDOWN - 1]); }
void SetCountdown(PadSlot* r, i32 polls) { r->shared[PAD_WORD_COUNTDOWN - 1] = static_cast<u32>(polls); }

bool SlotInRange(int slot) { return slot >= 0 && slot < PAD_SLOT_COUNT; }

// A value that is not a number goes to lo.
f32 Clamp(f32 v, f32 lo, f32 hi) { return v > hi ? hi : (v >= lo ? v : lo); }

f32 Abs(f32 v) { return v < 0.0f ? -v : v; }

}  // namespace

// --- Port level --------------------------------------------------------------

void PadPort_Open(PadPortRecord* r, int port, int padSlot, int deadZone) {
  std::memset(r->direct, 0, sizeof r->direct);
  std::memset(r->align, 255, sizeof r->align);
  r->align[0] = 0;
  r->align[1] = 1;
  r->step = 0;
  r->mode = PAD_MODE_NONE;
  r->port = port;
  r->padSlot = padSlot;
  static bool libraryStarted = false;
  if (!libraryStarted) {
    PadIo_Init();
    libraryStarted = true;
  }
  PadIo_PortOpen(port, padSlot, r->libraryBuffer);
  std::memset(r->stick, 0, sizeof r->stick);
  r->deadZone = deadZone;
}

// Runs one step of the controller's set-up. A busy request goes back to
// the step that made it; other results that are not done wait.
static void PadPort_SetUpStep(PadPortRecord* r, int state) {
  const int port = r->port, slot = r->padSlot;
  switch (r->step) {
    case 0: {
      if (state != PADIO_STATE_STABLE && state != PADIO_STATE_FIND_CONTROLLER) break;
      int id = PadIo_InfoMode(port, slot, PADIO_INFO_CURRENT_ID);
      int ext = PadIo_InfoMode(port, slot, PADIO_INFO_EXTENDED_ID);
      if (ext > 0) id = ext;
      if (id == PADIO_ID_ANALOG) {
        r->step = 70;
      } else if (id == PADIO_ID_DIGITAL) {
        r->mode = PAD_MODE_DIGITAL;
        r->step = 40;
      } else {
        r->step = 99;
      }
      break;
    }
    case 40:
      if (PadIo_InfoMode(port, slot, PADIO_INFO_EXTENDED_ID) <= 0) {
        r->step = 99;
        break;
      }
      r->step = 41;
      [[fallthrough]];
    case 41:
      if (PadIo_SetMainMode(port, slot, PADIO_MAIN_ANALOG, PADIO_LOCK)) r->step = 42;
      break;
    case 42: {
      int rs = PadIo_GetReqState(port, slot);
      if (rs == PADIO_REQ_BUSY) {
        r->step = 41;
      } else if (rs == PADIO_REQ_DONE) {
        // Identified again: an analog controller now answers id 7.
        r->mode = PAD_MODE_ANALOG;
        r->step = 0;
      }
      break;
    }
    case 70:
      if (PadIo_InfoAct(port, slot) > 0) {
        u8 align[6] = {r->align[0], r->align[1], 255, 255, 255, 255};
        if (PadIo_SetActAlign(port, slot, align)) r->step = 71;
      } else {
        r->step = 99;
      }
      break;
    case 71: {
      int rs = PadIo_GetReqState(port, slot);
      if (rs == PADIO_REQ_BUSY) r->step = 70;
      else if (rs == PADIO_REQ_DONE) r->step = 72;
      break;
    }
    case 72:
      if (PadIo_InfoPressMode(port, slot)) {
        r->step = 76;
      } else {
        // An analog controller without a pressure mode is read as analog;
        // left at mode 0 it would be connected but never read.
        if (r->mode == PAD_MODE_NONE) r->mode = PAD_MODE_ANALOG;
        r->step = 99;
      }
      break;
    case 76:
      if (PadIo_EnterPressMode(port, slot)) r->step = 77;
      break;
    case 77: {
      int rs = PadIo_GetReqState(port, slot);
      if (rs == PADIO_REQ_BUSY) {
        r->step = 76;
      } else if (rs == PADIO_REQ_DONE) {
        r->mode = PAD_MODE_PRESSURE;
        r->step = 99;
      }
      break;
    }
    default:  // 99: set up
      break;
  }
}

int PadPort_Read(PadPortRecord* r, u32* buttons, i32* sticks) {
  *buttons = 0;
  std::memset(sticks, 0, 4 * sizeof(i32));
  int state = PadIo_GetState(r->port, r->padSlot);
  r->lastState = state;
  if (state == PADIO_STATE_DISCONNECTED) {
    r->step = 0;
    r->mode = PAD_MODE_NONE;
  }
  PadPort_SetUpStep(r, state);
  if (state != PADIO_STATE_STABLE && state != PADIO_STATE_FIND_CONTROLLER) return 0;
  if (r->mode <= PAD_MODE_NONE) return r->mode;
  u8 report[PADIO_REPORT_SIZE];
  if (PadIo_Read(r->port, r->padSlot, report) == 0) return 0;
  ++r->readCount;
  u32 w = static_cast<u16>(~((report[2] << 8) | report[3]));
  r->toggle ^= w & ~r->buttons;
  r->buttons = w;
  r->sticky |= w;
  *buttons = w;
  if (r->mode >= PAD_MODE_ANALOG) {
    static const int kReportByte[4] = {6, 7, 4, 5};  // left x, left y, right x, right y
    for (int i = 0; i < 4; ++i) {
      i32 v = static_cast<i32>(report[kReportByte[i]]) - 128;
      if (v < r->deadZone && v > -r->deadZone) v = 0;
      sticks[i] = v;
      r->stick[i] = v;
    }
  }
  // In pressure mode the report also carries the twelve button pressures
  // (bytes 8-19); the game has no use for them.
  return r->mode;
}

void PadPort_SetMotors(PadPortRecord* r, int small, int large) {
  if (r->mode < PAD_MODE_ANALOG) return;
  r->direct[0] = small > 0 ? 1 : 0;
  r->direct[1] = static_cast<u8>(large < 0 ? 0 : (large > 255 ? 255 : large));
  PadIo_SetActDirect(r->port, r->padSlot, r->direct);
}

// --- Records -------------------------------------------------------------------

PadSlot* Pad_GetSlot(int slot) { return SlotInRange(slot) ? &sSlots[slot] : nullptr; }
PadSlot* Pad_GetPollRecord(int slot) { return SlotInRange(slot) ? &sPollRecords[slot] : nullptr; }
PadPortRecord* Pad_GetPortRecord(int port) {
  return (port >= 0 && port < PAD_PORT_COUNT) ? &sPorts[port] : nullptr;
}

void Pad_ClearButtons(PadSlot* r) {
  std::memset(&r->current, 0, sizeof r->current);
  std::memset(&r->latched, 0, sizeof r->latched);
}

void Pad_ClampAnalog(PadSlot* r) {
  for (int i = PAD_ANALOG_LX; i <= PAD_ANALOG_RY; ++i) r->current.analog[i] = Clamp(r->current.analog[i], -1.0f, 1.0f);
  for (int i = PAD_ANALOG_EXTRA0; i <= PAD_ANALOG_EXTRA1; ++i)
    r->current.analog[i] = Clamp(r->current.analog[i], 0.0f, 1.0f);
}

void Pad_ComputeEdges(PadSlot* r, const PadInput* previous) {
  // Worked on copies so that the loops run four buttons at a time (the
  // record and the previous input may be the same memory as far as the
  // compiler knows).
  u32 was[PAD_BUTTON_COUNT], now[PAD_BUTTON_COUNT], pressed[PAD_BUTTON_COUNT], released[PAD_BUTTON_COUNT];
  std::memcpy(was, previous->held, sizeof was);
  std::memcpy(now, r->current.held, sizeof now);
  for (int b = 0; b < PAD_BUTTON_COUNT; ++b) {
    pressed[b] = static_cast<u32>(was[b] == 0) & static_cast<u32>(now[b] == 1);
    released[b] = static_cast<u32>(was[b] == 1) & static_cast<u32>(now[b] == 0);
  }
  f32 before[PAD_ANALOG_COUNT];
  std::memcpy(before, previous->analog, sizeof before);
  std::memcpy(r->current.pressed, pressed, sizeof pressed);
  std::memcpy(r->current.released, released, sizeof released);
  for (int i = 0; i < PAD_ANALOG_COUNT; ++i) r->current.analogDelta[i] = r->current.analog[i] - before[i];
}

void Pad_LatchStep(PadSlot* r) { r->latched = r->current; }

void Pad_ApplyDeadZone(f32* x, f32* y, f32 d) {
  f32 ax = Abs(*x), ay = Abs(*y);
  f32 m = ax > ay ? ax : ay;
  f32 t = m <= d ? d : (d * d * d) / (m * m);
  f32* axes[2] = {x, y};
  for (f32* v : axes) {
    if (Abs(*v) < t) {
      *v = 0.0f;
    } else {
      f32 sign = *v < 0.0f ? -1.0f : 1.0f;
      *v = (*v - t * sign) / (1.0f - t);
    }
  }
}

// --- Slots -----------------------------------------------------------------------

void Pad_Init() {
  if (sInitialised) return;
  sInitialised = true;
  Input_Start(Host_GetOptions());
  Pad_ResetAll();
}

void Pad_ResetAll() {
  for (int slot = 0; slot < PAD_SLOT_COUNT; ++slot) Pad_ResetSlot(slot);
}

void Pad_ResetSlot(int slot) {
  if (!SlotInRange(slot)) return;
  if (slot < PAD_PORT_COUNT) PadPort_Open(&sPorts[slot], slot, 0, PAD_RAW_DEAD_ZONE);
  sPollRecords[slot].flags = 0;
  Pad_ClearButtons(&sPollRecords[slot]);
}

void Pad_Poll() {
  sPollFlag = 0;
  for (int port = 0; port < PAD_PORT_COUNT; ++port) {
    PadSlot* r = &sPollRecords[port];
    PadPortRecord* pr = &sPorts[port];
    std::memset(&r->current, 0, sizeof r->current);
    u32 w = 0;
    i32 sticks[4];
    int n = PadPort_Read(pr, &w, sticks);
    if (n == PAD_MODE_NONE) {
      if (pr->lastState == PADIO_STATE_DISCONNECTED && (r->flags & PAD_FLAG_CONNECTED)) {
        r->flags = 0;
        Pad_ClearButtons(r);
      }
    } else if (pr->lastState == PADIO_STATE_STABLE && r->flags == 0) {
      r->flags = PAD_FLAG_CONNECTED;
      Pad_ClearButtons(r);
    }
    if (n >= PAD_MODE_ANALOG) {
      for (int b = 0; b < PAD_BUTTON_COUNT; ++b) r->current.held[b] = (w & kButtonBits[b]) ? 1 : 0;
      for (int i = 0; i < 4; ++i) r->current.analog[i] = static_cast<f32>(sticks[i]) / 127.0f;
      Pad_ApplyDeadZone(&r->current.analog[PAD_ANALOG_LX], &r->current.analog[PAD_ANALOG_LY], PAD_DEAD_ZONE);
      Pad_ApplyDeadZone(&r->current.analog[PAD_ANALOG_RX], &r->current.analog[PAD_ANALOG_RY], PAD_DEAD_ZONE);
    }
    i32 countdown = Countdown(r);
    if (countdown != 0) {
      --countdown;
      if (countdown <= 0) {
        PadPort_SetMotors(pr, 0, 0);
        countdown = 0;
      }
      SetCountdown(r, countdown);
    } else {
      PadPort_SetMotors(pr, 0, 0);
    }
  }
}

namespace {
// The installed match link (null: no match); kept for the program's life.
const PadLink* sLink;
int LinkActive() { return sLink && sLink->isActive(); }
}  // namespace

void Pad_SetLink(const PadLink* link) { sLink = link; }

int Pad_Snapshot() {
  PadInput saved[PAD_SLOT_COUNT];
  for (int s = 0; s < PAD_SLOT_COUNT; ++s) saved[s] = sSlots[s].current;
  if (LinkActive()) {
    if (!sLink->step()) return 0;
  } else {
    for (int s = 0; s < PAD_SLOT_COUNT; ++s) {
      sSlots[s].current = sPollRecords[s].current;
      sSlots[s].flags = (sSlots[s].flags & ~PAD_FLAG_CONNECTED) | (sPollRecords[s].flags & PAD_FLAG_CONNECTED);
    }
  }
  for (int s = 0; s < PAD_SLOT_COUNT; ++s) {
    Pad_ClampAnalog(&sSlots[s]);
    Pad_ComputeEdges(&sSlots[s], &saved[s]);
    Pad_LatchStep(&sSlots[s]);
  }
  return 1;
}

// --- Queries and motors ---------------------------------------------------------

int Pad_IsConnected(int slot) { return SlotInRange(slot) ? static_cast<int>(sSlots[slot].flags & PAD_FLAG_CONNECTED) : 0; }

int Pad_FindConnected(int first, int fallback) {
  for (int s = first < 0 ? 0 : first; s <= 3; ++s)
    if (Pad_IsConnected(s)) return s;
  return fallback;
}

int Pad_AnyButtonHeld(int slot) {
  if (!SlotInRange(slot)) return 0;
  for (u32 v : sSlots[slot].latched.held)
    if (v) return 1;
  return 0;
}

int Pad_AnyButtonPressed(int slot) {
  if (!SlotInRange(slot)) return 0;
  for (u32 v : sSlots[slot].latched.pressed)
    if (v) return 1;
  return 0;
}

int Pad_Rumble(int slot, int polls, f32 small, f32 large) {
  if (LinkActive() && slot == sLink->getRemoteSide()) return 1;
  return Pad_SetActuators(slot, polls, small, large);
}

int Pad_SetActuators(int slot, int polls, f32 small, f32 large) {
  if (slot < 0 || slot >= PAD_PORT_COUNT) return 1;
  // Strengths outside [0, 1] are held to it: the motor bytes cannot hold more.
  int smallOn = static_cast<int>(255.0f * Clamp(small, 0.0f, 1.0f));
  int largeSpeed = static_cast<int>(255.0f * Clamp(large, 0.0f, 1.0f));
  PadPort_SetMotors(&sPorts[slot], smallOn, largeSpeed);
  SetCountdown(&sPollRecords[slot], polls);
  return 1;
}

int Pad_GetPollFlag() { return sPollFlag; }
