// A scripted peer of the match link: the tests write the peer's messages
// byte by byte (header, checksum, records) and hand them to a link.
#pragma once

#include <cstring>
#include <utility>
#include <vector>

#include "online/link_local.h"

using LinkBytes = std::vector<u8>;

// An input message from a peer at `frame`: its presence mask, then each
// record with its sender slot in bits 18-22.
inline LinkBytes LinkPeer_Input(u32 frame, u32 mask, const std::vector<std::pair<int, LinkInputRecord>>& records = {}) {
  LinkBytes m(12 + LINK_RECORD_SIZE * records.size());
  WriteLE16(m.data(), static_cast<u16>(frame));
  m[2] = LINK_MSG_INPUT;
  m[3] = static_cast<u8>(records.size());
  WriteLE32(m.data() + 8, mask);
  for (size_t r = 0; r < records.size(); ++r) {
    u8* out = m.data() + 12 + LINK_RECORD_SIZE * r;
    std::memcpy(out, records[r].second.bytes, LINK_RECORD_SIZE);
    WriteLE32(out, (ReadLE32(out) & ~LINK_RECORD_SLOT_MASK) |
                       (static_cast<u32>(records[r].first) << LINK_RECORD_SLOT_SHIFT));
  }
  MatchLinkSeal(m.data(), static_cast<int>(m.size()));
  return m;
}

// A reliable message: a delay proposal (kind 0, 16 bytes) or a switch
// announcement (kind 1, 8 bytes).
inline LinkBytes LinkPeer_Reliable(u16 sequence, u8 kind, u32 step = 0, u32 delay = 0) {
  LinkBytes m(kind == LINK_KIND_DELAY ? LINK_DELAY_MESSAGE_SIZE : LINK_HEADER_SIZE);
  WriteLE16(m.data(), sequence);
  m[2] = LINK_MSG_RELIABLE;
  m[3] = kind;
  if (kind == LINK_KIND_DELAY) {
    WriteLE32(m.data() + 8, step);
    WriteLE32(m.data() + 12, delay);
  }
  MatchLinkSeal(m.data(), static_cast<int>(m.size()));
  return m;
}

inline LinkBytes LinkPeer_Ack(u16 sequence) {
  LinkBytes m(LINK_HEADER_SIZE);
  WriteLE16(m.data(), sequence);
  m[2] = LINK_MSG_ACK;
  MatchLinkSeal(m.data(), static_cast<int>(m.size()));
  return m;
}

// A blank record, with the sync flag when asked.
inline LinkInputRecord LinkPeer_Record(bool sync = false) {
  LinkInputRecord r;
  LinkRecord_Blank(&r);
  if (sync) WriteLE32(r.bytes, ReadLE32(r.bytes) | LINK_RECORD_SYNC);
  return r;
}

// The peer keeps pace with the game's link: it holds every local record and
// brings its own record for the step the link stands at, so the link's next
// step applies. Like the link's own, the records of the first `delay` steps
// are blank; later ones carry this console's stamp of now.
inline void LinkPeer_FeedGame(bool sync) {
  MatchLink* link = Link_GetGame();
  LinkInputRecord r = LinkPeer_Record();
  if (link->frame >= static_cast<u32>(link->delay)) LinkRecord_StampState(&r);
  if (sync) WriteLE32(r.bytes, ReadLE32(r.bytes) | LINK_RECORD_SYNC);
  const LinkBytes m = LinkPeer_Input(link->frame, 0x3FFFFFFFu, {{0, r}});
  Link_Receive(m.data(), static_cast<int>(m.size()));
}

// The game's link started as the connection flow starts it, its messages
// kept from the session (the tests read none of them).
inline void LinkPeer_StartGame(int master = 1, i32 seed = 0) {
  Link_GetGame()->send = nullptr;
  Link_Start(master, seed);
}

// Steps the game's link `steps` times with the peer keeping pace; -> the
// steps applied. Eleven steps carry a flag set at the start through the
// delay into both sides' applied records.
inline int LinkPeer_RunGame(int steps, bool sync) {
  int applied = 0;
  for (int i = 0; i < steps; ++i) {
    LinkPeer_FeedGame(sync);
    applied += Link_Step();
  }
  return applied;
}
