// The streaming-sound library's client half: the command buffer and its
// flush, the named calls, the queries and the test hooks.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sndlib_local.h"

namespace sndlib {

namespace {
// The library's records and memories: cleared by SOUND_Init, never saved.
Library gLib;
u8 gMemory[SOUND_MEMORY_SIZE];
u8 gStaging[SOUND_IOP_STAGING_SIZE];

// The log keeps the latest 1024 entries. Until then gLog grows and gLogHead stays 0; afterwards
// gLogHead is both the oldest entry and the next one to overwrite.
constexpr int LOG_KEEP = 1024;
std::vector<std::string> gLog;
int gLogHead = 0;  // the oldest entry once the log is full
}  // namespace

Library& Lib() { return gLib; }
u8* Memory() { return gMemory; }
u8* Staging() { return gStaging; }

// Writes a command as one line: its name or number, then its arguments separated by spaces. With
// the log full and gLogHead at 1023, the new line replaces entry 1023 and the head wraps to 0.
void Log_Add(const Command& c) {
  std::string s;
  switch (c.command) {
    case SOUND_CMD_STREAM_LIMIT: s = "MaxStreamLimit"; break;
    case SOUND_CMD_PLAY_STREAM: s = "PlayStream"; break;
    case SOUND_CMD_STREAM_PARENT: s = "StreamParent"; break;
    case SOUND_CMD_STREAM_CHILD: s = "StreamChild"; break;
    default: s = std::to_string(c.command); break;
  }
  for (i32 i = 0; i < c.argc; ++i) {
    s += ' ';
    s += std::to_string(c.args[i]);
    if (c.command == SOUND_CMD_NAME_SLOT && i == 0) {
      s += " \"";
      s += c.text;
      s += '"';
    }
  }
  if (static_cast<int>(gLog.size()) < LOG_KEEP) {
    gLog.push_back(std::move(s));
  } else {
    gLog[static_cast<size_t>(gLogHead)] = std::move(s);
    gLogHead = (gLogHead + 1) % LOG_KEEP;
  }
}

namespace {

// A full buffer is applied at once to make room, so commands can reach the server before the
// caller's own flush. The flush resets buffered to 0, which keeps the index below in range.
void Buffer(const Command& c) {
  Library& L = Lib();
  if (L.buffered == BUFFER_COMMANDS) SOUND_FlushCommands(0);
  L.buffer[L.buffered++] = c;
}

// The zeroed command leaves unused arguments at 0 and the text empty. Arguments past MAX_ARGS are
// dropped.
Command Make(i32 command, std::initializer_list<i32> args) {
  Command c{};
  c.command = command;
  for (i32 v : args) {
    if (c.argc == MAX_ARGS) break;
    c.args[c.argc++] = v;
  }
  return c;
}

void MarkStarting(i32 channel) {
  if (channel >= 0 && channel < SOUND_CHANNELS) Lib().markedStarting[channel] = true;
}

}  // namespace
}  // namespace sndlib

using namespace sndlib;

void SOUND_Init() {
  std::memset(&gLib, 0, sizeof(gLib));
  std::memset(gMemory, 0, sizeof(gMemory));
  std::memset(gStaging, 0, sizeof(gStaging));
  gLog.clear();
  gLogHead = 0;
  Server_Reset();
  Library& L = Lib();
  L.streamLimit = SOUND_STREAMS;
  // Zero is a valid sound memory address, so unpatched samples need a marker of their own for
  // Mixer_StartSample to refuse.
  for (u32& s : L.samples) s = NO_ADDRESS;
  // An empty span: its start lies at memory's end and its end at 0, so Mixer_StartSample refuses
  // every address until a load widens it.
  L.loadedStart = SOUND_MEMORY_SIZE;
  L.loadedEnd = 0;
  L.nextId = 1;
  L.nextSequence = 1;
}

void SOUND_Command(i32 command, std::initializer_list<i32> args) {
  Command c = Make(command, args);
  // For these two commands the second argument is the channel; a shorter argument list marks
  // nothing.
  if ((command == SOUND_CMD_PLAY || command == SOUND_CMD_PLAY_EXTRA) && c.argc >= 2) MarkStarting(c.args[1]);
  Buffer(c);
}

void SOUND_CommandName(i32 command, i32 slot, const char* name, i32 argument) {
  Command c = Make(command, {slot, argument});
  if (name) {
    // One byte more than a name may hold: the apply refuses a longer name
    // rather than cutting it to another file's.
    std::strncpy(c.text, name, sizeof(c.text) - 1);
  }
  Buffer(c);
}

// Applies the batch in the order it was buffered, then raises the request once for all of it. The
// argument is unused and the result is 1 even for an empty buffer.
int SOUND_FlushCommands(int) {
  Library& L = Lib();
  // Commands applied may buffer nothing new, but a full buffer's own
  // flush runs inside Buffer: take the batch first.
  const i32 n = L.buffered;
  L.buffered = 0;
  for (i32 i = 0; i < n; ++i) Server_Apply(L.buffer[i]);
  // The marks stood in for plays still in the buffer. With those applied, SOUND_GetChannelStatus
  // goes back to the channel's own status.
  for (bool& m : L.markedStarting) m = false;
  Server_RaiseRequest();
  return 1;
}

void SOUND_SetMaxStreamLimit(i32 count) { Buffer(Make(SOUND_CMD_STREAM_LIMIT, {count})); }

void SOUND_PatchMSH(i32 index, u32 address) {
  // The cast keeps the address's 32 bits, but Log_Add prints arguments as signed, so 0xFFFFFFFF
  // would show as -1.
  Buffer(Make(SOUND_CMD_PATCH_SAMPLE, {index, static_cast<i32>(address)}));
}

void SOUND_PlayStream(i32 slot, i32 stream, i32 channel, i32 left, i32 right, i32 pitch, i32 mode, i32 a, i32 b) {
  // A load into sound memory does not count as a start, so its channel keeps reporting its present
  // status.
  if (mode != SOUND_STREAM_LOAD) MarkStarting(channel);
  Buffer(Make(SOUND_CMD_PLAY_STREAM, {slot, stream, channel, left, right, pitch, mode, a, b}));
}

void SOUND_SetStreamParent_Int(i32 stream, i32 track, i32 blockSize) {
  Buffer(Make(SOUND_CMD_STREAM_PARENT, {stream, track, blockSize}));
}

void SOUND_SetStreamChild_Int(i32 child, i32 parent, i32 channel, i32 track, i32 left, i32 right, u32 address) {
  MarkStarting(channel);
  Buffer(Make(SOUND_CMD_STREAM_CHILD, {child, parent, channel, track, left, right, static_cast<i32>(address)}));
}

// Copies at once rather than through the command buffer, so the caller may reuse source on return.
int SOUND_TransferDataToIOP(const void* source, u32 iopAddress, u32 size, int) {
  // The sum is taken in 64 bits: in 32, a size of 0xFFFFFFFF would wrap to one below start and
  // could pass the check.
  const u64 start = iopAddress;
  if (!source || start < SOUND_IOP_STAGING_ADDRESS ||
      start + size > u64{SOUND_IOP_STAGING_ADDRESS} + SOUND_IOP_STAGING_SIZE) {
    Server_Refuse("Transfer (0x%x, %u) outside the IOP area", static_cast<unsigned>(iopAddress),
                  static_cast<unsigned>(size));
    return 0;
  }
  std::memcpy(gStaging + (iopAddress - SOUND_IOP_STAGING_ADDRESS), source, size);
  return 1;
}

int SOUND_GetChannelStatus(i32 channel) {
  if (channel < 0 || channel >= SOUND_CHANNELS) return -1;
  const Library& L = Lib();
  // The mark comes first because the channel's record still shows its state from before the
  // buffered play.
  if (L.markedStarting[channel]) return STATUS_STARTING;
  return L.channels[channel].status;
}

int SOUND_GetStreamStatus(i32 stream, SoundStreamStatus* out) {
  const Library& L = Lib();
  if (stream < 0 || stream >= L.streamLimit || !out) return 0;
  const Stream* s = &L.streams[stream];
  // The mixer runs the parent and skips its children, so a child's state and end flag are read
  // from the parent.
  if (s->parent >= 0) s = &L.streams[s->parent];
  out->active = s->state != STREAM_IDLE;
  out->endFlag = s->endFlag;
  return 1;
}

// Hands out an outstanding request once: later polls return 0 while taken stays set. A null out
// still takes it.
int SOUND_PollRequest(SoundRequest* out) {
  Library& L = Lib();
  if (!L.outstanding || L.taken) return 0;
  L.taken = true;
  if (out) *out = L.request;
  return 1;
}

int SOUND_IsRequestValid(i32 id, i32 sequence) {
  const Library& L = Lib();
  return L.outstanding && L.request.id == id && L.request.sequence == sequence;
}

u32 SOUND_GetLoadEndAddress() { return Lib().loadEnd; }

int SOUND_GetLogCount() { return static_cast<int>(gLog.size()); }
const char* SOUND_GetLogEntry(int index) {
  const int n = static_cast<int>(gLog.size());
  if (index < 0 || index >= n) return "";
  // Index 0 is the oldest entry: with 1024 entries and the head at 5, index 1020 is place 1. The
  // pointer holds until the next Log_Add or clear, which may move or replace the string.
  return gLog[static_cast<size_t>((gLogHead + index) % n)].c_str();
}
void SOUND_ClearLog() {
  gLog.clear();
  gLogHead = 0;
}

// Copies the raw records, so a child stream shows its own state here, not its parent's as in
// SOUND_GetStreamStatus.
void SOUND_GetSnapshot(SoundSnapshot* out) {
  const Library& L = Lib();
  SoundSnapshot s{};
  for (int i = 0; i < SOUND_CHANNELS; ++i) {
    const Channel& c = L.channels[i];
    s.channels[i] = SoundChannelState{c.status, c.kind, c.owner, c.left, c.right, c.pitch,
                                      c.frame, c.index, c.phase, c.frozen ? 1 : 0};
  }
  for (int i = 0; i < SOUND_STREAMS; ++i) {
    const Stream& t = L.streams[i];
    SoundStreamState& d = s.streams[i];
    d.state = t.state;
    d.endFlag = t.endFlag;
    d.mode = t.mode;
    d.slot = t.slot;
    d.parent = t.parent;
    d.frozen = t.frozen;
    d.buffer = t.buffer;
    d.size = t.size;
    d.fileOffset = t.fileOffset;
    d.remaining = t.remaining;
    d.loaded = t.loaded;
    for (int h = 0; h < 2; ++h) {
      d.halfState[h] = t.halfState[h];
      d.halfFrames[h] = t.halfFrames[h];
    }
    d.half = t.half;
    d.frame = t.frame;
    d.index = t.index;
    d.phase = t.phase;
    d.starving = t.starving;
    d.starvedSteps = t.starvedSteps;
  }
  s.streamLimit = L.streamLimit;
  s.sampleBase = L.sampleBase;
  s.sampleCount = L.sampleCount;
  std::memcpy(s.samples, L.samples, sizeof(s.samples));
  for (int i = 0; i < SOUND_SLOTS; ++i) {
    std::memcpy(s.slotNames[i], L.slots[i].name, sizeof(s.slotNames[i]));
    s.slotOffset[i] = L.slots[i].offset;
    s.slotLength[i] = L.slots[i].length;
  }
  s.requestOutstanding = L.outstanding;
  s.requestTaken = L.taken;
  s.requestId = L.request.id;
  s.requestSequence = L.request.sequence;
  s.loadEnd = L.loadEnd;
  s.cdError = L.cdError;
  *out = s;
}

SoundCounters SOUND_GetCounters() { return Lib().counters; }

int SOUND_WriteSoundMemory(u32 address, const void* data, u32 size) {
  if (!data || u64{address} + size > SOUND_MEMORY_SIZE) return 0;
  std::memcpy(gMemory + address, data, size);
  // Mixer_StartSample refuses addresses outside the loaded span, so the bytes written must be
  // added to it before a sample there can start.
  MarkLoaded(address, size);
  return 1;
}

const u8* SOUND_GetSoundMemory() { return gMemory; }

namespace {
// The library starts cleared, as after SOUND_Init, before anything calls it.
struct StartCleared {
  // SOUND_Init clears gLog, so this object must stay below gLog in the file: globals of one file
  // are constructed from top to bottom.
  StartCleared() { SOUND_Init(); }
} gStartCleared;
}  // namespace
