// The overlay movie's pause menus and pages, read from its source: every
// page the pause can go to is a menu of the movie; each pause menu holds
// its group's items under the names the game answers, Resume on top (the
// focus of a menu that opens); the items' own actions leave the decisions
// to the game; and the pages carry the clips the game moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "moviebuild/moviebuild.h"
#include "moviebuild/moviesource.h"

namespace {

const MovieSource& Overlay() {
  static const MovieSource source = [] {
    const std::string path = std::string(VARDLE_SOURCE_DIR) + "/data/movies/ingame.movie.txt";
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MovieSource s;
    std::string error;
    EXPECT_TRUE(MovieSource_Parse(path, text, MovieBuild_HostReader(), &s, &error)) << error;
    return s;
  }();
  return source;
}

// The controls of a menu's first frame (its marker's frame), or null.
const MovieFrame* MenuPage(const std::string& menu) {
  for (const MovieFrame& f : Overlay().root.frames)
    if (std::find(f.labels.begin(), f.labels.end(), menu) != f.labels.end()) return &f;
  return nullptr;
}

bool IsButton(const std::string& character) {
  const auto it = Overlay().characterIds.find(character);
  if (it == Overlay().characterIds.end() || it->second == 0) return false;
  return Overlay().characters[it->second - 1].kind == MovieCharacterRef::BUTTON;
}

const MovieButton* FindButton(const std::string& name) {
  for (const MovieButton& b : Overlay().buttons)
    if (b.name == name) return &b;
  return nullptr;
}

const MovieClip* FindClip(const std::string& name) {
  for (const MovieClip& c : Overlay().clips)
    if (c.name == name) return &c;
  return nullptr;
}

struct Item {
  std::string instance;
  std::string character;
  double y;
};

std::vector<Item> Buttons(const MovieFrame& page) {
  std::vector<Item> items;
  for (const MovieControl& c : page.controls)
    if (c.kind == MovieControl::PLACE && IsButton(c.character)) items.push_back({c.instance, c.character, c.matrix.m[5]});
  return items;
}

bool Has(const std::vector<Item>& items, const std::string& instance) {
  return std::any_of(items.begin(), items.end(), [&](const Item& i) { return i.instance == instance; });
}

// The menu a button's press pushes ("" when it pushes none).
std::string PushTarget(const MovieButton& b) {
  for (const MovieButtonAction& a : b.actions)
    for (const MovieAction& act : a.script.actions)
      if (act.kind == MovieAction::CALL && act.name == "AGlue_PushAndGo")
        for (const auto& arg : act.args)
          if (arg.first == "iFrameRef") return arg.second;
  return "";
}

struct PauseCase {
  const char* menu;
  bool groupA;  // with Substitutions
  bool replay;
};

class PauseMenus : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseMenus, HoldTheirGroupsItemsWithResumeOnTop) {
  const PauseCase& c = GetParam();
  const MovieFrame* page = MenuPage(c.menu);
  ASSERT_NE(page, nullptr) << c.menu;
  const std::vector<Item> items = Buttons(*page);
  ASSERT_FALSE(items.empty());
  EXPECT_TRUE(Has(items, "Pause_ResumeBtn"));
  EXPECT_TRUE(Has(items, "Pause_QuitBtn"));
  EXPECT_TRUE(Has(items, "Pause_ControllerBtn"));
  EXPECT_EQ(Has(items, "Pause_Subs_Btn"), c.groupA);
  EXPECT_EQ(Has(items, "Pause_ReplayBtn"), c.replay);
  const Item& top = *std::min_element(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.y < b.y; });
  EXPECT_EQ(top.instance, "Pause_ResumeBtn");
  for (const Item& i : items) EXPECT_FALSE(i.instance.empty()) << "an item the game cannot name on " << c.menu;
}

INSTANTIATE_TEST_SUITE_P(
    Overlay, PauseMenus,
    ::testing::Values(PauseCase{"Pause2_Menu", true, false}, PauseCase{"Pause2_Replay_Menu", true, true},
                      PauseCase{"Pause5_Menu", true, false}, PauseCase{"Pause3_Menu", false, false},
                      PauseCase{"Pause4_Menu", false, true}, PauseCase{"Pause_ControllerPulled_Menu", false, false},
                      PauseCase{"Pause_Dual1", false, true}, PauseCase{"Dual_Pause2", false, false},
                      PauseCase{"Ps2Network_Pause2_Menu", true, false},
                      PauseCase{"Ps2Network_Pause2_Replay_Menu", true, true},
                      PauseCase{"Ps2Network_Pause3_Menu", false, false},
                      PauseCase{"Ps2Network_Pause4_Menu", false, true}));

TEST(PauseMovie, EveryPageThePauseOpensIsAMenu) {
  for (const char* menu :
       {"QuickKey_Menu", "Pause_Options1_Menu", "Waiting_Menu", "Replay_Menu", "Substitutions_Menu",
        "Substitutions2_Menu", "Substitutions3_Menu", "BullPen_Menu", "BullPen2_Menu", "BullPen3_Menu",
        "Presentation_Menu", "TeamSetup_Menu", "Debug_Menu", "Lineups_Menu", "PitcherStatus_Menu",
        "ConfidenceMeter_Menu", "OnlineUserOptions_Menu", "InGame_Save_Menu", "BoxScore1_Menu", "TypeWriter_Menu"})
    EXPECT_NE(MenuPage(menu), nullptr) << menu;
}

TEST(PauseMovie, ItemsLeaveTheirDecisionsToTheGame) {
  // Team Options reaches the options hub by the movie's own push (the game
  // leaves it unanswered offline); the save page is pushed unless the game
  // refuses; Box Score pushes the running game's box score; Resume, Quit
  // and Substitutions push nothing of their own.
  const struct {
    const char* button;
    const char* push;
  } kCases[] = {{"PauseTeamOptions_Def", "Pause_Options1_Menu"}, {"PauseSave_Def", "InGame_Save_Menu"},
                {"PauseReplay_Def", "Replay_Menu"},           {"PauseResume_Def", ""},
                {"PauseQuit_Def", ""},                        {"PauseSubs_Def", ""},
                {"OptionsTeamSetup_Def", "TeamSetup_Menu"},    {"OptionsPresentation_Def", "Presentation_Menu"},
                {"PauseBoxScore_Def", "BoxScore1_Menu"}};
  for (const auto& c : kCases) {
    const MovieButton* b = FindButton(c.button);
    ASSERT_NE(b, nullptr) << c.button;
    EXPECT_EQ(PushTarget(*b), c.push) << c.button;
  }
  // The hub holds the team set-up and presentation items.
  const MovieFrame* hub = MenuPage("Pause_Options1_Menu");
  ASSERT_NE(hub, nullptr);
  std::vector<std::string> pushes;
  for (const Item& i : Buttons(*hub)) pushes.push_back(PushTarget(*FindButton(i.character)));
  EXPECT_NE(std::find(pushes.begin(), pushes.end(), "TeamSetup_Menu"), pushes.end());
  EXPECT_NE(std::find(pushes.begin(), pushes.end(), "Presentation_Menu"), pushes.end());
}

// The instance names a page places, and the clip of one of them.
std::vector<std::string> Instances(const char* menu) {
  std::vector<std::string> names;
  if (const MovieFrame* page = MenuPage(menu))
    for (const MovieControl& c : page->controls)
      if (c.kind == MovieControl::PLACE && !c.instance.empty()) names.push_back(c.instance);
  return names;
}
std::string ClipOf(const char* menu, const std::string& instance) {
  if (const MovieFrame* page = MenuPage(menu))
    for (const MovieControl& c : page->controls)
      if (c.instance == instance) return c.character;
  return "";
}

TEST(PauseMovie, PagesCarryTheClipsTheGameMoves) {
  // Ten confidence meters of 201 frames (confidence -100..100 as frame
  // value + 101); the replay's controls card of 2 frames; four bullpen bars.
  for (int k = 1; k <= 10; ++k) {
    const std::string name = "ConfidenceMeter_" + std::to_string(k);
    const MovieClip* meter = FindClip(ClipOf("ConfidenceMeter_Menu", name));
    ASSERT_NE(meter, nullptr) << name;
    EXPECT_EQ(meter->frames.size(), 201u);
  }
  const MovieClip* controls = FindClip(ClipOf("Replay_Menu", "ReplayControls"));
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->frames.size(), 2u);
  const std::vector<std::string> staff = Instances("PitcherStatus_Menu");
  for (const char* bar : {"TeamA_Bar1", "TeamA_Bar2", "TeamB_Bar1", "TeamB_Bar2", "AwayTeamLogo", "HomeTeamLogo"})
    EXPECT_NE(std::find(staff.begin(), staff.end(), bar), staff.end()) << bar;
  const std::vector<std::string> lineups = Instances("Lineups_Menu");
  EXPECT_NE(std::find(lineups.begin(), lineups.end(), "BaseRunner"), lineups.end());
  for (const char* menu : {"Ps2Network_Pause2_Menu", "Ps2Network_Pause3_Menu", "Waiting_Menu"}) {
    const std::vector<std::string> names = Instances(menu);
    EXPECT_NE(std::find(names.begin(), names.end(), "Timer_Floop"), names.end()) << menu;
  }
}

}  // namespace
