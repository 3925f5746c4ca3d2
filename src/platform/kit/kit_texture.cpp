// Textures, texture dictionaries, the texture look-up callbacks, the image
// path and the native texture and dictionary formats (docs/formats/txd.md).
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/kit/kit_local.h"

namespace {

// The current dictionary, the look-up callbacks and the image path: set by
// the game at start-up; live for the run.
KitTexDictionary* sCurrent = nullptr;
// A null here sends Kit_TextureRead straight on to OwnRead. A null sFind is replaced by
// FindInCurrent instead.
KitTextureReadFn sRead = nullptr;
KitTextureFindFn sFind = nullptr;
// Folders separated by ';', each put before the file name exactly as it stands, so a folder needs
// its own closing slash: "a/;b/" and "wall" give "a/wall.tex", then "b/wall.tex".
std::string sImagePath;

// Folds only A to Z, whatever the locale. The terminator is tested after the comparison, so both
// strings must end together: "ab" and "abc" part at 0 against 'c'. Neither pointer may be null.
int NoCaseEqual(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
    char cb = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (ca != cb) return 0;
    if (!ca) return 1;
  }
}

// Cuts a long name to leave room for the terminator: of 40 characters a 32-byte field keeps 31. A
// null source gives an empty name.
void CopyName(char* dst, const char* src) {
  size_t n = src ? std::strlen(src) : 0;
  if (n > KIT_TEXTURE_NAME_SIZE - 1) n = KIT_TEXTURE_NAME_SIZE - 1;
  // A source inside the destination itself, such as the tail of the same name, overlaps it, which
  // memcpy does not allow.
  if (dst != src) std::memmove(dst, src ? src : "", n);
  dst[n] = 0;
}

// The result is borrowed: no reference is added, so a caller that keeps it must call
// Kit_TextureAddRef, as OwnRead and Kit_TextureRead do.
KitTexture* FindInCurrent(const char* name) { return sCurrent ? Kit_TexDictFindTexture(sCurrent, name) : nullptr; }

// The layer's own reader, after the read callback found nothing: first
// "{dir}{name}.tex" for each folder of the path, then the texture of that
// name in the current dictionary (a new holder), so that a model read while
// its dictionary is current takes that dictionary's texture even when the
// find callback looks nowhere; image files still come first.
KitTexture* ReadAlongImagePath(const char* name);
KitTexture* OwnRead(const char* name) {
  // A texture read from a file already carries the reference of its creation, so only the
  // dictionary's texture below needs another. Either way the caller owns one.
  if (KitTexture* t = ReadAlongImagePath(name)) return t;
  return Kit_TextureAddRef(FindInCurrent(name));
}

KitTexture* ReadAlongImagePath(const char* name) {
  if (!Kit_FileGetInterface()) return nullptr;
  size_t start = 0;
  // The test is <= because start ends one past the size. For "a/;b/", five characters long, start
  // goes 0, 3, 6 and the loop stops; an empty path makes one pass and finds nothing.
  while (start <= sImagePath.size()) {
    size_t end = sImagePath.find(';', start);
    if (end == std::string::npos) end = sImagePath.size();
    std::string dir = sImagePath.substr(start, end - start);
    // Start moves on before any of the continues below; moved later, an empty folder or a missing
    // file would repeat for ever.
    start = end + 1;
    if (dir.empty()) continue;
    std::string path = dir + name + ".tex";
    KitStream* s = Kit_StreamOpenFile(path.c_str());
    if (!s) continue;
    u32 length;
    KitTexture* t = nullptr;
    // A file that opens but holds no readable native texture leaves t null, and the search goes on
    // to the next folder.
    if (Kit_StreamFindChunk(s, KIT_CHUNK_NATIVE_TEXTURE, &length, nullptr)) t = Kit_TextureStreamReadNative(s, length);
    Kit_StreamClose(s);
    if (t) return t;
  }
  return nullptr;
}

}  // namespace

KitTextureReadFn Kit_TextureGetReadCallback() { return sRead; }
void Kit_TextureSetReadCallback(KitTextureReadFn fn) { sRead = fn; }
// The result is never null, so Kit_TextureRead calls it without a test. The read callback's getter
// can return null.
KitTextureFindFn Kit_TextureGetFindCallback() { return sFind ? sFind : FindInCurrent; }
void Kit_TextureSetFindCallback(KitTextureFindFn fn) { sFind = fn; }

void Kit_ImageSetPath(const char* path) { sImagePath = path ? path : ""; }

// The engine's end (Kit_EngineTerm): the next engine starts with no current
// dictionary, the kit's own look-up and reader and an empty image path.
void KitTexture_Forget() {
  // Only the pointer is dropped; the dictionary still belongs to whoever created it.
  sCurrent = nullptr;
  sRead = nullptr;
  sFind = nullptr;
  sImagePath.clear();
}
// The pointer goes into sImagePath and holds only until the path is next set or cleared.
const char* Kit_ImageGetPath() { return sImagePath.c_str(); }

// ---------------------------------------------------------------------------
// Textures
// ---------------------------------------------------------------------------

KitTexture* Kit_TextureCreate(KitRaster* raster) {
  KitTexture* t = new KitTexture{};
  // The texture takes the raster over: the last Kit_TextureDestroy destroys it too.
  t->raster = raster;
  t->refCount = 1;
  t->filterAddressing = KIT_FILTER_LINEAR | (KIT_ADDRESS_WRAP << 8) | (KIT_ADDRESS_WRAP << 12);
  // Plugin data is constructed last, when the raster, the count and the filter word are already
  // set.
  KitExt_Construct(t, KIT_CLASS_TEXTURE, t);
  return t;
}

// Releases one reference and tears down only with the last: a count of 2 drops to 1 and returns.
void Kit_TextureDestroy(KitTexture* texture) {
  if (!texture) return;
  if (--texture->refCount > 0) return;
  // The texture leaves its dictionary before it is freed, or the dictionary's list would keep a
  // dead pointer. Plugin data goes next, while the raster still exists.
  Kit_TexDictRemoveTexture(texture);
  KitExt_Destruct(texture, texture);
  Kit_RasterDestroy(texture->raster);
  delete texture;
}

KitTexture* Kit_TextureAddRef(KitTexture* texture) {
  if (texture) ++texture->refCount;
  return texture;
}
i32 Kit_TextureGetRefCount(const KitTexture* texture) { return texture->refCount; }
const char* Kit_TextureGetName(const KitTexture* texture) { return texture->name; }
const char* Kit_TextureGetMaskName(const KitTexture* texture) { return texture->mask; }
void Kit_TextureSetName(KitTexture* texture, const char* name) { CopyName(texture->name, name); }
void Kit_TextureSetMaskName(KitTexture* texture, const char* name) { CopyName(texture->mask, name); }
KitRaster* Kit_TextureGetRaster(const KitTexture* texture) { return texture->raster; }
// The old raster is not destroyed: a caller that replaces it must have kept hold of it. The new
// one is destroyed with the texture.
KitTexture* Kit_TextureSetRaster(KitTexture* texture, KitRaster* raster) {
  texture->raster = raster;
  return texture;
}
u32 Kit_TextureGetFilterAddressing(const KitTexture* texture) { return texture->filterAddressing; }
void Kit_TextureSetFilterAddressing(KitTexture* texture, u32 value) { texture->filterAddressing = value; }
KitTexDictionary* Kit_TextureGetDictionary(const KitTexture* texture) { return texture->dict; }

// Splits the name at both kinds of slash and refuses a component that is exactly "..". So
// "maps/../x" is refused at its second component, while "maps/x" and "a..b" pass.
int Kit_TextureNameIsSafe(const char* name) {
  if (!name || !*name) return 0;
  if (name[0] == '/' || name[0] == '\\') return 0;
  if (std::strchr(name, ':')) return 0;  // drive letters and devices
  // No ".." component between separators.
  const char* p = name;
  while (*p) {
    const char* end = p;
    while (*end && *end != '/' && *end != '\\') ++end;
    if (end - p == 2 && p[0] == '.' && p[1] == '.') return 0;
    // At the end of the string p stays on the terminator, which ends the loop; stepping past it
    // would read beyond the name.
    p = *end ? end + 1 : end;
  }
  return 1;
}

// Asks the find callback, then the read callback, then OwnRead, and gives the caller one reference
// to release in each case. The name is checked before any of them sees it; the mask name goes only
// to the read callback.
KitTexture* Kit_TextureRead(const char* name, const char* maskName) {
  if (!Kit_TextureNameIsSafe(name)) {
    Kit_Complain("texture name \"%s\" refused: only names inside the image path are read", name ? name : "");
    return nullptr;
  }
  // A found texture is borrowed from its holder, hence the extra reference. The read callback's
  // result gets none, so that callback must hand over one of its own.
  if (KitTexture* t = Kit_TextureGetFindCallback()(name)) return Kit_TextureAddRef(t);
  KitTexture* t = sRead ? sRead(name, maskName) : nullptr;
  if (!t) t = OwnRead(name);
  // An unnamed texture takes the name asked for, so that a dictionary can find it later; a name
  // from the file is kept even where it differs.
  if (t && !t->name[0]) Kit_TextureSetName(t, name);
  return t;
}

// ---------------------------------------------------------------------------
// Dictionaries
// ---------------------------------------------------------------------------

KitTexDictionary* Kit_TexDictCreate() { return new KitTexDictionary{}; }

// Releases one reference per texture. A texture with other holders lives on without a dictionary.
void Kit_TexDictDestroy(KitTexDictionary* dict) {
  if (!dict) return;
  if (sCurrent == dict) sCurrent = nullptr;
  std::vector<KitTexture*> textures;
  // The list is emptied and each dict pointer cleared before the release; otherwise
  // Kit_TextureDestroy would erase from the vector while this loop walks it.
  textures.swap(dict->textures);
  for (KitTexture* t : textures) {
    t->dict = nullptr;
    Kit_TextureDestroy(t);
  }
  delete dict;
}

// The dictionary takes over the caller's reference, as the count is not raised. A texture is in
// one dictionary at most: it leaves its old one first, and adding it again to the same one moves
// it to the end.
void Kit_TexDictAddTexture(KitTexDictionary* dict, KitTexture* texture) {
  if (!dict || !texture) return;
  Kit_TexDictRemoveTexture(texture);
  dict->textures.push_back(texture);
  texture->dict = dict;
}

// Does not release the texture: the reference the dictionary held passes to the caller.
void Kit_TexDictRemoveTexture(KitTexture* texture) {
  if (!texture || !texture->dict) return;
  auto& v = texture->dict->textures;
  v.erase(std::remove(v.begin(), v.end(), texture), v.end());
  texture->dict = nullptr;
}

// Walks the textures in the order they were added, so the first of two equal names wins. Case is
// ignored.
KitTexture* Kit_TexDictFindTexture(const KitTexDictionary* dict, const char* name) {
  if (!dict || !name) return nullptr;
  for (KitTexture* t : dict->textures)
    if (NoCaseEqual(t->name, name)) return t;
  return nullptr;
}

int Kit_TexDictCount(const KitTexDictionary* dict) { return dict ? static_cast<int>(dict->textures.size()) : 0; }
KitTexture* Kit_TexDictGetTexture(const KitTexDictionary* dict, int index) {
  return dict && index >= 0 && index < Kit_TexDictCount(dict) ? dict->textures[static_cast<size_t>(index)] : nullptr;
}

void Kit_TexDictForAllTextures(KitTexDictionary* dict, KitTextureFn fn, void* data) {
  if (!dict) return;
  // The copy holds bare pointers without references, so a callback may remove or destroy the
  // texture it is given but must not free one still to come. A return of 0 stops the walk.
  std::vector<KitTexture*> copy = dict->textures;  // the callback may move textures
  for (KitTexture* t : copy)
    if (!fn(t, data)) return;
}

void Kit_TexDictSetCurrent(KitTexDictionary* dict) { sCurrent = dict; }
KitTexDictionary* Kit_TexDictGetCurrent() { return sCurrent; }

// ---------------------------------------------------------------------------
// Native textures: STRUCT {filter, name[32], mask[32], format, width,
// height, depth, levels, palette size, palette, per level {size, pixels}}
// then EXTENSION.
// ---------------------------------------------------------------------------

KitTexture* Kit_TextureStreamReadNative(KitStream* stream, u32 length) {
  // The chunk's own header has been read by the caller; length counts the bytes after it. The
  // result has a count of 1, and each failure returns null with the raster freed.
  u32 end = Kit_ChunkEnd(stream, length);
  if (length > Kit_StreamRemaining(stream)) {
    Kit_Complain("native texture: chunk of %u bytes does not fit the stream", length);
    return nullptr;
  }
  u32 structLength;
  if (!Kit_EnterChunk(stream, end, KIT_CHUNK_STRUCT, &structLength, "native texture")) return nullptr;
  u32 structEnd = Kit_ChunkEnd(stream, structLength);
  u32 filter, format, width, height, depth, levels, paletteSize;
  char name[KIT_TEXTURE_NAME_SIZE], mask[KIT_TEXTURE_NAME_SIZE];
  // The fixed part is 4 + 2 * 32 + 24 = 92 bytes: the filter, two names and six words. A shorter
  // struct is refused before anything is read.
  if (structLength < 4 + 2 * KIT_TEXTURE_NAME_SIZE + 24 || !Kit_StreamReadU32(stream, &filter) ||
      Kit_StreamRead(stream, name, KIT_TEXTURE_NAME_SIZE) != KIT_TEXTURE_NAME_SIZE ||
      Kit_StreamRead(stream, mask, KIT_TEXTURE_NAME_SIZE) != KIT_TEXTURE_NAME_SIZE ||
      !Kit_StreamReadU32(stream, &format) || !Kit_StreamReadU32(stream, &width) ||
      !Kit_StreamReadU32(stream, &height) || !Kit_StreamReadU32(stream, &depth) ||
      !Kit_StreamReadU32(stream, &levels) || !Kit_StreamReadU32(stream, &paletteSize)) {
    Kit_Complain("native texture: header cut short");
    return nullptr;
  }
  // The names are used as C strings from here on, in messages and in CopyName, so each needs its
  // terminator inside its own field.
  if (!std::memchr(name, 0, sizeof name) || !std::memchr(mask, 0, sizeof mask)) {
    Kit_Complain("native texture: name without terminator");
    return nullptr;
  }
  // Format bits outside the mask would mix with the raster type in the flags below. The sizes are
  // compared unsigned, so a huge value cannot turn negative in the casts.
  if (format & ~static_cast<u32>(KIT_RASTER_FORMAT_MASK) || width > KIT_RASTER_MAX_SIDE ||
      height > KIT_RASTER_MAX_SIDE || depth > 32) {
    Kit_Complain("native texture \"%s\": format 0x%X, %u x %u x %u refused", name, format, width, height, depth);
    return nullptr;
  }
  KitRaster* r = Kit_RasterCreate(static_cast<i32>(width), static_cast<i32>(height), static_cast<i32>(depth),
                                  KIT_RASTER_TEXTURE | static_cast<int>(format));
  // Levels and palette size follow from the format and size, so the file's own figures serve only
  // as a check against the raster just made.
  if (!r || static_cast<u32>(r->numLevels) != levels || paletteSize != Kit_RasterGetPaletteSize(r)) {
    Kit_Complain("native texture \"%s\": format, size, levels or palette do not agree", name);
    Kit_RasterDestroy(r);
    return nullptr;
  }
  // From here a failure mostly just clears ok; the later steps are then skipped and the test after
  // the last loop frees the raster.
  int ok = 1;
  if (paletteSize) {
    if (paletteSize > structEnd - Kit_StreamTell(stream)) ok = 0;
    else {
      r->palette.resize(paletteSize);
      ok = Kit_StreamRead(stream, r->palette.data(), paletteSize) == paletteSize;
    }
  }
  // The levels, each a size word and its pixels, must fit what is left of
  // the chunk before their room is made: a short stream that claims a large
  // raster must not cost its full size first.
  u64 total = 0;
  // Summed in 64 bits so that large levels cannot wrap. Two levels of 4,096 and 1,024 bytes need
  // 5,120 + 8 = 5,128 bytes of the chunk with their size words.
  for (int level = 0; ok && level < r->numLevels; ++level) total += Kit_RasterGetLevelSize(r, level);
  if (ok && total + 4u * static_cast<u64>(r->numLevels) > structEnd - Kit_StreamTell(stream)) {
    Kit_Complain("native texture \"%s\": %llu bytes of levels do not fit a chunk of %u bytes", name,
                 static_cast<unsigned long long>(total), structLength);
    Kit_RasterDestroy(r);
    return nullptr;
  }
  if (ok) r->pixels.resize(static_cast<size_t>(total));
  u32 offset = 0;
  for (int level = 0; ok && level < r->numLevels; ++level) {
    // The size must equal the derived one, because the buffer was sized from the derived values
    // and offset walks through it by them.
    u32 size, expect = Kit_RasterGetLevelSize(r, level);
    if (!Kit_StreamReadU32(stream, &size) || size != expect || size > structEnd - Kit_StreamTell(stream)) {
      ok = 0;
      break;
    }
    ok = Kit_StreamRead(stream, r->pixels.data() + offset, size) == size;
    offset += size;
  }
  // The struct must be used up exactly: bytes left over are refused just as missing ones are.
  if (!ok || Kit_StreamTell(stream) != structEnd) {
    Kit_Complain("native texture \"%s\": pixel data does not fit its chunk", name);
    Kit_RasterDestroy(r);
    return nullptr;
  }
  // The texture owns the raster from here, so the failure path below destroys only the texture.
  KitTexture* t = Kit_TextureCreate(r);
  Kit_TextureSetName(t, name);
  Kit_TextureSetMaskName(t, mask);
  t->filterAddressing = filter;
  if (!KitExt_Read(stream, end, KIT_CLASS_TEXTURE, t) || !Kit_LeaveChunk(stream, end, "native texture")) {
    Kit_TextureDestroy(t);
    return nullptr;
  }
  return t;
}

// Each chunk is built in memory first, because its header states its length: st becomes the STRUCT
// in body, and body the chunk in stream. Until that last write a failure leaves stream untouched.
int Kit_TextureStreamWriteNative(const KitTexture* texture, KitStream* stream) {
  const KitRaster* r = texture->raster;
  if (!r || r->parent) return 0;
  KitStream* body = Kit_StreamOpenMemoryWrite();
  KitStream* st = Kit_StreamOpenMemoryWrite();
  int ok = Kit_StreamWriteU32(st, texture->filterAddressing) &&
           Kit_StreamWrite(st, texture->name, KIT_TEXTURE_NAME_SIZE) &&
           Kit_StreamWrite(st, texture->mask, KIT_TEXTURE_NAME_SIZE) &&
           Kit_StreamWriteU32(st, static_cast<u32>(r->format)) && Kit_StreamWriteU32(st, static_cast<u32>(r->width)) &&
           Kit_StreamWriteU32(st, static_cast<u32>(r->height)) && Kit_StreamWriteU32(st, static_cast<u32>(r->depth)) &&
           Kit_StreamWriteU32(st, static_cast<u32>(r->numLevels)) &&
           Kit_StreamWriteU32(st, Kit_RasterGetPaletteSize(r));
  u32 paletteSize = Kit_RasterGetPaletteSize(r);
  if (ok && paletteSize) {
    std::vector<u8> pal = r->palette;
    // A palette shorter than the size in the header is filled with zeros, so that the reader finds
    // as many bytes as it was told.
    pal.resize(paletteSize, 0);
    ok = Kit_StreamWrite(st, pal.data(), paletteSize);
  }
  u32 offset = 0;
  for (int level = 0; ok && level < r->numLevels; ++level) {
    u32 size = Kit_RasterGetLevelSize(r, level);
    ok = Kit_StreamWriteU32(st, size);
    std::vector<u8> px(size, 0);
    // A level whose pixels are not there is written as zeros at its full size, which keeps the
    // size words and offsets in step for the reader.
    if (r->pixels.size() >= offset + size) std::memcpy(px.data(), r->pixels.data() + offset, size);
    ok = ok && Kit_StreamWrite(st, px.data(), size);
    offset += size;
  }
  ok = ok && Kit_WriteChunk(body, KIT_CHUNK_STRUCT, st) && KitExt_Write(body, KIT_CLASS_TEXTURE, texture) &&
       Kit_WriteChunk(stream, KIT_CHUNK_NATIVE_TEXTURE, body);
  Kit_StreamClose(st);
  Kit_StreamClose(body);
  return ok;
}

// Dictionary: STRUCT {count} then count native textures, then EXTENSION.
KitTexDictionary* Kit_TexDictStreamRead(KitStream* stream, u32 length) {
  if (length > Kit_StreamRemaining(stream)) {
    Kit_Complain("texture dictionary: chunk of %u bytes does not fit the stream", length);
    return nullptr;
  }
  u32 end = Kit_ChunkEnd(stream, length);
  u32 structLength, count;
  if (!Kit_EnterChunk(stream, end, KIT_CHUNK_STRUCT, &structLength, "texture dictionary")) return nullptr;
  u32 structEnd = Kit_ChunkEnd(stream, structLength);
  if (structLength < 4 || !Kit_StreamReadU32(stream, &count) || !Kit_LeaveChunk(stream, structEnd, "texture dictionary"))
    return nullptr;
  // Each texture takes at least two chunk headers.
  if (count > (end - Kit_StreamTell(stream)) / (2 * KIT_CHUNK_HEADER_SIZE)) {
    Kit_Complain("texture dictionary: %u textures cannot fit %u bytes", count, length);
    return nullptr;
  }
  // From here each failure destroys the dictionary, and with it the textures already added, so one
  // bad texture refuses the whole dictionary.
  KitTexDictionary* dict = Kit_TexDictCreate();
  for (u32 i = 0; i < count; ++i) {
    u32 texLength;
    KitTexture* t = nullptr;
    if (Kit_EnterChunk(stream, end, KIT_CHUNK_NATIVE_TEXTURE, &texLength, "texture dictionary"))
      t = Kit_TextureStreamReadNative(stream, texLength);
    if (!t) {
      Kit_Complain("texture dictionary: texture %u of %u refused", i, count);
      Kit_TexDictDestroy(dict);
      return nullptr;
    }
    // The reference from the read passes to the dictionary, which leaves nothing to release here.
    Kit_TexDictAddTexture(dict, t);
  }
  // Dictionaries carry no plugin data of their own; their extension chunk
  // is skipped.
  u32 extLength;
  if (!Kit_EnterChunk(stream, end, KIT_CHUNK_EXTENSION, &extLength, "texture dictionary") ||
      !Kit_StreamSkip(stream, extLength)) {
    Kit_TexDictDestroy(dict);
    return nullptr;
  }
  if (!Kit_LeaveChunk(stream, end, "texture dictionary")) {
    Kit_TexDictDestroy(dict);
    return nullptr;
  }
  return dict;
}

int Kit_TexDictStreamWrite(const KitTexDictionary* dict, KitStream* stream) {
  KitStream* body = Kit_StreamOpenMemoryWrite();
  KitStream* st = Kit_StreamOpenMemoryWrite();
  int ok = Kit_StreamWriteU32(st, static_cast<u32>(dict->textures.size())) && Kit_WriteChunk(body, KIT_CHUNK_STRUCT, st);
  // One texture that cannot be written, such as one without a raster, fails the whole dictionary;
  // nothing has reached stream by then.
  for (const KitTexture* t : dict->textures) ok = ok && Kit_TextureStreamWriteNative(t, body);
  // The empty extension chunk is needed: Kit_TexDictStreamRead refuses a dictionary without one.
  ok = ok && Kit_StreamWriteChunkHeader(body, KIT_CHUNK_EXTENSION, 0) && Kit_WriteChunk(stream, KIT_CHUNK_TEXDICT, body);
  Kit_StreamClose(st);
  Kit_StreamClose(body);
  return ok;
}
