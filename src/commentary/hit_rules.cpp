// The hit rule tables' situations and scans: the situation is taken once
// per call, then the rows are tried from the first; within a row the
// fields are tested in order and the first that fails rejects it.
#include "commentary/hit_rules.h"

#include "commentary/ball_in_play.h"
#include "commentary/comment_state.h"
#include "commentary/masks.h"
#include "commentary/names.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/career.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "play/roles.h"

namespace {

// Any half other than 1 counts as side 0, so the result is 0 or 1 and Lead can get the other side
// as 1 minus it.
i32 BattingSide() { return gGame.half == 1 ? 1 : 0; }

// The sum starts zeroed, so a missing team block gives 0 for each count instead of leaving it
// unset.
InningLine BattingSum(i32 inning) {
  InningLine sum{};
  if (const GameStatsTeam* block = GStats_GetTeamBlock(BattingSide())) GStats_SumInningLines(&sum, block, inning);
  return sum;
}

const Player* Slot(i32 slot) { return gFieldSlots.slot[slot]; }

// The side comes from the team and the player from the record, so both links are needed. If either
// is missing the result is null, which LineI8 turns into 0.
const GamePlayerLine* LineOf(const Player* p) {
  return p && p->record && p->team ? GStats_FindPlayerLine(p->team->side, p->record) : nullptr;
}
// The byte is read as signed: a stored 200 comes back as -56.
i32 LineI8(const GamePlayerLine* line, u32 at) { return line ? static_cast<i8>(line->b[at]) : 0; }

// The clamp must come before the cast: 300 becomes 127 and still passes an open-ended row range,
// where a bare cast would wrap it to 44.
CommentRange Value(i32 v) {
  const i8 b = static_cast<i8>(Comment_Clamp(v, -128, 127));
  return {b, b};
}

// Positive when the batting side is ahead: 3 runs against 5 gives -2.
i32 Lead() { return GStats_GetTeamRuns(BattingSide()) - GStats_GetTeamRuns(1 - BattingSide()); }

// The row's range goes first and the situation second. With a situation of {v, v} the overlap test
// becomes low <= v <= high.
bool In(CommentRange row, CommentRange situation) { return Comment_RangePairsOverlap(row, situation) != 0; }

// The speed rating of the lead runner on the bases (first, second, third
// in that order), or of the batter when they are empty.
i32 LeadRunnerSpeed() {
  const Player* runner = nullptr;
  for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD && !runner; ++slot) runner = Slot(slot);
  if (!runner) runner = Slot(FIELDSLOT_BATTER);
  // A missing player or record rates 0, which still falls in the 0 to 69 band of the rows for a
  // ball bouncing out.
  return runner && runner->record ? PR_GetI8(runner->record, PR_BAT_RATING_2) : 0;
}

}  // namespace

i32 Comment_RangePairsOverlap(CommentRange a, CommentRange b) {
  return Comment_RangesOverlap(a.low, a.high, b.low, b.high) ? 1 : 0;
}

// ============================================================================
// Hit streaks
// ============================================================================

HitStreakSituation Comment_HitStreakSituation() {
  const Player* pitcher = Slot(FIELDSLOT_PITCHER);
  const Player* batter = Slot(FIELDSLOT_BATTER);
  const GamePlayerLine* pitcherLine = LineOf(pitcher);
  const InningLine game = BattingSum(0);
  const InningLine inning = BattingSum(gGame.inning);
  i8 speed[2];
  Comment_GetBatterByte58(speed);
  // The record starts with a rule's defaults, which accept everything. A new field must also be
  // filled below, or its test would pass whatever the play was.
  HitStreakSituation s;
  s.pitcherRole = Comment_PitcherRoleMask(pitcher ? pitcher->record : nullptr);
  s.pitcherHitsInRow = Comment_PitcherHitStreakMask();
  s.teamHitsInRow = Comment_TeamHitStreakMask();
  // Without a pitcher's record the energy is 0, which lies in the lowest band, 0 to 24, of the
  // three-in-a-row rows.
  s.pitcherEnergy = Value(pitcher && pitcher->record ? StatsDB_GetEnergyPercent(pitcher->record) : 0);
  s.inningHits = Comment_InningHitsMask();
  s.teamHits = Value(game.c[IL_HITS]);
  s.pitcherHitsAllowed = Value(LineI8(pitcherLine, GPL_HITS_ALLOWED));
  s.inningPlateAppearances = Value(inning.c[IL_PLATE_APPEARANCES]);
  s.atBatsAgainst = Value(LineI8(pitcherLine, GPL_AB_AGAINST));
  s.runners = Comment_RunnersMask();
  s.gameRbi = Value(game.c[IL_RBI]);
  s.inningRbi = Value(inning.c[IL_RBI]);
  s.runsInAtBat = Value(GStats_GetRunsOnPlay());
  s.inningHalf = Comment_CurrentInningHalfMask();
  s.half = Comment_HalfMask();
  // Packs three masks into the layout of Hands in the tables. One out (2), a left-handed batter
  // (2) and a right-handed pitcher (1) give 2 | 32 | 64 = 98.
  s.hands = static_cast<u8>(Comment_OutsMask() | (Comment_BatterHandMask() << 4) | (Comment_PitcherHandMask() << 6));
  s.batterSpeed = {speed[0], speed[1]};
  s.lead = Value(Lead());
  // A missing batter counts as 2, so the mask is never 0 and rows that leave the field out still
  // accept it.
  s.switchHitter = batter && batter->batter && batter->batter->side == 2 ? 1 : 2;
  return s;
}

i32 Comment_ScanHitStreakRules(const HitStreakSituation& s) {
  for (i32 i = 0; i < kHitStreakRuleCount; ++i) {
    const HitStreakRule& r = kHitStreakRules[i];
    // A mask test needs one shared bit, so a situation mask of 0 fails even a row that leaves the
    // field out. The packed hands byte is tested in three parts because a single test would let
    // one match hide a mismatch: row 0xAF (left against left) and situation 0x61 (left batter,
    // right pitcher) share 0x21, yet their pitcher bits, 0x80 and 0x40, do not meet.
    if ((r.pitcherRole & s.pitcherRole) && (r.pitcherHitsInRow & s.pitcherHitsInRow) &&
        (r.teamHitsInRow & s.teamHitsInRow) && In(r.pitcherEnergy, s.pitcherEnergy) && (r.inningHits & s.inningHits) &&
        In(r.teamHits, s.teamHits) && In(r.pitcherHitsAllowed, s.pitcherHitsAllowed) &&
        In(r.inningPlateAppearances, s.inningPlateAppearances) && In(r.atBatsAgainst, s.atBatsAgainst) &&
        (r.runners & s.runners) && In(r.gameRbi, s.gameRbi) && In(r.inningRbi, s.inningRbi) &&
        In(r.runsInAtBat, s.runsInAtBat) && (r.inningHalf & s.inningHalf) && (r.half & s.half) &&
        (r.hands & s.hands & 0x0F) && (r.hands & s.hands & 0x30) && (r.hands & s.hands & 0xC0) &&
        In(r.batterSpeed, s.batterSpeed) && In(r.lead, s.lead) && (r.switchHitter & s.switchHitter))
      return r.id;
  }
  return -1;
}

i32 CommentSel_HitStreakRules() { return Comment_ScanHitStreakRules(Comment_HitStreakSituation()); }

// ============================================================================
// Career hit milestones
// ============================================================================

i32 Comment_CareerHitsTotal() {
  const Player* batter = Slot(FIELDSLOT_BATTER);
  return batter && batter->record ? StatsDB_GetHitsTotal(batter->record) : -1;
}

// A total of -1 in the row or any negative total in the situation passes the total test, leaving
// the season and record masks to decide. Otherwise the match is exact: record state 1 with 2999
// hits passes over the 4000 and 3000 rows and answers 5806.
i32 Comment_ScanHitsMilestone(u8 season, u8 record, i32 total) {
  for (i32 i = 0; i < kHitsMilestoneRuleCount; ++i) {
    const HitsMilestoneRule& r = kHitsMilestoneRules[i];
    if ((r.season & season) && (r.record & record) && (r.total == -1 || total < 0 || r.total == total)) return r.id;
  }
  return -1;
}

i32 CommentSel_HitsMilestone() {
  // The table's rows all carry season 1, so without a season record the scan answers -1.
  const u8 season = Franchise_GetSeasonRecord() != nullptr ? 1 : 2;
  return Comment_ScanHitsMilestone(season, Comment_CareerHitsRecordMask(), Comment_CareerHitsTotal());
}

// ============================================================================
// The hit's place in the game
// ============================================================================

HitGameSituation Comment_HitGameSituation() {
  const Player* batter = Slot(FIELDSLOT_BATTER);
  // Unlike the masks, hitKinds defaults to 0. Left unfilled here, it would fail each row that asks
  // for particular hit kinds.
  HitGameSituation s;
  s.inningHalf = Comment_CurrentInningHalfMask();
  s.half = Comment_HalfMask();
  s.playRuns = Comment_PlayRunsMask();
  s.lead = Value(Lead());
  s.teamHits = Comment_TeamHitsMask();
  s.outs = Comment_OutsMask();
  s.pinchHitter = Comment_PinchHitterMask();
  s.hitKinds = Comment_PlayerHitKindsMask(batter);
  s.batterHits = Comment_PlayerHitsMask(batter);
  s.batterRunnerBase = Comment_BatterRunnerBaseMask();
  s.wall = Comment_WallSectorMask();
  s.bouncedOut = gBallInPlayNotes.bounceOutOfPark ? 1 : 2;
  s.leadRunnerSpeed = Value(LeadRunnerSpeed());
  s.runners = Comment_RunnersMask();
  s.scheduledInnings = Value(gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_INNINGS] : 9);
  return s;
}

// Most masks need one shared bit, but hitKinds is a required set: a row asking for 15 accepts a
// batter with 15 or 31 and rejects 13, which lacks bit 2. A row value of 0 skips that test.
i32 Comment_ScanHitGameRules(const HitGameSituation& s) {
  for (i32 i = 0; i < kHitGameRuleCount; ++i) {
    const HitGameRule& r = kHitGameRules[i];
    // The scheduled innings are carried with the row and not compared.
    if ((r.inningHalf & s.inningHalf) && (r.half & s.half) && (r.playRuns & s.playRuns) && In(r.lead, s.lead) &&
        (r.teamHits & s.teamHits) && (r.outs & s.outs) && (r.pinchHitter & s.pinchHitter) &&
        (r.hitKinds == 0 || (r.hitKinds & s.hitKinds) == r.hitKinds) && (r.batterHits & s.batterHits) &&
        (r.batterRunnerBase & s.batterRunnerBase) && (r.wall & s.wall) && (r.bouncedOut & s.bouncedOut) &&
        In(r.leadRunnerSpeed, s.leadRunnerSpeed) && (r.runners & s.runners))
      return r.id;
  }
  return -1;
}

i32 CommentSel_HitGameRules() { return Comment_ScanHitGameRules(Comment_HitGameSituation()); }

// Appends without clearing, in table order, so ids already in the vector stay ahead of the new
// ones.
void Comment_ListHitRuleIds(std::vector<i32>* lines) {
  for (i32 i = 0; i < kHitStreakRuleCount; ++i) lines->push_back(kHitStreakRules[i].id);
  for (i32 i = 0; i < kHitsMilestoneRuleCount; ++i) lines->push_back(kHitsMilestoneRules[i].id);
  for (i32 i = 0; i < kHitGameRuleCount; ++i) lines->push_back(kHitGameRules[i].id);
}
