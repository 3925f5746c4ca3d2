// Logging in: the request to the lobby server, its challenge and grant, the
// connect to the game server, their outcomes in handler slot 28 and the
// login timer. The password is never sent and never kept longer than the
// login needs it: after the challenge reply the field holds the key text,
// and it is wiped when the grant is opened and whenever the login ends.
// Received challenges and grants are checked before anything is deciphered
// or copied, and opened in local copies.
#include <cstring>

#include "lobby/lobby_cipher.h"
#include "lobby/lobby_local.h"

namespace {

// The login record's fields (multi-byte fields big-endian; the user data
// length stays in host order until the connect message is built).
constexpr int kRecAddress = 0;
constexpr int kRecDataLength = 4;
constexpr int kRecClientWord = 8;
constexpr int kRecPort = 12;
constexpr int kRecLinkRate = 14;
constexpr int kRecName = 16;
constexpr int kRecClientNumber = 32;
constexpr int kRecTokenLength = 36;
constexpr int kRecToken = 40;
// 40 + 256 = 296 bytes of record. The user data starts right behind it in the same buffer, so a
// longer token would overwrite the user data.
constexpr int kRecTokenMax = 256;
static_assert(kRecToken + kRecTokenMax == LOBBY_LOGIN_RECORD_SIZE);

// The challenge's plaintext.
constexpr int kChPort = 0;
constexpr int kChNonceLength = 4;
constexpr int kChNonce = 8;
constexpr int kChSealedLength = 136;
constexpr int kChAnswerLength = 140;
constexpr int kChSealed = 148;
// One limit serves the nonce, the sealed part and the answer: the nonce may run from 8 to 136,
// exactly where the sealed length begins.
constexpr uint32_t kChFieldMax = 128;
static_assert(kChSealed + kChFieldMax == LOBBY_CHALLENGE_SIZE);

// The grant's plaintext.
constexpr int kGrName = 0;
constexpr int kGrAddress = 40;
constexpr int kGrPort = 44;
constexpr int kGrLobbyPort = 48;
constexpr int kGrTokenLength = 52;
constexpr int kGrValue = 56;
constexpr int kGrToken = 60;
// The grant has room for 260 token bytes but the login record takes only 256, so OnLoginAccepted
// checks against the record's limit.
static_assert(kGrToken + 260 == LOBBY_GRANT_SIZE);

// In milliseconds, to match Clock_NowMs: a latency of 250 gives 250 * 32 + 4000 = 12000.
uint32_t LoginTimeout(uint32_t latency) { return latency * 32 + 4000; }

// The field ends up zero-filled and terminated: a null text leaves it empty, and a long one is cut
// to width - 1, so a 16-byte field keeps 15 characters.
void CopyText(char* field, int width, const char* text) {
  std::memset(field, 0, static_cast<size_t>(width));
  if (text != nullptr) std::strncpy(field, text, static_cast<size_t>(width - 1));
}

int KeyLength(const char* field) { return static_cast<int>(strnlen(field, LOBBY_TEXT_FIELD)); }

// A login failure for slot 28: status 39, the pair (first, reason).
void ReportFailure(LobbySession* s, uint32_t first, uint32_t reason, uint32_t sender) {
  // The payload lives on this stack frame, so a handler must copy the two words if it needs them
  // after it returns.
  LobbyEvent e{};
  e.status = LOBBY_POLL_FAILED;
  e.length = 8;
  e.scope = LOBBY_FLAG_SCOPE;
  e.sender = sender;
  uint32_t payload[2] = {first, reason};
  Session_CallSlot(s, LOBBY_LOGIN_SLOT, e, reinterpret_cast<uint8_t*>(payload));
}

// Only the low 16 bits of the word count: 0x00011F90 sets port 0x1F90, which is 8080.
void SetPeerPort(LobbySession* s, uint32_t word) {
  SessionSetPeer(s, 0, static_cast<uint16_t>(word & 0xFFFF));
}

}  // namespace

// An event for an empty or out-of-range slot is dropped without an error.
void Session_CallSlot(LobbySession* s, int slot, const LobbyEvent& event, uint8_t* payload) {
  if (slot < 0 || slot >= LOBBY_HANDLER_SLOTS || s->handlers[slot] == nullptr) return;
  s->handlers[slot](&event, payload);
}

// State 0 stops Session_LoginTimer. The failure paths call this before the handler, so a login
// that the handler starts from inside its callback is not wiped afterwards. The handler slot and
// the login record stay as they are.
void Session_EndLogin(LobbySession* s) {
  Lobby_Wipe(s->password, sizeof s->password);
  s->login_state = 0;
  s->login_timer_base = 0;
}

int Lobby_Login(int id, const char* user_name, const char* password, const char* account, const char* record_name,
                const char* server_address, uint32_t client_number, uint32_t user_data_length,
                const uint8_t* user_data, uint32_t client_word, LobbyHandler handler) {
  LobbySession* s = Lobby_GetSession(id);
  if (s == nullptr) {
    LobbyLastError = LOBBY_ERROR_NO_SESSION;
    return -1;
  }
  // Checked before the session is touched, so a refused call leaves a running login alone. A null
  // pointer is fine when the length is 0.
  if (user_data_length > static_cast<uint32_t>(LOBBY_USER_DATA_MAX) || (user_data_length > 0 && user_data == nullptr)) {
    LobbyLastError = LOBBY_ERROR_REFUSED;
    return -1;
  }
  // Login can be called between polls, when the stored time is old. The timer base below is taken
  // from it, and a stale value would shorten the wait.
  s->now = Clock_NowMs();
  s->latency = s->initial_latency;
  s->clean_latency = s->latency;
  s->login_timeout = LoginTimeout(s->latency);
  SessionSetPeer(s, SocketShim_ParseAddress(server_address), s->server_port);

  uint8_t* r = s->login_record;
  // Clears the token and user data of an earlier login too, so neither can reach the next connect
  // message.
  std::memset(r, 0, sizeof s->login_record);
  std::memcpy(r + kRecAddress, &s->local_address, 4);
  Lobby_Store32(r + kRecDataLength, user_data_length);
  Lobby_WriteBE32(r + kRecClientWord, client_word);
  Lobby_WriteBE16(r + kRecPort, s->local_port);
  Lobby_WriteBE16(r + kRecLinkRate, static_cast<uint16_t>(s->link_rate));
  CopyText(reinterpret_cast<char*>(r + kRecName), 16, record_name);
  Lobby_WriteBE32(r + kRecClientNumber, client_number);
  if (user_data_length > 0) std::memcpy(r + LOBBY_LOGIN_RECORD_SIZE, user_data, user_data_length);
  s->user_data_length = user_data_length;
  CopyText(s->password, LOBBY_TEXT_FIELD, password);
  CopyText(s->user_name, LOBBY_TEXT_FIELD, user_name);

  LobbyPacket* p = Session_NewPacket(s, LOBBY_LOGIN_REQUEST_SIZE);
  uint8_t* q = p != nullptr ? Packet_Reserve(p, LOBBY_LOGIN_REQUEST_SIZE) : nullptr;
  if (q == nullptr) {
    if (p != nullptr) Session_FreePacket(s, p);
    LobbyLastError = LOBBY_ERROR_NO_PACKET;
    return -1;
  }
  std::memset(q, 0, LOBBY_LOGIN_REQUEST_SIZE);
  CopyText(reinterpret_cast<char*>(q), 40, user_name);
  if (account != nullptr) CopyText(reinterpret_cast<char*>(q + 40), 60, account);
  Lobby_WriteBE32(q + 100, client_number);
  std::memcpy(q + 108, &s->local_address, 4);
  Lobby_WriteBE32(q + 112, s->local_port);
  Lobby_WriteBE32(q + 116, s->link_rate);
  OptionList_Init(q + 120);
  OptionList_Put(q + 120, 14, LOBBY_OPTION_LATENCY, s->latency);
  OptionList_Put(q + 120, 14, LOBBY_OPTION_RETRIES, s->max_retries);
  OptionList_ToWire(q + 120);
  // The packet is freed here only if the send is refused; after a success this function must not
  // touch it again.
  if (SessionSend(s, p, LOBBY_FLAG_SINGLE | LOBBY_FLAG_SCOPE, LOBBY_LOGIN_REQUEST_SIZE, LOBBY_CMD_LOGIN, 0) != 0) {
    Session_FreePacket(s, p);
    LobbyLastError = LOBBY_ERROR_REFUSED;
    return -1;
  }
  // Set only once the request has been accepted for sending. State 1 waits for the challenge and
  // grant, 2 holds a grant until the connect can go out, 3 waits for the game server's answer, and
  // 0 means no login is running.
  s->login_state = 1;
  s->login_timer_base = s->now;
  s->handlers[LOBBY_LOGIN_SLOT] = handler;
  return 0;
}

void LoginChallengeReply(LobbySession* s, LobbyPayload payload) {
  if (!payload.Has(0, LOBBY_CHALLENGE_SIZE)) return;
  uint8_t c[LOBBY_CHALLENGE_ROOM] = {};
  // The payload may be shorter or longer than the local room: excess is cut and missing bytes stay
  // zero, so the decipher below can run over the whole buffer.
  std::memcpy(c, payload.data, payload.length < sizeof c ? payload.length : sizeof c);
  Blowfish_Decipher(c, reinterpret_cast<const uint8_t*>(s->key_text), sizeof c, LOBBY_KEY_TEXT_LENGTH);
  const uint32_t nonceLength = Lobby_ReadBE32(c + kChNonceLength);
  const uint32_t sealedLength = Lobby_ReadBE32(c + kChSealedLength);
  const uint32_t answerLength = Lobby_ReadBE32(c + kChAnswerLength);
  // These lengths drive the copies and the cipher below, so all three are tested first: 128
  // passes, 129 drops the challenge.
  if (nonceLength > kChFieldMax || sealedLength > kChFieldMax || answerLength > kChFieldMax) {
    Lobby_Wipe(c, sizeof c);
    return;  // as if it never came: the login ends by its time-out
  }
  // Restarted only after the checks, so a malformed challenge does not extend the wait.
  s->login_timer_base = s->now;
  SetPeerPort(s, Lobby_ReadBE32(c + kChPort));
  // The answer opens with SHA-1 of the password and the nonce.
  Blowfish_DigestKeyDecipher(c + kChSealed, static_cast<int>(sealedLength), reinterpret_cast<uint8_t*>(s->password),
                             KeyLength(s->password), c + kChNonce, static_cast<int>(nonceLength));

  LobbyPacket* p = Session_NewMaxPacket(s);
  uint8_t* out = p != nullptr ? Packet_Reserve(p, LOBBY_CHALLENGE_REPLY_SIZE) : nullptr;
  if (out == nullptr) {
    if (p != nullptr) Session_FreePacket(s, p);
    Lobby_Wipe(c, sizeof c);
    LobbyLastError = LOBBY_ERROR_NO_PACKET;
    return;
  }
  uint8_t reply[LOBBY_CHALLENGE_REPLY_SIZE] = {};
  // The reply is the answer length, four zero bytes, then the answer at offset 8. The rest stays
  // zero, and the full fixed size is enciphered whatever the answer's length.
  Lobby_WriteBE32(reply, answerLength);
  std::memcpy(reply + 8, c + kChSealed, answerLength);
  Blowfish_Encipher(out, reply, sizeof reply, reinterpret_cast<const uint8_t*>(s->key_text), LOBBY_KEY_TEXT_LENGTH);
  Lobby_Wipe(reply, sizeof reply);
  Lobby_Wipe(c, sizeof c);
  if (SessionSend(s, p, LOBBY_FLAG_RELIABLE | LOBBY_FLAG_SINGLE | LOBBY_FLAG_SCOPE, LOBBY_CHALLENGE_REPLY_SIZE,
                  LOBBY_CMD_CHALLENGE_REPLY, 0) != 0) {
    Session_FreePacket(s, p);
    LobbyLastError = LOBBY_ERROR_REFUSED;
    return;
  }
  // From now on the key text opens the grant; the password is gone.
  Lobby_Wipe(s->password, sizeof s->password);
  // The field was zeroed first, so KeyLength finds the end of the key text and no tail of a longer
  // password becomes part of the key.
  std::memcpy(s->password, s->key_text, LOBBY_KEY_TEXT_LENGTH);
}

// Returns 1 only when a wrong name has ended the login and been reported. An ignored grant and an
// accepted one both return 0; login_state tells them apart.
int OnLoginAccepted(LobbySession* s, LobbyPayload payload, uint32_t sender) {
  if (s->login_state != 1 || !payload.Has(0, LOBBY_GRANT_SIZE)) return 0;
  const int keyLength = KeyLength(s->password);
  if (keyLength == 0) return 0;
  uint8_t g[LOBBY_GRANT_SIZE];
  std::memcpy(g, payload.data, sizeof g);
  Blowfish_Decipher(g, reinterpret_cast<const uint8_t*>(s->password), sizeof g, keyLength);
  const uint32_t tokenLength = Lobby_ReadBE32(g + kGrTokenLength);
  if (tokenLength > static_cast<uint32_t>(kRecTokenMax)) {
    Lobby_Wipe(g, sizeof g);
    return 0;
  }
  // The deciphered name may lack a terminator, hence the bounded length. Comparing lengths first
  // keeps "ann" from matching "anna".
  const size_t nameLength = strnlen(reinterpret_cast<const char*>(g + kGrName), LOBBY_TEXT_FIELD);
  const bool sameName = nameLength == strnlen(s->user_name, LOBBY_TEXT_FIELD) &&
                        std::memcmp(g + kGrName, s->user_name, nameLength) == 0;
  SetPeerPort(s, Lobby_ReadBE32(g + kGrLobbyPort));
  if (!sameName) {
    Lobby_Wipe(g, sizeof g);
    Session_EndLogin(s);
    ReportFailure(s, 1, LOBBY_REASON_WRONG_NAME, sender);
    return 1;
  }
  std::memcpy(&s->game_server_address, g + kGrAddress, 4);
  s->grant_value = Lobby_ReadBE32(g + kGrValue);
  s->game_server_port = Lobby_ReadBE32(g + kGrPort);
  // Stored in wire order already, because Session_SendConnect copies the record as it stands and
  // rewrites only the user data length.
  Lobby_WriteBE32(s->login_record + kRecTokenLength, tokenLength);
  std::memcpy(s->login_record + kRecToken, g + kGrToken, tokenLength);
  Lobby_Wipe(g, sizeof g);
  Lobby_Wipe(s->password, sizeof s->password);
  s->login_state = 2;
  s->login_timer_base = s->now;
  // The connect phase starts from the initial latency again, as Lobby_Login does, with the
  // time-out derived from it.
  s->latency = s->initial_latency;
  s->clean_latency = s->latency;
  s->login_timeout = LoginTimeout(s->latency);
  return 0;
}

void OnLoginRefusedCode(LobbySession* s, LobbyPayload payload, uint32_t sender) {
  if (!payload.Has(0, 8)) return;
  SetPeerPort(s, payload.WireWord(0));
  const uint32_t reason = payload.WireWord(4);
  Session_EndLogin(s);
  ReportFailure(s, 1, reason, sender);
}

bool OnConnected(LobbySession* s, LobbyPayload payload) {
  if (!payload.Has(0, 12)) return false;
  // Converted in place, so whoever reads the payload after this call sees host-order words, with
  // the second replaced by 1.
  payload.ToHost32(0);
  payload.ToHost32(4);
  payload.ToHost32(8);
  s->connection_id = payload.Word(8);
  SetPeerPort(s, payload.Word(0));
  Session_EndLogin(s);
  Lobby_Store32(payload.data + 4, 1);
  return true;
}

bool OnConnectRefused(LobbySession* s, LobbyPayload payload, const LobbyEvent& event) {
  if (!payload.Has(0, 12)) return false;
  payload.ToHost32(0);
  payload.ToHost32(4);
  payload.ToHost32(8);
  SetPeerPort(s, payload.Word(0));
  // The result is ignored on purpose of order: even if no goodbye can be sent, the login still
  // ends and the handler still hears of it.
  Lobby_SendBye(s);
  Session_EndLogin(s);
  LobbyEvent e = event;
  // Scope and sender are kept from the incoming event. The length of 8 covers the words at offsets
  // 4 and 8, which the handler receives in host order.
  e.status = LOBBY_POLL_FAILED;
  e.length = 8;
  Session_CallSlot(s, LOBBY_LOGIN_SLOT, e, payload.data + 4);
  return true;
}

// Sends record, user data and options as one message: with 10 bytes of user data the options start
// at 296 + 10 = 306 and the length is 320. Every failure leaves state 2, so the timer tries again
// on a later poll until the time-out.
void Session_SendConnect(LobbySession* s) {
  const uint32_t n = s->user_data_length;
  LobbyPacket* p = Session_NewMaxPacket(s);
  if (p == nullptr) return;
  const int recordLength = LOBBY_LOGIN_RECORD_SIZE + static_cast<int>(n);
  const int length = recordLength + 14;
  uint8_t* q = Packet_Reserve(p, length);
  if (q == nullptr) {
    Session_FreePacket(s, p);
    return;
  }
  std::memcpy(q, s->login_record, static_cast<size_t>(recordLength));
  // Only the packet's copy changes to wire order; the stored record stays reusable for another
  // attempt.
  Lobby_WriteBE32(q + kRecDataLength, n);
  uint8_t* options = q + recordLength;
  OptionList_Init(options);
  OptionList_Put(options, 14, LOBBY_OPTION_RETRIES, s->max_retries);
  OptionList_Put(options, 14, LOBBY_OPTION_LATENCY, s->latency);
  OptionList_ToWire(options);
  // The game server is a new peer: the sequence counters start again.
  const uint32_t lobbyAddress = s->peer_address;
  const uint16_t lobbyPort = s->peer_port;
  SessionSetPeer(s, s->game_server_address, static_cast<uint16_t>(s->game_server_port));
  if (SessionSend(s, p, LOBBY_FLAG_SINGLE | LOBBY_FLAG_SCOPE, length, LOBBY_CMD_CONNECT, 0) != 0) {
    Session_FreePacket(s, p);
    // The lobby server becomes the peer again, since the login is still in state 2.
    SessionSetPeer(s, lobbyAddress, lobbyPort);
    return;
  }
  s->login_state = 3;
  s->login_timer_base = s->now;
}

void Session_ReportTimeout(LobbySession* s) {
  Session_EndLogin(s);
  ReportFailure(s, 1, LOBBY_REASON_TIMEOUT, 0);
}

void Session_LoginTimer(LobbySession* s) {
  const uint32_t state = s->login_state;
  if (state == 0) return;
  // Unsigned subtraction survives the clock's wrap: base 0xFFFFFF00 and now 0x100 give 512.
  const uint32_t since = s->now - s->login_timer_base;
  if (state == 2) {
    // The connect waits for more than 500 ms after the grant and for an empty send queue, so
    // nothing queued for the lobby server is left when the peer changes.
    if (since <= 500) return;
    if (List_Count(&s->send_queue->list) == 0) {
      Session_SendConnect(s);
      // The connect restarted the timer base, so the elapsed time computed above is out of date
      // and must not reach the time-out test.
      if (s->login_state == 3) return;
    }
  }
  if (since > s->login_timeout) Session_ReportTimeout(s);
}

// Accepts null so that Lobby_Disconnect can pass its lookup straight in. Success means the message
// was accepted for sending; login state and handlers are not changed here.
int Lobby_SendBye(LobbySession* s) {
  if (s == nullptr) {
    LobbyLastError = LOBBY_ERROR_NO_SESSION;
    return -1;
  }
  LobbyPacket* p = Session_NewPacket(s, 0);
  if (p == nullptr) {
    LobbyLastError = LOBBY_ERROR_NO_PACKET;
    return -1;
  }
  if (SessionSend(s, p, LOBBY_FLAG_RELIABLE | LOBBY_FLAG_SINGLE | LOBBY_FLAG_SCOPE, 0, LOBBY_CMD_BYE, 0) != 0) {
    Session_FreePacket(s, p);
    LobbyLastError = LOBBY_ERROR_REFUSED;
    return -1;
  }
  return 0;
}

int Lobby_Disconnect(int id) { return Lobby_SendBye(Lobby_GetSession(id)); }

int32_t Lobby_GetGrantValue(int id) {
  LobbySession* s = Lobby_GetSession(id);
  if (s == nullptr) {
    LobbyLastError = LOBBY_ERROR_NO_SESSION;
    return -1;
  }
  // The word from the last accepted grant, kept after the login ends. For a missing session, -1
  // comes with LOBBY_ERROR_NO_SESSION.
  return static_cast<int32_t>(s->grant_value);
}

uint32_t LobbyEngine_LoginState(const LobbySession* s) { return s->login_state; }
