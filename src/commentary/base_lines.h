// The lines that follow the runners and the throws of a play: steals and
// pick-offs, throws and tags, runners safe and out at the bases, the
// double-play calls and the runs that score. The selectors the routing
// calls are in commentary/selectors.h; these are the pieces they share.
#pragma once

#include "platform/types.h"

struct Player;

// ---- The double-play call state ----
// 0 no call; 1 the first call of a double play was made; 2 the second.
// Cleared by Comment_ClearCallState (commentary/selectors.h).
extern u8 gCommentCallState;

// The throw lines' alternation flag: toggled by every throw line and by a
// throw the busy speaker let pass; lives for the whole program.
extern i32 gCommentThrowAlternation;

// Both back to their state at program start (a test hook, run by
// Comment_ForgetState).
void Comment_ForgetBaseLines();

// Appends {kind, base, player} to the pitch's recorded plays (kind 0 the
// batter's ball fielded, 1 an out at a base, 2 a tag out). -> the entry's
// number 1-3 (3: a triple play); 0 when the list was full: it keeps its
// three entries and drops the new one.
i32 Comment_RecordPlay(u32 kind, u32 base, Player* player);

// ---- Steals, pick-offs and throws ----
void CommentSel_PickoffThrow(i32 base);
// 1 for the player in field slot 6, 7 or 8.
i32 Comment_IsOutfielder(const Player* player);

// ---- Runners safe and out ----
// 0 up to 40 ft between the ball and the base, 1 up to 80 ft, 2 beyond
// (home: the ball's distance from the plate).
i32 Comment_BallDistanceBand(i32 base);
// 1 with fewer than three outs, the ball nearest a base other than first,
// a base occupied and no runner in running action standing on a base.
i32 Comment_DoublePlayChance();
// The pitcher took the throw covering first base.
i32 Comment_PitcherCoversFirst();
void CommentSel_SafeOnCloseThrow(i32 base, Player* runner);
void CommentSel_SafeOnSlide(i32 base, Player* runner);
void CommentSel_SafeAheadOfThrow(i32 base, Player* runner);
void CommentSel_RunnerArrives(i32 base, Player* runner);
void CommentSel_StealArrival(i32 base);
void CommentSel_SafeAfterDoublePlayCall(i32 base);
void CommentSel_DoublePlayCall(i32 base, i32 flag);
void CommentSel_OutByMargin(i32 base, i32 one, Player* player, f32 margin);

// ---- Runs ----
// The batted ball's landing was foul.
i32 Comment_IsFoulLanding();
