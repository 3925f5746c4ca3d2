// Created players over the sample league: the new-player defaults, the
// table's delete and list rows, the check of a restored table, the commit
// step (shares, role letter, pitch shares), the extras of a new player,
// the glove letter and adding a created player to the league.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "../league/league_support.h"
#include "base/rand.h"
#include "base/standin_log.h"
#include "franchise/payroll.h"
#include "core/appdir.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/movie.h"
#include "league/statsdb.h"
#include "moviebuild/moviebuild.h"
#include "resource/resource.h"
#include "roster/progress.h"
#include "save/card.h"
#include "screens/createdplayers.h"
#include "screens/editpreview.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"

namespace {

constexpr const char* kBoxes = R"(
dialog Season_Custom_Dialog dialog_choice
  F
  Z "OK"
end
dialog TradeVerify_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog Saving_Dialog dialog_vmu
  F
end
)";

constexpr int kDialogText = 4;
constexpr int kDialogAnswer = 3;
constexpr i32 kSlider = 1;
constexpr u32 kSeed = 4242;

// The sample league is built once: the builder plays a whole season.
const LeagueTables& Sample() {
  static const LeagueTables tables = SampleLeague();
  return tables;
}

ScreenMessage Message(u16 kind, u16 menu) {
  ScreenMessage m{};
  m.kind = kind;
  m.object = menu;
  m.menu = menu;
  return m;
}

class CreatedPlayersTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    bigHeap_.resize(16u << 20);
    Mem_InitPool(&bigPool_, "DRAM", bigHeap_.data(), static_cast<u32>(bigHeap_.size()), 128, 0);
    Mem_SetCurrentPool(&bigPool_);
    LoadTables(Sample());
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("created.dlg.txt", kBoxes, &dialogBytes_, &error)) << error;
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    ListView_ResetStateStack();
    EditPlayer_ResetState();
    StandIn_ClearLog();
    SaveGame_ClearDirty();
    Rand_Seed(&gRandSecond, kSeed);
    EditPlayer_InitCreatedPlayers();
  }
  void TearDown() override {
    *Dialog_GetBox() = DialogBox{};
    Dialog_InstallFiles(nullptr, nullptr);
    LeagueTest::TearDown();
  }

  static std::string DialogText() {
    char text[DIALOG_CUSTOM_TEXT] = {};
    if (DMV_GetDialogCallback()) DMV_GetDialogCallback()(kDialogText, 0, text);
    return text;
  }
  static u16 OpenDialog() { return Dialog_GetBox()->record ? Dialog_GetBox()->dialog : 0; }

  // The league table in table order and its first spare record.
  static PlayerRecord* League(u32* count) {
    const StatsView* v = StatsDB_GetLeagueView();
    *count = StatsDB_GetViewCount(v);
    return reinterpret_cast<PlayerRecord*>(v->header + STATS_FILE_HEADER_SIZE);
  }
  static PlayerRecord* FirstSpare() {
    u32 count = 0;
    PlayerRecord* r = League(&count);
    for (u32 i = 0; i < count; ++i)
      if (PR_GetI8(&r[i], PR_TEAM) == -2) return &r[i];
    return nullptr;
  }
  // The first n entries made created players in use, named "Made N".
  static void UseEntries(i32 n) {
    for (i32 i = 0; i < n; ++i) {
      PlayerRecord* e = EditPlayer_GetCreatedPlayer(i);
      PR_SetI8(e, PR_TEAM, CREATED_TEAM_IN_USE);
      PR_SetText(e, PR_NAME, 24, ("Made " + std::to_string(i)).c_str());
    }
  }
  static std::string Name(const PlayerRecord* r) { return std::string(PR_GetText(r, PR_NAME), strnlen(PR_GetText(r, PR_NAME), 24)); }

  // A pitcher whose only pitches are the given slots {kind, control, movement, speed}.
  static PlayerRecord Pitcher(std::initializer_list<std::array<i32, 4>> pitches) {
    PlayerRecord r = *EditPlayer_GetCreatedPlayer(0);
    PR_SetI8(&r, PR_POSITION, 1);
    for (const auto& slot : PLAYER_PITCH_SLOTS) PR_SetI8(&r, slot[0], 255);
    u32 s = 0;
    for (const auto& p : pitches) {
      PR_SetI8(&r, PLAYER_PITCH_SLOTS[s][0], p[0]);
      PR_SetI8(&r, PLAYER_PITCH_SLOTS[s][1], p[1]);
      PR_SetI8(&r, PLAYER_PITCH_SLOTS[s][3], p[2]);
      PR_SetI8(&r, PLAYER_PITCH_SLOTS[s][4], p[3]);
      ++s;
    }
    return r;
  }

  std::vector<u8> bigHeap_;
  MemPool bigPool_{};
  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
};

// ---- The new-player defaults ----

TEST_F(CreatedPlayersTest, NewPlayerDefaultsByteForByte) {
  const PlayerRecord* spare = FirstSpare();
  ASSERT_NE(spare, nullptr);
  // The expected entry: the spare with its season fields cleared, then the
  // defaults written out here from the table of a new player.
  PlayerRecord expected = *spare;
  StatsDB_ClearSeasonFields(&expected);
  struct Bytes {
    u16 at;
    std::vector<u8> bytes;
  };
  const Bytes defaults[] = {
      {3, {'N', 'e', 'w', ' ', 'P', 'l', 'a', 'y', 'e', 'r', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {1, {'0', 0}},
      {0, {2}},
      {27, {'R', 'R'}},
      {63, {72}},
      {64, {185, 0}},
      {314, {'M'}},
      {207, {25}},
      {60, {49}},
      {66, {31}},
      {88, {'A', 'K', 'A', 'L', 'A', 'N', 'N', 'N'}},
      {140, {'A'}},
      {153, {'A', 'X'}},
      {189, {'X'}},
      {130, {0}},
      {135, {80, 50, 50}},
      {117, {spare->bytes[58]}},
      {118, {spare->bytes[58]}},
      {204, {100}},
      {262, {100}},
      {191, {0}},
      {150, {0, 0}},
      {29, {0, 0, 0, 0, 0, 0}},
      {268, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {280, {0, 0}},
      {308, {0, 0}},
      {316, {0, 0}},
      {208, {0xFE}},
  };
  for (const Bytes& d : defaults) std::memcpy(expected.bytes + d.at, d.bytes.data(), d.bytes.size());
  // The stamina is 70 + trunc(15 x r) of the franchise generator's first draw.
  RandGen g;
  Rand_Seed(&g, kSeed);
  expected.bytes[85] = static_cast<u8>(70 + static_cast<i32>(15.0f * Rand_Float(&g)));
  // The skin letter comes from the appearance code of the record.
  expected.bytes[62] = static_cast<u8>(Resource_GetHeadGroup(Main_GetResources(), &expected));
  // The potential is the projection of these bytes to the peak-start age.
  PlayerRecord projected = expected;
  Progress_ComputePotential(&projected);
  expected.bytes[PR_POTENTIAL] = projected.bytes[PR_POTENTIAL];
  const PlayerRecord* entry = EditPlayer_GetCreatedPlayer(0);
  for (u32 i = 0; i < PLAYER_RECORD_SIZE; ++i)
    EXPECT_EQ(entry->bytes[i], expected.bytes[i]) << "byte " << i;
  // Every entry is a new player in an empty slot.
  for (i32 n = 0; n < CREATED_PLAYER_COUNT; ++n) {
    EXPECT_EQ(Name(EditPlayer_GetCreatedPlayer(n)), "New Player") << n;
    EXPECT_EQ(PR_GetI8(EditPlayer_GetCreatedPlayer(n), PR_TEAM), CREATED_TEAM_EMPTY) << n;
  }
  EXPECT_EQ(EditPlayer_GetCreatedPlayer(25), nullptr);
  EXPECT_EQ(EditPlayer_GetCreatedPlayer(-1), nullptr);
}

// ---- The table ----

TEST_F(CreatedPlayersTest, DeletingEntryThreeMovesTheLaterOnesUp) {
  UseEntries(CREATED_PLAYER_COUNT);
  EditPlayer_DeleteCreatedPlayer(3);
  for (i32 n = 0; n < 3; ++n) EXPECT_EQ(Name(EditPlayer_GetCreatedPlayer(n)), "Made " + std::to_string(n));
  for (i32 n = 3; n < 24; ++n) EXPECT_EQ(Name(EditPlayer_GetCreatedPlayer(n)), "Made " + std::to_string(n + 1));
  EXPECT_EQ(Name(EditPlayer_GetCreatedPlayer(24)), "New Player");
  EXPECT_EQ(PR_GetI8(EditPlayer_GetCreatedPlayer(24), PR_TEAM), CREATED_TEAM_EMPTY);
  // Out of range: nothing moves.
  EditPlayer_DeleteCreatedPlayer(25);
  EditPlayer_DeleteCreatedPlayer(-1);
  EXPECT_EQ(Name(EditPlayer_GetCreatedPlayer(3)), "Made 4");
}

TEST_F(CreatedPlayersTest, TheListOffersAnEmptyEntryOnlyBelow24) {
  struct Case {
    i32 inUse, rows;
    bool emptyRow;
  };
  // in use | list rows | the last row is the empty entry
  const Case cases[] = {{0, 1, true}, {23, 24, true}, {24, 24, false}};
  for (const Case& c : cases) {
    EditPlayer_InitCreatedPlayers();
    UseEntries(c.inUse);
    ListView_Open(0, SYM_Rosters_CreatePlayer_Menu, 0);
    ListView_CountRows(0);
    EXPECT_EQ(ListView_GetRowCount(0), c.rows) << c.inUse;
    for (i32 r = 0; r < c.inUse; ++r)
      EXPECT_EQ(ListView_GetRowItem(0, r, nullptr), EditPlayer_GetCreatedPlayer(r)->bytes) << c.inUse << " row " << r;
    EXPECT_EQ(ListView_GetRowItem(0, c.rows - 1, nullptr) == nullptr, c.emptyRow) << c.inUse;
    // The add-to-league lists show the players in use only.
    ListView_Open(2, SYM_Rosters_PlayerImport_Menu, 0);
    ListView_CountRows(2);
    EXPECT_EQ(ListView_GetRowCount(2), c.inUse);
  }
}

// The lists' texts as the movie asks for them: the header and one row per
// created player in use, up to the list's visible rows (12 on the list
// screen, 9 on the add-to-league screens, whose handler answers the text).
TEST_F(CreatedPlayersTest, TheListsShowTheCreatedPlayersNames) {
  // Printable text: the layout codes (a code below 8 and its argument) left out.
  const auto Plain = [](const char* text) {
    std::string out;
    for (const char* c = text; c && *c; ++c) {
      if (static_cast<u8>(*c) < 8) {
        if (!*++c) break;
        continue;
      }
      out += *c;
    }
    return out;
  };
  // The name column is the front end's: the lists are asked in the shell.
  const auto mode = gAppDirector.current;
  gAppDirector.current = APPDIR_MODE_SHELLDMV;
  UseEntries(14);
  for (i32 i = 0; i < 14; ++i)
    PR_SetText(EditPlayer_GetCreatedPlayer(i), PR_NAME, 24, ("Ann Longfellowson" + std::to_string(i)).c_str());
  struct Case {
    u16 menu;
    i32 visible;
  };
  // menu | rows shown
  const Case cases[] = {{SYM_Rosters_CreatePlayer_Menu, 12}, {SYM_Rosters_PlayerImport_Menu, 9},
                        {SYM_Season_PlayerImport_Menu, 9}, {SYM_Franchise_PlayerImport_Menu, 9}};
  for (const Case& c : cases) {
    std::string header, body;
    char text[2048];
    if (c.menu == SYM_Rosters_CreatePlayer_Menu) {
      ListView_Open(0, c.menu, 0);
      header = Plain(ListView_FormatCell(text, sizeof text, 0, SYM_StatsTitle_Field));
      body = Plain(ListView_FormatCell(text, sizeof text, 0, SYM_StatsDisp_Field));
    } else {
      EditPlayer_ImportMenuHandler(Message(SYM_startOfScreen, c.menu));
      const auto Ask = [&](u16 field) {
        ScreenMessage m = Message(SYM_stringDataRequest, c.menu);
        m.object = field;
        return Plain(Screen_ReadTextReply(EditPlayer_ImportMenuHandler(m), nullptr));
      };
      header = Ask(SYM_StatsTitle_Field);
      body = Ask(SYM_StatsDisp_Field);
    }
    EXPECT_NE(header.find("Name"), std::string::npos) << c.menu << ": " << header;
    for (i32 i = 0; i < 14; ++i) {
      const std::string row = "A. Longfellowson" + std::to_string(i) + "\n";
      EXPECT_EQ(body.find(row) != std::string::npos, i < c.visible) << c.menu << " row " << i << ": " << body;
    }
  }
  gAppDirector.current = mode;
}

TEST_F(CreatedPlayersTest, ARestoredTableIsBroughtIntoRange) {
  // Each case damages entry 0 (in use) and says what the check makes of it;
  // all but the last are mended.
  struct Case {
    const char* what;
    void (*damage)(PlayerRecord*);
    bool (*fixed)(const PlayerRecord*);
  };
  const Case cases[] = {
      {"a team of a club empties the entry", [](PlayerRecord* r) { PR_SetI8(r, PR_TEAM, 7); },
       [](const PlayerRecord* r) { return PR_GetI8(r, PR_TEAM) == -2; }},
      {"an unterminated name ends within its field",
       [](PlayerRecord* r) { std::memset(r->bytes + PR_NAME, 'x', 24); },
       [](const PlayerRecord* r) { return r->bytes[PR_NAME + 23] == 0 && strnlen(PR_GetText(r, PR_NAME), 24) == 23; }},
      {"control bytes leave the name",
       [](PlayerRecord* r) { PR_SetText(r, PR_NAME, 24, "Jo\x01""e\x1b Day"); },
       [](const PlayerRecord* r) { return std::strcmp(PR_GetText(r, PR_NAME), "Joe Day") == 0; }},
      {"an unknown pitch kind empties the slot", [](PlayerRecord* r) { PR_SetI8(r, PR_PITCH1_TYPE, 40); },
       [](const PlayerRecord* r) { return PR_GetU8(r, PR_PITCH1_TYPE) == 255; }},
      {"a second fastball is dropped", [](PlayerRecord* r) { PR_SetI8(r, PR_PITCH3_TYPE, 0); },
       [](const PlayerRecord* r) { return PR_GetU8(r, PR_PITCH0_TYPE) == 0 && PR_GetU8(r, PR_PITCH3_TYPE) == 255; }},
      {"position 0 becomes a catcher", [](PlayerRecord* r) { PR_SetI8(r, PR_POSITION, 0); },
       [](const PlayerRecord* r) { return PR_GetI8(r, PR_POSITION) == 2; }},
      {"a switch thrower throws right", [](PlayerRecord* r) { r->bytes[PR_THROWS] = 'S'; },
       [](const PlayerRecord* r) { return r->bytes[PR_THROWS] == 'R'; }},
      {"an unknown build is normal", [](PlayerRecord* r) { r->bytes[PR_BODY_TYPE] = 'Q'; },
       [](const PlayerRecord* r) { return r->bytes[PR_BODY_TYPE] == 'M'; }},
      {"ratings are held to 1-100", [](PlayerRecord* r) { PR_SetI8(r, PR_CONTACT_VS_L, -5); PR_SetI8(r, PR_RATING_306, 120); },
       [](const PlayerRecord* r) { return PR_GetI8(r, PR_CONTACT_VS_L) == 1 && PR_GetI8(r, PR_RATING_306) == 100; }},
      {"stamina is held to its range", [](PlayerRecord* r) { PR_SetI8(r, PR_STAMINA, 3); },
       [](const PlayerRecord* r) { return PR_GetI8(r, PR_STAMINA) == 28; }},
      {"a stance past the table is held to it", [](PlayerRecord* r) { PR_SetI8(r, PR_BATTING_STANCE, 127); },
       [](const PlayerRecord* r) { return PR_GetI8(r, PR_BATTING_STANCE) == 123; }},
      {"a switch hitter stays", [](PlayerRecord* r) { r->bytes[PR_BATS] = 'S'; },
       [](const PlayerRecord* r) { return r->bytes[PR_BATS] == 'S'; }},
  };
  for (const Case& c : cases) {
    EditPlayer_InitCreatedPlayers();
    UseEntries(1);
    c.damage(EditPlayer_GetCreatedPlayer(0));
    const i32 mended = &c == &cases[std::size(cases) - 1] ? 0 : 1;
    EXPECT_EQ(EditPlayer_ValidateCreatedPlayers(EditPlayer_GetCreatedPlayers()), mended) << c.what;
    EXPECT_TRUE(c.fixed(EditPlayer_GetCreatedPlayer(0))) << c.what;
    // A second check finds nothing more to mend.
    EXPECT_EQ(EditPlayer_ValidateCreatedPlayers(EditPlayer_GetCreatedPlayers()), 0) << c.what;
  }
  // A sound table passes unchanged, and the entries in use come first.
  EditPlayer_InitCreatedPlayers();
  PR_SetI8(EditPlayer_GetCreatedPlayer(5), PR_TEAM, CREATED_TEAM_IN_USE);
  PR_SetText(EditPlayer_GetCreatedPlayer(5), PR_NAME, 24, "Late Entry");
  EXPECT_EQ(EditPlayer_ValidateCreatedPlayers(EditPlayer_GetCreatedPlayers()), 0);
  EXPECT_EQ(Name(EditPlayer_GetCreatedPlayer(0)), "Late Entry");
  EXPECT_EQ(EditPlayer_CountCreatedPlayers(), 1);
}

// ---- Ids ----

TEST_F(CreatedPlayersTest, ANewLeaguePlayerTakesTheFirstFreeIdFrom7200) {
  PlayerRecord created = *EditPlayer_GetCreatedPlayer(0);
  EditPlayer_AssignNewId(&created);
  EXPECT_EQ(PR_GetI16(&created, PR_PLAYER_ID), 7200);
  PR_SetI16(StatsDB_GetRecordByIndex(10), PR_PLAYER_ID, 7200);
  PR_SetI16(StatsDB_GetRecordByIndex(11), PR_PLAYER_ID, 7201);
  EditPlayer_AssignNewId(&created);
  EXPECT_EQ(PR_GetI16(&created, PR_PLAYER_ID), 7202);
}

// ---- The commit step ----

TEST_F(CreatedPlayersTest, PitchSharesFollowControlAndMovement) {
  struct Case {
    PlayerRecord pitcher;
    i32 shares[5];
  };
  const Case cases[] = {
      // fastball (control 50, speed 80) and slider (control 60, movement 40): total 230
      {Pitcher({{{0, 50, 0, 80}}, {{kSlider, 60, 40, 85}}}), {57, 43, 0, 0, 0}},
      // a lone fastball throws them all
      {Pitcher({{{0, 50, 0, 80}}}), {100, 0, 0, 0, 0}},
      // nothing to divide by: slot 1 takes 100
      {Pitcher({{{0, 0, 0, 0}}}), {100, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    PlayerRecord r = c.pitcher;
    EditPlayer_ComputeDerived(&r);
    for (u32 s = 0; s < 5; ++s) EXPECT_EQ(PR_GetI8(&r, PLAYER_PITCH_SLOTS[s][2]), c.shares[s]) << "slot " << s;
  }
}

TEST_F(CreatedPlayersTest, ThePitchersRoleFollowsStaminaThenOverall) {
  struct Case {
    i32 stamina, rating, overall;
    char role;
  };
  // With byte 220 of 11 (328 = 39), 96 and 97 of 0 and a lone fastball
  // (usage 100, control 50, movement 0: 7.5), the six main ratings at r
  // rate (0.415 r + 7.5) x 1.7 + 0.5.
  // stamina | main ratings | overall | role letter
  const Case cases[] = {
      {81, 30, 34, 'S'}, {80, 82, 71, 'U'}, {80, 97, 81, 'C'}, {60, 68, 61, 'M'}, {60, 67, 60, 'L'}};
  for (const Case& c : cases) {
    PlayerRecord r = Pitcher({{{0, 50, 0, 80}}});
    PR_SetI8(&r, PR_STAMINA, c.stamina);
    for (u16 at : {PR_PITCH_RATING_0, PR_PITCH_RATING_1, PR_PITCH_RATING_2, PR_PITCH_RATING_3, PR_PITCH_RATING_4,
                   PR_PITCH_RATING_5})
      PR_SetI8(&r, at, c.rating);
    PR_SetI8(&r, PR_PITCH_RATING_6, 39);
    PR_SetI8(&r, PR_INJURY_PRONE_0, 0);
    PR_SetI8(&r, PR_INJURY_PRONE_1, 0);
    PR_SetI8(&r, PLAYER_PITCH_SLOTS[0][2], 100);
    EditPlayer_ComputeDerived(&r);
    EXPECT_EQ(PR_GetI8(&r, PR_OVERALL), c.overall) << c.rating;
    EXPECT_EQ(r.bytes[PR_PITCHER_TYPE], c.role) << c.stamina << "/" << c.overall;
    EXPECT_EQ(r.bytes[PR_STAFF_ROLE], c.role) << c.stamina << "/" << c.overall;
  }
}

TEST_F(CreatedPlayersTest, ACommitUsesTheEditedValuesAndASecondChangesNothing) {
  struct Case {
    i32 b306, b105, b152, b106;
  };
  // byte 306 | byte 105 | byte 152 | byte 106
  const Case cases[] = {{0, 100, 0, 0}, {12, 75, 12, 13}, {-4, 100, 0, 0}, {9, 100, 0, 0}};
  for (const Case& c : cases) {
    PlayerRecord r = *EditPlayer_GetCreatedPlayer(0);
    PR_SetI8(&r, PR_COACHED_ATTR_A, 33);  // a value of before the edit
    PR_SetI8(&r, PR_RATING_306, c.b306);
    PR_SetI8(&r, PR_RATING_307, 55);
    EditPlayer_ComputeDerived(&r);
    EXPECT_EQ(PR_GetI8(&r, PR_COACHED_ATTR_A), c.b105) << c.b306;
    EXPECT_EQ(PR_GetI8(&r, PR_COACHED_ATTR_C), c.b152) << c.b306;
    EXPECT_EQ(PR_GetI8(&r, PR_COACHED_ATTR_B), c.b106) << c.b306;
    EXPECT_EQ(PR_GetI8(&r, PR_BAT_RATING_5), 10) << c.b306;  // trunc(55 / 5.5)
    const PlayerRecord once = r;
    EditPlayer_ComputeDerived(&r);
    EXPECT_EQ(std::memcmp(once.bytes, r.bytes, PLAYER_RECORD_SIZE), 0) << c.b306;
  }
}

TEST_F(CreatedPlayersTest, ACommitSetsTheDependentBytes) {
  PlayerRecord r = *EditPlayer_GetCreatedPlayer(0);
  PR_SetI8(&r, PR_POSITION, 6);
  PR_SetI8(&r, PR_BUNT_FOR_HIT, 44);
  PR_SetI8(&r, PR_STRIKEOUT_FACTOR, 21);
  PR_SetI8(&r, PR_ENERGY, 40);
  PR_SetI8(&r, PR_POS_DH_VS_L, 4);
  PR_SetI16(&r, PR_PARTNER + 4, 17);
  EditPlayer_ComputeDerived(&r);
  EXPECT_EQ(PR_GetI8(&r, PR_EDITOR_101), 44);
  EXPECT_EQ(PR_GetI8(&r, PR_EDITOR_223), 39);
  EXPECT_EQ(PR_GetI8(&r, PR_EDITOR_222), 40);
  EXPECT_EQ(PR_GetI8(&r, PR_ARCHETYPE), 16);
  EXPECT_EQ(PR_GetI16(&r, PR_WORTH), static_cast<i32>(Payroll_ComputeHitterWorth(&r))) << "the finances' worth";
  EXPECT_EQ(PR_GetI8(&r, PR_ENERGY), 100);
  EXPECT_EQ(PR_GetI8(&r, PR_POS_DH_VS_L), 0);
  EXPECT_EQ(PR_GetI16(&r, PR_PARTNER + 4), -1);
}

// ---- Draws ----

TEST_F(CreatedPlayersTest, ANewPlayersExtrasRepeatWithTheSeed) {
  PlayerRecord a = *EditPlayer_GetCreatedPlayer(0), b = a;
  Rand_Seed(&gRandSecond, 99);
  EditPlayer_RandomizeNewPlayer(&a);
  Rand_Seed(&gRandSecond, 99);
  EditPlayer_RandomizeNewPlayer(&b);
  EXPECT_EQ(std::memcmp(a.bytes, b.bytes, PLAYER_RECORD_SIZE), 0);
  for (u32 seed = 1; seed <= 40; ++seed) {
    Rand_Seed(&gRandSecond, seed);
    PlayerRecord r = *EditPlayer_GetCreatedPlayer(0);
    EditPlayer_RandomizeNewPlayer(&r);
    const i32 start = PR_GetI8(&r, PR_GROWTH_STOP_AGE), end = PR_GetI8(&r, PR_DECLINE_AGE);
    EXPECT_TRUE(start >= 28 && start <= 33 && end >= 30 && end <= 36 && end >= start) << seed;
    EXPECT_TRUE(PR_GetI8(&r, PR_INJURY_PRONE_0) >= 1 && PR_GetI8(&r, PR_INJURY_PRONE_0) <= 30) << seed;
    EXPECT_LT(PR_GetU8(&r, PR_BATTING_PROFILE), 4) << seed;
    EXPECT_EQ(PR_GetI8(&r, PR_DL_DAYS), 0);
  }
}

TEST_F(CreatedPlayersTest, TheAppearanceDonorIsFoundInASmallLeague) {
  // Three league records with marked hitting zones: skipping up to 1550
  // records wraps round the three, so a donor is always found.
  PlayerTable small;
  for (i32 i = 0; i < 3; ++i) {
    PlayerRecord& r = small.Add(1 + i, 2, 0);
    for (u32 z = 0; z < 9; ++z) PR_SetI8(&r, PR_HIT_ZONES + z, i - 1);
  }
  // Over the sample's team table (a reload keeps the table's size).
  const std::vector<u8> players = small.Bytes();
  StatsDB_LoadLeagueFromMemory(players.data(), static_cast<u32>(players.size()));
  for (u32 seed = 1; seed <= 20; ++seed) {
    Rand_Seed(&gRandSecond, seed);
    PlayerRecord r = *EditPlayer_GetCreatedPlayer(0);
    std::memset(r.bytes + PR_HIT_ZONES, 7, 9);
    EditPlayer_RandomizeNewPlayer(&r);
    const i32 zone = PR_GetI8(&r, PR_HIT_ZONES);
    EXPECT_TRUE(zone >= -1 && zone <= 1) << "seed " << seed;
    for (u32 z = 1; z < 9; ++z) EXPECT_EQ(PR_GetI8(&r, PR_HIT_ZONES + z), zone) << "seed " << seed;
  }
}

TEST_F(CreatedPlayersTest, ProficienciesAreDrawnAndTheOwnPositionIsFull) {
  for (i32 position = 1; position <= 9; ++position) {
    PlayerRecord r = *EditPlayer_GetCreatedPlayer(0);
    PR_SetI8(&r, PR_POSITION, position);
    EditPlayer_RandomizeProficiency(&r);
    for (i32 i = 0; i < 8; ++i) {
      const i32 p = PR_GetI8(&r, PR_PROFICIENCY + static_cast<u32>(i));
      if (i == position - 2) {
        EXPECT_EQ(p, 100) << position;
      } else {
        EXPECT_TRUE(p >= 2 && p <= 25) << position << " " << i << " " << p;
      }
    }
  }
}

TEST_F(CreatedPlayersTest, TheGloveLetterFollowsAPositionChange) {
  struct Case {
    i32 from, to;
    char before, after;
  };
  // from | to | glove before | glove after
  const Case cases[] = {{2, 3, 'K', 'M'}, {6, 2, 'C', 'K'}, {2, 6, 'K', 'A'},
                        {3, 9, 'M', 'A'}, {6, 7, 'C', 'C'}, {1, 4, 'E', 'E'}};
  for (const Case& c : cases) {
    PlayerRecord r = *EditPlayer_GetCreatedPlayer(0);
    r.bytes[PR_LOOK_GLOVE] = static_cast<u8>(c.before);
    EditPlayer_ApplyGloveForPosition(&r, c.from, c.to);
    EXPECT_EQ(r.bytes[PR_LOOK_GLOVE], c.after) << c.from << " -> " << c.to;
  }
}

// ---- Adding to the league ----

TEST_F(CreatedPlayersTest, AddingToTheLeagueFillsASpareRecord) {
  UseEntries(1);
  PlayerRecord* created = EditPlayer_GetCreatedPlayer(0);
  PR_SetText(created, PR_NAME, 24, "Ned Oakes");
  const PlayerRecord* spare = FirstSpare();
  // Through the add-to-league screen: the question, then yes.
  ListView_Open(0, SYM_Rosters_PlayerImport_Menu, 0);
  ListView_CountRows(0);
  EditPlayer_ImportMenuHandler(Message(SYM_advanceButton, SYM_Rosters_PlayerImport_Menu));
  EXPECT_EQ(OpenDialog(), SYM_TradeVerify_Dialog);
  EXPECT_EQ(DialogText(), "Would you like to add this player to the league?");
  DMV_GetDialogCallback()(kDialogAnswer, 1, nullptr);
  EXPECT_EQ(OpenDialog(), SYM_Season_Custom_Dialog);
  EXPECT_EQ(DialogText(), "Ned Oakes is now a free agent in the league!");
  EXPECT_EQ(Name(spare), "Ned Oakes");
  EXPECT_EQ(PR_GetI8(spare, PR_TEAM), -1);
  EXPECT_EQ(PR_GetI16(spare, PR_PLAYER_ID), 7200);
  EXPECT_EQ(StatsDB_FindLeaguePlayerById(7200), spare);
  EXPECT_EQ(SaveGame_IsDirty(), 1);
  // The created player stays in the table.
  EXPECT_EQ(PR_GetI8(created, PR_TEAM), CREATED_TEAM_IN_USE);
  EXPECT_EQ(EditPlayer_CountCreatedPlayers(), 1);
  // A second add takes the next spare and the next id.
  EXPECT_EQ(PR_GetI16(EditPlayer_AddToLeague(created), PR_PLAYER_ID), 7201);
}

TEST_F(CreatedPlayersTest, WithoutASpareRecordTheLimitIsShown) {
  u32 count = 0;
  PlayerRecord* league = League(&count);
  for (u32 i = 0; i < count; ++i)
    if (PR_GetI8(&league[i], PR_TEAM) == -2) PR_SetI8(&league[i], PR_TEAM, -3);
  const u8* table = reinterpret_cast<const u8*>(league);
  const std::vector<u8> before(table, table + count * PLAYER_RECORD_SIZE);
  UseEntries(1);
  EXPECT_EQ(EditPlayer_AddToLeague(EditPlayer_GetCreatedPlayer(0)), nullptr);
  EXPECT_EQ(DialogText(), "You have reached the limit of created players in this mode (25)");
  EXPECT_EQ(std::memcmp(before.data(), table, before.size()), 0);
}

TEST_F(CreatedPlayersTest, AnEmptySlotCannotBeAdded) {
  ListView_Open(0, SYM_Season_PlayerImport_Menu, 0);
  ListView_CountRows(0);
  EXPECT_NE(EditPlayer_ImportMenuHandler(Message(SYM_actionButton, SYM_Season_PlayerImport_Menu)), nullptr);
  EXPECT_EQ(OpenDialog(), SYM_Season_Custom_Dialog);
  EXPECT_EQ(DialogText(), "No player found in this slot!");
  EXPECT_EQ(EditPlayer_ImportMenuHandler(Message(SYM_advanceButton, SYM_Rosters_CreatePlayer_Menu)), nullptr);
}

// ---- The list screen ----

TEST_F(CreatedPlayersTest, TheListScreenSelectsDeletesAndReleases) {
  UseEntries(2);
  const u16 menu = SYM_Rosters_CreatePlayer_Menu;
  EditPlayer_CreatePlayerMenuHandler(Message(SYM_firstOfScreen, menu));
  // The models are not loaded: the loading dialog comes first.
  EXPECT_EQ(OpenDialog(), SYM_Saving_Dialog);
  *Dialog_GetBox() = DialogBox{};
  EditPlayerState* e = EditPlayer_GetState();
  EXPECT_GE(e->heapMark, 0);
  EXPECT_EQ(e->source, EditPlayer_GetCreatedPlayer(0));
  EXPECT_STREQ(e->firstName, "Made");
  EXPECT_STREQ(e->lastName, "0");
  EditPlayer_CreatePlayerMenuHandler(Message(SYM_startOfScreen, menu));
  EXPECT_EQ(ListView_GetRowCount(0), 3);
  // The empty entry: the name keyboards replace on their first key.
  ListView_SetCursorRow(0, 2);
  EditPlayer_CreatePlayerMenuHandler(Message(SYM_downButton, menu));
  EXPECT_EQ(e->source, EditPlayer_GetCreatedPlayer(2));
  EditPlayer_CreatePlayerMenuHandler(Message(SYM_advanceButton, menu));
  EXPECT_EQ(e->replaceFirst, 1);
  EXPECT_EQ(e->replaceLast, 1);
  // X on an empty entry asks nothing; on a player it asks, and yes deletes.
  EditPlayer_CreatePlayerMenuHandler(Message(SYM_XButton, menu));
  EXPECT_EQ(OpenDialog(), 0);
  ListView_SetCursorRow(0, 0);
  EditPlayer_CreatePlayerMenuHandler(Message(SYM_upButton, menu));
  EditPlayer_CreatePlayerMenuHandler(Message(SYM_advanceButton, menu));
  EXPECT_EQ(e->replaceFirst, 0);
  EditPlayer_CreatePlayerMenuHandler(Message(SYM_XButton, menu));
  EXPECT_EQ(OpenDialog(), SYM_TradeVerify_Dialog);
  EXPECT_EQ(DialogText(), "Do you want to delete this player?");
  DMV_GetDialogCallback()(kDialogAnswer, 1, nullptr);
  EXPECT_EQ(EditPlayer_CountCreatedPlayers(), 1);
  EXPECT_EQ(Name(e->source), "Made 1");
  EXPECT_EQ(e->changed, 1);
  // The loading dialog's close starts the preview.
  EditPlayer_LoadingDialog(3, 0, nullptr);
  ASSERT_EQ(EditPlayer_GetPreviewStatus()->started, 1);
  // Left and right are the screen's; Back without an autosave releases.
  EXPECT_NE(EditPlayer_CreatePlayerMenuHandler(Message(SYM_leftButton, menu)), nullptr);
  EXPECT_EQ(EditPlayer_CreatePlayerMenuHandler(Message(SYM_BackButton, menu)), nullptr);
  EXPECT_EQ(e->release, 1);
  EditPlayer_CreatePlayerMenuHandler(Message(SYM_endOfScreen, menu));
  EXPECT_EQ(e->heapMark, -1);
  EXPECT_EQ(EditPlayer_GetPreviewStatus()->started, 0) << "the release stops the preview";
  // Other menus are not the screen's.
  EXPECT_EQ(EditPlayer_CreatePlayerMenuHandler(Message(SYM_leftButton, SYM_Rosters_PlayerImport_Menu)), nullptr);
}

}  // namespace
