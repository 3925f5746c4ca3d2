/*
 * Encodes animation motions into a bank: one codebook of rotation words per bone, a histogram for
 * the timing code and a byte block per motion. AnimBuild_EncodeBank first plans the motions, which
 * checks, thins and quantises their keys, then draws the codebooks and the histogram from all
 * plans together, and only then writes the motions, since the written indexes and timing bits
 * depend on both. Quantisation measures its candidates with the codec's own decoding functions and
 * carries the decoded value forward, so errors do not build up from key to key. The rest reads
 * motions from text, generates synthetic ones and packs small banks as fuzzing seeds.
 */
#include "animbuild/animbuild.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace {

constexpr double HALF_PI = 1.5707963267948966;
constexpr double DEG = 3.14159265358979323846 / 180.0;
constexpr u32 MAX_EVENT_KEYS = 85;  // E = 3 x keys in one byte

// ---- small helpers ----

struct BitWriter {
  std::vector<u8> bytes;
  // Bits written so far; bytes holds this number divided by eight, rounded up.
  u32 bits = 0;
  // Writes the low width bits of value, highest first: Put(5, 3) on an empty writer leaves 0xA0.
  // Bits of value above width are dropped.
  void Put(u32 value, u32 width) {
    for (int b = static_cast<int>(width) - 1; b >= 0; --b) {
      // A byte is added as zero when its first bit is due, so the unused tail of the last byte
      // stays zero.
      if ((bits & 7) == 0) bytes.push_back(0);
      if ((value >> b) & 1u) bytes.back() |= static_cast<u8>(0x80u >> (bits & 7));
      ++bits;
    }
  }
};

// Double precision for the search and the error measures; the codec's own Quat is converted by
// ToQ.
struct Q {
  double x, y, z, w;
};
Q ToQ(const Quat& q) { return Q{q.x, q.y, q.z, q.w}; }
double Dot(const Q& a, const Q& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
double Norm(const Q& a) { return std::sqrt(Dot(a, a)); }
Q Normalize(const Q& a) {
  double n = Norm(a);
  // A zero quaternion has no direction and becomes the identity, which avoids dividing by zero.
  if (n <= 0.0) return Q{0, 0, 0, 1};
  return Q{a.x / n, a.y / n, a.z / n, a.w / n};
}
// The rotation angle between two quaternions (either sign), radians.
double Angle(const Q& a, const Q& b) {
  // q and -q are the same rotation, hence the absolute value. The clamp on the next line matters
  // because rounding can lift the product just above 1, where acos gives NaN.
  double d = std::fabs(Dot(Normalize(a), Normalize(b)));
  return 2.0 * std::acos(std::min(1.0, d));
}
// The Hamilton product p * d, which is not commutative, so the order of the arguments matters.
Q Multiply(const Q& p, const Q& d) {
  return Q{p.w * d.x + p.x * d.w + p.y * d.z - p.z * d.y, p.w * d.y - p.x * d.z + p.y * d.w + p.z * d.x,
           p.w * d.z + p.x * d.y - p.y * d.x + p.z * d.w, p.w * d.w - p.x * d.x - p.y * d.y - p.z * d.z};
}
// This is the inverse only for a unit quaternion, so callers normalise first.
Q Conjugate(const Q& q) { return Q{-q.x, -q.y, -q.z, q.w}; }
Q Slerp(Q a, Q b, double t) {
  a = Normalize(a);
  b = Normalize(b);
  double d = Dot(a, b);
  // Negating one end keeps its rotation and makes the path take the shorter arc.
  if (d < 0) {
    b = Q{-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal ends sin(th) goes to zero and the weights below would divide by it; a
  // normalised straight blend is used there.
  if (d > 0.9999999) {
    return Normalize(Q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
  }
  double th = std::acos(d), s = std::sin(th);
  double ka = std::sin((1 - t) * th) / s, kb = std::sin(t * th) / s;
  return Q{a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb};
}

// Packs amount a, cell m of ring n, and the three sign bits. Ring n has 2n + 1 cells, so the rings
// before it hold n * n, and n * n + m numbers the cells without gaps: n = 3, m = 2 gives 11, in a
// ring that covers 9-15. The caller must keep m within 0 to 2n.
u32 MakeWord(u32 a, u32 n, u32 m, u32 signs) {
  return (a << ANIMCODEC_WORD_A_SHIFT) | ((n * n + m) << ANIMCODEC_WORD_B_SHIFT) | signs;
}

// The word whose decoding (alone, or composed onto previous) lands nearest
// the source: the direct quantisation of the wanted code rotation, then a
// search of its neighbours with the decoder's own word decoding.
u32 NearestWord(const Q& source, const Quat* previous) {
  // With a previous key the wanted code is the step from it to the source: inverse(previous) *
  // source, so that previous * step gives the source again.
  Q want = previous ? Multiply(Conjugate(Normalize(ToQ(*previous))), Normalize(source)) : Normalize(source);
  // The word has sign bits for x, y and z only, so the form with w >= 0 is taken. This also keeps
  // 1 - w within 0-1 and a0 within 0-2047.
  if (want.w < 0) want = Q{-want.x, -want.y, -want.z, -want.w};
  double len = std::sqrt(want.x * want.x + want.y * want.y + want.z * want.z);
  u32 signs = (want.x >= 0 ? 4u : 0u) | (want.y >= 0 ? 2u : 0u) | (want.z >= 0 ? 1u : 0u);
  // A quarter turn has w = 0.7071, so the amount is 2047 * sqrt(0.2929), which rounds to 1108.
  int a0 = static_cast<int>(std::lround(2047.0 * std::sqrt(std::max(0.0, 1.0 - want.w))));
  // The axis is folded into the positive octant, the signs being stored apart: t is its angle from
  // z and p its angle around z, both from 0 to a quarter turn. With no rotation there is no axis,
  // and both are 0.
  double t = len > 0 ? std::acos(std::min(1.0, std::fabs(want.z) / len)) : 0.0;
  double p = len > 0 ? std::atan2(std::fabs(want.y), std::fabs(want.x)) : 0.0;
  int n0 = static_cast<int>(std::lround(t / HALF_PI * (ANIMCODEC_RING_COUNT - 1)));
  u32 best = 0;
  double bestError = 1e300;
  // Rounding ring, cell and amount separately need not give the nearest word, so up to 27
  // neighbours of the estimate are decoded and compared.
  for (int n = n0 - 1; n <= n0 + 1; ++n) {
    if (n < 0 || n >= static_cast<int>(ANIMCODEC_RING_COUNT)) continue;
    // The cell estimate is redone for each ring, because the number of steps over the quarter turn
    // is 2n: halfway round is cell 4 in ring 4 and cell 5 in ring 5.
    int m0 = n ? static_cast<int>(std::lround(p / HALF_PI * 2.0 * n)) : 0;
    for (int m = m0 - 1; m <= m0 + 1; ++m) {
      if (m < 0 || m > 2 * n) continue;
      for (int a = a0 - 1; a <= a0 + 1; ++a) {
        if (a < 0 || a > 2047) continue;
        u32 word = MakeWord(static_cast<u32>(a), static_cast<u32>(n), static_cast<u32>(m), signs);
        Quat d = AnimCodec_DecodeWord(word);
        Quat got = previous ? AnimCodec_ComposeKey(*previous, d) : d;
        // The error is that of the finished rotation, after composing, not of the step alone.
        double e = Angle(ToQ(got), source);
        if (e < bestError) {
          bestError = e;
          best = word;
        }
      }
    }
  }
  return best;
}

// ---- key reduction ----

template <typename Key, typename Error>
std::vector<Key> ReduceKeys(const std::vector<Key>& keys, Error error) {
  // The first and last keys are always kept, so with two or fewer there is nothing to drop.
  if (keys.size() <= 2) return keys;
  std::vector<Key> kept{keys.front()};
  size_t last = 0;  // index of the last kept key
  for (size_t i = 1; i + 1 < keys.size(); ++i) {
    // Drop key i when the span from the last kept key to key i + 1
    // reproduces every key between.
    bool drop = true;
    // All source keys since the last kept one are tested again, including those already dropped. A
    // longer span may fit the newest key and miss an older one, and this keeps each dropped key
    // within tolerance of the final curve.
    for (size_t j = last + 1; j <= i && drop; ++j) {
      // The position in the span goes by frame numbers, not key indexes. The divisor is above zero
      // because PlanMotion has checked that frames ascend strictly.
      double t = static_cast<double>(keys[j].frame - keys[last].frame) /
                 static_cast<double>(keys[i + 1].frame - keys[last].frame);
      // Despite its name, the callback returns true when the key is reproduced well enough.
      drop = error(keys[last], keys[i + 1], t, keys[j]);
    }
    if (!drop) {
      kept.push_back(keys[i]);
      // Key i starts the next span. The span that ends at it was already checked, in the round
      // that tried to drop key i - 1.
      last = i;
    }
  }
  kept.push_back(keys.back());
  return kept;
}

// Keys are compared on the source values, before quantisation, whose error comes on top of this
// tolerance.
bool RotationReproduced(const AnimBuildRotationKey& a, const AnimBuildRotationKey& b, double t,
                        const AnimBuildRotationKey& k) {
  return Angle(Slerp(ToQ(a.value), ToQ(b.value), t), ToQ(k.value)) <= ANIMBUILD_ROTATION_TOLERANCE_DEG * DEG;
}

// The straight-line counterpart: the distance in space between the interpolated and the source
// position, not a limit per axis.
bool TranslationReproduced(const AnimBuildTranslationKey& a, const AnimBuildTranslationKey& b, double t,
                           const AnimBuildTranslationKey& k) {
  double dx = a.value.x + (b.value.x - a.value.x) * t - k.value.x;
  double dy = a.value.y + (b.value.y - a.value.y) * t - k.value.y;
  double dz = a.value.z + (b.value.z - a.value.z) * t - k.value.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) <= ANIMBUILD_TRANSLATION_TOLERANCE;
}

// ---- translations ----

struct Code {
  i32 offset;
  u32 fraction;
  // Bits in the fraction: 1 in the short form, 9 in the others, where the search takes the
  // fraction in steps of 1/511.
  u32 width;
};

// One component: per key the code (new, or one of the last three pushed)
// whose double integration lands nearest the source; the cheaper on ties.
void EncodeComponent(const std::vector<f32>& targets, BitWriter* values, BitWriter* selectors) {
  // The state as rebuilt from the codes chosen so far. Working from it, and not from the source,
  // lets each key correct the error left by the one before.
  f32 velocity = 0.0f, position = 0.0f;
  // Newest first; selector h + 1 refers to entry h.
  Code history[3] = {};
  int pushed = 0;  // history entries that hold codes we wrote
  for (f32 target : targets) {
    // The change of velocity that would land exactly on the target: at position 10 with velocity
    // 2, a target of 13 wants 1, which makes the velocity 3.
    double want = static_cast<double>(target) - position - velocity;
    Code best{};
    u32 bestSelector = 0, bestCost = 0;
    double bestError = 1e300;
    f32 bestVelocity = 0, bestPosition = 0;
    // Tries a code from the current state without changing it. A smaller error wins whatever its
    // cost; the cost in bits decides only between equal errors.
    auto consider = [&](const Code& c, u32 selector, u32 cost) {
      f32 v = velocity + AnimCodec_TranslationDelta(c.offset, c.fraction, c.width);
      f32 p = position + v;
      double e = std::fabs(static_cast<double>(p) - target);
      if (e < bestError || (e == bestError && cost < bestCost)) {
        bestError = e;
        best = c;
        bestSelector = selector;
        bestCost = cost;
        bestVelocity = v;
        bestPosition = p;
      }
    };
    // Repeating an earlier code costs just the two selector bits. The bound on pushed keeps out
    // entries that are still zero-filled.
    for (int h = 0; h < pushed && h < 3; ++h) consider(history[h], static_cast<u32>(h + 1), 2);
    // The short form: two selector bits, a 1 prefix, one offset bit and one fraction bit make 5.
    for (i32 o = -1; o <= 0; ++o)
      for (u32 f = 0; f <= 1; ++f) consider(Code{o, f, 1}, 0, 5);
    // Tries the offsets around floor(want) that lie within lo to hi, each with the fractions next
    // to its rounded one. For want = 1.25, offset 1 gives 127.75, so fractions 127-129 are tried;
    // offsets 0 and 2 have no fraction in range.
    auto fine = [&](i32 lo, i32 hi, u32 cost) {
      double base = std::floor(want);
      for (i32 o = static_cast<i32>(std::max<double>(lo, std::min<double>(hi, base - 1)));
           o <= static_cast<i32>(std::max<double>(lo, std::min<double>(hi, base + 1))); ++o) {
        long f0 = std::lround((want - o) * 511.0);
        for (long f = f0 - 1; f <= f0 + 1; ++f)
          if (f >= 0 && f <= 511) consider(Code{o, static_cast<u32>(f), 9}, 0, cost);
      }
    };
    // Both forms carry a 9-bit fraction. A 2-bit offset covers -1 to 2 for 15 bits in all, and an
    // 8-bit offset covers -128 to 127 for 21.
    fine(-1, 2, 15);
    fine(-128, 127, 21);
    // Selector 0 announces a new code in the values stream; 1-3 repeat a history entry and write
    // nothing there.
    selectors->Put(bestSelector, 2);
    if (bestSelector == 0) {
      // The prefix names the form: 1 for the short one, 01 for the 2-bit offset, 00 for the 8-bit
      // offset. Offsets are stored with their lower bound taken off, so they are never negative.
      if (best.width == 1) {
        values->Put(1, 1);
        values->Put(static_cast<u32>(best.offset + 1), 1);
        values->Put(best.fraction, 1);
      } else if (best.offset >= -1 && best.offset <= 2 && bestCost == 15) {
        values->Put(0, 1);
        values->Put(1, 1);
        values->Put(static_cast<u32>(best.offset + 1), 2);
        values->Put(best.fraction, 9);
      } else {
        values->Put(0, 1);
        values->Put(0, 1);
        values->Put(static_cast<u32>(best.offset + 128), 8);
        values->Put(best.fraction, 9);
      }
      // Only a new code enters the history; a repeated one does not move to the front. Selectors
      // are meaningful only to a reader that follows the same rule.
      history[2] = history[1];
      history[1] = history[0];
      history[0] = best;
      ++pushed;
    }
    velocity = bestVelocity;
    position = bestPosition;
  }
}

// ---- motions ----

struct ChunkPlan {
  // A bone id or an event channel. The two share one number space, so a chunk may hold both bone
  // keys and events.
  i32 id = 0;
  // Parallel to rotationWords: entry k of one belongs to entry k of the other.
  std::vector<u32> rotationFrames;
  std::vector<u32> rotationWords;
  std::vector<AnimBuildTranslationKey> translations;
  std::vector<AnimBuildEventKey> events;
  std::vector<u8> row;  // the plain timing row
};

struct MotionPlan {
  // Points into the caller's motions, which must stay in place until the motion is written.
  const AnimBuildMotion* source;
  std::vector<ChunkPlan> chunks;
};

// Always returns false, so that a check can report and leave in one statement. error may be null.
bool Fail(std::string* error, size_t motion, const std::string& why) {
  if (error) *error = "motion " + std::to_string(motion) + ": " + why;
  return false;
}

// Turns one motion into chunks in ascending id order. The chunks reach the plan only after the
// last check, so a refused motion leaves none there.
bool PlanMotion(const AnimBuildMotion& m, size_t index, const AnimBuildOptions& options, MotionPlan* plan,
                std::string* error) {
  plan->source = &m;
  if (m.frameCount < 2 || m.frameCount > 65535) return Fail(error, index, "frame count outside 2-65535");
  if (m.flags & ANIM_STATE_MASK) return Fail(error, index, "flags use the decode-state bits 8-11");
  // The ordered map matters beyond lookup: with bones 0, 1, 2 and so on all present, each chunk's
  // position equals its id, which WriteMotion needs for the short chunk header.
  std::map<i32, ChunkPlan> chunks;
  for (const AnimBuildBone& bone : m.bones) {
    // A bone without keys makes no chunk.
    if (bone.rotations.empty() && bone.translations.empty()) continue;
    ChunkPlan& c = chunks[bone.boneId];
    c.id = bone.boneId;
    if (!c.rotationFrames.empty() || !c.translations.empty()) return Fail(error, index, "a bone listed twice");
    // Rotation words are looked up in tables with one entry per bone. Chunks with only
    // translations or events never index those tables, so their ids are free.
    if (!bone.rotations.empty() && (bone.boneId < 0 || bone.boneId >= ANIMCODEC_BONE_COUNT))
      return Fail(error, index, "rotation keys on a bone outside 0-64");
    // Strictly ascending frames are needed twice: ReduceKeys divides by frame differences, and the
    // timing row has one bit per frame, so two keys on a frame would merge.
    for (size_t k = 0; k < bone.rotations.size(); ++k)
      if (bone.rotations[k].frame >= m.frameCount || (k && bone.rotations[k].frame <= bone.rotations[k - 1].frame))
        return Fail(error, index, "rotation key frames must ascend below the frame count");
    for (size_t k = 0; k < bone.translations.size(); ++k)
      if (bone.translations[k].frame >= m.frameCount ||
          (k && bone.translations[k].frame <= bone.translations[k - 1].frame))
        return Fail(error, index, "translation key frames must ascend below the frame count");
    std::vector<AnimBuildRotationKey> rotations =
        options.reduceKeys ? ReduceKeys(bone.rotations, RotationReproduced) : bone.rotations;
    c.translations = options.reduceKeys ? ReduceKeys(bone.translations, TranslationReproduced) : bone.translations;
    // Closed loop: each interior key composed onto the key the decoder
    // will have reconstructed.
    Quat previous{0, 0, 0, 1};
    for (size_t k = 0; k < rotations.size(); ++k) {
      // The first and last keys stand alone and the ones between are steps from the key before.
      // With one or two keys, none is a step.
      bool absolute = k == 0 || k + 1 == rotations.size();
      u32 word = NearestWord(ToQ(rotations[k].value), absolute ? nullptr : &previous);
      Quat d = AnimCodec_DecodeWord(word);
      previous = absolute ? d : AnimCodec_ComposeKey(previous, d);
      c.rotationFrames.push_back(rotations[k].frame);
      c.rotationWords.push_back(word);
    }
  }
  std::map<i32, u32> eventCounts;
  for (const AnimBuildEventKey& e : m.events) {
    if (e.frame >= m.frameCount) return Fail(error, index, "event key past the frame count");
    // Creates the chunk if no bone has this id, or adds the events to that bone's chunk.
    ChunkPlan& c = chunks[e.channel];
    c.id = e.channel;
    c.events.push_back(e);
    if (++eventCounts[e.channel] > MAX_EVENT_KEYS) return Fail(error, index, "more than 85 keys on an event channel");
  }
  if (eventCounts.size() > static_cast<size_t>(ANIMCODEC_MAX_EVENT_CHANNELS))
    return Fail(error, index, "more than 35 event channels");
  if (chunks.size() > 65535) return Fail(error, index, "too many chunks");
  // One bit per frame, rounded up to whole bytes: 24 frames take 3 bytes and 30 take 4.
  u32 rowBytes = (m.frameCount + 7) / 8;
  for (auto& [id, c] : chunks) {
    // Events may come in any order; those on the same frame keep the order they were given in.
    std::stable_sort(c.events.begin(), c.events.end(),
                     [](const AnimBuildEventKey& a, const AnimBuildEventKey& b) { return a.frame < b.frame; });
    c.row.assign(rowBytes, 0);
    // The highest bit is the earliest frame: frame 10 sets 0x20 in byte 1. Only rotation keys are
    // marked, so chunks without them keep a row of zeros.
    for (u32 f : c.rotationFrames) c.row[f / 8] |= static_cast<u8>(0x80u >> (f % 8));
    plan->chunks.push_back(std::move(c));
  }
  return true;
}

struct HuffmanCode {
  std::vector<std::vector<u8>> codes;  // per symbol, bits from the root
  // The number of bits in each code, kept apart for RowCost.
  std::vector<u32> lengths;
};

// Flattens the histogram until the codec's own build accepts it with no
// one-bit code, and works out the codes of that build.
bool MakeTimingCode(std::vector<u32>* histogram, HuffmanCode* code) {
  // Static storage is shared by all calls, so two threads must not run this at once.
  static AnimHuffmanPlan plan;
  std::vector<u8> scratch(ANIMCODEC_SCRATCH_SIZE);
  for (int attempt = 0; attempt < 64; ++attempt) {
    int r = AnimCodec_PlanHuffman(histogram->data(), static_cast<i32>(histogram->size()), ANIMCODEC_SCRATCH_SIZE,
                                  scratch.data(), &plan);
    bool oneBit = false;
    if (r == ANIMCODEC_OK)
      for (size_t s = 0; s < histogram->size(); ++s) oneBit |= plan.codeLength[s] == 1;
    if (r == ANIMCODEC_OK && !oneBit) {
      code->codes.assign(histogram->size(), {});
      code->lengths.assign(histogram->size(), 0);
      // Walks the tree from the root with an explicit stack. Node numbers below the symbol count
      // are leaves; going left adds a 0 to the path and going right a 1.
      std::vector<std::pair<u16, std::vector<u8>>> stack{{plan.root, {}}};
      while (!stack.empty()) {
        auto [node, path] = std::move(stack.back());
        stack.pop_back();
        if (node < histogram->size()) {
          code->lengths[node] = static_cast<u32>(path.size());
          code->codes[node] = path;
          continue;
        }
        std::vector<u8> l = path, rr = path;
        l.push_back(0);
        rr.push_back(1);
        stack.push_back({plan.left[node], l});
        stack.push_back({plan.right[node], rr});
      }
      return true;
    }
    // Halving evens out the counts and the added 1 lifts zeros: 1000 and 0 become 501 and 1, then
    // 251 and 1. The histogram changes in place, so the caller's copy is the one the codes were
    // made from.
    for (u32& f : *histogram) f = f / 2 + 1;
  }
  return false;
}

// The coded length of a row in bits, without the XOR flag, which costs the same either way.
u32 RowCost(const std::vector<u8>& row, const HuffmanCode& code) {
  u32 bits = 0;
  for (u8 b : row) bits += code.lengths[b];
  return bits;
}

// Put16 and Put32 overwrite bytes that must already exist. Put16 keeps only the low 16 bits, so
// sizes are checked against 65535 before they get here.
void Put16(std::vector<u8>* out, size_t at, u32 v) { WriteLE16(out->data() + at, static_cast<u16>(v)); }
void Put32(std::vector<u8>* out, size_t at, u32 v) { WriteLE32(out->data() + at, v); }
// Alignment counts from the start of the motion's own bytes.
void PadTo(std::vector<u8>* out, size_t alignment) {
  while (out->size() % alignment) out->push_back(0);
}
void Append(std::vector<u8>* out, const std::vector<u8>& bytes) { out->insert(out->end(), bytes.begin(), bytes.end()); }

// The smallest width, at least 1, that can number range different entries: 2 needs 1 bit, 3 needs
// 2, and 257 needs 9.
u32 WidthFor(u32 range) {
  u32 w = 1;
  while (w < 32 && (u64{1} << w) < range) ++w;
  return w;
}

// Writes the header, sections A, B and C, then each chunk with its streams and events. bank,
// globalIndex and code must come from the same set of plans: an index missing from globalIndex
// would be written as a local one.
bool WriteMotion(const MotionPlan& plan, size_t index, const AnimBuildBank& bank,
                 const std::array<std::map<u32, u32>, ANIMCODEC_BONE_COUNT>& globalIndex, const HuffmanCode& code,
                 std::vector<u8>* out, std::string* error) {
  const AnimBuildMotion& m = *plan.source;
  // Section C: the words no global codebook holds, in order of first use.
  std::vector<u32> local;
  std::map<u32, u32> localIndex;
  u32 rotationChannels = 0, rotationKeys = 0, translationChannels = 0, translationKeys = 0;
  u32 eventChannels = 0, eventKeys = 0;
  bool anyRotation = false;
  for (const ChunkPlan& c : plan.chunks) {
    // globalIndex is indexed only inside this loop, so a chunk without rotation words may have an
    // id outside the bone range.
    for (u32 w : c.rotationWords)
      if (!globalIndex[c.id].count(w) && !localIndex.count(w)) {
        localIndex[w] = static_cast<u32>(local.size());
        local.push_back(w);
      }
    if (!c.rotationWords.empty()) {
      anyRotation = true;
      ++rotationChannels;
      rotationKeys += static_cast<u32>(c.rotationWords.size());
    }
    if (!c.translations.empty()) {
      ++translationChannels;
      translationKeys += static_cast<u32>(c.translations.size());
    }
    if (!c.events.empty()) {
      ++eventChannels;
      eventKeys += static_cast<u32>(c.events.size());
    }
  }
  if (local.size() > 65535) return Fail(error, index, "local codebook over 65535 words");

  // Sections A and B: every chunk's row, XOR with the previous one when
  // that codes shorter (never on chunk 0).
  BitWriter sectionA, sectionB;
  // Without rotations there are no rows to code: section A stays empty and section B still gets
  // its one bit per chunk.
  if (anyRotation) {
    for (size_t i = 0; i < plan.chunks.size(); ++i) {
      const std::vector<u8>& row = plan.chunks[i].row;
      std::vector<u8> stored = row;
      bool useXor = false;
      if (i > 0) {
        std::vector<u8> x = row;
        // The XOR is with the plain row of the chunk before, not its stored form. Two bones keyed
        // on the same frames give all zeros.
        for (size_t b = 0; b < x.size(); ++b) x[b] ^= plan.chunks[i - 1].row[b];
        if (RowCost(x, code) < RowCost(row, code)) {
          stored = x;
          useXor = true;
        }
      }
      sectionB.Put(useXor ? 1 : 0, 1);
      // The codes of all rows run on in one bit stream, with no padding between rows.
      for (u8 b : stored)
        for (u8 bit : code.codes[b]) sectionA.Put(bit, 1);
    }
  } else {
    for (size_t i = 0; i < plan.chunks.size(); ++i) sectionB.Put(0, 1);
  }
  if (sectionA.bytes.size() > 65535 || sectionB.bytes.size() > 65535)
    return Fail(error, index, "timing sections over 65535 bytes");

  out->assign(CANIM_HEADER_SIZE, 0);
  Put32(out, CANIM_OFS_FLAGS, m.flags);
  Put16(out, CANIM_OFS_FRAME_COUNT, m.frameCount);
  // 16.16 fixed point: 1.5 becomes 98304.
  Put32(out, CANIM_OFS_DURATION, static_cast<u32>(std::lround(static_cast<double>(m.duration) * 65536.0)));
  // Going through a signed integer keeps negative values as two's complement: -1.0 is stored as
  // 0xFFFF0000.
  Put32(out, CANIM_OFS_VALUE2, static_cast<u32>(static_cast<i32>(std::lround(static_cast<double>(m.value2) * 65536.0))));
  Put32(out, CANIM_OFS_VALUE3, static_cast<u32>(static_cast<i32>(std::lround(static_cast<double>(m.value3) * 65536.0))));
  Put16(out, CANIM_OFS_ROTATION_CHANNELS, rotationChannels);
  Put32(out, CANIM_OFS_ROTATION_KEYS, rotationKeys);
  Put16(out, CANIM_OFS_TRANSLATION_CHANNELS, translationChannels);
  Put32(out, CANIM_OFS_TRANSLATION_KEYS, translationKeys);
  Put16(out, CANIM_OFS_EVENT_CHANNELS, eventChannels);
  Put32(out, CANIM_OFS_EVENT_KEYS, eventKeys);
  Put16(out, CANIM_OFS_SECTION_A_SIZE, static_cast<u32>(sectionA.bytes.size()));
  Put16(out, CANIM_OFS_SECTION_B_SIZE, static_cast<u32>(sectionB.bytes.size()));
  Put16(out, CANIM_OFS_SECTION_C_WORDS, static_cast<u32>(local.size()));
  Put16(out, CANIM_OFS_CHUNK_COUNT, static_cast<u32>(plan.chunks.size()));
  Append(out, sectionA.bytes);
  Append(out, sectionB.bytes);
  // The 32-bit words start on a multiple of four. Without them an even offset is enough for the
  // 16-bit chunk words that follow.
  if (!local.empty()) {
    PadTo(out, 4);
    for (u32 w : local) {
      out->resize(out->size() + 4);
      Put32(out, out->size() - 4, w);
    }
  } else {
    PadTo(out, 2);
  }

  for (size_t i = 0; i < plan.chunks.size(); ++i) {
    const ChunkPlan& c = plan.chunks[i];
    // Ids outside the bone range have no codebook to look at.
    u32 globalCount = static_cast<u32>(c.id >= 0 && c.id < ANIMCODEC_BONE_COUNT ? bank.codebooks[c.id].size() : 0);
    u32 width = 0;
    BitWriter s[CANIM_STREAM_COUNT];
    if (!c.rotationWords.empty()) {
      // Indexes run through the bone's global words first and then the motion's local ones. With 8
      // global and 3 local words there are 11 entries and 4 bits each, and local word 2 is index
      // 10.
      width = WidthFor(globalCount + static_cast<u32>(local.size()));
      if (width > ANIMCODEC_MAX_INDEX_WIDTH) return Fail(error, index, "codebooks need indexes over 25 bits");
      for (u32 w : c.rotationWords) {
        auto g = globalIndex[c.id].find(w);
        s[0].Put(g != globalIndex[c.id].end() ? g->second : globalCount + localIndex.at(w), width);
      }
    }
    u32 lastFrame = 0;
    if (!c.translations.empty()) {
      // Stream 0 holds the rotation indexes. x, y and z then take a pair each, values in 1, 3 and
      // 5 and selectors in 2, 4 and 6; streams 7 and 8 hold the translation timing.
      for (int component = 0; component < 3; ++component) {
        std::vector<f32> targets;
        for (const AnimBuildTranslationKey& k : c.translations)
          targets.push_back(component == 0 ? k.value.x : component == 1 ? k.value.y : k.value.z);
        EncodeComponent(targets, &s[1 + 2 * component], &s[2 + 2 * component]);
      }
      lastFrame = c.translations.back().frame;
      // The key mask ends with the byte of the last key, not of the last frame: a last key on
      // frame 20 needs 3 bytes.
      std::vector<u8> masks((lastFrame / 8) + 1, 0);
      for (const AnimBuildTranslationKey& k : c.translations) masks[k.frame / 8] |= static_cast<u8>(0x80u >> (k.frame % 8));
      // A mask byte equal to the one before costs a single bit, and a new one costs 9. Starting
      // from 0 makes empty bytes before the first key cheap as well.
      u8 previous = 0;
      for (u8 mask : masks) {
        if (mask == previous) {
          s[7].Put(1, 1);
        } else {
          s[7].Put(0, 1);
          s[8].Put(mask, 8);
          previous = mask;
        }
      }
    }
    for (int k = 0; k < CANIM_STREAM_COUNT; ++k)
      if (s[k].bytes.size() > 65535) return Fail(error, index, "a chunk stream over 65535 bytes");
    // The short header has room only for the index width and the size of stream 0. It serves a
    // chunk whose id is its position, that has rotations alone and whose stream fits the size
    // field; otherwise the extension spells out the id and the sizes.
    bool extended = c.id != static_cast<i32>(i) || !c.translations.empty() || !c.events.empty() ||
                    s[0].bytes.size() > CANIM_CHUNK_S0_MASK;
    size_t at = out->size();
    out->resize(at + 2);
    u32 word = width | (extended ? CANIM_CHUNK_EXTENDED : static_cast<u32>(s[0].bytes.size()) << CANIM_CHUNK_S0_SHIFT);
    Put16(out, at, word);
    if (extended) {
      PadTo(out, 4);
      // Taken after the padding, since the extension starts on a multiple of four and not always
      // right behind the chunk word.
      size_t ext = out->size();
      out->resize(ext + CANIM_EXTENSION_SIZE, 0);
      Put32(out, ext + CANIM_EXT_OFS_BONE, static_cast<u32>(c.id));
      for (int k = 0; k < CANIM_STREAM_COUNT; ++k)
        Put16(out, ext + CANIM_EXT_OFS_STREAMS + 2 * k, static_cast<u32>(s[k].bytes.size()));
      Put16(out, ext + CANIM_EXT_OFS_LAST_FRAME, lastFrame);
      (*out)[ext + CANIM_EXT_OFS_EVENT_BYTES] = static_cast<u8>(3 * c.events.size());
    }
    // Each stream starts on a byte of its own. With the short header, streams 1 to 8 are empty
    // here.
    for (int k = 0; k < CANIM_STREAM_COUNT; ++k) Append(out, s[k].bytes);
    if (!c.events.empty()) {
      // The event records begin at an even offset, each with a 16-bit frame and then the state
      // byte.
      PadTo(out, 2);
      for (const AnimBuildEventKey& e : c.events) {
        size_t r = out->size();
        out->resize(r + CANIM_EVENT_RECORD_SIZE, 0);
        Put16(out, r, e.frame);
        (*out)[r + 2] = e.state;
      }
    }
    // Keeps the next chunk's 16-bit word at an even offset.
    PadTo(out, 2);
  }
  return true;
}

}  // namespace

// Stops at the first motion that cannot be encoded. After a failure past the planning step the
// bank may hold part of its new contents, so it should be used only when this returns true.
bool AnimBuild_EncodeBank(const std::vector<AnimBuildMotion>& motions, const AnimBuildOptions& options,
                          AnimBuildBank* bank, std::string* error) {
  std::vector<MotionPlan> plans(motions.size());
  for (size_t i = 0; i < motions.size(); ++i)
    if (!PlanMotion(motions[i], i, options, &plans[i], error)) return false;

  // Global codebooks: per bone, the words the bank uses most (ties to the
  // lower word), those used at least minGlobalUses times.
  std::array<std::map<u32, u32>, ANIMCODEC_BONE_COUNT> uses, globalIndex;
  // Counts how often each bone uses each word over the whole bank. Chunks outside the bone range
  // have no words, so uses is not indexed with their ids.
  for (const MotionPlan& p : plans)
    for (const ChunkPlan& c : p.chunks)
      for (u32 w : c.rotationWords) ++uses[c.id][w];
  for (int bone = 0; bone < ANIMCODEC_BONE_COUNT; ++bone) {
    // The map yields words in ascending order and the sort is stable, which is what puts the lower
    // word first among equal counts and makes the result repeatable.
    std::vector<std::pair<u32, u32>> ranked(uses[bone].begin(), uses[bone].end());
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    bank->codebooks[bone].clear();
    for (const auto& [word, count] : ranked) {
      // Counts only fall from here on, so the first word below the minimum ends the list.
      if (bank->codebooks[bone].size() >= options.maxGlobalWords || count < options.minGlobalUses) break;
      // The index is the word's position in the codebook, so it is taken before the word is
      // appended.
      globalIndex[bone][word] = static_cast<u32>(bank->codebooks[bone].size());
      bank->codebooks[bone].push_back(word);
    }
  }

  // The timing histogram of all rows.
  bank->histogram.assign(ANIMCODEC_MAX_SYMBOLS, 0);
  for (const MotionPlan& p : plans) {
    bool anyRotation = false;
    for (const ChunkPlan& c : p.chunks) anyRotation |= !c.rotationWords.empty();
    // WriteMotion codes no rows for a motion without rotations, so its zero rows must not weigh on
    // the code.
    if (!anyRotation) continue;
    for (const ChunkPlan& c : p.chunks)
      for (u8 b : c.row) ++bank->histogram[b];
  }
  HuffmanCode code;
  // May flatten the histogram; the bank keeps the flattened one, which matches the codes used
  // below.
  if (!MakeTimingCode(&bank->histogram, &code)) {
    if (error) *error = "the timing histogram cannot be flattened into a code";
    return false;
  }

  bank->motions.assign(motions.size(), {});
  for (size_t i = 0; i < plans.size(); ++i)
    if (!WriteMotion(plans[i], i, *bank, globalIndex, code, &bank->motions[i], error)) return false;
  return true;
}

// The words in little-endian order, with no count or header.
std::vector<u8> AnimBuild_WordFile(const std::vector<u32>& words) {
  std::vector<u8> out(4 * words.size());
  for (size_t i = 0; i < words.size(); ++i) WriteLE32(out.data() + 4 * i, words[i]);
  return out;
}

// The same arguments always give the same motion. Every bone has a rotation key on every frame,
// swinging about a fixed axis at 60 frames a second. frameCount must be at least 1, as the last
// frame is worked out as frameCount - 1.
AnimBuildMotion AnimBuild_SyntheticMotion(u32 seed, u32 boneCount, u32 frameCount, u32 eventChannels) {
  AnimBuildMotion m;
  m.frameCount = frameCount;
  // From the first frame to the last: 24 frames span 23/60 s.
  m.duration = static_cast<f32>(frameCount - 1) / 60.0f;
  m.flags = 0x2;
  // A hash of seed, bone and k that yields a fraction from 0 up to but not including 1; each k
  // gives the bone another value.
  auto phase = [seed](u32 bone, u32 k) {
    u32 h = (seed + 1) * 2654435761u ^ (bone + 1) * 40503u ^ (k + 1) * 2246822519u;
    h ^= h >> 13;
    h *= 3266489917u;
    h ^= h >> 16;
    return static_cast<double>(h % 10000) / 10000.0;
  };
  for (u32 bone = 0; bone < boneCount; ++bone) {
    AnimBuildBone b;
    b.boneId = static_cast<i32>(bone);
    double ax = phase(bone, 1) - 0.5, ay = phase(bone, 2) - 0.5, az = phase(bone, 3) - 0.5;
    // The small term keeps the division defined if all three components are zero.
    double len = std::sqrt(ax * ax + ay * ay + az * az) + 1e-9;
    ax /= len;
    ay /= len;
    az /= len;
    double base = 2.0 * phase(bone, 4) - 1.0;   // radians
    double swing = 0.6 * phase(bone, 5);         // radians
    double speed = 1.0 + 3.0 * phase(bone, 6);   // radians a second
    for (u32 f = 0; f < frameCount; ++f) {
      double t = f / 60.0;
      double angle = base + swing * std::sin(speed * t + 6.28 * phase(bone, 7));
      // A quaternion holds the sine and cosine of half the angle.
      double s = std::sin(angle / 2);
      b.rotations.push_back(AnimBuildRotationKey{
          f, Quat{static_cast<f32>(ax * s), static_cast<f32>(ay * s), static_cast<f32>(az * s),
                  static_cast<f32>(std::cos(angle / 2))}});
    }
    if (bone < 2) {
      for (u32 f = 0; f < frameCount; ++f) {
        double t = f / 60.0;
        b.translations.push_back(AnimBuildTranslationKey{
            f, Vec3{static_cast<f32>(3.0 * t + 0.2 * std::sin(4 * t + phase(bone, 8))),
                    static_cast<f32>(0.5 * std::cos(3 * t + phase(bone, 9))),
                    static_cast<f32>(3.0 + 0.1 * std::sin(7 * t))}});
      }
    }
    m.bones.push_back(std::move(b));
  }
  // Each channel, from 100 up, gets a key on the first and on the last frame; the last state
  // alternates between channels.
  for (u32 e = 0; e < eventChannels; ++e) {
    m.events.push_back(AnimBuildEventKey{static_cast<i32>(100 + e), 0, 1});
    m.events.push_back(AnimBuildEventKey{static_cast<i32>(100 + e), frameCount - 1, static_cast<u8>(e & 1)});
  }
  return m;
}

// Reads one directive per line and appends to motions and names, which keep what was read before a
// bad line. Key order and ranges are not checked here but in PlanMotion.
bool AnimBuild_ParseSource(const std::string& text, std::vector<AnimBuildMotion>* motions,
                           std::vector<std::string>* names, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const char* why) {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    // Everything from # on is dropped, so a line with only a comment counts as blank but still has
    // its number.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string directive;
    if (!(words >> directive)) continue;
    if (directive == "motion") {
      std::string name;
      AnimBuildMotion m;
      if (!(words >> name >> m.frameCount >> m.duration)) return fail("motion NAME FRAMES DURATION [FLAGS]");
      // The flags are optional and read as hexadecimal; if the line ends before them, the default
      // stays. The stream lives for this line only, so the hex mode does not carry over.
      words >> std::hex >> m.flags;
      motions->push_back(m);
      names->push_back(name);
      continue;
    }
    if (motions->empty()) return fail("a key before the first motion");
    // Key lines belong to the motion named last.
    AnimBuildMotion& m = motions->back();
    // Finds the bone or adds it, so its rot and pos lines gather in one entry; PlanMotion refuses
    // a bone listed twice. The reference holds only until another bone is added.
    auto boneOf = [&m](i32 id) -> AnimBuildBone& {
      for (AnimBuildBone& b : m.bones)
        if (b.boneId == id) return b;
      m.bones.push_back(AnimBuildBone{id, {}, {}});
      return m.bones.back();
    };
    if (directive == "rot") {
      i32 bone;
      AnimBuildRotationKey k;
      if (!(words >> bone >> k.frame >> k.value.x >> k.value.y >> k.value.z >> k.value.w))
        return fail("rot BONE FRAME X Y Z W");
      boneOf(bone).rotations.push_back(k);
    } else if (directive == "pos") {
      i32 bone;
      AnimBuildTranslationKey k;
      if (!(words >> bone >> k.frame >> k.value.x >> k.value.y >> k.value.z)) return fail("pos BONE FRAME X Y Z");
      boneOf(bone).translations.push_back(k);
    } else if (directive == "event") {
      AnimBuildEventKey k;
      u32 state;
      if (!(words >> k.channel >> k.frame >> state)) return fail("event CHANNEL FRAME STATE");
      // Any state other than 0 is stored as 1.
      k.state = static_cast<u8>(state != 0);
      m.events.push_back(k);
    } else {
      return fail("unknown directive");
    }
  }
  return true;
}

namespace {

// Packs one motion with all it needs for decoding: a 16-bit symbol count and the histogram, the
// number of codebooks, each non-empty one with its bone and 16-bit length, then the motion's bytes
// up to the end.
std::vector<u8> CanimSeed(const AnimBuildBank& bank, size_t motion) {
  std::vector<u8> out(2);
  WriteLE16(out.data(), static_cast<u16>(bank.histogram.size()));
  Append(&out, AnimBuild_WordFile(bank.histogram));
  u8 books = 0;
  for (const auto& b : bank.codebooks) books += !b.empty();
  out.push_back(books);
  for (int bone = 0; bone < ANIMCODEC_BONE_COUNT; ++bone) {
    const std::vector<u32>& b = bank.codebooks[bone];
    if (b.empty()) continue;
    out.push_back(static_cast<u8>(bone));
    // The length as two bytes, low byte first.
    out.push_back(static_cast<u8>(b.size()));
    out.push_back(static_cast<u8>(b.size() >> 8));
    Append(&out, AnimBuild_WordFile(b));
  }
  Append(&out, bank.motions[motion]);
  return out;
}

// The small banks of the seed corpora.
AnimBuildBank SeedBank(int which) {
  std::vector<AnimBuildMotion> motions;
  AnimBuildOptions options;
  // With at most 8 global words per bone, the remaining words go to the motions' local codebooks.
  options.maxGlobalWords = 8;
  if (which == 0) {
    motions.push_back(AnimBuild_SyntheticMotion(1, 3, 24, 2));
    motions.push_back(AnimBuild_SyntheticMotion(2, 3, 24, 0));
  } else {
    AnimBuildMotion two;  // F = 2, events only and one still bone
    two.frameCount = 2;
    // The second key is a turn of 45 degrees about z: 0.3826834 is the sine of 22.5.
    two.bones.push_back(AnimBuildBone{0, {{0, Quat{0, 0, 0, 1}}, {1, Quat{0, 0, 0.3826834f, 0.9238795f}}}, {}});
    two.events.push_back(AnimBuildEventKey{90, 1, 1});
    motions.push_back(two);
    // A motion without bones, which takes the path with no coded timing rows.
    AnimBuildMotion events;
    events.frameCount = 30;
    events.events.push_back(AnimBuildEventKey{94, 0, 1});
    events.events.push_back(AnimBuildEventKey{94, 29, 0});
    motions.push_back(events);
    // No global codebooks at all, so each rotation index points into the local one.
    options.maxGlobalWords = 0;
  }
  AnimBuildBank bank;
  std::string error;
  AnimBuild_EncodeBank(motions, options, &bank, &error);
  return bank;
}

}  // namespace

// Gives named seed files for one target. A target other than the two below gets an empty list.
std::vector<std::pair<std::string, std::vector<u8>>> AnimBuild_FuzzSeeds(const std::string& target) {
  std::vector<std::pair<std::string, std::vector<u8>>> seeds;
  AnimBuildBank moving = SeedBank(0), small = SeedBank(1);
  if (target == "canim") {
    seeds.push_back({"three_bones_moving_events.bin", CanimSeed(moving, 0)});
    seeds.push_back({"three_bones_moving.bin", CanimSeed(moving, 1)});
    seeds.push_back({"two_frames_one_bone.bin", CanimSeed(small, 0)});
    seeds.push_back({"events_only.bin", CanimSeed(small, 1)});
  } else if (target == "animhist") {
    seeds.push_back({"moving_bank.th", AnimBuild_WordFile(moving.histogram)});
    seeds.push_back({"small_bank.th", AnimBuild_WordFile(small.histogram)});
    // The smallest of the three: a histogram of three equal counts, given directly and not taken
    // from a bank.
    seeds.push_back({"three_symbols.th", AnimBuild_WordFile({1, 1, 1})});
  }
  return seeds;
}
