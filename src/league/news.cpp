// The league news log: Franchise_AddNewsEntry appends to the ring in the
// season's news buffer.
#include "league/news.h"

#include <cstring>

#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/playerrecord.h"

namespace {

// The general-manager career's re-signing counters: the current season
// history line's (every line 0-19 has one) and the career's total.
constexpr u32 CAREER_HISTORY_INDEX = GMC_HISTORY_INDEX;
constexpr u32 CAREER_HISTORY_RESIGNED = GMC_HISTORY + HIST_RESIGNED;
constexpr u32 CAREER_HISTORY_STRIDE = HISTORY_ENTRY_SIZE;
constexpr u32 CAREER_HISTORY_LINES = GMCAREER_HISTORY_CAPACITY;
constexpr u32 CAREER_TOTAL_EXTENSIONS = GMC_RESIGNED;

// These kinds read the record through the coach offsets, so a player record must not be passed
// with them.
bool IsCoachKind(i32 kind) { return kind >= NEWS_MANAGER_FIRED && kind <= NEWS_COACH_RETIRES; }
bool IsSweepKind(i32 kind) { return kind >= NEWS_SWEEP_FIRST && kind <= NEWS_SWEEP_LAST; }

void AddToCareerWord(u8* career, u32 at) { WriteLE32(career + at, ReadLE32(career + at) + 1u); }

// A null player or a player of another club counts nothing. The history index is unsigned, so a
// negative stored one fails the bound and skips only the season line. That line is counted even
// without an active general-manager career; the total needs one.
void CountExtension(const PlayerRecord* player) {
  u8* career = Franchise_GetCareerRecord();
  if (!career || !player || !Franchise_IsActive() || PR_GetI8(player, PR_TEAM) != Franchise_GetUserTeam()) return;
  const u32 line = ReadLE32(career + CAREER_HISTORY_INDEX);
  if (line < CAREER_HISTORY_LINES) AddToCareerWord(career, CAREER_HISTORY_RESIGNED + CAREER_HISTORY_STRIDE * line);
  if (GMCareer_IsActive()) AddToCareerWord(career, CAREER_TOTAL_EXTENSIONS);
}

// The common write: `record` the player or coach, `team` the sweep kinds'
// team (ignored for other kinds).
void Append(i32 kind, const u8* date, const void* record, i32 sweepTeam, i32 value) {
  // Both exits come before the counters, so without a season record or a news buffer an extension
  // is not counted either.
  if (!Franchise_GetSeasonRecord()) return;
  u8* ring = Season_GetNewsBuffer();
  if (!ring) return;
  const auto* player = static_cast<const PlayerRecord*>(record);
  const auto* coach = static_cast<const u8*>(record);
  if (kind == NEWS_CONTRACT_EXTENSION) CountExtension(player);

  // Indexes come from a saved season: taken within the ring.
  const u32 write = ReadLE32(ring + NEWS_WRITE_INDEX) % NEWS_SLOTS;
  u32 oldest = ReadLE32(ring + NEWS_OLDEST_INDEX) % NEWS_SLOTS;
  auto* e = reinterpret_cast<NewsEntry*>(ring + NEWS_HEADER_SIZE + write * sizeof(NewsEntry));
  WriteLE16(e->kind, static_cast<u16>(kind));
  WriteLE32(e->value, static_cast<u32>(value));
  e->month = date ? static_cast<i8>(date[1]) : 0;
  e->day = date ? static_cast<i8>(date[2]) : 0;

  // Kind 11 stores id -1 even with a record, yet still takes its team from that record below.
  i32 id = -1;
  if (record && IsCoachKind(kind)) id = static_cast<i16>(ReadLE16(coach + COACH_ID));
  else if (record && kind != 11 && !IsSweepKind(kind)) id = PR_GetI16(player, PR_PLAYER_ID);
  WriteLE32(e->id, static_cast<u32>(id));

  i32 team = -1;
  // Kinds 98, 99 and 115-117 carry the team in the low byte of the value: 0x0105 gives team 5,
  // 0xFF gives -1.
  if (IsCoachKind(kind)) team = record ? static_cast<i8>(coach[COACH_TEAM]) : -1;
  else if (kind == 98 || kind == 99 || (kind >= 115 && kind <= 117)) team = static_cast<i8>(value & 0xFF);
  else if (kind == NEWS_USER_TEAM) team = Franchise_GetUserTeam();
  else if (IsSweepKind(kind)) team = sweepTeam;
  else team = record ? PR_GetI8(player, PR_TEAM) : -1;
  e->team = static_cast<i8>(team);

  const u32 next = (write + 1) % NEWS_SLOTS;
  // One slot stays free, so equal indexes mean an empty ring. With write 2047 and oldest 0, next
  // is 0 and oldest moves on to 1, which drops the oldest entry.
  if (next == oldest) oldest = (oldest + 1) % NEWS_SLOTS;
  WriteLE32(ring + NEWS_WRITE_INDEX, next);
  WriteLE32(ring + NEWS_OLDEST_INDEX, oldest);
}

}  // namespace

void Franchise_AddNewsEntry(i32 kind, const u8* date, const void* record, i32 value) {
  Append(kind, date, IsSweepKind(kind) ? nullptr : record, -1, value);
}

// The record is null here, so a kind that would read its team from a record stores -1.
void Franchise_AddNewsEntry(i32 kind, const u8* date, i32 team, i32 value) {
  Append(kind, date, nullptr, IsSweepKind(kind) ? team : -1, value);
}

// The slot is a position in the ring, not an age, and a slot not yet written is returned too.
const NewsEntry* News_GetSlot(u32 slot) {
  u8* ring = Season_GetNewsBuffer();
  if (!ring || slot >= NEWS_SLOTS) return nullptr;
  return reinterpret_cast<const NewsEntry*>(ring + NEWS_HEADER_SIZE + slot * sizeof(NewsEntry));
}
