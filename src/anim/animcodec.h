// The animation codec: the stored motion format (`CAnim`), the tables every
// motion shares (one rotation codebook per skeleton bone and one Huffman code
// for key-timing bytes), the conversion of a stored motion into a runtime
// header and the decoder that writes the channel lists.
//
// Byte layout of a stored motion: docs/formats/canim.md. Every motion on the
// disc is written by our own encoder (tools/animbuild), but disc data is
// outside input: AnimCodec_Validate must accept a motion before
// AnimCodec_InitHeader converts it, and a refusal is a fatal data error.
#pragma once

#include "base/math.h"
#include "platform/types.h"

// ---- the stored motion ----
inline constexpr u32 CANIM_HEADER_SIZE = 56;
inline constexpr u32 CANIM_OFS_FLAGS = 4;
inline constexpr u32 CANIM_OFS_FRAME_COUNT = 8;       // u16
inline constexpr u32 CANIM_OFS_DURATION = 12;         // u32, unsigned 16.16 seconds
inline constexpr u32 CANIM_OFS_VALUE2 = 16;           // i32, 16.16
inline constexpr u32 CANIM_OFS_VALUE3 = 20;           // i32, 16.16
inline constexpr u32 CANIM_OFS_ROTATION_CHANNELS = 24;     // u16
inline constexpr u32 CANIM_OFS_ROTATION_KEYS = 28;         // u32
inline constexpr u32 CANIM_OFS_TRANSLATION_CHANNELS = 32;  // u16
inline constexpr u32 CANIM_OFS_TRANSLATION_KEYS = 36;      // u32
inline constexpr u32 CANIM_OFS_EVENT_CHANNELS = 40;        // u16
inline constexpr u32 CANIM_OFS_EVENT_KEYS = 44;            // u32
inline constexpr u32 CANIM_OFS_SECTION_A_SIZE = 48;        // u16, bytes
inline constexpr u32 CANIM_OFS_SECTION_B_SIZE = 50;        // u16, bytes
inline constexpr u32 CANIM_OFS_SECTION_C_WORDS = 52;       // u16, code words
inline constexpr u32 CANIM_OFS_CHUNK_COUNT = 54;           // u16

// Chunk word: bits 0-4 index width W, bits 5-14 S0 size without an
// extension, bit 15 an extension follows (25 bytes at the next 4-aligned
// offset).
inline constexpr u32 CANIM_CHUNK_WIDTH_MASK = 0x1F;
inline constexpr u32 CANIM_CHUNK_S0_SHIFT = 5;
inline constexpr u32 CANIM_CHUNK_S0_MASK = 0x3FF;
inline constexpr u32 CANIM_CHUNK_EXTENDED = 0x8000;
inline constexpr u32 CANIM_EXTENSION_SIZE = 25;
inline constexpr u32 CANIM_EXT_OFS_BONE = 0;         // i32
inline constexpr u32 CANIM_EXT_OFS_STREAMS = 4;      // u16 x 9: S0 .. S8
inline constexpr u32 CANIM_EXT_OFS_LAST_FRAME = 22;  // u16
inline constexpr u32 CANIM_EXT_OFS_EVENT_BYTES = 24; // u8 E, three per event key
inline constexpr u32 CANIM_EVENT_RECORD_SIZE = 4;    // u16 frame, u8 state, u8 reserved
inline constexpr int CANIM_STREAM_COUNT = 9;

// Rotation code word: bits 21-31 a (w = 1 - (a / 2047)^2), bits 3-20 b (ring
// n = floor(sqrt(b)), position m = b - n^2), bits 2, 1, 0 the signs of x, y,
// z (1 = positive).
inline constexpr u32 ANIMCODEC_WORD_A_SHIFT = 21;
inline constexpr u32 ANIMCODEC_WORD_B_SHIFT = 3;
inline constexpr u32 ANIMCODEC_WORD_B_MASK = 0x3FFFF;
// Rings of the direction code: the whole 18-bit field, so the polar angle
// reaches pi / 2 on ring 511. Encoder and decoder share it; the files do
// not carry it.
inline constexpr u32 ANIMCODEC_RING_COUNT = 512;

inline constexpr int ANIMCODEC_BONE_COUNT = 65;              // codebooks of bones 0-64
inline constexpr u32 ANIMCODEC_SCRATCH_SIZE = 51200;         // the codec scratch
inline constexpr u32 ANIMCODEC_DECODE_SLACK = 792;           // output beyond the decoded size
inline constexpr int ANIMCODEC_MAX_SYMBOLS = 256;            // 9-bit node numbers
inline constexpr u32 ANIMCODEC_MAX_SYMBOL_LIST = 32767;      // 15-bit first-symbol index
inline constexpr int ANIMCODEC_MAX_EVENT_CHANNELS = 35;
inline constexpr u32 ANIMCODEC_MAX_INDEX_WIDTH = 25;          // bits, cut from four bytes
inline constexpr u16 ANIMCODEC_NO_CHILD = 0xFFFF;

// Header flags: bits 8-11 hold the decode state.
inline constexpr u32 ANIM_STATE_MASK = 0xF00;
inline constexpr u32 ANIM_STATE_COMPRESSED = 0x100;
inline constexpr u32 ANIM_STATE_DECODED = 0x200;

// ---- the decoded channels ----
// Both records live inside the decoded buffer. References are byte offsets
// from the decoded buffer's start (32-bit, as the decoded size budget
// assumes), resolved with the AnimHeader_ helpers below.
struct AnimChannel {
  u32 boneId;    // bone id, or the event channel id
  u32 times;     // offset of count f32 key times in [0, 1], ascending
  i32 keyCount;
  u32 values;    // offset of the values: per key f32 x y z w (rotation, 16-aligned),
                 // f32 x y z (translation) or u32 0/1 (event)
};
struct AnimChannelList {
  i32 count;
  u32 entries;   // offset of count AnimChannel records
};
static_assert(sizeof(AnimChannel) == 16 && sizeof(AnimChannelList) == 8);
static_assert(offsetof(AnimChannel, times) == 4 && offsetof(AnimChannel, values) == 12);

// The runtime header of a motion (never stored): made by
// AnimCodec_InitHeader, its lists filled by AnimCodec_Decode.
struct AnimHeader {
  void* ownerBlock;          // resource-buffer block of a dynamically loaded motion, else 0
  u32 flags;                 // motion flags; bits 8-11 the decode state
  f32 duration;              // seconds
  f32 value2;                // the stored motion's second and third 16.16 values
  f32 value3;
  i32 frameCount;            // F
  u32 decodedSize;           // bytes, by the formula in AnimCodec_DecodedSize
  u32 compressedSize;        // bytes from the motion's start to the end of its last chunk
  AnimChannelList* eventList;
  AnimChannelList* staticTranslationList;  // never filled by the decoder
  AnimChannelList* staticRotationList;     // never filled by the decoder
  AnimChannelList* translationList;
  AnimChannelList* rotationList;
  const u8* canim;           // the stored motion; 0 = empty header
  u8* decoded;               // the decoded buffer; 0 = not decoded
};

inline const AnimChannel* AnimHeader_Channels(const AnimHeader* h, const AnimChannelList* list) {
  return reinterpret_cast<const AnimChannel*>(h->decoded + list->entries);
}
inline const f32* AnimHeader_KeyTimes(const AnimHeader* h, const AnimChannel& c) {
  return reinterpret_cast<const f32*>(h->decoded + c.times);
}
inline const Quat* AnimHeader_RotationKeys(const AnimHeader* h, const AnimChannel& c) {
  return reinterpret_cast<const Quat*>(h->decoded + c.values);
}
inline const Vec3* AnimHeader_TranslationKeys(const AnimHeader* h, const AnimChannel& c) {
  return reinterpret_cast<const Vec3*>(h->decoded + c.values);
}
inline const u32* AnimHeader_EventKeys(const AnimHeader* h, const AnimChannel& c) {
  return reinterpret_cast<const u32*>(h->decoded + c.values);
}

// ---- results ----
// Why a motion, a decode or a table build was refused.
enum AnimCodecResult : int {
  ANIMCODEC_OK = 0,
  ANIMCODEC_ERR_SHORT_HEADER,        // fewer bytes than the 56-byte header
  ANIMCODEC_ERR_FRAME_COUNT,         // F below 2
  ANIMCODEC_ERR_SECTION_PAST_END,    // section A, B or C beyond the size, or B shorter than the chunks
  ANIMCODEC_ERR_CHUNK_PAST_END,      // a chunk word, extension, stream or event record beyond the size
  ANIMCODEC_ERR_INDEX_WIDTH,         // W outside 1-25 where S0 is not empty
  ANIMCODEC_ERR_SHORT_S0,            // S0 holds fewer than keys x W bits
  ANIMCODEC_ERR_TIMING_STREAM,       // section A ends inside a code that a row needs
  ANIMCODEC_ERR_FRAME_RANGE,         // a key on frame F or later
  ANIMCODEC_ERR_TRANSLATION_TIMING,  // S7 or S8 ends before the last frame index
  ANIMCODEC_ERR_VALUE_STREAM,        // a translation value or selector stream ends early
  ANIMCODEC_ERR_TOTALS,              // header totals or channel counts disagree with the chunks
  ANIMCODEC_ERR_EVENT_CHANNELS,      // more than 35 event channels
  ANIMCODEC_ERR_TOO_LARGE,           // the decoded size does not fit 32 bits
  ANIMCODEC_ERR_NO_TABLES,           // the Huffman tables are not built
  ANIMCODEC_ERR_OUTPUT,              // the output buffer is too small or not 4-aligned
  ANIMCODEC_ERR_ROTATION_INDEX,      // an index past the bone's codebook plus section C
  ANIMCODEC_ERR_SYMBOL_COUNT,        // a histogram of fewer than 2 or more than 256 symbols
  ANIMCODEC_ERR_SYMBOL_LIST,         // the output-symbol list reaches 32,768 or overflows the scratch
  ANIMCODEC_RESULT_COUNT
};
const char* AnimCodec_ResultName(int result);

// ---- shared tables ----
// A Huffman code worked out from a histogram, before it becomes the codec's
// table. Nodes 0 .. symbolCount-1 are the leaves (node = symbol); internal
// nodes follow in creation order, the root last.
struct AnimHuffmanPlan {
  i32 symbolCount;
  u16 root;
  u16 left[2 * ANIMCODEC_MAX_SYMBOLS];   // ANIMCODEC_NO_CHILD = none
  u16 right[2 * ANIMCODEC_MAX_SYMBOLS];
  // Per 12-bit prefix: bits 0-3 symbols completed, bits 4-12 the node
  // reached after all 12 bits, bits 13-27 the first symbol's index in the
  // list, bits 28-31 bits left after the last completed symbol.
  u32 lookup[4096];
  u32 listLength;
  const u8* list;                        // inside the scratch it was planned in
  u8 codeLength[ANIMCODEC_MAX_SYMBOLS];  // bits of each symbol's code
};
inline u32 AnimHuffman_EntryCount(u32 entry) { return entry & 0xF; }
inline u32 AnimHuffman_EntryNode(u32 entry) { return (entry >> 4) & 0x1FF; }
inline u32 AnimHuffman_EntryFirst(u32 entry) { return (entry >> 13) & 0x7FFF; }
inline u32 AnimHuffman_EntryLeftover(u32 entry) { return entry >> 28; }

// Works out the code of a histogram of n symbols: merges the two smallest
// live frequencies (ties to the lower node, which becomes the left child;
// zero counts are live) and fills the lookup table. The working frequencies
// take the first 8 n bytes of the scratch and the symbol list follows them
// (the scratch past the list's end is left undefined). Writes nothing but
// the plan and the scratch. -> ANIMCODEC_OK or the reason.
int AnimCodec_PlanHuffman(const u32* histogram, i32 n, u32 scratchSize, u8* scratch, AnimHuffmanPlan* plan);
// Builds the codec's global timing code from the histogram: the child arrays
// and the symbol list come from the current memory pool (Mem_Alloc). A
// refused histogram leaves the tables as they were. -> ANIMCODEC_OK or the
// reason.
int AnimCodec_BuildHuffmanTables(const u32* histogram, i32 n, u32 scratchSize, u8* scratch);
// The codec's timing code: 0 until a build succeeded.
struct AnimHuffmanTables {
  i32 symbolCount;
  u16 root;
  const u16* left;
  const u16* right;
  const u32* lookup;
  const u8* list;
  u32 listLength;
};
const AnimHuffmanTables* AnimCodec_GetHuffmanTables();
// Forgets the timing code (the allocations belong to their pool).
void AnimCodec_ResetHuffmanTables();

// Records the per-bone global codebooks (65 word counts and 65 word
// arrays) for all later decodes; the arrays must outlive them.
void AnimCodec_SetCodebooks(const i32* wordCounts, const u32* const* words);

// ---- bits, words and values ----
// Bits first .. last (inclusive, at most 25) of a stream, most significant
// first; bit 0 is bit 7 of the first byte. Touches only the bytes holding
// the field.
u32 AnimCodec_ReadBits(const u8* stream, u32 first, u32 last);
// The polynomial sine and cosine of the decoder, for [0, pi / 2].
f32 AnimCodec_FastSin(f32 x);
f32 AnimCodec_FastCos(f32 x);
// The quaternion of a rotation code word (not normalised).
Quat AnimCodec_DecodeWord(u32 word);
// previous x decoded (Hamilton product), normalised: an interior key.
Quat AnimCodec_ComposeKey(const Quat& previous, const Quat& decoded);
// The second difference of a translation code.
inline f32 AnimCodec_TranslationDelta(i32 offset, u32 fraction, u32 width) {
  return static_cast<f32>(offset) + static_cast<f32>(fraction) / static_cast<f32>((1u << width) - 1u);
}

// ---- motions ----
// 40 + 16 rotation channels + 20 rotation keys + 16 translation channels +
// 16 translation keys + 16 event channels + 8 event keys, from the stored
// header's counts (64-bit so that a corrupt header cannot wrap).
u64 AnimCodec_DecodedSize(const u8* canim);
// Checks that a stored motion of size bytes can be converted and decoded
// without reading outside it or writing past decoded size + 792 bytes (see
// docs/formats/canim.md for the list). Needs the timing code. ->
// ANIMCODEC_OK or the reason.
int AnimCodec_Validate(const u8* canim, u32 size);
// Fills the header from an accepted motion, state compressed, not decoded.
// -> the address just past the motion's last chunk.
const u8* AnimCodec_InitHeader(AnimHeader* header, const u8* canim);
// Decodes the whole motion (accepted by AnimCodec_Validate, which bounds
// every read) into out (4-aligned, outSize bytes; decoded size + 792 always
// suffice), using the scratch (at least 2 x 8192 bytes) for the
// timing rows. Fills the header's lists and sets the state decoded. ->
// the first free byte of the output, or 0 when refused (result says why):
// then the header's lists are 0, its state unchanged, and nothing was
// written outside [out, out + outSize).
u8* AnimCodec_Decode(const u8* canim, AnimHeader* header, u8* out, u32 outSize, u8* scratch,
                     int* result = nullptr);
