// The voice player: voices over their own streams and channels 2-7, clip
// queues and chains, and the clocks that end clips the library never ends.
#include "sound/voice.h"

#include <cmath>
#include <cstring>
#include <new>

#include "base/event.h"
#include "base/mem.h"
#include "core/ps2main.h"
#include "core/skeleton.h"
#include "disc/skyfs.h"
#include "platform/sndlib.h"
#include "platform/sys.h"
#include "sound/sfx_local.h"
#include "sound/sound.h"

// Keeps a set of voices, each bound to one stream with its own sound buffer, and drives them from
// a per-update pass. Voice_Create opens the stream; Voice_Play or Voice_PlayPair hands a clip to
// PlayClip, which issues the library commands and restarts the clock. VoiceStream_UpdateAll then
// watches for the clip's end, and FinishClip frees the voice, posts the done event and starts a
// chained clip. Queued clips wait for Voice_ServiceQueues, so both passes must keep being called.
// Voice.state and VoiceStream.playing describe one playback from two sides and change together on
// play, finish and stop.
struct VoiceStream {
  i32 slot;
  u32 ownsSlot;
  u16 channel;
  u16 stream;
  u32 playing;
  Voice* owner;
  u32 chainSector;  // bytes (sector x 2048)
  u32 chainLength;
  u32 chainClip;
  u32 chainArmed;
  f32 volume;
  u32 bufferSize;
  f32 startTime;
  // A point on the main clock's scale, not a length: it starts at startTime and gains one step per
  // update while audio is not paused, so elapsed - startTime is the time played.
  f32 elapsed;
  f32 duration;
  u32 clip;
  u32 doneTag;  // VOICE_DONE_*: event 71's second word
  // The library has reported the stream active since the clip's play. A
  // play asked for outside the update (on a game event) reaches the
  // library only at the update's flush, so until then the stream still
  // shows the previous clip's end, which must not end this one.
  u32 started;
};

// The three queue arrays share an index; entries 0 to queued - 1 are waiting, with the oldest at
// 0.
struct Voice {
  VoiceStream* stream;
  u32 queueSector[VOICE_QUEUE];
  u32 queueLength[VOICE_QUEUE];
  u32 queueClip[VOICE_QUEUE];
  u32 queued;
  f32 volume;
  i32 slot;
  u8 state;  // 0 idle, 2 playing
};

namespace {

struct VoicePlayer {
  Voice* voices[VOICE_MAX];
  u32 count;
};

struct VoiceStreamGroup {
  u32 count;
  u32 nextChannel;
  u32 nextStream;
  VoiceStream* streams[VOICE_MAX];
};

VoicePlayer* sPlayer = nullptr;
VoiceStreamGroup sGroup = {0, VOICE_FIRST_STREAM, VOICE_FIRST_STREAM, {}};
u32 sDropped = 0;

void PlayClip(VoiceStream* s, u32 length, u32 sector, u32 clip, f32 volume) {
  // Sixteen bytes hold 28 samples, counted here at 22,050 a second: a length of 16384 is 1024
  // blocks, 28,672 samples, about 1.3 s.
  s->duration = 28.0f * static_cast<f32>(length) / 16.0f / 22050.0f;
  s->startTime = Main_GetTimeSeconds();
  s->elapsed = s->startTime;
  s->playing = 1;
  s->started = 0;
  s->chainArmed = 0;
  s->volume = volume;
  s->clip = clip;
  SOUND_Command(SOUND_CMD_POSITION_SLOT, {s->slot, static_cast<i32>(sector * 2048u), static_cast<i32>(length)});
  const i32 side = static_cast<i32>(4096.0f * volume);
  SOUND_PlayStream(s->slot, s->stream, s->channel, side, side, VOICE_PITCH, SOUND_STREAM_ONCE, 0, 0);
  SfxLog_Clip(clip, static_cast<i32>(s->stream) - VOICE_FIRST_STREAM);
}

void FinishClip(VoiceStream* s) {
  s->playing = 0;
  s->owner->state = 0;
  // Posted before the chain starts, because PlayClip overwrites s->clip with the chained clip's
  // id.
  Event_Post(EVT_SOUND_DONE, s->clip, s->doneTag);
  if (s->chainArmed) {
    s->owner->state = 2;
    PlayClip(s, s->chainLength, s->chainSector / 2048u, s->chainClip, s->volume);
  }
}

void UpdateStream(VoiceStream* s) {
  SoundStreamStatus status{};
  if (!s->playing || !SOUND_GetStreamStatus(s->stream, &status)) return;
  if (status.active) s->started = 1;
  if (!Audio_IsPaused()) s->elapsed += AUDIO_STEP_SECONDS;
  // The clock's own end, for a stream whose end the library does not report: a 2 s clip is
  // finished once 5 s have been played.
  if (s->elapsed - s->startTime >= s->duration + VOICE_GRACE_SECONDS) {
    // The stop goes out before FinishClip, which may start the chained clip on this same stream;
    // the other way round it would stop the new clip.
    SOUND_Command(SOUND_CMD_STOP_STREAM, {s->stream});
    FinishClip(s);
    return;
  }
  if (s->started && !status.active && status.endFlag) {
    FinishClip(s);
    return;
  }
  if (!status.endFlag && std::fabs(Main_GetTimeSeconds() - s->startTime) >= VOICE_TIMEOUT_SECONDS) {
    // The clip's listeners wait for its end, so the stop ends it too.
    Sys_Trace("audio: clip %u stopped after 10 s", static_cast<unsigned>(s->clip));
    const u32 clip = s->clip;
    // Voice_Stop also disarms the chain, so after a timeout the second clip of a pair is not
    // started, unlike in FinishClip. It posts nothing itself, hence the event below.
    Voice_Stop(s->owner);
    Event_Post(EVT_SOUND_DONE, clip, s->doneTag);
  }
}

// Event 71 speaks for effects, the organ and the commentary alike; its
// second word tells whose clip ended, so that a listener waiting for a
// commentary clip is not woken by an organ cue of the same number.
bool EndsWith(const char* text, const char* tail) {
  const size_t n = std::strlen(text), m = std::strlen(tail);
  return n >= m && std::strcmp(text + n - m, tail) == 0;
}
u32 DoneTagOf(const char* file) {
  if (!file) return VOICE_DONE_EFFECT;
  if (EndsWith(file, VOICE_COMMENT_FILE)) return VOICE_DONE_COMMENT;
  if (EndsWith(file, VOICE_ORGAN_FILE)) return VOICE_DONE_ORGAN;
  return VOICE_DONE_EFFECT;
}

// Takes the next stream, channel and piece of sound memory. The group's array is not checked here;
// Voice_Create limits the voices to VOICE_MAX before calling.
VoiceStream* OpenStream(const char* name, i32 slot, Voice* owner) {
  auto* s = new (Mem_Alloc("Audio - Voice", sizeof(VoiceStream), 0)) VoiceStream{};
  Main_HeapReport("Audio_PS2", 935);
  sGroup.streams[sGroup.count++] = s;
  s->bufferSize = name && std::strcmp(name, VOICE_COMMENT_FILE) == 0 ? VOICE_COMMENT_BUFFER_SIZE : VOICE_BUFFER_SIZE;
  s->stream = static_cast<u16>(sGroup.nextStream);
  s->channel = static_cast<u16>(sGroup.nextChannel);
  s->owner = owner;
  const u32 address = Audio_GetNextSoundAddress();
  SOUND_Command(SOUND_CMD_STREAM_BUFFER, {s->stream, static_cast<i32>(address), static_cast<i32>(s->bufferSize)});
  Audio_SetNextSoundAddress(address + s->bufferSize);
  if (name) {
    s->slot = StreamSlot_Open(SkyFS_MakeDiscPath(name), VOICE_SLOT_ARGUMENT);
    if (s->slot >= 0 && !StreamSlot_OpenFile(s->slot)) Sys_Trace("audio: cannot open %s", name);
    s->ownsSlot = 1;
  } else {
    s->slot = slot;
    s->ownsSlot = 0;
  }
  // Read from the slot, not from name, so a voice sharing a slot gets the tag of the file that
  // slot names.
  s->doneTag = DoneTagOf(s->slot >= 0 ? StreamSlot_GetName(s->slot) : nullptr);
  SfxLog_Voice(static_cast<i32>(s->stream) - VOICE_FIRST_STREAM, s->slot >= 0 ? StreamSlot_GetName(s->slot) : nullptr,
               s->ownsSlot);
  ++sGroup.nextChannel;
  ++sGroup.nextStream;
  if (name) SOUND_FlushCommands(0);
  return s;
}

}  // namespace

void Voice_CreatePlayer() {
  sPlayer = new (Mem_Alloc("Voice Guru", sizeof(VoicePlayer), 0)) VoicePlayer{};
  sGroup = VoiceStreamGroup{0, VOICE_FIRST_STREAM, VOICE_FIRST_STREAM, {}};
  sDropped = 0;
}

void Voice_ForgetPlayer() {
  sPlayer = nullptr;
  sGroup = VoiceStreamGroup{0, VOICE_FIRST_STREAM, VOICE_FIRST_STREAM, {}};
  sDropped = 0;
}

Voice* Voice_Create(u32, const char* name, i32 slot) {
  if (!sPlayer || sPlayer->count >= VOICE_MAX) return nullptr;
  auto* v = new (Mem_Alloc("Voice", sizeof(Voice), 0)) Voice{};
  v->volume = 1.0f;
  v->slot = -1;
  v->stream = OpenStream(name, name ? -1 : slot, v);
  v->slot = v->stream->slot;
  sPlayer->voices[sPlayer->count++] = v;
  return v;
}

// Only the state decides: an idle voice plays at once even while its queue still holds clips, so a
// clip asked for between an end and the next Voice_ServiceQueues goes ahead of them.
i32 Voice_Play(Voice* v, u32 length, u32 sector, u32 clip) {
  if (!v) return 0;
  if (v->state != 2) {
    v->state = 2;
    PlayClip(v->stream, length, sector, clip, v->volume);
    return 1;
  }
  if (v->queued < VOICE_QUEUE) {
    v->queueSector[v->queued] = sector;
    v->queueLength[v->queued] = length;
    v->queueClip[v->queued] = clip;
    ++v->queued;
    return 2;
  }
  ++sDropped;
  return 0;
}

// A playing voice ignores the pair; it is neither queued nor counted as dropped.
void Voice_PlayPair(Voice* v, u32 length, u32 sector, u32 clip, u32 length2, u32 sector2, u32 clip2) {
  if (!v || v->state == 2) return;
  v->state = 2;
  PlayClip(v->stream, length, sector, clip, v->volume);
  // The chain is filled in after PlayClip, which clears chainArmed; armed earlier, the second clip
  // would be lost.
  v->stream->chainLength = length2;
  v->stream->chainSector = sector2 * 2048u;
  v->stream->chainClip = clip2;
  v->stream->chainArmed = 1;
}

// Posts no done event and leaves the queue alone, so the next Voice_ServiceQueues starts the
// oldest queued clip.
void Voice_Stop(Voice* v) {
  if (!v) return;
  SOUND_Command(SOUND_CMD_STOP_STREAM, {v->stream->stream});
  v->stream->playing = 0;
  v->stream->chainArmed = 0;
  v->state = 0;
}

void Voice_StopIfAny(Voice* v) {
  if (v) Voice_Stop(v);
}

void Voice_SetVolume(Voice* v, f32 volume) {
  if (!v) return;
  v->volume = volume;
  const i32 side = static_cast<i32>(4096.0f * 1.4f * volume);
  SOUND_Command(SOUND_CMD_CHANNEL_VOLUME, {v->stream->channel, side, side});
}

f32 Voice_GetVolume(const Voice* v) { return v ? v->volume : 0.0f; }
void Voice_StoreVolume(Voice* v, f32 volume) {
  if (v) v->volume = volume;
}

void Voice_SetParams(Voice*, const i32*) {}

void Voice_CloseAll() {
  if (!sPlayer) return;
  for (u32 i = 0; i < sPlayer->count; ++i) {
    Voice* v = sPlayer->voices[i];
    VoiceStream* s = v->stream;
    Voice_Stop(v);
    --sGroup.count;
    --sGroup.nextChannel;
    --sGroup.nextStream;
    // Closing the owned slot frees it in the library too.
    if (s->ownsSlot) StreamSlot_Close(s->slot);
    SOUND_Command(SOUND_CMD_RELEASE_STREAM, {s->stream});
    // Gives back the room OpenStream took, by size and not by address, so the result is right only
    // if later users of sound memory have returned theirs.
    Audio_SetNextSoundAddress(Audio_GetNextSoundAddress() - s->bufferSize);
    s->playing = 0;
    s->chainArmed = 0;
    SOUND_FlushCommands(0);
    v->queued = 0;
    sPlayer->voices[i] = nullptr;
  }
  sPlayer->count = 0;
  sGroup.count = 0;
}

void Voice_ServiceQueues() {
  if (!sPlayer) return;
  for (u32 i = 0; i < sPlayer->count; ++i) {
    Voice* v = sPlayer->voices[i];
    if (v->state != 0 || v->queued == 0) continue;
    // The head is copied out before the shift overwrites it, and queued is lowered before
    // Voice_Play, which finds the voice idle and plays the clip rather than queueing it again.
    const u32 sector = v->queueSector[0], length = v->queueLength[0], clip = v->queueClip[0];
    for (u32 k = 1; k < v->queued; ++k) {
      v->queueSector[k - 1] = v->queueSector[k];
      v->queueLength[k - 1] = v->queueLength[k];
      v->queueClip[k - 1] = v->queueClip[k];
    }
    --v->queued;
    Voice_Play(v, length, sector, clip);
  }
}

void VoiceStream_UpdateAll() {
  for (u32 i = 0; i < sGroup.count; ++i) UpdateStream(sGroup.streams[i]);
}

void VoiceStream_ClearAllFlags() {
  for (u32 i = 0; i < sGroup.count; ++i) {
    sGroup.streams[i]->playing = 0;
    sGroup.streams[i]->chainArmed = 0;
  }
}

i32 AudioFile_Release(i32) { return -1; }

int Voice_IsPlaying(const Voice* v) { return v && v->state == 2 ? 1 : 0; }
i32 Voice_GetQueued(const Voice* v) { return v ? static_cast<i32>(v->queued) : 0; }
i32 Voice_GetSlot(const Voice* v) { return v ? v->slot : -1; }
i32 Voice_GetStream(const Voice* v) { return v ? v->stream->stream : -1; }
u32 Voice_GetBufferSize(const Voice* v) { return v ? v->stream->bufferSize : 0; }
f32 Voice_GetElapsed(const Voice* v) { return v ? v->stream->elapsed - v->stream->startTime : 0.0f; }
u32 Voice_GetDroppedCount() { return sDropped; }
i32 Voice_GetCount() { return sPlayer ? static_cast<i32>(sPlayer->count) : 0; }
