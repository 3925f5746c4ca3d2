// The list views over a small league: columns and the two tables, rows and
// headers, opening slots, the state stack, row counts and items, cursor,
// column moves, marks, sorting and the list messages.
#include <algorithm>
#include <string>

#include "../league/league_support.h"
#include "core/appdir.h"
#include "frontend/shell_chain.h"
#include "listview_fixture.h"
#include "screens/columns_local.h"
#include "screens/listview_local.h"
#include "screens/screen_handlers.h"
#include "roster/trade.h"
#include "platform/memcard.h"
#include "save/memcard.h"
#include "save/saveflow.h"
#include "season/list_sources.h"
#include "cardbuild.h"

namespace {

i32 sSounds = 0;
void CountSound(i32) { ++sSounds; }

class ListViewTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    savedMode_ = gAppDirector.current;
    gAppDirector.current = APPDIR_MODE_SHELLDMV;
    Shell_SetMenuEffectObserver(CountSound);
    ListView_ResetStateStack();
    SaveGame_ResetFlowState();
  }
  void TearDown() override {
    SaveGame_ResetFlowState();
    MemCard_ResetLayer();
    McCard_Reset();
    Shell_SetMenuEffectObserver(nullptr);
    gAppDirector.current = savedMode_;
    LeagueTest::TearDown();
  }
  // n players of team 0 (ids 100...), averages 100 + 7i thousandths.
  void LoadTeam0(i32 n) {
    PlayerTable t;
    for (i32 i = 0; i < n; ++i) {
      PlayerRecord& r = t.Add(100 + i, 2 + i % 8, 0);
      PR_SetI16(&r, PR_AT_BATS, 100);
      PR_SetI16(&r, PR_HITS, 10 + i);
    }
    Load(t);
  }
  static std::vector<i32> VisibleIds(i32 slot) {
    std::vector<i32> ids;
    for (i32 r = 0; r < ListView_GetVisibleRows(slot); ++r)
      if (const u8* item = ListView_GetItem(slot, r)) ids.push_back(PR_GetI16(reinterpret_cast<const PlayerRecord*>(item), PR_PLAYER_ID));
    return ids;
  }
  u8 savedMode_ = 0;
  FixedFont font_;
};

ListSlot HandSlot(const ListLayout* layout, i16 scroll = 0) {
  ListSlot s{};
  s.layout = layout;
  s.columnScroll = static_cast<i8>(scroll);
  s.cursorRow = -5;
  s.columnCursor = -5;
  ListView_UsePlayerAccessors(&s);
  return s;
}

}  // namespace

TEST_F(ListViewTest, EveryColumnFormatTakesItsFormattersResult) {
  for (const ColumnDef* table : {gMainColumns, gFrontEndColumns}) {
    i32 n = 0;
    for (const ColumnDef* c = table; c->field; ++c, ++n) {
      const char conversion = ListView_FormatConversion(c->format);
      EXPECT_NE(conversion, '?') << c->field;
      if (c->text) {
        EXPECT_EQ(conversion, 's') << c->field;
      }
      if (c->number) {
        EXPECT_EQ(conversion, 'd') << c->field;
      }
      EXPECT_FALSE(c->text && c->number) << c->field;
      EXPECT_NE(c->longLabel, nullptr) << c->field;
      if (c->field < 333 || c->field > 366) {
        EXPECT_NE(c->shortLabel, nullptr) << c->field;
      }
    }
    EXPECT_GT(n, 120);
  }
  // The first of an id wins; the front end's table only in the shell modes.
  EXPECT_STREQ(ListView_GetColumnLongLabel(215), "DL Time");
  EXPECT_STREQ(ListView_GetColumnLongLabel(278), "Opposing Batting Avg.");
  EXPECT_STREQ(ListView_GetColumnShortLabel(235), "K");
  gAppDirector.current = APPDIR_MODE_GAME;
  EXPECT_STREQ(ListView_GetColumnShortLabel(235), "SO");
  EXPECT_EQ(ListView_FindColumnDef(215), nullptr);
  EXPECT_EQ(ListView_FindColumnDef(1), nullptr);
}

TEST_F(ListViewTest, FormattersPrintTheirCases) {
  PlayerTable t;
  t.Add(1, 1, 0);
  t.Add(2, 3, 0);
  const PlayerRecord& pitcher = t.records[0];
  PlayerRecord& old = t.records[1];
  PR_SetI8(&old, PR_AGE, 29);
  char b[32];
  struct Case {
    std::string got, want;
  } cases[] = {
      {ColumnFmt_Average(nullptr, 1000, b, 32), "1.000"},
      {ColumnFmt_Average(nullptr, 305, b, 32), ".305"},
      {ColumnFmt_InningsFromOuts(nullptr, 100, b, 32), "33.1"},
      {ColumnFmt_InningsWhole(nullptr, 100, b, 32), "33.1"},
      {ColumnFmt_InningsFromOuts(nullptr, 2, b, 32), "0.2"},
      {ColumnFmt_InningsWhole(nullptr, 99, b, 32), "33"},
      {ColumnFmt_Potential13(&old, 12, b, 32), "n/a"},
      {ColumnFmt_Potential13(&pitcher, 12, b, 32), "A+"},
      {ColumnFmt_GamesBackText(9, b, 32), "4.5"},
      {ColumnFmt_GamesBackText(3, b, 32), "1.5"},
      {ColumnFmt_GamesBackText(2, b, 32), "1"},
      {ColumnFmt_GamesBackText(1, b, 32), "0.5"},
      {ColumnFmt_GamesBackText(0, b, 32), "-"},
      {ColumnFmt_GamesBackText(-1, b, 32), "-"},  // half a game ahead
      {Info_FormatPerformanceGrade(&pitcher, 18, b, 32), "C+"},
      {Info_FormatPerformanceGrade(&old, 18, b, 32), "A-"},
      {Info_FormatPerformanceGrade(&old, 3, b, 32), "F"},
      {ColumnFmt_Era(nullptr, 3450, b, 32), "3.45"},
      {ColumnFmt_Era(nullptr, 999000, b, 32), "-----"},
      {ColumnFmt_FieldingPct(nullptr, 1000, b, 32), "1.000"},
      {ColumnFmt_FieldingPct(nullptr, 987, b, 32), ".987"},
      {Info_FormatPackedRecord(nullptr, 40 * 256 + 41, b, 32), "40-41"},
      {ColumnFmt_StaminaWord(nullptr, 26, b, 32), "Tired"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_EQ(static_cast<u8>(Info_FormatStaminaGlyph(nullptr, 100, b, 32)[0]), 152);
  EXPECT_EQ(static_cast<u8>(Info_FormatStaminaGlyph(nullptr, 0, b, 32)[0]), 129);
  char wide[32];
  const ColumnDef* swings = ListView_FindColumnDef(371);
  ASSERT_NE(swings, nullptr);
  std::snprintf(wide, sizeof wide, swings->format, 12.5);
  EXPECT_STREQ(wide, " 12.5%");
}

TEST_F(ListViewTest, RowsAndHeadersFollowFrozenAndScrolledColumns) {
  PlayerTable t;
  PlayerRecord& hurt = t.Add(7, 6, 0);
  PR_SetText(&hurt, PR_NAME, 24, "Ty Ox");
  PR_SetI8(&hurt, PR_INJURY_DAYS, 3);
  PR_SetI8(&hurt, PR_BATS, 'L');
  Load(t);
  const PlayerRecord* p = ById(7);
  // 8 visible columns, 1 frozen, scrolled by 2: entries 0 and 3-9.
  const ListLayout wide = TestLayout({0, 60, 120, 180, 240, 300, 360, 420}, {LIST_ALIGN_LEFT});
  const u16 ten[] = {2, 210, 217, 220, 230, 232, 233, 234, 235, 236, 237, 0};
  ListSlot s = HandSlot(&wide, 2);
  i32 entries[LIST_MAX_COLUMNS];
  ASSERT_EQ(ListView_VisibleEntries(&s, ten, entries, LIST_MAX_COLUMNS), 8);
  EXPECT_EQ(std::vector<i32>(entries, entries + 8), (std::vector<i32>{0, 3, 4, 5, 6, 7, 8, 9}));

  // An id without a definition leaves its row cell empty; the header moves
  // the next label into its place. Alignment 1 starts at x in rows.
  const ListLayout three = TestLayout({0, 60, 120}, {LIST_ALIGN_LEFT, LIST_ALIGN_RIGHT, LIST_ALIGN_LEFT});
  const u16 gap[] = {2, 1, 5, 0};
  s = HandSlot(&three);
  char out[256] = {};
  ListView_LayoutRow(out, sizeof out, 0, gap, &s, p, nullptr);
  EXPECT_EQ(Readable(out), "T. Ox[>90]L|");
  out[0] = 0;
  ListView_LayoutHeader(out, sizeof out, gap, &s, 0, 4);
  EXPECT_EQ(Readable(out), "[c4]Name[c4][>36]B");
  out[0] = 0;
  ListView_LayoutHeader(out, sizeof out, ten, &s, LIST_HEADER_ONE_PER_LINE, 2);
  EXPECT_EQ(std::count(out, out + std::strlen(out), '\n'), 11);
  EXPECT_EQ(Readable(out).substr(0, 14), "[c2]Name|[c2]G");

  // An injured player is colour 5 in every cell, on the cursor row too.
  s = HandSlot(&three);
  s.cursorRow = 0;
  const u16 two[] = {2, 210, 0};
  out[0] = 0;
  ListView_LayoutRow(out, sizeof out, 0, two, &s, p, ListView_StandardColour);
  EXPECT_EQ(Readable(out), "[c5]T. Ox[c5][>30]0|");
}

TEST_F(ListViewTest, OpeningKeepsOtherSlotsAndStartsFromTheKindsRow) {
  LoadTeam0(40);
  ListView_Open(0, SYM_Season_Rosters_Menu, 0);
  ListView_Open(3, SYM_Season_Rosters_Menu, 0);
  ListSlot* s3 = ListView_GetSlot(3);
  s3->page = 4;
  s3->leagueFilter = 1;
  ListView_SetUserWord(3, 2, 77);
  const u8 date[6] = {1, 2, 3, 4, 5, 6};
  ListView_SetDate(3, date);
  ListView_SetContextRecord(3, ById(101));
  ListView_SetTeam(3, 5);
  ListView_Open(3, SYM_Season_Rosters_Menu, 0);
  EXPECT_EQ(s3->page, 4);
  EXPECT_EQ(s3->leagueFilter, 1);
  EXPECT_EQ(ListView_GetUserWord(3, 2), 77);
  EXPECT_EQ(s3->date[5], 6);
  EXPECT_EQ(ListView_GetContextRecord(3), ById(101));
  EXPECT_EQ(ListView_GetTeam(3), 0);  // team-bound lists open on team 0
  ListView_Open(0, SYM_Season_Rosters_Menu, 0);
  EXPECT_EQ(ListView_GetUserWord(3, 2), 0);
  EXPECT_EQ(ListView_GetKind(3), 0);
  // No column list and no layout: the default layout, 8 columns.
  ListView_Open(0, SYM_Franchise_CoachReports_Menu, 0);
  EXPECT_EQ(ListView_GetSlot(0)->layout, &gDefaultListLayout);
  EXPECT_EQ(ListView_GetSlot(0)->columnCount, 8);
  // The kind named twice: the first row.
  const ListKindEntry* first = ListView_FindKind(gListKinds, SYM_Online_Acc_Create);
  EXPECT_EQ(first->kind, SYM_Online_Acc_Create);
  EXPECT_EQ((first + 1)->kind, SYM_Online_Acc_Create);
  EXPECT_EQ(ListView_FindKind(gListKinds, 9999)->kind, 0);
  // A slot outside 0-7 is refused and touches no slot.
  ListView_SetUserWord(0, 0, 5);
  ListView_Open(8, SYM_Season_Rosters_Menu, 0);
  ListView_Open(-1, SYM_Season_Rosters_Menu, 0);
  EXPECT_EQ(ListView_GetUserWord(0, 0), 5);
  EXPECT_EQ(ListView_GetSlot(8), nullptr);
}

TEST_F(ListViewTest, KindIdsResolveByName) {
  for (const ListKindEntry* table : {gListKinds, gInGameListKinds}) {
    i32 n = 0;
    for (const ListKindEntry* e = table; e->kind; ++e, ++n) EXPECT_GT(e->kind, 0);
    EXPECT_GT(n, 10);
  }
  // The kinds the lists name by number, in the table they stand in.
  struct Known {
    u16 id, number;
    const ListKindEntry* table;
  } known[] = {
      {SYM_UR_Stats_Menu, 290, gListKinds},           {SYM_Change_User_Menu, 291, gListKinds},
      {SYM_UR_Highscores_Menu, 292, gListKinds},      {SYM_UR_BatTendencies1_Menu, 293, gListKinds},
      {SYM_UR_BatTendencies2_Menu, 294, gListKinds},  {SYM_UR_BatTendencies2a_Menu, 295, gListKinds},
      {SYM_PreGameSub_Menu, 343, nullptr},            {SYM_PreGameSub2_Menu, 344, nullptr},
      {SYM_BullPen_Menu, 352, gInGameListKinds},      {SYM_BullPen2_Menu, 353, gInGameListKinds},
      {SYM_BullPen3_Menu, 354, gInGameListKinds},     {SYM_Rosters_CreatePlayer_Menu, 410, gListKinds},
      {SYM_Rosters_EditRoster_Menu, 421, gListKinds}, {SYM_Rosters_ReleaseTeam_Menu, 422, gListKinds},
      {SYM_Rosters_Load_Menu, 423, gListKinds},       {SYM_Rosters_EPPitching2_Menu, 427, gListKinds},
      {SYM_Rosters_Summary_Menu, 432, gListKinds},    {SYM_Rosters_Details_Menu, 433, gListKinds},
      {SYM_PlayerFinder_Menu, 435, gListKinds},
  };
  for (const Known& k : known) {
    EXPECT_EQ(k.id, k.number);
    if (k.table) {
      EXPECT_EQ(ListView_FindKind(k.table, k.id)->kind, k.number);
    }
  }
}

TEST_F(ListViewTest, TheStateStackHoldsFourAndRestoresTheFirstSortedSlot) {
  LoadTeam0(20);
  ListView_Open(0, SYM_Season_Rosters_Menu, 0);
  ListView_Open(1, SYM_Season_Rosters_Menu, 0);
  ListView_SortByColumn(0, 2);  // AVG, greatest first
  ListView_SortByColumn(0, 2);  // and reversed
  const std::vector<i32> order = VisibleIds(0);
  ASSERT_EQ(ListView_GetSlot(0)->sortDirection, 0);
  ListView_PushState();
  StatsDB_SortByField(StatField::PLAYER_ID);
  for (int i = 0; i < 3; ++i) ListView_PushState();
  EXPECT_EQ(ListView_GetStateDepth(), 4);
  ListView_PushState();  // a fifth is refused
  EXPECT_EQ(ListView_GetStateDepth(), 4);
  for (int i = 0; i < 4; ++i) ListView_PopState();
  EXPECT_EQ(ListView_GetStateDepth(), 0);
  EXPECT_EQ(ListView_GetSlot(0)->sortDirection, 0);
  EXPECT_EQ(VisibleIds(0), order);
  ListView_PopState();  // nothing left: nothing happens
  EXPECT_EQ(ListView_GetStateDepth(), 0);
}

TEST_F(ListViewTest, RowCountsAndItems) {
  LoadTeam0(40);
  ListView_Open(0, SYM_Season_Rosters_Menu, 0);
  EXPECT_EQ(ListView_CountRows(0), 13);
  EXPECT_EQ(ListView_GetRowCount(0), 40);
  ListView_SetTopRow(0, 30);
  EXPECT_NE(ListView_GetItem(0, 9), nullptr);
  EXPECT_EQ(ListView_GetItem(0, 10), nullptr);  // past the row count
  for (const auto& [saves, rows] : {std::pair{24, 25}, {25, 25}, {0, 1}}) {
    CardBuildSpec spec;
    CardBuild_AddDefaultSaves(&spec, 'S', saves, 1024);
    McCard_Reset();
    ASSERT_EQ(CardBuild_Write(spec, nullptr), 1);
    MemCard_ResetLayer();
    ASSERT_EQ(MemCard_Init(1, 0), 1);
    MemCard_Poll(1);
    SaveGame_RebuildSaveList(SAVEKIND_SEASON);
    ListView_Open(0, SYM_Season_Save_Menu, 0);
    ListView_CountRows(0);
    EXPECT_EQ(ListView_GetRowCount(0), rows) << saves;
  }
}

TEST_F(ListViewTest, CursorColumnsMarksAndSortingEdgeCases) {
  LoadTeam0(5);
  ListView_Open(0, SYM_Season_Rosters_Menu, 1);
  // 5 rows of 13: moving below row 4 leaves the cursor on row 4.
  EXPECT_EQ(ListView_MoveCursor(0, 10, 1), 4);
  EXPECT_EQ(ListView_GetSlot(0)->firstRow, 0);
  // Sorting twice by a column gives the first order and direction back.
  const std::vector<i32> before = VisibleIds(0);
  ListView_SortByColumn(0, 2);
  const std::vector<i32> byAverage = VisibleIds(0);
  EXPECT_EQ(byAverage.front(), 104);
  ListView_SortByColumn(0, 2);
  ListView_SortByColumn(0, 2);
  EXPECT_EQ(VisibleIds(0), byAverage);
  EXPECT_EQ(ListView_GetSlot(0)->sortDirection, 1);
  (void)before;
  // The column cursor on the list's last column: a move right is silent.
  ListSlot* s = ListView_GetSlot(0);
  s->columnScroll = static_cast<i8>(s->columnCount - 8);
  s->columnCursor = 7;
  sSounds = 0;
  EXPECT_EQ(ListView_MoveColumnCursor(0, 1, 1), 7);
  EXPECT_EQ(sSounds, 0);
  // The right arrow of a list whose columns all fit: not shown, silent.
  ListView_Open(0, SYM_Season_Save_Menu, 0);
  ListView_GetSlot(0)->rightArrow = SYM_ColumnBack_Pix;
  sSounds = 0;
  ScreenMessage m{SYM_spriteInfoRequest, SYM_ColumnBack_Pix, SYM_Season_Save_Menu, 0, 0, 0, nullptr};
  EXPECT_EQ(ListView_HandleScrollArrows(m), nullptr);
  EXPECT_EQ(sSounds, 0);

  // An empty list: the cursor stays 0 and scrolling does nothing.
  ListView_Open(0, SYM_Season_Rosters_Menu, 1);
  ListView_SetTeam(0, 9);
  EXPECT_EQ(ListView_MoveCursor(0, 3, 1), 0);
  EXPECT_EQ(ListView_Scroll(0, 5, 1), 0);
}

TEST_F(ListViewTest, MarksColumnBarAndLeagueFilter) {
  LoadTeam0(12);
  ListView_Open(0, SYM_Season_TradeRoster_Menu, 1);  // mark limit 4
  static ListLayout two = gDefaultListLayout;
  two.markLimit = 2;
  ListSlot* s = ListView_GetSlot(0);
  s->layout = &two;
  auto mark = [&](i32 row) {
    ListView_SetCursorRow(0, row);
    return ListView_ToggleMark(0);
  };
  auto marks = [&] {
    const i16* m = nullptr;
    const i32 n = ListView_GetMarks(0, &m);
    return std::vector<i16>(m, m + n);
  };
  EXPECT_EQ(mark(0), 1);  // A
  EXPECT_EQ(mark(1), 1);  // B
  EXPECT_EQ(mark(0), 0);  // A again: unmarked, B stays
  EXPECT_EQ(marks(), std::vector<i16>{1});
  EXPECT_EQ(mark(0), 1);
  EXPECT_EQ(mark(2), 1);  // C over the limit: the oldest goes
  EXPECT_EQ(marks(), (std::vector<i16>{0, 2}));

  // The bar on the last visible left-aligned column: both gaps 999.
  static ListLayout left = gDefaultListLayout;
  for (u8& a : left.align) a = LIST_ALIGN_LEFT;
  s->layout = &left;
  s->columnCursor = 7;
  i32 x = 0, width = 0;
  ASSERT_TRUE(ListView_ColumnBar(0, &x, &width));
  EXPECT_EQ(width, 979);
  s->noColumnBar = 1;
  EXPECT_FALSE(ListView_ColumnBar(0, &x, &width));

  // The league filter of slot 2 rescrolls slot 0, not slot 2.
  ListView_Open(0, SYM_Season_Rosters_Menu, 0);
  ListView_Open(2, SYM_Season_Rosters_Menu, 0);
  ListView_SetTopRow(0, 50);
  ListView_SetTopRow(2, 50);
  ListView_SetLeagueFilter(2, 1);
  EXPECT_EQ(ListView_GetSlot(0)->firstRow, 0);
  EXPECT_EQ(ListView_GetSlot(2)->firstRow, 50);
  EXPECT_EQ(ListView_StepPageInRange(2, 1, 0), ListView_GetPage(2));  // no pages: kept
}

// The column bar stands where the movie placed it (the text's left edge)
// and is moved on by the column's x and stretched to its width.
TEST_F(ListViewTest, TheColumnBarMovesFromTheListsEdgeOverItsColumn) {
  LoadTeam0(12);
  ListView_Open(0, SYM_Season_Rosters_Menu, 0);
  ListView_SetTeam(0, 0);
  ListSlot* s = ListView_GetSlot(0);
  s->columnCursor = 2;  // centred at 185 between 130 and 240: gap 55, width 63
  FlashDrawState state;
  Flash_RootDrawState(&state);
  state.matrix.m[6] = 60.0f;
  state.matrix.m[7] = 96.0f;
  FlashObjectRef ref{0, 0, 0, nullptr, &state};
  const ScreenMessage m{SYM_filmLoopInfoRequest, SYM_ColumnBack_Pix, SYM_Season_Rosters_Menu, 0, 0, 0, &ref};
  EXPECT_EQ(ListView_HandleColumnBar(m), &ref);
  EXPECT_FLOAT_EQ(state.matrix.m[6], 60.0f + 185.0f);
  EXPECT_FLOAT_EQ(state.matrix.m[7], 96.0f);
  EXPECT_FLOAT_EQ(state.matrix.m[0], 63.0f / 40.0f);
  EXPECT_FLOAT_EQ(state.matrix.m[4], 1.0f);
  s->noColumnBar = 1;
  Flash_RootDrawState(&state);
  EXPECT_EQ(ListView_HandleColumnBar(m), nullptr);
  EXPECT_FLOAT_EQ(state.matrix.m[6], 0.0f) << "no bar: the loop is left alone";
}

// The mark sprite moves down 18 pixels a row from the first visible row to
// the first mark, as a shape or a film loop; a mark above the visible rows
// or none gives no reply; the trade focus takes slot 1's marks.
TEST_F(ListViewTest, TheMarkSpriteStandsOnTheFirstMarkedRow) {
  LoadTeam0(30);
  ListView_Open(0, SYM_Season_Rosters_Menu, 0);
  ListView_Open(1, SYM_Season_Rosters_Menu, 0);
  ListView_ResetFocus();
  const struct {
    i16 mark;
    i16 firstRow;
    bool focus;
    bool shown;
    f32 down;
  } cases[] = {
      {5, 2, false, true, 54.0f},   // three rows below the first visible
      {2, 2, false, true, 0.0f},    // on the first visible row
      {1, 2, false, false, 0.0f},   // scrolled out above
      {-1, 0, false, false, 0.0f},  // nothing marked
      {4, 0, true, true, 72.0f},    // slot 1's mark while it has the focus
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mark);
    ListSlot* target = ListView_GetSlot(c.focus ? 1 : 0);
    ListView_GetSlot(0)->marks[0] = -1;
    ListView_GetSlot(1)->marks[0] = -1;
    target->marks[0] = c.mark;
    target->firstRow = c.firstRow;
    if (c.focus) ListView_SwitchFocus();
    for (u16 kind : {SYM_spriteInfoRequest, SYM_filmLoopInfoRequest}) {
      FlashDrawState state;
      Flash_RootDrawState(&state);
      state.matrix.m[7] = 100.0f;
      FlashRtcObject shape{0, 0, 0, 0, 0xBABA, nullptr, &state};
      FlashObjectRef loop{0, 0, 0, nullptr, &state};
      void* reply = kind == SYM_spriteInfoRequest ? static_cast<void*>(&shape) : static_cast<void*>(&loop);
      const ScreenMessage m{kind, SYM_BulletPoint_Green1_Pix, SYM_Season_Rosters_Menu, 0, 0, 0, reply};
      EXPECT_EQ(ListView_PositionMarkSprite(0, m), c.shown ? reply : nullptr);
      EXPECT_FLOAT_EQ(state.matrix.m[7], 100.0f + c.down);
    }
    ListView_ResetFocus();
  }
  // Another kind of request is not a sprite's.
  ListView_GetSlot(0)->marks[0] = 3;
  ListView_GetSlot(0)->firstRow = 0;
  i32 cell = 0;
  const ScreenMessage number{SYM_intDataRequest, SYM_BulletPoint_Green1_Pix, 0, 0, 0, 0, &cell};
  EXPECT_EQ(ListView_PositionMarkSprite(0, number), nullptr);
  EXPECT_EQ(ListView_PositionMarkSprite(9, ScreenMessage{SYM_spriteInfoRequest, 0, 0, 0, 0, 0, &cell}), nullptr);
}

TEST_F(ListViewTest, AListPageShowsItsHeaderAndRows) {
  LoadTeam0(3);
  ListView_Open(0, SYM_Season_Rosters_Menu, 0);
  char out[LIST_TEXT_BYTES];
  ASSERT_NE(ListView_FormatCell(out, sizeof out, 0, SYM_StatsTitle_Field), nullptr);
  EXPECT_EQ(Readable(out).substr(0, 24), "[c4][>-10]Name[c4][>110]");
  ListView_FormatCell(out, sizeof out, 0, SYM_StatsDisp_Field);
  EXPECT_EQ(std::count(out, out + std::strlen(out), '\n'), 3);
  EXPECT_EQ(Readable(out).substr(0, 24), "[c8][>-10]F. Last100[c8]");
  // The rosters page names its column set.
  ListView_FormatCell(out, sizeof out, 0, SYM_StatName_Field);
  EXPECT_STREQ(out, "Batting Stats");
  // A list without a text callback answers nothing.
  ListView_Open(1, SYM_Franchise_Quorril2_Menu, 0);
  EXPECT_EQ(ListView_FormatCell(out, sizeof out, 1, SYM_StatsDisp_Field), nullptr);
  EXPECT_STREQ(out, "");
}

TEST_F(ListViewTest, TradeMarksFollowTheOffer) {
  LoadTeam0(8);
  Trade_ClearOffers();
  ListView_ResetFocus();
  ListView_Open(0, SYM_Season_TradeRoster_Menu, 1);  // mark limit 4
  for (i32 row = 0; row < 4; ++row) {
    ListView_SetCursorRow(0, row);
    EXPECT_EQ(ListView_ToggleTradeMark(0), 1);
  }
  EXPECT_EQ(Trade_GetOfferedPlayer(0, 3)->bytes, ListView_GetItem(0, 3));
  sSounds = 0;
  ListView_SetCursorRow(0, 5);
  EXPECT_EQ(ListView_ToggleTradeMark(0), 0);  // at the limit: refused, no sound
  EXPECT_EQ(sSounds, 0);
  ListView_SetCursorRow(0, 1);
  const void* withdrawn = ListView_GetItem(0, 1);
  EXPECT_EQ(ListView_ToggleTradeMark(0), 1);
  EXPECT_EQ(sSounds, 1);
  for (i32 i = 0; i < 4; ++i) EXPECT_NE(static_cast<const void*>(Trade_GetOfferedPlayer(0, i)), withdrawn);
  EXPECT_EQ(ListView_GetSlot(0)->markCount, 3);
  // A sort keeps the offered players marked wherever they now stand.
  ListView_SortByColumn(0, 2);
  const ListSlot* s = ListView_GetSlot(0);
  ASSERT_EQ(s->markCount, 3);
  for (i32 i = 0; i < 3; ++i) EXPECT_EQ(ListView_GetItem(0, s->marks[i]), Trade_GetOfferedPlayer(0, i)->bytes);
  Trade_ClearOffers();
}

TEST_F(ListViewTest, MajorsAndMinorsSwapPagesAndKeepTheirMarksThroughASort) {
  PlayerTable t;
  for (i32 i = 0; i < 6; ++i) {
    PlayerRecord& r = t.Add(200 + i, 2 + i, 0);
    PR_SetI8(&r, PR_MAJOR_ROSTER, i < 3 ? 1 : 0);  // three majors, three minors
    PR_SetI16(&r, PR_AT_BATS, 100);
    PR_SetI16(&r, PR_HITS, 40 - 5 * i);
  }
  Load(t);
  ListView_Open(0, SYM_Season_Minor_Roster, 0);
  ListView_Open(1, SYM_Season_Minor_Roster, 0);
  ListView_GetSlot(0)->columns = gBattingStatsColumns;
  ListView_GetSlot(1)->columns = gBattingStatsColumns;
  ListView_GetSlot(0)->layout = ListView_GetSlot(1)->layout = &gDefaultListLayout;
  static ListLayout marking = gDefaultListLayout;
  marking.markLimit = 2;
  ListView_GetSlot(0)->layout = &marking;
  ListView_GetSlot(1)->layout = &marking;
  auto idAt = [](i32 slot, i32 row) { return PR_GetI16(reinterpret_cast<const PlayerRecord*>(ListView_GetItem(slot, row)), PR_PLAYER_ID); };
  const std::vector<i32> zero = VisibleIds(0), one = VisibleIds(1);
  ASSERT_FALSE(zero.empty());
  ListView_SetCursorRow(0, 0);
  ListView_ToggleMark(0);
  const i32 marked0 = idAt(0, 0);
  ListView_SetCursorRow(1, static_cast<i32>(one.size()) - 1);
  ListView_ToggleMark(1);
  const i32 marked1 = idAt(1, static_cast<i32>(one.size()) - 1);
  ListView_SortByColumn(0, 2);
  ListView_SortByColumn(0, 2);  // reversed: the order changes
  EXPECT_EQ(idAt(0, ListView_GetSlot(0)->marks[0]), marked0);
  EXPECT_EQ(idAt(1, ListView_GetSlot(1)->marks[0]), marked1);
  // Pages 4-7 swap the two lists with their marks.
  ListView_SetPage(0, 5);
  EXPECT_EQ(VisibleIds(0).size(), one.size());
  EXPECT_EQ(idAt(0, ListView_GetSlot(0)->marks[0]), marked1);
  ListView_SetPage(0, 1);
  EXPECT_EQ(idAt(0, ListView_GetSlot(0)->marks[0]), marked0);
}

TEST_F(ListViewTest, LeagueLeadersCountOnlyQualifiedPlayers) {
  PlayerTable t;
  for (i32 i = 0; i < 5; ++i) {
    PlayerRecord& r = t.Add(300 + i, 2 + i, 0);
    PR_SetI16(&r, PR_AT_BATS, i < 3 ? 500 : 100);  // 150 team games: about 465 needed
    PR_SetI16(&r, PR_HITS, 100 + i);
  }
  Load(t, 150);
  ListView_Open(0, SYM_Season_LeagueLeaders_Menu, 0);
  ListView_CountRows(0);
  EXPECT_EQ(ListView_GetRowCount(0), 3);
  for (i32 r = 0; r < 3; ++r) {
    const auto* p = reinterpret_cast<const PlayerRecord*>(ListView_GetItem(0, r));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(PR_GetI16(p, PR_AT_BATS), 500);
  }
  EXPECT_EQ(ListView_GetItem(0, 3), nullptr);
}
