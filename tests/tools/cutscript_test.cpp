// The cut-scene script compiler: the program's script table is the one the
// sources in data/cutscenes make; every script's listing compiles back to
// its bytes; each refusal names its file and line; and every motion the
// scripts play is registered for the cut-scenes in data/anim.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "animbuild/animcontent.h"
#include "camera/cutscene.h"
#include "camera/cutscript_code.h"
#include "cutscript/cutsource.h"

namespace {

// Loads the animation data and the cut-scene sources and compiles every script once for the whole
// suite. The tests share the result and start by asserting `ok`, so a failed load is reported with
// its message instead of running on half-filled tables.
class CutSourceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_ = new Shared;
    const std::string root = VARDLE_SOURCE_DIR;
    // Each step needs the one before: the motion table comes from the animation data, and
    // compiling needs both the sources and the motions. The first step that fails stops the chain,
    // so `error` keeps that step's message.
    s_->ok = AnimContent_Load(root + "/data/anim", &s_->anim, &s_->error) &&
             CutSource_MotionsFromAnim(s_->anim, &s_->motions, &s_->error) &&
             CutSource_Load(root + "/data/cutscenes", &s_->sources, &s_->error) &&
             CutSource_CompileAll(s_->sources, s_->motions, &s_->scripts, &s_->error);
  }
  static void TearDownTestSuite() {
    delete s_;
    s_ = nullptr;
  }
  struct Shared {
    AnimContent anim;
    CutMotionTable motions;
    CutSources sources;
    std::vector<std::vector<u8>> scripts;
    std::string error;
    bool ok = false;
  };
  static Shared* s_;

  // A script text compiled on its own ("t.cut"): "" when it compiles, else
  // the refusal.
  static std::string Refusal(const std::string& text) {
    std::vector<u8> code;
    std::string error;
    // The script is compiled without a template or a table row, so a refusal names "t.cut" and a
    // line of the text itself.
    return CutSource_CompileText("t.cut", text, s_->motions, &code, &error) ? "" : error;
  }
};
CutSourceTest::Shared* CutSourceTest::s_ = nullptr;

TEST_F(CutSourceTest, TheProgramsTableIsTheGeneratedOne) {
  ASSERT_TRUE(s_->ok) << s_->error;
  // Opened in binary so that line ends are compared as they are stored.
  std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/src/camera/cutscripts_data.cpp", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Compared inside EXPECT_TRUE so that a mismatch prints the advice below rather than both files
  // in full.
  EXPECT_TRUE(file == CutSource_DataSource(s_->sources, s_->scripts))
      << "src/camera/cutscripts_data.cpp is stale: run `cutscript build data/cutscenes data/anim/motions.csv "
         "src/camera/cutscripts_data.cpp`";
  // And the program holds those bytes.
  ASSERT_EQ(s_->scripts.size(), static_cast<size_t>(CUTSCRIPT_COUNT));
  // The scripts lie back to back in one block of code. Each offset must equal the sizes of all
  // scripts before it, so script 0 starts at 0 and script 1 at the size of script 0. The final sum
  // is the size of the block.
  size_t total = 0;
  for (i32 i = 0; i < CUTSCRIPT_COUNT; ++i) {
    EXPECT_EQ(CUTSCRIPT_TABLE[i].offset, total) << i;
    EXPECT_STREQ(CUTSCRIPT_TABLE[i].name, s_->sources.rows[static_cast<size_t>(i)].name.c_str()) << i;
    total += s_->scripts[static_cast<size_t>(i)].size();
  }
  EXPECT_EQ(CUTSCRIPT_CODE_SIZE, total);
  // Wide bounds on the total, which catch a table that comes out nearly empty or far too large
  // even when the sources and the generated file agree.
  EXPECT_GT(total, 12000u);
  EXPECT_LT(total, 28000u);
  // The ballparks' home runs: the first ballpark of each model by its stem.
  EXPECT_STREQ(CUTSCRIPT_TABLE[119].name, "HOMERUN_RIVERSIDE");
  EXPECT_STREQ(CUTSCRIPT_TABLE[122].name, "HOMERUN_HARBOR");
  EXPECT_STREQ(CUTSCRIPT_TABLE[115].name, "HOMERUN_PARK_24");
}

// Source -> byte code -> listing -> byte code, for every script.
TEST_F(CutSourceTest, ListingsCompileBackToTheirBytes) {
  ASSERT_TRUE(s_->ok) << s_->error;
  for (size_t i = 0; i < s_->scripts.size(); ++i) {
    // The listing has to be valid source and to lose nothing: it is compiled as a plain script,
    // without templates, and must give the same bytes again.
    const std::string listing = CutSource_List(s_->scripts[i]);
    std::vector<u8> again;
    std::string error;
    ASSERT_TRUE(CutSource_CompileText("listing", listing, s_->motions, &again, &error))
        << "script " << i << ": " << error << "\n" << listing;
    EXPECT_EQ(again, s_->scripts[i]) << "script " << i << "\n" << listing;
  }
  // Feet and degrees: 0.02 ft and 0.01 degree, halves away from zero.
  std::vector<u8> code;
  std::string error;
  ASSERT_TRUE(CutSource_CompileText("t.cut", "place batter at 1.01 -1.01 facing -0.005\nend\n", s_->motions, &code,
                                    &error))
      << error;
  // Feet are stored in steps of 0.02: 1.01 is 50.5 steps, rounded to 51, and -1.01 becomes -51,
  // whose low byte first is 205, 255. The facing of -0.005 is half a step of 0.01 degree and
  // becomes -1, stored as 255, 255.
  EXPECT_EQ(code, (std::vector<u8>{CUTOP_PLACE, CUTACTOR_BATTER, 51, 0, 205, 255, 255, 255, CUTOP_END}));
  // The listing shows the stored steps, not the text that was typed: 51 * 0.02 = 1.02.
  EXPECT_EQ(CutSource_List(code), "place batter at 1.02 -1.02 facing -0.01\nend\n");
  // Bytes that are no instruction are listed as comments.
  EXPECT_EQ(CutSource_List({0, 200, 3, 40, 0, 0, 1, 0, 0, 14, 5}),
            "# bytes 0\n# bytes 200\n# bytes 3 40 0 0 1 0 0\n# bytes 14 5\n");
}

TEST_F(CutSourceTest, RefusalsNameTheirFileAndLine) {
  ASSERT_TRUE(s_->ok) << s_->error;
  struct Case {
    std::string text;
    const char* refusal;  // "" when it compiles
  };
  // Several cases sit on both sides of a limit. A position is a signed 16-bit count of 0.02 ft, so
  // 655.34 is step 32767 and fits, while 655.36 would be 32768. The waits may add up to 1800
  // frames, and waiting for an animation counts too. A throw needs a player with the ball and a
  // motion on that player whose release is still to come: after throw_469 a wait of 21 frames is
  // in time and 22 is too late. A throw uses the release up, and giving the ball again doesn't
  // renew it.
  const Case cases[] = {
      // text                                                      refusal
      {"wait 10\n", "t.cut line 1: the script has no end"},
      {"wait 10\nend\nwait 5\n", "t.cut line 3: an instruction after the end"},
      {"place pitcher at 655.34 0 facing 0\nend\n", ""},
      {"place pitcher at 655.36 0 facing 0\nend\n", "t.cut line 1: x 655.36 is out of range"},
      {"# a comment\n\nzoom 327.68 over 10\nend\n", "t.cut line 3: angle 327.68 is out of range"},
      {"wait 40000\nend\n", "t.cut line 1: frames 40000 is out of range"},
      {"give bob\nend\n", "t.cut line 1: unknown actor \"bob\""},
      {"camera at pitcher height 5 from moon angle 10\nend\n", "t.cut line 1: unknown camera spot \"moon\""},
      {"play pitcher list 28\nend\n", "t.cut line 1: unknown motion list 28"},
      {"play pitcher 1631\nend\n", "t.cut line 1: unknown motion 1631"},
      {"play pitcher no_such_motion\nend\n", "t.cut line 1: unknown motion \"no_such_motion\""},
      {"jump pitcher\nend\n", "t.cut line 1: unknown instruction \"jump pitcher\""},
      {"wait for pitcher\nend\n", "t.cut line 1: a wait for pitcher's animation follows no one-shot motion"},
      {"play pitcher cut_jog_1\nwait for pitcher\nend\n", "t.cut line 2: a wait for pitcher's animation"},
      {"play pitcher list 3\nwait for pitcher\nend\n", "t.cut line 2: a wait for pitcher's animation"},
      {"play pitcher cut_clap\nwait for pitcher\nwait for pitcher\nend\n", ""},
      {"play pitcher throw_469\nthrow to 90 0 4 speed 80\nend\n", "t.cut line 2: a throw without a player given"},
      {"give pitcher\nplay pitcher 698\nthrow to 90 0 4 speed 80\nend\n",
       "t.cut line 3: a throw without a motion with the release (event 33) on pitcher"},
      {"give catcher\nplay pitcher throw_469\nthrow to 90 0 4 speed 80\nend\n",
       "t.cut line 3: a throw without a motion with the release"},
      {"give pitcher\nplay pitcher throw_469\nwait 22\nthrow to 90 0 4 speed 80\nend\n",
       "t.cut line 4: the release of pitcher's motion has passed"},
      {"give pitcher\nplay pitcher throw_469\nwait 21\nthrow to 90 0 4 speed 80\nend\n", ""},
      {"give pitcher\nplay pitcher throw_469\nthrow to 90 0 4 speed 80\ngive pitcher\nthrow to 0 0 4 speed 80\nend\n",
       "t.cut line 5: a throw without a motion with the release"},
      {"give umpire\nend\n", "t.cut line 1: an umpire cannot take the ball"},
      {"wait 1000\nwait 800\nend\n", ""},
      {"wait 1000\nwait 801\nend\n", "t.cut line 2: the waits add up to more than 1800 frames"},
      {"wait 1700\nplay batter cut_stretch\nwait for batter\nend\n", "t.cut line 3: the waits add up"},
      {"give $actor\nend\n", "t.cut line 1: unknown parameter \"$actor\""},
  };
  for (const Case& c : cases) {
    const std::string refusal = Refusal(c.text);
    // An empty refusal has to be compared whole, because every string begins with the empty one
    // and the prefix test below would pass for any error.
    if (*c.refusal == '\0') {
      EXPECT_EQ(refusal, "") << c.text;
    } else {
      // rfind from position 0 finds a match only at the very start, so this asks whether the
      // message begins with the expected text. The cases can therefore leave off the end of a long
      // message.
      EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << c.text << "gave: " << refusal;
    }
  }
}

// Templates and the script table name their own files and lines, and the
// script's number.
TEST_F(CutSourceTest, TableAndTemplateRefusals) {
  ASSERT_TRUE(s_->ok) << s_->error;
  // The table written out again from its parsed rows, one script to a line and without comments,
  // so script N stands on line N + 1. The line numbers expected below rely on this.
  std::string rows;
  for (const CutScriptRow& r : s_->sources.rows) {
    rows += std::to_string(r.number) + " " + r.name + " " + r.tpl;
    for (const std::string& a : r.args) rows += " " + a;
    rows += "\n";
  }
  std::vector<CutScriptRow> parsed;
  std::string error;
  // The rebuilt text must be accepted as it is, otherwise the refusals below could come from the
  // rebuilding and not from the fault put in.
  ASSERT_TRUE(CutSource_ReadScripts("scripts.txt", rows, &parsed, &error)) << error;
  struct Case {
    std::string text;
    const char* refusal;
  };
  // Must match the last row of the script table exactly, as its length decides where the text is
  // cut. When the last script changes, this line has to change with it.
  const std::string last = "316 GEN_LF_POP_FLY_OUT_RD_01 pop_fly_out left right rightfoulline\n";
  const std::string head = rows.substr(0, rows.size() - last.size());
  const Case tableCases[] = {
      {head, "scripts.txt line 316: needs 317 scripts"},
      {head + "317 X hold\n", "scripts.txt line 317: script 317 out of order, expected 316"},
      {head + "316 WORK_BUFFER_THAT_IS_FAR_TOO_LONG_XYZ hold\n", "scripts.txt line 317: a name is 1-34"},
      {head + "316 work_buffer hold\n", "scripts.txt line 317: name \"work_buffer\" used twice"},
      {head + "316 X\n", "scripts.txt line 317: expected \"NUMBER NAME TEMPLATE"},
      {rows + "317 Y hold\n", "scripts.txt line 318: more than 317 scripts"},
  };
  for (const Case& c : tableCases) {
    EXPECT_FALSE(CutSource_ReadScripts("scripts.txt", c.text, &parsed, &error));
    EXPECT_EQ(error.rfind(c.refusal, 0), 0u) << error;
  }
  // Rows against their templates.
  CutSources sources = s_->sources;
  std::vector<u8> code;
  // A row is its number, name, template, arguments and line in the table. The line is made up for
  // each case, and the refusal has to repeat it, since a wrong argument is the fault of the row
  // and not of the template.
  const std::pair<CutScriptRow, const char*> rowCases[] = {
      {{5, "X", "no_template", {}, 7}, "scripts.txt line 7: unknown template \"no_template\""},
      {{5, "X", "hold", {"batter"}, 8}, "scripts.txt line 8: template \"hold\" takes 0 arguments"},
      {{5, "X", "cap_tip", {"batter", "moon"}, 9}, "scripts.txt line 9: \"moon\" is no spot (spot)"},
      {{5, "X", "on_deck", {"up", "booth"}, 10}, "scripts.txt line 10: \"up\" is no side (side)"},
  };
  for (const auto& [row, refusal] : rowCases) {
    EXPECT_FALSE(CutSource_CompileScript(sources, s_->motions, row, &code, &error));
    EXPECT_EQ(error.rfind(refusal, 0), 0u) << error;
  }
  // A fault in a template names the template's file and line and the
  // script compiled from it.
  CutTemplate t;
  // The template itself reads without error: that the wait follows no motion comes out only when
  // it is compiled with an actor in place of $who.
  ASSERT_TRUE(CutSource_ReadTemplate("bad.cut", "# a fault\ntemplate bad who:actor\ngive $who\nwait for $who\nend\n",
                                     &t, &error))
      << error;
  // Added to a copy, so the shared sources keep only the real templates for the other tests.
  sources.templates["bad"] = t;
  EXPECT_FALSE(CutSource_CompileScript(sources, s_->motions, {12, "X", "bad", {"catcher"}, 3}, &code, &error));
  EXPECT_EQ(error, "bad.cut line 4: a wait for catcher's animation follows no one-shot motion of catcher (script 12)");
  const std::pair<const char*, const char*> templateCases[] = {
      {"wait 5\nend\n", "bad.cut line 1: expected \"template NAME"},
      {"template bad who:person\nend\n", "bad.cut line 1: a parameter is NAME:actor, NAME:spot or NAME:side"},
      {"template bad a:side b:side\nend\n", "bad.cut line 1: two sides"},
      {"template bad a:actor a:spot\nend\n", "bad.cut line 1: parameter \"a\" named twice"},
      {"", "bad.cut line 1: no \"template\" line"},
  };
  for (const auto& [text, refusal] : templateCases) {
    EXPECT_FALSE(CutSource_ReadTemplate("bad.cut", text, &t, &error));
    EXPECT_EQ(error.rfind(refusal, 0), 0u) << error;
  }
}

// A side of "left" plays the template seen across the diagonal through home
// plate and second base: points swapped, facings turned, spots exchanged.
TEST_F(CutSourceTest, TheLeftSideMirrorsTheScene) {
  ASSERT_TRUE(s_->ok) << s_->error;
  // A copy, as the template made here must not reach the shared sources.
  CutSources sources = s_->sources;
  CutTemplate t;
  std::string error;
  ASSERT_TRUE(CutSource_ReadTemplate("m.cut",
                                     "template m s:side at:spot\nplace batter at 10 -20 facing 30\n"
                                     "camera on 1 2 3 from $at angle 10\nthrow to 4 5 6 speed 9\nend\n",
                                     &t, &error))
      << error;
  // (the throw has no holder: compiled only up to it)
  t.body.erase(t.body.begin() + 2);
  sources.templates["m"] = t;
  std::vector<u8> right, left;
  // The two rows differ only in the side, so any difference between the two listings comes from
  // the mirroring.
  ASSERT_TRUE(CutSource_CompileScript(sources, s_->motions, {0, "R", "m", {"right", "1b"}, 1}, &right, &error)) << error;
  ASSERT_TRUE(CutSource_CompileScript(sources, s_->motions, {0, "L", "m", {"left", "1b"}, 1}, &left, &error)) << error;
  // The right side is the scene as written.
  EXPECT_EQ(CutSource_List(right), "place batter at 10 -20 facing 30\ncamera on 1 2 3 from 1b angle 10\nend\n");
  // Across the diagonal x and y change places, so 10 -20 becomes -20 10, and a facing of 30
  // becomes 90 - 30 = 60. First and third base are exchanged. The camera target's height of 3 and
  // the camera angle stay as they are.
  EXPECT_EQ(CutSource_List(left), "place batter at -20 10 facing 60\ncamera on 2 1 3 from 3b angle 10\nend\n");
}

// Every motion a script plays or a list may draw is registered for the
// cut-scenes in data/anim/named_ids.csv, as a loop or a one-shot as the
// motion is (a wait on a loop would never end), the throws with their
// release.
TEST_F(CutSourceTest, ScriptMotionsAreRegisteredForTheCutScenes) {
  ASSERT_TRUE(s_->ok) << s_->error;
  // A set, so a motion played by many scripts is looked up once.
  std::set<i32> used;
  for (const std::vector<u8>& code : s_->scripts) {
    // Steps from instruction to instruction by the size of each, so that operand bytes are not
    // taken for instructions. A byte beyond the size table moves on by one, which keeps the lookup
    // inside the table.
    for (size_t i = 0; i < code.size(); i += code[i] < sizeof CUTOP_SIZES ? CUTOP_SIZES[code[i]] : 1) {
      // The motion number is a 16-bit value at offset 2 of a play. In the combined instruction on
      // the next line it is at offset 8, after the space an actor, a position and a facing take
      // up.
      if (code[i] == CUTOP_PLAY) used.insert(CutScript_ReadShort(&code[i + 2]));
      if (code[i] == CUTOP_PLACE_PLAY) used.insert(CutScript_ReadShort(&code[i + 8]));
    }
  }
  // Which motion a list gives is not known from the script, so every motion in the lists has to be
  // registered.
  for (u16 m : CUTSCRIPT_LIST_MOTIONS) used.insert(m);
  for (i32 m : {381, 382, 383, 384, 385, 386, 399, 400, 697}) used.insert(m);
  for (i32 m : used) {
    bool registered = false;
    for (const AnimNamedId& n : s_->anim.named)
      if (n.kind == "motion" && static_cast<i32>(n.id) == m && n.user.rfind("cut-scenes", 0) == 0) registered = true;
    // The user's text only has to begin with "cut-scenes" and may say more after it. The id must
    // also be of the kind "motion", as the same number under another kind does not count.
    EXPECT_TRUE(registered) << "motion " << m;
  }
  // Validation returns the problems it finds, and an empty result means there are none.
  EXPECT_TRUE(AnimContent_Validate(s_->anim).empty());
}

}  // namespace
