// Calling the pitch: the pitch-call rule table shared by the strike and
// ball calls, the second voice on a called pitch (swing, called strike,
// ball and walk lines from their rule tables) and the strikeout lines.
// Every table is constant data; a lookup returns a comment id or -1 and
// speaks nothing, the selectors speak at most the line they chose.
#pragma once

#include <array>

#include "platform/types.h"

struct Player;

// ---- The pitch-call rules ----
// One row: the counts (bit balls x 3 + strikes, after the call), pitch
// kinds (bit = kind), batter state (Comment_BatterSwingStyleMask values),
// 5 x 5 row and column masks, 9 x 9 mask, call kind (2 ball, 4 strike).
struct PitchCallRule {
  u16 countMask;
  u32 kindMask;
  u8 batterMask;
  u8 rowMask;
  u8 columnMask;
  u8 cell9Mask;
  u8 callMask;
  i32 id;
};
// The situation of one lookup: the same fields without the id.
struct PitchCallSituation {
  u16 countMask;
  u32 kindMask;
  u8 batterMask;
  u8 rowMask;
  u8 columnMask;
  u8 cell9Mask;
  u8 callMask;
};
inline constexpr i32 PITCH_CALL_RULE_COUNT = 736;
extern const std::array<PitchCallRule, PITCH_CALL_RULE_COUNT> PitchCallRules;

inline constexpr u8 PITCH_CALL_BALL = 2;
inline constexpr u8 PITCH_CALL_STRIKE = 4;

// 1 when every field shares a bit (a zero mask on either side never does).
i32 CommentRule_Matches(const PitchCallRule* rule, const PitchCallSituation* situation);
i32 CommentRule_GetId(const PitchCallRule* rule);
// The situation of the called pitch at `cell` (5 x 5) for a call kind.
PitchCallSituation Comment_PitchCallSituation(i32 cell, u8 callKind);
// The first-pitch-of-the-game line, else the first matching row's id;
// -1 when none.
i32 Comment_PitchCallLookup(i32 cell, u8 callKind);
// The first row of the table matching the situation (-1 none).
i32 Comment_ScanPitchCallRules(const PitchCallSituation* situation);
// -1 for -1 and 25 up; mirrored by column for a batter batting left now.
i8 Comment_ZoneForBatterSide(i8 zone);

// The strike and ball calls themselves are in commentary/selectors.h.

// ---- The rule tables of the second voice ----
i32 StrikeSwingDB_Lookup(i32 kind, u32 a, u32 b, u32 c, u32 d, u32 e, u32 f);
i32 StrikeNoSwingDB_Lookup(i32 kind, u32 rowMask, u32 columnMask, u32 hand);
i32 CommentSel_BallRulesSituation();
i32 CommentSel_BallRulesPitchCount();
i32 CommentSel_BallRulesLocation();
void CommentSel_StrikeSwinging();
void CommentSel_SwingByZoneRules(i32 cell);
void CommentSel_StrikeLooking(u32 calledCell);
void CommentSel_BallFourCall();
// The strikeout line of the third strike: the pitch kind and the strike
// kind (1 swinging, 2 looking).
void CommentSel_StrikeoutCall(u32 kind, u32 strikeKind);
void CommentSel_StrikeoutByZone();
void CommentSel_StrikeoutZoneAlt(u32 calledCell);

// ---- Strikeouts (event 39) ----
i32 CommentSel_StrikeoutPitcherRules();
i32 CommentSel_StrikeoutSituationRules();
i32 CommentSel_StrikeoutBatterRules();
i32 CommentSel_StrikeoutPitchRules();
