// What the commentary's follow-up listeners key on: the situation masks of
// the current play (one-hot or few-hot bytes), the spoken-name look-up and
// the two play calls.
#pragma once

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
// Every play call records the clip it starts; the newest is read back.
void Comment_RememberPlayed(i32 clip);
i32 Comment_GetNewestPlayedClip();
i16 Comment_GetPlayerNameClip(Player* player, i32 kind);

// Speaks one line of the bank (-> the clip chosen), or a raw clip and then
// the line.
i16 PlayComment(i32 id, i32 category, f32 delay = 0.0f);
i16 PlayCommentMacro(i32 id, i32 clip, i32 category, f32 delay = 0.0f);
