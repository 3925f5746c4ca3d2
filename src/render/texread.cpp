// Reading textures by name along the kit's image path: ".kvq" and ".dds"
// image files, the DDS reader and the raster it makes of the plain
// variants. Names resolve only along the image path.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/kit/kit_local.h"
#include "platform/sys.h"
#include "render/texture.h"

namespace {

// File names tried since the last clear (tests; a few hundred bytes).
std::string sTried;

// The code is compared as a little-endian word: the low three bytes must spell "DXT" and the top
// byte is the digit.
bool IsDxt(u32 fourcc) {
  return (fourcc & 0x00FFFFFF) == 0x00545844 && ((fourcc >> 24) >= '1' && (fourcc >> 24) <= '5');  // "DXT1"-"DXT5"
}

// Halves the longer side until it reaches 1, counting the full-size level as the first: 256 x 64
// gives 9 levels (256, 128, ... 1).
u32 LevelsDownToOne(u32 w, u32 h) {
  u32 side = std::max(w, h), n = 1;
  while (side > 1) {
    side >>= 1;
    ++n;
  }
  return n;
}

// The path is logged before the read, so files that turn out missing or refused are listed too,
// one per line.
KitTexture* TryFile(const char* textureName, const std::string& path) {
  sTried += path;
  sTried += '\n';
  return Tex_ReadImageFile(textureName, path.c_str());
}

// The whole image from a stream positioned at the magic.
int ReadStream(DdsImage* image, KitStream* s) {
  u32 magic;
  // The image is left untouched until Dds_SetupImage below, so a refusal before that point leaves
  // it as empty as the caller released it.
  if (!Kit_StreamReadU32(s, &magic) || magic != DDS_MAGIC) return 0;
  u8 header[DDS_HEADER_SIZE];
  if (Kit_StreamRead(s, header, DDS_HEADER_SIZE) != DDS_HEADER_SIZE) return 0;
  const u32 width = ReadLE32(header + DDS_OFF_WIDTH), height = ReadLE32(header + DDS_OFF_HEIGHT);
  const u32 flags = ReadLE32(header + DDS_OFF_FLAGS);
  const u32 linear = (flags & DDS_HEADER_LINEAR_SIZE) ? ReadLE32(header + DDS_OFF_LINEAR_SIZE) : 0;
  const u32 mipmaps = ReadLE32(header + DDS_OFF_MIPMAPS);
  // A mipmap count of 0 passes and is treated as one level later. The upper bound is the full
  // chain down to 1 x 1, so 8 x 8 allows at most 4.
  if (width < 1 || height < 1 || width > KIT_RASTER_MAX_SIDE || height > KIT_RASTER_MAX_SIDE ||
      mipmaps > LevelsDownToOne(width, height)) {
    Sys_Printf("dds: %u x %u with %u mipmaps refused\n", width, height, mipmaps);
    return 0;
  }
  const u8* pf = header + DDS_OFF_PF;
  const u32 pfFlags = ReadLE32(pf + 4), bits = ReadLE32(pf + 12);
  // A bit count of 0 is let through: its computed data size is 0, and Dds_MakeRaster then creates
  // the raster without filling it.
  if ((pfFlags == DDS_PF_RGB || pfFlags == DDS_PF_RGBA) && bits != 16 && bits != 0) {
    Sys_Printf("dds: RGB of %u bits refused\n", bits);
    return 0;
  }
  // What the image will ask for must be in the file before it is allocated.
  const bool fourcc = pfFlags & DDS_PF_FOURCC;
  // This choice of size, and the palette size after it, must match the one in Dds_SetupImage, or
  // the check would cover a different amount than is allocated and read. A stated linear size wins
  // except for DXT, whose size comes out as 0. The sum is 64-bit, so adding the palette cannot
  // wrap.
  const u64 data = (linear && !(fourcc && IsDxt(ReadLE32(pf + 8)))) ? linear : Dds_DataSize(width, height, mipmaps, pf);
  const u64 palette = fourcc ? 0 : pfFlags == DDS_PF_PAL4 ? 64 : pfFlags == DDS_PF_PAL8 ? 1024 : 0;
  if (data + palette > Kit_StreamRemaining(s)) {
    Sys_Printf("dds: %llu bytes of data do not fit the file\n", static_cast<unsigned long long>(data + palette));
    return 0;
  }
  if (!Dds_SetupImage(image, width, height, mipmaps, pf, linear)) return 0;
  // Pixel data comes first in the file and the palette follows it. A short read frees both
  // buffers, so the caller is not left with a half-filled image.
  if ((image->dataSize && Kit_StreamRead(s, image->data, image->dataSize) != image->dataSize) ||
      (image->paletteSize && Kit_StreamRead(s, image->palette, image->paletteSize) != image->paletteSize)) {
    Dds_ReleaseImage(image);
    return 0;
  }
  return 1;
}

}  // namespace

// The text is copied before the clear, so the returned pointer still holds the old list; it is
// good until the next call overwrites the copy.
const char* Tex_GetTriedPaths(int clear) {
  static std::string copy;
  copy = sTried;
  if (clear) sTried.clear();
  return copy.c_str();
}

// ---------------------------------------------------------------------------
// DDS images
// ---------------------------------------------------------------------------

DdsImage::DdsImage() { Dds_InitImage(this); }
// Harmless after an explicit release, because Dds_ReleaseImage nulls the pointers it frees.
DdsImage::~DdsImage() { Dds_ReleaseImage(this); }

// Overwrites the pointers without freeing them, so it is for an image that owns no buffers; on a
// filled one they would leak. The zero tag keeps a later release from deleting anything.
void Dds_InitImage(DdsImage* image) {
  std::memset(image->header, 0, sizeof image->header);
  image->data = nullptr;
  image->palette = nullptr;
  image->dataSize = 0;
  image->paletteSize = 0;
  image->borrowed = 0;
  image->tag = 0;
}

void Dds_ReleaseImage(DdsImage* image) {
  // Buffers are deleted only when Dds_SetupImage has tagged the image and they are not borrowed;
  // borrowed ones are merely forgotten here.
  if (image->tag == DDS_MAGIC && !image->borrowed) {
    delete[] image->data;
    delete[] image->palette;
  }
  image->data = nullptr;
  image->palette = nullptr;
  image->dataSize = 0;
  image->paletteSize = 0;
}

// Sums the texels of the levels, then scales by the format. For 8 x 8 with 4 levels that is 64 +
// 16 + 4 + 1 = 85 texels: 85 bytes at 8-bit palette, 42 at 4-bit, 170 at RGB 16.
u32 Dds_DataSize(u32 width, u32 height, u32 levels, const u8 pf[32]) {
  const u32 flags = ReadLE32(pf + 4), bits = ReadLE32(pf + 12);
  if (flags & DDS_PF_FOURCC) return 0;
  u64 pixels = 0;
  for (u32 i = 0; i < std::max(1u, levels); ++i) {
    // A shift of a 32-bit value by 32 or more is undefined, hence the guard on i; a side that has
    // shrunk to 0 still counts as 1.
    pixels += u64{std::max(1u, i < 32 ? width >> i : 0)} * std::max(1u, i < 32 ? height >> i : 0);
  }
  u64 n = 0;
  if (flags == DDS_PF_PAL4) n = pixels / 2;
  else if (flags == DDS_PF_PAL8) n = pixels;
  else if (flags == DDS_PF_RGB || flags == DDS_PF_RGBA) n = pixels * bits / 8;
  // Saturates instead of wrapping, so an enormous size cannot turn into a small one that passes
  // the file-length check.
  return static_cast<u32>(std::min<u64>(n, 0xFFFFFFFFu));
}

// The pixel format must not point into this image's own header, which is cleared before the format
// is copied in.
int Dds_SetupImage(DdsImage* image, u32 width, u32 height, u32 mipmaps, const u8 pf[32], u32 linearSize) {
  Dds_ReleaseImage(image);
  const u32 pfFlags = ReadLE32(pf + 4);
  const bool fourcc = pfFlags & DDS_PF_FOURCC;
  const bool dxt = fourcc && IsDxt(ReadLE32(pf + 8));
  const u32 size = (linearSize && !dxt) ? linearSize : Dds_DataSize(width, height, mipmaps, pf);
  const u32 paletteSize = fourcc ? 0 : pfFlags == DDS_PF_PAL4 ? 64 : pfFlags == DDS_PF_PAL8 ? 1024 : 0;
  // The trailing parentheses zero-fill the buffers, so their bytes are defined even before
  // anything is read into them.
  image->data = size ? new u8[size]() : nullptr;
  image->palette = paletteSize ? new u8[paletteSize]() : nullptr;
  image->dataSize = size;
  image->paletteSize = paletteSize;
  std::memset(image->header, 0, sizeof image->header);
  WriteLE32(image->header + 0, DDS_HEADER_SIZE);
  u32 flags = 0x1007;
  if (mipmaps >= 2) flags |= 0x400008;
  if (fourcc) flags |= DDS_HEADER_LINEAR_SIZE;
  WriteLE32(image->header + DDS_OFF_FLAGS, flags);
  WriteLE32(image->header + DDS_OFF_HEIGHT, height);
  WriteLE32(image->header + DDS_OFF_WIDTH, width);
  if (fourcc) WriteLE32(image->header + DDS_OFF_LINEAR_SIZE, size);
  // The count is normalised to at least 1, whatever the file said.
  WriteLE32(image->header + DDS_OFF_MIPMAPS, mipmaps >= 2 ? mipmaps : 1);
  std::memcpy(image->header + DDS_OFF_PF, pf, 32);
  image->borrowed = 0;
  // From here on Dds_ReleaseImage will delete the buffers allocated above.
  image->tag = DDS_MAGIC;
  return 1;
}

int Dds_ReadFile(DdsImage* image, const char* path) {
  Dds_ReleaseImage(image);
  KitStream* s = Kit_StreamOpenFile(path);
  if (!s) return 0;
  int ok = ReadStream(image, s);
  Kit_StreamClose(s);
  return ok;
}

// The stream lives on the stack over the caller's bytes; the image gets its own buffers, so the
// bytes need only last for the call.
int Dds_ReadMemory(DdsImage* image, const u8* bytes, u32 size) {
  Dds_ReleaseImage(image);
  KitStream s;
  Kit_StreamInitMemory(&s, bytes, size);
  return ReadStream(image, &s);
}

// The raster receives copies of the pixels and palette, so the image can be released afterwards.
// Four-character-code images match none of the formats and give null.
KitRaster* Dds_MakeRaster(DdsImage* image) {
  const u8* h = image->header;
  const u8* pf = h + DDS_OFF_PF;
  const u32 pfFlags = ReadLE32(pf + 4), bits = ReadLE32(pf + 12);
  const u32 mipmaps = ReadLE32(h + DDS_OFF_MIPMAPS);
  const bool palettised = pfFlags == DDS_PF_PAL8 || pfFlags == DDS_PF_PAL4;
  int format;
  if (pfFlags == DDS_PF_PAL8) format = KIT_RASTER_FORMAT_PAL8 | KIT_RASTER_FORMAT_8888;
  else if (pfFlags == DDS_PF_PAL4) format = KIT_RASTER_FORMAT_PAL4 | KIT_RASTER_FORMAT_8888;
  else if (pfFlags == DDS_PF_RGB || pfFlags == DDS_PF_RGBA) format = bits == 0 ? KIT_RASTER_FORMAT_8888 : KIT_RASTER_FORMAT_1555;
  else return nullptr;
  if (mipmaps >= 2) format |= KIT_RASTER_FORMAT_MIPMAP;
  u32 w = ReadLE32(h + DDS_OFF_WIDTH), hh = ReadLE32(h + DDS_OFF_HEIGHT);
  KitRaster* r = Kit_RasterCreate(static_cast<i32>(w), static_cast<i32>(hh), 0, KIT_RASTER_TEXTURE | format);
  if (!r) return nullptr;
  const int levels = std::min(Kit_RasterGetNumLevels(r), static_cast<int>(std::max(1u, mipmaps)));
  // Running offset into the image data, carried from one level to the next because the levels are
  // stored back to back.
  u64 at = 0;
  for (int level = 0; level < levels; ++level) {
    const u32 lw = std::max(1u, w), lh = std::max(1u, hh);
    u8* px = Kit_RasterLock(r, level, KIT_LOCK_WRITE);
    if (px) {
      // A palettised image's bit count says nothing of its texels: only a
      // 16-bit RGB image takes the 1555 conversion.
      if (!palettised && bits == 16) {
        // Turns 5-6-5 texels into 1555 with the fields in the same order: the top field moves down
        // one bit, the middle one loses its lowest bit, and the alpha bit is set. 0x07E0 becomes
        // 0x83E0. The loop stops early if the data runs out.
        for (u32 i = 0; i < lw * lh && at + 2 <= image->dataSize; ++i, at += 2) {
          u16 v = ReadLE16(image->data + at);
          WriteLE16(px + 2 * i, static_cast<u16>(((v & 0xF800) >> 1) | (v & 0x1F) | ((v & 0x7C0) >> 1) | 0x8000));
        }
      } else if (bits != 0 || palettised) {
        const u32 rowBytes = pfFlags == DDS_PF_PAL4 ? lw / 2 : lw;
        const u32 stride = Kit_RasterGetLevelSize(r, level) / lh;
        for (u32 y = 0; y < lh; ++y) {
          // The copy is limited by the source row, the raster's row and what is left of the data;
          // the comparison before the subtraction keeps it from wrapping once the offset is past
          // the end. The offset still advances by a whole source row, so a shorter raster row does
          // not shift the following ones.
          u32 n = static_cast<u32>(std::min<u64>({rowBytes, stride, image->dataSize > at ? image->dataSize - at : 0}));
          if (n) std::memcpy(px + static_cast<size_t>(y) * stride, image->data + at, n);
          at += rowBytes;
        }
      }
      Kit_RasterUnlock(r);
    }
    w >>= 1;
    hh >>= 1;
  }
  if (palettised && image->palette) {
    const u32 count = pfFlags == DDS_PF_PAL8 ? 256 : 16;
    u32 pal[256];
    Tex_ConvertClut32(32, count, image->palette, pal);
    if (u8* p = Kit_RasterLockPalette(r, KIT_LOCK_WRITE)) {
      for (u32 i = 0; i < count; ++i) WriteLE32(p + 4 * i, pal[i]);
      Kit_RasterUnlockPalette(r);
    }
  }
  return r;
}

// ---------------------------------------------------------------------------
// Image files and names
// ---------------------------------------------------------------------------

KitTexture* Tex_ReadImageFile(const char* textureName, const char* path) {
  // Works on a copy so the separators can be rewritten; a null path becomes an empty one.
  std::string converted(path ? path : "");
  for (char& c : converted)
    if (c == '\\' || c == ':') c = '/';
  DdsImage image;
  Dds_InitImage(&image);
  if (!Dds_ReadFile(&image, converted.c_str())) {
    Dds_ReleaseImage(&image);
    return nullptr;
  }
  const u8* pf = image.header + DDS_OFF_PF;
  KitTexture* texture = nullptr;
  if (ReadLE32(pf + 4) & DDS_PF_FOURCC) {
    const u32 fourcc = ReadLE32(pf + 8);
    if (fourcc == DDS_FOURCC_KVQ && image.dataSize) {
      std::vector<u8> copy(image.data, image.data + image.dataSize);
      texture = Kvq_Decode(textureName, copy.data(), static_cast<u32>(copy.size()));
    }
    // DXT1-DXT5 and other codes: not found.
  } else if (KitRaster* r = Dds_MakeRaster(&image)) {
    texture = Kit_TextureCreate(r);
    Kit_TextureSetName(texture, textureName);
    const int pal8 = Kit_RasterGetFormat(r) & KIT_RASTER_FORMAT_PAL8, pal4 = Kit_RasterGetFormat(r) & KIT_RASTER_FORMAT_PAL4;
    TexPluginData* d = TexPlugin_GetData(texture);
    // One palette entry whose alpha byte differs from 0x80, the console's full opacity, is enough
    // to mark the texture translucent.
    if (d && (pal8 || pal4)) {
      const u8* p = Kit_RasterLockPalette(r, KIT_LOCK_READ);
      for (u32 i = 0; p && i < (pal8 ? 256u : 16u); ++i)
        if (p[4 * i + 3] != 0x80) d->flags |= TEXFLAG_TRANSLUCENT;
      Kit_RasterUnlockPalette(r);
    }
    // A texture whose table is incomplete is destroyed here, so the caller gets null just as for a
    // missing file.
    if (!Tex_BuildUploadTable(texture)) {
      Sys_Printf("texture %s refused: its raster needs more transfers than the upload table holds\n", textureName);
      Kit_TextureDestroy(texture);
      texture = nullptr;
    }
  }
  Dds_ReleaseImage(&image);
  return texture;
}

const char* Tex_MapImagePathEntry(const char* entry, char* out, u32 outSize) {
  const char* e = entry ? entry : "";
  if (std::strncmp(e, "host0:", 6) == 0) {
    e += 6;
    while (std::strncmp(e, "../", 3) == 0 || std::strncmp(e, "..\\", 3) == 0) e += 3;
  }
  // A result too long for the buffer is cut to outSize - 1 characters and ended with a zero; with
  // outSize 0 nothing is written.
  size_t n = std::min<size_t>(std::strlen(e), outSize ? outSize - 1 : 0);
  if (outSize) {
    std::memcpy(out, e, n);
    out[n] = 0;
  }
  return out;
}

KitTexture* TextureReadByName(const char* name, const char* /*maskName*/) {
  if (!Kit_TextureNameIsSafe(name)) {
    Sys_Printf("texture name \"%s\" refused: only names inside the image path are read\n", name ? name : "");
    return nullptr;
  }
  const char* path = Kit_ImageGetPath();
  const std::string n(name);
  // Without an image path the name itself is tried as a relative file: "a\b" tries "a\b.kvq",
  // "a\b.dds" and then "a\b", and the texture is called "b".
  if (!path || !*path) {
    // Relative names only: the texture is called after the last backslash.
    size_t slash = n.find_last_of('\\');
    const std::string base = slash == std::string::npos ? n : n.substr(slash + 1);
    for (const char* ext : {".kvq", ".dds", ""})
      if (KitTexture* t = TryFile(base.c_str(), n + ext)) return t;
    return nullptr;
  }
  const std::string list(path);
  size_t start = 0;
  // Walks the semicolon-separated entries. For "x;y" the first pass takes "x" and sets start to 2,
  // the second takes "y" and sets it to 4, past the end, which stops the loop.
  while (start < list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    const std::string raw = list.substr(start, end - start);
    start = end + 1;
    // An empty entry ends the whole search, so entries after a doubled semicolon are not tried.
    if (raw.empty()) break;
    char mapped[256];
    Tex_MapImagePathEntry(raw.c_str(), mapped, sizeof mapped);
    const std::string dir(mapped);
    // The added "x" stands for a file name, so the directory is tested as part of a full path.
    // Directory and name are joined without a separator, so an entry has to bring its own.
    if (!dir.empty() && !Kit_TextureNameIsSafe((dir + "x").c_str())) continue;  // an entry that leaves the disc
    // Entry order outranks extension: a ".dds" in an earlier directory is found before a ".kvq" in
    // a later one. Here the texture keeps its full name, and the bare name is not tried.
    for (const char* ext : {".kvq", ".dds"})
      if (KitTexture* t = TryFile(name, dir + n + ext)) return t;
  }
  return nullptr;
}
