// The USB headset: a microphone and an earpiece on one device, shaped like
// the console's headset library. Devices are enumerated by index with their
// record and playback formats, opened for both directions, and read and
// written with asynchronous calls that the caller polls (one call in flight
// per device). The library writes its device-change hint into a word the
// caller hands to Headset_Init: 1 when the set of devices changed.
//
// Backends, chosen once by Headset_Init:
// - "none" (headless runs): no device; the enumeration fails at index 0.
// - "test": VARDLE_TEST_HEADSET=MIC.wav,EAR.wav (8,000 Hz mono 16-bit). One
//   device. Each Headset_Service step the microphone delivers 8000/60
//   samples of MIC.wav (silence after its end), the fraction carried, and
//   the earpiece plays as many into EAR.wav (silence when nothing was
//   written), so a run repeats exactly. A read or write stays busy for one
//   poll. Tests drive it without files through the controls at the end.
// - SDL2 (runs with a window) when SDL lists a capture device: 8,000 Hz mono
//   16-bit capture and playback (SDL converts), the asynchronous calls over
//   its queues; device add and remove events set the hint to 1.
// Main thread only.
#pragma once

#include "platform/types.h"

inline constexpr int HEADSET_MAX_FORMATS = 4;
inline constexpr i32 HEADSET_TEST_RATE = 8000;

// One supported format: a rate range, sample bits and channels.
struct HeadsetFormat {
  i32 rate_min;
  i32 rate_max;
  u8 bits;
  u8 channels;
};

// The enumeration description of one device.
struct HeadsetDescription {
  HeadsetFormat record[HEADSET_MAX_FORMATS];
  i32 record_count;
  HeadsetFormat playback[HEADSET_MAX_FORMATS];
  i32 playback_count;
};

// What one direction is opened with. `param` is the library's buffer
// parameter (the game passes 100); the host ignores it.
struct HeadsetOpenParams {
  u8 channels;
  u8 bits;
  i32 rate;
  i32 param;
};

enum : int { HEADSET_OK = 0, HEADSET_ERROR = -1, HEADSET_NO_DEVICE = -2 };

// Picks the backend (see above) and remembers the hint word (may be null).
// -> HEADSET_OK.
int Headset_Init(i32* hint);
// The description of device `index` -> HEADSET_OK, or HEADSET_NO_DEVICE past
// the last one.
int Headset_Enumerate(int index, HeadsetDescription* out);
// Opens device `index` for recording and playback -> HEADSET_OK with the
// handle, else HEADSET_ERROR (a format the device lacks, no such device).
int Headset_Open(int index, const HeadsetOpenParams* record, const HeadsetOpenParams* playback, i32* handle);
int Headset_Close(i32 handle);
// The microphone gain and the earpiece volume, 0..100.
int Headset_SetRecordingLevel(i32 handle, int level);
int Headset_SetPlaybackLevel(i32 handle, int level);
int Headset_StartRecording(i32 handle);
int Headset_StopRecording(i32 handle);
int Headset_StartPlayback(i32 handle);
int Headset_StopPlayback(i32 handle);
// Asynchronous read of up to *bytes bytes of recorded samples into buffer,
// and write of *bytes bytes of samples to play. On completion the library
// writes the byte count done into *bytes; buffer and *bytes must stay valid
// until then. -> HEADSET_OK started, HEADSET_ERROR refused (nothing pending).
int Headset_ReadAsync(i32 handle, void* buffer, u32* bytes);
int Headset_WriteAsync(i32 handle, const void* buffer, u32* bytes);
// -> 1 while the pending call runs, 0 when none is pending (the last one
// finished and wrote its count).
int Headset_IsBusy(i32 handle);
// The host's driver step, once per update step: the test device's clock,
// SDL's device events.
void Headset_Service();
// Closes files and devices (program end).
void Headset_Shutdown();

// ---- Test controls (the test backend without files) ----
// Switches to the test backend with `count` devices as described, no files,
// nothing recorded: the microphone delivers what Headset_TestFeed queued.
// `busyPolls` is how many polls a call stays busy.
void Headset_TestUse(const HeadsetDescription* devices, int count, int busyPolls);
// The standard description: one format, 8,000 Hz, 16 bits, 1 channel, both
// directions.
HeadsetDescription Headset_TestStandardDevice();
// Queues samples the microphone delivers to the next reads.
void Headset_TestFeed(const i16* samples, int count);
// Takes up to max samples the earpiece was written -> count.
int Headset_TestTake(i16* out, int max);
// The next read, respectively write, fails to start.
void Headset_TestFailNext(int read, int write);
// The device set changed: the hint word becomes 1.
void Headset_TestSignalChange();
struct HeadsetTestCounts {
  i32 opens, closes, reads, writes;
  i32 last_open_index;
  i32 record_level, playback_level;
};
HeadsetTestCounts Headset_TestCounts();
