// The effects player: 62 voices over the channels 10-23, two rotating
// channel groups, the master volume and the voices' ends.
#include "sound/sfx.h"

#include <new>

#include "base/event.h"
#include "base/mem.h"
#include "core/skeleton.h"
#include "platform/sndlib.h"
#include "sound/sfx_local.h"

namespace {

// Plays short effects by pairing a free voice with the next channel of a rotating group and
// sending the library a play command. Sfx_CreatePlayer must run first; until then Sfx_Play answers
// -1. A voice carries two marks: inUse keeps it from being handed out again, and the bank's active
// entry makes Sfx_ServiceVoices watch its channel. When that channel falls idle, the service pass
// calls the completion function, resets the voice and posts the end event.
struct SfxVoice {
  void* playBuffer;  // none here
  f32 volume;
  f32 pitchFactor;
  u32 index;
  u32 groupA;
  u8 priority;
  SfxDoneFn done;
  u32 inUse;
  u32 pitchWord;
  u32 channel;
  f32 startTime;
  f32 length;
  u32 effect;
};

struct EffectsPlayer {
  SfxVoice voices[SFX_VOICES];
  f32 master;
  u32 menuBlock;
  i32 nextA;
  i32 nextB;
};

EffectsPlayer* sPlayer = nullptr;

// Scales the 22050 Hz sample rate to a pitch word where 4096 stands for 48000 Hz: factor 1.0 gives
// 22050 * 4096 / 48000 = 1881, the fraction cut. The 32-bit product wraps from a factor of about
// 47.5.
u32 PitchWord(f32 factor) {
  return static_cast<u32>(static_cast<i32>(factor * 22050.0f)) * 4096u / 48000u;
}

// Leaves inUse, channel and the bank's active entry alone; callers change those themselves.
void ClearVoice(SfxVoice& v) {
  v.playBuffer = nullptr;
  v.groupA = 0;
  v.volume = 1.0f;
  v.pitchFactor = 1.0f;
  v.done = nullptr;
}

SfxVoice* VoiceAt(i32 voice) {
  if (!sPlayer || voice < 0 || voice >= SFX_VOICES) return nullptr;
  return &sPlayer->voices[voice];
}

}  // namespace

SfxBank gSfxBank = {};

void Sfx_CreatePlayer() {
  void* block = Mem_Alloc("Effects Guru", sizeof(EffectsPlayer), 0);
  sPlayer = new (block) EffectsPlayer{};
  for (i32 i = 0; i < SFX_VOICES; ++i) {
    SfxVoice& v = sPlayer->voices[i];
    v.index = static_cast<u32>(i);
    ClearVoice(v);
  }
  sPlayer->master = 1.0f;
  sPlayer->nextA = SFX_GROUP_A_FIRST;
  sPlayer->nextB = SFX_GROUP_B_FIRST;
}

void Sfx_ForgetPlayer() {
  sPlayer = nullptr;
  gSfxBank = SfxBank{};
}

i32 Sfx_Play(i32 id, i32 group, SfxDoneFn done, i32 priority) {
  if (!sPlayer) return -1;
  if (sPlayer->menuBlock && id >= 0 && id <= 2) return -1;
  i32 index = -1;
  // The id test sits in the loop condition, so a bad id finds no voice and takes the same logged
  // refusal as a full player.
  for (i32 i = 0; i < SFX_VOICES && index < 0 && id >= 0 && id < SFX_ID_COUNT; ++i)
    if (!sPlayer->voices[i].inUse) index = i;
  if (index < 0) {
    SfxLog_Effect(id, -1, -1);
    return -1;
  }
  SfxVoice& v = sPlayer->voices[index];
  v.groupA = group ? 1u : 0u;
  v.done = done;
  v.inUse = 1;
  // Priority 0 means the default of 2.
  v.priority = static_cast<u8>(priority == 0 ? 2 : priority);
  v.startTime = Main_GetTimeSeconds();
  v.length = id < gSfxBank.count ? gSfxBank.length[id] : 0.0f;
  v.pitchFactor = 1.0f;
  v.pitchWord = PitchWord(1.0f);
  if (v.groupA) {
    v.channel = static_cast<u32>(sPlayer->nextA);
    // Group A hands out 10, 11, 12, 13 and then 10 again, whether or not the channel is still
    // sounding.
    if (++sPlayer->nextA >= SFX_GROUP_A_END) sPlayer->nextA = SFX_GROUP_A_FIRST;
  } else {
    v.channel = static_cast<u32>(sPlayer->nextB);
    if (++sPlayer->nextB >= SFX_GROUP_B_END) sPlayer->nextB = SFX_GROUP_B_FIRST;
  }
  gSfxBank.active[index] = 1;
  v.effect = static_cast<u32>(id);
  const i32 channel = static_cast<i32>(v.channel), pitch = static_cast<i32>(v.pitchWord);
  if (v.groupA)
    SOUND_Command(SOUND_CMD_PLAY_EXTRA, {id, channel, 0, 0, pitch, 0, 0, 0});
  else
    SOUND_Command(SOUND_CMD_PLAY, {id, channel, 4000, 4000, pitch, 0, 0});
  SfxLog_Effect(id, index, channel);
  return index;
}

i32 Sfx_SetVolume(i32 voice, i32 absolute, f32 volume) {
  SfxVoice* v = VoiceAt(voice);
  if (!v || !v->inUse) return 1;
  v->volume = volume;
  // The gain is clamped before the master applies: volume 0.75 becomes 1.05, then 1.0, and a
  // master of 0.5 sends 2048 to each side.
  f32 level = volume * 1.4f;
  if (level < 0.0f) level = 0.0f;
  if (level > 1.0f) level = 1.0f;
  if (!absolute) level *= sPlayer->master;
  const i32 side = static_cast<i32>(4096.0f * level);
  SOUND_Command(SOUND_CMD_CHANNEL_VOLUME, {static_cast<i32>(v->channel), side, side});
  return 0;
}

i32 Sfx_BlockMenuSounds() {
  if (sPlayer) sPlayer->menuBlock = 1;
  return 0;
}

i32 Sfx_UnblockMenuSounds() {
  if (sPlayer) sPlayer->menuBlock = 0;
  return 0;
}

void Sfx_SetMasterVolume(f32 volume) {
  if (!sPlayer) return;
  sPlayer->master = volume;
  // Resends each voice's stored volume so playing sounds follow the new master; idle voices are
  // refused inside Sfx_SetVolume.
  for (i32 i = 0; i < SFX_VOICES; ++i) Sfx_SetVolume(i, 0, sPlayer->voices[i].volume);
}

f32 Sfx_GetMasterVolume() { return sPlayer ? sPlayer->master : 1.0f; }

i32 Sfx_SetPitch(i32 voice, f32) {
  SfxVoice* v = VoiceAt(voice);
  // No voice has a play buffer, so nothing changes.
  if (!v || !v->playBuffer) return 1;
  return 0;
}

i32 Sfx_ReleaseVoice(i32 voice) {
  SfxVoice* v = VoiceAt(voice);
  if (!v) return 0;
  SfxLog_End(voice);
  // A stopped voice loses its completion function in ClearVoice, but its active entry stays set,
  // so the next service pass still posts the end event.
  if (v->inUse) {
    SOUND_Command(SOUND_CMD_STOP_CHANNEL, {static_cast<i32>(v->channel)});
    v->inUse = 0;
  } else if (v->done) {
    v->done(voice);
  }
  ClearVoice(*v);
  return 0;
}

void Sfx_ServiceVoices() {
  if (!sPlayer) return;
  for (i32 i = 0; i < SFX_VOICES; ++i) {
    if (!gSfxBank.active[i]) continue;
    SfxVoice& v = sPlayer->voices[i];
    if (SOUND_GetChannelStatus(static_cast<i32>(v.channel)) != 0) continue;
    SfxLog_End(i);
    const SfxDoneFn done = v.done;
    // The voice is still in use here, so an effect started from the completion function gets a
    // different voice.
    if (done) done(i);
    v.volume = 1.0f;
    v.pitchFactor = 1.0f;
    v.groupA = 0;
    v.done = nullptr;
    v.inUse = 0;
    Event_Post(EVT_SOUND_DONE, static_cast<u32>(i), 0);
    gSfxBank.active[i] = 0;
  }
}

i32 Sfx_SetVoiceParams(i32 voice, const void*) {
  SfxVoice* v = VoiceAt(voice);
  return !v || !v->playBuffer ? 1 : 0;
}

i32 Sfx_IsReady() { return 1; }

int Sfx_IsVoiceInUse(i32 voice) {
  const SfxVoice* v = VoiceAt(voice);
  return v && v->inUse ? 1 : 0;
}

i32 Sfx_GetVoiceChannel(i32 voice) {
  const SfxVoice* v = VoiceAt(voice);
  // An idle voice answers the channel it last played on, or 0 if it has not played yet.
  return v ? static_cast<i32>(v->channel) : -1;
}

i32 Sfx_GetBankCount() { return gSfxBank.count; }
f32 Sfx_GetSampleLength(i32 index) {
  return index >= 0 && index < SFX_BANK_MAX ? gSfxBank.length[index] : 0.0f;
}
