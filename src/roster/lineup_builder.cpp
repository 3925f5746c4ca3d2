// The lineup builder: eight fielders (and a designated hitter) chosen by
// weighted ratings and position proficiency, improved by pairwise
// exchanges, ordered by the batting-slot weights, stored as variants.
#include "roster/lineup_builder.h"

#include <cmath>

#include "league/gtdb.h"
#include "league/neighbours.h"
#include "roster/lineup.h"
#include "roster/lineup_game.h"
#include "roster/lineup_variant.h"
#include "roster/roster_local.h"
#include "season/season_lineup.h"

namespace {

constexpr i32 ENTRIES = 9;  // eight fielders, then the designated hitter
constexpr i32 PAIRWISE_PASSES = 10;

bool IsAllStarTeam(i32 team) { return team == 30 || team == 31; }
bool IsOutfield(i32 position) { return position >= 7 && position <= 9; }

// Separates players with equal ratings: id 1234 adds 0.1234, so the higher id wins. For ids below
// 10000 it stays under one rating point.
f32 IdTerm(const PlayerRecord* r) { return static_cast<f32>(Roster_Id(r)) / 10000.0f; }

// (fit / 100)^0.35 for the whole fits 0-100, taken once: the same powers the
// scores computed one by one, without a power per candidate and position.
struct FitPowers {
  f32 value[101];
  FitPowers() {
    for (i32 fit = 0; fit <= 100; ++fit) value[fit] = std::pow(static_cast<f32>(fit) / 100.0f, 0.35f);
  }
};
f32 FitPower(i32 fit) {
  static const FitPowers powers;
  // The table has entries for 0-100 only, so any other fit has to be computed directly.
  return fit >= 0 && fit <= 100 ? powers.value[fit] : std::pow(static_cast<f32>(fit) / 100.0f, 0.35f);
}

// Copies every player of the team into the game team block as side 0 and
// makes the game view current (anything open is committed first).
void OpenWorkingCopy(i32 team, bool pitchersOnly) {
  // Callers close the working copy with StatsDB_EndGTDB(1) when they are done.
  StatsDB_EndGTDB(1);
  // The league view has to be current before the query, which picks the records to copy; clearing
  // the block keeps earlier players out of it.
  StatsDB_SetCurrentView(StatsDB_GetLeagueView());
  StatsDB_ClearGTDB();
  const StatQuery all[] = {{Q_TEAM, team}, {QUERY_END, 0}};
  const StatQuery pitchers[] = {{Q_TEAM, team}, {Q_ACTIVE, 0}, {Q_POSITION, 1}, {QUERY_END, 0}};
  Roster_ForEachMatch(pitchersOnly ? pitchers : all, [](PlayerRecord* r) { StatsDB_AddToGTDB(0, r); });
  StatsDB_BuildGTDB(-1, -1);
}

}  // namespace

i32 RosterAI_PositionFit(const PlayerRecord* player, i32 position) {
  // Tested before the range, so a pitcher gets 100 at position 1 although 1 lies outside 2-9.
  if (position == PR_GetI8(player, PR_POSITION) || position == LINEUP_POSITION_DH) return 100;
  if (position < LINEUP_POSITION_CATCHER || position > LINEUP_POSITION_RIGHT_FIELD) return 0;
  const i32 proficiency = PR_GetI8(player, PR_PROFICIENCY + static_cast<u32>(position - LINEUP_POSITION_CATCHER));
  // Capped at 99 so that full proficiency still ranks below the primary position.
  return proficiency >= 100 ? 99 : proficiency;
}

// Example without all-star scoring: overall 80, contact 60 and id 1000 give 60 + 15 + 0.1 = 75.1;
// a fit of 50 multiplies that by about 0.785, giving about 58.9.
f32 RosterAI_ScorePosition(const PlayerRecord* player, i32 position, int rightHanded, int allStar) {
  const i32 batting = PR_GetI8(player, rightHanded ? PR_CONTACT_VS_R : PR_CONTACT_VS_L);
  f32 base = 0.75f * static_cast<f32>(PR_GetI8(player, PR_OVERALL)) + 0.25f * static_cast<f32>(batting) + IdTerm(player);
  const i32 fitValue = RosterAI_PositionFit(player, position);
  if (!allStar) return base * FitPower(fitValue);
  const f32 fit = static_cast<f32>(fitValue);
  // Votes dominate here: a rating base of 75 adds only 1.5, so it mostly separates players with
  // similar votes.
  base = static_cast<f32>(PR_GetI16(player, PR_ALLSTAR_VOTES)) + base / 50.0f;
  const i32 primary = PR_GetI8(player, PR_POSITION);
  // The three outfield positions are interchangeable for all-stars, so an outfielder keeps his
  // full score at each of them.
  if (IsOutfield(position) && IsOutfield(primary)) return base;
  // The sixth power nearly rules out other positions: a fit of 99 away from the primary gives
  // 0.495^6, about 0.015 of the base, while the primary position keeps all of it.
  return base * std::pow(fit / (position == primary ? 100.0f : 200.0f), 6.0f);
}

// Ignores the pitcher's hand and the votes: overall rating and id term, scaled by the fit.
f32 RosterAI_ScorePositionPlain(const PlayerRecord* player, i32 position) {
  const f32 base = static_cast<f32>(PR_GetI8(player, PR_OVERALL)) + IdTerm(player);
  return base * FitPower(RosterAI_PositionFit(player, position));
}

i32 RosterAI_PickBestAssignment(f32 (*scores)[BUILDER_SCORE_COLUMNS], i32 count, i32* positions, i32 round) {
  // Struck cells hold -1 and only a higher score wins, so they are never picked again. A score of
  // 0 still beats them, so a position can go to a player with no fit for it.
  f32 best = -1.0f;
  i32 bc = -1, bp = 0;
  for (i32 c = 0; c < count; ++c)
    for (i32 p = LINEUP_POSITION_CATCHER; p <= LINEUP_POSITION_RIGHT_FIELD; ++p)
      if (scores[c][p] > best) {
        best = scores[c][p];
        bc = c;
        bp = p;
      }
  if (bc < 0) return -1;
  positions[round] = bp;
  // Striking the column closes the position and striking the row retires the candidate, so each is
  // used once across the rounds.
  for (i32 c = 0; c < count; ++c) scores[c][bp] = -1.0f;
  for (i32 p = 0; p < BUILDER_SCORE_COLUMNS; ++p) scores[bc][p] = -1.0f;
  return bc;
}

void RosterAI_PlaceDesignatedHitter(PlayerRecord** players, i32* positions, i32 designatedHitter) {
  auto defence = [](const PlayerRecord* r) {
    return (PR_GetI8(r, PR_FIELD_RATING_3) + PR_GetI8(r, PR_FIELD_RATING_2) + PR_GetI8(r, PR_FIELD_RATING_6) +
            PR_GetI8(r, PR_FIELD_RATING_5)) / 4;
  };
  // Uses the stored proficiency, not RosterAI_PositionFit, so a primary position earns no
  // automatic 100 here.
  auto proficiency = [](const PlayerRecord* r, i32 q) {
    return PR_GetI8(r, PR_PROFICIENCY + static_cast<u32>(q - LINEUP_POSITION_CATCHER));
  };
  PlayerRecord* hitter = players[designatedHitter];
  if (!hitter) return;
  i32 bestGain = 0, best = -1;
  for (i32 i = 0; i < 8; ++i) {
    const i32 q = positions[i];
    if (!players[i] || q < LINEUP_POSITION_CATCHER || q > LINEUP_POSITION_RIGHT_FIELD) continue;
    // Example: a hitter with defence 70 and proficiency 80 against a fielder with 60 and 75 gains
    // 5600 - 4500 = 1100. The largest positive gain decides; a tie changes nothing.
    const i32 gain = defence(hitter) * proficiency(hitter, q) - defence(players[i]) * proficiency(players[i], q);
    if (gain > bestGain) {
      bestGain = gain;
      best = i;
    }
  }
  if (best < 0 || bestGain < 1) return;
  // The hitter takes the fielder's position; the fielder becomes the
  // designated hitter (entry positions stay as they are).
  players[designatedHitter] = players[best];
  players[best] = hitter;
}

// Moves positions between entries while the players stay put. As everyone fits position 10 fully,
// the designated hitter trades with a fielder whenever he fits that position better. Position 10
// can then leave entry 8, so read positions[e] instead of assuming it from the index.
i32 RosterAI_ImprovePositions(PlayerRecord* const* players, i32* positions, i32 n) {
  i32 passes = 0;
  while (passes < PAIRWISE_PASSES) {
    ++passes;
    bool exchanged = false;
    for (i32 i = 0; i < n; ++i)
      for (i32 j = i + 1; j < n; ++j) {
        if (!players[i] || !players[j]) continue;
        const i32 now = RosterAI_PositionFit(players[i], positions[i]) + RosterAI_PositionFit(players[j], positions[j]);
        const i32 swapped = RosterAI_PositionFit(players[i], positions[j]) + RosterAI_PositionFit(players[j], positions[i]);
        // Only a strict gain counts, so the total fit rises with each exchange and equal
        // arrangements cannot swap back and forth.
        if (swapped > now) {
          const i32 keep = positions[i];
          positions[i] = positions[j];
          positions[j] = keep;
          exchanged = true;
        }
      }
    if (!exchanged) break;
  }
  return passes;
}

// Fills the fielders greedily by score, then takes the designated hitter from those left over, and
// refines the positions last.
void RosterAI_ChooseLineup(PlayerRecord* const* candidates, i32 count, i32 team, int dh, int rightHanded,
                           int pairwise, PlayerRecord** players, i32* positions) {
  const int allStar = IsAllStarTeam(team) ? 1 : 0;
  f32 scores[BUILDER_MAX_CANDIDATES][BUILDER_SCORE_COLUMNS];
  bool available[BUILDER_MAX_CANDIDATES];
  if (count > BUILDER_MAX_CANDIDATES) count = BUILDER_MAX_CANDIDATES;
  for (i32 c = 0; c < count; ++c) {
    available[c] = true;
    // Columns 0, 1 and 10 start at -1, so the greedy rounds assign positions 2-9 only.
    for (i32 p = 0; p < BUILDER_SCORE_COLUMNS; ++p)
      scores[c][p] = p >= LINEUP_POSITION_CATCHER && p <= LINEUP_POSITION_RIGHT_FIELD
                         ? RosterAI_ScorePosition(candidates[c], p, rightHanded, allStar)
                         : -1.0f;
  }
  // Cleared first because a round without a pick writes nothing; its entry must read as null at
  // position 0.
  for (i32 e = 0; e < ENTRIES; ++e) {
    players[e] = nullptr;
    positions[e] = 0;
  }
  for (i32 k = 0; k < 8; ++k) {
    const i32 c = RosterAI_PickBestAssignment(scores, count, positions, k);
    if (c < 0) continue;  // fewer than eight candidates: the position stays empty
    players[k] = candidates[c];
    available[c] = false;
  }
  if (dh) {
    f32 best = 0.0f;
    i32 hitter = -1;
    for (i32 c = 0; c < count; ++c) {
      if (!available[c]) continue;
      // The designated hitter is chosen by overall rating alone, whatever the pitcher's hand.
      const f32 key = static_cast<f32>(PR_GetI8(candidates[c], PR_OVERALL)) + IdTerm(candidates[c]);
      if (key > best) {
        best = key;
        hitter = c;
      }
    }
    if (hitter >= 0) {
      players[8] = candidates[hitter];
      positions[8] = LINEUP_POSITION_DH;
      available[hitter] = false;
      RosterAI_PlaceDesignatedHitter(players, positions, 8);
    }
  }
  if (pairwise) RosterAI_ImprovePositions(players, positions, dh ? 9 : 8);
}

// Searches the current view by side, so the working copy must be open. Entries of slots that
// receive no player are left untouched, and the caller has to clear them beforehand.
void RosterAI_BuildSideLineup(LineupSlot* slots, i32 side, i32 team, int dh, int rightHanded, int pairwise) {
  PlayerRecord* candidates[BUILDER_MAX_CANDIDATES];
  i32 count = 0;
  const StatQuery q[] = {{Q_TEAM, team}, {Q_SIDE, side}, {Q_ACTIVE, 0}, {Q_HEALTHY, 0}, {QUERY_POSITION_NOT, 1},
                         {QUERY_END, 0}};
  Roster_ForEachMatch(q, [&](PlayerRecord* r) {
    if (count < BUILDER_MAX_CANDIDATES) candidates[count++] = r;
  });
  const i32 n = dh ? 9 : 8;
  PlayerRecord* players[ENTRIES] = {};
  i32 positions[ENTRIES] = {};
  RosterAI_ChooseLineup(candidates, count, team, dh, rightHanded, pairwise, players, positions);
  bool open[ENTRIES];
  for (i32 e = 0; e < ENTRIES; ++e) open[e] = players[e] != nullptr && e < n;
  // Batting slots are served in LINEUP_FILL_ORDER, not 1 to 9, so slots early in that order get
  // first choice of the remaining players.
  for (i32 k = 0; k < n; ++k) {
    const i32 slot = LINEUP_FILL_ORDER[k];
    const i8* w = LINEUP_BATTING_WEIGHTS[slot].w;
    i32 best = -1, winner = -1;
    for (i32 e = 0; e < n; ++e) {
      if (!open[e]) continue;
      const PlayerRecord* r = players[e];
      const i32 batting = PR_GetI8(r, rightHanded ? PR_CONTACT_VS_R : PR_CONTACT_VS_L);
      const i32 power = (PR_GetI8(r, PR_BAT_8_VS_R) + PR_GetI8(r, PR_BAT_10_VS_R)) / 2;
      const i32 split = PR_GetI8(r, rightHanded ? PR_BAT_10_VS_R : PR_BAT_10_VS_L);
      // The fifth weight counts fourfold. On equal scores the earlier entry wins.
      const i32 score = w[0] * PR_GetI8(r, PR_BAT_RATING_2) + w[1] * batting + w[2] * power + w[3] * split +
                        4 * w[4] * PR_GetI8(r, PR_BAT_RATING_5);
      if (score > best) {
        best = score;
        winner = e;
      }
    }
    // With fewer players than slots, the batting orders served last stay unused.
    if (winner < 0) continue;
    open[winner] = false;
    // Indexed by defensive position, with the batting slot as the value. The pitcher's slot 1 is
    // not written here.
    slots[positions[winner]] = LineupSlot{Lineup_RefOf(players[winner]), static_cast<u32>(slot)};
  }
}

void RosterAI_BuildLineupsForTeams(i32 side, i32 firstTeam, i32 lastTeam, int force) {
  // Works directly in the lineup block, so the side's previous lineup is lost and the last variant
  // built remains there.
  LineupSide& s = Lineup_GetState()->sides[side & 1];
  for (i32 t = firstTeam; t <= lastTeam; ++t)
    for (i32 v = 0; v < 4; ++v) {
      // Variants 0-3 run as no designated hitter against left and right, then with one against
      // left and right.
      const int dh = v / 2, right = v % 2;
      // Cleared for each variant, or a designated hitter from one could remain in the next.
      s = LineupSide{};
      s.team = t;
      RosterAI_BuildSideLineup(s.slots, side, t, dh, right, 1);
      RosterAI_StoreLineup(side, dh, right);
      // Teams 30 and 31 are excluded before the user lookup. A user's team is rebuilt here only
      // with force. Note the argument order: right before dh, the reverse of RosterAI_StoreLineup.
      if (Season_GetRecord() && t < 30 && (Season_GetUserSlotOfTeam(t) == -1 || force))
        RosterAI_BuildLineup(t, right, dh);
    }
}

// Opens a working copy, builds all four variants as side 0 and closes the copy again. It runs for
// user teams too; force only affects the season lineup.
void RosterAI_AutoLineups(i32 team, int force) {
  OpenWorkingCopy(team, false);
  RosterAI_BuildLineupsForTeams(0, team, team, force);
  StatsDB_EndGTDB(1);
}

void RosterAI_AutoLineupsIfComputer(i32 team) {
  if (Season_GetUserSlotOfTeam(team) == -1) RosterAI_AutoLineups(team, 0);
}

void RosterAI_AutoLineupsAndRotation(i32 team) {
  // Returns before anything is opened, so a user's team leaves the current view as it was.
  if (Season_GetUserSlotOfTeam(team) != -1) return;
  OpenWorkingCopy(team, false);
  RosterAI_BuildLineupsForTeams(0, team, team, 0);
  // Shares the working copy with the lineups, which is why it was opened with all players and not
  // just pitchers.
  RosterAI_BuildRotation(0, team, team);
  StatsDB_EndGTDB(1);
}

// Has no check for a user's team, so callers decide whether the rotation may be replaced.
void RosterAI_AutoRotation(i32 team) {
  OpenWorkingCopy(team, true);
  RosterAI_BuildRotation(0, team, team);
  StatsDB_EndGTDB(1);
}
