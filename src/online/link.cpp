// The match link: the two consoles' input rings, the per-record resends and
// acknowledgement masks, the one reliable control message at a time, the
// input delay's measurement and its agreed change.
#include <cmath>
#include <cstring>

#include "frontend/screen_pads.h"
#include "online/link_local.h"

namespace {

constexpr int RTT_SAMPLES = LINK_RTT_SAMPLES;
constexpr int KEEPALIVE_STEPS = 30;
constexpr int RESEND_FIRST = 2;   // steps between the first four sends
constexpr int RESEND_LATER = 60;  // and after them
constexpr int FIRST_SENDS = 3;
constexpr u32 CHANGE_LEAD = 30;   // steps from a proposal to its change step; added at the switch

u32 Wrap(u32 frame) { return frame & 0xFFFFu; }
u32 LowBits(i32 n) { return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1u; }

void GameSend(void*, const u8* message, int length) { Online_SendMatchPlain(message, length); }

MatchLink MakeGameLink() {
  MatchLink link{};
  link.remote_side = 1;
  link.delay = LINK_DELAY_START;
  link.send = GameSend;
  return link;
}
MatchLink sLink = MakeGameLink();

PadSlot* Slot(MatchLink* link, i32 index) { return link->slots ? &link->slots[index] : Pad_GetSlot(index); }

void Emit(MatchLink* link, u8* message, int length) {
  MatchLinkSeal(message, length);
  link->counters.messages_sent += 1;
  if (link->send) link->send(link->send_context, message, length);
}

// The per-step send: every unacknowledged record whose countdown ran out,
// the keepalive, and the reliable message's resend.
void Send(MatchLink* link) {
  u8 message[LINK_INPUT_MESSAGE_MAX];
  int n = 0;
  for (int i = 0; i < link->delay; ++i) {
    if (link->local_acked & (1u << i)) continue;
    if (link->resend_countdown[i] != 0) {
      link->resend_countdown[i] -= 1;
      continue;
    }
    // A wait of 2 means every third call: an unacknowledged record goes out at calls 0, 3, 6 and
    // 9, then at 70.
    link->resend_countdown[i] = static_cast<i8>(link->send_count[i] < FIRST_SENDS ? RESEND_FIRST : RESEND_LATER);
    if (link->send_count[i] > 0) link->counters.resends += 1;
    if (link->send_count[i] < 127) link->send_count[i] += 1;
    u8* out = message + 12 + LINK_RECORD_SIZE * n;
    std::memcpy(out, link->local_ring[i].bytes, LINK_RECORD_SIZE);
    // The slot goes into the copy only, because the ring's record moves down a slot with each
    // applied step.
    const u32 word = (ReadLE32(out) & ~LINK_RECORD_SLOT_MASK) | (static_cast<u32>(i) << LINK_RECORD_SLOT_SHIFT);
    WriteLE32(out, word);
    n += 1;
  }
  // The presence mask rides on each input message, so records are acknowledged without a message
  // of their own; the keepalive repeats it when no record is due.
  if (n > 0 || link->keepalive_countdown == 0) {
    WriteLE16(message, static_cast<u16>(link->frame));
    message[2] = LINK_MSG_INPUT;
    message[3] = static_cast<u8>(n);
    WriteLE32(message + 8, link->remote_present);
    Emit(link, message, 12 + LINK_RECORD_SIZE * n);
  }
  if (link->keepalive_countdown == 0)
    link->keepalive_countdown = KEEPALIVE_STEPS;
  else
    link->keepalive_countdown -= 1;
  // MatchLinkSendOn leaves this countdown at 0, so a new message goes out on the next call, then
  // every delay + 1 calls until acknowledged.
  if (link->outstanding) {
    if (link->resend_countdown_msg == 0) {
      if (link->pending_sent) link->counters.reliable_resends += 1;
      link->pending_sent = 1;
      Emit(link, link->pending, link->pending_length);
      link->resend_countdown_msg = link->delay;
    } else {
      link->resend_countdown_msg -= 1;
    }
  }
}

// Goes out directly, past the one pending slot, and is not repeated: a lost one is made good when
// the peer resends its message.
void SendAck(MatchLink* link, u16 sequence) {
  u8 ack[LINK_HEADER_SIZE] = {};
  WriteLE16(ack, sequence);
  ack[2] = LINK_MSG_ACK;
  Emit(link, ack, LINK_HEADER_SIZE);
}

// Carries the master's offer and also the slave's answer, so change_frame and new_delay must be
// set before the call. It gives 0 while another reliable message is outstanding.
int SendDelayProposal(MatchLink* link) {
  u8 message[LINK_DELAY_MESSAGE_SIZE] = {};
  message[3] = LINK_KIND_DELAY;
  WriteLE32(message + 8, link->change_frame);
  WriteLE32(message + 12, static_cast<u32>(link->new_delay));
  return MatchLinkSendOn(link, message, LINK_DELAY_MESSAGE_SIZE);
}

int SendSwitch(MatchLink* link) {
  u8 message[LINK_HEADER_SIZE] = {};
  message[3] = LINK_KIND_SWITCH;
  return MatchLinkSendOn(link, message, LINK_HEADER_SIZE);
}

// The master's round-trip statistics and the delay decision, once per
// applied step.
void MeasureDelay(MatchLink* link) {
  if (link->rtt_count < RTT_SAMPLES) {
    // Slot 0 holds the step being applied, so this runs before Apply shifts the stamps. Packed at
    // frame 65530 and acknowledged at 4, the difference -65526 becomes 10.
    i32 sample = static_cast<i32>(link->ack_stamp[0]) - static_cast<i32>(link->send_stamp[0]);
    if (sample < 0) sample += 65536;
    link->rtt_samples[link->rtt_count] = sample;
    link->rtt_sum += sample;
    link->rtt_count += 1;
  }
  if (link->rtt_count < RTT_SAMPLES) return;
  const i32 mean = link->rtt_sum / RTT_SAMPLES;
  const i32 candidate = Link_DelayCandidate(link->rtt_samples, mean);
  link->rtt_count = 0;
  link->rtt_sum = 0;
  link->counters.rtt_rounds += 1;
  link->counters.rtt_mean_last = mean;
  link->counters.rtt_mean_sum += mean;
  Link_ConsiderDelay(link, candidate);
}

// Both consoles hold at the agreed step when this runs. The jump of 30 frames keeps the two sides
// of the change apart: a message from before it then reads as about 30 behind. A shorter delay
// drops the tail slots; a longer one adds blank, unsent slots that the next Send picks up.
void Switch(MatchLink* link) {
  link->switch_waiting = 0;
  link->change_pending = 0;
  if (link->counters.delay_changes < 8) {
    link->counters.change_frames[link->counters.delay_changes] = static_cast<i32>(link->frame);
    link->counters.change_delays[link->counters.delay_changes] = link->new_delay;
  }
  link->counters.delay_changes += 1;
  link->frame = Wrap(link->frame + CHANGE_LEAD);
  link->remote_present &= LowBits(link->new_delay);
  link->local_acked &= LowBits(link->new_delay);
  for (i32 i = link->delay; i < link->new_delay; ++i) {
    link->resend_countdown[i] = 0;
    link->send_count[i] = 0;
    LinkRecord_Blank(&link->local_ring[i]);
  }
  link->delay = link->new_delay;
}

// A hold at a change step or before the switch counts toward the lost-peer
// limit like a wait for input: a peer that vanishes mid-change would
// otherwise hold the game for ever.
int Stall(MatchLink* link) {
  // An applied step or finished switch sets the count back, so only holds in a row add up to the
  // limit.
  link->stall_steps += 1;
  if (link->stall_steps >= LINK_STALL_LIMIT) {
    link->active = 0;
    if (link->down_callback) link->down_callback();
  }
  return 0;
}

// Needs bit 0 of both masks: the peer's record is here and the peer has ours. Slot 0 is played,
// then the rings move down and the current pad input fills the last slot. With a delay of 4 it
// lands in slot 3 and is played four applied steps later.
int Apply(MatchLink* link) {
  link->stall_steps = 0;
  link->local_sync = (ReadLE32(link->local_ring[0].bytes) & LINK_RECORD_SYNC) ? 1 : 0;
  link->remote_sync = (ReadLE32(link->remote_ring[0].bytes) & LINK_RECORD_SYNC) ? 1 : 0;
  if (link->master) MeasureDelay(link);
  LinkRecord_Unpack(Slot(link, link->local_side), &link->local_ring[0]);
  LinkRecord_Unpack(Slot(link, link->remote_side), &link->remote_ring[0]);
  if (link->on_apply) link->on_apply(link->apply_context, &link->local_ring[0], &link->remote_ring[0]);
  if (!LinkRecord_CompareState(&link->local_ring[0], &link->remote_ring[0])) {
    link->active = 0;
    if (link == &sLink) Link_ReportMismatch(link, &link->local_ring[0], &link->remote_ring[0]);
    if (link->mismatch_callback) link->mismatch_callback();
    return 0;
  }
  const i32 last = link->delay - 1;
  for (i32 i = 0; i < last; ++i) {
    link->local_ring[i] = link->local_ring[i + 1];
    link->remote_ring[i] = link->remote_ring[i + 1];
    link->send_stamp[i] = link->send_stamp[i + 1];
    link->ack_stamp[i] = link->ack_stamp[i + 1];
    link->resend_countdown[i] = link->resend_countdown[i + 1];
    link->send_count[i] = link->send_count[i + 1];
  }
  link->resend_countdown[last] = 0;
  link->send_count[last] = 0;
  // Bit i must stay with slot i. The top bit comes in as 0, so the new record is sent next and the
  // peer's matching one is awaited.
  link->remote_present >>= 1;
  link->local_acked >>= 1;
  const PadSlot* poll = link->input ? link->input : Pad_GetPollRecord(link->local_side);
  LinkRecord_Pack(&link->local_ring[last], poll);
  link->send_stamp[last] = static_cast<u16>(link->frame);
  // The mark travels in the record, so both consoles see it on the same applied step, one delay
  // after it was packed.
  if (link->mark_sync) WriteLE32(link->local_ring[last].bytes, ReadLE32(link->local_ring[last].bytes) | LINK_RECORD_SYNC);
  link->frame = Wrap(link->frame + 1);
  link->counters.applied += 1;
  return 1;
}

// A received message's shape: its length fits its type and count, its
// kind is known and a proposed delay is one the rings can hold.
bool WellFormed(const u8* m, int length) {
  if (length < LINK_HEADER_SIZE) return false;
  switch (m[2]) {
    case LINK_MSG_INPUT:
      return m[3] <= LINK_RING_SLOTS && length == 12 + LINK_RECORD_SIZE * m[3];
    case LINK_MSG_RELIABLE:
      if (m[3] == LINK_KIND_SWITCH) return length == LINK_HEADER_SIZE;
      if (m[3] != LINK_KIND_DELAY || length != LINK_DELAY_MESSAGE_SIZE) return false;
      {
        const u32 delay = ReadLE32(m + 12);
        return delay >= LINK_DELAY_MIN && delay <= LINK_DELAY_MAX;
      }
    case LINK_MSG_ACK:
      return length == LINK_HEADER_SIZE;
    default:
      return false;
  }
}

void ReceiveInput(MatchLink* link, const u8* m) {
  // d is how far the peer is ahead, so its slot k is our slot d + k. At d = 2 a mask of binary 101
  // becomes 10111, the two low bits being steps it has already applied; at d = -1 it becomes 10.
  const i32 d = Link_FrameDifference(ReadLE16(m), link->frame);
  // A peer exactly `delay` steps ahead has applied every step our ring
  // holds, so it held all our records: its mask says so (as the low bits
  // set below). Left out, the messages that said it last could all be
  // lost, and then neither console ever moves again. 30 ahead is left out
  // still: that is a peer past a switch, and nothing it holds is ours yet.
  u32 mask = 0;
  if (-link->delay < d && d <= link->delay && d < static_cast<i32>(CHANGE_LEAD)) {
    mask = ReadLE32(m + 8);
    if (d < 0)
      mask >>= -d;
    else
      mask = (mask << d) | LowBits(d);
    mask &= LowBits(link->delay);
  }
  // Only a slot's first acknowledgement is stamped; stamping repeats would stretch the measured
  // round trip.
  const u32 fresh = mask & ~link->local_acked;
  for (i32 i = 0; i < link->delay; ++i)
    if (fresh & (1u << i)) link->ack_stamp[i] = static_cast<u16>(link->frame);
  link->local_acked |= mask;
  for (int r = 0; r < m[3]; ++r) {
    const u8* record = m + 12 + LINK_RECORD_SIZE * r;
    const u32 word = ReadLE32(record);
    const i32 k = static_cast<i32>((word & LINK_RECORD_SLOT_MASK) >> LINK_RECORD_SLOT_SHIFT);
    if (k >= LINK_RING_SLOTS) continue;
    const i32 j = d + k;
    // Below 0 the step is already applied; from delay upward there is no slot yet. A record
    // skipped there stays out of remote_present, so the peer sends it again.
    if (j < 0 || j >= link->delay) continue;
    link->remote_present |= 1u << j;
    std::memcpy(link->remote_ring[j].bytes, record, LINK_RECORD_SIZE);
    WriteLE32(link->remote_ring[j].bytes, word & ~LINK_RECORD_SLOT_MASK);
  }
}

void ReceiveReliable(MatchLink* link, const u8* m) {
  const u16 sequence = ReadLE16(m);
  // Sequence numbers make a resent message take effect once. It is still acknowledged again below,
  // since the earlier acknowledgement may have been lost.
  if (sequence == link->in_seq) {
    link->in_seq = static_cast<u16>(link->in_seq + 1);
    if (m[3] == LINK_KIND_SWITCH) {
      link->peer_switched = 1;
    } else {
      const u32 step = Wrap(ReadLE32(m + 8));
      if (link->master) {
        link->change_frame = static_cast<u16>(step);
      } else {
        link->new_delay = static_cast<i32>(ReadLE32(m + 12));
        // The slave may have passed the offered step: offered 130 at frame 132 it picks 132, at
        // frame 128 it keeps 130. Its answer tells the master which.
        link->change_frame = static_cast<u16>(Link_FrameDifference(step, link->frame) >= 0 ? step : link->frame);
        link->change_pending = 1;
        SendDelayProposal(link);
      }
      link->change_agreed = 1;
    }
  }
  SendAck(link, sequence);
}

}  // namespace

// ---- One link ----

i32 Link_FrameDifference(u32 a, u32 b) {
  i32 d = static_cast<i32>(Wrap(a)) - static_cast<i32>(Wrap(b));
  if (d >= 32769) d -= 65536;
  if (d <= -32769) d += 65536;
  return d;
}

// Mean plus one standard deviation, fraction dropped, then held to the limits. Squares adding up
// to 5391 give a variance of 9, so a mean of 8 yields 11.
i32 Link_DelayCandidate(const i32* samples, i32 mean) {
  i64 squares = 0;
  for (int i = 0; i < RTT_SAMPLES; ++i) squares += static_cast<i64>(samples[i] - mean) * (samples[i] - mean);
  const f32 variance = static_cast<f32>(squares) / 599.0f;
  i32 candidate = mean + static_cast<i32>(std::sqrt(static_cast<double>(variance)));
  if (candidate < LINK_DELAY_MIN) candidate = LINK_DELAY_MIN;
  if (candidate > LINK_DELAY_MAX) candidate = LINK_DELAY_MAX;
  return candidate;
}

int Link_ConsiderDelay(MatchLink* link, i32 candidate) {
  // At a delay of 10, candidates 9 and 10 change nothing, while 11 raises it and 8 lowers it.
  if ((candidate < link->delay + 1 && candidate > link->delay - 2) || link->change_pending) return 0;
  const i32 oldNewDelay = link->new_delay;
  const u16 oldChange = link->change_frame;
  link->new_delay = candidate;
  link->change_frame = static_cast<u16>(Wrap(link->frame + CHANGE_LEAD));
  // Only one reliable message can be on its way: a proposal that cannot be
  // queued now waits for the next round rather than holding both consoles
  // at a step the peer never heard of.
  if (!SendDelayProposal(link)) {
    link->new_delay = oldNewDelay;
    link->change_frame = oldChange;
    return 0;
  }
  link->peer_switched = 0;
  link->change_agreed = 0;
  link->change_pending = 1;
  return 1;
}

// Rotating before each addition makes the byte order count: 1, 2 sums to 4, but 2, 1 to 5. Bytes
// are signed, so 0xFF takes one away.
u32 MatchLinkChecksum(const void* message, int length) {
  const u8* m = static_cast<const u8*>(message);
  u32 sum = 0;
  const int head = length < 4 ? length : 4;
  for (int i = 0; i < head; ++i) sum = ((sum << 1) | (sum >> 31)) + static_cast<u32>(static_cast<i8>(m[i]));
  // The checksum field itself counts as four zero bytes.
  for (int i = 4; i < length && i < 8; ++i) sum = (sum << 1) | (sum >> 31);
  for (int i = 8; i < length; ++i) sum = ((sum << 1) | (sum >> 31)) + static_cast<u32>(static_cast<i8>(m[i]));
  return sum;
}

void MatchLinkSeal(u8* message, int length) { WriteLE32(message + 4, MatchLinkChecksum(message, length)); }

// Frame, delay and both sequence numbers start over here, so the two consoles must start together.
// The delay comes before the reset, which copies it into new_delay.
void Link_StartOn(MatchLink* link, int master, i32 seed, i32 localSide) {
  link->master = master ? 1 : 0;
  link->seed = seed;
  link->local_side = localSide;
  link->remote_side = localSide == 0 ? 1 : 0;
  link->active = 1;
  link->frame = 0;
  link->delay = LINK_DELAY_START;
  link->out_seq = 0;
  link->in_seq = 0;
  link->counters = LinkCounters{};
  Link_ResetOn(link);
}

// Drops a change or reliable message in progress but keeps frame, delay, sequence numbers and the
// active flag. The blank local records count as unsent, so they travel like any other and the
// first steps play them.
void Link_ResetOn(MatchLink* link) {
  for (i32 s = 0; s < PAD_SLOT_COUNT; ++s) {
    PadSlot* slot = Slot(link, s);
    Pad_ClearButtons(slot);
    std::memset(static_cast<void*>(slot), 0, sizeof(PadSlot));
  }
  std::memset(link->local_ring, 0, sizeof(link->local_ring));
  std::memset(link->remote_ring, 0, sizeof(link->remote_ring));
  link->keepalive_countdown = KEEPALIVE_STEPS;
  link->mark_sync = 1;
  link->outstanding = 0;
  link->remote_present = 0;
  link->local_acked = 0;
  link->stall_steps = 0;
  link->change_pending = 0;
  link->switch_waiting = 0;
  link->change_agreed = 0;
  link->peer_switched = 0;
  link->rtt_count = 0;
  link->rtt_sum = 0;
  std::memset(link->rtt_samples, 0, sizeof(link->rtt_samples));
  link->local_sync = 0;
  link->remote_sync = 0;
  link->new_delay = link->delay;
  for (i32 i = 0; i < LINK_RING_SLOTS; ++i) {
    link->resend_countdown[i] = 0;
    link->send_count[i] = 0;
    link->send_stamp[i] = 0;
    link->ack_stamp[i] = static_cast<u16>(link->delay);
    LinkRecord_Blank(&link->local_ring[i]);
  }
}

// Gives 1 when a step was applied and the pads hold its input, 0 when the game must hold. Sending
// comes first so that resends go on during a hold. At a change step this side waits for agreement,
// queues its switch message and calls Switch once that is acknowledged and the peer's has come.
int Link_StepOn(MatchLink* link) {
  if (!link->active) return 0;
  Send(link);
  if (!link->active) return 0;  // a receive inside the send stopped it
  if (link->switch_waiting) {
    if (link->peer_switched && !link->outstanding) {
      Switch(link);
      link->stall_steps = 0;
      return 0;
    }
    return Stall(link);
  }
  const bool atChange = link->change_pending && link->frame == link->change_frame;
  if (!atChange) {
    if ((link->remote_present & 1u) && (link->local_acked & 1u)) return Apply(link);
    link->counters.stalls += 1;
    return Stall(link);
  }
  // The earlier proposal or answer must be acknowledged first, as it occupies the one pending
  // slot.
  if (link->change_agreed && !link->outstanding && SendSwitch(link)) {
    link->switch_waiting = 1;
    return 0;
  }
  return Stall(link);
}

void Link_ReceiveOn(MatchLink* link, const void* message, int length) {
  const u8* m = static_cast<const u8*>(message);
  // The shape is checked before the checksum, so a null or short message is refused before its
  // field at byte 4 is read.
  if (!link->active || !m || !WellFormed(m, length) || ReadLE32(m + 4) != MatchLinkChecksum(m, length)) {
    link->counters.messages_dropped += 1;
    return;
  }
  switch (m[2]) {
    case LINK_MSG_ACK:
      // Only the message on its way can be answered: an acknowledgement of
      // one not yet sent would skip a sequence number the peer waits for.
      if (link->outstanding && ReadLE16(m) == link->out_seq) {
        link->outstanding = 0;
        link->out_seq = static_cast<u16>(link->out_seq + 1);
      }
      break;
    case LINK_MSG_RELIABLE:
      ReceiveReliable(link, m);
      break;
    default:
      ReceiveInput(link, m);
      break;
  }
}

int MatchLinkSendOn(MatchLink* link, const void* message, int length) {
  if (link->outstanding || length > LINK_MESSAGE_MAX || length < LINK_HEADER_SIZE) return 0;
  std::memcpy(link->pending, message, static_cast<size_t>(length));
  // The caller fills the kind and the bytes from 8 on; sequence and type are set here and the
  // checksum in Emit.
  WriteLE16(link->pending, link->out_seq);
  link->pending[2] = LINK_MSG_RELIABLE;
  link->pending_length = length;
  link->pending_sent = 0;
  link->outstanding = 1;
  link->resend_countdown_msg = 0;
  return 1;
}

// ---- The game's link ----

MatchLink* Link_GetGame() { return &sLink; }

void Link_Start(int master, i32 seed) {
  i32 side = Screen_GetActivePadIndex(nullptr);
  if (side < 0 || side >= PAD_SLOT_COUNT) side = 0;
  Link_ClearHistory();
  Link_StartOn(&sLink, master, seed, side);
}
void Link_Reset() { Link_ResetOn(&sLink); }
void Link_Stop() { sLink.active = 0; }
int Link_Step() { return Link_StepOn(&sLink); }
void Link_Receive(const void* message, int length) { Link_ReceiveOn(&sLink, message, length); }
int MatchLinkSend(const void* message, int length) { return MatchLinkSendOn(&sLink, message, length); }

int Link_IsActive() { return sLink.active; }
i32 Link_GetLocalSide() { return sLink.local_side; }
i32 Link_GetRemoteSide() { return sLink.remote_side; }
i32 Link_GetSeed() { return sLink.seed; }
// Marks the records packed from now on; the flags read below come from the last applied records,
// so they follow one delay later.
void Link_SetSyncFlag(int flag) { sLink.mark_sync = flag ? 1 : 0; }
int Link_GetLocalSyncFlag() { return sLink.local_sync; }
int Link_GetRemoteSyncFlag() { return sLink.remote_sync; }
int Link_BothSynced() { return sLink.local_sync && sLink.remote_sync; }
void Link_SetMismatchCallback(void (*callback)()) { sLink.mismatch_callback = callback; }
void Link_SetDownCallback(void (*callback)()) { sLink.down_callback = callback; }
