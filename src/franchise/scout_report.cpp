// The scouts' reports: the sentence tables and the pitch list.
#include <algorithm>
#include <cstring>

#include "base/rand.h"
#include "base/str_format.h"
#include "disc/skyfs.h"
#include "franchise/scout.h"
#include "league/ratings.h"
#include "play/pitcher.h"
#include "resource/resource.h"

namespace {

// Writes the scouting text of a player card. Scout_BuildReport returns the cached text if the
// player's key is unchanged; otherwise it seeds gRandSecond, opens the archive and runs the
// pickers that suit the player. Each picker goes through Pick to Choose, which reads a table in
// chunks, keeps the matching records and draws one sentence. The archive handle is set only while
// a report is being built, so a picker called by itself needs memory tables to find any text. The
// pitch list is separate and uses neither the tables nor the generator.
constexpr ScoutTableInfo kTables[SCOUT_TABLE_COUNT] = {
    {"SCOUTINGPITCHING.sct", 132, 2, 130, 1},  {"SCOUTINGSCRUB.sct", 176, 0, 176, 1},
    {"SCOUTINGPOTENTIAL.sct", 112, 1, 111, 1}, {"SCOUTINGOVERALL.sct", 112, 2, 108, 2},
    {"SCOUTINGSLUGGING.sct", 120, 4, 116, 0},  {"SCOUTINGHITTING.sct", 88, 2, 86, 1},
    {"SCOUTINGPOWER.sct", 128, 2, 126, 1},     {"SCOUTINGFIELDING.sct", 104, 2, 102, 2},
};
// A table is a 12-byte header with the little-endian record count at byte 8, then the records back
// to back.
constexpr u32 HEADER_SIZE = 12, COUNT_WORD = 8;
constexpr i32 NAME_SEED = 82734689;
// In an OVERALL record this byte follows the text area (2 + 108 = 110); nonzero asks for the
// plural position word.
constexpr u32 OVERALL_PLURAL = 110;

// Indexed by position 0-9; the empty entry 0 also serves positions out of range.
const char* const kSingular[10] = {"",          "pitcher",      "catcher",       "first baseman", "second baseman",
                                   "third baseman", "shortstop", "left fielder", "center fielder", "right fielder"};
const char* const kPlural[10] = {"",           "pitchers",      "catchers",       "first basemen", "second basemen",
                                 "third basemen", "shortstops", "left fielders", "center fielders", "right fielders"};
// Formatted with the name first and the position word second, so a sentence that uses the word
// must use the name before it.
const char* const kFixedFielding[4] = {
    "Great fielding, a rocket arm, and superb range make him one of the best fielders in baseball.",
    "He's got everything you'd look for in a fielder -- a solid glove, excellent range, and a strong, accurate arm.",
    "%s makes spectacular plays look routine; his quickness, soft hands, and strong arm are an asset to any team.",
    "When it comes to defense, %s might be the best overall %s in the game today.",
};

// Where the tables are read from: the open archive, or memory.
const u8* const* sMemoryTables = nullptr;
const u32* sMemorySizes = nullptr;
int sArchive = 0;

char sReport[SCOUT_REPORT_BYTES];
// Identifies the player of the cached report. The overall here is the stored byte, not the scouted
// one, and nameSum adds the first three name bytes.
struct ReportKey {
  bool valid;
  i32 id, overall, nameSum;
};
ReportKey sKey = {};

i32 B(const PlayerRecord* r, u32 at) { return PR_GetI8(r, at); }

// A table's bytes: read from memory or from the archive's entry.
struct Source {
  const u8* memory;
  u32 size;
  const char* entry;
  bool Read(u32 offset, u32 length, u8* out) const {
    // Written as a subtraction because offset + length could wrap. With size 100 and offset 90, a
    // length of 20 exceeds the 10 bytes left and is refused.
    if (offset > size || length > size - offset) return false;
    if (memory) {
      std::memcpy(out, memory + offset, length);
      return true;
    }
    return sArchive && SkyFS_ReadEntryPart(sArchive, entry, out, static_cast<i32>(offset), static_cast<i32>(length));
  }
};

Source TableSource(i32 table) {
  const char* entry = kTables[table].entry;
  // An absent memory table gets size 0, so Read refuses its header before it could turn to the
  // archive.
  if (sMemoryTables) return {sMemoryTables[table] ? sMemoryTables[table] : nullptr,
                             sMemoryTables[table] ? sMemorySizes[table] : 0, entry};
  return {nullptr, sArchive ? SkyFS_GetEntrySize(sArchive, entry) : 0, entry};
}

// A record's text is fit to format when it ends within the record and its
// only conversions are %s, at most `allowed` of them, and %%.
bool Formattable(const char* text, i32 size, i32 allowed) {
  const char* end = static_cast<const char*>(std::memchr(text, 0, static_cast<size_t>(size)));
  if (!end) return false;
  i32 count = 0;
  for (const char* c = text; c < end; ++c) {
    if (*c != '%') continue;
    // c is before the terminator, so c[1] can be read; a lone % at the end of the text reaches the
    // refusal below.
    if (c[1] == '%') {
      ++c;
    } else if (c[1] == 's') {
      if (++count > allowed) return false;
      ++c;
    } else {
      return false;
    }
  }
  return true;
}

// A record opens with signed bytes holding its conditions, and both ends of a range count: 60 and
// 75 accept 75 but not 76. SLUGGING has a second range for b, and POTENTIAL compares one flag.
bool Matches(i32 table, const u8* r, i32 a, i32 b) {
  const auto I = [&](i32 at) { return static_cast<i32>(static_cast<i8>(r[at])); };
  switch (table) {
    case SCOUT_SCRUB: return true;
    case SCOUT_POTENTIAL: return I(0) == a;
    case SCOUT_SLUGGING: return I(0) <= a && a <= I(1) && I(2) <= b && b <= I(3);
    default: return I(0) <= a && a <= I(1);
  }
}

void Choose(i32 table, const Source& source, i32 a, i32 b, const char* name, const char* const words[2], char* out,
            i32 capacity) {
  if (capacity <= 0) return;
  // Cleared first, so each later exit leaves the empty text.
  out[0] = 0;
  const ScoutTableInfo& info = kTables[table];
  u8 header[HEADER_SIZE];
  if (!source.Read(0, HEADER_SIZE, header)) return;
  const u32 count = ReadLE32(header + COUNT_WORD);
  const u32 size = static_cast<u32>(info.recordSize);
  // The header has been read, so size is at least 12 and the subtraction cannot wrap. Dividing
  // avoids overflow from a huge count: a HITTING table of 120 bytes has room for (120 - 12) / 88 =
  // 1 record.
  if (count > (source.size - HEADER_SIZE) / size) return;  // the records must fit the entry
  static char candidates[SCOUT_CANDIDATES][SCOUT_CANDIDATE_BYTES];
  static const char* plural[SCOUT_CANDIDATES];
  i32 found = 0;
  // 176 is the largest recordSize in kTables (SCRUB); a longer record needs a larger chunk.
  u8 chunk[SCOUT_CHUNK_RECORDS * 176];
  // Reading stops at the thirtieth fit record, so matches further down the table are not drawn.
  for (u32 first = 0; first < count && found < SCOUT_CANDIDATES; first += SCOUT_CHUNK_RECORDS) {
    const u32 n = std::min<u32>(SCOUT_CHUNK_RECORDS, count - first);
    if (!source.Read(HEADER_SIZE + first * size, n * size, chunk)) return;
    for (u32 i = 0; i < n && found < SCOUT_CANDIDATES; ++i) {
      const u8* r = chunk + i * size;
      const char* text = reinterpret_cast<const char*>(r + info.textOffset);
      if (!Matches(table, r, a, b) || !Formattable(text, info.textSize, info.conversions)) continue;
      // Copied because the next read overwrites chunk. The longest text area is 176 bytes, which
      // fits a candidate's 192.
      std::memcpy(candidates[found], text, std::strlen(text) + 1);
      plural[found] = table == SCOUT_OVERALL && r[OVERALL_PLURAL] ? words[1] : words[0];
      ++found;
    }
  }
  if (found == 0) return;
  // A number is drawn only when something matched, so a table without a match does not shift the
  // draws for later sentences.
  const i32 k = Rand_Int(&gRandSecond) % found;
  Str_Format(out, static_cast<size_t>(capacity), candidates[k], name, plural[k]);
}

// The player's name, terminated.
struct Name {
  char text[25];
  explicit Name(const PlayerRecord* p) {
    // A name may fill all 24 bytes without a terminator, hence the 25th.
    std::memcpy(text, PR_GetText(p, PR_NAME), 24);
    text[24] = 0;
  }
};

i32 Position(const PlayerRecord* p) {
  const i32 pos = B(p, PR_POSITION);
  return pos >= 0 && pos <= 9 ? pos : 0;
}

void Pick(i32 table, const PlayerRecord* p, i32 a, i32 b, char* out, i32 capacity) {
  const Name name(p);
  const char* words[2] = {kSingular[Position(p)], kPlural[Position(p)]};
  // FIELDING sentences take the plural, and Choose uses words[0] for every table but OVERALL.
  if (table == SCOUT_FIELDING) words[0] = kPlural[Position(p)];
  Choose(table, TableSource(table), a, b, name.text, words, out, capacity);
}

i32 ScoutedOverall(const PlayerRecord* p) { return std::clamp(Scout_GetUserOverall(p), 0, 100); }
i32 Blend(const PlayerRecord* p, i32 kind) {
  // A quarter of the first rating and three quarters of the second, cut to a whole number: 60 and
  // 80 give 15 + 60 = 75.
  return static_cast<i32>(0.25f * static_cast<f32>(StatsDB_GetAdjustedRating(p, kind, 0, 0, 0)) +
                          0.75f * static_cast<f32>(StatsDB_GetAdjustedRating(p, kind, 1, 0, 0)));
}

void Append(char* out, i32 capacity, const char* text) {
  const size_t used = std::strlen(out);
  // Nothing is added unless at least one character fits before the terminator.
  if (static_cast<i32>(used) + 1 >= capacity) return;
  Str_Format(out + used, static_cast<size_t>(capacity) - used, "%s", text);
}

}  // namespace

const ScoutTableInfo& Scout_GetTableInfo(i32 table) { return kTables[table >= 0 && table < SCOUT_TABLE_COUNT ? table : 0]; }

// Does not seed the generator, so a repeatable choice needs gRandSecond seeded by the caller. A
// table number out of range returns with out untouched.
void Scout_ChooseFromBytes(i32 table, const u8* bytes, u32 size, i32 a, i32 b, const char* name, const char* word,
                           char* out, i32 capacity) {
  if (table < 0 || table >= SCOUT_TABLE_COUNT) return;
  const char* words[2] = {word, word};
  Choose(table, Source{bytes, bytes ? size : 0, kTables[table].entry}, a, b, name, words, out, capacity);
}

// Only the pointers are kept, so both arrays must outlive their use. The cached report is dropped
// because it came from the previous source.
void Scout_SetMemoryTables(const u8* const* tables, const u32* sizes) {
  sMemoryTables = tables;
  sMemorySizes = sizes;
  sKey.valid = false;
}

void Scout_ForgetReport() { sKey.valid = false; }

const char* Scout_GetPositionWord(const PlayerRecord* player, i32 choice) {
  return choice == 3 ? kSingular[Position(player)] : kPlural[Position(player)];
}

void Scout_PickPitchingSentence(const PlayerRecord* p, char* out, i32 capacity) {
  Pick(SCOUT_PITCHING, p, ScoutedOverall(p), 0, out, capacity);
}
void Scout_PickScrubSentence(const PlayerRecord* p, char* out, i32 capacity) { Pick(SCOUT_SCRUB, p, 0, 0, out, capacity); }
void Scout_PickPotentialSentence(const PlayerRecord* p, char* out, i32 capacity) {
  // The flag needs a gap of 21 or more between scouted potential and overall: 55 and 76 give 1, 55
  // and 75 give 0.
  Pick(SCOUT_POTENTIAL, p, Scout_GetUserPotential(p) - ScoutedOverall(p) >= 21 ? 1 : 0, 0, out, capacity);
}
void Scout_PickOverallSentence(const PlayerRecord* p, char* out, i32 capacity) {
  Pick(SCOUT_OVERALL, p, ScoutedOverall(p), 0, out, capacity);
}
void Scout_PickSluggingSentence(const PlayerRecord* p, char* out, i32 capacity) {
  Pick(SCOUT_SLUGGING, p, Blend(p, 0), Blend(p, 1), out, capacity);
}
void Scout_PickHittingSentence(const PlayerRecord* p, char* out, i32 capacity) {
  Pick(SCOUT_HITTING, p, Blend(p, 0), 0, out, capacity);
}
void Scout_PickPowerSentence(const PlayerRecord* p, char* out, i32 capacity) {
  Pick(SCOUT_POWER, p, Blend(p, 1), 0, out, capacity);
}
void Scout_PickFieldingSentence(const PlayerRecord* p, char* out, i32 capacity) {
  Pick(SCOUT_FIELDING, p, B(p, PR_FIELD_RATING_1), 0, out, capacity);
}

const char* Scout_BuildReport(const PlayerRecord* player) {
  const ReportKey key = {true, PR_GetI16(player, PR_PLAYER_ID), B(player, PR_OVERALL),
                         B(player, PR_NAME) + B(player, PR_NAME + 1) + B(player, PR_NAME + 2)};
  if (sKey.valid && key.id == sKey.id && key.overall == sKey.overall && key.nameSum == sKey.nameSum) return sReport;
  sKey = key;
  sReport[0] = 0;
  const i32 o = ScoutedOverall(player), p = Scout_GetUserPotential(player), age = B(player, PR_AGE);
  // The same player, age and scouted overall give the same seed, and so the same draws. Adding,
  // dropping or reordering a draw below changes the sentences that follow.
  Rand_Seed(&gRandSecond, static_cast<u32>(B(player, PR_NAME) + B(player, PR_NAME + 1) + o + key.id * age + NAME_SEED));
  ResourceManager* resources = sMemoryTables ? nullptr : Main_GetResources();
  if (!sMemoryTables) sArchive = Resource_OpenScoutingDir(resources);
  char sentence[SCOUT_CANDIDATE_BYTES * 2];
  const auto Add = [&](void (*pick)(const PlayerRecord*, char*, i32)) {
    pick(player, sentence, static_cast<i32>(sizeof sentence));
    Append(sReport, SCOUT_REPORT_BYTES, sentence);
  };
  // The first three branches add one sentence each; the last adds the overall, slugging and
  // fielding sentences and perhaps one more. A scouted 60 with potential 70 takes the potential
  // branch at 27 and the last branch at 28.
  if (PR_IsPitcher(player)) {
    Add(Scout_PickPitchingSentence);
  } else if (B(player, PR_GENERATED) == 0 && o < 50) {
    Add(Scout_PickScrubSentence);
  } else if (p - o >= 10 && age < 28) {
    Add(Scout_PickPotentialSentence);
  } else {
    Add(Scout_PickOverallSentence);
    Add(Scout_PickSluggingSentence);
    // 0 adds the hitting sentence, 1 the power sentence, 2 neither.
    const i32 r = Rand_Int(&gRandSecond) % 3;
    if (r == 1) Add(Scout_PickPowerSentence);
    else if (r == 0) Add(Scout_PickHittingSentence);
    if (B(player, PR_FIELD_RATING_2) >= 81 && B(player, PR_FIELD_RATING_5) >= 81 && B(player, PR_FIELD_RATING_1) >= 81) {
      // k picks both the sentence and its word: only sentence 3 uses the word, and choice 3 gives
      // the singular it needs.
      const i32 k = Rand_Int(&gRandSecond) % 4;
      const Name name(player);
      Str_Format(sentence, sizeof sentence, kFixedFielding[k], name.text, Scout_GetPositionWord(player, k));
      Append(sReport, SCOUT_REPORT_BYTES, sentence);
    } else {
      Add(Scout_PickFieldingSentence);
    }
  }
  if (!sMemoryTables) {
    Resource_CloseScoutingDir(resources);
    sArchive = 0;
  }
  // Reseeded so that later users of the generator do not continue the player's fixed sequence.
  Rand_Seed(&gRandSecond, Rand_FreshSeed());
  return sReport;
}

// out must already hold terminated text, since each line is appended after what is there.
void Scout_BuildPitchList(const PlayerRecord* player, char* out) {
  if (!out) return;
  struct Pitch {
    i32 key, type, value;
  } pitches[PITCH_TYPE_COUNT];
  for (i32 t = 0; t < PITCH_TYPE_COUNT; ++t) {
    const auto S = [&](i32 k) { return StatsDB_GetPitchAttributeScaled(player, t, k, 0); };
    const i32 key = static_cast<i32>(100.0f * StatsDB_GetPitchAttribute(player, t, 2, 0));
    // Types 0 and 9 average three parts, the others two. S(4) = 80, S(1) = 0.7 and S(3) = 0.6 give
    // 100 * 2.1 / 3 = 70; without S(4) the result is 50 * 1.3 = 65.
    const i32 value = t == 0 || t == 9 ? static_cast<i32>(0.5f + 100.0f * (S(4) / 100.0f + S(1) + S(3)) / 3.0f)
                                       : static_cast<i32>(0.5f + 50.0f * (S(1) + S(3)));
    pitches[t] = {key, t, value};
  }
  // A stable sort, so pitches with equal keys stay in type order.
  std::stable_sort(pitches, pitches + PITCH_TYPE_COUNT, [](const Pitch& a, const Pitch& b) { return a.key > b.key; });
  // The keys descend, so the first one at 0 ends the list.
  for (i32 i = 0; i < 5 && pitches[i].key > 0; ++i) {
    char line[64];
    Str_Format(line, sizeof line, "\n%s:\t%d", Pitcher_GetPitchType(pitches[i].type)->name, pitches[i].value);
    Append(out, SCOUT_REPORT_BYTES, line);
  }
}
