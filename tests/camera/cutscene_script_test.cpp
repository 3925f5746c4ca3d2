// Which script each scene plays: every row of the scene table, by the
// situation (sides and their dugouts, handedness, generic players, who was
// put out and who caught the ball, substitutes, the injured, the ballpark,
// the game's occasion), with the draws fixed by the generator's seed.
#include <functional>

#include "cutscene_fixture.h"
#include "frontend/pregame.h"
#include "game/ball.h"

namespace {

// Check applies set after its own SetUp and default batter, so a setter overrides those defaults
// and a null one keeps them. Where low and high differ, the exact script is still worked out from
// the seed, not merely checked to lie in the range.
struct ScriptCase {
  const char* what;
  i32 scene;
  std::function<void()> set;  // the situation (the top of the first, both batting right, by default)
  i32 low, high;              // the script, or the range a draw picks from; -1 none
};

// The pitcher's side (the fielding side) with its dugout on the third-base
// side: the visitors field.
void PitcherSideLeft() {
  // Just the two side pointers change places; the field slots stay as SetUp filled them, with the
  // home club's players in the field. HomeBats makes the same swap, so one exchange puts the
  // pitcher's side on the left and the batting side on the right. Which of the two a case means
  // depends on the side its scene looks at.
  std::swap(BattingTeam, FieldingTeam);
}
void Duel() { Shell_GetGameSettings()->word[GAMESETTINGS_WORD_GAME_MODE] = 3; }

class CutsceneScriptTest : public CutsceneTest {
 protected:
  // The generator is seeded after the setter has run, so a draw made while the situation is set up
  // cannot shift the one that Cutscene_ChooseScript takes. The seed goes up by one per row, which
  // makes the first row run on 12.
  void Check(const std::vector<ScriptCase>& cases) {
    i32 seed = 11;
    for (const ScriptCase& c : cases) {
      // The rows change globals, so each needs a fresh start. A plain row after a duel row, such
      // as the pitcher's after the duel opening, counts on the game mode being put back here.
      SetUp();
      AtBat(3, false);
      if (c.set) c.set();
      seed += 1;
      // Drawn looks at the next draw and seeds the generator again, so Cutscene_ChooseScript gets
      // the same one. For the range 3 to 5, a draw of 7 means 3 + 7 % 3 = 4. An extra draw made by
      // the chooser before picking the script would break the ranged rows.
      const i32 expected = c.low == c.high ? c.low : Drawn(c.low, c.high, seed);
      if (c.low == c.high) Game_SeedRandom(seed);
      EXPECT_EQ(Cutscene_ChooseScript(c.scene), expected) << c.what << " (scene " << c.scene << ")";
      // This tests the expected value, not the chosen script. A negative draw would give a
      // negative remainder and could put the result of Drawn below low.
      if (c.low != c.high) {
        EXPECT_TRUE(expected >= c.low && expected <= c.high) << c.what;
      }
    }
  }
  // Writes the play record directly, without the event listener. Both arguments are field slots: 0
  // to 8 are the fielders, one less than their position numbers, 9 is the batter, and 10 to 12 are
  // the runners from first, second and third.
  static void Catch(u32 fielder, u32 out) {
    Play_().catchSlot = fielder;
    Play_().outSlot = out;
  }
  static void Out(u32 slot) { Play_().outSlot = slot; }
  // The home side bats (its dugout on the first-base side): "right".
  static void HomeBats() { std::swap(BattingTeam, FieldingTeam); }
  // The slot, not the position, tells where the substitute stands: position 4 in slots 10, 11 and
  // 12 gives the scripts of three different bases. The kind is 1 for runners and fielders alike,
  // so the scene id is what separates those rows. Side 0 is the visitors, side 1 the home club.
  static void Substitute(i32 side, i32 position, i32 slot) {
    GameTeam* team = Team_Get(side);
    FieldSlot_SetPlayer(slot, Team_GetPlayerAtPosition(team, position));
    Player_().substitution = CutsceneSubstitution{static_cast<u32>(position), static_cast<u32>(side), 1, nullptr};
  }
};

// The batter's curtain call goes by the batting side's dugout and the pitcher's by the fielding
// side's, so the same swap takes one from 165 to 164 and the other from 170 to 171. In the duel
// outro rows, right and left are the batter's hand instead. At the end of an ordinary or play-off
// game the outs split the scripts first: 182 to 185 for two, 176 to 181 for three.
TEST_F(CutsceneScriptTest, IntroductionsAndTheEndOfTheGame) {
  Check({
      {"opening, pitcher's side right", 1, nullptr, 3, 5},
      {"opening, pitcher's side left", 1, PitcherSideLeft, 0, 2},
      {"opening in the duel", 1, Duel, 256, 256},
      {"pitcher", 2, nullptr, 51, 56},
      {"new pitcher", 49, nullptr, 51, 56},
      {"pitcher in the duel", 2, Duel, 257, 261},
      {"batter right", 3, nullptr, 14, 21},
      {"batter left", 3, [] { AtBat(3, true); }, 22, 29},
      {"pinch hitter right, generic", 48, [] { MakeGeneric(AtBat(3, false)); }, 287, 289},
      {"batter left, generic", 3, [] { MakeGeneric(AtBat(3, true)); }, 290, 292},
      {"duel batter right", 3, Duel, 262, 268},
      {"duel batter left", 48, [] { Duel(); AtBat(3, true); }, 269, 275},
      {"end, two outs, an ordinary game", 4, [] { gGame.outs = 2; }, 184, 184},
      {"end, two outs, pitcher's side left", 4, [] { gGame.outs = 2; PitcherSideLeft(); }, 185, 185},
      {"end, two outs, the play-offs", 4, [] { gGame.outs = 2; WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_MENU_WORD, 3); }, 182, 182},
      {"end, two outs, the play-offs, left", 4, [] { gGame.outs = 2; PitcherSideLeft(); WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_MENU_WORD, 6); }, 183, 183},
      {"end, three outs, an ordinary game", 4, [] { gGame.outs = 3; }, 176, 176},
      {"end, three outs, left", 4, [] { gGame.outs = 3; PitcherSideLeft(); }, 177, 177},
      {"end, three outs, occasion 2", 4, [] { gGame.outs = 3; WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_MENU_WORD, 2); }, 178, 178},
      {"end, three outs, occasion 4", 4, [] { gGame.outs = 3; WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_MENU_WORD, 4); }, 178, 178},
      {"end, three outs, the series won", 4, [] { gGame.outs = 3; WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_MENU_WORD, 6); }, 179, 179},
      {"end, three outs, the season", 4, [] { gGame.outs = 3; WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_MENU_WORD, 9); }, 180, 181},
      {"end of the duel, the leader pitching", 4, Duel, 285, 285},
      {"start of an inning", 6, nullptr, 6, 11},
      {"defensive line-up", 53, nullptr, 12, 12},
      {"on-deck batter, pitcher's side right", 62, nullptr, 148, 150},
      {"on-deck batter, pitcher's side left", 62, PitcherSideLeft, 145, 147},
      {"mound visit", 63, nullptr, 172, 172},
      {"batter's curtain call, batting side left", 64, nullptr, 165, 165},
      {"batter's curtain call, batting side right", 64, HomeBats, 164, 164},
      {"pitcher's curtain call, right", 65, nullptr, 170, 170},
      {"pitcher's curtain call, left", 65, PitcherSideLeft, 171, 171},
      {"pitcher's close-up", 66, nullptr, 102, 102},
      {"seventh-inning stretch", 67, nullptr, 175, 175},
      {"duel outro, the pitcher won, right", 68, Duel, 278, 279},
      {"duel outro, the pitcher won, left", 68, [] { Duel(); AtBat(3, true); }, 280, 281},
      {"duel pitcher switch, the pitcher won", 69, Duel, 282, 282},
  });
}

// The arrays follow the order of the scene ids: first, second and third baseman, catcher, pitcher,
// shortstop, then left, centre and right field. The shortstop is n = 5, so his scenes are 14, 23,
// 32 and 41.
TEST_F(CutsceneScriptTest, TheFieldersScenes) {
  std::vector<ScriptCase> cases;
  const i16 endOfInning[9] = {94, 93, 96, 92, 91, 95, 97, 99, 98};
  const i16 closeUp[9] = {106, 107, 109, 105, 102, 108, 112, 111, 110};
  for (i32 n = 0; n < 9; ++n) {
    cases.push_back({"end of inning", 9 + n, nullptr, endOfInning[n], endOfInning[n]});
    cases.push_back({"end of inning, second set", 18 + n, nullptr, endOfInning[n], endOfInning[n]});
    cases.push_back({"close-up", 27 + n, nullptr, closeUp[n], closeUp[n]});
  }
  cases.push_back({"pitcher's end of inning", 61, nullptr, 91, 91});
  // Pop flies (1B, 2B, 3B, C, P, SS, LF, CF, RF): the batting side's dugout
  // left / right, and the generic variants when the batter or the fielder
  // is generic.
  const i16 left[9] = {188, 189, 191, 187, 186, 190, 194, 193, 192};
  // The tables keep fixed steps: right is 9 above left, and a generic script is 113 above its
  // ordinary one. The shortstop's four are 190, 199, 303 and 312.
  const i16 right[9] = {197, 198, 200, 196, 195, 199, 203, 202, 201};
  const i16 genericLeft[9] = {301, 302, 304, 300, 299, 303, 307, 306, 305};
  const i16 genericRight[9] = {310, 311, 313, 309, 308, 312, 316, 315, 314};
  const i32 position[9] = {3, 4, 5, 2, 1, 6, 7, 8, 9};
  for (i32 n = 0; n < 9; ++n) {
    cases.push_back({"pop fly, batting side left", 36 + n, nullptr, left[n], left[n]});
    cases.push_back({"pop fly, batting side right", 36 + n, HomeBats, right[n], right[n]});
    cases.push_back({"pop fly, generic batter", 36 + n, [] { MakeGeneric(AtBat(3, false)); }, genericLeft[n], genericLeft[n]});
    // The lambda below captures this copy by value because it runs later, inside Check, when the
    // loop and its n are gone.
    const i32 p = position[n];
    // One generic player is enough, the batter in the row above or the fielder here. HomeBats
    // leaves the slots alone, so the home player at this position is still the one in the field.
    cases.push_back({"pop fly, generic fielder, right", 36 + n, [p] { HomeBats(); MakeGeneric(Home(p)); },
                     genericRight[n], genericRight[n]});
  }
  Check(cases);
}

TEST_F(CutsceneScriptTest, OutsAtTheBasesByFielderAndRunner) {
  // Returns a setter instead of writing the record at once, since Check runs SetUp before every
  // row. The inner lambda holds the arguments by value because they no longer exist once this call
  // has returned.
  auto at = [](u32 fielder, u32 out, bool homeBats = false) {
    return [=] {
      Catch(fielder, out);
      if (homeBats) HomeBats();
    };
  };
  // For a runner put out, the script with the batting side on the right is 26 below the one on the
  // left, as in 230 and 204. For the batter the step is 3 when the pitcher or shortstop has the
  // ball and 6 when a baseman has it, as in 64 and 61, or 77 and 71. A pair of fielder and runner
  // with no script at that base gives -1. Pick-offs at first and third reuse the pitcher's scripts
  // for those bases.
  Check({
      {"1st: pitcher, runner from first, left", 45, at(0, 10), 230, 230},
      {"1st: pitcher, runner from first, right", 45, at(0, 10, true), 204, 204},
      {"1st: pitcher, batter", 45, at(0, 9), 64, 64},
      {"1st: pitcher, batter, right", 45, at(0, 9, true), 61, 61},
      {"1st: first baseman, runner", 45, at(2, 10), 232, 232},
      {"1st: first baseman, runner, right", 45, at(2, 10, true), 206, 206},
      {"1st: first baseman, batter", 45, at(2, 9), 73, 76},
      {"1st: first baseman, batter, right", 45, at(2, 9, true), 67, 70},
      {"1st: the second baseman", 45, at(3, 9), -1, -1},
      {"1st: first baseman, runner from second", 45, at(2, 11), -1, -1},
      {"2nd: shortstop, runner from second", 46, at(5, 11), 245, 245},
      {"2nd: shortstop, runner from second, right", 46, at(5, 11, true), 219, 219},
      {"2nd: shortstop, runner from first", 46, at(5, 10), 236, 236},
      {"2nd: shortstop, runner from first, right", 46, at(5, 10, true), 210, 210},
      {"2nd: shortstop, batter", 46, at(5, 9), 65, 65},
      {"2nd: shortstop, batter, right", 46, at(5, 9, true), 62, 62},
      {"2nd: second baseman, runner from second", 46, at(3, 11), 244, 244},
      {"2nd: second baseman, runner from second, right", 46, at(3, 11, true), 218, 218},
      {"2nd: second baseman, runner from first", 46, at(3, 10), 235, 235},
      {"2nd: second baseman, runner from first, right", 46, at(3, 10, true), 209, 209},
      {"2nd: second baseman, batter", 46, at(3, 9), 77, 77},
      {"2nd: second baseman, batter, right", 46, at(3, 9, true), 71, 71},
      {"2nd: the pitcher", 46, at(0, 10), -1, -1},
      {"3rd: third baseman, runner from third", 47, at(4, 12), 253, 253},
      {"3rd: third baseman, runner from third, right", 47, at(4, 12, true), 227, 227},
      {"3rd: third baseman, runner from second", 47, at(4, 11), 248, 248},
      {"3rd: third baseman, runner from second, right", 47, at(4, 11, true), 222, 222},
      {"3rd: third baseman, runner from first", 47, at(4, 10), 239, 239},
      {"3rd: third baseman, runner from first, right", 47, at(4, 10, true), 213, 213},
      {"3rd: third baseman, batter", 47, at(4, 9), 78, 78},
      {"3rd: third baseman, batter, right", 47, at(4, 9, true), 72, 72},
      {"3rd: pitcher, runner from third", 47, at(0, 12), 251, 251},
      {"3rd: pitcher, runner from third, right", 47, at(0, 12, true), 225, 225},
      {"3rd: pitcher, runner from second", 47, at(0, 11), 246, 246},
      {"3rd: pitcher, runner from second, right", 47, at(0, 11, true), 220, 220},
      {"3rd: pitcher, runner from first", 47, at(0, 10), 237, 237},
      {"3rd: pitcher, runner from first, right", 47, at(0, 10, true), 211, 211},
      {"3rd: pitcher, batter", 47, at(0, 9), 66, 66},
      {"3rd: pitcher, batter, right", 47, at(0, 9, true), 63, 63},
      {"3rd: the shortstop", 47, at(5, 11), -1, -1},
      {"picked off at 1st, left", 70, [] { Out(10); }, 230, 230},
      {"picked off at 1st, right", 70, [] { Out(10); HomeBats(); }, 204, 204},
      {"picked off at 2nd, runner from second", 71, [] { Out(11); }, 242, 242},
      {"picked off at 2nd, runner from first, right", 71, [] { Out(10); HomeBats(); }, 207, 207},
      {"picked off at 2nd, the batter", 71, [] { Out(9); }, -1, -1},
      {"picked off at 3rd, runner from third", 72, [] { Out(12); }, 251, 251},
      {"picked off at 3rd, runner from second, right", 72, [] { Out(11); HomeBats(); }, 220, 220},
      {"picked off at 3rd, runner from first", 72, [] { Out(10); }, 237, 237},
      {"thrown out at 1st", 73, [] { Out(10); HomeBats(); }, 205, 205},
      {"thrown out at 2nd, runner from second", 74, [] { Out(11); }, 243, 243},
      {"thrown out at 2nd, runner from first, right", 74, [] { Out(10); HomeBats(); }, 208, 208},
      {"thrown out at 3rd, runner from third", 75, [] { Out(12); }, 252, 252},
      {"thrown out at 3rd, runner from second, right", 75, [] { Out(11); HomeBats(); }, 221, 221},
      {"thrown out at 3rd, runner from first", 75, [] { Out(10); }, 238, 238},
      {"thrown out at home, runner from third, right", 76, [] { Out(12); HomeBats(); }, 229, 229},
      {"thrown out at home, runner from second", 76, [] { Out(11); }, 250, 250},
      {"thrown out at home, runner from first, right", 76, [] { Out(10); HomeBats(); }, 215, 215},
      {"thrown out at home, the batter", 76, [] { Out(9); }, -1, -1},
  });
}

TEST_F(CutsceneScriptTest, SafeWalksHomeRunsSubstitutionsAndInjuries) {
  auto park = [](i32 index) { return [=] { Shell_GetGameSettings()->word[GAMESETTINGS_WORD_BALLPARK] = index; }; };
  auto injured = [](i32 slot) {
    return [=] {
      Player* p = Home(slot < 9 ? slot + 1 : 4);
      // For the batter and the runners the home second baseman stands in, and just his fieldSlot
      // changes, not the slot table, so the script has to follow the player's own field. The rows
      // fit 151 plus the slot: 0 gives 151, 8 gives 159 and 12 gives 163.
      p->fieldSlot = static_cast<i8>(slot);
      Player_().injuredPlayer = p;
    };
  };
  // A pinch runner who is not on a base and a fielder without a slot fall back to 102, the
  // pitcher's close-up. Having nobody injured gives -1 instead, as do the ids without a scene. New
  // fielders reuse the close-up scripts 105 to 112.
  Check({
      {"safe at 1st", 54, nullptr, 32, 38},
      {"safe at 2nd", 55, nullptr, 39, 42},
      {"safe at 3rd", 56, nullptr, 43, 46},
      {"safe at 1st, generic batter", 54, [] { MakeGeneric(AtBat(3, false)); }, 293, 294},
      {"safe at 2nd, generic batter", 55, [] { MakeGeneric(AtBat(3, false)); }, 295, 296},
      {"safe at 3rd, generic batter", 56, [] { MakeGeneric(AtBat(3, false)); }, 297, 298},
      {"home run in ballpark 0", 57, park(0), 119, 119},
      {"home run in ballpark 3", 57, park(3), 135, 135},
      {"home run in ballpark 24", 57, park(24), 115, 115},
      {"home run in ballpark 29", 57, park(29), 138, 138},
      {"home run in ballpark 30", 57, park(30), 113, 113},
      {"home run in ballpark 43", 57, park(43), 113, 113},
      {"walk, right", 58, nullptr, 49, 50},
      {"walk, left", 58, [] { AtBat(3, true); }, 47, 48},
      {"hit by the pitch, no charge", 58, [] { gBall.hitByPitch = 1; }, 57, 58},
      {"strikeout", 60, nullptr, 100, 101},
      {"pinch runner on first, right", 50, [] { HomeBats(); Substitute(1, 4, 10); }, 79, 80},
      {"pinch runner on first, left", 50, [] { Substitute(0, 4, 10); }, 81, 82},
      {"pinch runner on second, right", 50, [] { HomeBats(); Substitute(1, 4, 11); }, 83, 84},
      {"pinch runner on second, left", 50, [] { Substitute(0, 4, 11); }, 85, 86},
      {"pinch runner on third, right", 50, [] { HomeBats(); Substitute(1, 4, 12); }, 87, 88},
      {"pinch runner on third, left", 50, [] { Substitute(0, 4, 12); }, 89, 90},
      {"pinch runner not on base", 50, [] { Substitute(0, 4, 9); }, 102, 102},
      {"new catcher", 51, [] { Substitute(1, 2, 1); }, 105, 105},
      {"new first baseman", 51, [] { Substitute(1, 3, 2); }, 106, 106},
      {"new second baseman", 51, [] { Substitute(1, 4, 3); }, 107, 107},
      {"new third baseman", 51, [] { Substitute(1, 5, 4); }, 109, 109},
      {"new shortstop", 51, [] { Substitute(1, 6, 5); }, 108, 108},
      {"new left fielder", 51, [] { Substitute(1, 7, 6); }, 112, 112},
      {"new centre fielder", 51, [] { Substitute(1, 8, 7); }, 111, 111},
      {"new right fielder", 51, [] { Substitute(1, 9, 8); }, 110, 110},
      {"a substitute off the field", 51, [] { Player_().substitution = CutsceneSubstitution{4, 1, 8, nullptr}; Home(4)->fieldSlot = -1; }, 102, 102},
      {"injured pitcher", 52, injured(0), 151, 151},
      {"injured right fielder", 52, injured(8), 159, 159},
      {"injured batter", 52, injured(9), 160, 160},
      {"injured runner on third", 52, injured(12), 163, 163},
      {"nobody injured", 52, nullptr, -1, -1},
      {"no scene 0", 0, nullptr, -1, -1},
      {"no scene 5", 5, nullptr, -1, -1},
      {"no scene 7", 7, nullptr, -1, -1},
      {"no scene 8", 8, nullptr, -1, -1},
      {"no scene 59", 59, nullptr, -1, -1},
      {"no scene 77", 77, nullptr, -1, -1},
  });
  // The flag sits in a global, so it is cleared here to keep it from reaching the tests that run
  // afterwards.
  gBall.hitByPitch = 0;
}

// Choosing a script also changes state. The bits start as 11; scene 3 takes off 1 and leaves 10,
// and scene 49 takes off 2 and leaves 8. Calling Cutscene_ChooseScript just to look up a number
// would therefore lose a waiting request.
TEST_F(CutsceneScriptTest, TheIntroductionsClearTheirSubstitutionBit) {
  gGame.presentationRequests = 1 | 2 | 8;
  Cutscene_ChooseScript(3);
  EXPECT_EQ(gGame.presentationRequests, 2u | 8u);
  Cutscene_ChooseScript(49);
  EXPECT_EQ(gGame.presentationRequests, 8u);
}

}  // namespace
