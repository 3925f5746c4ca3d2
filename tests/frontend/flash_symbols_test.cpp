// The shared symbol table and the binding of movie names. The first test
// needs a run in which nothing has bound yet (ctest runs each test in a
// process of its own, and this file's tests come first in the program).
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "movie_fixtures.h"

namespace {

TEST(FlashSymbols, ALookupBeforeAnyBindFindsGlobalSymbols) {
  ASSERT_EQ(gFlashSymbolTable[0].hash, 0u) << "a bind ran before this test";
  EXPECT_EQ(Flash_LookupGlobalSymbol("GraphBar1"), 929);
  EXPECT_EQ(Flash_LookupSymbolId("HUD_Menu"), 1385);
  EXPECT_EQ(Flash_LookupSymbolId("hud_menu"), 0);
  EXPECT_EQ(gFlashSymbolTable[0].hash, 0u);
  // The first bind hashes the table.
  const std::vector<u8> d = MovieTest_Fixture("empty");
  MovieTestScreen s;
  s.Enter(d, "LOADING");
  EXPECT_EQ(gFlashSymbolTable[0].hash, Flash_HashName("Null"));
  EXPECT_EQ(Flash_LookupGlobalSymbol("GraphBar1"), 929);
}

TEST(FlashSymbols, HashIsLengthSumAndTheFirstTwoBytesSigned) {
  struct Case {
    const char* name;
    u32 hash;
  } cases[] = {
      {"", 0},
      {"A", 0x01414100},
      {"AB", 0x02834142},
      {"GraphBar1", 0x09384772},
      {"\xC1\x80", 0x0240C080},  // the first two bytes are signed
  };
  for (const Case& c : cases) EXPECT_EQ(Flash_HashName(c.name), c.hash) << c.name;
  const std::string longName(300, 'a');  // the length keeps its low byte
  EXPECT_EQ(Flash_HashName(longName.c_str()), 0x2CAC6161u);
}

TEST(FlashSymbols, TheTableHoldsItsInvariantsOverEveryRecord) {
  std::set<std::string> names;
  std::set<u32> ids;
  u32 twins = 0;
  u32 i = 0;
  for (; gFlashSymbolTable[i].name; ++i) {
    const FlashSymbol& r = gFlashSymbolTable[i];
    SCOPED_TRACE(r.name);
    // Ids equal the record index up to 929; from GraphBar1 on, index - 1.
    EXPECT_EQ(r.id, i <= 929 ? i : i - 1);
    EXPECT_EQ(r.reserved, 0);
    EXPECT_TRUE(names.insert(r.name).second) << "repeated";
    if (!ids.insert(r.id).second) ++twins;
    EXPECT_TRUE(r.hash == 0 || r.hash == Flash_HashName(r.name));
  }
  EXPECT_EQ(i, FLASH_SYMBOL_RECORDS);
  EXPECT_EQ(gFlashSymbolTable[i].id, 0);
  EXPECT_EQ(twins, 1u);
  EXPECT_EQ(ids.size(), 2014u);
  EXPECT_EQ(*ids.rbegin(), 2013u);
  EXPECT_STREQ(gFlashSymbolTable[929].name, "scrollThumbH_floop");
  EXPECT_STREQ(gFlashSymbolTable[930].name, "GraphBar1");
  EXPECT_STREQ(gFlashSymbolTable[199].name, "Unnamed_199");
  // Ids the game's handlers compare against.
  struct Known {
    const char* name;
    u16 id;
  } known[] = {{"Null", 0}, {"NoWhere", 17}, {"stringDataRequest", 43}, {"BLUE_HIGHWAY_18", 75},
               {"EndOfSystemSymbols", 76}, {"Generic_OK_Dialog", 77}, {"HUD_Menu", 1385},
               {"LastPitch_Menu", 1682}, {"3DTraxa_Menu", 1834}, {"EndOfUserSymbols", 1991},
               {"movieClipObject", 1999}, {"AGlue_SetFrameBasedOnTargetPlatform", 2013}};
  for (const Known& k : known) EXPECT_EQ(Flash_LookupGlobalSymbol(k.name), k.id) << k.name;
  EXPECT_EQ(SYM_3DTraxa_Menu, 1834);
  EXPECT_EQ(SYM_stringDataRequest, 43);
}

TEST(FlashSymbols, TheGeneratedTableIsCurrent) {
  const std::string root = VARDLE_SOURCE_DIR;
  const std::vector<u8> source = MovieTest_ReadFile(root + "/data/movies/symbols.txt");
  std::string cpp, header, error;
  ASSERT_TRUE(MovieBuild_Symbols(std::string(source.begin(), source.end()), &cpp, &header, &error)) << error;
  const std::vector<u8> committedCpp = MovieTest_ReadFile(root + "/src/frontend/flash_symbols_data.cpp");
  const std::vector<u8> committedHeader = MovieTest_ReadFile(root + "/src/frontend/flash_symbol_ids.h");
  EXPECT_TRUE(std::string(committedCpp.begin(), committedCpp.end()) == cpp)
      << "regenerate: moviebuild symbols data/movies/symbols.txt src/frontend/flash_symbols_data.cpp "
         "src/frontend/flash_symbol_ids.h";
  EXPECT_TRUE(std::string(committedHeader.begin(), committedHeader.end()) == header);
}

TEST(FlashSymbols, MovieNamesBindToTableIdsOrDynamicOnes) {
  const std::vector<u8> d = MovieTest_Fixture("names");
  MovieTestScreen s;
  s.Enter(d, "INGAME");
  struct Case {
    const char* name;
    u16 id;
  } cases[] = {
      {"GraphBar1", 929},
      {"scrollThumbH_floop", 929},
      {"GraphBar2", 930},
      {"Header_Field", 1990},
      {"HUD_Menu", 1385},
      {"Names_Own_floop", 2014},  // the movie's first name the table lacks
      {"graphbar1", 2015},        // case matters: not GraphBar1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Flash_LookupSymbolId(c.name), c.id) << c.name;
    EXPECT_EQ(Flash_LookupGlobalSymbol(c.name), c.id < 2014 ? c.id : 0) << c.name;
  }
  // The name-id table: entry 0 is 0, then one id per name.
  EXPECT_EQ(Flash_GetNameSymbol(nullptr, 0), 0);
  EXPECT_EQ(Flash_GetNameSymbol(nullptr, s->nameCount + 1), 0);
  std::set<u16> dynamic;
  for (i32 n = 1; n <= s->nameCount; ++n)
    if (Flash_GetNameSymbol(nullptr, n) >= FLASH_FIRST_DYNAMIC_ID) dynamic.insert(Flash_GetNameSymbol(nullptr, n));
  EXPECT_EQ(dynamic, (std::set<u16>{2014, 2015}));
  // A name the movie lacks still has its global id; an unknown one 0.
  EXPECT_EQ(Flash_LookupSymbolId("Main_Options_Btn"), SYM_Main_Options_Btn);
  EXPECT_EQ(Flash_LookupSymbolId("Nobody_Knows_Me"), 0);
  // The first name bound to an id names it; an id no name carries is undefined.
  EXPECT_STREQ(Flash_GetSymbolName(nullptr, 929), "GraphBar1");
  EXPECT_STREQ(Flash_GetSymbolName(nullptr, 2015), "graphbar1");
  EXPECT_STREQ(Flash_GetSymbolName(nullptr, 1991), "##UnDefined");
}

TEST(FlashSymbols, DynamicIdsBelongToTheirMovie) {
  const std::vector<u8> names = MovieTest_Fixture("names");
  const std::vector<u8> clips = MovieTest_Fixture("clips");
  MovieTestScreen a, b;
  a.Enter(names, "INGAME");
  b.Enter(clips, "ATTRACT");  // current now
  // Both movies give 2014 to their first name the table lacks.
  EXPECT_STREQ(Flash_GetSymbolName(a.get(), 2014), "Names_Own_floop");
  EXPECT_STREQ(Flash_GetSymbolName(b.get(), 2014), "First_Menu");
  EXPECT_EQ(Flash_LookupSymbolId("First_Menu"), 2014);
  EXPECT_EQ(Flash_LookupSymbolId("Names_Own_floop"), 0);
  Screen_SetCurrent(a.get());
  EXPECT_EQ(Flash_LookupSymbolId("Names_Own_floop"), 2014);
  EXPECT_EQ(Flash_LookupSymbolId("First_Menu"), 0);
  // Without a current screen only the global table answers.
  Screen_SetCurrent(nullptr);
  EXPECT_EQ(Flash_LookupSymbolId("Names_Own_floop"), 0);
  EXPECT_EQ(Flash_LookupSymbolId("GraphBar2"), 930);
  EXPECT_STREQ(Flash_GetSymbolName(nullptr, 929), "##UnDefined");
}

}  // namespace
