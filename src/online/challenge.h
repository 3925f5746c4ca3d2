// Challenges between two users of a lobby, agreed through one-letter texts
// sent user to user by the lobby server: "D" friendly and "M" league
// challenge, "E" accepted, "F" declined, "G" busy, "H" withdrawn, "I" the
// challenger's game room with the match seed, "K" closes the open dialog,
// "O" to "Y" in-match letters. Also the mute set, the lobby chat lines, the
// routing of match data to the link or the headset, and the voice chat's
// switch. Main thread only; the receive handlers run inside the session
// manager's poll.
#pragma once

#include "lobby/lobby.h"
#include "platform/types.h"

inline constexpr int ONLINE_MUTE_MAX = 64;
inline constexpr int ONLINE_ROOM_NAME_MAX = 15;  // characters of a game room's name
inline constexpr int ONLINE_NOTICE_BYTES = 64;

struct OnlineChallenge {
  u8 challenge_pending;  // a received challenge is offered to this user
  u8 challenger;         // this console issued the current challenge
  u8 auto_decline;       // every challenge is answered "G"
  i32 challenger_id;     // who challenged this console, -1 none
  i32 challenged_id;     // whom this console challenged, -1 none
  i32 busy_reply_id;     // who last got "G"
  u32 match_seed;
  char game_room_name[ONLINE_ROOM_NAME_MAX + 1];
  char challenge_notice_text[ONLINE_NOTICE_BYTES];
  // Muted users' ids, ascending.
  i32 muted_users[ONLINE_MUTE_MAX];
  i32 muted_count;
  u8 voice_sending, voice_receiving, voice_chat_running;
};

OnlineChallenge* Online_GetChallenge();
// Power-on state: no challenge, nobody muted, no voice.
void Online_ResetChallenge();
// What the flow's start clears: auto-decline, the challenger, the pending
// challenge and the own-challenge flag.
void Online_ClearChallenge();

// ---- Sending ----
void Online_ChallengeFriendly(i32 userId);
void Online_ChallengeLeague(i32 userId);
void Online_WithdrawChallenge();
void Online_AcceptChallenge();
void Online_DeclineChallenge();
void Online_SendBusy();
void Online_ClearPendingChallenge();
// The letter to the match's opponent.
void Online_SendMatchText(char letter);
int Online_IsChallenger();
// 1 when added (0 when already muted or the set is full).
int Online_Mute(i32 userId);
void Online_Unmute(i32 userId);
int Online_IsNotMuted(i32 userId);

// ---- Receiving (the session manager's callbacks) ----
void Online_OnChallengeText(const LobbyEvent* event, u8* payload, const char* text);
void Online_OnChatText(const LobbyEvent* event, u8* payload);
void Online_OnMatchMessage(const LobbyEvent* event, u8* payload);

// ---- The voice chat ----
void Online_StartVoiceChat();
void Online_EndVoiceChat();

// The "I" message for a seed and a room name -> its length (6 + the name's);
// 0 when the name is longer than 15 characters. out holds 22 bytes.
int Online_BuildRoomMessage(u8* out, u32 seed, const char* name);
