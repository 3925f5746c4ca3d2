// The sample disc's commentary as the build wrote it: its three blocks
// pass the load's checks, every clip lies inside COMMENT.BIN, and every
// player of the league has his full and family name spoken.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/list.h"
#include "commentary/comment_files.h"

namespace {

// A file that cannot be opened gives an empty vector, which the test uses to tell that the disc
// was not built.
std::vector<u8> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Looks a name up in the directory and copies out its bytes. A 32-byte header holds the count at
// 12; each 32-byte entry has its sector, its size and a name of up to 24 characters, which need
// not end in a zero. An unknown name or a range past the end gives an empty vector.
std::vector<u8> Entry(const std::vector<u8>& dir, const char* name) {
  const u32 count = dir.size() >= 32 ? ReadLE32(dir.data() + 12) : 0;
  for (u32 i = 0; i < count && 32 + 32 * (i + 1) <= dir.size(); ++i) {
    const u8* e = dir.data() + 32 + 32 * i;
    if (std::strncmp(reinterpret_cast<const char*>(e + 8), name, 24) != 0) continue;
    // Worked out in 64 bits, as a large sector number times 2048 would wrap in 32 and could slip
    // past the bounds check.
    const u64 at = u64{ReadLE32(e)} * 2048, size = ReadLE32(e + 4);
    if (at + size <= dir.size())
      return std::vector<u8>(dir.begin() + static_cast<std::ptrdiff_t>(at), dir.begin() + static_cast<std::ptrdiff_t>(at + size));
  }
  return {};
}

TEST(SampleDiscCommentary, LoadsWithEveryClipInsideTheSpeechFileAndEveryPlayerNamed) {
  const std::string stage = VARDLE_BINARY_DIR "/disc/stage/AUDIO/";
  const std::vector<u8> dir = ReadFile(stage + "COMMENT.DIR");
  if (dir.empty()) GTEST_SKIP() << "the sample disc is not built";
  const u64 speechBytes = std::filesystem::file_size(stage + "COMMENT.BIN");
  std::vector<u8> macro = Entry(dir, COMMENT_MACRO_ENTRY), bank = Entry(dir, COMMENT_BANK_ENTRY),
                  names = Entry(dir, COMMENT_NAMES_ENTRY);
  // Null means failure for the fix-ups but success for the checks after them, hence the opposite
  // assertions.
  ASSERT_NE(Reloc_FixupBlock(macro.data(), static_cast<u32>(macro.size())), nullptr);
  ASSERT_NE(Reloc_FixupBlock(bank.data(), static_cast<u32>(bank.size())), nullptr);
  ASSERT_NE(Reloc_FixupBlock(names.data(), static_cast<u32>(names.size())), nullptr);
  ASSERT_EQ(Comment_CheckMacroBlock(macro.data(), static_cast<u32>(macro.size())), nullptr);
  std::vector<CommentBankEntry> packed(COMMENT_LINES);
  ASSERT_EQ(Comment_PackBankBlock(bank.data(), static_cast<u32>(bank.size()), packed.data()), nullptr);
  const SpokenNameRecord* records = nullptr;
  i32 count = 0;
  ASSERT_EQ(Comment_CheckNameBlock(names.data(), static_cast<u32>(names.size()), &records, &count), nullptr);
  std::vector<u8> table(COMMENT_MACRO_TABLE_BYTES);
  Comment_PackMacro(macro.data() + 8, table.data());
  for (i32 c = 0; c < COMMENT_CLIPS; ++c) {
    const CommentClipPlace p = Comment_ClipPlace(table.data(), c);
    // The unpacked records start 8 bytes in, are 12 bytes long and hold the length at offset 4, so
    // clip 2's is at 8 + 24 + 4 = 36. Equality shows that packing cut nothing off.
    ASSERT_EQ(p.length, ReadLE32(macro.data() + 8 + 12 * static_cast<u32>(c) + 4)) << "clip " << c << " packs whole";
    ASSERT_LE(u64{p.sector} * 2048 + p.length, speechBytes) << "clip " << c;
  }
  // The clip texts, and the league's "ID NAME" list.
  std::map<i32, std::string> texts;
  // The temporary stream lives until the end of this statement, by which time its text has been
  // copied.
  std::istringstream t(std::string(std::istreambuf_iterator<char>(std::ifstream(VARDLE_BINARY_DIR "/disc/comment_texts.txt").rdbuf()), {}));
  // In "clip 7806 number 7" the id starts at character 5 and the text after the next space.
  for (std::string line; std::getline(t, line);)
    if (line.rfind("clip ", 0) == 0) texts[std::atoi(line.c_str() + 5)] = line.substr(line.find(' ', 5) + 1);
  std::ifstream spoken(VARDLE_BINARY_DIR "/disc/spoken_names.txt");
  i32 players = 0;
  for (std::string line; std::getline(spoken, line); ++players) {
    const i32 id = std::atoi(line.c_str());
    // The family name is whatever follows the last space. A name of one word has none, so rfind()
    // + 1 wraps to 0 and both names are the same.
    const std::string full = line.substr(line.find(' ') + 1), family = full.substr(full.rfind(' ') + 1);
    const SpokenNameRecord* r = Comment_FindNameRecord(records, count, id);
    // Both clip numbers are checked before they are used as indexes below.
    ASSERT_GE(r->fixed[1], 0) << line;
    ASSERT_GE(r->fixed[0], 0) << line;
    EXPECT_EQ(texts[r->fixed[1]], full) << line;
    EXPECT_EQ(texts[r->fixed[0]], family) << line;
    EXPECT_GT(Comment_ClipPlace(table.data(), r->fixed[1]).length, 0u) << line;
    EXPECT_GT(Comment_ClipPlace(table.data(), r->fixed[0]).length, 0u) << line;
  }
  // Without this a missing or empty list would run the loop zero times and pass.
  EXPECT_GT(players, 1000);
  EXPECT_EQ(texts[7806], "number 7");
}

}  // namespace
