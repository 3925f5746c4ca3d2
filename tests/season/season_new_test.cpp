// A new season over the sample league and its schedules: the record by the
// year, the schedule of each length, the shuffle of the later years, the
// calendar and the fields every step sets, the re-signing attitude's
// draws, the real league's reload, and refused schedules.
#include <algorithm>
#include <functional>
#include <set>

#include "base/standin_log.h"
#include "halt_catcher.h"
#include "league/news.h"
#include "league/records.h"
#include "roster/lineup_variant.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/season_local.h"
#include "season_new_support.h"

namespace {

// A record full of marks, so that what Season_New leaves alone shows.
std::vector<u8> MarkedRecord() { return std::vector<u8>(SEASON_RECORD_SIZE, 0xA5); }

// The built-in records book as Records_ResetToDefaults writes it.
std::vector<u8> DefaultBook() {
  SeasonFixture s;
  s.Attach();
  Records_ResetToDefaults();
  std::vector<u8> book(s.bytes.begin() + SEASON_RECORDS_BOOK, s.bytes.end());
  Season_Detach();
  return book;
}

TEST_F(SeasonNewTest, TheRecordAndTheRecordsBookByTheYear) {
  const std::vector<u8> defaults = DefaultBook();
  // franchise year (0: none) -> the records book reset, the history cleared,
  // the career's team ratings stored
  const struct {
    i32 year;
    bool reset, stored;
  } cases[] = {{0, true, false}, {2004, true, true}, {2006, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    Year(c.year);
    std::vector<u8> record = MarkedRecord();
    StatsDB_GetHistoryArea()[40] = 7;
    PR_SetI16(StatsDB_GetRecordByIndex(0), PR_HISTORY_HEAD, 3);
    StandIn_ClearLog();
    const SeasonSettings settings = Settings();
    Season_New(record.data(), &settings);
    EXPECT_EQ(Season_GetRecord(), record.data());
    const bool sameBook = std::equal(defaults.begin(), defaults.end(), record.begin() + SEASON_RECORDS_BOOK);
    EXPECT_EQ(sameBook, c.reset);
    if (!c.reset) {
      EXPECT_EQ(record[SEASON_RECORDS_BOOK + 100], 0xA5) << "the book carries over";
    }
    EXPECT_EQ(StatsDB_GetHistoryArea()[40], c.reset ? 0 : 7);
    EXPECT_EQ(PR_GetI16(StatsDB_GetRecordByIndex(0), PR_HISTORY_HEAD), c.reset ? 0 : 3);
    // The clubs' starting ratings go to the career's words (the sample's
    // clubs are rated, so some word is set).
    const bool stored = std::any_of(career_.begin() + GMC_START_RATINGS, career_.begin() + GMC_START_RATINGS + 120,
                                    [](u8 b) { return b != 0; });
    EXPECT_EQ(stored, c.stored);
    std::fill(career_.begin() + GMC_START_RATINGS, career_.begin() + GMC_START_RATINGS + 120, 0);
    // Every year clears what lies before the book.
    for (const u32 at : {2u, 3u, 43u, SEASON_RESERVED_WORDS, 24842u, SEASON_START_RATINGS, 37196u, 37337u, 41270u})
      EXPECT_EQ(record[at], 0) << "byte " << at;
    EXPECT_EQ(Season_CheckLoadedRecord(record.data()), nullptr) << Season_CheckLoadedRecord(record.data());
    Season_Detach();
  }
}

TEST_F(SeasonNewTest, EachLengthLoadsItsScheduleAndGamesPerTeam) {
  for (u8 length = 0; length < 6; ++length) {
    SCOPED_TRACE(int{length});
    std::vector<u8> record = MarkedRecord();
    const SeasonSettings settings = Settings(length);
    Season_New(record.data(), &settings);
    const std::vector<u8>& file = File(length);
    EXPECT_EQ(ReadLE32(record.data() + SEASON_GAMES_PER_TEAM), static_cast<u32>(SEASON_GAMES_BY_LENGTH[length]));
    const u32 count = ReadLE32(file.data() + 4);
    ASSERT_EQ(ReadLE32(record.data() + SEASON_ENTRY_COUNT), count);
    EXPECT_TRUE(std::equal(file.begin() + 16, file.end(), record.begin() + SEASON_SCHEDULE));
    EXPECT_EQ(record[SEASON_SCHEDULE + count * SCHEDULE_ENTRY_SIZE], 0) << "the rest of the table is clear";
    EXPECT_EQ(gSeasonDay.seasonWordA, length);
  }
  EXPECT_EQ(SEASON_GAMES_BY_LENGTH[3], 80) << "\"82 Games\" plays 80";
  EXPECT_STREQ(SCHEDULE_FILE_NAMES[3], "s80.sch");
  Season_Detach();
}

// From the second year every game keeps its date while each club takes
// another slot of its own division; the All-Star game stays.
TEST_F(SeasonNewTest, TheSecondYearShufflesClubsWithinTheirDivisions) {
  Year(2005);
  std::vector<u8> record = MarkedRecord();
  const SeasonSettings settings = Settings();
  Season_New(record.data(), &settings);
  const std::vector<u8>& file = File(5);
  const u32 count = ReadLE32(file.data() + 4);
  i32 map[32];
  for (i32& m : map) m = -1;
  i32 moved = 0;
  const i32 groups[30] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5};
  for (u32 k = 0; k < count; ++k) {
    const u8* was = file.data() + 16 + k * SCHEDULE_ENTRY_SIZE;
    const u8* now = record.data() + SEASON_SCHEDULE + k * SCHEDULE_ENTRY_SIZE;
    ASSERT_TRUE(std::equal(was + 1, was + 8, now + 1)) << "entry " << k << " keeps its date, time and runs";
    EXPECT_EQ(now[DATE_WEEKDAY], Calendar_WeekdayOf(now)) << k;
    for (const u32 side : {SCHEDULE_VISITOR_TEAM, SCHEDULE_HOME_TEAM}) {
      if (was[side] >= 30) {
        EXPECT_EQ(now[side], was[side]) << "the All-Star game";
        continue;
      }
      if (map[was[side]] < 0) {
        map[was[side]] = now[side];
        moved += now[side] != was[side];
        EXPECT_EQ(groups[now[side]], groups[was[side]]) << "club " << int{was[side]} << " left its division";
      }
      ASSERT_EQ(map[was[side]], now[side]) << "club " << int{was[side]} << " takes one slot";
    }
  }
  EXPECT_GT(moved, 10);
  std::vector<u8> shuffled(16 + count * SCHEDULE_ENTRY_SIZE);
  std::copy(file.begin(), file.begin() + 16, shuffled.begin());
  std::copy(record.begin() + SEASON_SCHEDULE, record.begin() + SEASON_SCHEDULE + count * SCHEDULE_ENTRY_SIZE,
            shuffled.begin() + 16);
  std::string why;
  const SampleSeason& s = SeasonNew_Sample();
  EXPECT_TRUE(ScheduleGen_Check(shuffled, s.source, s.source.sections.back(), s.clubs, &why)) << why;
  Season_Detach();
}

TEST_F(SeasonNewTest, TheCalendarTheSlotsTheNewsAndTheSeasonFields) {
  // Before: the clubs' season fields, a free agent's fields (the lineup
  // builder leaves him alone), the news ring and the day state all used.
  for (i32 t = 0; t < 30; ++t) std::fill(TeamDB_GetTeam(t) + TR_STREAK, TeamDB_GetTeam(t) + TR_GAMES, 0x33);
  TeamDB_GetTeam(4)[TR_STANDINGS_MARK] = 'x';
  PlayerRecord* free = StatsDB_GetRecordByIndex(1);
  PR_SetI8(free, PR_TEAM, -1);
  PR_SetI8(free, PR_ENERGY, 40);
  PR_SetI16(free, PR_ALLSTAR_VOTES, 900);
  PR_SetI8(free, PR_STREAK, 6);
  for (u32 at = PR_WEEK_AWARD_LAST; at < PR_WEEK_AWARD_LAST + 8; ++at) free->bytes[at] = 9;
  for (u32 v = 0; v < 4; ++v) {
    PR_SetI8(free, LINEUP_VARIANTS[v].battingOrder, v == 2 ? 4 : 0);
    PR_SetI8(free, LINEUP_VARIANTS[v].startShare, 60);
    PR_SetI16(free, LINEUP_VARIANTS[v].backup, 77);
  }
  SeasonFixture_SetNewsIndexes(40, 3);
  Season_GetNewsBuffer()[0] = 4;
  gSeasonDay.sideTeam[0] = 7;
  SeasonSettings settings = Settings();
  settings.fantasyDraft = 2;
  std::vector<u8> record = MarkedRecord();
  Season_New(record.data(), &settings);
  const u8* r = record.data();

  const auto date = [&](u32 at) {
    return std::vector<i32>{r[at + DATE_MONTH], r[at + DATE_DAY], Calendar_TimeOf(r + at)};
  };
  EXPECT_EQ(date(SEASON_OPENING_DAY), (std::vector<i32>{3, 5, 0}));       // Monday April 5
  EXPECT_EQ(r[SEASON_OPENING_DAY + DATE_WEEKDAY], 1);
  EXPECT_EQ(date(SEASON_LAST_REGULAR_DAY), (std::vector<i32>{9, 3, 2359}));  // Sunday October 3
  EXPECT_EQ(date(SEASON_THIRD_DATE), (std::vector<i32>{9, 3, 0}));
  EXPECT_EQ(date(SEASON_ASSESSMENT_DATE), (std::vector<i32>{9, 5, 2359}));
  EXPECT_EQ(date(SEASON_TODAY), date(SEASON_OPENING_DAY));
  EXPECT_TRUE(std::equal(gSeasonDay.calendarDate, gSeasonDay.calendarDate + 6, r + SEASON_TODAY));
  for (i32 k = 0; k < 30; ++k) {
    EXPECT_EQ(ReadLE32(r + SEASON_USER_SLOTS + k * USER_SLOT_SIZE + USER_SLOT_TEAM), static_cast<u32>(k));
    EXPECT_EQ(ReadLE32(r + SEASON_USER_SLOTS + k * USER_SLOT_SIZE + USER_SLOT_PROFILE), 0u);
  }
  // The day state, the news ring and the home-field league.
  EXPECT_EQ(gSeasonDay.newSeasonFlag, 1u);
  EXPECT_EQ(gSeasonDay.sideTeam[0], -1);
  EXPECT_EQ(gSeasonDay.fantasyDraftChoice, 2u);
  EXPECT_EQ(Season_GetFantasyDraftMode(), 2);
  EXPECT_EQ(gSeasonDay.stopAtUserGames, 1u);
  const u8* ring = Season_GetNewsBuffer();
  EXPECT_EQ(ReadLE32(ring + NEWS_WRITE_INDEX), 0u);
  EXPECT_EQ(ReadLE32(ring + NEWS_OLDEST_INDEX), 0u);
  EXPECT_EQ(ring[0], 4) << "the filter stays";
  for (const u32 slot : {0u, 999u, 2047u}) {
    EXPECT_EQ(ReadLE16(News_GetSlot(slot)->kind), 0xFFFE);
    EXPECT_EQ(static_cast<i32>(ReadLE32(News_GetSlot(slot)->id)), -1);
  }
  EXPECT_TRUE(r[SEASON_HOME_FIELD_MARK] == 2 || r[SEASON_HOME_FIELD_MARK] == 3);
  EXPECT_EQ(Season_NLHasHomeField(), r[SEASON_HOME_FIELD_MARK] - 2);
  // The clubs: season fields clear, the last game the day before the opening.
  for (i32 t = 0; t < 30; ++t) {
    const u8* team = TeamDB_GetTeam(t);
    EXPECT_EQ(team[TR_STANDINGS_MARK], 0) << t;
    EXPECT_TRUE(std::all_of(team + TR_STREAK, team + TR_GAMES, [](u8 b) { return b == 0; })) << t;
    EXPECT_EQ(ReadLE32(r + SEASON_LAST_GAME_DAY + 4 * t), 94u) << t;
  }
  // The free agent: rested, no votes, no awards, starter marks by his
  // batting orders and no backups.
  EXPECT_EQ(PR_GetI8(free, PR_ENERGY), 100);
  EXPECT_EQ(PR_GetI16(free, PR_ALLSTAR_VOTES), 0);
  EXPECT_EQ(PR_GetI8(free, PR_STREAK), 0);
  for (u32 at = PR_WEEK_AWARD_LAST; at < PR_WEEK_AWARD_LAST + 8; ++at) EXPECT_EQ(free->bytes[at], 0) << at;
  for (u32 v = 0; v < 4; ++v) {
    EXPECT_EQ(PR_GetI8(free, LINEUP_VARIANTS[v].startShare), v == 2 ? 100 : 0) << v;
    EXPECT_EQ(PR_GetI16(free, LINEUP_VARIANTS[v].backup), -1) << v;
  }
  // Every club's four stored lineups were built: each names backups.
  for (i32 t = 0; t < 30; ++t)
    for (u32 v = 0; v < 4; ++v) {
      i32 backups = 0;
      for (u32 i = 0; i < StatsDB_GetViewCount(StatsDB_GetLeagueView()); ++i) {
        const PlayerRecord* p = StatsDB_GetRecordByIndex(static_cast<i32>(i));
        backups += PR_GetI8(p, PR_TEAM) == t && PR_GetI16(p, LINEUP_VARIANTS[v].backup) >= 0;
      }
      EXPECT_GT(backups, 0) << "team " << t << " variant " << v;
    }
  Season_Detach();
}

// The assessment date two days after a last day of October 30 is held at
// October 31 00:00, the bound's weekday and year bytes with it.
TEST_F(SeasonNewTest, TheAssessmentDateIsHeldAtOctober31) {
  std::vector<u8> file(16 + 2 * SCHEDULE_ENTRY_SIZE, 0);
  WriteLE32(file.data() + 4, 2);
  for (i32 k = 0; k < 2; ++k) {
    u8* e = file.data() + 16 + k * SCHEDULE_ENTRY_SIZE;
    SeasonFixture_Date(e, 9, 29 + k, 1905);
    e[SCHEDULE_VISITOR_TEAM] = static_cast<u8>(2 * k);
    e[SCHEDULE_HOME_TEAM] = static_cast<u8>(2 * k + 1);
  }
  TestDisc_Unmount();
  Mount(SeasonNew_ScheduleArchive("s10.sch", file));
  std::vector<u8> record = MarkedRecord();
  const SeasonSettings settings = Settings(0);
  Season_New(record.data(), &settings);
  EXPECT_EQ(std::vector<u8>(record.begin() + SEASON_ASSESSMENT_DATE, record.begin() + SEASON_ASSESSMENT_DATE + 6),
            std::vector<u8>(CALENDAR_SEASON_END, CALENDAR_SEASON_END + 6));
  EXPECT_EQ(record[SEASON_OPENING_DAY + DATE_DAY], 29);
  EXPECT_EQ(record[SEASON_LAST_REGULAR_DAY + DATE_DAY], 30);
  Season_Detach();
}

TEST_F(SeasonNewTest, TheReSigningAttitudesDraws) {
  PlayerRecord p{};
  // attitude value, overall -> refusals (2) and tests of the market (1) in
  // 10,000 draws
  const struct {
    i32 attitude, overall, refuseLow, refuseHigh, marketLow, marketHigh;
  } cases[] = {
      {-1, 60, 2450, 2750, 0, 0},      // 26 in 100
      {-99, 60, 3850, 4150, 0, 0},     // 40 in 100
      {-1, 80, 2450, 2750, 1700, 2000},  // the rest test the market one time in four: 74 x 25 / 100
      {30, 90, 0, 0, 0, 0},            // always open
      {24, 71, 0, 0, 2350, 2650},
      {24, 70, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    PR_SetI8(&p, PR_TEAM_MOOD_B, c.attitude);
    PR_SetI8(&p, PR_OVERALL, c.overall);
    Rand_Seed(&gRandSecond, 77);
    i32 counts[3] = {};
    std::vector<i32> first;
    for (i32 n = 0; n < 10000; ++n) {
      const i32 a = Season_DrawResignAttitude(&p);
      ASSERT_TRUE(a >= 0 && a <= 2);
      ++counts[a];
      if (n < 50) first.push_back(a);
    }
    EXPECT_GE(counts[2], c.refuseLow) << c.attitude;
    EXPECT_LE(counts[2], c.refuseHigh) << c.attitude;
    EXPECT_GE(counts[1], c.marketLow) << c.attitude << " " << c.overall;
    EXPECT_LE(counts[1], c.marketHigh) << c.attitude << " " << c.overall;
    // The same seed draws the same attitudes.
    Rand_Seed(&gRandSecond, 77);
    for (i32 n = 0; n < 50; ++n) ASSERT_EQ(Season_DrawResignAttitude(&p), first[static_cast<size_t>(n)]);
  }
  // A draw is taken only when its conditions hold.
  PR_SetI8(&p, PR_TEAM_MOOD_B, 30);
  PR_SetI8(&p, PR_OVERALL, 90);
  Rand_Seed(&gRandSecond, 5);
  Season_DrawResignAttitude(&p);
  EXPECT_EQ(Rand_GetIndex(&gRandSecond), 0);
}

// With a generated league loaded and "All Fictional Players" off, the real
// league is read back before the players' season fields are set; the flag
// clears. With the option on the generated league stays.
TEST_F(SeasonNewTest, TheRealLeagueComesBackBeforeTheSeasonsFields) {
  for (const u8 fictional : {u8{0}, u8{1}}) {
    SCOPED_TRACE(int{fictional});
    LoadTables(SeasonNew_Sample().tables);
    PlayerRecord* p = StatsDB_GetRecordByIndex(5);
    PR_SetText(p, PR_NAME, 24, "Made Up");
    PR_SetI8(p, PR_ENERGY, 12);
    gSeasonDay.fictionalLeagueFlag = 1;
    SeasonSettings settings = Settings();
    settings.allFictional = fictional;
    std::vector<u8> record = MarkedRecord();
    Season_New(record.data(), &settings);
    p = StatsDB_GetRecordByIndex(5);
    EXPECT_EQ(std::string(PR_GetText(p, PR_NAME)) == "Made Up", fictional == 1);
    EXPECT_EQ(PR_GetI8(p, PR_ENERGY), 100) << "the season's fields are set on the league kept";
    EXPECT_EQ(gSeasonDay.fictionalLeagueFlag, fictional ? 1u : 0u);
    Season_Detach();
  }
}

// A damaged schedule file is a fatal data error naming the check, and the
// record is left as it was.
TEST_F(SeasonNewTest, ARefusedScheduleLeavesTheRecord) {
  const std::vector<u8>& good = File(0);
  const auto entry = [](std::vector<u8>* f, u32 k) { return f->data() + 16 + k * SCHEDULE_ENTRY_SIZE; };
  // damage, the words of the refusal
  const struct {
    const char* what;
    std::function<void(std::vector<u8>*)> edit;
    const char* named;
  } cases[] = {
      {"count 2432", [](std::vector<u8>* f) { WriteLE32(f->data() + 4, 2432); }, "game count"},
      {"a short file", [](std::vector<u8>* f) { f->resize(f->size() - 3); }, "size"},
      {"no header", [](std::vector<u8>* f) { f->resize(10); }, "header"},
      {"unsorted dates", [&](std::vector<u8>* f) { entry(f, 30)[DATE_MONTH] = 2; }, "out of date order"},
      {"May 32", [&](std::vector<u8>* f) { entry(f, 0)[DATE_MONTH] = 4; entry(f, 0)[DATE_DAY] = 32; }, "day outside"},
      {"team 31 against a club", [&](std::vector<u8>* f) { entry(f, 3)[SCHEDULE_VISITOR_TEAM] = 31; }, "teams"},
      {"a time of 2460", [&](std::vector<u8>* f) { WriteLE16(entry(f, 5) + 4, 2460); }, "time"},
      {"no game in the window",
       [&](std::vector<u8>* f) {
         for (u32 k = 0; k < ReadLE32(f->data() + 4); ++k) entry(f, k)[SCHEDULE_HOME_RUNS] = 1;
       },
       "no game between March 1 and October 31"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<u8> bad = good;
    c.edit(&bad);
    const char* why = Schedule_CheckFile(bad.data(), static_cast<u32>(bad.size()));
    ASSERT_NE(why, nullptr);
    EXPECT_NE(std::string(why).find(c.named), std::string::npos) << why;
    TestDisc_Unmount();
    Mount(SeasonNew_ScheduleArchive("s10.sch", bad));
    std::vector<u8> record = MarkedRecord();
    const SeasonSettings settings = Settings(0);
    EXPECT_HALT(Season_New(record.data(), &settings));
    EXPECT_EQ(record, MarkedRecord()) << "the record is untouched";
    EXPECT_EQ(Season_GetRecord(), nullptr);
  }
  EXPECT_EQ(Schedule_CheckFile(good.data(), static_cast<u32>(good.size())), nullptr);
}

TEST_F(SeasonNewTest, OptionsOutsideTheirChoicesAreRefusedBeforeAnythingIsWritten) {
  for (const auto& [byte, value] : {std::pair{0, 0}, std::pair{0, 31}, std::pair{1, 6}, std::pair{8, 3}, std::pair{13, 2}}) {
    SeasonSettings settings = Settings();
    reinterpret_cast<u8*>(&settings)[byte] = static_cast<u8>(value);
    std::vector<u8> record = MarkedRecord();
    EXPECT_HALT(Season_New(record.data(), &settings)) << byte << " " << value;
    EXPECT_EQ(record, MarkedRecord());
  }
}

// The same franchise seed makes the same season, record and league alike.
TEST_F(SeasonNewTest, TheSameSeedMakesTheSameSeason) {
  std::vector<std::vector<u8>> records, leagues;
  for (i32 run = 0; run < 2; ++run) {
    LoadTables(SeasonNew_Sample().tables);
    Year(2005);
    Rand_Seed(&gRandSecond, 1234);
    std::vector<u8> record = MarkedRecord();
    const SeasonSettings settings = Settings();
    Season_New(record.data(), &settings);
    records.push_back(record);
    const u8* block = StatsDB_GetBlock();
    leagues.emplace_back(block, block + StatsDB_GetBlockSize());
    Season_Detach();
  }
  EXPECT_EQ(records[0], records[1]);
  EXPECT_EQ(leagues[0], leagues[1]);
}

}  // namespace
