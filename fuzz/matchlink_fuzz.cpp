// Fuzz target of what the match link receives. An input is a first byte
// (bits 0-1: the link's state, 0 applying, 1 holding at a change step, 2
// waiting for the switch; bit 2: master), then messages as a little-endian
// u16 length and that many bytes. Each message goes to Link_ReceiveOn of a
// running link, then the link steps once; every 20 bytes of a message are
// also unpacked as an input record. Checked after each: the delay stays in
// 5..30, both masks stay inside the ring's delay slots, the frame stays a
// 16-bit number and the pending message fits its buffer. Seeds: messages
// of the online tests' pair of links, made and replayed by
// LinkPairTest.TheFuzzSeedsAreMessagesOfAPairRun.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/appdir.h"
#include "online/link_local.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

PadSlot gPoll;
PadSlot gSlots[PAD_SLOT_COUNT];
MatchLink gLink;

void Discard(void*, const u8*, int) {}

void CheckLink() {
  Check(gLink.delay >= LINK_DELAY_MIN && gLink.delay <= LINK_DELAY_MAX);
  const u32 inside = gLink.delay >= 32 ? 0xFFFFFFFFu : (1u << gLink.delay) - 1u;
  Check((gLink.remote_present & ~inside) == 0);
  Check((gLink.local_acked & ~inside) == 0);
  Check(gLink.frame <= 0xFFFFu);
  Check(gLink.pending_length >= 0 && gLink.pending_length <= LINK_MESSAGE_MAX);
  Check(gLink.new_delay >= LINK_DELAY_MIN && gLink.new_delay <= LINK_DELAY_MAX);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  gAppDirector.current = APPDIR_MODE_SHELLDMV;
  gLink = MatchLink{};
  gLink.send = Discard;
  gLink.input = &gPoll;
  gLink.slots = gSlots;
  const int state = data[0] & 3;
  Link_StartOn(&gLink, (data[0] >> 2) & 1, 1, 0);
  if (state >= 1) {
    // A change agreed for the step the link stands at.
    gLink.new_delay = 20;
    gLink.change_frame = static_cast<u16>(gLink.frame);
    gLink.change_pending = 1;
    gLink.change_agreed = 1;
  }
  if (state == 2) {
    gLink.switch_waiting = 1;
    u8 announce[LINK_HEADER_SIZE] = {};
    announce[3] = LINK_KIND_SWITCH;
    MatchLinkSendOn(&gLink, announce, LINK_HEADER_SIZE);
  }
  size_t at = 1;
  while (at + 2 <= size) {
    size_t length = static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8;
    at += 2;
    if (length > size - at) length = size - at;
    Link_ReceiveOn(&gLink, data + at, static_cast<int>(length));
    CheckLink();
    for (size_t r = 0; r + LINK_RECORD_SIZE <= length; r += LINK_RECORD_SIZE) {
      LinkInputRecord record;
      std::memcpy(record.bytes, data + at + r, LINK_RECORD_SIZE);
      PadSlot slot{};
      LinkRecord_Unpack(&slot, &record);
      for (f32 a : slot.current.analog) Check(a >= -128.0f / 127.0f && a <= 1.0f);
      for (u32 h : slot.current.held) Check(h <= 1);
    }
    Link_StepOn(&gLink);
    CheckLink();
    at += length;
  }
  return 0;
}
