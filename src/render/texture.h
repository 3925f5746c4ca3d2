// Textures of the game: the texture plugin (the game's extension of every
// kit texture and its stream chunk), reading textures by name along the
// image path (".kvq" and ".dds" files), the compressed texture format and
// its decoder, the upload table and LOD register blocks the push-buffer
// renderer uses, and locking rasters into video memory.
//
// File layouts (docs/formats/kvq.md): the plugin chunk, the native raster
// record, the DDS header and the compressed payload are described beside
// their constants below. Everything read from outside is bounded by the
// length it came with; a refusal destroys whatever was made for it.
#pragma once

#include "platform/types.h"

struct KitRaster;
struct KitStream;
struct KitTexture;

inline constexpr u32 TEXPLUGIN_ID = 0x02EE1399;  // the game's texture extension plugin

// Flags of TexPluginData.
inline constexpr u16 TEXFLAG_SLOT1 = 0x01;        // selector raster present
inline constexpr u16 TEXFLAG_SLOT2 = 0x02;        // block-colour raster present
inline constexpr u16 TEXFLAG_SLOT3 = 0x04;        // palette raster present
inline constexpr u16 TEXFLAG_DECODED = 0x08;      // a decoded compressed texture
inline constexpr u16 TEXFLAG_SLOT4 = 0x10;        // spread-index raster present
inline constexpr u16 TEXFLAG_TRANSLUCENT = 0x40;
inline constexpr u16 TEXFLAG_ANIM_FRAME = 0x80;   // frame texture of a ballpark animated-texture set

inline constexpr int TEX_UPLOAD_ENTRIES = 8;
// One image transfer of a texture: words 0-1 the BITBLTBUF register value
// (destination base in bits 0-13 of word 1, relative to the texture's
// video-memory block, in 64-word units), words 2-3 the DMA tag of its data.
struct TexUploadEntry {
  u32 words[4];
};

struct TexDecompressChain;  // chosen and cached by the push-buffer renderer

// The game's extension of every kit texture: zero-filled at creation,
// copied whole when the kit copies a texture, never stored as it is (its
// stored form is the plugin chunk), so the slot rasters and the chain are
// host pointers. Owns the slot rasters.
struct TexPluginData {
  u32 dataWord;           // compressed format word; 0 for a plain texture
  u16 flags;              // TEXFLAG_*
  u16 textureNumber;      // 0-511, the renderer's identity of the texture
  u16 width, height;      // compressed textures only
  u8 log2Width, log2Height;
  u8 uploadCount;         // entries of the upload table in use
  u8 ownUploadCount;      // of which the texture's own raster's
  TexUploadEntry upload[TEX_UPLOAD_ENTRIES];
  u16 lockedBase[4];      // video-memory base (64-word units) per lock position
  KitRaster* slot[4];     // slots 1-4: selector, block colour, palette, spread index
  TexDecompressChain* chain;
};
static_assert(offsetof(TexPluginData, flags) == 4);
static_assert(offsetof(TexPluginData, textureNumber) == 6);
static_assert(offsetof(TexPluginData, upload) == 16);
static_assert(offsetof(TexPluginData, lockedBase) == 144);
static_assert(offsetof(TexPluginData, slot) == 152);
// 188 bytes on the console (four-byte pointers); ours holds 8-byte ones.
static_assert(sizeof(TexPluginData) == 192);
inline constexpr u32 TEXPLUGIN_DATA_SIZE = sizeof(TexPluginData);

// ---------------------------------------------------------------------------
// Texture plugin
// ---------------------------------------------------------------------------

// Registers the engine part, the texture extension and its stream
// functions with the kit (between kit init and open). -> 1, 0 when the kit
// refuses the engine part.
int TexPlugin_Attach();
// The texture's extension; null when the plugin is not attached or no
// texture is given.
TexPluginData* TexPlugin_GetData(KitTexture* texture);
const TexPluginData* TexPlugin_GetData(const KitTexture* texture);
// Open engine instances counted by the engine part's hooks.
int TexPlugin_GetEngineInstances();

// Plugin chunk (little-endian u32 words):
//   0  marker 0x80000001 (top bit: marker; low 31 bits: version 1); a
//      version-0 chunk has no marker and starts with the data word
//   4  data word
//   8  flags (low 16 bits kept); in version 0 only when the data word is set
//   12 width, height, log2 width, log2 height, texture number (replaced on
//      reading), 16 bytes of zeros: only when the data word is set
//   48 native raster records of slots 1, 2, 3, 4 whose flags are set
inline constexpr u32 TEXPLUGIN_MARKER = 0x80000000u;
inline constexpr u32 TEXPLUGIN_VERSION = 1;
// Reads the chunk body of `length` bytes into the texture's extension.
// -> the stream, null (the texture's slots left empty) on a refusal.
KitStream* TexPlugin_ReadData(KitStream* stream, KitTexture* texture, u32 length);
KitStream* TexPlugin_WriteData(KitStream* stream, const KitTexture* texture);
// Bytes TexPlugin_WriteData writes: 12 for a plain texture, else 48 plus
// the native raster records.
i32 TexPlugin_DataSize(const KitTexture* texture);
// The stream-texture counter's next number (tests).
u16 TexPlugin_PeekStreamCounter();

// Native raster record: a struct chunk (version 0x34000-0x36003) of the
// 64-byte record below, then a struct chunk with the data.
inline constexpr u32 TEXRASTER_CHUNK_VERSION = 0x36003;
inline constexpr u32 TEXRASTER_CHUNK_VERSION_MIN = 0x34000;
inline constexpr u32 TEXRASTER_RECORD_SIZE = 64;
struct TexRasterRecord {
  i32 width, height, depth;
  u16 format;         // kit raster format code (type in the low byte)
  u16 version;        // 0, 1 or 2
  u64 tex0;
  u32 paletteOffset;  // GS blocks from the texture base
  u32 tex1;           // low word of TEX1 (level count - 1 in bits 2-4)
  u64 miptbp1, miptbp2;
  u32 pixelBytes, paletteBytes;
  u32 sizeWords;      // video memory of the raster, 32-bit words
  u16 k;
  u16 unused;
};
// Field offsets of the stored record.
inline constexpr u32 TEXRASTER_OFF_TEX0 = 16;
inline constexpr u32 TEXRASTER_OFF_PIXEL_BYTES = 48;
inline constexpr u32 TEXRASTER_OFF_K = 60;
void TexRaster_Unpack(const u8 bytes[TEXRASTER_RECORD_SIZE], TexRasterRecord* out);
void TexRaster_Pack(const TexRasterRecord& in, u8 bytes[TEXRASTER_RECORD_SIZE]);
// Reads a native raster record that must end by `end` (an absolute stream
// position). -> the raster, null with a message on a refusal.
KitRaster* Tex_ReadRaster(KitStream* stream, u32 end);
KitStream* Tex_WriteRaster(KitStream* stream, const KitRaster* raster);
// Bytes Tex_WriteRaster writes (both chunk headers included).
u32 Tex_RasterStreamSize(const KitRaster* raster);

// ---------------------------------------------------------------------------
// Reading textures by name
// ---------------------------------------------------------------------------

// The texture-read hook's worker: name + ".kvq", then + ".dds", along the
// kit's image path. Names that could leave the image path (absolute, a
// drive letter or device, a ".." component) are refused.
KitTexture* TextureReadByName(const char* name, const char* maskName);
// The disc path an image-path entry names: a "host0:" prefix and the "../"
// components after it dropped ("host0:../../common\" -> "common\").
const char* Tex_MapImagePathEntry(const char* entry, char* out, u32 outSize);
// A file read as a DDS image: the compressed payload decoded, plain
// variants made into a texture. Null when missing, refused or DXT.
KitTexture* Tex_ReadImageFile(const char* textureName, const char* path);
// Test control: every file name the readers tried, in order (cleared by
// the call with clear set).
const char* Tex_GetTriedPaths(int clear);

// ---------------------------------------------------------------------------
// DDS images
// ---------------------------------------------------------------------------

inline constexpr u32 DDS_MAGIC = 0x20534444;  // "DDS "
inline constexpr u32 DDS_HEADER_SIZE = 124;   // after the magic
// Header offsets (after the magic).
inline constexpr u32 DDS_OFF_FLAGS = 4;
inline constexpr u32 DDS_OFF_HEIGHT = 8;
inline constexpr u32 DDS_OFF_WIDTH = 12;
inline constexpr u32 DDS_OFF_LINEAR_SIZE = 16;
inline constexpr u32 DDS_OFF_MIPMAPS = 24;
inline constexpr u32 DDS_OFF_PF = 72;         // pixel format: size, flags, four-cc, bit count, masks
inline constexpr u32 DDS_OFF_PF_FLAGS = 76;
inline constexpr u32 DDS_OFF_PF_FOURCC = 80;
inline constexpr u32 DDS_OFF_PF_BITS = 84;
inline constexpr u32 DDS_HEADER_LINEAR_SIZE = 0x80000;
inline constexpr u32 DDS_PF_FOURCC = 0x4;
inline constexpr u32 DDS_PF_PAL4 = 0x8;
inline constexpr u32 DDS_PF_PAL8 = 0x20;
inline constexpr u32 DDS_PF_RGB = 0x40;
inline constexpr u32 DDS_PF_RGBA = 0x41;
inline constexpr u32 DDS_FOURCC_KVQ = 0x2051564B;  // "KVQ "

// The DDS reader's record: the header as read, the buffers and a validity
// tag; lives during one read.
class DdsImage {
 public:
  DdsImage();
  virtual ~DdsImage();
  u8 header[DDS_HEADER_SIZE];
  u8* data;
  u8* palette;
  u32 dataSize;
  u32 paletteSize;
  u32 borrowed;
  u32 tag;  // DDS_MAGIC when valid
};
void Dds_InitImage(DdsImage* image);
void Dds_ReleaseImage(DdsImage* image);
// Bytes of pixel data of every level; 0 for four-character codes.
u32 Dds_DataSize(u32 width, u32 height, u32 levels, const u8 pixelFormat[32]);
// Sizes and allocates the buffers and rebuilds the header. -> 1, 0 when
// refused.
int Dds_SetupImage(DdsImage* image, u32 width, u32 height, u32 mipmaps, const u8 pixelFormat[32], u32 linearSize);
// From a file through the kit's file interface. -> 1 when a DDS image was read.
int Dds_ReadFile(DdsImage* image, const char* path);
// The same from memory (size bytes, magic first).
int Dds_ReadMemory(DdsImage* image, const u8* bytes, u32 size);
// A kit raster of the plain variants (8-bit, 4-bit, RGB 16); null else.
KitRaster* Dds_MakeRaster(DdsImage* image);

// ---------------------------------------------------------------------------
// Compressed textures (docs/formats/kvq.md)
// ---------------------------------------------------------------------------

inline constexpr u32 KVQ_HEADER_SIZE = 28;
inline constexpr u32 KVQ_OFF_FORMAT = 8;
inline constexpr u32 KVQ_OFF_WIDTH = 12;
inline constexpr u32 KVQ_OFF_HEIGHT = 14;
inline constexpr u32 KVQ_OFF_LEVELS = 16;
inline constexpr u32 KVQ_OFF_CAPACITY = 18;
inline constexpr u32 KVQ_OFF_CODEBOOKS = 20;
inline constexpr u32 KVQ_LEVEL_HEADER_SIZE = 12;

inline constexpr u32 KVQ_KIND_MASK = 0x0FFF0000;
inline constexpr u32 KVQ_KIND_TWO = 0x50000;     // 1-bit selectors, two colours a block
inline constexpr u32 KVQ_KIND_FOUR = 0x60000;    // 2-bit selectors, three or four colours
inline constexpr u32 KVQ_KIND_INDEXED = 0x800000;
inline constexpr u32 KVQ_PUNCH = 0x1;
inline constexpr u32 KVQ_COLOR32 = 0x40;
inline constexpr u32 KVQ_INDICES = 0x100;
inline constexpr u32 KVQ_INDICES8 = 0x200;
inline constexpr u32 KVQ_LEVEL_LAYOUT = 0x40000;

// The format word of level k (the bit-18 layout).
u32 Kvq_LevelFormat(u32 format, u32 k);
// Index-data bytes of a level of that format and size.
u32 Kvq_LevelIndexSize(u32 format, u32 width, u32 height);
u32 Kvq_LevelSelectorSize(u32 format, u32 width, u32 height);
// Offsets in the payload (0 when outside it or k is out of range): of
// codebook k, of level record k, and of a level's index and selector data.
u32 Kvq_GetCodebook(const u8* payload, u32 size, u32 k);
u32 Kvq_GetLevel(const u8* payload, u32 size, u32 k);
u32 Kvq_LevelIndexData(u32 level);
u32 Kvq_LevelSelectorData(const u8* payload, u32 size, u32 level);
// Decodes the payload into the texture and its slot rasters. -> the
// texture (named), null with a message and nothing left over on a refusal.
KitTexture* Kvq_Decode(const char* name, const u8* payload, u32 size);
// The compressed-texture counter's next number (tests).
u16 Kvq_PeekCounter();

// Palette conversion to the console's forms. bits is 16 (5-6-5) or 32
// (R, G, B, A bytes); out gets count entries, in CSM1 order (entries 8-15
// and 16-23 of every 32 exchanged) when swizzled; a swizzled entry whose
// source lies past count is 0.
void Tex_ConvertClut32(u32 bits, u32 count, const u8* entries, u32* out);
void Tex_ConvertClut16(u32 bits, u32 count, const u8* entries, u16* out);
// The CSM1 source index of output entry i.
inline u32 Tex_ClutSwizzle(u32 i) {
  static constexpr u32 t[4] = {0, 16, 8, 24};
  return (i & 0xE7) | t[(i >> 3) & 3];
}

// The pieces of the decoder, exposed for the tests and the encoder.
// Two 256-entry palettes A and B of a codebook's colours (bits 16 or 32),
// from E (codebook 1) and F (codebook 0) entries, by E's entries used.
void Kvq_ExpandEndpoints(u32 bits, u32 used, int mode, const u8* e, const u8* f, u8* a, u8* b);
void Kvq_SpreadBlockIndices(u32 across, u32 down, const u8* indices, u8* out, u32 shift);
void Kvq_PackSelectors(u32 width, u32 height, const u8* selectors, u8* out, u32 bits);
// The 64-entry selector order of even group rows (odd rows: entry i ^ 16).
const u8* Kvq_SelectorOrder();
void Kvq_InterleaveSelectors(u32 format, u32 width, u32 height, const u8* selectors, u8* out);

// ---------------------------------------------------------------------------
// Upload table and LOD register blocks
// ---------------------------------------------------------------------------

// Fills the texture's upload table from its rasters' transfer lists (the
// kit's: a raster's pixels in one transfer up to 512 KB, its palette in
// one more). -> 1, 0 when the rasters need more transfers than the table
// holds (the table then holds the first ones; readers refuse such a
// texture).
int Tex_BuildUploadTable(KitTexture* texture);
// The upload entries of one raster whose block starts `offsetWords` into
// its texture's video-memory block (destinations relative to the
// texture's block, as the table holds them). -> the transfers the raster
// needs; at most max are written.
u32 Tex_RasterUploadEntries(KitRaster* raster, u32 offsetWords, TexUploadEntry* out, u32 max);
void Tex_BuildLodTable(KitTexture* texture, u64 block[8]);
void Kvq_BuildLodTable(KitTexture* texture, int decompressed, u64 block[8]);
void Kvq_BuildTex0Templates();
// Template i of the index images (0-7) and full-colour images (0-7: level
// 0 and level 1 of size index 0, then 1, ...).
u64 Kvq_GetIndexTemplate(int i);
u64 Kvq_GetColorTemplate(int i);
// Addresses of the decompression area and its work area (32-bit words of
// video memory), set by the renderer's chain set-up.
void Kvq_SetDecompressBases(u32 base, u32 work);

// ---------------------------------------------------------------------------
// Decompression chains (texchains.cpp)
//
// Built once when the renderer starts, one per supported kind and width:
// a record of the builder's patch lists followed by the transfer block the
// renderer's decompress command names (device address = record + 16 for
// index chains, + 80 for blend chains):
//   0   u32 n, the program's length in quadwords
//   4   three compact patch lists (first position, then differences, each a
//       byte; every list ended by a 0 byte), zeros up to 48
//   48  the program: n quadwords (u64 pairs, little endian)
// The program is our device's recomposition of the texture (in place of
// the console's drawing passes), read by PushBuf_PlayGsChain:
//   u64 0  op (bits 0-7: 1 index, 2 blend A, 3 blend B, 4 blend C),
//          selector bits (8-15), width (16-31), height (32-47), bit 63 end
//   u64 1  destination TEX0 (TBP0, TBW, PSM): the full image
//   u64 2  work TEX0 (blend: the half-size copy), else 0
//   u64 3  0
//   u64 4  source 1 TEX0 (patch list 1): index: the spread-index raster;
//          blend: the selector raster
//   u64 6  source 2 TEX0 (patch list 2): index: the selector raster with its
//          palette; blend: the block-index image with the palette raster as
//          palette (codebook 0, F)
//   u64 8  blend only, source 3 TEX0 (patch list 3): the same image with
//          palette + 2 blocks (codebook 1, E)
// Patching keeps every TEX0 bit outside TBP0 (0-13) and CBP (37-50).
// ---------------------------------------------------------------------------

inline constexpr u32 KVQ_CHAIN_COUNT = 16;
inline constexpr u32 KVQ_DECOMP_WORK_OFFSET = 0x10000;  // words from the base
inline constexpr u32 KVQ_DECOMP_RESERVED = 0x23000;     // words the chains own
inline constexpr u32 KVQ_CHAIN_INDEX_LISTS = 16;        // bytes of patch lists before the transfer block
inline constexpr u32 KVQ_CHAIN_BLEND_LISTS = 80;
inline constexpr u32 KVQ_CHAIN_HEAD = 48;               // transfer block bytes before the program

enum KvqRecomposeOp : u8 {
  KVQ_OP_INDEX = 1,
  KVQ_OP_BLEND_A = 2,  // kind 0x60000 with punch-through: 16S, alpha bit where the selector is 3
  KVQ_OP_BLEND_B = 3,  // kind 0x60000: 32-bit
  KVQ_OP_BLEND_C = 4,  // kind 0x50000: 16S
};

// Host descriptor of one chain (the record itself lives in a device block).
struct TexDecompressChain {
  u32 kind;          // 0x50000, 0x60000 (blend B; index chains: every other kind) or 0x60001
  u16 width;         // = height
  u8 op;             // KvqRecomposeOp
  u8 selectorBits;
  u8* record;        // host view of the record
  u32 recordAddress;
  u32 transferAddress;
  u32 qwords;        // n
};

// Once: the chains, the TEX0 templates, the decompression bases (the
// kit's texture-cache start, which moves up by the reserved area). -> 1.
int BuildTextureUploadChains();
void Kvq_BuildChains(u32 base, u32 work);
// Builders: the program into packet, its quadwords into *lengthOut, the
// positions (64-bit units) of the TEX0 values to patch into the lists
// (each ended by 0xFFFF), the compact lists (44 bytes) into compactOut.
// -> the program's length in 64-bit words.
u32 Kvq_BuildIndexChain(u32 width, u32 height, u32 base, u32 selectorBits, u64* packet, u32* lengthOut, u16* patch1,
                        u16* patch2, int end, u8* compactOut);
u32 Kvq_BuildBlendChainA(u32 width, u32 height, u32 base, u32 work, u64* packet, u32* lengthOut, u16* patch1,
                         u16* patch2, u16* patch3, int end, u8* compactOut);
u32 Kvq_BuildBlendChainB(u32 width, u32 height, u32 base, u32 work, u64* packet, u32* lengthOut, u16* patch1,
                         u16* patch2, u16* patch3, int end, u8* compactOut);
u32 Kvq_BuildBlendChainC(u32 width, u32 height, u32 base, u32 work, u64* packet, u32* lengthOut, u16* patch1,
                         u16* patch2, u16* patch3, int end, u8* compactOut);
// Chain i (0-15, in build order), null before the build.
const TexDecompressChain* Kvq_GetChain(u32 i);
// The chain of a compressed texture (index chains when it has a
// spread-index raster), null when its kind, width or shape has none.
// Kvq_ChooseChain caches the choice in the extension.
const TexDecompressChain* Kvq_FindChain(const TexPluginData* d);
const TexDecompressChain* Kvq_ChooseChain(TexPluginData* d);
// The decompression base and work area (words), 0 before the build.
u32 Kvq_GetDecompressBase();
u32 Kvq_GetDecompressWork();

// Runs a patched program (n quadwords) on the device. -> 1 drawn, 0
// refused with a message (nothing written).
int Kvq_Recompose(const u64* program, u32 qwords);

// ---------------------------------------------------------------------------
// Raster locking
// ---------------------------------------------------------------------------

inline constexpr int TEX_LOCK_TABLE_SIZE = 100;
inline constexpr u32 TEXLOCK_OWN = 0x1;
inline constexpr u32 TEXLOCK_NO_FLUSH = 0x2;
inline constexpr u32 TEXLOCK_SET = 0x4;
inline constexpr u32 TEXLOCK_DROP_PIXELS = 0x4000;
inline constexpr u32 TEXLOCK_SKIP_EXTRA = 0x8000;
struct TexLockEntry {
  KitRaster* raster;
  KitTexture* texture;
  i32 position;  // 0 own raster, 1 selector, 2 palette, 3 spread index or block colour
};
// Budget and largest lockable raster in bytes (0 budget: 448 KB and 8 KB).
void Tex_SetLockBudget(u32 budgetBytes, u32 largestBytes);
void Tex_LockRasterSet(KitTexture* texture, u32 flags);
void Tex_UnlockAllRasters();
void Tex_DropRasterPixels(KitRaster* raster);
// Destroying a texture unlocks its rasters first (the table would point at
// freed rasters).
void Tex_UnlockTexture(KitTexture* texture);
// The table (tests and diagnostics).
int Tex_GetLockCount();
u32 Tex_GetLockedWords();
const TexLockEntry* Tex_GetLockEntry(int i);
