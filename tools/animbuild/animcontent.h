// The animation content of the disc: readers of the authored tables in
// data/anim, the motion generator, the registry check, and the writers of
// the three archives ("animdata\animdata.dir", "animdata\animload.dir",
// "animdata\cadata.dir", docs/formats/animbank.md) and of the compiled
// tables (src/anim/animtables_data.cpp).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "animbuild/animbuild.h"
#include "anim/animtables.h"

// ---- sources ----
struct AnimSkelRow {
  i32 parent = -1;
  u32 flags = 0;
  double t[3] = {0, 0, 0};
  double r[4] = {0, 0, 0, 1};
  bool reduced = false;
  std::string name;
};
// A motion row: table columns plus the generator's description.
struct AnimMotionRow {
  std::string name;
  double speed = 1.0;
  double blendSeconds = 0.15;
  u32 actionGroup = 0;
  u32 batMotion = 0;
  std::string description;
  int line = 0;
};
struct AnimActionRow {
  u32 groupFlag = 0;
  u32 first = 0, last = 0;
  std::string name;
};
struct AnimNamedId {
  std::string kind;      // "motion" or "action"
  u32 id = 0;
  std::string property;  // what the callers rely on (registry syntax in animcontent.cpp)
  std::string user;      // who names it
  int line = 0;
};

struct AnimContent {
  std::vector<AnimSkelRow> body;  // 61
  std::vector<AnimSkelRow> bat;   // 5
  std::vector<AnimMotionRow> motions;  // 1631
  std::vector<AnimActionRow> actions;  // 286
  std::vector<i32> windup, comeset, stretch, pitcherStyles;  // 60, 71, 71, 131
  std::vector<std::pair<i32, i32>> stances;                  // 128 {motion, kind}
  std::vector<u32> preload;                                  // 78
  std::vector<AnimNamedId> named;
};

// Readers: each takes the text of one file; -> false with
// "FILE line N: reason".
bool AnimContent_ReadSkeleton(const std::string& text, AnimContent* content, std::string* error);
bool AnimContent_ReadMotions(const std::string& text, AnimContent* content, std::string* error);
bool AnimContent_ReadActions(const std::string& text, AnimContent* content, std::string* error);
bool AnimContent_ReadStyles(const std::string& text, AnimContent* content, std::string* error);
bool AnimContent_ReadStances(const std::string& text, AnimContent* content, std::string* error);
bool AnimContent_ReadPreload(const std::string& text, AnimContent* content, std::string* error);
bool AnimContent_ReadNamedIds(const std::string& text, AnimContent* content, std::string* error);
// All of data/anim (the file names above with ".csv").
bool AnimContent_Load(const std::string& dir, AnimContent* content, std::string* error);

// The registry check: counts, ranges, groups, names, loops, events and
// every named id's property. -> the faults, one a line; empty when sound.
std::vector<std::string> AnimContent_Validate(const AnimContent& content);

// ---- generation ----
// The parsed description of a motion row (see docs/formats/animbank.md).
struct AnimMotionPlan {
  std::string tpl = "stand";
  double duration = 1.0;
  bool loop = false;
  double dx = 0, dy = 0, yaw = 0;  // root displacement (ft) and turn (degrees) over the motion
  double height = 0;               // pelvis height at the key frame (0 = rest)
  int hand = -1;                   // bone brought onto the target (36, 58, 20), -1 none
  double target[3] = {0, 0, 0};    // start frame of the motion (x ahead, y left, z up)
  int keyFrame = -1;               // frame where the hand meets the target
  std::vector<std::pair<int, int>> events;  // {channel, frame of the 0 -> 1 step}
  bool onDemand = false;
  bool inBox = false;  // a batter in the box: no root translation
  double measuredYScale = 1.0;  // the hand's y is read scaled by this (the barehand catch)
};
bool AnimContent_ParseDescription(const std::string& text, AnimMotionPlan* plan, std::string* error);
inline u32 AnimContent_FrameCount(double duration) { return static_cast<u32>(duration * 60.0 + 0.5) + 1; }

// Motion flags of the stored motions.
inline constexpr u32 ANIMCONTENT_FLAG_LOOP = 2;

// The keyed motions of both banks (body ids 0..1630 then bat ids 0..299).
bool AnimContent_Generate(const AnimContent& content, std::vector<AnimBuildMotion>* body,
                          std::vector<AnimBuildMotion>* bat, std::string* error);

// Files of the disc, built from the encoded banks.
struct AnimContentFiles {
  std::vector<u8> animdataDir;  // "animbodylist.bin", "animbatlist.bin"
  std::vector<u8> animloadDir;  // "<name>.bin" per on-demand motion
  std::vector<u8> cadataDir;    // "bone_id_00.gc" .. "bone_id_64.gc", "animcompress.th"
  std::vector<u8> bodyList, batList;
  std::vector<std::pair<std::string, std::vector<u8>>> loadFiles;
  u32 onDemandCount = 0;
};
// Bank kinds of a list file's first payload word.
inline constexpr u32 ANIMBANK_KIND_BODY = 0;
inline constexpr u32 ANIMBANK_KIND_BAT = 1;
inline constexpr u32 ANIMBANK_HEADER_SIZE = 60;   // a stored header record: 15 words
// The byte holding the motion's block offset in a stored header: the 14th
// word (bytes 52-55), where the runtime header keeps its `CAnim`.
inline constexpr u32 ANIMBANK_HEADER_CANIM = 52;

// A relocatable block of the given payload (written at byte 8) whose words
// at the payload offsets `pointers` (ascending) are block offsets.
std::vector<u8> AnimContent_RelocBlock(const std::vector<u8>& payload, const std::vector<u32>& pointers);
// A list file: bank kind, count, a header offset per id (0 = on demand),
// the 60-byte headers, the motions.
std::vector<u8> AnimContent_ListFile(u32 kind, const std::vector<const std::vector<u8>*>& motions);
// A dynamic motion file: word 0 the header's offset, the header, the motion.
std::vector<u8> AnimContent_MotionFile(const std::vector<u8>& motion);

bool AnimContent_BuildFiles(const AnimContent& content, const AnimBuildBank& bank, AnimContentFiles* files,
                            std::string* error);
// The whole build from data/anim: load, validate, generate, encode, files.
bool AnimContent_Build(const std::string& dir, AnimContent* content, AnimBuildBank* bank,
                       AnimContentFiles* files, std::string* error);

// The text of src/anim/animtables_data.cpp.
std::string AnimContent_TablesSource(const AnimContent& content);

// The seed corpus of the fuzz target "animsrc": small sources of every
// reader, each a selector byte (0-6, the order of the readers above) and
// the text.
std::vector<std::pair<std::string, std::vector<u8>>> AnimContent_FuzzSeeds();
