// The online services' hooks in the program's start-up and frame.
#pragma once

#include "online/link.h"

void HeadsetInit();
// Per update step, after the mode's input slot, before the pad snapshot.
void Online_StepHook();

// ---- The match link and the session around a game's start and end ----
// (The link's operations are in online/link.h.)
// Ends a running voice chat.
void Online_EndVoiceChat();
// The online session's end flag: when set, leaving a game ends the session.
int Online_GetEndSessionFlag();
// The end-of-match hand-off to the statistics server: the league result's
// upload wait, unless the match was quit by consent.
void StatsServer_FinishMatch();
