// The news pages (the list of items with the text of the selected one), the
// transactions page and the injured-reserve pages. News entries are outside
// data (they come back from the memory card): a subject that finds nobody
// leaves its cells out, a date or team outside its range prints as "?" or
// "FRE", and a kind the news formatter does not know gives an empty text.
#include <cstdio>
#include <cstring>

#include "franchise/franchise_records.h"
#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/injury.h"
#include "screens/news_text.h"
#include "season/info_local.h"
#include "season/info_pages.h"
#include "season/season.h"

namespace {

// Writes the news, transactions and injury pages, one edit-text field per call, chosen by symbol.
// A list field clears the buffer, has the list view count its rows, then appends one line for each
// visible row that has an item. The detail and name fields instead follow the cursor of slot 0. A
// news entry's kind decides whether its id is looked up among coaches or players, and a failed
// lookup shortens the text instead of stopping the page. The transactions list also shares a
// static line buffer with the list view.
constexpr u16 kRowTextColumns[] = {313, 0};
// Column lists end with 0, so a new column goes before the last entry.
constexpr u16 kInjuryColumns[] = {196, 2, 215, 213, 0};
constexpr i32 kLeagueTeam = 43;      // the news lists' "every team"
constexpr i32 kSubjectWidth = 140;   // pixels of the list's name cell
constexpr i32 kDetailWidth = 180;    // pixels of the item's text and name
constexpr i32 kInjuryWidth = 190;    // pixels of the injury's text
constexpr i32 kItemBytes = 512;

// The news list: date, team, subject.
constexpr ListLayout kNewsLayout = {
    3, -1, -1, 12, 0, {0, 80, 130}, {LIST_ALIGN_LEFT, LIST_ALIGN_LEFT, LIST_ALIGN_LEFT}};

// The kind and the id are stored as little-endian bytes, so they are read through the byte readers
// and not as native integers.
i32 Kind(const NewsEntry* e) { return ReadLE16(e->kind); }
i32 SubjectId(const NewsEntry* e) { return static_cast<i32>(ReadLE32(e->id)); }
// These kinds carry a coach's id; for the rest the id is looked up among the players. A new coach
// kind must be added here, or its id would be searched in the wrong table.
bool CoachKind(i32 kind) { return kind == NEWS_MANAGER_FIRED || kind == NEWS_MANAGER_HIRED || kind == NEWS_COACH_RETIRES; }
bool TeamKind(i32 kind) { return kind == 11 || kind == 98 || kind == 99; }

// A negative id means no subject and is answered without a search.
const u8* Coach(const NewsEntry* e) { return SubjectId(e) < 0 ? nullptr : Staff_FindCoachById(SubjectId(e)); }
const PlayerRecord* Player(const NewsEntry* e) {
  return SubjectId(e) < 0 ? nullptr : StatsDB_FindPlayerById(SubjectId(e));
}
// The type behind the returned pointer depends on the kind, so it only makes sense together with
// the entry it came from.
const void* Subject(const NewsEntry* e) {
  if (CoachKind(Kind(e))) return Coach(e);
  return Player(e);
}

// The subject's name as plain text (coach names fill their 18 bytes).
void CoachName(char* out, i32 capacity, const u8* coach) {
  PosText_CleanName(out, capacity, reinterpret_cast<const char*>(coach + COACH_NAME), COACH_NAME_SIZE);
}
void PlayerName(char* out, i32 capacity, const PlayerRecord* p) {
  PosText_CleanName(out, capacity, PR_GetText(p, PR_NAME), 24);
}

void DateCell(char* out, i32 capacity, const NewsEntry* e) {
  // Only the day is checked here, as the month text handles its own range. Day 5 of December gives
  // "Dec. 5: " and day 0 gives "Dec. ?: ".
  if (e->day < 1 || e->day > 31) std::snprintf(out, static_cast<size_t>(capacity), "%s ?: ", InfoText_MonthAbbrev(e->month));
  else std::snprintf(out, static_cast<size_t>(capacity), "%s %d: ", InfoText_MonthAbbrev(e->month), e->day);
}

void ItemText(char* out, i32 capacity, const NewsEntry* e, bool withSubject) {
  // Cleared first, so the item reads as empty if the formatter writes nothing.
  out[0] = 0;
  StatTable_FormatNewsItem(out, capacity, e, withSubject ? Subject(e) : nullptr);
}

const NewsEntry* Entry(i32 slot, i32 row) { return reinterpret_cast<const NewsEntry*>(ListView_GetItem(slot, row)); }
const NewsEntry* CursorEntry() {
  // The cursor is that of slot 0, whichever slot's field is being written; a negative row means
  // nothing is selected.
  const i32 row = ListView_GetCursorRow(0);
  return row < 0 ? nullptr : Entry(0, row);
}

// ---- The news list ----

void NewsList(char* out, i32 capacity, ListSlot* slot) {
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0 || capacity <= 0) return;
  // The rows below are appended, so text left from an earlier call has to go first.
  out[0] = 0;
  ListView_CountRows(n);
  for (i32 r = 0; r < kNewsLayout.visibleRows; ++r) {
    const NewsEntry* e = Entry(n, r);
    if (!e) continue;
    char date[32], team[24], name[64], line[160];
    DateCell(date, sizeof date, e);
    // Anything outside 0-29 is passed as -1 and prints as "FRE"; the league number 43 is one such
    // case.
    InfoText_TeamAbbrev(team, sizeof team, e->team >= 0 && e->team < 30 ? e->team : -1);
    const i32 kind = Kind(e);
    bool found = false;
    name[0] = 0;
    if (CoachKind(kind)) {
      if (const u8* c = Coach(e)) {
        CoachName(name, sizeof name, c);
        found = true;
      }
    } else if (const PlayerRecord* p = Player(e)) {
      PlayerName(name, sizeof name, p);
      found = true;
    }
    // Kind 11 shows no name even when its id finds a player, but it keeps the third cell.
    if (kind == 11) name[0] = 0;
    // A player entry whose id finds nobody gets two cells, date and team. A coach entry whose
    // coach is not found still gets three, the last one empty.
    const bool three = kind == 11 || CoachKind(kind) || found;
    if (three)
      std::snprintf(line, sizeof line, "%s\t%s\t%s", date, team, found ? StatTable_FitText(name, kSubjectWidth) : "");
    else
      std::snprintf(line, sizeof line, "%s\t%s", date, team);
    StatTable_LayoutTabbedLine(out, capacity, line, &kNewsLayout);
    StatTable_AppendNewline(out, capacity);
  }
  // The message needs both an empty first row and an empty buffer, so it cannot appear beneath
  // listed items.
  if (!Entry(n, 0) && !out[0]) InfoText_Append(out, capacity, "No News Has Been Reported!\n");
}

// The selected item's text in lines of 180 pixels, a blank dropped at
// each break.
void NewsDetail(char* out, i32 capacity) {
  const NewsEntry* e = CursorEntry();
  if (!e) return;
  char item[kItemBytes];
  ItemText(item, sizeof item, e, true);
  const char* p = item;
  while (*p) {
    i32 take = StatTable_FindLineBreak(p, kDetailWidth);
    // When no break is found the whole rest becomes one line. The step is thus never 0 and the
    // loop is sure to end.
    if (take <= 0) take = static_cast<i32>(std::strlen(p));
    char line[kItemBytes];
    // The precision limits the copy to this line's bytes, as p runs on to the end of the whole
    // item.
    std::snprintf(line, sizeof line, "%.*s", static_cast<int>(take), p);
    InfoText_Append(out, capacity, "%s\n", line);
    p += take;
    if (*p == ' ') ++p;
  }
}

void NewsName(char* out, i32 capacity) {
  const NewsEntry* e = CursorEntry();
  if (!e) return;
  const i32 kind = Kind(e);
  char name[64];
  if (CoachKind(kind)) {
    const u8* c = Coach(e);
    // An unknown coach writes nothing at all, while an unknown player at the end of this chain
    // leaves a single blank.
    if (!c) return;
    CoachName(name, sizeof name, c);
    InfoText_Append(out, capacity, "%s", StatTable_FitText(name, kDetailWidth));
  } else if (TeamKind(kind)) {
    // The name buffer serves as storage for the team's text here. The team number goes in
    // unchecked, since the routine answers "FRE" outside its table.
    InfoText_Append(out, capacity, "%s", InfoText_TeamName(name, sizeof name, e->team));
  } else if (const PlayerRecord* p = Player(e)) {
    PlayerName(name, sizeof name, p);
    InfoText_Append(out, capacity, "%s", StatTable_FitText(name, kDetailWidth));
  } else {
    InfoText_Append(out, capacity, " ");
  }
}

// ---- The injured reserve ----

void InjuryDetail(char* out, i32 capacity, const PlayerRecord* p) {
  const u8* injury = Injury_GetRecordOfPlayer(p);
  char name[40] = "";
  // With no injury record the name stays empty and the sentence is still written. At most 32 bytes
  // are read, as the name need not end in a zero byte.
  if (injury) PosText_CleanName(name, sizeof name, reinterpret_cast<const char*>(injury), 32);
  char text[160];
  const i32 days = PR_GetI8(p, PR_INJURY_DAYS);
  const i32 dl = PR_GetI8(p, PR_DL_DAYS);
  i32 at = 0;
  if (days == 0) at = std::snprintf(text, sizeof text, "No longer injured with %s; ", name);
  else if (days == 1) at = std::snprintf(text, sizeof text, "Out 1 more day with %s; ", name);
  else at = std::snprintf(text, sizeof text, "Out %d more days with %s; ", days, name);
  // snprintf returns the length it wanted, not the length it wrote. After an error or a cut text
  // the real end is measured, so room below cannot wrap around to a huge size.
  if (at < 0 || at >= static_cast<i32>(sizeof text)) at = static_cast<i32>(std::strlen(text));
  const size_t room = sizeof text - static_cast<size_t>(at);
  // The two counts are independent: 3 injury days and 1 list day give "Out 3 more days with ...; 1
  // day left on DL".
  if (dl < 1) std::snprintf(text + at, room, "Not on DL");
  else if (dl == 1) std::snprintf(text + at, room, "1 day left on DL");
  else std::snprintf(text + at, room, "%d days left on DL", dl);
  StatTable_WrapText(out, capacity, text, kInjuryWidth);
}

}  // namespace

void Info_TransactionsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0 || capacity <= 0) return;
  if (symbol == SYM_TeamName_Field) {
    // Any team other than the user's is headed as league news, not by its own name.
    if (slot->team != Franchise_GetUserTeam()) {
      InfoText_Append(out, capacity, "League News");
    } else {
      char name[24];
      InfoText_Append(out, capacity, "%s News", InfoText_TeamName(name, sizeof name, slot->team));
    }
    return;
  }
  if (symbol != SYM_StatsDisp_Field) return;
  // Static because the list view is given its address through kLines. The one buffer is refilled
  // for each row, so a row must be laid out before the next one is written.
  static char line[kItemBytes];
  static const char* const kLines[1] = {line};
  static const i32 kSizes[1] = {0};
  ListView_SetSaveTextTable(kLines, kSizes, 1);
  out[0] = 0;
  ListView_CountRows(n);
  // A slot without a layout shows no rows; the news list differs in using its own fixed layout.
  const i32 visible = slot->layout ? slot->layout->visibleRows : 0;
  for (i32 r = 0; r < visible; ++r) {
    const NewsEntry* e = Entry(n, r);
    if (!e) continue;
    char date[32], item[kItemBytes];
    DateCell(date, sizeof date, e);
    // The subject is withheld here, so the formatter gets null even when the player or coach
    // exists.
    ItemText(item, sizeof item, e, false);
    std::snprintf(line, sizeof line, "%s%s", date, item);
    // The text table has a single entry, so the current row is set to 0 for each item, while the
    // list row r goes to the layout call for placing and colouring.
    ListView_SetCurrentRow(0);
    ListView_LayoutRow(out, capacity, r, kRowTextColumns, slot, e, Info_ColourCursor);
  }
  if (!Entry(n, 0) && !out[0]) InfoText_Append(out, capacity, "No News Has Been Reported!\n");
}

void Info_NewsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (InfoText_SlotNumber(slot) < 0 || capacity <= 0) return;
  switch (symbol) {
    case SYM_StatsTopA_Field: NewsList(out, capacity, slot); return;
    case SYM_StatsBotmB_Field: NewsDetail(out, capacity); return;
    case SYM_StatsBotmA_Field:
      // The entry gives the month and day, but the year is the franchise's current one.
      if (const NewsEntry* e = CursorEntry())
        InfoText_Append(out, capacity, "%s %d %d", InfoText_MonthAbbrev(e->month), e->day, Franchise_GetYear());
      return;
    case SYM_PlayerName_Field: NewsName(out, capacity); return;
    case SYM_TeamName_Field:
      // The league number has to be tested before the general case, which would look it up as a
      // team. A negative team writes nothing.
      if (slot->team == kLeagueTeam) {
        InfoText_Append(out, capacity, "Major Leagues");
      } else if (slot->team >= 0) {
        char name[24];
        InfoText_Append(out, capacity, "%s", InfoText_TeamName(name, sizeof name, slot->team));
      }
      return;
    default: return;
  }
}

void Info_InjuriesText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0 || capacity <= 0) return;
  if (symbol == SYM_StatsTopA_Field) {
    out[0] = 0;
    ListView_CountRows(n);
    const i32 visible = slot->layout ? slot->layout->visibleRows : 0;
    for (i32 r = 0; r < visible; ++r) {
      const u8* p = ListView_GetItem(n, r);
      if (!p) continue;
      // Here the current row follows the list row, unlike in the transactions list with its
      // one-entry text table.
      ListView_SetCurrentRow(r);
      // This rule highlights by field 215 and ignores the cursor, so the selected row has no
      // colour of its own.
      ListView_LayoutRow(out, capacity, r, kInjuryColumns, slot, p, Info_ColourOnDisabledList);
    }
    if (!ListView_GetItem(n, 0) && !out[0]) InfoText_Append(out, capacity, "No one on the disabled list!\n");
    return;
  }
  if (symbol != SYM_StatsBotmB_Field && symbol != SYM_StatsBotmA_Field) return;
  // The detail fields describe the player under slot 0's cursor, not an item of the slot passed
  // in. With no such player out is left as it was.
  const i32 row = ListView_GetCursorRow(0);
  const PlayerRecord* p = row < 0 ? nullptr : reinterpret_cast<const PlayerRecord*>(ListView_GetItem(0, row));
  if (!p) return;
  if (symbol == SYM_StatsBotmB_Field) {
    InjuryDetail(out, capacity, p);
  } else {
    char name[40];
    PlayerName(name, sizeof name, p);
    InfoText_Append(out, capacity, "%s", name);
  }
}
