// Every line and raw clip the batted-ball, fair-ball, wall, catch,
// hit-by-pitch and brush-back selectors can choose has a non-empty text in
// the shipped sources (data/commentary), so the built bank gives each a
// recording.
#include <gtest/gtest.h>

#include <set>

#include "commentary/ball_in_play.h"
#include "commentbuild/commentbuild.h"
#include "shipped_texts.h"

namespace {

TEST(BallInPlayTexts, EveryChosenIdHasAText) {
  const ShippedTexts shipped = ReadShippedTexts();
  ASSERT_EQ(shipped.error, "");
  const std::set<i32>& lines = shipped.lines;
  const std::set<i32>& clips = shipped.clips;
  std::vector<i32> chosenLines, chosenClips;
  Comment_ListBattedBallIds(&chosenLines, &chosenClips);
  Comment_ListFairBallIds(&chosenLines);
  Comment_ListCatchIds(&chosenLines, &chosenClips);
  EXPECT_GT(chosenLines.size(), 300u);
  EXPECT_EQ(chosenClips.size(), 5u);
  for (i32 id : chosenLines) EXPECT_TRUE(lines.count(id)) << "line " << id;
  for (i32 id : chosenClips) EXPECT_TRUE(clips.count(id)) << "clip " << id;
  CommentPlan plan;
  std::string error;
  EXPECT_TRUE(CommentBuild_Plan(shipped.texts, {}, &plan, &error)) << error;
}

}  // namespace
