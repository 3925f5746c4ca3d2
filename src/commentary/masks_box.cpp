// Situation masks of the box score, the league database and the records
// book.
#include "commentary/comment_state.h"
#include "commentary/masks.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/career.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "roster/lineup.h"

namespace {

// 1 << min(value, cap); a negative value (a signed byte of the box score,
// or runs now below the pitch start's) takes bit 0.
u32 CappedBit(i32 value, i32 cap) { return 1u << (value < 0 ? 0 : (value > cap ? cap : value)); }

// Half 1 is batted by side 1 and any other half by side 0. Comment_PitcherRoleMask relies on the
// same rule the other way round to find the fielding side.
i32 BattingSide() { return gGame.half == 1 ? 1 : 0; }

// The sum starts at zero, so a side without a stats block gives bit 0 in the masks built on it,
// not the 0 that means "does not apply".
InningLine BattingSum(i32 inning) {
  InningLine sum{};
  const GameStatsTeam* block = GStats_GetTeamBlock(BattingSide());
  if (block) GStats_SumInningLines(&sum, block, inning);
  return sum;
}

// A null result makes the player masks return 0, which Comment_MaskMatches lets through for every
// rule row.
const GamePlayerLine* LineOf(const Player* player) {
  if (!player || !player->record || !player->team) return nullptr;
  return GStats_FindPlayerLine(player->team->side, player->record);
}

bool InSeason() { return Franchise_GetSeasonRecord() != nullptr; }

const PlayerRecord* SlotRecord(i32 slot) {
  const Player* p = gFieldSlots.slot[slot];
  return p ? p->record : nullptr;
}

}  // namespace

u8 Comment_GameOverMask() { return GStats_IsGameOver() ? 1 : 2; }

u8 Comment_TeamHitsMask() { return static_cast<u8>(CappedBit(BattingSum(0).c[IL_HITS], 7)); }
u8 Comment_InningHitsMask() { return static_cast<u8>(CappedBit(BattingSum(gGame.inning).c[IL_HITS], 7)); }
u16 Comment_InningBattersMask() {
  return static_cast<u16>(CappedBit(BattingSum(gGame.inning).c[IL_PLATE_APPEARANCES], 15));
}
// Runs of the inning so far less those noted at the pitch start: 3 now and 1 then gives 2, so bit
// 2 (value 4). Four or more share bit 4. The cast keeps the subtraction signed, so a drop reaches
// CappedBit as a negative number.
u8 Comment_PlayRunsMask() {
  const i32 runs = BattingSum(gGame.inning).c[IL_RUNS] - static_cast<i32>(gCommentPitchNotes.runsAtStart);
  return static_cast<u8>(CappedBit(runs, 4));
}

u8 Comment_PlayerHitsMask(const Player* player) {
  const GamePlayerLine* line = LineOf(player);
  return line ? static_cast<u8>(CappedBit(static_cast<i8>(line->b[GPL_HITS]), 7)) : 0;
}
u8 Comment_PlayerHomeRunsMask(const Player* player) {
  const GamePlayerLine* line = LineOf(player);
  return line ? static_cast<u8>(CappedBit(static_cast<i8>(line->b[GPL_HOME_RUNS]), 6)) : 0;
}
u8 Comment_PlayerRbiMask(const Player* player) {
  const GamePlayerLine* line = LineOf(player);
  return line ? static_cast<u8>(CappedBit(static_cast<i8>(line->b[GPL_RBI]), 7)) : 0;
}
u8 Comment_PlayerHitKindsMask(const Player* player) {
  const GamePlayerLine* line = LineOf(player);
  if (!line) return 0;
  const i32 doubles = line->b[GPL_DOUBLES], triples = line->b[GPL_TRIPLES], homers = line->b[GPL_HOME_RUNS];
  // Bit 0 is set for anyone with a line, so a hitless player gives 1 and not 0. Singles are what
  // remains of the hits: 3 hits with a double and a homer leave one single, giving 1 + 2 + 4 + 16
  // = 23. A rule row must accept all of these bits to match.
  u8 mask = 1;
  if (line->b[GPL_HITS] - doubles - triples - homers >= 1) mask |= 2;
  if (doubles) mask |= 4;
  if (triples) mask |= 8;
  if (homers) mask |= 16;
  return mask;
}

// The cap of 31 is the top bit of the u32; a larger shift would be undefined.
u32 Comment_PitcherHitStreakMask() {
  const GamePlayerLine* line = LineOf(gFieldSlots.slot[FIELDSLOT_PITCHER]);
  return line ? CappedBit(static_cast<i8>(line->b[GPL_HITS_IN_ROW]), 31) : 0;
}
u32 Comment_TeamHitStreakMask() {
  const GameStatsTeam* block = GStats_GetTeamBlock(BattingSide());
  return block ? CappedBit(block->hitsInRow, 31) : 0;
}

// Both teams' blocks must exist before the feat is asked for. States 0 to 6 map to bits 0 to 6,
// and any other state gives 0.
u8 Comment_PitcherGemMask(const Player* player) {
  if (!player || !player->team) return 0;
  const i32 side = player->team->side;
  if (!GStats_GetTeamBlock(side) || !GStats_GetTeamBlock(side == 1 ? 0 : 1)) return 0;
  const i32 state = GStats_GetPitchingFeat(side);
  return state >= 0 && state <= 6 ? static_cast<u8>(1u << state) : 0;
}

// ---- League database and records ----

u8 Comment_DiffMask(i32 difference) {
  // The two ends are taken first, so the shift below sees only -1, 0 and 1: -2 or less gives 1, -1
  // gives 2, 0 gives 4, 1 gives 8, and 2 or more gives 16.
  if (difference < -1) return 1;
  if (difference >= 2) return 16;
  return static_cast<u8>(1u << (difference + 2));
}

u8 Comment_CareerHitsRecordMask() {
  // Outside a season game this returns 0, which matches every rule, while the strikeout masks
  // below return 1 there, the same value as a total at least two short.
  if (!InSeason()) return 0;
  const i32 baseline = GStats_GetRecordBaselineC(4);
  return Comment_DiffMask(StatsDB_GetHitsTotal(SlotRecord(FIELDSLOT_BATTER)) - baseline);
}

u8 Comment_PitcherStrikeoutsRecordMask() {
  const PlayerRecord* pitcher = SlotRecord(FIELDSLOT_PITCHER);
  if (!InSeason() || !pitcher) return 1;
  return Comment_DiffMask(StatsDB_GetPitcherStrikeoutsTotal(pitcher) - GStats_GetRecordBaselineD(1));
}

u8 Comment_BatterStrikeoutsRecordMask() {
  if (!InSeason()) return 1;
  const PlayerRecord* batter = SlotRecord(FIELDSLOT_BATTER);
  if (!batter) return 0;
  return Comment_DiffMask(StatsDB_GetBatterStrikeoutsTotal(batter) - GStats_GetRecordBaselineC(13));
}

u8 Comment_BatterSeasonStrikeoutsMask() {
  if (!InSeason()) return 1;
  const i32 baseline = GStats_GetRecordBaselineA(13);
  const PlayerRecord* batter = SlotRecord(FIELDSLOT_BATTER);
  // A baseline of 0 counts as no record to compare with, so the mask drops out.
  if (baseline == 0 || !batter) return 0;
  return Comment_DiffMask(PR_GetI16(batter, PR_STRIKEOUTS) - baseline);
}

u8 Comment_PitcherRoleMask(const PlayerRecord* record) {
  // Without a record, the player at position 1 of the side not batting is used: side 0 in half 1,
  // else side 1.
  if (!record) record = Lineup_GetPlayerFromPosition(gGame.half == 1 ? 0 : 1, 1);
  if (!record) return 0;
  switch (PR_GetChar(record, PR_STAFF_ROLE)) {
    case 'S': return 1;
    case 'M': return 2;
    case 'L': return 4;
    case 'U': return 8;
    case 'C': return 16;
    default: return 0;
  }
}
