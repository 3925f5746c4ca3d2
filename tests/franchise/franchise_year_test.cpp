// A franchise created on the sample league and carried into its next
// seasons: the creation, the club pick's branches, the rollover, the draft
// class, and the autopilot's off-seasons with their invariants and digests.
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <tuple>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "franchise/career_create.h"
#include "franchise/coach_draft.h"
#include "franchise/draft.h"
#include "franchise/franchise_log.h"
#include "franchise/gmjob.h"
#include "franchise_world.h"
#include "playoffs_fixture.h"
#include "season/playoffs.h"
#include "season/series.h"
#include "league/playerrecord.h"
#include "roster/franchise_switches_standin.h"
#include "season/career_season_standin.h"
#include "season/season_record.h"

namespace {

// The expected bytes from COACH_ATTRIBUTES on after a creation, compared as one block with memcmp,
// so both their order and their number matter.
constexpr u8 kFirstFocus[17] = {25, 25, 25, 25, 34, 33, 33, 25, 25, 25, 25, 50, 50, 25, 25, 25, 25};
// Indexed by fielding position 1 to 9. Entry 0 only fills the gap, since the test looks up nothing
// outside that range.
constexpr i32 kArchetype[10] = {-1, 30, 2, 5, 9, 12, 16, 20, 23, 27};

// Each club's coaches of each role.
void CountStaff(i32 posts[30][5]) {
  // The parameter is really a pointer to rows of five, so sizeof posts would give a pointer's
  // size. The 150 is spelled out as 30 clubs times 5 roles.
  std::memset(posts, 0, sizeof(i32) * 150);
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
    const u8* c = Staff_GetCoach(i);
    const i32 team = static_cast<i8>(c[COACH_TEAM]);
    // strchr also finds the terminator when the role byte is zero. That is why the count below
    // tests *role as well as role.
    const char* role = std::strchr("HBPMS", c[COACH_ROLE]);
    // Coaches without a club carry a negative team (-1 free, -3 retired), so the range check keeps
    // them from indexing outside the table.
    if (team >= 0 && team < 30 && role && *role) ++posts[team][role - "HBPMS"];
  }
}

class FranchiseYear : public FranchiseWorld {};

// Runs two opposite sets of options through creation, so that each switch is seen both on and off.
// The league, the owners and the coaches are then read back directly from their records.
TEST_F(FranchiseYear, CreationFillsTheRecordAndPreparesTheLeague) {
  // career off, all fictional, random potential, injuries
  const struct { u8 careerOff, fictional, randomPotential, injuries; } cases[] = {{0, 0, 1, 1}, {1, 1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.careerOff) + " fictional " + std::to_string(c.fictional));
    AutopilotOptions o;
    o.careerOff = c.careerOff;
    o.allFictional = c.fictional;
    o.randomPotential = c.randomPotential;
    o.injuries = c.injuries;
    Create(o, 3, 4);
    EXPECT_EQ(static_cast<i16>(ReadLE16(record_ + GMC_YEAR)), 2004);
    EXPECT_EQ(Word(record_, GMC_HOF_COUNT), 0);
    EXPECT_EQ(Word(record_, GMC_HOF_NEXT), 0);
    EXPECT_EQ(Word(record_, GMC_HISTORY_INDEX), 0);
    EXPECT_EQ(Word(record_, GMC_USER_TEAM), 4);
    // Only two of the seven option bytes vary with the case: byte 4 follows random potential and
    // byte 6 follows career off. Injuries and fictional players are checked by their effects
    // further down instead.
    const u8 options[7] = {0, 1, 1, 1, c.randomPotential, 0, c.careerOff};
    EXPECT_EQ(0, std::memcmp(record_ + GMC_OPTIONS, options, 7));
    EXPECT_EQ(Season_GetRecord(), record_) << "the season started in the record";
    EXPECT_EQ(Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE], GAME_MODE_FRANCHISE);
    EXPECT_EQ(Injury_StandInGetSwitch(), c.injuries);
    i32 majors = 0, paidWorth = 0;
    for (i32 i = 0; i < Players(); ++i) {
      const PlayerRecord* p = Player(i);
      // Skips team numbers past the 30 clubs. Free agents have a negative team and so stay in the
      // checks.
      if (PR_GetI8(p, PR_TEAM) >= 30) continue;
      ASSERT_EQ(PR_GetI8(p, PR_ENERGY), 100) << i;
      ASSERT_EQ(PR_GetI32(p, PR_NEXT_SALARY), 0) << i;
      if (PR_GetI8(p, PR_MAJOR_ROSTER) == 1) {
        ++majors;
        // Counts the major leaguers whose salary equals their worth. With fictional players this
        // must reach the number of majors, and with the real ones it must fall short, which shows
        // that their own salaries survived.
        paidWorth += PR_GetI16(p, PR_SALARY) == PR_GetI16(p, PR_WORTH);
      }
      // The growth ages, archetypes and years with the club are checked only for the league's own
      // players, so a fictional case ends its look at the player here.
      if (c.fictional) continue;
      const i32 peak = PR_GetI8(p, PR_GROWTH_STOP_AGE), decline = PR_GetI8(p, PR_DECLINE_AGE);
      ASSERT_TRUE(peak >= 28 && peak <= 33) << i << " " << peak;
      ASSERT_TRUE(decline >= 30 && decline <= 36 && decline >= peak) << i << " " << decline;
      const i32 position = PR_GetI8(p, PR_POSITION);
      if (position >= 1 && position <= 9) {
        ASSERT_EQ(PR_GetI8(p, PR_ARCHETYPE), kArchetype[position]) << i;
      }
      ASSERT_EQ(PR_GetI8(p, PR_YEARS_WITH_CLUB), 0) << i;
    }
    ASSERT_GT(majors, 0);
    if (c.fictional)
      EXPECT_EQ(paidWorth, majors) << "every major leaguer earns his worth";
    else
      EXPECT_LT(paidWorth, majors) << "salaries kept";
    for (i32 t = 0; t < 30; ++t) {
      const u8* team = TeamDB_GetTeam(t);
      EXPECT_EQ(ReadLEF32(team + TR_CASH), 0.0f) << t;
      // The three bytes are joined with OR, so the result is zero only if each of them is zero.
      EXPECT_EQ(team[TR_TRADED_AWAY] | team[TR_TRADED_IN] | team[TR_STANDINGS_MARK], 0) << t;
      for (u32 b = TR_STREAK; b < TR_TRADED_AWAY; ++b) EXPECT_EQ(team[b], 0) << t << " byte " << b;
      const u8* owner = record_ + GMC_OWNERS + OWNER_RECORD_SIZE * static_cast<u32>(t);
      if (c.careerOff) {
        EXPECT_EQ(Word(owner, OWNER_LISTED), 0) << "no owners with the career off";
        continue;
      }
      EXPECT_NE(std::memchr(owner + OWNER_NAME, 0, 24), nullptr) << "at most 23 characters";
      EXPECT_LE(owner[OWNER_PERSONALITY], 3);
      EXPECT_EQ(Word(owner, OWNER_TEAM), t);
      EXPECT_EQ(Word(owner, OWNER_LISTED), 1);
    }
    // The first season's coaches: focus values, bonuses and salaries.
    for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
      const u8* co = Staff_GetCoach(i);
      ASSERT_EQ(0, std::memcmp(co + COACH_ATTRIBUTES, kFirstFocus, sizeof kFirstFocus)) << i;
      // The bonuses are the bytes from COACH_BONUSES up to COACH_SALARY, so this loop depends on
      // the salary following them in the record.
      for (u32 b = COACH_BONUSES; b < COACH_SALARY; ++b) ASSERT_EQ(co[b], 0) << i;
      ASSERT_EQ(static_cast<i8>(co[COACH_SALARY]), Staff_GetSalaryDemand(co)) << i;
    }
    // Detaches this case's franchise before the next one starts. The framework calls TearDown once
    // more after the last case, so its steps must bear being run twice.
    TearDown();
  }
}

TEST_F(FranchiseYear, TheClubPickEndsInTheCoachDraftOrRefusesAStrangeClub) {
  std::vector<std::string> lines;
  static std::vector<std::string>* sink = nullptr;
  sink = &lines;
  // The sink is a plain function pointer, so the lambda can capture nothing and reaches the local
  // lines through the static pointer. It must be unhooked before the test returns, or the pointer
  // would outlive the vector.
  Franchise_SetLogSink([](const char* line) { sink->push_back(line); });
  // management draft -> staff drafted for every club
  for (u8 managementDraft : {0, 1}) {
    SCOPED_TRACE(int{managementDraft});
    lines.clear();
    AutopilotOptions o;
    o.managementDraft = managementDraft;
    // Set to 1 beforehand so that the zero read after Create proves the creation cleared it, and
    // not merely that it was never set.
    Season_SetPendingRefresh(1);
    Create(o, 2);
    EXPECT_EQ(Season_StandInGetPendingRefresh(), 0) << "the refresh cleared";
    EXPECT_EQ(Staff_GetCoachDraftData(), nullptr) << "no draft left open";
    // rfind with position 0 can match only at the start of the string, so this counts the lines
    // that begin with the prefix. The same idiom is used throughout these tests.
    const auto picks = std::count_if(lines.begin(), lines.end(),
                                     [](const std::string& l) { return l.rfind("franchise coach-draft ", 0) == 0; });
    i32 posts[30][5];
    CountStaff(posts);
    if (managementDraft) {
      EXPECT_EQ(picks, 0) << "the screen drafts";
      // This also skips the TearDown below. The draft-by-screen case comes last, so its franchise
      // stays attached and the refusal checks after the loop work on it; swapping the two cases
      // would leave them without a record.
      continue;
    }
    // One pick for each of the five roles at each of the 30 clubs.
    EXPECT_EQ(picks, 150);
    for (i32 t = 0; t < 30; ++t)
      for (i32 r = 0; r < 5; ++r) EXPECT_EQ(posts[t][r], 1) << "club " << t << " role " << r;
    TearDown();
  }
  // A slot team outside the clubs is refused and stored nowhere.
  WriteLE32(Season_GetRecord() + SEASON_USER_SLOTS, 31);
  // Clubs run from 0 to 29, so slot team 31 must be turned down by both picks. The user's club
  // must still be the 0 that Create set.
  EXPECT_EQ(GMCareer_FinishTeamPick(), 0);
  EXPECT_EQ(GMCareer_FinishJobPick(), 0);
  EXPECT_EQ(Word(record_, GMC_USER_TEAM), 0);
  // The lines were cleared at the start of the last case, so the front line is the first one
  // logged by that case's creation.
  EXPECT_EQ(lines.front().rfind("franchise create year=2004 team=0 career=1 budgets=1", 0), 0u) << lines.front();
  Franchise_SetLogSink(nullptr);
}

// Takes a snapshot of ages and teams, rolls the season once and compares. The same league then
// goes on to the coach reset and the draft class, so the later parts rely on the state the
// rollover left.
TEST_F(FranchiseYear, TheRolloverCarriesTheLeagueIntoTheNextSeason) {
  AutopilotOptions o;
  o.fantasyDraft = 2;
  Create(o, 5, 7);
  const i32 count = Players();
  std::vector<i32> ages(count), teams(count);
  for (i32 i = 0; i < count; ++i) {
    ages[i] = PR_GetI8(Player(i), PR_AGE);
    teams[i] = PR_GetI8(Player(i), PR_TEAM);
  }
  std::vector<i32> coachAges(Staff_GetCoachCount());
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) coachAges[i] = static_cast<i8>(Staff_GetCoach(i)[COACH_AGE]);
  // These three fields are given nonzero values first, so that the zeros expected after the
  // rollover show a real reset.
  WriteLE32(record_ + GMC_GOALS_SHOWN, 1);
  WriteLE32(record_ + GMC_POSTSEASON_DONE, 1);
  record_[GMC_RATING_THIS_YEAR] = 60;

  GMCareer_RolloverSeason();
  const RolloverFigures& f = GMCareer_GetLastRolloverFigures();
  EXPECT_EQ(static_cast<i16>(ReadLE16(record_ + GMC_YEAR)), 2005);
  EXPECT_EQ(record_[GMC_RATING_THIS_YEAR], 0);
  EXPECT_EQ(record_[SEASON_SETTINGS + 2], 2) << "the fantasy draft kept";
  EXPECT_EQ(Word(record_, GMC_GOALS_SHOWN), 0);
  EXPECT_EQ(Word(record_, GMC_POSTSEASON_DONE), 0);
  EXPECT_EQ(Word(record_ + SEASON_USER_SLOTS, USER_SLOT_TEAM), 7);
  EXPECT_EQ(Season_GetSideTeam(0), 7);
  EXPECT_EQ(Players(), count);
  // Ages, retirements and filings.
  i32 retired = 0, pool = 0, free = 0;
  for (i32 i = 0; i < count; ++i) {
    const PlayerRecord* p = Player(i);
    const i32 team = PR_GetI8(p, PR_TEAM);
    if (team == -3) {
      ++pool;
      ASSERT_EQ(PR_GetI8(p, PR_CONTRACT_YEARS), 1) << i;
      // Counts only the players who entered the pool in this rollover. Those who were at -3 before
      // do not count as retirements.
      if (teams[i] != -3) ++retired;
      continue;
    }
    free += team == -1;
    // Only players who were with a club or free before, and who are not in the pool now, must be
    // exactly one year older. The snapshot's other team values promise nothing about age.
    if (teams[i] >= -1 && teams[i] <= 29) {
      ASSERT_EQ(PR_GetI8(p, PR_AGE), ages[i] + 1) << i;
    }
  }
  EXPECT_GT(f.retiredHitters, 0);
  EXPECT_GT(f.retiredPitchers, 0);
  // The figures may exceed the count seen here but not fall below it, whereas the pool figure on
  // the next line must match exactly.
  EXPECT_LE(retired, f.retiredHitters + f.retiredPitchers);
  EXPECT_EQ(pool, f.pool);
  // The pool may stay under its target only when no free agent is left to fill it.
  EXPECT_TRUE(pool >= RECYCLE_POOL_TARGET || free == 0) << pool;
  EXPECT_GT(f.filings, 0);
  EXPECT_EQ(CountNews(9), f.filings) << "one filing a contract";
  EXPECT_EQ(CountNews(14), f.coachRetirements);
  EXPECT_LE(GMCareer_GetNewsDate()[2], 30);
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
    const u8* c = Staff_GetCoach(i);
    ASSERT_EQ(static_cast<i8>(c[COACH_AGE]), coachAges[i] + 1) << i;
    ASSERT_LE(static_cast<i8>(c[COACH_PITCHING]), 100);
    ASSERT_LE(static_cast<i8>(c[COACH_BATTING]), 100);
    for (u32 b = COACH_BONUSES; b < COACH_SALARY; ++b) ASSERT_EQ(c[b], 0) << i;
  }

  // Later years keep the coaches' focus values and clear their bonuses.
  u8* kept = Staff_GetCoach(0);
  kept[COACH_ATTRIBUTES] = 77;
  kept[COACH_BONUSES] = 5;
  GMCareer_ResetCoaches();
  EXPECT_EQ(kept[COACH_ATTRIBUTES], 77);
  EXPECT_EQ(kept[COACH_BONUSES], 0);

  // The draft class: retired coaches and the pool made new.
  std::vector<std::pair<i32, i32>> retiredRatings(Staff_GetCoachCount(), {-1, -1});
  i32 retiredCoaches = 0;
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
    const u8* c = Staff_GetCoach(i);
    // Coaches who are not retired keep the {-1, -1} entry, and the loop after the draft class uses
    // that negative first value to pass over them.
    if (static_cast<i8>(c[COACH_TEAM]) != -3) continue;
    retiredRatings[i] = {static_cast<i8>(c[COACH_PITCHING]), static_cast<i8>(c[COACH_BATTING])};
    ++retiredCoaches;
  }
  EXPECT_GT(retiredCoaches, 0);
  // Must come after the ratings are saved, because it rewrites the retired coaches in place and
  // the old values are needed for the comparison.
  GMCareer_MakeDraftClass();
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
    const u8* c = Staff_GetCoach(i);
    ASSERT_NE(static_cast<i8>(c[COACH_TEAM]), -3) << i;
    if (retiredRatings[i].first < 0) continue;
    EXPECT_EQ(static_cast<i8>(c[COACH_TEAM]), -1) << i;
    EXPECT_TRUE(c[COACH_AGE] >= 30 && c[COACH_AGE] <= 44) << i;
    EXPECT_EQ(c[COACH_SEASONS_FREE], 0) << i;
    // The new rating is seven tenths of the old one with the fraction cut off, not rounded: 65
    // gives 45.5 and so 45.
    EXPECT_EQ(static_cast<i8>(c[COACH_PITCHING]), static_cast<i32>(0.7f * static_cast<f32>(retiredRatings[i].first)));
    EXPECT_EQ(static_cast<i8>(c[COACH_BATTING]), static_cast<i32>(0.7f * static_cast<f32>(retiredRatings[i].second)));
  }
  for (i32 i = 0; i < count; ++i) {
    const PlayerRecord* p = Player(i);
    // The prospects still carry team -3 at this point. They have been made young again but stay in
    // the pool until a draft or a release moves them.
    if (PR_GetI8(p, PR_TEAM) != -3) continue;
    ASSERT_TRUE(PR_GetI8(p, PR_AGE) >= 18 && PR_GetI8(p, PR_AGE) <= 23) << i;
  }
}

// ---- The autopilot ----

// The invariants of a franchise between off-seasons; "" when they hold.
std::string Breach(i32 players, bool poolBeforeClass) {
  // The table must keep its size over the years, since retired players' records are reused for the
  // draft class rather than added to.
  if (static_cast<i32>(StatsDB_GetViewCount(StatsDB_GetLeagueView())) != players) return "player table size";
  i32 pool = 0, free = 0;
  for (i32 i = 0; i < players; ++i) {
    const PlayerRecord* p = StatsDB_GetRecordByIndex(i);
    const i32 team = PR_GetI8(p, PR_TEAM);
    if (team < -3) return "player " + std::to_string(i) + " team " + std::to_string(team);
    if (team == -3) {
      ++pool;
      // The one-year contract is required only straight after the rollover. Callers pass false for
      // poolBeforeClass once the draft class has been made.
      if (poolBeforeClass && PR_GetI8(p, PR_CONTRACT_YEARS) != 1) return "pool player " + std::to_string(i) + " years";
    }
    free += team == -1;
    const i32 age = PR_GetI8(p, PR_AGE);
    if (age < 16 || age > 50) return "player " + std::to_string(i) + " age " + std::to_string(age);
    const i32 worth = PR_GetI16(p, PR_WORTH);
    if (worth < 0 || worth > 150) return "player " + std::to_string(i) + " worth " + std::to_string(worth);
  }
  if (poolBeforeClass && pool < RECYCLE_POOL_TARGET && free > 0) return "pool " + std::to_string(pool);
  const u8* r = GMCareer_GetRecord();
  const i32 count = static_cast<i32>(ReadLE32(r + GMC_HOF_COUNT)), next = static_cast<i32>(ReadLE32(r + GMC_HOF_NEXT));
  // The count may reach 100, but the next index must stay from 0 to 99, as in a ring of 100
  // entries that wraps.
  if (count < 0 || count > 100 || next < 0 || next >= 100) return "hall of fame " + std::to_string(count);
  if (GMCareer_GetNewsDate()[2] > 30) return "news day";
  bool seen[30][5] = {};
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
    const u8* c = Staff_GetCoach(i);
    const i32 team = static_cast<i8>(c[COACH_TEAM]);
    if (team != -3 && team != -1 && (team < 0 || team > 29)) return "coach " + std::to_string(i) + " team";
    const char* role = std::strchr("HBPMS", c[COACH_ROLE]);
    // Only coaches with a club and a known role go on to the duplicate check. Any number of free
    // or retired coaches may share a role.
    if (team < 0 || !role || !*role) continue;
    if (seen[team][role - "HBPMS"]) return "club " + std::to_string(team) + " two coaches of a role";
    seen[team][role - "HBPMS"] = true;
  }
  return "";
}

// Repeats the off-season without playing games or holding a draft, so that slow drift in the
// tables has time to show. The order matters: the rollover fills the pool, the draft class remakes
// it, and the release follows.
TEST_F(FranchiseYear, TwentyFiveOffSeasonsKeepTheLeagueWhole) {
  Create({}, 11, 12);
  const i32 players = Players();
  for (i32 year = 1; year <= 25; ++year) {
    GMCareer_RolloverSeason();
    const std::string a = Breach(players, true);
    ASSERT_EQ(a, "") << "off-season " << year << " after the rollover";
    const RolloverFigures& f = GMCareer_GetLastRolloverFigures();
    ASSERT_GT(f.retiredHitters, 0) << "off-season " << year;
    ASSERT_GT(f.retiredPitchers, 0) << "off-season " << year;
    GMCareer_MakeDraftClass();
    GMCareer_ReleaseRecyclePool();
    const std::string b = Breach(players, false);
    ASSERT_EQ(b, "") << "off-season " << year << " after the draft class";
  }
  // One year for each off-season: 2004 plus 25.
  EXPECT_EQ(static_cast<i16>(ReadLE16(record_ + GMC_YEAR)), 2029);
}

// Runs 0 and 1 share seed 21 and must agree in every digest and log line. Run 2 has seed 22 and
// must differ at each of the three points where a digest is taken, so a seed that is ignored would
// fail too.
TEST_F(FranchiseYear, TheSameSeedCarriesTheSameFranchise) {
  // seed -> digests of creation and two off-seasons, and the log
  std::vector<std::string> runs[3], logs[3];
  static std::vector<std::string>* sink = nullptr;
  Franchise_SetLogSink([](const char* line) { sink->push_back(line); });
  const u32 seeds[3] = {21, 21, 22};
  for (i32 k = 0; k < 3; ++k) {
    // Pointed at this run's log before Create, because creation already writes lines. Until this
    // first assignment the sink has nothing to write to.
    sink = &logs[k];
    Create({}, seeds[k], 9);
    runs[k].push_back(Digest());
    for (i32 year = 0; year < 2; ++year) {
      Autopilot_Offseason();
      runs[k].push_back(Digest());
    }
    TearDown();
  }
  Franchise_SetLogSink(nullptr);
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(logs[0], logs[1]);
  for (u32 y = 0; y < runs[0].size(); ++y) EXPECT_NE(runs[0][y], runs[2][y]) << "year " << y;
}

// The draft's picks as the log gives them: round, pick, club, player id.
struct LoggedPick {
  i32 round, pick, team, player;
};
std::vector<LoggedPick> Picks(const std::vector<std::string>& lines) {
  std::vector<LoggedPick> picks;
  for (const std::string& l : lines) {
    LoggedPick p{};
    // sscanf returns 4 only if all the fields were read, so the draft's begin and end lines and
    // other log lines are dropped.
    if (std::sscanf(l.c_str(), "franchise draft pick round=%d pick=%d team=%d player=%d", &p.round, &p.pick, &p.team,
                    &p.player) == 4)
      picks.push_back(p);
  }
  return picks;
}

TEST_F(FranchiseYear, TheOffSeasonStaffsEveryClubAndDraftsThePool) {
  std::vector<std::string> lines;
  static std::vector<std::string>* sink = nullptr;
  sink = &lines;
  Franchise_SetLogSink([](const char* line) { sink->push_back(line); });
  Create({}, 13, 8);
  // Switched on directly in the record after creation, so the rollover, the draft class and the
  // draft below all run with it set.
  record_[GMC_OPTIONS + FOPT_SCOUTING] = 1;
  GMCareer_RolloverSeason();
  GMCareer_MakeDraftClass();
  i32 pool = 0;
  for (i32 i = 0; i < Players(); ++i) pool += PR_GetI8(Player(i), PR_TEAM) == -3;
  // Five rounds of 30 clubs need 150 prospects. With fewer, the pick counts below could not hold,
  // so the test stops here.
  ASSERT_GE(pool, 150) << "the sample's first draft class";
  lines.clear();
  Autopilot_HireCoaches();
  i32 posts[30][5];
  CountStaff(posts);
  for (i32 t = 0; t < 30; ++t)
    for (i32 r = 0; r < 5; ++r) EXPECT_EQ(posts[t][r], 1) << "club " << t << " role " << r;
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("franchise hire round=", 0) == 0; }),
            5);
  // Drops the hiring lines so that the first and last lines checked below belong to the draft.
  lines.clear();
  EXPECT_EQ(Autopilot_Draft(0), 150);
  const std::vector<LoggedPick> picks = Picks(lines);
  ASSERT_EQ(picks.size(), 150u);
  EXPECT_EQ(lines.front(), "franchise draft begin kind=0 rounds=5");
  EXPECT_EQ(lines.back(), "franchise draft end");
  std::set<i32> players;
  i32 perClub[30] = {};
  for (const LoggedPick& p : picks) {
    // insert reports false for an id already in the set, which exposes a player taken twice.
    EXPECT_TRUE(players.insert(p.player).second) << "player " << p.player << " picked twice";
    ASSERT_TRUE(p.team >= 0 && p.team < 30);
    ++perClub[p.team];
    const PlayerRecord* r = StatsDB_FindPlayerById(p.player);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(PR_GetI8(r, PR_TEAM), p.team);
    EXPECT_EQ(PR_GetI8(r, PR_MAJOR_ROSTER), 0) << "the amateur draft fills the minors";
  }
  for (i32 t = 0; t < 30; ++t) EXPECT_EQ(perClub[t], 5) << t;
  // Covers the undrafted as well as the drafted: the pool may hold more than 150, and nobody may
  // still be at -3 when the draft is over.
  for (i32 i = 0; i < Players(); ++i) ASSERT_NE(PR_GetI8(Player(i), PR_TEAM), -3) << "a prospect left in the pool";
  EXPECT_EQ(Draft_GetData(), nullptr) << "the draft released";
  Franchise_SetLogSink(nullptr);
}

TEST_F(FranchiseYear, TheFirstSeasonsInitialDraftFillsEveryRoster) {
  std::vector<std::string> lines;
  static std::vector<std::string>* sink = nullptr;
  sink = &lines;
  Franchise_SetLogSink([](const char* line) { sink->push_back(line); });
  AutopilotOptions o;
  o.fantasyDraft = 3;  // serpentine
  Create(o, 14, 2);
  lines.clear();
  // 35 rounds for 30 clubs make 1050 picks: 750 for the majors and 300 for the minors.
  EXPECT_EQ(Autopilot_Draft(1), 35 * 30);
  EXPECT_EQ(lines.front(), "franchise draft begin kind=1 rounds=35");
  const std::vector<LoggedPick> picks = Picks(lines);
  std::set<i32> players;
  for (const LoggedPick& p : picks) EXPECT_TRUE(players.insert(p.player).second) << p.player;
  // Rounds 1-25 to the majors, 26-35 to the minors (the clubs' preparation
  // after the draft may move players between them).
  i32 majors[30] = {}, minors[30] = {};
  for (const LoggedPick& p : picks) {
    ASSERT_TRUE(p.team >= 0 && p.team < 30);
    // The conditional chooses the array and the increment applies to the club's entry in it. The
    // tally uses the logged round, not the rosters, which may have changed since the pick.
    ++(p.round <= 25 ? majors : minors)[p.team];
  }
  for (i32 t = 0; t < 30; ++t) {
    EXPECT_EQ(majors[t], 25) << t;
    EXPECT_EQ(minors[t], 10) << t;
  }
  EXPECT_EQ(Draft_GetData(), nullptr) << "released after the clubs' preparation";
  Franchise_SetLogSink(nullptr);
}

// ---- The season's verdict ----

// A season of scripted results: each club's record and statistics from a
// small generator of the test's own, the four best clubs of each league
// clinched, and a bracket of those eight with scripted series winners.
struct ScriptedSeason {
  u32 state;
  // Steps a linear congruential generator, wrapping at 32 bits, then returns the new state without
  // its low 8 bits. Those bits repeat after short periods, which would show in small remainders
  // such as the Next() % 2 that chooses series winners.
  u32 Next() { return state = state * 1664525u + 1013904223u, state >> 8; }
  void Results() {
    for (i32 c = 0; c < 30; ++c) {
      u8* t = TeamDB_GetTeam(c);
      // Gives 55 to 107 wins, with the losses making up 162 games. Each club is drawn on its own,
      // so the league's wins and losses need not balance.
      const i32 wins = 55 + static_cast<i32>(Next() % 53);
      WriteLE16(t + TR_WINS, static_cast<u16>(wins));
      WriteLE16(t + TR_LOSSES, static_cast<u16>(162 - wins));
      WriteLE16(t + TR_GAMES, 162);
      const u32 at[] = {TR_HOME_RUNS, TR_STOLEN_BASES, TR_STRIKEOUTS_PITCHED, TR_HIT_BY_PITCH, TR_ERRORS};
      for (const u32 a : at) WriteLE16(t + a, static_cast<u16>(20 + Next() % 200));
      WriteLE16(t + TR_AT_BATS, 5500);
      WriteLE16(t + TR_HITS, static_cast<u16>(1300 + Next() % 300));
      WriteLE16(t + TR_PUTOUTS, 4300);
      WriteLE16(t + TR_INNINGS, 1440);
      WriteLE16(t + TR_EARNED_RUNS, static_cast<u16>(550 + Next() % 250));
      t[TR_TRADED_AWAY] = static_cast<u8>(Next() % 4);
      t[TR_TRADED_IN] = static_cast<u8>(Next() % 4);
      // Clears last season's mark, so that after Clinch exactly the four chosen clubs of each
      // league carry one. Results must therefore run before Clinch, which also sorts by the new
      // wins.
      t[TR_STANDINGS_MARK] = 0;
    }
  }
  // The clinched clubs, league by league, best first.
  std::vector<i32> Clinch() {
    // The order is relied on by the bracket: entries 0 to 3 are the National League's clubs and 4
    // to 7 the American League's.
    std::vector<i32> seeds;
    for (const char league : {'N', 'A'}) {
      std::vector<i32> clubs;
      for (i32 c = 0; c < 30; ++c)
        if ((TeamDB_GetTeam(c)[TR_LEAGUE] == 'N') == (league == 'N')) clubs.push_back(c);
      // A stable sort keeps tied clubs in table order, so equal wins give the same seeds on every
      // run.
      std::stable_sort(clubs.begin(), clubs.end(), [](i32 a, i32 b) {
        return static_cast<i16>(ReadLE16(TeamDB_GetTeam(a) + TR_WINS)) >
               static_cast<i16>(ReadLE16(TeamDB_GetTeam(b) + TR_WINS));
      });
      for (i32 k = 0; k < 4; ++k) {
        TeamDB_GetTeam(clubs[k])[TR_STANDINGS_MARK] = 'x';
        seeds.push_back(clubs[k]);
      }
    }
    return seeds;
  }
};

TEST_F(FranchiseYear, SeasonsOfVerdictsWithTheAutopilot) {
  constexpr i32 kSeasons = 4;
  static std::vector<std::string> sLines;
  Franchise_SetLogSink([](const char* line) { sLines.push_back(line); });
  // Plays one whole career for a seed and returns what must repeat: the log, the digest and the
  // general manager's counters. They are copied out before TearDown, as the record is needed to
  // read them.
  const auto Run = [&](u32 seed) {
    sLines.clear();
    Create({}, seed, 3);
    GMCareer_AddJob(3);
    WriteLE32(record_ + GMC_GM_CONTRACT_YEARS, 2);
    WriteLE32(record_ + GMC_GM_SALARY, 15);
    WriteLEF32(record_ + GMC_OWNER_MOOD, 30.0f);  // an extension is always offered
    ScriptedSeason script{seed};
    std::vector<i32> ratings;
    for (i32 season = 0; season < kSeasons; ++season) {
      SCOPED_TRACE("season " + std::to_string(season));
      // Read before the off-season moves the year on, for the contract review check at the end of
      // the loop.
      const i32 year = static_cast<i16>(ReadLE16(record_ + GMC_YEAR));
      script.Results();
      const std::vector<i32> seeds = script.Clinch();
      Autopilot_RegularSeasonEnd();
      EXPECT_LE(static_cast<i8>(record_[GMC_RATING_THIS_YEAR]), 100);
      for (i32 row = 0; row < 15; ++row) {
        std::set<i32> teams;
        for (i32 k = 0; k < 4; ++k)
          if (const i32 t = GMCareer_GetAwardTeam(row, k); t != 0xFF) {
            EXPECT_TRUE(teams.insert(t).second) << row;
          }
        EXPECT_FALSE(teams.empty() && row != 14) << row;
      }
      // The postseason: the eight clinched clubs' bracket.
      u8* season_ = Season_GetRecord();
      // Moves today to the last regular day, so that the season counts as over before the
      // postseason runs.
      std::memcpy(season_ + SEASON_TODAY, season_ + SEASON_LAST_REGULAR_DAY, SEASON_DATE_SIZE);
      {
        // The block keeps the fixture alive just for the postseason, so it is gone before the
        // season's last dialog and the off-season.
        PlayoffsFixture playoffs;
        for (i32 s = 0; s < 8; ++s)
          WriteLE32(playoffs.Record() + PLAYOFFS_SEEDS + static_cast<u32>(s) * PLAYOFFS_SEED_SIZE + PLAYOFF_SEED_TEAM,
                    static_cast<u32>(seeds[static_cast<size_t>(s)]));
        // Holds the seeds still in play. Series 0 to 3 are the first round, 4 and 5 the second and
        // 6 the final, and each league stays in its own half until then.
        i32 round[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        i32 k = 0;
        for (i32 n = 8; n > 1; n /= 2)
          for (i32 p = 0; p < n / 2; ++p, ++k) {
            const i32 w = static_cast<i32>(script.Next() % 2);
            PlayoffSeries* s = playoffs.Series(k);
            s->word[PLAYOFF_SERIES_WORD_SEED] = round[2 * p];
            s->word[PLAYOFF_SERIES_WORD_SEED + 1] = round[2 * p + 1];
            s->word[PLAYOFF_SERIES_WORD_WINNER] = w;
            // Writes the winner over the same array, which is fine since p never passes the pairs
            // already read. If seed 1 wins series 0 and seed 2 wins series 1, the array begins 1,
            // 2 and series 4 pairs those two.
            round[p] = round[2 * p + w];
          }
        Autopilot_Postseason();
        EXPECT_NE(GMCareer_GetAwardTeam(17, 0), 0xFF) << "a champion";
        EXPECT_NE(GMCareer_GetAwardTeam(16, 0), 0xFF) << "a National League champion";
      }
      // Taken after the postseason, so the sum, best and average below are compared with the
      // rating as it stands then.
      ratings.push_back(static_cast<i8>(record_[GMC_RATING_THIS_YEAR]));
      Autopilot_SeasonLastDialog();
      EXPECT_EQ(Autopilot_YearlyContractStep(), 1);
      EXPECT_EQ(Autopilot_YearlyContractStep(), 0) << "once a year";
      EXPECT_EQ(Word(record_, GMC_CONTRACT_REVIEW_YEAR), year);
      EXPECT_GT(Word(record_, GMC_GM_CONTRACT_YEARS), 0) << "the extension accepted";
      EXPECT_EQ(Word(record_, GMC_HISTORY_INDEX), season + 1) << "one history line a season";
      // The rating statistics over the seasons so far.
      const i32 sum = std::accumulate(ratings.begin(), ratings.end(), 0);
      EXPECT_EQ(Word(record_, GMC_RATING_SUM), sum);
      EXPECT_EQ(static_cast<i8>(record_[GMC_RATING_BEST]), *std::max_element(ratings.begin(), ratings.end()));
      // Whole-number division: ratings of 60 and 75 sum to 135 and average 67.
      EXPECT_EQ(static_cast<i8>(record_[GMC_RATING_AVERAGE]), sum / (season + 1));
      // Comes last because it carries the franchise into the next year, while the checks above
      // need the finished season's record.
      Autopilot_Offseason();
    }
    auto out = std::make_tuple(sLines, Digest(), Word(record_, GMC_GM_PLAYOFFS), Word(record_, GMC_GM_TITLES),
                               Word(record_, GMC_GM_SCORE));
    TearDown();
    return out;
  };
  const auto first = Run(31);
  // The first run's lines were copied into its tuple, so clearing sLines for the second run does
  // not touch them.
  EXPECT_EQ(first, Run(31)) << "the same seed repeats the log and the digest";
  Franchise_SetLogSink(nullptr);
  const std::vector<std::string>& lines = std::get<0>(first);
  const auto count = [&](const char* prefix) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(count("franchise assess rating="), kSeasons);
  EXPECT_EQ(count("franchise history year="), kSeasons);
  EXPECT_EQ(count("franchise gm contract years="), kSeasons);
  EXPECT_GE(count("franchise gm extension offered=1"), 1);
  // The general manager's counters against the history's results.
  i32 clinched = 0, titles = 0;
  for (const std::string& l : lines) {
    const auto at = l.find(" result=");
    if (l.rfind("franchise history year=", 0) != 0 || at == std::string::npos) continue;
    // The 8 is the length of " result=", and stoi stops at the first character that is not a
    // digit.
    const i32 result = std::stoi(l.substr(at + 8));
    // A result of 1 or more counts as a clinched season and 4 as a title, so a title season adds
    // to both counters.
    clinched += result >= 1;
    titles += result == 4;
  }
  EXPECT_EQ(std::get<2>(first), clinched);
  EXPECT_EQ(std::get<3>(first), titles);
  // Three clinched seasons with one title would give 100 * 3 + 450 * 1 = 750.
  EXPECT_EQ(std::get<4>(first), 100 * clinched + 450 * titles) << "no goals were set";
}

}  // namespace

#include <memory>

#include "franchise/prompts.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "moviebuild/moviebuild.h"
#include "season/season_new.h"

namespace {

// The menus the creation and the picks go to, read from the screen's log.
class FranchiseMenus : public FranchiseWorld {
 protected:
  void Open() {
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("helpscreen.dlg.txt", CoachFixture_Read("../dialogs/helpscreen.dlg.txt"),
                                   &dialogBytes_, &error))
        << error;
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    screen_ = std::make_unique<FlashScreen>();
    Screen_SetCurrent(screen_.get());
    *Dialog_GetBox() = DialogBox{};
    sGotos = &gotos_;
    // Keeps only the lines that begin with "goto " and stores the menu name after those five
    // characters. The static pointer stands in for this, which a plain function pointer cannot
    // carry.
    Screen_SetLogSink([](const char* line) {
      const std::string l = line;
      if (l.rfind("goto ", 0) == 0) sGotos->push_back(l.substr(5));
    });
  }
  // Unhooks the log, the dialogs and the screen while the fixture's members still exist, and only
  // then detaches the franchise.
  void TearDown() override {
    Screen_SetLogSink(nullptr);
    *Dialog_GetBox() = DialogBox{};
    Dialog_InstallFiles(nullptr, nullptr);
    Screen_SetCurrent(nullptr);
    FranchiseWorld::TearDown();
  }
  // The last menu gone to ("" none), the screen ready for the next.
  std::string Took() {
    // Clears the busy flag by hand, as no frames run here to finish a transition.
    screen_->transitionBusy = 0;
    const std::string last = gotos_.empty() ? "" : gotos_.back();
    gotos_.clear();
    return last;
  }
  static inline std::vector<std::string>* sGotos = nullptr;
  std::vector<std::string> gotos_;
  std::unique_ptr<FlashScreen> screen_;
  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
};

TEST_F(FranchiseMenus, CreationGoesToBudgetsClubPickOrName) {
  // budgets, career off -> menu ("" the name prompt)
  const struct { u8 budgets, careerOff; const char* menu; } cases[] = {
      {LEAGUE_BUDGETS_CUSTOM, 0, "Franchise_CustomBudgets_Menu"},
      {LEAGUE_BUDGETS_CUSTOM, 1, "Franchise_CustomBudgets_Menu"},
      {LEAGUE_BUDGETS_STANDARD, 1, "Franchise_PickTeam_Menu"},
      {LEAGUE_BUDGETS_RANDOM, 0, ""},
  };
  // Calls the creation itself instead of the autopilot, so the choices are set after Start and
  // Open and before CreateFranchise. Custom budgets lead to their menu with the career on or off.
  for (const auto& c : cases) {
    Start(2);
    Open();
    GMCareer_SetSetupChoices(FranchiseSetupChoices{c.budgets, 1, 1, 0, 0});
    GMCareer_SetCareerOff(c.careerOff);
    GMCareer_CreateFranchise();
    EXPECT_EQ(Took(), c.menu) << int{c.budgets} << " " << int{c.careerOff};
    // An empty name means that no menu was gone to; the creation must then have left the name
    // prompt waiting as the dialog callback.
    if (!*c.menu) {
      EXPECT_EQ(DMV_GetDialogCallback(), &Prompt_EnterName);
    }
    TearDown();
  }
}

TEST_F(FranchiseMenus, TheClubAndJobPicksBranches) {
  // career off, coaching, management draft, fantasy draft -> menu after the club pick
  const struct { u8 careerOff, coaching, managementDraft, fantasy; const char* menu; } cases[] = {
      {0, 1, 0, 0, "Franchise_GMMain_Menu"},
      {1, 1, 0, 0, "Franchise_Main_Menu"},
      {0, 1, 1, 0, "Franchise_Coaches_Scouts_Menu"},
      {0, 1, 0, 2, "Franchise_Draft_Summary_Menu"},
  };
  for (const auto& c : cases) {
    AutopilotOptions o;
    o.careerOff = c.careerOff;
    o.fantasyDraft = c.fantasy;
    Create(o, 3, 5);
    // Opened after Create, so that any menus the autopilot's creation went to are not in the log
    // that Took reads.
    Open();
    // Written after creation, so these two options steer only the club pick below; career off and
    // the fantasy draft were already set through the creation.
    record_[GMC_OPTIONS + FOPT_MANAGEMENT_DRAFT] = c.managementDraft;
    record_[GMC_OPTIONS + FOPT_COACHING] = c.coaching;
    EXPECT_EQ(GMCareer_FinishTeamPick(), 1);
    EXPECT_EQ(Took(), c.menu) << int{c.careerOff} << int{c.managementDraft} << int{c.fantasy};
    EXPECT_EQ(Word(record_, GMC_USER_TEAM), 5);
    TearDown();
  }
  // A job taken in the season and after its regular season (no playoffs).
  // career off, season over -> menu
  const struct { u8 careerOff; bool over; const char* menu; } jobs[] = {
      {0, false, "Franchise_GMMain_Menu"},
      {0, true, "GM_MainPost_Menu"},
      {1, true, "Franchise_MainPost_Menu"},
  };
  for (const auto& j : jobs) {
    AutopilotOptions o;
    o.careerOff = j.careerOff;
    Create(o, 3, 5);
    Open();
    // Putting today on the last regular day is enough for the date mark to count as reached, which
    // the next line confirms before the menu is judged.
    if (j.over) std::memcpy(record_ + SEASON_TODAY, record_ + SEASON_LAST_REGULAR_DAY, SEASON_DATE_SIZE);
    ASSERT_EQ(Franchise_HasReachedDateMark(), j.over ? 1 : 0);
    EXPECT_EQ(GMCareer_FinishJobPick(), 1);
    EXPECT_EQ(Took(), j.menu) << int{j.careerOff} << j.over;
    TearDown();
  }
}

}  // namespace
