// The texture tests' world: the kit engine with the texture plugin, and a
// disc of files in memory behind the kit's file interface.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/kit/kit_objects.h"
#include "platform/kit/kit_stream.h"
#include "render/texture.h"
#include "texbuild/texbuild.h"

namespace texture_support {

// The texture dictionary of a dictionary file's bytes (null when there is
// none).
inline KitTexDictionary* ReadTexDict(const std::vector<u8>& bytes) {
  KitStream s;
  Kit_StreamInitMemory(&s, bytes.data(), static_cast<u32>(bytes.size()));
  u32 length = 0;
  if (!Kit_StreamFindChunk(&s, KIT_CHUNK_TEXDICT, &length, nullptr)) return nullptr;
  return Kit_TexDictStreamRead(&s, length);
}

struct MemFile {
  const std::vector<u8>* bytes;
  i32 position;
};

// Files by path (as the reader converts them: slashes) and the paths opened.
inline std::map<std::string, std::vector<u8>>& Files() {
  static std::map<std::string, std::vector<u8>> files;
  return files;
}
inline std::vector<std::string>& Opened() {
  static std::vector<std::string> opened;
  return opened;
}

inline void* Open(const char* path, const char*) {
  Opened().push_back(path);
  auto it = Files().find(path);
  return it == Files().end() ? nullptr : new MemFile{&it->second, 0};
}
inline int Close(void* f) {
  delete static_cast<MemFile*>(f);
  return 0;
}
inline u32 Read(void* f, void* dst, u32 bytes) {
  auto* m = static_cast<MemFile*>(f);
  u32 left = static_cast<u32>(m->bytes->size()) - static_cast<u32>(m->position);
  u32 n = bytes < left ? bytes : left;
  if (n) std::memcpy(dst, m->bytes->data() + m->position, n);
  m->position += static_cast<i32>(n);
  return n;
}
inline int Seek(void* f, i32 offset, int whence) {
  auto* m = static_cast<MemFile*>(f);
  i64 base = whence == 0 ? 0 : whence == 1 ? m->position : static_cast<i64>(m->bytes->size());
  if (base + offset < 0 || base + offset > static_cast<i64>(m->bytes->size())) return -1;
  m->position = static_cast<i32>(base + offset);
  return 0;
}
inline i32 Tell(void* f) { return static_cast<MemFile*>(f)->position; }
inline i32 Size(void* f) { return static_cast<i32>(static_cast<MemFile*>(f)->bytes->size()); }
inline const KitFileInterface kFiles = {Open, Close, Read, Seek, Tell, Size};

class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Kit_EngineInit(0));
    ASSERT_EQ(TexPlugin_Attach(), 1);
    Kit_FileSetInterface(&kFiles);
    Kit_ImageSetPath("");
    Files().clear();
    Opened().clear();
    Tex_GetTriedPaths(1);
  }
  void TearDown() override {
    Tex_UnlockAllRasters();
    Kit_FileSetInterface(nullptr);
    Kit_ImageSetPath("");
    // A test that moves the LOD tables' bases gives them back: the
    // upload chains' own (none before the chains are built).
    Kvq_SetDecompressBases(Kvq_GetDecompressBase(), Kvq_GetDecompressWork());
    EXPECT_EQ(Kit_CountLiveObjects(), 0) << "a texture was left alive";
    Kit_EngineTerm();
  }
  // A recipe's first texture.
  static TexRecipe Recipe(const std::string& text) {
    std::vector<TexRecipe> r;
    std::string error;
    EXPECT_TRUE(TexBuild_ParseRecipes(text, ".", &r, &error)) << error;
    return r.empty() ? TexRecipe{} : r[0];
  }
  // A payload of the bit-18 layout with zero pixels, selectors and
  // colours (codebook 3 differs from codebook 2 in one byte unless same).
  static std::vector<u8> ZeroPayload(u32 side, u32 kind, u32 capacity, bool same) {
    const u32 format = kind | 0x100 | 0x200 | 0x40000;
    u32 levels = 1;
    while ((side >> levels) > 0) ++levels;
    std::vector<u8> p(28, 0);
    WriteLE32(&p[8], format);
    WriteLE16(&p[12], static_cast<u16>(side));
    WriteLE16(&p[14], static_cast<u16>(side));
    WriteLE16(&p[16], static_cast<u16>(levels));
    WriteLE16(&p[18], static_cast<u16>(capacity));
    WriteLE16(&p[20], 4);
    const u32 used = kind == 0x50000 ? 128 : 64;
    for (int k = 0; k < 4; ++k) {
      size_t at = p.size();
      p.resize(at + 4 + capacity * 2, 0);
      WriteLE16(&p[at], static_cast<u16>(used));
      WriteLE16(&p[at + 2], 16);
      if (k == 3 && !same) p[at + 4] = 1;
    }
    for (u32 k = 0; k < levels; ++k) {
      size_t at = p.size();
      const u32 s = side >> k;
      p.resize(at + 12, 0);
      WriteLE32(&p[at], Kvq_LevelFormat(format, k));
      WriteLE16(&p[at + 4], static_cast<u16>(s));
      WriteLE16(&p[at + 6], static_cast<u16>(s));
      if (k == 0) p.resize(p.size() + (s / 4) * (s / 4) + s * s * (kind == 0x50000 ? 1 : 2) / 8, 0);
      if (k >= 3) p.resize(p.size() + s * s, 0);
    }
    return p;
  }
  // Encoded once per recipe text (the encoder is the slow part).
  static std::vector<u8> Payload(const std::string& recipe) {
    static std::map<std::string, std::vector<u8>> cache;
    auto it = cache.find(recipe);
    if (it != cache.end()) return it->second;
    KvqEncoded e;
    std::string error;
    TexRecipe r = Recipe(recipe);
    EXPECT_TRUE(TexBuild_EncodeKvq(r.image, r.kvq, &e, &error)) << error;
    cache[recipe] = e.payload;
    return e.payload;
  }
};

}  // namespace texture_support
