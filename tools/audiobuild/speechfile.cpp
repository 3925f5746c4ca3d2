// Speech files and their clip tables (docs/formats/speechfile.md).
#include "audiobuild/speechfile.h"

#include <cstdlib>
#include <sstream>

#include "audiobuild/adpcm_encode.h"
#include "audiobuild/organ_cue.h"
#include "discbuild/discbuild.h"

namespace {

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  // A blank string has no first character to keep, and going on would pass npos to substr.
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool ParseCount(const std::string& word, long low, long high, long* out) {
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  // strtol reads an empty word as 0 with *end at the terminator, so emptiness needs its own test.
  // Numbers too big for a long come back clamped and fail the range test.
  if (word.empty() || *end != '\0' || v < low || v > high) return false;
  *out = v;
  return true;
}

}  // namespace

// Reads "clips N", "entry NAME" and "ID KIND WHAT" lines into a local list, so *out is untouched
// on failure. Ids may come in any order or be left out.
bool SpeechFile_ParseList(const std::string& text, SpeechList* out, std::string* error) {
  SpeechList list;
  std::vector<bool> seen;
  std::istringstream in(text);
  std::string raw;
  i32 lineNumber = 0;
  auto fail = [&](const std::string& why) {
    *error = std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNumber;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string first, kind;
    words >> first;
    std::string rest;
    std::getline(words, rest);
    rest = Trim(rest);
    if (first == "clips") {
      long n = 0;
      // A non-zero count means one was already read. Refusing a second keeps the size of seen in
      // step with the ids accepted below.
      if (list.clips != 0 || !ParseCount(rest, 1, 65535, &n)) return fail("bad or repeated clip count");
      list.clips = static_cast<i32>(n);
      seen.assign(static_cast<size_t>(n), false);
      continue;
    }
    if (first == "entry") {
      if (!list.entry.empty() || rest.empty() || rest.size() > 24) return fail("bad or repeated entry name");
      list.entry = rest;
      continue;
    }
    long id = 0;
    if (list.clips == 0) return fail("the clip count comes first");
    if (!ParseCount(first, 0, list.clips - 1, &id)) return fail("clip id outside 0-" + std::to_string(list.clips - 1));
    if (seen[static_cast<size_t>(id)]) return fail("clip " + std::to_string(id) + " listed twice");
    seen[static_cast<size_t>(id)] = true;
    // The kind is the next word and the remainder keeps its inner spaces: "12 umpire Strike three"
    // gives id 12, kind "umpire" and "Strike three".
    std::istringstream body(rest);
    body >> kind;
    std::string what;
    std::getline(body, what);
    what = Trim(what);
    if (kind != "announcer" && kind != "umpire" && kind != "synth" && kind != "wav" && kind != "organ")
      return fail("unknown kind \"" + kind + "\"");
    if (what.empty()) return fail("nothing to say or play");
    if (kind == "organ" && !OrganCue_IsKind(what)) return fail("an organ cue is a jingle, chant or song");
    list.sources.push_back({static_cast<i32>(id), kind, what, lineNumber});
  }
  // These faults belong to the whole list, so the message carries no line number.
  if (list.clips == 0 || list.entry.empty()) {
    *error = "the list needs a clip count and an entry name";
    return false;
  }
  *out = std::move(list);
  return true;
}

std::vector<u8> SpeechFile_ClipTable(const std::vector<u32>& starts, const std::vector<u32>& lengths) {
  // Word 1 points past the records at a step list of its end mark alone:
  // nothing to relocate, and the readers find the record count there.
  const size_t listAt = 8 + starts.size() * SPEECHFILE_RECORD_BYTES;
  // Zero fill leaves word 0 and the last 4 bytes of each 12-byte record at 0. Two such records put
  // the step list at 8 + 24 = 32 and make the block 34 bytes.
  std::vector<u8> block(listAt + 2, 0);
  WriteLE32(&block[4], static_cast<u32>(listAt));
  WriteLE16(&block[listAt], 0x8000);
  for (size_t i = 0; i < starts.size(); ++i) {
    // Each record opens with the start and then the length. The literal 12 must agree with
    // SPEECHFILE_RECORD_BYTES, and lengths needs an item for each start.
    WriteLE32(&block[8 + i * 12], starts[i]);
    WriteLE32(&block[8 + i * 12 + 4], lengths[i]);
  }
  return block;
}

bool SpeechFile_Build(const std::vector<std::vector<i16>>& clips, const std::string& entryName,
                      std::vector<u8>* archive, std::vector<u8>* speech, std::string* error) {
  std::vector<u32> starts, lengths;
  speech->clear();
  for (size_t i = 0; i < clips.size(); ++i) {
    const std::vector<i16>& s = clips[i];
    if (s.size() > SPEECHFILE_MAX_SAMPLES) {
      *error = "clip " + std::to_string(i) + " lasts more than 8 s";
      return false;
    }
    // Starts are counted in sectors, lengths in bytes. The division is exact because the data is
    // padded to a whole sector after each clip.
    starts.push_back(static_cast<u32>(speech->size() / SPEECHFILE_SECTOR));
    // An empty clip still gets a record, so later clips keep their index, but it takes no sectors.
    if (s.empty()) {
      lengths.push_back(0);
      continue;
    }
    const std::vector<u8> frames = Adpcm_Encode(s.data(), s.size());
    lengths.push_back(static_cast<u32>(frames.size()));
    speech->insert(speech->end(), frames.begin(), frames.end());
    // Rounds up to a whole sector, so one sector and one byte become two. The length recorded
    // above excludes this padding.
    speech->resize((speech->size() + SPEECHFILE_SECTOR - 1) / SPEECHFILE_SECTOR * SPEECHFILE_SECTOR, 0);
  }
  return DiscBuild_WriteDirArchive({{entryName, SpeechFile_ClipTable(starts, lengths)}}, {}, archive, error);
}
