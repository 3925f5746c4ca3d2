// The texture plugin: the game's extension of every kit texture, its
// stream chunk and the native raster records it carries for compressed
// textures stored pre-decoded.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kit/kit_local.h"
#include "platform/sys.h"
#include "render/texture.h"

namespace {

// The plugin's registration and the stream-texture counter: set at kit
// start-up, live for the run (the counter wraps at 512).
i32 sOffset = -1;
int sEngineInstances = 0;
u16 sStreamCounter = 0;

void* EngineOpen(void* object, i32, i32) {
  ++sEngineInstances;
  // The counter's address stands in when object is null, so the result is never null.
  return object ? object : &sEngineInstances;
}
void* EngineClose(void* object, i32, i32) {
  --sEngineInstances;
  return object ? object : &sEngineInstances;
}

TexPluginData* DataAt(void* object, i32 offset) {
  return reinterpret_cast<TexPluginData*>(Kit_GetExtension(KIT_CLASS_TEXTURE, object, offset));
}

// An all-zero record means no compressed data: null slots, no flags and dataWord 0. Code that
// destroys or replaces slots relies on this start.
void* ExtInit(void* object, i32 offset, i32) {
  if (TexPluginData* d = DataAt(object, offset)) std::memset(static_cast<void*>(d), 0, sizeof *d);
  return object;
}

// Frees the rasters the record owns. The first and third slots are owned whatever the flags say;
// the second and fourth only while their flag is set. A texture showing another's record, as in a
// texture sequence, must therefore get its own back before it is destroyed.
void* ExtDestroy(void* object, i32 offset, i32) {
  TexPluginData* d = DataAt(object, offset);
  if (!d) return object;
  auto* texture = static_cast<KitTexture*>(object);
  // The texture is unlocked while its rasters still exist.
  Tex_UnlockTexture(texture);
  Kit_RasterDestroy(d->slot[0]);
  if (d->flags & TEXFLAG_SLOT2) Kit_RasterDestroy(d->slot[1]);
  Kit_RasterDestroy(d->slot[2]);
  if (d->flags & TEXFLAG_SLOT4) Kit_RasterDestroy(d->slot[3]);
  for (KitRaster*& r : d->slot) r = nullptr;
  // The kit destroys the texture's own raster next.
  return object;
}

void* ExtCopy(void* dst, const void* src, i32 offset, i32 size) {
  u8* d = Kit_GetExtension(KIT_CLASS_TEXTURE, dst, offset);
  const u8* s = Kit_GetExtension(KIT_CLASS_TEXTURE, const_cast<void*>(src), offset);
  if (d && s) std::memcpy(d, s, static_cast<size_t>(size));
  return dst;
}

KitStream* ExtRead(KitStream* stream, i32 length, void* object, i32, i32) {
  return TexPlugin_ReadData(stream, static_cast<KitTexture*>(object), static_cast<u32>(length));
}
KitStream* ExtWrite(KitStream* stream, i32, const void* object, i32, i32) {
  return TexPlugin_WriteData(stream, static_cast<const KitTexture*>(object));
}
i32 ExtSize(const void* object, i32, i32) { return TexPlugin_DataSize(static_cast<const KitTexture*>(object)); }

// Slots in chunk order with their flags.
constexpr u16 kSlotFlags[4] = {TEXFLAG_SLOT1, TEXFLAG_SLOT2, TEXFLAG_SLOT3, TEXFLAG_SLOT4};

// Levels a native record stores: the kit's, cut to the TEX1 level field.
int StoredLevels(const KitRaster* r, u32 tex1) {
  // Bits 2-4 hold the highest level, so a tex1 of 0x08 gives 2 + 1 = 3 levels. If the raster has
  // just one, the result is 1. The field limits it to 8.
  return std::min(Kit_RasterGetNumLevels(r), static_cast<int>((tex1 >> 2) & 7) + 1);
}

u32 PixelBytes(const KitRaster* r, int levels) {
  u32 n = 0;
  for (int i = 0; i < levels; ++i) n += Kit_RasterGetLevelSize(r, i);
  return n;
}

// A struct chunk header inside end, of an accepted version.
int EnterRecordChunk(KitStream* stream, u32 end, u32* length) {
  KitChunkHeader h;
  // The order matters. The first test keeps the unsigned subtraction from wrapping, the second
  // makes sure a header fits, and the length is compared with what is left after the header has
  // been read.
  if (end < Kit_StreamTell(stream) || end - Kit_StreamTell(stream) < KIT_CHUNK_HEADER_SIZE ||
      !Kit_StreamReadChunkHeader(stream, &h) || h.type != KIT_CHUNK_STRUCT || h.length > end - Kit_StreamTell(stream)) {
    Kit_Complain("native raster: chunk missing or past its end");
    return 0;
  }
  if (h.version < TEXRASTER_CHUNK_VERSION_MIN || h.version > TEXRASTER_CHUNK_VERSION) {
    Kit_Complain("native raster: chunk version 0x%X refused", h.version);
    return 0;
  }
  *length = h.length;
  return 1;
}

// A null raster counts as 0, and so does one without a transfer list, whatever the call left in n.
int CountTransfers(KitRaster* r) {
  u32 n = 0;
  if (r && !Kit_RasterGetTransferList(r, &n)) n = 0;
  return static_cast<int>(n);
}

}  // namespace

// Registers the engine part first, with no data of its own, then the per-texture record, and last
// the stream callbacks that use it. Returns 0 if either of the first two is refused.
int TexPlugin_Attach() {
  if (Kit_RegisterExtension(KIT_CLASS_ENGINE, 0, TEXPLUGIN_ID, EngineOpen, EngineClose, nullptr) < 0) return 0;
  sOffset = Kit_RegisterExtension(KIT_CLASS_TEXTURE, TEXPLUGIN_DATA_SIZE, TEXPLUGIN_ID, ExtInit, ExtDestroy, ExtCopy);
  if (sOffset < 0) return 0;
  Kit_RegisterExtensionStream(KIT_CLASS_TEXTURE, TEXPLUGIN_ID, ExtRead, ExtWrite, ExtSize);
  return 1;
}

int TexPlugin_GetEngineInstances() { return sEngineInstances; }
u16 TexPlugin_PeekStreamCounter() { return sStreamCounter; }

// Asks the kit for the offset on each call. Null means no texture or an unregistered plugin, and
// callers must allow for both.
TexPluginData* TexPlugin_GetData(KitTexture* texture) {
  if (!texture) return nullptr;
  i32 offset = Kit_GetExtensionOffset(KIT_CLASS_TEXTURE, TEXPLUGIN_ID);
  if (offset < 0) return nullptr;
  return DataAt(texture, offset);
}

const TexPluginData* TexPlugin_GetData(const KitTexture* texture) {
  return TexPlugin_GetData(const_cast<KitTexture*>(texture));
}

// ---------------------------------------------------------------------------
// Native raster records
// ---------------------------------------------------------------------------

void TexRaster_Unpack(const u8 b[TEXRASTER_RECORD_SIZE], TexRasterRecord* o) {
  // Every 64-bit field is read as two little-endian words, low word first. The offsets in this
  // function and in TexRaster_Pack describe the same layout and must change together.
  auto u64at = [&](u32 at) { return static_cast<u64>(ReadLE32(b + at)) | (static_cast<u64>(ReadLE32(b + at + 4)) << 32); };
  o->width = static_cast<i32>(ReadLE32(b + 0));
  o->height = static_cast<i32>(ReadLE32(b + 4));
  o->depth = static_cast<i32>(ReadLE32(b + 8));
  o->format = ReadLE16(b + 12);
  o->version = ReadLE16(b + 14);
  o->tex0 = u64at(16);
  o->paletteOffset = ReadLE32(b + 24);
  o->tex1 = ReadLE32(b + 28);
  o->miptbp1 = u64at(32);
  o->miptbp2 = u64at(40);
  o->pixelBytes = ReadLE32(b + 48);
  o->paletteBytes = ReadLE32(b + 52);
  o->sizeWords = ReadLE32(b + 56);
  o->k = ReadLE16(b + 60);
  o->unused = ReadLE16(b + 62);
}

// Exact reverse of TexRaster_Unpack: packing a record and unpacking it gives the same fields,
// including k and unused.
void TexRaster_Pack(const TexRasterRecord& r, u8 b[TEXRASTER_RECORD_SIZE]) {
  auto put64 = [&](u32 at, u64 v) {
    WriteLE32(b + at, static_cast<u32>(v));
    WriteLE32(b + at + 4, static_cast<u32>(v >> 32));
  };
  WriteLE32(b + 0, static_cast<u32>(r.width));
  WriteLE32(b + 4, static_cast<u32>(r.height));
  WriteLE32(b + 8, static_cast<u32>(r.depth));
  WriteLE16(b + 12, r.format);
  WriteLE16(b + 14, r.version);
  put64(16, r.tex0);
  WriteLE32(b + 24, r.paletteOffset);
  WriteLE32(b + 28, r.tex1);
  put64(32, r.miptbp1);
  put64(40, r.miptbp2);
  WriteLE32(b + 48, r.pixelBytes);
  WriteLE32(b + 52, r.paletteBytes);
  WriteLE32(b + 56, r.sizeWords);
  WriteLE16(b + 60, r.k);
  WriteLE16(b + 62, r.unused);
}

// Reads two struct chunks, the record and then the pixels with the palette, neither of which may
// pass end. The caller owns the returned raster. On failure the result is null, any raster made so
// far is destroyed, and the stream stays wherever reading stopped.
KitRaster* Tex_ReadRaster(KitStream* stream, u32 end) {
  u32 length;
  if (!EnterRecordChunk(stream, end, &length)) return nullptr;
  u8 bytes[TEXRASTER_RECORD_SIZE] = {};
  // A shorter record leaves the missing fields zero from the initialiser; the tail of a longer one
  // is skipped.
  const u32 take = std::min(length, TEXRASTER_RECORD_SIZE);
  if (Kit_StreamRead(stream, bytes, take) != take || !Kit_StreamSkip(stream, length - take)) return nullptr;
  TexRasterRecord rec;
  TexRaster_Unpack(bytes, &rec);
  if (rec.version > 2) {
    Kit_Complain("native raster: record version %u refused", rec.version);
    return nullptr;
  }
  // The sides are signed, so a stored value such as 0xFFFFFFFF becomes -1 and fails the lower
  // bound. All this is checked before the kit is asked to allocate.
  if (rec.width < 1 || rec.height < 1 || rec.width > KIT_RASTER_MAX_SIDE || rec.height > KIT_RASTER_MAX_SIDE ||
      (rec.format & KIT_RASTER_TYPE_MASK) != KIT_RASTER_TEXTURE) {
    Kit_Complain("native raster: %d x %d, format 0x%X refused", rec.width, rec.height, rec.format);
    return nullptr;
  }
  // Only a version-2 raster keeps a prebuilt transfer list.
  KitRaster* r =
      Kit_RasterCreate(rec.width, rec.height, rec.depth, rec.format | (rec.version < 2 ? KIT_RASTER_NO_TRANSFER_LIST : 0));
  if (!r) {
    Kit_Complain("native raster: the kit refuses format 0x%X depth %d", rec.format, rec.depth);
    return nullptr;
  }
  const int levels = StoredLevels(r, rec.tex1);
  const u32 pixelBytes = PixelBytes(r, levels), paletteBytes = Kit_RasterGetPaletteSize(r);
  // The stored sizes must equal what the created raster holds. The reads below go by the raster's
  // own level sizes, so a mismatch would shift every later level and the palette.
  if (rec.pixelBytes != pixelBytes || rec.paletteBytes != paletteBytes) {
    Kit_Complain("native raster: %u pixel and %u palette bytes where the raster holds %u and %u", rec.pixelBytes,
                 rec.paletteBytes, pixelBytes, paletteBytes);
    Kit_RasterDestroy(r);
    return nullptr;
  }
  // The stored register values replace those the kit gave the new raster. Only the low 8 bits of
  // tex1 are kept.
  KitRasterConsole* c = Kit_RasterGetConsole(r);
  c->tex0 = rec.tex0;
  c->paletteOffset = rec.paletteOffset;
  c->tex1Word = rec.tex1 & 0xFF;
  c->miptbp1 = rec.miptbp1;
  c->miptbp2 = rec.miptbp2;
  c->k = rec.k;
  // The video size stays the kit's own: the file's value is not trusted.
  c->paletteLayoutV1 = rec.version == 1;
  // The second chunk must be exactly as long as the pixels and palette together, with no padding
  // allowed.
  u32 dataLength;
  if (!EnterRecordChunk(stream, end, &dataLength) || dataLength != pixelBytes + paletteBytes) {
    Kit_Complain("native raster: data chunk of the wrong size");
    Kit_RasterDestroy(r);
    return nullptr;
  }
  // A failed lock or short read ends the loop, yet the raster is still unlocked before the shared
  // failure path below destroys it.
  int ok = 1;
  for (int i = 0; ok && i < levels; ++i) {
    u32 n = Kit_RasterGetLevelSize(r, i);
    u8* px = Kit_RasterLock(r, i, KIT_LOCK_WRITE);
    ok = px && Kit_StreamRead(stream, px, n) == n;
    Kit_RasterUnlock(r);
  }
  if (ok && paletteBytes) {
    u8* p = Kit_RasterLockPalette(r, KIT_LOCK_WRITE);
    ok = p && Kit_StreamRead(stream, p, paletteBytes) == paletteBytes;
    Kit_RasterUnlockPalette(r);
  }
  if (!ok) {
    Kit_Complain("native raster: data cut short");
    Kit_RasterDestroy(r);
    return nullptr;
  }
  return r;
}

// Must agree byte for byte with Tex_WriteRaster, since TexPlugin_DataSize builds the chunk length
// from it: two headers, the fixed record, the stored levels and the palette. The raster must not
// be null.
u32 Tex_RasterStreamSize(const KitRaster* raster) {
  const KitRasterConsole* c = Kit_RasterGetConsoleConst(raster);
  // Clears bits 2-4 and puts the level count minus one there: 3 levels give 2 << 2 = 8, and 8 or
  // more give 0x1C.
  u32 tex1 = (c->tex1Word & ~0x1Cu) | ((std::min(Kit_RasterGetNumLevels(raster), 8) - 1u) << 2);
  return 2 * KIT_CHUNK_HEADER_SIZE + TEXRASTER_RECORD_SIZE + PixelBytes(raster, StoredLevels(raster, tex1)) +
         Kit_RasterGetPaletteSize(raster);
}

// Writes the layout Tex_ReadRaster expects. A null raster or a failed write returns null, possibly
// after part of the data has gone out.
KitStream* Tex_WriteRaster(KitStream* stream, const KitRaster* raster) {
  if (!raster) return nullptr;
  KitRaster* r = const_cast<KitRaster*>(raster);
  const KitRasterConsole* c = Kit_RasterGetConsole(r);
  TexRasterRecord rec{};
  rec.width = Kit_RasterGetWidth(r);
  rec.height = Kit_RasterGetHeight(r);
  rec.depth = Kit_RasterGetDepth(r);
  rec.format = static_cast<u16>(Kit_RasterGetFormat(r) | Kit_RasterGetType(r));
  // Version 2 marks a raster with a transfer list and wins over the palette layout. Version 1
  // applies to 8-bit rasters in the older layout, and 0 to the rest.
  rec.version = c->hasTransferList ? 2 : (Kit_RasterGetDepth(r) == 8 && c->paletteLayoutV1) ? 1 : 0;
  rec.tex0 = c->tex0;
  rec.paletteOffset = c->paletteOffset;
  rec.tex1 = (c->tex1Word & ~0x1Cu) | ((std::min(Kit_RasterGetNumLevels(r), 8) - 1u) << 2);
  rec.miptbp1 = c->miptbp1;
  rec.miptbp2 = c->miptbp2;
  const int levels = StoredLevels(r, rec.tex1);
  rec.pixelBytes = PixelBytes(r, levels);
  rec.paletteBytes = Kit_RasterGetPaletteSize(r);
  rec.sizeWords = c->vramSize;
  rec.k = c->k;
  u8 bytes[TEXRASTER_RECORD_SIZE];
  TexRaster_Pack(rec, bytes);
  // Starting from zeros keeps the length right: a level or palette the raster has no bytes for is
  // written as zeros, not left out.
  std::vector<u8> data(rec.pixelBytes + rec.paletteBytes, 0);
  u32 at = 0;
  for (int i = 0; i < levels; ++i) {
    u32 n = Kit_RasterGetLevelSize(r, i);
    if (r->pixels.size() >= at + n) std::memcpy(data.data() + at, r->pixels.data() + at, n);
    // The offset moves on even when a level was not copied, so later levels and the palette keep
    // their places.
    at += n;
  }
  if (rec.paletteBytes && r->palette.size() >= rec.paletteBytes)
    std::memcpy(data.data() + at, r->palette.data(), rec.paletteBytes);
  // Four words in order: type, length, version, build. The reader's EnterRecordChunk checks the
  // first three.
  auto header = [&](u32 len) {
    return Kit_StreamWriteU32(stream, KIT_CHUNK_STRUCT) && Kit_StreamWriteU32(stream, len) &&
           Kit_StreamWriteU32(stream, TEXRASTER_CHUNK_VERSION) && Kit_StreamWriteU32(stream, KIT_STREAM_BUILD);
  };
  int ok = header(TEXRASTER_RECORD_SIZE) && Kit_StreamWrite(stream, bytes, TEXRASTER_RECORD_SIZE) &&
           header(static_cast<u32>(data.size())) &&
           (data.empty() || Kit_StreamWrite(stream, data.data(), static_cast<u32>(data.size())));
  return ok ? stream : nullptr;
}

// ---------------------------------------------------------------------------
// The plugin chunk
// ---------------------------------------------------------------------------

i32 TexPlugin_DataSize(const KitTexture* texture) {
  const TexPluginData* d = TexPlugin_GetData(texture);
  if (!d) return 0;
  // Without compressed data the chunk is three words: marker with version, data word and flags.
  if (!d->dataWord) return 12;
  // 48 is those 12 bytes plus five words of size and number, 20 bytes, plus 16 zero bytes. Each
  // slot that is both flagged and filled then adds its raster.
  u32 n = 48;
  for (int s = 0; s < 4; ++s)
    if ((d->flags & kSlotFlags[s]) && d->slot[s]) n += Tex_RasterStreamSize(d->slot[s]);
  return static_cast<i32>(n);
}

// Any change here needs the same change in TexPlugin_DataSize and TexPlugin_ReadData. The slots
// follow in order without a separator, so the flags alone tell the reader which ones to expect.
KitStream* TexPlugin_WriteData(KitStream* stream, const KitTexture* texture) {
  const TexPluginData* d = TexPlugin_GetData(texture);
  if (!d) return nullptr;
  int ok = Kit_StreamWriteU32(stream, TEXPLUGIN_MARKER | TEXPLUGIN_VERSION) &&
           Kit_StreamWriteU32(stream, d->dataWord) && Kit_StreamWriteU32(stream, d->flags);
  if (ok && d->dataWord) {
    static const u8 kZeros[16] = {};
    ok = Kit_StreamWriteU32(stream, d->width) && Kit_StreamWriteU32(stream, d->height) &&
         Kit_StreamWriteU32(stream, d->log2Width) && Kit_StreamWriteU32(stream, d->log2Height) &&
         Kit_StreamWriteU32(stream, d->textureNumber) && Kit_StreamWrite(stream, kZeros, 16);
    for (int s = 0; ok && s < 4; ++s)
      if ((d->flags & kSlotFlags[s]) && d->slot[s]) ok = Tex_WriteRaster(stream, d->slot[s]) != nullptr;
  }
  return ok ? stream : nullptr;
}

// Everything is read into a copy, and the texture's record is replaced only after the last read
// has succeeded. A refused chunk therefore leaves the old slots and flags in place, though the
// stream has moved on.
KitStream* TexPlugin_ReadData(KitStream* stream, KitTexture* texture, u32 length) {
  TexPluginData* d = TexPlugin_GetData(texture);
  if (!d || length > Kit_StreamRemaining(stream)) return nullptr;
  const u32 end = Kit_StreamTell(stream) + length;
  // Reads a word only if four bytes remain before the chunk's end, so a short chunk fails here
  // instead of running into the next one.
  auto word = [&](u32* out) { return end - Kit_StreamTell(stream) >= 4 && Kit_StreamReadU32(stream, out); };
  u32 first, version = 0, dataWord, flags = 0;
  if (!word(&first)) return nullptr;
  // A chunk without the marker counts as version 0, and its first word is already the data word.
  if (first & TEXPLUGIN_MARKER) {
    version = first & ~TEXPLUGIN_MARKER;
    if (version > TEXPLUGIN_VERSION || !word(&dataWord)) {
      Kit_Complain("texture plugin: chunk version %u refused", version);
      return nullptr;
    }
  } else {
    dataWord = first;
  }
  // An unmarked chunk with a zero data word has no flags word, so it is only 4 bytes long; every
  // other form must have one.
  if ((version != 0 || dataWord != 0) && !word(&flags)) return nullptr;
  // Fields the chunk does not carry keep their present values. The slots are cleared next so that
  // the failure path frees only rasters read here, never the texture's current ones.
  TexPluginData next = *d;
  next.dataWord = dataWord;
  next.flags = static_cast<u16>(flags);
  for (KitRaster*& r : next.slot) r = nullptr;
  next.chain = nullptr;
  // The upload table takes every transfer of the texture's rasters: a
  // texture needing more is refused here rather than drawn incomplete.
  int transfers = CountTransfers(Kit_TextureGetRaster(texture));
  // The texture's own raster counts first, so even a texture without slots can be refused.
  if (transfers > TEX_UPLOAD_ENTRIES) {
    Kit_Complain("texture plugin: more than %d transfers", TEX_UPLOAD_ENTRIES);
    return nullptr;
  }
  if (dataWord) {
    u32 w, h, lw, lh, number;
    if (!word(&w) || !word(&h) || !word(&lw) || !word(&lh) || !word(&number) || end - Kit_StreamTell(stream) < 16 ||
        !Kit_StreamSkip(stream, 16))
      return nullptr;
    next.width = static_cast<u16>(w);
    next.height = static_cast<u16>(h);
    next.log2Width = static_cast<u8>(lw);
    next.log2Height = static_cast<u8>(lh);
    for (int s = 0; s < 4; ++s) {
      if (!(next.flags & kSlotFlags[s])) continue;
      next.slot[s] = Tex_ReadRaster(stream, end);
      // Slot 2 is uploaded only when there is no slot 4.
      if (next.slot[s] && !(s == 1 && (next.flags & TEXFLAG_SLOT4))) transfers += CountTransfers(next.slot[s]);
      if (!next.slot[s] || transfers > TEX_UPLOAD_ENTRIES) {
        if (next.slot[s]) Kit_Complain("texture plugin: more than %d transfers", TEX_UPLOAD_ENTRIES);
        // The raster just read is already in next.slot, so this loop frees it together with the
        // earlier ones.
        for (KitRaster* r : next.slot) Kit_RasterDestroy(r);
        return nullptr;
      }
    }
    // Only a warning: a wider texture is still accepted.
    if (w >= 257)
      Sys_Printf(">>> Warning: _BSXTextureRead, compressed texture %s, larger than 256\n", Kit_TextureGetName(texture));
  }
  // The texture's old slots go (a fresh texture has none).
  Kit_RasterDestroy(d->slot[0]);
  // Same ownership rule as in ExtDestroy, tested against the old flags. This must run before the
  // record is overwritten, or the old pointers and flags would be lost.
  if (d->flags & TEXFLAG_SLOT2) Kit_RasterDestroy(d->slot[1]);
  Kit_RasterDestroy(d->slot[2]);
  if (d->flags & TEXFLAG_SLOT4) Kit_RasterDestroy(d->slot[3]);
  *d = next;
  // The running counter replaces the number stored in the stream. It goes from 0 to 511 and back
  // to 0, and only an accepted texture moves it on.
  d->textureNumber = sStreamCounter;
  sStreamCounter = static_cast<u16>((sStreamCounter + 1) % 512);
  // Comes last because the new record and its slots must already be in place when the table is
  // built.
  Tex_BuildUploadTable(texture);
  return stream;
}
