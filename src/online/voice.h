// The headset voice chat as the online services drive it: the device's
// start and stop, its switches, the encoded frames out and in, and the
// per-step pump. Main thread only.
#pragma once

#include "platform/types.h"

// -> 1 when a device opened.
int Voice_Start();
void Voice_Stop();
int Voice_IsOpen();
void Voice_SetEnabled(int flag);
void Voice_SetVolume(f32 volume);
// Whole encoded frames for sending -> bytes written.
int Voice_ReadEncoded(u8* buffer, int capacity);
// A received voice payload -> 1 when a frame was stored.
int Voice_Receive(const u8* data, int length);
// The voice pump, once per update step (the online per-step hook).
void Online_VoiceStep();
