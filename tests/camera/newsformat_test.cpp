// The news line formats: a type's text, the fallback, and that every text
// takes only the conversions the news pages fill.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "camera/camera.h"

namespace {

// The tests ask Cutscene_GetNewsFormat for the printf-style text of a type and check it from three
// sides: which types have none of their own, what a sample reads, and which conversions occur. A
// type without its own text gets this one, so comparing with it tells the two apart.
constexpr const char* kSilly = "Silly News!";

TEST(NewsFormatTest, TypesWithoutAFormatGiveTheFallback) {
  // Absent from the table, the closing type itself, and types past it.
  for (int type : {0, 3, 11, 38, 39, 40, 63, 64, 65, 104, 118, 119, 255})
    EXPECT_STREQ(Cutscene_GetNewsFormat(static_cast<u8>(type)), kSilly) << type;
}

TEST(NewsFormatTest, EveryOtherTypeOfTheTableHasItsText) {
  int found = 0;
  for (int type = 1; type <= 117; ++type) {
    const char* format = Cutscene_GetNewsFormat(static_cast<u8>(type));
    if (std::strcmp(format, kSilly) != 0) ++found;
  }
  // Of types 1 to 117, nine give the fallback: 3, 11, 38, 39, 40, 63, 64, 65 and 104; 117 - 9 =
  // 108.
  EXPECT_EQ(found, 108);
  struct Case {
    u8 type;
    const char* text;
  };
  const Case cases[] = {
      {1, "%s (%s) on %d-day DL with %s"},
      {37, "%s has broken the batting avg record - .%03d!"},
      {50, "%s has broken the ERA record - %d.%02d!"},
      {58, "%s has broken the career doubles record - %d"},
      {62, "%s broke the career AVG record - .%03d!"},
      {95, "%s has broken the caught stealing record - %d"},
      {4, "%s acquire %s from %s"},
      {5, "%s acquire %s from %s"},
      {15, "%s have re-signed %s to a %d year extension worth %d budget points per year"},
      {99, "Fan Interest in the %s has decreased, leading to a lower team income"},
      {117, "The %s hire %s %s as their new general manager"},
  };
  for (const Case& c : cases) EXPECT_STREQ(Cutscene_GetNewsFormat(c.type), c.text) << int(c.type);
}

TEST(NewsFormatTest, FormatsTakeOnlyTextsAndWholeNumbers) {
  // Covers each value a u8 can hold, the fallback types included.
  for (int type = 0; type < 256; ++type) {
    const std::string format = Cutscene_GetNewsFormat(static_cast<u8>(type));
    for (size_t at = format.find('%'); at != std::string::npos; at = format.find('%', at + 1)) {
      const std::string rest = format.substr(at);
      // Searching with rfind from position 0 tests for a prefix. A literal percent sign written as
      // %% would be refused too.
      const bool known = rest.rfind("%s", 0) == 0 || rest.rfind("%d", 0) == 0 || rest.rfind("%02d", 0) == 0 ||
                         rest.rfind("%03d", 0) == 0;
      EXPECT_TRUE(known) << type << ": " << format;
    }
  }
}

}  // namespace
