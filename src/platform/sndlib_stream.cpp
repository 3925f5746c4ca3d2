// The streaming-sound library's streams: buffers used as two halves,
// parents and children of an interleaved body, one-shot clips and loads
// into sound memory, all fed through one data request at a time.
#include <cstring>

#include "platform/sndlib_local.h"

namespace sndlib {

namespace {

// Rounds up to the next multiple, leaving exact ones alone: 2048 stays 2048 and 2049 becomes 4096.
// The mask works only because the step is a power of two.
constexpr u32 Round2048(u32 n) { return (n + 2047u) & ~2047u; }
constexpr u32 Round64(u32 n) { return (n + 63u) & ~63u; }

// Every channel a stream's voices play on goes quiet.
void SilenceVoices(Stream& s, i32 number) {
  Library& L = Lib();
  for (i32 v = 0; v < s.voiceCount; ++v) {
    Channel& ch = L.channels[s.voices[v].channel];
    // The channel may have been given to a sample or another stream since, so it is cleared only
    // while this stream still owns it.
    if (ch.kind == KIND_STREAM && ch.owner == number) ch = Channel{};
    const i32 child = s.voices[v].stream;
    // Children lose their parent here, or they would go on pointing at a stream that no longer
    // feeds them. The stream's own voice carries its own number and is skipped.
    if (child != number) L.streams[child].parent = -1;
  }
  s.voiceCount = 0;
}

// Works by pointer distance, so s must be an element of Lib().streams and never a local copy.
i32 NumberOf(const Stream& s) { return static_cast<i32>(&s - Lib().streams); }

// Back to idle, keeping the buffer, the generation and the counters.
// A channel taken over by a stream's voice: it starts at the next step.
Channel& StartStreamChannel(i32 channel, i32 owner, i32 left, i32 right, i32 pitch) {
  Channel& ch = Lib().channels[channel];
  ch = Channel{};
  ch.kind = KIND_STREAM;
  ch.owner = owner;
  ch.left = ClampVolume(left);
  ch.right = ClampVolume(right);
  // Not clamped here, unlike the volumes: the callers pass a stream's pitch, which
  // Server_PlayStream has already clamped.
  ch.pitch = pitch;
  ch.status = STATUS_STARTING;
  return ch;
}

// The kept fields are saved, the whole record is wiped and they are written back. The generation
// goes up by one, so data still on its way for the earlier use is dropped in Server_Ack. The
// voices are forgotten without touching their channels, so a stream with voices needs
// SilenceVoices first.
void Clear(Stream& s) {
  const bool hasBuffer = s.hasBuffer;
  const u32 buffer = s.buffer, size = s.size, generation = s.generation + 1, starved = s.starvedSteps;
  std::memset(&s, 0, sizeof(s));
  s.hasBuffer = hasBuffer;
  s.buffer = buffer;
  s.size = size;
  s.generation = generation;
  s.starvedSteps = starved;
  s.parent = -1;
}

}  // namespace

void Server_StreamBuffer(const i32* a) {
  if (!Server_StreamInRange(a[0], false)) return;
  const u32 address = static_cast<u32>(a[1]), size = static_cast<u32>(a[2]);
  // The signs are tested on the raw arguments and the end is summed in 64 bits, so a large address
  // cannot wrap round and pass. A multiple of 32 splits into two halves that are multiples of 16:
  // 96 gives 48 and 48, while 48 is refused.
  if (a[1] < 0 || a[2] <= 0 || size % 32 != 0 || address % ADPCM_FRAME_BYTES != 0 ||
      u64{address} + size > SOUND_MEMORY_SIZE) {
    Server_Refuse("Stream (%d) buffer (0x%x, %d) outside sound memory", static_cast<int>(a[0]),
                  static_cast<unsigned>(a[1]), static_cast<int>(a[2]));
    return;
  }
  Stream& s = Lib().streams[a[0]];
  // Voices and filled halves refer to the old buffer, so the stream has to stop before the address
  // and size change.
  if (s.state != STREAM_IDLE || s.parent >= 0) Server_StopStream(a[0], false);
  s.hasBuffer = true;
  s.buffer = address;
  s.size = size;
}

// The number must already be in range. A stream without a parent silences its own voice and lets
// all its children go; a child takes only its own voice out of the parent, which plays on.
void Server_StopStream(i32 number, bool release) {
  Library& L = Lib();
  Stream& s = L.streams[number];
  if (s.parent >= 0) {
    // A child leaves its parent: its voice goes, its channel falls quiet.
    Stream& p = L.streams[s.parent];
    for (i32 v = 0; v < p.voiceCount; ++v) {
      if (p.voices[v].stream != number) continue;
      Channel& ch = L.channels[p.voices[v].channel];
      if (ch.kind == KIND_STREAM && ch.owner == s.parent) ch = Channel{};
      // The later voices move down to close the gap: removing voice 1 of three puts voice 2 in its
      // place and leaves a count of 2. Voice 0 stays put, being the parent's own.
      for (i32 w = v + 1; w < p.voiceCount; ++w) p.voices[w - 1] = p.voices[w];
      --p.voiceCount;
      break;
    }
  } else {
    SilenceVoices(s, number);
  }
  // Clear wipes the flag, so it is saved first. A plain stop keeps the record that the stream had
  // ended, and a release drops it.
  const bool endFlag = s.endFlag && !release;
  Clear(s);
  s.endFlag = endFlag;
  if (release) {
    // This has to follow Clear, which puts the buffer back. Server_PlayStream now refuses the
    // stream until it is given a buffer again.
    s.hasBuffer = false;
    s.buffer = s.size = 0;
  }
}

// Unlike Server_StopStream this raises endFlag. It is used when a load completes and when a read
// fails, so the flag alone does not tell success from failure.
void Server_EndStream(Stream& s) {
  const i32 number = NumberOf(s);
  SilenceVoices(s, number);
  Clear(s);
  s.endFlag = true;
}

void Server_PlayStream(const i32* a) {
  Library& L = Lib();
  const i32 slot = a[0], number = a[1], channel = a[2], mode = a[6];
  if (!Server_StreamInRange(number, false)) return;
  if (slot < 0 || slot >= SOUND_SLOTS) {
    Server_Refuse("Slot (%d) out of range (0-71)", static_cast<int>(slot));
    return;
  }
  if (mode != SOUND_STREAM_LOOP && mode != SOUND_STREAM_ONCE && mode != SOUND_STREAM_LOAD) {
    Server_Refuse("Stream (%d) mode (%d) unknown", static_cast<int>(number), static_cast<int>(mode));
    return;
  }
  // A load plays nothing, so its channel argument is ignored and may hold any number.
  if (mode != SOUND_STREAM_LOAD && (channel < 0 || channel >= SOUND_CHANNELS)) {
    Server_Refuse("StrmChan (%d) out of range (0-%d)", static_cast<int>(channel), SOUND_CHANNELS - 1);
    return;
  }
  Stream& s = L.streams[number];
  if (!s.hasBuffer) {
    Server_Refuse("Stream (%d) has no buffer", static_cast<int>(number));
    return;
  }
  if (s.state != STREAM_IDLE || s.parent >= 0) Server_StopStream(number, false);
  // Needed even after the stop above, which keeps endFlag: a new start must not look as if it had
  // already ended.
  Clear(s);
  const Slot& file = L.slots[slot];
  s.mode = mode;
  s.slot = slot;
  s.pitch = ClampPitch(a[5]);
  s.tracks = 1;
  // Until a layout says otherwise there is one track, and a block is half the buffer: 32768 bytes
  // make two halves of 16384.
  s.block = s.size / 2;
  // A looped stream must learn its tracks and block size first. Until SOUND_CMD_STREAM_PARENT
  // arrives, WantEntry asks for no data on its behalf.
  s.layoutSet = mode != SOUND_STREAM_LOOP;
  if (mode == SOUND_STREAM_LOAD) {
    s.state = STREAM_LOADING;
    s.fileOffset = file.offset;
    // A slot length of zero leaves the load unlimited; it then runs until a read comes back short
    // or sound memory is full.
    s.limited = file.length > 0;
    s.remaining = file.length;
    return;
  }
  s.state = STREAM_WAITING;
  // A looped stream starts at offset 0 and ignores the slot's offset and length; only one-shot
  // clips and loads use them.
  s.fileOffset = mode == SOUND_STREAM_ONCE ? file.offset : 0;
  s.remaining = mode == SOUND_STREAM_ONCE ? file.length : 0;
  s.voiceCount = 1;
  // Voice 0 is the stream's own, on track 0 until Server_StreamParent sets another. Children are
  // added after it.
  s.voices[0] = Voice{channel, 0, number, 0, 0, {0, 0}, {}};
  StartStreamChannel(channel, number, a[3], a[4], s.pitch);
}

void Server_StreamParent(const i32* a) {
  if (!Server_StreamInRange(a[0], false)) return;
  Stream& s = Lib().streams[a[0]];
  const i32 track = a[1], block = a[2];
  if (s.mode != SOUND_STREAM_LOOP || s.state == STREAM_IDLE || s.parent >= 0) {
    Server_Refuse("Stream (%d) is not a looped stream", static_cast<int>(a[0]));
    return;
  }
  // Each track needs two blocks, one per half: a 32768-byte buffer with blocks of 4096 holds 32768
  // / 8192 = 4 tracks. A block of zero or less skips the division and gives 0, which is refused
  // below.
  const i32 tracks = block > 0 ? static_cast<i32>(s.size / (2u * static_cast<u32>(block))) : 0;
  // One row of all tracks is always asked for as a single chunk. A row larger than a whole request
  // could never be placed by Server_RaiseRequest, so it is refused here.
  if (block <= 0 || block % ADPCM_FRAME_BYTES != 0 || tracks < 1 || track < 0 || track >= tracks ||
      Round2048(static_cast<u32>(tracks * block)) > SOUND_REQUEST_MAX_BYTES) {
    Server_Refuse("Stream (%d) block (%d, track %d) does not fit its buffer", static_cast<int>(a[0]),
                  static_cast<int>(block), static_cast<int>(track));
    return;
  }
  s.tracks = tracks;
  s.block = static_cast<u32>(block);
  s.voices[0].track = track;
  s.layoutSet = true;
}

void Server_StreamChild(const i32* a) {
  Library& L = Lib();
  const i32 child = a[0], parent = a[1], channel = a[2], track = a[3];
  const u32 address = static_cast<u32>(a[6]);
  if (!Server_StreamInRange(child, false) || !Server_StreamInRange(parent, true) || !Server_ChannelInRange(channel))
    return;
  Stream& p = L.streams[parent];
  // The parent must be running with its layout set, and must not be a child itself, so families
  // are one level deep.
  if (child == parent || p.mode != SOUND_STREAM_LOOP || !p.layoutSet || p.state == STREAM_IDLE || p.parent >= 0 ||
      track < 0 || track >= p.tracks || p.voiceCount >= MAX_VOICES) {
    Server_Refuse("Parent (%d) cannot take child (%d) on track %d", static_cast<int>(parent),
                  static_cast<int>(child), static_cast<int>(track));
    return;
  }
  // The address carries no choice of its own and must agree with the layout. With a buffer at
  // 0x10000 and blocks of 0x1000, track 2 starts at 0x10000 + 2 * 0x1000 * 2 = 0x14000.
  if (address != p.buffer + 2u * p.block * static_cast<u32>(track)) {
    Server_Refuse("Child (%d) address (0x%x) is not track %d of stream %d", static_cast<int>(child),
                  static_cast<unsigned>(address), static_cast<int>(track), static_cast<int>(parent));
    return;
  }
  Stream& c = L.streams[child];
  // The child may already be a voice of this same parent, and stopping it then shortens p.voices.
  // That is why the new voice is added only afterwards.
  if (c.state != STREAM_IDLE || c.parent >= 0) Server_StopStream(child, false);
  Clear(c);
  // The child's own state is left as Clear made it; its data and its timing come through the
  // parent.
  c.parent = parent;
  c.mode = SOUND_STREAM_LOOP;
  Voice& v = p.voices[p.voiceCount++];
  v = Voice{channel, track, child, 0, 0, {0, 0}, {}};
  Channel& ch = StartStreamChannel(channel, parent, a[4], a[5], p.pitch);
  if (p.state == STREAM_PLAYING) {
    // Joining a body under way: from the frame being read, history fresh.
    ch.status = STATUS_PLAYING;
    if (!p.starving && p.index < ADPCM_FRAME_SAMPLES) {
      // Track first, then half, then frame: with a buffer at 0x10000 and blocks of 0x1000, track
      // 1, half 1, frame 0 lies at 0x10000 + 0x2000 + 0x1000 = 0x13000.
      const u32 at = p.buffer + 2u * p.block * static_cast<u32>(track) + static_cast<u32>(p.half) * p.block +
                     p.frame * ADPCM_FRAME_BYTES;
      Adpcm_DecodeFrame(Memory() + at, v.history, v.buf);
      // Both values start at the sample just before the parent's position, so index 5 takes
      // buf[4]. Index 0 has none before it in this frame and takes buf[0].
      v.next = v.buf[p.index > 0 ? p.index - 1 : 0];
      v.cur = v.next;
    }
  }
}

namespace {

// One chunk delivered to a stream's half (or, loading, to its place).
void Deliver(Stream& s, i32 half, const u8* data, u32 bytes, u32 chunk) {
  Library& L = Lib();
  u8* mem = Memory();
  if (s.mode == SOUND_STREAM_LOAD) {
    const u32 at = s.buffer + s.loaded;
    const u32 room = SOUND_MEMORY_SIZE - at;
    // The copy is cut at the end of sound memory, whatever the request delivered.
    const u32 n = bytes < room ? bytes : room;
    std::memcpy(mem + at, data, n);
    MarkLoaded(at, n);
    s.loaded += n;
    // A load ends on a short read, a cut copy, a used-up limit or full memory. The remaining count
    // was already lowered when the chunk was requested, so zero here means this was the last one.
    if (bytes < chunk || n < bytes || (s.limited && s.remaining == 0) || s.buffer + s.loaded >= SOUND_MEMORY_SIZE) {
      // Must come before Server_EndStream, which clears s.loaded.
      L.loadEnd = Round64(s.buffer + s.loaded);
      Server_EndStream(s);
    }
    return;
  }
  const u32 B = s.block;
  u32 frames = 0;
  for (i32 t = 0; t < s.tracks; ++t) {
    const u32 from = static_cast<u32>(t) * B;
    // The chunk holds one block per track in a row, and a short one fills only the first tracks.
    // With B = 4096 and 10000 bytes, tracks 0 and 1 get 4096 each, track 2 gets 1808 and track 3
    // gets 0.
    const u32 avail = bytes > from ? (bytes - from < B ? bytes - from : B) : 0;
    std::memcpy(mem + s.buffer + 2u * B * static_cast<u32>(t) + static_cast<u32>(half) * B, data + from, avail);
    // The stream's own track decides how many frames the half holds for all its voices.
    if (t == s.voices[0].track) frames = avail / ADPCM_FRAME_BYTES;
  }
  if (s.mode == SOUND_STREAM_LOOP) {
    // The body's last row: its parent block holds a frame with the end
    // flag. The next chunk starts the body again, one half ahead.
    const u8* block = mem + s.buffer + 2u * B * static_cast<u32>(s.voices[0].track) + static_cast<u32>(half) * B;
    for (u32 f = 0; f < frames; ++f) {
      if (block[f * ADPCM_FRAME_BYTES + 1] & ADPCM_FLAG_END) {
        // The frame with the end flag still counts, so a flag in frame 9 gives 10 frames. The file
        // offset had already moved past this chunk and is set back to the start.
        frames = f + 1;
        s.fileOffset = 0;
        break;
      }
    }
    if (bytes < chunk) s.fileOffset = 0;
  } else if (bytes < chunk) {
    s.remaining = 0;  // the file ended early: nothing more to ask for
  }
  // Set last, once the data and the frame count are in place; a filled half is not asked for again
  // until it is marked empty.
  s.halfFrames[half] = frames;
  s.halfState[half] = HALF_FILLED;
}

// The entry a stream wants next, if any.
bool WantEntry(const Stream& s, u32* chunk, i32* half) {
  // Children never ask for themselves, because their blocks arrive inside the parent's chunk.
  if (!s.hasBuffer || s.parent >= 0) return false;
  if (s.state == STREAM_LOADING) {
    if (s.limited && s.remaining == 0) return false;
    // A load asks for its buffer size at a time, at most one full request, and less when the limit
    // is nearer.
    u32 n = s.size < SOUND_REQUEST_MAX_BYTES ? s.size : SOUND_REQUEST_MAX_BYTES;
    if (s.limited && s.remaining < n) n = s.remaining;
    *chunk = n;
    *half = 0;
    return true;
  }
  if (s.state != STREAM_WAITING && s.state != STREAM_PLAYING) return false;
  // The halves are filled in strict turn. If the next one is still pending or filled the stream
  // waits, even when the other is empty.
  if (!s.layoutSet || s.halfState[s.nextFill] != HALF_EMPTY) return false;
  if (s.mode == SOUND_STREAM_ONCE) {
    if (s.remaining == 0) return false;
    *chunk = s.remaining < s.block ? s.remaining : s.block;
  } else {
    *chunk = static_cast<u32>(s.tracks) * s.block;
  }
  *half = s.nextFill;
  return true;
}

}  // namespace

void Server_Ack(const i32* a, i32 argc) {
  Library& L = Lib();
  // Both numbers must match the request in flight. A repeated acknowledgement fails here too,
  // because the first one cleared outstanding or raised a request with new numbers.
  if (!L.outstanding || L.request.id != a[0] || L.request.sequence != a[1]) {
    ++L.counters.staleAcks;
    return;
  }
  const u32 failedMask = argc > 2 ? static_cast<u32>(a[2]) : 0u;
  L.outstanding = false;
  L.taken = false;
  const SoundRequest r = L.request;
  // The ring may wrap between first and last. Were it 8 entries long, first 6 and last 1 would
  // give (1 - 6 + 8) % 8 + 1 = 4 entries: 6, 7, 0 and 1.
  const i32 count = (r.last - r.first + SOUND_REQUEST_ENTRIES) % SOUND_REQUEST_ENTRIES + 1;
  u32 offset = 0;
  for (i32 k = 0; k < count; ++k) {
    const i32 ri = (r.first + k) % SOUND_REQUEST_ENTRIES;
    const SoundRequestEntry& e = r.entries[ri];
    const PendingEntry& p = L.pending[ri];
    u32 bytes = e.chunk;
    // Entries that met their file's end: (ring index, bytes read) pairs.
    for (i32 q = 3; q + 1 < argc; q += 2) {
      if (a[q] != ri) continue;
      const u32 got = a[q + 1] > 0 ? static_cast<u32>(a[q + 1]) : 0u;
      if (got < bytes) bytes = got;
    }
    Stream& s = L.streams[p.stream];
    // A stream stopped, restarted or reset since the request has another generation, so its old
    // data is skipped.
    if (s.generation == p.generation && s.state != STREAM_IDLE) {
      // The mask's bits are numbered by ring index, not by position within the request.
      if (failedMask & (1u << ri)) {
        ++L.counters.failedEntries;
        if (s.mode == SOUND_STREAM_LOAD) L.loadEnd = Round64(s.buffer + s.loaded);
        Server_EndStream(s);
      } else {
        Deliver(s, p.half, Staging() + offset, bytes, e.chunk);
      }
    }
    // Moves on for skipped and failed entries as well, because the staging layout follows the
    // sizes asked for: chunks of 5000 and 2048 bytes lie at 0 and 6144.
    offset += Round2048(e.chunk);
  }
  // The next request goes out at once, now that this one is settled and its halves are marked.
  Server_RaiseRequest();
}

void Server_RaiseRequest() {
  Library& L = Lib();
  if (L.outstanding || L.streamLimit == 0) return;
  SoundRequest& r = L.request;
  i32 count = 0;
  u32 total = 0;
  // Visits each stream once, starting at the cursor, so a stream gets at most one entry per
  // request.
  for (i32 k = 0; k < L.streamLimit; ++k) {
    const i32 number = (L.requestCursor + k) % L.streamLimit;
    Stream& s = L.streams[number];
    u32 chunk = 0;
    i32 half = 0;
    if (!WantEntry(s, &chunk, &half)) continue;
    // The first entry that does not fit ends the request, even if a later, smaller one would.
    // Starting there next time keeps busy streams from crowding it out.
    if (count == SOUND_REQUEST_ENTRIES || total + Round2048(chunk) > SOUND_REQUEST_MAX_BYTES) {
      L.requestCursor = number;  // what does not fit goes first next time
      break;
    }
    const i32 ri = (L.ringNext + count) % SOUND_REQUEST_ENTRIES;
    r.entries[ri] = SoundRequestEntry{s.slot, s.fileOffset, chunk};
    L.pending[ri] = PendingEntry{number, s.generation, half};
    ++count;
    total += Round2048(chunk);
    // Offset and remainder move on when the data is asked for, not when it arrives. Deliver
    // corrects them when the data ends early or loops.
    s.fileOffset += chunk;
    if (s.mode == SOUND_STREAM_ONCE || s.limited) s.remaining -= chunk;
    if (s.state != STREAM_LOADING) {
      // Marking the half pending keeps it from being asked for twice, and the XOR turns the next
      // fill to the other half.
      s.halfState[half] = HALF_PENDING;
      s.nextFill = half ^ 1;
    }
  }
  // Nothing wanted: the ids, the ring position and the outstanding flag stay as they were.
  if (count == 0) return;
  r.iopAddress = SOUND_IOP_STAGING_ADDRESS;
  r.kind = SOUND_REQUEST_KIND_BUFFER;
  r.size = total;
  r.first = L.ringNext;
  r.last = (L.ringNext + count - 1) % SOUND_REQUEST_ENTRIES;
  r.id = L.nextId++;
  r.sequence = L.nextSequence++;
  L.ringNext = (r.last + 1) % SOUND_REQUEST_ENTRIES;
  L.outstanding = true;
  L.taken = false;
  ++L.counters.requests;
}

}  // namespace sndlib
