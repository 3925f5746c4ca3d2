// The batter-on-base scene: after a ball in play that leaves the batter on
// first, second or third, a few lines about the hit (a statistics line, a
// broken bat, the hit rule tables, a ground-rule double, then lines by the
// kind of hit, the runs, the score, the inning, the pitch and where the
// ball landed). CommentSel_BatterOnBaseScene is declared with the other
// selectors (commentary/selectors.h).
#pragma once

#include <vector>

#include "platform/types.h"

// The column 0-4 of the last called pitch's 5 x 5 cell (4 - column when
// mirror is not 0), -1 when no cell in 0-24 was called.
i32 Comment_LastPitchColumn(u32 mirror);

// ---- What the scene asks of the batter's record and support lines ----
// The landing zone at contact in one of the ten zone sets (-> 1 or 0).
i32 Comment_LandedInZoneSetA();
i32 Comment_LandedInZoneSetB();
i32 Comment_LandedInZoneSetC();
i32 Comment_LandedInZoneSetD();
i32 Comment_LandedInZoneSetE();
i32 Comment_LandedInZoneSetF();
i32 Comment_LandedInZoneSetG();
i32 Comment_LandedInZoneSetH();
i32 Comment_LandedInZoneSetI();
i32 Comment_LandedInZoneSetJ();
// The hot- or cold-zone line, the play-kind line and the batter's spoken
// variant: -> 1 when they spoke.
i32 CommentSel_BatterZoneLine();
i32 CommentSel_PlayKindLine(i8 kind);
i32 Comment_PlayBatterVariantClip2(i8 kind);
// The runner on first at the pitch start now stands on third / home.
bool Comment_FirstRunnerOnThird();
bool Comment_FirstRunnerScored();

// Test hook: every line id the scene itself can choose, appended.
void Comment_ListOnBaseSceneIds(std::vector<i32>* lines);
