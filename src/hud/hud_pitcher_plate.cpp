// The pitcher's plate: his season line by the situation, and a note per
// best pitch with a word for how good it is. The words are drawn when the
// plate goes up (inside the game step of its cue) and kept per row of the
// description table and band, so a pitcher's word always fits his band and
// never changes while a plate is up; the plate's answers only read them.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/shell_entries.h"
#include "game/game.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/hud_panels.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "league/statfield.h"
#include "league/statsdb.h"
#include "play/pitcher.h"
#include "roster/lineup.h"
#include "screens/leader_stats.h"
#include "screens/listview.h"

namespace {

// Sizes the kind-to-row table and bounds the search in BestKinds, so a new kind needs an entry in
// kRowOfKind as well.
constexpr i32 PITCH_KINDS = 17;
constexpr i32 DESCRIPTION_ROWS = 9;
constexpr i32 MAX_BANDS = 5;
constexpr i32 NAME_BYTES = 24;
constexpr i32 NAME_WIDTH = 225;

// One value range and the words that suit it. Only the first count entries of words are filled and
// the rest are null, so count must match the list or a draw could pick a null word.
struct Band {
  i32 low, high;  // value x 100, inclusive
  const char* words[5];
  i32 count;
};
// The bands for one family of pitches. Unused trailing bands are zero-filled and would match a
// value of 0, so searches must stop at bandCount.
struct DescriptionRow {
  i32 attribute;  // the attribute whose value picks the band
  Band bands[MAX_BANDS];
  i32 bandCount;
};

// clang-format off
const DescriptionRow kRows[DESCRIPTION_ROWS] = {
    {4, {{97, 100, {"Scorching", "High 90's", "Devastating", "Overpowering"}, 4},
         {94, 96, {"Mid 90's", "Smoking", "Powerful", "Riding", "Blazing"}, 5},
         {90, 93, {"Low 90's", "Strong", "Good", "Live"}, 4},
         {85, 89, {"Decent", "Adequate", "Sinking", "Sneaky"}, 4},
         {0, 84, {"Deceptive", "Average"}, 2}}, 5},
    {3, {{85, 100, {"Wicked", "Nasty", "Devastating", "Vicious"}, 4},
         {70, 84, {"Sharp", "Hard", "Biting", "Great", "Impressive"}, 5},
         {51, 69, {"Good", "Above average", "Nice"}, 3},
         {0, 50, {"Decent", "Adequate", "Average"}, 3}}, 4},
    {3, {{85, 100, {"Wicked", "Nasty", "Devastating", "Outstanding", "Vicious"}, 5},
         {70, 84, {"Great", "Stunning", "Sweeping", "Excellent", "Sharp"}, 5},
         {51, 69, {"Solid", "Good", "Above average", "Nice"}, 4},
         {0, 50, {"Decent", "Adequate", "Average"}, 3}}, 4},
    {3, {{85, 100, {"Wicked", "Remarkable", "Outstanding", "Masterful"}, 4},
         {70, 84, {"Great", "Excellent", "Deceptive"}, 3},
         {51, 69, {"Good", "Above average", "Solid", "Nice"}, 4},
         {0, 50, {"Decent", "Adequate", "Average"}, 3}}, 4},
    {3, {{75, 100, {"Baffling", "Wicked", "Devastating", "Nasty"}, 4},
         {51, 74, {"Excellent", "Devious", "Good"}, 3},
         {0, 80, {"Decent", "Adequate", "Average"}, 3}}, 3},
    {3, {{75, 100, {"Baffling", "Great"}, 2},
         {51, 74, {"Good", "Unpredictable"}, 2},
         {0, 50, {"Decent"}, 1}}, 3},
    {3, {{85, 100, {"Wicked", "Devastating", "Outstanding", "Incredible"}, 4},
         {70, 84, {"Hard", "Sharp", "Excellent", "Heavy", "Great"}, 5},
         {51, 69, {"Solid", "Good", "Above average", "Nice"}, 4},
         {0, 50, {"Decent", "Adequate", "Average"}, 3}}, 4},
    {3, {{75, 100, {"Nasty", "Wicked", "Devastating", "Outstanding", "Brutal"}, 5},
         {51, 74, {"Excellent", "Great", "Deceptive"}, 3},
         {0, 50, {"Decent", "Adequate", "Average"}, 3}}, 3},
    {3, {{80, 100, {"Nasty", "Wicked", "Unhittable", "Devastating", "Excellent"}, 5},
         {51, 79, {"Sharp", "Excellent", "Good"}, 3},
         {0, 50, {"Decent", "Average"}, 2}}, 3},
};
// clang-format on

// The row of each pitch kind: kinds 9-16 use their family's row.
constexpr i32 kRowOfKind[PITCH_KINDS] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 7, 2, 2, 3, 3, 2, 1};

// The word kept per row and band (-1: none yet); forgotten with each game's HUD.
i32 sWord[DESCRIPTION_ROWS][MAX_BANDS];

// The best and second-best kinds by attribute 1 + attribute 3 (ties keep
// the earlier kind); -1 when the pitcher has none.
void BestKinds(const PlayerRecord* r, i32* best, i32* second) {
  *best = *second = -1;
  // Both start at zero, but the index tests below decide whether a place is still empty.
  f32 bestRating = 0.0f, secondRating = 0.0f;
  for (i32 kind = 0; kind < PITCH_KINDS; ++kind) {
    const f32 rating = StatsDB_GetPitchAttribute(r, kind, 1, 0) + StatsDB_GetPitchAttribute(r, kind, 3, 0);
    // A kind without a positive rating is not a candidate, so a pitcher with one rated pitch gets
    // second = -1 and one with none gets -1 for both.
    if (rating <= 0.0f) continue;
    // A new best pushes the old one down to second. With ratings 1.2, 1.5 and 1.5 for kinds 0, 1
    // and 2, kind 1 displaces kind 0, then kind 2 fails the strict test against 1.5 but beats 1.2,
    // giving best 1 and second 2.
    if (*best < 0 || rating > bestRating) {
      *second = *best;
      secondRating = bestRating;
      *best = kind;
      bestRating = rating;
    } else if (*second < 0 || rating > secondRating) {
      *second = kind;
      secondRating = rating;
    }
  }
}

// The band of a kind's row holding his value; -1 for none.
i32 BandOf(const PlayerRecord* r, i32 kind) {
  const DescriptionRow& row = kRows[kRowOfKind[kind]];
  // Rounds to a whole number of hundredths, since the bands are inclusive integer ranges. In row
  // 0, 0.876 becomes 88 and falls in the 85-89 band, while 0.896 becomes 90 and moves up to 90-93.
  const i32 value = static_cast<i32>(100.0f * StatsDB_GetPitchAttribute(r, kind, row.attribute, 1) + 0.5f);
  for (i32 b = 0; b < row.bandCount; ++b)
    if (value >= row.bands[b].low && value <= row.bands[b].high) return b;
  // Reached when the value lies outside the row's ranges, such as above 100; callers then leave
  // the pitch without a word.
  return -1;
}

// Draws a word only if this row and band has none yet. Kinds of one family share the entry: kinds
// 0 and 9 both use row 0, so in the same band they show the same word. The line argument is only
// passed on to the random draw.
void ChooseWord(const PlayerRecord* r, i32 kind, i32 line) {
  if (kind < 0) return;
  const i32 band = BandOf(r, kind);
  if (band < 0) return;
  const i32 row = kRowOfKind[kind];
  // The remainder keeps the index inside the filled part of the band's word list. A word already
  // kept costs no random draw.
  if (sWord[row][band] < 0) sWord[row][band] = Game_RandomInt("HUD", line) % kRows[row].bands[band].count;
}

// Looks the word up without drawing, so it can be called on every screen request without touching
// the game's random numbers. It gives null when the value has no band or no word was chosen for
// it.
const char* WordOf(const PlayerRecord* r, i32 kind) {
  const i32 band = BandOf(r, kind);
  if (band < 0) return nullptr;
  const i32 row = kRowOfKind[kind];
  const i32 word = sWord[row][band];
  return word < 0 ? nullptr : kRows[row].bands[band].words[word];
}

// Adds one line at the end of out, which must already be a terminated string. A missing kind or
// word adds nothing, so a plate formatted before its words are chosen simply lacks the note.
void AppendNote(char* out, i32 size, const PlayerRecord* r, i32 kind) {
  if (kind < 0) return;
  const char* word = WordOf(r, kind);
  if (!word) return;
  // One byte longer than the stored field and zero-filled, so a name that uses the full width is
  // still terminated.
  char name[sizeof(PitchType::name) + 1] = {};
  std::memcpy(name, Pitcher_GetPitchType(kind)->name, sizeof(PitchType::name));
  const std::size_t at = std::strlen(out);
  // Stops when only the terminator fits; otherwise snprintf cuts the note to the space left.
  if (static_cast<i32>(at) >= size - 1) return;
  std::snprintf(out + at, static_cast<std::size_t>(size) - at, "- %s %s\n", word, name);
}

// Looked up afresh on each call, so the answer follows the current fielding side and pitcher. The
// result can be null and callers test for it.
const PlayerRecord* PlatePitcher() { return Lineup_GetPlayerFromPosition(gHud.fieldingSide, 1); }

// Shared by the uniform number and the notes, so each of those answers overwrites the other's
// text.
char sPlateText[2048];

void* Text(const char* text) { return Screen_ReplyText(text); }

}  // namespace

// Must run before the first words are chosen: static storage starts at 0, which is a valid word
// index, and only -1 makes ChooseWord draw.
void HUD_ResetPitchWords() {
  for (auto& row : sWord)
    for (i32& w : row) w = -1;
}

// Has to run before the notes are formatted, because the formatters only read kept words. The best
// pitch goes first, so when both pitches share a row and band its draw settles the word for both.
void HUD_ChoosePitchWords(const PlayerRecord* pitcher) {
  if (!pitcher) return;
  i32 best, second;
  BestKinds(pitcher, &best, &second);
  ChooseWord(pitcher, best, HUD_DRAW_PITCH_WORD_BEST);
  ChooseWord(pitcher, second, HUD_DRAW_PITCH_WORD_SECOND);
}

// Appends to out rather than replacing it. Neither this nor its second-pitch counterpart checks
// player or clears the buffer; HUD_FormatPitcherNotes does both first.
void HUD_FormatBestPitch(const PlayerRecord* player, char* out, i32 size) {
  i32 best, second;
  BestKinds(player, &best, &second);
  AppendNote(out, size, player, best);
}

void HUD_FormatSecondPitch(const PlayerRecord* player, char* out, i32 size) {
  i32 best, second;
  BestKinds(player, &best, &second);
  AppendNote(out, size, player, second);
}

// Builds the notes by successive appends: the best pitch, then either leader stats for staff role
// 'C' or the second pitch for other roles. A null player leaves an empty string.
void HUD_FormatPitcherNotes(const PlayerRecord* player, char* out, i32 size) {
  if (size <= 0) return;
  out[0] = 0;
  if (!player) return;
  HUD_FormatBestPitch(player, out, size);
  if (PR_GetChar(player, PR_STAFF_ROLE) == 'C') {
    // Both lists end with a zero entry.
    static const i32 kFields[] = {267, 268, 0};
    static const i32 kMarks[] = {1, 0};
    StatTable_AppendLeaderStats(player, kFields, kMarks, out, size);
  } else {
    HUD_FormatSecondPitch(player, out, size);
  }
}

// Fills title and value together whichever of the pair was asked for, so both fields follow the
// same choice of statistic. Both buffers must hold capacity bytes, and both stay empty for a null
// record or an unlisted object.
void HUD_FormatPitcherStat(char* title, char* value, i32 capacity, const PlayerRecord* r, u16 object) {
  const auto n = static_cast<std::size_t>(capacity);
  title[0] = value[0] = 0;
  if (!r) return;
  switch (object) {
    case SYM_StatTitle1_Field:
    case SYM_StatsValue1_Field:
      if (GStats_IsStarterPitching()) {
        std::snprintf(title, n, "Starts");
        std::snprintf(value, n, "%d", PR_GetI8(r, PR_GAMES_STARTED));
      } else {
        std::snprintf(title, n, "Games");
        std::snprintf(value, n, "%d", PR_GetI8(r, PR_GAMES_PITCHED));
      }
      break;
    case SYM_StatTitle2_Field:
    case SYM_StatsValue2_Field:
      // Role 'C' shows saves in any situation; other pitchers show them only in a save situation
      // and their win-loss record otherwise.
      if (PR_GetChar(r, PR_STAFF_ROLE) == 'C' || GStats_IsSaveSituation()) {
        std::snprintf(title, n, "Saves");
        std::snprintf(value, n, "%d", PR_GetI8(r, PR_SAVES));
      } else {
        std::snprintf(title, n, "W-L");
        std::snprintf(value, n, "%d-%d", PR_GetI8(r, PR_WINS), PR_GetI8(r, PR_LOSSES));
      }
      break;
    case SYM_StatTitle3_Field:
    case SYM_StatsValue3_Field:
      std::snprintf(title, n, "ERA");
      std::snprintf(value, n, "%4.2f", static_cast<double>(StatsDB_GetPlayerFieldFloat(r, StatField::ERA)));
      break;
    case SYM_StatTitle4_Field:
    case SYM_StatsValue4_Field: {
      std::snprintf(title, n, "Innings");
      // The digit after the point counts extra outs, not tenths: 45 innings and 2 outs print as
      // "45.2", and 45 with no extra outs prints as "45".
      const i32 thirds = PR_GetI8(r, PR_EXTRA_OUTS);
      if (thirds)
        std::snprintf(value, n, "%d.%d", PR_GetI16(r, PR_INNINGS), thirds);
      else
        std::snprintf(value, n, "%d", PR_GetI16(r, PR_INNINGS));
      break;
    }
    case SYM_StatTitle5_Field:
    case SYM_StatsValue5_Field:
      std::snprintf(title, n, "Hits");
      std::snprintf(value, n, "%d", PR_GetI16(r, PR_HITS_ALLOWED));
      break;
    case SYM_StatTitle6_Field:
    case SYM_StatsValue6_Field:
      std::snprintf(title, n, "Walks");
      std::snprintf(value, n, "%d", PR_GetI16(r, PR_WALKS_ALLOWED));
      break;
    case SYM_StatTitle7_Field:
    case SYM_StatsValue7_Field:
      std::snprintf(title, n, "Strikeouts");
      std::snprintf(value, n, "%d", PR_GetI16(r, PR_STRIKEOUTS_PITCHED));
      break;
    default: break;
  }
}

// The picture and logo are settled first because they answer other kinds of request; everything
// after them is text only. The pitcher may be null, in which case the text fields come back empty.
void* HUD_AnswerPitcherPlate(const ScreenMessage& m) {
  const PlayerRecord* r = PlatePitcher();
  switch (m.object) {
    case SYM_PlayerPicture1_Rect:
      if (m.kind == SYM_spriteInfoRequest && r) Shell_DrawPlayerPortrait(static_cast<FlashRtcObject*>(m.reply), r);
      return nullptr;
    case SYM_PitcherTeamLogo: {
      const i32 team = Lineup_GetTeam(gHud.fieldingSide);
      if (m.kind == SYM_intDataRequest) return Screen_ReplyInt(team);
      if (m.kind == SYM_spriteInfoRequest) Shell_DrawTeamIcon(team, static_cast<FlashRtcObject*>(m.reply));
      return nullptr;
    }
    default: break;
  }
  if (m.kind != SYM_stringDataRequest) return nullptr;
  // Relies on the numeric order of the symbol ids: the titles must come before the values, with
  // both groups inside this range. The same order lets the comparison below pick title or value.
  if (m.object >= SYM_StatTitle1_Field && m.object <= SYM_StatsValue7_Field) {
    char title[32], value[32];
    HUD_FormatPitcherStat(title, value, sizeof title, r, m.object);
    return Text(m.object <= SYM_StatTitle7_Field ? title : value);
  }
  switch (m.object) {
    case SYM_PitcherNumber_Field:
      if (!r) return Text("");
      std::snprintf(sPlateText, sizeof sPlateText, "%c%c", PR_GetChar(r, PR_UNIFORM), PR_GetChar(r, PR_UNIFORM + 1));
      return Text(sPlateText);
    case SYM_PitcherName_Field: {
      if (!r) return Text("");
      char name[NAME_BYTES + 1];
      // Copies the name as a fixed-width field and terminates it by hand, so it does not depend on
      // a terminator in the record.
      std::memcpy(name, PR_GetText(r, PR_NAME), NAME_BYTES);
      name[NAME_BYTES] = 0;
      return Text(StatTable_FitText(name, NAME_WIDTH));
    }
    case SYM_PitcherBullets_Field:
      HUD_FormatPitcherNotes(r, sPlateText, sizeof sPlateText);
      return Text(sPlateText);
    default: return nullptr;
  }
}

// Writes a one-line text form of the plate: the role, then the quoted name and notes. It uses the
// same note formatter as the screen, so it draws no words of its own.
void HUD_DescribePitcherPlate(char* out, std::size_t capacity) {
  if (capacity == 0) return;
  out[0] = 0;
  const PlayerRecord* r = PlatePitcher();
  if (!r) return;
  char name[NAME_BYTES + 1];
  std::memcpy(name, PR_GetText(r, PR_NAME), NAME_BYTES);
  name[NAME_BYTES] = 0;
  const char role = PR_GetChar(r, PR_STAFF_ROLE);
  // A blank, control or quote character is printed as '-', which keeps the role visible as a
  // single token and avoids a stray quote before the quoted parts.
  std::snprintf(out, capacity, "pitcher %c ", role > ' ' && role != '"' ? role : '-');
  HUD_AppendQuoted(out, capacity, name);
  char notes[512];
  HUD_FormatPitcherNotes(r, notes, sizeof notes);
  HUD_AppendQuoted(out, capacity, notes);
}
