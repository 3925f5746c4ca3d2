// Every line and raw clip the fielding, play-over and replay selectors can
// choose has a non-empty text in the shipped sources (data/commentary), so
// the built bank gives each a recording.
#include <gtest/gtest.h>

#include <set>

#include "commentary/fielding_lines.h"
#include "commentbuild/commentbuild.h"
#include "shipped_texts.h"

namespace {

TEST(AfterPlayTexts, EveryChosenIdHasAText) {
  const ShippedTexts shipped = ReadShippedTexts();
  ASSERT_EQ(shipped.error, "");
  std::vector<i32> lines, clips;
  Comment_ListFieldingIds(&lines, &clips);
  Comment_ListPlayOverIds(&lines, &clips);
  EXPECT_EQ(std::set<i32>(lines.begin(), lines.end()).size(), 90u);
  EXPECT_EQ(std::set<i32>(clips.begin(), clips.end()).size(), 23u);
  for (i32 id : lines) EXPECT_TRUE(shipped.lines.count(id)) << "line " << id;
  for (i32 id : clips) EXPECT_TRUE(shipped.clips.count(id)) << "clip " << id;
}

}  // namespace
