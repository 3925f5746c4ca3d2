// Fuzz target of the voice payloads the opponent sends: match data whose
// type byte is 4, of any length, reaching Online_OnMatchMessage while the
// voice chat receives on the test headset. An input is messages as a
// little-endian u16 length and that many bytes (byte 2 forced to 4); after
// each the pump steps once. Checked after each: the incoming ring's count
// stays in 0..20 and its positions on whole frames inside the ring, the
// playback samples in 0..640.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lobby/lobby.h"
#include "online/challenge.h"
#include "online/voice.h"
#include "platform/headset.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckVoice() {
  const VoiceState& v = *Voice_GetState();
  Check(v.in_frames >= 0 && v.in_frames <= VOICE_RING_FRAMES);
  Check(v.in_read >= 0 && v.in_read < VOICE_RING_BYTES && v.in_read % VOICE_FRAME_BYTES == 0);
  Check(v.in_write >= 0 && v.in_write < VOICE_RING_BYTES && v.in_write % VOICE_FRAME_BYTES == 0);
  Check(v.play_samples >= 0 && v.play_samples <= VOICE_BUFFER_SAMPLES);
  Check(v.out_frames >= 0 && v.out_frames <= VOICE_RING_FRAMES);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Voice_CodecInit();
  Voice_Stop();
  const HeadsetDescription device = Headset_TestStandardDevice();
  Headset_TestUse(&device, 1, 1);
  if (Voice_Start() != 1) std::abort();
  Online_GetChallenge()->voice_receiving = 1;
  size_t at = 0;
  std::vector<u8> message;
  while (at + 2 <= size) {
    size_t length = data[at] | (data[at + 1] << 8);
    at += 2;
    if (length > size - at) length = size - at;
    message.assign(data + at, data + at + length);
    at += length;
    if (message.size() >= 3) message[2] = 4;
    LobbyEvent event{};
    event.length = static_cast<u16>(message.size());
    Online_OnMatchMessage(&event, message.empty() ? nullptr : message.data());
    CheckVoice();
    Voice_Pump();
    CheckVoice();
  }
  Online_GetChallenge()->voice_receiving = 0;
  Voice_Stop();
  return 0;
}
