// The headset's backends: none, the test device (files or test controls)
// and SDL2's capture and playback queues.
#include "platform/headset.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audioout.h"
#include "platform/sys.h"

namespace {

// Headset_Init picks the test backend when VARDLE_TEST_HEADSET is set and not empty, otherwise SDL
// unless the run is headless. With none, enumeration finds no device, so nothing can be opened.
enum Backend : int { BACKEND_NONE = 0, BACKEND_TEST = 1, BACKEND_SDL = 2 };
// Reads and writes share one slot: a second call of either kind is refused until Headset_IsBusy or
// Headset_Close finishes the first.
enum Pending : int { PENDING_NONE = 0, PENDING_READ = 1, PENDING_WRITE = 2 };

constexpr int kMaxTestDevices = 8;
constexpr int kQueueSamples = 8192;  // about one second at 8,000 Hz each way
constexpr i32 kHandle = 1;           // the one device open at a time
constexpr u32 kSdlPlayLimitBytes = 3200;  // 0.2 s queued before writes wait

// A fixed ring of samples; a push past its room drops the oldest.
struct SampleRing {
  // The live samples are the count entries from head on, wrapping at the end of the array.
  i16 samples[kQueueSamples];
  int head = 0;
  int count = 0;
  void Clear() { head = count = 0; }
  int Room() const { return kQueueSamples - count; }
  void Push(i16 s) {
    // On a full ring head steps past the oldest sample and the new one takes its slot: head 0,
    // count 8192 become head 1, count 8191, and (1 + 8191) % 8192 = 0.
    if (count == kQueueSamples) {
      head = (head + 1) % kQueueSamples;
      --count;
    }
    samples[(head + count) % kQueueSamples] = s;
    ++count;
  }
  // The caller must check that count is above 0; popping an empty ring would take count to -1.
  i16 Pop() {
    const i16 s = samples[head];
    head = (head + 1) % kQueueSamples;
    --count;
    return s;
  }
};

// The headset library's state: cleared by Headset_Init; never saved.
struct HeadsetHost {
  Backend backend = BACKEND_NONE;
  // Borrowed from the caller of Headset_Init and set to 1 on a device change, so it must stay
  // valid until the next init replaces it. Null means no signal.
  i32* hint = nullptr;
  // The device open, -1 none.
  int open_index = -1;
  bool recording = false, playing = false;
  // The pending asynchronous call.
  Pending pending = PENDING_NONE;
  // buffer and bytes belong to the caller and must stay valid until FinishCall has moved the data
  // and stored the byte count.
  void* buffer = nullptr;
  u32* bytes = nullptr;
  u32 requested = 0;
  int polls_left = 0;
  // The test device.
  HeadsetDescription devices[kMaxTestDevices];
  int device_count = 0;
  int busy_polls = 1;
  bool fail_read = false, fail_write = false;
  bool files = false;
  std::vector<i16> mic_file;  // the whole microphone file, read at start-up
  // Runs on past the end of the file, where silence is read instead.
  size_t mic_pos = 0;
  std::FILE* ear_file = nullptr;
  std::string ear_path;
  u32 ear_written = 0;       // samples in the earpiece file
  u32 clock_fraction = 0;    // 8000 x steps modulo 60
  SampleRing mic, ear;
  HeadsetTestCounts counts{};
  // SDL.
  bool sdl_started = false;
  // 0 means no device, which the start and stop calls test before touching SDL.
  SDL_AudioDeviceID sdl_capture = 0, sdl_playback = 0;
};
HeadsetHost gHost;

HeadsetDescription StandardDevice() {
  HeadsetDescription d{};
  d.record[0] = HeadsetFormat{HEADSET_TEST_RATE, HEADSET_TEST_RATE, 16, 1};
  d.record_count = 1;
  d.playback[0] = HeadsetFormat{HEADSET_TEST_RATE, HEADSET_TEST_RATE, 16, 1};
  d.playback_count = 1;
  return d;
}

// Building the value from bytes works for any alignment and host byte order. The top byte is
// widened first, since as an int a value of 128 or more shifted by 24 would run into the sign bit.
u32 ReadLE32At(const u8* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24); }
u16 ReadLE16At(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }

// Reads a PCM WAV file of 8,000 Hz mono 16-bit -> false with a message when
// it is missing or of another kind.
bool ReadMicFile(const char* path, std::vector<i16>* out) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) {
    Sys_Warnf("headset: cannot read %s\n", path);
    return false;
  }
  std::vector<u8> data;
  u8 chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.insert(data.end(), chunk, chunk + n);
  std::fclose(f);
  if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0) {
    Sys_Warnf("headset: %s is not a WAV file\n", path);
    return false;
  }
  bool formatOk = false;
  size_t pos = 12;
  // Walks the RIFF chunks, each a 4-byte id and a 4-byte size followed by the body. A 16-byte fmt
  // chunk at 12 has its body at 20, so the next chunk starts at 36.
  while (pos + 8 <= data.size()) {
    const u32 size = ReadLE32At(data.data() + pos + 4);
    const size_t body = pos + 8;
    // The loop condition guarantees body <= data.size(), so the subtraction cannot wrap, whatever
    // size the file claims.
    if (size > data.size() - body) break;
    if (std::memcmp(data.data() + pos, "fmt ", 4) == 0 && size >= 16) {
      const u8* p = data.data() + body;
      formatOk = ReadLE16At(p) == 1 && ReadLE16At(p + 2) == 1 && ReadLE32At(p + 4) == HEADSET_TEST_RATE &&
                 ReadLE16At(p + 14) == 16;
    } else if (std::memcmp(data.data() + pos, "data", 4) == 0) {
      // The format must be known before the samples are accepted, so a data chunk ahead of a
      // fitting fmt chunk rejects the file.
      if (!formatOk) break;
      out->resize(size / 2);
      for (size_t i = 0; i < out->size(); ++i)
        (*out)[i] = static_cast<i16>(ReadLE16At(data.data() + body + 2 * i));
      return true;
    }
    // Chunk bodies are padded to an even length: a 5-byte body takes up 6 bytes.
    pos = body + size + (size & 1);
  }
  Sys_Warnf("headset: %s is not 8000 Hz mono 16-bit PCM\n", path);
  return false;
}

void WriteEarHeader() {
  if (!gHost.ear_file) return;
  u8 header[AUDIOOUT_WAV_HEADER_BYTES];
  AudioOut_WavHeader(header, gHost.ear_written, HEADSET_TEST_RATE, 1);
  // Overwrites the header in place with the current sample count, then returns to the end so that
  // the next samples are appended.
  std::fseek(gHost.ear_file, 0, SEEK_SET);
  std::fwrite(header, 1, sizeof header, gHost.ear_file);
  std::fseek(gHost.ear_file, 0, SEEK_END);
}

void EarAppend(const i16* samples, int count) {
  if (!gHost.ear_file || count <= 0) return;
  // Samples go out low byte first, as WAV stores them, in blocks of at most 256: 600 samples
  // become blocks of 256, 256 and 88.
  u8 bytes[2 * 256];
  int done = 0;
  while (done < count) {
    const int n = count - done < 256 ? count - done : 256;
    for (int i = 0; i < n; ++i) {
      const u16 v = static_cast<u16>(samples[done + i]);
      bytes[2 * i] = static_cast<u8>(v);
      bytes[2 * i + 1] = static_cast<u8>(v >> 8);
    }
    std::fwrite(bytes, 1, static_cast<size_t>(2 * n), gHost.ear_file);
    done += n;
  }
  gHost.ear_written += static_cast<u32>(count);
  // The sizes follow every step, so a halted run leaves a whole file.
  WriteEarHeader();
  std::fflush(gHost.ear_file);
}

bool OpenTestFiles(const char* spec) {
  const char* comma = std::strchr(spec, ',');
  if (!comma) {
    Sys_Warnf("headset: VARDLE_TEST_HEADSET wants MIC.wav,EAR.wav\n");
    return false;
  }
  // The first comma splits the two paths, so the microphone path cannot contain one, while the
  // earpiece path can.
  const std::string micPath(spec, static_cast<size_t>(comma - spec));
  gHost.ear_path = comma + 1;
  // The microphone file is checked before the earpiece file is opened, because opening with "wb"
  // empties it.
  if (!ReadMicFile(micPath.c_str(), &gHost.mic_file)) return false;
  gHost.ear_file = std::fopen(gHost.ear_path.c_str(), "wb");
  if (!gHost.ear_file) {
    Sys_Warnf("headset: cannot write %s\n", gHost.ear_path.c_str());
    return false;
  }
  gHost.ear_written = 0;
  // Reserves the header's room before any samples; later rewrites would otherwise overwrite the
  // first of them.
  WriteEarHeader();
  return true;
}

void SetHint() {
  if (gHost.hint) *gHost.hint = 1;
}

// ---- SDL ----

bool SdlStart() {
  // SDL audio starts on the first enumeration, not in Headset_Init. A failure is not remembered,
  // so the next call tries again.
  if (gHost.sdl_started) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  gHost.sdl_started = true;
  return true;
}

void SdlCloseDevices() {
  if (gHost.sdl_capture) SDL_CloseAudioDevice(gHost.sdl_capture);
  if (gHost.sdl_playback) SDL_CloseAudioDevice(gHost.sdl_playback);
  gHost.sdl_capture = gHost.sdl_playback = 0;
}

int SdlOpen(int index) {
  const char* name = SDL_GetAudioDeviceName(index, 1);
  if (!name) return HEADSET_ERROR;
  // The callback stays null, which puts both devices in SDL's queue mode; FinishCall's queue and
  // dequeue calls depend on that.
  SDL_AudioSpec want{};
  want.freq = HEADSET_TEST_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 256;
  SDL_AudioSpec have{};
  // Allowing no changes (the last 0) makes SDL convert to the wanted format, so have needs no
  // check. Capture uses the named device, playback the system default, and both stay paused until
  // started.
  gHost.sdl_capture = SDL_OpenAudioDevice(name, 1, &want, &have, 0);
  gHost.sdl_playback = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  // The headset needs both directions, so if one fails the other is closed again.
  if (!gHost.sdl_capture || !gHost.sdl_playback) {
    SdlCloseDevices();
    return HEADSET_ERROR;
  }
  return HEADSET_OK;
}

// Carries out the pending transfer without waiting, reports the bytes moved and empties the slot.
// A short count or 0 is a normal result. The caller must know that a call is pending, since bytes
// is written through without a test.
void FinishCall() {
  HeadsetHost& h = gHost;
  u32 done = 0;
  if (h.backend == BACKEND_SDL) {
    if (h.pending == PENDING_READ && h.sdl_capture) {
      done = SDL_DequeueAudio(h.sdl_capture, h.buffer, h.requested & ~1u);
    } else if (h.pending == PENDING_WRITE && h.sdl_playback) {
      // A write is queued whole or not at all. The limit looks at what is queued beforehand, so
      // one write may pass it: with 3000 bytes queued, 320 more are taken, and at 3320 the next
      // write reports 0 bytes.
      if (SDL_GetQueuedAudioSize(h.sdl_playback) < kSdlPlayLimitBytes &&
          SDL_QueueAudio(h.sdl_playback, h.buffer, h.requested & ~1u) == 0)
        done = h.requested & ~1u;
    }
  } else if (h.pending == PENDING_READ) {
    i16* out = static_cast<i16*>(h.buffer);
    // Whole samples are moved: a request for 7 bytes asks for 3 samples, and with 2 waiting the
    // call reports 4 bytes.
    int n = static_cast<int>(h.requested / 2);
    if (n > h.mic.count) n = h.mic.count;
    for (int i = 0; i < n; ++i) out[i] = h.mic.Pop();
    done = static_cast<u32>(2 * n);
  } else if (h.pending == PENDING_WRITE) {
    const i16* in = static_cast<const i16*>(h.buffer);
    int n = static_cast<int>(h.requested / 2);
    // Limiting the write to the free room keeps Push from dropping samples still waiting to be
    // played.
    if (n > h.ear.Room()) n = h.ear.Room();
    for (int i = 0; i < n; ++i) h.ear.Push(in[i]);
    done = static_cast<u32>(2 * n);
  }
  *h.bytes = done;
  h.pending = PENDING_NONE;
  h.buffer = nullptr;
  h.bytes = nullptr;
}

int StartCall(Pending kind, void* buffer, u32* bytes) {
  HeadsetHost& h = gHost;
  if (h.open_index < 0 || h.pending != PENDING_NONE || !bytes) return HEADSET_ERROR;
  // An armed failure is used up here by one read. A read refused because recording is off clears
  // it too.
  if (kind == PENDING_READ && (h.fail_read || !h.recording)) {
    h.fail_read = false;
    return HEADSET_ERROR;
  }
  if (kind == PENDING_WRITE && (h.fail_write || !h.playing)) {
    h.fail_write = false;
    return HEADSET_ERROR;
  }
  h.pending = kind;
  h.buffer = buffer;
  h.bytes = bytes;
  // Taken now because the same variable receives the result when the call finishes.
  h.requested = *bytes;
  h.polls_left = h.backend == BACKEND_SDL ? 0 : h.busy_polls;
  if (kind == PENDING_READ) ++h.counts.reads;
  else ++h.counts.writes;
  return HEADSET_OK;
}

// The handle is the same for every open, so it is open_index that tells whether a device is open.
bool ValidHandle(i32 handle) { return handle == kHandle && gHost.open_index >= 0; }

}  // namespace

int Headset_Init(i32* hint) {
  // Must run before the backend changes: closing an open device looks at the old backend to decide
  // whether SDL devices need closing.
  Headset_Shutdown();
  gHost.hint = hint;
  gHost.backend = BACKEND_NONE;
  gHost.counts = HeadsetTestCounts{};
  gHost.counts.last_open_index = -1;
  const char* spec = std::getenv("VARDLE_TEST_HEADSET");
  if (spec && *spec) {
    gHost.backend = BACKEND_TEST;
    gHost.devices[0] = StandardDevice();
    gHost.device_count = 1;
    gHost.busy_polls = 1;
    gHost.files = OpenTestFiles(spec);
    // The test backend stays selected with no devices, so bad test files do not fall back to real
    // hardware.
    if (!gHost.files) gHost.device_count = 0;
  } else if (!Host_GetOptions().headless) {
    gHost.backend = BACKEND_SDL;
  }
  return HEADSET_OK;
}

int Headset_Enumerate(int index, HeadsetDescription* out) {
  if (index < 0 || !out) return HEADSET_NO_DEVICE;
  switch (gHost.backend) {
    case BACKEND_TEST:
      if (index >= gHost.device_count) return HEADSET_NO_DEVICE;
      *out = gHost.devices[index];
      return HEADSET_OK;
    case BACKEND_SDL:
      // SDL may answer -1 when it cannot list the devices; as index is at least 0, that also ends
      // as no device.
      if (!SdlStart() || index >= SDL_GetNumAudioDevices(1)) return HEADSET_NO_DEVICE;
      // SDL converts to and from the device's own rate.
      *out = HeadsetDescription{};
      out->record[0] = HeadsetFormat{8000, 48000, 16, 1};
      out->record_count = 1;
      out->playback[0] = out->record[0];
      out->playback_count = 1;
      return HEADSET_OK;
    default:
      return HEADSET_NO_DEVICE;
  }
}

int Headset_Open(int index, const HeadsetOpenParams* record, const HeadsetOpenParams* playback, i32* handle) {
  if (!record || !playback || !handle || gHost.open_index >= 0) return HEADSET_ERROR;
  HeadsetDescription d{};
  if (Headset_Enumerate(index, &d) != HEADSET_OK) return HEADSET_ERROR;
  // The rate may lie anywhere in a format's range, both ends included, but bits and channels must
  // match exactly.
  auto fits = [](const HeadsetFormat* list, int count, const HeadsetOpenParams* p) {
    for (int i = 0; i < count && i < HEADSET_MAX_FORMATS; ++i)
      if (list[i].rate_min <= p->rate && list[i].rate_max >= p->rate && list[i].bits == p->bits &&
          list[i].channels == p->channels)
        return true;
    return false;
  };
  if (!fits(d.record, d.record_count, record) || !fits(d.playback, d.playback_count, playback)) return HEADSET_ERROR;
  // The last step that can fail, placed before the state changes, so a refused open leaves no
  // device half open.
  if (gHost.backend == BACKEND_SDL && SdlOpen(index) != HEADSET_OK) return HEADSET_ERROR;
  gHost.open_index = index;
  gHost.recording = gHost.playing = false;
  gHost.pending = PENDING_NONE;
  gHost.mic.Clear();
  gHost.ear.Clear();
  ++gHost.counts.opens;
  gHost.counts.last_open_index = index;
  *handle = kHandle;
  return HEADSET_OK;
}

int Headset_Close(i32 handle) {
  if (!ValidHandle(handle)) return HEADSET_ERROR;
  // A pending call is completed rather than dropped, so its caller still gets a byte count. This
  // must precede closing the SDL devices, which the transfer uses.
  if (gHost.pending != PENDING_NONE) FinishCall();
  if (gHost.backend == BACKEND_SDL) SdlCloseDevices();
  gHost.open_index = -1;
  gHost.recording = gHost.playing = false;
  ++gHost.counts.closes;
  return HEADSET_OK;
}

int Headset_SetRecordingLevel(i32 handle, int level) {
  if (!ValidHandle(handle)) return HEADSET_ERROR;
  gHost.counts.record_level = level;
  return HEADSET_OK;
}

int Headset_SetPlaybackLevel(i32 handle, int level) {
  if (!ValidHandle(handle)) return HEADSET_ERROR;
  gHost.counts.playback_level = level;
  return HEADSET_OK;
}

int Headset_StartRecording(i32 handle) {
  if (!ValidHandle(handle)) return HEADSET_ERROR;
  gHost.recording = true;
  if (gHost.sdl_capture) SDL_PauseAudioDevice(gHost.sdl_capture, 0);
  return HEADSET_OK;
}

int Headset_StopRecording(i32 handle) {
  if (!ValidHandle(handle)) return HEADSET_ERROR;
  // Samples already in the test ring and a pending read are left alone; new reads are refused
  // until recording starts again.
  gHost.recording = false;
  if (gHost.sdl_capture) SDL_PauseAudioDevice(gHost.sdl_capture, 1);
  return HEADSET_OK;
}

int Headset_StartPlayback(i32 handle) {
  if (!ValidHandle(handle)) return HEADSET_ERROR;
  gHost.playing = true;
  if (gHost.sdl_playback) SDL_PauseAudioDevice(gHost.sdl_playback, 0);
  return HEADSET_OK;
}

int Headset_StopPlayback(i32 handle) {
  if (!ValidHandle(handle)) return HEADSET_ERROR;
  gHost.playing = false;
  if (gHost.sdl_playback) SDL_PauseAudioDevice(gHost.sdl_playback, 1);
  return HEADSET_OK;
}

int Headset_ReadAsync(i32 handle, void* buffer, u32* bytes) {
  if (!ValidHandle(handle)) return HEADSET_ERROR;
  return StartCall(PENDING_READ, buffer, bytes);
}

int Headset_WriteAsync(i32 handle, const void* buffer, u32* bytes) {
  if (!ValidHandle(handle)) return HEADSET_ERROR;
  return StartCall(PENDING_WRITE, const_cast<void*>(buffer), bytes);
}

int Headset_IsBusy(i32 handle) {
  if (!ValidHandle(handle) || gHost.pending == PENDING_NONE) return 0;
  // Polling is what moves a call along: with busy_polls = 1 the first poll answers 1, and the
  // second does the transfer and answers 0.
  if (gHost.polls_left > 0) {
    --gHost.polls_left;
    return 1;
  }
  FinishCall();
  return 0;
}

void Headset_Service() {
  HeadsetHost& h = gHost;
  if (h.backend == BACKEND_SDL && h.sdl_started) {
    SDL_Event events[8];
    // Takes up to 8 device events out of SDL's queue, and one is enough to set the hint.
    // SDL_PeepEvents does not pump, so it sees events already gathered.
    const int n = SDL_PeepEvents(events, 8, SDL_GETEVENT, SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED);
    if (n > 0) SetHint();
    return;
  }
  if (h.backend != BACKEND_TEST || !h.files || h.open_index < 0) return;
  // 8000 samples a second at 60 steps: 133 or 134 a step.
  h.clock_fraction += HEADSET_TEST_RATE;
  // The remainder carries over: from 0, three steps give 133, 133 and 134 samples with 20, 40 and
  // 0 left, exactly 400 in 3/60 s.
  const int n = static_cast<int>(h.clock_fraction / 60);
  h.clock_fraction %= 60;
  i16 played[160];
  for (int i = 0; i < n; ++i) {
    const i16 s = h.mic_pos < h.mic_file.size() ? h.mic_file[h.mic_pos] : 0;
    // Moves on even while not recording, so the file keeps time with the steps for as long as a
    // device is open.
    ++h.mic_pos;
    if (h.recording) h.mic.Push(s);
    // Silence fills the gaps when playback is off or the ring is empty, so the earpiece file grows
    // at the same pace as the microphone is read.
    played[i] = (h.playing && h.ear.count > 0) ? h.ear.Pop() : 0;
  }
  EarAppend(played, n);
}

void Headset_Shutdown() {
  // Closing comes first because it may finish a transfer and close SDL devices, which need the
  // audio subsystem that is shut down below.
  if (gHost.open_index >= 0) Headset_Close(kHandle);
  if (gHost.ear_file) {
    WriteEarHeader();
    std::fclose(gHost.ear_file);
    gHost.ear_file = nullptr;
  }
  if (gHost.sdl_started) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gHost.sdl_started = false;
  }
  gHost.files = false;
  gHost.mic_file.clear();
  gHost.mic_pos = 0;
  gHost.clock_fraction = 0;
  gHost.fail_read = gHost.fail_write = false;
}

// ---- Test controls ----

void Headset_TestUse(const HeadsetDescription* devices, int count, int busyPolls) {
  // Also leaves files off, so Headset_Service moves nothing here and tests pass samples with
  // Headset_TestFeed and Headset_TestTake.
  Headset_Shutdown();
  gHost.backend = BACKEND_TEST;
  gHost.device_count = 0;
  for (int i = 0; i < count && i < kMaxTestDevices; ++i) gHost.devices[gHost.device_count++] = devices[i];
  gHost.busy_polls = busyPolls;
  gHost.counts = HeadsetTestCounts{};
  gHost.counts.last_open_index = -1;
}

HeadsetDescription Headset_TestStandardDevice() { return StandardDevice(); }

void Headset_TestFeed(const i16* samples, int count) {
  // Goes straight into the ring, recording or not. Headset_Open clears the ring, so feed after
  // opening.
  for (int i = 0; i < count; ++i) gHost.mic.Push(samples[i]);
}

int Headset_TestTake(i16* out, int max) {
  // Stands in for the earpiece: draining the ring makes room for later writes.
  int n = 0;
  while (n < max && gHost.ear.count > 0) out[n++] = gHost.ear.Pop();
  return n;
}

void Headset_TestFailNext(int read, int write) {
  // Both flags are set on every call, so passing 0 disarms an earlier request.
  gHost.fail_read = read != 0;
  gHost.fail_write = write != 0;
}

void Headset_TestSignalChange() { SetHint(); }

HeadsetTestCounts Headset_TestCounts() { return gHost.counts; }
