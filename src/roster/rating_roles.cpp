// A club's strength role by role, its weakest role and role needs, release
// candidates, the player the builder would field at a position, and the
// current game's matchups.
#include <cstring>

#include "base/list.h"
#include "base/rand.h"
#include "league/neighbours.h"
#include "roster/lineup.h"
#include "roster/lineup_builder.h"
#include "roster/rating.h"
#include "roster/rating_local.h"
#include "roster/roster_local.h"
#include "roster/team_rating.h"
#include "roster/trade.h"
#include "sound/sound.h"

namespace {

constexpr f32 STEP = 1.0f / 60.0f;

// Indexed by role + 1, because the roles start at -1.
const char* const ROLE_NAMES[] = {
    "closer",          // -1
    "relief pitcher",  // 0
    "starting pitcher",
    "catcher",
    "first baseman",
    "second baseman",
    "third baseman",
    "shortstop",
    "left fielder",
    "center fielder",
    "right fielder",
    "designated hitter",  // 10
};
static_assert(sizeof(ROLE_NAMES) / sizeof(ROLE_NAMES[0]) == 12);

// The role query, patched before each hand-out.
StatQuery sRoleQuery[] = {{Q_TEAM, 0}, {Q_POSITION, 0}, {QUERY_END, 0}};

}  // namespace

// The strength of one role from an already gathered club, so a caller can ask for many roles after
// one walk of the league. The three pitching roles ignore `mode`; for positions 2 to 9, mode 0
// rates the active players listed there and other modes rate whoever the stored lineups put there.
// The designated hitter and unknown roles give 0.
i32 Rating_ClubRoleStrength(const RatingClub* club, i32 role, i32 mode) {
  switch (role) {
    case -1: return Rating_ClubCloser(club);
    case 0: return Rating_ClubBullpen(club);
    case 1: return Rating_ClubTopStarters(club);
    default: break;
  }
  if (role < 2 || role > 9) return 0;
  if (mode == 0) {
    i32 best = -1, second = -1;
    for (i32 i = 0; i < club->count; ++i) {
      const PlayerRecord* r = club->players[i];
      if (!Rating_IsActive(r) || PR_GetI8(r, PR_POSITION) != role) continue;
      const i32 overall = PR_GetI8(r, PR_OVERALL);
      // The old best moves down to second, so the order of the players does not matter. Overalls
      // 80, 85, 82 end as 85 and 82, giving 76.5 + 8.2 = 84 after truncation. A tie with the best
      // fills second.
      if (overall > best) {
        second = best;
        best = overall;
      } else if (overall > second) {
        second = overall;
      }
    }
    if (best < 0) return 0;
    // Without a backup the role loses five percent: a lone 85 counts as 80.
    if (second < 0) return static_cast<i32>(0.95 * best);
    return static_cast<i32>(0.9 * best + 0.1 * second);
  }
  const bool noDh = club->dh == 0;
  // The club's league decides which pair of lineup bytes is read, one against left-handers and one
  // against right-handers.
  const u16 left = noDh ? PR_POS_NODH_VS_L : PR_POS_DH_VS_L;
  const u16 right = noDh ? PR_POS_NODH_VS_R : PR_POS_DH_VS_R;
  i32 sum = 0;
  for (i32 i = 0; i < club->count; ++i) {
    const PlayerRecord* r = club->players[i];
    if (PR_IsPitcher(r) || !Rating_OnMajors(r)) continue;
    const i32 places = (PR_GetI8(r, left) == role ? 1 : 0) + (PR_GetI8(r, right) == role ? 1 : 0);
    const i32 overall = PR_GetI8(r, PR_OVERALL);
    // A player at the position in both lineups counts in full, in one lineup for half. A platoon
    // of 81 and 77 gives 40 + 38 = 78, since each half is truncated on its own.
    sum += places == 2 ? overall : places == 1 ? overall / 2 : 0;
  }
  return sum;
}

i32 Rating_RoleStrength(i32 team, i32 role, i32 mode) {
  RatingClub club;
  RatingClub_Gather(&club, team);
  return Rating_ClubRoleStrength(&club, role, mode);
}

i32 Rating_GetWeakestRole(i32 team) {
  RatingClub club;
  RatingClub_Gather(&club, team);
  // 999 lies above the strengths, so the first role replaces it. The comparison is strict, so on a
  // tie the earlier role stays, beginning with the closer.
  i32 weakest = RATING_ROLE_CLOSER, lowest = 999;
  for (i32 role = RATING_ROLE_CLOSER; role <= RATING_ROLE_LAST_WEAK; ++role) {
    const i32 strength = Rating_ClubRoleStrength(&club, role, 1);
    if (strength < lowest) {
      lowest = strength;
      weakest = role;
    }
  }
  return weakest;
}

const char* Rating_RoleName(i32 role) { return role >= -1 && role <= 10 ? ROLE_NAMES[role + 1] : ""; }

// Despite the name, the argument is a team, and the result names that team's weakest role.
const char* Rating_GetPlayerRoleName(i32 team) { return Rating_RoleName(Rating_GetWeakestRole(team)); }

void Rating_QueueRoleNeeds(i32 team, SortHeap* heap, i32 bestPlayersFlag) {
  RatingClub club;
  RatingClub_Gather(&club, team);
  for (i32 role = RATING_ROLE_CLOSER; role <= RATING_ROLE_LAST_WEAK; ++role) {
    // The key grows with the need: a strength of 70 is queued as 30. The closer's -1 is stored as
    // an unsigned value, so a reader must cast it back to i32. A nonzero flag selects mode 0.
    SortHeap_Insert(heap, 100 - Rating_ClubRoleStrength(&club, role, bestPlayersFlag ? 0 : 1), 0,
                    static_cast<u32>(role));
    Audio_Update(STEP);
  }
}

// Tries each release on the live records: the incoming player joins the club first, then each
// candidate is taken off, the team is rated and he is put back. Whatever leaves this function must
// restore both teams, or the trial moves stay in the league.
void Rating_QueueReleaseCandidates(i32 team, i32 role, PlayerRecord* incoming, SortHeap* heap, i32 baseOverall) {
  const i32 incomingTeam = incoming ? PR_GetI8(incoming, PR_TEAM) : 0;
  if (incoming) StatsDB_SetPlayerTeam(incoming, team, 0);
  // The query is the static one that Roster_GetRoleQuery patches, so nothing inside this loop may
  // ask for another role.
  if (const StatQuery* query = Roster_GetRoleQuery(team, role)) {
    for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0)) {
      PlayerRecord* p = StatsDB_SlotRecord(s);
      if (p == incoming) continue;
      // Valued while he still belongs to the club, before the trial removal below.
      const i32 value = Trade_GetPlayerValue(p, team);
      // A byte of 70 skips him on remainders 0 to 69, and one of 100 or more always does.
      if (Rand_Int(&gRandSecond) % 100 < PR_GetI8(p, PR_TEAM_MOOD_A)) continue;  // his club holds on to him
      StatsDB_SetPlayerTeam(p, -1, 0);
      const i32 change = Rating_GetTeamRating(RATING_TEAM_OVERALL, team, 1) - baseOverall;
      // He must be back before the walk goes on, because the query matches on the team.
      StatsDB_SetPlayerTeam(p, team, 0);
      // Keeps him when the team rating falls only slightly: a change of -1 gives 0.99 and passes,
      // -3 gives 0.97 and does not.
      if (1.0 + change / 100.0 >= 0.98) {
        // The change can be negative and is stored unsigned, so read it back as i32.
        SortHeap_Insert(heap, value, Lineup_RefOf(p), static_cast<u32>(change));
        Audio_Update(STEP);
      }
    }
  }
  if (incoming) StatsDB_SetPlayerTeam(incoming, incomingTeam, 0);
}

// Replays the builder's assignment round by round until the wanted position is filled. The
// designated hitter is chosen only after those rounds, from the candidates left over.
PlayerRecord* RosterAI_PlayerForPosition(i32 team, i32 position) {
  if (position < LINEUP_POSITION_CATCHER || position > LINEUP_POSITION_DH) return nullptr;
  RatingClub club;
  RatingClub_Gather(&club, team);
  PlayerRecord* candidates[BUILDER_MAX_CANDIDATES];
  i32 count = 0;
  for (i32 i = 0; i < club.count && count < BUILDER_MAX_CANDIDATES; ++i) {
    PlayerRecord* r = club.players[i];
    if (PR_GetI8(r, PR_GAME_SIDE) == 0 && Rating_IsHitter(r) && Rating_IsHealthy(r)) candidates[count++] = r;
  }
  f32 scores[BUILDER_MAX_CANDIDATES][BUILDER_SCORE_COLUMNS];
  bool assigned[BUILDER_MAX_CANDIDATES] = {};
  for (i32 c = 0; c < count; ++c)
    for (i32 p = 0; p < BUILDER_SCORE_COLUMNS; ++p)
      scores[c][p] = p >= LINEUP_POSITION_CATCHER && p <= LINEUP_POSITION_RIGHT_FIELD
                         ? RosterAI_ScorePositionPlain(candidates[c], p)
                         : -1.0f;
  i32 positions[8] = {};
  for (i32 round = 0; round < 8; ++round) {
    // The call fills positions[round], which is read just below; a negative result means no
    // further assignment.
    const i32 c = RosterAI_PickBestAssignment(scores, count, positions, round);
    if (c < 0) break;
    if (positions[round] == position) return candidates[c];
    assigned[c] = true;
  }
  if (position != LINEUP_POSITION_DH) return nullptr;
  PlayerRecord* best = nullptr;
  i32 bestOverall = 0;
  for (i32 c = 0; c < count; ++c) {
    const i32 overall = PR_GetI8(candidates[c], PR_OVERALL);
    // Needs an overall above 0, and on a tie the earlier candidate in view order stays.
    if (!assigned[c] && overall > bestOverall) {
      bestOverall = overall;
      best = candidates[c];
    }
  }
  return best;
}

i32 Roster_GetPlayerRole(const PlayerRecord* player) {
  const i32 position = PR_GetI8(player, PR_POSITION);
  if (position >= 2) return position;
  const char role = PR_GetChar(player, PR_STAFF_ROLE);
  // Positions below 2 are split by the staff letter: S is a starter, C the closer, and any other
  // letter means relief.
  return role == 'S' ? 1 : role == 'C' ? -1 : 0;
}

// Returns a shared static query that the next call overwrites, so finish walking it before asking
// for another.
const StatQuery* Roster_GetRoleQuery(i32 team, i32 role) {
  if (role < -1) return nullptr;
  sRoleQuery[0].value = team;
  if (role >= 2) {
    sRoleQuery[1] = StatQuery{Q_POSITION, role};
  } else {
    // The query numbers the staff roles differently from this file: starter 1, relief 2, closer 3.
    sRoleQuery[1] = StatQuery{Q_ROLE, role == 1 ? 1 : role == 0 ? 2 : 3};
  }
  return sRoleQuery;
}

i32 Rating_PitchingMatchup() {
  const PlayerRecord* home = Lineup_GetPlayerFromPosition(1, 1);
  const PlayerRecord* visitors = Lineup_GetPlayerFromPosition(0, 1);
  const i32 a = home ? Rating_GetOverall(home) : 0;
  const i32 b = visitors ? Rating_GetOverall(visitors) : 0;
  // Two pitchers of 91 or more are tested first, so their gap is not considered. Otherwise side 1
  // needs a lead of 16 for result 0: 85 against 69 qualifies, 85 against 70 gives 2. A missing
  // pitcher counts as 0.
  if (a >= 91 && b >= 91) return 6;
  if (a - b >= 16) return 0;
  if (a - b < -15) return 1;
  return 2;
}

i32 Rating_LineupMatchup() {
  i32 strength[2];
  for (i32 side = 0; side < 2; ++side) {
    RatingClub club;
    RatingClub_Gather(&club, Lineup_GetTeam(side));
    i32 sum = 0;
    for (i32 p = LINEUP_POSITION_CATCHER; p <= LINEUP_POSITION_RIGHT_FIELD; ++p)
      sum += Rating_ClubRoleStrength(&club, p, 1);
    // The mean of the eight fielding positions, truncated: a sum of 643 gives 80, just short of
    // the 81 tested below.
    strength[side] = sum / 8;
  }
  const i32 h = strength[1], v = strength[0];
  if (h >= 81 && v >= 81) return 7;
  // A lead of 6 either way decides between 3 and 4; anything closer is 5.
  if (h - v >= 6) return 3;
  if (h - v < -5) return 4;
  return 5;
}

PlayerRecord* Roster_CopyPlayerRecord(PlayerRecord* destination, const PlayerRecord* source) {
  // memmove keeps the copy correct even when the two records overlap or are the same.
  std::memmove(destination, source, sizeof(PlayerRecord));
  return destination;
}
