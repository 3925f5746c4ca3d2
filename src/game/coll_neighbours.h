// What the collision pass and the bat contact ask of the code around them:
// the base runners, the AI's cut-off plan, the umpires and
// coaches, the bat and the replay. Each is
// implemented by its owner; until an owner exists a stand-in answers
// (docs/stand-ins.md).
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct BatObject;
struct CharBody;
struct Player;

// The runners: forces set at bat contact; steal flags cleared.
void BaseRunner_SetForces();
void BaseRunner_ClearStealFlags();
// The AI's cut-off-allowed flag of the current plan.
int AI_IsCutoffAllowed();
// A runner safe at a base: the umpire signals it, the coach holds.
void Ump_SignalAtBase(i32 base);
// The umpire character of a number 0-3 (plate, first, second, third), null
// when there is none.
CharBody* Ump_GetCharacter(i32 number);
void BaseCoach_SignalHold(i32 box);
// A runner out: the umpire nearest him signals it (kind 1 a tag, 0 a force).
void Ump_SignalOut(Player* runner, i32 kind);
// A broken bat (kind 2 or 3) and the replay's record of it.
void Replay_SetBatBreakKind(i32 kind);
