// What the commentary's follow-up listeners key on: the situation masks of
// the current play (one-hot or few-hot bytes); the spoken names and the
// play calls they use are in names.h and speech.h.
#pragma once

#include "commentary/names.h"
#include "commentary/speech.h"
#include "platform/types.h"

struct Player;

u8 Comment_RunnersMask();
u8 Comment_PlayRunsMask();
u8 Comment_BaseMask6(i32 base);
u8 Comment_BaseNumberBit(i32 base);
u8 Comment_OutsMask();
u16 Comment_OrdinalBit(i32 position);
u8 Comment_ThrowActionMask(i32 actionId);
u8 Comment_LastOutBaseMask();
u8 Comment_RunnerTargetMask();
u8 Comment_RunnerTargetStateMask();
u8 Comment_BaseMaskNoHome(i32 base);
u8 Comment_PlayOutsMask();
u8 Comment_LastThrowActionMask();
u8 Comment_RunnersInMotionMask();
u16 Comment_BatterRunnerArrivalMask();
// Notes the out of the play: the player put out, the ball holder, the base.
void Comment_MakeOutRecord(Player* player, Player* holder, i32 base);
