// Screen resources: chunk lookup, relocation of word tables, texture names,
// entering a movie, and the checking pass refusing damaged resources.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "halt_catcher.h"
#include "movie_fixtures.h"

namespace {

// A compiled movie and the places the damage cases change.
struct Damageable {
  // The whole resource, changed in place by the cases. Everything else here is an offset into it,
  // so growing the vector leaves those offsets good where raw pointers would dangle.
  std::vector<u8> d;
  // Stays 0 when the fixture has no ATTRACT chunk. A found chunk's data cannot start at 0, because
  // its own header comes first, so the damage test can check for 0.
  u32 movie = 0;  // offset of the movie chunk's data
  explicit Damageable(const char* fixture = "clips") : d(MovieTest_Fixture(fixture)) {
    const u8* m = Flash_FindNamedChunk("ATTRACT", d.data(), static_cast<u32>(d.size()));
    if (m) movie = static_cast<u32>(m - d.data());
  }
  u32 Size() const { return static_cast<u32>(d.size()); }
  // Header words are four bytes each, little-endian: word 5 lies at movie + 20. The table words
  // hold offsets from the start of the resource, not from the movie chunk, so W's result can index
  // d directly.
  u32 W(u32 i) const { return ReadLE32(&d[movie + 4 * i]); }
  void SetW(u32 i, u32 v) { WriteLE32(&d[movie + 4 * i], v); }
  u32 Char(u32 id) const { return ReadLE32(&d[W(MOVIE_HDR_CHARACTERS) + 4 * id]); }
  // Goes through the header's current character table word, so a case that first moves the table
  // with SetW would then write into the moved one.
  void SetChar(u32 id, u32 v) { WriteLE32(&d[W(MOVIE_HDR_CHARACTERS) + 4 * id], v); }
  // Appends bytes after the chunks' end word (the tables may lie anywhere
  // in the resource) -> their offset.
  u32 Append(const std::vector<u8>& bytes) {
    // The old size is where the new bytes will start, so it has to be taken before the insert. In
    // SetW(word, Append(bytes)) the append is finished before SetW indexes d, so the vector may
    // reallocate.
    const u32 at = Size();
    d.insert(d.end(), bytes.begin(), bytes.end());
    return at;
  }
  u32 NameCount() const {
    u32 n = 0;
    // Names lie back to back, each with its terminator, and an empty name ends the list. For "ab",
    // "c" and the empty name, at steps 0, 3, 5 and the count is 2.
    for (u32 at = W(MOVIE_HDR_NAMES); d[at]; at += static_cast<u32>(std::strlen(reinterpret_cast<const char*>(&d[at]))) + 1) ++n;
    return n;
  }
};

// A font record naming name 1, on texture record 0, with glyphs 33..highest.
std::vector<u8> Font(i32 highest, u32 size = 0, u16 name = 1, i16 page = 0) {
  // Glyphs start at code 33, so highest 40 gives 40 - 32 = 8 glyphs and highest 32 gives none. The
  // test guards the subtraction, which would wrap in the unsigned product for smaller codes.
  const u32 whole = FONT_HEADER_SIZE + GLYPH_SIZE * static_cast<u32>(highest >= 33 ? highest - 32 : 0);
  std::vector<u8> f(whole + 4, 0);  // the zero size word after it ends the list
  // A nonzero size replaces the true one in the size field only; the buffer keeps its real length.
  // That is how a case makes a record whose size disagrees with its glyphs.
  WriteLE32(&f[FONT_SIZE_FIELD], size ? size : whole);
  WriteLE16(&f[FONT_NAME], name);
  WriteLE16(&f[FONT_PAGE], static_cast<u16>(page));
  WriteLE16(&f[FONT_HIGHEST_CODE], static_cast<u16>(highest));
  return f;
}

// A zero size word ends the chunk list, so here the walk stops at once and no name can match,
// whatever follows in the 64 bytes.
TEST(MovieFile, AResourceWhoseFirstWordIsZeroHoldsNoChunks) {
  const std::vector<u8> empty(64, 0);
  const char* first = "untouched";
  for (const char* name : {MOVIE_CHUNK_TEXTURE_NAMES, MOVIE_CHUNK_TEXTURE_RECORDS, "ATTRACT", ""})
    EXPECT_EQ(Flash_FindNamedChunk(name, empty.data(), 64), nullptr) << name;
  EXPECT_EQ(Screen_CountTextureNames(empty.data(), 64, &first), 0);
  // Without the names chunk the out pointer is left alone. That differs from a chunk that is
  // present but lists no names, where the pointer is set.
  EXPECT_STREQ(first, "untouched");
  char fault[128];
  EXPECT_FALSE(Flash_CheckMovie(empty.data(), 64, "ATTRACT", fault, sizeof fault));
  // The checker returns false and writes the reason into the caller's buffer; it does not halt as
  // Flash_EnterMovie does.
  EXPECT_STREQ(fault, "no chunk \"ATTRACT\"");
}

TEST(MovieFile, ChunkNamesCompareWhole) {
  const std::vector<u8> d = MovieTest_Fixture("clips");
  ASSERT_FALSE(d.empty());
  const u32 size = static_cast<u32>(d.size());
  // A prefix, a trailing space and a change of case must each miss, so lookup is an exact
  // comparison of the whole name.
  EXPECT_EQ(Flash_FindNamedChunk("TEXTURE", d.data(), size), nullptr);
  EXPECT_EQ(Flash_FindNamedChunk("TEXTURE NAMES ", d.data(), size), nullptr);
  EXPECT_EQ(Flash_FindNamedChunk("attract", d.data(), size), nullptr);
  const u8* names = Flash_FindNamedChunk("TEXTURE NAMES", d.data(), size);
  ASSERT_NE(names, nullptr);
  // The result points at the chunk's data, past its size and name, so the first texture name can
  // be read from it as a C string.
  EXPECT_STREQ(reinterpret_cast<const char*>(names), "bmp0_panel");
  // A chunk cut off by the resource's end is not found.
  EXPECT_EQ(Flash_FindNamedChunk("ATTRACT", d.data(), static_cast<u32>(Flash_FindNamedChunk("ATTRACT", d.data(), size) - d.data())),
            nullptr);
}

// With count 0 the conversion stops at the first zero word or at the table's length, whichever
// comes first. A positive count converts that many words, zeros included, but still no more than
// the length.
TEST(MovieFile, RelocateTableConvertsExactlyTheTable) {
  const uintptr_t base = 0x10000;
  struct Case {
    const char* what;
    std::vector<uintptr_t> table;
    i32 count;
    i32 converted;
    // The full table afterwards, including words that must stay as they were: in {4, 9, 0, 7} the
    // 7 behind the zero word is not converted.
    std::vector<uintptr_t> after;
  } cases[] = {
      {"one entry and its zero word", {8, 0}, 0, 1, {base + 8, 0}},
      {"an empty table", {0, 5}, 0, 0, {0, 5}},
      {"up to the zero word", {4, 9, 0, 7}, 0, 2, {base + 4, base + 9, 0, 7}},
      {"no zero word within the length", {4, 9}, 0, 2, {base + 4, base + 9}},
      {"a count converts zero words too", {0, 3, 0}, 2, 2, {base, base + 3, 0}},
      {"a count past the length", {1, 2}, 8, 2, {base + 1, base + 2}},
  };
  // Taken by reference and not const, because the call rewrites c.table in place.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Flash_RelocateTable(c.table.data(), static_cast<u32>(c.table.size()), base, c.count), c.converted);
    EXPECT_EQ(c.table, c.after);
  }
}

TEST(MovieFile, CountTextureNamesCountsAndPointsAtTheFirst) {
  MovieBuildOutput two;
  std::string error;
  // This movie is named LOADING, which makes no difference to the count: the texture names have a
  // chunk of their own and the call takes no set name.
  ASSERT_TRUE(MovieTest_Compile("movie LOADING\ntexture bmp0_a 4 4 8888\n  fill 1 1 1 255\n"
                                "texture fnt1_b 4 4 8888\n  fill 2 2 2 255\nroot\n  frame\nend\n",
                                &two, &error))
      << error;
  const char* first = nullptr;
  EXPECT_EQ(Screen_CountTextureNames(two.data.data(), static_cast<u32>(two.data.size()), &first), 2);
  EXPECT_STREQ(first, "bmp0_a");
  // "bmp0_a" is six characters and its terminator makes seven, so the second name starts at first
  // + 7.
  EXPECT_STREQ(first + 7, "fnt1_b");
  const std::vector<u8> none = MovieTest_Fixture("empty");
  // Reset so that the check below can tell a pointer that was written from one that was left
  // alone.
  first = "untouched";
  EXPECT_EQ(Screen_CountTextureNames(none.data(), static_cast<u32>(none.size()), &first), 0);
  EXPECT_STREQ(first, "");  // the chunk is there with its empty name only
}

TEST(MovieFile, EnteringReadsTheTablesInPlaceAndTheSameTwice) {
  const std::vector<u8> d = MovieTest_Fixture("clips");
  // A copy to compare with at the end, since both screens read their tables out of d itself.
  const std::vector<u8> before = d;
  MovieTestScreen a, b;
  a.Enter(d, "ATTRACT");
  // Entering turns header offsets into addresses by adding the resource's start, so base is
  // subtracted again to compare with the offset stored in the file.
  const uintptr_t base = reinterpret_cast<uintptr_t>(d.data());
  // The root, two bitmaps, the clip and the button, then the zero word.
  EXPECT_EQ(a->characterCount, 5);
  // Five characters plus the zero word, which is kept at the end of the table. This has to be an
  // ASSERT because the next lines index the vector.
  ASSERT_EQ(a->characters.size(), 6u);
  EXPECT_EQ(a->characters.back(), 0u);
  EXPECT_EQ(*reinterpret_cast<const u8*>(a->characters[0]), TAG_DEFINE_SPRITE);
  // An unused word stays 0; had it been relocated like the table words it would equal base.
  EXPECT_EQ(a->header[MOVIE_HDR_UNUSED1], 0u);
  // Byte 20 of the movie chunk is header word 5, the names offset, read straight from the
  // unchanged resource.
  EXPECT_EQ(a->header[MOVIE_HDR_NAMES] - base, ReadLE32(Flash_FindNamedChunk("ATTRACT", d.data(), static_cast<u32>(d.size())) + 20));
  // Root labels First_Menu and Second_Menu, the clip's Spin_In and Spin_Out.
  EXPECT_EQ(a->markerCount, 4);
  EXPECT_EQ(a->textureRecordCount, 2);
  EXPECT_EQ(a->textureRecords, Flash_FindNamedChunk("TEXTURE RECORDS", d.data(), static_cast<u32>(d.size())));
  // Entered again (the resource stays resident): the same tables, and the
  // resource itself is never written.
  b.Enter(d, "ATTRACT");
  // The words are addresses, so they agree only because both screens were entered from the same
  // buffer. A second copy of the resource would give different ones.
  for (u32 i = 0; i < MOVIE_HEADER_WORDS; ++i) EXPECT_EQ(a->header[i], b->header[i]) << i;
  EXPECT_EQ(a->characters, b->characters);
  EXPECT_EQ(a->markerCount, b->markerCount);
  EXPECT_EQ(a->nameCount, b->nameCount);
  EXPECT_EQ(0, std::memcmp(a->nameIds, b->nameIds, sizeof a->nameIds));
  EXPECT_EQ(d, before);
}

TEST(MovieFile, FontNamesBecomeSymbolIds) {
  Damageable m;
  // A font named by the movie's name 1, "First_Menu" (a dynamic id), and one
  // by name 2, "AGlue_StartMovie" (a global symbol).
  std::vector<u8> fonts = Font(40);
  // Drops the first record's zero size word. Left in place it would end the list there, and the
  // second font would never be reached.
  fonts.resize(fonts.size() - 4);
  const std::vector<u8> second = Font(33, 0, 2);
  fonts.insert(fonts.end(), second.begin(), second.end());
  // Both records now form one list: the first one's size leads to the second, whose own zero word
  // ends it.
  m.SetW(MOVIE_HDR_FONTS, m.Append(fonts));
  MovieTestScreen s;
  s.Enter(m.d, "ATTRACT");
  ASSERT_EQ(s->fontSymbols.size(), 2u);
  EXPECT_EQ(s->fontSymbols[0], Flash_GetNameSymbol(s.get(), 1));
  // The first name that is not a global symbol gets the first dynamic id, while a name that is
  // already a symbol keeps its fixed id.
  EXPECT_EQ(s->fontSymbols[0], FLASH_FIRST_DYNAMIC_ID);
  EXPECT_EQ(s->fontSymbols[1], SYM_AGlue_StartMovie);
}

// Each fault made on the compiled fixture is refused through the halt, with
// one line naming the set, the file and the fault.
TEST(MovieFile, DamagedResourcesAreRefusedWithTheirFault) {
  struct Case {
    // Only part of the expected message is needed, so an entry such as "name hashes for" can leave
    // out the counts around it.
    const char* fault;
    std::function<void(Damageable&)> damage;
  } cases[] = {
      {"the chunk at 0 has size 39", [](Damageable& m) { WriteLE32(&m.d[0], 39); }},
      {"the chunk at 0 runs past the resource", [](Damageable& m) { WriteLE32(&m.d[0], m.Size() + 4); }},
      {"the chunks end without their zero word", [](Damageable& m) { m.d.resize(m.d.size() - 4); }},
      {"the texture names run past their chunk",
       [](Damageable& m) { std::memset(&m.d[40], 'x', ReadLE32(&m.d[0]) - 40); }},
      {"header word 2 (character table) points outside the resource",
       [](Damageable& m) { m.SetW(MOVIE_HDR_CHARACTERS, m.Size()); }},
      {"header word 6 (name hashes) points outside the resource",
       [](Damageable& m) { m.SetW(MOVIE_HDR_HASHES, 0xFFFFFFF0u); }},
      {"name 1 runs past the resource", [](Damageable& m) { m.SetW(MOVIE_HDR_NAMES, m.Append({'a', 'b'})); }},
      {"more than 2047 names",
       [](Damageable& m) {
         std::vector<u8> names;
         // One more than the limit of 2047, each name being one letter and its terminator.
         for (int i = 0; i < 2048; ++i) names.insert(names.end(), {'n', 0});
         // The empty name ends the list properly, so the count is the fault reported and not a
         // list running past the resource.
         names.push_back(0);
         m.SetW(MOVIE_HDR_NAMES, m.Append(names));
       }},
      {"name hash 2 points outside the names",
       [](Damageable& m) { WriteLE32(&m.d[m.W(MOVIE_HDR_HASHES) + 12], 60000); }},
      {"name hashes for",
       [](Damageable& m) { WriteLE32(&m.d[m.W(MOVIE_HDR_HASHES) + 8], 0); }},
      {"more name hashes than the",
       [](Damageable& m) {
         // The names end one early: the hashes outnumber them.
         const u32 at = m.W(MOVIE_HDR_NAMES);
         // This is the first byte of the second name. Zeroing it makes that name empty, which ends
         // the list after one name while the hash table keeps its length.
         m.d[at + std::strlen(reinterpret_cast<const char*>(&m.d[at])) + 1] = 0;
       }},
      {"marker 1 names name 999", [](Damageable& m) { WriteLE16(&m.d[m.W(MOVIE_HDR_MARKERS) + 6 + 2], 999); }},
      {"marker 2 names name -3", [](Damageable& m) { WriteLE16(&m.d[m.W(MOVIE_HDR_MARKERS) + 12 + 2], 0xFFFD); }},
      {"marker 1 runs past the resource", [](Damageable& m) { m.SetW(MOVIE_HDR_MARKERS, m.Size() - 8); }},
      {"font 1 has size 10", [](Damageable& m) { m.SetW(MOVIE_HDR_FONTS, m.Append(Font(40, 10))); }},
      {"font 1 has size 4096", [](Damageable& m) { m.SetW(MOVIE_HDR_FONTS, m.Append(Font(40, 4096))); }},
      {"font 1 has highest character code 32", [](Damageable& m) { m.SetW(MOVIE_HDR_FONTS, m.Append(Font(32))); }},
      {"font 1 has highest character code 256", [](Damageable& m) { m.SetW(MOVIE_HDR_FONTS, m.Append(Font(256, 64))); }},
      {"font 1's glyphs run past its record", [](Damageable& m) { m.SetW(MOVIE_HDR_FONTS, m.Append(Font(255, 140))); }},
      {"font 1 names name 0", [](Damageable& m) { m.SetW(MOVIE_HDR_FONTS, m.Append(Font(40, 0, 0))); }},
      {"font 1 uses texture record 2 of 2", [](Damageable& m) { m.SetW(MOVIE_HDR_FONTS, m.Append(Font(40, 0, 1, 2))); }},
      {"font 2 starts outside the resource",
       [](Damageable& m) {
         std::vector<u8> f = Font(40);
         // Font 1 is still whole, but it is the last thing in the resource, so the step by its
         // size lands exactly on the end and the fault is reported for font 2.
         f.resize(f.size() - 4);  // no end word: the chain runs off the resource
         m.SetW(MOVIE_HDR_FONTS, m.Append(f));
       }},
      {"the movie has no root clip (character 0)",
       [](Damageable& m) { m.SetW(MOVIE_HDR_CHARACTERS, m.Size() - 4); }},
      {"character 0 is not a clip", [](Damageable& m) { m.SetChar(0, m.Char(1)); }},
      {"character 3 starts outside the resource", [](Damageable& m) { m.SetChar(3, m.Size() + 12); }},
      {"character 4 has a tag header outside the resource", [](Damageable& m) { m.SetChar(4, m.Size() - 2); }},
      {"the character table runs past the resource",
       [](Damageable& m) {
         std::vector<u8> root(4);
         // Read through the old table, so it must come before the SetW that moves the table word.
         WriteLE32(root.data(), m.Char(0));  // the root, and no zero word after it
         m.SetW(MOVIE_HDR_CHARACTERS, m.Append(root));
       }},
      {"character 3's sprite header has length 5", [](Damageable& m) { m.d[m.Char(3) + 1] = 5; }},
      {"character 3 has a tag past the resource",
       [](Damageable& m) {
         // The clip's End tag (the last tag before the button's definition).
         WriteLE16(&m.d[m.Char(4) - 2], 0xFFFF);
       }},
      {"bitmap 0 uses texture record 7 of 2", [](Damageable& m) { WriteLE16(&m.d[m.W(MOVIE_HDR_BITMAPS)], 7); }},
      {"bitmap 1 uses texture record -1 of 2",
       [](Damageable& m) { WriteLE16(&m.d[m.W(MOVIE_HDR_BITMAPS) + 2], 0xFFFF); }},
      {"bitmap 65535 of character 2 is outside the bitmap table",
       [](Damageable& m) { WriteLE16(&m.d[m.Char(2) + 3], 0xFFFF); }},
      {"character 1 is a bitmap without its id", [](Damageable& m) { WriteLE16(&m.d[m.Char(1) + 1], 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // A fresh copy for every case, so no damage carries over into the next one.
    Damageable m;
    // If the chunk were missing, W and SetW would work on the wrong bytes, so the case stops here.
    ASSERT_NE(m.movie, 0u);
    ASSERT_EQ(m.NameCount(), 22u);  // the cases above are written for this fixture
    c.damage(m);
    MovieTestScreen s;
    try {
      // Called directly and not through s.Enter, which always passes "test.bin" as the file name;
      // the message has to carry the name given here.
      Flash_EnterMovie(s.get(), "ATTRACT", m.d.data(), m.Size(), "dmvbin\\attract.bin");
      // Reached only when no halt was thrown, meaning the damaged movie was accepted.
      ADD_FAILURE() << "entered";
    } catch (const HaltError& e) {
      const std::string line = e.what();
      // rfind with position 0 can match only at the start, so this asks whether the line begins
      // with the set and the file.
      EXPECT_EQ(line.rfind("movie ATTRACT (dmvbin\\attract.bin): ", 0), 0u) << line;
      EXPECT_NE(line.find(c.fault), std::string::npos) << line;
    }
  }
}

TEST(MovieFile, AMovieOfAnotherSetIsNotFound) {
  const std::vector<u8> d = MovieTest_Fixture("clips");
  MovieTestScreen s;
  // The fixture holds only an ATTRACT movie. Asking for another set halts even though the resource
  // itself is sound, as the next check shows.
  EXPECT_HALT(Flash_EnterMovie(s.get(), "LOADING", d.data(), static_cast<u32>(d.size()), "x.bin"));
  char fault[64];
  EXPECT_TRUE(Flash_CheckMovie(d.data(), static_cast<u32>(d.size()), "ATTRACT", fault, sizeof fault)) << fault;
  // A null resource of size 0 is answered with false and must not be read.
  EXPECT_FALSE(Flash_CheckMovie(nullptr, 0, "ATTRACT", fault, sizeof fault));
}

}  // namespace
