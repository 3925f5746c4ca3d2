// Position players: the archetype of the position, then body, hands and
// every hitting, fielding and running rating from the archetype's
// distributions, in one fixed order of draws.
#include "roster/playergen.h"
#include "roster/playergen_local.h"

namespace {

using BoundedSetter = void (*)(PlayerRecord*, i32, i32, i32, i32);
// The setter of each bounded draw, in the order of BodyDraw.
constexpr BoundedSetter kSetters[BODY_DRAW_COUNT] = {
    PlayerGen_DrawWeight,   PlayerGen_DrawHeight,                                                    // body
    PlayerGen_DrawField59,  PlayerGen_DrawField188, PlayerGen_DrawField123, PlayerGen_DrawField122,  // fielding
    PlayerGen_DrawField58,                                                                           // running
    PlayerGen_DrawField105, PlayerGen_DrawField106,                                                  // shares
    PlayerGen_DrawField98,  PlayerGen_DrawField61,  PlayerGen_DrawField100, PlayerGen_DrawField102,  // hitting
    PlayerGen_DrawField251, PlayerGen_DrawField252, PlayerGen_DrawField253, PlayerGen_DrawField254,
    PlayerGen_DrawField255, PlayerGen_DrawField256,
    PlayerGen_DrawField120, PlayerGen_DrawField307, PlayerGen_DrawField306,
};
static_assert(sizeof(kSetters) / sizeof(kSetters[0]) == BODY_DRAW_COUNT);

// The index k picks both the row's distribution and the setter, so the draws in BodyRow and
// kSetters must keep the same order; a new draw needs an entry in each.
void Draw(PlayerRecord* p, const BodyRow& row, i32 k) {
  const RatingDraw& d = row.draw[k];
  kSetters[k](p, d.min, d.mean, d.max, d.sd);
}

// The position must be 1 to 9: for other values the archetype is -1, which would index before the
// start of the body table. The callers below pass 2 to 9.
void GeneratePosition(PlayerRecord* p, i32 position) {
  const i32 archetype = PlayerGen_ArchetypeFor(position, PlayerGen_DrawPercent());
  PR_SetI8(p, PR_ARCHETYPE, archetype);
  PlayerGen_DrawBody(p, PLAYERGEN_HITTER_BODIES[archetype]);
  PlayerGen_DeriveField152(p);
}

}  // namespace

// Walks rising percentage bounds; the first one above p wins. With first 10, count 3 and bounds 30
// and 70, p = 29 gives 10, p = 30 gives 11 and p = 70 gives 12.
i32 PlayerGen_ArchetypeFor(i32 position, i32 p) {
  if (position < 1 || position > 9) return -1;
  const ArchetypeThresholds& t = PLAYERGEN_THRESHOLDS[position];
  // The last archetype's bound is never read: it takes whatever the earlier ones leave.
  for (i32 k = 0; k + 1 < t.count; ++k)
    if (p < t.bound[k]) return t.first + k;
  return t.first + t.count - 1;
}

// The draws share one generator, so moving, adding or dropping one changes the values of those
// after it for the same seed.
void PlayerGen_DrawBody(PlayerRecord* p, const BodyRow& row) {
  Draw(p, row, BD_WEIGHT);
  Draw(p, row, BD_HEIGHT);
  PlayerGen_DrawThrowingHand(p, row.throwsLeft);
  PlayerGen_DrawBattingHand(p, PLAYERGEN_BATS_LEFT, PLAYERGEN_BATS_RIGHT);
  PlayerGen_DrawField96(p, PLAYERGEN_FIELD96_MEAN, PLAYERGEN_FIELD96_SD);
  PlayerGen_DrawField97(p, PLAYERGEN_FIELD96_MEAN, PLAYERGEN_FIELD96_SD);
  // The names carry field numbers, not places in the order: this runs 59, 188, 123, 122, 58.
  for (i32 k = BD_59; k <= BD_58; ++k) Draw(p, row, k);
  PlayerGen_DrawAppearanceMark(p, PLAYERGEN_MARK_PERCENT);
  for (i32 k = BD_105; k < BODY_DRAW_COUNT; ++k) Draw(p, row, k);
}

// The numbers are baseball's scoring positions, from 2 for the catcher to 9 for right field, and
// select the row of PLAYERGEN_THRESHOLDS.
void PlayerGen_GenerateCatcher(PlayerRecord* p) { GeneratePosition(p, 2); }
void PlayerGen_GenerateFirstBaseman(PlayerRecord* p) { GeneratePosition(p, 3); }
void PlayerGen_GenerateSecondBaseman(PlayerRecord* p) { GeneratePosition(p, 4); }
void PlayerGen_GenerateThirdBaseman(PlayerRecord* p) { GeneratePosition(p, 5); }
void PlayerGen_GenerateShortstop(PlayerRecord* p) { GeneratePosition(p, 6); }
void PlayerGen_GenerateLeftFielder(PlayerRecord* p) { GeneratePosition(p, 7); }
void PlayerGen_GenerateCenterFielder(PlayerRecord* p) { GeneratePosition(p, 8); }
void PlayerGen_GenerateRightFielder(PlayerRecord* p) { GeneratePosition(p, 9); }
