// The overlay movie's statistic panels against the game's answers: each
// panel's loop clip holds its fields on the frame of the marker the HUD's
// loop table moves it to; while the loop is up every field there is one
// its answerer fills, with the game's texts (the line score's runs, hits
// and errors, the player of the game's name and line, a leaders row ...),
// and once the loop rests the panel's fields are no longer answered; the
// panel holds on its marker's frame and the next; and every panel lies
// inside the screen, clear of the scoreboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../league/league_support.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/text.h"
#include "hud/hud_panels.h"
#include "hud_fixture.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/playerrecord.h"
#include "moviebuild/moviebuild.h"
#include "moviebuild/moviesource.h"

namespace {

constexpr i32 CATCHER_ID = 1, FREE_AGENT_ID = 2, PITCHER_ID = 3, SHORTSTOP_ID = 4;
constexpr int kScreenWidth = 640, kScreenHeight = 448;
// The scoreboard with its strip (loop 10 at 16, 16: 244 x 76, the strip
// below it to 106).
constexpr int kScoreboard[4] = {16, 16, 260, 106};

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

const MovieControl* RootPlace(const std::string& instance) {
  for (const MovieFrame& f : Overlay().root.frames)
    for (const MovieControl& c : f.controls)
      if (c.kind == MovieControl::PLACE && c.instance == instance) return &c;
  return nullptr;
}

const MovieClip* FindClip(const std::string& name) {
  for (const MovieClip& c : Overlay().clips)
    if (c.name == name) return &c;
  return nullptr;
}

const MovieCharacterRef* Character(const std::string& name) {
  const auto it = Overlay().characterIds.find(name);
  if (it == Overlay().characterIds.end() || it->second == 0) return nullptr;
  return &Overlay().characters[it->second - 1];
}

// A placed item's rectangle on the screen: its bounds through the place's
// scale and translation, moved by the loop's place on the root.
struct Box {
  double x0, y0, x1, y1;
};
bool ItemBox(const MovieControl& c, const MovieControl& root, Box* out) {
  const MovieCharacterRef* ref = Character(c.character);
  if (!ref) return false;
  double b[4];
  if (ref->kind == MovieCharacterRef::TEXT) {
    const MovieText& t = Overlay().texts[ref->index];
    for (int k = 0; k < 4; ++k) b[k] = t.bounds[k];
  } else if (ref->kind == MovieCharacterRef::SHAPE && !Overlay().shapes[ref->index].drawn) {
    // An area the game draws into (a team icon): its declared bounds.
    const MovieShape& s = Overlay().shapes[ref->index];
    for (int k = 0; k < 4; ++k) b[k] = s.bounds[k];
  } else if (ref->kind == MovieCharacterRef::SHAPE) {
    const MovieShape& s = Overlay().shapes[ref->index];
    b[0] = b[1] = 1e9;
    b[2] = b[3] = -1e9;
    for (const MoviePathStep& p : s.path) {
      if (p.kind == MoviePathStep::USE) continue;
      b[0] = std::min(b[0], p.x), b[1] = std::min(b[1], p.y);
      b[2] = std::max(b[2], p.x), b[3] = std::max(b[3], p.y);
    }
    if (b[0] > b[2]) return false;
  } else if (ref->kind == MovieCharacterRef::CLIP) {
    // A clip of one area (an icon's): the area where the clip is placed.
    const MovieClip& clip = Overlay().clips[ref->index];
    if (clip.frames.empty() || clip.frames[0].controls.empty()) return false;
    const MovieControl& inner = clip.frames[0].controls[0];
    const MovieCharacterRef* area = Character(inner.character);
    if (inner.kind != MovieControl::PLACE || !area || area->kind != MovieCharacterRef::SHAPE) return false;
    for (int k = 0; k < 4; ++k) b[k] = Overlay().shapes[area->index].bounds[k];
  } else {
    return false;
  }
  const double* m = c.matrix.m;
  const double* r = root.matrix.m;
  *out = {r[4] + m[4] + m[0] * b[0], r[5] + m[5] + m[3] * b[1], r[4] + m[4] + m[0] * b[2], r[5] + m[5] + m[3] * b[3]};
  return true;
}

ScreenMessage Message(u16 kind, u16 object, u16 menu) {
  ScreenMessage m{};
  m.kind = kind;
  m.object = object;
  m.menu = menu;
  return m;
}

std::string Answer(u16 object, u16 menu) {
  const void* answer = HUD_HostHandler(Message(SYM_stringDataRequest, object, menu));
  const char* text = answer ? Screen_ReadTextReply(answer, nullptr) : nullptr;
  return text ? text : "<none>";
}

struct PanelCase {
  const char* instance;  // the loop's clip on the root
  i32 loop;
  i32 state;       // the state its cue asks for
  const char* in;  // the marker of that state's move
  u16 menu;        // the menu the panel is asked under
  const char* own;  // a field only the panel answers
  // Fields with the texts the fixture's game gives them (the others need
  // only be answered).
  std::map<std::string, std::string> texts;
};

class HudPanelMovieTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    StatsDB_ForgetForTests();
    StatsDB_ResetState();
    gGameStats = GameStats{};
    PlayerTable t;
    PlayerRecord& c = t.Add(CATCHER_ID, 2, 3);
    PR_SetI16(&c, PR_AT_BATS, 500);
    PR_SetI16(&c, PR_HITS, 150);
    PR_SetI16(&c, PR_HOME_RUNS, 31);
    PR_SetI16(&c, PR_RBI, 97);
    t.Add(FREE_AGENT_ID, 8, -1);
    t.Add(PITCHER_ID, 1, 7);
    t.Add(SHORTSTOP_ID, 6, 4);
    teams_ = MakeTeamTable(10);
    std::memset(Team(3) + TR_NAME, 0, 16);
    std::memset(Team(7) + TR_NAME, 0, 16);
    std::memcpy(Team(3) + TR_NAME, "Harbor Hawks", 12);
    std::memcpy(Team(7) + TR_NAME, "Mesa Miners", 11);
    TeamDB_LoadFromMemory(teams_.data(), static_cast<u32>(teams_.size()));
    players_ = t.Bytes();
    StatsDB_LoadLeagueFromMemory(players_.data(), static_cast<u32>(players_.size()));
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_AWAY_TEAM, 3);
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_HOME_TEAM, 7);
    gHud.battingSide = 0;
    gHud.fieldingSide = 1;
    gGame.inning = 3;

    // Visitors 3 runs on 4 hits, the home side 1 error.
    GameStatsTeam* visitors = GStats_GetTeamBlock(0);
    GameStatsTeam* home = GStats_GetTeamBlock(1);
    visitors->inning = 2;
    visitors->innings[0].c[IL_RUNS] = 2;
    visitors->innings[1].c[IL_RUNS] = 1;
    visitors->innings[0].c[IL_HITS] = 4;
    home->inning = 1;
    home->innings[0].c[IL_ERRORS] = 1;
    // The catcher 2 for 4 with a double and 2 runs batted in; the home
    // pitcher 6 2/3 innings, 5 hits, 9 strikeouts on 104 pitches.
    StatsDB_ClearGTDB();
    PlayerRecord* catcher = StatsDB_AddToGTDB(0, Record(CATCHER_ID));
    PlayerRecord* pitcher = StatsDB_AddToGTDB(1, Record(PITCHER_ID));
    ASSERT_TRUE(catcher && pitcher);
    GamePlayerLine* bat = LineOf(0, catcher);
    bat->b[GPL_AT_BATS] = 4;
    bat->b[GPL_HITS] = 2;
    bat->b[GPL_DOUBLES] = 1;
    bat->b[GPL_RBI] = 2;
    GamePlayerLine* pitch = LineOf(1, pitcher);
    pitch->b[GPL_INNINGS] = 6;
    pitch->b[GPL_OUTS] = 2;
    pitch->b[GPL_HITS_ALLOWED] = 5;
    pitch->b[GPL_RUNS_ALLOWED] = 1;
    pitch->b[GPL_STRIKEOUTS_PITCHED] = 9;
    WriteLE16(pitch->b + GPL_PITCHES, 104);
    Lineup_SetPlayerAtPosition(1, 1, pitcher);
    gHud.playerOfTheGame = catcher;
    gHud.contenders[0] = Record(CATCHER_ID);
    gHud.contenders[1] = Record(FREE_AGENT_ID);
    gHud.contenders[2] = Record(SHORTSTOP_ID);
  }
  void TearDown() override {
    for (i32 loop = 0; loop < HUD_LOOP_COUNT; ++loop) HUD_LoopTable()[loop].state = 0;
    StatsDB_ClearGTDB();
    gGameStats = GameStats{};
    StatsDB_ForgetForTests();
    HudTest::TearDown();
  }
  u8* Team(i32 i) { return teams_.data() + STATS_FILE_HEADER_SIZE + static_cast<u32>(i) * TEAM_RECORD_SIZE; }
  static PlayerRecord* Record(i32 id) { return StatsDB_FindPlayerById(id); }
  static GamePlayerLine* LineOf(i32 side, const PlayerRecord* player) {
    GameStatsTeam* block = GStats_GetTeamBlock(side);
    GamePlayerLine* line = &block->lines[block->lineCount++];
    WriteLE32(line->b + GPL_PLAYER, GStats_PlayerRef(player));
    return line;
  }

  std::vector<u8> players_;
};

// The marker of the loop table's move from rest to the state.
u16 MarkerOfMove(i32 state) {
  for (const FilmLoopTransition* t = HUD_TransitionTable(); t->from >= 0; ++t)
    if (t->from == 0 && t->to == state) return t->marker;
  return 0;
}

// The move plays on from its marker: the panel holds there, and holds on
// the next frame too when it is sent there while it already stands there
// (it leaves only by its _Out).
void ExpectHoldsFrom(const MovieClip& clip, std::vector<MovieFrame>::const_iterator frame) {
  for (auto f = frame; f != frame + 2; ++f) {
    ASSERT_NE(f, clip.frames.end());
    bool stops = false;
    for (const MovieControl& p : f->controls) {
      EXPECT_NE(p.kind, MovieControl::REMOVE) << clip.name << " frame " << (f - clip.frames.begin()) + 1;
      if (p.kind == MovieControl::SCRIPT)
        for (const MovieAction& a : p.script.actions) stops = stops || a.kind == MovieAction::STOP;
    }
    EXPECT_TRUE(stops) << clip.name << " frame " << (f - clip.frames.begin()) + 1 << " does not hold";
  }
}

std::vector<MovieFrame>::const_iterator MarkedFrame(const MovieClip& clip, const std::string& marker) {
  return std::find_if(clip.frames.begin(), clip.frames.end(), [&](const MovieFrame& f) {
    return std::find(f.labels.begin(), f.labels.end(), marker) != f.labels.end();
  });
}

void CheckPanel(const PanelCase& c) {
  SCOPED_TRACE(c.instance);
  const MovieControl* root = RootPlace(c.instance);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Flash_LookupGlobalSymbol(c.instance), HUD_LOOP_FIRST_CLIP + c.loop) << "the loop's clip";
  const MovieClip* clip = FindClip(root->character);
  ASSERT_NE(clip, nullptr) << root->character;
  const u16 marker = MarkerOfMove(c.state);
  ASSERT_EQ(marker, Flash_LookupGlobalSymbol(c.in)) << "the loop table's marker";
  const auto frame = MarkedFrame(*clip, c.in);
  ASSERT_NE(frame, clip->frames.end()) << "no frame marked " << c.in;
  ExpectHoldsFrom(*clip, frame);

  HUD_LoopTable()[c.loop].state = static_cast<i8>(c.state);
  std::vector<std::string> fields;
  int items = 0;
  for (const MovieControl& p : frame->controls) {
    if (p.kind != MovieControl::PLACE) continue;
    ++items;
    Box box{};
    ASSERT_TRUE(ItemBox(p, *root, &box)) << p.character;
    EXPECT_TRUE(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= kScreenWidth && box.y1 <= kScreenHeight)
        << p.character << " leaves the screen: " << box.x0 << "," << box.y0 << " - " << box.x1 << "," << box.y1;
    EXPECT_TRUE(box.x1 <= kScoreboard[0] || box.x0 >= kScoreboard[2] || box.y1 <= kScoreboard[1] ||
                box.y0 >= kScoreboard[3])
        << p.character << " lies over the scoreboard";
    const MovieCharacterRef* ref = Character(p.character);
    if (ref->kind != MovieCharacterRef::TEXT) continue;
    const std::string& var = Overlay().texts[ref->index].variable;
    if (var.empty()) continue;
    fields.push_back(var);
    const u16 id = Flash_LookupGlobalSymbol(var.c_str());
    ASSERT_NE(id, 0) << var;
    const std::string text = Answer(id, c.menu);
    EXPECT_NE(text, "<none>") << var << " is not answered";
    const auto expected = c.texts.find(var);
    if (expected != c.texts.end()) {
      EXPECT_EQ(text, expected->second) << var;
    }
  }
  EXPECT_GT(items, 1) << "an empty panel";
  for (const auto& [var, text] : c.texts)
    EXPECT_NE(std::find(fields.begin(), fields.end(), var), fields.end()) << var << " is not on the panel";

  // At rest the panel's own fields go unanswered.
  HUD_LoopTable()[c.loop].state = 0;
  EXPECT_EQ(Answer(Flash_LookupGlobalSymbol(c.own), c.menu), "<none>") << c.own << " at rest";
}

TEST_F(HudPanelMovieTest, TheLineScoreShowsTheRunsHitsAndErrors) {
  CheckPanel({"LineScore_FLoop", 6, 16, "InningScore_In", SYM_HUD_BannerL, "TeamARuns_Field",
              {{"TeamARuns_Field", "3"},
               {"TeamAHits_Field", "4"},
               {"TeamAErrors_Field", "0"},
               {"TeamBRuns_Field", "0"},
               {"TeamBHits_Field", "0"},
               {"TeamBErrors_Field", "1"},
               {"DueUpInning_Field", "TOP 3rd"},
               {"TeamAName_Field", "Harbor Hawks"},
               {"TeamBName_Field", "Mesa Miners"}}});
}

TEST_F(HudPanelMovieTest, TheIntroBannerNamesTheTwoClubs) {
  CheckPanel({"BigBannerIntro", 1, 11, "GameIntro_In", SYM_HUD_BannerL, "Park_Field",
              {{"TeamAName_Field", "Harbor Hawks"}, {"TeamBName_Field", "Mesa Miners"}}});
}

TEST_F(HudPanelMovieTest, ThePlayerOfTheGameShowsHisNameAndLine) {
  CheckPanel({"POG_Floop", 13, 30, "POG_In", SYM_HUD_BannerL, "HUDStatsBottom_Field",
              {{"HUDStatsTop_Field", "First Last1"}, {"HUDStatsBottom_Field", "2-4, 2B, 2 RBI"}}});
}

TEST_F(HudPanelMovieTest, TheFinalLineShowsThePitchersLine) {
  CheckPanel({"FinalLine_Floop", 29, 50, "FinalLine_In", SYM_HUD_BannerL, "IP_Field",
              {{"IP_Field", "6.2"},
               {"PitcherName_Field", "First Last3"},
               {"Pitches_Field", "104 PITCHES"},
               {"HR_Field", "5"},
               {"R_Field", "1"},
               {"K_Field", "9"},
               {"BB_Field", "0"}}});
}

TEST_F(HudPanelMovieTest, TheLeadersShowThreeRows) {
  gHud.tip = 35;  // NL batting average among catchers
  CheckPanel({"AwardContenders_Floop", 23, 43, "AwardContenders_In", SYM_HUD_MenuR, "StatsValue1A_Field",
              {{"Title_Field", "NL HITTING LEADERS - C "},
               {"PlayerAName_Field", "F. Last1"},
               {"StatsValue1A_Field", ".300"},
               {"StatsValue2A_Field", "31"},
               {"StatsValue3A_Field", "97"},
               {"StatsValue2B_Field", "0"},
               {"PlayerBLeague_Field", "FRE"},
               {"PlayerCName_Field", "F. Last4"}}});
}

TEST_F(HudPanelMovieTest, TheDialogueShowsTheInjuryNotice) {
  std::strcpy(gHud.injuryTexts[0], "Injured");
  std::strcpy(gHud.injuryTexts[1], "F. Last1 is out of the game with a sprained ankle.");
  CheckPanel({"Dialogue", 11, 28, "Dialogue_In", SYM_HUD_BannerL, "Dialogue_Disp_Field",
              {{"Dialogue_Disp_Field", "F. Last1 is out of the game with a sprained ankle."}}});
  // The title comes wrapped to its width, as positioned text.
  HUD_LoopTable()[11].state = 28;
  EXPECT_NE(Answer(SYM_Dialogue_Title_Field, SYM_HUD_BannerL).find("Injured"), std::string::npos);
}

TEST_F(HudPanelMovieTest, TheTeamRanksShowTheFieldingSidesPitching) {
  gHud.tip = 1;
  CheckPanel({"TeamRank_Floop", 22, 42, "TeamRank_In", SYM_HUD_MenuR, "TeamRanking_Field",
              {{"TeamName_Field", "Mesa Miners Pitching"}}});
  HUD_LoopTable()[22].state = 42;
  const std::string ranks = Answer(SYM_TeamRanking_Field, SYM_HUD_MenuR);
  for (const char* label : {"ERA", "Strikeouts", "HR allowed"})
    EXPECT_NE(ranks.find(label), std::string::npos) << ranks;
  // Three columns: each line's value and rank are moved to their columns.
  EXPECT_NE(ranks.find(static_cast<char>(TEXT_CODE_MOVE_X)), std::string::npos) << "no column moves";
}

TEST(HudPlateMovie, ThePlatesHoldOnTheFrameAfterTheirMarkerToo) {
  const struct {
    const char* instance;
    const char* in;
  } plates[] = {{"PitcherPlate_NoPicture_Floop", "PitcherIntro_In"},
                {"PitcherPlate_Picture_Floop", "PitcherIntro_In"},
                {"PlayerPlate_NoPicture_Floop", "BatterIntro_In"},
                {"PlayerPlate_Picture_Floop", "BatterIntro_In"}};
  for (const auto& p : plates) {
    const MovieControl* root = RootPlace(p.instance);
    ASSERT_NE(root, nullptr) << p.instance;
    const MovieClip* clip = FindClip(root->character);
    ASSERT_NE(clip, nullptr) << root->character;
    const auto frame = MarkedFrame(*clip, p.in);
    ASSERT_NE(frame, clip->frames.end()) << p.instance;
    ExpectHoldsFrom(*clip, frame);
  }
}

}  // namespace
