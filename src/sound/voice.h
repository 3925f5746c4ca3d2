// Speech voices over stream slots, and the loader that answers the
// library's data requests from the disc. A voice plays one clip of a large
// disc file at a time (length, start sector, clip id), queues up to five
// more and can chain a second clip; when a clip ends event 71 carries its
// id. The 72 stream slots name the disc files the library streams from.
#pragma once

#include "platform/types.h"

inline constexpr int VOICE_MAX = 9;
inline constexpr int VOICE_QUEUE = 5;
inline constexpr u32 VOICE_BUFFER_SIZE = 24576;
inline constexpr u32 VOICE_COMMENT_BUFFER_SIZE = 49152;
inline constexpr i32 VOICE_FIRST_STREAM = 2;
inline constexpr i32 VOICE_SLOT_ARGUMENT = 48;
inline constexpr i32 VOICE_PITCH = 2048;  // 24,000 Hz clips
inline constexpr f32 VOICE_GRACE_SECONDS = 3.0f;
inline constexpr f32 VOICE_TIMEOUT_SECONDS = 10.0f;
inline constexpr const char* VOICE_COMMENT_FILE = "AUDIO\\COMMENT.BIN;1";
inline constexpr const char* VOICE_ORGAN_FILE = "AUDIO\\ORGANPA.BIN;1";
// VOICE_DONE_*: event 71's second word, whose clip ended (effect voices
// post 0 with the voice index).
inline constexpr u32 VOICE_DONE_EFFECT = 0;
inline constexpr u32 VOICE_DONE_COMMENT = 1;
inline constexpr u32 VOICE_DONE_ORGAN = 2;

struct Voice;
struct VoiceStream;

// ---- Voices ----
void Voice_CreatePlayer();
// -> voice, null without a player or at 9 voices. With a name the voice
// opens the file itself; with null it shares `slot`.
Voice* Voice_Create(u32 sizeHint, const char* name, i32 slot);
// Plays at once when idle (-> 1), else queues (-> 2); a sixth queued clip
// is dropped and counted (-> 0).
i32 Voice_Play(Voice* voice, u32 length, u32 sector, u32 clip);
void Voice_PlayPair(Voice* voice, u32 length, u32 sector, u32 clip, u32 length2, u32 sector2, u32 clip2);
void Voice_Stop(Voice* voice);
void Voice_StopIfAny(Voice* voice);
void Voice_SetVolume(Voice* voice, f32 volume);
// The volume the voice's next clip starts at; storing one leaves the
// playing clip as it is.
f32 Voice_GetVolume(const Voice* voice);
void Voice_StoreVolume(Voice* voice, f32 volume);
void Voice_SetParams(Voice* voice, const i32* params);
void Voice_CloseAll();
void Voice_ServiceQueues();
// Every open voice stream's update, in opening order.
void VoiceStream_UpdateAll();
// Clears every open voice stream's playing and chain flags.
void VoiceStream_ClearAllFlags();
// -> -1: no file table is ever filled.
i32 AudioFile_Release(i32 slot);

int Voice_IsPlaying(const Voice* voice);
i32 Voice_GetQueued(const Voice* voice);
i32 Voice_GetSlot(const Voice* voice);
i32 Voice_GetStream(const Voice* voice);
u32 Voice_GetBufferSize(const Voice* voice);
f32 Voice_GetElapsed(const Voice* voice);
u32 Voice_GetDroppedCount();
i32 Voice_GetCount();

// ---- Stream slots ----
inline constexpr int STREAM_SLOTS = 72;
inline constexpr int STREAM_SLOT_NAME = 64;
// -> slot index, -1 when the name is empty or 64 bytes or more, or no slot
// is free (each with a message).
i32 StreamSlot_Open(const char* name, i32 argument);
i32 StreamSlot_Reserve();
// Whether the slot's disc file opens (each read opens it again and closes
// it, holding none of the disc file system's file slots). -> 1, 0 when not.
int StreamSlot_OpenFile(i32 slot);
void StreamSlot_Close(i32 slot);
// 0 not yet opened, 1 file found, 2 read in flight; -1 for a slot outside 0-71.
i32 StreamSlot_GetState(i32 slot);
const char* StreamSlot_GetName(i32 slot);
int StreamSlot_InUse(i32 slot);

// ---- The loader ----
void AudioStream_SetBlockingOpen(int flag);
// Takes a new data request and reads it; moves the data and acknowledges.
void AudioStream_ServiceRequests();
void AudioStream_FinishTransfer();
// 0 idle, 1 reading, 2 transferring.
i32 AudioStream_GetPhase();

// Test hooks (not features): forget the voice player and every slot.
void Voice_ForgetPlayer();
void StreamSlot_ForgetAll();
