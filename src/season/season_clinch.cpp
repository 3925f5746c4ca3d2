// Clinch marks during the second half of a season, and the end of the
// regular season: records, finances, awards, the division winners and
// wild cards with their tie-breaks, the eight playoff seeds and the
// postseason.
#include "franchise/assess.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/season_books.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "season/playoffs.h"
#include "season/schedule.h"
#include "season/season.h"
#include "season/season_games.h"
#include "season/season_record.h"

namespace {

// Marks clinched places from the current wins and losses, and turns the final standings into
// playoff seeds. Standings_UpdateClinchMark handles one team: it finds the division leaders and
// the wild card of its league and compares the team with its closest rival.
// Season_EndRegularSeason runs the closing steps in a fixed order, sorts the team view by win
// percentage, and then relies on that order when it collects tie groups. Standings_BreakTie orders
// a group by the games its teams played against each other. The seeds are built in a local byte
// buffer and rearranged there before the playoffs are created.
constexpr u8 kLeagueLetters[2] = {'N', 'A'};
constexpr u8 kDivisionLetters[3] = {'W', 'C', 'E'};

i32 Wins(const u8* t) { return static_cast<i16>(ReadLE16(t + TR_WINS)); }
i32 Losses(const u8* t) { return static_cast<i16>(ReadLE16(t + TR_LOSSES)); }
// Read as a signed byte, so 0xFF is -1. Standings_BreakTie tests the range before using it as an
// array index.
i32 Index(const u8* t) { return static_cast<i8>(t[TR_INDEX]); }
bool SameDivision(const u8* a, const u8* b) { return a[TR_LEAGUE] == b[TR_LEAGUE] && a[TR_DIVISION] == b[TR_DIVISION]; }

// T is safe from R when the games both still play cannot close T's lead.
bool IsSafe(const u8* t, const u8* r) {
  // With no rival to compare, the answer is false and no mark is given.
  if (!r) return false;
  const i32 g = Season_GetGamesPerTeam();
  // Each game left can cost T at most one point of the wins-minus-losses lead. With 162 games, T
  // at 95-55 and R at 80-70 have 24 games left between them against a lead of 30, so T is safe. At
  // 24 against 24 R could still draw level, so that is not enough.
  const i32 left = 2 * g - (Wins(t) + Losses(t)) - (Wins(r) + Losses(r));
  const i32 lead = (Wins(t) - Losses(t)) - (Wins(r) - Losses(r));
  return left < lead;
}

// The teams of a league in the sort list's order.
struct LeagueTeams {
  u8* team[30];
  i32 count = 0;
};

LeagueTeams TeamsOfLeague(u8 league) {
  LeagueTeams out;
  TeamView* v = TeamDB_GetView();
  if (!v->first) return out;
  // The view's last pointer is part of the range, hence the <=. The count limit protects the
  // 30-entry array.
  for (u32* s = v->first; s <= v->last && out.count < 30; ++s) {
    u8* t = TeamDB_SlotTeam(s);
    if (t && t[TR_LEAGUE] == league) out.team[out.count++] = t;
  }
  return out;
}

// The best team by win percentage among those `take` accepts; a team
// replaces the best only when strictly better.
template <typename Take>
u8* BestOf(const LeagueTeams& teams, Take take) {
  u8* best = nullptr;
  // Below any real percentage, so a team without a win can still be chosen. Among equals the
  // earlier team in the view stays.
  f32 bestPct = -1.0f;
  for (i32 k = 0; k < teams.count; ++k) {
    u8* t = teams.team[k];
    if (!take(t)) continue;
    const f32 pct = TeamDB_GetWinPct(t);
    if (pct > bestPct) {
      bestPct = pct;
      best = t;
    }
  }
  return best;
}

// A seed is three 32-bit words: team, user profile and place. A -1 is stored as 0xFFFFFFFF, and
// SeedWord turns it back into -1.
void PutSeed(u8* seeds, i32 k, i32 team, i32 profile, i32 place) {
  WriteLE32(seeds + k * PLAYOFFS_SEED_SIZE, static_cast<u32>(team));
  WriteLE32(seeds + k * PLAYOFFS_SEED_SIZE + 4, static_cast<u32>(profile));
  WriteLE32(seeds + k * PLAYOFFS_SEED_SIZE + 8, static_cast<u32>(place));
}
i32 SeedWord(const u8* seeds, i32 k, i32 word) {
  return static_cast<i32>(ReadLE32(seeds + k * PLAYOFFS_SEED_SIZE + 4 * word));
}
void SwapSeeds(u8* seeds, i32 a, i32 b) {
  for (u32 i = 0; i < PLAYOFFS_SEED_SIZE; ++i) {
    const u8 x = seeds[a * PLAYOFFS_SEED_SIZE + i];
    seeds[a * PLAYOFFS_SEED_SIZE + i] = seeds[b * PLAYOFFS_SEED_SIZE + i];
    seeds[b * PLAYOFFS_SEED_SIZE + i] = x;
  }
}

// A tie group of the walk: teams in sort order whose win percentage equals
// the first's exactly, at most the list's capacity.
struct TieGroup {
  // One element more than the capacity, because the list must end with a null for TeamList_Count.
  u8* list[TEAM_LIST_CAPACITY + 1] = {};
  i32 count = 0;
  bool Offer(u8* t) {
    // The first team is taken unconditionally; later ones must match it. After .600 and .600, a
    // .580 is refused. Reordering the list between offers does no harm, as its members are equal.
    if (count == 0 || (count < TEAM_LIST_CAPACITY && TeamDB_GetWinPct(t) == TeamDB_GetWinPct(list[0]))) {
      list[count++] = t;
      list[count] = nullptr;
      return true;
    }
    return false;
  }
};

}  // namespace

i32 TeamList_Count(u8* const* list) {
  i32 n = 0;
  while (list[n]) ++n;
  return n;
}

// The result is a's wins minus b's wins in their played games: 7 wins and 6 losses give 1.
// Swapping the arguments flips the sign.
i32 Standings_HeadToHead(i32 a, i32 b) {
  u8* record = Season_GetRecord();
  if (a == b || !record) return 0;
  i32 sum = 0;
  const u8* from = record + SEASON_OPENING_DAY;
  const u8* to = record + SEASON_LAST_REGULAR_DAY;
  for (const u8* e = Schedule_FindGameInWindow(from, to, nullptr, 1, 0); e;
       e = Schedule_FindGameInWindow(from, to, e, 1, 0)) {
    if (!ScheduleEntry_IsPlayed(e)) continue;
    const bool visitorsWon = static_cast<i8>(e[SCHEDULE_VISITOR_RUNS]) > static_cast<i8>(e[SCHEDULE_HOME_RUNS]);
    if (e[SCHEDULE_VISITOR_TEAM] == a && e[SCHEDULE_HOME_TEAM] == b) sum += visitorsWon ? 1 : -1;
    else if (e[SCHEDULE_VISITOR_TEAM] == b && e[SCHEDULE_HOME_TEAM] == a) sum += visitorsWon ? -1 : 1;
  }
  return sum;
}

void Standings_BreakTie(u8** list) {
  const i32 n = TeamList_Count(list);
  if (n < 2) return;
  i32 score[30] = {};
  for (i32 i = 0; i < n; ++i) {
    const i32 t = Index(list[i]);
    if (t < 0 || t >= 30) continue;
    i32 sum = 0;
    // A team is also compared with itself here, which adds 0.
    for (i32 j = 0; j < n; ++j) sum += Standings_HeadToHead(t, Index(list[j]));
    score[t] = 1000 * sum;
    // The bonus is at most 129, so it decides between equal sums but cannot outweigh one net win,
    // worth 1000. A user team with index 12 and sum 0 scores 112 and passes another club at 0.
    if (Season_GetUserSlotOfTeam(t) >= 0) score[t] += 100 + t;
  }
  const auto scoreOf = [&](const u8* team) {
    const i32 t = Index(team);
    return t >= 0 && t < 30 ? score[t] : 0;
  };
  for (i32 i = 0; i < n; ++i)
    for (i32 j = i + 1; j < n; ++j)
      if (scoreOf(list[i]) < scoreOf(list[j])) {
        u8* x = list[i];
        list[i] = list[j];
        list[j] = x;
      }
}

void Standings_UpdateClinchMark(i32 teamIndex) {
  u8* t = TeamDB_GetTeam(teamIndex);
  if (!t || teamIndex >= 30) return;
  const i32 g = Season_GetGamesPerTeam();
  // With 162 games, 81 played is too early and 82 is enough. The marks x and y are final, while a
  // z is looked at again and can still become x.
  if (Wins(t) + Losses(t) <= g / 2 || t[TR_STANDINGS_MARK] == 'x' || t[TR_STANDINGS_MARK] == 'y') return;
  const LeagueTeams league = TeamsOfLeague(t[TR_LEAGUE]);
  u8* leaders[3];
  // Leaders come first because the wild card is the best team that is not one of them.
  for (i32 d = 0; d < 3; ++d)
    leaders[d] = BestOf(league, [&](const u8* x) { return x[TR_DIVISION] == kDivisionLetters[d]; });
  const auto isLeader = [&](const u8* x) { return x == leaders[0] || x == leaders[1] || x == leaders[2]; };
  u8* wildCard = BestOf(league, [&](const u8* x) { return !isLeader(x); });
  u8* ownLeader = BestOf(league, [&](const u8* x) { return x[TR_DIVISION] == t[TR_DIVISION]; });
  if (ownLeader == t) {
    u8* rival = BestOf(league, [&](const u8* x) { return x != t && SameDivision(x, t); });
    if (IsSafe(t, rival)) t[TR_STANDINGS_MARK] = 'x';
  } else if (wildCard == t) {
    u8* rival = BestOf(league, [&](const u8* x) { return x != t && !isLeader(x); });
    // A safe wild card gets y when its division leader already carries x, otherwise z.
    if (IsSafe(t, rival)) t[TR_STANDINGS_MARK] = ownLeader && ownLeader[TR_STANDINGS_MARK] == 'x' ? 'y' : 'z';
  }
  // A leader who cannot yet be sure of the division may still be sure of a playoff place, so it is
  // tested against teams competing for the wild card.
  if (isLeader(t) && t[TR_STANDINGS_MARK] != 'x') {
    // If the wild card comes from the leader's own division, the rival is the next best team
    // outside the leaders, since those two could trade places and both still get in.
    u8* rival = wildCard && !SameDivision(wildCard, t)
                    ? wildCard
                    : BestOf(league, [&](const u8* x) { return x != t && !isLeader(x) && x != wildCard; });
    if (IsSafe(t, rival)) t[TR_STANDINGS_MARK] = 'z';
  }
}

void Season_EndRegularSeason() {
  u8* record = Season_GetRecord();
  if (!record) return;
  u8 seeds[PLAYOFFS_SEEDS_SIZE];
  // All bytes 0xFF make each word read as -1, so a seed without a team stays recognisable as
  // empty.
  for (u8& b : seeds) b = 0xFF;
  // The rate records and honours read the season's stats, so they run before
  // StatsDB_ArchiveSeason.
  Season_RecordSeasonRateRecords();
  Payroll_SeasonEndBudgets();
  Season_AwardSeasonHonours();
  const bool franchise = Franchise_IsActive() != 0;
  if (franchise) {
    Assess_RegularSeasonEnd();
    Assess_UpdateAttitudes();
    GMCareer_StoreSeasonWins();
    Assess_WriteHistory(0);
  }
  StatsDB_ArchiveSeason();
  // A query that holds just the end mark filters nothing, so every player's energy is set to 100.
  static const StatQuery kAll[] = {{QUERY_END, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, kAll, 0); s; s = StatsDB_NextMatch(s, kAll, 0))
    PR_SetI8(StatsDB_SlotRecord(s), PR_ENERGY, 100);
  // Needed by the tie groups below: the first team taken sets the percentage the others must
  // equal. TeamsOfLeague keeps this order.
  TeamDB_SortByField(TF_WIN_PCT);

  for (i32 l = 0; l < 2; ++l) {
    const LeagueTeams league = TeamsOfLeague(kLeagueLetters[l]);
    u8* winners[3] = {};
    for (i32 d = 0; d < 3; ++d) {
      TieGroup group;
      for (i32 k = 0; k < league.count; ++k) {
        if (league.team[k][TR_DIVISION] != kDivisionLetters[d]) continue;
        group.Offer(league.team[k]);
        Standings_BreakTie(group.list);
      }
      winners[d] = group.list[0];
    }
    TieGroup wild;
    for (i32 k = 0; k < league.count && wild.count < TEAM_LIST_CAPACITY; ++k) {
      u8* x = league.team[k];
      if (x == winners[0] || x == winners[1] || x == winners[2]) continue;
      wild.Offer(x);
    }
    Standings_BreakTie(wild.list);
    u8* seeded[4] = {winners[0], winners[1], winners[2], wild.list[0]};
    for (i32 k = 0; k < 4; ++k) {
      u8* t = seeded[k];
      if (!t) continue;
      const i32 team = Index(t);
      // The wild card has the fixed place 3; division winners get 0 to 2 below.
      i32 place = 3;
      if (k < 3) {
        // Key: wins + index / 30, so equal wins put the higher index ahead.
        const f32 key = static_cast<f32>(Wins(t)) + static_cast<f32>(team) / 30.0f;
        place = 0;
        for (i32 o = 0; o < 3; ++o) {
          if (o == k || !seeded[o]) continue;
          const f32 other = static_cast<f32>(Wins(seeded[o])) + static_cast<f32>(Index(seeded[o])) / 30.0f;
          // The place is the number of other winners with a key at least as high. With 95 wins at
          // index 12, 95 at index 20 and 90 wins, the places are 1, 0 and 2.
          if (other >= key) ++place;
        }
      }
      const bool user = Season_GetUserSlotOfTeam(team) >= 0;
      PutSeed(seeds, 4 * l + k, team, user ? Season_GetUserProfileOfTeam(team) : -1, place);
      // Done once for each user team that is seeded, and only in a franchise.
      if (user && franchise) {
        if (u8* career = Franchise_GetCareerRecord())
          career[GMC_PLAYOFF_APPEARANCES] = static_cast<u8>(static_cast<i8>(career[GMC_PLAYOFF_APPEARANCES]) + 1);
        GMCareer_AddManagerRating(5);
      }
    }
  }
  // Moves the division winner with the lowest place number into the league's third slot. Places 1,
  // 0, 2 become 1, 2, 0.
  for (i32 l = 0; l < 2; ++l) {
    i32 best = 4 * l;
    for (i32 k = 4 * l + 1; k < 4 * l + 3; ++k)
      if (SeedWord(seeds, k, 2) < SeedWord(seeds, best, 2)) best = k;
    if (best != 4 * l + 2) SwapSeeds(seeds, best, 4 * l + 2);
  }
  for (i32 l = 0; l < 2; ++l) {
    const u8* wild = TeamDB_GetTeam(SeedWord(seeds, 4 * l + 3, 0));
    const u8* third = TeamDB_GetTeam(SeedWord(seeds, 4 * l + 2, 0));
    // When the wild card in the fourth slot shares the division of the team in the third, another
    // winner is moved there: the second slot's team if it has strictly more wins, otherwise the
    // first slot's.
    if (!wild || !third || !SameDivision(wild, third)) continue;
    const u8* first = TeamDB_GetTeam(SeedWord(seeds, 4 * l, 0));
    const u8* second = TeamDB_GetTeam(SeedWord(seeds, 4 * l + 1, 0));
    const bool secondBetter = first && second && Wins(second) > Wins(first);
    SwapSeeds(seeds, 4 * l + 2, secondBetter ? 4 * l + 1 : 4 * l);
  }
  PlayoffSeed entries[PLAYOFFS_MAX_SEEDS];
  for (i32 k = 0; k < PLAYOFFS_MAX_SEEDS; ++k) entries[k] = {SeedWord(seeds, k, 0), SeedWord(seeds, k, 1), SeedWord(seeds, k, 2)};
  Playoffs_CreateFromSeason(record + SEASON_PLAYOFFS, entries);
}
