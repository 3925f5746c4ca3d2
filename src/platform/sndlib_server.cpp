// The streaming-sound library's server half: applying commands to the
// channels, the sample table, the slots and the pause, the refusals and
// the CD-error check. Streams and requests are in sndlib_stream.cpp.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/cdvd.h"
#include "platform/sndlib_local.h"
#include "platform/sys.h"

namespace sndlib {

// Volumes and pitches outside the range are pulled to the nearest end, not refused, so a bad value
// alone never drops a command.
i32 ClampVolume(i32 v) { return v < 0 ? 0 : v > SOUND_VOLUME_MAX ? SOUND_VOLUME_MAX : v; }
i32 ClampPitch(i32 v) { return v < 0 ? 0 : v > SOUND_PITCH_MAX ? SOUND_PITCH_MAX : v; }

void Server_Refuse(const char* fmt, ...) {
  char text[160];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof(text), fmt, ap);
  // The text is cut to 159 characters and a terminator when longer. The newline is added when it
  // is printed, so callers leave it out of fmt.
  va_end(ap);
  Sys_Printf("%s\n", text);
  ++Lib().counters.refusals;
}

bool Server_ChannelInRange(i32 channel) {
  if (channel >= 0 && channel < SOUND_CHANNELS) return true;
  Server_Refuse("SPUChan (%d) out of range (0-47)", static_cast<int>(channel));
  return false;
}

bool Server_StreamInRange(i32 stream, bool parent) {
  if (stream >= 0 && stream < Lib().streamLimit) return true;
  // Only the wording differs here. Both cases test against streamLimit, so a stream number valid
  // earlier can be refused after SOUND_CMD_STREAM_LIMIT lowers the limit.
  if (parent) {
    Server_Refuse("Parent (%d) out of range (0-47)", static_cast<int>(stream));
  } else {
    Server_Refuse("Stream (%d) out of range", static_cast<int>(stream));
  }
  return false;
}

void MarkLoaded(u32 address, u32 size) {
  // An empty load must not widen the range. Otherwise loadedStart and loadedEnd grow to enclose
  // every load, gaps included: 0x1000-0x2000 followed by 0x5000-0x6000 is kept as 0x1000-0x6000,
  // with the end exclusive.
  if (size == 0) return;
  Library& L = Lib();
  if (address < L.loadedStart) L.loadedStart = address;
  if (address + size > L.loadedEnd) L.loadedEnd = address + size;
}

// Channels off, streams released, the request dropped; the sample table,
// the slots and the sound memory stay.
void Server_Reset() {
  Library& L = Lib();
  std::memset(L.channels, 0, sizeof(L.channels));
  for (Stream& s : L.streams) {
    // The generation survives the wipe and moves on, so a pending entry recorded for the stream's
    // earlier use no longer matches it in Server_Ack.
    const u32 generation = s.generation + 1;
    std::memset(&s, 0, sizeof(s));
    s.generation = generation;
    // Zero would name stream 0 as the parent; -1 means none.
    s.parent = -1;
  }
  // With no request outstanding, a late acknowledgement of the dropped one is only counted as
  // stale.
  L.outstanding = false;
  L.taken = false;
  L.paused = false;
  L.cdError = false;
}

namespace {

bool SlotInRange(i32 slot) {
  if (slot >= 0 && slot < SOUND_SLOTS) return true;
  Server_Refuse("Slot (%d) out of range (0-71)", static_cast<int>(slot));
  return false;
}

bool SampleInRange(i32 sample) {
  const Library& L = Lib();
  if (sample >= 0 && sample < L.sampleCount) return true;
  Server_Refuse("Sample (%d) out of range (0-%d)", static_cast<int>(sample), static_cast<int>(L.sampleCount - 1));
  return false;
}

void PlaySample(const Command& c) {
  const i32* a = c.args;
  // Both numbers are checked before anything changes, so a refused play leaves the channel's
  // current sound alone.
  if (!Server_ChannelInRange(a[1]) || !SampleInRange(a[0])) return;
  Channel& ch = Lib().channels[a[1]];
  // The wipe takes the channel from whatever held it, a stream's voice included. The new kind and
  // owner then keep that stream from silencing this sample when it stops.
  ch = Channel{};
  ch.kind = KIND_SAMPLE;
  ch.owner = a[0];
  ch.left = ClampVolume(a[2]);
  ch.right = ClampVolume(a[3]);
  ch.pitch = ClampPitch(a[4]);
  ch.status = STATUS_STARTING;
}

void NameSlot(const Command& c) {
  const i32 slot = c.args[0];
  if (!SlotInRange(slot)) return;
  // A name of exactly SOUND_SLOT_NAME_MAX bytes passes, and the copy below takes one byte more for
  // the terminator.
  if (std::strlen(c.text) > static_cast<size_t>(SOUND_SLOT_NAME_MAX)) {
    Server_Refuse("Slot (%d) name longer than %d bytes", static_cast<int>(slot), SOUND_SLOT_NAME_MAX);
    return;
  }
  Slot& s = Lib().slots[slot];
  // Naming clears the slot's offset and length, so SOUND_CMD_POSITION_SLOT has to come after
  // SOUND_CMD_NAME_SLOT.
  s = Slot{};
  std::memcpy(s.name, c.text, std::strlen(c.text) + 1);
  s.argument = c.args[1];
  s.inUse = true;
}

void Pause(bool on) {
  Library& L = Lib();
  L.paused = on;
  // Pausing freezes what plays now; what starts afterwards plays.
  for (Channel& ch : L.channels) ch.frozen = on && ch.status != STATUS_IDLE;
  // A stream still waiting for its first data is not idle, so it is frozen too. Resuming passes
  // false and clears every flag.
  for (Stream& s : L.streams) s.frozen = on && s.state != STREAM_IDLE;
}

// The fewest arguments each command needs.
int Needs(i32 command) {
  switch (command) {
    case SOUND_CMD_PLAY:
    case SOUND_CMD_PLAY_EXTRA: return 5;
    case SOUND_CMD_CHANNEL_VOLUME:
    case SOUND_CMD_STREAM_BUFFER:
    case SOUND_CMD_POSITION_SLOT:
    case SOUND_CMD_STREAM_PARENT: return 3;
    case SOUND_CMD_STOP_CHANNEL:
    case SOUND_CMD_STOP_STREAM:
    case SOUND_CMD_SAMPLE_BASE:
    case SOUND_CMD_RELEASE_STREAM:
    case SOUND_CMD_FREE_SLOT:
    case SOUND_CMD_SAMPLE_COUNT:
    case SOUND_CMD_STREAM_LIMIT: return 1;
    case SOUND_CMD_ACK_REQUEST:
    case SOUND_CMD_PATCH_SAMPLE:
    case SOUND_CMD_NAME_SLOT: return 2;
    case SOUND_CMD_PLAY_STREAM: return 7;
    case SOUND_CMD_STREAM_CHILD: return 7;
    // Unknown commands need nothing here, so they get past the count check and reach the "unknown"
    // refusal in Server_Apply.
    default: return 0;
  }
}

}  // namespace

void Server_Apply(const Command& c) {
  Library& L = Lib();
  // Logged before any check, so refused commands appear in the log as well.
  Log_Add(c);
  // The cases below read c.args without looking at argc again; a new command that reads arguments
  // needs its count in Needs.
  if (c.argc < Needs(c.command)) {
    Server_Refuse("Command (%d) needs %d arguments", static_cast<int>(c.command), Needs(c.command));
    return;
  }
  const i32* a = c.args;
  switch (c.command) {
    case SOUND_CMD_PLAY:
    case SOUND_CMD_PLAY_EXTRA:
      PlaySample(c);
      break;
    case SOUND_CMD_CHANNEL_VOLUME:
      if (!Server_ChannelInRange(a[0])) return;
      L.channels[a[0]].left = ClampVolume(a[1]);
      L.channels[a[0]].right = ClampVolume(a[2]);
      break;
    case SOUND_CMD_STOP_CHANNEL:
      if (!Server_ChannelInRange(a[0])) return;
      // Only the channel is reset. A stream that was playing on it keeps its state and its voice
      // entry.
      L.channels[a[0]] = Channel{};
      break;
    case SOUND_CMD_STOP_STREAM:
    case SOUND_CMD_RELEASE_STREAM:
      if (!Server_StreamInRange(a[0], false)) return;
      // Both commands stop the stream; the release also gives up its buffer and its end flag.
      Server_StopStream(a[0], c.command == SOUND_CMD_RELEASE_STREAM);
      break;
    case SOUND_CMD_RESET:
      Server_Reset();
      break;
    case SOUND_CMD_ACK_REQUEST:
      // The count goes along because an acknowledgement may carry a failure mask and any number of
      // pairs after its two required arguments.
      Server_Ack(a, c.argc);
      break;
    case SOUND_CMD_PAUSE:
      Pause(true);
      break;
    case SOUND_CMD_RESUME:
      Pause(false);
      break;
    case SOUND_CMD_SETUP_12:
    case SOUND_CMD_SETUP_35:
    case SOUND_CMD_SETUP_42:
      break;  // recorded in the log; the host builds no reverb
    case SOUND_CMD_STREAM_BUFFER:
      Server_StreamBuffer(a);
      break;
    case SOUND_CMD_SAMPLE_BASE:
      // The unsigned cast turns a negative address into a huge one, so a single comparison refuses
      // both kinds.
      if (static_cast<u32>(a[0]) >= SOUND_MEMORY_SIZE) {
        Server_Refuse("Address (0x%x) outside sound memory", static_cast<unsigned>(a[0]));
        return;
      }
      L.sampleBase = static_cast<u32>(a[0]);
      break;
    case SOUND_CMD_PATCH_SAMPLE:
      if (!SampleInRange(a[0])) return;
      // The last address accepted still leaves room for one whole ADPCM frame before the end of
      // sound memory.
      if (static_cast<u32>(a[1]) > SOUND_MEMORY_SIZE - ADPCM_FRAME_BYTES) {
        Server_Refuse("Address (0x%x) outside sound memory", static_cast<unsigned>(a[1]));
        return;
      }
      L.samples[a[0]] = static_cast<u32>(a[1]);
      break;
    case SOUND_CMD_NAME_SLOT:
      NameSlot(c);
      break;
    case SOUND_CMD_FREE_SLOT:
      if (!SlotInRange(a[0])) return;
      L.slots[a[0]] = Slot{};
      break;
    case SOUND_CMD_SAMPLE_COUNT:
      if (a[0] < 0 || a[0] > SOUND_MAX_SAMPLES) {
        Server_Refuse("Sample count (%d) out of range (0-%d)", static_cast<int>(a[0]), SOUND_MAX_SAMPLES);
        return;
      }
      L.sampleCount = a[0];
      // The whole table is emptied, not just the first sampleCount entries, so the patches must
      // follow the count. A count of 10 then admits samples 0 to 9.
      for (u32& s : L.samples) s = NO_ADDRESS;
      break;
    case SOUND_CMD_POSITION_SLOT:
      Server_PositionSlot(a);
      break;
    case SOUND_CMD_STREAM_LIMIT:
      if (a[0] < 0 || a[0] > SOUND_STREAMS) {
        Server_Refuse("Stream limit (%d) out of range (0-%d)", static_cast<int>(a[0]), SOUND_STREAMS);
        return;
      }
      // Zero is accepted: every stream number is then refused and Server_RaiseRequest asks for
      // nothing.
      L.streamLimit = a[0];
      break;
    case SOUND_CMD_PLAY_STREAM:
      Server_PlayStream(a);
      break;
    case SOUND_CMD_STREAM_PARENT:
      Server_StreamParent(a);
      break;
    case SOUND_CMD_STREAM_CHILD:
      Server_StreamChild(a);
      break;
    default:
      Server_Refuse("Command (%d) unknown", static_cast<int>(c.command));
      break;
  }
}

void Server_PositionSlot(const i32* a) {
  if (!SlotInRange(a[0])) return;
  // A length of zero is allowed. Server_PlayStream takes it as "no limit" for a load, but a
  // one-shot clip with it has nothing to ask for.
  if (a[1] < 0 || a[2] < 0) {
    Server_Refuse("Slot (%d) position (%d, %d) out of range", static_cast<int>(a[0]), static_cast<int>(a[1]),
                  static_cast<int>(a[2]));
    return;
  }
  Slot& s = Lib().slots[a[0]];
  s.offset = static_cast<u32>(a[1]);
  s.length = static_cast<u32>(a[2]);
}

}  // namespace sndlib

using namespace sndlib;

void SOUND_CheckCDError() {
  Library& L = Lib();
  const int status = Cdvd_GetStatus();
  const bool error = status >= CDVD_STATUS_READ_ERROR;
  // The remembered flag makes each message appear once per change: the readings good, error,
  // error, good print one "detected" and one "cleared".
  if (error && !L.cdError) {
    L.cdError = true;
    Sys_Print("\nMultiStream CD Error detected. All audio streams are now paused\n");
  } else if (!error && L.cdError) {
    L.cdError = false;
    Sys_Print("MultiStream CD Error cleared. Audio streams resumed\n");
  }
}
