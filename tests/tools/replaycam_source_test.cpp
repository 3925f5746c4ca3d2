// The replay camera scripts' assembler: the program's table is the one the
// sources in data/replaycams make; every listing assembles back to its
// words; 16.16 values are read exactly (truncated toward zero) and listed
// as their shortest decimals; each refusal names its file and line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "camera/replaycam_code.h"
#include "cutscript/replaycam_source.h"

namespace {

// Assembles the scripts under data/replaycams. A failed run gives an empty vector, with partial
// output cleared, so callers check the size and print the error.
std::vector<std::vector<u32>> Sources(std::string* error) {
  std::vector<std::vector<u32>> scripts;
  if (!ReplayCam_AssembleAll(std::string(VARDLE_SOURCE_DIR) + "/data/replaycams", &scripts, error)) scripts.clear();
  return scripts;
}

TEST(ReplayCamSource, TheProgramsTableIsTheGeneratedOne) {
  std::string error;
  const std::vector<std::vector<u32>> scripts = Sources(&error);
  // An assertion, not an expectation: the loop below indexes scripts by id up to
  // REPLAYCAM_SCRIPT_COUNT, which is in range only when the sizes agree.
  ASSERT_EQ(scripts.size(), static_cast<size_t>(REPLAYCAM_SCRIPT_COUNT)) << error;
  std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/src/camera/replaycams_data.cpp", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Compared as one bool, so a mismatch prints the hint below and not the text of both files.
  EXPECT_TRUE(file == ReplayCam_DataSource(scripts))
      << "src/camera/replaycams_data.cpp is stale: run `cutscript replaycam build data/replaycams "
         "src/camera/replaycams_data.cpp`";
  // And the program holds those words.
  for (i32 id = 0; id < REPLAYCAM_SCRIPT_COUNT; ++id) {
    i32 count = 0;
    const u32* words = ReplayCam_GetScript(id, &count);
    // The words are copied out by pointer and count; a differing length therefore fails here too,
    // with the script id printed.
    EXPECT_EQ(std::vector<u32>(words, words + count), scripts[static_cast<size_t>(id)]) << id;
  }
}

// Words -> listing -> words, for every script and for words that are no
// script.
TEST(ReplayCamSource, ListingsAssembleBackToTheirWords) {
  std::string error;
  std::vector<std::vector<u32>> scripts = Sources(&error);
  ASSERT_FALSE(scripts.empty()) << error;
  scripts.push_back({0x12345678, REPLAYCAM_NOP, 0xACC0DE17, REPLAYCAM_SKIP2, 1});  // a bad word, a cut-short skip
  // Operands at the edges of the 32-bit range, which must come back bit for bit.
  scripts.push_back({REPLAYCAM_ORBIT, 0x80000000, 0x7FFFFFFF, 0xFFFFFFFF, 1, REPLAYCAM_MOVE_TARGET_EX, 0, 0xDEADBEEF,
                     2, 3, 4});
  for (const std::vector<u32>& words : scripts) {
    const std::string listing = ReplayCam_List(words.data(), words.size());
    std::vector<u32> back;
    ASSERT_TRUE(ReplayCam_Assemble("l.txt", listing, &back, &error)) << error << "\n" << listing;
    EXPECT_EQ(back, words) << listing;
  }
}

TEST(ReplayCamSource, FixedPointIsReadExactly) {
  struct Case {
    const char* text;
    u32 word;
    const char* listed;
  };
  // 0.3 * 65536 is 19660.8, cut to 19660 (0x4CCC). -3.49065 gives -228763.2, cut to -228763
  // (0xFFFC8265), where rounding down would give one less. An operand written as 0x is the raw
  // word: 0x4000 / 65536 is 0.25. 0.00001 is below one step of 1/65536 and becomes 0, without a
  // sign when listed.
  const Case cases[] = {
      {"0.3", 0x4CCC, "0.3"},
      {"0.15", 0x2666, "0.15"},
      {"0.7854", 0xC90F, "0.7854"},
      {"-3.49065", 0xFFFC8265, "-3.49065"},
      {"248.2100", 0x00F835C2, "248.21"},
      {"-32768", 0x80000000, "-32768"},
      {"32767.99999", 0x7FFFFFFF, "32767.99999"},
      {"0x00004000", 0x4000, "0.25"},
      {"0.00001", 0, "0"},
      {"-0.00001", 0, "0"},
  };
  for (const Case& c : cases) {
    std::vector<u32> words;
    std::string error;
    ASSERT_TRUE(ReplayCam_Assemble("f.txt", std::string("REPLAYCAM_TARGET ") + c.text + " 0 0\n", &words, &error))
        << error;
    // Word 0 is the instruction, so the first operand is word 1.
    EXPECT_EQ(words[1], c.word) << c.text;
    EXPECT_EQ(ReplayCam_List(words.data(), words.size()), std::string("REPLAYCAM_TARGET ") + c.listed + " 0 0\n")
        << c.text;
  }
}

TEST(ReplayCamSource, RefusalsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* refusal;
  };
  // Lines count from 1 and include comments and blank lines; operands count from 1 as well. 32768
  // and 2147483648 are each the first value past their range.
  const Case cases[] = {
      {"REPLAYCAM_TAG 0\nREPLAYCAM_PAN 1\n", "s.txt line 2: unknown instruction REPLAYCAM_PAN"},
      {"# a comment\nREPLAYCAM_SEEK 1\n", "s.txt line 2: REPLAYCAM_SEEK takes 2 operands"},
      {"REPLAYCAM_TARGET 1 2 x\n", "s.txt line 1: operand 3 of REPLAYCAM_TARGET is not a number within +-32768"},
      {"REPLAYCAM_TARGET 32768 0 0\n", "s.txt line 1: operand 1 of REPLAYCAM_TARGET is not a number within +-32768"},
      {"REPLAYCAM_KEY 1.5 0.25\n", "s.txt line 1: operand 1 of REPLAYCAM_KEY is not an integer"},
      {"REPLAYCAM_KEY 2147483648 0\n", "s.txt line 1: operand 1 of REPLAYCAM_KEY is not an integer"},
      {"\nWORD 12\n", "s.txt line 2: not a hex word: 12"},
  };
  for (const Case& c : cases) {
    std::vector<u32> words;
    std::string error;
    EXPECT_FALSE(ReplayCam_Assemble("s.txt", c.text, &words, &error)) << c.text;
    // The whole message is compared, so a change to its wording must be made here too.
    EXPECT_EQ(error, c.refusal);
  }
}

}  // namespace
