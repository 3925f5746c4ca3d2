// The overlay's film-loop tables checked for their invariants.
#include <set>
#include <utility>

#include "frontend/flash_symbol_ids.h"
#include "hud_fixture.h"

namespace {

TEST(HudLoopTables, LoopsDriveTheirClipsWithTheirFlags) {
  const FilmLoopState* loops = HUD_LoopTable();
  const std::set<int> frozen = {8, 9, 10, 18};
  // Loop 18 is in both sets: it freezes at rest and cannot be reset.
  const std::set<int> fixed = {18, 19, 20, 21, 30};  // not resettable
  for (int i = 0; i < HUD_LOOP_COUNT; ++i) {
    EXPECT_EQ(loops[i].id, i);
    // Clip ids run in step with the loop numbers, so loop 30 has clip 1987; a symbol inserted
    // among them would shift the loops after it.
    EXPECT_EQ(loops[i].clip, 1957 + i) << "loop " << i;
    EXPECT_EQ(loops[i].freezeAtRest, frozen.count(i) ? 1 : 0) << "loop " << i;
    EXPECT_EQ(loops[i].resettable, fixed.count(i) ? 0 : 1) << "loop " << i;
    EXPECT_EQ(loops[i].autoReturn, i == 28 ? 1 : 0) << "loop " << i;
  }
  EXPECT_EQ(loops[0].clip, SYM_helpmenu);
  EXPECT_EQ(loops[30].clip, SYM_TrophyPrompt_floop);
  EXPECT_LT(loops[HUD_LOOP_COUNT].id, 0) << "the end record";
}

TEST(HudLoopTables, TransitionsAreUniqueAndEveryStateReturnsToRest) {
  const FilmLoopTransition* t = HUD_TransitionTable();
  // The insert below fails on a repeated pair, which would make a lookup by from and to ambiguous.
  std::set<std::pair<int, int>> pairs;
  std::set<int> states, returning;
  u32 n = 0;
  for (; t[n].from >= 0; ++n) {
    const FilmLoopTransition& m = t[n];
    EXPECT_TRUE(pairs.insert({m.from, m.to}).second) << m.from << " -> " << m.to;
    EXPECT_NE(m.from, m.to);
    // Moves into states 1 to 10 do not play on from their marker. The way back does: 10 to 0 has
    // play 1, since its target is 0.
    const bool helpLine = m.to >= 1 && m.to <= 10;
    EXPECT_EQ(m.play, helpLine ? 0 : 1) << m.from << " -> " << m.to;
    if (m.marker == SYM_Null) {
      // Only the scoreboard's faces change without a jump.
      EXPECT_TRUE((m.from >= 20 && m.from <= 23) || (m.to >= 20 && m.to <= 23)) << m.from << " -> " << m.to;
    }
    if (m.to != 0) states.insert(m.to);
    if (m.to == 0) returning.insert(m.from);
  }
  EXPECT_EQ(n, HUD_TRANSITION_COUNT);
  EXPECT_EQ(t[n].to, -1);
  // Comparing the sets works both ways: it also catches a state that returns to rest but that no
  // move enters.
  EXPECT_EQ(states, returning) << "every state has its way back to rest";
  // 23 states from the first range and 27 from the second.
  EXPECT_EQ(states.size(), 50u);  // 1-23 and 28-54
}

TEST(HudLoopTables, MarkersMatchTheirMoves) {
  // A few moves by name: the help lines jump, the meter swaps faces.
  struct Case {
    int from, to;
    u16 marker;
  };
  // A marker's name does not give the direction: the move from 52 back to rest uses
  // SYM_Pitches_In.
  const Case cases[] = {
      {0, 1, SYM_Lines1_In},        {7, 10, SYM_Lines10_In},
      {10, 0, SYM_Lines10_Out},     {17, 35, SYM_PitchSelectToPitchMeter},
      {35, 17, SYM_PitchMeter_To_PitchSelect}, {20, 21, SYM_Wind_Out},
      {52, 0, SYM_Pitches_In},      {51, 0, SYM_StamtoEff},
  };
  const FilmLoopTransition* t = HUD_TransitionTable();
  for (const Case& c : cases) {
    // The scan runs to the end record and keeps the last match, which is the sole one as long as
    // the pairs are unique.
    const FilmLoopTransition* found = nullptr;
    for (u32 i = 0; t[i].from >= 0; ++i)
      if (t[i].from == c.from && t[i].to == c.to) found = &t[i];
    ASSERT_NE(found, nullptr) << c.from << " -> " << c.to;
    EXPECT_EQ(found->marker, c.marker) << c.from << " -> " << c.to;
  }
}

}  // namespace
