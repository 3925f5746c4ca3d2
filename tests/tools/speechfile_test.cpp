// Speech files: the list, the clips laid out gapless from whole sectors
// with their table, the 8 s limit, the voices' shaping and a missing
// espeak-ng. The fixtures are tones; no test runs espeak-ng.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "audiobuild/adpcm_encode.h"
#include "audiobuild/speak.h"
#include "audiobuild/speechfile.h"
#include "base/list.h"
#include "platform/sndlib_support.h"

namespace {

// Covers one good list, then lists that each break a single rule, with the exact message expected
// for each.
TEST(SpeechList, ParsesClipsAndRefusesBadLines) {
  SpeechList list;
  std::string error;
  ASSERT_TRUE(SpeechFile_ParseList("# organ\nclips 10\nentry Table.bin\n3 umpire Strike!\n\n7 synth tone f=440 ms=100\n",
                                   &list, &error))
      << error;
  EXPECT_EQ(list.clips, 10);
  EXPECT_EQ(list.entry, "Table.bin");
  ASSERT_EQ(list.sources.size(), 2u);
  EXPECT_EQ(list.sources[0].id, 3);
  EXPECT_EQ(list.sources[0].kind, "umpire");
  EXPECT_EQ(list.sources[0].text, "Strike!");
  EXPECT_EQ(list.sources[1].line, 6);
  // Messages start with the line at fault, except the one for a list that ends without its entry
  // name, which belongs to no line. With "clips 4" the ids run 0-3, so 4 is the first one refused.
  const struct {
    const char* list;
    const char* error;
  } bad[] = {
      {"entry T\n3 umpire Out\n", "2: the clip count comes first"},
      {"clips 4\nentry T\n4 umpire Out\n", "3: clip id outside 0-3"},
      {"clips 4\nentry T\n1 umpire Out\n1 umpire Safe\n", "4: clip 1 listed twice"},
      {"clips 4\nentry T\n1 whistle loud\n", "3: unknown kind \"whistle\""},
      {"clips 4\nentry T\n1 announcer\n", "3: nothing to say or play"},
      {"clips 4\n", "the list needs a clip count and an entry name"},
      {"clips 4\nentry ABCDEFGHIJKLMNOPQRSTUVWXYZ\n", "2: bad or repeated entry name"},
  };
  // The same list and error go into each call, so every refusal has to replace the message left by
  // the one before.
  for (const auto& b : bad) {
    EXPECT_FALSE(SpeechFile_ParseList(b.list, &list, &error)) << b.list;
    EXPECT_EQ(error, b.error) << b.list;
  }
}

// The archive's only entry, relocated: its payload and size.
std::vector<u8> ClipTable(std::vector<u8>& archive, const std::string& name) {
  // The layout read here: the entry count at byte 12 and the first entry at byte 32, holding its
  // start sector, its size in bytes and, from byte 8, a zero-terminated name.
  EXPECT_EQ(ReadLE32(archive.data() + 12), 1u);
  const u8* entry = archive.data() + 32;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry + 8)), name);
  // Sectors are 2,048 bytes, so the entry's first word times 2048 is the block's offset in the
  // archive.
  u8* block = archive.data() + ReadLE32(entry) * 2048;
  const u32 size = ReadLE32(entry + 4);
  u8* payload = Reloc_FixupBlock(block, size);
  EXPECT_NE(payload, nullptr);
  // The word at block + 4 is the offset where the records stop; the two bytes left after it are
  // the step list.
  EXPECT_EQ(ReadLE32(block + 4) + 2, size) << "the step list follows the records";
  return std::vector<u8>(payload, block + ReadLE32(block + 4));
}

TEST(SpeechFileBuild, ClipsLieGaplessFromWholeSectorsAndEmptyOnesTakeNone) {
  // 3,584 samples are 128 frames: exactly one sector.
  const std::vector<std::vector<i16>> clips = {
      sndtest::Tone(440.0, 24000, 3584, 12000.0), {}, sndtest::Tone(880.0, 24000, 5000, 12000.0), {},
      sndtest::Tone(300.0, 24000, 28, 12000.0)};
  std::vector<u8> archive, speech;
  std::string error;
  ASSERT_TRUE(SpeechFile_Build(clips, "OrganPAMacro.xml.bin", &archive, &speech, &error)) << error;
  const std::vector<u8> table = ClipTable(archive, "OrganPAMacro.xml.bin");
  ASSERT_EQ(table.size(), clips.size() * SPEECHFILE_RECORD_BYTES);
  // Start sector and byte length per clip. 5,000 samples need 179 frames of 28 samples and 16
  // bytes, which is 2,864 bytes or two sectors, so the last clip starts at sector 3. An empty clip
  // gets the sector where the next one starts, and length 0.
  const u32 want[][2] = {{0, 2048}, {1, 0}, {1, 179 * 16}, {3, 0}, {3, 16}};
  for (size_t i = 0; i < clips.size(); ++i) {
    EXPECT_EQ(ReadLE32(&table[i * 12]), want[i][0]) << "clip " << i << " start";
    EXPECT_EQ(ReadLE32(&table[i * 12 + 4]), want[i][1]) << "clip " << i << " length";
    EXPECT_EQ(ReadLE32(&table[i * 12 + 8]), 0u);
  }
  // One, two and one sectors for the three clips that have sound.
  EXPECT_EQ(speech.size(), 4u * 2048);
  // Each clip decodes from its own sector and ends flagged.
  const std::vector<i16> decoded = Adpcm_DecodeAll(&speech[2048], 179 * 16);
  // The coding is lossy, so the sample may differ by 1,200, a tenth of the 12000.0 the tone was
  // made with.
  EXPECT_NEAR(decoded[2000], clips[2][2000], 1200);
  // Byte 1 of a frame holds its flags; frame 178 is the last of the clip's 179.
  EXPECT_NE(speech[2048 + 178 * 16 + 1] & ADPCM_FLAG_END, 0);
  EXPECT_EQ(speech[2048 + 179 * 16], 0) << "zero padding after a clip";

  std::vector<std::vector<i16>> tooLong = {std::vector<i16>(SPEECHFILE_MAX_SAMPLES + 1, 100)};
  EXPECT_FALSE(SpeechFile_Build(tooLong, "T", &archive, &speech, &error));
  EXPECT_EQ(error, "clip 0 lasts more than 8 s");
  // Dropping one sample brings the clip to exactly SPEECHFILE_MAX_SAMPLES, which shows that the
  // limit is inclusive.
  tooLong[0].pop_back();
  EXPECT_TRUE(SpeechFile_Build(tooLong, "T", &archive, &speech, &error)) << "exactly 8 s is allowed";
}

TEST(SpeechFileRender, RecipesAndMissingFilesAndTheUnlistedIds) {
  SpeechList list;
  std::string error;
  ASSERT_TRUE(SpeechFile_ParseList("clips 3\nentry T\n1 synth tone f=440 ms=500 amp=0.5\n", &list, &error));
  SpeakContext speak;
  std::vector<std::vector<i16>> clips;
  ASSERT_TRUE(SpeechFile_Render(list, ".", &speak, &clips, &error)) << error;
  // The result has one clip for each id in the declared count, and ids without a source stay
  // empty.
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_TRUE(clips[0].empty());
  EXPECT_EQ(clips[1].size(), 12000u) << "half a second at 24,000 Hz";
  ASSERT_TRUE(SpeechFile_ParseList("clips 3\nentry T\n2 wav missing.wav\n", &list, &error));
  EXPECT_FALSE(SpeechFile_Render(list, ".", &speak, &clips, &error));
  // Only the line prefix is compared; the rest of the message is left open.
  EXPECT_EQ(error.rfind("3: ", 0), 0u) << error;
  // Clip 2 was also in the list parsed before, so this succeeds only if parsing starts afresh and
  // does not count it as listed twice. 8,100 ms is 194,400 samples at 24,000 Hz, against 192,000
  // in 8 s.
  ASSERT_TRUE(SpeechFile_ParseList("clips 3\nentry T\n2 synth tone f=440 ms=8100\n", &list, &error));
  EXPECT_FALSE(SpeechFile_Render(list, ".", &speak, &clips, &error));
  EXPECT_EQ(error, "3: clip 2 lasts more than 8 s");
}

TEST(Speak, VoicesAreTrimmedLevelledAndShapedTheirOwnWay) {
  // 0.2 s of silence, 0.5 s of tone, 0.2 s of silence at 22,050 Hz.
  std::vector<i16> raw(4410, 0);
  const std::vector<i16> tone = sndtest::Tone(300.0, 22050, 11025, 6000.0);
  raw.insert(raw.end(), tone.begin(), tone.end());
  raw.insert(raw.end(), 4410, 0);
  const std::vector<i16> announcer = Speak_Shape("announcer", raw, 22050);
  const std::vector<i16> umpire = Speak_Shape("umpire", raw, 22050);
  // Samples are widened before the absolute value, because the magnitude of -32768 does not fit in
  // 16 bits.
  auto peak = [](const std::vector<i16>& s) {
    i32 p = 0;
    for (i16 v : s) p = std::max(p, std::abs(static_cast<i32>(v)));
    return p;
  };
  // Both voices start from the same quiet tone, so the different peaks show that each is levelled
  // to its own target.
  EXPECT_NEAR(peak(announcer), 0.89 * 32767, 2);
  EXPECT_NEAR(peak(umpire), 0.97 * 32767, 2);
  // The umpire is the tone (0.5 s) and the margins; the announcer's echo
  // carries on 260 ms past it.
  EXPECT_NEAR(static_cast<f64>(umpire.size()), 12000 + 960, 60);
  // The echo adds 0.26 * 24000 = 6,240 samples, about 19,200 in total.
  EXPECT_NEAR(static_cast<f64>(announcer.size()), 12000 + 960 + 0.26 * 24000, 120);
  EXPECT_TRUE(Speak_Shape("announcer", std::vector<i16>(5000, 0), 22050).empty()) << "silence is empty";
}

TEST(Speak, AMissingProgramStopsWithTheInstallHint) {
  const char* saved = std::getenv("PATH");
  // Copied before setenv runs, since changing the environment may invalidate the pointer getenv
  // returned.
  const std::string path = saved ? saved : "";
  const std::filesystem::path cache = std::filesystem::temp_directory_path() / "vardle_speak_test";
  setenv("PATH", "/nonexistent", 1);
  SpeakContext speak;
  speak.cacheDir = cache.string();
  std::vector<i16> clip;
  std::string error;
  EXPECT_FALSE(Speak_Clip(&speak, "umpire", "Strike!", &clip, &error));
  // PATH goes back before the results are checked, so the rest of the process sees the old value
  // whatever the outcome.
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(error, "espeak-ng not found: run tools/install-deps.sh");
  // With PATH restored, the refusal must be about the voice name.
  EXPECT_FALSE(Speak_Clip(&speak, "organist", "hello", &clip, &error));
  EXPECT_EQ(error, "unknown voice \"organist\"");
  std::filesystem::remove_all(cache);
}

}  // namespace
