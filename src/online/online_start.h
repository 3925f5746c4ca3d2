// The online services' hooks in the program's start-up and frame.
#pragma once

void HeadsetInit();
// Per update step, after the mode's input slot, before the pad snapshot.
void Online_StepHook();

// ---- The match link and the session around a game's start and end ----
// (Link_IsActive is in online/online.h.)
// The local sync flag of the exchanged input records.
void Link_SetSyncFlag(int flag);
int Link_GetLocalSyncFlag();
// The remote side's sync flag in the input record applied this step.
int Link_GetRemoteSyncFlag();
// 1 when both the remote and the local sync flags are set.
int Link_BothSynced();
// The game generator's seed both consoles agreed on.
int Link_GetSharedSeed();
// Marks the link inactive.
void Link_Deactivate();
// Ends a running voice chat.
void Online_EndVoiceChat();
// The online session's end flag: when set, leaving a game ends the session.
int Online_GetEndSessionFlag();
// Sends the game result to the statistics server; -> result code.
int Online_ReportGameResult();
// Test controls of the stand-ins (removed with them): the remote sync flag
// and whether both sides count as synchronised (1 at the start, so a wait
// for the link never holds), and the shared seed.
void Link_StandInSetSync(int remoteSync, int bothSynced, int sharedSeed);
