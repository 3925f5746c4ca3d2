// Fixtures of the roster rules, moves and fix tests: clubs of a given shape
// built here, the minors and free agents beside them, and a screen whose
// current menu the fix questions move on from.
#pragma once

#include <string>
#include <vector>

#include "../../tools/moviebuild/moviebuild.h"
#include "frontend/dialog.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "frontend/screen_host.h"
#include "roster/lineup_variant.h"
#include "roster/roster_check.h"
#include "roster_support.h"

class RosterClubTest : public RosterTest {
 protected:
  void SetUp() override {
    RosterTest::SetUp();
    pregame_.assign(PREGAME_SIZE, 0);
    Pregame_SetRecord(pregame_.data());
    News_ResetRing();
    // The fix questions open on this box; a test reads the box's callback.
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("roster.dlg.txt", "dialog TradeVerify_Dialog dialog_choice\n  F\n  Z \"No\"\n  Z \"Yes\"\nend\n",
                                   &dialogBytes_, &error))
        << error;
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
  }
  void TearDown() override {
    Dialog_InstallFiles(nullptr, nullptr);
    *Dialog_GetBox() = DialogBox{};
    Season_Detach();
    Pregame_SetRecord(nullptr);
    RosterTest::TearDown();
  }
  // One player of the club (team -1: a free agent), overall 60, healthy.
  PlayerRecord& Player(i32 id, i32 team, i32 position, bool major, char role = 'R', i32 overall = 60) {
    PlayerRecord& r = t_.Add(id, position, team);
    PR_SetI8(&r, PR_MAJOR_ROSTER, major ? 1 : 0);
    PR_SetI8(&r, PR_STAFF_ROLE, position == 1 ? role : 0);
    PR_SetI8(&r, PR_OVERALL, overall);
    PR_SetI8(&r, PR_STAMINA, 50);
    PR_SetI8(&r, PR_BATS, 'R');
    PR_SetI8(&r, PR_THROWS, 'R');
    PR_SetI8(&r, PR_ENERGY, 100);
    for (i32 m = 0; m < 4; ++m) SetVariant(r, m & 1, m >> 1, 0, 0, 0, -1);
    return r;
  }
  // A major roster: ids first.. the pitchers (the first `starters` of them
  // 'S', the rest 'R'), then the position players at positions 2-9 in turn.
  void Club(i32 team, i32 pitchers, i32 starters, i32 hitters, i32 first = 1) {
    for (i32 k = 0; k < pitchers; ++k) Player(first + k, team, 1, true, k < starters ? 'S' : 'R');
    for (i32 k = 0; k < hitters; ++k) Player(first + pitchers + k, team, 2 + k % 8, true);
  }
  // Minor-leaguers (team -1: free agents), pitchers 'R' then hitters.
  void Minors(i32 team, i32 pitchers, i32 hitters, i32 first) {
    for (i32 k = 0; k < pitchers; ++k) Player(first + k, team, 1, false, 'R', 50);
    for (i32 k = 0; k < hitters; ++k) Player(first + pitchers + k, team, 2 + k % 8, false, 'R', 50);
  }
  void FreeAgents(i32 team, i32 pitchers, i32 hitters, i32 first) { Minors(team, pitchers, hitters, first); }
  static void BuildLineupsAndRotation(i32 team) {
    RosterAI_AutoLineups(team, 1);
    RosterAI_AutoRotation(team);
    ASSERT_EQ(Lineup_IsValid(team), 1);
    ASSERT_EQ(Roster_IsRotationValid(team), 1);
  }
  // Nobody holds a place in the first variant / a rotation slot.
  static void BreakLineup(i32 team) {
    ForClub(team, [](PlayerRecord* r) { PR_SetI8(r, LINEUP_VARIANTS[0].position, 0); });
  }
  static void BreakRotation(i32 team) {
    ForClub(team, [](PlayerRecord* r) { PR_SetI8(r, PR_ROTATION_SLOT, 0); });
  }
  template <class F>
  static void ForClub(i32 team, F f) {
    StatsView* v = StatsDB_GetLeagueView();
    for (StatsSlot* s = v->first; s <= v->last; ++s) {
      PlayerRecord* r = StatsDB_GetSlotRecord(v, s);
      if (PR_GetI8(r, PR_TEAM) == team) f(r);
    }
  }
  // Active major-leaguers (or minor-leaguers) of the club, of one kind.
  static i32 ActiveMajors(i32 team, bool pitchers, bool majors = true) {
    i32 n = 0;
    ForClub(team, [&](PlayerRecord* r) {
      const bool major = PR_GetI8(r, PR_MAJOR_ROSTER) >= 1;
      if (major == majors && PR_GetI8(r, PR_DL_DAYS) <= 0 && PR_IsPitcher(r) == pitchers) ++n;
    });
    return n;
  }
  static void EnterPromptMenu(TestHost* host, bool fromSimulation) {
    const std::string simulation = "  menu Franchise_Simulation_Menu\n    place 1 Btn name=Sim_Button\n  end\n";
    const std::string prompt = "  menu Prompt_Test_Menu\n    place 1 Btn name=Prompt_Button\n  end\n";
    host->RequestSource("movie ATTRACT\nshape Box 0 0 10 10\nbutton Btn\n  record up,over,down,hit Box 1\nend\nroot\n" +
                        (fromSimulation ? simulation + prompt : prompt) + "end\n");
    for (int i = 0; i < 20 && !Screen_GetCurrentMenu(); ++i) host->Step();
    const FlashScreen* s = Screen_GetCurrent();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 40 && (s->transitionBusy || Screen_GetCurrentMenu() != Flash_LookupSymbolId("Prompt_Test_Menu"));
         ++i) {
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
  // Loads the table padded to a fixed size with players of no club, so a
  // test may load tables of several shapes one after another.
  void LoadTable() {
    PlayerTable padded = t_;
    for (i32 id = 900; padded.records.size() < 96; ++id) padded.Add(id, 3, -3);
    LoadClubs(padded);
  }
  PlayerTable t_;
  std::vector<u8> pregame_;
  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
};
