// Contract extensions of the computer clubs in a franchise: at mid-season a
// club ranks the players in the last year of their contracts it would miss
// most, and in the second half offers them extensions a few at a time while
// it can afford them. The list lives in the season record, so it is saved:
// each entry names its player by his index in the league table, never by
// address, and an entry that no longer names one of the club's players is
// passed over.
#include <algorithm>

#include "base/rand.h"
#include "franchise/contract.h"
#include "franchise/payroll.h"
#include "league/franchise_state.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/cpugm.h"
#include "roster/roster_local.h"
#include "roster/roster_moves.h"
#include "roster/team_rating.h"
#include "season/season.h"
#include "season/season_record.h"

static_assert(SEASON_EXTENSIONS + 30 * CPUGM_EXTENSION_CLUB_SIZE == SEASON_EXTENSION_COUNTS);
static_assert(SEASON_EXTENSION_COUNTS + 30 * 4 == SEASON_TRADING_BLOCK_NEWS);

namespace {

constexpr u32 ENTRY_PLAYER = 0, ENTRY_DONE = 4, ENTRY_OFFERS = 8;
constexpr i32 CANDIDATES_KEPT = 32;
constexpr i32 OFFERS_PER_CALL = 2;

u8* ClubArea(i32 club) {
  u8* record = Season_GetRecord();
  if (!record || club < 0 || club >= 30) return nullptr;
  return record + SEASON_EXTENSIONS + CPUGM_EXTENSION_CLUB_SIZE * static_cast<u32>(club);
}

u8* CountOf(i32 club) { return Season_GetRecord() + SEASON_EXTENSION_COUNTS + 4 * static_cast<u32>(club); }

i32 Overall(const PlayerRecord* r) { return r ? PR_GetU8(r, PR_OVERALL) : 0; }
i32 Potential(const PlayerRecord* r) { return r ? PR_GetU8(r, PR_POTENTIAL) : 0; }

// The role a pitcher's extension is weighed against: a starter or middle
// man against the long men, a setup man against the middle men, a closer
// against the setup men; 0 for any other letter.
char ComparisonRole(char role) {
  switch (role) {
    case 'S':
    case 'M': return 'L';
    case 'U': return 'M';
    case 'C': return 'U';
    default: return 0;
  }
}

}  // namespace

PlayerRecord* CpuGM_BestPitcherWithRole(i32 club, char role) {
  return Roster_BestOfClub(
      club, [role](const PlayerRecord* r) { return Roster_IsActiveMajor(r) && PR_IsPitcher(r) && PR_GetChar(r, PR_STAFF_ROLE) == role; },
      [](const PlayerRecord* r) { return Overall(r); });
}

i32 CpuGM_ExtensionValue(PlayerRecord* p, i32 club) {
  // Nobody to compare with counts as overall 0 and potential 0: a player
  // nobody can replace is well worth keeping.
  i32 v = 0;
  if (!PR_IsPitcher(p)) {
    const i32 team = PR_GetI8(p, PR_TEAM);
    PR_SetI8(p, PR_TEAM, -1);
    const PlayerRecord* b = RosterAI_PlayerForPosition(club, PR_GetI8(p, PR_POSITION));
    PR_SetI8(p, PR_TEAM, team);
    v = (Potential(p) - Potential(b)) / 2 + (Overall(p) - Overall(b));
  } else {
    const char role = ComparisonRole(PR_GetChar(p, PR_STAFF_ROLE));
    const PlayerRecord* c = role ? CpuGM_BestPitcherWithRole(club, role) : nullptr;
    if (!c) c = Roster_FindBestForPosition(club, ROSTER_CODE_STARTER, 0);
    const PlayerRecord* d = c && !Roster_IsMajor(c) ? c : Roster_FindBestForPosition(club, ROSTER_CODE_STARTER, 0);
    v = (Potential(p) - (Potential(c) + Potential(d)) / 2) / 2 + (Overall(p) - (Overall(c) + Overall(d)) / 2);
  }
  return static_cast<i32>(v * (1.0 + PR_GetI8(p, PR_TEAM_MOOD_A) / 400.0));
}

void CpuGM_BuildExtensionList(i32 club) {
  u8* area = ClubArea(club);
  if (!area) return;
  struct Candidate {
    i32 index;
    i32 value;
  } kept[CANDIDATES_KEPT];
  i32 n = 0;
  Roster_ForEachOfClub(club, [&](PlayerRecord* r) {
    if (n >= CANDIDATES_KEPT || !Roster_IsActiveMajor(r)) return;
    const i32 v = CpuGM_ExtensionValue(r, club);
    if (PR_GetI8(r, PR_CONTRACT_YEARS) == 1 && v >= 5 && PR_GetI8(r, PR_TEAM_MOOD_A) >= -39)
      kept[n++] = {StatsDB_GetRecordIndex(r), v};
  });
  std::stable_sort(kept, kept + n, [](const Candidate& a, const Candidate& b) { return a.value > b.value; });
  for (i32 i = 0; i < CPUGM_EXTENSION_ENTRIES; ++i) {
    u8* e = area + CPUGM_EXTENSION_ENTRY_SIZE * static_cast<u32>(i);
    WriteLE32(e + ENTRY_PLAYER, i < n ? static_cast<u32>(kept[i].index) : CPUGM_EXTENSION_NONE);
    WriteLE32(e + ENTRY_DONE, 0);
    WriteLE32(e + ENTRY_OFFERS, 0);
  }
  WriteLE32(CountOf(club), static_cast<u32>(n));
}

PlayerRecord* CpuGM_GetExtensionPlayer(i32 club, i32 i) {
  const u8* area = ClubArea(club);
  if (!area || i < 0 || i >= CPUGM_EXTENSION_ENTRIES) return nullptr;
  const u32 index = ReadLE32(area + CPUGM_EXTENSION_ENTRY_SIZE * static_cast<u32>(i) + ENTRY_PLAYER);
  if (index >= StatsDB_GetViewCount(StatsDB_GetCurrentView())) return nullptr;  // none is 0x80000000
  PlayerRecord* p = StatsDB_GetRecordByIndex(static_cast<i32>(index));
  return PR_GetI8(p, PR_TEAM) == club ? p : nullptr;
}

void CpuGM_OfferExtensions(i32 club) {
  u8* area = ClubArea(club);
  const i32 season = Season_GetGamesPerTeam();
  if (!area || season <= 0 || !Payroll_IsActive()) return;
  if (Rand_Int(&gRandSecond) % 100 > 3240 / season) return;
  if (Payroll_GetBudgetBalance(TeamDB_GetTeam(club), 0) < 0) return;
  const u32 count = ReadLE32(CountOf(club));
  i32 offers = 0;
  for (i32 i = 0; static_cast<u32>(i) < count && i < CPUGM_EXTENSION_ENTRIES && offers < OFFERS_PER_CALL; ++i) {
    if (static_cast<f64>(Payroll_GetSpendable(club)) < 0.1 * static_cast<f64>(Payroll_GetExpectedIncome(club))) break;
    PlayerRecord* p = CpuGM_GetExtensionPlayer(club, i);
    if (!p) continue;
    u8* e = area + CPUGM_EXTENSION_ENTRY_SIZE * static_cast<u32>(i);
    const u32 made = ReadLE32(e + ENTRY_OFFERS);
    if (!ReadLE32(e + ENTRY_DONE) && made < CPUGM_EXTENSION_MAX_OFFERS) {
      Contract_CpuExtend(club, p);
      WriteLE32(e + ENTRY_OFFERS, made + 1);
      ++offers;
    }
    if (PR_GetI8(p, PR_CONTRACT_YEARS) >= 2) WriteLE32(e + ENTRY_DONE, 1);
  }
}
