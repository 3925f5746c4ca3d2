// The one choke point every controller and keyboard input passes through,
// the input-file parser and writer, and the two backends behind it: the
// scripted backend (plays an input file) and the recording backend (writes
// what the game read, in the same format, so a run replays step for step).
// The file format is described in docs/input-format.md.
//
// The host learns the update step from the game: the frame loop calls
// Input_BeginStep before each update step's input. Every read is answered
// for that step number, and the recorder stamps its lines with it.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct HostOptions;

// What is plugged into a controller port. The kinds differ in what the
// pad library finds when it sets the controller up.
enum : u8 {
  INPUT_PAD_NONE = 0,          // nothing plugged in
  INPUT_PAD_DIGITAL = 1,       // buttons only (id 4, no extended id)
  INPUT_PAD_ANALOG = 2,        // sticks and motors, no pressure mode (id 7)
  INPUT_PAD_PRESSURE = 3,      // sticks, motors and pressure mode (id 7)
  INPUT_PAD_ANALOG_OFF = 4,    // INPUT_PAD_ANALOG with its analog mode off (id 4, extended id 4)
  INPUT_PAD_PRESSURE_OFF = 5,  // INPUT_PAD_PRESSURE with its analog mode off
  INPUT_PAD_KIND_COUNT = 6
};

// Button bits of InputPortState::buttons: 1 = held. The same bits as the
// controller's digital report once inverted (the report is active-low).
enum : u16 {
  INPUT_BUTTON_L2 = 0x0001,
  INPUT_BUTTON_R2 = 0x0002,
  INPUT_BUTTON_L1 = 0x0004,
  INPUT_BUTTON_R1 = 0x0008,
  INPUT_BUTTON_TRIANGLE = 0x0010,
  INPUT_BUTTON_CIRCLE = 0x0020,
  INPUT_BUTTON_CROSS = 0x0040,
  INPUT_BUTTON_SQUARE = 0x0080,
  INPUT_BUTTON_SELECT = 0x0100,
  INPUT_BUTTON_L3 = 0x0200,
  INPUT_BUTTON_R3 = 0x0400,
  INPUT_BUTTON_START = 0x0800,
  INPUT_BUTTON_UP = 0x1000,
  INPUT_BUTTON_RIGHT = 0x2000,
  INPUT_BUTTON_DOWN = 0x4000,
  INPUT_BUTTON_LEFT = 0x8000
};

// Stick bytes: 0..255, 128 centred; x grows right, y grows down.
enum { INPUT_STICK_LX = 0, INPUT_STICK_LY = 1, INPUT_STICK_RX = 2, INPUT_STICK_RY = 3 };
inline constexpr u8 INPUT_STICK_CENTRE = 128;

inline constexpr int INPUT_PORT_COUNT = 2;
inline constexpr int INPUT_MAX_KEYBOARDS = 8;        // keyboards one line may plug in
inline constexpr int INPUT_MAX_KEYS = 32;            // keys per line and per keyboard read
inline constexpr int INPUT_MAX_LINE = 256;           // characters per line, newline excluded
inline constexpr u32 INPUT_MAX_FILE = 8u << 20;      // bytes; larger files are refused
inline constexpr int INPUT_MAX_PENDING_KEYS = 256;   // keys waiting for a keyboard read
inline constexpr int INPUT_MAX_KEPT_ERRORS = 16;     // error texts kept (all are counted)

// Keyboard key codes as the keyboard library delivers them: characters
// as their ASCII code (Enter 10, Backspace 8, Tab 9), keys without a
// character as 0x8000 + their USB usage code.
inline constexpr u16 INPUT_KEY_SPECIAL = 0x8000;

struct InputPortState {
  u8 kind;      // INPUT_PAD_*
  u8 stick[4];  // INPUT_STICK_*
  u16 buttons;  // INPUT_BUTTON_*
};

struct InputKeyboardRead {
  u8 keyboards;  // keyboards plugged in now
  u8 keyCount;   // keys that arrived since the last read
  u16 keys[INPUT_MAX_KEYS];
};

enum : u8 {
  INPUT_EVENT_PAD = 0,
  INPUT_EVENT_KEYBOARDS = 1,
  INPUT_EVENT_KEYS = 2,
  INPUT_EVENT_SEED = 3,
  INPUT_EVENT_FRANCHISE_SEED = 4,
  INPUT_EVENT_CARD = 5,
  INPUT_EVENT_AWAIT = 6,
};
// What an await line waits for.
enum : u8 { INPUT_AWAIT_MENU = 1, INPUT_AWAIT_DIALOG = 2 };
inline constexpr int INPUT_AWAIT_NAME = 48;  // bytes of a menu's or dialog's name, zero included
inline constexpr int INPUT_AWAIT_FAILED = 4;  // the program's exit status when an await's bound passes

// One line of an input file.
struct InputEvent {
  u32 frame;          // update step from which it holds
  u8 type;            // INPUT_EVENT_*
  u8 port;            // INPUT_EVENT_PAD
  u8 keyboards;       // INPUT_EVENT_KEYBOARDS
  u8 keyCount;        // INPUT_EVENT_KEYS
  u8 card;            // INPUT_EVENT_CARD: 1 the memory card in, 0 pulled
  u32 seed;           // INPUT_EVENT_SEED, _FRANCHISE_SEED: the generator's seed
  u8 awaitKind;       // INPUT_EVENT_AWAIT: INPUT_AWAIT_*
  u32 within;         // INPUT_EVENT_AWAIT: steps it may wait, 0 without a bound
  char name[INPUT_AWAIT_NAME];  // INPUT_EVENT_AWAIT: the menu or dialog
  InputPortState pad; // INPUT_EVENT_PAD: the port's whole state from this frame on
  u16 keys[INPUT_MAX_KEYS];
};

struct InputScript {
  std::vector<InputEvent> events;   // frames never decrease
  std::vector<std::string> errors;  // "line N: ...", at most INPUT_MAX_KEPT_ERRORS
  u32 errorCount = 0;               // malformed lines, all skipped
  bool refused = false;             // the file as a whole was refused (see errors)
};

// --- The file format -------------------------------------------------------

// Parses an input file held in memory (any bytes; no terminator needed).
// Malformed lines are reported and skipped; a file without the header
// line, or larger than INPUT_MAX_FILE, is refused.
void Input_ParseScript(const char* text, size_t size, InputScript* out);
// Writes one event as a line with its newline. -> characters written, 0
// when it does not fit. Input_ParseScript reads the line back unchanged.
int Input_FormatEvent(const InputEvent& event, char* out, size_t size);
// The file's first line, newline included.
const char* Input_FileHeader();
// A port state equal for a replay: kind, buttons and stick bytes.
bool Input_SamePortState(const InputPortState& a, const InputPortState& b);

// --- The backends ----------------------------------------------------------

// Chooses the backends from the host options: the input file of
// --input (read and parsed now; errors are printed; a refused or unreadable
// file halts) or, without it, the default ports (port 0 an analog
// controller with nothing pressed, port 1 empty, no keyboard); and the
// recorder of --record (an unwritable file halts). Called by the pad and
// keyboard start-ups; later calls do nothing until Input_Stop.
void Input_Start(const HostOptions& options);
// Starts with a script given as text and an optional record path (tests
// and tools). -> 1, or 0 when the script was refused or the record file
// could not be opened (nothing is started then).
int Input_StartScript(const char* text, size_t size, const char* recordPath);
// Starts the default ports with an optional record path. -> 1 / 0.
int Input_StartDefault(const char* recordPath);
// Flushes and closes the recording; back to not started (reads then
// answer the default ports).
void Input_Stop();

// The live backend: without an input file, the window (platform/window.h)
// feeds what the player holds on the machine's keyboard and controllers in
// place of the default ports, every frame, and passes on the keys typed.
// An input file wins: while one plays these calls take nothing and answer
// 0. Reads answer the live state like any other and the recorder records it.
// The port's whole state from now on. -> 1 taken, 0 not.
int Input_SetLivePort(int port, const InputPortState& state);
// The keyboards plugged in from now on. -> 1 taken, 0 not.
int Input_SetLiveKeyboards(u8 keyboards);
// A key typed (keyboard library code), delivered by the next keyboard
// read; keys beyond INPUT_MAX_PENDING_KEYS waiting are dropped. -> 1 / 0.
int Input_PushLiveKey(u16 key);

// The update step whose input is read next. Numbers should increase by
// one per update step run; the recorder never writes a frame below one it
// already wrote.
void Input_BeginStep(u32 step);
u32 Input_GetStep();

// The choke point. The port's state at that step (script, or default).
void Input_ReadPort(int port, u32 step, InputPortState* out);
// The keyboards plugged in at that step and the keys that arrived since
// the last call (each key is delivered once).
void Input_ReadKeyboard(u32 step, InputKeyboardRead* out);

// The game generator's seed: the recorder writes a seed line when the game
// seeds its generator; a played file's seed line holds from its frame on.
// -> 1 with the seed of the last seed line at or before the current step,
// 0 when the input has none (the game then uses its own seed).
int Input_GetScriptSeed(u32* seed);
// What the await lines wait for: the front end's current menu and the
// dialog box now open (null or "": none), by their symbol names. A played
// file holds at an await line until it is met; the lines after it count
// their frames from the step it was met on. An await whose bound passes
// unmet prints why on stderr and ends the program with status 4.
void Input_NoteMenu(const char* name);
void Input_NoteDialog(const char* name);
void Input_RecordSeed(u32 seed);
// The franchise generator's seed, taken once at start-up, in the same way
// through its own line.
int Input_GetScriptFranchiseSeed(u32* seed);
void Input_RecordFranchiseSeed(u32 seed);
// The memory card of slot 1: a played file's `card in` / `card out` line
// inserts or pulls it (platform/memcard.h) from its frame on; a script
// starts with the card in. The card library reports a card the player put
// in or pulled in live play, and the recorder writes it as a card line.
void Input_RecordCard(bool in);
