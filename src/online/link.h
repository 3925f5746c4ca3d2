// The match link: two consoles of an online match in lockstep. Each update
// step each console packs its controller into an input record that takes
// effect `delay` steps later, sends it to the peer, and applies a step only
// when both players' records for it are present. Records carry a stamp of
// the game state; a difference between the two stamps of a step ends the
// link. Messages travel as plain match data of the lobby session; the link
// keeps its own checksum, acknowledgements and resends. Main thread only.
#pragma once

#include "platform/types.h"

struct PadSlot;

// ---- Input records and game-state stamps ----

// One player's input for one step, 20 bytes, little-endian:
//   0-3   bits 0-17 the 18 held buttons, 18-22 the sender's ring slot (in
//         transit only), 23 the sync flag, 24 controller connected
//   4-9   the six analog values, each trunc(127 x value) as a signed byte
//   10-11 reserved (kept as the record held them)
//   12-15 the stamp: bits 0-4 application mode, 5-9 play state, 10-14 the
//         play state's step counter, 15-23 the game generator's position
//         (low bits of each), 24-31 the generator's seeded flag
//   16-19 the ball's x (f32, ft)
inline constexpr int LINK_RECORD_SIZE = 20;
struct LinkInputRecord {
  u8 bytes[LINK_RECORD_SIZE];
};
static_assert(sizeof(LinkInputRecord) == LINK_RECORD_SIZE);
inline constexpr int LINK_RECORD_OFFSET_ANALOG = 4;
inline constexpr int LINK_RECORD_OFFSET_RESERVED = 10;
inline constexpr int LINK_RECORD_OFFSET_STAMP = 12;
inline constexpr int LINK_RECORD_OFFSET_BALL_X = 16;
inline constexpr u32 LINK_RECORD_BUTTON_MASK = (1u << 18) - 1;
inline constexpr int LINK_RECORD_SLOT_SHIFT = 18;
inline constexpr u32 LINK_RECORD_SLOT_MASK = 31u << LINK_RECORD_SLOT_SHIFT;
inline constexpr u32 LINK_RECORD_SYNC = 1u << 23;
inline constexpr u32 LINK_RECORD_CONNECTED = 1u << 24;

// Rebuilds word 0 (buttons, connected flag) and bytes 4-9 from a poll
// record, then stamps the game state; bytes 10-11 stay.
void LinkRecord_Pack(LinkInputRecord* record, const PadSlot* poll);
// All 0 but the connected bit: a controller with nothing pressed.
void LinkRecord_Blank(LinkInputRecord* record);
// Analog values, the 18 held words and the connected bit into the slot's
// current input; every other word of the slot stays.
void LinkRecord_Unpack(PadSlot* slot, const LinkInputRecord* record);
// The mode always; in modes 7-15 (a game in progress) also the play state,
// its step counter, the generator and the ball; else those are 0.
void LinkRecord_StampState(LinkInputRecord* record);
// 1 when every stamp field of the two records agrees (the ball's x as a
// float), else 0.
int LinkRecord_CompareState(const LinkInputRecord* a, const LinkInputRecord* b);

// Online games only: one snapshot of the step's game state into the
// twenty-step history ring (read by the mismatch report only).
void Game_RecordStepHistory();

// ---- The link ----

inline constexpr int LINK_RING_SLOTS = 30;
inline constexpr int LINK_DELAY_START = 10;
inline constexpr int LINK_DELAY_MIN = 5;
inline constexpr int LINK_DELAY_MAX = 30;
inline constexpr int LINK_STALL_LIMIT = 300;  // steps without input before the peer counts as lost
inline constexpr int LINK_MESSAGE_MAX = 1024;  // one reliable message
inline constexpr int LINK_HEADER_SIZE = 8;
inline constexpr int LINK_INPUT_MESSAGE_MAX = 12 + LINK_RECORD_SIZE * LINK_RING_SLOTS;

// Message header: u16 frame (input) or sequence number (reliable, ack), u8
// type, u8 record count (input) or kind (reliable), u32 checksum.
enum : u8 { LINK_MSG_INPUT = 1, LINK_MSG_RELIABLE = 2, LINK_MSG_ACK = 3, LINK_MSG_VOICE = 4 };
enum : u8 { LINK_KIND_DELAY = 0, LINK_KIND_SWITCH = 1 };
inline constexpr int LINK_DELAY_MESSAGE_SIZE = 16;  // header, change step u32, delay u32

// Starts the link: this console decides the delay changes when master is
// set; the seed is the match's. The local side is the controller that
// claimed the current screen.
void Link_Start(int master, i32 seed);
// The rings, counters and the six controller slot records back to a new
// link's state (the local records blank).
void Link_Reset();
void Link_Stop();
// One update step: 1 when the step was applied (the two players' slots
// hold its input), 0 when the game must wait.
int Link_Step();
// One received link message; a faulty one is dropped.
void Link_Receive(const void* message, int length);
// Queues one reliable message (the caller writes its kind and body): 0 while
// one is outstanding or when longer than 1024 bytes.
int MatchLinkSend(const void* message, int length);
// The rotate-and-add sum over the message with bytes 4-7 taken as 0.
u32 MatchLinkChecksum(const void* message, int length);

int Link_IsActive();
i32 Link_GetLocalSide();
i32 Link_GetRemoteSide();
i32 Link_GetSeed();
// The sync flag the next local records carry, and the two flags of the
// last applied step.
void Link_SetSyncFlag(int flag);
int Link_GetLocalSyncFlag();
int Link_GetRemoteSyncFlag();
int Link_BothSynced();
void Link_SetMismatchCallback(void (*callback)());
void Link_SetDownCallback(void (*callback)());

// Plain (unacknowledged) match data to the game room: 1 sent.
int Online_SendMatchPlain(const void* data, int length);
