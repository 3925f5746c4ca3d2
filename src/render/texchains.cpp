// The precomputed decompression chains of compressed textures: sixteen
// records, one per supported kind and width, built once when the renderer
// starts. Each holds a recomposition program for our device (texture.h
// describes the record and the program; texrecompose.cpp runs it) whose
// source TEX0 values the renderer patches with the rasters' addresses.
#include <cstring>
#include <initializer_list>

#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/sys.h"
#include "render/pushbuf.h"
#include "render/texture.h"

namespace {

constexpr u32 kProgramWords = 10;  // five quadwords at most
// Every record has the same stride, sized for the blend layout: its position lists, the transfer
// head and 80 bytes of program. Index records use the same stride with their own list offset.
constexpr u32 kRecordBytes = KVQ_CHAIN_BLEND_LISTS + KVQ_CHAIN_HEAD + 8 * kProgramWords;
// Bit 63 of a program's first word, set when the builder is called with a nonzero end.
constexpr u64 kEndFlag = 1ull << 63;

// The records live in one device block for the run (never freed).
alignas(16) u8 sArena[KVQ_CHAIN_COUNT * kRecordBytes];
TexDecompressChain sChains[KVQ_CHAIN_COUNT];
// Entries of sChains below this count are valid; Add raises it and Kvq_BuildChains resets it.
u32 sChainCount = 0;
bool sBuilt = false;
u32 sBase = 0;
u32 sWork = 0;

// Rounds down: 256 gives 8 and 300 also gives 8, while 0 and 1 give 0. The value must stay below
// 0x80000000 or the shift runs past 32 bits. The result is 64 bits wide because Tex0 shifts it by
// 30, across the low word's end.
u64 Log2(u32 v) {
  u64 n = 0;
  while ((1u << (n + 1)) <= v) ++n;
  return n;
}

// TEX0 of an image of w x h elements: TBW is what the kit gives a raster
// of that width (64-pixel units rounded up), or `tbw` when given.
u64 Tex0(u32 blocks, u32 w, u32 h, u32 psm, u32 tbw = 0) {
  // A width of 100 gives (100 + 63) / 64 = 2 units. Fields follow the GS register: base from bit
  // 0, buffer width from 14, format from 20, log2 sizes from 26 and 30, and bit 34 to take alpha
  // from the texture.
  const u64 bw = tbw ? tbw : (w + 63) / 64;
  return (blocks & 0x3FFF) | (bw & 0x3F) << 14 | static_cast<u64>(psm & 0x3F) << 20 | Log2(w) << 26 |
         Log2(h) << 30 | 1ull << 34;
}
// Adds the palette format at bit 51 and a load control of 1 at bit 61, so the palette is loaded
// when the register is written. The palette address stays 0 here.
u64 WithPalette(u64 tex0, u32 cpsm) { return tex0 | static_cast<u64>(cpsm & 0xF) << 51 | 1ull << 61; }

// Positions (64-bit units) of the patched sources.
constexpr u16 kSource[3] = {4, 6, 8};

// The compact lists: one position per list, each ended by a 0 byte.
void Compact(u8* out, u32 lists) {
  // With three lists the bytes are 4, 0, 6, 0, 8, 0. With two they are 4, 0, 6, 0, 0: the absent
  // third list still gets its end byte. The buffer must hold 44 bytes, all of which are cleared.
  std::memset(out, 0, 44);
  u32 at = 0;
  for (u32 j = 0; j < 3; ++j) {
    if (j < lists) out[at++] = static_cast<u8>(kSource[j]);
    out[at++] = 0;
  }
}

// Packs op in bits 0-7, selector bits in 8-15, width in 16-31 and height in 32-47. For 256 x 256
// with 2 bits, everything but op is 0x10001000200.
u64 OpWord(u32 op, u32 bits, u32 w, u32 h, int end) {
  return op | static_cast<u64>(bits & 0xFF) << 8 | static_cast<u64>(w & 0xFFFF) << 16 |
         static_cast<u64>(h & 0xFFFF) << 32 | (end ? kEndFlag : 0);
}

// Shared body of the three blend programs. Word 0 is the operation, word 1 the full-size image at
// base, word 2 the half-size one at work, and words 4, 6 and 8 are the sources with address 0, to
// be patched. The odd words from 3 on stay zero.
u32 BuildBlend(u32 op, u32 w, u32 h, u32 base, u32 work, u64* packet, u32* lengthOut, u16* p1, u16* p2, u16* p3,
               int end, u8* compact) {
  const u32 psm = op == KVQ_OP_BLEND_B ? GS_PSMCT32 : GS_PSMCT16S;
  // Selectors are packed into 4-bit texels. For a 256 x 256 image, 64 x 256 texels hold 65536
  // bits, one per pixel, and 128 x 256 hold two per pixel; this matches the 1 or 2 in the
  // operation word.
  const u32 selectorWidth = op == KVQ_OP_BLEND_C ? w / 4 : w / 2;
  std::memset(packet, 0, 8 * kProgramWords);
  packet[0] = OpWord(op, op == KVQ_OP_BLEND_C ? 1 : 2, w, h, end);
  // TEX0 addresses count blocks of 64 words, so base and work are word addresses and should be
  // multiples of 64.
  packet[1] = Tex0(base / 64, w, h, psm, w / 64);
  // At w = 256 the half image is 128 wide and takes 2 units. At w = 64 the division would give 0,
  // so one unit is the minimum.
  packet[2] = Tex0(work / 64, w / 2, h / 2, psm, w >= 128 ? w / 128 : 1);
  packet[4] = WithPalette(Tex0(0, selectorWidth, h, GS_PSMT4), GS_PSMCT32);
  packet[6] = WithPalette(Tex0(0, w / 4, h / 4, GS_PSMT8), GS_PSMCT16);
  packet[8] = packet[6];
  // Each list holds one position followed by the end mark 0xFFFF.
  p1[0] = kSource[0], p1[1] = 0xFFFF;
  p2[0] = kSource[1], p2[1] = 0xFFFF;
  p3[0] = kSource[2], p3[1] = 0xFFFF;
  Compact(compact, 3);
  *lengthOut = kProgramWords / 2;
  return kProgramWords;
}

// Records a built chain.
void Add(u32 kind, u32 width, u32 op, u32 bits) {
  TexDecompressChain& c = sChains[sChainCount];
  u8* record = sArena + sChainCount * kRecordBytes;
  std::memset(record, 0, kRecordBytes);
  const bool index = op == KVQ_OP_INDEX;
  u8* transfer = record + (index ? KVQ_CHAIN_INDEX_LISTS : KVQ_CHAIN_BLEND_LISTS);
  u64 program[kProgramWords];
  u32 n = 0;
  u16 lists[40];
  // Filling with 0xFF makes every unused 16-bit entry 0xFFFF, the list end mark, so the gaps
  // between lists read as ended.
  std::memset(lists, 0xFF, sizeof lists);
  u8 compact[44];
  if (index) {
    // The two index lists take two entries each, hence the 4 words written below. The blend lists
    // start at entries 0, 17 and 26 of 40.
    Kvq_BuildIndexChain(width, width, sBase, bits, program, &n, lists, lists + 2, 1, compact);
  } else {
    auto build = op == KVQ_OP_BLEND_A ? Kvq_BuildBlendChainA : op == KVQ_OP_BLEND_B ? Kvq_BuildBlendChainB
                                                                                      : Kvq_BuildBlendChainC;
    build(width, width, sBase, sWork, program, &n, lists, lists + 17, lists + 26, 1, compact);
  }
  const u32 listWords = index ? 4 : 40;
  for (u32 i = 0; i < listWords; ++i) WriteLE16(record + 2 * i, lists[i]);
  WriteLE32(transfer, n);
  std::memcpy(transfer + 4, compact, 44);
  // n counts quadwords, so 2 * n words of 64 bits are stored, each as two little-endian halves
  // with the low one first.
  for (u32 i = 0; i < 2 * n; ++i) {
    WriteLE32(transfer + KVQ_CHAIN_HEAD + 8 * i, static_cast<u32>(program[i]));
    WriteLE32(transfer + KVQ_CHAIN_HEAD + 8 * i + 4, static_cast<u32>(program[i] >> 32));
  }
  c.kind = kind;
  c.width = static_cast<u16>(width);
  c.op = static_cast<u8>(op);
  c.selectorBits = static_cast<u8>(bits);
  c.record = record;
  c.qwords = n;
  ++sChainCount;
}

}  // namespace

// The packet must have room for 8 words, and the length is reported as 4 quadwords. Any
// selectorBits other than 1 is treated as 2.
u32 Kvq_BuildIndexChain(u32 width, u32 height, u32 base, u32 selectorBits, u64* packet, u32* lengthOut, u16* patch1,
                        u16* patch2, int end, u8* compactOut) {
  const u32 w = width, h = height, b = selectorBits == 1 ? 1 : 2;
  std::memset(packet, 0, 8 * 8);
  packet[0] = OpWord(KVQ_OP_INDEX, b, w, h, end);
  // The index image as the index template samples it (TBW at least 2).
  packet[1] = Tex0(base / 64, w, h, GS_PSMT8, w >= 128 ? w / 64 : 2);
  packet[4] = Tex0(0, w / 8, h / 4, GS_PSMCT32);
  // Both selector sizes use a half-by-half source; only its texel format changes, from 4-bit
  // indices for 1 to 8-bit for 2.
  packet[6] = WithPalette(Tex0(0, w / 2, h / 2, b == 1 ? GS_PSMT4 : GS_PSMT8), GS_PSMCT32);
  patch1[0] = kSource[0], patch1[1] = 0xFFFF;
  patch2[0] = kSource[1], patch2[1] = 0xFFFF;
  Compact(compactOut, 2);
  *lengthOut = 4;
  return 8;
}

// The three blend builders differ only in the operation passed on. Their signatures must stay
// identical, since Add picks one through a single function pointer.
u32 Kvq_BuildBlendChainA(u32 width, u32 height, u32 base, u32 work, u64* packet, u32* lengthOut, u16* patch1,
                         u16* patch2, u16* patch3, int end, u8* compactOut) {
  return BuildBlend(KVQ_OP_BLEND_A, width, height, base, work, packet, lengthOut, patch1, patch2, patch3, end,
                    compactOut);
}
u32 Kvq_BuildBlendChainB(u32 width, u32 height, u32 base, u32 work, u64* packet, u32* lengthOut, u16* patch1,
                         u16* patch2, u16* patch3, int end, u8* compactOut) {
  return BuildBlend(KVQ_OP_BLEND_B, width, height, base, work, packet, lengthOut, patch1, patch2, patch3, end,
                    compactOut);
}
u32 Kvq_BuildBlendChainC(u32 width, u32 height, u32 base, u32 work, u64* packet, u32* lengthOut, u16* patch1,
                         u16* patch2, u16* patch3, int end, u8* compactOut) {
  return BuildBlend(KVQ_OP_BLEND_C, width, height, base, work, packet, lengthOut, patch1, patch2, patch3, end,
                    compactOut);
}

// Can be run again with other bases: the count restarts and the records are rewritten in place.
// The call order fixes the numbers seen by Kvq_GetChain: 0-7 are index chains, 8-9 blend C, 10-12
// blend B and 13-15 blend A, widest first within each group.
void Kvq_BuildChains(u32 base, u32 work) {
  sBase = base;
  sWork = work;
  sChainCount = 0;
  static constexpr u32 kWidths[4] = {512, 256, 128, 64};
  for (u32 w : kWidths) Add(0x50000, w, KVQ_OP_INDEX, 1);
  for (u32 w : kWidths) Add(0x60000, w, KVQ_OP_INDEX, 2);
  for (u32 w : {256u, 128u}) Add(0x50000, w, KVQ_OP_BLEND_C, 1);
  for (u32 w : {256u, 128u, 64u}) Add(0x60000, w, KVQ_OP_BLEND_B, 2);
  for (u32 w : {256u, 128u, 64u}) Add(0x60001, w, KVQ_OP_BLEND_A, 2);
  static u32 arenaAddress = 0;
  // The arena is mapped once and its address kept across rebuilds. Zero means the mapping failed,
  // which halts the program.
  if (!arenaAddress) arenaAddress = DevMem_Map(sArena, sizeof sArena);
  if (!arenaAddress) {
    Sys_Print("texture: no device room for the decompression chains\n");
    Sys_Halt("decompression chains");
  }
  for (u32 i = 0; i < sChainCount; ++i) {
    TexDecompressChain& c = sChains[i];
    // Device addresses are the mapped start plus the record's offset in the arena, so the third
    // record lies at 2 * kRecordBytes.
    c.recordAddress = arenaAddress + static_cast<u32>(c.record - sArena);
    c.transferAddress = c.recordAddress + (c.op == KVQ_OP_INDEX ? KVQ_CHAIN_INDEX_LISTS : KVQ_CHAIN_BLEND_LISTS);
  }
}

int BuildTextureUploadChains() {
  // A second call must do nothing, or the cache start would be moved up again by the reserved
  // amount.
  if (sBuilt) return 1;
  Kit_RasterSetMipLevelLimit(7);
  // Read before the start is moved: the old start becomes the decompression area, and the move
  // keeps cached textures above it.
  const u32 base = Kit_TexCacheGetStart();
  const u32 work = base + KVQ_DECOMP_WORK_OFFSET;
  // The kit may refuse (no room above); the chains are built all the same.
  Kit_TexCacheMoveStart(base + KVQ_DECOMP_RESERVED);
  Kvq_BuildChains(base, work);
  Kvq_SetDecompressBases(base, work);
  Kvq_BuildTex0Templates();
  sBuilt = true;
  return 1;
}

const TexDecompressChain* Kvq_GetChain(u32 i) { return i < sChainCount ? &sChains[i] : nullptr; }
u32 Kvq_GetDecompressBase() { return sBase; }
u32 Kvq_GetDecompressWork() { return sWork; }

// Finds a chain for a square texture with a nonzero data word; other textures get null, as does a
// width with no chain. With a raster in slot 4, only index chains are considered; otherwise only
// blend chains.
const TexDecompressChain* Kvq_FindChain(const TexPluginData* d) {
  if (!d || !d->dataWord || d->width != d->height) return nullptr;
  const bool index = (d->flags & TEXFLAG_SLOT4) && d->slot[3];
  const u32 kind = d->dataWord & KVQ_KIND_MASK;
  // The low bit is kept because it tells 0x60000, blend B, from 0x60001, blend A. A word of
  // 0x60001 at width 128 without slot 4 thus finds chain 14.
  const u32 key = d->dataWord & 0x0FFF0001;
  for (u32 i = 0; i < sChainCount; ++i) {
    const TexDecompressChain& c = sChains[i];
    if (c.width != d->width) continue;
    if (index) {
      if (c.op == KVQ_OP_INDEX && c.selectorBits == (kind == KVQ_KIND_TWO ? 1 : 2)) return &c;
    } else if (c.op != KVQ_OP_INDEX && c.kind == key) {
      return &c;
    }
  }
  return nullptr;
}

const TexDecompressChain* Kvq_ChooseChain(TexPluginData* d) {
  if (!d) return nullptr;
  // A found chain is remembered in the texture's record, while a failed search is repeated on each
  // call. TexPlugin_ReadData clears the field when new data arrives.
  if (!d->chain) d->chain = const_cast<TexDecompressChain*>(Kvq_FindChain(d));
  return d->chain;
}
