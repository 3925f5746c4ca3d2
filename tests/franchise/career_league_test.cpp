// The career record against a loaded league: attaching a saved record, the
// traded counters, the most content expiring player and a manager's
// release in the news.
#include <vector>

#include "coach_fixture.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "league/league_support.h"
#include "league/news.h"
#include "league/teamdb.h"
#include "screens/profile.h"
#include "season/season.h"

namespace {

// Runs career and staff calls against a league loaded into memory and reads the results back as
// raw bytes. Each test starts from a zeroed pregame block in franchise mode and a zeroed career
// record for 2004, fills in the fields it needs, attaches a record or a season, makes its calls
// and compares record fields, team rows or the news buffer.
class CareerLeague : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    pregame_.assign(PREGAME_SIZE, 0);
    pregame_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
    Pregame_SetRecord(pregame_.data());
    record_.assign(GMCAREER_RECORD_SIZE, 0);
    WriteLE16(record_.data() + GMC_YEAR, 2004);
  }
  // record_ and pregame_ are lent out as raw pointers, so they are detached here, before the
  // vectors are destroyed with the fixture.
  void TearDown() override {
    GMCareer_Detach();
    Season_Detach();
    CoachDB_Clear();
    Pregame_SetRecord(nullptr);
    LeagueTest::TearDown();
  }
  std::vector<u8> pregame_, record_;
};

TEST_F(CareerLeague, AttachInstallsTheSeasonTheUsersSideAndTheProfile) {
  SeasonFixture season;
  // The season's bytes go to offset 0, where the career record begins. The user's team and the
  // profile are written afterwards, so the copy cannot overwrite them.
  std::copy(season.bytes.begin(), season.bytes.end(), record_.begin());
  WriteLE32(record_.data() + GMC_USER_TEAM, 5);
  // stored profile -> kept
  const struct { i32 stored, kept; } cases[] = {{-1, -1}, {3, Profile_ValidateIndex(3)}};
  for (const auto& c : cases) {
    WriteLE32(record_.data() + GMC_PROFILE, static_cast<u32>(c.stored));
    GMCareer_Attach(record_.data());
    EXPECT_EQ(GMCareer_GetRecord(), record_.data());
    EXPECT_EQ(Season_GetRecord(), record_.data()) << "the season is the record's first part";
    EXPECT_EQ(Season_GetSideTeam(0), 5);
    EXPECT_EQ(static_cast<i32>(ReadLE32(record_.data() + GMC_PROFILE)), c.kept) << c.stored;
  }
}

TEST_F(CareerLeague, TradedCountersReachTheCareerForTheUsersClubOnly) {
  PlayerTable t;
  t.Add(1, 5, 6);
  Load(t);
  WriteLE32(record_.data() + GMC_USER_TEAM, 6);
  GMCareer_Attach(record_.data());
  // club, career off -> club's count, career's count
  const struct { i32 team; u8 careerOff; i32 club, career; } cases[] = {{6, 0, 2, 2}, {7, 0, 2, 2}, {6, 1, 4, 2}};
  // The cases add up, since nothing is reset between them: club 6 gets 2 and then 2 more, hence 4,
  // while the career stays at 2 after the first case because club 7 is not the user's and the
  // third case has the career off.
  for (const auto& c : cases) {
    record_[GMC_OPTIONS + FOPT_CAREER_OFF] = c.careerOff;
    GMCareer_AddPlayersTradedAway(TeamDB_GetTeam(c.team), 2);
    GMCareer_AddPlayersAcquired(TeamDB_GetTeam(c.team), 1);
    EXPECT_EQ(static_cast<i8>(TeamDB_GetTeam(c.team)[TR_TRADED_AWAY]), c.club) << c.team << int{c.careerOff};
    EXPECT_EQ(static_cast<i8>(TeamDB_GetTeam(c.team)[TR_TRADED_IN]), c.club / 2) << c.team << int{c.careerOff};
    EXPECT_EQ(static_cast<i32>(ReadLE32(record_.data() + GMC_TRADED_AWAY)), c.career);
    EXPECT_EQ(static_cast<i32>(ReadLE32(record_.data() + GMC_ACQUIRED)), c.career / 2);
  }
}

TEST_F(CareerLeague, MostContentExpiringPlayer) {
  PlayerTable t;
  // id, contract years, loyalty (team 4 unless noted)
  const struct { i32 id, years, loyalty, team; } players[] = {
      {1, 2, 90, 4}, {2, 1, 30, 4}, {3, 1, 60, 4}, {4, 1, 60, 4}, {5, 1, 99, 5}};
  // Player 1 has two years left and player 5 plays for team 5, so their higher loyalties of 90 and
  // 99 must not win. Players 3 and 4 tie at 60, above player 2 with 30.
  for (const auto& p : players) {
    PlayerRecord& r = t.Add(p.id, 5, p.team);
    PR_SetI8(&r, PR_CONTRACT_YEARS, p.years);
    PR_SetI8(&r, PR_TEAM_MOOD_B, p.loyalty);
  }
  Load(t);
  EXPECT_EQ(GMCareer_FindMostContentExpiring(4, nullptr), ById(3)) << "the first of equals";
  EXPECT_EQ(GMCareer_FindMostContentExpiring(4, ById(3)), ById(4)) << "the excluded player skipped";
  EXPECT_EQ(GMCareer_FindMostContentExpiring(9, nullptr), nullptr);
}

TEST_F(CareerLeague, ReleasingAManagerIsNews) {
  PlayerTable t;
  t.Add(1, 5, 6);
  Load(t);
  SeasonFixture season;
  season.Attach();
  ASSERT_EQ(CoachFixture_Load(), 1);
  u8* manager = Staff_GetTeamCoach(6, STAFF_MANAGER);
  u8* coach = Staff_GetTeamCoach(6, STAFF_BATTING_COACH);
  const u32 before = ReadLE32(Season_GetNewsBuffer() + NEWS_WRITE_INDEX);
  // The batting coach goes first, while the write index still has the value read above.
  Staff_Release(coach);
  EXPECT_EQ(ReadLE32(Season_GetNewsBuffer() + NEWS_WRITE_INDEX), before) << "only a manager's release is news";
  const i16 id = static_cast<i16>(ReadLE16(manager + COACH_ID));
  Staff_Release(manager);
  // The index from before the release, taken modulo NEWS_SLOTS, is the slot that the manager's
  // entry was written to.
  const NewsEntry* e = News_GetSlot(before % NEWS_SLOTS);
  EXPECT_EQ(ReadLE16(e->kind), 12);
  EXPECT_EQ(static_cast<i32>(ReadLE32(e->id)), id);
  EXPECT_EQ(static_cast<i8>(manager[COACH_TEAM]), -1);
  EXPECT_EQ(static_cast<i8>(manager[COACH_NEGOTIATING]), -1);
  EXPECT_EQ(static_cast<i8>(manager[COACH_SALARY]), Staff_GetSalaryDemand(manager));
  EXPECT_EQ(static_cast<i8>(manager[COACH_YEARS_ASKED]), Staff_GetYearsDemand(manager));
}

}  // namespace
