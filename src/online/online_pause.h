// What the in-game pause and the sportsmanship rules ask of the online
// layer (the match dialogs, the link's tick and the per-step record).
#pragma once

#include <cstddef>

#include "platform/types.h"

// 1 when this console issued the match's challenge.
int Online_IsChallenger();
// The online layer's check of pulled controllers (per paused step).
void OnlineDlg_CheckControllerRemoved();
// Adds the step to the online layer's per-step record.
void Online_RecordStep();

// The match dialogs (online/online_dialogs.h has the rest): the ranked-match
// word; a pending drop and its answer; the dropped-connection notice.
int OnlineDlg_IsRanked();
int OnlineDlg_IsDropPending();
int OnlineDlg_DropAnswer(int event, int value, char* text);
void OnlineDlg_ConnectionDropped();
// The link: lost flag, its tick, the wait for it, whether the connection is
// gone; the download's reset.
int Online_IsLinkLost();
u32 Online_GetTick();
void Online_StartWait();
int Online_IsConnectionGone();
void Download_Reset();
// The pause-clock hold (the pause clock stands while it is set).
int Online_IsPauseClockHeld();
// The shared message buffer the online dialogs read.
inline constexpr std::size_t ONLINE_MESSAGE_BYTES = 256;
char* Online_GetMessageBuffer();
