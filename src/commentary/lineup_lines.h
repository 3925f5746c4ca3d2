// What the commentary says outside the audio events: the runner and
// deep-fly watches of its per-update work, and the lineup changes, the
// injury notice and the replayed batted-ball line the audio director hands
// over.
#pragma once

#include "platform/types.h"

struct Player;

// 1 when the landing zone noted at the bat contact is below 30.
i32 Comment_LandingZoneBelow30();
// Posts the steal-start event once per target base when the runner of a
// watched slot (0 the batter, 1-3 first to third) is far enough along.
void Comment_CheckRunnerAdvance(Player* player, i32 slot);
void Comment_CheckDeepFlyLine();
// Clears the batter's runner mark (each batted ball).
void Comment_ResetBatterRunMark();
// The line of a team's starter taken out for the first time (-1 none):
// the game's inning, the fielding side's lead, the hits and runs he
// allowed and his innings pitched, the new pitcher's role letter, and the
// batting side's plate appearances in this half-inning.
i32 Comment_StarterExitLine(i32 inning, i32 lead, i32 hits, i32 runs, i32 innings, char newRole,
                            i32 halfPlateAppearances);
// Speaks the waiting lineup change and clears the request (it stays in
// Ziv Azuz and once the game is over).
void Comment_SayLineupChange();
// The spoken name of a team (0-43): the first or the second clip of its
// row, by an even draw; -1 for a team outside the table.
i32 Comment_PickOfPair(i32 team);
inline constexpr i32 TEAM_NAME_CLIP_TEAMS = 44;
// A row's clip 0 or 1 of the team-name table (-1: none or outside).
i32 Comment_TeamNameClip(i32 team, i32 which);
