// The streaming-sound library's own records, shared by its files.
#pragma once

#include "platform/sndlib.h"

namespace sndlib {

inline constexpr int MAX_ARGS = 9;
inline constexpr int BUFFER_COMMANDS = 256;
inline constexpr u32 NO_ADDRESS = 0xFFFFFFFFu;
inline constexpr int MAX_VOICES = SOUND_STREAMS;  // a parent and up to 9 children

// A buffered command.
struct Command {
  i32 command;
  i32 argc;
  i32 args[MAX_ARGS];
  char text[SOUND_SLOT_NAME_MAX + 2];  // command 31's name; one byte more marks a longer one
};

enum ChannelKind : i32 { KIND_IDLE = 0, KIND_SAMPLE = 1, KIND_STREAM = 2 };
enum ChannelStatusValue : i32 { STATUS_IDLE = 0, STATUS_STARTING = 1, STATUS_PLAYING = 2 };

// A channel: what plays on it, its volumes and, for a sample, its cursor
// (the frame being read, the next sample of it, the 20.12 phase) and the
// two samples the output interpolates between.
struct Channel {
  i32 status;
  i32 kind;
  i32 owner;
  i32 left, right, pitch;
  bool frozen;
  u32 frame;       // address of the frame being read
  u32 loop;        // the last loop-start frame (the sample's first when none)
  i32 index;       // next sample of the frame, 0-28
  u8 flags;        // flags of the frame being read
  bool nextPastEnd;
  u32 phase;
  i32 cur, next;
  i32 history[2];
  i16 buf[ADPCM_FRAME_SAMPLES];
};

enum StreamState : i32 { STREAM_IDLE = 0, STREAM_WAITING = 1, STREAM_PLAYING = 2, STREAM_LOADING = 3 };
enum HalfState : i32 { HALF_EMPTY = 0, HALF_PENDING = 1, HALF_FILLED = 2 };

// A track a stream plays on a channel: the parent's own, or a child's.
struct Voice {
  i32 channel;
  i32 track;
  i32 stream;  // the stream number the voice belongs to (the parent or a child)
  i32 cur, next;
  i32 history[2];
  i16 buf[ADPCM_FRAME_SAMPLES];
};

// A stream: its buffer in sound memory used as two halves (per track),
// what feeds it and the cursor its voices share.
struct Stream {
  bool hasBuffer;
  u32 buffer, size;
  i32 state;
  bool endFlag;
  bool frozen;
  i32 mode, slot, pitch;
  i32 parent;        // a child's parent stream, else -1
  u32 generation;    // raised when stopped: data still on its way is dropped
  i32 tracks;        // T
  u32 block;         // B: bytes of one track's half
  bool layoutSet;    // mode 0: the parent's layout came
  u32 fileOffset;    // the next byte to ask for
  u32 remaining;     // mode 1 and limited loads: bytes still to ask for
  bool limited;      // a load with a length from command 41
  i32 halfState[2];
  u32 halfFrames[2];
  i32 nextFill;      // the half the next chunk goes to
  i32 half;          // the half being played
  u32 frame;         // frame of that half being read
  i32 index;         // next sample of the frame
  bool nextPastEnd;
  bool starving;
  u32 phase;
  u32 loaded;        // mode 127: bytes loaded so far
  u32 starvedSteps;
  i32 voiceCount;
  Voice voices[MAX_VOICES];
};

// An entry of the outstanding request, with where its data goes.
struct PendingEntry {
  i32 stream;
  u32 generation;
  i32 half;
};

struct Slot {
  char name[SOUND_SLOT_NAME_MAX + 1];
  i32 argument;
  bool inUse;
  u32 offset, length;
};

// The library's state: cleared by SOUND_Init; lives for the run.
struct Library {
  // client
  Command buffer[BUFFER_COMMANDS];
  i32 buffered;
  bool markedStarting[SOUND_CHANNELS];
  // server
  Channel channels[SOUND_CHANNELS];
  Stream streams[SOUND_STREAMS];
  i32 streamLimit;
  u32 sampleBase;
  i32 sampleCount;
  u32 samples[SOUND_MAX_SAMPLES];
  Slot slots[SOUND_SLOTS];
  u32 loadedStart, loadedEnd;  // the span loads have filled
  u32 loadEnd;
  bool paused;
  bool cdError;
  // the request
  bool outstanding, taken;
  SoundRequest request;
  PendingEntry pending[SOUND_REQUEST_ENTRIES];
  i32 ringNext;
  i32 nextId;
  i32 nextSequence;
  i32 requestCursor;
  u32 lastStarveTrace;
  SoundCounters counters;
};

Library& Lib();
u8* Memory();
u8* Staging();

// Server operations (sndlib_server.cpp, sndlib_stream.cpp).
void Server_Reset();
void Server_Apply(const Command& c);
void Server_Refuse(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Server_PlayStream(const i32* a);
void Server_StreamParent(const i32* a);
void Server_StreamChild(const i32* a);
void Server_StreamBuffer(const i32* a);
void Server_StopStream(i32 stream, bool release);
void Server_EndStream(Stream& s);
void Server_Ack(const i32* a, i32 argc);
void Server_RaiseRequest();
void Server_PositionSlot(const i32* a);
bool Server_StreamInRange(i32 stream, bool parent);
bool Server_ChannelInRange(i32 channel);
i32 ClampVolume(i32 v);
i32 ClampPitch(i32 v);
void MarkLoaded(u32 address, u32 size);

// Two frames of two channels decoded side by side (sndlib_adpcm.cpp).
void Adpcm_DecodeFramePair(const u8* frameA, i32 historyA[2], i16* outA, const u8* frameB, i32 historyB[2],
                           i16* outB);

// The mixer (sndlib_mixer.cpp).
bool Mixer_StartSample(Channel& c);
template <bool Produce>
void Mixer_Step(i32* sums);
void Log_Add(const Command& c);

}  // namespace sndlib
