// The user block's saved part described field by field, so that a report
// of a difference (a failed round trip, a damaged card) names the record
// and the field.
#include "screens/userblock.h"

namespace {

// Offsets count from the start of one user record. Bytes that no row here covers are looked up in
// the achievement tables next.
constexpr UserBlockField kRecordFields[] = {
    {"UserRecord", "id", USER_ID, 2},
    {"UserRecord", "name", USER_NAME, USER_NAME_SIZE},
    {"UserRecord", "home runs", USER_HOME_RUNS, 2},
    {"UserRecord", "runs", USER_RUNS, 2},
    {"UserRecord", "wins", USER_WINS, 2},
    {"UserRecord", "losses", USER_LOSSES, 2},
    {"UserRecord", "hits", USER_HITS, 2},
    {"UserRecord", "at-bats", USER_AT_BATS, 2},
    {"UserRecord", "unused", USER_UNUSED, 6},
    {"UserRecord", "recent results", USER_RECENT_RESULTS, 4},
};
// Offsets count from the start of one entry. The record name is blank because Find puts the owning
// table's name in its place.
constexpr UserBlockField kPlayerEntryFields[] = {
    {"", "level", ACH_LEVEL, 2},
    {"", "player name", ACH_PLAYER_NAME, USER_NAME_SIZE},
    {"", "team", ACH_PLAYER_TEAM, 2},
    {"", "date", ACH_PLAYER_DATE, 4},
};
constexpr UserBlockField kTeamEntryFields[] = {
    {"", "level", ACH_LEVEL, 2},
    {"", "team", ACH_TEAM_TEAM, 2},
    {"", "date", ACH_TEAM_DATE, 4},
};
// The achievement tables of a record: name, offset, entries, entry size.
struct AchievementTable {
  const char* name;
  u32 offset;
  u32 count;
  u32 size;
};
// Count times size gives the bytes a table spans. The size also selects the entry layout, so the
// player and team entry sizes must differ.
constexpr AchievementTable kAchievementTables[] = {
    {"UserRecord season award", USER_SEASON_AWARDS, 9, USER_PLAYER_ACHIEVEMENT_SIZE},
    {"UserRecord team mark", USER_TEAM_MARKS, 16, USER_TEAM_ACHIEVEMENT_SIZE},
    {"UserRecord game mark", USER_GAME_MARKS, 9, USER_PLAYER_ACHIEVEMENT_SIZE},
    {"UserRecord team game mark", USER_TEAM_GAME_MARKS, 9, USER_TEAM_ACHIEVEMENT_SIZE},
};
constexpr UserBlockField kIndexFields[] = {
    {"PitchLogIndexEntry", "home user", PLI_HOME_USER, 2},
    {"PitchLogIndexEntry", "visitor user", PLI_VISITOR_USER, 2},
    {"PitchLogIndexEntry", "sequence", PLI_SEQUENCE, 4},
    {"PitchLogIndexEntry", "first", PLI_FIRST, 4},
    {"PitchLogIndexEntry", "last", PLI_LAST, 4},
};
// The order must match the counter set's layout, since the array's position in the set is used as
// the index here.
constexpr const char* kCounterArrays[4] = {"batters: outside", "batters: swung", "pitchers: outside",
                                           "pitchers: swung"};

// A field covers its offset up to, but not including, offset plus width: one at 10 with width 2
// matches 10 and 11. On a miss, out is left as it was.
template <u32 N>
bool Find(const UserBlockField (&table)[N], u32 at, const char* record, UserBlockField* out) {
  for (const UserBlockField& f : table) {
    if (at >= f.offset && at < f.offset + f.width) {
      *out = f;
      if (record) out->record = record;
      return true;
    }
  }
  return false;
}

}  // namespace

// Walks the block in stored order: n user records, the pitch log ring, its index, then n counter
// sets. An offset past the end or in a gap between fields returns false and leaves both outputs
// untouched; either output may be null.
bool UserBlock_DescribeOffset(u32 n, u32 offset, UserBlockField* field, i32* recordIndex) {
  UserBlockField f{};
  i32 index = 0;
  bool found = false;
  const u32 records = USER_RECORD_SIZE * n;
  const u32 ring = records;
  const u32 logIndex = ring + PITCH_LOG_RING_SIZE;
  const u32 counters = logIndex + PITCH_LOG_INDEX_SIZE;
  if (offset < records) {
    index = static_cast<i32>(offset / USER_RECORD_SIZE);
    const u32 at = offset % USER_RECORD_SIZE;
    found = Find(kRecordFields, at, nullptr, &f);
    for (const AchievementTable& t : kAchievementTables) {
      // A plain field or an earlier table that already matched ends the search, so a later table
      // can't overwrite the result.
      if (found || at < t.offset || at >= t.offset + t.count * t.size) continue;
      const u32 in = (at - t.offset) % t.size;
      found = t.size == USER_PLAYER_ACHIEVEMENT_SIZE ? Find(kPlayerEntryFields, in, t.name, &f)
                                                     : Find(kTeamEntryFields, in, t.name, &f);
      // Turns the entry's offset into one within the record. With a table at 100, entries of 20
      // and at = 125, in is 5 and the entry starts at 120, so a field at 4 is reported as 124.
      f.offset += at - in;
    }
  } else if (offset < logIndex) {
    index = static_cast<i32>((offset - ring) / PITCH_LOG_ENTRY_SIZE);
    // Ring entries are reported whole, so the offset is 0 wherever the byte lies in the entry.
    f = {"PitchLogEntry", "entry", 0, PITCH_LOG_ENTRY_SIZE};
    found = true;
  } else if (offset < counters) {
    index = static_cast<i32>((offset - logIndex) / PITCH_LOG_INDEX_ENTRY_SIZE);
    found = Find(kIndexFields, (offset - logIndex) % PITCH_LOG_INDEX_ENTRY_SIZE, nullptr, &f);
  } else if (offset < counters + PITCH_COUNTER_SET_SIZE * n) {
    index = static_cast<i32>((offset - counters) / PITCH_COUNTER_SET_SIZE);
    const u32 at = (offset - counters) % PITCH_COUNTER_SET_SIZE;
    // Counters are two bytes wide, so clearing the low bit gives the counter's first byte: 7
    // becomes 6.
    f = {"PitchCounterSet", kCounterArrays[at / (2 * PITCH_KIND_COUNT)], at & ~1u, 2};
    found = true;
  }
  if (found) {
    if (field) *field = f;
    if (recordIndex) *recordIndex = index;
  }
  return found;
}
