// Commentary fixtures: the three blocks and the speech file made by
// commentbuild from a few texts and names (tones for voices), and a test
// disc holding them, whole or damaged.
#pragma once

#include <gtest/gtest.h>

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

// The disc of a source text and names, voiced with tones.
inline CommentDisc DiscOf(const CommentTexts& texts, const std::vector<CommentPlayerName>& names) {
  CommentDisc d;
  std::string error;
  EXPECT_TRUE(CommentBuild_Plan(texts, names, &d.plan, &error)) << error;
  std::vector<std::string> distinct;
  for (const std::string& t : d.plan.clipText)
    if (!t.empty()) distinct.push_back(t);
  CommentVoicing voicing;
  std::map<std::string, std::vector<u8>> frames;
  EXPECT_TRUE(CommentBuild_VoiceAll(distinct, &voicing, &frames, &error)) << error;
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
