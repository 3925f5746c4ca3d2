// Commentary fixtures: the three blocks and the speech file made by
// commentbuild from a few texts and names (tones for voices), and a test
// disc holding them, whole or damaged.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "commentbuild/commentbuild.h"
#include "discbuild/discbuild.h"
#include "skyfs_disc.h"

namespace commenttest {

// Lines 5 (one alternative), 6 (three), 8 (one of about 3 s), 9845
// (three); clip 0 a pause,
// uniform numbers 7799 + n for n = 0..9; players 1 and 4001 named.
inline CommentTexts SmallTexts() {
  CommentTexts t;
  std::string error;
  EXPECT_TRUE(CommentBuild_ParseSource("clip 0 <pause 50>\n"
                                       "clips 7799 10 number {n}\n"
                                       "line 5 Here we go\n"
                                       "line 6 A ball | Ball one | Low\n"
                                       "line 8 This is a long line of two seconds or more of speech\n"
                                       "line 9845 Hello | Good evening | Welcome\n",
                                       "small.txt", &t, &error))
      << error;
  return t;
}

inline std::vector<CommentPlayerName> SmallNames() {
  return {{1, "Fabian Halloran", "Halloran"}, {4001, "Orrin Quarrington", "Quarrington"}};
}

struct CommentDisc {
  CommentPlan plan;
  std::vector<u32> starts, lengths;
  std::vector<u8> speech;
  std::vector<u8> macro, bank, names;
};

// Every test runs in a process of its own, and voicing a few hundred lines
// with tones takes seconds in a sanitized build: the frames of a text list
// are kept in the build tree under a key of the texts and of this test
// program's file, so a relinked program (a changed builder) voices afresh.
// A kept file that does not hold exactly the texts asked for is voiced over.
inline std::map<std::string, std::vector<u8>> VoicedFrames(const std::vector<std::string>& texts) {
  struct stat exe {};
  stat("/proc/self/exe", &exe);
  u64 key = 1469598103934665603ull;
  auto mix = [&key](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) key = (key ^ static_cast<const u8*>(p)[i]) * 1099511628211ull;
  };
  const i64 stamp[3] = {static_cast<i64>(exe.st_size), static_cast<i64>(exe.st_mtim.tv_sec),
                        static_cast<i64>(exe.st_mtim.tv_nsec)};
  mix(stamp, sizeof stamp);
  for (const std::string& t : texts) mix(t.c_str(), t.size() + 1);
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
  const std::filesystem::path dir = std::filesystem::path(VARDLE_BINARY_DIR) / "tests" / "voiced_fixtures";
  const std::filesystem::path path = dir / name;

  std::map<std::string, std::vector<u8>> frames;
  auto readString = [](std::ifstream& in, std::string* s) {
    u32 n = 0;
    if (!in.read(reinterpret_cast<char*>(&n), sizeof n) || n > (64u << 20)) return false;
    s->resize(n);
    return static_cast<bool>(in.read(s->data(), n));
  };
  {
    std::ifstream in(path, std::ios::binary);
    std::string text, bytes;
    while (in && readString(in, &text) && readString(in, &bytes)) frames[text].assign(bytes.begin(), bytes.end());
    const std::set<std::string> wanted(texts.begin(), texts.end());
    bool whole = frames.size() == wanted.size();
    for (const std::string& t : wanted) whole = whole && frames.count(t) != 0;
    if (whole) return frames;
  }
  frames.clear();
  CommentVoicing voicing;
  std::string error;
  EXPECT_TRUE(CommentBuild_VoiceAll(texts, &voicing, &frames, &error)) << error;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path part = dir / (std::string(name) + "." + std::to_string(getpid()));
  {
    std::ofstream out(part, std::ios::binary);
    auto writeBytes = [&out](const void* p, u32 n) {
      out.write(reinterpret_cast<const char*>(&n), sizeof n);
      out.write(static_cast<const char*>(p), n);
    };
    for (const auto& [text, bytes] : frames) {
      writeBytes(text.data(), static_cast<u32>(text.size()));
      writeBytes(bytes.data(), static_cast<u32>(bytes.size()));
    }
  }
  std::filesystem::rename(part, path, ec);  // whole or not at all
  if (ec) std::filesystem::remove(part, ec);
  return frames;
}

// The disc of a source text and names, voiced with tones.
inline CommentDisc DiscOf(const CommentTexts& texts, const std::vector<CommentPlayerName>& names) {
  CommentDisc d;
  std::string error;
  EXPECT_TRUE(CommentBuild_Plan(texts, names, &d.plan, &error)) << error;
  std::vector<std::string> distinct;
  for (const std::string& t : d.plan.clipText)
    if (!t.empty()) distinct.push_back(t);
  const std::map<std::string, std::vector<u8>> frames = VoicedFrames(distinct);
  CommentBuild_SpeechFile(d.plan, frames, &d.speech, &d.starts, &d.lengths);
  d.macro = CommentBuild_MacroBlock(d.starts, d.lengths);
  d.bank = CommentBuild_BankBlock(d.plan.lines);
  d.names = CommentBuild_NamesBlock(d.plan.names);
  return d;
}

inline CommentDisc DiscOf(const char* source, const std::vector<CommentPlayerName>& names = {}) {
  CommentTexts t;
  std::string error;
  EXPECT_TRUE(CommentBuild_ParseSource(source, "fixture.txt", &t, &error)) << error;
  return DiscOf(t, names);
}

inline CommentDisc SmallDisc() { return DiscOf(SmallTexts(), SmallNames()); }

// Mounts a disc with AUDIO\COMMENT.DIR of the given entries (an empty
// entry is left out) and AUDIO\COMMENT.BIN. -> 1 when mounted.
inline int MountCommentDisc(const std::vector<u8>& macro, const std::vector<u8>& bank, const std::vector<u8>& names,
                            const std::vector<u8>& speech, bool withArchive = true) {
  std::vector<DirArchiveEntry> entries;
  if (!macro.empty()) entries.push_back({"CommentMacro.xml.bin", macro});
  if (!bank.empty()) entries.push_back({"CommentBank.xml.bin", bank});
  if (!names.empty()) entries.push_back({"UniqueNameList.xml.bin", names});
  std::vector<DiscFile> files = {{"AUDIO/COMMENT.BIN", speech.empty() ? std::vector<u8>(2048, 0) : speech},
                                 {"SYSTEM.CNF", std::vector<u8>(16, ' ')}};
  if (withArchive) files.push_back({"AUDIO/COMMENT.DIR", DiscBuild_MakeDirArchive(entries)});
  return TestDisc_Mount(files);
}

inline int MountCommentDisc(const CommentDisc& d) { return MountCommentDisc(d.macro, d.bank, d.names, d.speech); }

}  // namespace commenttest
