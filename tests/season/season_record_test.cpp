// The season record: its layout as a table, attaching a loaded record, the
// check a loaded record passes, and the questions asked of it.
#include <string>

#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "save/stickyram.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/playoffs.h"
#include "season/season_record.h"
#include "season_support.h"
#include "user_block.h"
#include "coach_table.h"

namespace {

class SeasonRecordTest : public SeasonTest {};

// Every byte of a record read into its row's fields and written back into
// an empty record gives the same bytes: the rows cover the record and each
// field keeps its width and sign.
TEST_F(SeasonRecordTest, EveryFieldRoundTripsThroughTheLayoutTable) {
  std::vector<u8> bytes(SEASON_RECORD_SIZE);
  for (u32 i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<u8>(i * 7 + 3);
  std::vector<i64> values;
  for (const SeasonRecordField& f : SEASON_RECORD_LAYOUT)
    for (u32 k = 0; k < f.count; ++k) values.push_back(SeasonRecord_ReadField(bytes.data(), f, k));
  std::vector<u8> back(SEASON_RECORD_SIZE, 0);
  size_t v = 0;
  for (const SeasonRecordField& f : SEASON_RECORD_LAYOUT)
    for (u32 k = 0; k < f.count; ++k) SeasonRecord_WriteField(back.data(), f, k, values[v++]);
  for (const SeasonRecordField& f : SEASON_RECORD_LAYOUT) {
    const u32 size = f.count * f.size;
    for (u32 at = f.offset; at < f.offset + size; ++at)
      ASSERT_EQ(back[at], bytes[at]) << "field \"" << f.name << "\" at offset " << f.offset << ", byte " << at;
  }
  // Signed rows read as signed words.
  WriteLE32(bytes.data() + SEASON_WEAKNESS, 0xFFFFFFFFu);
  EXPECT_EQ(SeasonRecord_ReadField(bytes.data(), SEASON_RECORD_LAYOUT[19], 0), -1) << SEASON_RECORD_LAYOUT[19].name;
}

// Attaching at the end of the last regular-season day (2359) finds the
// regular season over and attaches the postseason record; a minute earlier
// it does neither.
TEST_F(SeasonRecordTest, AttachAtTheLastDaysEndFindsTheSeasonOver) {
  for (const i32 time : {2359, 2358}) {
    SCOPED_TRACE(time);
    StandIn_ClearLog();
    SeasonFixture season;
    season.Today(9, 3, time);
    PlayoffSeed seeds[PLAYOFFS_MAX_SEEDS];
    for (i32 s = 0; s < PLAYOFFS_MAX_SEEDS; ++s) seeds[s] = {s, -1, s + 1};
    Playoffs_CreateFromSeason(season.Record() + SEASON_PLAYOFFS, seeds);
    Playoffs_Detach();
    gSeasonDay.seasonOverPending = 1;
    season.Attach();
    const bool over = time == 2359;
    EXPECT_EQ(gSeasonDay.seasonOverPending, over ? 1u : 0u);
    EXPECT_EQ(StandIn_GetCallCount(), 0);
    EXPECT_EQ(Playoffs_GetRecord(), over ? season.Record() + SEASON_PLAYOFFS : nullptr);
    EXPECT_EQ(gSeasonDay.newSeasonFlag, 0u);
    // The calendar date is today at time 0.
    EXPECT_EQ(gSeasonDay.calendarDate[DATE_MONTH], 9);
    EXPECT_EQ(gSeasonDay.calendarDate[DATE_DAY], 3);
    EXPECT_EQ(Calendar_TimeOf(gSeasonDay.calendarDate), 0);
    Season_Detach();
    Playoffs_Detach();
  }
}

// A user slot whose profile was deleted reads 0 after attaching; a
// profile that still exists and the computer's -1 stay.
TEST_F(SeasonRecordTest, ADeletedProfileReadsZeroAfterAttaching) {
  UserBlockFixture_Load();
  UserBlockFixture_Create("Ann");
  u8* bob = UserBlockFixture_Create("Bob");
  Profile_DeleteUser(bob);
  SeasonFixture season;
  season.Users({3, 5, 7}).Profile(0, 1).Profile(1, 2).Profile(2, -1);
  season.Attach();
  const auto profile = [&](i32 k) {
    return static_cast<i32>(ReadLE32(season.Record() + SEASON_USER_SLOTS + k * USER_SLOT_SIZE + USER_SLOT_PROFILE));
  };
  EXPECT_EQ(profile(0), 1);
  EXPECT_EQ(profile(1), 0);
  EXPECT_EQ(profile(2), -1);
}

TEST_F(SeasonRecordTest, CyclingTheUserTeam) {
  // user teams, side-0 team before, step -> team answered (and side 0 after)
  const struct {
    std::initializer_list<i32> users;
    i32 side, step, expected;
  } cases[] = {
      {{3, 17}, 0, -1, 17},   // back from 0 wraps to the highest user team
      {{3, 17}, 17, 1, 3},    // forward from 17 wraps past 29
      {{3, 17}, 5, 0, 5},     // step 0 keeps a side-0 team that is set
      {{3, 17}, -1, 0, 3},    // step 0 without one walks forward from -1
      {{3, 17}, 3, 1, 17},
      {{0}, 0, 1, 0},         // a single user team comes round again
  };
  for (const auto& c : cases) {
    SeasonFixture season;
    season.Users(c.users);
    season.Attach();
    Season_SetSideTeam(0, c.side);
    EXPECT_EQ(Season_CycleUserTeam(c.step), c.expected) << "from " << c.side << " step " << c.step;
    EXPECT_EQ(Season_GetSideTeam(0), c.expected);
  }
  Season_Detach();
  EXPECT_EQ(Season_CycleUserTeam(1), -1) << "no season";
  EXPECT_EQ(Season_GetUserSlotOfTeam(0), -1) << "no season";
}

TEST_F(SeasonRecordTest, AttachingPicksTheUserTeamShownAndSlotsNameTheUsersTeams) {
  SeasonFixture season;
  season.Users({12, 4});
  Season_SetSideTeam(0, 5);
  season.Attach();
  EXPECT_EQ(Season_GetSideTeam(0), 12) << "the walk forward from 5";
  EXPECT_EQ(Season_GetUserSlotOfTeam(12), 0);
  EXPECT_EQ(Season_GetUserSlotOfTeam(4), 1);
  EXPECT_EQ(Season_GetUserSlotOfTeam(2), -1) << "slot 2 names team 2 but is not in use";
}

TEST_F(SeasonRecordTest, TheSeasonsFractionOfATeamAndItsGamesPerTeam) {
  SeasonFixture season;
  season.GamesPerTeam(40);
  season.Attach();
  WriteLE16(TeamDB_GetTeam(6) + TR_GAMES, 10);
  EXPECT_EQ(Season_GetGamesPerTeam(), 40);
  EXPECT_FLOAT_EQ(Season_GetTeamSeasonFraction(6), 0.25f);
  EXPECT_EQ(Season_GetTeamSeasonFraction(30), 0.0f);
  EXPECT_EQ(Season_GetTeamSeasonFraction(-1), 0.0f);
  Season_Detach();
  EXPECT_EQ(Season_GetTeamSeasonFraction(6), 0.0f);
  EXPECT_EQ(Season_GetGamesPerTeam(), 0);
}

TEST_F(SeasonRecordTest, TheTradeDeadlineFallsAfterJuly31) {
  // option, month, day, time -> past the deadline
  const struct {
    u8 option;
    i32 month, day, time;
    int past;
  } cases[] = {{1, 6, 31, 2359, 0}, {1, 7, 1, 0, 1}, {0, 7, 1, 0, 0}, {0, 6, 31, 2359, 0}, {1, 3, 5, 0, 0}};
  for (const auto& c : cases) {
    SeasonFixture season;
    season.Setting(14, c.option).Today(c.month, c.day, c.time);
    season.Attach();
    EXPECT_EQ(Season_IsPastTradeDeadline(), c.past) << int{c.option} << " " << c.month << "/" << c.day;
  }
  Season_Detach();
  EXPECT_EQ(Season_IsPastTradeDeadline(), 0);
}

TEST_F(SeasonRecordTest, TheOptionsAnswerFromTheSettingsAndNothingWithoutASeason) {
  SeasonFixture season;
  season.Setting(6, 1).Setting(7, 1).Setting(10, 1).Setting(13, 1);
  season.Attach();
  EXPECT_EQ(Season_IsHitterFatigueOn(), 1);
  EXPECT_EQ(Season_IsDepthChartSubsOn(), 1);
  EXPECT_EQ(Season_IsLineupManagementOn(), 1);
  EXPECT_EQ(Season_GetSettingsByte13(), 1);
  season.Setting(7, 0).Setting(13, 0);
  EXPECT_EQ(Season_IsDepthChartSubsOn(), 0);
  EXPECT_EQ(Season_GetSettingsByte13(), 0);
  Season_Detach();
  EXPECT_EQ(Season_IsHitterFatigueOn(), 0);
  EXPECT_EQ(Season_IsDepthChartSubsOn(), 0);
  EXPECT_EQ(Season_IsLineupManagementOn(), 0);
  EXPECT_EQ(Season_GetSettingsByte13(), 0);
  EXPECT_EQ(Season_NLHasHomeField(), 0);
}

// The attitude value counts for major leaguers of a club; in franchise mode
// with coaching on, his manager's bonus is asked for until the regular
// season's end.
TEST_F(SeasonRecordTest, TheEffectiveAttitudeAsksForTheManagersBonusInTheFranchisesSeason) {
  PlayerTable t;
  PR_SetI8(&t.Add(1, 5, 8), PR_TEAM_MOOD_B, -12);
  PR_SetI8(&t.Add(2, 5, 8), PR_MAJOR_ROSTER, 0);
  PR_SetI8(&t.Add(3, 5, -1), PR_TEAM_MOOD_B, 20);
  Load(t);
  std::vector<u8> pregame(PREGAME_SIZE, 0), career(GMCAREER_RECORD_SIZE, 0);
  pregame[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  Pregame_SetRecord(pregame.data());
  u8 manager[COACH_RECORD_SIZE] = {};
  manager[COACH_ROLE] = 'H';
  manager[COACH_MANAGER_BONUS_C] = 5;
  WriteLE16(manager + COACH_ID, 77);
  GMCareer_Attach(career.data());
  career[GMC_OPTIONS + FOPT_COACHING] = 1;
  SeasonFixture season;
  season.Today(6, 1);
  season.Attach();
  // manager on the club, today -> the attitude with his bonus
  const struct {
    bool manager;
    i32 month, day, time;
    i32 attitude;
  } cases[] = {{true, 6, 1, 0, -7}, {false, 6, 1, 0, -12}, {true, 9, 3, 2359, -12}, {true, 9, 3, 2358, -7}};
  for (const auto& c : cases) {
    manager[COACH_TEAM] = static_cast<u8>(c.manager ? 8 : -1);
    TestCoaches_Load({manager});
    SeasonFixture_Date(season.Record() + SEASON_TODAY, c.month, c.day, c.time);
    EXPECT_EQ(Player_GetEffectiveAttitude(ById(1)), c.attitude) << c.manager << " " << c.month << "/" << c.day;
  }
  EXPECT_EQ(Player_GetEffectiveAttitude(ById(2)), 0) << "off the major-league roster";
  EXPECT_EQ(Player_GetEffectiveAttitude(ById(3)), 0) << "without a team";
  career[GMC_OPTIONS + FOPT_COACHING] = 0;
  SeasonFixture_Date(season.Record() + SEASON_TODAY, 6, 1, 0);
  EXPECT_EQ(Player_GetEffectiveAttitude(ById(1)), -12) << "coaching off";
  CoachDB_Clear();
  GMCareer_Detach();
}

// The home-field league is kept in the record's mark (2 + the flag), so a
// saved season keeps it; a record without the mark keeps the flag's first
// value.
TEST_F(SeasonRecordTest, TheHomeFieldLeagueSurvivesASaveImageRoundTrip) {
  for (const i32 flag : {0, 1, -1}) {
    SCOPED_TRACE(flag);
    SeasonFixture built;
    u8* record = StickyRam_GetGameModeRam();
    std::memcpy(record, built.Record(), SEASON_RECORD_SIZE);
    Season_AttachLoaded(record);
    ASSERT_EQ(Season_GetRecord(), record);
    if (flag >= 0) Season_SetHomeFieldLeague(record, flag);
    EXPECT_EQ(Season_NLHasHomeField(), flag == 0 ? 0 : 1);
    // Save: the whole image; a later run starts afresh and loads it back.
    const std::vector<u8> image(StickyRam_GetImage(), StickyRam_GetImage() + STICKYRAM_IMAGE_SIZE);
    StickyRam_Init();
    SeasonFixture_Reset();
    Season_SetHomeFieldLeague(nullptr, flag == 0 ? 1 : 0);  // the flag differs before the load
    std::memcpy(StickyRam_GetImage(), image.data(), image.size());
    Season_AttachLoaded(record);
    ASSERT_EQ(Season_GetRecord(), record);
    EXPECT_EQ(Season_NLHasHomeField(), flag == 0 ? 0 : 1);
    EXPECT_EQ(record[SEASON_HOME_FIELD_MARK], flag < 0 ? 0 : 2 + flag);
    Season_Detach();
  }
}

// A loaded record is refused when any field is out of its range, each
// refusal naming its field; the refused record is not attached.
TEST_F(SeasonRecordTest, TheCheckOfALoadedRecord) {
  SeasonFixture clean;
  clean.Game(3, 5, 1905, 1, 2, 3, 4);
  clean.Game(3, 5, 1905, 3, 4);
  clean.Game(6, 13, 2005, 30, 31);
  clean.Select(clean.Entry(1)).Simulating(clean.Entry(2));
  WriteLE16(clean.Record() + SEASON_MENU_TO_RESUME, SYM_MainSel_Menu);
  ASSERT_EQ(Season_CheckLoadedRecord(clean.Record()), nullptr) << Season_CheckLoadedRecord(clean.Record());
  SeasonFixture empty;
  EXPECT_EQ(Season_CheckLoadedRecord(empty.Record()), nullptr) << Season_CheckLoadedRecord(empty.Record());

  using Edit = void (*)(u8*);
  // what is damaged, the edit, the words the refusal names
  const struct {
    const char* what;
    Edit edit;
    const char* named;
  } cases[] = {
      {"entry count", [](u8* r) { WriteLE32(r + SEASON_ENTRY_COUNT, 2432); }, "entry count"},
      {"games per team", [](u8* r) { WriteLE32(r + SEASON_GAMES_PER_TEAM, 82); }, "games per team"},
      {"an entry's month", [](u8* r) { r[SEASON_SCHEDULE + 1] = 12; }, "schedule entry 0: month"},
      {"an entry's day", [](u8* r) { r[SEASON_SCHEDULE + 10 + 2] = 31; r[SEASON_SCHEDULE + 10 + 1] = 3; }, "schedule entry 1: day"},
      {"an entry's time", [](u8* r) { WriteLE16(r + SEASON_SCHEDULE + 4, 2400); }, "schedule entry 0: time"},
      {"an entry's minutes", [](u8* r) { WriteLE16(r + SEASON_SCHEDULE + 4, 1960); }, "schedule entry 0: time"},
      {"an entry's team", [](u8* r) { r[SEASON_SCHEDULE + 8] = 30; }, "schedule entry 0: teams"},
      {"an All-Star team against a club", [](u8* r) { r[SEASON_SCHEDULE + 20 + 9] = 5; }, "schedule entry 2: teams"},
      {"date order", [](u8* r) { r[SEASON_SCHEDULE + 20 + 1] = 2; }, "schedule entry 2: out of date order"},
      {"opening day", [](u8* r) { r[SEASON_OPENING_DAY + 2] = 0; }, "opening day"},
      {"the last day", [](u8* r) { r[SEASON_LAST_REGULAR_DAY + 1] = 0xFF; }, "last regular-season day"},
      {"the last day at 0", [](u8* r) { WriteLE16(r + SEASON_THIRD_DATE + 4, 0xFFFF); }, "last day at 0"},
      {"the assessment date", [](u8* r) { r[SEASON_ASSESSMENT_DATE + 2] = 32; }, "assessment date"},
      {"today", [](u8* r) { r[SEASON_TODAY + 2] = 31; r[SEASON_TODAY + 1] = 8; }, "today"},
      {"number of players", [](u8* r) { r[SEASON_SETTINGS] = 0; }, "settings byte 0"},
      {"too many players", [](u8* r) { r[SEASON_SETTINGS] = 31; }, "settings byte 0"},
      {"season length", [](u8* r) { r[SEASON_SETTINGS + 1] = 6; }, "settings byte 1"},
      {"playoff format", [](u8* r) { r[SEASON_SETTINGS + 3] = 11; }, "settings byte 3"},
      {"trade deadline", [](u8* r) { r[SEASON_SETTINGS + 14] = 2; }, "settings byte 14"},
      {"a user team", [](u8* r) { WriteLE32(r + SEASON_USER_SLOTS, 30); }, "user slot 0: team"},
      {"a user team twice", [](u8* r) { r[SEASON_SETTINGS] = 2; WriteLE32(r + SEASON_USER_SLOTS + 12, 0); }, "user slot 1: team 0 named twice"},
      {"the selected entry", [](u8* r) { WriteLE32(r + SEASON_SELECTED_GAME, SEASON_SCHEDULE + 30); }, "selected entry"},
      {"the selected entry between two", [](u8* r) { WriteLE32(r + SEASON_SELECTED_GAME, SEASON_SCHEDULE + 5); }, "selected entry"},
      {"the simulated entry", [](u8* r) { WriteLE32(r + SEASON_SIMULATED_GAME, 44); }, "simulated entry"},
      {"a last game day", [](u8* r) { WriteLE32(r + SEASON_LAST_GAME_DAY + 8, 366); }, "last game day of team 2"},
      {"a negative last game day", [](u8* r) { WriteLE32(r + SEASON_LAST_GAME_DAY, 0xFFFFFFFFu); }, "last game day of team 0"},
      {"a weakness", [](u8* r) { WriteLE32(r + SEASON_WEAKNESS + 4 * 29, 4); }, "weakness of team 29"},
      {"the home-field mark", [](u8* r) { r[SEASON_HOME_FIELD_MARK] = 1; }, "home-field mark"},
      {"the menu to resume", [](u8* r) { WriteLE16(r + SEASON_MENU_TO_RESUME, SYM_startOfFrame); }, "menu to resume"},
      {"a menu past the table", [](u8* r) { WriteLE16(r + SEASON_MENU_TO_RESUME, 0xFFFF); }, "menu to resume"},
  };
  for (const auto& c : cases) {
    SeasonFixture damaged = clean;
    c.edit(damaged.Record());
    const char* why = Season_CheckLoadedRecord(damaged.Record());
    ASSERT_NE(why, nullptr) << c.what;
    EXPECT_NE(std::string(why).find(c.named), std::string::npos) << c.what << ": " << why;
    Season_AttachLoaded(damaged.Record());
    EXPECT_EQ(Season_GetRecord(), nullptr) << c.what << ": nothing is attached";
  }
  // The news ring's indexes are checked with the record.
  for (const auto& [write, oldest] : {std::pair{2048u, 0u}, std::pair{0u, 5000u}}) {
    SeasonFixture_SetNewsIndexes(write, oldest);
    const char* why = Season_CheckLoadedRecord(clean.Record());
    ASSERT_NE(why, nullptr);
    EXPECT_NE(std::string(why).find("news ring"), std::string::npos) << why;
  }
  SeasonFixture_SetNewsIndexes(2047, 0);
  EXPECT_EQ(Season_CheckLoadedRecord(clean.Record()), nullptr);
}

TEST_F(SeasonRecordTest, ReferencesNameOnlyEntriesInUse) {
  SeasonFixture season;
  season.Game(3, 5, 1905, 1, 2);
  season.Game(3, 5, 1905, 3, 4);
  const u8* r = season.Record();
  // reference -> the entry it names (-1: none)
  const struct {
    u32 reference;
    i32 entry;
  } cases[] = {{0, -1}, {532, 0}, {542, 1}, {552, -1}, {537, -1}, {44, -1}, {0xFFFFFFFFu, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(Season_GetReferencedEntry(r, c.reference), c.entry < 0 ? nullptr : Season_ScheduleEntry(r, c.entry))
        << c.reference;
  EXPECT_EQ(Season_ReferenceOfEntry(r, season.Entry(1)), 542u);
  EXPECT_EQ(Season_ReferenceOfEntry(r, season.Entry(2)), 0u) << "past the entries in use";
}

TEST_F(SeasonRecordTest, TheTitlesSlotSizesAndTheNewsRingIsTheImagesBlock) {
  gSeasonDay.fictionalLeagueFlag = 1;
  EXPECT_EQ(Season_InitRecordSlot(), 43884u);
  EXPECT_EQ(Playoffs_InitRecordSlot(), 12112u);
  EXPECT_EQ(gSeasonDay.fictionalLeagueFlag, 0u);
  EXPECT_EQ(Season_GetNewsBuffer(), StickyRam_GetNewsBuffer());
  EXPECT_EQ(Season_GetRecord(), nullptr);
  EXPECT_EQ(Playoffs_GetRecord(), nullptr);
}

TEST_F(SeasonRecordTest, TheDayStateAnswersTheLineupVariantAndTheInjuryStop) {
  // selector -> designated hitter, right-handed pitcher
  const struct {
    u32 selector;
    i32 dh, rhp;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 1, 1}};
  for (const auto& c : cases) {
    gSeasonDay.lineupVariantSelector = c.selector;
    EXPECT_EQ(Season_GetLineupVariantDH(), c.dh) << c.selector;
    EXPECT_EQ(Season_GetLineupVariantRHP(), c.rhp) << c.selector;
  }
  Season_RequestInjuryStop(12);
  EXPECT_EQ(gSeasonDay.stopReason, 2);
  EXPECT_EQ(gSeasonDay.stopTeam, 12);
}

TEST_F(SeasonRecordTest, TeamQueriesOverTheLeague) {
  PlayerTable t;
  for (i32 id = 1; id <= 95; ++id) t.Add(id, 5, id % 31 == 30 ? -1 : id % 31);  // three without a club
  PR_SetI8(&t.Add(96, 5, 3), PR_MAJOR_ROSTER, 0);
  PR_SetI8(&t.Add(97, 5, 3), PR_DL_DAYS, 10);
  Load(t);
  EXPECT_EQ(Season_AverageActivePlayersPerTeam(), 3) << "92 active club players / 30";
  WriteLE16(TeamDB_GetTeam(2) + TR_WINS, 1);
  EXPECT_EQ(Season_HasTeamNotPlayed(2), 0);
  EXPECT_EQ(Season_HasTeamNotPlayed(3), 1);
  // Club 0 ('N'): players 31 and 62 bat 50 in both stored lineups without
  // a designated hitter, 93 is a starter of 80. Club 29 has nothing.
  for (const i32 id : {31, 62}) {
    PlayerRecord* r = ById(id);
    for (const u16 at : {PR_CONTACT_VS_R, PR_CONTACT_VS_L, PR_BAT_10_VS_R, PR_BAT_10_VS_L}) PR_SetI8(r, at, 50);
    PR_SetI8(r, PR_ORDER_NODH_VS_R, 1);
    PR_SetI8(r, PR_ORDER_NODH_VS_L, 1);
  }
  PR_SetI8(ById(93), PR_POSITION, 1);
  PR_SetI8(ById(93), PR_STAFF_ROLE, 'S');
  PR_SetI8(ById(93), PR_OVERALL, 80);
  for (const i32 team : {0, 29}) TeamDB_GetTeam(team)[TR_HITTING_RATING] = TeamDB_GetTeam(team)[TR_PITCHING_RATING] = 61;
  Season_RefreshTeamHitPitchRatings();
  // team -> hitting 2 x 50 - 35, pitching 2 x ((5 x 80 + the bullpen's baseline 50) / 7) - 75
  const struct {
    i32 team, hitting, pitching;
  } cases[] = {{0, 65, 53}, {29, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(TeamDB_GetTeam(c.team)[TR_HITTING_RATING], c.hitting) << c.team;
    EXPECT_EQ(TeamDB_GetTeam(c.team)[TR_PITCHING_RATING], c.pitching) << c.team;
  }
}

}  // namespace
