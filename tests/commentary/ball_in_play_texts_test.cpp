// Every line and raw clip the batted-ball, fair-ball, wall, catch,
// hit-by-pitch and brush-back selectors can choose has a non-empty text in
// the shipped sources (data/commentary), so the built bank gives each a
// recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "commentary/ball_in_play.h"
#include "commentbuild/commentbuild.h"

namespace {

TEST(BallInPlayTexts, EveryChosenIdHasAText) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(VARDLE_SOURCE_DIR "/data/commentary"))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  CommentTexts texts;
  for (const auto& f : files) {
    std::ifstream in(f);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(CommentBuild_ParseSource(text.str(), f.filename().string(), &texts, &error)) << error;
  }
  std::set<i32> lines, clips;
  for (const CommentLineText& t : texts.lines)
    if (!t.alternatives.empty() && !t.alternatives[0].empty()) lines.insert(t.id);
  for (const CommentClipText& t : texts.clips)
    if (!t.text.empty()) clips.insert(t.id);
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
  EXPECT_TRUE(CommentBuild_Plan(texts, {}, &plan, &error)) << error;
}

}  // namespace
