// Speech files: clips laid one after another in whole 2048-byte sectors,
// found through a clip table, a relocatable block of one record
// {start sector, length in bytes, 0} per clip id, kept as an entry of a
// ".dir" archive (docs/formats/speechfile.md). The ballpark's organ and
// announcer and the commentary read their clips this way.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

inline constexpr u32 SPEECHFILE_RATE = 24000;   // every clip's sample rate
inline constexpr u32 SPEECHFILE_SECTOR = 2048;
inline constexpr u32 SPEECHFILE_MAX_SAMPLES = 8 * SPEECHFILE_RATE;  // a voice plays at most 8 s
inline constexpr u32 SPEECHFILE_RECORD_BYTES = 12;

// Where one clip comes from (a line of a speech list).
struct SpeechSource {
  i32 id = -1;
  std::string kind;  // "announcer" or "umpire" (voiced text), "organ", "synth" (a recipe), "wav" (a file)
  std::string text;  // the words, the recipe or the path
  i32 line = 0;      // in the list, for messages
};

// A speech list: "clips N", "entry NAME", then one line per clip:
// "ID KIND TEXT". -> false with "LINE: reason" in *error.
struct SpeechList {
  i32 clips = 0;
  std::string entry;
  std::vector<SpeechSource> sources;
};
bool SpeechFile_ParseList(const std::string& text, SpeechList* out, std::string* error);

// Writes the speech file and its archive: clip i (24,000 Hz samples; an
// empty vector is an empty clip of length 0) encoded with the end flag on
// its last frame, from its own sector, gapless. -> false with a message
// when a clip passes 8 s or the entry name does not fit.
bool SpeechFile_Build(const std::vector<std::vector<i16>>& clips, const std::string& entryName,
                      std::vector<u8>* archive, std::vector<u8>* speech, std::string* error);
// The clip table block alone: an 8-byte relocation header (word 1 the
// offset of the step list), the records, then the step list's end mark.
std::vector<u8> SpeechFile_ClipTable(const std::vector<u32>& starts, const std::vector<u32>& lengths);

struct SpeakContext;
// Renders every source of a list into clips (24,000 Hz; unlisted ids
// empty): voiced text through `speak`, organ cues composed from id + 1,
// recipes of our synthesizer (seeded
// by id + 1, rendered at 22,050 Hz and resampled), WAV files relative to
// `baseDir`. -> false with "LINE: reason" in *error.
bool SpeechFile_Render(const SpeechList& list, const std::string& baseDir, SpeakContext* speak,
                       std::vector<std::vector<i16>>* clips, std::string* error);
