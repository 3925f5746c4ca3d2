// After the ball is fielded and when the play is over: the fielder's line
// (a leap, a dive, a jump at the wall, the spot the ball was hit to, the
// out count), the infield stops with their follow-ups, and the lines that
// look back on the finished play at its end and when its replay starts.
// The selectors the routing calls are in commentary/selectors.h; these are
// their parts.
#pragma once

#include <vector>

#include "platform/types.h"

// ---- Fielding ----
// The fielder's actions the lines tell apart (the slot's character plays
// one of them: dives, a jump at the wall, leaps, a backhand).
i32 Comment_IsDiveAction(i32 slot);
i32 Comment_IsWallJumpAction(i32 slot);
i32 Comment_IsLeapAction(i32 slot);
i32 Comment_IsBackhandAction(i32 slot);
// The alternate byte, flipped on every fly fielded; lives for the program.
void Comment_ToggleAlternate();
u8 Comment_GetAlternate();
// -> 1 when a line was spoken.
i32 CommentSel_HighlightCatch(i32 slot);
i32 CommentSel_FielderOutLine(i32 slot);
i32 CommentSel_PlayByZone(i32 slot);
i32 CommentSel_NoLine(i32 slot);

// ---- The finished play ----
// 0 for a walk, an out or no hit; else by the hit and the runs scored on
// the play: single 1-4, double 5-8, triple 9-12, home run 13-16.
i32 Comment_GetPlayKind();

// The alternate byte and the rotating clip pair, and the kept play kind,
// back to their state at program start (test hooks, run by
// Comment_ForgetState).
void Comment_ForgetFieldingLines();
void Comment_ForgetPlayOverLines();

// Test hooks: every line id and raw clip the selectors above and the
// play-over, replay and fielding selectors can choose, appended.
void Comment_ListFieldingIds(std::vector<i32>* lines, std::vector<i32>* clips);
void Comment_ListPlayOverIds(std::vector<i32>* lines, std::vector<i32>* clips);
