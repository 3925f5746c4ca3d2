// The player card's scouting page in a franchise: the scout's report from
// the disc's sentence tables (built by franchisebuild), and for a pitcher
// his best pitches after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../league/league_support.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/scout.h"
#include "franchisegen.h"
#include "frontend/flash_symbol_ids.h"
#include "screens/ingame_pages.h"
#include "screens/listview.h"
#include "season/season.h"

namespace {

// The members own the bytes whose addresses SetUp hands to the scout, the pregame settings and the
// career, so TearDown takes those addresses back before the vectors are destroyed with the
// fixture.
class ScoutingCard : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    std::string error;
    // A failed build ends SetUp with the builder's message, and googletest then skips the test
    // body but still runs TearDown.
    ASSERT_TRUE(ScoutGen_BuildAll(VARDLE_SOURCE_DIR "/data/franchise/scouting", &tables_, &error)) << error;
    // The pointers are taken once the tables are filled; resizing a table later would leave its
    // pointer stale.
    for (i32 i = 0; i < SCOUT_TABLE_COUNT; ++i) {
      pointers_[i] = tables_[i].data();
      sizes_[i] = static_cast<u32>(tables_[i].size());
    }
    Scout_SetMemoryTables(pointers_, sizes_);
    pregame_.assign(PREGAME_SIZE, 0);
    pregame_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
    Pregame_SetRecord(pregame_.data());
    career_.assign(GMCAREER_RECORD_SIZE, 0);
    SeasonFixture season;
    // The season's bytes go to the front of the career record. The year and the user's team are
    // written after the copy, so it can't overwrite them.
    std::copy(season.bytes.begin(), season.bytes.end(), career_.begin());
    WriteLE16(career_.data() + GMC_YEAR, 2004);
    WriteLE32(career_.data() + GMC_USER_TEAM, 3);
    GMCareer_Attach(career_.data());
  }
  void TearDown() override {
    Scout_SetMemoryTables(nullptr, nullptr);
    GMCareer_Detach();
    Season_Detach();
    Pregame_SetRecord(nullptr);
    LeagueTest::TearDown();
  }
  // Fills a slot by hand instead of opening the page. The buffer starts zeroed, so a call that
  // writes nothing gives an empty string and fails the searches.
  std::string Card(const PlayerRecord* player) {
    ListSlot slot{};
    slot.kind = SYM_Player_Card_Scouting_Menu;
    slot.slotNumber = 0;
    slot.contextRecord = player;
    std::vector<char> out(4096, 0);
    StatTable_PlayerCardText(out.data(), static_cast<i32>(out.size()), &slot, SYM_StatsDisp_Field);
    return out.data();
  }
  std::vector<std::vector<u8>> tables_;
  const u8* pointers_[SCOUT_TABLE_COUNT] = {};
  u32 sizes_[SCOUT_TABLE_COUNT] = {};
  std::vector<u8> pregame_, career_;
};

TEST_F(ScoutingCard, ShowsTheReportAndThePitches) {
  PlayerTable t;
  PlayerRecord& hitter = t.Add(7, 6, 3);
  PR_SetText(&hitter, PR_NAME, 24, "Sam Shortstop");
  PR_SetI8(&hitter, PR_OVERALL, 45);
  PR_SetI8(&hitter, PR_POTENTIAL, 70);
  PR_SetI8(&hitter, PR_AGE, 22);
  PlayerRecord& pitcher = t.Add(8, 1, 3);
  PR_SetText(&pitcher, PR_NAME, 24, "Pete Pitcher");
  PR_SetI8(&pitcher, PR_OVERALL, 80);
  // Slot 0 gets pitch 0, which the last check expects to read as Fastball; the other four get -1.
  for (i32 s = 0; s < 5; ++s) PR_SetI8(&pitcher, PLAYER_PITCH_SLOTS[s][0], s == 0 ? 0 : -1);
  PR_SetI8(&pitcher, PLAYER_PITCH_SLOTS[0][2], 90);
  Load(t);
  // Called once, before the first card. Nothing is forgotten between the two cards, so the second
  // has to change from the hitter to the pitcher by itself.
  Scout_ForgetReport();
  const std::string report = Card(ById(7));
  EXPECT_NE(report.find("Sam"), std::string::npos) << "a scrub's sentence names him: " << report;
  const std::string card = Card(ById(8));
  EXPECT_NE(card.find("Pete"), std::string::npos) << card;
  EXPECT_NE(card.find("Fastball"), std::string::npos) << "the pitch list follows: " << card;
}

}  // namespace
