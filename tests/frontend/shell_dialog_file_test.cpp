// The dialog files: what the compiler refuses, and the checking pass that
// stands between a damaged file and the box.
#include <cstring>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "frontend/dialog.h"
#include "movie_fixtures.h"

namespace {

// A refusal is recorded as a test failure with the compiler's message, yet the function still
// returns whatever bytes it has. An ASSERT can't be used here, because it needs a function that
// returns void.
std::vector<u8> Compile(const std::string& source) {
  std::vector<u8> out;
  std::string error;
  EXPECT_TRUE(MovieBuild_Dialogs("t.dlg.txt", source, &out, &error)) << error;
  return out;
}

// Writes v low byte first over four bytes that must already exist; the vector isn't grown and the
// range isn't checked. 0x40000000 becomes 0, 0, 0, 0x40.
void Put32(std::vector<u8>* f, size_t at, u32 v) {
  for (int b = 0; b < 4; ++b) (*f)[at + static_cast<size_t>(b)] = static_cast<u8>(v >> (8 * b));
}

TEST(DialogSource, RefusalsNameTheirLine) {
  // Whole messages are compared, so the line numbers count from 1 and are part of what is tested.
  // A record without its end is reported at the last line of the source. The \x00 escape is
  // refused because texts in the file end at a zero byte.
  const struct {
    const char* source;
    const char* fault;
  } cases[] = {
      {"dialog A dialog_choice\n  Z \"Yes\n", "t.dlg.txt:2: a broken quote or escape"},
      {"dialog A dialog_choice\n  Z \"Yes\"\n", "t.dlg.txt:2: a record without its end"},
      {"dialog A\n", "t.dlg.txt:1: expected \"dialog NAME STYLE\" or \"ticker MENU\""},
      {"dialog A dialog_choice\n  z \"x\"\nend\n", "t.dlg.txt:2: expected an item (LETTER \"text\"), font, justify or end"},
      {"dialog A dialog_choice\n  Z \"\\x00\"\nend\n", "t.dlg.txt:2: a broken quote or escape"},
  };
  for (const auto& c : cases) {
    std::vector<u8> out;
    std::string error;
    EXPECT_FALSE(MovieBuild_Dialogs("t.dlg.txt", c.source, &out, &error)) << c.source;
    EXPECT_EQ(error, c.fault);
  }
  // The 256 dialogs and their shared style make 257 different names before the font is mentioned.
  // A font command has one byte for its name number, so the font can't be encoded, while the
  // dialogs' own two-byte numbers still can.
  std::string many;
  for (int i = 0; i < 256; ++i) many += "dialog N" + std::to_string(i) + " dialog_choice\nend\n";
  many += "dialog A dialog_choice\n  font AGMdCn18\nend\n";
  std::vector<u8> out;
  std::string error;
  EXPECT_FALSE(MovieBuild_Dialogs("t.dlg.txt", many, &out, &error));
  EXPECT_NE(error.find("past the first 255 names"), std::string::npos) << error;
}

TEST(DialogFileCheck, EveryOffsetNameAndStreamIsInsideTheFile) {
  const std::vector<u8> good = Compile("dialog TradeVerify_Dialog dialog_choice\n  justify JustifyCenter\n  H \"Sure?\"\n"
                                       "  Z \"Yes\"\nend\n");
  // The undamaged file must pass first, so that the faults below come from the damage alone.
  ASSERT_EQ(DialogFile_Check(good.data(), static_cast<u32>(good.size()), 509), nullptr);
  // The header holds the record count at byte 4, the name list's offset at 8 and the first
  // record's offset at 12. Both offsets are read from the good file, since the damage functions
  // need them as positions.
  const u32 record = ReadLE32(good.data() + 12);
  const u32 names = ReadLE32(good.data() + 8);
  // Each case breaks one rule. The count 0x40000000 times 4 bytes per offset is 2^32, which wraps
  // to 0 in 32 bits, so a plain product would pass. A record offset two bytes before the end
  // leaves no room for the four bytes of names. Names are numbered from 1, so 0 is outside the
  // list, as is 9 with three names.
  const struct {
    const char* what;
    std::function<void(std::vector<u8>*)> damage;
    const char* fault;
  } cases[] = {
      {"cut header", [](std::vector<u8>* f) { f->resize(8); }, "shorter than its header"},
      {"count", [](std::vector<u8>* f) { Put32(f, 4, 0x40000000); }, "the record count passes the end"},
      {"name list", [&](std::vector<u8>* f) { Put32(f, 8, static_cast<u32>(f->size())); },
       "the name list starts past the end"},
      {"unterminated names", [&](std::vector<u8>* f) { f->resize(names + 3); }, "a name runs past the end"},
      {"record offset", [&](std::vector<u8>* f) { Put32(f, 12, static_cast<u32>(f->size()) - 2); },
       "a record offset passes the end"},
      {"record name", [&](std::vector<u8>* f) { (*f)[record] = 9; }, "a record names a name outside the list"},
      {"justify name", [&](std::vector<u8>* f) { (*f)[record + 5] = 0; }, "a command names a name outside the list"},
      {"unknown command", [&](std::vector<u8>* f) { (*f)[record + 4] = 9; }, "an unknown command"},
  };
  for (const auto& c : cases) {
    std::vector<u8> f = good;
    // Shrinking a vector keeps its old block, so a read past the cut could go unnoticed in f. This
    // is why the check gets a copy.
    c.damage(&f);
    // The file sits in a block of exactly its size.
    std::vector<u8> exact(f);
    const char* fault = DialogFile_Check(exact.data(), static_cast<u32>(exact.size()), 509);
    EXPECT_STREQ(fault, c.fault) << c.what;
  }
  // A file whose record comes last: cut inside its text, then before its
  // end command.
  std::vector<u8> last(16, 0);
  // Built by hand: a 12-byte header and one record offset take 16 bytes, so the names start at 16.
  // They take 34 bytes with their zeros, which puts the record at 50.
  Put32(&last, 4, 1);
  Put32(&last, 8, 16);
  const char names2[] = "TradeVerify_Dialog\0dialog_choice\0";
  for (char c : names2) last.push_back(static_cast<u8>(c));
  Put32(&last, 12, static_cast<u32>(last.size()));
  const u8 stream[] = {1, 0, 2, 0, 1, 'H', 4, 'S', 'u', 'r', 'e', 0, 127};
  for (u8 c : stream) last.push_back(c);
  ASSERT_EQ(DialogFile_Check(last.data(), static_cast<u32>(last.size()), 509), nullptr);
  // Cutting 3 bytes removes the end command, the text's zero and its last letter. Cutting 1
  // removes just the end command and leaves the text whole.
  for (const auto& [cut, fault] : {std::pair<size_t, const char*>{3, "a text runs past the end"},
                                   std::pair<size_t, const char*>{1, "a command stream runs past the end"}}) {
    std::vector<u8> f(last.begin(), last.end() - static_cast<long>(cut));
    EXPECT_STREQ(DialogFile_Check(f.data(), static_cast<u32>(f.size()), 509), fault);
  }
  // Names: 509 for dialogs, 399 for tickers.
  std::string source;
  // 200 dialogs with a style each make 400 different names: one more than a limit of 399 allows,
  // and well within 509.
  for (int i = 0; i < 200; ++i) source += "dialog D" + std::to_string(i) + " S" + std::to_string(i) + "\nend\n";
  const std::vector<u8> many = Compile(source);
  EXPECT_STREQ(DialogFile_Check(many.data(), static_cast<u32>(many.size()), 399), "too many names");
  EXPECT_EQ(DialogFile_Check(many.data(), static_cast<u32>(many.size()), 509), nullptr);
}

// Both files are bound with 399, the stricter of the two limits. A name that the symbol table
// lacks shows up as 0 in the bound list, which is numbered from 1.
TEST(DialogFileCheck, TheSampleDiscFilesAreWholeAndOpenTheirDialogs) {
  for (const char* name : {"helpscreen", "tickers"}) {
    const std::vector<u8> f = MovieTest_ReadFile(std::string(VARDLE_BINARY_DIR) + "/data/assets_work/dialogs/" + name + ".dlg");
    ASSERT_FALSE(f.empty()) << name;
    DialogFile file;
    EXPECT_EQ(DialogFile_Bind(&file, f.data(), static_cast<u32>(f.size()), 399), nullptr) << name;
    for (u32 k = 1; k <= file.nameCount; ++k) EXPECT_NE(file.names[k], 0) << name << " name " << k << " unknown";
  }
}

}  // namespace
