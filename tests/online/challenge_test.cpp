// Challenges and lobby messages: every letter by the flow's state and its
// sender, through the session manager's text handler; the mute set; the
// room message; the match data's routing; the chat lines.
#include <string>
#include <vector>

#include "frontend/pregame.h"
#include "online/online_dialogs.h"
#include "online/online_waits.h"
#include "online/screens/online_screens.h"
#include "online/voice.h"
#include "platform/headset.h"
#include "online_flow_fixture.h"

namespace {

// Plays single lobby letters into Online_OnChallengeText, the way another user's message arrives,
// and checks what each leaves behind: the flow state, the challenge record, the letters sent back,
// the menu asked for and the open dialog. The flow, the challenge record and the dialog box are
// shared globals, so the tests that loop over cases put them into a known state before each
// letter. Later tests turn to the sending calls, the mute set, the layout of the room message, and
// the voice and chat handlers.
constexpr i32 kChallenger = 501;  // who challenged this console
constexpr i32 kChallenged = 502;  // whom this console challenged
constexpr i32 kOpponent = 503;    // the match's opponent
constexpr i32 kStranger = 777;
constexpr i32 kMuted = 666;

// Builds the letter "I" by hand, apart from Online_BuildRoomMessage, so that the two can be
// compared. The seed's low byte goes first: 0xA1B2C3D4 with "501" gives I, D4, C3, B2, A1, "501"
// and a zero byte, 9 bytes in all. The zero is appended as a character because a std::string keeps
// its own length; without it the body ends right after the name.
std::string RoomBody(u32 seed, const std::string& name, bool terminated = true) {
  std::string b = "I";
  for (int i = 0; i < 4; ++i) b += static_cast<char>((seed >> (8 * i)) & 0xFF);
  b += name;
  if (terminated) b += '\0';
  return b;
}

using ChallengeLetters = OnlineFlowTest;

TEST_F(ChallengeLetters, EachLetterActsOnlyFromTheExpectedUserInTheExpectedState) {
  enum Setup { NONE, RECEIVED, ISSUED, ACCEPTED, IN_MATCH, CHOICE_OPEN, HELP_OPEN, AUTO_DECLINE, LOBBY_SELECT };
  struct Case {
    const char* what;
    Setup setup;
    i32 sender;
    std::string body;
    std::string sent;     // letters sent, "LETTER>USER"
    i32 flowAfter;        // the flow's state after
    // The expected challenge_pending (a challenge received) and challenger (a challenge issued).
    // No row ends with both set.
    int pendingAfter, challengerAfter;
    i32 challengerIdAfter;
    u16 menuAsked;        // 0: none
    u16 dialogAfter;      // the open dialog's symbol, 0 none (unchanged when -1 is meant: see closed)
    bool closed;          // the open dialog was asked to close
    // Only null or not null matters: it is compared with local_won, not with the letter it holds.
    const char* matchText;  // the in-match handler got a letter
  };
  const u16 CH = SYM_Online_Challenge_Menu, BACK = SYM_PreviousPage, CUSTOM = SYM_Season_Custom_Dialog;
  // Rows come in groups that change one condition at a time. "D" is taken from an unmuted user
  // while nothing else is pending, and otherwise answered with "G", except that a muted sender
  // gets no answer. "F" leaves challenger at 1 until its notice is answered, while "G" clears it
  // on arrival. Among the "I" rows one has the right sender, state, name length and end; each of
  // the others breaks one of these and leaves the flow state where it was.
  const Case cases[] = {
      // what                                 setup        sender       body   sent          flow after        pend chal chalId      menu   dialog  closed  match
      {"D taken in the lobby", NONE, kStranger, "D", "", FLOW_MENU_WAIT, 1, 0, kStranger, CH, 0, false, nullptr},
      {"M taken in the lobby", NONE, kStranger, "M", "", FLOW_MENU_WAIT, 1, 0, kStranger, CH, 0, false, nullptr},
      {"D from a muted user", NONE, kMuted, "D", "", FLOW_IN_LOBBY, 0, 0, -1, 0, 0, false, nullptr},
      {"a second challenge", RECEIVED, kStranger, "D", "G>777", FLOW_IN_LOBBY, 1, 0, kChallenger, 0, 0, false, nullptr},
      {"D while challenging", ISSUED, kStranger, "D", "G>777", FLOW_IN_LOBBY, 0, 1, -1, 0, 0, false, nullptr},
      {"D with auto-decline", AUTO_DECLINE, kStranger, "D", "G>777", FLOW_IN_LOBBY, 0, 0, -1, 0, 0, false, nullptr},
      {"D on the lobby select", LOBBY_SELECT, kStranger, "D", "G>777", FLOW_LOBBY_SELECT, 0, 0, -1, 0, 0, false, nullptr},
      {"D over a question", CHOICE_OPEN, kStranger, "D", "G>777", FLOW_IN_LOBBY, 0, 0, -1, 0, CUSTOM, false, nullptr},
      {"D over a help box", HELP_OPEN, kStranger, "D", "", FLOW_MENU_WAIT, 1, 0, kStranger, CH, CUSTOM, false, nullptr},
      {"E from a stranger", ISSUED, kStranger, "E", "", FLOW_IN_LOBBY, 0, 1, -1, 0, 0, false, nullptr},
      {"E refused room: withdrawn", ISSUED, kChallenged, "E", "H>502", FLOW_MENU_WAIT, 0, 0, -1, BACK, 0, false, nullptr},
      {"F declined", ISSUED, kChallenged, "F", "", FLOW_IN_LOBBY, 0, 1, -1, 0, CUSTOM, false, nullptr},
      {"F from a stranger", ISSUED, kStranger, "F", "", FLOW_IN_LOBBY, 0, 1, -1, 0, 0, false, nullptr},
      {"G busy", ISSUED, kChallenged, "G", "", FLOW_IN_LOBBY, 0, 0, -1, 0, CUSTOM, false, nullptr},
      {"G from a stranger", ISSUED, kStranger, "G", "", FLOW_IN_LOBBY, 0, 1, -1, 0, 0, false, nullptr},
      {"H withdrawn", RECEIVED, kChallenger, "H", "", FLOW_MENU_WAIT, 0, 0, -1, BACK, CUSTOM, true, nullptr},
      {"H from a stranger", RECEIVED, kStranger, "H", "", FLOW_IN_LOBBY, 1, 0, kChallenger, 0, 0, false, nullptr},
      {"I announced", ACCEPTED, kChallenger, RoomBody(0xA1B2C3D4u, "501"), "", FLOW_ROOM_WAIT, 1, 0, kChallenger, 0, 0, false, nullptr},
      {"I from a stranger", ACCEPTED, kStranger, RoomBody(7, "777"), "", FLOW_ACCEPTED, 1, 0, kChallenger, 0, 0, false, nullptr},
      {"I before the accept", RECEIVED, kChallenger, RoomBody(7, "501"), "", FLOW_IN_LOBBY, 1, 0, kChallenger, 0, 0, false, nullptr},
      {"I too short", ACCEPTED, kChallenger, std::string("I\1\2\3\4", 5), "", FLOW_ACCEPTED, 1, 0, kChallenger, 0, 0, false, nullptr},
      {"I name of 16", ACCEPTED, kChallenger, RoomBody(7, "0123456789abcdef"), "", FLOW_ACCEPTED, 1, 0, kChallenger, 0, 0, false, nullptr},
      {"I unterminated", ACCEPTED, kChallenger, RoomBody(7, "501", false), "", FLOW_ACCEPTED, 1, 0, kChallenger, 0, 0, false, nullptr},
      {"K from the challenger", RECEIVED, kChallenger, "K", "", FLOW_IN_LOBBY, 1, 0, kChallenger, 0, CUSTOM, true, nullptr},
      {"K from a stranger", RECEIVED, kStranger, "K", "", FLOW_IN_LOBBY, 1, 0, kChallenger, 0, CUSTOM, false, nullptr},
      {"K from the opponent", IN_MATCH, kOpponent, "K", "", FLOW_IN_MATCH, 0, 0, -1, 0, CUSTOM, true, nullptr},
      {"V from the opponent", IN_MATCH, kOpponent, "V", "", FLOW_IN_MATCH, 0, 0, -1, 0, SYM_Saving_Dialog, false, "V"},
      {"V from a stranger", IN_MATCH, kStranger, "V", "", FLOW_IN_MATCH, 0, 0, -1, 0, CUSTOM, false, nullptr},
      {"J, L and N", RECEIVED, kChallenger, "J", "", FLOW_IN_LOBBY, 1, 0, kChallenger, 0, 0, false, nullptr},
      {"Z unknown", RECEIVED, kChallenger, "Z", "", FLOW_IN_LOBBY, 1, 0, kChallenger, 0, 0, false, nullptr},
  };
  Online_SetTextCallback(Online_OnChallengeText);
  for (const Case& c : cases) {
    // The "V" row sets local_won, which would carry over into the rows after it and fail their
    // check.
    OnlineDlg_ClearMatchFlags();
    SCOPED_TRACE(c.what);
    Online_ResetFlow();
    Online_ResetChallenge();
    *Dialog_GetBox() = DialogBox{};
    StandIn_ClearLog();
    sent.clear();
    OnlineChallenge* ch = Online_GetChallenge();
    OnlineFlow* f = Online_GetFlow();
    // Done again after each reset, so that the muted row does not depend on whether
    // Online_ResetChallenge keeps the mute set.
    Online_Mute(kMuted);
    f->flow_state = FLOW_IN_LOBBY;
    // 7 is neither of the two values a taken challenge writes (0 for "D", 1 for "M"), so the check
    // at the end of the loop can't pass on a value left from before.
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_REPORT_RESULT, 7);
    switch (c.setup) {
      case RECEIVED: ch->challenge_pending = 1; ch->challenger_id = kChallenger; break;
      case ISSUED: ch->challenger = 1; ch->challenged_id = kChallenged; break;
      case ACCEPTED:
        ch->challenge_pending = 1;
        ch->challenger_id = kChallenger;
        f->flow_state = FLOW_ACCEPTED;
        break;
      case IN_MATCH:
        f->flow_state = FLOW_IN_MATCH;
        f->opponent_id = kOpponent;
        DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, nullptr);
        break;
      case CHOICE_OPEN: DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, nullptr); break;
      case HELP_OPEN:
        DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, nullptr);
        // The same dialog as in CHOICE_OPEN with just its style changed. That alone turns the
        // answer to "D" from busy into a taken challenge.
        Dialog_GetBox()->style = SYM_dialog_help;
        break;
      case AUTO_DECLINE: ch->auto_decline = 1; break;
      case LOBBY_SELECT: f->flow_state = FLOW_LOBBY_SELECT; break;
      case NONE: break;
    }
    // An incoming challenge has its question on the screen, which gives "H" and "K" from the
    // challenger a dialog to close.
    if (c.setup == RECEIVED || c.setup == ACCEPTED) DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, nullptr);
    // Read before the letter arrives, because the letter itself may open a dialog.
    const bool hadDialog = DMV_IsDialogOpen();
    Deliver(c.sender, c.body);
    EXPECT_EQ(SentAll(sent), c.sent);
    EXPECT_EQ(f->flow_state, c.flowAfter);
    EXPECT_EQ(ch->challenge_pending, c.pendingAfter);
    EXPECT_EQ(ch->challenger, c.challengerAfter);
    EXPECT_EQ(ch->challenger_id, c.challengerIdAfter);
    EXPECT_EQ(Online_GetLastMenuAsked(), c.menuAsked);
    // A symbol is compared whether or not a dialog was open before. A 0 is checked just where none
    // was open; in a row such as "a second challenge", which starts with the question up, the
    // dialog left over is not looked at.
    if (c.dialogAfter) {
      EXPECT_EQ(OpenDialog(), c.dialogAfter);
    }
    if (!c.dialogAfter && !hadDialog) {
      EXPECT_EQ(OpenDialog(), 0);
    }
    EXPECT_EQ(CloseAsked(), c.closed);
    // "V" from the opponent: the match is won by forfeit and the forfeited wait opens.
    EXPECT_EQ(OnlineDlg_GetState()->local_won == 1, c.matchText != nullptr);
    if (c.menuAsked == CH) {
      // The challenge's kind goes into the set-up's league flag.
      EXPECT_EQ(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_REPORT_RESULT), c.body == "M" ? 1u : 0u);
    }
  }
  // What the room message leaves.
  Online_ResetFlow();
  Online_ResetChallenge();
  Online_GetChallenge()->challenger_id = kChallenger;
  Online_GetChallenge()->challenge_pending = 1;
  Online_GetFlow()->flow_state = FLOW_ACCEPTED;
  // A value other than 0, so that the last check shows the room message restarting the counter for
  // the room wait.
  Online_GetFlow()->flow_counter = 99;
  Deliver(kChallenger, RoomBody(0xA1B2C3D4u, "501"));
  // Each byte of this seed is 0x80 or more, so putting it together from sign-extended characters
  // would give a different number.
  EXPECT_EQ(Online_GetChallenge()->match_seed, 0xA1B2C3D4u);
  EXPECT_STREQ(Online_GetChallenge()->game_room_name, "501");
  EXPECT_EQ(Online_GetFlow()->flow_counter, 0);
}

TEST_F(ChallengeLetters, TheNoticesTellDeclinedAndBusyAndClearTheOwnChallenge) {
  Online_SetTextCallback(Online_OnChallengeText);
  // Both letters must come to the same end once the notice is answered, although "G" has already
  // cleared the challenge when it arrives and "F" has not.
  for (const char* letter : {"F", "G"}) {
    Online_ResetChallenge();
    Online_GetChallenge()->challenger = 1;
    Online_GetChallenge()->challenged_id = kChallenged;
    Online_GetFlow()->flow_state = FLOW_IN_LOBBY;
    Deliver(kChallenged, letter);
    ASSERT_EQ(OpenCallback(), OnlineMsg_ChallengeNotice);
    EXPECT_EQ(TextOf(OpenCallback()), letter[0] == 'F' ? "Your challenge was declined." : "That user is busy");
    // Event 3 is the answer to the dialog. The flow then waits for the menu to go back one page
    // and has the lobby as the state to return to.
    OpenCallback()(3, 0, nullptr);
    EXPECT_EQ(Online_GetChallenge()->challenger, 0);
    EXPECT_EQ(Online_GetFlow()->flow_state, FLOW_MENU_WAIT);
    EXPECT_EQ(Online_GetFlow()->flow_return_state, FLOW_IN_LOBBY);
    EXPECT_EQ(Online_GetLastMenuAsked(), SYM_PreviousPage);
  }
}

TEST_F(ChallengeLetters, AWithdrawalOnTheLobbyMenusLeavesTheScreen) {
  Online_SetTextCallback(Online_OnChallengeText);
  // The menu the player is on decides: the challenge menu is left for the previous page, while on
  // the two lobby menus the challenge is just dropped. The challenge menu stands last because this
  // loop does not clear the log of menus asked for, and the other two expect none.
  for (u16 menu : {SYM_Online_Lobby_Menu, SYM_Online_LobbyBottom_Menu, SYM_Online_Challenge_Menu}) {
    Online_ResetFlow();
    Online_ResetChallenge();
    Online_GetChallenge()->challenge_pending = 1;
    Online_GetChallenge()->challenger_id = kChallenger;
    Online_GetFlow()->flow_state = FLOW_IN_LOBBY;
    OnlineMenu_GetState()->last_message_menu = menu;
    Deliver(kChallenger, "H");
    EXPECT_EQ(Online_GetChallenge()->challenge_pending, 0);
    EXPECT_EQ(Online_GetLastMenuAsked(), menu == SYM_Online_Challenge_Menu ? SYM_PreviousPage : 0) << menu;
  }
}

// One run through the calls of both sides, with the letters gathered in `sent` and compared once
// at the end. Issuing and withdrawing go to challenged_id, accepting and declining to
// challenger_id, and match letters to opponent_id; the three ids differ, so a letter sent to the
// wrong one shows up in the string.
TEST_F(ChallengeLetters, TheSendingSideLettersGoToTheRightUser) {
  Online_GetFlow()->flow_state = FLOW_IN_LOBBY;
  Online_ChallengeFriendly(kChallenged);
  EXPECT_EQ(Online_IsChallenger(), 1);
  EXPECT_EQ(Online_GetLastMenuAsked(), SYM_Online_Challenge_Menu);
  Online_WithdrawChallenge();
  EXPECT_EQ(Online_IsChallenger(), 0);
  EXPECT_EQ(Online_GetChallenge()->challenged_id, -1);
  Online_ChallengeLeague(kChallenged);
  EXPECT_EQ(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_REPORT_RESULT), 1u);
  // From here this console is the challenged side, so the league challenge just issued has to go
  // first.
  Online_ResetChallenge();
  Online_GetChallenge()->challenger_id = kChallenger;
  Online_GetChallenge()->challenge_pending = 1;
  Online_AcceptChallenge();
  EXPECT_EQ(Online_GetFlow()->flow_state, FLOW_ACCEPTED);
  EXPECT_EQ(OpenCallback(), OnlineWait_StartGame);
  Online_DeclineChallenge();
  EXPECT_EQ(Online_GetChallenge()->challenge_pending, 0);
  EXPECT_EQ(Online_GetChallenge()->challenger_id, -1);
  Online_GetFlow()->opponent_id = kOpponent;
  Online_SendMatchText('Q');
  EXPECT_EQ(SentAll(sent), "D>502 H>502 M>502 E>501 F>501 Q>503");
}

TEST_F(ChallengeLetters, TheMuteSetIsOrderedAndHoldsSixtyFour) {
  EXPECT_EQ(Online_Mute(30), 1);
  EXPECT_EQ(Online_Mute(10), 1);
  EXPECT_EQ(Online_Mute(20), 1);
  // A user already in the set is not entered twice, and the call returns 0, the same result as for
  // a full set.
  EXPECT_EQ(Online_Mute(20), 0);
  const OnlineChallenge* c = Online_GetChallenge();
  ASSERT_EQ(c->muted_count, 3);
  EXPECT_EQ(std::vector<i32>(c->muted_users, c->muted_users + 3), (std::vector<i32>{10, 20, 30}));
  EXPECT_EQ(Online_IsNotMuted(20), 0);
  Online_Unmute(20);
  // Unmuting a user who is not in the set must leave the others alone.
  Online_Unmute(99);
  EXPECT_EQ(Online_IsNotMuted(20), 1);
  EXPECT_EQ(std::vector<i32>(c->muted_users, c->muted_users + c->muted_count), (std::vector<i32>{10, 30}));
  // The ids go up from 100 and are not in the set yet, so each call has to add one and the loop
  // ends.
  for (i32 id = 100; c->muted_count < ONLINE_MUTE_MAX; ++id) ASSERT_EQ(Online_Mute(id), 1);
  // 5 would sort in front of the others. The full set must refuse it and not push another user
  // out, so 5 stays unmuted.
  EXPECT_EQ(Online_Mute(5), 0);
  EXPECT_EQ(Online_IsNotMuted(5), 1);
}

TEST_F(ChallengeLetters, TheRoomMessageIsSixBytesAndTheName) {
  u8 out[6 + ONLINE_ROOM_NAME_MAX + 1];
  std::string name;
  // The name grows in the loop's own step, after n, so its length equals n at each check: n = 0 is
  // the empty name with a 6-byte message, n = 3 is "123" with 9 bytes. The last round uses the
  // longest name allowed.
  for (size_t n = 0; n <= ONLINE_ROOM_NAME_MAX; ++n, name += static_cast<char>('0' + n % 10)) {
    ASSERT_EQ(Online_BuildRoomMessage(out, 0x01020304u, name.c_str()), static_cast<int>(6 + n));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 6 + n), RoomBody(0x01020304u, name));
  }
  // A name of 16 characters is refused with length 0, in line with the receiver, which ignores
  // such a message.
  EXPECT_EQ(Online_BuildRoomMessage(out, 1, "0123456789abcdef"), 0);
}

TEST_F(ChallengeLetters, VoiceIsTakenOnlyWhileReceivingAndMutedChatIsDropped) {
  const HeadsetDescription device = Headset_TestStandardDevice();
  Headset_TestUse(&device, 1, 1);
  ASSERT_EQ(Voice_Start(), 1);
  u8 voice[8 + 66] = {0, 0, 4};
  LobbyEvent e{};
  e.length = sizeof(voice);
  Online_OnMatchMessage(&e, voice);
  // The voice device is running here, so it is voice_receiving alone that holds the first message
  // back. The same bytes are taken once it is set.
  EXPECT_EQ(Voice_GetState()->in_frames, 0);
  Online_GetChallenge()->voice_receiving = 1;
  Online_OnMatchMessage(&e, voice);
  EXPECT_EQ(Voice_GetState()->in_frames, 2) << "the two frames after the 8 header bytes";
  Voice_Stop();

  StandIn_ClearLog();
  Online_Mute(kMuted);
  // A string that can be written to, since the handler takes a non-const pointer. The text's
  // length travels in the event.
  std::string line = "[bob] hello";
  e.length = static_cast<u16>(line.size());
  e.sender = kMuted;
  Online_GetChatWindow()->Clear();
  Online_OnChatText(&e, reinterpret_cast<u8*>(line.data()));
  EXPECT_EQ(Online_GetChatWindow()->GetLineCount(), 0);
  e.sender = kStranger;
  Online_OnChatText(&e, reinterpret_cast<u8*>(line.data()));
  ASSERT_EQ(Online_GetChatWindow()->GetLineCount(), 1);
  EXPECT_STREQ(Online_GetChatWindow()->GetLine(0), "[bob] hello");
}

TEST_F(ChallengeLetters, TheVoiceChatStartsAndEndsOnce) {
  const HeadsetDescription device = Headset_TestStandardDevice();
  Headset_TestUse(&device, 1, 1);
  Online_StartVoiceChat();
  Online_StartVoiceChat();
  EXPECT_EQ(Online_GetChallenge()->voice_sending, 1);
  Online_GetChallenge()->voice_receiving = 1;
  Online_EndVoiceChat();
  Online_EndVoiceChat();
  const OnlineChallenge* c = Online_GetChallenge();
  // The three are flags, so a sum of 0 means each of them is clear.
  EXPECT_EQ(c->voice_sending + c->voice_receiving + c->voice_chat_running, 0);
  EXPECT_EQ(Voice_IsStarted(), 0);
  const HeadsetTestCounts counts = Headset_TestCounts();
  // The second start and the second end must not reach the device: one open and one close for two
  // calls of each.
  EXPECT_EQ(counts.opens, 1);
  EXPECT_EQ(counts.closes, 1);
}

}  // namespace
