// The memory-card builder: writes a card (a folder, or the memory card of
// the card library) for tests and fuzz seeds: formatted or not, saves with
// given names and data files, partial and damaged directories, and another
// game's directory as filler. Formatted cards are written through the card
// library, so their files carry the console clock's times.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct CardBuildSave {
  std::string name;      // the save's name, kind letter first ("FFranc1")
  u32 dataBytes = 1024;  // the data file's size (bytes drawn from the name)
  bool dataFile = true;  // false: a partial directory without its data file
  std::vector<u8> bytes; // the data file itself when not empty (dataBytes unused)
};

// A settings file ("OOptions"): the default settings record, a user block
// of `records` slots (U = 596 N + 8448 + 136 N; 0 slots: U = 0) with the
// named profiles in use, `created` created players in use, `highScores`
// named entries of the high-score table; then its check word, unless
// broken, and `sizeChange` bytes added (or cut) at the end.
struct CardBuildSettings {
  u32 records = 10;
  std::vector<std::string> profiles;
  int created = 0;
  int highScores = 10;
  bool brokenWord = false;
  i32 sizeChange = 0;
};

struct CardBuildSpec {
  bool formatted = true;
  std::vector<CardBuildSave> saves;
  // Directory names after the prefix that the game lists as damaged (over
  // 8 characters, or bytes outside printable ASCII); each holds icon.sys.
  std::vector<std::string> damaged;
  // Another game's directories: name and the KB of their one file.
  std::vector<std::pair<std::string, u32>> filler;
};

// The save icon of the sample disc: a 64 x 64 picture, "VICO", u16 width,
// u16 height, u32 pixel format 1 (16-bit 1-5-5-5), u32 reserved, then the
// pixels row by row, little endian.
std::vector<u8> CardBuild_Icon();
// The bytes of a save's data file. A save of the persistent image's size
// carries a correct check word.
std::string CardBuild_SaveData(const CardBuildSave& save);
// The data file of a settings file.
std::vector<u8> CardBuild_SettingsFile(const CardBuildSettings& settings);
// Parses "records=10,profiles=USER0+USER1,created=2,scores=10,broken,size=-1"
// (every key optional) -> 1, or 0 for a key it does not know.
int CardBuild_ParseSettings(const std::string& text, CardBuildSettings* out);
// `count` saves of a kind letter with the game's default names (FFranc1 ...).
void CardBuild_AddDefaultSaves(CardBuildSpec* spec, char letter, int count, u32 dataBytes);
// Writes the card into the folder (made when missing), or, with folder
// null, into a fresh memory card. -> 1, or 0 with the cause on stderr.
int CardBuild_Write(const CardBuildSpec& spec, const char* folder);
