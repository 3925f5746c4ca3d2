/*
 * Exercises the kit library through round trips: objects are written to a memory stream, copied
 * out as bytes, and read back through a second stream opened over that copy. Chunk headers,
 * texture lookup by name, extension chunks, frame matrices and hierarchy chunks are each checked
 * this way or by direct calls. Callbacks, the current dictionary and the engine state outlive a
 * single call, so the tests that set them put them back before ending. Extension registration
 * depends on call order: init, register, open, use, close, terminate.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kitbuild/kitbuild.h"
#include "platform/kit/kit_objects.h"

namespace {

// Copies the written bytes out, because the callers close the stream straight afterwards and go on
// using the result.
std::vector<u8> Bytes(KitStream* s) {
  u32 size;
  const u8* d = Kit_StreamGetMemory(s, &size);
  return std::vector<u8>(d, d + size);
}

TEST(KitStream, ChunkHeaderCarriesVersionAndBuild) {
  KitStream* s = Kit_StreamOpenMemoryWrite();
  ASSERT_TRUE(Kit_StreamWriteChunkHeader(s, 0x10, 8));
  ASSERT_TRUE(Kit_StreamWriteU32(s, 0xA1B2C3D4));
  ASSERT_TRUE(Kit_StreamWriteF32(s, 1.5f));
  std::vector<u8> b = Bytes(s);
  Kit_StreamClose(s);
  // Four header words make 16 bytes, and the two payload words add 8. The length field holds 8, so
  // it counts the payload without its header.
  ASSERT_EQ(b.size(), 24u);
  EXPECT_EQ(ReadLE32(&b[0]), 0x10u);
  EXPECT_EQ(ReadLE32(&b[4]), 8u);
  EXPECT_EQ(ReadLE32(&b[8]), 0x36003u);
  EXPECT_EQ(ReadLE32(&b[12]), 0xFFFFu);
  EXPECT_EQ(b[16], 0xD4);  // little-endian
  KitStream in;
  Kit_StreamInitMemory(&in, b.data(), static_cast<u32>(b.size()));
  u32 length = 0, version = 0, v = 0;
  f32 f = 0;
  // Finding a chunk consumes its header and leaves the stream at the payload, which is why the
  // reads below start with the U32 written first.
  ASSERT_TRUE(Kit_StreamFindChunk(&in, 0x10, &length, &version));
  EXPECT_EQ(length, 8u);
  EXPECT_EQ(version, 0x36003u);
  ASSERT_TRUE(Kit_StreamReadU32(&in, &v));
  ASSERT_TRUE(Kit_StreamReadF32(&in, &f));
  EXPECT_EQ(v, 0xA1B2C3D4u);
  EXPECT_EQ(f, 1.5f);
  EXPECT_FALSE(Kit_StreamReadU32(&in, &v));  // at the end
}

TEST(KitStream, FindChunkSkipsOthersAndRefusesOverlongOnes) {
  KitStream* s = Kit_StreamOpenMemoryWrite();
  Kit_StreamWriteChunkHeader(s, 0x22, 4);
  Kit_StreamWriteU32(s, 7);
  Kit_StreamWriteChunkHeader(s, 0x16, 0);
  // The stream is 36 bytes: a 16-byte header, 4 bytes of payload and a second 16-byte header with
  // no payload.
  std::vector<u8> b = Bytes(s);
  Kit_StreamClose(s);
  struct Case {
    u32 firstLength;  // the length written into the first header
    u32 type;
    int found;
  };
  // After the first header 20 bytes remain, so a length of 4 steps onto the second header while 21
  // overshoots by one. 0xFFFFFFF0 added to position 16 wraps to 0 in 32 bits, so a bounds check
  // made on that sum would wrongly accept it.
  const Case kCases[] = {
      // length      look for  found
      {4,            0x16,     1},
      {4,            0x99,     0},  // ends without it
      {0xFFFFFFF0u,  0x16,     0},  // a length past the stream is refused, not skipped into
      {21,           0x16,     0},  // one byte past the stream
  };
  for (const Case& c : kCases) {
    std::vector<u8> bytes = b;
    // Offset 4 is the length word of the first header. The patch goes into a fresh copy, so no row
    // sees the length of the row before.
    WriteLE32(&bytes[4], c.firstLength);
    KitStream in;
    Kit_StreamInitMemory(&in, bytes.data(), static_cast<u32>(bytes.size()));
    EXPECT_EQ(Kit_StreamFindChunk(&in, c.type, nullptr, nullptr), c.found) << c.firstLength << " " << c.type;
  }
}

TEST(KitTexture, NamesOutsideTheImagePathAreRefused) {
  struct Case {
    const char* name;
    int safe;
  };
  // Two dots are refused only when they form a whole path component, with either slash as
  // separator, which is why "a..b" passes. A backslash inside a name is fine, but a leading slash
  // of either kind or a colon is not.
  const Case kCases[] = {
      {"grass", 1},       {"stadium\\wall", 1}, {"a..b", 1},
      {"", 0},            {"/etc/passwd", 0},   {"\\root", 0},
      {"c:grass", 0},     {"cdrom0:\\x", 0},    {"..", 0},
      {"..\\x", 0},       {"a/../b", 0},        {"a\\..", 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(Kit_TextureNameIsSafe(c.name), c.safe) << c.name;
  // A refused name never reaches the callbacks.
  static int calls = 0;
  // The lambda can count without a capture because calls is static.
  Kit_TextureSetReadCallback([](const char*, const char*) -> KitTexture* {
    ++calls;
    return nullptr;
  });
  EXPECT_EQ(Kit_TextureRead("../secret", nullptr), nullptr);
  EXPECT_EQ(calls, 0);
  // Both reads return null, so only the counter tells them apart. This one proves that the
  // callback is installed and that the zero above came from the refusal.
  EXPECT_EQ(Kit_TextureRead("fine", nullptr), nullptr);
  EXPECT_EQ(calls, 1);
  Kit_TextureSetReadCallback(nullptr);
}

// With a find callback that finds nothing (the game's), a texture read by
// name comes from the read callback when it has one, else from the current
// dictionary, as a new holder of that very texture.
TEST(KitStream, TextureReadFallsBackToTheCurrentDictionaryAfterTheReaders) {
  KitTexDictionary* dict = Kit_TexDictCreate();
  KitTexture* inDict = Kit_TextureCreate(Kit_RasterCreate(4, 4, 32, KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_8888));
  Kit_TextureSetName(inDict, "jersey");
  Kit_TexDictAddTexture(dict, inDict);
  Kit_TexDictSetCurrent(dict);
  Kit_TextureSetFindCallback([](const char*) -> KitTexture* { return nullptr; });
  static KitTexture* fromFile = nullptr;
  Kit_TextureSetReadCallback([](const char* name, const char*) -> KitTexture* {
    if (std::strcmp(name, "filed") != 0) return nullptr;
    fromFile = Kit_TextureCreate(Kit_RasterCreate(4, 4, 32, KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_8888));
    return fromFile;
  });
  struct Case {
    const char* name;
    // Points at the variable rather than holding its value, because fromFile is assigned only
    // while Kit_TextureRead runs. The loop dereferences it after the call.
    KitTexture* const* expected;
  };
  KitTexture* const none = nullptr;
  const Case kCases[] = {{"jersey", &inDict}, {"JERSEY", &inDict}, {"filed", &fromFile}, {"pants", &none}};
  for (const Case& c : kCases) {
    KitTexture* t = Kit_TextureRead(c.name, nullptr);
    EXPECT_EQ(t, *c.expected) << c.name;
    // Gives back the hold the read returned. For "jersey" the dictionary still keeps the texture;
    // for "filed" it was the only hold, so fromFile must not be used again until the next read
    // sets it.
    if (t) Kit_TextureDestroy(t);
  }
  EXPECT_EQ(Kit_TextureGetRefCount(inDict), 1) << "each read was one more holder";
  // A read callback that has the name wins over the dictionary.
  Kit_TextureSetName(inDict, "filed");
  KitTexture* t = Kit_TextureRead("filed", nullptr);
  EXPECT_NE(t, inDict);
  EXPECT_EQ(t, fromFile);
  Kit_TextureDestroy(t);
  Kit_TextureSetReadCallback(nullptr);
  Kit_TextureSetFindCallback(nullptr);
  // The current dictionary is cleared before it is destroyed, so the library is not left pointing
  // at it. Destroying it also releases inDict, as the live count of 0 confirms.
  Kit_TexDictSetCurrent(nullptr);
  Kit_TexDictDestroy(dict);
  EXPECT_EQ(Kit_CountLiveObjects(), 0);
}

// A registered plugin reads and writes its own chunk; the engine state
// decides when registration is open.
struct Payload {
  u32 value;
};
// Returns the stream on success and null on failure. The length is checked before anything is
// read, so a chunk of another size leaves the payload untouched.
KitStream* ReadPayload(KitStream* s, i32 length, void* object, i32 offset, i32) {
  if (length != 4) return nullptr;
  auto* p = reinterpret_cast<Payload*>(Kit_GetExtension(KIT_CLASS_TEXTURE, object, offset));
  return Kit_StreamReadU32(s, &p->value) ? s : nullptr;
}
KitStream* WritePayload(KitStream* s, i32, const void* object, i32 offset, i32) {
  auto* p = reinterpret_cast<Payload*>(Kit_GetExtension(KIT_CLASS_TEXTURE, const_cast<void*>(object), offset));
  return Kit_StreamWriteU32(s, p->value) ? s : nullptr;
}
// Must agree with the four bytes WritePayload emits and the length ReadPayload accepts.
i32 SizePayload(const void*, i32, i32) { return 4; }

TEST(KitExtension, RegisteredPluginReadsAndWritesItsChunk) {
  ASSERT_EQ(Kit_RegisterExtension(KIT_CLASS_TEXTURE, 4, 0x02EE1399, nullptr, nullptr, nullptr), -1);  // no engine
  ASSERT_TRUE(Kit_EngineInit(64 * 1024));
  i32 offset = Kit_RegisterExtension(KIT_CLASS_TEXTURE, 4, 0x02EE1399, nullptr, nullptr, nullptr);
  ASSERT_GE(offset, 0);
  EXPECT_EQ(Kit_RegisterExtension(KIT_CLASS_TEXTURE, 4, 0x02EE1399, nullptr, nullptr, nullptr), -1);  // taken
  // Attaching the stream functions returns the offset of the earlier registration, so the plugin
  // must already be registered under this id.
  ASSERT_EQ(Kit_RegisterExtensionStream(KIT_CLASS_TEXTURE, 0x02EE1399, ReadPayload, WritePayload, SizePayload), offset);
  ASSERT_TRUE(Kit_EngineOpen(nullptr));
  // Uses a class and id not registered before, so the refusal can only come from the engine being
  // open.
  EXPECT_EQ(Kit_RegisterExtension(KIT_CLASS_MATERIAL, 4, 0x99, nullptr, nullptr, nullptr), -1);  // opened: closed

  KitTexture* t = Kit_TextureCreate(Kit_RasterCreate(2, 2, 0, KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_8888));
  Kit_TextureSetName(t, "numbered");
  reinterpret_cast<Payload*>(Kit_GetExtension(KIT_CLASS_TEXTURE, t, offset))->value = 0x01020304;
  KitStream* out = Kit_StreamOpenMemoryWrite();
  ASSERT_TRUE(Kit_TextureStreamWriteNative(t, out));
  std::vector<u8> bytes = Bytes(out);
  Kit_StreamClose(out);
  // The original is gone before the read, so the value found below must have come from the bytes.
  Kit_TextureDestroy(t);

  KitStream in;
  Kit_StreamInitMemory(&in, bytes.data(), static_cast<u32>(bytes.size()));
  u32 length;
  ASSERT_TRUE(Kit_StreamFindChunk(&in, KIT_CHUNK_NATIVE_TEXTURE, &length, nullptr));
  KitTexture* back = Kit_TextureStreamReadNative(&in, length);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(reinterpret_cast<Payload*>(Kit_GetExtension(KIT_CLASS_TEXTURE, back, offset))->value, 0x01020304u);
  EXPECT_EQ(Kit_CountRawExtensions(KIT_CLASS_TEXTURE, back), 0);  // read by the plugin, not kept raw
  Kit_TextureDestroy(back);

  ASSERT_TRUE(Kit_EngineClose());
  ASSERT_TRUE(Kit_EngineTerm());
  EXPECT_EQ(Kit_GetExtensionOffset(KIT_CLASS_TEXTURE, 0x02EE1399), -1);  // forgotten
}

TEST(KitFrame, WorldMatrixAppliesParentsAfter) {
  KitFrame* root = Kit_FrameCreate();
  KitFrame* child = Kit_FrameCreate();
  Kit_FrameAddChild(root, child);
  Kit_FrameTranslate(child, KitV3{1, 0, 0}, KIT_COMBINE_REPLACE);
  Kit_FrameRotate(root, KitV3{0, 1, 0}, 90.0f, KIT_COMBINE_REPLACE);
  // Combining after the rotation keeps the move in z unturned. In the opposite order the offset
  // would be rotated too, and the child would end at (10, 0, -1).
  Kit_FrameTranslate(root, KitV3{0, 0, 10}, KIT_COMBINE_AFTER);
  const KitMatrix* m = Kit_FrameGetLTM(child);
  // (1, 0, 0) turned 90 degrees about y is (0, 0, -1); then moved by 10 in z.
  EXPECT_NEAR(m->pos.x, 0.0f, 1e-6);
  EXPECT_NEAR(m->pos.z, 9.0f, 1e-6);
  EXPECT_EQ(Kit_FrameCount(root), 2);
  Kit_FrameDestroyHierarchy(root);
}

}  // namespace

namespace {

// A model whose root frame carries the hierarchy chunk of `body` (hex).
std::vector<u8> HierarchyModel(const std::string& body) {
  const std::string source = "frame -1 0 0 0\nextension 0x11E " + body +
                             "\nframe 0 1 0 0\nframe 0 2 0 0\nmaterial m 255 255 255 255\nbox 1 m 1 1 1\nbox 2 m 1 1 1\n";
  std::vector<u8> out;
  std::string error;
  // The body is passed to the builder as it stands, so malformed ones must still build; refusing
  // them is the reader's part.
  EXPECT_TRUE(KitBuild_Model(source, &out, &error)) << error;
  return out;
}

// Null means either that there is no clump chunk or that the clump reader refused it. A clump that
// is returned must be destroyed by the caller.
KitClump* ReadModel(const std::vector<u8>& bytes) {
  KitStream in;
  Kit_StreamInitMemory(&in, bytes.data(), static_cast<u32>(bytes.size()));
  u32 length;
  if (!Kit_StreamFindChunk(&in, KIT_CHUNK_CLUMP, &length, nullptr)) return nullptr;
  return Kit_ClumpStreamRead(&in, length);
}

}  // namespace

TEST(KitHierarchyChunk, AFrameChunkMakesTheModelsHierarchyAndWritesBack) {
  ASSERT_TRUE(Kit_EngineInit(64 * 1024));
  // The body is hex for one little-endian word: "02000000" is 2 nodes, while "01010000" in the
  // refused list is 0x101, or 257.
  const std::vector<u8> bytes = HierarchyModel("02000000");
  KitClump* c = ReadModel(bytes);
  ASSERT_NE(c, nullptr);
  KitHierarchy* h = Kit_ClumpFindHierarchy(c);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Kit_FrameGetHierarchy(Kit_ClumpGetFrame(c)), h) << "on the root frame";
  EXPECT_EQ(Kit_HierarchyGetNumNodes(h), 2);
  // Attached at the root, its nodes are the two frames below.
  Kit_HierarchyAttach(h, Kit_ClumpGetFrame(c));
  EXPECT_EQ(Kit_HierarchyGetNodeFrame(h, 1), Kit_AtomicGetFrame(Kit_ClumpGetAtomic(c, 1)));
  KitStream* out = Kit_StreamOpenMemoryWrite();
  ASSERT_TRUE(Kit_ClumpStreamWrite(c, out));
  u32 size = 0;
  const u8* written = Kit_StreamGetMemory(out, &size);
  EXPECT_EQ(std::vector<u8>(written, written + size), bytes) << "written back as read";
  Kit_StreamClose(out);
  Kit_ClumpDestroy(c);  // and its hierarchy (the sanitizer sees a leak)
  // Bodies that name no nodes, too many, or are not one word are refused.
  for (const char* bad : {"00000000", "01010000", "0200", "0200000000000000"})
    EXPECT_EQ(ReadModel(HierarchyModel(bad)), nullptr) << bad;
  // Also covers the refused models: whatever the reader had built before giving up must have been
  // released.
  EXPECT_EQ(Kit_CountLiveObjects(), 0);
  ASSERT_TRUE(Kit_EngineTerm());
}
