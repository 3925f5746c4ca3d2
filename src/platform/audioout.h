// The sound output: where the server's 800-frame blocks go, chosen once
// at start. The null sink (headless without a dump) takes nothing: the
// server then advances without making samples. `--dump-audio FILE` writes
// a RIFF/WAVE file (PCM, 48,000 Hz, 16-bit, stereo), one block per server
// step, its header sizes right after every block, so an orderly quit and a
// halt both leave a whole file. In a window the blocks feed SDL2's audio
// device through a ring of 16 blocks; the update thread never waits: a
// full ring drops the block, an empty ring plays silence, both counted.
// The game's clock is trimmed by the ring's depth (see AudioDevice_Submit).
// Headless runs and test programs never start SDL.
#pragma once

#include "platform/types.h"

inline constexpr int AUDIOOUT_BLOCK_FRAMES = 800;   // stereo frames per block
inline constexpr int AUDIOOUT_RING_BLOCKS = 16;
inline constexpr int AUDIOOUT_START_BLOCKS = 3;     // the device starts once this many wait
inline constexpr int AUDIOOUT_TARGET_BLOCKS = 5;    // the depth the game's pace keeps
inline constexpr u32 AUDIOOUT_WAV_HEADER_BYTES = 44;

enum AudioOutKind : int { AUDIOOUT_NULL = 0, AUDIOOUT_WAV = 1, AUDIOOUT_DEVICE = 2 };

// The null sink (also what is used when nothing was opened).
void AudioOut_OpenNull();
// Creates the WAV file. -> 1, or 0 with a message when it cannot be
// written (the null sink stays).
int AudioOut_OpenWav(const char* path);
// Opens SDL2's audio device (48 kHz, signed 16-bit, stereo): "audio: open,
// 48000 Hz stereo (DRIVER)". Without one: "audio: no device (REASON),
// running silent" and the null sink. -> 1 open, 0 silent.
int AudioOut_OpenDevice();
// Closes what is open: the device with "audio: closed, N blocks played, U
// underruns, D dropped"; the WAV file with its sizes. The null sink after.
void AudioOut_Close();

AudioOutKind AudioOut_GetKind();
// true when the output takes samples (the WAV file or the device).
bool AudioOut_WantsSamples();
// One block of 800 stereo frames, left first.
void AudioOut_Submit(const i16* block);

struct AudioOutCounts {
  u32 submitted;   // blocks handed over
  u32 played;      // blocks the device played whole
  u32 underruns;   // device callbacks that found the ring empty
  u32 dropped;     // blocks a full ring could not take
};
AudioOutCounts AudioOut_GetCounts();

// The 44-byte header of a PCM WAV file of `frames` frames.
void AudioOut_WavHeader(u8 out[AUDIOOUT_WAV_HEADER_BYTES], u32 frames, u32 rate, u16 channels);

// The device's ring, single producer (the update thread) and single
// consumer (the device callback). Exposed for its tests.
struct AudioRing;
AudioRing* AudioRing_Create();
void AudioRing_Destroy(AudioRing* ring);
// -> 1 queued, 0 dropped (the ring is full).
int AudioRing_Push(AudioRing* ring, const i16* block);
// Fills `frames` stereo frames; silence where the ring ran dry. -> 1 when
// it ran dry.
int AudioRing_Pull(AudioRing* ring, i16* out, int frames);
int AudioRing_Queued(const AudioRing* ring);
u32 AudioRing_BlocksPlayed(const AudioRing* ring);
