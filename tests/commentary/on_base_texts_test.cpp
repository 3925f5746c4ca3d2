// Every line the hit rule tables and the batter-on-base scene can choose
// has a non-empty text in the shipped sources (data/commentary), so the built bank gives
// each a recording.
#include <gtest/gtest.h>

#include <set>

#include "commentary/hit_rules.h"
#include "commentary/on_base_lines.h"
#include "commentbuild/commentbuild.h"
#include "shipped_texts.h"

namespace {

// Lines the scene shares with the play-over and play-result lines: their
// texts ship with those lines, whose own tests check them.
const std::set<i32> kSharedLines = {6139, 6141, 6142, 6143, 6144, 6455, 6456, 6457, 5712, 5714, 5715, 5716};

TEST(OnBaseTexts, EveryChosenIdHasAText) {
  const ShippedTexts shipped = ReadShippedTexts();
  ASSERT_EQ(shipped.error, "");
  std::vector<i32> chosen;
  Comment_ListHitRuleIds(&chosen);
  EXPECT_EQ(chosen.size(), 99u);
  Comment_ListOnBaseSceneIds(&chosen);
  i32 checked = 0;
  for (i32 id : chosen) {
    if (kSharedLines.count(id)) continue;
    EXPECT_TRUE(shipped.lines.count(id)) << "line " << id;
    ++checked;
  }
  EXPECT_GE(checked, 260);
  CommentPlan plan;
  std::string error;
  EXPECT_TRUE(CommentBuild_Plan(shipped.texts, {}, &plan, &error)) << error;
}

}  // namespace
