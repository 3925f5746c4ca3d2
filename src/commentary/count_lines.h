// The count lines: after the umpire's call, the new count in words that
// fit the pitch's kind, where it crossed and how the batter went at it.
// Count slots index the tables; each line function speaks at most one line
// (category 6) and never asks for an id outside its table.
#pragma once

#include "platform/types.h"

// ---- Count slots (balls mod 4, strikes mod 3, after the call) ----
// 0-0 0, 0-1 1, 0-2 2; with balls 2 + balls + 3 x strikes (1-0 3 .. 3-2 11).
i32 Comment_CountSlot12();
i32 Comment_CountSlot12Twin();
// With 1-2 strikes balls + 4 x (strikes - 1) (0-1 0 .. 3-2 7); else balls - 4.
i32 Comment_CountSlotStrikesMajor();
// With 1-2 strikes 2 x balls + strikes - 1 (0-1 0, 0-2 1 .. 3-2 7); else
// balls - 4.
i32 Comment_CountSlotPairs();
i32 Comment_CountSlotPairsTwin();
// With 1-3 balls balls - 1 + 3 x strikes (1-0 0 .. 3-2 8); else strikes - 3.
i32 Comment_CountSlotBalls();

// The called pitch's 5 x 5 cell, mirrored for a batter batting left-handed
// now (column 4 - column); -1 outside 0-24.
i32 Comment_CalledCell();
// How the swing missed, 0-10: the batter's action (99 -> 5, 82 -> 6), the
// cell off the plate (column 4 -> 10, column 0 -> 9, cells 21-23 -> 8,
// 1-3 -> 7), then the swing's miss flags (ball far below 3, far above 4,
// bat at its lower limit 1, at its upper limit 2), else 0.
i32 Comment_SwingStrikeKind();

// ---- Line functions (a and b of the call's event; a is not read) ----
// 1-2 strikes: the pitch kind's looking (b != 1) or swinging (b = 1) line;
// -> the clip, or the count slot without a line (kind outside 0-8).
i32 CommentSel_StrikeCountByPitch(u32 a, u32 strikeKind);
// The called strike by its cell, the swinging strike by how it missed.
// -> the clip, -1 without a line.
i32 CommentSel_StrikeByLocation(u32 a, u32 strikeKind);
// -> 1 when it spoke (or chose to), else 0.
i32 CommentSel_StrikeOnSpecialSwing(u32 a, u32 b);
// The ball by pitch kind and band; -1 without a line (ball four, 0-0, a
// kind outside 0-8).
i32 CommentSel_BallCountByPitch(u32 a, u32 b);
// The ball by the cell it missed in; -1 in the strike zone and on ball four.
i32 CommentSel_BallCount12(u32 a, u32 b);
// The count alone; -1 on ball four.
i32 CommentSel_BallCountPlain(u32 a, u32 b);
// -> 1 when it spoke (or chose to), else 0.
i32 CommentSel_BallOnSpecialSwing(u32 a, u32 b);
