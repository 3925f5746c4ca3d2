// Every texture of the sample disc reads: the dictionaries and native
// textures the builders wrote, and the image-path folders' ".kvq" and
// ".dds" files, each with an upload table that holds all its transfers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/kit/kit_stream.h"
#include "texture_support.h"

namespace {

using texture_support::Files;
using texture_support::TextureTest;

std::vector<u8> FileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<u8>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Recipe names and formats of a recipe file.
std::vector<TexRecipe> Recipes(const std::string& file) {
  std::ifstream f(std::string(VARDLE_SOURCE_DIR) + "/data/assets/textures/" + file);
  std::stringstream text;
  text << f.rdbuf();
  std::vector<TexRecipe> out;
  std::string error;
  EXPECT_TRUE(TexBuild_ParseRecipes(text.str(), std::string(VARDLE_SOURCE_DIR) + "/data/assets/textures", &out, &error))
      << file << ": " << error;
  return out;
}

void ExpectReadable(KitTexture* t, const std::string& what) {
  ASSERT_NE(t, nullptr) << what;
  const TexPluginData* d = TexPlugin_GetData(t);
  ASSERT_NE(d, nullptr);
  EXPECT_GE(d->uploadCount, 1) << what;
  EXPECT_LE(d->uploadCount, TEX_UPLOAD_ENTRIES) << what;
  if (d->dataWord) {
    EXPECT_EQ(d->flags & (TEXFLAG_SLOT1 | TEXFLAG_SLOT3), TEXFLAG_SLOT1 | TEXFLAG_SLOT3) << what;
  }
}

TEST_F(TextureTest, EverySampleDiscTextureReads) {
  const std::string work = std::string(VARDLE_BINARY_DIR) + "/data/assets_work/";
  struct Dict {
    const char* file;     // under the builders' work folder
    const char* recipes;  // its recipe file
  };
  const Dict kDicts[] = {
      {"system/system.txd", "system.tex.txt"},     {"game/game.txd", "game.tex.txt"},
      {"teams/genH.txd", "team.tex.txt"},          {"trophy/trophies.txd", "trophies.tex.txt"},
      {"stadiums/riversided.txd", "ballpark.tex.txt"}, {"stadiums/harborn.txd", "ballpark.tex.txt"},
  };
  for (const Dict& d : kDicts) {
    std::vector<u8> bytes = FileBytes(work + d.file);
    ASSERT_FALSE(bytes.empty()) << d.file;
    KitStream s;
    Kit_StreamInitMemory(&s, bytes.data(), static_cast<u32>(bytes.size()));
    u32 length;
    ASSERT_TRUE(Kit_StreamFindChunk(&s, KIT_CHUNK_TEXDICT, &length, nullptr)) << d.file;
    KitTexDictionary* dict = Kit_TexDictStreamRead(&s, length);
    ASSERT_NE(dict, nullptr) << d.file;
    const std::vector<TexRecipe> recipes = Recipes(d.recipes);
    EXPECT_EQ(Kit_TexDictCount(dict), static_cast<int>(recipes.size())) << d.file;
    for (const TexRecipe& r : recipes) ExpectReadable(Kit_TexDictFindTexture(dict, r.name.c_str()), d.file + (": " + r.name));
    Kit_TexDictDestroy(dict);
  }
  for (const char* nat : {"portrait/pl0001.nat", "heads/Head_Birch.nat"}) {
    std::vector<u8> bytes = FileBytes(work + nat);
    ASSERT_FALSE(bytes.empty()) << nat;
    KitStream s;
    Kit_StreamInitMemory(&s, bytes.data(), static_cast<u32>(bytes.size()));
    u32 length;
    ASSERT_TRUE(Kit_StreamFindChunk(&s, KIT_CHUNK_NATIVE_TEXTURE, &length, nullptr)) << nat;
    KitTexture* t = Kit_TextureStreamReadNative(&s, length);
    ExpectReadable(t, nat);
    Kit_TextureDestroy(t);
  }
  // The image-path folders, read by name along the path the game sets.
  const std::string stage = std::string(VARDLE_BINARY_DIR) + "/disc/stage/COMMON/";
  struct Folder {
    const char* recipes;
    const char* stageDir;  // under the staged COMMON folder
    const char* discDir;   // as the reader names it
  };
  const Folder kFolders[] = {{"common.tex.txt", "", "common/"},
                             {"general.tex.txt", "TEXTURES/GENERAL/", "common/TEXTURES/GENERAL/"}};
  std::vector<std::string> names;
  for (const Folder& f : kFolders)
    for (const TexRecipe& r : Recipes(f.recipes)) {
      const std::string file = r.name + (r.format == TEXBUILD_KVQ ? ".kvq" : ".dds");
      Files()[std::string(f.discDir) + file] = FileBytes(stage + f.stageDir + file);
      ASSERT_FALSE(Files()[std::string(f.discDir) + file].empty()) << file;
      names.push_back(r.name);
    }
  Kit_ImageSetPath("host0:../../common\\;host0:../../common\\TEXTURES\\GENERAL\\");
  for (const std::string& n : names) {
    KitTexture* t = TextureReadByName(n.c_str(), nullptr);
    ExpectReadable(t, n);
    if (t) {
      EXPECT_STREQ(Kit_TextureGetName(t), n.c_str());
    }
    Kit_TextureDestroy(t);
  }
}

}  // namespace
