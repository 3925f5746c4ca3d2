// Per-user pitch tendencies: filing each game's plate-appearance logs into
// the user block's ring under the two sides' profiles, and analysing a
// profile's filed games as a batter or as a pitcher.
#include "screens/tendency.h"

#include <cstring>
#include <utility>

#include "league/gstats.h"
#include "play/pitcher.h"
#include "screens/profile.h"
#include "screens/profile_local.h"

namespace {

// AddCounters and LogLength walk the box score's arrays with the pitch log's own limits, so both
// sets of sizes must agree or those loops would stop short or run past the end.
static_assert(GSTATS_PITCH_TYPES == PITCH_KIND_COUNT && GSTATS_PITCH_LOG_SIZE == PITCH_LOG_MAX_PER_SIDE);

// The current analysis and the selected pitch kind: rebuilt by every
// analysis; never saved.
TendencyAnalysis sAnalysis;
// The filter outlives an analysis: changing it leaves sAnalysis as it was until Tendency_Analyze
// runs again.
i32 sPitchKind = TENDENCY_ALL_KINDS;

// Indexed by row * 5 + column, so zone 9 is row 1, column 4: "OUTSIDE".
constexpr const char* kZoneNames[PITCH_LOG_ZONES] = {
    "HIGH AND INSIDE", "HIGH",   "HIGH",   "HIGH",   "HIGH AND OUTSIDE",  // row 0
    "INSIDE",          "UP",     "UP",     "UP",     "OUTSIDE",           // row 1
    "INSIDE",          "MIDDLE", "MIDDLE", "MIDDLE", "OUTSIDE",           // row 2
    "INSIDE",          "DOWN",   "DOWN",   "DOWN",   "OUTSIDE",           // row 3
    "LOW AND INSIDE",  "LOW",    "LOW",    "LOW",    "LOW AND OUTSIDE",   // row 4
};
constexpr const char* NONE_TEXT = "?";

u8* IndexEntry(i32 i) { return UserBlock_GetIndex() + PITCH_LOG_INDEX_ENTRY_SIZE * static_cast<u32>(i); }
// Positions are 1-based, which leaves 0 free to mark an unused index entry.
u32 First(const u8* e) { return ReadLE32(e + PLI_FIRST); }
u32 Last(const u8* e) { return ReadLE32(e + PLI_LAST); }

// A side's log in the box score: up to its first entry with result code 0.
i32 LogLength(const GameStatsTeam* block) {
  // A full log has no end marker, so the bound is tested before the entry is read.
  i32 n = 0;
  while (n < PITCH_LOG_MAX_PER_SIDE && PitchLog_GetResult(block->pitchLog[n]) != PITCH_RESULT_END) ++n;
  return n;
}

void AddCounters(i32 user, i32 array, const i16* counts) {
  u8* set = Profile_GetPitchCounters(user);
  // A null set makes the call do nothing, so Profile_RecordPitchLogs can pass both users without
  // checking each.
  if (!set) return;
  for (i32 k = 0; k < PITCH_KIND_COUNT; ++k) {
    u8* at = set + PitchCounters_Offset(array, k);
    WriteLE16(at, static_cast<u16>(static_cast<i16>(ReadLE16(at)) + counts[k]));
  }
}

// A plate appearance's value by its result code: -1 an out, the bases of a
// hit, 0 otherwise; `notAtBat` for walks, hit batsmen and other reaching.
i32 ResultValue(i32 code, bool* notAtBat) {
  *notAtBat = code >= PITCH_RESULT_WALK && code <= PITCH_RESULT_REACHED;
  if (code >= 1 && code <= 12) return -1;
  // Relies on the hit codes being consecutive: a single gives 1, a home run 4, the values
  // Tendency_Analyze tests for.
  if (code >= PITCH_RESULT_SINGLE && code <= PITCH_RESULT_HOME_RUN) return code - PITCH_RESULT_SINGLE + 1;
  return 0;
}

// Adding half the divisor before dividing rounds to nearest: 2 of 3 gives (4000 + 3) / 6 = 667.
// The long long constant keeps the product out of 32-bit overflow, and an empty whole gives 0.
i32 Ratio1000(i32 part, i32 whole) {
  if (whole <= 0) return 0;
  return static_cast<i32>((2000LL * part + whole) / (2LL * whole));  // rounded to nearest
}

const char* PitchName(u8 kind) { return kind == TENDENCY_NONE ? NONE_TEXT : Pitcher_GetPitchType(kind)->name; }
const char* ZoneName(u8 zone) { return zone == TENDENCY_NONE ? NONE_TEXT : Tendency_GetZoneName(zone); }

}  // namespace

// ---- Filing ----

void Profile_RecordPitchLogs(i32 visitorUser, i32 homeUser) {
  // One side with a profile is enough to file the game.
  if (visitorUser <= 0 && homeUser <= 0) return;
  const GameStatsTeam* home = GStats_GetTeamBlock(1);
  const GameStatsTeam* visitor = GStats_GetTeamBlock(0);
  // Without a ring only the filing is skipped; the counters below are still added.
  if (u8* ring = UserBlock_GetRing()) {
    const u32 homeCount = static_cast<u32>(LogLength(home));
    const u32 visitorCount = static_cast<u32>(LogLength(visitor));
    const u32 total = homeCount + visitorCount;
    u32 start = UserBlock_GetWriteEntry();
    // A game must be one unbroken run, because the index keeps just its first and last position.
    // One that would reach the end of the ring therefore starts over at entry 0.
    if (start + total >= PITCH_LOG_RING_ENTRIES) start = 0;
    for (u32 i = 0; i < homeCount; ++i) WriteLE16(ring + 2 * (start + i), home->pitchLog[i]);
    for (u32 i = 0; i < visitorCount; ++i) WriteLE16(ring + 2 * (start + homeCount + i), visitor->pitchLog[i]);
    UserBlock_SetWriteEntry(start + total);
    // Positions are entry index + 1; an empty game's last lies before its
    // first.
    const u32 first = start + 1;
    // With start 100 and 60 entries the game holds positions 101 to 160, and the next one begins
    // at entry 160, which is position 161.
    const u32 last = start + total;
    i32 oldest = 0;
    u32 oldestSequence = 0xFFFFFFFFu;
    // One pass does two jobs: it drops the games whose entries were just overwritten and finds the
    // slot to reuse. Clearing comes first, so a dropped game's slot counts as free in the same
    // pass.
    for (i32 i = 0; i < PITCH_LOG_INDEX_COUNT; ++i) {
      u8* e = IndexEntry(i);
      // Two ranges overlap when each starts no later than the other ends: a new game at 101 to 160
      // removes one at 150 to 170 but keeps one at 161 to 200.
      if (First(e) != 0 && First(e) <= last && Last(e) >= first) std::memset(e, 0, PITCH_LOG_INDEX_ENTRY_SIZE);
      const u32 sequence = First(e) != 0 ? ReadLE32(e + PLI_SEQUENCE) : 0;
      // A free slot counts as sequence 0 and so wins over filed games, whose numbers start at 1.
      // The strict comparison keeps the first of several free slots.
      if (sequence < oldestSequence) {
        oldestSequence = sequence;
        oldest = i;
      }
    }
    const u32 sequence = UserBlock_GetSequence() + 1;
    UserBlock_SetSequence(sequence);
    u8* e = IndexEntry(oldest);
    WriteLE16(e + PLI_HOME_USER, static_cast<u16>(homeUser));
    WriteLE16(e + PLI_VISITOR_USER, static_cast<u16>(visitorUser));
    WriteLE32(e + PLI_SEQUENCE, sequence);
    WriteLE32(e + PLI_FIRST, first);
    WriteLE32(e + PLI_LAST, last);
  }
  // The visitor block counts what the visitor's batters saw out of the
  // zone, so it is the home pitchers' work; and the other way round.
  AddCounters(visitorUser, PITCH_COUNTERS_BAT_OUTSIDE, visitor->outsidePitches);
  AddCounters(visitorUser, PITCH_COUNTERS_BAT_SWUNG, visitor->chasedPitches);
  AddCounters(homeUser, PITCH_COUNTERS_PITCH_OUTSIDE, visitor->outsidePitches);
  AddCounters(homeUser, PITCH_COUNTERS_PITCH_SWUNG, visitor->chasedPitches);
  AddCounters(homeUser, PITCH_COUNTERS_BAT_OUTSIDE, home->outsidePitches);
  AddCounters(homeUser, PITCH_COUNTERS_BAT_SWUNG, home->chasedPitches);
  AddCounters(visitorUser, PITCH_COUNTERS_PITCH_OUTSIDE, home->outsidePitches);
  AddCounters(visitorUser, PITCH_COUNTERS_PITCH_SWUNG, home->chasedPitches);
}

// Checks every index entry, clears those with an impossible range and returns how many were
// cleared. Unused entries are not counted.
i32 Tendency_ValidateLogs() {
  u8* index = UserBlock_GetIndex();
  if (!index) return 0;
  i32 cleared = 0;
  u32 newest = 0;
  u32 resume = 0;
  for (i32 i = 0; i < PITCH_LOG_INDEX_COUNT; ++i) {
    u8* e = IndexEntry(i);
    const u32 first = First(e);
    const u32 last = Last(e);
    if (first == 0) continue;
    // A range inside the ring of at most two full logs (empty: last =
    // first - 1).
    const bool fits = first <= PITCH_LOG_RING_ENTRIES && last <= PITCH_LOG_RING_ENTRIES && last + 1 >= first &&
                      last + 1 - first <= PITCH_LOG_MAX_GAME_ENTRIES;
    // Both ends are checked against the ring size before 1 is added, so the unsigned sums cannot
    // wrap. An empty game with first 1 and last 0 passes with length 0.
    if (!fits) {
      std::memset(e, 0, PITCH_LOG_INDEX_ENTRY_SIZE);
      ++cleared;
      continue;
    }
    const u32 sequence = ReadLE32(e + PLI_SEQUENCE);
    if (sequence >= newest) {
      newest = sequence;
      // A 1-based last position is also the 0-based number of the entry after it, so it serves
      // directly as the write entry.
      resume = last;
    }
  }
  // Numbering continues above the restored games and writing resumes
  // after the newest one, so restored games go only when older.
  UserBlock_SetSequence(newest);
  UserBlock_SetWriteEntry(resume);
  return cleared;
}

// Games are dropped whole, so an opponent's profile loses them too. The ring's entries stay in
// place but can no longer be reached through the index.
void Tendency_ForgetUser(i32 index) {
  if (u8* set = Profile_GetPitchCounters(index)) std::memset(set, 0, PITCH_COUNTER_SET_SIZE);
  if (!UserBlock_GetIndex()) return;
  // Narrowed the same way as when the game was filed, so that like is compared with like.
  const u16 id = static_cast<u16>(index);
  for (i32 i = 0; i < PITCH_LOG_INDEX_COUNT; ++i) {
    u8* e = IndexEntry(i);
    if (First(e) != 0 && (ReadLE16(e + PLI_HOME_USER) == id || ReadLE16(e + PLI_VISITOR_USER) == id))
      std::memset(e, 0, PITCH_LOG_INDEX_ENTRY_SIZE);
  }
}

// ---- Analysis ----

void Tendency_Analyze(i32 batting) {
  // Reset before the profile is looked up, so a missing profile yields an empty result and not the
  // previous one.
  sAnalysis = TendencyAnalysis{};
  // 0 is a valid kind and zone, so "none" needs its own value.
  sAnalysis.bestKind = sAnalysis.bestZone = sAnalysis.worstKind = sAnalysis.worstZone = TENDENCY_NONE;
  const i32 selected = Profile_GetSelectedIndex();
  const u8* record = Profile_GetUser(selected);
  if (!record) return;
  const u16 id = ReadLE16(record + USER_ID);
  const u8* ring = UserBlock_GetRing();

  // Every kept entry's value by (kind, zone); a cell that took an entry is
  // never 0.
  i32 grid[PITCH_KIND_COUNT][PITCH_LOG_ZONES] = {};
  // Takes the counts of kinds the filter leaves out and is then discarded. The per-kind totals and
  // the grid ignore the filter.
  TendencyAnalysis scratch{};
  for (i32 g = 0; ring && g < PITCH_LOG_INDEX_COUNT; ++g) {
    const u8* e = IndexEntry(g);
    const u32 first = First(e);
    if (first == 0) continue;
    i32 side;
    // Home is tested first, so a game with the same profile on both sides is read only as the home
    // side's.
    if (ReadLE16(e + PLI_HOME_USER) == id) side = 1;
    else if (ReadLE16(e + PLI_VISITOR_USER) == id) side = 0;
    else continue;
    // Kept: pitches thrown to the profile's batters, or by its pitchers.
    const i32 keepSide = batting ? 1 - side : side;
    // The clamp keeps the walk inside the ring; an empty game's last lies below its first, so the
    // loop does not run.
    const u32 last = Last(e) < PITCH_LOG_RING_ENTRIES ? Last(e) : PITCH_LOG_RING_ENTRIES;
    for (u32 p = first; p <= last; ++p) {
      const u16 entry = ReadLE16(ring + 2 * (p - 1));
      if (PitchLog_GetSide(entry) != keepSide) continue;
      const i32 zone = PitchLog_GetZone(entry);
      // Tested before any counting, so an entry without a valid zone adds to no total.
      if (zone >= PITCH_LOG_ZONES) continue;
      const i32 kind = PitchLog_GetKind(entry);
      ++sAnalysis.kindPlateAppearances[kind];
      ++sAnalysis.allEntries;
      TendencyAnalysis& a = (sPitchKind == TENDENCY_ALL_KINDS || sPitchKind == kind) ? sAnalysis : scratch;
      bool notAtBat = false;
      const i32 value = ResultValue(PitchLog_GetResult(entry), &notAtBat);
      if (!notAtBat) {
        ++a.zonePlateAppearances[zone];
        ++a.plateAppearances;
      }
      i32& cell = grid[kind][zone];
      cell += value;
      // A sum that cancels out takes the sign of the latest entry: an out (-1) followed by a
      // single (+1) leaves 1, the reverse leaves -1. A walk in a fresh cell leaves -1.
      if (cell == 0) cell = value <= 0 ? -1 : 1;
      if (value > 0) {
        ++a.zoneHits[zone];
        ++a.hits;
        if (value == 2) ++a.doubles;
        if (value == 3) ++a.triples;
        if (value == 4) ++a.homeRuns;
        ++sAnalysis.allHits;
        sAnalysis.allBases += value;
        ++sAnalysis.kindHits[kind];
        sAnalysis.kindBases[kind] += value;
      }
    }
  }

  TendencyAnalysis& a = sAnalysis;
  for (i32 z = 0; z < PITCH_LOG_ZONES; ++z) a.zoneAverage[z] = Ratio1000(a.zoneHits[z], a.zonePlateAppearances[z]);
  a.average = Ratio1000(a.hits, a.plateAppearances);
  // Each hit already counts one base, so only the extra bases are added: a single, a double and a
  // home run make 3 + 1 + 3 = 7.
  a.slugging = Ratio1000(a.hits + a.doubles + 2 * a.triples + 3 * a.homeRuns, a.plateAppearances);

  // An index left at -1 means no cell had that sign, and the matching fields stay TENDENCY_NONE.
  i32 best = -1, worst = -1, bestValue = 0, worstValue = 0;
  // Cells are numbered kind by kind: with 25 zones, c = 38 is kind 1, zone 13. Strict comparisons
  // keep the lowest number on a tie.
  for (i32 c = 0; c < PITCH_KIND_COUNT * PITCH_LOG_ZONES; ++c) {
    const i32 v = grid[c / PITCH_LOG_ZONES][c % PITCH_LOG_ZONES];
    if (v < worstValue) worstValue = v, worst = c;
    if (v > bestValue) bestValue = v, best = c;
  }
  if (!batting) std::swap(best, worst);  // a pitcher's best cell is the batters' worst
  if (best >= 0) a.bestKind = static_cast<u8>(best / PITCH_LOG_ZONES), a.bestZone = static_cast<u8>(best % PITCH_LOG_ZONES);
  if (worst >= 0)
    a.worstKind = static_cast<u8>(worst / PITCH_LOG_ZONES), a.worstZone = static_cast<u8>(worst % PITCH_LOG_ZONES);

  if (const u8* set = Profile_GetPitchCounters(selected)) {
    // The swung counters are read as seen + 1, so each SWUNG array must directly follow its
    // OUTSIDE array.
    const i32 seen = batting ? PITCH_COUNTERS_BAT_OUTSIDE : PITCH_COUNTERS_PITCH_OUTSIDE;
    i32 outside = 0, swung = 0;
    for (i32 k = 0; k < PITCH_KIND_COUNT; ++k) {
      if (sPitchKind != TENDENCY_ALL_KINDS && sPitchKind != k) continue;
      outside += static_cast<i16>(ReadLE16(set + PitchCounters_Offset(seen, k)));
      swung += static_cast<i16>(ReadLE16(set + PitchCounters_Offset(seen + 1, k)));
    }
    // A share, not a percentage: 12 swings at 40 pitches give 0.3, which
    // Tendency_GetSwingsAtBallsPct turns into 30.
    a.swingsAtBalls = outside > 0 ? static_cast<f32>(swung) / static_cast<f32>(outside) : 0.0f;
  }
}

// Points at the one shared result, which the next Tendency_Analyze overwrites.
const TendencyAnalysis* Tendency_GetAnalysis() { return &sAnalysis; }
i32 Tendency_GetPitchKind() { return sPitchKind; }
void Tendency_SetPitchKind(i32 kind) {
  // A kind out of range is ignored and the earlier choice stays.
  if (kind >= TENDENCY_ALL_KINDS && kind < PITCH_KIND_COUNT) sPitchKind = kind;
}

// ---- The user fields 333-371 ----

i32 Tendency_GetAvgByKind(i32 kind) {
  // The zero test also guards the division, for a kind that was never thrown.
  if (kind < 0 || kind >= 16 || sAnalysis.kindPlateAppearances[kind] == 0) return 0;
  // Integer division drops the fraction here, unlike Ratio1000: 2 hits in 3 give 666.
  return sAnalysis.kindHits[kind] * 1000 / sAnalysis.kindPlateAppearances[kind];
}
i32 Tendency_GetSlgByKind(i32 kind) {
  if (kind < 0 || kind >= 16 || sAnalysis.kindPlateAppearances[kind] == 0) return 0;
  // Uses total bases, so the result can exceed 1000: one home run in 3 entries gives 1333.
  return sAnalysis.kindBases[kind] * 1000 / sAnalysis.kindPlateAppearances[kind];
}
const char* Tendency_GetBestPitchName() { return PitchName(sAnalysis.bestKind); }
const char* Tendency_GetBestZoneName() { return ZoneName(sAnalysis.bestZone); }
const char* Tendency_GetWorstPitchName() { return PitchName(sAnalysis.worstKind); }
const char* Tendency_GetWorstZoneName() { return ZoneName(sAnalysis.worstZone); }
f32 Tendency_GetSwingsAtBallsPct() { return 100.0f * sAnalysis.swingsAtBalls; }
const char* Tendency_GetZoneName(i32 zone) {
  return zone >= 0 && zone < PITCH_LOG_ZONES ? kZoneNames[zone] : NONE_TEXT;
}
