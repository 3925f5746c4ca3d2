// Every texture of the sample disc reads: the dictionaries and native
// textures the builders wrote, and the image-path folders' ".kvq" and
// ".dds" files, each with an upload table that holds all its transfers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "anim/look.h"
#include "platform/kit/kit_stream.h"
#include "pushbuf_support.h"
#include "texture_support.h"

namespace {

using texture_support::Files;
using texture_support::TextureTest;

std::vector<u8> FileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<u8>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Recipe names and formats of a recipe file.
// A recipe file of data/assets/textures, or one a builder wrote (a path
// from the root).
std::vector<TexRecipe> Recipes(const std::string& file) {
  std::ifstream f(file[0] == '/' ? file : std::string(VARDLE_SOURCE_DIR) + "/data/assets/textures/" + file);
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
    const char* recipes;  // its recipe file (null: the resident one texbuild writes)
  };
  const Dict kDicts[] = {
      {"system/system.txd", nullptr},              {"game/game.txd", "game.tex.txt"},
      {"teams/genH.txd", "team.tex.txt"},          {"trophy/trophies.txd", "trophies.tex.txt"},
      {"stadiums/riversided.txd", "ballpark.tex.txt"}, {"stadiums/harborn.txd", "ballpark.tex.txt"},
  };
  for (const Dict& d : kDicts) {
    std::vector<u8> bytes = FileBytes(work + d.file);
    ASSERT_FALSE(bytes.empty()) << d.file;
    KitTexDictionary* dict = texture_support::ReadTexDict(bytes);
    ASSERT_NE(dict, nullptr) << d.file;
    // The resident dictionary's recipes are system.tex.txt with the team
    // icons texbuild adds.
    const std::vector<TexRecipe> recipes = Recipes(d.recipes ? d.recipes : work + "system_icons.tex.txt");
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

// The models of "system.dir" are read while "system.txd" is current: each
// textured material finds its texture there by name, the bat's "bat" among
// them.
TEST_F(TextureTest, SystemModelsFindTheirTexturesInTheSystemDictionary) {
  const std::string work = std::string(VARDLE_BINARY_DIR) + "/data/assets_work/system/";
  std::vector<u8> bytes = FileBytes(work + "system.txd");
  KitTexDictionary* dict = texture_support::ReadTexDict(bytes);
  ASSERT_NE(dict, nullptr);
  Kit_TexDictSetCurrent(dict);
  for (const char* model : {"player_d00.dff", "player_d05.dff", "player_d07.dff", "player_d05_head.dff",
                            "player_d07_head.dff", "lefthand.dff", "righthand.dff", "bat.dff"}) {
    SCOPED_TRACE(model);
    std::vector<u8> m = FileBytes(work + model);
    KitClump* clump = ReadClump(m);
    ASSERT_NE(clump, nullptr);
    KitGeometry* g = Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(clump, 0));
    int textured = 0;
    for (int i = 0; i < Kit_GeometryGetNumMaterials(g); ++i) {
      const KitMaterial* material = Kit_GeometryGetMaterial(g, i);
      const std::string name = Kit_MaterialGetTextureName(material);
      if (name.empty()) continue;
      ++textured;
      EXPECT_EQ(Kit_MaterialGetTexture(material), Kit_TexDictFindTexture(dict, name.c_str())) << name;
      EXPECT_NE(Kit_MaterialGetTexture(material), nullptr) << name;
    }
    EXPECT_GT(textured, 0);
    if (std::string(model) == "bat.dff") {
      ASSERT_EQ(Kit_GeometryGetNumMaterials(g), 1);
      const KitTexture* t = Kit_MaterialGetTexture(Kit_GeometryGetMaterial(g, 0));
      ASSERT_NE(t, nullptr);
      EXPECT_STREQ(Kit_TextureGetName(t), "bat");
    }
    Kit_ClumpDestroy(clump);
  }
  Kit_TexDictSetCurrent(nullptr);
  Kit_TexDictDestroy(dict);
}

std::string Source(const std::string& relative) {
  std::ifstream f(std::string(VARDLE_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// An RGBA pixel of a recipe's picture.
const u8* Pixel(const TexRecipe& r, u32 x, u32 y) { return &r.image.rgba[(static_cast<size_t>(y) * r.image.width + x) * 4]; }

// The uniform dictionaries: one for every team row and each variant its
// row allows, on the disc, each with the ten textures the look reads
// ("%s_%s%c"); letters and digits in their glyph cells.
TEST_F(TextureTest, UniformDictionariesOfEveryTeamAndVariant) {
  std::vector<UniformDictionary> sets;
  std::string error;
  ASSERT_TRUE(TexBuild_UniformRecipes(Source("data/league/uniform_colours.txt"), Source("data/look/uniforms.csv"),
                                      Source("data/look/glyphs.csv"), &sets, &error))
      << error;
  // Every allowed variant of the table, no other.
  std::vector<std::string> expected;
  for (i32 team = 0; team < LOOK_TEAMS; ++team)
    for (i32 v = 0; v < LOOK_VARIANTS; ++v)
      if (Look_GetUniformVariant(team, v) != -1)
        expected.push_back(std::string(gTeamUniformRows[team].code) + "halcdef"[v] + ".txd");
  std::vector<std::string> files;
  for (const UniformDictionary& d : sets) files.push_back(d.file);
  EXPECT_EQ(files, expected);
  const char* const kParts[] = {"armgear", "catcher", "hat",   "mitts",   "firstmitts",
                                "helmet",  "jersey",  "pants", "namenum", "shoes"};
  const std::string work = std::string(VARDLE_BINARY_DIR) + "/data/assets_work/teams/";
  for (const std::string& file : {std::string("hcgh.txd"), std::string("gfpc.txd"), std::string("xn2a.txd")}) {
    SCOPED_TRACE(file);
    std::vector<u8> bytes = FileBytes(work + file);
    ASSERT_FALSE(bytes.empty());
    KitTexDictionary* dict = texture_support::ReadTexDict(bytes);
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(Kit_TexDictCount(dict), LOOK_UNIFORM_TEXTURES);
    const std::string set = file.substr(0, 4);
    for (const char* part : kParts) ExpectReadable(Kit_TexDictFindTexture(dict, (std::string(part) + "_" + set).c_str()), part);
    Kit_TexDictDestroy(dict);
  }
  // Two clubs' home jerseys differ; a club's home and away jerseys differ.
  auto jersey = [&](const std::string& file) {
    for (const UniformDictionary& d : sets)
      if (d.file == file) {
        std::vector<TexRecipe> r;
        EXPECT_TRUE(TexBuild_ParseRecipes(d.recipes, ".", &r, &error)) << error;
        for (const TexRecipe& t : r)
          if (t.name.rfind("jersey_", 0) == 0) return t.image.rgba;
      }
    return std::vector<u8>();
  };
  EXPECT_NE(jersey("hcgh.txd"), jersey("gfph.txd"));
  EXPECT_NE(jersey("hcgh.txd"), jersey("hcga.txd"));
  // The glyph sheet: each letter and digit has ink in its cell; the blank
  // cell has none.
  std::vector<TexRecipe> recipes;
  ASSERT_TRUE(TexBuild_ParseRecipes(sets[0].recipes, ".", &recipes, &error)) << error;
  const TexRecipe* sheet = nullptr;
  for (const TexRecipe& r : recipes)
    if (r.name.rfind("namenum_", 0) == 0) sheet = &r;
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->image.width, 128u);
  auto colours = [&](i32 glyph) {
    const GlyphCell& c = gLookGlyphCells[glyph];
    const u32 x0 = static_cast<u32>(c.u * 128 + 0.5f), y0 = static_cast<u32>(c.v * 128 + 0.5f);
    std::vector<u32> seen;
    for (u32 y = y0; y < y0 + 16; ++y)
      for (u32 x = x0; x < x0 + 16; ++x) {
        u32 v;
        std::memcpy(&v, Pixel(*sheet, x, y), 4);
        if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
      }
    return seen.size();
  };
  EXPECT_EQ(colours(0), 1u) << "blank";
  for (int code : {65, 77, 90, 48, 55, 128, 137})  // A, M, Z, 0, 7, back 0, back 9
    EXPECT_GE(colours(Look_GlyphOf(code)), 2u) << code;
}

// An entry of a ".dir" archive the builders wrote; empty when it has none.
std::vector<u8> ArchiveEntry(const std::vector<u8>& archive, const std::string& wanted) {
  constexpr size_t kHeader = 32, kEntry = 32, kName = 24, kSector = 2048;
  if (archive.size() < kHeader || std::memcmp(archive.data(), "DIRF", 4) != 0) return {};
  const u32 count = ReadLE32(&archive[12]);
  for (u32 i = 0; i < count && kHeader + kEntry * (i + 1) <= archive.size(); ++i) {
    const u8* e = &archive[kHeader + kEntry * i];
    if (std::string(reinterpret_cast<const char*>(e + 8), strnlen(reinterpret_cast<const char*>(e + 8), kName)) != wanted)
      continue;
    const size_t start = size_t{ReadLE32(e)} * kSector, size = ReadLE32(e + 4);
    if (start + size > archive.size()) return {};
    return std::vector<u8>(archive.begin() + static_cast<long>(start), archive.begin() + static_cast<long>(start + size));
  }
  return {};
}

// The team select's pictures: for each of the 43 teams (the 30 clubs,
// then the All-Star sides, the legends and the special teams), the cap
// ("HL") and uniform ("TL") pictures of its home and away variants, named
// by the team's short text and the variant letter, as four quarters each;
// all of them in the front end's movie dictionary, where the team select
// finds them by name.
TEST_F(TextureTest, TeamSelectPicturesOfEveryTeamInTheFrontEndDictionary) {
  const std::string teams = Source("data/league/clubs.txt") + "\n" + Source("data/league/special_teams.txt");
  std::string recipesText, error;
  ASSERT_TRUE(TexBuild_TeamPictureRecipes(teams, Source("data/league/uniform_colours.txt"),
                                          Source("data/look/uniforms.csv"), &recipesText, &error))
      << error;
  std::vector<TexRecipe> recipes;
  ASSERT_TRUE(TexBuild_ParseRecipes(recipesText, ".", &recipes, &error)) << error;
  // Names from the short texts ("HCIT" for club 0, "PSEL" for team 42; the
  // legends "hof", as the game asks for them), in team order: TL h, HL h,
  // TL a, HL a, each parts 1-4.
  ASSERT_EQ(recipes.size(), 43u * 2 * 2 * 4);
  EXPECT_EQ(recipes[0].name, "TL_HCITh1");
  EXPECT_EQ(recipes[7].name, "HL_HCITh4");
  EXPECT_EQ(recipes[8].name, "TL_HCITa1");
  EXPECT_EQ(recipes[32 * 16].name, "TL_hofh1");
  EXPECT_EQ(recipes[33 * 16].name, "TL_ALWSh1");
  EXPECT_EQ(recipes.back().name, "HL_PSELa4");
  for (const TexRecipe& r : recipes) {
    EXPECT_EQ(r.format, TEXBUILD_PAL4) << r.name;
    EXPECT_EQ(r.image.width, 48u) << r.name;
    EXPECT_EQ(r.image.height, 48u) << r.name;
  }
  // Drawn, not blank: a quarter of the jersey holds colour; two teams'
  // jerseys differ, and a team's home and away jerseys differ.
  auto named = [&](const std::string& name) -> const TexRecipe* {
    for (const TexRecipe& r : recipes)
      if (r.name == name) return &r;
    return nullptr;
  };
  ASSERT_NE(named("TL_GRANh1"), nullptr);
  EXPECT_EQ(Pixel(*named("TL_HCITh2"), 0, 47)[3], 255u) << "the jersey's body";
  EXPECT_EQ(Pixel(*named("TL_HCITh1"), 0, 0)[3], 0u) << "the clear ground";
  EXPECT_NE(named("TL_HCITh1")->image.rgba, named("TL_GRANh1")->image.rgba);
  EXPECT_NE(named("TL_HCITh1")->image.rgba, named("TL_HCITa1")->image.rgba);
  EXPECT_NE(named("HL_HCITh1")->image.rgba, named("TL_HCITh1")->image.rgba);
  ASSERT_NE(named("HL_ALWSh1"), nullptr);
  EXPECT_NE(named("HL_ALWSh1")->image.rgba, named("HL_ALESh1")->image.rgba);
  EXPECT_NE(named("HL_PSELa1")->image.rgba, named("HL_ESELa1")->image.rgba);
  // The staged front-end movie holds every one of them, readable.
  const std::vector<u8> txd =
      ArchiveEntry(FileBytes(std::string(VARDLE_BINARY_DIR) + "/disc/stage/DMVBIN/ATTRACT.BIN"), "ATTRACT.txd");
  ASSERT_FALSE(txd.empty());
  KitTexDictionary* dict = texture_support::ReadTexDict(txd);
  ASSERT_NE(dict, nullptr);
  for (const TexRecipe& r : recipes) ExpectReadable(Kit_TexDictFindTexture(dict, r.name.c_str()), r.name);
  Kit_TexDictDestroy(dict);
  // A team line without its short text is refused.
  EXPECT_FALSE(TexBuild_TeamPictureRecipes("0|N|E|Petrels|HCG\n", Source("data/league/uniform_colours.txt"),
                                           Source("data/look/uniforms.csv"), &recipesText, &error));
}

// Each team's pictures are drawn in the colours of its own uniform row,
// which its players wear on the field: a picture recipe names the row's
// primary colour, for the clubs whose rows came after a missing one too.
TEST_F(TextureTest, TeamSelectPicturesWearTheTeamsOwnUniformRow) {
  const std::string colours = Source("data/league/uniform_colours.txt");
  std::map<int, std::string> primary;  // index -> "R G B 255"
  {
    std::istringstream in(colours);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> f;
      std::istringstream cells(line);
      for (std::string cell; std::getline(cells, cell, '|');) f.push_back(cell);
      ASSERT_EQ(f.size(), 5u) << line;
      primary[std::atoi(f[0].c_str())] = f[2] + " 255";
    }
  }
  const std::string teams = Source("data/league/clubs.txt") + "\n" + Source("data/league/special_teams.txt");
  std::string recipesText, error;
  ASSERT_TRUE(TexBuild_TeamPictureRecipes(teams, colours, Source("data/look/uniforms.csv"), &recipesText, &error))
      << error;
  // The cap's crown is a disc of the primary colour: "disc X Y R R G B 255".
  for (const auto& [team, name] : {std::pair{15, "HL_HIGHh"}, std::pair{16, "HL_NORTh"}, std::pair{29, "HL_EVERh"},
                                   std::pair{33, "HL_ALWSh"}, std::pair{42, "HL_PSELh"}}) {
    const size_t at = recipesText.find("texture " + std::string(name) + " ");
    ASSERT_NE(at, std::string::npos) << name;
    const size_t end = recipesText.find("texture ", at + 1);
    const std::string recipe = recipesText.substr(at, end - at);
    EXPECT_NE(recipe.find(" " + primary[team] + "\n"), std::string::npos) << name << " in the colours of row " << team;
  }
}

// The shared textures the look reads from "system.txd", and the skin
// texture's ten tone cells: each cell one tone, darker from cell to cell.
TEST_F(TextureTest, SharedTexturesAndSkinToneCells) {
  const std::vector<TexRecipe> recipes = Recipes("system.tex.txt");
  for (const char* name : {"skin", "armgear", "catchergear", "hat", "mitts", "firstmitts", "helmet", "jersey", "pants",
                           "namenum", "shoes", "hair"}) {
    bool found = false;
    for (const TexRecipe& r : recipes) found = found || r.name == name;
    EXPECT_TRUE(found) << name;
  }
  const TexRecipe* skin = nullptr;
  for (const TexRecipe& r : recipes)
    if (r.name == "skin") skin = &r;
  ASSERT_NE(skin, nullptr);
  int previous = 256 * 3;
  for (int tone = 0; tone < 10; ++tone) {
    // The cell the look's offset selects: u = 255 x 0.1 x tone, truncated
    // (tone "A" gets 1), over 0.1 of the width.
    const u32 u = std::max(1u, static_cast<u32>(255 * 0.1f * static_cast<f32>(tone)));
    const u32 from = u * skin->image.width / 255, to = (u * skin->image.width + 255 * skin->image.width / 10) / 255;
    const u8* first = Pixel(*skin, from + 1, 5);
    for (u32 x = from + 1; x + 1 < to && x < skin->image.width; ++x)
      EXPECT_EQ(std::memcmp(Pixel(*skin, x, 5), first, 4), 0) << "tone " << tone << " x " << x;
    const int sum = first[0] + first[1] + first[2];
    EXPECT_LT(sum, previous) << tone;
    previous = sum;
  }
}

}  // namespace
