// Native textures read from outside data: a header that claims a large
// raster must be checked against its chunk before any room is made for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "platform/kit/kit_stream.h"

namespace {

// The largest single allocation made while armed (this test program's
// operator new is the one below).
bool gArmed = false;
size_t gLargest = 0;

void* Allocate(size_t size) {
  if (gArmed && size > gLargest) gLargest = size;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
// The standard library's temporary buffers use the nothrow forms; they
// must come from the same heap the delete below frees into.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  if (gArmed && size > gLargest) gLargest = size;
  return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

// A native texture chunk of `width` x `height` 32-bit pixels with
// mipmaps, whose struct holds the header, the first level's size word and
// only `pixelBytes` bytes of pixels.
std::vector<u8> ShortTexture(u32 width, u32 height, u32 levels, u32 firstLevelSize, u32 pixelBytes) {
  KitStream* st = Kit_StreamOpenMemoryWrite();
  char name[KIT_TEXTURE_NAME_SIZE] = "big";
  char mask[KIT_TEXTURE_NAME_SIZE] = "";
  Kit_StreamWriteU32(st, 0);  // filter
  Kit_StreamWrite(st, name, sizeof name);
  Kit_StreamWrite(st, mask, sizeof mask);
  for (u32 v : {static_cast<u32>(KIT_RASTER_FORMAT_8888 | KIT_RASTER_FORMAT_MIPMAP), width, height, 32u, levels, 0u})
    Kit_StreamWriteU32(st, v);
  Kit_StreamWriteU32(st, firstLevelSize);
  std::vector<u8> pixels(pixelBytes, 0x5A);
  Kit_StreamWrite(st, pixels.data(), pixelBytes);
  u32 structSize = 0;
  const u8* structBytes = Kit_StreamGetMemory(st, &structSize);

  KitStream* out = Kit_StreamOpenMemoryWrite();
  Kit_StreamWriteChunkHeader(out, KIT_CHUNK_NATIVE_TEXTURE, 12 + structSize + 12);
  Kit_StreamWriteChunkHeader(out, KIT_CHUNK_STRUCT, structSize);
  Kit_StreamWrite(out, structBytes, structSize);
  Kit_StreamWriteChunkHeader(out, KIT_CHUNK_EXTENSION, 0);
  u32 size = 0;
  const u8* bytes = Kit_StreamGetMemory(out, &size);
  std::vector<u8> result(bytes, bytes + size);
  Kit_StreamClose(st);
  Kit_StreamClose(out);
  return result;
}

KitTexture* Read(const std::vector<u8>& data) {
  KitStream in;
  Kit_StreamInitMemory(&in, data.data(), static_cast<u32>(data.size()));
  u32 length = 0;
  if (!Kit_StreamFindChunk(&in, KIT_CHUNK_NATIVE_TEXTURE, &length, nullptr)) return nullptr;
  return Kit_TextureStreamReadNative(&in, length);
}

TEST(KitNativeTexture, LevelsThatDoNotFitTheChunkAreRefusedBeforeTheirRoomIsMade) {
  struct Case {
    u32 width, height, levels, firstLevelSize, pixelBytes;
  };
  const Case cases[] = {
      // width  height  levels  level 0 size         pixels
      {4096,    4096,   13,     4096u * 4096u * 4u,  52},   // 196 bytes claiming ~89 MB
      {1024,    1024,   11,     1024u * 1024u * 4u,  4096}, // a first level cut short
  };
  for (const Case& c : cases) {
    std::vector<u8> data = ShortTexture(c.width, c.height, c.levels, c.firstLevelSize, c.pixelBytes);
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << data.size() << " bytes");
    gLargest = 0;
    gArmed = true;
    KitTexture* t = Read(data);
    gArmed = false;
    EXPECT_EQ(t, nullptr);
    if (t) Kit_TextureDestroy(t);
    EXPECT_LT(gLargest, 64u * 1024u) << "the reader made room for the whole claimed raster";
  }
  EXPECT_EQ(ShortTexture(4096, 4096, 13, 4096u * 4096u * 4u, 52).size(), 196u);
  EXPECT_EQ(Kit_CountLiveObjects(), 0);
}

// A texture whose levels do fit still reads, and costs what it holds.
TEST(KitNativeTexture, ATextureThatFitsItsChunkReads) {
  KitRaster* r = Kit_RasterCreate(4, 2, 32, KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_8888);
  ASSERT_NE(r, nullptr);
  KitTexture* t = Kit_TextureCreate(r);
  Kit_TextureSetName(t, "small");
  KitStream* out = Kit_StreamOpenMemoryWrite();
  ASSERT_TRUE(Kit_TextureStreamWriteNative(t, out));
  Kit_TextureDestroy(t);
  u32 size = 0;
  const u8* bytes = Kit_StreamGetMemory(out, &size);
  std::vector<u8> data(bytes, bytes + size);
  Kit_StreamClose(out);
  KitTexture* back = Read(data);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::string(Kit_TextureGetName(back)), "small");
  EXPECT_EQ(Kit_RasterGetWidth(Kit_TextureGetRaster(back)), 4);
  Kit_TextureDestroy(back);
  EXPECT_EQ(Kit_CountLiveObjects(), 0);
}

}  // namespace
