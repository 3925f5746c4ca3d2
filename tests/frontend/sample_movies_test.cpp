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
    // The root defines the glue actions; every name is one the table holds.
    ASSERT_GT(s->nameCount, 0);
    for (i32 n = 1; n <= s->nameCount; ++n) EXPECT_LT(Flash_GetNameSymbol(nullptr, n), FLASH_FIRST_DYNAMIC_ID) << n;
    EXPECT_EQ(Flash_LookupSymbolId("AGlue_StartMovie"), SYM_AGlue_StartMovie);
    EXPECT_STREQ(Flash_GetSymbolName(nullptr, SYM_AGlue_SetFrameBasedOnTargetPlatform),
                 "AGlue_SetFrameBasedOnTargetPlatform");
  }
}

}  // namespace
