// The trade, scouting, staff advice and roster validity pages: the two
// rosters of a trade with the players offered on each side, a team's
// scouting panel, the coaching staff's advice and trade idea, and the
// roster editor's pages of which teams have a legal roster and why.
#include <cstring>

#include "franchise/coach_reports.h"
#include "franchise/franchise_records.h"
#include "franchise/staff_pages.h"
#include "frontend/flash_symbol_ids.h"
#include "league/franchise_state.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/roster_check.h"
#include "roster/trade.h"
#include "season/info_local.h"
#include "season/info_pages.h"
#include "season/season.h"
#include "season/season_record.h"

namespace {

constexpr i32 kAdviceWidth = 220;  // pixels of an advice line
constexpr i32 kOffered = 4;        // players a side may offer
constexpr i32 kNameBytes = 24;     // the record's name field
// Colour numbers handed to the text writers: kPlain for headings and passed rules, kFailing for a
// "No", kHighlightDimmed for the team heading of a trade idea.
constexpr i32 kPlain = 4, kFailing = 5, kHighlightDimmed = 10;
constexpr i32 kTeamName = 11;
constexpr u16 kOptionColumns[] = {2, 196, 33, 34, 0};

void Put(char* out, i32 capacity, const char* text) {
  PosText t = PosText_Begin(out, capacity);
  PosText_PutText(&t, text, 1);
}

// One line of cells, each placed in its layout column in its own colour,
// then a line feed.
void LayoutColouredLine(char* out, i32 capacity, const ListLayout* layout, const char* const* cells,
                        const i32* colours, i32 count) {
  // A slot without a layout falls back to the default one, so callers may pass slot->layout
  // unchecked.
  const ListLayout& l = layout ? *layout : gDefaultListLayout;
  i32 pen = 0;
  // The pen returned by one cell goes into the next, so the cells must be written from left to
  // right. The count is also held to LIST_MAX_COLUMNS, the most a layout describes.
  for (i32 k = 0; k < count && k < LIST_MAX_COLUMNS; ++k)
    pen = StatTable_AppendAlignedText(out, capacity, cells[k], l.x[k], pen, l.align[k], colours[k]);
  StatTable_AppendNewline(out, capacity);
}

const char* TeamNameOf(char* buffer, i32 capacity, i32 team) { return InfoText_TeamName(buffer, capacity, team); }

// The trade lists' column sets by their place in the slot's cycle.
const char* TradeStatType(const ListSlot* slot) {
  static constexpr const char* kNames[4] = {"Batting Stats", "Batting Ratings", "Pitching Stats", "Pitching Ratings"};
  // The column set is recognised by its address, not its contents. Only the first three places are
  // compared; the fourth name also serves as the answer for no slot, no cycle or no match. The
  // null test keeps an empty place from matching a slot without columns.
  if (slot && slot->cycle)
    for (i32 i = 0; i < 3; ++i)
      if (slot->cycle->lists[i] && slot->cycle->lists[i] == slot->columns) return kNames[i];
  return kNames[3];
}

// "%s  %s" (position, name) for each player the team offers, a line each.
void OfferedLines(char* out, i32 capacity, i32 team) {
  for (i32 i = 0; i < kOffered; ++i) {
    const PlayerRecord* p = Trade_GetOfferedPlayer(team, i);
    // Offers are read from place 0 up, and the first empty place ends the list.
    if (!p) break;
    // One byte more than the record's field, which leaves room for the terminator when the name
    // fills all 24.
    char name[kNameBytes + 1];
    PosText_CleanName(name, sizeof name, PR_GetText(p, PR_NAME), kNameBytes);
    InfoText_Append(out, capacity, "%s  %s\n", StatTable_GetPositionAbbrev(PR_GetI8(p, PR_POSITION)), name);
  }
}

// The advice text of a staff page (empty on pages without one).
void AdviceText(char* text, i32 capacity, const ListSlot* slot) {
  text[0] = 0;
  if (slot->kind == SYM_Franchise_MajorsManagerGeneric_Menu) {
    // On the general manager page the first user word picks the text: nonzero gives the advice,
    // zero the promotions.
    if (slot->userWords[0])
      Staff_AdviceText(text, capacity);
    else
      Staff_PromotionsText(text, capacity);
    return;
  }
  if (slot->kind != SYM_Franchise_MajorsManagerTrade_Menu) return;
  const u8* record = Season_GetRecord();
  // Without a season record the deadline counts as off, and so the text offering suggestions is
  // used. The record is tested first because the settings are read from it.
  const bool deadlineOn = record && Season_Settings(record)->tradeDeadline != 0;
  const char* advice = deadlineOn && Season_IsPastTradeDeadline()
                           ? "It's past the trading deadline.  Let's make some moves after the season."
                           : "If you're interested, I'll try suggesting a few trades for you.  You'll have to work "
                             "out the details, though.";
  std::strncpy(text, advice, static_cast<size_t>(capacity - 1));
  // strncpy writes no terminator when the text fills the space it is given, so the last byte is
  // set by hand.
  text[capacity - 1] = 0;
}

}  // namespace

// Serves two kinds of field. The statistics, their heading and their type follow the list that has
// the focus, so one panel serves both rosters; the offered players and the team names come from
// the slot's own team.
void Info_TradeText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  ListSlot* focused = ListView_GetSlot(ListView_GetFocusedSlot());
  char name[40];
  switch (symbol) {
    case SYM_StatsDisp_Field:
      if (focused) ListView_LayoutListBody(out, capacity, focused);
      return;
    case SYM_StatsTitle_Field:
      if (focused) ListView_LayoutHeader(out, capacity, focused->columns, focused, 0, kPlain);
      return;
    // This works without a focused list too, as TradeStatType accepts null and answers with its
    // last name.
    case SYM_StatType_Field: Put(out, capacity, TradeStatType(focused)); return;
    case SYM_PlayersDumping_Field:
    case SYM_PlayersGetting_Field: OfferedLines(out, capacity, slot->team); return;
    case SYM_TradeTeam1_Field:
    case SYM_TradeTeam2_Field: Put(out, capacity, TeamNameOf(name, sizeof name, slot->team)); return;
    default: return;
  }
}

void Info_ScoutingText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  const u8* team = TeamDB_GetTeam(slot->team);
  // A team number without a record leaves the panel's text untouched.
  if (!team) return;
  // Team fields in the order of the panel's rows; reordering them here reorders the screen.
  static constexpr i32 kRatings[] = {19, 21, 20, 29, 26, 25, 27, 28};
  switch (symbol) {
    case SYM_StatsBotmA_Field:
    case SYM_StatsTopA_Field:
      for (i32 i = 0; i < 8; ++i) {
        // The line feed goes before every row but the first, so eight values get seven breaks and
        // no empty line at the end.
        if (i) StatTable_AppendNewline(out, capacity);
        Info_AppendTeamFieldText(out, capacity, team, kRatings[i]);
      }
      return;
    case SYM_TeamBSelected_Field:
    case SYM_TeamASelected_Field: Info_AppendTeamFieldText(out, capacity, team, kTeamName); return;
    default: return;
  }
}

void Info_StaffAdviceText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0) return;
  // Cleared before anything else, so a missing slot or a field not handled below shows as empty
  // and not as old text.
  out[0] = 0;
  if (!slot) return;
  char text[LIST_TEXT_BYTES];
  switch (symbol) {
    case SYM_StatsTopB_Field: {
      if (slot->kind == SYM_Franchise_MinorLeagueManager_Menu) {
        StatTable_LayoutTabbedText(out, capacity, "Name\tRtg\tPtn\n", slot->layout);
        const i32 n = InfoText_SlotNumber(slot);
        ListView_CountRows(n);
        for (i32 r = 0; r < 3; ++r) {
          // The first row is subtracted from the item's row but not from the current row: with
          // firstRow 2, items -2, -1 and 0 are asked for while the current row runs 0, 1, 2. The
          // panel thus shows the same three players wherever the list stands.
          const u8* item = ListView_GetItem(n, r - slot->firstRow);
          if (!item) break;
          ListView_SetCurrentRow(r);
          ListView_LayoutRow(out, capacity, r, slot->columns, slot, item, Info_ColourOne);
        }
        return;
      }
      // The text is first built whole in a local buffer, because wrapping to the pixel width needs
      // separate source and target.
      AdviceText(text, sizeof text, slot);
      StatTable_WrapText(out, capacity, text, kAdviceWidth);
      return;
    }
    case SYM_TeamName_Field: {
      char name[40];
      Put(out, capacity, TeamNameOf(name, sizeof name, Franchise_GetUserTeam()));
      return;
    }
    case SYM_PlayerName_Field: {
      // Starts empty, so a page without a coach prints an empty name.
      char name[COACH_NAME_SIZE + 1] = "";
      if (const u8* coach = GMCareer_GetPageCoach())
        PosText_CleanName(name, sizeof name, reinterpret_cast<const char*>(coach + COACH_NAME), COACH_NAME_SIZE);
      Put(out, capacity, name);
      return;
    }
    default: return;
  }
}

void Info_TradeOptionsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  // Nothing is drawn until the staff's trade ideas are complete; the players are only asked for
  // after that.
  if (!out || capacity <= 0 || !slot || !Staff_TradeIdeasComplete()) return;
  i32 side = -1;
  if (symbol == SYM_StatsBotmB_Field) side = 0;
  if (symbol == SYM_StatsTopB_Field) side = 1;
  if (side < 0) return;
  // The side's first player also supplies the heading, since his record names the team. A side
  // without one gets neither heading nor rows.
  const PlayerRecord* first = Staff_GetTradeOptionPlayer(side, 0);
  if (!first) return;
  char name[40];
  StatTable_AppendAlignedText(out, capacity, TeamNameOf(name, sizeof name, PR_GetI8(first, PR_TEAM)), 0, 0,
                              LIST_ALIGN_LEFT, kHighlightDimmed);
  StatTable_AppendNewline(out, capacity);
  for (i32 i = 0; i < kOffered; ++i) {
    const PlayerRecord* p = Staff_GetTradeOptionPlayer(side, i);
    if (!p) break;
    // The row number depends on the side and not on i, so all players of a side are laid out with
    // the same one.
    ListView_LayoutRow(out, capacity, side == 0 ? 2 : 1, kOptionColumns, slot, p, Info_ColourOne);
  }
}

// Lists the teams that match the slot's query, one line each, with "Yes" or "No" from a mask
// holding one bit per team.
void Info_RosterSummaryText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  if (symbol == SYM_StatsTitle_Field) {
    StatTable_LayoutTabbedText(out, capacity, "Team\tValid Roster", slot->layout);
    return;
  }
  if (symbol != SYM_StatsDisp_Field) return;
  const i32 n = InfoText_SlotNumber(slot);
  const StatQuery* query = n >= 0 ? ListView_GetQuery(n) : nullptr;
  if (!query) return;
  const u32 valid = TeamDB_GetValidRosterMask();
  const i32 rows = slot->layout ? slot->layout->visibleRows : 0;
  // The first call skips the rows scrolled off the top; the calls in the loop go on from the last
  // match with nothing to skip.
  u32* s = TeamDB_NextMatch(nullptr, query, slot->firstRow);
  for (i32 r = 0; r < rows && s; ++r, s = TeamDB_NextMatch(s, query, 0)) {
    const u8* team = TeamDB_SlotTeam(s);
    const i32 index = static_cast<i8>(team[TR_INDEX]);
    // The range is tested before the shift because shifting a 32-bit value by 32 or more, or by a
    // negative count, is undefined. A team outside it reads "No".
    const bool ok = index >= 0 && index < 32 && (valid >> index) & 1u;
    char name[40];
    InfoText_TeamName(name, sizeof name, index);
    const char* cells[2] = {name, ok ? "Yes" : "No"};
    const i32 colour = ok ? kPlain : kFailing;
    const i32 colours[2] = {colour, colour};
    LayoutColouredLine(out, capacity, slot->layout, cells, colours, 2);
  }
}

void Info_RosterDetailsText(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  if (!out || capacity <= 0 || !slot) return;
  if (symbol == SYM_StatsTitle_Field) {
    StatTable_LayoutTabbedText(out, capacity, " \tRequirement\tValid?", slot->layout);
    return;
  }
  if (symbol != SYM_StatsDisp_Field) return;
  // The table ends at the row whose label, rule and check are all null, so a row with any one of
  // them set is still shown.
  for (const RosterRuleRow* row = ROSTER_RULE_ROWS; row->label || row->rule || row->check; ++row) {
    // A row without a rule is a heading: its label alone, in the plain colour.
    if (!row->rule) {
      const char* cells[1] = {row->label ? row->label : ""};
      const i32 colours[1] = {kPlain};
      LayoutColouredLine(out, capacity, slot->layout, cells, colours, 1);
      continue;
    }
    // A rule without a check function reads "No".
    const bool ok = row->check && row->check(slot->team);
    const char* cells[3] = {row->label && *row->label ? row->label : " ", row->rule, ok ? "Yes" : "No"};
    const i32 colour = ok ? kPlain : kFailing;
    // The label keeps the plain colour, and only the rule and its answer turn to the failing one.
    const i32 colours[3] = {kPlain, colour, colour};
    LayoutColouredLine(out, capacity, slot->layout, cells, colours, 3);
  }
}
