// The roster operations the player editor and the roster-editing screens
// call: overall ratings, the potential, the dependent values of an edited
// record, promotion and the send-down, and the injured-count tests.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"
#include "roster/progress.h"
#include "roster/rating.h"
#include "roster/roster_check.h"

// An active major-leaguer is sent down; anyone else is brought up
// (disabled list cleared, a first contract when he has none).
void Roster_TogglePromotion(PlayerRecord* player);
// Byte 190 = 1, disabled-list days 0; salary 0 becomes 1 with 3 contract
// years.
void Roster_PromotePlayer(PlayerRecord* player, i32 balance);
// The send-down: byte 190 = 0, the four backup ids -1 and share marks 0,
// disabled-list days 0.
void Roster_DemotePlayer(PlayerRecord* player, i32 balance, i32 news);

