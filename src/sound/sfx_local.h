// The effects player's bank record and the sound system's test log, shared
// by the player, the bank load and the start-up.
#pragma once

#include "sound/sfx.h"

struct SfxBank {
  i32 count;
  i32 reservedSlot[SFX_BANK_MAX];
  f32 length[SFX_BANK_MAX];
  u8 active[SFX_VOICES];  // the voice's active entry
};
extern SfxBank gSfxBank;

// Forgets the player and the bank (a test's fresh run).
void Sfx_ForgetPlayer();

// The audio log of the test hook VARDLE_TEST_AUDIO_LOG: one line per
// effect, clip and set started or refused, and one per speech voice made
// (its file, and whether it opened the file or shares another voice's),
// so a reader can tell whose voice a clip played on.
void SfxLog_Effect(i32 id, i32 voice, i32 channel);
void SfxLog_End(i32 voice);  // a voice's effect ended or was stopped
void SfxLog_Clip(u32 clip, i32 voice);
void SfxLog_Voice(i32 voice, const char* file, int opened);
void SfxLog_Set(i32 set, int refused);  // set -1: stopped
