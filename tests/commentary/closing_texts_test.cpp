// Every line and raw clip the inning-scene, game-over and duel selectors
// can choose has a text in the shipped sources (data/commentary), so the
// built bank gives each a recording.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "commentary/scene_lines.h"
#include "shipped_texts.h"

namespace {

struct Ids {
  std::vector<i32> lines, clips;
};

void Range(std::vector<i32>* out, i32 first, i32 last) {
  for (i32 i = first; i <= last; ++i) out->push_back(i);
}

Ids SceneIds() {
  Ids ids;
  auto& l = ids.lines;
  // Lead-ins by inning, both flags.
  for (i32 i : {1961, 1964, 1967, 1970, 1973, 1976, 1982, 1985, 1987, 1989, 1992, 1995, 1998, 2000, 2002, 2006, 2009,
                2012, 2015, 2018, 2021, 2024, 2027, 2030})
    l.push_back(i);
  // The ballparks' own lead-ins and the leaders' team lines, from the
  // tables themselves.
  for (const SceneRowTable* t : {&kSeventhInningParkLines, &kEndOfFourthParkLines, &kSceneTeamLines})
    for (u16 id : *t)
      if (id != 0 && id != SCENE_NO_LINE) l.push_back(id);
  for (u16 id : kSceneScoreLines) l.push_back(id);
  // The summaries: scoreless halves, one to six and more runs.
  Range(&l, 7478, 7512);
  Range(&l, 7518, 7538);
  Range(&l, 7540, 7563);
  Range(&l, 7565, 7589);
  Range(&l, 7592, 7599);
  Range(&l, 7603, 7612);
  Range(&l, 7615, 7623);
  Range(&l, 7626, 7638);
  Range(&l, 7640, 7644);
  // The score: no score yet, ties, the fifth inning's line.
  Range(&l, 7765, 7766);
  Range(&l, 7768, 7779);
  l.push_back(7864);
  Range(&ids.clips, 12841, 12851);
  Range(&ids.clips, 3661, 3661 + 103);
  Range(&ids.clips, 3765, 3765 + 103);
  ids.clips.push_back(12972);
  ids.clips.push_back(12974);
  return ids;
}

Ids DuelIds() {
  Ids ids;
  Range(&ids.lines, 9635, 9671);
  Range(&ids.lines, 9678, 9719);
  Range(&ids.lines, 9721, 9728);
  Range(&ids.lines, 9733, 9741);
  return ids;
}

Ids GameOverIds() {
  Ids ids;
  auto& l = ids.lines;
  auto& c = ids.clips;
  // The player of the game's rule lines.
  Range(&l, 6347, 6381);
  Range(&l, 6386, 6400);
  Range(&l, 6402, 6404);
  // Day or night, innings, the winner's team (teams 0-39).
  Range(&l, 6962, 6973);
  Range(&l, 6974, 6974 + 39);
  // Results.
  for (i32 id : {7090, 7094, 7096, 7098, 7100, 7102, 7104, 7106, 7108, 7200}) l.push_back(id);
  for (i32 id = 7112; id <= 7126; id += 2) l.push_back(id);
  for (i32 id : {11483, 11487, 11490, 11494, 11495, 11498, 11500, 11502, 11504, 11515, 11573, 11574}) c.push_back(id);
  for (i32 id : {11799, 11801, 11803, 11805, 11807, 11809, 11811, 11813, 11815, 11817, 11819, 11821, 11824})
    c.push_back(id);
  for (i32 park = 0; park < 44; ++park) c.push_back(11576 + 2 * park);
  return ids;
}

TEST(ClosingTexts, EveryChosenIdHasAText) {
  const ShippedTexts shipped = ReadShippedTexts();
  ASSERT_EQ(shipped.error, "");
  for (const Ids& ids : {SceneIds(), DuelIds(), GameOverIds()}) {
    for (i32 id : ids.lines) EXPECT_TRUE(shipped.lines.count(id)) << "line " << id;
    for (i32 id : ids.clips) EXPECT_TRUE(shipped.clips.count(id)) << "clip " << id;
  }
}

TEST(ClosingTexts, TheScoreLinesSayTheirScore) {
  // Row 15 + ... orders the scores by the trailer's runs, then the
  // leader's: each line's text names the two numbers of its row.
  const ShippedTexts shipped = ReadShippedTexts();
  ASSERT_EQ(shipped.error, "");
  const char* kWords[] = {"nothing", "one", "two", "three", "four", "five", "six",
                          "seven",   "eight", "nine", "ten", "eleven", "twelve"};
  for (i32 t = 1; t <= 11; ++t)
    for (i32 lead = t + 1; lead <= 12; ++lead) {
      const i32 id = kSceneScoreLines[Comment_SceneScoreRow(t, lead)];
      std::string text;
      for (const CommentLineText& line : shipped.texts.lines)
        if (line.id == id) text = line.alternatives[0];
      std::string expected = std::string(kWords[lead]) + " to " + kWords[t] + ".";
      expected[0] = static_cast<char>(std::toupper(expected[0]));
      EXPECT_EQ(text, expected) << id;
    }
}

}  // namespace
