// The credits screen: the slide, the hold, the fade, the page order and the
// right edge, on the dialog fixture movie (for its AGMdCn18 font).
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "frontend/credits.h"

namespace {

struct Line {
  i32 start;    // the sum of the moves before its text
  i32 alpha;    // -1 without an alpha code
  std::string text;
};

// The page as built now, line by line.
std::vector<Line> Built() {
  static char out[2032];
  Screen_SelectFont(SYM_AGMdCn18);
  Credits_BuildPage(out, sizeof out);
  std::vector<Line> lines(1, Line{0, -1, ""});
  for (const char* p = out; *p; ++p) {
    const u8 c = static_cast<u8>(*p);
    if (c == TEXT_CODE_LINE_FEED) {
      lines.push_back(Line{0, -1, ""});
    } else if (c == TEXT_CODE_MOVE_X) {
      lines.back().start += static_cast<i8>(*++p);
    } else if (c == TEXT_CODE_ALPHA) {
      lines.back().alpha = static_cast<u8>(*++p);
    } else {
      lines.back().text += static_cast<char>(c);
    }
  }
  return lines;
}

i32 Width(const std::string& s) {
  i32 w = 0;
  for (char c : s) w += Screen_GetCharAdvance(static_cast<u8>(c));
  return w;
}

// Line i of the current page's text.
std::string PageLine(i32 i) {
  std::string page = kCreditsPages[Credits_GetState()->page];
  size_t at = 0;
  for (; i > 0; --i) at = page.find('\n', at) + 1;
  return page.substr(at, page.find('\n', at) - at);
}

class CreditsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Load("");
    *Credits_GetState() = CreditsState{};
    Credits_Start();
  }
};

TEST_F(CreditsTest, LinesSlideInOneAfterAnotherAndTheHoldBeginsAfter160Frames) {
  ASSERT_EQ(Credits_GetState()->x, 600);
  // The fifth line rests at the centre 256 once x reaches -64 (x moves in
  // steps of 10 from 600).
  Credits_GetState()->page = 4;
  while (Credits_GetState()->x > -60) Credits_Step(1.0f / 60.0f);
  std::vector<Line> lines = Built();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[4].start, 260 - (Width(PageLine(4)) + 1) / 2);
  for (i32 x : {-70, -80}) {
    while (Credits_GetState()->x > x) Credits_Step(1.0f / 60.0f);
    EXPECT_EQ(Built()[4].start, 256 - (Width(PageLine(4)) + 1) / 2) << x;
  }
  Credits_Start();
  for (int frame = 1; frame < 160; ++frame) Credits_Step(1.0f / 60.0f);
  EXPECT_EQ(Credits_GetState()->state, CREDITS_SLIDING);
  Credits_Step(1.0f / 60.0f);
  EXPECT_EQ(Credits_GetState()->state, CREDITS_HOLDING);
  EXPECT_EQ(Credits_GetState()->x, -1000);
  EXPECT_EQ(Credits_GetState()->timer, 2.0f);
}

TEST_F(CreditsTest, TheFadeTakesOneSecondFromAlpha255AndTheNextPageStartsAtTheRight) {
  while (Credits_GetState()->state == CREDITS_SLIDING) Credits_Step(1.0f / 60.0f);
  for (int step = 0; step < 8; ++step) {
    EXPECT_EQ(Credits_GetState()->state, CREDITS_HOLDING) << step;
    EXPECT_EQ(Built()[0].alpha, -1);
    Credits_Step(0.25f);
  }
  for (i32 alpha : {255, 191, 128, 64}) {
    ASSERT_EQ(Credits_GetState()->state, CREDITS_FADING);
    for (const Line& line : Built()) EXPECT_EQ(line.alpha, alpha);
    Credits_Step(0.25f);
  }
  EXPECT_EQ(Credits_GetState()->state, CREDITS_SLIDING);
  EXPECT_EQ(Credits_GetState()->page, 1);
  EXPECT_EQ(Credits_GetState()->x, 600);
}

TEST_F(CreditsTest, TheFirstPageFollowsTheLast) {
  Credits_GetState()->page = static_cast<i32>(CREDITS_PAGES) - 1;
  Credits_GetState()->state = CREDITS_FADING;
  Credits_GetState()->timer = 0.1f;
  Credits_Step(0.25f);
  EXPECT_EQ(Credits_GetState()->page, 0);
  EXPECT_EQ(Credits_GetState()->state, CREDITS_SLIDING);
}

TEST_F(CreditsTest, NothingIsWrittenAtX641OrBeyond) {
  // At the start the first line's centre is 600: its characters stop at the
  // right edge, and lines that would start there are left out.
  Credits_GetState()->page = 23;
  const std::vector<Line> lines = Built();
  const std::string first = PageLine(0);
  ASSERT_EQ(lines[0].start, 600 - (Width(first) + 1) / 2);
  i32 x = lines[0].start;
  size_t n = 0;
  while (n < first.size() && x < 641) x += Screen_GetCharAdvance(static_cast<u8>(first[n++]));
  EXPECT_EQ(lines[0].text, first.substr(0, n));
  EXPECT_LT(n, first.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_LT(lines[i].start, 641) << i;
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(CreditsTest, TheMenuStartsTheCreditsSetsItsSoundsAndRefusesTheButtons) {
  Credits_GetState()->page = 5;
  ScreenMessage m{SYM_firstOfScreen, 0, SYM_Credits_Menu, 0, 1.0f / 60.0f, 0, nullptr};
  EXPECT_EQ(Credits_MenuHandler(m), nullptr);
  EXPECT_EQ(Credits_GetState()->page, 0);
  m.kind = SYM_startOfScreen;
  Credits_MenuHandler(m);
  EXPECT_EQ(Shell_GetMenuSoundMask(), 43u);
  for (u16 button : {SYM_advanceButton, SYM_actionButton}) {
    m.kind = button;
    ASSERT_NE(Credits_MenuHandler(m), nullptr);
    EXPECT_EQ(Screen_GetIntReplyCell()->value, -1);
  }
  m.kind = SYM_stringDataRequest;
  m.object = SYM_StatsDisp_Field;
  const char* text = Screen_ReadTextReply(Credits_MenuHandler(m), "");
  EXPECT_NE(std::string(text).find("VARDLE"), std::string::npos);
}

}  // namespace
