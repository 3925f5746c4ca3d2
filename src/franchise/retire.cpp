// Retirements: the yearly sweep that sheds old and surplus players into
// the recycle pool (team -3), the career records and the Hall of Fame a
// retiring player may reach, the pool's top-up from the free agents, and
// the coaches' retirements. Every draw is the franchise generator's.
#include <cstring>
#include <vector>

#include "base/list.h"
#include "base/mem.h"
#include "base/rand.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/rollover.h"
#include "franchise/scout_estimate.h"
#include "franchise/staff.h"
#include "league/career.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/records.h"
#include "league/statsdb.h"
#include "roster/progress.h"

namespace {

// News kinds of the retirements.
constexpr i32 NEWS_RETIREMENT = 10, NEWS_HALL_OF_FAME = 20;
constexpr i32 NEWS_RECORD_AVERAGE = 62, NEWS_RECORD_ON_BASE = 63, NEWS_RECORD_SLUGGING = 64, NEWS_RECORD_OPS = 65,
              NEWS_RECORD_ERA = 74;
// Career-record entries of the records book.
constexpr u32 RECORD_C_AVERAGE = 5, RECORD_C_ON_BASE = 6, RECORD_C_SLUGGING = 7, RECORD_C_OPS = 8, RECORD_D_ERA = 3;
constexpr i32 CAREER_RECORD_QUALIFIER = 3000;  // at-bats plus walks

// Players retired in the running sweep, one byte per player index: host
// memory, cleared when a sweep starts; never saved.
std::vector<u8> sRetired;
// Inductions since last taken.
i32 sInducted = 0;

// The upper end is included: Draw(99) has 100 outcomes, so a test such as Draw(99) < 45 is a 45 %
// chance.
i32 Draw(i32 n) { return Rand_Int(&gRandSecond) % (n + 1); }
i32 W(const PlayerRecord* p, u32 at) { return PR_GetI16(p, at); }
i32 Min(i32 a, i32 b) { return a < b ? a : b; }
i32 PlayerCount() { return static_cast<i32>(StatsDB_GetViewCount(StatsDB_GetLeagueView())); }

// An index beyond the vector counts as not retired, which covers calls made before the first sweep
// has sized it.
bool RetiredThisSweep(const PlayerRecord* p) {
  const i32 i = StatsDB_GetRecordIndex(p);
  return i >= 0 && static_cast<u32>(i) < sRetired.size() && sRetired[static_cast<u32>(i)];
}
void MarkRetired(const PlayerRecord* p) {
  const i32 i = StatsDB_GetRecordIndex(p);
  if (i < 0) return;
  // Grows the vector for a player retired outside a sweep; his mark then lasts until the next
  // sweep clears them all.
  if (static_cast<u32>(i) >= sRetired.size()) sRetired.resize(static_cast<u32>(i) + 1, 0);
  sRetired[static_cast<u32>(i)] = 1;
}

i32 EntryValue(const RecordBookCareerEntry* e) { return static_cast<i32>(ReadLE32(e->value)); }

void Name(const PlayerRecord* p, char out[24]) {
  // Copies the whole field and ends it at byte 23, so a name of 24 characters loses its last one.
  std::memcpy(out, p->bytes + PR_NAME, 24);
  out[23] = 0;
}

// A career record beaten (greater for the hitters' C entries).
void TryHitterRecord(const PlayerRecord* p, u32 entry, i32 value, i32 news) {
  const RecordBookCareerEntry* e = Records_GetCategoryCEntry(entry);
  // A tie leaves the record with its holder.
  if (!e || value <= EntryValue(e)) return;
  char name[24];
  Name(p, name);
  Records_SetCategoryCEntry(entry, name, value);
  Franchise_AddNewsEntry(news, GMCareer_GetNewsDate(), p, value);
}

// Values are compared as scaled integers: an ERA of 2.50 becomes 250 and must be lower than the
// record, while the hitters' rates are in thousandths and must be higher. Call it before the
// player's record is reused, as it reads his career totals and name.
void CareerRecords(const PlayerRecord* p) {
  if (PR_IsPitcher(p)) {
    const i32 era = static_cast<i32>(StatsDB_GetCareerERA(p) * 100.0f);
    const RecordBookCareerEntry* e = Records_GetCategoryDEntry(RECORD_D_ERA);
    if (!e || era >= EntryValue(e)) return;
    char name[24];
    Name(p, name);
    Records_SetCategoryDEntry(RECORD_D_ERA, name, era);
    Franchise_AddNewsEntry(NEWS_RECORD_ERA, GMCareer_GetNewsDate(), p, era);
    return;
  }
  const i64 ab = StatsDB_GetAtBatsTotal(p), bb = StatsDB_GetWalksTotal(p);
  if (ab + bb < CAREER_RECORD_QUALIFIER) return;
  const i64 h = StatsDB_GetHitsTotal(p), tb = StatsDB_GetCareerTotalBases(p);
  // Cut, not rounded: 900 hits in 3000 at-bats give 300, and with 300 walks the on-base figure is
  // 1200 * 1000 / 3300 = 363. The OPS entry adds the two figures already cut.
  const i32 average = ab > 0 ? static_cast<i32>(h * 1000 / ab) : 0;
  const i32 slugging = ab > 0 ? static_cast<i32>(tb * 1000 / ab) : 0;
  const i32 onBase = ab + bb > 0 ? static_cast<i32>((h + bb) * 1000 / (ab + bb)) : 0;
  TryHitterRecord(p, RECORD_C_AVERAGE, average, NEWS_RECORD_AVERAGE);
  TryHitterRecord(p, RECORD_C_SLUGGING, slugging, NEWS_RECORD_SLUGGING);
  TryHitterRecord(p, RECORD_C_ON_BASE, onBase, NEWS_RECORD_ON_BASE);
  TryHitterRecord(p, RECORD_C_OPS, slugging + onBase, NEWS_RECORD_OPS);
}

// Writes one entry into a ring stored in the career record. Without a career record nothing
// happens, not even the news.
void Induct(const PlayerRecord* p, i32 score) {
  u8* career = GMCareer_GetRecord();
  if (!career) return;
  Franchise_AddNewsEntry(NEWS_HALL_OF_FAME, GMCareer_GetNewsDate(), p, score);
  i32 next = static_cast<i32>(ReadLE32(career + GMC_HOF_NEXT));
  i32 count = static_cast<i32>(ReadLE32(career + GMC_HOF_COUNT));
  // A stored index out of range starts again at entry 0 instead of writing outside the ring.
  if (next < 0 || next >= static_cast<i32>(GMCAREER_HOF_CAPACITY)) next = 0;
  u8* e = career + GMC_HALL_OF_FAME + sizeof(HallOfFameEntry) * static_cast<u32>(next);
  char name[24];
  Name(p, name);
  std::memcpy(e + HOF_NAME, name, sizeof name);
  WriteLE32(e + HOF_POSITION, static_cast<u32>(PR_GetI8(p, PR_POSITION)));
  WriteLE32(e + HOF_YEAR, static_cast<u32>(Franchise_GetYear()));
  WriteLE32(e + HOF_VOTE, static_cast<u32>(score));
  // The next index stays below 100: after entry 99 the ring starts again
  // at entry 0, so the 101st induction overwrites entry 0 and the next is 1.
  if (++next >= static_cast<i32>(GMCAREER_HOF_CAPACITY)) next = 0;
  // The count stops at the capacity, while the next index keeps circling.
  if (count < static_cast<i32>(GMCAREER_HOF_CAPACITY)) ++count;
  WriteLE32(career + GMC_HOF_NEXT, static_cast<u32>(next));
  WriteLE32(career + GMC_HOF_COUNT, static_cast<u32>(count));
  ++sInducted;
}

// Fielding positions' points: none, pitcher (not used), C, 1B, 2B, 3B, SS,
// LF, CF, RF.
constexpr i32 kPositionPoints[10] = {0, 0, 20, 0, 14, 13, 16, 3, 12, 6};

// Most categories have an entry threshold, then a point per step up to a cap, and the threshold is
// set so that reaching it pays at once: 1650 hits give (1650 - 1500) / 150 = 1, and 3000 give the
// full 10. The archive fields are shared by hitters and pitchers with different meanings, so this
// must only be called for a non-pitcher.
i32 HitterPoints(const PlayerRecord* p) {
  const i32 games = W(p, PR_ARCH_GAMES), hits = W(p, PR_ARCH_HITS), walks = W(p, PR_ARCH_WALKS);
  const i32 doubles = W(p, PR_ARCH_2B_OR_LOSSES), triples = W(p, PR_ARCH_3B_OR_SAVES);
  const i32 homeRuns = W(p, PR_ARCH_HR_OR_CG), rbi = W(p, PR_ARCH_RBI_OR_SHO), runs = W(p, PR_ARCH_RUNS_OR_ER);
  const i32 steals = W(p, PR_ARCH_SB_OR_INNINGS);
  i32 points = 0;
  if (hits >= 1650) points += Min((hits - 1500) / 150, 10);
  const i32 average = StatsDB_GetCareerBattingAverage(p);
  if (average >= 280) points += Min((average - 275) / 5, 9);
  // An extra point on top of the steps: an average of 300 earns (300 - 275) / 5 = 5 and then 1
  // more.
  if (average >= 300) points += 1;
  if (runs >= 1000) points += Min((runs - 900) / 100, 8);
  if (games > 0) {
    // Rates per thousand games, so a short career can still earn them: 1000 runs in 1800 games are
    // 555, which passes the first mark only.
    const i32 perGame = runs * 1000 / games;
    points += (perGame >= 501) + (perGame >= 645);
  }
  if (rbi >= 900) points += Min((rbi - 800) / 100, 8);
  if (games > 0) {
    const i32 perGame = rbi * 1000 / games;
    points += (perGame >= 501) + (perGame >= 645);
  }
  const i32 slugging = StatsDB_GetSluggingAverage1000(p);
  if (slugging >= 325) points += Min((slugging - 300) / 25, 10);
  const i32 onBase = StatsDB_GetOnBaseAverage1000(p);
  if (onBase >= 310) points += Min((onBase - 300) / 10, 10);
  // Has no cap, unlike the steps around it.
  points += homeRuns / 200;
  if (hits > 0) {
    const i32 share = homeRuns * 100 / hits;
    points += (share >= 11) + (share >= 21);
  }
  const i32 extraBases = doubles + triples + homeRuns;
  if (extraBases >= 500) points += Min((extraBases - 300) / 200, 5);
  if (walks >= 500) points += Min((walks - 300) / 200, 5);
  points += Min(steals / 100, 5);
  const i32 position = PR_GetI8(p, PR_POSITION);
  // The range test protects the table index; a position outside 0-9 just adds nothing.
  if (position >= 0 && position <= 9) points += kPositionPoints[position];
  return points;
}

i32 PitcherPoints(const PlayerRecord* p) {
  const i32 wins = W(p, PR_ARCH_AB_OR_WINS), losses = W(p, PR_ARCH_2B_OR_LOSSES);
  const i32 hits = W(p, PR_ARCH_HITS), walks = W(p, PR_ARCH_WALKS), strikeouts = W(p, PR_ARCH_STRIKEOUTS);
  const i32 complete = W(p, PR_ARCH_HR_OR_CG), shutouts = W(p, PR_ARCH_RBI_OR_SHO);
  const i32 innings = W(p, PR_ARCH_SB_OR_INNINGS);
  i32 points = 0;
  if (wins >= 111) {
    points += Min((wins - 100) / 10, 25);
    // The divisor cannot be zero here, since wins are at least 111. With 200 wins and 150 losses
    // the fraction is 571, worth (571 - 513) / 13 = 4 points beside 10 for the wins.
    const i32 fraction = wins * 1000 / (wins + losses);
    if (fraction >= 514) points += Min((fraction - 513) / 13, 15);
  }
  if (wins - losses >= 20) points += Min((wins - losses) / 20, 10);
  const f32 era = StatsDB_GetCareerERA(p);
  if (era <= 3.8f) points += Min(static_cast<i32>((4.0f - era) / 0.2f), 10);
  if (strikeouts >= 1200) points += Min((strikeouts - 1000) / 200, 10);
  if (innings > 0) {
    const f32 nine = 9.0f / static_cast<f32>(innings);
    // The whole-number test lets in only rates below 4 walks per nine innings, so the points
    // cannot go negative. For 700 walks in 2700 innings the rate is 2.33, and 1.67 / 0.3 gives 5.
    // The hits line works alike with a limit of 10.
    if (walks * 9 / innings < 4) points += Min(static_cast<i32>((4.0f - static_cast<f32>(walks) * nine) / 0.3f), 10);
    if (hits * 9 / innings < 10) points += Min(static_cast<i32>((10.0f - static_cast<f32>(hits) * nine) / 0.3f), 10);
  }
  if (innings >= 2000) points += Min((innings - 1000) / 1000, 5);
  if (complete >= 300) points += Min((complete - 200) / 100, 5);
  points += Min(shutouts / 30, 5);
  return points;
}

// The sweep's candidate lists.
enum SweepList { LIST_A, LIST_B, LIST_C, LIST_D, LIST_E, LIST_COUNT };

// The running split of everybody retired in the sweep; the last list uses it to decide which kind
// may go next.
struct SweepCount {
  i32 hitters = 0, pitchers = 0;
  void Add(const PlayerRecord* p) { PR_IsPitcher(p) ? ++pitchers : ++hitters; }
};

// Takes up to `quota` players from the heap (falling back on `other` when
// it is empty); returns how many were retired.
i32 RetireFrom(SortHeap* heap, SortHeap* other, i32 quota, SweepCount* count) {
  i32 done = 0;
  while (done < quota) {
    // A popped player leaves the heap for good, and one already retired does not use up the quota.
    SortHeapNode* n = SortHeap_PopMax(heap);
    if (!n && other) n = SortHeap_PopMax(other);
    if (!n) break;
    PlayerRecord* p = StatsDB_GetRecordByIndex(static_cast<i32>(n->a));
    if (RetiredThisSweep(p)) continue;  // a player in two lists retires once
    Retire_Player(p);
    count->Add(p);
    ++done;
  }
  return done;
}

}  // namespace

i32 Retire_HallOfFameScore(const PlayerRecord* player) {
  const i32 points = PR_IsPitcher(player) ? PitcherPoints(player) : HitterPoints(player);
  // Zero points already score 27. It takes 44 points to reach the vote of 75 (69 * 100 / 92), as
  // 43 give 73.
  i32 score = (points + 25) * 100 / 92;
  // The computed value is dropped from 90 up and replaced by a draw of 90-99, which keeps the
  // score below 100. The draw advances the shared generator, so scoring a player a second time can
  // give another result.
  if (score >= 90) score = 90 + Draw(9);
  return score;
}

// The order matters: the old team is tested before it is overwritten with -3, and the mark is set
// last because the first test reads it. Minor leaguers and players on the disabled list skip the
// news, records and vote but still go to the pool.
void Retire_Player(PlayerRecord* player) {
  if (PR_GetI8(player, PR_MAJOR_ROSTER) >= 1 && PR_GetI8(player, PR_DL_DAYS) == 0 && !RetiredThisSweep(player)) {
    Franchise_AddNewsEntry(NEWS_RETIREMENT, GMCareer_GetNewsDate(), player, 0);
    CareerRecords(player);
    if (PR_GetI8(player, PR_TEAM) != -3) {
      const i32 score = Retire_HallOfFameScore(player);
      if (score >= HALL_OF_FAME_VOTE) Induct(player, score);
    }
  }
  PR_SetI8(player, PR_CONTRACT_YEARS, 1);
  StatsDB_SetPlayerTeam(player, -3, 1);
  MarkRetired(player);
}

i32 Retire_YearlySweep(i32* hitters, i32* pitchers) {
  const i32 players = PlayerCount();
  // Clears the marks of the previous sweep; without this, players retired a year ago would be
  // skipped by the lists.
  sRetired.assign(static_cast<u32>(players > 0 ? players : 0), 0);
  SweepCount count;
  const int mark = Mem_PushMark();
  SortHeap* lists[LIST_COUNT];
  // Each heap has room for every player, as one player can enter several lists.
  for (SortHeap*& h : lists) h = SortHeap_Create(players > 0 ? players : 1);
  for (i32 i = 0; i < players; ++i) {
    PlayerRecord* p = StatsDB_GetRecordByIndex(i);
    const i32 team = PR_GetI8(p, PR_TEAM);
    // Only the upper end is cut off, so free agents and players already in the pool, with their
    // negative teams, are looked at too.
    if (team >= 30) continue;
    const i32 age = PR_GetI8(p, PR_AGE);
    // These go at once and outside the quotas, but still count towards the balance of hitters and
    // pitchers.
    if (age >= 44) {
      Retire_Player(p);
      count.Add(p);
      continue;
    }
    const u32 index = static_cast<u32>(i);
    const i32 potential = PR_GetI8(p, PR_POTENTIAL);
    if (PR_GetI8(p, PR_MAJOR_ROSTER) > 0 && PR_GetI8(p, PR_DL_DAYS) == 0) {
      const i32 overall = PR_GetI8(p, PR_OVERALL);
      // The heap yields its largest key first, so the weakest go first: overall 60 has key 40 and
      // leaves before overall 85 with key 15.
      if (age >= 29) SortHeap_Insert(lists[LIST_A], 100 - overall, index, 0);
      if (age >= 33 && overall < 78) SortHeap_Insert(lists[LIST_B], Draw(999), index, 0);
      if (age >= 35) SortHeap_Insert(lists[LIST_C], Draw(999), index, 0);
      i32 ignored = 0;
      if (Progress_GetPotentialIfDeclining(p, &ignored)) {
        const f32 f = Rand_Float(&gRandSecond);
        const i32 scouted = Scout_GetPotential(team, p);
        // The age factor is an integer division: 1 from age 20 to 38 and 0 from 39 on. At 30, with
        // no noise, a potential of 70 and a scouted 75 give 300 - 145 = 155; at 40 the key is 300
        // whatever the ratings.
        const i32 key = 300 - (38 / (age > 0 ? age : 1)) * (static_cast<i32>(-20.0f + 40.0f * f) + potential + scouted);
        SortHeap_Insert(lists[LIST_D], key, index, 0);
      }
    } else if (age >= 23) {
      const f32 f = Rand_Float(&gRandSecond);
      // Low potential goes first, blurred by up to 20 points either way: 50 and a scouted 55
      // without noise give 195.
      const i32 key = 300 - (static_cast<i32>(-20.0f + 40.0f * f) + potential + Scout_GetPotential(team, p));
      SortHeap_Insert(lists[LIST_E], key, index, 0);
    }
  }
  RetireFrom(lists[LIST_A], nullptr, 23, &count);
  // Falls back on what list A has left after its own quota, so A must be drained first. The four
  // quotas add up to 65, and with the 85 below to 150, the pool's target.
  RetireFrom(lists[LIST_B], lists[LIST_A], 20, &count);
  RetireFrom(lists[LIST_C], nullptr, 10, &count);
  RetireFrom(lists[LIST_D], nullptr, 12, &count);
  // The rest from E, keeping hitters and pitchers in balance.
  i32 fromE = 0;
  while (fromE < 85) {
    SortHeapNode* n = SortHeap_PopMax(lists[LIST_E]);
    if (!n) break;
    PlayerRecord* p = StatsDB_GetRecordByIndex(static_cast<i32>(n->a));
    if (RetiredThisSweep(p)) continue;
    if (PR_IsPitcher(p)) {
      // A pitcher is passed over while pitchers lead, a hitter while hitters are above three to a
      // pitcher: at 60 to 20 one more hitter may go, at 61 to 20 none until a pitcher does. Those
      // passed over are not put back, so fewer than 85 may retire.
      if (count.hitters < count.pitchers) continue;
    } else if (count.pitchers == 0 || static_cast<f32>(count.hitters) / static_cast<f32>(count.pitchers) > 3.0f) {
      continue;
    }
    Retire_Player(p);
    count.Add(p);
    ++fromE;
  }
  // Releases the heaps; no node may be used after this.
  Mem_PopMark(mark);
  if (hitters) *hitters = count.hitters;
  if (pitchers) *pitchers = count.pitchers;
  return count.hitters + count.pitchers;
}

i32 Retire_TopUpRecyclePool() {
  const i32 players = PlayerCount();
  i32 pool = 0;
  const int mark = Mem_PushMark();
  SortHeap* heap = SortHeap_Create(players > 0 ? players : 1);
  for (i32 i = 0; i < players; ++i) {
    PlayerRecord* p = StatsDB_GetRecordByIndex(i);
    const i32 team = PR_GetI8(p, PR_TEAM);
    if (team == -3) ++pool;
    if (team != -1) continue;
    // A random key makes the heap a shuffle, so the pool takes free agents without regard to
    // ability.
    SortHeap_Insert(heap, Draw(999), static_cast<u32>(i), 0);
    // Applies to every free agent, including those who are not moved into the pool.
    if (PR_GetI8(p, PR_CONTRACT_YEARS) <= 0) PR_SetI8(p, PR_CONTRACT_YEARS, 1);
  }
  while (pool < RECYCLE_POOL_TARGET) {
    SortHeapNode* n = SortHeap_PopMax(heap);
    if (!n) break;  // the free agents ran out: the pool stays short
    PlayerRecord* p = StatsDB_GetRecordByIndex(static_cast<i32>(n->a));
    // Sets the team directly, without Retire_Player, so these players get no news, records or
    // vote.
    PR_SetI8(p, PR_TEAM, -3);
    PR_SetI8(p, PR_CONTRACT_YEARS, 1);
    ++pool;
  }
  Mem_PopMark(mark);
  return pool;
}

i32 Retire_CoachSweep() {
  i32 retired = 0;
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
    u8* c = Staff_GetCoach(i);
    if (static_cast<i8>(c[COACH_TEAM]) == -3) continue;  // retired already, awaiting his successor
    const i32 age = static_cast<i8>(c[COACH_AGE]);
    bool retires = age >= 71;
    // A coach of 66-70 who survives this draw still faces the 7 % one below, so about 49 % of them
    // go (1 - 0.55 * 0.93).
    if (!retires && age >= 66) retires = Draw(99) < 45;
    if (!retires) retires = Draw(99) < 7;
    if (!retires) retires = static_cast<i8>(c[COACH_SEASONS_FREE]) >= 4;
    if (!retires) continue;
    // Sent before the team is overwritten, since the news carries the club he leaves.
    Franchise_AddNewsEntry(NEWS_COACH_RETIRES, GMCareer_GetNewsDate(), c, static_cast<i8>(c[COACH_TEAM]));
    c[COACH_TEAM] = static_cast<u8>(-3);
    ++retired;
  }
  return retired;
}

i32 Retire_TakeInductions() {
  const i32 n = sInducted;
  // Reading clears the counter, so a caller that wants only its own inductions must read it once
  // beforehand.
  sInducted = 0;
  return n;
}
