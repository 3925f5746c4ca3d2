// The shell's pictures: the names of the tiled team pictures, and the
// title picture drawn from its tiles.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/drawlist.h"
#include "frontend/shell_pictures.h"
#include "base/mem.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "platform/kit/kit_objects.h"
#include "resource/resource.h"
#include "texbuild/texbuild.h"

namespace {

TEST(ShellPictures, AQuarterIsNamedByKindTeamVariantAndPart) {
  // The team table stays loaded after the test: it lives as long.
  static std::vector<u8> teams;
  teams.assign(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  const auto record = [](i32 team) { return teams.data() + STATS_FILE_HEADER_SIZE + team * TEAM_RECORD_SIZE; };
  // A short name that fills its five bytes has no terminator in the record.
  std::memcpy(record(4) + TR_SHORT_TEXT, "bos", 3);
  std::memcpy(record(7) + TR_SHORT_TEXT, "abcde", 5);
  record(7)[TR_LEAGUE] = 'N';
  // The table's first load keeps a sort list for the rest of the run.
  static std::vector<u8> heap(4096);
  static MemPool pool{};
  if (!pool.name) Mem_InitPool(&pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  MemPool* saved = Mem_GetCurrentPool();
  Mem_SetCurrentPool(&pool);
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  Mem_SetCurrentPool(saved);
  const struct {
    int headline;
    i32 team;
    char letter;
    i32 part;
    const char* name;
  } cases[] = {
      {1, 4, 'A', 1, "HL_bosA1"},
      {0, 4, 'B', 4, "TL_bosB4"},
      {0, 7, 'C', 2, "TL_abcdeC2"},
      {1, 32, 'A', 3, "HL_hofA3"},  // the legends
      {0, 31, 'A', 1, "TL_A1"},     // no such club
  };
  for (const auto& c : cases) {
    char name[32];
    Shell_FormatQuadTextureName(name, sizeof name, c.headline, c.team, c.letter, c.part);
    EXPECT_STREQ(name, c.name) << c.team;
  }
}

// The team icon table: the clubs by their records' nicknames (a name that
// fills its 16 bytes has no terminator), then the leagues, the legends,
// the divisions and the special teams; nothing past the table.
TEST(ShellPictures, TeamIconsAreNamedByTheIconTable) {
  static std::vector<u8> teams;
  teams.assign(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  const auto record = [](i32 team) { return teams.data() + STATS_FILE_HEADER_SIZE + team * TEAM_RECORD_SIZE; };
  std::memcpy(record(12) + TR_NAME, "Foghorns", 8);
  std::memcpy(record(29) + TR_NAME, "ABCDEFGHIJKLMNOP", 16);
  static std::vector<u8> heap(4096);
  static MemPool pool{};
  if (!pool.name) Mem_InitPool(&pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  MemPool* saved = Mem_GetCurrentPool();
  Mem_SetCurrentPool(&pool);
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  Mem_SetCurrentPool(saved);
  const struct {
    i32 icon;
    const char* name;
  } cases[] = {
      {12, "Foghorns_S"}, {29, "ABCDEFGHIJKLMNOP_S"}, {30, "National_S"}, {31, "American_S"}, {32, "Legends_S"},
      {33, "ALWest_S"},   {38, "NLCentral_S"},        {42, "Select4_S"},  {43, ""},           {-1, ""},
  };
  for (const auto& c : cases) {
    char name[40] = "x";
    Shell_GetTeamIconName(c.icon, name, sizeof name);
    EXPECT_STREQ(name, c.name) << c.icon;
  }
}

// The resident dictionary of the test: the title picture's tiles as the
// disc's builder cuts them, less the tiles named in `missing`.
class TitlePictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TexBuild_EnsureKit());
    DrawPools_Init();
    resources_ = Main_GetResources();
    ASSERT_NE(resources_, nullptr);
    kept_ = resources_->texDicts[RESOURCE_TXD_SYSTEM];
    dict_ = Kit_TexDictCreate();
    resources_->texDicts[RESOURCE_TXD_SYSTEM] = dict_;
  }
  void TearDown() override {
    resources_->texDicts[RESOURCE_TXD_SYSTEM] = kept_;
    DrawPools_Init();
    Kit_TexDictDestroy(dict_);
  }
  void AddTiles(const std::string& missing) {
    std::vector<TexRecipe> recipes;
    std::string error;
    ASSERT_TRUE(TexBuild_ParseRecipes("texture TitleScreen 640 512 pal4 tiles 128 128\n"
                                      "  gradient 0 0 0 255 255 255 255 255 v\n",
                                      ".", &recipes, &error))
        << error;
    ASSERT_EQ(recipes.size(), 20u);
    for (const TexRecipe& r : recipes) {
      if (r.name == missing) continue;
      KitTexture* t = TexBuild_MakeTexture(r, &error);
      ASSERT_NE(t, nullptr) << error;
      Kit_TexDictAddTexture(dict_, t);
    }
  }
  // The textures the list's stream binds, in order, with the top-left
  // corner (pixels) of the vertices drawn with each.
  struct Bound {
    KitTexture* texture;
    i32 left, top;
  };
  static std::vector<Bound> BoundTextures(const FlashDrawList& list) {
    std::vector<u16> entries(4096);
    const i32 n = DrawList_ReadStream(list, entries.data(), static_cast<i32>(entries.size()));
    std::vector<Bound> out;
    for (i32 i = 0; i < n && i < static_cast<i32>(entries.size()); ++i) {
      const u16 e = entries[i];
      if (e != kDrawEntryEnd && (e & 0xC000) == kDrawEntryTexture) {
        if (KitTexture* t = DrawPools_Texture(static_cast<u16>(e - kDrawEntryTexture)))
          out.push_back(Bound{t, 1 << 20, 1 << 20});
      } else if (e < kDrawVertexCount && !out.empty()) {
        const DrawVertex* v = DrawPools_Vertex(e);
        out.back().left = std::min<i32>(out.back().left, v->x / 32);
        out.back().top = std::min<i32>(out.back().top, v->y / 32);
      }
    }
    return out;
  }

  ResourceManager* resources_ = nullptr;
  KitTexDictionary* kept_ = nullptr;
  KitTexDictionary* dict_ = nullptr;
};

TEST_F(TitlePictureTest, TheTwentyTilesAreDrawnInRowsFromTheCorner) {
  AddTiles("");
  FlashDrawState state{};
  Flash_MatrixIdentity(&state.matrix);
  for (f32& m : state.mul) m = 1.0f;
  FlashRtcObject object{0, 0, 0, 0, 0xBABA, nullptr, &state};
  DrawRecord_Clear();
  EXPECT_EQ(Shell_DrawTitlePicture(&object, 0), 1);
  EXPECT_EQ(DrawRecord_Count(), 0);  // asked, not drawn
  EXPECT_EQ(Shell_DrawTitlePicture(&object, 1), 1);
  ASSERT_EQ(DrawRecord_Count(), 1);  // one list for the whole picture
  ASSERT_NE(DrawRecord_Get(0), nullptr);
  const FlashDrawList* list = DrawRecord_Get(0)->list;
  ASSERT_NE(list, nullptr);
  const std::vector<Bound> bound = BoundTextures(*list);
  ASSERT_EQ(bound.size(), 20u);
  for (int k = 0; k < 20; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "TitleScreen_%02d", k + 1);
    EXPECT_EQ(bound[k].texture, Kit_TexDictFindTexture(dict_, name)) << name;
    // Tile column + 5 x (row - 1): 5 across, 4 down, 128 pixels each.
    EXPECT_EQ(bound[k].left, 128 * (k % 5)) << name;
    EXPECT_EQ(bound[k].top, 128 * (k / 5)) << name;
  }
  EXPECT_EQ(DrawPools_HandlesInUse(), 20);
}

TEST_F(TitlePictureTest, APictureMissingOneTileIsNotDrawn) {
  for (const char* missing : {"TitleScreen_01", "TitleScreen_13", "TitleScreen_20"}) {
    SCOPED_TRACE(missing);
    TearDown();
    SetUp();
    AddTiles(missing);
    FlashDrawState state{};
    Flash_MatrixIdentity(&state.matrix);
    FlashRtcObject object{0, 0, 0, 0, 0xBABA, nullptr, &state};
    DrawRecord_Clear();
    EXPECT_EQ(Shell_DrawTitlePicture(&object, 1), 0);
    EXPECT_EQ(DrawRecord_Count(), 0);
    EXPECT_EQ(DrawPools_HandlesInUse(), 0);
    EXPECT_EQ(Shell_TextureExists(missing), 0);
  }
}

// The career-end pages' mosaics: six 128-pixel tiles, three across and two
// down from (125, 125) of the film loop, drawn only when all six are
// loaded.
TEST_F(TitlePictureTest, TheCareerEndMosaicsAreDrawnFromTheirCorner) {
  const struct {
    const char* prefix;
    void (*draw)(FlashRtcObject*);
  } pictures[] = {{"GO", Shell_DrawGameOverPicture}, {"HF", Shell_DrawHallOfFamePicture}};
  for (const auto& p : pictures) {
    for (const char* missing : {"", "_01", "_06"}) {
      SCOPED_TRACE(std::string(p.prefix) + missing);
      TearDown();
      SetUp();
      std::vector<TexRecipe> recipes;
      std::string error;
      ASSERT_TRUE(TexBuild_ParseRecipes(std::string("texture ") + p.prefix + " 384 256 pal4 tiles 128 128\n" +
                                            "  gradient 0 0 0 255 255 255 255 255 h\n",
                                        ".", &recipes, &error))
          << error;
      ASSERT_EQ(recipes.size(), 6u);
      for (const TexRecipe& r : recipes) {
        if (*missing && r.name == std::string(p.prefix) + missing) continue;
        KitTexture* t = TexBuild_MakeTexture(r, &error);
        ASSERT_NE(t, nullptr) << error;
        Kit_TexDictAddTexture(dict_, t);
      }
      FlashDrawState state{};
      Flash_MatrixIdentity(&state.matrix);
      for (f32& m : state.mul) m = 1.0f;
      FlashRtcObject object{0, 0, 0, 0, 0xBABA, nullptr, &state};
      DrawRecord_Clear();
      p.draw(&object);
      if (*missing) {
        EXPECT_EQ(DrawRecord_Count(), 0);
        continue;
      }
      ASSERT_EQ(DrawRecord_Count(), 1);
      const std::vector<Bound> bound = BoundTextures(*DrawRecord_Get(0)->list);
      ASSERT_EQ(bound.size(), 6u);
      for (int k = 0; k < 6; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "%s_%02d", p.prefix, k + 1);
        EXPECT_EQ(bound[k].texture, Kit_TexDictFindTexture(dict_, name)) << name;
        EXPECT_EQ(bound[k].left, 125 + 128 * (k % 3)) << name;
        EXPECT_EQ(bound[k].top, 125 + 128 * (k / 3)) << name;
      }
    }
  }
}

}  // namespace
