// The sample disc's three movie files, as the build staged them: each
// passes the checking pass, binds every name to the shared table and
// carries one texture record per texture name.
#include <gtest/gtest.h>

#include <string>

#include "movie_fixtures.h"

namespace {

TEST(SampleMovies, EachPassesTheCheckAndBindsItsNames) {
  for (const char* set : {"LOADING", "ATTRACT", "INGAME"}) {
    SCOPED_TRACE(set);
    const std::vector<u8> file =
        MovieTest_ReadFile(std::string(VARDLE_BINARY_DIR) + "/disc/stage/DMVBIN/" + set + ".BIN");
    const std::vector<u8> data = MovieBuild_MovieData(file);
    ASSERT_FALSE(data.empty());
    char fault[128];
    ASSERT_TRUE(Flash_CheckMovie(data.data(), static_cast<u32>(data.size()), set, fault, sizeof fault)) << fault;
    MovieTestScreen s;
    s.Enter(data, set);
    EXPECT_GE(s->characterCount, 1);
    EXPECT_EQ(s->textureRecordCount, Screen_CountTextureNames(data.data(), static_cast<u32>(data.size()), nullptr));
    // The root defines the glue actions; every name is one the table holds,
    // but the pause menus' Box Score item, which our in-game movie adds.
    ASSERT_GT(s->nameCount, 0);
    const u16 boxScoreItem = Flash_LookupSymbolId("Pause_BoxScoreBtn");
    for (i32 n = 1; n <= s->nameCount; ++n) {
      const u16 id = Flash_GetNameSymbol(nullptr, n);
      if (std::string(set) == "INGAME" && id == boxScoreItem) continue;
      EXPECT_LT(id, FLASH_FIRST_DYNAMIC_ID) << n << " " << Flash_GetSymbolName(nullptr, id);
    }
    EXPECT_EQ(Flash_LookupSymbolId("AGlue_StartMovie"), SYM_AGlue_StartMovie);
    EXPECT_STREQ(Flash_GetSymbolName(nullptr, SYM_AGlue_SetFrameBasedOnTargetPlatform),
                 "AGlue_SetFrameBasedOnTargetPlatform");
  }
}

}  // namespace
