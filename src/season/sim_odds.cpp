// Plate-appearance odds of the quick simulation: the pitcher's block when he
// takes over, a new batter's walk and hit-by-pitch chances, and at every
// plate appearance the fielder of the ball in play with the hit-type and
// strikeout chances. Draws come from the franchise generator.
#include "base/rand.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "render/stadium.h"
#include "roster/lineup.h"
#include "season/sim.h"
#include "season/sim_local.h"
#include "season/sim_records.h"

namespace {

// A player the odds need and the lineup lacks (a broken roster) reads as
// this blank record, every rating 0. Written back to zero on every use.
PlayerRecord sBlank{};

// Callers compare against &sBlank to store null in place of this record. A missing batter and a
// missing pitcher share it, which works because both read as zeros.
PlayerRecord* Blank() {
  sBlank = PlayerRecord{};
  return &sBlank;
}

// Reports a missing player once per side and position until the next load.
u32 sReported[2] = {0, 0};

// `what` packs two ranges into one 32-bit mask per side: positions use their own number and
// batting indexes start at 16. Position 6 is bit 6, batting index 3 is bit 19.
PlayerRecord* OrBlank(PlayerRecord* player, i32 side, i32 what) {
  if (player) return player;
  const u32 bit = 1u << (what & 31);
  if (!(sReported[side & 1] & bit)) {
    sReported[side & 1] |= bit;
    Sys_Trace("sim: side %d (team %d) has nobody at %s %d", side, Lineup_GetTeam(side),
              what >= 16 ? "batting index" : "position", what >= 16 ? what - 16 : what);
  }
  return Blank();
}

PlayerRecord* AtPosition(i32 side, i32 position) {
  return OrBlank(Lineup_GetPlayerFromPosition(side, position), side, position);
}

PlayerRecord* AtBattingIndex(i32 side, i32 index) {
  return OrBlank(Lineup_GetPlayerAtBattingOrder(side, index), side, 16 + index);
}

f32 F(i32 v) { return static_cast<f32>(v); }

// The fraction is cut off, not rounded: 72.9 gives row 72.
i32 RatingRow(f32 r) { return static_cast<i32>(Sim_Clamp(r, 0.0f, 100.0f)); }

f32 ChartColumn(i32 row, i32 column) {
  const void* r = Sim_GetTableRow(SIM_TABLE_RATING_CHART, row);
  return r ? SimRow_Get(r, column) : 0.0f;
}

f32 RowColumn(const RatingChartRow* row, i32 column) { return row ? SimRow_Get(row, column) : 0.0f; }

// The fielding side's current pitcher, as his block holds him.
SimPitcherBlock* FieldingBlock(SimData* d, i32 battingSide) { return &d->side[battingSide == 0 ? 1 : 0].pitcher; }

// The block's pitcher is null until Sim_SetupPitcher finds one; then the lineup's man at position
// 1 stands in.
PlayerRecord* FieldingPitcher(SimData* d, i32 battingSide) {
  SimPitcherBlock* b = FieldingBlock(d, battingSide);
  return b->pitcher ? b->pitcher : AtPosition(battingSide == 0 ? 1 : 0, 1);
}

struct HitChances {
  f32 homeRun, triple, double_;
};

// Steps 4-6: the extra-base chances of batter B against pitcher P.
HitChances ExtraBaseChances(const PlayerRecord* b, const PlayerRecord* p, f32 entry, bool right, i32 h) {
  // The batter's side picks the pitcher's rating kind and h, the pitcher's throwing hand, picks
  // the batter's. A switch hitter counts as not right-handed here.
  HitChances c{};
  f32 s = F(StatsDB_GetSimRating(p, right ? 5 : 4, entry));
  f32 a = F(StatsDB_GetAdjustedRating(b, 10, h, 1, 1));
  // k falls from 0.33 at s = 1 to about 0 at s = 100. With s = 50 and a = 50, k is about 0.1667
  // and the home run chance about 0.0235.
  const f32 k = 0.33f - (s - 1.0f) / 300.0f;
  c.homeRun = Sim_Clamp(a * a * (k * k) / 2951.0f, 0.00166f, 0.25f);
  s = F(StatsDB_GetSimRating(p, right ? 3 : 2, entry));
  a = F(StatsDB_GetAdjustedRating(b, 9, h, 1, 1));
  // A pitcher rating above 95 or a batter rating below 5 turns one factor negative; the clamp then
  // gives the 0.001 floor.
  c.triple = Sim_Clamp(18.868f * ((95.0f - s) / 1100.0f) * (a - 5.0f) / 5000.0f, 0.001f, 0.025f);
  a = F(StatsDB_GetAdjustedRating(b, 8, h, 1, 1));
  c.double_ = Sim_Clamp(19.042f * (a - 5.0f) * (105.0f - s) / 1210000.0f, 0.0166f, 0.166f);
  return c;
}

// Step 10: the hit types into the slot; the single takes what is left.
void StoreHits(SimLineupSlot* slot, const PlayerRecord* b, f32 h, const HitChances& c) {
  slot->homeRun = c.homeRun;
  slot->triple = c.triple;
  slot->double_ = c.double_;
  // With h = 0.25 and extra-base chances of 0.02, 0.01 and 0.04, the single gets 0.18. The
  // extra-base floors can add up to more than a small h, hence the stop at zero.
  f32 single = h - c.double_ - c.triple - c.homeRun;
  slot->single = single < 0.0f ? 0.0f : single;
  slot->unread[0] = F(StatsDB_GetCoachAdjustedAttribute(b, 1)) / 100.0f;
  slot->unread[1] = F(StatsDB_GetCoachAdjustedAttribute(b, 2)) / 100.0f;
}

bool BatsRight(const PlayerRecord* b) { return b->bytes[PR_BATS] == 'R'; }
i32 ThrowsRight(const PlayerRecord* p) { return p->bytes[PR_THROWS] == 'R' ? 1 : 0; }

// A side without a team record adds nothing to the hit chance.
f32 TeamTerm(const SimSide& side, u32 offset) {
  if (!side.teamRecord) return 0.0f;
  return ReadLEF32(side.teamRecord + offset);
}

}  // namespace

void Sim_ResetMissingReports() { sReported[0] = sReported[1] = 0; }

void Sim_SetupPitcher(i32 side) {
  SimData* d = Sim_GetData();
  if (!d) return;
  SimPitcherBlock& block = d->side[side & 1].pitcher;
  PlayerRecord* p = AtPosition(side & 1, 1);
  // Null is stored instead of the shared blank, so FieldingPitcher looks in the lineup again. The
  // ratings below still come from the blank's zeros.
  block.pitcher = p == &sBlank ? nullptr : p;
  const f32 energy = StatsDB_GetEnergy(p);
  block.energy = energy;
  // The extra-base odds read entryEnergy, and the chart rows below are chosen from the same value,
  // so a later change to energy alone does not alter them.
  block.entryEnergy = energy;
  const f32 r0 = Sim_Clamp(F(StatsDB_GetSimRating(p, 0, energy)), 0.0f, 100.0f);
  const f32 r1 = Sim_Clamp(F(StatsDB_GetSimRating(p, 1, energy)), 0.0f, 100.0f);
  block.rowRight = static_cast<const RatingChartRow*>(Sim_GetTableRow(SIM_TABLE_RATING_CHART, RatingRow(r1)));
  block.rowOther = static_cast<const RatingChartRow*>(Sim_GetTableRow(SIM_TABLE_RATING_CHART, RatingRow(r0)));
}

// Fills only the player, walk and hit-by-pitch chances, which are drawn first. The hit and
// strikeout chances wait for Sim_ComputeBattedBallOdds. Returns null when the batting index is
// empty.
PlayerRecord* Sim_SetupBatter(SimLineupSlot* slot, i32 side, i32 battingIndex) {
  PlayerRecord* b = AtBattingIndex(side, battingIndex);
  slot->player = b == &sBlank ? nullptr : b;
  SimData* d = Sim_GetData();
  const PlayerRecord* p = d ? FieldingPitcher(d, side) : AtPosition(side == 0 ? 1 : 0, 1);
  const i32 product = PR_GetI8(b, PR_BAT_RATING_5) * PR_GetI8(p, PR_WALK_FACTOR);
  // A product of 89 gives 89 / 8.9 / 100 = 0.1.
  slot->walk = F(product) / 8.9f / 100.0f;
  slot->hitByPitch = SIM_HIT_BY_PITCH_CHANCE;
  return slot->player;
}

// Fills walk and hit chances without a draw, so no fielder, ballpark or team term enters. The
// strikeout and hit-by-pitch chances are left as they were.
void Sim_SetupBatterSlot(SimLineupSlot* slot, i32 side, i32 battingIndex) {
  PlayerRecord* b = AtBattingIndex(side, battingIndex);
  slot->player = b == &sBlank ? nullptr : b;
  const f32 walk = F(StatsDB_GetAdjustedRating(b, 5, 0, 1, 1)) * 0.01f;
  slot->walk = walk;
  SimData* d = Sim_GetData();
  if (!d) return;
  const SimPitcherBlock* block = FieldingBlock(d, side);
  const PlayerRecord* p = FieldingPitcher(d, side);
  const i32 h = ThrowsRight(p);
  const bool right = BatsRight(b);
  f32 hit = RowColumn(right ? block->rowRight : block->rowOther, SIM_CHART_PITCHER_COLUMN) +
            ChartColumn(StatsDB_GetAdjustedRating(b, 0, h, 1, 1), SIM_CHART_BATTER_COLUMN);
  const HitChances c = ExtraBaseChances(b, p, block->entryEnergy, right, h);
  // Hits can come only from appearances that are not walks: 0.30 with a walk chance of 0.10
  // becomes 0.27.
  hit = hit * (1.0f - walk);
  hit = hit - SIM_BASE_HIT_REDUCTION;
  StoreHits(slot, b, hit, c);
}

// Must run before the outcome is resolved: besides the slot, it leaves the fielder and the
// clean-play and air-out chances in SimData for the error, air and ground steps.
void Sim_ComputeBattedBallOdds(SimLineupSlot* slot, i32 side) {
  SimData* d = Sim_GetData();
  if (!d) return;
  PlayerRecord* b = slot->player ? slot->player : Blank();
  const i32 fieldSide = side == 0 ? 1 : 0;
  // 1. The fielder: the batter's hit-location row (a profile byte outside
  // the table reads row 0).
  i32 profile = PR_GetI8(b, PR_HIT_LOCATION);
  if (profile < 0 || profile >= Sim_GetTableRowCount(SIM_TABLE_BATTERS_HITS)) profile = 0;
  const void* hits = Sim_GetTableRow(SIM_TABLE_BATTERS_HITS, profile);
  // Drawn even when the table has no row, so the generator advances by one either way.
  f32 r = Rand_Float(&gRandSecond);
  // Right field also takes the draw when the shares add up to less than it, or when there is no
  // row.
  i32 position = 9;
  for (i32 p = 1; p <= 9 && hits; ++p) {
    const f32 share = SimRow_Get(hits, p - 1);
    // With shares 0.1 and 0.2 and a draw of 0.25, position 1 leaves 0.15, which position 2 covers.
    if (share >= r) {
      position = p;
      break;
    }
    r -= share;
  }
  // 2. His defence.
  PlayerRecord* f = AtPosition(fieldSide, position);
  f32 defence = 0.0f;
  for (i32 k = 0; k < 6; ++k)
    defence += SIM_DEFENSE_WEIGHTS[position - 1][k] *
               F(StatsDB_GetFieldingRating(f, SIM_DEFENSE_KINDS[k], position, 1, 0));
  if (defence > 100.0f) defence = 100.0f;
  // Adding 0.5 rounds to the nearest row: 72.6 reads row 73.
  const void* adj = Sim_GetTableRow(SIM_TABLE_DEFENSIVE_ADJ, static_cast<i32>(defence + 0.5f));
  const f32 drop = adj ? SimRow_Get(adj, position - 1) : 0.0f;
  d->fielderPosition = static_cast<u8>(position);
  d->fielder = f == &sBlank ? nullptr : f;
  const void* acc = Sim_GetTableRow(SIM_TABLE_FIELD_ACC, StatsDB_GetFieldingRating(f, 3, position, 1, 0));
  d->cleanChance = acc ? SimRow_Get(acc, position - 1) : 0.0f;
  d->airChance = SIM_AIR_OUT_CHANCE[position - 1];
  // 3. The base hit chance.
  const SimPitcherBlock* block = FieldingBlock(d, side);
  const PlayerRecord* p = FieldingPitcher(d, side);
  const i32 h = ThrowsRight(p);
  const bool right = BatsRight(b);
  f32 hit = RowColumn(right ? block->rowRight : block->rowOther, SIM_CHART_PITCHER_COLUMN) +
            ChartColumn(StatsDB_GetAdjustedRating(b, 0, h, 1, 1), SIM_CHART_BATTER_COLUMN);
  // 4-6.
  const HitChances c = ExtraBaseChances(b, p, block->entryEnergy, right, h);
  // 7. The ballpark and the two teams.
  if (const StadiumRecord* park = Stadium_GetTeamRecord(d->side[1].team))
    hit += ReadLEF32(park->bytes + STADIUM_FACTOR);
  // Side 1 is the home team, so the batting side's term is paired with the other side's fielding
  // term. The ballpark above is the home team's whoever bats.
  if (side == 1) {
    hit += TeamTerm(d->side[1], TR_SIM_HOME_BATTING);
    hit += TeamTerm(d->side[0], TR_SIM_AWAY_FIELDING);
  } else {
    hit += TeamTerm(d->side[0], TR_SIM_AWAY_BATTING);
    hit += TeamTerm(d->side[1], TR_SIM_HOME_FIELDING);
  }
  // 8. The strikeout chance.
  f32 k = F(StatsDB_GetCoachAdjustedAttribute(b, 0)) / 100.0f;
  // The cap limits the batter's part alone; the pitcher's factor is applied after it.
  if (k > SIM_STRIKEOUT_CAP) k = SIM_STRIKEOUT_CAP;
  slot->strikeout = k * (F(PR_GetI8(p, PR_STRIKEOUT_FACTOR)) * SIM_STRIKEOUT_SCALE);
  // 9-10.
  hit = hit - drop - SIM_BASE_HIT_REDUCTION;
  StoreHits(slot, b, hit, c);
}

// Rates a player with no opponent: the hit kinds use the batter's ratings against a right-hander,
// and the extra-base formulas have a pitcher rating of 50 folded into their constants.
f32 Sim_EstimateRate(const PlayerRecord* player, i32 kind) {
  if (!player) return 0.0f;
  auto rating = [player](i32 k) { return F(StatsDB_GetAdjustedRating(player, k, 1, 0, 0)); };
  f32 value = 0.0f;
  switch (kind) {
    case 0: value = F(StatsDB_GetAdjustedRating(player, 2, 0, 1, 1)) / 100.0f; break;
    case 1: value = F(StatsDB_GetAdjustedRating(player, 5, 0, 1, 1)) / 100.0f; break;
    case 2: {
      // Without the chart there is no estimate.
      const void* row = Sim_GetTableRow(SIM_TABLE_RATING_CHART, static_cast<i32>(rating(0)));
      value = row ? SimRow_Get(row, SIM_CHART_BATTER_COLUMN) - SIM_BASE_HIT_REDUCTION : 0.0f;
      break;
    }
    // 55 is 105 - 50 from the double formula in ExtraBaseChances.
    case 3: value = Sim_Clamp(55.0f * 19.042f * (rating(8) - 5.0f) / 1210000.0f, 0.0166f, 0.166f); break;
    // 0.7718727 is 18.868 * (95 - 50) / 1100, the triple formula's pitcher part.
    case 4: value = Sim_Clamp(0.7718727f * (rating(9) - 5.0f) / 5000.0f, 0.001f, 0.025f); break;
    case 5: {
      const f32 a = rating(10);
      // 0.16666669 is k at s = 50, so a change to the home run formula must be repeated here.
      value = Sim_Clamp(a * a * (0.16666669f * 0.16666669f) / 2951.0f, 0.00166f, 0.25f);
      break;
    }
    default: value = 0.0f; break;
  }
  return value < 1.0f ? value : 1.0f;
}
