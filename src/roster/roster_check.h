// The roster rules: a club's major roster of 25 with 9 pitchers (5 of them
// healthy starters) and 12 healthy position players, a minor roster with 3
// of each kind; the checks, the rule checklist of the requirements page,
// the one entry every flow that moves players ends with, and the eight
// questions that offer the user the automatic fix.
#pragma once

#include "platform/types.h"

// The last failed check: written by Roster_IsMajorRosterValid when it fails
// (its team also by Roster_IsMinorRosterValid), read by the prompts and
// their fixes. Lives for the whole run; a passing check leaves it as it
// was, so a prompt is opened only right after a failing check of its club.
struct RosterCheckResult {
  u32 team;
  u32 pitchers;  // active major-league pitchers, hurt ones included
  u32 hitters;   // active major-league position players, hurt ones included
  u8 reason;     // ROSTER_REASON_*
};
enum : u8 {
  ROSTER_REASON_FEW_PITCHERS = 0,
  ROSTER_REASON_FEW_HEALTHY_BATTERS = 1,
  ROSTER_REASON_NOT_25 = 2,
  ROSTER_REASON_FEW_STARTERS = 3,
  ROSTER_REASON_COUNT = 4,
};
RosterCheckResult* Roster_GetCheckResult();
// The reason's sentence ("" outside 0-3).
const char* Roster_GetReasonText(u32 reason);

// The targets the automatic fix brings the active major roster to.
inline constexpr i32 ROSTER_MAJOR_PITCHERS = 12;
inline constexpr i32 ROSTER_MAJOR_HITTERS = 13;

// 1 when the club's major roster obeys the rules; else the result record
// names the club, both counts and the first rule broken.
int Roster_IsMajorRosterValid(i32 club);
// 1 with at least 3 active minor-league pitchers and 3 position players;
// stores the club in the result record first.
int Roster_IsMinorRosterValid(i32 club);
// 1 while fewer than 3 of the club's position players (pitchers), on any
// roster, are hurt or on the disabled list.
i32 Roster_HasFewInjuredHitters(i32 club);
i32 Roster_HasFewInjuredPitchers(i32 club);
inline constexpr i32 ROSTER_MAX_INJURED = 3;

// Brings the club's major roster, lineups and rotation into order, asking
// first (ask 1) where the user runs the club and the season's options say
// so. A club whose fix is running is left alone: the call returns at once.
void Roster_CheckAndFix(i32 club, int ask);

// The roster-requirements checklist: rows of {label, rule text, check}; a
// row with a label and no rule is a heading; a row of three nulls ends it.
using RosterRuleFn = i32 (*)(i32 club);
struct RosterRuleRow {
  const char* label;
  const char* rule;
  RosterRuleFn check;
};
extern const RosterRuleRow ROSTER_RULE_ROWS[];
i32 RosterRule_MajorPitchers(i32 club);
i32 RosterRule_MajorStarters(i32 club);
i32 RosterRule_MajorHitters(i32 club);
i32 RosterRule_MajorTotal(i32 club);
i32 RosterRule_MinorPitchers(i32 club);
i32 RosterRule_MinorHitters(i32 club);
i32 RosterRule_MinorTotal(i32 club);

// The fix questions (dialog answer callbacks on "TradeVerify_Dialog"):
// event 4 formats the text into `text` (room for ROSTER_PROMPT_TEXT_SIZE
// characters) from the result record; event 3 with 1 runs the fix and
// moves on.
inline constexpr u32 ROSTER_PROMPT_TEXT_SIZE = 256;
int RosterPrompt_FixOrPause(int event, int value, char* text);
int RosterPrompt_FixThenSchedule(int event, int value, char* text);
int RosterPrompt_FixForTradeAdvice(int event, int value, char* text);
int RosterPrompt_FixMinors(int event, int value, char* text);
int RosterPrompt_FixThenLadder(int event, int value, char* text);
int RosterPrompt_FixBeforeProceeding(int event, int value, char* text);
int RosterPrompt_FixThenBack(int event, int value, char* text);
int RosterPrompt_FixBeforeRegularSeason(int event, int value, char* text);
