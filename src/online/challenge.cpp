/*
 * Carries two lobby users from a challenge to a shared game room, keeping both roles' state in one
 * static record, sChallenge, which the mute set and voice switches share. The sender of a
 * challenge becomes the challenger; the other console stores the sender's id and offers the menu.
 * On acceptance the challenger picks the seed, creates the room and sends both, which moves the
 * accepting console from FLOW_ACCEPTED to FLOW_ROOM_WAIT. Answers count only when their sender
 * matches the stored id for that role. Match data takes a separate path, to the headset or the
 * link.
 */
#include "online/challenge.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ps2main.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/dialog.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "online/flow.h"
#include "online/link.h"
#include "online/menus/online_menu_state.h"
#include "online/online_dialogs.h"
#include "online/online_tables.h"
#include "online/online_waits.h"
#include "online/session.h"
#include "online/voice.h"
#include "platform/inputscript.h"
#include "platform/testhooks.h"

namespace {

// The longest lobby chat line kept (the keyboard gives 20 characters and
// the sender's name in brackets before them).
constexpr int kChatLineMax = 63;

// The zeroed record alone would not do, because the ids use -1 for none.
OnlineChallenge PowerOn() {
  OnlineChallenge c{};
  c.challenger_id = -1;
  c.challenged_id = -1;
  c.busy_reply_id = -1;
  return c;
}

OnlineChallenge sChallenge = PowerOn();

// Both consoles write this setting, the challenger when sending and the other when taking the
// challenge: 1 for league, 0 for friendly.
void SetLeagueFlag(i32 flag) { WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_REPORT_RESULT, static_cast<u32>(flag)); }

// A test run's game log gets every challenge letter sent or taken, so two
// programs' exchanges are checked by their letters.
void LogChallengeLetter(char letter, i32 from, i32 to) {
  // The range keeps in-match letters and other text out of the log.
  if (letter < 'D' || letter > 'M' || !Host_TestGameLogPath()) return;
  char line[64];
  std::snprintf(line, sizeof line, "challenge %c from=%d to=%d", letter, static_cast<int>(from), static_cast<int>(to));
  Host_TestGameLogLine(line);
}

void SendLetter(char letter, i32 userId) {
  LogChallengeLetter(letter, Online_GetOwnUserId(), userId);
  const char text[2] = {letter, 0};
  Online_SendText(text, userId);
}

i32 FlowState() { return Online_GetFlow()->flow_state; }

// The match's opponent while a match is starting or running.
bool FromOpponent(i32 sender) {
  const i32 state = FlowState();
  return (state == FLOW_MATCH_START || state == FLOW_IN_MATCH) && sender == Online_GetOpponentId();
}

// A challenge is taken only in the lobby with no other one in progress in either direction. A
// friendly one may also interrupt an open help dialog; a league one needs no dialog shown.
void OnChallenge(i32 sender, bool league) {
  OnlineChallenge& c = sChallenge;
  bool take = !c.challenge_pending && !c.challenger && !c.auto_decline && FlowState() == FLOW_IN_LOBBY;
  if (take) {
    if (league)
      take = !DMV_IsDialogShown();
    else
      take = !DMV_IsDialogOpen() || Dialog_GetBox()->style == SYM_dialog_help;
  }
  if (!take) {
    // The refused sender gets a field of its own, so the challenge in progress keeps its
    // challenger_id. It is set first because Online_SendBusy reads it.
    c.busy_reply_id = sender;
    Online_SendBusy();
    return;
  }
  c.challenger_id = sender;
  c.challenge_pending = 1;
  Online_GotoMenu(SYM_Online_Challenge_Menu, FlowState());
  SetLeagueFlag(league ? 1 : 0);
}

void OnAccepted() {
  OnlineChallenge& c = sChallenge;
  DMV_CloseDialog();
  // The challenger's clock, or a scripted run's seed line, so that a
  // scripted match repeats its seed.
  u32 scripted = 0;
  c.match_seed = Input_GetScriptSeed(&scripted) ? scripted : static_cast<u32>(Ps2Main_GetMilliseconds());
  // The room is named after the user's own id in decimal. A 32-bit id takes at most 11 characters,
  // so it fits the 15 allowed.
  std::snprintf(c.game_room_name, sizeof(c.game_room_name), "%d", static_cast<int>(Online_GetOwnUserId()));
  if (Online_CreateGame(c.game_room_name)) {
    // The longest message is 1 letter + 4 seed bytes + 15 characters + 1 zero = 21 bytes.
    u8 message[6 + ONLINE_ROOM_NAME_MAX + 1];
    const int n = Online_BuildRoomMessage(message, c.match_seed, c.game_room_name);
    Online_SendBytes(message, c.challenged_id, n);
    DMV_ShowCardTextDialog("starting game\n\n\n");
    Online_GetFlow()->flow_state = FLOW_ROOM_CREATE_WAIT;
  } else {
    // The accepting console still has its challenge pending at this point, so the "H" sent here
    // closes its wait. It goes out before the session is closed.
    Online_WithdrawChallenge();
    Online_Close();
  }
}

void ShowNotice(const char* text) {
  std::snprintf(sChallenge.challenge_notice_text, sizeof(sChallenge.challenge_notice_text), "%s", text);
  DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, OnlineMsg_ChallengeNotice);
}

// The "I" message: the seed, then a terminated name of at most 15
// characters within the body.
void OnRoom(const u8* body, int length) {
  // Six bytes are the letter, the four seed bytes and the zero of an empty name.
  if (length < 6) return;
  const u8* name = body + 5;
  const int room = length - 5;
  // The search stops at the body's end or after 16 bytes, whichever comes first. An unterminated
  // or overlong name drops the message with the seed and flow state unchanged.
  const void* zero = std::memchr(name, 0, static_cast<size_t>(std::min(room, ONLINE_ROOM_NAME_MAX + 1)));
  if (!zero) return;
  OnlineChallenge& c = sChallenge;
  c.match_seed = ReadLE32(body + 1);
  std::snprintf(c.game_room_name, sizeof(c.game_room_name), "%s", reinterpret_cast<const char*>(name));
  OnlineFlow* f = Online_GetFlow();
  f->flow_counter = 0;
  f->flow_state = FLOW_ROOM_WAIT;
}

}  // namespace

OnlineChallenge* Online_GetChallenge() { return &sChallenge; }
void Online_ResetChallenge() { sChallenge = PowerOn(); }
// The mute set, the voice switches, challenged_id and the last room stay as they are.
void Online_ClearChallenge() {
  sChallenge.auto_decline = 0;
  sChallenge.challenger_id = -1;
  sChallenge.challenge_pending = 0;
  sChallenge.challenger = 0;
}

// ---- Sending ----

void Online_ChallengeFriendly(i32 userId) {
  // The id and flag identify the answer later: "E", "F" and "G" are ignored unless both match.
  sChallenge.challenged_id = userId;
  sChallenge.challenger = 1;
  SendLetter('D', userId);
  SetLeagueFlag(0);
  Online_GotoMenu(SYM_Online_Challenge_Menu, FlowState());
}

void Online_ChallengeLeague(i32 userId) {
  sChallenge.challenged_id = userId;
  sChallenge.challenger = 1;
  SendLetter('M', userId);
  SetLeagueFlag(1);
  Online_GotoMenu(SYM_Online_Challenge_Menu, FlowState());
}

void Online_WithdrawChallenge() {
  sChallenge.challenger = 0;
  // The letter needs challenged_id as its destination, so the id is cleared afterwards.
  SendLetter('H', sChallenge.challenged_id);
  sChallenge.challenged_id = -1;
  Online_GotoMenu(SYM_PreviousPage, FlowState());
}

void Online_AcceptChallenge() {
  // challenge_pending and challenger_id stay set, so that the challenger's "H" or "I" is still
  // recognised. "I" is taken in FLOW_ACCEPTED alone.
  SendLetter('E', sChallenge.challenger_id);
  Online_GetFlow()->flow_state = FLOW_ACCEPTED;
  DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineWait_StartGame);
}

void Online_DeclineChallenge() {
  sChallenge.challenge_pending = 0;
  SendLetter('F', sChallenge.challenger_id);
  sChallenge.challenger_id = -1;
  Online_GotoMenu(SYM_PreviousPage, FlowState());
}

void Online_SendBusy() { SendLetter('G', sChallenge.busy_reply_id); }

// Unlike Online_DeclineChallenge, this sends no letter and leaves the menu alone.
void Online_ClearPendingChallenge() {
  sChallenge.challenge_pending = 0;
  sChallenge.challenger_id = -1;
}

void Online_SendMatchText(char letter) { SendLetter(letter, Online_GetOpponentId()); }

int Online_IsChallenger() { return sChallenge.challenger; }

// The ids are kept ascending for the binary searches. Adding 5 to {3, 9} finds the 9, moves it up
// one place and gives {3, 5, 9}.
int Online_Mute(i32 userId) {
  OnlineChallenge& c = sChallenge;
  i32* end = c.muted_users + c.muted_count;
  i32* at = std::lower_bound(c.muted_users, end, userId);
  if (at != end && *at == userId) return 0;
  if (c.muted_count >= ONLINE_MUTE_MAX) return 0;
  // The ranges overlap, so the copy runs from the back. The count check above guarantees the slot
  // at end.
  std::copy_backward(at, end, end + 1);
  *at = userId;
  ++c.muted_count;
  return 1;
}

void Online_Unmute(i32 userId) {
  OnlineChallenge& c = sChallenge;
  i32* end = c.muted_users + c.muted_count;
  i32* at = std::lower_bound(c.muted_users, end, userId);
  if (at == end || *at != userId) return;
  std::copy(at + 1, end, at);
  --c.muted_count;
}

int Online_IsNotMuted(i32 userId) {
  const OnlineChallenge& c = sChallenge;
  return std::binary_search(c.muted_users, c.muted_users + c.muted_count, userId) ? 0 : 1;
}

int Online_BuildRoomMessage(u8* out, u32 seed, const char* name) {
  const size_t n = std::strlen(name);
  if (n > static_cast<size_t>(ONLINE_ROOM_NAME_MAX)) return 0;
  out[0] = 'I';
  WriteLE32(out + 1, seed);
  // The terminator is copied too, because OnRoom refuses a name without one. A 4-character name
  // gives a message of 10 bytes.
  std::memcpy(out + 5, name, n + 1);
  return static_cast<int>(6 + n);
}

// ---- Receiving ----

void Online_OnChallengeText(const LobbyEvent* event, u8* payload, const char* text) {
  const i32 sender = static_cast<i32>(event->sender);
  // Muting covers challenge and match letters as well as chat: a muted user's "D" does not even
  // get a busy answer.
  if (!Online_IsNotMuted(sender) || !text) return;
  OnlineChallenge& c = sChallenge;
  const char letter = text[0];
  LogChallengeLetter(letter, sender, Online_GetOwnUserId());
  switch (letter) {
    case 'D':
    case 'M': OnChallenge(sender, letter == 'M'); return;
    case 'E':
      if (c.challenger && sender == c.challenged_id) OnAccepted();
      return;
    case 'F':
      if (c.challenger && sender == c.challenged_id) ShowNotice("Your challenge was declined.");
      return;
    case 'G':
      if (c.challenger && sender == c.challenged_id) {
        c.challenger = 0;
        ShowNotice("That user is busy");
      }
      return;
    case 'H':
      if (c.challenge_pending && sender == c.challenger_id) {
        DMV_CloseDialog();
        c.challenger_id = -1;
        c.challenge_pending = 0;
        // The step back is skipped when the last message menu was one of the lobby's own pages.
        const u16 menu = OnlineMenu_GetState()->last_message_menu;
        if (menu != SYM_Online_Lobby_Menu && menu != SYM_Online_LobbyBottom_Menu)
          Online_GotoMenu(SYM_PreviousPage, FlowState());
      }
      return;
    case 'I': {
      if (sender != c.challenger_id || FlowState() != FLOW_ACCEPTED || !payload) return;
      // The body follows the count and its words, as the session manager
      // took it.
      if (event->length < 4) return;
      u32 count;
      std::memcpy(&count, payload, 4);
      // The count is bounded before it is multiplied. For a length of 28 at most 28 / 4 - 1 = 6
      // words pass; a count of 1 puts the body at byte 8, leaving 20 bytes for OnRoom.
      if (count > static_cast<u32>(event->length / 4 - 1)) return;
      const int start = static_cast<int>(4 + 4 * count);
      OnRoom(payload + start, event->length - start);
      return;
    }
    case 'K': {
      // The other party depends on the role: the challenger compares with the user it challenged,
      // the other console with the user who challenged it.
      const bool inChallenge = sender == (c.challenger ? c.challenged_id : c.challenger_id) &&
                               (c.challenger || c.challenge_pending);
      if (inChallenge || FromOpponent(sender)) DMV_CloseDialog();
      return;
    }
    default:
      if (letter >= 'O' && letter <= 'Y' && FromOpponent(sender)) OnlineDlg_OnMatchText(letter);
      return;
  }
}

void Online_OnChatText(const LobbyEvent* event, u8* payload) {
  if (!Online_IsNotMuted(static_cast<i32>(event->sender)) || !payload) return;
  char line[kChatLineMax + 1];
  // The payload is not taken to be terminated: at most 63 bytes are copied and the zero is added
  // here.
  const int n = std::min<int>(event->length, kChatLineMax);
  std::memcpy(line, payload, static_cast<size_t>(n));
  line[n] = 0;
  OnlineChatWindow_AddLine(line);
}

void Online_OnMatchMessage(const LobbyEvent* event, u8* payload) {
  const int length = event->length;
  if (!payload) return;
  // The third byte tells voice from link data. Voice ends here even when receiving is off, so it
  // does not reach the link.
  if (length >= 3 && payload[2] == LINK_MSG_VOICE) {
    if (sChallenge.voice_receiving && length >= LINK_HEADER_SIZE)
      Voice_Receive(payload + LINK_HEADER_SIZE, length - LINK_HEADER_SIZE);
    return;
  }
  Link_Receive(payload, length);
}

// ---- The voice chat ----

void Online_StartVoiceChat() {
  if (sChallenge.voice_chat_running) return;
  sChallenge.voice_sending = 1;
  sChallenge.voice_chat_running = 1;
  // A headset already open is reused. Only sending is switched on here; voice_receiving keeps its
  // value.
  if (!Voice_IsOpen()) Voice_Start();
}

void Online_EndVoiceChat() {
  // The running flag makes a second call do nothing, which matters because several dialogs end the
  // voice chat on their way out.
  if (!sChallenge.voice_chat_running) return;
  sChallenge.voice_sending = 0;
  sChallenge.voice_receiving = 0;
  Voice_Stop();
  sChallenge.voice_chat_running = 0;
}
