// The animation encoder: turns keyframed motions into the codec's stored
// motions (docs/formats/canim.md) together with the bank's shared tables,
// the per-bone global codebooks and the timing histogram.
//
// Guarantees (what the decoder in src/anim gives back):
// - key times exact (keys sit on whole frames);
// - rotation keys within 0.5 degree of the source, translation keys within
//   0.002 ft, events exact;
// - keys that interpolation between their kept neighbours reproduces within
//   0.25 degree or 0.005 ft are dropped (first and last keys stay);
// - the same sources give byte-identical output.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "anim/animcodec.h"

struct AnimBuildRotationKey {
  u32 frame;
  Quat value;
};
struct AnimBuildTranslationKey {
  u32 frame;
  Vec3 value;  // feet
};
struct AnimBuildEventKey {
  i32 channel;
  u32 frame;
  u8 state;
};
// A bone's keys, each list in ascending frames. Rotation keys need a bone
// id of 0-64 (the bones with codebooks).
struct AnimBuildBone {
  i32 boneId;
  std::vector<AnimBuildRotationKey> rotations;
  std::vector<AnimBuildTranslationKey> translations;
};
struct AnimBuildMotion {
  u32 frameCount = 2;    // F, 2-65535
  f32 duration = 0.0f;   // seconds
  u32 flags = 0;         // motion flags; bits 8-11 (the decode state) must be 0
  f32 value2 = 0.0f;     // the header's second and third values (16.16 when stored)
  f32 value3 = 0.0f;
  std::vector<AnimBuildBone> bones;
  std::vector<AnimBuildEventKey> events;  // at most 35 channels, 85 keys each
};

struct AnimBuildOptions {
  u32 maxGlobalWords = 1024;  // per bone; 0 leaves every global codebook empty
  u32 minGlobalUses = 2;      // a word joins its bone's codebook when the bank uses it this often
  bool reduceKeys = true;
};

inline constexpr double ANIMBUILD_ROTATION_TOLERANCE_DEG = 0.25;
inline constexpr double ANIMBUILD_TRANSLATION_TOLERANCE = 0.005;

// A bank: the tables and the motions in source order.
struct AnimBuildBank {
  std::array<std::vector<u32>, ANIMCODEC_BONE_COUNT> codebooks;
  std::vector<u32> histogram;  // 256 frequencies, accepted by the codec's table build
  std::vector<std::vector<u8>> motions;
};

// -> false with the reason when a source is out of range.
bool AnimBuild_EncodeBank(const std::vector<AnimBuildMotion>& motions, const AnimBuildOptions& options,
                          AnimBuildBank* bank, std::string* error);

// Files of the tables: little-endian u32 arrays ("bone_id_NN.gc",
// "animcompress.th").
std::vector<u8> AnimBuild_WordFile(const std::vector<u32>& words);

// A smooth motion for tests, seed corpora and benchmarks: bones
// 0 .. boneCount-1 turning by sums of sines (a phase per seed), bones 0 and 1
// moving, and eventChannels event channels (ids 100, 101, ...) with keys
// on the first and last frames.
AnimBuildMotion AnimBuild_SyntheticMotion(u32 seed, u32 boneCount, u32 frameCount, u32 eventChannels);

// Readable motion sources, one directive a line ('#' starts a comment):
//   motion NAME FRAMES DURATION [FLAGS]
//   rot BONE FRAME X Y Z W
//   pos BONE FRAME X Y Z
//   event CHANNEL FRAME STATE
// -> false with "line N: reason".
bool AnimBuild_ParseSource(const std::string& text, std::vector<AnimBuildMotion>* motions,
                           std::vector<std::string>* names, std::string* error);

// The seed corpora of the fuzz targets "canim" and "animhist", named
// files. A canim seed is: u16 n, n u32 histogram; u8 k, k codebooks {u8
// bone, u16 words, u32 x words}; then the motion.
std::vector<std::pair<std::string, std::vector<u8>>> AnimBuild_FuzzSeeds(const std::string& target);
