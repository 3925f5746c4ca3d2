// The texture tests' world: the kit engine with the texture plugin, and a
// disc of files in memory behind the kit's file interface.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/kit/kit_objects.h"
#include "render/texture.h"
#include "texbuild/texbuild.h"

namespace texture_support {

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
