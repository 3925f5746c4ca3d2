// Stand-ins for the commentary's spoken names until its data exists: each
// side's records are filled when the commentary starts, uses 16 and 17
// holding the announcer's name cue of the player's name record (1646 +
// record) and every other clip -1; no record has variants. The contact kind
// is what a test sets, else 0.
#include "commentary/names.h"

#include "league/gtdb.h"
#include "league/playerrecord.h"

namespace {

inline constexpr i32 NAME_CUE_BASE = 1646;

SpokenNameRecord sHome[COMMENT_SIDE_PLAYERS];
SpokenNameRecord sVisitors[COMMENT_SIDE_PLAYERS];
i32 sContactKind = 0;

// The name record of a player id: ids 0-2213 their own, 4000-4027 the id
// less 1786, any other record 0.
i32 NameRecordOf(i32 id) {
  if (id >= 0 && id <= 2213) return id;
  if (id >= 4000 && id <= 4027) return id - 1786;
  return 0;
}

void FillSide(SpokenNameRecord* table, i32 side) {
  for (i32 n = 0; n < COMMENT_SIDE_PLAYERS; ++n) {
    SpokenNameRecord& r = table[n];
    r = SpokenNameRecord{{-1, -1, -1, -1, -1}, 0, 0};
    const PlayerRecord* player = StatsDB_GetNthGamePlayer(side, n);
    if (!player) continue;
    const i16 cue = static_cast<i16>(NAME_CUE_BASE + NameRecordOf(PR_GetI16(player, PR_PLAYER_ID)));
    r.clip[3] = cue;
    r.clip[4] = cue;
  }
}

}  // namespace

void Comment_StandInLoadNames() {
  FillSide(sHome, 1);
  FillSide(sVisitors, 0);
}

i16 Comment_GetNameClip(const SpokenNameRecord* record, i32 use) {
  if (!record || use < 13 || use > 17) return -1;
  const i16 clip = record->clip[use - 13];
  if (use >= 16 && (clip == 1644 || clip == 1645)) return -1;
  return clip;
}

i32 Comment_ClearNameVariant(SpokenNameRecord*, i32) { return -1; }
SpokenNameRecord* Comment_GetHomeNameClips() { return sHome; }
SpokenNameRecord* Comment_GetVisitorNameClips() { return sVisitors; }
i32 Comment_GetContactKind() { return sContactKind; }
void Comment_StandInSetContactKind(i32 kind) { sContactKind = kind; }
