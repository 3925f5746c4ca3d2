// Shared fixture of the codec tests: a memory pool for the table builds, the
// codec scratch, and the installation of a bank's tables.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim/animcodec.h"
#include "animbuild/animbuild.h"
#include "base/mem.h"

class AnimCodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arena_.assign(1 << 20, 0);
    previous_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "AnimCodecTest", arena_.data(), static_cast<u32>(arena_.size()), 16, 0);
    Mem_SetCurrentPool(&pool_);
    scratch_.assign(ANIMCODEC_SCRATCH_SIZE, 0);
    AnimCodec_ResetHuffmanTables();
    i32 counts[ANIMCODEC_BONE_COUNT] = {};
    const u32* words[ANIMCODEC_BONE_COUNT] = {};
    AnimCodec_SetCodebooks(counts, words);
  }
  void TearDown() override {
    AnimCodec_ResetHuffmanTables();
    Mem_SetCurrentPool(previous_);
  }

  // Builds the bank's timing code and records its codebooks.
  void Install(const AnimBuildBank& bank) {
    ASSERT_EQ(AnimCodec_BuildHuffmanTables(bank.histogram.data(), static_cast<i32>(bank.histogram.size()),
                                           ANIMCODEC_SCRATCH_SIZE, scratch_.data()),
              ANIMCODEC_OK);
    for (int b = 0; b < ANIMCODEC_BONE_COUNT; ++b) {
      counts_[b] = static_cast<i32>(bank.codebooks[b].size());
      words_[b] = bank.codebooks[b].data();
    }
    AnimCodec_SetCodebooks(counts_, words_);
  }

  // Encodes the motions as one bank and installs it.
  AnimBuildBank EncodeAndInstall(const std::vector<AnimBuildMotion>& motions, AnimBuildOptions options = {}) {
    AnimBuildBank bank;
    std::string error;
    EXPECT_TRUE(AnimBuild_EncodeBank(motions, options, &bank, &error)) << error;
    if (!bank.histogram.empty()) Install(bank);
    return bank;
  }

  // Validates, converts and decodes a motion into output_ (decoded size +
  // 792 bytes, 16-aligned storage). -> the end of the output, 0 on refusal.
  u8* Decode(const std::vector<u8>& motion, AnimHeader* header, int* result = nullptr) {
    int r = AnimCodec_Validate(motion.data(), static_cast<u32>(motion.size()));
    if (result) *result = r;
    if (r != ANIMCODEC_OK) return nullptr;
    const u8* end = AnimCodec_InitHeader(header, motion.data());
    EXPECT_EQ(end, motion.data() + header->compressedSize);
    output_.assign((header->decodedSize + ANIMCODEC_DECODE_SLACK) / 16 + 1, Block{});
    return AnimCodec_Decode(motion.data(), header, reinterpret_cast<u8*>(output_.data()),
                            header->decodedSize + ANIMCODEC_DECODE_SLACK, scratch_.data(), result);
  }

  struct alignas(16) Block {
    u8 b[16];
  };
  std::vector<u8> arena_;
  MemPool pool_{};
  MemPool* previous_ = nullptr;
  std::vector<u8> scratch_;
  std::vector<Block> output_;
  i32 counts_[ANIMCODEC_BONE_COUNT] = {};
  const u32* words_[ANIMCODEC_BONE_COUNT] = {};
};

// The rotation angle between two quaternions of either sign, degrees.
inline double AnimTest_AngleDeg(const Quat& a, const Quat& b) {
  double na = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z + double(a.w) * a.w);
  double nb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z + double(b.w) * b.w);
  double d = std::fabs((double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w) / (na * nb));
  return 2.0 * std::acos(std::min(1.0, d)) * 180.0 / 3.14159265358979323846;
}

// The channel of a list with the bone id, or 0.
inline const AnimChannel* AnimTest_FindChannel(const AnimHeader& h, const AnimChannelList* list, i32 bone) {
  if (!list) return nullptr;
  const AnimChannel* c = AnimHeader_Channels(&h, list);
  for (i32 i = 0; i < list->count; ++i)
    if (c[i].boneId == static_cast<u32>(bone)) return &c[i];
  return nullptr;
}
