// The headset voice chat as the online services drive it: the device's
// start and stop, its switches, the encoded frames out and in, and the
// per-step pump. The microphone is cut into 20 ms frames of 160 samples
// (8,000 Hz, 16-bit, mono), each compressed with GSM 06.10 full rate into
// 33 bytes; received frames are decoded and played on the earpiece. Fixed
// buffers and rings: nothing is allocated after start-up. Main thread only.
#pragma once

#include "platform/types.h"

inline constexpr int VOICE_FRAME_SAMPLES = 160;
inline constexpr int VOICE_FRAME_BYTES = 33;
inline constexpr int VOICE_BUFFER_SAMPLES = 640;
inline constexpr int VOICE_RING_FRAMES = 20;
inline constexpr int VOICE_RING_BYTES = VOICE_RING_FRAMES * VOICE_FRAME_BYTES;
inline constexpr int VOICE_HOLD_FRAMES = 4;     // buffered before frames flow again
inline constexpr int VOICE_LOW_FRAMES = 3;      // below this the flow holds
inline constexpr int VOICE_SEND_CAPACITY = 512; // encoded bytes one message takes
inline constexpr int VOICE_LEVEL_MIC = 55;
inline constexpr int VOICE_LEVEL_EAR = 100;
static_assert(VOICE_RING_BYTES == 660);

// The pump's states.
enum : i32 {
  VOICE_PUMP_IDLE = 0,
  VOICE_PUMP_FEED = 1,
  VOICE_PUMP_READING = 2,
  VOICE_PUMP_NO_READ = 3,
  VOICE_PUMP_ENCODE = 4,
  VOICE_PUMP_WRITING = 5,
  VOICE_PUMP_AGAIN = 6,
};

struct HeadsetDescription;

// The voice chat's record: zeroed by HeadsetInit; the codec states are made
// once and kept; never saved.
struct VoiceState {
  u8 initialized;
  u8 started;
  i32 device = -1;   // the open headset, -1 none
  i32 hotplug_hint;  // the library's: 1 the device set changed, 2 seen
  u8 enabled;        // sending and playback allowed
  i32 pump_state;
  // Record side.
  i16 record_buffer[VOICE_BUFFER_SAMPLES];
  i32 record_samples;
  u8 recording;
  u8 out_ring[VOICE_RING_BYTES];
  i32 out_read, out_write;  // byte offsets stepping by 33
  i32 out_frames;
  u8 out_holding;
  // Playback side: the valid samples are the last play_samples.
  i16 play_buffer[VOICE_BUFFER_SAMPLES];
  i32 play_samples;
  u8 playing;
  u8 in_ring[VOICE_RING_BYTES];
  i32 in_read, in_write;
  i32 in_frames;
  u8 in_holding;
  u32 io_bytes;  // the pending call's count: in requested, out done
  i32 level_a;   // the microphone gain
  i32 level_b;   // the earpiece volume
};

VoiceState* Voice_GetState();

// At program start: the record zeroed, the headset library started, the
// codec states made (their first call only).
void HeadsetInit();
void Voice_CodecInit();
// -> 1 when a device opened.
int Voice_Start();
void Voice_Stop();
int Voice_IsStarted();
int Voice_IsOpen();
void Voice_SetEnabled(int flag);
// The earpiece volume, 0..1 (100 x, at most 100).
void Voice_SetVolume(f32 volume);
// One step of the pump: reads from the microphone, encodes, decodes and
// writes to the earpiece, one asynchronous call in flight at a time.
void Voice_Pump();
// Whole encoded frames for sending -> bytes written (a multiple of 33).
int Voice_ReadEncoded(u8* buffer, int capacity);
// A received voice payload -> 1 when a frame was stored.
int Voice_Receive(const u8* data, int length);
// The voice pump and the sending of encoded frames, once per update step
// (the online per-step hook).
void Online_VoiceStep();
// -> 1 when the device's formats take 8,000 Hz, 16 bits, 1 channel both ways.
int Voice_DeviceFits(const HeadsetDescription* description);
