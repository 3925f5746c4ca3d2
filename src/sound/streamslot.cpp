// The stream slots (the disc files the library streams from) and the
// loader that answers the library's data requests: each request's entries
// are read from the disc into the streaming buffer, moved to the I/O
// processor's staging area and acknowledged, all inside the update that
// took the request, so data reaches the library at the same step however
// the frames are paced. A slot opens its file once and keeps it until the
// slot is closed: it holds the file by its extent on the disc, not by one
// of the disc file system's four file slots (the console's library reads
// the disc on the sound processor's side), so the speech, organ and crowd
// files streaming at once leave the game its own.
#include <cstring>

#include "disc/skyfs.h"
#include "platform/sndlib.h"
#include "platform/sys.h"
#include "sound/sound.h"
#include "sound/voice.h"

namespace {

struct StreamSlot {
  u32 inUse;
  u8 state;  // 0 not yet opened, 1 file open, 2 read in flight
  char name[STREAM_SLOT_NAME];
  SkyFSExtent file;  // valid from state 1
};

struct Loader {
  i32 phase;
  i32 reading;  // the slot being read, -1 none
  SoundRequest request;
  u8* destination;
  i32 blockingOpen;
  u32 failed;      // ring indexes that could not be read
  i32 shortPairs[6];
  i32 shortCount;
};

StreamSlot sSlots[STREAM_SLOTS] = {};
Loader sLoader = {0, -1, {}, nullptr, 0, 0, {}, 0};

bool SlotValid(i32 slot) { return slot >= 0 && slot < STREAM_SLOTS; }

i32 Allocate(const char* name) {
  for (i32 i = 0; i < STREAM_SLOTS; ++i) {
    if (sSlots[i].inUse) continue;
    sSlots[i] = StreamSlot{};
    std::memcpy(sSlots[i].name, name, std::strlen(name) + 1);
    sSlots[i].inUse = 1;
    return i;
  }
  Sys_Trace("audio: no free stream slot for %s", name);
  return -1;
}

void Acknowledge() {
  const SoundRequest& r = sLoader.request;
  const i32 failed = static_cast<i32>(sLoader.failed);
  const i32* p = sLoader.shortPairs;
  switch (sLoader.shortCount) {
    case 0: SOUND_Command(SOUND_CMD_ACK_REQUEST, {r.id, r.sequence, failed}); break;
    case 1: SOUND_Command(SOUND_CMD_ACK_REQUEST, {r.id, r.sequence, failed, p[0], p[1]}); break;
    case 2: SOUND_Command(SOUND_CMD_ACK_REQUEST, {r.id, r.sequence, failed, p[0], p[1], p[2], p[3]}); break;
    default:
      SOUND_Command(SOUND_CMD_ACK_REQUEST, {r.id, r.sequence, failed, p[0], p[1], p[2], p[3], p[4], p[5]});
      break;
  }
}

i32 EntryCount(const SoundRequest& r) {
  if (r.first < 0 || r.first >= SOUND_REQUEST_ENTRIES || r.last < 0 || r.last >= SOUND_REQUEST_ENTRIES) return 0;
  return (r.last - r.first + SOUND_REQUEST_ENTRIES) % SOUND_REQUEST_ENTRIES + 1;
}

u32 AllEntries(const SoundRequest& r) {
  u32 mask = 0;
  const i32 n = EntryCount(r);
  for (i32 k = 0; k < n; ++k) mask |= 1u << ((r.first + k) % SOUND_REQUEST_ENTRIES);
  return mask;
}

// Reads the request's entries into the streaming buffer, each file once in
// ring order; an entry that cannot be opened or read is named unreadable,
// one that meets its file's end is named short.
void StartRequest() {
  const SoundRequest& r = sLoader.request;
  sLoader.failed = 0;
  sLoader.shortCount = 0;
  const u32 size = (r.size + 2047u) & ~2047u;
  u8* buffer = Audio_GetStreamingBuffer();
  if (r.kind != SOUND_REQUEST_KIND_BUFFER || size > AUDIO_STREAMING_BUFFER_SIZE || !buffer) {
    Sys_Trace("audio: data request refused (kind %d, %u bytes)", static_cast<int>(r.kind),
              static_cast<unsigned>(r.size));
    sLoader.failed = AllEntries(r);
    sLoader.destination = nullptr;
    sLoader.phase = 2;
    return;
  }
  sLoader.destination = buffer;
  std::memset(buffer, 0, size);
  u32 at = 0;
  const i32 n = EntryCount(r);
  for (i32 k = 0; k < n && at < size; ++k) {
    const i32 ring = (r.first + k) % SOUND_REQUEST_ENTRIES;
    const SoundRequestEntry& e = r.entries[ring];
    if (e.chunk == 0) continue;
    const u32 room = size - at;
    const u32 rounded = (e.chunk + 2047u) & ~2047u;
    const u32 want = rounded < room ? rounded : room;
    if (!SlotValid(e.slot) || !sSlots[e.slot].inUse ||
        (sSlots[e.slot].state == 0 && !StreamSlot_OpenFile(e.slot))) {
      sLoader.failed |= 1u << ring;
      at += want;
      continue;
    }
    StreamSlot& slot = sSlots[e.slot];
    slot.state = 2;
    sLoader.reading = e.slot;
    const i32 got = SkyFS_ReadExtent(slot.file, static_cast<i64>(e.offset), static_cast<i32>(want), buffer + at);
    slot.state = 1;
    if (got < 0) {
      sLoader.failed |= 1u << ring;
    } else if (static_cast<u32>(got) < e.chunk && sLoader.shortCount < 3) {
      sLoader.shortPairs[2 * sLoader.shortCount] = ring;
      sLoader.shortPairs[2 * sLoader.shortCount + 1] = got;
      ++sLoader.shortCount;
    }
    at += want;
  }
}

}  // namespace

i32 StreamSlot_Open(const char* name, i32 argument) {
  const size_t length = name ? std::strlen(name) : 0;
  if (length == 0 || length >= STREAM_SLOT_NAME) {
    Sys_Trace("audio: stream slot name refused (%u bytes)", static_cast<unsigned>(length));
    return -1;
  }
  const i32 slot = Allocate(name);
  if (slot >= 0) SOUND_CommandName(SOUND_CMD_NAME_SLOT, slot, sSlots[slot].name, argument);
  return slot;
}

i32 StreamSlot_Reserve() { return Allocate("NULL"); }

int StreamSlot_OpenFile(i32 slot) {
  if (!SlotValid(slot) || !sSlots[slot].inUse) return 0;
  StreamSlot& s = sSlots[slot];
  if (s.state != 0) return 1;
  // Opened at once, whether or not the caller asked for a blocking open
  // (reads are done at once, see above).
  if (!SkyFS_FindFileExtent(s.name, &s.file)) return 0;
  s.state = 1;
  return 1;
}

void StreamSlot_Close(i32 slot) {
  if (!SlotValid(slot) || !sSlots[slot].inUse) return;
  StreamSlot& s = sSlots[slot];
  if (sLoader.reading == slot) sLoader.reading = -1;
  s = StreamSlot{};
  SOUND_Command(SOUND_CMD_FREE_SLOT, {slot});
}

i32 StreamSlot_GetState(i32 slot) { return SlotValid(slot) ? sSlots[slot].state : -1; }
const char* StreamSlot_GetName(i32 slot) { return SlotValid(slot) && sSlots[slot].inUse ? sSlots[slot].name : ""; }
int StreamSlot_InUse(i32 slot) { return SlotValid(slot) && sSlots[slot].inUse ? 1 : 0; }

void AudioStream_SetBlockingOpen(int flag) { sLoader.blockingOpen = flag; }
i32 AudioStream_GetPhase() { return sLoader.phase; }

void AudioStream_ServiceRequests() {
  if (sLoader.phase != 0) return;
  if (SOUND_PollRequest(&sLoader.request)) {
    sLoader.phase = 1;
    StartRequest();
    return;
  }
  SOUND_CheckCDError();
}

void AudioStream_FinishTransfer() {
  if (sLoader.phase == 1) {
    if (sLoader.reading >= 0) {
      StreamSlot& s = sSlots[sLoader.reading];
      if (s.state == 2) s.state = 1;
    }
    sLoader.reading = -1;
    sLoader.phase = 2;
  }
  if (sLoader.phase == 2) {
    const SoundRequest& r = sLoader.request;
    if (SOUND_IsRequestValid(r.id, r.sequence)) {
      if (sLoader.destination) SOUND_TransferDataToIOP(sLoader.destination, r.iopAddress, r.size, 1);
      Acknowledge();
    }
    sLoader.phase = 0;
  }
}

void StreamSlot_ForgetAll() {
  for (StreamSlot& s : sSlots) s = StreamSlot{};
  sLoader = Loader{0, -1, {}, nullptr, 0, 0, {}, 0};
}
