/*
 * Keeps one record per port, which holds the emulated controller's kind, modes, motors and last
 * input. PadIo_GetState is where input enters: it reads the port for the current step, notices a
 * controller arriving, leaving or being swapped, and stores what it read. Reports, mode changes
 * and motor commands work on that stored record, so they are refused until the library is started,
 * the port opened and the state asked for.
 */
#include "platform/padio.h"

#include <cstring>

#include "platform/inputscript.h"

namespace {

// One emulated controller per port: what the library has found plugged in
// and the modes and motors the game set on it. Reset when a port is
// opened and whenever the controller is pulled out or swapped.
struct PadDevice {
  bool open;
  u8 kind;         // INPUT_PAD_* as the library last saw it
  InputPortState input;
  bool analogOn;   // analog main mode (sticks in the report)
  bool pressureOn;
  int reqState;
  u8 align[6];
  int small;
  int large;
};

// Only PadIo_GetState checks this; until it is set no controller kind gets stored, so Ready
// refuses too.
bool sInitialised = false;
PadDevice sDevices[INPUT_PORT_COUNT];

PadDevice* Device(int port, int slot) {
  if (port < 0 || port >= INPUT_PORT_COUNT || slot != 0) return nullptr;
  return &sDevices[port];
}

PadDevice* Ready(int port, int slot) {
  PadDevice* d = Device(port, slot);
  return (d && d->open && d->kind != INPUT_PAD_NONE) ? d : nullptr;
}

// Clears the modes, motors and stored input together, keeping only whether the port is open.
void Plug(PadDevice* d, u8 kind) {
  bool open = d->open;
  *d = PadDevice{};
  d->open = open;
  d->kind = kind;
  d->analogOn = kind == INPUT_PAD_ANALOG || kind == INPUT_PAD_PRESSURE;
  d->reqState = PADIO_REQ_DONE;
  // Left at zero, all six entries would drive motor 0; 255 matches neither motor.
  std::memset(d->align, 255, sizeof d->align);
}

// Expects a device that passed Ready, since INPUT_PAD_NONE would also pass this test.
bool HasMotors(const PadDevice* d) { return d->kind != INPUT_PAD_DIGITAL; }
bool HasPressure(const PadDevice* d) {
  return d->kind == INPUT_PAD_PRESSURE || d->kind == INPUT_PAD_PRESSURE_OFF;
}

}  // namespace

int PadIo_Init() {
  sInitialised = true;
  return 1;
}

int PadIo_PortOpen(int port, int slot, void*) {
  PadDevice* d = Device(port, slot);
  if (!d) return 0;
  d->open = true;
  Plug(d, INPUT_PAD_NONE);
  return 1;
}

int PadIo_PortClose(int port, int slot) {
  PadDevice* d = Device(port, slot);
  if (!d) return 0;
  *d = PadDevice{};
  return 1;
}

int PadIo_GetState(int port, int slot) {
  PadDevice* d = Device(port, slot);
  if (!d || !d->open || !sInitialised) return PADIO_STATE_DISCONNECTED;
  InputPortState in;
  Input_ReadPort(port, Input_GetStep(), &in);
  if (in.kind != d->kind) {
    if (d->kind != INPUT_PAD_NONE && in.kind != INPUT_PAD_NONE) {
      // Swapped in one step: the library sees the old one leave first.
      Plug(d, INPUT_PAD_NONE);
      // The new kind is not stored here, so the next PadIo_GetState sees it arrive and can answer
      // stable.
      return PADIO_STATE_DISCONNECTED;
    }
    Plug(d, in.kind);
  }
  d->input = in;
  return d->kind == INPUT_PAD_NONE ? PADIO_STATE_DISCONNECTED : PADIO_STATE_STABLE;
}

int PadIo_Read(int port, int slot, u8* report) {
  // Cleared before the check, so a refused read leaves zeros and not an older report.
  std::memset(report, 0, PADIO_REPORT_SIZE);
  PadDevice* d = Ready(port, slot);
  if (!d) return 0;
  u16 low = static_cast<u16>(~d->input.buttons);
  int id = d->analogOn ? PADIO_ID_ANALOG : PADIO_ID_DIGITAL;
  int size = !d->analogOn ? 4 : d->pressureOn ? 20 : 8;
  // The low half counts the 16-bit words after the first two bytes: size 20 in analog mode gives
  // (20 - 2) / 2 = 9, so 0x79.
  report[1] = static_cast<u8>((id << 4) | ((size - 2) / 2));
  report[2] = static_cast<u8>(low >> 8);
  report[3] = static_cast<u8>(low);
  if (d->analogOn) {
    report[4] = d->input.stick[INPUT_STICK_RX];
    report[5] = d->input.stick[INPUT_STICK_RY];
    report[6] = d->input.stick[INPUT_STICK_LX];
    report[7] = d->input.stick[INPUT_STICK_LY];
  }
  if (d->pressureOn) {
    // Buttons are all-or-nothing on our input layer: full pressure when held.
    static const u16 kPressureOrder[12] = {
        INPUT_BUTTON_RIGHT, INPUT_BUTTON_LEFT,  INPUT_BUTTON_UP,     INPUT_BUTTON_DOWN,
        INPUT_BUTTON_TRIANGLE, INPUT_BUTTON_CIRCLE, INPUT_BUTTON_CROSS, INPUT_BUTTON_SQUARE,
        INPUT_BUTTON_L1,    INPUT_BUTTON_R1,    INPUT_BUTTON_L2,     INPUT_BUTTON_R2};
    for (int i = 0; i < 12; ++i) report[8 + i] = (d->input.buttons & kPressureOrder[i]) ? 255 : 0;
  }
  return size;
}

int PadIo_InfoMode(int port, int slot, int term) {
  PadDevice* d = Ready(port, slot);
  if (!d) return 0;
  int id = d->analogOn ? PADIO_ID_ANALOG : PADIO_ID_DIGITAL;
  if (term == PADIO_INFO_CURRENT_ID) return id;
  if (term == PADIO_INFO_EXTENDED_ID) return d->kind == INPUT_PAD_DIGITAL ? 0 : id;
  return 0;
}

int PadIo_SetMainMode(int port, int slot, int mode, int) {
  PadDevice* d = Ready(port, slot);
  if (!d || d->kind == INPUT_PAD_DIGITAL) return 0;
  d->analogOn = mode == PADIO_MAIN_ANALOG;
  // PadIo_Read would otherwise fill pressure bytes beyond the 4 it reports; PadIo_EnterPressMode
  // likewise demands analog mode first.
  if (!d->analogOn) d->pressureOn = false;
  d->reqState = PADIO_REQ_DONE;
  return 1;
}

// Requests finish inside the call that makes them, so a ready controller never shows busy here.
int PadIo_GetReqState(int port, int slot) {
  PadDevice* d = Ready(port, slot);
  return d ? d->reqState : PADIO_REQ_FAILED;
}

int PadIo_InfoAct(int port, int slot) {
  PadDevice* d = Ready(port, slot);
  return (d && HasMotors(d)) ? 2 : 0;
}

int PadIo_SetActAlign(int port, int slot, const u8* align6) {
  PadDevice* d = Ready(port, slot);
  if (!d || !HasMotors(d)) return 0;
  std::memcpy(d->align, align6, sizeof d->align);
  d->reqState = PADIO_REQ_DONE;
  return 1;
}

int PadIo_SetActDirect(int port, int slot, const u8* direct6) {
  PadDevice* d = Ready(port, slot);
  if (!d || !HasMotors(d)) return 0;
  d->small = 0;
  d->large = 0;
  // With align {0, 1, 255, 255, 255, 255}, direct bytes {1, 200, ...} give small 1 and large 200.
  // A motor with no byte mapped stays at the 0 set above, and when two bytes name one motor the
  // later wins.
  for (int i = 0; i < 6; ++i) {
    if (d->align[i] == 0) d->small = direct6[i] ? 1 : 0;
    if (d->align[i] == 1) d->large = direct6[i];
  }
  return 1;
}

int PadIo_InfoPressMode(int port, int slot) {
  PadDevice* d = Ready(port, slot);
  return (d && HasPressure(d)) ? 1 : 0;
}

int PadIo_EnterPressMode(int port, int slot) {
  PadDevice* d = Ready(port, slot);
  if (!d || !HasPressure(d) || !d->analogOn) return 0;
  d->pressureOn = true;
  d->reqState = PADIO_REQ_DONE;
  return 1;
}

void PadIo_GetMotors(int port, int* small, int* large) {
  PadDevice* d = Device(port, 0);
  *small = d ? d->small : 0;
  *large = d ? d->large : 0;
}
