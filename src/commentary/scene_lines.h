// The inning scene's lines: after the third out, a summary of the half
// that just ended, a lead-in for the break and the score.
#pragma once

#include <array>

#include "league/gstats.h"
#include "platform/types.h"

// What a half-inning summary reads: the batting side's line of the inning
// (runners left, runs, home runs, hits), its team-name clip, three words
// no caller sets, and the batting side's lead in the whole game.
struct HalfSummaryContext {
  InningLine line;
  i32 teamNameClip;
  i32 words[3];
  i32 lead;
};

// The summaries by the half's runs (0, 1, ... 6 or more).
void CommentSel_HalfSummaryNoRuns(const HalfSummaryContext& c);
void CommentSel_HalfSummary1Run(const HalfSummaryContext& c);
void CommentSel_HalfSummary2Runs(const HalfSummaryContext& c);
void CommentSel_HalfSummary3Runs(const HalfSummaryContext& c);
void CommentSel_HalfSummary4Runs(const HalfSummaryContext& c);
void CommentSel_HalfSummary5Runs(const HalfSummaryContext& c);
void CommentSel_HalfSummary6Plus(const HalfSummaryContext& c);
// The break's lead-in for the current inning: flag 1 after a top half
// (outside situation games).
void CommentSel_InningLeadIn(u32 flag);

// The id tables (tests and the coverage check read them).
inline constexpr i32 SCENE_BALLPARK_ROWS = 48;
inline constexpr u16 SCENE_NO_LINE = 65535;
using SceneRowTable = std::array<u16, SCENE_BALLPARK_ROWS>;
extern const SceneRowTable kSeventhInningParkLines;  // by ballpark
extern const SceneRowTable kEndOfFourthParkLines;    // by ballpark
extern const SceneRowTable kSceneTeamLines;          // by team number
extern const std::array<u16, 81> kSceneScoreLines;
// The score row of a trailer's T and leader's L runs, 1 <= T < L <= 12.
i32 Comment_SceneScoreRow(i32 trailer, i32 leader);
