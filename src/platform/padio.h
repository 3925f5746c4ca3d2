// The pad library: what the game expects of the console's controller
// library, for two ports with pad slot 0 each. Each port holds an emulated
// controller fed from the input choke point (Input_ReadPort); the game sets
// it up, reads its report and drives its motors through these calls.
//
// The report (PadIo_Read): byte 0 status, byte 1 the id and length, bytes
// 2-3 the 16 buttons active-low (byte 2 the high half), bytes 4-7 the sticks
// right x, right y, left x, left y (0..255, 128 centred; analog mode only),
// bytes 8-19 the button pressures (pressure mode only).
#pragma once

#include "platform/types.h"

// Library states (PadIo_GetState).
inline constexpr int PADIO_STATE_DISCONNECTED = 0;
inline constexpr int PADIO_STATE_FINDING = 1;
inline constexpr int PADIO_STATE_FIND_CONTROLLER = 2;
inline constexpr int PADIO_STATE_EXECUTING = 4;
inline constexpr int PADIO_STATE_STABLE = 6;
inline constexpr int PADIO_STATE_ERROR = 7;

// Request states (PadIo_GetReqState).
inline constexpr int PADIO_REQ_DONE = 0;
inline constexpr int PADIO_REQ_FAILED = 1;
inline constexpr int PADIO_REQ_BUSY = 2;

// PadIo_InfoMode terms.
inline constexpr int PADIO_INFO_CURRENT_ID = 1;
inline constexpr int PADIO_INFO_EXTENDED_ID = 2;

// Controller ids.
inline constexpr int PADIO_ID_DIGITAL = 4;
inline constexpr int PADIO_ID_ANALOG = 7;

// Main modes (PadIo_SetMainMode) and its lock.
inline constexpr int PADIO_MAIN_DIGITAL = 0;
inline constexpr int PADIO_MAIN_ANALOG = 1;
inline constexpr int PADIO_LOCK = 3;

inline constexpr int PADIO_REPORT_SIZE = 32;
inline constexpr int PADIO_BUFFER_SIZE = 256;  // the caller's buffer for an open port

// Starts the library (no effect after the first call). -> 1.
int PadIo_Init();
// Opens a port with the caller's buffer (PADIO_BUFFER_SIZE bytes, 64-byte
// aligned). Reopening a port starts its controller's set-up afresh. -> 1,
// 0 for a port or slot that does not exist.
int PadIo_PortOpen(int port, int slot, void* buffer);
int PadIo_PortClose(int port, int slot);
// The port's state now; fetches the port's input for the current step.
int PadIo_GetState(int port, int slot);
// Fills the report (PADIO_REPORT_SIZE bytes). -> bytes valid, 0 when no
// controller is ready.
int PadIo_Read(int port, int slot, u8* report);
// The controller's current or extended id; 0 when it has none.
int PadIo_InfoMode(int port, int slot, int term);
// Asks for a main mode. -> 1 accepted, 0 refused.
int PadIo_SetMainMode(int port, int slot, int mode, int lock);
// The state of the last request.
int PadIo_GetReqState(int port, int slot);
// The number of motors.
int PadIo_InfoAct(int port, int slot);
// Maps the direct bytes to motors (byte n drives motor align[n]; 255 none).
// -> 1 accepted, 0 refused.
int PadIo_SetActAlign(int port, int slot, const u8* align6);
// Sets the motors from the six direct bytes. -> 1 sent, 0 refused.
int PadIo_SetActDirect(int port, int slot, const u8* direct6);
// 1 when the controller offers a pressure-sensitive mode.
int PadIo_InfoPressMode(int port, int slot);
// Asks for the pressure-sensitive mode. -> 1 accepted, 0 refused.
int PadIo_EnterPressMode(int port, int slot);

// What the motors of a port do now: small on (0/1) and large speed
// (0-255). Lets tests and the window backend see the vibration.
void PadIo_GetMotors(int port, int* small, int* large);
