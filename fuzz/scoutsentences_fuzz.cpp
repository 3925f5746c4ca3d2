// Fuzz target of the scouts' sentence tables: the first byte picks the
// table (0-7), the next two are the values tested (the overall, flag,
// contact or glove, and SLUGGING's power), the rest is the table's bytes.
// They go through that table's chooser, then, as the only table present,
// through a hitter's and a pitcher's report and the pitch list. Whatever a
// record holds, nothing is formatted from it but %s and %%, and the
// report stays within its buffer (the sanitizers watch). The seeds are
// the sample disc's eight tables (franchisebuild SOURCE --tables DIR) each
// behind its three selector bytes, and two hostile tables (an unterminated
// record holding %n, a count far past the entry).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "franchise/scout.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

PlayerRecord Fixture(i32 position) {
  PlayerRecord r{};
  PR_SetI8(&r, PR_POSITION, position);
  PR_SetText(&r, PR_NAME, 24, "Fuzz Fixture");
  PR_SetI16(&r, PR_PLAYER_ID, 77);
  PR_SetI8(&r, PR_AGE, 30);
  PR_SetI8(&r, PR_OVERALL, 70);
  PR_SetI8(&r, PR_POTENTIAL, 75);
  PR_SetI8(&r, PR_GENERATED, 1);
  for (u32 at : {PR_FIELD_RATING_1, PR_FIELD_RATING_2, PR_FIELD_RATING_5}) PR_SetI8(&r, at, 85);
  PR_SetI8(&r, PR_PITCH0_TYPE, 0);
  PR_SetI8(&r, PR_PITCH0_ATTR2, 70);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > (1u << 16)) return 0;
  const i32 table = data[0] % SCOUT_TABLE_COUNT;
  const i32 a = static_cast<i8>(data[1]), b = static_cast<i8>(data[2]);
  const u8* bytes = data + 3;
  const u32 n = static_cast<u32>(size - 3);
  char out[400];
  std::memset(out, 0x55, sizeof out);
  Scout_ChooseFromBytes(table, bytes, n, a, b, "Fuzz Fixture", "shortstops", out, 100);
  Check(std::memchr(out, 0, 100) != nullptr);
  Check(static_cast<u8>(out[100]) == 0x55);
  const u8* tables[SCOUT_TABLE_COUNT] = {};
  u32 sizes[SCOUT_TABLE_COUNT] = {};
  tables[table] = bytes;
  sizes[table] = n;
  Scout_SetMemoryTables(tables, sizes);
  for (i32 position : {6, 1}) {
    const PlayerRecord p = Fixture(position);
    Scout_ForgetReport();
    const char* report = Scout_BuildReport(&p);
    Check(std::memchr(report, 0, SCOUT_REPORT_BYTES) != nullptr);
    static char card[SCOUT_REPORT_BYTES];
    std::memcpy(card, report, SCOUT_REPORT_BYTES);
    Scout_BuildPitchList(&p, card);
    Check(std::memchr(card, 0, SCOUT_REPORT_BYTES) != nullptr);
  }
  Scout_SetMemoryTables(nullptr, nullptr);
  return 0;
}
