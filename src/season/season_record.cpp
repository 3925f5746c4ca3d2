// The season record's field table, its entry references, and the check a
// loaded record passes before it is attached: a record from a memory card
// is outside data, and the season's walks, references and the news ring
// rely on what is checked here.
#include "season/season_record.h"

#include <cstring>

#include "base/str_format.h"
#include "frontend/movie.h"
#include "league/news.h"
#include "season/calendar.h"
#include "season/season.h"
#include "season/season_local.h"

namespace {

// The reason of the last refusal; rewritten by every check that refuses.
char sReason[160];

// The text goes into the one shared sReason buffer, so a caller reads or copies a reason before
// the next refusal overwrites it. An argument must not itself point into sReason; the nested
// reasons passed here come from Calendar_CheckDate, whose results are string literals.
template <class... Args>
const char* Refuse(const char* format, const Args&... args) {
  Str_Format(sReason, sizeof sReason, format, args...);
  return sReason;
}

// The symbol table ends at a row with a null name. The first row with this id decides: its name
// must end in "_Menu" and be longer than that suffix, which also keeps n - 5 from wrapping below
// zero.
bool IsMenuSymbol(u16 id) {
  for (u32 i = 0; gFlashSymbolTable[i].name; ++i) {
    if (gFlashSymbolTable[i].id != id) continue;
    const char* name = gFlashSymbolTable[i].name;
    const std::size_t n = std::strlen(name);
    return n > 5 && std::strcmp(name + n - 5, "_Menu") == 0;
  }
  return false;
}

// A zero word means no entry and passes. Anything else has to resolve through
// Season_GetReferencedEntry, which depends on the record's entry count.
const char* CheckReference(const u8* record, u32 at, const char* name) {
  const u32 ref = ReadLE32(record + at);
  if (ref != 0 && !Season_GetReferencedEntry(record, ref))
    return Refuse("%s %u is not a schedule entry in use", name, ref);
  return nullptr;
}

}  // namespace

// The i64 result holds both readings of a 4-byte word: 0xFFFFFFFF comes back as -1 from a signed
// field and as 4294967295 from an unsigned one. The index is not checked against field.count.
i64 SeasonRecord_ReadField(const u8* record, const SeasonRecordField& field, u32 index) {
  const u8* p = record + field.offset + index * field.size;
  switch (field.size) {
    case 1: return field.isSigned ? static_cast<i8>(p[0]) : p[0];
    case 2: return field.isSigned ? static_cast<i16>(ReadLE16(p)) : ReadLE16(p);
    default: return field.isSigned ? static_cast<i32>(ReadLE32(p)) : static_cast<i64>(ReadLE32(p));
  }
}

// The value is cut to the field's width, so signedness needs no branch: -1 in a 2-byte field is
// stored as 0xFFFF, and ReadField turns it back into -1 or 65535 by the row's isSigned.
void SeasonRecord_WriteField(u8* record, const SeasonRecordField& field, u32 index, i64 value) {
  u8* p = record + field.offset + index * field.size;
  switch (field.size) {
    case 1: p[0] = static_cast<u8>(value); break;
    case 2: WriteLE16(p, static_cast<u16>(value)); break;
    default: WriteLE32(p, static_cast<u32>(value)); break;
  }
}

// The comparison is unsigned, so a word such as 0xFFFFFFFF is held to 2431 too instead of turning
// into a negative count.
i32 Season_EntryCount(const u8* record) {
  const u32 n = ReadLE32(record + SEASON_ENTRY_COUNT);
  return n > static_cast<u32>(SCHEDULE_CAPACITY) ? SCHEDULE_CAPACITY : static_cast<i32>(n);
}

// References below 532, 0 among them, are refused before the subtraction could wrap. With three
// entries in use, 552 gives at = 20 and names entry 2; 537 is not on a 10-byte boundary and 562 is
// past the last entry, so both give null.
const u8* Season_GetReferencedEntry(const u8* record, u32 reference) {
  if (!record || reference < SEASON_SCHEDULE) return nullptr;
  const u32 at = reference - SEASON_SCHEDULE;
  if (at % SCHEDULE_ENTRY_SIZE != 0 || at / SCHEDULE_ENTRY_SIZE >= static_cast<u32>(Season_EntryCount(record)))
    return nullptr;
  return record + reference;
}

// The cast to a const pointer selects the other overload; without it this function would call
// itself without end.
u8* Season_GetReferencedEntry(u8* record, u32 reference) {
  return const_cast<u8*>(Season_GetReferencedEntry(static_cast<const u8*>(record), reference));
}

// The pointer becomes an offset and goes through the same test as a stored reference, so a pointer
// into the middle of an entry or past the count yields 0.
u32 Season_ReferenceOfEntry(const u8* record, const u8* entry) {
  if (!record || !entry || entry < record) return 0;
  const auto at = static_cast<u32>(entry - record);
  return Season_GetReferencedEntry(record, at) ? at : 0;
}

// Null means the date passes; the weekday and year bytes are not looked at. The month is tested
// first so that the month length is asked for 0-11 only. The time needs its minutes tested apart:
// 1275 is below 2359 but has 75 minutes.
const char* Calendar_CheckDate(const u8* date) {
  const i32 month = static_cast<i8>(date[DATE_MONTH]);
  const i32 day = static_cast<i8>(date[DATE_DAY]);
  const i32 time = Calendar_TimeOf(date);
  if (month < 0 || month > 11) return "month outside 0-11";
  if (day < 1 || day > Calendar_MonthLength(month)) return "day outside its month";
  if (time < 0 || time > 2359 || time % 100 > 59) return "time outside 0000-2359";
  return nullptr;
}

// Byte 0 is a count starting at 1 and so has its own range; the others are indexes and must stay
// below their number of choices, so "Playoff Format" with 11 choices takes 0-10.
const char* SeasonSettings_Check(const u8* settings) {
  if (settings[0] < 1 || settings[0] > 30) return Refuse("settings byte 0 (%d) outside 1-30", settings[0]);
  for (u32 b = 1; b < SEASON_SETTINGS_COUNT; ++b)
    if (settings[b] >= SEASON_SETTING_CHOICES[b])
      return Refuse("settings byte %u (%d) outside its %d choices", b, settings[b], SEASON_SETTING_CHOICES[b]);
  return nullptr;
}

// The caller must already have held count to the table's capacity. Entries with equal date keys
// pass; only a step backwards is refused. The All-Star sides are accepted as a pair in either
// order, not against a regular team.
const char* Schedule_CheckEntries(const u8* entries, i32 count) {
  i32 previous = 0;
  for (i32 k = 0; k < count; ++k) {
    const u8* e = entries + k * SCHEDULE_ENTRY_SIZE;
    if (const char* why = Calendar_CheckDate(e)) return Refuse("schedule entry %d: %s", k, why);
    const i32 v = e[SCHEDULE_VISITOR_TEAM], h = e[SCHEDULE_HOME_TEAM];
    const bool allStar = (v == ALLSTAR_TEAM_NL && h == ALLSTAR_TEAM_AL) || (v == ALLSTAR_TEAM_AL && h == ALLSTAR_TEAM_NL);
    if (!allStar && (v > 29 || h > 29)) return Refuse("schedule entry %d: teams %d and %d outside 0-29", k, v, h);
    const i32 key = Calendar_DateKey(e);
    if (k > 0 && key < previous) return Refuse("schedule entry %d: out of date order", k);
    previous = key;
  }
  return nullptr;
}

// Returns the first reason found, or null when the record passes. The order matters: the entry
// count bounds the schedule walk, and the settings check bounds the user-slot loop.
const char* Season_CheckLoadedRecord(const u8* record) {
  if (!record) return "no record";
  // The raw word is tested here because Season_EntryCount would clamp an oversized count and hide
  // it.
  const u32 count = ReadLE32(record + SEASON_ENTRY_COUNT);
  if (count > static_cast<u32>(SCHEDULE_CAPACITY)) return Refuse("entry count %u above 2431", count);
  const i32 games = static_cast<i32>(ReadLE32(record + SEASON_GAMES_PER_TEAM));
  bool knownLength = false;
  for (const i32 g : SEASON_GAMES_BY_LENGTH) knownLength = knownLength || g == games;
  if (!knownLength) return Refuse("games per team %d is not a season length", games);
  if (const char* why = Schedule_CheckEntries(record + SEASON_SCHEDULE, static_cast<i32>(count))) return why;
  static constexpr struct {
    u32 at;
    const char* name;
  } kDates[] = {{SEASON_OPENING_DAY, "opening day"},
                {SEASON_LAST_REGULAR_DAY, "last regular-season day"},
                {SEASON_THIRD_DATE, "last day at 0"},
                {SEASON_ASSESSMENT_DATE, "assessment date"},
                {SEASON_TODAY, "today"}};
  for (const auto& d : kDates)
    if (const char* why = Calendar_CheckDate(record + d.at)) return Refuse("%s: %s", d.name, why);
  if (const char* why = SeasonSettings_Check(record + SEASON_SETTINGS)) return why;
  bool used[30] = {};
  // The settings check has limited this number to 1-30, so the loop stays inside the 30 slots;
  // slots beyond it are not examined. A team is tested against 29 before it indexes used.
  for (i32 k = 0; k < Season_Settings(record)->numberOfPlayers; ++k) {
    const u32 team = ReadLE32(record + SEASON_USER_SLOTS + k * USER_SLOT_SIZE + USER_SLOT_TEAM);
    if (team > 29) return Refuse("user slot %d: team %u outside 0-29", k, team);
    if (used[team]) return Refuse("user slot %d: team %u named twice", k, team);
    used[team] = true;
  }
  if (const char* why = CheckReference(record, SEASON_SELECTED_GAME, "selected entry")) return why;
  if (const char* why = CheckReference(record, SEASON_SIMULATED_GAME, "simulated entry")) return why;
  // Both words are read as signed: 0xFFFFFFFF is -1, which is refused as a day but accepted as a
  // weakness, where it means none.
  for (i32 t = 0; t < 30; ++t) {
    const i32 day = static_cast<i32>(ReadLE32(record + SEASON_LAST_GAME_DAY + 4 * t));
    if (day < 0 || day > 365) return Refuse("last game day of team %d (%d) outside 0-365", t, day);
    const i32 weakness = static_cast<i32>(ReadLE32(record + SEASON_WEAKNESS + 4 * t));
    if (weakness < -1 || weakness > 3) return Refuse("weakness of team %d (%d) outside -1..3", t, weakness);
  }
  const u8 mark = record[SEASON_HOME_FIELD_MARK];
  if (mark != 0 && mark != 2 && mark != 3) return Refuse("home-field mark %d is not 0, 2 or 3", mark);
  const u16 menu = ReadLE16(record + SEASON_MENU_TO_RESUME);
  if (menu != 0 && !IsMenuSymbol(menu)) return Refuse("menu to resume %d is not a menu", menu);
  // The news ring comes from Season_GetNewsBuffer, not from the record passed in, and its check is
  // skipped when there is none.
  if (const u8* ring = Season_GetNewsBuffer()) {
    const u32 write = ReadLE32(ring + NEWS_WRITE_INDEX), oldest = ReadLE32(ring + NEWS_OLDEST_INDEX);
    if (write >= NEWS_SLOTS || oldest >= NEWS_SLOTS)
      return Refuse("news ring indexes %u and %u (write, oldest) not below 2048", write, oldest);
  }
  return nullptr;
}
