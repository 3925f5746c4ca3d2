// The session poll: one step of the transport a call, never waiting and
// never allocating outside the pool: the login timer, at most one datagram
// sent and one received, ordering, dispatch and the retransmission timer.
#include "lobby/lobby_local.h"

namespace {


// Zero-time-out readiness: bit LOBBY_READY_READ, LOBBY_READY_WRITE.
int Readiness(LobbySession* s, bool test_write) {
  if (s->transport.send != nullptr) {
    int ready = test_write ? LOBBY_READY_WRITE : 0;
    if (s->transport.pending != nullptr && s->transport.pending(s->transport.context)) ready |= LOBBY_READY_READ;
    return ready;
  }
  int r = SocketShim_Ready(s->receive_socket, test_write);
  return r < 0 ? 0 : r;
}

int Receive(LobbySession* s, LobbyPacket* p, uint32_t* address, uint16_t* port) {
  // The size of the waiting datagram is never known: the buffer's whole room.
  if (s->transport.send != nullptr)
    return s->transport.receive != nullptr
               ? s->transport.receive(s->transport.context, Packet_Data(p), LOBBY_DATAGRAM_MAX, address, port)
               : -1;
  return SocketShim_RecvFrom(s->receive_socket, Packet_Data(p), LOBBY_DATAGRAM_MAX, address, port);
}

int Fail(LobbySession* s) {
  LobbyLastError = static_cast<int32_t>(s->closing_code);
  return LOBBY_POLL_FAILED;
}

}  // namespace

int Session_DispatchReady(LobbySession* s) {
  LobbyListNode* node;
  while (List_Count(s->ready) > 0) {
    int r = List_PopFirst(s->ready, &node);
    if (r != 0) return r;
    LobbyPacket* p = Packet_FromNode(node);
    s->dispatching_sequence = p->reliable_sequence;
    // A packet may hold a run of reliable messages; each is handed over
    // alone, with a zero after its payload for the time of the call.
    for (uint8_t* m = Packet_Data(p); m != nullptr; m = Packet_NextMessage(p, m)) {
      uint8_t* end = m + Msg_Length(m);
      const uint8_t saved = *end;
      *end = 0;
      if (s->message_hook != nullptr)
        s->message_hook(s, s->message_hook_context, m, Msg_Length(m));
      else
        SessionDispatch(s, m, Msg_Length(m));
      *end = saved;
    }
    Session_FreePacket(s, p);
  }
  return 0;
}

int LobbyEngine_Poll(LobbySession* s) {
  const uint32_t now = Clock_NowMs();
  s->now = now;
  Session_LoginTimer(s);
  if (s->closing_code != 0) return Fail(s);

  // Send only when the head carries an acknowledgement, or the last send's
  // pacing is over and the window has room.
  LobbyList* q = &s->send_queue->list;
  bool testWrite = false;
  if (List_Count(q) > 0) {
    ++s->polls_output_queued;
    const LobbyPacket* head = Packet_FromNode(List_First(q));
    if (Packet_TestFlag(head, LOBBY_PKT_CARRIES_ACK) ||
        (now - s->send_queue->last_send > s->send_queue->pacing_interval &&
         List_Count(&s->reliable_out->unacked) < LOBBY_WINDOW))
      testWrite = true;
    else
      ++s->sends_deferred;
  } else {
    ++s->polls_nothing_queued;
  }

  const int ready = Readiness(s, testWrite);
  if (ready & LOBBY_READY_WRITE) {
    ++s->datagrams_sent;
    Session_SendNext(s, now);
    if (s->closing_code != 0) return Fail(s);
  }

  LobbyPacket* kept = nullptr;
  if (ready & LOBBY_READY_READ) {
    ++s->receive_attempts;
    LobbyPacket* p = Session_NewReceiveBuffer(s);
    if (p == nullptr) {
      ++s->receive_shortages;
    } else {
      uint32_t address = 0;
      uint16_t port = 0;
      int length = Receive(s, p, &address, &port);
      if (length >= 0) ++s->datagrams_received;
      if (length >= 0 && Session_CheckReceived(s, p, length, address, port) == 0) {
        kept = p;
      } else {
        if (length >= 0) ++s->datagrams_dropped;
        Session_FreePacket(s, p);
      }
    }
  } else {
    ++s->polls_not_readable;
  }

  if (kept != nullptr && Session_AcceptDatagram(s, kept) != 0) return LOBBY_POLL_FAILED;
  int r = Session_DeliverInOrder(s);
  if (r != 0) {
    LobbyLastError = 7000 + r;
    return LOBBY_POLL_FAILED;
  }
  r = Session_DispatchReady(s);
  if (r != 0) {
    LobbyLastError = 8000 + r;
    return LOBBY_POLL_FAILED;
  }
  if (Session_RetransmitDue(s, now) != 0) return Fail(s);
  return 0;
}

int SessionPoll(int id) {
  LobbySession* s = Lobby_GetSession(id);
  if (s == nullptr) {
    LobbyLastError = LOBBY_ERROR_NO_SESSION;
    return -1;
  }
  return LobbyEngine_Poll(s);
}
