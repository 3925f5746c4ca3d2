// A game's animation phase for one test: the body bank holds one 1 s
// motion (61 frames) at a chosen id whose event of a chosen kind turns on at
// 0.5 s, so figures created meanwhile get sequencers that can play it. The
// phase has a 16 MB pool of its own, current while it lives; the pool's
// memory is kept for the process, since the animation module's permanent
// data stays in it, and the body bank is emptied when the phase ends so no
// later test reaches the phase's motions.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "anim/animseq_support.h"
#include "base/mem.h"
#include "render/databody_events.h"

class OneMotionPhase {
 public:
  OneMotionPhase(u32 motionId, i32 eventKind) {
    static std::vector<u8> arena(16u << 20);
    previous_ = Mem_GetCurrentPool();
    Mem_InitPool(&heap_, "OneMotionPhase", arena.data(), static_cast<u32>(arena.size()), 128, 0);
    Mem_SetCurrentPool(&heap_);
    Anim_InitPermanent();
    Anim_InitInGame(ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE);
    Anim_InitMatrixStack();
    AnimBuildMotion m = AnimTest_Motion(61, 1.0f);
    AnimTest_AddEvents(&m, gDataBodyEventChannelIds[eventKind], {{0, 0}, {30, 1}, {60, 1}});
    AnimBuildOptions options;
    options.reduceKeys = false;
    std::string error;
    ok_ = AnimBuild_EncodeBank({m}, options, &built_, &error);
    if (!ok_) return;
    Anim_ResetResidency();
    AnimCodec_ResetHuffmanTables();
    std::vector<u8> scratch(ANIMCODEC_SCRATCH_SIZE);
    ok_ = AnimCodec_BuildHuffmanTables(built_.histogram.data(), static_cast<i32>(built_.histogram.size()),
                                       ANIMCODEC_SCRATCH_SIZE, scratch.data()) == ANIMCODEC_OK;
    for (int b = 0; b < ANIMCODEC_BONE_COUNT; ++b) {
      counts_[b] = static_cast<i32>(built_.codebooks[b].size());
      words_[b] = built_.codebooks[b].data();
    }
    AnimCodec_SetCodebooks(counts_, words_);
    std::map<u32, const std::vector<u8>*> ids{{motionId, &built_.motions[0]}};
    const std::vector<u8> file = animtest::ListFile(ANIM_BANK_BODY, ANIM_BODY_MOTION_COUNT, ids);
    block_.assign((file.size() + 3) / 4 + 1, 0);
    std::memcpy(block_.data(), file.data(), file.size());
    MotionBank* bank = Anim_GetBodyBank();
    Anim_InstallBank(bank, ANIM_BANK_BODY, reinterpret_cast<u8*>(block_.data()), static_cast<u32>(file.size()));
    MotionBank_BuildMirrored(bank, ANIM_FLAG_BODY_BANK);
  }
  ~OneMotionPhase() {
    Char_ClearList();
    Anim_ShutdownInGame();
    MotionBank* bank = Anim_GetBodyBank();
    *bank = MotionBank{0, nullptr, nullptr, nullptr, bank->flag, bank->kind, nullptr, 0, 0};
    AnimCodec_ResetHuffmanTables();
    Mem_SetCurrentPool(previous_);
  }
  OneMotionPhase(const OneMotionPhase&) = delete;
  OneMotionPhase& operator=(const OneMotionPhase&) = delete;
  bool ok() const { return ok_; }

 private:
  MemPool heap_{};
  MemPool* previous_ = nullptr;
  AnimBuildBank built_;
  std::vector<u32> block_;
  i32 counts_[ANIMCODEC_BONE_COUNT] = {};
  const u32* words_[ANIMCODEC_BONE_COUNT] = {};
  bool ok_ = false;
};
