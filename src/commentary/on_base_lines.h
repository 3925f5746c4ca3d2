// The batter-on-base scene: after a ball in play that leaves the batter on
// first, second or third, a few lines about the hit (a statistics line, a
// broken bat, the hit rule tables, a ground-rule double, then lines by the
// kind of hit, the runs, the score, the inning, the pitch and where the
// ball landed). CommentSel_BatterOnBaseScene is declared with the other
// selectors (commentary/selectors.h).
#pragma once

#include <vector>

#include "commentary/record_lines.h"  // what the scene asks of the batter's support lines
#include "platform/types.h"

// The column 0-4 of the last called pitch's 5 x 5 cell (4 - column when
// mirror is not 0), -1 when no cell in 0-24 was called.
i32 Comment_LastPitchColumn(u32 mirror);

// Test hook: every line id the scene itself can choose, appended.
void Comment_ListOnBaseSceneIds(std::vector<i32>* lines);
