// The organ's cue table and its non-repeating sequences: where a cue plays
// from and for how long, the faults that leave a cue empty, and the
// sequences' order and cycles.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "base/rand.h"
#include "sound/organpa.h"

namespace {

// Records laid out gapless from sector 10: cue c is `lengthOf(c)` bytes.
struct Disc {
  // Each record is 12 bytes, the start sector first and the length in bytes second. start keeps
  // the sectors as laid out, so a test can alter a record and still compare with the original.
  std::vector<u8> records;
  std::vector<u32> start;
  u64 fileBytes = 0;
};
template <class F>
Disc Gapless(u32 count, F lengthOf) {
  Disc d;
  d.records.resize(count * ORGANPA_RECORD_BYTES);
  u32 sector = 10;
  for (u32 c = 0; c < count; ++c) {
    const u32 length = lengthOf(c);
    WriteLE32(&d.records[c * 12], sector);
    WriteLE32(&d.records[c * 12 + 4], length);
    d.start.push_back(sector);
    // Lengths round up to whole 2,048-byte sectors: 3,000 bytes take (3000 + 2047) / 2048 = 2, and
    // 4,096 take exactly 2, not 3.
    sector += (length + 2047) / 2048;
  }
  d.fileBytes = static_cast<u64>(sector) * 2048;
  return d;
}

OrganPACue Cue(const std::vector<u8>& table, i32 id) {
  OrganPACue c{};
  EXPECT_EQ(OrganPA_GetCue(table.data(), id, &c), 1) << id;
  return c;
}

TEST(OrganPACues, EveryCuePlaysFromItsSectorForItsLength) {
  // Every third cue fills two sectors exactly. The others run from 1,001 to 2,499 bytes, so clips
  // of one and of two sectors with a partly used last sector occur too.
  const Disc d = Gapless(ORGANPA_CUES, [](u32 c) { return c % 3 == 0 ? 4096u : 1000u + c % 1500; });
  std::vector<u8> table(ORGANPA_TABLE_BYTES);
  EXPECT_EQ(OrganPA_PackCues(d.records.data(), ORGANPA_CUES, d.fileBytes, table.data()), 0);
  for (i32 c = 0; c < ORGANPA_CUES; ++c) {
    const OrganPACue cue = Cue(table, c);
    ASSERT_EQ(cue.sector, d.start[c]) << c;
    ASSERT_EQ(cue.length, c % 3 == 0 ? 4096u : 1000u + c % 1500) << c << ": a 4,096-byte clip plays both sectors";
  }
  EXPECT_EQ(ReadLE32(table.data() + ORGANPA_GROUP_BYTES), d.start[256]) << "cue 256 is group 1's base";
  OrganPACue none{};
  EXPECT_EQ(OrganPA_GetCue(table.data(), ORGANPA_CUES, &none), 0);
  EXPECT_EQ(OrganPA_GetCue(table.data(), -1, &none), 0);
}

TEST(OrganPACues, FaultyCuesAreStoredEmptyAndNothingPlaysPastTheFile) {
  struct Case {
    const char* what;
    u32 records;            // records given
    i32 cue;                // the cue whose record is changed (-1 none)
    u32 start, length;      // its record, where non-zero
    i64 fileDelta;          // bytes added to the file's size
    std::vector<i32> empty;  // cues left empty
  };
  const Case cases[] = {
      // Cue 300's start lies before its group's base; cue 299 would run to it.
      {"offsets go down", 600, 300, 12, 0, 0, {299, 300}},
      {"past the end of the file", 600, 599, 0, 0, -4096, {599}},
      // Cue 255 ends its group 70,000 sectors out; cue 254 would run there.
      {"an offset beyond 65,535 sectors", 600, 255, 10 + 70000, 0, 0, {254, 255}},
      {"a short payload leaves the missing cues empty", 300, -1, 0, 0, 0, {}},
  };
  for (const Case& k : cases) {
    // Each cue takes two sectors, so cue c starts at 10 + 2c. Group 1's base, cue 256, is 522, far
    // above the 12 given to cue 300. Cue 599 starts at 1,208 of 1,210 sectors, and taking off
    // 4,096 bytes puts that start at the very end.
    Disc d = Gapless(600, [](u32) { return 3000u; });
    if (k.start) WriteLE32(&d.records[k.cue * 12], k.start);
    if (k.length) WriteLE32(&d.records[k.cue * 12 + 4], k.length);
    const u64 fileBytes = static_cast<u64>(static_cast<i64>(d.fileBytes) + k.fileDelta);
    std::vector<u8> table(ORGANPA_TABLE_BYTES);
    // The result is the number of cues emptied by a fault. Cues with no record are not counted:
    // the 300-record case expects 0.
    EXPECT_EQ(OrganPA_PackCues(d.records.data(), k.records, fileBytes, table.data()),
              static_cast<i32>(k.empty.size()))
        << k.what;
    // The cue before an emptied run plays on to the next stored offset.
    const i32 firstEmpty = k.empty.empty() ? -100 : k.empty.front();
    for (i32 c = 0; c < ORGANPA_CUES; ++c) {
      const OrganPACue cue = Cue(table, c);
      if (cue.length > 0) {
        ASSERT_LE(static_cast<u64>(cue.sector) * 2048 + cue.length, fileBytes) << k.what << " " << c;
      }
      const bool empty = std::find(k.empty.begin(), k.empty.end(), c) != k.empty.end() || static_cast<u32>(c) >= k.records;
      if (empty) {
        ASSERT_EQ(cue.length, 0u) << k.what << " " << c;
      } else if (c < 600 && c + 1 < static_cast<i32>(k.records) && c + 1 != firstEmpty) {
        // The last given cue and the one before an emptied run do not get here. firstEmpty is -100
        // where nothing is emptied, which c + 1, at least 1, cannot equal.
        ASSERT_EQ(cue.sector, d.start[c]) << k.what << " " << c;
        ASSERT_EQ(cue.length, 3000u) << k.what << " " << c;
      }
    }
  }
}

// The listed values follow a shift register: halve the value and, if it was odd, XOR the mask.
// With n = 7 and mask 6 that gives 1, 6, 3, 1 ^ 6 = 7, 3 ^ 6 = 5, 2 ^ 6 = 4. Results above n are
// passed over: for 18, 1 leads to 20, which is skipped, then to 10. The closing 0 comes where 2
// would, the value that leads back to seed 1.
TEST(OrganPASequences, HandSteppedCyclesGiveEachValueAtMostOnce) {
  EXPECT_EQ(OrganPA_SequenceMask(31), 20u);
  EXPECT_EQ(OrganPA_SequenceMask(7), 6u);
  EXPECT_EQ(OrganPA_SequenceMask(18), 20u);
  EXPECT_EQ(OrganPA_SequenceMask(3), 3u);
  struct Case {
    i32 n;
    std::vector<i32> firstCycle;  // seed 1 (the first draw from state 0 is 0)
    // A first draw of 0 becomes seed 1, since a register at 0 would stay there. The second draw is
    // used as its remainder: 2 for 31, 4 for 7, 11 for 18.
    u32 nextSeed;                 // the second draw, 1481765933 mod n
  };
  const Case cases[] = {
      {31, {1, 20, 10, 5, 22, 11, 17, 28, 14, 7, 23, 31, 27, 25, 24, 12, 6, 3, 21, 30, 15, 19, 29, 26, 13, 18, 9, 16, 8, 4, 0}, 2},
      {7, {1, 6, 3, 7, 5, 4, 0}, 4},
      {18, {1, 10, 5, 11, 17, 14, 7, 12, 6, 3, 15, 13, 18, 9, 16, 8, 4, 0}, 11},
  };
  for (const Case& c : cases) {
    Lib_RandSetState(0);
    OrganPASequence seq{};
    OrganPA_SequenceInit(&seq, c.n);
    EXPECT_EQ(seq.seed, 1u);
    std::vector<i32> got;
    for (size_t i = 0; i < c.firstCycle.size(); ++i) got.push_back(OrganPA_SequenceNext(&seq));
    EXPECT_EQ(got, c.firstCycle) << c.n;
    // The call that returned the closing 0 has already drawn the next seed.
    EXPECT_EQ(seq.seed, c.nextSeed) << c.n;
    for (int cycle = 0; cycle < 5; ++cycle) {
      std::set<i32> seen;
      // The loop must end: values are held within 0 to n and a repeat stops the test, so at most n
      // + 1 calls pass before 0 turns up.
      for (;;) {
        const i32 v = OrganPA_SequenceNext(&seq);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, c.n);
        ASSERT_TRUE(seen.insert(v).second) << c.n << ": " << v << " twice in a cycle";
        if (v == 0) break;
      }
    }
  }
  Lib_RandSetState(0);
}

}  // namespace

namespace {

TEST(OrganPATables, EveryListedCueIsAValidIdAndNoListRepeatsOne) {
  struct List {
    const char* name;
    std::vector<i32> ids;
  };
  // The two-dimensional call tables are read as one run of 6 and of 9 ids. The jingles must stay
  // third, as the range checks at the end read lists[2].
  std::vector<List> lists = {
      {"inning chants", {kOrganPAInningChants, kOrganPAInningChants + ORGANPA_INNING_CHANTS}},
      {"home chants", {kOrganPAHomeChants, kOrganPAHomeChants + ORGANPA_HOME_CHANTS}},
      {"jingles", {kOrganPAJingles, kOrganPAJingles + ORGANPA_JINGLES}},
      {"day greetings", {kOrganPADayGreetings, kOrganPADayGreetings + ORGANPA_DAY_GREETINGS}},
      {"strike calls", {&kOrganPAStrikeCalls[0][0], &kOrganPAStrikeCalls[0][0] + 6}},
      {"ball calls", {&kOrganPABallCalls[0][0], &kOrganPABallCalls[0][0] + 9}},
  };
  std::set<i32> all;
  for (const List& l : lists) {
    std::set<i32> seen;
    for (i32 id : l.ids) {
      EXPECT_GE(id, 0) << l.name;
      EXPECT_LT(id, ORGANPA_CUES) << l.name;
      EXPECT_TRUE(seen.insert(id).second) << l.name << ": " << id << " twice";
      EXPECT_TRUE(all.insert(id).second) << l.name << ": " << id << " in two lists";
    }
  }
  // The jingles are 9943-9961 and the home chants lie among 9966-9979.
  EXPECT_EQ(*std::min_element(lists[2].ids.begin(), lists[2].ids.end()), 9943);
  EXPECT_EQ(*std::max_element(lists[2].ids.begin(), lists[2].ids.end()), 9961);
}

}  // namespace

#include "game/onfield.h"
#include "league/playerrecord.h"
#include "season/season_settings.h"
#include "season_fixture.h"

namespace {

// Each case differs from the named player, id 120, in one thing, so a failure points at the rule
// concerned. The listed ids end at 3095, and 3096 is announced again.
TEST(OrganPANames, GenericRecordsHiddenNamesAndListedIdsAreNotAnnounced) {
  struct Case {
    const char* what;
    u8 mark205, flag318;
    i32 hidden;
    i16 id;
    int nameless;
  };
  const Case cases[] = {
      {"a named player", 0, 0, 0, 120, 0},
      {"a generic record (byte 205 'Y')", 'Y', 0, 0, 120, 1},
      {"a generic record (byte 318)", 0, 1, 0, 120, 1},
      {"the season hides names", 0, 0, 1, 120, 1},
      {"the list's first id", 0, 0, 0, 3000, 1},
      {"the list's last id", 0, 0, 0, 3095, 1},
      {"just past the list", 0, 0, 0, 3096, 0},
      {"an id of the second name range", 0, 0, 0, 4001, 0},
  };
  SeasonFixture season;
  for (const Case& c : cases) {
    PlayerRecord record{};
    record.bytes[205] = c.mark205;
    record.bytes[318] = c.flag318;
    WriteLE16(record.bytes + 198, static_cast<u16>(c.id));
    Player player{};
    player.record = &record;
    season.Setting(13, static_cast<u8>(c.hidden));
    season.Attach();
    EXPECT_EQ(OrganPA_IsNamelessPlayer(&player), c.nameless) << c.what;
  }
  Season_Detach();
  EXPECT_EQ(OrganPA_IsNamelessPlayer(nullptr), 1);
  EXPECT_TRUE(std::is_sorted(kOrganPANamelessIds.begin(), kOrganPANamelessIds.end()));
}

}  // namespace
