// The season's summary and award screens.
#include "season/season_summary_screens.h"

#include <cstdio>
#include <cstring>

#include "base/mem.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/optlist.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_entries.h"
#include "frontend/text.h"
#include "franchise/assess.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/payroll.h"
#include "franchise/season_books.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/team_rating.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "season/season.h"
#include "season/season_record.h"
#include "season/team_assessment.h"

namespace {

// The pages' state: static, not saved.
struct SummaryState {
  i32 award;         // the contenders page's award index 0-21
  i32 league;        // 0 National League, 1 American League
  i32 offset;        // the individual awards page's position offset
  i32 mode;          // the team summary page: 0 team statistics, 1 career
  char* text;        // "Team summary text", while the page is up
};
// Zero-initialised, so text starts null. A non-null text also means that StartSummary has pushed a
// memory mark that still has to be popped.
SummaryState sState{};

constexpr i32 kAwards = 22;
// The two list rows whose award is given per position. Only on these do the triggers step
// sState.offset: 0 to 8 on the gold glove row, 0 to 7 on the best hitter row.
constexpr i32 kBestHitterRow = 5, kGoldGloveRow = 4;
constexpr i32 kSound = 5;
constexpr f32 kSummarySpeed = 60.0f;
constexpr i32 kSummaryBottom = 224;
constexpr i32 kFirstYear = FRANCHISE_FIRST_YEAR;

// Paired index by index with kRankLabels; the loop in Info_BuildTeamSummaryText runs to a literal
// 11, so a new entry needs both tables and that count changed.
constexpr i32 kRankFields[11] = {200, 230, 220, 233, 232, 234, 236, 272, 290, 267, 262};
constexpr const char* kRankLabels[11] = {"AVG", "HR", "H", "R", "RBI", "BB", "SB", "ERA", "W", "SV", "SO"};
// The same kind of pairing with kLeaderLabels and a literal 13. It is the rank list plus doubles
// (223) and triples (224).
constexpr i32 kLeaderFields[13] = {200, 230, 220, 223, 224, 233, 232, 234, 236, 272, 290, 267, 262};
constexpr const char* kLeaderLabels[13] = {"AVG", "HR", "H", "2B", "3B", "R", "RBI", "BB", "SB", "ERA", "W", "SV", "SO"};

// Indexed by achievement category, so the order is fixed. Info_GetTeamAchievementTitle checks
// against a literal 18.
constexpr const char* kTeamAwardTitles[18] = {
    "Batting Champs",       "Pitching Aces",   "Great Gloves",         "Super Sluggers",     "Speed Demons",
    "Strikeout Kings",      "Black and Blue",  "Dominant Team",        "Cellar Dweller",     "Big Spenders",
    "Tightwad",             "Thrifty Award",   "Manager of the Year",  "Salesman of the Year",
    "Executive of the Year", "AL Champions",   "NL Champions",         "World Series Champs",
};

// The summary's three columns (label, value, rank) and the top field's two.
constexpr ListLayout kSummaryLayout = {
    3, -1, -1, 1, 0, {0, 110, 200}, {LIST_ALIGN_LEFT, LIST_ALIGN_LEFT, LIST_ALIGN_LEFT}};
constexpr ListLayout kTopLayout = {2, -1, -1, 1, 0, {0, 170}, {LIST_ALIGN_LEFT, LIST_ALIGN_LEFT}};

// The reply for a button the page has dealt with. Returning null instead lets
// Info_SummaryScreensHandler go on to the next page handler.
void* Consume() { return Screen_ReplyInt(-1); }

u8* UserTeam() { return TeamDB_GetTeam(Franchise_GetUserTeam()); }
// Null outside an active franchise; CareerByte and CareerWord then read as 0, and YearRating falls
// back to the team's rating.
const u8* Career() { return Franchise_IsActive() ? GMCareer_GetRecord() : nullptr; }
i32 GamesPerTeam() {
  const u8* season = Season_GetRecord();
  return season ? static_cast<i32>(ReadLE32(season + SEASON_GAMES_PER_TEAM)) : 0;
}
// The 16-bit word is sign-extended, so a stored 0xFFFF reads as -1. A null team reads as 0, which
// spares the callers their own check.
i32 TeamWord(const u8* team, u32 at) { return team ? static_cast<i16>(ReadLE16(team + at)) : 0; }
// True once the user's team has as many decisions as the schedule has games: with 162 games, 90-72
// is finished and 90-71 is not. The games > 0 test keeps a missing season, where GamesPerTeam
// gives 0, from counting as finished at 0-0.
bool SeasonPlayed() {
  const u8* t = UserTeam();
  const i32 games = GamesPerTeam();
  return t && games > 0 && TeamWord(t, TR_WINS) + TeamWord(t, TR_LOSSES) >= games;
}
i32 CareerByte(u32 at) {
  const u8* c = Career();
  // Career bytes are signed, so a stored 0xFF comes out as -1 and the largest value is 127.
  return c ? static_cast<i8>(c[at]) : 0;
}
i32 CareerWord(u32 at) {
  const u8* c = Career();
  return c ? static_cast<i32>(ReadLE32(c + at)) : 0;
}
// This year's manager rating: the career's, or (outside a career) the
// team's ranks.
i32 YearRating() { return Career() ? CareerByte(GMC_RATING_THIS_YEAR) : Team_GetManagerRating(); }

// A field's value as its column shows it.
const char* ValueText(const void* record, i32 value, f32 real, i32 field, char* buffer, i32 capacity) {
  const ColumnDef* def = ListView_FindColumnDef(field);
  buffer[0] = 0;
  // A column's own text function wins over number and format. It may return a pointer other than
  // buffer, so callers must use the returned pointer and not assume that buffer was filled.
  if (def && def->text) {
    const char* text = def->text(record, value, buffer, capacity);
    return text ? text : "";
  }
  // The number function converts only the integer; the real value is printed as fetched.
  if (def && def->number) value = def->number(record, value);
  // The column's format is used only when it converts with 'f', because passing an int to such a
  // format, or a double to an integer one, is undefined. Other columns print as a plain %d,
  // without the width or padding of their format.
  if (def && ListView_FormatConversion(def->format) == 'f')
    std::snprintf(buffer, static_cast<size_t>(capacity), def->format, static_cast<double>(real));
  else std::snprintf(buffer, static_cast<size_t>(capacity), "%d", value);
  return buffer;
}
const char* TeamValueText(const u8* team, i32 field, char* buffer, i32 capacity) {
  // Text fields are copied out here, before ValueText, which deals in the field's integer and real
  // values.
  if (TeamDB_GetFieldType(field) == FIELD_TEXT) {
    std::snprintf(buffer, static_cast<size_t>(capacity), "%s", TeamDB_GetFieldText(team, field));
    return buffer;
  }
  return ValueText(team, TeamDB_GetField(team, field), TeamDB_GetFieldFloat(team, field), field, buffer, capacity);
}
const char* PlayerValueText(const PlayerRecord* p, i32 field, char* buffer, i32 capacity) {
  const StatField id = static_cast<StatField>(field);
  return ValueText(p, StatsDB_GetPlayerField(p, id), StatsDB_GetPlayerFieldFloat(p, id), field, buffer, capacity);
}

// Appends a tabbed line laid out in the layout's columns.
void PutLine(char* out, i32 capacity, const char* tabbed, const ListLayout* layout) {
  StatTable_LayoutTabbedLine(out, capacity, tabbed, layout);
  StatTable_AppendNewline(out, capacity);
}
void PutText(char* out, i32 capacity, const char* text) {
  // Appends at the terminator, so out must already be a valid string. Text that doesn't fit is
  // cut: with capacity 10 and 7 characters held, 2 more go in and the terminator takes the last
  // byte.
  const size_t n = std::strlen(out);
  if (n + 1 < static_cast<size_t>(capacity)) std::snprintf(out + n, static_cast<size_t>(capacity) - n, "%s", text);
}

bool IsSummaryMenu(u16 menu) {
  return menu == SYM_Franchise_Manager_Summary_Menu || menu == SYM_Season_TeamSummary_Menu ||
         menu == SYM_Franchise_TeamSummary_Menu;
}

// The division leader of the user's team: its league and division, best
// winning percentage.
i32 DivisionLeader() {
  const u8* t = UserTeam();
  if (!t) return 0;
  // This re-sorts the shared team table and leaves it in winning percentage order. The first match
  // in the division is then its leader.
  TeamDB_SortByField(TF_WIN_PCT);
  // League and division are packed into one query value, league in the high byte: league 1,
  // division 2 gives 258.
  const StatQuery q[] = {{TEAM_QUERY_DIVISION, t[TR_LEAGUE] * 256 + t[TR_DIVISION]}, {QUERY_END, 0}};
  const u32* slot = TeamDB_NextMatch(nullptr, q, 0);
  // With no match the user's own team stands in as leader.
  return slot ? TeamDB_SlotTeam(slot)[TR_INDEX] : t[TR_INDEX];
}

void StartSummary(u16 menu) {
  // The manager page drops the menus behind it, which goes with its handler swallowing the back
  // button.
  if (menu == SYM_Franchise_Manager_Summary_Menu) Screen_ResetMenuStack();
  if (u8* t = UserTeam()) {
    const i32 team = t[TR_INDEX];
    // Refreshes the ratings held in the team record itself, each cut to one byte.
    // Info_FormatSummaryTop asks for the same ratings afresh and doesn't read these bytes.
    t[TR_HITTING_RATING] = static_cast<u8>(Rating_GetTeamRating(20, team, 0));
    t[TR_PITCHING_RATING] = static_cast<u8>(Rating_GetTeamRating(21, team, 0));
  }
  const i32 leader = DivisionLeader();
  ListView_Open(0, menu, 0);
  // List 0 is set to the division leader, which is another team than the user's unless the user's
  // team is in front.
  ListView_SetTeam(0, leader);
  TextBox_Init(0, kSummaryBottom, kSummarySpeed);
  // If the page starts again without an endOfScreen, the earlier mark is popped first, so that
  // pushes and pops stay paired.
  if (sState.text) Mem_PopMark(0);
  // The mark has to come before the allocation, so that popping it releases the text along with
  // everything allocated since.
  Mem_PushMark();
  sState.text = static_cast<char*>(Mem_Alloc("Team summary text", TEAM_SUMMARY_TEXT_BYTES, 0));
  Info_BuildTeamSummaryText(sState.text, TEAM_SUMMARY_TEXT_BYTES);
  TextBox_SetText(sState.text);
  sState.mode = 0;
}

void* SummaryText(const ScreenMessage& m) {
  // Static so that the pointer handed to the reply outlives this call. The team name and the top
  // field share it, so each of those requests overwrites the last one's text.
  static char text[TEAM_SUMMARY_TEXT_BYTES];
  switch (m.object) {
    case SYM_StatName_Field: return Screen_ReplyText(sState.mode == 1 ? "Career Stats" : "Team Stats");
    case SYM_TeamName_Field: {
      const u8* t = UserTeam();
      std::snprintf(text, sizeof text, "%s %s", t ? TeamDB_GetFieldText(t, 13) : "", t ? TeamDB_GetFieldText(t, 11) : "");
      return Screen_ReplyText(text);
    }
    case SYM_StatTitle_Field: return Screen_ReplyText(" ");
    case SYM_RulesDisp_Field: {
      const char* shown = TextBox_Draw(m.frameTime);
      // When the text box has nothing to show, the same text is set again and this one request
      // gets an empty string. sState.text must therefore stay allocated as long as the page is up.
      if (!shown) {
        TextBox_SetText(sState.text);
        shown = "";
      }
      return Screen_ReplyText(shown);
    }
    case SYM_StatsTopA_Field:
      text[0] = 0;
      Info_FormatSummaryTop(text, sizeof text, m.menu);
      return Screen_ReplyText(text);
    default: return nullptr;
  }
}

// Turns the cursor's row on the screen into a row of list 0, which differ once the list has
// scrolled.
i32 CursorListRow() { return ListView_GetListRow(0, ListView_GetCursorRow(0)); }

}  // namespace

// ---- State and tables ----

i32 Info_GetAwardCursor() { return sState.award; }
i32 Info_GetAwardsLeague() { return sState.league; }
// The amount to add to the cursor's list row to get the award index, not the index itself. Row 4
// with offset 0 to 8 gives awards 4 to 12; row 5 adds 9 more, so offset 0 to 7 gives 14 to 21.
i32 Info_GetAwardIndex() { return sState.offset + (CursorListRow() == kBestHitterRow ? 9 : 0); }
// Stores both values as given, without clamping: award must be 0 to 21 and league 0 or 1.
void Info_SetAwardCursor(i32 award, i32 league) {
  sState.award = award;
  sState.league = league;
}
i32 Info_GetTeamSummaryMode() { return sState.mode; }

// Awards 4 to 12 share one picture, as do 13 to 21. Awards 2 and 3 map to 5 and 4, so the order
// isn't simply ascending; an index outside 0 to 21 gives -1.
i32 Info_GetAwardPictureType(i32 award) {
  if (award == 0) return 0;
  if (award == 1) return 1;
  if (award == 2) return 5;
  if (award == 3) return 4;
  if (award >= 4 && award <= 12) return 2;
  if (award >= 13 && award <= 21) return 3;
  return -1;
}

const char* Info_GetTeamAchievementTitle(i32 category) {
  return category >= 0 && category < 18 ? kTeamAwardTitles[category] : "";
}

// ---- Qualifying and leaders ----

int Info_IsBelowQualifying(const PlayerRecord* player, i32 field) {
  // The bar is set by the games of the user's team, whichever team the player is on.
  const u8* t = UserTeam();
  const i32 games = TeamWord(t, TR_GAMES);
  // Before any game is played nobody is below the bar; this also keeps the divisions below from
  // dividing by zero.
  if (!player || games <= 0) return 0;
  // For the batting average, at bats plus walks must come to more than 3.1 a game. Over 162 games
  // that is 502.2, so 502 falls short and 503 qualifies.
  if (field == 200) {
    const i32 appearances = PR_GetI16(player, PR_AT_BATS) + PR_GetI16(player, PR_WALKS);
    return static_cast<f32>(appearances) / static_cast<f32>(games) <= 3.1f;
  }
  if (field == 272) {
    // Extra outs are thirds of an inning. The earned run average needs more than one inning a
    // game: after 162 games exactly 162 innings is still below, and 162 and one out qualifies.
    const f32 innings = static_cast<f32>(PR_GetI16(player, PR_INNINGS)) + static_cast<f32>(PR_GetI8(player, PR_EXTRA_OUTS)) / 3.0f;
    return innings / static_cast<f32>(games) <= 1.0f;
  }
  return 0;
}

PlayerRecord* Info_FindTeamLeader(i32 field, i32* rank) {
  // The rank stays 0 when the function returns null.
  if (rank) *rank = 0;
  const i32 team = Franchise_GetUserTeam();
  const StatField id = static_cast<StatField>(field);
  // (The players' sort takes the earned run average lowest first itself.)
  StatsDB_SortByField(id);
  // A query with no conditions, so the walk covers the whole player table in its sorted order.
  static const StatQuery kAll[] = {{QUERY_END, 0}};
  i32 place = 0;
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, kAll, 0); s; s = StatsDB_NextMatch(s, kAll, 0)) {
    PlayerRecord* p = StatsDB_SlotRecord(s);
    // Players below the bar are passed over without using up a place. If the order is a rival, an
    // unqualified player and then one of the user's, that last one is returned with rank 2.
    if (Info_IsBelowQualifying(p, field)) continue;
    ++place;
    if (PR_GetI8(p, PR_TEAM) == team) {
      if (rank) *rank = place;
      return p;
    }
  }
  return nullptr;
}

// ---- The texts ----

char* Info_BuildTeamSummaryText(char* out, i32 capacity) {
  if (!out || capacity <= 0) return out;
  out[0] = 0;
  Screen_SelectFont(SYM_AGMdCn15);
  const u8* t = UserTeam();
  char line[160], value[64];
  // The manager rating heads the text only once the season is complete; until then the text opens
  // with the rankings.
  if (SeasonPlayed()) {
    std::snprintf(line, sizeof line, "%d Manager Rating:\n\n%c %d\n\n\nTeam Rankings:\n\n\n", Franchise_GetYear(), 1,
                  YearRating());
    PutText(out, capacity, line);
  } else {
    PutText(out, capacity, "Team Rankings:\n\n\n");
  }
  PutLine(out, capacity, "Stat\tValue\tRank", &kSummaryLayout);
  for (i32 k = 0; k < 11; ++k) {
    std::snprintf(line, sizeof line, "%s\t%s\t%d", kRankLabels[k],
                  t ? TeamValueText(t, kRankFields[k], value, sizeof value) : "", Team_GetStatRank(kRankFields[k]));
    PutLine(out, capacity, line, &kSummaryLayout);
  }
  PutText(out, capacity, "\n\n\nTeam Leaders:\n\n\n");
  PutLine(out, capacity, "Stat\tValue\tRank", &kSummaryLayout);
  PutText(out, capacity, "\n");
  for (i32 k = 0; k < 13; ++k) {
    i32 rank = 0;
    const PlayerRecord* leader = Info_FindTeamLeader(kLeaderFields[k], &rank);
    // A category without a qualifying player of the team is left out altogether, name line
    // included.
    if (!leader) continue;
    std::snprintf(line, sizeof line, "%.24s\n", PR_GetText(leader, PR_NAME));
    PutText(out, capacity, line);
    std::snprintf(line, sizeof line, "%s\t%s\t%d", kLeaderLabels[k],
                  PlayerValueText(leader, kLeaderFields[k], value, sizeof value), rank);
    PutLine(out, capacity, line, &kSummaryLayout);
    PutText(out, capacity, "\n");
  }
  // Each Info_FindTeamLeader call re-sorted the shared player table by its own field, so it is put
  // in position order before leaving.
  StatsDB_SortByField(StatField::POSITION);
  return out;
}

void Info_FormatSummaryTop(char* out, i32 capacity, u16 menu) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  // The tabbed lines are gathered here and laid out together at the end; only the heading goes
  // straight into out.
  char lines[1024] = "";
  size_t n = 0;
  auto add = [&](const char* format, auto... args) {
    // snprintf returns the length it wanted, not what it wrote, so n is held at 1023. With n at
    // 1020 and 10 characters wanted, n becomes 1023 and later calls have room only for the
    // terminator.
    const int w = std::snprintf(lines + n, sizeof lines - n, format, args...);
    if (w > 0) n = std::min(sizeof lines - 1, n + static_cast<size_t>(w));
  };
  const u8* t = UserTeam();
  // Career figures need an active franchise; without one, mode 1 still shows the team's
  // statistics.
  if (sState.mode == 1 && Career()) {
    PutText(out, capacity, "Manager Ratings (assessed yearly)\n");
    const bool played = SeasonPlayed();
    if (played) add("This Year:\t%d\n", CareerByte(GMC_RATING_THIS_YEAR));
    else add("%s", "This Year:\tn/a\n");
    // In the first year, before the season is complete, there has been no yearly assessment to
    // take a highest, lowest or average from.
    if (Franchise_GetYear() == kFirstYear && !played) {
      add("%s", "Highest:\tn/a\nLowest:\tn/a\nAverage:\tn/a\n");
    } else {
      add("Highest:\t%d\n", CareerByte(GMC_RATING_BEST));
      add("Lowest:\t%d\n", CareerByte(GMC_RATING_LOWEST));
      add("Average:\t%d\n", CareerByte(GMC_RATING_AVERAGE));
    }
    i32 wins = CareerWord(GMC_CAREER_WINS), losses = CareerWord(GMC_CAREER_LOSSES);
    // On the manager summary page the career totals stand alone. The other pages add the running
    // season: a career of 90-72 and a season of 10-5 show as 100-77.
    if (menu != SYM_Franchise_Manager_Summary_Menu) {
      wins += TeamWord(t, TR_WINS);
      losses += TeamWord(t, TR_LOSSES);
    }
    add("Record:\t%d - %d\n", wins, losses);
    add("Playoff Appearances:\t%d\n", CareerByte(GMC_PLAYOFF_APPEARANCES));
    add("World Series Won:\t%d\n", CareerByte(GMC_CHAMPIONSHIPS));
  } else {
    PutText(out, capacity, "Team Stats\n");
    char a[32], b[32], c[32];
    add("Record:\t%d-%d\n", TeamWord(t, TR_WINS), TeamWord(t, TR_LOSSES));
    add("Games Back:\t%s\n", t ? TeamValueText(t, 305, a, sizeof a) : "");
    add("Streak:\t%s\n", t ? TeamValueText(t, 304, b, sizeof b) : "");
    add("Last 10:\t%s\n", t ? TeamValueText(t, 303, c, sizeof c) : "");
    const i32 team = Franchise_GetUserTeam();
    add("Offense RTG:\t%d\n", Rating_GetTeamRating(20, team, 0));
    add("Pitching RTG:\t%d\n", Rating_GetTeamRating(21, team, 0));
    add("Overall RTG:\t%d\n", Rating_GetTeamRating(19, team, 0));
    if (Franchise_IsActive()) add("Budget Used:\t%d\n", Payroll_GetTeamPayroll(team, 0));
  }
  const size_t used = std::strlen(out);
  // The lines go in after the heading, and only if at least one character and the terminator still
  // fit.
  if (used + 1 < static_cast<size_t>(capacity))
    StatTable_LayoutTabbedText(out + used, capacity - static_cast<i32>(used), lines, &kTopLayout);
}

// ---- The handlers ----

void* Info_TeamSummaryPageHandler(const ScreenMessage& m) {
  if (!IsSummaryMenu(m.menu)) return nullptr;
  const bool manager = m.menu == SYM_Franchise_Manager_Summary_Menu;
  switch (m.kind) {
    case SYM_firstOfScreen: StartSummary(m.menu); return nullptr;
    case SYM_startOfFrame: TextBox_Scroll(m.frameTime); return nullptr;
    case SYM_endOfScreen:
      // Pops only a mark that StartSummary pushed; clearing text then keeps a second endOfScreen
      // from popping someone else's.
      if (sState.text) Mem_PopMark(0);
      sState.text = nullptr;
      return nullptr;
    case SYM_startOfScreen:
      Shell_SetMenuSoundMask(m.menu == SYM_Season_TeamSummary_Menu ? 42 : manager ? 37 : 41);
      return nullptr;
    case SYM_advanceButton:
      // Only the manager page leads on from here, to a menu that depends on whether a GM career is
      // active. On the other summary pages the button is swallowed.
      if (manager)
        Screen_GotoMenu(nullptr, GMCareer_IsActive() ? SYM_GM_MainPost_Menu : SYM_Franchise_MainPost_Menu);
      return Consume();
    case SYM_BackButton: return manager ? Consume() : nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      // The season's page has no career view, so the triggers are taken but change nothing.
      if (m.menu == SYM_Season_TeamSummary_Menu) return Consume();
      sState.mode ^= 1;
      return Consume();
    case SYM_upButton:
    case SYM_downButton: {
      if (m.menu != SYM_Franchise_TeamSummary_Menu) return nullptr;
      f32 speed = TextBox_GetSpeed();
      if (m.kind == SYM_downButton) {
        // Slows the scroll in steps of 10 and never to zero: from the starting 60 it goes down to
        // 10, and a further press leaves it there.
        if (speed - 10.0f > 0.0f) speed -= 10.0f;
      } else {
        speed += 10.0f;
        // Caps the speed, so 145 becomes 150 rather than 155.
        if (speed > 150.0f) speed = 150.0f;
      }
      TextBox_SetSpeed(speed);
      return Consume();
    }
    case SYM_stringDataRequest: return SummaryText(m);
    default: return nullptr;
  }
}

void* Info_IndividualAwardsPageHandler(const ScreenMessage& m) {
  const bool noBack = m.menu == SYM_Franchise_IndividualAwardsNoBack_Menu;
  if (!noBack && m.menu != SYM_Franchise_IndividualAwards_Menu && m.menu != SYM_Season_IndividualAwards_Menu)
    return nullptr;
  const i32 row = CursorListRow();
  switch (m.kind) {
    case SYM_intDataRequest:
      if (m.object != SYM_Individual_Awards) return nullptr;
      // Info_GetAwardIndex leaves the row out, so it is added here: row 5 with offset 2 is 5 + 11
      // = 16, picture type 3.
      return Screen_ReplyInt(Info_GetAwardPictureType(row + Info_GetAwardIndex()));
    case SYM_advanceButton:
      if (!noBack) return nullptr;
      Screen_GotoMenu(nullptr, SYM_Franchise_TeamAwardsBackOnly_Menu);
      return Consume();
    case SYM_BackButton: return noBack ? Consume() : nullptr;
    case SYM_downButton:
      if (ListView_GetCursorRow(0) == 6) ListView_Scroll(0, -1, 0);
      else sState.offset = 0;
      return nullptr;
    // The offset belongs to the row being left, so it goes back to the first position. Null is
    // returned because the cursor isn't moved here.
    case SYM_upButton: sState.offset = 0; return nullptr;
    case SYM_leftTrigger:
      if (row == kGoldGloveRow || row == kBestHitterRow) {
        Shell_PlayMenuEffect(kSound);
        // Wraps below zero to the row's last position, 8 for the gold gloves and 7 for the best
        // hitters, matching the limits of the right trigger.
        sState.offset = sState.offset > 0 ? sState.offset - 1 : (row == kGoldGloveRow ? 8 : 7);
      } else {
        sState.offset = 0;
      }
      return Consume();
    case SYM_rightTrigger:
      if (row == kGoldGloveRow) sState.offset = sState.offset < 8 ? sState.offset + 1 : 0;
      else if (row == kBestHitterRow) sState.offset = sState.offset < 7 ? sState.offset + 1 : 0;
      else sState.offset = 0;
      return Consume();
    case SYM_startOfScreen:
      ListView_Open(0, m.menu, 0);
      ListView_Open(2, m.menu, 0);
      sState.offset = 0;
      if (noBack) Screen_ResetMenuStack();
      Shell_SetMenuSoundMask(noBack ? 6 : 10);
      return nullptr;
    case SYM_firstOfScreen:
      // The playoff assessments run on entering the no-back page of an active franchise, not on
      // the pages opened for browsing. They change franchise data with each firstOfScreen, and the
      // history is written after the awards and attitudes.
      if (noBack && Franchise_IsActive()) {
        Assess_PlayoffAwards();
        Assess_PlayoffAttitudes();
        Assess_WriteHistory(1);
      }
      return nullptr;
    default: return nullptr;
  }
}

void* Info_TeamAwardsPageHandler(const ScreenMessage& m) {
  const bool backOnly = m.menu == SYM_Franchise_TeamAwardsBackOnly_Menu;
  if (!backOnly && m.menu != SYM_Franchise_TeamAwards_Menu) return nullptr;
  switch (m.kind) {
    case SYM_intDataRequest: {
      if (m.object != SYM_Team_Awards) return nullptr;
      const i32 row = CursorListRow();
      // Picture numbers 15 and 16 are stepped over: row 14 gives 14 and row 15 gives 17.
      return Screen_ReplyInt(row >= 15 ? row + 2 : row);
    }
    case SYM_advanceButton:
      // Leads on to the performance page only when the menu stack shows the no-back awards page at
      // entry -4; reached any other way, the button is left unhandled.
      if (backOnly && Franchise_IsActive() && Screen_GetMenuStackEntry(-4) == SYM_Franchise_IndividualAwardsNoBack_Menu) {
        Screen_GotoMenu(nullptr, SYM_Franchise_Player_Performance_Menu);
        return Consume();
      }
      return nullptr;
    case SYM_startOfScreen:
      ListView_Open(0, m.menu, 0);
      ListView_Open(2, m.menu, 0);
      Shell_SetMenuSoundMask(2);
      return nullptr;
    default: return nullptr;
  }
}

void* Info_AwardContendersPageHandler(const ScreenMessage& m) {
  if (m.menu != SYM_Franchise_AwardContenders_Menu && m.menu != SYM_Season_AwardContenders_Menu) return nullptr;
  switch (m.kind) {
    case SYM_firstOfScreen:
      sState.award = 0;
      sState.league = 0;
      ListView_Open(0, m.menu, 0);
      Shell_SetMenuSoundMask(56);
      return nullptr;
    case SYM_rightButton:
    case SYM_leftButton: {
      const bool right = m.kind == SYM_rightButton;
      // Going left from 0 is a case of its own because -1 % 22 is -1 in C++, not 21.
      sState.award = right ? (sState.award + 1) % kAwards : (sState.award == 0 ? kAwards - 1 : sState.award - 1);
      // Award 13 is for the National League only, so in the American League it is stepped over in
      // the direction of travel: right from 12 lands on 14, left from 14 on 12.
      if (sState.award == 13 && sState.league == 1) sState.award = right ? 14 : 12;
      Shell_PlayMenuEffect(kSound);
      return Consume();
    }
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      sState.league ^= 1;
      // Switching to the American League while on award 13 moves on to 14. Switching back doesn't
      // return to 13.
      if (sState.award == 13 && sState.league == 1) sState.award = 14;
      return Consume();
    case SYM_blackButton:
      // With no item under the cursor the card isn't opened, but the button is still taken. The
      // player is set before the card's menu is called up.
      if (const u8* player = ListView_GetItem(0, ListView_GetCursorRow(0))) {
        CareerCard_SetPlayer(player);
        Screen_GotoMenu(nullptr, SYM_Player_Card_Scouting_Menu);
      }
      return Consume();
    case SYM_intDataRequest:
      if (m.object == SYM_Individual_Awards) return Screen_ReplyInt(Info_GetAwardPictureType(sState.award));
      if (m.object == SYM_AwayTeamLogo) return Screen_ReplyInt(sState.league);
      return nullptr;
    case SYM_filmLoopInfoRequest: {
      if (m.object != SYM_ColumnBack_Pix || !m.reply) return nullptr;
      auto* object = static_cast<FlashObjectRef*>(m.reply);
      object->targetFrame = 1;
      return object;
    }
    default: return nullptr;
  }
}

void* Info_PlayerPerformancePageHandler(const ScreenMessage& m) {
  if (m.menu != SYM_Franchise_Player_Performance_Menu) return nullptr;
  switch (m.kind) {
    case SYM_firstOfScreen: {
      // Clears the menus behind this page; the back button is swallowed below, so the only way on
      // is to the end-of-season menu.
      Screen_ResetMenuStack();
      const i32 team = Franchise_GetUserTeam();
      ListView_Open(0, m.menu, 0);
      ListView_SetTeam(0, team);
      ListView_Open(1, m.menu, 0);
      ListView_SetTeam(1, team);
      return nullptr;
    }
    case SYM_startOfScreen: Shell_SetMenuSoundMask(6); return nullptr;
    case SYM_spriteInfoRequest:
      if (m.object != SYM_PlayerPicture1_Rect || !m.reply) return nullptr;
      // Draws the player under list 0's cursor, so the portrait follows the cursor without any
      // state of its own.
      Shell_DrawPlayerPortrait(static_cast<FlashRtcObject*>(m.reply), ListView_GetItem(0, ListView_GetCursorRow(0)));
      return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton:
      Screen_GotoMenu(nullptr, SYM_Franchise_EndOfSeasonMain_Menu);
      return Consume();
    case SYM_BackButton: return Consume();
    default: return nullptr;
  }
}

void* Info_SummaryScreensHandler(const ScreenMessage& m) {
  // The first non-null reply ends the search. Each handler first checks the menu and no menu
  // belongs to two of them, so at most one acts on a message and their order doesn't matter.
  for (auto handler : {Info_TeamSummaryPageHandler, Info_IndividualAwardsPageHandler, Info_TeamAwardsPageHandler,
                       Info_AwardContendersPageHandler, Info_PlayerPerformancePageHandler})
    if (void* reply = handler(m)) return reply;
  return nullptr;
}
