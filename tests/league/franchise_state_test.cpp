// The franchise state accessors with and without a franchise running.
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league_support.h"

// Checks what the franchise accessors answer with and without a running franchise. SetUp fills a
// pregame record, a career record and two season dates, but attaches only the pregame record. The
// tests attach the season themselves, and switch the franchise where it matters, so they can also
// see the answers given while one of the two is absent.
class FranchiseState : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    pregame_.assign(500, 0);
    career_.assign(52116, 0);
    WriteLE32(pregame_.data() + PREGAME_OFFSET_INNINGS, 9);
    WriteLE32(career_.data() + GMC_USER_TEAM, 12);
    WriteLE16(career_.data() + GMC_YEAR, 2007);
    Pregame_SetRecord(pregame_.data());
    SetDate(SEASON_LAST_REGULAR_DAY, 8, 30, 1900);  // September 30
    SetDate(SEASON_TODAY, 8, 29, 1900);
  }
  void TearDown() override {
    GMCareer_Detach();
    LeagueTest::TearDown();
  }
  // Months count from 0 and days from 1, so (8, 30) is September 30. The time is a 16-bit number
  // of hours and minutes, such as 1900.
  void SetDate(u32 at, i32 month, i32 day, i32 time) {
    season_.bytes[at + 1] = static_cast<u8>(month);
    season_.bytes[at + 2] = static_cast<u8>(day);
    WriteLE16(season_.Record() + at + 4, static_cast<u16>(time));
  }
  // A franchise needs both the game mode and a career record, so the two change together here. The
  // first test attaches the record by itself to show that it is not enough.
  void Franchise(bool on) {
    pregame_[PREGAME_OFFSET_GAME_MODE] = on ? GAME_MODE_FRANCHISE : 0;
    GMCareer_Attach(on ? career_.data() : nullptr);
  }
  std::vector<u8> pregame_, career_;
  SeasonFixture season_;
};

TEST_F(FranchiseState, YearAndFirstSeason) {
  season_.Attach();
  Franchise(false);
  GMCareer_Attach(career_.data());  // a career record alone does not make a franchise
  Season_SetSideTeam(0, 4);         // (attaching made the career's club side 0)
  EXPECT_EQ(Franchise_IsActive(), 0);
  // Without a franchise the year falls back to 2004, which counts as the first season.
  EXPECT_EQ(Franchise_GetYear(), 2004);
  EXPECT_EQ(Franchise_IsFirstSeason(), 1);
  EXPECT_EQ(Franchise_GetUserTeam(), 4);
  Franchise(true);
  EXPECT_EQ(Franchise_IsActive(), 1);
  EXPECT_EQ(Franchise_GetYear(), 2007);
  EXPECT_EQ(Franchise_IsFirstSeason(), 0);
  EXPECT_EQ(Franchise_GetUserTeam(), 12);
  EXPECT_EQ(Franchise_GetCareerRecord(), career_.data());
}

TEST_F(FranchiseState, DateMarkAndSeasonInProgress) {
  Franchise(false);
  EXPECT_EQ(Franchise_HasReachedDateMark(), 1);
  EXPECT_EQ(Franchise_IsSeasonInProgress(), 0);
  EXPECT_EQ(Franchise_GetCurrentDate(), nullptr);
  season_.Game(3, 5, 1905, 1, 2);
  season_.Attach();
  EXPECT_EQ(Franchise_HasReachedDateMark(), 0);                 // the day before the last
  EXPECT_EQ(Franchise_IsSeasonInProgress(), 0);                 // 2004 and no first game yet
  // A nonzero score in the first entry is enough for the season to count as begun, even though the
  // year is still 2004.
  season_.Entry(0)[SCHEDULE_HOME_RUNS] = 3;
  EXPECT_EQ(Franchise_IsSeasonInProgress(), 1);
  SetDate(SEASON_TODAY, 8, 30, 1900);                           // the last day
  EXPECT_EQ(Franchise_HasReachedDateMark(), 1);
  EXPECT_EQ(Franchise_IsSeasonInProgress(), 0);
  EXPECT_EQ(Franchise_GetCurrentDate(), season_.Record() + SEASON_TODAY);
  EXPECT_EQ(Franchise_GetThirdSeasonDate(), season_.Record() + SEASON_THIRD_DATE);
}

TEST_F(FranchiseState, SelectedGameTimeMovesToTheHomeZone) {
  std::vector<u8> teams = MakeTeamTable(0);
  teams[STATS_FILE_HEADER_SIZE + 7 * TEAM_RECORD_SIZE + TR_TIME_ZONE] = 'P';
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  season_.Game(5, 12, 1905, 3, 7);
  season_.Attach();
  EXPECT_EQ(Franchise_GetSelectedGameDate(), season_.Record() + SEASON_TODAY);  // nothing selected
  season_.Select(season_.Entry(0));
  const u8* date = Franchise_GetSelectedGameDate();
  EXPECT_EQ(date[1], 5);
  EXPECT_EQ(date[2], 12);
  // The schedule says 1905, but the home club, team 7, is in zone P, three hours earlier: 1905 -
  // 300 = 1605.
  EXPECT_EQ(ReadLE16(date + 4), 1605);
  WriteLE32(season_.Record() + SEASON_SELECTED_GAME, SEASON_SCHEDULE + 10);  // past the entries in use
  EXPECT_EQ(Franchise_GetSelectedGameDate(), season_.Record() + SEASON_TODAY);
  Season_Detach();
  EXPECT_EQ(Franchise_GetSelectedGameDate(), nullptr);
}
