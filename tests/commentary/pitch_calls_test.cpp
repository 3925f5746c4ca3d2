// Calling the pitch: the pitch-call rule table against the count lines it
// speaks for, the first pitch of the game, the strike and ball calls by
// talk topic, the second voice's swing, ball and walk lines, and the
// strikeout lines, over the routing's small game with a tone-voiced disc
// (one disc per process: each test is a table of cases).
#include <cstring>

#include "commentary/comment_state.h"
#include "commentary/count_lines.h"
#include "commentary/masks.h"
#include "commentary/names.h"
#include "commentary/pitch_calls.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "frontend/pregame.h"
#include "league/career.h"
#include "selector_fixture.h"
#include "sound/audio_route.h"

namespace {

using Ids = std::vector<i32>;

// One short text per line: the recordings are as short as the tone voice
// makes them.
constexpr const char* kPitchCallsTexts =
    "clip 0 <pause 50>\n"
    "clips 7799 100 n\n"
    "lines 4 1 N\n"
    "lines 803 1 w\n"
    "lines 830 1 w\n"
    "lines 840 1 w\n"
    "lines 858 1 w\n"
    "lines 4272 9 m\n"
    "lines 4885 1 s\n"
    "lines 5159 137 b\n"
    "lines 6104 30 t\n"
    "lines 6415 32 k\n"
    "lines 7337 93 k\n"
    "lines 7988 9 i\n"
    "lines 8467 11 s\n"
    "lines 8480 9 b\n"
    "lines 8530 451 c\n"
    "lines 8981 72 b\n"
    "lines 9053 152 s\n"
    "lines 9278 4 f\n"
    "lines 9356 277 r\n"
    "lines 5296 116 z\n"
    "lines 5464 91 k\n";

// Cells of the fine grid by band 0-5.
constexpr u8 kBandCell[6] = {40, 0, 7, 76, 17, 20};

class PitchCalls : public commenttest::SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    static const commenttest::CommentDisc disc = commenttest::DiscOf(kPitchCallsTexts);
    MountOwnDisc(disc);
    League({61, 62});
    pitcher_ = Put(&fielding_, 1, FIELDSLOT_PITCHER);
    pitcher_->record = Record(61);
    fielding_.side = 1;
    batter_ = Put(&batting_, 4, FIELDSLOT_BATTER);
    batter_->record = Record(62);
    pitcherLine_ = AddLine(1, pitcher_->record);
    batterLine_ = AddLine(0, batter_->record);
    gGameStats.fieldingBlock = GStats_BlockOffset(GStats_GetTeamBlock(1));
    gGame.inning = 4;
    gGame.half = 0;
    gTalkTopic = 2;
    Quiet();
  }
  void Count(i32 balls, i32 strikes) {
    gGame.balls = balls;
    gGame.strikes = strikes;
  }
  // The released pitch (kind, mph) and where it crossed.
  void Pitch(u32 kind, u8 cell5, u8 cell9 = 40, u32 mph = 88) {
    Audio_GetRoutingState()->pitchA = kind;
    Audio_GetRoutingState()->pitchB = mph;
    gGame.pitchCallCode = cell5;
    gGame.zoneCode = cell5;
    gGame.locationCode = cell9;
  }
  // How the batter went at it: 1 taken, 2 another swing, 8 swing style 0.
  void Swing(i32 mask) {
    batter_->batter->offered = mask == 1 ? 0 : 1;
    batter_->batter->swingKind = mask == 8 ? 0 : 3;
  }
  void PitchCount(i32 n) { WriteLE16(pitcherLine_->b + GPL_PITCHES, static_cast<u16>(n)); }
  void Role(char role) { PR_SetI8(pitcher_->record, PR_STAFF_ROLE, role); }
  // Half 0 top, 1 bottom; the batting side's lead.
  void Score(i32 half, i32 lead) {
    gGame.half = half;
    for (i32 side = 0; side < 2; ++side) std::memset(GStats_GetTeamBlock(side)->innings, 0, sizeof(InningLine) * 9);
    const i32 batting = half == 1 ? 1 : 0;
    if (lead > 0) Runs(batting, 1, static_cast<u8>(lead));
    if (lead < 0) Runs(1 - batting, 1, static_cast<u8>(-lead));
  }
  // The lines said since the last look, as their ids.
  Ids Said() {
    Ids ids;
    for (const std::string& s : Lines()) ids.push_back(std::stoi(s.substr(1)));
    Quiet();
    return ids;
  }
  Player* pitcher_ = nullptr;
  Player* batter_ = nullptr;
  GamePlayerLine* pitcherLine_ = nullptr;
  GamePlayerLine* batterLine_ = nullptr;
};

i32 LowestBit(u32 mask) {
  for (i32 i = 0; i < 32; ++i)
    if (mask & (1u << i)) return i;
  return -1;
}

// Every row of the count groups says what the count line says for its
// kind, count and place: ball rows by the band of their location class,
// looking and swinging rows by their count.
TEST_F(PitchCalls, TheRuleTableAndTheLookup) {
  i32 checked = 0;
  for (i32 r = 0; r < 451; ++r) {
    const PitchCallRule& row = PitchCallRules[static_cast<size_t>(r)];
    const i32 kind = LowestBit(row.kindMask);
    const i32 bit = LowestBit(row.countMask);
    Count(bit / 3, bit % 3);
    if (row.callMask == PITCH_CALL_BALL) {
      i32 band = 0;
      if (row.rowMask == 1) band = 0;
      if (row.columnMask == 1) band = 1;
      if (row.columnMask == 2) band = 2;
      if (row.rowMask == 2) band = 3;
      if (row.cell9Mask == 8) band = 4;
      if (row.cell9Mask == 2) band = 5;
      Pitch(static_cast<u32>(kind), 0, kBandCell[band]);
      CommentSel_BallCountByPitch(0, 0);
    } else if (row.countMask & (row.countMask - 1)) {
      EXPECT_EQ(row.id, 8734) << "row " << r << ": the sinker's looking strike on the ring";
      continue;
    } else {
      Pitch(static_cast<u32>(kind), 12);
      CommentSel_StrikeCountByPitch(0, row.batterMask == 8 ? 1 : 2);
    }
    EXPECT_EQ(Said(), (Ids{row.id})) << "row " << r;
    ++checked;
  }
  EXPECT_EQ(checked, 450);

  // The starter's first pitch of the game: taken for a strike, swung at.
  gGame.inning = 1;
  gGame.outs = 0;
  Role('S');
  PitchCount(1);
  GStats_GetTeamBlock(1)->starter = GStats_LineOffset(pitcherLine_);
  Count(0, 1);
  Pitch(0, 12);
  Swing(1);
  EXPECT_EQ(Comment_PitchCallLookup(12, PITCH_CALL_STRIKE), 9279);
  Swing(8);
  EXPECT_EQ(Comment_PitchCallLookup(12, PITCH_CALL_STRIKE), 9281);
  PitchCount(2);
  EXPECT_EQ(Comment_PitchCallLookup(12, PITCH_CALL_STRIKE), 8592) << "the second pitch: the rule table";
  Role('M');
  PitchCount(1);
  EXPECT_EQ(Comment_PitchCallLookup(12, PITCH_CALL_STRIKE), 8592) << "a reliever's first pitch";

  // A kind outside the grouped kinds matches no row; a kind of the last
  // groups matches its own.
  gGame.inning = 4;
  for (u32 kind : {17u, 31u, 33u, 200u}) {
    for (i32 mask : {1, 2, 8})
      for (i32 s = 0; s < 12; ++s) {
        Count(s / 3, s % 3);
        Swing(mask);
        Pitch(kind, 12);
        EXPECT_EQ(Comment_PitchCallLookup(12, PITCH_CALL_STRIKE), -1) << kind;
        EXPECT_EQ(Comment_PitchCallLookup(0, PITCH_CALL_BALL), -1) << kind;
      }
  }
  Count(1, 0);
  Swing(1);
  Pitch(16, 0, 0);
  EXPECT_EQ(Comment_PitchCallLookup(0, PITCH_CALL_BALL), 9403) << "the slurve, high";
  Count(1, 1);
  Swing(8);
  Pitch(7, 12);
  EXPECT_EQ(Comment_PitchCallLookup(12, PITCH_CALL_STRIKE), 8782) << "the splitter swung through at 1-1";

  batter_->batter->batsLeftNow = 1;
  EXPECT_EQ(Comment_ZoneForBatterSide(0), 4);
  EXPECT_EQ(Comment_ZoneForBatterSide(24), 20);
  EXPECT_EQ(Comment_ZoneForBatterSide(7), 7);
  EXPECT_EQ(Comment_ZoneForBatterSide(-1), -1);
  EXPECT_EQ(Comment_ZoneForBatterSide(25), -1);
  batter_->batter->batsLeftNow = 0;
  EXPECT_EQ(Comment_ZoneForBatterSide(0), 0);
  EXPECT_TRUE(Said().empty());
}

TEST_F(PitchCalls, TheStrikeAndBallCalls) {
  struct Case {
    const char* what;
    u8 topic;
    i32 balls, strikes, swing;
    u32 strikeKind, kind;
    u8 cell;
    Ids said;
  };
  const Case cases[] = {
      {"topic 2: the rule row", 2, 0, 1, 1, 2, 1, 12, {8680}},
      {"topic 7: the location line", 7, 0, 1, 1, 2, 1, 12, {9077}},
      {"topic 7, swinging", 7, 1, 2, 2, 1, 0, 12, {9112}},
      {"topic 11: the rule row", 11, 2, 2, 8, 1, 0, 12, {8598}},
      {"topic 3, a swing no row takes: the count line", 3, 1, 1, 2, 1, 1, 12, {8689}},
  };
  for (const Case& c : cases) {
    gTalkTopic = c.topic;
    Count(c.balls, c.strikes);
    Swing(c.swing);
    Pitch(c.kind, c.cell);
    CommentSel_StrikeCall(c.cell, c.strikeKind);
    EXPECT_EQ(Said(), c.said) << c.what;
    EXPECT_EQ(gLastCalledPitch, c.cell);
    EXPECT_EQ(gLastCallWasStrike, 1);
  }
  gTalkTopic = 7;
  Count(0, 1);
  Swing(1);
  Comment_BatterIntroDropped = 1;
  CommentSel_StrikeCall(12, 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"L4276"})) << "the name line at 0-1";
  Quiet();
  Comment_BatterIntroDropped = 0;
  gCommentPitchNotes.catcherCatchNote = 1;
  CommentSel_StrikeCall(12, 2);
  EXPECT_TRUE(Said().empty()) << "after the catcher's catch";
  gCommentPitchNotes.catcherCatchNote = 0;

  struct BallCase {
    const char* what;
    u8 topic;
    i32 balls, strikes;
    u32 bases;
    bool intentional, marker;
    Ids said;
  };
  const BallCase ballcases[] = {
      {"topic 2: the rule row", 2, 1, 0, 0, false, false, {8530}},
      {"topic 6: the cell", 6, 2, 1, 0, false, false, {8985}},
      {"topic 12: the plain count", 12, 2, 1, 0, false, false, {8484}},
      {"intentional, second only, 2-0", 2, 2, 0, 2, true, false, {7992}},
      {"intentional, first only", 2, 2, 0, 1, true, false, {7996, 8481}},
      {"intentional, bases empty", 2, 3, 0, 0, true, false, {7990}},
      {"ball four, four pitches", 2, 4, 0, 0, false, false, {840}},
  };
  for (const BallCase& c : ballcases) {
    gTalkTopic = c.topic;
    Count(c.balls, c.strikes);
    Bases(c.bases);
    fielding_.pitchOut = c.intentional ? 1 : 0;
    Comment_BatterIntroDropped = c.marker ? 1 : 0;
    batter_->batter->pitches.count = 3;
    gGame.outs = 1;
    Swing(1);
    Pitch(0, 0, 0);
    CommentSel_BallCall(0);
    EXPECT_EQ(Said(), c.said) << c.what;
    EXPECT_EQ(gLastCallWasStrike, 0);
  }
  // 1-0 with the marker at topic 6: the name, then 4272.
  gTalkTopic = 6;
  Count(1, 0);
  Bases(0);
  fielding_.pitchOut = 0;
  Comment_BatterIntroDropped = 1;
  CommentSel_BallCall(0);
  EXPECT_EQ(Said(), (Ids{4272}));
  Comment_BatterIntroDropped = 0;
  // Ball four, bases loaded, tied in the 8th of 9: one line.
  gGame.inning = 8;
  Count(4, 1);
  Bases(7);
  batter_->batter->pitches.count = 5;
  CommentSel_BallCall(0);
  EXPECT_EQ(Said(), (Ids{803}));
}

TEST_F(PitchCalls, TheSecondVoiceAndTheStrikeouts) {
  // A slider high and away from an opposite-handed pitcher, no situation
  // or pitch-count row: the location rule's row 0, class 2.
  gTalkTopic = 2;
  Role('S');
  PitchCount(40);
  Count(1, 0);
  batter_->batter->batsLeftNow = 1;  // against a right-handed pitcher
  Pitch(1, 4);                        // mirrored: cell 0
  gLastCalledPitch = 4;
  CommentSel_OnBall(4);
  EXPECT_EQ(Said(), (Ids{5161}));
  // The starter's 75th pitch, then his 76th.
  batter_->batter->batsLeftNow = 0;
  PitchCount(75);
  CommentSel_OnBall(4);
  EXPECT_EQ(Said(), (Ids{5280}));
  PitchCount(76);
  CommentSel_OnBall(4);
  const Ids location = Said();
  ASSERT_EQ(location.size(), 1u);
  EXPECT_GE(location[0], 5159);
  EXPECT_LE(location[0], 5278);
  // Topic 1: nothing.
  gTalkTopic = 1;
  Count(0, 1);
  CommentSel_OnStrike(12, 2);
  CommentSel_OnBall(4);
  EXPECT_TRUE(Said().empty());
  // Called strike at 3-1, the draw below 3 (state 0 draws 0 first).
  gTalkTopic = 5;
  Count(3, 1);
  Pitch(0, 12);
  Lib_RandSetState(0);
  CommentSel_OnStrike(12, 2);
  EXPECT_EQ(Said(), (Ids{8468})) << "the middle of the plate";
  // A called strike by the no-swing table: the fastball, the middle.
  Count(1, 1);
  CommentSel_OnStrike(12, 2);
  EXPECT_EQ(Said(), (Ids{4885}));
  batter_->batter->batsLeftNow = 0;

  struct Case {
    const char* what;
    i32 inning, outsAfter, lead, pitches;
    u32 bases, kind, mph;
    i32 swing;
    Ids said;
  };
  const Case cases[] = {
      {"8th, one out before, second and third, one behind", 8, 2, -1, 4, 6, 1, 85, 2, {7347, 6430}},
      {"a three-pitch strikeout in the 3rd", 3, 1, 0, 3, 0, 1, 85, 2, {7346, 6426}},
      {"97 mph in the 2nd after five pitches", 2, 1, 0, 5, 0, 0, 97, 8, {7337, 6418}},
  };
  for (const Case& c : cases) {
    gGame.inning = c.inning;
    gGame.outs = c.outsAfter;
    Score(0, c.lead);
    Bases(0);
    // The runners on the field.
    for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) gFieldSlots.slot[slot] = nullptr;
    for (i32 base = 1; base <= 3; ++base)
      if (c.bases & (1u << (base - 1))) Runner(base);
    Bases(c.bases);
    batter_->batter->pitches.count = c.pitches;
    Swing(c.swing);
    Pitch(c.kind, 12, 40, c.mph);
    batter_->batter->struckOut = 1;
    Route(EVT_PLAYER_OUT, 4, OUT_STRIKEOUT);
    EXPECT_EQ(Said(), c.said) << c.what;
  }
  batter_->batter->struckOut = 0;
  for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) gFieldSlots.slot[slot] = nullptr;

  gGame.inning = 4;
  gGame.outs = 1;
  Swing(2);
  Pitch(0, 12);
  // The pitch rules: nothing with no outs after the out.
  gGame.outs = 0;
  EXPECT_EQ(CommentSel_StrikeoutPitchRules(), -1);
  gGame.outs = 2;
  EXPECT_EQ(CommentSel_StrikeoutPitchRules(), 7344);
  // The pitcher's game strikeouts: 8-21 exactly, then 22 and up.
  Comment_SetGameOccasion(0);
  for (const auto& [k, id] : {std::pair{8, 7411}, {21, 7424}, {22, 7425}, {30, 7425}}) {
    pitcherLine_->b[GPL_PITCHER_STRIKEOUTS] = static_cast<u8>(k);
    EXPECT_EQ(CommentSel_StrikeoutPitcherRules(), id) << k;
  }
  pitcherLine_->b[GPL_PITCHER_STRIKEOUTS] = 2;
  // The batter's third strikeout of the game.
  batterLine_->b[GPL_GAME_STRIKEOUTS] = 3;
  EXPECT_EQ(CommentSel_StrikeoutBatterRules(), 7426);
  batterLine_->b[GPL_GAME_STRIKEOUTS] = 1;

  // No rule: the close-game line late with a runner in scoring position;
  // nothing with three outs or a lead of two.
  struct TableCase {
    const char* what;
    i32 inning, outs, lead;
    Ids said;
  };
  const TableCase tablecases[] = {
      {"close, late, runner on second", 7, 1, 1, {7409}},
      {"three outs", 7, 3, 0, {}},
      {"a lead of two", 7, 1, 2, {}},
      {"early", 5, 1, 0, {}},
  };
  Swing(2);
  Pitch(40, 12);  // a kind no pitch row takes
  Runner(2);
  Bases(2);
  for (const TableCase& c : tablecases) {
    gGame.inning = c.inning;
    gGame.outs = c.outs;
    Score(0, c.lead);
    CommentSel_Strikeout(batter_);
    EXPECT_EQ(Said(), c.said) << c.what;
  }

  // A pitcher whose career strikeouts reach 3000 with this one, in a game
  // of occasion 7 (a season's game) with the record mask 1.
  u8* settings = Pregame_GetSettings();
  const u8 savedMode = settings[PREGAME_OFFSET_GAME_MODE];
  settings[PREGAME_OFFSET_GAME_MODE] = 3;
  Comment_SetGameOccasion(7);
  PR_SetI8(pitcher_->record, PR_POSITION, 1);
  PR_SetI16(pitcher_->record, PR_STRIKEOUTS_PITCHED, 0);
  PR_SetI16(pitcher_->record, PR_ARCH_STRIKEOUTS, 3000);
  gGame.outs = 1;
  Swing(2);
  Pitch(1, 12);
  EXPECT_EQ(Comment_PitcherStrikeoutsRecordMask(), 1);
  EXPECT_EQ(CommentSel_StrikeoutPitcherRules(), 5489);
  CommentSel_Strikeout(batter_);
  const Ids said = Said();
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said[0], 5489);
  PR_SetI16(pitcher_->record, PR_ARCH_STRIKEOUTS, 2998);
  EXPECT_EQ(CommentSel_StrikeoutPitcherRules(), -1) << "no mark";
  Comment_SetGameOccasion(0);
  settings[PREGAME_OFFSET_GAME_MODE] = savedMode;

  // After the out: the two-out scene flag goes when the inning's second
  // batter made the second out.
  gTwoOutSceneFlag = 1;
  gGame.outs = 2;
  PlateAppearances(0, gGame.inning, 3);
  Comment_AfterOutUpdate();
  EXPECT_EQ(gTwoOutSceneFlag, 1);
  PlateAppearances(0, gGame.inning, 2);
  Comment_AfterOutUpdate();
  EXPECT_EQ(gTwoOutSceneFlag, 0);
}

}  // namespace
