// The spoken team names: two raw clips per team (the club's name and a
// short form), the league's clubs 0-29 and the All-Star and special teams
// 30-42; the last row has none.
#include "base/rand.h"
#include "commentary/lineup_lines.h"

namespace {

constexpr i32 kFirstTeamNameClip = 14140;
constexpr i32 kNamedTeams = 43;

constexpr auto MakeTable() {
  struct Table {
    i16 rows[TEAM_NAME_CLIP_TEAMS][2];
  } t{};
  for (i32 team = 0; team < TEAM_NAME_CLIP_TEAMS; ++team) {
    const bool named = team < kNamedTeams;
    t.rows[team][0] = static_cast<i16>(named ? kFirstTeamNameClip + 2 * team : -1);
    t.rows[team][1] = static_cast<i16>(named ? kFirstTeamNameClip + 2 * team + 1 : -1);
  }
  return t;
}
constexpr auto kTable = MakeTable();

}  // namespace

i32 Comment_PickOfPair(i32 team) {
  if (team < 0 || team >= TEAM_NAME_CLIP_TEAMS) return -1;
  return Lib_Rand() < 1073741823 ? kTable.rows[team][0] : kTable.rows[team][1];
}

i32 Comment_TeamNameClip(i32 team, i32 which) {
  if (team < 0 || team >= TEAM_NAME_CLIP_TEAMS || which < 0 || which > 1) return -1;
  return kTable.rows[team][which];
}
