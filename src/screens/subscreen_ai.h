// The computer's in-game substitutions for a side it manages: pitching
// changes, pinch hitters, pinch runners, late defensive replacements and the
// replacement of a player who cannot go on.
//
// Stateless: every decision reads the lineups, the box score and the
// records of the current view as they stand (in a game the current view is
// the game view, at most 50 copies). Candidates are the side's players of
// that view who are not yet used (not in its lineup and without a box-score
// line for it), so a player who has left the game never returns. Every
// change goes through Lineup_SetPlayerAtPosition. Nothing here acts in Ziv
// Azuz (game mode 3).
//
// Randomness: the pinch-run roll is a logged game draw ("Substitution"
// 2676); the two pitching-change rolls come from the play generator, since
// they change the game but are not logged.
#pragma once

#include "platform/types.h"

struct Player;
struct PlayerRecord;

// Role order tables and situation classes of the reliever choice.
inline constexpr f32 SUBSCREEN_RELIEVER_ENERGY_FLOOR = 0.25f;
inline constexpr i32 SUBSCREEN_PINCH_RUN_LINE = 2676;
extern const char SUBSCREEN_PINCH_RUN_SOURCE[];  // "Substitution"

// Situation class 1-4 from the lead and the counted inning (the inning
// shifted so that the last scheduled one reads 9).
i32 SubScreen_AiSituationClass(i32 lead, i32 countedInning);
// The role indexes (0 starter .. 4 closer) tried in order for a class, for
// the outgoing pitcher's team; -> how many (2 or 4) written to roles.
i32 SubScreen_AiRoleOrder(i32 situationClass, i32 outgoingTeam, i32* roles);
// Trouble score 0-25 of a pitcher's game line at a counted inning.
struct SubScreenPitcherLine {
  i32 earnedRuns, hits, homeRuns, innings, walks;
};
i32 SubScreen_AiTroubleScore(const SubScreenPitcherLine& line, i32 countedInning, int starter, f32 energy);
// Percent chance of the trouble roll (the table value, 15 % of it for a
// starter).
i32 SubScreen_AiTroubleChance(i32 troubleScore, int starter);
// Percent chance of the pinch-run roll, 0 when the fast man is not fast
// enough (runner and bench speeds normalized 0..1).
i32 SubScreen_AiPinchRunChance(f32 runnerSpeed, f32 benchSpeed, i32 outs, i32 countedInning);

// ---- The operations the game, the quick simulation, the computer's
// fielding logic and the HUD call ----
// The offensive decisions for a computer side about to bat: the pinch-hit
// decision, then (flag set: a played game) the pinch-run decision.
void SubScreen_AiCheckSubstitutions(i32 side, i32 battingIndex, i32 flag);
void SubScreen_AiConsiderPinchHitter(i32 side, i32 battingIndex, i32 lead, i32 countedInning, i32 outs);
void SubScreen_AiConsiderPinchRunner(i32 side, i32 lead, i32 countedInning, i32 outs);
// -> 1 when it decided to take the pitcher out (whether or not a reliever
// was then found), else 0.
int SubScreen_AiConsiderPitchingChange(i32 side);
// The reliever for an outgoing pitcher (energy at least 0.25), or none.
PlayerRecord* SubScreen_AiChooseReliever(const PlayerRecord* outgoing, i32 side, i32 countedInning, i32 lead);
// Chooses a reliever and, when there is one, puts him at position 1 and
// asks for the pitching-change presentation.
void SubScreen_AiChangePitcher(const PlayerRecord* outgoing, i32 side, i32 countedInning, i32 lead);
// -> the pinch hitter put in for the batter, or none.
PlayerRecord* SubScreen_AiPinchHit(i32 side, const PlayerRecord* batter, i32 lead, i32 outs, i32 facingRightHander);
// The side's available position player with the highest speed rating, or
// none (sorts the current view by speed).
PlayerRecord* SubScreen_AiFastestBenchPlayer(i32 side);
// The changes the game marked as pending for computer sides at a break in
// play: a fast runner for the batter, a new pitcher for the fielding side.
void SubScreen_AiApplyPendingChanges(i32 battingSide, PlayerRecord* batter, PlayerRecord* pitcher);
// Replaces a computer side's player who must leave, by his field slot; ->
// the replacement, or none. The caller logs the pair.
PlayerRecord* SubScreen_AiReplaceUnfitPlayer(i32 battingSide, const Player* player);
// -> 1 when a better fielder was put in for the fielder, else 0.
int SubScreen_AiDefensiveReplacement(i32 side, PlayerRecord* fielder);
// -> 1 when the side has at least one bench hitter.
int SubScreen_HasBenchHitter(i32 side);
