// The commentary's line selectors and per-play notes as the audio routing
// calls them, event by event. A selector either speaks a line through the
// speech queue or says nothing; those whose answer the routing reads say
// whether they spoke.
#pragma once

#include "platform/types.h"

struct Player;

// ---- Ziv Azuz ----
void CommentSel_DuelOpening();
void CommentSel_DuelTurnOver();
void CommentSel_DuelTurnStart();
void CommentSel_DuelRoundSummary();
void CommentSel_DuelFinal();
void CommentSel_DuelFoul();
void CommentSel_DuelHomeRun();
void CommentSel_DuelShortHit();
void CommentSel_DuelLongHit();
void CommentSel_DuelFielded();
void CommentSel_DuelHitByPitch();
void CommentSel_DuelBall();
// The strike's event words: b the strike kind (1 swinging, 2 looking).
void CommentSel_DuelStrike(u32 a, u32 b);

// ---- Pitches, calls and batters ----
// The umpire's calls (events 24 and 26): a is the called pitch's 5 x 5
// cell, b the strike kind (1 swinging, 2 looking). The strike calls run
// with fewer than three strikes.
void CommentSel_BallCall(u32 a);
void CommentSel_AfterPitchCall();
void CommentSel_OnBall(u32 a);
void CommentSel_StrikeCall(u32 a, u32 b);
void CommentSel_OnStrike(u32 a, u32 b);
// The batter at the plate was put out on strikes (event 39).
void CommentSel_Strikeout(Player* batter);
// Ball four: the walk line the preference order picks from the fitting
// candidates (-> its id; CommentSel_Walk speaks it).
i32 CommentSel_WalkLine();
void CommentSel_Walk();
// A record or milestone line due for the batter (steals, walks and
// strikeouts flags), -1 when none; it plays nothing.
i32 Comment_GetBatterRecordLine(i32 steals, i32 walks, i32 strikeouts);
void CommentSel_BrushBack();
void CommentSel_PitchHitBatter();
void CommentSel_OnPitcherSet();
void CommentSel_BatterUp(Player* batter);
// The batter-up closings: his own introduction clip, or a line on his game
// so far (-> 1 when a cycle or last-appearance line was spoken).
void CommentSel_BatterOwnIntro(Player* batter);
i32 CommentSel_BatterGameLine(Player* batter);
// Outs and base occupation, 1 s after the call.
void CommentSel_OutsSituationLine();
// -> 1 when the gate passed (a line was played, for B only with outs).
i32 CommentSel_ScoringThreatLine();
i32 CommentSel_ScoringThreatLineB();

// ---- The ball in play ----
void CommentSel_OnBattedBall(u32 a, u32 b, i32 landingZone, i32 peakHeight);
void CommentSel_HomeRunCall();
void CommentSel_FairBallCall();
void CommentSel_WallBallLine();
void CommentSel_InfieldFly();
void CommentSel_GroundRuleDouble();
// The fielder's index (position - 1).
void CommentSel_OnFielded(i32 fielder);
void CommentSel_InfieldStop(i32 fielder);
void CommentSel_Catch(Player* fielder, u32 kind);
void CommentSel_ThrowToBase(u32 base, u32 throwWord);

// ---- Runners and outs ----
void CommentSel_OutAtBase(Player* player, i32 base);
void CommentSel_OutAfterThrow(i32 base, i32 flag, Player* player);
void CommentSel_TagOut(Player* player);
// A runner took off for base (1-4).
void CommentSel_StealStart(Player* runner, u32 base);
void CommentSel_OnEvent36(i32 base, Player* runner);
void CommentSel_RunScored(Player* runner);
void CommentSel_RunnerReachedBase(i32 base, Player* runner);

// ---- Scenes, replays, openings and closings ----
void CommentSel_GameOpening();
void CommentSel_GameOver();
void CommentSel_HalfInningChange();
void CommentSel_MoundVisitLine();
void CommentSel_BatterOnBaseScene();
// -> 1 when it spoke (the flag does not change the choice).
i32 CommentSel_RecordedPlaysLine(i32 kind, i32 flag);
void CommentSel_PlayResultScene(i32 scene);
void CommentSel_SceneLine(i32 scene);
void CommentSel_Scene53();
void CommentSel_ReplayFieldingLine();
void CommentSel_OnEvent57(u32 a, u32 b);
// -> non-zero when it spoke.
i32 CommentSel_HomeRunReplay();
void CommentSel_ReplayCatcherLine();
void CommentSel_ReplayLine6191();
void CommentSel_ReplayKind21();
// -> non-zero when the play-over line spoke.
i32 CommentSel_OnPlayOver();

// ---- The commentary's notes of the play ----
void Comment_StartPlay();
void Comment_OnPitchStart();
void Comment_ClearCallState();
void Comment_NoteContact(u32 a, u32 b);
void Comment_NoteFirstFielder(i32 fielder);
void Comment_ClearBatterFlag();
void Comment_AfterOutUpdate();
void Comment_RequestLineupChangeLine(u32 position, u32 side);
void Comment_OnInjuryCutscene();
void Comment_NoteCutscene58();
void Comment_ReplayBattedBallLine();
i32 Comment_GetPlayOverKind();
i32 Comment_HasThrowsThisPlay();
i32 Comment_IsRunnerCallActive();
// The kind of contact the commentary noted for the pitch (0 none).
i32 Comment_GetContactKind();
