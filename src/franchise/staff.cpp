// The coach table: loading "COACHDB.stats" into the persistent image, the
// sort list, queries and fields, the role table and the small coach
// operations.
#include "franchise/staff.h"

#include <cstring>

#include "disc/skyfs.h"
#include "franchise/career.h"
#include "franchise/payroll.h"
#include "franchise/scout.h"
#include "league/franchise_state.h"
#include "league/heapsort.h"
#include "league/news.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "save/stickyram.h"

namespace {

// The loaded table: the first record in the image's coach block and the
// count; the sort list of record addresses (file order after a load) and
// the last sort's field. Rebuilt by each load; the records themselves are
// saved with the image, this state is not.
u8* sRecords = nullptr;
// Bounds both the records and the filled part of sSort; entries of sSort past it are stale after a
// clear and must not be read.
i32 sCount = 0;
// Sorting rearranges these addresses and never moves the records, so a coach pointer held
// elsewhere survives a sort.
u8* sSort[STICKYRAM_COACH_CAPACITY] = {};
i32 sLastSortField = 0;
// The coach every effect reads as neutral.
const u8 kBlankCoach[COACH_RECORD_SIZE] = {};

// name, letter, the user's coach of the role (coach draft)
StaffRoleInfo sRoles[STAFF_ROLE_COUNT] = {
    {"Manager", 'H', nullptr},               // STAFF_MANAGER
    {"Batting Coach", 'B', nullptr},         // STAFF_BATTING_COACH
    {"Pitching Coach", 'P', nullptr},        // STAFF_PITCHING_COACH
    {"Minor League Manager", 'M', nullptr},  // STAFF_MINOR_MANAGER
    {"Scout", 'S', nullptr},                 // STAFF_SCOUT
};
// The table is indexed by the STAFF_ role numbers, so a new role needs its row at the matching
// place.
static_assert(sizeof(sRoles) / sizeof(sRoles[0]) == STAFF_ROLE_COUNT);

// Field ids of the coach lists (372 is the name).
constexpr i32 F_ROLE = 373, F_TEAM = 374, F_BATTING = 375, F_PITCHING = 376, F_YEARS = 377,
              F_SALARY = 378, F_ASKING = 379, F_ID = 380;

// Ratings and team codes are signed bytes: 0xFF reads as -1, the team of a released coach.
i32 I8(const u8* c, u32 at) { return static_cast<i8>(c[at]); }
char Letter(const u8* c) { return static_cast<char>(c[COACH_ROLE]); }
i32 Id(const u8* c) { return static_cast<i16>(ReadLE16(c + COACH_ID)); }
// The coach's club code; a team byte outside -3..29 belongs to no club and
// matches no team query.
constexpr i32 NO_CLUB = 0x7FFF;
i32 Team(const u8* c) {
  const i32 t = I8(c, COACH_TEAM);
  return t >= -3 && t < 30 ? t : NO_CLUB;
}

i32 RoleOfLetter(char letter) {
  for (i32 r = 0; r < STAFF_ROLE_COUNT; ++r)
    if (sRoles[r].letter == letter) return r;
  return -1;
}

// Every term must hold, and a term with code 0 ends the list. A null query matches every coach,
// and codes other than role, team and id are passed over.
bool Matches(const u8* c, const StatQuery* query) {
  for (const StatQuery* q = query; q && q->code != 0; ++q) {
    if (q->code == F_ROLE && static_cast<u8>(Letter(c)) != static_cast<u8>(q->value)) return false;
    if (q->code == F_TEAM && Team(c) != q->value) return false;
    if (q->code == F_ID && Id(c) != q->value) return false;
  }
  return true;
}

// The sum of the name's 18 bytes as signed values, plus the year, taken
// modulo m into 0..m-1.
i32 NameYearMod(const u8* c, i32 m) {
  i32 sum = Franchise_GetYear();
  for (u32 i = 0; i < COACH_NAME_SIZE; ++i) sum += static_cast<i8>(c[COACH_NAME + i]);
  // The remainder keeps the sign of the sum, which signed name bytes can make negative. For a sum
  // of -7 and m = 5 it is -2, then 3 after adding m; the second % brings a sum that was already
  // positive back under m.
  return ((sum % m) + m) % m;
}

// The name and the role letter have no number to sort by; a request for them leaves both the order
// and the last sort field as they were.
bool IsSortable(i32 field) { return field >= F_TEAM && field <= F_ID; }

void Sort(i32 field, bool descending) {
  if (!IsSortable(field)) return;
  sLastSortField = field;
  struct Keyed {
    i32 key;
    u8* coach;
  };
  static Keyed keyed[STICKYRAM_COACH_CAPACITY];
  // The keys are taken once before sorting, so the asking salary is not worked out again at each
  // comparison.
  for (i32 i = 0; i < sCount; ++i) keyed[i] = {Staff_GetField(sSort[i], field), sSort[i]};
  // compare(a, b) < 0 when slot a belongs before slot b.
  StatsDB_HeapSortSlots(
      sCount, [](i32 k) -> Keyed& { return keyed[k - 1]; },
      [descending](i32 a, i32 b) {
        // The sort counts its slots from 1, hence the - 1.
        const i32 x = keyed[a - 1].key, y = keyed[b - 1].key;
        const i32 order = x < y ? -1 : (x > y ? 1 : 0);
        return descending ? -order : order;
      },
      [] {});
  for (i32 i = 0; i < sCount; ++i) sSort[i] = keyed[i].coach;
}

}  // namespace

// ---- The table ----

void CoachDB_Clear() {
  // Forgets the table without touching the image's bytes. The role coaches go too, because they
  // point to records in the block.
  sRecords = nullptr;
  sCount = 0;
  sLastSortField = 0;
  for (StaffRoleInfo& r : sRoles) r.coach = nullptr;
}

int CoachDB_LoadFromMemory(const u8* data, u32 size) {
  // Cleared before the checks, so refused data leaves an empty coach list while the block keeps
  // its bytes.
  CoachDB_Clear();
  u8* block = StickyRam_GetCoachTable();
  // The number of whole records that fit in the block after the header.
  const u32 room = block ? (StickyRam_GetBlockSize(StickyRamBlock::COACH_TABLE) - COACHDB_HEADER_SIZE) / COACH_RECORD_SIZE : 0;
  const char* fault = nullptr;
  u32 count = 0;
  // The order of the tests matters: the size is checked before the header is read and subtracted
  // from it, and the count is held to room before it is multiplied, so the product cannot
  // overflow.
  if (!block) fault = "the persistent image has no coach block";
  else if (!data || size < COACHDB_HEADER_SIZE) fault = "shorter than its 12-byte header";
  else if ((count = ReadLE32(data + COACHDB_COUNT_WORD)) > room) fault = "more coaches than the coach block holds";
  else if (size - COACHDB_HEADER_SIZE < count * COACH_RECORD_SIZE) fault = "shorter than its coaches";
  if (fault) {
    Sys_Printf("coachdb: %s refused: %s\n", COACHDB_ENTRY, fault);
    return 0;
  }
  const u32 bytes = COACHDB_HEADER_SIZE + count * COACH_RECORD_SIZE;
  std::memcpy(block, data, bytes);
  // Zeroes the rest of the block, so a shorter table leaves no coaches of the previous one in the
  // saved image.
  std::memset(block + bytes, 0, StickyRam_GetBlockSize(StickyRamBlock::COACH_TABLE) - bytes);
  sRecords = block + COACHDB_HEADER_SIZE;
  sCount = static_cast<i32>(count);
  for (i32 i = 0; i < sCount; ++i) sSort[i] = sRecords + COACH_RECORD_SIZE * static_cast<u32>(i);
  return 1;
}

void CoachDB_Load(int archive) {
  const u32 size = SkyFS_GetEntrySize(archive, COACHDB_ENTRY);
  if (size == 0) {
    CoachDB_Clear();
    Sys_Printf("coachdb: %s refused: missing from the archive\n", COACHDB_ENTRY);
    return;
  }
  // Read whole into a host buffer first, so a refused file changes nothing.
  static u8 buffer[STICKYRAM_COACH_TABLE_SIZE];
  // A file larger than the buffer is read only up to the buffer's size; the count check then
  // decides whether its coaches fit.
  const u32 want = size < sizeof(buffer) ? size : static_cast<u32>(sizeof(buffer));
  if (!SkyFS_ReadEntryPart(archive, COACHDB_ENTRY, buffer, 0, static_cast<i32>(want))) {
    CoachDB_Clear();
    Sys_Printf("coachdb: %s refused: could not be read\n", COACHDB_ENTRY);
    return;
  }
  if (CoachDB_LoadFromMemory(buffer, want)) Sys_Printf("coachdb: %d coaches\n", sCount);
}

// The index follows file order, unlike Staff_GetSortedCoach, whose slots follow the last sort.
u8* Staff_GetCoach(i32 index) {
  return index >= 0 && index < sCount ? sRecords + COACH_RECORD_SIZE * static_cast<u32>(index) : nullptr;
}
i32 Staff_GetCoachCount() { return sCount; }
const u8* Staff_GetBlankCoach() { return kBlankCoach; }
u8* Staff_GetSortedCoach(i32 slot) { return slot >= 0 && slot < sCount ? sSort[slot] : nullptr; }
i32 Staff_GetLastSortField() { return sLastSortField; }

u8* Staff_FindCoachById(i32 id) {
  for (i32 i = 0; i < sCount; ++i) {
    u8* c = sRecords + COACH_RECORD_SIZE * static_cast<u32>(i);
    if (Id(c) == id) return c;
  }
  return nullptr;
}

u8* Staff_GetTeamCoach(i32 team, i32 role) {
  // Codes below 0 are refused, so this cannot be used to find a coach without a club.
  if (team < 0 || team >= 30 || role < 0 || role >= STAFF_ROLE_COUNT) return nullptr;
  const u8 letter = static_cast<u8>(sRoles[role].letter);
  const u8 code = static_cast<u8>(static_cast<i8>(team));
  // The first match in file order wins. With no table loaded both pointers are null and equal, so
  // the loop does not run.
  for (u8 *c = sRecords, *end = sRecords + COACH_RECORD_SIZE * static_cast<u32>(sCount); c != end; c += COACH_RECORD_SIZE)
    if (c[COACH_TEAM] == code && c[COACH_ROLE] == letter) return c;
  return nullptr;
}

const StaffRoleInfo* Staff_GetRoleInfo(i32 role) { return role >= 0 && role < STAFF_ROLE_COUNT ? &sRoles[role] : nullptr; }

void Staff_SetUserRoleCoach(i32 role, u8* coach) {
  if (role >= 0 && role < STAFF_ROLE_COUNT) sRoles[role].coach = coach;
}

const char* Staff_GetRoleName(const u8* coach) {
  const i32 role = coach ? RoleOfLetter(Letter(coach)) : -1;
  return role >= 0 ? sRoles[role].name : nullptr;
}

// Walks the list in its current sort order, so a sort between two calls changes what comes next.
// skip counts the matches to pass over: 2 returns the third. A previous that is not in the list
// ends the walk with null.
u8* Staff_NextMatch(const u8* previous, const StatQuery* query, i32 skip) {
  i32 slot = 0;
  if (previous) {
    while (slot < sCount && sSort[slot] != previous) ++slot;
    ++slot;
  }
  for (; slot < sCount; ++slot) {
    if (!Matches(sSort[slot], query)) continue;
    if (skip-- <= 0) return sSort[slot];
  }
  return nullptr;
}

// ---- Fields ----

i32 Staff_GetField(const u8* coach, i32 field) {
  if (!coach) return 0;
  switch (field) {
    case F_TEAM: return I8(coach, COACH_TEAM);
    case F_BATTING: return I8(coach, COACH_BATTING);
    case F_PITCHING: return I8(coach, COACH_PITCHING);
    case F_YEARS: return I8(coach, COACH_CONTRACT_YEARS);
    case F_SALARY: return I8(coach, COACH_SALARY);
    // Worked out from the ratings, not read from the record.
    case F_ASKING: return Staff_GetSalaryDemand(coach);
    case F_ID: return Id(coach);
    default: return 0;  // the name (an address does not fit), the letter, unknown ids
  }
}

f32 Staff_GetFieldFloat(const u8* coach, i32 field) {
  return coach && field == F_ASKING ? static_cast<f32>(Staff_GetSalaryDemand(coach)) : 0.0f;
}

int Staff_IsIntegerField(i32 field) { return field <= F_ID ? 1 : 0; }

void Staff_SortByField(i32 field) { Sort(field, true); }
void Staff_SortByFieldAscending(i32 field) { Sort(field, false); }

// ---- Coach operations ----

void Staff_AssignToTeam(u8* coach, i32 team) {
  if (!coach) return;
  coach[COACH_TEAM] = static_cast<u8>(static_cast<i8>(team));
  const i32 role = RoleOfLetter(Letter(coach));
  // The role's pointer follows only assignments to the user's own club in a franchise.
  if (role >= 0 && Franchise_IsActive() && team == Franchise_GetUserTeam()) sRoles[role].coach = coach;
}

void Staff_Release(u8* coach) {
  if (!coach) return;
  // Posted while the record still names the club he is leaving; the next line overwrites it.
  if (Letter(coach) == 'H') Franchise_AddNewsEntry(NEWS_MANAGER_FIRED, Franchise_GetCurrentDate(), coach, 0);
  coach[COACH_TEAM] = static_cast<u8>(-1);
  coach[COACH_NEGOTIATING] = static_cast<u8>(-1);
  // His stored salary and years become his fresh demands, ready for the next club.
  coach[COACH_SALARY] = static_cast<u8>(Staff_GetSalaryDemand(coach));
  coach[COACH_YEARS_ASKED] = static_cast<u8>(Staff_GetYearsDemand(coach));
}

i32 Staff_GetSalaryDemand(const u8* coach) {
  if (!coach) return 1;
  // Ratings of 85 and 75 ask 160 / 10 = 16; a minor league manager with them asks 8 and a scout
  // 12. Each division drops its fraction, and the result is at least 1.
  i32 demand = (I8(coach, COACH_PITCHING) + I8(coach, COACH_BATTING)) / 10;
  if (Letter(coach) == 'M') demand /= 2;
  else if (Letter(coach) == 'S') demand = demand * 3 / 4;
  return demand < 1 ? 1 : demand;
}

// One to five years, fixed for a given name and season. Each new year adds one, and five wraps
// back to one.
i32 Staff_GetYearsDemand(const u8* coach) { return coach ? NameYearMod(coach, 5) + 1 : 1; }

f32 Staff_GetYearlyFactor(const u8* coach) {
  // Between 1.00 and 1.30: a remainder of 12 gives 1.12.
  return coach ? static_cast<f32>(100 + NameYearMod(coach, 31)) / 100.0f : 1.0f;
}

i32 Staff_GetValue(const u8* coach) {
  if (!coach) return 0;
  // The specialists count by their one skill, the other three roles by the average of both.
  switch (Letter(coach)) {
    case 'P': return I8(coach, COACH_PITCHING);
    case 'B': return I8(coach, COACH_BATTING);
    case 'H':
    case 'M':
    case 'S': return (I8(coach, COACH_PITCHING) + I8(coach, COACH_BATTING)) / 2;
    default: return 0;
  }
}

int Staff_IsCoachingEnabled() {
  const u8* career = GMCareer_GetRecord();
  return Franchise_IsActive() && career && static_cast<i8>(career[GMC_OPTIONS + FOPT_COACHING]) > 0;
}

void Staff_SetCoachingEnabled(int value) {
  if (u8* career = GMCareer_GetRecord()) career[GMC_OPTIONS + FOPT_COACHING] = static_cast<u8>(value);
}

int Staff_IsStaffComplete(i32 team) {
  const bool coaching = Staff_IsCoachingEnabled(), scouting = Scout_IsScoutingActive();
  // The roles to fill are a run of role numbers, with the scout last. With coaching off it starts
  // at the scout, with scouting off it stops before him, and with both off it is empty and the
  // staff counts as complete.
  const i32 first = coaching ? STAFF_MANAGER : STAFF_SCOUT;
  const i32 last = scouting ? STAFF_SCOUT : STAFF_MINOR_MANAGER;
  for (i32 role = first; role <= last; ++role)
    if (!Staff_GetTeamCoach(team, role)) return 0;
  return 1;
}

u8* Staff_FindReplacementManager(const u8* manager) {
  // The limit used outside a franchise or without a manager to replace.
  i32 budget = 999;
  if (Franchise_IsActive() && manager)
    budget = Payroll_GetBudgetBalance(TeamDB_GetTeam(I8(manager, COACH_TEAM)), 0) + Staff_GetSalaryDemand(manager);
  u8* best = nullptr;
  for (i32 i = 0; i < sCount; ++i) {
    u8* c = sRecords + COACH_RECORD_SIZE * static_cast<u32>(i);
    // Only managers without a club (-1) who ask no more than the budget are considered. The budget
    // includes the old manager's demand, so a balance of 3 and a demand of 16 allow up to 19. His
    // team byte finds the club, so ask before releasing him.
    if (I8(c, COACH_TEAM) != -1 || Letter(c) != 'H' || Staff_GetSalaryDemand(c) > budget) continue;
    if (!best || Staff_GetValue(c) >= Staff_GetValue(best)) best = c;  // a later coach wins ties
  }
  return best;
}
