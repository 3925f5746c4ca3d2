// The user profile database: the user block loaded from
// "UserRecords.stats", the built-in "NO USER" and "CPU" records, profile
// creation, deletion and stepping, the selected profile, and the user view
// the list views walk and sort.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "base/mem.h"
#include "base/str_format.h"
#include "disc/skyfs.h"
#include "frontend/pregame.h"
#include "platform/sys.h"
#include "screens/profile.h"
#include "screens/profile_local.h"
#include "screens/tendency.h"

namespace {

// The user block: the file image (header and N records), the pitch-log
// ring, the log index and N counter sets, laid out as saved. Built by the
// start-up load; its saved part is restored in place by the settings load.
u8 sBlock[USER_BLOCK_MAX_SIZE];

// Kept beside the block, in memory only: cleared by every load.
struct ProfileState {
  i32 count;                   // N, 0 before a load
  u8 sort[USER_MAX_RECORDS];   // the user view: record indices in view order
  i32 selected;                // the profile the screens show
  i32 target;                  // the profile being renamed or deleted
  // SortView stores it before sorting, because Before receives only two record indices and the
  // direction.
  i32 sortField;
  u32 sequence;                // the last log sequence number given
  u32 writeEntry;              // the ring entry the next game starts at
};
ProfileState s;

// The built-in records and their counter sets: credited until power-off,
// never saved.
u8 sNoUser[USER_RECORD_SIZE];
u8 sCpu[USER_RECORD_SIZE];
u8 sNoUserCounters[PITCH_COUNTER_SET_SIZE];
u8 sCpuCounters[PITCH_COUNTER_SET_SIZE];

// Record i starts where a file of i records would end. The index counts from 0, so profile index 3
// is Record(2). There is no range check; callers must keep i below the number of records.
u8* Record(i32 i) { return sBlock + UserBlock_FileSize(static_cast<u32>(i)); }
// The counter sets' position depends on N, so s.count must be set before this is used.
u8* Counters(i32 i) {
  return sBlock + UserBlock_CountersOffset(static_cast<u32>(s.count)) + PITCH_COUNTER_SET_SIZE * static_cast<u32>(i);
}
u16 IdOf(const u8* record) { return ReadLE16(record + USER_ID); }
i16 I16(const u8* record, u32 at) { return static_cast<i16>(ReadLE16(record + at)); }
bool IsFree(i32 i) { return IdOf(Record(i)) == USER_ID_FREE; }

// The copied lengths 8 and 4 include the terminating zero. "NO USER" keeps the id 0 left by the
// memset, which sets it apart from the profiles, whose ids start at 1.
void ResetBuiltIn() {
  std::memset(sNoUser, 0, sizeof sNoUser);
  std::memset(sCpu, 0, sizeof sCpu);
  std::memcpy(sNoUser + USER_NAME, "NO USER", 8);
  WriteLE16(sCpu + USER_ID, USER_ID_CPU);
  std::memcpy(sCpu + USER_NAME, "CPU", 4);
  std::memset(sNoUserCounters, 0, sizeof sNoUserCounters);
  std::memset(sCpuCounters, 0, sizeof sCpuCounters);
}

void FreeRecord(u8* record) {
  std::memset(record, 0, USER_RECORD_SIZE);
  WriteLE16(record + USER_ID, USER_ID_FREE);
}

// The record index of a record of the file, -1 for any other address.
i32 IndexOfRecord(const u8* record) {
  // Compares addresses, not ids, so the built-in records, null and pointers into the middle of a
  // record all give -1.
  for (i32 i = 0; i < s.count; ++i)
    if (Record(i) == record) return i;
  return -1;
}

// ---- Record checks (UserRec_ValidateBlock) ----

// The player entries (kinds 0-8, 25-33) and the team entries (9-24,
// 34-42) as ranges of the record.
struct EntryTable {
  u32 offset;
  u32 count;
  u32 size;
  u32 team;
};
// Each row gives where the entries start, how many there are, the bytes from one to the next and
// where the team word sits in an entry. ValidateRecord tells player entries from team entries by
// their size, so the two sizes must differ.
constexpr EntryTable kEntryTables[] = {
    {USER_SEASON_AWARDS, 9, USER_PLAYER_ACHIEVEMENT_SIZE, ACH_PLAYER_TEAM},
    {USER_TEAM_MARKS, 16, USER_TEAM_ACHIEVEMENT_SIZE, ACH_TEAM_TEAM},
    {USER_GAME_MARKS, 9, USER_PLAYER_ACHIEVEMENT_SIZE, ACH_PLAYER_TEAM},
    {USER_TEAM_GAME_MARKS, 9, USER_TEAM_ACHIEVEMENT_SIZE, ACH_TEAM_TEAM},
};
constexpr i16 NO_TEAM = -1;
constexpr i16 LAST_TEAM = 42;

// A name ends at its 12th byte at the latest and keeps no control bytes.
i32 CleanName(u8* name, u32 size) {
  i32 mended = 0;
  if (name[size - 1] != 0) {
    name[size - 1] = 0;
    ++mended;
  }
  u32 length = 0;
  while (length < size && name[length] != 0) ++length;
  // Compacts in place: out never passes i, so no byte is overwritten before it is read. The bytes
  // A, 7, B become AB and count as one mended value. The bytes are unsigned, so codes from 128 up
  // are kept.
  u32 out = 0;
  for (u32 i = 0; i < length; ++i)
    if (name[i] >= 32) name[out++] = name[i];
  if (out != length) ++mended;
  std::memset(name + out, 0, size - out);
  return mended;
}

i32 ValidateRecord(i32 index) {
  u8* r = Record(index);
  const u16 id = IdOf(r);
  if (id == USER_ID_FREE) return 0;
  // Slot and id are tied: the record at index 3 must carry id 4. Other code uses the id as the
  // profile index, so a record with a different id is freed whole, which counts as one mended
  // value.
  if (id != index + 1) {
    FreeRecord(r);
    return 1;
  }
  i32 mended = CleanName(r + USER_NAME, USER_NAME_SIZE);
  for (const EntryTable& t : kEntryTables) {
    for (u32 k = 0; k < t.count; ++k) {
      u8* e = r + t.offset + k * t.size;
      // Level and team are read signed, so a word of 0xFFFF is -1: a refused level, which becomes
      // 0, but an accepted team.
      const i16 level = static_cast<i16>(ReadLE16(e + ACH_LEVEL));
      if (level < 0 || level > 3) {
        WriteLE16(e + ACH_LEVEL, 0);
        ++mended;
      }
      const i16 team = static_cast<i16>(ReadLE16(e + t.team));
      if (team != NO_TEAM && (team < 0 || team > LAST_TEAM)) {
        WriteLE16(e + t.team, static_cast<u16>(NO_TEAM));
        ++mended;
      }
      if (t.size == USER_PLAYER_ACHIEVEMENT_SIZE) mended += CleanName(e + ACH_PLAYER_NAME, USER_NAME_SIZE);
    }
  }
  return mended;
}

// ---- Field values ----

enum UserFieldKind : u8 { UFIELD_ID = 0, UFIELD_I16 = 1, UFIELD_INT = 2, UFIELD_REAL = 3, UFIELD_TEXT = 4 };
constexpr i32 FIRST_USER_FIELD = 321;
constexpr i32 LAST_USER_FIELD = 371;

// Fields 330 and 333 to 366 are computed rather than stored in the record; they are not listed and
// fall to UFIELD_INT.
UserFieldKind KindOf(i32 field) {
  switch (field) {
    case 321: case 367: case 368: case 369: case 370: return UFIELD_TEXT;
    case 322: return UFIELD_ID;
    case 325: case 371: return UFIELD_REAL;
    case 323: case 324: case 326: case 327: case 328: case 329: case 331: case 332: return UFIELD_I16;
    default: return UFIELD_INT;
  }
}

u32 OffsetOf(i32 field) {
  switch (field) {
    case 323: return USER_WINS;
    case 324: return USER_LOSSES;
    case 326: return USER_HOME_RUNS;
    case 327: return USER_RUNS;
    case 328: return USER_HITS;
    case 329: return USER_AT_BATS;
    default: return USER_ID;  // 331 and 332 sort by the id word
  }
}

f32 WinningPct(const u8* r) {
  const i32 wins = I16(r, USER_WINS);
  const i32 games = wins + I16(r, USER_LOSSES);
  // Without games the division would be by zero. Three wins and one loss give 0.75.
  if (wins == 0 || games == 0) return 0.0f;
  return static_cast<f32>(wins) / static_cast<f32>(games);
}

i32 BattingAverage(const u8* r) {
  const i32 atBats = I16(r, USER_AT_BATS);
  if (atBats == 0) return 0;
  // The average is in thousandths, rounded half away from zero: 27 hits in 80 at-bats make 337.5
  // and give 338. The real constant keeps the fraction that integer division would drop.
  const f64 avg = 1000.0 * I16(r, USER_HITS) / atBats;
  return static_cast<i32>(avg < 0 ? avg - 0.5 : avg + 0.5);
}

// ---- The user view's sort ----
bool Before(u8 a, u8 b, bool descending) {
  const u8* ra = Record(a);
  const u8* rb = Record(b);
  const i32 f = s.sortField;
  i32 c = 0;
  switch (KindOf(f)) {
    case UFIELD_TEXT: c = std::strcmp(UserRec_GetTextField(ra, f), UserRec_GetTextField(rb, f)); break;
    case UFIELD_REAL: {
      const f32 d = UserRec_GetFloatField(ra, f) - UserRec_GetFloatField(rb, f);
      // Only the sign is kept, because converting the difference to an integer would turn 0.25
      // into 0 and make different percentages tie.
      c = d > 0 ? 1 : (d < 0 ? -1 : 0);
      break;
    }
    default: c = UserRec_GetIntField(ra, f) - UserRec_GetIntField(rb, f); break;
  }
  // The comparison is strict both ways: equal values give false, as std::stable_sort requires, and
  // keep the order they had.
  return descending ? c > 0 : c < 0;
}

void SortView(i32 field, bool descending) {
  s.sortField = field;
  // Only the one-byte indices move; the records stay in place, so profile indices and record
  // pointers remain valid. Sorting by name and then by wins leaves profiles with equal wins in
  // name order.
  std::stable_sort(s.sort, s.sort + s.count, [descending](u8 a, u8 b) { return Before(a, b, descending); });
}

bool PassesQuery(const u8* r, const StatQuery* query) {
  if (!query) return true;
  const u16 id = IdOf(r);
  // Every term with code 322 must pass, and other codes are ignored. The array carries no length,
  // so it must end with QUERY_END.
  for (const StatQuery* t = query; t->code != QUERY_END; ++t) {
    if (t->code != 322) continue;
    if (t->value == 1 && id != USER_ID_FREE) return false;
    if (t->value == 2 && (id == 0 || id == USER_ID_FREE)) return false;
    if (t->value == 3 && id == USER_ID_FREE) return false;
  }
  return true;
}

i32 StepOnce(i32 index, i32 delta, i32 low) {
  index += delta;
  // Past either end the step lands on the opposite one: with low 0, down from 0 gives 10 and up
  // from 10 gives 0.
  if (index < low) return USER_MAX_RECORDS;
  if (index > USER_MAX_RECORDS) return low;
  return index;
}

}  // namespace

// ---- Loading and the save block ----

void UserRec_Load(int archive) {
  const u32 size = SkyFS_GetEntrySize(archive, USER_RECORDS_ENTRY);
  // Read under a mark: the block keeps its own copy, checked first.
  Mem_PushMark();
  const u8* data = size ? static_cast<const u8*>(SkyFS_LoadEntry(archive, USER_RECORDS_ENTRY, "UserRec1")) : nullptr;
  // A missing entry arrives as null with size 0 and is refused, so free profiles exist even
  // without the file.
  UserRec_LoadImage(data, data ? size : 0);
  Mem_PopMark(0);
}

int UserRec_LoadImage(const u8* data, u32 size) {
  s = ProfileState{};
  ResetBuiltIn();
  std::memset(sBlock, 0, sizeof sBlock);
  u32 n = 0;
  if (data && size >= USER_FILE_HEADER_SIZE) n = ReadLE32(data + USER_FILE_COUNT_WORD);
  // The range of n is tested before UserBlock_FileSize(n), so a huge count cannot overflow the
  // size. An image longer than its records is accepted, but only the header and records are
  // copied; the ring, index and counters stay zero.
  const bool taken = data && size >= USER_FILE_HEADER_SIZE && n >= 1 && n <= USER_MAX_RECORDS &&
                     UserBlock_FileSize(n) <= size;
  if (taken) {
    std::memcpy(sBlock, data, UserBlock_FileSize(n));
  } else {
    char line[160];
    Str_Format(line, sizeof line, "UserRec_Load: %s refused (%u bytes, %u records); 10 free profiles\n",
               USER_RECORDS_ENTRY, size, n);
    Sys_Print(line);
    n = USER_MAX_RECORDS;
    WriteLE32(sBlock, USER_RECORD_SIZE);
    WriteLE32(sBlock + 4, 1);
    WriteLE32(sBlock + USER_FILE_COUNT_WORD, n);
    for (u32 i = 0; i < n; ++i) FreeRecord(Record(static_cast<i32>(i)));
  }
  // Must be set before UserRec_ValidateBlock, which loops up to it, and while it is 0
  // UserBlock_GetRing and UserBlock_GetIndex return null. The view then starts in file order.
  s.count = static_cast<i32>(n);
  for (i32 i = 0; i < s.count; ++i) s.sort[i] = static_cast<u8>(i);
  UserRec_ValidateBlock();
  return taken ? 1 : 0;
}

i32 UserRec_ValidateBlock() {
  i32 mended = 0;
  for (i32 i = 0; i < s.count; ++i) mended += ValidateRecord(i);
  return mended + Tendency_ValidateLogs();
}

u8* UserRec_GetSaveBlock(u32* size) {
  if (size) *size = UserRec_GetSaveSize();
  // This points into the live block, so a restore overwrites the current records and must be
  // followed by UserRec_ValidateBlock. The header is not part of it, so a restore leaves N as
  // loaded.
  return sBlock + USER_FILE_HEADER_SIZE;
}
u32 UserRec_GetSaveSize() { return s.count ? UserBlock_SaveSize(static_cast<u32>(s.count)) : 0; }
i32 UserRec_GetCount() { return s.count; }

u8* UserBlock_GetRing() { return s.count ? sBlock + UserBlock_RingOffset(static_cast<u32>(s.count)) : nullptr; }
u8* UserBlock_GetIndex() { return s.count ? sBlock + UserBlock_IndexOffset(static_cast<u32>(s.count)) : nullptr; }
u32 UserBlock_GetSequence() { return s.sequence; }
void UserBlock_SetSequence(u32 sequence) { s.sequence = sequence; }
u32 UserBlock_GetWriteEntry() { return s.writeEntry; }
void UserBlock_SetWriteEntry(u32 entry) { s.writeEntry = entry < PITCH_LOG_RING_ENTRIES ? entry : 0; }

// ---- Records by profile index ----

u8* Profile_GetUser(i32 index) {
  if (index == 0 || index == -2) return sNoUser;
  if (index == -1) return sCpu;
  // A free slot gives its record too, so a non-null result does not mean that the profile is in
  // use; Profile_ValidateIndex tests that.
  if (index >= 1 && index <= s.count) return Record(index - 1);
  return nullptr;
}

u8* Profile_GetPitchCounters(i32 index) {
  if (index == 0 || index == -2) return sNoUserCounters;
  if (index == -1) return sCpuCounters;
  if (index >= 1 && index <= s.count) return Counters(index - 1);
  return nullptr;
}

i32 Profile_ValidateIndex(i32 index) {
  if (index == -1) return -1;
  if (index >= 1 && index <= s.count && !IsFree(index - 1)) return index;
  return 0;
}

i32 Profile_CountUsers() {
  i32 n = 0;
  for (i32 i = 0; i < s.count; ++i) n += static_cast<i16>(IdOf(Record(i))) > 0 ? 1 : 0;
  return n;
}

u8* Profile_CreateUser() {
  for (i32 i = 0; i < s.count; ++i) {
    if (!IsFree(i)) continue;
    u8* r = Record(i);
    std::memset(r, 0, USER_RECORD_SIZE);
    // The id must match the slot, or the next UserRec_ValidateBlock would free the record again.
    WriteLE16(r + USER_ID, static_cast<u16>(i + 1));
    // A new profile starts clean, whatever an earlier one in the slot
    // logged.
    Tendency_ForgetUser(i + 1);
    return r;
  }
  return nullptr;
}

void Profile_DeleteUser(u8* record) {
  // The built-in records and null give -1 here and are left alone.
  const i32 i = IndexOfRecord(record);
  if (i < 0) return;
  FreeRecord(record);
  Tendency_ForgetUser(i + 1);
  // The next game must not credit a free slot.
  if (u8* pregame = Pregame_GetSettings()) {
    for (const u32 at : {PREGAME_OFFSET_AWAY_USER, PREGAME_OFFSET_HOME_USER})
      if (static_cast<i32>(ReadLE32(pregame + at)) == i + 1) WriteLE32(pregame + at, 0);
  }
}

i32 Profile_StepUser(i32 index, i32 delta, i32 allowComputer) {
  const i32 low = allowComputer ? -1 : 0;
  // Only the sign of delta counts, and 0 steps up.
  const i32 step = delta >= 0 ? 1 : -1;
  // Every stop of the cycle is tried at most once.
  for (i32 tries = 0; tries <= USER_MAX_RECORDS + 1; ++tries) {
    index = StepOnce(index, step, low);
    // The built-in stops need no record check. With profiles 2 and 5 in use, stepping up from 2
    // passes 3 and 4 and gives 5; the next step passes 6 to 10, wraps and stops at low.
    if (index <= 0) return index;
    if (index <= s.count && !IsFree(index - 1)) return index;
  }
  return 0;
}

i32 Profile_StepUserExcluding(i32 index, i32 delta, const i32* excluded, i32 count, i32 allowComputer) {
  auto held = [excluded, count](i32 i) {
    for (i32 k = 0; excluded && k < count; ++k)
      if (excluded[k] == i) return true;
    return false;
  };
  // The cycle contains 0, which ends the search, so when every profile is held the result is 0 or
  // -1.
  i32 next = Profile_StepUser(index, delta, allowComputer);
  for (i32 tries = 0; tries <= USER_MAX_RECORDS + 1 && next > 0 && held(next); ++tries)
    next = Profile_StepUser(next, delta, allowComputer);
  return next;
}

void Profile_EnsureDefaultUser() {
  for (i32 i = 1; i <= 9 && i <= s.count; ++i)
    if (static_cast<i16>(IdOf(Record(i - 1))) > 0) return;
  u8* r = Profile_CreateUser();
  if (!r) return;
  std::memcpy(r + USER_NAME, "USER0", 6);
  // The new record's id is also its profile index, so it can be stored as the selection.
  s.selected = IdOf(r);
}

u8* Profile_GetSelectedUser() { return Profile_GetUser(s.selected); }
i32 Profile_GetSelectedIndex() { return s.selected; }
void Profile_SetSelectedIndex(i32 index) { s.selected = index; }
i32 Profile_GetTargetIndex() { return s.target; }
void Profile_SetTargetIndex(i32 index) { s.target = index; }

// ---- A record's values ----

const char* UserRec_GetName(const u8* record) {
  return record ? reinterpret_cast<const char*>(record + USER_NAME) : nullptr;
}

i32 UserRec_GetLastTenWins(const u8* record) {
  if (!record) return 0;
  // A set bit is a win. Each pass of the loop clears the lowest set bit, so it runs once per win:
  // 0b1011 gives 3. Bits of games not yet played are 0 and add nothing.
  u32 bits = ReadLE32(record + USER_RECENT_RESULTS) & 0x3FFu;
  i32 n = 0;
  for (; bits; bits &= bits - 1) ++n;
  return n;
}

i32 UserRec_GetStreak(const u8* record) {
  if (!record) return 0;
  const u32 results = ReadLE32(record + USER_RECENT_RESULTS);
  // Unused result bits are 0 and would read as losses, so the number of games bounds the run:
  // after two losses alone the streak is -2, not -32. Bit 0 is the latest game, so results ending
  // in 0111 after four games give +3. The limit of 32 also keeps the shift inside the word.
  const i32 games = std::min(32, std::max(0, I16(record, USER_WINS) + I16(record, USER_LOSSES)));
  if (games == 0) return 0;
  const u32 latest = results & 1u;
  i32 n = 0;
  while (n < games && ((results >> n) & 1u) == latest) ++n;
  return latest ? n : -n;
}

// ---- User fields ----

i32 UserRec_GetIntField(const void* record, i32 field) {
  const u8* r = static_cast<const u8*>(record);
  if (!r || field < FIRST_USER_FIELD || field > LAST_USER_FIELD) return 0;
  if (field == 330) return BattingAverage(r);
  // The record is not passed on: these values come from the tendency analysis and do not tell one
  // record from another.
  if (field >= 333 && field <= 349) return Tendency_GetAvgByKind(field - 333);
  if (field >= 350 && field <= 366) return Tendency_GetSlgByKind(field - 350);
  if (KindOf(field) == UFIELD_I16) return I16(r, OffsetOf(field));
  return 0;
}

f32 UserRec_GetFloatField(const void* record, i32 field) {
  const u8* r = static_cast<const u8*>(record);
  if (!r) return 0.0f;
  if (field == 325) return WinningPct(r);
  if (field == 371) return Tendency_GetSwingsAtBallsPct();
  return 0.0f;
}

const char* UserRec_GetTextField(const void* record, i32 field) {
  const u8* r = static_cast<const u8*>(record);
  if (!r) return "";
  switch (field) {
    case 321: return reinterpret_cast<const char*>(r + USER_NAME);
    case 367: return Tendency_GetBestPitchName();
    case 368: return Tendency_GetBestZoneName();
    case 369: return Tendency_GetWorstPitchName();
    case 370: return Tendency_GetWorstZoneName();
    default: return "";
  }
}

int UserRec_IsIntegerField(i32 field) {
  if (field < FIRST_USER_FIELD || field > LAST_USER_FIELD) return 1;
  return KindOf(field) == UFIELD_REAL ? 0 : 1;
}

void UserRec_SortDescending(i32 field) { SortView(field, true); }
void UserRec_SortAscending(i32 field) { SortView(field, false); }

u8* UserRec_NextMatch(const u8* previous, const StatQuery* query, i32 skip) {
  i32 slot = 0;
  if (previous) {
    // The walk goes on from the position in the view, not from the record index: with the view 2,
    // 0, 1 and record 0 as previous, record 1 comes next. A sort between two calls therefore
    // changes what follows.
    const i32 index = IndexOfRecord(previous);
    if (index < 0) return nullptr;
    while (slot < s.count && s.sort[slot] != index) ++slot;
    ++slot;
  }
  for (; slot < s.count; ++slot) {
    u8* r = Record(s.sort[slot]);
    if (!PassesQuery(r, query)) continue;
    if (skip <= 0) return r;
    --skip;
  }
  return nullptr;
}
