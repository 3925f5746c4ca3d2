// The franchise news ring as the news pages and the ticker read it: newest
// first, through a team test and the news filter's categories.
#include "league/news.h"
#include "season/day_state.h"
#include "season/season.h"

namespace {

constexpr i32 kEveryTeam = 43;  // '+': the whole league
constexpr u16 kEmptyKind = 0xFFFE;
constexpr i32 kFilterCount = 11;

// The kinds a league-wide list shows whatever the team.
bool IsLeagueHeadline(i32 kind) {
  switch (kind) {
    case 17: case 101: case 102: case 104: case 107: case 108: case 109: case 110: return true;
    default: return false;
  }
}

// The kinds of filter 1-10 (filter 0 "All" takes every kind).
bool InFilter(i32 filter, i32 kind) {
  switch (filter) {
    case 0: return true;                                      // "All"
    case 1: return kind == 1 || kind == 2;                    // "Injuries"
    case 2: return kind == 3 || kind == 5;                    // "Trades"
    case 3: return kind == 7 || kind == 8;                    // "Promotions/Demotions"
    case 4: return kind == 4 || kind == 6 || kind == 9 || kind == 15 || kind == 16;  // "Free Agency"
    case 5: return kind >= 12 && kind <= 14;                  // "Coaches"
    case 6: return kind == 10;                                // "Retirements"
    case 7: return kind == 20;                                // "Hall of Fame News"
    case 8: return kind >= 105 && kind <= 110;                // "Periodic Awards"
    case 9: return kind >= 21 && kind <= 97;                  // "Milestones & Records"
    case 10:                                                  // "Misc"
      return kind == 18 || kind == 19 || (kind >= 98 && kind <= 104) || (kind >= 111 && kind <= 114);
    default: return false;
  }
}

NewsEntry* Slot(u8* ring, u32 i) { return reinterpret_cast<NewsEntry*>(ring + NEWS_HEADER_SIZE + i * sizeof(NewsEntry)); }

}  // namespace

u8* Season_GetNewsBuffer() { return gSeasonDay.newsRing; }

void News_ResetRing() {
  u8* ring = gSeasonDay.newsRing;
  if (!ring) return;
  WriteLE32(ring + NEWS_WRITE_INDEX, 0);
  WriteLE32(ring + NEWS_OLDEST_INDEX, 0);
  for (u32 i = 0; i < NEWS_SLOTS; ++i) {
    NewsEntry* e = Slot(ring, i);
    WriteLE16(e->kind, kEmptyKind);
    WriteLE32(e->id, 0xFFFFFFFFu);
  }
}

i32 Season_GetNewsFilter() { return gSeasonDay.newsRing ? gSeasonDay.newsRing[0] : 0; }
void Season_SetNewsFilter(i32 value) {
  if (gSeasonDay.newsRing) gSeasonDay.newsRing[0] = static_cast<u8>(value);
}

i32 News_MatchesFilter(const NewsEntry* entry, i32 team, i32 leagueWide) {
  const i32 kind = ReadLE16(entry->kind);
  const bool teamPasses = team == kEveryTeam || (leagueWide && IsLeagueHeadline(kind)) || entry->team == team;
  const i32 filter = Season_GetNewsFilter();
  return teamPasses && filter < kFilterCount && InFilter(filter, kind) ? 1 : 0;
}

const NewsEntry* Season_FindNewsEntry(i32 n, i32 team, i32 leagueWide) {
  u8* ring = gSeasonDay.newsRing;
  if (!ring || n < 0) return nullptr;
  const u32 write = ReadLE32(ring + NEWS_WRITE_INDEX), oldest = ReadLE32(ring + NEWS_OLDEST_INDEX);
  // The walk relies on both indexes lying in the ring (a loaded season's
  // are checked before it is attached).
  if (write >= NEWS_SLOTS || oldest >= NEWS_SLOTS || write == oldest) return nullptr;
  u32 i = write == 0 ? NEWS_SLOTS - 1 : write - 1;
  for (;;) {
    const NewsEntry* e = Slot(ring, i);
    if (News_MatchesFilter(e, team, leagueWide) && n-- == 0) return e;
    if (i == oldest) return nullptr;
    i = i == 0 ? NEWS_SLOTS - 1 : i - 1;
  }
}
