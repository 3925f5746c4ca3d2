// The streaming-sound library: the host's sound processor and its I/O
// processor side, shaped like the console's library the sound system
// drives. A client half buffers commands and flushes them; a server half
// holds 2 MB of sound memory, 48 channels of 4-bit ADPCM (docs/formats/
// adpcm.md), up to 10 streams fed through data requests, and a 48 kHz
// integer mixer. Both halves run on the main thread: a flush applies its
// batch at once and in order, and time passes only in SOUND_ServerStep,
// which the frame loop calls once after every update step (800 stereo
// frames, 1/60 s). Nothing here reads the wall clock, the device or
// another thread, so the mix is a function of each step's commands and
// data. Units: volume 4096 = unity (0-16383 per side), pitch 4096 = one
// input sample per output sample at 48 kHz (0-16383).
#pragma once

#include <initializer_list>

#include "platform/types.h"

inline constexpr u32 SOUND_MEMORY_SIZE = 0x200000;          // 2 MB, zeroed at start
inline constexpr int SOUND_CHANNELS = 48;                   // channels 0-47
inline constexpr int SOUND_STREAMS = 10;                    // streams 0-9 at most
inline constexpr int SOUND_SLOTS = 72;                      // stream slots 0-71
inline constexpr int SOUND_SLOT_NAME_MAX = 63;              // bytes of a slot name
inline constexpr int SOUND_MAX_SAMPLES = 256;               // sample table entries
inline constexpr int SOUND_RATE = 48000;
inline constexpr int SOUND_STEP_FRAMES = 800;               // stereo frames per server step
inline constexpr int SOUND_VOLUME_UNITY = 4096;
inline constexpr int SOUND_VOLUME_MAX = 16383;
inline constexpr int SOUND_PITCH_UNITY = 4096;
inline constexpr int SOUND_PITCH_MAX = 16383;
// The I/O processor's staging area for transfers: 256 KB at this address.
inline constexpr u32 SOUND_IOP_STAGING_ADDRESS = 0x00100000;
inline constexpr u32 SOUND_IOP_STAGING_SIZE = 0x40000;
// A data request: at most 16 file entries and the game's 256 KB buffer.
inline constexpr int SOUND_REQUEST_ENTRIES = 16;
inline constexpr u32 SOUND_REQUEST_MAX_BYTES = 0x40000;
inline constexpr int SOUND_REQUEST_KIND_BUFFER = 125;       // read into the game's streaming buffer

// ADPCM frames: 16 bytes, 28 samples.
inline constexpr int ADPCM_FRAME_BYTES = 16;
inline constexpr int ADPCM_FRAME_SAMPLES = 28;
inline constexpr u8 ADPCM_FLAG_END = 1;
inline constexpr u8 ADPCM_FLAG_REPEAT = 2;
inline constexpr u8 ADPCM_FLAG_LOOP_START = 4;

// Library command numbers, as the sound system sends them.
enum SoundCommand : i32 {
  SOUND_CMD_PLAY = 0,               // (sample, channel, left, right, pitch, 0, 0)
  SOUND_CMD_CHANNEL_VOLUME = 2,     // (channel, left, right)
  SOUND_CMD_STOP_CHANNEL = 4,       // (channel)
  SOUND_CMD_STOP_STREAM = 5,        // (stream)
  SOUND_CMD_RESET = 7,              // (): channels off, streams released, request dropped
  SOUND_CMD_ACK_REQUEST = 9,        // (id, sequence [, failed mask [, entry, bytes] x 3]): see below
  SOUND_CMD_PAUSE = 10,             // (): freezes what plays now
  SOUND_CMD_RESUME = 11,            // (): continues what was frozen
  SOUND_CMD_SETUP_12 = 12,          // start-up settings: recorded, no other effect
  SOUND_CMD_STREAM_BUFFER = 13,     // (stream, address, size)
  SOUND_CMD_SAMPLE_BASE = 14,       // (address)
  SOUND_CMD_RELEASE_STREAM = 15,    // (stream)
  SOUND_CMD_PATCH_SAMPLE = 28,      // (sample, address)
  SOUND_CMD_NAME_SLOT = 31,         // (slot, name, argument): SOUND_CommandName
  SOUND_CMD_FREE_SLOT = 32,         // (slot)
  SOUND_CMD_SETUP_35 = 35,          // start-up setting: recorded, no other effect
  SOUND_CMD_SAMPLE_COUNT = 37,      // (count <= 256)
  SOUND_CMD_POSITION_SLOT = 41,     // (slot, byte offset, length)
  SOUND_CMD_SETUP_42 = 42,          // start-up setting: recorded, no other effect
  SOUND_CMD_PLAY_EXTRA = 57,        // (sample, channel, left, right, pitch, 0, 0, extra)
  // The named calls below travel through the same buffer.
  SOUND_CMD_STREAM_LIMIT = 1001,    // SOUND_SetMaxStreamLimit
  SOUND_CMD_PLAY_STREAM = 1002,     // SOUND_PlayStream
  SOUND_CMD_STREAM_PARENT = 1003,   // SOUND_SetStreamParent_Int
  SOUND_CMD_STREAM_CHILD = 1004,    // SOUND_SetStreamChild_Int
};

// Stream modes of SOUND_PlayStream's seventh argument.
enum SoundStreamMode : i32 {
  SOUND_STREAM_LOOP = 0,      // an interleaved body of T tracks in B-byte blocks, looped
  SOUND_STREAM_ONCE = 1,      // the length command 41 gave, once
  SOUND_STREAM_LOAD = 127,    // a file loaded into sound memory from the buffer's address
};

// ---- Client ----------------------------------------------------------------

// Starts the library: clears every table, the sound memory, the command
// buffer, the request and the test hooks.
void SOUND_Init();
// Buffers a command (up to 9 arguments). A full buffer flushes itself
// first; no command is dropped. Play commands (0, 57) mark their channel
// "starting" at once.
void SOUND_Command(i32 command, std::initializer_list<i32> args = {});
// Command 31: names slot `slot` (up to 63 bytes; a longer name is refused
// when applied) with its argument.
void SOUND_CommandName(i32 command, i32 slot, const char* name, i32 argument);
// Applies the buffered batch in order, then raises the next data request
// when one is due. On the host nothing waits. -> 1.
int SOUND_FlushCommands(int wait);

void SOUND_SetMaxStreamLimit(i32 count);                  // count <= 10
void SOUND_PatchMSH(i32 index, u32 address);              // command 28
void SOUND_PlayStream(i32 slot, i32 stream, i32 channel, i32 left, i32 right, i32 pitch, i32 mode, i32 a, i32 b);
void SOUND_SetStreamParent_Int(i32 stream, i32 track, i32 blockSize);
void SOUND_SetStreamChild_Int(i32 child, i32 parent, i32 channel, i32 track, i32 left, i32 right, u32 address);
// Copies size bytes to the staging area at iopAddress, at once. -> 1, or
// 0 with a message when the range lies outside the staging area.
int SOUND_TransferDataToIOP(const void* source, u32 iopAddress, u32 size, int wait);

// ---- Queries -----------------------------------------------------------------

// 0 idle, 1 starting (a play buffered or applied, not yet stepped), 2
// playing; -1 for a channel outside 0-47.
int SOUND_GetChannelStatus(i32 channel);
struct SoundStreamStatus {
  i32 active;   // started, loading or playing
  i32 endFlag;  // set when it ended (its length played, its load done, its data unreadable)
};
// -> 1 answered, 0 for a stream outside the limit (out untouched).
int SOUND_GetStreamStatus(i32 stream, SoundStreamStatus* out);

// The data request: the loader reads the entries' chunks one after the
// other into its buffer (each raised to 2048 bytes), moves the whole
// `size` to `iopAddress` and acknowledges (command 9).
struct SoundRequestEntry {
  i32 slot;
  u32 offset;  // byte offset in the slot's file
  u32 chunk;   // bytes wanted
};
struct SoundRequest {
  u32 iopAddress;
  i32 kind;     // SOUND_REQUEST_KIND_BUFFER
  u32 size;     // the chunks, each raised to 2048, summed
  i32 first;    // ring index of the first entry
  i32 last;     // ring index of the last entry
  SoundRequestEntry entries[SOUND_REQUEST_ENTRIES];  // a ring
  i32 id;
  i32 sequence;
};
// The acknowledgement, command 9 (id, sequence), may add what the loader
// met: a mask of the ring indexes it could not read (their streams end,
// end flag set) and up to three (ring index, bytes read) pairs for entries
// that reached their file's end before their chunk (a load ends there; a
// looped body starts again).
// 1 when a request not yet taken was copied to out (it is taken); else 0.
int SOUND_PollRequest(SoundRequest* out);
// 1 while the request (id, sequence) waits for its acknowledgement.
int SOUND_IsRequestValid(i32 id, i32 sequence);
// The end of the last load into sound memory, rounded up to 64.
u32 SOUND_GetLoadEndAddress();
// Reads the drive's status: an error state pauses every stream (said
// once), a drive that reads again resumes them.
void SOUND_CheckCDError();

// ---- Server ------------------------------------------------------------------

// One step of 800 stereo frames into the output opened at start
// (platform/audioout.h).
void SOUND_ServerStep();
// The same step, its samples mixed into out (1600 values, left first)
// when out is given; without, every channel and stream advances by the
// same code and no sample is made.
void SOUND_ServerAdvance(i16* out);

// Decodes one frame: history[0] the last sample, history[1] the one
// before; both are updated.
void Adpcm_DecodeFrame(const u8* frame, i32 history[2], i16 out[ADPCM_FRAME_SAMPLES]);

// ---- Test hooks (not features) ---------------------------------------------

// The applied commands, oldest first, each as text ("57 3 12 4096 4096
// 1881 0 0 0"); the last 1024 are kept.
int SOUND_GetLogCount();
const char* SOUND_GetLogEntry(int index);
void SOUND_ClearLog();

struct SoundChannelState {
  i32 status;
  i32 kind;      // 0 idle, 1 sample, 2 stream voice
  i32 owner;     // sample index or stream
  i32 left, right, pitch;
  u32 frame;     // address of the frame being read
  i32 index;     // next sample in that frame
  u32 phase;
  i32 frozen;
  bool operator==(const SoundChannelState&) const = default;
};
struct SoundStreamState {
  i32 state;     // 0 idle, 1 waiting for its first half, 2 playing, 3 loading
  i32 endFlag;
  i32 mode, slot, parent, frozen;
  u32 buffer, size, fileOffset, remaining, loaded;
  i32 halfState[2];
  u32 halfFrames[2];
  i32 half;
  u32 frame;
  i32 index;
  u32 phase;
  i32 starving;
  u32 starvedSteps;
  bool operator==(const SoundStreamState&) const = default;
};
struct SoundSnapshot {
  SoundChannelState channels[SOUND_CHANNELS];
  SoundStreamState streams[SOUND_STREAMS];
  i32 streamLimit;
  u32 sampleBase;
  i32 sampleCount;
  u32 samples[SOUND_MAX_SAMPLES];  // 0xFFFFFFFF when never patched
  char slotNames[SOUND_SLOTS][SOUND_SLOT_NAME_MAX + 1];
  u32 slotOffset[SOUND_SLOTS];
  u32 slotLength[SOUND_SLOTS];
  i32 requestOutstanding, requestTaken, requestId, requestSequence;
  u32 loadEnd;
  i32 cdError;
  bool operator==(const SoundSnapshot&) const = default;
};
void SOUND_GetSnapshot(SoundSnapshot* out);

struct SoundCounters {
  u32 steps;          // server steps
  u32 starvedSteps;   // stream steps that found their next half missing
  u32 staleAcks;      // acknowledgements of no waiting request
  u32 failedEntries;  // request entries the loader could not read
  u32 requests;       // requests raised
  u32 refusals;       // commands refused
  bool operator==(const SoundCounters&) const = default;
};
SoundCounters SOUND_GetCounters();

// Writes bytes into sound memory as a load would (the area counts as
// loaded). -> 1, 0 when the range lies outside.
int SOUND_WriteSoundMemory(u32 address, const void* data, u32 size);
const u8* SOUND_GetSoundMemory();
