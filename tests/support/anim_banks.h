// The motion banks a test installed, emptied again: their motions point into
// the test's own memory, so none may stay resident for the tests that follow
// in the process. Each bank keeps its kind and flag.
#pragma once

#include "anim/animdata.h"

inline void AnimTest_EmptyBank(MotionBank* bank) {
  const i32 kind = bank->kind;
  const u32 flag = bank->flag;
  *bank = MotionBank{};
  bank->kind = kind;
  bank->flag = flag;
}

inline void AnimTest_EmptyBanks() {
  AnimTest_EmptyBank(Anim_GetBodyBank());
  AnimTest_EmptyBank(Anim_GetBatBank());
}
