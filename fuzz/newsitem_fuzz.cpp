// The news texts over fuzzed news entries: the first byte gives the room
// (1-64 bytes), the next 20 the entry, the rest the record of the one
// player in the league (his id set to the entry's when the room byte's top
// bit is set, so the entry finds him) and, in turn, the subject passed in
// directly. Team names fill their fields to the last byte with no
// terminator. The sentence must stay inside its room and end there.
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/mem.h"
#include "fuzz_buffer.h"
#include "league/news.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "save/stickyram.h"
#include "screens/news_text.h"

namespace {

std::vector<u8> gHeap(1u << 20);
MemPool gPool;
FuzzBuffer gOut(64);
FuzzBuffer gSubject(PLAYER_RECORD_SIZE);

std::vector<u8> TeamTable() {
  std::vector<u8> table(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(table.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  for (u32 i = 0; i < STATS_TEAM_COUNT; ++i) {
    u8* t = table.data() + STATS_FILE_HEADER_SIZE + i * TEAM_RECORD_SIZE;
    t[TR_INDEX] = static_cast<u8>(i);
    std::memset(t + TR_NAME, 'N', 16);
    std::memset(t + TR_ABBREVIATION, 'A', 4);
  }
  return table;
}

void Check(const char* out, size_t room) {
  if (strnlen(out, room) >= room) __builtin_trap();  // not ended inside the room
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<u8> teams = TeamTable();
  if (size < 1 + sizeof(NewsEntry)) return 0;
  const size_t room = 1 + data[0] % 64;
  NewsEntry entry;
  std::memcpy(&entry, data + 1, sizeof entry);
  PlayerRecord player{};
  const size_t rest = size - 1 - sizeof entry;
  std::memcpy(player.bytes, data + 1 + sizeof entry, rest < PLAYER_RECORD_SIZE ? rest : PLAYER_RECORD_SIZE);
  if (data[0] & 0x80) PR_SetI16(&player, PR_PLAYER_ID, static_cast<i32>(ReadLE32(entry.id)));

  Mem_InitPool(&gPool, "DRAM", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&gPool);
  StickyRam_Init();
  StatsDB_ForgetForTests();
  StatsDB_ResetState();
  TeamDB_Forget();
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  u8 league[STATS_FILE_HEADER_SIZE + PLAYER_RECORD_SIZE] = {};
  WriteLE32(league + STATS_FILE_COUNT_OFFSET, 1);
  std::memcpy(league + STATS_FILE_HEADER_SIZE, player.bytes, PLAYER_RECORD_SIZE);
  StatsDB_LoadLeagueFromMemory(league, sizeof league);

  char* out = reinterpret_cast<char*>(gOut.Take(room));
  StatTable_FormatNewsItem(out, static_cast<i32>(room), &entry, nullptr);
  Check(out, room);
  u8* subject = gSubject.Take(PLAYER_RECORD_SIZE);
  std::memcpy(subject, player.bytes, PLAYER_RECORD_SIZE);
  out = reinterpret_cast<char*>(gOut.Take(room));
  StatTable_FormatNewsItem(out, static_cast<i32>(room), &entry, subject);
  Check(out, room);
  return 0;
}
