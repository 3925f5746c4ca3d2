// The in-match online dialogs: controller removal, the sportsmanship
// questions, the synchronised waits that end a game on both consoles
// together, the dropped-connection notices and the waits that upload the
// result. The two consoles keep their dialogs in step with the letters "O"
// to "Y" sent to the opponent and with the match link's sync flag. The
// callbacks follow DialogAnswerFn (frontend/frontend.h). Main thread only.
#pragma once

#include "platform/types.h"

// One wait's counters: the dots' cycle (80 frames), the minimum and
// maximum frames, and its outcome.
struct OnlineDlgWait {
  i32 dots;
  i32 minimum;
  i32 maximum;
  u8 synced;  // the synchronised waits
  u8 done;    // the records waits
};

inline constexpr i32 ONLINEDLG_DOT_CYCLE = 80;
inline constexpr i32 ONLINEDLG_SYNC_MIN = 120;
inline constexpr i32 ONLINEDLG_SYNC_MAX = 420;
inline constexpr i32 ONLINEDLG_RECORDS_MIN = 110;
inline constexpr i32 ONLINEDLG_RESULTS_MAX = 400;
inline constexpr i32 ONLINEDLG_STATS_MAX = 1200;

// The in-match flags: cleared when a match starts (OnlineDlg_ClearMatchFlags);
// never saved. The opponent_dropped flag is the connection flow's.
struct OnlineDlgState {
  u8 local_won;              // the local user wins (score, or the opponent's forfeit)
  u8 local_lost;             // the local user loses (score or forfeit)
  u8 quit_agreed;            // ended by consent: counts for nobody
  u8 force_question_pending; // asked again after a controller dialog
  u8 quit_question_pending;
  u8 opponent_link_lost;     // the match link lost the peer
  u8 dropped_upload;         // one-shot choice of the dropped notice (the HUD's)
  u8 controller_dialog_open;
  u8 penalty_is_remote;      // the HUD's: the event concerns the remote player
  u8 controller_message;     // the HUD's message is about a controller
  u8 drop_accounted;         // the match was accounted (once a match)
  u8 drop_pending;           // a drop's notice waits for its answer
  u8 drop_choice;            // what that notice's OK does: 1 upload, 0 leave
  u32 tick;                  // frames counted by the online step hook
  OnlineDlgWait sync;
  OnlineDlgWait records;
};

OnlineDlgState* OnlineDlg_GetState();

// ---- What the connection flow asks ----
// An in-match letter from the opponent.
void OnlineDlg_OnMatchText(char letter);
// The in-match flags back to 0 (a match's start).
void OnlineDlg_ClearMatchFlags();
// 1 when the match ended by consent.
int OnlineDlg_IsQuitAgreed();
// The match link lost the opponent (opponent_link_lost); the result
// accounting clears it once the match is counted.
int OnlineDlg_IsOpponentLinkLost();
void OnlineDlg_ClearOpponentLinkLost();
// Once per step of the online step hook.
void OnlineDlg_Step();
// The match link's mismatch and down callbacks.
void OnlineDlg_OnMismatch();
void OnlineDlg_OnLinkDown();

// ---- What the HUD asks ----
// The HUD's sportsmanship events as letters: 0 "O", 1 "P", 2 "Q", 3 "S"
// (only when penalty_is_remote, and the quit question is asked here too),
// 6 "Y".
void OnlineDlg_SendPenaltyLetter(int kind);
void OnlineDlg_SetPenaltyIsRemote(int flag);
void OnlineDlg_SetDroppedUpload(int flag);
// The next OnlineDlg_HudMessage is about a controller (the disconnect
// warning).
void OnlineDlg_SetControllerMessage(int flag);

// ---- The dialogs' callbacks ----
int OnlineDlg_ControllerRemoved(int event, int value, char* text);
int OnlineDlg_HudMessage(int event, int value, char* text);
int OnlineDlg_QuitConsent(int event, int value, char* text);
int OnlineDlg_ForceForfeit(int event, int value, char* text);
int OnlineDlg_Forfeit(int event, int value, char* text);
int OnlineDlg_ForceQuit(int event, int value, char* text);
int OnlineDlg_ForfeitedWait(int event, int value, char* text);
int OnlineDlg_GameEndWait(int event, int value, char* text);
int OnlineDlg_CancelledWait(int event, int value, char* text);
int OnlineDlg_ResultsWait(int event, int value, char* text);
int OnlineDlg_StatsWait(int event, int value, char* text);
int OnlineDlg_UploadFailed(int event, int value, char* text);
// ---- Openers ----
void OnlineDlg_AskQuitConsent();
void OnlineDlg_AskForceForfeit();
void OnlineDlg_AskForfeit();
void OnlineDlg_ShowForfeited();
void OnlineDlg_ShowGameEnd();
void OnlineDlg_ShowPauseWarning();
// A wait's text for its stem and dot counter (out: 256 bytes).
void OnlineDlg_WaitText(char* out, const char* stem, i32 dots);
