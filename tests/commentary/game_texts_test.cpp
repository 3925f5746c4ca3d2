// Every line and raw clip the lineup-change, deep-fly, pitch-start,
// situation, batter-up, count-line, walk, pitch-call, swing and strikeout
// selectors can choose has a text in the shipped sources
// (data/commentary), so the built bank gives each a recording.
#include <gtest/gtest.h>

#include <set>

#include "commentbuild/commentbuild.h"
#include "shipped_texts.h"

namespace {

struct Ids {
  std::vector<i32> lines, clips;
};

void Range(std::vector<i32>* out, i32 first, i32 last) {
  for (i32 i = first; i <= last; ++i) out->push_back(i);
}

Ids Chosen() {
  Ids ids;
  auto& l = ids.lines;
  auto& c = ids.clips;
  // Lineup changes and the injury notice.
  for (i32 i : {1851, 1855, 1859, 1863, 8403, 8391, 8392, 8393, 8394, 8408}) l.push_back(i);
  Range(&l, 6058, 6059);
  Range(&l, 6061, 6063);
  Range(&l, 6065, 6077);
  Range(&l, 6082, 6101);
  l.push_back(6103);
  Range(&c, 13943, 13944);
  // Deep fly balls.
  for (i32 i : {3388, 3391, 3394}) l.push_back(i);
  // The pitcher coming set.
  for (i32 i : {3129, 3132, 3135, 3137, 3139, 3142, 3145, 3148, 3151, 3153, 3154, 3156, 3159, 3162, 3165, 3168, 3171,
                3173, 3175, 3181, 3184, 3187, 3190, 3193, 3199, 3202, 3205})
    l.push_back(i);
  for (i32 i = 4204; i <= 4228; i += 3) l.push_back(i);
  // Outs and runners, scoring threats.
  for (i32 i : {1867, 1885, 1909, 1870, 1888, 1912, 1873, 1891, 1915, 1875, 1894, 1918, 1876, 1897, 1921, 1877, 1900,
                1924, 1879, 1903, 1927, 1882, 1906, 1929})
    l.push_back(i);
  Range(&l, 6104, 6133);
  // Batters.
  for (i32 i : {4, 2324, 7244, 7245, 7267, 7268}) l.push_back(i);
  Range(&l, 6753, 6778);
  Range(&l, 6782, 6806);
  Range(&l, 7246, 7259);
  Range(&l, 7261, 7266);
  for (i32 i : {7269, 7270, 7271, 7272, 7273, 7275, 7276, 7277, 7278, 7279, 7281, 7282, 7283, 7284, 7285, 7293, 7294,
                7295, 7296, 7307, 7308, 7309, 7310, 7311, 7312, 7313, 7314, 7315, 7316, 7317, 7318, 7320, 7322, 7324})
    l.push_back(i);
  Range(&c, 4261, 4264);
  const i32 gameFirst[7] = {0, 7075, 7080, 7086, 7093, 7101, 7110};
  for (i32 a = 1; a <= 6; ++a)
    for (i32 h = 0; h <= a; ++h)
      if (!(a == 5 && h == 5)) c.push_back(gameFirst[a] + h);
  Range(&c, 14081, 14081 + 42);
  Range(&c, 14140, 14140 + 2 * 43 - 1);  // two per team 0-42
  // The count lines: the plain count, by pitch kind (balls, then looking and
  // swinging strikes), by the ball's cell, the called strike's cell, how a
  // swing missed, and the check swings and pulled-back bunts.
  Range(&l, 8480, 8488);
  Range(&l, 8530, 8733);
  Range(&l, 8735, 8980);
  Range(&l, 8981, 9052);
  Range(&l, 9053, 9108);
  for (i32 first : {9109, 9117, 9125, 9133, 9141, 9149, 9165, 9173, 9189, 9197}) Range(&l, first, first + 7);
  l.push_back(9181);
  for (i32 i : {9206, 9208, 9210, 9212}) l.push_back(i);
  Range(&l, 9215, 9234);
  // Ball four.
  for (i32 i : {784, 787, 790, 793, 796, 798, 800, 803, 806, 815, 818, 821, 824, 827, 830, 833, 835, 837, 840, 843, 846,
                849, 852, 855, 858, 2330, 7087, 9318})
    l.push_back(i);
  // The pitch calls: the rule table's stretches, the first pitch, the name
  // lines; the called strikes, swings, balls and pitch counts; ball four
  // and the intentional balls; the strikeouts.
  Range(&l, 8505, 8512);
  Range(&l, 8530, 8980);
  Range(&l, 9053, 9204);
  Range(&l, 9206, 9234);
  Range(&l, 9278, 9281);
  Range(&l, 9357, 9632);
  for (i32 i : {4272, 4276, 4280}) l.push_back(i);
  Range(&l, 4786, 4955);
  Range(&l, 5055, 5150);
  Range(&l, 5159, 5295);
  Range(&l, 6149, 6153);
  Range(&l, 8467, 8477);
  Range(&l, 5412, 5463);
  Range(&l, 7988, 7996);
  Range(&l, 5296, 5411);
  Range(&l, 5464, 5554);
  Range(&l, 6415, 6446);
  Range(&l, 7337, 7429);
  Range(&l, 9314, 9317);
  l.push_back(9356);
  return ids;
}

TEST(GameTexts, EveryChosenIdHasAText) {
  const ShippedTexts shipped = ReadShippedTexts();
  ASSERT_EQ(shipped.error, "");
  const std::set<i32>& lines = shipped.lines;
  const std::set<i32>& clips = shipped.clips;
  const Ids ids = Chosen();
  for (i32 id : ids.lines) EXPECT_TRUE(lines.count(id)) << "line " << id;
  for (i32 id : ids.clips) EXPECT_TRUE(clips.count(id)) << "clip " << id;
  CommentPlan plan;
  std::string error;
  EXPECT_TRUE(CommentBuild_Plan(shipped.texts, {}, &plan, &error)) << error;
}

}  // namespace
