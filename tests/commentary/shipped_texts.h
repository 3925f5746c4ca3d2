// The commentary texts the sample disc is built from (data/commentary/*.txt,
// read in name order as the builder reads them), with the ids whose text is
// not empty: what the coverage tests check the selectors' ids against.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commentbuild/commentbuild.h"

struct ShippedTexts {
  CommentTexts texts;
  std::set<i32> lines, clips;  // ids with a text
  std::string error;           // the first source that did not parse, with its reason
};

inline ShippedTexts ReadShippedTexts() {
  ShippedTexts out;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(VARDLE_SOURCE_DIR "/data/commentary"))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f);
    std::stringstream text;
    text << in.rdbuf();
    if (!CommentBuild_ParseSource(text.str(), f.filename().string(), &out.texts, &out.error)) {
      out.error = f.filename().string() + ": " + out.error;
      return out;
    }
  }
  for (const CommentLineText& t : out.texts.lines)
    if (!t.alternatives.empty() && !t.alternatives[0].empty()) out.lines.insert(t.id);
  for (const CommentClipText& t : out.texts.clips)
    if (!t.text.empty()) out.clips.insert(t.id);
  return out;
}
