// Round trips encoder -> header -> decode, and the encoder's own promises.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <map>
#include <string>

#include "anim_support.h"

namespace {

// Feeds motions built in code to the animation encoder and checks what comes back through the
// codec. On the main path a source motion is encoded as a bank, EncodeAndInstall loads that bank's
// Huffman and codebook tables, Decode fills the fixture's output, and CheckAgainstSource compares
// keys, times and sizes with the source. The installed tables belong to one bank, so a decode must
// follow the install of its own. Further tests cover key reduction, refused sources, the text
// source parser and the stored fuzz corpora. Cases sit in tables, so a new one is one more row.
Quat AxisAngle(double x, double y, double z, double degrees) {
  double n = std::sqrt(x * x + y * y + z * z);
  double h = degrees * 3.14159265358979323846 / 360.0;
  // Dividing by the axis length lets callers pass axes such as (0, 1, 1) unscaled; a zero axis has
  // no direction and must not be passed.
  double s = std::sin(h) / n;
  return Quat{static_cast<f32>(x * s), static_cast<f32>(y * s), static_cast<f32>(z * s), static_cast<f32>(std::cos(h))};
}

AnimBuildBone RotationBone(i32 id, std::vector<std::pair<u32, Quat>> keys) {
  AnimBuildBone b{id, {}, {}};
  for (auto& [f, q] : keys) b.rotations.push_back(AnimBuildRotationKey{f, q});
  return b;
}

// Bones 0 .. count-1, each with keys on the frames given, turning about
// its own axis by uneven steps (so that no key is interpolable).
std::vector<AnimBuildBone> Bones(u32 count, const std::vector<u32>& frames) {
  std::vector<AnimBuildBone> bones;
  for (u32 b = 0; b < count; ++b) {
    AnimBuildBone bone{static_cast<i32>(b), {}, {}};
    // The angle grows with the square of k: bone 0 stands at -40, -33, -12 and 23 degrees on its
    // first four keys, whatever the frames. Another bone adds 11 degrees per id and tilts the
    // axis.
    for (size_t k = 0; k < frames.size(); ++k)
      bone.rotations.push_back(
          AnimBuildRotationKey{frames[k], AxisAngle(1.0 + b, 0.5 - 0.3 * b, 0.2 * b - 1.0, 7.0 * k * k + 11.0 * b - 40.0)});
    bones.push_back(bone);
  }
  return bones;
}

struct Decoded {
  u32 width;
  bool extended;
  i32 bone;
};

// The chunk words of a stored motion, walked by hand.
std::vector<Decoded> ChunkWords(const std::vector<u8>& m) {
  std::vector<Decoded> out;
  u32 a = ReadLE16(&m[CANIM_OFS_SECTION_A_SIZE]), b = ReadLE16(&m[CANIM_OFS_SECTION_B_SIZE]);
  u32 c = ReadLE16(&m[CANIM_OFS_SECTION_C_WORDS]), chunks = ReadLE16(&m[CANIM_OFS_CHUNK_COUNT]);
  u32 at = CANIM_HEADER_SIZE + a + b;
  // With section C present its 4-byte words start on a multiple of 4; without it the chunks follow
  // at the next even offset. From 101, three words lead to 104 + 12 = 116, none to 102.
  at = c ? ((at + 3) & ~3u) + 4 * c : (at + 1) & ~1u;
  for (u32 i = 0; i < chunks; ++i) {
    u32 word = ReadLE16(&m[at]);
    // Bits 0-4 are the width, bits 5-14 the length of a plain chunk in bytes, and bit 15 marks an
    // extended one: 0x0145 is width 5 with 10 bytes after the word.
    Decoded d{word & 31, (word & 0x8000) != 0, static_cast<i32>(i)};
    u32 end;
    if (d.extended) {
      // An extended chunk continues at the next multiple of 4 with a fixed 25 bytes: the bone id
      // in 4, nine 16-bit sizes in 18, 2 bytes skipped here, and the byte read into e. The nine
      // sized parts follow.
      u32 ext = (at + 2 + 3) & ~3u;
      d.bone = static_cast<i32>(ReadLE32(&m[ext]));
      end = ext + 25;
      for (int s = 0; s < 9; ++s) end += ReadLE16(&m[ext + 4 + 2 * s]);
      u32 e = m[ext + 24];
      // Integer division: e = 6 adds two groups of 4 bytes, after rounding up to an even offset.
      if (e) end = ((end + 1) & ~1u) + (e / 3) * 4;
    } else {
      end = at + 2 + ((word >> 5) & 0x3FF);
    }
    at = (end + 1) & ~1u;
    out.push_back(d);
  }
  return out;
}

struct RoundTripCase {
  const char* name;
  std::function<AnimBuildMotion()> make;
  AnimBuildOptions options;
  std::function<void(const AnimBuildBank&, const AnimHeader&)> extra;  // may be empty
};
// GoogleTest finds this by argument type, so it has to stay in the struct's namespace; it prints
// the case name in place of the struct's raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class AnimRoundTrip : public AnimCodecTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Every decoded key lands on a source key's frame with the exact time and
// within the encoder's promise; every source channel is there.
void CheckAgainstSource(const AnimBuildMotion& src, const AnimHeader& h) {
  // Decoded times are frame / (frameCount - 1), so the last frame is 1. The same f32 division is
  // done here, which lets times be compared exactly. A frame count of 1 would divide by zero, and
  // the encoder refuses such a source.
  const f32 last = static_cast<f32>(src.frameCount - 1);
  u32 rotationChannels = 0, rotationKeys = 0, translationChannels = 0, translationKeys = 0;
  for (const AnimBuildBone& bone : src.bones) {
    if (!bone.rotations.empty()) {
      ++rotationChannels;
      const AnimChannel* c = AnimTest_FindChannel(h, h.rotationList, bone.boneId);
      ASSERT_NE(c, nullptr) << "rotation channel of bone " << bone.boneId;
      rotationKeys += static_cast<u32>(c->keyCount);
      ASSERT_EQ(c->values % 16, 0u);
      const f32* times = AnimHeader_KeyTimes(&h, *c);
      const Quat* keys = AnimHeader_RotationKeys(&h, *c);
      // The product is 0: the first rotation key must decode to frame 0, so sources with rotations
      // need a key there.
      EXPECT_EQ(times[0], 0.0f * last);
      EXPECT_EQ(times[c->keyCount - 1], static_cast<f32>(bone.rotations.back().frame) / last);
      // Reduction drops keys, so the decoded keys are a subset in the same order. s only moves
      // forward to the next source key with the decoded time; if none has it, s reaches the end
      // and the ASSERT below reports the key. Dropped keys themselves are not compared.
      size_t s = 0;
      for (i32 k = 0; k < c->keyCount; ++k) {
        while (s < bone.rotations.size() && static_cast<f32>(bone.rotations[s].frame) / last != times[k]) ++s;
        ASSERT_LT(s, bone.rotations.size()) << "bone " << bone.boneId << " key " << k << " time " << times[k];
        EXPECT_LE(AnimTest_AngleDeg(keys[k], bone.rotations[s].value), 0.5)
            << "bone " << bone.boneId << " key " << k << " frame " << bone.rotations[s].frame;
      }
    }
    if (!bone.translations.empty()) {
      ++translationChannels;
      const AnimChannel* c = AnimTest_FindChannel(h, h.translationList, bone.boneId);
      ASSERT_NE(c, nullptr) << "translation channel of bone " << bone.boneId;
      translationKeys += static_cast<u32>(c->keyCount);
      const f32* times = AnimHeader_KeyTimes(&h, *c);
      const Vec3* keys = AnimHeader_TranslationKeys(&h, *c);
      // Same walk as for rotations, but with no demand on the first and last key, so a lone
      // translation key on frame 3 passes.
      size_t s = 0;
      for (i32 k = 0; k < c->keyCount; ++k) {
        while (s < bone.translations.size() && static_cast<f32>(bone.translations[s].frame) / last != times[k]) ++s;
        ASSERT_LT(s, bone.translations.size()) << "bone " << bone.boneId << " translation key " << k;
        const Vec3& want = bone.translations[s].value;
        EXPECT_NEAR(keys[k].x, want.x, 0.002) << "bone " << bone.boneId << " key " << k;
        EXPECT_NEAR(keys[k].y, want.y, 0.002) << "bone " << bone.boneId << " key " << k;
        EXPECT_NEAR(keys[k].z, want.z, 0.002) << "bone " << bone.boneId << " key " << k;
      }
    }
  }
  std::map<i32, std::vector<AnimBuildEventKey>> events;
  for (const AnimBuildEventKey& e : src.events) events[e.channel].push_back(e);
  // A channel's keys come back in frame order.
  for (auto& [channel, keys] : events)
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
  for (const auto& [channel, keys] : events) {
    const AnimChannel* c = AnimTest_FindChannel(h, h.eventList, channel);
    ASSERT_NE(c, nullptr) << "event channel " << channel;
    ASSERT_EQ(c->keyCount, static_cast<i32>(keys.size()));
    for (size_t k = 0; k < keys.size(); ++k) {
      EXPECT_EQ(AnimHeader_KeyTimes(&h, *c)[k], static_cast<f32>(keys[k].frame) / last);
      EXPECT_EQ(AnimHeader_EventKeys(&h, *c)[k], keys[k].state ? 1u : 0u);
    }
  }
  size_t eventKeys = src.events.size();
  // A list pointer is null when the motion has no such channel, so null counts as zero. These
  // totals catch extra channels, which the loops over the source cannot see.
  ASSERT_EQ(h.rotationList ? static_cast<u32>(h.rotationList->count) : 0u, rotationChannels);
  ASSERT_EQ(h.translationList ? static_cast<u32>(h.translationList->count) : 0u, translationChannels);
  ASSERT_EQ(h.eventList ? static_cast<size_t>(h.eventList->count) : 0u, events.size());
  // A channel takes 16 bytes, and a key its value plus a 4-byte time: 20 for a rotation, 16 for a
  // translation, 8 for an event. One rotation channel with two keys gives 40 + 16 + 40 = 96.
  EXPECT_EQ(h.decodedSize, 40 + 16 * rotationChannels + 20 * rotationKeys + 16 * translationChannels +
                               16 * translationKeys + 16 * events.size() + 8 * eventKeys);
}

TEST_P(AnimRoundTrip, DecodesWhatWasEncoded) {
  const RoundTripCase& tc = GetParam();
  AnimBuildMotion src = tc.make();
  AnimBuildBank bank = EncodeAndInstall({src}, tc.options);
  ASSERT_EQ(bank.motions.size(), 1u);
  AnimHeader h{};
  int result = -1;
  u8* end = Decode(bank.motions[0], &h, &result);
  ASSERT_NE(end, nullptr) << AnimCodec_ResultName(result);
  EXPECT_EQ(h.flags & ANIM_STATE_MASK, ANIM_STATE_DECODED);
  EXPECT_EQ(h.frameCount, static_cast<i32>(src.frameCount));
  EXPECT_LE(static_cast<u32>(end - h.decoded), h.decodedSize + ANIMCODEC_DECODE_SLACK);
  CheckAgainstSource(src, h);
  if (tc.extra) tc.extra(bank, h);
}

// Keeps keys that interpolation could replace, so bones given the same frames still have identical
// frame rows.
AnimBuildOptions NoReduction() {
  AnimBuildOptions o;
  o.reduceKeys = false;
  return o;
}
// With no room for shared words the codebooks stay empty and the words must go into the motion's
// own section C.
AnimBuildOptions NoGlobalWords() {
  AnimBuildOptions o;
  o.maxGlobalWords = 0;
  return o;
}

u32 KeyCount(const AnimHeader& h, const AnimChannelList* list, i32 bone) {
  const AnimChannel* c = AnimTest_FindChannel(h, list, bone);
  return c ? static_cast<u32>(c->keyCount) : 0u;
}

// name | source | options | extra checks
const RoundTripCase kRoundTrips[] = {
    {"two_key_rotation",
     [] {
       AnimBuildMotion m;
       m.frameCount = 6;
       m.bones.push_back(RotationBone(0, {{0, AxisAngle(1, 0, 0, 30)}, {5, AxisAngle(0, 1, 1, -75)}}));
       return m;
     },
     {},
     [](const AnimBuildBank&, const AnimHeader& h) { EXPECT_EQ(KeyCount(h, h.rotationList, 0), 2u); }},
    {"three_key_rotation",
     [] {
       AnimBuildMotion m;
       m.frameCount = 9;
       m.bones.push_back(RotationBone(
           0, {{0, AxisAngle(1, 0, 0, 30)}, {4, AxisAngle(1, 2, 0, 100)}, {8, AxisAngle(0, 1, 1, -75)}}));
       return m;
     },
     {},
     [](const AnimBuildBank&, const AnimHeader& h) {
       ASSERT_EQ(KeyCount(h, h.rotationList, 0), 3u);
       // Only the middle key is a normalised product.
       const Quat& q = AnimHeader_RotationKeys(&h, *AnimTest_FindChannel(h, h.rotationList, 0))[1];
       EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
     }},
    {"one_key_translation",
     [] {
       AnimBuildMotion m;
       m.frameCount = 10;
       m.bones.push_back(AnimBuildBone{0, {}, {{3, Vec3{0.75f, -2.5f, 100.125f}}}});
       return m;
     },
     {},
     [](const AnimBuildBank&, const AnimHeader& h) {
       EXPECT_EQ(h.rotationList, nullptr);
       EXPECT_EQ(KeyCount(h, h.translationList, 0), 1u);
     }},
    {"chunks_without_extension",
     [] {
       AnimBuildMotion m;
       m.frameCount = 20;
       m.bones = Bones(4, {0, 2, 9, 19});
       return m;
     },
     {},
     [](const AnimBuildBank& bank, const AnimHeader& h) {
       std::vector<Decoded> chunks = ChunkWords(bank.motions[0]);
       ASSERT_EQ(chunks.size(), 4u);
       for (size_t i = 0; i < chunks.size(); ++i) {
         EXPECT_FALSE(chunks[i].extended) << "chunk " << i;
         // A plain chunk stores no bone id: the bone is the chunk's position, which holds here
         // because the ids run 0-3 without a gap.
         EXPECT_EQ(AnimHeader_Channels(&h, h.rotationList)[i].boneId, i);
       }
     }},
    {"xor_rows",
     [] {
       AnimBuildMotion m;
       m.frameCount = 64;
       m.bones = Bones(6, {0, 1, 5, 11, 12, 13, 30, 31, 44, 45, 50, 63});
       return m;
     },
     NoReduction(),
     [](const AnimBuildBank& bank, const AnimHeader&) {
       const std::vector<u8>& m = bank.motions[0];
       u32 a = ReadLE16(&m[CANIM_OFS_SECTION_A_SIZE]);
       // Section B starts with one bit per chunk, from the top bit down. Bit 7 is chunk 0, and
       // 0x7C is bits 6 to 2, chunks 1 to 5 of the six bones.
       u8 sectionB = m[CANIM_HEADER_SIZE + a];
       EXPECT_EQ(sectionB & 0x80, 0) << "chunk 0 never uses XOR";
       EXPECT_EQ(sectionB & 0x7C, 0x7C) << "identical rows code shorter as XOR";
     }},
    {"empty_global_codebook",
     [] {
       AnimBuildMotion m;
       m.frameCount = 30;
       m.bones = Bones(3, {0, 4, 17, 29});
       return m;
     },
     NoGlobalWords(),
     [](const AnimBuildBank& bank, const AnimHeader&) {
       for (const auto& book : bank.codebooks) EXPECT_TRUE(book.empty());
       EXPECT_GT(ReadLE16(&bank.motions[0][CANIM_OFS_SECTION_C_WORDS]), 0u);
     }},
    {"events_on_first_and_last_frames",
     [] {
       AnimBuildMotion m;
       m.frameCount = 40;
       m.bones = Bones(2, {0, 20, 39});
       // Channel 97 lists frame 39 before frame 0; its keys must still come back in frame order, 0
       // then 39.
       m.events = {{90, 0, 1}, {90, 39, 0}, {97, 39, 1}, {97, 0, 0}};
       return m;
     },
     {},
     nullptr},
    {"two_frames",
     [] {
       AnimBuildMotion m;
       // The shortest motion the encoder takes: the divisor for times is 1, so frame 1 decodes to
       // time 1.
       m.frameCount = 2;
       m.bones = Bones(2, {0, 1});
       m.bones[0].translations = {{0, Vec3{1, 2, 3}}, {1, Vec3{-1.5f, 0.25f, 7}}};
       m.events = {{91, 1, 1}};
       return m;
     },
     {},
     nullptr},
    {"full_body",
     [] {
       AnimBuildMotion m = AnimBuild_SyntheticMotion(7, 61, 90, 35);
       return m;
     },
     {},
     [](const AnimBuildBank&, const AnimHeader& h) {
       EXPECT_EQ(h.rotationList->count, 61);
       EXPECT_EQ(h.translationList->count, 2);
       EXPECT_EQ(h.eventList->count, 35);
     }},
};

// Test names are made from the case names, so these must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AnimRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

class AnimBuildTest : public AnimCodecTest {};

TEST_F(AnimBuildTest, SameSourcesGiveIdenticalBytes) {
  std::vector<AnimBuildMotion> motions = {AnimBuild_SyntheticMotion(3, 20, 60, 3), AnimBuild_SyntheticMotion(4, 20, 45, 0)};
  AnimBuildBank a, b;
  std::string error;
  ASSERT_TRUE(AnimBuild_EncodeBank(motions, {}, &a, &error)) << error;
  ASSERT_TRUE(AnimBuild_EncodeBank(motions, {}, &b, &error)) << error;
  // CorporaMatchTheEncoder depends on this too: it compares stored files with fresh encoder output
  // byte for byte.
  EXPECT_EQ(a.motions, b.motions);
  EXPECT_EQ(a.histogram, b.histogram);
  EXPECT_EQ(a.codebooks, b.codebooks);
}

// Key reduction: keys that interpolation reproduces go, the rest stay.
struct ReductionCase {
  const char* name;
  std::vector<double> degrees;      // rotation about z per frame
  // The index is the frame; feet must be as long as degrees, since the test indexes both with one
  // loop.
  std::vector<double> feet;         // translation x per frame
  u32 rotationKeys, translationKeys;
};
void PrintTo(const ReductionCase& c, std::ostream* os) { *os << c.name; }
// In the second row frame 1 is 0.2 degrees and 0.004 units off the straight line, close enough to
// drop. In the third, the line from 0 to 50 degrees passes 25 at frame 2 where the source has 20,
// so that key stays with the two ends.
const ReductionCase kReductions[] = {
    // name                | rotation      | translation      | kept
    {"steady_turn_and_walk", {0, 10, 20, 30, 40}, {0, 1, 2, 3, 4}, 2, 2},
    {"within_tolerance", {0, 10.2, 20, 30.2, 40}, {0, 1.004, 2, 3.004, 4}, 2, 2},
    {"a_bend_stays", {0, 10, 20, 35, 50}, {0, 1, 2, 3.5, 5}, 3, 3},
    {"two_keys_stay", {0, 40}, {0, 4}, 2, 2},
};

class AnimReduction : public AnimCodecTest, public ::testing::WithParamInterface<ReductionCase> {};

TEST_P(AnimReduction, KeepsOnlyWhatInterpolationMisses) {
  const ReductionCase& tc = GetParam();
  AnimBuildMotion m;
  m.frameCount = static_cast<u32>(tc.degrees.size());
  AnimBuildBone bone{0, {}, {}};
  for (u32 f = 0; f < tc.degrees.size(); ++f) {
    bone.rotations.push_back({f, AxisAngle(0, 0, 1, tc.degrees[f])});
    bone.translations.push_back({f, Vec3{static_cast<f32>(tc.feet[f]), 0, 0}});
  }
  m.bones.push_back(bone);
  AnimBuildBank bank = EncodeAndInstall({m});
  AnimHeader h{};
  ASSERT_NE(Decode(bank.motions[0], &h), nullptr);
  EXPECT_EQ(KeyCount(h, h.rotationList, 0), tc.rotationKeys);
  EXPECT_EQ(KeyCount(h, h.translationList, 0), tc.translationKeys);
  // Counts alone would pass with the wrong keys kept; this checks that the kept ones are source
  // keys with the right times and values.
  CheckAgainstSource(m, h);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimReduction, ::testing::ValuesIn(kReductions),
                         [](const auto& info) { return std::string(info.param.name); });

// The bank's histogram is one the codec builds, with no one-bit code.
TEST_F(AnimBuildTest, HistogramIsAcceptedWithoutOneBitCodes) {
  AnimBuildMotion m;
  m.frameCount = 200;
  // Forty bones with keys only on the two end frames make zero by far the commonest byte, the
  // input on which plain Huffman coding would give one symbol a one-bit code.
  m.bones = Bones(40, {0, 199});  // rows almost all zero bytes
  AnimBuildBank bank = EncodeAndInstall({m});
  static AnimHuffmanPlan plan;
  ASSERT_EQ(AnimCodec_PlanHuffman(bank.histogram.data(), 256, ANIMCODEC_SCRATCH_SIZE, scratch_.data(), &plan),
            ANIMCODEC_OK);
  // Greater than 1 also rules out 0, so each of the 256 byte values has to have a code, even one
  // the rows do not contain.
  for (int s = 0; s < 256; ++s) EXPECT_GT(plan.codeLength[s], 1) << "symbol " << s;
  AnimHeader h{};
  ASSERT_NE(Decode(bank.motions[0], &h), nullptr);
  CheckAgainstSource(m, h);
}

// Sources the encoder refuses, with the reason.
struct BadSourceCase {
  const char* name;
  std::function<void(AnimBuildMotion*)> spoil;
  const char* reason;
};
void PrintTo(const BadSourceCase& c, std::ostream* os) { *os << c.name; }
// The base motion has frames 0 to 8, so a key on frame 9 is just past the end; 65 is one above the
// highest bone id and 36 one above the event channel limit.
const BadSourceCase kBadSources[] = {
    {"one_frame", [](AnimBuildMotion* m) { m->frameCount = 1; }, "frame count"},
    {"key_past_end", [](AnimBuildMotion* m) { m->bones[0].rotations.back().frame = 9; }, "ascend"},
    {"bone_without_codebook", [](AnimBuildMotion* m) { m->bones[0].boneId = 65; }, "outside 0-64"},
    {"state_bits_in_flags", [](AnimBuildMotion* m) { m->flags = 0x200; }, "decode-state"},
    {"thirty_six_event_channels",
     [](AnimBuildMotion* m) {
       for (int c = 0; c < 36; ++c) m->events.push_back({200 + c, 0, 1});
     },
     "35 event channels"},
};

class AnimBadSource : public ::testing::TestWithParam<BadSourceCase> {};

TEST_P(AnimBadSource, IsRefused) {
  AnimBuildMotion m;
  m.frameCount = 9;
  m.bones = Bones(1, {0, 8});
  GetParam().spoil(&m);
  AnimBuildBank bank;
  std::string error;
  EXPECT_FALSE(AnimBuild_EncodeBank({m}, {}, &bank, &error));
  // The reason is searched for in the message, so a refusal for another cause does not pass.
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimBadSource, ::testing::ValuesIn(kBadSources),
                         [](const auto& info) { return std::string(info.param.name); });

// The committed seed corpora are what the encoder writes today.
TEST(AnimFuzzSeeds, CorporaMatchTheEncoder) {
  for (const char* target : {"canim", "animhist"}) {
    auto seeds = AnimBuild_FuzzSeeds(target);
    ASSERT_FALSE(seeds.empty());
    // Checks only the files the encoder names; an extra file in the corpus directory goes
    // unnoticed.
    for (const auto& [name, bytes] : seeds) {
      std::string path = std::string(VARDLE_SOURCE_DIR) + "/fuzz/corpus/" + target + "/" + name;
      std::FILE* f = std::fopen(path.c_str(), "rb");
      ASSERT_NE(f, nullptr) << path << " missing: regenerate with `animbuild seeds " << target << " DIR`";
      std::vector<u8> file;
      // An int, not a u8, because EOF must stay distinct from the byte 0xFF.
      int ch;
      while ((ch = std::fgetc(f)) != EOF) file.push_back(static_cast<u8>(ch));
      std::fclose(f);
      EXPECT_EQ(file, bytes) << path << " differs from the encoder's output";
    }
  }
}

}  // namespace

namespace {

// The tool's readable sources.
struct SourceCase {
  const char* name;
  const char* text;
  bool ok;
  const char* error;   // part of the reason when refused
  size_t motions, bones, events;
};
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }
const SourceCase kSources[] = {
    // name | text | ok | error | motions | bones of the last | events of the last
    {"two_motions",
     "# two\nmotion a 10 0.15\nrot 0 0 0 0 0 1\nrot 0 9 0 0 1 0\npos 0 0 1 2 3\n"
     "motion b 2 0.0167 2\nrot 3 0 0 0 0 1\nevent 90 1 1\n",
     true, "", 2, 1, 1},
    {"key_before_motion", "rot 0 0 0 0 0 1\n", false, "line 1", 0, 0, 0},
    {"short_rotation", "motion a 10 0.1\nrot 0 0 0 0\n", false, "line 2: rot", 1, 0, 0},
    {"unknown_directive", "motion a 10 0.1\n\nspin 0\n", false, "line 3: unknown", 1, 0, 0},
};

class AnimSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(AnimSource, Parses) {
  const SourceCase& tc = GetParam();
  std::vector<AnimBuildMotion> motions;
  std::vector<std::string> names;
  std::string error;
  EXPECT_EQ(AnimBuild_ParseSource(tc.text, &motions, &names, &error), tc.ok);
  EXPECT_NE(error.find(tc.error), std::string::npos) << error;
  ASSERT_EQ(motions.size(), tc.motions);
  // These values are those of two_motions: a last motion b with flags 2, and a first motion with
  // two rotation keys. Another accepted source must have the same shape, or the checks must move
  // into the table.
  if (tc.ok) {
    EXPECT_EQ(names.back(), "b");
    EXPECT_EQ(motions.back().flags, 2u);
    EXPECT_EQ(motions.back().bones.size(), tc.bones);
    EXPECT_EQ(motions.back().events.size(), tc.events);
    EXPECT_EQ(motions.front().bones[0].rotations.size(), 2u);
    EXPECT_EQ(motions.front().bones[0].translations[0].value.z, 3.0f);
    AnimBuildBank bank;
    EXPECT_TRUE(AnimBuild_EncodeBank(motions, {}, &bank, &error)) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimSource, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
