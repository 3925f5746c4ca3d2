// The effects player: the short sounds of the whole game, played from one
// sample bank held in sound memory from the title. Callers play an effect
// and at once set the volume of the voice it answers.
#pragma once

#include "platform/types.h"

inline constexpr i32 SFX_ID_COUNT = 59;        // ids 0-58
inline constexpr i32 SFX_VOICES = 62;          // voice indices 0-61
inline constexpr i32 SFX_BANK_MAX = 62;        // bank indices 0-61
inline constexpr i32 SFX_GROUP_A_FIRST = 10, SFX_GROUP_A_END = 14;
inline constexpr i32 SFX_GROUP_B_FIRST = 13, SFX_GROUP_B_END = 24;
inline constexpr i32 SFX_STREAM = 8;           // the bank body's load stream
inline constexpr u32 SFX_LOAD_BUFFER = 0x20000;
inline constexpr int SFX_LOAD_PASSES = 600;

// Called with the voice index when the effect has ended.
using SfxDoneFn = void (*)(i32 voice);

// Plays effect `id` on group A (group 1: channels 10-13) or B (0: 13-23).
// -> voice index 0-61, -1 when refused (a blocked menu sound 0-2, id 59
// or more, every voice busy).
i32 Sfx_Play(i32 id, i32 group, SfxDoneFn done, i32 priority);
// Volume of a playing voice; the effects master scales it unless
// `absolute` is 1. -> 0, 1 for a negative or idle voice.
i32 Sfx_SetVolume(i32 voice, i32 absolute, f32 volume);
// Sets and clears the block on the menu sounds 0, 1 and 2. -> 0.
i32 Sfx_BlockMenuSounds();
i32 Sfx_UnblockMenuSounds();
void Sfx_SetMasterVolume(f32 volume);
f32 Sfx_GetMasterVolume();
// -> 1: no voice has a play buffer here.
i32 Sfx_SetPitch(i32 voice, f32 factor);
// Stops a voice; its event 71 follows at the next service. -> 0.
i32 Sfx_ReleaseVoice(i32 voice);
// Per update: every voice whose channel went idle ends (completion, then
// event 71 with the voice index).
void Sfx_ServiceVoices();
// Loads the bank (mode 0; any other mode does nothing).
void Sfx_LoadBank(i32 mode);
// -> 1 for a negative voice, else 0; changes nothing.
i32 Sfx_SetVoiceParams(i32 voice, const void* params);
i32 Sfx_IsReady();

// Creates the player (the sound start-up).
void Sfx_CreatePlayer();
int Sfx_IsVoiceInUse(i32 voice);
i32 Sfx_GetVoiceChannel(i32 voice);
// The bank: its sample count and the lengths in seconds.
i32 Sfx_GetBankCount();
f32 Sfx_GetSampleLength(i32 index);

// ---- The bank header (ours: docs/formats/sfxbank.md) ----
inline constexpr u32 SFXBANK_MAGIC = 0x4B4E4253;  // "SBNK"
inline constexpr u32 SFXBANK_VERSION = 1;
inline constexpr u32 SFXBANK_HEADER_BYTES = 12;
inline constexpr u32 SFXBANK_RECORD_BYTES = 16;

// One sample of the plan: its size and offset in the body and whether it
// passed the checks (a refused one stays unpatched and plays silence).
struct SfxBankEntry {
  u32 size;
  u32 offset;
  u32 rate;
  u32 flags;
  i32 patched;
};
struct SfxBankPlan {
  i32 count;            // samples kept (at most 62)
  SfxBankEntry entries[SFX_BANK_MAX];
  i32 refused;          // records not patched
  i32 dropped;          // records cut (above 62 or past the header's end)
  u32 bodyEnd;          // the highest sample end
};
// Checks a header of `size` bytes against a body of `bodySize` bytes loaded
// at `base` with sound memory ending at `memoryEnd`. -> 1 with a plan, 0
// when there is no usable header (shorter than 12 bytes); messages go to
// the trace when `report` is set.
int Sfx_PlanBank(const u8* header, u32 size, u32 bodySize, u32 base, u32 memoryEnd, SfxBankPlan* plan,
                 int report);
