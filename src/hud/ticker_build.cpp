// The score ticker's block: reading it back with every count and reference
// checked (it returns with a loaded save), and filling it for the coming
// game: the season's games and news of the day, nothing in the playoffs,
// or a made-up slate between the other teams.
#include <cstring>

#include "base/rand.h"
#include "franchise/staff.h"
#include "frontend/pregame.h"
#include "frontend/shell_menus.h"
#include "hud/hud_shell.h"
#include "hud/ticker.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/neighbours.h"
#include "league/news.h"
#include "league/statsdb.h"
#include "season/calendar.h"
#include "season/season.h"
#include "season/season_record.h"
#include "season/season_lineup.h"
#include "season/sim.h"

namespace {

u8* sOwnBlock = nullptr;  // a caller's block in place of the image's; never saved

i32 Word(const u8* at) { return static_cast<i32>(ReadLE32(at)); }
void SetWord(u8* at, i32 value) { WriteLE32(at, static_cast<u32>(value)); }

i32 CountIn(u32 at, i32 limit) {
  const u8* block = Ticker_GetBlock();
  if (!block) return 0;
  const i32 n = Word(block + at);
  return n >= 0 && n <= limit ? n : 0;
}

void SetCounts(i32 entries, i32 news) {
  u8* block = Ticker_GetBlock();
  if (!block) return;
  SetWord(block + TICKER_ENTRY_COUNT, entries);
  SetWord(block + TICKER_NEWS_COUNT, news);
}

u8* EntryAt(i32 index) { return Ticker_GetBlock() + static_cast<u32>(index) * TICKER_ENTRY_SIZE; }

// The schedule entry the season record refers to at `at` (the selected or
// the simulated game), null when none.
const u8* SeasonGame(const u8* season, u32 at) { return Season_GetReferencedEntry(season, ReadLE32(season + at)); }

// Entries of an earlier day than the game's all go.
void DropStaleEntries(const u8* game) {
  const i32 day = Calendar_DayNumber(game);
  const i32 n = Ticker_GetEntryCount();
  for (i32 i = 0; i < n; ++i) {
    if (Calendar_DayNumber(EntryAt(i) + GSUMMARY_SCHEDULE) < day) {
      SetWord(Ticker_GetBlock() + TICKER_ENTRY_COUNT, 0);
      return;
    }
  }
}

// The news ring slot of an item the season handed out, -1 when it is not
// one of the ring's.
i32 NewsSlotOf(const void* item) {
  const u8* ring = Season_GetNewsBuffer();
  const u8* p = static_cast<const u8*>(item);
  if (!ring || p < ring + NEWS_HEADER_SIZE) return -1;
  const std::size_t at = static_cast<std::size_t>(p - (ring + NEWS_HEADER_SIZE));
  if (at % sizeof(NewsEntry) != 0 || at / sizeof(NewsEntry) >= NEWS_SLOTS) return -1;
  return static_cast<i32>(at / sizeof(NewsEntry));
}

i32 NewsKind(const NewsEntry* item) { return ReadLE16(item->kind); }
bool IsCoachKind(i32 kind) { return kind >= NEWS_MANAGER_FIRED && kind <= NEWS_COACH_RETIRES; }

// The season's news of the game's day, newest first, at most 50 items.
void TakeDayNews(const u8* game) {
  constexpr i32 ALL_TEAMS = 43;
  u8* block = Ticker_GetBlock();
  i32 taken = 0;
  for (i32 n = 0; taken < TICKER_MAX_NEWS && n < static_cast<i32>(NEWS_SLOTS); ++n) {
    const NewsEntry* found = Season_FindNewsEntry(n, ALL_TEAMS, 0);
    if (!found) break;
    const NewsEntry* item = found;
    const i32 slot = NewsSlotOf(found);
    if (slot < 0 || !Ticker_IsNewsKindShown(NewsKind(item))) continue;
    if (!game || item->month != static_cast<i8>(game[1]) || item->day != static_cast<i8>(game[2])) continue;
    WriteLE32(block + TICKER_NEWS_REFS + static_cast<u32>(taken) * 4, static_cast<u32>(slot) + 1);
    WriteLE32(block + TICKER_NEWS_SUBJECTS + static_cast<u32>(taken) * 4, ReadLE32(item->id));
    ++taken;
    SetWord(block + TICKER_NEWS_COUNT, taken);
  }
}

// ---- The made-up slate ----

struct Range {
  i32 first, size;
};
constexpr Range ALL_TEAMS{0, TICKER_TEAM_COUNT};
constexpr Range FIRST_LEAGUE{0, TICKER_FIRST_LEAGUE_SIZE};
constexpr Range SECOND_LEAGUE{TICKER_FIRST_LEAGUE_SIZE, TICKER_TEAM_COUNT - TICKER_FIRST_LEAGUE_SIZE};

Range LeagueOf(i32 team) { return team < TICKER_FIRST_LEAGUE_SIZE ? FIRST_LEAGUE : SECOND_LEAGUE; }
Range OtherLeague(i32 team) { return team < TICKER_FIRST_LEAGUE_SIZE ? SECOND_LEAGUE : FIRST_LEAGUE; }

// A free team of the range drawn with the franchise generator, stepping on
// from a used one; -1 when 50 steps find none.
i32 PickTeam(bool* used, Range range) {
  constexpr i32 MAX_STEPS = 50;
  i32 team = range.first + Rand_Int(&gRandSecond) % range.size;
  for (i32 step = 0; step <= MAX_STEPS; ++step) {
    if (!used[team]) {
      used[team] = true;
      return team;
    }
    team = range.first + (team - range.first + 1) % range.size;
  }
  return -1;
}

struct SlateGame {
  i32 home, away;
};

// Draws the slate; -> the number of games.
i32 DrawSlate(i32 teamA, i32 teamB, SlateGame* games) {
  bool used[TICKER_TEAM_COUNT] = {};
  for (const i32 t : {teamA, teamB})
    if (t >= 0 && t < TICKER_TEAM_COUNT) used[t] = true;
  i32 n = 0;
  const bool inRangeA = teamA >= 0 && teamA < TICKER_TEAM_COUNT;
  const bool inRangeB = teamB >= 0 && teamB < TICKER_TEAM_COUNT;
  if (inRangeA && inRangeB && LeagueOf(teamA).first != LeagueOf(teamB).first) {
    constexpr i32 GAMES = 13;
    for (i32 g = 0; g < GAMES; ++g) {
      const i32 home = PickTeam(used, ALL_TEAMS);
      if (home < 0) break;
      const i32 away = PickTeam(used, OtherLeague(home));
      if (away < 0) break;
      games[n++] = {home, away};
    }
    return n;
  }
  const bool comingInSecond = inRangeA && LeagueOf(teamA).first == SECOND_LEAGUE.first;
  const struct {
    Range league;
    i32 games;
  } parts[] = {{FIRST_LEAGUE, comingInSecond ? 8 : 7}, {SECOND_LEAGUE, comingInSecond ? 6 : 7}};
  for (const auto& part : parts) {
    for (i32 g = 0; g < part.games; ++g) {
      const i32 home = PickTeam(used, part.league);
      if (home < 0) return n;
      const i32 away = PickTeam(used, part.league);
      if (away < 0) return n;
      games[n++] = {home, away};
    }
  }
  return n;
}

void PlaySlate(i32 teamA, i32 teamB) {
  SlateGame games[TICKER_MAX_ENTRIES];
  const i32 count = DrawSlate(teamA, teamB, games);
  u8* pregame = Pregame_GetSettings();
  const u8 mode = pregame[PREGAME_OFFSET_GAME_MODE];
  const u32 awayUser = ReadLE32(pregame + PREGAME_OFFSET_AWAY_USER);
  const u32 homeUser = ReadLE32(pregame + PREGAME_OFFSET_HOME_USER);
  // The slate's games count as exhibitions without users.
  pregame[PREGAME_OFFSET_GAME_MODE] = 2;
  SetWord(pregame + PREGAME_OFFSET_AWAY_USER, -1);
  SetWord(pregame + PREGAME_OFFSET_HOME_USER, -1);
  for (i32 i = 0; i < count; ++i) {
    StatsDB_ClearGTDB();
    StatsDB_BuildGTDB(games[i].away, games[i].home);
    // The made-up games are not simulated yet: their box score is left
    // empty, a game not over, so the ticker shows their start times. (A
    // simulated slate leaves traces that make the coming game play
    // otherwise than it does alone; until they are found, it stays off.)
    std::memset(&gGameStats, 0, sizeof gGameStats);
    u8* entry = EntryAt(i);
    std::memset(entry, 0, TICKER_ENTRY_SIZE);
    GStats_BuildGameSummary(entry, games[i].home, games[i].away, nullptr);
    SetWord(Ticker_GetBlock() + TICKER_ENTRY_COUNT, i + 1);
    Shell_FinishGameResults();
  }
  pregame[PREGAME_OFFSET_GAME_MODE] = mode;
  WriteLE32(pregame + PREGAME_OFFSET_AWAY_USER, awayUser);
  WriteLE32(pregame + PREGAME_OFFSET_HOME_USER, homeUser);
}

}  // namespace

u8* Ticker_GetBlock() { return sOwnBlock ? sOwnBlock : StickyRam_GetTickerBuffer(); }
void Ticker_UseBlock(u8* block) { sOwnBlock = block; }

i32 Ticker_GetEntryCount() { return CountIn(TICKER_ENTRY_COUNT, TICKER_MAX_ENTRIES); }
i32 Ticker_GetNewsCount() { return CountIn(TICKER_NEWS_COUNT, TICKER_MAX_NEWS); }

i32 TickerEntry_HomeTeam(const u8* entry) { return Word(entry + GSUMMARY_TEAM); }
i32 TickerEntry_AwayTeam(const u8* entry) { return Word(entry + GSUMMARY_OPPONENT); }
i32 TickerEntry_Innings(const u8* entry) { return Word(entry + GSUMMARY_INNING); }
i32 TickerEntry_StartTime(const u8* entry) { return static_cast<i16>(ReadLE16(entry + GSUMMARY_START_TIME)); }

i32 TickerEntry_Runs(const u8* entry, i32 home, i32 through) {
  const u8* line = entry + (home ? GSUMMARY_HOME_LINE_SCORE : GSUMMARY_VISITOR_LINE_SCORE);
  i32 runs = 0;
  for (i32 k = 0; k < through && k < TICKER_MAX_INNINGS; ++k) runs += static_cast<i8>(line[k]);
  return runs;
}

const PlayerRecord* TickerEntry_Player(const u8* entry, u32 at) {
  // Only the league table's records stay where they are across games.
  const u32 ref = ReadLE32(entry + at);
  if (ref == 0 || ref >= GSTATS_REF_GAME) return nullptr;
  return GStats_ResolvePlayer(ref);
}

const u8* Ticker_GetEntry(i32 index) {
  if (index < 0 || index >= Ticker_GetEntryCount()) return nullptr;
  const u8* entry = EntryAt(index);
  const i32 home = TickerEntry_HomeTeam(entry), away = TickerEntry_AwayTeam(entry);
  const i32 innings = TickerEntry_Innings(entry);
  if (home < 0 || home >= TICKER_TEAM_COUNT || away < 0 || away >= TICKER_TEAM_COUNT) return nullptr;
  if (innings < 0 || innings > TICKER_MAX_INNINGS) return nullptr;
  return entry;
}

const NewsEntry* Ticker_GetNews(i32 index) {
  if (index < 0 || index >= Ticker_GetNewsCount()) return nullptr;
  const u32 ref = ReadLE32(Ticker_GetBlock() + TICKER_NEWS_REFS + static_cast<u32>(index) * 4);
  if (ref == 0 || ref > NEWS_SLOTS) return nullptr;
  return News_GetSlot(ref - 1);
}

const void* Ticker_GetNewsSubject(i32 index) {
  const NewsEntry* item = Ticker_GetNews(index);
  if (!item) return nullptr;
  const i32 id = Word(Ticker_GetBlock() + TICKER_NEWS_SUBJECTS + static_cast<u32>(index) * 4);
  if (id < 0) return nullptr;
  if (IsCoachKind(NewsKind(item))) return Staff_FindCoachById(id);
  return StatsDB_FindPlayerById(id);
}

int Ticker_IsNewsKindShown(i32 kind) {
  static constexpr i32 kHidden[] = {2, 7, 8, 9, 10, 14, 17, 98, 99, 103, 104, 111, 112, 113, 114};
  for (const i32 k : kHidden)
    if (k == kind) return 0;
  return 1;
}

void Ticker_BuildEntries(i32 teamA, i32 teamB) {
  if (!Ticker_GetBlock()) return;
  if (const u8* season = Franchise_GetSeasonRecord()) {
    if (Franchise_HasReachedDateMark()) {
      SetCounts(0, 0);
      return;
    }
    const u8* game = SeasonGame(season, SEASON_SELECTED_GAME);
    if (game) DropStaleEntries(game);
    SetWord(Ticker_GetBlock() + TICKER_NEWS_COUNT, 0);
    TakeDayNews(game);
    return;
  }
  SetCounts(0, 0);
  if (Playoffs_GetRecord()) return;
  PlaySlate(teamA, teamB);
}

void Ticker_AddPlayedGame() {
  const u8* season = Franchise_GetSeasonRecord();
  if (!season || !Ticker_GetBlock()) return;
  const u8* pregame = Pregame_GetSettings();
  const i32 away = Word(pregame + PREGAME_OFFSET_AWAY_TEAM), home = Word(pregame + PREGAME_OFFSET_HOME_TEAM);
  const u8* game = nullptr;
  for (const u32 at : {SEASON_SELECTED_GAME, SEASON_SIMULATED_GAME}) {
    const u8* g = SeasonGame(season, at);
    if (g && g[SCHEDULE_VISITOR_TEAM] == away && g[SCHEDULE_HOME_TEAM] == home) {
      game = g;
      break;
    }
  }
  if (!game || Season_GetUserSlotOfTeam(away) >= 0 || Season_GetUserSlotOfTeam(home) >= 0) return;
  DropStaleEntries(game);
  const i32 n = Ticker_GetEntryCount();
  if (n >= TICKER_MAX_ENTRIES) return;
  u8* entry = EntryAt(n);
  std::memset(entry, 0, TICKER_ENTRY_SIZE);
  GStats_BuildGameSummary(entry, home, away, game);
  SetWord(Ticker_GetBlock() + TICKER_ENTRY_COUNT, n + 1);
}
