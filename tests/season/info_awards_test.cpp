// The award pages over a season of the sample league (day_loop_support.h):
// the award titles, each award's contenders (columns, order and query),
// a short contenders list, the winners of both leagues from the award
// slots, and the team awards from the career's ranks with the category
// list's step back.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "day_loop_support.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "screens/listview.h"
#include "season/info_local.h"
#include "season/info_pages.h"
#include "season/season_summary_screens.h"

namespace {

// Holds the helpers of the award tests. Each test first sets the state a page reads (list slot,
// award cursor, season or career record) and then renders one field at a time to a string. The
// award cursor and the career pointer live outside the fixture, so they would carry over into the
// next test.
class InfoAwardsTest : public DayLoopTest {
 protected:
  // The career record is a vector local to its test and is gone by now, so the pointer is dropped
  // before the base class takes the league down.
  void TearDown() override {
    GMCareer_SetRecord(nullptr);
    Info_SetAwardCursor(0, 0);
    DayLoopTest::TearDown();
  }
  // The buffer starts zeroed, so a provider that writes nothing for a symbol gives "", which the
  // tests use to check for an empty field.
  static std::string Page(ListTextFn provider, u16 symbol, i32 slot = 0) {
    std::vector<char> out(LIST_TEXT_BYTES, 0);
    provider(out.data(), LIST_TEXT_BYTES, ListView_GetSlot(slot), symbol);
    return out.data();
  }
  // view->last is itself a valid slot, hence the <=. The tests write through these pointers to
  // change the league the pages then read.
  static std::vector<PlayerRecord*> Players() {
    std::vector<PlayerRecord*> out;
    StatsView* view = StatsDB_GetLeagueView();
    for (StatsSlot* s = view->first; s <= view->last; ++s) out.push_back(StatsDB_GetSlotRecord(view, s));
    return out;
  }
  // The name as the contenders' list shows it ("S. Name"), "" when another
  // player of the league shows the same.
  static std::string Shown(const PlayerRecord* r) {
    // The count includes r itself, so 1 means the name is unique. An ambiguous name gives ""
    // because finding it in a page's text would not tell which of the players is listed.
    const std::string mine = StatTable_ShortPlayerName(r);
    i32 same = 0;
    for (const PlayerRecord* o : Players()) same += mine == StatTable_ShortPlayerName(o);
    return same == 1 ? mine : std::string();
  }
  // The winners page is compared with this cleaned form of the name, not with the raw PR_NAME
  // text.
  static std::string Name(const PlayerRecord* r) {
    char name[32];
    PosText_CleanName(name, sizeof name, PR_GetText(r, PR_NAME), 24);
    return name;
  }
};

TEST_F(InfoAwardsTest, AwardTitlesByIndex) {
  struct Case {
    i32 award;
    const char* title;
  };
  // -1 falls back to award 0 and 22, one past the last, has no title. The Gold Gloves run from 4
  // in position order and the best hitters from 13: award 12 is position 12 - 3 = 9, and award 21
  // is position 21 - 12 = 9.
  const Case cases[] = {
      {-1, "Most Valuable Player"},    {0, "Most Valuable Player"},   {1, "Pitcher of the Year"},
      {2, "Rookie of the Year"},       {3, "Reliever of the Year"},   {4, "Gold Glove Award - P"},
      {12, "Gold Glove Award - RF"},   {13, "Best Hitter Award - P"}, {14, "Best Hitter Award - C"},
      {21, "Best Hitter Award - RF"},  {22, ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(Info_GetAwardName(c.award), c.title) << c.award;
}

TEST_F(InfoAwardsTest, EachAwardListsItsContendersInItsOrder) {
  // award: the third column's label, the score field, pitchers only,
  // position (0 any)
  struct Case {
    i32 award;
    u16 third;
    i32 field;
    bool pitchers;
    i32 position;
  };
  // The position follows from the award number: 6 - 3 = 3 for a Gold Glove, 16 - 12 = 4 for a best
  // hitter. Awards 0 to 3 have none.
  const Case cases[] = {
      {0, 210, 250, false, 0}, {1, 265, 288, true, 0},  {2, 210, 253, false, 0}, {3, 272, 289, true, 0},
      {4, 241, 252, false, 1}, {6, 241, 252, false, 3}, {12, 241, 252, false, 9}, {13, 210, 251, false, 1},
      {16, 210, 251, false, 4}, {21, 210, 251, false, 9},
  };
  ListView_Open(0, SYM_Season_AwardContenders_Menu, 0);
  for (i32 league = 0; league < 2; ++league) {
    for (const Case& c : cases) {
      Info_SetAwardCursor(c.award, league);
      const std::string header = Page(Info_AwardContendersText, SYM_StatsTitle_Field);
      EXPECT_NE(header.find(ListView_GetColumnShortLabel(c.third)), std::string::npos) << c.award << " " << header;
      // Column 2 counted from zero is the third; it is read back from the slot after the header
      // has been rendered.
      EXPECT_EQ(ListView_GetColumnField(0, 2), c.third) << "the award's columns are the slot's";
      const std::string body = Page(Info_AwardContendersText, SYM_StatsDisp_Field);
      // Every listed player satisfies the award's query; the scores fall.
      std::vector<const PlayerRecord*> listed;
      // The page gives only text, so the contenders are recovered by searching the body for each
      // player's shown name. Free agents and players with an ambiguous name are passed over.
      for (const PlayerRecord* r : Players())
        if (PR_GetI8(r, PR_TEAM) >= 0 && !Shown(r).empty() && body.find(Shown(r)) != std::string::npos)
          listed.push_back(r);
      EXPECT_GE(listed.size(), 1u) << c.award << "\n" << body;
      EXPECT_LE(listed.size(), 8u + 2u) << c.award;  // names may repeat inside others
      for (const PlayerRecord* r : listed) {
        const i32 team = PR_GetI8(r, PR_TEAM);
        // Clubs 0 to 15 are the National League and those from 16 the American, so both sides must
        // agree: club 20 belongs only in the list of league 1.
        EXPECT_EQ(team >= 16, league == 1) << c.award << " " << Name(r);
        if (c.pitchers) {
          EXPECT_TRUE(PR_IsPitcher(r)) << c.award << " " << Name(r);
        }
        if (c.position) {
          EXPECT_EQ(PR_GetI8(r, PR_POSITION), c.position) << c.award << " " << Name(r);
        }
      }
      // The league's best by the award's score is listed (the awards
      // without a roster term: every player of the league qualifies).
      if (c.award == 0 || c.award == 2) {
        const PlayerRecord* best = nullptr;
        for (const PlayerRecord* r : Players()) {
          const i32 team = PR_GetI8(r, PR_TEAM);
          // Leaves out free agents, team numbers from 30 up and the other league's clubs. On equal
          // scores the strict comparison below keeps the earlier record.
          if (team < 0 || team >= 30 || (team >= 16) != (league == 1)) continue;
          if (!best || StatsDB_GetPlayerField(r, static_cast<StatField>(c.field)) >
                           StatsDB_GetPlayerField(best, static_cast<StatField>(c.field)))
            best = r;
        }
        ASSERT_NE(best, nullptr);
        // A best player whose shown name is shared cannot be looked for in the text, so that case
        // is passed over.
        if (!Shown(best).empty()) {
          EXPECT_NE(body.find(Shown(best)), std::string::npos) << c.award << " " << Name(best) << "\n" << body;
        }
      }
    }
  }
  // Award 22 is past the last one: both the list and the name must stay empty.
  Info_SetAwardCursor(22, 0);
  EXPECT_EQ(Page(Info_AwardContendersText, SYM_StatsDisp_Field), "");
  EXPECT_EQ(Page(Info_AwardContendersText, SYM_AwardName_Field), "");
  Info_SetAwardCursor(1, 1);
  EXPECT_EQ(Page(Info_AwardContendersText, SYM_StatName_Field), "American League");
  EXPECT_EQ(Page(Info_AwardContendersText, SYM_AwardName_Field), "Pitcher of the Year\n");
  // rfind with position 0 matches only at the start, so this tests the opening words and leaves
  // the rest of the text open.
  EXPECT_EQ(Page(Info_AwardContendersText, SYM_StatsTopA_Field).rfind("The Pitcher of the Year Award", 0), 0u);
}

TEST_F(InfoAwardsTest, AShortLeagueListsOnlyItsContenders) {
  ListView_Open(0, SYM_Season_AwardContenders_Menu, 0);
  Info_SetAwardCursor(0, 0);
  // Rendered before any position is changed, as the measure of how many lines a list of eight
  // contenders takes.
  const std::string full = Page(Info_AwardContendersText, SYM_StatsDisp_Field);
  // Three National League catchers left: the catchers' Gold Glove lists three.
  std::vector<std::string> kept;
  for (PlayerRecord* r : Players()) {
    const i32 team = PR_GetI8(r, PR_TEAM);
    if (team < 0 || team >= 16 || PR_GetI8(r, PR_POSITION) != 2) continue;
    // The first three catchers stay and the others move to position 3, so that award 5 (position 5
    // - 3 = 2) has exactly three candidates in this league.
    if (kept.size() < 3) kept.push_back(StatTable_ShortPlayerName(r));
    else PR_SetI8(r, PR_POSITION, 3);
  }
  Info_SetAwardCursor(5, 0);
  const std::string body = Page(Info_AwardContendersText, SYM_StatsDisp_Field);
  const auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
  // Compares lines per contender without dividing: lines(body) / 3 must equal lines(full) / 8.
  // With one line each that is 3 * 8 = 8 * 3.
  EXPECT_EQ(lines(body) * 8, lines(full) * static_cast<i64>(kept.size())) << body;
  i32 shown = 0;
  for (const std::string& n : kept) shown += body.find(n) != std::string::npos;
  EXPECT_EQ(shown, 3) << body;
}

TEST_F(InfoAwardsTest, TheWinnersOfBothLeagues) {
  std::vector<PlayerRecord*> players = Players();
  PlayerRecord* national = nullptr;
  PlayerRecord* freeAgent = nullptr;
  for (PlayerRecord* r : players) {
    if (!national && PR_GetI8(r, PR_TEAM) >= 0 && PR_GetI8(r, PR_TEAM) < 16) national = r;
  }
  ASSERT_NE(national, nullptr);
  // The last record becomes the free agent; team -1 is what makes the page print "FRE" in place of
  // a club.
  freeAgent = players.back();
  PR_SetI8(freeAgent, PR_TEAM, -1);
  // An award slot holds a 16-bit player id, the National League's winner first and the American
  // League's two bytes on.
  WriteLE16(record_ + SEASON_MVP, static_cast<u16>(PR_GetI16(national, PR_PLAYER_ID)));
  WriteLE16(record_ + SEASON_MVP + 2, static_cast<u16>(PR_GetI16(freeAgent, PR_PLAYER_ID)));
  WriteLE16(record_ + SEASON_BEST_HITTER_NL + 4, static_cast<u16>(PR_GetI16(national, PR_PLAYER_ID)));
  // 0xFFFF stands for no winner, and the page then leaves out that league's heading as well as the
  // name.
  WriteLE16(record_ + SEASON_BEST_HITTER_AL + 4, 0xFFFF);
  ListView_Open(0, SYM_Season_IndividualAwards_Menu, 0);
  char team[8];
  InfoText_TeamAbbrev(team, sizeof team, PR_GetI8(national, PR_TEAM));
  // row 0: the Most Valuable Player of both leagues, the free agent's "FRE"
  ListView_SetCursorRow(0, 0);
  // The page cuts names to this width, so the expected text goes through the same fitting; a long
  // name would differ otherwise.
  const std::string nationalName = StatTable_FitText(Name(national).c_str(), 165);
  const std::string freeAgentName = StatTable_FitText(Name(freeAgent).c_str(), 165);
  EXPECT_EQ(Page(Info_AwardWinnersText, SYM_StatsBotmB_Field),
            "NL Winner (" + std::string(team) + "):\n-" + nationalName + "\nAL Winner (FRE):\n-" + freeAgentName + "\n");
  EXPECT_EQ(Page(Info_AwardWinnersText, SYM_StatTitle_Field), "Most Valuable Player\n");
  // row 5, offset 0: the catchers' best-hitter award; no American League line
  ListView_SetCursorRow(0, 5);
  // This index is not the one Info_GetAwardName takes: the same catchers' award is 9 here and 14
  // there.
  EXPECT_EQ(Info_GetAwardIndex(), 9);
  EXPECT_EQ(Page(Info_AwardWinnersText, SYM_StatTitle_Field), "Best Hitter Award - C\n");
  EXPECT_EQ(Page(Info_AwardWinnersText, SYM_StatsBotmB_Field),
            "NL Winner (" + std::string(team) + "):\n-" + nationalName + "\n");
  // The group list: six names at most.
  const std::string groups = Page(Info_AwardWinnersText, SYM_StatsDisp_Field);
  EXPECT_EQ(groups.find("Most Valuable Player\n"), 2u) << "after the row's colour";
  EXPECT_NE(groups.find("Gold Glove Awards\n"), std::string::npos);
  EXPECT_NE(groups.find("Best Hitter Awards\n"), std::string::npos);
}

TEST_F(InfoAwardsTest, TeamAwardsFromTheCareersRanks) {
  // Filled with 0xFF, so a category the test doesn't rank has no team in any of its places.
  std::vector<u8> career(GMCAREER_RECORD_SIZE, 0xFF);
  GMCareer_SetRecord(career.data());
  // Each category has six one-byte places, so category 3 starts 18 bytes into the table. Places
  // not given keep 255.
  auto ranks = [&](i32 category, std::initializer_list<u8> teams) {
    i32 i = 0;
    for (u8 t : teams) career[GMC_AWARD_TABLE + 6 * category + i++] = t;
  };
  ranks(3, {5, 255, 7, 40});
  ranks(13, {2, 255, 255, 255});
  ranks(15, {20, 255, 255, 255});
  ranks(17, {255, 255, 255, 255});
  auto name = [](i32 t) {
    char n[24];
    return std::string(InfoText_TeamName(n, sizeof n, t));
  };
  ListView_Open(0, SYM_Franchise_TeamAwards_Menu, 0);
  ASSERT_EQ(ListView_GetVisibleRows(0), 7);
  // category under the cursor: the ranked lines
  struct Case {
    i32 category;
    std::string text;
  };
  // Category 3 numbers its lines by place, not by count: with place 2 empty, club 7 still prints
  // as "3.". Category 13 shows a bare name and 15 puts a heading above it.
  const Case cases[] = {
      {3, "1. " + name(5) + "\n3. " + name(7) + "\n"},  // 255 and a team past 29 print nothing
      {13, name(2) + "\n"},
      {15, "AL Champion\n" + name(20) + "\n"},
      {17, ""},
  };
  for (const Case& c : cases) {
    ListView_SetTopRow(0, c.category);
    ListView_SetCursorRow(0, 0);
    // With the cursor on the top row the list row equals the category; the assert ends the test if
    // the list settled on another row.
    ASSERT_EQ(ListView_GetListRow(0, 0), c.category);
    EXPECT_EQ(Page(Info_TeamAwardsText, SYM_StatsBotmB_Field), c.text) << c.category;
    EXPECT_EQ(Page(Info_TeamAwardsText, SYM_StatTitle_Field),
              std::string(Info_GetTeamAchievementTitle(c.category)) + "\n");
  }
  // The category list from row 14: four titles, the first row stepped back
  // once for each row past the last category.
  ListView_GetSlot(0)->firstRow = 14;
  // The titles are drawn from row 14 (14 to 17), and only firstRow moves: seven visible rows from
  // 14 would reach 20, three past category 17, so it ends at 14 - 3 = 11.
  const std::string titles = Page(Info_TeamAwardsText, SYM_StatsDisp_Field);
  EXPECT_EQ(std::count(titles.begin(), titles.end(), '\n'), 4);
  EXPECT_EQ(titles.find(std::string(Info_GetTeamAchievementTitle(14)) + "\n"), 2u) << "after the row's colour";
  EXPECT_EQ(ListView_GetSlot(0)->firstRow, 11);
}

}  // namespace
