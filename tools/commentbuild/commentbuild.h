// The commentary's disc files, built from authored texts and the league's
// names: the archive "AUDIO\COMMENT.DIR" (the clip table, the comment bank
// and the spoken names, each a relocatable block) and the speech file
// "AUDIO\COMMENT.BIN" (every clip's ADPCM frames from a whole sector), with
// the clip-text table beside them on the host. Formats:
// docs/formats/commentsrc.md.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/types.h"

inline constexpr i32 COMMENTBUILD_CLIPS = 17349;
inline constexpr i32 COMMENTBUILD_LINES = 10020;
inline constexpr i32 COMMENTBUILD_NAME_RECORDS = 2246;
inline constexpr i32 COMMENTBUILD_MAX_ALTERNATIVES = 255;

// ---- The authored texts ----
struct CommentClipText {
  i32 id;
  std::string text;
  std::string where;  // "file:line", for messages
};
struct CommentLineText {
  i32 id;
  std::vector<std::string> alternatives;
  std::string where;
};
struct CommentTexts {
  std::map<std::string, std::vector<std::string>> orders;  // named word lists
  std::vector<CommentClipText> clips;
  std::vector<CommentLineText> lines;
};
// Adds one source file's entries. -> false with "where: reason".
bool CommentBuild_ParseSource(const std::string& text, const std::string& fileName, CommentTexts* out,
                              std::string* error);

// ---- Names ----
struct CommentPlayerName {
  i32 playerId;
  std::string full, family;
};
// The league builder's "ID First Last" lines. -> false with a message.
bool CommentBuild_ParseNames(const std::string& text, std::vector<CommentPlayerName>* out, std::string* error);
// The name record of a player id: ids 0-2213 their own, 4000-4027 the id
// - 1786; -1 for any other.
i32 CommentBuild_NameRecord(i32 playerId);

// ---- The plan: which clip says what ----
struct CommentNameRecord {
  i16 fixed[5] = {-1, -1, -1, -1, -1};  // uses 13-17
  u16 mask = 0;                          // bit 15 - u: a variant for use u
  std::vector<i16> variants;             // in order of increasing use
};
struct CommentLinePlan {
  i32 first = 0;
  i32 count = 0;  // 0: nothing authored, the line is silent
};
struct CommentPlan {
  std::vector<std::string> clipText;   // COMMENTBUILD_CLIPS; "" an empty clip
  std::vector<CommentLinePlan> lines;  // COMMENTBUILD_LINES
  std::vector<CommentNameRecord> names;  // COMMENTBUILD_NAME_RECORDS
  i32 rawClips = 0, lineClips = 0, nameClips = 0;
};
// Raw clips keep their ids; each line's alternatives take the first run
// of free ids; then each player's full and family name take free ids. ->
// false naming the entry: an id given twice or outside its space, 0 or
// more than 255 alternatives, or more clips than the table holds.
bool CommentBuild_Plan(const CommentTexts& texts, const std::vector<CommentPlayerName>& names, CommentPlan* out,
                       std::string* error);

// ---- The blocks ----
// A relocatable block: the payload at byte 8, its words at `pointers`
// (payload offsets, ascending) marked in the step list.
std::vector<u8> CommentBuild_RelocBlock(const std::vector<u8>& payload, const std::vector<u32>& pointers);
// The clip table: {start sector, length, 0} per clip.
std::vector<u8> CommentBuild_MacroBlock(const std::vector<u32>& starts, const std::vector<u32>& lengths);
// The bank: payload word 1 -> entries {count, list}, each list {0, first}.
std::vector<u8> CommentBuild_BankBlock(const std::vector<CommentLinePlan>& lines);
// The names: payload word 0 -> records, then the variant lists.
std::vector<u8> CommentBuild_NamesBlock(const std::vector<CommentNameRecord>& records);
// The archive of the three blocks.
bool CommentBuild_Archive(const std::vector<u8>& macro, const std::vector<u8>& bank, const std::vector<u8>& names,
                          std::vector<u8>* archive, std::string* error);
// The clip-text table: "clip ID TEXT" per clip with a text, "line ID FIRST
// COUNT" per authored line.
std::string CommentBuild_TextTable(const CommentPlan& plan);

// ---- Voicing ----
struct CommentVoicing {
  std::string mode = "tone";  // "tone" or "espeak"
  std::string cacheDir;       // espeak: where voiced clips are kept
  i32 workers = 2;            // espeak: worker processes
  i32 voiced = 0, cached = 0; // espeak: clips voiced now, taken from the cache
};
// A deterministic tone standing for a text: 200 ms + 50 ms a character
// (at most 8 s), its pitch from the text's hash; "<pause MS>" is silence.
std::vector<i16> CommentBuild_Tone(const std::string& text);
// Each distinct text's ADPCM frames (24,000 Hz, end flag on the last).
bool CommentBuild_VoiceAll(const std::vector<std::string>& texts, CommentVoicing* voicing,
                           std::map<std::string, std::vector<u8>>* frames, std::string* error);
// The speech file from the plan: clip i's frames from its own sector,
// gapless, an empty clip taking none. -> starts and lengths of every clip.
void CommentBuild_SpeechFile(const CommentPlan& plan, const std::map<std::string, std::vector<u8>>& frames,
                             std::vector<u8>* speech, std::vector<u32>* starts, std::vector<u32>* lengths);

// The whole build into memory: archive, speech file, text table.
struct CommentBuildOutput {
  std::vector<u8> archive, speech;
  std::vector<u8> macro, bank, names;  // the archive's blocks
  std::string textTable;
  CommentPlan plan;
};
bool CommentBuild_Build(const CommentTexts& texts, const std::vector<CommentPlayerName>& names,
                        CommentVoicing* voicing, CommentBuildOutput* out, std::string* error);
