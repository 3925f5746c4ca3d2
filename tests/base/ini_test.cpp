/*
 * Checks the INI parser and its lookups: a text is parsed into sections and keys, which are then
 * read back as strings, integers or floats with a default for what is missing. The fixture makes a
 * private pool current before any parse and puts the former one back afterwards. Because parsed
 * names and values point into the text, it also keeps every text buffer and IniFile alive until
 * the test ends. The last test covers the float reader alone.
 */
#include "base/ini.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/mem.h"

namespace {

// Each test parses into a private pool made current for its duration.
class IniTest : public ::testing::Test {
 protected:
  // The arena gets its full size before the pool is laid over it and must not be resized later,
  // since that could move the memory under the pool.
  void SetUp() override {
    arena_.resize(1 << 20);
    previous_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "IniTest", arena_.data(), static_cast<u32>(arena_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
  }
  // Runs before the fixture's members are destroyed, so the current pool is never left pointing
  // into a freed arena.
  void TearDown() override { Mem_SetCurrentPool(previous_); }

  // Parses a copy of the text held in a buffer of exactly its length (no
  // terminator), so a read past the end shows up under the sanitizers.
  IniFile* Parse(const std::string& text) {
    // An empty text still gets one byte of storage, but Ini_Parse is told its true length, 0.
    buffers_.push_back(std::make_unique<char[]>(text.size() ? text.size() : 1));
    std::memcpy(buffers_.back().get(), text.data(), text.size());
    files_.push_back(std::make_unique<IniFile>());
    IniFile* ini = files_.back().get();
    Ini_Parse(ini, buffers_.back().get(), static_cast<i32>(text.size()));
    return ini;
  }

  // The default "?" tells a missing key from one with an empty value. The result is copied into a
  // std::string before the local buffer goes away, and holds at most 63 characters.
  std::string String(const IniFile* ini, const char* section, const char* key, const char* def = "?") {
    char out[64];
    return Ini_GetString(ini, section, key, def, out, sizeof out);
  }

  std::vector<u8> arena_;
  MemPool pool_{};
  MemPool* previous_ = nullptr;
  // Held through pointers, so a growing vector does not move a text or IniFile that an earlier
  // Parse handed out; some tests keep two at once.
  std::vector<std::unique_ptr<char[]>> buffers_;
  std::vector<std::unique_ptr<IniFile>> files_;
};

const char kLights[] =
    "; lighting for one park\n"
    "# second comment = not a key\n"
    "[Lights]\n"
    "Ambient=0.5\n"
    "Count=  12  ; twelve lamps\n"
    "Name = Day Park   \n"
    "Tight=Day Park\n"
    "Expr=a=b\n"
    "Hash=3#4\n"
    "Empty=\n"
    "[Other]\n"
    "Count=3\n";

TEST_F(IniTest, LookUpsOfAPlainFile) {
  const IniFile* ini = Parse(kLights);
  // section  key       expected string (default "?")
  struct Row {
    const char* section;
    const char* key;
    const char* want;
  } const rows[] = {
      {"Lights", "Ambient", "0.5"},
      {"Lights", "Count", "  12"},      // leading blanks kept, trailing removed
      {"Lights", "Name", "?"},          // the key is "Name " with its blank
      {"Lights", "Name ", " Day Park"},
      {"Lights", "Tight", "Day Park"},
      {"Lights", "Expr", "a=b"},
      {"Lights", "Hash", "3"},
      {"Lights", "Empty", ""},
      {"lights", "Ambient", "?"},       // names are case-sensitive
      {"Lights", "ambient", "?"},
      {"Light", "Ambient", "?"},
      {"Lights ", "Ambient", "?"},
      {"Other", "Count", "3"},
      {"Other", "Ambient", "?"},
      {"Missing", "Count", "?"},
  };
  for (const Row& r : rows) EXPECT_EQ(String(ini, r.section, r.key), r.want) << r.section << "/" << r.key;
  // The string value is "  12"; the integer reader skips the leading blanks itself.
  EXPECT_EQ(Ini_GetInt(ini, "Lights", "Count", -1), 12);
  EXPECT_EQ(Ini_GetInt(ini, "Other", "Count", -1), 3);
  EXPECT_EQ(Ini_GetInt(ini, "Other", "Nope", -1), -1);
  EXPECT_FLOAT_EQ(Ini_GetFloat(ini, "Lights", "Ambient", 9), 0.5f);
  EXPECT_FLOAT_EQ(Ini_GetFloat(ini, "Lights", "Nope", 9), 9.0f);
  EXPECT_EQ(ini->sectionCount, 2);
  // Seven keys in [Lights] and one in [Other]; the '=' inside the second comment line adds none.
  EXPECT_EQ(ini->keyCount, 8);
  // Items are terminated in place where the text has room.
  const i32 k = Ini_FindKey(ini, "Lights", "Tight");
  ASSERT_GE(k, 0);
  EXPECT_STREQ(ini->keys[k].key, "Tight");
  EXPECT_STREQ(ini->keys[k].value, "Day Park");
  EXPECT_STREQ(ini->sections[1].name, "Other");
}

TEST_F(IniTest, CrLfLinesReadLikeLfLines) {
  std::string crlf;
  for (const char* p = kLights; *p; ++p) {
    // Turns each line end into CR LF. A CR left on a value would show best at "Empty", which would
    // then read as a lone CR instead of an empty string.
    if (*p == '\n') crlf += '\r';
    crlf += *p;
  }
  const IniFile* lf = Parse(kLights);
  const IniFile* cr = Parse(crlf);
  for (const char* key : {"Ambient", "Count", "Name ", "Tight", "Expr", "Hash", "Empty"}) {
    EXPECT_EQ(String(cr, "Lights", key), String(lf, "Lights", key)) << key;
  }
  EXPECT_EQ(Ini_GetInt(cr, "Other", "Count", -1), 3);
  EXPECT_EQ(cr->keyCount, lf->keyCount);
}

TEST_F(IniTest, DuplicateSectionsAreSearchedInFileOrder) {
  const IniFile* ini = Parse("[A]\nx=1\n[B]\ny=2\n[A]\nz=3\nx=9\n");
  EXPECT_EQ(Ini_GetInt(ini, "A", "x", -1), 1);
  EXPECT_EQ(Ini_GetInt(ini, "A", "z", -1), 3);  // found in the second [A]
  // Keys are numbered through the whole file, not per section: x is 0, y is 1, z is 2 and the
  // second x is 3.
  EXPECT_EQ(Ini_FindKey(ini, "A", "z"), 2);
  EXPECT_EQ(Ini_GetInt(ini, "B", "x", -1), -1);
}

TEST_F(IniTest, EmptySectionsDoNotDisturbTheirNeighbours) {
  const IniFile* ini = Parse("[A]\na=1\n[E]\n[B]\nb=2\n[F]\n");
  EXPECT_EQ(Ini_GetInt(ini, "A", "a", -1), 1);
  EXPECT_EQ(Ini_GetInt(ini, "B", "b", -1), 2);
  EXPECT_EQ(Ini_GetInt(ini, "E", "a", -1), -1);
  EXPECT_EQ(Ini_GetInt(ini, "F", "b", -1), -1);
  // A section without keys holds -1 in both fields. Key a is 0 and b is 1, so [B] spans 1 to 1.
  EXPECT_EQ(ini->sections[1].firstKey, -1);
  EXPECT_EQ(ini->sections[1].lastKey, -1);
  EXPECT_EQ(ini->sections[2].firstKey, 1);
  EXPECT_EQ(ini->sections[2].lastKey, 1);
}

TEST_F(IniTest, CommentsAfterValuesAreNotKeys) {
  const IniFile* ini = Parse("[S]\nv=1 ; note=2\nw=3 # more=4\nx=5\n");
  // If the rest of a line after a comment sign were scanned, note and more would raise this to 5.
  EXPECT_EQ(ini->keyCount, 3);
  EXPECT_EQ(Ini_GetInt(ini, "S", "v", -1), 1);
  EXPECT_EQ(Ini_GetInt(ini, "S", "w", -1), 3);
  EXPECT_EQ(Ini_GetInt(ini, "S", "x", -1), 5);
}

// The buffers have no terminator, so the rows that stop inside a name, key or value also check
// that parsing ends at the given length.
TEST_F(IniTest, MalformedTexts) {
  struct Row {
    const char* text;
    const char* section;
    const char* key;
    const char* want;
  } const rows[] = {
      {"k=1\n[S]\nj=2\n", "S", "k", "?"},       // keys before the first section belong nowhere
      {"k=1\n[S]\nj=2\n", "S", "j", "2"},
      {"a=1\n", "", "a", "?"},                  // no sections: nothing is found
      {"[S]\nbroken\nx=1\n", "S", "x", "?"},    // a key without '=' swallows the next line's key
      {"[S]\nbroken\nx=1\n", "S", "broken\nx", "1"},
      {"[S]\na=5", "S", "a", "5"},              // no line end at the end of the text
      {"[S]\na=5  ", "S", "a", "5"},
      {"[S]\na=", "S", "a", ""},
      {"[S]\ntail", "S", "tail", "?"},          // a key with no '=' before the end is dropped
      {"[S", "S", "a", "?"},                    // a section name running to the end
      {"[S]a=1", "S", "a", "1"},
      {"[S] ; c\n_k=7\n", "S", "_k", "7"},
      {"[S]\n-k=7\n", "S", "k", "7"},           // '-' cannot start a key and is skipped
      {"[]\nk=7\n", "", "k", "7"},
      {"[S\n]\nk=1\n", "S\n", "k", "1"},        // a name runs to ']' across lines
  };
  for (const Row& r : rows) {
    const IniFile* ini = Parse(r.text);
    EXPECT_EQ(String(ini, r.section, r.key), r.want) << r.text;
  }
  const IniFile* open = Parse("[Sect");
  ASSERT_EQ(open->sectionCount, 1);
  // The name runs up to the last byte of the buffer, which leaves no room for a terminator; it
  // must be read by its length, not as a C string.
  EXPECT_EQ(open->sections[0].nameLength, 4);
  const IniFile* empty = Parse("");
  EXPECT_EQ(empty->sectionCount, 0);
  EXPECT_EQ(Ini_FindKey(empty, "S", "k"), -1);
}

TEST_F(IniTest, GetStringCutsAndTrims) {
  const IniFile* ini = Parse("[S]\nlong=abcdef\n");
  char out[8];
  // The filler shows any write beyond the given size: with size 1 only the terminator fits, and
  // out[1] must still be 'Q'.
  std::memset(out, 'Q', sizeof out);
  EXPECT_STREQ(Ini_GetString(ini, "S", "long", "x", out, 1), "");
  EXPECT_EQ(out[1], 'Q');
  EXPECT_STREQ(Ini_GetString(ini, "S", "long", "x", out, 4), "abc");
  // Defaults go through the same trimming and cutting as stored values: "dflt  " loses its blanks,
  // and "default" in 4 bytes becomes "def".
  EXPECT_STREQ(Ini_GetString(ini, "S", "none", "dflt  ", out, 8), "dflt");
  EXPECT_STREQ(Ini_GetString(ini, "S", "none", "default", out, 4), "def");
  EXPECT_STREQ(Ini_GetString(ini, "S", "none", "abc", out, 1), "");
}

TEST_F(IniTest, IntegerAndFloatValues) {
  const IniFile* ini = Parse(
      "[N]\n"
      "a=  12  ; blanks around\n"
      "b=-7\n"
      "c=12abc\n"
      "d=x\n"
      "e=99999999999\n"
      "f=-1.25\n"
      "g=1e3\n"
      "h=+2\n");
  // key  int       float
  struct Row {
    const char* key;
    i32 wantInt;
    f32 wantFloat;
  } const rows[] = {
      {"a", 12, 12.0f}, {"b", -7, -7.0f}, {"c", 12, 12.0f}, {"d", 0, 0.0f},
      {"e", 2147483647, 99999999999.0f}, {"f", -1, -1.25f}, {"g", 1, 1.0f}, {"h", 2, 0.0f},
  };
  // A default of -100 would show up if a key were not found. Key d exists but holds no number, so
  // it reads as 0 rather than the default. Key e is clamped to the largest i32, and the '+' of h
  // is accepted by the integer reader but not by the float reader.
  for (const Row& r : rows) {
    EXPECT_EQ(Ini_GetInt(ini, "N", r.key, -100), r.wantInt) << r.key;
    EXPECT_FLOAT_EQ(Ini_GetFloat(ini, "N", r.key, -100), r.wantFloat) << r.key;
  }
}

// The reader skips leading blanks and tabs, takes an optional '-', then digits with an optional
// point, and stops at the first other character. So "1e3" is 1, as exponents are not read, and "-
// 1" is 0 because a blank follows the sign.
TEST(StrParseFloat, Forms) {
  struct Row {
    const char* text;
    f32 want;
  } const rows[] = {
      {"-1.25", -1.25f}, {"1e3", 1.0f},  {"+2", 0.0f},   {" \t3.5x", 3.5f}, {".", 0.0f},
      {"-.5", -0.5f},    {"", 0.0f},     {"12", 12.0f},  {"0.1", 0.1f},     {"- 1", 0.0f},
      {"3.", 3.0f},      {"007.50", 7.5f},
  };
  for (const Row& r : rows) EXPECT_FLOAT_EQ(Str_ParseFloat(r.text), r.want) << r.text;
}

}  // namespace
