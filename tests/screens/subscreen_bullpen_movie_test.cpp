// The overlay movie's bullpen pages, read from its source: each carries the
// bars the game sets as 101-frame clips (0-100, plus one when ready) and
// the edit texts the bullpen screens answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "moviebuild/moviebuild.h"
#include "moviebuild/moviesource.h"

namespace {

// Parses the overlay movie's source text and checks what its three bullpen pages place. Overlay
// reads the file on its first call and keeps the result in a static, so MenuPage can hand out
// pointers into it. A page is the root frame labelled with the menu's name. Its PLACE controls tie
// an instance name to a character, which is then looked up by name among the clips or the edit
// texts. The test runs the same checks on each page of a table.
const MovieSource& Overlay() {
  static const MovieSource source = [] {
    const std::string path = std::string(VARDLE_SOURCE_DIR) + "/data/movies/ingame.movie.txt";
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MovieSource s;
    std::string error;
    // EXPECT and not ASSERT: a fatal assertion needs a function that returns void, and this lambda
    // returns the source.
    EXPECT_TRUE(MovieSource_Parse(path, text, MovieBuild_HostReader(), &s, &error)) << error;
    return s;
  }();
  return source;
}

const MovieFrame* MenuPage(const std::string& menu) {
  for (const MovieFrame& f : Overlay().root.frames)
    if (std::find(f.labels.begin(), f.labels.end(), menu) != f.labels.end()) return &f;
  return nullptr;
}

// The character placed under an instance name on the menu's page ("" none).
std::string CharacterOf(const MovieFrame& page, const std::string& instance) {
  for (const MovieControl& c : page.controls)
    if (c.kind == MovieControl::PLACE && c.instance == instance) return c.character;
  return "";
}

// The edit-text variables placed on the page.
std::vector<std::string> Variables(const MovieFrame& page) {
  std::vector<std::string> out;
  for (const MovieControl& c : page.controls)
    for (const MovieText& t : Overlay().texts)
      if (c.kind == MovieControl::PLACE && t.name == c.character && !t.variable.empty()) out.push_back(t.variable);
  return out;
}

// An unknown name gives 0, so a bar whose character is not a clip fails the 101-frame check.
size_t ClipFrames(const std::string& name) {
  for (const MovieClip& c : Overlay().clips)
    if (c.name == name) return c.frames.size();
  return 0;
}

TEST(BullpenMovie, PagesCarryTheirBarsAndTexts) {
  // menu, the warming bars shown, the list text
  struct Page {
    const char* menu;
    bool warming;
    bool relievers;
  };
  const Page pages[] = {{"BullPen_Menu", true, true}, {"BullPen2_Menu", true, false}, {"BullPen3_Menu", false, true}};
  for (const Page& p : pages) {
    const MovieFrame* page = MenuPage(p.menu);
    ASSERT_NE(page, nullptr) << p.menu;
    std::vector<std::string> bars = {"TeamA_Bar1", "TeamA_Bar2", "TeamA_Bar3", "TeamA_Bar4", "TeamA_Bar5", "TeamA_Bar6"};
    // The two warming bars join the list for pages that show them, making eight bars to check
    // instead of six.
    if (p.warming) bars.insert(bars.end(), {"TeamB_Bar1", "TeamB_Bar2"});
    for (const std::string& bar : bars) {
      const std::string clip = CharacterOf(*page, bar);
      ASSERT_FALSE(clip.empty()) << p.menu << " " << bar;
      EXPECT_EQ(ClipFrames(clip), 101u) << p.menu << " " << bar;
    }
    // Checked both ways: a page without warming bars must not place TeamB_Bar1 at all.
    EXPECT_EQ(CharacterOf(*page, "TeamB_Bar1").empty(), !p.warming) << p.menu;
    EXPECT_FALSE(CharacterOf(*page, "PlayerPicture1_Rect").empty()) << p.menu;
    const std::vector<std::string> vars = Variables(*page);
    auto has = [&](const char* v) { return std::find(vars.begin(), vars.end(), v) != vars.end(); };
    for (const char* v : {"PitcherDisp_Field", "StatsBotmA_Field", "StatsBotmB_Field", "StatsTopA_Field"})
      EXPECT_TRUE(has(v)) << p.menu << " " << v;
    EXPECT_EQ(has("BullPenDisp_Field"), p.relievers) << p.menu;
    EXPECT_EQ(has("WarmupDisp_Field"), p.warming) << p.menu;
  }
}

}  // namespace
