// The codec on its own: the timing code build, bit reads, a motion written
// byte by byte here (not by the encoder) and the refusals.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "anim_support.h"

namespace {

// ---- Huffman build ----

struct Child {
  u16 node, left, right;
};
struct Entry {
  u32 prefix;
  u32 count, node, first, leftover;
};
struct HuffmanCase {
  const char* name;
  std::vector<u32> histogram;
  u16 root;
  std::vector<Child> children;  // internal nodes worked out by hand
  std::vector<Entry> entries;   // chosen lookup entries
};
void PrintTo(const HuffmanCase& c, std::ostream* os) { *os << c.name; }

// Codes: 0 = 00, 1 = 01, 2 = 10, 3 = 11; every prefix completes five
// symbols (the sixth, reached by the very last bit, is not counted).
// Doubling: 13 = 0, 12 = 10, ... 2 = 1^11 0, 0 = 1^12 0, 1 = 1^13.
const HuffmanCase kHuffman[] = {
    {"ties_join_lower_node_first_as_left",
     {3, 3, 3, 3},
     6,
     {{4, 0, 1}, {5, 2, 3}, {6, 4, 5}},
     {{0x1B1, 5, 1, 5 * 0x1B1, 2}, {0x000, 5, 0, 0, 2}, {0xFFF, 5, 3, 5 * 0xFFF, 2}}},
    {"zero_frequencies_are_live",
     {0, 7, 7, 7},
     6,
     {{4, 0, 1}, {5, 2, 3}, {6, 4, 5}},
     {{0x000, 5, 0, 0, 2}}},
    {"leaf_ties_internal_node",
     {2, 1, 1, 2, 2},
     8,
     {{5, 1, 2}, {6, 0, 3}, {7, 4, 5}, {8, 6, 7}},
     {}},
    {"first_code_longer_than_12_bits",
     {1, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096},
     26,
     {{14, 0, 1}, {15, 2, 14}, {16, 3, 15}, {25, 12, 24}, {26, 13, 25}},
     // all ones: no symbol, node 14 reached, leftover 0; 1^11 0 reaches
     // leaf 2 by the very last bit: not counted, the resume node is the leaf
     {{0xFFF, 0, 14, 0, 0}, {0xFFE, 0, 2, 0, 0}}},
};

class AnimHuffman : public AnimCodecTest, public ::testing::WithParamInterface<HuffmanCase> {};

TEST_P(AnimHuffman, BuildsTheHandComputedTree) {
  const HuffmanCase& tc = GetParam();
  ASSERT_EQ(AnimCodec_BuildHuffmanTables(tc.histogram.data(), static_cast<i32>(tc.histogram.size()),
                                         ANIMCODEC_SCRATCH_SIZE, scratch_.data()),
            ANIMCODEC_OK);
  const AnimHuffmanTables* t = AnimCodec_GetHuffmanTables();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->root, tc.root);
  for (u16 leaf = 0; leaf < tc.histogram.size(); ++leaf) {
    EXPECT_EQ(t->left[leaf], ANIMCODEC_NO_CHILD);
    EXPECT_EQ(t->right[leaf], ANIMCODEC_NO_CHILD);
  }
  for (const Child& c : tc.children) {
    EXPECT_EQ(t->left[c.node], c.left) << "node " << c.node;
    EXPECT_EQ(t->right[c.node], c.right) << "node " << c.node;
  }
  for (const Entry& e : tc.entries) {
    u32 v = t->lookup[e.prefix];
    if (e.count != 0) {
      EXPECT_EQ(AnimHuffman_EntryFirst(v), e.first) << std::hex << e.prefix;
    }
    EXPECT_EQ(AnimHuffman_EntryCount(v), e.count) << std::hex << e.prefix;
    EXPECT_EQ(AnimHuffman_EntryNode(v), e.node) << std::hex << e.prefix;
    EXPECT_EQ(AnimHuffman_EntryLeftover(v), e.leftover) << std::hex << e.prefix;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimHuffman, ::testing::ValuesIn(kHuffman),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimCodecTest, TwoBitCodesListFiveSymbolsPerPrefix) {
  const u32 histogram[] = {3, 3, 3, 3};
  ASSERT_EQ(AnimCodec_BuildHuffmanTables(histogram, 4, ANIMCODEC_SCRATCH_SIZE, scratch_.data()), ANIMCODEC_OK);
  const AnimHuffmanTables* t = AnimCodec_GetHuffmanTables();
  ASSERT_EQ(t->listLength, 5u * 4096u);
  // 0x1B1 = 00 01 10 11 00 | 01
  const u8 want[] = {0, 1, 2, 3, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t->list[5 * 0x1B1 + i], want[i]);
}

// Refused builds leave the tables that were there.
struct RefusedHistogram {
  const char* name;
  std::vector<u32> histogram;
  u32 scratchSize;
  int result;
};
void PrintTo(const RefusedHistogram& c, std::ostream* os) { *os << c.name; }
const RefusedHistogram kRefusedHistograms[] = {
    // name               | histogram                 | scratch | reason
    {"no_symbol", {}, ANIMCODEC_SCRATCH_SIZE, ANIMCODEC_ERR_SYMBOL_COUNT},
    {"one_symbol", {5}, ANIMCODEC_SCRATCH_SIZE, ANIMCODEC_ERR_SYMBOL_COUNT},
    {"257_symbols", std::vector<u32>(257, 1), ANIMCODEC_SCRATCH_SIZE, ANIMCODEC_ERR_SYMBOL_COUNT},
    // one-bit codes: eleven symbols for each of 4096 prefixes
    {"symbol_list_past_32767", {1, 1}, ANIMCODEC_SCRATCH_SIZE, ANIMCODEC_ERR_SYMBOL_LIST},
    {"symbol_list_past_the_scratch", {3, 3, 3, 3}, 32 + 20479, ANIMCODEC_ERR_SYMBOL_LIST},
    {"frequencies_past_the_scratch", {3, 3, 3, 3}, 31, ANIMCODEC_ERR_SYMBOL_LIST},
};

class AnimRefusedHistogram : public AnimCodecTest, public ::testing::WithParamInterface<RefusedHistogram> {};

TEST_P(AnimRefusedHistogram, LeavesTheTablesAlone) {
  const RefusedHistogram& tc = GetParam();
  const u32 good[] = {0, 7, 7, 7};
  ASSERT_EQ(AnimCodec_BuildHuffmanTables(good, 4, ANIMCODEC_SCRATCH_SIZE, scratch_.data()), ANIMCODEC_OK);
  AnimHuffmanTables before = *AnimCodec_GetHuffmanTables();
  std::vector<u32> lookup(before.lookup, before.lookup + 4096);
  MemPool poolBefore = pool_;
  EXPECT_EQ(AnimCodec_BuildHuffmanTables(tc.histogram.data(), static_cast<i32>(tc.histogram.size()), tc.scratchSize,
                                         scratch_.data()),
            tc.result);
  const AnimHuffmanTables* after = AnimCodec_GetHuffmanTables();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->symbolCount, before.symbolCount);
  EXPECT_EQ(after->left, before.left);
  EXPECT_EQ(after->list, before.list);
  EXPECT_EQ(std::vector<u32>(after->lookup, after->lookup + 4096), lookup);
  EXPECT_EQ(pool_.bottom, poolBefore.bottom) << "nothing allocated";
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimRefusedHistogram, ::testing::ValuesIn(kRefusedHistograms),
                         [](const auto& info) { return std::string(info.param.name); });

// The build as its steps describe it: two searches over all the nodes for
// every merge, and a walk from the root for each of the 4096 prefixes. The
// codec's build must give the same tree, table, list and scratch.
int StepByStepPlan(const u32* histogram, i32 n, u32 scratchSize, u8* scratch, AnimHuffmanPlan* plan) {
  constexpr u32 NONE = 0xFFFFFFFFu;
  if (n < 2 || n > ANIMCODEC_MAX_SYMBOLS) return ANIMCODEC_ERR_SYMBOL_COUNT;
  const u32 frequencyBytes = 8u * static_cast<u32>(n);
  if (scratchSize < frequencyBytes) return ANIMCODEC_ERR_SYMBOL_LIST;
  auto freq = [scratch](i32 i) { return ReadLE32(scratch + 4 * i); };
  auto setFreq = [scratch](i32 i, u32 v) { WriteLE32(scratch + 4 * i, v); };
  for (i32 i = 0; i < 2 * n; ++i) setFreq(i, i < n ? histogram[i] : NONE);
  plan->symbolCount = n;
  for (i32 i = 0; i < 2 * ANIMCODEC_MAX_SYMBOLS; ++i) plan->left[i] = plan->right[i] = ANIMCODEC_NO_CHILD;
  i32 next = n;
  for (;;) {
    i32 first = -1, second = -1;
    for (i32 i = 0; i < next; ++i)
      if (freq(i) != NONE && (first < 0 || freq(i) < freq(first))) first = i;
    for (i32 i = 0; i < next; ++i)
      if (i != first && freq(i) != NONE && (second < 0 || freq(i) < freq(second))) second = i;
    if (first < 0 || second < 0) break;
    setFreq(next, freq(first) + freq(second));
    plan->left[next] = static_cast<u16>(first);
    plan->right[next] = static_cast<u16>(second);
    setFreq(first, NONE);
    setFreq(second, NONE);
    ++next;
  }
  const u16 root = static_cast<u16>(next - 1);
  plan->root = root;
  u8* list = scratch + frequencyBytes;
  const u32 capacity = std::min<u32>(scratchSize - frequencyBytes, ANIMCODEC_MAX_SYMBOL_LIST);
  u32 length = 0;
  for (u32 p = 0; p < 4096; ++p) {
    u32 node = root, resume = root, count = 0, leftover = 12;
    const u32 firstIndex = length;
    for (int k = 11; k >= 0; --k) {
      if (node < static_cast<u32>(n)) {
        if (length >= capacity) return ANIMCODEC_ERR_SYMBOL_LIST;
        list[length++] = static_cast<u8>(node);
        ++count;
        leftover = static_cast<u32>(k) + 1;
        node = root;
      }
      const u16 child = ((p >> k) & 1u) ? plan->right[node] : plan->left[node];
      if (child == ANIMCODEC_NO_CHILD) break;
      node = resume = child;
    }
    if (count == 0) leftover = 0;
    plan->lookup[p] = count | (resume << 4) | (firstIndex << 13) | (leftover << 28);
  }
  plan->listLength = length;
  plan->list = list;
  return ANIMCODEC_OK;
}

struct PlanCase {
  std::string name;
  std::vector<u32> histogram;
  u32 scratchSize = ANIMCODEC_SCRATCH_SIZE;
};

std::vector<PlanCase> PlanCases() {
  constexpr u32 NONE = 0xFFFFFFFFu;
  std::vector<PlanCase> cases = {
      // name                    | histogram
      {"ties", {3, 3, 3, 3}},
      {"zeros_live", {0, 7, 7, 7}},
      {"leaf_ties_internal", {2, 1, 1, 2, 2}},
      {"codes_past_12_bits", {1, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096}},
      {"one_bit_codes_overflow_the_list", {1, 1}},
      {"list_past_a_small_scratch", {3, 3, 3, 3}, 32 + 20479},
      {"list_fills_the_scratch_exactly", {3, 3, 3, 3}, 32 + 24576},
      {"list_fills_the_scratch_but_twelve", {3, 3, 3, 3}, 32 + 24576 + 11},
      {"dead_leaf", {NONE, 5, 5}},
      {"one_live_leaf", {NONE, NONE, 3}},
      {"no_live_leaf", {NONE, NONE}},
      {"sum_wraps_to_zero", {0x80000000u, 0x7FFFFFFFu, 1}},
      {"sum_wraps_to_the_none_marker", {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu}},
      {"256_equal", std::vector<u32>(256, 1)},
      // The live frequencies add up to just below the none marker (the
      // merges in two queues) and to it (the merges through the heap).
      {"total_one_below_none", {0x7FFFFFFFu, 0x7FFFFFFFu}},
      {"total_at_none", {0x7FFFFFFFu, 0x80000000u}},
  };
  // All 256 equal and large: every code 8 bits long, the sums wrap at the
  // root (2^24 x 256 = 2^32), through the heap.
  cases.push_back({"256_equal_root_wraps", std::vector<u32>(256, 1u << 24)});
  // One live symbol among 256: no merge at all.
  std::vector<u32> one(256, NONE);
  one[77] = 9;
  cases.push_back({"one_live_of_256", one});
  // Most symbols dead: a sparse tree, most prefixes of the table unused.
  std::vector<u32> sparse(256, NONE);
  for (u32 i = 0; i < 256; i += 37) sparse[i] = i;
  cases.push_back({"sparse_live", sparse});
  // The longest codes: Fibonacci frequencies make a chain one leaf deeper
  // at every merge. 40 of them add up below the none marker (queues, codes
  // of up to 39 bits); 60 wrap (heap, the chain broken where a sum wraps).
  for (u32 count : {40u, 60u, 256u}) {
    std::vector<u32> fib(count);
    u32 a = 1, b = 1;
    for (u32& f : fib) {
      f = a;
      const u32 c = a + b;
      a = b;
      b = c;
    }
    cases.push_back({"fibonacci_" + std::to_string(count), fib});
  }
  // Doubling frequencies, in reverse order: the longest codes go to the
  // highest symbols; the sums wrap past 2^32.
  std::vector<u32> doubling(64);
  for (u32 i = 0; i < 64; ++i) doubling[63 - i] = i < 32 ? 1u << i : 1u << (i - 32);
  cases.push_back({"doubling_reversed", doubling});
  // Pseudo-random histograms: few distinct values (many ties) or wide
  // ones, every size from 2 to 256 now and then.
  u32 x = 12345;
  auto next = [&x] { return x = x * 1103515245u + 12345u; };
  for (int c = 0; c < 60; ++c) {
    const u32 n = c < 10 ? 256 : 2 + next() % 255;
    std::vector<u32> h(n);
    for (u32& f : h) f = c % 3 == 0 ? next() % 4 : c % 3 == 1 ? next() % 100000 : next() >> (next() % 32);
    cases.push_back({"random_" + std::to_string(c), h});
  }
  return cases;
}

TEST_F(AnimCodecTest, PlanMatchesTheStepByStepBuild) {
  static AnimHuffmanPlan plan, want;
  for (const PlanCase& c : PlanCases()) {
    SCOPED_TRACE(c.name);
    const i32 n = static_cast<i32>(c.histogram.size());
    // A guard past the scratch's end: nothing may be written there.
    constexpr u32 GUARD = 64;
    std::vector<u8> scratch(c.scratchSize + GUARD, 0xAB), wantScratch(c.scratchSize, 0xAB);
    const int result = AnimCodec_PlanHuffman(c.histogram.data(), n, c.scratchSize, scratch.data(), &plan);
    ASSERT_EQ(result, StepByStepPlan(c.histogram.data(), n, c.scratchSize, wantScratch.data(), &want));
    EXPECT_EQ(std::vector<u8>(scratch.end() - GUARD, scratch.end()), std::vector<u8>(GUARD, 0xAB))
        << "written past the scratch";
    if (result != ANIMCODEC_OK) continue;
    EXPECT_EQ(plan.root, want.root);
    EXPECT_EQ(0, std::memcmp(plan.left, want.left, sizeof plan.left));
    EXPECT_EQ(0, std::memcmp(plan.right, want.right, sizeof plan.right));
    EXPECT_EQ(0, std::memcmp(plan.lookup, want.lookup, sizeof plan.lookup));
    EXPECT_EQ(plan.listLength, want.listLength);
    const size_t used = 8 * c.histogram.size() + want.listLength;
    EXPECT_EQ(std::vector<u8>(scratch.begin(), scratch.begin() + used),
              std::vector<u8>(wantScratch.begin(), wantScratch.begin() + used))
        << "the working frequencies and the symbol list";
  }
}

// ---- bit reads ----

struct BitsCase {
  u32 first, last, value;
};
// A5 3C F0 0F 81 = 10100101 00111100 11110000 00001111 10000001
const BitsCase kBits[] = {
    // first | last | value
    {0, 0, 1},
    {1, 1, 0},
    {0, 7, 0xA5},
    {4, 11, 0x53},
    {6, 9, 0x4},
    {12, 20, 0x19E},
    {9, 24, 0x79E0},
    {7, 31, 0x13CF00F},
    {15, 39, 0x0F00F81},
};

TEST(AnimReadBits, CutsFieldsMostSignificantFirst) {
  std::vector<u8> stream = {0xA5, 0x3C, 0xF0, 0x0F, 0x81};  // exactly five bytes: reads stay inside
  for (const BitsCase& c : kBits)
    EXPECT_EQ(AnimCodec_ReadBits(stream.data(), c.first, c.last), c.value) << c.first << ".." << c.last;
}

// ---- a motion written by hand ----

// Bits written as text, most significant first.
struct Bits {
  std::vector<u8> bytes;
  u32 n = 0;
  Bits& operator<<(const char* s) {
    for (; *s; ++s) {
      if (*s == ' ') continue;
      if (n % 8 == 0) bytes.push_back(0);
      if (*s == '1') bytes.back() |= static_cast<u8>(0x80 >> (n % 8));
      ++n;
    }
    return *this;
  }
};

u32 Word(u32 a, u32 n, u32 m, u32 signs) { return a << 21 | (n * n + m) << 3 | signs; }

// The decoded quaternion of a code word, worked out here in double from the
// format's own formulas (polynomial sine and cosine included).
struct DQ {
  double x, y, z, w;
};
DQ ExpectedWord(u32 a, u32 n, u32 m, u32 signs) {
  const double halfPi = 3.14159265358979323846 / 2;
  auto sine = [](double x) { return x * (1 + (0.00761 * x * x - 0.16605) * x * x); };
  auto cosine = [](double x) { return 1 + (0.03705 * x * x - 0.4967) * x * x; };
  double w = 1 - (a / 2047.0) * (a / 2047.0);
  double t = halfPi * n / 511.0;
  double p = n ? halfPi * m / (2.0 * n) : 0.0;
  double s = std::sqrt(1 - w * w);
  DQ q{std::fabs(sine(t) * cosine(p)) * s, std::fabs(sine(t) * sine(p)) * s, std::fabs(cosine(t)) * s, w};
  if (!(signs & 4)) q.x = -q.x;
  if (!(signs & 2)) q.y = -q.y;
  if (!(signs & 1)) q.z = -q.z;
  return q;
}
DQ Compose(const DQ& p, const DQ& d) {
  DQ q{p.w * d.x + p.x * d.w + p.y * d.z - p.z * d.y, p.w * d.y - p.x * d.z + p.y * d.w + p.z * d.x,
       p.w * d.z + p.x * d.y - p.y * d.x + p.z * d.w, p.w * d.w - p.x * d.x - p.y * d.y - p.z * d.z};
  double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return DQ{q.x / n, q.y / n, q.z / n, q.w / n};
}

// Code words: bone 0's global codebook holds G0, G1; section C holds C0, C1.
const u32 kG0 = Word(300, 100, 50, 5), kG1 = Word(5, 3, 1, 7);
const u32 kC0 = Word(1000, 511, 1022, 7), kC1 = Word(2047, 0, 0, 6);

// F = 16 (rows of two bytes). Timing code: the histogram {3, 3, 3, 3}, code
// of a byte = its value in two bits. Four chunks:
//   0: bone 0, no extension, row 03 00 (frames 6, 7), W 2, indexes 0 (G0), 2 (C0)
//   1: extension, bone 5, row 02 00 XOR chunk 0's = 01 00 (frame 7), W 1,
//      index 1 (C1); translation keys on frames 2 and 5; one event on frame 7
//   2: bone 2, no extension, zero row, nothing else
//   3: bone 3, no extension, row 03 01 (frames 6, 7, 15), W 1, indexes 0 1 0
std::vector<u8> HandMotion() {
  std::vector<u8> m(124, 0);
  WriteLE32(&m[4], 0x2);        // flags: loop
  WriteLE16(&m[8], 16);         // F
  WriteLE32(&m[12], 0x18000);   // 1.5 s
  WriteLE32(&m[16], static_cast<u32>(-0x8000));  // -0.5
  WriteLE32(&m[20], 0x30000);   // 3.0
  WriteLE16(&m[24], 3);         // rotation channels
  WriteLE32(&m[28], 6);         // rotation keys
  WriteLE16(&m[32], 1);         // translation channels
  WriteLE32(&m[36], 2);         // translation keys
  WriteLE16(&m[40], 1);         // event channels
  WriteLE32(&m[44], 1);         // event keys
  WriteLE16(&m[48], 2);         // A bytes
  WriteLE16(&m[50], 1);         // B bytes
  WriteLE16(&m[52], 2);         // C words
  WriteLE16(&m[54], 4);         // chunks
  // A: rows 03 00 | 02 00 | 00 00 | 03 01 -> 11 00 10 00 00 00 11 01
  m[56] = 0xC8;
  m[57] = 0x0D;
  m[58] = 0x40;  // B: chunk 1 is XOR
  // C at 60 (aligned up to 4)
  WriteLE32(&m[60], kC0);
  WriteLE32(&m[64], kC1);
  // chunk 0 at 68: W 2, S0 of one byte
  WriteLE16(&m[68], 2 | 1 << 5);
  m[70] = 0x20;  // 00 10
  // chunk 1 at 72, extension at 76
  WriteLE16(&m[72], 0x8000 | 1);
  WriteLE32(&m[76], 5);  // bone id
  const u16 sizes[9] = {1, 1, 1, 4, 1, 1, 1, 1, 1};
  for (int s = 0; s < 9; ++s) WriteLE16(&m[80 + 2 * s], sizes[s]);
  WriteLE16(&m[98], 5);  // last frame index of the translation timing
  m[100] = 3;            // E: one event key
  m[101] = 0x80;         // S0: index 1
  // x: a short code {0, 1, 1} = +1, then the same code again
  m[102] = 0xE0;         // S1: 1 1 1
  m[103] = 0x10;         // S2: selectors 00 01
  // y: {0, 255, 9} then {-2, 511, 9}
  Bits y;
  y << "01 01 011111111" << "00 01111110 111111111";
  EXPECT_EQ(y.bytes.size(), 4u);
  std::memcpy(&m[104], y.bytes.data(), 4);  // S3
  m[108] = 0x00;         // S4: selectors 00 00
  // z: {-1, 0, 1} = -1, then {-1, 1, 1} = 0
  m[109] = 0x94;         // S5: 1 0 0 1 0 1
  m[110] = 0x00;         // S6
  m[111] = 0x00;         // S7: one group, a new mask
  m[112] = 0x24;         // S8: frames 2 and 5
  // event record at 114 (next even offset)
  WriteLE16(&m[114], 7);
  m[116] = 1;
  // chunk 2 at 118: nothing; chunk 3 at 120
  WriteLE16(&m[118], 0);
  WriteLE16(&m[120], 1 | 1 << 5);
  m[122] = 0x40;  // 0 1 0
  return m;
}

class AnimHandMotion : public AnimCodecTest {
 protected:
  void InstallHandTables() {
    const u32 histogram[] = {3, 3, 3, 3};
    ASSERT_EQ(AnimCodec_BuildHuffmanTables(histogram, 4, ANIMCODEC_SCRATCH_SIZE, scratch_.data()), ANIMCODEC_OK);
    book0_[0] = kG0;
    book0_[1] = kG1;
    counts_[0] = 2;
    words_[0] = book0_;
    AnimCodec_SetCodebooks(counts_, words_);
  }
  u32 book0_[2] = {};
};

void ExpectQuat(const Quat& got, const DQ& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 2e-6) << what;
  EXPECT_NEAR(got.y, want.y, 2e-6) << what;
  EXPECT_NEAR(got.z, want.z, 2e-6) << what;
  EXPECT_NEAR(got.w, want.w, 2e-6) << what;
}

TEST_F(AnimHandMotion, HeaderComesFromTheStoredFields) {
  InstallHandTables();
  std::vector<u8> m = HandMotion();
  ASSERT_EQ(AnimCodec_Validate(m.data(), 123), ANIMCODEC_OK);
  AnimHeader h{};
  EXPECT_EQ(AnimCodec_InitHeader(&h, m.data()), m.data() + 123);
  EXPECT_EQ(h.flags, 0x102u);
  EXPECT_EQ(h.duration, 1.5f);
  EXPECT_EQ(h.value2, -0.5f);
  EXPECT_EQ(h.value3, 3.0f);
  EXPECT_EQ(h.frameCount, 16);
  EXPECT_EQ(h.decodedSize, 40u + 16 * 3 + 20 * 6 + 16 + 16 * 2 + 16 + 8);
  EXPECT_EQ(h.compressedSize, 123u);
  EXPECT_EQ(h.canim, m.data());
  EXPECT_EQ(h.decoded, nullptr);
  EXPECT_EQ(h.rotationList, nullptr);
}

TEST_F(AnimHandMotion, DecodesTheFormulasValues) {
  InstallHandTables();
  std::vector<u8> m = HandMotion();
  AnimHeader h{};
  u8* end = Decode(m, &h);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(h.flags, 0x202u);
  // Lists 24 + 56 + 24, six key times, then per chunk: 0 rotations (32),
  // 1 translation times and values (8 + 24), rotation (16, aligned), event
  // (8), 3 rotations after 8 bytes of alignment (48).
  EXPECT_EQ(end - h.decoded, 272);
  const f32 f = 15.0f;

  ASSERT_NE(h.rotationList, nullptr);
  ASSERT_EQ(h.rotationList->count, 3);
  const AnimChannel* r = AnimHeader_Channels(&h, h.rotationList);
  EXPECT_EQ(r[0].boneId, 0u);
  EXPECT_EQ(r[1].boneId, 5u);
  EXPECT_EQ(r[2].boneId, 3u);
  ASSERT_EQ(r[0].keyCount, 2);
  ASSERT_EQ(r[1].keyCount, 1);
  ASSERT_EQ(r[2].keyCount, 3);
  EXPECT_EQ(AnimHeader_KeyTimes(&h, r[0])[0], 6 / f);
  EXPECT_EQ(AnimHeader_KeyTimes(&h, r[0])[1], 7 / f);
  EXPECT_EQ(AnimHeader_KeyTimes(&h, r[1])[0], 7 / f);
  EXPECT_EQ(AnimHeader_KeyTimes(&h, r[2])[0], 6 / f);
  EXPECT_EQ(AnimHeader_KeyTimes(&h, r[2])[1], 7 / f);
  EXPECT_EQ(AnimHeader_KeyTimes(&h, r[2])[2], 15 / f);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(r[c].values % 16, 0u) << "channel " << c;

  DQ g0 = ExpectedWord(300, 100, 50, 5), c0 = ExpectedWord(1000, 511, 1022, 7), c1 = ExpectedWord(2047, 0, 0, 6);
  ExpectQuat(AnimHeader_RotationKeys(&h, r[0])[0], g0, "bone 0 key 0 (global word)");
  ExpectQuat(AnimHeader_RotationKeys(&h, r[0])[1], c0, "bone 0 key 1 (section C)");
  ExpectQuat(AnimHeader_RotationKeys(&h, r[1])[0], c1, "bone 5 key 0");
  ExpectQuat(AnimHeader_RotationKeys(&h, r[2])[0], c0, "bone 3 key 0 (absolute)");
  ExpectQuat(AnimHeader_RotationKeys(&h, r[2])[1], Compose(c0, c1), "bone 3 key 1 (composed)");
  ExpectQuat(AnimHeader_RotationKeys(&h, r[2])[2], c0, "bone 3 key 2 (absolute)");

  ASSERT_NE(h.translationList, nullptr);
  ASSERT_EQ(h.translationList->count, 1);
  const AnimChannel& t = AnimHeader_Channels(&h, h.translationList)[0];
  EXPECT_EQ(t.boneId, 5u);
  ASSERT_EQ(t.keyCount, 2);
  EXPECT_EQ(AnimHeader_KeyTimes(&h, t)[0], 2 / f);
  EXPECT_EQ(AnimHeader_KeyTimes(&h, t)[1], 5 / f);
  const Vec3* p = AnimHeader_TranslationKeys(&h, t);
  // first key: position = velocity = delta
  EXPECT_NEAR(p[0].x, 1.0, 1e-6);
  EXPECT_NEAR(p[0].y, 255.0 / 511.0, 1e-6);
  EXPECT_NEAR(p[0].z, -1.0, 1e-6);
  EXPECT_NEAR(p[1].x, 3.0, 1e-6);
  EXPECT_NEAR(p[1].y, 2 * 255.0 / 511.0 - 1.0, 1e-6);
  EXPECT_NEAR(p[1].z, -2.0, 1e-6);

  ASSERT_NE(h.eventList, nullptr);
  ASSERT_EQ(h.eventList->count, 1);
  const AnimChannel& e = AnimHeader_Channels(&h, h.eventList)[0];
  EXPECT_EQ(e.boneId, 5u);
  ASSERT_EQ(e.keyCount, 1);
  EXPECT_EQ(AnimHeader_KeyTimes(&h, e)[0], 7 / f);
  EXPECT_EQ(AnimHeader_EventKeys(&h, e)[0], 1u);
}

// A code longer than the 12-bit lookup: the decoder finishes it bit by bit,
// and a leaf reached by a prefix's very last bit comes from the resume node.
TEST_F(AnimCodecTest, LongCodesDecodeBitByBit) {
  const u32 histogram[] = {1, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096};
  ASSERT_EQ(AnimCodec_BuildHuffmanTables(histogram, 14, ANIMCODEC_SCRATCH_SIZE, scratch_.data()), ANIMCODEC_OK);
  std::vector<u8> m(68, 0);
  WriteLE16(&m[8], 8);   // F
  WriteLE16(&m[24], 2);
  WriteLE32(&m[28], 2);
  WriteLE16(&m[48], 4);  // A: 1^13 (byte 01), 1^11 0 (byte 02)
  m[56] = 0xFF;
  m[57] = 0xFF;
  m[58] = 0xFF;
  m[59] = 0x00;
  WriteLE16(&m[50], 1);  // B at 60
  WriteLE16(&m[52], 1);  // C at 64
  WriteLE32(&m[64], kC1);
  WriteLE16(&m[54], 2);
  m.resize(76, 0);
  WriteLE16(&m[68], 1 | 1 << 5);  // bone 0, index 0
  WriteLE16(&m[72], 1 | 1 << 5);  // bone 1 at the next even offset after 71
  AnimHeader h{};
  int result;
  ASSERT_NE(Decode(m, &h, &result), nullptr) << AnimCodec_ResultName(result);
  const AnimChannel* r = AnimHeader_Channels(&h, h.rotationList);
  ASSERT_EQ(r[0].keyCount, 1);
  ASSERT_EQ(r[1].keyCount, 1);
  EXPECT_EQ(AnimHeader_KeyTimes(&h, r[0])[0], 1.0f);         // row 01: frame 7
  EXPECT_EQ(AnimHeader_KeyTimes(&h, r[1])[0], 6.0f / 7.0f);  // row 02: frame 6
}

// ---- refusals ----

struct RefusalCase {
  const char* name;
  std::function<void(std::vector<u8>*, u32* size)> spoil;
  int result;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Appends an event-only chunk (extension, one key) at the next even offset.
void AppendEventChunk(std::vector<u8>* m, i32 channel) {
  while (m->size() % 2) m->push_back(0);
  size_t at = m->size();
  m->resize(at + 2, 0);
  WriteLE16(&(*m)[at], 0x8000);
  while (m->size() % 4) m->push_back(0);
  size_t ext = m->size();
  m->resize(ext + 25, 0);
  WriteLE32(&(*m)[ext], static_cast<u32>(channel));
  (*m)[ext + 24] = 3;
  while (m->size() % 2) m->push_back(0);
  m->push_back(1);  // frame 1
  m->push_back(0);
  m->push_back(1);  // state
  m->push_back(0);
}

const RefusalCase kRefusals[] = {
    {"header_cut_short", [](std::vector<u8>*, u32* size) { *size = 55; }, ANIMCODEC_ERR_SHORT_HEADER},
    {"one_frame", [](std::vector<u8>* m, u32*) { WriteLE16(&(*m)[8], 1); }, ANIMCODEC_ERR_FRAME_COUNT},
    {"index_width_26", [](std::vector<u8>* m, u32*) { WriteLE16(&(*m)[68], 26 | 1 << 5); }, ANIMCODEC_ERR_INDEX_WIDTH},
    {"index_width_0", [](std::vector<u8>* m, u32*) { WriteLE16(&(*m)[68], 0 | 1 << 5); }, ANIMCODEC_ERR_INDEX_WIDTH},
    // two keys of 5 bits do not fit one byte
    {"short_s0", [](std::vector<u8>* m, u32*) { WriteLE16(&(*m)[68], 5 | 1 << 5); }, ANIMCODEC_ERR_SHORT_S0},
    {"section_a_past_end", [](std::vector<u8>* m, u32*) { WriteLE16(&(*m)[48], 200); }, ANIMCODEC_ERR_SECTION_PAST_END},
    {"section_b_short_of_chunks", [](std::vector<u8>* m, u32*) { WriteLE16(&(*m)[54], 9); },
     ANIMCODEC_ERR_SECTION_PAST_END},
    {"chunk_past_end", [](std::vector<u8>*, u32* size) { *size = 122; }, ANIMCODEC_ERR_CHUNK_PAST_END},
    {"extension_stream_past_end", [](std::vector<u8>* m, u32*) { WriteLE16(&(*m)[80 + 2 * 3], 400); },
     ANIMCODEC_ERR_CHUNK_PAST_END},
    {"fifth_chunk_past_end", [](std::vector<u8>* m, u32*) { WriteLE16(&(*m)[54], 5); }, ANIMCODEC_ERR_CHUNK_PAST_END},
    {"rotation_keys_disagree", [](std::vector<u8>* m, u32*) { WriteLE32(&(*m)[28], 7); }, ANIMCODEC_ERR_TOTALS},
    {"rotation_channels_disagree", [](std::vector<u8>* m, u32*) { WriteLE16(&(*m)[24], 2); }, ANIMCODEC_ERR_TOTALS},
    {"translation_keys_disagree", [](std::vector<u8>* m, u32*) { WriteLE32(&(*m)[36], 3); }, ANIMCODEC_ERR_TOTALS},
    {"event_keys_disagree", [](std::vector<u8>* m, u32*) { WriteLE32(&(*m)[44], 2); }, ANIMCODEC_ERR_TOTALS},
    {"event_past_last_frame", [](std::vector<u8>* m, u32*) { WriteLE16(&(*m)[114], 16); }, ANIMCODEC_ERR_FRAME_RANGE},
    {"translation_key_past_last_frame", [](std::vector<u8>* m, u32*) { WriteLE16(&(*m)[8], 5); },
     ANIMCODEC_ERR_FRAME_RANGE},
    {"translation_timing_runs_out", [](std::vector<u8>* m, u32*) { WriteLE16(&(*m)[98], 8); },
     ANIMCODEC_ERR_TRANSLATION_TIMING},
    // x selectors 00 00: the second key wants a new long code from S1's
    // five remaining bits
    {"translation_values_run_out", [](std::vector<u8>* m, u32*) { (*m)[103] = 0x00; }, ANIMCODEC_ERR_VALUE_STREAM},
    // section A of one byte (B moves up; C stays at 60): four of eight codes
    {"timing_stream_runs_out",
     [](std::vector<u8>* m, u32*) {
       WriteLE16(&(*m)[48], 1);
       (*m)[57] = 0x40;
     },
     ANIMCODEC_ERR_TIMING_STREAM},
    {"36_event_channels",
     [](std::vector<u8>* m, u32* size) {
       std::vector<u8> e(56, 0);
       WriteLE16(&e[8], 16);
       WriteLE16(&e[40], 36);
       WriteLE32(&e[44], 36);
       WriteLE16(&e[54], 36);
       for (int c = 0; c < 36; ++c) AppendEventChunk(&e, 100 + c);
       *m = e;
       *size = static_cast<u32>(e.size());
     },
     ANIMCODEC_ERR_EVENT_CHANNELS},
};

class AnimRefusal : public AnimHandMotion, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(AnimRefusal, ValidationSaysWhy) {
  InstallHandTables();
  std::vector<u8> m = HandMotion();
  u32 size = 123;
  ASSERT_EQ(AnimCodec_Validate(m.data(), size), ANIMCODEC_OK);
  GetParam().spoil(&m, &size);
  EXPECT_EQ(AnimCodec_Validate(m.data(), size), GetParam().result) << AnimCodec_ResultName(GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimHandMotion, ThirtyFiveEventChannelsAreAccepted) {
  std::vector<u8> e(56, 0);
  WriteLE16(&e[8], 16);
  WriteLE16(&e[40], 35);
  WriteLE32(&e[44], 35);
  WriteLE16(&e[54], 35);
  for (int c = 0; c < 35; ++c) AppendEventChunk(&e, 100 + c);
  AnimHeader h{};
  ASSERT_NE(Decode(e, &h), nullptr);
  EXPECT_EQ(h.eventList->count, 35);
}

// Decode refusals: the header keeps no lists and stays compressed, and no
// byte past the output's size is written.
struct DecodeRefusal {
  const char* name;
  u32 outSize;      // 0: decoded size + 792
  bool dropGlobal;  // bone 0 without its codebook: index 2 passes section C
  int result;
};
void PrintTo(const DecodeRefusal& c, std::ostream* os) { *os << c.name; }
const DecodeRefusal kDecodeRefusals[] = {
    // name                      | room | no global | reason
    {"index_past_section_c", 0, true, ANIMCODEC_ERR_ROTATION_INDEX},
    {"output_one_byte_short", 271, false, ANIMCODEC_ERR_OUTPUT},
    {"output_too_small_for_lists", 100, false, ANIMCODEC_ERR_OUTPUT},
};

class AnimDecodeRefusal : public AnimHandMotion, public ::testing::WithParamInterface<DecodeRefusal> {};

TEST_P(AnimDecodeRefusal, FailsWithoutOverrun) {
  const DecodeRefusal& tc = GetParam();
  InstallHandTables();
  if (tc.dropGlobal) {
    counts_[0] = 0;
    AnimCodec_SetCodebooks(counts_, words_);
  }
  std::vector<u8> m = HandMotion();
  ASSERT_EQ(AnimCodec_Validate(m.data(), 123), ANIMCODEC_OK);
  AnimHeader h{};
  AnimCodec_InitHeader(&h, m.data());
  u32 room = tc.outSize ? tc.outSize : h.decodedSize + ANIMCODEC_DECODE_SLACK;
  output_.assign(room / 16 + 4, Block{});
  u8* out = reinterpret_cast<u8*>(output_.data());
  std::memset(out + room, 0xAB, 32);
  int result = -1;
  EXPECT_EQ(AnimCodec_Decode(m.data(), &h, out, room, scratch_.data(), &result), nullptr);
  EXPECT_EQ(result, tc.result) << AnimCodec_ResultName(result);
  EXPECT_EQ(h.flags & ANIM_STATE_MASK, ANIM_STATE_COMPRESSED);
  EXPECT_EQ(h.decoded, nullptr);
  EXPECT_EQ(h.rotationList, nullptr);
  EXPECT_EQ(h.translationList, nullptr);
  EXPECT_EQ(h.eventList, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(out[room + i], 0xAB) << "byte " << i << " past the output";
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimDecodeRefusal, ::testing::ValuesIn(kDecodeRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimCodecTest, NoTimingCodeNoRotations) {
  std::vector<u8> m = HandMotion();
  EXPECT_EQ(AnimCodec_Validate(m.data(), 123), ANIMCODEC_ERR_NO_TABLES);
}

}  // namespace
