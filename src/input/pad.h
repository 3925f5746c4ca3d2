// Controllers: both ports are polled once per update step into poll
// records; the step's snapshot copies them (or, in an online match, the
// link's exchanged input) into six PadSlot records, works out the buttons
// that went down and up, and latches a copy that gameplay reads for the
// rest of the step. Also drives the controllers' two vibration motors.
#pragma once

#include <cstddef>

#include "platform/types.h"

inline constexpr int PAD_SLOT_COUNT = 6;  // 0-1 the ports, 2-5 filled by the match link only
inline constexpr int PAD_PORT_COUNT = 2;
inline constexpr int PAD_BUTTON_COUNT = 18;
inline constexpr int PAD_ANALOG_COUNT = 6;

// Button numbers: the index into the held, pressed and released arrays.
enum {
  PAD_BUTTON_START = 0,
  PAD_BUTTON_SELECT = 1,
  PAD_BUTTON_L2 = 2,
  PAD_BUTTON_R2 = 3,
  PAD_BUTTON_UP = 4,
  PAD_BUTTON_DOWN = 5,
  PAD_BUTTON_LEFT = 6,
  PAD_BUTTON_RIGHT = 7,
  PAD_BUTTON_TRIANGLE = 8,
  PAD_BUTTON_CROSS = 9,
  PAD_BUTTON_SQUARE = 10,
  PAD_BUTTON_CIRCLE = 11,
  PAD_BUTTON_L1 = 12,
  PAD_BUTTON_SPARE13 = 13,  // never set by the poll
  PAD_BUTTON_R1 = 14,
  PAD_BUTTON_SPARE15 = 15,  // never set by the poll
  PAD_BUTTON_L3 = 16,
  PAD_BUTTON_R3 = 17,
};

// Analog values: the sticks in [-1, 1] (x right, y down), two more in [0, 1]
// that the poll leaves 0.
enum {
  PAD_ANALOG_LX = 0,
  PAD_ANALOG_LY = 1,
  PAD_ANALOG_RX = 2,
  PAD_ANALOG_RY = 3,
  PAD_ANALOG_EXTRA0 = 4,
  PAD_ANALOG_EXTRA1 = 5,
};

inline constexpr u32 PAD_FLAG_CONNECTED = 1;

// The input of one step: held 1 while down, pressed/released 1 in the step
// the button went down/up; analogDelta = analog - the previous step's.
struct PadInput {
  u32 held[PAD_BUTTON_COUNT];
  u32 pressed[PAD_BUTTON_COUNT];
  u32 released[PAD_BUTTON_COUNT];
  f32 analog[PAD_ANALOG_COUNT];
  f32 analogDelta[PAD_ANALOG_COUNT];
};
static_assert(sizeof(PadInput) == 66 * 4);

// One controller slot, 157 words. Word n of the record is the n-th u32.
struct PadSlot {
  u32 flags;         // word 0; PAD_FLAG_CONNECTED
  u32 shared[24];    // words 1-24 (shared[n - 1] is word n): owned by other
                     // modules; in the poll records word 5 is the vibration
                     // countdown in polls
  PadInput current;  // words 25-90
  PadInput latched;  // words 91-156: the copy gameplay reads during a step
};
static_assert(sizeof(PadSlot) == 157 * 4);
static_assert(offsetof(PadSlot, current) == 25 * 4 && offsetof(PadSlot, latched) == 91 * 4);
static_assert(offsetof(PadSlot, current.analog) == 79 * 4);
inline constexpr int PAD_WORD_COUNTDOWN = 5;

// One open port of the pad library.
struct alignas(64) PadPortRecord {
  u8 libraryBuffer[256];  // handed to the library when the port is opened
  i32 port;
  i32 padSlot;
  i32 step;       // set-up step (0, 40-42, 70-77, 99 finished)
  i32 mode;       // PAD_MODE_*
  i32 lastState;  // the library's state at the last read
  u32 readCount;
  i32 deadZone;   // raw stick dead zone, in report units from the centre
  u32 buttons;    // current button word, 1 = pressed
  u32 sticky;     // OR of every button word read
  u32 toggle;     // flipped for a button on each press
  i32 stick[4];   // last stick values (left x, left y, right x, right y), -128..127
  u8 direct[6];   // motor bytes: 0 small motor on/off, 1 large motor speed
  u8 align[6];    // the motor each direct byte drives; 255 none
};
static_assert(sizeof(PadPortRecord) == 384);

enum { PAD_MODE_NONE = 0, PAD_MODE_DIGITAL = 1, PAD_MODE_ANALOG = 2, PAD_MODE_PRESSURE = 3 };

// The online match link as the controllers see it: whether a match is on,
// the link's step (the two players' input into their slots; 0 while the
// remote input is not ready) and the remote player's slot. Installed by the engine, which owns the link; with
// none installed there is never a match.
struct PadLink {
  int (*isActive)();
  int (*step)();
  int (*getRemoteSide)();
};
void Pad_SetLink(const PadLink* link);

// Once (later calls do nothing): chooses the input backends from the host
// options and resets every slot.
void Pad_Init();
// Opens both ports afresh and clears the six poll records.
void Pad_ResetAll();
// Opens the slot's port (slots 0-1) and clears its poll record's flags and input.
void Pad_ResetSlot(int slot);
// Reads both ports into poll records 0 and 1. Once per update step.
void Pad_Poll();
// 1, or 0 when an online match's exchanged input is not ready (the frame
// loop then skips the rest of the step; nothing is latched).
int Pad_Snapshot();

// 1 when the slot (0-5) has a controller connected.
int Pad_IsConnected(int slot);
// The first connected slot from first up to 3, else fallback.
int Pad_FindConnected(int first, int fallback);
// 1 when any latched held / pressed button of the slot is set.
int Pad_AnyButtonHeld(int slot);
int Pad_AnyButtonPressed(int slot);
// Vibrates the slot's controller for polls polls (small on when it
// rounds above 0, large 0-1 as 0-255), except the remote player's slot in
// an online match. -> 1.
int Pad_Rumble(int slot, int polls, f32 small, f32 large);
// As Pad_Rumble without the online check; slots 0-1 only. -> 1.
int Pad_SetActuators(int slot, int polls, f32 small, f32 large);
// Always 0: every poll clears it and nothing sets it.
int Pad_GetPollFlag();

// The steps of the snapshot and the poll.
void Pad_ClearButtons(PadSlot* record);        // current and latched input to 0
void Pad_ClampAnalog(PadSlot* record);         // sticks to [-1, 1], extras to [0, 1]
void Pad_ComputeEdges(PadSlot* record, const PadInput* previous);
void Pad_LatchStep(PadSlot* record);           // current -> latched
// Radial dead zone of d on one stick: the zone shrinks as d^3 / m^2 once
// the stick leaves it (m the larger axis), and the rest is rescaled.
void Pad_ApplyDeadZone(f32* x, f32* y, f32 d);

// The records themselves (slot 0-5; port 0-1); null out of range.
PadSlot* Pad_GetSlot(int slot);
PadSlot* Pad_GetPollRecord(int slot);
PadPortRecord* Pad_GetPortRecord(int port);

// The port level: set-up and read of one port over the pad library.
void PadPort_Open(PadPortRecord* record, int port, int padSlot, int deadZone);
// One set-up step, then the report. -> the mode (0 while nothing can be
// read); the button word (1 = pressed) and the sticks (-128..127, 0 inside
// the raw dead zone) in the outputs.
int PadPort_Read(PadPortRecord* record, u32* buttons, i32* sticks4);
// Sets the motors when the mode is analog or pressure.
void PadPort_SetMotors(PadPortRecord* record, int small, int large);
