// The checking pass over frame tags, buttons and scripts: each damage is
// refused with its fault before anything plays.
#include <gtest/gtest.h>

#include <string>

#include "movie_fixtures.h"

namespace {

// Returns an empty string when the check accepts the data, otherwise the fault text, so a test can
// compare either outcome as a string.
std::string Fault(const std::vector<u8>& d) {
  char fault[160];
  if (Flash_CheckMovie(d.data(), static_cast<u32>(d.size()), "ATTRACT", fault, sizeof fault)) return "";
  return fault;
}

// Puts one frame line into a minimal movie whose only characters are the root (0) and clip C (1),
// so character 2 is the first one past the table. A damaged tag must still compile, so that the
// checker is what refuses it.
std::vector<u8> Compile(const std::string& frame) {
  MovieBuildOutput out;
  std::string error;
  const std::string src = "movie ATTRACT\nclip C\n  frame\nend\nroot\n  frame\n    " + frame + "\nend\n";
  EXPECT_TRUE(MovieTest_Compile(src, &out, &error)) << error;
  return out.data;
}

TEST(MovieCheck, DamagedFrameTagsAndScriptsAreRefused) {
  // Multi-byte fields in the hex are little-endian: in "tag 26 00A003" the flags are 00 and the
  // depth is 0x03A0, or 928. In the function cases the last two bytes of the 9B record give the
  // body size: 0500 asks for 5 bytes where 3 follow, while 0200 is met by 0707.
  struct Case {
    const char* frame;
    const char* fault;  // the start of the fault; "" whole
  } cases[] = {
      {"place 1 C at=5,5 name=Here", ""},
      {"tag 39 0100", "character 0 has a sprite header of length 2"},
      {"tag 26 01", "character 0 has a PlaceObject2 whose fields run past the tag"},
      {"tag 26 00A003", "character 0 places at depth 928"},
      {"tag 26 0201000200", "character 0 places character 2 of 2"},
      {"tag 26 200100 4142", "character 0 has a PlaceObject2 whose fields run past the tag"},
      {"tag 26 04010080", "character 0 has a PlaceObject2 whose fields run past the tag"},
      {"tag 28 01", "character 0 has a RemoveObject2 without its depth"},
      {"tag 28 A003", "character 0 removes depth 928"},
      {"tag 12 960500 0041", "character 0 has action 0x96 past its block"},
      {"tag 12 96", "character 0 has an action record past its block"},
      {"tag 12 960300 004142 00", "character 0 has a Push item past its record"},
      {"tag 12 960300 070100 00", "character 0 has a Push item past its record"},
      {"tag 12 960200 0500 00", ""},  // a boolean ends the Push: the rest is not read
      {"tag 12 880300 0100 41 00", "character 0 has a constant pool past its record"},
      {"tag 12 880300 8000 41 00", ""},  // a count of 128 or more reads none
      {"tag 12 9B0500 46000000 05 00", "character 0 has a DefineFunction past its record"},
      {"tag 12 9B0600 460001000000 00", "character 0 has a DefineFunction past its record"},
      {"tag 12 9B0600 460000000500 0000 00", "character 0 has a function body past its block"},
      {"tag 12 9B0600 460000000200 0707 00", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    const std::vector<u8> d = Compile(c.frame);
    const std::string fault = Fault(d);
    // This is a prefix match, which an empty expectation would pass whatever the fault, hence the
    // exact comparison below for valid input.
    EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
    if (!c.fault[0]) {
      EXPECT_EQ(fault, "");
    }
  }
}

TEST(MovieCheck, DamagedButtonsAreRefused) {
  MovieBuildOutput out;
  std::string error;
  ASSERT_TRUE(MovieTest_Compile("movie ATTRACT\nclip C\n  frame\nend\nbutton B\n  record up C 1\n  on press stop\n"
                                "  on release play\nend\nroot\n  frame\n    place 1 B\nend\n",
                                &out, &error))
      << error;
  const u8* movie = Flash_FindNamedChunk("ATTRACT", out.data.data(), static_cast<u32>(out.data.size()));
  ASSERT_NE(movie, nullptr);
  // Table entries are four-byte offsets from the start of the whole output, not from the movie
  // chunk.
  const u32 table = ReadLE32(movie + 4 * MOVIE_HDR_CHARACTERS);
  const u32 def = ReadLE32(&out.data[table + 4 * 2]);  // B is character 2
  ASSERT_EQ(out.data[def], TAG_DEFINE_BUTTON2);
  const u32 body = def + TAG_HEADER_SIZE;
  const u32 length = ReadLE16(&out.data[def + 1]);
  const u32 records = body + 5;
  const u32 offset = ReadLE16(&out.data[body + 3]);
  // The offset counts from its own field at body + 3, not from the start of the body.
  const u32 actions = body + 3 + offset;
  // Each case overwrites a single byte. Writing 4 to the high byte of depth 1 gives 0x0401, or
  // 1025.
  struct Case {
    const char* what;
    u32 at;
    u8 value;
    const char* fault;
  } cases[] = {
      {"whole", 0, 0, ""},
      {"a record of a character past the table", records + 1, 9, "button 2 shows character 9 of 3"},
      {"a record past the last depth", records + 4, 4, "button 2 shows depth 1025"},
      {"the condition actions' offset", body + 3, static_cast<u8>(length), "button 2's condition actions start outside"},
      {"a condition action's size", actions, 200, "button 2 has a condition action of size 200"},
      {"a condition action's size below its header", actions, 2, "button 2 has a condition action of size 2"},
      {"an action in a condition action", actions + 4, 0x96, "character 2 has an action record past its block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<u8> d = out.data;
    // Position 0 means no patch, which keeps the "whole" case intact.
    if (c.at) d[c.at] = c.value;
    const std::string fault = Fault(d);
    EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
    if (!c.fault[0]) {
      EXPECT_EQ(fault, "");
    }
  }
  // A button whose records run past its tag: the end byte is cut off.
  std::vector<u8> cut = out.data;
  // The records fill offset - 2 bytes after the five-byte header, so a tag length of offset + 1
  // stops two bytes before their end.
  WriteLE16(&cut[def + 1], static_cast<u16>(offset - 2 + 3));
  // A zero offset means no condition actions, so the shortened tag is not refused for where they
  // start.
  WriteLE16(&cut[body + 3], 0);
  // A zero state byte would end the record list at once, so the first one has to be nonzero.
  cut[records] = BUTTON_STATE_UP;
  EXPECT_EQ(Fault(cut).rfind("button 2's records run past the tag", 0), 0u) << Fault(cut);
}

}  // namespace
