// The pre-game line-up card of the substitution lists: the batters in order,
// then the players outside it under a "Bench" heading (position players)
// and a "Bullpen" heading (pitchers), each heading only when it has rows.
#include <string>
#include <vector>

#include "frontend/flash_symbol_ids.h"
#include "screens/listview.h"
#include "subs_fixture.h"

namespace {

class LineupCardTest : public SubsTest {
 protected:
  // The visitors' card in the other side's slot, from its first row.
  static std::vector<std::string> Card() {
    ListView_Open(0, SYM_PreGameSub_Menu, 0);
    ListView_Open(1, SYM_PreGameSub_Menu, 0);
    ListSlot* s = ListView_GetSlot(1);
    s->view = 0;
    s->firstRow = 0;
    ListView_CountRows(1);
    std::vector<std::string> rows;
    for (i32 r = 0; r < ListView_GetRowCount(1); ++r) {
      const char* heading = nullptr;
      const auto* item = reinterpret_cast<const PlayerRecord*>(ListView_GetRowItem(1, r, &heading));
      if (heading) rows.push_back(std::string("# ") + heading);
      else if (item) rows.push_back(PR_IsPitcher(item) ? "P" : "H");
      else rows.push_back("-");
    }
    return rows;
  }
};

TEST_F(LineupCardTest, HeadingsStandBeforeTheBenchAndTheBullpen) {
  // Nine batters (the pitcher bats ninth), the designated hitter and six
  // bench players, then the other eight pitchers.
  std::vector<std::string> expected(8, "H");
  expected.push_back("P");
  expected.push_back("# Bench");
  expected.insert(expected.end(), 7, "H");
  expected.push_back("# Bullpen");
  expected.insert(expected.end(), 8, "P");
  EXPECT_EQ(Card(), expected);
}

TEST_F(LineupCardTest, ACardWhoseOtherPlayersAreAllPitchersHasNoBenchHeading) {
  // The position players outside the order go on the disabled list.
  const ClubIds& c = Club(0);
  PR_SetI8(Rec(0, c.Hitter()), PR_DL_DAYS, 10);
  for (i32 k = 0; k < 6; ++k) PR_SetI8(Rec(0, c.Bench(k)), PR_DL_DAYS, 10);
  std::vector<std::string> expected(8, "H");
  expected.push_back("P");
  expected.push_back("# Bullpen");
  expected.insert(expected.end(), 8, "P");
  EXPECT_EQ(Card(), expected);
}

}  // namespace
