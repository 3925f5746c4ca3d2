// The user profile database: the user records file and its checks, the
// built-in records, creating, deleting and stepping profiles, the results
// word, the user fields, the user view's sorts and query, and the saved part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/pregame.h"
#include "screens/profile.h"
#include "user_block.h"

namespace {

// A null record gives "(none)", so a missing profile shows up as a failed comparison and
// UserRec_GetName is not handed a null.
std::string NameOf(const u8* record) { return record ? UserRec_GetName(record) : "(none)"; }

// Leaves used profiles at exactly the given indices of a 10-record file.
void UseOnly(std::initializer_list<i32> used) {
  // The reload drops whatever an earlier case left, so that the ten creates below find every slot
  // free.
  UserBlockFixture_Load();
  // Creating takes the first free slot and cannot leave gaps, so the file is filled first and the
  // unwanted profiles are then deleted to make the holes.
  for (i32 i = 1; i <= USER_MAX_RECORDS; ++i) UserBlockFixture_Create("U");
  for (i32 i = 1; i <= USER_MAX_RECORDS; ++i)
    if (std::find(used.begin(), used.end(), i) == used.end()) Profile_DeleteUser(Profile_GetUser(i));
}

TEST(UserBlock, SampleFileLoadsTenFreeRecordsAndTheDefaultProfile) {
  const std::vector<u8> file = LeagueGen_BuildUserRecords(USER_MAX_RECORDS);
  // 12 bytes of header and 10 records of 596 bytes: 12 + 5960 = 5972.
  ASSERT_EQ(file.size(), 5972u);
  ASSERT_EQ(UserRec_LoadImage(file.data(), static_cast<u32>(file.size())), 1);
  EXPECT_EQ(UserRec_GetCount(), 10);
  // The saved part leaves out the file header: 5960 bytes of records, 8192 of pitch log, 256 of
  // log index and 10 counter sets of 136 bytes make 15768.
  EXPECT_EQ(UserRec_GetSaveSize(), 15768u);
  EXPECT_EQ(Profile_CountUsers(), 0);
  for (i32 i = 1; i <= 10; ++i) EXPECT_EQ(ReadLE16(Profile_GetUser(i) + USER_ID), USER_ID_FREE) << i;
  EXPECT_EQ(Profile_GetSelectedIndex(), 0);
  // With no profile in use, this call has to create USER0 in slot 1 and also select it; loading
  // alone leaves the selection at 0.
  Profile_EnsureDefaultUser();
  EXPECT_EQ(NameOf(Profile_GetUser(1)), "USER0");
  EXPECT_EQ(ReadLE16(Profile_GetUser(1) + USER_ID), 1);
  EXPECT_EQ(Profile_GetSelectedIndex(), 1);
  EXPECT_EQ(Profile_GetSelectedUser(), Profile_GetUser(1));
  // A profile in use at 1-9 leaves things as they are; one at 10 does not count.
  Profile_EnsureDefaultUser();
  EXPECT_EQ(Profile_CountUsers(), 1);
  UseOnly({10});
  Profile_EnsureDefaultUser();
  EXPECT_EQ(NameOf(Profile_GetUser(1)), "USER0");
}

TEST(UserBlock, ProfileIndicesNameTheBuiltInAndStoredRecords) {
  // Six records make index 7 a useful case: it is within USER_MAX_RECORDS but past the end of this
  // file.
  UserBlockFixture_Load(6);
  EXPECT_EQ(Profile_GetUser(0), Profile_GetUser(-2));
  EXPECT_EQ(NameOf(Profile_GetUser(0)), "NO USER");
  EXPECT_EQ(ReadLE16(Profile_GetUser(0) + USER_ID), USER_ID_NONE);
  EXPECT_EQ(NameOf(Profile_GetUser(-1)), "CPU");
  EXPECT_EQ(ReadLE16(Profile_GetUser(-1) + USER_ID), USER_ID_CPU);
  EXPECT_NE(Profile_GetUser(6), nullptr);
  // One index past the loaded records, one past the largest file and one below the built-in
  // records; each must give null for both the record and its counters.
  for (i32 none : {7, 11, -3}) {
    EXPECT_EQ(Profile_GetUser(none), nullptr) << none;
    EXPECT_EQ(Profile_GetPitchCounters(none), nullptr) << none;
  }
  EXPECT_EQ(Profile_GetPitchCounters(0), Profile_GetPitchCounters(-2));
  EXPECT_NE(Profile_GetPitchCounters(-1), Profile_GetPitchCounters(0));
  // index -> validated
  UserBlockFixture_Create("A");
  // Only a used profile or the computer's -1 comes back unchanged. Index 2 is free and 7 has no
  // record, so both fall to 0, and so does -2, although it names the same record as 0.
  const struct { i32 index, valid; } cases[] = {{1, 1}, {2, 0}, {0, 0}, {-1, -1}, {7, 0}, {-2, 0}};
  for (const auto& c : cases) EXPECT_EQ(Profile_ValidateIndex(c.index), c.valid) << c.index;
}

TEST(UserBlock, SteppingPassesFreeSlotsAndStopsAtTheBuiltInRecords) {
  // With 2 and 5 in use the upward cycle is -1, 0, 2, 5 and back to -1. When the computer is not
  // allowed, -1 drops out and 5 leads straight to 0; downward steps take the same cycle in
  // reverse.
  UseOnly({2, 5});
  // from, delta, computer allowed -> next
  const struct { i32 from, delta, cpu, next; } cases[] = {
      {10, 1, 1, -1}, {-1, 1, 1, 0}, {0, 1, 1, 2}, {2, 1, 1, 5}, {5, 1, 0, 0},
      {0, -1, 0, 5},  {2, -1, 0, 0}, {0, -1, 1, -1}, {-1, -1, 1, 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Profile_StepUser(c.from, c.delta, c.cpu), c.next) << c.from << " " << c.delta << " " << c.cpu;
  // From 0 the step up would land on 2, but 2 is held, so it goes on to 5. The list also holds 0,
  // which is still handed out.
  const i32 held[] = {2, 0};
  EXPECT_EQ(Profile_StepUserExcluding(0, 1, held, 2, 0), 5);
  EXPECT_EQ(Profile_StepUserExcluding(5, 1, held, 2, 0), 0);  // 0 may repeat
  // A file of 6 records: the cycle never hands out an index without one.
  UserBlockFixture_Load(6);
  for (i32 i = 0; i < 6; ++i) UserBlockFixture_Create("U");
  i32 index = 0;
  for (i32 step = 0; step < 30; ++step) {
    // The full cycle has eight stops, -1 to 6, so fifteen steps up and fifteen down each go all
    // the way round and cross the wrap in both directions.
    index = Profile_StepUser(index, step < 15 ? 1 : -1, 1);
    EXPECT_TRUE(index >= -1 && index <= 6) << index;
  }
}

TEST(UserBlock, DeletingFreesTheSlotForTheNextProfileAndTheSides) {
  UserBlockFixture_Load();
  for (const char* name : {"A", "B", "C", "D"}) UserBlockFixture_Create(name);
  u8* pregame = Pregame_GetSettings();
  // The two sides hold different profiles, so the checks can tell clearing the deleted profile's
  // side from clearing both.
  WriteLE32(pregame + PREGAME_OFFSET_AWAY_USER, 3);
  WriteLE32(pregame + PREGAME_OFFSET_HOME_USER, 2);
  Profile_SetSelectedIndex(3);
  Profile_DeleteUser(Profile_GetUser(3));
  EXPECT_EQ(ReadLE16(Profile_GetUser(3) + USER_ID), USER_ID_FREE);
  EXPECT_EQ(NameOf(Profile_GetUser(3)), "");
  EXPECT_EQ(ReadLE32(pregame + PREGAME_OFFSET_AWAY_USER), 0u);
  EXPECT_EQ(ReadLE32(pregame + PREGAME_OFFSET_HOME_USER), 2u);
  EXPECT_EQ(Profile_GetSelectedIndex(), 3);  // the screens move it on
  // Slots 1, 2 and 4 are used, so the first free one is the gap at 3, and the new profile's id is
  // again its slot number.
  u8* next = UserBlockFixture_Create("E");
  EXPECT_EQ(next, Profile_GetUser(3));
  EXPECT_EQ(ReadLE16(next + USER_ID), 3);
  // A full file creates nothing.
  while (UserBlockFixture_Create("F")) {
  }
  EXPECT_EQ(Profile_CountUsers(), 10);
  // The delete already cleared the away side; clearing the home side too leaves the shared
  // settings with no profile chosen.
  WriteLE32(pregame + PREGAME_OFFSET_HOME_USER, 0);
}

TEST(UserBlock, ResultsWordGivesTheStreakAndTheLastTen) {
  UserBlockFixture_Load();
  u8* r = UserBlockFixture_Create("A");
  // results word, wins, losses -> streak, wins of the last ten
  const struct { u32 results; i16 wins, losses; i32 streak, lastTen; } cases[] = {
      {0b0011, 7, 3, 2, 2},        {0b100, 1, 2, -2, 1},  {0, 0, 0, 0, 0},
      {0, 0, 3, -3, 0},            {0b1, 1, 0, 1, 1},     {0xFFFFFFFFu, 40, 0, 32, 10},
      {0xFFFFFC00u, 30, 10, -10, 0},  // the losing run stops at the games played
  };
  // The lowest bit is the latest game and a set bit is a win: 0b100 reads as two losses after a
  // win, hence -2. Unplayed games are zero bits too, so wins plus losses limit the run: 0 wins and
  // 3 losses give -3, not -32.
  for (const auto& c : cases) {
    WriteLE32(r + USER_RECENT_RESULTS, c.results);
    WriteLE16(r + USER_WINS, static_cast<u16>(c.wins));
    WriteLE16(r + USER_LOSSES, static_cast<u16>(c.losses));
    EXPECT_EQ(UserRec_GetStreak(r), c.streak) << c.results;
    EXPECT_EQ(UserRec_GetLastTenWins(r), c.lastTen) << c.results;
  }
}

TEST(UserBlock, RefusedFilesGiveTenFreeRecordsWithAMessage) {
  const std::vector<u8> good = LeagueGen_BuildUserRecords(USER_MAX_RECORDS);
  struct Case {
    const char* what;
    u32 count;  // header count written
    u32 size;   // bytes handed over
  } cases[] = {
      {"no records", 0, 12},
      {"eleven records", 11, 5972},
      {"larger than the entry", 10, 5972 - 596},
      {"a truncated header", 10, 8},
  };
  for (const Case& c : cases) {
    // Each case starts from a good copy, so only the header count or the size handed over can
    // cause the refusal. 5972 - 596 leaves room for nine records while the header claims ten.
    std::vector<u8> file = good;
    WriteLE32(file.data() + USER_FILE_COUNT_WORD, c.count);
    WriteLE16(file.data() + USER_FILE_HEADER_SIZE, 1);  // a profile the refusal must not keep
    testing::internal::CaptureStdout();
    EXPECT_EQ(UserRec_LoadImage(file.data(), c.size), 0) << c.what;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("UserRecords.stats refused"), std::string::npos) << c.what << ": " << out;
    // The count is ten after every refusal, whatever the header said, so callers still get a full
    // set of free slots.
    EXPECT_EQ(UserRec_GetCount(), 10) << c.what;
    EXPECT_EQ(Profile_CountUsers(), 0) << c.what;
  }
  // A larger entry than its records is taken; the rest is not part of the block.
  std::vector<u8> longer = LeagueGen_BuildUserRecords(4);
  // The header count decides how much is read: 4 records need 12 + 4 x 596 = 2396 bytes, and the
  // 100 bytes of 0xAA after them are ignored.
  longer.resize(longer.size() + 100, 0xAA);
  EXPECT_EQ(UserRec_LoadImage(longer.data(), static_cast<u32>(longer.size())), 1);
  EXPECT_EQ(UserRec_GetCount(), 4);
}

TEST(UserBlock, ValidationMendsWhatItCannotUse) {
  std::vector<u8> file = LeagueGen_BuildUserRecords(USER_MAX_RECORDS);
  // The size of a file with i records is also the offset of the record after them, so rec counts
  // from zero: rec(0) is the record that Profile_GetUser(1) returns.
  auto rec = [&file](i32 i) { return file.data() + UserBlock_FileSize(static_cast<u32>(i)); };
  WriteLE16(rec(0) + USER_ID, 1);
  // Twelve letters fill the field to its last byte; the mended name keeps eleven because the
  // twelfth gives way to the terminator.
  std::memcpy(rec(0) + USER_NAME, "ABCDEFGHIJKL", 12);                // no terminator
  WriteLE16(rec(0) + USER_GAME_MARKS + ACH_LEVEL, 5);                  // level above 3
  WriteLE16(rec(0) + USER_TEAM_MARKS + ACH_TEAM_TEAM, 77);             // no such team
  WriteLE16(rec(1) + USER_ID, 2);
  // The literal is split because \x01 would otherwise take the B after it as a further hex digit.
  // The six bytes include the terminator.
  std::memcpy(rec(1) + USER_NAME, "A\x01" "B\tC", 6);                  // control bytes
  WriteLE16(rec(1) + USER_SEASON_AWARDS + ACH_LEVEL, 3);               // kept
  // A stored id must equal its slot number or be the free mark, so a 7 in the third slot turns
  // that record free.
  WriteLE16(rec(2) + USER_ID, 7);                                      // neither 3 nor free
  ASSERT_EQ(UserRec_LoadImage(file.data(), static_cast<u32>(file.size())), 1);
  EXPECT_EQ(NameOf(Profile_GetUser(1)), "ABCDEFGHIJK");
  EXPECT_EQ(ReadLE16(Profile_GetUser(1) + USER_GAME_MARKS + ACH_LEVEL), 0);
  EXPECT_EQ(static_cast<i16>(ReadLE16(Profile_GetUser(1) + USER_TEAM_MARKS + ACH_TEAM_TEAM)), -1);
  EXPECT_EQ(NameOf(Profile_GetUser(2)), "ABC");
  EXPECT_EQ(ReadLE16(Profile_GetUser(2) + USER_SEASON_AWARDS + ACH_LEVEL), 3);
  EXPECT_EQ(ReadLE16(Profile_GetUser(3) + USER_ID), USER_ID_FREE);
  EXPECT_EQ(UserRec_ValidateBlock(), 0);  // a checked block passes as it is
}

TEST(UserBlock, UserFieldsReadTheRecord) {
  UserBlockFixture_Load();
  u8* r = UserBlockFixture_Create("A");
  WriteLE16(r + USER_WINS, 3);
  WriteLE16(r + USER_LOSSES, 1);
  WriteLE16(r + USER_HITS, 1);
  WriteLE16(r + USER_AT_BATS, 3);
  WriteLE16(r + USER_HOME_RUNS, 4);
  // field -> integer value
  const struct { i32 field, value; } ints[] = {
      {323, 3}, {324, 1}, {326, 4}, {328, 1}, {329, 3}, {330, 333}, {331, 1}, {332, 1}, {322, 0}, {320, 0}, {372, 0},
  };
  for (const auto& c : ints) EXPECT_EQ(UserRec_GetIntField(r, c.field), c.value) << c.field;
  // 3 wins in 3 + 1 games give 0.75.
  EXPECT_FLOAT_EQ(UserRec_GetFloatField(r, 325), 0.75f);
  EXPECT_STREQ(UserRec_GetTextField(r, 321), "A");
  const struct { i32 field, integer; } kinds[] = {{100, 1}, {321, 1}, {325, 0}, {330, 1}, {371, 0}};
  for (const auto& c : kinds) EXPECT_EQ(UserRec_IsIntegerField(c.field), c.integer) << c.field;
  WriteLE16(r + USER_WINS, 0);
  EXPECT_FLOAT_EQ(UserRec_GetFloatField(r, 325), 0.0f);  // no wins
}

// The ids of the user view's records passing a query, in view order.
std::vector<i32> Ids(const StatQuery* query) {
  std::vector<i32> ids;
  // A null record starts the walk at the head of the view, and each match is then the starting
  // point for the next. The last argument is the number of matches to pass over.
  for (const u8* r = UserRec_NextMatch(nullptr, query, 0); r; r = UserRec_NextMatch(r, query, 0))
    ids.push_back(ReadLE16(r + USER_ID));
  return ids;
}

TEST(UserBlock, NameSortAndTheUserQuery) {
  UserBlockFixture_Load(5);
  for (const char* name : {"MIKE", "ALAN", "ZED", "BOB"}) UserBlockFixture_Create(name);
  // BOB is deleted so that a slot which once held a name has to stay out of the results, as the
  // never used slot 5 does.
  Profile_DeleteUser(Profile_GetUser(4));
  const StatQuery used[] = {{322, 2}, {QUERY_END, 0}};
  UserRec_SortAscending(321);
  EXPECT_EQ(Ids(used), (std::vector<i32>{2, 1, 3}));
  UserRec_SortDescending(321);
  EXPECT_EQ(Ids(used), (std::vector<i32>{3, 1, 2}));
  // The descending order is 3, 1, 2, so passing over two matches gives 2, and passing over three
  // runs off the end.
  EXPECT_EQ(ReadLE16(UserRec_NextMatch(nullptr, used, 2) + USER_ID), 2);
  EXPECT_EQ(UserRec_NextMatch(nullptr, used, 3), nullptr);
  UserRec_SortAscending(323);  // all equal: every record still there
  EXPECT_EQ(Ids(nullptr).size(), 5u);
  // term 322's value -> what passes (record order: 1-3 used, 4 and 5 free)
  UserBlockFixture_Load(5);
  for (const char* name : {"A", "B", "C", "D"}) UserBlockFixture_Create(name);
  Profile_DeleteUser(Profile_GetUser(4));
  // Value 1 keeps the free records and 2 or 3 the used ones, while 0 and 9 filter nothing. The
  // QUERY_ANY term in front must not change any of these results.
  const struct { i32 value; std::vector<i32> ids; } cases[] = {
      {1, {USER_ID_FREE, USER_ID_FREE}}, {2, {1, 2, 3}}, {3, {1, 2, 3}},
      {0, {1, 2, 3, USER_ID_FREE, USER_ID_FREE}}, {9, {1, 2, 3, USER_ID_FREE, USER_ID_FREE}},
  };
  for (const auto& c : cases) {
    const StatQuery q[] = {{QUERY_ANY, 0}, {322, c.value}, {QUERY_END, 0}};
    EXPECT_EQ(Ids(q), c.ids) << c.value;
  }
  EXPECT_EQ(UserRec_NextMatch(Profile_GetUser(0), used, 0), nullptr);  // not a record of the view
}

TEST(UserBlock, SavedPartRoundTripsByteForByte) {
  UserBlockFixture_Load();
  u8* a = UserBlockFixture_Create("ALPHA");
  UserBlockFixture_Create("BETA");
  WriteLE32(a + USER_RECENT_RESULTS, 0x5A5A5A5Au);
  WriteLE16(a + USER_TEAM_GAME_MARKS + 8 * USER_TEAM_ACHIEVEMENT_SIZE + ACH_LEVEL, 1);
  WriteLE32(a + USER_TEAM_GAME_MARKS + 8 * USER_TEAM_ACHIEVEMENT_SIZE + ACH_TEAM_DATE, 261612);
  u8* saved = UserRec_GetSaveBlock(nullptr);
  // The log entries begin where the ten records end, at 10 x 596 = 5960, and take two bytes each.
  for (u32 i = 0; i < 40; ++i) WriteLE16(saved + 5960 + 2 * i, PitchLog_Make(i & 1, 3, i % 25, 18));
  WriteLE16(Profile_GetPitchCounters(2) + PitchCounters_Offset(PITCH_COUNTERS_PITCH_SWUNG, 16), 9);
  u32 size = 0;
  // The copy is needed because the reload below resets the block that saved points into.
  const std::vector<u8> before(saved, saved + UserRec_GetSaveSize());
  ASSERT_EQ(UserRec_GetSaveBlock(&size), saved);
  ASSERT_EQ(size, 15768u);
  UserBlockFixture_Load();
  std::memcpy(UserRec_GetSaveBlock(nullptr), before.data(), before.size());
  // The values written above must all be ones validation accepts; anything it mended would show up
  // as a difference in the comparison below.
  EXPECT_EQ(UserRec_ValidateBlock(), 0);
  const u8* after = UserRec_GetSaveBlock(nullptr);
  for (u32 i = 0; i < before.size(); ++i) {
    if (after[i] == before[i]) continue;
    // Only the first differing byte is reported, by record and field name, since one wrong field
    // could otherwise give a failure for each of its bytes.
    UserBlockField f{};
    i32 index = -1;
    ASSERT_TRUE(UserBlock_DescribeOffset(10, i, &f, &index));
    ADD_FAILURE() << f.record << " " << index << " " << f.field << " at " << f.offset;
    break;
  }
  // The description names fields across the part.
  UserBlockField f{};
  i32 index = -1;
  // Offsets count from the start of the saved part and indices from zero, unlike Profile_GetUser:
  // 596 + 18 lies in the second record and gives 1. In the last row, 136 skips one counter set and
  // 2 x 17 x 3 skips three rows of seventeen 16-bit counters.
  const struct { u32 offset; const char* record; const char* field; i32 index; } names[] = {
      {596 + 18, "UserRecord", "wins", 1},
      {596 * 2 + USER_GAME_MARKS + 20 + 3, "UserRecord game mark", "player name", 2},
      {5960 + 8192 + 16 * 3 + 9, "PitchLogIndexEntry", "first", 3},
      {5960 + 8448 + 136 + 2 * 17 * 3, "PitchCounterSet", "pitchers: swung", 1},
  };
  for (const auto& n : names) {
    ASSERT_TRUE(UserBlock_DescribeOffset(10, n.offset, &f, &index)) << n.offset;
    EXPECT_STREQ(f.record, n.record) << n.offset;
    EXPECT_STREQ(f.field, n.field) << n.offset;
    EXPECT_EQ(index, n.index) << n.offset;
  }
  // 15768 is one past the last byte, so there is no field to describe.
  EXPECT_FALSE(UserBlock_DescribeOffset(10, 15768, &f, &index));
}

}  // namespace
