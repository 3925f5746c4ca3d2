// The owner's mood and his messages: events move the mood by chance and
// may bring a message picked from STATS\gmmsg.dir by mood, personality,
// focus and event.
#include <cstring>

#include "base/rand.h"
#include "base/str_format.h"
#include "disc/skyfs.h"
#include "franchise/career.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/owner.h"
#include "franchise/owner_goals.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "league/playerrecord.h"

namespace {

// Moves the owner's mood in answer to events and shows a fitting message. GMCareer_OnOwnerEvent
// rolls whether the event counts, stores the new mood in the career record and then calls
// GMMessage_Show, which therefore picks by the mood after the change. That scans the message file,
// draws one of the matching texts and leaves the result in sMessage, where the dialog callback
// fetches it.
constexpr u32 HEADER_SIZE = 12, COUNT_WORD = 8;
constexpr u32 MESSAGE_BYTES = 256;

// Chance in percent that an event is taken, by personality (Investor,
// Fan, Dictator, Maverick), for codes 0-32.
struct ChanceRow {
  i32 last;  // the row covers codes up to this one
  i32 chance[4];
};
// Rows must rise by their last code, since the first row that covers the code is used: code 21
// falls in the row ending at 22, which gives a Fan 3 percent. The final row must reach
// OWNER_EVENT_LAST.
constexpr ChanceRow kChances[] = {
    {16, {100, 100, 100, 100}}, {19, {60, 80, 100, 70}}, {20, {100, 100, 100, 100}}, {22, {2, 3, 4, 2}},
    {24, {50, 50, 50, 50}},     {26, {25, 35, 50, 30}},  {28, {50, 75, 100, 65}},    {30, {25, 70, 80, 45}},
    {32, {60, 70, 80, 60}},
};
constexpr char kPersonalityLetter[4] = {'I', 'F', 'D', 'M'};
constexpr char kFocusLetter[3] = {'W', 'I', 'M'};

char sMessage[MESSAGE_BYTES];
const u8* sMemoryFile = nullptr;
u32 sMemorySize = 0;

f32 RandF() { return Rand_Float(&gRandSecond); }

// The mood as a whole number, truncated; a stored mood out of range (a
// loaded record is outside data) reads as its bound.
i32 MoodInt(f32 mood) {
  // The negated comparison also catches NaN, which would otherwise reach the integer cast.
  if (!(mood >= -100.0f)) return -100;
  if (mood > 100.0f) return 100;
  return static_cast<i32>(mood);
}

// The mood change of an event (a new draw for each ranged change).
f32 MoodChange(i32 code) {
  // Codes 0-6 are completed goals and 8-14 failed ones, with 7 and 15 for the series goal. Codes
  // up to 16 have fixed changes and use no random draw. In the ranged cases a draw of 0.5 gives,
  // for code 17, -2 + 6 * 0.5 = +1.
  if (code <= 6) return 12.0f;
  if (code == 7) return 4.0f;
  if (code <= 14) return -12.0f;
  switch (code) {
    case 15: return -4.0f;
    case 16: return 0.0f;
    case 17: return -2.0f + 6.0f * RandF();
    case 18: return 5.0f * RandF();
    case 19: return 5.0f + 5.0f * RandF();
    case 20: return 15.0f + 5.0f * RandF();
    case 21: return 0.5f + RandF();
    case 22: return -1.5f + RandF();
    case 23: return 2.0f + 2.0f * RandF();
    case 24: return -4.0f + 2.0f * RandF();
    case 25: return 1.0f + RandF();
    case 26: return -2.0f + RandF();
    case 27: return 2.0f + RandF();
    case 28: return -3.0f + RandF();
    case 29: return -5.0f + 2.0f * RandF();
    case 30: return 3.0f + 2.0f * RandF();
    case 31: return 2.0f + 2.0f * RandF();
    default: return -4.0f + 2.0f * RandF();
  }
}

// A text is a candidate when it ends within its record and its only
// conversions are one %s at most and %%.
bool Formattable(const char* text) {
  // An accepted text ends within its 183 bytes, so it fits a 256-byte candidate slot and strlen
  // stays inside the record. It is later used as a format with one string argument, hence the
  // strict check: "%5s", "%d", a second "%s" or a lone "%" at the end is refused.
  const char* end = static_cast<const char*>(std::memchr(text, 0, GMMESSAGE_TEXT_SIZE));
  if (!end) return false;
  i32 strings = 0;
  for (const char* c = text; c < end; ++c) {
    if (*c != '%') continue;
    if (c[1] == '%') ++c;
    else if (c[1] == 's' && ++strings <= 1) ++c;
    else return false;
  }
  return true;
}

// Where the message file is read from: memory (tests, tools) or the disc.
struct Source {
  int archive;
  u32 size;
  bool Read(u32 offset, u32 length, u8* out) const {
    // Testing offset first keeps size - offset from wrapping below zero.
    if (offset > size || length > size - offset) return false;
    if (sMemoryFile) {
      std::memcpy(out, sMemoryFile + offset, length);
      return true;
    }
    return archive && SkyFS_ReadEntryPart(archive, GMMESSAGE_ENTRY, out, static_cast<i32>(offset),
                                          static_cast<i32>(length));
  }
};

}  // namespace

f32 GMCareer_GetOwnerMood() {
  const u8* career = GMCareer_GetRecord();
  return career ? ReadLEF32(career + GMC_OWNER_MOOD) : 0.0f;
}

int GMCareer_OwnerEventHappens(i32 code) {
  if (code < 0 || code > OWNER_EVENT_LAST) return 0;
  const u8* owner = GMCareer_GetUserOwner();
  const i32 p = owner && owner[OWNER_PERSONALITY] <= 3 ? owner[OWNER_PERSONALITY] : 0;
  // The draw is made even where the chance is 100, so each valid code advances the random sequence
  // by one here.
  const i32 r = Rand_Int(&gRandSecond) % 100;
  for (const ChanceRow& row : kChances)
    if (code <= row.last) return r < row.chance[p];
  return 0;
}

void GMCareer_OnOwnerEvent(i32 code, const u8* goal) {
  u8* career = GMCareer_GetRecord();
  if (!career || !GMCareer_IsActive() || code < 0 || code > OWNER_EVENT_LAST) return;
  // A refused event leaves the mood alone and brings no message.
  if (!GMCareer_OwnerEventHappens(code)) {
    Franchise_Log("franchise owner event=%d taken=0 mood=%d", code, MoodInt(GMCareer_GetOwnerMood()));
    return;
  }
  f32 mood = ReadLEF32(career + GMC_OWNER_MOOD);
  if (!(mood >= -100.0f)) mood = -100.0f;  // a damaged (NaN) mood starts over from the bottom
  mood += MoodChange(code);
  // A mood of 95 with a change of +12 is stored as 100.
  if (mood < -100.0f) mood = -100.0f;
  if (mood > 100.0f) mood = 100.0f;
  WriteLEF32(career + GMC_OWNER_MOOD, mood);
  Franchise_Log("franchise owner event=%d taken=1 mood=%d", code, static_cast<i32>(mood));
  // With a dialog already open the mood change stands but the message is dropped, not queued.
  if (DMV_IsNoDialogOpen()) GMMessage_Show(code, goal);
}

int GMMessage_Matches(const u8* r, i32 code, i32 mood, i32 personality, i32 focus) {
  if (!r) return 0;
  // Record layout: bytes 0 and 1 are the signed, inclusive mood bounds, 2 the personality letter,
  // 3 the focus letter and 4 the event code, with the text from byte 5. The letter 'A' accepts
  // anything, so without an owner (both values -1) just the 'A' records can match.
  if (mood < static_cast<i8>(r[0]) || mood > static_cast<i8>(r[1])) return 0;
  const char pf = static_cast<char>(r[2]), ff = static_cast<char>(r[3]);
  if (pf != 'A' && !(personality >= 0 && personality <= 3 && pf == kPersonalityLetter[personality])) return 0;
  if (ff != 'A' && !(focus >= 0 && focus <= 2 && ff == kFocusLetter[focus])) return 0;
  return static_cast<i8>(r[4]) == code;
}

void GMMessage_SetMemoryFile(const u8* bytes, u32 size) {
  sMemoryFile = bytes;
  sMemorySize = bytes ? size : 0;
}

const char* GMMessage_GetText() { return sMessage; }

int GMMessage_DialogText(int event, int, char* text) {
  if (event == 4 && text) Str_Format(text, MESSAGE_BYTES, "%s", sMessage);
  return 0;
}

void GMMessage_Show(i32 code, const u8* goal) {
  if (OwnerGoal_IsTemporary(goal)) return;
  const u8* owner = GMCareer_GetUserOwner();
  const i32 mood = MoodInt(GMCareer_GetOwnerMood());
  const i32 personality = owner ? owner[OWNER_PERSONALITY] : -1;
  const i32 focus = owner ? owner[OWNER_FOCUS] : -1;
  Source source{0, sMemorySize};
  if (!sMemoryFile) {
    source.archive = SkyFS_OpenDir(GMMESSAGE_ARCHIVE, 0);
    source.size = source.archive ? SkyFS_GetEntrySize(source.archive, GMMESSAGE_ENTRY) : 0;
  }
  static char candidates[GMMESSAGE_CANDIDATES][MESSAGE_BYTES];
  i32 found = 0;
  u8 header[HEADER_SIZE];
  if (source.Read(0, HEADER_SIZE, header)) {
    const u32 count = ReadLE32(header + COUNT_WORD);
    // The header read succeeded, so size is at least 12 and the subtraction can't wrap. Bounding
    // count by the file size also keeps the offset products below from overflowing.
    if (count <= (source.size - HEADER_SIZE) / GMMESSAGE_RECORD_SIZE) {
      static u8 chunk[GMMESSAGE_CHUNK_RECORDS * GMMESSAGE_RECORD_SIZE];
      // Records are read 40 at a time: 100 records come as 40, 40 and 20. The search stops at ten
      // candidates, so matches later in the file have no chance of being drawn. A failed read ends
      // the scan but keeps the texts already found.
      for (u32 first = 0; first < count && found < GMMESSAGE_CANDIDATES; first += GMMESSAGE_CHUNK_RECORDS) {
        const u32 n = count - first < GMMESSAGE_CHUNK_RECORDS ? count - first : GMMESSAGE_CHUNK_RECORDS;
        if (!source.Read(HEADER_SIZE + first * GMMESSAGE_RECORD_SIZE, n * GMMESSAGE_RECORD_SIZE, chunk)) break;
        for (u32 i = 0; i < n && found < GMMESSAGE_CANDIDATES; ++i) {
          const u8* r = chunk + i * GMMESSAGE_RECORD_SIZE;
          const char* text = reinterpret_cast<const char*>(r + GMMESSAGE_TEXT);
          if (!GMMessage_Matches(r, code, mood, personality, focus) || !Formattable(text)) continue;
          std::memcpy(candidates[found], text, std::strlen(text) + 1);
          ++found;
        }
      }
    }
  }
  if (source.archive) SkyFS_CloseDir(source.archive);
  if (found == 0) return;
  const i32 k = Rand_Int(&gRandSecond) % found;
  char name[25] = " ";
  // A completed goal's code equals its kind, so this is the acquire goal just met. For other
  // events a "%s" in the text becomes a single space.
  const PlayerRecord* acquired = code == GOAL_ACQUIRE && goal ? OwnerGoal_GetAcquiredPlayer(goal) : nullptr;
  if (acquired) {
    std::memcpy(name, PR_GetText(acquired, PR_NAME), 24);
    name[24] = 0;
  }
  char result[2 * MESSAGE_BYTES];
  // At most 182 characters of text, with "%s" replaced by up to 24, stay within 204.
  Str_Format(result, sizeof result, candidates[k], name);
  if (std::strlen(result) >= MESSAGE_BYTES) return;
  std::memcpy(sMessage, result, std::strlen(result) + 1);
  Franchise_Log("franchise owner message event=%d", code);
  DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, GMMessage_DialogText);
}
