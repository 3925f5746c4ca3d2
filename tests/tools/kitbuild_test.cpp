/*
 * Compiles small text sources into binary chunk files and checks them against the kit's own
 * readers and writers. The format table pairs a builder and a source with an outer chunk type, and
 * ReadWrite uses that type to pick the matching read, write and destroy calls. An empty result
 * from ReadWrite means the file was not accepted, which the round trip treats as failure and the
 * cut-short test as success. The kit's count of live objects is shared by all the tests, so an
 * object one of them leaves behind would also upset the later checks for zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitbuild/kitbuild.h"
#include "platform/kit/kit_objects.h"

namespace {

// Plugin chunks of the game's plugins ride inside our files: a texture
// extension (0x02EE1399), a geometry blob (0x027A3EAD), a material id
// (0x027A3E00) and skin data (0x116) that no plugin here reads.
const char* kModel =
    "frame -1 0 0 0\n"
    "frame 0 1 2 3 0 1 0 90\n"
    "material skin 200 150 100 255 face\n"
    "extension 0x027A3E00 0102030405\n"
    "material plain 10 20 30 40\n"
    "box 1 skin 1 2 3\n"
    "extension atomic 0x116 DEADBEEF00\n"
    "extension geometry 0x027A3EAD 00112233445566778899\n"
    "mesh 0\n"
    "vertex 0 0 0 0 0\n"
    "vertex 1 0 0 1 0\n"
    "vertex 0 1 0 0 1\n"
    "triangle 0 1 2 plain\n"
    "triangle 0 2 1 skin\n"
    "end\n"
    "extension clump 0x12345678 -\n";

const char* kTexDict =
    "texture grass checker 8 4 2 0 128 0 255 0 96 0 255\n"
    "extension 0x02EE1399 A0A1A2A3A4A5A6A7\n"
    "texture white solid 2 2 255 255 255 255\n";

// The last number of a key is the index of the key before it in its chain, and -1 starts a chain.
// The first two keys start two chains at time 0, and the third continues from key 0 and ends at
// the animation's 2.5 duration.
const char* kAnimation =
    "animation 1 2.5 7\n"
    "key 0 0 0 0 1 0 0 0 -1\n"
    "key 0 0 0 0 1 1 0 0 -1\n"
    "key 2.5 0 0.7071 0 0.7071 0 3 0 0\n";

const char* kWorld =
    "world -100 -10 -100 100 50 100\n"
    "material turf 0 120 0 255 grass\n"
    "material wall 90 90 90 255\n"
    "vertex -100 0 -100\nvertex 100 0 -100\nvertex 100 0 100\nvertex -100 0 100\n"
    "triangle 0 1 2 turf 1\ntriangle 0 2 3 wall 19\n"
    "extension 0x0253F2F8 CAFE\n";

using BuildFn = bool (*)(const std::string&, std::vector<u8>*, std::string*);

// Reads the file back through the kit and writes it again.
std::vector<u8> ReadWrite(const std::vector<u8>& bytes, u32 chunkType) {
  KitStream in;
  Kit_StreamInitMemory(&in, bytes.data(), static_cast<u32>(bytes.size()));
  u32 length = 0;
  // EXPECT is used because gtest's ASSERT macros return without a value and cannot be used in a
  // function that returns one.
  EXPECT_TRUE(Kit_StreamFindChunk(&in, chunkType, &length, nullptr));
  KitStream* out = Kit_StreamOpenMemoryWrite();
  bool ok = false;
  // A reader that returns null leaves ok false. An object that was read is destroyed whether or
  // not writing it succeeds, so the live count stays usable.
  switch (chunkType) {
    case KIT_CHUNK_CLUMP:
      if (KitClump* c = Kit_ClumpStreamRead(&in, length)) {
        ok = Kit_ClumpStreamWrite(c, out);
        Kit_ClumpDestroy(c);
      }
      break;
    case KIT_CHUNK_TEXDICT:
      if (KitTexDictionary* d = Kit_TexDictStreamRead(&in, length)) {
        ok = Kit_TexDictStreamWrite(d, out);
        Kit_TexDictDestroy(d);
      }
      break;
    case KIT_CHUNK_NATIVE_TEXTURE:
      if (KitTexture* t = Kit_TextureStreamReadNative(&in, length)) {
        ok = Kit_TextureStreamWriteNative(t, out);
        Kit_TextureDestroy(t);
      }
      break;
    case KIT_CHUNK_ANIMATION:
      if (KitAnimation* a = Kit_AnimationStreamRead(&in, length)) {
        ok = Kit_AnimationStreamWrite(a, out);
        Kit_AnimationDestroy(a);
      }
      break;
    case KIT_CHUNK_WORLD:
      if (KitWorld* w = Kit_WorldStreamRead(&in, length)) {
        ok = Kit_WorldStreamWrite(w, out);
        Kit_WorldDestroy(w);
      }
      break;
  }
  u32 size;
  const u8* data = Kit_StreamGetMemory(out, &size);
  // The bytes are copied before the stream is closed, so the result does not depend on the
  // stream's memory.
  std::vector<u8> result = ok ? std::vector<u8>(data, data + size) : std::vector<u8>{};
  Kit_StreamClose(out);
  return result;
}

// The chunkType must be the outer chunk that build produces, and ReadWrite needs a switch case for
// it. A type without a case yields an empty result.
struct FormatCase {
  const char* name;
  BuildFn build;
  const char* source;
  u32 chunkType;
};
// name            builder                   source      outer chunk
const FormatCase kFormats[] = {
    {"model",      KitBuild_Model,           kModel,     KIT_CHUNK_CLUMP},
    {"dictionary", KitBuild_TexDict,         kTexDict,   KIT_CHUNK_TEXDICT},
    {"native",     KitBuild_NativeTexture,   kTexDict,   KIT_CHUNK_NATIVE_TEXTURE},
    {"animation",  KitBuild_Animation,       kAnimation, KIT_CHUNK_ANIMATION},
    {"world",      KitBuild_World,           kWorld,     KIT_CHUNK_WORLD},
};

TEST(KitBuild, EveryFormatRoundTripsByteForByte) {
  for (const FormatCase& c : kFormats) {
    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(c.build(c.source, &bytes, &error)) << c.name << ": " << error;
    EXPECT_EQ(ReadWrite(bytes, c.chunkType), bytes) << c.name;
    // Checked per format, so that a leak is reported under the name of the format that caused it.
    EXPECT_EQ(Kit_CountLiveObjects(), 0) << c.name << " leaves objects alive";
  }
}

// Every body cut short, with the outer length made to agree with the cut,
// must be refused by the reader's own checks.
TEST(KitBuild, EveryCutShortBodyIsRefused) {
  for (const FormatCase& c : kFormats) {
    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(c.build(c.source, &bytes, &error)) << c.name;
    // Starts at an empty body and stops one byte short of the whole file: a 100-byte body is tried
    // at lengths 0 to 99.
    for (size_t cut = KIT_CHUNK_HEADER_SIZE; cut < bytes.size(); ++cut) {
      std::vector<u8> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
      // The outer length sits at byte 4 and excludes the header, so a cut 7 bytes past the header
      // stores 7. Lengths of chunks inside the body keep their old values.
      WriteLE32(&part[4], static_cast<u32>(cut - KIT_CHUNK_HEADER_SIZE));
      EXPECT_TRUE(ReadWrite(part, c.chunkType).empty()) << c.name << " cut at " << cut << " was accepted";
    }
    // A refused read must also free whatever it had built before it reached the cut.
    EXPECT_EQ(Kit_CountLiveObjects(), 0) << c.name;
  }
}

TEST(KitBuild, PluginChunksKeepTheirBytesAfterReading) {
  std::vector<u8> bytes;
  std::string error;
  ASSERT_TRUE(KitBuild_Model(kModel, &bytes, &error)) << error;
  KitStream in;
  Kit_StreamInitMemory(&in, bytes.data(), static_cast<u32>(bytes.size()));
  u32 length;
  ASSERT_TRUE(Kit_StreamFindChunk(&in, KIT_CHUNK_CLUMP, &length, nullptr));
  KitClump* clump = Kit_ClumpStreamRead(&in, length);
  ASSERT_NE(clump, nullptr);
  ASSERT_EQ(Kit_ClumpCountAtomics(clump), 2);
  KitAtomic* box = Kit_ClumpGetAtomic(clump, 0);
  u32 size = 0;
  const u8* skin = Kit_GetRawExtension(KIT_CLASS_ATOMIC, box, 0x116, &size);
  ASSERT_NE(skin, nullptr);
  // The trailing zero byte must survive, so the payload has to be handled by its size and not as a
  // C string.
  EXPECT_EQ(std::vector<u8>(skin, skin + size), (std::vector<u8>{0xDE, 0xAD, 0xBE, 0xEF, 0x00}));
  const u8* blob = Kit_GetRawExtension(KIT_CLASS_GEOMETRY, Kit_AtomicGetGeometry(box), 0x027A3EAD, &size);
  ASSERT_NE(blob, nullptr);
  // Twenty hex digits in the source make 10 bytes.
  EXPECT_EQ(size, 10u);
  KitMaterial* skinMat = Kit_GeometryGetMaterial(Kit_AtomicGetGeometry(box), 0);
  EXPECT_STREQ(Kit_MaterialGetTextureName(skinMat), "face");
  EXPECT_NE(Kit_GetRawExtension(KIT_CLASS_MATERIAL, skinMat, 0x027A3E00, &size), nullptr);
  EXPECT_EQ(size, 5u);
  // The source gives this extension "-" as its data. It must still be found, with size 0, so that
  // an empty extension differs from an absent one.
  EXPECT_NE(Kit_GetRawExtension(KIT_CLASS_CLUMP, clump, 0x12345678, &size), nullptr);
  EXPECT_EQ(size, 0u);
  // The second frame was placed at (1, 2, 3) under the root.
  const KitMatrix* ltm = Kit_FrameGetLTM(Kit_AtomicGetFrame(box));
  EXPECT_FLOAT_EQ(ltm->pos.x, 1.0f);
  EXPECT_FLOAT_EQ(ltm->pos.z, 3.0f);
  Kit_ClumpDestroy(clump);
}

TEST(KitBuild, SourceErrorsNameTheLine) {
  struct Case {
    BuildFn build;
    const char* source;
    const char* error;
  };
  // Among the refused inputs are a texture name with a path or drive part, a first frame whose
  // parent 0 does not exist yet, a texture of zero width, and a first key that names itself as its
  // predecessor.
  const Case kCases[] = {
      {KitBuild_Model, "frame -1 0 0 0\nbox 0 nosuch 1 1 1\n", "line 2: "},
      {KitBuild_Model, "frame -1 0 0 0\nmaterial m 1 2 3 4 ../escape\n", "line 2: "},
      {KitBuild_Model, "frame -1 0 0 0\nmaterial m 1 2 3 4 c:sky\n", "line 2: "},
      {KitBuild_Model, "frame 0 0 0 0\n", "line 1: "},
      {KitBuild_TexDict, "texture t solid 0 4 1 2 3 4\n", "line 1: "},
      {KitBuild_Animation, "animation 1 1\nkey 0 0 0 0 1 0 0 0 0\n", "line 2: "},
      {KitBuild_World, "world 0 0 0 1 1 1\ntriangle 0 1 2 m 0\n", "line 2: "},
  };
  for (const Case& c : kCases) {
    std::vector<u8> out;
    std::string error;
    EXPECT_FALSE(c.build(c.source, &out, &error)) << c.source;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.source << " -> " << error;
  }
  EXPECT_EQ(Kit_CountLiveObjects(), 0);
}

}  // namespace
