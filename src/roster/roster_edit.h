// The roster operations the player editor and the roster-editing screens
// call: overall ratings, the potential, the dependent values of an edited
// record, promotion and the send-down, and the injured-count tests.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// The two overall formulas (0-100); they store nothing.
i32 Rating_PitcherOverall(const PlayerRecord* player);
i32 Rating_HitterOverall(const PlayerRecord* player);
// The pitcher formula for position 1, else the hitter formula; stored in
// byte 192 and returned.
i32 Rating_RecomputeOverall(PlayerRecord* player);
// After an editor changed ratings: for pitchers the pitcher-derived fields;
// for everybody byte 107 = trunc(byte 307 / 5.5) and byte 105 =
// min(100, 900 / byte 306), 100 when byte 306 is 0 or less.
void Rating_DeriveEditedFields(PlayerRecord* player);
// Byte 250 from the peak-start age and the development ahead.
void Progress_ComputePotential(PlayerRecord* player);

// An active major-leaguer is sent down; anyone else is brought up
// (disabled list cleared, a first contract when he has none).
void Roster_TogglePromotion(PlayerRecord* player);
// Byte 190 = 1, disabled-list days 0; salary 0 becomes 1 with 3 contract
// years.
void Roster_PromotePlayer(PlayerRecord* player, i32 balance);
// The send-down: byte 190 = 0, the four backup ids -1 and share marks 0,
// disabled-list days 0.
void Roster_DemotePlayer(PlayerRecord* player, i32 balance, i32 news);

// 1 while fewer than 3 of the club's position players (pitchers) are on the
// disabled list.
i32 Roster_HasFewInjuredHitters(i32 club);
i32 Roster_HasFewInjuredPitchers(i32 club);
inline constexpr i32 ROSTER_MAX_INJURED = 3;
