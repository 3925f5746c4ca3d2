// The texts other users send reach the challenges through three routes:
// user texts (the session manager's text handler, then the challenge
// letters), lobby chat lines and match data. Arbitrary bodies (counts,
// offsets, letters, room announcements) in every flow state must keep the
// room name terminated within 15 characters, the mute set within 64 and the
// flow's state one of its own, and nothing may be read outside the payload.
// The chat window and the lobby tables are then built from what was stored.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_online_tables.h"
#include "online/challenge.h"
#include "online/flow.h"
#include "online/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    Online_Reset();
    Online_SetTextCallback(Online_OnChallengeText);
    ready = true;
  }
  Online_ResetFlow();
  Online_ResetChallenge();
  Online_Mute(1013);
  // Each record: flow state, route, sender, challenge bits, length (two
  // bytes), then that many payload bytes.
  size_t at = 0;
  while (at + 6 <= size) {
    OnlineFlow* flow = Online_GetFlow();
    OnlineChallenge* challenge = Online_GetChallenge();
    flow->flow_state = data[at] % 24;
    const int route = data[at + 1] % 3;
    LobbyEvent e{};
    e.sender = 1000u + data[at + 2] % 16;
    const uint8_t bits = data[at + 3];
    challenge->challenger = bits & 1;
    challenge->challenge_pending = (bits >> 1) & 1;
    challenge->voice_receiving = (bits >> 2) & 1;
    challenge->challenger_id = 1000 + ((bits >> 3) & 3);
    challenge->challenged_id = 1004 + ((bits >> 5) & 3);
    flow->opponent_id = 1000 + (bits >> 7) * 8;
    size_t length = static_cast<size_t>(data[at + 4]) << 8 | data[at + 5];
    at += 6;
    if (length > size - at) length = size - at;
    // Exactly the payload (and no byte after it) in a block of its own.
    std::vector<uint8_t> payload(data + at, data + at + length);
    at += length;
    e.length = static_cast<uint16_t>(length);
    uint8_t* p = payload.empty() ? nullptr : payload.data();
    if (route == 0) Online_TestHandler(15)(&e, p);
    if (route == 1) Online_OnChatText(&e, p);
    if (route == 2) Online_OnMatchMessage(&e, p);
    if (!std::memchr(challenge->game_room_name, 0, sizeof(challenge->game_room_name))) std::abort();
    if (challenge->muted_count < 0 || challenge->muted_count > ONLINE_MUTE_MAX) std::abort();
    if (flow->flow_state < FLOW_IDLE || flow->flow_state > FLOW_MENU_WAIT) std::abort();
    FuzzOnline_BuildTables(bits);
  }
  return 0;
}
