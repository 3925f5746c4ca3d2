// The animation content of the sample disc, read back from the archives the
// build staged for the disc: file formats, budgets, the registry check and
// the measured properties the game's code relies on (a small FK over the
// decoded banks, written here rather than borrowed from the game).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/animcodec.h"
#include "anim/animtables.h"
#include "animbuild/animcontent.h"
#include "render/databody_events.h"
#include "base/list.h"
#include "base/mem.h"
#include "platform/types.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// A path that cannot be opened gives an empty vector instead of an error. The fault then shows up
// later, as an empty archive or a failed comparison.
std::vector<u8> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The ".dir" archive: 32-byte header {"DIRF", w1, w2, count, ...}, entries
// {start sector, size, name[24]}.
std::vector<std::pair<std::string, std::vector<u8>>> ReadArchive(const std::vector<u8>& a) {
  std::vector<std::pair<std::string, std::vector<u8>>> out;
  // Too short a buffer or a wrong magic gives an empty list. The suite set-up and the tests check
  // entry counts, so a bad archive appears there as a wrong size.
  if (a.size() < 32 || std::memcmp(a.data(), "DIRF", 4) != 0) return out;
  const u32 count = ReadLE32(&a[12]);
  for (u32 i = 0; i < count; ++i) {
    const u8* e = &a[32 + 32 * i];
    // The start field counts sectors of 2048 bytes, so a start of 3 means byte 6144. The size
    // field is in plain bytes.
    const u32 start = ReadLE32(e) * 2048u, size = ReadLE32(e + 4);
    // A name may fill all 24 bytes and then has no terminator, so the length search stops at 24.
    std::string name(reinterpret_cast<const char*>(e + 8), strnlen(reinterpret_cast<const char*>(e + 8), 24));
    out.push_back({name, std::vector<u8>(a.begin() + start, a.begin() + start + size)});
  }
  return out;
}

// ---- double maths of the test's own FK ----
struct V {
  double x = 0, y = 0, z = 0;
};
// The default value is the identity rotation.
struct Q {
  double x = 0, y = 0, z = 0, w = 1;
};
V Add(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V Sub(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Len(V a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
// Hamilton product: the result applies b first and then a. Walk depends on this order when it puts
// the parent's world rotation on the left of a bone's local one.
Q Mul(const Q& a, const Q& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Computes q * v * conjugate(q). The conjugate is the inverse only for unit quaternions, so q must
// be normalised or the vector is scaled as well.
V Rot(const Q& q, V v) {
  Q p = Mul(Mul(q, Q{v.x, v.y, v.z, 0}), Q{-q.x, -q.y, -q.z, q.w});
  return {p.x, p.y, p.z};
}
Q Nlerp(Q a, Q b, double t) {
  // q and -q are the same rotation, so a negative dot product flips b to blend along the shorter
  // arc. Halfway between w = 1 and w = -1 the unflipped sum would be zero and the normalisation
  // below would divide by zero; flipped, the result is the identity.
  if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
  Q r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  double n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  return {r.x / n, r.y / n, r.z / n, r.w / n};
}

// One decoded motion of a bank.
struct Motion {
  std::vector<u8> canim;  // copy of the stored motion (4-aligned in a vector)
  AnimHeader header{};
  std::vector<u8> decoded;
  // Stays -1 for a motion whose bytes were not found. Otherwise it holds the codec's result, or -2
  // when decoding returned null without giving an error code.
  int result = -1;
};

// A pose: local rotation per bone and the translations of bones 0 and 1.
struct Pose {
  std::vector<Q> rot;
  V t0, t1;
};

class AnimContentTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, since decoding both banks is shared by all its tests. Nothing
  // is asserted here: a failed step leaves contentOk or tablesOk false, and each test asserts the
  // flag or flags it needs before it reads the shared data.
  static void SetUpTestSuite() {
    s_ = new Shared;
    Shared& s = *s_;
    std::string error;
    // The sources come from the source tree and the archives from the build tree, so the tests can
    // hold what was staged against what the data files say.
    s.contentOk = AnimContent_Load(std::string(VARDLE_SOURCE_DIR) + "/data/anim", &s.content, &error);
    s.loadError = error;
    const std::string dir = std::string(VARDLE_BINARY_DIR) + "/disc/stage/ANIMDATA/";
    s.animdata = ReadArchive(ReadFile(dir + "ANIMDATA.DIR"));
    s.animload = ReadArchive(ReadFile(dir + "ANIMLOAD.DIR"));
    s.cadata = ReadArchive(ReadFile(dir + "CADATA.DIR"));
    s.arena.assign(1 << 20, 0);
    // The pool that was current is kept so that TearDownTestSuite can put it back.
    s.previous = Mem_GetCurrentPool();
    Mem_InitPool(&s.pool, "AnimContentTest", s.arena.data(), static_cast<u32>(s.arena.size()), 16, 0);
    Mem_SetCurrentPool(&s.pool);
    s.scratch.assign(ANIMCODEC_SCRATCH_SIZE, 0);
    AnimCodec_ResetHuffmanTables();
    // The archive must hold 66 entries, because the code below takes the codebook of bone b from
    // index b and the histogram from index 65. With any other count the set-up ends here with
    // tablesOk false.
    if (s.cadata.size() != 66) return;
    for (int b = 0; b < ANIMCODEC_BONE_COUNT; ++b) {
      const auto& bytes = s.cadata[static_cast<size_t>(b)].second;
      for (size_t k = 0; k + 4 <= bytes.size(); k += 4) s.words[b].push_back(ReadLE32(&bytes[k]));
      s.counts[b] = static_cast<i32>(s.words[b].size());
      // The pointer is taken only after the vector is full, because push_back may move its
      // storage. The words stay in Shared, so the pointers remain valid for the whole suite.
      s.wordPtr[b] = s.words[b].data();
    }
    AnimCodec_SetCodebooks(s.counts, s.wordPtr);
    const auto& th = s.cadata[65].second;
    std::vector<u32> hist;
    for (size_t k = 0; k + 4 <= th.size(); k += 4) hist.push_back(ReadLE32(&th[k]));
    // The codebooks are already set and the pool is already current when the tables are built.
    // Decoding further down uses the same scratch buffer, one motion at a time.
    s.tablesOk = AnimCodec_BuildHuffmanTables(hist.data(), static_cast<i32>(hist.size()), ANIMCODEC_SCRATCH_SIZE,
                                              s.scratch.data()) == ANIMCODEC_OK;
    if (!s.tablesOk) return;
    // Body and bat banks from the list files; on-demand body motions from
    // their own files.
    for (const auto& [name, block] : s.animdata) {
      // The fixup works on a copy, so the archive's own bytes stay as staged for
      // ArchivesHoldTheNamedEntries, which fixes up a copy of its own.
      std::vector<u8> b = block;
      u8* payload = Reloc_FixupBlock(b.data(), static_cast<u32>(b.size()));
      // A refused block leaves its bank empty, which the bank size checks then report.
      if (!payload) continue;
      const u32 count = ReadLE32(payload + 4);
      // Every entry with another name fills the bat bank. ArchivesHoldTheNamedEntries pins the two
      // names and their order.
      std::vector<Motion>& bank = name == "animbodylist.bin" ? s.body : s.bat;
      bank.resize(count);
      // Motions sit back to back in id order: each ends where the next
      // begins (the last at the step list).
      std::vector<u32> starts(count, 0);
      for (u32 i = 0; i < count; ++i) {
        // After kind and count the payload holds one header offset for each motion. The offsets
        // count from the start of the block, not from the payload, which is why they index b.
        const u32 h = ReadLE32(payload + 8 + 4 * i);
        if (h != 0) starts[i] = ReadLE32(&b[h + ANIMBANK_HEADER_CANIM]);
      }
      u32 end = ReadLE32(&b[4]);
      // Going backwards gives each motion its end without a stored size. With starts 100, 0, 180
      // and the step list at 260, motion 2 takes 180-260, motion 1 is skipped as on demand, and
      // motion 0 takes 100-180. Testing before the decrement keeps the unsigned index from
      // wrapping, also when count is 0.
      for (u32 i = count; i-- > 0;) {
        if (starts[i] == 0) continue;
        bank[i].canim.assign(b.begin() + starts[i], b.begin() + end);
        end = starts[i];
      }
    }
    for (const auto& [name, block] : s.animload) {
      std::vector<u8> b = block;
      u8* payload = Reloc_FixupBlock(b.data(), static_cast<u32>(b.size()));
      if (!payload) continue;
      // An on-demand file holds a single motion: the first payload word is its header offset, and
      // its bytes run up to the step list named at byte 4 of the block.
      const u32 h = ReadLE32(payload);
      const u32 at = ReadLE32(&b[h + ANIMBANK_HEADER_CANIM]);
      s.onDemand[name] = std::vector<u8>(b.begin() + at, b.begin() + ReadLE32(&b[4]));
    }
    // Fills the gaps that zero offsets left in the body bank. The file is found by the motion's
    // source name, so this needs loaded sources, and body and content.motions must share the same
    // id order.
    for (size_t i = 0; i < s.body.size() && s.contentOk; ++i)
      if (s.body[i].canim.empty()) {
        auto it = s.onDemand.find(s.content.motions[i].name + ".bin");
        if (it != s.onDemand.end()) s.body[i].canim = it->second;
      }
    for (auto* bank : {&s.body, &s.bat})
      for (Motion& m : *bank) {
        if (m.canim.empty()) continue;
        // The bytes are validated before the header is set up from them. A refused motion keeps
        // its error code here, and EveryMotionDecodesWithinTheControllerLimits reports it with its
        // id.
        m.result = AnimCodec_Validate(m.canim.data(), static_cast<u32>(m.canim.size()));
        if (m.result != ANIMCODEC_OK) continue;
        AnimCodec_InitHeader(&m.header, m.canim.data());
        // The buffer is larger than decodedSize by the slack the codec asks for and 16 bytes more,
        // and the full size is passed to the decoder as the limit.
        m.decoded.assign(m.header.decodedSize + ANIMCODEC_DECODE_SLACK + 16, 0);
        u8* out = m.decoded.data();
        // A null return with an OK result would otherwise pass for success, so it is turned into
        // -2.
        if (AnimCodec_Decode(m.canim.data(), &m.header, out, static_cast<u32>(m.decoded.size()), s.scratch.data(),
                             &m.result) == nullptr && m.result == ANIMCODEC_OK)
          m.result = -2;
      }
  }
  // The order matters: the Huffman tables are reset while the suite's pool is still current, then
  // the former pool returns, and only then is Shared deleted together with the arena behind the
  // pool.
  static void TearDownTestSuite() {
    AnimCodec_ResetHuffmanTables();
    Mem_SetCurrentPool(s_->previous);
    delete s_;
    s_ = nullptr;
  }

  // Everything the tests share, created once by SetUpTestSuite. Tests read it and make copies of
  // what they want to change, so the order in which they run does not matter.
  struct Shared {
    AnimContent content;
    bool contentOk = false, tablesOk = false;
    std::string loadError;
    std::vector<std::pair<std::string, std::vector<u8>>> animdata, animload, cadata;
    std::vector<u8> arena, scratch;
    MemPool pool{};
    MemPool* previous = nullptr;
    // Owns the codebook words that wordPtr points into, so it must not change after the codebooks
    // are set.
    std::vector<u32> words[ANIMCODEC_BONE_COUNT];
    i32 counts[ANIMCODEC_BONE_COUNT] = {};
    const u32* wordPtr[ANIMCODEC_BONE_COUNT] = {};
    std::vector<Motion> body, bat;
    // Keyed by the archive entry name, which is the motion's source name plus ".bin".
    std::map<std::string, std::vector<u8>> onDemand;
  };
  static Shared* s_;

  // Parses the motion's description anew, which gives tests the intended values to compare with
  // the decoded ones.
  static AnimMotionPlan Plan(size_t id) {
    AnimMotionPlan p;
    AnimContent_ParseDescription(s_->content.motions[id].description, &p, nullptr);
    return p;
  }

  // The channels at frame f (keys interpolated between their times).
  static Pose Sample(const Motion& m, double frame) {
    const AnimHeader* h = &m.header;
    // Key times run from 0 to 1 over the frameCount - 1 steps between frames. In a 28-frame
    // motion, frame 27 is time 1 and 13.5 is time 0.5. The motion needs at least two frames.
    const double t = frame / (h->frameCount - 1);
    Pose pose;
    pose.rot.assign(ANIM_BODY_BONE_COUNT, Q{});
    // The rest rotations come first, so a bone without a rotation channel keeps its rest pose.
    for (int b = 0; b < ANIM_BODY_BONE_COUNT; ++b) {
      const f32* r = ANIM_BODY_SKELETON[b].restRotation;
      pose.rot[static_cast<size_t>(b)] = Q{r[0], r[1], r[2], r[3]};
    }
    // Finds the key k at or before t and the fraction u towards key k + 1. With times 0, 0.25, 1
    // and t = 0.5 it gives k = 1 and u = 0.25 / 0.75 = 1/3. The search stops one short of the last
    // key, so k + 1 exists even at t = 1, where u becomes 1.
    auto seg = [&](const AnimChannel& c, int* k, double* u) {
      const f32* times = AnimHeader_KeyTimes(h, c);
      int i = 0;
      while (i + 1 < c.keyCount - 1 && times[i + 1] <= t) ++i;
      // A single key holds for the whole motion. It has no next key time, so the span must not be
      // read; the callers likewise use the one key for both ends.
      if (c.keyCount == 1) {
        *k = 0;
        *u = 0;
        return;
      }
      *k = i;
      // Two keys at the same time give a zero span. The fraction is then 0, which avoids a
      // division by zero.
      double span = times[i + 1] - times[i];
      *u = span > 0 ? std::clamp((t - times[i]) / span, 0.0, 1.0) : 0.0;
    };
    if (h->rotationList) {
      const AnimChannel* c = AnimHeader_Channels(h, h->rotationList);
      for (i32 i = 0; i < h->rotationList->count; ++i) {
        // rot has room for the body bones only, so channels with higher ids are passed over.
        if (c[i].boneId >= static_cast<u32>(ANIM_BODY_BONE_COUNT)) continue;
        const Quat* keys = AnimHeader_RotationKeys(h, c[i]);
        int k;
        double u;
        seg(c[i], &k, &u);
        Q a{keys[k].x, keys[k].y, keys[k].z, keys[k].w};
        Q b = c[i].keyCount > 1 ? Q{keys[k + 1].x, keys[k + 1].y, keys[k + 1].z, keys[k + 1].w} : a;
        pose.rot[c[i].boneId] = Nlerp(a, b, u);
      }
    }
    // Bone 1 starts from its rest translation in case it has no channel, while t0 keeps its
    // default of zero.
    pose.t1 = V{ANIM_BODY_SKELETON[1].restTranslation[0], ANIM_BODY_SKELETON[1].restTranslation[1],
                ANIM_BODY_SKELETON[1].restTranslation[2]};
    if (h->translationList) {
      const AnimChannel* c = AnimHeader_Channels(h, h->translationList);
      for (i32 i = 0; i < h->translationList->count; ++i) {
        const Vec3* keys = AnimHeader_TranslationKeys(h, c[i]);
        int k;
        double u;
        seg(c[i], &k, &u);
        V a{keys[k].x, keys[k].y, keys[k].z};
        V b = c[i].keyCount > 1 ? V{keys[k + 1].x, keys[k + 1].y, keys[k + 1].z} : a;
        V v{a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u};
        // Only these two bones take a translation from the motion. Walk uses the skeleton rows for
        // the others.
        if (c[i].boneId == 0) pose.t0 = v;
        if (c[i].boneId == 1) pose.t1 = v;
      }
    }
    return pose;
  }

  // The walk of a skeleton's rows with push/pop flags (as the sequencer
  // makes its matrices): world positions and rotations per row.
  static void Walk(const AnimSkeletonBone* rows, const u8* map, int n, const Pose& pose, std::vector<V>* pos,
                   std::vector<Q>* rot) {
    pos->assign(static_cast<size_t>(n), V{});
    rot->assign(static_cast<size_t>(n), Q{});
    std::vector<int> stack;
    int parent = -1;
    for (int i = 0; i < n; ++i) {
      // Without a map the row number is the bone id. With one, the row picks its bone from the
      // full pose, so one pose serves both skeletons.
      const int bone = map ? map[i] : i;
      // PUSH saves the parent this row hangs from, and POP makes the saved one current again after
      // the row. With row 0 plain, row 1 PUSH and row 2 POP, row 1 hangs from 0, row 2 from 1 and
      // row 3 from 0 again. A row with both flags is a leaf, and the next row shares its parent.
      if (rows[i].flags & ANIM_BONE_PUSH) stack.push_back(parent);
      V t{rows[i].restTranslation[0], rows[i].restTranslation[1], rows[i].restTranslation[2]};
      if (bone == 0) t = pose.t0;
      if (bone == 1) t = pose.t1;
      const Q& q = pose.rot[static_cast<size_t>(bone)];
      // A row with no parent is a root, so its local values are already world values.
      if (parent < 0) {
        (*pos)[static_cast<size_t>(i)] = t;
        (*rot)[static_cast<size_t>(i)] = q;
      } else {
        (*pos)[static_cast<size_t>(i)] = Add((*pos)[static_cast<size_t>(parent)], Rot((*rot)[static_cast<size_t>(parent)], t));
        (*rot)[static_cast<size_t>(i)] = Mul((*rot)[static_cast<size_t>(parent)], q);
      }
      // The parent changes only after the row is placed. Without a POP, or with nothing saved, the
      // row itself becomes the parent of the next one.
      if ((rows[i].flags & ANIM_BONE_POP) && !stack.empty()) {
        parent = stack.back();
        stack.pop_back();
      } else {
        parent = i;
      }
    }
  }
  // The result is indexed by bone id, since the full skeleton is walked without a map.
  static std::vector<V> Positions(const Motion& m, double frame) {
    std::vector<V> pos;
    std::vector<Q> rot;
    Walk(ANIM_BODY_SKELETON, nullptr, ANIM_BODY_BONE_COUNT, Sample(m, frame), &pos, &rot);
    return pos;
  }
  // Gives the frame of the first key with value 1 on an event channel, or -1 if there is none.
  // Event lists store ids, so the channel number is first translated through
  // gDataBodyEventChannelIds. Rounding undoes the scaling of key times: 16/27 times 27 comes back
  // as frame 16 despite float error.
  static int EventFrame(const Motion& m, u32 channel) {
    const AnimHeader* h = &m.header;
    if (!h->eventList) return -1;
    const AnimChannel* c = AnimHeader_Channels(h, h->eventList);
    for (i32 i = 0; i < h->eventList->count; ++i) {
      if (c[i].boneId != gDataBodyEventChannelIds[channel]) continue;
      const f32* times = AnimHeader_KeyTimes(h, c[i]);
      const u32* v = AnimHeader_EventKeys(h, c[i]);
      for (i32 k = 0; k < c[i].keyCount; ++k)
        if (v[k] == 1) return static_cast<int>(std::lround(times[k] * (h->frameCount - 1)));
    }
    return -1;
  }
};
AnimContentTest::Shared* AnimContentTest::s_ = nullptr;

TEST_F(AnimContentTest, SourcesLoadAndTheRegistryIsSound) {
  ASSERT_TRUE(s_->contentOk) << s_->loadError;
  std::vector<std::string> faults = AnimContent_Validate(s_->content);
  // ADD_FAILURE does not end the test, so one run lists all the faults found.
  for (const auto& f : faults) ADD_FAILURE() << f;
}

TEST_F(AnimContentTest, CompiledTablesAreTheGeneratedOnes) {
  ASSERT_TRUE(s_->contentOk) << s_->loadError;
  std::vector<u8> file = ReadFile(std::string(VARDLE_SOURCE_DIR) + "/src/anim/animtables_data.cpp");
  const std::string expected = AnimContent_TablesSource(s_->content);
  // Comparing to a bool keeps gtest from printing both whole texts when they differ. The message
  // with the command to run appears instead.
  EXPECT_TRUE(std::string(file.begin(), file.end()) == expected)
      << "src/anim/animtables_data.cpp is stale: run `animbuild tables data/anim src/anim/animtables_data.cpp`";
  // A few rows against the sources.
  EXPECT_EQ(MOTION_RECORDS[204].actionGroup, 204);
  EXPECT_EQ(MOTION_RECORDS[204].batMotion, 0);
  EXPECT_EQ(MOTION_RECORDS[201].batMotion, 201);
  // Both ends of a range belong to it, so action 70 covers the six motions 178 to 183.
  EXPECT_EQ(MOTION_ACTION_RANGES[70].firstMotion, 178);
  EXPECT_EQ(MOTION_ACTION_RANGES[70].lastMotion, 183);
  EXPECT_EQ(MOTION_WINDUP_STYLES[0], 1545);
  EXPECT_EQ(MOTION_STANCES[1].waggleKind, STANCE_KIND_OPEN);
}

// A planted fault in a copy of the sources is reported.
TEST_F(AnimContentTest, RegistryCheckCatchesPlantedFaults) {
  ASSERT_TRUE(s_->contentOk) << s_->loadError;
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*plant)(AnimContent*);
    const char* expect;
  };
  const Case cases[] = {
      {"motion 761 leaves action 121", [](AnimContent* c) { c->motions[761].actionGroup = 120; }, "761"},
      {"release event removed", [](AnimContent* c) { c->motions[1545].description = "stand d=2"; }, "event 33"},
      {"range of action 16 grows", [](AnimContent* c) { c->actions[16].last = 304; }, "range holds 5"},
      {"cycle without loop", [](AnimContent* c) { c->motions[839].description = "cycle d=0.5 dx=13.85"; }, "must loop"},
      {"loop on a one-shot", [](AnimContent* c) { c->motions[1066].description += " loop"; }, "one-shot"},
      {"event on the last frame", [](AnimContent* c) { c->motions[401].description = "throw d=0.8 ev=33@48"; }, "401"},
      {"twin bones differ", [](AnimContent* c) { c->body[17].t[2] = -1.1; }, "mirror image"},
      {"wind-up entry 0", [](AnimContent* c) { c->windup[0] = 1546; }, "wind-up entries"},
      {"on demand but preloaded", [](AnimContent* c) { c->preload[3] = 100; }, "preloaded"},
      {"batter motion without its bat", [](AnimContent* c) { c->motions[12].batMotion = 0; }, "own bat motion"},
      {"fielder's first step made a loop", [](AnimContent* c) { c->motions[638].description += " loop"; }, "638"},
      {"tag without its catch event",
       [](AnimContent* c) { c->motions[840].description = "catch d=1 hand=36 at=1.5:0.6:2.0 ev=34@26"; }, "840"},
  };
  for (const Case& k : cases) {
    // Each case starts from a fresh copy, so a fault planted for one case cannot satisfy the next.
    AnimContent copy = s_->content;
    k.plant(&copy);
    std::vector<std::string> faults = AnimContent_Validate(copy);
    bool found = false;
    // One planted change may raise several faults. It is enough that one of them contains the
    // expected text, in any position.
    for (const auto& f : faults) found |= f.find(k.expect) != std::string::npos;
    EXPECT_TRUE(found) << k.what << ": " << (faults.empty() ? "no fault" : faults.front());
  }
}

TEST_F(AnimContentTest, ArchivesHoldTheNamedEntries) {
  ASSERT_TRUE(s_->contentOk);
  ASSERT_EQ(s_->animdata.size(), 2u);
  EXPECT_EQ(s_->animdata[0].first, "animbodylist.bin");
  EXPECT_EQ(s_->animdata[1].first, "animbatlist.bin");
  ASSERT_EQ(s_->cadata.size(), 66u);
  // The order is checked as well as the names, because the suite set-up finds codebooks and
  // histogram by index alone.
  for (int b = 0; b < 65; ++b) {
    char name[32];
    std::snprintf(name, sizeof(name), "bone_id_%02d.gc", b);
    EXPECT_EQ(s_->cadata[static_cast<size_t>(b)].first, name);
  }
  EXPECT_EQ(s_->cadata[65].first, "animcompress.th");
  ASSERT_TRUE(s_->tablesOk);
  ASSERT_EQ(s_->body.size(), static_cast<size_t>(MOTION_COUNT));
  ASSERT_EQ(s_->bat.size(), static_cast<size_t>(BAT_MOTION_COUNT));
  // List file layout: kind, count, offsets; a zero entry exactly for the
  // on-demand motions, whose files are in animload.dir.
  std::vector<u8> b = s_->animdata[0].second;
  u8* payload = Reloc_FixupBlock(b.data(), static_cast<u32>(b.size()));
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(ReadLE32(payload), ANIMBANK_KIND_BODY);
  EXPECT_EQ(ReadLE32(payload + 4), static_cast<u32>(MOTION_COUNT));
  size_t onDemand = 0;
  for (size_t i = 0; i < MOTION_COUNT; ++i) {
    const bool zero = ReadLE32(payload + 8 + 4 * i) == 0;
    // The check works both ways: an on-demand motion must have a zero offset, and a motion in the
    // list must not be planned as on demand.
    EXPECT_EQ(zero, Plan(i).onDemand) << "motion " << i;
    if (zero) {
      ++onDemand;
      EXPECT_EQ(s_->onDemand.count(s_->content.motions[i].name + ".bin"), 1u) << "motion " << i;
      // With ".bin" added, 20 characters become 24, the full width of the archive's name field.
      EXPECT_LE(s_->content.motions[i].name.size(), 20u);
    }
  }
  // Each on-demand motion has its file, so equal counts mean that animload holds no surplus
  // entries.
  EXPECT_EQ(onDemand, s_->animload.size());
  EXPECT_GT(onDemand, 0u);
  // Stored headers: 60 bytes (15 words), only the 14th word (bytes 52-55)
  // set: the offset of motion 5, which lies past every header.
  const u32 h = ReadLE32(payload + 8 + 4 * 5);
  for (u32 at = 0; at < 60; at += 4)
    if (at != 52) {
      EXPECT_EQ(ReadLE32(&b[h + at]), 0u) << "bytes " << at << "-" << at + 3;
    }
  EXPECT_GT(ReadLE32(&b[h + 52]), h + 60);
}

TEST_F(AnimContentTest, EveryMotionDecodesWithinTheControllerLimits) {
  ASSERT_TRUE(s_->contentOk && s_->tablesOk);
  for (size_t bank = 0; bank < 2; ++bank) {
    const std::vector<Motion>& motions = bank ? s_->bat : s_->body;
    const i32 bones = bank ? ANIM_BAT_BONE_COUNT : ANIM_BODY_BONE_COUNT;
    for (size_t i = 0; i < motions.size(); ++i) {
      const Motion& m = motions[i];
      SCOPED_TRACE((bank ? "bat " : "body ") + std::to_string(i));
      // Fatal, because the checks below read lists through a header that is filled in only after
      // validation.
      ASSERT_EQ(m.result, ANIMCODEC_OK) << AnimCodec_ResultName(m.result);
      const AnimHeader& h = m.header;
      EXPECT_LE(h.decodedSize, 48u * 1024u);
      ASSERT_NE(h.rotationList, nullptr);
      // There must be one rotation channel for each bone of the bank's skeleton. The root's
      // channel comes first, so the checks below can take index 0.
      EXPECT_EQ(h.rotationList->count, bones);
      EXPECT_EQ(AnimHeader_Channels(&h, h.rotationList)[0].boneId, 0u);
      ASSERT_NE(h.translationList, nullptr);
      EXPECT_LE(h.translationList->count, 2);
      EXPECT_EQ(AnimHeader_Channels(&h, h.translationList)[0].boneId, 0u);
      if (h.eventList) {
        EXPECT_LE(h.eventList->count, 35);
      }
      // The root: translation starts at 0 on the ground, rotation is a yaw.
      const AnimChannel& t0 = AnimHeader_Channels(&h, h.translationList)[0];
      const Vec3* tk = AnimHeader_TranslationKeys(&h, t0);
      EXPECT_NEAR(tk[0].x, 0.0, 0.002);
      EXPECT_NEAR(tk[0].y, 0.0, 0.002);
      // The height is checked at every key, while x and y must be 0 only at the first, since the
      // root may travel.
      for (i32 k = 0; k < t0.keyCount; ++k) EXPECT_NEAR(tk[k].z, 0.0, 0.002);
      const AnimChannel& r0 = AnimHeader_Channels(&h, h.rotationList)[0];
      const Quat* rk = AnimHeader_RotationKeys(&h, r0);
      // A pure turn about z has x = y = 0. The limit of 0.01 allows a tilt of about 1.1 degrees.
      for (i32 k = 0; k < r0.keyCount; ++k) EXPECT_LT(std::hypot(rk[k].x, rk[k].y), 0.01);
      // Only body motions have descriptions in content.motions, so the comparison with the plan
      // leaves out the bat bank.
      if (bank == 0) {
        const AnimMotionPlan p = Plan(i);
        EXPECT_EQ(static_cast<u32>(h.frameCount), AnimContent_FrameCount(p.duration));
        EXPECT_EQ((h.flags & ANIMCONTENT_FLAG_LOOP) != 0, p.loop);
        EXPECT_NEAR(h.duration, p.duration, 1e-3);
        if (p.inBox) {
          // A motion planned as inBox must hold its root at the origin through all its keys, not
          // just at the start.
          for (i32 k = 0; k < t0.keyCount; ++k) EXPECT_LT(std::hypot(tk[k].x, tk[k].y), 0.01);
        }
        // Each planned event must come back from the decoded keys on exactly its planned frame.
        for (const auto& [channel, frame] : p.events) EXPECT_EQ(EventFrame(m, static_cast<u32>(channel)), frame);
      }
    }
  }
}

TEST_F(AnimContentTest, BudgetsFit) {
  ASSERT_TRUE(s_->contentOk && s_->tablesOk);
  // AnimData: both list files, codebooks, histogram, the runtime and mirrored
  // headers (60 bytes each), and 64 KB for the matrix stack.
  u64 animData = s_->animdata[0].second.size() + s_->animdata[1].second.size();
  for (const auto& [name, bytes] : s_->cadata) animData += bytes.size();
  animData += 2ull * 60 * (MOTION_COUNT + BAT_MOTION_COUNT);
  EXPECT_LE(animData + 65536, 6403584u);
  u64 dynamic = 0;
  for (const auto& [name, bytes] : s_->animload) dynamic += bytes.size() + 32;
  EXPECT_LE(dynamic, 281600u);
  u64 preload = 0;
  // This budget counts decoded sizes, whereas the two above count stored bytes.
  for (u32 id : s_->content.preload) preload += s_->body[id].header.decodedSize;
  EXPECT_LT(preload, 1146880u);
  // The printed AnimData figure leaves out the 65536 bytes that the check adds, so it may reach
  // 6338048 at most, not 6403584.
  std::printf("anim budgets: AnimData %llu of 6403584, animload %llu of 281600, preload %llu of 1146880\n",
              static_cast<unsigned long long>(animData), static_cast<unsigned long long>(dynamic),
              static_cast<unsigned long long>(preload));
}

// Full and reduced walks put every reduced bone at the same place.
TEST_F(AnimContentTest, FullAndReducedWalksAgree) {
  ASSERT_TRUE(s_->tablesOk);
  for (u32 id : {0u, 839u, 589u, 1545u, 201u}) {
    const Motion& m = s_->body[id];
    // The middle of the motion can fall between two frames, such as 13.5 of 28, so interpolated
    // poses are covered too.
    const Pose pose = Sample(m, (m.header.frameCount - 1) * 0.5);
    std::vector<V> full, reduced;
    std::vector<Q> fr, rr;
    Walk(ANIM_BODY_SKELETON, nullptr, ANIM_BODY_BONE_COUNT, pose, &full, &fr);
    // Both walks take the same pose, so a difference comes from the rows or the map. Only
    // positions are compared; the rotations are not.
    Walk(ANIM_REDUCED_SKELETON, ANIM_REDUCED_BONE_MAP, ANIM_REDUCED_BONE_COUNT, pose, &reduced, &rr);
    for (int i = 0; i < ANIM_REDUCED_BONE_COUNT; ++i)
      EXPECT_LT(Len(Sub(full[ANIM_REDUCED_BONE_MAP[i]], reduced[static_cast<size_t>(i)])), 1e-4)
          << "motion " << id << " bone " << static_cast<int>(ANIM_REDUCED_BONE_MAP[i]);
  }
}

// Each motion's y-reflected pose equals the pose of its channels rewritten
// by the mirroring rules (partner bone, rotations and translations).
TEST_F(AnimContentTest, MirroredChannelsGiveTheReflectedPose) {
  ASSERT_TRUE(s_->tablesOk);
  // Swaps the two sides: 2-6 with 7-11 and 15-36 with 37-58, so 36 gives 58 and 58 gives 36 again.
  // The other bones are their own partners.
  auto partner = [](int b) {
    if (b >= 2 && b <= 6) return b + 5;
    if (b >= 7 && b <= 11) return b - 5;
    if (b >= 15 && b <= 36) return b + 22;
    if (b >= 37 && b <= 58) return b - 22;
    return b;
  };
  for (size_t id = 0; id < s_->body.size(); ++id) {
    for (double at : {0.37, 0.81}) {
      const Motion& m = s_->body[id];
      const double frame = (m.header.frameCount - 1) * at;
      const Pose pose = Sample(m, frame);
      Pose mir = pose;
      for (int b = 0; b < ANIM_BODY_BONE_COUNT; ++b) {
        const Q& q = pose.rot[static_cast<size_t>(b)];
        Q r;
        // The root mirrors across y, which negates x and z of its quaternion. Bones other than 0
        // and 1 mirror across their local x, which negates y and z. Bone 1 joins the two: the y
        // mirror followed by a half turn about z turns (x, y, z, w) into (y, x, w, z). This needs
        // partner bones whose rest translations differ only in the sign of x.
        if (b == 1) r = Q{q.y, q.x, q.w, q.z};
        else if (b == 0) r = Q{-q.x, q.y, -q.z, q.w};
        else r = Q{q.x, -q.y, -q.z, q.w};
        mir.rot[static_cast<size_t>(partner(b))] = r;
      }
      mir.t0 = V{pose.t0.x, -pose.t0.y, pose.t0.z};
      const f32 by = ANIM_BODY_SKELETON[1].restTranslation[1];
      // Bone 1 is reflected about its rest y, not about zero: with a rest y of 0.5, a value of 0.7
      // would become 0.3. If the rest y is 0, only the sign changes.
      mir.t1 = V{pose.t1.x, 2 * by - pose.t1.y, pose.t1.z};
      std::vector<V> a, b;
      std::vector<Q> ra, rb;
      Walk(ANIM_BODY_SKELETON, nullptr, ANIM_BODY_BONE_COUNT, pose, &a, &ra);
      Walk(ANIM_BODY_SKELETON, nullptr, ANIM_BODY_BONE_COUNT, mir, &b, &rb);
      for (int i = 0; i < ANIM_BODY_BONE_COUNT; ++i) {
        // The left side of the comparison is the partner bone from the rewritten channels, the
        // right side the original bone with its world y negated. Every bone is compared, so a
        // wrong rule high in the chain also shows in the bones below it.
        V want = b[static_cast<size_t>(partner(i))];
        V got{a[static_cast<size_t>(i)].x, -a[static_cast<size_t>(i)].y, a[static_cast<size_t>(i)].z};
        ASSERT_LT(Len(Sub(want, got)), 0.01) << "motion " << id << " bone " << i;
      }
    }
  }
}

// Stands keep both feet on the ground.
TEST_F(AnimContentTest, StandsKeepTheFeetOnTheGround) {
  ASSERT_TRUE(s_->tablesOk);
  for (size_t id = 0; id < s_->body.size(); ++id) {
    const AnimMotionPlan p = Plan(id);
    if (p.tpl != "stand") continue;
    const Motion& m = s_->body[id];
    // Bones 6 and 11 are the feet; their height is tested at the first frame and halfway through.
    for (double f : {0.0, (m.header.frameCount - 1) * 0.5}) {
      std::vector<V> pos = Positions(m, f);
      ASSERT_LT(std::fabs(pos[6].z), 0.1) << "motion " << id;
      ASSERT_LT(std::fabs(pos[11].z), 0.1) << "motion " << id;
    }
  }
}

// Cycles: speed at rate 1.0 from the root's travel over one loop.
TEST_F(AnimContentTest, CyclesRunAtTheirSpeeds) {
  ASSERT_TRUE(s_->tablesOk);
  struct Case {
    u32 motion;
    double speed;  // ft/s
  };
  std::vector<Case> cases = {{839, 27.7}, {749, 17.9}, {748, 10.4}, {1170, 8.3}};
  // All motions of action 22 must run at the same speed.
  for (u32 m = MOTION_ACTION_RANGES[22].firstMotion; m <= MOTION_ACTION_RANGES[22].lastMotion; ++m)
    cases.push_back({m, 26.8});
  for (const Case& c : cases) {
    const Motion& m = s_->body[c.motion];
    const Pose end = Sample(m, m.header.frameCount - 1);
    // The root starts at the origin, so its place on the last frame is the travel of one loop.
    // Dividing by the duration gives feet per second, and the 2 percent margin below is about 0.55
    // ft/s at 27.7.
    const double speed = std::hypot(end.t0.x, end.t0.y) / m.header.duration;
    EXPECT_NEAR(speed, c.speed, 0.02 * c.speed) << "motion " << c.motion;
    EXPECT_TRUE(m.header.flags & ANIMCONTENT_FLAG_LOOP);
  }
  // The runner's stride: a 27-frame loop of 12.064 ft.
  const Motion& run = s_->body[MOTION_ACTION_RANGES[22].firstMotion];
  // 12.064 ft at 26.8 ft/s takes 0.45 s, which is 27 steps of 1/60 s. Counting both end frames
  // makes 28.
  EXPECT_EQ(run.header.frameCount, 28);
  EXPECT_NEAR(Sample(run, 27).t0.x, 12.064, 0.01);
}

TEST_F(AnimContentTest, SlidesEndAtTheBaseAndTurnsTurnByClass) {
  ASSERT_TRUE(s_->tablesOk);
  for (u32 id : {316u, 317u, 319u, 320u, 321u, 322u, 323u, 324u, 325u, 326u, 327u}) {
    const Motion& m = s_->body[id];
    const Pose end = Sample(m, m.header.frameCount - 1);
    // The distance is measured straight from the start in any direction, and it must fall in a
    // band one foot wide.
    const double d = std::hypot(end.t0.x, end.t0.y);
    EXPECT_GE(d, 20.948 - 1e-3) << id;
    EXPECT_LE(d, 21.948 + 1e-3) << id;
  }
  // The position in the array gives the turn: entry k must end at 45 * (k + 1) degrees, so 687 at
  // index 2 ends at 135.
  const u32 turns[7] = {688, 689, 687, 684, 683, 686, 685};
  for (int k = 0; k < 7; ++k) {
    const Motion& m = s_->body[turns[k]];
    const Q q = Sample(m, m.header.frameCount - 1).rot[0];
    double yaw = 2 * std::atan2(q.z, q.w) * 180 / PI;
    // Doubling atan2 gives values from -360 to 360, and both signs of a quaternion must give the
    // same yaw. A result of -90 becomes 630 and then 270, just as 270 becomes 990 and then 270.
    yaw = std::fmod(yaw + 720.0, 360.0);
    EXPECT_NEAR(yaw, 45.0 * (k + 1), 1.0) << "motion " << turns[k];
  }
}

// Catch motions meet their targets as the game's set-up measures them: at
// the origin facing ahead, advanced to event 26 with the root motion.
TEST_F(AnimContentTest, CatchesMeetTheirTargets) {
  ASSERT_TRUE(s_->tablesOk);
  int checked = 0;
  for (size_t id = 0; id < s_->body.size(); ++id) {
    const AnimMotionPlan p = Plan(id);
    // Keeps only motions that name a hand and whose first planned event is 26; the others have no
    // catch target to meet.
    if (p.hand < 0 || p.events.empty() || p.events.front().first != 26) continue;
    const Motion& m = s_->body[id];
    const int f26 = EventFrame(m, 26);
    ASSERT_GE(f26, 12) << "motion " << id;
    // A motion without event 34 fails here too, because EventFrame returns -1 for it.
    ASSERT_GT(EventFrame(m, 34), f26) << "motion " << id;
    std::vector<V> pos = Positions(m, f26);
    V hand = pos[static_cast<size_t>(p.hand)];
    // Only the sideways coordinate is scaled by the plan's factor before the comparison; the
    // target is used as written.
    hand.y *= p.measuredYScale;
    V want{p.target[0], p.target[1], p.target[2]};
    EXPECT_LT(Len(Sub(hand, want)), 0.25) << "motion " << id << " hand at " << hand.x << " " << hand.y << " "
                                          << hand.z;
    ++checked;
  }
  // Guards the filter above: if it stopped matching, the loop would check nothing and the test
  // would still pass.
  EXPECT_GT(checked, 100);
}

// Heights and sides of the catch tables.
TEST_F(AnimContentTest, CatchTablesServeTheirBalls) {
  ASSERT_TRUE(s_->tablesOk);
  struct Case {
    std::vector<u32> motions;
    double zMin, zMax;
  };
  const Case cases[] = {
      {{832, 485, 490, 488, 491, 651, 649, 921, 924, 923, 1148, 1150, 1149}, 0.0, 1.5},  // ground balls
      {{833, 834, 835}, 5.0, 7.0},                                                       // pop flies
      {{761, 762, 1066, 1067, 1068, 1069, 1070, 1071, 1072}, 7.5, 12.0},                 // leaps, wall jumps
  };
  for (const Case& c : cases)
    for (u32 id : c.motions) {
      const Motion& m = s_->body[id];
      // Bone 36 is the glove hand, and its z at event 26 is the height of the catch.
      const V g = Positions(m, EventFrame(m, 26))[36];
      EXPECT_GE(g.z, c.zMin) << id;
      EXPECT_LE(g.z, c.zMax) << id;
    }
  // Forehand entries hold the glove on the left (+y), backhand on the right.
  for (u32 id : {491u, 651u, 649u, 589u, 587u, 588u, 881u}) {
    const Motion& m = s_->body[id];
    EXPECT_GT(Positions(m, EventFrame(m, 26))[36].y, 0.0) << id;
  }
  for (u32 id : {485u, 490u, 488u, 586u, 590u, 872u}) {
    const Motion& m = s_->body[id];
    EXPECT_LT(Positions(m, EventFrame(m, 26))[36].y, 0.0) << id;
  }
  // Dives: the glove within 4.3 ft of a foot.
  for (u32 id : {589u, 586u, 587u, 590u, 588u, 872u, 881u}) {
    const Motion& m = s_->body[id];
    std::vector<V> pos = Positions(m, EventFrame(m, 26));
    EXPECT_LT(std::min(Len(Sub(pos[36], pos[6])), Len(Sub(pos[36], pos[11]))), 4.3) << id;
  }
}

// The pitcher's hand at the release: 5.5-6 ft high, 2-5 ft toward home.
TEST_F(AnimContentTest, DeliveriesReleaseAboveTheMound) {
  ASSERT_TRUE(s_->tablesOk);
  // Every motion in the ranges of these two actions is a delivery that must meet the same limits.
  for (u32 a : {257u, 266u})
    for (u32 id = MOTION_ACTION_RANGES[a].firstMotion; id <= MOTION_ACTION_RANGES[a].lastMotion; ++id) {
      const Motion& m = s_->body[id];
      const int f = EventFrame(m, 33);
      // At least eight frames must come before the release. A motion without event 33 gives -1 and
      // fails here as well.
      ASSERT_GE(f, 8) << id;
      // Bone 58 is the throwing hand, the mirror partner of glove bone 36. The root starts at the
      // origin facing +x, so x is the reach towards home.
      const V hand = Positions(m, f)[58];
      EXPECT_GE(hand.z, 5.5) << id;
      EXPECT_LE(hand.z, 6.0) << id;
      EXPECT_GE(hand.x, 2.0) << id;
      EXPECT_LE(hand.x, 5.0) << id;
    }
}

// Swings: over 16 frames; the line of the hands follows the level-1 bat
// angles within 20 degrees over frames 4-12.
TEST_F(AnimContentTest, SwingsFollowTheBatAngles) {
  ASSERT_TRUE(s_->tablesOk);
  // Indexed by frame, in degrees. Only entries 4 to 12 are compared, from -25 up to 87.
  const double angles[16] = {-30.06, -30.06, -30.06, -30.06, -25, 3, 15, 27, 39, 51, 63, 75, 87, 115, 120, 120};
  // The step of two takes the odd ids from 201 to 217, nine swings in all.
  for (u32 id = 201; id <= 217; id += 2) {
    const Motion& m = s_->body[id];
    EXPECT_GT(m.header.frameCount, 16) << id;
    for (int f = 4; f <= 12; ++f) {
      std::vector<V> pos = Positions(m, f);
      // Bones 20 and 42 are mirror partners, one on each arm. The line from 20 to 42 gives the
      // direction in the ground plane, and its height is ignored.
      V d = Sub(pos[42], pos[20]);
      double a = std::atan2(d.y, d.x) * 180 / PI;
      // The remainder wraps the difference into -180 to 180, so directions 350 degrees apart count
      // as 10 apart.
      double diff = std::fabs(std::remainder(a - angles[f], 360.0));
      EXPECT_LT(diff, 20.0) << "motion " << id << " frame " << f << " angle " << a;
    }
  }
}

}  // namespace

namespace {

// Readers refuse bad sources with the file and line of the fault.
struct BadSource {
  // Becomes part of the gtest name, so it must be unique and use only letters, digits and
  // underscores.
  const char* name;
  // The readers share this signature and take the text itself, not a path, so the bad sources can
  // be written in place.
  bool (*reader)(const std::string&, AnimContent*, std::string*);
  const char* text;
  const char* expect;  // part of the error
};
const BadSource kBadSources[] = {
    {"skeleton_header", AnimContent_ReadSkeleton, "bank,bone\nbody,0\n", "skeleton.csv line 1"},
    {"skeleton_parent_after_child", AnimContent_ReadSkeleton,
     "bank,bone,name,parent,flags,tx,ty,tz,rx,ry,rz,rw,reduced\nbody,0,root,-1,1,0,0,0,0,0,0,1,1\n"
     "body,1,pelvis,3,1,0,0,2.95,0,0,0,1,1\n",
     "line 3: a parent must come before"},
    {"skeleton_not_unit", AnimContent_ReadSkeleton,
     "bank,bone,name,parent,flags,tx,ty,tz,rx,ry,rz,rw,reduced\nbody,0,root,-1,1,0,0,0,0,0,0,0.5,1\n",
     "line 2: rest rotation"},
    {"motion_out_of_order", AnimContent_ReadMotions,
     "id,name,speed,blend,group,bat,description\n1,x,1,0,0,0,stand d=1\n", "line 2: id 1 out of order"},
    {"motion_template", AnimContent_ReadMotions,
     "id,name,speed,blend,group,bat,description\n0,x,1,0,0,0,wobble d=1\n", "line 2: unknown template"},
    {"motion_event_past_end", AnimContent_ReadMotions,
     "id,name,speed,blend,group,bat,description\n0,x,1,0,0,0,throw d=0.5 ev=33@30\n", "line 2: event 33@30"},
    {"motion_token", AnimContent_ReadMotions,
     "id,name,speed,blend,group,bat,description\n0,x,1,0,0,0,stand d=1 at=1:2\n", "line 2: bad description"},
    {"motion_fields", AnimContent_ReadMotions, "id,name,speed,blend,group,bat,description\n0,x,1\n",
     "line 2: expected 7 fields"},
    {"action_backwards", AnimContent_ReadActions, "id,first,last,flag,name\n0,9,4,1,x\n", "line 2: last motion"},
    {"style_table", AnimContent_ReadStyles, "table,index,motion\nsideways,0,1\n", "line 2: unknown table"},
    {"stance_kind", AnimContent_ReadStances, "index,motion,kind,name\n0,5,7,high\n", "line 2: field 3"},
    {"preload_range", AnimContent_ReadPreload, "index,motion\n0,1631\n", "line 2: field 2"},
    {"named_kind", AnimContent_ReadNamedIds, "kind,id,user,property\nbone,1,x,exists\n", "line 2: kind"},
};

// Adds nothing to the gtest base; TEST_P needs a named fixture that carries the parameter type.
class AnimBadContentSource : public ::testing::TestWithParam<BadSource> {};
TEST_P(AnimBadContentSource, IsRefusedWithItsLine) {
  AnimContent content;
  std::string error;
  // Both parts count: the reader must return false, and its error must contain the expected place
  // or reason.
  EXPECT_FALSE(GetParam().reader(GetParam().text, &content, &error));
  EXPECT_NE(error.find(GetParam().expect), std::string::npos) << error;
}
INSTANTIATE_TEST_SUITE_P(Cases, AnimBadContentSource, ::testing::ValuesIn(kBadSources),
                         [](const auto& info) { return std::string(info.param.name); });

// The committed seed corpus of "animsrc" is what the builder writes today.
TEST(AnimContentSeeds, CorpusMatchesTheBuilder) {
  auto seeds = AnimContent_FuzzSeeds();
  // An empty seed list would let the loop pass without comparing anything.
  ASSERT_FALSE(seeds.empty());
  // The check goes from builder to corpus only. A seed that is not on disk reads as empty and
  // fails unless it is empty itself, while surplus corpus files go unnoticed.
  for (const auto& [name, bytes] : seeds) {
    std::string path = std::string(VARDLE_SOURCE_DIR) + "/fuzz/corpus/animsrc/" + name;
    EXPECT_EQ(ReadFile(path), bytes) << path << ": regenerate with `animbuild seeds animsrc DIR`";
  }
}

}  // namespace
