// The hit rule tables: when the batter stands on a base after a ball in
// play, three tables describe the hit itself (streaks of hits, career hit
// milestones, the hit's place in the game). Each selector takes the
// present situation once, scans its rows from the first and answers the id
// of the first row that accepts the situation, -1 when none does; the
// batter-on-base scene speaks the id. The tables are constant data
// (hit_rules_data.cpp).
#pragma once

#include <vector>

#include "platform/types.h"

// An inclusive range of signed bytes; -128..127 accepts everything. In a
// situation record both bytes hold the value, clamped.
struct CommentRange {
  i8 low, high;
};
static_assert(sizeof(CommentRange) == 2);
inline constexpr CommentRange kAnyRange = {-128, 127};

// 1 when the ranges overlap (the bytes read as signed): with a row's range
// as a and a situation {v, v} as b, when low <= v <= high.
i32 Comment_RangePairsOverlap(CommentRange a, CommentRange b);

// In the rows below a field left out accepts everything (all mask bits, the
// whole range); a situation record fills every field.

// ---- Hit streaks, innings opened with hits, a reliever's first batter ----
struct HitStreakRule {
  u8 pitcherRole = 255;            // Comment_PitcherRoleMask
  u32 pitcherHitsInRow = ~0u;      // 1 << his run of hits allowed, capped at 31
  u32 teamHitsInRow = ~0u;         // 1 << the batting side's run of hits, capped at 31
  CommentRange pitcherEnergy = kAnyRange;
  u8 inningHits = 255;             // Comment_InningHitsMask
  CommentRange teamHits = kAnyRange;
  CommentRange pitcherHitsAllowed = kAnyRange;
  CommentRange inningPlateAppearances = kAnyRange;
  CommentRange atBatsAgainst = kAnyRange;
  u8 runners = 255;                // Comment_RunnersMask
  CommentRange gameRbi = kAnyRange;
  CommentRange inningRbi = kAnyRange;
  CommentRange runsInAtBat = kAnyRange;
  u32 inningHalf = ~0u;            // Comment_CurrentInningHalfMask
  u8 half = 255;                   // Comment_HalfMask
  u8 hands = 255;                  // bits 0-3 outs, 4-5 batter's hand, 6-7 pitcher's hand
  CommentRange batterSpeed = kAnyRange;
  CommentRange lead = kAnyRange;
  u8 switchHitter = 255;           // 1 a switch hitter, 2 not
  i32 id = -1;
};
// The situation record: a row's fields (its id unused).
using HitStreakSituation = HitStreakRule;

// ---- Career hit milestones (season and franchise games) ----
struct HitsMilestoneRule {
  u8 season;   // 1 a season or franchise game, 2 not
  u8 record;   // Comment_CareerHitsRecordMask
  i16 total;   // the exact career hit total, -1 any
  i32 id;
};

// ---- The hit's place in the game ----
struct HitGameRule {
  u32 inningHalf = ~0u;            // Comment_CurrentInningHalfMask
  u8 half = 255;                   // Comment_HalfMask
  u8 playRuns = 255;               // Comment_PlayRunsMask
  CommentRange lead = kAnyRange;
  u8 teamHits = 255;               // Comment_TeamHitsMask
  u8 outs = 255;                   // Comment_OutsMask
  u8 pinchHitter = 255;            // 1 a pinch hitter, 2 not
  u8 hitKinds = 0;                 // every bit also in the batter's hit kinds today (0 any)
  u8 batterHits = 255;             // Comment_PlayerHitsMask
  u8 batterRunnerBase = 255;       // Comment_BatterRunnerBaseMask
  u8 wall = 255;                   // Comment_WallSectorMask
  u8 bouncedOut = 255;             // 1 predicted to bounce out of the ballpark, 2 not
  CommentRange leadRunnerSpeed = kAnyRange;
  u8 runners = 255;                // Comment_RunnersMask
  CommentRange scheduledInnings = kAnyRange;  // carried, not compared
  i32 id = -1;
};
using HitGameSituation = HitGameRule;

// The tables, in scan order.
extern const HitStreakRule kHitStreakRules[];
extern const i32 kHitStreakRuleCount;
extern const HitsMilestoneRule kHitsMilestoneRules[];
extern const i32 kHitsMilestoneRuleCount;
extern const HitGameRule kHitGameRules[];
extern const i32 kHitGameRuleCount;

// The situations as the selectors take them.
HitStreakSituation Comment_HitStreakSituation();
i32 Comment_CareerHitsTotal();
HitGameSituation Comment_HitGameSituation();

// The scans over a given situation (-> the first accepting row's id, -1).
i32 Comment_ScanHitStreakRules(const HitStreakSituation& s);
i32 Comment_ScanHitsMilestone(u8 season, u8 record, i32 total);
i32 Comment_ScanHitGameRules(const HitGameSituation& s);

i32 CommentSel_HitStreakRules();
i32 CommentSel_HitsMilestone();
i32 CommentSel_HitGameRules();

// Test hook: every id of the three tables, appended (with repeats).
void Comment_ListHitRuleIds(std::vector<i32>* lines);
