// The pages that show a team's players: the player statistics and this
// season's lines, the roster lists, the pitching rotation, and the lineup
// pages (the depth charts and the substitution pages) with the selected
// player's card; the pitch types, the player finder's matches, the team
// select's ratings and the pre-game lineup page.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "frontend/flash_symbol_ids.h"
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/ratings.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "play/pitcher.h"
#include "roster/lineup.h"
#include "screens/createdplayers.h"
#include "screens/rosteredit.h"
#include "screens/subscreen.h"
#include "screens/subscreen_pregame.h"
#include "season/info_local.h"
#include "season/info_pages.h"
#include "season/season.h"

namespace {

// The lineup pages number their placeholder rows up to this spot; visible rows after it stay blank
// when they hold no player.
constexpr i32 kBattingSpots = 9;
constexpr i32 kEmptyCursorRow = 9, kEmptyRow = 1;  // colours of an empty lineup row
constexpr i32 kPlain = 4;

// A pitcher's row in a lineup: batting order, lineup position, then a dash
// in every other column.
constexpr u16 kPitcherInLineupColumns[] = {310, 211, 312, 312, 312, 312, 312, 312, 312, 312, 312, 312, 312, 312,
                                           312, 312, 312, 312, 312, 312, 312, 312, 312, 312, 312, 312, 312, 312, 0};

// Indexed by slot 0's user word: bit 0 picks the right-hand names and bit 1 those with the DH, so
// word 2 gives "Left Hand Pitchers, With DH".
constexpr const char* kVariantNames[4] = {"Left Hand Pitchers, No DH", "Right Hand Pitchers, No DH",
                                          "Left Hand Pitchers, With DH", "Right Hand Pitchers, With DH"};

// Callers build a line from successive calls, such as "Pitching " and then "Stats", so the buffer
// must not be cleared between them.
void Put(char* out, i32 capacity, const char* text) {
  PosText t = PosText_Begin(out, capacity);
  PosText_PutText(&t, text, 1);
}
// Writes code 3 with the colour as its operand byte. The cast keeps only the low eight bits, so a
// colour has to lie in 0 to 255.
void PutColour(char* out, i32 capacity, i32 colour) {
  PosText t = PosText_Begin(out, capacity);
  PosText_PutCode(&t, 3, static_cast<u8>(colour));
}

// The cast checks nothing and passes a null item on as a null player, so callers test either the
// item before or the player after.
const PlayerRecord* AsPlayer(const u8* item) { return reinterpret_cast<const PlayerRecord*>(item); }
// Position 1 is the pitcher, the same numbering that kPositionNames uses less one. Callers rule
// out a null player first.
bool IsPitcher(const PlayerRecord* p) { return PR_GetI8(p, PR_POSITION) == 1; }

// A word outside 0 to 3 gives an empty string, so a title then simply ends after "Vs. ".
const char* VariantName(i32 word) { return word >= 0 && word < 4 ? kVariantNames[word] : ""; }

// The team's name; the All-Star teams by their league.
const char* ShownTeamName(char* buffer, i32 capacity, i32 team) {
  // Teams 30 and 31 return a literal and leave the buffer untouched, so callers must print the
  // returned pointer and never the buffer itself.
  if (team == 30) return "National League All-Stars";
  if (team == 31) return "American League All-Stars";
  return InfoText_TeamName(buffer, capacity, team);
}

// Null when the slot has no number or no item lies under its cursor; the card lines and the edit
// page's player fields then stay empty.
const PlayerRecord* CursorPlayer(const ListSlot* slot) {
  const i32 n = InfoText_SlotNumber(slot);
  return n >= 0 ? AsPlayer(ListView_GetItem(n, ListView_GetCursorRow(n))) : nullptr;
}

// The player card's lines of the cursor player.
void HandsLine(char* out, i32 capacity, const ListSlot* slot) {
  const PlayerRecord* p = CursorPlayer(slot);
  if (!p) return;
  InfoText_Append(out, capacity, "throws: %c,  bats: %c\n", PR_GetChar(p, PR_THROWS), PR_GetChar(p, PR_BATS));
}
void BuildLines(char* out, i32 capacity, const ListSlot* slot) {
  const PlayerRecord* p = CursorPlayer(slot);
  if (!p) return;
  // The stored height goes in through inches, and the helper writes both parts back through the
  // pointers before they are printed.
  i32 feet = 0, inches = PR_GetI8(p, PR_HEIGHT);
  StatTable_SplitFeetInches(&feet, &inches);
  InfoText_Append(out, capacity, "height: %dft %din.\n", feet, inches);
  // The weight is read as 16 bits because a signed byte would end at 127 pounds.
  InfoText_Append(out, capacity, "weight: %dlb.\n", PR_GetI16(p, PR_PHYSICAL_MEASURE));
}

// A nonzero view marks the home side. The name gets its own buffer, since snprintf may not read
// from the buffer it is writing.
void TeamNameLine(char* out, i32 capacity, const ListSlot* slot) {
  char name[40];
  char text[96];
  std::snprintf(text, sizeof text, "%s Team: %s", slot->view ? "Home" : "Visiting",
                ShownTeamName(name, sizeof name, slot->team));
  Put(out, capacity, text);
}

// The lineup rows of a depth chart (or, `substitution`, a substitution
// page's): a pitcher's row with the pitcher-in-lineup columns, an empty
// batting place below the ninth as dashes.
void LineupRows(char* out, i32 capacity, ListSlot* slot, bool substitution, bool pitcherColumns, const char* empty) {
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0 || !slot->layout) return;
  // The count comes before the loop because the loop tests its rows against slot->rowCount.
  ListView_CountRows(n);
  const ListColourFn colour = substitution ? ListView_StandardColour : Info_ColourLineup;
  // This is slot 0's cursor whichever slot is drawn; it decides which empty place gets the cursor
  // colour.
  const i32 cursor0 = ListView_GetCursorRow(0);
  for (i32 i = 0; i < slot->layout->visibleRows; ++i) {
    // The row's number must be set before the row is laid out. A nonzero third user word moves it
    // up by ten: with firstRow 0 and i 3 it is 13 instead of 3.
    ListView_SetCurrentRow(slot->firstRow + i + (slot->userWords[2] ? 10 : 0));
    // The bound is checked with the list row but the item is fetched by visible row: with firstRow
    // 2 and i 3, row 5 is tested and item 3 is asked for.
    const u8* item = i + slot->firstRow < slot->rowCount ? ListView_GetItem(n, i) : nullptr;
    if (item) {
      // The pitcher test reads the record, so it may run only in this branch, where the item is
      // known to exist.
      const u16* columns = pitcherColumns && IsPitcher(AsPlayer(item)) ? kPitcherInLineupColumns : slot->columns;
      ListView_LayoutRow(out, capacity, i, columns, slot, item, colour);
    } else if (empty && i < kBattingSpots) {
      // A null placeholder text, as the bench passes, skips this branch, so missing bench players
      // leave no dashes.
      PutColour(out, capacity, i == cursor0 ? kEmptyCursorRow : kEmptyRow);
      char text[64];
      // The text serves as the format. "%d\t-\t-\t-" with i 0 gives spot 1 and three dashes;
      // formats without %d ignore the extra argument, which C allows.
      std::snprintf(text, sizeof text, empty, i + 1);
      StatTable_LayoutTabbedText(out, capacity, text, slot->layout);
    }
  }
}

}  // namespace

// ListView_LayoutListBody takes no colour argument, so the rule is stored in the slot, where it
// remains after the call. The roster, rotation and edit pages do the same.
void Info_PlayerStatsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot || symbol != SYM_StatsDisp_Field) return;
  slot->colour = Info_ColourRoster;
  ListView_LayoutListBody(out, capacity, slot);
}

// Filters the list while printing: a player appears only if he fits the column set and his last
// history entry belongs to the current year. Rows are therefore laid out here one by one and not
// by the common list body.
void Info_SeasonLinesText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot || symbol != SYM_StatsDisp_Field) return;
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0 || !slot->layout) return;
  const i32 set = ListView_GetColumnSetIndex(n);
  const i32 year = Franchise_GetYear();
  ListView_CountRows(n);
  i32 shown = 0;
  // r walks the list's items while shown counts printed rows. If item 0 is skipped, item 1 becomes
  // printed row 0. The loop ends when the page is full or the items run out.
  for (i32 r = 0; shown < slot->layout->visibleRows; ++r) {
    const u8* item = ListView_GetItem(n, r);
    if (!item) break;
    const PlayerRecord* p = AsPlayer(item);
    // Set 0 leaves out pitchers and set 1 leaves out everyone else; another set would let both
    // through.
    if ((set == 0 && IsPitcher(p)) || (set == 1 && !IsPitcher(p))) continue;
    const i32 index = StatsDB_GetLastHistoryIndex(p);
    // The entry is chosen before the layout so that the history columns can refer to this player's
    // season. It changes even for a player who is then skipped, and stays on the last one
    // examined.
    Info_SetHistoryEntryIndex(index);
    // Index 0 counts as no entry, just as a negative one does.
    const HistoryEntry* e = index > 0 ? StatsDB_GetHistoryEntry(index) : nullptr;
    // The year is in the low twelve bits of the little-endian word at byte 2, so the top four bits
    // must be masked off: 0x17D2 gives 0x7D2, which is 2002.
    if (!e || (ReadLE16(e->bytes + 2) & 0xFFF) != year) continue;
    // Numbered by printed position and not by r, so skipped players leave no gaps.
    ListView_SetCurrentRow(slot->firstRow + shown);
    ListView_LayoutRow(out, capacity, shown, slot->columns, slot, item, Info_ColourRoster);
    ++shown;
  }
}

void Info_RostersText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  const i32 n = InfoText_SlotNumber(slot);
  switch (symbol) {
    case SYM_StatsDisp_Field:
      slot->colour = Info_ColourRoster;
      ListView_LayoutListBody(out, capacity, slot);
      return;
    case SYM_StatsTitle_Field: ListView_LayoutHeader(out, capacity, slot->columns, slot, 0, kPlain); return;
    case SYM_StatName_Field: {
      // The set holds two choices: half of it picks batting or pitching, the remainder stats or
      // ratings. Set 0 is "Batting Stats", 1 "Batting Ratings", 2 "Pitching Stats" and 3 "Pitching
      // Ratings". A slot without a number counts as set 0.
      const i32 set = n >= 0 ? ListView_GetColumnSetIndex(n) : 0;
      Put(out, capacity, set / 2 ? "Pitching " : "Batting ");
      Put(out, capacity, set % 2 ? "Ratings" : "Stats");
      return;
    }
    default: return;
  }
}

void Info_RotationText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  const i32 n = InfoText_SlotNumber(slot);
  if (symbol == SYM_TeamInfo_Field) {
    // Set 0 means ratings here, the reverse of the substitution page, where set 0 means stats. A
    // slot without a number shows "Pitching Ratings".
    Put(out, capacity, n >= 0 && ListView_GetColumnSetIndex(n) ? "Pitching Stats" : "Pitching Ratings");
  } else if (symbol == SYM_LineupDisp_Field) {
    slot->colour = Info_ColourRotation;
    ListView_LayoutListBody(out, capacity, slot);
  }
}

void Info_DepthChartText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  switch (symbol) {
    // Only this list switches pitchers to their own columns. Its placeholder numbers the batting
    // spot, while the backups' below has dashes alone.
    case SYM_LineupDisp_Field: LineupRows(out, capacity, slot, false, true, "%d\t-\t-\t-"); return;
    case SYM_BackupDisp_Field: LineupRows(out, capacity, slot, false, false, "-\t-"); return;
    case SYM_BenchDisp_Field: LineupRows(out, capacity, slot, false, false, nullptr); return;
    // The slot decides whose card is drawn, so the top and bottom fields can share one branch.
    case SYM_StatsBotmB_Field:
    case SYM_StatsTopB_Field: HandsLine(out, capacity, slot); return;
    case SYM_StatsBotmA_Field:
    case SYM_StatsTopA_Field: BuildLines(out, capacity, slot); return;
    case SYM_TeamInfo_Field: {
      char abbrev[8];
      char text[96];
      // The matchup is read from slot 0 whichever slot is being drawn, while the team comes from
      // the slot itself.
      std::snprintf(text, sizeof text, "Depth Chart - %s Vs. %s", InfoText_TeamAbbrev(abbrev, sizeof abbrev, slot->team),
                    VariantName(ListView_GetUserWord(0, 0)));
      Put(out, capacity, text);
      return;
    }
    case SYM_TeamName_Field: TeamNameLine(out, capacity, slot); return;
    default: return;
  }
}

void Info_SubstitutionText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  // Only the first of the season's substitution menus gives pitchers the dashed columns; the
  // others print them with the list's own.
  const bool sub1 = SubScreen_SeasonMenuNumber(slot->kind) == 1;
  switch (symbol) {
    case SYM_LineupDisp_Field:
      // The placeholder has eight tabbed parts against the depth chart's four, so it must be
      // changed together with this page's columns.
      LineupRows(out, capacity, slot, true, sub1, "%d\t-\t-\t-\t-\t-\t-\t-");
      return;
    case SYM_BenchDisp_Field: LineupRows(out, capacity, slot, true, false, nullptr); return;
    case SYM_StatsBotmB_Field:
    case SYM_StatsTopB_Field: HandsLine(out, capacity, slot); return;
    case SYM_StatsBotmA_Field:
    case SYM_StatsTopA_Field: BuildLines(out, capacity, slot); return;
    case SYM_StatName_Field: {
      const i32 n = InfoText_SlotNumber(slot);
      Put(out, capacity, n >= 0 && ListView_GetColumnSetIndex(n) ? "- Ratings" : "- Stats");
      return;
    }
    case SYM_TeamInfo_Field: {
      char name[40];
      char text[96];
      std::snprintf(text, sizeof text, "%s Vs. %s", ShownTeamName(name, sizeof name, slot->team),
                    VariantName(ListView_GetUserWord(0, 0)));
      Put(out, capacity, text);
      return;
    }
    case SYM_TeamName_Field: TeamNameLine(out, capacity, slot); return;
    default: return;
  }
}

namespace {

// Indexed by position less one, so position 1 is "Pitcher" and 10 is "Designated Hitter".
constexpr const char* kPositionNames[10] = {"Pitcher",        "Catcher",        "First Baseman", "Second Baseman",
                                            "Third Baseman",  "Shortstop",      "Left Fielder",  "Center Fielder",
                                            "Right Fielder",  "Designated Hitter"};
constexpr i32 kCreatedNameWidth = 245;  // pixels of the selected player's name
// Length of a name field in the player record; buffers are one byte larger to leave room for the
// terminator.
constexpr i32 kNameBytes = 24;

// The created-player table's entry at the cursor's list row; null for an
// empty entry (team byte -2).
const PlayerRecord* CursorCreatedPlayer(const ListSlot* slot) {
  // Reads the table directly by list row, not through the list view, so it works without a slot
  // number.
  const PlayerRecord* entry = EditPlayer_GetCreatedPlayer(slot->firstRow + slot->cursorRow);
  return entry && PR_GetI8(entry, PR_TEAM) != -2 ? entry : nullptr;
}

}  // namespace

// Serves two kinds of page: the create menu gets the full list and a row for a new player, any
// other kind just the names. The remaining fields describe the created player at the cursor and
// stay blank if there is none.
void Info_CreatedPlayersText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  const bool create = slot->kind == SYM_Rosters_CreatePlayer_Menu;
  if (symbol == SYM_StatsDisp_Field) {
    const i32 n = InfoText_SlotNumber(slot);
    const i32 rows = slot->layout ? slot->layout->visibleRows : 0;
    if (n < 0) return;
    ListView_CountRows(n);
    i32 r = 0;
    while (r < rows && ListView_GetItem(n, r)) ++r;
    // By now r is the number of visible rows filled without a gap, which both the name loop and
    // the new-player row below depend on.
    if (create) {
      slot->colour = Info_ColourOne;
      ListView_LayoutListBody(out, capacity, slot);
    } else {
      // The name as the list's name column (3) prints it.
      for (i32 k = 0; k < r; ++k) {
        ListView_AppendFieldText(out, capacity, AsPlayer(ListView_GetItem(n, k)), 3);
        InfoText_Append(out, capacity, "\n");
      }
    }
    // The extra row appears only if the page has room: with 10 visible rows, 4 players leave space
    // for it and 10 do not.
    if (create && r < rows) {
      PutColour(out, capacity, 1);
      InfoText_Append(out, capacity, "[create new player]\n");
    }
    return;
  }
  const PlayerRecord* p = CursorCreatedPlayer(slot);
  if (!p) return;
  switch (symbol) {
    case SYM_StatsBotmB_Field:
      // Three lines follow one another: fields 33 and 34 as the list prints them, then field 216
      // turned into a grade.
      ListView_AppendFieldText(out, capacity, p, 33);
      InfoText_Append(out, capacity, "\n");
      ListView_AppendFieldText(out, capacity, p, 34);
      InfoText_Append(out, capacity, "\n");
      Put(out, capacity, StatTable_RatingGrade(StatsDB_GetPlayerField(p, static_cast<StatField>(216))));
      return;
    case SYM_StatsBotmA_Field:
      InfoText_Append(out, capacity, "Throws %c, Bats %c", PR_GetChar(p, PR_THROWS), PR_GetChar(p, PR_BATS));
      return;
    case SYM_PlayerPosition_Field: {
      const i32 position = PR_GetI8(p, PR_POSITION);
      // A position outside 1 to 10 would index past the names, so it prints as empty after the
      // label.
      InfoText_Append(out, capacity, "Position: %s", position >= 1 && position <= 10 ? kPositionNames[position - 1] : "");
      return;
    }
    case SYM_PlayerName_Field: {
      char name[kNameBytes + 1];
      PosText_CleanName(name, sizeof name, PR_GetText(p, PR_NAME), kNameBytes);
      // The first name is shortened before the width is applied, so the fit measures the text that
      // will really be shown.
      Put(out, capacity, StatTable_FitText(StatTable_ShortenFirstName(name), kCreatedNameWidth));
      return;
    }
    default: return;
  }
}

void Info_ReleaseTeamText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  constexpr i32 kTeams = 30;
  // On this page the list row is the team number itself, with no lookup in between.
  const i32 cursorTeam = slot->firstRow + slot->cursorRow;
  switch (symbol) {
    case SYM_StatsDisp_Field: {
      const i32 rows = slot->layout ? slot->layout->visibleRows : 0;
      // Stops at the last visible row or at team 29, whichever comes first: with firstRow 25 and
      // ten visible rows, five teams are printed.
      for (i32 i = 0; i < rows && slot->firstRow + i < kTeams; ++i) {
        const u8* team = TeamDB_GetTeam(slot->firstRow + i);
        if (!team) break;
        ListView_SetCurrentRow(slot->firstRow + i);
        ListView_LayoutRow(out, capacity, i, slot->columns, slot, team, Info_ColourCursorRow);
      }
      return;
    }
    case SYM_TeamName_Field: {
      char name[40];
      if (cursorTeam >= 0 && cursorTeam < kTeams) Put(out, capacity, InfoText_TeamName(name, sizeof name, cursorTeam));
      return;
    }
    case SYM_StatsBotmA_Field: {
      if (cursorTeam < 0 || cursorTeam >= kTeams) return;
      // The four queries below share this condition. Each adds its own and must finish with
      // QUERY_END, which is what marks its length.
      const u16 team = StatField_Id(StatField::TEAM);
      // majors off the injury list; of them pitchers; of them hitters; the others
      const StatQuery majors[] = {{team, cursorTeam}, {199, 0}, {QUERY_END, 0}};
      const StatQuery pitchers[] = {{team, cursorTeam}, {199, 0}, {196, 1}, {QUERY_END, 0}};
      const StatQuery hitters[] = {{team, cursorTeam}, {199, 0}, {QUERY_POSITION_NOT, 1}, {QUERY_END, 0}};
      const StatQuery minors[] = {{team, cursorTeam}, {199, 1}, {QUERY_END, 0}};
      // The arrays differ in length and decay to pointers in this list, so their sizes are lost.
      // The order here is the order of the printed lines.
      for (const StatQuery* q : {majors, pitchers, hitters, minors})
        InfoText_Append(out, capacity, "%d\n", StatsDB_CountMatches(nullptr, q, 0));
      return;
    }
    default: return;
  }
}

// The fields fall into two groups: those up to the position heading need only the list's state and
// work on an empty list, while those after the cursor lookup need a player.
void Info_EditRosterText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  const i32 n = InfoText_SlotNumber(slot);
  if (n < 0) return;
  if (symbol == SYM_StatsDisp_Field) {
    slot->colour = Info_ColourRoster;
    ListView_LayoutListBody(out, capacity, slot);
    return;
  }
  if (symbol == SYM_TeamName_Field) {
    // The team is slot 0's. Two negative values stand for lists that are not a team's, and must be
    // caught before the name lookup.
    const i32 team = ListView_GetTeam(0);
    char name[40];
    Put(out, capacity, team == -1 ? "Free Agents" : team == -2 ? "Build A Player" : InfoText_TeamName(name, sizeof name, team));
    return;
  }
  if (symbol == SYM_RatingType_Field) {
    static constexpr const char* kTypes[3] = {"Pitching Rating", "Batting Rating", "Fielding Rating"};
    const i32 set = ListView_GetColumnSetIndex(n);
    if (set >= 0 && set < 3) Put(out, capacity, kTypes[set]);
    return;
  }
  if (symbol == SYM_Position_Field) {
    // The heading is derived from the list's second query condition, so changing the order of that
    // query's conditions would change this text.
    Put(out, capacity, slot->query[1].code == 196 ? "Pitchers" : "Batters");
    return;
  }
  const PlayerRecord* p = CursorPlayer(slot);
  if (!p) return;
  // The cursor counts from the first scrolled column, so both are added: cursor 2 with scroll 3 is
  // column 5. A result of zero or less prints neither value nor name.
  const i32 field = ListView_GetColumnField(n, slot->columnCursor + slot->columnScroll);
  switch (symbol) {
    case SYM_PlayerNum_Field:
      // The uniform number is stored as two characters and is printed as they stand, without
      // conversion.
      InfoText_Append(out, capacity, "%c%c", PR_GetChar(p, PR_UNIFORM), PR_GetChar(p, PR_UNIFORM + 1));
      return;
    case SYM_PlayerPos_Field: Put(out, capacity, StatTable_GetPositionAbbrev(PR_GetI8(p, PR_POSITION))); return;
    case SYM_StatsValue_Field:
      if (field > 0) ListView_AppendFieldText(out, capacity, p, field);
      return;
    case SYM_StatsName_Field:
      if (field > 0) Put(out, capacity, ListView_GetColumnLongLabel(field));
      return;
    case SYM_PlayerName_Field: {
      char name[kNameBytes + 1];
      PosText_CleanName(name, sizeof name, PR_GetText(p, PR_NAME), kNameBytes);
      Put(out, capacity, name);
      return;
    }
    default: return;
  }
}

// ---- The pitch types, the player finder, the team select and the pre-game lineups ----

namespace {

constexpr i32 kPitchTypes = 17;
// The page's row count is fixed here and not taken from the slot's layout, which this list never
// reads.
constexpr i32 kPitchTypeRows = 12;
constexpr i32 kRatingColour = 1;
constexpr i32 kHighlight = 8;
constexpr i32 kPregameTired = 80;          // energy percent below which the card says so
constexpr i32 kPregameNameWidth = 200;     // pixels of the card's name
constexpr i32 kPregameOrderRows = 10;      // list rows whose second column is the lineup position
constexpr i32 kPregameNoOrderRow = 19;     // the current row that prints no batting order
constexpr i32 kPregameHeadingX = 100;      // a heading row is centred here
constexpr u16 kLineupPositionColumn = 211, kNaturalRoleColumn = 197;

// The side's lineup list, rows and headings as the list views give them.
void PregameSideList(char* out, i32 capacity, i32 side) {
  // Works on the side's own slot, not on the one handed to the page, so both lists can be drawn
  // whichever slot is passed in.
  ListSlot* s = ListView_GetSlot(side);
  if (!s || !s->layout || !s->columns) return;
  ListView_CountRows(side);
  // The list's own columns, the second one switched past the lineup.
  u16 columns[LIST_MAX_COLUMNS * 4 + 1] = {};
  i32 count = 0;
  // Copied because the second column changes from row to row and the slot's own list must stay as
  // it is. Stopping one short of the array keeps a zero at the end, since the array starts out
  // zeroed.
  while (s->columns[count] && count < static_cast<i32>(std::size(columns)) - 1) {
    columns[count] = s->columns[count];
    ++count;
  }
  // The list the other side works on (its short form: today's pitcher and
  // the rotation) prints no batting order.
  const bool waiting = SubScreen_GetLineupFocus() == side + 1;
  for (i32 i = 0; i < s->layout->visibleRows; ++i) {
    const i32 row = s->firstRow + i;
    if (row >= s->rowCount) break;
    // Rows 0 to 9 show the lineup position and later rows the natural role. With a single column,
    // index 1 holds the closing zero, and writing there would add a column, hence the test.
    if (count > 1) columns[1] = row >= kPregameOrderRows ? kNaturalRoleColumn : kLineupPositionColumn;
    // Row 0 becomes 10 and row 8 becomes 18; row 9 and everything after it become 19, which prints
    // no batting order. A waiting side uses 19 throughout.
    ListView_SetCurrentRow(waiting ? kPregameNoOrderRow : std::min(row + 10, kPregameNoOrderRow));
    const char* heading = nullptr;
    const u8* item = ListView_GetRowItem(side, i, &heading);
    if (item) {
      ListView_LayoutRow(out, capacity, i, columns, s, item, Info_ColourPregame);
    } else {
      // A row without an item is a heading, or a blank line if it has no text either. Its line end
      // is added separately below, so the rows after it keep their places.
      StatTable_AppendAlignedText(out, capacity, heading ? heading : "", kPregameHeadingX, 0, LIST_ALIGN_CENTRE,
                                  kHighlight);
      StatTable_AppendNewline(out, capacity);
    }
  }
}

// The cursor player's card under the side's list: name (and tiredness),
// then the season's line of a pitcher or a hitter.
void PregameCard(char* out, i32 capacity, i32 side) {
  const i32 cursor = ListView_GetCursorRow(side);
  const PlayerRecord* p = AsPlayer(ListView_GetItem(side, cursor));
  if (!p) return;
  char name[kNameBytes + 1];
  PosText_CleanName(name, sizeof name, PR_GetText(p, PR_NAME), kNameBytes);
  PutColour(out, capacity, kHighlight);
  // The name is fitted on its own, so the width limit does not count the " (tired)" that may
  // follow.
  Put(out, capacity, StatTable_FitText(name, kPregameNameWidth));
  // The limit itself is not tired: 79 percent adds the note, 80 does not.
  if (StatsDB_GetEnergyPercent(p) < kPregameTired) Put(out, capacity, " (tired)");
  InfoText_Append(out, capacity, "\n");
  PutColour(out, capacity, kPlain);
  if (IsPitcher(p)) {
    InfoText_Append(out, capacity, "W:%d L:%d ERA:%.2f", StatsDB_GetPlayerField(p, StatField::WINS),
                    StatsDB_GetPlayerField(p, StatField::LOSSES),
                    static_cast<double>(StatsDB_GetPlayerFieldFloat(p, StatField::ERA)));
    return;
  }
  const i32 average = StatsDB_GetPlayerField(p, StatField::BATTING_AVERAGE);
  const i32 homeRuns = StatsDB_GetPlayerField(p, StatField::HOME_RUNS);
  const i32 rbi = StatsDB_GetPlayerField(p, StatField::RBI);
  // The average is in thousandths: 47 prints as .047 and 300 as .300. A perfect 1000 would come
  // out as .1000, so it has its own text, and a negative value is shown as .000.
  if (average >= 1000) InfoText_Append(out, capacity, "AVG:1.000 HR:%d RBI:%d", homeRuns, rbi);
  else InfoText_Append(out, capacity, "AVG:.%03d HR:%d RBI:%d", average < 0 ? 0 : average, homeRuns, rbi);
}

}  // namespace

void Info_PitchTypeListText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot || symbol != SYM_StatDisp_Field) return;
  for (i32 i = 0; i < kPitchTypeRows; ++i) {
    const i32 type = slot->firstRow + i;
    // The last page may be short: with firstRow 10, types 10 to 16 are printed and the loop ends
    // after seven rows.
    if (type < 0 || type >= kPitchTypes) break;
    char name[sizeof(PitchType::name) + 1];
    PosText_CleanName(name, sizeof name, Pitcher_GetPitchType(type)->name, sizeof(PitchType::name));
    InfoText_Append(out, capacity, "%s\n", name);
  }
}

void Info_PlayerFinderText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot || symbol != SYM_StatsDisp_Field || !slot->layout) return;
  // No colour rule of its own: the slot's (a player list has none).
  StatsSlot* match = PlayerFinder_NextMatch(nullptr, slot->firstRow);
  // The first search skips firstRow matches; each later one goes on from the match before it with
  // nothing skipped. Running out of matches ends the page early.
  for (i32 i = 0; match && i < slot->layout->visibleRows; ++i) {
    ListView_SetCurrentRow(slot->firstRow + i);
    // A match is a statistics slot, so its record's bytes are fetched first to get the form of
    // item the row layout takes.
    ListView_LayoutRow(out, capacity, i, slot->columns, slot, StatsDB_SlotRecord(match)->bytes, nullptr);
    match = PlayerFinder_NextMatch(match, 0);
  }
}

void Info_TeamSelectText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  // The field written decides the side, and the slot handed in is only checked for null.
  const i32 side = symbol == SYM_StatsTopA_Field ? 0 : symbol == SYM_StatsTopB_Field ? 1 : -1;
  const ListSlot* s = ListView_GetSlot(side);
  if (!s || !s->columns || !s->layout) return;
  const u8* team = TeamDB_GetTeam(s->team);
  if (!team) return;
  // Turns the list on its side: each column number, up to the closing zero, becomes a line of its
  // own for the one team.
  for (const u16* column = s->columns; *column; ++column) {
    // Cleared for every column because the field text is appended; otherwise each line would
    // repeat the ones before it.
    char text[64] = {};
    Info_AppendTeamFieldText(text, sizeof text, team, *column);
    // The lines stand under each other, so all of them use the position and alignment of the
    // layout's first column.
    StatTable_AppendAlignedText(out, capacity, text, s->layout->x[0], 0, s->layout->align[0], kRatingColour);
    StatTable_AppendNewline(out, capacity);
  }
}

// Side 0 fills the top fields and side 1 the bottom ones. The sides follow from the symbol alone,
// so one call never draws both.
void Info_PregameLineupText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  switch (symbol) {
    case SYM_StatsTopA_Field: PregameSideList(out, capacity, 0); return;
    case SYM_StatsBotmA_Field: PregameSideList(out, capacity, 1); return;
    case SYM_StatsTopB_Field: PregameCard(out, capacity, 0); return;
    case SYM_StatsBotmB_Field: PregameCard(out, capacity, 1); return;
    case SYM_TeamASelected_Field:
    case SYM_TeamBSelected_Field: {
      char name[40];
      // The team comes from the lineup module and not from a list slot, so the names do not depend
      // on which list is showing.
      Put(out, capacity, InfoText_TeamName(name, sizeof name, Lineup_GetTeam(symbol == SYM_TeamASelected_Field ? 0 : 1)));
      return;
    }
    default: return;
  }
}
