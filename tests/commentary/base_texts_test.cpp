// Every line and raw clip the steal, pick-off, throw, tag, runner-safe,
// out-at-base, double-play and run-scored selectors can choose has a text
// in the shipped sources (data/commentary), so the built bank gives each a
// recording.
#include <gtest/gtest.h>

#include <set>

#include "commentbuild/commentbuild.h"
#include "shipped_texts.h"

namespace {

constexpr i32 kLines[] = {
    // Steal starts, stolen bases and what follows them.
    1510, 1511, 1513, 3222, 3228, 3231, 3233, 6164, 6165, 6166, 6167, 6168, 6169, 6170, 6171, 6172, 6173, 6175,
    6176, 6177, 6185, 6186, 6187, 6188, 6189,
    // Throws, pick-off throws and a runner back in after one.
    1672, 1675, 1678, 1681, 1684, 2812, 2814, 2816, 2830,
    // Tags and the third play of a pitch.
    3213, 2819, 1749, 1752, 1755, 1758, 1761, 1587, 1590, 1592, 1594,
    // Runners safe.
    1695, 1697, 1699, 1705, 2685, 2688, 2691, 2697, 2700, 2703, 2706, 2712, 1571, 1574, 1577, 1579, 3019, 3021,
    3024, 3029, 8255, 3032, 3035, 3037, 3040, 3043, 3046, 3049, 3053, 3055, 3057, 3059, 3064, 7461, 7462, 7463,
    7464, 7465, 7466, 7467,
    // Outs at a base and the double play.
    3087, 3095, 3098, 3100, 3105, 3109, 3113, 8250, 8412, 1581, 1611, 7459, 7460, 3486, 3491, 3496, 7069, 3501,
    7070, 1737, 1739, 1741, 1743, 1746, 2740, 2742, 2744, 2745, 2747, 2730, 2732, 2734, 2736, 2738, 2715, 2718,
    2721, 2724, 2727, 3083, 3069, 3071, 3074, 3077, 3067,
    // Runs scored.
    2438, 2445, 2453, 2459, 2462, 2469, 2472, 2477, 2480, 2543, 2551, 2553, 2595, 2609, 2486, 2492, 2498, 2501,
    2523, 2526, 2531, 2533, 2567, 2582, 2617, 2623, 2629,
};
constexpr i32 kClips[] = {5587, 5597, 5598, 5602, 5603, 5614};

TEST(BaseTexts, EveryChosenIdHasAText) {
  const ShippedTexts shipped = ReadShippedTexts();
  ASSERT_EQ(shipped.error, "");
  const std::set<i32>& lines = shipped.lines;
  const std::set<i32>& clips = shipped.clips;
  for (i32 id : kLines) EXPECT_TRUE(lines.count(id)) << "line " << id;
  for (i32 id : kClips) EXPECT_TRUE(clips.count(id)) << "clip " << id;
}

}  // namespace
