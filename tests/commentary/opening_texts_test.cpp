// Every line and raw clip the introduction and the broadcast opening can
// choose has a non-empty text in the shipped sources (data/commentary), so
// the built bank gives each a recording; 9845 has the alternatives its
// play call skips to.
#include <gtest/gtest.h>

#include <set>

#include "commentary/openings.h"
#include "commentbuild/commentbuild.h"
#include "shipped_texts.h"

namespace {

TEST(OpeningTexts, EveryChosenIdHasAText) {
  const ShippedTexts shipped = ReadShippedTexts();
  ASSERT_EQ(shipped.error, "");
  std::vector<i32> chosenLines, chosenClips;
  Comment_ListIntroductionIds(&chosenLines, &chosenClips);
  Comment_ListOpeningIds(&chosenLines, &chosenClips);
  EXPECT_GT(chosenLines.size(), 250u);
  EXPECT_GT(chosenClips.size(), 500u);
  for (i32 id : chosenLines) EXPECT_TRUE(shipped.lines.count(id)) << "line " << id;
  for (i32 id : chosenClips) EXPECT_TRUE(shipped.clips.count(id)) << "clip " << id;
  for (const CommentLineText& t : shipped.texts.lines)
    if (t.id == 9845) {
      EXPECT_GE(t.alternatives.size(), 3u) << "the introduction speaks its third or a later one";
    }
  CommentPlan plan;
  std::string error;
  EXPECT_TRUE(CommentBuild_Plan(shipped.texts, {}, &plan, &error)) << error;
}

}  // namespace
