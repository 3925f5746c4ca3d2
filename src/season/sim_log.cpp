// The play-by-play log of a watched simulated game: the switch, 200 short
// entries and the formatter of the newest three lines under the picture.
#include <cstdio>
#include <cstring>

#include "league/playerrecord.h"
#include "screens/listview.h"
#include "season/sim.h"
#include "season/sim_local.h"
#include "season/sim_records.h"

namespace {

// The switch and the log: static, reset when a game cast starts; never
// saved.
int sPlayByPlay = 0;
// Slots 0 to sCount - 1 hold the entries, oldest first; SimLog_Reset and Compact mark the rest
// SIM_LOG_EMPTY. An entry keeps record pointers, not names, so names are read when the text is
// formatted.
SimLogEntry sLog[SIM_LOG_CAPACITY];
i32 sCount = 0;
// One past the last entry to show. SimLog_Add moves it to the end, and SimLog_FormatRecent limits
// it to sCount.
i32 sDisplay = 0;

constexpr const char* POSITION_ABBREVIATIONS[9] = {"P ", "C ", "1B", "2B", "3B", "SS", "LF", "CF", "RF"};
constexpr i32 WRAP_WIDTH = 500;          // pixels
constexpr i32 ENTRY_TEXT_BYTES = 512;    // one entry before wrapping
// Three entries of up to 2 * 512 wrapped bytes each, 3072 in all.
constexpr i32 OUT_BYTES = 3 * 2 * ENTRY_TEXT_BYTES;

SimLogEntry EmptyEntry() {
  SimLogEntry e{};
  e.kind = SIM_LOG_EMPTY;
  return e;
}

// A player's full name, read within its 24 bytes.
void FullName(const PlayerRecord* player, char* out, size_t capacity) {
  if (!player) {
    out[0] = 0;
    return;
  }
  // The precision stops the read after 24 bytes even if the name fills its field without a
  // terminator.
  std::snprintf(out, capacity, "%.24s", PR_GetText(player, PR_NAME));
}

void ShortName(const PlayerRecord* player, char* out, size_t capacity) {
  char full[32];
  FullName(player, full, sizeof full);
  std::snprintf(out, capacity, "%s", StatTable_ShortenFirstName(full));
}

const char* Ordinal(i32 n) {
  switch (n) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

// One entry's text, before wrapping.
void EntryText(const SimLogEntry& e, char* out, size_t capacity) {
  // The two half-inning headings take a number and its suffix (3 and "rd") where other texts take
  // names, so they must be formatted apart.
  if (e.kind == SIMLOG_TOP_OF_INNING || e.kind == SIMLOG_BOTTOM_OF_INNING) {
    std::snprintf(out, capacity, SIM_LOG_TEXTS[e.kind], e.inning, Ordinal(e.inning));
    return;
  }
  if (e.kind >= SIMLOG_KIND_COUNT) {
    out[0] = 0;
    return;
  }
  char name[32];
  FullName(e.player, name, sizeof name);
  size_t n = 0;
  // snprintf returns the length it wanted, not what fitted. With 512 bytes and a wanted 600, n
  // stops at 511, so out + n stays inside and later appends add only a terminator.
  auto put = [&](int written) {
    if (written > 0) n += static_cast<size_t>(written);
    if (n >= capacity) n = capacity - 1;
  };
  // Every text takes the same three names: a kind with a fielder whose
  // position stood empty names nobody there rather than reading past its
  // arguments.
  char fielder[32];
  FullName(e.fielder, fielder, sizeof fielder);
  // Position 6 gives index 5, "SS". A position outside 1 to 9 falls to index 0 merely to keep the
  // lookup in range.
  const i32 p = e.fielderPosition >= 1 && e.fielderPosition <= 9 ? e.fielderPosition - 1 : 0;
  put(std::snprintf(out, capacity, SIM_LOG_TEXTS[e.kind], name, POSITION_ABBREVIATIONS[p], fielder));
  put(std::snprintf(out + n, capacity - n, "."));
  char s[3][32];
  i32 scorers = 0;
  for (PlayerRecord* runner : e.scorers)
    if (runner) ShortName(runner, s[scorers++], sizeof s[0]);
  if (scorers == 3) put(std::snprintf(out + n, capacity - n, "  %s, %s, and %s score.", s[0], s[1], s[2]));
  if (scorers == 2) put(std::snprintf(out + n, capacity - n, "  %s and %s score.", s[0], s[1]));
  if (scorers == 1) put(std::snprintf(out + n, capacity - n, "  %s scores.", s[0]));
}

void Compact() {
  // Copying upwards is sound because each source lies above its target and has not been
  // overwritten yet. sDisplay is left stale here; SimLog_Add sets it afterwards.
  for (u32 i = 0; i + SIM_LOG_COMPACT < SIM_LOG_CAPACITY; ++i) sLog[i] = sLog[i + SIM_LOG_COMPACT];
  sCount -= static_cast<i32>(SIM_LOG_COMPACT);
  for (i32 i = sCount; i < static_cast<i32>(SIM_LOG_CAPACITY); ++i) sLog[i] = EmptyEntry();
}

}  // namespace

int Sim_IsPlayByPlayActive() { return sPlayByPlay; }
void Sim_StopPlayByPlay() { sPlayByPlay = 0; }
void Sim_StartPlayByPlay() { sPlayByPlay = 1; }

// The first heading takes its inning from SimData at this moment, so the inning must be set before
// the call.
void SimLog_Reset() {
  for (SimLogEntry& e : sLog) e = EmptyEntry();
  sCount = 0;
  sDisplay = 0;
  SimLog_Add(SIMLOG_TOP_OF_INNING, nullptr, nullptr, 0);
}

// Does not look at the play-by-play switch; the plate appearance tests it before calling.
void SimLog_Add(i32 kind, PlayerRecord* player, PlayerRecord* fielder, i32 fielderPosition) {
  if (sCount >= static_cast<i32>(SIM_LOG_CAPACITY)) Compact();
  SimLogEntry& e = sLog[sCount];
  // Clearing the reused slot empties its scorers, which SimLog_AddRunner fills from the first
  // null.
  e = SimLogEntry{};
  e.kind = static_cast<u8>(kind);
  e.player = player;
  e.fielder = fielder;
  e.fielderPosition = static_cast<u8>(fielderPosition);
  const SimData* d = Sim_GetData();
  e.inning = d ? d->inning : 0;
  ++sCount;
  sDisplay = sCount;
}

// Attaches a scorer to the newest entry, so a play must be logged before its runners are moved.
void SimLog_AddRunner(const PlayerRecord* player) {
  if (sCount <= 0 || !player) return;
  SimLogEntry& e = sLog[sCount - 1];
  // The entry already names its own player: on a grand slam the three runners are listed and the
  // batter is not repeated.
  if (e.player == player) return;
  for (PlayerRecord*& slot : e.scorers) {
    if (!slot) {
      slot = const_cast<PlayerRecord*>(player);
      return;
    }
  }
}

void SimLog_FormatRecent(char* out, i32 capacity) {
  if (!out || capacity <= 0) return;
  static char all[OUT_BYTES];
  size_t used = 0;
  all[0] = 0;
  i32 lines = 0;
  const i32 n = sDisplay < sCount ? sDisplay : sCount;
  // With one entry, i runs -2, -1, 0: two blank lines, then the entry, so the newest text stays at
  // the bottom.
  for (i32 i = n - 3; i < n; ++i) {
    char wrapped[2 * ENTRY_TEXT_BYTES];
    if (i < 0 || sLog[i].kind == SIM_LOG_EMPTY) {
      std::strcpy(wrapped, "\n");
    } else {
      char text[ENTRY_TEXT_BYTES];
      EntryText(sLog[i], text, sizeof text);
      wrapped[0] = 0;
      StatTable_WrapText(wrapped, static_cast<i32>(sizeof wrapped), text, WRAP_WIDTH);
    }
    for (const char* c = wrapped; *c; ++c) {
      if (*c == '\n') ++lines;
      if (used + 1 < sizeof all) all[used++] = *c;
    }
    all[used] = 0;
  }
  const char* start = all;
  // Wrapping can yield more than three lines. With 5 newlines counted, the first two lines are
  // dropped and the newest three remain.
  while (lines >= 4) {
    const char* feed = std::strchr(start, '\n');
    if (!feed) break;
    start = feed + 1;
    --lines;
  }
  std::snprintf(out, static_cast<size_t>(capacity), "%s", start);
}

i32 SimLog_GetDisplayPosition() { return sDisplay; }
void SimLog_SetDisplayPosition(i32 position) { sDisplay = position; }
i32 SimLog_GetCount() { return sCount; }
// An index at or past sCount but within the capacity returns an unused slot, not null.
const SimLogEntry* SimLog_GetEntry(i32 index) {
  return index >= 0 && index < static_cast<i32>(SIM_LOG_CAPACITY) ? &sLog[index] : nullptr;
}
