// What the players and teams ask of the game ball (the record and the rest
// of its operations: game/ball.h).
#pragma once

#include "platform/types.h"

struct Ball;
struct Player;

// The one game ball.
Ball* Ball_GetGameBall();
// The ball's centre, ft.
void Ball_GetPosition(const Ball* ball, f32 out[3]);
// 1 once a fielder has touched the batted ball (caught it, or it came off
// his body).
int Ball_CameOffFielder(const Ball* ball);
// The ball becomes held by the player: at his hand, spin and break cleared.
void Ball_GiveToPlayer(Ball* ball, Player* player);
// The player holding the ball (after a throw the thrower), null when none;
// a substitute taking the holder's place becomes the holder.
Player* Ball_GetHolder(const Ball* ball);
void Ball_SetHolder(Ball* ball, Player* player);
// The strike-zone prism's top and bottom, ft.
void Ball_SetStrikeZoneHeights(f32 top, f32 bottom);
