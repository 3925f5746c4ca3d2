// The pause pages' texts and the player card's: the inning ordinal, the
// due-up panels, the card's bottom block, the substitution line-up's empty
// spots, the team-leader mark of the statistics note, the pitcher status
// and the quick keys.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frontend/flash_symbol_ids.h"
#include "frontend/pregame.h"
#include "league/statsdb.h"
#include "listview_fixture.h"
#include "screens/ingame_pages.h"
#include "screens/leader_stats.h"
#include "screens/screen_handlers.h"
#include "screens/stattable.h"
#include "subs_fixture.h"

namespace {

// The text with each run of pen moves and colours as one blank, line feeds
// as '|'.
std::string Plain(const char* text) {
  std::string s;
  for (const u8* p = reinterpret_cast<const u8*>(text); *p; ++p) {
    // A byte 1 or 3 takes the byte after it along, whatever its value, so both are skipped. The
    // test on p[1] keeps a lone code at the very end from carrying the pointer past the
    // terminator; such a byte is copied like any other character.
    if ((*p == 1 || *p == 3) && p[1]) {
      ++p;
      // A blank is added unless one is already there, so several codes in a row, or a code after a
      // real space, leave one blank. A text that opens with a code therefore starts with a blank,
      // which the title checks of the quick keys rely on.
      if (s.empty() || s.back() != ' ') s += ' ';
    } else {
      s += *p == '\n' ? '|' : static_cast<char>(*p);
    }
  }
  return s;
}

// Positions in the text of each name, in their order (npos when missing).
std::vector<size_t> Order(const std::string& text, const std::vector<std::string>& names) {
  std::vector<size_t> at;
  // Each search starts at the beginning of the text, so the result is the first occurrence of
  // every name and says nothing about order until the caller compares the positions.
  for (const std::string& n : names) at.push_back(text.find(n));
  return at;
}

// Adds a fixed font to the substitution fixture, made after the base set-up and released before
// the base tear-down. The helpers fill records and return a list cell's text with its codes still
// in it; tests pass that through Plain or Readable when they need to.
class InGamePagesTest : public SubsTest {
 protected:
  void SetUp() override {
    SubsTest::SetUp();
    font_ = std::make_unique<FixedFont>();
  }
  void TearDown() override {
    font_.reset();
    SubsTest::TearDown();
  }
  static void Name(i32 side, i32 id, const char* name) { PR_SetText(Rec(side, id), PR_NAME, 24, name); }
  void SetFranchise(bool on) { pregame_[PREGAME_OFFSET_GAME_MODE] = on ? 5 : 2; }
  static std::string Cell(i32 slot, u16 symbol) {
    char out[LIST_TEXT_BYTES];
    ListView_FormatCell(out, sizeof out, slot, symbol);
    return out;
  }
  // A card page of the player in slot 0.
  static std::string Card(u16 kind, const PlayerRecord* player, u16 symbol) {
    // The list is opened first and the context record set on the slot afterwards, so the cell
    // formatted last is the given player's.
    ListView_OpenStatList(0, kind, 0);
    ListView_SetContextRecordInGame(0, player);
    return Cell(0, symbol);
  }

  std::unique_ptr<FixedFont> font_;
};

TEST_F(InGamePagesTest, InningOrdinals) {
  // 11, 12 and 13 take "th" although they end in 1, 2 and 3, while 21 to 23 go back to "st", "nd"
  // and "rd".
  const struct {
    i32 inning;
    const char* text;
  } cases[] = {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {12, "12th"},
               {13, "13th"}, {19, "19th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}};
  for (const auto& c : cases) {
    char out[16];
    StatTable_FormatInningNumber(out, sizeof out, c.inning);
    EXPECT_STREQ(out, c.text) << c.inning;
  }
  // This formatter has no inning argument and reads the running game's.
  gGame.inning = 12;
  char out[16];
  StatTable_FormatInning(out, sizeof out);
  EXPECT_STREQ(out, "12th");
}

TEST_F(InGamePagesTest, DueUpFromTheNinthSpotWrapsToTheTopOfTheOrder) {
  // Spot 8 bats ninth (the pitcher), spots 0 and 1 first and second.
  const ClubIds& c = Club(1);
  Name(1, c.Starter(1), "Abe Ninth");
  Name(1, c.Fielder(2), "Bob First");
  Name(1, c.Fielder(3), "Cal Second");
  Name(1, c.Fielder(4), "Dan Third");
  GamePlayerLine* l = Line(1, c.Starter(1));
  l->b[GPL_AT_BATS] = 2;
  l->b[GPL_HITS] = 1;
  l->b[GPL_STRIKEOUTS] = 1;

  char text[LIST_TEXT_BYTES] = "";
  // Spots count from 0, so 8 is the last of the nine and the next two wrap to 0 and 1. "Dan
  // Third", next in the order, must stay out.
  StatTable_DueUpText(text, sizeof text, 8, 1);
  const std::string due = Plain(text);
  const std::vector<size_t> at = Order(due, {"NAME", "Ninth", "First", "Second"});
  // A missing name gives npos, the largest size_t, which could still pass as "later" in the
  // comparison below and would break the substr further down, so the test stops here.
  for (size_t p : at) ASSERT_NE(p, std::string::npos) << due;
  EXPECT_TRUE(at[0] < at[1] && at[1] < at[2] && at[2] < at[3]) << due;
  EXPECT_EQ(due.find("Third"), std::string::npos) << due;
  // The header in the highlighted colour, the batters in the other.
  EXPECT_EQ(Readable(text).rfind("[c8]", 0), 0u) << Readable(text);
  EXPECT_NE(Readable(text).find("[c4]"), std::string::npos);
  // The pitcher's game line: 2 AB, 0 R, 1 H, 0 RBI, 0 HR, 1 SO.
  const std::string ninth = due.substr(at[1], at[2] - at[1]);
  EXPECT_NE(ninth.find("2 0 1 0 0 1"), std::string::npos) << ninth;

  char rows[LIST_TEXT_BYTES] = "";
  StatTable_DueUpRows(rows, sizeof rows, 8, 1);
  const std::string panel = Plain(rows);
  const std::vector<size_t> in = Order(panel, {"9", "Ninth", "1", "First", "2", "Second"});
  for (size_t p : in) ASSERT_NE(p, std::string::npos) << panel;
  // The spot numbers "1" and "2" are checked for presence alone: a search for a single digit stops
  // at its first occurrence, which need not be the spot number.
  EXPECT_TRUE(in[0] < in[1] && in[1] < in[3] && in[3] < in[5]) << panel;
  EXPECT_EQ(std::count(panel.begin(), panel.end(), '|'), 3) << panel;
}

TEST_F(InGamePagesTest, CardBottomBlockGradesAndCondition) {
  const ClubIds& c = Club(0);
  PlayerRecord* veteran = Rec(0, c.Fielder(5));
  PR_SetI8(veteran, PR_AGE, 35);
  // Both players get the same potential, so a different second line can come from their ages
  // alone.
  PR_SetI8(veteran, PR_POTENTIAL, 12);
  PlayerRecord* young = Rec(0, c.Fielder(6));
  PR_SetI8(young, PR_AGE, 24);
  PR_SetI8(young, PR_POTENTIAL, 12);
  // Splits the raw cell text, keeping empty lines so that an index stays a line number. A text
  // without a line feed gives one entry.
  auto lines = [](const std::string& s) {
    std::vector<std::string> out(1);
    for (char ch : s) {
      if (ch == '\n') out.emplace_back();
      else out.back() += ch;
    }
    return out;
  };
  // A 35-year-old's potential is "n/a" in every mode; a young player's
  // shows in franchise mode only.
  for (bool franchise : {false, true}) {
    SetFranchise(franchise);
    const auto v = lines(Card(SYM_Player_Card_BatRatings_Menu, veteran, SYM_StatsBotmA_Field));
    ASSERT_GE(v.size(), 5u);
    EXPECT_EQ(v[1], "n/a") << franchise;
    const auto y = lines(Card(SYM_Player_Card_BatRatings_Menu, young, SYM_StatsBotmA_Field));
    ASSERT_GE(y.size(), 5u);
    // Compares two truths: outside franchise mode the line must be "n/a", in franchise mode it
    // must be something else.
    EXPECT_EQ(y[1] == "n/a", !franchise) << y[1];
  }

  // One day takes the singular. The last case has three injury days outside franchise mode and
  // still reads "Fine".
  const struct {
    bool franchise;
    i32 days, energy;
    const char* condition;
  } cases[] = {{true, 1, 100, "Injured\n(1 Day)"}, {true, 3, 100, "Injured\n(3 Days)"}, {true, 0, 100, "Fine"},
               {true, 0, 30, "Tired"},            {false, 3, 100, "Fine"}};
  for (const auto& k : cases) {
    SetFranchise(k.franchise);
    // Both values are written in every round, so no injury or low energy carries over from the
    // case before.
    PR_SetI8(young, PR_INJURY_DAYS, k.days);
    PR_SetI8(young, PR_ENERGY, k.energy);
    const std::string block = Card(SYM_Player_Card_BatRatings_Menu, young, SYM_StatsBotmA_Field);
    const std::string want = k.condition;
    // The condition closes the block, so the tail is compared. The sizes are unsigned: with a
    // block shorter than the wanted text the subtraction would wrap and substr would throw.
    ASSERT_GE(block.size(), want.size());
    EXPECT_EQ(block.substr(block.size() - want.size()), want) << block;
  }
}

TEST_F(InGamePagesTest, SubstitutionLineupShowsNumberedDashesForEmptySpots) {
  ListView_OpenStatList(0, SYM_DefensiveSub_Menu, 1);
  ListSlot* s = ListView_GetSlot(0);
  // One player matches: rows 2-9 stand empty.
  s->query[0] = StatQuery{static_cast<u16>(StatField::PLAYER_ID), static_cast<i32>(Club(0).Fielder(2))};
  s->query[1] = StatQuery{QUERY_END, 0};
  s->cursorRow = 3;
  const std::string text = Cell(0, SYM_LineupDisp_Field);
  const std::string readable = Readable(text.c_str());
  std::vector<std::string> rows(1);
  // The digits are counted in the plain text because Readable writes colours as "[c8]" or "[c4]",
  // whose digits would be mixed with the row number.
  for (char ch : Plain(text.c_str())) {
    if (ch == '|') rows.emplace_back();
    else rows.back() += ch;
  }
  ASSERT_EQ(rows.size(), 10u) << readable;  // nine rows and the empty rest
  // Row 0 holds the matching player. The rows after it show their index plus one, so index 1 must
  // give the digit 2 and index 8 the digit 9, each with seven dashes.
  for (i32 r = 1; r < 9; ++r) {
    std::string digits;
    i32 dashes = 0;
    for (char ch : rows[static_cast<size_t>(r)]) {
      if (ch >= '0' && ch <= '9') digits += ch;
      dashes += ch == '-';
    }
    EXPECT_EQ(digits, std::to_string(r + 1)) << rows[static_cast<size_t>(r)];
    EXPECT_EQ(dashes, 7) << rows[static_cast<size_t>(r)];
  }
  // The cursor's empty row takes the highlighted prefix, the others the
  // other one.
  std::vector<std::string> coded(1);
  for (char ch : readable) {
    if (ch == '|') coded.emplace_back();
    else coded.back() += ch;
  }
  ASSERT_EQ(coded.size(), 10u);
  // rfind with position 0 tests whether the row starts with the prefix. The cursor row counts from
  // 0 as well, so the highlighted row is the one numbered 4.
  for (size_t r = 1; r < 9; ++r) EXPECT_EQ(coded[r].rfind(r == 3 ? "[c8]" : "[c4]", 0), 0u) << coded[r];
}

TEST_F(InGamePagesTest, LeaderStatsMarkTheTeamLeaderOnly) {
  const ClubIds& c = Club(0);
  PlayerRecord* closer = Rec(0, c.Starter(9));
  PlayerRecord* other = Rec(0, c.Starter(8));
  PR_SetI8(closer, PR_SAVES, 20);
  PR_SetI8(other, PR_SAVES, 4);
  PlayerRecord* league = StatsDB_FindPlayerById(c.Starter(9));
  PlayerRecord* leagueOther = StatsDB_FindPlayerById(c.Starter(8));
  ASSERT_TRUE(league && leagueOther);
  // The saves go into the records found by id in the stats database as well as the club's; the
  // calls below are given the database records.
  PR_SetI8(league, PR_SAVES, 20);
  PR_SetI8(leagueOther, PR_SAVES, 4);
  // The field list ends at 0. An empty list still writes the line feed, but no dash, as the last
  // case shows.
  const i32 fields[] = {267, 268, 0};
  const i32 marks[] = {1, 0};
  const i32 none[] = {0};
  const struct {
    const PlayerRecord* player;
    const i32* fields;
    const char* text;
  } cases[] = {{league, fields, "- 20 SV*  0 SVO\n"}, {leagueOther, fields, "- 4 SV  0 SVO\n"}, {league, none, "\n"}};
  for (const auto& k : cases) {
    // The function appends to what the buffer holds, so it has to start as an empty string.
    char out[128] = "";
    StatTable_AppendLeaderStats(k.player, k.fields, marks, out, sizeof out);
    EXPECT_STREQ(out, k.text);
  }
  // Six bytes hold "ab", three more characters and the terminator. The text must be cut to fit,
  // keeping what was there and starting the new part with "- ".
  char small[6] = "ab";
  StatTable_AppendLeaderStats(league, fields, marks, small, sizeof small);
  EXPECT_EQ(std::string(small).rfind("ab- ", 0), 0u) << small;
}

TEST_F(InGamePagesTest, PitcherStatusNeedsBothPitchersAndShowsSeasonAndGame) {
  const ClubIds& v = Club(0);
  const ClubIds& h = Club(1);
  ListView_OpenStatList(0, SYM_PitcherStatus_Menu, 1);
  EXPECT_EQ(Cell(0, SYM_StatsTopA_Field), "");  // no game lines yet
  PlayerRecord* home = Rec(1, h.Starter(1));
  PR_SetI16(home, PR_INNINGS, 100);
  // 100 innings and 2 further outs are shown as "100.2"; the single out in the game line below
  // gives the ".1" of "6.1" in the same way.
  PR_SetI8(home, PR_EXTRA_OUTS, 2);
  PR_SetI16(home, PR_STRIKEOUTS_PITCHED, 80);
  PR_SetI16(home, PR_WALKS_ALLOWED, 30);
  GamePlayerLine* hl = PitcherLine(1, h.Starter(1), 95, 2, 5, 0, 6, 3);
  hl->b[GPL_OUTS] = 1;
  hl->b[GPL_STRIKEOUTS_PITCHED] = 7;
  // Strikes and balls are 16-bit little-endian fields in the line's bytes. 60 and 35 add up to the
  // 95 that heads the expected column.
  WriteLE16(hl->b + GPL_STRIKES, 60);
  WriteLE16(hl->b + GPL_BALLS, 35);
  // With this line both sides have a pitcher in the game, and the cell that was empty above can be
  // filled. The numbers checked below are the home pitcher's.
  PitcherLine(0, v.Starter(1), 40, 0, 2, 0, 3, 1);
  EXPECT_EQ(Cell(0, SYM_StatsBotmB_Field), "95\n60\n\n35");
  const std::string top = Plain(Cell(0, SYM_StatsTopB_Field).c_str());
  for (const char* piece : {"100.2", "6.1", "80", "7", "30", "3"}) EXPECT_NE(top.find(piece), std::string::npos) << top;
  EXPECT_EQ(std::count(top.begin(), top.end(), '|'), 4) << top;
}

TEST_F(InGamePagesTest, QuickKeysShowTheViewsPitcherAndTheContextBatter) {
  const ClubIds& h = Club(1);
  ListView_OpenStatList(0, SYM_QuickKey_Menu, 1);
  // The view is turned to side 1, whose starter supplies the pitching numbers, while the batter
  // comes from the context record and belongs to side 0.
  ListView_SetViewInGame(0, 1);
  PlayerRecord* batter = Rec(0, Club(0).Fielder(4));
  PR_SetI16(batter, PR_AT_BATS, 123);
  PR_SetI16(batter, PR_HOME_RUNS, 17);
  ListView_SetContextRecordInGame(0, batter);
  PlayerRecord* pitcher = Rec(1, h.Starter(1));
  PR_SetI8(pitcher, PR_WINS, 11);
  PR_SetI8(pitcher, PR_LOSSES, 4);
  EXPECT_EQ(Plain(Cell(0, SYM_StatsBTitle_Field).c_str()), " ERA W L BB SO");
  EXPECT_EQ(Plain(Cell(0, SYM_StatsATitle_Field).c_str()), " AVG AB HR RBI SB");
  const std::string pitching = Plain(Cell(0, SYM_StatsTopB_Field).c_str());
  // The blanks around the pair keep 11 and 4 from matching inside longer numbers and pin them as
  // neighbours, wins before losses as in the title.
  EXPECT_NE(pitching.find(" 11 4 "), std::string::npos) << pitching;
  const std::string batting = Plain(Cell(0, SYM_StatsTopA_Field).c_str());
  EXPECT_NE(batting.find(" 123 17 "), std::string::npos) << batting;
}

}  // namespace
