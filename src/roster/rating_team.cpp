// The eight team ratings and their parts, over a club gathered once from
// the current record view.
#include <cstring>

#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/ratings.h"
#include "league/teamdb.h"
#include "roster/lineup.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_variant.h"
#include "roster/rating_local.h"
#include "roster/team_rating.h"
#include "roster/trade.h"
#include "sound/sound.h"

namespace {

constexpr f32 STEP = 1.0f / 60.0f;

i32 Clamp100(i32 v) { return v < 0 ? 0 : v > 100 ? 100 : v; }

// Players and places stay parallel, index for index. A player who comes after RATING_CLUB_MAX is
// dropped without a sign, so the ratings then cover only the first ones in view order.
void Push(RatingClub* club, PlayerRecord* r, u32 place) {
  if (club->count >= RATING_CLUB_MAX) return;
  club->players[club->count] = r;
  club->places[club->count] = place;
  ++club->count;
}

// The club's league letter ('N' plays without a designated hitter).
bool UsesDesignatedHitter(i32 team) {
  // A team without a record counts as playing with a designated hitter.
  const u8* t = TeamDB_GetTeam(team);
  return !t || t[TR_LEAGUE] != 'N';
}

// A batter's value of a kind against one hand; with both kinds the mean of
// kinds 0 and 1 (whole numbers, as the ratings are).
i32 Value(const PlayerRecord* r, i32 kind, int vsRight, int bothKinds) {
  // The division drops the half: values 71 and 60 give 131 / 2 = 65.
  if (bothKinds)
    return (StatsDB_GetAdjustedRating(r, 0, vsRight, 0, 0) + StatsDB_GetAdjustedRating(r, 1, vsRight, 0, 0)) / 2;
  return StatsDB_GetAdjustedRating(r, kind, vsRight, 0, 0);
}

char Role(const PlayerRecord* r) { return PR_GetChar(r, PR_STAFF_ROLE); }
bool IsActivePitcher(const PlayerRecord* r) { return PR_IsPitcher(r) && Rating_IsActive(r); }

}  // namespace

// One walk of the view fills both clubs. Each player's place is his index from the view's first
// slot, so places rise through a club, and RatingClub_Exchange merges by that order.
void RatingClub_GatherTwo(RatingClub* a, i32 teamA, RatingClub* b, i32 teamB) {
  a->team = teamA;
  a->dh = UsesDesignatedHitter(teamA) ? 1 : 0;
  a->count = 0;
  b->team = teamB;
  b->dh = UsesDesignatedHitter(teamB) ? 1 : 0;
  b->count = 0;
  // Team, dh and count are already set by now, so without a view the caller still gets a usable
  // empty club.
  const StatsView* v = StatsDB_GetCurrentView();
  if (!v || !v->first) return;
  // The last slot belongs to the view, hence the + 1.
  const u32 n = static_cast<u32>(v->last + 1 - v->first);
  for (u32 i = 0; i < n; ++i) {
    PlayerRecord* r = StatsDB_GetSlotRecord(v, v->first + i);
    const i32 team = PR_GetI8(r, PR_TEAM);
    if (team == teamA) Push(a, r, i);
    // RatingClub_Gather passes the same club as a and b; without the b != a test each of its
    // players would be entered twice.
    if (team == teamB && b != a) Push(b, r, i);
  }
}

void RatingClub_Gather(RatingClub* club, i32 team) { RatingClub_GatherTwo(club, team, club, team); }

// Builds the club as it would stand after a trade, without touching any player's team byte. The
// incoming players are merged by place, so the result keeps view order: members at 3, 7 and 12,
// with 7 leaving and 5 arriving, become 3, 5, 12. The result must not be the club itself, since
// its count is zeroed before the members are read.
void RatingClub_Exchange(RatingClub* result, const RatingClub* club, PlayerRecord* const* out, i32 outCount,
                         PlayerRecord* const* in, i32 inCount) {
  // The incoming players' places in the view, in one walk of the sort list.
  u32 inPlaces[8];
  i32 inN = 0;
  const StatsView* v = StatsDB_GetCurrentView();
  // The local arrays hold eight, so incoming players past the eighth are ignored.
  if (inCount > 8) inCount = 8;
  if (v && v->first && inCount > 0) {
    const u32 n = static_cast<u32>(v->last + 1 - v->first);
    PlayerRecord* found[8] = {};
    u32 places[8] = {};
    for (u32 i = 0; i < n; ++i) {
      PlayerRecord* r = StatsDB_GetSlotRecord(v, v->first + i);
      for (i32 k = 0; k < inCount; ++k)
        if (in[k] == r && !found[k]) {
          // An incoming player who is not in the view stays null here and is left out of the
          // result.
          found[k] = r;
          places[k] = i;
        }
    }
    for (i32 k = 0; k < inCount; ++k)
      if (found[k]) inPlaces[inN++] = places[k];
  }
  // Insertion by place; the incoming are few.
  for (i32 i = 1; i < inN; ++i)
    for (i32 j = i; j > 0 && inPlaces[j - 1] > inPlaces[j]; --j) {
      const u32 keep = inPlaces[j];
      inPlaces[j] = inPlaces[j - 1];
      inPlaces[j - 1] = keep;
    }
  result->team = club->team;
  result->dh = club->dh;
  result->count = 0;
  i32 next = 0;
  for (i32 i = 0; i < club->count; ++i) {
    bool leaves = false;
    for (i32 k = 0; k < outCount; ++k) leaves = leaves || out[k] == club->players[i];
    // Incoming players whose place lies before this member go in first; this needs both place
    // lists in rising order.
    while (next < inN && inPlaces[next] < club->places[i]) {
      Push(result, StatsDB_GetSlotRecord(v, v->first + inPlaces[next]), inPlaces[next]);
      ++next;
    }
    if (next < inN && inPlaces[next] == club->places[i]) ++next;  // already a member
    // The leaving test comes after the skip above, so a member named both as leaving and as
    // incoming ends up out.
    if (!leaves) Push(result, club->players[i], club->places[i]);
  }
  // What remains lies behind the last member. Without a view inN is 0, so v is not used here.
  for (; next < inN; ++next) Push(result, StatsDB_GetSlotRecord(v, v->first + inPlaces[next]), inPlaces[next]);
}

// ---- Parts ----

i32 Rating_ClubHittingValue(const RatingClub* club, i32 kind, int useLineup, int bothKinds) {
  const bool dh = club->dh != 0;
  f32 sum = 0.0f, count = 0.0f;
  // With useLineup a lineup is chosen afresh from the fit hitters; otherwise the batting orders
  // stored in the players' records decide who counts. Both ways weigh the value against
  // right-handers 0.7 and against left-handers 0.3.
  if (useLineup) {
    PlayerRecord* candidates[BUILDER_MAX_CANDIDATES];
    i32 n = 0;
    for (i32 i = 0; i < club->count && n < BUILDER_MAX_CANDIDATES; ++i) {
      PlayerRecord* r = club->players[i];
      if (PR_GetI8(r, PR_GAME_SIDE) == 0 && Rating_IsHitter(r) && Rating_IsHealthy(r)) candidates[n++] = r;
    }
    PlayerRecord* players[9];
    i32 positions[9];
    RosterAI_ChooseLineup(candidates, n, club->team, dh ? 1 : 0, 1, 0, players, positions);
    // Without a designated hitter only the first eight entries count. An empty entry adds neither
    // value nor count, so it does not pull the mean down.
    for (i32 e = 0; e < (dh ? 9 : 8); ++e) {
      if (!players[e]) continue;
      // A hitter worth 80 against right-handers and 60 against left-handers adds 56 + 18 = 74.
      sum += 0.7f * static_cast<f32>(Value(players[e], kind, 1, bothKinds)) +
             0.3f * static_cast<f32>(Value(players[e], kind, 0, bothKinds));
      count += 1.0f;
    }
    return count > 0.0f ? Clamp100(static_cast<i32>(sum / count)) : 0;
  }
  const u16 orderRight = dh ? PR_ORDER_DH_VS_R : PR_ORDER_NODH_VS_R;
  const u16 orderLeft = dh ? PR_ORDER_DH_VS_L : PR_ORDER_NODH_VS_L;
  for (i32 i = 0; i < club->count; ++i) {
    const PlayerRecord* r = club->players[i];
    if (!Rating_IsHitter(r)) continue;
    // The two orders are tested apart because they may hold different hitters. Each place counts
    // one half, so two full orders of nine count as 9: with 70 throughout against right-handers
    // and 62 against left-handers, the sum is 441 + 167.4 = 608.4, and 608.4 / 9 = 67.6 becomes
    // 67.
    if (PR_GetI8(r, orderRight) > 0) {
      sum += 0.7f * static_cast<f32>(Value(r, kind, 1, bothKinds));
      count += 0.5f;
    }
    if (PR_GetI8(r, orderLeft) > 0) {
      sum += 0.3f * static_cast<f32>(Value(r, kind, 0, bothKinds));
      count += 0.5f;
    }
  }
  // Only the stored-order way runs this sixtieth of a second of audio; the lineup way has returned
  // before it.
  Audio_Update(STEP);
  // At least two order places are needed, such as one hitter standing in both orders; below that
  // the value is 0.
  return count >= 1.0f ? Clamp100(static_cast<i32>(sum / count)) : 0;
}

// Weighs the hitters' fielding by the stored orders, with the same 0.7 and 0.3 shares over halves
// as the hitting value. It reads the orders without a designated hitter whatever club->dh says,
// and there is no useLineup choice here.
i32 Rating_ClubDefenceValue(const RatingClub* club) {
  f32 sum = 0.0f, weight = 0.0f;
  for (i32 i = 0; i < club->count; ++i) {
    const PlayerRecord* r = club->players[i];
    if (!Rating_IsHitter(r)) continue;
    const f32 fielding = static_cast<f32>(Rating_PlayerFielding(r));
    if (PR_GetI8(r, PR_ORDER_NODH_VS_R) > 0) {
      sum += 0.7f * fielding;
      weight += 0.5f;
    }
    if (PR_GetI8(r, PR_ORDER_NODH_VS_L) > 0) {
      sum += 0.3f * fielding;
      weight += 0.5f;
    }
  }
  return weight > 0.0f ? Clamp100(static_cast<i32>(sum / weight)) : 0;
}

// Mean overall of the five best healthy active starters, or of as many as there are; missing ones
// are not filled in with zeros.
i32 Rating_ClubTopStarters(const RatingClub* club) {
  i32 kept[5];
  i32 n = 0;
  for (i32 i = 0; i < club->count; ++i) {
    const PlayerRecord* r = club->players[i];
    if (!IsActivePitcher(r) || Role(r) != 'S' || !Rating_IsHealthy(r)) continue;
    const i32 overall = PR_GetI8(r, PR_OVERALL);
    if (n < 5) {
      kept[n++] = overall;
      continue;
    }
    // The five are kept unsorted, so the weakest is looked up each time. With 70, 65, 80, 60 and
    // 75 kept, a 68 replaces the 60 and the mean becomes 358 / 5 = 71. An equal rating replaces
    // nobody.
    i32 lowest = 0;
    for (i32 k = 1; k < 5; ++k)
      if (kept[k] < kept[lowest]) lowest = k;
    if (overall > kept[lowest]) kept[lowest] = overall;
  }
  if (n == 0) return 0;
  i32 sum = 0;
  for (i32 k = 0; k < n; ++k) sum += kept[k];
  return sum / n;
}

// Unlike the starters' part, this one makes no Rating_IsHealthy test, and a club without relievers
// comes out near the baseline instead of at 0.
i32 Rating_ClubBullpen(const RatingClub* club) {
  i32 sum[3] = {}, count[3] = {};  // setup, middle, the others
  for (i32 i = 0; i < club->count; ++i) {
    const PlayerRecord* r = club->players[i];
    const char role = Role(r);
    if (!IsActivePitcher(r) || role == 'S' || role == 'C') continue;
    const i32 group = role == 'U' ? 0 : role == 'M' ? 1 : 2;
    sum[group] += PR_GetI8(r, PR_OVERALL);
    ++count[group];
  }
  const i32 baseline = Trade_GetValueBaseline();
  f32 mean[3];
  for (i32 g = 0; g < 3; ++g) {
    // An empty group takes the baseline, and a group mean below the baseline is raised to it.
    const i32 m = count[g] ? sum[g] / count[g] : baseline;
    mean[g] = static_cast<f32>(m < baseline ? baseline : m);
  }
  // The shares add up to 1. With a baseline of 50, setup men at 80, no middle relievers and the
  // others at 40, this is 28 + 25 + 7.5 = 60.5, cut to 60.
  return static_cast<i32>(0.35f * mean[0] + 0.5f * mean[1] + 0.15f * mean[2]);
}

// Takes the first active closer in club order, not the best one. Without a closer the 0 goes into
// the pitching rating as it is.
i32 Rating_ClubCloser(const RatingClub* club) {
  for (i32 i = 0; i < club->count; ++i) {
    const PlayerRecord* r = club->players[i];
    if (IsActivePitcher(r) && Role(r) == 'C') return PR_GetI8(r, PR_OVERALL);
  }
  return 0;
}

// Covers pitchers and hitters alike; players on the disabled list are left out.
i32 Rating_ClubMinors(const RatingClub* club) {
  i32 sum = 0, n = 0;
  for (i32 i = 0; i < club->count; ++i) {
    const PlayerRecord* r = club->players[i];
    if (Rating_OnMajors(r) || !Rating_OffDisabledList(r)) continue;
    sum += PR_GetI8(r, PR_OVERALL);
    ++n;
  }
  return n ? sum / n : 0;
}

// Turns the parts into the ratings shown. Doubling a part and taking off a constant spreads the
// middle of the scale: for hitting, 17 or less gives 0, 60 gives 85, and 68 or more gives 100.
i32 Rating_ClubTeamRating(const RatingClub* club, i32 fieldId, int useLineup) {
  switch (fieldId) {
    case RATING_TEAM_OVERALL: {
      const f32 hitting = static_cast<f32>(Rating_ClubTeamRating(club, RATING_TEAM_HITTING, useLineup));
      const f32 pitching = static_cast<f32>(Rating_ClubTeamRating(club, RATING_TEAM_PITCHING, useLineup));
      // Both halves are already clamped to 0-100. Hitting 70 and pitching 65 give 135.5 / 2 =
      // 67.75, cut to 67.
      return static_cast<i32>((hitting + pitching + 0.5f) / 2.0f);
    }
    case RATING_TEAM_HITTING: return Clamp100(2 * Rating_ClubHittingValue(club, 0, useLineup, 1) - 35);
    case RATING_TEAM_PITCHING: {
      // Starters weigh five parts of seven. Starters 70, bullpen 63 and closer 77 give 490 / 7 =
      // 70 and a rating of 65; with no closer it is 413 / 7 = 59 and a rating of 43.
      const i32 p = (5 * Rating_ClubTopStarters(club) + Rating_ClubBullpen(club) + Rating_ClubCloser(club)) / 7;
      return Clamp100(2 * p - 75);
    }
    case RATING_TEAM_POWER: return Clamp100(2 * Rating_ClubHittingValue(club, 1, useLineup, 0) - 25);
    case RATING_TEAM_AVERAGE: return Clamp100(2 * Rating_ClubHittingValue(club, 0, useLineup, 0) - 45);
    case RATING_TEAM_SPEED: {
      const i32 v = Rating_ClubHittingValue(club, 2, useLineup, 0) + 15;
      // The hitting value is never below 0, so only the top needs a limit; a club without usable
      // hitters still shows 15.
      return v > 100 ? 100 : v;
    }
    case RATING_TEAM_DEFENCE: {
      const i32 v = Rating_ClubDefenceValue(club) + 10;
      return v > 100 ? 100 : v;
    }
    case RATING_TEAM_MINORS: {
      const i32 v = Rating_ClubMinors(club) + 20;
      return v > 100 ? 100 : v;
    }
    default: return 0;
  }
}

// ---- The public forms ----

i32 Rating_GetTeamRating(i32 fieldId, i32 team, i32 useLineup) {
  // The ids 22 to 24 lie between the two ranges and answer 0, as does a negative team.
  const bool known = (fieldId >= 19 && fieldId <= 21) || (fieldId >= 25 && fieldId <= 29);
  if (!known || team < 0) return 0;
  if (team >= 30) return 100;  // the All-Star and special sides have no league players of their own
  RatingClub club;
  RatingClub_Gather(&club, team);
  return Rating_ClubTeamRating(&club, fieldId, useLineup);
}

// Rates a team from a list the caller holds instead of the current view. Players whose team byte
// differs are skipped, and the league letter, not the team record, settles the designated hitter.
i32 Rating_GetClubRatingOfPlayers(PlayerRecord* const* players, i32 count, i32 team, char league, i32 fieldId,
                                  i32 useLineup) {
  RatingClub club;
  club.team = team;
  club.dh = league == 'N' ? 0 : 1;
  club.count = 0;
  for (i32 i = 0; i < count; ++i)
    if (PR_GetI8(players[i], PR_TEAM) == team) Push(&club, players[i], static_cast<u32>(i));
  return Rating_ClubTeamRating(&club, fieldId, useLineup);
}

// Gives the part itself, before the doubling and offset that Rating_ClubTeamRating applies.
i32 Rating_GetTeamHittingValue(i32 team, i32 kind, i32 useLineup, i32 bothKinds) {
  RatingClub club;
  RatingClub_Gather(&club, team);
  return Rating_ClubHittingValue(&club, kind, useLineup, bothKinds);
}

// Counts all the team's hitters, whether or not they stand in an order. Each player's weighted
// value is cut to a whole number before it is added: 75 and 60 give 70.5, added as 70.
i32 Rating_TeamBattingAverage(i32 team, i32 kind) {
  RatingClub club;
  RatingClub_Gather(&club, team);
  i32 sum = 0, n = 0;
  for (i32 i = 0; i < club.count; ++i) {
    const PlayerRecord* r = club.players[i];
    if (!Rating_IsHitter(r)) continue;
    sum += static_cast<i32>(0.7f * static_cast<f32>(StatsDB_GetAdjustedRating(r, kind, 1, 0, 0)) +
                            0.3f * static_cast<f32>(StatsDB_GetAdjustedRating(r, kind, 0, 0, 0)));
    ++n;
  }
  return n ? sum / n : 0;
}

i32 Rating_TeamMinors(i32 team) {
  RatingClub club;
  RatingClub_Gather(&club, team);
  return Rating_ClubMinors(&club);
}

// All seven field ratings count alike, so a specialist rates low: 90 at one position and 20 at the
// other six give 210 / 7 = 30.
i32 Rating_PlayerFielding(const PlayerRecord* player) {
  return (PR_GetI8(player, PR_FIELD_RATING_3) + PR_GetI8(player, PR_FIELD_RATING_0) +
          PR_GetI8(player, PR_FIELD_RATING_5) + PR_GetI8(player, PR_FIELD_RATING_1) +
          PR_GetI8(player, PR_FIELD_RATING_6) + PR_GetI8(player, PR_FIELD_RATING_2) +
          PR_GetI8(player, PR_FIELD_RATING_4)) /
         7;
}

i32 Rating_GetTeamDefenceValue(i32 team) {
  RatingClub club;
  RatingClub_Gather(&club, team);
  return Rating_ClubDefenceValue(&club);
}

// A plain mean over all the team's hitters, where Rating_GetTeamDefenceValue weighs only those in
// the stored orders.
i32 Rating_TeamFieldingAverage(i32 team) {
  RatingClub club;
  RatingClub_Gather(&club, team);
  i32 sum = 0, n = 0;
  for (i32 i = 0; i < club.count; ++i)
    if (Rating_IsHitter(club.players[i])) {
      sum += Rating_PlayerFielding(club.players[i]);
      ++n;
    }
  return n ? Clamp100(sum / n) : 0;
}

// Each of these team forms walks the whole view again; code that needs several parts of one team
// can gather the club once and call the Rating_Club forms.
i32 Rating_TopStarters(i32 team) {
  RatingClub club;
  RatingClub_Gather(&club, team);
  return Rating_ClubTopStarters(&club);
}

i32 Rating_Bullpen(i32 team) {
  RatingClub club;
  RatingClub_Gather(&club, team);
  return Rating_ClubBullpen(&club);
}

i32 Rating_Closer(i32 team) {
  RatingClub club;
  RatingClub_Gather(&club, team);
  return Rating_ClubCloser(&club);
}

// Takes the players off their teams for a moment, rates the team and puts them back, so nothing
// between the two loops may return early. The list ends at its first null or after four players
// and may itself be null; with the extra player that makes at most five.
i32 Rating_TeamOverallWithout(i32 team, PlayerRecord* const* list, PlayerRecord* player) {
  PlayerRecord* off[5];
  i32 teams[5];
  i32 n = 0;
  for (i32 i = 0; list && i < 4 && list[i]; ++i) off[n++] = list[i];
  if (player) off[n++] = player;
  for (i32 i = 0; i < n; ++i) {
    teams[i] = PR_GetI8(off[i], PR_TEAM);
    StatsDB_SetPlayerTeam(off[i], -1, 0);
  }
  // With useLineup 1 the lineup is chosen from the players who remain, so others can fill the
  // places left open.
  const i32 rating = Rating_GetTeamRating(RATING_TEAM_OVERALL, team, 1);
  // Undone backwards because a player may stand both in the list and as the extra one. His second
  // saved team is then -1, and only the reverse order writes his real team last.
  for (i32 i = n; i-- > 0;) StatsDB_SetPlayerTeam(off[i], teams[i], 0);
  return rating;
}
