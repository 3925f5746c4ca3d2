// The match link against a scripted peer: the tests write the peer's
// messages and read what the link sends through a carrier of their own.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/appdir.h"
#include "game/gameblock.h"
#include "link_peer.h"

namespace {

// Pins down the match link's frame window, resend timing, delay changes, reliable messages and
// stopping rules by driving it one step at a time. The fixture owns the link, its controller slots
// and a capture of what it sends. A test feeds the peer's messages in first, since a step applies
// only when the peer's record for it has arrived, then steps and reads the return value, the
// capture or the link's fields. Several tests call SetUp again in mid-run to go on with a new
// link. The last test leaves the fixture for the game's own link, whose mismatch report goes to
// standard error.
class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The mode is part of the state stamp, so it is set before any record is stamped; a change in
    // mid-test would make the peer's records disagree.
    gAppDirector.current = APPDIR_MODE_SHELLDMV;
    // Restarts the link only: poll_, the slots and sent_ keep what an earlier case left in them.
    Start(&link_, 1, &sent_);
  }
  // A link over the given capture, with controllers of its own.
  void Start(MatchLink* link, int master, std::vector<LinkBytes>* capture) {
    *link = MatchLink{};
    // The lambda captures nothing and finds its list through send_context, so two links can share
    // this code and still send into separate lists. The bytes are copied because the list is read
    // after the call.
    link->send = [](void* context, const u8* m, int n) {
      static_cast<std::vector<LinkBytes>*>(context)->push_back(LinkBytes(m, m + n));
    };
    link->send_context = capture;
    link->input = &poll_;
    // The second link writes its applied input to slots of its own, so it does not overwrite what
    // a test reads from slots_. Both links read the same poll_.
    link->slots = master ? slots_ : otherSlots_;
    Link_StartOn(link, master, 5, 0);
  }
  void Receive(const LinkBytes& m) { Link_ReceiveOn(&link_, m.data(), static_cast<int>(m.size())); }
  int Step() {
    // Clearing first leaves sent_ with the messages of this step alone; whatever was sent since
    // the last step is dropped unread.
    sent_.clear();
    // 1 when the step was applied, 0 when the link waited, switched its delay or has stopped.
    return Link_StepOn(&link_);
  }
  // The peer's record for a step: blank for the first `delay` steps, then
  // stamped as this console's state.
  static LinkInputRecord PeerRecord(u32 frame, int button = -1) {
    LinkInputRecord r = LinkPeer_Record();
    if (frame >= LINK_DELAY_START) LinkRecord_StampState(&r);
    // Buttons are bits of the record's first little-endian word; the bit is added to what the
    // blank record already holds there.
    if (button >= 0) WriteLE32(r.bytes, ReadLE32(r.bytes) | (1u << button));
    return r;
  }
  // The peer keeps pace: it holds every record and brings its own for the
  // link's step.
  void Keep(int button = -1) { Receive(LinkPeer_Input(link_.frame, 0x3FFFFFFFu, {{0, PeerRecord(link_.frame, button)}})); }

  MatchLink link_;
  PadSlot poll_{};
  PadSlot slots_[PAD_SLOT_COUNT]{};
  PadSlot otherSlots_[PAD_SLOT_COUNT]{};
  std::vector<LinkBytes> sent_;
};

// Input is applied ten steps after it is polled: Cross, held from step 0, first shows in slot 0 at
// step 10. The peer's Circle goes straight into its record for step 10, so it shows in slot 1 at
// that same step.
TEST_F(LinkTest, TheFirstDelayStepsApplyBlankRecords) {
  poll_.flags = PAD_FLAG_CONNECTED;
  poll_.current.held[PAD_BUTTON_CROSS] = 1;
  for (u32 step = 0; step < 12; ++step) {
    Keep(step >= 10 ? PAD_BUTTON_CIRCLE : -1);
    ASSERT_EQ(Step(), 1) << step;
    const bool live = step >= 10;
    EXPECT_EQ(slots_[0].current.held[PAD_BUTTON_CROSS], live ? 1u : 0u) << "local input from step 10: " << step;
    EXPECT_EQ(slots_[1].current.held[PAD_BUTTON_CIRCLE], live ? 1u : 0u) << step;
    EXPECT_EQ(slots_[0].flags & PAD_FLAG_CONNECTED, PAD_FLAG_CONNECTED) << "a blank record is connected";
  }
  EXPECT_EQ(link_.frame, 12u);
}

// Which steps send an input message and how many records it carries, with
// no peer at all and with a peer that holds only the first record.
TEST_F(LinkTest, TheResendScheduleAndTheKeepalive) {
  struct Case {
    const char* what;
    u32 ackMask;  // sent by the peer after the first step
    std::vector<std::pair<int, int>> sends;  // (step, records)
  };
  // Unheld records go out four times, three steps apart (1, 4, 7, 10), and then 61 steps later at
  // 71. The empty messages at 31, 62 and 93 keep a count of 31 steps of their own. Acknowledging
  // one record takes the count carried from 10 to 9 and leaves the timing alone.
  const Case cases[] = {
      {"silent peer", 0, {{1, 10}, {4, 10}, {7, 10}, {10, 10}, {31, 0}, {62, 0}, {71, 10}, {93, 0}}},
      {"first record held", 1, {{1, 10}, {4, 9}, {7, 9}, {10, 9}, {31, 0}, {62, 0}, {71, 9}, {93, 0}}},
  };
  for (const Case& c : cases) {
    SetUp();
    std::vector<std::pair<int, int>> got;
    for (int step = 1; step <= 100; ++step) {
      EXPECT_EQ(Step(), 0) << c.what << ": nothing of the peer's to apply";
      // Byte 3 of an input message is its record count, 0 for a keepalive.
      for (const LinkBytes& m : sent_) got.push_back({step, m[3]});
      if (step == 1) {
        // Each record carries its ring slot in bits 18-22.
        ASSERT_EQ(sent_.size(), 1u);
        // Records start after a 12-byte header and take 20 bytes each, so record 2 starts at byte
        // 52.
        for (int r = 0; r < 10; ++r)
          EXPECT_EQ((ReadLE32(sent_[0].data() + 12 + 20 * r) & LINK_RECORD_SLOT_MASK) >> LINK_RECORD_SLOT_SHIFT,
                    static_cast<u32>(r));
        // This message acknowledges but carries no record, so the link still has nothing to apply
        // and goes on stalling.
        if (c.ackMask) Receive(LinkPeer_Input(0, c.ackMask));
      }
    }
    EXPECT_EQ(got, c.sends) << c.what;
    // Every one of the 100 steps was a wait, still short of the 300 that stop the link.
    EXPECT_EQ(link_.stall_steps, 100) << c.what;
    EXPECT_EQ(link_.active, 1) << c.what;
  }
}

TEST_F(LinkTest, AnInputMessageLandsByTheFrameDifference) {
  struct Case {
    const char* what;
    u32 frame;  // the peer's
    u32 mask;
    int slot;   // the carried record's sender slot
    u32 acked, present;
  };
  // The link stands at frame 0 with a delay of 10. For a peer d steps ahead, the mask moves up by
  // d and the d bits below it count as held: 9 ahead with mask 1 gives 0x200 and 0x1FF, so 0x3FF.
  // A peer behind moves it down: 1 behind turns 6 into 3. The carried record's slot moves the same
  // way, so slot 2 from 1 behind lands in bit 1, and slot 0 from 10 ahead falls outside the
  // window.
  const Case cases[] = {
      {"40 ahead: ignored, mask included", 40, 0x3FFFFFFF, 0, 0, 0},
      {"10 ahead: every record held", 10, 0, 0, 0x3FF, 0},
      {"11 ahead: outside the window", 11, 0x3FFFFFFF, 0, 0, 0},
      {"9 ahead: the low bits held", 9, 1, 0, 0x3FF, 1u << 9},
      {"level", 0, 5, 3, 5, 1u << 3},
      {"1 behind", 65535, 6, 2, 3, 1u << 1},
      {"a sender slot above 29 is skipped", 0, 0, 31, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    LinkInputRecord r = PeerRecord(0, PAD_BUTTON_L1);
    Receive(LinkPeer_Input(c.frame, c.mask, {{c.slot, r}}));
    EXPECT_EQ(link_.local_acked, c.acked) << c.what;
    EXPECT_EQ(link_.remote_present, c.present) << c.what;
    for (int j = 0; j < LINK_RING_SLOTS; ++j) {
      if (c.present & (1u << j)) {
        // The sender's slot number has to be cleared before storing, as r never carried one.
        EXPECT_EQ(ReadLE32(link_.remote_ring[j].bytes), ReadLE32(r.bytes)) << c.what << ": stored without its slot";
      }
    }
  }
}

TEST_F(LinkTest, FrameNumbersWrapAround) {
  struct Case {
    u32 a, b;
    i32 difference;
  };
  // The difference is taken in 16 bits and read as signed: 65530 - 4 is 65526, which reads as -10.
  // At half the range the sign turns, so 32768 behind stays negative while 32769 behind reads as
  // 32767 ahead.
  const Case cases[] = {{65530, 4, -10}, {4, 65530, 10}, {0, 32768, -32768}, {0, 32769, 32767}, {7, 7, 0}};
  for (const Case& c : cases) EXPECT_EQ(Link_FrameDifference(c.a, c.b), c.difference) << c.a << " - " << c.b;
  // A link at 65530 takes a peer at 65535 as 5 ahead and one at 5 as 11.
  link_.frame = 65530;
  Receive(LinkPeer_Input(65535, 1));
  // Five ahead gives the low bits 0x1F, and mask bit 0 moved up by five adds 0x20.
  EXPECT_EQ(link_.local_acked, 0x3Fu);
  link_.local_acked = 0;
  Receive(LinkPeer_Input(5, 1));
  EXPECT_EQ(link_.local_acked, 0u);
}

TEST_F(LinkTest, TheDelayCandidate) {
  struct Case {
    const char* what;
    i32 low, high;  // 300 samples each
    i32 candidate;
  };
  const Case cases[] = {
      {"steady", 7, 7, 7}, {"mean 6, deviation 2.0", 4, 8, 8}, {"held up to 5", 1, 1, 5}, {"held down to 30", 40, 40, 30},
  };
  for (const Case& c : cases) {
    i32 samples[LINK_RTT_SAMPLES];
    for (int i = 0; i < LINK_RTT_SAMPLES; ++i) samples[i] = i < 300 ? c.low : c.high;
    // The candidate is the mean plus the deviation, held to 5 through 30: 300 samples of 4 and 300
    // of 8 have mean 6 and deviation 2, which gives 8.
    EXPECT_EQ(Link_DelayCandidate(samples, (c.low + c.high) / 2), c.candidate) << c.what;
  }
  struct Decision {
    i32 candidate;
    int starts;
  };
  // Measured against the starting delay of 10: a rise of one step is enough to propose a change,
  // but a fall needs two, so 9 starts nothing and 8 does.
  const Decision decisions[] = {{9, 0}, {10, 0}, {8, 1}, {11, 1}, {5, 1}};
  for (const Decision& d : decisions) {
    SetUp();
    EXPECT_EQ(Link_ConsiderDelay(&link_, d.candidate), d.starts) << d.candidate;
    EXPECT_EQ(link_.change_pending, d.starts) << d.candidate;
    EXPECT_EQ(link_.outstanding, d.starts) << d.candidate << ": the proposal is queued";
    if (d.starts) {
      EXPECT_EQ(link_.new_delay, d.candidate);
      // The same candidate is still worth a change here; it is refused because the first one is
      // pending.
      EXPECT_EQ(Link_ConsiderDelay(&link_, d.candidate), 0) << "one change at a time";
    }
  }
}

// Two links over a queue each way: a change proposed at 65520 holds both at
// step 14 after the wrap, and both switch there.
TEST_F(LinkTest, AChangeAcrossTheWrapHoldsAndSwitchesBothAtItsStep) {
  std::vector<LinkBytes> toOther;
  MatchLink other;
  Start(&other, 0, &toOther);
  // Both frames must be moved together, or each link would see the other outside its window. 65520
  // leaves 16 steps before the wrap.
  link_.frame = other.frame = 65520;
  struct Applied {
    std::vector<u32> frames;
  } masterSide, otherSide;
  link_.apply_context = &masterSide;
  other.apply_context = &otherSide;
  link_.on_apply = other.on_apply = [](void* context, const LinkInputRecord*, const LinkInputRecord*) {
    // Just the number of entries counts: one 0 for each applied step, compared between the sides
    // at the end.
    static_cast<Applied*>(context)->frames.push_back(0);
  };
  // The blank records of the first steps carry no stamp; the front end's
  // stamp is the mode alone, so later records agree as well.
  ASSERT_EQ(Link_ConsiderDelay(&link_, 20), 1);
  // The change is set 30 steps ahead: 65520 + 30 is 65550, which is 14 in 16 bits.
  EXPECT_EQ(link_.change_frame, 14);
  std::vector<LinkBytes> toMaster;
  std::vector<u32> held[2];
  for (int step = 0; step < 200 && (link_.counters.delay_changes == 0 || other.counters.delay_changes == 0); ++step) {
    sent_.clear();
    for (const LinkBytes& m : toMaster) Link_ReceiveOn(&link_, m.data(), static_cast<int>(m.size()));
    toMaster.clear();
    // Waits before the first applied step are start-up and are left out. The switching step also
    // returns 0, but it clears change_pending, so the moved frame is not recorded as a hold.
    if (!Link_StepOn(&link_) && link_.change_pending && link_.counters.applied > 0) held[0].push_back(link_.frame);
    for (LinkBytes& m : sent_) toOther.push_back(m);
    std::vector<LinkBytes> inbound, out;
    inbound.swap(toOther);
    // out lives for one pass of the loop, so the link is pointed at the new one before it receives
    // or steps.
    other.send_context = &out;
    for (const LinkBytes& m : inbound) Link_ReceiveOn(&other, m.data(), static_cast<int>(m.size()));
    if (!Link_StepOn(&other) && other.change_pending && other.counters.applied > 0) held[1].push_back(other.frame);
    for (LinkBytes& m : out) toMaster.push_back(m);
  }
  for (const MatchLink* l : {static_cast<const MatchLink*>(&link_), static_cast<const MatchLink*>(&other)}) {
    EXPECT_EQ(l->counters.delay_changes, 1);
    EXPECT_EQ(l->counters.change_frames[0], 14) << "the change step after the wrap";
    EXPECT_EQ(l->delay, 20);
    EXPECT_EQ(l->active, 1);
  }
  // Neither applied a step past 14 before the switch: every hold stood at
  // 14, until the switch moved the frame on by 30.
  for (int side = 0; side < 2; ++side) {
    ASSERT_FALSE(held[side].empty());
    for (u32 frame : held[side]) EXPECT_EQ(frame, 14u) << side;
    // At least 44 and not exactly, because the side that switches first may step on while the loop
    // waits for the other.
    EXPECT_GE(side ? other.frame : link_.frame, 44u) << side << ": the switch adds 30";
  }
  EXPECT_EQ(masterSide.frames.size(), otherSide.frames.size());
}

TEST_F(LinkTest, TheSwitchKeepsTheLowBitsOfBothMasks) {
  struct Case {
    i32 newDelay;
    u32 masks;
  };
  // From a delay of 10, going to 6 cuts the masks to their low six bits, while going to 12 keeps
  // all ten and leaves bits 10 and 11 clear, since nobody holds those new records yet.
  const Case cases[] = {{6, 0x3F}, {12, 0x3FF}};
  for (const Case& c : cases) {
    SetUp();
    link_.remote_present = link_.local_acked = 0x3FF;
    // Puts the link by hand where both sides are ready, so the next step makes the switch without
    // any message.
    link_.switch_waiting = link_.peer_switched = 1;
    link_.change_pending = 1;
    link_.new_delay = c.newDelay;
    link_.frame = 100;
    for (int i = 0; i < LINK_RING_SLOTS; ++i) {
      // Nonzero marks in every slot, so that a slot the switch resets can be told from one it
      // leaves alone.
      link_.send_count[i] = 3;
      link_.resend_countdown[i] = 9;
      link_.local_ring[i].bytes[4] = 1;
    }
    EXPECT_EQ(Step(), 0) << "no step is applied at the switch";
    EXPECT_EQ(link_.delay, c.newDelay);
    EXPECT_EQ(link_.frame, 130u);
    EXPECT_EQ(link_.remote_present, c.masks);
    EXPECT_EQ(link_.local_acked, c.masks);
    EXPECT_EQ(link_.switch_waiting, 0);
    EXPECT_EQ(link_.change_pending, 0);
    // Runs for the longer delay only, over slots 10 and 11; the shorter one opens no slots.
    for (int i = 10; i < c.newDelay; ++i) {
      EXPECT_EQ(link_.send_count[i], 0) << i;
      EXPECT_EQ(link_.local_ring[i].bytes[4], 0) << i << ": a new slot starts blank";
    }
  }
}

TEST_F(LinkTest, OneReliableMessageAtATime) {
  LinkBytes big(1025, 0), full(1024, 0), small(8, 0);
  EXPECT_EQ(MatchLinkSendOn(&link_, big.data(), 1025), 0);
  EXPECT_EQ(MatchLinkSendOn(&link_, full.data(), 1024), 1);
  EXPECT_EQ(MatchLinkSendOn(&link_, small.data(), 8), 0) << "one is outstanding";
  // Sent on the next step, then every delay + 1 steps until acknowledged.
  std::vector<int> sentAt;
  for (int step = 1; step <= 30; ++step) {
    Step();
    for (const LinkBytes& m : sent_)
      if (m[2] == LINK_MSG_RELIABLE) {
        sentAt.push_back(step);
        EXPECT_EQ(m.size(), 1024u);
        // The checksum field in bytes 4-7 counts as zero, so summing the finished message gives
        // the value stored in it.
        EXPECT_EQ(ReadLE32(m.data() + 4), MatchLinkChecksum(m.data(), 1024));
      }
    // An acknowledgement for another sequence number must leave the message outstanding.
    if (step == 24) Receive(LinkPeer_Ack(1));  // not this one's number
    if (step == 25) Receive(LinkPeer_Ack(0));
  }
  // Eleven steps apart at a delay of 10. The next send would fall on step 34, past the loop, so
  // the two checks below are what show that the acknowledgement was taken.
  EXPECT_EQ(sentAt, (std::vector<int>{1, 12, 23}));
  EXPECT_EQ(link_.outstanding, 0);
  EXPECT_EQ(link_.out_seq, 1);
  EXPECT_EQ(MatchLinkSendOn(&link_, small.data(), 8), 1);
  EXPECT_EQ(ReadLE16(link_.pending), 1) << "the next sequence number";
}

TEST_F(LinkTest, TheChecksum) {
  struct Case {
    LinkBytes bytes;
    u32 sum;
  };
  // The sum is rotated left by one bit before each byte is added, and bytes are signed: for 1, 2
  // it goes 1, then 2 + 2 = 4. The four field bytes add nothing but still rotate, so a leading
  // 0x80 in eight bytes ends as -128 rotated seven times.
  const Case cases[] = {
      {LinkBytes(12, 0), 0},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0xFF}, 0xFFFFFFFFu},  // one 0xFF adds -1
      {{1, 2}, 4},                                     // (1 rotated) + 2
      {{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 0},       // the field counts as 0
      {{0x80, 0, 0, 0, 0, 0, 0, 0}, static_cast<u32>(-128) << 7 | static_cast<u32>(-128) >> 25},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchLinkChecksum(c.bytes.data(), static_cast<int>(c.bytes.size())), c.sum);
}

int gLinkTestDowns = 0;
int gLinkTestMismatches = 0;
// -1 is neither state of the link, so it shows that no callback ran.
int gLinkTestActiveAtCallback = -1;
// The callbacks take no arguments and can capture nothing, so they reach the link through this
// pointer, which must be set before the step that fires them.
MatchLink* gLinkTestLink = nullptr;

TEST_F(LinkTest, ALostPeerAndAStampDifferenceStopTheLink) {
  gLinkTestLink = &link_;
  link_.down_callback = [] {
    ++gLinkTestDowns;
    gLinkTestActiveAtCallback = gLinkTestLink->active;
  };
  gLinkTestDowns = 0;
  // One short of the limit, to show that the link holds out until exactly the 300th wait.
  for (int i = 0; i < 299; ++i) Step();
  EXPECT_EQ(link_.active, 1);
  EXPECT_EQ(gLinkTestDowns, 0);
  Step();
  EXPECT_EQ(link_.active, 0) << "300 waiting steps";
  EXPECT_EQ(gLinkTestDowns, 1);
  EXPECT_EQ(gLinkTestActiveAtCallback, 0);
  EXPECT_EQ(Step(), 0) << "a stopped link applies nothing";

  SetUp();
  gLinkTestLink = &link_;
  link_.mismatch_callback = [] {
    ++gLinkTestMismatches;
    gLinkTestActiveAtCallback = gLinkTestLink->active;
  };
  gLinkTestMismatches = 0;
  gLinkTestActiveAtCallback = -1;
  for (int i = 0; i < 10; ++i) {
    Keep();
    ASSERT_EQ(Step(), 1);
  }
  // Step 10 is the first whose record carries a stamp, so it is the first where a difference can
  // be seen.
  LinkInputRecord wrong = PeerRecord(10);
  WriteLE32(wrong.bytes + LINK_RECORD_OFFSET_STAMP, ReadLE32(wrong.bytes + LINK_RECORD_OFFSET_STAMP) ^ 1u);
  Receive(LinkPeer_Input(10, 0x3FF, {{0, wrong}}));
  // The differing record has arrived, yet its step is not applied.
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(gLinkTestMismatches, 1);
  EXPECT_EQ(gLinkTestActiveAtCallback, 0) << "the link stops before the callback";
}

// Each message the link refuses leaves it exactly as it was.
TEST_F(LinkTest, ARefusedMessageChangesNothing) {
  auto sealed = [](LinkBytes m) {
    // Cases are sealed again after being altered, so they are refused for their length, type or
    // kind and not for the checksum. Seven bytes cannot hold the checksum field at 4-7, so that
    // case stays unsealed.
    if (m.size() >= 8) MatchLinkSeal(m.data(), static_cast<int>(m.size()));
    return m;
  };
  LinkBytes badSum = LinkPeer_Input(0, 0x3FF, {{0, LinkPeer_Record()}});
  // Changed after sealing and not sealed again, so the checksum alone is wrong.
  badSum[13] ^= 1;
  LinkBytes longInput = LinkPeer_Input(0, 1, {{0, LinkPeer_Record()}});
  longInput.push_back(0);
  // Length and count agree (12 + 20 * 31 = 632 bytes), so the count itself, one more than the 30
  // ring slots, is what gets refused.
  LinkBytes tooMany(12 + 20 * 31, 0);
  tooMany[2] = LINK_MSG_INPUT;
  tooMany[3] = 31;
  LinkBytes shortProposal = LinkPeer_Reliable(0, LINK_KIND_DELAY, 40, 20);
  shortProposal.resize(8);
  LinkBytes longSwitch = LinkPeer_Reliable(0, LINK_KIND_SWITCH);
  longSwitch.resize(16);
  LinkBytes unknownKind = LinkPeer_Reliable(0, LINK_KIND_SWITCH);
  unknownKind[3] = 2;
  LinkBytes longAck = LinkPeer_Ack(0);
  longAck.push_back(0);
  LinkBytes voice(16, 0);
  voice[2] = LINK_MSG_VOICE;
  LinkBytes unknownType(8, 0);
  unknownType[2] = 9;
  const struct {
    const char* what;
    LinkBytes bytes;
  } cases[] = {
      {"7 bytes", sealed(LinkBytes(7, 0))},
      {"a bad checksum", badSum},
      {"input one byte long", sealed(longInput)},
      {"31 records", sealed(tooMany)},
      {"an 8-byte proposal", sealed(shortProposal)},
      {"a 16-byte switch", sealed(longSwitch)},
      {"kind 2", sealed(unknownKind)},
      {"a 9-byte acknowledgement", sealed(longAck)},
      {"voice", sealed(voice)},
      {"type 9", sealed(unknownType)},
      {"delay 4", LinkPeer_Reliable(0, LINK_KIND_DELAY, 40, 4)},
      {"delay 31", LinkPeer_Reliable(0, LINK_KIND_DELAY, 40, 31)},
  };
  // A link in the middle of things: applying, a message outstanding.
  for (int i = 0; i < 3; ++i) {
    Keep();
    Step();
  }
  LinkBytes proposal(16, 0);
  // An outstanding message gives the comparison below live send state to cover, not just zeros.
  ASSERT_EQ(MatchLinkSendOn(&link_, proposal.data(), 16), 1);
  Step();
  for (const auto& c : cases) {
    MatchLink before = link_;
    Receive(c.bytes);
    EXPECT_EQ(link_.counters.messages_dropped, before.counters.messages_dropped + 1) << c.what;
    // The drop counter is the one field allowed to move; it is evened out so the byte comparison
    // can cover all the rest.
    before.counters.messages_dropped = link_.counters.messages_dropped;
    EXPECT_EQ(std::memcmp(&before, &link_, sizeof(MatchLink)), 0) << c.what;
  }
  // The same shapes made right are taken.
  Receive(LinkPeer_Reliable(0, LINK_KIND_DELAY, 40, 30));
  // The refused messages used sequence number 0 too, and it is still the one expected here, so a
  // refusal uses up no number.
  EXPECT_EQ(link_.in_seq, 1);
}

}  // namespace

namespace {

// The game's link on a mismatch: the host's diagnostics get the frame, both
// stamps, the compare's two lines and the step history, oldest first; the
// history ring keeps the last 20 steps.
TEST(LinkGameTest, AMismatchIsReportedWithTheStepHistory) {
  gAppDirector.current = APPDIR_MODE_SHELLDMV;
  LinkPeer_StartGame();
  // Brings the game's link to frame 10, where the altered record below is due.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(LinkPeer_RunGame(1, false), 1);
  for (i32 step = 100; step < 125; ++step) {
    gGame.stepCounter = step;
    Game_RecordStepHistory();
  }
  // The count goes on past the ring's size, and the ten link steps above added nothing to it.
  EXPECT_EQ(Link_GetHistory()->count, 25);
  // With the ring full, index is the next slot to overwrite and so the oldest entry: 25 steps from
  // 100 end at 124, and the last 20 begin at 105.
  EXPECT_EQ(Link_GetHistory()->ring[Link_GetHistory()->index].step_counter, 105) << "the oldest kept";
  LinkInputRecord wrong = LinkPeer_Record();
  LinkRecord_StampState(&wrong);
  // The log's remote stamp, mode 4 and state 1, is the one with this bit flipped.
  WriteLE32(wrong.bytes + LINK_RECORD_OFFSET_STAMP, ReadLE32(wrong.bytes + LINK_RECORD_OFFSET_STAMP) ^ (1u << 5));
  const LinkBytes m = LinkPeer_Input(10, 0x3FF, {{0, wrong}});
  Link_Receive(m.data(), static_cast<int>(m.size()));
  // Capture begins just before the step, so the log holds only what the mismatch prints.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Link_Step(), 0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Link_IsActive(), 0);
  EXPECT_NE(log.find("host: link: state mismatch at frame 10\n"), std::string::npos) << log;
  EXPECT_NE(log.find("host: link: remote stamp mode 4 state 1"), std::string::npos) << log;
  EXPECT_NE(log.find("Game State = 0\nGame State Frame = 0\n"), std::string::npos) << log;
  const size_t first = log.find("host: link: step 105 ");
  EXPECT_NE(first, std::string::npos) << log;
  // Searching on from step 105 shows that the newest step is printed after the oldest.
  EXPECT_NE(log.find("host: link: step 124 ", first), std::string::npos) << log;
  EXPECT_EQ(log.find("host: link: step 104 "), std::string::npos) << "only 20 steps are kept";
}

}  // namespace
