// The rotation and bullpen roles, the checks, the prompts and the
// replacement of a hurt player.
#include <cstring>
#include <string>

#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/screen_host.h"
#include "roster_support.h"
#include "season/day_state.h"

// Exercises rotation building, roster checks, fix prompts and injury replacement against small
// hand-made clubs. A test first describes its players in t_ with Pitcher or AddClub, and then
// Finish loads them and sets team 5's turn and rotation size. From then on the tests read and
// change the loaded records through ById, Slot, Role and Next, so edits belonging to the starting
// state must come before Finish. The prompt tests also need the registered pregame record for the
// game mode, and a stepped screen host for the menus.
class RotationTest : public RosterTest {
 protected:
  void SetUp() override {
    RosterTest::SetUp();
    pregame_.assign(PREGAME_SIZE, 0);
    // Only a pointer into pregame_ is registered, so the vector must keep its size while a test
    // runs. TearDown takes the pointer back before the fixture's storage goes away.
    Pregame_SetRecord(pregame_.data());
  }
  void TearDown() override {
    Pregame_SetRecord(nullptr);
    RosterTest::TearDown();
  }
  // A pitcher of team 5.
  PlayerRecord& Pitcher(i32 id, i32 stamina, i32 overall, i32 slot = 0, char role = 'R', i32 energy = 100) {
    PlayerRecord& r = t_.Add(id, 1, 5);
    PR_SetI8(&r, PR_STAMINA, stamina);
    PR_SetI8(&r, PR_OVERALL, overall);
    PR_SetI8(&r, PR_ROTATION_SLOT, slot);
    PR_SetI8(&r, PR_STAFF_ROLE, role);
    PR_SetI8(&r, PR_ENERGY, energy);
    return r;
  }
  // LoadClubs gives every club next slot 1 and size 5, so team 5's own values have to be written
  // after it.
  void Finish(i32 next = 1, i32 size = 5) {
    LoadClubs(t_);
    TeamDB_GetTeam(5)[TR_NEXT_ROTATION] = static_cast<u8>(next);
    TeamDB_GetTeam(5)[TR_ROTATION_SIZE] = static_cast<u8>(size);
  }
  static i32 Slot(i32 id) { return PR_GetI8(ById(id), PR_ROTATION_SLOT); }
  static char Role(i32 id) { return PR_GetChar(ById(id), PR_STAFF_ROLE); }
  static i32 Next() { return TeamDB_GetTeam(5)[TR_NEXT_ROTATION]; }
  // A screen whose current menu is a prompt's page, entered from the
  // simulation menu or first of all.
  static void EnterPromptMenu(TestHost* host, bool fromSimulation) {
    // The first menu in the source is the one the screen opens on. With the simulation menu in
    // front, the prompt menu is reached by a transition and the simulation menu stays beneath it
    // on the stack.
    const std::string simulation = "  menu Franchise_Simulation_Menu\n    place 1 Btn name=Sim_Button\n  end\n";
    const std::string prompt = "  menu Prompt_Test_Menu\n    place 1 Btn name=Prompt_Button\n  end\n";
    host->RequestSource("movie ATTRACT\nshape Box 0 0 10 10\nbutton Btn\n  record up,over,down,hit Box 1\nend\nroot\n" +
                        (fromSimulation ? simulation + prompt : prompt) + "end\n");
    const FlashScreen* s = nullptr;
    // The step limits here and below turn a screen that never arrives into a failed assertion
    // instead of an endless loop.
    for (int i = 0; i < 20 && !Screen_GetCurrentMenu(); ++i) host->Step();
    s = Screen_GetCurrent();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 40 && (s->transitionBusy || Screen_GetCurrentMenu() != Flash_LookupSymbolId("Prompt_Test_Menu"));
         ++i) {
      // The menu change is requested only while no transition runs. If the prompt menu opened
      // first, the loop just steps until its transition ends.
      if (!s->transitionBusy) Screen_GotoMenu(nullptr, Flash_LookupSymbolId("Prompt_Test_Menu"));
      host->Step();
    }
    ASSERT_EQ(Screen_GetCurrentMenu(), Flash_LookupSymbolId("Prompt_Test_Menu"));
  }
  // The menu a transition has started towards, 0 when none runs.
  static u16 MenuAsked() {
    const FlashScreen* s = Screen_GetCurrent();
    return s && s->transitionBusy && s->menuDepth > 0 ? static_cast<u16>(s->menuStack[s->menuDepth - 1]) : 0;
  }
  PlayerTable t_;
  std::vector<u8> pregame_;
};

// Stamina alone picks who is promoted. Pitchers 1 to 3 (80, 90, 75) are already strong enough, and
// of the rest 5 (70) and 4 (60) have the most. Pitcher 6 would lead on key with 90 + 16 = 106, but
// his stamina of 50 leaves him in the bullpen, where his overall makes him closer. The keys then
// only order the five chosen.
TEST_F(RotationTest, ThreeStrongStartersPromoteTheTwoRelieversWithMostStamina) {
  Pitcher(1, 80, 70);
  Pitcher(2, 90, 60);
  Pitcher(3, 75, 50);
  Pitcher(4, 60, 65);
  Pitcher(5, 70, 40);
  Pitcher(6, 50, 90);
  Pitcher(7, 55, 30);
  Finish();
  RosterAI_BuildRotation(0, 5, 5);
  // Keys overall + stamina / 3: 1 96, 2 90, 4 85, 3 75, 5 63.
  const i32 expectedSlots[8] = {0, 1, 2, 4, 3, 5, 0, 0};
  for (i32 id = 1; id <= 7; ++id) EXPECT_EQ(Slot(id), expectedSlots[id]) << id;
  EXPECT_EQ(Role(5), 'S');
  EXPECT_EQ(Role(6), 'C');
  EXPECT_EQ(Role(7), 'U');
  EXPECT_EQ(TeamDB_GetTeam(5)[TR_ROTATION_SIZE], 5);
  EXPECT_EQ(Roster_IsRotationValid(5), 1);
}

// The search for the new due starter begins at the old slot 3 and wraps after 5. The cases put the
// limit between 79, still tired, and 85, rested. With energies 90, 100, 50, 60, 70 it passes slots
// 3, 4 and 5 and stops at 1. When all are tired the highest energy wins, and a tie goes to the
// slot met first: 75 in slots 3 and 4 gives 3.
TEST_F(RotationTest, TheDueStarterTradedKeepsTheTurnWhereItCan) {
  struct Case {
    const char* what;
    i32 energy[5];  // of the starters then in slots 1-5
    i32 next;
  };
  const Case cases[] = {
      {"the starter now in the old slot rested", {100, 100, 100, 100, 100}, 3},
      {"tired: the next rested one", {100, 100, 50, 90, 100}, 4},
      {"tired twice", {100, 100, 50, 60, 85}, 5},
      {"wrapping", {90, 100, 50, 60, 70}, 1},
      {"all tired: the old slot keeps the turn on equal energy", {70, 60, 75, 75, 50}, 3},
      {"all tired: the most rested starts", {79, 60, 75, 75, 50}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    // New rotation by key: 1 (90), 2 (80), 4 (60), 5 (50), reliever 6 (40).
    Pitcher(1, 75, 65, 1, 'S', c.energy[0]);
    Pitcher(2, 75, 55, 2, 'S', c.energy[1]);
    Pitcher(3, 75, 45, 3, 'S');  // due, traded below
    Pitcher(4, 75, 35, 4, 'S', c.energy[2]);
    Pitcher(5, 75, 25, 5, 'S', c.energy[3]);
    Pitcher(6, 74, 15, 0, 'L', c.energy[4]);
    // A seventh pitcher with stamina 10 stays below pitcher 6's 74, so 6 is the one promoted to
    // fill the place of the traded starter.
    PR_SetI8(&t_.Add(7, 1, 5), PR_STAMINA, 10);
    Finish(3);
    // The trade happens after loading, so the club's turn still points at slot 3 when its holder
    // is no longer on the team.
    PR_SetI8(ById(3), PR_TEAM, 6);
    RosterAI_BuildRotation(0, 5, 5);
    const i32 slots[7] = {0, 1, 2, 0, 3, 4, 5};
    for (i32 id = 1; id <= 6; ++id) {
      if (id != 3) {
        EXPECT_EQ(Slot(id), slots[id]) << id;
      }
    }
    EXPECT_EQ(Next(), c.next);
  }
}

// The turn follows the man, not the slot number. Pitcher 4 starts in slot 2, which is due. The
// keys fall from pitcher 1 to pitcher 5, so the rebuild puts each in the slot of his own number,
// and the turn has to move from 2 to 4.
TEST_F(RotationTest, TheDueStarterStillThereKeepsHisTurn) {
  for (i32 k = 0; k < 5; ++k) Pitcher(1 + k, 80, 90 - 10 * k, 5 - k, 'S');  // slots reversed
  Pitcher(6, 50, 50);
  Finish(2);  // pitcher 4 was due
  RosterAI_BuildRotation(0, 5, 5);
  EXPECT_EQ(Slot(4), 4);
  EXPECT_EQ(Next(), 4);
}

TEST_F(RotationTest, SevenStrongStartersSendTheTwoWeakestToTheBullpen) {
  const i32 overall[7] = {95, 90, 85, 80, 75, 70, 30};
  for (i32 k = 0; k < 7; ++k) Pitcher(1 + k, 80, overall[k]);
  Pitcher(8, 50, 60);
  Pitcher(9, 50, 50);
  Pitcher(10, 50, 40);
  Pitcher(11, 40, 20);
  Finish();
  RosterAI_BuildRotation(0, 5, 5);
  for (i32 k = 0; k < 5; ++k) {
    EXPECT_EQ(Slot(1 + k), 1 + k);
    EXPECT_EQ(Role(1 + k), 'S');
  }
  struct Row {
    i32 id;
    char role;
  };
  // The rows run by falling overall: 70 closes, 60 is 'U', 50 and 40 are 'M', 30 and 20 are 'L'.
  // Pitcher 7's stamina of 80 earns him nothing once he is out of the rotation.
  const Row bullpen[] = {{6, 'C'}, {8, 'U'}, {9, 'M'}, {10, 'M'}, {7, 'L'}, {11, 'L'}};
  for (const Row& r : bullpen) {
    EXPECT_EQ(Role(r.id), r.role) << r.id;
    EXPECT_EQ(Slot(r.id), 0) << r.id;
  }
}

TEST_F(RotationTest, AnInjuredStarterLosesHisSlotAndKeepsHisRole) {
  for (i32 k = 0; k < 5; ++k) Pitcher(1 + k, 80, 90 - 5 * k, 1 + k, 'S');
  for (i32 k = 0; k < 3; ++k) Pitcher(6 + k, 60 + k, 40);
  Finish();
  PR_SetI8(ById(2), PR_DL_DAYS, 15);  // slot 2
  EXPECT_EQ(Roster_IsRotationValid(5), 0) << "a starter on the disabled list leaves his slot empty";
  EXPECT_EQ(Lineup_GetLastInvalidTeam(), 5);
  // The disabled list is swapped for plain injury days, to show that these alone also cost a
  // starter his slot in the rebuild.
  PR_SetI8(ById(2), PR_DL_DAYS, 0);
  PR_SetI8(ById(2), PR_INJURY_DAYS, 4);
  RosterAI_BuildRotation(0, 5, 5);
  EXPECT_EQ(Slot(2), 0);
  EXPECT_EQ(Role(2), 'S');
  // Pitchers 6, 7 and 8 have stamina 60, 61 and 62, so 8 is promoted. His key of 40 + 20 = 60 is
  // below those of the four healthy starters, which puts him last, in slot 5.
  EXPECT_EQ(Slot(8), 5) << "the reliever with most stamina fills in";
  EXPECT_EQ(Roster_IsRotationValid(5), 1);
  EXPECT_EQ(Roster_FindFreeRotationSlot(5), 0);
}

// Only slots 1 to the rotation size count. Four starters are valid at size 4 but leave slot 5 open
// at size 5, and size 0 asks for nobody. A free slot of 0 means that none is open.
TEST_F(RotationTest, RotationSizeDecidesTheSlotsChecked) {
  struct Case {
    i32 size, starters;
    int valid;
    i32 freeSlot;
  };
  const Case cases[] = {{5, 5, 1, 0}, {4, 4, 1, 0}, {5, 4, 0, 5}, {0, 0, 1, 0}, {4, 3, 0, 4}};
  for (const Case& c : cases) {
    t_ = PlayerTable{};
    for (i32 k = 0; k < c.starters; ++k) Pitcher(1 + k, 80, 60, 1 + k, 'S');
    Pitcher(9, 80, 60, 0, 'S');  // a starter without a slot
    Finish(1, c.size);
    EXPECT_EQ(Roster_IsRotationValid(5), c.valid) << c.size << " " << c.starters;
    EXPECT_EQ(Roster_FindFreeRotationSlot(5), c.freeSlot);
    Roster_FillRotationSlots(5);
    // The spare starter takes the free slot. When none is free the expected 0 is also his slot
    // from the start, so the same line proves that he was left alone.
    EXPECT_EQ(Slot(9), c.freeSlot);
  }
}

// The edits address records in the order AddClub adds them: 0-8 pitchers, 9-16 the fielders at
// positions 2-9, 17 the designated hitter, 18 and 19 the bench. Record 12 is thus the third
// baseman, whose new order 2 collides with the first baseman's. Each edit touches one variant or
// one player, and that is enough to fail the whole lineup check.
TEST_F(RotationTest, LineupChecks) {
  struct Case {
    const char* what;
    void (*edit)(PlayerTable&);
    int valid;
  };
  const Case cases[] = {
      {"the built club", [](PlayerTable&) {}, 1},
      {"two shortstops", [](PlayerTable& t) { SetVariant(t.records[19], 1, 0, 6, 9); }, 0},
      {"a repeated batting order", [](PlayerTable& t) { SetVariant(t.records[12], 0, 1, 5, 2); }, 0},
      {"a designated hitter hurt", [](PlayerTable& t) { PR_SetI8(&t.records[17], PR_INJURY_DAYS, 3); }, 0},
      {"a batting order of 10", [](PlayerTable& t) { SetVariant(t.records[10], 1, 1, 3, 10); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    AddClub(t_, 5, 500, 'R', 2);
    c.edit(t_);
    Finish();
    EXPECT_EQ(Lineup_IsValid(5), c.valid);
    // A broken lineup does not mean a short roster: with two bench players even the club with the
    // hurt hitter has ten healthy batters.
    EXPECT_EQ(Roster_HasMinimumPlayers(5), 1);
  }
  // Eight healthy batters and two starters are not enough.
  PR_SetI8(ById(512), PR_INJURY_DAYS, 2);
  PR_SetI8(ById(521), PR_INJURY_DAYS, 2);
  PR_SetI8(ById(522), PR_INJURY_DAYS, 2);
  // Eight fielders, the designated hitter and two bench players make eleven batters; the three
  // injuries leave eight.
  EXPECT_EQ(Roster_HasEnoughBatters(5), 0);
  EXPECT_EQ(Roster_HasMinimumPlayers(5), 0);
}

TEST_F(RotationTest, PromptTextsNameTheLastInvalidTeam) {
  AddClub(t_, 5, 500);
  AddClub(t_, 6, 600);
  SetVariant(t_.records[12], 0, 0, 9, 1);  // team 5: two right fielders
  // Without a bench a club takes 18 records, so team 6 begins at index 18 and its third starter is
  // two further on.
  PR_SetI8(&t_.records[18 + 2], PR_ROTATION_SLOT, 0);  // team 6: no starter in slot 3
  Finish();
  std::memcpy(TeamDB_GetTeam(5) + TR_NAME, "Harbour Pilots", 15);
  std::memcpy(TeamDB_GetTeam(6) + TR_NAME, "Sixteen Chars Ab", 16);  // no terminator
  std::memcpy(TeamDB_GetTeam(6) + TR_ABBREVIATION, "XYZ", 4);
  TeamDB_GetTeam(6)[TR_ROTATION_SIZE] = 5;
  struct Case {
    int (*check)(i32);
    i32 team;
    int (*prompt)(int, int, char*);
    const char* text;
  };
  const Case cases[] = {
      {Lineup_IsValid, 5, Prompt_FixLineupDuringSim,
       "Harbour Pilots:  Your lineup needs adjustment.  Would you like the AI to automatically do this for you?"},
      {Roster_IsRotationValid, 6, Prompt_FixLineupBeforeSchedule,
       "Sixteen Chars Ab:  Your lineup needs adjustment before proceeding.  Would you like the AI to automatically "
       "do this for you?"},
      {Lineup_IsValid, 6, Prompt_FixRotationLeaveMenu,  // valid: the rotation's failure still counts
       "Sixteen Chars Ab:  Your pitching rotation needs adjustment.  Would you like the AI to automatically do this "
       "for you?"},
      {Lineup_IsValid, 5, Prompt_FixRotationBeforeLadder,
       "Harbour Pilots:  Your pitching rotation needs adjustment before proceeding.  Would you like the AI to "
       "automatically do this for you?"},
  };
  // The order of the cases matters. A prompt names the team of the last failed check, and a check
  // that passes leaves that team in place, so the third case still names team 6 from the second.
  for (const Case& c : cases) {
    c.check(c.team);
    char text[LINEUP_PROMPT_TEXT_SIZE];
    // The filler makes a text without its own terminator fail the comparison.
    std::memset(text, '#', sizeof text);
    // Called with 4, a prompt writes its text into the buffer; PromptAnswers calls with 3 to
    // deliver an answer.
    c.prompt(4, 0, text);
    EXPECT_STREQ(text, c.text);
  }
}

TEST_F(RotationTest, PromptAnswers) {
  struct Case {
    const char* what;
    int (*prompt)(int, int, char*);
    int answer;
    u8 mode;
    i32 stackEntry;  // -4 entry: 1 Franchise_Simulation_Menu
    const char* menu;  // null: none
    bool paused;
    bool fixed;
  };
  const Case cases[] = {
      {"no during simulation pauses the day loop", Prompt_FixLineupDuringSim, 0, GAME_MODE_FRANCHISE, 0, nullptr, true, false},
      {"yes during simulation fixes the lineups", Prompt_FixLineupDuringSim, 1, GAME_MODE_FRANCHISE, 0, nullptr, false, true},
      {"franchise schedule", Prompt_FixLineupBeforeSchedule, 1, GAME_MODE_FRANCHISE, 0, "Franchise_Schedule_Menu", false, true},
      {"season schedule", Prompt_FixLineupBeforeSchedule, 1, 4, 0, "Season_Schedule_Menu", false, true},
      {"no before the schedule does nothing", Prompt_FixLineupBeforeSchedule, 0, 4, 0, nullptr, false, false},
      {"ladder", Prompt_FixLineupBeforeLadder, 1, 4, 0, "Trny_Ladder3_Menu", false, true},
      {"leaving, yes", Prompt_FixLineupLeaveMenu, 1, 4, 0, "PreviousPage", false, true},
      {"leaving the simulation's menus", Prompt_FixLineupLeaveMenu, 0, GAME_MODE_FRANCHISE, 1, "Franchise_GenManager_Menu", false, false},
      {"leaving another franchise menu", Prompt_FixLineupLeaveMenu, 0, GAME_MODE_FRANCHISE, 0, "PreviousPage", false, false},
      {"leaving a season menu", Prompt_FixLineupLeaveMenu, 0, 4, 0, "Season_GenManager_Menu", false, false},
      {"and back, no", Prompt_FixLineupAndBack, 0, 4, 0, "PreviousPage", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_ = PlayerTable{};
    AddClub(t_, 5, 500, 'R', 3);
    SetVariant(t_.records[15], 0, 0, 7, 8);  // a second left fielder
    Finish();
    pregame_[PREGAME_OFFSET_GAME_MODE] = c.mode;
    TestHost host;
    EnterPromptMenu(&host, c.stackEntry != 0);
    // The prompts tell the simulation's menus by this stack entry, so the case is meaningless
    // unless the entry is as the row says.
    ASSERT_EQ(Screen_GetMenuStackEntry(-4) == Flash_LookupGlobalSymbol("Franchise_Simulation_Menu"), c.stackEntry != 0);
    ASSERT_EQ(Lineup_IsValid(5), 0);
    StandIn_ClearLog();
    // A running loop: a pause keeps its state and stops the simulation.
    gSeasonDay.loopState = 5;
    gSeasonDay.simContinue = 1;
    gSeasonKeptState = 0;
    c.prompt(3, c.answer, nullptr);
    EXPECT_EQ(gSeasonKeptState == 5, c.paused);
    EXPECT_EQ(gSeasonDay.loopState, c.paused ? 0 : 5);
    EXPECT_EQ(gSeasonDay.simContinue, c.paused ? 0u : 1u);
    // The day state is global, so it is put back before anything later can see a running loop.
    gSeasonDay = SeasonDayState{};
    EXPECT_EQ(MenuAsked(), c.menu ? Flash_LookupGlobalSymbol(c.menu) : 0);
    // The club was invalid before the answer, so a result of 1 can only come from the automatic
    // fix, and 0 shows that a refusal left the lineup alone.
    EXPECT_EQ(Lineup_IsValid(5), c.fixed ? 1 : 0);
    EXPECT_EQ(StatsDB_GetCurrentView(), StatsDB_GetLeagueView());
  }
}

TEST_F(RotationTest, AHurtPlayerIsReplacedAndLogged) {
  AddClub(t_, 5, 500, 'R', 2);
  AddClub(t_, 6, 600);
  Finish();
  StartGame(5, 6);
  Lineup_SetTeams(5, 6);
  LineupSlot* slots = Lineup_GetState()->sides[0].slots;
  // The lineup is set by hand on the game copies, with the pitcher batting ninth and each fielder
  // one below his position number. The shortstop therefore bats fifth, and his substitute must
  // inherit that place.
  slots[1] = {Lineup_RefOf(GameCopy(500, 0)), 9};
  for (i32 p = 2; p <= 9; ++p) slots[p] = {Lineup_RefOf(GameCopy(510 + p, 0)), static_cast<u32>(p - 1)};
  // The bench: first baseman 520 (the designated hitter of the other
  // lineups, overall 60), catcher 521 and first baseman 522 (50); the idle
  // pitchers are hurt.
  for (i32 id = 501; id <= 508; ++id) PR_SetI8(GameCopy(id, 0), PR_INJURY_DAYS, 3);
  // The call works by position: 516 is replaced although his own injury days are not set until
  // later.
  Lineup_ReplaceInjuredPlayer(0, 6);
  EXPECT_EQ(IdAt(0, 6), 520) << "the bench's best infielder";
  EXPECT_EQ(OrderAt(0, 6), 5u);
  ASSERT_EQ(Lineup_GetSubstitutionCount(0), 1u);
  // Pairs read back as the league records the copies came from.
  EXPECT_EQ(Lineup_GetSubstitutionPair(0, 0, 0), StatsDB_GetGTDBOrigin(GameCopy(516, 0)));
  EXPECT_EQ(Lineup_GetSubstitutionPair(0, 0, 1), StatsDB_GetGTDBOrigin(GameCopy(520, 0)));
  EXPECT_NE(Lineup_GetSubstitutionPair(0, 0, 1), nullptr);
  for (i32 id : {516, 521, 522}) PR_SetI8(GameCopy(id, 0), PR_INJURY_DAYS, 3);
  Lineup_ReplaceInjuredPlayer(0, 6);  // nobody healthy left: the position empties
  EXPECT_EQ(IdAt(0, 6), -1);
  // A position left empty is logged too, with null as the incoming player, so the count still
  // rises to 2.
  EXPECT_EQ(Lineup_GetSubstitutionPair(0, 1, 1), nullptr);
  EXPECT_EQ(Lineup_GetSubstitutionCount(0), 2u);
}

// Every reliever is promoted until five slots are filled or none is left: 2 strong and 6 weak give
// 5, while 3 and 1 give only 4. The rotation size stays 5 regardless, which is why the short
// rotations fail the check.
TEST_F(RotationTest, PromotionStopsWhenTheRelieversRunOut) {
  struct Case {
    i32 strong, weak;
    i32 filledSlots;
  };
  const Case cases[] = {{2, 6, 5}, {3, 1, 4}, {0, 2, 2}, {0, 0, 0}};  // the table never grows
  for (const Case& c : cases) {
    t_ = PlayerTable{};
    for (i32 k = 0; k < c.strong; ++k) Pitcher(1 + k, 80, 60);
    for (i32 k = 0; k < c.weak; ++k) Pitcher(20 + k, 40 + k, 50);
    PR_SetI8(&t_.Add(40, 5, 5), PR_STAMINA, 99);  // a third baseman is never promoted
    Finish();
    RosterAI_BuildRotation(0, 5, 5);
    i32 filled = 0;
    for (i32 slot = 1; slot <= 5; ++slot) {
      const StatQuery q[] = {{8, 5}, {192, slot}, {QUERY_END, 0}};
      filled += StatsDB_CountMatches(nullptr, q, 0);
    }
    EXPECT_EQ(filled, c.filledSlots) << c.strong << " + " << c.weak;
    EXPECT_EQ(Slot(40), 0);
    EXPECT_EQ(TeamDB_GetTeam(5)[TR_ROTATION_SIZE], 5);
    EXPECT_EQ(Roster_IsRotationValid(5), c.filledSlots == 5 ? 1 : 0);
  }
}
