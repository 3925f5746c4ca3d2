// The game-over summary's parts that the speech update and the tests reach:
// the player of the game's name line and rule tables, the inning runs, and
// the net under the last clip of the game.
#pragma once

#include "platform/types.h"

struct Player;
struct PlayerRecord;

// His own name clip (use 12 of his side's record at index), else the line
// of his rule table; home 1 for the home side.
void CommentSel_PlayerOfTheGameName(PlayerRecord* record, i32 index, i32 home);
// The first matching row's line, -1 when none matches.
i32 CommentSel_PitcherOfTheGameRules(const PlayerRecord* record, const Player* player);
i32 CommentSel_BatterOfTheGameRules(const Player* player);
// A side's runs in an inning (capped at the current inning; 0 without a line).
i32 Comment_InningRunsRange(i32 inning, i32 side);

// The game's last clip: awaited from the summary until its listener fires.
// A clip that never ends (its voice stopped early, or the listener refused
// by a full list) is taken as ended after 1 s of silence with nothing
// queued, so the end-of-game scene always ends. Run by the speech update.
void Comment_CheckLastClipOfGame(f32 silence);
// Forgets a clip still awaited (a new game).
void Comment_ForgetLastClipOfGame();
