#include "anim/animcodec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/mem.h"

// The codec's shared tables: built once during the animation data set-up
// and kept for the rest of the program; never saved.
namespace {

AnimHuffmanTables sHuff;
bool sHuffBuilt = false;
u32 sLookup[4096];
u8 sCodeLength[ANIMCODEC_MAX_SYMBOLS];
AnimHuffmanPlan sPlan;  // working space of a build

i32 sBookCount[ANIMCODEC_BONE_COUNT];
const u32* sBookWords[ANIMCODEC_BONE_COUNT];

constexpr u32 NONE_FREQUENCY = 0xFFFFFFFFu;
constexpr u32 MAX_ROW_BYTES = 8192;  // ceil(65535 / 8)

const char* const kResultNames[] = {
    "ok",                              // ANIMCODEC_OK
    "header shorter than 56 bytes",    // ANIMCODEC_ERR_SHORT_HEADER
    "frame count below 2",             // ANIMCODEC_ERR_FRAME_COUNT
    "section past the end",            // ANIMCODEC_ERR_SECTION_PAST_END
    "chunk past the end",              // ANIMCODEC_ERR_CHUNK_PAST_END
    "index width outside 1-25",        // ANIMCODEC_ERR_INDEX_WIDTH
    "rotation index stream too short", // ANIMCODEC_ERR_SHORT_S0
    "timing stream too short",         // ANIMCODEC_ERR_TIMING_STREAM
    "key on a frame past the motion",  // ANIMCODEC_ERR_FRAME_RANGE
    "translation timing too short",    // ANIMCODEC_ERR_TRANSLATION_TIMING
    "translation stream too short",    // ANIMCODEC_ERR_VALUE_STREAM
    "totals disagree with the chunks", // ANIMCODEC_ERR_TOTALS
    "more than 35 event channels",     // ANIMCODEC_ERR_EVENT_CHANNELS
    "decoded size too large",          // ANIMCODEC_ERR_TOO_LARGE
    "timing code not built",           // ANIMCODEC_ERR_NO_TABLES
    "output buffer too small",         // ANIMCODEC_ERR_OUTPUT
    "rotation index past the codebooks", // ANIMCODEC_ERR_ROTATION_INDEX
    "histogram needs 2-256 symbols",   // ANIMCODEC_ERR_SYMBOL_COUNT
    "symbol list overflow",            // ANIMCODEC_ERR_SYMBOL_LIST
};
static_assert(sizeof(kResultNames) / sizeof(kResultNames[0]) == ANIMCODEC_RESULT_COUNT);

inline u32 Align(u32 v, u32 a) { return (v + a - 1) & ~(a - 1); }

// The stored header's fields.
struct MotionInfo {
  u32 frameCount;
  u32 rotationChannels, rotationKeys;
  u32 translationChannels, translationKeys;
  u32 eventChannels, eventKeys;
  u32 aOffset, aSize, bOffset, bSize, cOffset, cWords, chunkCount;
  u32 chunksOffset;
};

void ReadMotionInfo(const u8* m, MotionInfo* info) {
  info->frameCount = ReadLE16(m + CANIM_OFS_FRAME_COUNT);
  info->rotationChannels = ReadLE16(m + CANIM_OFS_ROTATION_CHANNELS);
  info->rotationKeys = ReadLE32(m + CANIM_OFS_ROTATION_KEYS);
  info->translationChannels = ReadLE16(m + CANIM_OFS_TRANSLATION_CHANNELS);
  info->translationKeys = ReadLE32(m + CANIM_OFS_TRANSLATION_KEYS);
  info->eventChannels = ReadLE16(m + CANIM_OFS_EVENT_CHANNELS);
  info->eventKeys = ReadLE32(m + CANIM_OFS_EVENT_KEYS);
  info->aSize = ReadLE16(m + CANIM_OFS_SECTION_A_SIZE);
  info->bSize = ReadLE16(m + CANIM_OFS_SECTION_B_SIZE);
  info->cWords = ReadLE16(m + CANIM_OFS_SECTION_C_WORDS);
  info->chunkCount = ReadLE16(m + CANIM_OFS_CHUNK_COUNT);
  info->aOffset = CANIM_HEADER_SIZE;
  info->bOffset = info->aOffset + info->aSize;
  u32 afterB = info->bOffset + info->bSize;
  // Offsets count from the motion's start; motions sit 4-aligned, so they
  // align exactly like the addresses.
  if (info->cWords != 0) {
    info->cOffset = Align(afterB, 4);
    info->chunksOffset = info->cOffset + 4 * info->cWords;
  } else {
    info->cOffset = afterB;
    info->chunksOffset = Align(afterB, 2);
  }
}

// One chunk's fields and the offsets of its streams.
struct ChunkInfo {
  u32 offset;       // of the chunk word
  u32 width;        // W
  bool extended;
  i32 boneId;
  u32 streamSize[CANIM_STREAM_COUNT];
  u32 streamOffset[CANIM_STREAM_COUNT];
  u32 lastFrame;
  u32 eventBytes;   // E
  u32 eventOffset;
  u32 end;          // one past the chunk's last byte
};

// Parses the chunk at offset (chunk index given); every byte it covers must
// lie below size. -> false when it does not.
bool ParseChunk(const u8* m, u64 size, u32 offset, u32 index, ChunkInfo* c) {
  if (u64{offset} + 2 > size) return false;
  u32 word = ReadLE16(m + offset);
  c->offset = offset;
  c->width = word & CANIM_CHUNK_WIDTH_MASK;
  c->extended = (word & CANIM_CHUNK_EXTENDED) != 0;
  u64 data;
  if (c->extended) {
    u64 ext = Align(offset + 2, 4);
    if (ext + CANIM_EXTENSION_SIZE > size) return false;
    const u8* e = m + ext;
    c->boneId = static_cast<i32>(ReadLE32(e + CANIM_EXT_OFS_BONE));
    for (int s = 0; s < CANIM_STREAM_COUNT; ++s) c->streamSize[s] = ReadLE16(e + CANIM_EXT_OFS_STREAMS + 2 * s);
    c->lastFrame = ReadLE16(e + CANIM_EXT_OFS_LAST_FRAME);
    c->eventBytes = e[CANIM_EXT_OFS_EVENT_BYTES];
    data = ext + CANIM_EXTENSION_SIZE;
  } else {
    c->boneId = static_cast<i32>(index);
    c->streamSize[0] = (word >> CANIM_CHUNK_S0_SHIFT) & CANIM_CHUNK_S0_MASK;
    for (int s = 1; s < CANIM_STREAM_COUNT; ++s) c->streamSize[s] = 0;
    c->lastFrame = 0;
    c->eventBytes = 0;
    data = offset + 2;
  }
  for (int s = 0; s < CANIM_STREAM_COUNT; ++s) {
    c->streamOffset[s] = static_cast<u32>(data);
    data += c->streamSize[s];
  }
  u64 end = data;
  if (c->eventBytes != 0) {
    u64 records = (data + 1) & ~u64{1};
    c->eventOffset = static_cast<u32>(records);
    end = records + u64{c->eventBytes / 3} * CANIM_EVENT_RECORD_SIZE;
  } else {
    c->eventOffset = static_cast<u32>(data);
  }
  if (end > size) return false;
  c->end = static_cast<u32>(end);
  return true;
}

inline u32 NextChunkOffset(const ChunkInfo& c) { return Align(c.end, 2); }

inline u32 StreamBit(const u8* s, u32 bit) { return (s[bit >> 3] >> (7 - (bit & 7))) & 1u; }

// The rotation timing rows: one continuous Huffman-coded bit stream through
// section A. Bits past the section read as 0, but a symbol that a row uses
// must end inside it.
struct TimingReader {
  const u8* a;
  u32 sizeBits;
  u32 position;         // next lookup
  const u8* pending;    // symbols of the last lookup not used yet
  u32 pendingCount;
  u32 pendingPosition;  // where the first pending symbol's code starts

  void Init(const u8* section, u32 bytes) {
    a = section;
    sizeBits = bytes * 8;
    position = 0;
    pending = nullptr;
    pendingCount = 0;
    pendingPosition = 0;
  }

  u32 Peek12(u32 bit) const {
    u32 v = 0;
    u32 byte = bit >> 3;
    for (u32 i = 0; i < 3; ++i) {
      u32 b = byte + i;
      v = (v << 8) | (b < (sizeBits >> 3) ? a[b] : 0u);
    }
    return (v >> (12 - (bit & 7))) & 0xFFF;
  }

  // -> false when section A ends inside a needed code.
  bool FillRow(u8* row, u32 length) {
    const u16* left = sHuff.left;
    const u16* right = sHuff.right;
    u32 leaves = static_cast<u32>(sHuff.symbolCount);
    u32 i = 0;
    while (i < length) {
      if (pendingCount != 0) {
        u8 s = *pending++;
        --pendingCount;
        pendingPosition += sCodeLength[s];
        if (pendingPosition > sizeBits) return false;
        row[i++] = s;
        continue;
      }
      u32 entry = sLookup[Peek12(position)];
      u32 count = AnimHuffman_EntryCount(entry);
      if (count == 0) {
        u32 node = AnimHuffman_EntryNode(entry);
        u32 bit = position + 12;
        while (node >= leaves) {
          if (bit >= sizeBits) return false;
          u16 child = StreamBit(a, bit++) ? right[node] : left[node];
          if (child == ANIMCODEC_NO_CHILD) return false;
          node = child;
        }
        if (bit > sizeBits) return false;
        row[i++] = static_cast<u8>(node);
        position = bit;
      } else {
        pending = sHuff.list + AnimHuffman_EntryFirst(entry);
        pendingCount = count;
        pendingPosition = position;
        position += 12 - AnimHuffman_EntryLeftover(entry);
      }
    }
    return true;
  }
};

// A bounded bit cursor over one stream of a chunk.
struct BitCursor {
  const u8* s;
  u32 sizeBits;
  u32 bit;
  bool ok;
  void Init(const u8* stream, u32 bytes) {
    s = stream;
    sizeBits = bytes * 8;
    bit = 0;
    ok = true;
  }
  u32 Read(u32 width) {
    if (!ok || bit + width > sizeBits) {
      ok = false;
      return 0;
    }
    u32 v = AnimCodec_ReadBits(s, bit, bit + width - 1);
    bit += width;
    return v;
  }
};

// A translation code: delta = offset + fraction / (2^width - 1).
struct TranslationCode {
  i32 offset;
  u32 fraction;
  u32 width;
};

// One component of a translation channel: the selectors pick a new code or
// one of the last three; the deltas are integrated twice.
struct ComponentReader {
  BitCursor values, selectors;
  TranslationCode history[3];
  f32 velocity, position;

  void Init(const u8* m, const ChunkInfo& c, int component) {
    values.Init(m + c.streamOffset[1 + 2 * component], c.streamSize[1 + 2 * component]);
    selectors.Init(m + c.streamOffset[2 + 2 * component], c.streamSize[2 + 2 * component]);
    // The format leaves the history before the first new code open: zero
    // codes (delta 0). Our encoder never uses an entry it has not pushed.
    for (TranslationCode& h : history) h = TranslationCode{0, 0, 1};
    velocity = 0.0f;
    position = 0.0f;
  }

  // -> false when a stream ends early.
  bool Next(f32* out) {
    u32 selector = selectors.Read(2);
    TranslationCode code;
    if (selector == 0) {
      if (values.Read(1)) {
        code.offset = -1 + static_cast<i32>(values.Read(1));
        code.fraction = values.Read(1);
        code.width = 1;
      } else if (values.Read(1)) {
        code.offset = -1 + static_cast<i32>(values.Read(2));
        code.fraction = values.Read(9);
        code.width = 9;
      } else {
        code.offset = -128 + static_cast<i32>(values.Read(8));
        code.fraction = values.Read(9);
        code.width = 9;
      }
      history[2] = history[1];
      history[1] = history[0];
      history[0] = code;
    } else {
      code = history[selector - 1];
    }
    if (!values.ok || !selectors.ok) return false;
    f32 delta = AnimCodec_TranslationDelta(code.offset, code.fraction, code.width);
    velocity = velocity + delta;
    position = position + velocity;
    *out = position;
    return true;
  }
};

// The translation key frames of a chunk: one S7 bit per group of 8 frames
// (1 = the previous mask again), a new S8 mask byte otherwise. Calls
// emit(frame) per key. -> false when S7 or S8 runs out.
template <typename Emit>
bool WalkTranslationTiming(const u8* m, const ChunkInfo& c, Emit emit) {
  const u8* repeat = m + c.streamOffset[7];
  const u8* masks = m + c.streamOffset[8];
  u32 repeatBits = c.streamSize[7] * 8;
  u32 maskBytes = c.streamSize[8];
  u32 group = 0, maskIndex = 0, mask = 0;
  for (u32 frame = 0; frame <= c.lastFrame; ++group) {
    if (group >= repeatBits) return false;
    if (!StreamBit(repeat, group)) {
      if (maskIndex >= maskBytes) return false;
      mask = masks[maskIndex++];
    }
    for (int b = 7; b >= 0; --b, ++frame)
      if (mask & (1u << b)) emit(frame);
  }
  return true;
}

inline u32 CountBits(u8 v) { return static_cast<u32>(__builtin_popcount(v)); }

inline f32 KeyTime(u32 frame, u32 frameCount) {
  return static_cast<f32>(frame) / static_cast<f32>(frameCount - 1);
}

inline Quat Normalized(const Quat& q) {
  f32 d = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (d <= 0.0f) return q;
  f32 s = 1.0f / std::sqrt(d);
  return Quat{q.x * s, q.y * s, q.z * s, q.w * s};
}

}  // namespace

const char* AnimCodec_ResultName(int result) {
  if (result < 0 || result >= ANIMCODEC_RESULT_COUNT) return "unknown";
  return kResultNames[result];
}

// ---- Huffman code ----

namespace {

// The live nodes of a build in a binary heap ordered by (frequency,
// node): its top is the entry the build's search finds (the smallest
// frequency, compared as unsigned, the lowest node on ties), and node
// numbers are unique, so two pops give the two merged nodes exactly as two
// searches over all the nodes would, in log n steps instead of n. An entry
// is the frequency above the node number, so one comparison orders two.
class LiveNodes {
 public:
  void Push(u32 frequency, u16 node) {
    const u64 key = u64{frequency} << 16 | node;
    u32 i = size_++;
    while (i > 0 && key < heap_[(i - 1) / 2]) {
      heap_[i] = heap_[(i - 1) / 2];
      i = (i - 1) / 2;
    }
    heap_[i] = key;
  }
  // -> the first node, or -1 when none is left.
  i32 Pop() {
    if (size_ == 0) return -1;
    const u64 top = heap_[0];
    const u64 last = heap_[--size_];
    u32 i = 0;
    for (;;) {
      u32 child = 2 * i + 1;
      if (child >= size_) break;
      if (child + 1 < size_ && heap_[child + 1] < heap_[child]) ++child;
      if (!(heap_[child] < last)) break;
      heap_[i] = heap_[child];
      i = child;
    }
    heap_[i] = last;
    return static_cast<i32>(top & 0xFFFF);
  }

 private:
  u64 heap_[2 * ANIMCODEC_MAX_SYMBOLS];
  u32 size_ = 0;
};

// The same order in two queues, when no sum can wrap (the live
// frequencies add up below the none marker): the leaves sorted once, and
// the merged nodes, which are made in the order of their frequencies (each
// sum is at least the one before), so the first of the two heads is the
// heap's top.
class LiveQueues {
 public:
  void Push(u32 frequency, u16 node) { made_[madeCount_++] = u64{frequency} << 16 | node; }
  void SortLeaves() {
    leafCount_ = madeCount_;
    for (u32 i = 0; i < leafCount_; ++i) leaves_[i] = made_[i];
    std::sort(leaves_, leaves_ + leafCount_);
    madeCount_ = 0;
  }
  i32 Pop() {
    const bool leaf = leafAt_ < leafCount_, made = madeAt_ < madeCount_;
    if (!leaf && !made) return -1;
    const u64 top = !made || (leaf && leaves_[leafAt_] < made_[madeAt_]) ? leaves_[leafAt_++] : made_[madeAt_++];
    return static_cast<i32>(top & 0xFFFF);
  }

 private:
  u64 leaves_[ANIMCODEC_MAX_SYMBOLS];
  u64 made_[ANIMCODEC_MAX_SYMBOLS];
  u32 leafCount_ = 0, leafAt_ = 0, madeCount_ = 0, madeAt_ = 0;
};

// The lookup table's fill, walked as a tree of the prefixes' bits (the
// most significant first), so that prefixes that share their first bits
// share that part of the walk; the entries and the symbol list come out as
// walking each of the 4096 prefixes from the root on its own gives them, in
// the same order. (A leftover of 0 stands until a symbol completes: an entry
// that completes none has leftover 0.)
template <bool kRoomy>  // the scratch holds twelve bytes past any list it may hold
struct LookupFill {
  u32 n;
  u32 root;
  const u16* left;
  const u16* right;
  u32* entry;    // the next prefix's entry (the walk meets them in order)
  u8* out;       // where the next symbols go
  u32 capacity;  // symbols the list may hold
  u32 length;
  u8 completed[12];  // the symbols completed on the path (one a bit at most)

  // The next prefix's entry. false when the list has no room for its
  // symbols.
  bool Finish(u32 count, u32 resume, u32 leftover) {
    if (count > capacity - length) return false;
    // The path's symbols, in order: all twelve places copied at once where
    // the scratch has them (the ones past the count are the next entry's to
    // overwrite, or lie past the list's end).
    if constexpr (kRoomy) {
      std::memcpy(out, completed, sizeof completed);
    } else {
      for (u32 i = 0; i < count; ++i) out[i] = completed[i];
    }
    *entry++ = count | (resume << 4) | (length << 13) | (leftover << 28);
    length += count;
    out += count;
    return true;
  }
  // The prefixes for which bit K and those below are still to walk, from
  // `node`.
  template <int K>
  bool Walk(u32 node, u32 resume, u32 count, u32 leftover) {
    if (node < n) {
      completed[count++] = static_cast<u8>(node);
      leftover = K + 1;
      node = root;
    }
    const u16 l = left[node], r = right[node];
    if constexpr (K == 0) {
      // The last bit: where it leads is the resume node; nothing completes.
      return Finish(count, l == ANIMCODEC_NO_CHILD ? resume : l, leftover) &&
             Finish(count, r == ANIMCODEC_NO_CHILD ? resume : r, leftover);
    } else {
      return Step<K>(l, resume, count, leftover) && Step<K>(r, resume, count, leftover);
    }
  }
  // Bit K taken, into `child`.
  template <int K>
  bool Step(u16 child, u32 resume, u32 count, u32 leftover) {
    if (child != ANIMCODEC_NO_CHILD) return this->template Walk<K - 1>(child, child, count, leftover);
    // The walk stops here: the lower bits change nothing.
    for (u32 low = 0; low < (1u << K); ++low)
      if (!Finish(count, resume, leftover)) return false;
    return true;
  }
};

}  // namespace

int AnimCodec_PlanHuffman(const u32* histogram, i32 n, u32 scratchSize, u8* scratch, AnimHuffmanPlan* plan) {
  if (n < 2 || n > ANIMCODEC_MAX_SYMBOLS) return ANIMCODEC_ERR_SYMBOL_COUNT;
  u32 frequencyBytes = 8u * static_cast<u32>(n);
  if (scratchSize < frequencyBytes) return ANIMCODEC_ERR_SYMBOL_LIST;
  // Working frequencies: leaves, then the internal nodes as they are made
  // (kept in the scratch as well as here).
  u8* frequencyBase = scratch;
  u32 freq[2 * ANIMCODEC_MAX_SYMBOLS];
  auto setFreq = [frequencyBase, &freq](i32 i, u32 v) {
    freq[i] = v;
    WriteLE32(frequencyBase + 4 * i, v);
  };
  for (i32 i = 0; i < n; ++i) setFreq(i, histogram[i]);
  for (i32 i = n; i < 2 * n; ++i) setFreq(i, NONE_FREQUENCY);
  plan->symbolCount = n;
  for (i32 i = 0; i < 2 * ANIMCODEC_MAX_SYMBOLS; ++i) plan->left[i] = plan->right[i] = ANIMCODEC_NO_CHILD;

  // The merges: the two first live nodes make the next, until fewer than
  // two are left.
  i32 next = n;
  auto merge = [&](auto& live) {
    for (;;) {
      const i32 first = live.Pop();
      const i32 second = live.Pop();
      if (first < 0 || second < 0) break;
      setFreq(next, freq[first] + freq[second]);
      plan->left[next] = static_cast<u16>(first);
      plan->right[next] = static_cast<u16>(second);
      setFreq(first, NONE_FREQUENCY);
      setFreq(second, NONE_FREQUENCY);
      // A sum that wraps to the none marker is no live entry.
      if (freq[next] != NONE_FREQUENCY) live.Push(freq[next], static_cast<u16>(next));
      ++next;
    }
  };
  u64 total = 0;
  for (i32 i = 0; i < n; ++i)
    if (freq[i] != NONE_FREQUENCY) total += freq[i];
  if (total < NONE_FREQUENCY) {
    LiveQueues live;
    for (i32 i = 0; i < n; ++i)
      if (freq[i] != NONE_FREQUENCY) live.Push(freq[i], static_cast<u16>(i));
    live.SortLeaves();
    merge(live);
  } else {
    LiveNodes live;
    for (i32 i = 0; i < n; ++i)
      if (freq[i] != NONE_FREQUENCY) live.Push(freq[i], static_cast<u16>(i));
    merge(live);
  }
  u16 root = static_cast<u16>(next - 1);
  plan->root = root;

  u8* list = scratch + frequencyBytes;
  u32 capacity = scratchSize - frequencyBytes;
  if (capacity > ANIMCODEC_MAX_SYMBOL_LIST) capacity = ANIMCODEC_MAX_SYMBOL_LIST;
  u32 length = 0;
  auto fill = [&](auto table) {
    table.n = static_cast<u32>(n);
    table.root = root;
    table.left = plan->left;
    table.right = plan->right;
    table.entry = plan->lookup;
    table.out = list;
    table.capacity = capacity;
    table.length = 0;
    const bool done = table.template Walk<11>(root, root, 0, 0);
    length = table.length;
    return done;
  };
  const bool roomy = scratchSize - frequencyBytes >= capacity + 12;
  if (!(roomy ? fill(LookupFill<true>{}) : fill(LookupFill<false>{}))) return ANIMCODEC_ERR_SYMBOL_LIST;
  plan->listLength = length;
  plan->list = list;

  // Code lengths: depth of each leaf under the root.
  for (i32 s = 0; s < ANIMCODEC_MAX_SYMBOLS; ++s) plan->codeLength[s] = 0;
  u16 stack[2 * ANIMCODEC_MAX_SYMBOLS];
  u8 depth[2 * ANIMCODEC_MAX_SYMBOLS];
  int top = 0;
  stack[top] = root;
  depth[top++] = 0;
  while (top > 0) {
    --top;
    u16 node = stack[top];
    u8 d = depth[top];
    if (node < n) {
      plan->codeLength[node] = d;
      continue;
    }
    if (plan->left[node] != ANIMCODEC_NO_CHILD) {
      stack[top] = plan->left[node];
      depth[top++] = static_cast<u8>(d + 1);
    }
    if (plan->right[node] != ANIMCODEC_NO_CHILD) {
      stack[top] = plan->right[node];
      depth[top++] = static_cast<u8>(d + 1);
    }
  }
  return ANIMCODEC_OK;
}

int AnimCodec_BuildHuffmanTables(const u32* histogram, i32 n, u32 scratchSize, u8* scratch) {
  int result = AnimCodec_PlanHuffman(histogram, n, scratchSize, scratch, &sPlan);
  if (result != ANIMCODEC_OK) return result;
  u32 childBytes = 4u * static_cast<u32>(n);
  u16* left = static_cast<u16*>(Mem_Alloc("Left Huffman tree children", childBytes, 0));
  u16* right = static_cast<u16*>(Mem_Alloc("Right Huffman tree children", childBytes, 0));
  u8* list = static_cast<u8*>(Mem_Alloc("Huffman decoding table's list of output symbols", sPlan.listLength, 0));
  std::memcpy(left, sPlan.left, childBytes);
  std::memcpy(right, sPlan.right, childBytes);
  std::memcpy(list, sPlan.list, sPlan.listLength);
  std::memcpy(sLookup, sPlan.lookup, sizeof(sLookup));
  std::memcpy(sCodeLength, sPlan.codeLength, sizeof(sCodeLength));
  sHuff = AnimHuffmanTables{n, sPlan.root, left, right, sLookup, list, sPlan.listLength};
  sHuffBuilt = true;
  return ANIMCODEC_OK;
}

const AnimHuffmanTables* AnimCodec_GetHuffmanTables() { return sHuffBuilt ? &sHuff : nullptr; }

void AnimCodec_ResetHuffmanTables() {
  sHuff = AnimHuffmanTables{};
  sHuffBuilt = false;
}

void AnimCodec_SetCodebooks(const i32* wordCounts, const u32* const* words) {
  for (int i = 0; i < ANIMCODEC_BONE_COUNT; ++i) {
    sBookCount[i] = wordCounts[i] > 0 ? wordCounts[i] : 0;
    sBookWords[i] = words[i];
  }
}

// ---- bits, words ----

u32 AnimCodec_ReadBits(const u8* stream, u32 first, u32 last) {
  u32 v = 0;
  for (u32 b = first >> 3; b <= (last >> 3); ++b) v = (v << 8) | stream[b];
  u32 width = last - first + 1;
  return (v >> (7 - (last & 7))) & ((1u << width) - 1u);
}

f32 AnimCodec_FastSin(f32 x) {
  f32 x2 = x * x;
  return x * (1.0f + (0.00761f * x2 - 0.16605f) * x2);
}

f32 AnimCodec_FastCos(f32 x) {
  f32 x2 = x * x;
  return 1.0f + (0.03705f * x2 - 0.4967f) * x2;
}

Quat AnimCodec_DecodeWord(u32 word) {
  constexpr f32 HALF_PI = MATH_PI / 2.0f;
  u32 a = word >> ANIMCODEC_WORD_A_SHIFT;
  u32 b = (word >> ANIMCODEC_WORD_B_SHIFT) & ANIMCODEC_WORD_B_MASK;
  f32 fa = static_cast<f32>(a) / 2047.0f;
  f32 w = 1.0f - fa * fa;
  u32 n = static_cast<u32>(std::sqrt(static_cast<f32>(b)));
  u32 m = b - n * n;
  f32 t = HALF_PI * static_cast<f32>(n) / static_cast<f32>(ANIMCODEC_RING_COUNT - 1);
  f32 p = n != 0 ? HALF_PI * static_cast<f32>(m) / static_cast<f32>(2 * n) : 0.0f;
  f32 st = AnimCodec_FastSin(t);
  f32 s = std::sqrt(1.0f - w * w);
  f32 x = std::fabs(st * AnimCodec_FastCos(p)) * s;
  f32 y = std::fabs(st * AnimCodec_FastSin(p)) * s;
  f32 z = std::fabs(AnimCodec_FastCos(t)) * s;
  if (!(word & 4)) x = -x;
  if (!(word & 2)) y = -y;
  if (!(word & 1)) z = -z;
  return Quat{x, y, z, w};
}

Quat AnimCodec_ComposeKey(const Quat& p, const Quat& d) {
  Quat q{p.w * d.x + p.x * d.w + p.y * d.z - p.z * d.y,
         p.w * d.y - p.x * d.z + p.y * d.w + p.z * d.x,
         p.w * d.z + p.x * d.y - p.y * d.x + p.z * d.w,
         p.w * d.w - p.x * d.x - p.y * d.y - p.z * d.z};
  return Normalized(q);
}

// ---- motions ----

u64 AnimCodec_DecodedSize(const u8* canim) {
  MotionInfo info;
  ReadMotionInfo(canim, &info);
  return 40u + 16u * u64{info.rotationChannels} + 20u * u64{info.rotationKeys} +
         16u * u64{info.translationChannels} + 16u * u64{info.translationKeys} +
         16u * u64{info.eventChannels} + 8u * u64{info.eventKeys};
}

int AnimCodec_Validate(const u8* canim, u32 size) {
  if (size < CANIM_HEADER_SIZE) return ANIMCODEC_ERR_SHORT_HEADER;
  MotionInfo info;
  ReadMotionInfo(canim, &info);
  if (info.frameCount < 2) return ANIMCODEC_ERR_FRAME_COUNT;
  // Section B is read only by the timing pass of a motion with rotations.
  if (u64{info.bOffset} + info.bSize > size || u64{info.cOffset} + 4u * u64{info.cWords} > size ||
      (info.rotationChannels != 0 && u64{info.bSize} * 8 < info.chunkCount))
    return ANIMCODEC_ERR_SECTION_PAST_END;
  u64 decodedSize = AnimCodec_DecodedSize(canim);
  if (decodedSize > 0xFFFFFFFFull - ANIMCODEC_DECODE_SLACK) return ANIMCODEC_ERR_TOO_LARGE;

  // Pass 1: every chunk inside the motion, index widths, translation
  // timing and values, events.
  u32 rotationChunks = 0, translationChannels = 0, eventChannels = 0;
  u64 translationKeys = 0, eventKeys = 0;
  u64 chunkBytes = 0;  // what the chunks write besides rotation values and times
  u32 offset = info.chunksOffset;
  for (u32 i = 0; i < info.chunkCount; ++i) {
    ChunkInfo c;
    if (!ParseChunk(canim, size, offset, i, &c)) return ANIMCODEC_ERR_CHUNK_PAST_END;
    if (c.streamSize[0] != 0) {
      if (c.width < 1 || c.width > ANIMCODEC_MAX_INDEX_WIDTH) return ANIMCODEC_ERR_INDEX_WIDTH;
      ++rotationChunks;
    }
    if (c.streamSize[8] != 0) {
      u32 keys = 0;
      bool inRange = true;
      if (!WalkTranslationTiming(canim, c, [&](u32 frame) {
            ++keys;
            if (frame >= info.frameCount) inRange = false;
          }))
        return ANIMCODEC_ERR_TRANSLATION_TIMING;
      if (!inRange) return ANIMCODEC_ERR_FRAME_RANGE;
      for (int component = 0; component < 3; ++component) {
        ComponentReader r;
        r.Init(canim, c, component);
        f32 v;
        for (u32 k = 0; k < keys; ++k)
          if (!r.Next(&v)) return ANIMCODEC_ERR_VALUE_STREAM;
      }
      ++translationChannels;
      translationKeys += keys;
      chunkBytes += 16u * u64{keys};
    }
    if (c.eventBytes != 0) {
      u32 records = c.eventBytes / 3;
      for (u32 r = 0; r < records; ++r)
        if (ReadLE16(canim + c.eventOffset + r * CANIM_EVENT_RECORD_SIZE) >= info.frameCount)
          return ANIMCODEC_ERR_FRAME_RANGE;
      ++eventChannels;
      eventKeys += records;
      chunkBytes += 8u * u64{records};
    }
    offset = NextChunkOffset(c);
  }
  if (eventChannels > static_cast<u32>(ANIMCODEC_MAX_EVENT_CHANNELS)) return ANIMCODEC_ERR_EVENT_CHANNELS;
  if (rotationChunks != info.rotationChannels || translationChannels != info.translationChannels ||
      translationKeys != info.translationKeys || eventChannels != info.eventChannels ||
      eventKeys != info.eventKeys)
    return ANIMCODEC_ERR_TOTALS;

  // Pass 2: the timing rows, decoded as the decoder will, give every
  // rotation channel's keys.
  u64 rotationKeys = 0;
  u64 rotationValueBytes = 0;
  if (info.rotationChannels != 0) {
    if (!sHuffBuilt) return ANIMCODEC_ERR_NO_TABLES;
    u32 rowBytes = (info.frameCount + 7) / 8;
    static u8 rows[2][MAX_ROW_BYTES];
    std::memset(rows[1], 0, rowBytes);
    TimingReader timing;
    timing.Init(canim + info.aOffset, info.aSize);
    const u8* sectionB = canim + info.bOffset;
    // Bone ids and key counts of the rotation channels, in chunk order.
    static i32 channelBone[65536];
    static u32 channelKeys[65536];
    u32 channels = 0;
    offset = info.chunksOffset;
    for (u32 i = 0; i < info.chunkCount; ++i) {
      ChunkInfo c;
      ParseChunk(canim, size, offset, i, &c);
      u8* row = rows[i & 1];
      const u8* other = rows[(i + 1) & 1];
      if (!timing.FillRow(row, rowBytes)) return ANIMCODEC_ERR_TIMING_STREAM;
      if (StreamBit(sectionB, i))
        for (u32 b = 0; b < rowBytes; ++b) row[b] ^= other[b];
      if (c.streamSize[0] != 0) {
        u32 keys = 0;
        for (u32 b = 0; b < rowBytes; ++b) keys += CountBits(row[b]);
        // Bits of the last byte past frame F - 1 would be keys past the end.
        u32 spare = rowBytes * 8 - info.frameCount;
        if (spare != 0 && (row[rowBytes - 1] & ((1u << spare) - 1u))) return ANIMCODEC_ERR_FRAME_RANGE;
        channelBone[channels] = c.boneId;
        channelKeys[channels++] = keys;
        rotationKeys += keys;
      }
      offset = NextChunkOffset(c);
    }
    if (rotationKeys != info.rotationKeys) return ANIMCODEC_ERR_TOTALS;
    // Each rotation chunk reads and writes the keys of the first channel of
    // its bone.
    offset = info.chunksOffset;
    for (u32 i = 0; i < info.chunkCount; ++i) {
      ChunkInfo c;
      ParseChunk(canim, size, offset, i, &c);
      if (c.streamSize[0] != 0) {
        u32 keys = 0;
        for (u32 k = 0; k < channels; ++k)
          if (channelBone[k] == c.boneId) {
            keys = channelKeys[k];
            break;
          }
        if (u64{keys} * c.width > u64{c.streamSize[0]} * 8) return ANIMCODEC_ERR_SHORT_S0;
        rotationValueBytes += 12u + 16u * u64{keys};  // 12: the worst 16-byte alignment
      }
      offset = NextChunkOffset(c);
    }
  }
  // What a decode writes at most, against what the caller provides.
  u64 lists = 0;
  if (info.translationChannels) lists += 8u + 16u * u64{info.translationChannels};
  if (info.rotationChannels) lists += 8u + 16u * u64{info.rotationChannels};
  if (info.eventChannels) lists += 8u + 16u * u64{info.eventChannels};
  u64 written = lists + 4u * rotationKeys + chunkBytes + rotationValueBytes;
  if (written > decodedSize + ANIMCODEC_DECODE_SLACK) return ANIMCODEC_ERR_TOTALS;
  return ANIMCODEC_OK;
}

const u8* AnimCodec_InitHeader(AnimHeader* header, const u8* canim) {
  MotionInfo info;
  ReadMotionInfo(canim, &info);
  header->ownerBlock = nullptr;
  header->flags = (ReadLE32(canim + CANIM_OFS_FLAGS) & ~ANIM_STATE_MASK) | ANIM_STATE_COMPRESSED;
  header->duration = static_cast<f32>(ReadLE32(canim + CANIM_OFS_DURATION)) / 65536.0f;
  header->value2 = static_cast<f32>(static_cast<i32>(ReadLE32(canim + CANIM_OFS_VALUE2))) / 65536.0f;
  header->value3 = static_cast<f32>(static_cast<i32>(ReadLE32(canim + CANIM_OFS_VALUE3))) / 65536.0f;
  header->frameCount = static_cast<i32>(info.frameCount);
  header->decodedSize = static_cast<u32>(AnimCodec_DecodedSize(canim));
  u32 end = info.chunksOffset;
  u32 offset = info.chunksOffset;
  for (u32 i = 0; i < info.chunkCount; ++i) {
    ChunkInfo c;
    ParseChunk(canim, ~u64{0}, offset, i, &c);
    end = c.end;
    offset = NextChunkOffset(c);
  }
  header->compressedSize = end;
  header->eventList = nullptr;
  header->staticTranslationList = nullptr;
  header->staticRotationList = nullptr;
  header->translationList = nullptr;
  header->rotationList = nullptr;
  header->canim = canim;
  header->decoded = nullptr;
  return canim + end;
}

namespace {

// The decode's output: a cursor that refuses to pass the end.
struct Output {
  u8* base;
  u8* cursor;
  u8* end;
  bool Room(u64 bytes) const { return bytes <= static_cast<u64>(end - cursor); }
  u32 Offset(const u8* p) const { return static_cast<u32>(p - base); }
};

AnimChannelList* LayOutList(Output* out, u32 channels) {
  if (channels == 0) return nullptr;
  auto* list = reinterpret_cast<AnimChannelList*>(out->cursor);
  list->count = 0;
  list->entries = out->Offset(out->cursor + sizeof(AnimChannelList));
  out->cursor += sizeof(AnimChannelList) + sizeof(AnimChannel) * channels;
  return list;
}

AnimChannel* AppendChannel(Output* out, AnimChannelList* list, u32 capacity, i32 boneId) {
  if (!list || static_cast<u32>(list->count) >= capacity) return nullptr;
  AnimChannel* c = reinterpret_cast<AnimChannel*>(out->base + list->entries) + list->count++;
  c->boneId = static_cast<u32>(boneId);
  c->times = out->Offset(out->cursor);
  c->keyCount = 0;
  c->values = c->times;
  return c;
}

int DecodeTranslation(const u8* canim, const ChunkInfo& c, u32 frameCount, AnimChannelList* list,
                      u32 capacity, Output* out) {
  AnimChannel* channel = AppendChannel(out, list, capacity, c.boneId);
  if (!channel) return ANIMCODEC_ERR_TOTALS;
  bool room = true;
  i32 keys = 0;
  if (!WalkTranslationTiming(canim, c, [&](u32 frame) {
        if (!room || !out->Room(4)) {
          room = false;
          return;
        }
        f32 t = KeyTime(frame, frameCount);
        std::memcpy(out->cursor, &t, 4);
        out->cursor += 4;
        ++keys;
      }))
    return ANIMCODEC_ERR_TRANSLATION_TIMING;
  if (!room) return ANIMCODEC_ERR_OUTPUT;
  channel->keyCount = keys;
  channel->values = out->Offset(out->cursor);
  if (!out->Room(12u * u64(keys))) return ANIMCODEC_ERR_OUTPUT;
  f32* values = reinterpret_cast<f32*>(out->cursor);
  for (int component = 0; component < 3; ++component) {
    ComponentReader r;
    r.Init(canim, c, component);
    for (i32 k = 0; k < keys; ++k)
      if (!r.Next(&values[3 * k + component])) return ANIMCODEC_ERR_VALUE_STREAM;
  }
  out->cursor += 12u * static_cast<u32>(keys);
  return ANIMCODEC_OK;
}

int DecodeRotation(const u8* canim, const MotionInfo& info, const ChunkInfo& c, AnimChannelList* list,
                   Output* out) {
  if (!list) return ANIMCODEC_OK;
  AnimChannel* channels = reinterpret_cast<AnimChannel*>(out->base + list->entries);
  AnimChannel* channel = nullptr;
  for (i32 i = 0; i < list->count; ++i)
    if (channels[i].boneId == static_cast<u32>(c.boneId)) {
      channel = &channels[i];
      break;
    }
  if (!channel) return ANIMCODEC_OK;
  std::uintptr_t address = reinterpret_cast<std::uintptr_t>(out->cursor);
  u32 pad = static_cast<u32>((16 - (address & 15)) & 15);
  u32 count = static_cast<u32>(channel->keyCount);
  if (!out->Room(u64{pad} + 16u * u64{count})) return ANIMCODEC_ERR_OUTPUT;
  u32 width = c.width;
  if (width < 1 || width > ANIMCODEC_MAX_INDEX_WIDTH) return ANIMCODEC_ERR_INDEX_WIDTH;
  if (u64{count} * width > u64{c.streamSize[0]} * 8) return ANIMCODEC_ERR_SHORT_S0;
  out->cursor += pad;
  channel->values = out->Offset(out->cursor);
  Quat* keys = reinterpret_cast<Quat*>(out->cursor);
  // A bone without a codebook entry (ids outside 0-64) has an empty one.
  bool known = c.boneId >= 0 && c.boneId < ANIMCODEC_BONE_COUNT;
  u32 globalCount = known ? static_cast<u32>(sBookCount[c.boneId]) : 0u;
  const u32* global = known ? sBookWords[c.boneId] : nullptr;
  const u8* local = canim + info.cOffset;
  const u8* s0 = canim + c.streamOffset[0];
  u32 bit = 0;
  Quat previous{0, 0, 0, 1};
  for (u32 k = 0; k < count; ++k, bit += width) {
    u32 index = AnimCodec_ReadBits(s0, bit, bit + width - 1);
    u32 word;
    if (index < globalCount) {
      word = global[index];
    } else if (index - globalCount < info.cWords) {
      word = ReadLE32(local + 4 * (index - globalCount));
    } else {
      return ANIMCODEC_ERR_ROTATION_INDEX;
    }
    Quat q = AnimCodec_DecodeWord(word);
    if (k != 0 && k + 1 != count) q = AnimCodec_ComposeKey(previous, q);
    keys[k] = q;
    previous = q;
  }
  out->cursor += 16u * count;
  return ANIMCODEC_OK;
}

int DecodeEvents(const u8* canim, const ChunkInfo& c, u32 frameCount, AnimChannelList* list, u32 capacity,
                 Output* out) {
  AnimChannel* channel = AppendChannel(out, list, capacity, c.boneId);
  if (!channel) return ANIMCODEC_ERR_TOTALS;
  u32 records = c.eventBytes / 3;
  if (!out->Room(8u * u64{records})) return ANIMCODEC_ERR_OUTPUT;
  channel->keyCount = static_cast<i32>(records);
  const u8* r = canim + c.eventOffset;
  for (u32 i = 0; i < records; ++i) {
    f32 t = KeyTime(ReadLE16(r + i * CANIM_EVENT_RECORD_SIZE), frameCount);
    std::memcpy(out->cursor + 4 * i, &t, 4);
  }
  out->cursor += 4 * records;
  channel->values = out->Offset(out->cursor);
  for (u32 i = 0; i < records; ++i) {
    u32 v = r[i * CANIM_EVENT_RECORD_SIZE + 2] != 0 ? 1u : 0u;
    std::memcpy(out->cursor + 4 * i, &v, 4);
  }
  out->cursor += 4 * records;
  return ANIMCODEC_OK;
}

u8* DecodeInto(const u8* canim, AnimHeader* header, u8* outBase, u32 outSize, u8* scratch, int* result) {
  MotionInfo info;
  ReadMotionInfo(canim, &info);
  Output out{outBase, outBase, outBase + outSize};
  u64 lists = 0;
  if (info.translationChannels) lists += 8u + 16u * u64{info.translationChannels};
  if (info.rotationChannels) lists += 8u + 16u * u64{info.rotationChannels};
  if (info.eventChannels) lists += 8u + 16u * u64{info.eventChannels};
  if ((reinterpret_cast<std::uintptr_t>(outBase) & 3) != 0 || !out.Room(lists)) {
    *result = ANIMCODEC_ERR_OUTPUT;
    return nullptr;
  }
  if (info.frameCount < 2) {
    *result = ANIMCODEC_ERR_FRAME_COUNT;
    return nullptr;
  }
  AnimChannelList* translations = LayOutList(&out, info.translationChannels);
  AnimChannelList* rotations = LayOutList(&out, info.rotationChannels);
  AnimChannelList* events = LayOutList(&out, info.eventChannels);

  // The rotation timing rows and their key times.
  if (info.rotationChannels != 0) {
    if (!sHuffBuilt) {
      *result = ANIMCODEC_ERR_NO_TABLES;
      return nullptr;
    }
    u32 rowBytes = (info.frameCount + 7) / 8;
    u8* rows[2] = {scratch, scratch + rowBytes};
    std::memset(rows[1], 0, rowBytes);  // chunk 0's XOR partner
    TimingReader timing;
    timing.Init(canim + info.aOffset, info.aSize);
    const u8* sectionB = canim + info.bOffset;
    u32 offset = info.chunksOffset;
    for (u32 i = 0; i < info.chunkCount; ++i) {
      ChunkInfo c;
      ParseChunk(canim, ~u64{0}, offset, i, &c);
      u8* row = rows[i & 1];
      const u8* other = rows[(i + 1) & 1];
      if (!timing.FillRow(row, rowBytes)) {
        *result = ANIMCODEC_ERR_TIMING_STREAM;
        return nullptr;
      }
      if (StreamBit(sectionB, i))
        for (u32 b = 0; b < rowBytes; ++b) row[b] ^= other[b];
      if (c.streamSize[0] != 0) {
        AnimChannel* channel = AppendChannel(&out, rotations, info.rotationChannels, c.boneId);
        if (!channel) {
          *result = ANIMCODEC_ERR_TOTALS;
          return nullptr;
        }
        u32 keys = 0;
        for (u32 b = 0; b < rowBytes; ++b) keys += CountBits(row[b]);
        if (!out.Room(4u * u64{keys})) {
          *result = ANIMCODEC_ERR_OUTPUT;
          return nullptr;
        }
        f32* times = reinterpret_cast<f32*>(out.cursor);
        u32 frame = 0;
        for (u32 b = 0; b < rowBytes; ++b) {
          u32 v = row[b];
          for (int bitIndex = 7; bitIndex >= 0; --bitIndex, ++frame)
            if (v & (1u << bitIndex)) *times++ = KeyTime(frame, info.frameCount);
        }
        channel->keyCount = static_cast<i32>(keys);
        channel->values = out.Offset(out.cursor);
        out.cursor += 4 * keys;
      }
      offset = NextChunkOffset(c);
    }
  }

  // Values of every chunk: translations, rotations, events.
  u32 offset = info.chunksOffset;
  for (u32 i = 0; i < info.chunkCount; ++i) {
    ChunkInfo c;
    ParseChunk(canim, ~u64{0}, offset, i, &c);
    int r = ANIMCODEC_OK;
    if (c.streamSize[8] != 0)
      r = DecodeTranslation(canim, c, info.frameCount, translations, info.translationChannels, &out);
    if (r == ANIMCODEC_OK && c.streamSize[0] != 0) r = DecodeRotation(canim, info, c, rotations, &out);
    if (r == ANIMCODEC_OK && c.eventBytes != 0)
      r = DecodeEvents(canim, c, info.frameCount, events, info.eventChannels, &out);
    if (r != ANIMCODEC_OK) {
      *result = r;
      return nullptr;
    }
    offset = NextChunkOffset(c);
  }
  header->translationList = translations;
  header->rotationList = rotations;
  header->eventList = events;
  *result = ANIMCODEC_OK;
  return out.cursor;
}

}  // namespace

u8* AnimCodec_Decode(const u8* canim, AnimHeader* header, u8* out, u32 outSize, u8* scratch, int* result) {
  int local;
  if (!result) result = &local;
  header->eventList = nullptr;
  header->staticTranslationList = nullptr;
  header->staticRotationList = nullptr;
  header->translationList = nullptr;
  header->rotationList = nullptr;
  u8* end = DecodeInto(canim, header, out, outSize, scratch, result);
  if (!end) {
    header->translationList = header->rotationList = header->eventList = nullptr;
    return nullptr;
  }
  header->decoded = out;
  header->flags = (header->flags & ~ANIM_STATE_MASK) | ANIM_STATE_DECODED;
  return end;
}
