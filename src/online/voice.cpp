// The headset voice chat: the device, the GSM frames in and out, and the
// pump that keeps one asynchronous call of the headset in flight.
#include "online/voice.h"

#include <gsm.h>

#include <cstring>

#include "online/challenge.h"
#include "online/link.h"
#include "online/online_start.h"
#include "platform/headset.h"
#include "platform/sys.h"

namespace {

// Shared by all functions below. Device -1 means none is open, and pump_state says which
// asynchronous call, if any, is using the buffers.
VoiceState sVoice;
// The codec states: made on the first Voice_CodecInit, kept for the run.
gsm sEncoder = nullptr;
gsm sDecoder = nullptr;

constexpr int kOpenParam = 100;  // the library's buffer parameter (ignored by the host)
// Upper bound on the state changes in one Voice_Pump call, so a frame cannot be held up by the
// pump.
constexpr int kPumpCycleLimit = 16;

// Empties the recording buffer and the outgoing ring first, so no sound from an earlier session is
// sent. Holding starts set: Voice_ReadEncoded gives nothing until VOICE_HOLD_FRAMES have gathered.
// If the headset refuses, `recording` stays 0 and the pump skips its reads.
void StartRecording() {
  VoiceState& v = sVoice;
  if (v.device == -1 || v.recording) return;
  v.record_samples = 0;
  v.out_frames = 0;
  v.out_holding = 1;
  v.out_read = v.out_write = 0;
  if (Headset_StartRecording(v.device) == HEADSET_OK) {
    Sys_Print("Start Recording\n");
    v.recording = 1;
  }
}

// The counterpart for incoming sound: the ring must fill to VOICE_HOLD_FRAMES before FeedAndRead
// takes frames from it.
void StartPlayback() {
  VoiceState& v = sVoice;
  if (v.device == -1 || v.playing) return;
  v.play_samples = 0;
  v.in_frames = 0;
  v.in_holding = 1;
  v.in_read = v.in_write = 0;
  if (Headset_StartPlayback(v.device) == HEADSET_OK) {
    Sys_Print("Starting playback\n");
    v.playing = 1;
  }
}

void StopRecording() {
  VoiceState& v = sVoice;
  if (!v.recording) return;
  Sys_Print("Stop recording\n");
  v.recording = 0;
  Headset_StopRecording(v.device);
}

void StopPlayback() {
  VoiceState& v = sVoice;
  if (!v.playing) return;
  Sys_Print("Stop playback\n");
  v.playing = 0;
  Headset_StopPlayback(v.device);
}

// Stops both streams, waits for the pending call, then closes. `device` is cleared last because
// every step before needs the handle. The pump goes back to idle so that it does not wait for a
// call on a closed handle.
void CloseDevice() {
  VoiceState& v = sVoice;
  if (v.device == -1) return;
  StopPlayback();
  StopRecording();
  // The library finishes its pending call within a few polls.
  for (int i = 0; i < 1000 && Headset_IsBusy(v.device); ++i) {
  }
  Headset_Close(v.device);
  Sys_Print("deinitialized headset\n");
  v.device = -1;
  v.pump_state = VOICE_PUMP_IDLE;
  v.io_bytes = 0;
}

// Looks for 16-bit mono whose rate range contains 8000 Hz, the form the GSM codec works on. A
// range of 8000 to 48000 fits, while the same range in stereo does not. The second loop bound
// keeps a count above HEADSET_MAX_FORMATS from reading past the list.
bool FormatListFits(const HeadsetFormat* list, i32 count) {
  for (i32 i = 0; i < count && i < HEADSET_MAX_FORMATS; ++i)
    if (list[i].rate_min <= 8000 && list[i].rate_max >= 8000 && list[i].bits == 16 && list[i].channels == 1)
      return true;
  return false;
}

int OpenDevice(int index, const HeadsetDescription* description) {
  VoiceState& v = sVoice;
  // Tested before CloseDevice, so an unsuitable device does not cost the one in use.
  if (!Voice_DeviceFits(description)) return 0;
  CloseDevice();
  // The same format serves recording and playback and matches what FormatListFits looked for.
  const HeadsetOpenParams params{1, 16, 8000, kOpenParam};
  i32 handle = -1;
  if (Headset_Open(index, &params, &params, &handle) != HEADSET_OK) return 0;
  v.device = handle;
  Sys_Print("Opened USB Audio Device\n");
  Headset_SetRecordingLevel(v.device, v.level_a);
  Headset_SetPlaybackLevel(v.device, v.level_b);
  StartRecording();
  StartPlayback();
  // Counts as opened even if a stream did not start; the `recording` and `playing` flags tell the
  // pump which of them run.
  return 1;
}

// Tries devices in index order until one opens; enumeration ends at the first index the library
// does not report as OK.
int OpenFirstDevice() {
  HeadsetDescription description{};
  for (int index = 0; Headset_Enumerate(index, &description) == HEADSET_OK; ++index)
    if (OpenDevice(index, &description)) return 1;
  return 0;
}

void DecodeFrame(const u8* frame, i16* out) {
  // gsm_decode takes a pointer to non-const bytes, hence the copy of the const frame.
  gsm_byte bytes[VOICE_FRAME_BYTES];
  std::memcpy(bytes, frame, VOICE_FRAME_BYTES);
  // A frame without the codec's mark is garbage from the peer: silence.
  if (!sDecoder || gsm_decode(sDecoder, bytes, out) != 0) std::memset(out, 0, VOICE_FRAME_SAMPLES * sizeof(i16));
}

void EncodeFrame(i16* samples, u8* out) {
  // Without an encoder the frame stays all zero. It then lacks the codec's mark, and DecodeFrame
  // turns such a frame into silence.
  gsm_byte bytes[VOICE_FRAME_BYTES] = {};
  if (sEncoder) gsm_encode(sEncoder, samples, bytes);
  std::memcpy(out, bytes, VOICE_FRAME_BYTES);
}

// Feed and read -> true when the pump stops for this step.
bool FeedAndRead() {
  VoiceState& v = sVoice;
  // Waiting samples sit at the end of play_buffer, so the oldest is at VOICE_BUFFER_SAMPLES -
  // play_samples. The condition guarantees room for at least one frame.
  if (!v.in_holding && v.play_samples <= VOICE_BUFFER_SAMPLES - VOICE_FRAME_SAMPLES && v.in_frames > 0) {
    i32 n = (VOICE_BUFFER_SAMPLES - v.play_samples) / VOICE_FRAME_SAMPLES;
    if (v.in_frames < n) n = v.in_frames;
    const i32 room = n * VOICE_FRAME_SAMPLES;
    // Slides the waiting samples left to free the end for new ones. With 50 waiting and two frames
    // of 160 to add, the 50 move left by 320, the frames fill the last 320 places and play_samples
    // becomes 370. The ranges may overlap, hence memmove.
    std::memmove(v.play_buffer + VOICE_BUFFER_SAMPLES - v.play_samples - room,
                 v.play_buffer + VOICE_BUFFER_SAMPLES - v.play_samples,
                 static_cast<size_t>(v.play_samples) * sizeof(i16));
    i16* at = v.play_buffer + VOICE_BUFFER_SAMPLES - room;
    for (i32 i = 0; i < n; ++i) {
      DecodeFrame(v.in_ring + v.in_read, at + i * VOICE_FRAME_SAMPLES);
      v.in_read = (v.in_read + VOICE_FRAME_BYTES) % VOICE_RING_BYTES;
    }
    v.in_frames -= n;
    v.play_samples += room;
  }
  // Once the ring runs low, feeding pauses until Voice_Receive has refilled it to
  // VOICE_HOLD_FRAMES, which gives one longer gap instead of many short ones.
  if (!v.in_holding && v.in_frames < VOICE_LOW_FRAMES) v.in_holding = 1;
  if (!v.recording) {
    v.pump_state = VOICE_PUMP_NO_READ;
    // False lets the pump go on to the write side in the same step, so playback works without
    // recording.
    return false;
  }
  // Two bytes per sample. The field carries the size asked for, and the pump reads the size moved
  // from it once the call is done, so it must not be changed in between.
  v.io_bytes = static_cast<u32>(VOICE_BUFFER_SAMPLES - v.record_samples) * 2u;
  if (Headset_ReadAsync(v.device, v.record_buffer + v.record_samples, &v.io_bytes) == HEADSET_OK) {
    v.pump_state = VOICE_PUMP_READING;
  } else {
    Sys_Print("lgAudARead failed, will miss some precious time\n");
    // Idle makes the next Voice_Pump try again.
    v.pump_state = VOICE_PUMP_IDLE;
  }
  return true;
}

// Encode and write -> true when the pump stops for this step. `encoded`
// counts the frames of this step; `visited` whether this step came here
// before.
bool EncodeAndWrite(i32* encoded, bool* visited) {
  VoiceState& v = sVoice;
  if (v.record_samples >= VOICE_FRAME_SAMPLES) {
    // Only whole frames are encoded and the rest waits at the front of the buffer. With frames of
    // 160, 400 samples make 2 frames and leave 80, to which the next read appends.
    const i32 whole = v.record_samples / VOICE_FRAME_SAMPLES;
    for (i32 i = 0; i < whole; ++i) {
      // A full ring loses the newest frame.
      if (v.out_frames >= VOICE_RING_FRAMES) continue;
      EncodeFrame(v.record_buffer + i * VOICE_FRAME_SAMPLES, v.out_ring + v.out_write);
      v.out_write = (v.out_write + VOICE_FRAME_BYTES) % VOICE_RING_BYTES;
      ++v.out_frames;
    }
    *encoded += whole;
    const i32 used = whole * VOICE_FRAME_SAMPLES;
    const i32 rest = v.record_samples - used;
    std::memmove(v.record_buffer, v.record_buffer + used, static_cast<size_t>(rest) * sizeof(i16));
    std::memset(v.record_buffer + rest, 0, static_cast<size_t>(VOICE_BUFFER_SAMPLES - rest) * sizeof(i16));
    v.record_samples = rest;
  }
  if (v.out_holding && v.out_frames >= VOICE_HOLD_FRAMES) v.out_holding = 0;
  v.io_bytes = static_cast<u32>(v.play_samples) * 2u;
  // While voice is disabled nothing is written, but the recorded samples above are still encoded.
  if (v.enabled && v.playing && v.io_bytes > 0) {
    if (Headset_WriteAsync(v.device, v.play_buffer + VOICE_BUFFER_SAMPLES - v.play_samples, &v.io_bytes) ==
        HEADSET_OK) {
      v.pump_state = VOICE_PUMP_WRITING;
    } else {
      Sys_Print("lgAudAWrite failed, will miss some precious time\n");
      v.pump_state = VOICE_PUMP_IDLE;
    }
    return true;
  }
  // With nothing to write, the step ends if it encoded something or has been here before;
  // otherwise it goes round once more to start a read. After an end here the state is still
  // VOICE_PUMP_ENCODE, so the next step passes through once and then reads.
  if (*encoded > 0 || *visited) return true;
  *visited = true;
  v.pump_state = VOICE_PUMP_AGAIN;
  return false;
}

}  // namespace

VoiceState* Voice_GetState() { return &sVoice; }

// The encoder pointer doubles as the "already made" mark, so repeated calls keep the codec states.
void Voice_CodecInit() {
  if (sEncoder) return;
  // The reference initialisation: every field zero, the reconstruction lag
  // at 40.
  sEncoder = gsm_create();
  sDecoder = gsm_create();
}

void HeadsetInit() {
  // Cleared before Headset_Init receives the hint's address, so the reset cannot wipe what that
  // call stores there.
  sVoice = VoiceState{};
  Headset_Init(&sVoice.hotplug_hint);
  sVoice.initialized = 1;
  Voice_CodecInit();
}

// `device` becomes -1 first, so the CloseDevice inside OpenDevice finds nothing to close. The
// levels are set before opening because OpenDevice passes them to the headset. `started` becomes 1
// even when no device was found, so that Voice_Pump can open one later.
int Voice_Start() {
  VoiceState& v = sVoice;
  v.started = 0;
  v.device = -1;
  v.hotplug_hint = 2;
  v.enabled = 1;
  v.level_b = VOICE_LEVEL_EAR;
  v.level_a = VOICE_LEVEL_MIC;
  const int opened = OpenFirstDevice();
  v.started = 1;
  return opened;
}

void Voice_Stop() {
  if (!sVoice.started) return;
  CloseDevice();
  sVoice.started = 0;
}

int Voice_IsStarted() { return sVoice.started; }
int Voice_IsOpen() { return sVoice.started && sVoice.device != -1; }

void Voice_SetEnabled(int flag) {
  if (sVoice.started) sVoice.enabled = flag != 0;
}

// Turns a factor into a level from 0 to 100: 0.5 gives 50, 1.5 is cut to 100, and zero, a negative
// value or a NaN gives 0. The level is kept without a device and applied at the next open.
void Voice_SetVolume(f32 volume) {
  VoiceState& v = sVoice;
  if (!v.started) return;
  i32 level = volume > 0.0f ? static_cast<i32>(100.0f * volume) : 0;
  if (level > 100) level = 100;
  v.level_b = level;
  if (v.device != -1) Headset_SetPlaybackLevel(v.device, v.level_b);
}

int Voice_DeviceFits(const HeadsetDescription* d) {
  return d && FormatListFits(d->record, d->record_count) && FormatListFits(d->playback, d->playback_count);
}

void Voice_Pump() {
  VoiceState& v = sVoice;
  if (!v.started) return;
  Headset_Service();
  const bool pending = v.pump_state == VOICE_PUMP_READING || v.pump_state == VOICE_PUMP_WRITING;
  // A device change waits until no call is in flight, since closing would cut into a pending read
  // or write. Setting the hint to 2 marks the change as handled.
  if (!pending && v.hotplug_hint == 1) {
    v.hotplug_hint = 2;
    CloseDevice();
    // CloseDevice returns early when no device was open, so the state is reset here as well.
    v.pump_state = VOICE_PUMP_IDLE;
    OpenFirstDevice();
  }
  if (v.device == -1) return;
  // Both are local to one call, so each step judges afresh whether it has made progress.
  i32 encoded = 0;
  bool visited = false;
  for (int cycle = 0; cycle < kPumpCycleLimit; ++cycle) {
    switch (v.pump_state) {
      case VOICE_PUMP_IDLE:
      case VOICE_PUMP_AGAIN:
        v.pump_state = VOICE_PUMP_FEED;
        if (FeedAndRead()) return;
        break;
      case VOICE_PUMP_FEED:
        if (FeedAndRead()) return;
        break;
      case VOICE_PUMP_READING: {
        if (Headset_IsBusy(v.device)) return;
        i32 got = static_cast<i32>(v.io_bytes / 2);
        // Limits the count to the free space, so record_samples cannot pass the end of the buffer.
        if (got > VOICE_BUFFER_SAMPLES - v.record_samples) got = VOICE_BUFFER_SAMPLES - v.record_samples;
        v.record_samples += got;
        v.pump_state = VOICE_PUMP_ENCODE;
        if (EncodeAndWrite(&encoded, &visited)) return;
        break;
      }
      case VOICE_PUMP_NO_READ:
      case VOICE_PUMP_ENCODE:
        v.pump_state = VOICE_PUMP_ENCODE;
        if (EncodeAndWrite(&encoded, &visited)) return;
        break;
      case VOICE_PUMP_WRITING: {
        if (Headset_IsBusy(v.device)) return;
        i32 done = static_cast<i32>(v.io_bytes / 2);
        if (done > v.play_samples) done = v.play_samples;
        // The unplayed samples already lie at the end of the buffer, so lowering the count is
        // enough. With 800 waiting and 640 written, the last 160 places remain and the next write
        // starts there.
        v.play_samples -= done;
        v.pump_state = VOICE_PUMP_FEED;
        if (FeedAndRead()) return;
        break;
      }
      default:
        v.pump_state = VOICE_PUMP_IDLE;
        return;
    }
  }
}

int Voice_ReadEncoded(u8* buffer, int capacity) {
  VoiceState& v = sVoice;
  if (v.device == -1 || !v.enabled || !v.started || !v.recording || !buffer) return 0;
  if (v.out_holding) return 0;
  // Below VOICE_LOW_FRAMES sending pauses until EncodeAndWrite has gathered VOICE_HOLD_FRAMES
  // again.
  if (v.out_frames < VOICE_LOW_FRAMES) {
    v.out_holding = 1;
    return 0;
  }
  i32 n = v.out_frames;
  // Only whole frames are handed out: with frames of 33 bytes, a capacity of 100 gives at most 3
  // frames, 99 bytes.
  if (capacity < n * VOICE_FRAME_BYTES) n = capacity / VOICE_FRAME_BYTES;
  for (i32 i = 0; i < n; ++i) {
    std::memcpy(buffer + i * VOICE_FRAME_BYTES, v.out_ring + v.out_read, VOICE_FRAME_BYTES);
    v.out_read = (v.out_read + VOICE_FRAME_BYTES) % VOICE_RING_BYTES;
  }
  v.out_frames -= n;
  return n * VOICE_FRAME_BYTES;
}

int Voice_Receive(const u8* data, int length) {
  VoiceState& v = sVoice;
  if (v.device == -1 || !v.enabled || !v.started || !v.playing || !data) return 0;
  if (length < VOICE_FRAME_BYTES) return 0;
  int stored = 0;
  // Takes whole frames and ignores a shorter tail: with frames of 33 bytes, 70 bytes store 2
  // frames and leave 4 bytes unused.
  for (int at = 0; at + VOICE_FRAME_BYTES <= length; at += VOICE_FRAME_BYTES) {
    if (v.in_frames >= VOICE_RING_FRAMES) {
      // The oldest frame leaves, decoded so the decoder follows the stream.
      i16 scratch[VOICE_FRAME_SAMPLES];
      DecodeFrame(v.in_ring + v.in_read, scratch);
      v.in_read = (v.in_read + VOICE_FRAME_BYTES) % VOICE_RING_BYTES;
      --v.in_frames;
    }
    std::memcpy(v.in_ring + v.in_write, data + at, VOICE_FRAME_BYTES);
    v.in_write = (v.in_write + VOICE_FRAME_BYTES) % VOICE_RING_BYTES;
    ++v.in_frames;
    ++stored;
  }
  if (v.in_holding && v.in_frames >= VOICE_HOLD_FRAMES) v.in_holding = 0;
  return stored > 0;
}

void Online_VoiceStep() {
  OnlineChallenge* c = Online_GetChallenge();
  if (c->voice_sending) Voice_Pump();
  // Runs only when the flag and the device's real state differ, so flipping the flag makes them
  // agree. Opening thereby enables voice and closing disables it, once per change.
  if ((c->voice_receiving != 0) != (Voice_IsOpen() != 0)) {
    c->voice_receiving = c->voice_receiving ? 0 : 1;
    Voice_SetEnabled(c->voice_receiving);
    Voice_SetVolume(1.0f);
  }
  if (!c->voice_receiving) return;
  u8 message[LINK_HEADER_SIZE + VOICE_SEND_CAPACITY] = {};
  // The frames go directly behind the space for the link header, so the message can be sent
  // without another copy.
  const int n = Voice_ReadEncoded(message + LINK_HEADER_SIZE, VOICE_SEND_CAPACITY);
  // No message goes out while the ring is holding or empty.
  if (n <= 0) return;
  message[2] = LINK_MSG_VOICE;
  Online_SendMatchPlain(message, LINK_HEADER_SIZE + n);
}
