// Stand-ins for the commentary's situation masks, name clips and play
// calls until the commentary exists: the masks and the name clip answer
// what a test set (0 otherwise, without a log line, since the follow-ups
// read many of them per event); the out record and the two play calls are
// logged; the newest played clip is the last one remembered.
#include "base/standin_log.h"
#include "commentary/comment_standin.h"
#include "commentary/masks.h"
#include "game/onfield.h"

namespace {
template <typename T>
T Answer(const char* name) {
  return static_cast<T>(CommentStandIn_GetAnswer(name));
}
}  // namespace

u8 Comment_RunnersMask() { return Answer<u8>("Comment_RunnersMask"); }
u8 Comment_PlayRunsMask() { return Answer<u8>("Comment_PlayRunsMask"); }
u8 Comment_BaseMask6(i32) { return Answer<u8>("Comment_BaseMask6"); }
u8 Comment_BaseNumberBit(i32) { return Answer<u8>("Comment_BaseNumberBit"); }
u8 Comment_OutsMask() { return Answer<u8>("Comment_OutsMask"); }
u16 Comment_OrdinalBit(i32) { return Answer<u16>("Comment_OrdinalBit"); }
u8 Comment_ThrowActionMask(i32) { return Answer<u8>("Comment_ThrowActionMask"); }
u8 Comment_LastOutBaseMask() { return Answer<u8>("Comment_LastOutBaseMask"); }
u8 Comment_RunnerTargetMask() { return Answer<u8>("Comment_RunnerTargetMask"); }
u8 Comment_RunnerTargetStateMask() { return Answer<u8>("Comment_RunnerTargetStateMask"); }
u8 Comment_BaseMaskNoHome(i32) { return Answer<u8>("Comment_BaseMaskNoHome"); }
u8 Comment_PlayOutsMask() { return Answer<u8>("Comment_PlayOutsMask"); }
u8 Comment_LastThrowActionMask() { return Answer<u8>("Comment_LastThrowActionMask"); }
u8 Comment_RunnersInMotionMask() { return Answer<u8>("Comment_RunnersInMotionMask"); }
u16 Comment_BatterRunnerArrivalMask() { return Answer<u16>("Comment_BatterRunnerArrivalMask"); }
void Comment_MakeOutRecord(Player* player, Player* holder, i32 base) {
  StandIn_Log("Comment_MakeOutRecord", player ? player->lineupPosition : -1, holder ? holder->lineupPosition : -1,
              base);
}
