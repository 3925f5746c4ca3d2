// The memory-card device layer: the slot record of MEMORY CARD slot 1, kept
// current by polling the card library.
#include "save/memcard.h"

#include <cstdio>
#include <cstring>

#include "platform/memcard.h"

namespace {

// The device layer's state: set up by MemCard_Init, reset by
// MemCard_ResetLayer; never saved.
struct LayerState {
  int debugLevel = 0;
  bool libraryReady = false;
  bool recordReady = false;
  bool inserted = false;   // the last poll found a card inserted
  bool busy = false;       // a card write or a format runs
  // Starts at -1 so that the first call of InformationPoll raises it to 0, and 0 % 10 == 0 lets
  // that unforced poll run.
  i32 pollCount = -1;
  struct {
    int port, slot;
    bool mounted;
  } mount = {0, 0, false};
  // Rewritten by a poll that runs and left alone by a skipped one, so MemCard_Poll reads them only
  // after InformationPoll has returned true.
  u32 insertedMask = 0, removedMask = 0;
  MemCardSlotRecord record{};
};
LayerState sLayer;

constexpr u32 kSlotBit = 1u;  // slot index 0: port 0

// The information call: the card's type, free clusters and format, and the
// capacity and free bytes of a formatted card of the console's own type.
i32 Information(i32* type, i32* format) {
  i32 freeClusters = 0;
  const i32 r = McCard_GetInfo(0, 0, type, &freeClusters, format);
  // The floor of two clusters keeps the subtraction below from wrapping: 2 * 1024 - 2048 gives 0
  // free bytes, while 100 clusters give 100352.
  if (freeClusters < 2) freeClusters = 2;
  if (*type == MC_CARD_TYPE && *format == 1) {
    sLayer.record.capacity = MEMCARD_CAPACITY_BYTES;
    sLayer.record.free = static_cast<u64>(freeClusters) * 1024 - 2048;
    sLayer.record.state = MEMCARD_STATE_NORMAL;
  }
  return r;
}

// -> 1 when a poll ran ("none" otherwise).
bool InformationPoll(bool force) {
  ++sLayer.pollCount;
  if (!force && sLayer.pollCount % 10 != 0) return false;
  sLayer.insertedMask = sLayer.removedMask = 0;
  i32 type = 0, format = 0;
  const i32 r = Information(&type, &format);
  // An unchanged card leaves both masks clear, so MemCard_Poll neither clears nor remounts it;
  // Information has still refreshed the free bytes of a formatted card.
  if (r == MC_INFO_SAME) {
  } else if (r == MC_INFO_REFUSED) {
    sLayer.removedMask |= kSlotBit;
    sLayer.mount.mounted = true;
  } else if (r == MC_INFO_NEW_UNFORMATTED) {
    sLayer.insertedMask |= kSlotBit;
    sLayer.mount.mounted = true;
  } else if (r == MC_INFO_NEW_FORMATTED) {
    // The mounted flag is left to Mount, which MemCard_Poll calls when it sees the inserted bit.
    sLayer.insertedMask |= kSlotBit;
  } else if (sLayer.mount.mounted) {
    // Other results count as a removal only while mounted is set; dropping the flag here makes an
    // empty slot report its removal once, not at every poll.
    sLayer.removedMask |= kSlotBit;
    sLayer.mount.mounted = false;
  }
  return true;
}

// -> 0 success, 1 refused, 2 unformatted.
int Mount() {
  i32 type = 0, format = 0;
  i32 r = Information(&type, &format);
  if (type == MC_CARD_TYPE && format == 0) r = MC_INFO_NEW_UNFORMATTED;
  // Marked before the result is judged, so an unformatted or refused card counts as mounted too
  // and InformationPoll can notice its removal later.
  sLayer.mount = {0, 0, true};
  if (r == MC_INFO_NEW_UNFORMATTED) return 2;
  if (r == MC_INFO_SAME || r == MC_INFO_NEW_FORMATTED) return 0;
  return 1;
}

// An empty pattern marks a record without a card: MemCard_RefreshSpace and MemCard_GetSpace return
// 0 on it until a mount writes the pattern again. The label stays.
void ClearCard() {
  sLayer.record.pattern[0] = '\0';
  sLayer.record.state = 0;
  sLayer.record.capacity = sLayer.record.free = 0;
  sLayer.record.capacityKB = sLayer.record.freeKB = 0;
  sLayer.mount.mounted = false;
}

}  // namespace

int MemCard_Init(int, int debugLevel) {
  sLayer.debugLevel = debugLevel;
  // A library that did not start is tried again at the next call; the record below is set up once,
  // whether or not the library started.
  if (!sLayer.libraryReady) sLayer.libraryReady = McCard_Init() == 1;
  if (!sLayer.recordReady) {
    sLayer.inserted = false;
    sLayer.record = MemCardSlotRecord{};
    std::snprintf(sLayer.record.pattern, sizeof sLayer.record.pattern, "%s", CARD_DIR_PATTERN);
    sLayer.recordReady = true;
    MemCard_RefreshSpace(0);
  }
  return sLayer.recordReady ? 1 : 0;
}

void MemCard_ResetLayer() { sLayer = LayerState{}; }

int MemCard_Poll(int force) {
  if (sLayer.busy) return 0;
  // Cleared before the throttle, so even a skipped call drops the flag; a busy layer returns
  // earlier and keeps it.
  sLayer.inserted = false;
  if (!InformationPoll(force != 0)) return 0;
  if (sLayer.removedMask & kSlotBit) ClearCard();
  if (sLayer.insertedMask) sLayer.inserted = true;
  if (sLayer.insertedMask & kSlotBit) {
    const int m = Mount();
    if (m == 0) {
      // The pattern must be back before MemCard_RefreshSpace, which computes no sizes while it is
      // empty.
      std::snprintf(sLayer.record.pattern, sizeof sLayer.record.pattern, "%s", CARD_DIR_PATTERN);
      MemCard_RefreshSpace(0);
      sLayer.record.state = MEMCARD_STATE_NORMAL;
    } else {
      sLayer.record.state = m == 2 ? MEMCARD_STATE_UNFORMATTED : MEMCARD_STATE_NORMAL;
    }
  }
  return 1;
}

int MemCard_IsCardPresent(int slot) {
  if (slot != 0) return 0;
  // An unformatted card gets no capacity from Information, so its state has to vouch for it.
  return sLayer.record.capacity != 0 || sLayer.record.state == MEMCARD_STATE_UNFORMATTED;
}
int MemCard_IsUnformatted(int slot) { return slot == 0 && sLayer.record.state == MEMCARD_STATE_UNFORMATTED; }
int MemCard_GetCardState(int slot, u32* state) {
  if (slot != 0) return 0;
  if (state) *state = sLayer.record.state;
  return sLayer.record.capacity > 0;
}

i32 MemCard_CheckSpace() {
  MemCard_Poll(1);
  if (!MemCard_IsCardPresent(0)) return MEMCARD_NO_CARD;
  if (MemCard_IsUnformatted(0)) return MEMCARD_UNFORMATTED;
  const u32 settings = SaveGame_SettingsFileSize();
  i32 status = MEMCARD_NO_ROOM;
  // The larger request is tested last and overrides the smaller one. If a busy layer refused the
  // poll, the answer rests on the record as it stood.
  if (MemCard_HasRoom(0, settings, nullptr)) status = MEMCARD_ROOM_SETTINGS;
  if (MemCard_HasRoom(0, settings + CARD_GAME_SAVE_BYTES, nullptr)) status = MEMCARD_ROOM_ALL;
  return status;
}

int MemCard_RefreshSpace(int slot) {
  if (slot != 0) return 0;
  std::snprintf(sLayer.record.label, sizeof sLayer.record.label, "MEMORY CARD slot %c", '1' + slot);
  if (sLayer.record.pattern[0] == '\0') return 0;
  MemCardSlotRecord& r = sLayer.record;
  const u64 used = r.capacity > r.free ? r.capacity - r.free : 0;
  // Capacity and used bytes both round up, so a partly used KB is not offered as free: capacity
  // 10240 with 4608 free gives 10 KB, 5632 used bytes count as 6 KB, and 4 KB remain.
  r.capacityKB = static_cast<u32>((r.capacity + 1023) / 1024);
  r.freeKB = r.capacityKB - static_cast<u32>((used + 1023) / 1024);
  return 1;
}

int MemCard_GetSpace(const MemCardSlotRecord* record, u64* capacity, u64* used, u64* free, int) {
  if (!record || record->pattern[0] == '\0') return 0;
  if (capacity) *capacity = record->capacity;
  if (free) *free = record->free;
  if (used) *used = record->capacity - record->free;
  return 1;
}

int MemCard_CopyLabel(int slot, char* out, int outSize) {
  if (slot != 0 || !out || outSize <= 0) return 0;
  const size_t len = std::strlen(sLayer.record.label);
  // One byte is kept for the terminator: an 18-character label into 8 bytes copies 7 and returns 0
  // to report the cut.
  const size_t n = len < static_cast<size_t>(outSize) ? len : static_cast<size_t>(outSize) - 1;
  std::memcpy(out, sLayer.record.label, n);
  out[n] = '\0';
  return len < static_cast<size_t>(outSize) ? 1 : 0;
}

void MemCard_GetSlotLabel(int slot, char* out) {
  out[0] = '\0';
  // A label that does not fit the 48 bytes ends in "..." inside them.
  if (!MemCard_CopyLabel(slot, out, MEMCARD_LABEL_BYTES) && slot == 0) std::memcpy(out + 44, "...", 4);
  for (char* p = out; *p; ++p)
    if (*p >= 1 && *p <= 14) *p = 127;
}

int MemCard_PollNone() { return 0; }
int MemCard_WasInserted() { return sLayer.inserted ? 1 : 0; }
int MemCard_IsBusy() { return sLayer.busy ? 1 : 0; }
void MemCard_SetBusy(int busy) { sLayer.busy = busy != 0; }
const MemCardSlotRecord* MemCard_GetSlotRecord(int slot) { return slot == 0 ? &sLayer.record : nullptr; }
