// The scroll bars' thumbs (not shown with nothing to scroll, scaled and
// moved by page, total and position, asked through the list sub-chain) and
// the scrolling text box (fading edges, the first line's moves, the wait
// after the last line) with its code-aware copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/optlist.h"
#include "screens/screen_handlers.h"
#include "season/season_menus.h"
#include "widget_fixture.h"

namespace {

// A screen whose resource is one DefineShape tag of 20 x 100 pixels, and a
// thumb object placed on it.
struct ThumbFixture {
  std::vector<u8> bytes;
  FlashScreen screen{};
  FlashPlace place{};
  FlashDrawState state{};
  FlashRtcObject object{};

  ThumbFixture() {
    std::vector<u8> body = {1, 0};  // the character id
    // RECT: 5 bits of size, then xmin xmax ymin ymax in twips.
    u32 bits = 0;
    i32 count = 0;
    auto put = [&](u32 value, i32 n) {
      for (i32 i = n - 1; i >= 0; --i) {
        bits = bits << 1 | ((value >> i) & 1);
        if (++count == 8) {
          body.push_back(static_cast<u8>(bits));
          bits = 0;
          count = 0;
        }
      }
    };
    put(13, 5);
    for (u32 v : {0u, 400u, 0u, 2000u}) put(v, 13);
    if (count) body.push_back(static_cast<u8>(bits << (8 - count)));
    const u16 length = static_cast<u16>(body.size());
    bytes = {TAG_DEFINE_SHAPE, static_cast<u8>(length & 0xFF), static_cast<u8>(length >> 8)};
    bytes.insert(bytes.end(), body.begin(), body.end());
    screen.resource = bytes.data();
    screen.resourceSize = static_cast<u32>(bytes.size());
    Screen_SetCurrent(&screen);
    place.definition = bytes.data();
    Reset();
  }
  ~ThumbFixture() { Screen_SetCurrent(nullptr); }
  void Reset() {
    Flash_RootDrawState(&state);
    object = FlashRtcObject{0, 0, 0, 0, 0xBABA, &place, &state};
  }
};

TEST(ScrollBar, TheThumbIsScaledByPageOverTotalAndMovedToItsPosition) {
  ThumbFixture f;
  f32 size[2];
  Flash_GetShapeSize(&f.object, size);
  ASSERT_EQ(size[0], 20.0f);
  ASSERT_EQ(size[1], 100.0f);
  const struct Case {
    i32 total, page, position, vertical;
    i32 shown;
    f32 scale, move;
  } cases[] = {
      {8, 8, 0, 1, 0, 1.0f, 0.0f},  // nothing to scroll: no thumb
      {8, 9, 0, 1, 0, 1.0f, 0.0f},
      {0, 0, 0, 1, 0, 1.0f, 0.0f},
      {16, 8, 0, 1, 1, 0.5f, -25.0f},
      {16, 8, 8, 1, 1, 0.5f, 25.0f},
      {40, 10, 5, 1, 1, 0.25f, -25.0f},
      {4, 1, 3, 0, 1, 0.25f, 7.5f},  // horizontal: 20 wide
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.total << " " << c.page << " " << c.position);
    f.Reset();
    ScrollBarState* bar = Shell_InitScrollBar(SYM_scrollV2_floop, c.total, c.page, c.vertical);
    Shell_SetScrollBarPos(SYM_scrollV2_floop, c.position);
    EXPECT_EQ(Shell_PlaceScrollThumb(&f.object, bar), c.shown);
    const f32* m = f.state.matrix.m;
    EXPECT_FLOAT_EQ(c.vertical ? m[4] : m[0], c.scale);
    EXPECT_FLOAT_EQ(c.vertical ? m[0] : m[4], 1.0f) << "1.0 across the bar";
    EXPECT_FLOAT_EQ(c.vertical ? m[7] : m[6], c.move);
  }
  Shell_ResetScrollBars();
  f.Reset();
  EXPECT_EQ(Shell_PlaceScrollThumb(&f.object, Shell_GetScrollBar(SYM_scrollV2_floop)), 0) << "inactive";
  EXPECT_EQ(Shell_InitScrollBar(SYM_GraphBar2, 1, 1, 1), nullptr) << "not a scroll bar";
}

// A thumb placed inside a bar's widget (the bar clip placed under the
// bar's name) takes that bar, from whichever list names it.
TEST(ScrollBar, TheListSubChainPlacesEachThumbFromTheBarWhoseWidgetHoldsIt) {
  ThumbFixture f;
  Shell_InitScrollBar(SYM_scrollV1_floop, 20, 10, 1);
  Shell_InitScrollBar(SYM_scrollH1_floop, 8, 8, 0);
  Shell_InitScrollBar(SYM_scrollV2_floop, 40, 10, 1);
  // Slot 1 names both bars of the first pair, slot 2 the second pair.
  ListSlot* slots[3] = {ListView_GetSlot(0), ListView_GetSlot(1), ListView_GetSlot(2)};
  const ListSlot saved[3] = {*slots[0], *slots[1], *slots[2]};
  slots[0]->vBar = slots[0]->hBar = 0;
  slots[1]->vBar = SYM_scrollV1_floop;
  slots[1]->hBar = SYM_scrollH1_floop;
  slots[2]->vBar = SYM_scrollV2_floop;
  slots[2]->hBar = 0;
  FlashPlace widget{};
  FlashSprite bar{};
  bar.holder = &widget;
  f.place.parent = &bar;
  auto ask = [&](u16 object, u16 inside) {
    f.Reset();
    f.place.parent = &bar;
    widget.name = inside;
    const ScreenMessage m{SYM_spriteInfoRequest, object, SYM_Exhibition_Rules_Menu, 0, 1.0f / 60.0f, 0, &f.object};
    return Info_ListHostHandler(m);
  };
  EXPECT_EQ(ask(SYM_scrollThumb_floop, SYM_scrollV1_floop), &f.object);
  EXPECT_FLOAT_EQ(f.state.matrix.m[4], 0.5f);
  EXPECT_EQ(ask(SYM_scrollThumb_floop, SYM_scrollV2_floop), &f.object) << "the second list's bar";
  EXPECT_FLOAT_EQ(f.state.matrix.m[4], 0.25f);
  EXPECT_EQ(ask(SYM_GraphBar1, SYM_scrollH1_floop), nullptr) << "page 8 of 8";
  EXPECT_EQ(ask(SYM_scrollThumb_floop, SYM_scrollH2_floop), nullptr) << "no list names the widget";
  Shell_InitScrollBar(SYM_scrollH1_floop, 8, 2, 0);
  EXPECT_EQ(ask(SYM_GraphBar1, SYM_scrollV2_floop), nullptr) << "the list names no horizontal bar";
  for (i32 i = 0; i < 3; ++i) *slots[i] = saved[i];
  f.place.parent = nullptr;
  Shell_ResetScrollBars();
}

std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}
// A line's prefix: alpha, then four pairs.
std::string Prefix(int alpha, int move) {
  std::string s = Bytes({4, alpha});
  for (int pair = 0; pair < 4; ++pair) {
    const int step = move < 127 ? move : 127;
    s += step > 0 ? Bytes({2, step}) : Bytes({4, alpha});
    move -= step > 0 ? step : 0;
  }
  return s;
}

TEST(TextBox, LinesFadeAtTheEdgesTheFirstIsMovedDownAndTheBoxWaitsThreeSecondsAfterTheLast) {
  WidgetFont font;
  TextBox_Init(0, 110, 10.0f);
  const TextBoxState* box = TextBox_GetState();
  ASSERT_EQ(box->lineStep, 10);
  EXPECT_EQ(box->bottom, 100);
  EXPECT_EQ(box->fadeInEnd, 10);
  EXPECT_EQ(box->fadeOutStart, 90);
  TextBox_SetText("one\ntwo\n");
  // At the bottom: the first line's alpha 0 is written 1, the second is past
  // the bottom.
  EXPECT_EQ(std::string(TextBox_Draw(0.0f)), Prefix(1, 100) + "one\n" + Prefix(1, 0) + "two\n");
  TextBox_Scroll(0.5f);  // 95: half way through the bottom zone
  EXPECT_EQ(std::string(TextBox_Draw(0.0f)), Prefix(127, 95) + "one\n" + Prefix(1, 0) + "two\n");
  TextBox_Scroll(4.5f);  // 50
  EXPECT_EQ(std::string(TextBox_Draw(0.0f)), Prefix(255, 50) + "one\n" + Prefix(255, 0) + "two\n");
  TextBox_Scroll(4.5f);  // 5: inside the top zone
  EXPECT_EQ(std::string(TextBox_Draw(0.0f)), Prefix(127, 5) + "one\n" + Prefix(255, 0) + "two\n");
  TextBox_Scroll(1.0f);  // -5: the first line has gone
  EXPECT_EQ(std::string(TextBox_Draw(0.0f)), Prefix(127, 5) + "two\n");
  TextBox_Scroll(2.0f);  // both gone
  for (int i = 0; i < 5; ++i) {
    const char* text = TextBox_Draw(0.5f);
    ASSERT_NE(text, nullptr) << i;
    EXPECT_STREQ(text, "") << i;
  }
  EXPECT_EQ(TextBox_Draw(0.5f), nullptr) << "3.0 s after the last line";
  EXPECT_EQ(box->text[0], 0);
  const f32 at = box->position;
  TextBox_Scroll(1.0f);
  EXPECT_EQ(box->position, at) << "an empty box does not move";
}

TEST(TextBox, LongMovesAndSpeedAndTextsLargerThanTheBuffer) {
  WidgetFont font;
  TextBox_Init(0, 500, 45.0f);
  TextBox_SetText("a");
  EXPECT_EQ(std::string(TextBox_Draw(0.0f)), Prefix(1, 490) + "a") << "127 + 127 + 127 + 109";
  TextBox_ResetSpeed();
  EXPECT_EQ(TextBox_GetSpeed(), 45.0f);
  std::string big;
  for (int i = 0; i < 200; ++i) big += "line\n";
  TextBox_SetText(big.c_str());
  const size_t stored = std::string(TextBox_GetState()->text).size();
  EXPECT_LT(stored, TEXTBOX_BUFFER);
  EXPECT_EQ(stored % 15, 0u) << "whole lines only";
}

TEST(TextBox, CopyCodesNeverSplitsACodeFromItsArgument) {
  const struct Case {
    const char* text;
    int count;
    std::string expected;
  } cases[] = {
      {"abc", 2, "ab"},
      {"abc", 9, "abc"},
      {"ab\x01\x05" "cd", 3, "ab"},
      {"ab\x01\x05" "cd", 4, "ab\x01\x05"},
      {"ab\x01\x05" "cd", 5, "ab\x01\x05" "c"},
      {"\x07\x10x", 1, ""},
      {"a\x08" "b", 2, "a\x08"},  // 8 and above are one byte
      {"a\x02", 5, "a"},          // a code cut by the end
      {"", 4, ""},
  };
  for (const Case& c : cases) {
    char out[16];
    std::fill(std::begin(out), std::end(out), 'Z');
    TextBox_CopyCodes(out, c.text, c.count);
    EXPECT_EQ(std::string(out), c.expected) << c.count;
  }
}

}  // namespace
