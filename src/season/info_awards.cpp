// The award pages: the leading contenders of one award while the season
// runs, the season's winners in both leagues (the season record's award
// slots) and the franchise's year-end team awards (the career's ranks).
// Award slots and ranks come from a loaded card: a winner id that finds no
// player and a team outside the league print no line, names are cleaned
// and fitted.
#include <cstdio>

#include "franchise/career.h"
#include "frontend/flash_symbol_ids.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "screens/listview.h"
#include "season/info_local.h"
#include "season/info_pages.h"
#include "season/season.h"
#include "season/season_record.h"
#include "season/season_summary_screens.h"

namespace {

// Fills the text fields of three award pages. Awards share one index: 0 to 3 are the league
// awards, 4 to 12 the Gold Gloves by position and 13 to 21 the Best Hitters by position. The
// contenders page turns that index into a sort and a query over the live player database, while
// the winners page turns it into a byte offset in the season record. The team awards have their
// own categories, 0 to 17, and read their ranks from the career. Each page function first checks
// its list slot and then answers one symbol per call.
constexpr i32 kAwards = 22;
constexpr i32 kContenders = 8;
constexpr i32 kGroups = 6;
constexpr i32 kTeamAwardCategories = 18;
constexpr i32 kLeagueTeams = 30;
constexpr i32 kNameWidth = 165;  // pixels of a winner's name
constexpr i32 kNameBytes = 24;   // a player record's name

// Column lists of the contenders page.
constexpr u16 kHitterColumns[] = {196, 2, 210, 200, 217, 220, 223, 224, 230, 232, 233,
                                  234, 235, 236, 237, 207, 206, 208, 238, 231, 204, 0};
// The lists are handed on as bare pointers without a count, so the closing 0 has to stay last.
constexpr u16 kStarterColumns[] = {196, 2, 265, 290, 291, 267, 272, 274, 281, 262, 263,
                                   279, 280, 277, 264, 271, 268, 282, 283, 284, 278, 0};
constexpr u16 kRelieverColumns[] = {196, 2,   272, 267, 268, 265, 290, 291, 262, 274,
                                    281, 263, 279, 280, 277, 264, 282, 283, 284, 278, 0};
constexpr u16 kFielderColumns[] = {196, 2, 241, 242, 243, 244, 245, 0};

constexpr u16 kPrimaryPosition = 196;
constexpr u16 kHealthyMajorLeaguer = 199;  // 0: on the major-league roster and not injured
constexpr u16 kAnyPitcher = 193;

// An award's contenders: columns, sort field and which query terms apply.
struct ContenderKind {
  const u16* columns;
  u16 sortField;
  i32 positionBase;  // the position term is index - base; 0 no position term
  bool healthy;      // the major-league, not injured term
  bool pitchers;     // the any-pitcher term
};
// With no position, health or pitcher term, the league alone limits the contenders.
constexpr ContenderKind kMostValuable = {kHitterColumns, 250, 0, false, false};
constexpr ContenderKind kPitcher = {kStarterColumns, 288, 0, true, true};
constexpr ContenderKind kRookie = {kHitterColumns, 253, 0, false, false};
constexpr ContenderKind kReliever = {kRelieverColumns, 289, 0, true, true};
// Base 3 turns awards 4 to 12 into positions 1 to 9.
constexpr ContenderKind kGoldGlove = {kFielderColumns, 252, 3, true, false};
// Base 12 turns awards 13 to 21 into positions 1 to 9.
constexpr ContenderKind kBestHitter = {kHitterColumns, 251, 12, true, false};

// Null for an index outside 0 to 21. Info_AwardContendersText leaves on null, which also keeps
// Explanation from being called with a negative index.
const ContenderKind* KindOf(i32 award) {
  if (award == 0) return &kMostValuable;
  if (award == 1) return &kPitcher;
  if (award == 2) return &kRookie;
  if (award == 3) return &kReliever;
  if (award >= 4 && award <= 12) return &kGoldGlove;
  if (award >= 13 && award < kAwards) return &kBestHitter;
  return nullptr;
}

// Indexed from 0, one less than the position number used in the queries.
constexpr const char* kPositionSuffix[9] = {"P", "C", "1B", "2B", "3B", "SS", "LF", "CF", "RF"};
constexpr const char* kLeagueAwardNames[4] = {"Most Valuable Player", "Pitcher of the Year", "Rookie of the Year",
                                              "Reliever of the Year"};
constexpr const char* kGroupNames[kGroups] = {"Most Valuable Player", "Pitcher of the Year", "Rookie of the Year",
                                              "Reliever of the Year", "Gold Glove Awards", "Best Hitter Awards"};

constexpr const char* kExplanations[6] = {
    "The MVP award honors the player who\nmade the greatest contribution to his\nteam's success.",
    "The Pitcher of the Year Award is given\nannually to the best pitcher in each\nleague.",
    "The Rookie of the Year Award is given to\nthe player who had the best rookie\nseason.",
    "The Reliever of the Year Award honors\nthe best reliever in major league baseball.",
    "The Gold Glove Award honors the best\nfielder at each position.",
    "The Best Hitter Award honors the best\noffensive player at each position.",
};

const char* Explanation(i32 award) {
  if (award < 4) return kExplanations[award];
  return award <= 12 ? kExplanations[4] : kExplanations[5];
}

// The season record's slot of an award's winner in the league (0 National,
// 1 American).
u32 WinnerSlot(i32 award, i32 league) {
  // Winner ids are two bytes each. For the first four awards the American League's id directly
  // follows the National League's.
  const u32 l = static_cast<u32>(league);
  switch (award) {
    case 0: return SEASON_MVP + 2 * l;
    case 1: return SEASON_PITCHER + 2 * l;
    case 2: return SEASON_ROOKIE + 2 * l;
    case 3: return SEASON_RELIEVER + 2 * l;
    default: break;
  }
  // Each league has a block of 20 bytes, in which positions 1 to 9 sit at offsets 2 to 18. Award 6
  // in the American League is position 3, at 20 + 6 = 26 bytes past the base.
  if (award <= 12) return SEASON_GOLD_GLOVE + 20 * l + 2 * static_cast<u32>(award - 3);
  // The two leagues have separate bases here, not a fixed stride. Award 13 lies 2 bytes past its
  // base and award 21 lies 18 past.
  return (league ? SEASON_BEST_HITTER_AL : SEASON_BEST_HITTER_NL) + 2 * static_cast<u32>(award - 12);
}

// Appends the National League's winner and then the American League's. A slot whose id finds no
// player is passed over, so the page can show one winner or none.
void WinnerLines(char* out, i32 capacity, i32 award) {
  const u8* record = Season_GetRecord();
  if (!record || award < 0 || award >= kAwards) return;
  for (i32 league = 0; league < 2; ++league) {
    // The id is read as signed: a stored 0xFFFF becomes -1 and not 65535.
    const i32 id = static_cast<i16>(ReadLE16(record + WinnerSlot(award, league)));
    const PlayerRecord* p = StatsDB_FindPlayerById(id);
    if (!p) continue;
    char team[8], name[kNameBytes + 1];
    InfoText_TeamAbbrev(team, sizeof team, PR_GetI8(p, PR_TEAM));
    PosText_CleanName(name, sizeof name, PR_GetText(p, PR_NAME), kNameBytes);
    InfoText_Append(out, capacity, league ? "AL Winner (%s):\n-%s\n" : "NL Winner (%s):\n-%s\n", team,
                    StatTable_FitText(name, kNameWidth));
  }
}

// 0 without a slot or layout, so the row loops that use it do not run.
i32 VisibleRows(const ListSlot* slot) { return slot && slot->layout ? slot->layout->visibleRows : 0; }

// The list row under slot 0's cursor.
i32 CursorRowOfFirstList() { return ListView_GetListRow(0, ListView_GetCursorRow(0)); }

// Lists the first eight matches of the award's query. The sort has to come before the walk,
// because the walk follows the database's order and stops at the eighth row; what comes first
// decides who is shown.
void Contenders(char* out, i32 capacity, ListSlot* slot, const ContenderKind& kind, i32 award) {
  StatsDB_SortByField(static_cast<StatField>(kind.sortField));
  // Room for the league, the three optional terms and the end mark. A further kind of term needs a
  // larger array.
  StatQuery query[5] = {};
  i32 n = 0;
  query[n++] = {QUERY_LEAGUE, Info_GetAwardsLeague()};
  // Award 15 with base 12 asks for position 3, the first basemen.
  if (kind.positionBase) query[n++] = {kPrimaryPosition, award - kind.positionBase};
  if (kind.healthy) query[n++] = {kHealthyMajorLeaguer, 0};
  if (kind.pitchers) query[n++] = {kAnyPitcher, 0};
  // The query is passed without a length, so this term has to close it whichever optional terms
  // were added.
  query[n] = {QUERY_END, 0};
  i32 row = 0;
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s && row < kContenders;
       s = StatsDB_NextMatch(s, query, 0), ++row) {
    ListView_SetCurrentRow(row);
    ListView_LayoutRow(out, capacity, row, kind.columns, slot, StatsDB_SlotRecord(s), ListView_PlainColour);
  }
}

}  // namespace

// For a position award the result points into a static buffer that the next such call overwrites,
// so use or copy it at once. A negative index gives the first award's name and one past the last
// an empty text. Award 15 reads "Best Hitter Award - 1B", from 15 - 13 = 2 in the suffix table.
const char* Info_GetAwardName(i32 award) {
  static char title[40];
  if (award < 0) return kLeagueAwardNames[0];
  if (award < 4) return kLeagueAwardNames[award];
  if (award >= kAwards) return "";
  const bool gold = award <= 12;
  std::snprintf(title, sizeof title, "%s - %s", gold ? "Gold Glove Award" : "Best Hitter Award",
                kPositionSuffix[award - (gold ? 4 : 13)]);
  return title;
}

void Info_AwardContendersText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (InfoText_SlotNumber(slot) < 0) return;
  const i32 award = Info_GetAwardCursor();
  const ContenderKind* kind = KindOf(award);
  if (!kind) return;
  switch (symbol) {
    case SYM_StatsTitle_Field:
      // Set here and again for the list body, so that neither field depends on the other having
      // been asked for first. The columns are counted after the assignment because the count
      // belongs to the new list.
      slot->columns = kind->columns;
      ListView_CountColumns(slot);
      ListView_LayoutHeader(out, capacity, kind->columns, slot, 0, 4);
      return;
    case SYM_StatsTopA_Field: InfoText_Append(out, capacity, "%s", Explanation(award)); return;
    case SYM_StatName_Field:
      InfoText_Append(out, capacity, "%s", Info_GetAwardsLeague() == 1 ? "American League" : "National League");
      return;
    case SYM_AwardName_Field: InfoText_Append(out, capacity, "%s\n", Info_GetAwardName(award)); return;
    case SYM_StatsDisp_Field:
      slot->columns = kind->columns;
      ListView_CountColumns(slot);
      // The body starts from an empty text, whereas the other fields append to what out already
      // holds.
      if (capacity > 0) out[0] = 0;
      Contenders(out, capacity, slot, *kind, award);
      return;
    default: return;
  }
}

void Info_AwardWinnersText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (InfoText_SlotNumber(slot) < 0) return;
  // The list's row and the separate award index add up to the award: row 4 with index 2 is award
  // 6, the first baseman's Gold Glove.
  const i32 award = CursorRowOfFirstList() + Info_GetAwardIndex();
  switch (symbol) {
    case SYM_StatsBotmB_Field: WinnerLines(out, capacity, award); return;
    case SYM_StatTitle_Field:
      if (award < kAwards) InfoText_Append(out, capacity, "%s\n", Info_GetAwardName(award));
      return;
    case SYM_StatsDisp_Field: {
      const i32 rows = VisibleRows(slot);
      for (i32 r = 0; r < rows; ++r) {
        const i32 group = slot->firstRow + r;
        // A layout can show more rows than there are groups; the surplus rows print nothing.
        if (group < 0 || group >= kGroups) continue;
        // The lists' colours: the cursor's row highlighted, the others plain.
        PosText t = PosText_Begin(out, capacity);
        PosText_PutCode(&t, 3, static_cast<u8>(r == slot->cursorRow ? 8 : 4));
        InfoText_Append(out, capacity, "%s\n", kGroupNames[group]);
      }
      return;
    }
    default: return;
  }
}

void Info_TeamAwardsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (InfoText_SlotNumber(slot) < 0) return;
  switch (symbol) {
    case SYM_StatsDisp_Field: {
      const i32 rows = VisibleRows(slot);
      for (i32 r = 0; r < rows; ++r) {
        const i32 category = slot->firstRow + r;
        if (category < kTeamAwardCategories) {
          if (category < 0) continue;
          PosText t = PosText_Begin(out, capacity);
          PosText_PutCode(&t, 3, static_cast<u8>(r == slot->cursorRow ? 8 : 4));
          InfoText_Append(out, capacity, "%s\n", Info_GetTeamAchievementTitle(category));
        } else {
          // A row past the last category prints nothing and moves the scroll back by one, which
          // takes effect on the rows after it and on the next drawing. With 8 visible rows and
          // firstRow 12, rows 6 and 7 both meet category 18, so firstRow ends at 10 and the next
          // drawing shows 10 to 17.
          --slot->firstRow;
        }
      }
      return;
    }
    case SYM_StatTitle_Field: {
      const i32 c = CursorRowOfFirstList();
      if (c >= 0 && c < kTeamAwardCategories) InfoText_Append(out, capacity, "%s\n", Info_GetTeamAchievementTitle(c));
      return;
    }
    case SYM_StatsBotmB_Field: {
      const i32 c = CursorRowOfFirstList();
      if (c < 0 || c >= kTeamAwardCategories) return;
      const i32 rows = VisibleRows(slot);
      for (i32 i = 0; i < rows; ++i) {
        // i is the rank within the category, asked for as far as the page has rows. A rank without
        // a league team prints no line.
        const i32 team = GMCareer_GetAwardTeam(c, i);
        if (team < 0 || team >= kLeagueTeams) continue;
        char name[24];
        InfoText_TeamName(name, sizeof name, team);
        // Categories up to 11 are numbered rankings, 12 to 14 plain names and the last three
        // champions under a heading. The number comes from the rank and not from the lines
        // printed, so a skipped rank leaves a gap: 1, then 3.
        if (c <= 11) InfoText_Append(out, capacity, "%d. %s\n", i + 1, name);
        else if (c <= 14) InfoText_Append(out, capacity, "%s\n", name);
        else if (c == 15) InfoText_Append(out, capacity, "AL Champion\n%s\n", name);
        else if (c == 16) InfoText_Append(out, capacity, "NL Champion\n%s\n", name);
        else InfoText_Append(out, capacity, "World Champion\n%s\n", name);
      }
      return;
    }
    default: return;
  }
}
