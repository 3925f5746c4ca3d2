// Fixtures of the animation memory tests: list files and on-demand motion
// files (docs/formats/animbank.md) made by the content builder's writers
// from motions our encoder writes, and a fixture disc holding the three
// animation archives.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "anim/animdata.h"
#include "animbuild/animbuild.h"
#include "animbuild/animcontent.h"
#include "discbuild/discbuild.h"

namespace animtest {

inline void Put32(std::vector<u8>* b, size_t at, u32 v) { WriteLE32(b->data() + at, v); }

// A list file made by the content builder's writer: `count` ids, the
// motions given by id (a motion may serve several ids), the others on
// demand.
inline std::vector<u8> ListFile(i32 kind, u32 count, const std::map<u32, const std::vector<u8>*>& motions) {
  std::vector<const std::vector<u8>*> byId(count, nullptr);
  for (const auto& [id, motion] : motions) byId[id] = motion;
  return AnimContent_ListFile(static_cast<u32>(kind), byId);
}

// An on-demand motion file, by the content builder's writer.
inline std::vector<u8> DynamicFile(const std::vector<u8>& motion) { return AnimContent_MotionFile(motion); }

// The content of a fixture disc.
struct Content {
  AnimBuildBank bank;  // every motion, body, bat and on demand, shares the tables
  std::vector<u8> bodyList;
  std::vector<u8> batList;
  std::map<u32, std::vector<u8>> dynamicFiles;  // by body motion id
  bool withBodyList = true, withBatList = true, withHistogram = true;
  int missingCodebook = -1;
};

inline std::vector<DiscFile> DiscFiles(const Content& c) {
  std::vector<DirArchiveEntry> animdata;
  if (c.withBodyList) animdata.push_back({"animbodylist.bin", c.bodyList});
  if (c.withBatList) animdata.push_back({"animbatlist.bin", c.batList});
  std::vector<DirArchiveEntry> cadata;
  for (int bone = 0; bone < ANIMCODEC_BONE_COUNT; ++bone) {
    if (bone == c.missingCodebook) continue;
    char name[32];
    std::snprintf(name, sizeof(name), "bone_id_%02d.gc", bone);
    cadata.push_back({name, AnimBuild_WordFile(c.bank.codebooks[bone])});
  }
  if (c.withHistogram) cadata.push_back({"animcompress.th", AnimBuild_WordFile(c.bank.histogram)});
  std::vector<DirArchiveEntry> animload;
  for (const auto& [id, file] : c.dynamicFiles) animload.push_back({std::string(Motion_GetName(id)) + ".bin", file});
  if (animload.empty()) animload.push_back({"none.bin", {0, 0, 0, 0}});
  return {{"ANIMDATA\\ANIMDATA.DIR", DiscBuild_MakeDirArchive(animdata)},
          {"ANIMDATA\\CADATA.DIR", DiscBuild_MakeDirArchive(cadata)},
          {"ANIMDATA\\ANIMLOAD.DIR", DiscBuild_MakeDirArchive(animload)}};
}

}  // namespace animtest

namespace animtest {

// The seed corpus of the fuzz target "animbank": the tables in front of a
// body list, a bat list and an on-demand motion file (fuzz/animbank_fuzz.cpp
// gives the layout).
inline std::vector<std::pair<std::string, std::vector<u8>>> FuzzSeeds() {
  std::vector<AnimBuildMotion> motions = {AnimBuild_SyntheticMotion(11, 8, 12, 1),
                                          AnimBuild_SyntheticMotion(12, 5, 9, 0)};
  AnimBuildBank bank;
  std::string error;
  AnimBuild_EncodeBank(motions, {}, &bank, &error);
  std::vector<u8> tables;
  auto put16 = [&](u32 v) {
    tables.push_back(static_cast<u8>(v));
    tables.push_back(static_cast<u8>(v >> 8));
  };
  auto put32 = [&](u32 v) {
    for (int i = 0; i < 4; ++i) tables.push_back(static_cast<u8>(v >> (8 * i)));
  };
  put16(static_cast<u32>(bank.histogram.size()));
  for (u32 f : bank.histogram) put32(f);
  u8 books = 0;
  for (const auto& b : bank.codebooks) books += !b.empty();
  tables.push_back(books);
  for (int bone = 0; bone < ANIMCODEC_BONE_COUNT; ++bone) {
    if (bank.codebooks[bone].empty()) continue;
    tables.push_back(static_cast<u8>(bone));
    put16(static_cast<u32>(bank.codebooks[bone].size()));
    for (u32 w : bank.codebooks[bone]) put32(w);
  }
  auto seed = [&](u8 kind, const std::vector<u8>& file) {
    std::vector<u8> s = tables;
    s.push_back(kind);
    s.insert(s.end(), file.begin(), file.end());
    return s;
  };
  return {
      {"body_list.bin", seed(0, ListFile(ANIM_BANK_BODY, ANIM_BODY_MOTION_COUNT,
                                         {{0, &bank.motions[0]}, {1, &bank.motions[1]}, {7, &bank.motions[0]}}))},
      {"bat_list.bin", seed(1, ListFile(ANIM_BANK_BAT, ANIM_BAT_MOTION_COUNT, {{0, &bank.motions[1]}}))},
      {"dynamic_motion.bin", seed(2, DynamicFile(bank.motions[0]))},
  };
}

}  // namespace animtest
