// What only the online folder, its tests, its fuzz target and the peer tool
// use of the match link: the link record itself (the game has one, behind
// the Link_* operations; the pair test and tools/onlinepeer run instances of
// their own over a carrier of their own), its counters and the step history.
#pragma once

#include <cstddef>

#include "game/ball.h"
#include "input/pad.h"
#include "online/link.h"

// How a link's messages leave: the game's link sends plain match data.
using LinkSendFn = void (*)(void* context, const u8* message, int length);
// Called with the two records of every applied step (local, remote), before
// the stamps are compared.
using LinkApplyFn = void (*)(void* context, const LinkInputRecord* local, const LinkInputRecord* remote);

// What a link counted since its start (not part of the protocol).
struct LinkCounters {
  i32 applied;          // steps applied
  i32 stalls;           // steps that waited for input (not holds at a change)
  i32 resends;          // records sent again
  i32 reliable_resends; // reliable messages sent again
  i32 messages_sent;
  i32 messages_dropped; // received and refused (checksum, length, type, values)
  i32 delay_changes;    // switches made
  i32 change_frames[8]; // the frames (before the +30) of the first eight switches
  i32 change_delays[8]; // and the delays switched to
  i32 rtt_rounds;       // completed round-trip statistics
  i32 rtt_mean_last;    // steps: the mean of the last round
  i64 rtt_mean_sum;     // sum of the rounds' means
};

// One match link. Cleared by Link_Start and Link_Reset; never saved.
struct MatchLink {
  int active;
  int master;
  i32 seed;
  i32 local_side, remote_side;
  u32 frame;  // u16 kept in a word, wrapped after every change
  i32 delay;
  LinkInputRecord local_ring[LINK_RING_SLOTS];
  LinkInputRecord remote_ring[LINK_RING_SLOTS];
  u32 remote_present;
  u32 local_acked;
  u16 send_stamp[LINK_RING_SLOTS];
  u16 ack_stamp[LINK_RING_SLOTS];
  i8 resend_countdown[LINK_RING_SLOTS];
  i8 send_count[LINK_RING_SLOTS];
  i32 keepalive_countdown;
  u8 mark_sync, local_sync, remote_sync;
  i32 stall_steps;
  i32 rtt_samples[600];
  i32 rtt_count;
  i32 rtt_sum;
  i32 new_delay;
  u16 change_frame;
  u8 change_pending, change_agreed, switch_waiting, peer_switched;
  u16 out_seq, in_seq;
  u8 outstanding;
  u8 pending[LINK_MESSAGE_MAX];
  i32 pending_length;
  i32 resend_countdown_msg;
  u8 pending_sent;  // the pending message went out at least once (for the counters)
  void (*mismatch_callback)();
  void (*down_callback)();
  // The carrier and the controllers. A null input means the local port's
  // poll record; null slots mean the game's six slot records.
  LinkSendFn send;
  void* send_context;
  const PadSlot* input;
  PadSlot* slots;
  LinkApplyFn on_apply;
  void* apply_context;
  LinkCounters counters;
};
inline constexpr int LINK_RTT_SAMPLES = 600;

// The game's link.
MatchLink* Link_GetGame();
// The operations on one link. Link_StartOn takes the local side as given;
// the carrier, the controllers and the callbacks are left as set.
void Link_StartOn(MatchLink* link, int master, i32 seed, i32 localSide);
void Link_ResetOn(MatchLink* link);
int Link_StepOn(MatchLink* link);
void Link_ReceiveOn(MatchLink* link, const void* message, int length);
int MatchLinkSendOn(MatchLink* link, const void* message, int length);
// The wrap-around order of two frame numbers: a - b after 65536 is added
// to the smaller one when they are 32769 or more apart.
i32 Link_FrameDifference(u32 a, u32 b);
// The master's delay candidate from 600 round trips (steps) and their
// integer mean: mean + trunc(sqrt(variance)), held to 5..30.
i32 Link_DelayCandidate(const i32* samples, i32 mean);
// Proposes the candidate when it is at least one above or two below the
// delay and no change is pending -> 1 when a change started.
int Link_ConsiderDelay(MatchLink* link, i32 candidate);
// Writes the checksum into bytes 4-7 (length 8 or more).
void MatchLinkSeal(u8* message, int length);

// The texts LinkRecord_CompareState composed at its last difference.
const char* LinkRecord_GetMismatchText();

// ---- The step history ----
inline constexpr int LINK_HISTORY_STEPS = 20;
inline constexpr int LINK_HISTORY_PATH = 60;
struct LinkHistorySlot {
  u8 action_state;  // Player_GetActionState; 0 for an empty slot
  i32 task;         // Fielder_GetTask
  f32 anim_time;    // Char_GetAnimTime of the primary animation
};
struct LinkHistorySnapshot {
  i32 step_counter;
  u8 play_state;
  i32 frames_in_state;
  u16 menu;  // the pause's current menu; 0 for a game step
  u8 ball_state;
  f32 ball_time_in_state;
  f32 ball_position[3];
  f32 ball_velocity[3];
  i32 inning, half, outs, balls, strikes;
  i32 random_position;
  LinkHistorySlot slots[13];
  BallSample path[LINK_HISTORY_PATH];  // from the path's current sample on; 0 past its end
};
// The ring: written by Game_RecordStepHistory and the pause's
// Online_RecordStep; cleared by Link_Start; never saved.
struct LinkHistory {
  LinkHistorySnapshot ring[LINK_HISTORY_STEPS];
  i32 index;  // the next snapshot's entry
  i32 count;  // snapshots written
};
LinkHistory* Link_GetHistory();
void Link_ClearHistory();
// The host's diagnostics of a mismatch: both stamps, the compare's lines and
// the ring, oldest first.
void Link_ReportMismatch(const MatchLink* link, const LinkInputRecord* local, const LinkInputRecord* remote);
